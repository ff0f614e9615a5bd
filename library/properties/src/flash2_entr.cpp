#include "tessel/properties/flash2_entr.h"

#include <array>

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
using Site = tessel::frame::EquationWriter::Site;

namespace {

// The statements of the flash's code, numbered from 1 in its order across every branch; a statement
// without a name of its own is written as "QX_Eqn<number>".
enum Statement : int {
    kPhaseFractions = 1, kRequiredVf, kEntropy, kEnthalpy, kComponents, kSums, kFactorL, kFactorV, kClosure,
    kSmoothL, kSmoothV,
    // rigorous
    kRigEnthalpyV, kRigDensityV, kRigWeightL, kRigWeightV, kRigEntropyV, kRigEnthalpyL, kRigDensityL, kRigEntropyL,
    kRigStage, kRigStageMurphree, kPolEnthalpyL, kPolDensityL, kPolEntropyL, kPolKValues, kPolStage, kPolMurphree,
    // local
    kFit, kFitDamped, kLocStage, kLocStageMurphree, kLocEnthalpyV, kLocDensityV, kLocEnthalpyL, kLocMassDensityL,
    kLocWeightL, kLocDensityL, kLocWeightV, kLocKValues, kLocEntropyFitL, kLocEntropyFitV, kLocEntropyV, kLocEntropyL,
    // outside flash routines
    kProcFactorL, kProcFactorV, kProcClosure, kFlashPH, kFlashPHPol, kEnthalpyPV, kFlashPV, kFlashPVPol, kEnthalpyTV,
    kFlashTV, kFlashTVPol, kEnthalpyTP, kFlash, kFlashPol, kDensityL, kKValues, kEntropyL, kDensityLPol, kKValuesPol,
    kEntropyLPol, kDensityV, kProcDensityL, kWeightL, kWeightV, kEntropyV,
    kStatements
};

// What the host is told of each call site: its identifier, the mode its procedure is built with and
// the flag of its equations (1 for the fits). Equations have no entry.
struct CallSite {
    int32_t id, mode, flag;
};
constexpr std::array<CallSite, kStatements> kCallSites = [] {
    std::array<CallSite, kStatements> t{};
    t[kFactorL] = {181907088, 20, 0};
    t[kFactorV] = {181908096, 20, 0};
    t[kRigEnthalpyV] = {181910560, 0, 0};
    t[kRigDensityV] = {181908208, 0, 0};
    t[kRigWeightL] = {181906528, 0, 0};
    t[kRigWeightV] = {181910784, 0, 0};
    t[kRigEntropyV] = {181905968, 0, 0};
    t[kRigEnthalpyL] = {181905296, 0, 0};
    t[kRigDensityL] = {181911120, 0, 0};
    t[kRigEntropyL] = {181910896, 0, 0};
    t[kRigStage] = {181908320, 0, 0};
    t[kRigStageMurphree] = {181910336, 0, 0};
    t[kPolEnthalpyL] = {181907536, 0, 0};
    t[kPolDensityL] = {181911008, 0, 0};
    t[kPolEntropyL] = {181909664, 0, 0};
    t[kPolKValues] = {181909552, 0, 0};
    t[kPolStage] = {181909104, 0, 0};
    t[kFit] = {181906752, 10, 1};
    t[kFitDamped] = {181911232, 10, 1};
    t[kLocStage] = {181908432, 0, 0};
    t[kLocStageMurphree] = {181905408, 0, 0};
    t[kLocEnthalpyV] = {181906416, 0, 0};
    t[kLocDensityV] = {181907648, 0, 0};
    t[kLocEnthalpyL] = {181906640, 0, 0};
    t[kLocMassDensityL] = {181907872, 0, 0};
    t[kLocWeightL] = {181904736, 0, 0};
    t[kLocWeightV] = {181909440, 0, 0};
    t[kLocKValues] = {181910672, 0, 0};
    t[kLocEntropyFitL] = {181911344, 5, 1};
    t[kLocEntropyFitV] = {181911456, 5, 1};
    t[kLocEntropyV] = {181904624, 0, 0};
    t[kLocEntropyL] = {181907984, 0, 0};
    t[kProcFactorL] = {181904848, 20, 0};
    t[kProcFactorV] = {181904960, 20, 0};
    t[kFlashPH] = {181908656, 100, 0};
    t[kFlashPHPol] = {181905184, 100, 0};
    t[kFlashPV] = {181905744, 100, 0};
    t[kFlashPVPol] = {181906864, 100, 0};
    t[kFlashTV] = {181914368, 100, 0};
    t[kFlashTVPol] = {181913248, 100, 0};
    t[kFlash] = {181912128, 100, 0};
    t[kFlashPol] = {181915152, 100, 0};
    t[kDensityL] = {181915376, 0, 0};
    t[kKValues] = {181912800, 0, 0};
    t[kEntropyL] = {181912240, 0, 0};
    t[kDensityLPol] = {181913696, 0, 0};
    t[kKValuesPol] = {181913024, 0, 0};
    t[kEntropyLPol] = {181912352, 0, 0};
    t[kDensityV] = {181913136, 0, 0};
    t[kWeightL] = {181912464, 0, 0};
    t[kWeightV] = {181911568, 0, 0};
    t[kEntropyV] = {181912016, 0, 0};
    return t;
}();
static_assert(kStatements == 69, "68 statements");

}  // namespace

