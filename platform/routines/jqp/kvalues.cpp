// K-values, fugacities and activity coefficients of the stand-in "jqp", from the component table
// (components.h); the vapour-liquid K-value model itself is equilibrium.h's. Units are those of the variable types: T in C and P in bar at the interface; inside,
// T_K = T + 273.15 and pressures in Pa. The components of a call are those of the component list in
// whose bracket it runs (current.h); with no list open every element is the neutral component.
//
// Pure components:
//   vapour pressure        ln Psat_i = A_i - B_i / (T_K + C_i)                          [Pa]
//                          (Wagner curves above the Antoine ranges of ethanol, nitrogen and
//                          methane, and at every T for water, ammonia, CO2, ethane to the
//                          pentanes: equilibrium.cpp)
//   solubility parameter   delta_i = sqrt(max(Hvap_i - R Tref, 0) / V_i)                [Pa^0.5]
//                          (Hvap at Tref and the liquid molar volume V of the table; the neutral
//                          component has delta 0 and Psat 1 Pa)
// Liquid: NRTL over x as given (its proportions enter only), ideal when x does not sum to a positive
// number; tau_ij = a_ij + b_ij / T_K (but water's with the gases below), G_ij = exp(-alpha_ij tau_ij),
// S_j = sum_k x_k G_kj,
// e_j = sum_k x_k tau_kj G_kj / S_j:
//   ln gamma_i = e_i + sum_j x_j G_ij (tau_ij - e_j) / S_j
// The pairs with parameters of their own, fitted here for the table's Antoine pressures to published
// equilibria (the data: a standard property-data textbook's vapour-liquid tables; the IUPAC-NIST
// solubility data series):
//   water-ethanol   a = 5.7624, -2.3539, b = -1411.46 K, 792.65 K (water to ethanol first), alpha 0.3:
//                   fitted together to the boiling curve at 1 atm (within 0.7 K and 0.012 in y from
//                   x(ethanol) 0.02 to the azeotrope, which falls at 78.20 C and 0.903 against 78.15 C
//                   and 0.894) and to the excess enthalpy at 25 C that its T dependence implies
//                   (-0.71 kJ/mol at x(ethanol) 0.2, published -0.75; -0.55 at 0.5, published -0.46)
//   water-benzene   b = 1789.87 K, 1240.72 K, alpha 0.2: the mutual solubilities at 25 C, benzene in
//                   water x = 4.1e-4, water in benzene x = 2.7e-3
//   ethanol-benzene, -toluene, -hexane  a = 0.7453, 1.5427; 1.0349, 1.2032; 1.3524, 2.2177 (ethanol to
//                   the hydrocarbon first), b = 0, alpha 0.47: their minimum-boiling azeotropes at 1 atm
//                   (67.9 C at x(ethanol) 0.448, 76.7 C at 0.81, 58.7 C at 0.332; a chemical engineers'
//                   handbook's azeotrope tables), held constant in T so that hexane and ethanol stay
//                   miscible at 25 C as published
//   water-toluene, water-hexane  alpha 0.2, b from the mutual solubilities at 25 C (toluene in water
//                   1.02e-4, water in toluene 2.3e-3; hexane 2.0e-6, water 4.8e-4): tau_wh + tau_hw G_hw
//                   = -ln x_h and tau_hw + tau_wh G_wh = -ln x_w, b = tau 298.15 K (equilibrium.cpp)
//   water-methanol  a = 4.7128, -2.5191, b = -1301.20 K, 806.38 K (water to methanol first), alpha 0.3:
//                   fitted together to the boiling curve at 1 atm (within 0.25 K and 0.011 in y), the
//                   excess enthalpy at 25 C (-0.84 kJ/mol at x(methanol) 0.5, published -0.80) and the
//                   infinite-dilution coefficients at 25 C (1.69 and 1.65, published 1.6 and 1.7)
//   acetone-methanol  b = 198.09 K, 4.64 K (acetone to methanol first), alpha 0.3; methanol-benzene
//                   a = 1.1474, 1.8113, b = 0, alpha 0.47 (as ethanol's, miscible at 0 C): each fitted to
//                   its minimum-boiling azeotrope at 1 atm (55.5 C at x(acetone) 0.80; 57.9 C at
//                   x(methanol) 0.61; a chemical engineers' handbook's azeotrope tables)
//   water-ammonia   a = 11.1509, -1.69920, b = -3122.88 K, 153.372 K, c = 0, -0.248123 (water to ammonia
//                   first; tau = a + b / T_K + c ln T_K), alpha 0.15422: fitted to the bubble points at
//                   1 atm and 10 bar from x(NH3) 0.1 to 0.5 of the IAPWS ammonia-water formulation (2001,
//                   Tillner-Roth and Friend's), within 1.92 K, on the real vapour (ammonia's phi^sat
//                   moves them by up to 10 K); its Henry's constant at 25 C, 0.37 bar, is the formulation's
//                   own infinite-dilution 0.54 bar less 32% (a compilation of Henry's constants: 0.94)
//   water-acetone   alike from its published infinite-dilution activity coefficients at 25 C
//                   (x = 1 / gamma^inf), alpha 0.3; methanol and acetone mix with water in every proportion
//   water and a gas of Henry's table (nitrogen, oxygen, methane, ethane, propane, carbon dioxide,
//                   hydrogen sulphide, hydrogen, carbon monoxide): tau_wg = ln H_g(T) - ln Psat_g(T) - ln phi_g^sat(T),
//                   tau_gw = 0, so that the gas's infinite-dilution fugacity in water, gamma_g^inf
//                   Psat_g phi_g^sat, is H_g, the published Henry's constant from 0 to 80 C within 1%
//                   (equilibrium.cpp)
//   water and any other hydrocarbon: as toluene's, from solubilities estimated from its carbon count
//                   (equilibrium.cpp), within a factor 10 for the n-alkanes and aromatics
// Every other pair: b_ij = b_ji = min(V_i, V_j) (delta_i - delta_j)^2 / (2 R), alpha 0.3: near the
// regular solution's infinite-dilution coefficient of the smaller molecule, so like liquids stay near
// ideal.
// With ions (NA+, CL-) and water the liquid is NRTL over the molecular components with Pitzer's ions
// and water's osmotic term (the comment at the top of equilibrium.cpp).
// Derivatives by x and T: NRTL's analytic ones, Pitzer's by complex steps through the same
// expressions (equilibrium.cpp); both exact to rounding.
// Vapour: Peng and Robinson's real gas (realgas.h), its fugacity coefficients phi_i(T, P, y) over y / sum
// y (the ideal gas where y does not sum to a positive number). Liquid: f_i = x_i gamma_i Psat_i
// phi_i^sat, phi_i^sat the pure saturated vapour's coefficient at Psat_i, so that a pure liquid's
// fugacity equals its vapour's at Psat (no pressure correction).
//
//   KW55IF_jqid0kx   (T, P, x, y -> K)      K_i = gamma_i(x) Psat_i phi_i^sat / (phi_i(y) P)
//   KW55IF_jqipkvl   (T, P, x, Z, s, M, y -> K)   the same; the polymer attributes (zeroth moment Z,
//                    segment flows s, second moment M) do not enter, nor do they in the other polymer
//                    forms of K-values
//   KW55IF_jqikvw    (T, P, x1, y -> K1W, K2W)  K1W = gamma_w(x1) K2W, K2W = Psat_w phi_w^sat / (phi_w(y)
//                    P) (the free water is pure water); w is the component named WATER
//   KW55IF_jqipkvw   (T, P, x1, Z, s, M, y -> K1W, K2W)  the same
//   KW55IF_jqidkll   (T, P, x1, x2 -> K)    K_i = x2_i / x1_i at equilibrium = gamma_i(x1) / gamma_i(x2)
//   KW55IF_jqipkll   (T, P, x1, Z, s, M, x2 -> K)  the same
//   KW55IF_jqidlfu   (T, P, x -> phi)       phi_i = gamma_i(x) Psat_i phi_i^sat / P
//   KW55IF_jqidvfu   (T, P, y -> phi)       phi_i(T, P, y), the real gas's
//   KW55IF_jqilax    (T, P, x -> gamma)     gamma_i(x)
//   KW55IF_jqiklw    (T, P, x1 -> KLW)      KLW = x2_w / x1_w against pure free water = gamma_w(x1)
//   KW55IF_jqipklw   (T, P, x1, Z, s, M -> KLW)  the same
//   KW55IF_jqiluaxini (x, T, P, g, names -> G)  initialises: writes back x normalised to a sum of 1,
//                    g_k = gamma_k(normalised x) and names_k = the list's k-th name as far as there are
//                    components; G = sum_i x_i ln gamma_i (= G^E / RT) of the normalised x (0 when the
//                    sum of x is not positive, which leaves x as it is)
//   KW55IF_jqiluax   (T, P, x, solutes -> gamma*)  unsymmetric convention: for a component the text array
//                    names (any case), gamma*_i = gamma_i / gamma_i^inf, gamma_i^inf the NRTL value at
//                    infinite dilution in the other components at their proportions; gamma_i
//                    for the others
//   KW55IF_jqipful   (T, P, x, Z, s, M -> f)  f_i = x_i gamma_i Psat_i phi_i^sat        [bar]
//   KW55IF_jqipfuv   (T, P, y, Z, s, M -> f)  f_i = y_i phi_i(y) P                      [bar]
//   KW55IF_jqisfu    (T, P, x -> f)         f_i = x_i Psat_i phi_i^sat: an ideal solid solution whose
//                    sublimation pressures are the table's vapour pressures             [bar]
//   KW55IF_jqiplrl, KW55IF_jqiplrv  (T, P, x, Z, s, M -> r1, r2)  r1 = ln(mu1 / Z), r2 = ln(M / mu1) with
//                    mu1 = sum of the segment flows: the logs of the number- and weight-average chain
//                    lengths; the same for both phases
//   KW55IF_spykxp    (y, x, eff, L, T, P, Z, s, M, phases -> r)  the stage relation of a polymer flash,
//                    r_i = y_i - eff_i (1 + L) K_i x_i with K_i as in KW55IF_jqid0kx; the polymer
//                    attributes and the phase text do not enter; no derivatives (the class takes
//                    differences)
//
// Derivatives, on calls of kind 4 (the entries of K-values and fugacity coefficients whose classes
// ask for them): exact, of the expressions above, by every input value in order (T, P, then the array
// elements; the vapour's by dual numbers through the cubic, realgas.h).
// Failures also: K-values that overflow (a liquid's activity far past any real liquid's).
// Failures (status -1): T_K <= 0, P <= 0, T_K + C_i <= 0 for a component; an array over the
// components whose size is not the open list's (the output arrays included); no WATER where the
// entry needs it; in the unsymmetric form, solutes present and no volume of other components; in the
// log ratios, Z, mu1 or M not positive.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "components.h"
#include "current.h"
#include "equilibrium.h"
#include "routines/routine.h"

