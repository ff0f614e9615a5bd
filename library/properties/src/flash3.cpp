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

// What the groups of the statements read once, and the calls several of them make.
struct QX_PROPS_FLASH3::Reading : ThreePhaseReading<QX_PROPS_FLASH3> {
    // The local model fitted at the current state: its handle and the two liquids' stability locks.
    void fit(int32_t undamped, int32_t damped) const {
        const int damping = w.is(m.PROPDAMPING, "Off") ? 0 : 1;
        e.call<QXProc_PFLASH3KC_PAR>("Loc_flash3_par", 3, w.site(damping ? damped : undamped, 25, 1), m.T, m.P, w.x1, w.x2,
                                     w.y, m.LF1, m.LF2, k1, k2, m.HL1, m.HL2, m.HV, m.RHOML1, m.RHOML2, m.RHOL1, m.RHOL2,
                                     m.RHOV, m.MWL1, m.MWL2, m.MWV, damping, m.LIQIDMETHOD, keys, m.DSID, m.LOCK1, m.LOCK2);
    }
    // The liquids' polymer property calls, statement n each.
    void polymerEnthalpy(int n, int32_t id, const Over<Fractions>& x, QX_ENTH_MOL_LIQ& hl) const {
        e.call<QXProc_PENTH_MOL_LIQP>(n, 3, w.site(id), m.T, m.P, x, m.ZMOMC, segments, m.SMOMC, hl);
    }
    void polymerDensity(int n, int32_t id, const Over<Fractions>& x, QX_DENS_MOL_LIQ& rhol) const {
        e.call<QXProc_PDENS_MOL_LIQP>(n, 3, w.site(id), m.T, m.P, x, m.ZMOMC, segments, m.SMOMC, rhol);
    }
    void polymerKvalues(int n, int32_t id, const Over<Fractions>& x, const Over<decltype(K1)>& k) const {
        e.call<QXProc_PKVALUESP_MOL>(n, 3, w.site(id), m.T, m.P, x, m.ZMOMC, segments, m.SMOMC, w.y, k);
    }
    void identities(const char* liquid1, const char* liquid2) const {
        w.molarDensity(liquid1, m.RHOML1, m.MWL1, m.RHOL1);
        w.molarDensity(liquid2, m.RHOML2, m.MWL2, m.RHOL2);
    }
    void weights(const char* liquid1, int32_t id1, const char* liquid2, int32_t id2, const char* vapour, int32_t idV) const {
        w.weight(liquid1, id1, w.x1, m.MWL1);
        w.weight(liquid2, id2, w.x2, m.MWL2);
        w.weight(vapour, idV, w.y, m.MWV);
    }
};

void QX_PROPS_FLASH3::Equations(EquationWriter& e) {
    const ThreePhaseState s{T, P, X1, X2, Y, LF1, LF2, VF, HL1, HL2, HV, RHOV, MWV, EFFTYPE};
    ThreePhase w(*this, e, s, 3);
    const QX_SetValue& components = w.components;
    if (!Complete(components, X1, X2, Y, Z, EFF1, EFF2, YIN, RESID, K1, K2))
        return e.fail(tessel::ports::kUnresolvedReference);
    const QX_StrSetValue keySet = KeySet(e.val(KEYCOMPS));
    const Reading r{{*this, e, w, keySet}};

    w.fractions();
    if (w.equationBasis()) {
        w.balances("Comp_constraint");
        if (w.is(FLASHBASIS, "Equation")) w.phaseFactorCalls(181783776, 181784224, 181787808);
        else w.smoothed();
        if (w.is(PROPMODE, "Rigorous")) return RigorousStatements(e, r);
        return LocalStatements(e, r);
    }
    ProcedureStatements(e, r);
}

