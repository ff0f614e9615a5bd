// The two-phase flash of "jqp" in parts, for its flash entries (flash.cpp, flash3.cpp): the feed, the
// Rachford-Rice split at given K-values, fixed points of a liquid's composition, the flash at T and P,
// at given VF or H, and roots of one variable bracketed from a start (the mathematics: flash.cpp).
#pragma once
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "current.h"
#include "equilibrium.h"
#include "mixtures.h"
#include "realgas.h"
#include "routines/routine.h"

namespace jqp::flashing {


inline constexpr double kTight = 1e-13;         // relative step of x at a fixed point
inline constexpr double kNoiseFloor = 1e-10;    // a step that stopped shrinking below this is converged too
inline constexpr int kSubstitutions = 100;
inline constexpr int kDampedSubstitutions = 1500;
inline constexpr int kNewtonSteps = 50;
inline constexpr double kLeastDamping = 1.0 / 64;
inline constexpr double kTopK = 2000.0;
inline constexpr double kLowestBar = 1e-8, kHighestBar = 1e8;
inline constexpr double kStartC = 25.0;
inline constexpr double kSameComposition = 1e-9;

struct Feed {
    Components cs;
    Fractions z;   // normalised
};

// A flashed state: T (C), P (bar), the vapour fraction, the phases and their enthalpies (J/kmol).
struct State {
    double t = 0.0, p = 0.0, vf = 0.0;
    Fractions x, y;
    double hv = 0.0, hl = 0.0;
    double H() const { return vf * hv + (1 - vf) * hl; }
};

// Whether every figure of a state is a number: a flash that leaves one that is not has failed.
inline bool Finite(const State& s) {
    bool finite = std::isfinite(s.t) && std::isfinite(s.p) && std::isfinite(s.vf) && std::isfinite(s.hv) && std::isfinite(s.hl);
    for (size_t i = 0; finite && i < s.x.size(); ++i) finite = std::isfinite(s.x[i]) && std::isfinite(s.y[i]);
    return finite;
}

// K-values over the liquid x and the vapour y; nothing where the model has none or they overflow.
inline std::optional<Fractions> KAt(const jqp::KModel& m, const Fractions& x, const Fractions& y) {
    Fractions k = jqp::VapourLiquidK(m, x, &y, false).k;
    for (double v : k)
        if (!std::isfinite(v)) return std::nullopt;
    return k;
}

// 1 + VF (K - 1), without the cancellation near VF = 1 and K << 1.
inline double Split(double vf, double k) { return (1 - vf) + vf * k; }

inline double RachfordRice(const Fractions& z, const Fractions& k, double vf) {
    double f = 0.0;
    for (size_t i = 0; i < z.size(); ++i) f += z[i] * (k[i] - 1) / Split(vf, k[i]);
    return f;
}

// VF of feed z at K-values k, in [0, 1]: Newton on the decreasing Rachford-Rice function, kept
// inside the bracket it narrows.
inline double VapourFraction(const Fractions& z, const Fractions& k) {
    double bubble = 0.0, dew = 0.0;
    for (size_t i = 0; i < z.size(); ++i) {
        bubble += z[i] * k[i];
        dew += z[i] / k[i];
    }
    if (bubble <= 1) return 0.0;
    if (dew <= 1) return 1.0;
    double lo = 0.0, hi = 1.0, vf = 0.5;
    for (int it = 0; it < 200; ++it) {
        double f = 0.0, df = 0.0;
        for (size_t i = 0; i < z.size(); ++i) {
            const double d = Split(vf, k[i]), a = z[i] * (k[i] - 1) / d;
            f += a;
            df -= a * (k[i] - 1) / d;
        }
        if (f == 0) break;
        (f > 0 ? lo : hi) = vf;
        double next = vf - f / df;
        if (!(next > lo && next < hi)) next = (lo + hi) / 2;
        if (next == vf || hi - lo <= 4 * std::numeric_limits<double>::epsilon()) break;
        vf = next;
    }
    return vf;
}

inline Fractions Liquid(const Fractions& z, const Fractions& k, double vf) {
    Fractions x(z.size());
    for (size_t i = 0; i < z.size(); ++i) x[i] = z[i] > 0 ? z[i] / Split(vf, k[i]) : 0.0;
    return x;
}

// The step of x <- next(x) relative to x: its largest over the elements, and its weighted squares.
struct Step {
    double largest = 0.0, squares = 0.0;
};
inline Step Measure(const Fractions& x, const Fractions& f) {
    Step s;
    for (size_t i = 0; i < x.size(); ++i) {
        const double d = std::fabs(f[i] - x[i]);
        if (d == 0) continue;
        // As fmax, without its call: an element that is no number is passed over.
        const double a = std::fabs(f[i]), b = std::fabs(x[i]);
        const double r = d / (a < b || a != a ? b : a);
        if (r > s.largest) s.largest = r;
        s.squares += r * r;
    }
    return s;
}

// Solves a x = b in place (a row-major n x n); false when a is singular.
inline bool Solve(std::vector<double>& a, std::vector<double>& b) {
    const size_t n = b.size();
    for (size_t c = 0; c < n; ++c) {
        size_t pivot = c;
        for (size_t r = c + 1; r < n; ++r)
            if (std::fabs(a[r * n + c]) > std::fabs(a[pivot * n + c])) pivot = r;
        if (!(std::fabs(a[pivot * n + c]) > 0)) return false;
        if (pivot != c) {
            for (size_t k = 0; k < n; ++k) std::swap(a[c * n + k], a[pivot * n + k]);
            std::swap(b[c], b[pivot]);
        }
        for (size_t r = c + 1; r < n; ++r) {
            const double m = a[r * n + c] / a[c * n + c];
            for (size_t k = c; k < n; ++k) a[r * n + k] -= m * a[c * n + k];
            b[r] -= m * b[c];
        }
    }
    for (size_t c = n; c-- > 0;) {
        for (size_t k = c + 1; k < n; ++k) b[c] -= a[c * n + k] * b[k];
        b[c] /= a[c * n + c];
    }
    return true;
}

// A fixed point x = next(x), reached by successive substitution (damped when its steps grow) and, where
// that is slow or unstable, as it is in strongly non-ideal liquids, by Newton's method on next(x) - x
// with a difference Jacobian and a line search. Nothing when `next` fails or neither converges. With
// fewer `substitutions`, Newton's sooner: a start near a fixed point the substitution leaves (its map's
// slope past -1) keeps it.
template <class Map>
inline std::optional<Fractions> FixedPoint(Fractions x, Map&& next, int substitutions = kSubstitutions) {
    const size_t n = x.size();
    double damping = 1.0, last = std::numeric_limits<double>::infinity();
    std::optional<Fractions> f;
    Fractions previous(n, 0.0);
    for (int it = 0; it < substitutions; ++it) {
        if (!(f = next(x))) return std::nullopt;
        const Step step = Measure(x, *f);
        if (std::isnan(step.largest)) return std::nullopt;
        if (step.largest <= kTight || (step.largest <= kNoiseFloor && step.largest >= last)) return f;
        // Halved where the step grew and turned back (an oscillation), won back while it shrinks: a
        // liquid drifting away from a composition where it is unstable, towards the split that holds,
        // steps on undamped.
        double turn = 0.0;
        for (size_t i = 0; i < n; ++i) turn += ((*f)[i] - x[i]) * previous[i];
        if (step.largest > last && turn < 0) damping = std::fmax(damping / 2, kLeastDamping);
        else if (step.largest < last) damping = std::fmin(damping * 2, 1.0);
        last = step.largest;
        for (size_t i = 0; i < n; ++i) {
            previous[i] = (*f)[i] - x[i];
            x[i] += damping * previous[i];
        }
    }
    if (!(f = next(x))) return std::nullopt;
    Step step = Measure(x, *f);
    for (int it = 0; it < kNewtonSteps; ++it) {
        if (step.largest <= kTight) return f;
        // J = d next / dx - I, by forward differences.
        std::vector<double> jacobian(n * n), r(n);
        for (size_t i = 0; i < n; ++i) r[i] = x[i] - (*f)[i];
        for (size_t k = 0; k < n; ++k) {
            Fractions moved = x;
            const double h = 1e-7 * std::fmax(std::fabs(x[k]), 1e-6);
            moved[k] += h;
            const std::optional<Fractions> g = next(moved);
            if (!g) return std::nullopt;
            for (size_t i = 0; i < n; ++i) jacobian[i * n + k] = ((*g)[i] - (*f)[i]) / h - (i == k ? 1.0 : 0.0);
        }
        if (!Solve(jacobian, r)) return std::nullopt;
        // The longest step that keeps x positive, shortened until the substitution step shrinks.
        double length = 1.0;
        for (size_t i = 0; i < n; ++i)
            if (x[i] + r[i] < 0) length = std::fmin(length, 0.9 * x[i] / -r[i]);
        bool better = false;
        for (; length > 1e-6 && !better; length /= 2) {
            Fractions trial = x;
            for (size_t i = 0; i < n; ++i) trial[i] += length * r[i];
            const std::optional<Fractions> g = next(trial);
            if (!g) continue;
            const Step s = Measure(trial, *g);
            if (s.squares < step.squares) {
                x = std::move(trial);
                f = g;
                step = s;
                better = true;
            }
        }
        if (!better) return step.largest <= kNoiseFloor ? f : std::nullopt;
    }
    return step.largest <= kTight ? f : std::nullopt;
}

// The state's phases from its liquid and the K-values there; the enthalpies as the phase entries give
// them.
inline State Finish(const Feed& feed, double t, double p, double vf, Fractions x, const Fractions& k) {
    State s{t, p, vf, std::move(x), {}};
    s.y = feed.z;
    if (vf < 1)
        for (size_t i = 0; i < s.y.size(); ++i) s.y[i] = k[i] * s.x[i];
    const double T = t + jqp::kCelsius, P = p * jqp::kBar;
    s.hv = jqp::Enthalpy(feed.cs, s.y, jqp::Phase::Vapour, T, P).v;
    s.hl = jqp::Enthalpy(feed.cs, s.x, jqp::Phase::Liquid, T, P).v;
    return s;
}

// A liquid and a vapour as one vector for the fixed points, x then y, and back.
inline Fractions Joined(const Fractions& x, const Fractions& y) {
    Fractions v = x;
    v.insert(v.end(), y.begin(), y.end());
    return v;
}
inline std::pair<Fractions, Fractions> Parted(const Fractions& v) {
    const auto half = v.begin() + long(v.size() / 2);
    return {Fractions(v.begin(), half), Fractions(half, v.end())};
}
// x and y = K x of a split at vf, joined.
inline Fractions SplitAt(const Fractions& z, const Fractions& k, double vf) {
    Fractions x = Liquid(z, k, vf), y(x.size());
    for (size_t i = 0; i < x.size(); ++i) y[i] = k[i] * x[i];
    return Joined(x, y);
}

// Half the width, in ln K, of the window about a single component's saturation in which its phases
// coexist: 1.4e-3 K either side of water's boiling point at 1 atm, 1.9e-3 K at 5 bar.
inline constexpr double kSaturationWindow = 5e-5;

// The window's half-width at the model's T and P for the one component i: kSaturationWindow f(s), s =
// -d ln K / d ln P (Z_V - Z_L, about 1 far from the critical point), f = s (2 - s) below s = 1 and 1
// above. Toward the critical point ln K hardly moves with P or T, and a window fixed in ln K would
// widen there without bound (CO2 at 30 C, s 0.11: 0.064 bar wide, its dew point 4.4e-4 below where
// K = 1); so it narrows with s, to about 1e-4 either side in ln P.
inline double WindowOf(const jqp::KModel& m, const Fractions& z, size_t i) {
    const jqp::KValues k = jqp::VapourLiquidK(m, z, &z, true);
    const double slope = k.dP.size() > i ? -m.p * k.dP[i] / k.k[i] : NAN;
    // Far from the saturation (K 0 or overflowing, as a search's brackets meet it) the width is no matter.
    if (!std::isfinite(slope)) return kSaturationWindow;
    // A slope this flat or turned (a root continued past where it exists) keeps the narrowest window.
    const double s = std::clamp(slope, 0.01, 1.0);
    return kSaturationWindow * s * (2 - s);
}

// The one component present in the feed (the others absent), or nothing.
inline std::optional<size_t> OnlyComponent(const Feed& feed) {
    std::optional<size_t> present;
    for (size_t i = 0; i < feed.z.size(); ++i)
        if (feed.z[i] > 0) {
            if (present) return std::nullopt;
            present = i;
        }
    return present;
}

// A feed of one component i within its window, at K-values k: its vapour fraction rises linearly in
// ln K across the window, as a narrow-boiling mixture's does from its bubble to its dew point, and the
// phases are the liquid's (x = z, y = K z) below K = 1 and the vapour's (y = z, x = z / K) above it. So
// the state and its enthalpy are continuous in T and P, the enthalpy rises with T through the boiling
// point, and Y = K X holds.
inline State InWindow(const Feed& feed, size_t i, double t, double p, const Fractions& k, double window) {
    const double lnK = std::log(k[i]);
    const double vf = std::clamp((lnK + window) / (2 * window), 0.0, 1.0);
    Fractions x(feed.z.size(), 0.0);
    x[i] = std::exp(-std::fmax(lnK, 0.0));
    return Finish(feed, t, p, vf, std::move(x), k);
}

// The flash at T and P of a feed of one component whose K-value lies within its window (WindowOf) of
// 1; nothing for any other feed or K.
inline std::optional<State> Saturated(const Feed& feed, const jqp::KModel& m, double t, double p) {
    const std::optional<size_t> i = OnlyComponent(feed);
    if (!i) return std::nullopt;
    // A fluid whose liquid is the cubic's own has no saturation at or past its critical point: its one
    // root is both phases, K = 1 there by identity (OneRoot).
    const jqp::Component& c = *feed.cs[*i];
    if (jqp::CubicLiquid(feed.cs, feed.z) && !(t + jqp::kCelsius < c.tc && p * jqp::kBar < c.pc)) return std::nullopt;
    const std::optional<Fractions> k = KAt(m, feed.z, feed.z);
    // Pure water past Tc, one fluid whatever its label: a window about K = 1 would split it in two
    // halves. It is the vapour where its vapour curve carried past Tc lies above P, as before the fluid
    // was one, else the liquid.
    if (jqp::Water95OneFluid(c, t + jqp::kCelsius)) {
        const std::optional<jqp::LnPsat> l = jqp::VapourPressure(c, t + jqp::kCelsius);
        if (!k || !l) return std::nullopt;
        return Finish(feed, t, p, std::exp(l->v) > p * jqp::kBar ? 1.0 : 0.0, feed.z, *k);
    }
    if (!k || !(std::fabs(std::log((*k)[*i])) < kSaturationWindow)) return std::nullopt;
    const double window = WindowOf(m, feed.z, *i);
    if (!(std::fabs(std::log((*k)[*i])) < window)) return std::nullopt;
    return InWindow(feed, *i, t, p, *k, window);
}

// The substitution's fixed point from the liquid x0 and the vapour y0: x and y = K(x, y) x are
// substituted together (Newton's after `substitutions` steps, FixedPoint).
inline std::optional<State> Substituted(const Feed& feed, const jqp::KModel& m, double t, double p, const Fractions& x0,
                                        const Fractions& y0, int substitutions = kSubstitutions) {
    const std::optional<Fractions> v = FixedPoint(
        Joined(x0, y0),
        [&](const Fractions& v) -> std::optional<Fractions> {
            const auto [x, y] = Parted(v);
            const std::optional<Fractions> k = KAt(m, x, y);
            if (!k) return std::nullopt;
            return SplitAt(feed.z, *k, VapourFraction(feed.z, *k));
        },
        substitutions);
    if (!v) return std::nullopt;
    const auto [x, y] = Parted(*v);
    const std::optional<Fractions> k = KAt(m, x, y);
    if (!k) return std::nullopt;
    return Finish(feed, t, p, VapourFraction(feed.z, *k), x, *k);
}

// Of a feed on the cubic, sum z_i ln phi_i of its vapour's root less that of its liquid's: the root of
// the lower Gibbs energy is the one fluid's.
inline double VapourOverLiquid(const Feed& feed, double T, double P) {
    const std::vector<double> v = jqp::VapourLnPhi(feed.cs, feed.z, T, P, false).v,
                              l = jqp::LiquidLnPhi(feed.cs, feed.z, T, P, false).v;
    double d = 0.0;
    for (size_t i = 0; i < feed.z.size(); ++i)
        if (feed.z[i] > 0) d += feed.z[i] * (v[i] - l[i]);
    return d;
}

// A state whose phases are one (the trivial split K = 1 of a fluid on the cubic's one root: a pure
// fluid past its critical point, a mixture past its own, or a feed found stable) as that fluid alone,
// on the root of the lower Gibbs energy: a vapour where that root holds a vapour, else a liquid. On
// one root it is the vapour, but where the substitution closed on the feed as a liquid with an
// incipient vapour apart from it, or not at all (`liquidSide`): the lower Gibbs energy then decides,
// the liquid's T-only terms with it, as in the splits beside it (natural gas at 70 bar was a vapour
// from -54 C while the flash a step warmer split off a vapour from it as a liquid).
// Whether the cubic has one root at x, T, P (its liquid's is its vapour's). The liquid's T-only terms
// then leave K a little off 1 on what is one fluid.
inline bool SingleRoot(const Feed& feed, const Fractions& x, double T, double P) {
    return std::fabs(jqp::LiquidDeparture(feed.cs, x, T, P, false).z - jqp::VapourDeparture(feed.cs, x, T, P, false).z) < 1e-10;
}
inline std::optional<Fractions> IdealVapour(const Feed& feed, const jqp::KModel& m);

// The incipient phase of the feed as one phase at its K-values k (the feed's own, K(z, z)): of a
// vapour its liquid x = z / K(x, z), of a liquid its vapour y = K(z, y) z (K of the phase normalised).
// Its fixed point is what the equations of that state hold, so an equation-oriented solve started
// there starts on its answer, and z / k or k z, which the fixed point can lie far from near a
// mixture's critical point, is only where no fixed point is found or the one found sums past 1 (an
// incipient phase of the feed unstable: no state of one phase). The phase as the state writes it and
// the K-values (the liquid's: x = z, y = K z).
inline std::pair<Fractions, Fractions> Incipient(const Feed& feed, const jqp::KModel& m, const Fractions& k, bool vapour) {
    const size_t n = feed.z.size();
    auto at = [&](const Fractions& w) { return vapour ? KAt(m, w, feed.z) : KAt(m, feed.z, w); };
    auto phase = [&](const Fractions& kv) {
        Fractions w(n);
        for (size_t i = 0; i < n; ++i) w[i] = vapour ? feed.z[i] / kv[i] : feed.z[i] * kv[i];
        return w;
    };
    auto normalised = [](Fractions w) -> std::optional<Fractions> {
        double sum = 0.0;
        for (double v : w) sum += v;
        if (!(sum > 0) || !std::isfinite(sum)) return std::nullopt;
        for (double& v : w) v /= sum;
        return w;
    };
    auto next = [&](const Fractions& w) -> std::optional<Fractions> {
        const std::optional<Fractions> kw = at(w);
        if (!kw) return std::nullopt;
        return normalised(phase(*kw));
    };
    auto held = [&](const Fractions& w) -> std::optional<std::pair<Fractions, Fractions>> {
        const std::optional<Fractions> kw = at(w);
        if (!kw) return std::nullopt;
        Fractions v = phase(*kw);
        double sum = 0.0;
        for (double e : v) sum += e;
        if (!(sum <= 1)) return std::nullopt;
        return std::pair{vapour ? std::move(v) : feed.z, *kw};
    };
    const std::pair<Fractions, Fractions> own{vapour ? phase(k) : feed.z, k};
    const std::optional<Fractions> start = normalised(phase(k));
    if (!start) return own;
    // From the feed's own K-values, the feed, and a liquid's vapour also from the ideal vapour's: on
    // one root a liquid by its bubble point has K(z, z) near 1, and from there the substitution creeps
    // (natural gas at 70 bar, -53 C: its incipient vapour y_C1 0.899, where z's own moves by 1e-5 a step).
    std::vector<Fractions> starts = {*start, feed.z};
    if (!vapour)
        if (std::optional<Fractions> ideal = IdealVapour(feed, m)) starts.push_back(std::move(*ideal));
    bool fromFeed = false;   // the map from the feed itself reached a fixed point that sums past 1
    for (size_t s = 0; s < starts.size(); ++s)
        if (const std::optional<Fractions> w = FixedPoint(starts[s], next)) {
            if (auto r = held(*w)) return *r;
            fromFeed = fromFeed || s == 1;
        }
    // Near where the cubic's extrema merge the map can overshoot by more than FixedPoint's damping
    // holds (its slope along the composition far below -1): steps of fixed, smaller lengths, from the
    // feed. Where the map from the feed did not overshoot, they only creep back to its fixed point (up
    // to 4,500 K-values for nothing: most of a one-phase flash near a mixture's critical point).
    if (fromFeed) return own;
    for (const double damping : {1.0 / 8, 1.0 / 32, 1.0 / 128}) {
        Fractions w = feed.z;
        for (int it = 0; it < kDampedSubstitutions; ++it) {
            const std::optional<Fractions> f = next(w);
            if (!f) break;
            const Step step = Measure(w, *f);
            if (step.largest <= kNoiseFloor) {   // a start: Newton's first steps finish it
                if (auto r = held(*f)) return *r;
                break;
            }
            for (size_t i = 0; i < n; ++i) w[i] += damping * ((*f)[i] - w[i]);
        }
    }
    return own;
}
inline State OneRoot(const Feed& feed, const jqp::KModel& m, double t, double p, const Fractions& k, bool liquidSide = false) {
    const double T = t + jqp::kCelsius, P = p * jqp::kBar;
    const bool vapour = jqp::VapourExists(feed.cs, feed.z, T, P) &&
                        (!jqp::LiquidExists(feed.cs, feed.z, T, P) || (!liquidSide && SingleRoot(feed, feed.z, T, P)) ||
                         !(VapourOverLiquid(feed, T, P) > 0));
    auto [x, kx] = Incipient(feed, m, k, vapour);
    return Finish(feed, t, p, vapour ? 1.0 : 0.0, std::move(x), kx);
}
inline constexpr double kApartOnOneRoot = 1e-3;
// How far apart a split's phases stand for its vapour held at the cubic's inflection to be one (FlashTP).
inline constexpr double kApartDense = 0.1;
// The largest difference of two compositions' elements.
inline double Apart(const Fractions& a, const Fractions& b) {
    double d = 0.0;
    // As fmax, without its call: a difference that is no number is passed over.
    for (size_t i = 0; i < a.size(); ++i)
        if (const double e = std::fabs(a[i] - b[i]); e > d) d = e;
    return d;
}
inline double Apart(const State& s) { return Apart(s.y, s.x); }
// The composition `share` of the way from a to b.
inline Fractions Between(const Fractions& a, const Fractions& b, double share) {
    Fractions r(a.size());
    for (size_t i = 0; i < r.size(); ++i) r[i] = a[i] + share * (b[i] - a[i]);
    return r;
}
// Whether composition a is lighter than b, by its components' Tc.
inline bool Lighter(const Feed& feed, const Fractions& a, const Fractions& b) {
    double by = 0.0;
    for (size_t i = 0; i < a.size(); ++i) by += (a[i] - b[i]) * feed.cs[i]->tc;
    return by < 0;
}
inline bool Trivial(const Feed& feed, const State& s) {
    // Ammonia alone is on the cubic only near and past Tc, and on its vapour's root: its
    // substitution's state stands (the one root's course would double its vapour's flash).
    if (!jqp::CubicLiquid(feed.cs, s.x) || jqp::PolarAlone(feed.cs, s.x)) return false;
    // A liquid on the cubic's one root: a split only where both phases are present and stand apart (near
    // a mixture's critical point both can lie on one root); its own incipient vapour is no verdict,
    // which the stability test gives.
    const bool one = SingleRoot(feed, s.x, s.t + jqp::kCelsius, s.p * jqp::kBar);
    if (one && !(s.vf > 0 && s.vf < 1)) return true;
    return !(Apart(s) > (one ? kApartOnOneRoot : kSameComposition));
}

// A trial phase of Michelsen's test from Wilson's K-values, vapour-like or liquid-like, w <- exp(ln z_i
// + lz_i - ln phi_i(w)) on its own phase's ln phi (lnPhi(vapour, u)), lz_i = ln phi_i of the feed's
// phase: w normalised, and whether its tangent-plane distance fell below 0 away from the feed.
struct Trial {
    Fractions w;
    bool below = false;
};
// Wilson's trial, normalised.
inline Fractions WilsonTrial(const Feed& feed, double T, double P, bool vapourTrial) {
    const size_t n = feed.z.size();
    Fractions w(n);
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const jqp::Component& c = *feed.cs[i];
        const double k = c.tc > 0 && c.pc > 0 ? c.pc / P * std::exp(5.373 * (1 + c.omega) * (1 - c.tc / T)) : 1.0;
        sum += w[i] = feed.z[i] * (vapourTrial ? k : 1 / k);
    }
    for (double& v : w) v /= sum;
    return w;
}
// From `start` where given, else from Wilson's trial. With `anyBelow`, a trial that did not settle
// below the feed's plane is still below it where one of its steps was: a distance below 0 anywhere
// shows the feed splits, and where the substitution cycles (a joined liquid's, whose K-values turn
// so fast with x) its last step is a matter of chance. With `lowestStep` too, the step lowest below it
// is the trial's, the nearest the well's floor of those it cycled over.
template <class LnPhiOf>
inline Trial TrialPhase(const Feed& feed, double T, double P, const std::vector<double>& lz, LnPhiOf&& lnPhi, bool vapourTrial,
                        const Fractions* start = nullptr, bool anyBelow = false, bool lowestStep = false) {
    const size_t n = feed.z.size();
    Fractions w = start ? *start : WilsonTrial(feed, T, P, vapourTrial), u(n), lowest;
    double tpd = 0.0, least = -1e-10;
    for (int it = 0; it < 200; ++it) {
        double sum = 0.0;
        for (double v : w) sum += v;
        if (!(sum > 0) || !std::isfinite(sum)) break;
        for (size_t i = 0; i < n; ++i) u[i] = w[i] / sum;
        const std::vector<double> lw = lnPhi(vapourTrial, u);
        double change = 0.0;
        tpd = 1.0;   // of the unnormalised trial: 1 + sum W (ln W + ln phi(W) - ln z - ln phi(z) - 1)
        for (size_t i = 0; i < n; ++i) {
            if (!(feed.z[i] > 0)) continue;
            const double next = std::exp(std::log(feed.z[i]) + lz[i] - lw[i]);
            change = std::fmax(change, std::fabs(next - w[i]) / next);
            tpd += w[i] * (std::log(w[i]) + lw[i] - std::log(feed.z[i]) - lz[i] - 1);
            w[i] = next;
        }
        if (anyBelow && tpd < least && Apart(u, feed.z) > 1e-4) least = tpd, lowest = u;
        if (change < 1e-10) break;
    }
    double sum = 0.0;
    for (double v : w) sum += v;
    for (double& v : w) v /= sum;
    const bool below = tpd < -1e-10 && Apart(w, feed.z) > 1e-4;
    if ((!below || lowestStep) && !lowest.empty()) return {std::move(lowest), true};
    return {std::move(w), below};
}

