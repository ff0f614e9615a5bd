/*
 * Writes a two-phase flash that also ties the entropy S to the entropies of its two phases.
 * Equations checks the component arrays, builds a Reading with the views and shared statements,
 * and writes the relations that hold for every basis. FLASHBASIS and PROPMODE then decide which
 * one of RigorousStatements, LocalStatements and ProcedureStatements runs, and each of these
 * supplies the phase entropies SV and SL that the entropy relation needs.
 */
#include "tessel/properties/flash2_entr.h"

#include "tessel/procedures/density.h"
#include "tessel/procedures/enthalpy.h"
#include "tessel/procedures/entropy.h"
#include "tessel/procedures/fitting.h"
#include "tessel/procedures/flash.h"
#include "tessel/procedures/kvalues.h"
#include "tessel/procedures/propmod.h"
#include "tessel/procedures/stage.h"
#include "tessel/procedures/utility.h"

#include "flashing.h"

QX_CONTAINER_DEFINE(QX_PROPS_FLASH2_ENTR, "Model", "PROPS_FLASH2_ENTR", QX_PROPS_FLASH2_ENTR_MEMBERS)
QX_EXPORT_TYPE(QX_PROPS_FLASH2_ENTR, PROPS_FLASH2_ENTR)

using namespace tessel::properties;
using R = QX_PROPS_FLASH2_ENTR::Statements;

void QX_PROPS_FLASH2_ENTR::Assignments(Assigner& a) {
    AssignFlashGlobals(*this, a);
    AssignModeGlobals(*this, a, 4);
    a.set(10, EFFTYPE, "Vaporization");
    CopyFlashOptions(*this, a, 11, 12, 13);
    a.set(14, VALIDPHASES, "Vapor-Liquid");
    // The bounds are followed by a step of four, to 19; the VFR bounds and each AssignFixed by a
    // step of two. Keep these gaps when adding a row.
    AssignBounds(*this, a, &T, &P, 15);
    const QX_SetValue& components = Components(*this);
    AssignEvenly(a, 19, X, components);
    AssignEvenly(a, 20, Y, components);
    AssignEvenly(a, 21, Z, components);
    AssignVfrBounds(*this, a, 22);
    // With EFF fixed at 1 the Murphree form reduces to Y = K X, and RESID, fixed at 0 below, makes
    // the stage procedures hold exactly.
    AssignFixed<QX_POS_SMALL>(a, 24, EFF, components, 1.0);
    AssignSpec<QX_MOLEFRACTION>(a, 26, YIN, components);
    AssignFixed<QX_NOTYPE>(a, 27, RESID, components, 0.0);
    AssignPolymer(*this, a, 29);
}

// What the groups of the statements read once, and the statements several of them write.
struct QX_PROPS_FLASH2_ENTR::Reading {
    // Equations fills this struct by position, and x, y and z share a type, so the order of the
    // members must match the braces there. It holds references to the model, the writer and the
    // component set, and must not outlive them.
    QX_PROPS_FLASH2_ENTR& m;
    EquationWriter& e;
    const QX_SetValue& components;
    const Over<Fractions> x, y, z;
    const Over<decltype(EFF)> eff;
    const Over<decltype(YIN)> yin;
    const Over<decltype(RESID)> resid;
    const Over<decltype(K)> k;
    const Over<decltype(SFLOWC)> segments;

