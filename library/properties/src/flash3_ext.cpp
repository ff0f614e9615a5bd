#include "tessel/properties/flash3_ext.h"

#include <array>

#include "tessel/procedures/fitting.h"
#include "tessel/procedures/flash.h"
#include "tessel/procedures/propmod.h"
#include "tessel/procedures/stage.h"

#include "three_phase.h"

QX_CONTAINER_DEFINE(QX_PROPS_FLASH3_EXT, "Model", "PROPS_FLASH3_EXT", QX_PROPS_FLASH3_EXT_MEMBERS)
QX_EXPORT_TYPE(QX_PROPS_FLASH3_EXT, PROPS_FLASH3_EXT)

using namespace tessel::properties;
using Site = tessel::frame::EquationWriter::Site;

namespace {

// The statements of the flash's code, numbered from 1 in its order across every branch; a statement
// without a name of its own is written as "QX_Eqn<number>".
enum Statement : int {
    kPhaseFractions = 1, kRequiredVf, kEnthalpy, kComponents, kClosure1, kClosure2, kFactorL1, kFactorL2, kFactorV,
    kFactorsFixed, kSmoothL1, kSmoothL2, kSmoothV,
    // rigorous
    kRigFit, kRigFitDamped, kLock1, kLock2, kRigStage1, kRigStage2, kRigMurphree1, kRigMurphree2, kRigEnthalpyV,
    kRigDensityV, kRigEnthalpyL1, kRigDensityL1, kRigMolarDensity1, kRigEnthalpyL2, kRigDensityL2, kRigMolarDensity2,
    kRigKValues1, kRigKValues2, kRigWeightL1, kRigWeightL2, kRigWeightV,
    // local
    kFit, kFitDamped, kLocStage1, kLocStage2, kLocMurphree1, kLocMurphree2, kLocEnthalpyV, kLocDensityV,
    kLocEnthalpyL1, kLocMassDensityL1, kLocWeightL1, kLocMolarDensity1, kLocEnthalpyL2, kLocMassDensityL2,
    kLocWeightL2, kLocMolarDensity2, kLocWeightV, kLocKValues1, kLocKValues2,
    // outside flash routines
    kProcFactorL1, kProcFactorL2, kProcFactorV, kProcFactorsFixed, kFlashPH, kEnthalpyPV, kFlashPV, kEnthalpyTV,
    kFlashTV, kEnthalpyTP, kFlash, kProcDensityV, kProcDensityL1, kProcMolarDensity1, kProcDensityL2,
    kProcMolarDensity2, kProcWeightL1, kProcWeightL2, kProcWeightV, kProcKValues1, kProcKValues2,
    kStatements
};
static_assert(kLock1 == 16 && kLock2 == 17 && kFlashPH == 58 && kFlash == 64 && kStatements == 75);

// What the host is told of each call site: its identifier, the mode its procedure is built with and
// the flag of its equations (1 for the fits). Equations have no entry.
struct CallSite {
    int32_t id, mode, flag;
};
constexpr std::array<CallSite, kStatements> kCallSites = [] {
    std::array<CallSite, kStatements> t{};
    t[kFactorL1] = {182059424, 20, 0};
    t[kFactorL2] = {182059536, 20, 0};
    t[kFactorV] = {182059648, 20, 0};
    t[kRigFit] = {181797888, 25, 1};
    t[kRigFitDamped] = {181803488, 25, 1};
    t[kRigStage1] = {182060768, 0, 0};
    t[kRigStage2] = {182060880, 0, 0};
    t[kRigMurphree1] = {182060992, 0, 0};
    t[kRigMurphree2] = {182061104, 0, 0};
    t[kRigEnthalpyV] = {181798000, 0, 0};
    t[kRigDensityV] = {182061328, 0, 0};
    t[kRigEnthalpyL1] = {181800576, 0, 0};
    t[kRigDensityL1] = {182061552, 0, 0};
    t[kRigEnthalpyL2] = {181800128, 0, 0};
    t[kRigDensityL2] = {182061888, 0, 0};
    t[kRigKValues1] = {181801024, 0, 0};
    t[kRigKValues2] = {181797776, 0, 0};
    t[kRigWeightL1] = {182062336, 0, 0};
    t[kRigWeightL2] = {182062448, 0, 0};
    t[kRigWeightV] = {182062560, 0, 0};
    t[kFit] = {181800352, 25, 1};
    t[kFitDamped] = {181799232, 25, 1};
    t[kLocStage1] = {182062896, 0, 0};
    t[kLocStage2] = {182063008, 0, 0};
    t[kLocMurphree1] = {182063120, 0, 0};
    t[kLocMurphree2] = {182063232, 0, 0};
    t[kLocEnthalpyV] = {182063344, 0, 0};
    t[kLocDensityV] = {182063456, 0, 0};
    t[kLocEnthalpyL1] = {182063568, 0, 0};
    t[kLocMassDensityL1] = {182063680, 0, 0};
    t[kLocWeightL1] = {182063792, 0, 0};
    t[kLocEnthalpyL2] = {182064016, 0, 0};
    t[kLocMassDensityL2] = {182064128, 0, 0};
    t[kLocWeightL2] = {182064240, 0, 0};
    t[kLocWeightV] = {182064464, 0, 0};
    t[kLocKValues1] = {182064576, 0, 0};
    t[kLocKValues2] = {182064688, 0, 0};
    t[kProcFactorL1] = {182064800, 20, 0};
    t[kProcFactorL2] = {182064912, 20, 0};
    t[kProcFactorV] = {182065024, 20, 0};
    t[kFlashPH] = {182065248, 100, 0};
    t[kFlashPV] = {182065472, 100, 0};
    t[kFlashTV] = {182065696, 100, 0};
    t[kFlash] = {182065920, 100, 0};
    t[kProcDensityV] = {182066032, 0, 0};
    t[kProcDensityL1] = {182066144, 0, 0};
    t[kProcDensityL2] = {182066368, 0, 0};
    t[kProcWeightL1] = {182066592, 0, 0};
    t[kProcWeightL2] = {182066704, 0, 0};
    t[kProcWeightV] = {182066816, 0, 0};
    t[kProcKValues1] = {181809984, 0, 0};
    t[kProcKValues2] = {181809312, 0, 0};
    return t;
}();

}  // namespace

