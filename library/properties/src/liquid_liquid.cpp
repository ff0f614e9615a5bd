/*
 * Writes the defaults and equations of a split between two liquid phases whose compositions are
 * tied by one K value per component. Two exported types share the templates: one holds
 * temperature, pressure, compositions and enthalpies itself, the other reaches them in an
 * enclosing model. The linked globals get their defaults first, the model's options are then
 * copied from them, and the options decide which statements are written. K comes from a property
 * routine, from a local model reached through the handle DSID, or from a correlation in
 * temperature. An unlinked global or reference fails the pass instead of being dereferenced.
 */
#include "tessel/properties/liquid_liquid.h"

#include <cmath>

#include "tessel/procedures/density.h"
#include "tessel/procedures/enthalpy.h"
#include "tessel/procedures/fitting.h"
#include "tessel/procedures/kvalues.h"
#include "tessel/procedures/propmod.h"

#include "two_liquids.h"

// The templates below read members of both types by name, so a member they use has to stand in
// both member lists.
QX_CONTAINER_DEFINE(QX_PROPS_LLE, "Model", "PROPS_LLE", QX_PROPS_LLE_MEMBERS)
QX_EXPORT_TYPE(QX_PROPS_LLE, PROPS_LLE)
QX_CONTAINER_DEFINE(QX_PROPS_LLE_EXT, "Model", "PROPS_LLE_EXT", QX_PROPS_LLE_EXT_MEMBERS)
QX_EXPORT_TYPE(QX_PROPS_LLE_EXT, PROPS_LLE_EXT)

using namespace tessel::properties;

