#include "tessel/properties/flash3.h"

#include "tessel/procedures/fitting.h"
#include "tessel/procedures/flash.h"
#include "tessel/procedures/propmod.h"
#include "tessel/procedures/stage.h"

#include "three_phase.h"

QX_CONTAINER_DEFINE(QX_PROPS_FLASH3, "Model", "PROPS_FLASH3", QX_PROPS_FLASH3_MEMBERS)
QX_EXPORT_TYPE(QX_PROPS_FLASH3, PROPS_FLASH3)

using namespace tessel::properties;
using S = QX_PROPS_FLASH3::Statements;

// ---- assignments --------------------------------------------------------------------------------

void QX_PROPS_FLASH3::Globals(Assigner& a) { AssignThreePhaseGlobals(*this, a); }

// Assignment 10, before the others and again after them.
void QX_PROPS_FLASH3::IndexSets(Assigner& a) { a.indexSet(10, QX_KEYCOMPSA_SET1, KeySet(KEYCOMPS.v())); }

void QX_PROPS_FLASH3::Assignments(Assigner& a) { AssignThreePhaseFlash(*this, a); }

// ---- equations ----------------------------------------------------------------------------------

// What the groups of the statements read once, and the calls several of them make.
struct QX_PROPS_FLASH3::Reading : ThreePhaseReading<QX_PROPS_FLASH3> {
    using Row = tessel::frame::Statement;
    QX_COMPONENTLISTNAME* list() const { return &m.m_ComponentList; }
    // The local model fitted at the current state: its handle and the two liquids' stability locks.
    void fit(Row undamped, Row damped) const {
        const int damping = w.is(m.PROPDAMPING, "Off") ? 0 : 1;
        e.call<QXProc_PFLASH3KC_PAR>(damping ? damped : undamped, list(), m.T, m.P, w.x1, w.x2, w.y, m.LF1, m.LF2, k1,
                                     k2, m.HL1, m.HL2, m.HV, m.RHOML1, m.RHOML2, m.RHOL1, m.RHOL2, m.RHOV, m.MWL1,
                                     m.MWL2, m.MWV, damping, m.LIQIDMETHOD, keys, m.DSID, m.LOCK1, m.LOCK2);
    }
    // The liquids' polymer property calls, each a numbered row.
    void polymerEnthalpy(Row row, const Over<Fractions>& x, QX_ENTH_MOL_LIQ& hl) const {
        e.call<QXProc_PENTH_MOL_LIQP>(row, list(), m.T, m.P, x, m.ZMOMC, segments, m.SMOMC, hl);
    }
    void polymerDensity(Row row, const Over<Fractions>& x, QX_DENS_MOL_LIQ& rhol) const {
        e.call<QXProc_PDENS_MOL_LIQP>(row, list(), m.T, m.P, x, m.ZMOMC, segments, m.SMOMC, rhol);
    }
    void polymerKvalues(Row row, const Over<Fractions>& x, const Over<decltype(K1)>& k) const {
        e.call<QXProc_PKVALUESP_MOL>(row, list(), m.T, m.P, x, m.ZMOMC, segments, m.SMOMC, w.y, k);
    }
    void identities(Row liquid1, Row liquid2) const {
        w.molarDensity(liquid1, m.RHOML1, m.MWL1, m.RHOL1);
        w.molarDensity(liquid2, m.RHOML2, m.MWL2, m.RHOL2);
    }
    void weights(Row liquid1, Row liquid2, Row vapour) const {
        w.weight(liquid1, w.x1, m.MWL1);
        w.weight(liquid2, w.x2, m.MWL2);
        w.weight(vapour, w.y, m.MWV);
    }
};

