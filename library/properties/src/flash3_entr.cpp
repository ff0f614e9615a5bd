#include "tessel/properties/flash3_entr.h"

#include <type_traits>

#include "tessel/procedures/entropy.h"
#include "tessel/procedures/fitting.h"
#include "tessel/procedures/flash.h"
#include "tessel/procedures/propmod.h"
#include "tessel/procedures/stage.h"

#include "three_phase.h"

QX_CONTAINER_DEFINE(QX_PROPS_FLASH3_ENTR, "Model", "PROPS_FLASH3_ENTR", QX_PROPS_FLASH3_ENTR_MEMBERS)
QX_EXPORT_TYPE(QX_PROPS_FLASH3_ENTR, PROPS_FLASH3_ENTR)

using namespace tessel::properties;
using R = QX_PROPS_FLASH3_ENTR::Statements;

// ---- assignments --------------------------------------------------------------------------------

void QX_PROPS_FLASH3_ENTR::Globals(Assigner& a) { AssignThreePhaseGlobals(*this, a); }

// Assignment 10, before the others and again after them.
void QX_PROPS_FLASH3_ENTR::IndexSets(Assigner& a) { a.indexSet(10, QX_KEYCOMPSA_SET1, KeySet(KEYCOMPS.v())); }

void QX_PROPS_FLASH3_ENTR::Assignments(Assigner& a) { AssignThreePhaseFlash(*this, a); }

// ---- equations ----------------------------------------------------------------------------------

// What the groups of the statements read once, and the calls several of them make.
struct QX_PROPS_FLASH3_ENTR::Reading : ThreePhaseReading<QX_PROPS_FLASH3_ENTR> {
    using Row = tessel::frame::Statement;
    QX_COMPONENTLISTNAME* list() const { return &m.m_ComponentList; }
    // The local model fitted at the current state: its handle and the two liquids' stability locks.
    void fit(Row undamped, Row damped) const {
        const int damping = w.is(m.PROPDAMPING, "Off") ? 0 : 1;
        e.call<QXProc_PFLASH3KC_PAR>(damping ? damped : undamped, list(), m.T, m.P, w.x1, w.x2, w.y, m.LF1, m.LF2, k1,
                                     k2, m.HL1, m.HL2, m.HV, m.RHOML1, m.RHOML2, m.RHOL1, m.RHOL2, m.RHOV, m.MWL1,
                                     m.MWL2, m.MWV, damping, m.LIQIDMETHOD, keys, m.DSID, m.LOCK1, m.LOCK2);
    }
    // The polymer forms of a liquid's properties, under their generated names.
    template <class Tag, class Out>
    void polymerCall(Tag, Row row, const Over<Fractions>& x, Out& out) const {
        e.call<typename Tag::type>(row, list(), m.T, m.P, x, m.ZMOMC, segments, m.SMOMC, out);
    }
    void polymerKvalues(Row row, const Over<Fractions>& x, const Over<decltype(K1)>& k) const {
        e.call<QXProc_PKVALUESP_MOL>(row, list(), m.T, m.P, x, m.ZMOMC, segments, m.SMOMC, w.y, k);
    }
};

// Groups 1 to 3 hold the phase fractions, the required vapour fraction and the entropy balance;
// everything else is in 4.
void QX_PROPS_FLASH3_ENTR::Equations(EquationWriter& e) {
    using namespace tessel::expr;
    const ThreePhaseState s{T, P, X1, X2, Y, LF1, LF2, VF, HL1, HL2, HV, RHOV, MWV, EFFTYPE};
    ThreePhase w(*this, e, s);
    const QX_SetValue& components = w.components;
    if (!Complete(components, X1, X2, Y, Z, EFF1, EFF2, YIN, RESID, K1, K2))
        return e.fail(tessel::ports::kUnresolvedReference);
    const QX_StrSetValue keySet = KeySet(e.val(KEYCOMPS));
    const Reading r{{*this, e, w, keySet}};

    w.fractions();
    // S = VF SV + LF1 SL1 + LF2 SL2
    e.eq(R::Entropy, S - (VF * SV + LF1 * SL1 + LF2 * SL2));
    if (w.equationBasis()) {
        w.balances();
        if (w.is(FLASHBASIS, "Equation"))
            w.phaseFactorCalls(R::FactorL1, R::FactorL2, R::FactorV);
        else w.smoothed();
        if (w.is(PROPMODE, "Rigorous")) return RigorousStatements(e, r);
        return LocalStatements(e, r);
    }
    ProcedureStatements(e, r);
}

