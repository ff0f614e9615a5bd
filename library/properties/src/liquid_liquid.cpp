#include "tessel/properties/liquid_liquid.h"

#include <cmath>

#include "tessel/procedures/density.h"
#include "tessel/procedures/enthalpy.h"
#include "tessel/procedures/fitting.h"
#include "tessel/procedures/kvalues.h"
#include "tessel/procedures/propmod.h"

#include "two_liquids.h"

QX_CONTAINER_DEFINE(QX_PROPS_LLE, "Model", "PROPS_LLE", QX_PROPS_LLE_MEMBERS)
QX_EXPORT_TYPE(QX_PROPS_LLE, PROPS_LLE)
QX_CONTAINER_DEFINE(QX_PROPS_LLE_EXT, "Model", "PROPS_LLE_EXT", QX_PROPS_LLE_EXT_MEMBERS)
QX_EXPORT_TYPE(QX_PROPS_LLE_EXT, PROPS_LLE_EXT)

using namespace tessel::properties;

namespace {

// The statement ids of the 24 calls, in statement order.
struct Sites {
    int32_t factor1, factor2, stability, weight1, weight2, enthalpy1, density1, enthalpy2, density2, kll,
        kllPolymer, enthalpyPolymer1, densityPolymer1, enthalpyPolymer2, densityPolymer2, fit, enthalpyLocal1,
        massDensityLocal1, weightLocal1, enthalpyLocal2, massDensityLocal2, weightLocal2, kllLocal, kllRigorousLocal;
};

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
    if (!AssignLimits(m, a, 6) || !ctok || !basis || !tolerance || !stability || !mode)
        a.fail(tessel::ports::kUnresolvedReference);
}

// Assignments 11 to 33; T, P, X1 and X2 may be an enclosing model's, and null while unlinked, which
// fails the pass.
template <class Model, class Temperature, class Pressure>
void LiquidLiquidAssignments(Model& m, Assigner& a, Temperature* t, Pressure* p, Fractions* x1, Fractions* x2) {
    if (QX_PROPERTYMODE* g = Linked(m.GLOBALPROPMODE)) a.set(11, m.PROPMODE, g->v());
    if (QX_FLASHMODE* g = Linked(m.GLOBALFLASHBASIS)) a.set(12, m.FLASHBASIS, g->v());
    if (QX_FLASHSMOOTHTOL* g = Linked(m.GLOBALFLASHSMOOTHTOL)) a.set(13, m.FLASHSMOOTHTOL, g->v());
    if (QX_ONOFF* g = Linked(m.GLOBALLLSTABILITYCHECK)) a.set(14, m.LLSTABILITYCHECK, g->v());
    AssignKeys(a, 15, m.KEYCOMPS, m.KEYCOMPSA);
    AssignBounds(m, a, t, p, 17);
    const QX_SetValue& components = Components(m);
    if (!x1 || !x2) a.fail(tessel::ports::kUnresolvedReference);
    if (x1) AssignEvenly(a, 21, *x1, components);
    if (x2) AssignEvenly(a, 22, *x2, components);
    AssignEvenly(a, 23, m.Z, components);
    AssignFixed<QX_POS_SMALL>(a, 24, m.EFF, components, 1.0);
    AssignSpec<QX_NOTYPE>(a, 26, m.KLL_A, components);
    AssignSpec<QX_NOTYPE>(a, 27, m.KLL_B, components);
    AssignSpec<QX_NOTYPE>(a, 28, m.KLL_C, components);
    AssignSpec<QX_NOTYPE>(a, 29, m.KLL_D, components);
    AssignSpec<QX_MOLWEIGHT>(a, 30, m.MWC, components);
    AssignSpec<QX_VOL_MOL_LIQ>(a, 31, m.VLSTDC, components);
    a.set(32, m.POLYMERPROP, "No");
    if (KWValue::CompareCI(m.POLYMERPROP.v(), "Yes") == 0) a.set(33, m.PROPMODE, "Rigorous");
}

