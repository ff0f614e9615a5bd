#include "thermo.h"

#include "jqp/equilibrium.h"
#include "jqp/mixtures.h"
#include "jqp/realgas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <optional>
#include <string>
#include <tuple>

namespace properties_test {

namespace {

constexpr double kR = 8314.462618;   // J/kmol/K
constexpr double kTref = 298.15;     // K
constexpr double kPref = 101325.0;   // Pa

double Kelvin(double t) { return t + 273.15; }

// The ideal gas at T (K): the enthalpy (J/kmol) and the entropy at the reference pressure (J/kmol/K).
double GasH(const Pure& c, double T) {
    auto integral = [&](double t) {
        return c.cpA * t + c.cpB / 2 * t * t + c.cpC / 3 * t * t * t + c.cpD / 4 * t * t * t * t;
    };
    return c.hf + integral(T) - integral(kTref);
}
double GasS(const Pure& c, double T) {
    auto integral = [&](double t) {
        return c.cpA * std::log(t) + c.cpB * t + c.cpC / 2 * t * t + c.cpD / 3 * t * t * t;
    };
    return c.s0 + integral(T) - integral(kTref);
}

// sum x_i f(component i)
double Sum(const Fractions& x, const Mixture& cs, const std::function<double(const Pure&)>& f) {
    double s = 0.0;
    for (size_t i = 0; i < x.size(); ++i) s += x[i] * f(cs[i]);
    return s;
}
double Mixing(const Fractions& x) {
    double s = 0.0;
    for (double v : x) s -= kR * v * std::log(v);
    return s;
}
Fractions Normalised(const Fractions& x) {
    Fractions u = x;
    const double total = std::accumulate(x.begin(), x.end(), 0.0);
    for (double& v : u) v /= total;
    return u;
}

// Watson's heat of vaporisation from the normal boiling point, 0 from Tc; the table's constant
// without a boiling point.
double Hvap(const Pure& c, double T) {
    if (!(c.tb > 0)) return c.hvap;
    return T < c.tc ? c.hvapB * std::pow((c.tc - T) / (c.tc - c.tb), c.watson) : 0.0;
}
bool Named(const Pure& c, const char* name) {
    const std::string a = c.name;
    const std::string b = name;
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char u, char v) { return std::toupper(u) == std::toupper(v); });
}

// ln Psat [Pa] at T [K]: the routines' own vapour-pressure curves (Antoine's expression, Wagner's
// curves where the table carries them), read from the one table both use; a name the table does not
// know takes the Antoine constants it is given here.
double LnPsat(const Pure& c, double T) {
    if (jqp::Known(c.name))
        if (const std::optional<jqp::LnPsat> l = jqp::VapourPressure(jqp::Find(c.name), T)) return l->v;
    return c.antoineA - c.antoineB / (T + c.antoineC);
}

