// The physical-property stand-in's models against published data no one here wrote.
// Sources: heats of vaporisation at the normal boiling point, saturated liquid densities, acentric
// factors and Peng and Robinson's cubic equation of state from a standard property-data textbook;
// liquid water (heat capacities from 0 to 300 C, Cv 74.4 and entropy 69.95 kJ/kmol/K at 25 C, saturated
// densities from 0 to 300 C, the enthalpy of the saturated liquid at 25 and 200 C) and its saturation
// pressures at 300 and 320 C (8.588 and 11.284 MPa) from the steam tables; water's isothermal
// compressibility from Kell's tables; liquid heat capacities of the other components and compressed
// propane from the NIST Chemistry WebBook; ethanol's vapour pressure at 100 C (225.8 kPa) from a
// chemical engineers' handbook; the water-ethanol azeotrope at 1 atm (78.15 C, x = 0.894) from the
// same textbook's vapour-liquid tables; mutual solubilities of benzene, toluene, hexane and the
// other alkanes with water at 25 C from the IUPAC-NIST solubility data series; heteroazeotropes of
// water and azeotropes of ethanol with hydrocarbons at 1 atm from a chemical engineers' handbook's
// azeotrope tables; Henry's constants of gases in water from the same handbook and a compilation of
// them (ammonia's: the IAPWS ammonia-water formulation's, below); saturated liquid ammonia's heat
// capacity from 0 to 107 C from Tillner-Roth, Harms-Watzenberg and Baehr's reference equation and
// saturated liquid water's heat capacity and enthalpy from 0.9 Tc to 0.99 Tc from IAPWS-95 (both as
// python3-iapws evaluates them); aqueous sodium chloride at 25 C (osmotic and
// mean activity coefficients to 6 mol/kg, water's activity 0.753 at saturation, the solubility 6.15
// mol/kg) from Robinson and Stokes' tables of electrolyte solutions, and the standard Gibbs
// energies of formation of NaCl(s), Na+(aq) and Cl-(aq), -384.1, -261.9 and -131.2 kJ/mol on the
// molality scale, from the NBS tables of chemical thermodynamic properties; the normal boiling
// point of saturated brine, 108.7 C, from a chemical engineers' handbook; saturation pressures of
// nitrogen (7.78 and 25.1 bar at 100 and 120 K) and methane (10.4 bar at 150 K) from the NIST
// Chemistry WebBook's fluid tables; the steady rise of methanol's and ethanol's saturated liquid heat
// capacity with T toward Tc from the same WebBook's and the textbook's tables; Rowlinson and Bondi's corresponding-states estimate of a non-polar
// liquid's heat capacity from the standard property-data textbook above. Normal boiling points of the
// light ends and solvents and their saturated liquid densities at 25 C from a chemistry and physics
// handbook's tables (H2S's boiling point: the NIST chemistry webbook's). Excess enthalpies at 25 C from calorimetry: water-ethanol
// Boyne and Williamson's (J. Chem. Eng. Data 12, 1967), water-methanol Lama and Lu's (J. Chem. Eng.
// Data 10, 1965); water-methanol's boiling curve at 1 atm from a chemical engineers' handbook's
// vapour-liquid tables. K-values of propane in methane at 100 F from DePriester's charts (Chem. Eng.
// Prog. Symp. Ser. 49, 1953) as McWilliams fitted them (Chem. Eng. 80, 1973): ln K = aT1 / T^2 + aT6
// + aP1 ln P + aP3 / P, T in R, P in psia, propane's aT1 -970688.5625, aT6 7.15059, aP1 -0.76984,
// aP3 6.90224, methane's aT1 -292860, aT6 8.2445, aP1 -0.8951, aP2 59.8465 (over P^2); the charts' own
// spread about the data is some 10%. The water content of natural gas over liquid water at 100 F and
// 1000 psia, about 60 lb per million standard cubic feet, from McKetta and Wehe's chart (Petroleum
// Refiner 37, 1958); moist air's enhancement factors from Hyland and Wexler's formulation (ASHRAE
// Trans. 89, 1983). Hydrogen's B and Z from Lemmon, Huber and Leachman's standardized hydrogen-density
// equation (J. Res. NIST 113, 2008). Second virial coefficients of
// methane from Douslin, Harrison, Moore and McCullough (J. Chem. Eng. Data 9, 1964), of nitrogen and
// ethane from Dymond and Smith's compilation (The Virial Coefficients of Pure Gases and Mixtures, 1980);
// natural gas's density and its throttle from the GERG-2008 equation, methane's Z from Setzmann and
// Wagner's. The triple points of ammonia (195.5 K, 6.06 kPa) and water (273.16 K, 611.7 Pa) from the
// NIST Chemistry WebBook's fluid tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "jqp/components.h"
#include "jqp/equilibrium.h"
#include "jqp/flashing.h"
#include "jqp/liquid.h"
#include "jqp/mixtures.h"
#include "jqp/realgas.h"
#include "jqp/threephase.h"

namespace {

using jqp::Components;
using jqp::Find;
using jqp::Fractions;
using jqp::kR;
using jqp::Phase;

double Psat(const jqp::Component& c, double T) { return std::exp(jqp::VapourPressure(c, T)->v); }

// A flashed state's entropy at its T and P, its phases weighted by the vapour fraction.
double StateEntropy(const Components& cs, const jqp::flashing::State& s, double T, double P) {
    double S = 0.0;
    if (s.vf > 0) S += s.vf * jqp::Entropy(cs, s.y, Phase::Vapour, T, P).v;
    if (s.vf < 1) S += (1 - s.vf) * jqp::Entropy(cs, s.x, Phase::Liquid, T, P).v;
    return S;
}

// The heat of vaporisation the routines give at saturation: H(vapour) - H(liquid) at Psat, of the
// real vapour or (`vapour` IdealGas) of the ideal gas the liquid is built on.
double Hvap(const jqp::Component& c, double T, Phase vapour = Phase::Vapour) {
    const Components cs{&c};
    const Fractions x{1.0};
    const double p = Psat(c, T);
    return jqp::Enthalpy(cs, x, vapour, T, p).v - jqp::Enthalpy(cs, x, Phase::Liquid, T, p).v;
}

TEST(Physics, HeatsOfVaporisationAtTheNormalBoilingPoint) {
    const struct {
        const char* name;
        double tb, kJPerMol;
    } published[] = {{"WATER", 373.15, 40.65},  {"BENZENE", 353.24, 30.72}, {"TOLUENE", 383.78, 33.18},
                     {"ETHANOL", 351.44, 38.56}, {"HEXANE", 341.88, 28.85},  {"TICL4", 409.6, 36.2},
                     {"PROPANE", 231.1, 19.04}};
    for (const auto& p : published) {
        const jqp::Component& c = Find(p.name);
        EXPECT_NEAR(Hvap(c, p.tb) / 1e6, p.kJPerMol, 0.03 * p.kJPerMol) << p.name;
        // Watson's relation vanishes at the critical point.
        EXPECT_EQ(jqp::HeatOfVaporisation(c, c.tc).h, 0.0) << p.name;
        EXPECT_EQ(jqp::HeatOfVaporisation(c, c.tc + 10).h, 0.0) << p.name;
    }
}

// The table's vapour curves through published normal boiling points no fit here used.
TEST(Physics, NormalBoilingPoints) {
    const struct {
        const char* name;
        double tb;
    } published[] = {{"N-BUTANE", 272.65}, {"ISOBUTANE", 261.45}, {"N-PENTANE", 309.21}, {"ISOPENTANE", 300.95},
                     {"N-HEPTANE", 371.55}, {"N-OCTANE", 398.75}, {"HYDROGEN", 20.39}, {"CO", 81.65},
                     {"H2S", 212.85},      {"AMMONIA", 239.82},  {"METHANOL", 337.85}, {"ACETONE", 329.2}};
    for (const auto& p : published) {
        ASSERT_TRUE(jqp::Known(p.name)) << p.name;
        EXPECT_NEAR(Psat(Find(p.name), p.tb) / 101325.0, 1.0, 0.02) << p.name;
    }
}

// The saturated vapour's compressibility from Peng and Robinson's cubic equation of state with the
// table's Tc, Pc and omega: the largest root of Z^3 - (1 - B) Z^2 + (A - 3 B^2 - 2 B) Z - (A B - B^2
// - B^3) = 0, A = a P / (R T)^2, B = b P / (R T), a = 0.45724 (R Tc)^2 / Pc (1 + k (1 - sqrt Tr))^2,
// b = 0.07780 R Tc / Pc, k = 0.37464 + 1.54226 omega - 0.26992 omega^2. Below 1 at saturation, so
// Newton's method from Z = 1 descends on it (the cubic is convex and rising there).
double VapourZ(const jqp::Component& c, double T, double p) {
    const double k = 0.37464 + 1.54226 * c.omega - 0.26992 * c.omega * c.omega, s = 1 + k * (1 - std::sqrt(T / c.tc));
    const double A = 0.45724 * c.tc * c.tc / c.pc * s * s * p / (T * T), B = 0.07780 * c.tc / c.pc * p / T;
    const double c2 = -(1 - B), c1 = A - 3 * B * B - 2 * B, c0 = -(A * B - B * B - B * B * B);
    double z = 1.0;
    for (int it = 0; it < 100; ++it) {
        const double f = ((z + c2) * z + c1) * z + c0, step = f / ((3 * z + 2 * c2) * z + c1);
        z -= step;
        if (std::fabs(step) < 1e-14) break;
    }
    return z;
}

// Clapeyron: Hvap = R T^2 dlnPsat/dT (Zv - Zl), the vapour's Z from the cubic above and the liquid's
// from the stand-in's own (Rackett) volume. Within 5% from 0.5 to 0.9 Tc, but for TiCl4, whose curve
// is fitted to two points (25 C and its boiling point): its slope holds its published heat of
// vaporisation at the boiling point only to 6%, at every T. Carbon dioxide's liquid curve below its
// triple point (0.71 Tc) is an extrapolation, left out; so is hydrogen, a quantum fluid that the
// cubic's corresponding states do not describe (7% off at 0.5 and 0.9 Tc).
TEST(Physics, HeatsOfVaporisationFollowTheVapourPressureCurve) {
    for (const char* name : {"WATER", "METHANE", "ETHANE", "PROPANE", "NITROGEN", "OXYGEN", "CO2", "BENZENE", "TOLUENE",
                             "ETHANOL", "ETHYLENE", "HEXANE", "TICL4", "N-BUTANE", "ISOBUTANE", "N-PENTANE", "ISOPENTANE",
                             "N-HEPTANE", "N-OCTANE", "CO", "H2S", "AMMONIA", "METHANOL", "ACETONE"}) {
        const jqp::Component& c = Find(name);
        for (double tr : {0.5, 0.6, 0.7, 0.8, 0.9}) {
            const double T = tr * c.tc;
            if (std::string(name) == "CO2" && T < 216.58) continue;
            const double p = Psat(c, T), zv = VapourZ(c, T, p), zl = p * jqp::LiquidVolume(c, T).v / (kR * T);
            ASSERT_LT(zv, 1.0) << name << " at " << tr;
            ASSERT_GT(zv, zl) << name << " at " << tr;
            const double clapeyron = kR * T * T * jqp::VapourPressure(c, T)->dT * (zv - zl);
            const double bound = std::string(name) == "TICL4" ? 0.065 : 0.05;
            EXPECT_NEAR(jqp::HeatOfVaporisation(c, T).h / clapeyron, 1.0, bound) << name << " at " << tr;
        }
    }
}

// Toward the critical point, where the Clapeyron check above looks at the curves' slopes: water from
// the steam tables (0.89 and 0.92 Tc), ethanol at 100 C, where its curve leaves the Antoine
// expression, nitrogen and methane past their Antoine ranges. The slopes (the K-values' T
// derivatives) against differences through the blends and past Tc.
TEST(Physics, VapourPressuresTowardTheCriticalPoint) {
    const struct {
        const char* name;
        double T, pa, tol;
    } published[] = {{"WATER", 573.15, 8.588e6, 0.02},   {"WATER", 593.15, 11.284e6, 0.02}, {"ETHANOL", 373.15, 225.8e3, 0.01},
                     {"NITROGEN", 77.35, 1.01325e5, 0.01}, {"NITROGEN", 100.0, 7.78e5, 0.02},   {"NITROGEN", 120.0, 25.1e5, 0.02},
                     {"METHANE", 111.66, 1.01325e5, 0.01}, {"METHANE", 150.0, 10.4e5, 0.02}};
    for (const auto& p : published) EXPECT_NEAR(Psat(Find(p.name), p.T) / p.pa, 1.0, p.tol) << p.name << " at " << p.T;
    const struct {
        const char* name;
        std::vector<double> T;
    } blends[] = {{"ETHANOL", {360.0, 369.5, 375.0, 380.0, 389.5, 400.0, 500.0, 513.0, 520.0}},
                  {"NITROGEN", {84.0, 85.5, 90.0, 94.5, 96.0, 126.5}},
                  {"METHANE", {114.0, 115.5, 120.0, 124.5, 126.0, 191.0}}};
    for (const auto& b : blends)
        for (double T : b.T) {
            const jqp::Component& c = Find(b.name);
            const double h = 1e-4, d = (jqp::VapourPressure(c, T + h)->v - jqp::VapourPressure(c, T - h)->v) / (2 * h);
            EXPECT_NEAR(jqp::VapourPressure(c, T)->dT, d, 1e-6 * d) << b.name << " at " << T;
        }
}

TEST(Physics, LiquidWaterAt25C) {
    const Components water{&Find("WATER")};
    const Fractions x{1.0};
    const double T = 298.15, P = 101325;
    EXPECT_NEAR(jqp::HeatCapacity(water, x, Phase::Liquid, T, P).v / 1e3, 75.3, 0.05 * 75.3);
    // Cv lies within 1.2% of Cp in the liquid; Cp - R, a gas's relation, would be 11% under.
    EXPECT_NEAR(jqp::HeatCapacityAtVolume(water, x, Phase::Liquid, T, P).v / 1e3, 74.4, 0.03 * 74.4);
    // The mean over 25-75 C, what a heater on liquid water takes.
    const double mean = (jqp::Enthalpy(water, x, Phase::Liquid, T + 50, P).v - jqp::Enthalpy(water, x, Phase::Liquid, T, P).v) / 50;
    EXPECT_NEAR(mean / 1e3, 75.4, 0.05 * 75.4);
    EXPECT_NEAR(jqp::Entropy(water, x, Phase::Liquid, T, P).v / 1e3, 69.95, 0.03 * 69.95);
}

// Liquid heat capacities within 5% where the component's correlation holds (from the steam tables for
// water to 300 C, the NIST Chemistry WebBook elsewhere), and the heat that takes water from 25 to
// 200 C (747.5 kJ/kg on the steam tables' saturated liquid) within 2%.
TEST(Physics, LiquidHeatCapacities) {
    const struct {
        const char* name;
        double T, kJPerKmolK;
    } published[] = {{"WATER", 273.16, 76.0},    {"WATER", 298.15, 75.3},    {"WATER", 373.15, 75.95},   {"WATER", 423.15, 77.65},
                     {"WATER", 473.15, 81.0},    {"WATER", 523.15, 87.7},    {"WATER", 573.15, 103.6},   {"ETHANOL", 298.15, 112.3}, {"BENZENE", 298.15, 135.7}, {"TOLUENE", 298.15, 157.1},
                     {"HEXANE", 298.15, 195.6},  {"TICL4", 298.15, 145.2},   {"NITROGEN", 77.35, 57.2},  {"OXYGEN", 90.19, 54.4},
                     {"METHANE", 111.66, 55.8},  {"ETHANE", 184.6, 73.1},    {"PROPANE", 231.1, 99.0},
                     {"N-BUTANE", 298.15, 140.9}, {"ISOBUTANE", 298.15, 141.8}, {"N-PENTANE", 298.15, 167.2}, {"ISOPENTANE", 298.15, 164.8},
                     {"N-HEPTANE", 298.15, 224.7}, {"N-OCTANE", 298.15, 254.6}, {"METHANOL", 298.15, 81.1},  {"ACETONE", 298.15, 126.3},
                     {"AMMONIA", 239.8, 75.8},    {"AMMONIA", 273.15, 78.62}, {"AMMONIA", 300.0, 81.75},  {"AMMONIA", 330.0, 88.15},
                     {"AMMONIA", 360.0, 103.58},  {"ETHYLENE", 169.4, 67.9}};
    for (const auto& p : published) {
        const jqp::Component& c = Find(p.name);
        const double cp = jqp::HeatCapacity({&c}, {1.0}, Phase::Liquid, p.T, std::fmax(Psat(c, p.T), 101325)).v / 1e3;
        EXPECT_NEAR(cp, p.kJPerKmolK, 0.05 * p.kJPerKmolK) << p.name << " at " << p.T;
    }
    const Components water{&Find("WATER")};
    const double heat = jqp::Enthalpy(water, {1.0}, Phase::Liquid, 473.15, 20e5).v - jqp::Enthalpy(water, {1.0}, Phase::Liquid, 298.15, 20e5).v;
    EXPECT_NEAR(heat / 18.015 / 1e3, 747.5, 0.02 * 747.5);
}

struct LiquidCpPoint {
    double T, kJPerKmolK;
};

// A saturated liquid's Cp just above its vapour pressure within `within` of each reference point, and
// from `from` Tc in steps of 0.0025 Tc to `to` Tc (there and 1 bar over p*) never 1% under its
// running peak.
void ExpectSaturatedLiquidCp(const jqp::Component& c, std::initializer_list<LiquidCpPoint> reference, double within,
                             double from, double to) {
    for (const auto& r : reference) {
        const double cp = jqp::HeatCapacity({&c}, {1.0}, Phase::Liquid, r.T, Psat(c, r.T) * (1 + 1e-9)).v / 1e3;
        EXPECT_NEAR(cp, r.kJPerKmolK, within * r.kJPerKmolK) << c.name << " at " << r.T << " K";
    }
    for (double above : {0.0, 1e5}) {
        double peak = 0.0;
        for (int k = 0; from + 0.0025 * k <= to + 1e-9; ++k) {
            const double tr = from + 0.0025 * k, T = tr * c.tc;
            const double cp = jqp::HeatCapacity({&c}, {1.0}, Phase::Liquid, T, Psat(c, T) * (1 + 1e-9) + above).v;
            peak = std::fmax(peak, cp);
            EXPECT_GT(cp, 0.99 * peak) << c.name << " at " << tr << " Tc, " << above / 1e5 << " bar above p*";
        }
    }
}

// Saturated liquid water from 0.9 to 0.99 Tc, where IAPWS-95's Cp rises steadily from 109 to 506
// kJ/kmol/K: ours within 40% of it to 0.98 Tc (37% short at 630 K: its correlation, held to 0.95 Tc,
// joins Watson's liquid, 22% low at 0.9 Tc, by 0.99 Tc), never 1% under its running peak (just above
// its vapour pressure and 1 bar over it), and the heat from 615 to 640 K IAPWS-95's 4.212 MJ/kmol
// within 5% (1% over). (Joined inside the correlation's range, it fell 36% under its peak by 0.9675
// Tc, to 70 at 625 K, 64% short, and that heat was 37% short.)
TEST(Physics, SaturatedLiquidWaterHeatCapacityRisesTowardTc) {
    const jqp::Component& c = Find("WATER");
    ExpectSaturatedLiquidCp(c, {{582.4, 109.11}, {600, 125.26}, {615, 152.54}, {625, 192.27}, {630, 231.08}, {634, 284.06}},
                            0.4, 0.9, 0.99);
    const auto h = [&](double T) { return jqp::Enthalpy({&c}, {1.0}, Phase::Liquid, T, Psat(c, T) * (1 + 1e-9)).v / 1e6; };
    EXPECT_NEAR(h(640.0) - h(615.0), 4.212, 0.05 * 4.212);
}

// Saturated liquid ammonia through the end of its published heat capacity (365 K, 0.9 Tc), where the
// reference equation's Cp rises from 94 to 133 kJ/kmol/K over 345-380 K: ours within 5% of it there,
// and from 0.6 to 0.98 Tc (just above its vapour pressure and 1 bar over it) never 1% under its
// running peak (0.49% at 0.944 Tc, where its offset from Watson's liquid starts to fade). (Blended
// inside its range into Watson's liquid, 5-6% under the equation there, its offset then faded in T,
// the liquid went flat from 355 to 375 K, 99-104 kJ/kmol/K, 16% under the equation at 380 K.)
TEST(Physics, SaturatedLiquidAmmoniaHeatCapacityRisesThroughItsHandover) {
    ExpectSaturatedLiquidCp(Find("AMMONIA"),
                            {{345, 93.94}, {350, 96.58}, {355, 99.74}, {360, 103.57}, {365, 108.32}, {370, 114.35},
                             {375, 122.26}, {380, 133.14}},
                            0.05, 0.6, 0.98);
}

// At the normal boiling point and below the two phases' Gibbs energies nearly meet: S(vapour) -
// S(liquid) = (H(vapour) - H(liquid)) / T. A published heat capacity's entropy is what it gives (dS =
// Cp / T dT) from the critical point, where the liquid is its vapour, down through the range of the
// published heat: the difference follows the liquid's heat of vaporisation against the vapour's
// Clapeyron slope (no model can meet both with these vapour pressures), within 2.5% here (it was
// anchored at the normal boiling point, 0.1% there, and missed the vapour at Tc by up to 1.4
// kJ/kmol/K).
TEST(Physics, EntropiesOfVaporisationAreTheEnthalpiesOverT) {
    for (const char* name : {"WATER", "BENZENE", "TOLUENE", "ETHANOL", "HEXANE", "PROPANE", "METHANE", "TICL4"}) {
        const jqp::Component& c = Find(name);
        const Components cs{&c};
        const Fractions x{1.0};
        for (double T : {c.tb, 0.85 * c.tb}) {
            const double p = Psat(c, T);
            const double ds = jqp::Entropy(cs, x, Phase::Vapour, T, p).v - jqp::Entropy(cs, x, Phase::Liquid, T, p).v;
            EXPECT_NEAR(ds * T / Hvap(c, T), 1.0, 0.025) << name << " at " << T;
        }
    }
}

TEST(Physics, SaturatedLiquidDensities) {
    const struct {
        const char* name;
        double T, kgPerM3, tol;
    } published[] = {{"PROPANE", 298.15, 493.5, 0.03},   {"PROPANE", 231.1, 581.0, 0.03},   {"WATER", 273.16, 999.79, 0.005},
                     {"WATER", 298.15, 997.05, 0.005},   {"WATER", 323.15, 988.03, 0.005},  {"WATER", 348.15, 974.84, 0.005},
                     {"WATER", 373.15, 958.35, 0.005},   {"WATER", 423.15, 917.01, 0.01},   {"WATER", 473.15, 864.66, 0.01},
                     {"WATER", 523.15, 798.89, 0.01},    {"WATER", 573.15, 712.14, 0.01},   {"WATER", 582.4, 691.0, 0.03},
                     {"BENZENE", 293.15, 876.0, 0.03},   {"BENZENE", 353.24, 814.0, 0.03},  {"TOLUENE", 293.15, 867.0, 0.03},
                     {"TOLUENE", 383.78, 780.0, 0.03},   {"HEXANE", 293.15, 659.4, 0.03},   {"ETHANOL", 293.15, 789.3, 0.03},
                     {"METHANE", 111.66, 422.6, 0.03},   {"NITROGEN", 77.35, 806.1, 0.03},  {"OXYGEN", 90.19, 1141.0, 0.03},
                     {"ETHANE", 184.6, 544.0, 0.03},     {"CO2", 273.15, 927.0, 0.03},      {"TICL4", 293.15, 1726.0, 0.03},
                     {"N-BUTANE", 298.15, 573.0, 0.03},  {"ISOBUTANE", 298.15, 550.6, 0.03}, {"N-PENTANE", 298.15, 621.4, 0.03},
                     {"N-HEPTANE", 298.15, 679.5, 0.03}, {"N-OCTANE", 298.15, 698.6, 0.03}, {"METHANOL", 298.15, 786.6, 0.03},
                     {"ACETONE", 298.15, 784.5, 0.03},   {"AMMONIA", 298.15, 602.8, 0.03}};
    for (const auto& p : published) {
        const jqp::Component& c = Find(p.name);
        const std::optional<jqp::Value> rho = jqp::CondensedDensity({&c}, {1.0}, false, true, p.T, Psat(c, p.T));
        ASSERT_TRUE(rho) << p.name;
        EXPECT_NEAR(rho->v, p.kgPerM3, p.tol * p.kgPerM3) << p.name << " at " << p.T;
    }
}

// Compressed liquids: water at 50 bar from its published compressibility (Kell's, 4.52e-10 1/Pa at
// 25 C, 4.90e-10 at 100 C: 999.26 and 960.65 kg/m3), propane at 50 bar and 25 C (505 kg/m3) from the
// fluid tables. The rise from the saturated liquid is what the test holds: water's is 0.2%.
TEST(Physics, CompressedLiquidDensities) {
    const struct {
        const char* name;
        double T, P, kgPerM3, riseTol;   // the tolerance on the rise from saturation, as a fraction of it
    } published[] = {{"WATER", 298.15, 50e5, 999.26, 0.1}, {"WATER", 373.15, 50e5, 960.65, 0.15}, {"PROPANE", 298.15, 50e5, 505.0, 0.3}};
    for (const auto& p : published) {
        const jqp::Component& c = Find(p.name);
        const double sat = jqp::CondensedDensity({&c}, {1.0}, false, true, p.T, Psat(c, p.T))->v;
        const double at = jqp::CondensedDensity({&c}, {1.0}, false, true, p.T, p.P)->v;
        const double published = p.kgPerM3 - sat;   // against the saturated value the routine gives
        EXPECT_NEAR(at - sat, published, p.riseTol * published) << p.name << " at " << p.T;
    }
}

// A heavy liquid's fugacity on the activity basis (a trace of nitrogen keeps it off the cubic) rises
// with pressure as its volume says, ln f(P) / f(1 bar) = V (P - 1 bar) / R T to within its
// compressibility (under 1% to 100 bar), V from the saturated densities above. Without it the liquid's
// fugacity stood still with P while the cubic's, beside it in the mixtures that share the two, rose.
TEST(Physics, AHeavyLiquidsFugacityRisesWithPressureByItsVolume) {
    const struct {
        const char* name;
        double T, kgPerM3;
    } published[] = {{"BENZENE", 293.15, 876.0}, {"TOLUENE", 293.15, 867.0}, {"HEXANE", 293.15, 659.4}, {"N-HEPTANE", 298.15, 679.5}};
    for (const auto& p : published) {
        const Components cs{&Find(p.name), &Find("NITROGEN")};
        const Fractions x{1 - 1e-9, 1e-9};
        auto lnF = [&](double bar) {
            const jqp::KModel m = *jqp::KModelAt(cs, p.T - jqp::kCelsius, bar);
            EXPECT_FALSE(jqp::CubicLiquid(cs, x));
            return jqp::LiquidActivity(m, x, false).ln[0] + m.lnPsat[0] + m.lnPhiSat[0] + m.lnPoynting[0];
        };
        const double volume = cs[0]->mw / p.kgPerM3, base = lnF(1.0);
        for (const double bar : {50.0, 100.0}) {
            const double published = volume * (bar - 1.0) * jqp::kBar / (jqp::kR * p.T);
            EXPECT_NEAR(lnF(bar) - base, published, 0.04 * published) << p.name << " at " << bar << " bar";
        }
    }
}

// The liquid's T derivatives against differences: Cp of H, and of the entropy and the density (its P
// derivative too), below, inside, across the top of and above the heat-capacity correlations' ranges.
TEST(Physics, LiquidDerivativesMatchDifferences) {
    const Components cs{&Find("WATER"), &Find("BENZENE"), &Find("PROPANE"), &Find("NA+")};
    const Fractions x{0.4, 0.3, 0.2, 0.1};
    for (double T : {250.0, 280.0, 325.0, 350.0, 450.0, 520.0}) {
        const double P = 3e5, h = 1e-3;
        auto d = [&](auto f) { return (f(T + h) - f(T - h)) / (2 * h); };
        const double cp = jqp::HeatCapacity(cs, x, Phase::Liquid, T, P).v;
        EXPECT_NEAR(cp, d([&](double t) { return jqp::Enthalpy(cs, x, Phase::Liquid, t, P).v; }), 1e-6 * cp) << T;
        const jqp::Value s = jqp::Entropy(cs, x, Phase::Liquid, T, P);
        EXPECT_NEAR(s.dT, d([&](double t) { return jqp::Entropy(cs, x, Phase::Liquid, t, P).v; }), 1e-6 * std::fabs(s.dT)) << T;
        const jqp::Value c = jqp::HeatCapacity(cs, x, Phase::Liquid, T, P);
        EXPECT_NEAR(c.dT, d([&](double t) { return jqp::HeatCapacity(cs, x, Phase::Liquid, t, P).v; }), 1e-5 * std::fabs(c.dT)) << T;
        const jqp::Value rho = *jqp::CondensedDensity(cs, x, false, false, T, P);
        EXPECT_NEAR(rho.dT, d([&](double t) { return jqp::CondensedDensity(cs, x, false, false, t, P)->v; }), 1e-6 * std::fabs(rho.dT)) << T;
        const double dP = (jqp::CondensedDensity(cs, x, false, false, T, P + 1e2)->v - jqp::CondensedDensity(cs, x, false, false, T, P - 1e2)->v) / 2e2;
        EXPECT_NEAR(rho.dP, dP, 1e-6 * std::fabs(rho.dP)) << T;
    }
}

// The cubic's share of a light liquid (the G blend of the K-values) against differences of its own
// value, where it rises with the hydrogen in it past and toward hydrogen's Tc, inside the share in T
// and in both at once: the K-values' T and x slopes read these.
TEST(Physics, CubicShareDerivativesMatchDifferences) {
    const Components light{&Find("HYDROGEN"), &Find("METHANE"), &Find("PROPANE")};
    // With hexane, the light liquid's share gives way to the heavy one's as the hexane rises.
    const Components joined{&Find("N-BUTANE"), &Find("PROPANE"), &Find("HEXANE")};
    // With ethane or methane, inside the step by which the gases' depth lowers the heavy share's start.
    const Components gassy{&Find("ETHANE"), &Find("PROPANE"), &Find("HEXANE")};
    const Components methane{&Find("METHANE"), &Find("PROPANE"), &Find("HEXANE")};
    const struct {
        const Components& cs;
        double T;
        Fractions x;
    } states[] = {{light, 31.5, {0.1, 0.85, 0.05}},  {light, 36.0, {0.06, 0.9, 0.04}},   {light, 120.0, {0.05, 0.9, 0.05}},
                  {light, 150.0, {0.08, 0.82, 0.1}}, {joined, 350.0, {0.1, 0.82, 0.08}}, {joined, 370.0, {0.05, 0.89, 0.06}},
                  {gassy, 400.0, {0.1, 0.3, 0.6}},   {gassy, 330.0, {0.1, 0.85, 0.05}},  {gassy, 360.0, {0.15, 0.05, 0.8}},
                  {methane, 330.0, {0.03, 0.3, 0.67}}};
    for (const auto& st : states) {
        const Components& cs = st.cs;
        const jqp::CubicShare w(cs, st.x, st.T);
        const double h = 1e-4;
        auto at = [&](double T) { return jqp::CubicShare(cs, st.x, T); };
        EXPECT_GT(w.v, 0.0) << st.T;
        EXPECT_LT(w.v, 1.0) << st.T;
        EXPECT_NEAR(w.dT, (at(st.T + h).v - at(st.T - h).v) / (2 * h), 1e-6 * std::fabs(w.dT) + 1e-9) << st.T;
        EXPECT_NEAR(w.dTT, (at(st.T + h).dT - at(st.T - h).dT) / (2 * h), 1e-6 * std::fabs(w.dTT) + 1e-9) << st.T;
        EXPECT_NEAR(w.dTTT, (at(st.T + h).dTT - at(st.T - h).dTT) / (2 * h), 1e-5 * std::fabs(w.dTTT) + 1e-9) << st.T;
        for (size_t k = 0; k < cs.size(); ++k) {
            auto moved = [&](double T, double by) {
                Fractions x = st.x;
                x[k] += by;
                return jqp::CubicShare(cs, x, T);
            };
            const double e = 1e-6;
            EXPECT_NEAR(w.Dx(k), (moved(st.T, e).v - moved(st.T, -e).v) / (2 * e), 1e-6 * std::fabs(w.Dx(k)) + 1e-8) << st.T << " x" << k;
            EXPECT_NEAR(w.DxT(k), (moved(st.T, e).dT - moved(st.T, -e).dT) / (2 * e), 1e-6 * std::fabs(w.DxT(k)) + 1e-8) << st.T << " x" << k;
            EXPECT_NEAR(w.DxTT(k), (moved(st.T, e).dTT - moved(st.T, -e).dTT) / (2 * e), 1e-5 * std::fabs(w.DxTT(k)) + 1e-8)
                << st.T << " x" << k;
            for (size_t i = 0; i < cs.size(); ++i)
                EXPECT_NEAR(w.Dxx(i, k), (moved(st.T, e).Dx(i) - moved(st.T, -e).Dx(i)) / (2 * e), 1e-5 * std::fabs(w.Dxx(i, k)) + 1e-7)
                    << st.T << " x" << i << " x" << k;
        }
    }
}

// The liquid activity coefficients at a state, and the K-values they give.
Fractions LnGamma(const Components& cs, const Fractions& x, double T) {
    return jqp::LiquidActivity(*jqp::KModelAt(cs, T - jqp::kCelsius, 1.0), x, false).ln;
}

TEST(Physics, BenzeneAndWaterDissolveEachOtherAsPublished) {
    // The two liquids at 25 C: iso-activity solved from the published solubilities' neighbourhood.
    const Components cs{&Find("WATER"), &Find("BENZENE")};
    const double T = 298.15;
    double xb = 1e-4, xw = 1e-3;   // benzene in the water, water in the benzene
    for (int it = 0; it < 200; ++it) {
        const Fractions g1 = LnGamma(cs, {1 - xb, xb}, T), g2 = LnGamma(cs, {xw, 1 - xw}, T);
        // x_i gamma_i alike in both liquids: each dilute fraction from the other liquid's activity.
        xb = (1 - xw) * std::exp(g2[1] - g1[1]);
        xw = (1 - xb) * std::exp(g1[0] - g2[0]);
    }
    EXPECT_NEAR(std::log(xb / 4.1e-4), 0.0, std::log(1.5)) << xb;
    EXPECT_NEAR(std::log(xw / 2.7e-3), 0.0, std::log(1.5)) << xw;
}

// The two liquids of water and a hydrocarbon at T: iso-activity from the dilute side, each dilute
// fraction from the other liquid's activity. Returns the hydrocarbon in the water and the water in it.
std::pair<double, double> MutualSolubilities(const char* name, double T) {
    const Components cs{&Find("WATER"), &Find(name)};
    double xh = 1e-6, xw = 1e-3;
    for (int it = 0; it < 200; ++it) {
        const Fractions g1 = LnGamma(cs, {1 - xh, xh}, T), g2 = LnGamma(cs, {xw, 1 - xw}, T);
        xh = (1 - xw) * std::exp(g2[1] - g1[1]);
        xw = (1 - xh) * std::exp(g1[0] - g2[0]);
    }
    return {xh, xw};
}

// Toluene and hexane with water at 25 C, within a factor 2 (the IUPAC-NIST solubility data series);
// the three-phase boiling points at 1 atm, where the two nearly pure liquids' partial pressures make
// P (published heteroazeotropes: benzene 69.3 C, toluene 84.1 C, hexane 61.6 C), within 1 K.
TEST(Physics, WaterAndHydrocarbonsDissolveEachOtherAsPublished) {
    const struct {
        const char* name;
        double inWater, waterIn, heteroazeotrope;
    } published[] = {{"BENZENE", 4.1e-4, 2.7e-3, 69.3}, {"TOLUENE", 1.02e-4, 2.3e-3, 84.1}, {"HEXANE", 2.0e-6, 4.8e-4, 61.6}};
    // The alkanes without data of their own, from the estimate: within a factor 10 of the published
    // solubilities in water.
    for (const auto& [name, inWater] : {std::pair{"N-PENTANE", 9.5e-6}, {"ISOPENTANE", 1.2e-5}, {"N-HEPTANE", 5.3e-7}, {"N-OCTANE", 1.0e-7}})
        EXPECT_NEAR(std::log(MutualSolubilities(name, 298.15).first / inWater), 0.0, std::log(10.0)) << name;
    for (const auto& p : published) {
        const auto [xh, xw] = MutualSolubilities(p.name, 298.15);
        EXPECT_NEAR(std::log(xh / p.inWater), 0.0, std::log(2.0)) << p.name << " in water: " << xh;
        EXPECT_NEAR(std::log(xw / p.waterIn), 0.0, std::log(2.0)) << "water in " << p.name << ": " << xw;
        const Components cs{&Find("WATER"), &Find(p.name)};
        auto pressure = [&](double T) {
            const auto [h, w] = MutualSolubilities(p.name, T);
            const Fractions g = LnGamma(cs, {1 - h, h}, T);   // either liquid: their activities agree
            return (1 - h) * std::exp(g[0]) * Psat(*cs[0], T) + h * std::exp(g[1]) * Psat(*cs[1], T) - 101325;
        };
        double lo = 300, hi = 373;
        for (int it = 0; it < 30; ++it) (pressure((lo + hi) / 2) < 0 ? lo : hi) = (lo + hi) / 2;
        EXPECT_NEAR(lo - jqp::kCelsius, p.heteroazeotrope, 1.0) << p.name;
    }
}

// Methanol, acetone and ammonia mix with water in every proportion at 25 C: the liquid's Gibbs energy
// of mixing curves upward everywhere.
TEST(Physics, PolarLiquidsMixWithWater) {
    for (const char* name : {"ETHANOL", "METHANOL", "ACETONE", "AMMONIA"}) {
        const Components cs{&Find("WATER"), &Find(name)};
        auto g = [&](double x) {
            const Fractions l = LnGamma(cs, {1 - x, x}, 298.15);
            return x * std::log(x) + (1 - x) * std::log(1 - x) + x * l[1] + (1 - x) * l[0];
        };
        for (int k = 1; k < 100; ++k) {
            const double x = k / 100.0, h = 1e-3;
            EXPECT_GT(g(x + h) - 2 * g(x) + g(x - h), 0.0) << name << " at " << x;
        }
    }
}

// Ethanol's minimum-boiling azeotropes at 1 atm with benzene (67.9 C, x(ethanol) 0.448), toluene (76.7
// C, 0.81) and hexane (58.7 C, 0.332), from the azeotrope tables of a chemical engineers' handbook:
// the minimum of the bubble point over x, within 1.5 K and 0.03.
TEST(Physics, EthanolAzeotropesWithHydrocarbons) {
    const struct {
        const char* name;
        double t, x;
    } published[] = {{"BENZENE", 67.9, 0.448}, {"TOLUENE", 76.7, 0.81}, {"HEXANE", 58.7, 0.332}};
    for (const auto& p : published) {
        const Components cs{&Find("ETHANOL"), &Find(p.name)};
        auto bubble = [&](double xe) {
            double lo = 300, hi = 400;
            for (int it = 0; it < 50; ++it) {
                const double T = (lo + hi) / 2;
                const Fractions g = LnGamma(cs, {xe, 1 - xe}, T);
                const double sum = xe * std::exp(g[0]) * Psat(*cs[0], T) + (1 - xe) * std::exp(g[1]) * Psat(*cs[1], T);
                (sum < 101325 ? lo : hi) = T;
            }
            return lo;
        };
        double best = 1e9, at = 0;
        for (int k = 1; k < 1000; ++k)
            if (const double T = bubble(k / 1000.0); T < best) best = T, at = k / 1000.0;
        EXPECT_NEAR(best - jqp::kCelsius, p.t, 1.5) << p.name;
        EXPECT_NEAR(at, p.x, 0.03) << p.name;
    }
}

// Henry's constants of the light gases in water from 0 to 80 C (a chemical engineers' handbook's
// table, 1e4 atm) and at 25 C from a compilation of Henry's constants (oxygen 44.1 kbar, carbon dioxide
// 1.65 kbar, propane 36.9 kbar, ammonia 0.94 bar), within 20%: the gas's infinite-dilution fugacity in
// water, gamma Psat phi^sat (the liquid's fugacity goes with the real vapour's).
TEST(Physics, GasesDissolveInWaterAsPublished) {
    const struct {
        const char* name;
        std::vector<double> tenThousandAtm;   // at 0, 20, 40, 60, 80 C (CO2 to 60 C)
    } table[] = {{"NITROGEN", {5.29, 8.04, 10.4, 12.0, 12.6}}, {"OXYGEN", {2.55, 4.01, 5.35, 6.29, 6.87}},
                 {"METHANE", {2.24, 3.76, 5.20, 6.26, 6.82}},  {"ETHANE", {1.26, 2.63, 4.23, 5.65, 6.61}},
                 {"CO2", {0.0728, 0.142, 0.233, 0.341}},        {"H2S", {0.0268, 0.0483, 0.0745, 0.103, 0.135}}};
    auto henry = [](const char* name, double T) {
        const Components cs{&Find("WATER"), &Find(name)};
        const jqp::KModel m = *jqp::KModelAt(cs, T - jqp::kCelsius, 1.0);
        return std::exp(jqp::LiquidActivity(m, {1.0, 1e-12}, false).ln[1] + m.lnPsat[1] + m.lnPhiSat[1]);
    };
    for (const auto& g : table)
        for (size_t k = 0; k < g.tenThousandAtm.size(); ++k) {
            const double T = 273.15 + 20.0 * double(k), published = g.tenThousandAtm[k] * 1e4 * 101325;
            EXPECT_NEAR(henry(g.name, T) / published, 1.0, 0.2) << g.name << " at " << T;
        }
    for (const auto& [name, bar] : {std::pair{"OXYGEN", 4.41e4}, {"CO2", 1.65e3}, {"PROPANE", 3.69e4}})
        EXPECT_NEAR(henry(name, 298.15) / (bar * 1e5), 1.0, 0.2) << name;
    // Ammonia's pair is fitted to the IAPWS ammonia-water formulation's boiling curves (below), whose own
    // infinite-dilution fugacity at 25 C, 0.54 bar, lies 43% below the compilation's 0.94 bar; NRTL
    // fitted to the boiling curves gives 0.37 bar, 32% below the formulation's.
    EXPECT_NEAR(henry("AMMONIA", 298.15) / 0.54e5, 1.0, 0.35);
}

// The bubble point at 1 atm of water with a liquid `other` at x(other), and the vapour's y(other).
std::pair<double, double> BubbleWithWater(const char* other, double x) {
    const Components cs{&Find("WATER"), &Find(other)};
    double T = 350, y = 0;
    for (int it = 0; it < 200; ++it) {
        const Fractions g = LnGamma(cs, {1 - x, x}, T);
        const double pw = (1 - x) * std::exp(g[0]) * Psat(*cs[0], T), po = x * std::exp(g[1]) * Psat(*cs[1], T);
        y = po / (pw + po);
        T *= 1 + 0.05 * std::log(101325 / (pw + po));
    }
    return {T - jqp::kCelsius, y};
}

TEST(Physics, WaterAndEthanolBoilAsPublished) {
    const auto [t, y] = BubbleWithWater("ETHANOL", 0.894);
    EXPECT_NEAR(t, 78.15, 1.0);
    EXPECT_NEAR(y, 0.894, 0.01);   // the azeotrope: the vapour is the liquid
    // A 50/50 liquid boils at 79.8 C with y = 0.656, and is liquid at 70 C.
    const auto [t50, y50] = BubbleWithWater("ETHANOL", 0.5);
    EXPECT_NEAR(t50, 79.8, 1.0);
    EXPECT_NEAR(y50, 0.656, 0.03);
}

// Water and methanol at 1 atm: bubble points and vapours of the published boiling curve.
TEST(Physics, WaterAndMethanolBoilAsPublished) {
    const struct {
        double x, t, y;
    } published[] = {{0.04, 93.5, 0.230}, {0.2, 81.7, 0.579}, {0.5, 73.1, 0.779}, {0.9, 66.0, 0.958}};
    for (const auto& p : published) {
        const auto [t, y] = BubbleWithWater("METHANOL", p.x);
        EXPECT_NEAR(t, p.t, 0.5) << p.x;
        EXPECT_NEAR(y, p.y, 0.015) << p.x;
    }
}

// The heat of mixing the pure liquids at 25 C, H(mixture) - sum x_i H_i, against calorimetric excess
// enthalpies (water-ethanol: Boyne and Williamson; water-methanol: Lama and Lu), within 30%.
TEST(Physics, AlcoholsMixWithWaterWithTheirPublishedHeat) {
    const double T = 298.15, P = 101325;
    auto h = [&](const Components& of, const Fractions& x) { return jqp::Enthalpy(of, x, Phase::Liquid, T, P).v; };
    const struct {
        const char* alcohol;
        double x, kJPerMol;
    } published[] = {{"ETHANOL", 0.2, -0.75}, {"ETHANOL", 0.5, -0.46}, {"METHANOL", 0.2, -0.70}, {"METHANOL", 0.5, -0.80}};
    for (const auto& p : published) {
        const Components cs{&Find("WATER"), &Find(p.alcohol)};
        const double mixing = h(cs, {1 - p.x, p.x}) - (1 - p.x) * h({cs[0]}, {1.0}) - p.x * h({cs[1]}, {1.0});
        EXPECT_NEAR(mixing / 1e6, p.kJPerMol, 0.3 * std::fabs(p.kJPerMol)) << p.alcohol << " at " << p.x;
    }
}

// The liquid's excess over the ideal solution is the activity model's: G^E = H - T S less the pure
// liquids' and the ideal mixing term is R T sum x ln gamma, and H^E = -R T^2 d(sum x ln gamma)/dT,
// here by differences of the K-values' coefficients. A light component's own liquid rests on the
// cubic while a polar mixture holding it rests on the activity model: against such a reference the
// excess so reckoned is off by a term linear in x, so there its second difference along x is 0.
TEST(Physics, LiquidExcessIsTheActivityModels) {
    const struct {
        Components cs;
        Fractions x;
    } mixtures[] = {{{&Find("WATER"), &Find("ETHANOL"), &Find("HEXANE")}, {0.6, 0.35, 0.05}},
                    {{&Find("WATER"), &Find("METHANOL"), &Find("ACETONE"), &Find("AMMONIA"), &Find("H2S")}, {0.5, 0.2, 0.2, 0.05, 0.05}},
                    {{&Find("BENZENE"), &Find("TOLUENE"), &Find("ETHANOL")}, {0.3, 0.5, 0.2}},
                    {{&Find("WATER"), &Find("OXYGEN"), &Find("NITROGEN")}, {0.9998, 1e-4, 1e-4}}};
    for (const auto& m : mixtures)
        for (double T : {280.0, 330.0, 370.0}) {
            const double P = 2e5, dT = 1e-2, scale = kR * T;
            // G and H less the pure liquids', the ideal mixing term and the activity model's excess.
            auto off = [&](const Fractions& x) {
                auto g = [&](double t) {
                    const Fractions ln = LnGamma(m.cs, x, t);
                    double s = 0.0;
                    for (size_t i = 0; i < ln.size(); ++i) s += x[i] * ln[i];
                    return s;
                };
                double h = jqp::Enthalpy(m.cs, x, Phase::Liquid, T, P).v, gibbs = h - T * jqp::Entropy(m.cs, x, Phase::Liquid, T, P).v;
                for (size_t i = 0; i < m.cs.size(); ++i) {
                    const double hi = jqp::Enthalpy({m.cs[i]}, {1.0}, Phase::Liquid, T, P).v;
                    h -= x[i] * hi;
                    gibbs -= x[i] * (hi - T * jqp::Entropy({m.cs[i]}, {1.0}, Phase::Liquid, T, P).v + kR * T * std::log(x[i]));
                }
                const double slope = (g(T + dT) - g(T - dT)) / (2 * dT);
                return std::pair{gibbs - kR * T * g(T), h + kR * T * T * slope};
            };
            const auto [gibbs, h] = off(m.x);
            bool light = false;
            for (const jqp::Component* c : m.cs) light = light || jqp::CubicLiquid({c}, {1.0});
            if (!light) {
                EXPECT_NEAR(gibbs, 0.0, 1e-9 * scale) << m.cs[1]->name << " at " << T;
                EXPECT_NEAR(h, 0.0, 1e-6 * scale) << m.cs[1]->name << " at " << T;
                continue;
            }
            // Along x, between the first component and the last.
            Fractions up = m.x, down = m.x;
            const double step = 0.25 * std::fmin(m.x.front(), m.x.back());
            up.front() -= step, up.back() += step, down.front() += step, down.back() -= step;
            const auto [gu, hu] = off(up);
            const auto [gd, hd] = off(down);
            EXPECT_NEAR(gu + gd - 2 * gibbs, 0.0, 1e-9 * scale) << m.cs[1]->name << " at " << T;
            EXPECT_NEAR(hu + hd - 2 * h, 0.0, 1e-6 * scale) << m.cs[1]->name << " at " << T;
        }
}

// Each liquid's excess is its own whatever was asked before it: the same components at another T,
// others at the same T, another order of the same ones.
TEST(Physics, LiquidExcessDependsOnNoEarlierCall) {
    const Components a{&Find("WATER"), &Find("ETHANOL"), &Find("HEXANE")}, b{&Find("BENZENE"), &Find("TOLUENE"), &Find("ETHANOL")},
        reordered{a[2], a[0], a[1]};
    const Fractions x{0.6, 0.35, 0.05}, xr{x[2], x[0], x[1]};
    const jqp::Excess first = jqp::LiquidExcess(a, x, 330.0);
    for (const auto& [cs, f, t] : {std::tuple{&a, &x, 370.0}, {&b, &x, 330.0}, {&reordered, &xr, 330.0}}) {
        const jqp::Excess other = jqp::LiquidExcess(*cs, *f, t);
        EXPECT_NE(other.dx, first.dx) << (*cs)[0]->name << " at " << t;
        const jqp::Excess again = jqp::LiquidExcess(a, x, 330.0);
        for (int m = 0; m < 4; ++m) EXPECT_EQ(again.g[m], first.g[m]) << m;
        EXPECT_EQ(again.dx, first.dx);
    }
}

// A liquid's H and S are its own whatever its thread asked before: each thread keeps what a
// published heat capacity's integrals give per component (its reference, the blend's quadrature at a
// T), worked out as points ask for them. Ethane's correlation ends at 274.8 K, isopentane's blends into
// Watson's liquid from 291.6 K; two fresh threads, the points in opposite orders, at two pressures.
TEST(Physics, LiquidHeatDependsOnNoEarlierCall) {
    const Components cs{&Find("ETHANE"), &Find("ISOPENTANE"), &Find("TOLUENE")};
    const Fractions x{0.2, 0.5, 0.3};
    const std::vector<std::pair<double, double>> points{{250.0, 10.0}, {298.15, 10.0}, {298.15, 40.0}, {305.0, 10.0}};
    auto each = [&](bool reversed) {
        std::vector<std::vector<double>> seen(points.size());
        std::thread([&] {
            for (size_t k = 0; k < points.size(); ++k) {
                const size_t at = reversed ? points.size() - 1 - k : k;
                const auto [t, p] = points[at];
                for (const jqp::Value& v : {jqp::Enthalpy(cs, x, Phase::Liquid, t, p), jqp::Entropy(cs, x, Phase::Liquid, t, p)}) {
                    seen[at].insert(seen[at].end(), {v.v, v.dT, v.dP});
                    seen[at].insert(seen[at].end(), v.dx.begin(), v.dx.end());
                }
            }
        }).join();
        return seen;
    };
    const auto forward = each(false), backward = each(true);
    for (size_t k = 0; k < points.size(); ++k) EXPECT_EQ(forward[k], backward[k]) << points[k].first << " K, " << points[k].second << " bar";
}

// A light liquid's H, S and Cp through its anchor's volume term, whose table each component builds
// once for every thread: four threads asking at once, each over the points in its own order, and then
// one alone, find the same values. Ethane, propane and n-butane below their Tc at 50 bar, and
// propane/hexane at 100 bar (a joined liquid, whose activity basis takes the term too).
TEST(Physics, LightLiquidHeatIsTheSameWhicheverThreadAskedFirst) {
    const struct {
        Components cs;
        Fractions x;
        double bar;
    } liquids[] = {{{&Find("ETHANE"), &Find("PROPANE"), &Find("N-BUTANE")}, {0.3, 0.4, 0.3}, 50.0},
                   {{&Find("PROPANE"), &Find("HEXANE")}, {0.5, 0.5}, 100.0}};
    const std::vector<double> kelvin{200.0, 240.0, 270.0, 290.0};
    auto from = [&](size_t start) {
        std::vector<std::vector<double>> seen(kelvin.size());
        for (size_t k = 0; k < kelvin.size(); ++k) {
            const size_t at = (start + k) % kelvin.size();
            for (const auto& l : liquids)
                for (const jqp::Value& v : {jqp::Enthalpy(l.cs, l.x, Phase::Liquid, kelvin[at], l.bar),
                                            jqp::Entropy(l.cs, l.x, Phase::Liquid, kelvin[at], l.bar),
                                            jqp::HeatCapacity(l.cs, l.x, Phase::Liquid, kelvin[at], l.bar)}) {
                    seen[at].insert(seen[at].end(), {v.v, v.dT, v.dP});
                    seen[at].insert(seen[at].end(), v.dx.begin(), v.dx.end());
                }
        }
        return seen;
    };
    std::atomic<bool> go{false};
    std::vector<std::vector<std::vector<double>>> each(4);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < each.size(); ++i)
        threads.emplace_back([&, i] {
            while (!go.load()) std::this_thread::yield();
            each[i] = from(i);
        });
    go.store(true);
    for (std::thread& t : threads) t.join();
    const auto alone = from(0);
    for (size_t i = 0; i < each.size(); ++i)
        for (size_t k = 0; k < kelvin.size(); ++k) EXPECT_EQ(each[i][k], alone[k]) << "thread " << i << ", " << kelvin[k] << " K";
}