// The 42 statements both types write alike.
template <class Model>
void LiquidLiquidEquations(Model& m, EquationWriter& e, const Liquids& s, QX_REALPARAMETER& ctok, const Sites& id) {
    using namespace tessel::expr;
    TwoLiquids<Model> l(m, e, s);
    const QX_SetValue& components = l.components;
    if (!l.complete() || !Complete(components, m.EFF, m.KLL_A, m.KLL_B, m.KLL_C, m.KLL_D, m.K, m.MWC, m.VLSTDC))
        return e.fail(tessel::ports::kUnresolvedReference);
    const Over<decltype(m.K)> k{m.K, components};
    const Over<decltype(m.SFLOWC)> segments{m.SFLOWC, e.val(m.SEGMENTS)};
    const QX_StrSetValue keySet = KeySet(e.val(m.KEYCOMPS));
    const KeyTexts keys{m.KEYCOMPSA, keySet};

    l.balances(1);
    // X2 (1 + LOCK2) = (1 + LOCK1) EFF K X1 on mole fractions, or on the fractions of weights w
    // multiplied through by both sums.
    auto weighted = [&](auto& w) {
        auto sum = [&](Fractions& x) {
            return tessel::expr::sum<QX_StringSetIter>(components, [&](QX_StringSetIter& i) {
                const char* j = e.val(i);
                return x(j) * w(j);
            });
        };
        l.forEachComponent([&](const char* c) {
            e.eq("Equilibrium1", 4,
                 s.X2(c) * w(c) * (sum(s.X1) * (1 + m.LOCK2)) -
                     (1 + m.LOCK1) * m.EFF(c) * (m.K(c) * s.X1(c) * (w(c) * sum(s.X2))));
        });
    };
    if (l.is(m.KLLBASIS, "Mole"))
        l.forEachComponent([&](const char* c) {
            e.eq("Equilibrium1", 4, s.X2(c) * (1 + m.LOCK2) - (1 + m.LOCK1) * m.EFF(c) * (m.K(c) * s.X1(c)));
        });
    else if (l.is(m.KLLBASIS, "Mass"))
        weighted(m.MWC);
    else if (l.is(m.KLLBASIS, "StdVol"))
        weighted(m.VLSTDC);
    l.existence(5, id.factor1, id.factor2);

    // K = exp(A + B / TK + C ln TK + D TK), TK = T + C_TO_K
    auto correlation = [&] {
        l.forEachComponent([&](const char* c) {
            e.eq("Poly_kllvalues", 7,
                 m.K(c) - exp(m.KLL_A(c) + m.KLL_B(c) / (s.T + ctok) +
                              (m.KLL_C(c) * ln(s.T + ctok) + m.KLL_D(c) * (s.T + ctok))));
        });
    };
    const bool propertyMethod = l.is(m.KLLSPEC, "Property method"),
               rigorousMethod = l.is(m.KLLSPEC, "Property method, rigorous");
    auto rigorousKvalues = [&](int32_t site) {
        e.call<QXProc_PKLLVALUES>("Rig_kllvalues", 7, l.site(site), s.T, s.P, l.x1, l.x2, k);
    };
    // The stability check fitting the local model: its handle and the two liquids' locks.
    auto fit = [&](int32_t site) {
        e.call<QXProc_PLLEKC_PAR>("Loc_lle_par", 7, l.site(site, 20, 1), s.T, s.P, l.x1, l.x2, s.LF1, s.LF2, k, s.HL1,
                                  s.HL2, m.RHOML1, m.RHOML2, m.RHOL1, m.RHOL2, m.MWL1, m.MWL2, m.LIQIDMETHOD, keys,
                                  m.DSID, m.LOCK1, m.LOCK2);
    };

    if (l.is(m.PROPMODE, "Rigorous")) {
        const bool plain = l.is(m.POLYMERPROP, "No");
        if (plain && l.is(m.LLSTABILITYCHECK, "On")) {
            fit(id.stability);
        } else {
            e.eq(14, 7, identity(m.LOCK1));
            e.eq(15, 7, identity(m.LOCK2));
        }
        MolarDensity(e, "Rig_mole_dens_liq1", 7, m.RHOML1, m.MWL1, m.RHOL1);
        MolarDensity(e, "Rig_mole_dens_liq2", 7, m.RHOML2, m.MWL2, m.RHOL2);
        e.call<QXProc_PMOLWEIGHT>("Rig_molweight1", 7, l.site(id.weight1), l.x1, m.MWL1);
        e.call<QXProc_PMOLWEIGHT>("Rig_molweight2", 7, l.site(id.weight2), l.x2, m.MWL2);
        if (plain) {
            e.call<QXProc_PENTH_MOL_LIQ>("Rig_enth_mol_liq1", 7, l.site(id.enthalpy1), s.T, s.P, l.x1, s.HL1);
            e.call<QXProc_PDENS_MOL_LIQ>("Rig_dens_mol_liq1", 7, l.site(id.density1), s.T, s.P, l.x1, m.RHOL1);
            e.call<QXProc_PENTH_MOL_LIQ>("Rig_enth_mol_liq2", 7, l.site(id.enthalpy2), s.T, s.P, l.x2, s.HL2);
            e.call<QXProc_PDENS_MOL_LIQ>("Rig_dens_mol_liq2", 7, l.site(id.density2), s.T, s.P, l.x2, m.RHOL2);
            if (propertyMethod || rigorousMethod) rigorousKvalues(id.kll);
            else correlation();
            return;
        }
        e.call<QXProc_PKLLVALUESP_MOL>(26, 7, l.site(id.kllPolymer), s.T, s.P, l.x1, m.ZMOMC, segments, m.SMOMC, l.x2,
                                       k);
        e.call<QXProc_PENTH_MOL_LIQP>(27, 7, l.site(id.enthalpyPolymer1), s.T, s.P, l.x1, m.ZMOMC, segments, m.SMOMC,
                                      s.HL1);
        e.call<QXProc_PDENS_MOL_LIQP>(28, 7, l.site(id.densityPolymer1), s.T, s.P, l.x1, m.ZMOMC, segments, m.SMOMC,
                                      m.RHOL1);
        e.call<QXProc_PENTH_MOL_LIQP>(29, 7, l.site(id.enthalpyPolymer2), s.T, s.P, l.x2, m.ZMOMC, segments, m.SMOMC,
                                      s.HL2);
        e.call<QXProc_PDENS_MOL_LIQP>(30, 7, l.site(id.densityPolymer2), s.T, s.P, l.x2, m.ZMOMC, segments, m.SMOMC,
                                      m.RHOL2);
        return;
    }
    fit(id.fit);
    e.call<QXProc_PENTH_MOL_LIQL>("Loc_enth_mol_liq1", 7, l.site(id.enthalpyLocal1), s.T, l.x1, m.DSID, 1, s.HL1);
    e.call<QXProc_PDENS_MASS_LIQL>("Loc_dens_mass_liq1", 7, l.site(id.massDensityLocal1), s.T, m.DSID, 1, m.RHOML1);
    e.call<QXProc_PMOLWEIGHTL>("Loc_molewt_liq1", 7, l.site(id.weightLocal1), l.x1, m.DSID, m.MWL1);
    MolarDensity(e, "Loc_mole_dens_liq1", 7, m.RHOML1, m.MWL1, m.RHOL1);
    e.call<QXProc_PENTH_MOL_LIQL>("Loc_enth_mol_liq2", 7, l.site(id.enthalpyLocal2), s.T, l.x2, m.DSID, 2, s.HL2);
    e.call<QXProc_PDENS_MASS_LIQL>("Loc_dens_mass_liq2", 7, l.site(id.massDensityLocal2), s.T, m.DSID, 2, m.RHOML2);
    e.call<QXProc_PMOLWEIGHTL>("Loc_molewt_liq2", 7, l.site(id.weightLocal2), l.x2, m.DSID, m.MWL2);
    MolarDensity(e, "Loc_mole_dens_liq2", 7, m.RHOML2, m.MWL2, m.RHOL2);
    if (propertyMethod) e.call<QXProc_PKLLVALUESL>("Loc_kllvalues", 7, l.site(id.kllLocal), s.T, m.DSID, k);
    else if (rigorousMethod) rigorousKvalues(id.kllRigorousLocal);
    else correlation();
}

}  // namespace

