// The liquid's activity model of "jqp" (the NRTL part: the comment at the top of kvalues.cpp) and its
// electrolyte part. The components whose table names end in signs are ions of that charge (NA+ +1,
// CL- -1); with ions and WATER present (x_w > 0) the liquid is
//   molecular components k: NRTL over the molecular components alone (the ions left out), on that
//                           salt-free basis: ln gamma_k = ln gamma_k^NRTL(x') + ln(sum x / sum x'),
//                           x' the molecular fractions; WATER adds the osmotic term ln a_w^el below
//   ions i:                 molality m_i = x_i / (x_w M_w), M_w = 0.018015 kg/mol; a_i = m_i gamma_i^m
//                           M_w on the mole-fraction scale of the ions' Gibbs energies (components.cpp),
//                           so ln gamma_i = ln gamma_i^m - ln(x_w / sum x)
// gamma_i^m and the osmotic coefficient phi from Pitzer's equations with the binary cation-anion
// parameters alone (theta = psi = 0), b = 1.2 kg^0.5/mol^0.5, alpha = 2.0 kg^0.5/mol^0.5:
//   I = sum m_i z_i^2 / 2, Z = sum m_i |z_i|, g(u) = 2 (1 - (1 + u) e^-u) / u^2,
//   g'(u) = -2 (1 - (1 + u + u^2 / 2) e^-u) / u^2, u = alpha sqrt(I)
//   B_ca = beta0 + beta1 g(u), B'_ca = beta1 g'(u) / I, Bphi_ca = beta0 + beta1 e^-u,
//   C_ca = Cphi / (2 sqrt|z_c z_a|)
//   F = -A_phi (sqrt I / (1 + b sqrt I) + (2 / b) ln(1 + b sqrt I)) + sum_c sum_a m_c m_a B'_ca
//   ln gamma_M^m = z_M^2 F + sum_a m_a (2 B_Ma + Z C_Ma) + |z_M| sum_c sum_a m_c m_a C_ca (anions alike)
//   ln a_w^el = -M_w (sum m_i) phi
//             = -M_w (sum m_i + 2 (-A_phi I^1.5 / (1 + b sqrt I) + sum_c sum_a m_c m_a (Bphi_ca + Z C_ca)))
// Constants at 25 C, used at every temperature: A_phi = 0.3915 kg^0.5/mol^0.5; NaCl beta0 = 0.0765,
// beta1 = 0.2664, Cphi = 0.00127 (Pitzer and Mayorga's 1973 tables of 1-1 electrolytes, as the
// standard handbooks reproduce them). With them water's activity is 0.967 at 1 mol/kg and 0.753 at
// 6.15 mol/kg (published 0.9669 and 0.753), and NaCl's mole-fraction constant of the table's Gibbs
// energies saturates water at 6.1 mol/kg (published 6.15). Without water, or with no ion, the liquid is
// NRTL over every component; pairs without parameters keep the Debye-Hueckel terms alone. Near I = 0
// g and g' are their series (cancellation), and at I = 0 the square-root terms are left out (their
// derivative there is infinite).
#include "equilibrium.h"

#include <cmath>
#include <complex>
#include <string_view>
#include <utility>

#include "realgas.h"

