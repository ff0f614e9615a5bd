#include "realgas.h"

#include "equilibrium.h"
#include "water95.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace jqp {
namespace {

// A forward dual number v + d e (e^2 = 0) over S: S double for first derivatives, Dual<double> for
// the second ones the heat capacity's derivatives need.
template <class S>
struct Dual {
    S v{}, d{};
    Dual() = default;
    Dual(double c) : v(c), d(0.0) {}
    Dual(S value, S slope) : v(value), d(slope) {}
};
template <class S> Dual<S> operator+(const Dual<S>& a, const Dual<S>& b) { return {a.v + b.v, a.d + b.d}; }
template <class S> Dual<S> operator-(const Dual<S>& a, const Dual<S>& b) { return {a.v - b.v, a.d - b.d}; }
template <class S> Dual<S> operator-(const Dual<S>& a) { return {-a.v, -a.d}; }
template <class S> Dual<S> operator*(const Dual<S>& a, const Dual<S>& b) { return {a.v * b.v, a.d * b.v + a.v * b.d}; }
template <class S> Dual<S> operator/(const Dual<S>& a, const Dual<S>& b) { return {a.v / b.v, (a.d * b.v - a.v * b.d) / (b.v * b.v)}; }
template <class S> Dual<S> operator+(const Dual<S>& a, double b) { return {a.v + b, a.d}; }
template <class S> Dual<S> operator+(double a, const Dual<S>& b) { return {a + b.v, b.d}; }
template <class S> Dual<S> operator-(const Dual<S>& a, double b) { return {a.v - b, a.d}; }
template <class S> Dual<S> operator-(double a, const Dual<S>& b) { return {a - b.v, -b.d}; }
template <class S> Dual<S> operator*(double a, const Dual<S>& b) { return {a * b.v, a * b.d}; }
template <class S> Dual<S> operator*(const Dual<S>& a, double b) { return {a.v * b, a.d * b}; }
template <class S> Dual<S> operator/(const Dual<S>& a, double b) { return {a.v / b, a.d / b}; }
template <class S> Dual<S> operator/(double a, const Dual<S>& b) { return {a / b.v, -a * b.d / (b.v * b.v)}; }
template <class S> Dual<S> sqrt(const Dual<S>& a) {
    using std::sqrt;
    const S r = sqrt(a.v);
    return {r, a.d / (2.0 * r)};
}
template <class S> Dual<S> log(const Dual<S>& a) {
    using std::log;
    return {log(a.v), a.d / a.v};
}
template <class S> Dual<S> exp(const Dual<S>& a) {
    using std::exp;
    const S e = exp(a.v);
    return {e, a.d * e};
}

double Real(double v) { return v; }
template <class S> double Real(const Dual<S>& a) { return Real(a.v); }

constexpr double kSqrt2 = std::numbers::sqrt2;

// The polar term of a component's second virial coefficient (below), f2 = c2 / Tr^2 + c6 / Tr^6 + c8 /
// Tr^8 in B Pc / (R Tc) = f0 + omega f1 + f2; the components without one have none.
//   water: fitted to the B and T dB/dT of the IAPWS-95 formulation from 0.55 to 1.7 Tc (B within 1.1%
//   to 1.45 Tc, 5% at 1.7 Tc; Tsonopoulos' own -0.0109 / Tr^6 is 9% off at Tc and 16% at 1.5 Tc)
//   ammonia: fitted alike to Tillner-Roth, Harms-Watzenberg and Baehr's reference equation (within 1%)
//   methanol and ethanol: Tsonopoulos' form for the alcohols (AIChE J. 20, 1974; as the standard
//   property-data textbook gives it), 0.0878 / Tr^6 - b / Tr^8, b = 0.00908 + 0.0006957 mu_r, mu_r =
//   1e5 mu^2 Pc / Tc^2 (debye, atm, K) from the table's Tc and Pc and 1.7 D: methanol's mu_r 87.8, b
//   0.0702; ethanol's 66.4, b 0.0553
struct Polar {
    const char* name;
    double c2, c6, c8;
};
constexpr Polar kPolar[] = {{"WATER", 0.0400777, -0.0229148, 0.0027355},
                            {"AMMONIA", 0.0080798, -0.0305255, 0.0040664},
                            {"METHANOL", 0.0, 0.0878, -0.0702},
                            {"ETHANOL", 0.0, 0.0878, -0.0553}};
const Polar* PolarOf(const Component& c) {
    for (const Polar& p : kPolar)
        if (std::string_view(c.name) == p.name) return &p;
    return nullptr;
}
template <class S>
S PolarTerm(const Polar& p, const S& tr) {
    const S i2 = 1.0 / (tr * tr), i6 = i2 * i2 * i2;
    return p.c2 * i2 + p.c6 * i6 + p.c8 * i6 * i2;
}

// A component's constants: sqrt(a_c) (a at Tc), k, Tc, b, omega, whether alpha blends into
// Tsonopoulos' past half Tc (below) and its polar term; all 0 without critical constants.
struct Constants {
    double rootAc = 0.0, k = 0.0, tc = 1.0, b = 0.0, omega = 0.0;
    bool blended = false;
    double pc = 0.0;
    bool hydrogen = false;   // its own second virial coefficient (below)
    bool water = false;
    double kWater = 0.0;     // kij with water
    bool methane = false;
    double kMethane = 0.0;   // kij with methane
    const Polar* polar = nullptr;
    // The cubic's own alpha to Tc, where the cubic is critical at the table's Tc and Pc, and the
    // second virial coefficient past it by a term of its own (below): the non-polar normal fluids.
    bool own = false;
    double edge = 0.0;   // Tr where the polar excess of an `own` one ends (PolarEdgeOf), else 0
};

// Binary parameters with water, fitted to published saturated water contents of the compressed gases
// over liquid water (kij 0 lets them hold too much: methane at 100 F and 1000 psia 83 lb/MMscf against
// the charts' 60): methane to McKetta and Wehe's chart (60 lb/MMscf at 100 F, 1000 psia), nitrogen and
// oxygen to moist air's enhancement factor (Hyland and Wexler's formulation, about 1.17 at 20 C and 50
// bar; 1.40 and 1.46 with kij 0). Only water's pairs (and methane's, below) carry one, so a stays a
// single sum over the components: a = (sum u_i sqrt(a_i))^2 - 2 (sum over water u_w sqrt(a_w))
// (sum_j u_j sqrt(a_j) k_wj).
// The other gases and hydrocarbons keep kij 0 with water.
struct WaterPair {   // a component paired with water (or methane, below) and its kij
    const char* name;
    double k;
};
constexpr WaterPair kWaterPairs[] = {{"METHANE", 0.38}, {"NITROGEN", 0.40}, {"OXYGEN", 0.44}};
double KWater(std::string_view name) {
    for (const WaterPair& w : kWaterPairs)
        if (name == w.name) return w.k;
    return 0.0;
}
// Methane's with propane, 0.02, inside the range of the published fits to the binary's measured
// equilibria (0.01-0.04): with kij 0 the cubic's liquid dissolved too much methane, its K over liquid
// propane at 100 F 0.82 of DePriester's charts at 200 psia, 0.68 at 500 (now 0.86 and 0.71). The
// charts, drawn for a convergence pressure of 5000 psia, put methane's K at 400-500 psia above the
// binary's own, whose critical pressure at 100 F is some 1,300-1,450 psia: holding them within 20%
// there takes 0.065, over the published ones, with which a natural gas's bubble point at 75 bar was
// no longer found (from 0.025 a PH round trip of it at 60 bar fails). Like water's, methane's pairs
// keep a one sum: less 2 (sum over methane u_m sqrt(a_m)) (sum_j u_j sqrt(a_j) k_mj), its pair with
// water in water's.
constexpr WaterPair kMethanePairs[] = {{"PROPANE", 0.02}};
double KMethane(std::string_view name) {
    for (const WaterPair& m : kMethanePairs)
        if (name == m.name) return m.k;
    return 0.0;
}
// The hydrogen-bonded fluids that keep the cubic's own alpha to Tc (`own`) as the non-polar ones do:
// blended from half Tc, methanol's, ethanol's and acetone's cubic was critical short of their Tc (from
// about 0.99 Tc no liquid root at the vapour pressure), so that a pure one above its Pc could not join
// its vapour on the cubic near Tc. Their vapour's B below Tc moves little (30% methanol in water at
// 20 C and 5 bar: the liquid's S by 0.044 kJ/kmol/K).
bool OwnAlpha(const Component& c) {
    const std::string_view n(c.name);
    return n == "METHANOL" || n == "ETHANOL" || n == "ACETONE";
}
Constants ConstantsFound(const Component& c) {
    if (!(c.tc > 0) || !(c.pc > 0) || &c == &Neutral()) return {};
    const bool hydrogen = std::string_view(c.name) == "HYDROGEN";
    const Polar* polar = PolarOf(c);
    const bool blended = c.omega >= 0 || hydrogen;
    // Hydrogen with oxygen or nitrogen in one molecule (water, ammonia, the alcohols, acetone): polar,
    // not a normal fluid; it keeps the blend below, whether or not it has a polar term of its own, but
    // for those that keep their own alpha (OwnAlpha).
    const bool polarGroup = c.hydrogen > 0 && (c.oxygen > 0 || c.nitrogen > 0);
    return {std::sqrt(0.45724 / c.pc) * kR * c.tc, 0.37464 + 1.54226 * c.omega - 0.26992 * c.omega * c.omega, c.tc,
            0.07780 * kR * c.tc / c.pc, c.omega, blended, c.pc, hydrogen,
            std::string_view(c.name) == "WATER", KWater(c.name), std::string_view(c.name) == "METHANE", KMethane(c.name), polar,
            blended && !hydrogen && (!polarGroup || OwnAlpha(c))};
}
// Kept as the T-only terms are (KeptAt): a flash asks for them on every K-value, and their name
// lookups cost more than the cubic's own arithmetic.
double EdgeOf(const Constants& k);
Constants ConstantsOf(const Component& c) {
    return KeptAt(c, 0.0, [&] {
        Constants k = ConstantsFound(c);
        k.edge = EdgeOf(k);
        return k;
    });
}

// The cubic's own alpha, fitted to vapour pressures, overstates the attraction above Tc (methane's B at
// 1.5 Tc 28% too negative), and with it Z, the Joule-Thomson cooling and the departures. For the polar
// molecules, water and ammonia (the non-polar normal fluids, methanol, ethanol and acetone mend B by a
// term of its own past Tc instead, below), from half Tc up alpha blends into the one whose B = b - a / (R T)
// is Tsonopoulos' (ideal):
//   alpha_B = Tr (0.0778 - B Pc / (R Tc)) / 0.45724,  B Pc / (R Tc) = f0 + omega f1,
//   f0 = 0.1445 - 0.330 / Tr - 0.1385 / Tr^2 - 0.0121 / Tr^3 - 0.000607 / Tr^8,
//   f1 = 0.0637 + 0.331 / Tr^2 - 0.423 / Tr^3 - 0.008 / Tr^8;
//   alpha = alpha_PR g + soft(alpha_B) (1 - g),  g = exp(-((Tr - 0.5) / 0.6)^3),
// g keeping alpha and its first two slopes the cubic's at 0.5 Tc (H and Cp continuous). A pure liquid
// still boils at its vapour pressure, whatever alpha: its fugacity is Psat phi^sat of this vapour's.
// soft(t) = (t + sqrt(t^2 + 4 eps^2)) / 2 keeps alpha positive where Tsonopoulos' B exceeds b (past
// some 5 Tc, and hydrogen's). Why from half Tc: a blend that starts at Tc must bend alpha down so hard
// to reach B by 1.45 Tc that a dense fluid's Cv turns negative there (methane at 100 bar and 1.08 Tc);
// this one keeps Cv positive to 1000 bar (methane's above 8 kJ/kmol/K) and B within 2% of Tsonopoulos'
// from 1.4 Tc up; nearer Tc B stays more negative (methane's 7% at 1.05 Tc). A quantum gas (a
// negative acentric factor: hydrogen) keeps the cubic's alpha: the correlation is for normal fluids,
// and hydrogen's falls so steeply past Tc that its Cv would turn negative. Hydrogen's alpha blends
// instead into the one of its own published B: the low-pressure limit of Lemmon, Huber and Leachman's
// standardized hydrogen-density equation (J. Res. NIST 113, 2008), B = R T (a1 x^1.325 + a2 x^1.87) /
// 1 MPa, x = 100 K / T, a1 0.05888460, a2 -0.06136111 (14.0 cm3/mol at 0 C, 14.6 at 25 C, 16.3 at
// 200 C; -2 at 100 K, near its Boyle point). Its rise with T makes the gas warm through a throttle
// above its inversion temperature.
constexpr double kBlendFrom = 0.5, kBlend = 0.6, kSoft = 0.01;
// Hydrogen's blend starts at 2 Tc and spreads over 3 Tc: its B from half Tc up would bend alpha so
// hard that a dense fluid's Cv turns negative (at 0.95 Tc and 100 bar); by 0 C it is its own.
constexpr double kHydrogenFrom = 2.0, kHydrogenBlend = 3.0;
double BlendFrom(const Constants& k) { return k.hydrogen ? kHydrogenFrom : k.own ? 1.0 : kBlendFrom; }
// Tsonopoulos' B Pc / (R Tc) = f0 + omega f1.
template <class S>
S NonPolarReduced(const Constants& k, const S& tr) {
    const S i1 = 1.0 / tr, i2 = i1 * i1, i3 = i2 * i1, i8 = i3 * i3 * i2;
    const S f0 = 0.1445 - 0.330 * i1 - 0.1385 * i2 - 0.0121 * i3 - 0.000607 * i8;
    const S f1 = 0.0637 + 0.331 * i2 - 0.423 * i3 - 0.008 * i8;
    return f0 + k.omega * f1;
}
template <class S>
S Soft(const S& t) {
    using std::sqrt;
    return (t + sqrt(t * t + 4 * kSoft * kSoft)) / 2.0;
}
// soft(alpha_B) of the B whose polar term (B Pc / (R Tc) beyond f0 + omega f1) is `polar`; hydrogen's
// its own.
template <class S>
S SecondVirialAlpha(const Constants& k, const S& tr, const S& polar) {
    using std::exp;
    using std::log;
    using std::sqrt;
    S reduced = NonPolarReduced(k, tr) + polar;   // B Pc / (R Tc)
    if (k.hydrogen) {
        const S x = 100.0 / (tr * k.tc);
        reduced = tr * (k.pc / 1e6) * (0.05888460 * exp(1.325 * log(x)) - 0.06136111 * exp(1.87 * log(x)));
    }
    return Soft(tr * (0.0778 - reduced) / 0.45724);
}
// alpha at Tr > BlendFrom(k). Past Tc the non-polar normal fluids' alpha (the cubic's own below) runs
// on as exp(2 k x - k^2 x^2), x = 1 - sqrt(Tr): the same value and first two slopes at Tc as the
// cubic's (1 + k x)^2, which itself turns up again where 1 + k x reaches 0 (about 3.7 Tc for
// n-decane), while this one falls on and stays positive.
template <class S>
S BlendedAlpha(const Constants& k, const S& tr) {
    using std::exp;
    using std::sqrt;
    if (k.own) {
        const S x = 1.0 - sqrt(tr);
        return exp((2.0 * k.k) * x - (k.k * k.k) * (x * x));
    }
    const S m = 1.0 - k.k * (sqrt(tr) - 1.0);
    const S x = (tr - BlendFrom(k)) / (k.hydrogen ? kHydrogenBlend : kBlend), g = exp(-(x * x * x));
    return m * m * g + SecondVirialAlpha(k, tr, S(0.0)) * (1.0 - g);
}
// The cubic's alpha of a component at any Tr.
template <class S>
S CubicAlpha(const Constants& k, const S& tr) {
    using std::sqrt;
    if (k.blended && Real(tr) > BlendFrom(k)) return BlendedAlpha(k, tr);
    const S m = 1.0 - k.k * (sqrt(tr) - 1.0);
    return m * m;
}

// The non-polar normal fluids keep the cubic's own alpha to Tc, so that the cubic is critical at the
// table's Tc and Pc and its liquid root runs into its vapour's there; but that alpha makes B too
// negative past Tc (methane's 12% at Tc, 26% at 1.5 Tc), and B cannot be mended through alpha without
// bending it so hard that a dense fluid's Cv turns negative. The vapour's residual Gibbs energy takes
// instead a term of the second virial coefficient's shortfall that fades with density:
//   G_v / (R T) = (D / b) w exp(-(w / w0)^2),  w = b rho = B / Z (the cubic's root), w0 0.25,
//   D = sum u_i dB_i(T),  dB_i = (B_Tsonopoulos - B_cubic) s((Tr - 1) / 0.4) (methanol's and ethanol's
//   B_Tsonopoulos with their polar term),
//   s(x) = x^3 (10 - 15 x + 6 x^2) to 1 at x = 1 (0 with its first two slopes at Tc: the critical point
//   and the liquid are the cubic's), B_cubic = b - a / (R T),
// so that B = B_cubic + D, Tsonopoulos' from 1.4 Tc, while at the cubic's critical density (w 0.25)
// the term is 1/e of its dilute form and at a liquid's (w 0.5 and up) under 2%. Its Z, H, S and ln phi
// are the derivatives of that one function of T, P and u (below). w0 0.25 rather than 0.15: a natural
// gas at 50 bar (w 0.06) keeps 94% of the term, not 83%, and its throttle to 5 bar from 10 C ends at
// -17.2 C, not -18.4 (about -15 published), while methane's density at 25 C, 50 bar moves 0.5% (0.918
// published Z: 35.25 kg/m3, now 35.02); Cp stays positive and H rising over bench/thermo-sweep's grid
// either way. dB_i of a component at Tr > 1 [m3/kmol]:
constexpr double kVirialSpan = 0.4, kVirialFade = 0.25, kVirialStiff = 0.05;
// The continued vapour's root distance below the inflection, 1 - z_root / z, across which its Z's
// slopes go over from the root's into the inflection's own (the virial term below).
constexpr double kHandOver = 0.05;
// The quintic step over [0, 1] (x from 0 up), 1 past it.
template <class S>
S QuinticStep(const S& x) {
    return Real(x) < 1 ? x * x * x * (10.0 + x * (6.0 * x - 15.0)) : S(1.0);
}
template <class S>
S VirialExcess(const Constants& k, const S& tr) {
    const S step = QuinticStep((tr - 1.0) / kVirialSpan);
    const S alphaB = tr * (0.0778 - NonPolarReduced(k, tr) - (k.polar ? PolarTerm(*k.polar, tr) : S(0.0))) / 0.45724;
    return (k.rootAc * k.rootAc / (kR * k.tc)) * (BlendedAlpha(k, tr) - alphaB) / tr * step;
}

// A polar molecule's attraction of its own kind: the non-polar blend above leaves water's B 12% short
// at 200 C (-175 against -201 cm3/mol) and ammonia's 20% at 25 C. From 0.6 Tc up its alpha in a with
// itself is the one whose B carries the polar term, alpha_B(f0 + omega f1 + f2); below, that one's
// parabola at 0.6 Tc (its value a0, slope a1 and curvature a2 there: H and Cp continuous),
//   alpha_self = a0 + a1 (Tr - 0.6) + a2 (Tr - 0.6)^2 / 2,
// convex at every T, as an absent vapour needs: its pseudo-root is dense, and the residual Cv, T a'' /
// (2 sqrt2 b) L, turns Cv and Cp negative wherever a'' < 0. No alpha that keeps the cubic's own below
// some T reaches alpha_B by 0.6 Tc convexly: a convex alpha's slope only rises with T, and alpha_B's
// there is more than five times the cubic's anywhere below (a blend of the two from 0.4 to 0.6 Tc bent
// alpha the wrong way from 0.47 to 0.59 Tc: the absent vapour's Cp fell to -4,200 kJ/kmol/K for
// water and -4,900 for ammonia at 300 bar). The parabola stays below alpha_B, whose polar term is
// fitted from 0.55 Tc up and runs away in the cold as 1 / Tr^8 (ammonia's alpha_B peaks near 0.26 Tc
// and is gone by 0.21 Tc), yet keeps B near the reference equations' (water's at 0.5 Tc -764 against
// IAPWS-95's -827 cm3/mol, at 0.45 Tc -1,085 against -1,408). The pairs with other components keep
// the geometric mean of the non-polar alphas (as Tsonopoulos' cross coefficients leave the polar term
// out), so a = (sum u_i sqrt(a_i))^2 + sum u_i^2 a_c,i (alpha_self,i - alpha_i) (less water's kij
// terms). Its excess over the cubic's own alpha, in full:
constexpr double kPolarTo = 0.6;
template <class S>
S FullPolarExcess(const Constants& k, const S& tr) {
    if (!(Real(tr) < kPolarTo)) return SecondVirialAlpha(k, tr, PolarTerm(*k.polar, tr)) - CubicAlpha(k, tr);
    using D2 = Dual<Dual<double>>;
    const D2 at(Dual<double>(kPolarTo, 1.0), Dual<double>(1.0, 0.0));   // 0.6 + e1 + e2
    const D2 a = SecondVirialAlpha(k, at, PolarTerm(*k.polar, at));
    const S d = tr - kPolarTo;
    return a.v.v + a.v.d * d + (0.5 * a.d.d) * (d * d) - CubicAlpha(k, tr);
}
// Methanol and ethanol keep their cubic critical at the table's Tc and Pc (`own`): at Tc their polar B
// is 11% (methanol) and 14% (ethanol) less negative than their cubic's, an alpha of 0.91 and 0.87,
// with which the cubic would be critical near 0.95 Tc (and would boil there past Pc). Their excess
// counts only where it adds attraction, x^4 / (x^3 + e^3) for x > 0, else 0 (e 0.1; C3 at x = 0, and
// alpha stays convex; x^3 / (x^2 + e^2), e 0.05, bent the saturated vapour's H so sharply that the
// liquid's entropy, its heat's integral along it, hung on the quadrature by 1e-9), which is up to some
// 0.88 (methanol) and 0.83 Tc (ethanol): from there to Tc B is the cubic's own, and past Tc it joins
// the polar one by the second virial term (VirialExcess). A fade of the excess into the cubic's alpha
// by Tc bent alpha concave (alpha'' -7 and -12 near 0.97 Tc), and the second virial term carried below
// Tc, where a vapour's root vanishes at its spinodal, made its H jump there by 3.8 MJ/kmol (ethanol
// at 50 bar).
constexpr double kPolarEdge = 0.1;
template <class S>
S Clipped(const S& x) {
    return Real(x) > 0 ? x * x * x * x / (x * x * x + kPolarEdge * kPolarEdge * kPolarEdge) : S(0.0);
}
template <class S>
S PolarExcess(const Constants& k, const S& tr) {
    if (!k.polar) return S(0.0);
    if (!k.own) return FullPolarExcess(k, tr);
    if (!(Real(tr) < 1)) return S(0.0);
    return Clipped(FullPolarExcess(k, tr));
}

// What methanol's and ethanol's own attraction leaves of their polar B: near Tc, where their excess
// counts no more, their B was the cubic's, 7-16% too negative from 0.93 to 1.17 Tc, and where the excess
// was held under its full value, 2-4% short from 0.78 to 0.86 Tc. The rest goes into a dilute term,
//   G_d / (R T) = sum u_i dB_i(T) w f(w / w1_i(T)) / b,  f(x) = e(1 - t) / (e(t) + e(1 - t)) to x = 1,
//   t = x^1.5, e(t) = exp(-1 / t),  dB_i = (B_polar - B_model) r(T) [m3/kmol],  r from 0 at 0.6 Tc to 1 at 0.7 Tc
//   (s as above),
// B_model the cubic's with their excess below Tc, and past Tc with the second virial term's share,
// so that B is Tsonopoulos' from 0.7 Tc up (past 1.4 Tc dB_i is 0). f ends with all its slopes at w1
// (0.06 at Tc, about a quarter of the cubic's critical density): the critical point, the dense fluid
// and the saturated vapour from some 0.93 Tc up are the cubic's. w1 falls with T so as to stay
// short of the vapour's spinodal w (below): at a spinodal, where w's slopes run to
// infinity, the term's Cp did too (a w1 of 0.06 at every T took the absent vapour's Cp to -3,500
// kJ/kmol/K near 0.75 Tc, with dB a fraction of a percent of B), and a ramp of dB that started only
// where the spinodal lies past 0.05 (0.78 Tc) bent B so sharply that the vapour's Cp fell by 30
// kJ/kmol/K. f's polynomial end (C2) left the liquid's entropy, its heat's integral along the
// saturated vapour, with a T slope 2e-5 off its differences. The liquid boils at Psat whatever the
// vapour.
// Along the saturated vapour the term must stay on until the excess has ended: there dB_i is the
// mirror of the excess's bend, and a term already half faded (f 0.62 at 0.80 Tc, 0.06 at 0.88 for
// methanol) let that bend into the vapour's H and, through Watson's liquid, into the liquid's Cp
// (methanol 118 at 0.80 Tc, 202 at 0.85, 131 at 0.88 kJ/kmol/K; ethanol 174, 201, 185 at 0.78, 0.80,
// 0.83). So f runs in x^1.5, near 1 for longer, and w1 rises above its curve around the excess's end
// Te by a bump, 1 + 0.5 exp(-((Tr - Te + 0.01) / 0.07)^2): up to some 0.7 of the vapour's spinodal w
// (methanol's at 0.87 Tc, ethanol's at 0.82), short of it with all of f's slopes 0 there, and back
// near its curve by Tc. The metastable vapour between saturation and spinodal, where f now falls
// faster, takes a residual Cp of down to -45 kJ/kmol/K (methanol) and -60 (ethanol), against -5 and
// -15 before; with x^2 ethanol's went to -290, and with a bump at one Tr for both to -130.
constexpr double kDiluteFrom = 0.6, kDiluteRamp = 0.1, kDiluteTo = 1.0 + kVirialSpan;
// w1 = 0.064 r / (1 + r) (1 + bump), r = (Tr / 0.8)^12: without the bump 0.06 at Tc, 0.032 at 0.8
// Tc, 0.002 at 0.6 Tc.
constexpr double kDiluteFade = 0.064, kDiluteMid = 0.8, kBump = 0.5, kBumpShift = 0.01, kBumpWidth = 0.07;
// w1 and T dln(w1)/dT.
template <class S>
std::pair<S, S> DiluteFade(const Constants& k, const S& tr) {
    using std::exp;
    const S q = tr / kDiluteMid, q4 = (q * q) * (q * q), r = q4 * q4 * q4;
    const S d = (tr - (k.edge - kBumpShift)) / kBumpWidth, bump = k.edge > 0 ? kBump * exp(-(d * d)) : S(0.0);
    return {kDiluteFade * r / (1.0 + r) * (1.0 + bump), 12.0 / (1.0 + r) - 2.0 * tr * d / kBumpWidth * bump / (1.0 + bump)};
}
// Their polar excess (PolarExcess) and dB_i at once, from their common terms, inside (0.6, 1.4) Tc.
template <class S>
std::pair<S, S> PolarAndDilute(const Constants& k, const S& tr) {
    using std::sqrt;
    const S alphaB = tr * (0.0778 - (NonPolarReduced(k, tr) + PolarTerm(*k.polar, tr))) / 0.45724;
    S polar = 0.0, e;   // e: the model's alpha less alphaB, as it stands in B
    if (Real(tr) < 1) {
        const S m = 1.0 - k.k * (sqrt(tr) - 1.0), cubic = m * m;
        polar = Clipped(Soft(alphaB) - cubic);
        e = cubic + polar - alphaB;
    } else {
        e = (BlendedAlpha(k, tr) - alphaB) * (1.0 - QuinticStep((tr - 1.0) / kVirialSpan));
    }
    const S ramp = QuinticStep((tr - kDiluteFrom) / kDiluteRamp);
    return {(k.rootAc * k.rootAc) * polar, (k.rootAc * k.rootAc / (kR * k.tc)) * e / tr * ramp};
}
bool Dilute(const Constants& k, double T) { return k.own && k.polar && T > kDiluteFrom * k.tc && T < kDiluteTo * k.tc; }

}  // namespace

