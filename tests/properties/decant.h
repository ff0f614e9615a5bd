// The free-water flashes' states worked out here from the routines' documented model: a feed
// flashed at T and P with a vapour, a hydrocarbon liquid and free water, as each basis holds it.
#pragma once
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "thermo.h"

namespace properties_test {

// The free water is pure water whatever the list holds.
inline const Mixture kFreeWater = {kWater};
inline const Fractions kPure = {1.0};

// A feed flashed at T and P with free water: x is the first liquid, k its K-values.
struct Decanted : Flashed {
    Mixture cs;
    size_t water;      // the position of water in cs; cs.size() without it
    double lf2, kw;    // kw: the free water's K-value under the vapour y
    Fractions x2;      // the free water as the flash holds it
    double vfactor = 0.0, l1factor = 0.0, l2factor = 0.0;
    double Lf1() const { return 1 - vf - lf2; }
};

// Water saturating both the liquid (gamma_W x1_W = 1) and the vapour (y_W = K2W, the free water's
// K-value Psat_W phi_W^sat / (phi_W(y) P) under the vapour y), the rest split as a water-free feed
// over K'_i = K_i (1 - x1_W) / (1 - y_W), by successive substitution of x1 from the water-free feed
// (and the vapour y = K x1 it makes); where that leaves no free water (LF2 <= 0), the two-phase flash.
inline Decanted Decant(const Mixture& cs, const Fractions& z, double t, double p) {
    const size_t n = z.size();
    // Without water in the list, pure water's own K-value.
    Decanted d{TPFlash(z, t, p, cs), cs, n, 0.0, KValues(kPure, t, p, kFreeWater)[0], Fractions(n, 0.0)};
    for (size_t i = 0; i < n; ++i)
        if (std::string(cs[i].name) == kWater.name) d.water = i;
    if (d.water == n) return d;
    const size_t w = d.water;
    d.x2[w] = 1.0;
    const auto kw = [&](const Fractions& y) { return KValues(d.x2, y, t, p, cs)[w]; };
    d.kw = kw(d.y);
    if (!(d.kw < 1)) return d;
    const Decanted flashed = d;
    Fractions dry = z;
    for (double& v : dry) v /= 1 - z[w];
    dry[w] = 0.0;
    d.x = dry;
    double b = 0.0;
    for (int round = 0; round < 1000; ++round) {
        d.k = KValues(d.x, t, p, cs);
        for (size_t i = 0; i < n; ++i) d.y[i] = d.k[i] * d.x[i];
        d.kw = kw(d.y);
        const double xw = d.kw / d.k[w];
        Fractions k = d.k;
        for (double& v : k) v *= (1 - xw) / (1 - d.kw);
        b = VapourFraction(dry, k);
        Fractions x = Liquid(dry, k, b);
        for (double& v : x) v *= 1 - xw;
        x[w] = xw;
        double change = 0.0;
        for (size_t i = 0; i < n; ++i) change = std::max(change, std::fabs(x[i] - d.x[i]));
        d.x = x;
        if (change < 1e-15) break;
    }
    d.k = KValues(d.x, t, p, cs);
    for (size_t i = 0; i < n; ++i) d.y[i] = d.k[i] * d.x[i];
    d.kw = kw(d.y);
    d.vf = b * (1 - z[w]) / (1 - d.kw);
    d.lf2 = 1 - d.vf - (1 - b) * (1 - z[w]) / (1 - d.x[w]);
    return d.lf2 > 0 ? d : flashed;
}

// The state as a basis holds it. The flash routines give an absent free water as the pure water that
// would form; the equation bases hold it in equilibrium with the vapour, y_W / K2W. The factor of an
// absent phase takes up the gap its closure leaves; a present phase's factor is 0.
inline Decanted AsHeld(Decanted d, bool procedure) {
    if (!procedure && d.lf2 == 0 && d.water < d.cs.size()) d.x2[d.water] = d.y[d.water] / d.kw;
    const double y = Total(d.y), x1 = Total(d.x), x2 = Total(d.x2);
    d.vfactor = d.vf > 0 ? 0.0 : x1 - y;
    d.l1factor = d.Lf1() > 0 ? 0.0 : y + d.vfactor - x1;
    d.l2factor = d.lf2 > 0 ? 0.0 : y + d.vfactor - x2;
    return d;
}

// The smoothed complementarity F f = tolerance / 4 for every phase: each factor is the gap between
// its composition's sum and a common closure c, and the fractions then sum to 1 at one c. The
// compositions stay in equilibrium; the feed is what the new fractions of them make.
inline Decanted Smoothed(Decanted d, double tolerance) {
    const double sums[] = {Total(d.y), Total(d.x), Total(d.x2)};
    const double top = *std::max_element(std::begin(sums), std::end(sums));
    const double c = Root(
        [&](double c) {
            double f = -1.0;
            for (double s : sums) f += tolerance / (4 * (c - s));
            return f;
        },
        top, top + 1);
    d.vfactor = c - sums[0];
    d.l1factor = c - sums[1];
    d.l2factor = c - sums[2];
    d.vf = tolerance / (4 * d.vfactor);
    d.lf2 = tolerance / (4 * d.l2factor);
    for (size_t i = 0; i < d.z.size(); ++i) d.z[i] = d.vf * d.y[i] + d.Lf1() * d.x[i] + d.lf2 * d.x2[i];
    return d;
}

}  // namespace properties_test
