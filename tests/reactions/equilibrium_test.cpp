// The equilibrium constant model over a configuration with one reaction, BENZENE -> TOLUENE beside
// ETHANOL: its members and assignments, the route each option picks, and, evaluated at states worked
// out here, the correlation at TEQ = T + DTEQ with its cap at 35, the Gibbs route from the component
// table's formation data, and the ions route, whose routine must give the same constant.
#include <cmath>
#include <functional>
#include <initializer_list>
#include <utility>

#include "../properties/thermo.h"
#include "fixture.h"
#include "tessel/base/errors.h"
#include "tessel/ports/values.h"
#include "tessel/reactions/equilibrium.h"

using namespace reactions_test;
using properties_test::Fractions;
using properties_test::kMixture;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

using Values = QX_ARRAY_S<QX_NOTYPE, QX_NOTYPE>;
const Fractions kNu = {-1.0, 1.0, 0.0};                    // BENZENE, TOLUENE, ETHANOL
const Fractions kGf = {129.7e6, 122.0e6, -167.9e6};         // J/kmol, the table's at 298.15 K

// The standard ideal-gas Gibbs energy of formation at T (K), J/kmol: gf at 298.15 K carried to T by
// the heat capacity a + bT + cT^2 + dT^3.
double Gibbs(size_t k, double T) {
    const properties_test::Pure& c = kMixture[k];
    const double tr = 298.15;
    auto h = [&](double x) { return c.cpA * x + c.cpB / 2 * x * x + c.cpC / 3 * x * x * x + c.cpD / 4 * x * x * x * x; };
    auto s = [&](double x) { return c.cpA * std::log(x) + c.cpB * x + c.cpC / 2 * x * x + c.cpD / 3 * x * x * x; };
    return c.hf + h(T) - h(tr) - T * ((c.hf - kGf[k]) / tr + s(T) - s(tr));
}

class Equilibrium : public ReactionTest {
protected:
    using ReactionTest::Make;
    // The configuration (an "Equil" reaction R1 with the options given) and the model over it, its
    // references linked to a rate model's stand-ins, its equations written.
    QX_CALCKEQ& Make(const char* keqmethod, const char* hasions, const char* propoption = "Rigorous") {
        QX_ZELRXNCFG& c = Make<QX_ZELRXNCFG>("ZELRXNCFG");
        ports_test::SetComponents(c.m_ComponentList, properties_test::ComponentNames(kMixture));
        EXPECT_EQ(Drive(c, [&] {
                      Fix(c.RXNSET, "R1");
                      Fix(c.PROPOPTION, propoption);
                      auto* r = static_cast<QX_ZELRXNPARAMUNION*>(c.RXNPARAM.Find("R1"));
                      if (!r) return;
                      Fix(r->RXNCLASS, "Equil");
                      Fix(r->PHASE, "Vapor");
                      Fix(r->KEQMETHOD, keqmethod);
                      Fix(r->HASIONS, hasions);
                      Fix(r->REACTANTS, "BENZENE");
                      Fix(r->PRODUCTS, "TOLUENE");
                      for (size_t k = 0; k < kMixture.size(); ++k)
                          if (auto* s = static_cast<QX_CSTOICHPARAM*>(c.CSTOICH.Find("Vapor", kMixture[k].name))) {
                              Fix(s->ACTIVERXN, "R1");
                              if (auto* nu = static_cast<QX_REALVARIABLE*>(s->COEF.Find("R1"))) nu->SetCurrentValue(kNu[k]);
                          }
                  }),
                  0);
        cfg_ = &c;
        ztv::NameGlobalStructure("RXNS", &c);

        QX_CALCKEQ& m = Make<QX_CALCKEQ>("CALCKEQ");
        LinkGlobals(m);
        ports_test::SetComponents(m.m_ComponentList, properties_test::ComponentNames(kMixture));
        m.IRXNCFG.SetFromText(QX_AttributeKind::Value, "RXNS");
        Attach();
        irxn_.SetFromText(QX_AttributeKind::Value, "R1");
        t_.SetCurrentValue(50.0);
        keq_.SetDim(c.RXNSET);
        lnkeq_.SetDim(c.RXNSET);
        m.IRXN.HostLink(&irxn_);
        m.T.HostLink(&t_);
        m.KEQ.HostLink(&keq_);
        m.LNKEQ.HostLink(&lnkeq_);
        EXPECT_EQ(Drive(m), 0);
        const testing_support::Pass pass = testing_support::RunEquations(m);
        EXPECT_THAT(pass.problems, IsEmpty());
        count_ = pass.registered;
        programs_ = ztv::ReadPrograms(m.HostEquations());
        return m;
    }
    void TearDown() override {
        keq_ = Values();
        lnkeq_ = Values();
        ReactionTest::TearDown();
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const ztv::Equation& e : programs_.equations)
            out.push_back(e.name + " " + std::to_string(e.group) + (e.procedure ? " " + std::to_string(e.site) : ""));
        return out;
    }
    std::vector<std::string> Upset() {
        std::vector<std::string> out;
        for (const ztv::Equation& e : programs_.equations) {
            const double r = ztv::Residual(e);
            // The constant's own equations relative to it: it may be as large as 1e15.
            const bool constant = e.name == "KeqTermCorr" || e.name == "QX_Eqn10" || e.name == "LnKeqTermRigElec";
            if (!(std::fabs(r) <= 1e-9 * (constant ? std::max(1.0, std::fabs(keq_("R1").v())) : 1.0))) out.push_back(e.name);
        }
        return out;
    }
    QX_ZELRXNPARAMUNION& Record() { return cfg_->RXNPARAM("R1"); }
    // The stand-ins under a holder, so that paths name them.
    void Attach() {
        for (auto [member, name] : std::initializer_list<std::pair<QX_Containable*, const char*>>{
                 {&irxn_, "IRXN"}, {&t_, "T"}, {&keq_, "KEQ"}, {&lnkeq_, "LNKEQ"}})
            if (!member->HostParent()) member->HostAttach(&enclosing_, name);
    }

    QX_ZELRXNCFG* cfg_ = nullptr;
    QX_Containable enclosing_;
    QX_STRINGPARAMETER irxn_{true};
    QX_TEMPERATURE t_{true};
    Values keq_, lnkeq_;
    QX_STRINGSET none_;   // no reaction
    int count_ = 0;
    ztv::Programs programs_;
};

