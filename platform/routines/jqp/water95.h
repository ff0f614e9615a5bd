// Pure water on the 1995 IAPWS formulation for general and scientific use: its Helmholtz energy
// phi(delta, tau) = phi0 + phir, delta = rho / 322 kg/m3, tau = 647.096 K / T, ideal and residual
// parts from the release's coefficients. Water's liquid near and past its critical point rests on it
// (mixtures.cpp), where the activity basis and the cubic both stray by megajoules. SI units per kmol.
#pragma once
#include <optional>

namespace jqp::water95 {

inline constexpr double kTc = 647.096, kRhoc = 322.0, kPc = 22.064e6;   // K, kg/m3, Pa
inline constexpr double kMw = 18.015268;                                 // kg/kmol
inline constexpr double kR = 0.46151805e3 * kMw;                         // J/kmol/K, the release's

// A part of phi and its slopes by delta (d) and tau (t).
struct Helmholtz {
    double v = 0, d = 0, dd = 0, t = 0, tt = 0, dt = 0;
};
Helmholtz Residual(double delta, double tau);
Helmholtz Ideal(double delta, double tau);

// The pressure [Pa] and its slope by density (per kmol/m3) at T [K] and molar density rho [kmol/m3].
struct Pressure {
    double p, dRho;
};
Pressure PressureAt(double T, double rho);

// The molar density [kmol/m3] at T and P on the dense side (the largest root of P(rho) = P; past Tc
// the one root) or on the vapour's (the smallest); nothing where that branch has no root (stretched
// past its spinodal).
std::optional<double> LiquidDensity(double T, double P);
std::optional<double> VapourDensity(double T, double P);

// The state at T and rho [kmol/m3]: Z, and the departures from the ideal gas at the same T and P
// (h, s, g = R T ln phi, cp) with the slopes that need no third derivative; v the molar volume and vT
// its slope by T at P, Cv - Cp = T vT^2 / vP. The ideal gas's own h0, s0 (at P) and cp0 on the release's reference (the
// triple-point liquid's internal energy and entropy 0).
struct State {
    double rho, z, v, vT, vP, cvLessCp;
    double h, s, g, cp;   // departures
    double h0, s0, cp0;   // the ideal gas
};
State StateAt(double T, double rho);

// Water's liquid or vapour at T and P: departures from the ideal gas at T and P (g = R T ln phi, h,
// s, cp) with their slopes by T and P, the molar volume with its slopes, Z and Cv - Cp. The liquid on
// the dense root at P from p* up, the vapour on its own root up to p* (past Tc both the one fluid);
// beyond p* (dpstar its T slope) each the state at p* carried on by its volume, G(P) = G(p*) + v* (P -
// p*) (a liquid stretched past saturation, a vapour compressed past it: it leaves at p*, not at its
// spinodal), H, S and V that G's, its T slopes by differences and its Cv that at p*. Nothing where the
// branch has no root at P or p*. With p*'s second T slope (ddpstar) the differences take p* along its
// curve, and Cp is dH/dT of that G: held on p*'s tangent they left out its bend, which v* (P - p*)
// carries (steam compressed to 300 bar at 633 K: Cp -1,270 against dH/dT -640 kJ/kmol/K).
struct Fluid {
    double g, gT, gP, h, hT, hP, s, sT, sP, cp;
    double v, vT, vP, z, cvLessCp;
};
std::optional<Fluid> FluidAt(double T, double P, double pstar, double dpstar, bool liquid, double ddpstar = 0.0);

}  // namespace jqp::water95