// Michelsen's test of a feed on the cubic: each trial on its own root, the feed on its root of the
// lower Gibbs energy. The trial whose tangent-plane distance falls below 0 (the feed splits), or
// nothing (the feed is stable, or neither trial converged away from the feed).
inline std::optional<Fractions> Unstable(const Feed& feed, double t, double p) {
    const double T = t + jqp::kCelsius, P = p * jqp::kBar;
    const bool feedVapour = !(VapourOverLiquid(feed, T, P) > 0);
    const std::vector<double> lz = feedVapour ? jqp::VapourLnPhi(feed.cs, feed.z, T, P, false).v
                                              : jqp::LiquidLnPhi(feed.cs, feed.z, T, P, false).v;
    auto lnPhi = [&](bool vapour, const Fractions& u) {
        return vapour ? jqp::VapourLnPhi(feed.cs, u, T, P, false).v : jqp::LiquidLnPhi(feed.cs, u, T, P, false).v;
    };
    for (const bool vapourTrial : {true, false})
        if (Trial trial = TrialPhase(feed, T, P, lz, lnPhi, vapourTrial); trial.below) return std::move(trial.w);
    return std::nullopt;
}

// ln phi_i of the flash's own liquid u: ln K_i with no vapour.
inline std::vector<double> OwnLiquidLnPhi(const jqp::KModel& m, const Fractions& u) {
    std::vector<double> ln = jqp::VapourLiquidK(m, u, nullptr, false).k;
    for (double& v : ln) v = std::log(v);
    return ln;
}

