// The three-phase flash on an enclosing model's state, evaluated through the property routines at the
// vapour-liquid-liquid state of water, benzene and methane solved here: the state and the phase
// properties held by the enclosing model, the feed, liquid properties and factors by the flash. Under
// the equation bases, with and without the stability fit, under every procedure basis and in the
// local mode after one fit, each residual vanishes there and a move upsets exactly what depends on it.
#include <string>
#include <vector>

#include "evaluation.h"
#include "tessel/properties/flash3.h"
#include "tessel/properties/flash3_ext.h"
#include "three_phases.h"

using namespace properties_test;
using namespace properties_test::three_phases;

extern "C" QX_Containable* PROPS_FLASH3Factory();
extern "C" QX_Containable* PROPS_FLASH3_EXTFactory();

namespace {

class Flash3ExtEvaluation : public Evaluation {
protected:
    // The variant inside a three-phase flash over the three components, the keys named, settled and
    // written.
    void Start3(const char* keys = nullptr) {
        ztv::ClearLog();
        outer_ = std::make_unique<Made<QX_PROPS_FLASH3>>(PROPS_FLASH3Factory());
        ports_test::SetComponents((*outer_)->m_ComponentList, ComponentNames(System()));
        (*outer_)->SetDims();
        made_ = std::make_unique<Made<QX_PROPS_FLASH3_EXT>>(PROPS_FLASH3_EXTFactory());
        LinkReferences(**made_, **outer_);
        if (keys) Fix((*made_)->KEYCOMPS, keys);
        Start(**made_, System());
    }
    QX_PROPS_FLASH3_EXT& m() { return **made_; }
    void TearDown() override {
        made_.reset();
        outer_.reset();
        Evaluation::TearDown();
    }

    // The state with each phase holding a third of the feed, each phase's factor 0.
    void SetState() {
        QX_PROPS_FLASH3_EXT& f = m();
        const ThreePhases& s = State();
        Set(Of(f.T), s.t);
        Set(Of(f.P), s.p);
        SetAll(Of(f.X1), s.x1, System());
        SetAll(Of(f.X2), s.x2, System());
        SetAll(Of(f.Y), s.y, System());
        SetAll(f.Z, Feed(), System());
        for (QX_VarParam* v : std::initializer_list<QX_VarParam*>{&Of(f.VF), &Of(f.LF1), &Of(f.LF2)}) Set(*v, 1.0 / 3);
        for (QX_VarParam* v : std::initializer_list<QX_VarParam*>{&f.VFACTOR, &f.L1FACTOR, &f.L2FACTOR}) Set(*v, 0.0);
        Set(f.VFR, 1.0 / 3);
        Set(f.ZFACTOR, 1.0);
        Set(f.LOCK1, 0.0);
        Set(f.LOCK2, 0.0);
    }
    // The rigorous properties as the routines give them, and what ties them together.
    void SetProperties() {
        Solve([](const ztv::Equation& e) { return e.name.starts_with("Rig_") && !e.name.starts_with("Rig_Equilibrium"); });
        QX_PROPS_FLASH3_EXT& f = m();
        Set(f.RHOML1, f.RHOL1.v() * f.MWL1.v());
        Set(f.RHOML2, f.RHOL2.v() * f.MWL2.v());
        Set(f.H, (Of(f.HV).v() + Of(f.HL1).v() + Of(f.HL2).v()) / 3);
    }
    void Options(const char* basis, const char* stability) {
        m().FLASHBASIS.SetFromText(QX_AttributeKind::Value, basis);
        m().LLSTABILITYCHECK.SetFromText(QX_AttributeKind::Value, stability);
        Write(m());
    }