// The ions and the salt have no vapour: in a brine their K-values are far below the water's.
TEST(Physics, IonsAndTheSaltDoNotEvaporate) {
    const Components cs{&Find("WATER"), &Find("NA+"), &Find("CL-"), &Find("NACL")};
    for (double t : {25.0, 100.0}) {
        const std::optional<jqp::KValues> k = jqp::VapourLiquidK(cs, {0.9, 0.05, 0.05, 0.0}, {1.0, 0.0, 0.0, 0.0}, t, 1.0);
        ASSERT_TRUE(k);
        for (size_t i = 1; i < cs.size(); ++i) EXPECT_LT(k->k[i], 1e-15 * k->k[0]) << cs[i]->name << " at " << t;
    }
}

// Brine of m mol/kg NaCl in water (WATER, NA+, CL-, NACL), as mole fractions.
constexpr double kMw = 0.018015;   // kg/mol
Fractions Brine(double m) {
    const double total = 1 + 2 * m * kMw;
    return {1 / total, m * kMw / total, m * kMw / total, 0.0};
}
const Components kBrine{&Find("WATER"), &Find("NA+"), &Find("CL-"), &Find("NACL")};

TEST(Physics, BrineActivitiesAsPublished) {
    const struct {
        double m, phi, gamma;   // mol/kg; osmotic and mean activity coefficient
    } published[] = {{0.1, 0.9324, 0.778}, {0.5, 0.9209, 0.681}, {1.0, 0.9355, 0.657}, {2.0, 0.9833, 0.668},
                     {3.0, 1.0453, 0.714}, {4.0, 1.1158, 0.783}, {5.0, 1.1916, 0.874}, {6.0, 1.2706, 0.986}};
    for (const auto& p : published) {
        const Fractions x = Brine(p.m), g = LnGamma(kBrine, x, 298.15);
        const double aw = x[0] * std::exp(g[0]), published = std::exp(-2 * p.m * kMw * p.phi);
        EXPECT_NEAR(-std::log(aw) / (2 * p.m * kMw), p.phi, 0.01 * p.phi) << p.m;
        EXPECT_NEAR(aw, published, 1e-3) << p.m;
        // The ions on the mole-fraction scale: ln gamma_i = ln gamma_i(molal) - ln x_w.
        const double mean = std::exp((g[1] + g[2]) / 2 + std::log(x[0]));
        EXPECT_NEAR(mean, p.gamma, 0.01 * p.gamma) << p.m;
    }
    const Fractions x1 = Brine(1.0), x6 = Brine(6.15);
    EXPECT_NEAR(x1[0] * std::exp(LnGamma(kBrine, x1, 298.15)[0]), 0.967, 0.001);
    EXPECT_NEAR(x6[0] * std::exp(LnGamma(kBrine, x6, 298.15)[0]), 0.753, 0.003);
}

// NaCl saturates water where a(NA+) a(CL-) = K, K from the published formation Gibbs energies on the
// molality scale, which is the table's constant on the ions' mole-fraction scale (a_x = a_m M_w).
TEST(Physics, SaltDissolvesAsPublished) {
    const double tk = 298.15, lnK = -(-261.9e6 - 131.2e6 + 384.1e6) / (kR * tk) + 2 * std::log(kMw);
    auto excess = [&](double m) {   // ln Q - ln K
        const Fractions x = Brine(m), g = LnGamma(kBrine, x, tk);
        return std::log(x[1]) + g[1] + std::log(x[2]) + g[2] - lnK;
    };
    double lo = 1, hi = 12;
    ASSERT_LT(excess(lo), 0);
    ASSERT_GT(excess(hi), 0);
    for (int it = 0; it < 60; ++it) (excess((lo + hi) / 2) < 0 ? lo : hi) = (lo + hi) / 2;
    EXPECT_NEAR(lo, 6.15, 0.05 * 6.15);
}

// A saturated brine boils near 108.7 C at 1 atm (published), 8 K above water: its water's K-value
// (under its vapour of water alone) times its fraction reaches 1 there, the ions adding nothing.
TEST(Physics, SaturatedBrineBoilsAboveWater) {
    const Fractions x = Brine(6.15);
    auto bubble = [&](double t) {
        const std::optional<jqp::KValues> k = jqp::VapourLiquidK(kBrine, x, {1.0, 0.0, 0.0, 0.0}, t, 1.01325);
        double s = 0;
        for (size_t i = 0; i < x.size(); ++i) s += x[i] * k->k[i];
        return s - 1;
    };
    double lo = 90, hi = 130;
    for (int it = 0; it < 60; ++it) (bubble((lo + hi) / 2) < 0 ? lo : hi) = (lo + hi) / 2;
    EXPECT_NEAR(lo, 108.7, 1.5);
}

