// Stand-in of the utility routine library "tessel". Every entry computes something simple and
// deterministic; the entries that take derivatives give the exact ones of what they compute.
//
//   KW55IF_spgauss   y = a standard normal deviate fixed by x (the time): x's bits and a seed mixed into
//                    two uniform numbers, then the Box-Muller transform
//   KW55IF_spint     y = x truncated toward zero
//   KW55IF_spphasef  y = 1 + f + F - sqrt(f^2 + F^2) of a phase fraction f (first input) and its phase
//                    factor F (second): exactly 1 where they are complementary (one 0, the other >= 0),
//                    above 1 where both are positive and below it where either is negative, so "y = 1"
//                    holds only there. dy/df = 1 - f / r,
//                    dy/dF = 1 - F / r (r = sqrt(f^2 + F^2)); at f = F = 0, where r has no derivative,
//                    y = 1 and both derivatives 1 - 1/sqrt(2), their limit along f = F
//   KW55IF_spsolmod  y = the host's solution mode (the routine word)
//   ZTV13_spPow      y = (c^2 + eps^2)^(a/2), 0 where c and eps are both 0
//   KW55IF_spcopy1   y = x;  KW55IF_spcopyz  y[k] = x[k] (sizes must agree)
//   KW55IF_splim     y = x limited to [lo, hi] (lo > hi fails)
//   KW55IF_splmtd    log-mean of the terminal differences of a hot (T1 in, T2 out) and a cold (t1 in,
//                    t2 out) side, "Cocurrent" or "Countercurrent" (blank: countercurrent; another
//                    text fails, with words); a difference <= 0 fails
//   KW55IF_spmanw    y1 = sum of the nine reals, y2 = product of the first two, y3 = characters in the
//                    three texts
//   KW55IF_spprbs    y = mean, or mean +- amplitude by a pseudo-random bit of (seed, floor(t/period));
//                    mode "Off" gives the mean, "On" (or blank) the bits; another mode or a period <= 0 fails
//   KW55IF_spdband   y = offset + gain * (distance of x outside the band centre +- half-width)
//   KW55IF_sprmod    y = the first host real (the simulation time)
//   ZTV13_spAWCSimpson  Simpson's rule (n intervals, made even) for the volume of a cone frustum of
//                    radii r1 (z = 0) and r2 (z = h) between the levels lo and hi
//   ZTV13_spAWTSimpson  Simpson's rule (n intervals) of c0 + c1 z + ... + c5 z^5 over [lo, hi]
//   ZTV13_SPVHORIZCONE  liquid volume of a horizontal vessel of diameter D and length L filled to h,
//                    each conical head (lengths a1, a2) counted as a third of a cylinder
//   ZTV13_SPVVHORIZTOR  the same with the segment area by Simpson's rule (n intervals) and both heads
//                    of depth H counted with (crown + knuckle) factors: A * (L + H * (fc + fk))
#include <cctype>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

#include "routines/routine.h"

using routines::Invocation;

namespace {

constexpr double kPi = 3.14159265358979323846;

uint64_t Mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

double Gaussian(double x) {
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const uint64_t a = Mix(bits ^ 0x5EEDull), b = Mix(a);
    const double u1 = double((a >> 11) + 1) * 0x1p-53;   // (0, 1]
    const double u2 = double(b >> 11) * 0x1p-53;         // [0, 1)
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * kPi * u2);
}

bool SameText(const std::string& a, const char* b) {
    if (a.size() != std::strlen(b)) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

template <class F>
double Simpson(double lo, double hi, int64_t n, F&& f) {
    if (n < 2) n = 2;
    if (n % 2) ++n;
    const double step = (hi - lo) / double(n);
    double sum = f(lo) + f(hi);
    for (int64_t i = 1; i < n; ++i) sum += (i % 2 ? 4.0 : 2.0) * f(lo + double(i) * step);
    return sum * step / 3.0;
}

// Area of the circular segment of diameter d below level h.
double Segment(double d, double h) {
    const double r = d / 2;
    h = std::fmin(std::fmax(h, 0.0), d);
    return r * r * std::acos((r - h) / r) - (r - h) * std::sqrt(std::fmax(2 * r * h - h * h, 0.0));
}

}  // namespace

ROUTINE_API void KW55IF_spgauss(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_spgauss", {}, ROUTINE14_ARGS);
    call.Output(0, Gaussian(call.Real(0)));
}

ROUTINE_API void KW55IF_spint(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_spint", {}, ROUTINE14_ARGS);
    call.Output(0, std::trunc(call.Real(0)));
}

