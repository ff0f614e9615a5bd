// Electrolyte equilibria, reaction constants and true compositions of the stand-in "jqp", from the
// component table (components.h). T in C and P in bar at the interface; inside T_K = T + 273.15. The
// components of a call are those of the list in whose bracket it runs (current.h), n of them; with no
// list open every element is the neutral component (gf = hf = 0).
//
// Equilibrium constant of a reaction with coefficients nu_i (products positive) over the n components:
//   ln K(T) = -sum_i nu_i g_i(T) / (R T_K)
// g_i(T) the standard ideal-gas Gibbs energy of formation of KW55IF_jqizgx_idlgas (properties.cpp),
// the table's gf_i at Tref = 298.15 K and carried to T by the component's ideal-gas heat capacity, so
// that a reaction's constant here is exp(-sum_i nu_i G_i / (R T_K)) with the G_i that routine
// returns (GJ/kmol there, J/kmol and R in J/kmol/K here). P does not enter.
//
//   KW55IF_jqpEqResid   (T, P, x[n], types[m], nu[n] -> r)   the law of mass action in the liquid,
//                       r = sum_i nu_i ln a_i - ln K; a_i = x_i gamma_i of the liquid's activity model
//                       (equilibrium.cpp: Pitzer's ions on the mole-fraction scale, water's activity
//                       from the osmotic coefficient), and a_i = 1 for a component typed "Salt" (any
//                       case); the types pair with the components by position when m = n, and
//                       otherwise none is a salt
//   KW55IF_jqpSaltResid (T, P, x[n], types[m], nu[n], s -> r)  r = Q / K - 1 + s, Q = prod_i a_i^nu_i over
//                       the components not typed "Salt": 0 at saturation (Q = K) with the slack s = 0, and
//                       below it (Q < K) with s = 1 - Q / K; a product absent (x_i = 0, nu_i > 0) gives Q = 0
//   KW55IF_jqikeq_elec  (T, nu[n] -> K)              K = exp(ln K), so that a composition obeying it zeroes
//                       the residual of KW55IF_jqpEqResid
//   KW55IF_jqikrxn_elec (T, u, nu[n] -> K)           the same K; u does not enter
//   KW55IF_jqikrxn_init (T, u, w, nu[n] -> K)        the same K, and writes ln K into w (the routine is an
//                       initialiser: w is written back into its variable)
// True compositions, without speciation: the true species are the apparent components, so the ratio of
// true to apparent moles is 1 and there is no solid phase (its fractions and its share are 0). The
// vapour-liquid split is the flash at T and P of KW55IF_jqi2fe (flash.cpp) over z normalised, so
// VF y + (1 - VF) x = z and true phase flows add up to the apparent flow.
//   KW55IF_jqitrvls     (T, P, z[n] -> y[n], x[n], s[n], VF, SF, ratio)   SF = 0, s = 0, ratio = 1
//   KW55IF_jqitr2       (T, P, z[n] -> y[n], x[n], s[n], VF, SF)          the same without the ratio
//   KW55IF_jqitru       (T, P, z[n] -> z'[n], ratio, M)   z' = z normalised, ratio = 1, M = sum z'_i M_i
//                       the mean molar mass of the true species [kg/kmol]
// Failures (status -1): T_K <= 0; an array whose size is not the open list's (x and nu, the output
// arrays); x_i <= 0 for a component with nu_i != 0 whose activity enters (but a product's 0 in the
// salt residual); K, ln K or ln Q not finite; for
// the true compositions, what fails the flash (a composition with a negative or no positive element,
// P <= 0, no convergence).
#include <cctype>
#include <cmath>
#include <optional>
#include <string>

#include "components.h"
#include "current.h"
#include "equilibrium.h"
#include "flashing.h"
#include "mixtures.h"
#include "routines/routine.h"

using routines::Invocation;