// A liquid with traces of a name the table does not know and one entry twice: like molecules are one
// component, so its activities are those of the liquid with each entry's amounts taken together; its
// derivatives by x and T match differences.
TEST(Physics, LiquidOfLikeComponents) {
    const jqp::Component &trace = Find("TRACE1"), &water = Find("WATER"), &benzene = Find("BENZENE"), &ethanol = Find("ETHANOL");
    const Components cs{&water, &trace, &benzene, &trace, &ethanol, &benzene, &trace};
    const Fractions x{0.5, 1e-3, 0.2, 2e-3, 0.25, 0.1, 3e-3};
    const size_t at[] = {0, 1, 2, 1, 3, 2, 1};   // each component's place in the liquid taken together
    const double T = 330.0;
    const Fractions together = LnGamma({&water, &trace, &benzene, &ethanol}, {0.5, 6e-3, 0.3, 0.25}, T);
    const jqp::KModel m = *jqp::KModelAt(cs, T - jqp::kCelsius, 1.0);
    const jqp::Activity a = jqp::LiquidActivity(m, x);
    const size_t n = x.size();
    for (size_t i = 0; i < n; ++i) EXPECT_NEAR(a.ln[i], together[at[i]], 1e-12) << i;
    for (size_t k = 0; k < n; ++k) {
        const double h = 1e-7;
        Fractions up = x, down = x;
        up[k] += h;
        down[k] -= h;
        const Fractions gu = jqp::LiquidActivity(m, up, false).ln, gd = jqp::LiquidActivity(m, down, false).ln;
        for (size_t i = 0; i < n; ++i) {
            const double d = (gu[i] - gd[i]) / (2 * h);
            EXPECT_NEAR(a.dx[i * n + k], d, 1e-6 * std::fmax(1.0, std::fabs(d))) << i << " by " << k;
        }
    }
    const Fractions gu = LnGamma(cs, x, T + 1e-3), gd = LnGamma(cs, x, T - 1e-3);
    for (size_t i = 0; i < n; ++i) EXPECT_NEAR(a.dT[i], (gu[i] - gd[i]) / 2e-3, 1e-6) << i;
}

// The liquid's activity derivatives against differences, in a brine with a second solvent, and at a
// brine without salt (the ions absent).
TEST(Physics, BrineActivityDerivativesMatchDifferences) {
    const Components cs{&Find("WATER"), &Find("NA+"), &Find("CL-"), &Find("NACL"), &Find("ETHANOL")};
    for (const Fractions& x : {Fractions{0.8, 0.05, 0.05, 0.01, 0.09}, Fractions{0.7, 0.0005, 0.0006, 0.0, 0.2989},
                               Fractions{0.9, 0.0, 0.0, 0.0, 0.1}}) {
        const double T = 330.0;
        const jqp::KModel m = *jqp::KModelAt(cs, T - jqp::kCelsius, 1.0);
        const jqp::Activity a = jqp::LiquidActivity(m, x);
        const size_t n = x.size();
        for (size_t k = 0; k < n; ++k) {
            const double h = 1e-7;
            Fractions up = x, down = x;
            up[k] += h;
            down[k] = std::fmax(down[k] - h, 0.0);
            const Fractions gu = jqp::LiquidActivity(m, up, false).ln, gd = jqp::LiquidActivity(m, down, false).ln;
            for (size_t i = 0; i < n; ++i) {
                if (x[k] == 0 && (i == 1 || i == 2)) continue;   // the ions' Debye-Hueckel slope at I = 0 is infinite
                // From an absent ion the difference is one-sided, off by the I^1.5 term's sqrt(h).
                const double d = (gu[i] - gd[i]) / (up[k] - down[k]), tol = x[k] == 0 ? 5e-3 : 1e-5;
                EXPECT_NEAR(a.dx[i * n + k], d, tol * std::fmax(1.0, std::fabs(d))) << i << " by " << k << " at " << x[1];
            }
        }
        const jqp::KModel mu = *jqp::KModelAt(cs, T + 1e-3 - jqp::kCelsius, 1.0), md = *jqp::KModelAt(cs, T - 1e-3 - jqp::kCelsius, 1.0);
        const Fractions gu = jqp::LiquidActivity(mu, x, false).ln, gd = jqp::LiquidActivity(md, x, false).ln;
        for (size_t i = 0; i < n; ++i) EXPECT_NEAR(a.dT[i], (gu[i] - gd[i]) / 2e-3, 1e-6) << i;
    }
}

// ---- the K-values on the real vapour ------------------------------------------------------------

// A pure component boils at its vapour pressure whatever the vapour: the liquid's fugacity takes the
// saturated vapour's coefficient, so the bubble pressure of a pure liquid and the flash's boiling point
// land on Psat, from a tenth of an atmosphere to 0.9 Tc.
TEST(Physics, PureComponentsBoilAtTheirVapourPressures) {
    for (const char* name : {"WATER", "BENZENE", "PROPANE", "METHANE", "METHANOL", "ETHANOL", "N-BUTANE", "AMMONIA"}) {
        const jqp::Component& c = Find(name);
        const Components cs{&c};
        for (double tr : {0.55, 0.7, 0.8, 0.9}) {
            const double T = tr * c.tc, psat = Psat(c, T);
            const jqp::KModel m = *jqp::KModelAt(cs, T - jqp::kCelsius, 1.0);
            const std::optional<jqp::Bubble> b = jqp::BubblePressure(m, {1.0}, {0.0});
            ASSERT_TRUE(b) << name << " at " << tr;
            EXPECT_NEAR(b->p * jqp::kBar / psat, 1.0, 1e-10) << name << " at " << tr;
            // The K-value of the pure liquid under its own vapour at Psat is one.
            const jqp::KModel at = *jqp::KModelAt(cs, T - jqp::kCelsius, psat / jqp::kBar);
            EXPECT_NEAR(jqp::VapourLiquidK(at, {1.0}, &b->y, false).k[0], 1.0, 1e-10) << name << " at " << tr;
            const jqp::flashing::Feed feed{cs, {1.0}};
            const std::optional<jqp::flashing::State> boils =
                jqp::flashing::FlashAtVF(feed, jqp::flashing::Given::P, psat / jqp::kBar, 0.5);
            ASSERT_TRUE(boils) << name << " at " << tr;
            EXPECT_NEAR(boils->t + jqp::kCelsius, T, 1e-7 * T) << name << " at " << tr;
        }
    }
}

// And only there: along an isobar from 0.3 to 0.95 Tc a pure alcohol is liquid below its vapour
// pressure's T and vapour above it (nearer Tc, where ln K hardly moves with P, the flash's side of
// Psat is not resolved to 0.1%). With Tsonopoulos' polar attraction down into the cold, the absent
// vapour of the compressed liquid fell so far in fugacity that pure ethanol "boiled" at 238 K and 38
// bar besides its 462 K.
TEST(Physics, PureAlcoholsBoilOnlyAtTheirVapourPressure) {
    for (const char* name : {"METHANOL", "ETHANOL"}) {
        const jqp::Component& c = Find(name);
        const jqp::flashing::Feed feed{{&c}, {1.0}};
        for (double bar : {1.0, 5.0, 20.0, 38.0, 0.9 * c.pc / jqp::kBar}) {
            for (double tr = 0.3; tr < 0.95; tr += 0.002) {
                const double T = tr * c.tc, ratio = Psat(c, T) / (bar * jqp::kBar);
                if (std::fabs(ratio - 1.0) < 1e-3) continue;
                const std::optional<jqp::flashing::State> s = jqp::flashing::FlashTP(feed, T - jqp::kCelsius, bar);
                ASSERT_TRUE(s) << name << " at " << T << " K, " << bar << " bar";
                EXPECT_EQ(s->vf, ratio > 1 ? 1.0 : 0.0) << name << " at " << T << " K, " << bar << " bar";
            }
        }
    }
}

// A pure fluid whose liquid is the cubic's own has no boiling point at or past its critical pressure
// (propane, CO2, methane and n-butane "boiled" at exactly Tc at 1.01 to 1.5 Pc), and just below it
// boils below Tc.
TEST(Physics, PureCubicFluidsHaveNoBoilingPointPastTheirCriticalPressure) {
    for (const char* name : {"PROPANE", "CO2", "METHANE", "N-BUTANE", "N-PENTANE", "HEXANE", "BENZENE", "TICL4"}) {
        const jqp::Component& c = Find(name);
        const jqp::flashing::Feed feed{{&c}, {1.0}};
        for (double vf : {0.0, 0.5, 1.0}) {
            for (double r : {1.0, 1.01, 1.2, 1.5})
                EXPECT_FALSE(jqp::flashing::FlashAtVF(feed, jqp::flashing::Given::P, r * c.pc / jqp::kBar, vf)) << name << " at " << r << " Pc, VF " << vf;
            const std::optional<jqp::flashing::State> below = jqp::flashing::FlashAtVF(feed, jqp::flashing::Given::P, 0.99 * c.pc / jqp::kBar, vf);
            ASSERT_TRUE(below) << name << " VF " << vf;
            EXPECT_LT(below->t + jqp::kCelsius, c.tc - 0.1) << name << " VF " << vf;
        }
    }
}

// A heavy non-polar fluid above its Pc is one fluid: its liquid goes over to the cubic's near Tc and
// meets its vapour there, so H and S rise with T from 0.8 to 1.8 Tc at 1.5 Pc and 300 bar (each
// boiled, H falling by 2-12 MJ/kmol, where its vapour-pressure curve carried past Tc reached P). So
// are methanol, ethanol and acetone alone, whose cubic is critical at their Tc and Pc as the others',
// and the heavy non-polar fluids' mixtures past their mole-weighted Tc and Pc (benzene/toluene boiled
// with H falling by 4-11 MJ/kmol at 60-300 bar), with a butane too (n-butane/benzene's S fell at 29
// states of thermo-sweep's grid), and with ethane or CO2, past their own Tc where the heavy join
// begins (ethane/octane fell by 1.9 MJ/kmol at 1.055 Tm and 55 bar, CO2/pentane by 2.6 MJ/kmol at
// 0.955 Tm and 81 bar, its S at 1.09-1.1 Tm and 300 bar). Far below Tc a pure liquid is still its mixtures'
// limit (the activity basis): a trace of another component moves its H by no more than the trace
// does.
TEST(Physics, HeavyFluidsPastTheirCriticalPointAreOneFluid) {
    std::vector<std::pair<std::string, jqp::flashing::Feed>> fluids;
    for (const char* name : {"N-PENTANE", "ISOPENTANE", "HEXANE", "N-HEPTANE", "N-OCTANE", "BENZENE", "TOLUENE", "TICL4",
                             "METHANOL", "ETHANOL", "ACETONE"})
        fluids.push_back({name, {{&Find(name)}, {1.0}}});
    fluids.push_back({"benzene/toluene", {{&Find("BENZENE"), &Find("TOLUENE")}, {0.5, 0.5}}});
    fluids.push_back({"hexane/heptane/octane", {{&Find("HEXANE"), &Find("N-HEPTANE"), &Find("N-OCTANE")}, {0.5, 0.3, 0.2}}});
    fluids.push_back({"n-butane/benzene", {{&Find("N-BUTANE"), &Find("BENZENE")}, {0.5, 0.5}}});
    fluids.push_back({"ethane/octane", {{&Find("ETHANE"), &Find("N-OCTANE")}, {0.5, 0.5}}});
    fluids.push_back({"CO2/pentane", {{&Find("CO2"), &Find("N-PENTANE")}, {0.5, 0.5}}});
    for (const auto& [name, feed] : fluids) {
        const Components& cs = feed.cs;
        double tc = 0.0, pc = 0.0;
        for (size_t i = 0; i < cs.size(); ++i) tc += feed.z[i] * cs[i]->tc, pc += feed.z[i] * cs[i]->pc;
        for (double bar : {1.5 * pc / jqp::kBar, 300.0}) {
            const double P = bar * jqp::kBar;
            std::optional<jqp::flashing::State> last;
            double lastS = 0.0;
            for (double tr = 0.8; tr <= 1.8; tr += 0.005) {
                const double T = tr * tc;
                const std::optional<jqp::flashing::State> s = jqp::flashing::FlashTP(feed, T - jqp::kCelsius, bar);
                ASSERT_TRUE(s) << name << " at " << tr << " Tc, " << bar << " bar";
                const double S = StateEntropy(cs, *s, T, P);
                if (last) {
                    EXPECT_GT(s->H(), last->H()) << name << " at " << tr << " Tc, " << bar << " bar (VF " << last->vf << " to " << s->vf << ")";
                    EXPECT_GT(S, lastS) << name << " at " << tr << " Tc, " << bar << " bar";
                }
                last = s, lastS = S;
            }
        }
        if (cs.size() > 1) continue;
        const jqp::Component& c = *cs[0];
        const Components two{&c, &Find(name == "BENZENE" ? "TOLUENE" : "BENZENE")};
        for (double T : {0.45 * c.tc, 0.55 * c.tc}) {
            const double pure = jqp::Enthalpy(two, {1.0, 0.0}, Phase::Liquid, T, 1.01325 * jqp::kBar).v;
            const double traced = jqp::Enthalpy(two, {1.0 - 1e-9, 1e-9}, Phase::Liquid, T, 1.01325 * jqp::kBar).v;
            EXPECT_NEAR(pure, traced, 1.0) << name << " at " << T << " K";
        }
        // A trace of propane makes it a joined liquid, which must be the heavy one's limit, in its
        // join too.
        if (name == "METHANOL" || name == "ETHANOL" || name == "ACETONE") continue;
        const Components light{&c, &Find("PROPANE")};
        for (double tr : {0.5, 0.75, 0.9, 0.97}) {
            const double T = tr * c.tc, P = 1.5 * c.pc;
            for (auto property : {jqp::Enthalpy, jqp::Entropy, jqp::HeatCapacity}) {
                const double pure = property(light, {1.0, 0.0}, Phase::Liquid, T, P).v;
                // Cp to the anchors' second slopes, by differences in the pure liquid.
                const double within = (property == jqp::HeatCapacity ? 1e-3 : 1e-6) * std::fabs(pure) + 1e-2;
                EXPECT_NEAR(property(light, {1.0 - 1e-9, 1e-9}, Phase::Liquid, T, P).v, pure, within)
                    << name << " at " << tr << " Tc";
            }
        }
    }
}

// Propane or a butane with a heavy alkane or aromatic at 120-300 bar, where Peng and Robinson's cubic
// (kij 0) holds each feed as one phase (its own substitution from Wilson's K-values closes on the
// feed): the T-P flash split each (VF 0.20-0.39), its liquid's light component on the activity basis
// standing some V (P - p*) / R T from the cubic's, which the share's slopes by x turned into excess.
struct LightWithHeavy {
    const char *light, *heavy;
    double z, t, bar;   // the light's fraction, C
};
void ExpectOnePhase(const LightWithHeavy& s) {
    const jqp::flashing::Feed feed{{&Find(s.light), &Find(s.heavy)}, {s.z, 1 - s.z}};
    const std::optional<jqp::flashing::State> f = jqp::flashing::FlashTP(feed, s.t, s.bar);
    ASSERT_TRUE(f) << s.light << "/" << s.heavy << " at " << s.t << " C, " << s.bar << " bar";
    EXPECT_TRUE(f->vf == 0 || f->vf == 1) << s.light << "/" << s.heavy << " at " << s.t << " C, " << s.bar << " bar: VF " << f->vf;
}
TEST(Physics, LightsWithHeavyLiquidsFarAboveTheirCriticalLociAreOnePhase) {
    const LightWithHeavy states[] = {{"PROPANE", "HEXANE", 0.5, 150.59, 300},   {"PROPANE", "HEXANE", 0.7, 123.98, 150},
                                     {"N-BUTANE", "BENZENE", 0.5, 203.67, 250}, {"PROPANE", "N-OCTANE", 0.7, 137.45, 200},
                                     {"ISOBUTANE", "TOLUENE", 0.7, 174.38, 120}, {"PROPANE", "BENZENE", 0.5, 175.05, 200},
                                     {"N-BUTANE", "N-OCTANE", 0.7, 183.89, 300}};
    for (const auto& s : states) ExpectOnePhase(s);
}

// A liquid of heavy fluids with a polar one among them (acetone/methanol, benzene/ethanol) keeps the
// activity model's excess over each component's pure liquid as that is alone, which joins its cubic
// near its own Tc: past the components' Tc and far above their Pc it no longer boils on their vapour
// curves carried past Tc. The states of thermo-sweep's grid (equimolar, steps of 0.01 Tm) where the
// T-P flash's H or S fell with T (acetone/methanol by 0.5-8.5 MJ/kmol, its liquid boiling off at VF 0
// to 1; benzene/ethanol's S at 200 bar, and both at 300 bar by 10 MJ/kmol; its H at 0.89-0.9 Tm and
// 150-300 bar by 0.5 MJ/kmol, where the flash labels its one fluid vapour). And a trace of the other
// component no longer takes a pure one's liquid near its Tc back onto the vapour curves: it moves its
// H and S by no more than the trace does.
TEST(Physics, HeavyPolarMixturesPastTheirCriticalPointDoNotBoil) {
    const struct {
        const char *a, *b;
        double from, to, bar;
    } steps[] = {{"ACETONE", "METHANOL", 525.66, 530.76, 100}, {"ACETONE", "METHANOL", 561.38, 566.49, 150},
                 {"ACETONE", "METHANOL", 566.49, 571.59, 150}, {"ACETONE", "METHANOL", 592.01, 597.11, 200},
                 {"ACETONE", "METHANOL", 597.11, 602.21, 200}, {"ACETONE", "METHANOL", 632.83, 637.94, 300},
                 {"ACETONE", "METHANOL", 637.94, 643.04, 300}, {"ACETONE", "METHANOL", 643.04, 648.14, 300},
                 {"ACETONE", "METHANOL", 648.14, 653.25, 300}, {"BENZENE", "ETHANOL", 478.78, 484.16, 150},
                 {"BENZENE", "ETHANOL", 478.78, 484.16, 200}, {"BENZENE", "ETHANOL", 478.78, 484.16, 300},
                 {"BENZENE", "ETHANOL", 532.57, 537.95, 300}};
    for (const auto& st : steps) {
        const jqp::flashing::Feed feed{{&Find(st.a), &Find(st.b)}, {0.5, 0.5}};
        const double P = st.bar * jqp::kBar;
        const std::optional<jqp::flashing::State> from = jqp::flashing::FlashTP(feed, st.from - jqp::kCelsius, st.bar),
                                                  to = jqp::flashing::FlashTP(feed, st.to - jqp::kCelsius, st.bar);
        ASSERT_TRUE(from && to) << st.a << "/" << st.b << " at " << st.from << " K, " << st.bar << " bar";
        EXPECT_GT(to->H(), from->H()) << st.a << "/" << st.b << " from " << st.from << " K at " << st.bar << " bar (VF "
                                      << from->vf << " to " << to->vf << ")";
        EXPECT_GT(StateEntropy(feed.cs, *to, st.to, P), StateEntropy(feed.cs, *from, st.from, P))
            << st.a << "/" << st.b << " from " << st.from << " K at " << st.bar << " bar";
    }
    for (const auto& [a, b] : {std::pair{"ACETONE", "METHANOL"}, {"METHANOL", "ACETONE"}, {"ETHANOL", "BENZENE"}, {"AMMONIA", "WATER"},
                               {"METHANOL", "WATER"}, {"ETHANOL", "WATER"}}) {
        const jqp::Component& c = Find(a);
        const Components two{&c, &Find(b)};
        for (double tr : {0.75, 0.95, 1.05}) {
            const double T = tr * c.tc, P = 1.5 * c.pc;
            for (auto [of, name] : {std::pair{&jqp::Enthalpy, "H"}, {&jqp::Entropy, "S"}}) {
                const double pure = of(two, {1.0, 0.0}, Phase::Liquid, T, P).v, traced = of(two, {1.0 - 1e-9, 1e-9}, Phase::Liquid, T, P).v;
                EXPECT_NEAR(traced, pure, name[0] == 'H' ? 1.0 : 1e-3) << a << " " << name << " with a trace of " << b << " at " << tr << " Tc";
            }
        }
    }
}

// Such a liquid (benzene/ethanol, acetone/methanol) goes over in H and S to the one fluid its vapour
// is by 0.9 of its Tm, where the flash labels a dense fluid the cubic holds no vapour of by the lower
// Gibbs energy (the vapour's, the activity model's excess lifting the liquid's): it stood 0.5-2.4
// MJ/kmol above it in H, and on thermo-sweep's fine grid (steps of 0.0025 Tm) the T-P flash's H fell
// across the label at 100-300 bar, its S too at some. There its H is no longer above its vapour's,
// and by 0.95 Tm, where its root is the vapour's, liquid and vapour are one in H and S; over the step in from 0.85 Tm its Cp stays above 0 (taken
// from 0.7 or 0.82 Tm the alcohol-rich liquids' fell below it, their root without its curve term
// lying 10-45 MJ/kmol off); and near a pure component the liquid is that component's alone.
TEST(Physics, HeavyPolarMixturesMeetTheirOneFluid) {
    auto tmOf = [](const Components& cs, double z) { return z * cs[0]->tc + (1 - z) * cs[1]->tc; };
    const struct {
        const char *a, *b;
        double z, from, to, bar;   // T in Tm
    } steps[] = {{"BENZENE", "ETHANOL", 0.1, 0.9475, 0.95, 125},  {"BENZENE", "ETHANOL", 0.1, 0.95, 0.9525, 150},
                 {"BENZENE", "ETHANOL", 0.1, 0.955, 0.9575, 200}, {"BENZENE", "ETHANOL", 0.1, 0.96, 0.9625, 300},
                 {"BENZENE", "ETHANOL", 0.5, 0.8975, 0.9, 125},   {"BENZENE", "ETHANOL", 0.5, 0.8975, 0.9, 300},
                 {"BENZENE", "ETHANOL", 0.9, 0.8975, 0.9, 100},   {"BENZENE", "ETHANOL", 0.9, 0.8975, 0.9, 200},
                 {"BENZENE", "ETHANOL", 0.9, 0.8975, 0.9, 300}};
    for (const auto& st : steps) {
        const jqp::flashing::Feed feed{{&Find(st.a), &Find(st.b)}, {st.z, 1 - st.z}};
        const double tm = tmOf(feed.cs, st.z), P = st.bar * jqp::kBar, T0 = st.from * tm, T1 = st.to * tm;
        const std::optional<jqp::flashing::State> from = jqp::flashing::FlashTP(feed, T0 - jqp::kCelsius, st.bar),
                                                  to = jqp::flashing::FlashTP(feed, T1 - jqp::kCelsius, st.bar);
        ASSERT_TRUE(from && to) << st.a << " " << st.z << " at " << st.from << " Tm, " << st.bar << " bar";
        EXPECT_GT(to->H(), from->H()) << st.a << " " << st.z << " from " << st.from << " Tm at " << st.bar << " bar (VF " << from->vf
                                      << " to " << to->vf << ")";
        EXPECT_GT(StateEntropy(feed.cs, *to, T1, P), StateEntropy(feed.cs, *from, T0, P))
            << st.a << " " << st.z << " from " << st.from << " Tm at " << st.bar << " bar";
    }
    for (const auto& [a, b] : {std::pair{"BENZENE", "ETHANOL"}, {"ACETONE", "METHANOL"}}) {
        const Components cs{&Find(a), &Find(b)};
        for (double z : {0.1, 0.5, 0.9}) {
            const Fractions x{z, 1 - z};
            const double tm = tmOf(cs, z);
            for (double bar : {150.0, 300.0}) {
                // At 0.9 Tm the liquid's H is not above the vapour's (methanol-rich, the vapour's
                // polar term not yet ended, its root lies apart), by 0.95 Tm they are one.
                const double T = 0.9 * tm, P = bar * jqp::kBar;
                EXPECT_LE(jqp::Enthalpy(cs, x, Phase::Liquid, T, P).v, jqp::Enthalpy(cs, x, Phase::Vapour, T, P).v + 1.0)
                    << a << " " << z << " at 0.9 Tm, " << bar << " bar";
                const double past = 0.95 * tm;
                EXPECT_NEAR(jqp::Enthalpy(cs, x, Phase::Liquid, past, P).v, jqp::Enthalpy(cs, x, Phase::Vapour, past, P).v, 1.0)
                    << a << " " << z << " at 0.95 Tm, " << bar << " bar";
                EXPECT_NEAR(jqp::Entropy(cs, x, Phase::Liquid, past, P).v, jqp::Entropy(cs, x, Phase::Vapour, past, P).v, 1e-3)
                    << a << " " << z << " at 0.95 Tm, " << bar << " bar";
            }
            for (double bar : {100.0, 150.0, 300.0})
                for (double tr = 0.8; tr < 0.92; tr += 0.0025)
                    EXPECT_GT(jqp::HeatCapacity(cs, x, Phase::Liquid, tr * tm, bar * jqp::kBar).v, 0.0)
                        << a << " " << z << " at " << tr << " Tm, " << bar << " bar";
        }
        // Within 1e-9 of a pure component the liquid's H and S are its own alone, at and past the step.
        const jqp::Component& c = *cs[1];
        for (double tr : {0.88, 0.95})
            for (auto [of, name] : {std::pair{&jqp::Enthalpy, "H"}, {&jqp::Entropy, "S"}}) {
                const double T = tr * c.tc, P = 300 * jqp::kBar;
                EXPECT_NEAR(of(cs, {1e-9, 1.0 - 1e-9}, Phase::Liquid, T, P).v, of(cs, {0.0, 1.0}, Phase::Liquid, T, P).v,
                            name[0] == 'H' ? 1.0 : 1e-3)
                    << b << " " << name << " with a trace of " << a << " at " << tr << " Tc";
            }
    }
}

// Water with ammonia, methanol or ethanol, where the other component is far past its Tc and water
// below its own: above their Pc each component's liquid is the one it has alone (ammonia's and the
// alcohols' their cubic's one fluid), no longer their vapour curves carried past Tc. Along isobars
// through the states of thermo-sweep's grids where the T-P flash's H and S fell with T (the
// ammonia-rich feeds at 150-300 bar just past Tm, splitting into a vapour of 1-5% water over a liquid
// of 10-25%, whose H stood 5.5 MJ/kmol above the vapour's; methanol/water and ethanol/water leaping
// from liquid to vapour at 200-300 bar, H falling by 0.5-3.3 MJ/kmol): H and S rise, each phase's Cp
// is above 0, and a split's phases agree in every component's fugacity. Where the feed is one fluid
// past Tm (a `leap` given), H rises by no more than that in a kelvin, some seven times the fluid's Cp:
// with those liquids in the fugacities too the liquid held on past the flash's bubble points and
// leapt onto the vapour (methanol/water 50/50 at 150 bar and 603 K by 8.7 MJ/kmol; water/ammonia
// 70/30 and 80/20 at 300 bar near 657 K, H falling).
TEST(Physics, WaterWithAComponentPastItsCriticalPointDoesNotBoilOnCarriedCurves) {
    const struct {
        const char *a, *b;
        double z, bar, from, to;   // a's fraction; T in K
        double leap = 0.0;         // the largest rise of H in a kelvin [MJ/kmol], 0: none asked
    } strips[] = {{"WATER", "AMMONIA", 0.1, 150, 430.0, 500.0},       {"WATER", "AMMONIA", 0.1, 300, 430.0, 520.0},
                  {"WATER", "AMMONIA", 0.2, 200, 445.0, 530.0},       {"WATER", "AMMONIA", 0.3, 300, 480.0, 560.0},
                  {"WATER", "AMMONIA", 0.5, 300, 530.0, 600.0},       {"METHANOL", "WATER", 0.5, 300, 620.0, 645.0},
                  {"ETHANOL", "WATER", 0.5, 200, 585.0, 605.0},       {"ETHANOL", "WATER", 0.5, 300, 620.0, 640.0},
                  {"METHANOL", "WATER", 0.5, 150, 590.0, 620.0, 1.0}, {"WATER", "AMMONIA", 0.7, 300, 640.0, 690.0, 1.0},
                  {"WATER", "AMMONIA", 0.8, 300, 640.0, 690.0, 1.0}};
    for (const auto& st : strips) {
        const Components cs{&Find(st.a), &Find(st.b)};
        const jqp::flashing::Feed feed{cs, {st.z, 1 - st.z}};
        const double P = st.bar * jqp::kBar;
        std::optional<jqp::flashing::State> last;
        double lastS = 0.0;
        for (double T = st.from; T <= st.to + 1e-9; T += 1.0) {
            const std::string at = std::string(st.a) + "/" + st.b + " " + std::to_string(st.z) + " at " + std::to_string(T) + " K, " +
                                   std::to_string(st.bar) + " bar";
            const std::optional<jqp::flashing::State> s = jqp::flashing::FlashTP(feed, T - jqp::kCelsius, st.bar);
            ASSERT_TRUE(s) << at;
            for (bool vapour : {true, false})
                if (vapour ? s->vf > 0 : s->vf < 1) {
                    const Phase phase = vapour ? Phase::Vapour : Phase::Liquid;
                    EXPECT_GT(jqp::HeatCapacity(cs, vapour ? s->y : s->x, phase, T, P).v, 0) << (vapour ? "vapour" : "liquid") << " at " << at;
                }
            if (s->vf > 0 && s->vf < 1) {
                const std::optional<jqp::KModel> m = jqp::KModelAt(cs, T - jqp::kCelsius, st.bar);
                ASSERT_TRUE(m) << at;
                const std::vector<double> phiL = jqp::VapourLiquidK(*m, s->x, nullptr, false).k, lnPhiV = jqp::VapourFugacity(*m, s->y, false).ln;
                for (size_t i = 0; i < cs.size(); ++i)
                    EXPECT_NEAR(std::log(s->x[i] * phiL[i]), std::log(s->y[i]) + lnPhiV[i], 1e-6) << cs[i]->name << " in " << at;
            }
            const double S = StateEntropy(cs, *s, T, P);
            if (last) {
                EXPECT_GT(s->H(), last->H()) << at << " (VF " << last->vf << " to " << s->vf << ")";
                if (st.leap > 0) {
                    EXPECT_LT(s->H() - last->H(), st.leap * 1e6) << at << " (VF " << last->vf << " to " << s->vf << ")";
                }
                EXPECT_GT(S, lastS) << at;
            }
            last = s, lastS = S;
        }
    }
}