// The acentric factors of the table's components with Rackett's constants.
double Omega(const Pure& c) {
    static const struct {
        const char* name;
        double omega;
    } kOmega[] = {{"WATER", 0.345}, {"METHANE", 0.011}, {"ETHANE", 0.099}, {"PROPANE", 0.152}, {"NITROGEN", 0.037},
                  {"OXYGEN", 0.022}, {"CO2", 0.225},    {"BENZENE", 0.210}, {"TOLUENE", 0.264}, {"ETHANOL", 0.649}};
    for (const auto& o : kOmega)
        if (Named(c, o.name)) return o.omega;
    return 0.0;
}
// The saturated liquid volume: water's from the IAPWS saturated-liquid density equation, the others
// Rackett's (the table's constant without his compressibility); compressed from Psat (at most Pc) to
// P by Tait's form with the generalised COSTALD constants, water's own c and its beta scaled by
// 1 - 1.675 tau^2.
double Volume(const Pure& c, double T, double P) {
    double v = c.vliq;
    const bool water = Named(c, "WATER");
    if (water) {
        const double tau = std::max(1 - T / 647.096, 0.0);
        const double b[] = {1.99274064, 1.09965342, -0.510839303, -1.75493479, -45.5170352, -6.74694450e5};
        const double e[] = {1.0 / 3, 2.0 / 3, 5.0 / 3, 16.0 / 3, 43.0 / 3, 110.0 / 3};
        double f = 1.0;
        for (int k = 0; k < 6; ++k) f += b[k] * std::pow(tau, e[k]);
        v = c.mw / (322.0 * f);
    } else if (c.zra > 0) {
        v = kR * c.tc / c.pc * std::pow(c.zra, 1 + std::pow(std::max(1 - T / c.tc, 0.0), c.rackett));
    } else {
        return v;
    }
    // tau held at 0.1, but water's eased onto 0.055 over 0.04-0.07 by the integral of the smooth step.
    double tau = std::max(1 - T / c.tc, 0.1);
    if (water) {
        const double x = std::clamp((1 - T / c.tc - 0.04) / 0.03, 0.0, 1.0);
        tau = x < 1 ? 0.04 + 0.03 * (0.5 + std::pow(x, 5) * (7 - 14 * x + 10 * x * x - 2.5 * x * x * x)) : 1 - T / c.tc;
    }
    const double w = Omega(c), e = std::exp(4.79594 + 0.250047 * w + 1.14188 * w * w);
    double beta = c.pc * (-1 - 9.070217 * std::cbrt(tau) + 62.45326 * std::pow(tau, 2.0 / 3) - 135.1102 * tau + e * std::pow(tau, 4.0 / 3));
    double cc = 0.0861488 + 0.0344483 * w;
    if (water) beta *= 1 - 1.675 * tau * tau, cc = 0.1368;
    const double ps = std::min(std::exp(LnPsat(c, T)), c.pc);
    return v * (1 - cc * std::log((beta + P) / (beta + ps)));
}
// The integral of Watson's Hvap / T^2 from the normal boiling point, by Simpson's rule in
// w = ((Tc - T) / (Tc - tb))^n, where the integrand is smooth.
double WatsonIntegral(const Pure& c, double T) {
    const double span = c.tc - c.tb, n = c.watson;
    const double top = T < c.tc ? std::pow((c.tc - T) / span, n) : 0.0;
    auto f = [&](double w) {
        const double t = c.tc - span * std::pow(w, 1 / n);
        return std::pow(w, 1 / n) / (t * t);
    };
    const int steps = 4000;
    const double h = (1 - top) / steps;
    double sum = f(top) + f(1.0);
    for (int i = 1; i < steps; ++i) sum += (i % 2 ? 4 : 2) * f(top + i * h);
    return c.hvapB * span / n * sum * h / 3;
}
// Watson's liquid: the gas less the heat of vaporisation; its entropy the one its heat capacity gives
// from the normal boiling point (the components without one: the gas's at Pref less hvap / Tref).
double WatsonH(const Pure& c, double T) { return GasH(c, T) - Hvap(c, T); }
double WatsonS(const Pure& c, double T) {
    if (!(c.tb > 0)) return GasS(c, T) - c.hvap / kTref;
    return GasS(c, T) - Hvap(c, T) / T - WatsonIntegral(c, T);
}
double WatsonCp(const Pure& c, double T) {
    double cp = c.cpA + T * (c.cpB + T * (c.cpC + T * c.cpD));
    if (c.tb > 0 && T < c.tc) cp += c.watson * Hvap(c, T) / (c.tc - T);
    return cp;
}
// Watson's liquid rests on the real saturated vapour: the pure vapour's departures at p* = min(Psat,
// Pc), held above Tc at their value there, and its pressure term from p*.
struct Resting {
    jqp::CurveDeparture d;
    double p = kPref, dp = 0.0;
    bool rests = false;   // on a vapour curve
};
Resting RestingOf(const Pure& c, double T) {
    const jqp::Component& e = jqp::Find(c.name);
    const bool above = !(T < c.tc);
    const std::optional<jqp::LnPsat> l = c.tb > 0 ? jqp::VapourPressure(e, above ? c.tc : T) : std::nullopt;
    if (!l) return {};
    const bool capped = above || !(l->v < std::log(c.pc));
    const jqp::LnPhiSat3 curve = capped ? jqp::LnPhiSat3{std::min(l->v, std::log(c.pc)), 0, 0, 0} : jqp::LnPhiSat3{l->v, l->dT, l->dTT, 0};
    return {jqp::DepartureAlong(e, T, curve), std::exp(curve.v), std::exp(curve.v) * curve.d1, true};
}
double RealWatsonH(const Pure& c, double T) { return WatsonH(c, T) + RestingOf(c, T).d.h; }
// Its entropy the saturated vapour's (at p*) less Hvap / T: one Gibbs energy with it at Psat.
double RealWatsonS(const Pure& c, double T) {
    const Resting r = RestingOf(c, T);
    if (!r.rests) return WatsonS(c, T);
    return GasS(c, T) - kR * std::log(r.p / kPref) + r.d.s - Hvap(c, T) / T;
}
double RealWatsonCp(const Pure& c, double T) { return WatsonCp(c, T) + RestingOf(c, T).d.dh; }
// The published liquid heat capacities: polynomials in T, or in tau = 1 - T / Tc for the light gases
// (Cp = A^2 / tau + B - 2 A C tau - A D tau^2 - C^2 tau^3 / 3 - C D tau^4 / 2 - D^2 tau^5 / 5), within
// [tmin, tmax]; below at their value at tmin, above Watson's, blended over the top 0.04 Tc of the
// range or (`past`) over the 0.04 Tc past it, the correlation extrapolated there.
struct OwnCp {
    const char* name;
    double tmin, tmax;
    bool inTau;
    double k[5];
    double tc;
    bool latent = false;   // its offset fades with Watson's heat (below)
    bool past = false;
    double From(double Tc) const { return past ? tmax : std::max(tmin, tmax - 0.04 * Tc); }
    double Top(double Tc) const { return past ? tmax + 0.04 * Tc : tmax; }   // where Watson's takes over
};
const OwnCp* Correlation(const Pure& c) {
    static const OwnCp kCp[] = {
        {"WATER", 273.16, 614.7, false, {276370, -2090.1, 8.125, -0.014116, 9.3701e-6}, 0, true, true},
        {"BENZENE", 278.68, 353.24, false, {129440, -169.5, 0.64781, 0, 0}, 0},
        {"TOLUENE", 178.18, 500.0, false, {140140, -152.3, 0.695, 0, 0}, 0},
        {"ETHANOL", 159.05, 390.0, false, {102640, -139.63, -0.030341, 0.0020386, 0}, 0},
        {"NITROGEN", 63.15, 112.0, false, {281970, -12281, 248, -2.2182, 0.0074902}, 0},
        {"OXYGEN", 54.36, 139.0, false, {175430, -6152.3, 113.92, -0.92382, 0.0027963}, 0},
        {"METHANE", 90.69, 171.5, true, {65.708, 38883, -257.95, 614.07, 0}, 190.56},
        {"ETHANE", 92.0, 274.8, true, {44.009, 89718, 918.77, -1886, 0}, 305.32},
        {"PROPANE", 85.47, 332.8, true, {62.983, 113630, 633.21, -873.46, 0}, 369.83}};
    for (const OwnCp& o : kCp)
        if (Named(c, o.name)) return &o;
    return nullptr;
}
double Own(const OwnCp& o, double T) {
    if (!o.inTau) return o.k[0] + T * (o.k[1] + T * (o.k[2] + T * (o.k[3] + T * o.k[4])));
    const double t = 1 - T / o.tc, a = o.k[0], b = o.k[1], cc = o.k[2], d = o.k[3];
    return a * a / t + b - 2 * a * cc * t - a * d * t * t - cc * cc * std::pow(t, 3) / 3 - cc * d * std::pow(t, 4) / 2 - d * d * std::pow(t, 5) / 5;
}
// Past the handover (top) the correlation's offset from the real Watson liquid there fades by Tc, with
// weight f = 1 - b, b = 3 u^2 - 2 u^3 of u = (T - top) / (Tc - top), as the pressure term's reference
// moves from Pref to p* (by b); a `latent` offset with f = 3 x^2 - 2 x^3 of x = (Hvap / Hvap(top))^2.
struct Fade {
    double b, db, f, df;
};
Fade FadeOf(const Pure& c, const OwnCp& o, double T) {
    const double top = o.Top(c.tc), span = c.tc - top, u = std::min((T - top) / span, 1.0);
    const double b = u * u * (3 - 2 * u), db = u < 1 ? 6 * u * (1 - u) / span : 0.0;
    if (!o.latent) return {b, db, 1 - b, -db};
    const double r = Hvap(c, T) / Hvap(c, top), dr = T < c.tc ? -c.watson * Hvap(c, T) / (c.tc - T) / Hvap(c, top) : 0.0;
    const double x = r * r, dx = 2 * r * dr;
    return {b, db, x * x * (3 - 2 * x), 6 * x * (1 - x) * dx};
}
double OffsetH(const Pure& c, const OwnCp& o);
double LiquidCp(const Pure& c, double T) {
    const OwnCp* o = Correlation(c);
    if (!o) return RealWatsonCp(c, T) - c.vliq * RestingOf(c, T).dp;
    if (T < o->tmin) return Own(*o, o->tmin);
    const double top = o->Top(c.tc);
    if (T > top) {
        const Fade f = FadeOf(c, *o, T);
        const Resting r = RestingOf(c, T);
        return RealWatsonCp(c, T) + f.df * OffsetH(c, *o) - c.vliq * (f.db * (r.p - kPref) + f.b * r.dp);
    }
    if (T == top) return RealWatsonCp(c, T);
    const double from = o->From(c.tc);
    if (T <= from) return Own(*o, T);
    const double u = (T - from) / (top - from), s = u * u * (3 - 2 * u);
    return (1 - s) * Own(*o, T) + s * RealWatsonCp(c, T);
}
// Simpson's rule of f from a to b, in pieces between the heat capacity's breaks (where its second
// derivative jumps, and where its saturated vapour's bend makes it step: water's near 0.98 Tc).
double Simpson(const std::function<double(double)>& f, double a, double b, const OwnCp& o, const Pure& c) {
    auto piece = [&](double lo, double hi) {
        const int steps = 2000;
        const double h = (hi - lo) / steps;
        // The ends just inside: where the heat capacity steps, each piece takes its own side.
        const double in = 1e-9 * h;
        double sum = f(lo + in) + f(hi - in);
        for (int i = 1; i < steps; ++i) sum += (i % 2 ? 4 : 2) * f(lo + i * h);
        return sum * h / 3;
    };
    const double sign = a < b ? 1.0 : -1.0, lo = std::min(a, b), hi = std::max(a, b);
    double sum = 0.0, at = lo;
    const std::optional<double> edge = jqp::SteamEdgeOf(jqp::Find(c.name));
    for (double brk : {o.tmin, o.From(c.tc), edge.value_or(o.tmin), o.Top(c.tc)})
        if (brk > at && brk < hi) sum += piece(at, brk), at = brk;
    return sign * (sum + piece(at, hi));
}
// The liquid with a correlation: Watson's on the ideal gas at the normal boiling point, the integrals
// of its heat capacity elsewhere (the real Watson's own differences past the handover).
double OwnH(const Pure& c, const OwnCp& o, double T) {
    return WatsonH(c, c.tb) + Simpson([&](double t) { return LiquidCp(c, t); }, c.tb, T, o, c);
}
double OwnS(const Pure& c, const OwnCp& o, double T) {
    return WatsonS(c, c.tb) + Simpson([&](double t) { return LiquidCp(c, t) / t; }, c.tb, T, o, c);
}
// What does not depend on T, once per component (by its name and critical temperature) and kind.
enum class Once { OffsetH, OffsetS, Anchor };
double Kept(const Pure& c, Once what, const std::function<double()>& f) {
    thread_local std::vector<std::tuple<std::string, double, Once, double>> kept;
    for (const auto& [name, tc, w, v] : kept)
        if (w == what && tc == c.tc && name == c.name) return v;
    return std::get<3>(kept.emplace_back(c.name, c.tc, what, f()));
}
double OffsetH(const Pure& c, const OwnCp& o) {
    return Kept(c, Once::OffsetH, [&] { return OwnH(c, o, o.Top(c.tc)) - RealWatsonH(c, o.Top(c.tc)); });
}
double OffsetS(const Pure& c, const OwnCp& o) {
    return Kept(c, Once::OffsetS, [&] { return OwnS(c, o, o.Top(c.tc)) - RealWatsonS(c, o.Top(c.tc)); });
}
// Water's liquid inside its correlation's range compressed from Ps by the volume above, in place of
// V (P - Pref): H gains M + the integral of V - T V_T over P from Ps, S N less that of V_T, Cp less
// T times that of V_TT, with M' = (Vs - T V_T) dPs/dT and N' = -V_T dPs/dT along Ps from 25 C (Simpson's
// rule, split at the vapour curve's knots; V_T and V_TT by differences); held below the range's start.
struct Compressed {
    double h = 0.0, s = 0.0, cp = 0.0;
};
Compressed WaterCompression(const Pure& c, const OwnCp& o, double T, double P) {
    if (!Named(c, "WATER") || T > o.Top(c.tc)) return {};
    const bool held = T < o.tmin;
    T = std::max(T, o.tmin);
    const double d = 1e-2;
    auto ps = [&](double t) { return std::min(std::exp(LnPsat(c, t)), c.pc); };
    auto vT = [&](double t, double p) { return (Volume(c, t + d, p) - Volume(c, t - d, p)) / (2 * d); };
    auto vTT = [&](double t, double p) { return (Volume(c, t + d, p) - 2 * Volume(c, t, p) + Volume(c, t - d, p)) / (d * d); };
    auto simpson = [](const std::function<double(double)>& f, double a, double b, int steps) {
        const double h = (b - a) / steps;
        double sum = f(a) + f(b);
        for (int i = 1; i < steps; ++i) sum += (i % 2 ? 4 : 2) * f(a + i * h);
        return sum * h / 3;
    };
    auto along = [&](const std::function<double(double)>& f) {
        const double lo = std::min(T, kTref), hi = std::max(T, kTref);
        double sum = 0.0, at = lo;
        for (double k : jqp::VapourCurveKnots(jqp::Find(c.name)).at)
            if (k > at && k < hi) sum += simpson(f, at, k, 400), at = k;
        return (T < kTref ? -1 : 1) * (sum + simpson(f, at, hi, 400));
    };
    auto dps = [&](double t) { return (ps(t + d) - ps(t - d)) / (2 * d); };
    const double m = along([&](double t) { return (Volume(c, t, ps(t)) - t * vT(t, ps(t))) * dps(t); });
    const double n = along([&](double t) { return -vT(t, ps(t)) * dps(t); });
    const double p0 = ps(T);
    Compressed r;
    r.h = m + simpson([&](double p) { return Volume(c, T, p) - T * vT(T, p); }, p0, P, 200) - c.vliq * (P - kPref);
    r.s = n - simpson([&](double p) { return vT(T, p); }, p0, P, 200);
    r.cp = held ? 0.0 : -T * simpson([&](double p) { return vTT(T, p); }, p0, P, 200);
    return r;
}
// `own`: with water's compression (without, the liquid past the range reaches its limit at its top).
double PureLiquidH(const Pure& c, double T, double P, bool own = true) {
    const OwnCp* o = Correlation(c);
    if (!o) return RealWatsonH(c, T) + c.vliq * (P - RestingOf(c, T).p);
    if (!(T > o->Top(c.tc))) return OwnH(c, *o, T) + c.vliq * (P - kPref) + (own ? WaterCompression(c, *o, T, P).h : 0.0);
    const Fade f = FadeOf(c, *o, T);
    return RealWatsonH(c, T) + f.f * OffsetH(c, *o) + c.vliq * (P - (kPref + f.b * (RestingOf(c, T).p - kPref)));
}
// Where it rests on its vapour, its entropy is the one its heat gives, dS = Cp / T dT, from where the
// resting entropy (the saturated vapour's less Hvap / T, with the correlation's fading offset) holds:
// at Tc. A correlation's liquid is the integral from its handover (top) less what that reaches Tc with. By
// parts, the integral of Cp / T is [H / T] plus that of H / T^2, in y = (Tc - T)^(1/3), where Watson's
// (Tc - T)^0.38 leaves it smooth.
double HeatOverT(const Pure& c, double from, double top) {
    auto h = [&](double t) { return PureLiquidH(c, t, kPref, false); };
    const double y0 = std::cbrt(c.tc - from), y1 = std::cbrt(c.tc - top);
    auto f = [&](double y) {
        const double t = c.tc - y * y * y;
        return -h(t) / (t * t) * 3 * y * y;
    };
    const int steps = 4000;
    const double step = (y1 - y0) / steps;
    double sum = f(y0) + f(y1);
    for (int i = 1; i < steps; ++i) sum += (i % 2 ? 4 : 2) * f(y0 + i * step);
    return h(top) / top - h(from) / from + sum * step / 3;
}
double PureLiquidS(const Pure& c, double T, double P) {
    const OwnCp* o = Correlation(c);
    if (!o && !(c.tb > 0)) return WatsonS(c, T);
    auto rest = [&](double t) { return o ? RealWatsonS(c, t) + FadeOf(c, *o, t).f * OffsetS(c, *o) : RealWatsonS(c, t); };
    const double from = o ? o->Top(c.tc) : c.tc, top = std::min(T, c.tc);
    // From the top of the correlation's range, where rest(from) is its own entropy.
    auto fromTop = [&](double t) { return rest(from) + (t > from ? HeatOverT(c, from, t) : 0.0); };
    const double less = o ? Kept(c, Once::Anchor, [&] { return fromTop(c.tc) - rest(c.tc); }) : 0.0;
    if (o && !(T > from)) return OwnS(c, *o, T) - less + WaterCompression(c, *o, T, P).s;
    if (!o) return rest(T) + (top < c.tc ? HeatOverT(c, c.tc, top) : 0.0);
    return rest(T) + fromTop(top) - rest(top) - less;
}
// A light liquid's constants in H and S that make it one G and one S with its cubic's own liquid where
// its anchor starts to fade: the routines', as their tau along the vapour curve (tabled) goes into them.
jqp::StartHeat StartOf(const Pure& c) { return jqp::Known(c.name) ? jqp::StartHeatOf(jqp::Find(c.name)) : jqp::StartHeat{}; }
// Water's liquid H and S shifted by the routines' stated constants (kWaterLiquidShift,
// kWaterLiquidEntropyShift).
double ShiftOf(const Pure& c) { return Named(c, "WATER") ? jqp::kWaterLiquidShift : 0.0; }
double EntropyShiftOf(const Pure& c) { return Named(c, "WATER") ? jqp::kWaterLiquidEntropyShift : 0.0; }
double PureLiquidCp(const Pure& c, double T, double P) {
    const OwnCp* o = Correlation(c);
    return LiquidCp(c, T) + (o ? WaterCompression(c, *o, T, P).cp : 0.0);
}
}  // namespace