// ---- the liquid-liquid split --------------------------------------------------------------------

void QX_PROPS_LLE::Globals(Assigner& a) { LiquidLiquidGlobals(*this, a); }
// Assignment 10, before the others and again after them.
void QX_PROPS_LLE::IndexSets(Assigner& a) { a.indexSet(10, QX_KEYCOMPSA_SET1, KeySet(KEYCOMPS.v())); }
void QX_PROPS_LLE::Assignments(Assigner& a) { LiquidLiquidAssignments(*this, a, &T, &P, &X1, &X2); }

void QX_PROPS_LLE::Equations(EquationWriter& e) {
    QX_REALPARAMETER* ctok = Linked(C_TO_K);
    if (!ctok) return e.fail(tessel::ports::kUnresolvedReference);
    LiquidLiquidEquations(*this, e, Liquids{T, P, X1, X2, LF1, LF2, HL1, HL2}, *ctok,
                          Sites{184208016, 184208128, 184013824, 184208352, 184208464, 184015168, 184208688,
                                184018080, 184208912, 184019536, 184013488, 184014720, 184209360, 184015728,
                                184209584, 184013600, 184209808, 184209920, 184210032, 184210144, 184210256,
                                184210368, 184210480, 184018192});
}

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
    LiquidLiquidAssignments(*this, a, Linked(T), Linked(P), Linked(X1), Linked(X2));
}

void QX_PROPS_LLE_EXT::Equations(EquationWriter& e) {
    QX_REALPARAMETER* ctok = Linked(C_TO_K);
    const std::optional<Liquids> s = LinkedLiquids(*this);
    if (!ctok || !s) return e.fail(tessel::ports::kUnresolvedReference);
    LiquidLiquidEquations(*this, e, *s, *ctok,
                          Sites{184021104, 184027152, 184020544, 184020432, 184024688, 184025360, 184026704,
                                184026256, 184021216, 184021776, 184025584, 184026368, 184026480, 184026592,
                                184021888, 184022112, 184022336, 184030512, 184033984, 184034096, 184029504,
                                184031184, 184031856, 184030960});
}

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