namespace {
// By bisection, once per component (ConstantsOf keeps it).
double EdgeOf(const Constants& k) {
    if (!k.polar || !k.own || !(FullPolarExcess(k, kPolarTo) > 0) || FullPolarExcess(k, 1.0) > 0) return 0.0;
    double lo = kPolarTo, hi = 1.0;
    for (int i = 0; i < 60; ++i) {
        const double mid = 0.5 * (lo + hi);
        (FullPolarExcess(k, mid) > 0 ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}
}  // namespace
std::optional<double> PolarEdgeOf(const Component& c) {
    const Constants k = ConstantsOf(c);
    if (!(k.edge > 0)) return std::nullopt;
    return k.edge * k.tc;
}

namespace {

// f(T) of a function whose value and T derivatives at Real(T) are c[0], c[1], ...: each nesting of
// the dual numbers takes one more of them.
double Lift(const double* c, double) { return c[0]; }
template <class S> Dual<S> Lift(const double* c, const Dual<S>& T) { return {Lift(c, T.v), Lift(c + 1, T.v) * T.d}; }

// A function of T of one component and its first four T derivatives at T (its slope alone with
// `valuesOnly`, for the cubic in doubles), by dual numbers run once: the cubic is solved many times at
// one T in a call. Kept for the component's constants and T.
struct AtT {
    double T = -1.0, rootAc = 0.0, tc = 0.0, omega = 0.0, k = 0.0;
    const Polar* polar = nullptr;
    double c[5] = {};
};
bool KeptFor(const AtT& r, const Constants& k, double T) {
    return r.T == T && r.rootAc == k.rootAc && r.tc == k.tc && r.omega == k.omega && r.k == k.k && r.polar == k.polar;
}
using D4 = Dual<Dual<Dual<Dual<double>>>>;
AtT Recorded(const Constants& k, double T, const Dual<double>& v) { return {T, k.rootAc, k.tc, k.omega, k.k, k.polar, {v.v, v.d, 0.0, 0.0, 0.0}}; }
AtT Recorded(const Constants& k, double T, const D4& v) {
    return {T, k.rootAc, k.tc, k.omega, k.k, k.polar, {v.v.v.v.v, v.d.v.v.v, v.d.d.v.v, v.d.d.d.v, v.d.d.d.d}};
}
// T as the dual number f runs on: T + e1 (`valuesOnly`) or T + e1 + e2 + e3 + e4, the e1...ej part of
// f being its j-th derivative.
template <bool valuesOnly>
auto DualT(double T) {
    if constexpr (valuesOnly) {
        return Dual<double>(T, 1.0);
    } else {
        using D3 = Dual<Dual<Dual<double>>>;
        using D2 = Dual<Dual<double>>;
        using D1 = Dual<double>;
        const D1 one(1.0, 0.0), zero1(0.0, 0.0);
        const D2 t2(D1(T, 1.0), one), one2(one, zero1), zero2(zero1, zero1);
        const D3 t3(t2, one2), one3(one2, zero2);
        return D4(t3, one3);
    }
}
template <bool valuesOnly, class F>
void AtTOf(const Constants& k, double T, AtT& r, F f) {
    if (KeptFor(r, k, T)) return;
    r = Recorded(k, T, f(DualT<valuesOnly>(T)));
}
// sqrt(a) of a blended component.
template <bool valuesOnly>
void RootAAt(const Constants& k, double T, AtT& r) {
    AtTOf<valuesOnly>(k, T, r, [&](const auto& t) { return k.rootAc * sqrt(BlendedAlpha(k, t / k.tc)); });
}
// a_c (alpha_self - alpha) of a polar component.
template <bool valuesOnly>
void PolarAt(const Constants& k, double T, AtT& r) {
    AtTOf<valuesOnly>(k, T, r, [&](const auto& t) { return (k.rootAc * k.rootAc) * PolarExcess(k, t / k.tc); });
}

// dB_i of a non-polar normal fluid, methanol or ethanol past Tc.
template <bool valuesOnly>
void VirialAt(const Constants& k, double T, AtT& r) {
    AtTOf<valuesOnly>(k, T, r, [&](const auto& t) { return VirialExcess(k, t / k.tc); });
}
// Methanol's or ethanol's a_c (alpha_self - alpha) and dB_i of its dilute term, in one run.
template <bool valuesOnly>
void PolarDiluteAt(const Constants& k, double T, AtT& polar, AtT& dilute) {
    if (KeptFor(polar, k, T) && KeptFor(dilute, k, T)) return;
    const auto [p, d] = PolarAndDilute(k, DualT<valuesOnly>(T) / k.tc);
    polar = Recorded(k, T, p), dilute = Recorded(k, T, d);
}

// Steam's residual Gibbs energy beyond the cubic's. Whatever its alpha, a cubic's third virial
// coefficient is positive (b^2 + 2 a b / (R T) for this one) where water's is strongly negative, so
// that near saturation the cubic's steam is too ideal: at 300 C and 80 bar H - H_ig 19% short, Cp 26%
// and the saturated vapour's density 7.5% low; at 370-400 C and 200 bar H - H_ig 20-29% short. The
// vapour's residual Gibbs energy takes a term of water's own kind,
//   G_w / (R T) = u_w F(tau, q),  tau = Tc / T, q = u_w P / Pc (water's partial pressure: terms in
//   u_w^(k+1) P^k, water's own interactions, so that water in a gas, dilute, is left the cubic's).
// Up to 0.78 Tc (232 C) F is F_low = W(s) sum_jk c_jk (tau - 1)^j q^k, j 3-9, k 2-6, fitted to the
// IAPWS-95 formulation's ln phi, Z, H - H_ig and Cp of the vapour from 100 to 330 C up to saturation
// (from 150 to 300 C H - H_ig within 1.4%, Cp within 4.9% and Z within 2.1%); its (tau - 1)^3 would
// end it at Tc, where steam needs most of it. From 0.78 to 0.86 Tc it passes (1 - s, s the smooth
// step of realgas.h, in T / Tc) into F_high = E sum_jk c_jk y^j q^k, y = 2 (tau - 1), j 0-9,
// k 2-6, fitted (with the blend) to the same from 200 to 680 C, up to saturation below Tc and 200 bar
// above (to 330 bar with a tenth of the weight): from 150 to 400 C and 1 to 200 bar H - H_ig within
// 2.3% and Cp within 5% but within 20 bar of saturation at 350-370 C and of 200 bar at 380 C (Cp 6-16%
// off: the critical point's divergence), Z within 2% but there (370 C, 200 bar: 8.5% high). F_high
// runs on past Tc, ended by E = 1 - s((T / Tc - 1.08) / 0.32) by 1.4 Tc; in P only its slope ends:
// past an anchor (at saturation below Tc, near 0.9 Pc above) F_q fades out (SteamContinued), so that
// Z goes over from below into the cubic's and the density rises with P (380 C: Z 0.591, 0.559, 0.578
// at 200, 220, 250 bar; IAPWS-95 0.548, 0.447, 0.184, the cubic 0.670, 0.630, 0.568). Being one
// function of T, P and u, it adds to Z, H, S and ln phi alike (Z - 1 += u_w q dF/dq, H += R T u_w tau
// dF/dtau, S += R u_w (tau dF/dtau - F), ln phi_i += u_w F + (F + q dF/dq) (delta_iw - u_w)), and the
// liquid resting on the saturated vapour takes it with it (its entropy, anchored at Tc, rose 0.56
// kJ/kmol/K: 69.91 at 25 C, published 69.95, before 69.35).
// Past saturation F_low's polynomial would send the absent vapour of a compressed liquid towards Z < 0
// (a second boiling); W ends it there: s = q Pc / Psat~(T), Psat~ a smooth fit to water's curve
// (ln(Psat~ / Pc) = sum d_i (tau - 1)^i, within 1.1% from the triple point to Tc, carried on past
// it), W = 1 - S((s - 1.03) / 0.57), S the smooth step e^(-1/t) / (e^(-1/t) + e^(-1/(1-t))): 1 with
// all its derivatives wherever steam exists, 0 from 1.6 Psat~ up, where the cubic's own absent vapour
// stands. F_high has no W (ending it in P so near Tc turned the density's slope by P negative); up to
// its anchor, past the curve (P above Psat~), its polynomial is its second-order Taylor expansion in
// tau from the curve at the same q: along an isobar its Cp stays the curve's, where the polynomial
// itself took the absent vapour's Z below 0.1 short of 1.6 Psat~.
constexpr double kSteamTc = 647.096, kSteamPc = 220.64e5;
constexpr double kSteamLow[7][5] = {
    {-65.7466727, -108.552711, 370.063485, -567.266757, -1018.45982},
    {319.194955, 1221.5887, -1639.56619, 2379.36689, 7295.30464},
    {-804.304623, -1686.0984, -5679.51024, -5815.42431, -2663.14287},
    {687.908723, 1384.63194, 1175.02092, -1021.91142, -829.921692},
    {-45.5878238, -2035.49681, 1100.89818, 82.2064559, -110.641933},
    {1134.56588, -2733.26009, 330.397224, 99.7688077, 2.32237663},
    {-1821.41194, -1868.86317, 21.8828144, 36.2103065, 6.46236165}};
constexpr double kSteamCurve[] = {-7.36260578014245, 0.8151132753671569, -1.3794404353515415, 0.4578321966513844};
constexpr double kSteamFrom = 1.03, kSteamTo = 1.6;
constexpr double kSteamCurveTo = 1.45;   // tau - 1 (264 K): colder, the curve is no vapour's
// ln(Psat~ / Pc) and its slope by x = tau - 1.
template <class X>
X SteamCurve(const X& x) {
    return x * (kSteamCurve[0] + x * (kSteamCurve[1] + x * (kSteamCurve[2] + x * kSteamCurve[3])));
}
template <class X>
X SteamCurveSlope(const X& x) {
    return kSteamCurve[0] + x * (2 * kSteamCurve[1] + x * (3 * kSteamCurve[2] + x * 4 * kSteamCurve[3]));
}
// F below the blend, at tau and q.
template <class X>
X SteamLowF(const X& tau, const X& q) {
    using std::exp;
    const X x = tau - 1.0;
    if (!(Real(x) > 0)) return X(0.0);
    // Colder than the curve's range it runs on along its tangent, ln p linear in 1 / T: the quartic
    // turns back up below 183 K and passed 10% water's partial pressure in ammonia at 50 bar below 141.6
    // K, where F's polynomial in x^9, unfaded, took the absent vapour's ln phi of water to -6e5.
    const X lnCurve = Real(x) > kSteamCurveTo ? SteamCurve(X(kSteamCurveTo)) + SteamCurveSlope(X(kSteamCurveTo)) * (x - kSteamCurveTo)
                                              : SteamCurve(x);
    const X t = (q / exp(lnCurve) - kSteamFrom) / (kSteamTo - kSteamFrom);
    if (!(Real(t) < 1)) return X(0.0);
    X sum = 0.0, xj = x * x * x;
    for (const auto& row : kSteamLow) {
        X qk = q * q, inner = 0.0;
        for (double c : row) inner = inner + c * qk, qk = qk * q;
        sum = sum + xj * inner;
        xj = xj * x;
    }
    if (Real(t) > 0) {
        const X up = exp(-1.0 / t), down = exp(-1.0 / (1.0 - t));
        sum = sum * (down / (up + down));
    }
    return sum;
}
constexpr double kSteam[10][5] = {
    {0.0380063915, -0.556721303, 1.49442014, -1.71828823, 0.690935249},
    {-0.436551831, 2.62226324, -8.98127252, 12.3946059, -6.22008975},
    {-2.93111055, 30.3146075, -113.835963, 170.630894, -90.4827754},
    {-0.569754908, 40.8686702, -278.145889, 588.738362, -400.469678},
    {19.9770712, -162.458286, 161.472431, 605.102851, -883.215472},
    {-1.97836882, -212.542436, 951.316171, -451.125347, -1130.07749},
    {-95.1672941, 667.472865, -382.760481, -996.734884, -806.908632},
    {6.79019101, 620.675712, -1745.57116, -469.798874, 36.2800434},
    {192.354181, -1309.41296, 685.228195, -156.12762, 245.488421},
    {6.45333545, -899.862053, 742.465188, 1065.50397, -581.158665}};
constexpr double kSteamBlendFrom = 0.78, kSteamBlendTo = 0.86;   // T / Tc
constexpr double kSteamFadeFrom = 1.08, kSteamFadeTo = 1.4;     // T / Tc
constexpr double kSteamAnchor = 0.9, kSteamSlopeSpan = 0.3;     // q
constexpr double kSteamSharpTo = 1.05, kSteamSoftFrom = 1.5;    // q / Psat~
constexpr double kSteamSharpK = 1.1, kSteamSharpN = 12.0, kSteamSoftK = 1.22, kSteamSoftN = 3.0;   // the anchors q0
constexpr double kSteamDiluteN = 2.0, kSteamDiluteSpan = 0.6;   // SteamAt's dilute form, on the soft anchor
constexpr double kSteamPureFrom = 0.9, kSteamPureTo = 0.999;     // u_w
// sum_jk c_jk y^j q^k, y = 2 x, and (with `slopes`) its first two slopes by x; qk holds q^2...q^6.
template <bool slopes, class X>
void SteamPolynomial(const X& x, const X (&qk)[5], X& v, X& d1, X& d2) {
    const X y = 2.0 * x;
    // By Horner's rule in y over the rows' sums, and for the slopes over their weighted sums.
    X inner[10];
    for (int j = 0; j < 10; ++j) {
        X sum = kSteam[j][0] * qk[0];
        for (int k = 1; k < 5; ++k) sum = sum + kSteam[j][k] * qk[k];
        inner[j] = sum;
    }
    v = inner[9];
    for (int j = 8; j >= 0; --j) v = v * y + inner[j];
    if constexpr (slopes) {
        d1 = 18.0 * inner[9];
        for (int j = 8; j >= 1; --j) d1 = d1 * y + (2.0 * j) * inner[j];
        d2 = 288.0 * inner[9];
        for (int j = 8; j >= 2; --j) d2 = d2 * y + (4.0 * j * (j - 1)) * inner[j];
    }
}
// 1 - s(u), s the smooth step of realgas.h, in any scalar.
template <class X>
X SteamFade(const X& u) {
    if (!(Real(u) > 0)) return X(1.0);
    if (!(Real(u) < 1)) return X(0.0);
    return 1.0 - u * u * u * u * (35.0 + u * (-84.0 + u * (70.0 - 20.0 * u)));
}
// The polynomial at x = tau - 1 and q; past the curve (x beyond its x_s at this q) its second-order
// Taylor expansion in x from x_s: along an isobar its Cp stays the curve's, where the polynomial
// itself runs away.
template <class X>
X SteamHighCore(const X& x, const X& q) {
    using std::log;
    const double lnQ = std::log(Real(q));
    X v = 0.0, d1 = 0.0, d2 = 0.0;
    double xs = kSteamCurveTo;
    if (lnQ > SteamCurve(kSteamCurveTo)) {
        xs = lnQ / kSteamCurve[0];
        for (int it = 0; it < 60; ++it) {
            const double next = std::fmin(kSteamCurveTo, xs - (SteamCurve(xs) - lnQ) / SteamCurveSlope(xs));
            if (std::fabs(next - xs) < 1e-15) break;
            xs = next;
        }
    }
    X qk[5];
    qk[0] = q * q;
    for (int k = 1; k < 5; ++k) qk[k] = qk[k - 1] * q;
    if (Real(x) > xs && xs < kSteamCurveTo) {
        X at = xs;   // x_s with its derivatives: Newton steps from the converged value
        const X lq = log(q);
        for (int it = 0; it < 3; ++it) at = at - (SteamCurve(at) - lq) / SteamCurveSlope(at);
        SteamPolynomial<true>(at, qk, v, d1, d2);
        const X dx = x - at;
        v = v + dx * (d1 + 0.5 * dx * d2);
    } else {
        SteamPolynomial<false>(x, qk, v, d1, d2);
    }
    return v;
}
// The hotter term at tau and q, continued past q0: its slope by q, F1 + F2 d (d = q - q0, F2 taken
// only where it steepens, F2 / (1 + e^(F2 / 0.1))), fades out by (1 - s(d / L)) over L = 0.3, so that
// from q0 + L F is a function of T alone. The anchor q0 is a soft minimum, q0 = c p / (1 + p^n)^(1/n),
// p = k Psat~ / (c Pc), of k Psat~ and c Pc (c = 0.9): below Tc past saturation, above it short of
// where the polynomial (fitted to 200 bar) turns back, and between smooth in T. The one anchored
// sharply (k 1.1, n 12) holds steam up to saturation; up to 1.05 Psat~ it alone, from 1.5 Psat~ the
// one anchored softly (k 1.22, n 3) alone, whose T-only end beyond its anchor has no sharp bend in T
// where the sharp one's anchor leaves the curve (Cp along the 300 bar isobar went negative at 345-365
// C). The share goes by q / Psat~, not q: along the curve, carried on past Tc, the two ends' small
// difference (0.0044 near Tc) then has no curvature by P, which near the critical point, where the
// cubic is soft along that line, took Cv below 0 (the share by q over 1.05-1.4 Pc: 436 states past Tc
// on 200-400 bar and 0.95-1.2 Tc with Cv, Cp or the density's slope by P wrong, now 347).
// An end in P made Z rise with P (a fade of F over 1-1.3 Pc: 380 C, 220 to 250 bar, 0.62 to 1.01), so
// the density fell; F's slope by q ending instead, Z goes over into the cubic's from below.
// A function of x alone to third order, a (x0 + h) = c0 + c1 h + c2 h^2 + c3 h^3: the anchor's values
// in it cost a few doubles where the scalars carry three levels of derivatives.
struct Jet {
    double c[4]{};
};
Jet operator+(const Jet& a, const Jet& b) { return {{a.c[0] + b.c[0], a.c[1] + b.c[1], a.c[2] + b.c[2], a.c[3] + b.c[3]}}; }
Jet operator*(double k, const Jet& a) { return {{k * a.c[0], k * a.c[1], k * a.c[2], k * a.c[3]}}; }
Jet operator+(const Jet& a, double k) { return {{a.c[0] + k, a.c[1], a.c[2], a.c[3]}}; }
Jet operator+(double k, const Jet& a) { return a + k; }
Jet operator*(const Jet& a, double k) { return k * a; }
Jet operator*(const Jet& a, const Jet& b) {
    return {{a.c[0] * b.c[0], a.c[0] * b.c[1] + a.c[1] * b.c[0], a.c[0] * b.c[2] + a.c[1] * b.c[1] + a.c[2] * b.c[0],
             a.c[0] * b.c[3] + a.c[1] * b.c[2] + a.c[2] * b.c[1] + a.c[3] * b.c[0]}};
}
Jet exp(const Jet& a) {
    const double e = std::exp(a.c[0]);
    return {{e, e * a.c[1], e * (a.c[2] + a.c[1] * a.c[1] / 2), e * (a.c[3] + a.c[1] * a.c[2] + a.c[1] * a.c[1] * a.c[1] / 6)}};
}
Jet log(const Jet& a) {
    const double r1 = a.c[1] / a.c[0], r2 = a.c[2] / a.c[0], r3 = a.c[3] / a.c[0];
    return {{std::log(a.c[0]), r1, r2 - r1 * r1 / 2, r3 - r1 * r2 + r1 * r1 * r1 / 3}};
}
// The anchor q0 at x = tau - 1, k and n (above), in doubles or jets.
template <class X>
X SteamAnchorAt(const X& x, double k, double n) {
    using std::exp, std::log;
    const X lnP = SteamCurve(x) + std::log(k / kSteamAnchor);   // ln p
    return kSteamAnchor * exp(lnP + (-1.0 / n) * log(exp(n * lnP) + 1.0));
}
// The jet at x in any scalar: exact for three levels of derivatives, (x - x0)^4 being 0 in them.
template <class X>
X AtX(const Jet& j, const X& h) {
    return j.c[0] + h * (j.c[1] + h * (j.c[2] + h * j.c[3]));
}
template <class X>
X SteamContinued(const X& x, const X& q, double k, double n, double span = kSteamSlopeSpan) {
    using std::exp;
    const double x0 = Real(x);
    const X h = x - x0;
    Jet xj{{x0, 1.0, 0.0, 0.0}};
    const Jet q0j = SteamAnchorAt(xj, k, n);
    if (!(Real(q) > q0j.c[0])) return SteamHighCore(x, q);
    // F, F_q and F_qq at q0, of the polynomial itself: its expansion past the curve, taken there, made
    // H jump where q0 crosses the curve (342 C).
    const Jet y = 2.0 * xj;
    Jet qp[7];   // q0^0 ... q0^6
    qp[0] = Jet{{1.0}}, qp[1] = q0j;
    for (int i = 2; i < 7; ++i) qp[i] = qp[i - 1] * q0j;
    Jet f0j, f1j, f2j;
    for (int j = 9; j >= 0; --j) {
        // the row's sum_k c_jk q0^k, k 2-6, and its first two slopes by q0
        Jet r0, r1, r2;
        for (int i = 0; i < 5; ++i) {
            const double c = kSteam[j][i];
            r0 = r0 + c * qp[i + 2], r1 = r1 + ((i + 2.0) * c) * qp[i + 1], r2 = r2 + ((i + 2.0) * (i + 1.0) * c) * qp[i];
        }
        f0j = f0j * y + r0, f1j = f1j * y + r1, f2j = f2j * y + r2;
    }
    const X q0 = AtX(q0j, h), f0 = AtX(f0j, h), f1 = AtX(f1j, h), f2 = AtX(f2j, h);
    const X u = (q - q0) / span;
    X i1 = 0.5, i2 = 0.5 - (35.0 / 6.0 - 12.0 + 8.75 - 20.0 / 9.0);   // int (1 - s), int u (1 - s) to 1
    if (Real(u) < 1) {
        const X u2 = u * u, u5 = u2 * u2 * u;
        i1 = u - u5 * (7.0 + u * (-14.0 + u * (10.0 - 2.5 * u)));
        i2 = 0.5 * u2 - u5 * u * (35.0 / 6.0 + u * (-12.0 + u * (8.75 - 20.0 / 9.0 * u)));
    }
    const X steep = f2 / (1.0 + exp(f2 / 0.1));
    return f0 + span * (f1 * i1 + span * steep * i2);
}
// The hotter term at tau and q; `dilute`, the mixtures' form past the curve (SteamAt).
template <bool dilute = false, class X>
X SteamHighF(const X& tau, const X& q) {
    const X x = tau - 1.0;
    const X e = (1.0 / tau - kSteamFadeFrom) / (kSteamFadeTo - kSteamFadeFrom);
    if (!(Real(e) < 1) || !(Real(q) > 0)) return X(0.0);
    using std::exp;
    if (dilute) return SteamContinued(x, q, kSteamSoftK, kSteamDiluteN, kSteamDiluteSpan) * SteamFade(e);
    const X w = SteamFade((q / exp(SteamCurve(x)) - kSteamSharpTo) / (kSteamSoftFrom - kSteamSharpTo));   // the sharp one's share
    X v;
    if (!(Real(w) > 0)) v = SteamContinued(x, q, kSteamSoftK, kSteamSoftN);
    else if (!(Real(w) < 1)) v = SteamContinued(x, q, kSteamSharpK, kSteamSharpN);
    else v = w * SteamContinued(x, q, kSteamSharpK, kSteamSharpN) + (1.0 - w) * SteamContinued(x, q, kSteamSoftK, kSteamSoftN);
    return v * SteamFade(e);
}
// F at tau and q.
template <bool dilute = false, class X>
X SteamF(const X& tau, const X& q) {
    const X d = (1.0 / tau - kSteamBlendFrom) / (kSteamBlendTo - kSteamBlendFrom);
    if (!(Real(d) > 0)) return SteamLowF(tau, q);
    const X w = SteamFade(d);   // the low term's share
    if (!(Real(w) > 0)) return SteamHighF<dilute>(tau, q);
    return w * SteamLowF(tau, q) + (1.0 - w) * SteamHighF<dilute>(tau, q);
}
// F, tau dF/dtau and q dF/dq at T and water's partial pressure uw P in any scalar S, and where the
// dilute form differs (`apart`) its own.
template <class S>
struct SteamTerm {
    S f, tauF, qF;
    S fd, tauFd, qFd;
    bool apart = false;
};
// Past the curve a vapour of pure water is a compressed liquid's absent one, whose Z (above 0.1) and
// Cv (above 0) need its slope by q ended just past the curve, on an anchor and a share's band that
// follow the steep vapour curve; a mixture's vapour there is real, and holds its water far less
// densely than pure water at the same T and q (water/ammonia 50/50 at 300 bar and 580 K 6.0 kmol/m3
// of water, pure water at 150 bar 9.9): at fixed q that band bent the term's slope by T, and its Cp
// fell to -1,300 kJ/kmol/K (the 80/20 feed's vapour at 300 bar, 630 K). Such a vapour takes the dilute form, the soft
// anchor alone (its minimum with 0.9 Pc softer, n 2) with the slope by q fading over twice the span,
// 0.6, by water's fraction: F + (1 - W) (F_d - F), W = s((u_w - 0.9) / 0.099). (A share by the
// density itself, pure water's cubic Z at T and u_w P over the vapour's, tied the term to the root's
// slopes: a trial vapour of 72% water with ammonia at 568 K and 200 bar, its root falling steeply
// with u, took Z - 1 from -0.73 to +0.02, and seven flashes of the sweeps' fine grids failed.)
template <class S>
SteamTerm<S> SteamAt(const S& T, const S& P, const S& uw) {
    using D = Dual<S>;
    const S tau = kSteamTc / T, q = uw * P / kSteamPc;
    bool apart = Real(uw) < kSteamPureTo && Real(tau) * kSteamFadeTo > 1.0;
    if (apart) {
        // The two are one below both anchors, short of the share's band.
        const double x = Real(tau) - 1.0;
        apart = Real(q) > 0.99 * std::fmin(kSteamSharpTo * std::exp(SteamCurve(x)),
                                           std::fmin(SteamAnchorAt(x, kSteamSharpK, kSteamSharpN), SteamAnchorAt(x, kSteamSoftK, kSteamDiluteN)));
    }
    SteamTerm<S> r;
    if (!apart || Real(uw) > kSteamPureFrom) {
        const D alongTau = SteamF(D(tau, S(1.0)), D(q, S(0.0)));
        const D alongQ = SteamF(D(tau, S(0.0)), D(q, S(1.0)));
        r.f = alongTau.v, r.tauF = tau * alongTau.d, r.qF = q * alongQ.d;
    }
    if (apart) {
        const D alongTau = SteamF<true>(D(tau, S(1.0)), D(q, S(0.0))), alongQ = SteamF<true>(D(tau, S(0.0)), D(q, S(1.0)));
        r.fd = alongTau.v, r.tauFd = tau * alongTau.d, r.qFd = q * alongQ.d, r.apart = true;
        if (!(Real(uw) > kSteamPureFrom)) r.f = r.fd, r.tauF = r.tauFd, r.qF = r.qFd;   // its share 0
    } else {
        r.fd = r.f, r.tauFd = r.tauF, r.qFd = r.qF;
    }
    return r;
}

// The root of z^3 + c2 z^2 + c1 z + c0 in (lo, hi), where it rises through 0 once, from z: Newton's
// method kept inside the bracket by bisection.
double Bracketed(double c2, double c1, double c0, double lo, double hi, double z) {
    for (int it = 0; it < 200; ++it) {
        const double v = ((z + c2) * z + c1) * z + c0;
        if (v == 0) break;
        (v > 0 ? hi : lo) = z;
        const double d = (3 * z + 2 * c2) * z + c1;
        double next = d != 0 ? z - v / d : lo;
        if (!(next > lo && next < hi)) next = (lo + hi) / 2;
        if (std::fabs(next - z) <= 1e-15 * z) return next;
        z = next;
    }
    return z;
}

// The largest real root of z^3 + c2 z^2 + c1 z + c0 above B, where f(B) = -2 B^2 < 0: beyond the
// cubic's local minimum when that lies below 0 (three roots, or one there), else left of its local
// maximum (the one root). `pseudo` is set (and
// nothing solved) where the cubic has a local minimum above B that lies above 0: there the vapour's
// root has merged with the middle one and left, and only the liquid's remains; and where the cubic
// has no extremum and its one root lies below its inflection (a liquid's), which is returned.
double LargestRoot(double c2, double c1, double c0, double B, bool& pseudo, double* below = nullptr) {
    pseudo = false;
    auto f = [&](double z) { return ((z + c2) * z + c1) * z + c0; };
    double lo = B, hi = 1 + std::fmax(std::fabs(c2), std::fmax(std::fabs(c1), std::fabs(c0)));
    const double disc = c2 * c2 - 3 * c1;
    if (disc > 0) {
        const double zmin = (-c2 + std::sqrt(disc)) / 3;
        if (zmin > lo && f(zmin) < 0) lo = zmin;
        else if (zmin > lo) {
            pseudo = true;
            return zmin;
        }
    }
    const double z = Bracketed(c2, c1, c0, lo, hi, hi);
    // No extremum left (the attraction so strong that the cubic rises everywhere) and the one root
    // below the inflection: a liquid's. The inflection, where the extrema merged, continues the vapour.
    const double inflection = -c2 / 3;
    if (!(disc > 0) && z < inflection && inflection > B) {
        pseudo = true;
        if (below) *below = z;
        return inflection;
    }
    return z;
}

// The continued liquid's Z from the edge e (the local maximum, or the inflection where the extrema
// merged) in reduced volume q = e / B (V / b): q itself from 2 up, where a liquid's root leaves at the
// local maximum (its spinodal lies at V > 2 b wherever the pressure there is positive), held at 1.5
// below 1 (the edge at b or below it, far past the critical point: the liquid stays denser than the
// vapour and its ln phi finite) and joined between by 1.5 + (q - 1)^2 / 2, with one continuous slope
// (and never below q). Its slope by q in g1, of the scalar's kind: ln phi's derivatives read its own.
template <class S>
S ContinuedLiquid(const S& e, const S& B, S& g1) {
    const double q = Real(e) / Real(B);
    if (!(q < 2)) {
        g1 = 1.0;
        return e;
    }
    if (!(q > 1)) {
        g1 = 0.0;
        return 1.5 * B;
    }
    g1 = e / B - 1.0;
    return B * (1.5 + 0.5 * g1 * g1);
}

// The smallest real root of the cubic above B, a liquid's, where it lies left of a local maximum above
// 0 (three roots, or the liquid's alone). Else, where the cubic has a local maximum and a mixture's
// fugacities are asked for (`subcritical`), the one root is taken no less dense than the liquid
// continued from that maximum (ContinuedLiquid), and `pseudo` set (nothing solved) where that is the
// denser: the liquid's root has merged with the middle one and left, or (far past the critical point,
// at low pressure) the maximum lies at or below b. So an absent liquid is not given the vapour's root,
// and with it K = 1, and its Z runs on continuously: at the loop's end the maximum is the double root,
// and where it falls to b the continued liquid is 1.5 B on both sides. Without a maximum (a dense fluid
// at high pressure, the extrema merged) the one root is the liquid's.
double SmallestRoot(double c2, double c1, double c0, double B, bool subcritical, bool& pseudo) {
    pseudo = false;
    auto f = [&](double z) { return ((z + c2) * z + c1) * z + c0; };
    const double disc = c2 * c2 - 3 * c1;
    const double lo = B, hi = 1 + std::fmax(std::fabs(c2), std::fmax(std::fabs(c1), std::fabs(c0)));
    const double edge = disc > 0 ? (-c2 - std::sqrt(disc)) / 3 : -c2 / 3;
    if (disc > 0 && edge > B && f(edge) > 0) return Bracketed(c2, c1, c0, lo, edge, lo + 0.5 * (edge - lo));
    const double z = Bracketed(c2, c1, c0, lo, hi, lo + 0.5 * (hi - lo));
    double g1 = 0.0;
    if (subcritical && disc > 0 && ContinuedLiquid(edge, B, g1) < z) {
        pseudo = true;
        return edge;
    }
    return z;
}

// Whether the cubic's one root z at T, P is a liquid's: where a / (b R T) exceeds the cubic's own
// critical ratio (Omega_a / Omega_b) its isotherm loops, from the liquid's spinodal V1 up to the
// vapour's V2, and V1 < Vc < V2 with Vc = (Zc / Omega_b) b = 3.9514 b, the critical volume of the
// cubic of this a and b; so a root left of Vc (P above the vapour's spinodal) is a compressed
// liquid's, not a vapour's. (The phase identification parameter, V (P_VT / P_T - P_VV / P_V) > 1,
// tells the same where P_T > 0, but not where the polar attraction rises with T so fast that P_T
// falls to 0 or below: compressed water at 5-18 C and 300 bar and ammonia at -75 to -60 C and 200
// bar were taken for vapours.) a and b [SI].
constexpr double kCriticalVolume = 0.307401308698 / 0.0777960739;   // Vc / b of the cubic
constexpr double kCriticalAttraction = 0.457235529 / 0.0777960739;   // a / (b R T) at its critical point
bool LiquidRoot(double z, double T, double P, double a, double b) {
    if (!(a / (b * kR * T) > kCriticalAttraction)) return false;
    return z * kR * T / P < kCriticalVolume * b;
}

// The vapour's state at T, P over normalised fractions u in any scalar S.
template <class S>
struct State {
    S z, h, s;             // Z and the departures
    std::vector<S> lnPhi;  // with `phi`
    bool pseudo = false;   // no vapour root: continued from the cubic's local minimum or inflection
    bool inflection = false;   // the vapour continued from the inflection (no extremum: a dense one fluid)
    S spread = 0.0;        // a liquid's 1 - z / the inflection's z (0 where its Z is the vapour's)
};
// Into r, whose vector keeps its room from call to call. Each component's T functions are kept in
// its place of k, or, given `own` (a pure component's), there.
struct Kept {
    AtT blended, polar, virial, dilute;
};
template <class S>
void Evaluate(const std::vector<Constants>& k, const S& T, const S& P, const std::vector<S>& u, bool phi, State<S>& r,
              Kept* own = nullptr, bool liquid = false, bool selfless = false) {
    using std::exp;
    using std::log;
    using std::sqrt;
    const size_t n = k.size();
    S root = 0.0, droot = 0.0, b = 0.0;   // sum u sqrt(a_i), its T derivative, b
    // With water's pairs, a = root^2 - 2 W K: W = sum over water of u sqrt(a_i), K = sum of u sqrt(a_j) kij
    // (and so for methane's, M and N).
    S w = 0.0, dw = 0.0, kw = 0.0, dkw = 0.0;
    S m = 0.0, dm = 0.0, km = 0.0, dkm = 0.0;
    S self = 0.0, dself = 0.0;            // sum u_i^2 of the polar excesses, its T derivative
    S vir = 0.0, dvir = 0.0;              // D = sum u_i dB_i and its T derivative
    double fadeEnd = 0.0;                 // the largest w1_i of the dilute terms
    bool virialTerm = false;              // whether any component has one (a trace's counts for its ln phi)
    bool diluting = false, diluteOnly = true;   // any dilute term; it alone (0 from w1 on)
    thread_local std::vector<S> ra, pa, vb;   // each sqrt(a_i), polar excess and dB_i; the cubic runs many times a call
    thread_local std::vector<S> db, ddb, w1, lw, fw;   // with a dilute term: each dB_i, its T derivative, w1_i (0 without), T dln(w1_i)/dT and w f_i
    thread_local std::vector<AtT> blended, polar, virial, dilute;
    if (phi) ra.resize(n), pa.resize(n), vb.resize(n);
    if (blended.size() < n) blended.resize(n), polar.resize(n), virial.resize(n), dilute.resize(n);
    for (size_t i = 0; i < n; ++i) {
        if (phi) pa[i] = 0.0, vb[i] = 0.0;
        if (k[i].b == 0) {
            if (phi) ra[i] = 0.0;
            continue;
        }
        AtT& polarAt = own ? own->polar : polar[i];
        const bool dilutes = Dilute(k[i], Real(T));
        if (dilutes) {
            AtT& diluteAt = own ? own->dilute : dilute[i];
            PolarDiluteAt<std::is_same_v<S, double>>(k[i], Real(T), polarAt, diluteAt);
            const S e = Lift(diluteAt.c, T);
            if (!diluting) db.assign(n, S(0.0)), ddb.assign(n, S(0.0)), w1.assign(n, S(0.0)), lw.assign(n, S(0.0)), fw.assign(n, S(0.0));
            db[i] = e, ddb[i] = Lift(diluteAt.c + 1, T);
            std::tie(w1[i], lw[i]) = DiluteFade(k[i], T / k[i].tc);
            fadeEnd = std::fmax(fadeEnd, Real(w1[i]));
            virialTerm = true, diluting = true;
        } else if (k[i].polar) {
            PolarAt<std::is_same_v<S, double>>(k[i], Real(T), polarAt);
        }
        if (k[i].polar && !(selfless && k[i].own)) {
            const S e = Lift(polarAt.c, T);
            if (phi) pa[i] = e;
            self = self + u[i] * u[i] * e;
            dself = dself + u[i] * u[i] * Lift(polarAt.c + 1, T);
        }
        if (k[i].own && Real(T) > k[i].tc) {
            AtT& virialAt = own ? own->virial : virial[i];
            VirialAt<std::is_same_v<S, double>>(k[i], Real(T), virialAt);
            const S e = Lift(virialAt.c, T);
            if (phi) vb[i] = e;
            vir = vir + u[i] * e;
            dvir = dvir + u[i] * Lift(virialAt.c + 1, T);
            virialTerm = true, diluteOnly = false;
        }
        S r, dr;   // sqrt(a_i) and its T derivative
        AtT& blendedAt = own ? own->blended : blended[i];
        if (k[i].blended && Real(T) > BlendFrom(k[i]) * k[i].tc) {
            RootAAt<std::is_same_v<S, double>>(k[i], Real(T), blendedAt);
            r = Lift(blendedAt.c, T), dr = Lift(blendedAt.c + 1, T);
        } else {
            const S st = sqrt(T / k[i].tc);
            r = k[i].rootAc * (1.0 - k[i].k * (st - 1.0)), dr = -(k[i].rootAc * k[i].k * 0.5) * st / T;
        }
        if (phi) ra[i] = r;
        root = root + u[i] * r;
        droot = droot + u[i] * dr;
        b = b + u[i] * k[i].b;
        if (k[i].water) w = w + u[i] * r, dw = dw + u[i] * dr;
        if (k[i].kWater != 0) kw = kw + (u[i] * k[i].kWater) * r, dkw = dkw + (u[i] * k[i].kWater) * dr;
        if (k[i].methane) m = m + u[i] * r, dm = dm + u[i] * dr;
        if (k[i].kMethane != 0) km = km + (u[i] * k[i].kMethane) * r, dkm = dkm + (u[i] * k[i].kMethane) * dr;
    }
    r.z = 1.0, r.h = 0.0, r.s = 0.0;
    r.pseudo = false;
    r.inflection = false;
    r.spread = 0.0;
    if (phi) r.lnPhi.assign(n, S(0.0));
    if (!(Real(b) > 0)) return;
    const S a = root * root - 2.0 * (w * kw + m * km) + self,
            da = 2.0 * (root * droot - dw * kw - w * dkw - dm * km - m * dkm) + dself, RT = kR * T;
    const S A = a * P / (RT * RT), B = b * P / RT;
    const S c2 = B - 1.0, c1 = A - 3.0 * B * B - 2.0 * B, c0 = B * B + B * B * B - A * B;
    bool pseudo = false;
    // Past a pure fluid's critical temperature (its attraction below the cubic's critical ratio) its
    // liquid is its one root. (A mixture's liquid keeps the continued one for its fugacities: the trial
    // liquid of a flash given the vapour's root would close on the trivial split. Its H and S are the
    // one root's: the continued one solves no equation of state, and its H and S are no one G's.)
    size_t present = 0;
    for (size_t i = 0; i < n; ++i) present += k[i].b != 0 && Real(u[i]) > 0;
    double below = 0.0;   // a continued vapour's root below the inflection
    S z = liquid ? SmallestRoot(Real(c2), Real(c1), Real(c0), Real(B),
                                (present > 1 && phi) || Real(a) / (Real(b) * kR * Real(T)) > kCriticalAttraction, pseudo)
                 : LargestRoot(Real(c2), Real(c1), Real(c0), Real(B), pseudo, &below);
    r.pseudo = pseudo;
    r.inflection = !liquid && pseudo && below > 0;
    S g1 = 1.0;   // the continued liquid's slope by its edge's reduced volume
    if (pseudo && liquid) {
        const S edge = Real(c2 * c2 - 3.0 * c1) > 0 ? (-c2 - sqrt(c2 * c2 - 3.0 * c1)) / 3.0 : -c2 / 3.0;
        z = ContinuedLiquid(edge, B, g1);
    } else if (pseudo) {
        // A vapour asked for where it cannot exist (the absent vapour of a subcooled liquid): the
        // cubic's local minimum, where its vapour root was last, continues it instead of the
        // liquid's root.
        z = Real(c2 * c2 - 3.0 * c1) > 0 ? (sqrt(c2 * c2 - 3.0 * c1) - c2) / 3.0 : -c2 / 3.0;
    } else {
        for (int step = 0; step < 2; ++step)   // carries the derivatives into the root
            z = z - (((z + c2) * z + c1) * z + c0) / ((3.0 * z + 2.0 * c2) * z + c1);
        // A one root that is a compressed liquid's stays the values' root (they run on continuously
        // into the one fluid past the cubic's critical point) but holds no vapour.
        if (!liquid) r.pseudo = LiquidRoot(Real(z), Real(T), Real(P), Real(a), Real(b));
    }
    const S L = log((z + (1 + kSqrt2) * B) / (z + (1 - kSqrt2) * B)), zb = log(z - B);
    r.z = z;
    // The liquid's Z, its root's or the continued one's, below the inflection: it runs on
    // continuously where the extrema appear or merge and where the liquid's root leaves.
    // (B above 1, far past every liquid's density: far from it.)
    if (liquid) r.spread = Real(c2) < 0 ? 1.0 + 3.0 * z / c2 : S(1.0);
    r.h = RT * (z - 1.0) + (T * da - a) / (2 * kSqrt2 * b) * L;
    r.s = kR * zb + da / (2 * kSqrt2 * b) * L;
    S uw = 0.0;   // water's fraction
    for (size_t i = 0; i < n; ++i)
        if (k[i].water) uw = uw + u[i];
    SteamTerm<S> steam{S(0.0), S(0.0), S(0.0), S(0.0), S(0.0), S(0.0)};
    S steamQ = 0.0;   // ln phi's q dF/dq, with u_w dF/du_w
    if (Real(uw) > 0 && !liquid) {
        // The states seeded by the fractions of the components other than water share T, P and
        // water's fraction, and so its term: the last one, matched bit for bit, serves again.
        thread_local struct {
            S T, P, uw;
            SteamTerm<S> term;
            bool set = false;
        } last;
        if (!last.set || std::memcmp(&last.T, &T, sizeof T) != 0 || std::memcmp(&last.P, &P, sizeof P) != 0 ||
            std::memcmp(&last.uw, &uw, sizeof uw) != 0) {
            last.set = false;
            last.term = SteamAt(T, P, uw);
            last.T = T, last.P = P, last.uw = uw, last.set = true;
        }
        steam = last.term;
        steamQ = steam.qF;
        if (steam.apart) {
            using D = Dual<S>;
            const D w = 1.0 - SteamFade((D(uw, S(1.0)) - kSteamPureFrom) / (kSteamPureTo - kSteamPureFrom));   // F's share
            const S delta = steam.fd - steam.f;
            steam.f = steam.fd - w.v * delta;
            steam.tauF = w.v * steam.tauF + (1.0 - w.v) * steam.tauFd;
            steam.qF = w.v * steam.qF + (1.0 - w.v) * steam.qFd;
            steamQ = steam.qF - uw * w.d * delta;
        }
        r.z = r.z + uw * steam.qF;
        r.h = r.h + uw * RT * steam.tauF;
        r.s = r.s + kR * uw * (steam.tauF - steam.f);
    }
    if (phi)
        for (size_t i = 0; i < n; ++i)
            // A / B = a / (b R T): written so, it stays finite at P = 0 (a vapour pressure that underflows).
            // sum_j u_j a_ij = sqrt(a_i) s_i + u_i polar excess_i, s_i = sum_j u_j sqrt(a_j) (1 - kij).
            r.lnPhi[i] = k[i].b / b * (z - 1.0) - zb -
                         1.0 / (2 * kSqrt2 * b * RT) *
                             (2.0 * (ra[i] * (root - (k[i].water ? kw : k[i].kWater * w) - (k[i].methane ? km : k[i].kMethane * m)) + u[i] * pa[i]) - a * k[i].b / b) * L +
                         // d(n u_w F) / dn_i: u_w F + (F + q dF/dq + u_w dF/du_w) dn_w/dn_i, dn_w/dn_i = (1 if water, else 0) - u_w
                         uw * steam.f + (steam.f + steamQ) * ((k[i].water ? 1.0 : 0.0) - uw);
    if (!virialTerm || (diluteOnly && !(Real(B / z) < fadeEnd))) return;
    // The second virial coefficient's term, phi_v = G_v / (R T) = (D / b) w g(w), w = B / Z. Z's partial
    // derivatives by A and B: the root's by the implicit function, the continued vapour's by the local
    // minimum's or the inflection's own formula.
    S zA, zB;
    // Where the root is about to vanish (a vapour's or a liquid's spinodal) its slope f'(z) falls
    // to 0, and Z's slopes run to infinity with the term's ln phi (a water-rich trial vapour about
    // to vanish took K_CO2 to infinity, and 2% CO2 in water found no bubble point at 50 or 100 bar).
    // Where the fluid is over 1 / y0 (kVirialStiff) times as compressible as the ideal gas, y = Z /
    // (Z - P dZ/dP) below y0, they go over by s(y / y0) into those of the edge the root meets there (its local
    // minimum's or maximum's, or the inflection's, as the continued root's below), so that ln phi
    // runs on finite into the continued root's (the term's Z, H and S there not quite one G's).
    auto rootSlopes = [&](const S& zr, S& sA, S& sB) {
        const S fz = (3.0 * zr + 2.0 * c2) * zr + c1;
        S y = 0.0;
        sA = 0.0, sB = 0.0;
        if (Real(fz) > 0) {
            sA = -(zr - B) / fz;
            sB = -((zr - 6.0 * B - 2.0) * zr + 2.0 * B + 3.0 * B * B - A) / fz;
            y = zr / (zr - (sA * A + sB * B));
        }
        if (!(Real(y) >= kVirialStiff)) {
            const bool loop = Real(c2 * c2 - 3.0 * c1) > 0;
            const S q = loop ? sqrt(c2 * c2 - 3.0 * c1) : S(1.0), sign = Real(zr) < -Real(c2) / 3.0 ? -1.0 : 1.0;
            const S eA = loop ? -0.5 * sign / q : S(0.0), eB = loop ? (sign * (c2 + 9.0 * B + 3.0) / q - 1.0) / 3.0 : S(-1.0 / 3.0);
            const S v = y / kVirialStiff, w = Real(v) > 0 ? v * v * v * (10.0 + v * (6.0 * v - 15.0)) : S(0.0);
            sA = w * sA + (1.0 - w) * eA, sB = w * sB + (1.0 - w) * eB;
        }
    };
    if (!pseudo) {
        rootSlopes(z, zA, zB);
    } else if (!liquid && !(Real(c2 * c2 - 3.0 * c1) > 0)) {
        // A vapour continued at the inflection, where the cubic's one root lies below it (a liquid's):
        // where that root has just crossed the inflection, Z's slopes go over from the root's (at the
        // inflection) into the inflection's own across kHandOver of the root's distance below it, so
        // that the incipient vapour of a liquid there has fugacities continuous across the crossing
        // (natural gas at 70 bar, -58 C: ln phi of n-butane stepped by 0.08 over 7e-6 of y).
        S zr = below;
        for (int step = 0; step < 2; ++step) zr = zr - (((zr + c2) * zr + c1) * zr + c0) / ((3.0 * zr + 2.0 * c2) * zr + c1);
        const S d = (z - zr) / z / kHandOver;
        if (!(Real(d) < 1)) {
            zA = 0.0, zB = -1.0 / 3.0;
        } else {
            rootSlopes(z, zA, zB);
            const S w = d * d * d * (10.0 + d * (6.0 * d - 15.0));
            zA = (1.0 - w) * zA, zB = (1.0 - w) * zB - w / 3.0;
        }
    } else {
        // The local minimum's (a vapour's) or maximum's (a liquid's), (-c2 +- q) / 3, or the
        // inflection's; a liquid's then through ContinuedLiquid, z = B g(e / B).
        const bool loop = Real(c2 * c2 - 3.0 * c1) > 0;
        const S q = loop ? sqrt(c2 * c2 - 3.0 * c1) : S(1.0), sign = liquid ? -1.0 : 1.0;
        zA = loop ? -0.5 * sign / q : S(0.0);
        zB = loop ? (sign * (c2 + 9.0 * B + 3.0) / q - 1.0) / 3.0 : S(-1.0 / 3.0);
        if (liquid) {
            const S e = loop ? (-c2 - q) / 3.0 : -c2 / 3.0;
            zB = g1 * zB + (z - g1 * e) / B;
            zA = g1 * zA;
        }
    }
    const S zP = zA * A + zB * B;                                     // P dZ/dP
    const S zT = zA * (P / (RT * RT)) * (T * da - 2.0 * a) - zB * B;   // T dZ/dT
    constexpr double w02 = kVirialFade * kVirialFade;
    const S wd = B / z, g = exp(-(wd * wd) / w02);
    const S hw = wd * g, dh = g * (1.0 - 2.0 * (wd * wd) / w02);      // w g and its slope
    // The dilute terms: sum u_i dB_i w f_i, its slope by w and T d/dT at w held, over those inside
    // their w1_i; f_i = e(1 - t) / (e(t) + e(1 - t)), e(s) = exp(-1 / s), t = x^1.5, x = w / w1_i (all
    // its slopes 0 at both ends), -x f_i' = 1.5 t e(t) e(1 - t) (1 / t^2 + 1 / (1 - t)^2) / (e(t) +
    // e(1 - t))^2.
    S dphi = 0.0, dslope = 0.0, dt = 0.0;
    if (diluting && Real(wd) < fadeEnd)
        for (size_t i = 0; i < n; ++i) {
            fw[i] = 0.0;
            if (!(Real(wd) < Real(w1[i]))) continue;
            const S x = wd / w1[i];
            S f = 1.0, xs = 0.0;
            if (Real(x) > 0) {
                const S t = x * sqrt(x), up = exp(-1.0 / t), down = exp(-1.0 / (1.0 - t)), sum = up + down;
                f = down / sum, xs = 1.5 * t * (up * down / (sum * sum)) * (1.0 / (t * t) + 1.0 / ((1.0 - t) * (1.0 - t)));
            }
            fw[i] = wd * f;
            dphi = dphi + u[i] * db[i] * fw[i];
            dslope = dslope + u[i] * db[i] * (f - xs);
            dt = dt + u[i] * (T * ddb[i] * fw[i] + db[i] * wd * xs * lw[i]);
        }
    const S pw = wd * (1.0 - zP / z), tw = -wd * (1.0 + zT / z);       // P dw/dP, T dw/dT
    const S phiV = (vir * hw + dphi) / b, slope = (vir * dh + dslope) / b;
    const S tphi = (T * dvir * hw + dt) / b + slope * tw;
    r.z = r.z + slope * pw;
    r.h = r.h - RT * tphi;
    r.s = r.s - kR * (tphi + phiV);
    if (!phi) return;
    // d(n phi_v) / dn_i = phi_v + dphi_v/du_i - sum_j u_j dphi_v/du_j; a is of degree 2 in u, b and D of 1.
    const S common = slope * wd, sum = common * (1.0 - (2.0 * A * zA + B * zB) / z);
    for (size_t i = 0; i < n; ++i) {
        const S ai = 2.0 * (ra[i] * (root - (k[i].water ? kw : k[i].kWater * w) - (k[i].methane ? km : k[i].kMethane * m)) + u[i] * pa[i]);   // da / du_i
        const S zi = zA * (P / (RT * RT)) * ai + zB * (k[i].b * P / RT);
        r.lnPhi[i] = r.lnPhi[i] + phiV + (vb[i] - vir * k[i].b / b) / b * hw + common * (k[i].b / b - zi / z) - sum;
        if (diluting) r.lnPhi[i] = r.lnPhi[i] + (db[i] * fw[i] - dphi * k[i].b / b) / b;
    }
}
template <class S>
State<S> Evaluate(const std::vector<Constants>& k, const S& T, const S& P, const std::vector<S>& u, bool phi) {
    State<S> r;
    Evaluate(k, T, P, u, phi, r);
    return r;
}

}  // namespace

namespace {
bool Light(const Component& c) {
    const Constants k = ConstantsOf(c);
    return k.b != 0 && !k.water && !k.polar && (k.hydrogen || c.omega > 0) && c.tc < kCubicLiquidTc;
}
// A heavy fluid whose cubic is critical at its table's Tc and Pc (its own alpha to Tc, `own`): the
// non-polar ones, methanol, ethanol and acetone.
bool Heavy(const Component& c) {
    const Constants k = ConstantsOf(c);
    return k.b != 0 && k.own && c.omega > 0 && !(c.tc < kCubicLiquidTc) && c.tc < kCubicHeavyTc;
}
// Ammonia: its cubic, blended toward its second virial coefficient, keeps two roots past Tc above Pc
// (it would boil on the cubic there), so alone it joins the cubic only late (kPolarShareFrom), and on
// its vapour's root (CubicLiquidDeparture). Water has its own term through Tc.
bool PolarFluid(const Component& c) {
    const Constants k = ConstantsOf(c);
    return k.polar != nullptr && !k.water && !k.own;
}
// Light, or a component of a heavy liquid (HeavyLiquid).
bool LightIn(const Component& c, bool heavy) { return Light(c) || (heavy && (Heavy(c) || PolarFluid(c))); }

}  // namespace

bool CubicLight(const Component& c) { return Light(c); }

bool JoinedGas(const Component& c) { return Light(c) && !(c.tc < kJoinedGasTc) && c.tc < kJoinedLightTc; }

namespace {
// A joined liquid's lights (propane, the butanes, H2S) lower the share's start by their fraction as a
// gas this deep [K] would (their H and S join keeps its own). Started at 0.9 Tm, the heavy share's
// step, moving with x through Tm over some a quarter of x, bent G concave across the two bases' gap of
// 0.05-0.6 RT: T-P flashes split where the cubic holds one phase (propane/benzene 30/70 at 0.92 Tm
// and 65 bar, propane/hexane 90/10 at 0.98 Tm and 300 bar). 25 K, as ethane, made the start's own
// step by x as steep and split n-butane/benzene 40/60 at 0.75 Tm and 5 bar; 10-18 K each left a fall
// or island more in one of the fine sweeps' rows of these pairs.
constexpr double kLightShareDepth = 21.0;
}  // namespace

GasShift GasShiftAt(double l, double from, double shift) {
    const SmoothStep s = SmoothStepAt(l / kGasDepthFull);
    return {from - shift * s.v, -shift * s.d1 / kGasDepthFull, -shift * s.d2 / (kGasDepthFull * kGasDepthFull)};
}

bool HeavyLiquid(const Components& cs, const Fractions& x) {
    int present = 0, polar = 0;
    for (size_t i = 0; i < cs.size() && i < x.size(); ++i) {
        if (x[i] == 0) continue;
        // The first component that is not heavy settles it.
        if (!Heavy(*cs[i]) && !PolarFluid(*cs[i])) return false;
        ++present, polar += OwnAlpha(*cs[i]) || PolarFluid(*cs[i]) ? 1 : 0;
    }
    return present > 0 && (present == 1 || polar == 0);
}

bool HeavyNonPolar(const Component& c) { return Heavy(c) && !OwnAlpha(c); }

bool HeavyMixture(const Components& cs, const Fractions& x) {
    int present = 0, polar = 0, watery = 0;
    for (size_t i = 0; i < cs.size() && i < x.size(); ++i) {
        if (x[i] == 0) continue;
        const Component& c = *cs[i];
        if (Heavy(c)) polar += OwnAlpha(c) ? 1 : 0;
        else if (PolarFluid(c) || ConstantsOf(c).water) ++polar, ++watery;
        else return false;
        ++present;
    }
    // Water and ammonia only among the polar ones: water's splits with the hydrocarbons keep their
    // basis's K-values.
    return present > 1 && (watery == 0 || polar == present) && !HeavyLiquid(cs, x);
}

bool AloneAbovePc(const Components& cs, const Fractions& x) {
    for (size_t i = 0; i < cs.size() && i < x.size(); ++i)
        if (x[i] != 0 && !Heavy(*cs[i])) return true;
    return false;
}

AloneShare AloneShareAt(const Components& cs, const Fractions& x, const Component& c, double P) {
    if (!AloneAbovePc(cs, x)) return {};
    if (!(c.pc > 0)) return {0.0, 0.0};
    const SmoothStep s = SmoothStepAt((P / c.pc - 1) / kAloneShareSpan);
    return {s.v, s.d1 / (kAloneShareSpan * c.pc)};
}

namespace {
Poynting CompressionOf(const Component& c, double T, double P, double lnPsat, double dLnPsat, double from, double span) {
    const double psat = std::exp(lnPsat), ps = std::fmin(psat, c.pc), u = (P - ps - from) / span;
    if (!(u > 0)) return {};
    const Components one{&c};
    const Fractions x{1.0};
    const LnPhi at = LiquidLnPhi(one, x, T, P), ref = LiquidLnPhi(one, x, T, ps);
    const double pi = at.v[0] - ref.v[0] + std::log(P / ps), dps = psat < c.pc ? ps * dLnPsat : 0.0;
    const double piT = at.dT[0] - (ref.dT[0] + (ref.dP[0] + 1 / ps) * dps), piP = at.dP[0] + 1 / P;
    const SmoothStep s = SmoothStepAt(u);
    const double uT = -dps / span, uP = 1 / span;
    return {s.v * pi, s.d1 * uT * pi + s.v * piT, s.d1 * uP * pi + s.v * piP};
}
}  // namespace

bool Water95OneFluid(const Component& c, double T) { return &c == FreeWater()[0] && T >= c.tc; }
SmoothStep Water95LiquidShare(const Component& c, double T) {
    if (&c != FreeWater()[0]) return {};
    const double span = (kWater95To - kWater95From) * c.tc;
    const SmoothStep w = SmoothStepAt((T - kWater95From * c.tc) / span);
    return {w.v, w.d1 / span, w.d2 / (span * span), w.d3 / (span * span * span)};
}

namespace {
Poynting Water95Poynting(const Component& c, const SmoothStep& w, double T, double P, double lnPsat, double dLnPsat) {
    // ln of the formulation's liquid fugacity at P over that at Psat (past Tc the one fluid's there).
    const double psat = std::exp(lnPsat), pstar = std::fmin(psat, c.pc), dpstar = psat < c.pc ? psat * dLnPsat : 0.0;
    const std::optional<water95::Fluid> at = water95::FluidAt(T, P, pstar, dpstar, true),
                                        ref = water95::FluidAt(T, psat, pstar, dpstar, true);
    if (!at || !ref) return {};
    const double RT = kR * T;
    const double pi = std::log(P / psat) + (at->g - ref->g) / RT;
    const double piT = (at->gT - at->g / T) / RT - dLnPsat - (ref->gT - ref->g / T) / RT - ref->gP / RT * psat * dLnPsat;
    return {w.v * pi, w.d1 * pi + w.v * piT, w.v * (1 / P + at->gP / RT)};
}
}  // namespace

Poynting PoyntingOf(const Component& c, double T, double P, double lnPsat, double dLnPsat) {
    if (const SmoothStep w = Water95LiquidShare(c, T); w.v > 0) return Water95Poynting(c, w, T, P, lnPsat, dLnPsat);
    if (!(c.pc > 0) || !Heavy(c) || OwnAlpha(c)) return {};
    return CompressionOf(c, T, P, lnPsat, dLnPsat, kPoyntingFrom, kPoyntingSpan);
}

Poynting LightPoyntingOf(const Component& c, double T, double P, double lnPsat, double dLnPsat) {
    if (!(c.pc > 0) || !Light(c) || c.tc < kLightPoyntingTc) return {};
    return CompressionOf(c, T, P, lnPsat, dLnPsat, kLightPoyntingFrom, kLightPoyntingSpan);
}

bool PolarAlone(const Components& cs, const Fractions& x) {
    for (size_t i = 0; i < cs.size() && i < x.size(); ++i)
        if (x[i] != 0) return PolarFluid(*cs[i]) && HeavyLiquid(cs, x);
    return false;
}

bool CubicLiquidAt(const Components& cs, const Fractions& x, double T) {
    if (!CubicLiquid(cs, x)) return false;
    if (!PolarAlone(cs, x)) return true;
    for (size_t i = 0; i < cs.size(); ++i)
        if (x[i] != 0) return !(T < kPolarShareFrom * cs[i]->tc);
    return true;
}

bool JoinedLiquid(const Components& cs, const Fractions& x) {
    int light = 0, heavy = 0;
    for (size_t i = 0; i < cs.size() && i < x.size(); ++i) {
        if (x[i] == 0) continue;
        if (Light(*cs[i]) && !(cs[i]->tc < kJoinedGasTc)) ++light;
        else if (Heavy(*cs[i]) && !OwnAlpha(*cs[i])) ++heavy;
        else return false;
    }
    return light > 0 && heavy > 0;
}

bool CubicLiquid(const Components& cs, const Fractions& x) {
    const bool heavy = HeavyLiquid(cs, x) || JoinedLiquid(cs, x);
    double total = 0.0, other = 0.0;
    for (size_t i = 0; i < cs.size(); ++i) {
        total += x[i];
        if (!LightIn(*cs[i], heavy)) other += x[i];
    }
    return total > 0 && other <= kCubicLiquidTrace * total;
}

void CubicShare::Assign(const Components& cs, const Fractions& x, double T) {
    const size_t n = cs.size();
    v = dT = dTT = dTTT = 0.0;
    mixed_ = false;
    c_ = 1.0, c1_ = 0.0;
    double tm = 0.0, o = 0.0, g = 0.0, tcH = 0.0;
    total = 0.0;
    l_ = 0.0, fl_ = fTl_ = fTTl_ = fll_ = fml_ = fol_ = 0.0;
    fa_ = fTa_ = fTTa_ = faa_ = fma_ = foa_ = fla_ = 0.0;
    double lt = 0.0;   // the lights' fraction (kLightShareDepth)
    n_ = n;
    tm_.resize(3 * n), o_.resize(n), gas_.resize(n);
    const bool heavy = HeavyLiquid(cs, x);
    for (size_t i = 0; i < n; ++i) {
        total += x[i];
        tm += x[i] * cs[i]->tc;
        o_[i] = LightIn(*cs[i], heavy) ? 0.0 : 1.0;
        gas_[i] = ConstantsOf(*cs[i]).hydrogen ? 1.0 : 0.0;
        tm_[n + i] = JoinedGas(*cs[i]) ? kJoinedLightTc - cs[i]->tc : 0.0;
        tm_[2 * n + i] = Light(*cs[i]) && !(cs[i]->tc < kJoinedLightTc) ? 1.0 : 0.0;
        if (gas_[i] != 0) tcH = cs[i]->tc;
        o += x[i] * o_[i];
        g += x[i] * gas_[i];
        l_ += x[i] * tm_[n + i];
        lt += x[i] * tm_[2 * n + i];
    }
    if (!(total > 0) || !(tm > 0) || !(T > 0)) {
        l_ = 0.0;
        return;
    }
    tm /= total, o /= total, g /= total, l_ /= total, lt /= total;
    // A heavy liquid holds its published liquid points on the activity basis to well past its normal
    // boiling point, and goes over to the cubic only near Tm, where the two must meet.
    const double from = !heavy ? kShareFrom : PolarAlone(cs, x) ? kPolarShareFrom : kHeavyShareFrom;
    const double span = kShareTo - from, r = T / tm;
    const SmoothStep s = SmoothStepAt((r - from) / span), c0 = SmoothStepAt(1 - o / kShareOther);
    // s by r, c by o
    const double s1 = s.d1 / span, s2 = s.d2 / (span * span), s3 = s.d3 / (span * span * span);
    const double c = c0.v, c1 = -c0.d1 / kShareOther, c2 = c0.d2 / (kShareOther * kShareOther);
    // s's partial derivatives by T and Tm
    const double sT = s1 / tm, sTT = s2 / (tm * tm), sTTT = s3 / (tm * tm * tm), sm = -s1 * r / tm,
                 sTm = -(s2 * r + s1) / (tm * tm), sTTm = -(s3 * r + 2 * s2) / (tm * tm * tm),
                 smm = (s2 * r * r + 2 * s1 * r) / (tm * tm);
    // Hydrogen toward and past its Tc: h = H(g sigma(T)), H rising over g sigma from 0 to
    // kShareHydrogen, sigma over T from kShareHydrogenFrom to 1 of hydrogen's Tc; S = s + h (1 - s) and
    // its partial derivatives.
    double h = 0.0, hT = 0.0, hTT = 0.0, hTTT = 0.0, hg = 0.0, hgT = 0.0, hgTT = 0.0, hgg = 0.0;
    if (g > 0 && tcH > 0) {
        const double w = (1 - kShareHydrogenFrom) * tcH;
        const SmoothStep sg = SmoothStepAt((T - kShareHydrogenFrom * tcH) / w);
        const double q = g * sg.v, qT = g * sg.d1 / w, qTT = g * sg.d2 / (w * w), qTTT = g * sg.d3 / (w * w * w);
        const SmoothStep H0 = SmoothStepAt(q / kShareHydrogen);
        const double H1 = H0.d1 / kShareHydrogen, H2 = H0.d2 / (kShareHydrogen * kShareHydrogen),
                     H3 = H0.d3 / (kShareHydrogen * kShareHydrogen * kShareHydrogen);
        const double sig = sg.v, sig1 = sg.d1 / w, sig2 = sg.d2 / (w * w);
        h = H0.v;
        hT = H1 * qT, hTT = H2 * qT * qT + H1 * qTT, hTTT = H3 * qT * qT * qT + 3 * H2 * qT * qTT + H1 * qTTT;
        hg = H1 * sig, hgT = H2 * qT * sig + H1 * sig1, hgTT = H3 * qT * qT * sig + H2 * qTT * sig + 2 * H2 * qT * sig1 + H1 * sig2;
        hgg = H2 * sig * sig;
    }
    const double e = 1 - h, t = 1 - s.v;
    const double S = s.v + h * t, ST = sT * e + hT * t, STT = sTT * e - 2 * sT * hT + hTT * t,
                 STTT = sTTT * e - 3 * sTT * hT - 3 * sT * hTT + hTTT * t;
    const double Sm = sm * e, STm = sTm * e - sm * hT, STTm = sTTm * e - 2 * sTm * hT - sm * hTT, Smm = smm * e;
    const double Sg = hg * t, SgT = hgT * t - hg * sT, SgTT = hgTT * t - 2 * hgT * sT - hg * sTT, Sgg = hgg * t, Sgm = -hg * sm;
    c_ = c, c1_ = c1;
    // A joined liquid's heavy share b by 1 - c, and its partial derivatives by T and Tm as s's (all 0
    // for any other liquid, which keeps w = S c exactly).
    double rest = 0.0, b0 = 0.0, bT = 0.0, bTT = 0.0, bTTT = 0.0, bm = 0.0, bTm = 0.0, bTTm = 0.0, bmm = 0.0;
    if (!heavy && JoinedLiquid(cs, x)) {
        // Its start F(l) moves down with the gases' depth l (GasShiftAt): b = B((r - F) / (1 - F)),
        // y_F = (y - 1) k, y_FF = 2 (y - 1) k^2 and dk/dF = k^2, k = 1 / (1 - F).
        // The lights take it further down by L(lt), F = kShareFrom + (G(l) - kShareFrom) (1 - L): by
        // their fraction, not added to the gases' depth, where a trace of methane would find the
        // step's steep part (its K in propane/benzene at 20 bar then failed the dew point).
        const GasShift g0 = GasShiftAt(l_, kHeavyShareFrom, kHeavyShareFrom - kShareFrom);
        const double full = kGasDepthFull / kLightShareDepth;
        const SmoothStep L = SmoothStepAt(lt / full);
        const double L1 = L.d1 / full, L2 = L.d2 / (full * full), gap = g0.v - kShareFrom;
        const GasShift f{kShareFrom + gap * (1 - L.v), g0.d1 * (1 - L.v), g0.d2 * (1 - L.v)};
        const double Fa = -gap * L1, Faa = -gap * L2, Fla = -g0.d1 * L1;
        const double hs = kShareTo - f.v, k = 1 / hs, y = (r - f.v) / hs;
        const SmoothStep b = SmoothStepAt(y);
        const double b1 = b.d1 / hs, b2 = b.d2 / (hs * hs), b3 = b.d3 / (hs * hs * hs);
        rest = 1 - c, b0 = b.v;
        bT = b1 / tm, bTT = b2 / (tm * tm), bTTT = b3 / (tm * tm * tm), bm = -b1 * r / tm, bTm = -(b2 * r + b1) / (tm * tm),
        bTTm = -(b3 * r + 2 * b2) / (tm * tm * tm), bmm = (b2 * r * r + 2 * b1 * r) / (tm * tm);
        if (f.d1 != 0 || f.d2 != 0) {
            const double yl = (y - 1) * k * f.d1, yll = 2 * (y - 1) * k * k * f.d1 * f.d1 + (y - 1) * k * f.d2;
            const double bl = b.d1 * yl, bTl = (b.d2 * yl * k + b.d1 * k * k * f.d1) / tm,
                         bTTl = (b.d3 * yl * k * k + 2 * b.d2 * k * k * k * f.d1) / (tm * tm);
            fl_ = rest * bl, fTl_ = rest * bTl, fTTl_ = rest * bTTl;
            fll_ = rest * (b.d2 * yl * yl + b.d1 * yll), fml_ = rest * -r * bTl, fol_ = -c1 * bl;
        }
        if (Fa != 0 || Faa != 0) {
            const double ya = (y - 1) * k * Fa, yaa = 2 * (y - 1) * k * k * Fa * Fa + (y - 1) * k * Faa,
                         yl = (y - 1) * k * f.d1, yla = 2 * (y - 1) * k * k * f.d1 * Fa + (y - 1) * k * Fla;
            const double ba = b.d1 * ya, bTa = (b.d2 * ya * k + b.d1 * k * k * Fa) / tm,
                         bTTa = (b.d3 * ya * k * k + 2 * b.d2 * k * k * k * Fa) / (tm * tm);
            fa_ = rest * ba, fTa_ = rest * bTa, fTTa_ = rest * bTTa;
            faa_ = rest * (b.d2 * ya * ya + b.d1 * yaa), fma_ = rest * -r * bTa, foa_ = -c1 * ba;
            fla_ = rest * (b.d2 * yl * ya + b.d1 * yla);
        }
    }
    v = S * c + rest * b0;
    dT = ST * c + rest * bT, dTT = STT * c + rest * bTT, dTTT = STTT * c + rest * bTTT;
    fm_ = Sm * c + rest * bm, fo_ = (S - b0) * c1, fh_ = Sg * c;
    fTm_ = STm * c + rest * bTm, fTo_ = (ST - bT) * c1, fTh_ = SgT * c;
    fTTm_ = STTm * c + rest * bTTm, fTTo_ = (STT - bTT) * c1, fTTh_ = SgTT * c;
    fmm_ = Smm * c + rest * bmm, fmo_ = (Sm - bm) * c1, foo_ = (S - b0) * c2;
    fhh_ = Sgg * c, fmh_ = Sgm * c, foh_ = Sg * c1;
    mixed_ = n > 1 && (fm_ != 0 || fo_ != 0 || fh_ != 0 || fTm_ != 0 || fTo_ != 0 || fTh_ != 0 || fTTm_ != 0 || fTTo_ != 0 ||
                       fTTh_ != 0 || fmm_ != 0 || fmo_ != 0 || foo_ != 0 || fhh_ != 0 || fmh_ != 0 || foh_ != 0 || fl_ != 0 ||
                       fTl_ != 0 || fTTl_ != 0 || fa_ != 0 || fTa_ != 0 || fTTa_ != 0);
    for (size_t i = 0; i < n; ++i)
        tm_[i] = (cs[i]->tc - tm) / total, o_[i] = (o_[i] - o) / total, gas_[i] = (gas_[i] - g) / total,
        tm_[n + i] = (tm_[n + i] - l_) / total, tm_[2 * n + i] = (tm_[2 * n + i] - lt) / total;
}

double CubicShare::Dxx(size_t i, size_t k) const {
    return fmm_ * tm_[i] * tm_[k] + fmo_ * (tm_[i] * o_[k] + o_[i] * tm_[k]) + foo_ * o_[i] * o_[k] + fhh_ * gas_[i] * gas_[k] +
           fmh_ * (tm_[i] * gas_[k] + gas_[i] * tm_[k]) + foh_ * (o_[i] * gas_[k] + gas_[i] * o_[k]) -
           (fm_ * (tm_[i] + tm_[k]) + fo_ * (o_[i] + o_[k]) + fh_ * (gas_[i] + gas_[k])) / total +
           fll_ * tm_[n_ + i] * tm_[n_ + k] + fml_ * (tm_[i] * tm_[n_ + k] + tm_[n_ + i] * tm_[k]) +
           fol_ * (o_[i] * tm_[n_ + k] + tm_[n_ + i] * o_[k]) - fl_ * (tm_[n_ + i] + tm_[n_ + k]) / total +
           faa_ * tm_[2 * n_ + i] * tm_[2 * n_ + k] + fma_ * (tm_[i] * tm_[2 * n_ + k] + tm_[2 * n_ + i] * tm_[k]) +
           foa_ * (o_[i] * tm_[2 * n_ + k] + tm_[2 * n_ + i] * o_[k]) +
           fla_ * (tm_[n_ + i] * tm_[2 * n_ + k] + tm_[2 * n_ + i] * tm_[n_ + k]) - fa_ * (tm_[2 * n_ + i] + tm_[2 * n_ + k]) / total;
}

namespace {

// Into k and u, which keep their room from call to call (each entry point has its own).
void ConstantsOf(const Components& cs, std::vector<Constants>& k) {
    k.clear();
    for (const Component* c : cs) k.push_back(ConstantsOf(*c));
}

// u = x / sum x; x as it stands when it does not sum to a positive number.
void Normalised(const Fractions& x, double& total, Fractions& u) {
    total = 0.0;
    for (double v : x) total += v;
    u.assign(x.begin(), x.end());
    if (total > 0)
        for (double& v : u) v /= total;
}

// Derivatives by u_k as independent to those by x as given: (d/du_k - sum_j u_j d/du_j) / sum x.
void Project(std::vector<double>& d, const Fractions& u, double total) {
    if (!(total > 0)) return;
    double mean = 0.0;
    for (size_t j = 0; j < u.size(); ++j) mean += u[j] * d[j];
    for (double& v : d) v = (v - mean) / total;
}

using D1 = Dual<double>;
using D2 = Dual<D1>;

// A call's constants and normalised fractions, and the vapour's state at them with its dual numbers
// seeded by input q (0 T, 1 P, 2 + k the fraction u_k) outside and along T or P inside. Each entry
// point keeps its own from call to call; the fractions' duals are made once, each seed set and
// cleared in place.
struct Seeded {
    std::vector<Constants> k;
    Fractions u;
    double total = 0.0;
    std::vector<D2> ud;
    bool liquid = false;     // the cubic's liquid root
    bool selfless = false;   // without the alcohols' polar excess (SelflessLiquidDeparture)
    void Prepare(const Components& cs, const Fractions& x) {
        ConstantsOf(cs, k);
        Normalised(x, total, u);
        ud.resize(u.size());
        for (size_t i = 0; i < u.size(); ++i) ud[i] = D2(D1(u[i], 0.0), D1(0.0, 0.0));
    }
    State<D2> At(size_t q, double T, double P, bool innerP) {
        if (q >= 2) ud[q - 2].d = D1(1.0, 0.0);
        const D2 t(D1(T, innerP ? 0.0 : 1.0), D1(q == 0 ? 1.0 : 0.0, 0.0)),
            p(D1(P, innerP ? 1.0 : 0.0), D1(q == 1 ? 1.0 : 0.0, 0.0));
        State<D2> s;
        Evaluate<D2>(k, t, p, ud, false, s, nullptr, liquid, selfless);
        if (q >= 2) ud[q - 2].d = D1(0.0, 0.0);
        return s;
    }
};

// Z's value and slopes in a state seeded by input q: along the inner dual, by q, and by both.
struct Slopes {
    double z, inner, q, both;
};
Slopes SlopesOf(const State<D2>& s) { return {s.z.v.v, s.z.v.d, s.z.d.v, s.z.d.d}; }

// Cv - Cp put together input by input from Z's slopes seeded by q with the inner dual along T and
// along P, q = 0 (T) first: its value needs that one's alone.
class CvLessCp {
public:
    CvLessCp(double T, double P, size_t n, bool derivatives) : T_(T), P_(P), n_(n), derivatives_(derivatives) {}
    // Whether the inputs after T change nothing.
    bool Done() const { return ideal_ || !derivatives_; }
    void Add(size_t q, const Slopes& st, const Slopes& sp) {
        if (q == 0) {
            z_ = st.z, zT_ = st.inner, zP_ = sp.inner;
            num_ = z_ + T_ * zT_, den_ = P_ * zP_ - z_;
            // A volume that does not fall with pressure (an absent vapour continued past where it could
            // be): the ideal gas's relation rather than an infinite or negative heat capacity.
            ideal_ = !(den_ < 0);
            if (ideal_) return;
            r_ = {kR * num_ * num_ / den_, 0.0, 0.0, {}};
            if (derivatives_) r_.dx.resize(n_);
        }
        if (Done()) return;
        const double dnum = st.q + T_ * st.both + (q == 0 ? zT_ : 0.0), dden = P_ * sp.both - sp.q + (q == 1 ? zP_ : 0.0);
        const double d = kR * num_ * (2.0 * dnum * den_ - num_ * dden) / (den_ * den_);
        (q == 0 ? r_.dT : q == 1 ? r_.dP : r_.dx[q - 2]) = d;
    }
    Value Result(const Fractions& u, double total) {
        if (ideal_) {
            Value ideal{-kR, 0.0, 0.0, {}};
            if (derivatives_) ideal.dx.assign(n_, 0.0);
            return ideal;
        }
        if (derivatives_) Project(r_.dx, u, total);
        return std::move(r_);
    }

private:
    double T_, P_;
    size_t n_;
    bool derivatives_, ideal_ = false;
    double z_ = 1.0, zT_ = 0.0, zP_ = 0.0, num_ = 0.0, den_ = 0.0;
    Value r_;
};

}  // namespace

namespace {
// A liquid component's term of its own vapour curve (below); 0 past Tc.
LnPhiSat3 CurveTerm(const Component& c, double T);

Departure DepartureOf(const Components& cs, const Fractions& x, double T, double P, bool derivatives, Value* cvLessCp,
                      bool liquid, bool selfless = false) {
    thread_local Seeded in;
    in.Prepare(cs, x);
    in.liquid = liquid;
    in.selfless = selfless;
    const size_t n = cs.size();
    Departure r;
    CvLessCp less(T, P, n, derivatives);
    // The inner dual runs along T (Cp = dH/dT); the outer along each input in turn. Cv - Cp takes the
    // same states and those with the inner dual along P.
    auto at = [&](size_t q) {
        State<D2> s = in.At(q, T, P, false);
        if (cvLessCp && (q == 0 || !less.Done())) less.Add(q, SlopesOf(s), SlopesOf(in.At(q, T, P, true)));
        return s;
    };
    const State<D2> s0 = at(0);
    r.z = s0.z.v.v;
    r.zv = {s0.z.v.v, s0.z.d.v, 0.0, {}};
    r.h = {s0.h.v.v, s0.h.v.d, 0.0, {}};
    r.s = {s0.s.v.v, s0.s.v.d, 0.0, {}};
    r.cp = {s0.h.v.d, s0.h.d.d, 0.0, {}};
    // The curve terms t_i(T) in G / (R T) = ... + sum u_i t_i: H gains -R T^2 t', S -R (t + T t'), Cp
    // -R (2 T t' + T^2 t'').
    thread_local std::vector<LnPhiSat3> curve;
    curve.assign(n, LnPhiSat3{});
    if (liquid)
        for (size_t i = 0; i < n; ++i) {
            const LnPhiSat3 t = curve[i] = CurveTerm(*cs[i], T);
            const double u = in.u[i], T2 = T * T;
            r.h.v -= kR * T2 * u * t.d1, r.h.dT -= kR * u * (2 * T * t.d1 + T2 * t.d2);
            r.s.v -= kR * u * (t.v + T * t.d1), r.s.dT -= kR * u * (2 * t.d1 + T * t.d2);
            r.cp.v -= kR * u * (2 * T * t.d1 + T2 * t.d2), r.cp.dT -= kR * u * (2 * t.d1 + 4 * T * t.d2 + T2 * t.d3);
        }
    if (derivatives) {
        const State<D2> sp = at(1);
        r.zv.dP = sp.z.d.v, r.h.dP = sp.h.d.v, r.s.dP = sp.s.d.v, r.cp.dP = sp.h.d.d;
        for (Value* v : {&r.zv, &r.h, &r.s, &r.cp}) v->dx.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const State<D2> si = at(2 + i);
            const LnPhiSat3& t = curve[i];
            r.zv.dx[i] = si.z.d.v, r.h.dx[i] = si.h.d.v - kR * T * T * t.d1, r.s.dx[i] = si.s.d.v - kR * (t.v + T * t.d1),
            r.cp.dx[i] = si.h.d.d - kR * (2 * T * t.d1 + T * T * t.d2);
        }
        for (Value* v : {&r.zv, &r.h, &r.s, &r.cp}) Project(v->dx, in.u, in.total);
    }
    if (cvLessCp) *cvLessCp = less.Result(in.u, in.total);
    return r;
}

}  // namespace

namespace {
// Pure water's vapour goes over from the cubic with steam's term to the 1995 formulation's
// (water95.h) over kSteam95From-kSteam95To of Tc, as its liquid does (mixtures.cpp): on its own root up to its
// vapour pressure p* (the curve carried past Tc) and beyond p* carried on by its volume, so that it
// leaves at Psat, where the liquid is the stable phase, not at its spinodal; past Tc below p* it is the
// one fluid, the liquid's too. So at Tc the two are one, and past it the vapour does not undercut a
// fluid it stood megajoules apart from (at 300 bar the cubic's dense fluid lay 1.4-8 MJ/kmol off the
// formulation, below it in G). Its slopes by the fractions stay the cubic's.
// The band is wide and ends short of Tc: inside it Cp takes w' (H_f - H_c), and the cubic's H stands
// up to 1% off near saturation, so over 0.98-0.99 Tc steam's Cp ran 20-30% off at 361-365 C even at
// 60 bar, and from 0.95 Tc 10-30%; saturated steam's Cp, which the term does not follow toward the
// critical point (-25% at 360 C), is the formulation's from 355 C.
constexpr double kSteam95From = 0.90, kSteam95To = 0.97;
struct Steam95 {
    SmoothStep w;
    double span;
    water95::Fluid f;
    double psat, dpsat, ddpsat, dddpsat;   // p* and its first three T slopes
};
std::optional<Steam95> Steam95At(const Components& cs, const Fractions& x, double T, double P) {
    const Component* water = nullptr;
    for (size_t i = 0; i < cs.size() && i < x.size(); ++i)
        if (x[i] != 0) {
            if (water || cs[i] != FreeWater()[0]) return std::nullopt;
            water = cs[i];
        }
    if (!water) return std::nullopt;
    const double span = (kSteam95To - kSteam95From) * water->tc;
    const SmoothStep w = SmoothStepAt((T - kSteam95From * water->tc) / span);
    if (w.v == 0) return std::nullopt;
    const std::optional<LnPsat> l = VapourPressure(*water, T);
    if (!l) return std::nullopt;
    // Past Tc no p*: the one fluid at P, the liquid's too.
    const bool below = T < water->tc;
    const double psat = below ? std::exp(l->v) : P, dpsat = below ? psat * l->dT : 0.0;
    const double ddpsat = below ? psat * (l->dT * l->dT + l->dTT) : 0.0;
    const double dddpsat = below ? psat * (l->dT * (l->dT * l->dT + 3 * l->dTT) + l->dTTT) : 0.0;
    const std::optional<water95::Fluid> f = water95::FluidAt(T, P, psat, dpsat, false, ddpsat);
    if (!f) return std::nullopt;
    return Steam95{w, span, *f, psat, dpsat, ddpsat, dddpsat};
}
// v + w (f - v) with its T and P slopes, w' (f - v) in the T slope.
void BlendInto(Value& v, const Steam95& o, double f, double fT, double fP) {
    const double d = f - v.v, w1 = o.w.d1 / o.span;
    v.v += o.w.v * d;
    v.dT += o.w.v * (fT - v.dT) + w1 * d;
    v.dP += o.w.v * (fP - v.dP);
}
}  // namespace

Departure VapourDeparture(const Components& cs, const Fractions& x, double T, double P, bool derivatives,
                          Value* cvLessCp) {
    Departure d = DepartureOf(cs, x, T, P, derivatives, cvLessCp, false);
    const std::optional<Steam95> o = Steam95At(cs, x, T, P);
    if (!o) return d;
    const water95::Fluid& f = o->f;
    // Cp's own slopes by differences: the formulation's third derivatives are not carried. Past p*
    // Cp reads p*'s second slope, and so its slope the third.
    double cpT = 0.0, cpP = 0.0;
    if (derivatives) {
        const double dt = 0.01, dp = 1e-4 * P;
        auto at = [&](double t, double p) {
            const double u = t - T, bend = o->ddpsat + 0.5 * u * o->dddpsat;
            const double pstar = o->psat + u * (o->dpsat + 0.5 * u * (o->ddpsat + u * o->dddpsat / 3));
            return water95::FluidAt(t, p, T < FreeWater()[0]->tc ? pstar : p, o->dpsat + u * bend, false, o->ddpsat + u * o->dddpsat);
        };
        const std::optional<water95::Fluid> a = at(T + dt, P), b = at(T - dt, P), c = at(T, P + dp), e = at(T, P - dp);
        if (a && b) cpT = (a->cp - b->cp) / (2 * dt);
        if (c && e) cpP = (c->cp - e->cp) / (2 * dp);
    }
    // H, S and Z each blend as they stand (as the liquid's do), Cp = dH/dT gaining w' dH: blended in G
    // the two's small difference in G (30 kJ/kmol at 150 bar, 0.6% in phi) came back as T w' dG, 0.6
    // MJ/kmol in H across the band. Inside it dH/dP stands apart from V - T dV/dT by T w' dV.
    const double w = o->w.v, w1 = o->w.d1 / o->span, w2 = o->w.d2 / (o->span * o->span);
    // Z on the routines' R, so that the volume they read from it is the formulation's (on its own R,
    // 1.1e-5 apart: dH/dP stood that far from V - T dV/dT).
    const double z = P * f.v / (kR * T), zT = P / kR * (f.vT / T - f.v / (T * T)), zP = (f.v + P * f.vP) / (kR * T);
    const double dH = f.h - d.h.v, dHP = f.hP - d.h.dP, dC = f.cp - d.cp.v;
    d.z += w * (z - d.z);
    BlendInto(d.zv, *o, z, zT, zP);
    BlendInto(d.s, *o, f.s, f.sT, f.sP);
    d.cp.dT += w * (cpT - d.cp.dT) + 2 * w1 * dC + w2 * dH;
    d.cp.dP += w * (cpP - d.cp.dP) + w1 * dHP;
    d.cp.v += w * dC + w1 * dH;
    d.h.v += w * dH, d.h.dT = d.cp.v, d.h.dP += w * dHP;
    // Cv - Cp of the blended volume, R (Z + T dZ/dT)^2 / (P dZ/dP - Z), as the cubic's own; where it is
    // carried past p* (no slope by P) held at the formulation's.
    if (cvLessCp) {
        const double under = P * d.zv.dP - d.z;
        cvLessCp->v = under < 0 ? kR * (d.z + T * d.zv.dT) * (d.z + T * d.zv.dT) / under : cvLessCp->v + w * (f.cvLessCp - cvLessCp->v);
    }
    return d;
}
Departure LiquidDeparture(const Components& cs, const Fractions& x, double T, double P, bool derivatives) {
    return DepartureOf(cs, x, T, P, derivatives, nullptr, true);
}

namespace {
// The cubic's state for x as given at T, P (RootOf's two kept places: `slot` 0 or 1).
const State<double>& RootOf(const Components& cs, const Fractions& x, double T, double P, bool phi, bool liquid, int slot = 0) {
    thread_local std::vector<Constants> k;
    thread_local Fractions u;
    thread_local State<double> s[2];
    ConstantsOf(cs, k);
    double total = 0.0;
    Normalised(x, total, u);
    Evaluate<double>(k, T, P, u, phi, s[slot], nullptr, liquid);
    return s[slot];
}
}  // namespace

bool VapourExists(const Components& cs, const Fractions& y, double T, double P) {
    return !RootOf(cs, y, T, P, false, false).pseudo;
}

bool DenseOneFluid(const Components& cs, const Fractions& y, double T, double P) {
    return RootOf(cs, y, T, P, false, false).inflection;
}

double PureLiquidZ(const Component& c, double T, double P) {
    thread_local Components one(1);
    static const Fractions x{1.0};
    one[0] = &c;
    return RootOf(one, x, T, P, false, true).z;
}

bool LiquidExists(const Components& cs, const Fractions& x, double T, double P) {
    return !RootOf(cs, x, T, P, true, true).pseudo;
}

bool OneFluid(const Components& cs, const Fractions& x, double T, double P) {
    const State<double>& l = RootOf(cs, x, T, P, true, true);
    if (l.pseudo) return false;
    const State<double>& v = RootOf(cs, x, T, P, false, false, 1);
    return !v.pseudo && std::fabs(l.z - v.z) < 1e-10;
}

BelowInflection RootBelowInflection(const Components& cs, const Fractions& x, double T, double P, bool derivatives) {
    thread_local std::vector<Constants> k;
    thread_local Fractions u;
    ConstantsOf(cs, k);
    double total = 0.0;
    Normalised(x, total, u);
    const size_t n = cs.size();
    BelowInflection r;
    if (!derivatives) {
        thread_local State<double> s;
        Evaluate<double>(k, T, P, u, true, s, nullptr, true);
        r.v = s.spread;
        return r;
    }
    using D1 = Dual<double>;
    thread_local std::vector<D1> ud;
    ud.resize(n);
    for (size_t i = 0; i < n; ++i) ud[i] = D1(u[i], 0.0);
    thread_local State<D1> s;
    auto at = [&](size_t q) -> const State<D1>& {
        if (q >= 2) ud[q - 2].d = 1.0;
        Evaluate<D1>(k, D1(T, q == 0 ? 1.0 : 0.0), D1(P, q == 1 ? 1.0 : 0.0), ud, true, s, nullptr, true);
        if (q >= 2) ud[q - 2].d = 0.0;
        return s;
    };
    const State<D1>& s0 = at(0);
    r.v = s0.spread.v, r.dT = s0.spread.d;
    r.dP = at(1).spread.d;
    r.dx.resize(n);
    for (size_t j = 0; j < n; ++j) r.dx[j] = at(2 + j).spread.d;
    Project(r.dx, u, total);
    return r;
}

namespace {
LnPhi LnPhiOf(const Components& cs, const Fractions& y, double T, double P, bool derivatives, bool liquid) {
    thread_local std::vector<Constants> k;
    thread_local Fractions u;
    ConstantsOf(cs, k);
    double total = 0.0;
    Normalised(y, total, u);
    const size_t n = cs.size();
    LnPhi r;
    if (!derivatives) {
        thread_local State<double> s;
        Evaluate<double>(k, T, P, u, true, s, nullptr, liquid);
        r.v = s.lnPhi;
        if (liquid)
            for (size_t i = 0; i < n; ++i) r.v[i] += CurveTerm(*cs[i], T).v;
        return r;
    }
    using D1 = Dual<double>;
    thread_local std::vector<D1> ud;
    ud.resize(n);
    for (size_t i = 0; i < n; ++i) ud[i] = D1(u[i], 0.0);
    thread_local State<D1> s;   // one input's state at a time, its values taken before the next
    auto at = [&](size_t q) -> const State<D1>& {
        if (q >= 2) ud[q - 2].d = 1.0;
        Evaluate<D1>(k, D1(T, q == 0 ? 1.0 : 0.0), D1(P, q == 1 ? 1.0 : 0.0), ud, true, s, nullptr, liquid);
        if (q >= 2) ud[q - 2].d = 0.0;
        return s;
    };
    r.v.resize(n), r.dT.resize(n), r.dP.resize(n), r.dy.assign(n * n, 0.0);
    for (size_t i = 0; const D1& l : at(0).lnPhi) r.v[i] = l.v, r.dT[i++] = l.d;
    if (liquid)
        for (size_t i = 0; i < n; ++i) {
            const LnPhiSat3 t = CurveTerm(*cs[i], T);
            r.v[i] += t.v, r.dT[i] += t.d1;
        }
    for (size_t i = 0; const D1& l : at(1).lnPhi) r.dP[i++] = l.d;
    for (size_t j = 0; j < n; ++j) {
        const State<D1>& sj = at(2 + j);
        for (size_t i = 0; i < n; ++i) r.dy[i * n + j] = sj.lnPhi[i].d;
    }
    thread_local std::vector<double> row;
    row.resize(n);
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j < n; ++j) row[j] = r.dy[i * n + j];
        Project(row, u, total);
        for (size_t j = 0; j < n; ++j) r.dy[i * n + j] = row[j];
    }
    return r;
}

}  // namespace