const Mixture kMixture = {
    {"BENZENE", 78.114, -33920, 474.4, -3.02e-1, 7.13e-5, 82.9e6, 269.3e3, 20.7936, 2788.51, -52.36, 0.08940, 33.8e6, 562.0, 48.98e5, 353.24, 30.72e6, 0.412, 0.2698, kRackett},
    {"TOLUENE", 92.141, -24350, 512.5, -2.77e-1, 4.91e-5, 50.0e6, 320.7e3, 20.9065, 3096.52, -53.67, 0.10690, 38.0e6, 591.8, 41.06e5, 383.78, 33.18e6, 0.394, 0.2644, kRackett},
    {"ETHANOL", 46.069, 9014, 214.1, -8.39e-2, 1.37e-6, -234.8e6, 281.6e3, 23.8047, 3803.98, -41.68, 0.05870, 42.3e6, 513.9, 61.48e5, 351.44, 38.56e6, 0.380, 0.2502, kRackett},
};
const Pure kWater = {"Water", 18.015, 33363, -7.0, 2.7e-2, -9.0e-6, -241.8e6, 188.8e3, 23.1964, 3816.44, -46.13, 0.01807, 44.0e6, 647.1, 220.64e5, 373.15, 40.65e6, 0.326, 0.2452, 0.2263};
const Pure kPropane = {"PROPANE", 44.097, -4224, 306.3, -1.59e-1, 3.22e-5, -103.8e6, 270.2e3, 20.6188, 1872.46, -25.16, 0.07590, 18.8e6, 369.8, 42.48e5, 231.10, 19.04e6, 0.380, 0.2766, kRackett};
const Pure kMethane = {"Methane", 16.043, 19250, 52.1, 1.2e-2, -1.13e-5, -74.8e6, 186.3e3, 20.1171, 897.84, -7.16, 0.03790, 8.2e6, 190.6, 45.99e5, 111.66, 8.19e6, 0.380, 0.2892, kRackett};

