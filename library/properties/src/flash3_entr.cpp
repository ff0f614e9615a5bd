#include "tessel/properties/flash3_entr.h"

#include <array>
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
using Site = tessel::frame::EquationWriter::Site;

namespace {

// The statements of the flash's code, numbered from 1 in its order across every branch; a statement
// without a name of its own is written as "QX_Eqn<number>".
enum Statement : int {
    kPhaseFractions = 1, kRequiredVf, kEntropy, kEnthalpy, kComponents, kClosure1, kClosure2, kFactorL1, kFactorL2,
    kFactorV, kFactorsFixed, kSmoothL1, kSmoothL2, kSmoothV,
    // rigorous
    kRigFit, kRigFitDamped, kLock1, kLock2, kRigEnthalpyV, kRigEntropyV, kRigDensityV, kRigMolarDensity1,
    kRigMolarDensity2, kRigWeightL1, kRigWeightL2, kRigWeightV, kRigEnthalpyL1, kRigEntropyL1, kRigDensityL1,
    kRigEnthalpyL2, kRigEntropyL2, kRigDensityL2, kRigKValues1, kRigKValues2, kRigStage1, kRigStage2, kRigMurphree1,
    kRigMurphree2, kPolEnthalpyL1, kPolEntropyL1, kPolDensityL1, kPolEnthalpyL2, kPolEntropyL2, kPolDensityL2,
    kPolKValues1, kPolKValues2, kPolStage1, kPolStage2, kPolMurphree1, kPolMurphree2,
    // local
    kFit, kFitDamped, kLocStage1, kLocStage2, kLocMurphree1, kLocMurphree2, kLocEntropyFitL1, kLocEntropyFitL2,
    kLocEntropyFitV, kLocEnthalpyV, kLocEntropyV, kLocDensityV, kLocEnthalpyL1, kLocEntropyL1, kLocMassDensityL1,
    kLocWeightL1, kLocMolarDensity1, kLocEnthalpyL2, kLocEntropyL2, kLocMassDensityL2, kLocWeightL2,
    kLocMolarDensity2, kLocWeightV, kLocKValues1, kLocKValues2,
    // outside flash routines
    kProcFactorL1, kProcFactorL2, kProcFactorV, kProcFactorsFixed, kFlashPH, kFlashPHPol, kEnthalpyPV, kFlashPV,
    kFlashPVPol, kEnthalpyTV, kFlashTV, kFlashTVPol, kEnthalpyTP, kFlash, kFlashPol, kProcDensityL1, kProcKValues1,
    kProcEntropyL1, kProcDensityL2, kProcKValues2, kProcEntropyL2, kProcPolDensityL1, kProcPolKValues1,
    kProcPolEntropyL1, kProcPolDensityL2, kProcPolKValues2, kProcPolEntropyL2, kProcDensityV, kProcMolarDensity1,
    kProcMolarDensity2, kProcEntropyV, kProcWeightL1, kProcWeightL2, kProcWeightV,
    kStatements
};
static_assert(kLock1 == 17 && kPolEnthalpyL1 == 39 && kPolMurphree1 == 49 && kFit == 51 && kProcFactorL1 == 76 &&
              kProcPolDensityL1 == 97 && kStatements == 110);

// What the host is told of each call site: its identifier, the mode its procedure is built with and
// the flag of its equations (1 for the fits). Equations have no entry.
struct CallSite {
    int32_t id, mode, flag;
};
constexpr std::array<CallSite, kStatements> kCallSites = [] {
    std::array<CallSite, kStatements> t{};
    t[kFactorL1] = {181812560, 20, 0};
    t[kFactorL2] = {181816704, 20, 0};
    t[kFactorV] = {181818048, 20, 0};
    t[kRigFit] = {181813008, 25, 1};
    t[kRigFitDamped] = {181812224, 25, 1};
    t[kRigEnthalpyV] = {181815584, 0, 0};
    t[kRigEntropyV] = {181812448, 0, 0};
    t[kRigDensityV] = {181814800, 0, 0};
    t[kRigWeightL1] = {181813120, 0, 0};
    t[kRigWeightL2] = {181817040, 0, 0};
    t[kRigWeightV] = {181817600, 0, 0};
    t[kRigEnthalpyL1] = {181811552, 0, 0};
    t[kRigEntropyL1] = {181817152, 0, 0};
    t[kRigDensityL1] = {181813568, 0, 0};
    t[kRigEnthalpyL2] = {181811216, 0, 0};
    t[kRigEntropyL2] = {181815248, 0, 0};
    t[kRigDensityL2] = {181811664, 0, 0};
    t[kRigKValues1] = {181812336, 0, 0};
    t[kRigKValues2] = {181818272, 0, 0};
    t[kRigStage1] = {181812672, 0, 0};
    t[kRigStage2] = {181812784, 0, 0};
    t[kRigMurphree1] = {181814240, 0, 0};
    t[kRigMurphree2] = {181816816, 0, 0};
    t[kPolEnthalpyL1] = {181815696, 0, 0};
    t[kPolEntropyL1] = {181814128, 0, 0};
    t[kPolDensityL1] = {181813232, 0, 0};
    t[kPolEnthalpyL2] = {181811776, 0, 0};
    t[kPolEntropyL2] = {181815808, 0, 0};
    t[kPolDensityL2] = {181816928, 0, 0};
    t[kPolKValues1] = {181814912, 0, 0};
    t[kPolKValues2] = {181813344, 0, 0};
    t[kPolStage1] = {181817264, 0, 0};
    t[kPolStage2] = {181813680, 0, 0};
    t[kFit] = {181816032, 25, 1};
    t[kFitDamped] = {181812000, 25, 1};
    t[kLocStage1] = {181812896, 0, 0};
    t[kLocStage2] = {181817712, 0, 0};
    t[kLocMurphree1] = {181813792, 0, 0};
    t[kLocMurphree2] = {181816144, 0, 0};
    t[kLocEntropyFitL1] = {181814464, 5, 1};
    t[kLocEntropyFitL2] = {181814688, 5, 1};
    t[kLocEntropyFitV] = {181811328, 5, 1};
    t[kLocEnthalpyV] = {181816256, 0, 0};
    t[kLocEntropyV] = {181816480, 0, 0};
    t[kLocDensityV] = {181817824, 0, 0};
    t[kLocEnthalpyL1] = {181811440, 0, 0};
    t[kLocEntropyL1] = {181815024, 0, 0};
    t[kLocMassDensityL1] = {181817936, 0, 0};
    t[kLocWeightL1] = {181812112, 0, 0};
    t[kLocEnthalpyL2] = {181824880, 0, 0};
    t[kLocEntropyL2] = {181824096, 0, 0};
    t[kLocMassDensityL2] = {181822640, 0, 0};
    t[kLocWeightL2] = {181819728, 0, 0};
    t[kLocWeightV] = {181819168, 0, 0};
    t[kLocKValues1] = {181824768, 0, 0};
    t[kLocKValues2] = {181824992, 0, 0};
    t[kProcFactorL1] = {181825104, 20, 0};
    t[kProcFactorL2] = {181821520, 20, 0};
    t[kProcFactorV] = {181822080, 20, 0};
    t[kFlashPH] = {181822528, 100, 0};
    t[kFlashPHPol] = {181821072, 100, 0};
    t[kFlashPV] = {181825216, 100, 0};
    t[kFlashPVPol] = {181825328, 100, 0};
    t[kFlashTV] = {181823536, 100, 0};
    t[kFlashTVPol] = {181820848, 100, 0};
    t[kFlash] = {181823424, 100, 0};
    t[kFlashPol] = {181821968, 100, 0};
    t[kProcDensityL1] = {181821296, 0, 0};
    t[kProcKValues1] = {181819952, 0, 0};
    t[kProcEntropyL1] = {181822976, 0, 0};
    t[kProcDensityL2] = {181824544, 0, 0};
    t[kProcKValues2] = {181823088, 0, 0};
    t[kProcEntropyL2] = {181819504, 0, 0};
    t[kProcPolDensityL1] = {181823872, 0, 0};
    t[kProcPolKValues1] = {181822752, 0, 0};
    t[kProcPolEntropyL1] = {181821408, 0, 0};
    t[kProcPolDensityL2] = {181824208, 0, 0};
    t[kProcPolKValues2] = {181818832, 0, 0};
    t[kProcPolEntropyL2] = {181821856, 0, 0};
    t[kProcDensityV] = {181825440, 0, 0};
    t[kProcEntropyV] = {181820176, 0, 0};
    t[kProcWeightL1] = {181822192, 0, 0};
    t[kProcWeightL2] = {181822304, 0, 0};
    t[kProcWeightV] = {181819840, 0, 0};
    return t;
}();

}  // namespace

