#include "tessel/properties/flash2w_entr.h"

#include "tessel/procedures/entropy.h"

#include "free_water.h"

QX_CONTAINER_DEFINE(QX_PROPS_FLASH2W_ENTR, "Model", "PROPS_FLASH2W_ENTR", QX_PROPS_FLASH2W_ENTR_MEMBERS)
QX_EXPORT_TYPE(QX_PROPS_FLASH2W_ENTR, PROPS_FLASH2W_ENTR)

using namespace tessel::properties;

void QX_PROPS_FLASH2W_ENTR::Assignments(Assigner& a) { AssignFreeWater(*this, a); }

// Group ordinals 1 to 4 hold the fractions, the required vapour fraction, the entropy balance and the
// water's molar weight; everything else is in 5.
void QX_PROPS_FLASH2W_ENTR::Equations(EquationWriter& e) {
    using namespace tessel::expr;
    using R = Statements;
    QX_REALPARAMETER* mww = Linked(MWW);
    QX_STRINGPARAMETER* waterId = Linked(WATERID);
    if (!mww || !waterId) return e.fail(tessel::ports::kUnresolvedReference);
    const ThreePhaseState s{T, P, X1, X2, Y, LF1, LF2, VF, HL1, HL2, HV, RHOV, MWV, EFFTYPE};
    FreeWater w(*this, e, s, *mww, e.val(*waterId));
    if (!w.complete()) return e.fail(tessel::ports::kUnresolvedReference);
    const Over<decltype(SFLOWC)> segments{SFLOWC, e.val(SEGMENTS)};
    const bool plain = w.is(POLYMERPROP, "No");
    using Row = tessel::frame::Statement;
    auto entropyVapour = [&](Row row) { e.call<QXProc_PENTR_MOL_VAP>(row, &m_ComponentList, T, P, w.y, SV); };
    auto entropyWater = [&](Row row) { e.call<QXProc_PENTR_MOL_WAT>(row, &m_ComponentList, T, P, SL2); };
    auto entropyLiquid1 = [&](Row row) { e.call<QXProc_PENTR_MOL_LIQ>(row, &m_ComponentList, T, P, w.x1, SL1); };
    auto polymerEntropy = [&](Row row) {
        e.call<QXProc_PENTR_MOL_LIQP>(row, &m_ComponentList, T, P, w.x1, ZMOMC, segments, SMOMC, SL1);
    };

    w.fractions();
    // S = VF SV + LF1 SL1 + LF2 SL2
    e.eq(R::Entropy, S - (VF * SV + LF1 * SL1 + LF2 * SL2));
    w.waterWeight();
    if (w.equationBasis()) {
        if (!w.rigorousAfter()) return;
        w.densityVapour(R::RigDensityV);
        w.liquid1Density(R::RigMolarDensity1);
        w.waterDensity(R::RigMolarDensity2);
        w.weightLiquid1(R::RigWeightL1);
        w.weightVapour(R::RigWeightV);
        w.enthalpyVapour(R::RigEnthalpyV);
        w.densityWater(R::RigDensityW);
        w.enthalpyWater(R::RigEnthalpyW);
        entropyVapour(R::RigEntropyV);
        entropyWater(R::RigEntropyW);
        if (plain) {
            w.densityLiquid1(R::RigDensityL1);
            w.enthalpyLiquid1(R::RigEnthalpyL1);
            w.kvalues1(R::RigKValues1);
            w.kvalues2(R::RigKValues2);
            entropyLiquid1(R::RigEntropyL1);
            return w.rigorousStage();
        }
        w.polymerDensity(R::PolDensityL1, segments);
        w.polymerEnthalpy(R::PolEnthalpyL1, segments);
        w.polymerKvalues(R::PolKValues1, R::PolKValuesW, segments);
        polymerEntropy(R::PolEntropyL1);
        return w.polymerStage();
    }

    // A three-phase flash routine: the basis names what it is given.
    w.phaseFactorCalls(R::ProcFactorL1, R::ProcFactorL2, R::ProcFactorV);
    w.procedureFlash(plain, segments);
    w.densityVapour(R::ProcDensityV);
    w.densityWater(R::ProcDensityW);
    w.liquid1Density(R::ProcMolarDensity1);
    w.waterDensity(R::ProcMolarDensity2);
    w.weightLiquid1(R::ProcWeightL1);
    w.weightVapour(R::ProcWeightV);
    entropyVapour(R::ProcEntropyV);
    entropyWater(R::ProcEntropyW);
    if (plain) {
        w.densityLiquid1(R::ProcDensityL1);
        w.kvalues1(R::ProcKValues1);
        w.kvalues2(R::ProcKValues2);
        return entropyLiquid1(R::ProcEntropyL1);
    }
    w.polymerDensity(R::ProcPolDensityL1, segments);
    w.polymerKvalues(R::ProcPolKValues1, R::ProcPolKValuesW, segments);
    polymerEntropy(R::ProcPolEntropyL1);
}

double QX_PROPS_FLASH2W_ENTR::Sigma000000000AF21100() {
    return ::tessel::GuardedValue("Sigma000000000AF21100", [&]() -> double { return SumOf(X2, Components(*this)); });
}
double QX_PROPS_FLASH2W_ENTR::Sigma000000000AF218C0() {
    return ::tessel::GuardedValue("Sigma000000000AF218C0", [&]() -> double { return SumOf(Y, Components(*this)); });
}
double QX_PROPS_FLASH2W_ENTR::Sigma000000000AF219C0() {
    return ::tessel::GuardedValue("Sigma000000000AF219C0", [&]() -> double { return SumOf(X1, Components(*this)); });
}
double QX_PROPS_FLASH2W_ENTR::Sigma000000000AF21C80() {
    return ::tessel::GuardedValue("Sigma000000000AF21C80", [&]() -> double { return SumOf(Y, Components(*this)); });
}
