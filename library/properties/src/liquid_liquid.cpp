#include "tessel/properties/liquid_liquid.h"

#include "tessel/procedures/density.h"
#include "tessel/procedures/enthalpy.h"
#include "tessel/procedures/fitting.h"
#include "tessel/procedures/kvalues.h"
#include "tessel/procedures/propmod.h"

#include "two_liquids.h"

QX_CONTAINER_DEFINE(QX_PROPS_LLE_EXT, "Model", "PROPS_LLE_EXT", QX_PROPS_LLE_EXT_MEMBERS)
QX_EXPORT_TYPE(QX_PROPS_LLE_EXT, PROPS_LLE_EXT)

using namespace tessel::properties;

// ---- assignments --------------------------------------------------------------------------------

// Assignments 1 to 9, the globals' defaults; a global the host has not linked fails the pass.
void QX_PROPS_LLE_EXT::Globals(Assigner& a) {
    QX_REALPARAMETER* ctok = Target(C_TO_K);
    QX_FLASHMODE* basis = Target(GLOBALFLASHBASIS);
    QX_FLASHSMOOTHTOL* tolerance = Target(GLOBALFLASHSMOOTHTOL);
    QX_ONOFF* stability = Target(GLOBALLLSTABILITYCHECK);
    QX_PROPERTYMODE* mode = Target(GLOBALPROPMODE);
    if (ctok) a.set(1, *ctok, 273.15);
    if (basis) a.set(2, *basis, "Equation");
    if (tolerance) a.set(3, *tolerance, 1e-6);
    if (stability) a.set(4, *stability, "On");
    if (mode) a.set(5, *mode, "Rigorous");
    if (!AssignLimits(*this, a, 6) || !ctok || !basis || !tolerance || !stability || !mode)
        a.fail(tessel::ports::kUnresolvedReference);
}

// Assignment 10, before the others and again after them.
void QX_PROPS_LLE_EXT::IndexSets(Assigner& a) { a.indexSet(10, QX_KEYCOMPSA_SET1, KeySet(KEYCOMPS.v())); }

// Assignments 11 to 33; the bounds and compositions are the enclosing model's, unassigned and
// failing the pass while unlinked.
void QX_PROPS_LLE_EXT::Assignments(Assigner& a) {
    if (QX_PROPERTYMODE* g = Target(GLOBALPROPMODE)) a.set(11, PROPMODE, g->v());
    if (QX_FLASHMODE* g = Target(GLOBALFLASHBASIS)) a.set(12, FLASHBASIS, g->v());
    if (QX_FLASHSMOOTHTOL* g = Target(GLOBALFLASHSMOOTHTOL)) a.set(13, FLASHSMOOTHTOL, g->v());
    if (QX_ONOFF* g = Target(GLOBALLLSTABILITYCHECK)) a.set(14, LLSTABILITYCHECK, g->v());
    AssignKeys(a, 15, KEYCOMPS, KEYCOMPSA);
    AssignBounds(*this, a, Target(T), Target(P), 17);
    const QX_SetValue& components = Components(*this);
    Fractions *x1 = Target(X1), *x2 = Target(X2);
    if (!x1 || !x2) a.fail(tessel::ports::kUnresolvedReference);
    if (x1) AssignEvenly(a, 21, *x1, components);
    if (x2) AssignEvenly(a, 22, *x2, components);
    AssignEvenly(a, 23, Z, components);
    AssignFixed<QX_POS_SMALL>(a, 24, EFF, components, 1.0);
    AssignSpec<QX_NOTYPE>(a, 26, KLL_A, components);
    AssignSpec<QX_NOTYPE>(a, 27, KLL_B, components);
    AssignSpec<QX_NOTYPE>(a, 28, KLL_C, components);
    AssignSpec<QX_NOTYPE>(a, 29, KLL_D, components);
    AssignSpec<QX_MOLWEIGHT>(a, 30, MWC, components);
    AssignSpec<QX_VOL_MOL_LIQ>(a, 31, VLSTDC, components);
    a.set(32, POLYMERPROP, "No");
    if (KWValue::CompareCI(POLYMERPROP.v(), "Yes") == 0) a.set(33, PROPMODE, "Rigorous");
}

// ---- equations ----------------------------------------------------------------------------------