// The same test on the flash's own phases, the K-value model's: its liquid, ln phi_i = ln K_i with no
// vapour, and its vapour, the feed on whichever of the two the cubic holds has the lower Gibbs energy.
// A joined liquid's fugacities blend the activity basis's with the cubic's by its share, so the
// cubic's own test is not the flash's there, and passed over splits the flash holds: methane/hexane
// 80/20 at 150 bar, 244-250 K, split 0.35 apart with G 0.004-0.012 RT below the feed's. Where either
// trial falls below the feed's plane, both trials, the liquid-like one then the vapour-like one (each
// the feed itself where it closed on it): the split's start.
inline std::optional<std::pair<Fractions, Fractions>> UnstableOn(const Feed& feed, const jqp::KModel& m) {
    const double T = m.tk, P = m.p * jqp::kBar;
    auto liquid = [&](const Fractions& u) { return OwnLiquidLnPhi(m, u); };
    std::vector<double> lz = liquid(feed.z);
    if (jqp::VapourExists(feed.cs, feed.z, T, P)) {
        std::vector<double> v = jqp::VapourFugacity(m, feed.z, false).ln;
        double gl = 0.0, gv = 0.0;
        for (size_t i = 0; i < lz.size(); ++i)
            if (feed.z[i] > 0) gl += feed.z[i] * lz[i], gv += feed.z[i] * v[i];
        if (!(std::isfinite(gl) && gl < gv)) lz = std::move(v);
    }
    for (size_t i = 0; i < lz.size(); ++i)
        if (feed.z[i] > 0 && !std::isfinite(lz[i])) return std::nullopt;
    auto lnPhi = [&](bool vapour, const Fractions& u) { return vapour ? jqp::VapourFugacity(m, u, false).ln : liquid(u); };
    Trial l = TrialPhase(feed, T, P, lz, lnPhi, false, nullptr, true), v = TrialPhase(feed, T, P, lz, lnPhi, true, nullptr, true);
    // The liquid trial's first step from Wilson's, all but the heavy component, can leap over the
    // well of the split's liquid to the feed (methane/hexane 80/20 at 300 bar and 249.5 K: from 5e-4
    // methane to 0.78, the well's floor 0.078 RT deep at 0.54): a liquid trial from midway too.
    if (!l.below && !v.below) {
        const Fractions midway = Between(WilsonTrial(feed, T, P, false), feed.z, 0.5);
        l = TrialPhase(feed, T, P, lz, lnPhi, false, &midway, true);
    }
    if (!l.below && !v.below) return std::nullopt;
    return std::pair{l.below ? std::move(l.w) : feed.z, v.below ? std::move(v.w) : feed.z};
}

