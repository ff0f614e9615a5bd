// The heat of reaction model over a configuration with one reaction, BENZENE + 2 ETHANOL ->
// TOLUENE: its equations by mode and option, and, evaluated at states worked out here, the rigorous
// heat of reaction as the coefficient-weighted sum of the pure components' enthalpies at the
// reference state (the routines' liquids mix ideally here, their vapours by their departures) and
// the simple one as the heat-capacity integral.
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "../properties/thermo.h"
#include "fixture.h"
#include "tessel/reactions/heat.h"

using namespace reactions_test;
using properties_test::Fractions;
using properties_test::kMixture;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

using Enthalpies = QX_ARRAY_S<QX_ENTH_MOL, QX_ENTH_MOL>;
using PhaseEnthalpies = QX_ARRAY_SS<QX_ENTH_MOL, QX_ENTH_MOL>;
const Fractions kNu = {-1.0, 1.0, -2.0};   // BENZENE, TOLUENE, ETHANOL

class Heat : public ReactionTest {
protected:
    using ReactionTest::Make;
    // The configuration (reaction phase and DHOPT as given) and the model over it, both driven, the
    // model's references linked to arrays of an enclosing model, its equations written.
    QX_CALCDHRXN& Make(const char* phase, const char* dhopt, const char* propoption) {
        QX_ZELRXNCFG& c = Make<QX_ZELRXNCFG>("ZELRXNCFG");
        cfg_ = &c;
        ports_test::SetComponents(c.m_ComponentList, properties_test::ComponentNames(kMixture));
        EXPECT_EQ(Drive(c, [&] {
                      Fix(c.RXNSET, "R1");
                      auto* r = static_cast<QX_ZELRXNPARAMUNION*>(c.RXNPARAM.Find("R1"));
                      if (!r) return;
                      Fix(r->PHASE, phase);
                      Fix(r->DHOPT, dhopt);
                      Fix(r->REACTANTS, "BENZENE,ETHANOL");
                      Fix(r->PRODUCTS, "TOLUENE");
                      for (size_t k = 0; k < kMixture.size(); ++k)
                          if (auto* s = static_cast<QX_CSTOICHPARAM*>(c.CSTOICH.Find(phase, kMixture[k].name))) {
                              Fix(s->ACTIVERXN, "R1");
                              if (auto* nu = static_cast<QX_REALVARIABLE*>(s->COEF.Find("R1")))
                                  nu->SetCurrentValue(kNu[k]);
                          }
                  }),
                  0);
        ztv::NameGlobalStructure("RXNS", &c);

        QX_CALCDHRXN& m = Make<QX_CALCDHRXN>("CALCDHRXN");
        LinkGlobals(m);
        ports_test::SetComponents(m.m_ComponentList, properties_test::ComponentNames(kMixture));
        m.IRXNCFG.SetFromText(QX_AttributeKind::Value, "RXNS");
        for (auto* a : {&dhrxnref_, &dhrxncorr_, &hreaction_}) a->SetDim(c.RXNSET);
        corrphase_.SetDim(c.ACTIVEPHASE, c.RXNSET);
        m.DHRXNREF.HostLink(&dhrxnref_);
        m.DHRXNCORR.HostLink(&dhrxncorr_);
        m.HREACTION.HostLink(&hreaction_);
        m.DHRXNCORRPHASE.HostLink(&corrphase_);
        EXPECT_EQ(Drive(m, [&] { Fix(m.PROPOPTION, propoption); }), 0);
        const testing_support::Pass pass = testing_support::RunEquations(m);
        EXPECT_THAT(pass.problems, IsEmpty());
        programs_ = ztv::ReadPrograms(m.HostEquations());
        return m;
    }
    void TearDown() override {
        dhrxnref_ = Enthalpies();
        dhrxncorr_ = Enthalpies();
        hreaction_ = Enthalpies();
        corrphase_ = PhaseEnthalpies();
        ReactionTest::TearDown();
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const ztv::Equation& e : programs_.equations)
            out.push_back(e.name + " " + std::to_string(e.group) + (e.procedure ? " " + std::to_string(e.site) : ""));
        return out;
    }
    // The mixtures at stoichiometric composition and their coefficient sums.
    void SetMixtures(QX_CALCDHRXN& m) {
        for (size_t k = 0; k < kMixture.size(); ++k) {
            m.ZREAC("R1", kMixture[k].name).SetCurrentValue(kNu[k] < 0 ? kNu[k] / -3.0 : 0.0);
            m.ZPROD("R1", kMixture[k].name).SetCurrentValue(kNu[k] > 0 ? 1.0 : 0.0);
        }
        m.SUMREAC("R1").SetCurrentValue(-3.0);
        m.SUMPROD("R1").SetCurrentValue(1.0);
    }
    // Every residual vanishes; moving the variable upsets exactly the equations named.
    void ExpectConsistent(QX_VarParam& moved, const std::vector<std::string>& upset) {
        for (const ztv::Equation& e : programs_.equations) EXPECT_NEAR(ztv::Residual(e), 0.0, 1e-10) << e.name;
        const double was = moved.NumericValue();
        static_cast<QX_REALVARIABLE&>(moved).SetCurrentValue(was + 0.01);
        std::vector<std::string> now;
        for (const ztv::Equation& e : programs_.equations)
            if (std::fabs(ztv::Residual(e)) > 1e-7) now.push_back(e.name);
        EXPECT_EQ(now, upset);
        static_cast<QX_REALVARIABLE&>(moved).SetCurrentValue(was);
    }

    QX_ZELRXNCFG* cfg_ = nullptr;
    Enthalpies dhrxnref_, dhrxncorr_, hreaction_;
    PhaseEnthalpies corrphase_;
    ztv::Programs programs_;
};

