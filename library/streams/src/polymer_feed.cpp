// A feed's (or a cut stream's) specification: the total flow on its basis, the molar density from the
// phases, the basis conversions, the composition on its basis with the assays' and blends' shares,
// the mass vapour fraction and the outlet's slip.
#include "common.h"
#include "equations.h"
#include "tessel/properties/common.h"
#include "tessel/streams/polymer.h"

using tessel::frame::EquationWriter;
using tessel::members::Linked;
using tessel::frame::Statement;
using namespace tessel::streams;
using R = QX_POLYMERSTREAM::Statements;

namespace {

QX_VarParam* At(QX_BASE_S& array, const char* key) { return Find<QX_VarParam>(array, key); }
// An element the loop's set guarantees; a missing one is reported as the arrays' own lookup does.
QX_VarParam& Get(QX_BASE_S& array, const char* key) {
    return tessel::frame::Element<QX_VarParam>(array.Find(key), array, key);
}

// Block d's composition element c on a basis, when the array holds the block and the block the component.
template <class Block, class Basis>
QX_VarParam* ShareOf(QX_ARRAY_S<Block, Block>& blocks, const char* d, const char* c, Basis basis) {
    auto* block = Find<Block>(blocks, d);
    return block ? At(basis(*block), c) : nullptr;
}

auto MoleFractions = [](auto& block) -> QX_BASE_S& { return block.ZN; };
auto MassFractions = [](auto& block) -> QX_BASE_S& { return block.ZMN; };
auto VolumeFractions = [](auto& block) -> QX_BASE_S& { return block.ZVLSTDN; };

// One alternative of the composition chain: the computed, specified and normalised arrays, the
// assays' and blends' composition on the same basis, the total flow and the loop set of the
// normalised fractions.
struct Basis {
    QX_BASE_S& x;
    QX_BASE_S& xr;
    QX_BASE_S& xn;
    QX_BASE_S& (*y)(QX_ASSAY&);
    QX_BASE_S& (*yb)(QX_BLEND&);
    QX_VarParam* total;
};

struct Feed {
    QX_POLYMERSTREAM& s;
    EquationWriter& e;
    const QX_SetValue& own = e.val(static_cast<QX_STRINGSET&>(s.m_ComponentList));
    const QX_SetValue& inlet = e.val(static_cast<QX_STRINGSET&>(s.IN_F.m_ComponentList));
    const QX_SetValue& feed = e.val(s.FEEDINDEX);
    const QX_SetValue& feed1 = e.val(s.FEEDINDEX1);
    const char* basis = e.val(s.COMPBASIS);
    const bool assays = e.val(s.ASSAYBLEND);

    bool stdVol() const {
        return Is(e.val(s.FLOWBASIS), "StdVol") || In(e.val(s.COMPBASIS), "StdVol-Flow\"StdVol-Frac\"");
    }
    bool volume() const { return Is(e.val(s.FLOWBASIS), "Volume") || In(e.val(s.COMPBASIS), "Mass-Conc\"Mole-Conc\""); }

