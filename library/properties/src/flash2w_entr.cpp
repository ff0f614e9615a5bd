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
    QX_REALPARAMETER* mww = Linked(MWW);
    QX_STRINGPARAMETER* waterId = Linked(WATERID);
    if (!mww || !waterId) return e.fail(tessel::ports::kUnresolvedReference);
    const ThreePhaseState s{T, P, X1, X2, Y, LF1, LF2, VF, HL1, HL2, HV, RHOV, MWV, EFFTYPE};
    FreeWater w(*this, e, s, 5, *mww, e.val(*waterId));
    if (!w.complete()) return e.fail(tessel::ports::kUnresolvedReference);
    const Over<decltype(SFLOWC)> segments{SFLOWC, e.val(SEGMENTS)};
    const bool plain = w.is(POLYMERPROP, "No");
    auto entropyVapour = [&](const char* name, int32_t id) {
        e.call<QXProc_PENTR_MOL_VAP>(name, 5, w.site(id), T, P, w.y, SV);
    };
    auto entropyWater = [&](const char* name, int32_t id) { e.call<QXProc_PENTR_MOL_WAT>(name, 5, w.site(id), T, P, SL2); };
    auto entropyLiquid1 = [&](const char* name, int32_t id) {
        e.call<QXProc_PENTR_MOL_LIQ>(name, 5, w.site(id), T, P, w.x1, SL1);
    };
    auto polymerEntropy = [&](int n, int32_t id) {
        e.call<QXProc_PENTR_MOL_LIQP>(n, 5, w.site(id), T, P, w.x1, ZMOMC, segments, SMOMC, SL1);
    };

    w.fractions();
    // S = VF SV + LF1 SL1 + LF2 SL2
    e.eq("Entr_constraint", 3, S - (VF * SV + LF1 * SL1 + LF2 * SL2));
    w.waterWeight(4, 4);
    if (w.equationBasis()) {
        if (!w.rigorousAfter({184128512, 184130080, 184133216},
                             {184132320, 184133664, 184133888, 184134000, 184134112, 184133776, 184130192, 184129296,
                              184130416, 184130528, 184134336, 184129408, 184134448}))
            return;
        w.densityVapour("Rig_dens_mol_vap", 184129632);
        w.liquid1Density("Rig_mole_dens_liq1");
        w.waterDensity("Rig_mole_dens_liq2");
        w.weightLiquid1("Rig_MW_liq1", 184131760);
        w.weightVapour("Rig_MW_vap", 184131088);
        w.enthalpyVapour("Rig_enth_mol_vap", 184129072);
        w.densityWater("Rig_dens_mol_liq2", 184133104);
        w.enthalpyWater("Rig_enth_mol_liq2", 184133552);
        entropyVapour("Rig_entr_mol_vap", 184127952);
        entropyWater("Rig_entr_mol_liq2", 184131872);
        if (plain) {
            w.densityLiquid1("Rig_dens_mol_liq1", 184131200);
            w.enthalpyLiquid1("Rig_enth_mol_liq1", 184131984);
            w.kvalues1("Rig_kvalues1", 184129520);
            w.kvalues2("Rig_kvalues2", 184133440);
            entropyLiquid1("Rig_entr_mol_liq1", 184129744);
            return w.rigorousStage(184128064, 184131424);
        }
        w.polymerDensity(36, 184133328, segments);
        w.polymerEnthalpy(37, 184134224, segments);
        w.polymerKvalues(38, 184128736, 184130304, segments);
        polymerEntropy(40, 184132768);
        return w.polymerStage(41);
    }

    // A three-phase flash routine: the basis names what it is given.
    w.phaseFactorCalls(184130864, 184134560, 184130640);
    w.procedureFlash({184131312, 184131536, 184134784, 184132544, 184128288, 184132880, 184137808, 184139824}, plain,
                     segments);
    w.densityVapour("Proc_dens_mol_vap", 184139936);
    w.densityWater("Proc_dens_mol_liq2", 184141280);
    w.liquid1Density("Proc_mole_dens_liq1");
    w.waterDensity("Proc_mole_dens_liq2");
    w.weightLiquid1("Proc_MW_liq1", 184140832);
    w.weightVapour("Proc_MW_vap", 184135904);
    entropyVapour("Proc_entr_mol_vap", 184136016);
    entropyWater("Proc_entr_mol_liq2", 184137136);
    if (plain) {
        w.densityLiquid1("Proc_dens_mol_liq1", 184138256);
        w.kvalues1("Proc_kvalues1", 184140048);
        w.kvalues2("Proc_kvalues2", 184140160);
        return entropyLiquid1("Proc_entr_mol_liq1", 184137920);
    }
    w.polymerDensity(90, 184136464, segments);
    w.polymerKvalues(91, 184140944, 184136576, segments);
    polymerEntropy(93, 184137696);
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