using routines::Invocation;

namespace {

constexpr double kPaPerBar = jqp::kBar;

struct Mixture : jqp::KModel {
    jqp::Current components;
    int64_t n = 0;
};

// The state and the pure-component values of the call's components; false (the call failed) when
// they cannot be had.
bool Prepare(Invocation& call, int tArg, int pArg, int64_t n, Mixture& m, bool withNames = false) {
    m.n = n;
    std::optional<jqp::KModel> model;
    if (jqp::CurrentComponents(n, m.components, withNames))
        model = jqp::KModelAt(m.components.entries, call.Real(tArg), call.Real(pArg));
    if (!model) {
        call.Fail();
        return false;
    }
    static_cast<jqp::KModel&>(m) = std::move(*model);
    return true;
}

std::vector<double> Values(const Invocation& call, int arg, int64_t n) {
    std::vector<double> v(static_cast<size_t>(n));
    for (int64_t k = 0; k < n; ++k) v[size_t(k)] = call.Real(arg, k);
    return v;
}

using jqp::Activity;
using jqp::LiquidActivity;

int64_t Water(const Mixture& m) { return jqp::WaterIndex(m.components.entries); }

// K_i = gamma_i(x) Psat_i phi_i^sat / (phi_i(y) P) over the x of input array xArray at argument xArg
// and the y of input array yArray at argument yArg, whose values start at input value yStart; T and P
// at 0 and 1. Without a vapour (yArray -1) the liquid's fugacity coefficients, gamma_i Psat_i
// phi_i^sat / P.
void FugacityK(Invocation& call, int xArg, int xArray, int yArg, int yArray, int64_t yStart) {
    const int64_t n = call.InputSize(xArray);
    Mixture m;
    if (!Prepare(call, 0, 1, n, m)) return;
    if (call.OutputSize(0) != n || (yArray >= 0 && call.InputSize(yArray) != n)) return call.Fail();
    const std::vector<double> x = Values(call, xArg, n), y = yArray >= 0 ? Values(call, yArg, n) : std::vector<double>{};
    m.ownLiquid = jqp::RoutinesOwnLiquid(x);
    const jqp::KValues k = jqp::VapourLiquidK(m, x, yArray >= 0 ? &y : nullptr, call.WantsDerivatives());
    if (!std::all_of(k.k.begin(), k.k.end(), [](double v) { return std::isfinite(v); })) return call.Fail();
    for (int64_t i = 0; i < n; ++i) call.Output(i, k.k[size_t(i)]);
    // x follows T and P in every form; of what comes after it only y enters.
    call.Derivatives([&](int64_t o, int64_t in) {
        const size_t i = size_t(o);
        if (in == 0) return k.dT[i];
        if (in == 1) return k.dP[i];
        const int64_t j = in - 2;
        if (j < n) return k.dx[i * size_t(n) + size_t(j)];
        if (yArray >= 0 && in >= yStart && in < yStart + n) return k.dy[i * size_t(n) + size_t(in - yStart)];
        return 0.0;
    });
}

// K_i = gamma_i(x1) / gamma_i(x2); x1 follows T and P, x2 starts at input value x2Start.
void LiquidLiquidK(Invocation& call, int x2Arg, int x2Array, int64_t x2Start) {
    const int64_t n = call.InputSize(0);
    Mixture m;
    if (!Prepare(call, 0, 1, n, m)) return;
    if (call.OutputSize(0) != n || call.InputSize(x2Array) != n) return call.Fail();
    const Activity a1 = LiquidActivity(m, Values(call, 2, n));
    const Activity a2 = LiquidActivity(m, Values(call, x2Arg, n));
    std::vector<double> k(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        k[size_t(i)] = std::exp(a1.ln[size_t(i)] - a2.ln[size_t(i)]);
        call.Output(i, k[size_t(i)]);
    }
    call.Derivatives([&](int64_t o, int64_t in) {
        const size_t i = size_t(o), nn = size_t(n);
        if (in == 0) return k[i] * (a1.dT[i] - a2.dT[i]);
        if (in == 1) return k[i] * ((a1.dP.empty() ? 0.0 : a1.dP[i]) - (a2.dP.empty() ? 0.0 : a2.dP[i]));
        if (in >= 2 && in < 2 + n) return k[i] * a1.dx[i * nn + size_t(in - 2)];
        if (in >= x2Start && in < x2Start + n) return -k[i] * a2.dx[i * nn + size_t(in - x2Start)];
        return 0.0;
    });
}

// K1W and K2W of water over x1 (argument 2) with the vapour y at argument yArg, input array yArray.
void WaterK(Invocation& call, int yArg, int yArray) {
    const int64_t n = call.InputSize(0);
    Mixture m;
    if (!Prepare(call, 0, 1, n, m)) return;
    const int64_t w = Water(m);
    if (w < 0 || call.InputSize(yArray) != n) return call.Fail();
    const size_t W = size_t(w);
    const Activity a = LiquidActivity(m, Values(call, 2, n), false);
    const double ln = jqp::VapourFugacity(m, Values(call, yArg, n), false).ln[W];
    const double pure = std::exp(m.lnPsat[W] + m.lnPhiSat[W] + m.lnPoynting[W] - ln) / (m.p * kPaPerBar);
    call.Output(0, std::exp(a.ln[W]) * pure);
    call.Output(1, pure);
}

// KLW = gamma_w(x1), x1 at argument 2.
void LiquidWaterK(Invocation& call) {
    const int64_t n = call.InputSize(0);
    Mixture m;
    if (!Prepare(call, 0, 1, n, m)) return;
    const int64_t w = Water(m);
    if (w < 0) return call.Fail();
    call.Output(0, std::exp(LiquidActivity(m, Values(call, 2, n)).ln[size_t(w)]));
}

// f_i of a phase whose composition is at argument 2: liquid x_i gamma_i Psat_i phi_i^sat, solid x_i
// Psat_i phi_i^sat, vapour y_i phi_i P.
enum class Phase { Liquid, Solid, Vapour };
void Fugacities(Invocation& call, Phase phase) {
    const int64_t n = call.InputSize(0);
    Mixture m;
    if (!Prepare(call, 0, 1, n, m)) return;
    if (call.OutputSize(0) != n) return call.Fail();
    const std::vector<double> x = Values(call, 2, n);
    const std::vector<double> zeros(size_t(n), 0.0);
    const std::vector<double> ln = phase == Phase::Liquid ? LiquidActivity(m, x, false).ln
                                   : phase == Phase::Vapour ? jqp::VapourFugacity(m, x, false).ln
                                                            : zeros;
    for (int64_t i = 0; i < n; ++i) {
        const size_t k = size_t(i);
        call.Output(i, phase == Phase::Vapour ? x[k] * std::exp(ln[k]) * m.p
                                              : x[k] * std::exp(ln[k] + m.lnPsat[k] + m.lnPhiSat[k] + m.lnPoynting[k]) / kPaPerBar);
    }
}

void LogRatios(Invocation& call) {
    const double z = call.Real(3), second = call.Real(5);
    double first = 0.0;
    for (int64_t k = 0; k < call.InputSize(1); ++k) first += call.Real(4, k);
    if (!(z > 0) || !(first > 0) || !(second > 0)) return call.Fail();
    call.Output(0, std::log(first / z));
    call.Output(1, std::log(second / first));
}

}  // namespace

