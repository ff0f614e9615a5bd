// The pure-component and mixture models of the physical-property stand-in "jqp" (formulas: the
// comment at the top of properties.cpp), in SI units: T in K, P in Pa, enthalpies in J/kmol, entropies
// in J/kmol/K. Its routines are written over them, and so are the local property module's fits that
// anchor a data set at jqp's values: one model serves both.
#pragma once
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "components.h"

namespace jqp {

// From the routines' units (t in C, p in bar) and to their outputs (GJ/kmol, kJ/kmol/K).
inline constexpr double kCelsius = 273.15;
inline constexpr double kBar = 1e5;
inline constexpr double kGJ = 1e-9, kkJ = 1e-3;

using Components = std::vector<const Component*>;
using Fractions = std::vector<double>;

// A value and its derivatives with respect to T, P (SI) and each fraction.
struct Value {
    double v = 0.0, dT = 0.0, dP = 0.0;
    std::vector<double> dx;
};

// The pure ideal gas at T: Cp, dCp/dT, H and S at Pr.
struct Gas {
    double cp, dcp, h, s;
};
Gas GasAt(const Component& c, double T);

// Vapour is the cubic equation of state's real gas (realgas.h), the vapour the property routines
// read; IdealGas the ideal gas it departs from.
enum class Phase { Vapour, Liquid, Solid, Stable, IdealGas };

// A pure component's heat of vaporisation and saturated liquid molar volume at T, each with its first
// and second derivatives by T (the table's constants where the entry has no Watson or Rackett data;
// water's volume its own saturated-density equation, liquid.h).
struct Vaporisation {
    double h, dT, dTT;
};
Vaporisation HeatOfVaporisation(const Component& c, double T);
struct Volume {
    double v, dT, dTT;
};
Volume LiquidVolume(const Component& c, double T);

// Sum over the components of u_i f(i), u = x / sum x (an absent phase's fractions need not sum to
// one: its values are those of its incipient composition), for a pure-component value with T and P
// derivatives; the fraction derivatives are by x as given, d/dx_k = (f(k) - sum u_j f(j)) / sum x.
// Fractions that do not sum to a positive number are taken as they stand.
template <class F>
Value Weighted(const Components& cs, const Fractions& x, F&& f) {
    double total = 0.0;
    for (double v : x) total += v;
    const double scale = total > 0 ? 1 / total : 1.0;
    Value r;
    r.dx.resize(cs.size());
    for (size_t i = 0; i < cs.size(); ++i) {
        const Value p = f(*cs[i]);
        const double u = x[i] * scale;
        r.v += u * p.v;
        r.dT += u * p.dT;
        r.dP += u * p.dP;
        r.dx[i] = p.v;
    }
    if (total > 0)
        for (double& d : r.dx) d = (d - r.v) * scale;
    return r;
}

// f() for component c at the key (T_K, or T_K and more), kept for the last few components and keys
// asked (matched bit for bit): the T-only terms a flash asks for over and over. Each f's type keeps
// its own.
template <size_t N, class F>
auto KeptBy(const Component& c, const std::array<double, N>& key, F&& f) {
    using V = decltype(f());
    struct Kept {
        const Component* c;
        std::array<double, N> key;
        V v;
    };
    constexpr size_t kMost = 32;
    thread_local Kept kept[kMost];
    thread_local size_t count = 0;
    for (size_t e = 0; e < std::min(count, kMost); ++e)
        if (kept[e].c == &c && std::memcmp(kept[e].key.data(), key.data(), sizeof key) == 0) return kept[e].v;
    const V v = f();
    kept[count % kMost] = {&c, key, v};
    ++count;
    return v;
}
template <class F>
auto KeptAt(const Component& c, double T, F&& f) {
    return KeptBy(c, std::array<double, 1>{T}, std::forward<F>(f));
}

Value Enthalpy(const Components& cs, const Fractions& x, Phase phase, double T, double P);
Value Entropy(const Components& cs, const Fractions& x, Phase phase, double T, double P);
// Cp = dH/dT of the phase (Vapour, Liquid or Solid).
Value HeatCapacity(const Components& cs, const Fractions& x, Phase phase, double T, double P);
// Cv of the vapour (the real gas's), of the ideal gas (Cp - R), or of a liquid or solid (its Cp, the
// phase taken incompressible); NaN throughout for Stable, whose components each keep their own state.
Value HeatCapacityAtVolume(const Components& cs, const Fractions& x, Phase phase, double T, double P);
// The molar (or, with `mass`, mass) density of a condensed phase at T and P, of x / sum x; nothing when
// its volume sum or fraction sum <= 0. The liquid's volumes are the saturated ones compressed from
// each component's vapour pressure to P (liquid.h); the solids' do not depend on T or P.
std::optional<Value> CondensedDensity(const Components& cs, const Fractions& x, bool solid, bool mass, double T, double P);
// The vapour's density P / (Z R T) with the cubic's Z, or with `ideal` P / (R T).
Value VapourDensity(const Components& cs, const Fractions& x, double T, double P, bool mass, bool ideal = false);

// The constants a light component's pure liquid on the activity basis takes in H and S so that at its
// anchor's start it is one G and one S with its cubic's own liquid (mixtures.cpp); 0 for the others.
struct StartHeat {
    double h = 0.0, s = 0.0;
};
StartHeat StartHeatOf(const Component& c);
// Pure water's activity liquid less this in H at every T (S, so Cp, untouched), J/kmol: where it
// meets the 1995 formulation's liquid at Pc (0.88-0.99 Tc) their G then agree across the band, and at
// 25 C its H stands nearer the published -285.83 MJ/kmol (-285.74 for -285.58).
inline constexpr double kWaterLiquidShift = -1.5812e5;
// And this in S at every T, J/kmol/K: its compression from Ps (mixtures.cpp) takes the entropy
// T dS/dT = dH/dT asks of it from 25 C, and that moved its G at Pc across the band by some 0.2 MJ/kmol;
// this puts it back to meet the formulation's there, the band's entropy integral at Pc nil (its S at
// 25 C 0.33 kJ/kmol/K higher, H untouched).
inline constexpr double kWaterLiquidEntropyShift = 326.4;

// Free water: the liquid of pure WATER, whatever the list holds.
const Components& FreeWater();
const Fractions& FreeWaterFractions();

}  // namespace jqp