ROUTINE_API void KW55IF_spphasef(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_spphasef", {}, ROUTINE14_ARGS);
    const double f = call.Real(0), factor = call.Real(1), r = std::hypot(f, factor), sum = f + factor;
    // f + F - r as 2 f F / (f + F + r) where f + F > 0: no cancellation when both are large, and an
    // exact 0 (so y exactly 1) where either is 0. Elsewhere the terms do not cancel.
    call.Output(0, 1.0 + (sum > 0 ? 2.0 * f * factor / (sum + r) : sum - r));
    const double diagonal = 1.0 - std::numbers::sqrt2 / 2.0;
    call.Derivatives([&](int64_t, int64_t i) {
        if (!(r > 0)) return diagonal;
        return 1.0 - (i == 0 ? f : factor) / r;
    });
}

ROUTINE_API void KW55IF_spsolmod(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_spsolmod", {}, ROUTINE14_ARGS);
    call.Output(0, double(call.RoutineWord()));
}

ROUTINE_API void ZTV13_spPow(ROUTINE16_PARAMS) {
    Invocation call("ZTV13_spPow", {.outputValues = 1, .inputValues = 3}, ROUTINE16_ARGS);
    const double c = call.Real(0), a = call.Real(1), eps = call.Real(2);
    const double s = c * c + eps * eps;
    const double y = s > 0 ? std::pow(s, a / 2) : 0.0;
    const double inner = s > 0 ? a * std::pow(s, a / 2 - 1) : 0.0;
    call.Output(0, y);
    call.Derivatives([&](int64_t, int64_t i) {
        if (i == 0) return inner * c;
        if (i == 1) return s > 0 ? 0.5 * std::log(s) * y : 0.0;
        return inner * eps;
    });
}

ROUTINE_API void KW55IF_spcopy1(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_spcopy1", {}, ROUTINE14_ARGS);
    call.Output(0, call.Real(0));
}

ROUTINE_API void KW55IF_spcopyz(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_spcopyz", {.outputDims = 1}, ROUTINE14_ARGS);
    if (call.InputSize(0) != call.OutputSize(0)) return call.Fail();
    for (int64_t k = 0; k < call.OutputSize(0); ++k) call.Output(k, call.Real(0, k));
}

ROUTINE_API void KW55IF_splim(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_splim", {}, ROUTINE14_ARGS);
    const double x = call.Real(0), lo = call.Real(1), hi = call.Real(2);
    if (lo > hi) return call.Fail();
    call.Output(0, std::fmin(std::fmax(x, lo), hi));
    call.Derivatives([&](int64_t, int64_t i) {
        if (i == 0) return lo <= x && x <= hi ? 1.0 : 0.0;
        if (i == 1) return x < lo ? 1.0 : 0.0;
        return x > hi ? 1.0 : 0.0;
    });
}

ROUTINE_API void KW55IF_splmtd(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_splmtd", {}, ROUTINE14_ARGS);
    const double hotIn = call.Real(0), hotOut = call.Real(1), coldIn = call.Real(2), coldOut = call.Real(3);
    const std::string direction = call.Text(4);
    const bool cocurrent = SameText(direction, "Cocurrent");
    if (!cocurrent && !direction.empty() && !SameText(direction, "Countercurrent"))
        return call.Fail("the flow direction \"" + direction + "\" is neither \"Cocurrent\" nor \"Countercurrent\"");
    const double a = cocurrent ? hotIn - coldIn : hotIn - coldOut;
    const double b = cocurrent ? hotOut - coldOut : hotOut - coldIn;
    if (!(a > 0) || !(b > 0)) return call.Fail();
    // LMTD = b g(e), g(e) = (exp(e) - 1) / e of e = ln(a / b); dLMTD/da = g'(e) b / a, dLMTD/db = g - g'.
    // Near e = 0 the closed forms cancel (g' to eps / e^2): there their series, exact to rounding.
    const double e = std::log(a / b);
    double g, dg;
    if (std::fabs(e) < 1e-2) {
        g = 1 + e * (1.0 / 2 + e * (1.0 / 6 + e * (1.0 / 24 + e * (1.0 / 120 + e / 720))));
        dg = 1.0 / 2 + e * (1.0 / 3 + e * (1.0 / 8 + e * (1.0 / 30 + e * (1.0 / 144 + e / 840))));
    } else {
        g = (a / b - 1) / e;
        dg = (a / b * (e - 1) + 1) / (e * e);
    }
    call.Output(0, b * g);
    const double da = dg * b / a, db = g - dg;
    // a and b in terms of the four temperatures, by input number.
    const double byInput[5] = {da, db, cocurrent ? -da : -db, cocurrent ? -db : -da, 0.0};
    call.Derivatives([&](int64_t, int64_t i) { return i < 5 ? byInput[i] : 0.0; });
}