void QX_PROPS_FLASH2_ENTR::Assignments(Assigner& a) {
    AssignFlashGlobals(*this, a);
    AssignModeGlobals(*this, a, 4);
    a.set(10, EFFTYPE, "Vaporization");
    CopyFlashOptions(*this, a, 11, 12, 13);
    a.set(14, VALIDPHASES, "Vapor-Liquid");
    AssignBounds(*this, a, &T, &P, 15);
    const QX_SetValue& components = Components(*this);
    AssignEvenly(a, 19, X, components);
    AssignEvenly(a, 20, Y, components);
    AssignEvenly(a, 21, Z, components);
    AssignVfrBounds(*this, a, 22);
    AssignFixed<QX_POS_SMALL>(a, 24, EFF, components, 1.0);
    AssignSpec<QX_MOLEFRACTION>(a, 26, YIN, components);
    AssignFixed<QX_NOTYPE>(a, 27, RESID, components, 0.0);
    AssignPolymer(*this, a, 29);
}

// What the groups of the statements read once, and the statements several of them write.
struct QX_PROPS_FLASH2_ENTR::Reading {
    QX_PROPS_FLASH2_ENTR& m;
    EquationWriter& e;
    const QX_SetValue& components;
    const Over<Fractions> x, y, z;
    const Over<decltype(EFF)> eff;
    const Over<decltype(YIN)> yin;
    const Over<decltype(RESID)> resid;
    const Over<decltype(K)> k;
    const Over<decltype(SFLOWC)> segments;

    Site site(Statement n) const {
        const CallSite& c = kCallSites[n];
        return Site{.statement = c.id, .mode = c.mode, .flag = c.flag, .list = &m.m_ComponentList};
    }
    bool is(QX_STRINGPARAMETER& option, const char* literal) const { return KWValue::CompareCI(literal, e.val(option)) == 0; }
    template <class Each>
    void forEach(Each&& each) const {
        e.forEach<QX_StringSetIter>(components, each);
    }
    // H = VF HV + LF HL
    void enthalpy() const {
        using namespace tessel::expr;
        e.eq("Enth_constraint", 4, m.H - (m.VF * m.HV + m.LF * m.HL));
    }
    // Each phase fraction with its factor through the phase-factor routine, their result fixed at 1.
    void phaseFactors(Statement liquid, Statement vapour) const {
        using namespace tessel::expr;
        e.call<QXProc_PPHASEFAC>("Equilibrium3", 4, site(liquid), m.LF, m.LFACTOR, m.ZFACTOR);
        e.call<QXProc_PPHASEFAC>("Equilibrium4", 4, site(vapour), m.VF, m.VFACTOR, m.ZFACTOR);
        e.eq("Equilibrium5", 4, -1.0 + m.ZFACTOR);
    }
};

