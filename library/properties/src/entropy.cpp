/*
 * Turns the text in VALIDPHASES into one phase case and writes the statements that give the molar
 * entropy S for it. Each phase gets either one rigorous procedure call or a fit followed by a
 * local evaluation that takes the same handle. Single-phase cases write straight into S; the
 * others write a value per phase and tie these to S through the phase fractions.
 */
#include "tessel/properties/entropy.h"

#include "tessel/procedures/entropy.h"
#include "tessel/procedures/fitting.h"
#include "tessel/procedures/propmod.h"

QX_CONTAINER_DEFINE(QX_PROPS_ENTR, "Model", "PROPS_ENTR", QX_PROPS_ENTR_MEMBERS)
QX_EXPORT_TYPE(QX_PROPS_ENTR, PROPS_ENTR)

using namespace tessel::properties;

namespace {

enum class Phases { VaporOnly, LiquidOnly, VaporLiquid, VaporLiquidFreeWater, VaporLiquidLiquid, None };

// The index of the matching text is cast to Phases, so the table and the enumerators must keep the
// same order: "Vapor-Liquid" sits at index 2 and gives VaporLiquid. None comes after them and has
// no text of its own.
Phases PhasesOf(const char* text) {
    static constexpr const char* kTexts[] = {"Vapor-Only", "Liquid-Only", "Vapor-Liquid", "Vapor-Liquid-FreeWater",
                                             "Vapor-Liquid-Liquid"};
    for (int k = 0; k < int(std::size(kTexts)); ++k)
        if (Is(text, kTexts[k])) return Phases(k);
    return Phases::None;
}

// The entropy of one phase: rigorous, or a fitted local model and its evaluator.
struct PhaseRows {
    // All three share one type, so a braced list in the wrong order still compiles. Equations uses
    // rigorous alone, or par and local as a pair.
    tessel::frame::Statement rigorous, par, local;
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
    using R = Statements;
    QX_COMPONENTLISTNAME* list = &m_ComponentList;
    using Composition = decltype(Y);
    auto vapour = [&](PhaseRows s, QX_ENTR_MOL& out) {
        const Over<Composition> y{Y, components};
        // Returning here keeps the fit and the local call out of a rigorous model.
        if (rigorous) return e.call<QXProc_PENTR_MOL_VAP>(s.rigorous, list, T, P, y, out);
        e.call<QXProc_PVAP_ENTR_PAR>(s.par, list, T, P, y, DSIDV);
        e.call<QXProc_PENTR_MOL_VAPL>(s.local, list, T, P, y, DSIDV, out);
    };
    auto liquid = [&](PhaseRows s, Composition& x, QX_NOTYPE& handle, QX_ENTR_MOL& out) {
        const Over<Composition> xc{x, components};
        if (rigorous) return e.call<QXProc_PENTR_MOL_LIQ>(s.rigorous, list, T, P, xc, out);
        e.call<QXProc_PLIQ_ENTR_PAR>(s.par, list, T, P, xc, handle);
        // The evaluator takes no P: pressure reaches the local liquid entropy through the fit
        // above.
        e.call<QXProc_PENTR_MOL_LIQL>(s.local, list, T, xc, handle, out);
    };
    // S = (VF SV + LF1 SL1) + LF2 SL2, the three-phase form.
    auto threePhase = [&] {
        // With VF 0.5, LF1 0.3, LF2 0.2 and phase entropies 100, 60 and 50, S is 50 + 18 + 10 =
        // 78.
        e.eq(R::MolarEntropy, S - (VF * SV + LF1 * SL1 + LF2 * SL2));
    };
    switch (phases) {
    case Phases::VaporOnly:
        // With one phase the result goes into S itself, so no mixing equation follows.
        vapour({R::VapourOnly, R::VapourOnlyFit, R::VapourOnlyLocal}, S);
        break;
    case Phases::LiquidOnly:
        liquid({R::LiquidOnly, R::LiquidOnlyFit, R::LiquidOnlyLocal}, X,
               DSIDL1, S);
        break;
    case Phases::VaporLiquid:
        vapour({R::Vapour, R::VapourFit, R::VapourLocal}, SV);
        liquid({R::Liquid, R::LiquidFit, R::LiquidLocal}, X,
               DSIDL1, SL);
        e.eq(R::MolarEntropy, S - (VF * SV + LF * SL));
        break;
    case Phases::VaporLiquidFreeWater:
        vapour({R::WaterVapour, R::WaterVapourFit, R::WaterVapourLocal}, SV);
        liquid({R::WaterLiquid, R::WaterLiquidFit, R::WaterLiquidLocal},
               X1, DSIDL1, SL1);
        // Free water: no composition.
        if (rigorous) {
            e.call<QXProc_PENTR_MOL_WAT>(R::Water, list, T, P, SL2);
        } else {
            e.call<QXProc_PWAT_ENTR_PAR>(R::WaterFit, list, T, P, DSIDL2);
            e.call<QXProc_PENTR_MOL_WATL>(R::WaterLocal, list, T, DSIDL2, SL2);
        }
        threePhase();
        break;
    case Phases::VaporLiquidLiquid:
        vapour({R::TwoVapour, R::TwoVapourFit, R::TwoVapourLocal}, SV);
        liquid({R::TwoLiquid1, R::TwoLiquid1Fit, R::TwoLiquid1Local},
               X1, DSIDL1, SL1);
        // The second liquid needs its own handle, since DSIDL1 already serves the first liquid's
        // fit.
        liquid({R::TwoLiquid2, R::TwoLiquid2Fit, R::TwoLiquid2Local},
               X2, DSIDL2, SL2);
        threePhase();
        break;
    case Phases::None: break;
    }
}
