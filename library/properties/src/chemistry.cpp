/*
 * Sets the defaults of a reaction system and derives its index sets from the reactant and product
 * sets, the stoichiometric coefficients and the component types. For each reaction it finds the
 * species with coefficient magnitude one and two, and for each component the reactions it takes
 * part in. Results go first into arrays of single texts or numbers, which the UnionFn methods then
 * gather into sets, so an array must be written before its union is taken. Assignments runs the
 * defaults first, then Derive for each reaction, then the component-to-reaction part.
 */
#include "tessel/properties/chemistry.h"

#include <cmath>
#include <tuple>

QX_CONTAINER_DEFINE(QX_CHEMISTRY, "Structure", "CHEMISTRY", QX_CHEMISTRY_MEMBERS)
QX_EXPORT_TYPE(QX_CHEMISTRY, CHEMISTRY)

using tessel::frame::Assigner;
using tessel::frame::Is;
using tessel::properties::Find;

namespace {

// The texts of `texts`(r, i) over the members i of `over`, as a set, an entry never written as the
// empty text; a member that is no key of the array adds nothing.
QX_SetValue TextsOf(QX_ARRAY_IS<QX_STRINGPARAMETER, QX_STRINGPARAMETER>& texts, int r, const QX_SetValue& over) {
    QX_SetValue out;
    for (QX_StringSetIter i(over); i.Next();)
        if (auto* text = Find<QX_STRINGPARAMETER>(texts, r, i.v())) out += text->v() ? text->v() : "";
    return out;
}

// The set less its empty text: the entries no rule wrote.
QX_SetValue Named(QX_SetValue set) {
    // With reactants A, B and C of which only B was written, the gathered set holds B and the
    // empty text; taking the empty text away leaves B alone.
    QX_SetValue empty;
    empty += "";
    set -= empty;
    return set;
}

}  // namespace

// Gathers the species of magnitude one among the reactants. A reaction without a reactant set
// gives an empty set. The result can still hold the empty text, which Derive removes through
// Named.
QX_SetValue QX_CHEMISTRY::UnionFn00000000C4E70010(QX_IntegerSetIter& r) {
    return ::tessel::Guarded("UnionFn00000000C4E70010", QX_SetValue(), [&]() -> QX_SetValue {
        const QX_STRINGSET* reactants = Find<QX_STRINGSET>(REAC, r.Integer());
        return reactants ? TextsOf(R1ARRAY, r.Integer(), reactants->v()) : QX_SetValue();
    });
}
QX_SetValue QX_CHEMISTRY::UnionFn00000000C4E70020(QX_IntegerSetIter& r) {
    return ::tessel::Guarded("UnionFn00000000C4E70020", QX_SetValue(), [&]() -> QX_SetValue {
        const QX_STRINGSET* reactants = Find<QX_STRINGSET>(REAC, r.Integer());
        return reactants ? TextsOf(R2ARRAY, r.Integer(), reactants->v()) : QX_SetValue();
    });
}
QX_SetValue QX_CHEMISTRY::UnionFn00000000C4E70030(QX_IntegerSetIter& r) {
    return ::tessel::Guarded("UnionFn00000000C4E70030", QX_SetValue(), [&]() -> QX_SetValue {
        const QX_STRINGSET* products = Find<QX_STRINGSET>(PROD, r.Integer());
        return products ? TextsOf(P1ARRAY, r.Integer(), products->v()) : QX_SetValue();
    });
}
QX_SetValue QX_CHEMISTRY::UnionFn00000000C4E70040(QX_IntegerSetIter& r) {
    return ::tessel::Guarded("UnionFn00000000C4E70040", QX_SetValue(), [&]() -> QX_SetValue {
        const QX_STRINGSET* products = Find<QX_STRINGSET>(PROD, r.Integer());
        return products ? TextsOf(P2ARRAY, r.Integer(), products->v()) : QX_SetValue();
    });
}
QX_SetValue QX_CHEMISTRY::UnionFn00000000C4E70050(QX_StringSetIter& i) {
    return ::tessel::Guarded("UnionFn00000000C4E70050", QX_SetValue(), [&]() -> QX_SetValue {
        QX_SetValue out;
        // Runs over the reactions for one fixed component, the other way round from the unions
        // above. The zeros of reactions it has no part in are gathered too, and the caller takes
        // them out.
        for (QX_IntegerSetIter r(NRXN.v()); r.Next();)
            if (auto* number = Find<QX_INTEGERPARAMETER>(GENARRAY, r.Integer(), i.v())) out += int32_t(number->v());
        return out;
    });
}

