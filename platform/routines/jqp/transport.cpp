// Viscosities, thermal conductivities, diffusivities and surface tensions of the stand-in "jqp". T in C
// and P in bar at the interface (T_K = T + 273.15); P enters the vapour's diffusivities and density
// only. Viscosities in cP, conductivities in W/m/K, diffusivities in cm2/s, surface tensions in N/m.
// The components of a call are those of the list in whose bracket it runs (current.h); per-component
// constants from the table below (rounded handbook values; the neutral component's in its row):
//
//   liquid viscosity    ln mu_i = ln muL_i + B_i (1 / T_K - 1 / 298.15)   (Andrade per component)
//                       ln mu = sum x_i ln mu_i                              (x as given)
//   vapour viscosity    mu_i = muV_i (T_K / 298.15)^0.7
//                       mu = sum y_i s_i mu_i / sum y_i s_i,  s_i = sqrt(M_i)   (Herning-Zipperer)
//   vapour conductivity k_i = mu_i (Cp_i(T) + 1.25 R) / M_i  (Eucken; mu in Pa s, Cp the ideal-gas heat
//                       capacity of the component table), mixed as the viscosity
//   liquid conductivity k_i = kL_i (1 - 0.001 (T - 25)),  k = sum w_i k_i with mass fractions
//                       w_i = x_i M_i / sum x_j M_j
//   liquid diffusivity  D_i = 7.4e-8 sqrt(phiM) T_K / (mu V_i^0.6)  (Wilke-Chang type; mu the liquid's
//                       viscosity, V_i the liquid molar volume in cm3/mol, phiM = sum x_j phi_j M_j /
//                       sum x_j over the other components, phi_i the association factor; i's own
//                       phi_i M_i where there are no others). Binary: i dilute in pure j, mu = mu_j.
//   vapour diffusivity  D_ij = 1e-3 T_K^1.75 sqrt(1/M_i + 1/M_j) / (P_atm (v_i^(1/3) + v_j^(1/3))^2)
//                       (Fuller type; v the diffusion volumes, P_atm = P / 1.01325); in the mixture
//                       D_i = S_i / sum_j(!=i) y_j / D_ij with S_i = sum_j(!=i) y_j, D_ii where S_i = 0
//   surface tension     sigma_i = s0_i (1 - T_K / Tc_i)^(11/9) below Tc_i, else 0 (Guggenheim type);
//                       sigma^(1/4) = sum_i p_i (rhoL x_i - rhoV y_i) with the parachor p_i =
//                       sigma_i^(1/4) V_i, rhoL = 1 / sum x_j V_j, rhoV = P / (R T_K) (Macleod-Sugden);
//                       sigma = 0 where the sum is not positive
//
//   KW55IF_jqidlvx  (T, P, x -> mu)   KW55IF_jqidvvx (T, P, y -> mu)
//   KW55IF_jqidlkx  (T, P, x -> k)    KW55IF_jqidvkx (T, P, y -> k)
//   KW55IF_jqipvisc, KW55IF_JQIPLKX  (T, P, x, Z, s, M -> mu, k)  the conventional liquid's; the polymer
//                   attributes do not enter
//   KW55IF_jqidldc, KW55IF_jqidvdc  (T, P, x -> D[n])   in the mixture
//   KW55IF_jqDiffus_bin_liq, KW55IF_jqDiffus_bin_vap  (T, P, x -> D[n, n])  binary, element (i, j) at
//                   i + n j; x does not enter
//   KW55IF_jqidltx  (T, P, x -> sigma)  the liquid against no vapour (y = 0)
//   KW55IF_jqiltxy  (T, P, x, y -> sigma)
// Derivatives, on calls of kind 4: exact, by T, P and every composition element in order.
// Failures (status -1): T_K <= 0; P <= 0 where P enters; a composition whose size is not the open
// list's (the outputs' and y's sizes too); a mixing sum that is not positive (sum y_i s_i, sum x_j M_j,
// sum x_j V_j, the vapour's S_i / D_ij sum); a liquid conductivity factor 1 - 0.001 (T - 25) <= 0.
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "components.h"
#include "current.h"
#include "mixtures.h"
#include "routines/routine.h"