// The rigorous mode: the phases' property calls and each liquid's equilibrium with the vapour.
void QX_PROPS_FLASH3::RigorousStatements(EquationWriter& e, const Reading& r) {
    using namespace tessel::expr;
    ThreePhase<QX_PROPS_FLASH3>& w = r.w;
    if (r.plain && w.is(LLSTABILITYCHECK, "On")) {
        r.fit(181783440, 181788144);
    } else {
        e.eq(16, 3, identity(LOCK1));
        e.eq(17, 3, identity(LOCK2));
    }
    w.enthalpyVapour("Rig_enth_mol_vap", 181786128);
    w.densityVapour("Rig_dens_mol_vap", 181787920);
    r.identities("Rig_mole_dens_liq1", "Rig_mole_dens_liq2");
    r.weights("Rig_MW_liq1", 181783664, "Rig_MW_liq2", 181786800, "Rig_MW_vap", 181788032);
    const bool vaporization = w.is(EFFTYPE, "Vaporization");
    if (r.plain) {
        w.enthalpyLiquid("Rig_enth_mol_liq1", 181783216, w.x1, HL1);
        w.densityLiquid("Rig_dens_mol_liq1", 181786352, w.x1, RHOL1);
        w.enthalpyLiquid("Rig_enth_mol_liq2", 181783888, w.x2, HL2);
        w.densityLiquid("Rig_dens_mol_liq2", 181789376, w.x2, RHOL2);
        w.kvalues("Rig_kvalues1", 181788592, w.x1, r.k1);
        w.kvalues("Rig_kvalues2", 181787024, w.x2, r.k2);
        if (vaporization) {
            e.call<QXProc_PYKX>("Rig_Equilibrium1a", 3, w.site(181784336), w.y, w.x1, r.eff1, LOCK1, T, P,
                                VALIDPHASES, r.resid);
            e.call<QXProc_PYKX>("Rig_Equilibrium2a", 3, w.site(181787136), w.y, w.x2, r.eff2, LOCK2, T, P,
                                VALIDPHASES, r.resid);
        } else {
            e.call<QXProc_PYKX_MURPHREE>("Rig_Equilibrium1b", 3, w.site(181784448), w.y, w.x1, r.eff1, LOCK1, r.yin,
                                         T, P, VALIDPHASES, r.resid);
            e.call<QXProc_PYKX_MURPHREE>("Rig_Equilibrium2b", 3, w.site(181789040), w.y, w.x2, r.eff2, LOCK2, r.yin,
                                         T, P, VALIDPHASES, r.resid);
        }
        return;
    }
    r.polymerEnthalpy(35, 181785008, w.x1, HL1);
    r.polymerDensity(36, 181784672, w.x1, RHOL1);
    r.polymerEnthalpy(37, 181787360, w.x2, HL2);
    r.polymerDensity(38, 181786464, w.x2, RHOL2);
    r.polymerKvalues(39, 181787472, w.x1, r.k1);
    r.polymerKvalues(40, 181787584, w.x2, r.k2);
    if (vaporization) {
        e.call<QXProc_PYKXP>("Rig_Equilibrium1a", 3, w.site(181789264), w.y, w.x1, r.eff1, LOCK1, T, P, ZMOMC,
                             r.segments, SMOMC, VALIDPHASES, r.resid);
        e.call<QXProc_PYKXP>("Rig_Equilibrium2a", 3, w.site(181789488), w.y, w.x2, r.eff2, LOCK2, T, P, ZMOMC,
                             r.segments, SMOMC, VALIDPHASES, r.resid);
        return;
    }
    // Y = YIN + EFF ((1 + LOCK) K X - YIN), for each liquid
    auto murphree = [&](int n, auto& eff, QX_NOTYPE& lock, auto& k, Fractions& x) {
        w.forEachComponent([&](QX_StringSetIter&, const char* c) {
            e.eq(n, 3, Y(c) - (YIN(c) + eff(c) * ((1 + lock) * k(c) * x(c) - YIN(c))));
        });
    };
    murphree(43, EFF1, LOCK1, K1, X1);
    murphree(44, EFF2, LOCK2, K2, X2);
}

// The local mode: the fit, each component's equilibrium with both liquids, the evaluators.
void QX_PROPS_FLASH3::LocalStatements(EquationWriter& e, const Reading& r) {
    ThreePhase<QX_PROPS_FLASH3>& w = r.w;
    r.fit(181792512, 181795312);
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
    e.call<QXProc_PKVALUESL>("Loc_kvalues1", 3, w.site(181792848), T, P, DSID, 1, r.k1);
    e.call<QXProc_PKVALUESL>("Loc_kvalues2", 3, w.site(181795984), T, P, DSID, 2, r.k2);
}

