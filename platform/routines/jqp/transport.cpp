// Viscosities and thermal conductivities of the stand-in "jqp". T in C at the interface (T_K = T +
// 273.15); P is taken and does not enter. Viscosities in cP, conductivities in W/m/K. The components
// of a call are those of the list in whose bracket it runs (current.h); per-component constants from
// the table below (rounded handbook values at 25 C; the neutral component's in its row):
//
//   liquid viscosity    ln mu_i = ln muL_i + B_i (1 / T_K - 1 / 298.15)   (Andrade per component)
//                       ln mu = sum x_i ln mu_i                              (x as given)
//   vapour viscosity    mu_i = muV_i (T_K / 298.15)^0.7
//                       mu = sum y_i s_i mu_i / sum y_i s_i,  s_i = sqrt(M_i)   (Herning-Zipperer)
//   vapour conductivity k_i = mu_i (Cp_i(T) + 1.25 R) / M_i  (Eucken; mu in Pa s, Cp the ideal-gas heat
//                       capacity of the component table), mixed as the viscosity
//   liquid conductivity k_i = kL_i (1 - 0.001 (T - 25)),  k = sum w_i k_i with mass fractions
//                       w_i = x_i M_i / sum x_j M_j
//
//   KW55IF_jqidlvx  (T, P, x -> mu)   KW55IF_jqidvvx (T, P, y -> mu)
//   KW55IF_jqidlkx  (T, P, x -> k)    KW55IF_jqidvkx (T, P, y -> k)
//   KW55IF_jqipvisc, KW55IF_JQIPLKX  (T, P, x, Z, s, M -> mu, k)  the conventional liquid's; the polymer
//                   attributes do not enter
// Derivatives, on calls of kind 4: exact, by T, P and every composition element in order.
// Failures (status -1): T_K <= 0; a composition whose size is not the open list's; a mixing sum that
// is not positive (sum y_i s_i, sum x_j M_j); a liquid conductivity factor 1 - 0.001 (T - 25) <= 0.
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "components.h"
#include "current.h"
#include "routines/routine.h"

using routines::Invocation;

