// The liquid correlations of "jqp" (liquid.h).
//
// Water's saturated density: Wagner and Pruss's saturated-liquid equation of the IAPWS (1992
// supplementary release), rho / rho_c = 1 + sum b_k tau^e_k, tau = 1 - T / Tc, Tc 647.096 K, rho_c 322
// kg/m3; within 0.1% of the steam tables from 0 C to the critical point, where Rackett's form misses
// by 2-4% below 100 C. Held at rho_c above Tc.
//
// The compressed liquid: Tait's form with the generalised constants of Thomson, Brobst and
// Hankinson (the compressed-liquid extension of the COSTALD correlation):
//   V = Vs (1 - c ln((beta + P) / (beta + Ps))),  Ps = min(Psat, Pc)
//   beta = Pc (-1 + a tau^(1/3) + b tau^(2/3) + d tau + e tau^(4/3)),  e = exp(f + g w + h w^2),
//   c = j + k w,  w the acentric factor, tau = 1 - T / Tc held at 0.1 and above (beta stays positive
//   to the critical point, where the correlation no longer holds)
//   a -9.070217, b 62.45326, d -135.1102, f 4.79594, g 0.250047, h 1.14188, j 0.0861488, k 0.0344483.
// Published for hydrocarbons within 1-2%; water, outside its data, comes out 2.7 times too stiff: its
// c is Tait's own constant for water (0.3150 of the decadic form, 0.1368 of this one) and its beta the
// generalised one times 1 - 1.675 tau^2, fitted to Kell's published compressibilities of water from 0
// to 100 C (4.52e-10 1/Pa at 25 C; within 7%).
//
// Liquid heat capacities [J/kmol/K] between the limits of their fits (K), from a chemical engineers'
// handbook's table of liquid heat capacities (heptane and octane have none here: Watson's liquid holds
// their published values at 25 C within 2%) (its polynomials in T, and its form in tau = 1 - T / Tc
// for the light gases, Cp = A^2 / tau + B - 2 A C tau - A D tau^2 - C^2 tau^3 / 3 - C D tau^4 / 2 -
// D^2 tau^5 / 5, written here as a polynomial in T and a pole at Tc). The upper limits are held to
// 0.9 Tc, above which Watson's liquid (mixtures.cpp) takes over; water's polynomial, fitted to 533 K,
// holds the steam tables to 300 C (87.7 and 103.6 kJ/kmol/K at 250 and 300 C within 3%) and serves to
// 0.95 Tc, as Watson's liquid runs 22% low at 0.9 Tc (85 against 109 kJ/kmol/K), and joins it over the
// 0.04 Tc past that, as methanol's does (below): blended in below 0.95 Tc, the liquid went flat from 590
// to 615 K (104-108 kJ/kmol/K, where the steam tables' rises from 115 to 153) and dipped to 69 by 0.97
// Tc. Its offset from Watson's liquid there fades with Watson's heat, next to Tc (`latent`): faded in T
// it took the liquid's Cp from 107 to 39 kJ/kmol/K by 0.97 Tc. Titanium tetrachloride's is its
// published heat capacity at 25 C (145.2 J/mol/K), held constant.
// Methanol's joins Watson's liquid over the 0.04 Tc past its range (extrapolated there under the
// blend's weight), not inside it: Watson's liquid, resting on the saturated vapour, lies 5% under it at
// 400 K (0.78 Tc), with no rise, and blended in below 400 K it left the liquid flat to 0.81 Tc, so
// that compressed (where Cp takes pressure more and more toward Tc) it fell: 4% at 300 bar.
// Ammonia's too, its offset then fading with Watson's heat as water's does: Watson's liquid lies 5-6%
// under the reference equation's at 0.86-0.94 Tc, and blended in below 365 K (0.9 Tc), the offset
// faded in T from there, it left the liquid flat from 355 to 375 K (99-104 kJ/kmol/K against
// 100-122); past the range with the offset faded in T, Cp fell 2.7% at 0.948 Tc (0.49% with the
// heat). The other liquids gain from neither: the light ones rest on the cubic and the heavy ones
// alone join it near Tc, and either flag moves their Cp by up to 7%, their falls as often up as down.
#include "liquid.h"

#include <cmath>
#include <string_view>

#include "equilibrium.h"
#include "realgas.h"