// ---- assignments --------------------------------------------------------------------------------

void QX_PROPS_FLASH3_ENTR::Globals(Assigner& a) { AssignThreePhaseGlobals(*this, a); }

// Assignment 10, before the others and again after them.
void QX_PROPS_FLASH3_ENTR::IndexSets(Assigner& a) { a.indexSet(10, QX_KEYCOMPSA_SET1, KeySet(KEYCOMPS.v())); }

void QX_PROPS_FLASH3_ENTR::Assignments(Assigner& a) { AssignThreePhaseFlash(*this, a); }

// ---- equations ----------------------------------------------------------------------------------

// What the groups of the statements read once, and the calls several of them make.
struct QX_PROPS_FLASH3_ENTR::Reading : ThreePhaseReading<QX_PROPS_FLASH3_ENTR> {
    Site site(Statement n) const {
        const CallSite& c = kCallSites[n];
        return Site{.statement = c.id, .mode = c.mode, .flag = c.flag, .list = &m.m_ComponentList};
    }
    static auto id(Statement n) { return kCallSites[n].id; }
    // The local model fitted at the current state: its handle and the two liquids' stability locks.
    void fit(Statement undamped, Statement damped) const {
        const int damping = w.is(m.PROPDAMPING, "Off") ? 0 : 1;
        e.call<QXProc_PFLASH3KC_PAR>("Loc_flash3_par", 4, site(damping ? damped : undamped), m.T, m.P, w.x1, w.x2, w.y,
                                     m.LF1, m.LF2, k1, k2, m.HL1, m.HL2, m.HV, m.RHOML1, m.RHOML2, m.RHOL1, m.RHOL2,
                                     m.RHOV, m.MWL1, m.MWL2, m.MWV, damping, m.LIQIDMETHOD, keys, m.DSID, m.LOCK1,
                                     m.LOCK2);
    }
    // The polymer forms of a liquid's properties, under their generated names.
    template <class Tag, class Out>
    void polymerCall(Tag, Statement n, const Over<Fractions>& x, Out& out) const {
        e.call<typename Tag::type>(n, 4, site(n), m.T, m.P, x, m.ZMOMC, segments, m.SMOMC, out);
    }
    void polymerKvalues(Statement n, const Over<Fractions>& x, const Over<decltype(K1)>& k) const {
        e.call<QXProc_PKVALUESP_MOL>(n, 4, site(n), m.T, m.P, x, m.ZMOMC, segments, m.SMOMC, w.y, k);
    }
};