    QX_COMPONENTLISTNAME* list() const { return &m.m_ComponentList; }
    bool is(QX_STRINGPARAMETER& option, const char* literal) const { return Is(e.val(option), literal); }
    template <class Each>
    void forEach(Each&& each) const {
        e.forEach<QX_StringSetIter>(components, each);
    }
    // H = VF HV + LF HL
    void enthalpy() const {
        using namespace tessel::expr;
        // VF 0.25, HV 40, LF 0.75 and HL 8 give H = 10 + 6 = 16.
        e.eq(R::Enthalpy, m.H - (m.VF * m.HV + m.LF * m.HL));
    }
    // Each phase fraction with its factor through the phase-factor routine, their result fixed at 1.
    void phaseFactors(tessel::frame::Statement liquid, tessel::frame::Statement vapour) const {
        using namespace tessel::expr;
        e.call<QXProc_PPHASEFAC>(liquid, list(), m.LF, m.LFACTOR, m.ZFACTOR);
        e.call<QXProc_PPHASEFAC>(vapour, list(), m.VF, m.VFACTOR, m.ZFACTOR);
        // Written once per model: phaseFactors is called either for the "Equation" basis or from
        // ProcedureStatements, not for both.
        e.eq(R::FactorsFixed, -1.0 + m.ZFACTOR);
    }
};

void QX_PROPS_FLASH2_ENTR::Equations(EquationWriter& e) {
    using namespace tessel::expr;
    const QX_SetValue& components = Components(*this, e);
    // Stops before the first statement, since the groups index these arrays by component name.
    if (!Complete(components, X, Y, Z, EFF, YIN, RESID, K)) return e.fail(tessel::ports::kUnresolvedReference);
    const Reading r{*this,
                    e,
                    components,
                    {X, components},
                    {Y, components},
                    {Z, components},
                    {EFF, components},
                    {YIN, components},
                    {RESID, components},
                    {K, components},
                    {SFLOWC, e.val(SEGMENTS)}};

    e.eq(R::PhaseFractions, 1.0 - (VF + LF));
    // VFR below 0 or above 1 tells how far the state lies outside the two-phase range: VF 1,
    // VFACTOR 0 and LFACTOR 0.1 give 1.1, while VF 0, LFACTOR 0 and VFACTOR 0.1 give -0.1.
    e.eq(R::RequiredVF, VFR - (VF - VFACTOR + LFACTOR));
    // S = VF SV + LF SL
    e.eq(R::Entropy, S - (VF * SV + LF * SL));

    if (r.is(FLASHBASIS, "Equation") || r.is(FLASHBASIS, "SmoothEquation")) {
        r.enthalpy();
        r.forEach([&](QX_StringSetIter& i) {
            const char* c = e.val(i);
            e.eq(R::Composition, Z(c) - (VF * Y(c) + LF * X(c)));
        });
        // With both factors at 0 the two phases' fractions have equal sums. If Z sums to 1 and
        // only liquid is present, X equals Z and sums to 1; LFACTOR 0 and VFACTOR 0.2 then leave Y
        // summing to 0.8.
        e.eq(R::FactorBalance, VFACTOR + SumTerm(e, Y, components) - (LFACTOR + SumTerm(e, X, components)));
        if (r.is(FLASHBASIS, "Equation")) {
            r.phaseFactors(R::FactorL, R::FactorV);
        } else {
            // This basis does without ZFACTOR: each factor is tied directly to its fraction, with
            // FLASHSMOOTHTOL as the smoothing term.
            Smoothed(e, R::SmoothedL, LFACTOR, LF, FLASHSMOOTHTOL);
            Smoothed(e, R::SmoothedV, VFACTOR, VF, FLASHSMOOTHTOL);
        }
        // Both branches return, because ProcedureStatements would add a flash routine on top of
        // the balances already written. Any PROPMODE but "Rigorous" means the local models.
        if (r.is(PROPMODE, "Rigorous")) return RigorousStatements(e, r);
        return LocalStatements(e, r);
    }
    ProcedureStatements(e, r);
}