// Assignments 15 to 26 for reaction r: the reactants, then the products, of coefficient magnitude 1
// and 2, a salt reaction leaving out its salts and dissociating components. An entry a species held
// in an earlier pass is emptied when the rule no longer writes it (its coefficient or type changed),
// under the number of the rule that decides it. A name that is no component takes no part.
void QX_CHEMISTRY::Derive(Assigner& a, QX_IntegerSetIter& at) {
    const int r = at.Integer();
    const QX_RXN_TYPETYPE* type = Find<QX_RXN_TYPETYPE>(RXN_TYPE, r);
    const bool salt = type && Is(type->v(), "Salt");
    auto side = [&](QX_ARRAY_I<QX_STRINGSET, QX_STRINGSET>& members, int32_t n, auto& ones, auto& twos) {
        const QX_STRINGSET* set = Find<QX_STRINGSET>(members, r);
        if (!set) return;
        for (QX_StringSetIter i(set->v()); i.Next();) {
            const auto* coefficient = Find<QX_REALPARAMETER>(STOIC, r, i.v());
            if (!coefficient) continue;
            // The sign is dropped, so -2 and 2 are treated alike. The comparison below is exact: a
            // coefficient of 0.5 or 3 goes into neither array.
            const double m = std::fabs(coefficient->v());
            const QX_CTYPETYPE* ctype = Find<QX_CTYPETYPE>(CTYPE, i.v());
            // In a salt reaction a component without a type entry is left out as well; in other
            // reactions the type plays no part.
            const bool kept = !salt || (ctype && !Is(ctype->v(), "Salt") && !Is(ctype->v(), "Dis"));
            // For the reactants n is 15, so a salt reaction uses rules 15 and 17 for magnitudes
            // one and two, and any other uses 16 and 18. The products start from 21 in the same
            // way.
            const int32_t number = salt ? n : n + 1;
            auto* one = Find<QX_STRINGPARAMETER>(ones, r, i.v());
            auto* two = Find<QX_STRINGPARAMETER>(twos, r, i.v());
            for (auto [text, magnitude, k] : {std::tuple{one, 1.0, number}, std::tuple{two, 2.0, number + 2}}) {
                if (!text) continue;
                if (m == magnitude && kept) a.set(k, *text, i.v());
                else if (text->v() && *text->v()) a.set(k, *text, "");
            }
        }
    };
    auto unions = [&](int32_t n, QX_ARRAY_I<QX_STRINGSET, QX_STRINGSET>& ones, QX_ARRAY_I<QX_STRINGSET, QX_STRINGSET>& twos,
                      QX_SetValue (QX_CHEMISTRY::*one)(QX_IntegerSetIter&),
                      QX_SetValue (QX_CHEMISTRY::*two)(QX_IntegerSetIter&)) {
        if (auto* set = Find<QX_STRINGSET>(ones, r)) a.set(n, *set, Named((this->*one)(at)));
        if (auto* set = Find<QX_STRINGSET>(twos, r)) a.set(n + 1, *set, Named((this->*two)(at)));
    };
    // Each side fills its arrays before the unions read them; the other way round, the sets would
    // hold the names of the earlier pass.
    side(REAC, 15, R1ARRAY, R2ARRAY);
    unions(19, R1, R2, &QX_CHEMISTRY::UnionFn00000000C4E70010, &QX_CHEMISTRY::UnionFn00000000C4E70020);
    side(PROD, 21, P1ARRAY, P2ARRAY);
    unions(25, P1, P2, &QX_CHEMISTRY::UnionFn00000000C4E70030, &QX_CHEMISTRY::UnionFn00000000C4E70040);
}

