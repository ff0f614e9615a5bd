// The built-in component table of the physical-property stand-in "jqp". Each entry holds the few
// constants the simple models need:
//   ideal-gas heat capacity    Cp(T) = a + b T + c T^2 + d T^3            [J/kmol/K]
//                              within the range of the fits (to kCpHighest) and down to
//                              min(kCpLowest Tc, Tref); past either end continued with its value
//                              and slope, levelling off where it would fall (mixtures.cpp), so that
//                              Cp stays positive and H(T) rises at every T
//   ideal-gas enthalpy         H(T)  = Hf + integral of Cp from 298.15 K   [J/kmol]
//   ideal-gas entropy          S(T,P)= S0 + integral of Cp/T - R ln(P/Pref) [J/kmol/K]
//   vapour pressure (Antoine)  ln(Psat / Pa) = A - B / (T + C); ethanol's leaves it above its fitted
//                              range for a Wagner curve (equilibrium.cpp)
//   liquid molar volume        Rackett's form, where the entry has one (zra > 0):
//                              V(T) = (R Tc / Pc) zra^(1 + (1 - T/Tc)^m), T/Tc capped at 1;
//                              otherwise the constant vliq                  [m3/kmol]
//   heat of vaporisation       Watson's relation from the normal boiling point, where the entry
//                              has one (tb > 0): Hvap(T) = hvapB ((Tc - T) / (Tc - tb))^n, 0 at and
//                              above Tc; otherwise the constant hvap        [J/kmol]
//   critical temperature and pressure, acentric factor                     [K, Pa, -]
//   atom counts C, H, O, N
// A name not in the table gets the neutral entry (Neutral()), documented with its values there.
#pragma once
#include <string_view>

namespace jqp {

inline constexpr double kR = 8314.462618;       // J/kmol/K
inline constexpr double kTref = 298.15;         // K
inline constexpr double kPref = 101325.0;       // Pa

struct Component {
    const char* name;
    double mw;                    // kg/kmol
    double cpA, cpB, cpC, cpD;    // ideal-gas Cp coefficients
    double hf;                    // formation enthalpy of the ideal gas at Tref [J/kmol]
    double s0;                    // ideal-gas entropy at Tref, Pref [J/kmol/K]
    double gf;                    // formation Gibbs energy of the ideal gas at Tref [J/kmol]
    double antoineA, antoineB, antoineC;
    double vliq;                  // liquid molar volume [m3/kmol]
    double hvap;                  // heat of vaporisation at Tref [J/kmol]
    double cpSolid;               // solid heat capacity, constant [J/kmol/K]
    double rhoSolid;              // solid mass density [kg/m3]
    double tc, pc;                // critical temperature [K] and pressure [Pa]
    int carbon, hydrogen, oxygen, nitrogen;   // atoms in the molecule
    double tb;                    // normal boiling point [K]; 0 for no vapour curve
    double hvapB;                 // heat of vaporisation at tb [J/kmol]
    double watson;                // Watson's exponent n
    double zra, rackett;          // Rackett's compressibility and exponent m; zra 0 for none
    double omega;                 // acentric factor; 0 for none
};

// The ideal-gas polynomials are fitted from 273 to 1500 K; the cryogens' liquids use them below, to a
// quarter of Tc, where every entry's Cp is still positive and smooth.
inline constexpr double kCpLowest = 0.25, kCpHighest = 1500.0;   // -, K

inline constexpr double kRackett = 2.0 / 7.0;   // Rackett's own exponent

// The entry of a name (case-insensitive; surrounding blanks ignored), or the neutral entry.
const Component& Find(std::string_view name);
// The neutral entry given to unknown names.
const Component& Neutral();
// Whether the name is in the table.
bool Known(std::string_view name);

}  // namespace jqp