const Mixture& VolatileTable() {
    static const Mixture table = {
        {"WATER", 18.015, 33363, -7.0, 2.7e-2, -9.0e-6, -241.8e6, 188.8e3, 23.1964, 3816.44, -46.13, 0.01807, 44.0e6, 647.1, 220.64e5, 373.15, 40.65e6, 0.326, 0.2452, 0.2263},
        {"METHANE", 16.043, 19250, 52.1, 1.2e-2, -1.13e-5, -74.8e6, 186.3e3, 20.1171, 897.84, -7.16, 0.03790, 8.2e6, 190.6, 45.99e5, 111.66, 8.19e6, 0.380, 0.2892, kRackett},
        {"ETHANE", 30.070, 5409, 178.1, -6.9e-2, 8.71e-6, -84.7e6, 229.2e3, 20.5565, 1511.42, -17.16, 0.05520, 14.7e6, 305.3, 48.72e5, 184.60, 14.69e6, 0.380, 0.2808, kRackett},
        {"PROPANE", 44.097, -4224, 306.3, -1.59e-1, 3.22e-5, -103.8e6, 270.2e3, 20.6188, 1872.46, -25.16, 0.07590, 18.8e6, 369.8, 42.48e5, 231.10, 19.04e6, 0.380, 0.2766, kRackett},
        {"NITROGEN", 28.013, 31150, -13.6, 2.7e-2, -1.17e-5, 0.0, 191.6e3, 19.8470, 588.72, -6.60, 0.03470, 5.6e6, 126.2, 33.98e5, 77.35, 5.57e6, 0.380, 0.2893, kRackett},
        {"OXYGEN", 31.999, 28110, -0.0, 1.7e-2, -1.07e-5, 0.0, 205.1e3, 20.3003, 734.55, -6.45, 0.02800, 6.8e6, 154.6, 50.43e5, 90.19, 6.82e6, 0.380, 0.2890, kRackett},
        {"CO2", 44.010, 19800, 73.4, -5.6e-2, 1.72e-5, -393.5e6, 213.8e3, 22.2182, 1922.75, -4.30, 0.03700, 16.7e6, 304.1, 73.83e5, 216.58, 15.33e6, 0.380, 0.2722, kRackett},
        kMixture[0],
        kMixture[1],
        kMixture[2],
    };
    return table;
}