TEST_F(Equilibrium, MembersAndAssignments) {
    ztv::ClearLog();
    Make<QX_CALCKEQ>("CALCKEQ");
    std::vector<std::string> names;
    for (const std::string& r : testing_support::Registrations()) {
        const size_t a = r.find('|') + 1;
        names.push_back(r.substr(a, r.find('|', a) - a));
    }
    EXPECT_THAT(names, ElementsAre("ComponentList", "C_TO_K", "GJ_TO_KJ", "HR_TO_S", "R", "CLSDIST", "ICFG", "ICLS", "IRXN",
                                   "IRXNCFGMODEL", "IRXNCONCTYPE", "ISUBCLS", "KEQ", "LNKEQ", "T", "IRXNCFG", "P_REF", "EPS",
                                   "G_0", "DG_0", "ZEQ", "TEQ", "STOIC_COEF"));
    EXPECT_THAT(testing_support::Registrations()[4], ::testing::EndsWith("|R|Ideal gas constant (kJ/kmol/k)|0|-"));
    EXPECT_THAT(testing_support::Registrations()[21],
                ::testing::EndsWith("|TEQ|Temperature at which equilibrium constant is computed|0|-"));

    QX_CALCKEQ& m = Make("Rigorous", "No");
    std::vector<std::string> ordinals;
    for (const std::string& a : testing_support::Assignments()) ordinals.push_back(a.substr(a.rfind('@')));
    EXPECT_THAT(ordinals, ElementsAre("@1", "@2", "@3", "@4", "@5", "@6", "@7", "@7", "@7", "@8", "@8", "@8", "@9", "@9",
                                      "@9", "@10", "@11", "@11", "@11"));
    EXPECT_THAT(testing_support::Assignments()[0], "C_TO_K.VALUE=273.15@1");
    EXPECT_THAT(testing_support::Assignments()[3], "R.VALUE=8.31433@4");
    EXPECT_THAT(testing_support::Assignments()[6], ::testing::EndsWith("ZEQ(\"BENZENE\").SPEC=spec:4@7"));
    EXPECT_THAT(testing_support::Assignments()[9], ::testing::EndsWith("STOIC_COEF(\"BENZENE\").SPEC=spec:1@8"));
    EXPECT_EQ(m.ZEQ("ETHANOL").v(), 1.0 / 3);
    EXPECT_EQ(m.ZEQ("ETHANOL").Spec(), 4);
    EXPECT_EQ(m.STOIC_COEF("ETHANOL").v(), 0.0);
    EXPECT_EQ(m.TEQ.v(), 50.0);
    EXPECT_EQ(m.P_REF.v(), 1.01325);
    EXPECT_EQ(m.EPS.v(), 1e-8);
}

