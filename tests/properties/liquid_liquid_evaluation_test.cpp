// The liquid-liquid split evaluated through the property routines at a split worked out here: K from
// the correlation, the liquids from the Rachford-Rice split of the feed at those K-values, on the
// mole, mass and standard-volume bases. Every residual vanishes there and a move upsets what depends
// on it; the correlation gives K = e where its exponent is 1.
#include <cmath>
#include <string>
#include <vector>

#include "evaluation.h"
#include "tessel/properties/liquid_liquid.h"

using namespace properties_test;

extern "C" {
QX_Containable* PROPS_LWEFactory();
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
    Set(m.RHOL1, LiquidRho(s.x1));
    Set(m.RHOL2, LiquidRho(s.x2));
    Set(m.MWL1, MolWeight(s.x1));
    Set(m.MWL2, MolWeight(s.x2));
    Set(m.RHOML1, LiquidRho(s.x1) * MolWeight(s.x1));
    Set(m.RHOML2, LiquidRho(s.x2) * MolWeight(s.x2));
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
                {"T moved", &*m.T, 1.0, {"Poly_kllvalues", "Rig_enth_mol_liq1", "Rig_enth_mol_liq2"}},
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

}  // namespace
