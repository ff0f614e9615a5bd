// Water's Helmholtz energy on the 1995 IAPWS formulation against the release itself and its values.
// Sources: the IAPWS release on the IAPWS formulation 1995 for the thermodynamic properties of
// ordinary water substance for general and scientific use (revised 2018), its table of phi0, phir and
// their slopes at 500 K, 838.025 kg/m3 and 647 K, 358 kg/m3; densities, enthalpies, entropies and
// heat capacities along 25 and 30 MPa from the same formulation as python3-iapws evaluates it.
#include <gtest/gtest.h>

#include <cmath>

#include "jqp/water95.h"

namespace {

using namespace jqp::water95;

// The release gives nine digits.
TEST(Water95, HelmholtzPartsMatchTheReleasesCheckValues) {
    struct Case {
        double T, rho;
        bool ideal;
        Helmholtz want;
    };
    const Case cases[] = {
        {500, 838.025, true, {0.204797733e1, 0.384236747, -0.147637878, 0.904611106e1, -0.193249185e1, 0}},
        {500, 838.025, false, {-0.342693206e1, -0.364366650, 0.856063701, -0.581403435e1, -0.223440737e1, -0.112176915e1}},
        {647, 358, true, {-0.156319605e1, 0.899441341, -0.808994726, 0.980343918e1, -0.343316334e1, 0}},
        {647, 358, false, {-0.121202657e1, -0.714012024, 0.475730696, -0.321722501e1, -0.996029507e1, -0.133214720e1}},
    };
    for (const Case& c : cases) {
        const double delta = c.rho / kRhoc, tau = kTc / c.T;
        const Helmholtz h = c.ideal ? Ideal(delta, tau) : Residual(delta, tau);
        const double got[] = {h.v, h.d, h.dd, h.t, h.tt, h.dt}, want[] = {c.want.v, c.want.d, c.want.dd, c.want.t, c.want.tt, c.want.dt};
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(got[k], want[k], 6e-9 * std::fmax(1.0, std::fabs(want[k]))) << c.T << " K " << (c.ideal ? "ideal" : "residual") << " slope " << k;
    }
}

// Through the critical region along two supercritical isobars: the dense-side root is the one root.
TEST(Water95, StatesAlongSupercriticalIsobarsMatchTheFormulation) {
    struct Case {
        double bar, T, rho, h, s, cp;   // kg/m3, kJ/kg, kJ/kg/K
    };
    const Case cases[] = {
        {250, 600, 688.169, 1477.958, 3.4419, 5.80635},  {250, 620, 635.349, 1602.291, 3.64566, 6.74399},
        {250, 640, 557.98, 1758.313, 3.89311, 9.50419},  {250, 660, 257.66, 2278.949, 4.6894, 50.4492},
        {250, 680, 150.771, 2656.739, 5.25544, 10.0931}, {250, 700, 125.092, 2817.393, 5.48853, 6.62438},
        {300, 600, 699.473, 1471.356, 3.41889, 5.5795},  {300, 620, 652.409, 1588.93, 3.61159, 6.24218},
        {300, 640, 591.011, 1725.515, 3.8283, 7.61786},  {300, 660, 492.631, 1913.452, 4.1171, 12.3732},
        {300, 680, 276.28, 2328.566, 4.73554, 22.8458},  {300, 700, 184.237, 2631.44, 5.17538, 10.3512},
    };
    for (const Case& c : cases) {
        const std::optional<double> rho = LiquidDensity(c.T, c.bar * 1e5);
        ASSERT_TRUE(rho) << c.bar << " bar " << c.T << " K";
        const State s = StateAt(c.T, *rho);
        EXPECT_NEAR(*rho * kMw, c.rho, 1e-5 * c.rho) << c.bar << " bar " << c.T << " K";
        EXPECT_NEAR((s.h + s.h0) / kMw * 1e-3, c.h, 1e-5 * c.h) << c.bar << " bar " << c.T << " K";
        EXPECT_NEAR((s.s + s.s0) / kMw * 1e-3, c.s, 1e-5 * c.s) << c.bar << " bar " << c.T << " K";
        EXPECT_NEAR((s.cp + s.cp0) / kMw * 1e-3, c.cp, 1e-5 * c.cp) << c.bar << " bar " << c.T << " K";
        EXPECT_NEAR(PressureAt(c.T, *rho).p, c.bar * 1e5, 1e-6 * c.bar * 1e5);
    }
}

// Below Tc and under the liquid's spinodal the largest root is the vapour's: no liquid is reported.
TEST(Water95, NoLiquidRootUnderItsSpinodal) {
    struct Case {
        double T, P;
        bool liquid;
    };
    const Case cases[] = {{640, 1e5, false}, {600, 1e5, false}, {640, 200e5, true}, {500, 1e5, true}, {660, 1e5, true}};
    for (const Case& c : cases) {
        const std::optional<double> rho = LiquidDensity(c.T, c.P);
        EXPECT_EQ(rho.has_value(), c.liquid) << c.T << " K " << c.P << " Pa";
        if (rho && c.T < kTc) {
            EXPECT_GT(*rho, kRhoc / kMw);
        }
    }
}

}  // namespace