ROUTINE_API void KW55IF_jqid0kx(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqid0kx", {.outputDims = 1}, ROUTINE14_ARGS);
    FugacityK(call, 2, 0, 3, 1, 2 + call.InputSize(0));
}

ROUTINE_API void KW55IF_jqipkvl(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqipkvl", {.outputDims = 1}, ROUTINE14_ARGS);
    FugacityK(call, 2, 0, 6, 2, 2 + call.InputSize(0) + 1 + call.InputSize(1) + 1);
}

ROUTINE_API void KW55IF_spykxp(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_spykxp", {.outputDims = 1}, ROUTINE14_ARGS);
    const int64_t n = call.InputSize(0);
    Mixture m;
    if (!Prepare(call, 4, 5, n, m)) return;
    if (call.InputSize(1) != n || call.InputSize(2) != n || call.OutputSize(0) != n) return call.Fail();
    const std::vector<double> x = Values(call, 1, n), y = Values(call, 0, n);
    const std::vector<double> K = jqp::VapourLiquidK(m, x, &y, false).k;
    const double lock = call.Real(3);
    for (int64_t i = 0; i < n; ++i)
        call.Output(i, call.Real(0, i) - call.Real(2, i) * (1.0 + lock) * K[size_t(i)] * x[size_t(i)]);
}

