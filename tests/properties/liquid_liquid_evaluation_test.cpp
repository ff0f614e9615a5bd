// The liquid-liquid split evaluated through the property routines at splits worked out here. On its
// own state: ethanol and propane at 25 C and 20 bar, split by successive substitution on the regular
// solution's activities with Rachford-Rice, under the default options, the weighted bases, the
// smoothed factors and the correlation, and the template's derivatives of the rigorous K-values. On an
// enclosing model's state: K from the correlation, the liquids from the Rachford-Rice split of the
// feed at those K-values, on the mole, mass and standard-volume bases. Every residual vanishes there
// and a move upsets what depends on it; the correlation gives K = e where its exponent is 1.
#include <cmath>
#include <string>
#include <vector>

#include "evaluation.h"
#include "tessel/properties/liquid_liquid.h"

using namespace properties_test;

extern "C" {
QX_Containable* PROPS_LWEFactory();
QX_Containable* PROPS_LLEFactory();
QX_Containable* PROPS_LLE_EXTFactory();
}

namespace {

constexpr double kKelvin = 273.15;

// The mole-fraction K-values of the split and the correlation's B, C and D.
const Fractions kK = {2.0, 0.4, 0.8}, kB = {500.0, -300.0, 100.0};
constexpr double kC = 0.1, kD = 0.001;

struct Split {
    double t = 40.0, p = 2.0, lf2;
    Fractions z = {0.4, 0.3, 0.3}, x1, x2, kBasis, a, w;
};

// x1 = z / (1 + LF2 (K - 1)), x2 = K x1; on a weighted basis the relation's K is the ratio of the
// weighted fractions, K sum(x1 w) / sum(x2 w), and A puts the correlation there.
Split Decant(const Fractions& w) {
    Split s;
    s.w = w;
    s.lf2 = VapourFraction(s.z, kK);
    s.x1 = Liquid(s.z, kK, s.lf2);
    double s1 = 0.0, s2 = 0.0;
    for (size_t i = 0; i < kK.size(); ++i) {
        s.x2.push_back(kK[i] * s.x1[i]);
        s1 += s.x1[i] * w[i];
        s2 += s.x2[i] * w[i];
    }
    const double tk = s.t + kKelvin;
    for (size_t i = 0; i < kK.size(); ++i) {
        s.kBasis.push_back(kK[i] * s1 / s2);
        s.a.push_back(std::log(s.kBasis[i]) - kB[i] / tk - kC * std::log(tk) - kD * tk);
    }
    return s;
}

void SetSplit(QX_PROPS_LLE_EXT& m, const Split& s) {
    const double hl1 = LiquidH(s.x1, s.t, s.p), hl2 = LiquidH(s.x2, s.t, s.p);
    Set(*m.T, s.t);
    Set(*m.P, s.p);
    SetAll(*m.X1, s.x1);
    SetAll(*m.X2, s.x2);
    SetAll(m.Z, s.z);
    Set(*m.LF1, 1 - s.lf2);
    Set(*m.LF2, s.lf2);
    Set(*m.HL1, hl1);
    Set(*m.HL2, hl2);
    Set(m.H, (1 - s.lf2) * hl1 + s.lf2 * hl2);
    SetAll(m.K, s.kBasis);
    SetAll(m.KLL_A, s.a);
    SetAll(m.KLL_B, kB);
    SetAll(m.KLL_C, Fractions(3, kC));
    SetAll(m.KLL_D, Fractions(3, kD));
    Fractions mw, vl;
    for (const Pure& c : kMixture) mw.push_back(c.mw), vl.push_back(c.vliq);
    SetAll(m.MWC, mw);
    SetAll(m.VLSTDC, vl);
    Set(m.RHOL1, LiquidRho(s.x1, s.t, s.p));
    Set(m.RHOL2, LiquidRho(s.x2, s.t, s.p));
    Set(m.MWL1, MolWeight(s.x1));
    Set(m.MWL2, MolWeight(s.x2));
    Set(m.RHOML1, LiquidRho(s.x1, s.t, s.p) * MolWeight(s.x1));
    Set(m.RHOML2, LiquidRho(s.x2, s.t, s.p) * MolWeight(s.x2));
    Set(m.LOCK1, 0.0);
    Set(m.LOCK2, 0.0);
    Set(m.L1FACTOR, 0.0);
    Set(m.L2FACTOR, 0.0);
    Set(m.ZFACTOR, 1.0);
    Set(m.FLASHSMOOTHTOL, 0.0);
}

class LiquidLiquidEvaluation : public Evaluation {
protected:
    // The split linked to an enclosing model over the mixture, written under the options.
    QX_PROPS_LLE_EXT& Make(const char* basis, const char* kll) {
        ztv::ClearLog();
        made_.reset();
        enclosing_ = std::make_unique<Made<QX_PROPS_LWE>>(PROPS_LWEFactory());
        EXPECT_EQ(Prepare(**enclosing_, ComponentNames(kMixture)), 0);
        made_ = std::make_unique<Made<QX_PROPS_LLE_EXT>>(PROPS_LLE_EXTFactory());
        QX_PROPS_LLE_EXT& m = **made_;
        LinkReferences(m, **enclosing_);
        EXPECT_EQ(Prepare(m, ComponentNames(kMixture)), 0);
        m.FLASHBASIS.SetFromText(QX_AttributeKind::Value, basis);
        m.KLLBASIS.SetFromText(QX_AttributeKind::Value, kll);
        m.KLLSPEC.SetFromText(QX_AttributeKind::Value, "KLL correlation");
        m.LLSTABILITYCHECK.SetFromText(QX_AttributeKind::Value, "Off");
        return m;
    }
    void TearDown() override {
        made_.reset();
        enclosing_.reset();
        Evaluation::TearDown();
    }
    std::unique_ptr<Made<QX_PROPS_LWE>> enclosing_;
    std::unique_ptr<Made<QX_PROPS_LLE_EXT>> made_;
};

TEST_F(LiquidLiquidEvaluation, TheSplitHoldsOnEveryBasis) {
    Fractions mw, vl;
    for (const Pure& c : kMixture) mw.push_back(c.mw), vl.push_back(c.vliq);
    struct Case {
        const char* kll;
        Fractions w;
    };
    const Case cases[] = {{"Mole", Fractions(3, 1.0)}, {"Mass", mw}, {"StdVol", vl}};
    for (const char* basis : {"Equation", "SmoothEquation"})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(basis) + ", " + c.kll);
            const Split s = Decant(c.w);
            ASSERT_GT(s.lf2, 0.05);
            ASSERT_LT(s.lf2, 0.95);
            ASSERT_NEAR(Total(s.x1), 1.0, 1e-12);
            ASSERT_NEAR(Total(s.x2), 1.0, 1e-12);
            QX_PROPS_LLE_EXT& m = Make(basis, c.kll);
            SetSplit(m, s);
            ASSERT_NO_FATAL_FAILURE(Write(m));
            const char* first = kMixture[0].name;
            ExpectConsistent({
                {"H moved", &m.H, 0.01, {"Enth_constraint"}},
                {"K moved", &m.K(first), 0.1, {"Equilibrium1[0]", "Poly_kllvalues[0]"}},
                {"A moved", &m.KLL_A(first), 0.1, {"Poly_kllvalues[0]"}},
                {"LOCK1 moved", &m.LOCK1, 0.1, {"Equilibrium1", "QX_Eqn14"}},
                {"T moved", &*m.T, 1.0,
                 {"Poly_kllvalues", "Rig_enth_mol_liq1", "Rig_enth_mol_liq2", "Rig_dens_mol_liq1", "Rig_dens_mol_liq2"}},
            });
        }
}

