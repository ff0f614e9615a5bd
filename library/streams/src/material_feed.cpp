// A feed's composition bases and specified compositions, and the flows of a connected stream.
#include "equations.h"
#include "material_common.h"
#include "tessel/procedures/density.h"
#include "tessel/properties/common.h"

using tessel::frame::EquationWriter;
using namespace tessel::streams;
using R = QX_MATERIALSTREAM::Statements;

namespace {

// Block d's fraction of component c, when the array holds the block and the block the component.
template <class Block, class Fraction>
QX_Type* FractionOf(QX_ARRAY_S<Block, Block>& blocks, const char* d, const char* c, Fraction fraction) {
    // Either lookup can come back null, for an unknown block or for a component the block lacks,
    // and both give the caller the same null, so Mix drops the term.
    auto* block = Find<Block>(blocks, d);
    return block ? fraction(*block).Find(c) : nullptr;
}

// X(c) = S(c) when c is a feed item, plus S(d) * ASSAYS(d).Y(c) over the assays and the same over
// the blends, for every component c. S is read at the assay and blend names, which only the user's
// feed list puts in its index set, and a block need not hold every component: a term whose element
// is missing is left out, and a component X has no element for gets no equation.
template <class Mixed, class Specified, class Fraction>
void Mix(QX_MATERIALSTREAM& s, EquationWriter& e, const tessel::frame::Statement& row, Mixed& x, Specified& spec,
         Fraction fraction) {
    using namespace tessel::expr;
    const QX_SetValue& feed = e.val(s.FEEDINDEX);
    ForEach(e, ComponentsOf(s, e), [&](const char* c) {
        // The equation is built around X's own element, so its absence is checked before any term
        // is formed.
        QX_Type* own = x.Find(c);
        if (!own) return;
        // The specified share of each block d that holds c; none for a block without it.
        auto shares = [&](auto& blocks, const QX_SetValue& names) {
            // The captures reach the block array and the name set themselves rather than the
            // parameters of shares, so the sum can still be walked after shares has returned.
            return sumOf([&e, &spec, &fraction, c, all = &blocks, set = &names](auto operand) {
                for (QX_StringSetIter d(*set); d.Next();) {
                    QX_Type* specified = spec.Find(e.val(d));
                    QX_Type* y = FractionOf(*all, e.val(d), c, fraction);
                    // Both factors must exist before the product is formed. With S(A) = 0.5 for
                    // assay A, A.Y(c) = 0.2 and S(c) = 0.3 from the feed list, X(c) = 0.3 + 0.5 *
                    // 0.2 = 0.4.
                    if (specified && y) operand(static_cast<QX_VarParam&>(*specified) * static_cast<QX_VarParam&>(*y));
                }
            });
        };
        // The list over {c} * FEEDINDEX: one operand or none.
        auto itself = sumOf([&](auto operand) {
            // Membership is tested before the element is looked up, so a value that spec holds for
            // a component outside the feed list is not counted.
            if (feed >= c)
                if (QX_Type* specified = spec.Find(c)) operand(static_cast<QX_VarParam&>(*specified));
        });
        // Equations are written as left side minus right side, the difference being what must come
        // to zero. Assay and blend terms are summed separately because the two arrays have
        // different block types.
        e.eq(row, static_cast<QX_VarParam&>(*own) -
                      (itself + shares(s.ASSAYS, e.val(s.ASSAYNAMES)) + shares(s.BLENDS, e.val(s.BLENDNAMES))));
    });
}

// These pick the fraction array that matches the basis being mixed, for assay and blend blocks
// alike. They return a reference because FractionOf hands out a pointer into the array; a pointer
// into a returned copy would dangle.
auto MoleFractions = [](auto& block) -> auto& { return block.ZN; };
auto MassFractions = [](auto& block) -> auto& { return block.ZMN; };
auto VolumeFractions = [](auto& block) -> auto& { return block.ZVLSTDN; };

// The feed block's equations from the component flows on: what every step reads.
struct Feed {
    // Members are initialised in the order they are declared, so s and e must stay first and known
    // must stay after feed and components, which it reads.
    QX_MATERIALSTREAM& s;
    EquationWriter& e;
    const QX_SetValue& components = ComponentsOf(s, e);
    // The inlet port has its own component list, which may differ from the stream's. Rows written
    // on IN_F.Z therefore run over an intersection that includes this set.
    const QX_SetValue& inlet = ComponentsOf(s.IN_F, e);
    const QX_SetValue& feed = e.val(s.FEEDINDEX);
    // This second feed set, not the component list, is the range of the standard-volume component
    // flow and fraction rows below.
    const QX_SetValue& feed1 = e.val(s.FEEDINDEX1);
    const char* basis = e.val(s.COMPBASIS);
    bool assays = e.val(s.ASSAYBLEND);
    // The feed items that are components, in the feed list's order: what the sums run over.
    QX_StrSetValue known = Common(feed, components);