ROUTINE_API void KW55IF_jqikvw(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqikvw", {.outputArgs = 2}, ROUTINE14_ARGS);
    WaterK(call, 3, 1);
}

ROUTINE_API void KW55IF_jqipkvw(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqipkvw", {.outputArgs = 2}, ROUTINE14_ARGS);
    WaterK(call, 6, 2);
}

ROUTINE_API void KW55IF_jqidkll(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqidkll", {.outputDims = 1}, ROUTINE14_ARGS);
    LiquidLiquidK(call, 3, 1, 2 + call.InputSize(0));
}

ROUTINE_API void KW55IF_jqipkll(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqipkll", {.outputDims = 1}, ROUTINE14_ARGS);
    LiquidLiquidK(call, 6, 2, 4 + call.InputSize(0) + call.InputSize(1));
}

ROUTINE_API void KW55IF_jqidlfu(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqidlfu", {.outputDims = 1}, ROUTINE14_ARGS);
    FugacityK(call, 2, 0, -1, -1, 0);
}

ROUTINE_API void KW55IF_jqidvfu(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqidvfu", {.outputDims = 1}, ROUTINE14_ARGS);
    const int64_t n = call.InputSize(0);
    Mixture m;
    if (!Prepare(call, 0, 1, n, m)) return;
    if (call.OutputSize(0) != n) return call.Fail();
    const jqp::VapourPhi v = jqp::VapourFugacity(m, Values(call, 2, n), call.WantsDerivatives());
    std::vector<double> phi(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) call.Output(i, phi[size_t(i)] = std::exp(v.ln[size_t(i)]));
    call.Derivatives([&](int64_t o, int64_t in) {
        const size_t i = size_t(o);
        if (in == 0) return phi[i] * v.dT[i];
        if (in == 1) return phi[i] * v.dP[i];
        return phi[i] * v.dy[i * size_t(n) + size_t(in - 2)];
    });
}