namespace {

bool IsSalt(std::string text) {
    for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    return text == "SALT";
}

// ln K at T (argument `t`) of the reaction whose coefficients are the n values at argument `nu`.
std::optional<double> LnK(const Invocation& call, int t, int nu, int64_t n) {
    jqp::Current cs;
    const double tk = call.Real(t) + jqp::kCelsius;
    if (!jqp::CurrentComponents(n, cs) || !(tk > 0)) return std::nullopt;
    double g = 0.0;
    for (int64_t i = 0; i < n; ++i) {
        const double v = call.Real(nu, i);
        if (v == 0) continue;
        const jqp::Component& c = *cs.entries[size_t(i)];
        const jqp::Gas gas = jqp::GasAt(c, tk);
        g += v * (gas.h - tk * ((c.hf - c.gf) / jqp::kTref + gas.s - c.s0));
    }
    const double lnK = -g / (jqp::kR * tk);
    if (!std::isfinite(lnK)) return std::nullopt;
    return lnK;
}

// sum_i nu_i ln a_i of (T, P, x, types, nu), with ln K; nothing when the call fails. A product whose
// fraction is 0 makes Q = 0 (lnQ minus infinity, `empty`) where the caller allows it.
struct MassAction {
    double lnQ, lnK;
    bool empty = false;
};
std::optional<MassAction> Reaction(const Invocation& call, bool emptyAllowed = false) {
    const int64_t n = call.InputSize(0), m = call.InputSize(1);
    if (call.InputSize(2) != n) return std::nullopt;
    const std::optional<double> lnK = LnK(call, 0, 4, n);
    if (!lnK) return std::nullopt;
    jqp::Current cs;
    jqp::CurrentComponents(n, cs);   // LnK has checked the list
    jqp::Fractions x(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) x[size_t(i)] = call.Real(2, i);
    const jqp::Activity a = jqp::LiquidActivity(jqp::LiquidModel(cs.entries, call.Real(0) + jqp::kCelsius), x, false);
    MassAction r{0.0, *lnK};
    for (int64_t i = 0; i < n; ++i) {
        const double nu = call.Real(4, i);
        if (nu == 0 || (m == n && IsSalt(call.Text(3, i)))) continue;
        const double xi = x[size_t(i)];
        if (xi == 0 && nu > 0 && emptyAllowed) r.empty = true;
        else if (!(xi > 0)) return std::nullopt;
        else r.lnQ += nu * (std::log(xi) + a.ln[size_t(i)]);
    }
    if (!std::isfinite(r.lnQ)) return std::nullopt;
    return r;
}

// K of (T at argument 0, nu at argument `nu`), written out; ln K returned, or nothing on failure.
std::optional<double> Constant(Invocation& call, int nu) {
    const std::optional<double> lnK = LnK(call, 0, nu, call.InputSize(0));
    const double k = lnK ? std::exp(*lnK) : 0.0;
    if (!lnK || !std::isfinite(k)) {
        call.Fail();
        return std::nullopt;
    }
    call.Output(0, k);
    return lnK;
}

// The flash at T and P of z (argument 2) as the true phases: y, x, s (0), VF, SF (0) and, when
// `ratio`, the ratio 1.
void TruePhases(Invocation& call, bool ratio) {
    jqp::flashing::Feed feed;
    if (!jqp::flashing::ReadFeed(call, 2, 3, feed)) return;
    const std::optional<jqp::flashing::State> s = jqp::flashing::FlashTP(feed, call.Real(0), call.Real(1));
    if (!s) return call.Fail();
    const int64_t n = int64_t(feed.z.size());
    for (int64_t i = 0; i < n; ++i) {
        call.Output(i, s->y[size_t(i)]);
        call.Output(n + i, s->x[size_t(i)]);
        call.Output(2 * n + i, 0.0);
    }
    call.Output(3 * n, s->vf);
    call.Output(3 * n + 1, 0.0);
    if (ratio) call.Output(3 * n + 2, 1.0);
}

}  // namespace

ROUTINE_API void KW55IF_jqpEqResid(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqpEqResid", {}, ROUTINE14_ARGS);
    const std::optional<MassAction> r = Reaction(call);
    if (!r) return call.Fail();
    call.Output(0, r->lnQ - r->lnK);
}

ROUTINE_API void KW55IF_jqpSaltResid(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqpSaltResid", {}, ROUTINE14_ARGS);
    const std::optional<MassAction> r = Reaction(call, true);
    const double ratio = !r || r->empty ? 0.0 : std::exp(r->lnQ - r->lnK);
    if (!r || !std::isfinite(ratio)) return call.Fail();
    call.Output(0, ratio - 1 + call.Real(5));
}

ROUTINE_API void KW55IF_jqikeq_elec(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqikeq_elec", {}, ROUTINE14_ARGS);
    Constant(call, 1);
}

ROUTINE_API void KW55IF_jqikrxn_elec(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqikrxn_elec", {}, ROUTINE14_ARGS);
    Constant(call, 2);
}

ROUTINE_API void KW55IF_jqikrxn_init(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqikrxn_init", {}, ROUTINE14_ARGS);
    if (const std::optional<double> lnK = Constant(call, 3)) call.SetReal(2, 0, *lnK);
}

ROUTINE_API void KW55IF_jqitrvls(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqitrvls", {.outputArgs = 6, .outputDims = 3}, ROUTINE14_ARGS);
    TruePhases(call, true);
}

ROUTINE_API void KW55IF_jqitr2(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqitr2", {.outputArgs = 5, .outputDims = 3}, ROUTINE14_ARGS);
    TruePhases(call, false);
}

ROUTINE_API void KW55IF_jqitru(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqitru", {.outputArgs = 3, .outputDims = 1}, ROUTINE14_ARGS);
    jqp::flashing::Feed feed;
    if (!jqp::flashing::ReadFeed(call, 2, 1, feed)) return;
    const int64_t n = int64_t(feed.z.size());
    double mw = 0.0;
    for (int64_t i = 0; i < n; ++i) {
        call.Output(i, feed.z[size_t(i)]);
        mw += feed.z[size_t(i)] * feed.cs[size_t(i)]->mw;
    }
    call.Output(n, 1.0);
    call.Output(n + 1, mw);
}
