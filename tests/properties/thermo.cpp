#include "thermo.h"

#include "jqp/realgas.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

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
// Rackett's saturated liquid volume; the table's constant without his compressibility.
double Volume(const Pure& c, double T) {
    if (!(c.zra > 0)) return c.vliq;
    return kR * c.tc / c.pc * std::pow(c.zra, 1 + std::pow(std::max(1 - T / c.tc, 0.0), c.rackett));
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
// The pure liquid: the gas less the heat of vaporisation; its entropy the one its heat capacity gives
// from the normal boiling point (the components without one: the gas's at Pref less hvap / Tref).
double PureLiquidH(const Pure& c, double T, double P) { return GasH(c, T) - Hvap(c, T) + c.vliq * (P - kPref); }
double PureLiquidS(const Pure& c, double T) {
    if (!(c.tb > 0)) return GasS(c, T) - c.hvap / kTref;
    return GasS(c, T) - Hvap(c, T) / T - WatsonIntegral(c, T);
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
// The departures of the vapour at t (C) and p (bar) over the table entries of the mixture's names.
jqp::Departure Departure(const Fractions& y, double t, double p, const Mixture& cs) {
    jqp::Components entries;
    for (const Pure& c : cs) entries.push_back(&jqp::Find(c.name));
    return jqp::VapourDeparture(entries, Normalised(y), Kelvin(t), p * 1e5, false);
}
}  // namespace

double VapourH(const Fractions& y, double t, double p, const Mixture& cs) {
    const double ideal = Sum(Normalised(y), cs, [&](const Pure& c) { return GasH(c, Kelvin(t)); });
    return (ideal + Departure(y, t, p, cs).h.v) * 1e-9;
}
double LiquidH(const Fractions& x, double t, double p, const Mixture& cs) {
    return Sum(Normalised(x), cs, [&](const Pure& c) { return PureLiquidH(c, Kelvin(t), p * 1e5); }) * 1e-9;
}
double VapourS(const Fractions& y, double t, double p, const Mixture& cs) {
    const double pressure = kR * std::log(p * 1e5 / kPref);
    const Fractions u = Normalised(y);
    return (Sum(u, cs, [&](const Pure& c) { return GasS(c, Kelvin(t)) - pressure; }) + Mixing(u) + Departure(y, t, p, cs).s.v) * 1e-3;
}
double LiquidS(const Fractions& x, double t, const Mixture& cs) {
    const Fractions u = Normalised(x);
    return (Sum(u, cs, [&](const Pure& c) { return PureLiquidS(c, Kelvin(t)); }) + Mixing(u)) * 1e-3;
}
double HeatCapacity(const Fractions& x, double t, double p, const Mixture& cs) {
    const double T = Kelvin(t);
    const double ideal = Sum(Normalised(x), cs, [&](const Pure& c) { return c.cpA + T * (c.cpB + T * (c.cpC + T * c.cpD)); });
    return (ideal + Departure(x, t, p, cs).cp.v) * 1e-3;
}
double LiquidHeatCapacity(const Fractions& x, double t, [[maybe_unused]] double p, const Mixture& cs) {
    const double T = Kelvin(t);
    return Sum(Normalised(x), cs, [&](const Pure& c) {
        double cp = c.cpA + T * (c.cpB + T * (c.cpC + T * c.cpD));
        if (c.tb > 0 && T < c.tc) cp += c.watson * Hvap(c, T) / (c.tc - T);
        return cp;
    }) * 1e-3;
}
double VapourRho(const Fractions& y, double t, double p, const Mixture& cs) {
    return p * 1e5 / (Departure(y, t, p, cs).z * kR * Kelvin(t));
}
double LiquidRho(const Fractions& x, double t, const Mixture& cs) {
    return 1 / Sum(Normalised(x), cs, [&](const Pure& c) { return Volume(c, Kelvin(t)); });
}
double MolWeight(const Fractions& x, const Mixture& cs) { return Sum(Normalised(x), cs, [](const Pure& c) { return c.mw; }); }

namespace {
bool Named(const Pure& c, const char* name) {
    const std::string a = c.name;
    const std::string b = name;
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char u, char v) { return std::toupper(u) == std::toupper(v); });
}
}  // namespace

