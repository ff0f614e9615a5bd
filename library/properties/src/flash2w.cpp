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
    QX_REALPARAMETER* mww = Linked(MWW);
    QX_STRINGPARAMETER* waterId = Linked(WATERID);
    if (!mww || !waterId) return e.fail(tessel::ports::kUnresolvedReference);
    const State s{T, P, X1, X2, Y, LF1, LF2, VF, HL1, HL2, HV, RHOV, MWV, EFFTYPE};
    FreeWater w(*this, e, s, 4, *mww, e.val(*waterId));
    if (!w.complete()) return e.fail(tessel::ports::kUnresolvedReference);
    const Over<decltype(SFLOWC)> segments{SFLOWC, e.val(SEGMENTS)};
    const bool plain = w.is(POLYMERPROP, "No");
    w.fractions();
    w.waterWeight(3, 3);
    if (w.equationBasis()) {
        if (!w.rigorousAfter({181828576, 181826896, 181830704},
                             {181832496, 181828352, 181828688, 181828912, 181829024, 181830256, 181829360, 181830368,
                              181829472, 181825776, 181832048, 181831488, 181831600}))
            return;
        w.densityVapour("Rig_dens_mol_vap", 181825664);
        w.liquid1Density("Rig_mole_dens_liq1");
        w.waterDensity("Rig_mole_dens_liq2");
        w.weightLiquid1("Rig_MW_liq1", 181826224);
        w.weightVapour("Rig_MW_vap", 181831040);
        w.enthalpyVapour("Rig_enth_mol_vap", 181831936);
        w.densityWater("Rig_dens_mol_liq2", 181826448);
        w.enthalpyWater("Rig_enth_mol_liq2", 181826560);
        if (plain) {
            w.densityLiquid1("Rig_dens_mol_liq1", 181828800);
            w.enthalpyLiquid1("Rig_enth_mol_liq1", 181829696);
            w.kvalues1("Rig_kvalues1", 181827344);
            w.kvalues2("Rig_kvalues2", 181831264);
            return w.rigorousStage(181826672, 181826784);
        }
        w.polymerDensity(32, 181827120, segments);
        w.polymerEnthalpy(33, 181828016, segments);
        w.polymerKvalues(34, 181827232, 181832272, segments);
        return w.polymerStage(36);
    }

    // A three-phase flash routine: the basis names what it is given.
    w.phaseFactorCalls(181825888, 181829584, 181829808);
    w.procedureFlash({181830816, 181832608, 181826000, 181826112, 178762208, 178780464, 184115408, 184116640}, plain,
                     segments);
    w.densityVapour("Proc_dens_mol_vap", 184113392);
    w.densityWater("Proc_dens_mol_liq2", 184114064);
    w.liquid1Density("Proc_mole_dens_liq1");
    w.waterDensity("Proc_mole_dens_liq2");
    w.weightLiquid1("Proc_MW_liq1", 184117424);
    w.weightVapour("Proc_MW_vap", 184114960);
    if (plain) {
        w.densityLiquid1("Proc_dens_mol_liq1", 184116080);
        w.kvalues1("Proc_kvalues1", 184120224);
        w.kvalues2("Proc_kvalues2", 184117760);
    } else {
        w.polymerDensity(82, 184118320, segments);
        w.polymerKvalues(83, 184120112, 184120448, segments);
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
    FreeWater w(*this, e, s, 4, *mww, e.val(*waterId));
    if (!w.complete()) return e.fail(tessel::ports::kUnresolvedReference);

    w.fractions();
    w.waterWeight(3, 3);
    if (w.equationBasis()) {
        if (!w.rigorousAfter({184118880, 184117536, 184116864},
                             {184119328, 184119440, 184119776, 184120000, 184126608, 184121792, 184123696, 184122912,
                              184125936, 184123472, 184127280, 184123248, 184127616}))
            return;
        // The stage equilibrium first, then every property in one order.
        w.rigorousStage(184114848, 184116976);
        w.densityVapour("Rig_dens_mol_vap", 184117312);
        w.densityLiquid1("Rig_dens_mol_liq1", 184117088);
        w.densityWater("Rig_dens_mol_liq2", 184117200);
        w.liquid1Density("Rig_mole_dens_liq1");
        w.waterDensity("Rig_mole_dens_liq2");
        w.weightLiquid1("Rig_MW_liq1", 184119664);
        w.weightVapour("Rig_MW_vap", 184119104);
        w.enthalpyVapour("Rig_enth_mol_vap", 184115184);
        w.enthalpyLiquid1("Rig_enth_mol_liq1", 184115296);
        w.enthalpyWater("Rig_enth_mol_liq2", 184118544);
        w.kvalues1("Rig_kvalues1", 184117648);
        w.kvalues2("Rig_kvalues2", 184118656);
        return;
    }

    w.phaseFactorCalls(184122016, 184123360, 184124704);
    w.procedureFlash([&] { w.flashPH(54, 184122688); }, [&] { w.flashPV(184125712); }, [&] { w.flashTV(184127056); },
                     [&] { w.flashTP(60, 184123808); });
    w.densityVapour("Proc_dens_mol_vap", 184121120);
    w.densityLiquid1("Proc_dens_mol_liq1", 184127504);
    w.densityWater("Proc_dens_mol_liq2", 184125824);
    w.liquid1Density("Proc_mole_dens_liq1");
    w.waterDensity("Proc_mole_dens_liq2");
    w.weightLiquid1("Proc_MW_liq1", 184123584);
    w.weightVapour("Proc_MW_vap", 184124816);
    w.kvalues1("Proc_kvalues1", 184122352);
    w.kvalues2("Proc_kvalues2", 184126272);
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
