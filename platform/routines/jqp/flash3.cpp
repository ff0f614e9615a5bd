// Three-phase flashes of the stand-in "jqp": a vapour and two liquids, on exactly the K-values of
// KW55IF_jqid0kx, K_i(x, y) = gamma_i(x) Psat_i(T) phi_i^sat(T) / (phi_i(T, P, y) P) (equilibrium.h). Units as at every entry: T in C,
// P in bar, H in GJ/kmol; the components are those of the list in whose bracket the call runs.
//
//   KW55IF_jqi3fh, ..fhkc, jqipfl3   (T, P, Z -> Y, X1, X2, VF, LF2, HV, HL1, HL2)
//   KW55IF_jqi3ph, ..phkc, jqip3ph   (P, H, Z -> T, VF, Y, X1, X2, LF2, HV, HL1, HL2)
//   KW55IF_jqi3th, ..thkc            (T, H, Z -> P, VF, Y, X1, X2, LF2, HV, HL1, HL2)
//   KW55IF_jqi3pv, ..pvkc, jqip3pv   (P, VF, Z -> T, Y, X1, X2, LF2, HV, HL1, HL2)
//   KW55IF_jqi3tv, ..tvkc, jqip3tv   (T, VF, Z -> P, Y, X1, X2, LF2, HV, HL1, HL2)
// The plain and key-component forms take the option text after Z (and then the identification method
// and the key components); the polymer forms take none: they read it from their component list's
// option "RIGOR" (the host sets it as its flash's own, as a property method's settings are its data
// set's), "FULL" where the list holds none, their polymer attributes not entering. Z is used normalised.
//
// "DECANT": the second liquid is free water, pure WATER (the component of that name; with none in
// the list there is no second liquid and X2 = 0). y_i = K_i(x1, y) x1_i for every i, and where free
// water is present y_W = Psat_W phi_W^sat / (phi_W(y) P), so that gamma_W(x1) x1_W = 1. Then x1_W =
// y_W / K_W(x1, y), and the other components split between vapour and liquid 1 as a two-phase flash
// of the water-free feed z'_i = z_i / (1 - z_W) at K'_i = K_i (1 - x1_W) / (1 - y_W) (flash.cpp's
// Rachford-Rice) with water-free fraction b; VF = b (1 - z_W) / (1 - y_W), LF1 = (1 - b) (1 - z_W) /
// (1 - x1_W) and LF2 = 1 - VF - LF1, iterated on (x1, y) to a fixed point. Free water is there where
// LF2 > 0 (which needs y_W < 1); elsewhere the state is the two-phase flash of flash.cpp and X2 the pure
// water that would form.
// "FULL" (or no text): y_i = K_i(x1) x1_i = K_i(x2) x2_i, the rigorous split of threephase.h
// (shared with the local property module's three-phase fits) from the two-phase flash's liquid. Where
// no start ends in two present liquids of different compositions, a vapour over one liquid that a
// start ends in where its Gibbs energy is less than the two-phase flash's (free water under a vapour,
// the other liquid absent and incipient), or the vapour alone over two incipient liquids where one is
// nearer to forming than the two-phase flash's (water, below its dew pressure, before the
// hydrocarbons' liquid); else the state is the two-phase flash and X2 = X1. Liquid 2 is the denser
// by mass ("Density") or the one richer in the key components ("Key components"; texts that are
// blank or name no component are left out; with none, density decides).
// HV, HL1 and HL2 are what jqp's vapour and liquid entries give at T, P and Y, X1, X2.
//
// At given H or VF the T (or ln P) is found by a bracketed search (flash.cpp's), a flash at T and P at
// each step, so that VF HV + LF1 HL1 + LF2 HL2 = H, or that VF extended past its bounds by how far
// the absent phases are from forming (sum y - 1 at VF = 0, 1 - the larger liquid sum at VF = 1) equals
// the VF given; so VF = 0 is the bubble point and VF = 1 the dew point. A jump at the root is taken
// by the lever rule only for a feed of one component. The outputs handed in are not read.
//
// Failures (status -1): T or P not positive (or T where a vapour pressure is undefined), VF outside
// [0, 1], arrays not over the list's components, Z negative or of no positive element, no state
// within the search's bounds, no convergence; an option text (or a list's option "RIGOR") other than
// "FULL" and "DECANT", or an
// identification method other than "Density" and "Key components" (blank, either: the first), with
// words saying so (RoutineFailureWords).
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "flashing.h"
#include "threephase.h"
#include "ztvexp/objects.h"