Fractions LnGammas(const Fractions& given, double t, const Mixture& cs) {
    const size_t n = cs.size();
    // Fractions for the first components of the mixture: the rest are absent.
    Fractions x = given;
    x.resize(n, 0.0);
    const double T = Kelvin(t);
    auto delta = [](const Pure& c) { return std::sqrt(std::max(c.hvap - kR * kTref, 0.0) / c.vliq); };
    // NRTL: the published pairs, and the regular solution's mean for every other pair.
    struct Own {
        const char *i, *j;
        double bij, bji, alpha;
    };
    static const Own kOwn[] = {{"WATER", "ETHANOL", 543.39, -2.913, 0.3}, {"WATER", "BENZENE", 1789.87, 1240.72, 0.2}};
    std::vector<double> tau(n * n, 0.0), g(n * n, 1.0);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j) {
            if (i == j) continue;
            const double d = delta(cs[i]) - delta(cs[j]);
            double b = std::min(cs[i].vliq, cs[j].vliq) * d * d / (2 * kR), alpha = 0.3;
            for (const Own& o : kOwn) {
                if (Named(cs[i], o.i) && Named(cs[j], o.j)) b = o.bij, alpha = o.alpha;
                if (Named(cs[i], o.j) && Named(cs[j], o.i)) b = o.bji, alpha = o.alpha;
            }
            tau[i * n + j] = b / T;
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

namespace {

// ln Psat [Pa] at T [K]: Antoine's expression; ethanol's leaves it for Wagner's curve from 369 to
// 390 K (the weight 3 u^2 - 2 u^3 between them), Tc 513.9 K, Pc 61.4 bar.
double LnPsat(const Pure& c, double T) {
    const double antoine = c.antoineA - c.antoineB / (T + c.antoineC);
    if (std::string(c.name) != "ETHANOL" || T <= 369.0) return antoine;
    const double t = 1 - T / 513.9;
    const double wagner = std::log(61.4e5) + (t > 0 ? -8.51838 * t + 0.34163 * std::pow(t, 1.5) - 5.73683 * std::pow(t, 3) + 8.32581 * std::pow(t, 6) : -8.51838 * t) * 513.9 / T;
    if (T >= 390.0) return wagner;
    const double u = (T - 369.0) / 21.0;
    return antoine + u * u * (3 - 2 * u) * (wagner - antoine);
}

}  // namespace

Fractions KValues(const Fractions& x, double t, double p, const Mixture& cs) {
    const double T = Kelvin(t);
    const Fractions lnGamma = LnGammas(x, t, cs);
    Fractions k;
    for (size_t i = 0; i < cs.size(); ++i) {
        const Pure& c = cs[i];
        k.push_back(std::exp(lnGamma[i] + LnPsat(c, T)) / (p * 1e5));
    }
    return k;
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
        const Fractions k = KValues(b.x, t, p);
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
    b.k = KValues(b.x, b.t, p);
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
    Flashed f{{t, p, z, {}, {}}, 0.0, z};
    for (int round = 0; round < 1000; ++round) {
        const Fractions k = KValues(f.x, t, p, cs);
        f.vf = VapourFraction(z, k);
        const Fractions x = Liquid(z, k, f.vf);
        double change = 0.0;
        for (size_t i = 0; i < x.size(); ++i) change = std::max(change, std::fabs(x[i] - f.x[i]));
        f.x = x;
        if (change < 1e-15) break;
    }
    f.k = KValues(f.x, t, p, cs);
    f.y.clear();
    for (size_t i = 0; i < z.size(); ++i) f.y.push_back(f.k[i] * f.x[i]);
    return f;
}

}  // namespace properties_test
