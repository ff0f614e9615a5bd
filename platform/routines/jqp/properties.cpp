// Stand-in of the physical-property library "jqp": densities, molecular weights, enthalpies, heat
// capacities, entropies and Gibbs energies from the component table (components.h): a real gas (Peng
// and Robinson's cubic, realgas.h), and a liquid whose heat of vaporisation and volume follow
// published correlations of temperature.
//
// Components. A routine works on the components of the list whose properties call the host has open
// around it (CallComponents), in the list's order; the composition array must have one element per
// component, or the routine fails (status -1): fractions read against the wrong components would give
// plausible nonsense. Names the table does not know get its neutral entry.
//
// Units. Inputs come in the base units of the variables: temperature t in C (T = t + 273.15 K), pressure
// p in bar (P = 1e5 p Pa), fractions divided by their sum (a sum that is not positive fails), so that
// an absent phase's values are those of its incipient composition. Outputs: densities in kmol/m3 (molar)
// or kg/m3 (mass; kg/L for the nonconventional solid), molecular weights in kg/kmol, molar enthalpies
// and Gibbs energies in GJ/kmol, mass enthalpies in MJ/kg, heat capacities and entropies in kJ/kmol/K.
// T <= 0 K fails, and so does P <= 0 where a logarithm of it is taken.
//
// Pure component i at T (Tr = 298.15 K, Pr = 101325 Pa, Cp_i = a + bT + cT^2 + dT^3):
//   ideal gas   Hg_i = hf_i + int(Tr..T) Cp_i dT
//               Sg_i = s0_i + int(Tr..T) Cp_i / T dT - R ln(P / Pr)
//   liquid      Hl_i = Hg_i(T) - Hvap_i(T) + vliq_i (P - Pr)
//               Sl_i = Sg_i(T, Pr) - Hvap_i(T) / T - J_i(T),  J_i = int(tb_i..T) Hvap_i / T^2 dT
//               Cpl_i = dHl_i / dT = Cp_i - dHvap_i / dT, so that dSl = Cpl / T dT
//               with Hvap_i Watson's (components.h): the liquid's entropy is the one its heat capacity
//               gives from the normal boiling point, where Sg_i - Sl_i = Hvap_i / T (on the real
//               saturated vapour, from Tc: mixtures.cpp). A component with
//               a published liquid heat capacity (liquid.h) takes it instead, within its range (held
//               at its lower limit below, blended into Cpl_i above over 0.04 Tc): Hl_i and Sl_i are
//               the integrals of it and of it over T from the normal boiling point, where they are
//               the values above. The density: the saturated volume V_i(T) (Rackett's, water's own
//               equation) compressed from Psat_i to P by Tait's form (liquid.cpp). A component without
//               a vapour curve keeps the table's constant hvap_i:
//               Hl_i = Hg_i - hvap_i + vliq_i (P - Pr), Sl_i = Sg_i(T, Pr) - hvap_i / Tr, Cpl_i = Cp_i
//   solid       Hs_i = hf_i - hvap_i + cs_i (T - Tr) + vs_i (P - Pr),  vs_i = mw_i / rhoSolid_i
//               Ss_i = s0_i - hvap_i / Tr + cs_i ln(T / Tr)
// Mixtures of fractions x_i:
//   vapour      the ideal gas H = sum x_i Hg_i, S = sum x_i Sg_i - R sum x_i ln x_i, Cp = sum x_i Cp_i
//               with the cubic's departures from it (realgas.h): H + H_dep, S + S_dep, Cp + dH_dep/dT;
//               Cv = Cp + R (Z + T Z_T)^2 / (P Z_P - Z) of the same Z;  rho = P / (Z R T);
//               rho_mass = rho sum x_i mw_i
//   liquid      H = sum x_i Hl_i + H^E;  S = sum x_i Sl_i - R sum x_i ln x_i + S^E;
//               Cp = Cv = sum x_i Cpl_i + dH^E/dT, the activity model's excess (g = sum x_i ln gamma_i,
//               g' = dg/dT: H^E = -R T^2 g', S^E = (H^E - G^E) / T = -R (g + T g')); with ions, NRTL's
//               molecular part alone (Pitzer's constants do not depend on T, and its G^E is left out)
//               rho = 1 / sum x_i V_i(T, P);  rho_mass = sum x_i mw_i / sum x_i V_i(T, P)
//   free water  the liquid of pure WATER (no mixing term), whatever the list holds
//   solid       the components do not mix: H = sum x_i Hs_i, S = sum x_i Ss_i,
//               rho = 1 / sum x_i vs_i, rho_mass = sum x_i mw_i / sum x_i vs_i (KW55IF_jqisex and
//               KW55IF_jqisexci, KW55IF_jqismx and KW55IF_jqismxci are the same routines)
//   no phase    each component in its own stable state: vapour (the pure real gas) where its Antoine
//   (jqi2ex,    pressure exp(A - B / (T + C)) Pa exceeds P, else liquid; the mixing term as for the fluids
//    jqi2sx)
//   Gibbs       G = H - T S of the phase
// A mixing term x ln x counts only for x > 0. A volume sum <= 0 fails.
//
// Other entries:
//   KW55IF_jqizgx_idlgas  G_i = Hg_i(T) - T ((hf_i - gf_i) / Tr + Sg_i(T, Pr) - s0_i), the standard
//                         ideal-gas Gibbs energy of formation of each component (gf_i at Tr); the
//                         fractions do not enter
//   KW55IF_jqi0wx         MW = sum x_i mw_i;   KW55IF_jqizw0  mw_i of every component
//   KW55IF_jqizsp         the molecular weight of each segment of the list's option "Segments", in its
//                         order, from its repeat unit: ETHYLENE (C2H4) 28.054, PROPYLENE (C3H6) 42.081,
//                         STYRENE (C8H8) 104.152 kg/kmol, any other name the methylene unit 14.027; fails
//                         without an open list or when the output is not one element per segment
//   polymer forms         (jqipden, jqipdenv, jqipenth, jqipenthv, jqipcp, jqipent) the conventional
//                         liquid or vapour values of T, P and x; the zeroth moment, segment flows and
//                         second moment are read but do not enter
//   ZTV13_jqdens_mass_ncsolid  w mass fractions: rho = 1 / (1000 sum w_i / rhoSolid_i) kg/L
//   ZTV13_jqenth_mass_ncsolid  h = sum w_i (cs_i / mw_i) (T - Tr) / 1e6 MJ/kg
//                         the four attribute tables are read but do not enter
//
// Derivatives. The entries that the procedures ask for derivatives (call type 4: the liquid, vapour
// and water densities, enthalpies, heat capacities, entropies and Gibbs energies) return the exact
// ones of what they compute, with respect to t (per K = per C), p (per bar) and each fraction.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "current.h"
#include "mixtures.h"
#include "routines/routine.h"
#include "ztvexp/objects.h"