using routines::Invocation;

namespace {

using jqp::kCelsius;
using jqp::kTref;

struct Transport {
    std::string_view name;
    double muL, andradeB;   // cP at 25 C, K
    double muV;             // cP at 25 C
    double kL;              // W/m/K at 25 C
    double phi;             // association factor
    double v;               // diffusion volume
    double s0;              // N/m
};
//                                muL    B     muV     kL     phi   v       s0
constexpr Transport kTransport[] = {
    {"WATER",                    0.890, 1865, 0.0099, 0.607, 2.6,  13.10, 0.153},
    {"METHANE",                  0.030,  300, 0.0111, 0.100, 1.0,  25.14, 0.040},
    {"ETHANE",                   0.035,  450, 0.0093, 0.100, 1.0,  45.66, 0.050},
    {"PROPANE",                  0.098,  600, 0.0082, 0.095, 1.0,  65.34, 0.053},
    {"NITROGEN",                 0.020,  250, 0.0178, 0.100, 1.0,  18.50, 0.029},
    {"OXYGEN",                   0.025,  280, 0.0206, 0.120, 1.0,  16.30, 0.038},
    {"CO2",                      0.055,  500, 0.0150, 0.090, 1.0,  26.90, 0.075},
    {"BENZENE",                  0.604, 1140, 0.0074, 0.141, 1.0,  90.96, 0.069},
    {"TOLUENE",                  0.560, 1040, 0.0069, 0.131, 1.0, 111.14, 0.066},
    {"ETHANOL",                  1.074, 1650, 0.0087, 0.167, 1.5,  50.36, 0.064},
    {"COAL",                     1.000, 1000, 0.0100, 0.200, 1.0,  20.00, 0.000},
    {"ASH",                      1.000, 1000, 0.0100, 0.200, 1.0,  20.00, 0.000},
};
constexpr Transport kNeutral{"", 1.000, 1000, 0.0180, 0.200, 1.0,  20.00, 0.050};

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

// A value with its derivatives by T, P and each composition element: of x, then of y where a vapour
// composition follows it.
struct Value {
    double v = 0.0, dT = 0.0, dP = 0.0;
    std::vector<double> dx, dy;
};

void Deliver(Invocation& call, const Value& r) {
    call.Output(0, r.v);
    call.Derivatives([&](int64_t, int64_t in) {
        if (in == 0) return r.dT;
        if (in == 1) return r.dP;
        const size_t k = size_t(in - 2), n = r.dx.size();
        if (k < n) return r.dx[k];
        return k - n < r.dy.size() ? r.dy[k - n] : 0.0;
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


// ---- diffusivities and surface tension ------------------------------------------------------------

// One value per component with its derivatives: by T and P at i, by composition element k at i n + k.
struct Vector {
    std::vector<double> v, dT, dP, dx;
    explicit Vector(size_t n) : v(n), dT(n), dP(n), dx(n * n) {}
};

void Deliver(Invocation& call, const Vector& r) {
    const size_t n = r.v.size();
    if (call.OutputSize(0) != int64_t(n)) return call.Fail();
    for (size_t i = 0; i < n; ++i) call.Output(int64_t(i), r.v[i]);
    call.Derivatives([&](int64_t o, int64_t in) {
        const size_t i = size_t(o);
        if (in == 0) return r.dT[i];
        if (in == 1) return r.dP[i];
        const size_t k = size_t(in - 2);
        return k < n ? r.dx[i * n + k] : 0.0;
    });
}

double PureLiquidViscosity(const jqp::Component& c, double tk) {
    const Transport& t = Of(c);
    return t.muL * std::exp(t.andradeB * (1.0 / tk - 1.0 / kTref));
}

// i dilute in a solvent of mean phi M and viscosity mu [cP].
double WilkeChang(const jqp::Component& i, double phiM, double mu, double tk) {
    return 7.4e-8 * std::sqrt(phiM) * tk / (mu * std::pow(i.vliq * 1000.0, 0.6));
}

std::optional<Vector> LiquidDiffusivities(const Point& p) {
    const std::optional<Value> mu = LiquidViscosity(p);
    Vector r(p.n);
    for (size_t i = 0; i < p.n; ++i) {
        const jqp::Component& ci = *p.cs.entries[i];
        double a = 0.0, b = 0.0;
        for (size_t j = 0; j < p.n; ++j)
            if (j != i) {
                a += p.x[j] * Of(*p.cs.entries[j]).phi * p.cs.entries[j]->mw;
                b += p.x[j];
            }
        const bool alone = !(b > 0);
        const double phiM = alone ? Of(ci).phi * ci.mw : a / b;
        if (!(phiM > 0) || !(ci.vliq > 0)) return std::nullopt;
        const double d = WilkeChang(ci, phiM, mu->v, p.tk);
        r.v[i] = d;
        r.dT[i] = d * (1.0 / p.tk - mu->dT / mu->v);
        for (size_t k = 0; k < p.n; ++k) {
            const double f = Of(*p.cs.entries[k]).phi * p.cs.entries[k]->mw;
            const double dPhi = k != i && !alone ? 0.5 * (f - phiM) / (b * phiM) : 0.0;
            r.dx[i * p.n + k] = d * (dPhi - mu->dx[k] / mu->v);
        }
    }
    return r;
}

double Fuller(const jqp::Component& i, const jqp::Component& j, double tk, double pBar) {
    const double volumes = std::cbrt(Of(i).v) + std::cbrt(Of(j).v);
    return 1e-3 * std::pow(tk, 1.75) * std::sqrt(1.0 / i.mw + 1.0 / j.mw) / (pBar / 1.01325 * volumes * volumes);
}

std::optional<Vector> VapourDiffusivities(const Point& p, double pBar) {
    if (!(pBar > 0)) return std::nullopt;
    Vector r(p.n);
    for (size_t i = 0; i < p.n; ++i) {
        const jqp::Component& ci = *p.cs.entries[i];
        double others = 0.0, q = 0.0;
        for (size_t j = 0; j < p.n; ++j)
            if (j != i) {
                others += p.x[j];
                q += p.x[j] / Fuller(ci, *p.cs.entries[j], p.tk, pBar);
            }
        double d = Fuller(ci, ci, p.tk, pBar);
        if (others > 0) {
            if (!(q > 0)) return std::nullopt;
            d = others / q;
            for (size_t k = 0; k < p.n; ++k)
                if (k != i) r.dx[i * p.n + k] = (1.0 - d / Fuller(ci, *p.cs.entries[k], p.tk, pBar)) / q;
        }
        r.v[i] = d;
        r.dT[i] = 1.75 * d / p.tk;
        r.dP[i] = -d / pBar;
    }
    return r;
}

// The binary diffusivities, element (i, j) at i + n j.
template <class Binary>
void BinaryDiffusivities(Invocation& call, Binary binary) {
    Point p;
    if (!Prepare(call, p) || call.OutputSize(0) != int64_t(p.n) || call.OutputSize(1) != int64_t(p.n))
        return call.Fail();
    for (size_t j = 0; j < p.n; ++j)
        for (size_t i = 0; i < p.n; ++i) {
            const std::optional<double> d = binary(*p.cs.entries[i], *p.cs.entries[j], p.tk);
            if (!d) return call.Fail();
            call.Output(int64_t(i + p.n * j), *d);
        }
}

// The parachor s0^(1/4) (1 - T_K / Tc)^(11/36) V and its derivative by T; 0 at and above Tc.
Pair Parachor(const jqp::Component& c, double tk) {
    const double s0 = Of(c).s0;
    if (!(c.tc > 0) || !(s0 > 0) || tk >= c.tc) return {0.0, 0.0};
    const double base = std::pow(s0, 0.25) * c.vliq, gap = 1.0 - tk / c.tc;
    return {base * std::pow(gap, 11.0 / 36), -base * (11.0 / 36) * std::pow(gap, -25.0 / 36) / c.tc};
}

// The liquid x against the vapour y (none: no vapour) at P.
std::optional<Value> SurfaceTension(const Point& p, const std::vector<double>& y, double pBar) {
    double volume = 0.0;
    for (size_t j = 0; j < p.n; ++j) volume += p.x[j] * p.cs.entries[j]->vliq;
    if (!(volume > 0)) return std::nullopt;
    const double rhoL = 1.0 / volume, rhoV = y.empty() ? 0.0 : pBar * jqp::kBar / (jqp::kR * p.tk);
    double sum = 0.0, dSum = 0.0, liquid = 0.0;
    std::vector<Pair> parachor(p.n);
    for (size_t i = 0; i < p.n; ++i) {
        parachor[i] = Parachor(*p.cs.entries[i], p.tk);
        const double yi = y.empty() ? 0.0 : y[i];
        sum += parachor[i].v * (rhoL * p.x[i] - rhoV * yi);
        dSum += parachor[i].dT * (rhoL * p.x[i] - rhoV * yi) + parachor[i].v * rhoV * yi / p.tk;
        liquid += parachor[i].v * p.x[i];
    }
    Value r;
    r.dx.assign(p.n, 0.0);
    if (!(sum > 0)) return r;
    const double cube = sum * sum * sum;
    r.v = cube * sum;
    r.dT = 4 * cube * dSum;
    for (size_t k = 0; k < p.n; ++k)
        r.dx[k] = 4 * cube * (parachor[k].v * rhoL - liquid * p.cs.entries[k]->vliq * rhoL * rhoL);
    // The vapour's density P / (R T) and composition, where one is given.
    if (y.empty()) return r;
    double vapour = 0.0;
    for (size_t k = 0; k < p.n; ++k) {
        vapour += parachor[k].v * y[k];
        r.dy.push_back(-4 * cube * parachor[k].v * rhoV);
    }
    r.dP = -4 * cube * vapour * rhoV / pBar;
    return r;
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

ROUTINE_API void KW55IF_jqidldc(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqidldc", {.outputDims = 1}, ROUTINE14_ARGS);
    Point p;
    if (!Prepare(call, p)) return call.Fail();
    const std::optional<Vector> r = LiquidDiffusivities(p);
    if (!r) return call.Fail();
    Deliver(call, *r);
}

ROUTINE_API void KW55IF_jqidvdc(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqidvdc", {.outputDims = 1}, ROUTINE14_ARGS);
    Point p;
    if (!Prepare(call, p)) return call.Fail();
    const std::optional<Vector> r = VapourDiffusivities(p, call.Real(1));
    if (!r) return call.Fail();
    Deliver(call, *r);
}

ROUTINE_API void KW55IF_jqDiffus_bin_liq(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqDiffus_bin_liq", {.outputDims = 2}, ROUTINE14_ARGS);
    BinaryDiffusivities(call, [](const jqp::Component& i, const jqp::Component& j,
                                 double tk) -> std::optional<double> {
        const double phiM = Of(j).phi * j.mw;
        if (!(phiM > 0) || !(i.vliq > 0)) return std::nullopt;
        return WilkeChang(i, phiM, PureLiquidViscosity(j, tk), tk);
    });
}

ROUTINE_API void KW55IF_jqDiffus_bin_vap(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqDiffus_bin_vap", {.outputDims = 2}, ROUTINE14_ARGS);
    const double pBar = call.Real(1);
    if (!(pBar > 0)) return call.Fail();
    BinaryDiffusivities(call, [&](const jqp::Component& i, const jqp::Component& j, double tk) -> std::optional<double> {
        return Fuller(i, j, tk, pBar);
    });
}

ROUTINE_API void KW55IF_jqidltx(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqidltx", {}, ROUTINE14_ARGS);
    Entry(call, [](const Point& p) { return SurfaceTension(p, {}, 1.0); });
}

ROUTINE_API void KW55IF_jqiltxy(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqiltxy", {}, ROUTINE14_ARGS);
    const double pBar = call.Real(1);
    Entry(call, [&](const Point& p) -> std::optional<Value> {
        if (call.InputSize(1) != int64_t(p.n) || !(pBar > 0)) return std::nullopt;
        std::vector<double> y;
        for (size_t k = 0; k < p.n; ++k) y.push_back(call.Real(3, int64_t(k)));
        return SurfaceTension(p, y, pBar);
    });
}
