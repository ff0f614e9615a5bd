// The equilibrium rate model over a configuration with one reaction R1, A <-> B, of an equilibrium
// class: members, the starting values of both forms, the items each option writes with the rate
// relation the form picks, and the residuals of the concentration form at states worked out here,
// with the host's solution mode choosing the steady-state or the dynamic relation.
#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

#include "../properties/thermo.h"
#include "fixture.h"
#include "tessel/reactions/equilibrium_rate.h"

using namespace reactions_test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// The class gets kRateFactor as its K and the correlation gets ln kKeq, and the hand-worked rates
// below are built from the same two constants, so changing either moves the setup and the
// expectations together.
const double kRateFactor = 2.5, kKeq = 3.0;
// Matched to names_ by position and summing to 1: the reactant has 0.2, the product 0.5 and the
// inert third component 0.3.
const properties_test::Fractions kY = {0.2, 0.5, 0.3};   // the reaction phase's composition

// The defaults describe the concentration form with its product, so a case names only what
// differs. Cases use designated initializers, which C++ wants in declaration order: a reordered
// field breaks initializers such as {.keqmethod, .product, .phase}.
struct Options {
    const char* keqmethod = "Correlation";
    const char* propoption = "Rigorous";
    const char* product = "true";   // USECONCPRODUCT
    const char* powmethod = "Standard";
    const char* phase = "Vapor";
    const char* hasions = "No";
};

// Looks an element up without creating a reference to it: a null from Find stays null through the
// cast, and callers test for it. The cast is unchecked, so T must be the array's real element
// type.
template <class T, class Array, class... Keys>
T* At(Array& array, Keys... keys) {
    return static_cast<T*>(array.Find(keys...));
}

class EquilRate : public ReactionTest {
protected:
    // Builds the configuration under Drive and expects status 0. Elements are looked up before
    // they are written, so a run of the callback that finds one absent skips it instead of
    // dereferencing null.
    QX_ZELRXNCFG& Configuration(const Options& o) {
        QX_ZELRXNCFG& c = Make<QX_ZELRXNCFG>("ZELRXNCFG");
        ports_test::SetComponents(c.m_ComponentList, names_);
        EXPECT_EQ(Drive(c, [&] {
                      Fix(c.RXNSET, "R1");
                      Fix(c.NCLS, "1");
                      Fix(c.PROPOPTION, o.propoption);
                      if (auto* t = At<QX_STRINGPARAMETER>(c.ACTIVECLS, 1)) Fix(*t, "Equil");
                      if (auto* cls = At<QX_ZELCLSPARAMUNION>(c.CLSPARAM, 1))
                          if (auto* cp = At<QX_EQUILCLSPARAM>(cls->EQUIL, 1)) {
                              Fix(cp->USECONCPRODUCT, o.product);
                              // Six decimals are enough here: 2.5 becomes "2.500000", which reads
                              // back exactly.
                              Fix(cp->K, std::to_string(kRateFactor).c_str());
                          }
                      auto* r = At<QX_ZELRXNPARAMUNION>(c.RXNPARAM, "R1");
                      if (!r) return;
                      Fix(r->RXNCLASS, "Equil");
                      Fix(r->PHASE, o.phase);
                      Fix(r->KEQMETHOD, o.keqmethod);
                      Fix(r->HASIONS, o.hasions);
                      Fix(r->REACTANTS, names_[0]);
                      Fix(r->PRODUCTS, names_[1]);
                      // The coefficient is ln KEQ, about 1.0986 for KEQ = 3. Seventeen digits let
                      // the double survive the trip through text; std::to_string would give
                      // 1.098612 and a constant near 2.9999991, far outside the 1e-12 the residual
                      // tests allow.
                      if (auto* k = At<QX_REALVARIABLE>(r->KEQCOEF, 1, 1)) {
                          char text[32];
                          std::snprintf(text, sizeof text, "%.17g", std::log(kKeq));
                          Fix(*k, text);
                      }
                      // Paired with names_ by position: the first component is consumed, the
                      // second formed, the third takes no part. The table has three entries, so
                      // names_ must not grow beyond three.
                      const double nu[] = {-1.0, 1.0, 0.0};
                      for (size_t k = 0; k < names_.size(); ++k)
                          if (auto* s = At<QX_CSTOICHPARAM>(c.CSTOICH, o.phase, names_[k])) {
                              Fix(s->ACTIVERXN, "R1");
                              if (auto* n = At<QX_REALVARIABLE>(s->COEF, "R1")) n->SetCurrentValue(nu[k]);
                          }
                  }),
                  0);
        // The name has to exist before Model sets its reference to the text "RXNS". A later call
        // in the same test points the name and cfg_ at the new configuration; named_ lets TearDown
        // clear it.
        ztv::NameGlobalStructure("RXNS", &c);
        named_.push_back("RXNS");
        cfg_ = &c;
        return c;
    }

