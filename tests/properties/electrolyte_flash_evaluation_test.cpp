// The electrolyte flash evaluated through the property routines at brines worked out here: sodium
// chloride in water at 25 C, the liquid alone beside the salt phase, with the material and energy
// balances. The salt saturates the liquid when a(NA+) a(CL-) = K, K from the formation Gibbs energies
// of the routines' table (the ions on the mole-fraction scale, a_i = m_i gamma_i M_w with Pitzer's
// mean activity coefficient of NaCl at 25 C: beta0 0.0765, beta1 0.2664, Cphi 0.00127, A_phi 0.3915,
// b 1.2, alpha 2, from Pitzer and Mayorga's 1973 tables): with 0.2 of salt in the feed one
// extent dissolves what saturates the liquid and the rest stays solid; with 0.05 all of it dissolves
// and the salt's slack is 1 - Q / K. Every residual vanishes there under the phase-factor routine and
// under the smoothed slack, and a move upsets what depends on it. Without reactions the flash is a
// vapour-liquid flash: benzene, toluene and ethanol between their bubble and dew points, split by the
// test's own Rachford-Rice on the routines' K-values.
#include <cmath>

#include "evaluation.h"
#include "tessel/properties/electrolyte.h"

using namespace properties_test;

extern "C" {
QX_Containable* CHEMISTRYFactory();
QX_Containable* PROPS_EFLASHFactory();
}

namespace {

constexpr double kR = 8314.462618, kTref = 298.15;

// K of NACL = NA+ + CL- at T (C), from the formation enthalpies and Gibbs energies (J/kmol) of the
// routines' table, each Gibbs energy taken with a constant formation enthalpy: the routines' value at
// 25 C, where their heat-capacity terms vanish.
double SaltConstant(double t) {
    const double tk = t + 273.15;
    auto g = [&](double hf, double gf) { return hf + (gf - hf) * tk / kTref; };
    return std::exp(-(g(-240.1e6, -251.95e6) + g(-167.2e6, -121.27e6) - g(-411.2e6, -384.1e6)) / (kR * tk));
}

// ln(a(NA+) a(CL-)) on the mole-fraction scale of a liquid of WATER with ion fractions x each.
double LnIonProduct(double x) {
    const double mw = 0.018015, m = x / ((1 - 2 * x) * mw), r = std::sqrt(m), u = 2.0 * r;
    const double f = -0.3915 * (r / (1 + 1.2 * r) + 2 / 1.2 * std::log(1 + 1.2 * r));
    const double bg = 2 * 0.0765 + 2 * 0.2664 / (u * u) * (1 - (1 + u - u * u / 2) * std::exp(-u));
    return 2 * (std::log(m * mw) + f + m * bg + m * m * 1.5 * 0.00127);
}

// The brine over WATER, NA+, CL-, NACL from one mole of true mixture: the extent, the feed fraction,
// the salt phase, the liquid and its composition, and the salt's slack.
struct Brine {
    double z = 0, ext = 0, ff = 0, sf = 0, lf = 0, slack = 0;
    std::vector<double> x = {}, zt = {}, gen = {};
};
Brine Dissolve(double z, double t) {
    Brine b;
    b.z = z;
    const double lnK = std::log(SaltConstant(t));
    double lo = 1e-6, hi = 0.3;   // the saturated liquid's ion fraction q
    for (int it = 0; it < 100; ++it) (LnIonProduct((lo + hi) / 2) < lnK ? lo : hi) = (lo + hi) / 2;
    const double q = lo;
    // Saturated: ext / lf = q with lf = 1 - ff z + ext and ff = 1 - ext; else all of it dissolves.
    const double saturated = q * (1 - z) / (1 - q * (1 + z));
    b.ext = std::min(saturated, z / (1 + z));
    b.ff = 1 - b.ext;
    b.sf = b.ff * z - b.ext;
    b.lf = 1 - b.sf;
    const double ion = b.ext / b.lf;
    b.x = {b.ff * (1 - z) / b.lf, ion, ion, 0.0};
    b.gen = {0.0, b.ext, b.ext, -b.ext};
    const std::vector<double> zf = {1 - z, 0.0, 0.0, z};
    for (size_t i = 0; i < 4; ++i) b.zt.push_back(b.ff * zf[i] + b.gen[i]);
    b.slack = b.sf > 0 ? 0.0 : 1 - std::exp(LnIonProduct(ion) - lnK);
    return b;
}

const std::vector<const char*> kBrine = {"WATER", "NA+", "CL-", "NACL"};

class ElectrolyteFlashEvaluation : public Evaluation {
protected:
    void TearDown() override {
        ztv::NameGlobalStructure("BRINE", nullptr);
        made_.reset();
        chemistry_.reset();
        Evaluation::TearDown();
    }