namespace {

// Assignments 1 to 9, the globals' defaults; a global the host has not linked fails the pass.
template <class Model>
void LiquidLiquidGlobals(Model& m, Assigner& a) {
    QX_REALPARAMETER* ctok = Linked(m.C_TO_K);
    QX_FLASHMODE* basis = Linked(m.GLOBALFLASHBASIS);
    QX_FLASHSMOOTHTOL* tolerance = Linked(m.GLOBALFLASHSMOOTHTOL);
    QX_ONOFF* stability = Linked(m.GLOBALLLSTABILITYCHECK);
    QX_PROPERTYMODE* mode = Linked(m.GLOBALPROPMODE);
    if (ctok) a.set(1, *ctok, 273.15);
    if (basis) a.set(2, *basis, "Equation");
    if (tolerance) a.set(3, *tolerance, 1e-6);
    if (stability) a.set(4, *stability, "On");
    if (mode) a.set(5, *mode, "Rigorous");
    // AssignLimits stands first in the condition so that short-circuiting cannot skip it: with
    // C_TO_K unlinked, numbers 6 to 9 are still assigned before the pass fails.
    if (!AssignLimits(m, a, 6) || !ctok || !basis || !tolerance || !stability || !mode)
        a.fail(tessel::ports::kUnresolvedReference);
}

// Assignments 11 to 33; T, P, X1 and X2 may be an enclosing model's, and null while unlinked, which
// fails the pass.
template <class Model, class Temperature, class Pressure>
void LiquidLiquidAssignments(Model& m, Assigner& a, Temperature* t, Pressure* p, Fractions* x1, Fractions* x2) {
    // Where a global is unlinked its number is skipped and the member keeps what it holds;
    // LiquidLiquidGlobals reports the failure for these four.
    if (QX_PROPERTYMODE* g = Linked(m.GLOBALPROPMODE)) a.set(11, m.PROPMODE, g->v());
    if (QX_FLASHMODE* g = Linked(m.GLOBALFLASHBASIS)) a.set(12, m.FLASHBASIS, g->v());
    if (QX_FLASHSMOOTHTOL* g = Linked(m.GLOBALFLASHSMOOTHTOL)) a.set(13, m.FLASHSMOOTHTOL, g->v());
    if (QX_ONOFF* g = Linked(m.GLOBALLLSTABILITYCHECK)) a.set(14, m.LLSTABILITYCHECK, g->v());
    AssignKeys(a, 15, m.KEYCOMPS, m.KEYCOMPSA);
    AssignBounds(m, a, t, p, 17);
    const QX_SetValue& components = Components(m);
    // A missing composition fails the pass without ending it, so Z, the efficiencies and the
    // specifications below are still assigned.
    if (!x1 || !x2) a.fail(tessel::ports::kUnresolvedReference);
    if (x1) AssignEvenly(a, 21, *x1, components);
    if (x2) AssignEvenly(a, 22, *x2, components);
    AssignEvenly(a, 23, m.Z, components);
    // Takes two numbers, 24 and 25, so the next call starts at 26.
    AssignFixed<QX_POS_SMALL>(a, 24, m.EFF, components, 1.0);
    AssignSpec<QX_NOTYPE>(a, 26, m.KLL_A, components);
    AssignSpec<QX_NOTYPE>(a, 27, m.KLL_B, components);
    AssignSpec<QX_NOTYPE>(a, 28, m.KLL_C, components);
    AssignSpec<QX_NOTYPE>(a, 29, m.KLL_D, components);
    AssignSpec<QX_MOLWEIGHT>(a, 30, m.MWC, components);
    AssignSpec<QX_VOL_MOL_LIQ>(a, 31, m.VLSTDC, components);
    a.set(32, m.POLYMERPROP, "No");
    // Read after number 32, and placed last so that it overrides the mode copied by number 11: the
    // polymer routines are called only in the rigorous branch of the equations.
    if (Is(m.POLYMERPROP.v(), "Yes")) a.set(33, m.PROPMODE, "Rigorous");
}

// The 42 statements both types write alike.
template <class Model>
void LiquidLiquidEquations(Model& m, EquationWriter& e, const Liquids& s, QX_REALPARAMETER& ctok) {
    using namespace tessel::expr;
    using R = typename Model::Statements;
    QX_COMPONENTLISTNAME* list = &m.m_ComponentList;
    TwoLiquids<Model> l(m, e, s);
    const QX_SetValue& components = l.components;
    // Has to precede the first equation, since the arrays are read by component name from there
    // on. The correlation's coefficients and both weight arrays are required even when the chosen
    // options leave them unused.
    if (!l.complete() || !Complete(components, m.EFF, m.KLL_A, m.KLL_B, m.KLL_C, m.KLL_D, m.K, m.MWC, m.VLSTDC))
        return e.fail(tessel::ports::kUnresolvedReference);
    const Over<decltype(m.K)> k{m.K, components};
    const Over<decltype(m.SFLOWC)> segments{m.SFLOWC, e.val(m.SEGMENTS)};
    // Built by the same KeySet that gives index set 10, so KEYCOMPSA is read over the names it was
    // indexed by.
    const QX_StrSetValue keySet = KeySet(e.val(m.KEYCOMPS));
    const KeyTexts keys{m.KEYCOMPSA, keySet};

    l.balances();
    // X2 (1 + LOCK2) = (1 + LOCK1) EFF K X1 on mole fractions, or on the fractions of weights w
    // multiplied through by both sums.
    auto weighted = [&](auto& w) {
        // The full sum over the components is built anew inside each component's equation: ten
        // components give ten equations, each holding two sums of ten terms. The library's sum is
        // qualified because this lambda's own name hides it.
        auto sum = [&](Fractions& x) {
            return tessel::expr::sum<QX_StringSetIter>(components, [&](QX_StringSetIter& i) {
                const char* j = e.val(i);
                return x(j) * w(j);
            });
        };
        l.forEachComponent([&](const char* c) {
            // A K on weighted fractions means (X2 w / S2) = K (X1 w / S1); multiplying by S1 and
            // S2 avoids dividing by a sum that may be zero. With w = (10, 20), X1 = (0.5, 0.5) and
            // X2 = (0.2, 0.8), S1 is 15 and S2 is 18. For the first component, unit efficiency and
            // zero locks, 0.2 * 10 * 15 = 30 must equal K * 0.5 * 10 * 18 = 90 K, so K is 1/3.
            e.eq(R::Equilibrium,
                 s.X2(c) * w(c) * (sum(s.X1) * (1 + m.LOCK2)) -
                     (1 + m.LOCK1) * m.EFF(c) * (m.K(c) * s.X1(c) * (w(c) * sum(s.X2))));
        });
    };
    if (l.is(m.KLLBASIS, "Mole"))
        l.forEachComponent([&](const char* c) {
            // The locks shift the ratio away from K: with K = 2, EFF = 1, X1 = 0.1, LOCK1 = 0.25
            // and LOCK2 = 0, X2 is 1.25 * 0.2 = 0.25 instead of 0.2.
            e.eq(R::Equilibrium, s.X2(c) * (1 + m.LOCK2) - (1 + m.LOCK1) * m.EFF(c) * (m.K(c) * s.X1(c)));
        });
    else if (l.is(m.KLLBASIS, "Mass"))
        weighted(m.MWC);
    else if (l.is(m.KLLBASIS, "StdVol"))
        weighted(m.VLSTDC);
    l.existence();

    // K = exp(A + B / TK + C ln TK + D TK), TK = T + C_TO_K
    auto correlation = [&] {
        l.forEachComponent([&](const char* c) {
            // T + C_TO_K has to stay above zero for the logarithm. With T = 25 and the default
            // 273.15, TK is 298.15; B = 298.15 and the other coefficients zero then give K =
            // exp(1), about 2.718. The result is used in whatever basis KLLBASIS names.
            e.eq(R::KllCorrelation,
                 m.K(c) - exp(m.KLL_A(c) + m.KLL_B(c) / (s.T + ctok) +
                              (m.KLL_C(c) * ln(s.T + ctok) + m.KLL_D(c) * (s.T + ctok))));
        });
    };
    const bool propertyMethod = l.is(m.KLLSPEC, "Property method"),
               rigorousMethod = l.is(m.KLLSPEC, "Property method, rigorous");
    auto rigorousKvalues = [&](tessel::frame::Statement row) {
        e.call<QXProc_PKLLVALUES>(row, list, s.T, s.P, l.x1, l.x2, k);
    };
    // The stability check fitting the local model: its handle and the two liquids' locks.
    auto fit = [&](tessel::frame::Statement row) {
        // The row is a parameter because the same call serves as the stability check in rigorous
        // mode and as the fit in local mode.
        e.call<QXProc_PLLEKC_PAR>(row, list, s.T, s.P, l.x1, l.x2, s.LF1, s.LF2, k, s.HL1,
                                  s.HL2, m.RHOML1, m.RHOML2, m.RHOL1, m.RHOL2, m.MWL1, m.MWL2, m.LIQIDMETHOD, keys,
                                  m.DSID, m.LOCK1, m.LOCK2);
    };

    if (l.is(m.PROPMODE, "Rigorous")) {
        const bool plain = l.is(m.POLYMERPROP, "No");
        // The check is written for the plain form only. A polymer form takes the other branch even
        // with LLSTABILITYCHECK "On".
        if (plain && l.is(m.LLSTABILITYCHECK, "On")) {
            fit(R::Stability);
        } else {
            // Without the check nothing else determines the locks, so they are held at zero and
            // the equilibrium reduces to X2 = EFF K X1 in the chosen basis.
            e.eq(R::Unlocked1, identity(m.LOCK1));
            e.eq(R::Unlocked2, identity(m.LOCK2));
        }
        // Here the routines give the molar density and the molar weight, and this relation yields
        // the mass density: 10 and 50 give 500. Both forms below share it.
        MolarDensity(e, R::RigMolarDensity1, m.RHOML1, m.MWL1, m.RHOL1);
        MolarDensity(e, R::RigMolarDensity2, m.RHOML2, m.MWL2, m.RHOL2);
        e.call<QXProc_PMOLWEIGHT>(R::Weight1, list, l.x1, m.MWL1);
        e.call<QXProc_PMOLWEIGHT>(R::Weight2, list, l.x2, m.MWL2);
        if (plain) {
            e.call<QXProc_PENTH_MOL_LIQ>(R::Enthalpy1, list, s.T, s.P, l.x1, s.HL1);
            e.call<QXProc_PDENS_MOL_LIQ>(R::Density1, list, s.T, s.P, l.x1, m.RHOL1);
            e.call<QXProc_PENTH_MOL_LIQ>(R::Enthalpy2, list, s.T, s.P, l.x2, s.HL2);
            e.call<QXProc_PDENS_MOL_LIQ>(R::Density2, list, s.T, s.P, l.x2, m.RHOL2);
            // The two property method choices meet in one routine here; they differ only in local
            // mode. Any other KLLSPEC falls to the correlation.
            if (propertyMethod || rigorousMethod) rigorousKvalues(R::Kll);
            else correlation();
            return;
        }
        // The polymer form takes K from its own routine whatever KLLSPEC says, so the correlation
        // is not written here.
        e.call<QXProc_PKLLVALUESP_MOL>(R::KllPolymer, list, s.T, s.P, l.x1, m.ZMOMC, segments, m.SMOMC, l.x2,
                                       k);
        e.call<QXProc_PENTH_MOL_LIQP>(R::EnthalpyPolymer1, list, s.T, s.P, l.x1, m.ZMOMC, segments, m.SMOMC,
                                      s.HL1);
        e.call<QXProc_PDENS_MOL_LIQP>(R::DensityPolymer1, list, s.T, s.P, l.x1, m.ZMOMC, segments, m.SMOMC,
                                      m.RHOL1);
        e.call<QXProc_PENTH_MOL_LIQP>(R::EnthalpyPolymer2, list, s.T, s.P, l.x2, m.ZMOMC, segments, m.SMOMC,
                                      s.HL2);
        e.call<QXProc_PDENS_MOL_LIQP>(R::DensityPolymer2, list, s.T, s.P, l.x2, m.ZMOMC, segments, m.SMOMC,
                                      m.RHOL2);
        return;
    }
    // Written whatever LLSTABILITYCHECK says, because the evaluators below need DSID and the
    // equilibrium needs both locks. The literal 1 or 2 in those calls picks the liquid.
    fit(R::Fit);
    e.call<QXProc_PENTH_MOL_LIQL>(R::EnthalpyLocal1, list, s.T, l.x1, m.DSID, 1, s.HL1);
    e.call<QXProc_PDENS_MASS_LIQL>(R::MassDensityLocal1, list, s.T, m.DSID, 1, m.RHOML1);
    e.call<QXProc_PMOLWEIGHTL>(R::WeightLocal1, list, l.x1, m.DSID, m.MWL1);
    // The reverse of the rigorous mode: the local model gives the mass density, and the relation
    // yields the molar one.
    MolarDensity(e, R::LocMolarDensity1, m.RHOML1, m.MWL1, m.RHOL1);
    e.call<QXProc_PENTH_MOL_LIQL>(R::EnthalpyLocal2, list, s.T, l.x2, m.DSID, 2, s.HL2);
    e.call<QXProc_PDENS_MASS_LIQL>(R::MassDensityLocal2, list, s.T, m.DSID, 2, m.RHOML2);
    e.call<QXProc_PMOLWEIGHTL>(R::WeightLocal2, list, l.x2, m.DSID, m.MWL2);
    MolarDensity(e, R::LocMolarDensity2, m.RHOML2, m.MWL2, m.RHOL2);
    // The local K depends on temperature and the fitted model alone, while the rigorous choice
    // keeps pressure and both compositions even in local mode.
    if (propertyMethod) e.call<QXProc_PKLLVALUESL>(R::KllLocal, list, s.T, m.DSID, k);
    else if (rigorousMethod) rigorousKvalues(R::KllRigorousLocal);
    else correlation();
}

}  // namespace