// The rigorous mode: the property calls and the equilibrium.
void QX_PROPS_FLASH2_ENTR::RigorousStatements(EquationWriter& e, const Reading& r) {
    using namespace tessel::expr;
    e.call<QXProc_PENTH_MOL_VAP>(R::RigEnthalpyV, &m_ComponentList, T, P, r.y, HV);
    e.call<QXProc_PDENS_MOL_VAP>(R::RigDensityV, &m_ComponentList, T, P, r.y, RHOV);
    e.call<QXProc_PMOLWEIGHT>(R::RigWeightL, &m_ComponentList, r.x, MWL);
    e.call<QXProc_PMOLWEIGHT>(R::RigWeightV, &m_ComponentList, r.y, MWV);
    // Feeds the Entropy statement in Equations. SL is written in both branches below, since the
    // liquid routine differs for polymers while the vapour one does not.
    e.call<QXProc_PENTR_MOL_VAP>(R::RigEntropyV, &m_ComponentList, T, P, r.y, SV);
    // Any text but "No" takes the polymer calls, which also need ZMOMC, SMOMC and the segment
    // flows.
    if (r.is(POLYMERPROP, "No")) {
        e.call<QXProc_PENTH_MOL_LIQ>(R::RigEnthalpyL, &m_ComponentList, T, P, r.x, HL);
        e.call<QXProc_PDENS_MOL_LIQ>(R::RigDensityL, &m_ComponentList, T, P, r.x, RHOL);
        e.call<QXProc_PENTR_MOL_LIQ>(R::RigEntropyL, &m_ComponentList, T, P, r.x, SL);
        if (r.is(EFFTYPE, "Vaporization"))
            e.call<QXProc_PYKX>(R::RigStage, &m_ComponentList, r.y, r.x, r.eff, 0.0, T, P, VALIDPHASES, r.resid);
        else
            e.call<QXProc_PYKX_MURPHREE>(R::RigStageMurphree, &m_ComponentList, r.y, r.x, r.eff, 0.0, r.yin, T, P,
                                         VALIDPHASES, r.resid);
    } else {
        e.call<QXProc_PENTH_MOL_LIQP>(R::PolEnthalpyL, &m_ComponentList, T, P, r.x, ZMOMC, r.segments, SMOMC, HL);
        e.call<QXProc_PDENS_MOL_LIQP>(R::PolDensityL, &m_ComponentList, T, P, r.x, ZMOMC, r.segments, SMOMC, RHOL);
        e.call<QXProc_PENTR_MOL_LIQP>(R::PolEntropyL, &m_ComponentList, T, P, r.x, ZMOMC, r.segments, SMOMC, SL);
        // These K values are used by the Murphree equation below; PYKXP is not given them.
        e.call<QXProc_PKVALUESP_MOL>(R::PolKValues, &m_ComponentList, T, P, r.x, ZMOMC, r.segments, SMOMC, r.y, r.k);
        if (r.is(EFFTYPE, "Vaporization")) {
            e.call<QXProc_PYKXP>(R::PolStage, &m_ComponentList, r.y, r.x, r.eff, 0.0, T, P, ZMOMC, r.segments, SMOMC,
                                 VALIDPHASES, r.resid);
        } else {
            // Y = YIN + EFF (K X - YIN)
            r.forEach([&](QX_StringSetIter& i) {
                const char* c = e.val(i);
                // With YIN 0.1, K X 0.5 and EFF 0.75, Y is 0.1 + 0.75 * 0.4 = 0.4.
                e.eq(R::PolMurphree, Y(c) - (YIN(c) + EFF(c) * (K(c) * X(c) - YIN(c))));
            });
        }
    }
}

