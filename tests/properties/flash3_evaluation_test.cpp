// The three-phase flash evaluated through the property routines at a vapour-liquid-liquid state of
// water, benzene and methane solved here on the routines' documented K-values: under the equation
// bases, with and without the stability fit, and under every procedure basis through the key-component
// flashes, each residual vanishes there and a move upsets exactly what depends on it.
#include <cmath>
#include <string>
#include <vector>

#include "evaluation.h"
#include "three_phases.h"
#include "tessel/properties/flash3.h"

using namespace properties_test;
using namespace properties_test::three_phases;

extern "C" QX_Containable* PROPS_FLASH3Factory();

namespace {

class Flash3Evaluation : public Evaluation {
protected:
    void SetUp() override {
        Evaluation::SetUp();
        const ThreePhases& s = State();
        // By hand: each phase sums to 1, the activities agree (K1 x1 = K2 x2), liquid 1 is the organic
        // one and liquid 2 the aqueous one, and the vapour is mostly methane.
        ASSERT_NEAR(Total(s.x1), 1.0, 1e-14);
        ASSERT_NEAR(Total(s.x2), 1.0, 1e-14);
        ASSERT_NEAR(Total(s.y), 1.0, 1e-14);
        const Fractions y2 = Vapour(s.x2, s.t, s.p);
        for (size_t i = 0; i < kN; ++i) ASSERT_NEAR(y2[i] / s.y[i], 1.0, 1e-12) << i;
        ASSERT_GT(s.x1[1], 0.9);
        ASSERT_GT(s.x2[0], 0.99);
        ASSERT_GT(s.y[2], 0.9);
        ASSERT_NEAR(Total(Feed()), 1.0, 1e-14);
    }

    // A flash over the three components with the key components named, settled and written.
    void Start3(const char* keys = nullptr) {
        ztv::ClearLog();
        made_ = std::make_unique<Made<QX_PROPS_FLASH3>>(PROPS_FLASH3Factory());
        if (keys) Fix((*made_)->KEYCOMPS, keys);
        Start(**made_, System());
    }
    QX_PROPS_FLASH3& m() { return **made_; }
    void TearDown() override {
        made_.reset();
        Evaluation::TearDown();
    }

    // The state with each phase holding a third of the feed, each phase's factor `factor`.
    void SetState(double factor) {
        QX_PROPS_FLASH3& f = m();
        const ThreePhases& s = State();
        Set(f.T, s.t);
        Set(f.P, s.p);
        SetAll(f.X1, s.x1, System());
        SetAll(f.X2, s.x2, System());
        SetAll(f.Y, s.y, System());
        SetAll(f.Z, Feed(), System());
        for (QX_VarParam* v : std::initializer_list<QX_VarParam*>{&f.VF, &f.LF1, &f.LF2}) Set(*v, 1.0 / 3);
        for (QX_VarParam* v : std::initializer_list<QX_VarParam*>{&f.VFACTOR, &f.L1FACTOR, &f.L2FACTOR}) Set(*v, factor);
        Set(f.VFR, 1.0 / 3 - factor + 1000 * factor * factor);
        Set(f.ZFACTOR, 1.0);
        Set(f.LOCK1, 0.0);
        Set(f.LOCK2, 0.0);
    }
    // The rigorous properties as the routines give them, and what ties them together. The K-values of
    // each liquid are those of its own composition.
    void SetProperties() {
        Solve([](const ztv::Equation& e) { return e.name.starts_with("Rig_") && !e.name.starts_with("Rig_Equilibrium"); });
        QX_PROPS_FLASH3& f = m();
        auto read = [](auto& array) {
            Fractions v;
            for (const Pure& c : System()) v.push_back(array(c.name).v());
            return v;
        };
        const Fractions y = read(f.Y);
        const Fractions k1 = KValues(read(f.X1), y, f.T.v(), f.P.v(), System()), k2 = KValues(read(f.X2), y, f.T.v(), f.P.v(), System());
        for (size_t i = 0; i < kN; ++i) {
            EXPECT_NEAR(f.K1(System()[i].name).v() / k1[i], 1.0, 1e-12) << i;
            EXPECT_NEAR(f.K2(System()[i].name).v() / k2[i], 1.0, 1e-12) << i;
        }
        Set(f.RHOML1, f.RHOL1.v() * f.MWL1.v());
        Set(f.RHOML2, f.RHOL2.v() * f.MWL2.v());
        Set(f.H, (f.HV.v() + f.HL1.v() + f.HL2.v()) / 3);
    }
    void Options(const char* basis, const char* stability) {
        m().FLASHBASIS.SetFromText(QX_AttributeKind::Value, basis);
        m().LLSTABILITYCHECK.SetFromText(QX_AttributeKind::Value, stability);
        Write(m());
    }

