#include "tessel/properties/electrolyte.h"

#include <cmath>

#include "tessel/procedures/density.h"
#include "tessel/procedures/electrolyte.h"
#include "tessel/procedures/enthalpy.h"
#include "tessel/procedures/entropy.h"
#include "tessel/procedures/stage.h"
#include "tessel/procedures/utility.h"

#include "flashing.h"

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

// A row of a (reaction, component) array as an array argument: the elements of reaction r over the
// members of a set. An element the array lacks fails the pass rather than being read.
template <class Array>
struct Row {
    Array& array;
    int r;
    const QX_SetValue& set;
};
template <class Array>
void Pass(QX_DynamicProcExtensions& a, EquationWriter& e, const Row<Array>& row) {
    a.Argument();
    a.SetDimensionSize(SetSizeOf(row.set));
    for (QX_StringSetIter c(row.set); c.Next();) {
        if (QX_Type* element = row.array.Find(row.r, e.val(c))) a.Element(static_cast<QX_VarParam&>(*element));
        else e.fail(ports::kUnresolvedReference);
    }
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

// ---- equations ----------------------------------------------------------------------------------

// The 63 statements. Loops over salt reactions run over those of the own set that every salt array
// holds; an equation or call whose element the chemistry data names is missing is left out in both
// passes.
void QX_PROPS_EFLASH::Equations(EquationWriter& e) {
    QX_CHEMISTRY* c = ChemistryOf(CHEM);
    const QX_SetValue& components = Components(*this, e);
    if (!c || !Complete(components, ZF, XS, X, Y, ZT, GEN, EFF, YIN, RESID))
        return e.fail(tessel::ports::kUnresolvedReference);
    const QX_SetValue& chemistryComponents = e.val(static_cast<QX_STRINGSET&>(c->m_ComponentList));
    auto is = [&](QX_STRINGPARAMETER& option, const char* literal) {
        return KWValue::CompareCI(literal, e.val(option)) == 0;
    };
    // The component's type, null where the chemistry does not type it.
    auto typeOf = [&](const char* i) -> const char* {
        const auto* type = ElementOf<QX_CTYPETYPE>(c->CTYPE, i);
        return type ? e.val(*type) : nullptr;
    };
    auto typed = [&](const char* type, const char* literal) { return type && KWValue::CompareCI(literal, type) == 0; };
    auto site = [&](int n, int32_t mode = 0) {
        return EquationWriter::Site{.statement = 184300000 + 16 * n, .mode = mode, .list = &m_ComponentList};
    };
    auto each = [&](auto&& body) {
        e.template forEach<QX_StringSetIter>(components, [&](QX_StringSetIter& i) { body(e.val(i)); });
    };
    QX_SetValue salts;
    for (QX_IntegerSetIter r(e.val(NSRXN)); r.Next();) {
        const int s = r.Integer();
        bool held = SF.Find(s) && SFACTOR.Find(s) && HS.Find(s) && SS.Find(s) && RHOS.Find(s) && RHOMS.Find(s) &&
                    MWS.Find(s);
        for (QX_StringSetIter i(components); held && i.Next();) held = W.Find(s, e.val(i)) != nullptr;
        if (held) salts += int32_t(s);
    }
    auto eachSalt = [&](auto&& body) {
        e.template forEach<QX_IntegerSetIter>(salts, [&](QX_IntegerSetIter& r) { body(r.Integer()); });
    };
    // SumList(term(r) for each salt reaction r, EndList)
    auto overSalts = [&](auto&& term) {
        return [&, term] {
            e.template list<QX_IntegerSetIter>(SumList, salts, [&](QX_IntegerSetIter& r) { term(r.Integer()); });
        };
    };
    auto sf = overSalts([&](int r) { e.put(SF(r)); });
    auto sfhs = overSalts([&](int r) { e.put(Multiply, SF(r), HS(r)); });
    auto sfss = overSalts([&](int r) { e.put(Multiply, SF(r), SS(r)); });
    const Over<decltype(X)> x{X, components};
    const Over<decltype(Y)> y{Y, components};
    const bool entropy = is(ENTROPYCALCULATION, "Yes");

    if (is(MATERIALBALANCE, "Yes")) {
        e.eq("Material_Bal", 1, Add, FF, Subtract, SumTerm(e, GEN, components), TF);
        each([&](const char* i) {
            e.eq("Component_Bal", 1, Add, Multiply, FF, ZF(i), Subtract, GEN(i), Multiply, TF, ZT(i));
        });
    }
    if (is(ENERGYBALANCE, "Yes")) e.eq("Energy_Bal", 2, Subtract, Multiply, FF, HF, Multiply, TF, HT);
    e.eq("True_Fix", 3, Add, -1.0, TF);

    // The true mixture split over the phases; a salt component's own salt phase is the pure salt.
    auto saltPhase = [&](const char* i) -> QX_REALVARIABLE* {
        const auto* salt = ElementOf<QX_INTEGERPARAMETER>(c->CSALT, i);
        return salt ? ElementOf<QX_REALVARIABLE>(SF, int(e.val(*salt))) : nullptr;
    };
    auto split = [&](bool vapour) {
        if (vapour) {
            e.eq("True_mole", 4, Subtract, TF, Add, Add, VF, LF, sf);
            e.eq("True_enth", 4, Subtract, Multiply, TF, HT, Add, Add, Multiply, VF, HV, Multiply, LF, HL, sfhs);
            if (entropy)
                e.eq("True_entr", 4, Subtract, Multiply, TF, ST, Add, Add, Multiply, VF, SV, Multiply, LF, SL, sfss);
        } else {
            e.eq("True_mole", 4, Subtract, TF, Add, LF, sf);
            e.eq("True_enth", 4, Subtract, Multiply, TF, HT, Add, Multiply, LF, HL, sfhs);
            if (entropy) e.eq("True_entr", 4, Subtract, Multiply, TF, ST, Add, Multiply, LF, SL, sfss);
        }
        each([&](const char* i) {
            const char* type = typeOf(i);
            if (!type) return;
            if (typed(type, "Salt")) {
                QX_REALVARIABLE* own = saltPhase(i);
                if (!own) return;
                if (vapour)
                    e.eq("True_comp_salt", 4, Subtract, Multiply, TF, ZT(i), Add, Add, Multiply, VF, Y(i), Multiply, LF,
                         X(i), *own);
                else e.eq("True_comp_salt", 4, Subtract, Multiply, TF, ZT(i), Add, Multiply, LF, X(i), *own);
            } else if (vapour) {
                e.eq("True_comp", 4, Subtract, Multiply, TF, ZT(i), Add, Multiply, VF, Y(i), Multiply, LF, X(i));
            } else {
                e.eq("True_comp", 4, Subtract, Multiply, TF, ZT(i), Multiply, LF, X(i));
            }
        });
    };
    if (is(VALIDPHASES, "Vapor-Liquid")) split(true);
    else if (is(VALIDPHASES, "Liquid-Only")) split(false);

    auto vapourCalls = [&](int n, const char* weightName) {
        Call<QXProc_PENTH_MOL_VAP>(e, "Rig_enth_mol_vap", 5, site(n), T, P, y, HV);
        if (entropy) Call<QXProc_PENTR_MOL_VAP>(e, "Rig_entr_mol_vap", 5, site(n + 1), T, P, y, SV);
        Call<QXProc_PDENS_MOL_VAP>(e, "Rig_dens_mol_vap", 5, site(n + 2), T, P, y, RHOV);
        Call<QXProc_PMOLWEIGHT>(e, weightName, 5, site(n + 3), y, MWV);
    };
    if (is(VALIDPHASES, "Vapor-Only")) return vapourCalls(15, "Rig_molweight");

    // The liquid and the salts as one mixture.
    e.eq("Mole_liq_salt", 5, Subtract, LSF, Add, LF, sf);
    e.eq("Rig_enth_mol_liq_salt", 5, Subtract, Multiply, LSF, HLS, Add, Multiply, LF, HL, sfhs);
    if (entropy) e.eq("Rig_entr_mol_liq_salt", 5, Subtract, Multiply, LSF, SLS, Add, Multiply, LF, SL, sfss);
    e.eq("Rig_dens_mol_liq_salt", 5, Subtract, Divide, LSF, RHOLS, Add, Divide, LF, RHOL,
         overSalts([&](int r) { e.put(Divide, SF(r), RHOS(r)); }));
    MolarDensity(e, "Rig_dens_mas_liq_salt", 5, RHOMLS, MWLS, RHOLS);
    Call<QXProc_PMOLWEIGHT>(e, "Rig_MW_liq_salt", 5, site(24), Over<decltype(XS)>{XS, components}, MWLS);
    each([&](const char* i) {
        e.eq("Liq_salt_comp", 5, Negate, Multiply, c->ESCALE, Subtract, Subtract, Multiply, LSF, XS(i), Multiply, LF,
             X(i), overSalts([&](int r) { e.put(Multiply, SF(r), W(r, i)); }));
    });

    Call<QXProc_PENTH_MOL_LIQ>(e, "Rig_enth_mol_liq", 5, site(26), T, P, x, HL);
    if (entropy) Call<QXProc_PENTR_MOL_LIQ>(e, "Rig_entr_mol_liq", 5, site(27), T, P, x, SL);
    Call<QXProc_PDENS_MOL_LIQ>(e, "Rig_dens_mol_liq", 5, site(28), T, P, x, RHOL);
    MolarDensity(e, "Rig_dens_mas_liq", 5, RHOML, MWL, RHOL);
    Call<QXProc_PMOLWEIGHT>(e, "Rig_MW_liq", 5, site(30), x, MWL);
    const bool vapourLiquid = is(VALIDPHASES, "Vapor-Liquid");
    if (vapourLiquid) vapourCalls(31, "Rig_MW_vap");

    // The salt phases: present or absent by their slacks, each the pure salt of its reaction.
    const bool equation = is(FLASHBASIS, "Equation");
    if (equation) {
        e.eq(35, 5, Add, -1.0, ZFACTOR);
        eachSalt([&](int r) { Call<QXProc_PPHASEFAC>(e, 36, 5, site(36, 20), SF(r), SFACTOR(r), ZFACTOR); });
    } else {
        eachSalt([&](int r) {
            e.eq("Salt_Factor", 5, Subtract, SFACTOR(r), Multiply, 0.5, Add, Subtract, SFACTOR(r), SF(r), Sqrt, Add, Sqr,
                 Subtract, SFACTOR(r), SF(r), Sqr, c->STOL);
        });
    }
    eachSalt([&](int r) {
        each([&](const char* i) {
            const char* type = typeOf(i);
            const auto* salt = ElementOf<QX_INTEGERPARAMETER>(c->CSALT, i);
            if (!type || !salt) return;
            if (typed(type, "Salt") && int(e.val(*salt)) == r) e.eq("Salt_comp_one", 5, Add, -1.0, W(r, i));
            else e.eq("Salt_comp_zero", 5, Identity, W(r, i));
        });
    });
    eachSalt([&](int r) {
        const Row<decltype(W)> w{W, r, components};
        Call<QXProc_PENTH_MOL_SOL_PK>(e, "Rig_enth_mol_salt", 5, site(40), T, P, w, HS(r));
        if (entropy) Call<QXProc_PENTR_MOL_SOL>(e, "Rig_entr_mol_salt", 5, site(41), T, P, w, SS(r));
        if (is(APPROXSOLIDDEN, "No")) Call<QXProc_PDENS_MOL_SOL_PK>(e, "Rig_dens_mol_salt", 5, site(42), T, P, w, RHOS(r));
        else Call<QXProc_PDENS_MOL_SOL_PK>(e, "Rig_dens_mol_salt", 5, site(43), T_25, P_1, w, RHOS(r));
        e.eq("Rig_dens_mas_salt", 5, Subtract, RHOMS(r), Multiply, RHOS(r), MWS(r));
        Call<QXProc_PMOLWEIGHT>(e, "Rig_MW_sol", 5, site(45), w, MWS(r));
    });

    // The vapour-liquid split on the salt-free fractions.
    if (vapourLiquid) {
        e.eq("Required_VF", 5, Subtract, VFR, Add, Subtract, VF, VFACTOR, LFACTOR);
        e.eq("Vapor_Fraction", 5, Subtract, VF1, Divide, VF, Add, VF, LF);
        e.eq("Liquid_Fraction", 5, Add, LF1, Add, -1.0, VF1);
        if (equation) {
            Call<QXProc_PPHASEFAC>(e, "LFactorEq", 5, site(49, 20), LF1, LFACTOR, ZFACTOR);
            Call<QXProc_PPHASEFAC>(e, "VFactorEq", 5, site(50, 20), VF1, VFACTOR, ZFACTOR);
        } else {
            Smoothed(e, "Vapor_Factor", 5, VFACTOR, VF1, FLASHSMOOTHTOL);
            Smoothed(e, "Liquid_Factor", 5, LFACTOR, LF1, FLASHSMOOTHTOL);
        }
        e.eq("Flash", 5, Subtract, Add, SumTerm(e, Y, components), VFACTOR, Add, SumTerm(e, X, components), LFACTOR);
        const Over<decltype(EFF)> eff{EFF, components};
        const Over<decltype(RESID)> resid{RESID, components};
        if (is(EFFTYPE, "Vaporization"))
            Call<QXProc_PYKX>(e, "VLE", 5, site(54), y, x, eff, 0.0, T, P, VALIDPHASES, resid);
        else
            Call<QXProc_PYKX_MURPHREE>(e, "VLE_Murphree", 5, site(55), y, x, eff, 0.0,
                                       Over<decltype(YIN)>{YIN, components}, T, P, VALIDPHASES, resid);
    }

    // A species that does not exist dissolved: a salt a salt reaction consumes, a component a
    // dissociation consumes.
    auto consumed = [&](int r, const char* i, const char* type) {
        const auto* coefficient = ElementOf<QX_REALPARAMETER>(c->STOIC, r, i);
        return coefficient && e.val(*coefficient) < 0.0 && typed(typeOf(i), type);
    };
    eachSalt([&](int r) {
        each([&](const char* i) {
            if (consumed(r, i, "Salt")) e.eq("Salt_comp", 5, Identity, X(i));
        });
    });

    if (!is(TCRXNS, "YES")) return each([&](const char* i) { e.eq(63, 5, Identity, GEN(i)); });
    const bool on = KWValue::CompareCI("On", e.val(c->STATUS)) == 0;
    const Over<decltype(c->CTYPE)> types{c->CTYPE, chemistryComponents};
    e.template forEach<QX_IntegerSetIter>(e.val(NRXN), [&](QX_IntegerSetIter& it) {
        const int r = it.Integer();
        const auto* type = ElementOf<QX_RXN_TYPETYPE>(c->RXN_TYPE, r);
        const auto* status = ElementOf<QX_STATUSTYPE>(c->RXN_STATUS, r);
        QX_REALVARIABLE* extent = ElementOf<QX_REALVARIABLE>(EXT, r);
        QX_REALVARIABLE* residual = ElementOf<QX_REALVARIABLE>(EQRESID, r);
        if (!type || !status || !extent || !residual) return;
        const bool active = on && KWValue::CompareCI("On", e.val(*status)) == 0;
        const Row<decltype(c->STOIC)> stoic{c->STOIC, r, components};
        if (typed(e.val(*type), "Equil")) {
            if (active) Call<QXProc_PEQRESID>(e, "Equilibrium", 5, site(57), T, P, x, types, stoic, *residual);
            else e.eq("Equilibrium_off", 5, Identity, *extent);
        } else if (typed(e.val(*type), "Dis")) {
            each([&](const char* i) {
                if (consumed(r, i, "Dis")) e.eq("Dis_Rxn", 5, Identity, X(i));
            });
        } else if (typed(e.val(*type), "Salt")) {
            QX_REALVARIABLE* slack = ElementOf<QX_REALVARIABLE>(SFACTOR, r);
            if (active && slack)
                Call<QXProc_PSALTRESID>(e, "SaltEquilibrium", 5, site(60), T, P, x, types, stoic, *slack, *residual);
            else if (!active) e.eq("Equilibrium_off", 5, Identity, *extent);
        }
    });
    each([&](const char* i) {
        const auto* reactions = ElementOf<QX_INTEGERSET>(c->RXNSET, i);
        if (!reactions) return;
        for (QX_IntegerSetIter r(e.val(*reactions)); r.Next();)
            if (!c->STOIC.Find(r.Integer(), i) || !EXT.Find(r.Integer())) return;
        e.eq("Extent", 5, Subtract, GEN(i), [&] {
            e.template list<QX_IntegerSetIter>(SumList, e.val(*reactions), [&](QX_IntegerSetIter& r) {
                e.put(Multiply, c->STOIC(r.Integer(), i), EXT(r.Integer()));
            });
        });
    });
}

// ---- sums -----------------------------------------------------------------------------------------

namespace {
// The sum of term(k) over the members k of a set; NaN where term finds no element.
template <class Iter, class Term>
double SumOver(const KWValue& set, Term&& term) {
    double sum = 0.0;
    for (Iter k(set); k.Next();) sum += term(k);
    return sum;
}
template <class Array, class Key>
double ValueOf(Array& array, Key key) {
    const auto* v = ElementOf<QX_REALVARIABLE>(array, key);
    return v ? v->v() : std::nan("");
}
}  // namespace

double QX_PROPS_EFLASH::Sigma00000000E1F30100() {
    return SumOver<QX_StringSetIter>(Components(*this), [&](QX_StringSetIter& i) { return ValueOf(GEN, i.v()); });
}
double QX_PROPS_EFLASH::Sigma00000000E1F30201() {
    return SumOver<QX_IntegerSetIter>(NSRXN.v(), [&](QX_IntegerSetIter& r) { return ValueOf(SF, r.Integer()); });
}
double QX_PROPS_EFLASH::Sigma00000000E1F30202() { return Sigma00000000E1F30201(); }
double QX_PROPS_EFLASH::Sigma00000000E1F30203() { return Sigma00000000E1F30201(); }
double QX_PROPS_EFLASH::Sigma00000000E1F30301() {
    return SumOver<QX_IntegerSetIter>(
        NSRXN.v(), [&](QX_IntegerSetIter& r) { return ValueOf(SF, r.Integer()) * ValueOf(HS, r.Integer()); });
}
double QX_PROPS_EFLASH::Sigma00000000E1F30302() { return Sigma00000000E1F30301(); }
double QX_PROPS_EFLASH::Sigma00000000E1F30303() { return Sigma00000000E1F30301(); }
double QX_PROPS_EFLASH::Sigma00000000E1F30401() {
    return SumOver<QX_IntegerSetIter>(
        NSRXN.v(), [&](QX_IntegerSetIter& r) { return ValueOf(SF, r.Integer()) * ValueOf(SS, r.Integer()); });
}
double QX_PROPS_EFLASH::Sigma00000000E1F30402() { return Sigma00000000E1F30401(); }
double QX_PROPS_EFLASH::Sigma00000000E1F30403() { return Sigma00000000E1F30401(); }
double QX_PROPS_EFLASH::Sigma00000000E1F30500() {
    return SumOver<QX_IntegerSetIter>(
        NSRXN.v(), [&](QX_IntegerSetIter& r) { return ValueOf(SF, r.Integer()) / ValueOf(RHOS, r.Integer()); });
}
double QX_PROPS_EFLASH::Sigma00000000E1F30600(QX_StringSetIter& i) {
    return SumOver<QX_IntegerSetIter>(NSRXN.v(), [&](QX_IntegerSetIter& r) {
        const auto* w = ElementOf<QX_REALVARIABLE>(W, r.Integer(), i.v());
        return ValueOf(SF, r.Integer()) * (w ? w->v() : std::nan(""));
    });
}
double QX_PROPS_EFLASH::Sigma00000000E1F30700() {
    return SumOver<QX_StringSetIter>(Components(*this), [&](QX_StringSetIter& i) { return ValueOf(Y, i.v()); });
}
double QX_PROPS_EFLASH::Sigma00000000E1F30800() {
    return SumOver<QX_StringSetIter>(Components(*this), [&](QX_StringSetIter& i) { return ValueOf(X, i.v()); });
}
double QX_PROPS_EFLASH::Sigma00000000E1F30900(QX_StringSetIter& i) {
    QX_CHEMISTRY* c = ChemistryOf(CHEM);
    const auto* reactions = c ? ElementOf<QX_INTEGERSET>(c->RXNSET, i.v()) : nullptr;
    if (!reactions) return std::nan("");
    return SumOver<QX_IntegerSetIter>(reactions->v(), [&](QX_IntegerSetIter& r) {
        const auto* coefficient = ElementOf<QX_REALPARAMETER>(c->STOIC, r.Integer(), i.v());
        return (coefficient ? coefficient->v() : std::nan("")) * ValueOf(EXT, r.Integer());
    });
}