using jqp::Component;
using jqp::Components;
using jqp::Gas;
using jqp::GasAt;
using jqp::kBar;
using jqp::kCelsius;
using jqp::kGJ;
using jqp::kkJ;
using jqp::Phase;
using jqp::Value;
using routines::Invocation;

namespace {

constexpr double kSegmentWeight = 14.027;

Value Gibbs(const Components& cs, const std::vector<double>& x, Phase phase, double T, double P) {
    const Value h = jqp::Enthalpy(cs, x, phase, T, P), s = jqp::Entropy(cs, x, phase, T, P);
    Value g{h.v - T * s.v, h.dT - s.v - T * s.dT, h.dP - T * s.dP, h.dx};
    for (size_t i = 0; i < g.dx.size(); ++i) g.dx[i] -= T * s.dx[i];
    return g;
}

// Cp of a fluid phase, dH/dT, or with `atVolume` the vapour's Cv.
Value HeatCapacity(const Components& cs, const std::vector<double>& x, Phase phase, double T, double P, bool atVolume) {
    return atVolume ? jqp::HeatCapacityAtVolume(cs, x, phase, T, P) : jqp::HeatCapacity(cs, x, phase, T, P);
}

// A property of temperature, pressure and (unless the phase is free water) the fractions.
using Property = std::optional<Value> (*)(const Components&, const std::vector<double>&, double T, double P);

// The conditions every phase entry shares; false (and the call failed) when they do not hold.
bool Conditions(Invocation& call, double T, double P, bool logOfP) {
    if (!(T > 0) || (logOfP && !(P > 0))) {
        call.Fail();
        return false;
    }
    return true;
}

// The fractions of argument `arg` (array number `array` among the inputs), one per call component,
// divided by their sum (returned): an absent phase's fractions need not sum to one, and its
// properties are those of its incipient composition. A sum that is not positive fails the call, but
// for no components at all (whose sums are 0).
bool Fractions(Invocation& call, int arg, int array, const Components& cs, std::vector<double>& x, double& sum) {
    sum = cs.empty() ? 1.0 : 0.0;
    if (call.InputSize(array) == int64_t(cs.size())) {
        x.resize(cs.size());
        for (size_t i = 0; i < cs.size(); ++i) sum += x[i] = call.Real(arg, int64_t(i));
    }
    if (call.InputSize(array) != int64_t(cs.size()) || !(sum > 0) || !std::isfinite(sum)) {
        call.Fail();
        return false;
    }
    for (double& v : x) v /= sum;
    return true;
}

// Writes the value, scaled to the output unit, and its derivatives by input value: t, p, then the
// fractions as given (the property is one of u = x / sum x, so d/dx_k = (d/du_k - sum_j u_j d/du_j) /
// sum x; the polymer forms take no derivatives, so their further inputs never reach here).
void Put(Invocation& call, const Value& r, double scale, const std::vector<double>* u, double sum) {
    call.Output(0, r.v * scale);
    double mean = 0.0;
    for (size_t j = 0; u && j < u->size(); ++j) mean += (*u)[j] * r.dx[j];
    call.Derivatives([&](int64_t, int64_t i) {
        if (i == 0) return r.dT * scale;
        if (i == 1) return r.dP * kBar * scale;
        if (u && size_t(i - 2) < r.dx.size()) return (r.dx[size_t(i - 2)] - mean) / sum * scale;
        return 0.0;
    });
}

// T, P and fractions: the conventional three-input entries, and (polymer) the six-input ones whose
// polymer attributes follow the fractions.
void Mixture(const char* entry, Property property, double scale, bool logOfP, ROUTINE14_PARAMS) {
    Invocation call(entry, {}, ROUTINE14_ARGS);
    const double T = call.Real(0) + kCelsius, P = call.Real(1) * kBar;
    const Components cs = jqp::CallComponents();
    std::vector<double> x;
    double sum = 0.0;
    if (!Conditions(call, T, P, logOfP) || !Fractions(call, 2, 0, cs, x, sum)) return;
    const std::optional<Value> r = property(cs, x, T, P);
    if (!r) return call.Fail();
    Put(call, *r, scale, &x, sum);
}

// T and P: the free-water entries, on pure WATER.
void Water(const char* entry, Property property, double scale, ROUTINE14_PARAMS) {
    Invocation call(entry, {}, ROUTINE14_ARGS);
    const double T = call.Real(0) + kCelsius, P = call.Real(1) * kBar;
    if (!Conditions(call, T, P, false)) return;
    const std::optional<Value> r = property(jqp::FreeWater(), jqp::FreeWaterFractions(), T, P);
    if (!r) return call.Fail();
    Put(call, *r, scale, nullptr, 1.0);
}

// The properties, one per phase and kind.
template <Phase phase>
std::optional<Value> H(const Components& cs, const std::vector<double>& x, double T, double P) {
    return jqp::Enthalpy(cs, x, phase, T, P);
}
template <Phase phase>
std::optional<Value> S(const Components& cs, const std::vector<double>& x, double T, double P) {
    return jqp::Entropy(cs, x, phase, T, P);
}
template <Phase phase>
std::optional<Value> G(const Components& cs, const std::vector<double>& x, double T, double P) {
    return Gibbs(cs, x, phase, T, P);
}
std::optional<Value> CpLiquid(const Components& cs, const std::vector<double>& x, double T, double P) {
    return HeatCapacity(cs, x, Phase::Liquid, T, P, false);
}
std::optional<Value> CpVapour(const Components& cs, const std::vector<double>& x, double T, double P) {
    return HeatCapacity(cs, x, Phase::Vapour, T, P, false);
}
std::optional<Value> CvVapour(const Components& cs, const std::vector<double>& x, double T, double P) {
    return HeatCapacity(cs, x, Phase::Vapour, T, P, true);
}
template <bool mass>
std::optional<Value> RhoLiquid(const Components& cs, const std::vector<double>& x, double T, double P) {
    return jqp::CondensedDensity(cs, x, false, mass, T, P);
}
template <bool mass>
std::optional<Value> RhoSolid(const Components& cs, const std::vector<double>& x, double T, double) {
    return jqp::CondensedDensity(cs, x, true, mass, T, 0.0);
}
template <bool mass>
std::optional<Value> RhoVapour(const Components& cs, const std::vector<double>& x, double T, double P) {
    return jqp::VapourDensity(cs, x, T, P, mass);
}

// The number of input values of the nonconventional-solid entries: t, p, m fractions and four tables
// of (components x attributes) values; their nine sizes come first in the size list.
int64_t NonconventionalInputs(const int64_t* dims) {
    int64_t n = 2 + dims[0];
    for (int k = 0; k < 4; ++k) n += dims[1 + 2 * k] * dims[2 + 2 * k];
    return n;
}

// The mass fractions of the nonconventional-solid entries, one per call component.
template <class F>
void Nonconventional(const char* entry, F&& f, ROUTINE16_PARAMS) {
    Invocation call(entry, {.outputValues = 1, .inputValues = NonconventionalInputs(dims)}, ROUTINE16_ARGS);
    const double T = call.Real(0) + kCelsius;
    const Components cs = jqp::CallComponents();
    std::vector<double> w;
    double sum = 0.0;
    if (!Conditions(call, T, 1.0, false) || !Fractions(call, 2, 0, cs, w, sum)) return;
    const std::optional<double> r = f(cs, w, T);
    if (!r) return call.Fail();
    call.Output(0, *r);
}

}  // namespace

