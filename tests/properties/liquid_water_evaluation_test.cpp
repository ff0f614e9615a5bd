// The liquid-water split and its variant evaluated through the property routines at a split worked
// out here: an aromatic liquid with more water than it dissolves, the free water pure, the organic
// liquid's water fraction 1 / (KLW EFF) with KLW the water's activity coefficient in it. Every
// residual vanishes there, under the phase-factor routine and the smoothed factors alike, rigorous
// and fitted local; a move upsets what depends on it.
#include <cmath>
#include <string>
#include <vector>

#include "evaluation.h"
#include "tessel/properties/liquid_water.h"

using namespace properties_test;

extern "C" {
QX_Containable* PROPS_LWEFactory();
QX_Containable* PROPS_LWE_EXTFactory();
}

namespace {

const Mixture kFreeWater = {kWater};
const Fractions kPure = {1.0};

struct Split {
    Mixture cs;
    size_t w;
    double t, p, klw, lf1;
    Fractions z, x1, x2;
};

// The water's activity coefficient in x.
double Gamma(const Split& s, const Fractions& x) { return std::exp(LnGammas(x, s.t, s.cs)[s.w]); }

// x1_W = 1 / (gamma_W(x1) eff), the rest of x1 the water-free feed scaled to 1 - x1_W, by successive
// substitution; LF1 = sum_{i != W} z_i / (1 - x1_W).
Split Decant(const Mixture& cs, const Fractions& z, double t, double p, double eff) {
    Split s{cs, cs.size() - 1, t, p, 0.0, 0.0, z, Fractions(z.size(), 0.0), Fractions(z.size(), 0.0)};
    s.x2[s.w] = 1.0;
    double xw = 0.0;
    for (int round = 0; round < 1000; ++round) {
        Fractions x(z.size());
        for (size_t i = 0; i < z.size(); ++i) x[i] = i == s.w ? xw : z[i] / (1 - z[s.w]) * (1 - xw);
        s.x1 = x;
        const double next = 1 / (Gamma(s, x) * eff);
        if (std::fabs(next - xw) < 1e-16) break;
        xw = next;
    }
    s.klw = Gamma(s, s.x1);
    s.lf1 = (1 - z[s.w]) / (1 - s.x1[s.w]);
    return s;
}

template <class Model>
void SetSplit(Model& m, const Split& s, double mww) {
    const double hl1 = LiquidH(s.x1, s.t, s.p, s.cs), hl2 = LiquidH(kPure, s.t, s.p, kFreeWater);
    Set(Of(m.T), s.t);
    Set(Of(m.P), s.p);
    SetAll(Of(m.X1), s.x1, s.cs);
    SetAll(Of(m.X2), s.x2, s.cs);
    SetAll(m.Z, s.z, s.cs);
    Set(Of(m.LF1), s.lf1);
    Set(Of(m.LF2), 1 - s.lf1);
    Set(Of(m.HL1), hl1);
    Set(Of(m.HL2), hl2);
    Set(m.H, s.lf1 * hl1 + (1 - s.lf1) * hl2);
    Set(m.KLW, s.klw);
    Set(m.RHOL1, LiquidRho(s.x1, s.t, s.p, s.cs));
    Set(m.MWL1, MolWeight(s.x1, s.cs));
    Set(m.RHOML1, LiquidRho(s.x1, s.t, s.p, s.cs) * MolWeight(s.x1, s.cs));
    Set(m.RHOL2, LiquidRho(kPure, s.t, s.p, kFreeWater));
    Set(m.RHOML2, LiquidRho(kPure, s.t, s.p, kFreeWater) * mww);
    Set(m.L1FACTOR, 0.0);
    Set(m.L2FACTOR, 0.0);
    Set(m.ZFACTOR, 1.0);
    Set(m.FLASHSMOOTHTOL, 0.0);
}

class LiquidWaterEvaluation : public Evaluation {
protected:
    // Benzene and toluene with half water at 60 C and one atmosphere.
    void SetUp() override {
        Evaluation::SetUp();
        split_ = Decant({kMixture[0], kMixture[1], kWater}, {0.3, 0.2, 0.5}, 60, 1.01325, 1.0);
        ASSERT_GT(split_.x1[split_.w], 1e-4);
        ASSERT_NEAR(split_.x1[split_.w] * split_.klw, 1.0, 1e-12);
        ASSERT_NEAR(Total(split_.x1), 1.0, 1e-12);
        ASSERT_GT(1 - split_.lf1, 0.1);
    }

    template <class Model>
    void ExpectSplit(Model& m, const char* basis, const char* mode) {
        SCOPED_TRACE(std::string(basis) + ", " + mode);
        m.FLASHBASIS.SetFromText(QX_AttributeKind::Value, basis);
        m.PROPMODE.SetFromText(QX_AttributeKind::Value, mode);
        SetSplit(m, split_, Global<QX_REALPARAMETER>("MWW").v());
        ASSERT_NO_FATAL_FAILURE(Write(m));
        const bool local = std::string(mode) == "Local";
        if (local) {
            EXPECT_EQ(FitAcrossItsJacobian(m, programs_), 1);
        }
        const std::string prefix = local ? "Loc_" : "Rig_";
        ExpectConsistent({
            {"H moved", &m.H, 0.01, {"Enth_constraint"}},
            {"EFF moved", &m.EFF, 0.1, {"Equilibrium1"}},
            {"KLW moved", &m.KLW, 0.1, {"Equilibrium1", prefix + "klwvalues"}},
            {"T moved", &Of(m.T), 1.0,
             local ? std::vector<std::string>{"Loc_enth_mol_liq1", "Loc_dens_mass_liq1", "Loc_enth_mol_liq2",
                                              "Loc_dens_mass_liq2", "Loc_klwvalues"}
                   : std::vector<std::string>{"Rig_enth_mol_liq2", "Rig_enth_mol_liq1", "Rig_klwvalues", "Rig_dens_mol_liq1",
                                              "Rig_dens_mol_liq2"}},
        });
    }

    Split split_;
};

TEST_F(LiquidWaterEvaluation, TheSplitHoldsUnderEveryBasisAndMode) {
    for (const char* basis : {"Equation", "SmoothEquation"})
        for (const char* mode : {"Rigorous", "Local"}) {
            ztv::ClearLog();
            Made<QX_PROPS_LWE> m(PROPS_LWEFactory());
            ASSERT_NO_FATAL_FAILURE(Start(*m, split_.cs));
            ExpectSplit(*m, basis, mode);
        }
}

// The variant on an enclosing model's state, linked as a host links it.
TEST_F(LiquidWaterEvaluation, TheVariantHoldsOnAnEnclosingModelsState) {
    for (const char* basis : {"Equation", "SmoothEquation"}) {
        ztv::ClearLog();
        Made<QX_PROPS_LWE> enclosing(PROPS_LWEFactory());
        ASSERT_EQ(Prepare(*enclosing, ComponentNames(split_.cs)), 0);
        Made<QX_PROPS_LWE_EXT> m(PROPS_LWE_EXTFactory());
        LinkReferences(*m, *enclosing);
        ASSERT_NO_FATAL_FAILURE(Start(*m, split_.cs));
        ExpectSplit(*m, basis, "Rigorous");
    }
}

}  // namespace