Pure Unknown(const char* name) { return {name, 1.0, 29100, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.018, 0.0, 300.0, 50.0e5}; }

std::vector<const char*> ComponentNames(const Mixture& cs) {
    std::vector<const char*> names;
    for (const Pure& c : cs) names.push_back(c.name);
    return names;
}

namespace {
// The table entries of the first n of the mixture's names.
jqp::Components Entries(size_t n, const Mixture& cs) {
    jqp::Components entries;
    for (size_t i = 0; i < n; ++i) entries.push_back(&jqp::Find(cs[i].name));
    return entries;
}
// The departures of the vapour at t (C) and p (bar) over the table entries of the mixture's names.
jqp::Departure Departure(const Fractions& y, double t, double p, const Mixture& cs) {
    // Over the components y gives, as Sum reads them: a model over a shorter list than cs.
    return jqp::VapourDeparture(Entries(y.size(), cs), Normalised(y), Kelvin(t), p * 1e5, false);
}
// ln phi of a component's saturated vapour at its vapour pressure, the real gas's.
double LnPhiSat(const Pure& c, double T) { return jqp::SaturatedLnPhi(jqp::Find(c.name), T, LnPsat(c, T), 0.0).v; }
// The pure liquid's compression past its p*, which the routines count for the fluids their cubic holds.
double LnPoynting(const Pure& c, double T, double p) {
    return jqp::Known(c.name) ? jqp::PoyntingOf(jqp::Find(c.name), T, p * 1e5, LnPsat(c, T), 0.0).v : 0.0;
}
// Whether the liquid x rests on the cubic's liquid root rather than on the activity model.
bool OnTheCubic(const Fractions& x, const Mixture& cs) {
    if (!std::all_of(cs.begin(), cs.begin() + std::min(x.size(), cs.size()), [](const Pure& c) { return jqp::Known(c.name); }))
        return false;
    return jqp::CubicLiquid(Entries(x.size(), cs), Normalised(x));
}
// Whether the liquid x is a mixture of heavy fluids with a polar one (jqp::HeavyMixture): the activity
// model's excess over each component's pure liquid as it is alone, whose join onto its cubic near its
// Tc is the routines' (tests/platform checks it): the pure liquids' H, S and Cp are theirs.
bool OverPureLiquids(const Fractions& x, const Mixture& cs) {
    if (!std::all_of(cs.begin(), cs.begin() + std::min(x.size(), cs.size()), [](const Pure& c) { return jqp::Known(c.name); }))
        return false;
    return jqp::HeavyMixture(Entries(x.size(), cs), Normalised(x));
}
// A heavy or joined liquid's (jqp::HeavyLiquid, jqp::JoinedLiquid) activity basis is compressed from
// Pref on the cubic's liquid root (the alcohols' without their polar excess), not by its table
// volumes: its pure liquids taken at Pref, plus what this gives, the cubic's departures at P less
// theirs at Pref (and in S the ideal gas's -R ln(P / Pref)); any other liquid's heavy non-polar
// components are as each is alone (AsAlone).
struct Compression {
    bool on = false;
    double h = 0.0, s = 0.0, cp = 0.0;
};
Compression CubicCompression(const Fractions& x, double T, double P, const Mixture& cs) {
    if (!std::all_of(cs.begin(), cs.begin() + std::min(x.size(), cs.size()), [](const Pure& c) { return jqp::Known(c.name); }))
        return {};
    const jqp::Components entries = Entries(x.size(), cs);
    const Fractions u = Normalised(x);
    if (!jqp::HeavyLiquid(entries, u) && !jqp::JoinedLiquid(entries, u)) return {};
    const jqp::Departure at = jqp::SelflessLiquidDeparture(entries, u, T, P, true), ref = jqp::SelflessLiquidDeparture(entries, u, T, kPref, true);
    return {true, at.h.v - ref.h.v, at.s.v - ref.s.v - kR * std::log(P / kPref), at.cp.v - ref.cp.v};
}
double RoutinesPureLiquid(jqp::Value (*of)(const jqp::Components&, const Fractions&, jqp::Phase, double, double), const Pure& c,
                          double T, double P) {
    return of({&jqp::Find(c.name)}, {1.0}, jqp::Phase::Liquid, T, P).v;
}
// Any other liquid on the activity model takes its heavy non-polar components' pure liquids as each is
// alone, so that a trace of another component leaves them where they were.
bool AsAlone(const Pure& c) { return jqp::Known(c.name) && jqp::HeavyNonPolar(jqp::Find(c.name)); }
// Component c's pure liquid in x: its basis's (`basis`), its liquid alone, or between them by the heavy
// mixture's share of it (jqp::AloneShareAt, by P alone).
template <class Basis>
double PureLiquidIn(jqp::Value (*of)(const jqp::Components&, const Fractions&, jqp::Phase, double, double), const Fractions& x,
                    const Mixture& cs, const Pure& c, double T, double P, bool over, bool on, Basis&& basis) {
    const double w = over ? jqp::AloneShareAt(Entries(x.size(), cs), Normalised(x), jqp::Find(c.name), P).v : !on && AsAlone(c) ? 1.0 : 0.0;
    if (w == 1) return RoutinesPureLiquid(of, c, T, P);
    const double b = basis();
    return w == 0 ? b : b + w * (RoutinesPureLiquid(of, c, T, P) - b);
}
}  // namespace