// Groups 1 to 3 hold the phase fractions, the required vapour fraction and the entropy balance;
// everything else is in 4.
void QX_PROPS_FLASH3_ENTR::Equations(EquationWriter& e) {
    using namespace tessel::expr;
    const ThreePhaseState s{T, P, X1, X2, Y, LF1, LF2, VF, HL1, HL2, HV, RHOV, MWV, EFFTYPE};
    ThreePhase w(*this, e, s, 4);
    const QX_SetValue& components = w.components;
    if (!Complete(components, X1, X2, Y, Z, EFF1, EFF2, YIN, RESID, K1, K2))
        return e.fail(tessel::ports::kUnresolvedReference);
    const QX_StrSetValue keySet = KeySet(e.val(KEYCOMPS));
    const Reading r{{*this, e, w, keySet}};

    w.fractions();
    // S = VF SV + LF1 SL1 + LF2 SL2
    e.eq("Entr_constraint", 3, S - (VF * SV + LF1 * SL1 + LF2 * SL2));
    if (w.equationBasis()) {
        w.balances("Comp_constraint");
        if (w.is(FLASHBASIS, "Equation"))
            w.phaseFactorCalls(Reading::id(kFactorL1), Reading::id(kFactorL2), Reading::id(kFactorV));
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
        r.fit(kRigFit, kRigFitDamped);
    } else {
        e.eq(kLock1, 4, identity(LOCK1));
        e.eq(kLock2, 4, identity(LOCK2));
    }
    w.enthalpyVapour("Rig_enth_mol_vap", r.id(kRigEnthalpyV));
    e.call<QXProc_PENTR_MOL_VAP>("Rig_entr_mol_vap", 4, r.site(kRigEntropyV), T, P, w.y, SV);
    w.densityVapour("Rig_dens_mol_vap", r.id(kRigDensityV));
    w.molarDensity("Rig_mole_dens_liq1", RHOML1, MWL1, RHOL1);
    w.molarDensity("Rig_mole_dens_liq2", RHOML2, MWL2, RHOL2);
    w.weight("Rig_MW_liq1", r.id(kRigWeightL1), w.x1, MWL1);
    w.weight("Rig_MW_liq2", r.id(kRigWeightL2), w.x2, MWL2);
    w.weight("Rig_MW_vap", r.id(kRigWeightV), w.y, MWV);
    const bool vaporization = w.is(EFFTYPE, "Vaporization");
    if (r.plain) {
        w.enthalpyLiquid("Rig_enth_mol_liq1", r.id(kRigEnthalpyL1), w.x1, HL1);
        e.call<QXProc_PENTR_MOL_LIQ>("Rig_entr_mol_liq1", 4, r.site(kRigEntropyL1), T, P, w.x1, SL1);
        w.densityLiquid("Rig_dens_mol_liq1", r.id(kRigDensityL1), w.x1, RHOL1);
        w.enthalpyLiquid("Rig_enth_mol_liq2", r.id(kRigEnthalpyL2), w.x2, HL2);
        e.call<QXProc_PENTR_MOL_LIQ>("Rig_entr_mol_liq2", 4, r.site(kRigEntropyL2), T, P, w.x2, SL2);
        w.densityLiquid("Rig_dens_mol_liq2", r.id(kRigDensityL2), w.x2, RHOL2);
        w.kvalues("Rig_kvalues1", r.id(kRigKValues1), w.x1, r.k1);
        w.kvalues("Rig_kvalues2", r.id(kRigKValues2), w.x2, r.k2);
        if (vaporization) {
            e.call<QXProc_PYKX>("Rig_Equilibrium1a", 4, r.site(kRigStage1), w.y, w.x1, r.eff1, LOCK1, T, P,
                                VALIDPHASES, r.resid);
            e.call<QXProc_PYKX>("Rig_Equilibrium2a", 4, r.site(kRigStage2), w.y, w.x2, r.eff2, LOCK2, T, P,
                                VALIDPHASES, r.resid);
        } else {
            e.call<QXProc_PYKX_MURPHREE>("Rig_Equilibrium1b", 4, r.site(kRigMurphree1), w.y, w.x1, r.eff1, LOCK1,
                                         r.yin, T, P, VALIDPHASES, r.resid);
            e.call<QXProc_PYKX_MURPHREE>("Rig_Equilibrium2b", 4, r.site(kRigMurphree2), w.y, w.x2, r.eff2, LOCK2,
                                         r.yin, T, P, VALIDPHASES, r.resid);
        }
        return;
    }
    r.polymerCall(std::type_identity<QXProc_PENTH_MOL_LIQP>{}, kPolEnthalpyL1, w.x1, HL1);
    r.polymerCall(std::type_identity<QXProc_PENTR_MOL_LIQP>{}, kPolEntropyL1, w.x1, SL1);
    r.polymerCall(std::type_identity<QXProc_PDENS_MOL_LIQP>{}, kPolDensityL1, w.x1, RHOL1);
    r.polymerCall(std::type_identity<QXProc_PENTH_MOL_LIQP>{}, kPolEnthalpyL2, w.x2, HL2);
    r.polymerCall(std::type_identity<QXProc_PENTR_MOL_LIQP>{}, kPolEntropyL2, w.x2, SL2);
    r.polymerCall(std::type_identity<QXProc_PDENS_MOL_LIQP>{}, kPolDensityL2, w.x2, RHOL2);
    r.polymerKvalues(kPolKValues1, w.x1, r.k1);
    r.polymerKvalues(kPolKValues2, w.x2, r.k2);
    if (vaporization) {
        e.call<QXProc_PYKXP>("Rig_Equilibrium1a", 4, r.site(kPolStage1), w.y, w.x1, r.eff1, LOCK1, T, P, ZMOMC,
                             r.segments, SMOMC, VALIDPHASES, r.resid);
        e.call<QXProc_PYKXP>("Rig_Equilibrium2a", 4, r.site(kPolStage2), w.y, w.x2, r.eff2, LOCK2, T, P, ZMOMC,
                             r.segments, SMOMC, VALIDPHASES, r.resid);
        return;
    }
    // Y = YIN + EFF ((1 + LOCK) K X - YIN), for each liquid
    auto murphree = [&](Statement n, auto& eff, QX_NOTYPE& lock, auto& k, Fractions& x) {
        w.forEachComponent([&](QX_StringSetIter&, const char* c) {
            e.eq(n, 4, Y(c) - (YIN(c) + eff(c) * ((1 + lock) * k(c) * x(c) - YIN(c))));
        });
    };
    murphree(kPolMurphree1, EFF1, LOCK1, K1, X1);
    murphree(kPolMurphree2, EFF2, LOCK2, K2, X2);
}

