// The configuration phase data model: for each concentration type of a configuration it ties its
// concentration submodel's density, mole fractions and molar weight to the reaction model's values
// of the type's phase. The equations by concentration types and phases, and the ties evaluated.
#include <cmath>
#include <functional>
#include <initializer_list>
#include <utility>

#include "../properties/thermo.h"
#include "fixture.h"
#include "tessel/reactions/concentration.h"

using namespace reactions_test;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

using Submodels = QX_ARRAY_I<QX_MF2CONC, QX_MF2CONC>;

class PhaseData : public ReactionTest {
protected:
    // The model over a configuration with one concentration type per phase given, its references
    // linked to a reaction model's stand-ins keyed by the phases "Vapor" and "Liquid".
    // A null phase is left unset. `run`: the equations run and checked.
    QX_CALCCONC& Make(const std::vector<const char*>& phases, bool run = true) {
        const std::vector<const char*> names = properties_test::ComponentNames(properties_test::kMixture);
        QX_ZELRXNCFG& c = ReactionTest::Make<QX_ZELRXNCFG>("ZELRXNCFG");
        ports_test::SetComponents(c.m_ComponentList, names);
        EXPECT_EQ(Drive(c, [&] {
                      Fix(c.NCONCTYPE, std::to_string(phases.size()).c_str());
                      for (size_t i = 0; i < phases.size(); ++i)
                          if (auto* ph = Find<QX_STRINGPARAMETER>(c.ACTIVECONCTYPE, int(i + 1), 1); ph && phases[i])
                              Fix(*ph, phases[i]);
                  }),
                  0);
        ztv::NameGlobalStructure("RXNS", &c);

        QX_CALCCONC& m = ReactionTest::Make<QX_CALCCONC>("CALCCONC");
        LinkGlobals(m);
        ports_test::SetComponents(m.m_ComponentList, names);
        m.IRXNCFG.SetFromText(QX_AttributeKind::Value, "RXNS");
        for (auto [member, name] : std::initializer_list<std::pair<QX_Containable*, const char*>>{
                 {&drvforce_, "DRVFORCE"}, {&rho_, "RHO"}, {&mw_, "MW"}, {&z_, "Z"}})
            if (!member->HostParent()) member->HostAttach(&enclosing_, name);
        drvforce_.SetDim(c.CONCTYPESET);
        for (int i = 0; i < drvforce_.Count(); ++i) {
            auto& conc = *static_cast<QX_MF2CONC*>(drvforce_.ElementAt(i));
            ports_test::SetComponents(conc.m_ComponentList, names);
            conc.SetDims();
        }
        phases_.HostSetContents(ports_test::Texts({"Vapor", "Liquid"}));
        rho_.SetDim(phases_);
        mw_.SetDim(phases_);
        z_.SetDim(phases_, m.m_ComponentList.Components());
        m.DRVFORCE.HostLink(&drvforce_);
        m.RHO.HostLink(&rho_);
        m.MW.HostLink(&mw_);
        m.Z.HostLink(&z_);
        EXPECT_EQ(Drive(m), 0);
        if (!run) return m;
        const testing_support::Pass pass = testing_support::RunEquations(m);
        EXPECT_THAT(pass.problems, IsEmpty());
        count_ = pass.registered;
        programs_ = ztv::ReadPrograms(m.HostEquations());
        return m;
    }
    void TearDown() override {
        drvforce_ = Submodels();
        rho_ = QX_ARRAY_S<QX_DENS_MOL, QX_DENS_MOL>();
        mw_ = QX_ARRAY_S<QX_MOLWEIGHT, QX_MOLWEIGHT>();
        z_ = QX_ARRAY_SS<QX_MOLEFRACTION, QX_MOLEFRACTION>();
        ReactionTest::TearDown();
    }
    template <class E, class A, class... K>
    static E* Find(A& array, K... keys) {
        return static_cast<E*>(array.Find(keys...));
    }
    std::vector<std::string> Programs() const {
        std::vector<std::string> out;
        for (const ztv::Equation& e : programs_.equations)
            out.push_back(e.name + " " + std::to_string(e.group) + ": " + ztv::PrefixText(e.program));
        return out;
    }
    std::vector<std::string> Upset() const {
        std::vector<std::string> out;
        for (const ztv::Equation& e : programs_.equations)
            if (std::fabs(ztv::Residual(e)) > 1e-12) out.push_back(e.name);
        return out;
    }

    QX_Containable enclosing_;   // the stand-ins' holder, so that paths name them
    Submodels drvforce_;
    QX_STRINGSET phases_{true};
    QX_ARRAY_S<QX_DENS_MOL, QX_DENS_MOL> rho_;
    QX_ARRAY_S<QX_MOLWEIGHT, QX_MOLWEIGHT> mw_;
    QX_ARRAY_SS<QX_MOLEFRACTION, QX_MOLEFRACTION> z_;
    int count_ = 0;
    ztv::Programs programs_;
};