    std::unique_ptr<Made<QX_PROPS_FLASH3>> outer_;
    std::unique_ptr<Made<QX_PROPS_FLASH3_EXT>> made_;
};

// The flash's own equations at the state, with the routines' K-values in both liquids' stage
// relations; the stability fit there gives its handle and both locks 0.
TEST_F(Flash3ExtEvaluation, EquationBasesHoldAtTheThreePhaseState) {
    ASSERT_NO_FATAL_FAILURE(Start3());
    Options("Equation", "Off");
    SetState();
    SetProperties();
    const std::vector<std::string> tMoved = {"Rig_enth_mol_vap", "Rig_dens_mol_vap", "Rig_enth_mol_liq1", "Rig_enth_mol_liq2",
                                             "Rig_kvalues1", "Rig_kvalues2", "Rig_Equilibrium1a", "Rig_Equilibrium2a",
                                             "Rig_dens_mol_liq1", "Rig_dens_mol_liq2"};
    ExpectConsistent({
        {"the enclosing T moved", &Of(m().T), 1.0, tMoved},
        // Benzene dissolves in the aqueous liquid (mole fraction near 5e-4) and methane (near 1e-5) as well.
        {"the enclosing LF2 moved", &Of(m().LF2), 0.1, {"Phase_fractions", "Enth_constraint", "Comp_constraint"}},
        {"the enclosing vapour's methane moved", &Of(m().Y)(kMethane.name), 0.01,
         {"Comp_constraint[2]", "Equilibrium3", "Equilibrium4", "Rig_enth_mol_vap", "Rig_dens_mol_vap", "Rig_MW_vap",
          "Rig_Equilibrium1a", "Rig_Equilibrium2a", "Rig_kvalues1", "Rig_kvalues2"}},
        {"the feed's water moved", &m().Z(kWater.name), 0.01, {"Comp_constraint[0]"}},
    });

    Options("Equation", "On");
    Set(m().DSID, 0.0);
    EXPECT_EQ(FitAcrossItsJacobian(m(), programs_), 3);
    EXPECT_GT(m().DSID.v(), 0.0);
    EXPECT_EQ(m().LOCK1.v(), 0.0);
    EXPECT_EQ(m().LOCK2.v(), 0.0);
    ExpectConsistent({{"the enclosing T moved", &Of(m().T), 1.0, tMoved}});
}

// The key-component flashes return the state from T and P ("QX_Eqn64"), from P and H ("QX_Eqn58"),
// from P and the vapour fraction and from T and the vapour fraction: liquid 2 is the one richer in the
// keys.
TEST_F(Flash3ExtEvaluation, ProcedureBasesReturnTheThreePhaseState) {
    ASSERT_NO_FATAL_FAILURE(Start3("Water,Methane"));
    m().LIQIDMETHOD.SetFromText(QX_AttributeKind::Value, "Key components");
    Options("Equation", "Off");
    SetState();
    SetProperties();
    const struct {
        const char* basis;
        const char* lf2;
    } cases[] = {{"Procedure", "QX_Eqn64[10]"}, {"ProcedurePH", "QX_Eqn58[11]"}, {"ProcedurePV", "Proc_flashPV[10]"},
                 {"ProcedureTV", "Proc_flashTV[10]"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.basis);
        Options(c.basis, "Off");
        std::vector<std::string> lf2 = {"Phase_fractions", c.lf2};
        if (std::string(c.basis) != "ProcedurePH") lf2.push_back("Enth_constraint");
        ExpectConsistent({{"the enclosing LF2 moved", &Of(m().LF2), 0.01, lf2}});
    }
}

// Fitted at the state, the local branch gives back what the fit anchors (the molar weights of liquid 2
// and of the enclosing model's vapour are the local model's own, and liquid 2's molar density
// follows), and follows the enclosing T from there.
TEST_F(Flash3ExtEvaluation, TheLocalBranchHoldsAtTheFitsAnchor) {
    ASSERT_NO_FATAL_FAILURE(Start3());
    Options("Equation", "Off");
    SetState();
    SetProperties();
    m().PROPMODE.SetFromText(QX_AttributeKind::Value, "Local");
    Options("Equation", "Off");
    EXPECT_EQ(FitAcrossItsJacobian(m(), programs_), 3);
    EXPECT_EQ(m().LOCK1.v(), 0.0);
    EXPECT_EQ(m().LOCK2.v(), 0.0);
    Solve([](const ztv::Equation& e) { return e.name == "Loc_MW_vap" || e.name == "Loc_MW_liq2"; });
    Set(m().RHOL2, m().RHOML2.v() / m().MWL2.v());
    ExpectConsistent({{"the enclosing T moved", &Of(m().T), 1.0,
                       {"Loc_Equilibrium1a", "Loc_Equilibrium2a", "Loc_enth_mol_vap", "Loc_dens_mol_vap", "Loc_enth_mol_liq1",
                        "Loc_dens_mass_liq1", "Loc_enth_mol_liq2", "Loc_dens_mass_liq2", "Loc_kvalues1", "Loc_kvalues2"}}});
}

}  // namespace