using jqp::Fractions;
using jqp::flashing::Feed;
using jqp::flashing::Given;
using jqp::flashing::Scalar;
using routines::Invocation;

namespace {

struct Options {
    bool decant = false;
    jqp::flashing::LiquidOrder order;
};

struct State3 {
    double t = 0.0, p = 0.0, vf = 0.0, lf2 = 0.0;
    Fractions y, x1, x2;
    double hv = 0.0, hl1 = 0.0, hl2 = 0.0;
    double excess = 0.0;   // how far the absent phases are from forming, at VF 0 or 1
    bool priced = false;   // HV, HL1 and HL2 are known
    double H() const { return vf * hv + (1 - vf - lf2) * hl1 + lf2 * hl2; }
    double ExtendedVF() const { return vf + excess; }
};

double Sum(const Fractions& x) {
    double s = 0.0;
    for (double v : x) s += v;
    return s;
}

int64_t WaterOf(const Feed& feed) {
    const jqp::Component* water = &jqp::Find("WATER");
    for (size_t k = 0; k < feed.cs.size(); ++k)
        if (feed.cs[k] == water) return int64_t(k);
    return -1;
}

void Enthalpies(const Feed& feed, State3& s) {
    const double T = s.t + jqp::kCelsius, P = s.p * jqp::kBar;
    s.hv = jqp::Enthalpy(feed.cs, s.y, jqp::Phase::Vapour, T, P).v;
    s.hl1 = jqp::Enthalpy(feed.cs, s.x1, jqp::Phase::Liquid, T, P).v;
    s.hl2 = jqp::Enthalpy(feed.cs, s.x2, jqp::Phase::Liquid, T, P).v;
}

// The two-phase flash as a three-phase state with liquid 2 absent and of composition x2. Its phases'
// enthalpies are the two-phase flash's, and so is liquid 2's where it is that flash's liquid.
State3 FromTwoPhase(const jqp::flashing::State& two, Fractions x2, double x2Sum) {
    State3 s{two.t, two.p, two.vf, 0.0, two.y, two.x, std::move(x2)};
    s.hv = two.hv;
    s.hl1 = two.hl;
    s.hl2 = two.hl;
    s.priced = s.x2 == two.x;
    if (s.vf == 0) s.excess = Sum(s.y) - 1;
    if (s.vf == 1) s.excess = 1 - std::max(Sum(s.x1), x2Sum);
    return s;
}

// ---- free water --------------------------------------------------------------------------------------

std::optional<State3> Decant(const Feed& feed, double t, double p) {
    const std::optional<jqp::KModel> m = jqp::KModelAt(feed.cs, t, p);
    if (!m) return std::nullopt;
    const size_t n = feed.z.size();
    const int64_t w = WaterOf(feed);
    if (w < 0) {
        const std::optional<jqp::flashing::State> two = jqp::flashing::FlashTP(feed, t, p);
        if (!two) return std::nullopt;
        return FromTwoPhase(*two, Fractions(n, 0.0), 0.0);
    }
    const size_t W = size_t(w);
    const double zw = feed.z[W];
    Fractions pure(n, 0.0);
    pure[W] = 1.0;
    // Water's share of the vapour over free water, Psat_W phi_W^sat / (phi_W(y) P).
    auto overWater = [&](const Fractions& y) {
        return std::exp(m->lnPsat[W] + m->lnPhiSat[W] - jqp::VapourFugacity(*m, y, false).ln[W]) / (p * jqp::kBar);
    };
    // The water-free feed: where no free water forms, the two-phase flash from it, so that liquid 1 is
    // the hydrocarbon liquid and not a water-rich one that would be the free water itself. A liquid
    // past its bubble point stays one: its incipient vapour starts the split below.
    Fractions zr(n);
    for (size_t i = 0; i < n; ++i) zr[i] = i == W ? 0.0 : zw < 1 ? feed.z[i] / (1 - zw) : 0.0;
    std::optional<jqp::flashing::State> two = jqp::flashing::FlashTP(feed, t, p, zw < 1 ? &zr : nullptr, true);
    if (!two) two = jqp::flashing::FlashTP(feed, t, p, nullptr, true);
    if (!two) return std::nullopt;
    const double ys = overWater(two->y);
    State3 fallback = FromTwoPhase(*two, pure, ys > 0 ? zw / ys : 0.0);
    if (!(ys < 1) || !(zw > 0) || !(zw < 1)) return fallback;
    // (x1, y) from (x1, y): the water that saturates x1, the rest a water-free two-phase split.
    struct Split {
        Fractions x1, y;
        double ys, b;
    };
    auto split = [&](const Fractions& v) -> std::optional<Split> {
        const auto [x, y] = jqp::flashing::Parted(v);
        const std::optional<Fractions> k = jqp::flashing::KAt(*m, x, y);
        if (!k) return std::nullopt;
        Split s{Fractions(n), Fractions(n), overWater(y), 0.0};
        const double xw = s.ys / (*k)[W];
        if (!(s.ys < 1) || !(xw < 1)) return std::nullopt;
        Fractions kr = *k;
        for (size_t i = 0; i < n; ++i) kr[i] = i == W ? 1.0 : (*k)[i] * (1 - xw) / (1 - s.ys);
        s.b = jqp::flashing::VapourFraction(zr, kr);
        const Fractions xr = jqp::flashing::Liquid(zr, kr, s.b);
        for (size_t i = 0; i < n; ++i) {
            s.x1[i] = i == W ? xw : xr[i] * (1 - xw);
            s.y[i] = i == W ? s.ys : (*k)[i] * s.x1[i];
        }
        return s;
    };
    // From the water-free feed: the two-phase flash's liquid may be one that would itself split (a
    // water-rich liquid over a few hydrocarbons), far from the hydrocarbon liquid sought.
    auto closed = [&](const Fractions& x1, const Fractions& y) -> std::optional<Split> {
        const std::optional<Fractions> v =
            jqp::flashing::FixedPoint(jqp::flashing::Joined(x1, y), [&](const Fractions& v) -> std::optional<Fractions> {
                const std::optional<Split> s = split(v);
                if (!s) return std::nullopt;
                return jqp::flashing::Joined(s->x1, s->y);
            });
        return v ? split(*v) : std::nullopt;
    };
    std::optional<Split> s = closed(zr, two->y);
    // That start can close on the hydrocarbons as a "vapour" the cubic does not hold over a little
    // liquid: the water-free feed's own split then starts it.
    if (s && !jqp::VapourExists(feed.cs, s->y, t + jqp::kCelsius, p * jqp::kBar)) {
        const jqp::flashing::Feed dry{feed.cs, zr};
        if (const std::optional<jqp::flashing::State> own = jqp::flashing::FlashTP(dry, *m, t, p); own && own->vf > 0 && own->vf < 1)
            if (std::optional<Split> again = closed(own->x, own->y)) s = std::move(again);
    }
    if (!s) return fallback;
    const double xw = s->x1[W];
    const double vf = s->b * (1 - zw) / (1 - s->ys), lf1 = (1 - s->b) * (1 - zw) / (1 - xw);
    const double lf2 = 1 - vf - lf1;
    if (!(lf2 > 0)) return fallback;
    State3 r{t, p, vf, lf2, s->y, s->x1, pure};
    if (s->b == 0) r.excess = Sum(r.y) - 1;
    return r;
}

// ---- two liquids -------------------------------------------------------------------------------------

std::optional<State3> Full(const Feed& feed, const Options& o, double t, double p) {
    const std::optional<jqp::KModel> m = jqp::KModelAt(feed.cs, t, p);
    const std::optional<jqp::flashing::State> two = m ? jqp::flashing::FlashTP(feed, *m, t, p) : std::nullopt;
    if (!two) return std::nullopt;
    // The vapour alone: its incipient liquid's tangent-plane test is the vapour's own against every
    // liquid (at the incipient liquid the fugacities are the vapour's), and it ends every start of the
    // split that finds no liquid. Where no stationary point would form a liquid nearer than it, the
    // split has nothing to find.
    if (two->vf == 1)
        if (const std::optional<jqp::flashing::Stationary> test = jqp::flashing::TangentPlane(*m, two->x);
            test && !(test->sum > 1 + jqp::flashing::kUnstable))
            return FromTwoPhase(*two, two->x, Sum(two->x));
    const std::optional<jqp::flashing::Split3> s = jqp::flashing::SplitThree(feed, *m, two->x, o.order);
    if (!s) return FromTwoPhase(*two, two->x, Sum(two->x));
    State3 r{t, p, s->vf, s->lf2, s->y, s->x1, s->x2};
    if (r.vf == 0) r.excess = Sum(r.y) - 1;
    if (r.vf == 1) r.excess = 1 - std::max(Sum(r.x1), Sum(r.x2));
    return r;
}

std::optional<State3> FlashTP3(const Feed& feed, const Options& o, double t, double p) {
    std::optional<State3> s = o.decant ? Decant(feed, t, p) : Full(feed, o, t, p);
    if (s && !s->priced) Enthalpies(feed, *s);
    return s;
}

// ---- a given H or VF ---------------------------------------------------------------------------------

// The T or P (the one not given) at which the flash's enthalpy (J/kmol), or its extended vapour
// fraction, is `target`: both rise with T and fall with P.
std::optional<State3> FlashAt(const Feed& feed, const Options& o, Given given, double known, double target,
                              bool enthalpy) {
    if (!std::isfinite(target)) return std::nullopt;
    const bool findT = given == Given::P;
    auto flash = [&](double v) { return findT ? FlashTP3(feed, o, v, known) : FlashTP3(feed, o, known, std::exp(v)); };
    jqp::flashing::Sides<State3> kept;
    auto f = [&](double v) -> Scalar {
        std::optional<State3> s = flash(v);
        if (!s) return std::nullopt;
        const double miss = (enthalpy ? s->H() : s->ExtendedVF()) - target;
        kept.Keep(v, miss, std::move(*s));
        return miss;
    };
    using jqp::flashing::Root;
    const Scalar root = findT ? Root(f, jqp::flashing::kStartC, 10.0, jqp::flashing::LowestC(feed), jqp::flashing::kTopC,
                                     true, jqp::kCelsius)
                              : Root(f, 0.0, 1.0, std::log(jqp::flashing::kLowestBar),
                                     std::log(jqp::flashing::kHighestBar), false, 1.0);
    if (!root) return std::nullopt;
    std::optional<State3> s = kept.Take(*root);
    if (!s) s = flash(*root);
    if (!s) return std::nullopt;
    const double miss = (enthalpy ? s->H() : s->ExtendedVF()) - target;
    const double tolerance = enthalpy ? 1.0 + 1e-9 * std::fmax(std::fabs(s->hv), std::fabs(s->hl1)) : 1e-9;
    if (std::fabs(miss) > tolerance) {
        // A jump: a feed of one component is split between its vapour and its liquid by the lever rule.
        if (std::count_if(feed.z.begin(), feed.z.end(), [](double z) { return z > 0; }) != 1) return std::nullopt;
        const bool second = s->lf2 > 0;
        const double hl = second ? s->hl2 : s->hl1;
        const double vf = enthalpy ? (target - hl) / (s->hv - hl) : target;
        if (!(vf >= 0 && vf <= 1)) return std::nullopt;
        s->vf = vf;
        s->lf2 = second ? 1 - vf : 0.0;
        s->excess = 0.0;
    }
    return s;
}

// ---- the entries -------------------------------------------------------------------------------------

bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char p, char q) {
               return std::toupper(static_cast<unsigned char>(p)) == std::toupper(static_cast<unsigned char>(q));
           });
}

