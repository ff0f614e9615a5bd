// The three-phase flash with entropies evaluated through the property routines at the
// vapour-liquid-liquid state of water, benzene and methane solved here, the phases' entropies from the
// routines' documented model and the mixture's weighed by hand: under the equation bases, every
// procedure basis through the key-component flashes, and the local mode after one fit, each residual
// vanishes there and a move upsets exactly what depends on it.
#include <string>
#include <vector>

#include "evaluation.h"
#include "three_phases.h"
#include "tessel/properties/flash3_entr.h"

using namespace properties_test;
using namespace properties_test::three_phases;

extern "C" QX_Containable* PROPS_FLASH3_ENTRFactory();

namespace {

class Flash3EntropyEvaluation : public Evaluation {
protected:
    // A flash over the three components with the key components named, settled and written.
    void Start3(const char* keys = nullptr) {
        ztv::ClearLog();
        made_ = std::make_unique<Made<QX_PROPS_FLASH3_ENTR>>(PROPS_FLASH3_ENTRFactory());
        if (keys) Fix((*made_)->KEYCOMPS, keys);
        Start(**made_, System());
    }
    QX_PROPS_FLASH3_ENTR& m() { return **made_; }
    void TearDown() override {
        made_.reset();
        Evaluation::TearDown();
    }

    // The state with each phase holding a third of the feed, every factor 0, the locks 0.
    void SetState() {
        QX_PROPS_FLASH3_ENTR& f = m();
        const ThreePhases& s = State();
        Set(f.T, s.t);
        Set(f.P, s.p);
        SetAll(f.X1, s.x1, System());
        SetAll(f.X2, s.x2, System());
        SetAll(f.Y, s.y, System());
        SetAll(f.Z, Feed(), System());
        for (QX_VarParam* v : std::initializer_list<QX_VarParam*>{&f.VF, &f.LF1, &f.LF2}) Set(*v, 1.0 / 3);
        for (QX_VarParam* v : std::initializer_list<QX_VarParam*>{&f.VFACTOR, &f.L1FACTOR, &f.L2FACTOR}) Set(*v, 0.0);
        Set(f.VFR, 1.0 / 3);
        Set(f.ZFACTOR, 1.0);
        Set(f.LOCK1, 0.0);
        Set(f.LOCK2, 0.0);
    }
    // The rigorous properties as the routines give them; the entropies are the documented model's and
    // S, H and the mass densities are weighed here.
    void SetProperties() {
        Solve([](const ztv::Equation& e) { return e.name.starts_with("Rig_") && !e.name.starts_with("Rig_Equilibrium"); });
        QX_PROPS_FLASH3_ENTR& f = m();
        const ThreePhases& s = State();
        const double sv = VapourS(s.y, s.t, s.p, System()), sl1 = LiquidS(s.x1, s.t, s.p, System()),
                     sl2 = LiquidS(s.x2, s.t, s.p, System());
        EXPECT_NEAR(f.SV.v(), sv, 1e-9);
        EXPECT_NEAR(f.SL1.v(), sl1, 1e-9);
        EXPECT_NEAR(f.SL2.v(), sl2, 1e-9);
        Set(f.S, (sv + sl1 + sl2) / 3);
        Set(f.RHOML1, f.RHOL1.v() * f.MWL1.v());
        Set(f.RHOML2, f.RHOL2.v() * f.MWL2.v());
        Set(f.H, (f.HV.v() + f.HL1.v() + f.HL2.v()) / 3);
    }
    void Options(const char* basis, const char* stability) {
        m().FLASHBASIS.SetFromText(QX_AttributeKind::Value, basis);
        m().LLSTABILITYCHECK.SetFromText(QX_AttributeKind::Value, stability);
        Write(m());
    }