// ---- assignments --------------------------------------------------------------------------------

void QX_PROPS_FLASH3_EXT::Globals(Assigner& a) { AssignThreePhaseGlobals(*this, a); }

// Assignment 10, before the others and again after them.
void QX_PROPS_FLASH3_EXT::IndexSets(Assigner& a) { a.indexSet(10, QX_KEYCOMPSA_SET1, KeySet(KEYCOMPS.v())); }

void QX_PROPS_FLASH3_EXT::Assignments(Assigner& a) {
    CopyThreePhaseOptions(*this, a, 11);
    AssignKeys(a, 17, KEYCOMPS, KEYCOMPSA);
    a.set(19, VALIDPHASES, "Vapor-Liquid-Liquid");
    // The enclosing model's bounds; an unlinked T or P fails the pass.
    AssignBounds(*this, a, Linked(T), Linked(P), 20);
    a.set(24, VFR.LOWER(), int32_t(-1));
    a.set(25, VFR.UPPER(), int32_t(1001));
    const QX_SetValue& components = Components(*this);
    AssignFixed<QX_POS_SMALL>(a, 26, EFF1, components, 1.0);
    AssignFixed<QX_POS_SMALL>(a, 28, EFF2, components, 1.0);
    AssignFixed<QX_NOTYPE>(a, 30, RESID, components, 0.0);
}

// ---- equations ----------------------------------------------------------------------------------

