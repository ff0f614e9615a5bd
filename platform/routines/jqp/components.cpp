#include "components.h"

#include <cctype>
#include <string_view>
#include <unordered_map>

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
// (1726 kg/m3), and water's zra with its exponent m fitted to its saturated densities at 100 C and
// 300 C (958.4 and 712.1 kg/m3) because Rackett's 2/7 misses water by 5% at 0.9 Tc. The constant
// vliq stays the volume of the components without zra and the volume of the regular solution.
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
    // Natural gas, light ends and solvents. Molar weights, critical constants, acentric factors, normal
    // boiling points with their heats of vaporisation, ideal-gas Cp (J/mol/K: a, b, c, d, as above),
    // formation enthalpies and Gibbs energies of the gas, Antoine constants (fitted ranges, K: n-butane
    // 195-290, isobutane 187-280, n-pentane 220-330, isopentane 216-322, n-heptane 270-400, n-octane
    // 292-425, hydrogen 14-25, CO 63-108, H2S 190-230, ammonia 179-261, methanol 257-364, acetone
    // 241-350) and liquid densities: the same textbook's tables. Ideal-gas entropies at 25 C: the
    // standard thermochemical tables. Heats of vaporisation at 25 C of the liquids at Tref: Majer and
    // Svoboda's compilation (kJ/mol: n-pentane 26.43, isopentane 24.85, n-heptane 36.57, n-octane
    // 41.49, methanol 37.43, acetone 30.99); their Watson exponents are fitted to it and hvapB, as
    // above; the gases at Tref keep 0.38 and hvap = hvapB. Rackett's zra is fitted to the textbook's
    // liquid density at one temperature (kg/m3: n-butane 579, isobutane 557, n-pentane 626, isopentane
    // 620, n-heptane 684, n-octane 703, methanol 791, acetone 790 at 20 C; hydrogen 71 at 20.3 K, CO 803
    // at 81.7 K, H2S 993 at 214 K, ammonia 639 at 0 C), and vliq is the volume there. The solids'
    // constants (Cp the gas's at Tref, density a tenth above the liquid's) only keep the entries
    // complete.
    {"N-BUTANE",    58.124,     9487,     331.3,   -0.1108, -2.822e-06,  -126.2e6,  310.2e3,   -17.2e6, 20.5710, 2154.90, -34.42, 0.10039, 22.44e6,    98e3,  640, 425.2,  38.00e5, 4, 10, 0, 0, 272.70, 22.440e6, 0.380, 0.2732, kRackett, 0.199},
    {"ISOBUTANE",   58.124,    -1390,     384.7,   -0.1846,  2.895e-05,  -134.6e6,  294.6e3,   -20.9e6, 20.4309, 2032.73, -33.15, 0.10435, 21.30e6,    98e3,  610, 408.2,  36.50e5, 4, 10, 0, 0, 261.30, 21.300e6, 0.380, 0.2754, kRackett, 0.183},
    {"N-PENTANE",   72.151,    -3626,     487.3,    -0.258,  5.305e-05,  -146.5e6,  349.6e3,    -8.4e6, 20.7261, 2477.07, -39.94, 0.11526, 26.43e6,   120e3,  690, 469.7,  33.70e5, 5, 12, 0, 0, 309.20, 25.790e6, 0.368, 0.2687, kRackett, 0.251},
    {"ISOPENTANE",  72.151,    -9525,     506.6,   -0.2729,  5.723e-05,  -154.6e6,  343.7e3,   -14.7e6, 20.5266, 2348.67, -40.05, 0.11637, 24.85e6,   119e3,  680, 460.4,  33.90e5, 5, 12, 0, 0, 301.00, 24.690e6, 0.364, 0.2727, kRackett, 0.227},
    {"N-HEPTANE",  100.205,    -5146,     676.2,   -0.3651,  7.658e-05,  -187.9e6,  428.0e3,     8.0e6, 20.7665, 2911.32, -56.51, 0.14650, 36.57e6,   166e3,  750, 540.3,  27.40e5, 7, 16, 0, 0, 371.60, 31.770e6, 0.389, 0.2613, kRackett, 0.349},
    {"N-OCTANE",   114.232,    -6096,     771.2,   -0.4195,  8.855e-05,  -208.6e6,  466.8e3,    16.7e6, 20.8354, 3120.29, -63.63, 0.16249, 41.49e6,   189e3,  770, 568.8,  24.90e5, 8, 18, 0, 0, 398.80, 34.410e6, 0.402, 0.2577, kRackett, 0.398},
    {"HYDROGEN",     2.016,    27140,     9.274,  -0.01381,  7.645e-06,     0.0e6,  130.7e3,     0.0e6, 18.5261,  164.90,   3.19, 0.02839,  0.90e6,    29e3,   80,  33.2,  13.00e5, 0, 2, 0, 0,  20.30, 0.904e6, 0.380, 0.3195, kRackett, -0.218},
    {"CO",          28.010,    30870,    -12.85,   0.02789, -1.272e-05,  -110.6e6,  197.7e3,  -137.4e6, 19.2614,  530.22, -13.15, 0.03488,  6.04e6,    29e3,  880, 132.9,  35.00e5, 1, 0, 1, 0,  81.70, 6.040e6, 0.380, 0.2863, kRackett, 0.066},
    {"H2S",         34.080,    31940,     1.436,   0.02432, -1.176e-05,   -20.2e6,  205.8e3,   -33.1e6, 20.9968, 1768.69, -26.06, 0.03432, 18.67e6,    34e3, 1090, 373.2,  89.40e5, 0, 2, 0, 0, 212.80, 18.670e6, 0.380, 0.2733, kRackett, 0.100},
    {"AMMONIA",     17.031,    27310,     23.83,   0.01707, -1.185e-05,   -45.7e6,  192.8e3,   -16.4e6, 21.8409, 2132.50, -32.98, 0.02665, 23.35e6,    36e3,  700, 405.6, 112.80e5, 0, 3, 0, 1, 239.70, 23.350e6, 0.380, 0.2465, kRackett, 0.250},
    {"METHANOL",    32.042,    21150,     70.92,   0.02587, -2.852e-05,  -201.3e6,  239.9e3,  -162.6e6, 23.4803, 3626.55, -34.29, 0.04051, 37.43e6,    44e3,  870, 512.6,  80.90e5, 1, 4, 1, 0, 337.70, 35.210e6, 0.300, 0.2375, kRackett, 0.556},
    {"ACETONE",     58.080,     6301,     260.6,   -0.1253,  2.038e-05,  -217.7e6,  295.3e3,  -153.2e6, 21.5441, 2940.46, -35.93, 0.07352, 30.99e6,    73e3,  870, 508.1,  47.00e5, 3, 6, 1, 0, 329.20, 29.140e6, 0.385, 0.2454, kRackett, 0.304},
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

// The table by its names, made once.
const Component* Lookup(std::string_view name) {
    static const std::unordered_map<std::string_view, const Component*> index = [] {
        std::unordered_map<std::string_view, const Component*> made;
        for (const Component& c : kTable) made.emplace(c.name, &c);
        return made;
    }();
    name = Trim(name);
    char upper[32];   // every table name is shorter
    if (name.size() > sizeof upper) return nullptr;
    for (size_t i = 0; i < name.size(); ++i) upper[i] = char(std::toupper(static_cast<unsigned char>(name[i])));
    const auto at = index.find(std::string_view(upper, name.size()));
    return at == index.end() ? nullptr : at->second;
}

}  // namespace

const Component& Find(std::string_view name) {
    const Component* c = Lookup(name);
    return c ? *c : kNeutral;
}
const Component& Neutral() { return kNeutral; }
bool Known(std::string_view name) { return Lookup(name) != nullptr; }

}  // namespace jqp
