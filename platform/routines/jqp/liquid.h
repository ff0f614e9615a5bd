// The liquid correlations of "jqp" that some components have beyond the component table's constants
// (sources and forms: liquid.cpp): water's saturated density, the compressed liquid's volume, and
// published liquid heat capacities. SI units: T in K, P in Pa, volumes in m3/kmol, J/kmol/K.
#pragma once
#include <optional>

#include "components.h"

namespace jqp {

// The saturated liquid's molar volume from a component's own saturated-density equation, with its
// first and second T derivatives; nothing for a component without one (Rackett's form serves it).
struct SaturatedVolume {
    double v, dT, dTT;
};
std::optional<SaturatedVolume> OwnSaturatedVolume(const Component& c, double T);

// The compressed liquid's volume against the saturated one, V(T, P) = Vs(T) r(T, P): r and its
// derivatives by T and P. 1 (no pressure effect) for a component without Rackett's constants or a
// saturated-density equation (ions, polymers, solids).
struct Compression {
    double r, dT, dP;
};
Compression LiquidCompression(const Component& c, double T, double P);
// A component with its own Tait constants (water): the integrals from Ps to P of that volume, of V, of
// V_T and of V_TT (T slopes at fixed P'), V and its first two T slopes at P, and Ps, dPs/dT, V and
// V_T at Ps; nothing for the others.
struct CompressionGibbs {
    double g, gT, gTT, v, vT, vTT;
    double ps, dps, vs, vsT;
};
std::optional<CompressionGibbs> OwnCompressionGibbs(const Component& c, double T, double P);

// A published liquid heat capacity, Cp(T) = sum p_k T^k + q / (pole - T) [J/kmol/K], between tmin
// and tmax, where it was fitted; `past`: its join to the liquid beyond lies past tmax, not inside
// its range.
struct LiquidCp {
    double tmin, tmax;
    double p[6];
    double q, pole;
    bool past = false;
    bool latent = false;   // its offset from Watson's liquid past the handover fades with Watson's heat
    double At(double T) const;
    double Slope(double T) const;
    double Integral(double a, double b) const;         // of Cp dT
    double IntegralOverT(double a, double b) const;    // of Cp / T dT
};
// The component's correlation, or null.
const LiquidCp* OwnLiquidCp(const Component& c);

}  // namespace jqp