std::string Trimmed(std::string s) {
    s.erase(0, std::min(s.find_first_not_of(' '), s.size()));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// How the entry's inputs choose the flash: the option text at input 3 (the polymer forms: the list's
// option "RIGOR"; none: "FULL"), and with `keyed` the identification method after it and the key
// components (input array 1) after that.
enum class Form { Plain, Keyed, Polymer };
std::optional<Options> ReadOptions(Invocation& call, Form form) {
    Options o;
    std::string rigor;
    if (form != Form::Polymer) {
        rigor = Trimmed(call.Text(3));
    } else if (const QX_SetValue* listed = ztv::PropertiesOption("RIGOR"); listed && !listed->members().empty()) {
        if (listed->members().size() > 1) {
            call.Fail("the component list's option \"RIGOR\" holds more than one split");
            return std::nullopt;
        }
        rigor = Trimmed(listed->members().front().text);
    }
    // A split the routines do not know is refused, not flashed as another.
    o.decant = SameName(rigor, "DECANT");
    if (!o.decant && !rigor.empty() && !SameName(rigor, "FULL")) {
        const std::string named = "\"" + rigor + "\"";
        call.Fail((form == Form::Polymer ? "the component list's option \"RIGOR\", " + named + "," : "the option " + named) +
                  " is neither \"FULL\" nor \"DECANT\"");
        return std::nullopt;
    }
    if (form != Form::Keyed) return o;
    const std::optional<bool> byKeys = jqp::flashing::ByKeysOf(call.Text(4));
    if (!byKeys) {
        call.Fail("the identification method \"" + Trimmed(call.Text(4)) + "\" is neither \"Density\" nor \"Key components\"");
        return std::nullopt;
    }
    o.order.byKeys = *byKeys;
    jqp::Current current;
    if (!jqp::CurrentComponents(int64_t(call.InputSize(0)), current, true)) {
        call.Fail();
        return std::nullopt;
    }
    for (int64_t k = 0; k < call.InputSize(1); ++k) {
        const std::string key = Trimmed(call.Text(5, k));
        if (key.empty()) continue;
        for (size_t i = 0; i < current.names.size(); ++i)
            if (SameName(Trimmed(current.names[i]), key) &&
                std::find(o.order.keys.begin(), o.order.keys.end(), i) == o.order.keys.end())
                o.order.keys.push_back(i);
    }
    return o;
}

// Y, X1, X2 from output value `at`; LF2, HV, HL1, HL2 from `tail`.
// Whether every figure the entries write is a number: a flash that leaves one that is not has failed.
bool Finite(const State3& s) {
    bool finite = std::isfinite(s.t) && std::isfinite(s.p) && std::isfinite(s.vf) && std::isfinite(s.lf2) &&
                  std::isfinite(s.hv) && std::isfinite(s.hl1) && std::isfinite(s.hl2);
    for (size_t i = 0; finite && i < s.x1.size(); ++i) finite = std::isfinite(s.y[i]) && std::isfinite(s.x1[i]) && std::isfinite(s.x2[i]);
    return finite;
}

void PutState(Invocation& call, const State3& s, int64_t at, int64_t tail) {
    const int64_t n = int64_t(s.x1.size());
    for (int64_t i = 0; i < n; ++i) {
        call.Output(at + i, s.y[size_t(i)]);
        call.Output(at + n + i, s.x1[size_t(i)]);
        call.Output(at + 2 * n + i, s.x2[size_t(i)]);
    }
    call.Output(tail, s.lf2);
    call.Output(tail + 1, s.hv * jqp::kGJ);
    call.Output(tail + 2, s.hl1 * jqp::kGJ);
    call.Output(tail + 3, s.hl2 * jqp::kGJ);
}

enum class Spec { TP, PH, TH, PV, TV };

void Flash3(Invocation& call, Spec spec, Form form) {
    Feed feed;
    if (!jqp::flashing::ReadFeed(call, 2, 3, feed)) return;
    const std::optional<Options> o = ReadOptions(call, form);
    if (!o) return;
    const int64_t n = int64_t(feed.z.size());
    const double a = call.Real(0), b = call.Real(1);
    std::optional<State3> s;
    switch (spec) {
    case Spec::TP: s = FlashTP3(feed, *o, a, b); break;
    case Spec::PH: s = FlashAt(feed, *o, Given::P, a, b / jqp::kGJ, true); break;
    case Spec::TH: s = FlashAt(feed, *o, Given::T, a, b / jqp::kGJ, true); break;
    case Spec::PV:
    case Spec::TV:
        if (b >= 0 && b <= 1) s = FlashAt(feed, *o, spec == Spec::PV ? Given::P : Given::T, a, b, false);
        break;
    }
    if (!s || !(s->t + jqp::kCelsius > 0) || !(s->p > 0) || !Finite(*s)) return call.Fail();
    switch (spec) {
    case Spec::TP:
        PutState(call, *s, 0, 3 * n + 1);
        call.Output(3 * n, s->vf);
        break;
    case Spec::PH:
    case Spec::TH:
        call.Output(0, spec == Spec::PH ? s->t : s->p);
        call.Output(1, s->vf);
        PutState(call, *s, 2, 3 * n + 2);
        break;
    case Spec::PV:
    case Spec::TV:
        call.Output(0, spec == Spec::PV ? s->t : s->p);
        PutState(call, *s, 1, 3 * n + 1);
        break;
    }
}

constexpr routines::Shape kAtTP{.outputArgs = 8, .outputDims = 3};
constexpr routines::Shape kAtH{.outputArgs = 9, .outputDims = 3};

}  // namespace