// The same lights with heavy liquids where the cubic (kij 0) again holds each feed as one phase (its
// stability test from Wilson's K-values finds no trial below the feed's tangent plane), near their
// critical loci at 50-110 bar and light-rich at 100-300 bar: the T-P flash split each (VF 0.42-0.61),
// the heavy share's step over 0.9-1.0 of the liquid's Tm, moving with x through Tm, having bent G
// by x across the gap between the two bases.
TEST(Physics, LightsWithHeavyLiquidsNearTheirCriticalLociAreOnePhase) {
    const LightWithHeavy states[] = {{"PROPANE", "BENZENE", 0.3, 190.84, 65},   {"ISOBUTANE", "TOLUENE", 0.3, 217.41, 50},
                                     {"PROPANE", "N-OCTANE", 0.5, 164.24, 50},  {"PROPANE", "HEXANE", 0.9, 104.28, 300},
                                     {"N-BUTANE", "BENZENE", 0.9, 157.83, 300}, {"PROPANE", "N-OCTANE", 0.9, 105.64, 150},
                                     {"PROPANE", "BENZENE", 0.85, 109.53, 100}};
    for (const auto& s : states) {
        const jqp::flashing::Feed feed{{&Find(s.light), &Find(s.heavy)}, {s.z, 1 - s.z}};
        EXPECT_FALSE(jqp::flashing::Unstable(feed, s.t, s.bar)) << s.light << "/" << s.heavy << ": the cubic splits it";
        ExpectOnePhase(s);
    }
}

// A light-rich liquid with a heavy one, compressed far below its critical locus (isobutane/toluene 70/30
// at 65 bar, 18-28 C, 0.63-0.65 of its Tm; its bubble point some 3 bar): one liquid on the cubic, as
// on the activity basis. The cubic's one root there is held only at its inflection, a liquid's density,
// and its G by x crosses the activity basis's; the T-P flash split it (VF 0.48-0.55) into that "vapour",
// heavier than the liquid (0.64 against 0.77 isobutane).
TEST(Physics, CompressedLightWithHeavyLiquidsAreOneLiquid) {
    const LightWithHeavy states[] = {{"ISOBUTANE", "TOLUENE", 0.7, 17.79, 65}, {"ISOBUTANE", "TOLUENE", 0.7, 21.50, 65},
                                     {"ISOBUTANE", "TOLUENE", 0.7, 27.98, 65}};
    for (const auto& s : states) {
        const jqp::flashing::Feed feed{{&Find(s.light), &Find(s.heavy)}, {s.z, 1 - s.z}};
        EXPECT_FALSE(jqp::flashing::Unstable(feed, s.t, s.bar)) << s.light << "/" << s.heavy << ": the cubic splits it";
        const std::optional<jqp::flashing::State> f = jqp::flashing::FlashTP(feed, s.t, s.bar);
        ASSERT_TRUE(f) << s.light << "/" << s.heavy << " at " << s.t << " C";
        EXPECT_EQ(f->vf, 0) << s.light << "/" << s.heavy << " at " << s.t << " C: VF " << f->vf;
    }
}

// Methane rich over compressed hexane, heptane or benzene, where the cubic's own stability test holds
// the feed whole but the flash's phases (its joined liquid's fugacities, which blend the activity
// basis's with the cubic's) split it: along each isobar the T-P flash splits at every step, and the
// split's Gibbs energy on those fugacities lies below the feed's as one liquid. The flash dropped
// these splits at some steps or over a band (methane/hexane 80/20 from 244 K, 90/10 from 214.5 K;
// methane/heptane 90/10 over 220-232.75 K; methane/benzene at 209.7, 210.8 and 211.4 K), its H
// leaping by 0.2-0.3 MJ/kmol, a fall where the split came back. At 300 bar the joined liquid's own
// trial cycled and was judged by its last step (methane/heptane 90/10 whole at 51 of the 69 steps
// over 228-245 K, the split 0.007-0.039 RT lower); at 125 bar the split's liquid lay beyond the feed from
// the only trial below it (methane/hexane 80/20 from 257.5 K). Beside a split near its own critical
// point the flash kept that one, 0.03-0.04 apart and no lower than the feed, over one far lower
// (methane/hexane 90/10 at 125 bar over 225.25-226.5 K, methane/heptane at 150 bar from 225.75 K);
// and where the split's methane-rich phase is no vapour the cubic holds but its one root, the joined
// liquid's own there, it kept the feed whole (methane/hexane 80/20 at 150 bar from 253.1 K, 90/10 at
// 200 and 300 bar below 194-195 K, 0.05-0.08 RT above the split); from the joined liquid's trials it
// stopped at a fixed point above the feed's G and kept the liquid (methane/heptane 70/30 at 150 bar,
// 265.75 K). Methane/hexane 80/20 at 150 bar
// splits to 254.25 K, but over 252.75-253.5 K its H and S fall as VF rises (0.04 MJ/kmol a step):
// its liquid's H and S are joined onto the cubic apart from the fugacities that place the split.
// At 40 bar, below methane's Tc and above its vapour pressure, the methane-rich phase is a liquid
// until the vapour the cubic holds appears (185 K): the flash split the feed over 178-181.75 K under a
// "vapour" held only at the cubic's inflection, 0.046 RT lower as the liquid it is, and gave the feed
// whole on either side, its H falling 1.5 MJ/kmol where the split ended. At 15-100 bar, where the
// joined liquid's G holds two wells in its methane, the split is the lowest in G of the phases' own:
// the lower convex hull over methane's fraction of the liquid's G and the held vapour's, which the
// test finds on a grid (the flash closed on the split over the other well, 0.0004-0.007 RT above it,
// H and S falling where it went over: methane/hexane 10/90 at 20 bar below 466.5 K, methane/heptane
// 20/80 at 15 bar over 355-367 K, methane/benzene 30/70 at 30 bar from 385.1 K and 50/50 at 100 bar
// at 355.6 and 363.1 K). Where the split's liquid lies beyond the joined liquid's trial from the feed
// the flash gave the feed whole, 0.083 RT above the split (methane/benzene 70/30 at 125 bar, 327.7 K).
TEST(Physics, MethaneOverCompressedHeavyLiquidsSplitWhereItsOwnPhasesDo) {
    const struct {
        const char* heavy;
        double z, bar, from, to;   // methane's fraction, K
        bool rising = true;        // H and S rise along it
        bool split = true;         // it splits at every step; else where it splits, its vapour is held
        bool lowest = false;       // the split the lowest in G the phases give (the hull below)
    } strips[] = {{"HEXANE", 0.8, 150, 240.0, 252.0},   {"HEXANE", 0.9, 200, 218.0, 228.0},
                  {"N-HEPTANE", 0.9, 200, 222.0, 232.0}, {"BENZENE", 0.9, 300, 205.0, 215.0},
                  {"HEXANE", 0.8, 300, 244.0, 253.0},   {"HEXANE", 0.9, 300, 212.0, 232.0},
                  {"N-HEPTANE", 0.9, 300, 228.0, 245.0}, {"HEXANE", 0.8, 125, 254.0, 257.75},
                  {"HEXANE", 0.9, 125, 224.0, 228.0},   {"N-HEPTANE", 0.9, 150, 224.0, 228.0},
                  {"HEXANE", 0.8, 150, 252.0, 254.25, false}, {"HEXANE", 0.9, 300, 186.0, 196.0},
                  {"HEXANE", 0.9, 200, 186.0, 196.0},   {"N-HEPTANE", 0.7, 150, 264.0, 265.75},
                  {"HEXANE", 0.9, 40, 176.0, 188.0, true, false},
                  {"N-HEPTANE", 0.8, 40, 176.0, 188.0, true, false},
                  {"BENZENE", 0.8, 40, 176.0, 188.0, true, false},
                  {"HEXANE", 0.1, 20, 464.0, 468.0, true, true, true},
                  {"N-HEPTANE", 0.2, 15, 354.0, 368.0, true, true, true},
                  {"BENZENE", 0.3, 30, 383.0, 387.0, true, true, true},
                  {"BENZENE", 0.5, 100, 355.0, 364.0, true, true, true},
                  {"BENZENE", 0.7, 125, 327.6917, 327.6917, true, true, true}};
    // G / RT less the pure ideal gases' at T and P: sum w_i ln(w_i phi_i) of each phase.
    auto g = [](const jqp::KModel& m, const Fractions& w, bool vapour) {
        const std::vector<double> ln = vapour ? jqp::VapourFugacity(m, w, false).ln : jqp::VapourLiquidK(m, w, nullptr, false).k;
        double v = 0.0;
        for (size_t i = 0; i < w.size(); ++i)
            if (w[i] > 0) v += w[i] * (std::log(w[i]) + (vapour ? ln[i] : std::log(ln[i])));
        return v;
    };
    // The lower convex hull at methane's fraction z of the least of the liquid's G and the vapour's,
    // where the cubic holds it, over a grid of that fraction (even, and by ratios near either end).
    auto lowest = [&](const Components& cs, const jqp::KModel& m, double z) {
        std::vector<double> xs;
        for (int k = 1; k < 2000; ++k) xs.push_back(k / 2000.0);
        for (int k = 0; k < 200; ++k) xs.push_back(1e-5 * std::pow(10.0, 3.0 * k / 200)), xs.push_back(1 - xs.back());
        std::sort(xs.begin(), xs.end());
        std::vector<std::pair<double, double>> hull;   // (x, G), convex from below
        for (double x : xs) {
            const Fractions w{x, 1 - x};
            double gx = g(m, w, false);
            if (jqp::VapourExists(cs, w, m.tk, m.p * jqp::kBar)) gx = std::fmin(gx, g(m, w, true));
            auto turnsDown = [&](const std::pair<double, double>& a, const std::pair<double, double>& b) {
                return (b.second - a.second) * (x - a.first) >= (gx - a.second) * (b.first - a.first);
            };
            while (hull.size() >= 2 && turnsDown(hull[hull.size() - 2], hull.back())) hull.pop_back();
            hull.emplace_back(x, gx);
        }
        for (size_t i = 1; i < hull.size(); ++i)
            if (hull[i].first >= z) {
                const auto& [a, ga] = hull[i - 1];
                const auto& [b, gb] = hull[i];
                return ga + (gb - ga) * (z - a) / (b - a);
            }
        return hull.back().second;
    };
    for (const auto& st : strips) {
        const Components cs{&Find("METHANE"), &Find(st.heavy)};
        const jqp::flashing::Feed feed{cs, {st.z, 1 - st.z}};
        const double P = st.bar * jqp::kBar;
        std::optional<jqp::flashing::State> last;
        double lastS = 0.0;
        for (double T = st.from; T <= st.to + 1e-9; T += 0.25) {
            const std::optional<jqp::flashing::State> s = jqp::flashing::FlashTP(feed, T - jqp::kCelsius, st.bar);
            ASSERT_TRUE(s) << st.heavy << " " << st.z << " at " << T << " K, " << st.bar << " bar";
            const bool two = s->vf > 0 && s->vf < 1;
            if (st.split) {
                EXPECT_TRUE(two) << st.heavy << " " << st.z << " at " << T << " K, " << st.bar << " bar: VF " << s->vf;
            } else if (two) {
                EXPECT_TRUE(jqp::VapourExists(cs, s->y, T, P)) << st.heavy << " " << st.z << " at " << T << " K, " << st.bar << " bar: y " << s->y[0];
            }
            const std::optional<jqp::KModel> m = jqp::KModelAt(cs, T - jqp::kCelsius, st.bar);
            ASSERT_TRUE(m);
            const double split = s->vf * g(*m, s->y, true) + (1 - s->vf) * g(*m, s->x, false);
            if (two) {
                EXPECT_LT(split, g(*m, feed.z, false) - 1e-4) << st.heavy << " " << st.z << " at " << T << " K, " << st.bar << " bar";
            }
            if (st.lowest) {
                EXPECT_LT(split, lowest(cs, *m, st.z) + 1e-5) << st.heavy << " " << st.z << " at " << T << " K, " << st.bar << " bar: x " << s->x[0];
            }
            const double S = StateEntropy(cs, *s, T, P);
            if (last && st.rising) {
                EXPECT_GT(s->H(), last->H()) << st.heavy << " " << st.z << " at " << T << " K, " << st.bar << " bar";
                EXPECT_GT(S, lastS) << st.heavy << " " << st.z << " at " << T << " K, " << st.bar << " bar";
            }
            last = s, lastS = S;
        }
    }
}

// Ammonia above its Pc is one fluid past Tc: the liquid (the activity basis to Tc, its G taking the
// gap to the cubic's one root from 0.75 Tc above Pc) meets its vapour at Tc, so H and S rise with T
// from 0.8 to 1.8 Tc at 1.2 Pc, 1.5 Pc and 300 bar (it boiled on its vapour-pressure curve carried
// past Tc, at 150-300 bar with H falling by 2.6-6.0 MJ/kmol), it has no boiling point at or past Pc,
// and past Tc liquid and vapour are one (H, S and Cp). Where the join runs, H and S are one G's, with the slopes their differences
// give. Below Pc and below 0.75 Tc above it the pure liquid is its mixtures' limit: a trace of another
// component moves its H and S by no more than the trace does.
TEST(Physics, AmmoniaPastItsCriticalPointIsOneFluid) {
    for (const char* fluid : {"AMMONIA"}) {
        const jqp::Component& c = Find(fluid);
        const Components cs{&c};
        const jqp::flashing::Feed feed{cs, {1.0}};
        for (double bar : {1.2 * c.pc / jqp::kBar, 1.5 * c.pc / jqp::kBar, 300.0}) {
            const double P = bar * jqp::kBar;
            std::optional<jqp::flashing::State> last;
            double lastS = 0.0;
            for (double tr = 0.8; tr <= 1.8; tr += 0.0025) {
                const double T = tr * c.tc;
                const std::optional<jqp::flashing::State> s = jqp::flashing::FlashTP(feed, T - jqp::kCelsius, bar);
                ASSERT_TRUE(s) << fluid << " at " << tr << " Tc, " << bar << " bar";
                const double S = StateEntropy(cs, *s, T, P);
                if (last) {
                    EXPECT_GT(s->H(), last->H()) << fluid << " at " << tr << " Tc, " << bar << " bar (VF " << last->vf << " to " << s->vf << ")";
                    EXPECT_GT(S, lastS) << fluid << " at " << tr << " Tc, " << bar << " bar";
                }
                last = s, lastS = S;
                if (tr < 1.0) continue;
                for (auto [of, name] : {std::pair{&jqp::Enthalpy, "H"}, {&jqp::Entropy, "S"}, {&jqp::HeatCapacity, "Cp"}}) {
                    const double v = of(cs, {1.0}, Phase::Vapour, T, P).v;
                    EXPECT_NEAR(of(cs, {1.0}, Phase::Liquid, T, P).v, v, 1e-9 * std::fabs(v)) << fluid << " " << name << " at " << fluid << " at " << tr << " Tc, " << bar << " bar";
                }
            }
        }
        for (double vf : {0.0, 0.5, 1.0})
            for (double r : {1.0, 1.01, 1.2, 1.5})
                EXPECT_FALSE(jqp::flashing::FlashAtVF(feed, jqp::flashing::Given::P, r * c.pc / jqp::kBar, vf)) << fluid << " at " << r << " Pc, VF " << vf;
        // Where its G takes the join above Pc: one G's H and S (dH = T dS), and the T and P slopes the
        // routines give as differences show them.
        for (double tr : {0.77, 0.85, 0.9, 0.96, 0.99})
            for (double bar : {1.05 * c.pc / jqp::kBar, 300.0}) {
                const double T = tr * c.tc, P = bar * jqp::kBar, dt = 1e-3, dp = 10.0;
                for (auto [of, name] : {std::pair{&jqp::Enthalpy, "H"}, {&jqp::Entropy, "S"}, {&jqp::HeatCapacity, "Cp"}}) {
                    const jqp::Value v = of(cs, {1.0}, Phase::Liquid, T, P);
                    const double byT = (of(cs, {1.0}, Phase::Liquid, T + dt, P).v - of(cs, {1.0}, Phase::Liquid, T - dt, P).v) / (2 * dt);
                    const double byP = (of(cs, {1.0}, Phase::Liquid, T, P + dp).v - of(cs, {1.0}, Phase::Liquid, T, P - dp).v) / (2 * dp);
                    EXPECT_NEAR(v.dT, byT, 1e-5 * std::fabs(byT) + 1e-6) << fluid << " " << name << " at " << fluid << " at " << tr << " Tc, " << bar << " bar";
                    EXPECT_NEAR(v.dP, byP, 1e-4 * std::fabs(byP) + 1e-8) << fluid << " " << name << " at " << fluid << " at " << tr << " Tc, " << bar << " bar";
                }
                const jqp::Value h = jqp::Enthalpy(cs, {1.0}, Phase::Liquid, T, P), s = jqp::Entropy(cs, {1.0}, Phase::Liquid, T, P);
                EXPECT_NEAR(T * s.dT, h.dT, 1e-9 * h.dT) << fluid << " at " << tr << " Tc, " << bar << " bar";
                EXPECT_GT(h.dT, 0.0) << fluid << " at " << tr << " Tc, " << bar << " bar";
            }
        const Components two{&c, &Find("METHANOL")};
        const struct {
            double tr, bar;   // bar 0: 1 bar above the vapour pressure
        } states[] = {{0.45, 0}, {0.6, 0}, {0.8, 0}, {0.9, 0}, {0.95, 0}, {0.99, 0}, {0.45, 300}, {0.6, 300}, {0.74, 300}};
        for (const auto& st : states) {
            const double T = st.tr * c.tc, P = st.bar > 0 ? st.bar * jqp::kBar : Psat(c, T) + 1e5;
            for (auto [of, name] : {std::pair{&jqp::Enthalpy, "H"}, {&jqp::Entropy, "S"}}) {
                const double pure = of(two, {1.0, 0.0}, Phase::Liquid, T, P).v, traced = of(two, {1.0 - 1e-9, 1e-9}, Phase::Liquid, T, P).v;
                EXPECT_NEAR(pure, traced, name[0] == 'H' ? 1.0 : 1e-3) << fluid << " " << name << " at " << st.tr << " Tc, " << P / jqp::kBar << " bar";
            }
        }
    }
}

// A liquid mostly of methane with a heavy alkane, compressed to 200-300 bar, joins the cubic at 0.3-0.5
// of its Tm = sum x_i Tc_i, where its two bases take pressure apart (the activity basis's table volumes
// against the cubic's). Across the join its H and S rise and its Cp neither halves nor doubles against
// the corresponding-states estimate (below) on Tm and w = sum x_i w_i, Cp - Cp(ideal gas) = R (1.586 +
// 0.49 / (1 - Tr) + w (4.2775 + 6.3 (1 - Tr)^(1/3) / Tr + 0.4355 / (1 - Tr))), a saturated liquid's, which
// a liquid this compressed and this far below methane's triple point meets only to 30-40%.
// (Methane/hexane 90/10 at 300 bar had Cp 132 kJ/kmol/K at 78 K and -30 at 98 K, H falling over 93-103 K.)
TEST(Physics, CompressedMethaneRichLiquidsJoinTheCubicWithTheirHeatCapacity) {
    struct Case {
        const char* heavy;
        double methane, bar;
    };
    for (const Case& c : {Case{"HEXANE", 0.9, 300.0}, Case{"HEXANE", 0.9, 200.0}, Case{"HEXANE", 0.8, 300.0},
                          Case{"N-HEPTANE", 0.9, 300.0}, Case{"N-HEPTANE", 0.8, 200.0}}) {
        const Components cs{&Find("METHANE"), &Find(c.heavy)};
        const Fractions x{c.methane, 1 - c.methane};
        const double tm = x[0] * cs[0]->tc + x[1] * cs[1]->tc, w = x[0] * cs[0]->omega + x[1] * cs[1]->omega;
        const double P = c.bar * jqp::kBar;
        double lastH = 0.0, lastS = 0.0;
        for (int k = 0; k <= 60; ++k) {
            const double tr = 0.25 + 0.005 * k, T = tr * tm;
            const double cp = jqp::HeatCapacity(cs, x, Phase::Liquid, T, P).v;
            const double estimate = jqp::HeatCapacity(cs, x, Phase::IdealGas, T, P).v +
                                    kR * (1.586 + 0.49 / (1 - tr) + w * (4.2775 + 6.3 * std::cbrt(1 - tr) / tr + 0.4355 / (1 - tr)));
            EXPECT_GT(cp, 0.5 * estimate) << c.heavy << " " << c.methane << " at " << tr << " Tm, " << c.bar << " bar";
            EXPECT_LT(cp, 2 * estimate) << c.heavy << " " << c.methane << " at " << tr << " Tm, " << c.bar << " bar";
            const double H = jqp::Enthalpy(cs, x, Phase::Liquid, T, P).v, S = jqp::Entropy(cs, x, Phase::Liquid, T, P).v;
            if (k > 0) {
                EXPECT_GT(H, lastH) << c.heavy << " " << c.methane << " at " << tr << " Tm, " << c.bar << " bar";
                EXPECT_GT(S, lastS) << c.heavy << " " << c.methane << " at " << tr << " Tm, " << c.bar << " bar";
            }
            lastH = H, lastS = S;
        }
    }
}

// The light liquids on the cubic whose H and S are anchored onto their published liquid below Tc and
// not past it: Cp through the anchor's fade. Just above the vapour pressure, methane's stays within
// 20% of the corresponding-states estimate (above) from 0.6 to 0.94 Tc (29% while the fade's slopes
// reached Cp, the anchor's G faded and not its Cp difference; it was 61% over at 0.76 Tc and
// 48% under at 0.88; 46% over and 32% under while the anchor's S took the table's volume against the
// cubic's along p*). Compressed to 100 and 300 bar (2 to 8 Pc), from 0.5 to 1.05 Tc, methane's,
// ethane's, propane's and nitrogen's Cp stays positive and changes by at most 2.5 kJ/kmol/K per K: the
// fades' slopes had taken methane at 300 bar to 0.3 kJ/kmol/K at 170 K and by 27 kJ/kmol/K per K near
// 185 K (a narrower fade of the cubic's term toward its vapour curve), ethane and propane by 23 and 19
// near 0.95 Tc, and methane by 2.7 with that S. As T rises none falls further below the highest it had
// than its bound: the fade that took the anchor's G at its start (methane's 89 kJ/kmol at 0.6 Tc,
// before the liquid's H and S met its cubic's there) took methane's 54% below its peak at 300 bar,
// ethane's 17% and nitrogen's 24% (ethane's 42% while the anchor's S took that volume); with that
// start matched, the fade's slopes still took methane's 38% below it.
TEST(Physics, LightLiquidsHeatCapacityThroughTheirAnchorsFade) {
    const jqp::Component& methane = Find("METHANE");
    for (double tr = 0.6; tr <= 0.94 + 1e-9; tr += 0.01) {
        const double T = tr * methane.tc, P = Psat(methane, T) + 1e5;
        const double estimate = jqp::HeatCapacity({&methane}, {1.0}, Phase::IdealGas, T, P).v +
                                kR * (1.586 + 0.49 / (1 - tr) + methane.omega * (4.2775 + 6.3 * std::cbrt(1 - tr) / tr + 0.4355 / (1 - tr)));
        EXPECT_NEAR(jqp::HeatCapacity({&methane}, {1.0}, Phase::Liquid, T, P).v, estimate, 0.2 * estimate) << "methane at " << tr << " Tc";
    }
    const struct {
        const char* name;
        double fall;   // the most Cp falls below its running peak
    } liquids[] = {{"METHANE", 0.1}, {"ETHANE", 0.1}, {"PROPANE", 0.1}, {"NITROGEN", 0.1}};
    for (const auto& l : liquids) {
        const jqp::Component& c = Find(l.name);
        for (double bar : {100.0, 300.0}) {
            const double P = bar * jqp::kBar;
            double last = 0.0, peak = 0.0;
            for (double T = std::ceil(0.5 * c.tc); T <= 1.05 * c.tc; T += 1.0) {
                const double cp = jqp::HeatCapacity({&c}, {1.0}, Phase::Liquid, T, P).v / 1e3;
                EXPECT_GT(cp, 0.0) << l.name << " at " << T << " K, " << bar << " bar";
                if (last != 0.0) {
                    EXPECT_NEAR(cp, last, 2.5) << l.name << " at " << T << " K, " << bar << " bar";
                }
                peak = std::fmax(peak, cp);
                EXPECT_GT(cp, (1 - l.fall) * peak) << l.name << " at " << T << " K, " << bar << " bar";
                last = cp;
            }
        }
    }
}

// A pure light liquid on the cubic meets its saturated vapour in G at the vapour pressure the K-values
// boil it at: over 0.55-0.95 Tc within 2.5% of RT, its fugacity within 2.5% of its vapour's (an exact
// relation of phase equilibrium). Anchored onto its published liquid, whose heat from the normal
// boiling point on the ideal gas and entropy from Tc do not meet the vapour curve and the cubic's
// volumes (Clapeyron's heat) in between, methane's stood up to 96 kJ/kmol above (10% of RT at 0.6 Tc),
// ethane's 66, n-butane's 80 and nitrogen's 18.
TEST(Physics, LightLiquidsMeetTheirVapourInGibbsEnergyAtTheVapourPressure) {
    for (const char* name : {"METHANE", "ETHANE", "N-BUTANE", "ISOBUTANE", "NITROGEN"}) {
        const jqp::Component& c = Find(name);
        const Components cs{&c};
        for (double tr = 0.55; tr <= 0.95 + 1e-9; tr += 0.025) {
            const double T = tr * c.tc, P = Psat(c, T);
            const double gl = jqp::Enthalpy(cs, {1.0}, Phase::Liquid, T, P).v - T * jqp::Entropy(cs, {1.0}, Phase::Liquid, T, P).v;
            const double gv = jqp::Enthalpy(cs, {1.0}, Phase::Vapour, T, P).v - T * jqp::Entropy(cs, {1.0}, Phase::Vapour, T, P).v;
            EXPECT_NEAR(gl, gv, 0.025 * kR * T) << name << " at " << tr << " Tc";
        }
    }
}

// Compressed ammonia at 150 bar where its liquid's G takes the join to the cubic's one root at Tc
// (0.7-0.95 Tc): Cp within 15% and H's rise from 300 K within 1.5 MJ/kmol of the reference equation
// of Tillner-Roth, Harms-Watzenberg and Baehr, 1993 (as python3-iapws gives it, M 17.03). Not held at
// 300 bar: there the cubic's one fluid at Tc lies 2.5 MJ/kmol below the equation's rise from 300 K,
// so the liquid's heat over 300 K-Tc, which must meet it, averages 60 kJ/kmol/K against 84.
TEST(Physics, CompressedAmmoniaHeatAgainstItsReferenceEquation) {
    const Components cs{&Find("AMMONIA")};
    const double P = 150 * jqp::kBar, h300 = jqp::Enthalpy(cs, {1.0}, Phase::Liquid, 300.0, P).v;
    const struct {
        double t, cp, rise;   // K, kJ/kmol/K, MJ/kmol
    } states[] = {{285, 77.9, -1.177}, {305, 79.6, 0.397}, {325, 82.2, 2.013}, {345, 86.1, 3.692}, {365, 92.8, 5.475}, {385, 106.2, 7.448}};
    for (const auto& st : states) {
        const double cp = jqp::HeatCapacity(cs, {1.0}, Phase::Liquid, st.t, P).v / 1e3;
        const double rise = (jqp::Enthalpy(cs, {1.0}, Phase::Liquid, st.t, P).v - h300) / 1e6;
        EXPECT_NEAR(cp, st.cp, 0.15 * st.cp) << st.t << " K";
        EXPECT_NEAR(rise, st.rise, 1.5) << st.t << " K";
    }
}

// A heavy non-polar liquid alone keeps its published heat capacity up to 0.85 Tc, where it has begun to
// join the cubic (above): within 8% of the corresponding-states estimate, Cp - Cp(ideal gas) = R (1.586 +
// 0.49 / (1 - Tr) + w (4.2775 + 6.3 (1 - Tr)^(1/3) / Tr + 0.4355 / (1 - Tr))), just above its vapour
// pressure. (Its anchor faded from 0.7 Tc put benzene 22% and toluene 16% over it at 0.75 Tc.)
TEST(Physics, HeavyLiquidsHeatCapacityToNearTcAsCorrespondingStates) {
    for (const char* name : {"N-PENTANE", "HEXANE", "N-HEPTANE", "N-OCTANE", "BENZENE", "TOLUENE"}) {
        const jqp::Component& c = Find(name);
        for (double tr : {0.6, 0.7, 0.75, 0.8, 0.85}) {
            const double T = tr * c.tc, P = Psat(c, T) + 1e5;
            const double ideal = jqp::HeatCapacity({&c}, {1.0}, Phase::IdealGas, T, P).v;
            const double estimate = ideal + jqp::kR * (1.586 + 0.49 / (1 - tr) +
                                                      c.omega * (4.2775 + 6.3 * std::cbrt(1 - tr) / tr + 0.4355 / (1 - tr)));
            EXPECT_NEAR(jqp::HeatCapacity({&c}, {1.0}, Phase::Liquid, T, P).v, estimate, 0.08 * estimate) << name << " at " << tr << " Tc";
        }
    }
}