// exp(0 + 298.15 / (25 + 273.15)) = e at any pressure.
TEST_F(LiquidLiquidEvaluation, TheCorrelationGivesEWhereItsExponentIsOne) {
    QX_PROPS_LLE_EXT& m = Make("Equation", "Mole");
    Set(*m.T, 25.0);
    SetAll(m.KLL_A, Fractions(3, 0.0));
    SetAll(m.KLL_B, Fractions(3, 298.15));
    SetAll(m.KLL_C, Fractions(3, 0.0));
    SetAll(m.KLL_D, Fractions(3, 0.0));
    SetAll(m.K, Fractions(3, std::exp(1.0)));
    ASSERT_NO_FATAL_FAILURE(Write(m));
    auto residuals = [&] {
        std::vector<double> out;
        for (const ztv::Equation& e : programs_.equations)
            if (e.name == "Poly_kllvalues") out.push_back(ztv::Residual(e));
        return out;
    };
    for (double p : {1.0, 100.0}) {
        Set(*m.P, p);
        for (double r : residuals()) EXPECT_NEAR(r, 0.0, 1e-14) << p;
    }
    Set(m.K(kMixture[1].name), 2.7);
    EXPECT_GT(std::fabs(residuals()[1]), 1e-3);
}

// ---- on its own state --------------------------------------------------------------------------

