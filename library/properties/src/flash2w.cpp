#include "tessel/properties/flash2w.h"

#include "free_water.h"

QX_CONTAINER_DEFINE(QX_PROPS_FLASH2W, "Model", "PROPS_FLASH2W", QX_PROPS_FLASH2W_MEMBERS)
QX_EXPORT_TYPE(QX_PROPS_FLASH2W, PROPS_FLASH2W)
QX_CONTAINER_DEFINE(QX_PROPS_FLASH2W_EXT, "Model", "PROPS_FLASH2W_EXT", QX_PROPS_FLASH2W_EXT_MEMBERS)
QX_EXPORT_TYPE(QX_PROPS_FLASH2W_EXT, PROPS_FLASH2W_EXT)

using namespace tessel::properties;

namespace {
using State = ThreePhaseState;
}  // namespace

// ---- the free-water flash -----------------------------------------------------------------------

void QX_PROPS_FLASH2W::Assignments(Assigner& a) { AssignFreeWater(*this, a); }

void QX_PROPS_FLASH2W::Equations(EquationWriter& e) {
    using S = Statements;
    QX_REALPARAMETER* mww = Linked(MWW);
    QX_STRINGPARAMETER* waterId = Linked(WATERID);
    if (!mww || !waterId) return e.fail(tessel::ports::kUnresolvedReference);
    const State s{T, P, X1, X2, Y, LF1, LF2, VF, HL1, HL2, HV, RHOV, MWV, EFFTYPE};
    FreeWater w(*this, e, s, *mww, e.val(*waterId));
    if (!w.complete()) return e.fail(tessel::ports::kUnresolvedReference);
    const Over<decltype(SFLOWC)> segments{SFLOWC, e.val(SEGMENTS)};
    const bool plain = w.is(POLYMERPROP, "No");
    w.fractions();
    w.waterWeight();
    if (w.equationBasis()) {
        if (!w.rigorousAfter()) return;
        w.densityVapour(S::RigDensityV);
        w.liquid1Density(S::RigMolarDensity1);
        w.waterDensity(S::RigMolarDensity2);
        w.weightLiquid1(S::RigWeightL1);
        w.weightVapour(S::RigWeightV);
        w.enthalpyVapour(S::RigEnthalpyV);
        w.densityWater(S::RigDensityW);
        w.enthalpyWater(S::RigEnthalpyW);
        if (plain) {
            w.densityLiquid1(S::RigDensityL1);
            w.enthalpyLiquid1(S::RigEnthalpyL1);
            w.kvalues1(S::RigKValues1);
            w.kvalues2(S::RigKValues2);
            return w.rigorousStage();
        }
        w.polymerDensity(S::PolDensityL1, segments);
        w.polymerEnthalpy(S::PolEnthalpyL1, segments);
        w.polymerKvalues(S::PolKValues1, S::PolKValuesW, segments);
        return w.polymerStage();
    }

    // A three-phase flash routine: the basis names what it is given.
    w.phaseFactorCalls(S::ProcFactorL1, S::ProcFactorL2, S::ProcFactorV);
    w.procedureFlash(plain, segments);
    w.densityVapour(S::ProcDensityV);
    w.densityWater(S::ProcDensityW);
    w.liquid1Density(S::ProcMolarDensity1);
    w.waterDensity(S::ProcMolarDensity2);
    w.weightLiquid1(S::ProcWeightL1);
    w.weightVapour(S::ProcWeightV);
    if (plain) {
        w.densityLiquid1(S::ProcDensityL1);
        w.kvalues1(S::ProcKValues1);
        w.kvalues2(S::ProcKValues2);
    } else {
        w.polymerDensity(S::ProcPolDensityL1, segments);
        w.polymerKvalues(S::ProcPolKValues1, S::ProcPolKValuesW, segments);
    }
}

double QX_PROPS_FLASH2W::Sigma000000000AF11540() {
    return ::tessel::GuardedValue("Sigma000000000AF11540", [&]() -> double { return SumOf(Y, Components(*this)); });
}
double QX_PROPS_FLASH2W::Sigma000000000AF11740() {
    return ::tessel::GuardedValue("Sigma000000000AF11740", [&]() -> double { return SumOf(X2, Components(*this)); });
}
double QX_PROPS_FLASH2W::Sigma000000000AF11980() {
    return ::tessel::GuardedValue("Sigma000000000AF11980", [&]() -> double { return SumOf(X1, Components(*this)); });
}
double QX_PROPS_FLASH2W::Sigma000000000AF11C00() {
    return ::tessel::GuardedValue("Sigma000000000AF11C00", [&]() -> double { return SumOf(Y, Components(*this)); });
}