// G / RT of phase w (normalised) less the pure ideal gases' at the model's T and P, on the flash's own
// models (its liquid's ln phi_i = ln K_i with no vapour), and of a state's phases together: splits
// that the substitution reaches from different starts are ranked by it.
inline double OwnG(const jqp::KModel& m, const Fractions& w, bool vapour) {
    const std::vector<double> ln = vapour ? jqp::VapourFugacity(m, w, false).ln : jqp::VapourLiquidK(m, w, nullptr, false).k;
    double g = 0.0;
    for (size_t i = 0; i < w.size(); ++i)
        if (w[i] > 0) g += w[i] * (std::log(w[i]) + (vapour ? ln[i] : std::log(ln[i])));
    return g;
}
inline double OwnG(const jqp::KModel& m, const State& s) {
    return (s.vf > 0 ? s.vf * OwnG(m, s.y, true) : 0.0) + (s.vf < 1 ? (1 - s.vf) * OwnG(m, s.x, false) : 0.0);
}
// The liquid as far across the feed from the trial vapour w as w lies from it, where every fraction
// stays positive: where only the vapour's trial fell below the feed, the split's liquid lies beyond
// the feed from it, and from the feed itself the substitution closes on the feed (methane/hexane
// 80/20 at 125 bar and 257.8 K: the trial 0.969 methane, the split's liquid 0.636).
inline std::optional<Fractions> Across(const Feed& feed, const Fractions& w) {
    Fractions x(w.size());
    for (size_t i = 0; i < x.size(); ++i)
        if (!((x[i] = 2 * feed.z[i] - w[i]) > 0) && feed.z[i] > 0) return std::nullopt;
    if (w == feed.z) return std::nullopt;
    return x;
}

// Whether a vapour y (a liquid's incipient one, y = K x) is one the cubic holds at the model's T and P,
// or at a state's.
inline bool VapourHeld(const Feed& feed, const jqp::KModel& m, const Fractions& y) {
    return jqp::VapourExists(feed.cs, y, m.tk, m.p * jqp::kBar);
}
inline bool VapourHeld(const Feed& feed, const State& s) {
    return jqp::VapourExists(feed.cs, s.y, s.t + jqp::kCelsius, s.p * jqp::kBar);
}

// K z of the feed as a liquid at the ideal vapour's K-values.
inline Fractions IdealKz(const Feed& feed, const jqp::KModel& m) {
    Fractions y = jqp::VapourLiquidK(m, feed.z, nullptr, false).k;
    for (size_t i = 0; i < y.size(); ++i) y[i] *= feed.z[i];
    return y;
}
// The vapour over the feed as a liquid at the ideal vapour's K-values, scaled to sum 1: the light
// components'. Nothing where those K-values leave no such sum.
inline std::optional<Fractions> IdealVapour(const Feed& feed, const jqp::KModel& m) {
    Fractions y = IdealKz(feed, m);
    double sum = 0.0;
    for (double v : y) sum += v;
    if (!(sum > 0) || !std::isfinite(sum)) return std::nullopt;
    for (double& v : y) v /= sum;
    return y;
}

// Of the components with a critical point, of the feed or of a phase w.
inline double MoleWeightedTc(const Feed& feed, const Fractions& w) {
    double tc = 0.0, sum = 0.0;
    for (size_t i = 0; i < w.size(); ++i)
        if (feed.cs[i]->tc > 0) tc += w[i] * feed.cs[i]->tc, sum += w[i];
    return sum > 0 ? tc / sum : 0.0;
}
inline double MoleWeightedTc(const Feed& feed) { return MoleWeightedTc(feed, feed.z); }
inline constexpr double kLiquidLikeBelowTm = 0.9;
// sum K z of the feed as a liquid at the ideal vapour's K-values.
inline double IdealBubble(const Feed& feed, const jqp::KModel& m) {
    double sum = 0.0;
    for (double v : IdealKz(feed, m)) sum += v;
    return sum;
}

