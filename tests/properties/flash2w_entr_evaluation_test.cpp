// The free-water flash with entropies evaluated through the property routines at states flashed here
// from the routines' documented model, with the phases' entropies and the mixture's, S, the
// fraction-weighted sum of them, worked out by hand: every residual vanishes there under the equation
// bases, each procedure basis and the local mode after its fit, and a move of Y, T or S upsets what
// depends on it.
#include <string>
#include <vector>

#include "decanted.h"

using namespace properties_test;

extern "C" QX_Containable* PROPS_FLASH2W_ENTRFactory();

namespace {

struct Case {
    const char* what;
    Decanted state;
};

// Methane, water and benzene at 100 C and 10 bar, shedding free water where y_W = Psat_W / P; benzene,
// toluene and water at 60 C and one atmosphere, free water below the bubble point.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = [] {
        const Mixture wet = {kMethane, kWater, kMixture[0]}, aromatics = {kMixture[0], kMixture[1], kWater};
        return std::vector<Case>{
            {"free water", Decant(wet, {0.3, 0.3, 0.4}, 100, 10)},
            {"no vapour", Decant(aromatics, {0.3, 0.2, 0.5}, 60, 1.01325)},
        };
    }();
    return cases;
}

struct Options {
    const char* basis;
    const char* mode = "Rigorous";
    const char* efficiency = "Vaporization";
    double tolerance = 0.0;
    std::string Text() const { return std::string(basis) + ", " + mode + ", " + efficiency; }
    bool Procedure() const { return std::string(basis).starts_with("Procedure"); }
    bool Local() const { return std::string(mode) == "Local"; }
};

// The phases' entropies from the routines' model: the free water pure, S their sum weighted by the
// phase fractions.
struct Entropies {
    double sv, sl1, sl2, s;
};
Entropies EntropiesOf(const Decanted& d) {
    Entropies e{VapourS(d.y, d.t, d.p, d.cs), LiquidS(d.x, d.t, d.p, d.cs), LiquidS(kPure, d.t, d.p, kFreeWater), 0.0};
    e.s = d.vf * e.sv + d.Lf1() * e.sl1 + d.lf2 * e.sl2;
    return e;
}

class FreeWaterEntropyEvaluation : public Evaluation {
protected:
    void SetUp() override {
        Evaluation::SetUp();
        const Decanted& wet = Cases()[0].state;
        ASSERT_GT(wet.vf, 0.1);
        ASSERT_GT(wet.lf2, 0.1);
        ASSERT_NEAR(wet.y[wet.water], wet.kw, 1e-12);
        ASSERT_EQ(Cases()[1].state.vf, 0.0);
        ASSERT_GT(Cases()[1].state.lf2, 0.1);
    }