// The local models: the flash's and both phases' entropies fitted at the current state, then
// evaluated.
void QX_PROPS_FLASH2_ENTR::LocalStatements(EquationWriter& e, const Reading& r) {
    // Damping is on unless the text is "Off". The flag picks the statement and also goes to the
    // fit as 0 or 1.
    const int damping = r.is(PROPDAMPING, "Off") ? 0 : 1;
    // DSID ties this fit to the stage, enthalpy, density, weight and K-value calls that follow;
    // entropy is not among its arguments.
    e.call<QXProc_PFLASH2_PAR>(damping ? R::FitDamped : R::Fit, &m_ComponentList, T, P, r.x, r.y, LF, r.k, HL, HV,
                               RHOML, RHOV, MWL, MWV, damping, DSID);
    // One procedure per component, on that component's elements and name.
    if (r.is(EFFTYPE, "Vaporization"))
        r.forEach([&](QX_StringSetIter& i) {
            const char* c = e.val(i);
            e.call<QXProc_PYKXL>(R::LocStage, &m_ComponentList, Y(c), X(c), EFF(c), 0.0, T, P, i, DSID, 1, RESID(c));
        });
    else
        r.forEach([&](QX_StringSetIter& i) {
            const char* c = e.val(i);
            e.call<QXProc_PYKX_MURPHREEL>(R::LocStageMurphree, &m_ComponentList, Y(c), X(c), EFF(c), 0.0, YIN(c), T, P,
                                          i, DSID, 1, RESID(c));
        });
    e.call<QXProc_PENTH_MOL_VAPL>(R::LocEnthalpyV, &m_ComponentList, T, P, r.y, DSID, HV);
    e.call<QXProc_PDENS_MOL_VAPL>(R::LocDensityV, &m_ComponentList, T, P, DSID, RHOV);
    e.call<QXProc_PENTH_MOL_LIQL>(R::LocEnthalpyL, &m_ComponentList, T, r.x, DSID, 1, HL);
    e.call<QXProc_PDENS_MASS_LIQL>(R::LocMassDensityL, &m_ComponentList, T, DSID, 1, RHOML);
    e.call<QXProc_PMOLWEIGHTL>(R::LocWeightL, &m_ComponentList, r.x, DSID, MWL);
    // The local models give the mass density, so this relation yields the molar density RHOL. In
    // ProcedureStatements a routine gives RHOL and the same relation yields RHOML.
    MolarDensity(e, R::LocMolarDensity, RHOML, MWL, RHOL);
    e.call<QXProc_PMOLWEIGHTL>(R::LocWeightV, &m_ComponentList, r.y, DSID, MWV);
    e.call<QXProc_PKVALUESL>(R::LocKValues, &m_ComponentList, T, P, DSID, 1, r.k);
    // The entropy fits have handles of their own, one per phase, apart from DSID. Each evaluator
    // below must get the handle of its own phase's fit, so a fit and its evaluator have to change
    // together.
    e.call<QXProc_PLIQ_ENTR_PAR>(R::LocEntropyFitL, &m_ComponentList, T, P, r.x, DSID_ENTR_LIQ);
    e.call<QXProc_PVAP_ENTR_PAR>(R::LocEntropyFitV, &m_ComponentList, T, P, r.y, DSID_ENTR_VAP);
    e.call<QXProc_PENTR_MOL_VAPL>(R::LocEntropyV, &m_ComponentList, T, P, r.y, DSID_ENTR_VAP, SV);
    // P is not passed, unlike for the vapour: pressure reaches the local liquid entropy through
    // its fit.
    e.call<QXProc_PENTR_MOL_LIQL>(R::LocEntropyL, &m_ComponentList, T, r.x, DSID_ENTR_LIQ, SL);
}

