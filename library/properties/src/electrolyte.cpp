#include "tessel/properties/electrolyte.h"

#include <cmath>

QX_CONTAINER_DEFINE(QX_PROPS_EFLASH, "Model", "PROPS_EFLASH", QX_PROPS_EFLASH_MEMBERS)
QX_EXPORT_TYPE(QX_PROPS_EFLASH, PROPS_EFLASH)

using tessel::frame::Assigner;
using namespace tessel::properties;

namespace tessel::properties {

QX_CHEMISTRY* ChemistryOf(QX_GLOBALSTRUCTUREREFNAME<QX_CHEMISTRY>& reference) {
    return dynamic_cast<QX_CHEMISTRY*>(reference.Dereference());
}

QX_INTEGERSET& ChemistrySet(QX_GLOBALSTRUCTUREREFNAME<QX_CHEMISTRY>& reference, QX_INTEGERSET QX_CHEMISTRY::*set) {
    static QX_INTEGERSET none;   // never given a member
    QX_CHEMISTRY* chemistry = ChemistryOf(reference);
    return chemistry ? chemistry->*set : none;
}

}  // namespace tessel::properties

namespace {

bool Is(const char* value, const char* literal) { return KWValue::CompareCI(literal, value) == 0; }

// Whether every member of a reaction's species set is a component.
bool AllComponents(const QX_STRINGSET* species, const QX_SetValue& components) {
    if (!species) return false;
    QX_StrSetValue present(species->v());
    present *= components;
    return present.SetSize() == species->v().SetSize();
}

// The product of x(c), or of x(c) squared, over the species c of a set, leaving out the one at
// zero-based position n.
double Product(const QX_STRINGSET* species, QX_ARRAY_S<QX_MOLEFRACTION, QX_MOLEFRACTION>& x, int n, bool squared) {
    double product = 1.0;
    if (!species) return product;
    int counter = n;
    for (QX_StringSetIter c(species->v()); c.Next(); --counter) {
        if (counter == 0) continue;
        const auto* fraction = ElementOf<QX_MOLEFRACTION>(x, c.v());
        const double v = fraction ? fraction->v() : std::nan("");
        product *= squared ? v * v : v;
    }
    return product;
}

}  // namespace

double QX_PROPS_EFLASH::Prod00000000E1F30010(QX_IntegerSetIter& s, int n) {
    QX_CHEMISTRY* chemistry = tessel::properties::ChemistryOf(CHEM);
    return Product(chemistry ? ElementOf<QX_STRINGSET>(chemistry->P1, s.Integer()) : nullptr, X, n, false);
}
double QX_PROPS_EFLASH::Prod00000000E1F30020(QX_IntegerSetIter& s, int n) {
    QX_CHEMISTRY* chemistry = tessel::properties::ChemistryOf(CHEM);
    return Product(chemistry ? ElementOf<QX_STRINGSET>(chemistry->P2, s.Integer()) : nullptr, X, n, true);
}

// Assignments 1 to 6; a global the host has not linked fails the pass.
void QX_PROPS_EFLASH::Globals(Assigner& a) {
    QX_FLASHMODE* basis = Target(GLOBALFLASHBASIS);
    QX_FLASHSMOOTHTOL* tolerance = Target(GLOBALFLASHSMOOTHTOL);
    if (basis) a.set(1, *basis, "Equation");
    if (tolerance) a.set(2, *tolerance, 1e-6);
    if (!tessel::properties::AssignLimits(*this, a, 3) || !basis || !tolerance)
        a.fail(tessel::ports::kUnresolvedReference);
}