// A joined liquid's split from the stability test on its own phases (UnstableOn): its K-values turn so
// fast with x that the substitution closes on the split only from near its liquid, and from the trials
// it can cycle (methane/benzene 90/10 at 300 bar and 209.7 K: methane's K 0.66-2.0 about the split's
// 1.45) or close on the feed (methane/heptane 90/10 at 200 bar and 226 K: the trial liquid 0.42
// methane, the split's 0.64). Under the ideal vapour it is sought from the trial liquid, from a
// quarter, half and three quarters of the way from it to the feed, and from x0; where only the
// vapour's trial fell below the feed, from the liquid across the feed from it. The first split found
// lower in G than the feed as one liquid, or than the state `below` where given, with `held` one whose
// vapour the cubic holds; nothing where none is.
inline std::optional<State> OwnSplit(const Feed& feed, const jqp::KModel& m, double t, double p, const Fractions& x0, bool held,
                                     const State* below = nullptr) {
    const std::optional<std::pair<Fractions, Fractions>> w = UnstableOn(feed, m);
    if (!w) return std::nullopt;
    std::vector<std::pair<Fractions, Fractions>> starts{*w};
    if (const std::optional<Fractions> y0 = IdealVapour(feed, m)) {
        if (w->first != feed.z) {
            starts.emplace_back(w->first, *y0);
            for (const double share : {0.25, 0.5, 0.75}) starts.emplace_back(Between(w->first, feed.z, share), *y0);
        } else if (std::optional<Fractions> across = Across(feed, w->second)) {
            starts.emplace_back(std::move(*across), *y0);
        }
        starts.emplace_back(x0, *y0);
        // A trial liquid lighter than the feed lies on the vapour's side of it: the split's light phase
        // from it, its liquid from across the feed (methane/hexane 70/30 at 300 bar and 268.5 K: the
        // trial 0.724 methane, the split 0.755 over 0.558; methane/benzene 90/10 at 300 bar and 203.26
        // K: 0.995, the split 0.998 over 0.712).
        if (w->first != feed.z && Lighter(feed, w->first, feed.z))
            if (std::optional<Fractions> across = Across(feed, w->first)) starts.emplace_back(std::move(*across), w->first);
        // The split's liquid can lie beyond the trial liquid from the feed, where from the trial the
        // substitution fails (methane/benzene 70/30 at 125 bar and 327.7 K: the trial 0.549 methane,
        // the split's liquid 0.225, 0.083 RT below the feed): from as far beyond it as the feed lies.
        if (w->first != feed.z)
            if (std::optional<Fractions> beyond = Across(Feed{feed.cs, w->first}, feed.z)) starts.emplace_back(std::move(*beyond), *y0);
    }
    // A fixed point no lower in G than the feed as one liquid is no split to take (methane/heptane
    // 70/30 at 150 bar and 265.75 K: from the trial liquid and the feed, 0.10 apart and 2e-5 RT above,
    // where from the trial under the ideal vapour a split lies 1.9e-4 RT below).
    const double least = below ? OwnG(m, *below) - 1e-9 : OwnG(m, feed.z, false);
    for (const auto& [x, y] : starts) {
        std::optional<State> split = Substituted(feed, m, t, p, x, y);
        if (split && !Trivial(feed, *split) && (!held || VapourHeld(feed, *split)) && OwnG(m, *split) < least) return split;
    }
    return std::nullopt;
}

// A joined liquid's G can hold two wells in its light fraction, and the substitution from the feed
// close on the split over the shallower (methane/hexane 10/90 at 20 bar and 466 K: x 0.023 methane,
// 0.007 RT above the split over x 0.0013; methane/benzene 30/70 at 30 bar and 385.3 K: x 0.029, 0.004
// RT above the split over 0.041; 50/50 at 100 bar and 363.1 K: x 0.15, 0.004 RT above the split over
// 0.37). The split's liquid put to the test on its own phase, from the lighter trial and, where that
// leads to no lower split, from the feed (which lies between the phases): a liquid below its tangent
// plane, which the vapour shares, leads the split from it, Newton's at once (about a well whose map's
// slope passes -1 the substitution leaves it) and, where that is no lower, the substitution's; it
// stands where its vapour is held and it lies lower in G. That split, else s.
inline State OverLowestWell(const Feed& feed, const jqp::KModel& m, double t, double p, State s) {
    if (!(s.vf > 0 && s.vf < 1) || !jqp::JoinedLiquid(feed.cs, feed.z)) return s;
    auto lnPhi = [&](bool, const Fractions& u) { return OwnLiquidLnPhi(m, u); };
    const double first = OwnG(m, s);
    double least = first;
    auto held = [&](const std::optional<State>& split) { return split && !Trivial(feed, *split) && VapourHeld(feed, *split); };
    for (const Fractions* start : {static_cast<const Fractions*>(nullptr), &feed.z}) {
        // Each split found, lower or not (one between the wells, where the trial's steps cycle), is
        // tested in turn on its own plane: three tests at most.
        std::optional<State> at;
        for (int hop = 0; hop < 3; ++hop) {
            const State& on = at ? *at : s;
            const Feed liquid{feed.cs, on.x};
            // Wilson's lighter trial where no start is given.
            const Trial w = TrialPhase(liquid, m.tk, m.p * jqp::kBar, OwnLiquidLnPhi(m, on.x), lnPhi, !start, start, true, true);
            if (!w.below) break;
            std::optional<State> split = Substituted(feed, m, t, p, w.w, on.y, 0);
            if (!held(split) || !(OwnG(m, *split) < least - 1e-9)) split = Substituted(feed, m, t, p, w.w, on.y);
            if (!held(split) || !(Apart(split->x, on.x) > 1e-6)) break;
            if (const double g = OwnG(m, *split); g < least - 1e-9) s = *split, least = g;
            at = std::move(split);
        }
        if (least < first) break;
    }
    return s;
}

// A feed above the critical temperature of each of its components, whose vapour the cubic holds, as
// that vapour alone, where the substitution found no split: past every Tc the liquid is a fiction,
// whose activity coefficients, extrapolated so far, can leave the substitution without a fixed point
// (80% water in nitrogen at 655 C and 150 bar: water's K 1e-5 in a nitrogen-rich liquid). Nothing
// elsewhere.
inline std::optional<State> OneFluid(const Feed& feed, const jqp::KModel& m, double t, double p) {
    const double T = t + jqp::kCelsius;
    for (size_t i = 0; i < feed.z.size(); ++i)
        if (feed.z[i] > 0 && !(feed.cs[i]->tc > 0 && T > feed.cs[i]->tc)) return std::nullopt;
    if (!jqp::VapourExists(feed.cs, feed.z, T, p * jqp::kBar)) return std::nullopt;
    const std::optional<Fractions> k = KAt(m, feed.z, feed.z);
    if (!k) return std::nullopt;
    Fractions x(feed.z.size());
    for (size_t i = 0; i < x.size(); ++i) x[i] = feed.z[i] / (*k)[i];
    return Finish(feed, t, p, 1.0, std::move(x), *k);
}

// Whether x is a vapour feed's incipient liquid, x K(x, z) = z, summing to at most 1.
inline bool VapourIncipientHeld(const Feed& feed, const jqp::KModel& m, const Fractions& x) {
    double sum = 0.0;
    for (double v : x) sum += v;
    if (!(sum > 0) || !(sum <= 1)) return false;
    Fractions u = x;
    for (double& v : u) v /= sum;
    const std::optional<Fractions> k = KAt(m, u, feed.z);
    if (!k) return false;
    for (size_t i = 0; i < x.size(); ++i)
        if (!(std::fabs(x[i] * (*k)[i] - feed.z[i]) <= 1e-9)) return false;
    return true;
}