namespace {
// The activity model's excess over the ideal solution, by differences of ln gamma in T (Richardson's
// five-point ones, steps 0.05 K for g' and 0.5 K for g'', whose rounding error grows as 1 / h^2): g = sum u_i ln gamma_i, H^E = -R T^2 g', S^E = -R (g + T g'),
// Cp^E = -R (2 T g' + T^2 g'').
struct Excess {
    double g, g1, g2;
};
Excess ExcessOf(const Fractions& x, double t, const Mixture& cs) {
    const Fractions u = Normalised(x);
    auto g = [&](double at) {
        const Fractions ln = LnGammas(u, at, cs);
        double s = 0.0;
        for (size_t i = 0; i < u.size(); ++i) s += u[i] * ln[i];
        return s;
    };
    const double g0 = g(t);
    auto at = [&](double h) { return std::array<double, 4>{g(t + h), g(t - h), g(t + 2 * h), g(t - 2 * h)}; };
    const auto [p1, m1, p2, m2] = at(0.05);
    const auto [q1, n1, q2, n2] = at(0.5);
    return {g0, (8 * (p1 - m1) - (p2 - m2)) / (12 * 0.05), (16 * (q1 + n1) - (q2 + n2) - 30 * g0) / (12 * 0.5 * 0.5)};
}
}  // namespace

double VapourH(const Fractions& y, double t, double p, const Mixture& cs) {
    const double ideal = Sum(Normalised(y), cs, [&](const Pure& c) { return GasH(c, Kelvin(t)); });
    return (ideal + Departure(y, t, p, cs).h.v) * 1e-9;
}
double LiquidH(const Fractions& x, double t, double p, const Mixture& cs) {
    if (OnTheCubic(x, cs)) return jqp::Enthalpy(Entries(x.size(), cs), Normalised(x), jqp::Phase::Liquid, Kelvin(t), p * 1e5).v * 1e-9;
    const double T = Kelvin(t), excess = -kR * T * T * ExcessOf(x, t, cs).g1;
    const bool over = OverPureLiquids(x, cs);
    const Compression k = CubicCompression(x, T, p * 1e5, cs);
    return (Sum(Normalised(x), cs, [&](const Pure& c) {
                return PureLiquidIn(jqp::Enthalpy, x, cs, c, T, p * 1e5, over, k.on,
                                    [&] { return PureLiquidH(c, T, k.on ? kPref : p * 1e5) + StartOf(c).h + ShiftOf(c); });
            }) + excess + k.h) * 1e-9;
}
double VapourS(const Fractions& y, double t, double p, const Mixture& cs) {
    const double pressure = kR * std::log(p * 1e5 / kPref);
    const Fractions u = Normalised(y);
    return (Sum(u, cs, [&](const Pure& c) { return GasS(c, Kelvin(t)) - pressure; }) + Mixing(u) + Departure(y, t, p, cs).s.v) * 1e-3;
}
double LiquidS(const Fractions& x, double t, double p, const Mixture& cs) {
    const Fractions u = Normalised(x);
    const Excess e = ExcessOf(x, t, cs);
    const double T = Kelvin(t), excess = -kR * (e.g + T * e.g1);
    const bool over = OverPureLiquids(x, cs);
    const Compression k = CubicCompression(x, T, p * 1e5, cs);
    return (Sum(u, cs, [&](const Pure& c) {
                return PureLiquidIn(jqp::Entropy, x, cs, c, T, p * 1e5, over, k.on, [&] {
                    return PureLiquidS(c, T, k.on ? kPref : p * 1e5) + StartOf(c).s + EntropyShiftOf(c);
                });
            }) + Mixing(u) + excess + k.s) * 1e-3;
}
double HeatCapacity(const Fractions& x, double t, double p, const Mixture& cs) {
    const double T = Kelvin(t);
    const double ideal = Sum(Normalised(x), cs, [&](const Pure& c) { return c.cpA + T * (c.cpB + T * (c.cpC + T * c.cpD)); });
    return (ideal + Departure(x, t, p, cs).cp.v) * 1e-3;
}
double LiquidHeatCapacity(const Fractions& x, double t, double p, const Mixture& cs) {
    if (OnTheCubic(x, cs)) return jqp::HeatCapacity(Entries(x.size(), cs), Normalised(x), jqp::Phase::Liquid, Kelvin(t), p * 1e5).v * 1e-3;
    const Excess e = ExcessOf(x, t, cs);
    const double T = Kelvin(t), excess = -kR * (2 * T * e.g1 + T * T * e.g2);
    const bool over = OverPureLiquids(x, cs);
    const Compression k = CubicCompression(x, T, p * 1e5, cs);
    return (Sum(Normalised(x), cs, [&](const Pure& c) {
                return PureLiquidIn(jqp::HeatCapacity, x, cs, c, T, p * 1e5, over, k.on, [&] { return PureLiquidCp(c, T, k.on ? kPref : p * 1e5); });
            }) + excess + k.cp) * 1e-3;
}
double VapourRho(const Fractions& y, double t, double p, const Mixture& cs) {
    return p * 1e5 / (Departure(y, t, p, cs).z * kR * Kelvin(t));
}
double LiquidRho(const Fractions& x, double t, double p, const Mixture& cs) {
    return 1 / Sum(Normalised(x), cs, [&](const Pure& c) { return Volume(c, Kelvin(t), p * 1e5); });
}
double MolWeight(const Fractions& x, const Mixture& cs) { return Sum(Normalised(x), cs, [](const Pure& c) { return c.mw; }); }

