/*
 * Sets up the defaults and equations of a vapour-liquid-liquid flash whose state variables belong
 * to an enclosing model. Equations resolves those links, checks that each indexed array covers the
 * components, and hands both to a ThreePhase helper that writes many of the rows. The options then
 * choose one of three forms: equations with rigorous property calls, equations with a fitted local
 * property model, or a single call to a flash routine. All three write to the same variables, so a
 * pass must end after exactly one of them.
 */
#include "tessel/properties/flash3_ext.h"

#include "tessel/procedures/fitting.h"
#include "tessel/procedures/flash.h"
#include "tessel/procedures/propmod.h"
#include "tessel/procedures/stage.h"

#include "three_phase.h"

QX_CONTAINER_DEFINE(QX_PROPS_FLASH3_EXT, "Model", "PROPS_FLASH3_EXT", QX_PROPS_FLASH3_EXT_MEMBERS)
QX_EXPORT_TYPE(QX_PROPS_FLASH3_EXT, PROPS_FLASH3_EXT)

using namespace tessel::properties;

// ---- assignments --------------------------------------------------------------------------------

void QX_PROPS_FLASH3_EXT::Globals(Assigner& a) { AssignThreePhaseGlobals(*this, a); }

// Assignment 10, before the others and again after them.
void QX_PROPS_FLASH3_EXT::IndexSets(Assigner& a) { a.indexSet(10, QX_KEYCOMPSA_SET1, KeySet(KEYCOMPS.v())); }