// From the feed's composition, or from `start`: where the liquid would split, the substitution can
// end at either liquid, and the start chooses. The vapour starts as the feed. A vapour the cubic
// cannot hold there (a compressed water-rich liquid's own, continued past where it could exist, whose
// fugacity can fall below the liquid's: water at 100 C and 150 bar "boiled") is no phase, nor a
// liquid's incipient vapour to judge its bubble point by; and a vapour started as a water-rich feed
// can fail to settle at all (80% water in CO2 at 157 C and 200 bar drifts towards a vapour of 54%
// water that has no fixed point). A mixture's substitution then starts again from the ideal vapour's
// K-values, whose vapour is the light components', and where that finds no vapour the cubic holds
// either, the feed is liquid; but a mixture's liquid off the cubic (the activity model's) that would
// boil there (sum K z > 1: its incipient vapour sums past 1, no state the equations hold), where the
// substitution closed on the vapour alone, is that vapour, as the equation-oriented solve of the state
// finds it (water, hexane, heptane and methane at 140 C and 60 bar, the cubic holding no vapour of the
// feed: sum K z 1.83, the vapour's incipient liquid summing to 0.95). A liquid on the cubic's one root
// is that fluid, and one component's K past 1 there the continued vapour's alone (water at -60 C and
// 60 bar: K 2300). liquidPastItsBubble keeps the liquid for a caller that starts from its incipient
// vapour. m: the K-value model at T and P (the caller's, where it has one).
inline std::optional<State> FlashTP(const Feed& feed, const jqp::KModel& m, double t, double p,
                                    const Fractions* start = nullptr, bool liquidPastItsBubble = false) {
    if (std::optional<State> s = Saturated(feed, m, t, p)) return s;
    const Fractions& x0 = start ? *start : feed.z;
    std::optional<State> s = Substituted(feed, m, t, p, x0, feed.z);
    const bool liquidSide = !s || (s->vf == 0 && SingleRoot(feed, s->x, t + jqp::kCelsius, p * jqp::kBar) && Apart(*s) > kApartOnOneRoot);
    if ((!s || Trivial(feed, *s)) && jqp::CubicLiquid(feed.cs, feed.z) && !OnlyComponent(feed)) {
        // Near a mixture's critical point the substitution crawls or closes on the feed: its stability
        // decides, and an unstable feed is split again from the trial phase that showed it.
        s.reset();
        auto splitFrom = [&](const Fractions& w) {
            // The trial on the vapour's side of the feed or the liquid's.
            std::optional<State> split = Lighter(feed, w, feed.z) ? Substituted(feed, m, t, p, feed.z, w) : Substituted(feed, m, t, p, w, feed.z);
            if (split && Trivial(feed, *split)) split.reset();
            return split;
        };
        if (const std::optional<Fractions> w = Unstable(feed, t, p)) s = splitFrom(*w);
        // A joined liquid's own phases decide where the cubic's test finds no split the substitution
        // holds (OwnSplit). So is a split the cubic's trial led to whose vapour the cubic does not
        // hold, which stands only where none is found whose vapour it holds (methane/hexane 90/10 at
        // 125 bar and 225 K: from the cubic's trial a split 0.03 apart with its vapour not held, from
        // the joined liquid's own a held one 0.36 apart, 0.024 RT lower).
        if ((!s || !VapourHeld(feed, *s)) && jqp::JoinedLiquid(feed.cs, feed.z))
            if (std::optional<State> split = OwnSplit(feed, m, t, p, x0, s.has_value())) s = std::move(split);
        if (!s) {
            const std::optional<Fractions> k = KAt(m, feed.z, feed.z);
            if (!k) return std::nullopt;
            return OneRoot(feed, m, t, p, *k, liquidSide);
        }
    }
    if (s && Trivial(feed, *s)) {
        const std::optional<Fractions> k = KAt(m, feed.z, feed.z);
        if (!k) return std::nullopt;
        return OneRoot(feed, m, t, p, *k, liquidSide);
    }
    if (s && VapourHeld(feed, *s)) {
        // Phases this close are a split near its own critical point, and a joined liquid can hold
        // another beside it far lower in G, which the stability test on its own phases finds
        // (methane/heptane 90/10 at 150 bar and 225.75 K: 0.04 apart and 2e-6 RT below the feed, the
        // split 0.35 apart 0.043 RT below).
        if (s->vf > 0 && s->vf < 1 && Apart(*s) < kApartDense && jqp::JoinedLiquid(feed.cs, feed.z))
            if (std::optional<State> split = OwnSplit(feed, m, t, p, x0, true, &*s)) return split;
        if (s->vf > 0 && s->vf < 1) return OverLowestWell(feed, m, t, p, std::move(*s));
        // A light liquid closed on from the feed can be a fixed point whose incipient vapour is not the
        // one in equilibrium (methane/propane 30/70 at 100 F and 800 psia: y 0.43 methane and sum K z
        // 0.985, where the split has y 0.63 and VF 0.07): the ideal vapour's start decides.
        if (s->vf == 0 && !OnlyComponent(feed) && jqp::CubicLiquid(feed.cs, feed.z))
            if (const std::optional<Fractions> y0 = IdealVapour(feed, m)) {
                std::optional<State> again = Substituted(feed, m, t, p, x0, *y0);
                if (again && again->vf > 0 && again->vf < 1 && !Trivial(feed, *again) && VapourHeld(feed, *again)) return again;
            }
        return s;
    }
    if (!s)
        if (std::optional<State> one = OneFluid(feed, m, t, p)) return one;
    if (!OnlyComponent(feed))
        if (const std::optional<Fractions> y0 = IdealVapour(feed, m)) {
            std::optional<State> again = Substituted(feed, m, t, p, x0, *y0);
            if (again && VapourHeld(feed, *again)) return OverLowestWell(feed, m, t, p, std::move(*again));
            // The caller's start can lead both ways to a split the cubic holds no vapour of, with the
            // phases inverted: air in 60% water at 0 C and 60 bar, from the water-free feed as the
            // liquid, closes on that air as the "liquid" under a water-rich "vapour". From the feed
            // itself it is air over water.
            if (start) {
                again = Substituted(feed, m, t, p, feed.z, *y0);
                if (again && VapourHeld(feed, *again)) return OverLowestWell(feed, m, t, p, std::move(*again));
            }
        }
    if (!s) {
        // No split found from either start, and the feed's own incipient vapour one the cubic cannot
        // hold: the liquid, as where a split's vapour is not held (below). (Water under compressed CO2
        // at 200 bar, whose substitution wanders between inverted splits at some temperatures.)
        const std::optional<Fractions> k = KAt(m, feed.z, feed.z);
        if (!k) return std::nullopt;
        Fractions y(feed.z.size());
        double sum = 0.0;
        for (size_t i = 0; i < y.size(); ++i) sum += y[i] = (*k)[i] * feed.z[i];
        if (!(sum > 0) || !std::isfinite(sum)) return std::nullopt;
        for (double& v : y) v /= sum;
        if (VapourHeld(feed, m, y)) return std::nullopt;
        return Finish(feed, t, p, 0.0, feed.z, *k);
    }
    if (s->vf == 0) return s;
    const std::optional<Fractions> k = KAt(m, feed.z, feed.z);
    if (!k) return std::nullopt;
    double bubble = 0.0;
    for (size_t i = 0; i < k->size(); ++i) bubble += (*k)[i] * feed.z[i];
    // Below 0.9 of the feed's mole-weighted Tc a vapour the cubic does not hold is taken for the feed
    // only where even the ideal gas's K-values would boil its liquid: else its K-values are the
    // continued root's, a liquid's, and the "vapour" a liquid too (benzene/ethanol at 28 C and 80 bar,
    // water/hexane at 73 C and 80 bar: the ideal vapour's sum K z 0.003 and 0.04). Nearer Tm a dense
    // fluid's label is the lower Gibbs energy's, above.
    const bool boils = bubble > 1 && !liquidPastItsBubble && !OnlyComponent(feed) && !jqp::CubicLiquid(feed.cs, feed.z) &&
                       (!(t + jqp::kCelsius < kLiquidLikeBelowTm * MoleWeightedTc(feed)) || IdealBubble(feed, m) >= 1);
    if (s->vf == 1 && boils) return s;
    // A split on the cubic whose vapour is held only at the inflection, its one root a dense fluid's
    // below it (hydrogen past its Tc over liquid methane at 34 K and 20 bar: y_H2 1, x_H2 3e-4), where
    // the feed as a liquid would boil: two phases of the cubic, which a little warmer, the root past the
    // inflection, it holds. Not near a mixture's critical point, where the phases lie close and the
    // inflection's vapour is no phase (CO2/methane at 80 bar, 253-256 K: x and y 0.035 apart, that
    // vapour's Cp below 0). Nor where that "vapour" is the heavier phase: it is then the cubic's dense
    // liquid beside the activity basis's, whose G by x cross (isobutane/toluene 70/30 at 65 bar and
    // 20 C, the vapour 0.64 isobutane over a liquid of 0.77, where the cubic alone holds one phase).
    // Nor below that phase's own Tm: there its dense root is a liquid's, lower in G as the liquid, and
    // the split is of two liquids, which no vapour fraction writes (methane/hexane 90/10 at 40 bar and
    // 178-181.75 K, below methane's Tc: y 0.99995 methane over x 0.80, that phase 0.046 RT lower as a
    // liquid; the flash on either side, at 177 and 182 K, the feed as one liquid).
    if (s->vf > 0 && s->vf < 1 && bubble > 1 && Apart(*s) > kApartDense && !OnlyComponent(feed) &&
        jqp::CubicLiquid(feed.cs, feed.z) && Lighter(feed, s->y, s->x) && !(t + jqp::kCelsius < MoleWeightedTc(feed, s->y)) &&
        jqp::DenseOneFluid(feed.cs, s->y, t + jqp::kCelsius, p * jqp::kBar))
        return s;
    // Nor is a "vapour" the cubic does not hold a fiction where it is on the cubic's one root, the
    // liquid's own, at a joined liquid's light end (all the cubic's there, or nearly): the split is of
    // two phases of the flash's models, and stands where its G, with that phase taken either way, lies
    // below the feed's as one liquid (methane/hexane 90/10 at 300 bar, 192 K: y 0.994 methane over x
    // 0.766, 0.075 RT below; 80/20 at 150 bar and 253.1 K: y 0.86 over 0.60, 6e-4 RT below).
    if (s->vf > 0 && s->vf < 1 && Apart(*s) > kApartDense && jqp::JoinedLiquid(feed.cs, feed.z) && Lighter(feed, s->y, s->x) &&
        SingleRoot(feed, s->y, t + jqp::kCelsius, p * jqp::kBar)) {
        const double asLiquids = (1 - s->vf) * OwnG(m, s->x, false) + s->vf * OwnG(m, s->y, false);
        if (std::fmax(OwnG(m, *s), asLiquids) < OwnG(m, feed.z, false)) return s;
    }
    // A liquid off the cubic that would boil, under a split whose "vapour" the cubic does not hold, is
    // no state either: the vapour alone is, where its incipient liquid is a fixed point summing to at
    // most 1 (water, hexane, heptane and methane at 140 C and 60 bar: the split a water liquid under the
    // hydrocarbons, the liquid's sum K z 1.99). Its liquid is the split's unheld "vapour" more nearly
    // than the feed's z / K.
    if (boils)
        if (const std::optional<Fractions> from = KAt(m, s->y, feed.z)) {
            auto [x, kx] = Incipient(feed, m, *from, true);
            if (VapourIncipientHeld(feed, m, x)) return Finish(feed, t, p, 1.0, std::move(x), kx);
        }
    return Finish(feed, t, p, 0.0, feed.z, *k);
}
inline std::optional<State> FlashTP(const Feed& feed, double t, double p, const Fractions* start = nullptr,
                                    bool liquidPastItsBubble = false) {
    const std::optional<jqp::KModel> m = jqp::KModelAt(feed.cs, t, p);
    if (!m) return std::nullopt;
    return FlashTP(feed, *m, t, p, start, liquidPastItsBubble);
}

