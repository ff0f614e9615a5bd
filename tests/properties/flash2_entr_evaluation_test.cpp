// The two-phase flash with entropies evaluated through the property routines at a state flashed here
// from the routines' documented model, with the mixture's entropy weighed by hand from the phases':
// every residual vanishes there under each basis and mode, and a move of T, of a vapour fraction or
// of S upsets exactly what depends on it.
#include <string>
#include <vector>

#include "evaluation.h"
#include "tessel/properties/flash2_entr.h"

using namespace properties_test;

extern "C" QX_Containable* PROPS_FLASH2_ENTRFactory();

namespace {

// Benzene, toluene and ethanol at atmospheric pressure, halfway between the bubble and dew points.
const Flashed& TwoPhases() {
    static const Flashed state = [] {
        const Fractions z = {0.4, 0.3, 0.3};
        const double p = 1.01325;
        return TPFlash(z, (BubblePoint(z, p).t + DewPoint(z, p).t) / 2, p);
    }();
    return state;
}

class FlashEntropyEvaluation : public Evaluation {
protected:
    void SetUp() override {
        Evaluation::SetUp();
        ASSERT_GT(TwoPhases().vf, 0.1);
        ASSERT_LT(TwoPhases().vf, 0.9);
    }

    // A flash under these options at the flashed state, the entropies the documented model's and S
    // their weighted sum, both passes written.
    void Start(Made<QX_PROPS_FLASH2_ENTR>& m, const char* basis, const char* mode, const char* polymer = "No",
               const char* efficiency = "Vaporization") {
        ztv::ClearLog();
        ASSERT_EQ(Prepare(*m, ComponentNames(kMixture)), 0);
        m->FLASHBASIS.SetFromText(QX_AttributeKind::Value, basis);
        m->PROPMODE.SetFromText(QX_AttributeKind::Value, mode);
        m->POLYMERPROP.SetFromText(QX_AttributeKind::Value, polymer);
        m->EFFTYPE.SetFromText(QX_AttributeKind::Value, efficiency);
        Set(m->FLASHSMOOTHTOL, 0.0);
        const Flashed& f = TwoPhases();
        SetFlashed(*m, f);
        const double sv = VapourS(f.y, f.t, f.p), sl = LiquidS(f.x, f.t, f.p);
        Set(m->SV, sv);
        Set(m->SL, sl);
        Set(m->S, f.vf * sv + (1 - f.vf) * sl);
        ASSERT_NO_FATAL_FAILURE(Write(*m));
    }
};

// The model's own equations with the rigorous calls, conventional or polymer, in either efficiency
// form (the efficiencies are 1).
TEST_F(FlashEntropyEvaluation, EquationBasesHoldAtTheFlashedState) {
    for (const char* basis : {"Equation", "SmoothEquation"})
        for (const char* polymer : {"No", "Yes"})
            for (const char* efficiency : {"Vaporization", "Murphree"}) {
                SCOPED_TRACE(std::string(basis) + "/" + polymer + "/" + efficiency);
                Made<QX_PROPS_FLASH2_ENTR> m(PROPS_FLASH2_ENTRFactory());
                ASSERT_NO_FATAL_FAILURE(Start(m, basis, "Rigorous", polymer, efficiency));
                const bool plain = std::string(polymer) == "No", murphree = std::string(efficiency) == "Murphree";
                const std::string liquidH = plain ? "Rig_enth_mol_liq" : "QX_Eqn22";
                const std::string liquidS = plain ? "Rig_entr_mol_liq" : "QX_Eqn24";
                const std::string stage = murphree ? "Rig_Equilibrium1b" : "Rig_Equilibrium1a";
                const std::string liquidRho = plain ? "Rig_dens_mol_liq" : "QX_Eqn23";
                std::vector<std::string> tMoved = {"Rig_enth_mol_vap", "Rig_dens_mol_vap", "Rig_entr_mol_vap", liquidH, liquidS,
                                                   liquidRho};
                // The polymer K-values follow T, and the explicit Murphree relation only them.
                if (!plain) tMoved.push_back("QX_Eqn25");
                if (plain || !murphree) tMoved.push_back(stage);
                // The K-values follow the vapour too, every component's with any of its fractions.
                std::vector<std::string> yMoved = {"Comp_constraint[0]", "Equilibrium2", "Rig_enth_mol_vap", "Rig_dens_mol_vap",
                                                   "Rig_MW_vap", "Rig_entr_mol_vap", plain || !murphree ? stage : stage + "[0]"};
                if (!plain) yMoved.push_back("QX_Eqn25");
                ExpectConsistent({
                    {"T moved", &m->T, 1.0, tMoved},
                    {"Y moved", &m->Y("BENZENE"), 0.01, yMoved},
                    {"S moved", &m->S, 0.1, {"Entr_constraint"}},
                });
            }
}

// The outside flash routines at the same state: their results are the state. Given VF, the P-V and
// T-V flashes give T or P back.
TEST_F(FlashEntropyEvaluation, ProcedureBasesHoldAtTheFlashedState) {
    const std::vector<std::string> properties = {"Proc_kvalues", "Proc_dens_mol_vap", "Proc_entr_mol_liq", "Proc_entr_mol_vap",
                                                 "Proc_dens_mol_liq"};
    const struct {
        const char* basis;
        std::vector<std::string> flashFollowsT;
    } cases[] = {
        {"Procedure", {"Proc_flash"}},
        {"ProcedurePH", {"Proc_flashPH[0]"}},
        {"ProcedurePV", {"Proc_flashPV[0]"}},
        {"ProcedureTV", {"Proc_flashTV"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.basis);
        Made<QX_PROPS_FLASH2_ENTR> m(PROPS_FLASH2_ENTRFactory());
        ASSERT_NO_FATAL_FAILURE(Start(m, c.basis, "Rigorous"));
        std::vector<std::string> tMoved = c.flashFollowsT;
        tMoved.insert(tMoved.end(), properties.begin(), properties.end());
        ExpectConsistent({
            {"T moved", &m->T, 1.0, tMoved},
            {"S moved", &m->S, 0.1, {"Entr_constraint"}},
        });
    }
}

// Fitted at the flashed state, the local models give back the state, the entropies among it (the
// vapour's molar weight is the local model's own), and follow T from there; a Jacobian request of
// a fit moves nothing.
TEST_F(FlashEntropyEvaluation, LocalModelsFittedAtTheFlashedState) {
    for (const char* efficiency : {"Vaporization", "Murphree"}) {
        SCOPED_TRACE(efficiency);
        Made<QX_PROPS_FLASH2_ENTR> m(PROPS_FLASH2_ENTRFactory());
        ASSERT_NO_FATAL_FAILURE(Start(m, "Equation", "Local", "No", efficiency));
        EXPECT_EQ(FitAcrossItsJacobian(*m, programs_), 3);
        Solve([](const ztv::Equation& e) { return e.name == "Loc_MW_vap"; });
        const std::string stage = std::string(efficiency) == "Murphree" ? "Loc_Equilibrium1b" : "Loc_Equilibrium1a";
        ExpectConsistent({
            {"T moved", &m->T, 1.0,
             {stage, "Loc_enth_mol_vap", "Loc_dens_mol_vap", "Loc_enth_mol_liq", "Loc_dens_mass_liq", "Loc_kvalues",
              "Loc_entr_mol_vap", "Loc_entr_mol_liq"}},
            {"S moved", &m->S, 0.1, {"Entr_constraint"}},
        });
    }
}

// The fit anchors at the routines' own values at the state and writes them back: K-values, enthalpies,
// the liquid's mass density and the molar weights set off the state take the flashed state's with the
// fit's first evaluation, and every residual then vanishes. A fit that keeps its data set writes nothing.
TEST_F(FlashEntropyEvaluation, TheFitWritesTheRoutinesValuesBack) {
    Made<QX_PROPS_FLASH2_ENTR> m(PROPS_FLASH2_ENTRFactory());
    ASSERT_NO_FATAL_FAILURE(Start(m, "Equation", "Local"));
    const Flashed& f = TwoPhases();
    for (const auto& c : kMixture) Set(m->K(c.name), 1.0);
    for (QX_VarParam* v : std::initializer_list<QX_VarParam*>{&m->HL, &m->HV, &m->RHOML, &m->MWL, &m->MWV}) Set(*v, 1.0);
    Solve([](const ztv::Equation& e) {
        return e.name == "Loc_flash2_par" || e.name == "Loc_entr_liq_par" || e.name == "Loc_entr_vap_par";
    });
    for (size_t i = 0; i < kMixture.size(); ++i) EXPECT_NEAR(m->K(kMixture[i].name).v(), f.k[i], 1e-12) << kMixture[i].name;
    EXPECT_NEAR(m->HL.v(), LiquidH(f.x, f.t, f.p), 1e-14);
    EXPECT_NEAR(m->HV.v(), VapourH(f.y, f.t, f.p), 1e-14);
    EXPECT_NEAR(m->RHOML.v(), LiquidRho(f.x, f.t, f.p) * MolWeight(f.x), 1e-9);
    EXPECT_NEAR(m->MWL.v(), MolWeight(f.x), 1e-12);
    EXPECT_NEAR(m->MWV.v(), MolWeight(f.y), 1e-12);
    // Evaluated again, the fit keeps its data set and writes nothing.
    const char* benzene = kMixture[0].name;
    Set(m->K(benzene), 1.0);
    Solve([](const ztv::Equation& e) { return e.name == "Loc_flash2_par"; });
    EXPECT_EQ(m->K(benzene).v(), 1.0);
    Set(m->K(benzene), f.k[0]);
    Solve([](const ztv::Equation& e) { return e.name == "Loc_MW_vap"; });
    ExpectConsistent({{"T moved", &m->T, 1.0,
                       {"Loc_Equilibrium1a", "Loc_enth_mol_vap", "Loc_dens_mol_vap", "Loc_enth_mol_liq", "Loc_dens_mass_liq",
                        "Loc_kvalues", "Loc_entr_mol_vap", "Loc_entr_mol_liq"}}});
}

}  // namespace
