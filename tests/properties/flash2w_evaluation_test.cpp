// The free-water flash and its variant evaluated through the property routines at states flashed
// here from the routines' documented model: vapour beside a hydrocarbon liquid and free water, and a
// feed too lean in water to shed any. Under every basis each residual vanishes there and a move upsets
// what depends on it; fitted there, the local branch holds as well, also for a feed without water.
#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "decanted.h"
#include "tessel/properties/flash2w.h"

using namespace properties_test;

extern "C" {
QX_Containable* PROPS_FLASH2WFactory();
QX_Containable* PROPS_FLASH2W_EXTFactory();
}

namespace {

struct Case {
    const char* what;
    Decanted state;
};

// Methane and benzene at 100 C and 10 bar: with enough water three phases, with a little all of it in
// the vapour and the hydrocarbon liquid. Benzene and toluene with water at 60 C and one atmosphere:
// free water below the bubble point. Methane, benzene and toluene without water.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = [] {
        const Mixture wet = {kMethane, kWater, kMixture[0]}, aromatics = {kMixture[0], kMixture[1], kWater},
                      dry = {kMethane, kMixture[0], kMixture[1]};
        return std::vector<Case>{
            {"free water", Decant(wet, {0.3, 0.3, 0.4}, 100, 10)},
            {"water-lean", Decant(wet, {0.3, 0.01, 0.69}, 100, 10)},
            {"no vapour", Decant(aromatics, {0.3, 0.2, 0.5}, 60, 1.01325)},
            {"no water", Decant(dry, {0.3, 0.4, 0.3}, 100, 10)},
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

// The flash routine's equations of each procedure basis.
struct Routine {
    const char* basis;
    const char* name;
};
const Routine kRoutines[] = {
    {"Procedure", "Proc_flash"},
    {"ProcedurePH", "Proc_flashPH"},
    {"ProcedurePV", "Proc_flashPV"},
    {"ProcedureTV", "Proc_flashTV"},
};

class FreeWaterEvaluation : public Evaluation {
protected:
    void SetUp() override {
        Evaluation::SetUp();
        const std::vector<Case>& cases = Cases();
        for (const Case& c : cases) {
            ASSERT_GT(c.state.Lf1(), 0.1) << c.what;
            ASSERT_NEAR(Total(c.state.x), 1, 1e-12) << c.what;
        }
        for (const Case& c : {cases[0], cases[1], cases[3]}) {
            ASSERT_GT(c.state.vf, 0.1) << c.what;
            ASSERT_NEAR(Total(c.state.y), 1, 1e-12) << c.what;
        }
        ASSERT_GT(cases[0].state.lf2, 0.1);
        ASSERT_EQ(cases[1].state.lf2, 0.0);
        ASSERT_LT(cases[1].state.y[cases[1].state.water], cases[1].state.kw / 2);
        ASSERT_EQ(cases[2].state.vf, 0.0);
        ASSERT_GT(cases[2].state.lf2, 0.1);
        ASSERT_LT(Total(cases[2].state.y), 0.9);
        ASSERT_EQ(cases[3].state.water, cases[3].state.cs.size());
    }

    // The flash (or its variant) under the options at the case's state: every residual zero, and
    // a move of Y (water's, where there is water) and of T upset the equations that read them.
    template <class Model>
    void ExpectFlashed(Model& m, const Case& c, const Options& o) {
        SCOPED_TRACE(o.Text() + ", " + c.what);
        m.FLASHBASIS.SetFromText(QX_AttributeKind::Value, o.basis);
        m.PROPMODE.SetFromText(QX_AttributeKind::Value, o.mode);
        Of(m.EFFTYPE).SetFromText(QX_AttributeKind::Value, o.efficiency);
        Set(m.FLASHSMOOTHTOL, o.tolerance);
        const Decanted held = AsHeld(c.state, o.Procedure()), d = o.tolerance > 0 ? Smoothed(held, o.tolerance) : held;
        SetDecanted(m, d);
        ASSERT_NO_FATAL_FAILURE(Write(m));
        if (o.Local()) {
            EXPECT_EQ(FitAcrossItsJacobian(m, programs_), 1);
            Solve([](const ztv::Equation& e) { return e.name == "Loc_molewt_vap"; });
        }
        const size_t k = std::min(d.water, d.cs.size() - 1);
        QX_VarParam& y = Of(m.Y)(d.cs[k].name);
        ExpectConsistent({
            {"Y moved", &y, 0.01, YMoved(d, o, k, y)},
            {"T moved", &Of(m.T), 1.0, TMoved(m, d, o)},
        });
    }

    std::vector<std::string> YMoved(const Decanted& d, const Options& o, size_t k, const QX_VarParam& y) const {
        if (o.Procedure()) {
            std::vector<std::string> upset = RoutineOutputs(o, [&](const QX_VarParam* v) { return v == &y; });
            upset.push_back("Proc_MW_vap");
            upset.push_back("Proc_dens_mol_vap");   // the real gas's density follows y, and so do the K-values
            upset.insert(upset.end(), {"Proc_kvalues1", "Proc_kvalues2"});
            return upset;
        }
        const std::string at = "[" + std::to_string(k) + "]";
        // The rigorous K-values follow the vapour: every component's with any of its fractions.
        std::vector<std::string> upset = {"Equilibrium3", "Equilibrium4", o.Local() ? Stage(o) + at : Stage(o),
                                          Prefix(o) + "enth_mol_vap", o.Local() ? "Loc_molewt_vap" : "Rig_MW_vap"};
        if (!o.Local()) upset.insert(upset.end(), {Prefix(o) + "dens_mol_vap", "Rig_kvalues1", "Rig_kvalues2"});
        if (d.vf > 0) upset.push_back("Mole_fractions" + at);
        if (k == d.water) upset.push_back(Prefix(o) + "Equilibrium2" + Form(o));
        return upset;
    }

    template <class Model>
    std::vector<std::string> TMoved(Model& m, const Decanted& d, const Options& o) const {
        if (o.Procedure()) {
            // Where T is an output it alone moves; where an input, every output but the pure free
            // water and the fraction of a phase that stays absent.
            const QX_VarParam* t = &Of(m.T);
            std::vector<std::string> upset = RoutineOutputs(o, [&](const QX_VarParam* v) { return v == t; });
            if (upset.empty()) {
                std::vector<const QX_VarParam*> staying;
                for (const Pure& p : d.cs) staying.push_back(&Of(m.X2)(p.name));
                if (d.vf == 0) staying.push_back(&Of(m.VF));
                if (d.lf2 == 0) staying.push_back(&Of(m.LF2));
                upset = RoutineOutputs(o, [&](const QX_VarParam* v) { return std::ranges::find(staying, v) == staying.end(); });
            }
            upset.insert(upset.end(), {"Proc_dens_mol_vap", "Proc_kvalues1", "Proc_kvalues2", "Proc_dens_mol_liq1",
                                       "Proc_dens_mol_liq2"});
            return upset;
        }
        if (o.Local())
            return {Stage(o), "Loc_enth_mol_vap", "Loc_dens_mol_vap", "Loc_enth_mol_liq1", "Loc_dens_mass_liq1",
                    "Loc_enth_mol_liq2", "Loc_dens_mass_liq2", "Loc_kvalues1", "Loc_kvalues2"};
        // The liquids' volumes follow T.
        return {Stage(o), "Rig_enth_mol_vap", "Rig_dens_mol_vap", "Rig_enth_mol_liq1", "Rig_enth_mol_liq2",
                "Rig_kvalues1", "Rig_kvalues2", "Rig_dens_mol_liq1", "Rig_dens_mol_liq2"};
    }

private:
    static std::string Prefix(const Options& o) { return o.Local() ? "Loc_" : "Rig_"; }
    static std::string Form(const Options& o) { return std::string(o.efficiency) == "Murphree" ? "b" : "a"; }
    static std::string Stage(const Options& o) { return Prefix(o) + "Equilibrium1" + Form(o); }
    // The keys of the basis's flash routine equations whose outputs `pick` picks.
    std::vector<std::string> RoutineOutputs(const Options& o, const std::function<bool(const QX_VarParam*)>& pick) const {
        const Routine& r = *std::ranges::find_if(kRoutines, [&](const Routine& r) { return std::string(r.basis) == o.basis; });
        std::vector<std::string> keys;
        for (size_t k = 0; k < keys_.size(); ++k)
            if (programs_.equations[k].name == r.name && pick(&Output(programs_.equations[k]))) keys.push_back(keys_[k]);
        return keys;
    }
};

// The rigorous and procedure branches ask jqp for the free water's K-values, which it gives only for a
// list with water.
std::vector<Case> Wet() { return {Cases()[0], Cases()[1], Cases()[2]}; }
// Given VF, the P-V and T-V flashes give the boiling point at VF 0, not a state below it.
bool Reaches(const Options& o, const Case& c) { return c.state.vf > 0 || !std::string(o.basis).ends_with('V'); }

// The model's own equations, with the phase-factor routine or the smoothed complementarity at a
// tolerance that moves every factor off 0.
TEST_F(FreeWaterEvaluation, EquationBasesHoldAtFlashedStates) {
    const Options options[] = {
        {"Equation"},
        {"Equation", "Rigorous", "Murphree"},
        {"SmoothEquation", "Rigorous", "Vaporization", 1e-4},
        {"SmoothEquation", "Rigorous", "Murphree", 1e-4},
    };
    for (const Options& o : options)
        for (const Case& c : Wet()) {
            ztv::ClearLog();
            Made<QX_PROPS_FLASH2W> m(PROPS_FLASH2WFactory());
            ASSERT_NO_FATAL_FAILURE(Start(*m, c.state.cs));
            ExpectFlashed(*m, c, o);
        }
}

// The three-phase flash routines at the same states: what they return there is the state itself.
TEST_F(FreeWaterEvaluation, ProcedureBasesHoldAtFlashedStates) {
    for (const Routine& r : kRoutines)
        for (const Case& c : Wet()) {
            if (!Reaches({r.basis}, c)) continue;
            ztv::ClearLog();
            Made<QX_PROPS_FLASH2W> m(PROPS_FLASH2WFactory());
            ASSERT_NO_FATAL_FAILURE(Start(*m, c.state.cs));
            ExpectFlashed(*m, c, {r.basis});
        }
}

// Fitted at each flashed state, the local branch gives back what the fit anchors (the vapour's molar
// weight is the local model's own), and a Jacobian request of the fit moves nothing. Without water the
// water relations are not there, and every free-water fraction is held at 0.
TEST_F(FreeWaterEvaluation, LocalBranchFittedAtFlashedStates) {
    for (const char* efficiency : {"Vaporization", "Murphree"})
        for (const Case& c : Cases()) {
            ztv::ClearLog();
            Made<QX_PROPS_FLASH2W> m(PROPS_FLASH2WFactory());
            ASSERT_NO_FATAL_FAILURE(Start(*m, c.state.cs));
            ExpectFlashed(*m, c, {"Equation", "Local", efficiency});
            const long water = c.state.water < c.state.cs.size();
            const auto count = [&](const std::string& name) {
                return std::ranges::count_if(programs_.equations, [&](const ztv::Equation& e) { return e.name == name; });
            };
            EXPECT_EQ(count("FW_Constraint"), long(c.state.cs.size()) - water);
            EXPECT_EQ(count("Loc_K1W"), water);
            EXPECT_EQ(count(std::string("Loc_Equilibrium2") + (efficiency[0] == 'M' ? "b" : "a")), water);
        }
}

// The variant on an enclosing model's state, linked as a host links it: the same states hold under
// the model's own equations and through the flash routines given VF.
TEST_F(FreeWaterEvaluation, VariantHoldsOnAnEnclosingModelsState) {
    const Options options[] = {{"Equation"}, {"Equation", "Rigorous", "Murphree"}, {"ProcedurePV"}, {"ProcedureTV"}};
    for (const Options& o : options)
        for (const Case& c : Wet()) {
            if (!Reaches(o, c)) continue;
            ztv::ClearLog();
            Made<QX_PROPS_FLASH2W> enclosing(PROPS_FLASH2WFactory());
            ASSERT_EQ(Prepare(*enclosing, ComponentNames(c.state.cs)), 0);
            Made<QX_PROPS_FLASH2W_EXT> m(PROPS_FLASH2W_EXTFactory());
            LinkReferences(*m, *enclosing);
            ASSERT_NO_FATAL_FAILURE(Start(*m, c.state.cs));
            ExpectFlashed(*m, c, o);
        }
}

}  // namespace