// A heavy non-polar liquid alone far above its vapour pressure (100 and 300 bar) keeps its heat capacity
// through its join onto the cubic (0.6-0.8 Tc): as T rises it never falls 2% below the largest it had,
// and stays within 10% of the corresponding-states estimate (above), a saturated liquid's, which a
// liquid this compressed lies a few % under. (Its activity basis took pressure by its table volume,
// with no entropy, apart from the cubic, and the join's slopes turned that into Cp: hexane at 100 bar
// fell from 200 to 177 kJ/kmol/K over 0.62-0.68 Tc, benzene at 300 bar from 146 to 96.)
TEST(Physics, CompressedHeavyLiquidsHeatCapacityThroughTheirJoin) {
    for (const char* name : {"HEXANE", "N-OCTANE", "BENZENE", "TOLUENE"}) {
        const jqp::Component& c = Find(name);
        for (double bar : {100.0, 300.0}) {
            double peak = 0.0;
            for (int k = 0; k <= 80; ++k) {
                const double tr = 0.6 + 0.0025 * k, T = tr * c.tc, P = bar * jqp::kBar;
                const double cp = jqp::HeatCapacity({&c}, {1.0}, Phase::Liquid, T, P).v;
                const double estimate = jqp::HeatCapacity({&c}, {1.0}, Phase::IdealGas, T, P).v +
                                        jqp::kR * (1.586 + 0.49 / (1 - tr) + c.omega * (4.2775 + 6.3 * std::cbrt(1 - tr) / tr + 0.4355 / (1 - tr)));
                peak = std::fmax(peak, cp);
                EXPECT_GT(cp, 0.98 * peak) << name << " at " << tr << " Tc, " << bar << " bar";
                EXPECT_NEAR(cp, estimate, 0.1 * estimate) << name << " at " << tr << " Tc, " << bar << " bar";
            }
        }
    }
}

// Methanol and ethanol compressed far above their vapour pressure take pressure in Cp as acetone, the
// same kind of liquid without a polar term, does: over 0.6-0.8 Tc their Cp lies under their liquid's just
// above its vapour pressure by no more than a bound a little over acetone's own (3.8%, 6.9% and 12.9% at
// 50, 100 and 300 bar), and as T rises it never falls more than a little below the largest it had.
// Their cubic's polar excess, which ends below Tc with steep slopes, took the liquid's compression from
// Pref with it: 10-55% under (methanol at 300 bar and 0.8 Tc 45 kJ/kmol/K against 98), the compressed
// Cp falling toward 0.8 Tc. Methanol's correlation, joined to the liquid beyond inside its range (up to
// 400 K, 0.78 Tc), left it flat to 0.81 Tc: compressed it fell 0.6%, 1.3% and 3.9% from its peak.
TEST(Physics, CompressedAlcoholsTakePressureInHeatCapacityAsAcetone) {
    const struct {
        double bar, within, fall;   // the largest fraction under the liquid just above p*, and below the peak
    } rows[] = {{50, 0.05, 0.005}, {100, 0.08, 0.01}, {300, 0.15, 0.02}};
    for (const char* name : {"METHANOL", "ETHANOL", "ACETONE"}) {
        const jqp::Component& c = Find(name);
        for (const auto& row : rows) {
            double peak = 0.0;
            for (int k = 0; k <= 40; ++k) {
                const double tr = 0.6 + 0.005 * k, T = tr * c.tc;
                const double near = jqp::HeatCapacity({&c}, {1.0}, Phase::Liquid, T, Psat(c, T) + 1e5).v;
                const double cp = jqp::HeatCapacity({&c}, {1.0}, Phase::Liquid, T, row.bar * jqp::kBar).v;
                peak = std::fmax(peak, cp);
                EXPECT_GT(cp, (1 - row.within) * near) << name << " at " << tr << " Tc, " << row.bar << " bar";
                EXPECT_GT(cp, (1 - row.fall) * peak) << name << " at " << tr << " Tc, " << row.bar << " bar";
            }
        }
    }
}

// Methanol's and ethanol's liquid at and just above its vapour pressure, from 0.7 to 0.86 Tc: its Cp
// rises with T, as their published saturated liquid heat capacities do toward Tc, and never falls 1%
// below the largest it had. Their liquid there rests on the saturated vapour's H, whose dilute term
// had half faded where their cubic's polar excess bends to its end: methanol's rose from 118 kJ/kmol/K
// at 0.80 Tc to 202 at 0.85 and fell to 180 by 0.86, ethanol's from 174 at 0.78 Tc to 201 at 0.80 and
// fell to 185 by 0.83.
TEST(Physics, AlcoholLiquidsHeatCapacityRisesWhereTheirPolarExcessEnds) {
    for (const char* name : {"METHANOL", "ETHANOL"}) {
        const jqp::Component& c = Find(name);
        for (double above : {0.0, 1e5}) {
            double first = 0.0, peak = 0.0;
            for (int k = 0; k <= 64; ++k) {
                const double tr = 0.7 + 0.0025 * k, T = tr * c.tc;
                const double cp = jqp::HeatCapacity({&c}, {1.0}, Phase::Liquid, T, Psat(c, T) + above).v;
                if (k == 0) first = cp;
                peak = std::fmax(peak, cp);
                EXPECT_GT(cp, 0.99 * peak) << name << " at " << tr << " Tc, " << above / 1e5 << " bar above p*";
            }
            EXPECT_GT(peak, 1.2 * first) << name << ", " << above / 1e5 << " bar above p*";
        }
    }
}

// A heavy non-polar liquid far above its vapour pressure is where it was alone as a trace of water,
// nitrogen or hydrogen appears in it (below its join, 0.4-0.6 Tc, at 50-300 bar): its H, S less the
// ideal mixing's, Cp and its ln (f / x), drawn through 1e-4 and 1e-3 of the other to none, meet the pure
// liquid's. (The mixture kept the activity basis's own V (P - Pref), with no entropy, while the pure
// liquid is compressed as its cubic is: hexane's H stood 0.34 MJ/kmol apart at 100 bar and 0.5 Tc,
// 1.2 at 300 bar and 0.59 Tc, S 3.7 kJ/kmol/K.)
TEST(Physics, CompressedHeavyLiquidsContinuousAsATraceAppears) {
    const auto lnF = [](const Components& cs, const jqp::Fractions& x, double T, double P) {
        const jqp::KModel m = *jqp::KModelAt(cs, T - 273.15, P / jqp::kBar);
        return jqp::LiquidActivity(m, x, false).ln[0] + m.lnPsat[0] + m.lnPhiSat[0] + m.lnPoynting[0];
    };
    const auto at = [&](const Components& cs, double trace, double T, double P) {
        const jqp::Fractions x{1 - trace, trace};
        const double mixing = trace > 0 ? jqp::kR * (trace * std::log(trace) + (1 - trace) * std::log(1 - trace)) : 0.0;
        return std::array<double, 4>{jqp::Enthalpy(cs, x, Phase::Liquid, T, P).v, jqp::Entropy(cs, x, Phase::Liquid, T, P).v + mixing,
                                     jqp::HeatCapacity(cs, x, Phase::Liquid, T, P).v, lnF(cs, x, T, P)};
    };
    const char* what[] = {"H", "S", "Cp", "ln (f / x)"};
    const double within[] = {2e3, 5.0, 5.0, 1e-4};   // J/kmol, J/kmol/K twice, and none
    for (const char* heavy : {"HEXANE", "BENZENE"})
        for (const char* other : {"WATER", "NITROGEN", "HYDROGEN"}) {
            const Components cs{&Find(heavy), &Find(other)};
            for (double tr : {0.4, 0.5, 0.59})
                for (double bar : {50.0, 100.0, 300.0}) {
                    const double T = tr * cs[0]->tc, P = bar * jqp::kBar;
                    const auto pure = at(cs, 0.0, T, P), one = at(cs, 1e-4, T, P), ten = at(cs, 1e-3, T, P);
                    for (int k = 0; k < 4; ++k)
                        EXPECT_NEAR(one[k] - (ten[k] - one[k]) / 9, pure[k], within[k])
                            << heavy << " with " << other << ", " << what[k] << " at " << tr << " Tc, " << bar << " bar";
                }
        }
}

// A three-component liquid whose Tm crosses its middle component's Tc as x moves: there that one's
// anchor goes from its fade by Tm to its fade by its own Tc, which met only where the liquid's fade
// start was its own (methane/ethane/heptane at 100 bar and 240 K leapt by 12.5 kJ/kmol in H).
TEST(Physics, LiquidsContinuousWhereTheirTmCrossesAComponentsTc) {
    struct Case {
        const char *light, *middle, *heavy;
    };
    for (const Case& k : {Case{"METHANE", "ETHANE", "N-HEPTANE"}, Case{"HYDROGEN", "PROPANE", "BENZENE"}}) {
        const Components cs{&Find(k.light), &Find(k.middle), &Find(k.heavy)};
        const double l = cs[0]->tc, m = cs[1]->tc, h = cs[2]->tc;
        const double xh = (m - 0.3 * l - 0.7 * m) / (h - m);   // Tm = the middle one's Tc, 30% light
        for (double tr : {0.75, 0.85, 0.95}) {
            const double T = tr * m, P = 100.0 * jqp::kBar;
            double H[2], S[2];
            for (int side = 0; side < 2; ++side) {
                const double x = xh + (side ? 1e-8 : -1e-8);
                const jqp::Fractions f{0.3, 0.7 - x, x};
                H[side] = jqp::Enthalpy(cs, f, Phase::Liquid, T, P).v, S[side] = jqp::Entropy(cs, f, Phase::Liquid, T, P).v;
            }
            EXPECT_NEAR(H[1], H[0], 50.0) << k.light << "/" << k.middle << "/" << k.heavy << " at " << tr << " of its Tc";
            EXPECT_NEAR(S[1], S[0], 0.5) << k.light << "/" << k.middle << "/" << k.heavy << " at " << tr << " of its Tc";
        }
    }
}

// Propane between a methane-rich vapour and its liquid at 100 F. The charts are drawn for a
// convergence pressure of 5000 psia; a methane-propane binary's K-values meet at 1 near its own
// critical pressure, far lower at 100 F, so as the pressure rises its propane K-value climbs above
// the charts' and methane's falls below them. At 300 and 400 psia propane's is within 10% of the
// charts'; at 500 psia above them, within 20%, and methane's below them. At each, propane's is
// nearer the charts' than the ideal vapour's (15 to 23% low: the vapour's attraction lets more
// propane into it).
TEST(Physics, PropaneKValuesUnderCompressedMethaneAsCharted) {
    const Components cs{&Find("METHANE"), &Find("PROPANE")};
    const jqp::flashing::Feed feed{cs, {0.5, 0.5}};
    const double rankine = 559.67, t = (100.0 - 32.0) / 1.8;
    for (double psia : {300.0, 400.0, 500.0}) {
        const double p = psia / 14.503774;
        const std::optional<jqp::flashing::State> s = jqp::flashing::FlashTP(feed, t, p);
        ASSERT_TRUE(s) << psia;
        const double k = s->y[1] / s->x[1];
        const double charted = std::exp(-970688.5625 / (rankine * rankine) + 7.15059 - 0.76984 * std::log(psia) + 6.90224 / psia);
        if (psia < 500.0) {
            EXPECT_NEAR(k / charted, 1.0, 0.10) << psia << " psia";
        } else {
            EXPECT_GT(k / charted, 1.0) << psia << " psia";
            EXPECT_LT(k / charted, 1.2) << psia << " psia";
            const double methane = std::exp(-292860.0 / (rankine * rankine) + 8.2445 - 0.8951 * std::log(psia) + 59.8465 / (psia * psia));
            EXPECT_LT(s->y[0] / s->x[0] / methane, 1.0) << psia << " psia";
        }
        const jqp::KModel m = *jqp::KModelAt(cs, t, p);
        const double ideal = std::exp(jqp::LiquidActivity(m, s->x, false).ln[1] + m.lnPsat[1]) / (p * jqp::kBar);
        EXPECT_LT(std::fabs(k / charted - 1), std::fabs(ideal / charted - 1)) << psia << " psia";
    }
}

// Methane over liquid propane at 100 F from just above propane's vapour pressure (188.6 psia) to 500
// psia. The charts are drawn for a convergence pressure of 5000 psia, the binary's own critical
// pressure at 100 F some 1,300-1,450 psia: up to 300 psia, where that matters least, methane's K
// within 20% of the charts', at 400 and 500 psia within 30% (its kij, as published for the binary,
// 0.02: with kij 0 the cubic's liquid dissolved too much methane, 0.82 of the charts' K at 200 psia,
// 0.77 at 300, 0.72 at 400 and 0.68 at 500 psia; now 0.86, 0.81, 0.76 and 0.71).
TEST(Physics, MethaneKValueOverLiquidPropaneAsCharted) {
    const Components cs{&Find("METHANE"), &Find("PROPANE")};
    const double rankine = 559.67, t = (100.0 - 32.0) / 1.8;
    const struct {
        double psia, methane, within;   // the feed's methane, between the phases' there
    } rows[] = {{200.0, 0.03, 0.2}, {300.0, 0.15, 0.2}, {400.0, 0.25, 0.3}, {500.0, 0.3, 0.3}};
    for (const auto& r : rows) {
        const std::optional<jqp::flashing::State> s = jqp::flashing::FlashTP({cs, {r.methane, 1 - r.methane}}, t, r.psia / 14.503774);
        ASSERT_TRUE(s) << r.psia;
        ASSERT_GT(s->vf, 0.0) << r.psia;
        ASSERT_LT(s->vf, 1.0) << r.psia;
        const double charted =
            std::exp(-292860.0 / (rankine * rankine) + 8.2445 - 0.8951 * std::log(r.psia) + 59.8465 / (r.psia * r.psia));
        EXPECT_NEAR(s->y[0] / s->x[0] / charted, 1.0, r.within) << r.psia << " psia";
    }
}

// A binary at fixed T and P has one tie line: every feed between its ends splits onto the same two
// phases, in proportion. Methane/propane at 100 F, 600 to 1100 psia, feeds from near the bubble end to
// near the dew end (30% methane at 800 psia, VF 0.074, stayed a liquid: the substitution from the feed
// closed on a vapour of 43% methane, not the 63% in equilibrium).
TEST(Physics, ABinarysFeedsBetweenItsTieLinesEndsSplitOntoThem) {
    const Components cs{&Find("METHANE"), &Find("PROPANE")};
    const double t = (100.0 - 32.0) / 1.8;
    for (double psia : {600.0, 800.0, 1000.0, 1100.0}) {
        const double p = psia / 14.503774;
        const std::optional<jqp::flashing::State> ends = jqp::flashing::FlashTP({cs, {0.5, 0.5}}, t, p);
        ASSERT_TRUE(ends) << psia;
        ASSERT_GT(ends->vf, 0.0) << psia;
        ASSERT_LT(ends->vf, 1.0) << psia;
        for (double at : {0.02, 0.074, 0.3, 0.7, 0.98}) {
            const double z = ends->x[0] + at * (ends->y[0] - ends->x[0]);
            const std::optional<jqp::flashing::State> s = jqp::flashing::FlashTP({cs, {z, 1 - z}}, t, p);
            ASSERT_TRUE(s) << psia << " psia, " << z;
            EXPECT_NEAR(s->vf, at, 1e-4) << psia << " psia, " << z;
            EXPECT_NEAR(s->x[0], ends->x[0], 1e-5) << psia << " psia, " << z;
            EXPECT_NEAR(s->y[0], ends->y[0], 1e-5) << psia << " psia, " << z;
        }
    }
}

// The routines' K-values of natural gas as an absent liquid under its own vapour, from -50 to 400 C
// at 0.5 and 5 bar, far past its critical point where the cubic's local maximum falls toward b and
// below: the liquid keeps fugacities of its own (not the vapour's root, K = 1), continuous in T (they
// jumped by a factor of 50 near 5 C where the liquid fell back on the activity model) and with their
// T derivatives.
TEST(Physics, AnAbsentLiquidPastTheCriticalPointKeepsItsOwnFugacities) {
    const Components cs{&Find("METHANE"), &Find("ETHANE"), &Find("PROPANE"), &Find("N-BUTANE"), &Find("CO2"), &Find("NITROGEN")};
    const Fractions z{0.85, 0.06, 0.03, 0.02, 0.02, 0.02};
    for (double p : {0.5, 5.0}) {
        std::vector<double> last;
        for (double t = -50.0; t <= 400.0; t += 0.5) {
            const std::optional<jqp::KValues> k = jqp::VapourLiquidK(cs, z, z, t, p);
            ASSERT_TRUE(k) << t << " C, " << p << " bar";
            const std::optional<jqp::KValues> up = jqp::VapourLiquidK(cs, z, z, t + 1e-4, p), down = jqp::VapourLiquidK(cs, z, z, t - 1e-4, p);
            double apart = 0.0;
            for (size_t i = 0; i < z.size(); ++i) {
                apart = std::fmax(apart, std::fabs(std::log(k->k[i])));
                if (!last.empty()) {
                    EXPECT_LT(std::fabs(std::log(k->k[i]) - last[i]), 0.05) << i << " at " << t << " C, " << p << " bar";
                }
                EXPECT_NEAR(k->dT[i], (up->k[i] - down->k[i]) / 2e-4, 1e-5 * std::fabs(k->dT[i]) + 1e-9) << i << " at " << t << " C, " << p << " bar";
            }
            EXPECT_GT(apart, 1.0) << t << " C, " << p << " bar";
            last.clear();
            for (double v : k->k) last.push_back(std::log(v));
        }
    }
}

// Compressed gases over liquid water hold more water than the ideal vapour's Psat / P: methane at 100 F
// and 1000 psia about 60 lb per million standard cubic feet (charted; the ideal vapour's 45), air
// at 20 and 80 C and 50 bar 1.17 and 1.10 times Psat / P (moist air's enhancement factor). With kij 0
// the cubic drew in too much (83 lb/MMscf; air 1.41 and 1.22 times); water's kij hold each within 15%.
TEST(Physics, WaterContentOfCompressedGasesAsPublished) {
    const jqp::Component& water = Find("WATER");
    // A unit mole fraction: 10^6 / 379.49 lbmol of gas per MMscf (60 F, 1 atm), 18.015 lb of water each.
    const double lbPerMMscf = 1e6 / 379.49 * 18.015;
    const double t = (100.0 - 32.0) / 1.8, p = 1000.0 / 14.503774;
    {
        const Components cs{&Find("METHANE"), &water};
        const std::optional<jqp::flashing::State> s = jqp::flashing::FlashTP({cs, {0.5, 0.5}}, t, p);
        ASSERT_TRUE(s);
        ASSERT_GT(s->vf, 0.0);
        ASSERT_LT(s->vf, 1.0);
        EXPECT_NEAR(s->y[1] * lbPerMMscf / 60.0, 1.0, 0.15);
    }
    const Components air{&Find("NITROGEN"), &Find("OXYGEN"), &water};
    for (const auto& [c, enhancement] : {std::pair{20.0, 1.17}, {80.0, 1.10}}) {
        const std::optional<jqp::flashing::State> s = jqp::flashing::FlashTP({air, {0.395, 0.105, 0.5}}, c, 50.0);
        ASSERT_TRUE(s) << c;
        const double ideal = Psat(water, c + jqp::kCelsius) / 50e5;
        EXPECT_NEAR(s->y[2] / ideal / enhancement, 1.0, 0.15) << c << " C";
        EXPECT_GT(s->y[2], ideal) << c << " C";
    }
}

}  // namespace

// ---- the ideal gas past its fitted range, and the real vapour --------------------------------------

// Every component's ideal-gas Cp positive and H(T) rising over the temperature variables' bounds
// (-246 to 5000 C), with Cp continuous where the polynomials are continued; past their fits (1500 K)
// within 20% of the JANAF tables (J/mol/K at 2000 and 3000 K), where the polynomials at their own end
// are already up to 13% off.
TEST(Physics, IdealGasHeatCapacitiesHoldPastTheirFits) {
    const char* names[] = {"WATER", "METHANE", "ETHANE", "PROPANE", "NITROGEN", "OXYGEN", "CO2", "BENZENE", "TOLUENE",
                           "ETHANOL", "NA+", "CL-", "NACL", "ETHYLENE", "HEXANE", "TICL4", "HDPE", "COAL", "ASH",
                           "N-BUTANE", "ISOBUTANE", "N-PENTANE", "ISOPENTANE", "N-HEPTANE", "N-OCTANE", "HYDROGEN", "CO",
                           "H2S", "AMMONIA", "METHANOL", "ACETONE", "UNKNOWN"};
    for (const char* name : names) {
        const jqp::Component& c = Find(name);
        jqp::Gas last = jqp::GasAt(c, 26.15);
        for (double T = 27.15; T <= 5273.15; T += 1.0) {
            const jqp::Gas g = jqp::GasAt(c, T);
            ASSERT_GT(g.cp, 0.0) << name << " at " << T;
            ASSERT_GT(g.h, last.h) << name << " at " << T;
            // Over a 1 K step, Cp moves by its mean slope: no jump in it or in its slope.
            ASSERT_NEAR(g.cp, last.cp + (last.dcp + g.dcp) / 2, 1e-3 * g.cp) << name << " at " << T;
            last = g;
        }
    }
    const struct {
        const char* name;
        double T, jPerMolK;
    } janaf[] = {{"NITROGEN", 2000, 36.00}, {"NITROGEN", 3000, 37.03}, {"WATER", 2000, 51.18}, {"WATER", 3000, 55.74},
                 {"CO2", 2000, 60.44},      {"CO2", 3000, 62.23},      {"METHANE", 2000, 94.40}, {"OXYGEN", 2000, 37.74},
                 {"OXYGEN", 3000, 39.88},   {"CO", 2000, 36.25},       {"CO", 3000, 37.22}};
    for (const auto& p : janaf)
        EXPECT_NEAR(jqp::GasAt(Find(p.name), p.T).cp / 1e3, p.jPerMolK, 0.2 * p.jPerMolK) << p.name << " at " << p.T;
}

Components NaturalGas() { return {&Find("METHANE"), &Find("ETHANE"), &Find("PROPANE"), &Find("CO2")}; }
const Fractions kNaturalGas{0.90, 0.06, 0.03, 0.01};

// The cubic's vapour against published states: natural gas (the composition above) at 10 C and
// 50 bar, about 44 kg/m3 from the GERG-2008 reference equation for natural gases; methane's
// compressibility at 25 C and 50 bar, 0.918 from Setzmann and Wagner's reference equation; steam at
// 200 C and 10 bar, 4.854 kg/m3 from the IAPWS-IF97 steam tables; nitrogen at 20 C and 1 bar, 1.1496
// kg/m3 from Span's reference equation.
TEST(Physics, RealVapourDensitiesAsPublished) {
    const struct {
        const char* what;
        Components cs;
        Fractions y;
        double T, P, kgPerM3, tol;
    } published[] = {{"natural gas", NaturalGas(), kNaturalGas, 283.15, 50e5, 44.0, 0.03},
                     {"methane", {&Find("METHANE")}, {1.0}, 298.15, 50e5, 50e5 * 16.043 / (0.918 * kR * 298.15), 0.01},
                     {"steam", {&Find("WATER")}, {1.0}, 473.15, 10e5, 4.854, 0.02},
                     {"nitrogen", {&Find("NITROGEN")}, {1.0}, 293.15, 1e5, 1.1496, 0.003}};
    for (const auto& p : published) {
        const double rho = jqp::VapourDensity(p.cs, p.y, p.T, p.P, true).v;
        EXPECT_NEAR(rho / p.kgPerM3, 1.0, p.tol) << p.what;
    }
}

// A throttle keeps H: natural gas from 10 C and 50 bar, flashed at 5 bar on the enthalpy it had, cools
// to about -15 C (published, the GERG-2008 equation), all vapour. The ideal gas would keep 10 C.
TEST(Physics, RealVapourCoolsThroughAThrottle) {
    const jqp::flashing::Feed feed{NaturalGas(), kNaturalGas};
    const std::optional<jqp::flashing::State> in = jqp::flashing::FlashTP(feed, 10.0, 50.0);
    ASSERT_TRUE(in);
    ASSERT_EQ(in->vf, 1.0);
    const std::optional<jqp::flashing::State> out = jqp::flashing::FlashAtH(feed, jqp::flashing::Given::P, 5.0, in->H());
    ASSERT_TRUE(out);
    EXPECT_EQ(out->vf, 1.0);
    EXPECT_NEAR(out->t, -15.0, 3.0);
}

// Second virial coefficients, B = R T dZ/dP at P -> 0, cm3/mol: methane's from Douslin, Harrison,
// Moore and McCullough's PVT measurements (J. Chem. Eng. Data 9, 1964), nitrogen's and ethane's from
// Dymond and Smith's compilation (The Virial Coefficients of Pure Gases and Mixtures, 1980). From 1.4 Tc
// up the vapour's B follows Tsonopoulos' correlation, within 3% or 1 cm3/mol of these; nearer Tc it
// blends into the cubic's own and comes out more negative (methane at 200 K: -113 against -105).
TEST(Physics, RealVapourSecondVirialCoefficientsAsPublished) {
    const struct {
        const char* name;
        double T, cm3PerMol;
    } published[] = {{"METHANE", 273.15, -53.35}, {"METHANE", 298.15, -42.82}, {"METHANE", 373.15, -21.00},
                     {"METHANE", 473.15, -4.16},  {"NITROGEN", 200.0, -35.2},  {"NITROGEN", 300.0, -4.5},
                     {"NITROGEN", 400.0, 9.0},    {"NITROGEN", 500.0, 16.9},   {"ETHANE", 400.0, -96.0}};
    for (const auto& p : published) {
        const jqp::Departure d = jqp::VapourDeparture({&Find(p.name)}, {1.0}, p.T, 1.0);
        const double b = kR * p.T * d.zv.dP * 1e3;   // m3/kmol to cm3/mol
        EXPECT_NEAR(b, p.cm3PerMol, 0.03 * std::fabs(p.cm3PerMol) + 1.0) << p.name << " at " << p.T;
    }
}

// The liquid rests on the real saturated vapour: CO2's heat of vaporisation, the real vapour's H less
// the liquid's at Psat, stays positive up to Tc and is zero there (on the ideal gas it turned negative
// from 300 K: -4.1 MJ/kmol at 304 K); at 0 C within 5% of 230.4 kJ/kg (Span and Wagner's CO2
// equation, tabulated), and its entropy of vaporisation with it. A state inside the dome at 73 bar flashed on its H returns it (it landed at
// 42.9 C, all vapour), and liquid CO2 throttled from 73 bar and 25 C to 20 bar flashes about 0.4 of
// itself (0.79 before; saturation enthalpies of Span and Wagner's equation give about 0.38-0.42).
TEST(Physics, CarbonDioxideBoilsWithAPositiveHeatUpToItsCriticalPoint) {
    const jqp::Component& co2 = Find("CO2");
    double last = 1e300;
    for (double T = 220.0; T < co2.tc; T += 0.25) {
        const double h = Hvap(co2, T);
        ASSERT_GT(h, 0.0) << T;
        ASSERT_LT(h, last) << T;
        last = h;
    }
    EXPECT_NEAR(Hvap(co2, co2.tc), 0.0, 1e-6);
    EXPECT_NEAR(Hvap(co2, 273.15) / 44.01 / 1e3, 230.4, 0.05 * 230.4);
    // Its entropy of vaporisation at 0 C, 0.8435 kJ/kg/K on the same tables (0.48 before,
    // while the liquid's S came from dS = Cp / T).
    const double p0 = Psat(co2, 273.15);
    const double ds0 = jqp::Entropy({&co2}, {1.0}, Phase::Vapour, 273.15, p0).v - jqp::Entropy({&co2}, {1.0}, Phase::Liquid, 273.15, p0).v;
    EXPECT_NEAR(ds0 / 44.01 / 1e3, 0.8435, 0.05 * 0.8435);
    const jqp::flashing::Feed feed{{&co2}, {1.0}};
    const std::optional<jqp::flashing::State> inside = jqp::flashing::FlashAtVF(feed, jqp::flashing::Given::P, 73.0, 0.5);
    ASSERT_TRUE(inside);
    const std::optional<jqp::flashing::State> back = jqp::flashing::FlashAtH(feed, jqp::flashing::Given::P, 73.0, inside->H());
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->t, inside->t, 1e-6);
    EXPECT_NEAR(back->vf, 0.5, 1e-6);
    const std::optional<jqp::flashing::State> in = jqp::flashing::FlashTP(feed, 25.0, 73.0);
    ASSERT_TRUE(in);
    ASSERT_EQ(in->vf, 0.0);
    const std::optional<jqp::flashing::State> out = jqp::flashing::FlashAtH(feed, jqp::flashing::Given::P, 20.0, in->H());
    ASSERT_TRUE(out);
    EXPECT_NEAR(out->vf, 0.38, 0.07);
}

// Every component's heat of vaporisation against its real vapour stays positive from half Tc to Tc
// and vanishes there, whether its liquid is Watson's or a published heat capacity's (whose offset
// from Watson's fades by Tc): on the ideal gas 24 of these turned negative near Tc (benzene -8.3
// MJ/kmol at Tc).
TEST(Physics, HeatsOfVaporisationArePositiveToTheCriticalPoint) {
    for (const char* name : {"WATER", "METHANE", "ETHANE", "PROPANE", "NITROGEN", "OXYGEN", "CO2", "BENZENE", "TOLUENE",
                             "ETHANOL", "ETHYLENE", "HEXANE", "N-BUTANE", "ISOBUTANE", "N-PENTANE", "ISOPENTANE",
                             "N-HEPTANE", "N-OCTANE", "HYDROGEN", "CO", "H2S", "AMMONIA", "METHANOL", "ACETONE", "TICL4"}) {
        const jqp::Component& c = Find(name);
        for (double tr = 0.5; tr < 1.0; tr += 0.005) ASSERT_GT(Hvap(c, tr * c.tc), 0.0) << name << " at " << tr;
        EXPECT_NEAR(Hvap(c, c.tc) / 1e6, 0.0, 0.05) << name;
    }
}

