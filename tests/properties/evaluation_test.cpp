// The property models' equations evaluated through the property routines at states worked out here,
// from the routines' own documented model: every residual vanishes at a consistent state, and moving
// one variable upsets exactly the equations that depend on it.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numeric>
#include <ranges>
#include <string>
#include <vector>

#include "fixture.h"

using namespace properties_test;
using testing_support::RunEquations;
using ::testing::IsEmpty;

extern "C" QX_Containable* PROPS_LIQUIDFactory();
extern "C" QX_Containable* PROPS_DEW2Factory();
extern "C" QX_Containable* PROPS_BUB2Factory();
extern "C" QX_Containable* PROPS_ENTRFactory();

namespace {

// ---- the routines' model, worked out independently ---------------------------------------------

constexpr double kR = 8314.462618;   // J/kmol/K
constexpr double kTref = 298.15;     // K
constexpr double kPref = 101325.0;   // Pa

// The constants of the routines' component table that the models below read.
struct Pure {
    const char* name;
    double mw, cpA, cpB, cpC, cpD, hf, s0, antoineA, antoineB, antoineC, vliq, hvap;
};
const std::vector<Pure> kMixture = {
    {"BENZENE", 78.114, -33920, 474.4, -3.02e-1, 7.13e-5, 82.9e6, 269.3e3, 20.7936, 2788.51, -52.36, 0.08940, 33.8e6},
    {"TOLUENE", 92.141, -24350, 512.5, -2.77e-1, 4.91e-5, 50.0e6, 320.7e3, 20.9065, 3096.52, -53.67, 0.10690, 38.0e6},
    {"ETHANOL", 46.069, 9014, 214.1, -8.39e-2, 1.37e-6, -234.8e6, 281.6e3, 23.8047, 3803.98, -41.68, 0.05870, 42.3e6},
};
using Fractions = std::vector<double>;

double Kelvin(double t) { return t + 273.15; }

// The ideal gas at T (K): the enthalpy (J/kmol) and the entropy at the reference pressure (J/kmol/K).
double GasH(const Pure& c, double T) {
    auto integral = [&](double t) {
        return c.cpA * t + c.cpB / 2 * t * t + c.cpC / 3 * t * t * t + c.cpD / 4 * t * t * t * t;
    };
    return c.hf + integral(T) - integral(kTref);
}
double GasS(const Pure& c, double T) {
    auto integral = [&](double t) {
        return c.cpA * std::log(t) + c.cpB * t + c.cpC / 2 * t * t + c.cpD / 3 * t * t * t;
    };
    return c.s0 + integral(T) - integral(kTref);
}

// sum x_i f(component i)
double Sum(const Fractions& x, const std::function<double(const Pure&)>& f) {
    double s = 0.0;
    for (size_t i = 0; i < x.size(); ++i) s += x[i] * f(kMixture[i]);
    return s;
}
double Mixing(const Fractions& x) {
    double s = 0.0;
    for (double v : x) s -= kR * v * std::log(v);
    return s;
}

// T in C, P in bar; enthalpies in GJ/kmol, entropies in kJ/kmol/K, densities in kmol/m3.
double VapourH(const Fractions& y, double t) {
    return Sum(y, [&](const Pure& c) { return GasH(c, Kelvin(t)); }) * 1e-9;
}
double LiquidH(const Fractions& x, double t, double p) {
    return Sum(x, [&](const Pure& c) { return GasH(c, Kelvin(t)) - c.hvap + c.vliq * (p * 1e5 - kPref); }) * 1e-9;
}
double VapourS(const Fractions& y, double t, double p) {
    const double pressure = kR * std::log(p * 1e5 / kPref);
    return (Sum(y, [&](const Pure& c) { return GasS(c, Kelvin(t)) - pressure; }) + Mixing(y)) * 1e-3;
}
double LiquidS(const Fractions& x, double t) {
    return (Sum(x, [&](const Pure& c) { return GasS(c, Kelvin(t)) - c.hvap / kTref; }) + Mixing(x)) * 1e-3;
}
double VapourRho(double t, double p) { return p * 1e5 / (kR * Kelvin(t)); }
double LiquidRho(const Fractions& x) { return 1 / Sum(x, [](const Pure& c) { return c.vliq; }); }
double MolWeight(const Fractions& x) { return Sum(x, [](const Pure& c) { return c.mw; }); }

// K_i = gamma_i(x) Psat_i / P, gamma from the regular solution of the liquid.
Fractions KValues(const Fractions& x, double t, double p) {
    const double T = Kelvin(t);
    auto delta = [](const Pure& c) { return std::sqrt(std::max(c.hvap - kR * kTref, 0.0) / c.vliq); };
    const double mean = Sum(x, [&](const Pure& c) { return c.vliq * delta(c); }) * LiquidRho(x);
    Fractions k;
    for (const Pure& c : kMixture) {
        const double lnGamma = c.vliq * std::pow(delta(c) - mean, 2) / (kR * T);
        k.push_back(std::exp(lnGamma + c.antoineA - c.antoineB / (T + c.antoineC)) / (p * 1e5));
    }
    return k;
}

// The temperature (C) in [-50, 300] where f, monotonic in it, changes sign: bisection to the last bit.
double Root(const std::function<double(double)>& f) {
    double lo = -50.0, hi = 300.0;
    const bool rising = f(hi) > f(lo);
    for (int k = 0; k < 200 && lo < hi; ++k) {
        const double mid = (lo + hi) / 2;
        if (mid == lo || mid == hi) break;
        ((f(mid) > 0) == rising ? hi : lo) = mid;
    }
    return (lo + hi) / 2;
}

// A vapour-liquid boundary state: T, the two compositions and the K-values between them.
struct Boundary {
    double t, p;
    Fractions x, y, k;
};

double Total(const Fractions& x) { return std::accumulate(x.begin(), x.end(), 0.0); }

// The bubble point of liquid x: y_i = K_i x_i, sum y = 1.
Boundary BubblePoint(const Fractions& x, double p) {
    auto vapour = [&](double t) {
        Fractions y = KValues(x, t, p);
        for (size_t i = 0; i < y.size(); ++i) y[i] *= x[i];
        return y;
    };
    const double t = Root([&](double t) { return Total(vapour(t)) - 1; });
    return {t, p, x, vapour(t), KValues(x, t, p)};
}

// The dew point of vapour y: x_i = y_i / K_i(x), sum x = 1, by successive substitution of x around
// the temperature that closes x for the K-values of the last x.
Boundary DewPoint(const Fractions& y, double p) {
    Boundary b{0.0, p, y, y, {}};
    auto incipient = [&](double t) {
        const Fractions k = KValues(b.x, t, p);
        Fractions x;
        for (size_t i = 0; i < y.size(); ++i) x.push_back(y[i] / k[i]);
        return x;
    };
    for (int round = 0; round < 1000; ++round) {
        b.t = Root([&](double t) { return Total(incipient(t)) - 1; });
        const Fractions x = incipient(b.t);
        double change = 0.0;
        for (size_t i = 0; i < x.size(); ++i) change = std::max(change, std::fabs(x[i] - b.x[i]));
        b.x = x;
        if (change < 1e-15) break;
    }
    b.k = KValues(b.x, b.t, p);
    return b;
}

// ---- the test frame ------------------------------------------------------------------------------

constexpr double kZero = 1e-10;    // a residual at a consistent state
constexpr double kUpset = 1e-7;    // a residual a move has upset

// A composition over the mixture's components.
template <class Array>
void SetAll(Array& a, const Fractions& values) {
    for (size_t i = 0; i < values.size(); ++i) Set(a(kMixture[i].name), values[i]);
}

// One variable moved: the equations it must upset, by key; every other must stay satisfied.
struct Move {
    const char* what;
    QX_VarParam* variable;
    double by;
    std::vector<std::string> upset;
};

class Evaluation : public PropertyTest {
protected:
    // Both passes, then the equations they wrote. An equation's key is its name, with [k] for the
    // k-th of several of one name (the per-component ones in component order); a move may name the
    // bare name for all of them.
    void Write(QX_ModelType& m) {
        EXPECT_THAT(RunEquations(m).problems, IsEmpty());
        programs_ = ztv::ReadPrograms(m.HostEquations());
        std::map<std::string, int> count, seen;
        for (const ztv::Equation& e : programs_.equations) ++count[e.name];
        keys_.clear();
        for (const ztv::Equation& e : programs_.equations)
            keys_.push_back(count[e.name] > 1 ? e.name + "[" + std::to_string(seen[e.name]++) + "]" : e.name);
    }