void QX_PROPS_FLASH3_EXT::Assignments(Assigner& a) {
    // The numbers identify the assignments and must not overlap. A helper may use several from the
    // one it is given: AssignKeys at 17 uses 17 and 18, so VALIDPHASES starts at 19.
    CopyThreePhaseOptions(*this, a, 11);
    AssignKeys(a, 17, KEYCOMPS, KEYCOMPSA);
    a.set(19, VALIDPHASES, "Vapor-Liquid-Liquid");
    // The enclosing model's bounds; an unlinked T or P fails the pass.
    AssignBounds(*this, a, Linked(T), Linked(P), 20);
    // Set directly because AssignVfrBounds would write an upper bound of 2 instead of 1001.
    a.set(24, VFR.LOWER(), int32_t(-1));
    a.set(25, VFR.UPPER(), int32_t(1001));
    const QX_SetValue& components = Components(*this);
    // AssignFixed writes the specifications under the number given and the values under the next.
    // EFF1 takes 26 and 27, EFF2 takes 28 and 29, and RESID takes 30 and 31.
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
    // Every pointer is dereferenced when the state below is built, so one unlinked reference has
    // to end the pass here.
    if (!t || !p || !x1 || !x2 || !y || !lf1 || !lf2 || !vf || !hl1 || !hl2 || !hv || !rhov || !mwv || !efftype)
        return e.fail(tessel::ports::kUnresolvedReference);
    const ThreePhaseState s{*t, *p, *x1, *x2, *y, *lf1, *lf2, *vf, *hl1, *hl2, *hv, *rhov, *mwv, *efftype};
    ThreePhase w(*this, e, s);
    const QX_SetValue& components = w.components;
    // The rows below index these arrays by component name without testing the result, so an
    // element lacking for even one component refuses the pass. An array newly indexed below
    // belongs in this list too.
    if (!Complete(components, *x1, *x2, *y, Z, EFF1, EFF2, YIN, RESID, K1, K2))
        return e.fail(tessel::ports::kUnresolvedReference);
    using S = Statements;
    QX_COMPONENTLISTNAME* list = &m_ComponentList;
    const Over<decltype(EFF1)> eff1{EFF1, components}, eff2{EFF2, components};
    const Over<decltype(YIN)> yin{YIN, components};
    const Over<decltype(RESID)> resid{RESID, components};
    const Over<decltype(K1)> k1{K1, components}, k2{K2, components};
    const QX_StrSetValue keySet = KeySet(e.val(KEYCOMPS));
    // KeyTexts holds references to KEYCOMPSA and keySet, so keySet must stay in scope for as long
    // as keys is passed to calls.
    const KeyTexts keys{KEYCOMPSA, keySet};
    // The local model fitted at the current state: its handle and the two liquids' stability locks.
    auto fit = [&](tessel::frame::Statement undamped, tessel::frame::Statement damped) {
        // Any setting other than "Off" counts as damped. The flag goes to the routine and also
        // picks the statement, so the two always agree.
        const int damping = w.is(PROPDAMPING, "Off") ? 0 : 1;
        e.call<QXProc_PFLASH3KC_PAR>(damping ? damped : undamped, list, *t, *p, w.x1, w.x2, w.y, *lf1, *lf2, k1, k2,
                                     *hl1, *hl2, *hv, RHOML1, RHOML2, RHOL1, RHOL2, *rhov, MWL1, MWL2, *mwv, damping,
                                     LIQIDMETHOD, keys, DSID, LOCK1, LOCK2);
    };

    w.fractions();
    if (w.equationBasis()) {
        w.balances();
        if (w.is(FLASHBASIS, "Equation")) w.phaseFactorCalls(S::FactorL1, S::FactorL2, S::FactorV);
        else w.smoothed();
        // Both property modes share the balances and phase factor rows written above; they differ
        // in how equilibrium and properties are obtained.
        if (w.is(PROPMODE, "Rigorous")) {
            if (w.is(LLSTABILITYCHECK, "On")) {
                // In this mode the fit serves the stability check: the stage calls below read
                // LOCK1 and LOCK2 but take no DSID.
                fit(S::RigFit, S::RigFitDamped);
            } else {
                // With no fit to supply the locks, these rows hold both at zero. Without them the
                // stage calls would use two variables that no row determines.
                e.eq(S::Unlocked1, identity(LOCK1));
                e.eq(S::Unlocked2, identity(LOCK2));
            }
            // Any efficiency type other than "Vaporization" takes the Murphree calls, which need
            // the entering vapour YIN as well. Each call here covers all components at once,
            // through whole arrays.
            if (w.is(*efftype, "Vaporization")) {
                e.call<QXProc_PYKX>(S::RigStage1, list, w.y, w.x1, eff1, LOCK1, *t, *p, VALIDPHASES, resid);
                e.call<QXProc_PYKX>(S::RigStage2, list, w.y, w.x2, eff2, LOCK2, *t, *p, VALIDPHASES, resid);
            } else {
                e.call<QXProc_PYKX_MURPHREE>(S::RigMurphree1, list, w.y, w.x1, eff1, LOCK1, yin, *t, *p, VALIDPHASES,
                                             resid);
                e.call<QXProc_PYKX_MURPHREE>(S::RigMurphree2, list, w.y, w.x2, eff2, LOCK2, yin, *t, *p, VALIDPHASES,
                                             resid);
            }
            w.enthalpyVapour(S::RigEnthalpyV);
            w.densityVapour(S::RigDensityV);
            w.enthalpyLiquid(S::RigEnthalpyL1, w.x1, *hl1);
            w.densityLiquid(S::RigDensityL1, w.x1, RHOL1);
            // MWL1 is used here before the row that ties it to w.x1. These are simultaneous
            // equations, not steps of a calculation.
            w.molarDensity(S::RigMolarDensity1, RHOML1, MWL1, RHOL1);
            w.enthalpyLiquid(S::RigEnthalpyL2, w.x2, *hl2);
            w.densityLiquid(S::RigDensityL2, w.x2, RHOL2);
            w.molarDensity(S::RigMolarDensity2, RHOML2, MWL2, RHOL2);
            w.kvalues(S::RigKValues1, w.x1, k1);
            w.kvalues(S::RigKValues2, w.x2, k2);
            w.weight(S::RigWeightL1, w.x1, MWL1);
            w.weight(S::RigWeightL2, w.x2, MWL2);
            w.weight(S::RigWeightV, w.y, *mwv);
            // Leaving here keeps the local rows from being added for variables the rigorous rows
            // already determine.
            return;
        }

        // The local mode: the fit, each component's equilibrium with both liquids, the evaluators.
        fit(S::Fit, S::FitDamped);
        const bool vaporization = w.is(*efftype, "Vaporization");
        // One call per component and liquid, on single elements. The literal 1 or 2 names the
        // liquid and must match the composition, efficiency and lock passed with it.
        w.forEachComponent([&](QX_StringSetIter& i, const char* c) {
            if (vaporization) {
                e.call<QXProc_PYKXL>(S::LocStage1, list, (*y)(c), (*x1)(c), EFF1(c), LOCK1, *t, *p, i, DSID, 1,
                                     RESID(c));
                e.call<QXProc_PYKXL>(S::LocStage2, list, (*y)(c), (*x2)(c), EFF2(c), LOCK2, *t, *p, i, DSID, 2,
                                     RESID(c));
            } else {
                e.call<QXProc_PYKX_MURPHREEL>(S::LocMurphree1, list, (*y)(c), (*x1)(c), EFF1(c), LOCK1, YIN(c), *t, *p,
                                              i, DSID, 1, RESID(c));
                e.call<QXProc_PYKX_MURPHREEL>(S::LocMurphree2, list, (*y)(c), (*x2)(c), EFF2(c), LOCK2, YIN(c), *t, *p,
                                              i, DSID, 2, RESID(c));
            }
        });
        e.call<QXProc_PENTH_MOL_VAPL>(S::LocEnthalpyV, list, *t, *p, w.y, DSID, *hv);
        // Neither composition nor molecular weight is passed, so DSID is what connects this
        // density to the fitted state. The liquid densities and K-values work the same way.
        e.call<QXProc_PDENS_MOL_VAPL>(S::LocDensityV, list, *t, *p, DSID, *rhov);
        e.call<QXProc_PENTH_MOL_LIQL>(S::LocEnthalpyL1, list, *t, w.x1, DSID, 1, *hl1);
        e.call<QXProc_PDENS_MASS_LIQL>(S::LocMassDensityL1, list, *t, DSID, 1, RHOML1);
        e.call<QXProc_PMOLWEIGHTL>(S::LocWeightL1, list, w.x1, DSID, MWL1);
        // The local routine yields the mass density and this row gives the molar one. In the other
        // two forms the density call is made on RHOL1 and the same relation gives RHOML1.
        w.molarDensity(S::LocMolarDensity1, RHOML1, MWL1, RHOL1);
        e.call<QXProc_PENTH_MOL_LIQL>(S::LocEnthalpyL2, list, *t, w.x2, DSID, 2, *hl2);
        e.call<QXProc_PDENS_MASS_LIQL>(S::LocMassDensityL2, list, *t, DSID, 2, RHOML2);
        e.call<QXProc_PMOLWEIGHTL>(S::LocWeightL2, list, w.x2, DSID, MWL2);
        w.molarDensity(S::LocMolarDensity2, RHOML2, MWL2, RHOL2);
        e.call<QXProc_PMOLWEIGHTL>(S::LocWeightV, list, w.y, DSID, *mwv);
        e.call<QXProc_PKVALUESL>(S::LocKValues1, list, *t, *p, DSID, 1, k1);
        e.call<QXProc_PKVALUESL>(S::LocKValues2, list, *t, *p, DSID, 2, k2);
        return;
    }

    // A key-component three-phase flash routine: the basis names what it is given.
    w.phaseFactorCalls(S::ProcFactorL1, S::ProcFactorL2, S::ProcFactorV);
    // The four callbacks are told apart by position: pressure and enthalpy, pressure and vapour
    // fraction, temperature and vapour fraction, temperature and pressure. Arguments before keys
    // are given and those after it are results, so T, P and VF change sides from one call to the
    // next.
    w.procedureFlash(
        [&] {
            e.call<QXProc_PFLASH3PHKC>(S::FlashPH, list, *p, H, w.z, RIGOR, LIQIDMETHOD, keys, *t, *vf, w.y, w.x1, w.x2,
                                       *lf2, *hv, *hl1, *hl2);
        },
        [&] {
            e.call<QXProc_PFLASH3PVKC>(S::FlashPV, list, *p, *vf, w.z, RIGOR, LIQIDMETHOD, keys, *t, w.y, w.x1, w.x2,
                                       *lf2, *hv, *hl1, *hl2);
        },
        [&] {
            e.call<QXProc_PFLASH3TVKC>(S::FlashTV, list, *t, *vf, w.z, RIGOR, LIQIDMETHOD, keys, *p, w.y, w.x1, w.x2,
                                       *lf2, *hv, *hl1, *hl2);
        },
        [&] {
            e.call<QXProc_PFLASH3KC>(S::Flash, list, *t, *p, w.z, RIGOR, LIQIDMETHOD, keys, w.y, w.x1, w.x2, *vf, *lf2,
                                     *hv, *hl1, *hl2);
        });
    // The flash routines already return the three enthalpies, so this form adds rows just for
    // densities, weights and K-values. An enthalpy row here would determine the same variable
    // twice.
    w.densityVapour(S::ProcDensityV);
    w.densityLiquid(S::ProcDensityL1, w.x1, RHOL1);
    w.molarDensity(S::ProcMolarDensity1, RHOML1, MWL1, RHOL1);
    w.densityLiquid(S::ProcDensityL2, w.x2, RHOL2);
    w.molarDensity(S::ProcMolarDensity2, RHOML2, MWL2, RHOL2);
    w.weight(S::ProcWeightL1, w.x1, MWL1);
    w.weight(S::ProcWeightL2, w.x2, MWL2);
    w.weight(S::ProcWeightV, w.y, *mwv);
    w.kvalues(S::ProcKValues1, w.x1, k1);
    w.kvalues(S::ProcKValues2, w.x2, k2);
}

// Over the enclosing model's arrays: an unlinked one is an error, kept, and NaN.
double QX_PROPS_FLASH3_EXT::Sigma000000000AE516E0() {
    // Dereferencing X1 selects the SumOf overload for a plain array. Passing X1 itself would
    // select the one for links, which returns 0 when unlinked and so hides the error.
    return ::tessel::GuardedValue("Sigma000000000AE516E0", [&]() -> double { return SumOf(*X1, Components(*this)); });
}
double QX_PROPS_FLASH3_EXT::Sigma000000000AE51820() {
    return ::tessel::GuardedValue("Sigma000000000AE51820", [&]() -> double { return SumOf(*X2, Components(*this)); });
}
double QX_PROPS_FLASH3_EXT::Sigma000000000AE51B60() {
    return ::tessel::GuardedValue("Sigma000000000AE51B60", [&]() -> double { return SumOf(*Y, Components(*this)); });
}
double QX_PROPS_FLASH3_EXT::Sigma000000000AE51FA0() {
    // The same sum over Y as the member above, under its own name; a change to one has to be
    // repeated in the other to keep them equal.
    return ::tessel::GuardedValue("Sigma000000000AE51FA0", [&]() -> double { return SumOf(*Y, Components(*this)); });
}