// ---- roots of one variable --------------------------------------------------------------------------

using Scalar = std::optional<double>;

// The root of f between a and b, where f has opposite signs (fa, fb): regula falsi with the retained
// end's value halved when an end stays twice (so that it converges on kinks and jumps as well), or
// bisection where the secant leaves the bracket, to adjacent values or to the given resolution.
template <class F>
Scalar Narrow(F& f, double a, double fa, double b, double fb, double resolution) {
    int kept = 0;   // +1: a stayed last time, -1: b did
    for (int it = 0; it < 500; ++it) {
        if (std::fabs(b - a) <= resolution) return std::fabs(fa) < std::fabs(fb) ? a : b;
        double c = (a * fb - b * fa) / (fb - fa);
        if (!(c > std::fmin(a, b) && c < std::fmax(a, b))) c = a + (b - a) / 2;
        if (c == a || c == b) return std::fabs(fa) < std::fabs(fb) ? a : b;
        const Scalar fc = f(c);
        if (!fc) return std::nullopt;
        if (*fc == 0) return c;
        if ((*fc > 0) == (fb > 0)) {
            b = c;
            fb = *fc;
            if (kept == 1) fa /= 2;
            kept = 1;
        } else {
            a = c;
            fa = *fc;
            if (kept == -1) fb /= 2;
            kept = -1;
        }
    }
    return std::nullopt;
}

// The root of f in [lo, hi] reached from `start` by steps that double, in the direction in which f,
// taken to rise with its variable when `rising`, moves towards 0. `scale` + |s| is the size of s to
// which the root is resolved.
template <class F>
Scalar Root(F&& f, double start, double step, double lo, double hi, bool rising, double scale) {
    double a = std::clamp(start, lo, hi);
    const Scalar first = f(a);
    if (!first || !std::isfinite(*first)) return std::nullopt;
    double fa = *first;
    if (fa == 0) return a;
    const double direction = (fa < 0) == rising ? 1.0 : -1.0;
    for (;;) {
        const double b = std::clamp(a + direction * step, lo, hi);
        if (b == a) return std::nullopt;
        const Scalar fb = f(b);
        if (!fb || std::isnan(*fb)) return std::nullopt;
        if (*fb == 0) return b;
        if ((*fb > 0) != (fa > 0)) {
            const double resolution = 4 * std::numeric_limits<double>::epsilon() * (scale + std::fmax(std::fabs(a), std::fabs(b)));
            return Narrow(f, a, fa, b, *fb, resolution);
        }
        a = b;
        fa = *fb;
        step *= 2;
    }
}

// A search's latest flash on each side of its root, and at it: the point a search ends on is the latest
// it met on one side (Root and Narrow keep them as their bracket's ends), kept rather than flashed again.
template <class S>
class Sides {
public:
    // The flash s at v, where the searched function is f.
    void Keep(double v, double f, S&& s) { (f < 0 ? m_below : f > 0 ? m_above : m_at).emplace(v, std::move(s)); }
    // The flash kept at v, or nothing.
    std::optional<S> Take(double v) {
        for (std::optional<std::pair<double, S>>* k : {&m_below, &m_at, &m_above})
            if (*k && (*k)->first == v) return std::move((*k)->second);
        return std::nullopt;
    }

private:
    std::optional<std::pair<double, S>> m_below, m_at, m_above;
};

// Temperatures (C) at which every vapour pressure is defined, up to the top of the search.
inline double LowestC(const Feed& feed) {
    double lowest = 0.0;
    for (const jqp::Component* c : feed.cs) lowest = std::fmax(lowest, -c->antoineC);
    return lowest + 1 - jqp::kCelsius;
}
inline constexpr double kTopC = kTopK - jqp::kCelsius;

// Whether T or P is given; the other is sought.
enum class Given { T, P };

inline std::optional<State> FlashAtVFOnOneRoot(const Feed& feed, Given given, double known, double vf);

// The T or P (the one not given) at which the feed splits into vapour fraction vf: substitution of x
// around the root of the Rachford-Rice function at vf for the K-values of the current x, which rises
// with T and falls with P. P is sought by its logarithm.
inline std::optional<State> FlashAtVF(const Feed& feed, Given given, double known, double vf) {
    const bool findT = given == Given::P;
    // A liquid with no root of its own keeps the activity model here, as in the K-value routines: its
    // K = 1 would meet every vf.
    auto model = [&](double v) {
        std::optional<jqp::KModel> m = findT ? jqp::KModelAt(feed.cs, v, known) : jqp::KModelAt(feed.cs, known, std::exp(v));
        if (m) m->ownLiquid = true;
        return m;
    };
    // A vapour y the cubic cannot hold at v is on the liquid's side of the root (too cold, or too high
    // a pressure), whatever its K-values say: the absent vapour of compressed water, continued past its
    // spinodal, has a fugacity below the liquid's, and water "boiled" at 48 C at 150 bar.
    auto held = [&](double v, const Fractions& y) {
        return findT ? jqp::VapourExists(feed.cs, y, v + jqp::kCelsius, known * jqp::kBar)
                     : jqp::VapourExists(feed.cs, y, known + jqp::kCelsius, std::exp(v) * jqp::kBar);
    };
    // One component: where its window gives vf, so that the flash at T and P there gives it back (its
    // bubble and dew points are the window's edges).
    if (const std::optional<size_t> only = OnlyComponent(feed)) {
        // A fluid whose liquid is the cubic's own has no boiling point at or past its critical pressure:
        // its ln K stays below 0 up to Tc and is 0 by identity past it, and the search would close on
        // that jump at Tc as a boiling point.
        // So too pure water, whose liquid and vapour are the formulation's one fluid from Tc.
        const jqp::Component& c = *feed.cs[*only];
        const bool oneAtTc = jqp::CubicLiquid(feed.cs, feed.z) || jqp::Water95OneFluid(c, c.tc);
        if (findT && !(known * jqp::kBar < c.pc) && oneAtTc) return std::nullopt;
        auto g = [&](double v) -> Scalar {
            const std::optional<jqp::KModel> m = model(v);
            const std::optional<Fractions> k = m ? KAt(*m, feed.z, feed.z) : std::nullopt;
            if (!k) return std::nullopt;
            const double g = std::log((*k)[*only]) - WindowOf(*m, feed.z, *only) * (2 * vf - 1);
            // A fluid on the cubic past its critical temperature is one root, K = 1 by identity: the
            // vapour's side, and at a given T no saturation.
            if ((findT ? v : known) + jqp::kCelsius >= c.tc && oneAtTc) return std::fabs(g) + 1;
            return held(v, feed.z) ? g : -std::fabs(g) - 1;
        };
        const Scalar found = findT ? Root(g, kStartC, 10.0, LowestC(feed), kTopC, true, jqp::kCelsius)
                                   : Root(g, 0.0, 1.0, std::log(kLowestBar), std::log(kHighestBar), false, 1.0);
        const std::optional<jqp::KModel> m = found ? model(*found) : std::nullopt;
        const std::optional<Fractions> k = m ? KAt(*m, feed.z, feed.z) : std::nullopt;
        if (!k) return std::nullopt;
        State s = InWindow(feed, *only, findT ? *found : known, findT ? known : std::exp(*found), *k, WindowOf(*m, feed.z, *only));
        s.vf = vf;
        return s;
    }
    // The root for the liquid x and the vapour y, sought from the last one found.
    double s = findT ? kStartC : 0.0;   // 25 C, or ln(1 bar)
    double step = findT ? 10.0 : 1.0;
    auto root = [&](const Fractions& x, const Fractions& y) -> std::optional<Fractions> {
        auto g = [&](double v) -> Scalar {
            const std::optional<jqp::KModel> m = model(v);
            const std::optional<Fractions> k = m ? KAt(*m, x, y) : std::nullopt;
            if (!k) return std::nullopt;
            const double g = RachfordRice(feed.z, *k, vf);
            return held(v, y) ? g : -std::fabs(g) - 1;
        };
        const Scalar found = findT ? Root(g, s, step, LowestC(feed), kTopC, true, jqp::kCelsius)
                                   : Root(g, s, step, std::log(kLowestBar), std::log(kHighestBar), false, 1.0);
        if (!found) return std::nullopt;
        s = *found;
        step = findT ? 1.0 : 0.1;
        const std::optional<jqp::KModel> m = model(s);
        return m ? KAt(*m, x, y) : std::nullopt;
    };
    // A boiling point at a pressure starts from Wilson's K at 0.7 of the feed's mean Tc (lighter in the
    // vapour, heavier in the liquid): from x = y = z its two roots may close on the trivial split, and
    // a vapour of the feed itself (methane and propane over benzene at 20 bar) the cubic may not hold.
    Fractions start = Joined(feed.z, feed.z);
    if (findT) {
        double tm = 0.0;
        for (size_t i = 0; i < feed.z.size(); ++i) tm += feed.z[i] * feed.cs[i]->tc;
        Fractions k(feed.z.size(), 1.0);
        for (size_t i = 0; i < k.size(); ++i) {
            const jqp::Component& c = *feed.cs[i];
            if (c.tc > 0 && c.pc > 0) k[i] = c.pc / (known * jqp::kBar) * std::exp(5.373 * (1 + c.omega) * (1 - c.tc / (0.7 * tm)));
        }
        start = SplitAt(feed.z, k, vf);
    }
    const std::optional<Fractions> v = FixedPoint(start, [&](const Fractions& v) -> std::optional<Fractions> {
        const auto [x, y] = Parted(v);
        const std::optional<Fractions> k = root(x, y);
        if (!k) return std::nullopt;
        return SplitAt(feed.z, *k, vf);
    });
    if (!v) return FlashAtVFOnOneRoot(feed, given, known, vf);
    const auto [x, y] = Parted(*v);
    const std::optional<Fractions> k = root(x, y);
    if (!k) return FlashAtVFOnOneRoot(feed, given, known, vf);
    const double t = findT ? s : known, p = findT ? known : std::exp(s);
    // Near a mixture's critical point the search can close on a split the T-P flash there does not
    // give (a liquid on the cubic's one root takes the activity model here, and the split it leads to
    // is another), or on a bubble point where only the vapour's continued root meets its one root and
    // the flash just past it is not split: the state is then the flash's, where it has one.
    if (jqp::CubicLiquid(feed.cs, feed.z) && !OnlyComponent(feed)) {
        const double past = (vf == 0) == findT ? 1.0 : -1.0;   // the side of two phases
        const std::optional<State> back = vf > 0 && vf < 1 ? FlashTP(feed, t, p)
                                          : findT          ? FlashTP(feed, t + past * 0.02, p)
                                                           : FlashTP(feed, t, p * (1 + past * 1e-4));
        const bool met = back && (vf > 0 && vf < 1 ? std::fabs(back->vf - vf) < 1e-4 : back->vf > 0 && back->vf < 1);
        if (!met) return FlashAtVFOnOneRoot(feed, given, known, vf);
        // A bubble or dew point is where the split ends: the flash as far on the other side must be
        // whole (methane/propane 50/50 at 70 bar had a "dew point" at 24.7 C with VF 0.26 on both sides).
        if (!(vf > 0 && vf < 1)) {
            const std::optional<State> whole = findT ? FlashTP(feed, t - past * 0.02, p) : FlashTP(feed, t, p * (1 - past * 1e-4));
            if (!whole || (whole->vf > 0 && whole->vf < 1)) return FlashAtVFOnOneRoot(feed, given, known, vf);
        }
    }
    return Finish(feed, t, p, vf, x, *k);
}

