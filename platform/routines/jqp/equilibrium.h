// The vapour-liquid K-value model of "jqp" (formulas: the comment at the top of kvalues.cpp): Antoine
// vapour pressures, the NRTL activity coefficients of the liquid, the real vapour's fugacity
// coefficients (realgas.h) and
// K_i = gamma_i(x) Psat_i(T) phi_i^sat(T) / (phi_i(T, P, y) P), with their derivatives. The routines of
// K-values and of the flash are written over it, and the local property module can anchor at the same
// numbers.
//
// Units as at the routines' interface: t in C, p in bar; inside, T_K = t + 273.15.
#pragma once
#include <optional>
#include <vector>

#include "mixtures.h"

namespace jqp {

// ln Psat [Pa] of a component at T_K and its first three derivatives by T; nothing where T_K + C <= 0.
struct LnPsat {
    double v, dT, dTT, dTTT;
};
std::optional<LnPsat> VapourPressure(const Component& c, double tk);
// Whether c's vapour curve is one fitted up to its critical point and ending on the table's (a
// Wagner curve, equilibrium.cpp), not an Antoine expression carried past its range.
bool CurveToCritical(const Component& c);
// The temperatures [K] where c's vapour curve goes over from one piece to another (its third slope
// steps there), ascending, 0 for none: an integral along the curve splits at them.
struct CurveKnots {
    double at[5] = {0, 0, 0, 0, 0};
};
CurveKnots VapourCurveKnots(const Component& c);

// What the K-values of the components take at one T and P whatever the liquid's composition.
// The liquid's parameters are held by kind (tau and its T slope at the model's T_K): the components
// of one table entry have the same parameters with every other and none between themselves (tau 0,
// G 1), so that the liquid's sums over them collapse into their total and a thousand traces of one
// entry cost what one does.
struct KModel {
    double tk = 0.0, p = 0.0;   // K, bar
    std::vector<double> lnPsat, dLnPsat;
    // ln phi of each component's saturated vapour at its vapour pressure and its T slope along it: the
    // liquid's fugacity goes with the vapour's, so that a pure liquid boils at its vapour pressure.
    std::vector<double> lnPhiSat, dLnPhiSat;
    // ln of the pure liquid's fugacity at the model's P over that at its p* (PoyntingOf, realgas.h), and
    // its slopes by T and by P per bar: 0 but for a fluid the cubic holds, compressed past p*.
    std::vector<double> lnPoynting, dLnPoynting, dLnPoyntingP;
    // The same of a light component (LightPoyntingOf), which a joined liquid's activity basis takes by
    // its heavy part (LiquidActivity).
    std::vector<double> lnLightPoynting, dLnLightPoynting, dLnLightPoyntingP;
    std::vector<size_t> kind;   // of each component, in 0 .. kinds - 1
    size_t kinds = 0;
    Components species;         // a component of each kind
    std::vector<double> tau, dtau, alpha;   // NRTL tau at T_K, its T derivative and alpha from kind c to kind d, at c * kinds + d
    std::vector<double> dtau2, dtau3;       // tau's second and third T derivatives, for the excess enthalpy's
    std::vector<double> g;                  // NRTL G = exp(-alpha tau), at c * kinds + d
    std::vector<double> gt, taut;           // G and tau by column, at d * kinds + c (ln gamma's sums over d)
    // The aqueous ions: charges (0 for the molecular components), the index of WATER (-1 for none)
    // and Pitzer's beta0, beta1 and Cphi of each cation-anion pair of kinds at c * kinds + d.
    std::vector<int> charge;
    int water = -1;
    std::vector<double> beta0, beta1, cphi;
    // Whether a light liquid with no root of its own (OneFluid, realgas.h) keeps the activity model
    // over the curves' vapour pressures: the bubble and dew point searches' liquid (and the K-value
    // routines' for one component, RoutinesOwnLiquid), whose K = 1 there would solve every bubble and
    // dew point equation; the flash tells the one fluid by its roots instead.
    bool ownLiquid = false;
    // Whether the liquid is the activity model's whatever its components: the liquid-liquid tests and
    // splits, whose second liquid of a light liquid on the cubic would be its vapour's root.
    bool activityLiquid = false;
};
// Nothing when T_K <= 0, P <= 0 or T_K + C_i <= 0 for a component.
std::optional<KModel> KModelAt(const Components& cs, double t, double p);
// The liquid's part of the model alone (no vapour pressures, P unset), at T_K > 0.
KModel LiquidModel(const Components& cs, double tk);

struct Activity {
    std::vector<double> ln;   // ln gamma_i
    std::vector<double> dx;   // d ln gamma_i / dx_k at i * n + k
    std::vector<double> dT;   // d ln gamma_i / dT_K
    std::vector<double> dP;   // d ln gamma_i / dP per bar: empty but for a liquid on the cubic
};
// The liquid over x as given (not normalised): the coefficients depend on its proportions only. NRTL
// without ions; with ions and water, NRTL over the molecular components and Pitzer's electrolyte
// (equilibrium.cpp). A light non-polar liquid (CubicLiquid, realgas.h) at the model's pressure rests
// on the cubic's liquid root instead: its coefficients are those that give its fugacity x_i phi_i^L P,
// gamma_i = phi_i^L P / (Psat_i phi_i^sat), and depend on P too. Without `derivatives`, dx, dT and dP
// stay empty.
Activity LiquidActivity(const KModel& m, const Fractions& x, bool derivatives = true);

// ln phi_i of each component in the vapour y (as given; normalised inside) at the model's T and P, by
// kind; with `derivatives`, by T per K at dT[i], by P per bar at dP[i] and by y_k at dy[i * n + k].
struct VapourPhi {
    std::vector<double> ln, dT, dP, dy;
};
VapourPhi VapourFugacity(const KModel& m, const Fractions& y, bool derivatives = true);

// The liquid's excess Gibbs energy g = G^E / RT = sum u_i ln gamma_i of u = x / sum x and its T
// derivatives g[m] = d^m g / dT_K^m, m = 0..3, with dx[k * 3 + m] = d g[m] / dx_k for x as given (the
// excess enthalpy H^E = -R T^2 g[1] and its heat capacity need them). Pitzer's ions do not depend on
// T: with them only NRTL's molecular part enters. All 0 for a liquid of one kind.
struct Excess {
    double g[4] = {0.0, 0.0, 0.0, 0.0};
    std::vector<double> dx;
};
Excess LiquidExcess(const Components& cs, const Fractions& x, double tk);

struct KValues {
    std::vector<double> k;
    std::vector<double> dT, dP;   // dK_i/dT per K (per C), dK_i/dP per bar
    std::vector<double> dx;       // dK_i/dx_k at i * n + k
    std::vector<double> dy;       // dK_i/dy_k at i * n + k (empty without a vapour)
};
// Over the liquid x and the vapour y; without y (null) the liquid's fugacity coefficients
// gamma_i Psat_i phi_i^sat / P alone.
KValues VapourLiquidK(const KModel& m, const Fractions& x, const Fractions* y, bool derivatives = true);
// The K-value routines' liquid of x: the flash's for a mixture, so that an equation-oriented state
// and the routines' flash hold one liquid (natural gas at 60-80 bar: the two gave different states);
// ownLiquid for one component, whose one root past its critical point is both phases: K = 1 for
// every T would leave the T of its boiling point undetermined where a search passes there.
bool RoutinesOwnLiquid(const Fractions& x);
// The same from T and P (a routine's: its liquid RoutinesOwnLiquid's); nothing where the model has none.
std::optional<KValues> VapourLiquidK(const Components& cs, const Fractions& x, const Fractions& y, double t, double p);
// The K-values of VapourLiquidK without derivatives, from the liquid's ln gamma (LiquidActivity's) and
// the vapour's ln phi (VapourFugacity's): a split that holds two liquids over one vapour works out
// each phase once.
Fractions KOver(const KModel& m, const std::vector<double>& lnGamma, const std::vector<double>& lnPhi);
// The K-values (no derivatives) of liquid x with its own incipient vapour, y = K(x, y) x (normalised
// inside); nothing where that does not converge.
std::optional<KValues> IncipientK(const KModel& m, const Fractions& x);

// The bubble pressure [bar] of liquid x at the model's T, where sum_i K_i(x, y) x_i = 1 with
// y = K x, for the liquid's ln gamma given (zeros for an ideal solution), and that vapour; nothing
// where it does not converge.
struct Bubble {
    double p;
    Fractions y;
};
std::optional<Bubble> BubblePressure(const KModel& m, const Fractions& x, const std::vector<double>& lnGamma);

}  // namespace jqp