LnPhi VapourLnPhi(const Components& cs, const Fractions& y, double T, double P, bool derivatives) {
    LnPhi l = LnPhiOf(cs, y, T, P, derivatives, false);
    const std::optional<Steam95> o = Steam95At(cs, y, T, P);
    if (!o) return l;
    // ln phi = G_dep / (R T) on the routines' R, as their departures read it (H - T S).
    const water95::Fluid& f = o->f;
    const double RT = kR * T;
    for (size_t i = 0; i < cs.size(); ++i) {
        if (y[i] == 0) continue;
        Value v{l.v[i], derivatives ? l.dT[i] : 0.0, derivatives ? l.dP[i] : 0.0, {}};
        BlendInto(v, *o, f.g / RT, (f.gT - f.g / T) / RT, f.gP / RT);
        l.v[i] = v.v;
        if (derivatives) l.dT[i] = v.dT, l.dP[i] = v.dP;
    }
    return l;
}
LnPhi LiquidLnPhi(const Components& cs, const Fractions& x, double T, double P, bool derivatives) {
    return LnPhiOf(cs, x, T, P, derivatives, true);
}

Departure CubicLiquidDeparture(const Components& cs, const Fractions& x, double T, double P, bool derivatives) {
    return DepartureOf(cs, x, T, P, derivatives, nullptr, !PolarAlone(cs, x));
}