const std::vector<std::string> kCompositions = {
    "QX_Eqn1 1", "QX_Eqn2 1", "QX_Eqn3 1", "QX_Eqn3 1", "QX_Eqn4 1", "QX_Eqn5 1", "QX_Eqn6 1", "QX_Eqn6 1"};

std::vector<std::string> With(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(Heat, EquationsByModeAndOption) {
    struct Case {
        const char* phase;
        const char* dhopt;
        const char* propoption;
        std::vector<std::string> pass2;
    };
    const Case cases[] = {
        {"Vapor", "Calculated", "Rigorous",
         {"QX_Eqn9 2 178705760", "QX_Eqn10 2 178708112", "QX_Eqn15 2", "QX_Eqn21 2", "QX_Eqn22 2", "QX_Eqn23 2"}},
        {"Liquid", "Not-Calculated", "Rigorous",
         {"QX_Eqn11 2 178705312", "QX_Eqn12 2 178706880", "QX_Eqn15 2", "QX_Eqn21 2", "QX_Eqn22 2", "QX_Eqn23 2"}},
        {"Vapor", "User-Specified", "Rigorous",
         {"QX_Eqn9 2 178705760", "QX_Eqn10 2 178708112", "QX_Eqn15 2", "QX_Eqn19 2", "QX_Eqn20 2", "QX_Eqn23 2"}},
        {"Liquid1", "User-Specified", "Simple",
         {"QX_Eqn13 2", "QX_Eqn14 2", "QX_Eqn15 2", "QX_Eqn16 2", "QX_Eqn17 2", "QX_Eqn18 2", "QX_Eqn23 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.phase) + " " + c.dhopt + " " + c.propoption);
        QX_CALCDHRXN& m = Make(c.phase, c.dhopt, c.propoption);
        EXPECT_THAT(Names(), ElementsAreArray(With(kCompositions, c.pass2)));
        EXPECT_EQ(m.DHPROP("R1").Upper(), 10000.0);
        EXPECT_EQ(m.DHPROP("R1").Lower(), -1000.0);
        EXPECT_THAT(Members(m.INERTS("R1").v()), IsEmpty());
        QX_StringSetIter r1(QX_StrSetValue("R1\""));
        r1.Next();
        EXPECT_EQ(m.Sigma000000000AB597B0(r1), -3.0);
        EXPECT_EQ(m.Sigma000000000AB5A030(r1), 1.0);
    }
}

// Rigorous: the routines' mixture enthalpies at the reference state, weighted by the coefficient
// sums, give the coefficient-weighted sum of the pure enthalpies.
TEST_F(Heat, RigorousHeatOfReactionIsTheSumOverThePureComponents) {
    for (const char* phase : {"Vapor", "Liquid"}) {
        SCOPED_TRACE(phase);
        QX_CALCDHRXN& m = Make(phase, "Calculated", "Rigorous");
        const double t = 25.0, p = 1.01325;
        const bool vapour = std::string(phase) == "Vapor";
        auto h = [&](const Fractions& z) {
            return vapour ? properties_test::VapourH(z, t, p, kMixture) : properties_test::LiquidH(z, t, p, kMixture);
        };
        SetMixtures(m);
        const Fractions reac = {1.0 / 3.0, 0.0, 2.0 / 3.0}, prod = {0.0, 1.0, 0.0};
        double pure = 0.0;
        for (size_t k = 0; k < kMixture.size(); ++k) {
            Fractions one(kMixture.size(), 0.0);
            one[k] = 1.0;
            pure += kNu[k] * h(one);
        }
        m.HREAC("R1").SetCurrentValue(h(reac));
        m.HPROD("R1").SetCurrentValue(h(prod));
        const double dh = h(reac) * -3.0 + h(prod);
        // The real vapour's mixtures depart from the sum over their pure components by the mixing of
        // their departures. At 1 atm each is an absent vapour, ethanol 13 times its vapour pressure,
        // where its polar attraction of its own kind departs from the ideal gas by 2.6 MJ/kmol and the
        // 1:2 benzene/ethanol vapour's, which has it by ethanol's pairs, 1.7 MJ/kmol less: 2e-3 GJ/kmol.
        EXPECT_NEAR(dh, pure, vapour ? 2e-3 : 1e-12);
        m.DHPROP("R1").SetCurrentValue(dh);
        dhrxnref_("R1").SetCurrentValue(dh);
        dhrxncorr_("R1").SetCurrentValue(0.0);
        corrphase_(phase, "R1").SetCurrentValue(0.0);
        ExpectConsistent(m.DHPROP("R1"), {"QX_Eqn15", "QX_Eqn21"});
        ExpectConsistent(m.ZREAC("R1", "ETHANOL"), {"QX_Eqn3", vapour ? "QX_Eqn9" : "QX_Eqn11"});
    }
}

// Simple: constant heat capacities from the reference temperature to T; DHOPT plays no part.
TEST_F(Heat, SimpleHeatOfReactionIsTheHeatCapacityIntegral) {
    QX_CALCDHRXN& m = Make("Vapor", "User-Specified", "Simple");
    SetMixtures(m);
    const double t = 75.0, tref = 25.0, cp[] = {1.1, 1.7, 2.4};
    m.T.SetCurrentValue(t);
    double integral = 0.0, hreac = 0.0, hprod = 0.0;
    for (size_t k = 0; k < kMixture.size(); ++k) {
        m.CPMC(kMixture[k].name).SetCurrentValue(cp[k]);
        m.MWC(kMixture[k].name).SetCurrentValue(kMixture[k].mw);
        const double sensible = cp[k] * kMixture[k].mw * (t - tref) / 1e6;   // GJ/kmol
        integral += kNu[k] * sensible;
        if (kNu[k] < 0) hreac += kNu[k] / -3.0 * sensible;
        else hprod += sensible;
    }
    m.HREAC("R1").SetCurrentValue(hreac);
    m.HPROD("R1").SetCurrentValue(hprod);
    m.DHPROP("R1").SetCurrentValue(integral);
    const double specified = cfg_->RXNPARAM("R1").DHRXNREF.v();
    dhrxnref_("R1").SetCurrentValue(specified);
    hreaction_("R1").SetCurrentValue(specified + integral);
    dhrxncorr_("R1").SetCurrentValue(0.0);
    corrphase_("Vapor", "R1").SetCurrentValue(0.0);
    ExpectConsistent(m.T, {"QX_Eqn13", "QX_Eqn14"});
    ExpectConsistent(m.DHPROP("R1"), {"QX_Eqn15", "QX_Eqn17"});
    ExpectConsistent(dhrxnref_("R1"), {"QX_Eqn16", "QX_Eqn17"});
}

// No configuration yet, or one without reactions: nothing to write.
TEST_F(Heat, NoReactionsNoEquations) {
    QX_CALCDHRXN& m = Make<QX_CALCDHRXN>("CALCDHRXN");
    LinkGlobals(m);
    EXPECT_EQ(Drive(m), 0);
    EXPECT_EQ(m.PROPOPTION.v(), std::string("Rigorous"));
    const testing_support::Pass pass = testing_support::RunEquations(m);
    EXPECT_THAT(pass.problems, IsEmpty());
    EXPECT_EQ(pass.written, 0);
}

// A reactant or product without a coefficient in the reaction's phase: both passes refuse by name
// rather than drop the coefficient sum, the fractions over it and the heat terms.
TEST_F(Heat, AComponentWithoutACoefficientIsRefused) {
    struct Case {
        const char* products;
        std::function<void()> lack;
        const char* missing;
    };
    const std::vector<Case> cases = {
        {"TOLUENE", [&] { cfg_->CSTOICH("Vapor", "TOLUENE").COEF = QX_ARRAY_S<QX_REALVARIABLE, QX_REALVARIABLE>(); },
         "IRXNCFG.CSTOICH(\"Vapor\",\"TOLUENE\").COEF has no element \"R1\""},
        {"TOLUENE,NOPE", [] {}, "IRXNCFG.CSTOICH(\"Vapor\",\"NOPE\") does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        QX_CALCDHRXN& m = Make("Vapor", "Calculated", "Rigorous");
        ASSERT_FALSE(programs_.equations.empty());
        Fix(cfg_->RXNPARAM("R1").PRODUCTS, c.products);
        c.lack();
        EXPECT_THAT(testing_support::Refusal(m, tessel::ports::kUnresolvedReference, "CALCDHRXN", c.missing), IsEmpty());
    }
}

}  // namespace
