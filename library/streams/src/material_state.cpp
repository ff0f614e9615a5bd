// The stream's state from its inlet, its molecular weights and density, and a feed's flows.
#include "equations.h"
#include "material_common.h"
#include "tessel/procedures/density.h"
#include "tessel/properties/common.h"

using tessel::frame::EquationWriter;
using tessel::frame::Over;
using tessel::frame::Statement;
using namespace tessel::streams;
using R = QX_MATERIALSTREAM::Statements;

namespace {

// Call-site identifiers of the molecular-weight procedures.

template <class Array>
QX_VarParam& At(Array& array, const char* key) {
    return *Find<QX_VarParam>(array, key);
}

// Whether every array holds an element at the key. An array sized over a set the loop runs over
// lacks one only when the host has not sized it yet; such an equation is not built, in either pass,
// and the pass ends with a negative status rather than reading through a null element.
template <class... Arrays>
bool Have(EquationWriter& e, const char* key, Arrays&... arrays) {
    if ((... && (arrays.Find(key) != nullptr))) return true;
    e.fail(tessel::ports::kUnresolvedReference);
    return false;
}
// The same for every member of a set, for the terms of a sum.
template <class... Arrays>
bool HaveAll(EquationWriter& e, const QX_SetValue& set, Arrays&... arrays) {
    for (QX_StringSetIter d(set); d.Next();)
        if (!Have(e, e.val(d), arrays...)) return false;
    return true;
}

}  // namespace

void QX_MATERIALSTREAM::StreamState(EquationWriter& e) {
    using namespace tessel::expr;
    e.eq(R::StreamF, F - IN_F.F);
    e.eq(R::StreamP, P - IN_F.P);
    // An open inlet gives the temperature whatever the direction of flow.
    if (Open(IN_F, e)) e.eq(R::OpenT, T - IN_F.T);
    else if (ReverseFlow(*this, e))
        e.cond(29, F >= 0, [&] { e.eq(R::ForwardT, T - IN_F.T); },
               [&] { e.eq(R::BackwardT, T - OUT_P.TREV); });
    else e.eq(R::InletT, T - IN_F.T);

    const QX_SetValue& components = ComponentsOf(*this, e);
    if (ReverseFlow(*this, e)) {
        // Both branches share their equations' indices, so both run over the components of both ports.
        const QX_StrSetValue common = Common(components, ComponentsOf(IN_F, e), ComponentsOf(OUT_P, e));
        auto ties = [&](const Statement& h, const Statement& z, QX_VarParam& enthalpy, auto& fractions) {
            e.eq(h, H - enthalpy);
            ForEach(e, common, [&](const char* c) {
                if (Have(e, c, ZN, IN_F.Z, OUT_P.ZREV)) e.eq(z, At(ZN, c) - At(fractions, c));
            });
        };
        e.cond(31, F >= 0, [&] { ties(R::ForwardH, R::ForwardZ, IN_F.H, IN_F.Z); },
               [&] { ties(R::BackwardH, R::BackwardZ, OUT_P.HREV, OUT_P.ZREV); });
    } else {
        e.eq(R::InletH, H - IN_F.H);
        ForEach(e, Common(components, ComponentsOf(IN_F, e)), [&](const char* c) {
            if (Have(e, c, ZN, IN_F.Z)) e.eq(R::InletZ, At(ZN, c) - At(IN_F.Z, c));
        });
    }

    e.call<QXProc_PMOLWEIGHTS>(R::ComponentWeights, &m_ComponentList, Over<decltype(MWC)>{MWC, components});
    e.call<QXProc_PMOLWEIGHT>(R::MixtureWeight, &m_ComponentList, Over<decltype(ZN)>{ZN, components}, MW);
    e.eq(R::MassDensity, RHOM - RHO * MW);
}