Departure SelflessLiquidDeparture(const Components& cs, const Fractions& x, double T, double P, bool cubic) {
    return DepartureOf(cs, x, T, P, true, nullptr, !cubic || !PolarAlone(cs, x), true);
}
LnPhi CubicLiquidLnPhi(const Components& cs, const Fractions& x, double T, double P, bool derivatives) {
    return LnPhiOf(cs, x, T, P, derivatives, !PolarAlone(cs, x));
}

namespace {
// The dual-number T functions of each component's pure vapour, by component.
Kept& PureKept(const Component& c) {
    thread_local std::vector<std::pair<const Component*, Kept>> kept;
    for (auto& e : kept)
        if (e.first == &c) return e.second;
    return kept.emplace_back(&c, Kept{}).second;
}

// The pure vapour of c at T and P in dual numbers D, kept from call to call (each liquid model asks
// this of every kind). Its T functions in dual numbers (the same whatever D) are kept by component:
// the liquid asks for each component's saturated vapour in turn at one T, its enthalpy and the
// K-values' fugacity alike.
template <class D>
const State<D>& PureVapour(const Component& c, const D& T, const D& P, bool phi, bool liquid = false) {
    static_assert(!std::is_same_v<D, double>, "the kept T functions carry their derivatives");
    thread_local std::vector<Constants> k(1);
    thread_local const std::vector<D> u{D(1.0)};
    thread_local State<D> s;
    k[0] = ConstantsOf(c);
    Evaluate<D>(k, T, P, u, phi, s, &PureKept(c), liquid);
    return s;
}

// ln phi of the pure fluid along a pressure curve, on its vapour's root or its liquid's, with its first
// three total T derivatives.
LnPhiSat3 AlongCurve(const Component& c, double T, const LnPhiSat3& lnP, bool liquid) {
    using D1 = Dual<double>;
    using D2 = Dual<D1>;
    using D3 = Dual<D2>;
    // g(T + e1 + e2 + e3) of a function whose derivatives are known: the e1, e1 e2, e1 e2 e3 parts are
    // its first three.
    auto seeded = [](double v, double d1, double d2, double d3) {
        return D3(D2(D1(v, d1), D1(d1, d2)), D2(D1(d1, d2), D1(d2, d3)));
    };
    const D3 t = seeded(T, 1.0, 0.0, 0.0), p = exp(seeded(lnP.v, lnP.d1, lnP.d2, lnP.d3));
    const D3& r = PureVapour(c, t, p, true, liquid).lnPhi[0];
    return {r.v.v.v, r.v.v.d, r.v.d.d, r.d.d.d};
}

// The cubic's liquid boils where its own isotherm does, within a per cent or two of the table's curve
// from 0.7 Tc but not below it. A T-only term in each component's residual Gibbs energy in the
// liquid, t_i(T) = ln phi_i^V - ln phi_i^L of the pure fluid at its curve's Psat, makes the pure
// liquid's fugacity its saturated vapour's there, so that it boils on the curve; H, S and Cp carry its
// slopes. It fades out from 0.95 Tc to Tc (weight 1 - s, s = u^3 (10 - 15 u + 6 u^2)), where the
// cubic's two roots meet at the table's critical point, and is 0 past Tc or without a curve fitted to
// Tc (CurveToCritical: a component on Antoine's expression alone boils on the cubic's own isotherm).
constexpr double kCurveFade = 0.95;
LnPhiSat3 CurveTermOf(const Component& c, double T) {
    if (!(c.tc > 0) || !(T < c.tc)) return {};
    // Only onto a curve fitted to Tc: an Antoine expression carried past its range toward Tc is no
    // better than the cubic's own isotherm, and does not end on the table's critical point.
    if (!CurveToCritical(c)) return {};
    if (!(T > 0.3 * c.tc)) return {};
    const std::optional<LnPsat> l = VapourPressure(c, T);
    if (!l) return {};
    const LnPhiSat3 p{l->v, l->dT, l->dTT, l->dTTT};
    const LnPhiSat3 v = AlongCurve(c, T, p, false), q = AlongCurve(c, T, p, true);
    const LnPhiSat3 t{v.v - q.v, v.d1 - q.d1, v.d2 - q.d2, v.d3 - q.d3};
    // Faded in over 0.3-0.4 Tc (far below a triple point the curve's p* leaves the cubic's liquid root
    // nothing to resolve, and the light liquids' anchors (mixtures.cpp) take the term back there) and
    // out over kCurveFade-1.0 Tc, each by s = u^3 (10 - 15 u + 6 u^2).
    auto step = [](double u, double span) -> LnPhiSat3 {
        if (!(u > 0)) return {};
        if (!(u < 1)) return {1.0, 0.0, 0.0, 0.0};
        const double u2 = u * u, s2 = span * span;
        return {u2 * u * (10 + u * (6 * u - 15)), 30 * u2 * (1 - u) * (1 - u) / span, 60 * u * (1 - u) * (1 - 2 * u) / s2,
                60 * (1 + u * (6 * u - 6)) / (s2 * span)};
    };
    const double in = 0.1 * c.tc, out = (1 - kCurveFade) * c.tc;
    const LnPhiSat3 a = step((T - 0.3 * c.tc) / in, in), b = step((T - kCurveFade * c.tc) / out, out);
    const LnPhiSat3 w{a.v * (1 - b.v), a.d1 * (1 - b.v) - a.v * b.d1, a.d2 * (1 - b.v) - 2 * a.d1 * b.d1 - a.v * b.d2,
                      a.d3 * (1 - b.v) - 3 * a.d2 * b.d1 - 3 * a.d1 * b.d2 - a.v * b.d3};
    if (w.v == 0.0 && w.d1 == 0.0) return {};
    return {w.v * t.v, w.v * t.d1 + w.d1 * t.v, w.v * t.d2 + 2 * w.d1 * t.d1 + w.d2 * t.v,
            w.v * t.d3 + 3 * w.d1 * t.d2 + 3 * w.d2 * t.d1 + w.d3 * t.v};
}
// Kept: each term is two pure fluids' third-order duals, and three quarters of a near-critical T-P
// flash went into them.
LnPhiSat3 CurveTerm(const Component& c, double T) {
    return KeptAt(c, T, [&] { return CurveTermOf(c, T); });
}
}  // namespace