// Near a mixture's critical point both phases of a split can lie on the cubic's one root (natural gas
// at 70 bar, VF 0.02-0.15 from -52.6 C), where the activity model the search keeps for such a liquid
// leaves no root: the T (or P) at which the T-P flash, whose liquid stays on the cubic there, splits
// at vf, where its phases stand apart.
inline std::optional<State> FlashAtVFOnOneRoot(const Feed& feed, Given given, double known, double vf) {
    if (!jqp::CubicLiquid(feed.cs, feed.z) || OnlyComponent(feed)) return std::nullopt;
    const bool findT = given == Given::P;
    // A bubble or dew point: where the flash's VF leaves 0 or 1.
    const double target = std::clamp(vf, 1e-6, 1 - 1e-6);
    Sides<State> sides;
    auto g = [&](double v) -> Scalar {
        std::optional<State> s = findT ? FlashTP(feed, v, known) : FlashTP(feed, known, std::exp(v));
        if (!s) return std::nullopt;
        const double d = s->vf - target;
        sides.Keep(v, d, std::move(*s));
        return d;
    };
    // By steps that grow by a fifth (a band of two phases 25-78 bar wide at -40 C lies between one
    // fluid on either side, which doubling steps pass over), to 1e-10 K (or of ln P); a jump in VF is
    // refused below.
    const double lo = findT ? LowestC(feed) : std::log(kLowestBar), hi = findT ? kTopC : std::log(kHighestBar);
    double a = findT ? kStartC : 0.0, step = findT ? 2.0 : 0.05;
    const Scalar first = g(a);
    if (!first) return std::nullopt;
    double fa = *first;
    const double direction = (fa < 0) == findT ? 1.0 : -1.0;   // VF rises with T, falls with P
    Scalar found;
    while (fa != 0) {
        const double b = std::clamp(a + direction * step, lo, hi);
        const Scalar fb = b == a ? std::nullopt : g(b);
        if (!fb) return std::nullopt;
        if ((*fb > 0) != (fa > 0)) {
            found = *fb == 0 ? b : Narrow(g, a, fa, b, *fb, 4e5 * std::numeric_limits<double>::epsilon());
            break;
        }
        a = b, fa = *fb, step *= 1.2;
    }
    if (fa == 0) found = a;
    if (!found) return std::nullopt;
    std::optional<State> s = sides.Take(*found);
    if (!s || !(std::fabs(s->vf - target) < 1e-5) || !(s->vf > 0 && s->vf < 1)) return std::nullopt;
    if (!(Apart(*s) > kApartOnOneRoot)) return std::nullopt;
    // A component absent from the feed is absent from both phases, y / x = 0 / 0: its K is the model's
    // at the state, as the other flashes give it.
    const std::optional<jqp::KModel> m = jqp::KModelAt(feed.cs, s->t, s->p);
    const std::optional<Fractions> own = m ? KAt(*m, s->x, s->y) : std::nullopt;
    if (!own) return std::nullopt;
    Fractions k(s->x.size());
    for (size_t i = 0; i < k.size(); ++i) k[i] = feed.z[i] > 0 && s->x[i] > 0 ? s->y[i] / s->x[i] : (*own)[i];
    return Finish(feed, s->t, s->p, vf, Liquid(feed.z, k, vf), k);
}

// The T or P (the one not given) at which the flash's enthalpy is h (J/kmol): it rises with T and
// falls with P.
inline std::optional<State> FlashAtH(const Feed& feed, Given given, double known, double h) {
    if (!std::isfinite(h)) return std::nullopt;
    const bool findT = given == Given::P;
    auto flash = [&](double v) { return findT ? FlashTP(feed, v, known) : FlashTP(feed, known, std::exp(v)); };
    Sides<State> kept;
    auto f = [&](double v) -> Scalar {
        std::optional<State> s = flash(v);
        if (!s) return std::nullopt;
        const double miss = s->H() - h;
        kept.Keep(v, miss, std::move(*s));
        return miss;
    };
    const Scalar root = findT ? Root(f, kStartC, 10.0, LowestC(feed), kTopC, true, jqp::kCelsius)
                              : Root(f, 0.0, 1.0, std::log(kLowestBar), std::log(kHighestBar), false, 1.0);
    if (!root) return std::nullopt;
    std::optional<State> s = kept.Take(*root);
    if (!s) s = flash(*root);
    if (!s) return std::nullopt;
    // A jump of the enthalpy at the root: where the phases there are of one composition, both are
    // there in the proportion that gives h; other jumps are not flashed.
    if (std::fabs(s->H() - h) > 1.0 + 1e-9 * std::fmax(std::fabs(s->hv), std::fabs(s->hl))) {
        const double vf = (h - s->hl) / (s->hv - s->hl);
        for (size_t i = 0; i < s->x.size(); ++i)
            if (std::fabs(s->y[i] - s->x[i]) > kSameComposition) return std::nullopt;
        if (!(vf >= 0 && vf <= 1)) return std::nullopt;
        s->vf = vf;
    }
    return s;
}

// The feed of the call: the components of the open list and the composition at argument `arg` (input
// array 0), normalised; the first `outputs` output arrays must be over the components too. False (the
// call failed) when they cannot be had.
inline bool ReadFeed(routines::Invocation& call, int arg, int outputs, Feed& feed) {
    const int64_t n = call.InputSize(0);
    jqp::Current current;
    double sum = 0.0;
    bool valid = jqp::CurrentComponents(n, current);
    for (int o = 0; valid && o < outputs; ++o) valid = call.OutputSize(o) == n;
    for (int64_t i = 0; valid && i < n; ++i) {
        const double v = call.Real(arg, i);
        valid = v >= 0 && std::isfinite(v);
        feed.z.push_back(v);
        sum += v;
    }
    if (!valid || !(sum > 0)) {
        call.Fail();
        return false;
    }
    for (double& v : feed.z) v /= sum;
    feed.cs = std::move(current.entries);
    return true;
}

}  // namespace jqp::flashing
