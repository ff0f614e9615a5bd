#include "tessel/properties/entropy.h"

#include "tessel/procedures/entropy.h"
#include "tessel/procedures/fitting.h"
#include "tessel/procedures/propmod.h"

QX_CONTAINER_DEFINE(QX_PROPS_ENTR, "Model", "PROPS_ENTR", QX_PROPS_ENTR_MEMBERS)
QX_EXPORT_TYPE(QX_PROPS_ENTR, PROPS_ENTR)

using namespace tessel::properties;
using Site = tessel::frame::EquationWriter::Site;

namespace {

enum class Phases { VaporOnly, LiquidOnly, VaporLiquid, VaporLiquidFreeWater, VaporLiquidLiquid, None };

Phases PhasesOf(const char* text) {
    static constexpr const char* kTexts[] = {"Vapor-Only", "Liquid-Only", "Vapor-Liquid", "Vapor-Liquid-FreeWater",
                                             "Vapor-Liquid-Liquid"};
    for (int k = 0; k < int(std::size(kTexts)); ++k)
        if (KWValue::CompareCI(text, kTexts[k]) == 0) return Phases(k);
    return Phases::None;
}

// The entropy of one phase with a composition: rigorous, or a fitted local model and its evaluator.
struct PhaseSites {
    const char* rigorousLabel;
    int32_t rigorous;
    const char* parLabel;
    int32_t par;
    const char* localLabel;
    int32_t local;
};

}  // namespace

void QX_PROPS_ENTR::Assignments(Assigner& a) {
    AssignModeAndLimits(*this, a, &T, &P);
    const QX_SetValue& components = Components(*this);
    AssignEvenly(a, 11, Y, components);
    AssignEvenly(a, 12, X, components);
    AssignEvenly(a, 13, X1, components);
    AssignEvenly(a, 14, X2, components);
}

void QX_PROPS_ENTR::Equations(EquationWriter& e) {
    using namespace tessel::expr;
    const Phases phases = PhasesOf(e.val(VALIDPHASES));
    if (phases == Phases::None) return;   // a text that names no case adds nothing
    const bool rigorous = IsRigorous(e.val(PROPMODE));
    const QX_SetValue& components = Components(*this, e);
    auto site = [&](int32_t statement, int32_t mode = 0, int32_t torn = 0) {
        return Site{.statement = statement, .mode = mode, .flag = torn, .list = &m_ComponentList};
    };
    using Composition = decltype(Y);
    auto vapour = [&](const PhaseSites& s, QX_ENTR_MOL& out) {
        const Over<Composition> y{Y, components};
        if (rigorous) return e.call<QXProc_PENTR_MOL_VAP>(s.rigorousLabel, 1, site(s.rigorous), T, P, y, out);
        e.call<QXProc_PVAP_ENTR_PAR>(s.parLabel, 1, site(s.par, 5, 1), T, P, y, DSIDV);
        e.call<QXProc_PENTR_MOL_VAPL>(s.localLabel, 1, site(s.local), T, P, y, DSIDV, out);
    };
    auto liquid = [&](const PhaseSites& s, Composition& x, QX_NOTYPE& handle, QX_ENTR_MOL& out) {
        const Over<Composition> xc{x, components};
        if (rigorous) return e.call<QXProc_PENTR_MOL_LIQ>(s.rigorousLabel, 1, site(s.rigorous), T, P, xc, out);
        e.call<QXProc_PLIQ_ENTR_PAR>(s.parLabel, 1, site(s.par, 5, 1), T, P, xc, handle);
        e.call<QXProc_PENTR_MOL_LIQL>(s.localLabel, 1, site(s.local), T, xc, handle, out);
    };
    // S = (VF SV + LF1 SL1) + LF2 SL2, the three-phase form.
    auto threePhase = [&] {
        e.eq("Molar_Entropy", 1, S - (VF * SV + LF1 * SL1 + LF2 * SL2));
    };
    switch (phases) {
    case Phases::VaporOnly:
        vapour({"Rig_entr_mol_vap", 184029840, "Local_Property_Params", 184031408, "Local_Entropy", 184028048}, S);
        break;
    case Phases::LiquidOnly:
        liquid({"Rig_entr_mol_liq", 184030848, "Local_Property_Params", 184028720, "Local_Entropy", 184031744}, X,
               DSIDL1, S);
        break;
    case Phases::VaporLiquid:
        vapour({"Rig_entr_mol_vap", 184034208, "Local_Property_Params_v", 184032864, "Local_Entropy_v", 184027488}, SV);
        liquid({"Rig_entr_mol_liq", 184028944, "Local_Property_Params_l", 184032976, "Local_Entropy_l", 184031520}, X,
               DSIDL1, SL);
        e.eq("Molar_Entropy", 1, S - (VF * SV + LF * SL));
        break;
    case Phases::VaporLiquidFreeWater:
        vapour({"Rig_entr_mol_vap", 184029056, "Local_Property_Params_v", 184029168, "Local_Entropy_v", 184029280}, SV);
        liquid({"Rig_entr_mol_liq1", 184033088, "Local_Property_Params_l1", 184027712, "Local_Entropy_l1", 184032192},
               X1, DSIDL1, SL1);
        // Free water: no composition.
        if (rigorous) {
            e.call<QXProc_PENTR_MOL_WAT>("Rig_entr_mol_liq2", 1, site(184030736), T, P, SL2);
        } else {
            e.call<QXProc_PWAT_ENTR_PAR>("Local_Property_Params_l2", 1, site(184032304, 5, 1), T, P, DSIDL2);
            e.call<QXProc_PENTR_MOL_WATL>("Local_Entropy_l2", 1, site(184029952), T, DSIDL2, SL2);
        }
        threePhase();
        break;
    case Phases::VaporLiquidLiquid:
        vapour({"Rig_entr_mol_vap", 184027824, "Local_Property_Params_v", 184030288, "Local_Entropy_v", 184032640}, SV);
        liquid({"Rig_entr_mol_liq1", 184030176, "Local_Property_Params_l1", 184033200, "Local_Entropy_l1", 184033312},
               X1, DSIDL1, SL1);
        liquid({"Rig_entr_mol_liq2", 184034432, "Local_Property_Params_l2", 184027600, "Local_Entropy_l2", 184033760},
               X2, DSIDL2, SL2);
        threePhase();
        break;
    case Phases::None: break;
    }
}