// Ethanol and propane, as the routines' table holds them.
Mixture Pair() { return {kMixture[2], kPropane}; }

struct Liquids {
    double t = 25.0, p = 20.0, lf2 = 0.0;
    Fractions z = {0.5, 0.5}, x1, x2, k;
};

// Iso-activity, x1 gamma(x1) = x2 gamma(x2): K = gamma(x1) / gamma(x2) from the last liquids, the
// split of the feed at that K by Rachford-Rice, until the liquids stand still. Liquid 1 starts rich in
// ethanol.
Liquids Split() {
    Liquids s;
    s.x1 = {0.95, 0.05};
    s.x2 = {0.05, 0.95};
    for (int round = 0; round < 500; ++round) {
        const Fractions g1 = LnGammas(s.x1, s.t, Pair()), g2 = LnGammas(s.x2, s.t, Pair());
        s.k.clear();
        for (size_t i = 0; i < g1.size(); ++i) s.k.push_back(std::exp(g1[i] - g2[i]));
        s.lf2 = VapourFraction(s.z, s.k);
        const Fractions x1 = Liquid(s.z, s.k, s.lf2);
        double change = 0.0;
        for (size_t i = 0; i < x1.size(); ++i) {
            change = std::fmax(change, std::fabs(x1[i] - s.x1[i]));
            s.x1[i] = x1[i];
            s.x2[i] = s.k[i] * x1[i];
        }
        if (change == 0.0 && round > 0) break;
    }
    return s;
}

void SetLiquids(QX_PROPS_LLE& m, const Liquids& s) {
    const Mixture cs = Pair();
    const double hl1 = LiquidH(s.x1, s.t, s.p, cs), hl2 = LiquidH(s.x2, s.t, s.p, cs);
    Set(m.T, s.t);
    Set(m.P, s.p);
    SetAll(m.X1, s.x1, cs);
    SetAll(m.X2, s.x2, cs);
    SetAll(m.Z, s.z, cs);
    Set(m.LF1, 1 - s.lf2);
    Set(m.LF2, s.lf2);
    Set(m.HL1, hl1);
    Set(m.HL2, hl2);
    Set(m.H, (1 - s.lf2) * hl1 + s.lf2 * hl2);
    SetAll(m.K, s.k, cs);
    Fractions mw, vl;
    for (const Pure& c : cs) mw.push_back(c.mw), vl.push_back(c.vliq);
    SetAll(m.MWC, mw, cs);
    SetAll(m.VLSTDC, vl, cs);
    Set(m.RHOL1, LiquidRho(s.x1, s.t, s.p, cs));
    Set(m.RHOL2, LiquidRho(s.x2, s.t, s.p, cs));
    Set(m.MWL1, MolWeight(s.x1, cs));
    Set(m.MWL2, MolWeight(s.x2, cs));
    Set(m.RHOML1, LiquidRho(s.x1, s.t, s.p, cs) * MolWeight(s.x1, cs));
    Set(m.RHOML2, LiquidRho(s.x2, s.t, s.p, cs) * MolWeight(s.x2, cs));
    for (QX_VarParam* zero : std::initializer_list<QX_VarParam*>{&m.LOCK1, &m.LOCK2, &m.L1FACTOR, &m.L2FACTOR})
        Set(*zero, 0.0);
    Set(m.ZFACTOR, 1.0);
}

class LiquidLiquidSplit : public Evaluation {
protected:
    // The split over ethanol and propane under the options, written; its stability fit's handle and
    // locks are what the fit returns.
    QX_PROPS_LLE& Make(const Liquids& s, const char* basis = "Equation", const char* kll = "Mole",
                       const char* spec = "Property method", const char* stability = "On") {
        ztv::ClearLog();
        made_.reset();
        made_ = std::make_unique<Made<QX_PROPS_LLE>>(PROPS_LLEFactory());
        QX_PROPS_LLE& m = **made_;
        EXPECT_EQ(Prepare(m, ComponentNames(Pair())), 0);
        m.FLASHBASIS.SetFromText(QX_AttributeKind::Value, basis);
        m.KLLBASIS.SetFromText(QX_AttributeKind::Value, kll);
        m.KLLSPEC.SetFromText(QX_AttributeKind::Value, spec);
        m.LLSTABILITYCHECK.SetFromText(QX_AttributeKind::Value, stability);
        SetLiquids(m, s);
        Write(m);
        Solve([](const ztv::Equation& e) { return e.name == "Loc_lle_par"; });
        return m;
    }
    void TearDown() override {
        made_.reset();
        Evaluation::TearDown();
    }
    std::unique_ptr<Made<QX_PROPS_LLE>> made_;
};