void QX_PROPS_FLASH2_ENTR::Equations(EquationWriter& e) {
    using namespace tessel::expr;
    const QX_SetValue& components = Components(*this, e);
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

    e.eq("Phase_fractions", 1, 1.0 - (VF + LF));
    e.eq("Required_VF", 2, VFR - (VF - VFACTOR + LFACTOR));
    // S = VF SV + LF SL
    e.eq("Entr_constraint", 3, S - (VF * SV + LF * SL));

    if (r.is(FLASHBASIS, "Equation") || r.is(FLASHBASIS, "SmoothEquation")) {
        r.enthalpy();
        r.forEach([&](QX_StringSetIter& i) {
            const char* c = e.val(i);
            e.eq("Comp_constraint", 4, Z(c) - (VF * Y(c) + LF * X(c)));
        });
        e.eq("Equilibrium2", 4, VFACTOR + SumTerm(e, Y, components) - (LFACTOR + SumTerm(e, X, components)));
        if (r.is(FLASHBASIS, "Equation")) {
            r.phaseFactors(kFactorL, kFactorV);
        } else {
            Smoothed(e, "Equilibrium3", 4, LFACTOR, LF, FLASHSMOOTHTOL);
            Smoothed(e, "Equilibrium4", 4, VFACTOR, VF, FLASHSMOOTHTOL);
        }
        if (r.is(PROPMODE, "Rigorous")) return RigorousStatements(e, r);
        return LocalStatements(e, r);
    }
    ProcedureStatements(e, r);
}

// The rigorous mode: the property calls and the equilibrium.
void QX_PROPS_FLASH2_ENTR::RigorousStatements(EquationWriter& e, const Reading& r) {
    using namespace tessel::expr;
    e.call<QXProc_PENTH_MOL_VAP>("Rig_enth_mol_vap", 4, r.site(kRigEnthalpyV), T, P, r.y, HV);
    e.call<QXProc_PDENS_MOL_VAP>("Rig_dens_mol_vap", 4, r.site(kRigDensityV), T, P, r.y, RHOV);
    e.call<QXProc_PMOLWEIGHT>("Rig_MW_liq", 4, r.site(kRigWeightL), r.x, MWL);
    e.call<QXProc_PMOLWEIGHT>("Rig_MW_vap", 4, r.site(kRigWeightV), r.y, MWV);
    e.call<QXProc_PENTR_MOL_VAP>("Rig_entr_mol_vap", 4, r.site(kRigEntropyV), T, P, r.y, SV);
    if (r.is(POLYMERPROP, "No")) {
        e.call<QXProc_PENTH_MOL_LIQ>("Rig_enth_mol_liq", 4, r.site(kRigEnthalpyL), T, P, r.x, HL);
        e.call<QXProc_PDENS_MOL_LIQ>("Rig_dens_mol_liq", 4, r.site(kRigDensityL), T, P, r.x, RHOL);
        e.call<QXProc_PENTR_MOL_LIQ>("Rig_entr_mol_liq", 4, r.site(kRigEntropyL), T, P, r.x, SL);
        if (r.is(EFFTYPE, "Vaporization"))
            e.call<QXProc_PYKX>("Rig_Equilibrium1a", 4, r.site(kRigStage), r.y, r.x, r.eff, 0.0, T, P, VALIDPHASES, r.resid);
        else
            e.call<QXProc_PYKX_MURPHREE>("Rig_Equilibrium1b", 4, r.site(kRigStageMurphree), r.y, r.x, r.eff, 0.0, r.yin, T,
                                         P, VALIDPHASES, r.resid);
    } else {
        e.call<QXProc_PENTH_MOL_LIQP>(kPolEnthalpyL, 4, r.site(kPolEnthalpyL), T, P, r.x, ZMOMC, r.segments, SMOMC, HL);
        e.call<QXProc_PDENS_MOL_LIQP>(kPolDensityL, 4, r.site(kPolDensityL), T, P, r.x, ZMOMC, r.segments, SMOMC, RHOL);
        e.call<QXProc_PENTR_MOL_LIQP>(kPolEntropyL, 4, r.site(kPolEntropyL), T, P, r.x, ZMOMC, r.segments, SMOMC, SL);
        e.call<QXProc_PKVALUESP_MOL>(kPolKValues, 4, r.site(kPolKValues), T, P, r.x, ZMOMC, r.segments, SMOMC, r.y, r.k);
        if (r.is(EFFTYPE, "Vaporization")) {
            e.call<QXProc_PYKXP>("Rig_Equilibrium1a", 4, r.site(kPolStage), r.y, r.x, r.eff, 0.0, T, P, ZMOMC, r.segments,
                                 SMOMC, VALIDPHASES, r.resid);
        } else {
            // Y = YIN + EFF (K X - YIN)
            r.forEach([&](QX_StringSetIter& i) {
                const char* c = e.val(i);
                e.eq("Rig_Equilibrium1b", 4, Y(c) - (YIN(c) + EFF(c) * (K(c) * X(c) - YIN(c))));
            });
        }
    }
}