#define JQP_FLASH3(entry, shape, spec, form)            \
    ROUTINE_API void entry(ROUTINE14_PARAMS) {           \
        Invocation call(#entry, shape, ROUTINE14_ARGS);  \
        Flash3(call, Spec::spec, Form::form);            \
    }

JQP_FLASH3(KW55IF_jqi3fh, kAtTP, TP, Plain)
JQP_FLASH3(KW55IF_jqi3ph, kAtH, PH, Plain)
JQP_FLASH3(KW55IF_jqi3th, kAtH, TH, Plain)
JQP_FLASH3(KW55IF_jqi3pv, kAtTP, PV, Plain)
JQP_FLASH3(KW55IF_jqi3tv, kAtTP, TV, Plain)
JQP_FLASH3(KW55IF_jqi3fhkc, kAtTP, TP, Keyed)
JQP_FLASH3(KW55IF_jqi3phkc, kAtH, PH, Keyed)
JQP_FLASH3(KW55IF_jqi3thkc, kAtH, TH, Keyed)
JQP_FLASH3(KW55IF_jqi3pvkc, kAtTP, PV, Keyed)
JQP_FLASH3(KW55IF_jqi3tvkc, kAtTP, TV, Keyed)
JQP_FLASH3(KW55IF_jqipfl3, kAtTP, TP, Polymer)
JQP_FLASH3(KW55IF_jqip3ph, kAtH, PH, Polymer)
JQP_FLASH3(KW55IF_jqip3pv, kAtTP, PV, Polymer)
JQP_FLASH3(KW55IF_jqip3tv, kAtTP, TV, Polymer)