    // The flash of the brine under the flash basis, written, with the state set and the property
    // routines' outputs solved.
    QX_PROPS_EFLASH& Make(const Brine& b, const char* basis) {
        ztv::ClearLog();
        made_.reset();
        chemistry_ = std::make_unique<Made<QX_CHEMISTRY>>(CHEMISTRYFactory());
        QX_CHEMISTRY& c = **chemistry_;
        ports_test::SetComponents(c.m_ComponentList, kBrine);
        Fix(c.NRXN, "1");
        Fix(c.NSRXN, "1");
        c.SetDims();
        Fix(c.RXN_TYPE(1), "Salt");
        Fix(c.REAC(1), "NACL");
        Fix(c.PROD(1), "NA+,CL-");
        Fix(c.STOIC(1, "NACL"), "-1");
        Fix(c.STOIC(1, "NA+"), "1");
        Fix(c.STOIC(1, "CL-"), "1");
        Fix(c.CTYPE("NACL"), "Salt");
        Fix(c.CTYPE("NA+"), "Ion");
        Fix(c.CTYPE("CL-"), "Ion");
        Fix(c.CSALT("NACL"), "1");
        // The smoothed slack holds exactly at a phase's boundary without a tolerance.
        Fix(c.STOL, "0");
        EXPECT_EQ(Settle(c), 0);
        ztv::NameGlobalStructure("BRINE", &c);

        made_ = std::make_unique<Made<QX_PROPS_EFLASH>>(PROPS_EFLASHFactory());
        QX_PROPS_EFLASH& m = **made_;
        LinkGlobals(m);
        m.CHEM.SetFromText(QX_AttributeKind::Value, "BRINE");
        Fix(m.VALIDPHASES, "Liquid-Only");
        Fix(m.MATERIALBALANCE, "Yes");
        Fix(m.ENERGYBALANCE, "Yes");
        EXPECT_EQ(Prepare(m, kBrine), 0);
        m.FLASHBASIS.SetFromText(QX_AttributeKind::Value, basis);
        Write(m);

        Set(m.T, 25.0);
        Set(m.P, 1.01325);
        Set(m.FF, b.ff);
        Set(m.TF, 1.0);
        Set(m.LF, b.lf);
        Set(m.SF(1), b.sf);
        Set(m.SFACTOR(1), b.slack);
        Set(m.EXT(1), b.ext);
        Set(m.ZFACTOR, 1.0);
        Set(m.EQRESID(1), 0.0);
        Set(m.LSF, 1.0);
        const std::vector<double> zf = {1 - b.z, 0.0, 0.0, b.z}, w = {0.0, 0.0, 0.0, 1.0};
        for (size_t i = 0; i < 4; ++i) {
            Set(m.ZF(kBrine[i]), zf[i]);
            Set(m.GEN(kBrine[i]), b.gen[i]);
            Set(m.ZT(kBrine[i]), b.zt[i]);
            Set(m.X(kBrine[i]), b.x[i]);
            Set(m.W(1, kBrine[i]), w[i]);
            Set(m.XS(kBrine[i]), b.lf * b.x[i] + b.sf * w[i]);
        }
        Solve([](const ztv::Equation& e) { return e.name.starts_with("Rig_") && e.name != "Rig_MW_liq_salt"; });
        Solve([](const ztv::Equation& e) { return e.name == "Rig_MW_liq_salt"; });
        Set(m.RHOML, m.RHOL.v() * m.MWL.v());
        Set(m.RHOMS(1), m.RHOS(1).v() * m.MWS(1).v());
        Set(m.HT, b.lf * m.HL.v() + b.sf * m.HS(1).v());
        Set(m.HF, m.HT.v() / b.ff);
        Set(m.HLS, m.HT.v());
        Set(m.RHOLS, 1.0 / (b.lf / m.RHOL.v() + b.sf / m.RHOS(1).v()));
        Set(m.RHOMLS, m.RHOLS.v() * m.MWLS.v());
        return m;
    }