void QX_MATERIALSTREAM::FeedFlows(EquationWriter& e) {
    using namespace tessel::expr;
    const QX_SetValue& components = ComponentsOf(*this, e);
    auto trueComponents = [&] { return Is(e.val(TRUECOMPS), "Yes"); };
    auto reverse = [&] { return ReverseFlow(*this, e); };
    // A given flow by its sign: through the inlet's share forward, the outlet's in reverse.
    auto byDirection = [&](int k, const Statement& then, const Statement& otherwise, QX_VarParam& flow,
                           QX_VarParam& total, QX_VarParam& sign) {
        e.cond(k, sign >= 0,
               [&] { e.eq(then, flow * IN_F.AV - total); },
               [&] { e.eq(otherwise, flow * OUT_P.AVREV - total); });
    };

    if (Is(e.val(TRUECOMPS), "YES")) {
        if (HaveAll(e, components, GEN))
            e.eq(R::TrueFlow,
                 FR - F_T * (1.0 - Sum(e, components, [&](const char* d) -> auto& { return At(GEN, d); })));
        ForEach(e, Common(components, ComponentsOf(IN_F, e)), [&](const char* c) {
            if (Have(e, c, ZR_N, IN_F.Z, GEN))
                e.eq(R::TrueFractions, FR * At(ZR_N, c) - F_T * (At(IN_F.Z, c) - At(GEN, c)));
        });
        e.call<QXProc_PMOLWEIGHT>(R::FeedWeight, &m_ComponentList, Over<decltype(ZR_N)>{ZR_N, components}, MW_A);
    }

    const char* basis = e.val(FLOWBASIS);
    if (Is(basis, "Mole")) {
        if (Given(FR, e)) {
            if (reverse()) {
                if (trueComponents()) byDirection(54, R::MoleTrueForward, R::MoleTrueBackward, F_T, F, FR);
                else byDirection(55, R::MoleForward, R::MoleBackward, FR, F, FR);
            } else if (trueComponents()) e.eq(R::MoleTrueGiven, F_T * IN_F.AV - F);
            else e.eq(R::MoleGiven, FR * IN_F.AV - F);
        } else if (trueComponents()) e.eq(R::MoleTrueFree, F_T - F);
        else e.eq(R::MoleFree, FR - F);
        if (trueComponents() && Is(e.val(COMPBASIS), "Mass-Flow") && !e.val(TOTFLOWSPEC))
            e.eq(R::MoleTrueMassFlow, FMR - FR * MW_A);
        else e.eq(R::MoleMassFlow, FMR - FR * MW);
        e.eq(R::MoleVolumeFlow, FR - FVR * RHO);
    } else if (Is(basis, "Mass")) {
        if (Given(FMR, e)) {
            if (reverse()) byDirection(62, R::MassForward, R::MassBackward, FMR, FM, FMR);
            else e.eq(R::MassGiven, FMR * IN_F.AV - FM);
        } else if (trueComponents()) e.eq(R::MassTrueFree, F_T - F);
        else e.eq(R::MassFree, FMR - FM);
        if (trueComponents()) e.eq(R::MassTrueMoleFlow, FMR - FR * MW_A);
        else e.eq(R::MassMoleFlow, FMR - FR * MW);
        e.eq(R::MassVolumeFlow, FR - FVR * RHO);
    } else if (Is(basis, "Volume")) {
        if (Given(FVR, e)) {
            // Under reverse flow a given volume flow ties to the flows by its sign, as the other bases do.
            if (reverse()) byDirection(225, R::VolumeGiven, R::VolumeGiven, FVR, FV, FVR);
            else e.eq(R::VolumeGiven, FVR * IN_F.AV - FV);
        } else e.eq(R::VolumeFree, FVR - FV);
        e.eq(R::VolumeMassFlow, FMR - FR * MW);
        e.eq(R::VolumeMoleFlow, FR - FVR * RHO);
    } else if (Is(basis, "StdVol")) {
        if (Given(FVLSTDR, e)) {
            if (reverse()) {
                if (trueComponents()) byDirection(72, R::StdVolTrueForward, R::StdVolTrueBackward, F_T, F, FVLSTDR);
                else byDirection(73, R::StdVolForward, R::StdVolBackward, FVLSTDR, FVLSTD, FVLSTDR);
            } else if (trueComponents()) e.eq(R::StdVolTrueGiven, F_T * IN_F.AV - F);
            else e.eq(R::StdVolGiven, FVLSTDR * IN_F.AV - FVLSTD);
        } else if (trueComponents()) e.eq(R::StdVolTrueFree, F_T - F);
        else e.eq(R::StdVolFree, FVLSTDR - FVLSTD);
    }

    // The mixture's molar density from its phases'.
    const char* phases = e.val(VALIDPHASES);
    if (Is(phases, "Liquid-FreeWater"))
        e.eq(R::DensityLiquids, 1 - RHO * (LF1 / RHOL1 + (1 - LF1) / RHOL2));
    else if (Is(phases, "Vapor-Liquid"))
        e.eq(R::DensityVapourLiquid, 1 - RHO * (VF / RHOV + (1 - VF) / RHOL));
    else if (Is(phases, "Vapor-Liquid-FreeWater") || Is(phases, "Vapor-Liquid-Liquid"))
        e.eq(R::DensityThreePhase, 1 - RHO * (VF / RHOV + LF1 / RHOL1 + (1 - VF - LF1) / RHOL2));
    e.eq(R::InletVolume, 1.0 - IN_F.V * RHO);
    e.eq(R::VolumeFlow, F - FV * RHO);
    e.eq(R::MassFlow, FM - F * MW);

    auto standardVolume = [&] {
        return Is(e.val(FLOWBASIS), "StdVol") || In(e.val(COMPBASIS), "StdVol-Flow\"StdVol-Frac\"");
    };
    if (standardVolume()) {
        if (trueComponents()) {
            if (HaveAll(e, components, ZR_N, VLSTDC))
                e.eq(R::TrueStdVolume,
                     FVLSTDR - FR * Sum(e, components, [&](const char* d) { return At(ZR_N, d) * At(VLSTDC, d); }));
            if (Is(e.val(COMPBASIS), "StdVol-Flow") && !e.val(TOTFLOWSPEC) && !e.val(PDRIVEN))
                e.eq(R::TrueStdVolumeFlow, F - F_T);
        } else if (HaveAll(e, components, ZN, VLSTDC)) {
            e.eq(R::StdVolume,
                 FVLSTD - F * Sum(e, components, [&](const char* d) { return At(ZN, d) * At(VLSTDC, d); }));
        }
    }

    // Mass fractions; with true components over the mole fractions scaled to sum one.
    if (trueComponents()) {
        if (HaveAll(e, components, MWC, ZN))
            ForEach(e, components, [&](const char* c) {
                if (!Have(e, c, ZMN)) return;
                const auto weight = Sum(e, components, [&](const char* d) { return At(MWC, d) * At(ZN, d); });
                const auto fractions = Sum(e, components, [&](const char* d) -> auto& { return At(ZN, d); });
                e.eq(R::TrueMassFractions, At(ZMN, c) * weight - fractions * At(ZN, c) * At(MWC, c));
            });
    } else {
        ForEach(e, components, [&](const char* c) {
            if (Have(e, c, ZMN, ZN, MWC))
                e.eq(R::MassFractions, At(ZMN, c) * MW - At(ZN, c) * At(MWC, c));
        });
    }

    // Mole fractions from standard-liquid-volume fractions.
    if (Is(e.val(TRUECOMPS), "No") && standardVolume()) {
        const QX_SetValue& volumes = e.val(FEEDINDEX1);
        const QX_StrSetValue terms = Common(volumes, components);
        if (HaveAll(e, terms, ZVLSTDN, VLSTDC))
            ForEach(e, Common(components, volumes), [&](const char* c) {
                if (!Have(e, c, ZN, VLSTDC, ZVLSTDN)) return;
                const auto ratios = Sum(e, terms, [&](const char* d) { return At(ZVLSTDN, d) / At(VLSTDC, d); });
                e.eq(R::StdVolFractions, At(ZN, c) * ratios * At(VLSTDC, c) - abs(At(ZVLSTDN, c)));
            });
    }

    // Component mole flows: the composition from specified ones, or else the flows from the composition.
    if (Is(e.val(COMPBASIS), "Mole-Flow") && !e.val(ASSAYBLEND)) {
        const QX_SetValue& items = e.val(FEEDINDEX);
        if (HaveAll(e, items, FCR)) {
            // Every component's equation sums the given flows: their elements are found once.
            std::vector<QX_VarParam*> flows;
            for (QX_StringSetIter d(items); d.Next();) flows.push_back(&At(FCR, e.val(d)));
            const auto total = sum(flows, [](QX_VarParam* flow) -> QX_VarParam& { return *flow; });
            if (trueComponents()) {
                ForEach(e, Common(items, components), [&](const char* c) {
                    if (Have(e, c, ZR_N)) e.eq(R::TrueComponentFlows, At(FCR, c) - total * At(ZR_N, c));
                });
            } else {
                ForEach(e, Common(items, ComponentsOf(IN_F, e)), [&](const char* c) {
                    if (Have(e, c, IN_F.Z)) e.eq(R::ComponentFlows, At(FCR, c) - total * At(IN_F.Z, c));
                });
            }
        }
    } else {
        ForEach(e, components, [&](const char* c) {
            if (Have(e, c, FCN, ZN)) e.eq(R::ComponentMoleFlows, At(FCN, c) - F * At(ZN, c));
        });
    }
}
