/*
 * Writes the equations of a two-phase flash: phase fractions, balances, equilibrium and phase
 * properties. Two model types share the FlashStatements template: QX_PROPS_FLASH2 passes its own
 * members as the State, while QX_PROPS_FLASH2_EXT first resolves links to an enclosing model. Both
 * go through FlashEquations, which checks the component arrays before All writes anything. All
 * then reads FLASHBASIS and either writes the balances itself, with properties from Rigorous or
 * Local, or leaves the flash to a routine called in Procedure.
 */
#include "tessel/properties/flash.h"

#include "tessel/procedures/density.h"
#include "tessel/procedures/enthalpy.h"
#include "tessel/procedures/fitting.h"
#include "tessel/procedures/flash.h"
#include "tessel/procedures/kvalues.h"
#include "tessel/procedures/propmod.h"
#include "tessel/procedures/stage.h"
#include "tessel/procedures/utility.h"

#include "flashing.h"

QX_CONTAINER_DEFINE(QX_PROPS_FLASH2, "Model", "PROPS_FLASH2", QX_PROPS_FLASH2_MEMBERS)
QX_EXPORT_TYPE(QX_PROPS_FLASH2, PROPS_FLASH2)
QX_CONTAINER_DEFINE(QX_PROPS_FLASH2_EXT, "Model", "PROPS_FLASH2_EXT", QX_PROPS_FLASH2_EXT_MEMBERS)
QX_EXPORT_TYPE(QX_PROPS_FLASH2_EXT, PROPS_FLASH2_EXT)

using namespace tessel::properties;

namespace {

// The members the two flash types hold apart: the variant's are the enclosing model's.
struct State {
    QX_TEMPERATURE& T;
    QX_PRESSURE& P;
    Fractions& X;
    Fractions& Y;
    QX_LIQFRACTION& LF;
    QX_VAPFRACTION& VF;
    QX_ENTH_MOL_LIQ& HL;
    QX_ENTH_MOL_VAP& HV;
    QX_DENS_MOL_VAP& RHOV;
    QX_MOLWEIGHT& MWV;
    QX_EFFICTYPE& EFFTYPE;
};

// What the groups of the statements read once, the statements several of them write, and one member
// function per group.
template <class Model>
struct FlashStatements {
    // The views below are built from these four, and members are initialised in the order they are
    // declared, so the four must stay first. They are references: the object must not outlive the
    // model, writer, State and set it was given.
    Model& m;
    EquationWriter& e;
    const State& s;
    const QX_SetValue& components;
    const Over<Fractions> x, y, z;
    const Over<decltype(Model::EFF)> eff;
    const Over<decltype(Model::YIN)> yin;
    const Over<decltype(Model::RESID)> resid;
    const Over<decltype(Model::K)> k;
    // Runs over its own set, read from SEGMENTS, not over the components.
    const Over<decltype(Model::SFLOWC)> segments;

    FlashStatements(Model& model, EquationWriter& writer, const State& state, const QX_SetValue& set)
        : m(model), e(writer), s(state), components(set), x{s.X, components}, y{s.Y, components},
          z{m.Z, components}, eff{m.EFF, components}, yin{m.YIN, components}, resid{m.RESID, components},
          k{m.K, components}, segments{m.SFLOWC, e.val(m.SEGMENTS)} {}