// The rigorous mode: the phases' property calls and each liquid's equilibrium with the vapour.
void QX_PROPS_FLASH3_ENTR::RigorousStatements(EquationWriter& e, const Reading& r) {
    using namespace tessel::expr;
    ThreePhase<QX_PROPS_FLASH3_ENTR>& w = r.w;
    if (r.plain && w.is(LLSTABILITYCHECK, "On")) {
        r.fit(R::RigFit, R::RigFitDamped);
    } else {
        e.eq(R::Unlocked1, identity(LOCK1));
        e.eq(R::Unlocked2, identity(LOCK2));
    }
    w.enthalpyVapour(R::RigEnthalpyV);
    e.call<QXProc_PENTR_MOL_VAP>(R::RigEntropyV, &m_ComponentList, T, P, w.y, SV);
    w.densityVapour(R::RigDensityV);
    w.molarDensity(R::RigMolarDensity1, RHOML1, MWL1, RHOL1);
    w.molarDensity(R::RigMolarDensity2, RHOML2, MWL2, RHOL2);
    w.weight(R::RigWeightL1, w.x1, MWL1);
    w.weight(R::RigWeightL2, w.x2, MWL2);
    w.weight(R::RigWeightV, w.y, MWV);
    const bool vaporization = w.is(EFFTYPE, "Vaporization");
    if (r.plain) {
        w.enthalpyLiquid(R::RigEnthalpyL1, w.x1, HL1);
        e.call<QXProc_PENTR_MOL_LIQ>(R::RigEntropyL1, &m_ComponentList, T, P, w.x1, SL1);
        w.densityLiquid(R::RigDensityL1, w.x1, RHOL1);
        w.enthalpyLiquid(R::RigEnthalpyL2, w.x2, HL2);
        e.call<QXProc_PENTR_MOL_LIQ>(R::RigEntropyL2, &m_ComponentList, T, P, w.x2, SL2);
        w.densityLiquid(R::RigDensityL2, w.x2, RHOL2);
        w.kvalues(R::RigKValues1, w.x1, r.k1);
        w.kvalues(R::RigKValues2, w.x2, r.k2);
        if (vaporization) {
            e.call<QXProc_PYKX>(R::RigStage1, &m_ComponentList, w.y, w.x1, r.eff1, LOCK1, T, P, VALIDPHASES, r.resid);
            e.call<QXProc_PYKX>(R::RigStage2, &m_ComponentList, w.y, w.x2, r.eff2, LOCK2, T, P, VALIDPHASES, r.resid);
        } else {
            e.call<QXProc_PYKX_MURPHREE>(R::RigMurphree1, &m_ComponentList, w.y, w.x1, r.eff1, LOCK1, r.yin, T, P,
                                         VALIDPHASES, r.resid);
            e.call<QXProc_PYKX_MURPHREE>(R::RigMurphree2, &m_ComponentList, w.y, w.x2, r.eff2, LOCK2, r.yin, T, P,
                                         VALIDPHASES, r.resid);
        }
        return;
    }
    r.polymerCall(std::type_identity<QXProc_PENTH_MOL_LIQP>{}, R::PolEnthalpyL1, w.x1, HL1);
    r.polymerCall(std::type_identity<QXProc_PENTR_MOL_LIQP>{}, R::PolEntropyL1, w.x1, SL1);
    r.polymerCall(std::type_identity<QXProc_PDENS_MOL_LIQP>{}, R::PolDensityL1, w.x1, RHOL1);
    r.polymerCall(std::type_identity<QXProc_PENTH_MOL_LIQP>{}, R::PolEnthalpyL2, w.x2, HL2);
    r.polymerCall(std::type_identity<QXProc_PENTR_MOL_LIQP>{}, R::PolEntropyL2, w.x2, SL2);
    r.polymerCall(std::type_identity<QXProc_PDENS_MOL_LIQP>{}, R::PolDensityL2, w.x2, RHOL2);
    r.polymerKvalues(R::PolKValues1, w.x1, r.k1);
    r.polymerKvalues(R::PolKValues2, w.x2, r.k2);
    if (vaporization) {
        e.call<QXProc_PYKXP>(R::PolStage1, &m_ComponentList, w.y, w.x1, r.eff1, LOCK1, T, P, ZMOMC, r.segments, SMOMC,
                             VALIDPHASES, r.resid);
        e.call<QXProc_PYKXP>(R::PolStage2, &m_ComponentList, w.y, w.x2, r.eff2, LOCK2, T, P, ZMOMC, r.segments, SMOMC,
                             VALIDPHASES, r.resid);
        return;
    }
    // Y = YIN + EFF ((1 + LOCK) K X - YIN), for each liquid
    auto murphree = [&](const tessel::frame::Statement& row, auto& eff, QX_NOTYPE& lock, auto& k, Fractions& x) {
        w.forEachComponent([&](QX_StringSetIter&, const char* c) {
            e.eq(row, Y(c) - (YIN(c) + eff(c) * ((1 + lock) * k(c) * x(c) - YIN(c))));
        });
    };
    murphree(R::PolMurphree1, EFF1, LOCK1, K1, X1);
    murphree(R::PolMurphree2, EFF2, LOCK2, K2, X2);
}

