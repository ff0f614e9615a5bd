// The two-phase flash evaluated through the property routines at states flashed here from the
// routines' documented model: a two-phase feed, a subcooled liquid and a superheated vapour. Under
// every basis each residual vanishes there, and a move of T upsets what follows T; fitted there, the
// local branch holds as well.
#include <string>
#include <vector>

#include "evaluation.h"
#include "tessel/properties/flash.h"

using namespace properties_test;

extern "C" QX_Containable* PROPS_FLASH2Factory();

namespace {

struct Feed {
    const char* what;
    Flashed state;
    // The outputs of the T-P flash routine that follow T: Y, X, VF, HV and HL are its outputs 0 to 8.
    std::vector<std::string> flashFollowsT;
};

// One composition at atmospheric pressure: halfway between its bubble and dew points, and 10 K
// outside them.
const std::vector<Feed>& Feeds() {
    static const std::vector<Feed> feeds = [] {
        const Fractions z = {0.4, 0.3, 0.3};
        const double p = 1.01325, bubble = BubblePoint(z, p).t, dew = DewPoint(z, p).t;
        auto outputs = [](std::initializer_list<int> which) {
            std::vector<std::string> keys;
            for (int k : which) keys.push_back("Proc_flash[" + std::to_string(k) + "]");
            return keys;
        };
        return std::vector<Feed>{
            {"two phases", TPFlash(z, (bubble + dew) / 2, p), {"Proc_flash"}},
            {"subcooled", TPFlash(z, bubble - 10, p), outputs({0, 1, 2, 7, 8})},
            {"superheated", TPFlash(z, dew + 10, p), outputs({3, 4, 5, 7, 8})},
        };
    }();
    return feeds;
}

class FlashEvaluation : public Evaluation {
protected:
    void SetUp() override {
        Evaluation::SetUp();
        const std::vector<Feed>& feeds = Feeds();
        ASSERT_GT(feeds[0].state.vf, 0.1);
        ASSERT_LT(feeds[0].state.vf, 0.9);
        ASSERT_EQ(feeds[1].state.vf, 0.0);
        ASSERT_LT(Total(feeds[1].state.y), 0.9);
        ASSERT_EQ(feeds[2].state.vf, 1.0);
        ASSERT_LT(Total(feeds[2].state.x), 0.9);
    }

    // The flash under a basis at a feed's state: every residual zero; T moved upsets `tMoved`, and the
    // vapour's factor moved upsets its definitions, the complementarity only where there is vapour.
    void ExpectFlashed(const char* basis, const Feed& feed, std::vector<std::string> tMoved) {
        SCOPED_TRACE(std::string(basis) + ", " + feed.what);
        ztv::ClearLog();
        Made<QX_PROPS_FLASH2> m(PROPS_FLASH2Factory());
        ASSERT_NO_FATAL_FAILURE(Start(*m));
        m->FLASHBASIS.SetFromText(QX_AttributeKind::Value, basis);
        Set(m->FLASHSMOOTHTOL, 0.0);
        ASSERT_NO_FATAL_FAILURE(Write(*m));
        SetFlashed(*m, feed.state);
        const bool procedure = std::string(basis).starts_with("Procedure");
        std::vector<std::string> factorMoved = {"Required_VF"};
        if (!procedure) factorMoved.push_back("Equilibrium2");
        if (feed.state.vf > 0) factorMoved.push_back("Equilibrium4");
        ExpectConsistent({
            {"T moved", &m->T, 1.0, tMoved},
            {"VFACTOR moved", &m->VFACTOR, 0.01, factorMoved},
        });
    }
};

// The model's own equations, with the phase-factor routine or the smoothed complementarity (exact at
// a tolerance of 0).
TEST_F(FlashEvaluation, EquationBasesHoldAtFlashedStates) {
    for (const char* basis : {"Equation", "SmoothEquation"})
        for (const Feed& feed : Feeds())
            ExpectFlashed(basis, feed,
                          {"Rig_enth_mol_vap", "Rig_dens_mol_vap", "Rig_enth_mol_liq", "Rig_Equilibrium1a", "Rig_dens_mol_liq"});
}

// The outside flash routines at the same states. Given VF, the P-V and T-V flashes give the boiling
// point at VF 0 or 1, not a state beyond it: those two hold at the two-phase feed alone.
TEST_F(FlashEvaluation, ProcedureBasesHoldAtFlashedStates) {
    const std::vector<std::string> properties = {"Proc_kvalues", "Proc_dens_mol_vap", "Proc_dens_mol_liq"};
    auto with = [&](std::vector<std::string> flash) {
        flash.insert(flash.end(), properties.begin(), properties.end());
        return flash;
    };
    for (const Feed& feed : Feeds()) {
        ExpectFlashed("Procedure", feed, with(feed.flashFollowsT));
        // T is the routine's output there.
        ExpectFlashed("ProcedurePH", feed, with({"Proc_flashPH[0]"}));
    }
    const Feed& twoPhases = Feeds()[0];
    ExpectFlashed("ProcedurePV", twoPhases, with({"Proc_flashPV[0]"}));
    ExpectFlashed("ProcedureTV", twoPhases, with({"Proc_flashTV"}));
}

// Fitted at each flashed state, the local branch gives back the K-values, stage relations and
// properties the fit anchors (the vapour's molar weight is the local model's own), and follows T from
// there; a Jacobian request of the fit moves nothing.
TEST_F(FlashEvaluation, LocalBranchFittedAtFlashedStates) {
    for (const Feed& feed : Feeds()) {
        SCOPED_TRACE(feed.what);
        ztv::ClearLog();
        Made<QX_PROPS_FLASH2> m(PROPS_FLASH2Factory());
        ASSERT_NO_FATAL_FAILURE(Start(*m));
        SetFlashed(*m, feed.state);
        m->PROPMODE.SetFromText(QX_AttributeKind::Value, "Local");
        ASSERT_NO_FATAL_FAILURE(Write(*m));
        EXPECT_EQ(FitAcrossItsJacobian(*m, programs_), 1);
        // The local model weighs the fractions as given: an absent liquid's molar weight and molar
        // density are its own, not the normalised composition's the routines give.
        const bool absentLiquid = feed.state.vf == 1;
        Solve([&](const ztv::Equation& e) { return e.name == "Loc_MW_vap" || (absentLiquid && e.name == "Loc_MW_liq1"); });
        if (absentLiquid) Set(m->RHOL, m->RHOML.v() / m->MWL.v());
        ExpectConsistent({
            {"T moved", &m->T, 1.0,
             {"Loc_Equilibrium1a", "Loc_enth_mol_vap", "Loc_dens_mol_vap", "Loc_enth_mol_liq", "Loc_dens_mass_liq",
              "Loc_kvalues1"}},
        });
    }
}

}  // namespace