    using R = typename Model::Statements;
    QX_COMPONENTLISTNAME* list() const { return &m.m_ComponentList; }
    bool is(QX_STRINGPARAMETER& option, const char* literal) const { return Is(e.val(option), literal); }
    template <class Each>
    void forEach(Each&& each) const {
        e.forEach<QX_StringSetIter>(components, each);
    }
    // H = VF HV + LF HL
    void enthalpy() const {
        using namespace tessel::expr;
        e.eq(R::Enthalpy, m.H - (s.VF * s.HV + s.LF * s.HL));
    }
    // 0.05 RHOML / MWL = 0.05 RHOL
    void density(const tessel::frame::Statement& row) const {
        using namespace tessel::expr;
        // The factor 0.05 scales both sides and leaves the solution unchanged: RHOML 900 with MWL
        // 18 gives RHOL 50, a residual of 2.5 - 2.5. The unknown differs by group: Local has a
        // procedure for RHOML, so this yields RHOL; Rigorous and Procedure have one for RHOL, so
        // it yields RHOML.
        e.eq(row, 0.05 * m.RHOML / m.MWL - 0.05 * m.RHOL);
    }
    // Each phase fraction with its factor through the phase-factor routine, their result fixed at 1.
    void phaseFactors(tessel::frame::Statement liquid, tessel::frame::Statement vapour) const {
        using namespace tessel::expr;
        e.call<QXProc_PPHASEFAC>(liquid, list(), s.LF, m.LFACTOR, m.ZFACTOR);
        e.call<QXProc_PPHASEFAC>(vapour, list(), s.VF, m.VFACTOR, m.ZFACTOR);
        // Written once per model, because phaseFactors is called either for the "Equation" basis
        // or from Procedure, and All takes just one of these paths.
        e.eq(R::FactorsFixed, -1.0 + m.ZFACTOR);
    }
    // FACTOR = 0.5 ((FACTOR - F) + sqrt((FACTOR - F)^2 + tolerance))
    void smoothed(const tessel::frame::Statement& row, QX_PHASEFACTOR& factor, QX_VarParam& fraction) const {
        using namespace tessel::expr;
        // At zero this reduces to factor * fraction = FLASHSMOOTHTOL / 4, with a sum that is not
        // negative, so one of the two is close to zero when the other is not. A tolerance of 1e-6
        // and a fraction of 0.5 give a factor of 5e-7. A positive tolerance also keeps the slope
        // of the square root finite where factor and fraction are equal.
        e.eq(row, factor - 0.5 * (factor - fraction + sqrt(sqr(factor - fraction) + m.FLASHSMOOTHTOL)));
    }