    // The rate model for R1 with its references linked to stand-ins of a reaction model's members,
    // the submodel's to what the rate model's stand for.
    QX_EQUILRXNRATE& Model(const Options& o) {
        // The configuration comes first because the arrays below are dimensioned over its RXNSET.
        Configuration(o);
        QX_EQUILRXNRATE& m = Make<QX_EQUILRXNRATE>("EQUILRXNRATE");
        ports_test::SetComponents(m.m_ComponentList, names_);
        LinkGlobals(m);
        one_.SetFromText(QX_AttributeKind::Value, "1");
        phases_.SetFromText(QX_AttributeKind::Value, "Liquid,Vapor");
        components_.HostSetContents(ports_test::Texts(names_));
        keq_.SetDim(cfg_->RXNSET);
        lnkeq_.SetDim(cfg_->RXNSET);
        rate_.SetDim(cfg_->RXNSET);
        z_.SetDim(phases_, components_);
        drvforce_.SetDim(one_);
        // The component list goes in before SetDims, and the concentrations written further down
        // are looked up in CONC by these same names.
        ports_test::SetComponents(drvforce_(1).m_ComponentList, names_);
        drvforce_(1).SetDims();
        models_.SetDim(one_);
        // This choice sits on the configuration model, not on the configuration: "Procedure" makes
        // the rate model use the power routine for its products.
        models_(1).POWMETHOD.SetFromText(QX_AttributeKind::Value, o.powmethod);
        models_(1).EPSPOW.SetCurrentValue(1e-4);
        irxn_.SetFromText(QX_AttributeKind::Value, "R1");
        // All four indices select element 1, the only key given to the class, configuration-model
        // and concentration arrays here. The refusal test moves icls_ to 2 to point past the end.
        for (QX_INTEGERPARAMETER* i : {&icfg_, &icls_, &isubcls_, &itype_}) i->SetCurrentValue(1);
        t_.SetCurrentValue(60.0);
        p_.SetCurrentValue(2.0);
        keq_("R1").SetCurrentValue(kKeq);
        // These give B / A = 0.6 / 0.4 = 1.5, away from the equilibrium ratio of 3, so a starting
        // product is not mistaken for the equilibrium constant.
        drvforce_(1).CONC(names_[0]).SetCurrentValue(0.4);
        drvforce_(1).CONC(names_[1]).SetCurrentValue(0.6);
        // Only the reaction's own phase gets the composition, so the options' phase decides which
        // row of Z the activity form finds filled.
        for (size_t k = 0; k < names_.size(); ++k) z_(o.phase, names_[k]).SetCurrentValue(kY[k]);
        const std::initializer_list<std::pair<QX_Containable*, const char*>> standIns = {
            {&drvforce_, "DRVFORCE"}, {&icfg_, "ICFG"}, {&icls_, "ICLS"}, {&irxn_, "IRXN"}, {&models_, "IRXNCFGMODEL"},
            {&itype_, "IRXNCONCTYPE"}, {&isubcls_, "ISUBCLS"}, {&keq_, "KEQ"}, {&lnkeq_, "LNKEQ"}, {&p_, "P"},
            {&rate_, "RATE"}, {&t_, "T"}, {&z_, "Z"}};
        for (auto [object, name] : standIns) {
            if (!object->HostParent()) object->HostAttach(&enclosing_, name);
            // A child that is absent or is no external reference casts to null and is passed over.
            if (auto* reference = dynamic_cast<QX_ExternalBase*>(Child(m, name))) reference->HostLink(object);
        }
        m.IRXNCFG.SetFromText(QX_AttributeKind::Value, "RXNS");
        status_ = Drive(m, [&] {
            LinkGlobals(m);
            QX_CALCKEQ& sub = m.EQUILCALC;
            for (QX_Containable* child : sub.HostChildren())
                if (auto* reference = dynamic_cast<QX_ExternalBase*>(child))
                    if (auto* own = dynamic_cast<QX_ExternalBase*>(Child(m, child->HostName())))
                        reference->HostLink(own->ExternalLink());
            // Once the submodel's reference resolves there is nothing to add, and returning here
            // also keeps a later run of the callback from replacing the configuration by a dummy.
            if (sub.IRXNCFG.Dereference()) return;
            // Until then the reference needs something to resolve to: it is given its own path as
            // text, and a dummy structure is registered under that path. The assignments test
            // checks that the reference ends at the real configuration.
            const std::string path = ztv::PathOf(&sub.IRXNCFG);
            sub.IRXNCFG.SetFromText(QX_AttributeKind::Value, path.c_str());
            dummies_.emplace_back(sub.IRXNCFG.CreateDummyInstance());
            ztv::NameGlobalStructure(path.c_str(), dummies_.back().get());
            named_.push_back(path);
        });
        return m;
    }
    // Global names are cleared before the dummies are destroyed, so no name is left pointing at a
    // freed structure. The arrays are emptied before the base class tears down, and the solution
    // mode, which is global, goes back to 0 for the next test.
    void TearDown() override {
        for (const std::string& n : named_) ztv::NameGlobalStructure(n.c_str(), nullptr);
        dummies_.clear();
        keq_ = QX_ARRAY_S<QX_NOTYPE, QX_NOTYPE>();
        lnkeq_ = QX_ARRAY_S<QX_NOTYPE, QX_NOTYPE>();
        rate_ = QX_ARRAY_S<QX_REACTION, QX_REACTION>();
        z_ = QX_ARRAY_SS<QX_MOLEFRACTION, QX_MOLEFRACTION>();
        drvforce_ = QX_ARRAY_I<QX_MF2CONC, QX_MF2CONC>();
        models_ = QX_ARRAY_I<QX_ZELRXNCFGMODEL, QX_ZELRXNCFGMODEL>();
        ztv::SetSolutionMode(0);
        ReactionTest::TearDown();
    }
    // Gives "name group", with the call site added for procedure equations: the solution-mode call
    // reads "QX_Eqn1 1 178753472", a plain relation "QX_Eqn2 2".
    static std::vector<std::string> Names(const ztv::Programs& programs) {
        std::vector<std::string> out;
        for (const ztv::Equation& e : programs.equations)
            out.push_back(e.name + " " + std::to_string(e.group) + (e.procedure ? " " + std::to_string(e.site) : ""));
        return out;
    }