void QX_PROPS_FLASH3::Equations(EquationWriter& e) {
    const ThreePhaseState s{T, P, X1, X2, Y, LF1, LF2, VF, HL1, HL2, HV, RHOV, MWV, EFFTYPE};
    ThreePhase w(*this, e, s);
    const QX_SetValue& components = w.components;
    if (!Complete(components, X1, X2, Y, Z, EFF1, EFF2, YIN, RESID, K1, K2))
        return e.fail(tessel::ports::kUnresolvedReference);
    const QX_StrSetValue keySet = KeySet(e.val(KEYCOMPS));
    const Reading r{{*this, e, w, keySet}};

    w.fractions();
    if (w.equationBasis()) {
        w.balances();
        if (w.is(FLASHBASIS, "Equation")) w.phaseFactorCalls(S::FactorL1, S::FactorL2, S::FactorV);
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
        r.fit(S::RigFit, S::RigFitDamped);
    } else {
        e.eq(S::Unlocked1, identity(LOCK1));
        e.eq(S::Unlocked2, identity(LOCK2));
    }
    w.enthalpyVapour(S::RigEnthalpyV);
    w.densityVapour(S::RigDensityV);
    r.identities(S::RigMolarDensity1, S::RigMolarDensity2);
    r.weights(S::RigWeightL1, S::RigWeightL2, S::RigWeightV);
    const bool vaporization = w.is(EFFTYPE, "Vaporization");
    if (r.plain) {
        w.enthalpyLiquid(S::RigEnthalpyL1, w.x1, HL1);
        w.densityLiquid(S::RigDensityL1, w.x1, RHOL1);
        w.enthalpyLiquid(S::RigEnthalpyL2, w.x2, HL2);
        w.densityLiquid(S::RigDensityL2, w.x2, RHOL2);
        w.kvalues(S::RigKValues1, w.x1, r.k1);
        w.kvalues(S::RigKValues2, w.x2, r.k2);
        if (vaporization) {
            e.call<QXProc_PYKX>(S::RigStage1, &m_ComponentList, w.y, w.x1, r.eff1, LOCK1, T, P, VALIDPHASES, r.resid);
            e.call<QXProc_PYKX>(S::RigStage2, &m_ComponentList, w.y, w.x2, r.eff2, LOCK2, T, P, VALIDPHASES, r.resid);
        } else {
            e.call<QXProc_PYKX_MURPHREE>(S::RigMurphree1, &m_ComponentList, w.y, w.x1, r.eff1, LOCK1, r.yin, T, P,
                                         VALIDPHASES, r.resid);
            e.call<QXProc_PYKX_MURPHREE>(S::RigMurphree2, &m_ComponentList, w.y, w.x2, r.eff2, LOCK2, r.yin, T, P,
                                         VALIDPHASES, r.resid);
        }
        return;
    }
    r.polymerEnthalpy(S::PolEnthalpyL1, w.x1, HL1);
    r.polymerDensity(S::PolDensityL1, w.x1, RHOL1);
    r.polymerEnthalpy(S::PolEnthalpyL2, w.x2, HL2);
    r.polymerDensity(S::PolDensityL2, w.x2, RHOL2);
    r.polymerKvalues(S::PolKValues1, w.x1, r.k1);
    r.polymerKvalues(S::PolKValues2, w.x2, r.k2);
    if (vaporization) {
        e.call<QXProc_PYKXP>(S::PolStage1, &m_ComponentList, w.y, w.x1, r.eff1, LOCK1, T, P, ZMOMC, r.segments, SMOMC,
                             VALIDPHASES, r.resid);
        e.call<QXProc_PYKXP>(S::PolStage2, &m_ComponentList, w.y, w.x2, r.eff2, LOCK2, T, P, ZMOMC, r.segments, SMOMC,
                             VALIDPHASES, r.resid);
        return;
    }
    // Y = YIN + EFF ((1 + LOCK) K X - YIN), for each liquid
    auto murphree = [&](const tessel::frame::Statement& row, auto& eff, QX_NOTYPE& lock, auto& k, Fractions& x) {
        w.forEachComponent([&](QX_StringSetIter&, const char* c) {
            e.eq(row, Y(c) - (YIN(c) + eff(c) * ((1 + lock) * k(c) * x(c) - YIN(c))));
        });
    };
    murphree(S::PolMurphree1, EFF1, LOCK1, K1, X1);
    murphree(S::PolMurphree2, EFF2, LOCK2, K2, X2);
}

// The local mode: the fit, each component's equilibrium with both liquids, the evaluators.
void QX_PROPS_FLASH3::LocalStatements(EquationWriter& e, const Reading& r) {
    ThreePhase<QX_PROPS_FLASH3>& w = r.w;
    r.fit(S::Fit, S::FitDamped);
    const bool vaporization = w.is(EFFTYPE, "Vaporization");
    w.forEachComponent([&](QX_StringSetIter& i, const char* c) {
        if (vaporization) {
            e.call<QXProc_PYKXL>(S::LocStage1, &m_ComponentList, Y(c), X1(c), EFF1(c), LOCK1, T, P, i, DSID, 1,
                                 RESID(c));
            e.call<QXProc_PYKXL>(S::LocStage2, &m_ComponentList, Y(c), X2(c), EFF2(c), LOCK2, T, P, i, DSID, 2,
                                 RESID(c));
        } else {
            e.call<QXProc_PYKX_MURPHREEL>(S::LocMurphree1, &m_ComponentList, Y(c), X1(c), EFF1(c), LOCK1, YIN(c), T, P,
                                          i, DSID, 1, RESID(c));
            e.call<QXProc_PYKX_MURPHREEL>(S::LocMurphree2, &m_ComponentList, Y(c), X2(c), EFF2(c), LOCK2, YIN(c), T, P,
                                          i, DSID, 2, RESID(c));
        }
    });
    e.call<QXProc_PENTH_MOL_VAPL>(S::LocEnthalpyV, &m_ComponentList, T, P, w.y, DSID, HV);
    e.call<QXProc_PDENS_MOL_VAPL>(S::LocDensityV, &m_ComponentList, T, P, DSID, RHOV);
    e.call<QXProc_PENTH_MOL_LIQL>(S::LocEnthalpyL1, &m_ComponentList, T, w.x1, DSID, 1, HL1);
    e.call<QXProc_PDENS_MASS_LIQL>(S::LocMassDensityL1, &m_ComponentList, T, DSID, 1, RHOML1);
    e.call<QXProc_PMOLWEIGHTL>(S::LocWeightL1, &m_ComponentList, w.x1, DSID, MWL1);
    w.molarDensity(S::LocMolarDensity1, RHOML1, MWL1, RHOL1);
    e.call<QXProc_PENTH_MOL_LIQL>(S::LocEnthalpyL2, &m_ComponentList, T, w.x2, DSID, 2, HL2);
    e.call<QXProc_PDENS_MASS_LIQL>(S::LocMassDensityL2, &m_ComponentList, T, DSID, 2, RHOML2);
    e.call<QXProc_PMOLWEIGHTL>(S::LocWeightL2, &m_ComponentList, w.x2, DSID, MWL2);
    w.molarDensity(S::LocMolarDensity2, RHOML2, MWL2, RHOL2);
    e.call<QXProc_PMOLWEIGHTL>(S::LocWeightV, &m_ComponentList, w.y, DSID, MWV);
    e.call<QXProc_PKVALUESL>(S::LocKValues1, &m_ComponentList, T, P, DSID, 1, r.k1);
    e.call<QXProc_PKVALUESL>(S::LocKValues2, &m_ComponentList, T, P, DSID, 2, r.k2);
}