// ---- the liquid-liquid split --------------------------------------------------------------------

void QX_PROPS_LLE::Globals(Assigner& a) { LiquidLiquidGlobals(*this, a); }
// Assignment 10, before the others and again after them.
void QX_PROPS_LLE::IndexSets(Assigner& a) { a.indexSet(10, QX_KEYCOMPSA_SET1, KeySet(KEYCOMPS.v())); }
// Addresses of the type's own members are never null, so the branches for missing compositions
// matter only to the other type.
void QX_PROPS_LLE::Assignments(Assigner& a) { LiquidLiquidAssignments(*this, a, &T, &P, &X1, &X2); }

void QX_PROPS_LLE::Equations(EquationWriter& e) {
    // Required even when KLLSPEC does not select the correlation, since the shared equations take
    // it by reference.
    QX_REALPARAMETER* ctok = Linked(C_TO_K);
    if (!ctok) return e.fail(tessel::ports::kUnresolvedReference);
    // Filled by position: X1 and X2 have the same type, so swapping them would compile and
    // exchange the liquids.
    LiquidLiquidEquations(*this, e, Liquids{T, P, X1, X2, LF1, LF2, HL1, HL2}, *ctok);
}

// The sum covers the whole component list and is the same for each component, so the iterator goes
// unread.
double QX_PROPS_LLE::Sigma000000000AFFD1E0(QX_StringSetIter&) {
    return ::tessel::GuardedValue("Sigma000000000AFFD1E0", [&]() -> double {
        return WeightedSumOf(X1, MWC, Components(*this));
    });
}
double QX_PROPS_LLE::Sigma000000000AFFE3E0(QX_StringSetIter&) {
    return ::tessel::GuardedValue("Sigma000000000AFFE3E0", [&]() -> double {
        return WeightedSumOf(X2, MWC, Components(*this));
    });
}
double QX_PROPS_LLE::Sigma000000000AFFE4A0(QX_StringSetIter&) {
    return ::tessel::GuardedValue("Sigma000000000AFFE4A0", [&]() -> double {
        return WeightedSumOf(X1, VLSTDC, Components(*this));
    });
}
double QX_PROPS_LLE::Sigma000000000AFFE8E0(QX_StringSetIter&) {
    return ::tessel::GuardedValue("Sigma000000000AFFE8E0", [&]() -> double {
        return WeightedSumOf(X2, VLSTDC, Components(*this));
    });
}
// Unweighted, so neither MWC nor VLSTDC is read.
double QX_PROPS_LLE::Sigma000000000AFFFA20() {
    return ::tessel::GuardedValue("Sigma000000000AFFFA20", [&]() -> double { return SumOf(X2, Components(*this)); });
}
double QX_PROPS_LLE::Sigma000000000B000060() {
    return ::tessel::GuardedValue("Sigma000000000B000060", [&]() -> double { return SumOf(X1, Components(*this)); });
}