    std::vector<const char*> names_ = {"A", "B", "C"};
    QX_ZELRXNCFG* cfg_ = nullptr;
    QX_Containable enclosing_;
    QX_INTEGERSET one_;
    QX_STRINGSET phases_, components_;
    QX_STRINGPARAMETER irxn_{true};
    QX_INTEGERPARAMETER icfg_{true}, icls_{true}, isubcls_{true}, itype_{true};
    QX_TEMPERATURE t_{true};
    QX_PRESSURE p_{true};
    QX_ARRAY_S<QX_NOTYPE, QX_NOTYPE> keq_, lnkeq_;
    QX_ARRAY_S<QX_REACTION, QX_REACTION> rate_;
    QX_ARRAY_SS<QX_MOLEFRACTION, QX_MOLEFRACTION> z_;
    QX_ARRAY_I<QX_MF2CONC, QX_MF2CONC> drvforce_;
    QX_ARRAY_I<QX_ZELRXNCFGMODEL, QX_ZELRXNCFGMODEL> models_;
    // Owns the dummy structures; the global table refers to them by the paths kept in named_.
    std::vector<std::unique_ptr<QX_ModelType>> dummies_;
    std::vector<std::string> named_;
    // Status of the last Drive in Model, which does not check it itself; tests that depend on it
    // compare it with 0.
    int32_t status_ = 0;
};

TEST_F(EquilRate, MembersAndRegistrationOrder) {
    // The log must be empty before the model is built, because registration happens during
    // construction.
    ztv::ClearLog();
    QX_EQUILRXNRATE& m = Make<QX_EQUILRXNRATE>("EQUILRXNRATE");
    std::vector<std::string> names;
    for (const std::string& r : testing_support::Registrations()) {
        // A record holds fields split by bars, the second being the member's name and the third
        // its description, with "~" for none.
        const size_t a = r.find('|') + 1, b = r.find('|', a);
        // The list is emptied before the name is pushed, so the model's own ComponentList stays as
        // the first entry.
        if (r.substr(a, b - a) == "ComponentList") names.clear();   // the submodel's, built first
        names.push_back(r.substr(a, b - a) + (r.compare(b + 1, 1, "~") == 0 ? "" : "*"));
    }
    // "*": registered with a description.
    EXPECT_THAT(names, ElementsAre("ComponentList*", "CLSDIST", "DRVFORCE", "ICFG", "ICLS", "IRXN", "IRXNCFGMODEL",
                                   "IRXNCONCTYPE", "ISUBCLS", "KEQ", "LNKEQ", "MW", "P", "RATE", "T", "Z", "IRXNCFG", "P_REF",
                                   "EPS", "ZEQ", "FUGA_COEFF_VAP", "FUGA_COEFF_LIQ", "A", "GAMMA", "ACTIVECOMPS",
                                   "COMPDRVFORCETERM*", "CONCUSER*", "EQUILCALC", "CONCPROD", "SOLMODE"));
    EXPECT_STREQ(m.QX_DefaultDESCRIPTION(), "Model EQUILRXNRATE\tV12");
}