ROUTINE_API void KW55IF_spmanw(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_spmanw", {.outputArgs = 3}, ROUTINE14_ARGS);
    double sum = 0.0;
    for (int j = 2; j <= 10; ++j) sum += call.Real(j);
    call.Output(0, sum);
    call.Output(1, call.Real(2) * call.Real(3));
    call.Output(2, double(call.Text(0).size() + call.Text(1).size() + call.Text(11).size()));
}

ROUTINE_API void KW55IF_spprbs(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_spprbs", {}, ROUTINE14_ARGS);
    const double t = call.Real(1), amplitude = call.Real(2), mean = call.Real(3), period = call.Real(4);
    const double seed = call.Real(5);
    if (!(period > 0)) return call.Fail();
    const std::string mode = call.Text(0);
    if (SameText(mode, "Off")) return call.Output(0, mean);
    if (!mode.empty() && !SameText(mode, "On")) return call.Fail("the mode \"" + mode + "\" is neither \"On\" nor \"Off\"");
    const uint64_t step = uint64_t(int64_t(std::floor(t / period)));
    const bool bit = Mix(uint64_t(int64_t(seed)) * 0x100000001B3ull ^ step) & 1;
    call.Output(0, bit ? mean + amplitude : mean - amplitude);
}

ROUTINE_API void KW55IF_spdband(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_spdband", {}, ROUTINE14_ARGS);
    const double x = call.Real(0), centre = call.Real(1), half = call.Real(2), gain = call.Real(3), offset = call.Real(4);
    if (half < 0) return call.Fail();
    double outside = 0.0;
    if (x > centre + half) outside = x - centre - half;
    if (x < centre - half) outside = x - centre + half;
    call.Output(0, offset + gain * outside);
}

ROUTINE_API void KW55IF_sprmod(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_sprmod", {}, ROUTINE14_ARGS);
    call.Output(0, call.FirstReal());
}

ROUTINE_API void ZTV13_spAWCSimpson(ROUTINE16_PARAMS) {
    Invocation call("ZTV13_spAWCSimpson", {.outputValues = 1, .inputValues = 6}, ROUTINE16_ARGS);
    const double r1 = call.Real(0), r2 = call.Real(1), h = call.Real(2), lo = call.Real(3), hi = call.Real(4);
    if (!(h > 0)) return call.Fail();
    const auto area = [&](double z) {
        const double r = r1 + (r2 - r1) * z / h;
        return kPi * r * r;
    };
    call.Output(0, Simpson(lo, hi, call.Integer(5), area));
}

ROUTINE_API void ZTV13_spAWTSimpson(ROUTINE16_PARAMS) {
    Invocation call("ZTV13_spAWTSimpson", {.outputValues = 1, .inputValues = 9}, ROUTINE16_ARGS);
    const auto poly = [&](double z) {
        double y = 0.0;
        for (int j = 7; j >= 2; --j) y = y * z + call.Real(j);
        return y;
    };
    call.Output(0, Simpson(call.Real(0), call.Real(1), call.Integer(8), poly));
}

ROUTINE_API void ZTV13_SPVHORIZCONE(ROUTINE16_PARAMS) {
    Invocation call("ZTV13_SPVHORIZCONE", {.outputValues = 1, .inputValues = 5}, ROUTINE16_ARGS);
    const double d = call.Real(0), length = call.Real(1), h = call.Real(2), a1 = call.Real(3), a2 = call.Real(4);
    if (!(d > 0)) return call.Fail();
    call.Output(0, Segment(d, h) * (length + (a1 + a2) / 3));
}

ROUTINE_API void ZTV13_SPVVHORIZTOR(ROUTINE16_PARAMS) {
    Invocation call("ZTV13_SPVVHORIZTOR", {.outputValues = 1, .inputValues = 7}, ROUTINE16_ARGS);
    const double d = call.Real(0), length = call.Real(1), h = std::fmin(std::fmax(call.Real(2), 0.0), call.Real(0));
    if (!(d > 0)) return call.Fail();
    const double r = d / 2;
    const auto chord = [&](double z) { return 2 * std::sqrt(std::fmax(r * r - (r - z) * (r - z), 0.0)); };
    const double area = Simpson(0.0, h, call.Integer(6), chord);
    call.Output(0, area * (length + call.Real(5) * (call.Real(3) + call.Real(4))));
}