    // The flash under the options at the case's state: every residual zero, and each move upsets
    // exactly what reads the moved value.
    void ExpectFlashed(const Case& c, const Options& o) {
        SCOPED_TRACE(o.Text() + ", " + c.what);
        ztv::ClearLog();
        Made<QX_PROPS_FLASH2W_ENTR> made(PROPS_FLASH2W_ENTRFactory());
        QX_PROPS_FLASH2W_ENTR& m = *made;
        ASSERT_NO_FATAL_FAILURE(Start(m, c.state.cs));
        m.FLASHBASIS.SetFromText(QX_AttributeKind::Value, o.basis);
        m.PROPMODE.SetFromText(QX_AttributeKind::Value, o.mode);
        m.EFFTYPE.SetFromText(QX_AttributeKind::Value, o.efficiency);
        Set(m.FLASHSMOOTHTOL, o.tolerance);
        const Decanted held = AsHeld(c.state, o.Procedure()), d = o.tolerance > 0 ? Smoothed(held, o.tolerance) : held;
        SetDecanted(m, d);
        const Entropies e = EntropiesOf(d);
        Set(m.SV, e.sv);
        Set(m.SL1, e.sl1);
        Set(m.SL2, e.sl2);
        Set(m.S, e.s);
        ASSERT_NO_FATAL_FAILURE(Write(m));
        if (o.Local()) {
            EXPECT_EQ(FitAcrossItsJacobian(m, programs_), 1);
            Solve([](const ztv::Equation& eq) { return eq.name == "Loc_molewt_vap"; });
        }
        std::vector<Move> moves = {{"S moved", &m.S, 0.5, {"Entr_constraint"}}};
        if (!o.Procedure()) {
            const size_t w = d.water;
            moves.push_back({"water's Y moved", &m.Y(d.cs[w].name), 0.01, YMoved(d, o)});
            moves.push_back({"T moved", &m.T, 1.0, TMoved(o)});
        } else {
            // The routines' vapour and free-water entropies follow T and P alone, not the flash.
            moves.push_back({"SL2 moved", &m.SL2, 0.5, {"Entr_constraint", "Proc_entr_mol_liq2"}});
        }
        ExpectConsistent(moves);
    }

private:
    static std::string Prefix(const Options& o) { return o.Local() ? "Loc_" : "Rig_"; }
    static std::string Stage(const Options& o) {
        return Prefix(o) + "Equilibrium1" + (std::string(o.efficiency) == "Murphree" ? "b" : "a");
    }
    static std::vector<std::string> YMoved(const Decanted& d, const Options& o) {
        const std::string at = "[" + std::to_string(d.water) + "]";
        // The rigorous K-values follow the vapour: every component's with any of its fractions.
        std::vector<std::string> upset = {"Equilibrium3", "Equilibrium4", o.Local() ? Stage(o) + at : Stage(o),
                                          Prefix(o) + "Equilibrium2" + (std::string(o.efficiency) == "Murphree" ? "b" : "a"),
                                          Prefix(o) + "enth_mol_vap", o.Local() ? "Loc_molewt_vap" : "Rig_MW_vap"};
        if (d.vf > 0) upset.push_back("Mole_fractions" + at);
        // The vapour's entropy has no local evaluator: the rigorous one alone reads Y.
        if (!o.Local()) upset.push_back("Rig_entr_mol_vap");
        if (!o.Local()) upset.insert(upset.end(), {"Rig_dens_mol_vap", "Rig_kvalues1", "Rig_kvalues2"});   // the real gas's
        return upset;
    }
    static std::vector<std::string> TMoved(const Options& o) {
        if (o.Local())
            return {Stage(o), "Loc_enth_mol_vap", "Loc_dens_mol_vap", "Loc_enth_mol_liq1", "Loc_dens_mass_liq1",
                    "Loc_enth_mol_liq2", "Loc_dens_mass_liq2", "Loc_kvalues1", "Loc_kvalues2"};
        // The liquids' volumes do not follow T; every entropy does.
        return {Stage(o), "Rig_enth_mol_vap", "Rig_dens_mol_vap", "Rig_enth_mol_liq1", "Rig_enth_mol_liq2",
                "Rig_kvalues1", "Rig_kvalues2", "Rig_entr_mol_vap", "Rig_entr_mol_liq1", "Rig_entr_mol_liq2",
                "Rig_dens_mol_liq1", "Rig_dens_mol_liq2"};
    }
};

// The model's own equations, with the phase-factor routine or the smoothed complementarity at a
// tolerance that moves every factor off 0.
TEST_F(FreeWaterEntropyEvaluation, EquationBasesHoldAtFlashedStates) {
    const Options options[] = {
        {"Equation"},
        {"Equation", "Rigorous", "Murphree"},
        {"SmoothEquation", "Rigorous", "Vaporization", 1e-4},
    };
    for (const Options& o : options)
        for (const Case& c : Cases()) ExpectFlashed(c, o);
}

// The three-phase flash routines at the same states: what they return there is the state itself.
TEST_F(FreeWaterEntropyEvaluation, ProcedureBasesHoldAtFlashedStates) {
    for (const char* basis : {"Procedure", "ProcedurePH", "ProcedurePV", "ProcedureTV"})
        for (const Case& c : Cases()) {
            // Given VF, the P-V and T-V flashes give the boiling point at VF 0, not a state below it.
            if (c.state.vf == 0 && std::string(basis).ends_with('V')) continue;
            ExpectFlashed(c, {basis});
        }
}

// Fitted at the flashed state, the local branch holds; nothing there determines the phases'
// entropies, which the entropy balance alone reads.
TEST_F(FreeWaterEntropyEvaluation, LocalBranchFittedAtAFlashedState) {
    for (const char* efficiency : {"Vaporization", "Murphree"}) ExpectFlashed(Cases()[0], {"Equation", "Local", efficiency});
}

}  // namespace