// The starting values of both forms: the product of the concentrations or activities to their
// coefficients when the class asks for it, else the equilibrium constant.
TEST_F(EquilRate, AssignmentsByForm) {
    struct Case {
        const char* label;
        Options options;
        double concprod;
        double a;   // A("B")
    };
    // With coefficients -1 and +1 the product is the second component over the first: 0.6 / 0.4 =
    // 1.5 from the concentrations, 0.5 / 0.2 = 2.5 from the composition. The activity form needs
    // KEQMETHOD and PROPOPTION both rigorous; otherwise A stays 0. The activities start as the
    // bare mole fractions, without fugacity coefficients.
    const Case cases[] = {
        {"concentrations", {}, 0.6 / 0.4, 0.0},
        {"concentrations through the power routine", {.powmethod = "Procedure"}, (0.6 + 1e-35) / (0.4 + 1e-35), 0.0},
        {"no product", {.product = "false"}, kKeq, 0.0},
        {"simple properties", {.keqmethod = "Rigorous", .propoption = "Simple"}, 0.6 / 0.4, 0.0},
        {"activities", {.keqmethod = "Rigorous"}, 0.5 / 0.2, 0.5},
        {"any letter case", {.keqmethod = "rigorous", .propoption = "SIMPLE"}, 0.6 / 0.4, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QX_EQUILRXNRATE& m = Model(c.options);
        EXPECT_EQ(status_, 0);
        // C has coefficient 0 and is neither reactant nor product, so it is not active.
        EXPECT_THAT(Members(m.ACTIVECOMPS.v()), ElementsAre("A", "B"));
        EXPECT_EQ(m.EQUILCALC.IRXNCFG.Dereference(), cfg_);   // the submodel names the same configuration
        EXPECT_DOUBLE_EQ(m.P_REF.v(), 1.01325);
        EXPECT_DOUBLE_EQ(m.EPS.v(), 1e-8);
        EXPECT_NEAR(m.CONCPROD.v(), c.concprod, 1e-12);
        EXPECT_DOUBLE_EQ(m.A("B").v(), c.a);
        EXPECT_EQ(m.A("C").Spec(), 1);
    }
    // A gauge unit's negative concentration: the power routine's starting factor stays finite.
    QX_EQUILRXNRATE& m = Model({.powmethod = "Procedure"});
    // The value is changed after Model has finished, so the assignments must be driven again to
    // pick it up.
    drvforce_(1).CONC("A").SetCurrentValue(-0.5);
    EXPECT_EQ(Drive(m), 0);
    EXPECT_DOUBLE_EQ(m.CONCUSER("A").v(), -0.5);
    EXPECT_TRUE(std::isfinite(m.COMPDRVFORCETERM("A").v()));
    // The reactant's -0.5 is raised to 1e-35 before the power -1 is taken, which gives 0.6 * 1e35
    // = 6e34 instead of a negative product.
    EXPECT_DOUBLE_EQ(m.Prod0000000009B8D800(-1), 0.6 / 1e-35);   // max(CONCUSER, 1e-35) in the products
}

TEST_F(EquilRate, EquationsByFormAndOptions) {
    struct Case {
        const char* label;
        Options options;
        std::vector<std::string> names;
        const char* condition;
    };
    const std::string solmode = "QX_Eqn1 1 178753472";
    // The two relations of a conditional pair, steady one first; this order is what the
    // alternative number of an equation refers to.
    const std::vector<std::string> steady = {"SSEquilRate 3", "DynEquilRate 3"};
    // Puts the expected list in written order: the solution-mode call in group 1, the form's own
    // items in group 2, the conditional pair in group 3.
    auto with = [&](std::vector<std::string> middle, std::vector<std::string> rate) {
        std::vector<std::string> out = {solmode};
        out.insert(out.end(), middle.begin(), middle.end());
        out.insert(out.end(), rate.begin(), rate.end());
        return out;
    };
    // One tie per active component, hence two.
    const std::vector<std::string> conc = {"QX_Eqn2 2", "QX_Eqn2 2"};
    // The composition is tied for all three components, inert one included, because the property
    // routines take the whole mixture; the activities that follow are written for the two active
    // ones only.
    const std::vector<std::string> zeq = {"QX_Eqn6 2", "QX_Eqn6 2", "QX_Eqn6 2"};
    auto plus = [](std::vector<std::string> a, std::vector<std::string> b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The condition's name tells which pair was written: QX_If11 whenever the product is used,
    // QX_If14 for concentrations without it, QX_If13 for activities without it.
    const Case cases[] = {
        {"concentrations", {}, with(plus(conc, {"QX_Eqn3 2"}), steady), "QX_If11"},
        {"concentrations, power routine", {.powmethod = "Procedure"},
         with(plus(conc, {"QX_Eqn4 2 178751680", "QX_Eqn4 2 178751680", "QX_Eqn5 2"}), steady), "QX_If11"},
        {"concentrations, no product", {.product = "false"}, with(conc, {"QX_Eqn20 3", "EquilRate 3"}), "QX_If14"},
        // Simple properties take the concentration form, and the rate relation follows it.
        {"simple properties, no product", {.keqmethod = "Rigorous", .propoption = "Simple", .product = "false"},
         with(conc, {"QX_Eqn20 3", "EquilRate 3"}), "QX_If14"},
        {"vapour activities", {.keqmethod = "Rigorous"},
         with(plus(zeq, {"VapFugCoef 2 178753136", "VapFugCoef 2 178753136", "VapFugCoef 2 178753136", "VapAct 2",
                         "VapAct 2", "QX_Eqn13 2"}),
              steady),
         "QX_If11"},
        {"liquid activities, no product", {.keqmethod = "Rigorous", .product = "false", .phase = "Liquid"},
         with(plus(zeq, {"LiqFugCoef 2 178754480", "LiqFugCoef 2 178754480", "LiqFugCoef 2 178754480", "LiqAct 2",
                         "LiqAct 2"}),
              {"QX_Eqn18 3", "EquilRateRig 3"}),
         "QX_If13"},
        {"ions, power routine", {.keqmethod = "Rigorous", .powmethod = "Procedure", .phase = "Liquid", .hasions = "Yes"},
         with(plus(zeq, {"ActCoeff 2 178749888", "ActCoeff 2 178749888", "ActCoeff 2 178749888", "ElecAct 2",
                         "ElecAct 2", "QX_Eqn14 2 178751568", "QX_Eqn14 2 178751568", "QX_Eqn15 2"}),
              steady),
         "QX_If11"},
    };
    // Collected over all the cases: together they must reach as many call statements as the table
    // lists, so a new call statement needs a case that writes it.
    std::set<const tessel::frame::Statement*> called;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QX_EQUILRXNRATE& m = Model(c.options);
        const testing_support::Pass pass = testing_support::RunEquations(m);
        EXPECT_THAT(pass.problems, IsEmpty());
        testing_support::ExpectCallsTabled(m, {QX_EQUILRXNRATE::Statements::kAll}, &called);
        testing_support::ExpectWrittenAsTabled(m, QX_EQUILRXNRATE::Statements::kAll);
        // For plain concentrations that is six names and five registered items.
        EXPECT_EQ(pass.registered, int(c.names.size()) - 1);   // a conditional pair counts once
        const ztv::Programs programs = ztv::ReadPrograms(m.HostEquations());
        EXPECT_THAT(Names(programs), ElementsAreArray(c.names));
        ASSERT_EQ(programs.conditions.size(), 1u);
        EXPECT_EQ(programs.conditions[0].name, c.condition);
        // In ordinary notation |SOLMODE - 1| < 1e-5: the steady relation applies when the mode is
        // 1, the dynamic one otherwise.
        EXPECT_EQ(ztv::PrefixText(programs.conditions[0].program), "Less Abs Add -1.0 SOLMODE 1e-05");
        EXPECT_EQ(programs.conditions[0].depth, 1);
    }
    EXPECT_EQ(called.size(), testing_support::CallRows(QX_EQUILRXNRATE::Statements::kAll));
    QX_EQUILRXNRATE& m = Model({.keqmethod = "Rigorous", .product = "false", .phase = "Liquid"});
    testing_support::RunEquations(m);
    const std::vector<std::string> programs = testing_support::ProgramTexts(m);
    const std::string nu = "CSTOICH(\"Liquid\",\"";
    // Entry 7 follows the solution-mode call, three composition ties and three fugacity calls,
    // which makes it the first activity: A = phi z P / P_REF.
    EXPECT_EQ(programs[7], "LiqAct@7: Subtract A(\"A\") Divide Multiply Multiply FUGA_COEFF_LIQ(\"A\") ZEQ(\"A\") P P_REF");
    // The rate is K (product of reactant activities - product of product activities / KEQ).
    // Activities are floored at 1e-35 before the power and KEQ at 1e-5 before the division. The
    // index is 9 although ten programs come before it, because the conditional pair shares one
    // index.
    EXPECT_EQ(programs.back(), "EquilRateRig@9: Subtract RATE(\"R1\") Multiply CLSPARAM(1).EQUIL(1).K Subtract ProductList "
                               "RaiseToPower Max A(\"A\") 1e-35 Negate " + nu + "A\").COEF(\"R1\") EndList Divide ProductList "
                               "RaiseToPower Max A(\"B\") 1e-35 " + nu + "B\").COEF(\"R1\") EndList Max KEQ(\"R1\") 1e-05");
}

// The concentration form at states worked out here: at the host's steady-state mode the
// equilibrium concentrations of A <-> B under the submodel's constant, in every other mode the
// dynamic rate K (KEQ - CONCPROD) / max(KEQ, 1e-5).
TEST_F(EquilRate, ResidualsOfTheConcentrationForm) {
    for (const char* product : {"true", "false"}) {
        SCOPED_TRACE(product);
        QX_EQUILRXNRATE& m = Model({.product = product});
        testing_support::RunEquations(m);
        // The submodel writes its equations separately, so it needs its own pass before its
        // programs can be read.
        testing_support::RunEquations(m.EQUILCALC);
        const ztv::Programs programs = ztv::ReadPrograms(m.HostEquations());
        const ztv::Programs constant = ztv::ReadPrograms(m.EQUILCALC.HostEquations());
        // The submodel's correlation gives KEQ = 3 at any temperature.
        lnkeq_("R1").SetCurrentValue(std::log(kKeq));
        // KEQ, its logarithm and the submodel's temperature are set to agree, so the submodel's
        // residuals must vanish before the rate relations are judged.
        keq_("R1").SetCurrentValue(kKeq);
        m.EQUILCALC.TEQ.SetCurrentValue(t_.v());
        for (const ztv::Equation& e : constant.equations) EXPECT_NEAR(ztv::Residual(e), 0.0, 1e-12) << e.name;
        const bool usesProduct = std::string(product) == "true";
        // Writes the concentrations at both ends of their ties, and the matching product, so those
        // equations hold by construction and only the rate relation can fail.
        auto set = [&](double a, double b, double rate) {
            drvforce_(1).CONC("A").SetCurrentValue(a);
            drvforce_(1).CONC("B").SetCurrentValue(b);
            m.CONCUSER("A").SetCurrentValue(a);
            m.CONCUSER("B").SetCurrentValue(b);
            m.CONCPROD.SetCurrentValue(b / a);
            rate_("R1").SetCurrentValue(rate);
        };
        // Which equations of the alternative the mode selects fail.
        auto upset = [&](int mode) {
            // Sets what the solution-mode call reports. Callers set SOLMODE to the same number
            // first, or QX_Eqn1 would show up as failing too.
            ztv::SetSolutionMode(mode);
            std::vector<std::string> out;
            const double holds = ztv::Evaluate(programs.conditions.at(0).program);
            for (const ztv::Equation& e : programs.equations) {
                // Skips the relation the condition does not select: alternative 0 counts only
                // while the condition holds, the other only while it does not. Equations outside
                // group 3 are always checked.
                if (e.group == 3 && (e.alternative == 0) != (holds != 0.0)) continue;
                // Negating "within tolerance" rather than testing "greater than" also reports a
                // residual that is NaN.
                if (!(std::fabs(ztv::Residual(e)) <= 1e-12)) out.push_back(e.name);
            }
            return out;
        };
        const std::string rate = usesProduct ? "DynEquilRate" : "EquilRate";
        const std::string equilibrium = usesProduct ? "SSEquilRate" : "QX_Eqn20";
        // B / A = 3 with A + B = 1.
        set(0.25, 0.75, 0.0);
        for (int mode : {1}) {
            m.SOLMODE.SetCurrentValue(double(mode));
            EXPECT_THAT(upset(mode), IsEmpty()) << mode;
        }
        for (int mode : {0, 2}) {
            m.SOLMODE.SetCurrentValue(double(mode));
            EXPECT_THAT(upset(mode), IsEmpty()) << mode;   // at equilibrium the dynamic rate is 0 too
        }
        // Away from equilibrium: the dynamic rate by hand, and the steady relation fails.
        const double a = 0.4, b = 0.6;
        // With the product 2.5 * (3 - 1.5) / 3 = 1.25; without it 2.5 * (0.4 - 0.6 / 3) = 0.5. The
        // two forms agree only at equilibrium, where both are 0.
        const double dynamic = usesProduct ? kRateFactor * (kKeq - b / a) / kKeq : kRateFactor * (a - b / kKeq);
        set(a, b, dynamic);
        for (int mode : {0, 2}) {
            m.SOLMODE.SetCurrentValue(double(mode));
            EXPECT_THAT(upset(mode), IsEmpty()) << mode;
        }
        m.SOLMODE.SetCurrentValue(1.0);
        EXPECT_THAT(upset(1), ElementsAre(equilibrium));
        m.SOLMODE.SetCurrentValue(1.00001);   // 1e-5 away is no longer steady
        EXPECT_EQ(ztv::Evaluate(programs.conditions.at(0).program), 0.0);
        m.SOLMODE.SetCurrentValue(0.0);
        // Only the dynamic relation fails: at KEQ = 3.3 it wants about 1.364 with the product, or
        // 0.545 without, against the 1.25 or 0.5 still in RATE. The submodel's equations are not
        // among these programs.
        keq_("R1").SetCurrentValue(kKeq * 1.1);
        EXPECT_THAT(upset(0), ElementsAre(rate));
        keq_("R1").SetCurrentValue(kKeq);
        if (usesProduct) {
            // The tie to CONC and the product's definition both read CONCUSER and fail; the rate
            // reads CONCPROD, which has not moved, and still holds.
            m.CONCUSER("B").SetCurrentValue(b * 1.1);
            EXPECT_THAT(upset(0), ElementsAre("QX_Eqn2", "QX_Eqn3"));
        }
    }
}

// The activity form over components the property routines know, at 60 C and 2 bar: vapour
// activities y phi P / P_REF (the real gas's phi), liquid x gamma Psat phi^sat / P_REF, electrolyte
// gamma x, each with the routine's own coefficients; the dynamic rate over them by hand.
TEST_F(EquilRate, ActivitiesByHand) {
    namespace pt = properties_test;
    names_ = pt::ComponentNames(pt::kMixture);
    struct Case {
        const char* phase;
        const char* hasions;
        const char* call;
        const char* activity;
    };
    // The phase alone separates the first two cases; HASIONS moves the liquid from fugacity
    // coefficients to activity coefficients.
    const Case cases[] = {
        {"Vapor", "No", "VapFugCoef", "VapAct"}, {"Liquid", "No", "LiqFugCoef", "LiqAct"}, {"Liquid", "Yes", "ActCoeff", "ElecAct"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.activity);
        QX_EQUILRXNRATE& m = Model({.keqmethod = "Rigorous", .phase = c.phase, .hasions = c.hasions});
        testing_support::RunEquations(m);
        const ztv::Programs programs = ztv::ReadPrograms(m.HostEquations());
        const double t = t_.v(), p = p_.v(), pref = 1.01325;
        const pt::Fractions k = pt::LiquidPhis(kY, t, p), phi = pt::VapourPhis(kY, t, p), lnGamma = pt::LnGammas(kY, t);
        std::vector<double> a(names_.size());
        for (size_t i = 0; i < names_.size(); ++i) {
            const char* n = names_[i];
            m.ZEQ(n).SetCurrentValue(kY[i]);
            m.FUGA_COEFF_VAP(n).SetCurrentValue(phi[i]);
            m.FUGA_COEFF_LIQ(n).SetCurrentValue(k[i]);
            m.GAMMA(n).SetCurrentValue(std::exp(lnGamma[i]));
            const std::string phase = c.phase;
            a[i] = phase == "Vapor" ? kY[i] * phi[i] * p / pref : std::string(c.hasions) == "No" ? kY[i] * k[i] * p / pref
                                                                                       : std::exp(lnGamma[i]) * kY[i];
            m.A(n).SetCurrentValue(a[i]);
        }
        // Coefficients -1 and +1 again reduce the product to one ratio.
        const double concprod = a[1] / a[0];
        m.CONCPROD.SetCurrentValue(concprod);
        rate_("R1").SetCurrentValue(kRateFactor * (kKeq - concprod) / kKeq);
        ztv::SetSolutionMode(0);
        m.SOLMODE.SetCurrentValue(0.0);
        auto upset = [&] {
            std::vector<std::string> out;
            for (const ztv::Equation& e : programs.equations) {
                if (e.group == 3 && e.alternative == 0) continue;   // the steady relation: not this mode's
                // Looser than the 1e-12 of the concentration form, as these residuals compare
                // results of the property routines with values computed separately here.
                if (!(std::fabs(ztv::Residual(e)) <= 1e-9)) out.push_back(e.name);
            }
            return out;
        };
        EXPECT_THAT(upset(), IsEmpty());
        // The routine's coefficients follow the composition; the activities read it too.
        m.ZEQ(names_[1]).SetCurrentValue(kY[1] * 1.1);
        const std::vector<std::string> moved = upset();
        // Contains rather than an exact list, because moving ZEQ upsets other equations as well,
        // its own tie to Z among them.
        EXPECT_THAT(moved, ::testing::Contains(c.activity));
        EXPECT_THAT(moved, ::testing::Contains(c.call));
    }
}

}  // namespace