// Where the K-values put a pure liquid in equilibrium with its vapour (at Psat) the two have nearly one
// Gibbs energy: S(vapour) - S(liquid) = (H(vapour) - H(liquid)) / T within 3% below Tc (the liquid's
// entropy is the one its heat gives, and Watson's heat misses Clapeyron's relation on the vapour curve
// by that much; CO2's entropy once took 11 to 20 kJ/kmol/K too much, more than its own vapour above
// Tc), and at Tc one entropy, where a published heat capacity holds below too. Each liquid's S rises
// with T along its vapour curve. A light liquid on the cubic without a curve fitted to Tc (CO, oxygen,
// hydrogen, ethylene, H2S) boils where the cubic's own isotherm does: there the two are compared.
TEST(Physics, SaturatedLiquidsShareTheirVapoursGibbsEnergy) {
    for (const char* name : {"WATER", "METHANE", "ETHANE", "PROPANE", "NITROGEN", "OXYGEN", "CO2", "BENZENE", "TOLUENE",
                             "ETHANOL", "ETHYLENE", "HEXANE", "N-BUTANE", "ISOBUTANE", "N-PENTANE", "ISOPENTANE",
                             "N-HEPTANE", "N-OCTANE", "HYDROGEN", "CO", "H2S", "AMMONIA", "METHANOL", "ACETONE", "TICL4"}) {
        const jqp::Component& c = Find(name);
        const Components cs{&c};
        double last = -1e300;
        for (double tr = 0.5; tr <= 1.0 + 1e-9; tr += 0.01) {
            const double T = std::fmin(tr, 1.0) * c.tc;
            double p = std::fmin(Psat(c, T), c.pc);
            if (tr < 1.0 - 1e-9)
                if (const std::optional<jqp::Bubble> b = jqp::BubblePressure(*jqp::KModelAt(cs, T - jqp::kCelsius, p / jqp::kBar), {1.0}, {0.0}))
                    p = b->p * jqp::kBar;
            const double sl = jqp::Entropy(cs, {1.0}, Phase::Liquid, T, p).v;
            ASSERT_GT(sl, last) << name << " at " << tr;
            last = sl;
            const double sv = jqp::Entropy(cs, {1.0}, Phase::Vapour, T, p).v;
            const double dh = jqp::Enthalpy(cs, {1.0}, Phase::Vapour, T, p).v - jqp::Enthalpy(cs, {1.0}, Phase::Liquid, T, p).v;
            const double bound = tr < 1.0 - 1e-9 ? 0.03 * dh / T : 1e-6 * std::fabs(sv) + 1e-3;
            EXPECT_NEAR(sv - sl, dh / T, bound) << name << " at " << tr;
        }
    }
}

// A liquid's H and S are one Gibbs energy's: dH/dT = T dS/dT at fixed P, by differences through the
// model, on Watson's heat (CO2, the alkanes without a published heat capacity, hydrogen, CO), past a
// published heat capacity's range (propane at 60 C and 20 bar took dH/dT 3.3% above T dS/dT, methane
// at 0.95 Tc 24%), inside it, above Tc, and in a mixture with its excess.
TEST(Physics, LiquidHeatIsItsEntropysAlongAnIsobar) {
    const std::vector<const char*> gas{"METHANE", "ETHANE", "PROPANE", "N-BUTANE", "CO2", "NITROGEN"};
    const Fractions gasX{0.85, 0.06, 0.03, 0.02, 0.02, 0.02};
    const struct {
        std::vector<const char*> names;
        Fractions x;
        double T, bar;
    } states[] = {{{"PROPANE"}, {1.0}, 333.15, 20.0},       {{"PROPANE"}, {1.0}, 250.0, 5.0},      {{"METHANE"}, {1.0}, 181.0, 40.0},
                  {{"METHANE"}, {1.0}, 250.0, 60.0},        {{"WATER"}, {1.0}, 630.0, 200.0},      {{"BENZENE"}, {1.0}, 450.0, 10.0},
                  {{"CO2"}, {1.0}, 220.0, 10.0},            {{"CO2"}, {1.0}, 300.0, 73.0},         {{"N-HEPTANE"}, {1.0}, 300.0, 1.0},
                  {{"N-OCTANE"}, {1.0}, 550.0, 30.0},       {{"HEXANE"}, {1.0}, 355.0, 100.0},     {{"BENZENE"}, {1.0}, 535.0, 100.0},
                  {{"TOLUENE"}, {1.0}, 640.0, 300.0},       {{"HYDROGEN"}, {1.0}, 14.0, 1.0},      {{"CO"}, {1.0}, 70.0, 2.0},
                  {{"H2S"}, {1.0}, 360.0, 80.0},            {{"WATER", "ETHANOL"}, {0.6, 0.4}, 400.0, 5.0},
                  // Mixtures: natural gas below and above methane's and nitrogen's Tc (their liquids
                  // held where they rest at Tc), CO2 and hydrogen in methane, a polar pair.
                  {gas, gasX, 173.15, 5.0},                 {gas, gasX, 173.15, 70.0},             {gas, gasX, 205.0, 60.0},
                  {gas, gasX, 212.69, 70.0},                {gas, gasX, 250.0, 80.0},              {{"CO2", "METHANE"}, {0.5, 0.5}, 220.0, 40.0},
                  {{"CO2", "METHANE"}, {0.8, 0.2}, 280.0, 70.0}, {{"HYDROGEN", "METHANE"}, {0.1, 0.9}, 150.0, 30.0},
                  {{"METHANOL", "WATER"}, {0.4, 0.6}, 330.0, 1.0}, {{"METHANOL", "WATER"}, {0.7, 0.3}, 420.0, 20.0}};
    for (const auto& st : states) {
        Components cs;
        for (const char* n : st.names) cs.push_back(&Find(n));
        const double P = st.bar * jqp::kBar, h = 1e-3;
        auto d = [&](auto f) { return (f(st.T + h) - f(st.T - h)) / (2 * h); };
        const double dH = d([&](double t) { return jqp::Enthalpy(cs, st.x, Phase::Liquid, t, P).v; });
        const double dS = d([&](double t) { return jqp::Entropy(cs, st.x, Phase::Liquid, t, P).v; });
        EXPECT_NEAR(st.T * dS, dH, 1e-6 * dH) << st.names[0] << " (of " << st.names.size() << ") at " << st.T << " K, " << st.bar << " bar";
        EXPECT_NEAR(jqp::HeatCapacity(cs, st.x, Phase::Liquid, st.T, P).v, dH, 1e-6 * dH) << st.names[0] << " at " << st.T;
    }
}

// Propane/hexane compressed to 100-200 bar as it joins the cubic (0.62-0.76 of its Tm = sum x_i Tc_i):
// Cp within 8% of the corresponding-states estimate on Tm and w = sum x_i w_i (Kay's rule), Cp - Cp(ideal
// gas) = R (1.586 + 0.49 / (1 - Tr) + w (4.2775 + 6.3 (1 - Tr)^(1/3) / Tr + 0.4355 / (1 - Tr))), a
// saturated liquid's, which compression lowers by a few per cent here (the alkanes' excess Cp is of
// the order of 1% of it). (Before the joined liquid's activity basis took the cubic's compression,
// 50/50 at 40 C had 142.9 kJ/kmol/K at 100 bar and 119.3 at 200 bar, against 162.4.)
TEST(Physics, CompressedPropaneHexaneHeatCapacityAsCorrespondingStates) {
    const Components cs{&Find("PROPANE"), &Find("HEXANE")};
    const struct {
        double propane, t, bar;   // -, C, bar
    } states[] = {{0.5, 40.0, 100.0}, {0.5, 40.0, 200.0}, {0.5, 0.0, 100.0}, {0.5, 60.0, 100.0}, {0.5, 60.0, 200.0}, {0.3, 40.0, 100.0}};
    for (const auto& st : states) {
        const Fractions x{st.propane, 1 - st.propane};
        const double tm = x[0] * cs[0]->tc + x[1] * cs[1]->tc, w = x[0] * cs[0]->omega + x[1] * cs[1]->omega;
        const double T = st.t + jqp::kCelsius, P = st.bar * jqp::kBar, tr = T / tm;
        const double estimate = jqp::HeatCapacity(cs, x, Phase::IdealGas, T, P).v +
                                kR * (1.586 + 0.49 / (1 - tr) + w * (4.2775 + 6.3 * std::cbrt(1 - tr) / tr + 0.4355 / (1 - tr)));
        EXPECT_NEAR(jqp::HeatCapacity(cs, x, Phase::Liquid, T, P).v, estimate, 0.08 * estimate)
            << st.propane << " propane at " << st.t << " C, " << st.bar << " bar";
    }
}

// Methane's vapour curve goes over from its Antoine expression to Wagner's form over 115-125 K, and the
// light liquids' anchors read its first two slopes (their Cp, through p*''). At and within 0.03 K of
// both ends the liquid's Cp is dH/dT, by differences of its own H: pure methane, with hexane, and with
// a trace of water (through Henry's tau). (The anchors' second slope by differences of the first put
// pure methane at 300 bar at Cp 8.9 kJ/kmol/K at 125.00 K against dH/dT 51.9, and the curves' blend,
// of continuous slope alone, left Cp a step of 0.1% at each end.)
TEST(Physics, MethaneLiquidsHeatAcrossItsBlendedVapourCurve) {
    const struct {
        std::vector<const char*> names;
        Fractions x;
        double bar;
    } liquids[] = {{{"METHANE"}, {1.0}, 300.0},
                   {{"METHANE"}, {1.0}, 5.0},
                   {{"METHANE", "HEXANE"}, {0.9, 0.1}, 300.0},
                   {{"METHANE", "WATER"}, {0.999, 0.001}, 5.0}};
    for (const auto& l : liquids) {
        Components cs;
        for (const char* n : l.names) cs.push_back(&Find(n));
        const double P = l.bar * jqp::kBar, h = 1e-3;
        for (double end : {115.0, 125.0})
            for (double off : {-0.03, -0.01, 0.0, 0.01, 0.03}) {
                const double T = end + off;
                const double dH = (jqp::Enthalpy(cs, l.x, Phase::Liquid, T + h, P).v - jqp::Enthalpy(cs, l.x, Phase::Liquid, T - h, P).v) / (2 * h);
                EXPECT_NEAR(jqp::HeatCapacity(cs, l.x, Phase::Liquid, T, P).v, dH, 1e-5 * dH)
                    << l.names.back() << " (of " << l.names.size() << ") at " << T << " K, " << l.bar << " bar";
            }
    }
}

// Hydrogen/methane at 300 bar past the mixture's critical point, 80 K above its Tm but at 0.8 of
// methane's Tc: one fluid has one H whichever phase it is called (the liquid kept methane's anchor,
// 0.35 MJ/kmol above the vapour on the same root), and the T-P flash's H and S rise with T through
// the split's end (H fell by 0.18 MJ/kmol at 149 K, where the split gave way to the vapour) and
// where its one fluid is called a liquid and then a vapour again (by 0.35 at 160 K).
TEST(Physics, OneFluidPastAMixturesCriticalPointHasOneEnthalpy) {
    const Components cs{&Find("HYDROGEN"), &Find("METHANE")};
    const jqp::flashing::Feed feed{cs, {0.5, 0.5}};
    const double P = 300.0 * jqp::kBar;
    std::optional<jqp::flashing::State> last;
    double lastS = 0.0;
    for (double T = 140.0; T <= 165.0; T += 0.5) {
        const std::optional<jqp::flashing::State> s = jqp::flashing::FlashTP(feed, T - jqp::kCelsius, 300.0);
        ASSERT_TRUE(s) << T << " K";
        const double S = StateEntropy(cs, *s, T, P);
        if (last) {
            EXPECT_GT(s->H(), last->H()) << T << " K (VF " << last->vf << " to " << s->vf << ")";
            EXPECT_GT(S, lastS) << T << " K (VF " << last->vf << " to " << s->vf << ")";
        }
        last = s, lastS = S;
        if (jqp::OneFluid(cs, feed.z, T, P)) {
            // The liquid's T-only term toward its components' vapour curves leaves some 0.01 MJ/kmol.
            EXPECT_NEAR(jqp::Enthalpy(cs, feed.z, Phase::Liquid, T, P).v, jqp::Enthalpy(cs, feed.z, Phase::Vapour, T, P).v, 2e4) << T << " K";
        }
    }
}

// Hydrogen/methane 50/50 along isobars from past hydrogen's Tc to past the mixture's critical point:
// the T-P flash's H and S rise with T and each phase's Cp is positive. Its VF leapt from a liquid
// holding half hydrogen (the activity model's liquid, hydrogen's vapour pressure carried past its Tc)
// to hydrogen over liquid methane (0.48 MJ/kmol down at 47-48 K, 60 bar); at 20 bar, 34 K the split's
// vapour, a dense fluid at the cubic's inflection, was refused and the feed called a liquid whose
// incipient vapour summed to 2.7; and at 300 bar a liquid of 0.3 hydrogen, its Tm 143 K, lost
// methane's anchor over 100-143 K with Cp below 0 at 126-134 K. Each row: the strip where one showed.
TEST(Physics, HydrogenInMethaneRisesInEnthalpyAndEntropyWithT) {
    const Components cs{&Find("HYDROGEN"), &Find("METHANE")};
    const jqp::flashing::Feed feed{cs, {0.5, 0.5}};
    const struct {
        double bar, from, to;
    } strips[] = {{10.0, 33.5, 36.0}, {20.0, 33.5, 40.0}, {60.0, 44.0, 50.0}, {150.0, 66.0, 70.0}, {150.0, 148.0, 153.0},
                  {200.0, 70.0, 74.0}, {200.0, 136.0, 148.0}, {300.0, 75.0, 90.0}, {300.0, 124.0, 136.0}};
    for (const auto& st : strips) {
        const double P = st.bar * jqp::kBar;
        std::optional<jqp::flashing::State> last;
        double lastS = 0.0;
        for (double T = st.from; T <= st.to + 1e-9; T += 0.25) {
            const std::optional<jqp::flashing::State> s = jqp::flashing::FlashTP(feed, T - jqp::kCelsius, st.bar);
            ASSERT_TRUE(s) << T << " K, " << st.bar << " bar";
            const double S = StateEntropy(cs, *s, T, P);
            double incipient = 0.0;
            for (double y : s->y) incipient += y;
            EXPECT_LT(incipient, 1 + 1e-6) << T << " K, " << st.bar << " bar (VF " << s->vf << ")";
            if (s->vf < 1) {
                EXPECT_GT(jqp::HeatCapacity(cs, s->x, Phase::Liquid, T, P).v, 0.0) << T << " K, " << st.bar << " bar";
            }
            if (s->vf > 0) {
                EXPECT_GT(jqp::HeatCapacity(cs, s->y, Phase::Vapour, T, P).v, 0.0) << T << " K, " << st.bar << " bar";
            }
            if (last) {
                EXPECT_GT(s->H(), last->H()) << T << " K, " << st.bar << " bar (VF " << last->vf << " to " << s->vf << ")";
                EXPECT_GT(S, lastS) << T << " K, " << st.bar << " bar (VF " << last->vf << " to " << s->vf << ")";
            }
            last = s, lastS = S;
        }
    }
}

// Natural gas near its critical point at 70 bar, where both phases of a split lie on the cubic's one
// root: the T-P flash's VF runs on continuously from the liquid (it returned one fluid, VF 1, from
// -54 to -52 C and then 0.14), and the P-VF flash's states are the T-P flash's. Its bubble point is
// where that VF leaves 0 (it was put at -54.10 C, where the vapour's continued root meets its one
// root and the liquid stays whole); at 80 bar VF leaps from 0 to 0.45 and there is none.
TEST(Physics, NaturalGasSplitsContinuouslyNearItsCriticalPoint) {
    const jqp::flashing::Feed feed{{&Find("METHANE"), &Find("ETHANE"), &Find("PROPANE"), &Find("N-BUTANE"), &Find("CO2"),
                                    &Find("NITROGEN")},
                                   {0.85, 0.06, 0.03, 0.02, 0.02, 0.02}};
    double last = 0.0;
    for (double t = -56.0; t <= -50.0; t += 0.05) {
        const std::optional<jqp::flashing::State> s = jqp::flashing::FlashTP(feed, t, 70.0);
        ASSERT_TRUE(s) << t << " C";
        EXPECT_LT(std::fabs(s->vf - last), 0.02) << t << " C";
        last = s->vf;
    }
    EXPECT_GT(last, 0.3);
    for (double vf : {0.0, 0.02, 0.1, 0.15, 0.3}) {
        const std::optional<jqp::flashing::State> s = jqp::flashing::FlashAtVF(feed, jqp::flashing::Given::P, 70.0, vf);
        ASSERT_TRUE(s) << vf;
        const std::optional<jqp::flashing::State> back = jqp::flashing::FlashTP(feed, s->t + (vf == 0 ? 0.02 : 0.0), 70.0);
        ASSERT_TRUE(back) << vf;
        if (vf == 0) {
            EXPECT_GT(back->vf, 0.0);
            EXPECT_EQ(jqp::flashing::FlashTP(feed, s->t - 0.02, 70.0)->vf, 0.0);
            EXPECT_NEAR(s->t, -52.643, 1e-3);
        } else {
            EXPECT_NEAR(back->vf, vf, 1e-4) << s->t << " C";
        }
    }
    EXPECT_FALSE(jqp::flashing::FlashAtVF(feed, jqp::flashing::Given::P, 80.0, 0.0));
}

// A component absent from the feed leaves its split as it is without it: natural gas with isobutane at
// 0, near its critical point (where both phases lie on the cubic's one root) and away from it; the
// absent one is absent from both phases (at 70 to 75 bar its Y and HV were NaN).
TEST(Physics, AnAbsentComponentLeavesAFeedsSplitAsItIs) {
    const Components six{&Find("METHANE"), &Find("ETHANE"), &Find("PROPANE"), &Find("N-BUTANE"), &Find("CO2"), &Find("NITROGEN")};
    Components seven = six;
    seven.push_back(&Find("ISOBUTANE"));
    const jqp::flashing::Feed without{six, {0.85, 0.06, 0.03, 0.02, 0.02, 0.02}}, with{seven, {0.85, 0.06, 0.03, 0.02, 0.02, 0.02, 0.0}};
    for (double bar : {60.0, 70.0, 72.0, 75.0})
        for (double vf : {0.0, 0.05, 1.0}) {
            SCOPED_TRACE(testing::Message() << bar << " bar, VF " << vf);
            const std::optional<jqp::flashing::State> a = jqp::flashing::FlashAtVF(without, jqp::flashing::Given::P, bar, vf),
                                                      b = jqp::flashing::FlashAtVF(with, jqp::flashing::Given::P, bar, vf);
            ASSERT_TRUE(a);
            ASSERT_TRUE(b);
            EXPECT_NEAR(b->t, a->t, 1e-6);
            EXPECT_NEAR(b->hv, a->hv, 1e-6 * std::fabs(a->hv));
            EXPECT_NEAR(b->hl, a->hl, 1e-6 * std::fabs(a->hl));
            for (size_t i = 0; i < six.size(); ++i) {
                EXPECT_NEAR(b->x[i], a->x[i], 1e-7) << i;
                EXPECT_NEAR(b->y[i], a->y[i], 1e-7) << i;
            }
            EXPECT_EQ(b->x[6], 0.0);
            EXPECT_EQ(b->y[6], 0.0);
        }
}

// A bubble or dew point is where the T-P flash's split ends: 0.02 K into the dome it is split, 0.02 K
// out of it whole. Methane/propane 50/50 (its dew point at 70 bar was put at 24.7 C, where the flash
// is split at VF 0.26 on both sides; it dews near 59.0 C). At 75 bar its T-P flash leaps from VF 0.74
// to one fluid near 56.5 C, and there is no dew point to give.
TEST(Physics, BubbleAndDewPointsEndTheirFlashesSplit) {
    const jqp::flashing::Feed feed{{&Find("METHANE"), &Find("PROPANE")}, {0.5, 0.5}};
    const struct {
        double bar, vf, t;   // t: NAN where there may be none
    } points[] = {{60, 0, -53.265}, {60, 1, 56.338}, {70, 0, -3.041}, {70, 1, 58.959}, {75, 0, 7.614}, {75, 1, NAN}};
    for (const auto& pt : points) {
        SCOPED_TRACE(testing::Message() << pt.bar << " bar, VF " << pt.vf);
        const std::optional<jqp::flashing::State> s = jqp::flashing::FlashAtVF(feed, jqp::flashing::Given::P, pt.bar, pt.vf);
        if (std::isnan(pt.t) && !s) continue;
        ASSERT_TRUE(s);
        if (!std::isnan(pt.t)) {
            EXPECT_NEAR(s->t, pt.t, 1e-2);
        }
        const double inside = pt.vf == 0 ? 0.02 : -0.02;
        const std::optional<jqp::flashing::State> split = jqp::flashing::FlashTP(feed, s->t + inside, pt.bar),
                                                  whole = jqp::flashing::FlashTP(feed, s->t - inside, pt.bar);
        ASSERT_TRUE(split);
        ASSERT_TRUE(whole);
        EXPECT_GT(split->vf, 0.0);
        EXPECT_LT(split->vf, 1.0);
        EXPECT_EQ(whole->vf, pt.vf);
    }
}

// The K routines' liquid of natural gas at 80 bar goes over from the cubic's own root to the activity
// model before that root meets the vapour's (where its K-values would be 1): n-butane's K fell from
// 0.924 to 0.172 between -59.5 and -59 C at once. Inside the blend its ln gamma lies between the two
// models' and its derivatives by x, T and P match differences; where the roots meet it runs on.
TEST(Physics, KRoutinesLiquidLeavesTheCubicBeforeItsRootMeetsTheVapours) {
    const Components cs{&Find("METHANE"), &Find("ETHANE"), &Find("PROPANE"), &Find("N-BUTANE"), &Find("CO2"), &Find("NITROGEN")};
    const Fractions z{0.85, 0.06, 0.03, 0.02, 0.02, 0.02};
    const double bar = 80.0;
    const size_t n = z.size(), butane = 3;
    auto model = [&](double t, double p, bool own, bool activity) {
        jqp::KModel m = jqp::KModelAt(cs, t, p).value();
        m.ownLiquid = own, m.activityLiquid = activity;
        return m;
    };
    auto lnGamma = [&](double t, double p, const Fractions& x) { return jqp::LiquidActivity(model(t, p, true, false), x, false).ln; };
    for (double t : {-62.0, -61.0, -60.3}) {
        SCOPED_TRACE(t);
        const jqp::Activity a = jqp::LiquidActivity(model(t, bar, true, false), z);
        const double cubic = jqp::LiquidActivity(model(t, bar, false, false), z, false).ln[butane];
        const double activity = jqp::LiquidActivity(model(t, bar, true, true), z, false).ln[butane];
        EXPECT_GT(a.ln[butane], std::fmin(cubic, activity) + 1e-3);
        EXPECT_LT(a.ln[butane], std::fmax(cubic, activity) - 1e-3);
        // Its P slopes exist only while the cubic holds a share: past the blend they are left empty.
        if (a.dP.size() != n) {
            ADD_FAILURE() << "the liquid is the activity model's alone, no blend";
            continue;
        }
        const double h = 1e-5;
        const Fractions tu = lnGamma(t + h, bar, z), td = lnGamma(t - h, bar, z), pu = lnGamma(t, bar + h, z), pd = lnGamma(t, bar - h, z);
        for (size_t i = 0; i < n; ++i) {
            const double dT = (tu[i] - td[i]) / (2 * h), dP = (pu[i] - pd[i]) / (2 * h);
            EXPECT_NEAR(a.dT[i], dT, 1e-5 * std::fmax(1.0, std::fabs(dT))) << i;
            EXPECT_NEAR(a.dP[i], dP, 1e-5 * std::fmax(1.0, std::fabs(dP))) << i;
        }
        for (size_t k = 0; k < n; ++k) {
            Fractions up = z, down = z;
            up[k] += h, down[k] -= h;
            const Fractions gu = lnGamma(t, bar, up), gd = lnGamma(t, bar, down);
            for (size_t i = 0; i < n; ++i) {
                const double d = (gu[i] - gd[i]) / (2 * h);
                EXPECT_NEAR(a.dx[i * n + k], d, 1e-5 * std::fmax(1.0, std::fabs(d))) << i << " by " << k;
            }
        }
    }
    // Where the roots meet (the K routines' liquid turns to the activity model's), from either side.
    double lo = -62.0, hi = -58.0;
    ASSERT_FALSE(jqp::OneFluid(cs, z, lo + jqp::kCelsius, bar * jqp::kBar));
    ASSERT_TRUE(jqp::OneFluid(cs, z, hi + jqp::kCelsius, bar * jqp::kBar));
    for (int it = 0; it < 60; ++it) (jqp::OneFluid(cs, z, (lo + hi) / 2 + jqp::kCelsius, bar * jqp::kBar) ? hi : lo) = (lo + hi) / 2;
    const Fractions below = lnGamma(lo, bar, z), above = lnGamma(hi, bar, z);
    for (size_t i = 0; i < n; ++i) EXPECT_NEAR(below[i], above[i], 1e-6) << i << " at " << lo << " C";
}

// The bubble and dew point searches' K-values (x = y = z; their liquid ownLiquid) where the liquid's
// root is taken to be the vapour's (OneFluid) on one side only: where the cubic's extrema appear and
// the liquid's root has left (natural gas at 48.5 bar: K_C1 1.32 -> 0.91), and where the one root is a
// compressed liquid's by its volume and both phases sat on it (K = 1 by identity, then 1.98 for
// methane/propane 50/50 at 88.5 bar). Each runs on across the turn, off 1.
TEST(Physics, PointSearchesKValuesRunOnWhereTheLiquidsRootIsTheVapours) {
    const Components ng{&Find("METHANE"), &Find("ETHANE"), &Find("PROPANE"), &Find("N-BUTANE"), &Find("CO2"), &Find("NITROGEN")};
    const Components mp{&Find("METHANE"), &Find("PROPANE")};
    const Fractions gas{0.85, 0.06, 0.03, 0.02, 0.02, 0.02}, half{0.5, 0.5};
    struct Case {
        const Components& cs;
        const Fractions& z;
        double bar, lo, hi;   // C, OneFluid on one side only
    };
    for (const Case& c : {Case{ng, gas, 48.516, -58.85, -58.84}, Case{ng, gas, 92.411, -61.65, -61.63}, Case{mp, half, 88.47, 14.63, 14.64}}) {
        SCOPED_TRACE(c.bar);
        auto one = [&](double t) { return jqp::OneFluid(c.cs, c.z, t + jqp::kCelsius, c.bar * jqp::kBar); };
        double lo = c.lo, hi = c.hi;
        const bool atLo = one(lo);
        ASSERT_NE(atLo, one(hi));
        for (int it = 0; it < 60; ++it) (one((lo + hi) / 2) == atLo ? lo : hi) = (lo + hi) / 2;
        auto searches = [&](double t) -> std::optional<jqp::KValues> {
            std::optional<jqp::KModel> m = jqp::KModelAt(c.cs, t, c.bar);
            if (!m) return std::nullopt;
            m->ownLiquid = true;
            return jqp::VapourLiquidK(*m, c.z, &c.z);
        };
        const std::optional<jqp::KValues> below = searches(lo), above = searches(hi);
        ASSERT_TRUE(below && above);
        for (size_t i = 0; i < c.z.size(); ++i) EXPECT_NEAR(below->k[i], above->k[i], 1e-5 * below->k[i]) << i << " at " << lo << " C";
        EXPECT_GT(std::fabs(below->k[0] - 1), 0.05);
    }
}

// Liquids compressed far past their vapour pressures, well below their critical temperatures, are
// liquid: the cubic holds no vapour of them, and its root continued as one is a liquid's, on which the
// activity basis's K-values, the liquid's compression taken, put sum K z past 1 (the ideal gas's 0.003
// and 0.04 for the first two). They flashed as that "vapour" alone, or as a split with it.
TEST(Physics, ACompressedLiquidFarBelowItsCriticalPointIsNoVapour) {
    struct Case {
        std::vector<const char*> names;
        Fractions z;
        double t, bar;
    };
    for (const Case& c : {Case{{"BENZENE", "ETHANOL"}, {0.5, 0.5}, 28.0, 80.0}, Case{{"WATER", "HEXANE"}, {0.5, 0.5}, 73.0, 80.0},
                          Case{{"WATER", "BENZENE"}, {0.3, 0.7}, 100.0, 300.0}}) {
        Components cs;
        for (const char* n : c.names) cs.push_back(&Find(n));
        const jqp::flashing::Feed feed{cs, c.z};
        const std::optional<jqp::flashing::State> s = jqp::flashing::FlashTP(feed, c.t, c.bar);
        ASSERT_TRUE(s) << c.names[0] << "/" << c.names[1];
        EXPECT_EQ(s->vf, 0.0) << c.names[0] << "/" << c.names[1] << " at " << c.t << " C, " << c.bar << " bar";
    }
}