// The local mode: the flash's fit, each component's equilibrium with both liquids, a local entropy
// model per phase, the evaluators.
void QX_PROPS_FLASH3_ENTR::LocalStatements(EquationWriter& e, const Reading& r) {
    ThreePhase<QX_PROPS_FLASH3_ENTR>& w = r.w;
    r.fit(kFit, kFitDamped);
    const bool vaporization = w.is(EFFTYPE, "Vaporization");
    w.forEachComponent([&](QX_StringSetIter& i, const char* c) {
        if (vaporization) {
            e.call<QXProc_PYKXL>("Loc_Equilibrium1a", 4, r.site(kLocStage1), Y(c), X1(c), EFF1(c), LOCK1, T, P, i,
                                 DSID, 1, RESID(c));
            e.call<QXProc_PYKXL>("Loc_Equilibrium2a", 4, r.site(kLocStage2), Y(c), X2(c), EFF2(c), LOCK2, T, P, i,
                                 DSID, 2, RESID(c));
        } else {
            e.call<QXProc_PYKX_MURPHREEL>("Loc_Equilibrium1b", 4, r.site(kLocMurphree1), Y(c), X1(c), EFF1(c),
                                          LOCK1, YIN(c), T, P, i, DSID, 1, RESID(c));
            e.call<QXProc_PYKX_MURPHREEL>("Loc_Equilibrium2b", 4, r.site(kLocMurphree2), Y(c), X2(c), EFF2(c),
                                          LOCK2, YIN(c), T, P, i, DSID, 2, RESID(c));
        }
    });
    e.call<QXProc_PLIQ_ENTR_PAR>("Loc_entr_liq1_par", 4, r.site(kLocEntropyFitL1), T, P, w.x1, DSID_ENTR_LIQ1);
    e.call<QXProc_PLIQ_ENTR_PAR>("Loc_entr_liq2_par", 4, r.site(kLocEntropyFitL2), T, P, w.x2, DSID_ENTR_LIQ2);
    e.call<QXProc_PVAP_ENTR_PAR>("Loc_entr_vap_par", 4, r.site(kLocEntropyFitV), T, P, w.y, DSID_ENTR_VAP);
    e.call<QXProc_PENTH_MOL_VAPL>("Loc_enth_mol_vap", 4, r.site(kLocEnthalpyV), T, P, w.y, DSID, HV);
    e.call<QXProc_PENTR_MOL_VAPL>("Loc_entr_mol_vap", 4, r.site(kLocEntropyV), T, P, w.y, DSID_ENTR_VAP, SV);
    e.call<QXProc_PDENS_MOL_VAPL>("Loc_dens_mol_vap", 4, r.site(kLocDensityV), T, P, DSID, RHOV);
    e.call<QXProc_PENTH_MOL_LIQL>("Loc_enth_mol_liq1", 4, r.site(kLocEnthalpyL1), T, w.x1, DSID, 1, HL1);
    e.call<QXProc_PENTR_MOL_LIQL>("Loc_entr_mol_liq1", 4, r.site(kLocEntropyL1), T, w.x1, DSID_ENTR_LIQ1, SL1);
    e.call<QXProc_PDENS_MASS_LIQL>("Loc_dens_mass_liq1", 4, r.site(kLocMassDensityL1), T, DSID, 1, RHOML1);
    e.call<QXProc_PMOLWEIGHTL>("Loc_MW_liq1", 4, r.site(kLocWeightL1), w.x1, DSID, MWL1);
    w.molarDensity("Loc_mole_dens_liq1", RHOML1, MWL1, RHOL1);
    e.call<QXProc_PENTH_MOL_LIQL>("Loc_enth_mol_liq2", 4, r.site(kLocEnthalpyL2), T, w.x2, DSID, 2, HL2);
    e.call<QXProc_PENTR_MOL_LIQL>("Loc_entr_mol_liq2", 4, r.site(kLocEntropyL2), T, w.x2, DSID_ENTR_LIQ2, SL2);
    e.call<QXProc_PDENS_MASS_LIQL>("Loc_dens_mass_liq2", 4, r.site(kLocMassDensityL2), T, DSID, 2, RHOML2);
    e.call<QXProc_PMOLWEIGHTL>("Loc_MW_liq2", 4, r.site(kLocWeightL2), w.x2, DSID, MWL2);
    w.molarDensity("Loc_mole_dens_liq2", RHOML2, MWL2, RHOL2);
    e.call<QXProc_PMOLWEIGHTL>("Loc_MW_vap", 4, r.site(kLocWeightV), w.y, DSID, MWV);
    e.call<QXProc_PKVALUESL>("Loc_kvalues1", 4, r.site(kLocKValues1), T, P, DSID, 1, r.k1);
    e.call<QXProc_PKVALUESL>("Loc_kvalues2", 4, r.site(kLocKValues2), T, P, DSID, 2, r.k2);
}