// The local mode: the flash's fit, each component's equilibrium with both liquids, a local entropy
// model per phase, the evaluators.
void QX_PROPS_FLASH3_ENTR::LocalStatements(EquationWriter& e, const Reading& r) {
    ThreePhase<QX_PROPS_FLASH3_ENTR>& w = r.w;
    r.fit(R::Fit, R::FitDamped);
    const bool vaporization = w.is(EFFTYPE, "Vaporization");
    w.forEachComponent([&](QX_StringSetIter& i, const char* c) {
        if (vaporization) {
            e.call<QXProc_PYKXL>(R::LocStage1, &m_ComponentList, Y(c), X1(c), EFF1(c), LOCK1, T, P, i, DSID, 1,
                                 RESID(c));
            e.call<QXProc_PYKXL>(R::LocStage2, &m_ComponentList, Y(c), X2(c), EFF2(c), LOCK2, T, P, i, DSID, 2,
                                 RESID(c));
        } else {
            e.call<QXProc_PYKX_MURPHREEL>(R::LocMurphree1, &m_ComponentList, Y(c), X1(c), EFF1(c), LOCK1, YIN(c), T, P,
                                          i, DSID, 1, RESID(c));
            e.call<QXProc_PYKX_MURPHREEL>(R::LocMurphree2, &m_ComponentList, Y(c), X2(c), EFF2(c), LOCK2, YIN(c), T, P,
                                          i, DSID, 2, RESID(c));
        }
    });
    e.call<QXProc_PLIQ_ENTR_PAR>(R::LocEntropyFitL1, &m_ComponentList, T, P, w.x1, DSID_ENTR_LIQ1);
    e.call<QXProc_PLIQ_ENTR_PAR>(R::LocEntropyFitL2, &m_ComponentList, T, P, w.x2, DSID_ENTR_LIQ2);
    e.call<QXProc_PVAP_ENTR_PAR>(R::LocEntropyFitV, &m_ComponentList, T, P, w.y, DSID_ENTR_VAP);
    e.call<QXProc_PENTH_MOL_VAPL>(R::LocEnthalpyV, &m_ComponentList, T, P, w.y, DSID, HV);
    e.call<QXProc_PENTR_MOL_VAPL>(R::LocEntropyV, &m_ComponentList, T, P, w.y, DSID_ENTR_VAP, SV);
    e.call<QXProc_PDENS_MOL_VAPL>(R::LocDensityV, &m_ComponentList, T, P, DSID, RHOV);
    e.call<QXProc_PENTH_MOL_LIQL>(R::LocEnthalpyL1, &m_ComponentList, T, w.x1, DSID, 1, HL1);
    e.call<QXProc_PENTR_MOL_LIQL>(R::LocEntropyL1, &m_ComponentList, T, w.x1, DSID_ENTR_LIQ1, SL1);
    e.call<QXProc_PDENS_MASS_LIQL>(R::LocMassDensityL1, &m_ComponentList, T, DSID, 1, RHOML1);
    e.call<QXProc_PMOLWEIGHTL>(R::LocWeightL1, &m_ComponentList, w.x1, DSID, MWL1);
    w.molarDensity(R::LocMolarDensity1, RHOML1, MWL1, RHOL1);
    e.call<QXProc_PENTH_MOL_LIQL>(R::LocEnthalpyL2, &m_ComponentList, T, w.x2, DSID, 2, HL2);
    e.call<QXProc_PENTR_MOL_LIQL>(R::LocEntropyL2, &m_ComponentList, T, w.x2, DSID_ENTR_LIQ2, SL2);
    e.call<QXProc_PDENS_MASS_LIQL>(R::LocMassDensityL2, &m_ComponentList, T, DSID, 2, RHOML2);
    e.call<QXProc_PMOLWEIGHTL>(R::LocWeightL2, &m_ComponentList, w.x2, DSID, MWL2);
    w.molarDensity(R::LocMolarDensity2, RHOML2, MWL2, RHOL2);
    e.call<QXProc_PMOLWEIGHTL>(R::LocWeightV, &m_ComponentList, w.y, DSID, MWV);
    e.call<QXProc_PKVALUESL>(R::LocKValues1, &m_ComponentList, T, P, DSID, 1, r.k1);
    e.call<QXProc_PKVALUESL>(R::LocKValues2, &m_ComponentList, T, P, DSID, 2, r.k2);
}

