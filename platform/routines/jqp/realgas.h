// The real-gas vapour of "jqp": Peng and Robinson's cubic equation of state with the table's Tc, Pc
// and acentric factors, van der Waals' one-fluid mixing, binary parameters only between water and
// methane, nitrogen and oxygen (fitted to the water the compressed gases hold) and between methane and
// propane (a published value; realgas.cpp; none is published for most other pairs of the table, and
// those that are move a natural gas's density by less than the equation's own error). In SI units
// (T in K, P in Pa, J/kmol):
//   a_i = 0.45724 (R Tc_i)^2 / Pc_i alpha_i(T), alpha_i = (1 + k_i (1 - sqrt(T / Tc_i)))^2 up to Tc_i
//   for the non-polar normal fluids (past it exp(2 k x - k^2 x^2), x = 1 - sqrt(Tr), its continuation;
//   their B past Tc by a term of its own, below; so too methanol, ethanol and acetone), up to half
//   Tc_i for water and ammonia, past it blended into the alpha that gives Tsonopoulos' second
//   virial coefficient (hydrogen's: from 2 Tc into its own published one; realgas.cpp); water's and
//   ammonia's attraction of their own kind from 0.6 Tc up the one whose B carries a polar term, below
//   its parabola there (convex), methanol's and ethanol's too where it adds attraction (below some
//   0.85 Tc), a = (sum u_i sqrt(a_i))^2 + sum u_i^2 (a_i,self - a_i) less water's and methane's kij
//   terms (realgas.cpp),
//   k_i = 0.37464 + 1.54226 omega_i - 0.26992 omega_i^2, b_i = 0.07780 R Tc_i / Pc_i
//   a = sum_i sum_j u_i u_j sqrt(a_i a_j) (1 - k_ij), b = sum u_i b_i, u = y / sum y; A = a P / (R T)^2,
//   B = b P / (R T)
//   Z: the largest real root of Z^3 - (1 - B) Z^2 + (A - 3 B^2 - 2 B) Z - (A B - B^2 - B^3) = 0 (a
//      vapour's, or the only root of a supercritical fluid); where the vapour cannot exist (past
//      its spinodal: the cubic's local minimum lies above 0 and only the liquid's root is left) the
//      local minimum's Z, where the vapour's root left, so that an absent vapour's properties stay a
//      vapour's; where the cubic has no extremum left and its one root lies below its inflection (a
//      liquid's), the inflection's Z = (1 - B) / 3, where the extrema merged
//   L = ln((Z + (1 + sqrt 2) B) / (Z + (1 - sqrt 2) B))
//   H - H_ig = R T (Z - 1) + (T da/dT - a) / (2 sqrt2 b) L
//   S - S_ig = R ln(Z - B) + da/dT / (2 sqrt2 b) L          (against the ideal gas at the same T, P)
//   ln phi_i = b_i / b (Z - 1) - ln(Z - B) - A / (2 sqrt2 B) (2 sum_j u_j sqrt(a_i a_j) (1 - k_ij) / a - b_i / b) L
// Past Tc a non-polar normal fluid's residual Gibbs energy takes a term of its second virial
// coefficient's shortfall, G_v / (R T) = (D / b) w exp(-(w / 0.25)^2), w = B / Z, D = sum u_i dB_i(T)
// (Tsonopoulos' B, methanol's and ethanol's with its polar term, less the cubic's, faded in from Tc
// to 1.4 Tc; realgas.cpp), which vanishes with its first two T slopes at Tc and fades with density:
// the cubic's critical point is the table's and its dense fluid the cubic's. H, S, Z and ln phi all carry it (near a spinodal, where Z's slopes run to
// infinity, with those slopes held finite).
// Methanol's and ethanol's vapour from 0.6 to 1.4 Tc takes besides a dilute term, G_d / (R T) = sum
// u_i dB_i(T) w f(w / w1_i(T)) / b, f a smooth step from 1 at w = 0 to 0 at w1 (0.06 at Tc, about a
// quarter of the cubic's critical density, falling with T under the vapour's spinodal), dB_i their
// polar B less the B the cubic (with their excess, and past Tc with the term above) leaves them
// (realgas.cpp): their B is the correlation's, while their critical point, dense fluid and saturated
// vapour from some 0.93 Tc up stay the cubic's.
// A water-rich vapour's residual Gibbs energy takes a term of water's own beyond the cubic's (fitted
// to IAPWS-95, in water's partial pressure, ended past saturation (from 0.86 Tc its slope by P, in a
// mixture's vapour below 99.9% water by a dilute form) and by 1.4 Tc; realgas.cpp): H, S, Z and ln phi all carry it.
// Pure water's vapour goes over from it to the 1995 formulation (water95.h) over 0.90-0.97 Tc, its
// slopes by the fractions the cubic's. A component without critical constants
// (the nonconventional solids) and the neutral entry of unknown names (an ideal gas) add nothing to a
// or b; a vapour whose b is 0 is the ideal gas. Derivatives are exact, carried through the same
// expressions by forward dual numbers (the cubic's root by Newton steps in them from its converged
// value).
#pragma once
#include <optional>
#include <vector>