// The local models: the flash's and both phases' entropies fitted at the current state, then
// evaluated.
void QX_PROPS_FLASH2_ENTR::LocalStatements(EquationWriter& e, const Reading& r) {
    const int damping = r.is(PROPDAMPING, "Off") ? 0 : 1;
    e.call<QXProc_PFLASH2_PAR>("Loc_flash2_par", 4, r.site(damping ? kFitDamped : kFit), T, P, r.x, r.y, LF, r.k, HL, HV,
                               RHOML, RHOV, MWL, MWV, damping, DSID);
    // One procedure per component, on that component's elements and name.
    if (r.is(EFFTYPE, "Vaporization"))
        r.forEach([&](QX_StringSetIter& i) {
            const char* c = e.val(i);
            e.call<QXProc_PYKXL>("Loc_Equilibrium1a", 4, r.site(kLocStage), Y(c), X(c), EFF(c), 0.0, T, P, i, DSID, 1,
                                 RESID(c));
        });
    else
        r.forEach([&](QX_StringSetIter& i) {
            const char* c = e.val(i);
            e.call<QXProc_PYKX_MURPHREEL>("Loc_Equilibrium1b", 4, r.site(kLocStageMurphree), Y(c), X(c), EFF(c), 0.0,
                                          YIN(c), T, P, i, DSID, 1, RESID(c));
        });
    e.call<QXProc_PENTH_MOL_VAPL>("Loc_enth_mol_vap", 4, r.site(kLocEnthalpyV), T, P, r.y, DSID, HV);
    e.call<QXProc_PDENS_MOL_VAPL>("Loc_dens_mol_vap", 4, r.site(kLocDensityV), T, P, DSID, RHOV);
    e.call<QXProc_PENTH_MOL_LIQL>("Loc_enth_mol_liq", 4, r.site(kLocEnthalpyL), T, r.x, DSID, 1, HL);
    e.call<QXProc_PDENS_MASS_LIQL>("Loc_dens_mass_liq", 4, r.site(kLocMassDensityL), T, DSID, 1, RHOML);
    e.call<QXProc_PMOLWEIGHTL>("Loc_MW_liq", 4, r.site(kLocWeightL), r.x, DSID, MWL);
    MolarDensity(e, "Loc_mole_dens_liq", 4, RHOML, MWL, RHOL);
    e.call<QXProc_PMOLWEIGHTL>("Loc_MW_vap", 4, r.site(kLocWeightV), r.y, DSID, MWV);
    e.call<QXProc_PKVALUESL>("Loc_kvalues", 4, r.site(kLocKValues), T, P, DSID, 1, r.k);
    e.call<QXProc_PLIQ_ENTR_PAR>("Loc_entr_liq_par", 4, r.site(kLocEntropyFitL), T, P, r.x, DSID_ENTR_LIQ);
    e.call<QXProc_PVAP_ENTR_PAR>("Loc_entr_vap_par", 4, r.site(kLocEntropyFitV), T, P, r.y, DSID_ENTR_VAP);
    e.call<QXProc_PENTR_MOL_VAPL>("Loc_entr_mol_vap", 4, r.site(kLocEntropyV), T, P, r.y, DSID_ENTR_VAP, SV);
    e.call<QXProc_PENTR_MOL_LIQL>("Loc_entr_mol_liq", 4, r.site(kLocEntropyL), T, r.x, DSID_ENTR_LIQ, SL);
}