// A key-component or polymer three-phase flash routine: the basis names what it is given.
void QX_PROPS_FLASH3_ENTR::ProcedureStatements(EquationWriter& e, const Reading& r) {
    ThreePhase<QX_PROPS_FLASH3_ENTR>& w = r.w;
    w.phaseFactorCalls(r.id(kProcFactorL1), r.id(kProcFactorL2), r.id(kProcFactorV));
    w.procedureFlash(
        [&] {
            if (r.plain)
                return e.call<QXProc_PFLASH3PHKC>("Proc_flashPHKC", 4, r.site(kFlashPH), P, H, w.z, RIGOR, LIQIDMETHOD,
                                                  r.keys, T, VF, w.y, w.x1, w.x2, LF2, HV, HL1, HL2);
            e.call<QXProc_PFLASH3PHP>("Proc_flashPHPol", 4, r.site(kFlashPHPol), P, H, w.z, ZMOMC, r.segments, SMOMC, T, VF,
                                      w.y, w.x1, w.x2, LF2, HV, HL1, HL2);
        },
        [&] {
            if (r.plain)
                return e.call<QXProc_PFLASH3PVKC>("Proc_flashPVKC", 4, r.site(kFlashPV), P, VF, w.z, RIGOR, LIQIDMETHOD,
                                                  r.keys, T, w.y, w.x1, w.x2, LF2, HV, HL1, HL2);
            e.call<QXProc_PFLASH3PVP>("Proc_flashPVPol", 4, r.site(kFlashPVPol), P, VF, w.z, ZMOMC, r.segments, SMOMC, T,
                                      w.y, w.x1, w.x2, LF2, HV, HL1, HL2);
        },
        [&] {
            if (r.plain)
                return e.call<QXProc_PFLASH3TVKC>("Proc_flashTVKC", 4, r.site(kFlashTV), T, VF, w.z, RIGOR, LIQIDMETHOD,
                                                  r.keys, P, w.y, w.x1, w.x2, LF2, HV, HL1, HL2);
            e.call<QXProc_PFLASH3TVP>("Proc_flashTVPol", 4, r.site(kFlashTVPol), T, VF, w.z, ZMOMC, r.segments, SMOMC, P,
                                      w.y, w.x1, w.x2, LF2, HV, HL1, HL2);
        },
        [&] {
            if (r.plain)
                return e.call<QXProc_PFLASH3KC>("Proc_flashKC", 4, r.site(kFlash), T, P, w.z, RIGOR, LIQIDMETHOD, r.keys,
                                                w.y, w.x1, w.x2, VF, LF2, HV, HL1, HL2);
            e.call<QXProc_PFLASH3P_MOL>("Proc_flashPol", 4, r.site(kFlashPol), T, P, w.z, ZMOMC, r.segments, SMOMC, w.y,
                                        w.x1, w.x2, VF, LF2, HV, HL1, HL2);
        });
    if (r.plain) {
        w.densityLiquid("Proc_dens_mol_liq1", r.id(kProcDensityL1), w.x1, RHOL1);
        w.kvalues("Proc_kvalues1", r.id(kProcKValues1), w.x1, r.k1);
        e.call<QXProc_PENTR_MOL_LIQ>("Proc_entr_mol_liq1", 4, r.site(kProcEntropyL1), T, P, w.x1, SL1);
        w.densityLiquid("Proc_dens_mol_liq2", r.id(kProcDensityL2), w.x2, RHOL2);
        w.kvalues("Proc_kvalues2", r.id(kProcKValues2), w.x2, r.k2);
        e.call<QXProc_PENTR_MOL_LIQ>("Proc_entr_mol_liq2", 4, r.site(kProcEntropyL2), T, P, w.x2, SL2);
    } else {
        r.polymerCall(std::type_identity<QXProc_PDENS_MOL_LIQP>{}, kProcPolDensityL1, w.x1, RHOL1);
        r.polymerKvalues(kProcPolKValues1, w.x1, r.k1);
        r.polymerCall(std::type_identity<QXProc_PENTR_MOL_LIQP>{}, kProcPolEntropyL1, w.x1, SL1);
        r.polymerCall(std::type_identity<QXProc_PDENS_MOL_LIQP>{}, kProcPolDensityL2, w.x2, RHOL2);
        r.polymerKvalues(kProcPolKValues2, w.x2, r.k2);
        r.polymerCall(std::type_identity<QXProc_PENTR_MOL_LIQP>{}, kProcPolEntropyL2, w.x2, SL2);
    }
    w.densityVapour("Proc_dens_mol_vap", r.id(kProcDensityV));
    w.molarDensity("Proc_mole_dens_liq1", RHOML1, MWL1, RHOL1);
    w.molarDensity("Proc_mole_dens_liq2", RHOML2, MWL2, RHOL2);
    e.call<QXProc_PENTR_MOL_VAP>("Proc_entr_mol_vap", 4, r.site(kProcEntropyV), T, P, w.y, SV);
    w.weight("Proc_MW_liq1", r.id(kProcWeightL1), w.x1, MWL1);
    w.weight("Proc_MW_liq2", r.id(kProcWeightL2), w.x2, MWL2);
    w.weight("Proc_MW_vap", r.id(kProcWeightV), w.y, MWV);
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