    // Every residual zero at the current values; then each move upsets its equations alone, and
    // undoing it restores the state.
    void ExpectConsistent(const std::vector<Move>& moves) {
        ASSERT_FALSE(programs_.equations.empty());
        Check("the consistent state", {});
        for (const Move& m : moves) {
            for (const std::string& u : m.upset)
                EXPECT_TRUE(std::ranges::any_of(Indices(), [&](size_t k) { return Names(u, k); }))
                    << m.what << ": no equation " << u;
            const double was = m.variable->Real();
            Set(*m.variable, was + m.by);
            Check(m.what, m.upset);
            Set(*m.variable, was);
        }
        Check("the state restored", {});
    }

    // Globals linked, the mixture's components set, assignments settled, both passes written.
    void Start(QX_ModelType& m) {
        ASSERT_EQ(Prepare(m, {kMixture[0].name, kMixture[1].name, kMixture[2].name}), 0);
        Write(m);
    }

    ztv::Programs programs_;
    std::vector<std::string> keys_;

private:
    std::ranges::iota_view<size_t, size_t> Indices() const { return std::views::iota(size_t(0), keys_.size()); }
    // Whether a move's entry names equation k: its key, or its name for all of that name.
    bool Names(const std::string& entry, size_t k) const {
        return entry == keys_[k] || entry == programs_.equations[k].name;
    }
    void Check(const std::string& context, const std::vector<std::string>& upset) {
        for (size_t k : Indices()) {
            const double r = ztv::Residual(programs_.equations[k]);
            const bool moved = std::ranges::any_of(upset, [&](const std::string& u) { return Names(u, k); });
            if (moved) EXPECT_GT(std::fabs(r), kUpset) << context << ": " << keys_[k];
            else EXPECT_NEAR(r, 0.0, kZero) << context << ": " << keys_[k];
        }
    }
};

// ---- the models ----------------------------------------------------------------------------------

TEST_F(Evaluation, LiquidRigorous) {
    Made<QX_PROPS_LIQUID> m(PROPS_LIQUIDFactory());
    ASSERT_NO_FATAL_FAILURE(Start(*m));
    const double t = 60.0, p = 2.0;
    const Fractions x = {0.2, 0.5, 0.3};
    Set(m->T, t);
    Set(m->P, p);
    SetAll(m->X, x);
    Set(m->H, LiquidH(x, t, p));
    Set(m->RHO, LiquidRho(x));
    Set(m->MW, MolWeight(x));
    Set(m->RHOM, LiquidRho(x) * MolWeight(x));
    ASSERT_EQ(programs_.equations.size(), 4u);
    // The liquid's volume does not follow T.
    ExpectConsistent({
        {"T moved", &m->T, 5.0, {"Rig_enth_mol_liq"}},
        {"X(ETHANOL) moved", &m->X("ETHANOL"), 0.05, {"Rig_enth_mol_liq", "Rig_dens_mol_liq", "Rig_molweight"}},
    });
}

// The dew and bubble points set to a boundary state with both phases' properties.
template <class Model>
void SetBoundary(Model& m, const Boundary& b) {
    Set(m.T, b.t);
    Set(m.P, b.p);
    SetAll(m.X, b.x);
    SetAll(m.Y, b.y);
    SetAll(m.K, b.k);
    Set(m.HL, LiquidH(b.x, b.t, b.p));
    Set(m.HV, VapourH(b.y, b.t));
    Set(m.RHOL, LiquidRho(b.x));
    Set(m.RHOV, VapourRho(b.t, b.p));
    Set(m.MWL, MolWeight(b.x));
    Set(m.MWV, MolWeight(b.y));
    Set(m.RHOML, LiquidRho(b.x) * MolWeight(b.x));
}

enum class Closing { Liquid, Vapour };

// The dew and bubble points at a boundary state: they differ only in the phase whose fractions the
// closure Equilibrium2 sums.
class BoundaryEvaluation : public Evaluation {
protected:
    template <class Model>
    void ExpectBoundary(Model& m, const Boundary& b, Closing closing) {
        ASSERT_NO_FATAL_FAILURE(Start(m));
        SetBoundary(m, b);
        ASSERT_EQ(programs_.equations.size(), 2 * kMixture.size() + 8);
        auto andClosure = [&](Closing phase, std::vector<std::string> upset) {
            if (phase == closing) upset.push_back("Equilibrium2");
            return upset;
        };
        // Equilibrium1[k] is component k's.
        ExpectConsistent({
            {"T moved", &m.T, 2.0, {"Rig_enth_mol_vap", "Rig_dens_mol_vap", "Rig_enth_mol_liq1", "Rig_kvalues"}},
            {"Y(BENZENE) moved", &m.Y("BENZENE"), 0.05,
             andClosure(Closing::Vapour, {"Equilibrium1[0]", "Rig_enth_mol_vap", "Rig_molweight2"})},
            {"X(TOLUENE) moved", &m.X("TOLUENE"), 0.05,
             andClosure(Closing::Liquid, {"Equilibrium1[1]", "Rig_dens_mol_liq", "Rig_enth_mol_liq1", "Rig_kvalues",
                                          "Rig_molweight1"})},
            {"K(ETHANOL) moved", &m.K("ETHANOL"), 0.05, {"Equilibrium1[2]", "Rig_kvalues[2]"}},
            {"RHOML moved", &m.RHOML, 10.0, {"Rig_mole_dens_liq"}},
        });

        // Fitted at the solved state, the local branch holds there as well: its K-values and both
        // phases' properties are the rigorous ones, and they follow T from there.
        m.PROPMODE.SetFromText(QX_AttributeKind::Value, "Local");
        ASSERT_NO_FATAL_FAILURE(Write(m));
        ASSERT_EQ(programs_.equations.size(), 2 * kMixture.size() + 9);
        for (const ztv::Equation& e : programs_.equations)
            if (e.procedure && e.torn) Set(m.DSID, m.DSID.v() - ztv::Residual(e));
        // The two-phase fit anchors the liquid's molar weight; the vapour's is the local model's own.
        for (const ztv::Equation& e : programs_.equations)
            if (e.name == "Local_molewt_vap") Set(m.MWV, m.MWV.v() - ztv::Residual(e));
        ExpectConsistent({
            {"T moved", &m.T, 2.0,
             {"Local_enth_mol_vap", "Local_dens_mol_vap", "Local_enth_mol_liq1", "Local_dens_mass_liq1", "Local_kvalues1"}},
        });
    }
};

TEST_F(BoundaryEvaluation, DewPointRigorous) {
    Made<QX_PROPS_DEW2> m(PROPS_DEW2Factory());
    ExpectBoundary(*m, DewPoint({0.5, 0.3, 0.2}, 1.01325), Closing::Liquid);
}

TEST_F(BoundaryEvaluation, BubblePointRigorous) {
    Made<QX_PROPS_BUB2> m(PROPS_BUB2Factory());
    ExpectBoundary(*m, BubblePoint({0.2, 0.5, 0.3}, 1.01325), Closing::Vapour);
}

TEST_F(Evaluation, MixtureEntropyOfVapourAndLiquid) {
    Made<QX_PROPS_ENTR> m(PROPS_ENTRFactory());
    Fix(m->VALIDPHASES, "Vapor-Liquid");
    ASSERT_NO_FATAL_FAILURE(Start(*m));
    const double t = 70.0, p = 1.5, vf = 0.4, lf = 0.6;
    const Fractions y = {0.5, 0.3, 0.2}, x = {0.2, 0.5, 0.3};
    Set(m->T, t);
    Set(m->P, p);
    SetAll(m->Y, y);
    SetAll(m->X, x);
    Set(m->VF, vf);
    Set(m->LF, lf);
    Set(m->SV, VapourS(y, t, p));
    Set(m->SL, LiquidS(x, t));
    Set(m->S, vf * VapourS(y, t, p) + lf * LiquidS(x, t));
    ASSERT_EQ(programs_.equations.size(), 3u);
    ExpectConsistent({
        {"S moved", &m->S, 1.0, {"Molar_Entropy"}},
        {"Y(BENZENE) moved", &m->Y("BENZENE"), 0.05, {"Rig_entr_mol_vap"}},
        {"X(TOLUENE) moved", &m->X("TOLUENE"), 0.05, {"Rig_entr_mol_liq"}},
    });
}

}  // namespace