    void All();
    void Rigorous();
    void Local();
    void Procedure();
};

// The 58 statements of both flash types, in order, each numbered as its place among them.
template <class Model>
void FlashStatements<Model>::All() {
    using namespace tessel::expr;
    e.eq(R::PhaseFractions, 1.0 - (s.VF + s.LF));
    // VFR carries the vapour fraction past the two-phase range. With VF 0.4 and both factors 0 it
    // is 0.4; with VF 0, LFACTOR 0 and VFACTOR 0.2 it is -0.2; with VF 1, VFACTOR 0 and LFACTOR
    // 0.3 it is 1.3.
    e.eq(R::RequiredVF, m.VFR - (s.VF - m.VFACTOR + m.LFACTOR));

    if (is(m.FLASHBASIS, "Equation") || is(m.FLASHBASIS, "SmoothEquation")) {
        enthalpy();
        forEach([&](QX_StringSetIter& i) {
            const char* c = e.val(i);
            e.eq(R::Composition, m.Z(c) - (s.VF * s.Y(c) + s.LF * s.X(c)));
        });
        // The factors take up the amount by which an absent phase's fractions miss a sum of 1. If
        // Z sums to 1 and only vapour is present, Y equals Z; then VFACTOR 0 and LFACTOR 0.3 leave
        // X summing to 0.7.
        e.eq(R::FactorBalance, m.VFACTOR + SumTerm(e, s.Y, components) - (m.LFACTOR + SumTerm(e, s.X, components)));
        if (is(m.FLASHBASIS, "Equation")) {
            phaseFactors(R::FactorL, R::FactorV);
        } else {
            smoothed(R::SmoothedL, m.LFACTOR, s.LF);
            smoothed(R::SmoothedV, m.VFACTOR, s.VF);
        }
        if (is(m.PROPMODE, "Rigorous")) Rigorous();
        else Local();
        return;
    }
    Procedure();
}

// The rigorous mode: the property calls and the equilibrium.
template <class Model>
void FlashStatements<Model>::Rigorous() {
    using namespace tessel::expr;
    e.call<QXProc_PENTH_MOL_VAP>(R::RigEnthalpyV, list(), s.T, s.P, y, s.HV);
    e.call<QXProc_PDENS_MOL_VAP>(R::RigDensityV, list(), s.T, s.P, y, s.RHOV);
    density(R::RigMolarDensity);
    e.call<QXProc_PMOLWEIGHT>(R::RigWeightL, list(), x, m.MWL);
    e.call<QXProc_PMOLWEIGHT>(R::RigWeightV, list(), y, s.MWV);
    // Tested against "No", so any other text takes the polymer calls, which also need ZMOMC, SMOMC
    // and the segment flows.
    if (is(m.POLYMERPROP, "No")) {
        e.call<QXProc_PENTH_MOL_LIQ>(R::RigEnthalpyL, list(), s.T, s.P, x, s.HL);
        e.call<QXProc_PDENS_MOL_LIQ>(R::RigDensityL, list(), s.T, s.P, x, m.RHOL);
        // Both Assignments methods fix RESID at 0, so the stage procedure has to give zero for
        // each component. Any EFFTYPE but "Vaporization" selects the Murphree form, which also
        // takes YIN.
        if (is(s.EFFTYPE, "Vaporization"))
            e.call<QXProc_PYKX>(R::RigStage, list(), y, x, eff, 0.0, s.T, s.P, m.VALIDPHASES, resid);
        else
            e.call<QXProc_PYKX_MURPHREE>(R::RigStageMurphree, list(), y, x, eff, 0.0, yin, s.T, s.P, m.VALIDPHASES,
                                         resid);
    } else {
        e.call<QXProc_PENTH_MOL_LIQP>(R::PolEnthalpyL, list(), s.T, s.P, x, m.ZMOMC, segments, m.SMOMC, s.HL);
        e.call<QXProc_PDENS_MOL_LIQP>(R::PolDensityL, list(), s.T, s.P, x, m.ZMOMC, segments, m.SMOMC, m.RHOL);
        // The Murphree equation below reads these K values; PYKXP is not given them.
        e.call<QXProc_PKVALUESP_MOL>(R::PolKValues, list(), s.T, s.P, x, m.ZMOMC, segments, m.SMOMC, y, k);
        if (is(s.EFFTYPE, "Vaporization")) {
            e.call<QXProc_PYKXP>(R::PolStage, list(), y, x, eff, 0.0, s.T, s.P, m.ZMOMC, segments, m.SMOMC,
                                 m.VALIDPHASES, resid);
        } else {
            // Y = YIN + EFF (K X - YIN)
            forEach([&](QX_StringSetIter& i) {
                const char* c = e.val(i);
                // With YIN 0.2, K X 0.6 and EFF 0.5, Y is 0.4. At an EFF of 1 it is 0.6 and YIN
                // drops out. RESID takes no part in this form.
                e.eq(R::PolMurphree, s.Y(c) - (m.YIN(c) + m.EFF(c) * (m.K(c) * s.X(c) - m.YIN(c))));
            });
        }
    }
}

// The local mode: the flash's fit, one equilibrium per component, the evaluators.
template <class Model>
void FlashStatements<Model>::Local() {
    // Any text but "Off" means damping. The flag selects the statement and is also passed to the
    // fit.
    const int damping = is(m.PROPDAMPING, "Off") ? 0 : 1;
    // The fit is given DSID, the handle that the stage, property and K-value calls below depend
    // on.
    e.call<QXProc_PFLASH2_PAR>(damping ? R::FitDamped : R::Fit, list(), s.T, s.P, x, y, s.LF, k, s.HL, s.HV, m.RHOML,
                               s.RHOV, m.MWL, s.MWV, damping, m.DSID);
    // One procedure per component, on that component's elements and name.
    if (is(s.EFFTYPE, "Vaporization"))
        forEach([&](QX_StringSetIter& i) {
            const char* c = e.val(i);
            e.call<QXProc_PYKXL>(R::LocStage, list(), s.Y(c), s.X(c), m.EFF(c), 0.0, s.T, s.P, i, m.DSID, 1,
                                 m.RESID(c));
        });
    else
        forEach([&](QX_StringSetIter& i) {
            const char* c = e.val(i);
            e.call<QXProc_PYKX_MURPHREEL>(R::LocStageMurphree, list(), s.Y(c), s.X(c), m.EFF(c), 0.0, m.YIN(c), s.T,
                                          s.P, i, m.DSID, 1, m.RESID(c));
        });
    e.call<QXProc_PENTH_MOL_VAPL>(R::LocEnthalpyV, list(), s.T, s.P, y, m.DSID, s.HV);
    e.call<QXProc_PDENS_MOL_VAPL>(R::LocDensityV, list(), s.T, s.P, m.DSID, s.RHOV);
    // No P here or in the next call: pressure reaches the local liquid enthalpy and mass density
    // through the fit.
    e.call<QXProc_PENTH_MOL_LIQL>(R::LocEnthalpyL, list(), s.T, x, m.DSID, 1, s.HL);
    e.call<QXProc_PDENS_MASS_LIQL>(R::LocMassDensityL, list(), s.T, m.DSID, 1, m.RHOML);
    e.call<QXProc_PMOLWEIGHTL>(R::LocWeightL, list(), x, m.DSID, m.MWL);
    density(R::LocMolarDensity);
    e.call<QXProc_PMOLWEIGHTL>(R::LocWeightV, list(), y, m.DSID, s.MWV);
    e.call<QXProc_PKVALUESL>(R::LocKValues, list(), s.T, s.P, m.DSID, 1, k);
}

// An outside flash routine: the basis names what it is given.
template <class Model>
void FlashStatements<Model>::Procedure() {
    // All has already written RequiredVF, which needs both factors, so they are tied to the
    // fractions on this path too.
    phaseFactors(R::ProcFactorL, R::ProcFactorV);
    auto plain = [&] { return is(m.POLYMERPROP, "No"); };
    if (is(m.FLASHBASIS, "ProcedurePH")) {
        // No enthalpy balance for this basis: the routine takes H and returns VF, HV and HL, so
        // the balance would be one equation more than there are unknowns.
        if (plain()) e.call<QXProc_PFLASHPH>(R::FlashPH, list(), s.P, m.H, z, s.T, s.VF, y, x, s.HV, s.HL);
        else
            e.call<QXProc_PFLASHPHP>(R::FlashPHPol, list(), s.P, m.H, z, m.ZMOMC, segments, m.SMOMC, s.T, s.VF, y, x,
                                     s.HV, s.HL);
    } else if (is(m.FLASHBASIS, "ProcedurePV")) {
        // H is not an argument of this routine, so the balance has to supply it from VF, HV and
        // HL.
        enthalpy();
        if (plain()) e.call<QXProc_PFLASHPV>(R::FlashPV, list(), s.P, s.VF, z, s.T, y, x, s.HV, s.HL);
        else
            e.call<QXProc_PFLASHPVP>(R::FlashPVPol, list(), s.P, s.VF, z, m.ZMOMC, segments, m.SMOMC, s.T, y, x, s.HV,
                                     s.HL);
    } else if (is(m.FLASHBASIS, "ProcedureTV")) {
        enthalpy();
        if (plain()) e.call<QXProc_PFLASHTV>(R::FlashTV, list(), s.T, s.VF, z, s.P, y, x, s.HV, s.HL);
        else
            e.call<QXProc_PFLASHTVP>(R::FlashTVPol, list(), s.T, s.VF, z, m.ZMOMC, segments, m.SMOMC, s.P, y, x, s.HV,
                                     s.HL);
    } else if (is(m.FLASHBASIS, "Procedure")) {
        enthalpy();
        if (plain()) e.call<QXProc_PFLASH>(R::Flash, list(), s.T, s.P, z, y, x, s.VF, s.HV, s.HL);
        else
            e.call<QXProc_PFLASHP_MOL>(R::FlashPol, list(), s.T, s.P, z, m.ZMOMC, segments, m.SMOMC, y, x, s.VF, s.HV,
                                       s.HL);
    }
    // The flash routines above return no densities, K values or molar weights, so these follow
    // whichever basis was chosen.
    if (is(m.POLYMERPROP, "No")) {
        e.call<QXProc_PDENS_MOL_LIQ>(R::DensityL, list(), s.T, s.P, x, m.RHOL);
        e.call<QXProc_PKVALUES>(R::KValues, list(), s.T, s.P, x, y, k);
    } else {
        e.call<QXProc_PDENS_MOL_LIQP>(R::DensityLPol, list(), s.T, s.P, x, m.ZMOMC, segments, m.SMOMC, m.RHOL);
        e.call<QXProc_PKVALUESP_MOL>(R::KValuesPol, list(), s.T, s.P, x, m.ZMOMC, segments, m.SMOMC, y, k);
    }
    e.call<QXProc_PDENS_MOL_VAP>(R::DensityV, list(), s.T, s.P, y, s.RHOV);
    density(R::ProcMolarDensity);
    e.call<QXProc_PMOLWEIGHT>(R::WeightL, list(), x, m.MWL);
    e.call<QXProc_PMOLWEIGHT>(R::WeightV, list(), y, s.MWV);
}

template <class Model>
void FlashEquations(Model& m, EquationWriter& e, const State& s) {
    const QX_SetValue& components = Components(m, e);
    // The statements index these arrays by component name, so an incomplete one stops the model
    // here, before any statement is written.
    if (!Complete(components, s.X, s.Y, m.Z, m.EFF, m.YIN, m.RESID, m.K))
        return e.fail(tessel::ports::kUnresolvedReference);
    FlashStatements<Model>(m, e, s, components).All();
}

}  // namespace