void QX_PROPS_FLASH3_EXT::Equations(EquationWriter& e) {
    using namespace tessel::expr;
    QX_TEMPERATURE* t = Linked(T);
    QX_PRESSURE* p = Linked(P);
    Fractions *x1 = Linked(X1), *x2 = Linked(X2), *y = Linked(Y);
    QX_LIQFRACTION *lf1 = Linked(LF1), *lf2 = Linked(LF2);
    QX_VAPFRACTION* vf = Linked(VF);
    QX_ENTH_MOL_LIQ *hl1 = Linked(HL1), *hl2 = Linked(HL2);
    QX_ENTH_MOL_VAP* hv = Linked(HV);
    QX_DENS_MOL_VAP* rhov = Linked(RHOV);
    QX_MOLWEIGHT* mwv = Linked(MWV);
    QX_EFFICTYPE* efftype = Linked(EFFTYPE);
    if (!t || !p || !x1 || !x2 || !y || !lf1 || !lf2 || !vf || !hl1 || !hl2 || !hv || !rhov || !mwv || !efftype)
        return e.fail(tessel::ports::kUnresolvedReference);
    const ThreePhaseState s{*t, *p, *x1, *x2, *y, *lf1, *lf2, *vf, *hl1, *hl2, *hv, *rhov, *mwv, *efftype};
    ThreePhase w(*this, e, s, 3);
    const QX_SetValue& components = w.components;
    if (!Complete(components, *x1, *x2, *y, Z, EFF1, EFF2, YIN, RESID, K1, K2))
        return e.fail(tessel::ports::kUnresolvedReference);
    auto site = [&](Statement n) {
        const CallSite& c = kCallSites[n];
        return Site{.statement = c.id, .mode = c.mode, .flag = c.flag, .list = &m_ComponentList};
    };
    auto id = [](Statement n) { return kCallSites[n].id; };
    const Over<decltype(EFF1)> eff1{EFF1, components}, eff2{EFF2, components};
    const Over<decltype(YIN)> yin{YIN, components};
    const Over<decltype(RESID)> resid{RESID, components};
    const Over<decltype(K1)> k1{K1, components}, k2{K2, components};
    const QX_StrSetValue keySet = KeySet(e.val(KEYCOMPS));
    const KeyTexts keys{KEYCOMPSA, keySet};
    // The local model fitted at the current state: its handle and the two liquids' stability locks.
    auto fit = [&](Statement undamped, Statement damped) {
        const int damping = w.is(PROPDAMPING, "Off") ? 0 : 1;
        e.call<QXProc_PFLASH3KC_PAR>("Loc_flash3_par", 3, site(damping ? damped : undamped), *t, *p, w.x1, w.x2, w.y,
                                     *lf1, *lf2, k1, k2, *hl1, *hl2, *hv, RHOML1, RHOML2, RHOL1, RHOL2, *rhov, MWL1, MWL2,
                                     *mwv, damping, LIQIDMETHOD, keys, DSID, LOCK1, LOCK2);
    };

    w.fractions();
    if (w.equationBasis()) {
        w.balances("Comp_constraint");
        if (w.is(FLASHBASIS, "Equation")) w.phaseFactorCalls(id(kFactorL1), id(kFactorL2), id(kFactorV));
        else w.smoothed();
        if (w.is(PROPMODE, "Rigorous")) {
            if (w.is(LLSTABILITYCHECK, "On")) {
                fit(kRigFit, kRigFitDamped);
            } else {
                e.eq(kLock1, 3, identity(LOCK1));
                e.eq(kLock2, 3, identity(LOCK2));
            }
            if (w.is(*efftype, "Vaporization")) {
                e.call<QXProc_PYKX>("Rig_Equilibrium1a", 3, site(kRigStage1), w.y, w.x1, eff1, LOCK1, *t, *p,
                                    VALIDPHASES, resid);
                e.call<QXProc_PYKX>("Rig_Equilibrium2a", 3, site(kRigStage2), w.y, w.x2, eff2, LOCK2, *t, *p,
                                    VALIDPHASES, resid);
            } else {
                e.call<QXProc_PYKX_MURPHREE>("Rig_Equilibrium1b", 3, site(kRigMurphree1), w.y, w.x1, eff1, LOCK1, yin,
                                             *t, *p, VALIDPHASES, resid);
                e.call<QXProc_PYKX_MURPHREE>("Rig_Equilibrium2b", 3, site(kRigMurphree2), w.y, w.x2, eff2, LOCK2, yin,
                                             *t, *p, VALIDPHASES, resid);
            }
            w.enthalpyVapour("Rig_enth_mol_vap", id(kRigEnthalpyV));
            w.densityVapour("Rig_dens_mol_vap", id(kRigDensityV));
            w.enthalpyLiquid("Rig_enth_mol_liq1", id(kRigEnthalpyL1), w.x1, *hl1);
            w.densityLiquid("Rig_dens_mol_liq1", id(kRigDensityL1), w.x1, RHOL1);
            w.molarDensity("Rig_mole_dens_liq1", RHOML1, MWL1, RHOL1);
            w.enthalpyLiquid("Rig_enth_mol_liq2", id(kRigEnthalpyL2), w.x2, *hl2);
            w.densityLiquid("Rig_dens_mol_liq2", id(kRigDensityL2), w.x2, RHOL2);
            w.molarDensity("Rig_mole_dens_liq2", RHOML2, MWL2, RHOL2);
            w.kvalues("Rig_kvalues1", id(kRigKValues1), w.x1, k1);
            w.kvalues("Rig_kvalues2", id(kRigKValues2), w.x2, k2);
            w.weight("Rig_MW_liq1", id(kRigWeightL1), w.x1, MWL1);
            w.weight("Rig_MW_liq2", id(kRigWeightL2), w.x2, MWL2);
            w.weight("Rig_MW_vap", id(kRigWeightV), w.y, *mwv);
            return;
        }

        // The local mode: the fit, each component's equilibrium with both liquids, the evaluators.
        fit(kFit, kFitDamped);
        const bool vaporization = w.is(*efftype, "Vaporization");
        w.forEachComponent([&](QX_StringSetIter& i, const char* c) {
            if (vaporization) {
                e.call<QXProc_PYKXL>("Loc_Equilibrium1a", 3, site(kLocStage1), (*y)(c), (*x1)(c), EFF1(c), LOCK1, *t,
                                     *p, i, DSID, 1, RESID(c));
                e.call<QXProc_PYKXL>("Loc_Equilibrium2a", 3, site(kLocStage2), (*y)(c), (*x2)(c), EFF2(c), LOCK2, *t,
                                     *p, i, DSID, 2, RESID(c));
            } else {
                e.call<QXProc_PYKX_MURPHREEL>("Loc_Equilibrium1b", 3, site(kLocMurphree1), (*y)(c), (*x1)(c), EFF1(c),
                                              LOCK1, YIN(c), *t, *p, i, DSID, 1, RESID(c));
                e.call<QXProc_PYKX_MURPHREEL>("Loc_Equilibrium2b", 3, site(kLocMurphree2), (*y)(c), (*x2)(c), EFF2(c),
                                              LOCK2, YIN(c), *t, *p, i, DSID, 2, RESID(c));
            }
        });
        e.call<QXProc_PENTH_MOL_VAPL>("Loc_enth_mol_vap", 3, site(kLocEnthalpyV), *t, *p, w.y, DSID, *hv);
        e.call<QXProc_PDENS_MOL_VAPL>("Loc_dens_mol_vap", 3, site(kLocDensityV), *t, *p, DSID, *rhov);
        e.call<QXProc_PENTH_MOL_LIQL>("Loc_enth_mol_liq1", 3, site(kLocEnthalpyL1), *t, w.x1, DSID, 1, *hl1);
        e.call<QXProc_PDENS_MASS_LIQL>("Loc_dens_mass_liq1", 3, site(kLocMassDensityL1), *t, DSID, 1, RHOML1);
        e.call<QXProc_PMOLWEIGHTL>("Loc_MW_liq1", 3, site(kLocWeightL1), w.x1, DSID, MWL1);
        w.molarDensity("Loc_mole_dens_liq1", RHOML1, MWL1, RHOL1);
        e.call<QXProc_PENTH_MOL_LIQL>("Loc_enth_mol_liq2", 3, site(kLocEnthalpyL2), *t, w.x2, DSID, 2, *hl2);
        e.call<QXProc_PDENS_MASS_LIQL>("Loc_dens_mass_liq2", 3, site(kLocMassDensityL2), *t, DSID, 2, RHOML2);
        e.call<QXProc_PMOLWEIGHTL>("Loc_MW_liq2", 3, site(kLocWeightL2), w.x2, DSID, MWL2);
        w.molarDensity("Loc_mole_dens_liq2", RHOML2, MWL2, RHOL2);
        e.call<QXProc_PMOLWEIGHTL>("Loc_MW_vap", 3, site(kLocWeightV), w.y, DSID, *mwv);
        e.call<QXProc_PKVALUESL>("Loc_kvalues1", 3, site(kLocKValues1), *t, *p, DSID, 1, k1);
        e.call<QXProc_PKVALUESL>("Loc_kvalues2", 3, site(kLocKValues2), *t, *p, DSID, 2, k2);
        return;
    }

    // A key-component three-phase flash routine: the basis names what it is given.
    w.phaseFactorCalls(id(kProcFactorL1), id(kProcFactorL2), id(kProcFactorV));
    w.procedureFlash(
        [&] {
            e.call<QXProc_PFLASH3PHKC>(kFlashPH, 3, site(kFlashPH), *p, H, w.z, RIGOR, LIQIDMETHOD, keys, *t, *vf, w.y,
                                       w.x1, w.x2, *lf2, *hv, *hl1, *hl2);
        },
        [&] {
            e.call<QXProc_PFLASH3PVKC>("Proc_flashPV", 3, site(kFlashPV), *p, *vf, w.z, RIGOR, LIQIDMETHOD, keys, *t,
                                       w.y, w.x1, w.x2, *lf2, *hv, *hl1, *hl2);
        },
        [&] {
            e.call<QXProc_PFLASH3TVKC>("Proc_flashTV", 3, site(kFlashTV), *t, *vf, w.z, RIGOR, LIQIDMETHOD, keys, *p,
                                       w.y, w.x1, w.x2, *lf2, *hv, *hl1, *hl2);
        },
        [&] {
            e.call<QXProc_PFLASH3KC>(kFlash, 3, site(kFlash), *t, *p, w.z, RIGOR, LIQIDMETHOD, keys, w.y, w.x1, w.x2,
                                     *vf, *lf2, *hv, *hl1, *hl2);
        });
    w.densityVapour("Proc_dens_mol_vap", id(kProcDensityV));
    w.densityLiquid("Proc_dens_mol_liq1", id(kProcDensityL1), w.x1, RHOL1);
    w.molarDensity("Proc_mole_dens_liq1", RHOML1, MWL1, RHOL1);
    w.densityLiquid("Proc_dens_mol_liq2", id(kProcDensityL2), w.x2, RHOL2);
    w.molarDensity("Proc_mole_dens_liq2", RHOML2, MWL2, RHOL2);
    w.weight("Proc_MW_liq1", id(kProcWeightL1), w.x1, MWL1);
    w.weight("Proc_MW_liq2", id(kProcWeightL2), w.x2, MWL2);
    w.weight("Proc_MW_vap", id(kProcWeightV), w.y, *mwv);
    w.kvalues("Proc_kvalues1", id(kProcKValues1), w.x1, k1);
    w.kvalues("Proc_kvalues2", id(kProcKValues2), w.x2, k2);
}

// Over the enclosing model's arrays: an unlinked one is an error, kept, and NaN.
double QX_PROPS_FLASH3_EXT::Sigma000000000AE516E0() {
    return ::tessel::GuardedValue("Sigma000000000AE516E0", [&]() -> double { return SumOf(*X1, Components(*this)); });
}
double QX_PROPS_FLASH3_EXT::Sigma000000000AE51820() {
    return ::tessel::GuardedValue("Sigma000000000AE51820", [&]() -> double { return SumOf(*X2, Components(*this)); });
}
double QX_PROPS_FLASH3_EXT::Sigma000000000AE51B60() {
    return ::tessel::GuardedValue("Sigma000000000AE51B60", [&]() -> double { return SumOf(*Y, Components(*this)); });
}
double QX_PROPS_FLASH3_EXT::Sigma000000000AE51FA0() {
    return ::tessel::GuardedValue("Sigma000000000AE51FA0", [&]() -> double { return SumOf(*Y, Components(*this)); });
}
