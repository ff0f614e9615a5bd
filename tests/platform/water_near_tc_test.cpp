// Pure water through its critical region on the routines' evaluator, against the IAPWS formulation
// 1995 for the thermodynamic properties of ordinary water substance (revised release 2018) as
// python3-iapws evaluates it: density, H and S along 25 and 30 MPa, and Cp. H and S are taken from the
// gas at 700 K, 0.1 MPa (H 60.0694 MJ/kmol, S 155.408 kJ/kmol/K on the formulation's own reference),
// where both lie within a few kJ/kmol of the ideal gas, so the comparison does not rest on either's
// reference state. Liquid water at 25 C, 0.1 MPa: H of formation -285.83 MJ/kmol (CODATA key values).
// Steam near saturation at 332-370 C: the same formulation's residual enthalpy RT (tau phi_tau + delta
// phi_delta) and its Cp.
#include <gtest/gtest.h>

#include <cmath>

#include "jqp/components.h"
#include "jqp/equilibrium.h"
#include "jqp/flashing.h"
#include "jqp/mixtures.h"

namespace {

using jqp::Phase;

const jqp::Components& Water() {
    static const jqp::Components cs{&jqp::Find("WATER")};
    return cs;
}
const jqp::Fractions kPure{1.0};

// The formulation's values at T and P: kg/m3, MJ/kmol, kJ/kmol/K, kJ/kmol/K.
struct Reference {
    double bar, T, rho, h, s, cp;
};
const Reference kAlong[] = {
    {250, 600, 688.169, 26.6258, 62.007, 104.60}, {250, 640, 557.980, 31.6765, 70.135, 171.22}, {250, 650, 488.846, 33.8030, 73.430, 282.86},
    {250, 660, 257.660, 41.0559, 84.481, 908.86}, {250, 670, 176.701, 45.6541, 91.406, 276.54}, {250, 680, 150.771, 47.8619, 94.678, 181.83},
    {250, 690, 135.621, 49.4588, 97.010, 141.93}, {250, 700, 125.092, 50.7561, 98.877, 119.34}, {300, 600, 699.473, 26.5069, 61.592, 100.52},
    {300, 640, 591.011, 31.0856, 68.968, 137.24}, {300, 650, 549.640, 32.5784, 71.282, 164.29}, {300, 660, 492.631, 34.4714, 74.171, 222.91},
    {300, 670, 398.520, 37.4222, 78.605, 396.19}, {300, 680, 276.280, 41.9497, 85.312, 411.57}, {300, 690, 214.821, 45.2241, 90.095, 258.84},
    {300, 700, 184.237, 47.4061, 93.236, 186.48},
};
constexpr double kGasT = 700, kGasP = 1e5, kGasH = 60.0694, kGasS = 155.408;

// From 640 K (0.99 Tc, where the liquid is the formulation's) density, H and S within 2%, Cp within 5%
// through its peak at the pseudo-critical point. At 600 K the liquid is still mostly the activity
// basis's: its H, S and density hold within 3% (density 0.7% under at 30 MPa), and its Cp within 5%
// (it ran 20-25% short while the activity liquid's H rose with P by a constant volume, below).
TEST(WaterNearTc, DenseFluidFollowsTheFormulation) {
    const double h0 = jqp::Enthalpy(Water(), kPure, Phase::Vapour, kGasT, kGasP).v;
    const double s0 = jqp::Entropy(Water(), kPure, Phase::Vapour, kGasT, kGasP).v;
    for (const Reference& r : kAlong) {
        SCOPED_TRACE(testing::Message() << r.T << " K, " << r.bar << " bar");
        const double P = r.bar * 1e5;
        const double h = (jqp::Enthalpy(Water(), kPure, Phase::Liquid, r.T, P).v - h0) * 1e-6, wantH = r.h - kGasH;
        const double s = (jqp::Entropy(Water(), kPure, Phase::Liquid, r.T, P).v - s0) * 1e-3, wantS = r.s - kGasS;
        const double cp = jqp::HeatCapacity(Water(), kPure, Phase::Liquid, r.T, P).v * 1e-3;
        const std::optional<jqp::Value> rho = jqp::CondensedDensity(Water(), kPure, false, true, r.T, P);
        ASSERT_TRUE(rho);
        const double within = r.T < 640 ? 0.03 : 0.02;
        EXPECT_NEAR(h, wantH, within * std::fabs(wantH));
        EXPECT_NEAR(s, wantS, within * std::fabs(wantS));
        EXPECT_NEAR(rho->v, r.rho, within * r.rho);
        EXPECT_NEAR(cp, r.cp, 0.05 * r.cp);
    }
}

// The compressed liquid from 500 K to 630 K and Psat to 300 bar against the formulation, along each
// isotherm from its saturated liquid (the formulation's Psat): Cp, H - H(Psat) and S - S(Psat). Its H
// had risen with P as though the volume did not grow with T (560 K, 300 bar: +0.41 MJ/kmol against
// -0.18), its Cp and S had not moved with P, and where the liquid goes over to the formulation (0.88-
// 0.99 Tc) Cp took the slope of that gap: 24% short at 600 K and 300 bar. Blended as it stood, the
// activity liquid's own gap under the formulation, which grew across the band, did the same: the
// saturated liquid's Cp 4% under at 590 K and over at 615-620 K, 6-7% over at 615-630 K and 300 bar.
TEST(WaterNearTc, CompressedLiquidFollowsTheFormulation) {
    // T [K], the formulation's Psat [bar], P [bar]; Cp [kJ/kmol/K], H - H(Psat) [kJ/kmol], S - S(Psat)
    // [J/kmol/K]; within: Cp's share, and H's share of its rise plus 10 kJ/kmol.
    const struct {
        double T, psat, bar, cp, h, s, cpWithin, hWithin;
    } states[] = {
        {500, 26.3920, 100, 82.9, 31.54, -254.6, 0.02, 0.08},    {500, 26.3920, 200, 81.6, 83.51, -578.5, 0.02, 0.08},
        {500, 26.3920, 300, 80.5, 144.14, -880.8, 0.02, 0.08},   {530, 44.5686, 100, 87.7, -8.52, -254.0, 0.02, 0.08},
        {530, 44.5686, 200, 85.5, -6.78, -675.1, 0.02, 0.08},    {530, 44.5686, 300, 83.7, 12.25, -1058.1, 0.02, 0.08},
        {560, 71.0625, 100, 96.1, -36.60, -191.1, 0.02, 0.08},   {560, 71.0625, 200, 91.7, -127.54, -781.8, 0.02, 0.08},
        {560, 71.0625, 300, 88.6, -178.52, -1292.9, 0.02, 0.08}, {600, 123.4482, 200, 110.2, -341.29, -915.5, 0.02, 0.03},
        {600, 123.4482, 300, 100.5, -612.58, -1804.2, 0.02, 0.03}, {615, 149.4289, 200, 127.6, -422.09, -925.8, 0.02, 0.03},
        {615, 149.4289, 300, 108.8, -895.59, -2146.9, 0.02, 0.03}, {630, 179.6897, 200, 177.7, -432.63, -791.0, 0.02, 0.02},
        {630, 179.6897, 300, 122.2, -1384.88, -2779.6, 0.02, 0.02},
        // The saturated liquid itself across the band.
        {580, 94.4797, 94.4797, 107.5, 0, 0, 0.02, 0}, {590, 108.2118, 108.2118, 114.9, 0, 0, 0.02, 0},
        {600, 123.4482, 123.4482, 125.3, 0, 0, 0.02, 0}, {610, 140.3256, 140.3256, 141.0, 0, 0, 0.02, 0},
        {620, 159.0058, 159.0058, 168.5, 0, 0, 0.02, 0}, {625, 169.0827, 169.0827, 192.3, 0, 0, 0.02, 0},
        {630, 179.6897, 179.6897, 231.1, 0, 0, 0.02, 0}, {635, 190.8627, 190.8627, 302.6, 0, 0, 0.02, 0},
    };
    for (const auto& r : states) {
        SCOPED_TRACE(testing::Message() << r.T << " K, " << r.bar << " bar");
        const double P = r.bar * 1e5, sat = r.psat * 1e5;
        const double cp = jqp::HeatCapacity(Water(), kPure, Phase::Liquid, r.T, P).v * 1e-3;
        const double h = (jqp::Enthalpy(Water(), kPure, Phase::Liquid, r.T, P).v - jqp::Enthalpy(Water(), kPure, Phase::Liquid, r.T, sat).v) * 1e-3;
        const double s = jqp::Entropy(Water(), kPure, Phase::Liquid, r.T, P).v - jqp::Entropy(Water(), kPure, Phase::Liquid, r.T, sat).v;
        EXPECT_NEAR(cp, r.cp, r.cpWithin * r.cp);
        EXPECT_NEAR(h, r.h, r.hWithin * std::fabs(r.h) + 10);
        EXPECT_NEAR(s, r.s, 0.08 * std::fabs(r.s) + 20);
    }
}

// Along each isobar from 600 to 700 K by 1 K the fluid's H and S rise and its Cp stays positive: no
// step where the liquid goes over to the formulation, nor at Tc.
TEST(WaterNearTc, HAndSRiseAlongTheIsobars) {
    for (double bar : {250.0, 300.0}) {
        const double P = bar * 1e5;
        double lastH = -HUGE_VAL, lastS = -HUGE_VAL;
        for (double T = 600; T <= 700 + 1e-9; T += 1) {
            SCOPED_TRACE(testing::Message() << T << " K, " << bar << " bar");
            const double h = jqp::Enthalpy(Water(), kPure, Phase::Liquid, T, P).v;
            const double s = jqp::Entropy(Water(), kPure, Phase::Liquid, T, P).v;
            EXPECT_GT(h, lastH);
            EXPECT_GT(s, lastS);
            EXPECT_GT(jqp::HeatCapacity(Water(), kPure, Phase::Liquid, T, P).v, 0);
            lastH = h, lastS = s;
        }
    }
}

// Water in its own stable state, where that is the liquid, is that liquid in H, S and Cp: at 25 C, and
// where it is the formulation's or partly so (the Stable path had kept the activity basis's alone).
TEST(WaterNearTc, TheStableLiquidIsTheLiquid) {
    const struct {
        double T, bar;
    } states[] = {{298.15, 1}, {600, 250}, {630, 200}, {640, 300}};
    for (const auto& at : states) {
        SCOPED_TRACE(testing::Message() << at.T << " K, " << at.bar << " bar");
        const double P = at.bar * 1e5;
        for (auto of : {&jqp::Enthalpy, &jqp::Entropy, &jqp::HeatCapacity}) {
            const double liquid = of(Water(), kPure, Phase::Liquid, at.T, P).v;
            EXPECT_NEAR(of(Water(), kPure, Phase::Stable, at.T, P).v, liquid, 1e-9 * std::fabs(liquid));
        }
    }
}

// Past Tc the T-P flash of water alone gives its one fluid as one phase, VF 0 or 1 (a window about K = 1
// had split it into two equal halves of one fluid), with the fluid's H.
TEST(WaterNearTc, PastTcTheFlashGivesOnePhase) {
    const jqp::flashing::Feed feed{Water(), kPure};
    for (double T : {648.0, 660.0, 700.0})
        for (double bar : {221.0, 250.0, 300.0}) {
            SCOPED_TRACE(testing::Message() << T << " K, " << bar << " bar");
            const std::optional<jqp::flashing::State> s = jqp::flashing::FlashTP(feed, T - 273.15, bar);
            ASSERT_TRUE(s);
            EXPECT_TRUE(s->vf == 0 || s->vf == 1) << s->vf;
            const double fluid = jqp::Enthalpy(Water(), kPure, Phase::Liquid, T, bar * 1e5).v;
            EXPECT_NEAR(s->H(), fluid, 1e-6 * std::fabs(fluid));
        }
}

// Above Pc water alone has no boiling point: given P and VF the flash refuses (it had closed on Tc
// for VF 0 and returned VF 0.5 at 928 K, where K = 1 meets every VF), and below Pc still boils.
TEST(WaterNearTc, AbovePcNoBoilingPoint) {
    const jqp::flashing::Feed feed{Water(), kPure};
    for (double vf : {0.0, 0.5, 1.0}) {
        SCOPED_TRACE(vf);
        for (double bar : {221.0, 250.0, 300.0}) EXPECT_FALSE(jqp::flashing::FlashAtVF(feed, jqp::flashing::Given::P, bar, vf)) << bar;
        // IAPWS-95's saturation temperature at 150 bar: 615.31 K.
        const std::optional<jqp::flashing::State> s = jqp::flashing::FlashAtVF(feed, jqp::flashing::Given::P, 150.0, vf);
        ASSERT_TRUE(s);
        EXPECT_NEAR(s->t + 273.15, 615.31, 0.5);
    }
}

// Steam [C, bar] with the formulation's H - H_ig at the same T [kJ/kmol] and Cp [kJ/kmol/K]: within 20
// bar of saturation, where the cubic's Cp does not follow the formulation's rise toward the critical
// point (25% short at 360 C, 186.5 bar), and inside the vapour's band onto the formulation, where Cp
// takes that band's slope times the two's difference in H (over 0.98-0.99 Tc 21% short at 364 C and
// 65 bar, 24% over at 186 bar; 30% short at 345 C, 55 bar with the band over 0.95-0.96 Tc).
struct Steam {
    double t, bar, hDep, cp;
};
const Steam kNearSaturation[] = {
    {332, 50, -2178.9, 50.23},      {340, 145, -9482.2, 209.89},    {345, 55, -2245.6, 50.25},     {345, 155, -10242.6, 247.99},
    {350, 160, -10102.5, 223.81},   {350, 165, -11002.5, 294.58},   {352, 169, -11303.4, 315.65},  {354, 173.5, -11714.9, 352.28},
    {356, 177.8, -12086.4, 388.63}, {358, 182, -12432.8, 425.33},   {360, 170, -9853.9, 190.45},   {360, 175, -10553.8, 226.26},
    {360, 185, -12453.2, 408.63},   {360, 186.5, -12862.0, 482.69}, {362, 191, -13298.7, 551.93},  {364, 65, -2435.1, 50.98},
    {364, 186, -11483.7, 277.02},   {366, 200, -14181.7, 731.50},   {370, 210, -15593.6, 1346.94},
};

// Its departure within 3% (H at P less H at 1 Pa, where steam is the ideal gas within 1e-3 kJ/kmol)
// and Cp within 5%.
TEST(WaterNearTc, SteamNearSaturationFollowsTheFormulation) {
    for (const Steam& r : kNearSaturation) {
        SCOPED_TRACE(testing::Message() << r.t << " C, " << r.bar << " bar");
        const double T = r.t + jqp::kCelsius, P = r.bar * 1e5;
        ASSERT_LT(P, std::exp(jqp::VapourPressure(jqp::Find("WATER"), T)->v));
        const double dep = (jqp::Enthalpy(Water(), kPure, Phase::Vapour, T, P).v - jqp::Enthalpy(Water(), kPure, Phase::Vapour, T, 1.0).v) * 1e-3;
        EXPECT_NEAR(dep, r.hDep, 0.03 * std::fabs(r.hDep));
        EXPECT_NEAR(jqp::HeatCapacity(Water(), kPure, Phase::Vapour, T, P).v * 1e-3, r.cp, 0.05 * r.cp);
    }
}

// Steam that exists (below its vapour pressure, and past Tc) along isobars up to Pc through that band
// and the formulation, by 0.25 K from 580 to 660 K: H rises, Cp and Cv stay positive (with the band
// over 0.98-0.99 Tc, Cv fell below 0 at 188-190 bar near 634.5 K).
TEST(WaterNearTc, SteamStaysStableThroughItsBandOntoTheFormulation) {
    const jqp::Component& water = jqp::Find("WATER");
    for (double bar : {100.0, 150.0, 188.0, 190.0, 200.0, 215.0}) {
        const double P = bar * 1e5;
        double last = -HUGE_VAL;
        for (double T = 580; T <= 660 + 1e-9; T += 0.25) {
            if (T < water.tc && !(P < std::exp(jqp::VapourPressure(water, T)->v))) continue;
            SCOPED_TRACE(testing::Message() << T << " K, " << bar << " bar");
            const double h = jqp::Enthalpy(Water(), kPure, Phase::Vapour, T, P).v;
            EXPECT_GT(h, last);
            EXPECT_GT(jqp::HeatCapacity(Water(), kPure, Phase::Vapour, T, P).v, 0);
            EXPECT_GT(jqp::HeatCapacityAtVolume(Water(), kPure, Phase::Vapour, T, P).v, 0);
            last = h;
        }
    }
}

TEST(WaterNearTc, LiquidHeatOfFormationAt25C) {
    EXPECT_NEAR(jqp::Enthalpy(Water(), kPure, Phase::Liquid, 298.15, 1e5).v * 1e-6, -285.83, 0.15);
}

}  // namespace