namespace {

constexpr double kCelsius = 273.15, kTref = 298.15;

struct Transport {
    std::string_view name;
    double muL, andradeB;   // cP at 25 C, K
    double muV;             // cP at 25 C
    double kL;              // W/m/K at 25 C
};
constexpr Transport kTransport[] = {
    {"WATER", 0.890, 1865, 0.0099, 0.607},    {"METHANE", 0.030, 300, 0.0111, 0.100},
    {"ETHANE", 0.035, 450, 0.0093, 0.100},    {"PROPANE", 0.098, 600, 0.0082, 0.095},
    {"NITROGEN", 0.020, 250, 0.0178, 0.100},  {"OXYGEN", 0.025, 280, 0.0206, 0.120},
    {"CO2", 0.055, 500, 0.0150, 0.090},       {"BENZENE", 0.604, 1140, 0.0074, 0.141},
    {"TOLUENE", 0.560, 1040, 0.0069, 0.131},  {"ETHANOL", 1.074, 1650, 0.0087, 0.167},
    {"COAL", 1.000, 1000, 0.0100, 0.200},     {"ASH", 1.000, 1000, 0.0100, 0.200},
};
constexpr Transport kNeutral{"", 1.000, 1000, 0.0180, 0.200};

const Transport& Of(const jqp::Component& c) {
    for (const Transport& t : kTransport)
        if (t.name == c.name) return t;
    return kNeutral;
}

// The call's components, T_K, and the composition at argument 2.
struct Point {
    jqp::Current cs;
    double tk = 0.0;
    std::vector<double> x;
    size_t n = 0;
};
bool Prepare(Invocation& call, Point& p) {
    const int64_t n = call.InputSize(0);
    p.tk = call.Real(0) + kCelsius;
    if (!jqp::CurrentComponents(n, p.cs) || !(p.tk > 0)) return false;
    p.n = size_t(n);
    for (int64_t k = 0; k < n; ++k) p.x.push_back(call.Real(2, k));
    return true;
}

// A value with its derivatives by T and by each composition element.
struct Value {
    double v = 0.0, dT = 0.0;
    std::vector<double> dx;
};

void Deliver(Invocation& call, const Value& r) {
    call.Output(0, r.v);
    call.Derivatives([&](int64_t, int64_t in) {
        if (in == 0) return r.dT;
        const int64_t k = in - 2;
        return k >= 0 && size_t(k) < r.dx.size() ? r.dx[size_t(k)] : 0.0;
    });
}

std::optional<Value> LiquidViscosity(const Point& p) {
    Value r;
    double ln = 0.0, dLn = 0.0;
    std::vector<double> lnMu(p.n);
    for (size_t i = 0; i < p.n; ++i) {
        const Transport& t = Of(*p.cs.entries[i]);
        lnMu[i] = std::log(t.muL) + t.andradeB * (1.0 / p.tk - 1.0 / kTref);
        ln += p.x[i] * lnMu[i];
        dLn -= p.x[i] * t.andradeB / (p.tk * p.tk);
    }
    r.v = std::exp(ln);
    r.dT = r.v * dLn;
    for (size_t i = 0; i < p.n; ++i) r.dx.push_back(r.v * lnMu[i]);
    return r;
}

// sum y_i s_i f_i / sum y_i s_i, s_i = sqrt(M_i), with f_i and df_i/dT given per component.
template <class PerComponent>
std::optional<Value> VapourMixture(const Point& p, PerComponent of) {
    double s = 0.0, num = 0.0, dNum = 0.0;
    std::vector<double> f(p.n), weight(p.n);
    for (size_t i = 0; i < p.n; ++i) {
        weight[i] = std::sqrt(p.cs.entries[i]->mw);
        const auto [v, dT] = of(*p.cs.entries[i]);
        f[i] = v;
        s += p.x[i] * weight[i];
        num += p.x[i] * weight[i] * v;
        dNum += p.x[i] * weight[i] * dT;
    }
    if (!(s > 0)) return std::nullopt;
    Value r;
    r.v = num / s;
    r.dT = dNum / s;
    for (size_t i = 0; i < p.n; ++i) r.dx.push_back(weight[i] * (f[i] - r.v) / s);
    return r;
}

struct Pair {
    double v, dT;
};
// muV_i and its derivative by T, in cP.
Pair VapourViscosityOf(const jqp::Component& c, double tk) {
    const double mu = Of(c).muV * std::pow(tk / kTref, 0.7);
    return {mu, 0.7 * mu / tk};
}

std::optional<Value> LiquidConductivity(const Point& p) {
    const double t = p.tk - kCelsius, factor = 1.0 - 0.001 * (t - 25.0);
    if (!(factor > 0)) return std::nullopt;
    double w = 0.0, num = 0.0;
    std::vector<double> k(p.n);
    for (size_t i = 0; i < p.n; ++i) {
        k[i] = Of(*p.cs.entries[i]).kL * factor;
        w += p.x[i] * p.cs.entries[i]->mw;
        num += p.x[i] * p.cs.entries[i]->mw * k[i];
    }
    if (!(w > 0)) return std::nullopt;
    Value r;
    r.v = num / w;
    r.dT = r.v * -0.001 / factor;
    for (size_t i = 0; i < p.n; ++i) r.dx.push_back(p.cs.entries[i]->mw * (k[i] - r.v) / w);
    return r;
}

template <class Model>
void Entry(Invocation& call, Model model) {
    Point p;
    if (!Prepare(call, p)) return call.Fail();
    const std::optional<Value> r = model(p);
    if (!r) return call.Fail();
    Deliver(call, *r);
}

std::optional<Value> VapourViscosity(const Point& p) {
    return VapourMixture(p, [&](const jqp::Component& c) { return VapourViscosityOf(c, p.tk); });
}

std::optional<Value> VapourConductivity(const Point& p) {
    return VapourMixture(p, [&](const jqp::Component& c) {
        const Pair mu = VapourViscosityOf(c, p.tk);
        const double cp = c.cpA + p.tk * (c.cpB + p.tk * (c.cpC + p.tk * c.cpD)) + 1.25 * jqp::kR;
        const double dCp = c.cpB + p.tk * (2 * c.cpC + 3 * p.tk * c.cpD);
        // cP to Pa s
        return Pair{1e-3 * mu.v * cp / c.mw, 1e-3 * (mu.dT * cp + mu.v * dCp) / c.mw};
    });
}

}  // namespace

ROUTINE_API void KW55IF_jqidlvx(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqidlvx", {}, ROUTINE14_ARGS);
    Entry(call, LiquidViscosity);
}

ROUTINE_API void KW55IF_jqidvvx(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqidvvx", {}, ROUTINE14_ARGS);
    Entry(call, VapourViscosity);
}

ROUTINE_API void KW55IF_jqipvisc(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqipvisc", {}, ROUTINE14_ARGS);
    Entry(call, LiquidViscosity);
}

ROUTINE_API void KW55IF_jqidlkx(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqidlkx", {}, ROUTINE14_ARGS);
    Entry(call, LiquidConductivity);
}

ROUTINE_API void KW55IF_jqidvkx(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqidvkx", {}, ROUTINE14_ARGS);
    Entry(call, VapourConductivity);
}

ROUTINE_API void KW55IF_JQIPLKX(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_JQIPLKX", {}, ROUTINE14_ARGS);
    Entry(call, LiquidConductivity);
}
