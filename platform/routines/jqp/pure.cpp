// Critical properties, vapour pressures and pH of the stand-in "jqp", from the component table
// (components.h) and the K-value model (equilibrium.h). T in C and P in bar at the interface; inside,
// T_K = T + 273.15. The components of a call are those of the list in whose bracket it runs
// (current.h); with no list open every element is the neutral component.
//
//   KW55IF_JQICRT  (x, units -> Tc)   Kay's rule: Tc = sum x_i Tc_i / sum x_i; units 1: C, 2: F
//   KW55IF_JQICRP  (x, units -> Pc)   Pc = sum x_i Pc_i / sum x_i; units 1: bar, 2: psia
//   KW55IF_jqi0px  (T, x -> P)        bubble pressure: sum K_i x_i = 1 with the K-values of
//                                     KW55IF_jqid0kx and their vapour y = K x, so P = sum x_i gamma_i(x)
//                                     Psat_i phi_i^sat / phi_i(y, P) (sum x_i gamma_i Psat_i where the
//                                     vapour is ideal)
//   KW55IF_jqi3px  (T, x -> P)        Raoult's law, sum x_i Psat_i: an ideal liquid under an ideal
//                                     vapour
//   KW55IF_jqiwpx  (T, x -> P)        partial pressure of WATER there, y_w P
//   KW55IF_jqizp0  (T -> Psat)        each component's Psat_i
//   KW55IF_jqiph   (T, P, x -> pH)    -log10 of the molality of the hydrogen ion, from a component named
//                                     "H3O+" or "H+" (any case) in water: m = x_H / (x_w M_w / 1000);
//                                     without such a component neutral water, pH = pKw(T) / 2 with
//                                     pKw = 4470.99 / T_K - 6.0875 + 0.01706 T_K (7.00 at 25 C)
// Failures (status -1): T_K <= 0, P <= 0, T_K + C_i <= 0 for a component; an array whose size is not
// the open list's; compositions that do not sum to a positive number where they are averaged; a
// units selector other than 1 or 2; no WATER where an entry needs it (the partial pressure, and the
// hydrogen ion's molality); a hydrogen-ion molality that is not positive.
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "components.h"
#include "current.h"
#include "equilibrium.h"
#include "routines/routine.h"

using routines::Invocation;

namespace {

using jqp::kCelsius;

std::vector<double> Values(const Invocation& call, int arg, int64_t n) {
    std::vector<double> v(static_cast<size_t>(n));
    for (int64_t k = 0; k < n; ++k) v[size_t(k)] = call.Real(arg, k);
    return v;
}

// The index of the first component whose name is one of `names`, or -1.
int64_t Named(const jqp::Current& cs, std::initializer_list<const char*> names) {
    for (size_t k = 0; k < cs.names.size(); ++k)
        for (const char* name : names)
            if (jqp::SameName(cs.names[k], name)) return int64_t(k);
    return -1;
}
int64_t Water(const jqp::Current& cs) { return jqp::WaterIndex(cs.entries); }

// Kay's rule over the critical constant `of` (in SI) of the mixture x at argument 0, in the units the
// selector at argument 1 names.
template <class Of, class Units>
void Critical(Invocation& call, Of of, Units units) {
    const int64_t n = call.InputSize(0);
    jqp::Current cs;
    if (!jqp::CurrentComponents(n, cs)) return call.Fail();
    double sum = 0.0, mean = 0.0;
    for (int64_t k = 0; k < n; ++k) {
        sum += call.Real(0, k);
        mean += call.Real(0, k) * of(*cs.entries[size_t(k)]);
    }
    const std::optional<double> v = sum > 0 ? units(call.Integer(1), mean / sum) : std::nullopt;
    if (!v) return call.Fail();
    call.Output(0, *v);
}

// The K-value model at T (argument 0) over the composition at argument 1, at 1 bar: the vapour
// pressures do not depend on P.
struct Liquid {
    jqp::Current cs;
    jqp::KModel m;
    std::vector<double> x;
};
std::optional<Liquid> LiquidAt(const Invocation& call, int64_t n, bool composition = true) {
    Liquid l;
    if (!jqp::CurrentComponents(n, l.cs)) return std::nullopt;
    std::optional<jqp::KModel> m = jqp::KModelAt(l.cs.entries, call.Real(0), 1.0);
    if (!m) return std::nullopt;
    l.m = std::move(*m);
    if (composition) l.x = Values(call, 1, n);
    return l;
}

// The bubble pressure [bar] of the liquid (equilibrium.h), or the partial pressure y_i P there of the
// one component `which` selects; without `activity`, Raoult's law.
template <class Which>
void BubblePressure(Invocation& call, bool activity, Which which) {
    const int64_t n = call.InputSize(0);
    const std::optional<Liquid> l = LiquidAt(call, n);
    if (!l) return call.Fail();
    const jqp::Activity a = activity ? jqp::LiquidActivity(l->m, l->x, false)
                                     : jqp::Activity{std::vector<double>(size_t(n), 0.0), {}, {}, {}};
    const int64_t only = which(l->cs);
    if (only == -2) return call.Fail();
    if (!activity) {
        double p = 0.0;
        for (int64_t k = 0; k < n; ++k) p += l->x[size_t(k)] * std::exp(l->m.lnPsat[size_t(k)]);
        return call.Output(0, p / jqp::kBar);
    }
    const std::optional<jqp::Bubble> b = jqp::BubblePressure(l->m, l->x, a.ln);
    if (!b) return call.Fail();
    call.Output(0, only < 0 ? b->p : b->y[size_t(only)] * b->p);
}
int64_t Every(const jqp::Current&) { return -1; }

}  // namespace

