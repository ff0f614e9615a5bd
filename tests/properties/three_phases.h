// A vapour-liquid-liquid state of water, benzene and methane solved here on the property routines'
// documented K-values, for the three-phase flashes' evaluation tests.
#pragma once
#include <cmath>
#include <vector>

#include "evaluation.h"

namespace properties_test::three_phases {

// Water, benzene and methane, in the order of the list; made on first use, after the shared mixture
// it takes benzene from.
inline const Mixture& System() {
    static const Mixture system = {kWater, kMixture[0], kMethane};
    return system;
}
constexpr size_t kN = 3;

// Three phases of three components at a given T and P have no freedom left: the compositions solve
// y_i = K_i(x1, y) x1_i = K_i(x2, y) x2_i with each phase summing to 1. Newton's method on ln x1, ln x2 (the
// aqueous liquid holds benzene at parts in 1e13), from an organic liquid 1 and an aqueous liquid 2.
struct ThreePhases {
    double t, p;
    Fractions x1, x2, y;
};

// y = K(x, y) x, the vapour of liquid x; and K(x, y) x of another liquid under that vapour.
inline Fractions Vapour(const Fractions& x, double t, double p) {
    Fractions y = KValues(x, t, p, System());
    for (size_t i = 0; i < kN; ++i) y[i] *= x[i];
    return y;
}
inline Fractions Under(const Fractions& y, const Fractions& x, double t, double p) {
    Fractions v = KValues(x, y, t, p, System());
    for (size_t i = 0; i < kN; ++i) v[i] *= x[i];
    return v;
}

inline ThreePhases Solve3(double t, double p) {
    std::vector<double> u = {std::log(3e-3), std::log(0.97), std::log(2.7e-2),
                             std::log(0.9999), std::log(1e-12), std::log(1e-6)};
    auto residual = [&](const std::vector<double>& v) {
        Fractions x1(kN), x2(kN);
        for (size_t i = 0; i < kN; ++i) x1[i] = std::exp(v[i]), x2[i] = std::exp(v[kN + i]);
        const Fractions y1 = Vapour(x1, t, p), y2 = Under(y1, x2, t, p);
        std::vector<double> r;
        for (size_t i = 0; i < kN; ++i) r.push_back(std::log(y1[i]) - std::log(y2[i]));
        r.push_back(Total(x1) - 1);
        r.push_back(Total(x2) - 1);
        r.push_back(Total(y1) - 1);
        return r;
    };
    const size_t m = u.size();
    for (int round = 0; round < 100; ++round) {
        const std::vector<double> r = residual(u);
        double largest = 0.0;
        for (double v : r) largest = std::fmax(largest, std::fabs(v));
        if (largest < 1e-15) break;
        // The Jacobian by central differences, then Gaussian elimination with partial pivoting.
        std::vector<std::vector<double>> a(m, std::vector<double>(m + 1));
        for (size_t k = 0; k < m; ++k) {
            std::vector<double> up = u, down = u;
            up[k] += 1e-6, down[k] -= 1e-6;
            const std::vector<double> ru = residual(up), rd = residual(down);
            for (size_t i = 0; i < m; ++i) a[i][k] = (ru[i] - rd[i]) / 2e-6;
        }
        for (size_t i = 0; i < m; ++i) a[i][m] = -r[i];
        for (size_t c = 0; c < m; ++c) {
            size_t pivot = c;
            for (size_t i = c + 1; i < m; ++i)
                if (std::fabs(a[i][c]) > std::fabs(a[pivot][c])) pivot = i;
            std::swap(a[c], a[pivot]);
            for (size_t i = c + 1; i < m; ++i) {
                const double f = a[i][c] / a[c][c];
                for (size_t k = c; k <= m; ++k) a[i][k] -= f * a[c][k];
            }
        }
        std::vector<double> step(m);
        for (size_t c = m; c-- > 0;) {
            double s = a[c][m];
            for (size_t k = c + 1; k < m; ++k) s -= a[c][k] * step[k];
            step[c] = s / a[c][c];
        }
        for (size_t k = 0; k < m; ++k) u[k] += std::fmax(-2.0, std::fmin(2.0, step[k]));
    }
    ThreePhases s{t, p, Fractions(kN), Fractions(kN), {}};
    for (size_t i = 0; i < kN; ++i) s.x1[i] = std::exp(u[i]), s.x2[i] = std::exp(u[kN + i]);
    s.y = Vapour(s.x1, t, p);
    return s;
}

// Near 40 C and 5 bar; the feed at the centre of the three phases' triangle, so that each phase holds
// a third of it.
inline const ThreePhases& State() {
    static const ThreePhases s = Solve3(40.0, 5.0);
    return s;
}
inline Fractions Feed() {
    const ThreePhases& s = State();
    Fractions z(kN);
    for (size_t i = 0; i < kN; ++i) z[i] = (s.y[i] + s.x1[i] + s.x2[i]) / 3;
    return z;
}

}  // namespace properties_test::three_phases
