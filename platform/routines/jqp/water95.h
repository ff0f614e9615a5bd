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

// The molar density [kmol/m3] at T and P on the dense side: the largest root of P(rho) = P, by Newton
// steps kept inside a bracket from above (past Tc the one root); nothing where no root is left (a
// liquid stretched past its spinodal).
std::optional<double> LiquidDensity(double T, double P);

// The state at T and rho [kmol/m3]: Z, and the departures from the ideal gas at the same T and P
// (h, s, g = R T ln phi, cp) with the slopes that need no third derivative; v the molar volume and vT
// its slope by T at P. The ideal gas's own h0, s0 (at P) and cp0 on the release's reference (the
// triple-point liquid's internal energy and entropy 0).
struct State {
    double rho, z, v, vT, vP;
    double h, s, g, cp;   // departures
    double h0, s0, cp0;   // the ideal gas
};
State StateAt(double T, double rho);

}  // namespace jqp::water95