// ---- the flash ---------------------------------------------------------------------------------

void QX_PROPS_FLASH2::Assignments(Assigner& a) {
    AssignFlashGlobals(*this, a);
    AssignModeGlobals(*this, a, 4);
    a.set(10, EFFTYPE, "Vaporization");
    CopyFlashOptions(*this, a, 11, 12, 13);
    // The next number after the bounds is 18, four on; the VFR bounds and each AssignFixed are
    // followed by a step of two. Keep these gaps when adding a row.
    AssignBounds(*this, a, &T, &P, 14);
    const QX_SetValue& components = Components(*this);
    AssignEvenly(a, 18, X, components);
    AssignEvenly(a, 19, Y, components);
    AssignEvenly(a, 20, Z, components);
    AssignVfrBounds(*this, a, 21);
    AssignFixed<QX_POS_SMALL>(a, 23, EFF, components, 1.0);
    AssignEvenly(a, 25, YIN, components);
    AssignFixed<QX_NOTYPE>(a, 26, RESID, components, 0.0);
    a.set(28, POLYMERPROP, "No");
    a.set(29, SEGMENTS, m_ComponentList.Options()("SEGMENTS").v());
    a.set(30, VALIDPHASES, "Vapor-Liquid");
    // Local has no polymer calls, so a polymer model is put in the rigorous mode. The test stands
    // after row 28 so that it sees the value of POLYMERPROP which that row leaves.
    if (Is(POLYMERPROP.v(), "Yes")) a.set(31, PROPMODE, "Rigorous");
}