namespace jqp {

namespace {

// Vapour curves in Wagner's form, ln(P / Pc) = (Tc / T) sum_k a_k t^e_k, t = 1 - T / Tc, with its own Tc
// and Pc (e_1 = 1: past Tc the form continues as a_1 t Tc / T, its value and slope at Tc). Where
// `from` is 0 the curve replaces the Antoine expression at every T; else above `from` it takes over,
// the two blended up to `to` (weight s = u^3 (10 - 15 u + 6 u^2), u = (T - from) / (to - from)) so that
// ln Psat and its first two slopes stay continuous, and alike below `lowTo` where an entry has one.
//   water: Wagner and Pruss's saturation equation of the IAPWS (its 1992 supplementary release) below
//   280 K and above 450 K; between, its Antoine expression (within 0.9% from 295 to 430 K, where the
//   pairs with water were fitted on it), 3% low at 0 C and 3.8% at 350 C
//   carbon dioxide, ethane and propane: the ancillary vapour-pressure equations of the reference
//   equations of state: CO2 Span and Wagner's (1996), ethane Buecker and Wagner's (2006), propane
//   Lemmon, McLinden and Wagner's (2009)
//   ammonia: fitted (within 0.8%) to the saturation pressures of Tillner-Roth, Harms-Watzenberg and
//   Baehr's reference equation of state from its triple point to Tc, through the table's critical
//   point (405.6 K, 112.8 bar; the equation's 405.4 K, 113.33 bar), where the liquid's heat of
//   vaporisation on the real vapour vanishes
//   the butanes and pentanes: fitted to their Antoine constants inside the Antoine ranges and to
//   Ambrose and Walton's corresponding-states vapour curve (the reference Tc, Pc and acentric
//   factors) from there to Tc (within 0.4% of both); the Antoine expressions fall 3% short by 80 C
//   ethanol: the textbook's Wagner constants (its Tc 513.9 K, Pc 61.4 bar), which its Antoine
//   constants (fitted to 369 K) leave by 5% in slope at 0.9 Tc, where the published heat of
//   vaporisation and Clapeyron's equation on the Wagner curve agree; nitrogen and methane: the same
//   textbook's Wagner constants past their Antoine ranges (90 and 120 K), where the Antoine
//   expressions fall 2% short (published 7.78 bar at 100 K and 10.4 bar at 150 K).
// A curve whose own critical point is not the table's (methane's 190.4 K and 46.0 bar end at 1.0065
// times the table's Pc at its Tc) is bent onto the table's over the top tenth of Tc: ln Psat gains
// d u^3 (10 - 15 u + 6 u^2), u = (T - 0.9 Tc) / (0.1 Tc), d = ln Pc less the curve's ln Psat at Tc,
// and d past Tc, so that its slope and curvature are the curve's at both ends. There the equation of
// state and the heat of vaporisation meet the curve; below 0.9 Tc the fitted curve stands as it is,
// and past Tc its continuation, moved by d.
struct Wagner {
    const char* name;
    double from, to, tc, pc;
    double a[6], e[6];                 // unused terms 0
    double lowFrom = 0.0, lowTo = 0.0;   // below lowTo the curve takes over again, alone below lowFrom
};
constexpr Wagner kWagner[] = {
    {"ETHANOL", 369.0, 390.0, 513.9, 61.4e5, {-8.51838, 0.34163, -5.73683, 8.32581}, {1, 1.5, 3, 6}},
    {"NITROGEN", 85.0, 95.0, 126.2, 33.98e5, {-6.09676, 1.13670, -1.04072, -1.93306}, {1, 1.5, 3, 6}},
    {"METHANE", 115.0, 125.0, 190.4, 46.0e5, {-6.00435, 1.18850, -0.83408, -1.22833}, {1, 1.5, 3, 6}},
    {"WATER", 430.0, 450.0, 647.096, 220.64e5, {-7.85951783, 1.84408259, -11.7866497, 22.6807411, -15.9618719, 1.80122502},
     {1, 1.5, 3, 3.5, 4, 7.5}, 280.0, 295.0},
    {"CO2", 0, 0, 304.1282, 73.773e5, {-7.0602087, 1.9391218, -1.6463597, -3.2995634}, {1, 1.5, 2, 4}},
    {"ETHANE", 0, 0, 305.322, 48.722e5, {-6.48647577, 1.47010078, -1.66261122, 3.57898378, -4.79105705}, {1, 1.5, 2.5, 3.5, 4}},
    {"PROPANE", 0, 0, 369.89, 42.512e5, {-6.7722, 1.6938, -1.3341, -3.1876, 0.94937}, {1, 1.5, 2.2, 4.8, 6.2}},
    {"AMMONIA", 0, 0, 405.6, 112.8e5, {-7.00788, 0.910327, -1.19102, -2.86231}, {1, 1.5, 2.5, 5}},
    {"N-BUTANE", 0, 0, 425.125, 37.96e5, {-6.94345, 1.35913, -1.37083, -3.34003}, {1, 1.5, 2.5, 5}},
    {"ISOBUTANE", 0, 0, 407.81, 36.29e5, {-6.86080, 1.35694, -1.32983, -3.31892}, {1, 1.5, 2.5, 5}},
    {"N-PENTANE", 0, 0, 469.7, 33.70e5, {-7.24956, 1.61707, -2.01639, -3.12134}, {1, 1.5, 2.5, 5}},
    {"ISOPENTANE", 0, 0, 460.4, 33.90e5, {-7.06404, 1.37147, -1.56221, -3.45517}, {1, 1.5, 2.5, 5}}};

LnPsat WagnerAt(const Wagner& w, double tk) {
    const double t = 1 - tk / w.tc, inv = w.tc / tk, t2 = tk * tk;
    if (!(t > 0)) return {std::log(w.pc) + w.a[0] * t * inv, -w.a[0] / tk - w.a[0] * t * inv / tk, 2 * w.a[0] * w.tc / (t2 * tk), -6 * w.a[0] * w.tc / (t2 * t2)};
    // f(t) and its first three derivatives by t.
    double f = 0, df = 0, ddf = 0, dddf = 0;
    for (int k = 0; k < 6 && w.a[k] != 0; ++k) {
        const double e = w.e[k], p = w.a[k] * std::pow(t, e - 3);
        f += p * t * t * t, df += e * p * t * t, ddf += e * (e - 1) * p * t, dddf += e * (e - 1) * (e - 2) * p;
    }
    // f(t(T)) Tc / T by Leibniz's rule, dt/dT = -1 / Tc.
    const double tc = w.tc, f1 = -df / tc, f2 = ddf / (tc * tc), f3 = -dddf / (tc * tc * tc);
    const double h1 = -tc / t2, h2 = 2 * tc / (t2 * tk), h3 = -6 * tc / (t2 * t2);
    return {std::log(w.pc) + f * inv, f1 * inv + f * h1, f2 * inv + 2 * f1 * h1 + f * h2, f3 * inv + 3 * f2 * h1 + 3 * f1 * h2 + f * h3};
}

constexpr double kEndFrom = 0.9;   // of Tc, where a curve starts to bend onto the table's critical point

// w's curve at tk with its end on c's critical point.
LnPsat EndedAt(const Wagner& w, const Component& c, double tk) {
    LnPsat l = WagnerAt(w, tk);
    const double from = kEndFrom * c.tc, span = c.tc - from;
    if (!(tk > from) || !(c.pc > 0)) return l;
    const double d = std::log(c.pc) - WagnerAt(w, c.tc).v;
    if (d == 0) return l;
    const double u = (tk - from) / span;
    if (!(u < 1)) {
        l.v += d;
        return l;
    }
    const double u2 = u * u, s2 = span * span;
    l.v += d * u2 * u * (10 + u * (6 * u - 15));
    l.dT += d * 30 * u2 * (1 - u) * (1 - u) / span;
    l.dTT += d * 60 * u * (1 - u) * (1 - 2 * u) / s2;
    l.dTTT += d * 60 * (1 + u * (6 * u - 6)) / (s2 * span);
    return l;
}

}  // namespace

bool CurveToCritical(const Component& c) {
    for (const Wagner& w : kWagner)
        if (std::string_view(c.name) == w.name) return true;
    return false;
}

CurveKnots VapourCurveKnots(const Component& c) {
    CurveKnots k;
    for (const Wagner& w : kWagner) {
        if (std::string_view(c.name) != w.name) continue;
        int n = 0;
        for (double t : {w.lowFrom, w.lowTo, w.from, w.to})
            if (t > 0) k.at[n++] = t;
        if (c.pc > 0 && std::log(c.pc) != WagnerAt(w, c.tc).v) k.at[n++] = kEndFrom * c.tc;
        for (int i = 1; i < n; ++i)
            for (int j = i; j > 0 && k.at[j - 1] > k.at[j]; --j) std::swap(k.at[j - 1], k.at[j]);
        break;
    }
    return k;
}

std::optional<LnPsat> VapourPressure(const Component& c, double tk) {
    const double d = tk + c.antoineC;
    if (!(d > 0)) return std::nullopt;
    const double d2 = d * d;
    const LnPsat antoine{c.antoineA - c.antoineB / d, c.antoineB / d2, -2 * c.antoineB / (d2 * d), 6 * c.antoineB / (d2 * d2)};
    // antoine + s (wagner - antoine), s = u^3 (10 - 15 u + 6 u^2), u = (tk - from) / (to - from), by
    // Leibniz's rule: its curvature continuous too, as the liquids' Cp reads it (through p*'' in their
    // anchors, mixtures.cpp), where 3 u^2 - 2 u^3 left a step of 0.1% in methane's at 115 and 125 K.
    auto blend = [&](const LnPsat& wagner, double from, double to) {
        const double span = to - from, u = (tk - from) / span, u2 = u * u, q = 1 - u;
        const double s = u2 * u * (10 + u * (6 * u - 15)), ds = 30 * u2 * q * q / span;
        const double dds = 60 * u * q * (1 - 2 * u) / (span * span), ddds = 60 * (1 + u * (6 * u - 6)) / (span * span * span);
        const double e = wagner.v - antoine.v, e1 = wagner.dT - antoine.dT, e2 = wagner.dTT - antoine.dTT,
                     e3 = wagner.dTTT - antoine.dTTT;
        return LnPsat{antoine.v + s * e, antoine.dT + s * e1 + ds * e, antoine.dTT + s * e2 + 2 * ds * e1 + dds * e,
                      antoine.dTTT + s * e3 + 3 * ds * e2 + 3 * dds * e1 + ddds * e};
    };
    for (const Wagner& w : kWagner) {
        if (std::string_view(c.name) != w.name) continue;
        if (w.from == 0) return EndedAt(w, c, tk);
        if (tk > w.from) return tk < w.to ? blend(WagnerAt(w, tk), w.from, w.to) : EndedAt(w, c, tk);
        if (tk < w.lowTo) return tk > w.lowFrom ? blend(WagnerAt(w, tk), w.lowTo, w.lowFrom) : WagnerAt(w, tk);
        break;
    }
    return antoine;
}

namespace {

// NRTL pairs with their own parameters, tau_ij = a_ij + b_ij / T_K + c_ij ln T_K: fitted for this
// table's vapour pressures to published equilibria (header comment of kvalues.cpp).
struct Pair {
    const char *i, *j;
    double aij, aji, bij, bji, alpha;   // -, -, K, K, -
    double cij = 0.0, cji = 0.0;        // -
};
constexpr Pair kPairs[] = {
    {"WATER", "ETHANOL", 5.7624, -2.3539, -1411.46, 792.65, 0.3},
    {"WATER", "METHANOL", 4.7128, -2.5191, -1301.20, 806.38, 0.3},
    {"WATER", "BENZENE", 0, 0, 1789.87, 1240.72, 0.2},
    {"ETHANOL", "BENZENE", 0.7453, 1.5427, 0, 0, 0.47},
    {"ETHANOL", "TOLUENE", 1.0349, 1.2032, 0, 0, 0.47},
    {"ETHANOL", "HEXANE", 1.3524, 2.2177, 0, 0, 0.47},
    {"ACETONE", "METHANOL", 0, 0, 198.09, 4.64, 0.3},
    {"METHANOL", "BENZENE", 1.1474, 1.8113, 0, 0, 0.47},
    {"WATER", "AMMONIA", 11.1509, -1.69920, -3122.88, 153.372, 0.15422, 0.0, -0.248123},
};
constexpr double kAlpha = 0.3;

// Mutual solubilities of water and hydrocarbons at 25 C (mole fractions; the IUPAC-NIST solubility
// data series): NRTL with alpha 0.2 and tau = b / T_K whose infinite-dilution coefficients give them,
// ln gamma_h(in water) = tau_wh + tau_hw G_hw = -ln x_h, ln gamma_w(in h) = tau_hw + tau_wh G_wh = -ln x_w.
struct Solubility {
    const char* name;
    double inWater, waterIn;
    double alpha = 0.2;
};
// Acetone, which mixes with water, alike from its published infinite-dilution activity coefficients
// at 25 C (acetone in water 7.0, water in it 4.0; a compilation of infinite-dilution activity
// coefficients), x = 1 / gamma^inf, alpha 0.3.
constexpr Solubility kSolubilities[] = {{"TOLUENE", 1.02e-4, 2.3e-3},
                                        {"HEXANE", 2.0e-6, 4.8e-4},
                                        {"ACETONE", 1 / 7.0, 1 / 4.0, 0.3}};

// Gases in water: Henry's constants ln(H / Pa) = A + B / T_K + C ln T_K on the mole-fraction scale,
// fitted to a chemical engineers' handbook's table of them from 0 to 80 C (within 1%); hydrogen's and
// carbon monoxide's to the IAPWS guideline's (its 2004 release on Henry's constants) from 0 to 180 C
// (within 0.3 and 1.1%); propane's at 25 C and its slope from a compilation of Henry's constants (36.9
// kbar, d ln H / d(1/T) = -2700 K), with ethane's curvature. A gas and water take tau_wg = ln H - ln
// Psat_g (its vapour curve, past its critical point an extrapolation) and tau_gw = 0, so that the
// gas's infinite-dilution fugacity in water, gamma^inf Psat, is H. Ammonia, which mixes with water in
// every proportion, has a pair of its own (kPairs).
struct Henry {
    const char* name;
    double a, b, c;
};
constexpr Henry kHenry[] = {{"NITROGEN", 178.286, -8029.38, -22.5464}, {"OXYGEN", 178.745, -8197.5, -22.6485},
                            {"METHANE", 201.572, -9381.65, -25.9678},  {"ETHANE", 257.377, -12510.3, -33.9757},
                            {"PROPANE", 258.64, -12829.9, -33.9757},   {"CO2", 146.965, -7728.22, -17.924},
                            {"H2S", 116.201, -6156.67, -13.643},       {"HYDROGEN", 119.839, -4771.39, -14.2435},
                            {"CO", 166.116, -7471.40, -20.8156}};

// The hydrocarbons without data: ln x of each in the other at 25 C from the carbon count N, after the
// published solubilities of the n-alkanes (pentane to octane: -4.12 - 1.5 N in water, water 5e-4 in
// them) and of benzene and toluene (0.54 - 1.39 N, water 2.5e-3); a molecule with fewer hydrogens
// than twice its carbons and six carbons or more counts as aromatic.
bool Hydrocarbon(const Component& c) { return c.carbon > 0 && c.hydrogen > 0 && c.oxygen == 0 && c.nitrogen == 0; }
Solubility Estimated(const Component& c) {
    const bool aromatic = c.carbon >= 6 && c.hydrogen < 2 * c.carbon;
    return aromatic ? Solubility{c.name, std::exp(0.54 - 1.39 * c.carbon), 2.5e-3, 0.2}
                    : Solubility{c.name, std::exp(-4.12 - 1.5 * c.carbon), 5e-4, 0.2};
}
// tau_wh, tau_hw at 25 C from the two solubilities (the fixed point converges: tau G changes slowly).
std::pair<double, double> FromSolubilities(const Solubility& s) {
    const double l1 = -std::log(s.inWater), l2 = -std::log(s.waterIn);
    double wh = l1, hw = l2;
    for (int it = 0; it < 100; ++it) {
        const double before = wh;
        wh = l1 - hw * std::exp(-s.alpha * hw);
        hw = l2 - wh * std::exp(-s.alpha * wh);
        if (std::fabs(wh - before) < 1e-15 * std::fabs(wh)) break;
    }
    return {wh, hw};
}

struct Salt {
    const char *cation, *anion;
    double beta0, beta1, cphi;
};
constexpr Salt kSalts[] = {{"NA+", "CL-", 0.0765, 0.2664, 0.00127}};
constexpr double kAphi = 0.3915, kPitzerB = 1.2, kPitzerAlpha = 2.0;   // kg^0.5/mol^0.5

// The charge of a table name's trailing signs (NA+ 1, CL- -1, SO4-- -2); 0 for a molecule.
int Charge(const Component& c) {
    std::string_view name = c.name;
    int z = 0;
    while (!name.empty() && (name.back() == '+' || name.back() == '-')) {
        z += name.back() == '+' ? 1 : -1;
        name.remove_suffix(1);
    }
    return z;
}

bool Is(const Component& c, const char* name) { return std::string_view(c.name) == name; }

// ln gamma of each kind of the NRTL liquid whose kinds have the totals X (the proportions enter only),
// at the model's T_K; ideal when they do not sum to a positive number. In kinds, with S_d = sum_c X_c
// G_cd, e_d = sum_c X_c tau_cd G_cd / S_d and R_cd = G_cd (tau_cd - e_d) / S_d:
//   L_c = e_c + sum_d X_d R_cd
//   dL_c/dX_k = R_kc + R_ck - sum_d X_d (G_cd R_kd + R_cd G_kd) / S_d    (de_d/dX_k = R_kd)
// and by T_K through tau' = -tau / T_K, G' = -alpha G tau'. With `derivatives`, dx[c * kinds + k] and
// dT[c] hold them. The room of each evaluation is kept from call to call: a liquid's substitutions ask
// for ln gamma at many compositions.
struct NrtlWork {
    std::vector<double> X, s, e, ln, dx, dT, ds, de;
    std::vector<double> rr, rt;           // R by row and by column, for the derivatives
    std::vector<double> g, gt, taut;      // G and the columns where the model holds none
};
// A value and its first three derivatives by T_K, carried through the arithmetic by Leibniz's rule:
// the excess enthalpy's heat capacity and that one's slope need ln gamma's third.
struct Series {
    double v, d1 = 0.0, d2 = 0.0, d3 = 0.0;
    Series(double value = 0.0) : v(value) {}
    Series(double value, double a, double b, double c) : v(value), d1(a), d2(b), d3(c) {}
    Series& operator+=(const Series& o) { return v += o.v, d1 += o.d1, d2 += o.d2, d3 += o.d3, *this; }
    Series& operator/=(const Series& o) { return *this = *this * Inverse(o); }
    friend Series operator-(const Series& a, const Series& b) { return {a.v - b.v, a.d1 - b.d1, a.d2 - b.d2, a.d3 - b.d3}; }
    friend Series operator*(double k, const Series& a) { return {k * a.v, k * a.d1, k * a.d2, k * a.d3}; }
    friend Series operator*(const Series& a, const Series& b) {
        return {a.v * b.v, a.d1 * b.v + a.v * b.d1, a.d2 * b.v + 2 * a.d1 * b.d1 + a.v * b.d2,
                a.d3 * b.v + 3 * a.d2 * b.d1 + 3 * a.d1 * b.d2 + a.v * b.d3};
    }
    friend Series operator/(const Series& a, const Series& b) { return a * Inverse(b); }
    friend Series Inverse(const Series& a) {
        const double r = 1 / a.v, r2 = r * r;
        return {r, -a.d1 * r2, (2 * a.d1 * a.d1 * r - a.d2) * r2,
                (-6 * a.d1 * a.d1 * a.d1 * r2 + 6 * a.d1 * a.d2 * r - a.d3) * r2};
    }
    friend Series exp(const Series& a) {
        const double e = std::exp(a.v);
        return {e, a.d1 * e, (a.d2 + a.d1 * a.d1) * e, (a.d3 + 3 * a.d1 * a.d2 + a.d1 * a.d1 * a.d1) * e};
    }
};
using std::exp;

// The value part over the series in T of the excess enthalpy: from tau, G, S_d, e_d, R_cd and L_c.
// False where the kinds' totals do not sum to a positive number.
template <class S>
struct NrtlTerms {
    std::vector<S> g, rr, s, e, ln;
};
template <class S>
bool NrtlValues(size_t nk, const std::vector<double>& X, const std::vector<S>& tau, const std::vector<double>& alpha,
                NrtlTerms<S>& t) {
    double total = 0.0;
    for (double v : X) total += v;
    if (!(total > 0)) return false;
    t.g.resize(nk * nk);
    for (size_t cd = 0; cd < nk * nk; ++cd) t.g[cd] = exp(-alpha[cd] * tau[cd]);
    const std::vector<S>& g = t.g;
    t.rr.resize(nk * nk), t.ln.resize(nk);   // each element is written below
    t.s.assign(nk, S(0.0)), t.e.assign(nk, S(0.0));
    for (size_t c = 0; c < nk; ++c)
        for (size_t d = 0; d < nk; ++d) {
            const size_t cd = c * nk + d;
            t.s[d] += X[c] * g[cd];
            t.e[d] += X[c] * tau[cd] * g[cd];
        }
    for (size_t d = 0; d < nk; ++d) t.e[d] /= t.s[d];
    for (size_t c = 0; c < nk; ++c)
        for (size_t d = 0; d < nk; ++d) t.rr[c * nk + d] = g[c * nk + d] * (tau[c * nk + d] - t.e[d]) / t.s[d];
    for (size_t c = 0; c < nk; ++c) {
        S v = t.e[c];
        for (size_t d = 0; d < nk; ++d) v += X[d] * t.rr[c * nk + d];
        t.ln[c] = v;
    }
    return true;
}
// S_d, e_d and L_c over raw rows, apart from one another: the sums over c of S and e run along the
// rows of G and tau for every d at once, and those over d of L along their columns (gt, taut at
// d * nk + c) for every c at once, each element's terms added in the order of the formulas. Where the
// processor has AVX, its wider registers take them (chosen as the routines load): the same operations
// on each element, so the same numbers on every machine.
#if defined(__x86_64__) && defined(__ELF__)
__attribute__((target_clones("avx", "default")))
#endif
void NrtlSums(size_t nk, const double* __restrict X, const double* __restrict g, const double* __restrict tau,
              const double* __restrict gt, const double* __restrict taut, double* __restrict s, double* __restrict e,
              double* __restrict ln) {
    for (size_t d = 0; d < nk; ++d) s[d] = 0.0, e[d] = 0.0;
    for (size_t c = 0; c < nk; ++c) {
        const double x = X[c], *gc = g + c * nk, *tc = tau + c * nk;
        for (size_t d = 0; d < nk; ++d) {
            s[d] += x * gc[d];
            e[d] += x * tc[d] * gc[d];
        }
    }
    for (size_t d = 0; d < nk; ++d) e[d] /= s[d];
    for (size_t c = 0; c < nk; ++c) ln[c] = e[c];
    for (size_t d = 0; d < nk; ++d) {
        const double x = X[d], ed = e[d], sd = s[d], *gd = gt + d * nk, *td = taut + d * nk;
        for (size_t c = 0; c < nk; ++c) ln[c] += x * (gd[c] * (td[c] - ed) / sd);
    }
}

// G and tau by column (at d * nk + c) of G and tau by row.
void Columns(size_t nk, const std::vector<double>& g, const std::vector<double>& tau, std::vector<double>& gt,
             std::vector<double>& taut) {
    gt.resize(nk * nk), taut.resize(nk * nk);
    for (size_t c = 0; c < nk; ++c)
        for (size_t d = 0; d < nk; ++d) gt[d * nk + c] = g[c * nk + d], taut[d * nk + c] = tau[c * nk + d];
}

// The thread's room, found once per evaluation: each use of a thread-local of the routines' own
// library is a call.
[[gnu::noinline]] NrtlWork& TheWork() {
    thread_local NrtlWork work;
    return work;
}

// Into w.ln (and w.dx, w.dT with `derivatives`) from the kinds' totals w.X; false where they do not
// sum to a positive number.
bool Nrtl(const KModel& m, bool derivatives, NrtlWork& w) {
    const size_t nk = m.kinds, nn = nk * nk;
    double total = 0.0;
    for (double v : w.X) total += v;
    if (!(total > 0)) return false;
    const std::vector<double>& tau = m.tau;
    const std::vector<double>*g = &m.g, *gt = &m.gt, *taut = &m.taut;
    if (g->size() != nn || gt->size() != nn || taut->size() != nn) {   // a model that holds no G
        w.g.resize(nn);
        for (size_t cd = 0; cd < nn; ++cd) w.g[cd] = std::exp(-m.alpha[cd] * tau[cd]);
        Columns(nk, w.g, tau, w.gt, w.taut);
        g = &w.g, gt = &w.gt, taut = &w.taut;
    }
    const std::vector<double> &X = w.X, &G = *g, &Gt = *gt, &s = w.s, &e = w.e;
    w.s.resize(nk), w.e.resize(nk), w.ln.resize(nk);
    NrtlSums(nk, X.data(), G.data(), tau.data(), Gt.data(), taut->data(), w.s.data(), w.e.data(), w.ln.data());
    if (!derivatives) return true;
    // R by row and by column: the same operands, so the same numbers.
    w.rr.resize(nn), w.rt.resize(nn), w.dx.resize(nn), w.dT.resize(nk);
    std::vector<double> &rr = w.rr, &rt = w.rt;
    for (size_t c = 0; c < nk; ++c)
        for (size_t d = 0; d < nk; ++d) rr[c * nk + d] = G[c * nk + d] * (tau[c * nk + d] - e[d]) / s[d];
    for (size_t d = 0; d < nk; ++d)
        for (size_t c = 0; c < nk; ++c) rt[d * nk + c] = Gt[d * nk + c] * ((*taut)[d * nk + c] - e[d]) / s[d];
    for (size_t c = 0; c < nk; ++c) {
        double* __restrict row = w.dx.data() + c * nk;
        const double *rtc = rt.data() + c * nk, *rrc = rr.data() + c * nk;
        for (size_t k = 0; k < nk; ++k) row[k] = rtc[k] + rrc[k];
        for (size_t d = 0; d < nk; ++d) {
            const double x = X[d], gcd = G[c * nk + d], rcd = rr[c * nk + d], sd = s[d];
            const double *rtd = rt.data() + d * nk, *gtd = Gt.data() + d * nk;
            for (size_t k = 0; k < nk; ++k) row[k] -= x * (gcd * rtd[k] + rcd * gtd[k]) / sd;
        }
    }
    std::vector<double> &ds = w.ds, &de = w.de;
    ds.assign(nk, 0.0), de.assign(nk, 0.0);
    auto dTau = [&](size_t cd) { return m.dtau[cd]; };
    auto dG = [&](size_t cd) { return -m.alpha[cd] * G[cd] * dTau(cd); };
    for (size_t c = 0; c < nk; ++c)
        for (size_t d = 0; d < nk; ++d) {
            const size_t cd = c * nk + d;
            ds[d] += X[c] * dG(cd);
            de[d] += X[c] * (dTau(cd) * G[cd] + tau[cd] * dG(cd));
        }
    for (size_t d = 0; d < nk; ++d) de[d] = (de[d] - e[d] * ds[d]) / s[d];
    for (size_t c = 0; c < nk; ++c) {
        double v = de[c];
        for (size_t d = 0; d < nk; ++d) {
            const size_t cd = c * nk + d;
            v += X[d] * ((dG(cd) * (tau[cd] - e[d]) + G[cd] * (dTau(cd) - de[d])) / s[d] - rr[cd] * ds[d] / s[d]);
        }
        w.dT[c] = v;
    }
    return true;
}

// g(u) and g'(u) of Pitzer's ionic-strength terms; their series below u = 1e-3, where the closed forms
// lose their digits.
template <class S>
void PitzerG(S u, S& g, S& dg) {
    if (std::real(u) < 1e-3) {
        g = 1.0 + u * (-2.0 / 3 + u * (0.25 + u * (-1.0 / 15 + u / 72.0)));
        dg = u * (-1.0 / 3 + u * (0.25 + u * (-0.1 + u / 36.0)));
        return;
    }
    const S e = std::exp(-u);
    g = 2.0 * (1.0 - (1.0 + u) * e) / (u * u);
    dg = -2.0 * (1.0 - (1.0 + u + u * u / 2.0) * e) / (u * u);
}

bool WithIons(const KModel& m, const Fractions& x) {
    return m.water >= 0 && x[size_t(m.water)] > 0 && std::any_of(m.charge.begin(), m.charge.end(), [](int z) { return z != 0; });
}

// Pitzer's part of the liquid with ions and water (top of the file): for an ion ln gamma_i^m, for
// water ln a_w^el, 0 for the other molecular components. It depends on the ions' and water's fractions
// alone. S is double, or complex for the derivatives.
template <class S>
void Pitzer(const KModel& m, const std::vector<S>& x, std::vector<S>& el) {
    const size_t n = x.size(), nk = m.kinds;
    const double mw = 0.018015;   // kg/mol
    const S xw = x[size_t(m.water)];
    // The molalities by kind: the pairs' sums over like ions collapse as the liquid's do.
    std::vector<S> mol(nk, S(0.0));
    std::vector<int> charge(nk, 0);
    S ionic = 0.0, z = 0.0, sum = 0.0;
    for (size_t i = 0; i < n; ++i) {
        charge[m.kind[i]] = m.charge[i];
        if (m.charge[i] == 0 || std::real(x[i]) < 0) continue;   // a negative fraction counts as none
        const S mi = x[i] / (xw * mw);
        mol[m.kind[i]] += mi;
        ionic += 0.5 * mi * double(m.charge[i] * m.charge[i]);
        z += mi * double(std::abs(m.charge[i]));
        sum += mi;
    }
    S root = 0.0, g = 1.0, dg = 0.0;
    if (std::real(ionic) > 0) {
        root = std::sqrt(ionic);
        PitzerG<S>(kPitzerAlpha * root, g, dg);
    }
    S f = std::real(ionic) > 0 ? S(-kAphi * (root / (1.0 + kPitzerB * root) + 2.0 / kPitzerB * std::log(1.0 + kPitzerB * root)))
                               : S(0.0);
    S osmotic = -kAphi * ionic * root / (1.0 + kPitzerB * root), cc = 0.0;
    std::vector<S> own(nk, S(0.0));   // sum over the counter-ions of m_j (2 B_ij + Z C_ij)
    for (size_t c = 0; c < nk; ++c) {
        if (charge[c] <= 0) continue;
        for (size_t a = 0; a < nk; ++a) {
            if (charge[a] >= 0) continue;
            const size_t ca = c * nk + a;
            const double beta1 = m.beta1[ca];
            const S bphi = m.beta0[ca] + beta1 * std::exp(-kPitzerAlpha * root);
            const S bgamma = m.beta0[ca] + beta1 * g;
            const double cca = m.cphi[ca] / (2 * std::sqrt(double(std::abs(charge[c] * charge[a]))));
            const S pair = mol[c] * mol[a];
            if (std::real(ionic) > 0) f += pair * beta1 * dg / ionic;
            osmotic += pair * (bphi + z * cca);
            cc += pair * cca;
            own[c] += mol[a] * (2.0 * bgamma + z * cca);
            own[a] += mol[c] * (2.0 * bgamma + z * cca);
        }
    }
    el.assign(n, S(0.0));
    for (size_t i = 0; i < n; ++i) {
        const double zi = double(m.charge[i]);
        if (zi != 0) el[i] = zi * zi * f + own[m.kind[i]] + std::fabs(zi) * cc;
    }
    el[size_t(m.water)] = -mw * (sum + 2.0 * osmotic);
}

// tau and its first three T derivatives.
struct Tau {
    double v, d1, d2, d3;
};
// a + b / T_K + c ln T_K.
Tau TauOf(double a, double b, double c, double tk) {
    const double t2 = tk * tk;
    return {a + b / tk + c * std::log(tk), -b / t2 + c / tk, 2 * b / (t2 * tk) - c / t2, -6 * b / (t2 * t2) + 2 * c / (t2 * tk)};
}

// How a pair of kinds takes its parameters, which depend on the entries alone (their names are
// looked up once per list of kinds; a flash asks for the model at many T): tau = a + b / T_K + c ln
// T_K and alpha, where the pair has no water term; the pairs of water with a gas of Henry's table
// take tau from water (i) to the gas from its Henry constant and the gas's vapour curve (0 back);
// those with a hydrocarbon other than the fitted ones tau = b / T_K from the mutual solubilities.
struct PairPlan {
    enum class Kind { Plain, HenryFrom, HenryTo, Solubility } kind = Kind::Plain;
    double a = 0.0, b = 0.0, c = 0.0, alpha = kAlpha;
    const Henry* henry = nullptr;
    const Component* gas = nullptr;
    bool salt = false;
    double beta0 = 0.0, beta1 = 0.0, cphi = 0.0;
};

// The water term of a pair of kinds i, j for plan p, whose plain a, b, c and alpha are set.
void PlanWaterPair(const Component& i, const Component& j, PairPlan& p) {
    const bool from = Is(i, "WATER");
    const Component& other = from ? j : i;
    if (!from && !Is(j, "WATER")) return;
    for (const Pair& pr : kPairs)
        if ((Is(i, pr.i) && Is(j, pr.j)) || (Is(i, pr.j) && Is(j, pr.i))) return;
    for (const Henry& h : kHenry) {
        if (!Is(other, h.name)) continue;
        p.kind = from ? PairPlan::Kind::HenryFrom : PairPlan::Kind::HenryTo;
        p.henry = &h, p.gas = &other;
        return;
    }
    const Solubility* own = nullptr;
    for (const Solubility& o : kSolubilities)
        if (Is(other, o.name)) own = &o;
    if (!own && !Hydrocarbon(other)) return;
    const Solubility s = own ? *own : Estimated(other);
    const auto [wh, hw] = FromSolubilities(s);
    p.kind = PairPlan::Kind::Solubility;
    p.b = (from ? wh : hw) * kTref, p.alpha = s.alpha;
}

// tau of the pair at T_K (its alpha the plan's): the plain tau, or water's terms with a gas of Henry's
// table (the plain one kept where the gas has no vapour pressure at T_K), or the solubilities'.
Tau PlannedTau(const PairPlan& p, double tk) {
    switch (p.kind) {
    case PairPlan::Kind::Plain:
        break;
    case PairPlan::Kind::Solubility:
        return TauOf(0.0, p.b, 0.0, tk);
    case PairPlan::Kind::HenryFrom:
    case PairPlan::Kind::HenryTo: {
        const std::optional<LnPsat> psat = VapourPressure(*p.gas, tk);
        if (!psat) break;
        // gamma^inf Psat phi^sat = H: the vapour's partner in the liquid's fugacity taken out too.
        const Henry& h = *p.henry;
        const Tau t = TauOf(h.a, h.b, h.c, tk);
        if (p.kind == PairPlan::Kind::HenryTo) return Tau{0.0, 0.0, 0.0, 0.0};
        const LnPhiSat3 sat = SaturatedLnPhi(*p.gas, tk, {psat->v, psat->dT, psat->dTT, psat->dTTT});
        return Tau{t.v - psat->v - sat.v, t.d1 - psat->dT - sat.d1, t.d2 - psat->dTT - sat.d2, t.d3 - psat->dTTT - sat.d3};
    }
    }
    return TauOf(p.a, p.b, p.c, tk);
}

// The plans of each pair of kinds (at i * kinds + j) of the last list of kinds asked for.
const std::vector<PairPlan>& PlansOf(const std::vector<const Component*>& kinds) {
    thread_local std::vector<const Component*> of;
    thread_local std::vector<PairPlan> plans;
    thread_local bool made = false;
    if (made && of == kinds) return plans;
    made = false;   // stays so if making them throws
    const size_t nk = kinds.size();
    plans.assign(nk * nk, PairPlan{});
    std::vector<double> delta;
    for (const Component* c : kinds) delta.push_back(std::sqrt(std::fmax(c->hvap - kR * kTref, 0.0) / c->vliq));
    for (size_t i = 0; i < nk; ++i)
        for (size_t j = 0; j < nk; ++j) {
            if (i == j) continue;
            PairPlan& p = plans[i * nk + j];
            const double d = delta[i] - delta[j];
            p.b = std::fmin(kinds[i]->vliq, kinds[j]->vliq) * d * d / (2 * kR);
            for (const Pair& pr : kPairs) {
                if (Is(*kinds[i], pr.i) && Is(*kinds[j], pr.j)) p.a = pr.aij, p.b = pr.bij, p.c = pr.cij, p.alpha = pr.alpha;
                if (Is(*kinds[i], pr.j) && Is(*kinds[j], pr.i)) p.a = pr.aji, p.b = pr.bji, p.c = pr.cji, p.alpha = pr.alpha;
            }
            PlanWaterPair(*kinds[i], *kinds[j], p);
            for (const Salt& s : kSalts)
                if (Is(*kinds[i], s.cation) && Is(*kinds[j], s.anion)) p.salt = true, p.beta0 = s.beta0, p.beta1 = s.beta1, p.cphi = s.cphi;
        }
    of = kinds;
    made = true;
    return plans;
}

}  // namespace

KModel LiquidModel(const Components& cs, double tk) {
    KModel m;
    m.tk = tk;
    std::vector<const Component*> kinds;   // a component of each kind
    for (size_t i = 0; i < cs.size(); ++i) {
        const Component* c = cs[i];
        const auto seen = std::find(kinds.begin(), kinds.end(), c);
        m.kind.push_back(size_t(seen - kinds.begin()));
        if (seen == kinds.end()) kinds.push_back(c);
        m.charge.push_back(Charge(*c));
        if (m.water < 0 && Is(*c, "WATER")) m.water = int(i);
    }
    const size_t nk = m.kinds = kinds.size();
    m.species = kinds;
    m.tau.assign(nk * nk, 0.0);
    m.dtau.assign(nk * nk, 0.0);
    m.dtau2.assign(nk * nk, 0.0);
    m.dtau3.assign(nk * nk, 0.0);
    m.alpha.assign(nk * nk, kAlpha);
    m.beta0.assign(nk * nk, 0.0);
    m.beta1.assign(nk * nk, 0.0);
    m.cphi.assign(nk * nk, 0.0);
    const std::vector<PairPlan>& plans = PlansOf(kinds);
    for (size_t i = 0; i < nk; ++i)
        for (size_t j = 0; j < nk; ++j) {
            if (i == j) continue;
            const size_t ij = i * nk + j;
            const PairPlan& p = plans[ij];
            m.alpha[ij] = p.alpha;
            const Tau tau = PlannedTau(p, tk);
            m.tau[ij] = tau.v, m.dtau[ij] = tau.d1, m.dtau2[ij] = tau.d2, m.dtau3[ij] = tau.d3;
            if (p.salt) m.beta0[ij] = p.beta0, m.beta1[ij] = p.beta1, m.cphi[ij] = p.cphi;
        }
    m.g.resize(nk * nk);
    for (size_t cd = 0; cd < nk * nk; ++cd) m.g[cd] = std::exp(-m.alpha[cd] * m.tau[cd]);
    Columns(nk, m.g, m.tau, m.gt, m.taut);
    return m;
}

namespace {

// One liquid state asks for its H, Cp and S in turn at one T, and a flash at T for its K-values: the
// model, which depends on the entries (table entries, fixed for the run) and T alone, built once
// serves them all.
const KModel& LiquidModelKept(const Components& cs, double tk) {
    thread_local KModel m;
    thread_local Components of;
    thread_local bool built = false;
    if (!built || m.tk != tk || of != cs) {
        built = false;   // stays so if building throws
        m = LiquidModel(cs, tk);
        of.assign(cs.begin(), cs.end());
        built = true;
    }
    return m;
}

}  // namespace

std::optional<KModel> KModelAt(const Components& cs, double t, double p) {
    const double tk = t + kCelsius;
    if (!(tk > 0) || !(p > 0)) return std::nullopt;
    KModel m = LiquidModelKept(cs, tk);
    m.p = p;
    // A kind is one component entry: its vapour pressure worked out once serves each of its components.
    std::vector<LnPsat> psat(m.kinds);
    std::vector<LnPhiSat> sat(m.kinds);
    std::vector<Poynting> poynting(m.kinds), light(m.kinds);
    for (size_t c = 0; c < m.kinds; ++c) {
        const std::optional<LnPsat> own = VapourPressure(*m.species[c], m.tk);
        if (!own) return std::nullopt;
        psat[c] = *own;
        sat[c] = SaturatedLnPhi(*m.species[c], m.tk, own->v, own->dT);
        poynting[c] = PoyntingOf(*m.species[c], m.tk, p * kBar, own->v, own->dT);
        light[c] = LightPoyntingOf(*m.species[c], m.tk, p * kBar, own->v, own->dT);
    }
    for (size_t i = 0; i < cs.size(); ++i) {
        m.lnPsat.push_back(psat[m.kind[i]].v);
        m.dLnPsat.push_back(psat[m.kind[i]].dT);
        m.lnPhiSat.push_back(sat[m.kind[i]].v);
        m.dLnPhiSat.push_back(sat[m.kind[i]].dT);
        m.lnPoynting.push_back(poynting[m.kind[i]].v);
        m.dLnPoynting.push_back(poynting[m.kind[i]].dT);
        m.dLnPoyntingP.push_back(poynting[m.kind[i]].dP * kBar);
        m.lnLightPoynting.push_back(light[m.kind[i]].v);
        m.dLnLightPoynting.push_back(light[m.kind[i]].dT);
        m.dLnLightPoyntingP.push_back(light[m.kind[i]].dP * kBar);
    }
    return m;
}

namespace {

// The components of the model's liquid, where the cubic may take a share of it (realgas.h): the
// model at a pressure.
const Components* CubicLiquidOf(const KModel& m, const Fractions& x) {
    if (m.activityLiquid || !(m.p > 0) || m.lnPsat.size() != x.size()) return nullptr;
    thread_local Components cs;
    cs.resize(x.size());
    for (size_t i = 0; i < x.size(); ++i) cs[i] = m.species[m.kind[i]];
    return &cs;
}

// A liquid on the cubic's liquid root, written as the activity coefficients that give its fugacity
// x_i phi_i^L P through the model's gamma_i Psat_i phi_i^sat: the K-values, the bubble pressure and
// the splits read it as they read the activity model's.
Activity CubicActivity(const KModel& m, const Components& cs, const Fractions& x, bool derivatives) {
    const size_t n = x.size();
    const double P = m.p * kBar, lnP = std::log(P);
    const LnPhi l = CubicLiquidLnPhi(cs, x, m.tk, P, derivatives);
    Activity a;
    a.ln.resize(n);
    for (size_t i = 0; i < n; ++i) a.ln[i] = l.v[i] + lnP - m.lnPsat[i] - m.lnPhiSat[i] - m.lnPoynting[i];
    if (!derivatives) return a;
    a.dx = l.dy;
    a.dT.resize(n), a.dP.resize(n);
    for (size_t i = 0; i < n; ++i) {
        a.dT[i] = l.dT[i] - m.dLnPsat[i] - m.dLnPhiSat[i] - m.dLnPoynting[i];
        a.dP[i] = l.dP[i] * kBar + 1 / m.p - m.dLnPoyntingP[i];
    }
    return a;
}

Activity ActivityModel(const KModel& m, const Fractions& x, bool derivatives);

// A joined liquid's (JoinedLiquid) light components on the activity basis take their compression
// past p* (LightPoyntingOf) by its heavy fraction o, as a Gibbs energy n g = b(o) sum n_j pi_j, b = o (2
// - o): ln gamma_i gains b pi_i + b'(o) (h_i - o) q, q = sum u_j pi_j, h_i 1 for a component not light,
// so that a light in a heavy liquid takes it in full and a light liquid (o = 0) keeps its fitted
// K-values. Without it the activity basis's propane stood some V (P - p*) / R T from the cubic's, and
// the share's and joins' slopes by x made a split of that far above the critical locus (propane/hexane
// at 120-300 bar). A b rising faster (in full from o = 0.1, as the share's c(o)) bent g by x enough to
// split light liquids with a little heavy (n-butane/benzene 90/10 at 0.6 Tm and 65 bar). pi, piT, piP:
// each component's compression and its slopes by T and P per bar.
void AddLightCompression(const Components& cs, const Fractions& x, const double* pi, const double* piT, const double* piP,
                         bool derivatives, Activity& a) {
    const size_t n = x.size();
    if (!JoinedLiquid(cs, x)) return;
    double total = 0.0, o = 0.0;
    for (size_t i = 0; i < n; ++i) {
        total += x[i];
        if (!CubicLight(*cs[i])) o += x[i];
    }
    if (!(total > 0)) return;
    o /= total;
    const double b = o * (2 - o), b1 = 2 * (1 - o), b2 = -2.0;
    double q = 0.0, qT = 0.0, qP = 0.0;   // sum u_j pi_j and its slopes
    for (size_t j = 0; j < n; ++j) {
        const double u = x[j] / total;
        q += u * pi[j];
        if (derivatives) qT += u * piT[j], qP += u * piP[j];
    }
    auto h = [&](size_t i) { return CubicLight(*cs[i]) ? 0.0 : 1.0; };
    for (size_t i = 0; i < n; ++i) a.ln[i] += b * pi[i] + b1 * (h(i) - o) * q;
    if (!derivatives) return;
    a.dP.resize(n, 0.0);
    for (size_t i = 0; i < n; ++i) {
        const double hi = h(i) - o;
        a.dT[i] += b * piT[i] + b1 * hi * qT;
        a.dP[i] += b * piP[i] + b1 * hi * qP;
        // by o: (b1 pi_i + b2 (h_i - o) q - b1 q) do/dx_k; by q: b1 (h_i - o) dq/dx_k
        const double byO = b1 * pi[i] + b2 * hi * q - b1 * q;
        for (size_t k = 0; k < n; ++k) a.dx[i * n + k] += (byO * (h(k) - o) + b1 * hi * (pi[k] - q)) / total;
    }
}

// The activity basis of the model's liquid: the activity model's, with a joined liquid's light
// components' compression (cs: CubicLiquidOf's).
Activity ActivityBasis(const KModel& m, const Fractions& x, bool derivatives, const Components* cs) {
    Activity a = ActivityModel(m, x, derivatives);
    bool compressed = false;
    for (size_t i = 0; cs && i < m.lnLightPoynting.size() && !compressed; ++i)
        compressed = m.lnLightPoynting[i] != 0 || m.dLnLightPoynting[i] != 0 || m.dLnLightPoyntingP[i] != 0;
    if (compressed && m.lnLightPoynting.size() == x.size())
        AddLightCompression(*cs, x, m.lnLightPoynting.data(), m.dLnLightPoynting.data(), m.dLnLightPoyntingP.data(), derivatives, a);
    return a;
}

}  // namespace

// The cubic's share w of the liquid's Gibbs energy (CubicShare): g = G^E / RT = g_a + w dg over the
// activity model's g_a, dg = sum u_j d_j, d_j = ln gamma_j^c - ln gamma_j^a, so that
// ln gamma_i = ln gamma_i^a + w d_i + D_i dg, D_i = n dw/dn_i.
namespace {
Activity SharedLiquid(const KModel& m, const Fractions& x, bool derivatives, const Components* cs);

// Where a light liquid's own Z is about to meet the vapour's (its K-values then 1 by identity), it
// goes over to the activity model before they meet: by the weight 1 - s(d / kMergeSpan), s = u^3 (10
// - 15 u + 6 u^2), of the liquid's distance d below the inflection (RootBelowInflection), and is the
// activity model's alone where d <= 0 (its root is the vapour's), so that the K-values run on
// continuously in x, T and P on every side of that region: where the roots cross the inflection,
// where the extrema appear and where the liquid's root leaves.
constexpr double kMergeSpan = 0.05;
}  // namespace

namespace {
// A heavy mixture's liquid (HeavyMixture): the activity model over each component's pure liquid as it
// is alone, whose share of its cubic (CubicShare of the component alone, by its own Tc) adds
// w (ln f_c - ln f_a) to its ln gamma: a T and P term of each component, none by x.
Activity OverPureLiquids(const KModel& m, const Components& cs, const Fractions& x, bool derivatives) {
    Activity a = ActivityModel(m, x, derivatives);
    const size_t n = x.size();
    if (derivatives) a.dP.resize(n, 0.0);
    const double P = m.p * kBar, lnP = std::log(P);
    thread_local Components one(1);
    static const Fractions pure{1.0};
    for (size_t i = 0; i < n; ++i) {
        one[0] = cs[i];
        const CubicShare w(one, pure, m.tk);
        if (w.None()) continue;
        const LnPhi l = CubicLiquidLnPhi(one, pure, m.tk, P, derivatives);
        const double d = l.v[0] + lnP - m.lnPsat[i] - m.lnPhiSat[i] - m.lnPoynting[i];
        a.ln[i] += w.v * d;
        if (!derivatives) continue;
        a.dT[i] += w.dT * d + w.v * (l.dT[0] - m.dLnPsat[i] - m.dLnPhiSat[i] - m.dLnPoynting[i]);
        a.dP[i] += w.v * (l.dP[0] * kBar + 1 / m.p - m.dLnPoyntingP[i]);
    }
    return a;
}
}  // namespace

Activity LiquidActivity(const KModel& m, const Fractions& x, bool derivatives) {
    const Components* cs = CubicLiquidOf(m, x);
    // Water's mixtures keep the activity basis's fugacities, each component on its vapour curve: with
    // the liquids alone in them too a liquid held on 20-90 K past those bubble points and leapt onto
    // the vapour at one composition (methanol/water 50/50 at 150 bar and 603 K, H up 8.7 MJ/kmol in a
    // kelvin; water/ammonia 70/30 at 300 bar and 658 K, H and S falling).
    if (cs && HeavyMixture(*cs, x) && !AloneAbovePc(*cs, x)) return OverPureLiquids(m, *cs, x, derivatives);
    if (!cs || !m.ownLiquid || !CubicLiquidAt(*cs, x, m.tk)) return SharedLiquid(m, x, derivatives, cs);
    // Its slopes only inside the band.
    const double spread = RootBelowInflection(*cs, x, m.tk, m.p * kBar, false).v;
    if (!(spread > 0)) return ActivityBasis(m, x, derivatives, cs);
    if (!(spread < kMergeSpan)) return SharedLiquid(m, x, derivatives, cs);
    BelowInflection sp;
    if (derivatives) sp = RootBelowInflection(*cs, x, m.tk, m.p * kBar, true);
    else sp.v = spread;
    const double u = sp.v / kMergeSpan, u2 = u * u;
    const double wa = 1 - u2 * u * (10 + u * (6 * u - 15)), dwa = -30 * u2 * (1 - u) * (1 - u) / kMergeSpan;
    Activity c = SharedLiquid(m, x, derivatives, cs);
    const Activity a = ActivityBasis(m, x, derivatives, cs);
    const size_t n = x.size();
    thread_local std::vector<double> d;
    d.resize(n);
    for (size_t i = 0; i < n; ++i) d[i] = a.ln[i] - c.ln[i], c.ln[i] += wa * d[i];
    if (!derivatives) return c;
    c.dP.resize(n, 0.0);
    for (size_t i = 0; i < n; ++i) {
        const double aP = a.dP.empty() ? 0.0 : a.dP[i];
        c.dT[i] += wa * (a.dT[i] - c.dT[i]) + dwa * sp.dT * d[i];
        c.dP[i] += wa * (aP - c.dP[i]) + dwa * sp.dP * kBar * d[i];
        for (size_t k = 0; k < n; ++k) {
            double& e = c.dx[i * n + k];
            e += wa * (a.dx[i * n + k] - e) + dwa * sp.dx[k] * d[i];
        }
    }
    return c;
}

namespace {
Activity SharedLiquid(const KModel& m, const Fractions& x, bool derivatives, const Components* cs) {
    thread_local CubicShare w;
    if (cs) w.Assign(*cs, x, m.tk);
    else w = CubicShare();
    if (w.None()) return ActivityBasis(m, x, derivatives, cs);
    if (w.All()) return CubicActivity(m, *cs, x, derivatives);
    Activity a = ActivityBasis(m, x, derivatives, cs);
    const Activity c = CubicActivity(m, *cs, x, derivatives);
    const size_t n = x.size();
    thread_local std::vector<double> d, D;
    d.resize(n), D.resize(n);
    double dg = 0.0;
    for (size_t i = 0; i < n; ++i) d[i] = c.ln[i] - a.ln[i], dg += x[i] / w.total * d[i], D[i] = w.total * w.Dx(i);
    for (size_t i = 0; i < n; ++i) a.ln[i] += w.v * d[i] + D[i] * dg;
    if (!derivatives) return a;
    double dgT = 0.0, dgP = 0.0;
    thread_local std::vector<double> dgx;
    dgx.assign(n, 0.0);
    for (size_t j = 0; j < n; ++j) {
        const double u = x[j] / w.total;
        dgT += u * (c.dT[j] - a.dT[j]), dgP += u * (c.dP[j] - (a.dP.empty() ? 0.0 : a.dP[j]));
        dgx[j] += (d[j] - dg) / w.total;
        for (size_t k = 0; k < n; ++k) dgx[k] += u * (c.dx[j * n + k] - a.dx[j * n + k]);
    }
    a.dP.resize(n, 0.0);
    for (size_t i = 0; i < n; ++i) {
        const double dT = c.dT[i] - a.dT[i];
        a.dT[i] += w.dT * d[i] + w.v * dT + w.total * w.DxT(i) * dg + D[i] * dgT;
        a.dP[i] += w.v * (c.dP[i] - a.dP[i]) + D[i] * dgP;
        for (size_t k = 0; k < n; ++k) {
            const double dik = c.dx[i * n + k] - a.dx[i * n + k];
            a.dx[i * n + k] += w.Dx(k) * d[i] + w.v * dik + (w.Dx(i) + w.total * w.Dxx(i, k)) * dg + D[i] * dgx[k];
        }
    }
    return a;
}
}  // namespace

namespace {

Activity ActivityModel(const KModel& m, const Fractions& x, bool derivatives) {
    const size_t n = x.size(), nk = m.kinds;
    const bool ions = WithIons(m, x);
    // NRTL over the molecular components, by kind; with ions they are left out.
    auto nrtl = [&](size_t i) { return !ions || m.charge[i] == 0; };
    NrtlWork& work = TheWork();
    work.X.assign(nk, 0.0);
    for (size_t i = 0; i < n; ++i)
        if (nrtl(i)) work.X[m.kind[i]] += x[i];
    const bool mixed = Nrtl(m, derivatives, work);   // else ideal
    Activity a;
    a.ln.resize(n);
    for (size_t i = 0; i < n; ++i) a.ln[i] = mixed ? work.ln[m.kind[i]] : 0.0;
    if (derivatives) {
        a.dx.assign(n * n, 0.0);
        a.dT.assign(n, 0.0);
        for (size_t i = 0; i < n && mixed; ++i) {
            if (!nrtl(i)) continue;
            a.dT[i] = work.dT[m.kind[i]];
            const double* row = &work.dx[m.kind[i] * nk];
            for (size_t k = 0; k < n; ++k)
                if (nrtl(k)) a.dx[i * n + k] = row[m.kind[k]];
        }
    }
    if (!ions) return a;
    // The salt-free basis of the molecular components and the ions' mole-fraction scale, then Pitzer's
    // terms, whose derivatives by the ions' and water's fractions (the only ones they have) are complex
    // steps.
    const size_t w = size_t(m.water);
    double total = 0.0, kept = 0.0;
    for (size_t i = 0; i < n; ++i) {
        total += x[i];
        if (nrtl(i)) kept += x[i];
    }
    std::vector<double> el;
    Pitzer<double>(m, x, el);
    for (size_t i = 0; i < n; ++i) a.ln[i] = nrtl(i) ? a.ln[i] + std::log(total / kept) + el[i] : el[i] - std::log(x[w] / total);
    if (!derivatives) return a;
    for (size_t i = 0; i < n; ++i)
        for (size_t k = 0; k < n; ++k) a.dx[i * n + k] += 1.0 / total - (nrtl(i) ? (nrtl(k) ? 1.0 / kept : 0.0) : (k == w ? 1.0 / x[w] : 0.0));
    using C = std::complex<double>;
    constexpr double h = 1e-30;
    std::vector<C> xc(x.begin(), x.end()), elc;
    for (size_t k = 0; k < n; ++k) {
        if (nrtl(k) && k != w) continue;
        xc[k] += C(0.0, h);
        Pitzer<C>(m, xc, elc);
        for (size_t i = 0; i < n; ++i) a.dx[i * n + k] += elc[i].imag() / h;
        xc[k] = x[k];
    }
    return a;
}

}  // namespace

Excess LiquidExcess(const Components& cs, const Fractions& x, double tk) {
    const size_t n = cs.size();
    Excess r;
    r.dx.assign(n * 3, 0.0);
    if (n < 2 || !(tk > 0)) return r;
    const KModel& m = LiquidModelKept(cs, tk);
    const size_t nk = m.kinds;
    if (nk < 2) return r;
    const bool ions = WithIons(m, x);
    auto nrtl = [&](size_t i) { return !ions || m.charge[i] == 0; };
    std::vector<double> X(nk, 0.0);
    double total = 0.0;
    for (size_t i = 0; i < n; ++i) {
        total += x[i];
        if (nrtl(i)) X[m.kind[i]] += x[i];
    }
    std::vector<Series> tau(nk * nk);
    for (size_t cd = 0; cd < nk * nk; ++cd) tau[cd] = Series(m.tau[cd], m.dtau[cd], m.dtau2[cd], m.dtau3[cd]);
    NrtlTerms<Series> t;
    if (!(total > 0) || !NrtlValues(nk, X, tau, m.alpha, t)) return r;
    // n g = sum n_i ln gamma_i, whose partial by n_k is ln gamma_k (0 for an ion: Pitzer's terms and
    // the salt-free basis do not depend on T), so d g / dx_k = (ln gamma_k - g) / sum x, each T
    // derivative alike.
    for (size_t i = 0; i < n; ++i) {
        if (!nrtl(i)) continue;
        const Series& l = t.ln[m.kind[i]];
        const double u = x[i] / total;
        r.g[0] += u * l.v, r.g[1] += u * l.d1, r.g[2] += u * l.d2, r.g[3] += u * l.d3;
    }
    for (size_t k = 0; k < n; ++k) {
        const Series l = nrtl(k) ? t.ln[m.kind[k]] : Series();
        const double partial[3] = {l.v, l.d1, l.d2};
        for (size_t o = 0; o < 3; ++o) r.dx[k * 3 + o] = (partial[o] - r.g[o]) / total;
    }
    return r;
}

namespace {

// At p bar.
VapourPhi VapourFugacityAt(const KModel& m, const Fractions& y, double p, bool derivatives) {
    // Like components are one in the vapour as in the liquid: the cubic over the kinds' totals.
    const size_t n = m.kind.size(), nk = m.kinds;
    Fractions Y(nk, 0.0);
    for (size_t i = 0; i < n; ++i) Y[m.kind[i]] += y[i];
    const LnPhi k = VapourLnPhi(m.species, Y, m.tk, p * kBar, derivatives);
    VapourPhi r;
    r.ln.resize(n);
    for (size_t i = 0; i < n; ++i) r.ln[i] = k.v[m.kind[i]];
    if (!derivatives) return r;
    r.dT.resize(n), r.dP.resize(n), r.dy.resize(n * n);
    for (size_t i = 0; i < n; ++i) {
        const size_t c = m.kind[i];
        r.dT[i] = k.dT[c];
        r.dP[i] = k.dP[c] * kBar;
        for (size_t j = 0; j < n; ++j) r.dy[i * n + j] = k.dy[c * nk + m.kind[j]];
    }
    return r;
}

}  // namespace

VapourPhi VapourFugacity(const KModel& m, const Fractions& y, bool derivatives) {
    return VapourFugacityAt(m, y, m.p, derivatives);
}

namespace {

// Into r, whose vectors are kept: the vapour's iteration asks this many times a call.
double KOf(const KModel& m, size_t i, double lnGamma, double lnPhi) {
    return std::exp(lnGamma + m.lnPsat[i] + m.lnPhiSat[i] + m.lnPoynting[i] - lnPhi) / (m.p * kBar);
}

void VapourLiquidKInto(const KModel& m, const Fractions& x, const Fractions* y, bool derivatives, KValues& r) {
    const size_t n = m.lnPsat.size();
    Activity a = LiquidActivity(m, x, derivatives);
    const VapourPhi v = y ? VapourFugacity(m, *y, derivatives) : VapourPhi{};
    r.k.resize(n), r.dT.resize(n), r.dP.resize(n);
    r.dx.swap(a.dx);
    r.dy.clear();
    if (y && derivatives) r.dy.resize(n * n);
    for (size_t i = 0; i < n; ++i) {
        const double phi = y ? v.ln[i] : 0.0;
        const double k = KOf(m, i, a.ln[i], phi);
        r.k[i] = k;
        r.dT[i] = k * (m.dLnPsat[i] + m.dLnPhiSat[i] + m.dLnPoynting[i] + (derivatives ? a.dT[i] - (y ? v.dT[i] : 0.0) : 0.0));
        r.dP[i] = -k * (1 / m.p + (y && derivatives ? v.dP[i] : 0.0) - (a.dP.empty() ? 0.0 : a.dP[i]) - m.dLnPoyntingP[i]);
        for (size_t j = 0; j < n && derivatives; ++j) {
            r.dx[i * n + j] *= k;
            if (y) r.dy[i * n + j] = -k * v.dy[i * n + j];
        }
    }
}

}  // namespace

Fractions KOver(const KModel& m, const std::vector<double>& lnGamma, const std::vector<double>& lnPhi) {
    Fractions k(m.lnPsat.size());
    for (size_t i = 0; i < k.size(); ++i) k[i] = KOf(m, i, lnGamma[i], lnPhi[i]);
    return k;
}

KValues VapourLiquidK(const KModel& m, const Fractions& x, const Fractions* y, bool derivatives) {
    KValues r;
    VapourLiquidKInto(m, x, y, derivatives, r);
    return r;
}

bool RoutinesOwnLiquid(const Fractions& x) {
    return std::count_if(x.begin(), x.end(), [](double v) { return v > 0; }) < 2;
}

std::optional<KValues> VapourLiquidK(const Components& cs, const Fractions& x, const Fractions& y, double t, double p) {
    std::optional<KModel> m = KModelAt(cs, t, p);
    if (!m) return std::nullopt;
    m->ownLiquid = RoutinesOwnLiquid(x);
    return VapourLiquidK(*m, x, &y);
}

namespace {

// The vapour's fugacity coefficients move little with its composition: y <- K(x, y) x converges in a
// few steps, to rounding.
constexpr int kVapourSteps = 200;
constexpr double kVapourTight = 1e-14;

double LargestChange(const Fractions& a, const Fractions& b) {
    double d = 0.0;
    for (size_t i = 0; i < a.size(); ++i) d = std::fmax(d, std::fabs(a[i] - b[i]));
    return d;
}

}  // namespace

std::optional<KValues> IncipientK(const KModel& m, const Fractions& x) {
    const size_t n = x.size();
    Fractions y = x, next(n);   // next: each step's y, its room traded with y's
    KValues k;
    for (int it = 0; it < kVapourSteps; ++it) {
        VapourLiquidKInto(m, x, &y, false, k);
        double sum = 0.0;
        for (size_t i = 0; i < n; ++i) sum += next[i] = k.k[i] * x[i];
        if (!std::isfinite(sum)) return std::nullopt;
        if (sum > 0)
            for (double& v : next) v /= sum;
        const double change = LargestChange(next, y);
        y.swap(next);
        if (change <= kVapourTight) {
            VapourLiquidKInto(m, x, &y, false, k);
            return k;
        }
    }
    return std::nullopt;
}

namespace {

// A liquid on the cubic: its fugacities move with the pressure too, p <- p sum_i K_i x_i from the
// model's pressure, with the vapour y = K x normalised; nothing where the vapour closes on the liquid
// (the trivial root, K = 1: no bubble point, the liquid past the mixture's critical point).
std::optional<Bubble> CubicBubble(const KModel& m, const Components& cs, const Fractions& x) {
    const size_t n = x.size();
    Fractions y = x;
    // From Raoult's pressure: at the model's, a vapour the cubic cannot hold takes the liquid's root and
    // closes on the trivial split (pure propane at 0.55 Tc under 1 bar).
    double p = 0.0;
    for (size_t i = 0; i < n; ++i) p += x[i] * std::exp(m.lnPsat[i]) / kBar;
    if (!(p > 0) || !std::isfinite(p)) p = m.p;
    // ln phi_i of the liquid at p: the cubic's, or its share in the activity model's.
    const bool all = !m.ownLiquid && CubicShare(cs, x, m.tk).All();
    thread_local KModel at;
    if (!all) at = m;
    auto liquid = [&](double p) {
        if (all) return CubicLiquidLnPhi(cs, x, m.tk, p * kBar, false).v;
        at.p = p;
        for (size_t i = 0; i < n; ++i) {
            at.lnPoynting[i] = PoyntingOf(*cs[i], m.tk, p * kBar, m.lnPsat[i], m.dLnPsat[i]).v;
            at.lnLightPoynting[i] = LightPoyntingOf(*cs[i], m.tk, p * kBar, m.lnPsat[i], m.dLnPsat[i]).v;
        }
        std::vector<double> l = LiquidActivity(at, x, false).ln;
        for (size_t i = 0; i < n; ++i) l[i] += m.lnPsat[i] + m.lnPhiSat[i] + at.lnPoynting[i] - std::log(p * kBar);
        return l;
    };
    std::vector<double> lnL = liquid(p);
    for (size_t i = 0; i < n; ++i) y[i] = x[i] * std::exp(lnL[i]);
    for (int it = 0; it < kVapourSteps; ++it) {
        const VapourPhi v = VapourFugacityAt(m, y, p, false);
        double sum = 0.0, spread = 0.0;
        Fractions g(n);
        for (size_t i = 0; i < n; ++i) {
            sum += g[i] = x[i] * std::exp(lnL[i] - v.ln[i]);
            if (x[i] > 0) spread = std::fmax(spread, std::fabs(lnL[i] - v.ln[i]));
        }
        if (!(sum > 0) || !std::isfinite(sum)) return std::nullopt;
        // Fugacities that agree on one root are the trivial split; on two, the bubble point (a pure
        // liquid on its curve's Psat from the start).
        if (spread < 1e-6) {
            const double zl = CubicLiquidDeparture(cs, x, m.tk, p * kBar, false).z, zv = VapourDeparture(cs, y, m.tk, p * kBar, false).z;
            if (!(std::fabs(zv - zl) > 1e-6)) return std::nullopt;
        }
        for (size_t i = 0; i < n; ++i) g[i] /= sum;
        const double next = p * sum, change = std::fmax(std::fabs(next - p) / next, LargestChange(g, y));
        p = next;
        y = std::move(g);
        if (change <= kVapourTight) return Bubble{p, std::move(y)};
        lnL = liquid(p);
    }
    return std::nullopt;
}

}  // namespace

std::optional<Bubble> BubblePressure(const KModel& m, const Fractions& x, const std::vector<double>& lnGamma) {
    // p = sum x_i gamma_i Psat_i phi_i^sat / phi_i(y, p), y_i = x_i gamma_i Psat_i phi_i^sat / (phi_i p):
    // from the ideal vapour's, where both phi are 1.
    const size_t n = x.size();
    if (const Components* cs = CubicLiquidOf(m, x); cs && !CubicShare(*cs, x, m.tk).None()) return CubicBubble(m, *cs, x);
    Fractions f(n), y(n);
    double p = 0.0;
    for (size_t i = 0; i < n; ++i) p += f[i] = x[i] * std::exp(lnGamma[i] + m.lnPsat[i] + m.lnPhiSat[i]) / kBar;
    if (!(p > 0) || !std::isfinite(p)) return p == 0 ? std::optional<Bubble>(Bubble{0.0, Fractions(n, 0.0)}) : std::nullopt;
    for (size_t i = 0; i < n; ++i) y[i] = f[i] / p;
    // A joined liquid's light components' compression in lnGamma is the model's pressure's: that at the
    // pressure tried takes its place.
    const Components* cs = CubicLiquidOf(m, x);
    const bool light = cs && m.lnLightPoynting.size() == n && JoinedLiquid(*cs, x);
    Activity at, ref;
    if (light) {
        ref.ln.assign(n, 0.0);
        AddLightCompression(*cs, x, m.lnLightPoynting.data(), nullptr, nullptr, false, ref);
    }
    std::vector<double> pl(n, 0.0);
    for (int it = 0; it < kVapourSteps; ++it) {
        const VapourPhi v = VapourFugacityAt(m, y, p, false);
        if (light) {
            for (size_t i = 0; i < n; ++i) pl[i] = LightPoyntingOf(*m.species[m.kind[i]], m.tk, p * kBar, m.lnPsat[i], 0.0).v;
            at.ln.assign(n, 0.0);
            AddLightCompression(*cs, x, pl.data(), nullptr, nullptr, false, at);
        }
        double next = 0.0;
        Fractions g(n);
        for (size_t i = 0; i < n; ++i) {
            // The liquid's compression past p* at the pressure tried.
            const double pi = PoyntingOf(*m.species[m.kind[i]], m.tk, p * kBar, m.lnPsat[i], 0.0).v + (light ? at.ln[i] - ref.ln[i] : 0.0);
            next += g[i] = f[i] * std::exp(pi - v.ln[i]);
        }
        if (!(next > 0) || !std::isfinite(next)) return std::nullopt;
        for (size_t i = 0; i < n; ++i) g[i] /= next;
        const double change = std::fmax(std::fabs(next - p) / next, LargestChange(g, y));
        p = next;
        y = std::move(g);
        if (change <= kVapourTight) return Bubble{p, std::move(y)};
    }
    return std::nullopt;
}

}  // namespace jqp