TEST_F(LiquidLiquidSplit, TheSolvedSplitHoldsUnderTheDefaults) {
    const Liquids s = Split();
    // A split: ethanol mostly in liquid 1, propane mostly in liquid 2, both liquids present.
    ASSERT_NEAR(s.k[0], 0.231, 0.005);
    ASSERT_NEAR(s.k[1], 4.32, 0.1);
    ASSERT_GT(s.lf2, 0.3);
    ASSERT_LT(s.lf2, 0.7);
    for (size_t i = 0; i < 2; ++i) {
        const Fractions g1 = LnGammas(s.x1, s.t, Pair()), g2 = LnGammas(s.x2, s.t, Pair());
        ASSERT_NEAR(std::log(s.x1[i]) + g1[i], std::log(s.x2[i]) + g2[i], 1e-12) << i;
    }
    QX_PROPS_LLE& m = Make(s);
    ASSERT_EQ(keys_.size(), size_t(3 * 2 + 17));
    // Both liquids stable: the fit locks neither, and returns a handle.
    EXPECT_EQ(m.LOCK1.v(), 0.0);
    EXPECT_EQ(m.LOCK2.v(), 0.0);
    EXPECT_NE(m.DSID.v(), 0.0);
    const char *ethanol = "ETHANOL", *propane = "PROPANE";
    ExpectConsistent({
        {"T moved", &m.T, 1.0, {"Rig_enth_mol_liq1", "Rig_enth_mol_liq2", "Rig_kllvalues", "Rig_dens_mol_liq1", "Rig_dens_mol_liq2"}},
        {"H moved", &m.H, 0.01, {"Enth_constraint"}},
        {"LF2 moved", &m.LF2, 0.01, {"Comp_constraint", "Enth_constraint", "Phase_fractions"}},
        {"K moved", &m.K(propane), 0.1, {"Equilibrium1[1]", "Rig_kllvalues[1]"}},
        {"LOCK1 moved", &m.LOCK1, 0.1, {"Equilibrium1", "Loc_lle_par[1]"}},
        {"L1FACTOR moved", &m.L1FACTOR, 0.01, {"Equilibrium2", "Equilibrium3"}},
        {"ZFACTOR moved", &m.ZFACTOR, 0.01, {"Equilibrium3", "Equilibrium4", "Equilibrium5"}},
        {"RHOML1 moved", &m.RHOML1, 1.0, {"Rig_mole_dens_liq1"}},
    });

    // The stability fit hands the liquids back scaled to a sum of 1, so a lone fraction moves with the
    // check off, the locks held at 0 by their own equations.
    QX_PROPS_LLE& off = Make(s, "Equation", "Mole", "Property method", "Off");
    ExpectConsistent({
        {"X1 moved", &off.X1(ethanol), 1e-3,
         {"Comp_constraint[0]", "Equilibrium1[0]", "Equilibrium2", "Rig_molweight1", "Rig_enth_mol_liq1",
          "Rig_dens_mol_liq1", "Rig_kllvalues"}},
        {"X2 moved", &off.X2(propane), 1e-3,
         {"Comp_constraint[1]", "Equilibrium1[1]", "Equilibrium2", "Rig_molweight2", "Rig_enth_mol_liq2",
          "Rig_dens_mol_liq2", "Rig_kllvalues"}},
        {"LOCK2 moved", &off.LOCK2, 0.1, {"Equilibrium1", "QX_Eqn15"}},
    });
}