// ---- the liquid-liquid split on an enclosing model's state --------------------------------------

void QX_PROPS_LLE_EXT::Globals(Assigner& a) { LiquidLiquidGlobals(*this, a); }
void QX_PROPS_LLE_EXT::IndexSets(Assigner& a) { a.indexSet(10, QX_KEYCOMPSA_SET1, KeySet(KEYCOMPS.v())); }
// The bounds and compositions are the enclosing model's.
void QX_PROPS_LLE_EXT::Assignments(Assigner& a) {
    // Each link is resolved separately: a missing one arrives as null and leaves the others
    // assignable.
    LiquidLiquidAssignments(*this, a, Linked(T), Linked(P), Linked(X1), Linked(X2));
}

void QX_PROPS_LLE_EXT::Equations(EquationWriter& e) {
    QX_REALPARAMETER* ctok = Linked(C_TO_K);
    // Empty when the enclosing state is not fully linked. Unlike the assignments, the equations
    // are then not written even in part.
    const std::optional<Liquids> s = LinkedLiquids(*this);
    if (!ctok || !s) return e.fail(tessel::ports::kUnresolvedReference);
    LiquidLiquidEquations(*this, e, *s, *ctok);
}

// The composition belongs to the enclosing model, while the weights are this model's own MWC.
double QX_PROPS_LLE_EXT::Sigma000000000AFE2160(QX_StringSetIter&) {
    return ::tessel::GuardedValue("Sigma000000000AFE2160", [&]() -> double {
        return WeightedSumOf(X1, MWC, Components(*this));
    });
}
double QX_PROPS_LLE_EXT::Sigma000000000AFE3220(QX_StringSetIter&) {
    return ::tessel::GuardedValue("Sigma000000000AFE3220", [&]() -> double {
        return WeightedSumOf(X1, VLSTDC, Components(*this));
    });
}
double QX_PROPS_LLE_EXT::Sigma000000000AFE33E0(QX_StringSetIter&) {
    return ::tessel::GuardedValue("Sigma000000000AFE33E0", [&]() -> double {
        return WeightedSumOf(X2, MWC, Components(*this));
    });
}
double QX_PROPS_LLE_EXT::Sigma000000000AFE4420() {
    return ::tessel::GuardedValue("Sigma000000000AFE4420", [&]() -> double { return SumOf(X2, Components(*this)); });
}
double QX_PROPS_LLE_EXT::Sigma000000000AFE4B60(QX_StringSetIter&) {
    return ::tessel::GuardedValue("Sigma000000000AFE4B60", [&]() -> double {
        return WeightedSumOf(X2, VLSTDC, Components(*this));
    });
}
double QX_PROPS_LLE_EXT::Sigma000000000AFE4EE0() {
    return ::tessel::GuardedValue("Sigma000000000AFE4EE0", [&]() -> double { return SumOf(X1, Components(*this)); });
}
