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

void QX_PROPS_FLASH2_ENTR::Equations(EquationWriter& e) {
    const QX_SetValue& components = Components(*this, e);
    if (!Complete(components, X, Y, Z, EFF, YIN, RESID, K)) return e.fail(tessel::ports::kUnresolvedReference);
    auto site = [&](Statement n) {
        const CallSite& c = kCallSites[n];
        return Site{.statement = c.id, .mode = c.mode, .flag = c.flag, .list = &m_ComponentList};
    };
    auto is = [&](QX_STRINGPARAMETER& option, const char* literal) {
        return KWValue::CompareCI(literal, e.val(option)) == 0;
    };
    const Over<Fractions> x{X, components}, y{Y, components}, z{Z, components};
    const Over<decltype(EFF)> eff{EFF, components};
    const Over<decltype(YIN)> yin{YIN, components};
    const Over<decltype(RESID)> resid{RESID, components};
    const Over<decltype(K)> k{K, components};
    const Over<decltype(SFLOWC)> segments{SFLOWC, e.val(SEGMENTS)};
    auto forEach = [&](auto&& each) { e.forEach<QX_StringSetIter>(components, each); };
    // H = VF HV + LF HL
    auto enthalpy = [&] { e.eq("Enth_constraint", 4, Subtract, H, Add, Multiply, VF, HV, Multiply, LF, HL); };
    // Each phase fraction with its factor through the phase-factor routine, their result fixed at 1.
    auto phaseFactors = [&](Statement liquid, Statement vapour) {
        e.call<QXProc_PPHASEFAC>("Equilibrium3", 4, site(liquid), LF, LFACTOR, ZFACTOR);
        e.call<QXProc_PPHASEFAC>("Equilibrium4", 4, site(vapour), VF, VFACTOR, ZFACTOR);
        e.eq("Equilibrium5", 4, Add, -1.0, ZFACTOR);
    };

    e.eq("Phase_fractions", 1, Subtract, 1.0, Add, VF, LF);
    e.eq("Required_VF", 2, Subtract, VFR, Add, Subtract, VF, VFACTOR, LFACTOR);
    // S = VF SV + LF SL
    e.eq("Entr_constraint", 3, Subtract, S, Add, Multiply, VF, SV, Multiply, LF, SL);

    if (is(FLASHBASIS, "Equation") || is(FLASHBASIS, "SmoothEquation")) {
        enthalpy();
        forEach([&](QX_StringSetIter& i) {
            const char* c = e.val(i);
            e.eq("Comp_constraint", 4, Subtract, Z(c), Add, Multiply, VF, Y(c), Multiply, LF, X(c));
        });
        e.eq("Equilibrium2", 4, Subtract, Add, VFACTOR, SumTerm(e, Y, components), Add, LFACTOR,
             SumTerm(e, X, components));
        if (is(FLASHBASIS, "Equation")) {
            phaseFactors(kFactorL, kFactorV);
        } else {
            Smoothed(e, "Equilibrium3", 4, LFACTOR, LF, FLASHSMOOTHTOL);
            Smoothed(e, "Equilibrium4", 4, VFACTOR, VF, FLASHSMOOTHTOL);
        }
        if (is(PROPMODE, "Rigorous")) {
            e.call<QXProc_PENTH_MOL_VAP>("Rig_enth_mol_vap", 4, site(kRigEnthalpyV), T, P, y, HV);
            e.call<QXProc_PDENS_MOL_VAP>("Rig_dens_mol_vap", 4, site(kRigDensityV), T, P, y, RHOV);
            e.call<QXProc_PMOLWEIGHT>("Rig_MW_liq", 4, site(kRigWeightL), x, MWL);
            e.call<QXProc_PMOLWEIGHT>("Rig_MW_vap", 4, site(kRigWeightV), y, MWV);
            e.call<QXProc_PENTR_MOL_VAP>("Rig_entr_mol_vap", 4, site(kRigEntropyV), T, P, y, SV);
            if (is(POLYMERPROP, "No")) {
                e.call<QXProc_PENTH_MOL_LIQ>("Rig_enth_mol_liq", 4, site(kRigEnthalpyL), T, P, x, HL);
                e.call<QXProc_PDENS_MOL_LIQ>("Rig_dens_mol_liq", 4, site(kRigDensityL), T, P, x, RHOL);
                e.call<QXProc_PENTR_MOL_LIQ>("Rig_entr_mol_liq", 4, site(kRigEntropyL), T, P, x, SL);
                if (is(EFFTYPE, "Vaporization"))
                    e.call<QXProc_PYKX>("Rig_Equilibrium1a", 4, site(kRigStage), y, x, eff, 0.0, T, P, VALIDPHASES, resid);
                else
                    e.call<QXProc_PYKX_MURPHREE>("Rig_Equilibrium1b", 4, site(kRigStageMurphree), y, x, eff, 0.0, yin, T,
                                                 P, VALIDPHASES, resid);
            } else {
                e.call<QXProc_PENTH_MOL_LIQP>(kPolEnthalpyL, 4, site(kPolEnthalpyL), T, P, x, ZMOMC, segments, SMOMC, HL);
                e.call<QXProc_PDENS_MOL_LIQP>(kPolDensityL, 4, site(kPolDensityL), T, P, x, ZMOMC, segments, SMOMC, RHOL);
                e.call<QXProc_PENTR_MOL_LIQP>(kPolEntropyL, 4, site(kPolEntropyL), T, P, x, ZMOMC, segments, SMOMC, SL);
                e.call<QXProc_PKVALUESP_MOL>(kPolKValues, 4, site(kPolKValues), T, P, x, ZMOMC, segments, SMOMC, y, k);
                if (is(EFFTYPE, "Vaporization")) {
                    e.call<QXProc_PYKXP>("Rig_Equilibrium1a", 4, site(kPolStage), y, x, eff, 0.0, T, P, ZMOMC, segments,
                                         SMOMC, VALIDPHASES, resid);
                } else {
                    // Y = YIN + EFF (K X - YIN)
                    forEach([&](QX_StringSetIter& i) {
                        const char* c = e.val(i);
                        e.eq("Rig_Equilibrium1b", 4, Subtract, Y(c), Add, YIN(c), Multiply, EFF(c), Subtract, Multiply,
                             K(c), X(c), YIN(c));
                    });
                }
            }
            return;
        }
        // The local models: the flash's and both phases' entropies fitted at the current state, then
        // evaluated.
        const int damping = is(PROPDAMPING, "Off") ? 0 : 1;
        e.call<QXProc_PFLASH2_PAR>("Loc_flash2_par", 4, site(damping ? kFitDamped : kFit), T, P, x, y, LF, k, HL, HV,
                                   RHOML, RHOV, MWL, MWV, damping, DSID);
        // One procedure per component, on that component's elements and name.
        if (is(EFFTYPE, "Vaporization"))
            forEach([&](QX_StringSetIter& i) {
                const char* c = e.val(i);
                e.call<QXProc_PYKXL>("Loc_Equilibrium1a", 4, site(kLocStage), Y(c), X(c), EFF(c), 0.0, T, P, i, DSID, 1,
                                     RESID(c));
            });
        else
            forEach([&](QX_StringSetIter& i) {
                const char* c = e.val(i);
                e.call<QXProc_PYKX_MURPHREEL>("Loc_Equilibrium1b", 4, site(kLocStageMurphree), Y(c), X(c), EFF(c), 0.0,
                                              YIN(c), T, P, i, DSID, 1, RESID(c));
            });
        e.call<QXProc_PENTH_MOL_VAPL>("Loc_enth_mol_vap", 4, site(kLocEnthalpyV), T, P, y, DSID, HV);
        e.call<QXProc_PDENS_MOL_VAPL>("Loc_dens_mol_vap", 4, site(kLocDensityV), T, P, DSID, RHOV);
        e.call<QXProc_PENTH_MOL_LIQL>("Loc_enth_mol_liq", 4, site(kLocEnthalpyL), T, x, DSID, 1, HL);
        e.call<QXProc_PDENS_MASS_LIQL>("Loc_dens_mass_liq", 4, site(kLocMassDensityL), T, DSID, 1, RHOML);
        e.call<QXProc_PMOLWEIGHTL>("Loc_MW_liq", 4, site(kLocWeightL), x, DSID, MWL);
        MolarDensity(e, "Loc_mole_dens_liq", 4, RHOML, MWL, RHOL);
        e.call<QXProc_PMOLWEIGHTL>("Loc_MW_vap", 4, site(kLocWeightV), y, DSID, MWV);
        e.call<QXProc_PKVALUESL>("Loc_kvalues", 4, site(kLocKValues), T, P, DSID, 1, k);
        e.call<QXProc_PLIQ_ENTR_PAR>("Loc_entr_liq_par", 4, site(kLocEntropyFitL), T, P, x, DSID_ENTR_LIQ);
        e.call<QXProc_PVAP_ENTR_PAR>("Loc_entr_vap_par", 4, site(kLocEntropyFitV), T, P, y, DSID_ENTR_VAP);
        e.call<QXProc_PENTR_MOL_VAPL>("Loc_entr_mol_vap", 4, site(kLocEntropyV), T, P, y, DSID_ENTR_VAP, SV);
        e.call<QXProc_PENTR_MOL_LIQL>("Loc_entr_mol_liq", 4, site(kLocEntropyL), T, x, DSID_ENTR_LIQ, SL);
        return;
    }

    // An outside flash routine: the basis names what it is given.
    phaseFactors(kProcFactorL, kProcFactorV);
    const bool plain = is(POLYMERPROP, "No");
    if (is(FLASHBASIS, "ProcedurePH")) {
        if (plain) e.call<QXProc_PFLASHPH>("Proc_flashPH", 4, site(kFlashPH), P, H, z, T, VF, y, x, HV, HL);
        else
            e.call<QXProc_PFLASHPHP>("Proc_flashPHPol", 4, site(kFlashPHPol), P, H, z, ZMOMC, segments, SMOMC, T, VF, y, x,
                                     HV, HL);
    } else if (is(FLASHBASIS, "ProcedurePV")) {
        enthalpy();
        if (plain) e.call<QXProc_PFLASHPV>("Proc_flashPV", 4, site(kFlashPV), P, VF, z, T, y, x, HV, HL);
        else
            e.call<QXProc_PFLASHPVP>("Proc_flashPVOL", 4, site(kFlashPVPol), P, VF, z, ZMOMC, segments, SMOMC, T, y, x, HV,
                                     HL);
    } else if (is(FLASHBASIS, "ProcedureTV")) {
        enthalpy();
        if (plain) e.call<QXProc_PFLASHTV>("Proc_flashTV", 4, site(kFlashTV), T, VF, z, P, y, x, HV, HL);
        else
            e.call<QXProc_PFLASHTVP>("Proc_flashTVOL", 4, site(kFlashTVPol), T, VF, z, ZMOMC, segments, SMOMC, P, y, x, HV,
                                     HL);
    } else if (is(FLASHBASIS, "Procedure")) {
        enthalpy();
        if (plain) e.call<QXProc_PFLASH>("Proc_flash", 4, site(kFlash), T, P, z, y, x, VF, HV, HL);
        else
            e.call<QXProc_PFLASHP_MOL>("Proc_flashPol", 4, site(kFlashPol), T, P, z, ZMOMC, segments, SMOMC, y, x, VF, HV,
                                       HL);
    }
    if (plain) {
        e.call<QXProc_PDENS_MOL_LIQ>("Proc_dens_mol_liq", 4, site(kDensityL), T, P, x, RHOL);
        e.call<QXProc_PKVALUES>("Proc_kvalues", 4, site(kKValues), T, P, x, y, k);
        e.call<QXProc_PENTR_MOL_LIQ>("Proc_entr_mol_liq", 4, site(kEntropyL), T, P, x, SL);
    } else {
        e.call<QXProc_PDENS_MOL_LIQP>("Proc_dens_mol_liqPol", 4, site(kDensityLPol), T, P, x, ZMOMC, segments, SMOMC, RHOL);
        e.call<QXProc_PKVALUESP_MOL>("Proc_kvaluesPol", 4, site(kKValuesPol), T, P, x, ZMOMC, segments, SMOMC, y, k);
        e.call<QXProc_PENTR_MOL_LIQP>("Proc_entr_mol_pol", 4, site(kEntropyLPol), T, P, x, ZMOMC, segments, SMOMC, SL);
    }
    e.call<QXProc_PDENS_MOL_VAP>("Proc_dens_mol_vap", 4, site(kDensityV), T, P, y, RHOV);
    MolarDensity(e, "Proc_mole_dens_liq", 4, RHOML, MWL, RHOL);
    e.call<QXProc_PMOLWEIGHT>("Proc_MW_liq", 4, site(kWeightL), x, MWL);
    e.call<QXProc_PMOLWEIGHT>("Proc_MW_vap", 4, site(kWeightV), y, MWV);
    e.call<QXProc_PENTR_MOL_VAP>("Proc_entr_mol_vap", 4, site(kEntropyV), T, P, y, SV);
}

double QX_PROPS_FLASH2_ENTR::Sigma000000000AE5F9A0() {
    return ::tessel::GuardedValue("Sigma000000000AE5F9A0", [&]() -> double { return SumOf(X, Components(*this)); });
}
double QX_PROPS_FLASH2_ENTR::Sigma000000000AE5FEA0() {
    return ::tessel::GuardedValue("Sigma000000000AE5FEA0", [&]() -> double { return SumOf(Y, Components(*this)); });
}