// Assignments 7 to 84. What reads the chemistry is skipped while the reference designates none, and
// the pass then fails.
void QX_PROPS_EFLASH::Assignments(Assigner& a) {
    using tessel::properties::Components;
    QX_CHEMISTRY* chemistry = tessel::properties::ChemistryOf(CHEM);
    if (!chemistry) a.fail(tessel::ports::kUnresolvedReference);
    const QX_SetValue& components = Components(*this);
    const int n = components.SetSize();
    QX_INTEGERSET& reactions = tessel::properties::ChemistrySet(CHEM, &QX_CHEMISTRY::NRXN);
    QX_INTEGERSET& salts = tessel::properties::ChemistrySet(CHEM, &QX_CHEMISTRY::NSRXN);

    a.set(7, CHEMISTRYNAME, "");
    if (chemistry) a.set(8, *chemistry, CHEMISTRYNAME.v() ? CHEMISTRYNAME.v() : "");
    a.set(9, NRXN, QX_SetValue(short(8)));
    a.set(10, NSRXN, QX_SetValue(short(8)));
    if (QX_FLASHSMOOTHTOL* g = Target(GLOBALFLASHSMOOTHTOL)) a.set(11, FLASHSMOOTHTOL, g->v());
    a.set(12, EFFTYPE, "Vaporization");
    if (QX_FLASHMODE* g = Target(GLOBALFLASHBASIS)) a.set(13, FLASHBASIS, g->v());
    a.set(14, METHOD.VALID(), QX_StrSetValue("Log\"NoLog\""));
    if (chemistry) a.set(15, METHOD, chemistry->METHOD.v() ? chemistry->METHOD.v() : "");
    a.set(16, T_25, int32_t(25));
    a.set(17, P_1, 1.01325);
    a.set(18, APPROXSOLIDDEN, "No");
    a.set(19, ENTROPYCALCULATION, "No");
    a.set(20, MATERIALBALANCE, "No");
    a.set(21, ENERGYBALANCE, "No");

    // Each of these a loop of its own over the components.
    auto each = [&](auto&& assign) {
        for (QX_StringSetIter i(components); i.Next();) assign(i.v());
    };
    auto value = [&](int32_t k, auto& array, auto v) {
        each([&](const char* i) {
            if (QX_Type* element = array.Find(i)) a.set(k, *element, v);
        });
    };
    auto spec = [&](int32_t k, auto& array) {
        each([&](const char* i) {
            if (auto* element = ElementOf<QX_REALVARIABLE>(array, i)) a.set(k, element->SPEC(), QX_SpecType(4));
        });
    };
    a.set(22, FF, 1.0);
    a.set(23, LSF, 1.0);
    value(24, XS, 1.0 / n);
    a.set(25, LF, 1.0);
    value(26, X, 1.0 / n);
    each([&](const char* i) {
        auto* x = ElementOf<QX_MOLEFRACTION>(X, i);
        if (auto* xt = XT.Find(i); xt && x) a.set(27, *xt, x->v());
    });
    value(28, XLOG, std::log(1.0 / n));
    a.set(29, VF, 1.0);
    a.set(30, VFR.LOWER(), int32_t(-1));
    a.set(31, VFR.UPPER(), int32_t(2));
    a.set(32, TF, 1.0);

    // Each of these a loop of its own over the salt reactions, or the reactions, of the chemistry.
    auto over = [&](QX_INTEGERSET& set, auto& array, auto&& assign) {
        for (QX_IntegerSetIter s(set.v()); s.Next();)
            if (auto* element = ElementOf<QX_REALVARIABLE>(array, s.Integer())) assign(*element);
    };
    over(salts, SF, [&](QX_REALVARIABLE& v) { a.set(33, v.LOWER(), 0.0); });
    over(salts, SF, [&](QX_REALVARIABLE& v) { a.set(34, v.UPPER(), 1.0); });
    over(salts, SF, [&](QX_REALVARIABLE& v) { a.set(35, v, 0.0); });
    over(salts, SFACTOR, [&](QX_REALVARIABLE& v) { a.set(36, v.LOWER(), 0.0); });
    over(salts, SFACTOR, [&](QX_REALVARIABLE& v) { a.set(37, v.UPPER(), 1.0); });
    over(salts, SFACTOR, [&](QX_REALVARIABLE& v) { a.set(38, v, 0.0); });

    int32_t k = 39;
    for (QX_REALVARIABLE* v : {static_cast<QX_REALVARIABLE*>(&VF1), static_cast<QX_REALVARIABLE*>(&LF1)}) {
        a.set(k++, v->LOWER(), 0.0);
        a.set(k++, v->UPPER(), 1.0);
        a.set(k++, *v, 0.5);
    }
    for (QX_REALVARIABLE* v : {static_cast<QX_REALVARIABLE*>(&VFACTOR), static_cast<QX_REALVARIABLE*>(&LFACTOR)}) {
        a.set(k++, v->LOWER(), 0.0);
        a.set(k++, v->UPPER(), 1.0);
        a.set(k++, *v, 0.0);
    }
    a.set(51, ZFACTOR, 1.0);

    value(52, GEN, 0.0);
    spec(53, KVLE);
    value(54, KVLE, 1.0);
    spec(55, EFF);
    value(56, EFF, 1.0);
    value(57, YIN, 1.0 / n);
    spec(58, RESID);
    value(59, RESID, 0.0);

    a.set(60, KTOL, 1e-30);
    over(reactions, EQRESID, [&](QX_REALVARIABLE& v) { a.set(61, v.SPEC(), QX_SpecType(4)); });
    over(reactions, EQRESID, [&](QX_REALVARIABLE& v) { a.set(62, v, 0.0); });
    over(reactions, EXT, [&](QX_REALVARIABLE& v) { a.set(63, v, 0.0); });
    QX_REALPARAMETER *tMin = Target(T_MIN), *tMax = Target(T_MAX), *pMin = Target(P_MIN), *pMax = Target(P_MAX);
    if (tMin) a.set(64, T.LOWER(), tMin->v());
    if (tMax) a.set(65, T.UPPER(), tMax->v());
    if (pMin) a.set(66, P.LOWER(), pMin->v());
    if (pMax) a.set(67, P.UPPER(), pMax->v());
    a.set(68, PT, P.v());
    if (pMin) a.set(69, PT.LOWER(), pMin->v());
    if (pMax) a.set(70, PT.UPPER(), pMax->v());
    if (!chemistry) return;

    // The reactions whose species are all components, and the salt reactions among them.
    for (QX_IntegerSetIter r(reactions.v()); r.Next();) {
        const int32_t number = r.Integer();
        auto complete = [&] {
            return AllComponents(ElementOf<QX_STRINGSET>(chemistry->REAC, number), components) &&
                   AllComponents(ElementOf<QX_STRINGSET>(chemistry->PROD, number), components);
        };
        QX_SetValue own(NRXN.v());
        const bool whole = complete();
        whole ? own += number : own -= QX_SetValue(number);
        a.set(whole ? 71 : 72, NRXN, own);
        const auto* type = ElementOf<QX_RXN_TYPETYPE>(chemistry->RXN_TYPE, number);
        if (!type || !Is(type->v(), "Salt")) continue;
        QX_SetValue ownSalts(NSRXN.v());
        const bool wholeSalt = complete();
        wholeSalt ? ownSalts += number : ownSalts -= QX_SetValue(number);
        a.set(wholeSalt ? 73 : 74, NSRXN, ownSalts);
    }

    for (QX_IntegerSetIter s(NSRXN.v()); s.Next();)
        if (auto* product = ElementOf<QX_REALPARAMETER>(XIONPROD, s.Integer()))
            a.set(75, *product, Prod00000000E1F30010(s, -1) * Prod00000000E1F30020(s, -1));

    const bool vapourLiquid = Is(VALIDPHASES.v(), "Vapor-Liquid");
    each([&](const char* i) {
        const auto* ctype = ElementOf<QX_CTYPETYPE>(chemistry->CTYPE, i);
        const char* type = ctype ? ctype->v() : "VLE";
        if (Is(type, "Salt") || Is(type, "Dis"))
            if (QX_Type* x = X.Find(i)) a.set(76, *x, 0.0);
        if (vapourLiquid && !Is(type, "VLE"))
            if (QX_Type* y = Y.Find(i)) a.set(77, *y, 0.0);
        const auto* salt = ElementOf<QX_INTEGERPARAMETER>(chemistry->CSALT, i);
        for (QX_IntegerSetIter s(NSRXN.v()); s.Next();) {
            QX_Type* w = W.Find(s.Integer(), i);
            if (!w) continue;
            if (!Is(type, "Salt") || !salt || salt->v() != s.Integer()) {
                a.set(83, *w, 0.0);
                continue;
            }
            a.set(78, *w, 1.0);
            auto* fraction = ElementOf<QX_REALPARAMETER>(XSALT, s.Integer());
            auto* slack = SFACTOR.Find(s.Integer());
            const auto* xs = ElementOf<QX_MOLEFRACTION>(XS, i);
            if (!fraction || !xs) continue;
            a.set(79, *fraction, xs->v());
            if (!slack) continue;
            const auto* product = ElementOf<QX_REALPARAMETER>(XIONPROD, s.Integer());
            if (fraction->v() > 1e-5) a.set(80, *slack, int32_t(0));
            else if (product && product->v() < 1e-10) a.set(81, *slack, int32_t(1));
            else a.set(82, *slack, 0.1);
        }
    });

    // An initial extent for each reaction that is some component's only one; a coefficient of 0 (a
    // component listed without one) gives none.
    if (Is(VALIDPHASES.v(), "Vapor-Only") || !Is(TCRXNS.v(), "YES")) return;
    each([&](const char* i) {
        const auto* set = ElementOf<QX_INTEGERSET>(chemistry->RXNSET, i);
        if (!set || set->v().SetSize() != 1) return;
        QX_IntegerSetIter only(set->v());
        only.Next();
        const int32_t r = only.Integer();
        const auto* gen = ElementOf<QX_NOTYPE>(GEN, i);
        const auto* coefficient = ElementOf<QX_REALPARAMETER>(chemistry->STOIC, r, i);
        QX_Type* extent = EXT.Find(r);
        if (!gen || !coefficient || !extent || coefficient->v() == 0.0 || !std::isfinite(coefficient->v())) return;
        a.set(84, *extent, gen->v() / coefficient->v());
    });
}