Fractions LnGammas(const Fractions& given, double t, const Mixture& cs) {
    const size_t n = cs.size();
    // Fractions for the first components of the mixture: the rest are absent.
    Fractions x = given;
    x.resize(n, 0.0);
    const double T = Kelvin(t);
    auto delta = [](const Pure& c) { return std::sqrt(std::max(c.hvap - kR * kTref, 0.0) / c.vliq); };
    // NRTL: the published pairs (tau = a + b / T), water with the gases of Henry's table (tau from water
    // ln H - ln Psat - ln phi_sat, to water 0) and with the hydrocarbons of published mutual solubilities (b / T
    // whose infinite-dilution coefficients give them at 25 C), the regular solution's mean for every
    // other pair.
    struct Own {
        const char *i, *j;
        double aij, aji, bij, bji, alpha;
    };
    static const Own kOwn[] = {{"WATER", "ETHANOL", 5.7624, -2.3539, -1411.46, 792.65, 0.3},     {"WATER", "BENZENE", 0, 0, 1789.87, 1240.72, 0.2},
                               {"ETHANOL", "BENZENE", 0.7453, 1.5427, 0, 0, 0.47}, {"ETHANOL", "TOLUENE", 1.0349, 1.2032, 0, 0, 0.47},
                               {"ETHANOL", "HEXANE", 1.3524, 2.2177, 0, 0, 0.47}};
    static const struct {
        const char* name;
        double a, b, c;
    } kHenry[] = {{"NITROGEN", 178.286, -8029.38, -22.5464}, {"OXYGEN", 178.745, -8197.5, -22.6485},
                  {"METHANE", 201.572, -9381.65, -25.9678},  {"ETHANE", 257.377, -12510.3, -33.9757},
                  {"PROPANE", 258.64, -12829.9, -33.9757},   {"CO2", 146.965, -7728.22, -17.924}};
    static const struct {
        const char* name;
        double inWater, waterIn;
    } kSolubility[] = {{"TOLUENE", 1.02e-4, 2.3e-3}, {"HEXANE", 2.0e-6, 4.8e-4}};
    std::vector<double> tau(n * n, 0.0), g(n * n, 1.0);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j) {
            if (i == j) continue;
            const double d = delta(cs[i]) - delta(cs[j]);
            double a = 0.0, b = std::min(cs[i].vliq, cs[j].vliq) * d * d / (2 * kR), alpha = 0.3;
            bool own = false;
            for (const Own& o : kOwn) {
                if (Named(cs[i], o.i) && Named(cs[j], o.j)) a = o.aij, b = o.bij, alpha = o.alpha, own = true;
                if (Named(cs[i], o.j) && Named(cs[j], o.i)) a = o.aji, b = o.bji, alpha = o.alpha, own = true;
            }
            const bool fromWater = Named(cs[i], "WATER"), toWater = Named(cs[j], "WATER");
            const Pure& other = fromWater ? cs[j] : cs[i];
            if (!own && (fromWater || toWater)) {
                for (const auto& h : kHenry)
                    if (Named(other, h.name))
                        a = fromWater ? h.a + h.b / T + h.c * std::log(T) - LnPsat(other, T) - LnPhiSat(other, T) : 0.0, b = 0.0;
                for (const auto& sol : kSolubility)
                    if (Named(other, sol.name)) {
                        // ln(1 / x_h) = tau_wh + tau_hw exp(-0.2 tau_hw), ln(1 / x_w) alike, solved by substitution.
                        double wh = -std::log(sol.inWater), hw = -std::log(sol.waterIn);
                        for (int it = 0; it < 60; ++it) {
                            wh = -std::log(sol.inWater) - hw * std::exp(-0.2 * hw);
                            hw = -std::log(sol.waterIn) - wh * std::exp(-0.2 * wh);
                        }
                        a = 0.0, b = (fromWater ? wh : hw) * kTref, alpha = 0.2;
                    }
            }
            tau[i * n + j] = a + b / T;
            g[i * n + j] = std::exp(-alpha * tau[i * n + j]);
        }
    std::vector<double> sum(n, 0.0), mean(n, 0.0);
    for (size_t j = 0; j < n; ++j) {
        for (size_t k = 0; k < n; ++k) sum[j] += x[k] * g[k * n + j], mean[j] += x[k] * tau[k * n + j] * g[k * n + j];
        mean[j] /= sum[j];
    }
    Fractions out;
    for (size_t i = 0; i < n; ++i) {
        double v = mean[i];
        for (size_t j = 0; j < n; ++j) v += x[j] * g[i * n + j] * (tau[i * n + j] - mean[j]) / sum[j];
        out.push_back(v);
    }
    return out;
}