void QX_CHEMISTRY::Assignments(Assigner& a) {
    const QX_SetValue& components = static_cast<QX_STRINGSET&>(m_ComponentList).v();
    a.set(1, NRXN, QX_SetValue(short(8)));
    a.set(2, NSRXN, QX_SetValue(short(8)));
    a.set(3, METHOD.VALID(), QX_StrSetValue("Log\"NoLog\""));
    a.set(4, METHOD, "NoLog");
    for (QX_StringSetIter i(components); i.Next();)
        if (auto* salt = Find<QX_INTEGERPARAMETER>(CSALT, i.v())) a.set(5, *salt, int32_t(0));
    for (QX_IntegerSetIter r(NRXN.v()); r.Next();)
        for (QX_StringSetIter i(components); i.Next();)
            if (auto* coefficient = Find<QX_REALPARAMETER>(STOIC, r.Integer(), i.v())) a.set(6, *coefficient, int32_t(0));
    for (QX_IntegerSetIter r(NRXN.v()); r.Next();)
        if (auto* set = Find<QX_STRINGSET>(REAC, r.Integer())) a.set(7, *set, QX_SetValue(short(8)));
    for (QX_IntegerSetIter r(NRXN.v()); r.Next();)
        if (auto* set = Find<QX_STRINGSET>(PROD, r.Integer())) a.set(8, *set, QX_SetValue(short(8)));
    a.set(9, ESCALE, 1.0);
    a.set(10, XTOL, 1e-30);
    // Read back after rule 10, so the rules below work from the value the member now holds. With
    // 1e-30 the square is 1e-60, the logarithm about -69.08 and the inverse 1e30.
    const double xtol = XTOL.v();
    a.set(11, XTOL2, xtol * xtol);
    a.set(12, STOL, 0.001);
    // The logarithm and the inverse of a tolerance that is not positive mean nothing.
    if (xtol > 0.0) {
        a.set(13, ALOG, std::log(xtol));
        a.set(14, DLOG, 1.0 / xtol);
    } else {
        a.fail(tessel::ports::kValueOutOfRange);
    }
    for (QX_IntegerSetIter r(NRXN.v()); r.Next();) Derive(a, r);

    // Zero marks a component as absent from a reaction. All entries are reset before rule 28
    // writes the numbers, so a species taken out of a reaction does not keep its old mark.
    for (QX_IntegerSetIter r(NRXN.v()); r.Next();)
        for (QX_StringSetIter i(components); i.Next();)
            if (auto* number = Find<QX_INTEGERPARAMETER>(GENARRAY, r.Integer(), i.v())) a.set(27, *number, int32_t(0));
    for (QX_StringSetIter i(components); i.Next();) {
        for (QX_IntegerSetIter r(NRXN.v()); r.Next();) {
            const QX_STRINGSET* reactants = Find<QX_STRINGSET>(REAC, r.Integer());
            const QX_STRINGSET* products = Find<QX_STRINGSET>(PROD, r.Integer());
            // Without both sets the reaction is passed over, and its entry keeps the zero from
            // rule 27.
            if (!reactants || !products) continue;
            // The two sides are joined first, so a species on both sides is still marked once.
            QX_StrSetValue both(reactants->v());
            both += products->v();
            auto* number = Find<QX_INTEGERPARAMETER>(GENARRAY, r.Integer(), i.v());
            if (number && TextInSet(i.v(), both)) a.set(28, *number, int32_t(r.Integer()));
        }
        if (auto* reactions = Find<QX_INTEGERSET>(RXNSET, i.v())) {
            QX_SetValue set = UnionFn00000000C4E70050(i);
            // For a component in reactions 1 and 3 out of three, the entries are 1, 0 and 3, and
            // removing the zero leaves 1 and 3. Zero is therefore not usable as a reaction number.
            set -= QX_SetValue(int32_t(0));
            a.set(29, *reactions, set);
        }
    }
}