TEST_F(Equilibrium, RouteByOptions) {
    struct Case {
        const char* keqmethod;
        const char* hasions;
        const char* propoption;
        std::vector<std::string> equations;
        double zeq;
    };
    const std::vector<std::string> gibbs(3, "QX_Eqn4 2 178722112");
    const Case cases[] = {
        {"Correlation", "No", "Rigorous", {"QX_Eqn1 1", "LnKeqTermCorr 2", "KeqTermCorr 2"}, 0.5},
        {"Rigorous", "No", "Simple", {"QX_Eqn1 1", "LnKeqTermCorr 2", "KeqTermCorr 2"}, 0.5},
        {"rigorous", "No", "Rigorous",
         {"QX_Eqn1 1", gibbs[0], gibbs[1], gibbs[2], "QX_Eqn5 2", "LnKeqTermRig 2", "QX_Eqn10 2"}, 1.0 / 3},
        {"Rigorous", "Yes", "Rigorous",
         {"QX_Eqn1 1", "QX_Eqn7 2", "QX_Eqn7 2", "QX_Eqn8 2", "LnKeqTermRigElec 2 178721216", "QX_Eqn10 2"}, 1.0 / 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keqmethod) + " " + c.hasions + " " + c.propoption);
        QX_CALCKEQ& m = Make(c.keqmethod, c.hasions, c.propoption);
        EXPECT_THAT(Names(), ElementsAreArray(c.equations));
        EXPECT_EQ(count_, int(c.equations.size()));
        EXPECT_EQ(m.ZEQ("BENZENE").v(), c.zeq);
        EXPECT_EQ(m.ZEQ("BENZENE").Spec(), 4);
    }
    // The programs of the correlation route: the constant 35 an integer term, 1e15 a real one.
    Make("Correlation", "No");
    EXPECT_THAT(testing_support::ProgramTexts(*dynamic_cast<QX_ModelType*>(made_.back())),
                ElementsAre("QX_Eqn1@0: Subtract TEQ Add T RXNPARAM(\"R1\").DTEQ(1)",
                            "LnKeqTermCorr@1: Subtract LNKEQ(\"R1\") Min Add Add RXNPARAM(\"R1\").KEQCOEF(1,1) Divide "
                            "RXNPARAM(\"R1\").KEQCOEF(1,2) Add TEQ C_TO_K Add Multiply RXNPARAM(\"R1\").KEQCOEF(1,3) Ln "
                            "Add TEQ C_TO_K Multiply RXNPARAM(\"R1\").KEQCOEF(1,4) Add TEQ C_TO_K 35",
                            "KeqTermCorr@2: Subtract KEQ(\"R1\") Min Exp LNKEQ(\"R1\") 1e+15"));
}