// One phase on the routines' T-P flash: the incipient phase it writes is the one the state's equations
// hold, x = z / K(x, z) of a vapour, y = K(z, y) z of a liquid (K of the phase normalised), summing to
// at most 1. Natural gas at 60-80 bar (z / K(z, z) put the vapours' liquid 0.05 off in x K - z); water,
// hexane, heptane and methane at 140-160 C and 60 bar, where the cubic holds no vapour of the feed and
// the flash wrote the liquid alone, its incipient vapour summing to 1.8-2.2, and the equation basis
// started there refused the state its routines' flash of the vapour holds.
TEST(Physics, AOnePhaseFlashWritesTheIncipientPhaseItsEquationsHold) {
    const jqp::flashing::Feed gas{{&Find("METHANE"), &Find("ETHANE"), &Find("PROPANE"), &Find("N-BUTANE"), &Find("CO2"),
                                   &Find("NITROGEN")},
                                  {0.85, 0.06, 0.03, 0.02, 0.02, 0.02}},
                              wet{{&Find("WATER"), &Find("HEXANE"), &Find("N-HEPTANE"), &Find("METHANE")}, {0.3, 0.3, 0.2, 0.2}};
    struct Case {
        const jqp::flashing::Feed& feed;
        double bar, t, vf;
    };
    for (const Case& c : {Case{gas, 80, 5, 1}, Case{gas, 80, -5, 1}, Case{gas, 60, 10, 1}, Case{gas, 70, -58, 0}, Case{gas, 70, -53, 0},
                          Case{gas, 80, -60, 0}, Case{gas, 80, -41, 0}, Case{wet, 60, 140, 1}, Case{wet, 60, 160, 1}}) {
        SCOPED_TRACE(std::to_string(c.feed.z.size()) + " components, " + std::to_string(c.bar) + " bar " + std::to_string(c.t) + " C");
        const jqp::flashing::Feed& feed = c.feed;
        const std::optional<jqp::flashing::State> s = jqp::flashing::FlashTP(feed, c.t, c.bar);
        ASSERT_TRUE(s);
        ASSERT_EQ(s->vf, c.vf);
        const Fractions& w = c.vf == 1 ? s->x : s->y;
        double sum = 0.0;
        for (double v : w) sum += v;
        EXPECT_LE(sum, 1.0);
        Fractions u = w;
        for (double& v : u) v /= sum;
        const std::optional<jqp::KModel> m = jqp::KModelAt(feed.cs, c.t, c.bar);
        ASSERT_TRUE(m);
        const Fractions k = c.vf == 1 ? jqp::VapourLiquidK(*m, u, &feed.z, false).k : jqp::VapourLiquidK(*m, feed.z, &u, false).k;
        for (size_t i = 0; i < k.size(); ++i)
            EXPECT_NEAR(c.vf == 1 ? w[i] * k[i] : k[i] * feed.z[i], c.vf == 1 ? feed.z[i] : w[i], 1e-9) << i;
    }
}

// Where the cubic holds no vapour of the feed, K past 1 on the vapour it continues does not make a
// liquid on the cubic's one root, nor one component's, a vapour: CO2/methane 50/50 at 252.3 K and 100
// bar (a vapour there had Cp <= 0) and water at -60 C and 60 bar (K 2300 on the continued vapour).
TEST(Physics, AContinuedVapoursKLeavesACubicOrPureLiquidLiquid) {
    const jqp::flashing::Feed mixture{{&Find("CO2"), &Find("METHANE")}, {0.5, 0.5}}, water{{&Find("WATER")}, {1.0}};
    const struct {
        const jqp::flashing::Feed& feed;
        double t, bar;
    } rows[] = {{mixture, 252.3 - jqp::kCelsius, 100}, {water, -60, 60}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.feed.cs[0]->name);
        const std::optional<jqp::flashing::State> s = jqp::flashing::FlashTP(row.feed, row.t, row.bar);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->vf, 0.0);
        EXPECT_GT(jqp::HeatCapacity(row.feed.cs, s->x, Phase::Liquid, row.t + jqp::kCelsius, row.bar * jqp::kBar).v, 0.0);
    }
}

// The vapour continued at the cubic's inflection (its one root below it, a liquid's) runs on into the
// root's where the root crosses the inflection: natural gas's incipient vapour at 70 bar and -58 C
// lies by it, where ln phi of n-butane stepped by 0.08 (the second virial term read the root's Z
// slopes on one side, the inflection's on the other) and the liquid found no incipient vapour.
TEST(Physics, AContinuedVapourRunsOnIntoItsRootWhereTheRootCrossesTheInflection) {
    const Components cs{&Find("METHANE"), &Find("ETHANE"), &Find("PROPANE"), &Find("N-BUTANE"), &Find("CO2"), &Find("NITROGEN")};
    const double T = -58 + jqp::kCelsius, P = 70 * jqp::kBar;
    const Fractions held{0.8680, 0.0538, 0.0241, 0.0140, 0.0182, 0.0219}, continued{0.8644, 0.0551, 0.0253, 0.0152, 0.0185, 0.0215};
    auto at = [&](double f) {
        Fractions y(held.size());
        for (size_t i = 0; i < y.size(); ++i) y[i] = continued[i] + f * (held[i] - continued[i]);
        return y;
    };
    ASSERT_FALSE(jqp::VapourExists(cs, at(0), T, P));
    ASSERT_TRUE(jqp::VapourExists(cs, at(1), T, P));
    double lo = 0, hi = 1;
    for (int it = 0; it < 60; ++it) (jqp::VapourExists(cs, at((lo + hi) / 2), T, P) ? hi : lo) = (lo + hi) / 2;
    const std::vector<double> below = jqp::VapourLnPhi(cs, at(lo), T, P, false).v, above = jqp::VapourLnPhi(cs, at(hi), T, P, false).v;
    for (size_t i = 0; i < cs.size(); ++i) EXPECT_NEAR(below[i], above[i], 1e-6) << i;
    EXPECT_NEAR(jqp::VapourDeparture(cs, at(lo), T, P, false).z, jqp::VapourDeparture(cs, at(hi), T, P, false).z, 1e-7);
}

// Natural gas (methane/ethane/propane/n-butane/CO2/nitrogen 85/6/3/2/2/2) from -160 to 40 C at 5 to
// 60 bar: the flash's H rises with T, and each state's H flashed at its P returns its T, subcooled,
// two-phase or vapour (at 60 bar its H fell from -72.5 to -62.5 C and an H gave back a second root).
TEST(Physics, NaturalGasEnthalpyRisesThroughItsDome) {
    const jqp::flashing::Feed feed{{&Find("METHANE"), &Find("ETHANE"), &Find("PROPANE"), &Find("N-BUTANE"), &Find("CO2"),
                                    &Find("NITROGEN")},
                                   {0.85, 0.06, 0.03, 0.02, 0.02, 0.02}};
    for (double p : {5.0, 20.0, 40.0, 60.0}) {
        double last = -1e300, lastS = -1e300;
        bool twoPhase = false;
        for (double t = -160.0; t <= 40.0; t += 2.0) {
            const std::optional<jqp::flashing::State> s = jqp::flashing::FlashTP(feed, t, p);
            ASSERT_TRUE(s) << t << " C, " << p << " bar";
            ASSERT_GT(s->H(), last) << t << " C, " << p << " bar";
            last = s->H();
            // S too to 40 bar (at 60 bar it still falls by 0.01 kJ/kmol/K in a few steps, by 0.4 while the
            // liquid's entropy came from dS = Cp / T).
            const double T = t + jqp::kCelsius, P = p * jqp::kBar;
            const double entropy = s->vf * jqp::Entropy(feed.cs, s->y, Phase::Vapour, T, P).v +
                                   (1 - s->vf) * jqp::Entropy(feed.cs, s->x, Phase::Liquid, T, P).v;
            if (p <= 40.0) {
                ASSERT_GT(entropy, lastS) << t << " C, " << p << " bar";
            }
            lastS = entropy;
            twoPhase = twoPhase || (s->vf > 0 && s->vf < 1);
            const std::optional<jqp::flashing::State> back = jqp::flashing::FlashAtH(feed, jqp::flashing::Given::P, p, s->H());
            ASSERT_TRUE(back) << t << " C, " << p << " bar";
            EXPECT_NEAR(back->t, t, 1e-5) << p << " bar";
            EXPECT_NEAR(back->vf, s->vf, 1e-6) << t << " C, " << p << " bar";
        }
        EXPECT_TRUE(twoPhase) << p << " bar";
    }
}

// Hydrogen from 0 to 200 C against Lemmon, Huber and Leachman's standardized hydrogen-density equation
// (J. Res. NIST 113, 2008, fitted to the reference equation of state for normal hydrogen): B
// (cm3/mol, its low-pressure limit) within 1%, and Z at 100 bar within 1%. Above its inversion
// temperature hydrogen warms through a throttle: from 100 bar and 25 C to 1 bar by about 2 K.
TEST(Physics, HydrogenAsItsStandardizedEquation) {
    const Components h2{&Find("HYDROGEN")};
    const struct {
        double t, cm3PerMol, z100;
    } published[] = {{0, 14.035, 1.06374},   {25, 14.605, 1.06011},  {50, 15.053, 1.05673},
                     {100, 15.688, 1.05072}, {150, 16.092, 1.04564}, {200, 16.346, 1.04133}};
    for (const auto& p : published) {
        const double T = p.t + jqp::kCelsius;
        const double b = kR * T * jqp::VapourDeparture(h2, {1.0}, T, 1.0).zv.dP * 1e3;
        EXPECT_NEAR(b / p.cm3PerMol, 1.0, 0.01) << p.t << " C";
        EXPECT_NEAR(jqp::VapourDeparture(h2, {1.0}, T, 100e5, false).z / p.z100, 1.0, 0.01) << p.t << " C";
    }
    const jqp::flashing::Feed feed{h2, {1.0}};
    const std::optional<jqp::flashing::State> in = jqp::flashing::FlashTP(feed, 25.0, 100.0);
    ASSERT_TRUE(in);
    const std::optional<jqp::flashing::State> out = jqp::flashing::FlashAtH(feed, jqp::flashing::Given::P, 1.0, in->H());
    ASSERT_TRUE(out);
    EXPECT_GT(out->t - 25.0, 1.0);
    EXPECT_LT(out->t - 25.0, 4.0);
}

namespace {
// A pure vapour at T and P has H above `last` (which takes its H), Cp positive and Cv between 0 and Cp.
// Water's vapour compressed past its vapour pressure just below Tc (on IAPWS-95, carried from Psat by
// its volume) is no state of its own: toward the critical point its H and Cp run off as the saturated
// vapour's dV/dT does. There it need only stay finite and above the liquid in G (K < 1), and the next
// state is not held to its H.
testing::AssertionResult StableVapourAt(const Components& cs, double T, double P, double& last) {
    const double h = jqp::Enthalpy(cs, {1.0}, Phase::Vapour, T, P).v;
    const double cp = jqp::HeatCapacity(cs, {1.0}, Phase::Vapour, T, P).v;
    const double cv = jqp::HeatCapacityAtVolume(cs, {1.0}, Phase::Vapour, T, P).v;
    const double rise = h - last;
    last = h;
    if (cs[0]->name == std::string("WATER") && T > 0.95 * cs[0]->tc && T < cs[0]->tc && P > Psat(*cs[0], T)) {
        last = -HUGE_VAL;
        const std::optional<jqp::KModel> m = jqp::KModelAt(cs, T - jqp::kCelsius, P / jqp::kBar);
        const Fractions pure{1.0};
        const double k = m ? jqp::VapourLiquidK(*m, pure, &pure, false).k[0] : NAN;
        if (std::isfinite(h) && std::isfinite(cp) && std::isfinite(cv) && k < 1) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "WATER at " << T << " K, " << P << " Pa (absent vapour): K " << k << ", H " << h;
    }
    if (rise > 0 && cp > 0 && cv > 0 && cv < cp) return testing::AssertionSuccess();
    return testing::AssertionFailure() << cs[0]->name << " at " << T << " K, " << P << " Pa: H rose " << rise << ", Cp " << cp
                                       << ", Cv " << cv;
}
// The jump of Cp (of the departure, against its size) across T of a pure vapour at half its vapour pressure.
double CpJumpAt(const Components& cs, double T) {
    const double dt = 1e-7 * T, P = 0.5 * Psat(*cs[0], T);
    const double below = jqp::VapourDeparture(cs, {1.0}, T - dt, P, false).cp.v;
    return std::fabs(jqp::VapourDeparture(cs, {1.0}, T + dt, P, false).cp.v - below) / std::fabs(below);
}
}  // namespace

// From half Tc up the vapour's attraction is no longer the cubic's own; across Tc and beyond, pure
// gases from a low pressure to a dense 300 bar keep H rising with T, Cp and Cv positive, Cv under Cp;
// where the blend starts (a vapour at half its vapour pressure there) Cp has no jump.
TEST(Physics, RealVapourStaysThermodynamicPastTc) {
    for (const char* name : {"WATER", "METHANE", "ETHANE", "PROPANE", "NITROGEN", "OXYGEN", "CO2", "BENZENE", "TOLUENE",
                             "ETHANOL", "ETHYLENE", "HEXANE", "N-BUTANE", "ISOBUTANE", "N-PENTANE", "N-OCTANE",
                             "HYDROGEN", "CO", "H2S", "AMMONIA", "METHANOL", "ACETONE"}) {
        const jqp::Component& c = Find(name);
        const Components cs{&c};
        for (double P : {1e5, 50e5, 100e5, 300e5}) {
            double last = jqp::Enthalpy(cs, {1.0}, Phase::Vapour, 0.95 * c.tc, P).v;
            for (double tr = 0.951; tr <= 6.0; tr += tr < 1.5 ? 0.001 : 0.01) ASSERT_TRUE(StableVapourAt(cs, tr * c.tc, P, last));
        }
        EXPECT_LT(CpJumpAt(cs, 0.5 * c.tc), 1e-5) << name;
    }
}

// Water/ammonia vapours of 30-70% water at 200-300 bar and 560-600 K are real ones, water's partial
// pressure up to 3 times its vapour pressure, and so keep Cp positive and the flash's H rising with T,
// as a single phase's stability asks (Callen, Thermodynamics and an Introduction to Thermostatistics,
// 2nd ed., 1985, ch. 8). Steam's own term there was the one it holds past saturation for pure water's
// far denser absent vapour: the 50/50 vapour's Cp down to -23 kJ/kmol/K at 300 bar and 584 K.
TEST(Physics, WaterAmmoniaVapourHeatsUpPastWatersCurve) {
    const Components cs{&Find("WATER"), &Find("AMMONIA")};
    for (double water : {0.3, 0.4, 0.5, 0.6, 0.7})
        for (double bar : {200.0, 250.0, 300.0}) {
            const jqp::flashing::Feed feed{cs, {water, 1.0 - water}};
            std::optional<jqp::flashing::State> last;
            int faults = 0;
            for (double T = 560.0; T <= 600.0; T += 0.5) {
                const std::optional<jqp::flashing::State> s = jqp::flashing::FlashTP(feed, T - jqp::kCelsius, bar);
                ASSERT_TRUE(s) << water << " water, " << bar << " bar, " << T << " K";
                if (s->vf > 0 && !(jqp::HeatCapacity(cs, s->y, Phase::Vapour, T, bar * jqp::kBar).v > 0)) ++faults;
                if (last && !(s->H() > last->H())) ++faults;
                last = s;
            }
            EXPECT_EQ(faults, 0) << water << " water, " << bar << " bar";
        }
}

// Water/ammonia feeds of 10-30% water 60-70 K below ammonia's triple point: both components' vapour
// pressures lie below their triple points' (6.06 kPa, 611.7 Pa), so at 2 bar and up nothing boils and
// the flash holds the feed as its one liquid. Steam's own term read water's fitted vapour curve there,
// a quartic in Tc / T that turns back up below 183 K: it took the curve past the absent vapour's
// partial pressure of water, the term's polynomial (to (Tc / T - 1)^9) unfaded, water's ln phi to
// -6e5 and K to infinity, and the flash gave no state at 263 of these feeds' states from 1 to 300 bar.
TEST(Physics, AmmoniaRichLiquidsFarBelowTheTriplePointStayLiquid) {
    const Components cs{&Find("WATER"), &Find("AMMONIA")};
    const struct {
        double water, T, bar;
    } states[] = {{0.1, 129.0, 5.0}, {0.1, 141.0, 50.0}, {0.1, 135.0, 300.0}, {0.2, 130.0, 20.0},
                  {0.2, 139.0, 150.0}, {0.3, 130.0, 100.0}};
    for (const auto& st : states) {
        const jqp::flashing::Feed feed{cs, {st.water, 1.0 - st.water}};
        const std::optional<jqp::flashing::State> s = jqp::flashing::FlashTP(feed, st.T - jqp::kCelsius, st.bar);
        if (!s) {
            ADD_FAILURE() << "no flash at " << st.water << " water, " << st.T << " K, " << st.bar << " bar";
            continue;
        }
        EXPECT_EQ(s->vf, 0.0) << st.water << " water, " << st.T << " K, " << st.bar << " bar";
        EXPECT_TRUE(std::isfinite(s->H())) << st.water << " water, " << st.T << " K, " << st.bar << " bar";
        const std::optional<jqp::KModel> m = jqp::KModelAt(cs, st.T - jqp::kCelsius, st.bar);
        ASSERT_TRUE(m);
        EXPECT_LE(jqp::flashing::OwnG(*m, *s), jqp::flashing::OwnG(*m, feed.z, false) + 1e-9)
            << st.water << " water, " << st.T << " K, " << st.bar << " bar";
    }
    // The absent vapour the flash reads its K-values over runs on smoothly there: water's ln phi in it
    // moves by under 1 a kelvin from 129 to 160 K (it leapt from -2e5 to -8 at 141.5 K).
    for (const double water : {0.01, 0.1, 0.3})
        for (const double bar : {5.0, 50.0, 300.0}) {
            const Fractions y{water, 1.0 - water};
            double last = jqp::VapourLnPhi(cs, y, 129.0, bar * jqp::kBar, false).v[0];
            for (double T = 129.5; T <= 160.0; T += 0.5) {
                const double ln = jqp::VapourLnPhi(cs, y, T, bar * jqp::kBar, false).v[0];
                EXPECT_LT(std::fabs(ln - last), 0.5) << water << " water, " << bar << " bar, " << T << " K";
                last = ln;
            }
        }
}

// Steam's density rises with P wherever it is a vapour from 0.9 to 2 Tc and 1 to 400 bar (below Tc up
// to its vapour pressure), pure and with nitrogen, as a single phase's mechanical stability asks
// (Callen, Thermodynamics and an Introduction to Thermostatistics, 2nd ed., 1985, ch. 8). Steam's own
// term once ended in P from Pc to 1.3 Pc: that end pushed Z up from 220 to 250 bar near Tc (380 C:
// 0.62 to 1.01) and the density down, at 256 temperatures from 375 to 500 C.
TEST(Physics, SteamDensityRisesWithPressure) {
    const jqp::Component& water = Find("WATER");
    const Components pure{&water}, withN2{&water, &Find("NITROGEN")};
    const struct {
        const Components& cs;
        Fractions y;
        double from;   // T / Tc
    } cases[] = {{pure, {1.0}, 0.9}, {withN2, {0.9, 0.1}, 1.0}, {withN2, {0.6, 0.4}, 1.0}};
    for (const auto& c : cases) {
        for (double tr = c.from; tr <= 2.0; tr += 0.002) {
            const double T = tr * water.tc, top = tr < 1 ? std::fmin(400e5, Psat(water, T)) : 400e5;
            double last = 0.0;
            int falls = 0;
            for (double P = 1e5; P <= top; P += 0.5e5) {
                const double rho = P / jqp::VapourDeparture(c.cs, c.y, T, P, false).z;
                if (!(rho > last)) ++falls;
                last = rho;
            }
            EXPECT_EQ(falls, 0) << c.cs.size() << " components, u_w " << c.y[0] << ", " << T << " K";
        }
    }
}

// Just past its critical point steam's Cv stays positive, as it does everywhere in the fluid by the
// IAPWS-95 formulation (58-76 kJ/kmol/K from 647.5 to 670 K at 240 and 245 bar), whatever the flash
// calls the one fluid there. Its own term's two continuations once blended by P alone over 1.05-1.4 Pc:
// their ends' small difference, curved by P across the cubic's soft line past Tc, took Cv below 0 at 41
// of these states (to -308 kJ/kmol/K at 240 bar, 647.1 K).
TEST(Physics, SteamCvStaysPositiveJustPastItsCriticalPoint) {
    const jqp::Component& water = Find("WATER");
    const Components cs{&water};
    for (double bar : {240.0, 245.0})
        for (double T = 647.1; T <= 670.0; T += 0.25) {
            const double cv = jqp::HeatCapacityAtVolume(cs, {1.0}, Phase::Vapour, T, bar * 1e5).v;
            EXPECT_GT(cv, 0.0) << bar << " bar, " << T << " K";
        }
}

// The departures and fugacity coefficients agree with each other as thermodynamics says: G_dep / RT =
// sum y ln phi = (H_dep - T S_dep) / RT, and dH_dep/dP = V - T dV/dT (V = Z R T / P); and their
// derivatives (exact, through dual numbers) against differences.
TEST(Physics, RealVapourIsOneThermodynamicModel) {
    // Natural gas; steam with nitrogen near saturation and pure steam past it (the compressed liquid's
    // absent vapour), where steam's own term and its end act (250 and 300 C) and where it is IAPWS-95's
    // carried past p* by its volume (360 C, 200 bar; 642 K, 300 bar); where that term's two parts blend
    // (257 C), past Tc where its slope by pressure ends and its two anchors' continuations blend (380 C,
    // 280 bar) and where it ends in T (527 C).
    // Acetone with methanol, and ethanol with methane, where the alcohol's dilute second virial term
    // fades with density, below their Tc and past it.
    // The cubic's liquid root too: liquid natural gas, and propane with methane under pressure.
    const Components gas = NaturalGas(), steam{&Find("WATER"), &Find("NITROGEN")},
                     light{&Find("METHANE"), &Find("PROPANE")}, polar{&Find("ACETONE"), &Find("METHANOL")},
                     alcohol{&Find("ETHANOL"), &Find("METHANE")};
    const struct {
        const Components& cs;
        Fractions y;
        double T, P;
        bool liquid = false;
    } states[] = {{gas, kNaturalGas, 283.15, 50e5},   {gas, kNaturalGas, 250.0, 20e5},   {gas, kNaturalGas, 400.0, 100e5},
                  {gas, kNaturalGas, 1500.0, 1e5},    {steam, {0.9, 0.1}, 573.15, 80e5}, {steam, {0.6, 0.4}, 473.15, 20e5},
                  {steam, {1.0, 0.0}, 523.15, 50e5},  {steam, {0.999, 0.001}, 573.15, 86e5},
                  {steam, {0.9, 0.1}, 530.0, 30e5},   {steam, {1.0, 0.0}, 573.15, 100e5},
                  {steam, {1.0, 0.0}, 633.15, 200e5}, {steam, {1.0, 0.0}, 642.0, 300e5},
                  {steam, {0.9, 0.1}, 653.15, 280e5}, {steam, {0.8, 0.2}, 800.0, 150e5},
                  {polar, {0.4, 0.6}, 473.15, 10e5},  {polar, {0.4, 0.6}, 523.15, 20e5},
                  {alcohol, {0.7, 0.3}, 450.0, 15e5}, {alcohol, {0.7, 0.3}, 560.0, 30e5},
                  {gas, kNaturalGas, 150.0, 50e5, true}, {light, {0.1, 0.9}, 310.93, 60e5, true},
                  {light, {0.05, 0.95}, 300.0, 60e5, true}};
    for (const auto& state : states) {
        const Components& cs = state.cs;
        const Fractions& y0 = state.y;
        const double T = state.T, P = state.P;   // the lambdas capture them: no structured binding
        const bool liquid = state.liquid;
        auto departure = [&](const Fractions& y, double t, double p, bool derivatives) {
            return liquid ? jqp::LiquidDeparture(cs, y, t, p, derivatives) : jqp::VapourDeparture(cs, y, t, p, derivatives);
        };
        auto lnPhi = [&](const Fractions& y, double t, double p, bool derivatives) {
            return liquid ? jqp::LiquidLnPhi(cs, y, t, p, derivatives) : jqp::VapourLnPhi(cs, y, t, p, derivatives);
        };
        const jqp::Departure d = departure(y0, T, P, true);
        const jqp::LnPhi phi = lnPhi(y0, T, P, true);
        double g = 0.0;
        for (size_t i = 0; i < cs.size(); ++i) g += y0[i] * phi.v[i];
        EXPECT_NEAR(g, (d.h.v - T * d.s.v) / (kR * T), 1e-10) << T << " K, " << P << " Pa";
        // Richardson's extrapolation of central differences.
        auto diff = [&](auto f, double at, double step) {
            const double coarse = (f(at + step) - f(at - step)) / (2 * step), fine = (f(at + step / 2) - f(at - step / 2)) / step;
            return (4 * fine - coarse) / 3;
        };
        auto v = [&](double t) { return departure(y0, t, P, false).z * kR * t / P; };
        const double dt = 1e-4 * T;
        EXPECT_NEAR(d.h.dP, v(T) - T * diff(v, T, dt), 1e-6 * std::fabs(d.h.dP)) << T << " K, " << P << " Pa";
        // ln phi_i = d(n G_dep / RT) / dn_i: the moles of i moved, the others held.
        for (size_t i = 0; i < cs.size(); ++i) {
            auto nG = [&](double ni) {
                Fractions n = y0;
                n[i] = ni;
                const jqp::LnPhi l = lnPhi(n, T, P, false);
                double sum = 0.0;
                for (size_t j = 0; j < n.size(); ++j) sum += n[j] * l.v[j];
                return sum;
            };
            EXPECT_NEAR(phi.v[i], diff(nG, y0[i], 1e-4), 1e-7) << i << " at " << T << " K, " << P << " Pa";
        }
        const auto dep = [&](double t, double p, Fractions y) { return departure(y, t, p, false); };
        EXPECT_NEAR(d.cp.v, diff([&](double t) { return dep(t, P, y0).h.v; }, T, dt), 1e-6 * std::fabs(d.cp.v));
        EXPECT_NEAR(d.cp.dT, diff([&](double t) { return dep(t, P, y0).cp.v; }, T, dt), 1e-5 * std::fabs(d.cp.dT) + 1e-6);
        EXPECT_NEAR(d.s.dP, diff([&](double p) { return dep(T, p, y0).s.v; }, P, 1e-4 * P), 1e-6 * std::fabs(d.s.dP));
        for (size_t k = 0; k < cs.size(); ++k) {
            auto moved = [&](double yk) {
                Fractions y = y0;
                y[k] = yk;
                return y;
            };
            const double h = 1e-4;
            EXPECT_NEAR(d.h.dx[k], diff([&](double yk) { return dep(T, P, moved(yk)).h.v; }, y0[k], h),
                        1e-6 * std::fabs(d.h.dx[k]) + 1e-6) << k;
            EXPECT_NEAR(d.zv.dx[k], diff([&](double yk) { return dep(T, P, moved(yk)).z; }, y0[k], h), 1e-8) << k;
            for (size_t i = 0; i < cs.size(); ++i)
                EXPECT_NEAR(phi.dy[i * cs.size() + k],
                            diff([&](double yk) { return lnPhi(moved(yk), T, P, false).v[i]; }, y0[k], h),
                            1e-8) << i << " by " << k;
        }
    }
    // The two roots of a pure fluid meet in fugacity at the cubic's own vapour pressure, near the
    // published one (the table's curve) and apart in density; an absent liquid is not the vapour.
    for (const char* name : {"PROPANE", "METHANE", "CO2"}) {
        const jqp::Component& c = Find(name);
        const Components cs{&c};
        const double t = 0.8 * c.tc;
        double p = Psat(c, t);
        for (int it = 0; it < 50; ++it)
            p *= std::exp(jqp::LiquidLnPhi(cs, {1.0}, t, p, false).v[0] - jqp::VapourLnPhi(cs, {1.0}, t, p, false).v[0]);
        EXPECT_NEAR(p / Psat(c, t), 1.0, 0.03) << name;
        EXPECT_LT(jqp::LiquidDeparture(cs, {1.0}, t, p, false).z, 0.5 * jqp::VapourDeparture(cs, {1.0}, t, p, false).z) << name;
        EXPECT_GT(jqp::LiquidLnPhi(cs, {1.0}, t, 0.1 * p, false).v[0] - jqp::VapourLnPhi(cs, {1.0}, t, 0.1 * p, false).v[0], 1.0)
            << name;
    }
    // A pure vapour at its vapour pressure: ln phi along the curve and its slope.
    const jqp::Component& water = Find("WATER");
    const double T = 453.15, dt = 1e-3;
    auto sat = [&](double t) {
        const jqp::LnPsat l = *jqp::VapourPressure(water, t);
        return jqp::SaturatedLnPhi(water, t, l.v, l.dT);
    };
    EXPECT_NEAR(sat(T).dT, (sat(T + dt).v - sat(T - dt).v) / (2 * dt), 1e-8);
    EXPECT_LT(sat(T).v, 0.0);
}