void QX_PROPS_FLASH2::Equations(EquationWriter& e) {
    // The braces fill State by position, and X and Y share a type, so swapping them would compile
    // and exchange the phases.
    FlashEquations(*this, e, State{T, P, X, Y, LF, VF, HL, HV, RHOV, MWV, EFFTYPE});
}

double QX_PROPS_FLASH2::Sigma000000000AD18600() {
    return ::tessel::GuardedValue("Sigma000000000AD18600", [&]() -> double { return SumOf(Y, Components(*this)); });
}
double QX_PROPS_FLASH2::Sigma000000000AD18680() {
    return ::tessel::GuardedValue("Sigma000000000AD18680", [&]() -> double { return SumOf(X, Components(*this)); });
}

// ---- the flash on an enclosing model's state ----------------------------------------------------

void QX_PROPS_FLASH2_EXT::Assignments(Assigner& a) {
    AssignFlashGlobals(*this, a);
    AssignModeGlobals(*this, a, 4);
    // X, Y and EFFTYPE belong to the enclosing model and get no row here, so the numbers differ
    // from those in QX_PROPS_FLASH2.
    CopyFlashOptions(*this, a, 10, 11, 12);
    a.set(13, VALIDPHASES, "Vapor-Liquid");
    // The enclosing model's bounds, on every call.
    AssignBounds(*this, a, Linked(T), Linked(P), 14);
    AssignVfrBounds(*this, a, 18);
    const QX_SetValue& components = Components(*this);
    AssignFixed<QX_POS_SMALL>(a, 20, EFF, components, 1.0);
    AssignFixed<QX_NOTYPE>(a, 22, RESID, components, 0.0);
    a.set(24, POLYMERPROP, "No");
    a.set(25, SEGMENTS, m_ComponentList.Options()("SEGMENTS").v());
    if (Is(POLYMERPROP.v(), "Yes")) a.set(26, PROPMODE, "Rigorous");
}

void QX_PROPS_FLASH2_EXT::Equations(EquationWriter& e) {
    QX_TEMPERATURE* t = Linked(T);
    QX_PRESSURE* p = Linked(P);
    Fractions *x = Linked(X), *y = Linked(Y);
    QX_LIQFRACTION* lf = Linked(LF);
    QX_VAPFRACTION* vf = Linked(VF);
    QX_ENTH_MOL_LIQ* hl = Linked(HL);
    QX_ENTH_MOL_VAP* hv = Linked(HV);
    QX_DENS_MOL_VAP* rhov = Linked(RHOV);
    QX_MOLWEIGHT* mwv = Linked(MWV);
    QX_EFFICTYPE* efftype = Linked(EFFTYPE);
    // Linked can give null and State holds references, so all eleven links are tested before the
    // first dereference. One unresolved link ends the method with no statement written.
    if (!t || !p || !x || !y || !lf || !vf || !hl || !hv || !rhov || !mwv || !efftype)
        return e.fail(tessel::ports::kUnresolvedReference);
    FlashEquations(*this, e, State{*t, *p, *x, *y, *lf, *vf, *hl, *hv, *rhov, *mwv, *efftype});
}

double QX_PROPS_FLASH2_EXT::Sigma000000000ACFDDC0() {
    return ::tessel::GuardedValue("Sigma000000000ACFDDC0", [&]() -> double { return SumOf(Y, Components(*this)); });
}
double QX_PROPS_FLASH2_EXT::Sigma000000000ACFDF00() {
    return ::tessel::GuardedValue("Sigma000000000ACFDF00", [&]() -> double { return SumOf(X, Components(*this)); });
}