    std::unique_ptr<Made<QX_PROPS_FLASH3_ENTR>> made_;
};

// The model's own equations with the routines' K-values in both liquids' stage relations; the
// stability fit there gives its handle and both locks 0; the polymer forms give what the conventional
// ones gave.
TEST_F(Flash3EntropyEvaluation, EquationBasesHoldAtTheThreePhaseState) {
    ASSERT_NO_FATAL_FAILURE(Start3());
    Options("Equation", "Off");
    SetState();
    SetProperties();
    const std::vector<std::string> tMoved = {"Rig_enth_mol_vap",  "Rig_entr_mol_vap",  "Rig_dens_mol_vap",
                                             "Rig_enth_mol_liq1", "Rig_entr_mol_liq1", "Rig_enth_mol_liq2",
                                             "Rig_entr_mol_liq2", "Rig_kvalues1",      "Rig_kvalues2",
                                             "Rig_Equilibrium1a", "Rig_Equilibrium2a", "Rig_dens_mol_liq1",
                                             "Rig_dens_mol_liq2"};
    ExpectConsistent({
        {"T moved", &m().T, 1.0, tMoved},
        {"S moved", &m().S, 0.1, {"Entr_constraint"}},
        // Benzene dissolves in the aqueous liquid (mole fraction near 5e-4) and methane (near 1e-5) as well.
        {"LF2 moved", &m().LF2, 0.1, {"Phase_fractions", "Entr_constraint", "Enth_constraint", "Comp_constraint"}},
        {"SL1 moved", &m().SL1, 0.1, {"Entr_constraint", "Rig_entr_mol_liq1"}},
    });

    Options("Equation", "On");
    Set(m().DSID, 0.0);
    EXPECT_EQ(FitAcrossItsJacobian(m(), programs_), 3);
    EXPECT_GT(m().DSID.v(), 0.0);
    EXPECT_EQ(m().LOCK1.v(), 0.0);
    EXPECT_EQ(m().LOCK2.v(), 0.0);
    ExpectConsistent({{"T moved", &m().T, 1.0, tMoved}});

    m().POLYMERPROP.SetFromText(QX_AttributeKind::Value, "Yes");
    Options("Equation", "On");
    ExpectConsistent({{"T moved", &m().T, 1.0,
                       {"Rig_enth_mol_vap", "Rig_entr_mol_vap", "Rig_dens_mol_vap", "QX_Eqn39", "QX_Eqn40", "QX_Eqn42",
                        "QX_Eqn43", "QX_Eqn45", "QX_Eqn46", "Rig_Equilibrium1a", "Rig_Equilibrium2a", "QX_Eqn41",
                        "QX_Eqn44"}}});
    SetAll(m().YIN, Feed(), System());
    m().EFFTYPE.SetFromText(QX_AttributeKind::Value, "Murphree");
    Options("Equation", "On");
    ExpectConsistent({{"a lock moved", &m().LOCK1, 0.01, {"QX_Eqn17", "QX_Eqn49"}},
                      {"an efficiency moved", &m().EFF2(kWater.name), 0.1, {"QX_Eqn50[0]"}}});
}

// The key-component flashes of the routines return the state from T and P, from P and H, from P and
// the vapour fraction and from T and the vapour fraction, and the entropy calls the phases' entropies.
TEST_F(Flash3EntropyEvaluation, ProcedureBasesReturnTheThreePhaseState) {
    ASSERT_NO_FATAL_FAILURE(Start3("Water,Methane"));
    m().LIQIDMETHOD.SetFromText(QX_AttributeKind::Value, "Key components");
    Options("Equation", "Off");
    SetState();
    SetProperties();
    const struct {
        const char* basis;
        const char* lf2;
    } cases[] = {{"Procedure", "Proc_flashKC[10]"}, {"ProcedurePH", "Proc_flashPHKC[11]"},
                 {"ProcedurePV", "Proc_flashPVKC[10]"}, {"ProcedureTV", "Proc_flashTVKC[10]"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.basis);
        Options(c.basis, "Off");
        std::vector<std::string> lf2 = {"Phase_fractions", "Entr_constraint", c.lf2};
        if (std::string(c.basis) != "ProcedurePH") lf2.push_back("Enth_constraint");
        ExpectConsistent({{"LF2 moved", &m().LF2, 0.01, lf2},
                          {"SV moved", &m().SV, 0.1, {"Entr_constraint", "Proc_entr_mol_vap"}}});
    }
    m().POLYMERPROP.SetFromText(QX_AttributeKind::Value, "Yes");
    Options("Procedure", "Off");
    ExpectConsistent({{"SL2 moved", &m().SL2, 0.1, {"Entr_constraint", "QX_Eqn102"}}});
}

// Fitted at the state, the local branch gives back the K-values, stage relations and properties the
// fit anchors, the entropies among them from one local model per phase, and follows T from there.
TEST_F(Flash3EntropyEvaluation, TheLocalBranchHoldsAtTheFitsAnchor) {
    ASSERT_NO_FATAL_FAILURE(Start3());
    Options("Equation", "Off");
    SetState();
    SetProperties();
    m().PROPMODE.SetFromText(QX_AttributeKind::Value, "Local");
    Options("Equation", "Off");
    EXPECT_EQ(FitAcrossItsJacobian(m(), programs_), 6);
    EXPECT_EQ(m().LOCK1.v(), 0.0);
    EXPECT_EQ(m().LOCK2.v(), 0.0);
    Solve([](const ztv::Equation& e) { return e.name == "Loc_MW_vap" || e.name == "Loc_MW_liq2"; });
    Set(m().RHOL2, m().RHOML2.v() / m().MWL2.v());
    ExpectConsistent({{"T moved", &m().T, 1.0,
                       {"Loc_Equilibrium1a", "Loc_Equilibrium2a", "Loc_enth_mol_vap", "Loc_entr_mol_vap", "Loc_dens_mol_vap",
                        "Loc_enth_mol_liq1", "Loc_entr_mol_liq1", "Loc_dens_mass_liq1", "Loc_enth_mol_liq2",
                        "Loc_entr_mol_liq2", "Loc_dens_mass_liq2", "Loc_kvalues1", "Loc_kvalues2"}},
                      {"S moved", &m().S, 0.1, {"Entr_constraint"}}});
}

// The flash's fit anchors at the routines' own values at the state and writes them back: K-values,
// enthalpies, mass densities and molar weights of both liquids and the vapour set off the state take
// the state's with the fit's first evaluation, and every residual then vanishes; its locks are 0. A
// fit that keeps its data set writes nothing.
TEST_F(Flash3EntropyEvaluation, TheFitWritesTheRoutinesValuesBack) {
    ASSERT_NO_FATAL_FAILURE(Start3());
    SetState();
    m().PROPMODE.SetFromText(QX_AttributeKind::Value, "Local");
    Options("Equation", "Off");
    QX_PROPS_FLASH3_ENTR& f = m();
    const ThreePhases& s = State();
    for (const Pure& c : System()) Set(f.K1(c.name), 1.0), Set(f.K2(c.name), 1.0);
    for (QX_VarParam* v : std::initializer_list<QX_VarParam*>{&f.HL1, &f.HL2, &f.HV, &f.RHOML1, &f.RHOML2, &f.MWL1,
                                                              &f.MWL2, &f.MWV, &f.LOCK1, &f.LOCK2})
        Set(*v, 1.0);
    Solve([](const ztv::Equation& e) { return e.name.ends_with("_par"); });
    const Fractions k1 = KValues(s.x1, s.y, s.t, s.p, System()), k2 = KValues(s.x2, s.y, s.t, s.p, System());
    for (size_t i = 0; i < kN; ++i) {
        EXPECT_NEAR(f.K1(System()[i].name).v() / k1[i], 1.0, 1e-12) << i;
        EXPECT_NEAR(f.K2(System()[i].name).v() / k2[i], 1.0, 1e-12) << i;
    }
    EXPECT_NEAR(f.HL1.v(), LiquidH(s.x1, s.t, s.p, System()), 1e-14);
    EXPECT_NEAR(f.HL2.v(), LiquidH(s.x2, s.t, s.p, System()), 1e-14);
    EXPECT_NEAR(f.HV.v(), VapourH(s.y, s.t, s.p, System()), 1e-14);
    EXPECT_NEAR(f.RHOML1.v(), LiquidRho(s.x1, s.t, s.p, System()) * MolWeight(s.x1, System()), 1e-9);
    EXPECT_NEAR(f.RHOML2.v(), LiquidRho(s.x2, s.t, s.p, System()) * MolWeight(s.x2, System()), 1e-9);
    EXPECT_NEAR(f.MWL1.v(), MolWeight(s.x1, System()), 1e-12);
    EXPECT_NEAR(f.MWL2.v(), MolWeight(s.x2, System()), 1e-12);
    EXPECT_NEAR(f.MWV.v(), MolWeight(s.y, System()), 1e-12);
    EXPECT_EQ(f.LOCK1.v(), 0.0);
    EXPECT_EQ(f.LOCK2.v(), 0.0);
    // Evaluated again, the fit keeps its data set and writes nothing.
    const char* water = kWater.name;
    Set(f.K1(water), 1.0);
    Solve([](const ztv::Equation& e) { return e.name == "Loc_flash3_par"; });
    EXPECT_EQ(f.K1(water).v(), 1.0);
    Set(f.K1(water), k1[0]);
    Solve([](const ztv::Equation& e) { return e.name.starts_with("Loc_entr_mol") || e.name == "Loc_dens_mol_vap"; });
    Set(f.RHOL1, f.RHOML1.v() / f.MWL1.v());
    Set(f.RHOL2, f.RHOML2.v() / f.MWL2.v());
    Set(f.H, (f.HV.v() + f.HL1.v() + f.HL2.v()) / 3);
    Set(f.S, (f.SV.v() + f.SL1.v() + f.SL2.v()) / 3);
    ExpectConsistent({{"T moved", &m().T, 1.0,
                       {"Loc_Equilibrium1a", "Loc_Equilibrium2a", "Loc_enth_mol_vap", "Loc_entr_mol_vap", "Loc_dens_mol_vap",
                        "Loc_enth_mol_liq1", "Loc_entr_mol_liq1", "Loc_dens_mass_liq1", "Loc_enth_mol_liq2",
                        "Loc_entr_mol_liq2", "Loc_dens_mass_liq2", "Loc_kvalues1", "Loc_kvalues2"}}});
}

}  // namespace