ROUTINE_API void KW55IF_JQICRT(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_JQICRT", {}, ROUTINE14_ARGS);
    Critical(call, [](const jqp::Component& c) { return c.tc; }, [](int64_t units, double tk) -> std::optional<double> {
        if (units == 1) return tk - kCelsius;
        if (units == 2) return tk * 1.8 - 459.67;
        return std::nullopt;
    });
}

ROUTINE_API void KW55IF_JQICRP(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_JQICRP", {}, ROUTINE14_ARGS);
    Critical(call, [](const jqp::Component& c) { return c.pc; }, [](int64_t units, double pa) -> std::optional<double> {
        if (units == 1) return pa / jqp::kBar;
        if (units == 2) return pa / 6894.757293168;
        return std::nullopt;
    });
}

ROUTINE_API void KW55IF_jqi0px(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqi0px", {}, ROUTINE14_ARGS);
    BubblePressure(call, true, Every);
}

ROUTINE_API void KW55IF_jqi3px(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqi3px", {}, ROUTINE14_ARGS);
    BubblePressure(call, false, Every);
}

ROUTINE_API void KW55IF_jqiwpx(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqiwpx", {}, ROUTINE14_ARGS);
    BubblePressure(call, true, [](const jqp::Current& cs) {
        const int64_t w = Water(cs);
        return w < 0 ? int64_t(-2) : w;
    });
}

ROUTINE_API void KW55IF_jqizp0(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqizp0", {.outputDims = 1}, ROUTINE14_ARGS);
    const int64_t n = call.OutputSize(0);
    const std::optional<Liquid> l = LiquidAt(call, n, false);
    if (!l) return call.Fail();
    for (int64_t k = 0; k < n; ++k) call.Output(k, std::exp(l->m.lnPsat[size_t(k)]) / jqp::kBar);
}

ROUTINE_API void KW55IF_jqiph(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqiph", {}, ROUTINE14_ARGS);
    const int64_t n = call.InputSize(0);
    jqp::Current cs;
    const double tk = call.Real(0) + kCelsius;
    if (!jqp::CurrentComponents(n, cs, true) || !(tk > 0) || !(call.Real(1) > 0)) return call.Fail();
    const int64_t h = Named(cs, {"H3O+", "H+"});
    if (h < 0) return call.Output(0, 0.5 * (4470.99 / tk - 6.0875 + 0.01706 * tk));
    const int64_t w = Water(cs);
    if (w < 0) return call.Fail();
    const double waterKg = call.Real(2, w) * jqp::Find("WATER").mw / 1000.0;
    const double molality = waterKg > 0 ? call.Real(2, h) / waterKg : 0.0;
    if (!(molality > 0)) return call.Fail();
    call.Output(0, -std::log10(molality));
}