    // Yes and No are two separate tests, not opposites: a value that is neither takes the branches
    // written as the alternative to Yes, but gets none of the rows guarded by No.
    bool Yes() const { return Is(e.val(s.TRUECOMPS), "Yes"); }
    bool No() const { return Is(e.val(s.TRUECOMPS), "No"); }

    void ComponentFlows();
    void Fractions();
    void Flows();
    void Ties();
};

// Component mass and standard-volume flows: the specified ones turned into the composition, or the
// stream's from its total and its fractions.
void Feed::ComponentFlows() {
    using namespace tessel::expr;
    if (Is(basis, "Mass-Flow") && !assays) {
        // Dividing each mass flow by its molar weight gives moles. Flows of 18 and 64 with weights
        // 18 and 32 give 1 + 2 = 3 moles, so the first component's fraction is 18 / (3 * 18) =
        // 1/3.
        auto moles = Sum(e, known, [&](const char* d) { return s.FMCR(d) / s.MWC(d); });
        if (Yes()) {
            ForEach(e, Common(components, feed), [&](const char* c) {
                e.eq(R::TrueMassFlows, s.ZR_N(c) * moles * s.MWC(c) - s.FMCR(c));
            });
        } else {
            // The small constant keeps the divisor off zero when every specified flow is.
            ForEach(e, Common(inlet, feed, components), [&](const char* c) {
                // With every specified flow at zero this gives 0 / (MWC * 0.00001) = 0 for each
                // fraction instead of 0 / 0. With a mole sum of 3 the constant changes the result
                // by about three parts in a million.
                e.eq(R::MassFlowFractions, s.IN_F.Z(c) - s.FMCR(c) / (s.MWC(c) * (0.00001 + moles)));
            });
        }
    } else {
        // A Mass-Flow basis with assays also comes here, because its mixed flows are formed later,
        // in Flows.
        ForEach(e, components,
                [&](const char* c) { e.eq(R::MassFlows, s.FMCN(c) - s.FM * s.ZMN(c)); });
    }

    // The standard-volume rows are needed when either the flow basis or the composition basis is a
    // standard-volume one. Each name in the list passed to In ends with a quote character, and a
    // new entry must keep that form.
    if (!Is(e.val(s.FLOWBASIS), "StdVol") && !In(basis, "StdVol-Flow\"StdVol-Frac\"")) return;
    if (Is(basis, "StdVol-Flow") && !assays) {
        // This is the mass conversion again, with VLSTDC as the volume per mole in place of the
        // molar weight. The sum runs over known, since VLSTDC is needed for each item.
        auto moles = Sum(e, known, [&](const char* d) { return s.FVLSTDCR(d) / s.VLSTDC(d); });
        if (Yes()) {
            ForEach(e, Common(components, feed), [&](const char* c) {
                e.eq(R::TrueStdVolFlows, s.ZR_N(c) * moles * s.VLSTDC(c) - s.FVLSTDCR(c));
            });
        } else {
            ForEach(e, Common(inlet, components, feed), [&](const char* c) {
                e.eq(R::StdVolFlowFractions, s.IN_F.Z(c) * moles * s.VLSTDC(c) - s.FVLSTDCR(c));
            });
        }
    } else if (No()) {
        // An unblended StdVol-Flow basis does not get here; Flows writes its component flows
        // instead, so FVLSTDCN is not given the same relation twice.
        ForEach(e, feed1, [&](const char* c) {
            e.eq(R::StdVolFlows, s.FVLSTDCN(c) - s.FVLSTD * s.ZVLSTDN(c));
        });
    }
}

// Specified fractions normalised into the inlet's mole fractions, or into ZR_N for a flash on true
// components; with assays and blends, mixed first. Mole and mass divisors have a floor.
void Feed::Fractions() {
    using namespace tessel::expr;
    if (Is(basis, "Mole-Frac")) {
        if (assays) {
            Mix(s, e, R::MixedMoleFracs, s.Z, s.ZR, MoleFractions);
            // The lambda returns a reference so that the sum works on the variable itself and not
            // on a copy. Lambdas that compute a product or quotient return it by value.
            auto total = Sum(e, components, [&](const char* d) -> auto& { return s.Z(d); });
            ForEach(e, Common(inlet, components), [&](const char* c) {
                // Specified values need not add up to one: 20 and 60 give 20/80 = 0.25 and 0.75.
                // Below the floor they are no longer scaled to one: values of 0.001 and 0.003 are
                // divided by 0.01 and give 0.1 and 0.3.
                e.eq(R::MoleFracFractions, s.IN_F.Z(c) * max(total, 0.01) - s.Z(c));
            });
            // The mixed rows replace the plain ones. Without this return IN_F.Z, or ZR_N under
            // Yes, would get a second set of equations from the unmixed ZR.
            return;
        }
        // The total covers the whole feed list, while the mass and volume sums below run over
        // known because they divide by a component property.
        auto total = Sum(e, feed, [&](const char* d) -> auto& { return s.ZR(d); });
        if (Yes()) {
            ForEach(e, Common(components, feed), [&](const char* c) {
                e.eq(R::TrueMoleFracs, s.ZR_N(c) * max(total, 0.01) - s.ZR(c));
            });
        } else {
            // This row reads no component property, so the inlet and feed lists are enough. The
            // mass and volume rows use MWC or VLSTDC and must intersect with components as well.
            ForEach(e, Common(inlet, feed), [&](const char* c) {
                e.eq(R::MoleFracs, s.IN_F.Z(c) * max(total, 0.01) - s.ZR(c));
            });
        }
    } else if (Is(basis, "Mass-Frac")) {
        // The floor: 0.01 over the largest component molar weight.
        const auto floor = 0.01 / maximum<QX_StringSetIter>(components, [&](QX_StringSetIter& d) -> auto& {
                               // The largest weight puts the floor where it matches the mole
                               // basis: non-negative mass fractions adding up to 0.01 or more give
                               // at least 0.01 / largest weight in moles, so the floor does not
                               // disturb them. With weights 18 and 100 it is 0.0001.
                               return s.MWC(e.val(d));
                           });
        if (assays) {
            Mix(s, e, R::MixedMassFracs, s.ZM, s.ZMR, MassFractions);
            auto moles = Sum(e, components, [&](const char* d) { return s.ZM(d) / s.MWC(d); });
            ForEach(e, Common(inlet, components), [&](const char* c) {
                e.eq(R::MassFracFractions, s.IN_F.Z(c) * max(moles, floor) * s.MWC(c) - s.ZM(c));
            });
            return;
        }
        // Mass fractions 0.36 and 0.64 with weights 18 and 32 give 0.02 + 0.02 = 0.04, and the
        // first mole fraction is 0.36 / (0.04 * 18) = 0.5.
        auto moles = Sum(e, known, [&](const char* d) { return s.ZMR(d) / s.MWC(d); });
        if (Yes()) {
            ForEach(e, Common(components, feed), [&](const char* c) {
                e.eq(R::TrueMassFracs, s.ZR_N(c) * max(moles, floor) * s.MWC(c) - s.ZMR(c));
            });
        } else {
            ForEach(e, Common(inlet, components, feed), [&](const char* c) {
                e.eq(R::MassFracs, s.IN_F.Z(c) * max(moles, floor) * s.MWC(c) - s.ZMR(c));
            });
        }
    } else if (Is(basis, "StdVol-Frac")) {
        if (assays) {
            Mix(s, e, R::MixedStdVolFracs, s.ZVLSTD, s.ZVLSTDR, VolumeFractions);
            // The set is named so that it lives as long as the sum over it, which the loop below
            // still uses.
            const QX_StrSetValue mixed = Common(feed1, components);
            auto moles = Sum(e, mixed, [&](const char* d) { return s.ZVLSTD(d) / s.VLSTDC(d); });
            ForEach(e, Common(inlet, components, feed1), [&](const char* c) {
                e.eq(R::StdVolFracFractions, s.IN_F.Z(c) * moles * s.VLSTDC(c) - s.ZVLSTD(c));
            });
            return;
        }
        auto moles = Sum(e, known, [&](const char* d) { return s.ZVLSTDR(d) / s.VLSTDC(d); });
        if (Yes()) {
            ForEach(e, Common(components, feed), [&](const char* c) {
                e.eq(R::TrueStdVolFracs, s.ZR_N(c) * moles * s.VLSTDC(c) - s.ZVLSTDR(c));
            });
        } else {
            ForEach(e, Common(inlet, components, feed), [&](const char* c) {
                e.eq(R::StdVolFracs, s.IN_F.Z(c) * moles * s.VLSTDC(c) - s.ZVLSTDR(c));
            });
        }
    } else {
        // Every basis that is not a fraction ends here, the concentration ones too. Flows has no
        // branch for those and adds nothing; Ties relates them to the composition.
        Flows();
    }
}

// Specified component flows: with normalised flows the stream's follow its total and fractions;
// otherwise they are the specified (or mixed) ones, and their sum is the total.
void Feed::Flows() {
    using namespace tessel::expr;
    // Each basis is tested first together with this flag and then alone, so the second branch of a
    // pair means that the flows are not normalised. Swapping the two would make the normalised
    // branch unreachable.
    const bool normalised = e.val(s.TOTFLOWSPEC);
    if (Is(basis, "Mole-Flow") && normalised) {
        if (assays) {
            Mix(s, e, R::MixedNormalMoleFlows, s.FC, s.FCR, MoleFractions);
            auto total = Sum(e, components, [&](const char* d) -> auto& { return s.FC(d); });
            // The mixed flows fix just the proportions: 30 and 10 give a total of 40 and ZN of
            // 0.75 and 0.25, whatever the stream's own total F is.
            ForEach(e, components,
                    [&](const char* c) { e.eq(R::NormalMoleFlowsMixed, s.FC(c) - s.ZN(c) * total); });
        } else {
            ForEach(e, components,
                    [&](const char* c) { e.eq(R::NormalMoleFlows, s.FCN(c) - s.ZN(c) * s.F); });
        }
    } else if (Is(basis, "Mole-Flow")) {
        if (assays) {
            Mix(s, e, R::MixedMoleFlows, s.FC, s.FCR, MoleFractions);
            // Here the mixed flows are the stream's flows in absolute terms, not merely
            // proportions as in the normalised case.
            ForEach(e, components, [&](const char* c) { e.eq(R::MoleFlowsMixed, s.FCN(c) - s.FC(c)); });
        } else if (Yes()) {
            // The flows specified for true components add up to FR, the specified total, and not
            // to F. The stream's own component flows still follow from F and ZN.
            e.eq(R::TrueMoleFlowTotal, s.FR - Sum(e, feed, [&](const char* d) -> auto& { return s.FCR(d); }));
            ForEach(e, components,
                    [&](const char* c) { e.eq(R::TrueMoleFlows, s.FCN(c) - s.ZN(c) * s.F); });
        } else {
            ForEach(e, Common(components, feed),
                    [&](const char* c) { e.eq(R::SpecifiedMoleFlows, s.FCN(c) - s.FCR(c)); });
        }
        // This applies after any of the three branches above, but is limited to No: under Yes the
        // component flows are already tied to F, and the specified total has its own row. The sum
        // covers all components, including those outside the feed list.
        if (No()) e.eq(R::MoleFlowTotal, s.F - Sum(e, components, [&](const char* d) -> auto& { return s.FCN(d); }));
    } else if (Is(basis, "Mass-Flow") && normalised) {
        if (assays) {
            Mix(s, e, R::MixedNormalMassFlows, s.FMC, s.FMCR, MassFractions);
            auto total = Sum(e, components, [&](const char* d) -> auto& { return s.FMC(d); });
            ForEach(e, components,
                    [&](const char* c) { e.eq(R::NormalMassFlowsMixed, s.FMC(c) - s.ZMN(c) * total); });
        } else {
            // ComponentFlows leaves this relation out for an unblended Mass-Flow basis, so it has
            // to be written here, and again under Yes in the branch that follows.
            ForEach(e, components,
                    [&](const char* c) { e.eq(R::NormalMassFlows, s.FMCN(c) - s.ZMN(c) * s.FM); });
        }
    } else if (Is(basis, "Mass-Flow")) {
        if (assays) {
            Mix(s, e, R::MixedMassFlows, s.FMC, s.FMCR, MassFractions);
            // ComponentFlows has also written FMCN = FM * ZMN for this case, so the two rows
            // together bind the composition to the mixed flows.
            ForEach(e, components, [&](const char* c) { e.eq(R::MassFlowsMixed, s.FMCN(c) - s.FMC(c)); });
        } else if (Yes()) {
            e.eq(R::TrueMassFlowTotal, s.FMR - Sum(e, feed, [&](const char* d) -> auto& { return s.FMCR(d); }));
            ForEach(e, components,
                    [&](const char* c) { e.eq(R::TrueSpecMassFlows, s.FMCN(c) - s.ZMN(c) * s.FM); });
        } else {
            ForEach(e, Common(components, feed),
                    [&](const char* c) { e.eq(R::SpecifiedMassFlows, s.FMCN(c) - s.FMCR(c)); });
        }
        if (No()) e.eq(R::MassFlowTotal, s.FM - Sum(e, components, [&](const char* d) -> auto& { return s.FMCN(d); }));
    } else if (Is(basis, "StdVol-Flow") && normalised) {
        if (assays) {
            Mix(s, e, R::MixedNormalStdVolFlows, s.FVLSTDC, s.FVLSTDCR, VolumeFractions);
            // Total and rows run over the same set, feed1, so that the fractions they imply add up
            // to one over it.
            auto total = Sum(e, feed1, [&](const char* d) -> auto& { return s.FVLSTDC(d); });
            ForEach(e, feed1,
                    [&](const char* c) { e.eq(R::NormalStdVolFlowsMixed, s.FVLSTDC(c) - total * s.ZVLSTDN(c)); });
        } else if (No()) {
            ForEach(e, feed1, [&](const char* c) {
                e.eq(R::NormalStdVolFlows, s.FVLSTDCN(c) - s.FVLSTD * s.ZVLSTDN(c));
            });
        }
    } else if (Is(basis, "StdVol-Flow")) {
        if (assays) {
            Mix(s, e, R::MixedStdVolFlows, s.FVLSTDC, s.FVLSTDCR, VolumeFractions);
            ForEach(e, feed1, [&](const char* c) { e.eq(R::StdVolFlowsMixed, s.FVLSTDCN(c) - s.FVLSTDC(c)); });
        } else if (Yes()) {
            // Unlike the mole and mass branches, this one writes the specified total and no
            // component flows.
            e.eq(R::TrueStdVolFlowTotal,
                 s.FVLSTDR - Sum(e, feed, [&](const char* d) -> auto& { return s.FVLSTDCR(d); }));
        } else {
            // FVLSTDCN is taken over feed1 and FVLSTDCR over the feed list, so the row needs names
            // found in both.
            ForEach(e, Common(feed1, feed),
                    [&](const char* c) { e.eq(R::SpecifiedStdVolFlows, s.FVLSTDCN(c) - s.FVLSTDCR(c)); });
        }
        if (No())
            e.eq(R::StdVolFlowTotal,
                 s.FVLSTD - Sum(e, feed1, [&](const char* d) -> auto& { return s.FVLSTDCN(d); }));
    }
}

// Concentrations, the specified fractions of the bases not chosen, the mass vapour fraction and the
// outlet's slip.
void Feed::Ties() {
    using namespace tessel::expr;
    // Both conditions are needed for the form on ZR_N and RHO_A. Under Yes with any other basis, C
    // is still calculated from ZN and RHO.
    if (Yes() && Is(basis, "Mole-Conc"))
        ForEach(e, known, [&](const char* c) { e.eq(R::TrueMoleConc, s.C(c) - s.ZR_N(c) * s.RHO_A); });
    else
        ForEach(e, known, [&](const char* c) { e.eq(R::MoleConc, s.C(c) - s.ZN(c) * s.RHO); });
    if (Yes() && Is(basis, "Mass-Conc")) {
        // ZR_N is a mole fraction, so MWC turns it into mass before the density is applied; ZMN in
        // the other branch is already on a mass basis.
        ForEach(e, known, [&](const char* c) {
            e.eq(R::TrueMassConc, s.CM(c) - s.ZR_N(c) * s.MWC(c) * s.RHO_A);
        });
    } else {
        ForEach(e, known, [&](const char* c) { e.eq(R::MassConc, s.CM(c) - s.ZMN(c) * s.RHOM); });
    }

    // On its own basis ZMR is the input that Fractions has already used. Another row for it here
    // would specify it twice.
    if (!Is(basis, "Mass-Frac")) {
        if (Yes()) {
            auto weight = Sum(e, components, [&](const char* d) { return s.MWC(d) * s.ZR_N(d); });
            auto total = Sum(e, components, [&](const char* d) -> auto& { return s.ZR_N(d); });
            ForEach(e, known, [&](const char* c) {
                // The total keeps ZMR on the scale of ZR_N: the mass fractions add up to the same
                // sum as the mole fractions do. Fractions of 0.5 and 0.5 with weights 18 and 32
                // give a weight of 25 and ZMR of 9/25 = 0.36 and 0.64.
                e.eq(R::TrueSpecMassFracs, s.ZMR(c) * weight - total * s.ZR_N(c) * s.MWC(c));
            });
        } else {
            ForEach(e, known, [&](const char* c) { e.eq(R::SpecMassFracs, s.ZMR(c) - s.ZMN(c)); });
        }
    }
    if (!Is(basis, "Mole-Frac")) {
        if (Yes()) ForEach(e, known, [&](const char* c) { e.eq(R::TrueSpecMoleFracs, s.ZR(c) - s.ZR_N(c)); });
        else ForEach(e, known, [&](const char* c) { e.eq(R::SpecMoleFracs, s.ZR(c) - s.ZN(c)); });
    }

    FeedTail(s, e, components, inlet);
}

}  // namespace