ROUTINE_API void KW55IF_jqilax(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqilax", {.outputDims = 1}, ROUTINE14_ARGS);
    const int64_t n = call.InputSize(0);
    Mixture m;
    if (!Prepare(call, 0, 1, n, m)) return;
    if (call.OutputSize(0) != n) return call.Fail();
    const Activity a = LiquidActivity(m, Values(call, 2, n));
    for (int64_t i = 0; i < n; ++i) call.Output(i, std::exp(a.ln[size_t(i)]));
}

ROUTINE_API void KW55IF_jqiklw(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqiklw", {}, ROUTINE14_ARGS);
    LiquidWaterK(call);
}

ROUTINE_API void KW55IF_jqipklw(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqipklw", {}, ROUTINE14_ARGS);
    LiquidWaterK(call);
}

ROUTINE_API void KW55IF_jqiluaxini(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqiluaxini", {}, ROUTINE14_ARGS);
    const int64_t n = call.InputSize(0);
    Mixture m;
    if (!Prepare(call, 1, 2, n, m, true)) return;
    std::vector<double> x = Values(call, 0, n);
    double sum = 0.0;
    for (double v : x) sum += v;
    if (!(sum > 0)) return call.Output(0, 0.0);
    for (int64_t k = 0; k < n; ++k) call.SetReal(0, k, x[size_t(k)] /= sum);
    const Activity a = LiquidActivity(m, x);
    for (int64_t k = 0; k < std::min(n, call.InputSize(1)); ++k) call.SetReal(3, k, std::exp(a.ln[size_t(k)]));
    const std::vector<std::string>& names = m.components.names;
    for (int64_t k = 0; k < std::min(int64_t(names.size()), call.InputSize(2)); ++k) call.SetText(4, k, names[size_t(k)]);
    double g = 0.0;
    for (int64_t k = 0; k < n; ++k) g += x[size_t(k)] * a.ln[size_t(k)];
    call.Output(0, g);
}