Fractions VapourPhis(const Fractions& y, double t, double p, const Mixture& cs) {
    Fractions u = Normalised(y);
    u.resize(cs.size(), 0.0);
    Fractions phi = jqp::VapourLnPhi(Entries(cs.size(), cs), u, Kelvin(t), p * 1e5, false).v;
    for (double& v : phi) v = std::exp(v);
    return phi;
}

Fractions LiquidPhis(const Fractions& x, double t, double p, const Mixture& cs) {
    const double T = Kelvin(t);
    Fractions lnGamma;
    if (OnTheCubic(x, cs)) {
        // The routines' coefficients for the cubic's liquid: its fugacity through gamma Psat phi^sat.
        std::optional<jqp::KModel> m = jqp::KModelAt(Entries(cs.size(), cs), t, p);
        Fractions u = Normalised(x);
        u.resize(cs.size(), 0.0);
        m->ownLiquid = true;
        lnGamma = jqp::LiquidActivity(*m, u, false).ln;
    } else {
        lnGamma = LnGammas(x, t, cs);
    }
    Fractions phi;
    for (size_t i = 0; i < cs.size(); ++i)
        phi.push_back(std::exp(lnGamma[i] + LnPsat(cs[i], T) + LnPhiSat(cs[i], T) + LnPoynting(cs[i], T, p)) / (p * 1e5));
    return phi;
}

Fractions KValues(const Fractions& x, const Fractions& y, double t, double p, const Mixture& cs) {
    Fractions k = LiquidPhis(x, t, p, cs);
    const Fractions phi = VapourPhis(y, t, p, cs);
    for (size_t i = 0; i < cs.size(); ++i) k[i] /= phi[i];
    return k;
}

Fractions KValues(const Fractions& x, double t, double p, const Mixture& cs) {
    Fractions y = x, k;
    for (int round = 0; round < 200; ++round) {
        k = KValues(x, y, t, p, cs);
        double change = 0.0;
        Fractions next;
        for (size_t i = 0; i < x.size(); ++i) next.push_back(k[i] * x[i]);
        next = Normalised(next);
        for (size_t i = 0; i < x.size(); ++i) change = std::max(change, std::fabs(next[i] - y[i]));
        y = next;
        if (change < 1e-15) break;
    }
    return KValues(x, y, t, p, cs);
}

double Total(const Fractions& x) { return std::accumulate(x.begin(), x.end(), 0.0); }

double Root(const std::function<double(double)>& f, double lo, double hi) {
    const bool rising = f(hi) > f(lo);
    for (int k = 0; k < 200 && lo < hi; ++k) {
        const double mid = (lo + hi) / 2;
        if (mid == lo || mid == hi) break;
        ((f(mid) > 0) == rising ? hi : lo) = mid;
    }
    return (lo + hi) / 2;
}

Boundary BubblePoint(const Fractions& x, double p) {
    auto vapour = [&](double t) {
        Fractions y = KValues(x, t, p);
        for (size_t i = 0; i < y.size(); ++i) y[i] *= x[i];
        return y;
    };
    const double t = Root([&](double t) { return Total(vapour(t)) - 1; });
    return {t, p, x, vapour(t), KValues(x, t, p)};
}

// By successive substitution of x around the temperature that closes x for the K-values of the last x.
Boundary DewPoint(const Fractions& y, double p) {
    Boundary b{0.0, p, y, y, {}};
    auto incipient = [&](double t) {
        const Fractions k = KValues(b.x, y, t, p);
        Fractions x;
        for (size_t i = 0; i < y.size(); ++i) x.push_back(y[i] / k[i]);
        return x;
    };
    for (int round = 0; round < 1000; ++round) {
        b.t = Root([&](double t) { return Total(incipient(t)) - 1; });
        const Fractions x = incipient(b.t);
        double change = 0.0;
        for (size_t i = 0; i < x.size(); ++i) change = std::max(change, std::fabs(x[i] - b.x[i]));
        b.x = x;
        if (change < 1e-15) break;
    }
    b.k = KValues(b.x, y, b.t, p);
    return b;
}

double VapourFraction(const Fractions& z, const Fractions& k) {
    // Falling with VF: sum z K - 1 at VF 0, 1 - sum z / K at VF 1.
    auto rachfordRice = [&](double vf) {
        double s = 0.0;
        for (size_t i = 0; i < z.size(); ++i) s += z[i] * (k[i] - 1) / (1 + vf * (k[i] - 1));
        return s;
    };
    if (rachfordRice(0.0) <= 0) return 0.0;
    if (rachfordRice(1.0) >= 0) return 1.0;
    return Root(rachfordRice, 0.0, 1.0);
}

Fractions Liquid(const Fractions& z, const Fractions& k, double vf) {
    Fractions x;
    for (size_t i = 0; i < z.size(); ++i) x.push_back(z[i] / (1 + vf * (k[i] - 1)));
    return x;
}

Flashed TPFlash(const Fractions& z, double t, double p, const Mixture& cs) {
    Flashed f{{t, p, z, z, {}}, 0.0, z};
    for (int round = 0; round < 1000; ++round) {
        const Fractions k = KValues(f.x, f.y, t, p, cs);
        f.vf = VapourFraction(z, k);
        const Fractions x = Liquid(z, k, f.vf);
        double change = 0.0;
        for (size_t i = 0; i < x.size(); ++i) {
            const double y = k[i] * x[i];
            change = std::max({change, std::fabs(x[i] - f.x[i]), std::fabs(y - f.y[i])});
            f.y[i] = y;
        }
        f.x = x;
        if (change < 1e-15) break;
    }
    f.k = KValues(f.x, f.y, t, p, cs);
    for (size_t i = 0; i < z.size(); ++i) f.y[i] = f.k[i] * f.x[i];
    return f;
}

}  // namespace properties_test
