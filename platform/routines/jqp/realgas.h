// The real-gas vapour of "jqp": Peng and Robinson's cubic equation of state with the table's Tc, Pc
// and acentric factors, van der Waals' one-fluid mixing, binary parameters only between water and
// methane, nitrogen and oxygen (fitted to the water the compressed gases hold, realgas.cpp; none is
// published for most other pairs of the table, and those that are move a natural gas's density by
// less than the equation's own error). In SI units (T in K, P in Pa, J/kmol):
//   a_i = 0.45724 (R Tc_i)^2 / Pc_i alpha_i(T), alpha_i = (1 + k_i (1 - sqrt(T / Tc_i)))^2 up to half
//   Tc_i, past it blended into the alpha that gives Tsonopoulos' second virial coefficient (hydrogen's:
//   from 2 Tc into its own published one; realgas.cpp); water's and ammonia's attraction of their own
//   kind from 0.6 Tc up the one whose B carries a polar term, below its parabola there (convex), a = (sum
//   u_i sqrt(a_i))^2 + sum u_i^2 (a_i,self - a_i) less water's kij terms (realgas.cpp),
//   k_i = 0.37464 + 1.54226 omega_i - 0.26992 omega_i^2, b_i = 0.07780 R Tc_i / Pc_i
//   a = sum_i sum_j u_i u_j sqrt(a_i a_j) (1 - k_ij), b = sum u_i b_i, u = y / sum y; A = a P / (R T)^2,
//   B = b P / (R T)
//   Z: the largest real root of Z^3 - (1 - B) Z^2 + (A - 3 B^2 - 2 B) Z - (A B - B^2 - B^3) = 0 (a
//      vapour's, or the only root of a supercritical fluid); where the vapour cannot exist (past
//      its spinodal: the cubic's local minimum lies above 0 and only the liquid's root is left) the
//      local minimum's Z, where the vapour's root left, so that an absent vapour's properties stay a
//      vapour's; where the cubic has no extremum left and its one root lies below its inflection (a
//      liquid's), the inflection's Z = (1 - B) / 3, where the extrema merged
//   L = ln((Z + (1 + sqrt 2) B) / (Z + (1 - sqrt 2) B))
//   H - H_ig = R T (Z - 1) + (T da/dT - a) / (2 sqrt2 b) L
//   S - S_ig = R ln(Z - B) + da/dT / (2 sqrt2 b) L          (against the ideal gas at the same T, P)
//   ln phi_i = b_i / b (Z - 1) - ln(Z - B) - A / (2 sqrt2 B) (2 sum_j u_j sqrt(a_i a_j) (1 - k_ij) / a - b_i / b) L
// Below Tc a water-rich vapour's residual Gibbs energy takes a term of water's own beyond the cubic's
// (fitted to IAPWS-95, in water's partial pressure, ended past saturation; realgas.cpp): H, S, Z and
// ln phi all carry it. A component without critical constants (the nonconventional solids) and the neutral entry of
// unknown names (an ideal gas) add nothing to a or b; a vapour whose b is 0 is the ideal gas. Derivatives are exact, carried through the same expressions
// by forward dual numbers (the cubic's root by Newton steps in them from its converged value).
#pragma once
#include <vector>

#include "mixtures.h"

namespace jqp {

// The departures of the vapour of fractions x (normalised inside) from the ideal gas, with their
// derivatives by T, P and x as given (the convention of Weighted, mixtures.h); with `derivatives`
// false only the values are set. With `cvLessCp`, also Cv - Cp into it, R (Z + T dZ/dT)^2 / (P dZ/dP
// - Z) (the ideal gas's -R where the volume does not fall with P), with the same derivatives: each
// needs Z's second derivatives, those along T the departures' own.
struct Departure {
    double z = 1.0;
    Value zv, h, s, cp;   // zv: Z with its derivatives
};
Departure VapourDeparture(const Components& cs, const Fractions& x, double T, double P, bool derivatives = true,
                          Value* cvLessCp = nullptr);

// ln phi_i of each component in the vapour u = y / sum y at T, P, and, with `derivatives`, d ln phi_i
// / dT at dT[i], / dP at dP[i], / dy_k (y as given) at dy[i * n + k].
struct LnPhi {
    std::vector<double> v, dT, dP, dy;
};
LnPhi VapourLnPhi(const Components& cs, const Fractions& y, double T, double P, bool derivatives = true);

// The phase on the cubic's liquid root (its smallest real root above B; where the liquid cannot exist,
// past its spinodal, the cubic's local maximum, where its root was last): departures and ln phi as the
// vapour's above, but for water's term of its own, which is the vapour's.
Departure LiquidDeparture(const Components& cs, const Fractions& x, double T, double P, bool derivatives = true);
LnPhi LiquidLnPhi(const Components& cs, const Fractions& x, double T, double P, bool derivatives = true);

// Whether the cubic holds a vapour root for the vapour y at T, P: false where the vapour asked for is
// continued past where it could exist (the absent vapour of a compressed liquid), a fiction whose
// fugacity need not stay above the liquid's.
bool VapourExists(const Components& cs, const Fractions& y, double T, double P);

// ln phi of the pure saturated vapour of a component at T and its vapour pressure exp(lnPsat) [Pa],
// and its total derivative by T along the curve (dLnPsat its slope): the liquid's fugacity Psat phi^sat
// goes with the vapour's, so that a pure liquid boils at its vapour pressure.
struct LnPhiSat {
    double v, dT;
};
LnPhiSat SaturatedLnPhi(const Component& c, double T, double lnPsat, double dLnPsat);
// The same with its first three total T derivatives (d1, d2, d3), from ln Psat's value and first three
// (the liquid's excess heat capacity and its slope read them through water's pairs with Henry gases).
struct LnPhiSat3 {
    double v = 0.0, d1 = 0.0, d2 = 0.0, d3 = 0.0;
};
LnPhiSat3 SaturatedLnPhi(const Component& c, double T, const LnPhiSat3& lnPsat);

// The pure vapour's departures along a pressure curve exp(lnP(T)) [Pa] (lnP's value and first two T
// derivatives in v, d1, d2): H - H_ig with its first two total T derivatives and S - S_ig with its
// first (the liquid below Tc rests on its saturated vapour, mixtures.cpp).
struct CurveDeparture {
    double h = 0.0, dh = 0.0, ddh = 0.0, s = 0.0, ds = 0.0;
};
CurveDeparture DepartureAlong(const Component& c, double T, const LnPhiSat3& lnP);

}  // namespace jqp