LnPhiSat3 SaturatedLnPhi(const Component& c, double T, const LnPhiSat3& lnPsat) { return AlongCurve(c, T, lnPsat, false); }

LnPhiSat3 LiquidCurveTerm(const Component& c, double T) { return CurveTerm(c, T); }

std::optional<double> SteamEdgeOf(const Component& c) {
    thread_local std::vector<std::pair<const Component*, std::optional<double>>> known;
    for (const auto& [k, edge] : known)
        if (k == &c) return edge;
    // The sharp anchor q0 rises past the curve's q in the cold and stays under 0.9 past Tc: one crossing.
    auto past = [&](double T) {
        const std::optional<LnPsat> l = VapourPressure(c, T);
        return l && std::exp(l->v) / kSteamPc > SteamAnchorAt(kSteamTc / T - 1, kSteamSharpK, kSteamSharpN);
    };
    std::optional<double> edge;
    double lo = kSteamBlendTo * kSteamTc, hi = std::fmin(c.tc, kSteamTc);
    if (ConstantsOf(c).water && !past(lo) && past(hi)) {
        for (int i = 0; i < 60; ++i) {
            const double mid = 0.5 * (lo + hi);
            (past(mid) ? hi : lo) = mid;
        }
        edge = 0.5 * (lo + hi);
    }
    return known.emplace_back(&c, edge).second;
}

