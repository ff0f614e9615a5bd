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

// Below Tc and under the liquid's spinodal the largest root is the vapour's, and well past saturation
// the liquid is stretched: no liquid is reported either way. Compressed, it is found.
TEST(Water95, NoLiquidRootUnderItsSpinodal) {
    struct Case {
        double T, P;
        bool liquid;
    };
    const Case cases[] = {{640, 1e5, false}, {600, 1e5, false}, {640, 210e5, true}, {500, 1e5, true}, {660, 1e5, true}};
    for (const Case& c : cases) {
        const std::optional<double> rho = LiquidDensity(c.T, c.P);
        EXPECT_EQ(rho.has_value(), c.liquid) << c.T << " K " << c.P << " Pa";
        if (rho && c.T < kTc) {
            EXPECT_GT(*rho, kRhoc / kMw);
        }
    }
}

// The formulation has loops of its own inside the dome (at 601.8 K a root at 344 kg/m3 where P(rho)
// crosses 300 bar again): the compressed liquid's is the one found, from a start far above it.
TEST(Water95, CompressedLiquidIsNotALoopInsideTheDome) {
    const std::optional<double> rho = LiquidDensity(0.93 * 647.1, 300e5);
    ASSERT_TRUE(rho);
    EXPECT_NEAR(*rho * kMw, 695.615, 1e-3);
}

// Past p* each phase is its state at p* carried on by its volume, and it stays one Gibbs energy's:
// G = H - T S, G(P) = G(p*) + v* (P - p*), dH/dP = V - T dV/dT, Cp = dH/dT = T dS/dT, by differences
// with p* moved along its slope; on its own root (P on its side of p*) the state at P itself.
TEST(Water95, CarriedStatesAreOneGibbsEnergys) {
    struct Case {
        double T, P, pstar, dpstar;
        bool liquid;
    };
    const Case cases[] = {
        {600, 50e5, 123e5, 2.4e5, true},    // a liquid stretched below saturation
        {600, 150e5, 100e5, 2.4e5, false},  // a vapour compressed past it
        {640, 250e5, 200e5, 3e5, true},     // compressed: on its own root
        {560, 20e5, 60e5, 1.6e5, false},    // a real vapour: on its own root
    };
    for (const Case& c : cases) {
        const std::optional<Fluid> f = FluidAt(c.T, c.P, c.pstar, c.dpstar, c.liquid);
        ASSERT_TRUE(f) << c.T << " K " << c.P << " Pa";
        const double h = 1e-3, dp = 1e-4 * c.P;
        auto at = [&](double t, double p) { return *FluidAt(t, p, c.pstar + c.dpstar * (t - c.T), c.dpstar, c.liquid); };
        const Fluid up = at(c.T + h, c.P), down = at(c.T - h, c.P), high = at(c.T, c.P + dp), low = at(c.T, c.P - dp);
        const double RT = kR * c.T;
        EXPECT_NEAR(f->g, f->h - c.T * f->s, 1e-9 * std::fabs(f->h)) << c.T << " K " << c.P << " Pa";
        EXPECT_NEAR(f->v, (high.g - low.g) / (2 * dp) + RT / c.P, 1e-6 * f->v) << c.T << " K " << c.P << " Pa";
        EXPECT_NEAR(f->vT, (up.v - down.v) / (2 * h), 1e-4 * std::fabs(f->vT)) << c.T << " K " << c.P << " Pa";
        EXPECT_NEAR(f->hP, f->v - c.T * f->vT, 1e-6 * std::fabs(f->hP)) << c.T << " K " << c.P << " Pa";
        EXPECT_NEAR(f->hP, (high.h - low.h) / (2 * dp), 1e-5 * std::fabs(f->hP)) << c.T << " K " << c.P << " Pa";
        EXPECT_NEAR(f->cp, (up.h - down.h) / (2 * h), 1e-4 * std::fabs(f->cp)) << c.T << " K " << c.P << " Pa";
        EXPECT_NEAR(f->cp, c.T * (up.s - down.s) / (2 * h), 1e-4 * std::fabs(f->cp)) << c.T << " K " << c.P << " Pa";
        const bool own = c.liquid ? c.P >= c.pstar : c.P <= c.pstar;
        const std::optional<double> rho = c.liquid ? LiquidDensity(c.T, own ? c.P : c.pstar) : VapourDensity(c.T, own ? c.P : c.pstar);
        ASSERT_TRUE(rho);
        const State s = StateAt(c.T, *rho);
        const double carried = own ? s.g : s.g + kR * c.T * std::log(c.pstar / c.P) + s.v * (c.P - c.pstar);
        EXPECT_NEAR(f->g, carried, 1e-9 * std::fabs(s.h)) << c.T << " K " << c.P << " Pa";
    }
}

// Past Tc the liquid and the vapour are one fluid to the last bit, next to the critical point too.
TEST(Water95, PastTcTheTwoRootsAreOne) {
    for (const double T : {647.1, 650.0, 700.0})
        for (const double P : {220.64e5, 250e5, 100e5}) {
            const std::optional<Fluid> l = FluidAt(T, P, P, 0.0, true), v = FluidAt(T, P, P, 0.0, false);
            ASSERT_TRUE(l && v) << T << " K " << P << " Pa";
            EXPECT_EQ(l->g, v->g) << T << " K " << P << " Pa";
            EXPECT_EQ(l->s, v->s) << T << " K " << P << " Pa";
            EXPECT_EQ(l->v, v->v) << T << " K " << P << " Pa";
        }
}

}  // namespace