    void Totals();
    void Conversions();
    void ComponentFlows();
    void Chain();
    void Gross(const Statement& row, const Basis& b);
    void Normalised(const Statement& row, const Basis& b, const QX_SetValue& loop);
    void NormalisedSpecified(const Statement& row, const Basis& b, const QX_SetValue& loop);
    void Scaled(const Statement& all, const Statement& specified, const Basis& b);
    void Copied(const Statement& all, const Statement& specified, const Statement& sum, const Basis& b);
    void Tail();
};

// The total flow on its basis, the molar density from the phases, and the always-written ties.
void Feed::Totals() {
    using namespace tessel::expr;
    const char* flowBasis = e.val(s.FLOWBASIS);
    auto total = [&](const Statement& given, const Statement& free, QX_REALVARIABLE& specified, QX_VarParam& flow) {
        if (Given(specified, e)) e.eq(given, specified * s.IN_F.AV - flow);
        else e.eq(free, specified - flow);
    };
    if (Is(flowBasis, "Mole")) total(R::MoleGiven, R::MoleFree, s.FR, s.F);
    else if (Is(flowBasis, "Mass")) total(R::MassGiven, R::MassFree, s.FMR, s.FM);
    else if (Is(flowBasis, "Volume")) total(R::VolumeGiven, R::VolumeFree, s.FVR, s.FV);
    else if (Is(flowBasis, "StdVol")) total(R::StdVolGiven, R::StdVolFree, s.FVLSTDR, s.FVLSTD);

    const char* phases = e.val(s.VALIDPHASES);
    if (Is(phases, "Liquid-FreeWater")) {
        e.eq(R::DensityLiquids, 1 - s.RHO * (s.LF1 / s.RHOL1 + (1 - s.LF1) / s.RHOL2));
    } else if (Is(phases, "Vapor-Liquid")) {
        e.eq(R::DensityVapourLiquid, 1 - s.RHO * (s.VF / s.RHOV + (1 - s.VF) / s.RHOL));
    } else if (Is(phases, "Vapor-Liquid-FreeWater") || Is(phases, "Vapor-Liquid-Liquid")) {
        e.eq(R::DensityThreePhase, 1 - s.RHO * (s.VF / s.RHOV + s.LF1 / s.RHOL1 + (1 - s.VF - s.LF1) / s.RHOL2));
    }

    e.eq(R::InletVolume, 1.0 - s.IN_F.V * s.RHO);
    e.eq(R::OutletShare, -1.0 + s.OUT_P.AV);
    e.eq(R::MassFlow, s.FM - s.F * s.MW);
}

void Feed::Conversions() {
    using namespace tessel::expr;
    auto liquidVolume = Sum(e, own, [&](const char* k) { return s.ZN(k) * s.VLSTDC(k); });
    if (stdVol()) e.eq(R::StdVolume, s.FVLSTD - s.F * liquidVolume);
    if (volume()) e.eq(R::VolumeFlow, s.FV * s.RHO - s.F);
    ForEach(e, own, [&](const char* c) {
        e.eq(R::MassFractions, s.ZMN(c) * s.MW - s.ZN(c) * s.MWC(c));
    });
    if (stdVol()) {
        auto fractions = Sum(e, own, [&](const char* k) -> auto& { return s.ZN(k); });
        ForEach(e, Common(feed1, own), [&](const char* c) {
            e.eq(R::StdVolFractions, s.ZVLSTDN(c) * liquidVolume - fractions * s.ZN(c) * s.VLSTDC(c));
        });
    }
}

void Feed::ComponentFlows() {
    using namespace tessel::expr;
    if (Is(basis, "Mole-Flow") && !assays) {
        auto specified = Sum(e, feed, [&](const char* k) -> auto& { return s.FCR(k); });
        ForEach(e, Common(feed, own), [&](const char* c) {
            e.eq(R::SpecifiedMoleFlows, s.FCR(c) - specified * s.ZN(c));
        });
    } else {
        ForEach(e, own, [&](const char* c) { e.eq(R::ComponentMoleFlows, s.FCN(c) - s.F * s.ZN(c)); });
    }
    if (Is(basis, "Mass-Flow") && !assays) {
        // The small constant keeps the divisor off zero when every specified flow is.
        const QX_StrSetValue known = Common(feed, own);
        auto moles = Sum(e, known, [&](const char* k) { return s.FMCR(k) / s.MWC(k); });
        ForEach(e, Common(inlet, feed, own), [&](const char* c) {
            e.eq(R::MassFlowFractions, s.IN_F.Z(c) - s.FMCR(c) / (s.MWC(c) * (1e-05 + moles)));
        });
    } else {
        ForEach(e, own, [&](const char* c) { e.eq(R::ComponentMassFlows, s.FMCN(c) - s.FM * s.ZMN(c)); });
    }
    if (!stdVol()) return;
    if (Is(basis, "StdVol-Flow") && !assays) {
        auto specified = Sum(e, feed, [&](const char* k) -> auto& { return s.FVLSTDCR(k); });
        ForEach(e, Common(feed, feed1), [&](const char* c) {
            e.eq(R::SpecifiedStdVolFlows, s.FVLSTDCR(c) - specified * s.ZVLSTDN(c));
        });
    } else {
        ForEach(e, feed1,
                [&](const char* c) { e.eq(R::ComponentStdVolFlows, s.FVLSTDCN(c) - s.FVLSTD * s.ZVLSTDN(c)); });
    }
}

// X(c) = XR(c) when c is a feed item, plus XR(d) * Y(c) of every assay and blend d. XR is read at the
// assay and blend names, which only the user's feed list puts in its index set, and a block need not
// hold every component: a term whose element is missing is left out, and a component X has no element
// for gets no equation.
void Feed::Gross(const Statement& row, const Basis& b) {
    using namespace tessel::expr;
    const QX_SetValue& assayNames = e.val(s.ASSAYNAMES);
    const QX_SetValue& blendNames = e.val(s.BLENDNAMES);
    ForEach(e, own, [&](const char* c) {
        QX_VarParam* x = At(b.x, c);
        if (!x) return;
        // The list over {c} * FEEDINDEX: one operand or none.
        auto itself = sumOf([&](auto operand) {
            if (feed >= c)
                if (QX_VarParam* specified = At(b.xr, c)) operand(*specified);
        });
        // The specified share of each block d that holds c; none for a block without it.
        auto shares = [&](auto& blocks, const QX_SetValue& names, auto fraction) {
            return sumOf([this, &b, c, all = &blocks, set = &names, fraction](auto operand) {
                for (QX_StringSetIter d(*set); d.Next();) {
                    QX_VarParam* y = ShareOf(*all, e.val(d), c, fraction);
                    QX_VarParam* specified = At(b.xr, e.val(d));
                    if (specified && y) operand(*specified * *y);
                }
            });
        };
        e.eq(row, *x - (itself + shares(s.ASSAYS, assayNames, b.y) + shares(s.BLENDS, blendNames, b.yb)));
    });
}

// XN(c) * sum of X over the loop = X(c).
void Feed::Normalised(const Statement& row, const Basis& b, const QX_SetValue& loop) {
    using namespace tessel::expr;
    auto total = Sum(e, loop, [&](const char* k) -> auto& { return Get(b.x, k); });
    ForEach(e, loop, [&](const char* c) { e.eq(row, Get(b.xn, c) * total - Get(b.x, c)); });
}

// XN(c) * sum of XR over the feed items = XR(c), for the items of the loop.
void Feed::NormalisedSpecified(const Statement& row, const Basis& b, const QX_SetValue& loop) {
    using namespace tessel::expr;
    auto total = Sum(e, feed, [&](const char* k) -> auto& { return Get(b.xr, k); });
    ForEach(e, Common(loop, feed),
            [&](const char* c) { e.eq(row, Get(b.xn, c) * total - Get(b.xr, c)); });
}

// Component flows giving proportions only: each normalised flow is its share of the sum times the
// magnitude of the total.
void Feed::Scaled(const Statement& all, const Statement& specified, const Basis& b) {
    using namespace tessel::expr;
    if (assays) {
        auto total = Sum(e, own, [&](const char* k) -> auto& { return Get(b.x, k); });
        ForEach(e, own, [&](const char* c) {
            e.eq(all, Get(b.xn, c) * total - Get(b.x, c) * abs(*b.total));
        });
    } else {
        auto total = Sum(e, feed, [&](const char* k) -> auto& { return Get(b.xr, k); });
        ForEach(e, Common(own, feed), [&](const char* c) {
            e.eq(specified, Get(b.xn, c) * total - Get(b.xr, c) * abs(*b.total));
        });
    }
}

// Component flows taken as they are; the total is their sum.
void Feed::Copied(const Statement& all, const Statement& specified, const Statement& sum, const Basis& b) {
    using namespace tessel::expr;
    if (assays) ForEach(e, own, [&](const char* c) { e.eq(all, Get(b.xn, c) - Get(b.x, c)); });
    else
        ForEach(e, Common(own, feed),
                [&](const char* c) { e.eq(specified, Get(b.xn, c) - Get(b.xr, c)); });
    auto total = Sum(e, own, [&](const char* k) -> auto& { return Get(b.xn, k); });
    e.eq(sum, *b.total - total);
}

void Feed::Chain() {
    using namespace tessel::expr;
    const bool normalised = e.val(s.TOTFLOWSPEC);
    auto fractions = [&](const Statement& gross, const Statement& share, const Statement& specified,
                         const Basis& b, const QX_SetValue& loop) {
        if (assays) {
            Gross(gross, b);
            Normalised(share, b, loop);
        } else {
            NormalisedSpecified(specified, b, loop);
        }
    };
    if (Is(basis, "Mole-Frac")) {
        fractions(R::MoleFracGross, R::MoleFracNormalised, R::MoleFracSpecified,
                  {s.Z, s.ZR, s.ZN, MoleFractions, MoleFractions, nullptr}, own);
    } else if (Is(basis, "Mass-Frac")) {
        fractions(R::MassFracGross, R::MassFracNormalised, R::MassFracSpecified,
                  {s.ZM, s.ZMR, s.ZMN, MassFractions, MassFractions, nullptr}, own);
    } else if (Is(basis, "StdVol-Frac")) {
        fractions(R::StdVolFracGross, R::StdVolFracNormalised, R::StdVolFracSpecified,
                  {s.ZVLSTD, s.ZVLSTDR, s.ZVLSTDN, VolumeFractions, VolumeFractions, nullptr}, feed1);
    } else if (Is(basis, "Mole-Flow")) {
        const Basis b{s.FC, s.FCR, s.FCN, MoleFractions, MoleFractions, &s.F};
        if (assays) Gross(normalised ? R::MoleFlowGrossScaled : R::MoleFlowGross, b);
        if (normalised) Scaled(R::MoleFlowScaled, R::MoleFlowScaledSpecified, b);
        else Copied(R::MoleFlowCopied, R::MoleFlowCopiedSpecified, R::MoleFlowSum, b);
    } else if (Is(basis, "Mass-Flow")) {
        const Basis b{s.FMC, s.FMCR, s.FMCN, MassFractions, MassFractions, &s.FM};
        if (assays) Gross(normalised ? R::MassFlowGrossScaled : R::MassFlowGross, b);
        if (normalised) Scaled(R::MassFlowScaled, R::MassFlowScaledSpecified, b);
        else Copied(R::MassFlowCopied, R::MassFlowCopiedSpecified, R::MassFlowSum, b);
    } else if (Is(basis, "StdVol-Flow")) {
        const Basis b{s.FVLSTDC, s.FVLSTDCR, s.FVLSTDCN, VolumeFractions, VolumeFractions, &s.FVLSTD};
        if (normalised) {
            if (assays) {
                Gross(R::StdVolFlowGrossScaled, b);
                auto total = Sum(e, feed1, [&](const char* k) -> auto& { return s.FVLSTDC(k); });
                ForEach(e, feed1, [&](const char* c) {
                    e.eq(R::StdVolFlowScaled, s.FVLSTDCN(c) * total - s.FVLSTDC(c) * abs(s.FVLSTD));
                });
            } else {
                auto total = Sum(e, feed, [&](const char* k) -> auto& { return s.FVLSTDCR(k); });
                ForEach(e, Common(feed1, feed), [&](const char* c) {
                    e.eq(R::StdVolFlowScaledSpecified, s.FVLSTDCN(c) * total - s.FVLSTDCR(c) * abs(s.FVLSTD));
                });
            }
        } else {
            if (assays) {
                Gross(R::StdVolFlowGross, b);
                ForEach(e, feed1, [&](const char* c) { e.eq(R::StdVolFlowCopied, s.FVLSTDCN(c) - s.FVLSTDC(c)); });
            } else {
                ForEach(e, Common(feed1, feed),
                        [&](const char* c) { e.eq(R::StdVolFlowCopiedSpecified, s.FVLSTDCN(c) - s.FVLSTDCR(c)); });
            }
            auto total = Sum(e, feed1, [&](const char* k) -> auto& { return s.FVLSTDCN(k); });
            e.eq(R::StdVolFlowSum, s.FVLSTD - total);
        }
    } else if (Is(basis, "Mole-Conc")) {
        ForEach(e, Common(feed1, own), [&](const char* c) { e.eq(R::MoleConc, s.C(c) * s.FV - s.FCN(c)); });
    } else if (Is(basis, "Mass-Conc")) {
        ForEach(e, Common(feed1, own),
                [&](const char* c) { e.eq(R::MassConc, s.CM(c) * s.FV - s.FMCN(c)); });
    }
}

// The assays' and blends' liquid volumes, the mass vapour fraction and the outlet's slip.
void Feed::Tail() {
    using namespace tessel::expr;
    if (assays && (Is(e.val(s.FLOWBASIS), "StdVol") || In(basis, "StdVol-Flow\"StdVol-Frac\""))) {
        // A block whose volumes are not linked yet, or lack a component, gets no tie for it. A block
        // whose volumes are the stream's own (its reference links to the stream's member) gets none
        // either: the tie would say VLSTDC(c) = VLSTDC(c), an empty row that leaves the system singular.
        auto volumes = [&]<class Block>(const Statement& row, QX_ARRAY_S<Block, Block>& blocks,
                                        const QX_SetValue& names) {
            ForEach(e, names, [&](const char* d) {
                auto* block = blocks.Find(d);
                auto* linked = block ? Linked(static_cast<Block&>(*block).VLSTDC) : nullptr;
                ForEach(e, own, [&](const char* c) {
                    QX_VarParam* v = linked ? At(*linked, c) : nullptr;
                    if (v && v != At(s.VLSTDC, c)) e.eq(row, *v - s.VLSTDC(c));
                });
            });
        };
        volumes(R::AssayVolumes, s.ASSAYS, e.val(s.ASSAYNAMES));
        volumes(R::BlendVolumes, s.BLENDS, e.val(s.BLENDNAMES));
    }

    FeedTail(s, e, own, inlet);
}

}  // namespace

void QX_POLYMERSTREAM::FeedSpecification(EquationWriter& e) {
    Feed feed{*this, e};
    feed.Totals();
    feed.Conversions();
    feed.ComponentFlows();
    feed.Chain();
    feed.Tail();
}