// An outside flash routine: the basis names what it is given.
void QX_PROPS_FLASH2_ENTR::ProcedureStatements(EquationWriter& e, const Reading& r) {
    // RequiredVF uses both factors on every basis, so they are tied to LF and VF here as well.
    r.phaseFactors(R::ProcFactorL, R::ProcFactorV);
    // Read once, so that the flash routine and the liquid property calls after it agree on the
    // polymer choice.
    const bool plain = r.is(POLYMERPROP, "No");
    if (r.is(FLASHBASIS, "ProcedurePH")) {
        // H is an input of this routine, which returns VF, HV and HL, so the enthalpy balance is
        // left out as redundant. The other three bases write it because H is not among their
        // arguments.
        if (plain) e.call<QXProc_PFLASHPH>(R::FlashPH, &m_ComponentList, P, H, r.z, T, VF, r.y, r.x, HV, HL);
        else
            e.call<QXProc_PFLASHPHP>(R::FlashPHPol, &m_ComponentList, P, H, r.z, ZMOMC, r.segments, SMOMC, T, VF, r.y,
                                     r.x, HV, HL);
    } else if (r.is(FLASHBASIS, "ProcedurePV")) {
        r.enthalpy();
        if (plain) e.call<QXProc_PFLASHPV>(R::FlashPV, &m_ComponentList, P, VF, r.z, T, r.y, r.x, HV, HL);
        else
            e.call<QXProc_PFLASHPVP>(R::FlashPVPol, &m_ComponentList, P, VF, r.z, ZMOMC, r.segments, SMOMC, T, r.y, r.x,
                                     HV, HL);
    } else if (r.is(FLASHBASIS, "ProcedureTV")) {
        r.enthalpy();
        // Here P is the result and T is given; the basis above does the reverse.
        if (plain) e.call<QXProc_PFLASHTV>(R::FlashTV, &m_ComponentList, T, VF, r.z, P, r.y, r.x, HV, HL);
        else
            e.call<QXProc_PFLASHTVP>(R::FlashTVPol, &m_ComponentList, T, VF, r.z, ZMOMC, r.segments, SMOMC, P, r.y, r.x,
                                     HV, HL);
    } else if (r.is(FLASHBASIS, "Procedure")) {
        r.enthalpy();
        if (plain) e.call<QXProc_PFLASH>(R::Flash, &m_ComponentList, T, P, r.z, r.y, r.x, VF, HV, HL);
        else
            e.call<QXProc_PFLASHP_MOL>(R::FlashPol, &m_ComponentList, T, P, r.z, ZMOMC, r.segments, SMOMC, r.y, r.x, VF,
                                       HV, HL);
    }
    // The flash routines return enthalpies but no densities, K values or entropies, so these calls
    // are needed whichever basis was chosen.
    if (plain) {
        e.call<QXProc_PDENS_MOL_LIQ>(R::DensityL, &m_ComponentList, T, P, r.x, RHOL);
        e.call<QXProc_PKVALUES>(R::KValues, &m_ComponentList, T, P, r.x, r.y, r.k);
        e.call<QXProc_PENTR_MOL_LIQ>(R::EntropyL, &m_ComponentList, T, P, r.x, SL);
    } else {
        e.call<QXProc_PDENS_MOL_LIQP>(R::DensityLPol, &m_ComponentList, T, P, r.x, ZMOMC, r.segments, SMOMC, RHOL);
        e.call<QXProc_PKVALUESP_MOL>(R::KValuesPol, &m_ComponentList, T, P, r.x, ZMOMC, r.segments, SMOMC, r.y, r.k);
        e.call<QXProc_PENTR_MOL_LIQP>(R::EntropyLPol, &m_ComponentList, T, P, r.x, ZMOMC, r.segments, SMOMC, SL);
    }
    e.call<QXProc_PDENS_MOL_VAP>(R::DensityV, &m_ComponentList, T, P, r.y, RHOV);
    MolarDensity(e, R::ProcMolarDensity, RHOML, MWL, RHOL);
    e.call<QXProc_PMOLWEIGHT>(R::WeightL, &m_ComponentList, r.x, MWL);
    e.call<QXProc_PMOLWEIGHT>(R::WeightV, &m_ComponentList, r.y, MWV);
    // Takes no polymer arguments, so like the other vapour calls it stands outside the choice
    // above.
    e.call<QXProc_PENTR_MOL_VAP>(R::EntropyV, &m_ComponentList, T, P, r.y, SV);
}

// Sums X, and the next method sums Y; in QX_PROPS_FLASH2 the pair stands the other way round.
double QX_PROPS_FLASH2_ENTR::Sigma000000000AE5F9A0() {
    return ::tessel::GuardedValue("Sigma000000000AE5F9A0", [&]() -> double { return SumOf(X, Components(*this)); });
}
double QX_PROPS_FLASH2_ENTR::Sigma000000000AE5FEA0() {
    return ::tessel::GuardedValue("Sigma000000000AE5FEA0", [&]() -> double { return SumOf(Y, Components(*this)); });
}
