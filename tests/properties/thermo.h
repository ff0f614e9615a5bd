// The property routines' documented model worked out here, independently of them: the values and
// states the models' tests and the solver's tests check against.
#pragma once
#include <functional>
#include <vector>

namespace properties_test {

// The constants of the routines' component table that the models below read.
struct Pure {
    const char* name;
    double mw, cpA, cpB, cpC, cpD, hf, s0, antoineA, antoineB, antoineC, vliq, hvap;
    // Critical point; normal boiling point, the heat of vaporisation there and Watson's exponent;
    // Rackett's compressibility and exponent (0 where the table has none).
    double tc = 0, pc = 0, tb = 0, hvapB = 0, watson = 0, zra = 0, rackett = 0;
};
inline constexpr double kRackett = 2.0 / 7.0;
// The components of a list, in its order.
using Mixture = std::vector<Pure>;
// BENZENE, TOLUENE and ETHANOL.
extern const Mixture kMixture;
// WATER and METHANE, under the names a flowsheet gives them: "Water" is what WATERID names by default.
extern const Pure kWater, kMethane;
// PROPANE, under the table's name.
extern const Pure kPropane;
// The ten components of the routines' table that have a vapour pressure, under the table's names:
// WATER, METHANE, ETHANE, PROPANE, NITROGEN, OXYGEN, CO2, BENZENE, TOLUENE, ETHANOL.
const Mixture& VolatileTable();
// A name the table does not know: a light inert gas whose liquid has no vapour pressure to speak of.
Pure Unknown(const char* name);
using Fractions = std::vector<double>;
// The names of a mixture's components, as its list holds them.
std::vector<const char*> ComponentNames(const Mixture& cs);

// T in C, P in bar; enthalpies in GJ/kmol, entropies in kJ/kmol/K, densities in kmol/m3. Fractions
// are divided by their sum, as the routines take them, over the components of `cs`. The liquid: the
// published heat capacities where the table has them, else Watson's heat of vaporisation; Rackett's
// volume (water's own saturated density) compressed to P by Tait's form; a mixture's excess
// enthalpy, entropy and heat capacity from the activity model's ln gamma. A liquid of light non-polar
// components alone (jqp::CubicLiquid) rests on the cubic's own liquid root instead: its enthalpy, heat
// capacity and fugacities are the routines' (tests/platform checks them against published data); a
// mixture of heavy fluids with a polar one (jqp::HeavyMixture) takes its pure liquids' H, S and Cp from
// the routines (each as it is alone, joining its cubic near its Tc) and its excess from here. The
// vapour: the ideal gas with the real gas's departures from it, which the stand-in's cubic equation of
// state gives (its own tests check it against published states).
double VapourH(const Fractions& y, double t, double p, const Mixture& cs = kMixture);
double LiquidH(const Fractions& x, double t, double p, const Mixture& cs = kMixture);
double VapourS(const Fractions& y, double t, double p, const Mixture& cs = kMixture);
double LiquidS(const Fractions& x, double t, double p, const Mixture& cs = kMixture);
// The molar heat capacity of the vapour, kJ/kmol/K: the components' ideal-gas heat capacities and
// the real gas's departure.
double HeatCapacity(const Fractions& x, double t, double p, const Mixture& cs = kMixture);
// The liquid's, dH/dT.
double LiquidHeatCapacity(const Fractions& x, double t, double p, const Mixture& cs = kMixture);
double VapourRho(const Fractions& y, double t, double p, const Mixture& cs = kMixture);
double LiquidRho(const Fractions& x, double t, double p, const Mixture& cs = kMixture);
double MolWeight(const Fractions& x, const Mixture& cs = kMixture);
// ln gamma_i of the NRTL liquid (kvalues.cpp of the routines).
Fractions LnGammas(const Fractions& x, double t, const Mixture& cs = kMixture);
// K_i = gamma_i(x) Psat_i phi_i^sat / (phi_i(y) P), phi the real gas's fugacity coefficients: of the
// pure saturated vapour at Psat_i, and in the vapour y at T and P.
Fractions KValues(const Fractions& x, const Fractions& y, double t, double p, const Mixture& cs = kMixture);
// The real gas's fugacity coefficients phi_i in the vapour y, and the liquid's gamma_i Psat_i
// phi_i^sat / P (the K-values of an ideal vapour).
Fractions VapourPhis(const Fractions& y, double t, double p, const Mixture& cs = kMixture);
Fractions LiquidPhis(const Fractions& x, double t, double p, const Mixture& cs = kMixture);
// The same under the liquid's own incipient vapour, y = K(x, y) x scaled to sum 1: the vapour of a
// bubble point, or of a flash's liquid where a vapour forms or none does.
Fractions KValues(const Fractions& x, double t, double p, const Mixture& cs = kMixture);

double Total(const Fractions& x);
// Where f, monotonic in it, changes sign within [lo, hi] (by default a temperature in C): bisection to
// the last bit.
double Root(const std::function<double(double)>& f, double lo = -50.0, double hi = 300.0);

// A vapour-liquid state: T, P, the two compositions and the K-values between them.
struct Boundary {
    double t, p;
    Fractions x, y, k;
};
// The bubble point of liquid x: y_i = K_i x_i, sum y = 1.
Boundary BubblePoint(const Fractions& x, double p);
// The dew point of vapour y: x_i = y_i / K_i(x), sum x = 1.
Boundary DewPoint(const Fractions& y, double p);

// A feed flashed at its T and P.
struct Flashed : Boundary {
    double vf;
    Fractions z;
};
// Rachford-Rice: the vapour fraction of feed z at K-values k, 0 at or below its bubble point and 1 at
// or above its dew point; and the liquid that leaves.
double VapourFraction(const Fractions& z, const Fractions& k);
Fractions Liquid(const Fractions& z, const Fractions& k, double vf);
// The flash at T and P on the routines' K-values over the liquid and the vapour, by successive
// substitution of both phases' compositions from the feed's. A single phase leaves the other at its incipient composition,
// y = K x, which does not sum to 1.
Flashed TPFlash(const Fractions& z, double t, double p, const Mixture& cs = kMixture);

}  // namespace properties_test
