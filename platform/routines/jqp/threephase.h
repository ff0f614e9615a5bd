// The rigorous vapour-liquid-liquid split of "jqp" at T and P, and the tangent-plane test of a liquid's
// stability: one piece of code for jqp's three-phase flashes (flash3.cpp) and the local property
// module's fits, so that a fit's split is the flash's.
//
// The split: y_i = K_i(x1, y) x1_i = K_i(x2, y) x2_i on the K-values of equilibrium.h. With K1 = K(x1, y)
// and R = K(x1, y) / K(x2, y) (the liquids' activity ratio), VF and LF2 minimise -sum z_i ln(1 + VF (K1_i - 1) + LF2 (R_i - 1)) over VF, LF2 >= 0,
// VF + LF2 <= 1 (convex: the phases absent at the minimum are those whose compositions sum to at most
// 1), then x1 = z / (1 + VF (K1 - 1) + LF2 (R - 1)), x2 = R x1, y = K1 x1, iterated on (x1, x2, y) from
// y = z (or, where the cubic cannot hold z as a vapour, the ideal vapour's y) to a fixed point
// (flashing.h); an end whose vapour is present and the cubic cannot hold is no split. The starts, in turn: a guess where one is given; liquid 1 the two-phase liquid and
// liquid 2 mostly one component (0.1 z + 0.9 of that component), each component in turn; then, where
// the tangent-plane test finds the two-phase liquid unstable, liquid 2 its stationary point. The
// first start that ends in two present liquids of different compositions gives them; where that split
// holds a vapour, the first from the feed as liquid 1 is taken instead where its Gibbs energy,
// sum z_i ln(gamma_i(x1) x1_i), is less (a split under a vapour can be a stationary point that is no
// minimum, its liquid 1 one that would split again). Where none does, a start that ends in a vapour
// and one liquid other than the two-phase flash's, the other liquid absent, gives them where the Gibbs
// energy, measured in that liquid, is less than the two-phase flash's state has (free water under a
// vapour that the two-phase flash left alone, its hydrocarbons too few to condense); of several, the
// least. Else, where a start ends in the vapour alone over two incipient liquids apart, one of which
// sums to more than the two-phase flash's liquid (it is nearer to forming), they are the state's
// liquids; of several, the pair nearest to forming. Liquid 2 is the denser by mass, or the one
// richer in the key components where those are asked for.
//
// The tangent-plane test of liquid z (scaled to sum 1): the stationary points
// W_i = z_i gamma_i(z) / gamma_i(w), w = W / sum W, by substitution from liquids rich in each component
// in turn (0.01 z + 0.99 of it); the one of the largest sum W, whose tangent-plane distance is
// 1 - sum W: z is unstable where sum W > 1. Where every start falls back to w = z, the trivial point
// (sum W = 1) stands.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "equilibrium.h"
#include "flashing.h"
#include "mixtures.h"

namespace jqp::flashing {

inline constexpr double kDistinct = 1e-6;    // liquids closer than this are one
inline constexpr double kUnstable = 1e-9;    // a tangent-plane distance below -this: the liquid splits

// Which liquid is liquid 2.
struct LiquidOrder {
    bool byKeys = false;        // the one richer in `keys` (where some are given), else the denser
    std::vector<size_t> keys;   // positions among the components
};
// Whether liquid u rather than liquid v is liquid 2, at T_K.
bool SecondLiquid(const Components& cs, const LiquidOrder& order, const Fractions& u, const Fractions& v, double tk);
// Whether the identification method's text asks for the key components ("Key components") or the
// density ("Density", or no text); none for any other text, which names no method the routines know.
std::optional<bool> ByKeysOf(const std::string& method);

// VF and LF2 of feed z at K-values k (of liquid 1) and r = K(x1) / K(x2), minimising the function above.
struct Fractions3 {
    double vf, lf2;
};
Fractions3 ThreeSplit(const Fractions& z, const Fractions& k, const Fractions& r);

// The largest-sum stationary point of the tangent-plane test of liquid z / sum z; nothing where z
// sums to no positive number or no iteration converged.
struct Stationary {
    Fractions w;
    double sum = 0.0;
};
std::optional<Stationary> TangentPlane(const KModel& m, const Fractions& z);

// Two liquids, both present and apart, under a vapour present (VF > 0) or absent (y sums to at most 1);
// or a vapour and one liquid, or the vapour alone, a liquid absent having fraction 0 and fractions
// that sum to at most 1.
struct Split3 {
    double vf = 0.0, lf2 = 0.0;
    Fractions y, x1, x2;
    double Lf1() const { return 1 - vf - lf2; }
};
struct Liquids {
    Fractions x1, x2;
};
// The split of the feed at the model's T and P from the starts above; `liquid` is the two-phase
// flash's. Where no start ends in two liquids: the vapour and one liquid a start ends in, where they
// have less Gibbs energy than the two-phase flash's state; else the vapour alone (VF 1, y = z) over
// two incipient liquids a start ends in, where one of them sums to more than `liquid` does; else
// nothing.
std::optional<Split3> SplitThree(const Feed& feed, const KModel& m, const Fractions& liquid, const LiquidOrder& order,
                                 const Liquids* guess = nullptr);

}  // namespace jqp::flashing