// ln K = a + b/T + c ln T + d T at TEQ = T + DTEQ (K), capped at 35, and KEQ its exponential capped at
// 1e15.
TEST_F(Equilibrium, CorrelationAtTheApproachTemperature) {
    struct Case {
        double a, b, c, d;
        double lnK;   // 0: worked out below
        std::vector<std::string> upsetByLnK;   // by ln K moved down a little: under the cap KEQ stays 1e15
    };
    const Case cases[] = {{-12.0, 4500.0, 0.8, -1e-3, 0.0, {"LnKeqTermCorr", "KeqTermCorr"}},
                          {40.0, 0.0, 0.0, 0.0, 35.0, {"LnKeqTermCorr"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        QX_CALCKEQ& m = Make("Correlation", "No");
        QX_ZELRXNPARAMUNION& r = Record();
        const double coefficients[] = {c.a, c.b, c.c, c.d};
        for (int k = 1; k <= 4; ++k) r.KEQCOEF(1, k).SetCurrentValue(coefficients[k - 1]);
        r.DTEQ(1).SetCurrentValue(10.0);
        const double tk = 50.0 + 10.0 + 273.15;
        const double lnK = std::min(c.a + c.b / tk + c.c * std::log(tk) + c.d * tk, 35.0);
        if (c.lnK) {
            EXPECT_EQ(lnK, c.lnK);
        }
        m.TEQ.SetCurrentValue(60.0);
        lnkeq_("R1").SetCurrentValue(lnK);
        keq_("R1").SetCurrentValue(std::min(std::exp(lnK), 1e15));
        EXPECT_THAT(Upset(), IsEmpty());
        t_.SetCurrentValue(51.0);
        EXPECT_THAT(Upset(), ElementsAre("QX_Eqn1"));
        t_.SetCurrentValue(50.0);
        lnkeq_("R1").SetCurrentValue(lnK - 0.01);
        EXPECT_THAT(Upset(), ElementsAreArray(c.upsetByLnK));
    }
}

// The Gibbs route at TEQ: G_0 of every component from the table, ΔG over the reaction's components,
// ln K = -1e6 ΔG / (R TEQ); the ions route's routine gives the same constant from the coefficients.
TEST_F(Equilibrium, GibbsAndIonsRoutesAgree) {
    const double teq = 70.0, tk = teq + 273.15;
    double dg = 0.0;   // J/kmol
    for (size_t k = 0; k < kMixture.size(); ++k) dg += kNu[k] * Gibbs(k, tk);
    const double lnKGibbs = -dg / (8.31433e3 * tk);   // the model's R
    const double lnKIons = -dg / (8314.462618 * tk);  // the routine's R
    EXPECT_GT(std::fabs(lnKGibbs), 1.0);
    // The two gas constants differ in the sixth digit, so do the two routes.
    EXPECT_NEAR(lnKGibbs, lnKIons, 2e-5 * std::fabs(lnKIons));

    {
        SCOPED_TRACE("Gibbs");
        QX_CALCKEQ& m = Make("Rigorous", "No");
        t_.SetCurrentValue(teq);
        m.TEQ.SetCurrentValue(teq);
        for (size_t k = 0; k < kMixture.size(); ++k) m.G_0(kMixture[k].name).SetCurrentValue(Gibbs(k, tk) * 1e-9);
        m.DG_0.SetCurrentValue(dg * 1e-9);
        lnkeq_("R1").SetCurrentValue(lnKGibbs);
        keq_("R1").SetCurrentValue(std::exp(lnKGibbs));
        EXPECT_THAT(Upset(), IsEmpty());
        EXPECT_NEAR(m.Sigma000000000AB60C70(), dg * 1e-9, 1e-15);
        m.G_0("TOLUENE").SetCurrentValue(m.G_0("TOLUENE").v() + 1e-4);
        EXPECT_THAT(Upset(), ElementsAre("QX_Eqn4", "QX_Eqn5"));
    }
    {
        SCOPED_TRACE("ions");
        QX_CALCKEQ& m = Make("Rigorous", "Yes");
        t_.SetCurrentValue(teq);
        m.TEQ.SetCurrentValue(teq);
        for (size_t k = 0; k < kMixture.size(); ++k) m.STOIC_COEF(kMixture[k].name).SetCurrentValue(kNu[k]);
        lnkeq_("R1").SetCurrentValue(lnKIons);
        keq_("R1").SetCurrentValue(std::exp(lnKIons));
        EXPECT_THAT(Upset(), IsEmpty());
        m.STOIC_COEF("ETHANOL").SetCurrentValue(0.5);
        EXPECT_THAT(Upset(), ElementsAre("QX_Eqn8", "LnKeqTermRigElec"));
    }
}

// A very negative Gibbs energy of reaction: both caps act.
TEST_F(Equilibrium, GibbsRouteCapsBothResults) {
    QX_CALCKEQ& m = Make("Rigorous", "No");
    m.DG_0.SetCurrentValue(-1.0);   // GJ/kmol: ln K about 360
    lnkeq_("R1").SetCurrentValue(35.0);
    keq_("R1").SetCurrentValue(1e15);
    for (const ztv::Equation& e : programs_.equations)
        if (e.name == "LnKeqTermRig" || e.name == "QX_Eqn10") {
            EXPECT_EQ(ztv::Residual(e), 0.0) << e.name;
        }
}

// A reaction named that the configuration holds no record of: both passes refuse, naming it, and
// register nothing; before any reaction is named there is nothing to write, and nothing is refused.
TEST_F(Equilibrium, AReactionWithoutARecordIsRefused) {
    QX_CALCKEQ& m = Make("Correlation", "No");
    irxn_.SetFromText(QX_AttributeKind::Value, "R2");
    EXPECT_THAT(testing_support::Refusal(m, tessel::ports::kUnresolvedReference, "CALCKEQ",
                                         "IRXNCFG.RXNPARAM has no element \"R2\""),
                IsEmpty());
    irxn_.SetFromText(QX_AttributeKind::Value, "");
    const testing_support::Pass unnamed = testing_support::RunEquations(m);
    EXPECT_EQ(unnamed.registered, 0);
    EXPECT_EQ(unnamed.written, 0);
    EXPECT_THAT(unnamed.problems, IsEmpty());
    EXPECT_STREQ(TesselLastError(), "");
    irxn_.SetFromText(QX_AttributeKind::Value, "R1");
    EXPECT_EQ(testing_support::RunEquations(m).registered, 3);
}

// The reactants and products are found in the component list whatever their case: the Gibbs sum
// reads G_0 and the coefficients under the list's spelling.
TEST_F(Equilibrium, TheGibbsSumFindsItsComponentsWhateverTheirCase) {
    QX_CALCKEQ& m = Make("Rigorous", "No");
    Fix(Record().REACTANTS, "benzene");
    Fix(Record().PRODUCTS, "Toluene");
    const testing_support::Pass pass = testing_support::RunEquations(m);
    EXPECT_THAT(pass.problems, IsEmpty());
    std::string sum;
    for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations)
        if (e.name == "QX_Eqn5") sum = ztv::PrefixText(e.program);
    EXPECT_THAT(sum, ::testing::StartsWith("Subtract DG_0 SumList Multiply G_0(\"BENZENE\") "));
    EXPECT_THAT(sum, ::testing::HasSubstr("\"BENZENE\").COEF(\"R1\") Multiply G_0(\"TOLUENE\") "));
    EXPECT_THAT(sum, ::testing::EndsWith("\"TOLUENE\").COEF(\"R1\") EndList"));
}

// What a route reads and the data lack is refused in both passes, naming it, with nothing
// registered: the approach of a reaction that is not of the equilibrium kind (its record holds no
// DTEQ), the constants at the reaction, a coefficient the reaction's phase has none of, a reaction's
// component the model's list lacks.
TEST_F(Equilibrium, WhatARouteReadsAndTheDataLackIsRefusedByName) {
    struct Case {
        const char* keqmethod;
        const char* hasions;
        std::function<void()> lack;
        const char* missing;
    };
    const Case cases[] = {
        {"Correlation", "No", [this] { keq_.SetDim(none_); }, "KEQ has no element \"R1\""},
        {"Rigorous", "No", [this] { lnkeq_.SetDim(none_); }, "LNKEQ has no element \"R1\""},
        {"Rigorous", "Yes", [this] { Fix(Record().PHASE, "Liquid"); },
         "IRXNCFG.CSTOICH(\"Liquid\",\"BENZENE\") does not exist"},
        {"Rigorous", "No", [this] { Fix(Record().PRODUCTS, "XYLENE"); }, "G_0 has no element \"XYLENE\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        QX_CALCKEQ& m = Make(c.keqmethod, c.hasions);
        c.lack();
        EXPECT_THAT(testing_support::Refusal(m, tessel::ports::kUnresolvedReference, "CALCKEQ", c.missing), IsEmpty());
    }

    // A rigorous reaction of the power-law kind, not reversible: no equilibrium data in its record.
    QX_ZELRXNCFG& c = Make<QX_ZELRXNCFG>("ZELRXNCFG");
    ports_test::SetComponents(c.m_ComponentList, properties_test::ComponentNames(kMixture));
    Drive(c, [&] {
        Fix(c.RXNSET, "R1");
        if (auto* r = static_cast<QX_ZELRXNPARAMUNION*>(c.RXNPARAM.Find("R1"))) Fix(r->KEQMETHOD, "Rigorous");
    });
    ztv::NameGlobalStructure("RXNS", &c);
    ASSERT_EQ(c.RXNPARAM("R1").DTEQ.Count(), 0);
    QX_CALCKEQ& m = Make<QX_CALCKEQ>("CALCKEQ");
    LinkGlobals(m);
    ports_test::SetComponents(m.m_ComponentList, properties_test::ComponentNames(kMixture));
    m.IRXNCFG.SetFromText(QX_AttributeKind::Value, "RXNS");
    Attach();
    irxn_.SetFromText(QX_AttributeKind::Value, "R1");
    keq_.SetDim(c.RXNSET);
    lnkeq_.SetDim(c.RXNSET);
    m.IRXN.HostLink(&irxn_);
    m.T.HostLink(&t_);
    m.KEQ.HostLink(&keq_);
    m.LNKEQ.HostLink(&lnkeq_);
    EXPECT_EQ(Drive(m), 0);
    EXPECT_THAT(testing_support::Refusal(m, tessel::ports::kUnresolvedReference, "CALCKEQ",
                                         "IRXNCFG.RXNPARAM(\"R1\").DTEQ has no element 1"),
                IsEmpty());
}

}  // namespace