// The same liquids on the mass and standard-volume bases, where the relation's K is the ratio of the
// weighted fractions, K sum(x1 w) / sum(x2 w), given by the correlation with A = ln K; and on the mole
// basis with the smoothed factors.
TEST_F(LiquidLiquidSplit, TheSplitHoldsOnTheWeightedBasesAndWithTheCorrelation) {
    const Liquids s = Split();
    const Mixture cs = Pair();
    struct Case {
        const char* kll;
        double (*weight)(const Pure&);
    };
    const Case cases[] = {{"Mole", [](const Pure&) { return 1.0; }},
                          {"Mass", [](const Pure& c) { return c.mw; }},
                          {"StdVol", [](const Pure& c) { return c.vliq; }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kll);
        double s1 = 0.0, s2 = 0.0;
        for (size_t i = 0; i < cs.size(); ++i) s1 += s.x1[i] * c.weight(cs[i]), s2 += s.x2[i] * c.weight(cs[i]);
        Liquids weighted = s;
        for (double& k : weighted.k) k *= s1 / s2;
        QX_PROPS_LLE& m = Make(weighted, "Equation", c.kll, "KLL correlation", "Off");
        Fractions a;
        for (double k : weighted.k) a.push_back(std::log(k));
        SetAll(m.KLL_A, a, cs);
        for (auto* coefficient : {&m.KLL_B, &m.KLL_C, &m.KLL_D}) SetAll(*coefficient, Fractions(2, 0.0), cs);
        // On a weighted basis a fraction moves both relations through the sums.
        const bool mole = std::string(c.kll) == "Mole";
        ExpectConsistent({
            {"A moved", &m.KLL_A("PROPANE"), 0.01, {"Poly_kllvalues[1]"}},
            {"X1 moved", &m.X1("PROPANE"), 0.01,
             {"Comp_constraint[1]", mole ? "Equilibrium1[1]" : "Equilibrium1", "Equilibrium2", "Rig_molweight1",
              "Rig_enth_mol_liq1", "Rig_dens_mol_liq1"}},
        });
    }

    // FACTOR = tolerance / (4 LF) solves the smoothed relation with its fraction; Equilibrium2 then
    // carries the difference of the two factors.
    QX_PROPS_LLE& m = Make(s, "SmoothEquation");
    const double tolerance = 1e-6;
    Set(m.FLASHSMOOTHTOL, tolerance);
    Set(m.L1FACTOR, tolerance / (4 * (1 - s.lf2)));
    Set(m.L2FACTOR, tolerance / (4 * s.lf2));
    for (size_t k = 0; k < keys_.size(); ++k) {
        const double r = ztv::Residual(programs_.equations[k]);
        if (keys_[k] == "Equilibrium2") EXPECT_NEAR(r, m.L1FACTOR.v() - m.L2FACTOR.v(), 1e-15);
        else EXPECT_NEAR(r, 0.0, kZero) << keys_[k];
    }
    Set(m.L1FACTOR, 2 * tolerance / (4 * (1 - s.lf2)));
    for (size_t k = 0; k < keys_.size(); ++k)
        if (keys_[k] == "Equilibrium3") {
            EXPECT_GT(std::fabs(ztv::Residual(programs_.equations[k])), 1e-9);
        }
}

// The template's derivatives of the rigorous K-values, by finite differences, against central
// differences of each K equation's residual in each input.
TEST_F(LiquidLiquidSplit, TheKValueDerivativesMatchTheResiduals) {
    const Liquids s = Split();
    Make(s);
    std::vector<const ztv::Equation*> ks;
    for (const ztv::Equation& e : programs_.equations)
        if (e.name == "Rig_kllvalues") ks.push_back(&e);
    ASSERT_EQ(ks.size(), 2u);
    auto* call = const_cast<QX_ProcedureType*>(ks[0]->call);
    std::vector<QX_VarParam*> inputs;
    for (int k = 0; k < call->HostInputVars(); ++k)
        if (call->HostVarList()[k]->IsSolverVariable()) inputs.push_back(call->HostVarList()[k]);
    ASSERT_EQ(inputs.size(), 6u);   // T, P and both liquids
    const size_t width = inputs.size() + 1;
    std::vector<double> rows(ks.size() * width);
    int position = 0;
    ASSERT_EQ(call->Jacobian(rows.data(), position), 0);
    ASSERT_EQ(size_t(position), rows.size());
    for (size_t o = 0; o < ks.size(); ++o) {
        EXPECT_EQ(rows[o * width], 1.0);
        for (size_t c = 0; c < inputs.size(); ++c) {
            QX_VarParam& v = *inputs[c];
            const double x = v.Real(), h = 1e-6 * std::fmax(1.0, std::fabs(x));
            Set(v, x + h);
            const double up = ztv::Residual(*ks[o]);
            Set(v, x - h);
            const double down = ztv::Residual(*ks[o]);
            Set(v, x);
            const double central = (up - down) / (2 * h);
            EXPECT_NEAR(rows[o * width + 1 + c], central, 1e-4 * std::fmax(1.0, std::fabs(central)))
                << "output " << o << ", input " << c;
        }
    }
    // P does not enter the activities.
    EXPECT_EQ(rows[2], 0.0);
}

}  // namespace
