#include "tessel/properties/flash3.h"

#include "tessel/procedures/fitting.h"
#include "tessel/procedures/flash.h"
#include "tessel/procedures/propmod.h"
#include "tessel/procedures/stage.h"

#include "three_phase.h"

QX_CONTAINER_DEFINE(QX_PROPS_FLASH3, "Model", "PROPS_FLASH3", QX_PROPS_FLASH3_MEMBERS)
QX_EXPORT_TYPE(QX_PROPS_FLASH3, PROPS_FLASH3)

using namespace tessel::properties;

// ---- assignments --------------------------------------------------------------------------------

void QX_PROPS_FLASH3::Globals(Assigner& a) { AssignThreePhaseGlobals(*this, a); }

// Assignment 10, before the others and again after them.
void QX_PROPS_FLASH3::IndexSets(Assigner& a) { a.indexSet(10, QX_KEYCOMPSA_SET1, KeySet(KEYCOMPS.v())); }

void QX_PROPS_FLASH3::Assignments(Assigner& a) { AssignThreePhaseFlash(*this, a); }

// ---- equations ----------------------------------------------------------------------------------

void QX_PROPS_FLASH3::Equations(EquationWriter& e) {
    const ThreePhaseState s{T, P, X1, X2, Y, LF1, LF2, VF, HL1, HL2, HV, RHOV, MWV, EFFTYPE};
    ThreePhase w(*this, e, s, 3);
    const QX_SetValue& components = w.components;
    if (!Complete(components, X1, X2, Y, Z, EFF1, EFF2, YIN, RESID, K1, K2))
        return e.fail(tessel::ports::kUnresolvedReference);
    const Over<decltype(EFF1)> eff1{EFF1, components}, eff2{EFF2, components};
    const Over<decltype(YIN)> yin{YIN, components};
    const Over<decltype(RESID)> resid{RESID, components};
    const Over<decltype(K1)> k1{K1, components}, k2{K2, components};
    const Over<decltype(SFLOWC)> segments{SFLOWC, e.val(SEGMENTS)};
    const QX_StrSetValue keySet = KeySet(e.val(KEYCOMPS));
    const KeyTexts keys{KEYCOMPSA, keySet};
    const bool plain = w.is(POLYMERPROP, "No");
    // The local model fitted at the current state: its handle and the two liquids' stability locks.
    auto fit = [&](int32_t undamped, int32_t damped) {
        const int damping = w.is(PROPDAMPING, "Off") ? 0 : 1;
        e.call<QXProc_PFLASH3KC_PAR>("Loc_flash3_par", 3, w.site(damping ? damped : undamped, 25, 1), T, P, w.x1, w.x2,
                                     w.y, LF1, LF2, k1, k2, HL1, HL2, HV, RHOML1, RHOML2, RHOL1, RHOL2, RHOV, MWL1, MWL2,
                                     MWV, damping, LIQIDMETHOD, keys, DSID, LOCK1, LOCK2);
    };
    // The liquids' polymer property calls, statement n each.
    auto polymerEnthalpy = [&](int n, int32_t id, const Over<Fractions>& x, QX_ENTH_MOL_LIQ& hl) {
        e.call<QXProc_PENTH_MOL_LIQP>(n, 3, w.site(id), T, P, x, ZMOMC, segments, SMOMC, hl);
    };
    auto polymerDensity = [&](int n, int32_t id, const Over<Fractions>& x, QX_DENS_MOL_LIQ& rhol) {
        e.call<QXProc_PDENS_MOL_LIQP>(n, 3, w.site(id), T, P, x, ZMOMC, segments, SMOMC, rhol);
    };
    auto polymerKvalues = [&](int n, int32_t id, const Over<Fractions>& x, const Over<decltype(K1)>& k) {
        e.call<QXProc_PKVALUESP_MOL>(n, 3, w.site(id), T, P, x, ZMOMC, segments, SMOMC, w.y, k);
    };
    auto identities = [&](const char* liquid1, const char* liquid2) {
        w.molarDensity(liquid1, RHOML1, MWL1, RHOL1);
        w.molarDensity(liquid2, RHOML2, MWL2, RHOL2);
    };
    auto weights = [&](const char* liquid1, int32_t id1, const char* liquid2, int32_t id2, const char* vapour,
                       int32_t idV) {
        w.weight(liquid1, id1, w.x1, MWL1);
        w.weight(liquid2, id2, w.x2, MWL2);
        w.weight(vapour, idV, w.y, MWV);
    };

    w.fractions();
    if (w.equationBasis()) {
        w.balances("Comp_constraint");
        if (w.is(FLASHBASIS, "Equation")) w.phaseFactorCalls(181783776, 181784224, 181787808);
        else w.smoothed();
        if (w.is(PROPMODE, "Rigorous")) {
            if (plain && w.is(LLSTABILITYCHECK, "On")) {
                fit(181783440, 181788144);
            } else {
                e.eq(16, 3, Identity, LOCK1);
                e.eq(17, 3, Identity, LOCK2);
            }
            w.enthalpyVapour("Rig_enth_mol_vap", 181786128);
            w.densityVapour("Rig_dens_mol_vap", 181787920);
            identities("Rig_mole_dens_liq1", "Rig_mole_dens_liq2");
            weights("Rig_MW_liq1", 181783664, "Rig_MW_liq2", 181786800, "Rig_MW_vap", 181788032);
            const bool vaporization = w.is(EFFTYPE, "Vaporization");
            if (plain) {
                w.enthalpyLiquid("Rig_enth_mol_liq1", 181783216, w.x1, HL1);
                w.densityLiquid("Rig_dens_mol_liq1", 181786352, w.x1, RHOL1);
                w.enthalpyLiquid("Rig_enth_mol_liq2", 181783888, w.x2, HL2);
                w.densityLiquid("Rig_dens_mol_liq2", 181789376, w.x2, RHOL2);
                w.kvalues("Rig_kvalues1", 181788592, w.x1, k1);
                w.kvalues("Rig_kvalues2", 181787024, w.x2, k2);
                if (vaporization) {
                    e.call<QXProc_PYKX>("Rig_Equilibrium1a", 3, w.site(181784336), w.y, w.x1, eff1, LOCK1, T, P,
                                        VALIDPHASES, resid);
                    e.call<QXProc_PYKX>("Rig_Equilibrium2a", 3, w.site(181787136), w.y, w.x2, eff2, LOCK2, T, P,
                                        VALIDPHASES, resid);
                } else {
                    e.call<QXProc_PYKX_MURPHREE>("Rig_Equilibrium1b", 3, w.site(181784448), w.y, w.x1, eff1, LOCK1, yin,
                                                 T, P, VALIDPHASES, resid);
                    e.call<QXProc_PYKX_MURPHREE>("Rig_Equilibrium2b", 3, w.site(181789040), w.y, w.x2, eff2, LOCK2, yin,
                                                 T, P, VALIDPHASES, resid);
                }
                return;
            }
            polymerEnthalpy(35, 181785008, w.x1, HL1);
            polymerDensity(36, 181784672, w.x1, RHOL1);
            polymerEnthalpy(37, 181787360, w.x2, HL2);
            polymerDensity(38, 181786464, w.x2, RHOL2);
            polymerKvalues(39, 181787472, w.x1, k1);
            polymerKvalues(40, 181787584, w.x2, k2);
            if (vaporization) {
                e.call<QXProc_PYKXP>("Rig_Equilibrium1a", 3, w.site(181789264), w.y, w.x1, eff1, LOCK1, T, P, ZMOMC,
                                     segments, SMOMC, VALIDPHASES, resid);
                e.call<QXProc_PYKXP>("Rig_Equilibrium2a", 3, w.site(181789488), w.y, w.x2, eff2, LOCK2, T, P, ZMOMC,
                                     segments, SMOMC, VALIDPHASES, resid);
                return;
            }
            // Y = YIN + EFF ((1 + LOCK) K X - YIN), for each liquid
            auto murphree = [&](int n, auto& eff, QX_NOTYPE& lock, auto& k, Fractions& x) {
                w.forEachComponent([&](QX_StringSetIter&, const char* c) {
                    e.eq(n, 3, Subtract, Y(c), Add, YIN(c), Multiply, eff(c), Subtract, Multiply, Multiply, Add, 1, lock,
                         k(c), x(c), YIN(c));
                });
            };
            murphree(43, EFF1, LOCK1, K1, X1);
            murphree(44, EFF2, LOCK2, K2, X2);
            return;
        }

        // The local mode: the fit, each component's equilibrium with both liquids, the evaluators.
        fit(181792512, 181795312);
        const bool vaporization = w.is(EFFTYPE, "Vaporization");
        w.forEachComponent([&](QX_StringSetIter& i, const char* c) {
            if (vaporization) {
                e.call<QXProc_PYKXL>("Loc_Equilibrium1a", 3, w.site(181791952), Y(c), X1(c), EFF1(c), LOCK1, T, P, i,
                                     DSID, 1, RESID(c));
                e.call<QXProc_PYKXL>("Loc_Equilibrium2a", 3, w.site(181791616), Y(c), X2(c), EFF2(c), LOCK2, T, P, i,
                                     DSID, 2, RESID(c));
            } else {
                e.call<QXProc_PYKX_MURPHREEL>("Loc_Equilibrium1b", 3, w.site(181790496), Y(c), X1(c), EFF1(c), LOCK1,
                                              YIN(c), T, P, i, DSID, 1, RESID(c));
                e.call<QXProc_PYKX_MURPHREEL>("Loc_Equilibrium2b", 3, w.site(181793408), Y(c), X2(c), EFF2(c), LOCK2,
                                              YIN(c), T, P, i, DSID, 2, RESID(c));
            }
        });
        e.call<QXProc_PENTH_MOL_VAPL>("Loc_enth_mol_vap", 3, w.site(181795088), T, P, w.y, DSID, HV);
        e.call<QXProc_PDENS_MOL_VAPL>("Loc_dens_mol_vap", 3, w.site(181791280), T, P, DSID, RHOV);
        e.call<QXProc_PENTH_MOL_LIQL>("Loc_enth_mol_liq1", 3, w.site(181794192), T, w.x1, DSID, 1, HL1);
        e.call<QXProc_PDENS_MASS_LIQL>("Loc_dens_mass_liq1", 3, w.site(181792624), T, DSID, 1, RHOML1);
        e.call<QXProc_PMOLWEIGHTL>("Loc_MW_liq1", 3, w.site(181792736), w.x1, DSID, MWL1);
        w.molarDensity("Loc_mole_dens_liq1", RHOML1, MWL1, RHOL1);
        e.call<QXProc_PENTH_MOL_LIQL>("Loc_enth_mol_liq2", 3, w.site(181794976), T, w.x2, DSID, 2, HL2);
        e.call<QXProc_PDENS_MASS_LIQL>("Loc_dens_mass_liq2", 3, w.site(181796432), T, DSID, 2, RHOML2);
        e.call<QXProc_PMOLWEIGHTL>("Loc_MW_liq2", 3, w.site(181791392), w.x2, DSID, MWL2);
        w.molarDensity("Loc_mole_dens_liq2", RHOML2, MWL2, RHOL2);
        e.call<QXProc_PMOLWEIGHTL>("Loc_MW_vap", 3, w.site(181796656), w.y, DSID, MWV);
        e.call<QXProc_PKVALUESL>("Loc_kvalues1", 3, w.site(181792848), T, P, DSID, 1, k1);
        e.call<QXProc_PKVALUESL>("Loc_kvalues2", 3, w.site(181795984), T, P, DSID, 2, k2);
        return;
    }

    // A key-component or polymer three-phase flash routine: the basis names what it is given.
    w.phaseFactorCalls(181796096, 181791840, 181793520);
    // The polymer forms take the polymer attributes where the key-component ones take RIGOR, the
    // identification method and the keys.
    w.procedureFlash(
        [&] {
            if (plain)
                return e.call<QXProc_PFLASH3PHKC>("Proc_flashPHKC", 3, w.site(181793072, 100), P, H, w.z, RIGOR,
                                                  LIQIDMETHOD, keys, T, VF, w.y, w.x1, w.x2, LF2, HV, HL1, HL2);
            e.call<QXProc_PFLASH3PHP>("Proc_flashPHPol", 3, w.site(181793184, 100), P, H, w.z, ZMOMC, segments, SMOMC, T,
                                      VF, w.y, w.x1, w.x2, LF2, HV, HL1, HL2);
        },
        [&] {
            if (plain)
                return e.call<QXProc_PFLASH3PVKC>("Proc_flashPVKC", 3, w.site(181790384, 100), P, VF, w.z, RIGOR,
                                                  LIQIDMETHOD, keys, T, w.y, w.x1, w.x2, LF2, HV, HL1, HL2);
            e.call<QXProc_PFLASH3PVP>("Proc_flashPVPol", 3, w.site(181796320, 100), P, VF, w.z, ZMOMC, segments, SMOMC,
                                      T, w.y, w.x1, w.x2, LF2, HV, HL1, HL2);
        },
        [&] {
            if (plain)
                return e.call<QXProc_PFLASH3TVKC>("Proc_flashTVKC", 3, w.site(181793744, 100), T, VF, w.z, RIGOR,
                                                  LIQIDMETHOD, keys, P, w.y, w.x1, w.x2, LF2, HV, HL1, HL2);
            e.call<QXProc_PFLASH3TVP>("Proc_flashTVPol", 3, w.site(181790832, 100), T, VF, w.z, ZMOMC, segments, SMOMC,
                                      P, w.y, w.x1, w.x2, LF2, HV, HL1, HL2);
        },
        [&] {
            if (plain)
                return e.call<QXProc_PFLASH3KC>("Proc_flashKC", 3, w.site(181790720, 100), T, P, w.z, RIGOR,
                                                LIQIDMETHOD, keys, w.y, w.x1, w.x2, VF, LF2, HV, HL1, HL2);
            e.call<QXProc_PFLASH3P_MOL>("Proc_flashPol", 3, w.site(181796544, 100), T, P, w.z, ZMOMC, segments, SMOMC,
                                        w.y, w.x1, w.x2, VF, LF2, HV, HL1, HL2);
        });
    if (plain) {
        w.densityLiquid("Proc_dens_mol_liq1", 181789824, w.x1, RHOL1);
        w.kvalues("Proc_kvalues1", 181795424, w.x1, k1);
        w.densityLiquid("Proc_dens_mol_liq2", 181789936, w.x2, RHOL2);
        w.kvalues("Proc_kvalues2", 181792288, w.x2, k2);
    } else {
        polymerDensity(83, 181795872, w.x1, RHOL1);
        polymerKvalues(84, 181793856, w.x1, k1);
        polymerDensity(85, 181790048, w.x2, RHOL2);
        polymerKvalues(86, 181794080, w.x2, k2);
    }
    w.densityVapour("Proc_dens_mol_vap", 181790160);
    identities("Proc_mole_dens_liq1", "Proc_mole_dens_liq2");
    weights("Proc_MW_liq1", 181793968, "Proc_MW_liq2", 181791504, "Proc_MW_vap", 181792064);
}

double QX_PROPS_FLASH3::Sigma000000000AE66E20() {
    return ::tessel::GuardedValue("Sigma000000000AE66E20", [&]() -> double { return SumOf(X1, Components(*this)); });
}
double QX_PROPS_FLASH3::Sigma000000000AE66E60() {
    return ::tessel::GuardedValue("Sigma000000000AE66E60", [&]() -> double { return SumOf(Y, Components(*this)); });
}
double QX_PROPS_FLASH3::Sigma000000000AE671A0() {
    return ::tessel::GuardedValue("Sigma000000000AE671A0", [&]() -> double { return SumOf(Y, Components(*this)); });
}
double QX_PROPS_FLASH3::Sigma000000000AE67420() {
    return ::tessel::GuardedValue("Sigma000000000AE67420", [&]() -> double { return SumOf(X2, Components(*this)); });
}