// A key-component or polymer three-phase flash routine: the basis names what it is given.
void QX_PROPS_FLASH3::ProcedureStatements(EquationWriter& e, const Reading& r) {
    ThreePhase<QX_PROPS_FLASH3>& w = r.w;
    w.phaseFactorCalls(181796096, 181791840, 181793520);
    // The polymer forms take the polymer attributes where the key-component ones take RIGOR, the
    // identification method and the r.keys.
    w.procedureFlash(
        [&] {
            if (r.plain)
                return e.call<QXProc_PFLASH3PHKC>("Proc_flashPHKC", 3, w.site(181793072, 100), P, H, w.z, RIGOR,
                                                  LIQIDMETHOD, r.keys, T, VF, w.y, w.x1, w.x2, LF2, HV, HL1, HL2);
            e.call<QXProc_PFLASH3PHP>("Proc_flashPHPol", 3, w.site(181793184, 100), P, H, w.z, ZMOMC, r.segments, SMOMC, T,
                                      VF, w.y, w.x1, w.x2, LF2, HV, HL1, HL2);
        },
        [&] {
            if (r.plain)
                return e.call<QXProc_PFLASH3PVKC>("Proc_flashPVKC", 3, w.site(181790384, 100), P, VF, w.z, RIGOR,
                                                  LIQIDMETHOD, r.keys, T, w.y, w.x1, w.x2, LF2, HV, HL1, HL2);
            e.call<QXProc_PFLASH3PVP>("Proc_flashPVPol", 3, w.site(181796320, 100), P, VF, w.z, ZMOMC, r.segments, SMOMC,
                                      T, w.y, w.x1, w.x2, LF2, HV, HL1, HL2);
        },
        [&] {
            if (r.plain)
                return e.call<QXProc_PFLASH3TVKC>("Proc_flashTVKC", 3, w.site(181793744, 100), T, VF, w.z, RIGOR,
                                                  LIQIDMETHOD, r.keys, P, w.y, w.x1, w.x2, LF2, HV, HL1, HL2);
            e.call<QXProc_PFLASH3TVP>("Proc_flashTVPol", 3, w.site(181790832, 100), T, VF, w.z, ZMOMC, r.segments, SMOMC,
                                      P, w.y, w.x1, w.x2, LF2, HV, HL1, HL2);
        },
        [&] {
            if (r.plain)
                return e.call<QXProc_PFLASH3KC>("Proc_flashKC", 3, w.site(181790720, 100), T, P, w.z, RIGOR,
                                                LIQIDMETHOD, r.keys, w.y, w.x1, w.x2, VF, LF2, HV, HL1, HL2);
            e.call<QXProc_PFLASH3P_MOL>("Proc_flashPol", 3, w.site(181796544, 100), T, P, w.z, ZMOMC, r.segments, SMOMC,
                                        w.y, w.x1, w.x2, VF, LF2, HV, HL1, HL2);
        });
    if (r.plain) {
        w.densityLiquid("Proc_dens_mol_liq1", 181789824, w.x1, RHOL1);
        w.kvalues("Proc_kvalues1", 181795424, w.x1, r.k1);
        w.densityLiquid("Proc_dens_mol_liq2", 181789936, w.x2, RHOL2);
        w.kvalues("Proc_kvalues2", 181792288, w.x2, r.k2);
    } else {
        r.polymerDensity(83, 181795872, w.x1, RHOL1);
        r.polymerKvalues(84, 181793856, w.x1, r.k1);
        r.polymerDensity(85, 181790048, w.x2, RHOL2);
        r.polymerKvalues(86, 181794080, w.x2, r.k2);
    }
    w.densityVapour("Proc_dens_mol_vap", 181790160);
    r.identities("Proc_mole_dens_liq1", "Proc_mole_dens_liq2");
    r.weights("Proc_MW_liq1", 181793968, "Proc_MW_liq2", 181791504, "Proc_MW_vap", 181792064);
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