void QX_MATERIALSTREAM::FeedCompositions(EquationWriter& e) {
    Feed feed{*this, e};
    feed.ComponentFlows();
    // Flows is not called from here because Fractions calls it for the bases that are not
    // fractions.
    feed.Fractions();
    feed.Ties();
}

void QX_MATERIALSTREAM::ConnectedFlows(EquationWriter& e) {
    using namespace tessel::expr;
    // A stream with an open inlet gets nothing from this method.
    if (Open(IN_F, e)) return;
    const QX_SetValue& components = ComponentsOf(*this, e);
    const QX_SetValue& outlet = ComponentsOf(OUT_P, e);
    // These are evaluated where they are used, and in a test joined by && the reverse-flow
    // question is asked just when the first part holds.
    auto yes = [&] { return Is(e.val(TRUECOMPS), "Yes"); };
    auto reverse = [&] { return ReverseFlow(*this, e); };

    // True components under reverse flow: the specified feed against the true flow and the outlet's
    // reverse composition, less what the chemistry generates.
    if (yes() && reverse()) {
        // With F_T = 10 and GEN adding up to 0.2, FR is 8. For a component with ZREV = 0.5 and GEN
        // = 0.1, the next row gives 8 * ZR_N = 10 * 0.4, so ZR_N = 0.5.
        e.eq(R::ConnectedTrueFlow,
             FR - F_T * (1.0 - Sum(e, components, [&](const char* d) -> auto& { return GEN(d); })));
        ForEach(e, Common(components, outlet), [&](const char* c) {
            e.eq(R::ConnectedTrueFractions, FR * ZR_N(c) - F_T * (OUT_P.ZREV(c) - GEN(c)));
        });
        // MW_A comes from the specified composition ZR_N. The row GivenMassTrue further down reads
        // it under the same two conditions, so they must be kept in step.
        e.call<QXProc_PMOLWEIGHT>(R::SpecifiedWeight, &m_ComponentList,
                                  tessel::frame::Over<decltype(ZR_N)>{ZR_N, components}, MW_A);
    }
    // A cut stream keeps the true-component rows above but gets no flow, total, back-flow or slip
    // rows from this method.
    if (Is(e.val(PASSTHROUGH), "Cut")) return;

    ForEach(e, components, [&](const char* c) { e.eq(R::ConnectedMoleFlows, FCN(c) - F * ZN(c)); });
    auto weight = Sum(e, components, [&](const char* d) { return ZN(d) * MWC(d); });
    ForEach(e, components, [&](const char* c) {
        // Multiplying by the mixture weight instead of dividing by it keeps a sum of variables out
        // of the denominator.
        e.eq(R::ConnectedMassFracs, ZMN(c) * weight - ZN(c) * MWC(c));
    });
    ForEach(e, components, [&](const char* c) { e.eq(R::ConnectedMassFlows, FMCN(c) - FCN(c) * MWC(c)); });
    e.eq(R::ConnectedMassTotal, FM - Sum(e, components, [&](const char* d) -> auto& { return FMCN(d); }));
    e.eq(R::ConnectedVolumeFlow, F - FV * RHO);
    // The inlet's V is thereby the reciprocal of RHO: a density of 20 goes with a volume of 0.05.
    e.eq(R::ConnectedInletVolume, 1.0 - IN_F.V * RHO);

    // The totals from the specified ones: through the inlet's fraction, or under reverse flow through
    // the outlet's when the specified flow runs backwards.
    if (Given(FR, e)) {
        if (reverse()) {
            // Each side writes exactly one row, so the number of equations stays the same when the
            // flow changes direction. Zero counts as forward. With FR = 100 and IN_F.AV = 0.4, F
            // is 40; with FR = -100 and OUT_P.AVREV = 0.3, F is -30.
            e.cond(
                144, FR >= 0,
                [&] {
                    // The sign test is on FR even where the row itself uses F_T.
                    if (yes()) e.eq(R::GivenTrueForward, F - F_T * IN_F.AV);
                    else e.eq(R::GivenForward, F - FR * IN_F.AV);
                },
                [&] {
                    if (yes()) e.eq(R::GivenTrueBackward, F - F_T * OUT_P.AVREV);
                    else e.eq(R::GivenBackward, F - FR * OUT_P.AVREV);
                });
        } else {
            e.eq(R::GivenFlow, F - FR * IN_F.AV);
        }
    } else if (yes() && reverse()) {
        e.eq(R::TrueFlowFree, F_T - FR);
    } else {
        // With no flow given there is no fraction to apply, and FR simply equals the stream's
        // total.
        e.eq(R::FlowFree, F - FR);
    }
    // The mass total is handled independently of the mole total: either, both or neither may be
    // given.
    if (Given(FMR, e)) {
        if (reverse()) {
            e.cond(
                150, FMR >= 0,
                [&] { e.eq(R::GivenMassForward, FM - FMR * IN_F.AV); },
                [&] { e.eq(R::GivenMassBackward, FM - FMR * OUT_P.AVREV); });
            // This sits outside the condition because it holds in both flow directions. It links
            // the given mass flow to FR, which the mole rows above use.
            if (yes()) e.eq(R::GivenMassTrue, FMR - FR * MW_A);
        } else {
            e.eq(R::GivenMassFlow, FM - FMR * IN_F.AV);
        }
    } else if (yes() && reverse()) {
        e.eq(R::TrueMassFree, F_T * MW - FMR);
    } else {
        e.eq(R::MassFlowFree, FM - FMR);
    }

    // Flow back in through an open outlet brings the feed's specified composition.
    if (Open(OUT_P, e) && reverse()) {
        const QX_SetValue& feed = e.val(FEEDINDEX);
        const bool assays = e.val(ASSAYBLEND);
        const QX_StrSetValue shared = Common(components, outlet);
        auto back = Sum(e, outlet, [&](const char* d) -> auto& { return OUT_P.ZREV(d); });
        // Mass-Conc counts as a mass basis here. Every other basis, the standard-volume ones
        // included, goes through the mole fractions ZR.
        if (In(e.val(COMPBASIS), "Mass-Conc\"Mass-Flow\"Mass-Frac\"")) {
            // Mole fractions from mass fractions through the reverse composition's molar weight.
            auto reverseWeight = Sum(e, shared, [&](const char* d) { return MWC(d) * OUT_P.ZREV(d); });
            if (assays) {
                Mix(*this, e, R::BackMixedMass, ZM, ZMR, MassFractions);
                auto total = Sum(e, components, [&](const char* d) -> auto& { return ZM(d); });
                ForEach(e, Common(outlet, components), [&](const char* c) {
                    e.eq(R::BackMassMixed, back * OUT_P.ZREV(c) * (MWC(c) * total) - ZM(c) * reverseWeight);
                });
            } else {
                // ZMR may be on any scale because its total is carried on the other side. With ZMR
                // of 36 and 64, weights 18 and 32 and a reverse weight of 25, ZREV = 36 * 25 / (18
                // * 100) = 0.5.
                auto total = Sum(e, feed, [&](const char* d) -> auto& { return ZMR(d); });
                if (yes()) {
                    ForEach(e, Common(components, feed), [&](const char* c) {
                        e.eq(R::BackTrueMass, back * ZR_N(c) * (MWC(c) * total) - ZMR(c) * reverseWeight);
                    });
                } else {
                    ForEach(e, Common(outlet, components, feed), [&](const char* c) {
                        e.eq(R::BackMass, back * OUT_P.ZREV(c) * (MWC(c) * total) - ZMR(c) * reverseWeight);
                    });
                }
            }
        } else if (assays) {
            Mix(*this, e, R::BackMixedMole, Z, ZR, MoleFractions);
            auto total = Sum(e, components, [&](const char* d) -> auto& { return Z(d); });
            // The mixture in Z need not add up to one; dividing by its total normalises it, here
            // without a floor.
            ForEach(e, Common(outlet, components), [&](const char* c) {
                e.eq(R::BackMoleMixed, OUT_P.ZREV(c) * total - Z(c));
            });
        } else {
            auto total = Sum(e, feed, [&](const char* d) -> auto& { return ZR(d); });
            if (yes()) {
                ForEach(e, Common(components, feed), [&](const char* c) {
                    e.eq(R::BackTrueMole, ZR_N(c) * total - ZR(c));
                });
            } else {
                // No molar weight is read in this row, so the components list is not part of the
                // intersection, unlike in the mass form above.
                ForEach(e, Common(outlet, feed), [&](const char* c) {
                    e.eq(R::BackMole, OUT_P.ZREV(c) * total - ZR(c));
                });
            }
        }
        // The flow coming back is taken whole: with AVREV at one, the backward rows above reduce
        // to F = FR, or F = F_T for true components.
        e.eq(R::BackShare, -1.0 + OUT_P.AVREV);
    }

    // A matched slip is passed on from inlet to outlet; otherwise the outlet's is fixed at one.
    // Exactly one of the two rows is written on this path.
    if (e.val(IN_F.SLIP.ISMATCHED())) e.eq(R::ConnectedSlipMatched, OUT_P.SLIP - IN_F.SLIP);
    else e.eq(R::ConnectedSlipFixed, -1.0 + OUT_P.SLIP);
}