// ---- the free-water flash on an enclosing model's state -----------------------------------------

void QX_PROPS_FLASH2W_EXT::Assignments(Assigner& a) {
    AssignWaterGlobals(*this, a);
    AssignFreeWaterOptions(*this, a, 12);
    // The enclosing model's bounds, on every call.
    AssignBounds(*this, a, Linked(T), Linked(P), 16);
    AssignFreeWaterTail(*this, a, 20);
}

void QX_PROPS_FLASH2W_EXT::Equations(EquationWriter& e) {
    using S = Statements;
    QX_REALPARAMETER* mww = Linked(MWW);
    QX_STRINGPARAMETER* waterId = Linked(WATERID);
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
    if (!mww || !waterId || !t || !p || !x1 || !x2 || !y || !lf1 || !lf2 || !vf || !hl1 || !hl2 || !hv || !rhov || !mwv ||
        !efftype)
        return e.fail(tessel::ports::kUnresolvedReference);
    const State s{*t, *p, *x1, *x2, *y, *lf1, *lf2, *vf, *hl1, *hl2, *hv, *rhov, *mwv, *efftype};
    FreeWater w(*this, e, s, *mww, e.val(*waterId));
    if (!w.complete()) return e.fail(tessel::ports::kUnresolvedReference);

    w.fractions();
    w.waterWeight();
    if (w.equationBasis()) {
        if (!w.rigorousAfter()) return;
        // The stage equilibrium first, then every property in one order.
        w.rigorousStage();
        w.densityVapour(S::RigDensityV);
        w.densityLiquid1(S::RigDensityL1);
        w.densityWater(S::RigDensityW);
        w.liquid1Density(S::RigMolarDensity1);
        w.waterDensity(S::RigMolarDensity2);
        w.weightLiquid1(S::RigWeightL1);
        w.weightVapour(S::RigWeightV);
        w.enthalpyVapour(S::RigEnthalpyV);
        w.enthalpyLiquid1(S::RigEnthalpyL1);
        w.enthalpyWater(S::RigEnthalpyW);
        w.kvalues1(S::RigKValues1);
        w.kvalues2(S::RigKValues2);
        return;
    }

    w.phaseFactorCalls(S::ProcFactorL1, S::ProcFactorL2, S::ProcFactorV);
    w.procedureFlash([&] { w.flashPH(S::FlashPH); }, [&] { w.flashPV(S::FlashPV); }, [&] { w.flashTV(S::FlashTV); },
                     [&] { w.flashTP(S::Flash); });
    w.densityVapour(S::ProcDensityV);
    w.densityLiquid1(S::ProcDensityL1);
    w.densityWater(S::ProcDensityW);
    w.liquid1Density(S::ProcMolarDensity1);
    w.waterDensity(S::ProcMolarDensity2);
    w.weightLiquid1(S::ProcWeightL1);
    w.weightVapour(S::ProcWeightV);
    w.kvalues1(S::ProcKValues1);
    w.kvalues2(S::ProcKValues2);
}

double QX_PROPS_FLASH2W_EXT::Sigma000000000AF19F40() {
    return ::tessel::GuardedValue("Sigma000000000AF19F40", [&]() -> double { return SumOf(X1, Components(*this)); });
}
double QX_PROPS_FLASH2W_EXT::Sigma000000000AF1A4C0() {
    return ::tessel::GuardedValue("Sigma000000000AF1A4C0", [&]() -> double { return SumOf(Y, Components(*this)); });
}
double QX_PROPS_FLASH2W_EXT::Sigma000000000AF1A6C0() {
    return ::tessel::GuardedValue("Sigma000000000AF1A6C0", [&]() -> double { return SumOf(Y, Components(*this)); });
}
double QX_PROPS_FLASH2W_EXT::Sigma000000000AF1A980() {
    return ::tessel::GuardedValue("Sigma000000000AF1A980", [&]() -> double { return SumOf(X2, Components(*this)); });
}
