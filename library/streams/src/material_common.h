// What the material stream's assignment and equation code share beyond the streams' common tests:
// reverse flow and the cases of its switched submodels.
#pragma once
#include "common.h"
#include "tessel/streams/material.h"

namespace tessel::streams {

// Reverse flow: the simulation allows it and the model is pressure driven, tested in that order.
inline bool ReverseFlow(QX_MATERIALSTREAM& s) { return (*s.GLOBALRFLOW).v() && s.PDRIVEN.v(); }
inline bool ReverseFlow(QX_MATERIALSTREAM& s, const EquationWriter& e) {
    return e.val(*s.GLOBALRFLOW) && e.val(s.PDRIVEN);
}

// The switched submodel arrays: the phase case each stands for and the option that picks between a
// plain and an electrolyte model of that case.
enum class Extra { None, EflashNo, EflashYes, TrueNo, TrueYes };
struct Case {
    const char* phases;
    Extra extra;
};
inline constexpr Case kSolid{"Solid-Only", Extra::None};
inline constexpr Case kVapour{"Vapor-Only", Extra::EflashNo};
inline constexpr Case kElectrolyteVapour{"Vapor-Only", Extra::EflashYes};
inline constexpr Case kLiquid{"Liquid-Only", Extra::TrueNo};
inline constexpr Case kElectrolyteLiquid{"Liquid-Only", Extra::TrueYes};
inline constexpr Case kLiquidWater{"Liquid-FreeWater", Extra::None};
inline constexpr Case kTwoPhase{"Vapor-Liquid", Extra::TrueNo};
inline constexpr Case kElectrolyteTwoPhase{"Vapor-Liquid", Extra::TrueYes};
inline constexpr Case kFreeWater{"Vapor-Liquid-FreeWater", Extra::None};
inline constexpr Case kThreePhase{"Vapor-Liquid-Liquid", Extra::None};

// Whether the options select the submodel of a case, forward (open inlet) or reverse (open outlet
// under reverse flow); tests run in order and stop at the first that fails. read(member) gives a
// member's value as the caller must read it.
template <class Read>
bool SelectedReading(QX_MATERIALSTREAM& s, const Case& c, bool reverse, Read&& read) {
    if (!Is(read(s.VALIDPHASES), c.phases)) return false;
    if (reverse) {
        if (!LogicalNot(read(s.OUT_P.m_IsConnected)) || !read(*s.GLOBALRFLOW) || !read(s.PDRIVEN)) return false;
    } else if (!LogicalNot(read(s.IN_F.m_IsConnected))) {
        return false;
    }
    switch (c.extra) {
    case Extra::EflashNo: if (!Is(read(s.EFLASH), "No")) return false; break;
    case Extra::EflashYes: if (!Is(read(s.EFLASH), "Yes")) return false; break;
    case Extra::TrueNo: if (!Is(read(s.TRUECOMPS), "No")) return false; break;
    case Extra::TrueYes: if (!Is(read(s.TRUECOMPS), "Yes")) return false; break;
    case Extra::None: break;
    }
    return Is(read(s.MIXEDSUBSTREAM), "Yes");
}
inline bool Selected(QX_MATERIALSTREAM& s, const Case& c, bool reverse) {
    return SelectedReading(s, c, reverse, [](const auto& member) -> decltype(auto) { return member.v(); });
}
inline bool Selected(QX_MATERIALSTREAM& s, const Case& c, bool reverse, const EquationWriter& e) {
    return SelectedReading(s, c, reverse, [&e](const auto& member) -> decltype(auto) { return e.val(member); });
}

// The set of a model's or port's component list.
template <class Model>
const QX_SetValue& ComponentsOf(Model& m, const EquationWriter& e) {
    return e.val(static_cast<QX_STRINGSET&>(m.m_ComponentList));
}

}  // namespace tessel::streams