void QX_PROPS_LLE_EXT::Equations(EquationWriter& e) {
    QX_REALPARAMETER* ctok = Target(C_TO_K);
    const std::optional<Liquids> linked = Linked(*this);
    if (!ctok || !linked) return e.fail(tessel::ports::kUnresolvedReference);
    const Liquids& s = *linked;
    TwoLiquids<QX_PROPS_LLE_EXT> l(*this, e, s);
    const QX_SetValue& components = l.components;
    if (!l.complete() || !Complete(components, EFF, KLL_A, KLL_B, KLL_C, KLL_D, K, MWC, VLSTDC))
        return e.fail(tessel::ports::kUnresolvedReference);
    const Over<decltype(K)> k{K, components};
    const Over<decltype(SFLOWC)> segments{SFLOWC, e.val(SEGMENTS)};
    const QX_StrSetValue keySet = KeySet(e.val(KEYCOMPS));
    const KeyTexts keys{KEYCOMPSA, keySet};

    l.balances(1);
    // X2 (1 + LOCK2) = (1 + LOCK1) EFF K X1 on mole fractions, or on the fractions of weights w
    // multiplied through by both sums.
    auto weighted = [&](auto& w) {
        auto sum = [&](Fractions& x) {
            return [&] {
                e.list<QX_StringSetIter>(SumList, components, [&](QX_StringSetIter& i) {
                    const char* j = e.val(i);
                    e.put(Multiply, x(j), w(j));
                });
            };
        };
        l.forEachComponent([&](const char* c) {
            e.eq("Equilibrium1", 4, Subtract, Multiply, Multiply, s.X2(c), w(c), Multiply, sum(s.X1), Add, 1, LOCK2,
                 Multiply, Multiply, Add, 1, LOCK1, EFF(c), Multiply, Multiply, K(c), s.X1(c), Multiply, w(c),
                 sum(s.X2));
        });
    };
    if (l.is(KLLBASIS, "Mole"))
        l.forEachComponent([&](const char* c) {
            e.eq("Equilibrium1", 4, Subtract, Multiply, s.X2(c), Add, 1, LOCK2, Multiply, Multiply, Add, 1, LOCK1,
                 EFF(c), Multiply, K(c), s.X1(c));
        });
    else if (l.is(KLLBASIS, "Mass"))
        weighted(MWC);
    else if (l.is(KLLBASIS, "StdVol"))
        weighted(VLSTDC);
    l.existence(5, 184021104, 184027152);

    // K = exp(A + B / TK + C ln TK + D TK), TK = T + C_TO_K
    auto correlation = [&] {
        l.forEachComponent([&](const char* c) {
            e.eq("Poly_kllvalues", 7, Subtract, K(c), Exp, Add, Add, KLL_A(c), Divide, KLL_B(c), Add, s.T, *ctok, Add,
                 Multiply, KLL_C(c), Ln, Add, s.T, *ctok, Multiply, KLL_D(c), Add, s.T, *ctok);
        });
    };
    const bool propertyMethod = l.is(KLLSPEC, "Property method"), rigorousMethod =
                                                                      l.is(KLLSPEC, "Property method, rigorous");
    auto rigorousKvalues = [&](int32_t id) {
        Call<QXProc_PKLLVALUES>(e, "Rig_kllvalues", 7, l.site(id), s.T, s.P, l.x1, l.x2, k);
    };
    // The stability check fitting the local model: its handle and the two liquids' locks.
    auto fit = [&](int32_t id) {
        Call<QXProc_PLLEKC_PAR>(e, "Loc_lle_par", 7, l.site(id, 20, 1), s.T, s.P, l.x1, l.x2, s.LF1, s.LF2, k, s.HL1,
                                s.HL2, RHOML1, RHOML2, RHOL1, RHOL2, MWL1, MWL2, LIQIDMETHOD, keys, DSID, LOCK1, LOCK2);
    };

    if (l.is(PROPMODE, "Rigorous")) {
        const bool plain = l.is(POLYMERPROP, "No");
        if (plain && l.is(LLSTABILITYCHECK, "On")) {
            fit(184020544);
        } else {
            e.eq(14, 7, Identity, LOCK1);
            e.eq(15, 7, Identity, LOCK2);
        }
        MolarDensity(e, "Rig_mole_dens_liq1", 7, RHOML1, MWL1, RHOL1);
        MolarDensity(e, "Rig_mole_dens_liq2", 7, RHOML2, MWL2, RHOL2);
        Call<QXProc_PMOLWEIGHT>(e, "Rig_molweight1", 7, l.site(184020432), l.x1, MWL1);
        Call<QXProc_PMOLWEIGHT>(e, "Rig_molweight2", 7, l.site(184024688), l.x2, MWL2);
        if (plain) {
            Call<QXProc_PENTH_MOL_LIQ>(e, "Rig_enth_mol_liq1", 7, l.site(184025360), s.T, s.P, l.x1, s.HL1);
            Call<QXProc_PDENS_MOL_LIQ>(e, "Rig_dens_mol_liq1", 7, l.site(184026704), s.T, s.P, l.x1, RHOL1);
            Call<QXProc_PENTH_MOL_LIQ>(e, "Rig_enth_mol_liq2", 7, l.site(184026256), s.T, s.P, l.x2, s.HL2);
            Call<QXProc_PDENS_MOL_LIQ>(e, "Rig_dens_mol_liq2", 7, l.site(184021216), s.T, s.P, l.x2, RHOL2);
            if (propertyMethod || rigorousMethod) rigorousKvalues(184021776);
            else correlation();
            return;
        }
        Call<QXProc_PKLLVALUESP_MOL>(e, 26, 7, l.site(184025584), s.T, s.P, l.x1, ZMOMC, segments, SMOMC, l.x2, k);
        Call<QXProc_PENTH_MOL_LIQP>(e, 27, 7, l.site(184026368), s.T, s.P, l.x1, ZMOMC, segments, SMOMC, s.HL1);
        Call<QXProc_PDENS_MOL_LIQP>(e, 28, 7, l.site(184026480), s.T, s.P, l.x1, ZMOMC, segments, SMOMC, RHOL1);
        Call<QXProc_PENTH_MOL_LIQP>(e, 29, 7, l.site(184026592), s.T, s.P, l.x2, ZMOMC, segments, SMOMC, s.HL2);
        Call<QXProc_PDENS_MOL_LIQP>(e, 30, 7, l.site(184021888), s.T, s.P, l.x2, ZMOMC, segments, SMOMC, RHOL2);
        return;
    }
    fit(184022112);
    Call<QXProc_PENTH_MOL_LIQL>(e, "Loc_enth_mol_liq1", 7, l.site(184022336), s.T, l.x1, DSID, 1, s.HL1);
    Call<QXProc_PDENS_MASS_LIQL>(e, "Loc_dens_mass_liq1", 7, l.site(184030512), s.T, DSID, 1, RHOML1);
    Call<QXProc_PMOLWEIGHTL>(e, "Loc_molewt_liq1", 7, l.site(184033984), l.x1, DSID, MWL1);
    MolarDensity(e, "Loc_mole_dens_liq1", 7, RHOML1, MWL1, RHOL1);
    Call<QXProc_PENTH_MOL_LIQL>(e, "Loc_enth_mol_liq2", 7, l.site(184034096), s.T, l.x2, DSID, 2, s.HL2);
    Call<QXProc_PDENS_MASS_LIQL>(e, "Loc_dens_mass_liq2", 7, l.site(184029504), s.T, DSID, 2, RHOML2);
    Call<QXProc_PMOLWEIGHTL>(e, "Loc_molewt_liq2", 7, l.site(184031184), l.x2, DSID, MWL2);
    MolarDensity(e, "Loc_mole_dens_liq2", 7, RHOML2, MWL2, RHOL2);
    if (propertyMethod) Call<QXProc_PKLLVALUESL>(e, "Loc_kllvalues", 7, l.site(184031856), s.T, DSID, k);
    else if (rigorousMethod) rigorousKvalues(184030960);
    else correlation();
}

double QX_PROPS_LLE_EXT::Sigma000000000AFE2160(QX_StringSetIter&) { return WeightedSumOf(X1, MWC, Components(*this)); }
double QX_PROPS_LLE_EXT::Sigma000000000AFE3220(QX_StringSetIter&) {
    return WeightedSumOf(X1, VLSTDC, Components(*this));
}
double QX_PROPS_LLE_EXT::Sigma000000000AFE33E0(QX_StringSetIter&) { return WeightedSumOf(X2, MWC, Components(*this)); }
double QX_PROPS_LLE_EXT::Sigma000000000AFE4420() { return SumOf(X2, Components(*this)); }
double QX_PROPS_LLE_EXT::Sigma000000000AFE4B60(QX_StringSetIter&) {
    return WeightedSumOf(X2, VLSTDC, Components(*this));
}
double QX_PROPS_LLE_EXT::Sigma000000000AFE4EE0() { return SumOf(X1, Components(*this)); }