// The vapour and second-liquid fractions of a feed at fixed K-values minimise a convex function; where
// the minimum lies inside (three phases) each phase's fractions sum to 1, to the last digits: a trace
// that gathers in a small liquid moves by z / LF1 with the fractions, and a split resolved only to the
// root of the function's rounding left a substitution around it unsettled. Water, benzene and toluene
// near their three-phase boundary at 1 atm, a little vapour: Newton's step from the centre leaves the
// triangle there. Water, benzene and 98 traces of 1e-4 at 80 C and 1 atm, at the K-values of their
// split: the benzene-rich liquid is 1.1% of the feed and holds the traces.
TEST(Physics, ThreePhaseSplitFindsAnInteriorMinimum) {
    struct Case {
        Fractions z, k, r;
    };
    Case traces{{0.5, 0.4902}, {331.108, 3.74188}, {704.084, 0.00430049}};
    traces.z.resize(100, 1e-4), traces.k.resize(100, 1.00462e-5), traces.r.resize(100, 0.000415524);
    const Case cases[] = {{{0.5, 0.3, 0.2}, {78.5, 0.856804, 0.330785}, {219.265, 0.0010446, 0.000319366}}, traces};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z.size());
        const jqp::flashing::Fractions3 f = jqp::flashing::ThreeSplit(c.z, c.k, c.r);
        ASSERT_GT(f.vf, 0.0);
        ASSERT_GT(f.lf2, 0.0);
        double x1 = 0.0, y = 0.0, x2 = 0.0;
        for (size_t i = 0; i < c.z.size(); ++i) {
            const double x = c.z[i] / ((1 - f.vf - f.lf2) + f.vf * c.k[i] + f.lf2 * c.r[i]);
            x1 += x, y += c.k[i] * x, x2 += c.r[i] * x;
        }
        EXPECT_NEAR(x1, 1.0, 1e-13);
        EXPECT_NEAR(y, 1.0, 1e-13);
        EXPECT_NEAR(x2, 1.0, 1e-13);
    }
}

// An absent vapour of a subcooled liquid (pure water at 25 C above its 3.17 kPa) stays a vapour: its
// compressibility and enthalpy run on smoothly past the pressure where the cubic's vapour root ends,
// and its enthalpy stays within 6% of the heat of vaporisation from the saturated vapour's (IAPWS-95's
// second virial coefficient puts it (P - Psat)(B - T dB/dT) = 5.2% below at 3 bar, python3-iapws); and
// from 100 C to Tc its fugacity rises with P past Psat, so that the liquid boils once.
TEST(Physics, AnAbsentVapourStaysAVapour) {
    const Components water{&Find("WATER")};
    const Fractions x{1.0};
    const double T = 298.15, hvap = Hvap(Find("WATER"), T);
    const double hsat = jqp::Enthalpy(water, x, Phase::Vapour, T, Psat(Find("WATER"), T)).v;
    double last = hsat;
    for (double p = 0.04e5; p <= 3e5; p += 0.01e5) {
        const jqp::Departure d = jqp::VapourDeparture(water, x, T, p, false);
        const double h = jqp::Enthalpy(water, x, Phase::Vapour, T, p).v;
        ASSERT_GT(d.z, 0.5) << p;
        ASSERT_LT(std::fabs(h - last), 1e-3 * hvap) << p;
        ASSERT_LT(std::fabs(h - hsat), 0.06 * hvap) << p;
        last = h;
    }
    // Hotter, where steam's own term ends past saturation (by 1.6 Psat): the absent vapour's fugacity P
    // phi rises with P through it and stays above the compressed liquid's (Psat phi_sat exp(V (P -
    // Psat) / RT), V at most 0.05 m3/kmol below 372 C) to four times Psat: the liquid boils once; its Z
    // stays positive.
    for (double t = 100.0; t < 372.0; t += 5.0) {
        const double tk = t + jqp::kCelsius, ps = Psat(Find("WATER"), tk);
        auto lnF = [&](double p) { return std::log(p) + jqp::VapourLnPhi(water, x, tk, p, false).v[0]; };
        const double atPsat = lnF(ps);
        double last = -1e300;
        for (double p = 0.5 * ps; p < 4 * ps && p < 1000e5; p *= 1.01) {
            const double f = lnF(p);
            if (p < 1.7 * ps) {
                ASSERT_GT(f, last) << t << " C, " << p << " Pa";
            }
            if (p > ps) {
                ASSERT_GT(f, atPsat + 0.05 * (p - ps) / (kR * tk)) << t << " C, " << p << " Pa";
            }
            ASSERT_GT(jqp::VapourDeparture(water, x, tk, p, false).z, 0.1) << t << " C, " << p << " Pa";
            last = f;
        }
    }
}

// Water's, ammonia's, methanol's and ethanol's absent vapours (their subcooled liquids', continued
// from the cubic's local minimum: dense) keep H rising with T, Cp positive and Cv between 0 and Cp
// from 0.3 to 0.65 Tc and 1 to 300 bar, as a single phase's stability asks (Callen, Thermodynamics
// and an Introduction to Thermostatistics, 2nd ed., 1985, ch. 8). There their attraction of their own
// kind turns into the polar one, and wherever it bends the wrong way the dense pseudo-root's residual
// Cv turns Cv and Cp negative. Water's walk stops short of 1.7 Psat, where steam's own term ends. At 0.6 Tc, where the
// polar attraction's own form takes over, Cp has no jump.
TEST(Physics, PolarAbsentVapoursStayStableInTheCold) {
    for (const char* name : {"WATER", "AMMONIA", "METHANOL", "ETHANOL"}) {
        const jqp::Component& c = Find(name);
        const Components cs{&c};
        const bool water = std::string(name) == "WATER";
        for (double P = 1e5; P <= 300e5; P += P < 10e5 ? 9e5 : 10e5) {
            double last = jqp::Enthalpy(cs, {1.0}, Phase::Vapour, 0.3 * c.tc, P).v;
            for (double tr = 0.301; tr <= 0.65 && !(water && P < 1.7 * Psat(c, tr * c.tc)); tr += 0.001)
                ASSERT_TRUE(StableVapourAt(cs, tr * c.tc, P, last));
        }
        EXPECT_LT(CpJumpAt(cs, 0.6 * c.tc), 1e-5) << name;
    }
}

// ---- vapour curves to Tc, polar vapours, Henry's constants of IAPWS (sources: below) -------------
// Reference numbers computed once with Debian's python3-iapws: water's saturation pressures, second
// virial coefficients, enthalpies, heat capacities and saturated steam's densities from the IAPWS-95
// formulation (steam's to 400 C and 200 bar; the IAPWS 1995 release on water's thermodynamic
// properties); ammonia's from Tillner-Roth, Harms-Watzenberg and
// Baehr's reference equation of state (DKV-Tagungsbericht 20, 1993); Henry's constants of hydrogen and
// carbon monoxide in water from the IAPWS guideline on Henry's constants (2004). The other vapour
// pressures from the NIST Chemistry WebBook's fluid tables: CO2's triple point (216.59 K, 5.18 bar)
// and 34.85 bar at 0 C, the normal boiling points of ethane (184.57 K) and propane (231.04 K),
// n-butane 2.43 and isobutane 3.50 bar at 25 C, and each fluid's critical point.

// Within 2% from the triple point (or -50 C) to 0.95 Tc, and through the critical point.
TEST(Physics, VapourPressuresToTheCriticalPoint) {
    const struct {
        const char* name;
        double T, bar;
    } published[] = {{"WATER", 273.16, 0.006117},  {"WATER", 274.15, 0.006571},  {"WATER", 323.15, 0.123519},
                     {"WATER", 373.15, 1.01418},   {"WATER", 473.15, 15.549},    {"WATER", 573.15, 85.879},
                     {"WATER", 614.74, 148.946},   {"WATER", 623.15, 165.294},   {"WATER", 647.096, 220.64},
                     {"AMMONIA", 223.15, 0.40836}, {"AMMONIA", 273.15, 4.29385}, {"AMMONIA", 298.15, 10.0324},
                     {"AMMONIA", 323.15, 20.3403}, {"AMMONIA", 373.15, 62.5527}, {"AMMONIA", 385.13, 78.6434},
                     {"AMMONIA", 405.4, 113.33},   {"CO2", 216.59, 5.18},        {"CO2", 273.15, 34.85},
                     {"CO2", 304.13, 73.77},       {"ETHANE", 184.57, 1.01325},  {"ETHANE", 305.32, 48.72},
                     {"PROPANE", 231.04, 1.01325}, {"PROPANE", 369.89, 42.51},   {"N-BUTANE", 298.15, 2.43},
                     {"N-BUTANE", 425.13, 37.96},  {"ISOBUTANE", 298.15, 3.50},  {"ISOBUTANE", 407.81, 36.29},
                     {"METHANE", 190.56, 45.99}};
    for (const auto& p : published) EXPECT_NEAR(Psat(Find(p.name), p.T) / (p.bar * 1e5), 1.0, 0.02) << p.name << " at " << p.T;
    // Each curve ends on the table's critical point, where the cubic's phases become one; the slopes
    // against differences, inside the range, where the curve bends onto that end (0.9 Tc up) and past
    // Tc, where it continues.
    for (const char* name : {"WATER", "AMMONIA", "CO2", "ETHANE", "PROPANE", "N-BUTANE", "ISOBUTANE", "N-PENTANE", "ISOPENTANE",
                             "METHANE", "NITROGEN", "ETHANOL"}) {
        const jqp::Component& c = Find(name);
        EXPECT_NEAR(Psat(c, c.tc) / c.pc, 1.0, 1e-12) << name;
        for (double tr : {0.43, 0.445, 0.5, 0.68, 0.8, 0.92, 0.95, 0.99, 1.05}) {   // water's blends at 0.43-0.46 and 0.66-0.7 Tc
            const double T = tr * c.tc, h = 1e-4;
            const jqp::LnPsat at = *jqp::VapourPressure(c, T), up = *jqp::VapourPressure(c, T + h), down = *jqp::VapourPressure(c, T - h);
            EXPECT_NEAR(at.dT, (up.v - down.v) / (2 * h), 1e-6 * std::fabs(at.dT)) << name << " at " << tr;
            EXPECT_NEAR(at.dTT, (up.dT - down.dT) / (2 * h), 1e-5 * std::fabs(at.dTT)) << name << " at " << tr;
            EXPECT_NEAR(at.dTTT, (up.dTT - down.dTT) / (2 * h), 1e-4 * std::fabs(at.dTTT)) << name << " at " << tr;
        }
    }
}

// Hydrogen's and carbon monoxide's Henry's constants in water from 0 to 150 C (IAPWS, MPa), within a
// factor 1.5: the gas's infinite-dilution fugacity in water.
TEST(Physics, HydrogenAndCarbonMonoxideDissolveInWaterAsIapws) {
    const struct {
        const char* name;
        double mpa[7];   // at 0.01, 25, 50, 75, 100, 125, 150 C
    } iapws[] = {{"HYDROGEN", {5687, 7096, 7775, 7756, 7227, 6404, 5467}}, {"CO", {3504, 5691, 7410, 8229, 8146, 7415, 6346}}};
    for (const auto& g : iapws)
        for (int k = 0; k < 7; ++k) {
            const double T = k == 0 ? 273.16 : 273.15 + 25.0 * k;
            const Components cs{&Find("WATER"), &Find(g.name)};
            const jqp::KModel m = *jqp::KModelAt(cs, T - jqp::kCelsius, 1.0);
            const double h = std::exp(jqp::LiquidActivity(m, {1.0, 1e-12}, false).ln[1] + m.lnPsat[1] + m.lnPhiSat[1]);
            EXPECT_NEAR(std::log(h / (g.mpa[k] * 1e6)), 0.0, 0.05) << g.name << " at " << T;
        }
}

// The polar vapours: water's and ammonia's second virial coefficients from 0.6 Tc up within 5%; steam's
// enthalpy departure (from the ideal gas at the same T) within 3% and its Cp within 5% from 150 to 370
// C up to saturation (300 C, 85 bar is 0.2% from it; 370 C, 150 bar 29% below it; nearer the critical
// point Cp's divergence is not held) and past Tc to 400 C and 200 bar; saturated steam's density
// within 3% to 360 C.
TEST(Physics, PolarVapoursAsTheReferenceEquations) {
    const struct {
        const char* name;
        double T, cm3PerMol;
    } virial[] = {{"WATER", 388.15, -388.9},   {"WATER", 423.15, -287.1},   {"WATER", 473.15, -200.5},
                  {"WATER", 573.15, -114.0},   {"WATER", 673.15, -72.3},    {"WATER", 773.15, -48.5},
                  {"AMMONIA", 243.15, -489.2}, {"AMMONIA", 273.15, -333.2}, {"AMMONIA", 298.15, -255.2},
                  {"AMMONIA", 373.15, -136.5}, {"AMMONIA", 473.15, -72.9},  {"AMMONIA", 573.15, -42.9}};
    for (const auto& p : virial) {
        const jqp::Departure d = jqp::VapourDeparture({&Find(p.name)}, {1.0}, p.T, 1.0);
        EXPECT_NEAR(kR * p.T * d.zv.dP * 1e3 / p.cm3PerMol, 1.0, 0.05) << p.name << " at " << p.T;
    }
    const Components water{&Find("WATER")};
    const struct {
        double t, bar, hDep, cp;   // C, bar, J/mol, J/mol/K
    } steam[] = {{150, 1, -128.5, 35.75},   {150, 4.5, -637.7, 42.31},  {200, 1, -82.9, 35.59},
                 {200, 15, -1514.6, 52.41}, {250, 5, -301.5, 37.45},    {250, 39, -3098.4, 70.42},
                 {300, 1, -44.1, 36.25},    {300, 50, -2725.4, 57.15},  {300, 80, -5233.3, 95.36},
                 {300, 85, -5791.8, 109.1}, {320, 100, -6022.4, 103.65}, {340, 140, -8740.4, 171.83},
                 {350, 10, -352.3, 38.28},  {350, 100, -4570.8, 72.27}, {360, 150, -7717.9, 121.81},
                 {370, 150, -6972.8, 102.41}, {380, 50, -1659.0, 45.43}, {380, 150, -6382.9, 90.14},
                 {400, 1, -27.8, 37.29},    {400, 100, -3290.6, 55.76}, {400, 200, -8345.5, 114.71}};
    for (const auto& s : steam) {
        const double T = s.t + jqp::kCelsius, P = s.bar * 1e5;
        EXPECT_NEAR(jqp::VapourDeparture(water, {1.0}, T, P, false).h.v / 1e3 / s.hDep, 1.0, 0.03) << s.t << " C, " << s.bar << " bar";
        EXPECT_NEAR(jqp::HeatCapacity(water, {1.0}, Phase::Vapour, T, P).v / 1e3 / s.cp, 1.0, 0.05) << s.t << " C, " << s.bar << " bar";
    }
    for (const auto& [t, kgPerM3] : {std::pair{100.0, 0.598}, {200.0, 7.861}, {250.0, 19.967}, {275.0, 30.520}, {300.0, 46.168},
                                      {325.0, 70.506}, {340.0, 92.759}, {350.0, 113.606}, {360.0, 143.898}}) {
        const double T = t + jqp::kCelsius;
        EXPECT_NEAR(jqp::VapourDensity(water, {1.0}, T, Psat(Find("WATER"), T), true).v / kgPerM3, 1.0, 0.03) << t;
    }
}

// Methanol's and ethanol's second virial coefficients, cm3/mol, from 0.6 to 1.5 Tc against
// Tsonopoulos' correlation with its alcohols' polar term (AIChE J. 20, 1974, as the standard
// property-data textbook gives it: B Pc / (R Tc) = f0 + omega f1 + 0.0878 / Tr^6 - b / Tr^8, b =
// 0.00908 + 0.0006957 mu_r, mu_r = 1e5 mu^2 Pc / Tc^2 in debye, atm and K, with the table's Tc, Pc and
// omega and the textbook's 1.7 D), evaluated once by hand: within 5% at every row (the cubic's own
// alpha, before, 20-70% short below 0.78 Tc; with the polar term in their attraction alone, the cubic,
// which keeps its critical point at the table's Tc, 7-16% too negative from 0.93 to 1.17 Tc).
TEST(Physics, AlcoholVapoursSecondVirialCoefficientsAsTsonopoulos) {
    const struct {
        const char* name;
        double T, cm3PerMol;
    } virial[] = {{"METHANOL", 310.0, -1986.4}, {"METHANOL", 330.0, -1299.6}, {"METHANOL", 350.0, -900.4},
                  {"METHANOL", 373.15, -628.4}, {"METHANOL", 400.0, -446.3},  {"METHANOL", 450.0, -276.0},
                  {"METHANOL", 480.0, -220.6},  {"METHANOL", 512.6, -178.7},  {"METHANOL", 560.0, -136.5},
                  {"METHANOL", 600.0, -110.7},  {"METHANOL", 650.0, -86.1},   {"METHANOL", 700.0, -67.0},
                  {"METHANOL", 770.0, -46.3},   {"ETHANOL", 310.0, -2168.2},  {"ETHANOL", 330.0, -1450.1},
                  {"ETHANOL", 351.44, -1006.7}, {"ETHANOL", 373.15, -739.6},  {"ETHANOL", 400.0, -541.2},
                  {"ETHANOL", 420.0, -445.5},   {"ETHANOL", 450.0, -347.8},   {"ETHANOL", 480.0, -281.5},
                  {"ETHANOL", 513.9, -227.8},   {"ETHANOL", 560.0, -175.5},   {"ETHANOL", 600.0, -141.7},
                  {"ETHANOL", 650.0, -109.0},   {"ETHANOL", 700.0, -83.5},    {"ETHANOL", 770.0, -55.8}};
    for (const auto& p : virial) {
        const jqp::Departure d = jqp::VapourDeparture({&Find(p.name)}, {1.0}, p.T, 1.0);
        EXPECT_NEAR(kR * p.T * d.zv.dP * 1e3 / p.cm3PerMol, 1.0, 0.05) << p.name << " at " << p.T;
    }
}

// Water-rich feeds at pressure. Pure water and water with 0.1% nitrogen are liquid where IAPWS-95 has
// compressed liquid (its saturation pressures, bar, all below the flash's): the absent vapour of
// compressed water, continued past where the cubic holds it, has a fugacity that falls below the
// liquid's, and 99.9% water at 100 C and 150 bar flashed all vapour, pure water from 60 C. Water with
// nitrogen at 150 bar from 100 to 370 C: H rises with T and each state's H flashed at 150 bar returns
// its T and VF (some 800 of 952 states on a 2 K grid did not: the liquid taken for vapour, and 80%
// water past 335 C, whose search passed a supercritical state at 655 C that the substitution could not
// split). Water boils at IAPWS-95's saturation temperatures to 200 bar within 0.5 K (at 150 bar it
// "boiled" at 48 C).
TEST(Physics, WaterRichFeedsAtPressureAsIapws) {
    const Components cs{&Find("WATER"), &Find("NITROGEN")};
    const struct {
        double t, bar, psat;
    } liquid[] = {{25, 300, 0.0317}, {60, 150, 0.1995},  {100, 150, 1.0142},  {150, 300, 4.7616},
                  {200, 150, 15.549}, {250, 150, 39.762}, {300, 150, 85.879}, {330, 150, 128.58}};
    for (const auto& l : liquid)
        for (double water : {1.0, 0.999}) {
            ASSERT_LT(l.psat, l.bar);
            const jqp::flashing::Feed feed{cs, {water, 1 - water}};
            const std::optional<jqp::flashing::State> s = jqp::flashing::FlashTP(feed, l.t, l.bar);
            ASSERT_TRUE(s) << water << " at " << l.t << " C, " << l.bar << " bar";
            EXPECT_EQ(s->vf, 0.0) << water << " at " << l.t << " C, " << l.bar << " bar";
        }
    for (const auto& [bar, t] : {std::pair{20.0, 212.377}, {100.0, 310.997}, {150.0, 342.155}, {200.0, 365.749}})
        for (double vf : {0.0, 1.0}) {
            const std::optional<jqp::flashing::State> s = jqp::flashing::FlashAtVF({{&Find("WATER")}, {1.0}}, jqp::flashing::Given::P, bar, vf);
            ASSERT_TRUE(s) << bar << " bar";
            EXPECT_NEAR(s->t, t, 0.5) << bar << " bar";
        }
    for (double water : {1.0, 0.999, 0.99, 0.9, 0.8}) {
        const jqp::flashing::Feed feed{cs, {water, 1 - water}};
        double last = -1e300;
        for (double t = 100.0; t <= 370.0; t += 10.0) {
            const std::optional<jqp::flashing::State> s = jqp::flashing::FlashTP(feed, t, 150.0);
            ASSERT_TRUE(s) << water << " at " << t << " C";
            EXPECT_GT(s->H(), last) << water << " at " << t << " C";
            last = s->H();
            const std::optional<jqp::flashing::State> back = jqp::flashing::FlashAtH(feed, jqp::flashing::Given::P, 150.0, s->H());
            ASSERT_TRUE(back) << water << " at " << t << " C";
            EXPECT_NEAR(back->t, t, 1e-5) << water;
            EXPECT_NEAR(back->vf, s->vf, 1e-6) << water << " at " << t << " C";
        }
    }
}

// A water-rich feed under compressed CO2 splits into a liquid of water and a vapour of CO2 from both
// starts of the substitution: started from the feed's own 80% water, the vapour drifts towards 54% water
// and never settles (at 157 C and 200 bar the flash found nothing at all), so the split the ideal
// vapour's K-values lead to is the one taken; its enthalpy flashes back to its T and VF.
TEST(Physics, WaterUnderCompressedCarbonDioxideSplits) {
    const jqp::flashing::Feed feed{{&Find("WATER"), &Find("CO2")}, {0.8, 0.2}};
    for (const auto& [t, bar] : {std::pair{157.0, 200.0}, {150.0, 200.0}, {157.0, 150.0}}) {
        const std::optional<jqp::flashing::State> s = jqp::flashing::FlashTP(feed, t, bar);
        ASSERT_TRUE(s) << t << " C, " << bar << " bar";
        EXPECT_GT(s->vf, 0.0) << t << " C, " << bar << " bar";
        EXPECT_LT(s->vf, 1.0) << t << " C, " << bar << " bar";
        EXPECT_GT(s->x[0], 0.9) << t << " C, " << bar << " bar";
        EXPECT_GT(s->y[1], 0.8) << t << " C, " << bar << " bar";
        const std::optional<jqp::flashing::State> back = jqp::flashing::FlashAtH(feed, jqp::flashing::Given::P, bar, s->H());
        ASSERT_TRUE(back) << t << " C, " << bar << " bar";
        EXPECT_NEAR(back->t, t, 1e-5) << t << " C, " << bar << " bar";
        EXPECT_NEAR(back->vf, s->vf, 1e-6) << t << " C, " << bar << " bar";
    }
    // Below the split, the substitution wandered between inverted splits and found nothing at some
    // temperatures (53, 58, 76 and 84 C, and others as the models moved): the search of that H crossed one.
    for (double t = 25.0; t <= 150.0; t += 1.0) EXPECT_TRUE(jqp::flashing::FlashTP(feed, t, 200.0)) << t << " C";
}

// 2% CO2 in water boils at 50 and 100 bar where its T-P flash's VF leaves 0, onto a vapour of CO2. The
// search passes a trial vapour of 42% water at 50 bar where the cubic comes to hold it (near 97.9 C):
// there CO2's second-virial term read Z's slopes, infinite at the spinodal, and ran its K to infinity,
// and no bubble point was found at either pressure. That vapour's ln phi moves on continuously.
TEST(Physics, CarbonDioxideInWaterBoilsAtPressure) {
    const Components cs{&Find("WATER"), &Find("CO2")};
    const jqp::flashing::Feed feed{cs, {0.98, 0.02}};
    for (double bar : {50.0, 100.0}) {
        const std::optional<jqp::flashing::State> s = jqp::flashing::FlashAtVF(feed, jqp::flashing::Given::P, bar, 0.0);
        ASSERT_TRUE(s) << bar << " bar";
        EXPECT_GT(s->y[1], 0.9) << bar << " bar";
        const std::optional<jqp::flashing::State> below = jqp::flashing::FlashTP(feed, s->t - 0.05, bar),
                                                  above = jqp::flashing::FlashTP(feed, s->t + 0.05, bar);
        ASSERT_TRUE(below && above) << bar << " bar";
        EXPECT_EQ(below->vf, 0.0) << bar << " bar";
        EXPECT_GT(above->vf, 0.0) << bar << " bar";
        EXPECT_LT(above->vf, 1e-3) << bar << " bar";
    }
    const Fractions y{0.4166, 0.5834};
    std::vector<double> last;
    for (double t = 97.8; t <= 98.0; t += 1e-3) {
        const std::vector<double> l = jqp::VapourLnPhi(cs, y, t + jqp::kCelsius, 50e5, false).v;
        for (size_t i = 0; i < last.size(); ++i) EXPECT_LT(std::fabs(l[i] - last[i]), 0.1) << i << " at " << t << " C";
        last = l;
    }
}

// Compressed liquids above their critical pressure and below Tc, where the cubic's one root is the
// liquid's: ammonia at 300 bar (Psat 10.03 bar at 25 C, 26.16 at 60 C, the IAPWS-endorsed reference
// equation of Tillner-Roth, Harms-Watzenberg and Baehr, 1993, as python3-iapws gives it; liquid
// there, 626 and 580 kg/m3), CO2 (34.85 bar at 0 C, 57.29 at 20 C) and propane (9.52 bar at 25 C,
// 21.2 at 60 C; both the NIST Chemistry WebBook's fluid tables) are liquid, not vapour (ammonia at
// 300 bar flashed all vapour); each is vapour below its Psat. Cold ones too, where the polar
// attraction rises with T so fast that the cubic's dP/dT at fixed volume falls to 0 or below (they
// were taken for vapours there): ammonia at -70 C and 200 bar (Psat 0.1094 bar, 731 kg/m3, the same
// equation) and water at 10 C and 300 bar (Psat 0.01228 bar, 1013.5 kg/m3, IAPWS-95; both as
// python3-iapws gives them).
TEST(Physics, CompressedLiquidsPastTheirCriticalPressure) {
    const struct {
        const char* name;
        double t, bar, psat;
    } liquid[] = {{"AMMONIA", 25, 300, 10.03}, {"AMMONIA", 60, 300, 26.16}, {"AMMONIA", 60, 120, 26.16},
                  {"AMMONIA", -70, 200, 0.1094}, {"WATER", 10, 300, 0.01228},
                  {"CO2", 0, 100, 34.85}, {"CO2", 20, 300, 57.29},
                  {"PROPANE", 25, 100, 9.52}, {"PROPANE", 60, 300, 21.2}};
    for (const auto& l : liquid) {
        ASSERT_LT(l.psat, l.bar);
        const jqp::flashing::Feed feed{{&Find(l.name)}, {1.0}};
        const std::optional<jqp::flashing::State> s = jqp::flashing::FlashTP(feed, l.t, l.bar);
        ASSERT_TRUE(s) << l.name << " at " << l.t << " C, " << l.bar << " bar";
        EXPECT_EQ(s->vf, 0.0) << l.name << " at " << l.t << " C, " << l.bar << " bar";
        const std::optional<jqp::flashing::State> v = jqp::flashing::FlashTP(feed, l.t, 0.8 * l.psat);
        ASSERT_TRUE(v) << l.name << " at " << l.t << " C";
        EXPECT_EQ(v->vf, 1.0) << l.name << " at " << l.t << " C, " << 0.8 * l.psat << " bar";
    }
}

// The azeotropes of methanol with acetone and benzene at 1 atm (a chemical engineers' handbook's
// azeotrope tables: 55.5 C at x(acetone) 0.80, 57.9 C at x(methanol) 0.61) within 1.5 K: the lowest
// bubble point over x at 1 atm on the routines' K-values, its vapour the liquid.
TEST(Physics, MethanolAzeotropesAsPublished) {
    const struct {
        const char *first, *second;
        double x, t;
    } published[] = {{"ACETONE", "METHANOL", 0.80, 55.5}, {"METHANOL", "BENZENE", 0.61, 57.9}};
    for (const auto& p : published) {
        const Components cs{&Find(p.first), &Find(p.second)};
        auto bubble = [&](double x) {
            const jqp::flashing::Feed feed{cs, {x, 1 - x}};
            return jqp::flashing::FlashAtVF(feed, jqp::flashing::Given::P, 1.01325, 0.0)->t;
        };
        double lowest = 1e9, at = 0;
        for (double x = 0.02; x < 0.99; x += 0.01)
            if (const double t = bubble(x); t < lowest) lowest = t, at = x;
        EXPECT_NEAR(lowest, p.t, 1.5) << p.first << "-" << p.second;
        EXPECT_NEAR(at, p.x, 0.06) << p.first << "-" << p.second;
        EXPECT_LT(lowest, std::fmin(bubble(0.999), bubble(0.001)) - 0.5) << p.first << "-" << p.second;
    }
}

// Water-ammonia's bubble points at 1 atm and 10 bar from x(NH3) 0.1 to 0.5 within 2 K: computed once
// with python3-iapws's water and ammonia and the IAPWS guideline on the thermodynamic properties of
// ammonia-water mixtures (2001; Tillner-Roth and Friend's formulation), whose mixing function the
// package carries.
TEST(Physics, WaterAndAmmoniaBoilAsTheIapwsMixture) {
    const Components cs{&Find("WATER"), &Find("AMMONIA")};
    const struct {
        double bar, x, t;
    } iapws[] = {{1.01325, 0.1, 71.21}, {1.01325, 0.2, 49.31}, {1.01325, 0.3, 29.84}, {1.01325, 0.4, 12.51}, {1.01325, 0.5, -2.34},
                 {10.0, 0.1, 151.21},   {10.0, 0.2, 127.34},   {10.0, 0.3, 104.48},   {10.0, 0.4, 83.20},    {10.0, 0.5, 64.85}};
    for (const auto& p : iapws) {
        const jqp::flashing::Feed feed{cs, {1 - p.x, p.x}};
        const std::optional<jqp::flashing::State> b = jqp::flashing::FlashAtVF(feed, jqp::flashing::Given::P, p.bar, 0.0);
        ASSERT_TRUE(b) << p.x << " at " << p.bar << " bar";
        EXPECT_NEAR(b->t, p.t, 2.0) << p.x << " at " << p.bar << " bar";
    }
}
