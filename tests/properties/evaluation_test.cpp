// The property models' equations evaluated through the property routines at states worked out here,
// from the routines' own documented model: every residual vanishes at a consistent state, and moving
// one variable upsets exactly the equations that depend on it.
#include <string>
#include <vector>

#include "evaluation.h"

using namespace properties_test;

extern "C" QX_Containable* PROPS_LIQUIDFactory();
extern "C" QX_Containable* PROPS_DEW2Factory();
extern "C" QX_Containable* PROPS_BUB2Factory();
extern "C" QX_Containable* PROPS_ENTRFactory();

namespace {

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
    Set(m->RHO, LiquidRho(x, t, p));
    Set(m->MW, MolWeight(x));
    Set(m->RHOM, LiquidRho(x, t, p) * MolWeight(x));
    ASSERT_EQ(programs_.equations.size(), 4u);
    // The liquid's volume follows T.
    ExpectConsistent({
        {"T moved", &m->T, 5.0, {"Rig_enth_mol_liq", "Rig_dens_mol_liq"}},
        {"X(ETHANOL) moved", &m->X("ETHANOL"), 0.05, {"Rig_enth_mol_liq", "Rig_dens_mol_liq", "Rig_molweight"}},
    });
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
            {"T moved", &m.T, 2.0, {"Rig_enth_mol_vap", "Rig_dens_mol_vap", "Rig_enth_mol_liq1", "Rig_kvalues", "Rig_dens_mol_liq"}},
            {"Y(BENZENE) moved", &m.Y("BENZENE"), 0.05,
             andClosure(Closing::Vapour, {"Equilibrium1[0]", "Rig_enth_mol_vap", "Rig_dens_mol_vap", "Rig_molweight2", "Rig_kvalues"})},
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
        Solve([](const ztv::Equation& e) { return e.torn != 0; });
        // The two-phase fit anchors the liquid's molar weight; the vapour's is the local model's own.
        Solve([](const ztv::Equation& e) { return e.name == "Local_molewt_vap"; });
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
    Set(m->SL, LiquidS(x, t, p));
    Set(m->S, vf * VapourS(y, t, p) + lf * LiquidS(x, t, p));
    ASSERT_EQ(programs_.equations.size(), 3u);
    ExpectConsistent({
        {"S moved", &m->S, 1.0, {"Molar_Entropy"}},
        {"Y(BENZENE) moved", &m->Y("BENZENE"), 0.05, {"Rig_entr_mol_vap"}},
        {"X(TOLUENE) moved", &m->X("TOLUENE"), 0.05, {"Rig_entr_mol_liq"}},
    });
}

}  // namespace