// An outside flash routine: the basis names what it is given.
void QX_PROPS_FLASH2_ENTR::ProcedureStatements(EquationWriter& e, const Reading& r) {
    r.phaseFactors(kProcFactorL, kProcFactorV);
    const bool plain = r.is(POLYMERPROP, "No");
    if (r.is(FLASHBASIS, "ProcedurePH")) {
        if (plain) e.call<QXProc_PFLASHPH>("Proc_flashPH", 4, r.site(kFlashPH), P, H, r.z, T, VF, r.y, r.x, HV, HL);
        else
            e.call<QXProc_PFLASHPHP>("Proc_flashPHPol", 4, r.site(kFlashPHPol), P, H, r.z, ZMOMC, r.segments, SMOMC, T, VF, r.y, r.x,
                                     HV, HL);
    } else if (r.is(FLASHBASIS, "ProcedurePV")) {
        r.enthalpy();
        if (plain) e.call<QXProc_PFLASHPV>("Proc_flashPV", 4, r.site(kFlashPV), P, VF, r.z, T, r.y, r.x, HV, HL);
        else
            e.call<QXProc_PFLASHPVP>("Proc_flashPVOL", 4, r.site(kFlashPVPol), P, VF, r.z, ZMOMC, r.segments, SMOMC, T, r.y, r.x, HV,
                                     HL);
    } else if (r.is(FLASHBASIS, "ProcedureTV")) {
        r.enthalpy();
        if (plain) e.call<QXProc_PFLASHTV>("Proc_flashTV", 4, r.site(kFlashTV), T, VF, r.z, P, r.y, r.x, HV, HL);
        else
            e.call<QXProc_PFLASHTVP>("Proc_flashTVOL", 4, r.site(kFlashTVPol), T, VF, r.z, ZMOMC, r.segments, SMOMC, P, r.y, r.x, HV,
                                     HL);
    } else if (r.is(FLASHBASIS, "Procedure")) {
        r.enthalpy();
        if (plain) e.call<QXProc_PFLASH>("Proc_flash", 4, r.site(kFlash), T, P, r.z, r.y, r.x, VF, HV, HL);
        else
            e.call<QXProc_PFLASHP_MOL>("Proc_flashPol", 4, r.site(kFlashPol), T, P, r.z, ZMOMC, r.segments, SMOMC, r.y, r.x, VF, HV,
                                       HL);
    }
    if (plain) {
        e.call<QXProc_PDENS_MOL_LIQ>("Proc_dens_mol_liq", 4, r.site(kDensityL), T, P, r.x, RHOL);
        e.call<QXProc_PKVALUES>("Proc_kvalues", 4, r.site(kKValues), T, P, r.x, r.y, r.k);
        e.call<QXProc_PENTR_MOL_LIQ>("Proc_entr_mol_liq", 4, r.site(kEntropyL), T, P, r.x, SL);
    } else {
        e.call<QXProc_PDENS_MOL_LIQP>("Proc_dens_mol_liqPol", 4, r.site(kDensityLPol), T, P, r.x, ZMOMC, r.segments, SMOMC, RHOL);
        e.call<QXProc_PKVALUESP_MOL>("Proc_kvaluesPol", 4, r.site(kKValuesPol), T, P, r.x, ZMOMC, r.segments, SMOMC, r.y, r.k);
        e.call<QXProc_PENTR_MOL_LIQP>("Proc_entr_mol_pol", 4, r.site(kEntropyLPol), T, P, r.x, ZMOMC, r.segments, SMOMC, SL);
    }
    e.call<QXProc_PDENS_MOL_VAP>("Proc_dens_mol_vap", 4, r.site(kDensityV), T, P, r.y, RHOV);
    MolarDensity(e, "Proc_mole_dens_liq", 4, RHOML, MWL, RHOL);
    e.call<QXProc_PMOLWEIGHT>("Proc_MW_liq", 4, r.site(kWeightL), r.x, MWL);
    e.call<QXProc_PMOLWEIGHT>("Proc_MW_vap", 4, r.site(kWeightV), r.y, MWV);
    e.call<QXProc_PENTR_MOL_VAP>("Proc_entr_mol_vap", 4, r.site(kEntropyV), T, P, r.y, SV);
}

double QX_PROPS_FLASH2_ENTR::Sigma000000000AE5F9A0() {
    return ::tessel::GuardedValue("Sigma000000000AE5F9A0", [&]() -> double { return SumOf(X, Components(*this)); });
}
double QX_PROPS_FLASH2_ENTR::Sigma000000000AE5FEA0() {
    return ::tessel::GuardedValue("Sigma000000000AE5FEA0", [&]() -> double { return SumOf(Y, Components(*this)); });
}