// ---- densities ------------------------------------------------------------------------------------

#define JQP_MIXTURE(entry, property, scale, logOfP) \
    ROUTINE_API void entry(ROUTINE14_PARAMS) { Mixture(#entry, property, scale, logOfP, ROUTINE14_ARGS); }
#define JQP_WATER(entry, property, scale) \
    ROUTINE_API void entry(ROUTINE14_PARAMS) { Water(#entry, property, scale, ROUTINE14_ARGS); }

JQP_MIXTURE(KW55IF_jqidlmx, RhoLiquid<false>, 1.0, false)
JQP_MIXTURE(KW55IF_jqidvmx, RhoVapour<false>, 1.0, false)
JQP_WATER(KW55IF_jqidlmw, RhoLiquid<false>, 1.0)
JQP_MIXTURE(KW55IF_jqidldx, RhoLiquid<true>, 1.0, false)
JQP_MIXTURE(KW55IF_jqidvdx, RhoVapour<true>, 1.0, false)
JQP_MIXTURE(KW55IF_jqipden, RhoLiquid<false>, 1.0, false)
JQP_MIXTURE(KW55IF_jqipdenv, RhoVapour<false>, 1.0, false)
JQP_MIXTURE(KW55IF_jqismx, RhoSolid<false>, 1.0, false)
JQP_MIXTURE(KW55IF_jqismxci, RhoSolid<false>, 1.0, false)
JQP_MIXTURE(KW55IF_jqisdx, RhoSolid<true>, 1.0, false)

ROUTINE_API void ZTV13_jqdens_mass_ncsolid(ROUTINE16_PARAMS) {
    Nonconventional("ZTV13_jqdens_mass_ncsolid", [](const Components& cs, const std::vector<double>& w, double) {
        double v = 0.0;
        for (size_t i = 0; i < cs.size(); ++i) v += w[i] / cs[i]->rhoSolid;
        return v > 0 ? std::optional<double>(1 / (1000 * v)) : std::nullopt;
    }, ROUTINE16_ARGS);
}

// ---- molecular weights ------------------------------------------------------------------------------

ROUTINE_API void KW55IF_jqi0wx(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqi0wx", {}, ROUTINE14_ARGS);
    const Components cs = jqp::CallComponents();
    std::vector<double> x;
    double sum = 0.0;
    if (!Fractions(call, 0, 0, cs, x, sum)) return;
    double mw = 0.0;
    for (size_t i = 0; i < cs.size(); ++i) mw += x[i] * cs[i]->mw;
    call.Output(0, mw);
}

ROUTINE_API void KW55IF_jqizw0(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqizw0", {.outputDims = 1}, ROUTINE14_ARGS);
    const Components cs = jqp::CallComponents();
    if (call.OutputSize(0) != int64_t(cs.size())) return call.Fail();
    for (size_t i = 0; i < cs.size(); ++i) call.Output(int64_t(i), cs[i]->mw);
}

// The repeat units of the segments the table knows, found without regard to case.
double SegmentWeight(const std::string& name) {
    static constexpr struct {
        const char* name;
        double mw;
    } kUnits[] = {{"ETHYLENE", 28.054}, {"PROPYLENE", 42.081}, {"STYRENE", 104.152}};
    for (const auto& unit : kUnits)
        if (jqp::SameName(name, unit.name)) return unit.mw;
    return kSegmentWeight;
}

ROUTINE_API void KW55IF_jqizsp(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqizsp", {.outputDims = 1}, ROUTINE14_ARGS);
    const QX_SetValue* segments = ztv::PropertiesOption("Segments");
    if (!segments || call.OutputSize(0) != int64_t(segments->members().size())) return call.Fail();
    for (size_t k = 0; k < segments->members().size(); ++k)
        call.Output(int64_t(k), SegmentWeight(segments->members()[k].text));
}

// ---- enthalpies and heat capacities ---------------------------------------------------------------

JQP_MIXTURE(KW55IF_jqidlhx, H<Phase::Liquid>, kGJ, false)
JQP_MIXTURE(KW55IF_jqidvhx, H<Phase::Vapour>, kGJ, false)
JQP_WATER(KW55IF_jqidlhw, H<Phase::Liquid>, kGJ)
JQP_MIXTURE(KW55IF_jqi2ex, H<Phase::Stable>, kGJ, false)
JQP_MIXTURE(KW55IF_jqidlcp, CpLiquid, kkJ, false)
JQP_MIXTURE(KW55IF_jqidvcp, CpVapour, kkJ, false)
JQP_MIXTURE(KW55IF_jqidlcv, CpLiquid, kkJ, false)
JQP_MIXTURE(KW55IF_jqidvcv, CvVapour, kkJ, false)
JQP_MIXTURE(KW55IF_jqipenth, H<Phase::Liquid>, kGJ, false)
JQP_MIXTURE(KW55IF_jqipenthv, H<Phase::Vapour>, kGJ, false)
JQP_MIXTURE(KW55IF_jqipcp, CpLiquid, kkJ, false)
JQP_MIXTURE(KW55IF_jqisex, H<Phase::Solid>, kGJ, false)
JQP_MIXTURE(KW55IF_jqisexci, H<Phase::Solid>, kGJ, false)

ROUTINE_API void ZTV13_jqenth_mass_ncsolid(ROUTINE16_PARAMS) {
    Nonconventional("ZTV13_jqenth_mass_ncsolid", [](const Components& cs, const std::vector<double>& w, double T) {
        double h = 0.0;
        for (size_t i = 0; i < cs.size(); ++i) h += w[i] * cs[i]->cpSolid / cs[i]->mw * (T - jqp::kTref);
        return std::optional<double>(h * 1e-6);
    }, ROUTINE16_ARGS);
}

// ---- entropies and Gibbs energies -----------------------------------------------------------------

JQP_MIXTURE(KW55IF_jqidlsx, S<Phase::Liquid>, kkJ, false)
JQP_MIXTURE(KW55IF_jqidvsx, S<Phase::Vapour>, kkJ, true)
JQP_WATER(KW55IF_jqidlsw, S<Phase::Liquid>, kkJ)
JQP_MIXTURE(KW55IF_jqissx, S<Phase::Solid>, kkJ, false)
JQP_MIXTURE(KW55IF_jqipent, S<Phase::Liquid>, kkJ, false)
JQP_MIXTURE(KW55IF_jqi2sx, S<Phase::Stable>, kkJ, true)
JQP_MIXTURE(KW55IF_jqidlgx, G<Phase::Liquid>, kGJ, false)
JQP_MIXTURE(KW55IF_jqidvgx, G<Phase::Vapour>, kGJ, true)
JQP_MIXTURE(KW55IF_jqisgx, G<Phase::Solid>, kGJ, false)

ROUTINE_API void KW55IF_jqizgx_idlgas(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqizgx_idlgas", {.outputDims = 1}, ROUTINE14_ARGS);
    const double T = call.Real(0) + kCelsius;
    const Components cs = jqp::CallComponents();
    if (!(T > 0) || call.InputSize(0) != int64_t(cs.size()) || call.OutputSize(0) != int64_t(cs.size()))
        return call.Fail();
    for (size_t i = 0; i < cs.size(); ++i) {
        const Component& c = *cs[i];
        const Gas g = GasAt(c, T);
        call.Output(int64_t(i), (g.h - T * ((c.hf - c.gf) / jqp::kTref + g.s - c.s0)) * kGJ);
    }
}