// A key-component or polymer three-phase flash routine: the basis names what it is given.
void QX_PROPS_FLASH3_ENTR::ProcedureStatements(EquationWriter& e, const Reading& r) {
    ThreePhase<QX_PROPS_FLASH3_ENTR>& w = r.w;
    w.phaseFactorCalls(R::ProcFactorL1, R::ProcFactorL2, R::ProcFactorV);
    w.procedureFlash(
        [&] {
            if (r.plain)
                return e.call<QXProc_PFLASH3PHKC>(R::FlashPH, &m_ComponentList, P, H, w.z, RIGOR, LIQIDMETHOD, r.keys,
                                                  T, VF, w.y, w.x1, w.x2, LF2, HV, HL1, HL2);
            e.call<QXProc_PFLASH3PHP>(R::FlashPHPol, &m_ComponentList, P, H, w.z, ZMOMC, r.segments, SMOMC, T, VF, w.y,
                                      w.x1, w.x2, LF2, HV, HL1, HL2);
        },
        [&] {
            if (r.plain)
                return e.call<QXProc_PFLASH3PVKC>(R::FlashPV, &m_ComponentList, P, VF, w.z, RIGOR, LIQIDMETHOD, r.keys,
                                                  T, w.y, w.x1, w.x2, LF2, HV, HL1, HL2);
            e.call<QXProc_PFLASH3PVP>(R::FlashPVPol, &m_ComponentList, P, VF, w.z, ZMOMC, r.segments, SMOMC, T, w.y,
                                      w.x1, w.x2, LF2, HV, HL1, HL2);
        },
        [&] {
            if (r.plain)
                return e.call<QXProc_PFLASH3TVKC>(R::FlashTV, &m_ComponentList, T, VF, w.z, RIGOR, LIQIDMETHOD, r.keys,
                                                  P, w.y, w.x1, w.x2, LF2, HV, HL1, HL2);
            e.call<QXProc_PFLASH3TVP>(R::FlashTVPol, &m_ComponentList, T, VF, w.z, ZMOMC, r.segments, SMOMC, P, w.y,
                                      w.x1, w.x2, LF2, HV, HL1, HL2);
        },
        [&] {
            if (r.plain)
                return e.call<QXProc_PFLASH3KC>(R::Flash, &m_ComponentList, T, P, w.z, RIGOR, LIQIDMETHOD, r.keys, w.y,
                                                w.x1, w.x2, VF, LF2, HV, HL1, HL2);
            e.call<QXProc_PFLASH3P_MOL>(R::FlashPol, &m_ComponentList, T, P, w.z, ZMOMC, r.segments, SMOMC, w.y, w.x1,
                                        w.x2, VF, LF2, HV, HL1, HL2);
        });
    if (r.plain) {
        w.densityLiquid(R::ProcDensityL1, w.x1, RHOL1);
        w.kvalues(R::ProcKValues1, w.x1, r.k1);
        e.call<QXProc_PENTR_MOL_LIQ>(R::ProcEntropyL1, &m_ComponentList, T, P, w.x1, SL1);
        w.densityLiquid(R::ProcDensityL2, w.x2, RHOL2);
        w.kvalues(R::ProcKValues2, w.x2, r.k2);
        e.call<QXProc_PENTR_MOL_LIQ>(R::ProcEntropyL2, &m_ComponentList, T, P, w.x2, SL2);
    } else {
        r.polymerCall(std::type_identity<QXProc_PDENS_MOL_LIQP>{}, R::ProcPolDensityL1, w.x1, RHOL1);
        r.polymerKvalues(R::ProcPolKValues1, w.x1, r.k1);
        r.polymerCall(std::type_identity<QXProc_PENTR_MOL_LIQP>{}, R::ProcPolEntropyL1, w.x1, SL1);
        r.polymerCall(std::type_identity<QXProc_PDENS_MOL_LIQP>{}, R::ProcPolDensityL2, w.x2, RHOL2);
        r.polymerKvalues(R::ProcPolKValues2, w.x2, r.k2);
        r.polymerCall(std::type_identity<QXProc_PENTR_MOL_LIQP>{}, R::ProcPolEntropyL2, w.x2, SL2);
    }
    w.densityVapour(R::ProcDensityV);
    w.molarDensity(R::ProcMolarDensity1, RHOML1, MWL1, RHOL1);
    w.molarDensity(R::ProcMolarDensity2, RHOML2, MWL2, RHOL2);
    e.call<QXProc_PENTR_MOL_VAP>(R::ProcEntropyV, &m_ComponentList, T, P, w.y, SV);
    w.weight(R::ProcWeightL1, w.x1, MWL1);
    w.weight(R::ProcWeightL2, w.x2, MWL2);
    w.weight(R::ProcWeightV, w.y, MWV);
}

double QX_PROPS_FLASH3_ENTR::Sigma000000000AE5A7A0() {
    return ::tessel::GuardedValue("Sigma000000000AE5A7A0", [&]() -> double { return SumOf(X1, Components(*this)); });
}
double QX_PROPS_FLASH3_ENTR::Sigma000000000AE5A8E0() {
    return ::tessel::GuardedValue("Sigma000000000AE5A8E0", [&]() -> double { return SumOf(Y, Components(*this)); });
}
double QX_PROPS_FLASH3_ENTR::Sigma000000000AE5B160() {
    return ::tessel::GuardedValue("Sigma000000000AE5B160", [&]() -> double { return SumOf(X2, Components(*this)); });
}
double QX_PROPS_FLASH3_ENTR::Sigma000000000AE5B320() {
    return ::tessel::GuardedValue("Sigma000000000AE5B320", [&]() -> double { return SumOf(Y, Components(*this)); });
}