    std::unique_ptr<Made<QX_CHEMISTRY>> chemistry_;
    std::unique_ptr<Made<QX_PROPS_EFLASH>> made_;
};

TEST_F(ElectrolyteFlashEvaluation, SaturatedBrineBesideItsSalt) {
    const Brine b = Dissolve(0.2, 25.0);
    ASSERT_GT(b.sf, 0.05);
    // 6.15 mol/kg published.
    ASSERT_NEAR(b.x[1] / (b.x[0] * 0.018015), 6.15, 0.05 * 6.15);
    ASSERT_NEAR(b.x[0] + b.x[1] + b.x[2], 1.0, 1e-12);
    for (const char* basis : {"Equation", "SmoothEquation"}) {
        SCOPED_TRACE(basis);
        QX_PROPS_EFLASH& m = Make(b, basis);
        const bool smooth = std::string(basis) == "SmoothEquation";
        ExpectConsistent({
            {"EXT moved", &m.EXT(1), 0.01, {"Extent[1]", "Extent[2]", "Extent[3]"}},
            {"SF moved", &m.SF(1), 0.01,
             {"True_mole", "True_enth", "True_comp_salt", "Mole_liq_salt", "Rig_enth_mol_liq_salt",
              "Rig_dens_mol_liq_salt", "Liq_salt_comp[3]"}},
            {"X moved", &m.X("NA+"), 0.001,
             {"True_comp[1]", "Liq_salt_comp[1]", "Rig_enth_mol_liq", "Rig_dens_mol_liq", "Rig_MW_liq",
              "SaltEquilibrium"}},
            {"SFACTOR moved", &m.SFACTOR(1), 0.01, {smooth ? "Salt_Factor" : "QX_Eqn36", "SaltEquilibrium"}},
            {"ZF moved", &m.ZF("NACL"), 0.01, {"Component_Bal[3]"}},
            {"HF moved", &m.HF, 0.01, {"Energy_Bal"}},
        });
    }
}

TEST_F(ElectrolyteFlashEvaluation, DiluteBrineDissolvesAllItsSalt) {
    const Brine b = Dissolve(0.05, 25.0);
    ASSERT_EQ(b.sf, 0.0);
    ASSERT_GT(b.slack, 0.5);
    ASSERT_LT(b.slack, 1.0);
    for (const char* basis : {"Equation", "SmoothEquation"}) {
        SCOPED_TRACE(basis);
        QX_PROPS_EFLASH& m = Make(b, basis);
        const bool smooth = std::string(basis) == "SmoothEquation";
        ExpectConsistent({
            {"EXT moved", &m.EXT(1), 0.01, {"Extent[1]", "Extent[2]", "Extent[3]"}},
            {"SF moved", &m.SF(1), 0.01,
             {"True_mole", "True_enth", "True_comp_salt", "Mole_liq_salt", "Rig_enth_mol_liq_salt",
              "Rig_dens_mol_liq_salt", "Liq_salt_comp[3]", smooth ? "Salt_Factor" : "QX_Eqn36"}},
            // Without salt any slack is complementary to it: the saturation relation alone moves.
            {"SFACTOR moved", &m.SFACTOR(1), 0.01, {"SaltEquilibrium"}},
        });
    }
}

// Benzene, toluene and ethanol flashed at 1 atm between their bubble and dew points, the chemistry
// without reactions and the reactions off: the true mixture is the feed, the vapour-liquid relation,
// the split and the phase factors hold at the test's own flash.
TEST_F(ElectrolyteFlashEvaluation, VapourLiquidFlashWithoutReactions) {
    const Fractions z = {0.4, 0.3, 0.3};
    const double p = 1.01325, t = (BubblePoint(z, p).t + DewPoint(z, p).t) / 2;
    const Flashed f = TPFlash(z, t, p);
    ASSERT_GT(f.vf, 0.1);
    ASSERT_LT(f.vf, 0.9);
    for (const char* basis : {"Equation", "SmoothEquation"}) {
        SCOPED_TRACE(basis);
        ztv::ClearLog();
        made_.reset();
        chemistry_ = std::make_unique<Made<QX_CHEMISTRY>>(CHEMISTRYFactory());
        QX_CHEMISTRY& c = **chemistry_;
        ports_test::SetComponents(c.m_ComponentList, ComponentNames(kMixture));
        ASSERT_EQ(Settle(c), 0);
        ztv::NameGlobalStructure("BRINE", &c);
        made_ = std::make_unique<Made<QX_PROPS_EFLASH>>(PROPS_EFLASHFactory());
        QX_PROPS_EFLASH& m = **made_;
        LinkGlobals(m);
        m.CHEM.SetFromText(QX_AttributeKind::Value, "BRINE");
        Fix(m.TCRXNS, "No");
        ASSERT_EQ(Prepare(m, ComponentNames(kMixture)), 0);
        m.FLASHBASIS.SetFromText(QX_AttributeKind::Value, basis);
        Write(m);

        Set(m.T, t);
        Set(m.P, p);
        Set(m.TF, 1.0);
        Set(m.VF, f.vf);
        Set(m.LF, 1 - f.vf);
        Set(m.LSF, 1 - f.vf);
        Set(m.VF1, f.vf);
        Set(m.LF1, 1 - f.vf);
        Set(m.VFR, f.vf);
        for (QX_VarParam* zero : std::initializer_list<QX_VarParam*>{&m.VFACTOR, &m.LFACTOR, &m.FLASHSMOOTHTOL})
            Set(*zero, 0.0);
        Set(m.ZFACTOR, 1.0);
        SetAll(m.ZT, z);
        SetAll(m.X, f.x);
        SetAll(m.XS, f.x);
        SetAll(m.Y, f.y);
        Solve([](const ztv::Equation& e) { return e.name.starts_with("Rig"); });
        Set(m.RHOML, m.RHOL.v() * m.MWL.v());
        Set(m.HLS, m.HL.v());
        Set(m.RHOLS, m.RHOL.v());
        Set(m.RHOMLS, m.RHOLS.v() * m.MWLS.v());
        Set(m.HT, f.vf * m.HV.v() + (1 - f.vf) * m.HL.v());
        // The flash's own relations, checked by hand: y = K x, and the vapour's properties.
        ASSERT_NEAR(m.HV.v(), VapourH(f.y, t, p), 1e-9);
        ASSERT_NEAR(m.HL.v(), LiquidH(f.x, t, p), 1e-9);
        const char* benzene = kMixture[0].name;
        ExpectConsistent({
            {"Y moved", &m.Y(benzene), 0.01,
             {"True_comp[0]", "Flash", "VLE", "Rig_enth_mol_vap", "Rig_dens_mol_vap", "Rig_MW_vap"}},
            {"VF moved", &m.VF, 0.01,
             {"True_mole", "True_enth", "True_comp", "Required_VF", "Vapor_Fraction"}},
            {"VFACTOR moved", &m.VFACTOR, 0.01,
             {"Required_VF", "Flash", std::string(basis) == "Equation" ? "VFactorEq" : "Vapor_Factor"}},
            {"GEN moved", &m.GEN(benzene), 0.01, {"QX_Eqn63[0]"}},
        });
    }
}

}  // namespace