// Three equations of one type's ties come before the next type's.
TEST_F(PhaseData, TiesPerConcentrationType) {
    auto ties = [](int i, const char* ph) {
        const std::string conc = "DRVFORCE(" + std::to_string(i) + ").";
        std::vector<std::string> out = {"QX_Eqn1 1: Subtract " + conc + "RHO RHO(\"" + ph + "\")"};
        for (const char* c : {"BENZENE", "TOLUENE", "ETHANOL"})
            out.push_back("QX_Eqn2 1: Subtract " + conc + "Z(\"" + c + "\") Z(\"" + ph + "\",\"" + c + "\")");
        out.push_back("QX_Eqn3 1: Subtract " + conc + "MW MW(\"" + ph + "\")");
        return out;
    };
    auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        std::vector<const char*> phases;
        std::vector<std::string> programs;
    };
    const Case cases[] = {
        {{}, {}},
        {{"Vapor", "Liquid"}, join(ties(1, "Vapor"), ties(2, "Liquid"))},
        {{"Liquid", "Liquid"}, join(ties(1, "Liquid"), ties(2, "Liquid"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phases.size());
        QX_CALCCONC& m = Make(c.phases);
        EXPECT_THAT(Programs(), ElementsAreArray(c.programs));
        EXPECT_EQ(count_, int(c.programs.size()));
        EXPECT_EQ(m.localEqnCount, count_);
    }
}

// A type whose phase is no key of the reaction model's arrays (not an active phase, or none given),
// or an element of the submodels or of those arrays that is missing, would leave a submodel's phase
// data undetermined: both passes refuse, naming it.
TEST_F(PhaseData, MissingPhaseDataIsRefusedByName) {
    QX_STRINGSET vapour{true}, two{true};
    vapour.HostSetContents(ports_test::Texts({"Vapor"}));
    two.HostSetContents(ports_test::Texts({"BENZENE", "ETHANOL"}));
    QX_INTEGERSET first;
    first.SetFromText(QX_AttributeKind::Value, "1");
    struct Case {
        std::vector<const char*> phases;
        std::function<void(QX_CALCCONC&)> lack;
        const char* missing;
    };
    const std::vector<Case> cases = {
        {{"Liquid2", "Vapor"}, [](QX_CALCCONC&) {}, "RHO has no element \"Liquid2\""},
        {{"Vapor", nullptr}, [](QX_CALCCONC&) {}, "RHO has no element \"\""},
        {{"Vapor", "Liquid"}, [&](QX_CALCCONC&) { mw_.SetDim(vapour); }, "MW has no element \"Liquid\""},
        {{"Vapor", "Liquid"},
         [&](QX_CALCCONC&) { z_.SetDim(phases_, two); },
         "Z has no element (\"Vapor\", \"TOLUENE\")"},
        {{"Vapor", "Liquid"}, [&](QX_CALCCONC&) { drvforce_.SetDim(first); }, "DRVFORCE has no element 2"},
        {{"Vapor", "Liquid"}, [](QX_CALCCONC& m) { m.RHO.HostLink(nullptr); }, "RHO is not linked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        QX_CALCCONC& m = Make(c.phases, false);
        c.lack(m);
        EXPECT_THAT(testing_support::Refusal(m, tessel::ports::kUnresolvedReference, "CALCCONC", c.missing), IsEmpty());
    }
}

// At the reaction model's values every tie holds; a submodel's value moved upsets its own tie.
TEST_F(PhaseData, TiesHoldAtTheReactionModelsValues) {
    Make({"Vapor", "Liquid"});
    const properties_test::Fractions y = {0.2, 0.3, 0.5}, x = {0.6, 0.3, 0.1};
    rho_("Vapor").SetCurrentValue(0.07);
    rho_("Liquid").SetCurrentValue(11.0);
    mw_("Vapor").SetCurrentValue(properties_test::MolWeight(y));
    mw_("Liquid").SetCurrentValue(properties_test::MolWeight(x));
    for (int i = 1; i <= 2; ++i) {
        const char* ph = i == 1 ? "Vapor" : "Liquid";
        QX_MF2CONC& conc = drvforce_(i);
        conc.RHO.SetCurrentValue(rho_(ph).v());
        conc.MW.SetCurrentValue(mw_(ph).v());
        for (size_t k = 0; k < 3; ++k) {
            const char* c = properties_test::kMixture[k].name;
            z_(ph, c).SetCurrentValue(i == 1 ? y[k] : x[k]);
            conc.Z(c).SetCurrentValue(i == 1 ? y[k] : x[k]);
        }
    }
    EXPECT_THAT(Upset(), IsEmpty());
    drvforce_(2).Z("TOLUENE").SetCurrentValue(0.31);
    EXPECT_THAT(Upset(), ElementsAreArray({"QX_Eqn2"}));
    drvforce_(2).Z("TOLUENE").SetCurrentValue(0.3);
    mw_("Vapor").SetCurrentValue(50.0);
    EXPECT_THAT(Upset(), ElementsAreArray({"QX_Eqn3"}));
}

}  // namespace