namespace jqp {

namespace {

struct OwnVolume {
    const char* name;
    double tc, rhoc;   // K, kg/m3
    double b[6], e[6];
};
constexpr OwnVolume kVolumes[] = {
    {"WATER", 647.096, 322.0, {1.99274064, 1.09965342, -0.510839303, -1.75493479, -45.5170352, -6.74694450e5},
     {1.0 / 3, 2.0 / 3, 5.0 / 3, 16.0 / 3, 43.0 / 3, 110.0 / 3}}};

// Tait's constants of a component that has its own: c, and the generalised beta scaled by 1 - k tau^2.
struct OwnTait {
    const char* name;
    double c, k;
};
constexpr OwnTait kTait[] = {{"WATER", 0.1368, 1.675}};

constexpr double C(int n, int k) {
    double r = 1.0;
    for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
    return r;
}

// The form in tau of the light gases as a polynomial in T and a pole at Tc.
constexpr LiquidCp InTau(double a, double b, double c, double d, double tc, double tmin, double tmax) {
    const double t[6] = {b, -2 * a * c, -a * d, -c * c / 3, -c * d / 2, -d * d / 5};   // by powers of tau
    LiquidCp r{tmin, tmax, {0, 0, 0, 0, 0, 0}, a * a * tc, tc};
    double u = 1.0;   // (-1 / Tc)^j
    for (int j = 0; j < 6; ++j, u *= -1 / tc)
        for (int k = j; k < 6; ++k) r.p[j] += t[k] * C(k, j) * u;
    return r;
}

// Joined past its range, its offset fading with Watson's heat (water's and ammonia's, above).
constexpr LiquidCp PastAndLatent(LiquidCp k) {
    k.past = k.latent = true;
    return k;
}

struct NamedCp {
    const char* name;
    LiquidCp cp;
};
constexpr NamedCp kCp[] = {
    {"WATER", PastAndLatent({273.16, 614.7, {276370, -2090.1, 8.125, -0.014116, 9.3701e-6, 0}, 0, 0})},
    {"BENZENE", {278.68, 353.24, {129440, -169.5, 0.64781, 0, 0, 0}, 0, 0}},
    {"TOLUENE", {178.18, 500.0, {140140, -152.3, 0.695, 0, 0, 0}, 0, 0}},
    {"ETHANOL", {159.05, 390.0, {102640, -139.63, -0.030341, 0.0020386, 0, 0}, 0, 0}},
    {"HEXANE", {177.83, 450.0, {172120, -183.78, 0.88734, 0, 0, 0}, 0, 0}},
    {"NITROGEN", {63.15, 112.0, {281970, -12281, 248, -2.2182, 0.0074902, 0}, 0, 0}},
    {"OXYGEN", {54.36, 139.0, {175430, -6152.3, 113.92, -0.92382, 0.0027963, 0}, 0, 0}},
    {"TICL4", {250.0, 409.6, {145200, 0, 0, 0, 0, 0}, 0, 0}},
    {"ETHYLENE", {104.0, 252.0, {247390, -4428, 40.936, -0.1697, 2.6816e-4, 0}, 0, 0}},
    {"METHANE", InTau(65.708, 38883, -257.95, 614.07, 190.56, 90.69, 171.5)},
    {"ETHANE", InTau(44.009, 89718, 918.77, -1886, 305.32, 92.0, 274.8)},
    {"PROPANE", InTau(62.983, 113630, 633.21, -873.46, 369.83, 85.47, 332.8)},
    {"N-BUTANE", {134.86, 382.7, {191030, -1675, 12.5, -0.03874, 4.6121e-5, 0}, 0, 0}},
    {"ISOBUTANE", {113.54, 367.4, {172370, -1783.9, 14.759, -0.047909, 5.805e-5, 0}, 0, 0}},
    {"N-PENTANE", {143.42, 390.0, {159080, -270.5, 0.99537, 0, 0, 0}, 0, 0}},
    {"ISOPENTANE", {113.25, 310.0, {108300, 146, -0.292, 0.00151, 0, 0}, 0, 0}},
    {"METHANOL", {175.47, 400.0, {105800, -362.23, 0.9379, 0, 0, 0}, 0, 0, true}},
    {"ACETONE", {178.45, 329.2, {135600, -177, 0.2837, 0.000689, 0, 0}, 0, 0}},
    {"AMMONIA", PastAndLatent(InTau(61.289, 80925, 799.4, -2651, 405.65, 203.15, 365.0))},
};

template <class T, size_t N>
const T* Named(const T (&table)[N], const Component& c) {
    for (const T& e : table)
        if (std::string_view(e.name) == c.name) return &e;
    return nullptr;
}

constexpr double kTaitA = -9.070217, kTaitB = 62.45326, kTaitD = -135.1102, kTaitF = 4.79594, kTaitG = 0.250047,
                 kTaitH = 1.14188, kTaitJ = 0.0861488, kTaitK = 0.0344483;

}  // namespace

std::optional<SaturatedVolume> OwnSaturatedVolume(const Component& c, double T) {
    const OwnVolume* o = Named(kVolumes, c);
    if (!o) return std::nullopt;
    const double tau = 1 - T / o->tc;
    if (!(tau > 0)) return SaturatedVolume{c.mw / o->rhoc, 0.0, 0.0};
    double f = 1.0, df = 0.0, ddf = 0.0;   // rho / rho_c and its tau derivatives
    for (int k = 0; k < 6; ++k) {
        const double p = std::pow(tau, o->e[k]);
        f += o->b[k] * p;
        df += o->b[k] * o->e[k] * p / tau;
        ddf += o->b[k] * o->e[k] * (o->e[k] - 1) * p / (tau * tau);
    }
    // By T: d tau / dT = -1 / Tc. V = mw / (rho_c f).
    const double dfT = -df / o->tc, ddfT = ddf / (o->tc * o->tc), v = c.mw / (o->rhoc * f);
    return SaturatedVolume{v, -v * dfT / f, v * (2 * dfT * dfT / (f * f) - ddfT / f)};
}

namespace {
// Tait's beta and Ps = min(Psat, Pc), each with its first two T slopes, and its c.
struct Tait {
    double c, beta, dbeta, ddbeta, ps, dps, ddps;
};
// Water's tau is eased onto its floor (kOwnTauFrom + kOwnTauSpan / 2, where beta stays positive) over
// kOwnTauSpan from kOwnTauFrom, its slope by the smooth step: held at 0.1, from 0.9 Tc its V_T lost
// beta's part, its V at 300 bar over the saturated one's lay 3.3, 6.3 and 11.6% above IAPWS-95's at
// 600, 615 and 630 K (1.1, 2.2 and 8.5% eased), and its H and S, taking V_T, would step where tau is held.
constexpr double kOwnTauFrom = 0.04, kOwnTauSpan = 0.03;
Tait TaitAt(const Component& c, double T) {
    const OwnTait* own = Named(kTait, c);
    const double w = c.omega, cc = own ? own->c : kTaitJ + kTaitK * w;
    const double e = std::exp(kTaitF + kTaitG * w + kTaitH * w * w);
    const double raw = 1 - T / c.tc;
    double tau = std::fmax(raw, 0.1), dtau = raw > 0.1 ? -1 / c.tc : 0.0, ddtau = 0.0;
    if (own) {
        // tau = from + span (1/2 + Q(x)), x = (raw - from) / span, Q' the smooth step (Q(1) = 1/2).
        const double x = (raw - kOwnTauFrom) / kOwnTauSpan;
        const SmoothStep s = SmoothStepAt(x);
        const double u = std::fmin(std::fmax(x, 0.0), 1.0), q = u * u * u * u * u * (7 + u * (-14 + u * (10 - 2.5 * u)));
        tau = x < 1 ? kOwnTauFrom + kOwnTauSpan * (0.5 + q) : raw;
        dtau = -s.v / c.tc, ddtau = s.d1 / (kOwnTauSpan * c.tc * c.tc);
    }
    const double t3 = std::cbrt(tau), scale = own ? 1 - own->k * tau * tau : 1.0, dscale = own ? -2 * own->k * tau * dtau : 0.0;
    const double general = c.pc * (-1 + kTaitA * t3 + kTaitB * t3 * t3 + kTaitD * tau + e * tau * t3);
    const double gt = c.pc * (kTaitA / (3 * t3 * t3) + 2 * kTaitB / (3 * t3) + kTaitD + 4 * e * t3 / 3);
    const double gtt = c.pc * (-2 * kTaitA / (9 * t3 * t3 * t3 * t3 * t3) - 2 * kTaitB / (9 * t3 * t3 * t3 * t3) + 4 * e / (9 * t3 * t3));
    const double dgeneral = gt * dtau, ddgeneral = gtt * dtau * dtau + gt * ddtau;
    const double ddscale = own ? -2 * own->k * (dtau * dtau + tau * ddtau) : 0.0;
    Tait t{cc, scale * general, scale * dgeneral + dscale * general,
           scale * ddgeneral + 2 * dscale * dgeneral + ddscale * general, 0.0, 0.0, 0.0};
    if (const std::optional<LnPsat> s = VapourPressure(c, T)) {
        t.ps = std::exp(s->v), t.dps = t.ps * s->dT, t.ddps = t.ps * (s->dTT + s->dT * s->dT);
        if (t.ps > c.pc) t.ps = c.pc, t.dps = 0.0, t.ddps = 0.0;
    }
    return t;
}
}  // namespace

Compression LiquidCompression(const Component& c, double T, double P) {
    if (!(c.zra > 0) && !Named(kVolumes, c)) return {1.0, 0.0, 0.0};
    const Tait t = TaitAt(c, T);
    const double l = std::log((t.beta + P) / (t.beta + t.ps));
    const double dl = t.dbeta / (t.beta + P) - (t.dbeta + t.dps) / (t.beta + t.ps);
    return {1 - t.c * l, -t.c * dl, -t.c / (t.beta + P)};
}

std::optional<CompressionGibbs> OwnCompressionGibbs(const Component& c, double T, double P) {
    const std::optional<SaturatedVolume> s = OwnSaturatedVolume(c, T);
    if (!s || !Named(kTait, c)) return std::nullopt;
    const Tait t = TaitAt(c, T);
    // With a = beta + P, d = beta + Ps, D = P - Ps: the integral of V / Vs = 1 - c ln(a' / d) over P'
    // from Ps to P is D - c J, J = a ln a - d ln d - D - D ln d; its T slopes those of its integrand,
    // the limits held.
    const double a = t.beta + P, d = t.beta + t.ps, span = P - t.ps, la = std::log(a), ld = std::log(d);
    const double d1 = t.dbeta + t.dps, d2 = t.ddbeta + t.ddps;
    const double j = a * la - d * ld - span - span * ld, j1 = t.dbeta * (la - ld) - span * d1 / d;
    const double j2 = t.ddbeta * (la - ld) + t.dbeta * t.dbeta * (1 / a - 1 / d) - span * (d2 / d - d1 * d1 / (d * d));
    const double i = span - t.c * j, i1 = -t.c * j1, i2 = -t.c * j2;
    const double r = 1 - t.c * (la - ld), r1 = -t.c * (t.dbeta / a - d1 / d);
    const double r2 = -t.c * (t.ddbeta / a - t.dbeta * t.dbeta / (a * a) - d2 / d + d1 * d1 / (d * d));
    return CompressionGibbs{s->v * i, s->dT * i + s->v * i1, s->dTT * i + 2 * s->dT * i1 + s->v * i2,
                            s->v * r, s->dT * r + s->v * r1, s->dTT * r + 2 * s->dT * r1 + s->v * r2,
                            t.ps, t.dps, s->v, s->dT + s->v * t.c * t.dps / d};
}

double LiquidCp::At(double T) const {
    double v = 0.0;
    for (int k = 5; k >= 0; --k) v = v * T + p[k];
    return v + (q != 0 ? q / (pole - T) : 0.0);
}

double LiquidCp::Slope(double T) const {
    double v = 0.0;
    for (int k = 5; k >= 1; --k) v = v * T + k * p[k];
    return v + (q != 0 ? q / ((pole - T) * (pole - T)) : 0.0);
}

double LiquidCp::Integral(double a, double b) const {
    double v = 0.0, an = a, bn = b;
    for (int k = 0; k < 6; ++k, an *= a, bn *= b) v += p[k] * (bn - an) / (k + 1);
    return v + (q != 0 ? q * std::log((pole - a) / (pole - b)) : 0.0);
}

double LiquidCp::IntegralOverT(double a, double b) const {
    double v = p[0] * std::log(b / a), an = a, bn = b;
    for (int k = 1; k < 6; ++k, an *= a, bn *= b) v += p[k] * (bn - an) / k;
    return v + (q != 0 ? q / pole * std::log(b * (pole - a) / (a * (pole - b))) : 0.0);
}

const LiquidCp* OwnLiquidCp(const Component& c) {
    const NamedCp* n = Named(kCp, c);
    return n ? &n->cp : nullptr;
}

}  // namespace jqp