CurveDeparture DepartureAlong(const Component& c, double T, const LnPhiSat3& lnP) {
    using D1 = Dual<double>;
    using D2 = Dual<D1>;
    // g(T + e1 + e2): the e1 and e1 e2 parts are its first two derivatives.
    const D2 t(D1(T, 1.0), D1(1.0, 0.0)), p = exp(D2(D1(lnP.v, lnP.d1), D1(lnP.d1, lnP.d2)));
    const State<D2>& s = PureVapour(c, t, p, false);
    return {s.h.v.v, s.h.v.d, s.h.d.d, s.s.v.v, s.s.v.d};
}

LnPhiSat SaturatedLnPhi(const Component& c, double T, double lnPsat, double dLnPsat) {
    using D1 = Dual<double>;
    const double p = std::exp(lnPsat);
    // Pure water's vapour going over to the 1995 formulation (Steam95At): its liquid boils at Psat still.
    if (&c == FreeWater()[0] && T > kSteam95From * c.tc) {
        const LnPhi l = VapourLnPhi({&c}, {1.0}, T, p, true);
        return {l.v[0], l.dT[0] + l.dP[0] * p * dLnPsat};
    }
    const D1& r = PureVapour(c, D1(T, 1.0), D1(p, p * dLnPsat), true).lnPhi[0];
    return {r.v, r.d};
}

}  // namespace jqp
