#include "mixtures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <mutex>
#include <numbers>
#include <string_view>
#include <utility>
#include <optional>

#include "equilibrium.h"
#include "liquid.h"
#include "realgas.h"
#include "water95.h"

namespace jqp {

namespace {

// The polynomial's Cp, dCp/dT and the integrals of Cp and Cp / T from Tref.
struct Polynomial {
    double cp, dcp, h, s;
};
Polynomial PolynomialAt(const Component& c, double T) {
    const double Tr = kTref, T2 = T * T, T3 = T2 * T, r2 = Tr * Tr, r3 = r2 * Tr;
    return {c.cpA + c.cpB * T + c.cpC * T2 + c.cpD * T3, c.cpB + 2 * c.cpC * T + 3 * c.cpD * T2,
            c.cpA * (T - Tr) + c.cpB / 2 * (T2 - r2) + c.cpC / 3 * (T3 - r3) + c.cpD / 4 * (T3 * T - r3 * Tr),
            c.cpA * std::log(T / Tr) + c.cpB * (T - Tr) + c.cpC / 2 * (T2 - r2) + c.cpD / 3 * (T3 - r3)};
}

// Past an end T0 of its range, Cp = alpha + beta (T / T0)^m with Cp and its slope s matched at T0:
// beta = s T0 / m, alpha = Cp(T0) - beta. Above the range (T / T0)^m decays (m <= -2, |beta| at most a
// quarter of Cp(T0)): Cp levels off at alpha, as an ideal gas's does toward its classical limit,
// where the polynomial's own growth would run away. Below it, where Cp grows downward, m = 1 (a
// straight line); where it falls downward, m >= 2 and Cp levels off at alpha >= 3/4 Cp(T0) > 0.
Polynomial Continued(const Polynomial& at, double T0, double T, bool above) {
    const double s = at.dcp;
    double m = 1.0;
    if (above) m = -std::fmax(2.0, 4 * std::fabs(s) * T0 / at.cp);
    else if (s > 0) m = std::fmax(2.0, 4 * s * T0 / at.cp);
    const double beta = s * T0 / m, alpha = at.cp - beta, r = T / T0, rm = std::pow(r, m);
    return {alpha + beta * rm, beta * m / T0 * rm / r, at.h + alpha * (T - T0) + beta * T0 / (m + 1) * (rm * r - 1),
            at.s + alpha * std::log(r) + beta / m * (rm - 1)};
}

// The upper end of a polynomial's use: its fitted end, or below it the first maximum of Cp above Tref
// (some polynomials turn down before their end, as no ideal gas's Cp does), past which Cp is held.
double UpperEnd(const Component& c) {
    const double qa = 3 * c.cpD, qb = 2 * c.cpC, qc = c.cpB, disc = qb * qb - 4 * qa * qc;
    double end = kCpHighest;
    if (qa == 0 || disc < 0) return end;
    for (double sign : {-1.0, 1.0}) {
        const double t = (-qb + sign * std::sqrt(disc)) / (2 * qa);
        if (t > kTref && t < end && 2 * c.cpC + 6 * c.cpD * t < 0) end = t;
    }
    return end;
}

}  // namespace

Gas GasAt(const Component& c, double T) {
    const double lo = std::fmin(kCpLowest * c.tc, kTref), hi = UpperEnd(c);
    const Polynomial p = T < lo ? Continued(PolynomialAt(c, lo), lo, T, false)
                         : T > hi ? Continued(PolynomialAt(c, hi), hi, T, true)
                                  : PolynomialAt(c, T);
    return {p.cp, p.dcp, c.hf + p.h, c.s0 + p.s};
}

Vaporisation HeatOfVaporisation(const Component& c, double T) {
    if (!(c.tb > 0)) return {c.hvap, 0.0, 0.0};
    if (!(T < c.tc)) return {0.0, 0.0, 0.0};
    const double d = c.tc - T, h = c.hvapB * std::pow(d / (c.tc - c.tb), c.watson);
    return {h, -c.watson * h / d, c.watson * (c.watson - 1) * h / (d * d)};
}

Volume LiquidVolume(const Component& c, double T) {
    if (const std::optional<SaturatedVolume> own = OwnSaturatedVolume(c, T)) return {own->v, own->dT, own->dTT};
    if (!(c.zra > 0)) return {c.vliq, 0.0, 0.0};
    const double tau = 1 - T / c.tc, lnZ = std::log(c.zra), m = c.rackett;
    if (!(tau > 0)) return {kR * c.tc / c.pc * c.zra, 0.0, 0.0};
    const double g = std::pow(tau, m), dg = -m * g / tau / c.tc, ddg = m * (m - 1) * g / (tau * tau) / (c.tc * c.tc);
    const double v = kR * c.tc / c.pc * std::exp((1 + g) * lnZ);
    return {v, v * lnZ * dg, v * (lnZ * dg * lnZ * dg + lnZ * ddg)};
}

namespace {

// One pure component in a phase: H, S and Cp (= dH/dT) with their T and P derivatives.
struct Pure {
    double h, dhT, dhP, s, dsT, dsP, cp, dcpT, dcpP;
};

// Gauss-Legendre nodes and weights on [0, 1], found once by Newton's method on P_n.
template <int N>
struct QuadratureOf {
    static constexpr int kN = N;
    double x[kN], w[kN];
    QuadratureOf() {
        for (int i = 0; i < kN; ++i) {
            double z = std::cos(std::numbers::pi * (i + 0.75) / (kN + 0.5)), dp = 0.0;
            for (int it = 0; it < 100; ++it) {
                double p0 = 1.0, p1 = z;
                for (int k = 2; k <= kN; ++k) {
                    const double p2 = ((2 * k - 1) * z * p1 - (k - 1) * p0) / k;
                    p0 = p1, p1 = p2;
                }
                dp = kN * (z * p1 - p0) / (z * z - 1);
                const double step = p1 / dp;
                z -= step;
                if (std::fabs(step) < 1e-16) break;
            }
            x[i] = (1 - z) / 2;
            w[i] = 1 / ((1 - z * z) * dp * dp);
        }
    }
};
using Quadrature = QuadratureOf<20>;

// J(T) = integral from tb to T of Hvap / T'^2, Watson's Hvap: in w = ((Tc - T') / (Tc - tb))^n the
// integrand, hvapB w^(1/n) / T'(w)^2 (Tc - tb) / n, is smooth up to the critical point (w = 0), where
// J stops growing.
double WatsonIntegral(const Component& c, double T) {
    static const Quadrature q;
    const double span = c.tc - c.tb, n = c.watson;
    const double top = T < c.tc ? std::pow((c.tc - T) / span, n) : 0.0;
    double sum = 0.0;
    for (int i = 0; i < Quadrature::kN; ++i) {
        const double w = top + (1 - top) * q.x[i], t = c.tc - span * std::pow(w, 1 / n);
        sum += q.w[i] * std::pow(w, 1 / n) / (t * t);
    }
    return c.hvapB * span / n * (1 - top) * sum;
}

// Watson's liquid of a component with a vapour curve: the gas less Watson's heat of vaporisation. On
// the ideal gas (without `real`: the anchor of a published heat capacity, below) its entropy is the
// one that dS = Cp / T dT gives from the normal boiling point, where it is the gas's less Hvap / T:
//   S = Sg(T, Pref) - Hvap / T - J(T)
// (by parts, the integral of (Cp_gas - dHvap/dT) / T), at Pref. With `real` (the liquid's value) it
// rests on the real saturated vapour: the cubic's departures of the pure vapour at p* = min(Psat, Pc),
// so that the heat of vaporisation at Psat, H(vapour) - H(liquid), is Watson's (positive, 0 at Tc) and
// not Watson's plus the vapour's departure (CO2 at 304 K: -4.1 MJ/kmol, a negative latent heat); and
// its entropy is the saturated vapour's less Hvap / T,
//   S = Sg(T, Pref) - R ln(p* / Pref) + S_dep(T, p*) - Hvap / T,
// so that where the K-values put the pure liquid in equilibrium with its vapour (at Psat) the two have
// one Gibbs energy, and at Tc one entropy. Watson's heat and the vapour curve do not meet Clapeyron's
// relation exactly, and J(T) left that over in G: CO2's liquid took 11 to 20 kJ/kmol/K too much
// entropy (3 MJ/kmol in G at 0.7 Tc), and above Tc more than its own vapour. dS/dT (ds) is then Cp /
// T plus what Clapeyron's relation leaves over, which the liquid's entropy takes back
// (TakeEntropyOfItsHeat). Above Tc the liquid's H and S are the vapour's at p*(Tc) (Pc or the curve's
// end below it).
struct Watson {
    double h, s, cp, dcp, ds;
    double p = kPref, dp = 0.0, ddp = 0.0;   // the pressure it rests at, p*, and its T slopes
};
Watson WatsonLiquid(const Component& c, const Gas& g, double T, bool real = true) {
    const Vaporisation hv = HeatOfVaporisation(c, T);
    Watson w{g.h - hv.h, 0.0, g.cp - hv.dT, g.dcp - hv.dTT, 0.0};
    // Above Tc held where it was at Tc: the curve extrapolated past it is no saturation.
    const bool above = !(T < c.tc);
    const std::optional<LnPsat> l = real && c.pc > 0 ? VapourPressure(c, above ? c.tc : T) : std::nullopt;
    if (!l) {
        // Only this entropy takes the integral (a quadrature, most of a point's price): the real
        // liquid's rests on its saturated vapour.
        w.s = g.s - hv.h / T - WatsonIntegral(c, T);
        w.ds = w.cp / T;
        return w;
    }
    const double lnPc = std::log(c.pc);
    const LnPhiSat3 curve = l->v < lnPc && !above ? LnPhiSat3{l->v, l->dT, l->dTT, 0.0}
                                                  : LnPhiSat3{std::fmin(l->v, lnPc), 0.0, 0.0, 0.0};
    const CurveDeparture d = DepartureAlong(c, T, curve);
    w.h += d.h, w.cp += d.dh, w.dcp += d.ddh;
    w.s = g.s - kR * (curve.v - std::log(kPref)) + d.s - hv.h / T;
    w.ds = g.cp / T - kR * curve.d1 + d.ds - hv.dT / T + hv.h / (T * T);
    w.p = std::exp(curve.v), w.dp = w.p * curve.d1, w.ddp = w.p * (curve.d2 + curve.d1 * curve.d1);
    return w;
}

// The liquid heat capacity of a component with a published correlation (liquid.h), continued past the
// correlation's range: below it at its value at tmin, above it by Watson's liquid, to which it is
// blended over the top 0.04 Tc of the range (weight s = 3 u^2 - 2 u^3) so that Cp stays continuous,
// or (`past`) over the 0.04 Tc past it, so that the range holds as published.
// Its enthalpy and entropy are Watson's liquid's at the normal boiling point and its integrals
// elsewhere: the heat of vaporisation holds there, and dS = Cp / T dT everywhere.
// Where the liquid is Watson's alone.
double Handover(const Component& c, const LiquidCp& k) { return k.past ? k.tmax + 0.04 * c.tc : k.tmax; }
// Where the saturated vapour's H bends below Tc (the alcohols' polar B ending, water's steam term's
// anchor): a quadrature along it is split there, as one panel across it misses by a step's share.
std::optional<double> VapourEdgeOf(const Component& c) {
    if (const std::optional<double> e = PolarEdgeOf(c)) return e;
    return SteamEdgeOf(c);
}
struct OwnHeat {
    const Component& c;
    const LiquidCp& k;
    double from() const { return k.past ? k.tmax : std::fmax(k.tmin, k.tmax - 0.04 * c.tc); }
    double top() const { return Handover(c, k); }
    // Cp and dCp/dT at T.
    std::pair<double, double> Cp(double T) const {
        if (T < k.tmin) return {k.At(k.tmin), 0.0};
        const double a = from();
        if (!(T > a)) return {k.At(T), k.Slope(T)};
        const Watson w = WatsonLiquid(c, GasAt(c, T), T);
        if (!(T < top())) return {w.cp, w.dcp};
        const double u = (T - a) / (top() - a), s = u * u * (3 - 2 * u), ds = 6 * u * (1 - u) / (top() - a);
        const double own = k.At(T);
        return {own + s * (w.cp - own), k.Slope(T) + s * (w.dcp - k.Slope(T)) + ds * (w.cp - own)};
    }
    // The integrals of Cp and of Cp / T from tmin to T, at most tmax (past it, LiquidAt).
    std::pair<double, double> Integrals(double T) const {
        static const Quadrature q;
        if (!(T > k.tmin)) {
            const double cp = k.At(k.tmin);
            return {cp * (T - k.tmin), cp * std::log(T / k.tmin)};
        }
        const double a = from();
        if (!(T > a)) return {k.Integral(k.tmin, T), k.IntegralOverT(k.tmin, T)};
        // The blend's quadrature is a point's price: its integrals depend on neither P nor the phase
        // asking, and the last few, by component and T (bit for bit), serve again.
        struct Kept {
            const Component* c;
            double T, h, s;
        };
        constexpr size_t kMost = 16;
        thread_local Kept kept[kMost];
        thread_local size_t count = 0;
        for (size_t e = 0; e < std::min(count, kMost); ++e)
            if (kept[e].c == &c && std::memcmp(&kept[e].T, &T, sizeof T) == 0) return {kept[e].h, kept[e].s};
        double h = k.Integral(k.tmin, a), s = k.IntegralOverT(k.tmin, a);
        const double top = std::fmin(T, this->top());
        auto over = [&](double lo, double hi) {
            for (int i = 0; i < Quadrature::kN; ++i) {
                const double t = lo + (hi - lo) * q.x[i], cp = Cp(t).first;
                h += (hi - lo) * q.w[i] * cp;
                s += (hi - lo) * q.w[i] * cp / t;
            }
        };
        // Split at the vapour's bend (water's at 0.983 Tc, inside its blend joined past its range): one
        // panel across the step it puts in Cp missed water's entropy by 2e-6 kJ/kmol/K.
        const std::optional<double> edge = VapourEdgeOf(c);
        if (edge && a < *edge && *edge < top) over(a, *edge), over(*edge, top);
        else over(a, top);
        kept[count % kMost] = {&c, T, h, s};
        ++count;
        return {h, s};
    }
};

// The liquid of a component with a vapour curve: with a published heat capacity, its continuation
// above; otherwise Watson's liquid. The pressure term is the table's constant volume, as the entropy
// has none: the volume of the densities depends on T and P.
// H and S of a component's correlated liquid at its reference point and the integrals to it: they
// depend on the component alone, so each thread works them out once per component.
// Past tmax the liquid is Watson's, from the integrals to tmax (top) and Watson's liquid there (lo):
// those only once a liquid past tmax asks for them (`top`).
struct Reference {
    const Component* c;
    double h, i0, s, j0;
    bool topped = false;
    double hTop = 0.0, sTop = 0.0, hLo = 0.0, sLo = 0.0;
};
Reference ReferenceOf(const Component& c, const LiquidCp& k, const OwnHeat& l, bool top) {
    thread_local std::vector<Reference> known;
    auto r = std::find_if(known.begin(), known.end(), [&](const Reference& e) { return e.c == &c; });
    if (r == known.end()) {
        const double t0 = std::fmin(std::fmax(c.tb, k.tmin), k.tmax);
        // Anchored where it was on the ideal gas: inside its range a published heat capacity holds as
        // it stands; the real vapour enters where it hands over to Watson's liquid.
        const Watson w0 = WatsonLiquid(c, GasAt(c, t0), t0, false);
        const auto [i0, j0] = l.Integrals(t0);
        known.push_back({&c, w0.h, i0, w0.s, j0});
        r = known.end() - 1;
    }
    if (top && !r->topped) {
        const auto [hTop, sTop] = l.Integrals(l.top());
        const Watson lo = WatsonLiquid(c, GasAt(c, l.top()), l.top());
        r->hTop = hTop, r->sTop = sTop, r->hLo = lo.h, r->sLo = lo.s;
        r->topped = true;
    }
    return *r;
}

// A correlation's liquid p at T, taken to P by its constant volume from Pref (p as it stands), or,
// with a compression of its own (water), by the volume its density has from Ps, its correlation the
// saturated liquid's Cp: H = H_c + M + the integral of V - T V_T over P from Ps, S = S_c + N less that
// of V_T, with M' = (Vs - T V_T) dPs/dT and N' = -V_T dPs/dT at Ps (from 25 C), so that Cp at Ps is
// the published one, dH/dP = V - T V_T, dS/dP = -V_T and T dS/dT = dH/dT. On the constant volume
// water's H rose with P as though V_T were 0 (at 560 K and 300 bar 0.41 MJ/kmol over the saturated
// liquid's, against 0.18 under in IAPWS-95), its S and Cp did not move, and near Tc, where its liquid
// goes over to the formulation's, Cp took that gap's slope (24% under at 600 K and 300 bar).
struct AlongItsCurve {
    double m, n;
};
AlongItsCurve OwnCompressionAlongItsCurve(const Component& c, double T) {
    static const Quadrature q;
    AlongItsCurve r{0.0, 0.0};
    auto over = [&](double a, double b) {
        for (int i = 0; i < Quadrature::kN; ++i) {
            const double t = a + (b - a) * q.x[i], w = (b - a) * q.w[i];
            if (const std::optional<CompressionGibbs> o = OwnCompressionGibbs(c, t, kPref))
                r.m += w * (o->vs - t * o->vsT) * o->dps, r.n -= w * o->vsT * o->dps;
        }
    };
    // In pieces between the vapour curve's knots: across one, Cp = dH/dT missed by 1e-5.
    const double lo = std::fmin(T, kTref), hi = std::fmax(T, kTref), sign = T < kTref ? -1.0 : 1.0;
    double from = lo;
    for (double k : VapourCurveKnots(c).at)
        if (k > from && k < hi) over(from, k), from = k;
    over(from, hi);
    r.m *= sign, r.n *= sign;
    return r;
}
double OwnCompressionCp(const CompressionGibbs& o, double T) { return -T * o.gTT; }
// Below `from` (the correlation's lowest T, where its Cp is held) the term is held as it is there:
// Tait's beta turns negative far below it.
Pure CompressedFromItsVapourPressure(const Component& c, double T, double P, double from, Pure p) {
    const double t = std::fmax(T, from);
    const std::optional<CompressionGibbs> o = OwnCompressionGibbs(c, t, P);
    if (!o) return p;
    const AlongItsCurve a = KeptAt(c, t, [&] { return OwnCompressionAlongItsCurve(c, t); });
    p.h += a.m + o->g - t * o->gT - c.vliq * (P - kPref);
    p.dhP = o->v - t * o->vT;
    p.s += a.n - o->gT;
    p.dsP = -o->vT;
    if (T < from) return p;
    // Cp's T slope by differences (the volume's third T slopes are not carried).
    const double h = 0.01;
    const std::optional<CompressionGibbs> up = OwnCompressionGibbs(c, T + h, P), down = OwnCompressionGibbs(c, T - h, P);
    p.cp += OwnCompressionCp(*o, T);
    p.dhT = p.cp, p.dsT = p.cp / T;
    if (up && down) p.dcpT += (OwnCompressionCp(*up, T + h) - OwnCompressionCp(*down, T - h)) / (2 * h);
    p.dcpP = -T * o->vTT;
    return p;
}

// `own`: with a compression of its own below the top of a correlation's range (without, the liquid
// past it reaches its limit there, as the entropy of its heat takes it).
Pure LiquidAt(const Component& c, const Gas& g, double T, double P, bool own = true) {
    const double dp = c.vliq * (P - kPref);
    if (const LiquidCp* k = OwnLiquidCp(c)) {
        const OwnHeat l{c, *k};
        const Reference r = ReferenceOf(c, *k, l, T > l.top());
        if (T > l.top()) {
            // Watson's liquid and the correlation's offset from it at the handover, which fades by Tc
            // (weight f = 1 - b, b = 3 u^2 - 2 u^3), as the pressure term's reference moves from Pref
            // to p*: at Tc the liquid is Watson's, its heat of vaporisation 0. A `latent` offset fades
            // instead in x = (Hvap / Hvap(top))^2, Watson's heat (f = 3 x^2 - 2 x^3), which falls
            // steeply next to Tc, where Watson's Cp is large: in T it came out of Cp mid-way. (In the
            // heat ratio itself water's Cp fell 9% at most, but its liquid, higher near Tc, gave
            // water/methanol's splits at 300 bar, far above their critical locus, one more fall of H
            // and of S.)
            const Watson w = WatsonLiquid(c, g, T);
            const double span = c.tc - l.top(), u = std::fmin((T - l.top()) / span, 1.0);
            const double b = u * u * (3 - 2 * u), db = u < 1 ? 6 * u * (1 - u) / span : 0.0,
                         ddb = u < 1 ? (6 - 12 * u) / (span * span) : 0.0;
            double f = 1 - b, df = -db, ddf = -ddb;
            if (k->latent) {
                const Vaporisation hv = HeatOfVaporisation(c, T);
                const double hvTop = HeatOfVaporisation(c, l.top()).h;
                const double q = u < 1 && hvTop > 0 ? std::fmin(std::fmax(hv.h / hvTop, 0.0), 1.0) : 0.0;
                const double dq = q > 0 ? hv.dT / hvTop : 0.0, ddq = q > 0 ? hv.dTT / hvTop : 0.0;
                const double x = q * q, dx = 2 * q * dq, ddx = 2 * (dq * dq + q * ddq);
                f = x * x * (3 - 2 * x), df = 6 * x * (1 - x) * dx;
                ddf = (6 - 12 * x) * dx * dx + 6 * x * (1 - x) * ddx;
            }
            const double offH = r.h + r.hTop - r.i0 - r.hLo, offS = r.s + r.sTop - r.j0 - r.sLo;
            const double ref = kPref + b * (w.p - kPref), dref = db * (w.p - kPref) + b * w.dp,
                         ddref = ddb * (w.p - kPref) + 2 * db * w.dp + b * w.ddp;
            const double cp = w.cp + df * offH - c.vliq * dref, dcp = w.dcp + ddf * offH - c.vliq * ddref;
            return {w.h + f * offH + c.vliq * (P - ref), cp, c.vliq, w.s + f * offS, w.ds + df * offS, 0.0,
                    cp, dcp, 0.0};
        }
        const auto [i, j] = l.Integrals(T);
        const auto [cp, dcp] = l.Cp(T);
        const Pure p{r.h + i - r.i0 + dp, cp, c.vliq, r.s + j - r.j0, cp / T, 0.0, cp, dcp, 0.0};
        return own ? CompressedFromItsVapourPressure(c, T, P, k->tmin, p) : p;
    }
    // Compressed from p*, where it rests on its vapour.
    const Watson w = WatsonLiquid(c, g, T);
    const double cp = w.cp - c.vliq * w.dp, dcp = w.dcp - c.vliq * w.ddp;
    return {w.h + c.vliq * (P - w.p), cp, c.vliq, w.s, w.ds, 0.0, cp, dcp, 0.0};
}

// Where the liquid rests on its saturated vapour (Watson's liquid, and a published heat capacity's
// continuation past its range), its heat is Watson's and its entropy the saturated vapour's less Hvap /
// T. Those two meet dS = Cp / T dT only where Watson's heat, the vapour curve and the liquid's constant
// volume meet Clapeyron's relation, and they do not: toward Tc the volume never reaches the vapour's,
// and the fade from a correlation's range moved H and S apart. Pure propane at 60 C, 20 bar had dH/dT
// 3.3% above T dS/dT, methane at 0.95 Tc 24%, hydrogen at 0.4 Tc 23% below. The heat holds the
// published heats of vaporisation and heat capacities, so the entropy is the one it gives,
//   S = S_rest + sigma,  sigma(T) = integral from T0 to min(T, Tc) of (Cp / T - dS_rest / dT),
// neither depending on P (dS/dP is 0 here), anchored at Tc, where the liquid is its vapour and S_rest
// holds: for Watson's liquid T0 = Tc; a correlation's liquid (dS = Cp / T dT within its range already)
// takes T0 at the top of its range and, all the way down, less sigma(Tc) (0.3-1.4 kJ/kmol/K). Past Tc
// S_rest meets dS = Cp / T dT itself: sigma holds. Its price: below Tc the liquid's G departs from its
// saturated vapour's, S(vapour) - S(liquid) = (H(vapour) - H(liquid)) / T within 3% (1-2% at the normal
// boiling point, where the correlation's liquid took Watson's Gibbs energy on the ideal gas), while the
// K-values keep the vapour curve.
// By parts, sigma = S_rest(T0) - S_rest(top) + [H / T] from T0 to top + the integral of H / T^2 (Cp
// has the cubic's critical divergence near Tc on top of Watson's, H neither), in y = (Tc - t)^(1/3),
// where Watson's (Tc - t)^0.38 leaves the integrand smooth; in `panels` pieces of Gauss' rule.
double SigmaTo(const Component& c, double T0, double top, int panels) {
    static const Quadrature q;
    auto rest = [&](double t) { return LiquidAt(c, GasAt(c, t), t, kPref, false); };
    const Pure from = rest(T0), to = rest(top);
    double sum = 0.0;
    auto over = [&](double a, double b, int pieces) {
        const double y0 = std::cbrt(c.tc - a), y1 = std::cbrt(c.tc - b), width = (y1 - y0) / pieces;
        double part = 0.0;
        for (int m = 0; m < pieces; ++m)
            for (int i = 0; i < Quadrature::kN; ++i) {
                const double y = y0 + width * (m + q.x[i]), t = c.tc - y * y * y;
                part -= q.w[i] * rest(t).h / (t * t) * 3 * y * y;
            }
        sum += part * width;
    };
    // Split where the saturated vapour's slopes break (VapourEdgeOf): across the alcohols' one panel's
    // error moved with top, and methanol's liquid at 0.9-0.95 Tc took dH/dT and dS/dT 1e-4 off
    // differences of its H and S (the heavy join's H reads S).
    const std::optional<double> edge = VapourEdgeOf(c);
    if (edge && std::fmin(T0, top) < *edge && *edge < std::fmax(T0, top))
        over(T0, *edge, panels), over(*edge, top, panels);
    else
        over(T0, top, panels);
    return from.s - to.s + to.h / top - from.h / T0 + sum;
}

double EntropyOfItsHeat(const Component& c, double T0, double T) {
    const double top = std::fmin(T, c.tc);
    if (top == T0) return 0.0;
    if (top == c.tc) {
        // From Tc on (and a correlation's liquid's anchor) one constant per component, worked out once
        // per thread and finely: where p* = min(Psat, Pc) reaches Pc just below Tc, H has a kink.
        thread_local std::vector<std::pair<const Component*, double>> known;
        for (const auto& [k, sigma] : known)
            if (k == &c) return sigma;
        return known.emplace_back(&c, SigmaTo(c, T0, top, 64)).second;
    }
    // By component and T (bit for bit), as the correlation's integrals: the quadrature is a point's price.
    struct Kept {
        const Component* c;
        double T, sigma;
    };
    constexpr size_t kMost = 16;
    thread_local Kept kept[kMost];
    thread_local size_t count = 0;
    for (size_t e = 0; e < std::min(count, kMost); ++e)
        if (kept[e].c == &c && std::memcmp(&kept[e].T, &top, sizeof top) == 0) return kept[e].sigma;
    const double sigma = SigmaTo(c, T0, top, 1);
    kept[count % kMost] = {&c, top, sigma};
    ++count;
    return sigma;
}

// The entropy its heat gives, into a liquid of LiquidAt's (only an entropy asks: the quadrature is
// most of a point's price, and H and Cp do not need it).
void TakeEntropyOfItsHeat(const Component& c, double T, Pure& p) {
    const LiquidCp* k = OwnLiquidCp(c);
    const double from = k ? Handover(c, *k) : c.tc;
    if (k) p.s -= EntropyOfItsHeat(c, from, c.tc);
    if (!k || T > from) p.s += EntropyOfItsHeat(c, from, T), p.dsT = p.cp / T;
}

Pure PureOf(const Component& c, Phase phase, double T, double P);

// A phase's H, S and Cp are asked for in turn at one T and P, and the vapour's and the liquid's
// enthalpies of a flash at each of its T: the last answers, by component, phase, T and P (bit for
// bit), serve again.
Pure PureAt(const Component& c, Phase phase, double T, double P) {
    struct Kept {
        const Component* c;
        Phase phase;
        double T, P;
        Pure pure;
    };
    constexpr size_t kMost = 128;
    thread_local std::vector<Kept> kept;
    thread_local size_t oldest = 0;
    for (const Kept& e : kept)
        if (e.c == &c && e.phase == phase && std::memcmp(&e.T, &T, sizeof T) == 0 && std::memcmp(&e.P, &P, sizeof P) == 0)
            return e.pure;
    const Pure pure = PureOf(c, phase, T, P);
    if (kept.size() < kMost) kept.push_back({&c, phase, T, P, pure});
    else kept[oldest] = {&c, phase, T, P, pure}, oldest = (oldest + 1) % kMost;
    return pure;
}

// The phase a component takes on its own: vapour above its vapour pressure, else liquid.
Phase StableOf(const Component& c, double T, double P) {
    const std::optional<LnPsat> lnPsat = VapourPressure(c, T);
    const double psat = lnPsat ? std::exp(lnPsat->v) : 0.0;
    return psat > P ? Phase::Vapour : Phase::Liquid;
}

Pure PureOf(const Component& c, Phase phase, double T, double P) {
    if (phase == Phase::Stable) phase = StableOf(c, T, P);
    const double Tr = kTref, Pr = kPref;
    if (phase == Phase::Solid) {
        const double vs = c.mw / c.rhoSolid;
        return {c.hf - c.hvap + c.cpSolid * (T - Tr) + vs * (P - Pr), c.cpSolid, vs,
                c.s0 - c.hvap / Tr + c.cpSolid * std::log(T / Tr), c.cpSolid / T, 0.0, c.cpSolid, 0.0, 0.0};
    }
    const Gas g = GasAt(c, T);
    if (phase == Phase::IdealGas) return {g.h, g.cp, 0.0, g.s - kR * std::log(P / Pr), g.cp / T, -kR / P, g.cp, g.dcp, 0.0};
    if (phase == Phase::Vapour) {
        // The pure real gas: the ideal one and its departures.
        const Departure d = VapourDeparture({&c}, {1.0}, T, P);
        return {g.h + d.h.v, g.cp + d.h.dT, d.h.dP, g.s - kR * std::log(P / Pr) + d.s.v, (g.cp + d.h.dT) / T,
                -kR / P + d.s.dP, g.cp + d.cp.v, g.dcp + d.cp.dT, d.cp.dP};
    }
    if (c.tb > 0) return LiquidAt(c, g, T, P);
    return {g.h - c.hvap + c.vliq * (P - Pr), g.cp, c.vliq, g.s - c.hvap / Tr, g.cp / T, 0.0, g.cp, g.dcp, 0.0};
}

// -R sum u ln u of u = x / sum x, added to an entropy, with its derivatives by x as given:
// d/dx_k = -R (ln u_k - sum_j u_j ln u_j) / sum x.
void AddMixing(Value& s, const Fractions& x) {
    double total = 0.0, mean = 0.0;
    for (double v : x) total += v;
    if (!(total > 0)) return;
    for (double v : x)
        if (v > 0) mean += v / total * std::log(v / total);
    s.v -= kR * mean;
    for (size_t i = 0; i < x.size(); ++i)
        if (x[i] > 0) s.dx[i] -= kR * (std::log(x[i] / total) - mean) / total;
}

// The real vapour: the ideal gas's value and the cubic's departure `of` it.
void AddDeparture(Value& v, const Value& of) {
    v.v += of.v, v.dT += of.dT, v.dP += of.dP;
    for (size_t i = 0; i < v.dx.size() && i < of.dx.size(); ++i) v.dx[i] += of.dx[i];
}
Phase IdealOf(Phase phase) { return phase == Phase::Vapour ? Phase::IdealGas : phase; }

// The liquid's excess over the ideal solution, from the activity model's g = G^E / RT (equilibrium.h):
//   H^E = -R T^2 g',  Cp^E = dH^E/dT = -R (2 T g' + T^2 g''),  S^E = (H^E - G^E) / T = -R (g + T g')
// added to a value of kind `of`, with its T slope and fraction derivatives.
enum class Excessive { Enthalpy, HeatCapacity, Entropy };
void AddExcess(Value& v, const Components& cs, const Fractions& x, double T, Excessive of) {
    const Excess e = LiquidExcess(cs, x, T);
    // The coefficients of g and its T derivatives in the value (c) and in its T slope (s).
    double c[3] = {0, 0, 0}, s[4] = {0, 0, 0, 0};
    const double T2 = T * T;
    if (of == Excessive::Enthalpy) c[1] = -kR * T2, s[1] = -2 * kR * T, s[2] = -kR * T2;
    if (of == Excessive::HeatCapacity) c[1] = -2 * kR * T, c[2] = -kR * T2, s[1] = -2 * kR, s[2] = -4 * kR * T, s[3] = -kR * T2;
    if (of == Excessive::Entropy) c[0] = -kR, c[1] = -kR * T, s[1] = -2 * kR, s[2] = -kR * T;
    for (size_t m = 0; m < 3; ++m) v.v += c[m] * e.g[m];
    for (size_t m = 0; m < 4; ++m) v.dT += s[m] * e.g[m];
    for (size_t k = 0; k < v.dx.size(); ++k)
        for (size_t m = 0; m < 3; ++m) v.dx[k] += c[m] * e.dx[k * 3 + m];
}

// Cp of the phase's ideal counterpart (the ideal gas for the vapour), weighted.
Value IdealHeatCapacity(const Components& cs, const Fractions& x, Phase phase, double T, double P) {
    return Weighted(cs, x, [&](const Component& c) {
        const Pure p = PureAt(c, IdealOf(phase), T, P);
        return Value{p.cp, p.dcpT, p.dcpP, {}};
    });
}

// A liquid's H, S or Cp on the activity model's basis or, `cubic`, on the cubic's liquid root (the
// ideal gas and its departures, as the vapour on its own root).
Value LiquidOn(const Components& cs, const Fractions& x, double T, double P, bool cubic, Excessive of, bool anchored = true);

// The pure liquid's Gibbs energy on the activity basis less the cubic's, at its vapour curve's p* =
// min(Psat, Pc): a T-only term a_i(T) in the cubic liquid's G, so that along the curve the two bases
// have one G and differ only in how they take pressure. Where it fades, the cubic's vapour-curve term
// goes with it (AnchorAt). Faded out over 0.7-1.0 Tc (both meet the
// vapour there; a heavy fluid alone later, HeavyAnchorFadeFrom) and 0 past Tc. Its third slope by
// differences of the second.
struct Anchor {
    double v = 0.0, d1 = 0.0, d2 = 0.0, d3 = 0.0;
};
// The fraction of the liquid's Tc at which a component's anchor starts to fade. Methane's and the
// lightest ones' (Tc below 150 K) from 0.4: their Cp is the smallest against the two bases' difference
// in Cp, which the fade hands over (FadeCorrection), and from 0.7 they kept up to 7% more of it.
double AnchorFadeFrom(const Component& c) { return c.tc < 150.0 || std::string_view(c.name) == "METHANE" ? 0.4 : 0.7; }
// What a light one's start counts for in the start of a mixture's heavier components (AddAnchor): from
// its own 0.4 methane moved heptane's anchor in a methane/heptane liquid earlier by up to 0.18 MJ/kmol
// in H over its heavy join, where the flash's H and S then fell with T 13 and 12 times on bench/thermo-
// sweep --fine (2 and 2 from these, which the start had before it moved; 5 and 5 from their own 0.7).
bool OwnFadeStart(const Component& c) { return AnchorFadeFrom(c) < 0.7; }
double LentFadeFrom(const Component& c) {
    if (!OwnFadeStart(c)) return AnchorFadeFrom(c);
    const std::string_view name = c.name;
    return name == "HYDROGEN" ? 0.5 : name == "METHANE" ? 0.6 : 0.7;
}
// A heavy liquid's components (HeavyLiquid) keep their anchors to 0.85 Tc: faded from 0.7, the fade's slopes
// in Cp put its liquid 15-30% off its published heat capacity at 0.75-0.8 Tc. TiCl4's, whose table Cp is
// one constant, stands near -0.4 MJ/kmol up to Tc: over 0.15 Tc its fade's slopes would take Cp below 0,
// so it fades from 0.6.
double HeavyAnchorFadeFrom(const Component& c) { return std::string_view(c.name) == "TICL4" ? 0.6 : 0.85; }
// Over the last kHeavyFadeOther of a joined liquid's heavy fraction its heavy components' fade starts go
// over to a heavy liquid's (AddAnchor), as kShareOther does the light liquid's share at the other end.
constexpr double kHeavyFadeOther = 0.1;
// Over the last kOwnStartBand of a component's Tc a liquid's Tm nears, its fade's start goes over from
// the liquid's to its own (AddAnchor), as there its fade by Tm meets its fade by its own Tc: with the
// liquid's start to the end, methane/ethane/heptane's liquid at 100 bar and 240 K leapt by 12.5 kJ/kmol
// in H where Tm crossed ethane's Tc.
constexpr double kOwnStartBand = 0.05;
// The cubic liquid's vapour-curve term R T t(T) in G (LiquidCurveTerm) and its first three T slopes.
Anchor CurveOf(const Component& c, double T) {
    const LnPhiSat3 t = LiquidCurveTerm(c, T);
    return {kR * T * t.v, kR * (t.v + T * t.d1), kR * (2 * t.d1 + T * t.d2), kR * (3 * t.d2 + T * t.d3)};
}
// A light component's liquid (Tc below kCubicLiquidTc) takes from the activity basis its H and S at p*
// and from the cubic their change from p* to P: H = H_c(P) + H_a(p*) - H_c(p*), S alike plus tau(T),
// which makes the two one Gibbs energy's: tau = -integral from T to Tc of (V_a - V_c) p*' / t dt (V_a
// the basis's table volume, V_c the cubic liquid's, both at p*; 0 at Tc, where the bases meet).
// Anchored on G at p* alone, its S took -(V_a - V_c) p*' in place of tau, 8 kJ/kmol/K for methane at
// Tc (V_c there is two and a half times the table's), which only the fade closed: methane's Cp at 300
// bar swung from 70 to 19 kJ/kmol/K over 0.7-0.86 Tc. A heavy component keeps G at p*: its join onto
// the cubic reads the two bases' G apart (HeavyLiquidOf), where tau would put some 0.2 MJ/kmol.
// CO2 keeps G at p* too: its throttle from 25 C and 73 bar, near its Tc, to 20 bar took VF 0.41 -> 0.44
// (published saturation enthalpies give about 0.38).
bool HoldsItsHeat(const Component& c) { return c.tc < kCubicLiquidTc && std::string_view(c.name) != "CO2"; }
constexpr double kVolumeEntropyTop = 0.95;
// tau' = (V_a - V_c) p*' / T.
double VolumeSlope(const Component& c, double t) {
    const std::optional<LnPsat> l = VapourPressure(c, t);
    if (!l) return 0.0;
    const double psat = std::exp(l->v);
    if (psat < 100.0 || psat > c.pc) return 0.0;   // where AnchorAt holds p*, it has no slope
    const double dv = c.vliq - kR * t * PureLiquidZ(c, t, psat) / psat;
    return dv * psat * l->dT / t;
}
// Gauss' two points over [a, b]: a node's step to the next and a T's from its node alike.
double VolumeStep(const Component& c, double a, double b) {
    const double m = 0.5 * (a + b), d = (b - a) * (0.5 / std::sqrt(3.0));
    return 0.5 * (b - a) * (VolumeSlope(c, m - d) + VolumeSlope(c, m + d));
}
// tau on nodes kVolumeNode of Tc apart up to Tc, with the vapour curve's knots and the ends of the
// slope (where p* leaves 100 Pa below and reaches Pc) among them, so that no step spans a kink:
// each node's tau the one below's plus VolumeStep between them, from kVolumeEntropyTop of Tc, whose
// tau (to Tc) is worked out finely. tau at T is its node's below plus VolumeStep from there, which
// meets every node and whose slope is the integrand's to (step / its scale)^4: quadrature from T to
// the top at each T took some 50 solves of the cubic a point, a third of a light-with-heavy flash.
constexpr double kVolumeNode = 0.0025;
struct VolumeTable {
    const Component* c = nullptr;
    std::vector<double> t, tau;   // the nodes ascending
};
VolumeTable VolumeTableFor(const Component& c) {
    VolumeTable r{&c, {}, {}};
    const double top = kVolumeEntropyTop * c.tc, step = kVolumeNode * c.tc;
    const auto above = [&](double t, double p) {
        const std::optional<LnPsat> l = VapourPressure(c, t);
        return l && std::exp(l->v) >= p;
    };
    // Where p* crosses p on [lo, hi], if it does there.
    const auto crossing = [&](double lo, double hi, double p) -> std::optional<double> {
        if (above(lo, p) || !above(hi, p)) return std::nullopt;
        for (int it = 0; it < 100 && hi - lo > 1e-12 * c.tc; ++it) (above(0.5 * (lo + hi), p) ? hi : lo) = 0.5 * (lo + hi);
        return hi;
    };
    double bottom = 0.05 * c.tc;
    while (above(bottom, 100.0) && bottom > 1e-3) bottom *= 0.5;
    if (const std::optional<double> b = crossing(bottom, top, 100.0)) bottom = *b;
    std::vector<double>& t = r.t;
    t.push_back(bottom);
    for (double k : VapourCurveKnots(c).at) t.push_back(k);
    if (const std::optional<double> p = crossing(bottom, c.tc, c.pc)) t.push_back(*p);
    for (int j = 0; top - j * step > bottom; ++j) t.push_back(top - j * step);
    for (int j = 1; top + j * step < c.tc; ++j) t.push_back(top + j * step);
    t.push_back(c.tc);
    std::sort(t.begin(), t.end());
    t.erase(std::remove_if(t.begin(), t.end(), [&](double v) { return v < bottom || v > c.tc; }), t.end());
    t.erase(std::unique(t.begin(), t.end()), t.end());
    // From the top to Tc, the cubic's liquid root at p* ending near Tc (hydrogen's and CO's from
    // 0.96 Tc): in fine pieces of Gauss' sixteen points.
    static const QuadratureOf<16> q;
    auto piece = [&](double a, double b) {
        double sum = 0.0;
        for (int i = 0; i < q.kN; ++i) sum += q.w[i] * VolumeSlope(c, a + (b - a) * q.x[i]);
        return sum * (b - a);
    };
    constexpr int kPieces = 64;
    double rest = 0.0;
    for (int m = 0; m < kPieces; ++m) rest += piece(top + (c.tc - top) * m / kPieces, top + (c.tc - top) * (m + 1) / kPieces);
    r.tau.assign(t.size(), 0.0);
    const size_t at = std::lower_bound(t.begin(), t.end(), top) - t.begin();
    r.tau[at] = -rest;
    for (size_t i = at; i > 0; --i) r.tau[i - 1] = r.tau[i] - VolumeStep(c, t[i - 1], t[i]);
    for (size_t i = at + 1; i < t.size(); ++i) r.tau[i] = r.tau[i - 1] + VolumeStep(c, t[i - 1], t[i]);
    return r;
}
// Each component's table of a kind, built once on its first use by any thread and shared (each thread
// keeps the ones it has looked up).
template <class Table>
const Table& SharedTableOf(const Component& c, Table (*build)(const Component&)) {
    thread_local std::vector<const Table*> mine;
    for (const Table* e : mine)
        if (e->c == &c) return *e;
    static std::mutex guard;
    static std::deque<Table>& all = *new std::deque<Table>;   // outlives every thread
    const std::lock_guard<std::mutex> lock(guard);
    auto e = std::find_if(all.begin(), all.end(), [&](const Table& k) { return k.c == &c; });
    if (e == all.end()) e = all.insert(all.end(), build(c));
    mine.push_back(&*e);
    return *e;
}
const VolumeTable& VolumeTableOf(const Component& c) { return SharedTableOf(c, VolumeTableFor); }
double VolumeEntropyAt(const Component& c, double T) {
    const VolumeTable& k = VolumeTableOf(c);
    if (!(T > k.t.front())) return k.tau.front();   // no slope below
    if (!(T < k.t.back())) return k.tau.back();
    const size_t i = std::upper_bound(k.t.begin(), k.t.end(), T) - k.t.begin() - 1;
    return k.tau[i] + VolumeStep(c, k.t[i], T);
}
double VolumeEntropy(const Component& c, double T) {
    return KeptAt(c, T, [&] { return VolumeEntropyAt(c, T); });
}
// Faded from `from` of Tc, or unfaded (none) below Tc where a mixture's liquid fades it instead
// (AddAnchor, which takes the curve term back): a_i and its first two slopes, exact. Along p*(T), on each basis dG/dT = -S + V p*' and
// d2G/dT2 = -dS/dT - 2 dS/dP p*' + dV/dP p*'^2 + V p*'' (dV/dT = -dS/dP). The second slope by
// differences of the first carried the roots' rounding into Cp (6e-12 of it from point to point, a
// quarter of a millionth of propane/hexane's dCp/dT at 40 C), and across the ends of methane's blended
// vapour curve (115 and 125 K) put its liquid's Cp off by up to 43 kJ/kmol/K within 0.05 K of them.
// With tau as given: the whole anchor, and apart what tau adds to it (-T tau, a light component's
// alone; the joined liquid's activity basis takes it too, HeavyLiquidOf), both on the same solves;
// how both move with tau (perTau) and tau's slope there.
struct AnchorTerms {
    Anchor whole, volume, perTau;
    double slope = 0.0;
};
// What turns a light component's faded anchor F a into one whose Cp is F times its own (FadeCorrection):
// the value and its three T slopes, and the slopes of the first three by the liquid's Tm and its from.
struct FadeTerms {
    double v = 0.0, d1 = 0.0, d2 = 0.0, d3 = 0.0, m[3] = {0, 0, 0}, f[3] = {0, 0, 0}, lin[2] = {0, 0};
};
FadeTerms FadeCorrection(const Component& c, double T, double tm, double from, bool raw = false);
AnchorTerms AnchorAt(const Component& c, double T, std::optional<double> from, double tau) {
    AnchorTerms r;
    if (!(c.tb > 0) || !(c.tc > 0) || !(c.pc > 0) || !(T < c.tc)) return r;
    const std::optional<LnPsat> l = VapourPressure(c, T);
    if (!l) return r;
    // Not below 100 Pa: far below a triple point p* leaves the cubic's liquid root nothing to resolve,
    // and a liquid's G hardly moves with P there.
    const double psat = std::exp(l->v), p = std::fmin(std::fmax(psat, 100.0), c.pc);
    const bool on = p == psat;
    const double dp = on ? psat * l->dT : 0.0, ddp = on ? psat * (l->dTT + l->dT * l->dT) : 0.0;
    thread_local Components one(1);
    static const Fractions x{1.0};
    one[0] = &c;
    const Value ha = LiquidOn(one, x, T, p, false, Excessive::Enthalpy, false),
                sa = LiquidOn(one, x, T, p, false, Excessive::Entropy, false),
                hc = LiquidOn(one, x, T, p, true, Excessive::Enthalpy, false),
                sc = LiquidOn(one, x, T, p, true, Excessive::Entropy, false);
    const double dv = (ha.dP - T * sa.dP) - (hc.dP - T * sc.dP);
    // dV/dP: the activity basis's table volume takes none; the cubic's V = Z R T / P.
    double dvP = 0.0;
    if (dp != 0) {
        const Departure e = SelflessLiquidDeparture(one, x, T, p);
        dvP = -kR * T * (e.zv.dP / p - e.zv.v / (p * p));
    }
    double d = (ha.v - T * sa.v) - (hc.v - T * sc.v), d1 = -(sa.v - sc.v) + dv * dp,
           d2 = -(sa.dT - sc.dT) - 2 * (sa.dP - sc.dP) * dp + dvP * dp * dp + dv * ddp;
    double v = 0.0, v1 = 0.0, v2 = 0.0, t = 0.0, t1 = 0.0;   // the Volume part; by tau
    if (HoldsItsHeat(c)) {
        // Less T tau: the slope -(S_a - S_c) - tau, the second -d(S_a - S_c)/dT along p* less tau' =
        // (V_a - V_c) p*' / T.
        const double e2 = -(sa.dP - sc.dP) * dp + dvP * dp * dp + dv * ddp + dv * dp / T;
        d -= T * tau, d1 -= dv * dp + tau, d2 -= e2;
        v = -(T * tau), v1 = -(dv * dp + tau), v2 = -e2;
        t = -T, t1 = -1.0;
        r.slope = dv * dp / T;
    }
    // What is faded is the whole difference from the cubic without its vapour-curve term g (the cubic
    // liquid's carries it), and g itself is taken back: faded apart, g's own narrow fade near Tc put
    // methane at 300 bar 30 kJ/kmol/K below its cubic's Cp at 0.96 Tc and as far above at 0.98.
    const Anchor g = CurveOf(c, T);
    const double w = d + g.v, w1 = d1 + g.d1, w2 = d2 + g.d2;
    // Faded out by the component's own reduced temperature from AnchorFadeFrom, with the C that keeps
    // the fade's slopes out of Cp (FadeCorrection).
    if (!from) {
        r.whole = {w, w1, w2}, r.volume = {v, v1, v2}, r.perTau = {t, t1, 0.0};
        return r;
    }
    const double span = (1 - *from) * c.tc, u = (T - *from * c.tc) / span;
    const FadeTerms k = FadeCorrection(c, T, c.tc, *from);
    if (!(u > 0)) {
        r.whole = {d + k.v, d1 + k.d1, d2 + k.d2}, r.volume = {v, v1, v2}, r.perTau = {t, t1, 0.0};
        return r;
    }
    const SmoothStep s = SmoothStepAt(u);
    const double fade = 1 - s.v, dfade = -s.d1 / span, ddfade = -s.d2 / (span * span);
    r.whole = {fade * w - g.v + k.v, fade * w1 + dfade * w - g.d1 + k.d1,
               fade * w2 + 2 * dfade * w1 + ddfade * w - g.d2 + k.d2};
    r.volume = {fade * v, fade * v1 + dfade * v, fade * v2 + 2 * dfade * v1 + ddfade * v};
    r.perTau = {fade * t, fade * t1 + dfade * t, 2 * dfade * t1 + ddfade * t};
    return r;
}
// An anchor's part: the whole, or (Volume) only what tau adds to it.
enum class Part { Whole, Volume };
struct Anchors {
    Anchor whole, volume;
};
Anchors AnchorSlopes(const Component& c, double T, std::optional<double> from) {
    // The third slope by differences of the second: on a step of 0.01 K, as the second carries no
    // roots' rounding to outweigh it, and methane's blended vapour curve (115-125 K) puts a fifth slope
    // in the second that took 6e-7 of its Cp's slope at 0.05 K.
    const double h = 0.01;
    const double tau = HoldsItsHeat(c) && T < c.tc ? VolumeEntropy(c, T) : 0.0;
    AnchorTerms at[5];
    for (int k = -2; k <= 2; ++k) at[k + 2] = AnchorAt(c, T + k * h, from, tau);
    // tau at T + k h from T's by the integral of the quartic through the five points' slopes (which
    // the solves there give): to rounding, where two-point rules over each step took 8 more solves.
    static constexpr double kTo[5][5] = {{-29.0 / 90, -62.0 / 45, -4.0 / 15, -2.0 / 45, 1.0 / 90},
                                         {19.0 / 720, -173.0 / 360, -19.0 / 30, 37.0 / 360, -11.0 / 720},
                                         {0, 0, 0, 0, 0},
                                         {11.0 / 720, -37.0 / 360, 19.0 / 30, 173.0 / 360, -19.0 / 720},
                                         {-1.0 / 90, 2.0 / 45, 4.0 / 15, 62.0 / 45, 29.0 / 90}};
    double fw[5], fv[5];
    for (int k = 0; k < 5; ++k) {
        double dt = 0.0;
        for (int j = 0; j < 5; ++j) dt += kTo[k][j] * at[j].slope;
        fw[k] = at[k].whole.d2 + h * dt * at[k].perTau.d2, fv[k] = at[k].volume.d2 + h * dt * at[k].perTau.d2;
    }
    Anchors r{at[2].whole, at[2].volume};
    r.whole.d3 = (8 * (fw[3] - fw[1]) - (fw[4] - fw[0])) / (12 * h);
    r.volume.d3 = (8 * (fv[3] - fv[1]) - (fv[4] - fv[0])) / (12 * h);
    return r;
}
Anchor Of(const Anchors& a, Part part) { return part == Part::Whole ? a.whole : a.volume; }
Anchor AnchorOf(const Component& c, double T, Part part) {
    return Of(KeptAt(c, T, [&] { return AnchorSlopes(c, T, AnchorFadeFrom(c)); }), part);
}
Anchor HeavyAnchorOf(const Component& c, double T, Part part) {
    return Of(KeptAt(c, T, [&] { return AnchorSlopes(c, T, HeavyAnchorFadeFrom(c)); }), part);
}
Anchor UnfadedAnchorOf(const Component& c, double T, Part part) {
    return Of(KeptAt(c, T, [&] { return AnchorSlopes(c, T, std::nullopt); }), part);
}

// A light component's unfaded anchor W = a~ (its whole, with no start heat) and its first two slopes
// on nodes kVolumeNode of Tc apart from kFadeTableFrom of Tc to below Tc, built once and shared as the
// volume tables are; between nodes the quintic that meets all three at both ends.
constexpr double kFadeTableFrom = 0.2;
// With each node the integrals of z^k W and z^k W' dt, k < kFadeMoments, z = t / Tc - y0, from the node
// nearest y0 (the middle of its own fade): the fade's integrals of C'' (FadeCorrection) are sums of
// them, the same at every Tm and start. About y0 its polynomials in z hold no large terms: in y = t /
// Tc, propane's (fade from 0.7) took a million times their value and put 0.2 J/kmol of rounding in H.
constexpr int kFadeMoments = 8;
using FadeMoments = std::array<double, kFadeMoments>;
struct FadeTable {
    const Component* c = nullptr;
    std::vector<double> t, w, w1, w2;
    std::vector<FadeMoments> mw, mw1;
    double y0 = 0.0;
};
std::array<double, 3> FadeTableAt(const FadeTable& k, double t);
// The moments over [lo, hi] within one interval: Gauss' seven points, exact for the quintic times y^7.
void AddFadeMoments(const FadeTable& k, double lo, double hi, FadeMoments& mw, FadeMoments& mw1) {
    static const QuadratureOf<7> q;
    const double h = hi - lo;
    if (!(h > 0)) return;
    for (int g = 0; g < q.kN; ++g) {
        const double tg = lo + h * q.x[g], y = tg / k.c->tc - k.y0;
        const std::array<double, 3> a = FadeTableAt(k, tg);
        double yk = h * q.w[g];
        for (int m = 0; m < kFadeMoments; ++m) mw[m] += yk * a[0], mw1[m] += yk * a[1], yk *= y;
    }
}
// The moments from the first node to t (held within the table): its node's and the rest.
void FadeMomentsTo(const FadeTable& k, double t, FadeMoments& mw, FadeMoments& mw1) {
    t = std::fmin(std::fmax(t, k.t.front()), k.t.back());
    const size_t i = std::min<size_t>(std::upper_bound(k.t.begin(), k.t.end(), t) - k.t.begin(), k.t.size() - 1) - 1;
    mw = k.mw[i], mw1 = k.mw1[i];
    AddFadeMoments(k, k.t[i], t, mw, mw1);
}
thread_local const Component* rawStartFor = nullptr;   // StartHeatOf gives it none while its table is built
FadeTable FadeTableFor(const Component& c) {
    FadeTable r{&c, {}, {}, {}, {}, {}, {}, 0.5 * (1 + AnchorFadeFrom(c))};
    if (!(c.tc < kCubicLiquidTc) || !(c.tb > 0) || !(c.tc > 0) || !(c.pc > 0)) return r;
    const Component* before = rawStartFor;
    rawStartFor = &c;
    const double step = kVolumeNode * c.tc;
    for (int j = 0;; ++j) {
        const double t = kFadeTableFrom * c.tc + j * step;
        if (!(t < c.tc - 0.5 * step)) break;
        const Anchor a = AnchorAt(c, t, std::nullopt, HoldsItsHeat(c) ? VolumeEntropy(c, t) : 0.0).whole;
        r.t.push_back(t), r.w.push_back(a.v), r.w1.push_back(a.d1), r.w2.push_back(a.d2);
    }
    rawStartFor = before;
    if (r.t.size() < 2) return r;
    r.mw.assign(r.t.size(), FadeMoments{}), r.mw1.assign(r.t.size(), FadeMoments{});
    for (size_t j = 1; j < r.t.size(); ++j) {
        r.mw[j] = r.mw[j - 1], r.mw1[j] = r.mw1[j - 1];
        AddFadeMoments(r, r.t[j - 1], r.t[j], r.mw[j], r.mw1[j]);
    }
    const size_t mid = std::min<size_t>(std::lower_bound(r.t.begin(), r.t.end(), r.y0 * c.tc) - r.t.begin(), r.t.size() - 1);
    const FadeMoments m0 = r.mw[mid], m1 = r.mw1[mid];
    for (size_t j = 0; j < r.t.size(); ++j)
        for (int m = 0; m < kFadeMoments; ++m) r.mw[j][m] -= m0[m], r.mw1[j][m] -= m1[m];
    return r;
}
const FadeTable& FadeTableOf(const Component& c) { return SharedTableOf(c, FadeTableFor); }
// W, W' and W'' at t inside the table: the quintic Hermite interpolant on its interval.
std::array<double, 3> FadeTableAt(const FadeTable& k, double t) {
    const size_t n = k.t.size();
    size_t i = std::upper_bound(k.t.begin(), k.t.end(), t) - k.t.begin();
    i = std::min(std::max<size_t>(i, 1), n - 1) - 1;
    const double h = k.t[i + 1] - k.t[i], x = (t - k.t[i]) / h, x2 = x * x, x3 = x2 * x, x4 = x3 * x, x5 = x4 * x;
    // The six basis polynomials and their first two slopes in x.
    const double b[6] = {1 - 10 * x3 + 15 * x4 - 6 * x5, x - 6 * x3 + 8 * x4 - 3 * x5, 0.5 * x2 - 1.5 * x3 + 1.5 * x4 - 0.5 * x5,
                         10 * x3 - 15 * x4 + 6 * x5, -4 * x3 + 7 * x4 - 3 * x5, 0.5 * x3 - x4 + 0.5 * x5};
    const double b1[6] = {-30 * x2 + 60 * x3 - 30 * x4, 1 - 18 * x2 + 32 * x3 - 15 * x4, x - 4.5 * x2 + 6 * x3 - 2.5 * x4,
                          30 * x2 - 60 * x3 + 30 * x4, -12 * x2 + 28 * x3 - 15 * x4, 1.5 * x2 - 4 * x3 + 2.5 * x4};
    const double b2[6] = {-60 * x + 180 * x2 - 120 * x3, -36 * x + 96 * x2 - 60 * x3, 1 - 9 * x + 18 * x2 - 10 * x3,
                          60 * x - 180 * x2 + 120 * x3, -24 * x + 84 * x2 - 60 * x3, 3 * x - 12 * x2 + 10 * x3};
    const double f[6] = {k.w[i], h * k.w1[i], h * h * k.w2[i], k.w[i + 1], h * k.w1[i + 1], h * h * k.w2[i + 1]};
    std::array<double, 3> r{0.0, 0.0, 0.0};
    for (int m = 0; m < 6; ++m) r[0] += b[m] * f[m], r[1] += b1[m] * f[m], r[2] += b2[m] * f[m];
    r[1] /= h, r[2] /= h * h;
    return r;
}
// With W = a~ + h - T s (its start heat) faded by F = 1 - s(r), r = (t / Tm - from) / (1 - from), the
// anchor F W carries into Cp the fade's own terms -T (2 F' W' + F'' W): the S and G the two bases
// part by over the fade, which its middle took out (methane's Cp at 300 bar 38% below its peak).
// C, with C'' = -(2 F' W' + F'' W) and C = C' = 0 at Tm, leaves (F W + C)'' = F W'': Cp takes F times
// the two bases' difference, and H and S meet the cubic's at Tm as before. Below the fade C is linear
// (0 where the start heat meets it, StartHeatOf). C(T) = the integral from T to Tm of (t - T) C''.
FadeTerms FadeCorrection(const Component& c, double T, double tm, double from, bool raw) {
    FadeTerms r;
    if (!(c.tc < kCubicLiquidTc) || !(from < 1) || !(tm > 0)) return r;
    const FadeTable& k = FadeTableOf(c);
    if (k.t.size() < 2) return r;
    const StartHeat o = StartHeatOf(c);
    const double kk = 1 / (1 - from), rt = kk / tm, ts = from * tm;
    // C'' at t, its slopes by Tm and by from, and (third) C''' at t.
    auto at = [&](double t, bool third) {
        const std::array<double, 3> a = FadeTableAt(k, t);
        const double w = a[0] + o.h - t * o.s, w1 = a[1] - o.s, w2 = a[2];
        const double u = (t / tm - from) * kk;
        const SmoothStep s = SmoothStepAt(u);
        const double rm = -rt * t / tm, rtm = -rt / tm, rf = (u - 1) * kk, rtf = rt * kk;
        std::array<double, 4> e{2 * s.d1 * rt * w1 + s.d2 * rt * rt * w,
                                2 * s.d2 * rm * rt * w1 + 2 * s.d1 * rtm * w1 + s.d3 * rm * rt * rt * w + 2 * s.d2 * rt * rtm * w,
                                2 * s.d2 * rf * rt * w1 + 2 * s.d1 * rtf * w1 + s.d3 * rf * rt * rt * w + 2 * s.d2 * rt * rtf * w,
                                0.0};
        if (third) e[3] = 3 * s.d2 * rt * rt * w1 + 2 * s.d1 * rt * w2 + s.d3 * rt * rt * rt * w;
        return e;
    };
    // C'' (and its slopes by Tm and from) is A(z) w' + B(z) w, A and B polynomials in z = t / Tc - y0
    // through u = al z + be: its integrals and those of t C'' from a to t2 are sums of the table's moments.
    const double al = kk * c.tc / tm, be = (c.tc * k.y0 / tm - from) * kk, rtm = -rt / tm, rtf = rt * kk;
    using Poly = std::array<double, kFadeMoments>;
    auto inZ = [&](std::initializer_list<double> cu) {   // a polynomial in u, low order first
        Poly p{};
        for (auto it = cu.end(); it != cu.begin();) {
            const double cj = *--it;
            for (int m = kFadeMoments - 1; m > 0; --m) p[m] = be * p[m] + al * p[m - 1];
            p[0] = be * p[0] + cj;
        }
        return p;
    };
    auto sum = [](const Poly& p, double a, const Poly& q, double b, double l0 = 1.0, double l1 = 0.0) {
        Poly r{};   // a p (l0 + l1 z) + b q
        for (int m = 0; m < kFadeMoments; ++m) r[m] = a * (l0 * p[m] + (m > 0 ? l1 * p[m - 1] : 0.0)) + b * q[m];
        return r;
    };
    const Poly s1 = inZ({0, 0, 0, 140, -420, 420, -140}), s2 = inZ({0, 0, 420, -1680, 2100, -840}),
               s3 = inZ({0, 840, -5040, 8400, -4200});
    const Poly zero{};
    // rm = -rt t / Tm, rf = (u - 1) k: linear in z.
    const double rm1 = -rt * c.tc / tm, rm0 = rm1 * k.y0, rf0 = (be - 1) * kk, rf1 = al * kk, tref = c.tc * k.y0;
    const Poly A[3] = {sum(s1, 2 * rt, zero, 0.0), sum(s2, 2 * rt, s1, 2 * rtm, rm0, rm1), sum(s2, 2 * rt, s1, 2 * rtf, rf0, rf1)};
    const Poly B[3] = {sum(s2, rt * rt, zero, 0.0), sum(s3, rt * rt, s2, 2 * rt * rtm, rm0, rm1),
                       sum(s3, rt * rt, s2, 2 * rt * rtf, rf0, rf1)};
    const double t2 = std::fmin(tm, k.t.back());
    FadeMoments top, top1;
    FadeMomentsTo(k, t2, top, top1);
    auto integrals = [&](double a, double* i0, double* i1) {
        for (int m = 0; m < 3; ++m) i0[m] = i1[m] = 0.0;
        if (!(t2 > a)) return;
        FadeMoments mw, mw1;
        FadeMomentsTo(k, a, mw, mw1);
        // Of w = W + h - t s and w' = W' - s: the table's and the start heat's, z^k dt exactly.
        double p[kFadeMoments + 1], za = a / c.tc - k.y0, zb = t2 / c.tc - k.y0, pa = za, pb = zb;
        for (int m = 0; m <= kFadeMoments; ++m) p[m] = c.tc * (pb - pa) / (m + 1), pa *= za, pb *= zb;
        for (int m = 0; m < kFadeMoments; ++m) {
            mw[m] = top[m] - mw[m] + (o.h - o.s * tref) * p[m] - o.s * c.tc * p[m + 1];
            mw1[m] = top1[m] - mw1[m] - o.s * p[m];
        }
        for (int e = 0; e < 3; ++e)
            for (int m = 0; m < kFadeMoments; ++m) {
                i0[e] += A[e][m] * mw1[m] + B[e][m] * mw[m];
                if (m + 1 < kFadeMoments) i1[e] += c.tc * (A[e][m] * mw1[m + 1] + B[e][m] * mw[m + 1]);
            }
        for (int e = 0; e < 3; ++e) i1[e] += tref * i0[e];   // t = Tc z + tref
    };
    double f0[3], f1[3];   // from the fade's start: C below it is linear, C_l = f1 - T f0
    integrals(std::fmax(ts, k.t.front()), f0, f1);
    const double cl = f1[0] - T * f0[0], cl1 = -f0[0];
    r.lin[0] = cl, r.lin[1] = cl1;
    if (raw) return r;
    if (!(T > ts) || !(T < tm)) return r;   // 0 below the fade (the anchor there is W) and past Tm
    double i0[3], i1[3];
    integrals(std::fmax(T, k.t.front()), i0, i1);
    double C[3] = {i1[0] - T * i0[0], -i0[0], 0.0}, C3 = 0.0, Cm[3] = {i1[1] - T * i0[1], -i0[1], 0.0},
           Cf[3] = {i1[2] - T * i0[2], -i0[2], 0.0};
    if (T > k.t.front() && T < k.t.back()) {
        const std::array<double, 4> e = at(T, true);
        C[2] = e[0], C3 = e[3], Cm[2] = e[1], Cf[2] = e[2];
    }
    // Less F C_l: F = 1 - s(r) at T and its slopes, by T and by Tm and from.
    const double u = (T / tm - from) * kk;
    const SmoothStep s = SmoothStepAt(u);
    const double F = 1 - s.v, F1 = -s.d1 * rt, F2 = -s.d2 * rt * rt, F3 = -s.d3 * rt * rt * rt;
    r.v = C[0] - F * cl, r.d1 = C[1] - F1 * cl - F * cl1, r.d2 = C[2] - F2 * cl - 2 * F1 * cl1,
    r.d3 = C3 - F3 * cl - 3 * F2 * cl1;
    const double rp[2] = {-rt * T / tm, (u - 1) * kk}, rtp[2] = {-rt / tm, rt * kk};
    const double* Cp[2] = {Cm, Cf};
    double* out[2] = {r.m, r.f};
    for (int p = 0; p < 2; ++p) {
        const double Fp = -s.d1 * rp[p], F1p = -(s.d2 * rp[p] * rt + s.d1 * rtp[p]),
                     F2p = -(s.d3 * rp[p] * rt * rt + 2 * s.d2 * rt * rtp[p]);
        const double clp = f1[1 + p] - T * f0[1 + p], cl1p = -f0[1 + p];
        out[p][0] = Cp[p][0] - Fp * cl - F * clp;
        out[p][1] = Cp[p][1] - F1p * cl - F1 * clp - Fp * cl1 - F * cl1p;
        out[p][2] = Cp[p][2] - F2p * cl - F2 * clp - 2 * F1p * cl1 - 2 * F1 * cl1p;
    }
    return r;
}

}  // namespace

// A light liquid's H and S at its anchor's start. Its published liquid, H from the normal boiling
// point on the ideal gas and S from Tc, stood apart from its cubic's at the fade's start (methane's G
// 89 kJ/kmol over at 0.6 Tc, with almost no S), and the fade's slopes, taking that out, took Cp at 300
// bar 54% below its running peak (ethane's 17%, nitrogen's 24%). Constants in H and S that make the
// two bases one G and one S there leave the fade only what their heat capacities part by after it
// (the C of FadeCorrection 0 below its start). Taken where the heat of vaporisation at the normal boiling
// point stays within 3% of the table's (the liquids on a published Cp and a vapour curve to Tc: methane
// 8.353 MJ/kmol against 8.19, propane 18.76 against 19.04); 0 elsewhere.
StartHeat StartHeatOf(const Component& c) {
    if (&c == rawStartFor) return {};
    thread_local std::vector<std::pair<const Component*, StartHeat>> known;
    for (const auto& [k, v] : known)
        if (k == &c) return v;
    const size_t at = known.size();
    known.emplace_back(&c, StartHeat{});   // the basis without it while it is worked out
    if (!HoldsItsHeat(c) || !OwnLiquidCp(c) || !CurveToCritical(c) || !(c.tb > 0) || !(c.tc > 0)) return {};
    // What C comes to at the fade's start with no start heat (its h adds -1 to C there, its s T0, and s
    // 1 to C'): those make it 0 with its slope, so that below the start the two bases are one.
    const double T0 = AnchorFadeFrom(c) * c.tc;
    const FadeTerms w = FadeCorrection(c, T0, c.tc, AnchorFadeFrom(c), true);
    const StartHeat r{w.lin[0] - T0 * w.lin[1], -w.lin[1]};
    const std::optional<LnPsat> l = VapourPressure(c, c.tb);
    if (!l) return {};
    thread_local Components one(1);
    static const Fractions x{1.0};
    one[0] = &c;
    const double p = std::exp(l->v), heat = PureAt(c, Phase::Vapour, c.tb, p).h - LiquidOn(one, x, c.tb, p, false, Excessive::Enthalpy, false).v;
    if (!(std::fabs(heat - r.h - c.hvapB) < 0.03 * c.hvapB)) return {};
    known[at].second = r;
    return r;
}

namespace {
// Into the activity basis's pure liquid of LiquidAt's.
void TakeStartHeat(const Component& c, Pure& p) {
    const StartHeat o = StartHeatOf(c);
    p.h += o.h, p.s += o.s;
}

// Water's liquid goes over from the activity basis to the 1995 formulation's (water95.h, its
// departures on the routines' ideal gas) over kWater95From-kWater95To of its Tc: past 0.9 Tc Watson's
// heat and the vapour curve carried past Tc put it megajoules off (at 300 bar +7-8 MJ/kmol between
// 646 and 650 K, 10 above the formulation past Tc) and its saturated Cp 10-37% under over 0.93-0.98
// Tc. By its share w (Water95LiquidShare, realgas.h) the liquid is the formulation's less (1 - w)
// times the activity liquid's gap under it at the band's start, carried on (BandGap); Cp = dH/dT gains
// w' times that gap, at 0.88 Tc 12-26 kJ/kmol at Psat-300 bar. Its fugacity is the formulation's too
// (PoyntingOf), and past Tc the vapour's (realgas.cpp): one fluid.
// The formulation's liquid at t and p, its p* = min(Psat, Pc) taken along its slope from T.
std::optional<water95::Fluid> Water95FluidAt(const Component& c, double T, double t, double p) {
    const std::optional<LnPsat> l = VapourPressure(c, T);
    if (!l) return std::nullopt;
    const double psat = std::exp(l->v), pstar = std::fmin(psat, c.pc), dpstar = psat < c.pc ? psat * l->dT : 0.0;
    return water95::FluidAt(t, p, pstar + dpstar * (t - T), dpstar, true);
}
std::optional<Pure> Water95LiquidOf(const Component& c, double T, double P, bool cp) {
    auto at = [&](double t, double p) -> std::optional<Pure> {
        const std::optional<water95::Fluid> f = Water95FluidAt(c, T, t, p);
        if (!f) return std::nullopt;
        const Gas g = GasAt(c, t);
        return Pure{g.h + f->h, g.cp + f->hT, f->hP, g.s - kR * std::log(p / kPref) + f->s, g.cp / T + f->sT,
                    -kR / p + f->sP, g.cp + f->cp, 0.0, 0.0};
    };
    std::optional<Pure> f = at(T, P);
    if (!f || !cp) return f;
    // Cp's own slopes by differences: the formulation's third derivatives are not carried.
    const double dt = 0.01, dp = 1e-4 * P;
    const std::optional<Pure> up = at(T + dt, P), down = at(T - dt, P), high = at(T, P + dp), low = at(T, P - dp);
    if (up && down) f->dcpT = (up->cp - down->cp) / (2 * dt);
    if (high && low) f->dcpP = (high->cp - low->cp) / (2 * dp);
    return f;
}
// What a pure liquid on the activity basis takes over PureAt's (its entropy of heat in S, its start
// terms, water's shift and, `near`, water's blend near Tc): one liquid whichever path asks for it.
void TakeActivityLiquid(const Component& c, double T, double P, Excessive of, Pure& p, bool near = true);
// The activity liquid's gap under the formulation's at the band's start T0 and P, carried across the
// band: blended as it stood, the gap grew with the activity liquid's Cp, 20% short of the
// formulation's by 0.95 Tc on the saturation line and, compressed past 605 K, a third of it (Tait's
// volume near Tc), and Cp took w' times it: 6-14% over at 615-630 K and 300 bar. The gap's Cp, D0 at
// T0, fades as T D0 / T0 (1 - u)^3, u = (T - T0) / (kWater95GapFade Tc), so that Cp is continuous at
// T0; H, S and G are that Cp's: the gap stays within D0 L / 4 of its value at T0.
struct BandGap {
    double h, s, g, cp, dcpT;   // at T
    double hP, sP, gP, cpP;     // their P slopes
};
struct GapAtStart {
    double h, s, cp, hP, sP, cpP;
};
// Its S only where an entropy asks (its entropy of heat is a quadrature, once per thread).
GapAtStart Water95GapAtStart(const Component& c, double P, bool entropy) {
    const double t0 = kWater95From * c.tc;
    const std::optional<Pure> f = Water95LiquidOf(c, t0, P, true);
    if (!f) return {};
    Pure a = PureAt(c, Phase::Liquid, t0, P);
    TakeActivityLiquid(c, t0, P, entropy ? Excessive::Entropy : Excessive::Enthalpy, a, false);
    return {f->h - a.h, f->s - a.s, f->cp - a.cp, f->dhP - a.dhP, f->dsP - a.dsP, f->dcpP - a.dcpP};
}
BandGap Water95GapAt(const Component& c, const GapAtStart& z, double T) {
    const double t0 = kWater95From * c.tc, L = kWater95GapFade * c.tc, u = std::fmin((T - t0) / L, 1.0), r = 1 - u;
    const double chi = r * r * r, dchi = -3 * r * r / L;
    const double i1 = (1 - r * r * r * r) / 4, i2 = ((T - t0) / L - (1 - r * r * r * r * r) / 5) / 4;
    const double k = T * L * i1 - L * L * i2;   // the gap's H less its value at T0, over D0 / T0
    const double d = z.cp / t0, dP = z.cpP / t0;
    BandGap b;
    b.h = z.h + d * k, b.s = z.s + d * L * i1, b.g = b.h - T * b.s;
    b.cp = T * d * chi, b.dcpT = d * (chi + T * dchi);
    b.hP = z.hP + dP * k, b.sP = z.sP + dP * L * i1, b.gP = b.hP - T * b.sP, b.cpP = T * dP * chi;
    return b;
}
// The entropy that makes the blend one Gibbs energy's: blended as they stand, T dS/dT fell short of
// dH/dT by w' G, G the gap's, so S takes the integral of w' G / t over the band up to T at P, and its P
// slope that of w' G_P / t. With water's shift in S (kWaterLiquidEntropyShift) the whole band's
// integral is nil at Pc, so there the band's top is the formulation's liquid, at Tc its vapour, and
// below the band the activity basis's S is untouched.
struct BandEntropy {
    double v, dP;
};
BandEntropy Water95BandEntropy(const Component& c, const GapAtStart& z, double T) {
    static const Quadrature q;
    const double from = kWater95From * c.tc, to = std::fmin(T, kWater95To * c.tc);
    BandEntropy e{0.0, 0.0};
    auto over = [&](double lo, double hi) {
        for (int i = 0; i < Quadrature::kN; ++i) {
            const double t = lo + (hi - lo) * q.x[i], w1 = Water95LiquidShare(c, t).d1;
            const BandGap b = Water95GapAt(c, z, t);
            e.v += (hi - lo) * q.w[i] * w1 * b.g / t;
            e.dP += (hi - lo) * q.w[i] * w1 * b.gP / t;
        }
    };
    // Split where the gap's Cp has faded: its G has a third-order kink there.
    const double faded = from + kWater95GapFade * c.tc;
    if (faded < to) over(from, faded), over(faded, to);
    else over(from, to);
    return e;
}

void TakeWater95Blend(const Component& c, double T, double P, Excessive of, const SmoothStep& w, Pure& p) {
    const bool cp = of == Excessive::HeatCapacity;
    const std::optional<Pure> f = KeptBy(c, std::array<double, 3>{T, P, cp ? 1.0 : 0.0}, [&] { return Water95LiquidOf(c, T, P, cp); });
    if (!f) return;
    const bool entropy = of == Excessive::Entropy;
    const GapAtStart z = KeptBy(c, std::array<double, 2>{P, entropy ? 1.0 : 0.0}, [&] { return Water95GapAtStart(c, P, entropy); });
    const BandGap b = Water95GapAt(c, z, T);
    const double w0 = 1 - w.v, w1 = w.d1, w2 = w.d2;
    p.h = f->h - w0 * b.h;
    p.dhT = f->dhT - w0 * b.cp + w1 * b.h;
    p.dhP = f->dhP - w0 * b.hP;
    p.s = f->s - w0 * b.s;
    p.dsT = f->dsT - w0 * b.cp / T + w1 * b.s;
    p.dsP = f->dsP - w0 * b.sP;
    p.cp = f->cp - w0 * b.cp + w1 * b.h;
    p.dcpT = f->dcpT - w0 * b.dcpT + 2 * w1 * b.cp + w2 * b.h;
    p.dcpP = f->dcpP - w0 * b.cpP + w1 * b.hP;
    if (!entropy) return;
    const BandEntropy e = KeptBy(c, std::array<double, 2>{T, P}, [&] { return Water95BandEntropy(c, z, T); });
    p.s += e.v, p.dsP += e.dP;
    p.dsT += w1 * b.g / T;
}
void TakeWater95(const Component& c, double T, double P, Excessive of, Pure& p) {
    if (&c != FreeWater()[0]) return;
    if (const SmoothStep w = Water95LiquidShare(c, T); w.v > 0) TakeWater95Blend(c, T, P, of, w, p);
}
void TakeActivityLiquid(const Component& c, double T, double P, Excessive of, Pure& p, bool near) {
    if (!(c.tb > 0)) return;
    if (of == Excessive::Entropy) TakeEntropyOfItsHeat(c, T, p);
    TakeStartHeat(c, p);
    if (&c == FreeWater()[0]) p.h += kWaterLiquidShift, p.s += kWaterLiquidEntropyShift;
    if (near) TakeWater95(c, T, P, of, p);
}

// What a term g(T) of G adds to H (g - T g'), S (-g') or Cp (-T g''), and to its T slope (given dT):
// g[0..3] the term and its three T slopes (the fraction slopes need g[0..2] alone).
void AddGibbsTerm(Excessive of, double T, const double* g, double& value, double* dT) {
    if (of == Excessive::Enthalpy) value += g[0] - T * g[1], dT ? *dT += -T * g[2] : 0.0;
    if (of == Excessive::Entropy) value += -g[1], dT ? *dT += -g[2] : 0.0;
    if (of == Excessive::HeatCapacity) value += -T * g[2], dT ? *dT += -g[2] - T * g[3] : 0.0;
}

// G += sum u_i a_i: H gains G - T G', S -G', Cp -T G''. Each a_i fades from `from` to 1 of the lower
// of its own Tc and the liquid's Tm = sum u_j Tc_j (a pure liquid's own): a mixture's liquid meets its
// vapour on one root near Tm, not at its components' Tc, and a liquid that keeps its anchors there
// has an H and S apart from the vapour's on the same root (hydrogen/methane at 300 bar: 0.35 MJ/kmol
// between the phases of one fluid at 150 K, 80 K past Tm and at 0.79 of methane's Tc). Faded by
// Tm, a_i = F(T / Tm) a~_i(T), F = 1 - s((T / Tm - from) / (1 - from)), s = u^4 (35 - 84 u + 70 u^2
// - 20 u^3), from = sum u_j from_j the liquid's own (hydrogen's early start widens the fade as its
// small Tc narrows it: hydrogen/methane's liquid at 300 bar, x_H2 0.3, Tm 143 K, lost methane's anchor
// over 100-143 K and its Cp fell below 0 at 126-134 K), a light component's from_j as it lends it to
// the others (LentFadeFrom), and a light one's own start its alone; with the x slopes it takes through
// Tm and from; and, a light component's, the C (FadeCorrection) that leaves its Cp F times the difference.
void AddAnchor(Value& v, const Components& cs, const Fractions& x, double T, Excessive of, Part which = Part::Whole) {
    const bool whole = which == Part::Whole;
    const size_t n = cs.size();
    double total = 0.0, tm = 0.0;
    for (double u : x) total += u;
    const double scale = total > 0 ? 1 / total : 1.0;
    for (size_t i = 0; i < n; ++i) tm += x[i] * scale * cs[i]->tc;
    // Each component's a_i and its T slopes g[0..3], the slopes of g[0..2] by Tm in [4..6], by the
    // liquid's `from` in [7..9], and by q (below) in [10..12].
    thread_local std::vector<std::array<double, 13>> each;
    thread_local std::vector<double> ownShare;   // how much of its from is its own start's
    each.assign(n, {}), ownShare.assign(n, 1.0);
    double G[4] = {0, 0, 0, 0}, M[3] = {0, 0, 0}, Q[3] = {0, 0, 0}, O[3] = {0, 0, 0};
    // A joined liquid's heavy components (from kCubicLiquidTc) go over to a heavy liquid's later fade
    // by q, rising over the last kHeavyFadeOther of its heavy fraction o: the heavy liquid is its limit.
    const bool heavy = HeavyLiquid(cs, x), joined = !heavy && JoinedLiquid(cs, x);
    const auto late = [&](const Component& c) { return joined && !(c.tc < kCubicLiquidTc); };
    double o = 0.0;
    if (joined)
        for (size_t i = 0; i < n; ++i) o += late(*cs[i]) ? x[i] * scale : 0.0;
    const SmoothStep qs = SmoothStepAt(joined ? (o - (1 - kHeavyFadeOther)) / kHeavyFadeOther : 0.0);
    const double q = qs.v, qo = qs.d1 / kHeavyFadeOther;
    const auto fadeFrom = [&](const Component& c) {
        if (heavy) return HeavyAnchorFadeFrom(c);
        return late(c) ? AnchorFadeFrom(c) + q * (HeavyAnchorFadeFrom(c) - AnchorFadeFrom(c)) : AnchorFadeFrom(c);
    };
    // What each lends to the heavier ones' start, and whose start is the liquid's (the rest keep their own).
    const auto lent = [&](const Component& c) { return heavy ? HeavyAnchorFadeFrom(c) : late(c) ? fadeFrom(c) : LentFadeFrom(c); };
    const auto shared = [&](const Component& c) { return heavy || !OwnFadeStart(c); };
    for (size_t i = 0; i < n; ++i) {
        const Component& c = *cs[i];
        auto& e = each[i];
        if (!whole && !(HoldsItsHeat(c) && T < c.tc)) continue;   // no tau: its Volume part is 0 throughout
        if (!(tm < c.tc)) {
            const Anchor a = heavy ? HeavyAnchorOf(c, T, which) : AnchorOf(c, T, which);
            e = {a.v, a.d1, a.d2, a.d3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
            if (late(c) && q > 0) {
                const Anchor b = HeavyAnchorOf(c, T, which);
                const double d[4] = {b.v - a.v, b.d1 - a.d1, b.d2 - a.d2, b.d3 - a.d3};
                for (int k = 0; k < 4; ++k) e[k] += q * d[k];
                for (int k = 0; k < 3; ++k) e[10 + k] = d[k];
            }
        } else {
            // The liquid's from, as its own plus the others' differences (exactly its own without them),
            // going over to its own as Tm nears its Tc (ownFrom), where its fade by its own Tc takes over.
            double from = fadeFrom(c);
            if (shared(c))
                for (size_t j = 0; j < n; ++j)
                    if (const double d = lent(*cs[j]) - fadeFrom(c); d != 0) from += x[j] * scale * d;
            const SmoothStep own = SmoothStepAt(shared(c) ? (tm / c.tc - (1 - kOwnStartBand)) / kOwnStartBand : 1.0);
            const double apart = fadeFrom(c) - from;
            from += own.v * apart;
            ownShare[i] = own.v;
            // The whole difference faded, and the curve term taken back throughout (AnchorAt).
            const Anchor g = whole ? CurveOf(c, T) : Anchor{};
            const double tau = T / tm, r = (tau - from) / (1 - from);
            if (!(r < 1)) {
                if (g.v == 0 && g.d1 == 0 && g.d2 == 0 && g.d3 == 0) continue;
                e = {-g.v, -g.d1, -g.d2, -g.d3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
            } else {
                const Anchor a = UnfadedAnchorOf(c, T, which);
                const double k = 1 / (1 - from);
                double f = 1.0, fr = 0.0, frr = 0.0, frrr = 0.0;   // F and its slopes by r
                if (r > 0) {
                    const SmoothStep s = SmoothStepAt(r);
                    f = 1 - s.v, fr = -s.d1, frr = -s.d2, frrr = -s.d3;
                }
                const double f1 = fr * k, f2 = frr * k * k, f3 = frrr * k * k * k;   // by tau
                // By T: F_T = F' / Tm, F_TT = F'' / Tm^2, F_TTT = F''' / Tm^3; by Tm: F_m = -tau F' / Tm,
                // F_Tm = -(tau F'' + F') / Tm^2, F_TTm = -(tau F''' + 2 F'') / Tm^3; by from (r_from =
                // (tau - 1) k^2): F_f = F_r (tau - 1) k^2, F_Tf = (F_rr k (tau - 1) + F_r) k^2 / Tm,
                // F_TTf = (F_rrr k (tau - 1) + 2 F_rr) k^3 / Tm^2.
                const double t1 = f1 / tm, t2 = f2 / (tm * tm), t3 = f3 / (tm * tm * tm);
                const double m0 = -tau * f1 / tm, m1 = -(tau * f2 + f1) / (tm * tm), m2 = -(tau * f3 + 2 * f2) / (tm * tm * tm);
                const double q0 = fr * (tau - 1) * k * k, q1 = (frr * k * (tau - 1) + fr) * k * k / tm,
                             q2 = (frrr * k * (tau - 1) + 2 * frr) * k * k * k / (tm * tm);
                e = {f * a.v, t1 * a.v + f * a.d1, t2 * a.v + 2 * t1 * a.d1 + f * a.d2,
                     t3 * a.v + 3 * t2 * a.d1 + 3 * t1 * a.d2 + f * a.d3, m0 * a.v, m1 * a.v + m0 * a.d1,
                     m2 * a.v + 2 * m1 * a.d1 + m0 * a.d2, q0 * a.v, q1 * a.v + q0 * a.d1,
                     q2 * a.v + 2 * q1 * a.d1 + q0 * a.d2, 0.0, 0.0, 0.0};
                e[0] -= g.v, e[1] -= g.d1, e[2] -= g.d2, e[3] -= g.d3;
                if (whole) {
                    const FadeTerms c2 = FadeCorrection(c, T, tm, from);
                    e[0] += c2.v, e[1] += c2.d1, e[2] += c2.d2, e[3] += c2.d3;
                    for (int m = 0; m < 3; ++m) e[4 + m] += c2.m[m], e[7 + m] += c2.f[m];
                }
                // Its own start's share: by Tm, and (a late one's own start) by q.
                const double ownTm = own.d1 / (kOwnStartBand * c.tc) * apart,
                             ownQ = late(c) ? own.v * (HeavyAnchorFadeFrom(c) - AnchorFadeFrom(c)) : 0.0;
                for (int m = 0; m < 3; ++m) e[4 + m] += ownTm * e[7 + m], e[10 + m] += ownQ * e[7 + m];
            }
        }
        const double u = x[i] * scale;
        for (int k = 0; k < 4; ++k) G[k] += u * e[k];
        for (int k = 0; k < 3; ++k) M[k] += u * e[4 + k], Q[k] += u * (1 - ownShare[i]) * e[7 + k], O[k] += u * e[10 + k];
    }
    AddGibbsTerm(of, T, G, v.v, &v.dT);
    double from = 0.0, fromQ = 0.0;   // the liquid's, for the slopes through it, and its slope by q
    for (size_t j = 0; j < n; ++j) {
        from += x[j] * scale * lent(*cs[j]);
        if (late(*cs[j])) fromQ += x[j] * scale * (HeavyAnchorFadeFrom(*cs[j]) - AnchorFadeFrom(*cs[j]));
    }
    for (size_t k = 0; k < v.dx.size() && k < n; ++k) {
        // d/dx_k (x as given): (g_k - G) / total, and through Tm, dTm/dx_k = (Tc_k - Tm) / total,
        // through q, dq/dx_k = q'(o) ((late_k) - o) / total, and through from, dfrom/dx_k = (from_k -
        // from) / total + fromQ dq/dx_k.
        const double dq = qo * ((late(*cs[k]) ? 1.0 : 0.0) - o) * scale;
        const double dtm = (cs[k]->tc - tm) * scale, dfrom = (lent(*cs[k]) - from) * scale + fromQ * dq;
        double g[3];
        for (int m = 0; m < 3; ++m) g[m] = (each[k][m] - G[m]) * scale + M[m] * dtm + Q[m] * dfrom + O[m] * dq;
        AddGibbsTerm(of, T, g, v.dx[k], nullptr);
    }
}

Value LiquidOn(const Components& cs, const Fractions& x, double T, double P, bool cubic, Excessive of, bool anchored) {
    const Phase basis = cubic ? Phase::IdealGas : Phase::Liquid;
    const bool cp = of == Excessive::HeatCapacity;
    Value v = cp && cubic ? IdealHeatCapacity(cs, x, basis, T, P) : Weighted(cs, x, [&](const Component& c) {
        Pure p = PureAt(c, basis, T, P);
        if (!cubic) TakeActivityLiquid(c, T, P, of, p);
        return of == Excessive::Enthalpy ? Value{p.h, p.dhT, p.dhP, {}}
               : of == Excessive::Entropy ? Value{p.s, p.dsT, p.dsP, {}}
                                          : Value{p.cp, p.dcpT, p.dcpP, {}};
    });
    if (of == Excessive::Entropy) AddMixing(v, x);
    if (!cubic) {
        AddExcess(v, cs, x, T, of);
        return v;
    }
    // The anchor itself (not `anchored`) compares the activity basis with the cubic's own liquid root;
    // both the alcohols' without their polar excess (SelflessLiquidDeparture).
    const Departure d = SelflessLiquidDeparture(cs, x, T, P, anchored);
    AddDeparture(v, of == Excessive::Enthalpy ? d.h : of == Excessive::Entropy ? d.s : d.cp);
    if (anchored) AddAnchor(v, cs, x, T, of);
    return v;
}

// r + w (c - r), each of r's x slopes gaining dw(k) (c - r) too.
template <class Slope>
Value Blended(Value r, const Value& c, double w, Slope&& dw) {
    const Value d{c.v - r.v, c.dT - r.dT, c.dP - r.dP, {}};
    for (size_t k = 0; k < r.dx.size(); ++k) r.dx[k] += dw(k) * d.v + w * (c.dx[k] - r.dx[k]);
    r.v += w * d.v, r.dT += w * d.dT, r.dP += w * d.dP;
    return r;
}

// A heavy liquid (HeavyLiquid): its Gibbs energy goes over from the activity basis's to the cubic's,
// anchored onto it (AddAnchor), over 0.6-0.8 of its Tm = sum u_i Tc_i, where the two lie within a few
// kJ/kmol of each other (the anchor makes them one G at p*), so that below it the liquid is on the
// other liquids' activity basis and past it H and S are the cubic's as its fugacities become near Tm
// (CubicShare): G = G_a + w dG, so S = S_a + w dS - w' dG, H = H_a + w dH - T w' dG and Cp = Cp_a +
// w dCp + 2 T w' dS - T w'' dG (d: the anchored cubic's less the activity basis's; w's slopes by T,
// and through Tm by x), the activity basis compressed as the cubic (Compressed) so that d stays small
// at any pressure; it starts at 0.6 Tc so that the alcohols and acetone at 25 C are their mixtures'
// limit.
// A joined liquid (JoinedLiquid, `share` its CubicShare) goes over as a heavy one does, from its
// composition's liquid (the activity basis's and the cubic's by c(o), as any other mixture's) to the
// anchored cubic by W = (1 - c(o)) w(T / Tm): the light liquid's own at o = 0 and the heavy one's from
// kShareOther on, with W's slopes by x through o and Tm. With gases in it (JoinedGas) the band starts
// lower by their depth l (GasShiftAt: from 0.3 Tm at full depth), below which the gases' anchors
// still hold or their part of G is small, and W's slopes by x run through l too.
constexpr double kHeavyHeatFrom = 0.6, kHeavyHeatSpan = 0.2;
// A heavy or joined liquid's activity basis compressed from Pref as the cubic is: r, the basis at Pref,
// gains the cubic liquid's departure d at P less dr at Pref and, for S, the ideal gas's -R ln(P /
// Pref) (the anchors take no pressure). Its own V (P - Pref), of the table's volumes and with no
// entropy, takes pressure apart from the cubic's, and across the band's step 2 T w' dS - T w'' dG
// turned that into Cp: hexane at 100 bar fell from 200 to 177 kJ/kmol/K over 0.62-0.68 Tc (benzene
// at 300 bar to 96), and methane/hexane 90/10 (8 L/kmol less on the cubic at 95 K, dG -0.2 MJ/kmol at
// 300 bar) went to -30. So the two meet at any pressure as at Pref, where they lie within a few kJ/kmol
// (the anchor).
Value Compressed(Value r, const Value& d, const Value& dr, bool entropy, double P) {
    for (size_t k = 0; k < r.dx.size() && k < d.dx.size() && k < dr.dx.size(); ++k) r.dx[k] += d.dx[k] - dr.dx[k];
    r.v += d.v - dr.v - (entropy ? kR * std::log(P / kPref) : 0.0);
    r.dT += d.dT - dr.dT, r.dP = d.dP - (entropy ? kR / P : 0.0);
    return r;
}
Value JoinedOnto(const Components& cs, const Fractions& x, double T, double P, Excessive of, const CubicShare* share) {
    double total = 0.0, tc = 0.0;
    for (size_t i = 0; i < cs.size(); ++i) total += x[i], tc += x[i] * cs[i]->tc;
    tc /= total;
    const GasShift from = share ? GasShiftAt(share->Gas(), kHeavyHeatFrom, kGasHeatShift) : GasShift{kHeavyHeatFrom, 0.0, 0.0};
    const double span = kHeavyHeatSpan * tc, u = (T - from.v * tc) / span;
    const double e = share ? 1 - share->Composed() : 1.0, eo = share ? -share->ComposedDo() : 0.0;
    if (!(u < 1) && e == 1) return LiquidOn(cs, x, T, P, true, of);
    const Departure d = SelflessLiquidDeparture(cs, x, T, P), dr = SelflessLiquidDeparture(cs, x, T, kPref);
    auto composed = [&](Excessive k) {
        const auto part = [k](const Departure& on) -> const Value& {
            return k == Excessive::Enthalpy ? on.h : k == Excessive::Entropy ? on.s : on.cp;
        };
        Value a = Compressed(LiquidOn(cs, x, T, kPref, false, k), part(d), part(dr), k == Excessive::Entropy, P);
        // The light components' -T tau (VolumeEntropy), which the anchored cubic carries, here too: the
        // join reads the two bases' G apart (propane/hexane 50/50 at 40 C and 100 bar lost 16% of its Cp).
        if (share) AddAnchor(a, cs, x, T, k, Part::Volume);
        if (!share || share->Composed() == 0) return a;
        return Blended(a, LiquidOn(cs, x, T, P, true, k), share->Composed(),
                       [&](size_t i) { return share->ComposedDo() * share->DO(i); });
    };
    if (!(u > 0)) return composed(of);
    // The step and its first three slopes by T
    const SmoothStep s = SmoothStepAt(u);
    const double w0 = s.v, w1 = s.d1 / span, w2 = s.d2 / (span * span), w3 = s.d3 / (span * span * span);
    const double W0 = e * w0, W1 = e * w1, W2 = e * w2, W3 = e * w3;
    const Value ha = composed(Excessive::Enthalpy), hc = LiquidOn(cs, x, T, P, true, Excessive::Enthalpy),
                sa = composed(Excessive::Entropy), sc = LiquidOn(cs, x, T, P, true, Excessive::Entropy),
                ca = composed(Excessive::HeatCapacity), cc = LiquidOn(cs, x, T, P, true, Excessive::HeatCapacity);
    const double dH = hc.v - ha.v, dS = sc.v - sa.v, dG = dH - T * dS, dCp = cc.v - ca.v;
    const double dHP = hc.dP - ha.dP, dSP = sc.dP - sa.dP, dGP = dHP - T * dSP;
    const Value& a = of == Excessive::Enthalpy ? ha : of == Excessive::Entropy ? sa : ca;
    const Value& c = of == Excessive::Enthalpy ? hc : of == Excessive::Entropy ? sc : cc;
    Value r = a;
    // w's slopes by Tm (u = (T / Tm - from) / span): w_m = -tau w_T, w_Tm = -tau w_TT - w_T / Tm and
    // w_TTm = -tau w_TTT - 2 w_TT / Tm (tau = T / Tm), with dTm/dx_k = (Tc_k - Tm) / total; by the
    // gases' l, w_l = -F'(l) Tm w_T and its T slopes alike, with dl/dx_k; W's by o are -c'(o) w and its
    // T slopes, with do/dx_k.
    const double tau = T / tc, wm = -tau * w1, wTm = -tau * w2 - w1 / tc, wTTm = -tau * w3 - 2 * w2 / tc;
    const double fl = -from.d1 * tc, wl = fl * w1, wTl = fl * w2, wTTl = fl * w3;
    for (size_t k = 0; k < r.dx.size() && k < c.dx.size(); ++k) {
        const double dtm = (cs[k]->tc - tc) / total, dox = share ? eo * share->DO(k) : 0.0, dl = share ? share->DGas(k) : 0.0;
        const double wx = dtm * wm + dl * wl, wTx = dtm * wTm + dl * wTl, wTTx = dtm * wTTm + dl * wTTl;
        const double dHk = hc.dx[k] - ha.dx[k], dSk = sc.dx[k] - sa.dx[k], dGk = dHk - T * dSk;
        r.dx[k] += W0 * (c.dx[k] - a.dx[k]);
        switch (of) {
        case Excessive::Enthalpy:
            r.dx[k] += e * (wx * dH - T * wTx * dG) + dox * (w0 * dH - T * w1 * dG) - T * W1 * dGk;
            break;
        case Excessive::Entropy: r.dx[k] += e * (wx * dS - wTx * dG) + dox * (w0 * dS - w1 * dG) - W1 * dGk; break;
        case Excessive::HeatCapacity:
            r.dx[k] += e * (wx * dCp + 2 * T * wTx * dS - T * wTTx * dG) + dox * (w0 * dCp + 2 * T * w1 * dS - T * w2 * dG) +
                       2 * T * W1 * dSk - T * W2 * dGk;
            break;
        }
    }
    switch (of) {
    case Excessive::Enthalpy:
        r.v += W0 * dH - T * W1 * dG;
        r.dT = ca.v + W0 * dCp + 2 * T * W1 * dS - T * W2 * dG;
        r.dP += W0 * dHP - T * W1 * dGP;
        break;
    case Excessive::Entropy:
        r.v += W0 * dS - W1 * dG;
        r.dT = (ca.v + W0 * dCp + 2 * T * W1 * dS - T * W2 * dG) / T;
        r.dP += W0 * dSP - W1 * dGP;
        break;
    case Excessive::HeatCapacity:
        r.v += W0 * dCp + 2 * T * W1 * dS - T * W2 * dG;
        r.dT += W0 * (cc.dT - ca.dT) + 3 * W1 * dCp + 2 * W1 * dS + 3 * T * W2 * dS - W2 * dG - T * W3 * dG;
        r.dP += W0 * (cc.dP - ca.dP) + 2 * T * W1 * dSP - T * W2 * dGP;
        break;
    }
    return r;
}
// The joined liquid passes its light components' -T tau through whole (both its bases carry it), and
// keeps of it (1 - o)^2 of its heavy fraction o: whole, the joins' Cp through it stood 8-12% over the
// corresponding-states estimate in propane/hexane 50/50 at 60 C; by the share's own c(o), which goes
// from 0 to 1 over a few per cent of o, H moved with the liquid's composition enough to fall along
// methane/benzene 90/10's flashes.
Value HeavyLiquidOf(const Components& cs, const Fractions& x, double T, double P, Excessive of, const CubicShare* share = nullptr) {
    Value r = JoinedOnto(cs, x, T, P, of, share);
    if (!share) return r;
    double total = 0.0, o = 0.0;
    for (size_t i = 0; i < cs.size(); ++i) total += x[i], o += cs[i]->tc < kCubicLiquidTc ? 0.0 : x[i];
    if (!(total > 0) || o == 0) return r;
    o /= total;
    // Kept from call to call (nothing AddAnchor asks comes back here).
    thread_local Value vp;
    vp.v = vp.dT = vp.dP = 0.0;
    vp.dx.assign(cs.size(), 0.0);
    AddAnchor(vp, cs, x, T, of, Part::Volume);
    const double e = 1 - (1 - o) * (1 - o), eo = 2 * (1 - o);
    for (size_t k = 0; k < r.dx.size() && k < vp.dx.size(); ++k) {
        const double dok = ((cs[k]->tc < kCubicLiquidTc ? 0.0 : 1.0) - o) / total;
        r.dx[k] -= e * vp.dx[k] + eo * dok * vp.v;
    }
    r.v -= e * vp.v, r.dT -= e * vp.dT, r.dP -= e * vp.dP;
    return r;
}

// A liquid on the activity basis whose heavy non-polar components (HeavyNonPolar) each take their
// liquid as it is alone (HeavyLiquidOf: its basis compressed from Pref as its cubic is, then joined onto
// the cubic) in place of the basis's own, as a heavy mixture's components do: so a trace of water,
// nitrogen or hydrogen leaves hexane's H, S and Cp where they were alone (on the basis's own V (P -
// Pref), with no entropy, its H stood 0.35 MJ/kmol apart at 100 bar and 0.5 Tc, 0.98 at 300 bar). Not
// the alcohols' and acetone's, whose mixtures with water keep the basis to past their Tc. Each
// component's term, weighted as Weighted's, slopes in x too.
struct AloneTerm {
    double v, dT, dP;
};
// Component c's liquid alone less the basis's own at T and P, kept for the last few asked (matched bit
// for bit): a flash asks for it at one T and P over every composition, and each costs some five
// solves of the cubic.
AloneTerm AloneAt(const Component& c, double T, double P, Excessive of) {
    return KeptBy(c, std::array<double, 3>{T, P, static_cast<double>(of)}, [&] {
        thread_local Components one(1);
        static const Fractions pure{1.0};
        one[0] = &c;
        const Value alone = HeavyLiquidOf(one, pure, T, P, of), own = LiquidOn(one, pure, T, P, false, of);
        return AloneTerm{alone.v - own.v, alone.dT - own.dT, alone.dP - own.dP};
    });
}
Value OverHeavyLiquids(const Components& cs, const Fractions& x, double T, double P, Excessive of) {
    Value v = LiquidOn(cs, x, T, P, false, of);
    thread_local std::vector<double> each;
    each.assign(cs.size(), 0.0);
    double total = 0.0, sum = 0.0;
    for (double u : x) total += u;
    const double scale = total > 0 ? 1 / total : 1.0;
    for (size_t i = 0; i < cs.size(); ++i) {
        if (!HeavyNonPolar(*cs[i])) continue;
        const AloneTerm t = AloneAt(*cs[i], T, P, of);
        const double u = x[i] * scale;
        each[i] = t.v, sum += u * t.v;
        v.v += u * t.v, v.dT += u * t.dT, v.dP += u * t.dP;
    }
    if (total > 0)
        for (size_t i = 0; i < v.dx.size() && i < cs.size(); ++i) v.dx[i] += (each[i] - sum) * scale;
    return v;
}

// Ammonia alone (PolarAlone): its cubic is no liquid of its own below Tc, so the liquid
// keeps the activity basis and meets the cubic's one root (its vapour's) only at Tc. Above Pc, where
// it is a liquid up to Tc, the two bases stand apart there (at 300 bar G by 0.59 MJ/kmol, S by 27
// kJ/kmol/K: the activity basis takes pressure on a constant volume, its entropy not at all), and its G takes psi(T, P) over T0 = kPolarJoinFrom Tc to Tc, which closes both gaps at Tc,
// Delta0 = G_c - G_a and Delta1 = S_a - S_c, so that H and S are continuous there:
//   psi = k Psi(T) + beta L u^2,  u = (T - T0) / L,  L = Tc - T0,
// Psi = -(G_a(T) - G_a(T0) + S_a(T0) (T - T0)) the basis's G above its tangent at T0, whose second
// slope is Cp_a / T: Cp = (1 - k) Cp_a - 2 T beta / L, the basis's heat scaled (a polynomial's bump
// alone took Cp below 0 where the basis's dips, 0.93 Tc; a cubic in u in place of u^2 lies too near
// ammonia's Psi to solve for). k and beta solve k Psi(Tc) + beta L = Delta0 and k Psi'(Tc) + 2 beta =
// Delta1. Cp steps at T0 (by -k Cp_a - 2 T0 beta / L; H and S are smooth). Both gaps vanish at Pc
// (both bases rest on the critical vapour), so below it the saturated liquid keeps its published heat.
constexpr double kPolarJoinFrom = 0.75;
Value PolarLiquidOf(const Components& cs, const Fractions& x, double T, double P, Excessive of) {
    const Component* one = nullptr;
    for (size_t i = 0; i < cs.size(); ++i)
        if (x[i] != 0) one = cs[i];
    const double tc = one->tc, pc = one->pc;
    if (!(T < tc)) return LiquidOn(cs, x, T, P, true, of);
    const double t0 = kPolarJoinFrom * tc, L = tc - t0;
    if (!(P > pc) || !(T > t0)) return LiquidOn(cs, x, T, P, false, of);
    auto on = [&](double t, bool cubic, Excessive k) { return LiquidOn(cs, x, t, P, cubic, k); };
    // What depends on P alone (kept by P, bit for bit): the basis's H and S at T0 with their P slopes,
    // and k and beta with theirs.
    struct Ends {
        double h0, h0P, s0, s0P, k, kP, beta, betaP;
    };
    const Ends e = KeptAt(*one, P, [&] {
        const Value ha = on(tc, false, Excessive::Enthalpy), sa = on(tc, false, Excessive::Entropy),
                    hc = on(tc, true, Excessive::Enthalpy), sc = on(tc, true, Excessive::Entropy),
                    h0 = on(t0, false, Excessive::Enthalpy), s0 = on(t0, false, Excessive::Entropy);
        // The gaps at Tc, and Psi there (q0, q1: its value and slope).
        const double d0 = (hc.v - tc * sc.v) - (ha.v - tc * sa.v), d1 = sa.v - sc.v;
        const double d0P = (hc.dP - tc * sc.dP) - (ha.dP - tc * sa.dP), d1P = sa.dP - sc.dP;
        const double q0 = -((ha.v - tc * sa.v) - (h0.v - t0 * s0.v) + s0.v * L), q1 = sa.v - s0.v;
        const double q0P = -((ha.dP - tc * sa.dP) - (h0.dP - t0 * s0.dP) + s0.dP * L), q1P = sa.dP - s0.dP;
        const double den = q1 - 2 * q0 / L, denP = q1P - 2 * q0P / L;
        const double k = (d1 - 2 * d0 / L) / den, kP = ((d1P - 2 * d0P / L) - k * denP) / den;
        return Ends{h0.v, h0.dP, s0.v, s0.dP, k, kP, (d0 - k * q0) / L, (d0P - kP * q0 - k * q0P) / L};
    });
    const double k = e.k, kP = e.kP, beta = e.beta, betaP = e.betaP, u = (T - t0) / L;
    // H gains psi - T psi' = k (H_a(T0) - H_a) + beta (L u^2 - 2 T u) (S_a drops out: an enthalpy
    // asks for no entropy's quadrature), S -psi' = -k (S_a - S_a(T0)) - 2 beta u, Cp -T psi''.
    const Value cp = on(T, false, Excessive::HeatCapacity);
    const double c2 = -k * cp.v - 2 * T * beta / L;   // -T psi''
    switch (of) {
    case Excessive::Enthalpy: {
        Value r = on(T, false, Excessive::Enthalpy);
        const double poly = L * u * u - 2 * T * u;
        r.dP += kP * (e.h0 - r.v) + k * (e.h0P - r.dP) + betaP * poly;
        r.v += k * (e.h0 - r.v) + beta * poly, r.dT += c2;
        return r;
    }
    case Excessive::Entropy: {
        Value r = on(T, false, Excessive::Entropy);
        r.dP += -(kP * (r.v - e.s0) + k * (r.dP - e.s0P) + 2 * betaP * u);
        r.v += -(k * (r.v - e.s0) + 2 * beta * u), r.dT += c2 / T;
        return r;
    }
    case Excessive::HeatCapacity: {
        Value r = cp;
        r.dT += -k * cp.dT - 2 * beta / L;
        r.dP += -kP * cp.v - k * cp.dP - 2 * T * betaP / L;
        r.v += c2;
        return r;
    }
    }
    return cp;
}

// A heavy mixture's one fluid as its vapour takes it: the cubic on the liquid's root without the
// vapour-curve terms the liquid root carries (the vapour has none), so that where that root is the
// vapour's too the two are one.
Value OneFluidOf(const Components& cs, const Fractions& x, double T, double P, Excessive of) {
    Value v = LiquidOn(cs, x, T, P, true, of, false);
    const size_t n = cs.size();
    double total = 0.0;
    for (double u : x) total += u;
    const double scale = total > 0 ? 1 / total : 1.0;
    thread_local std::vector<Anchor> each;
    each.assign(n, {});
    Anchor sum;
    for (size_t i = 0; i < n; ++i) {
        const Anchor g = each[i] = CurveOf(*cs[i], T);
        const double u = x[i] * scale;
        sum.v += u * g.v, sum.d1 += u * g.d1, sum.d2 += u * g.d2, sum.d3 += u * g.d3;
    }
    // G loses sum u_i R T t_i.
    const double less[4] = {-sum.v, -sum.d1, -sum.d2, -sum.d3};
    AddGibbsTerm(of, T, less, v.v, &v.dT);
    for (size_t k = 0; k < v.dx.size() && k < n; ++k) {
        const double d[3] = {-(each[k].v - sum.v) * scale, -(each[k].d1 - sum.d1) * scale, -(each[k].d2 - sum.d2) * scale};
        AddGibbsTerm(of, T, d, v.dx[k], nullptr);
    }
    return v;
}

// A heavy mixture's liquid goes over to its one fluid (OneFluidOf) in H and S (each as it stands, as
// the light liquid's share blends them) over kOneFluidFrom-kOneFluidTo of its Tm where its root is
// the one the vapour takes too: past 0.9 Tm the flash labels a dense fluid the cubic holds no vapour
// of by the lower Gibbs energy, which the activity model's excess (benzene/ethanol's G^E 1.6 MJ/kmol
// at 480 K) gives to the cubic's, and the liquid, each component's alone below its own Tc with its
// anchor, stood 0.5-2.4 MJ/kmol above it in H (benzene/ethanol's H fell across the label at 100-300
// bar). Its G, and so the K-values, stay the activity model's. From 0.85 Tm: below 0.82-0.87 of
// ethanol's or methanol's Tc their root without its curve term lies 10-45 MJ/kmol below the liquid in
// H, and a band from 0.7 or 0.82 took the alcohol-rich liquids' Cp below 0. By the root's depth below
// the cubic's inflection sigma (RootBelowInflection: 0 or below on the one root, 0.8-0.95 for a
// liquid under its own vapour) over kOneFluidSpread, so that a boiling liquid keeps its heat of
// vaporisation; and within kOneFluidPure of a pure component the step fades (by q, from the largest
// fraction) to that component's liquid alone, which meets its own vapour at its Tc:
//   W = s((T / Tm - from) / (to - from)) q p,  q = 1 - s((u_max - 1 + d) / d),  p = 1 - s(sigma / k),
// H = H_l + W (H_f - H_l), S alike, Cp = dH/dT gaining W' (H_f - H_l). Its price: over the step the
// gap comes out of Cp (at 300 bar 0.14-0.43 of its value at 0.84 Tm), and T dS/dT stands apart from
// Cp by T W' (G_f - G_l).
constexpr double kOneFluidFrom = 0.85, kOneFluidTo = 0.9, kOneFluidPure = 0.05, kOneFluidSpread = 0.3;
template <class Liquid>
Value OntoOneFluid(Value l, const Components& cs, const Fractions& x, double T, double P, Excessive of, Liquid&& liquid) {
    const size_t n = cs.size();
    double total = 0.0, tm = 0.0, top = 0.0;
    size_t most = 0;
    for (size_t i = 0; i < n; ++i) {
        total += x[i];
        if (x[i] > top) top = x[i], most = i;
    }
    if (!(total > 0)) return l;
    const double scale = 1 / total;
    for (size_t i = 0; i < n; ++i) tm += x[i] * scale * cs[i]->tc;
    const double span = (kOneFluidTo - kOneFluidFrom) * tm, u = (T - kOneFluidFrom * tm) / span;
    if (!(u > 0)) return l;
    const SmoothStep pure = SmoothStepAt((top * scale - 1 + kOneFluidPure) / kOneFluidPure);
    const double q = 1 - pure.v;
    if (q == 0) return l;
    const BelowInflection sigma = RootBelowInflection(cs, x, T, P);
    const double v = sigma.v / kOneFluidSpread;
    if (!(v < 1)) return l;
    const bool cp = of == Excessive::HeatCapacity;
    // p and its slopes: by T, P and x_k from sigma's, and the second ones Cp takes (by T with T, P and
    // x_k) from differences of sigma's first slopes over T +- 0.01 K.
    const SmoothStep ps = SmoothStepAt(v);
    const double p = 1 - ps.v, vT = sigma.dT / kOneFluidSpread, vP = sigma.dP / kOneFluidSpread;
    const double pT = -ps.d1 * vT, pP = -ps.d1 * vP;
    double pTT = 0.0, pTP = 0.0;
    thread_local std::vector<double> pTx;
    pTx.assign(n, 0.0);
    if (cp && v > 0) {
        const double h = 0.01;
        const BelowInflection up = RootBelowInflection(cs, x, T + h, P), down = RootBelowInflection(cs, x, T - h, P);
        const double vTT = (up.dT - down.dT) / (2 * h * kOneFluidSpread), vTP = (up.dP - down.dP) / (2 * h * kOneFluidSpread);
        pTT = -(ps.d2 * vT * vT + ps.d1 * vTT), pTP = -(ps.d2 * vT * vP + ps.d1 * vTP);
        for (size_t k = 0; k < n && k < sigma.dx.size(); ++k) {
            const double vx = sigma.dx[k] / kOneFluidSpread, vTx = (up.dx[k] - down.dx[k]) / (2 * h * kOneFluidSpread);
            pTx[k] = -(ps.d2 * vT * vx + ps.d1 * vTx);
        }
    }
    // A = s(u) q and its slopes: by T (uT = 1 / span), and by x_k through Tm (dTm/dx_k = (Tc_k - Tm) /
    // total, du/dTm = -T / (Tm span)) and through q (du_max/dx_k = (delta_k,most - u_max) / total);
    // W = A p.
    const SmoothStep s = SmoothStepAt(u);
    const double uT = 1 / span, um = -T / (tm * span), uTm = -1 / (tm * span);
    const double A = s.v * q, AT = s.d1 * uT * q, ATT = s.d2 * uT * uT * q;
    const double W = A * p, WT = AT * p + A * pT, WTT = ATT * p + 2 * AT * pT + A * pTT, WP = A * pP, WTP = AT * pP + A * pTP;
    auto Wx = [&](size_t k, double& wx, double& wTx) {
        const double dtm = (cs[k]->tc - tm) * scale, dq = -pure.d1 / kOneFluidPure * ((k == most ? 1.0 : 0.0) - top * scale) * scale;
        const double Ax = s.d1 * um * dtm * q + s.v * dq, ATx = (s.d2 * um * uT + s.d1 * uTm) * dtm * q + s.d1 * uT * dq;
        const double px = k < sigma.dx.size() ? -ps.d1 * sigma.dx[k] / kOneFluidSpread : 0.0;
        wx = Ax * p + A * px;
        wTx = ATx * p + Ax * pT + AT * px + A * pTx[k];
    };
    const Value f = OneFluidOf(cs, x, T, P, of);
    const Value d{f.v - l.v, f.dT - l.dT, f.dP - l.dP, {}};
    if (!cp) {
        for (size_t k = 0; k < l.dx.size() && k < f.dx.size(); ++k) {
            double wx, wTx;
            Wx(k, wx, wTx);
            l.dx[k] += W * (f.dx[k] - l.dx[k]) + wx * d.v;
        }
        l.v += W * d.v, l.dT += W * d.dT + WT * d.v, l.dP += W * d.dP + WP * d.v;
        return l;
    }
    // Cp gains W' dH: its T slope 2 W' dCp + W'' dH, its P and x slopes W'_P dH + W' dH_P and alike.
    const Value hl = liquid(Excessive::Enthalpy), hf = OneFluidOf(cs, x, T, P, Excessive::Enthalpy);
    const double dH = hf.v - hl.v, dHP = hf.dP - hl.dP;
    for (size_t k = 0; k < l.dx.size() && k < f.dx.size(); ++k) {
        double wx, wTx;
        Wx(k, wx, wTx);
        const double dHx = k < hf.dx.size() && k < hl.dx.size() ? hf.dx[k] - hl.dx[k] : 0.0;
        l.dx[k] += W * (f.dx[k] - l.dx[k]) + wx * d.v + wTx * dH + WT * dHx;
    }
    l.v += W * d.v + WT * dH;
    l.dT += W * d.dT + 2 * WT * d.v + WTT * dH;
    l.dP += W * d.dP + WP * d.v + WTP * dH + WT * dHP;
    return l;
}

// The liquid between the activity model's basis (a) and the cubic's (c), by the cubic's share w
// (CubicShare, realgas.h): H = H_a + w (H_c - H_a), S alike, and Cp = dH/dT, which gains w' (H_c - H_a).
// The activity basis's H and S are not one Gibbs energy's (Watson's heat against the liquid's own
// Cp), so each is blended as it stands; the fugacities blend G (LiquidActivity).
Value Liquid(const Components& cs, const Fractions& x, double T, double P, Excessive of) {
    if (PolarAlone(cs, x)) return PolarLiquidOf(cs, x, T, P, of);
    if (HeavyMixture(cs, x)) {
        // Each component's pure liquid as it is alone, mixed by the activity model (HeavyMixture).
        const auto mixed = [&](Excessive k) {
            thread_local Components one(1);
            static const Fractions pure{1.0};
            Value v = Weighted(cs, x, [&](const Component& c) {
                one[0] = &c;
                const Value p = Liquid(one, pure, T, P, k);
                const AloneShare w = AloneShareAt(cs, x, c, P);
                if (w.v == 1) return Value{p.v, p.dT, p.dP, {}};
                const Value a = LiquidOn(one, pure, T, P, false, k);
                return Value{a.v + w.v * (p.v - a.v), a.dT + w.v * (p.dT - a.dT), a.dP + w.v * (p.dP - a.dP) + w.dP * (p.v - a.v), {}};
            });
            if (k == Excessive::Entropy) AddMixing(v, x);
            AddExcess(v, cs, x, T, k);
            return v;
        };
        if (AloneAbovePc(cs, x)) return mixed(of);
        return OntoOneFluid(mixed(of), cs, x, T, P, of, mixed);
    }
    if (HeavyLiquid(cs, x)) return HeavyLiquidOf(cs, x, T, P, of);
    if (JoinedLiquid(cs, x)) {
        const CubicShare w(cs, x, T);
        return HeavyLiquidOf(cs, x, T, P, of, &w);
    }
    // The composition's share alone (the cubic liquid's T-only anchors take the place of a share in T).
    const CubicShare w(cs, x, 1e9);
    if (w.All()) return LiquidOn(cs, x, T, P, true, of);
    if (w.None()) return OverHeavyLiquids(cs, x, T, P, of);
    return Blended(OverHeavyLiquids(cs, x, T, P, of), LiquidOn(cs, x, T, P, true, of), w.v, [&](size_t k) { return w.Dx(k); });
}

}  // namespace

Value Enthalpy(const Components& cs, const Fractions& x, Phase phase, double T, double P) {
    if (phase == Phase::Liquid) return Liquid(cs, x, T, P, Excessive::Enthalpy);
    Value h = Weighted(cs, x, [&](const Component& c) {
        Pure p = PureAt(c, IdealOf(phase), T, P);
        if (phase == Phase::Stable && StableOf(c, T, P) == Phase::Liquid) TakeActivityLiquid(c, T, P, Excessive::Enthalpy, p);
        return Value{p.h, p.dhT, p.dhP, {}};
    });
    if (phase == Phase::Vapour) AddDeparture(h, VapourDeparture(cs, x, T, P).h);
    return h;
}

Value HeatCapacity(const Components& cs, const Fractions& x, Phase phase, double T, double P) {
    if (phase == Phase::Liquid) return Liquid(cs, x, T, P, Excessive::HeatCapacity);
    Value cp = phase != Phase::Stable ? IdealHeatCapacity(cs, x, IdealOf(phase), T, P) : Weighted(cs, x, [&](const Component& c) {
        Pure p = PureAt(c, phase, T, P);
        if (StableOf(c, T, P) == Phase::Liquid) TakeActivityLiquid(c, T, P, Excessive::HeatCapacity, p);
        return Value{p.cp, p.dcpT, p.dcpP, {}};
    });
    if (phase == Phase::Vapour) AddDeparture(cp, VapourDeparture(cs, x, T, P).cp);
    return cp;
}

Value HeatCapacityAtVolume(const Components& cs, const Fractions& x, Phase phase, double T, double P) {
    switch (phase) {
    case Phase::Vapour: {
        // Cv - Cp shares the departures' evaluations.
        Value cv = IdealHeatCapacity(cs, x, phase, T, P), less;
        AddDeparture(cv, VapourDeparture(cs, x, T, P, true, &less).cp);
        AddDeparture(cv, less);
        return cv;
    }
    case Phase::IdealGas: {
        Value cv = HeatCapacity(cs, x, phase, T, P);
        cv.v -= kR;
        return cv;
    }
    case Phase::Liquid:
    case Phase::Solid:
        // Condensed phases taken incompressible.
        return HeatCapacity(cs, x, phase, T, P);
    case Phase::Stable:
        break;
    }
    // Each component in its own state has no one Cv; a number would hide the mistake.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return {nan, nan, nan, std::vector<double>(cs.size(), nan)};
}

Value Entropy(const Components& cs, const Fractions& x, Phase phase, double T, double P) {
    if (phase == Phase::Liquid) return Liquid(cs, x, T, P, Excessive::Entropy);
    Value s = Weighted(cs, x, [&](const Component& c) {
        Pure p = PureAt(c, IdealOf(phase), T, P);
        if (phase == Phase::Stable && StableOf(c, T, P) == Phase::Liquid) TakeActivityLiquid(c, T, P, Excessive::Entropy, p);
        return Value{p.s, p.dsT, p.dsP, {}};
    });
    if (phase != Phase::Solid) AddMixing(s, x);
    if (phase == Phase::Vapour) AddDeparture(s, VapourDeparture(cs, x, T, P).s);
    return s;
}

// The molar volume sum v = sum x_i v_i of a condensed phase, and the mass sum m = sum x_i mw_i:
// the molar density 1 / v or the mass density m / v.
std::optional<Value> CondensedDensity(const Components& cs, const Fractions& x, bool solid, bool mass, double T, double P) {
    // Over u = x / sum x: rho(u) = rho(x) sum x, so d/dx_k = (d rho(x) / dx_k) sum x + rho(x).
    double v = 0.0, m = 0.0, dv = 0.0, dvP = 0.0, total = 0.0;
    std::vector<double> vi(cs.size());
    for (size_t i = 0; i < cs.size(); ++i) {
        double dT = 0.0, dP = 0.0;
        if (solid) {
            vi[i] = cs[i]->mw / cs[i]->rhoSolid;
        } else {
            const Volume l = LiquidVolume(*cs[i], T);
            const Compression r = LiquidCompression(*cs[i], T, P);
            vi[i] = l.v * r.r, dT = l.dT * r.r + l.v * r.dT, dP = l.v * r.dP;
            // Water's near its Tc the formulation's by its share (TakeWater95).
            const SmoothStep w = Water95LiquidShare(*cs[i], T);
            if (const std::optional<water95::Fluid> f = w.v > 0 ? Water95FluidAt(*cs[i], T, T, P) : std::nullopt) {
                const double d = f->v - vi[i];
                vi[i] += w.v * d, dT += w.v * (f->vT - dT) + w.d1 * d, dP += w.v * (f->vP - dP);
            }
        }
        v += x[i] * vi[i];
        dv += x[i] * dT;
        dvP += x[i] * dP;
        m += x[i] * cs[i]->mw;
        total += x[i];
    }
    if (!(v > 0) || !(total > 0)) return std::nullopt;
    Value r;
    const double raw = mass ? m / v : 1 / v;
    r.v = mass ? raw : raw * total;
    r.dT = -r.v * dv / v;
    r.dP = -r.v * dvP / v;
    r.dx.resize(cs.size());
    for (size_t i = 0; i < cs.size(); ++i)
        r.dx[i] = mass ? cs[i]->mw / v - m * vi[i] / (v * v) : (-vi[i] / (v * v)) * total + raw;
    return r;
}

Value VapourDensity(const Components& cs, const Fractions& x, double T, double P, bool mass, bool ideal) {
    double m = 1.0;
    std::vector<double> dm(cs.size(), 0.0);
    if (mass) {
        // The molar weight of u = x / sum x.
        double total = 0.0;
        m = 0.0;
        for (size_t i = 0; i < cs.size(); ++i) total += x[i], m += x[i] * cs[i]->mw;
        const double scale = total > 0 ? 1 / total : 1.0;
        m *= scale;
        for (size_t i = 0; i < cs.size(); ++i) dm[i] = total > 0 ? (cs[i]->mw - m) * scale : cs[i]->mw;
    }
    if (ideal) {
        const double rho = P / (kR * T);
        Value r{rho * m, -rho / T * m, m / (kR * T), {}};
        for (double d : dm) r.dx.push_back(rho * d);
        return r;
    }
    // rho = P / (Z R T) of the cubic's Z.
    const Value z = VapourDeparture(cs, x, T, P).zv;
    const double rho = P / (z.v * kR * T);
    Value r{rho * m, -rho * (1 / T + z.dT / z.v) * m, (1 / (z.v * kR * T) - rho * z.dP / z.v) * m, {}};
    for (size_t i = 0; i < dm.size(); ++i) r.dx.push_back(rho * dm[i] - rho * z.dx[i] / z.v * m);
    return r;
}

const Components& FreeWater() {
    static const Components water{&Find("WATER")};
    return water;
}
const Fractions& FreeWaterFractions() {
    static const Fractions pure{1.0};
    return pure;
}

}  // namespace jqp