ROUTINE_API void KW55IF_jqiluax(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqiluax", {.outputDims = 1}, ROUTINE14_ARGS);
    const int64_t n = call.InputSize(0);
    Mixture m;
    if (!Prepare(call, 0, 1, n, m, true)) return;
    if (call.OutputSize(0) != n) return call.Fail();
    const std::vector<double> x = Values(call, 2, n);
    std::vector<bool> solute(size_t(n), false);
    for (int64_t t = 0; t < call.InputSize(1); ++t) {
        const std::string name = call.Text(3, t);
        for (size_t k = 0; k < m.components.names.size(); ++k)
            if (jqp::SameName(m.components.names[k], name)) solute[k] = true;
    }
    // The solvent: the other components at their proportions, the solutes at infinite dilution.
    std::vector<double> solvent = x;
    bool anySolute = false, anySolvent = false;
    for (size_t j = 0; j < size_t(n); ++j) {
        anySolute = anySolute || solute[j];
        if (solute[j]) solvent[j] = 0.0;
        else anySolvent = anySolvent || x[j] > 0;
    }
    if (anySolute && !anySolvent) return call.Fail();
    const Activity a = LiquidActivity(m, x, false);
    const Activity infinite = LiquidActivity(m, solvent, false);
    for (int64_t i = 0; i < n; ++i) {
        const size_t k = size_t(i);
        call.Output(i, std::exp(a.ln[k] - (solute[k] ? infinite.ln[k] : 0.0)));
    }
}

ROUTINE_API void KW55IF_jqipful(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqipful", {.outputDims = 1}, ROUTINE14_ARGS);
    Fugacities(call, Phase::Liquid);
}

ROUTINE_API void KW55IF_jqipfuv(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqipfuv", {.outputDims = 1}, ROUTINE14_ARGS);
    Fugacities(call, Phase::Vapour);
}

ROUTINE_API void KW55IF_jqisfu(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqisfu", {.outputDims = 1}, ROUTINE14_ARGS);
    Fugacities(call, Phase::Solid);
}

ROUTINE_API void KW55IF_jqiplrl(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqiplrl", {.outputArgs = 2}, ROUTINE14_ARGS);
    LogRatios(call);
}

ROUTINE_API void KW55IF_jqiplrv(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqiplrv", {.outputArgs = 2}, ROUTINE14_ARGS);
    LogRatios(call);
}