// A key-component or polymer three-phase flash routine: the basis names what it is given.
void QX_PROPS_FLASH3::ProcedureStatements(EquationWriter& e, const Reading& r) {
    ThreePhase<QX_PROPS_FLASH3>& w = r.w;
    w.phaseFactorCalls(S::ProcFactorL1, S::ProcFactorL2, S::ProcFactorV);
    // The polymer forms take the polymer attributes where the key-component ones take RIGOR, the
    // identification method and the r.keys.
    w.procedureFlash(
        [&] {
            if (r.plain)
                return e.call<QXProc_PFLASH3PHKC>(S::FlashPH, &m_ComponentList, P, H, w.z, RIGOR, LIQIDMETHOD, r.keys,
                                                  T, VF, w.y, w.x1, w.x2, LF2, HV, HL1, HL2);
            e.call<QXProc_PFLASH3PHP>(S::FlashPHPol, &m_ComponentList, P, H, w.z, ZMOMC, r.segments, SMOMC, T, VF, w.y,
                                      w.x1, w.x2, LF2, HV, HL1, HL2);
        },
        [&] {
            if (r.plain)
                return e.call<QXProc_PFLASH3PVKC>(S::FlashPV, &m_ComponentList, P, VF, w.z, RIGOR, LIQIDMETHOD, r.keys,
                                                  T, w.y, w.x1, w.x2, LF2, HV, HL1, HL2);
            e.call<QXProc_PFLASH3PVP>(S::FlashPVPol, &m_ComponentList, P, VF, w.z, ZMOMC, r.segments, SMOMC, T, w.y,
                                      w.x1, w.x2, LF2, HV, HL1, HL2);
        },
        [&] {
            if (r.plain)
                return e.call<QXProc_PFLASH3TVKC>(S::FlashTV, &m_ComponentList, T, VF, w.z, RIGOR, LIQIDMETHOD, r.keys,
                                                  P, w.y, w.x1, w.x2, LF2, HV, HL1, HL2);
            e.call<QXProc_PFLASH3TVP>(S::FlashTVPol, &m_ComponentList, T, VF, w.z, ZMOMC, r.segments, SMOMC, P, w.y,
                                      w.x1, w.x2, LF2, HV, HL1, HL2);
        },
        [&] {
            if (r.plain)
                return e.call<QXProc_PFLASH3KC>(S::Flash, &m_ComponentList, T, P, w.z, RIGOR, LIQIDMETHOD, r.keys, w.y,
                                                w.x1, w.x2, VF, LF2, HV, HL1, HL2);
            e.call<QXProc_PFLASH3P_MOL>(S::FlashPol, &m_ComponentList, T, P, w.z, ZMOMC, r.segments, SMOMC, w.y, w.x1,
                                        w.x2, VF, LF2, HV, HL1, HL2);
        });
    if (r.plain) {
        w.densityLiquid(S::ProcDensityL1, w.x1, RHOL1);
        w.kvalues(S::ProcKValues1, w.x1, r.k1);
        w.densityLiquid(S::ProcDensityL2, w.x2, RHOL2);
        w.kvalues(S::ProcKValues2, w.x2, r.k2);
    } else {
        r.polymerDensity(S::ProcPolDensityL1, w.x1, RHOL1);
        r.polymerKvalues(S::ProcPolKValues1, w.x1, r.k1);
        r.polymerDensity(S::ProcPolDensityL2, w.x2, RHOL2);
        r.polymerKvalues(S::ProcPolKValues2, w.x2, r.k2);
    }
    w.densityVapour(S::ProcDensityV);
    r.identities(S::ProcMolarDensity1, S::ProcMolarDensity2);
    r.weights(S::ProcWeightL1, S::ProcWeightL2, S::ProcWeightV);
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