#include "mixtures.h"

namespace jqp {

// The departures of the vapour of fractions x (normalised inside) from the ideal gas, with their
// derivatives by T, P and x as given (the convention of Weighted, mixtures.h); with `derivatives`
// false only the values are set. With `cvLessCp`, also Cv - Cp into it, R (Z + T dZ/dT)^2 / (P dZ/dP
// - Z) (the ideal gas's -R where the volume does not fall with P), with the same derivatives: each
// needs Z's second derivatives, those along T the departures' own.
struct Departure {
    double z = 1.0;
    Value zv, h, s, cp;   // zv: Z with its derivatives
};
Departure VapourDeparture(const Components& cs, const Fractions& x, double T, double P, bool derivatives = true,
                          Value* cvLessCp = nullptr);

// ln phi_i of each component in the vapour u = y / sum y at T, P, and, with `derivatives`, d ln phi_i
// / dT at dT[i], / dP at dP[i], / dy_k (y as given) at dy[i * n + k].
struct LnPhi {
    std::vector<double> v, dT, dP, dy;
};
LnPhi VapourLnPhi(const Components& cs, const Fractions& y, double T, double P, bool derivatives = true);

// The phase on the cubic's liquid root (its smallest real root above B; where the liquid cannot exist,
// past its spinodal, the cubic's local maximum, where its root was last): departures and ln phi as the
// vapour's above, but for water's term of its own, which is the vapour's.
Departure LiquidDeparture(const Components& cs, const Fractions& x, double T, double P, bool derivatives = true);
LnPhi LiquidLnPhi(const Components& cs, const Fractions& x, double T, double P, bool derivatives = true);
// The liquid x as the cubic holds it (its K-values, H and S where it rests on the cubic): on the
// liquid root, but ammonia alone (PolarAlone) on the vapour's. Its cubic's liquid root is none of
// its own: it rests on the activity basis until its join near Tc, where that root is, above Pc, a
// second phase of the cubic's past Tc.
Departure CubicLiquidDeparture(const Components& cs, const Fractions& x, double T, double P, bool derivatives = true);
// LiquidDeparture (CubicLiquidDeparture with `cubic`) as a liquid's H, S and Cp on the cubic take it:
// methanol's and ethanol's attraction of their own kind without its polar excess. That excess, which
// mends their vapour's B, ends below Tc (some 0.88 and 0.83 Tc) with its steep second slope, and
// the liquid root's departure at P less at Pref carried that into the compressed liquid's Cp, which
// fell toward 0.8 Tc (methanol at 300 bar from 88 to 32 kJ/kmol/K over 0.74-0.81 Tc, ethanol from
// 132 to 95 over 0.73-0.77). Past its end, before the liquid's share of the cubic begins (0.9 Tc),
// the two are one.
Departure SelflessLiquidDeparture(const Components& cs, const Fractions& x, double T, double P, bool cubic = false);
LnPhi CubicLiquidLnPhi(const Components& cs, const Fractions& x, double T, double P, bool derivatives = true);

// Whether a liquid x rests on the cubic (its fugacities, H, S and Cp) rather than on the activity
// model over vapour pressures: every component above trace (all others together at most
// kCubicLiquidTrace of it) a non-polar gas or light non-polar fluid whose Tc lies below
// kCubicLiquidTc (methane to the butanes, CO2, nitrogen, hydrogen and the like); water, ammonia, every
// polar component and the heavier liquids (the pentanes and up, benzene, toluene) keep the activity
// model, fitted to their vapour pressures (but for the heavy ones' join near Tc, below).
// A heavy liquid (HeavyLiquid) counts as light too, with its share rising only from kHeavyShareFrom of
// its Tm (CubicShare): above its critical pressure it meets its vapour on the cubic's one root instead
// of boiling on its vapour-pressure curves carried past Tc (ammonia alone from
// kPolarShareFrom). So does a joined one (JoinedLiquid), whose flashes need the one root's
// heuristics as a heavy one's do (without them, propane/hexane's T-P flash failed at 7 states of
// thermo-sweep's grid).
inline constexpr double kCubicLiquidTc = 440.0, kCubicHeavyTc = 650.0, kCubicLiquidTrace = 1e-3;
bool CubicLiquid(const Components& cs, const Fractions& x);
// A liquid whose components are all heavy fluids whose cubic is critical at their Tc and Pc (Tc from
// kCubicLiquidTc to kCubicHeavyTc: the pentanes to octane, benzene, toluene, TiCl4, and alone methanol,
// ethanol or acetone; ammonia alone, below): their mixtures are near ideal, so the cubic (kij
// 0) holds them. A polar one among others keeps the activity model (benzene-ethanol's excess, which the cubic lacks,
// put the join's slopes in Cp below 0), as does any liquid with another component (inside the share's
// band, a trace of it takes the liquid back onto the activity model).
// Ammonia alone counts as a heavy liquid too (PolarAlone): above its critical pressure it
// would boil on its vapour-pressure curve carried past Tc. Its share rises only from kPolarShareFrom,
// and its cubic is the vapour's root (CubicLiquidDeparture); its H and S keep the activity basis to Tc
// (mixtures.cpp). Any other component present keeps it on the activity model, as its mixtures are.
bool HeavyLiquid(const Components& cs, const Fractions& x);
// A heavy non-polar fluid (the pentanes to octane, benzene, toluene, TiCl4): heavy, its cubic without
// an alpha of its own.
bool HeavyNonPolar(const Component& c);
// Where methanol's or ethanol's own polar excess ends below Tc (K): their saturated vapour's slopes
// past the third break there, so an integral along it is split at it.
std::optional<double> PolarEdgeOf(const Component& c);
// Where water's saturated vapour crosses its steam term's sharp anchor (K), past which that term's
// second slope by q is its continuation's: the vapour's H there takes a bend, and its Cp a step.
std::optional<double> SteamEdgeOf(const Component& c);
bool PolarAlone(const Components& cs, const Fractions& x);
// A liquid of such heavy fluids with a polar one among them (acetone/methanol, benzene/ethanol): it
// keeps the activity model's excess, but each component's pure liquid (its fugacity, H and S) is the
// one it has alone, its cubic's from near its Tc, so that past the components' Tc its liquid is an
// activity-model mixture of their one fluids, not of their vapour curves carried past Tc. Its mixing
// takes no slope by the composition from the joins (each by its own Tc, not the liquid's Tm).
// Water, ammonia, methanol, ethanol and acetone among themselves (methanol/water, water/ammonia) count
// as such a mixture too, but there each component's liquid goes over from the activity basis to the
// one it has alone only above its Pc (AloneShareAt): below it, ammonia's liquid alone leaps at its Tc
// onto its cubic's gas, and the alcohols' past their spinodal, while water-rich liquids far below
// water's Tc hold them dissolved at a few bar.
bool HeavyMixture(const Components& cs, const Fractions& x);
// Whether a heavy mixture holds water or ammonia: its components' liquids alone only above their Pc
// in H, S and Cp, while its fugacities stay the activity basis's (LiquidActivity, equilibrium.cpp),
// and it does not go over to its one fluid (OntoOneFluid, mixtures.cpp), whose cubic with water
// stands megajoules from its liquid where its root crosses the inflection.
bool AloneAbovePc(const Components& cs, const Fractions& x);
// The share of component c's liquid alone in a heavy mixture's (1 without water or ammonia present),
// and its slope by P [1/Pa]: s((P / Pc - 1) / kAloneShareSpan), s the smooth step.
inline constexpr double kAloneShareSpan = 0.25;
struct AloneShare {
    double v = 1.0, dP = 0.0;
};
AloneShare AloneShareAt(const Components& cs, const Fractions& x, const Component& c, double P);
// CubicLiquid at T: ammonia alone only from kPolarShareFrom of its Tc, below which its liquid
// is the activity model's alone and its flashes and K-values take the activity liquid's (cheaper)
// course.
bool CubicLiquidAt(const Components& cs, const Fractions& x, double T);
// A liquid of light and heavy non-polar fluids together (a light one and a heavy one present, every
// other component present one or the other; no water, ammonia or polar one), its light ones from
// kJoinedGasTc (methane, ethane, CO2, ethylene, propane, the butanes, H2S): its heavy fraction o takes
// it off the light liquid's share (c(o) falls to 0 at kShareOther), and the heavy liquid's share takes
// its place, by 1 - c(o), so that past its critical point its liquid meets its vapour on the cubic's
// one root instead of boiling on the activity basis (CubicShare).
// Its gases (JoinedGas: those below kJoinedLightTc, methane, ethane, CO2, ethylene) are past their own
// Tc where the heavy liquid's join begins, with no anchor to bring the two bases' G together there:
// joined from 0.6 Tm, methane/hexane's G lay 0.5-1.6 MJ/kmol off the cubic's, its Cp below 0. With
// them both joins start lower by their depth l = sum u_i (kJoinedLightTc - Tc_i) (GasShiftAt), where
// the gases' anchors still hold or their part of G is small. By depth rather than fraction: methane,
// 139 K below, takes its liquid off the activity basis (whose methane, on its vapour curve carried
// past Tc, dissolved in hexane at 150 bar and 300 K a fifth where the cubic holds half) from a
// sixth of ethane's fraction, and counted as ethane its T-P flash leapt between the feed as one liquid
// and that split at 100-300 bar. The lighter gases (nitrogen, oxygen, CO, hydrogen) keep the activity
// basis. Its lights (propane, the butanes, H2S) lower the share's start alone, by their fraction as a
// gas 21 K deep would (realgas.cpp): from 0.9 Tm the heavy share's step by x through Tm made splits
// the cubic does not.
inline constexpr double kJoinedLightTc = 330.0, kJoinedGasTc = 180.0;
bool JoinedLiquid(const Components& cs, const Fractions& x);
bool JoinedGas(const Component& c);
// Whether c counts as light in a liquid's composition part c(o) (CubicShare): the light non-polar
// fluids of CubicLiquid.
bool CubicLight(const Component& c);
// A join's start F(l) = from - shift s(l / kGasDepthFull) and its first two slopes by l [K], s the
// smooth step: the heavy liquid's own at l = 0, lowered by `shift` from kGasDepthFull on (about 30% of
// ethane or CO2, 5% of methane). The share's goes from kHeavyShareFrom to the light liquid's kShareFrom,
// where it no longer moves with the heavy fraction o (w = s(T / Tm) whatever c(o)), and H's and S's
// (mixtures.cpp) from 0.6 by kGasHeatShift. Both as they are: a tenth more or less of either shift, or
// a full depth of 6 or 7.5-10 K, left 1-4 falls of H or S in methane/hexane or ethane/octane on
// thermo-sweep's grid.
inline constexpr double kGasDepthFull = 7.0, kGasHeatShift = 0.3;
struct GasShift {
    double v = 0.0, d1 = 0.0, d2 = 0.0;
};
GasShift GasShiftAt(double l, double from, double shift);

// u^4 (35 - 84 u + 70 u^2 - 20 u^3) over 0..1 (0 below, 1 above) and its first three derivatives by u,
// all continuous: ln phi and Cp read a share's or a fade's first and second derivatives, and their own
// slopes the third.
struct SmoothStep {
    double v = 0.0, d1 = 0.0, d2 = 0.0, d3 = 0.0;
};
inline SmoothStep SmoothStepAt(double u) {
    if (!(u > 0)) return {};
    if (!(u < 1)) return {1.0, 0.0, 0.0, 0.0};
    const double u2 = u * u, q = 1 - u;
    return {u2 * u2 * (35 + u * (-84 + u * (70 - 20 * u))), 140 * u2 * u * q * q * q, 420 * u2 * q * q * (1 - 2 * u),
            840 * u * q * (1 + u * (5 * u - 5))};
}

// The cubic's share w of a liquid's Gibbs energy, G = (1 - w) G_activity + w G_cubic, so that a light
// liquid passes smoothly from the activity model at its normal boiling point to the cubic's one fluid
// toward its critical point: w = (s + h (1 - s)) c(o), s = s(T / Tm), Tm = sum u_i Tc_i, o the fraction
// of components not light as above (CubicLiquid); s rises from 0 at kShareFrom (a heavy liquid's:
// kHeavyShareFrom; ammonia's alone kPolarShareFrom) to 1 at kShareTo and c falls from 1 at o = 0 to 0
// at kShareOther; h = H(q) rises from 0 at q = 0 to 1 at kShareHydrogen, q the hydrogen's fraction times a step over
// kShareHydrogenFrom-1 of its Tc: past it the activity model's hydrogen is its vapour curve carried
// beyond its range, a liquid of half hydrogen at 47 K and 60 bar where the cubic splits off the
// hydrogen, while the liquid's H and S are the cubic's. All steps with three continuous derivatives, so
// that H, S, Cp and ln phi and their slopes are continuous in T and x. A joined liquid (JoinedLiquid)
// takes w = (s + h (1 - s)) c(o) + (1 - c(o)) s_heavy, s_heavy the heavy liquid's s (from
// kHeavyShareFrom, with gases in it from lower: GasShiftAt), so that it is the light liquid's share
// at o = 0 and the heavy one's from kShareOther on. Its derivatives by T (dT, dTT, dTTT), and by x as
// given (Dx, DxT, DxTT, Dxx): w is of degree 0 in x, so n dw/dn_i = sum x * Dx(i).
inline constexpr double kShareFrom = 0.5, kHeavyShareFrom = 0.9, kPolarShareFrom = 0.95, kShareTo = 1.0, kShareOther = 0.1,
                       kShareHydrogen = 0.1, kShareHydrogenFrom = 0.9;
class CubicShare {
public:
    CubicShare() = default;
    CubicShare(const Components& cs, const Fractions& x, double T) { Assign(cs, x, T); }
    // In place, keeping its room.
    void Assign(const Components& cs, const Fractions& x, double T);
    double v = 0.0, dT = 0.0, dTT = 0.0, dTTT = 0.0;
    // Whether the activity model or the cubic alone holds (no blend, no derivatives).
    bool None() const { return v == 0.0 && dT == 0.0 && !mixed_; }
    bool All() const { return v == 1.0 && dT == 0.0 && !mixed_; }
    double Dx(size_t k) const { return fm_ * tm_[k] + fo_ * o_[k] + fh_ * gas_[k] + fl_ * tm_[n_ + k] + fa_ * tm_[2 * n_ + k]; }
    double DxT(size_t k) const { return fTm_ * tm_[k] + fTo_ * o_[k] + fTh_ * gas_[k] + fTl_ * tm_[n_ + k] + fTa_ * tm_[2 * n_ + k]; }
    double DxTT(size_t k) const {
        return fTTm_ * tm_[k] + fTTo_ * o_[k] + fTTh_ * gas_[k] + fTTl_ * tm_[n_ + k] + fTTa_ * tm_[2 * n_ + k];
    }
    double Dxx(size_t i, size_t k) const;
    double total = 0.0;   // sum x
    // The composition's part c(o), its slope by o, and do/dx_k (x as given).
    double Composed() const { return c_; }
    double ComposedDo() const { return c1_; }
    double DO(size_t k) const { return o_[k]; }
    // A joined liquid's gases' depth l [K] (JoinedGas, GasShiftAt) and dl/dx_k (x as given).
    double Gas() const { return l_; }
    double DGas(size_t k) const { return tm_[n_ + k]; }

private:
    bool mixed_ = false;   // whether w moves with x
    // f(T, Tm, o, q): its partial derivatives, and dTm/dx_k, do/dx_k, dq/dx_k in tm_, o_, gas_.
    double fm_ = 0.0, fo_ = 0.0, fTm_ = 0.0, fTo_ = 0.0, fTTm_ = 0.0, fTTo_ = 0.0, fmm_ = 0.0, fmo_ = 0.0, foo_ = 0.0;
    double fh_ = 0.0, fTh_ = 0.0, fTTh_ = 0.0, fhh_ = 0.0, fmh_ = 0.0, foh_ = 0.0;
    double c_ = 1.0, c1_ = 0.0;
    // By the gases' depth l (a joined liquid's share only) and by its lights' fraction (a), whose
    // dl/dx_k and da/dx_k follow dTm/dx_k in tm_ (one vector's room for all three).
    double l_ = 0.0, fl_ = 0.0, fTl_ = 0.0, fTTl_ = 0.0, fll_ = 0.0, fml_ = 0.0, fol_ = 0.0;
    double fa_ = 0.0, fTa_ = 0.0, fTTa_ = 0.0, faa_ = 0.0, fma_ = 0.0, foa_ = 0.0, fla_ = 0.0;
    size_t n_ = 0;
    std::vector<double> tm_, o_, gas_;
};

// Whether the cubic holds a vapour root for the vapour y at T, P: false where the vapour asked for is
// continued past where it could exist (the absent vapour of a compressed liquid), a fiction whose
// fugacity need not stay above the liquid's.
bool VapourExists(const Components& cs, const Fractions& y, double T, double P);
// Whether the vapour y at T, P is held at the cubic's inflection because the cubic has no extremum left
// and its one root lies below it: a dense fluid past its critical point (hydrogen at 34 K and 20
// bar), one phase of the cubic's however it is called, not a vapour continued past its spinodal.
bool DenseOneFluid(const Components& cs, const Fractions& y, double T, double P);
// The pure liquid's Z on the cubic's liquid root at T, P: LiquidDeparture's, without its slopes
// (a twentieth of its price).
double PureLiquidZ(const Component& c, double T, double P);
// Whether the cubic holds a liquid root for the liquid x at T, P (not the continued one of a mixture
// whose liquid root has left).
bool LiquidExists(const Components& cs, const Fractions& x, double T, double P);
// Whether the fugacities of the liquid x at T, P rest on the one root its vapour takes too (no liquid
// there: past the mixture's critical point on the vapour's side), so that its K-values are 1 by
// identity.
bool OneFluid(const Components& cs, const Fractions& x, double T, double P);
// How far the liquid x at T, P (its fugacities' root, or the continued liquid where that has left)
// lies below the cubic's inflection, 1 - z / z_inflection: 0 or below where the liquid is on the one
// root its vapour takes too, and continuous in x, T and P wherever it is above 0 (where the extrema
// appear or merge and where the liquid's root leaves). With its derivatives by T, P [Pa] and the
// fractions (without `derivatives`, dT, dP and dx are left 0 and empty).
struct BelowInflection {
    double v = 0.0, dT = 0.0, dP = 0.0;
    std::vector<double> dx;
};
BelowInflection RootBelowInflection(const Components& cs, const Fractions& x, double T, double P, bool derivatives = true);

// The pure liquid's compression from p* = min(Psat, Pc) to P, ln(f(P) / f(p*)) on the cubic's liquid
// root, for a heavy non-polar fluid (Heavy, not OwnAlpha: the pentanes to octane, benzene, toluene,
// TiCl4; the polar liquids' pairs were fitted without it): the activity basis's liquid fugacity x
// gamma Psat phi^sat has no pressure of its own, so that far above p* it stood apart from the cubic's
// by V (P - p*) / R T, and the share between them, moving with x, made a split of it at any pressure
// (propane/hexane at 0.93-0.99 Tm and 48-300 bar, CO2 or ethane with the heavy alkanes and aromatics
// from 120 to 300 bar). Counted from kPoyntingFrom above p*, in full from kPoyntingSpan more (by a
// smooth step, so that it and its slopes are continuous): the liquids near their vapour pressure keep
// their fitted K-values, and what it leaves out is some 3% of K. By T along p* (dT) and by P in Pa
// (dP). 0 for every other component.
inline constexpr double kPoyntingFrom = 5e5, kPoyntingSpan = 5e5;
struct Poynting {
    double v = 0.0, dT = 0.0, dP = 0.0;
};
// Water's liquid takes instead the 1995 formulation's fugacity (water95.h) less Psat phi^sat by its
// share Water95LiquidShare: in full, its fugacity is the formulation's.
Poynting PoyntingOf(const Component& c, double T, double P, double lnPsat, double dLnPsat);
// Water's liquid goes over from the activity basis to the 1995 formulation's over kWater95From-
// kWater95To of its Tc (mixtures.cpp): the smooth step in T, its slopes by T; 0 for other components.
inline constexpr double kWater95From = 0.88, kWater95To = 0.99;
// Over this share of Tc past kWater95From the activity liquid's gap under the formulation's Cp fades.
inline constexpr double kWater95GapFade = 0.02;
SmoothStep Water95LiquidShare(const Component& c, double T);
// Whether c at T is pure water past its critical point, where its liquid and vapour are both the
// formulation's one fluid (K = 1 by identity).
bool Water95OneFluid(const Component& c, double T);
// The same compression of a light component of a joined liquid (JoinedLiquid, Tc from
// kLightPoyntingTc: propane, the butanes, H2S), which the activity basis takes by that liquid's heavy
// fraction (equilibrium.cpp), counted from kLightPoyntingFrom above p* and in full from
// kLightPoyntingSpan more: near p*, which past its Tc is its Pc, a light fluid's cubic compresses
// steeply, and counted from 5 bar T-P flashes at 50-110 bar of propane or a butane with hexane, octane,
// benzene or toluene split where the cubic holds one phase at 438 states (222 from 30 bar, 367 before).
// 0 for every other component.
inline constexpr double kLightPoyntingTc = kJoinedLightTc, kLightPoyntingFrom = 30e5, kLightPoyntingSpan = 30e5;
Poynting LightPoyntingOf(const Component& c, double T, double P, double lnPsat, double dLnPsat);

// ln phi of the pure saturated vapour of a component at T and its vapour pressure exp(lnPsat) [Pa],
// and its total derivative by T along the curve (dLnPsat its slope): the liquid's fugacity Psat phi^sat
// goes with the vapour's, so that a pure liquid boils at its vapour pressure.
struct LnPhiSat {
    double v, dT;
};
LnPhiSat SaturatedLnPhi(const Component& c, double T, double lnPsat, double dLnPsat);
// The same with its first three total T derivatives (d1, d2, d3), from ln Psat's value and first three
// (the liquid's excess heat capacity and its slope read them through water's pairs with Henry gases).
struct LnPhiSat3 {
    double v = 0.0, d1 = 0.0, d2 = 0.0, d3 = 0.0;
};
LnPhiSat3 SaturatedLnPhi(const Component& c, double T, const LnPhiSat3& lnPsat);

// The pure vapour's departures along a pressure curve exp(lnP(T)) [Pa] (lnP's value and first two T
// derivatives in v, d1, d2): H - H_ig with its first two total T derivatives and S - S_ig with its
// first (the liquid below Tc rests on its saturated vapour, mixtures.cpp).
struct CurveDeparture {
    double h = 0.0, dh = 0.0, ddh = 0.0, s = 0.0, ds = 0.0;
};
CurveDeparture DepartureAlong(const Component& c, double T, const LnPhiSat3& lnP);

// The T-only term t(T) a component carries in the liquid's G / (R T) onto its vapour curve (see
// CurveTermOf), with its first three T slopes; 0 past Tc or without a curve fitted to Tc.
LnPhiSat3 LiquidCurveTerm(const Component& c, double T);

}  // namespace jqp
