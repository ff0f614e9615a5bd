#include "components.h"

#include <cctype>

namespace jqp {
namespace {

// Rounded textbook constants; enough for coherent, testable numbers, not for design work.
// Vapour pressures: the Antoine constants of a standard property-data textbook, given there for
// ln(P / mmHg) = A - B / (T + C) with T in K and here converted to Pa (A + ln 133.322), each fitted to
// measurements over a limited range (K): water 284-441, methane 93-120, ethane 130-199, propane
// 164-249, nitrogen 54-90, oxygen 63-100, benzene 280-377, toluene 280-410, ethanol 270-369. The
// textbook's carbon dioxide constants are the solid's (154-204 K); those below are fitted to published
// saturation pressures of the liquid from the triple point to 300 K (216.6-300 K, within 0.4%).
// Outside its range, above the critical point as well, an expression is only an extrapolation.
// Critical constants and acentric factors omega = -log10(Psat(0.7 Tc) / Pc) - 1: the same textbook's,
// rounded (TiCl4's omega, which it does not list, from its definition on the curve below); the
// nonconventional solids have none (0). Omega enters no routine: it is what a cubic equation of state
// of these components needs, which checks the heats of vaporisation against the vapour curve. Atom
// counts: coal as carbon, ash as silica (its silicon not counted).
// Carbon dioxide has no normal boiling point (it sublimes at 1 atm): its liquid curve ends at the
// triple point (216.58 K, 5.18 bar), and below it the Antoine expression, the Watson relation and the
// Rackett volume are extrapolations of the liquid; its Watson anchor (tb, hvapB) is the triple point.
// Normal boiling points tb and the heats of vaporisation there hvapB: the same textbook's tables
// (kJ/mol: water 40.65, methane 8.19, ethane 14.69, propane 19.04, nitrogen 5.57, oxygen 6.82,
// benzene 30.72, toluene 33.18, ethanol 38.56, ethylene 13.53, hexane 28.85, TiCl4 36.2; CO2 15.33 at
// its triple point). Watson's exponent is his 0.38, except where the component is a liquid at Tref:
// there it is fitted to hvap at Tref and hvapB at tb (water 0.326 from 43.99 kJ/mol, benzene 0.412,
// toluene 0.394, hexane 0.383, TiCl4 0.313), so that the liquid's heat capacity near Tref, Cp(gas) -
// dHvap/dT, is a liquid's (water 74.6 against 75.3 kJ/kmol/K). Ethanol keeps 0.38: the published
// heats of vaporisation from Tref to 0.9 Tc (Majer and Svoboda's compilation: 42.32 kJ/mol at Tref,
// 23.9 at 0.9 Tc) follow it within 4% (42.96 at Tref), while the exponent of the two end points,
// 0.328, is 10% high at 0.9 Tc. Ethanol's vapour curve leaves these Antoine constants above their
// range for a published Wagner curve (equilibrium.cpp).
// Rackett compressibilities zra: the same textbook's tables; TiCl4's fitted to its density at 20 C
// (1726 kg/m3). Water's volume is its own saturated-density equation (liquid.cpp); its zra and m
// (fitted to 958.4 and 712.1 kg/m3 at 100 and 300 C) only mark it as a liquid that compresses. The
// constant vliq stays the volume of the components without zra and the volume of the regular solution.
//                 name        mw       cpA      cpB     cpC       cpD       hf         s0       gf         A       B        C        vliq    hvap     cpSolid  rhoSolid  Tc      Pc       C  H  O  N   tb      hvapB   watson  zra     rackett   omega
constexpr Component kTable[] = {
    {"WATER",     18.015,  33363,   -7.0,   2.7e-2,  -9.0e-6,  -241.8e6,  188.8e3, -228.6e6, 23.1964, 3816.44, -46.13, 0.01807, 44.0e6,  37.0e3,  917,  647.1, 220.64e5, 0, 2, 1, 0, 373.15, 40.65e6, 0.326, 0.2452, 0.2263, 0.345},
    {"METHANE",   16.043,  19250,   52.1,   1.2e-2, -1.13e-5,   -74.8e6,  186.3e3,  -50.8e6, 20.1171,  897.84,  -7.16, 0.03790,  8.2e6,  30.0e3,  500,  190.6,  45.99e5, 1, 4, 0, 0, 111.66,  8.19e6, 0.380, 0.2892, kRackett, 0.011},
    {"ETHANE",    30.070,   5409,  178.1,  -6.9e-2,  8.71e-6,   -84.7e6,  229.2e3,  -32.9e6, 20.5565, 1511.42, -17.16, 0.05520, 14.7e6,  50.0e3,  600,  305.3,  48.72e5, 2, 6, 0, 0, 184.60, 14.69e6, 0.380, 0.2808, kRackett, 0.099},
    {"PROPANE",   44.097,  -4224,  306.3, -1.59e-1,  3.22e-5,  -103.8e6,  270.2e3,  -23.5e6, 20.6188, 1872.46, -25.16, 0.07590, 18.8e6,  70.0e3,  700,  369.8,  42.48e5, 3, 8, 0, 0, 231.10, 19.04e6, 0.380, 0.2766, kRackett, 0.152},
    {"NITROGEN",  28.013,  31150,  -13.6,   2.7e-2, -1.17e-5,       0.0,  191.6e3,      0.0, 19.8470,  588.72,  -6.60, 0.03470,  5.6e6,  30.0e3, 1030,  126.2,  33.98e5, 0, 0, 0, 2,  77.35,  5.57e6, 0.380, 0.2893, kRackett, 0.037},
    {"OXYGEN",    31.999,  28110,   -0.0,   1.7e-2, -1.07e-5,       0.0,  205.1e3,      0.0, 20.3003,  734.55,  -6.45, 0.02800,  6.8e6,  30.0e3, 1430,  154.6,  50.43e5, 0, 0, 2, 0,  90.19,  6.82e6, 0.380, 0.2890, kRackett, 0.022},
    {"CO2",       44.010,  19800,   73.4,  -5.6e-2,  1.72e-5,  -393.5e6,  213.8e3, -394.4e6, 22.2182, 1922.75,  -4.30, 0.03700, 16.7e6,  45.0e3, 1560,  304.1,  73.83e5, 1, 0, 2, 0, 216.58, 15.33e6, 0.380, 0.2722, kRackett, 0.225},
    {"BENZENE",   78.114, -33920,  474.4, -3.02e-1,  7.13e-5,    82.9e6,  269.3e3,  129.7e6, 20.7936, 2788.51, -52.36, 0.08940, 33.8e6, 120.0e3,  876,  562.0,  48.98e5, 6, 6, 0, 0, 353.24, 30.72e6, 0.412, 0.2698, kRackett, 0.210},
    {"TOLUENE",   92.141, -24350,  512.5, -2.77e-1,  4.91e-5,    50.0e6,  320.7e3,  122.0e6, 20.9065, 3096.52, -53.67, 0.10690, 38.0e6, 140.0e3,  867,  591.8,  41.06e5, 7, 8, 0, 0, 383.78, 33.18e6, 0.394, 0.2644, kRackett, 0.264},
    {"ETHANOL",   46.069,   9014,  214.1, -8.39e-2,  1.37e-6,  -234.8e6,  281.6e3, -167.9e6, 23.8047, 3803.98, -41.68, 0.05870, 42.3e6,  80.0e3,  789,  513.9,  61.48e5, 2, 6, 1, 0, 351.44, 38.56e6, 0.380, 0.2502, kRackett, 0.649},
    // Aqueous sodium chloride: the ions and the solid salt, without vapour pressure (Psat = exp(-50) Pa,
    // 2e-22 Pa: their K-values 1e-20 of water's and less) or heat
    // of vaporisation; the ions' gas constants, solid data and critical point only keep the entries
    // complete. Formation enthalpies and Gibbs energies are the textbook's for Na+(aq), Cl-(aq) and
    // NaCl(s); the ions' Gibbs energies are moved from the molality to the mole-fraction standard state
    // (+ R Tref ln 55.51 = +9.957e6 J/kmol), so that the salt's equilibrium constant, exp(-10.9e6 /
    // (R Tref)) = 0.0122 = a(NA+) a(CL-), saturates water at 6.1 mol/kg at 25 C with the liquid's Pitzer
    // activities (equilibrium.cpp).
    {"NA+",       22.990,  20786,    0.0,      0.0,      0.0,  -240.1e6,   59.0e3, -251.95e6,  -50.0,      0.0,   0.0, 0.01660,  0.0,    30.0e3, 1000,  300.0,  50.00e5, 0, 0, 0, 0,   0.00,     0.0, 0.000, 0.0,    0.0, 0.0},
    {"CL-",       35.453,  20786,    0.0,      0.0,      0.0,  -167.2e6,   56.5e3, -121.27e6,  -50.0,      0.0,   0.0, 0.01780,  0.0,    30.0e3, 1000,  300.0,  50.00e5, 0, 0, 0, 0,   0.00,     0.0, 0.000, 0.0,    0.0, 0.0},
    {"NACL",      58.443,  37000,    0.0,      0.0,      0.0,  -411.2e6,   72.1e3, -384.1e6,   -50.0,      0.0,   0.0, 0.02700,  0.0,    50.5e3, 2165,  300.0,  50.00e5, 0, 0, 0, 0,   0.00,     0.0, 0.000, 0.0,    0.0, 0.0},
    // Polymerisation: a monomer, a solvent, a catalyst and a polymer. Ethylene is supercritical at Tref:
    // its heat of vaporisation is the one at its normal boiling point, its Antoine constants the
    // textbook's (120-182 K). Titanium tetrachloride's Antoine constants are fitted to its normal
    // boiling point (409.6 K) and its vapour pressure at 25 C (1.65 kPa); its heat of vaporisation is
    // the difference of the gas's and the liquid's formation enthalpies. The polymer is counted per
    // repeat unit (C2H4): it has no vapour (as the ions), its gas constants only keep the entry complete,
    // its liquid volume and solid density from 950 kg/m3, its heat capacities 2.3 (melt) and 1.6
    // (solid) kJ/kg/K.
    {"ETHYLENE",  28.054,   3806,  156.6, -8.348e-2, 1.755e-5,   52.3e6,  219.3e3,   68.1e6, 20.4296, 1347.01, -18.15, 0.04940, 13.5e6,  30.0e3,  650,  282.4,  50.40e5, 2, 4, 0, 0, 169.40, 13.53e6, 0.380, 0.2813, kRackett, 0.087},
    {"HEXANE",    86.178,  -4413,  582.0, -3.119e-1, 6.494e-5, -167.2e6,  388.8e3,   -0.3e6, 20.7294, 2697.55, -48.78, 0.13130, 31.6e6, 195.0e3,  655,  507.5,  30.10e5, 6, 14, 0, 0, 341.88, 28.85e6, 0.383, 0.2635, kRackett, 0.300},
    {"TICL4",    189.680,  95400,    0.0,      0.0,      0.0,  -763.2e6,  354.9e3, -726.7e6, 20.6890, 3295.00, -50.00, 0.10990, 41.0e6, 145.0e3, 1730,  638.0,  46.60e5, 0, 0, 0, 0, 409.60, 36.20e6, 0.313, 0.2804, kRackett, 0.292},
    {"HDPE",      28.054,  64500,    0.0,      0.0,      0.0,   -54.0e6,      0.0,      0.0,   0.0,      0.0,   0.0, 0.02953,  0.0,    44.9e3,  950,  300.0,  50.00e5, 2, 4, 0, 0,   0.00,     0.0, 0.000, 0.0,    0.0, 0.0},
    // Nonconventional solids: no vapour to speak of; the gas constants only keep the entries complete.
    {"COAL",      12.011,   8530,    0.0,      0.0,      0.0,       0.0,    5.7e3,      0.0,   0.0,      0.0,   0.0, 0.00924,  0.0,    15.6e3, 1300,    0.0,   0.00e5, 1, 0, 0, 0,   0.00,     0.0, 0.000, 0.0,    0.0, 0.0},
    {"ASH",       60.084,  44600,    0.0,      0.0,      0.0,  -910.9e6,   41.5e3, -856.6e6,   0.0,      0.0,   0.0, 0.02267,  0.0,    44.6e3, 2650,    0.0,   0.00e5, 0, 0, 2, 0,   0.00,     0.0, 0.000, 0.0,    0.0, 0.0},
};

// Unknown names: a light inert ideal gas with a liquid of water-like volume and no vapour pressure
// to speak of (Psat = exp(0) = 1 Pa), so sums stay finite and mixtures are not skewed; its critical
// point 300 K and 50 bar.
constexpr Component kNeutral{"", 1.0, 29100, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.018, 0.0, 30.0e3, 1000,
                             300.0, 50.0e5, 0, 0, 0, 0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\0')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
    return s;
}

const Component* Lookup(std::string_view name) {
    name = Trim(name);
    for (const Component& c : kTable) {
        std::string_view n = c.name;
        if (n.size() != name.size()) continue;
        bool same = true;
        for (size_t i = 0; i < n.size() && same; ++i)
            same = std::toupper(static_cast<unsigned char>(name[i])) == n[i];
        if (same) return &c;
    }
    return nullptr;
}

}  // namespace

const Component& Find(std::string_view name) {
    const Component* c = Lookup(name);
    return c ? *c : kNeutral;
}
const Component& Neutral() { return kNeutral; }
bool Known(std::string_view name) { return Lookup(name) != nullptr; }

}  // namespace jqp