    std::unique_ptr<Made<QX_PROPS_FLASH3>> made_;
};

// The model's own equations at the state, with the routines' K-values in both liquids' stage
// relations; the stability fit there gives its handle and both locks 0; the smoothed factors of three
// present phases satisfy 4 F f = tolerance.
TEST_F(Flash3Evaluation, EquationBasesHoldAtTheThreePhaseState) {
    ASSERT_NO_FATAL_FAILURE(Start3());
    Options("Equation", "Off");
    SetState(0.0);
    SetProperties();
    const std::vector<std::string> tMoved = {"Rig_enth_mol_vap", "Rig_dens_mol_vap", "Rig_enth_mol_liq1", "Rig_enth_mol_liq2",
                                             "Rig_kvalues1", "Rig_kvalues2", "Rig_Equilibrium1a", "Rig_Equilibrium2a",
                                             "Rig_dens_mol_liq1", "Rig_dens_mol_liq2"};
    // Every component has a share in the aqueous liquid that a move of its fraction shows: benzene
    // dissolves in water (mole fraction near 5e-4), and methane (near 1e-5).
    const std::vector<std::string> balances = {"Phase_fractions", "Enth_constraint", "Comp_constraint"};
    ExpectConsistent({
        {"T moved", &m().T, 1.0, tMoved},
        {"LF2 moved", &m().LF2, 0.1, balances},
        {"the vapour's methane moved", &m().Y(kMethane.name), 0.01,
         {"Comp_constraint[2]", "Equilibrium3", "Equilibrium4", "Rig_enth_mol_vap", "Rig_dens_mol_vap", "Rig_MW_vap",
          "Rig_Equilibrium1a", "Rig_Equilibrium2a", "Rig_kvalues1", "Rig_kvalues2"}},
    });

    Options("Equation", "On");
    Set(m().DSID, 0.0);
    EXPECT_EQ(FitAcrossItsJacobian(m(), programs_), 3);
    EXPECT_GT(m().DSID.v(), 0.0);
    EXPECT_EQ(m().LOCK1.v(), 0.0);
    EXPECT_EQ(m().LOCK2.v(), 0.0);
    ExpectConsistent({{"T moved", &m().T, 1.0, tMoved}});

    const double tolerance = m().FLASHSMOOTHTOL.v();
    ASSERT_EQ(tolerance, 1e-6);
    SetState(tolerance / (4.0 / 3));
    Options("SmoothEquation", "Off");
    ExpectConsistent({
        {"the vapour's factor moved", &m().VFACTOR, 1e-6, {"Required_VF", "Equilibrium3", "Equilibrium4", "Equilibrium7"}},
        {"liquid 2's factor moved", &m().L2FACTOR, 1e-3, {"Required_VF", "Equilibrium4", "Equilibrium6"}},
    });
}

// The key-component flashes of the routines return the state from T and P, from P and H, from P and
// the vapour fraction and from T and the vapour fraction: liquid 2 is the one richer in the keys.
TEST_F(Flash3Evaluation, ProcedureBasesReturnTheThreePhaseState) {
    ASSERT_NO_FATAL_FAILURE(Start3("Water,Methane"));
    m().LIQIDMETHOD.SetFromText(QX_AttributeKind::Value, "Key components");
    Options("Equation", "Off");
    SetState(0.0);
    SetProperties();
    // The flash's output LF2: after Y, X1, X2 and VF, or after T (or P) and VF, or after T (or P) alone.
    const struct {
        const char* basis;
        const char* lf2;
    } cases[] = {{"Procedure", "Proc_flashKC[10]"}, {"ProcedurePH", "Proc_flashPHKC[11]"},
                 {"ProcedurePV", "Proc_flashPVKC[10]"}, {"ProcedureTV", "Proc_flashTVKC[10]"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.basis);
        Options(c.basis, "Off");
        // LF2 is the flash's output; under the given-H basis H is its input and LF2 moves nothing else.
        std::vector<std::string> lf2 = {"Phase_fractions", c.lf2};
        if (std::string(c.basis) != "ProcedurePH") lf2.push_back("Enth_constraint");
        ExpectConsistent({{"LF2 moved", &m().LF2, 0.01, lf2}});
    }
}

// The Murphree relations at the same state hold with full efficiencies whatever the entering vapour.
// In the polymer forms the polymer property and K-value routines give what the conventional ones gave,
// the polymer stage relations and the Murphree equations hold with the locks at 0, and the polymer flash
// returns the state.
TEST_F(Flash3Evaluation, MurphreeAndPolymerFormsHoldAtTheThreePhaseState) {
    ASSERT_NO_FATAL_FAILURE(Start3());
    Options("Equation", "Off");
    SetState(0.0);
    SetProperties();
    SetAll(m().YIN, Feed(), System());
    m().EFFTYPE.SetFromText(QX_AttributeKind::Value, "Murphree");
    Options("Equation", "Off");
    ExpectConsistent({{"an efficiency moved", &m().EFF1(kMixture[0].name), 0.1, {"Rig_Equilibrium1b[1]"}}});

    m().EFFTYPE.SetFromText(QX_AttributeKind::Value, "Vaporization");
    m().POLYMERPROP.SetFromText(QX_AttributeKind::Value, "Yes");
    Options("Equation", "On");
    ExpectConsistent({{"T moved", &m().T, 1.0,
                       {"Rig_enth_mol_vap", "Rig_dens_mol_vap", "QX_Eqn35", "QX_Eqn37", "QX_Eqn39", "QX_Eqn40",
                        "Rig_Equilibrium1a", "Rig_Equilibrium2a", "QX_Eqn36", "QX_Eqn38"}}});

    m().EFFTYPE.SetFromText(QX_AttributeKind::Value, "Murphree");
    Options("Equation", "On");
    ExpectConsistent({
        {"a lock moved", &m().LOCK1, 0.01, {"QX_Eqn16", "QX_Eqn43"}},
        {"an efficiency moved", &m().EFF2(kWater.name), 0.1, {"QX_Eqn44[0]"}},
    });

    Options("Procedure", "On");
    ExpectConsistent({{"LF2 moved", &m().LF2, 0.01, {"Phase_fractions", "Enth_constraint", "Proc_flashPol[10]"}}});
}

// Vapour and liquid 1 with less water than saturates it: liquid 2 is absent and its incipient
// composition, y_i = K_i(x2) x2_i, sums to less than 1; its factor takes up the closure's gap, and the
// phase-factor relation holds because its fraction is 0.
TEST_F(Flash3Evaluation, AnAbsentSecondLiquidLeavesItsFactorTheGap) {
    const ThreePhases& saturated = State();
    const double t = saturated.t, p = saturated.p, water = saturated.x1[0] / 2;
    auto liquid = [&](double methane) { return Fractions{water, 1 - water - methane, methane}; };
    const double methane = Root([&](double v) { return Total(Vapour(liquid(v), t, p)) - 1; }, 0.0, 0.1);
    const Fractions x1 = liquid(methane), y = Vapour(x1, t, p);
    ASSERT_NEAR(Total(y), 1.0, 1e-14);
    Fractions x2 = saturated.x2;
    for (int round = 0; round < 200; ++round) {
        const Fractions k = KValues(x2, y, t, p, System());
        for (size_t i = 0; i < kN; ++i) x2[i] = y[i] / k[i];
    }
    const Fractions k2 = KValues(x2, y, t, p, System());
    for (size_t i = 0; i < kN; ++i) ASSERT_NEAR(k2[i] * x2[i] / y[i], 1.0, 1e-12) << i;
    const double gap = 1 - Total(x2);
    ASSERT_GT(gap, 0.1);

    ASSERT_NO_FATAL_FAILURE(Start3());
    Options("Equation", "Off");
    QX_PROPS_FLASH3& f = m();
    Set(f.T, t);
    Set(f.P, p);
    SetAll(f.X1, x1, System());
    SetAll(f.X2, x2, System());
    SetAll(f.Y, y, System());
    Fractions z(kN);
    for (size_t i = 0; i < kN; ++i) z[i] = (x1[i] + y[i]) / 2;
    SetAll(f.Z, z, System());
    Set(f.VF, 0.5);
    Set(f.LF1, 0.5);
    Set(f.LF2, 0.0);
    Set(f.VFACTOR, 0.0);
    Set(f.L1FACTOR, 0.0);
    Set(f.L2FACTOR, gap);
    Set(f.VFR, 0.5);
    Set(f.ZFACTOR, 1.0);
    Set(f.LOCK1, 0.0);
    Set(f.LOCK2, 0.0);
    SetProperties();
    Set(f.H, (f.HV.v() + f.HL1.v()) / 2);
    ExpectConsistent({
        {"liquid 2 appears", &f.LF2, 0.1, {"Phase_fractions", "Enth_constraint", "Comp_constraint", "Equilibrium6"}},
        {"its factor moved", &f.L2FACTOR, 0.01, {"Equilibrium4"}},
    });
}

// Fitted at the state, the local branch gives back the K-values, stage relations and properties the
// fit anchors (the molar weights of liquid 2 and the vapour are the local model's own, and liquid 2's
// molar density follows), and follows T from there.
TEST_F(Flash3Evaluation, TheLocalBranchHoldsAtTheFitsAnchor) {
    ASSERT_NO_FATAL_FAILURE(Start3());
    Options("Equation", "Off");
    SetState(0.0);
    SetProperties();
    m().PROPMODE.SetFromText(QX_AttributeKind::Value, "Local");
    Options("Equation", "Off");
    EXPECT_EQ(FitAcrossItsJacobian(m(), programs_), 3);
    EXPECT_EQ(m().LOCK1.v(), 0.0);
    EXPECT_EQ(m().LOCK2.v(), 0.0);
    Solve([](const ztv::Equation& e) { return e.name == "Loc_MW_vap" || e.name == "Loc_MW_liq2"; });
    Set(m().RHOL2, m().RHOML2.v() / m().MWL2.v());
    ExpectConsistent({{"T moved", &m().T, 1.0,
                       {"Loc_Equilibrium1a", "Loc_Equilibrium2a", "Loc_enth_mol_vap", "Loc_dens_mol_vap", "Loc_enth_mol_liq1",
                        "Loc_dens_mass_liq1", "Loc_enth_mol_liq2", "Loc_dens_mass_liq2", "Loc_kvalues1", "Loc_kvalues2"}}});
}

}  // namespace