namespace {

// A record, element or link the items of the form taken and the rate relation read that is absent
// (the class record, the configuration model, a coefficient, the concentration model or its CONC,
// the reaction phase's composition, KEQ or RATE, T): both passes refuse by name and register
// nothing, not even the solution-mode call.
TEST_F(EquilRate, MissingElementsAreRefusedByName) {
    // Dimensioning an array over one of these sets takes elements away while the array itself
    // remains: `none` leaves nothing, `liquid` drops the Vapor row the reaction needs.
    QX_STRINGSET none{true}, liquid{true};
    liquid.HostSetContents(ports_test::Texts({"Liquid"}));
    const Options activities{.keqmethod = "Rigorous"}, noProduct{.product = "false"};
    struct Case {
        Options o;
        std::function<void(QX_EQUILRXNRATE&)> lack;
        const char* missing;
    };
    // What counts as missing depends on the form, so a lack is paired with options that read the
    // element: Z and T are tried under activities, for instance, since the concentration form
    // takes its values from DRVFORCE. NCLS is 1, so class 2 does not exist.
    const std::vector<Case> cases = {
        {{}, [&](QX_EQUILRXNRATE&) { icls_.SetCurrentValue(2); }, "CLSPARAM has no element 2"},
        {{}, [&](QX_EQUILRXNRATE&) { models_ = QX_ARRAY_I<QX_ZELRXNCFGMODEL, QX_ZELRXNCFGMODEL>(); },
         "IRXNCFGMODEL has no element 1"},
        {{}, [&](QX_EQUILRXNRATE&) { drvforce_ = QX_ARRAY_I<QX_MF2CONC, QX_MF2CONC>(); }, "DRVFORCE has no element 1"},
        {{}, [&](QX_EQUILRXNRATE&) { drvforce_(1).CONC.SetDim(none); }, "DRVFORCE(1).CONC has no element \"A\""},
        {{}, [&](QX_EQUILRXNRATE&) { cfg_->CSTOICH("Vapor", "B").COEF.SetDim(none); },
         "CSTOICH(\"Vapor\", \"B\").COEF has no element \"R1\""},
        {noProduct, [&](QX_EQUILRXNRATE&) { cfg_->CSTOICH("Vapor", "A").COEF.SetDim(none); },
         "CSTOICH(\"Vapor\", \"A\").COEF has no element \"R1\""},
        {{}, [&](QX_EQUILRXNRATE&) { keq_ = QX_ARRAY_S<QX_NOTYPE, QX_NOTYPE>(); }, "KEQ has no element \"R1\""},
        {noProduct, [&](QX_EQUILRXNRATE&) { rate_ = QX_ARRAY_S<QX_REACTION, QX_REACTION>(); }, "RATE has no element \"R1\""},
        {activities, [&](QX_EQUILRXNRATE&) { z_.SetDim(liquid, components_); }, "Z has no element (\"Vapor\", \"A\")"},
        {activities, [](QX_EQUILRXNRATE& m) { m.T.HostLink(nullptr); }, "T is not linked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        QX_EQUILRXNRATE& m = Model(c.o);
        ASSERT_EQ(status_, 0);
        // The model must first write its equations in full, which shows that the refusal
        // afterwards comes from the element taken away and not from the setup.
        ASSERT_GT(testing_support::RunEquations(m).registered, 1);
        c.lack(m);
        EXPECT_THAT(testing_support::Refusal(m, tessel::ports::kUnresolvedReference, "EQUILRXNRATE", c.missing), IsEmpty());
    }
}

}  // namespace
