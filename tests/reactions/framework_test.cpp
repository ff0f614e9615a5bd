// The reaction framework's configuration models and base reaction model over a configuration with
// two reactions: members and registration orders, the assignments through both passes (the
// heat-of-reaction submodel following the option, the configuration handed down to it), the
// activity products and the ties to the submodel, evaluated at states worked out here, and the
// hand-down a submodel refuses reported rather than passed over.
#include <cmath>
#include <memory>

#include "fixture.h"
#include "tessel/reactions/framework.h"

using namespace reactions_test;
using ports_test::AssignmentsTo;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// The order matters, as the expected equation texts list the components in it.
const std::vector<const char*> kComponents = {"A", "B", "C"};

// Ties a named configuration to the models that refer to it. Configuration has to run before a
// model is driven, since the reference "RXNS" is looked up in a global table. The fixture keeps
// the names it put there, the dummy structures behind some of them, and the status of the last
// Model call.
class Framework : public ReactionTest {
protected:
    // A configuration over A, B, C: reactions R1 (activity classes X and Y) and R2 (none), the
    // phases Vapor and Liquid, a third activity class Z no reaction lists; named "RXNS".
    QX_ZELRXNCFG& Configuration(const char* propoption, const char* heat) {
        QX_ZELRXNCFG& c = Make<QX_ZELRXNCFG>("ZELRXNCFG");
        ports_test::SetComponents(c.m_ComponentList, kComponents);
        // The callback runs each round because the later lines need array elements that exist only
        // after the sets fixed in the first lines have sized their arrays.
        Drive(c, [&] {
            Fix(c.RXNSET, "R1,R2");
            Fix(c.ACTIVEPHASE, "Vapor,Liquid");
            Fix(c.RXNACTDEF, "X,Y,Z");
            Fix(c.PROPOPTION, propoption);
            Fix(c.CALCHEATOFREACTION, heat);
            Fix(c.POWMETHOD, "Procedure");
            Fix(c.EPSPOW, "0.002");
            // Find gives null until the R1 entry exists; the value is then fixed in a later round.
            if (auto* a = Find<QX_STRINGSET>(c.ACTIVEACT, "R1")) Fix(*a, "X,Y");
            const char* given[] = {"0.5", "0.8", "0.3"};
            // The keys are built from the index: k = 0, 1, 2 gives X = 0.5, Y = 0.8, Z = 0.3. With
            // R1 listing X and Y, its total activity is 0.4.
            for (int k = 0; k < 3; ++k)
                if (auto* x = Find<QX_REALVARIABLE>(c.RXNACT, std::string(1, char('X' + k)).c_str())) Fix(*x, given[k]);
        });
        // Tests that loop call this repeatedly: the name then stands for the newest configuration,
        // while the earlier ones stay alive in made_ until TearDown.
        ztv::NameGlobalStructure("RXNS", &c);
        named_.push_back("RXNS");
        return c;
    }
    // The cast is unchecked, so T must be the array's real element type; a null result stays null.
    template <class T, class Array>
    static T* Find(Array& array, const char* key) {
        return static_cast<T*>(array.Find(key));
    }
    // What the driver does for a structure reference that names nothing (a structure of its type
    // named by the reference's path), and the components a submodel an array makes takes from its
    // holder.
    void LinkStructures(QX_Containable& object) {
        // Served before the descent, so a submodel already has its components when its own
        // children are visited.
        GiveComponents(object, kComponents);
        NameDummyStructure(object, dummies_, named_);
        for (size_t i = 0; i < object.HostChildren().size(); ++i) LinkStructures(*object.HostChildren()[i]);
    }
    // A model over the configuration named "RXNS", driven with its submodels.
    template <class T>
    T& Model(const std::string& name, const std::function<void(T&)>& given = {}) {
        // The components and the reference's text are set once, before the first SetDims. In each
        // round the test's own `given` comes last, after links and dummies are in place, so it can
        // reach into submodels.
        T& m = Make<T>(name);
        ports_test::SetComponents(m.m_ComponentList, kComponents);
        m.IRXNCFG.SetFromText(QX_AttributeKind::Value, "RXNS");
        status_ = Drive(m, [&] {
            LinkGlobals(m);
            LinkStructures(m);
            if (given) given(m);
        });
        return m;
    }
    void TearDown() override {
        // Names go first: they point at dummies destroyed on the next line and at configurations
        // the base TearDown releases. The other order would leave the global table pointing at
        // dead objects.
        for (const std::string& n : named_) ztv::NameGlobalStructure(n.c_str(), nullptr);
        dummies_.clear();
        ReactionTest::TearDown();
    }
    // Each equation as its name and group, such as "QX_Eqn1 8", in the order written.
    std::vector<std::string> Names(const QX_ModelType& m) const {
        std::vector<std::string> out;
        for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations)
            out.push_back(e.name + " " + std::to_string(e.group));
        return out;
    }

    int32_t status_ = 0;
    std::vector<std::unique_ptr<QX_ModelType>> dummies_;
    std::vector<std::string> named_;
};

// Cuts the first two fields out of each registration record, skipping the record's first
// character. With "*T|~|x" the first bar is at 2, so the name is "T"; the second field starts at 3
// and runs to the bar at 4, giving "~". The result is "T|~". A record without a second bar yields
// everything after the first.
std::vector<std::string> RegisteredNames() {
    std::vector<std::string> out;
    for (const std::string& r : testing_support::Registrations()) {
        const size_t bar = r.find('|', 1);
        out.push_back(r.substr(1, bar - 1) + "|" + r.substr(bar + 1, r.find('|', bar + 1) - bar - 1));
    }
    return out;
}

// In registration order, which the comparison checks. Kept apart because the fuller configuration
// model registers these same members first and then adds its own.
const std::vector<std::string> kBaseCfgMembers = {
    "ComponentList|Component list",
    "IRXNCFG|~",
    "MWS|~",
    "BEDVOIDAGE|~",
    "CATDENSITY|~",
    "DHRXNREF|Heat of reaction at specified reference conditions",
    "DHRXNCORR|Heat of reaction correction(0 if no heat of reaction specified)",
    "DHRXNCORRPHASE|Heat of reaction correction in each phase",
    "PROPOPTION|~",
    "CPMC|component mass capacity",
    "T|~",
    "COMPPRIMARYPHASE|~",
    "HREACTION|Calculated heat of reaction for simple properties"};

TEST_F(Framework, MembersIdentitiesAndRegistrationOrders) {
    struct Case {
        const char* name;
        std::vector<std::string> members;
        std::vector<const char*> derives;   // identities it answers to besides its own
    };
    std::vector<std::string> cfgMembers = kBaseCfgMembers;
    for (const char* m : {"RXNACT|~", "TOTALACT|~", "HOMFRACREAC|Fraction varied by Homotopy when initializing reactions",
                          "RXNSTATUS|~", "CALCHEATOFREACTION|~", "QX_CALCDHRXN_SET1|~", "CALCDHRXN|~", "POWMETHOD|~",
                          "EPSPOW|~"})
        cfgMembers.push_back(m);
    const Case cases[] = {
        {"ZELRXNBASECFGMODEL", kBaseCfgMembers, {}},
        {"ZELRXNCFGMODEL", cfgMembers, {"model zelrxnbasecfgmodel\tV12"}},
        {"ZELRXNBASEMODEL",
         {"ComponentList|Component list", "IRXNCFG|~", "ICFG|ZEL internal parameter; do not modify.", "T|Temperature",
          "P|Pressure", "Z|Mole fraction", "RHO|Mixed molar density", "MW|Total molar weight",
          "HOLDUP|Holdup for each phase", "CATEFF|Catalyst efficiency for each phase", "K|Rate constant",
          "KREV|Reverse reaction rate constant", "KEQ|Equilibrium constant", "LNKEQ|Natural log of equilibrium constant",
          "DRVFORCETERM|~", "DRVFORCETERMREV|~", "RATE|Reaction rate", "COMPRATE|Species net generation rate",
          "QRXNCORR|Heat of reaction correction to duty",
          "QRXNCORRPHASE|Heat of reaction correction to duty in a given phase",
          "QREACTION|Heat of reaction calculated for simple properties only"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the list would still hold the registrations of the previous case's model.
        ztv::ClearLog();
        auto& m = Make<QX_ModelType>(c.name);
        EXPECT_THAT(RegisteredNames(), ElementsAreArray(c.members));
        EXPECT_EQ(m.QX_DefaultDESCRIPTION(), "Model " + std::string(c.name) + "\tV12");
        // The changed letter case here and the trailing "x" below show that identities are
        // compared without regard to case but over their whole length.
        EXPECT_TRUE(m.ContainerDerivesFrom(("MODEL " + std::string(c.name) + "\tv12").c_str()));
        for (const char* id : c.derives) EXPECT_TRUE(m.ContainerDerivesFrom(id)) << id;
        EXPECT_FALSE(m.ContainerDerivesFrom("Model ZELRXNCFGMODEL\tV12x"));
    }
    // Derivation holds one way: the base does not answer to the identity of the model built on it.
    EXPECT_FALSE(Make<QX_ModelType>("ZELRXNBASECFGMODEL").ContainerDerivesFrom("Model ZELRXNCFGMODEL\tV12"));
    // The structure reference is registered as one, over the base configuration.
    ztv::ClearLog();
    Make<QX_ModelType>("ZELRXNBASEMODEL");
    // Index 1 is the second registration, IRXNCFG, right after the component list.
    EXPECT_EQ(ztv::Recorder().registrations.at(1).registrar, "QX_GlobalStructureRefBase");
}

// Sized by the configuration's reactions and phases; the reference heats of reaction reach 10000,
// the corrections start at 0, and the property option ends as the configuration's.
TEST_F(Framework, BaseConfigurationModelFollowsTheConfiguration) {
    Configuration("Simple", "Yes");
    auto& m = Model<QX_ZELRXNBASECFGMODEL>("ZELRXNBASECFGMODEL");
    EXPECT_EQ(status_, 0);
    EXPECT_EQ(m.DHRXNREF.Count(), 2);
    // One per phase and reaction: 2 x 2 = 4.
    EXPECT_EQ(m.DHRXNCORRPHASE.Count(), 4);
    EXPECT_EQ(m.HREACTION.Count(), 2);
    EXPECT_EQ(m.MWS.Count(), 3);
    EXPECT_EQ(m.COMPPRIMARYPHASE.Count(), 3);
    EXPECT_EQ(m.DHRXNREF("R2").Upper(), 10000.0);
    EXPECT_EQ(m.DHRXNCORR("R1").v(), 0.0);
    // The number after "@" is the assignment's ordinal: one assignment fills all four elements,
    // with the phase as the outer loop and the reaction as the inner.
    EXPECT_THAT(AssignmentsTo("DHRXNCORRPHASE"),
                ElementsAre("DHRXNCORRPHASE(\"Vapor\",\"R1\").VALUE=0.0@3", "DHRXNCORRPHASE(\"Vapor\",\"R2\").VALUE=0.0@3",
                            "DHRXNCORRPHASE(\"Liquid\",\"R1\").VALUE=0.0@3", "DHRXNCORRPHASE(\"Liquid\",\"R2\").VALUE=0.0@3"));
    // Two assignments write the same member, a default and then the configuration's value, so
    // their order decides the result.
    EXPECT_THAT(AssignmentsTo("PROPOPTION"), ElementsAre("PROPOPTION.VALUE=\"Rigorous\"@4", "PROPOPTION.VALUE=\"Simple\"@5"));
    EXPECT_STREQ(m.PROPOPTION.v(), "Simple");
    // This model contributes no equations of its own, so neither equations nor pattern entries may
    // appear.
    const testing_support::Pass pass = testing_support::RunEquations(m);
    EXPECT_THAT(pass.problems, IsEmpty());
    EXPECT_EQ(pass.written, 0);
    EXPECT_EQ(pass.patternEntries, 0);
}

// A model whose reference names nothing yet sizes nothing and assigns only what needs no
// configuration; the configuration model cannot hand one down to its submodel, and says so.
TEST_F(Framework, WithoutAConfigurationNothingIsSizedOrRead) {
    struct Case {
        const char* name;
        int32_t status;
    };
    for (const Case& c : {Case{"ZELRXNBASECFGMODEL", 0}, Case{"ZELRXNCFGMODEL", tessel::ports::kUnresolvedReference},
                          Case{"ZELRXNBASEMODEL", 0}}) {
        SCOPED_TRACE(c.name);
        auto& m = Make<QX_GENERICMODEL>(c.name);
        ports_test::SetComponents(m.m_ComponentList, kComponents);
        // Driven without a callback: nothing links the reference or puts a dummy behind it.
        EXPECT_EQ(Drive(m), c.status);
        for (const char* array : {"DHRXNREF", "RXNACT", "TOTALACT", "RATE", "Z", "COMPRATE"}) {
            // The list mixes arrays of all three models; one that this model lacks comes back null
            // and is skipped.
            auto* a = dynamic_cast<QX_KeyedBase*>(Child(m, array));
            if (a) {
                EXPECT_EQ(a->Count(), 0) << array;
            }
        }
        const testing_support::Pass pass = testing_support::RunEquations(m);
        EXPECT_THAT(pass.problems, IsEmpty());
        EXPECT_EQ(pass.written, 0);
    }
}

// The heat-of-reaction submodel and the copies from the configuration, through both passes.
TEST_F(Framework, ConfigurationModelAssignments) {
    struct Case {
        const char* propoption;
        const char* heat;
        bool submodel;
        bool simple;   // primary phases and heat capacities handed to the submodel
    };
    // The heat option is matched in any letter case. The submodel depends on that option alone,
    // while the handed-down data also needs the property option "Simple", hence the third case
    // with a submodel but no copies.
    const Case cases[] = {
        {"Simple", "Yes", true, true},
        {"Simple", "yes", true, true},
        {"Rigorous", "YES", true, false},
        {"Simple", "No", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.propoption) + " " + c.heat);
        Configuration(c.propoption, c.heat);
        auto& m = Model<QX_ZELRXNCFGMODEL>("ZELRXNCFGMODEL", [](QX_ZELRXNCFGMODEL& m) {
            // Null in rounds before the arrays are sized. Values differing from the defaults are
            // used so that a copy in the submodel can be told from the submodel's own default.
            if (auto* cp = Find<QX_CPMASSPARAM>(m.CPMC, "B")) cp->SetCurrentValue(2.5);
            if (auto* p = Find<QX_PRIMARYPHASETYPE>(m.COMPPRIMARYPHASE, "C")) p->SetFromText(QX_AttributeKind::Value, "Solid");
        });
        EXPECT_EQ(status_, 0);
        EXPECT_EQ(m.CALCDHRXN.Count(), c.submodel ? 1 : 0);
        EXPECT_THAT(Members(m.QX_CALCDHRXN_SET1.v()), ElementsAreArray(c.submodel ? std::vector<std::string>{"#1"}
                                                                                  : std::vector<std::string>{}));
        // Assigned once in each of the two passes, whatever the option says.
        EXPECT_EQ(AssignmentsTo("QX_CALCDHRXN_SET1").size(), 2u);
        EXPECT_EQ(m.RXNACT.Count(), 3);
        // Z is carried over although no reaction lists it: the array follows the defined activity
        // classes, not their use.
        EXPECT_EQ(m.RXNACT("Z").v(), 0.3);
        EXPECT_EQ(m.RXNACT("X").Spec(), 4);
        EXPECT_THAT(AssignmentsTo("RXNACT(\"Y\")"),
                    ElementsAre("RXNACT(\"Y\").SPEC=spec:4@2", "RXNACT(\"Y\").VALUE=0.8@3", "RXNACT(\"Y\").VALUE=0.8@4"));
        EXPECT_EQ(m.HOMFRACREAC.v(), 1.0);
        EXPECT_EQ(m.HOMFRACREAC.Spec(), 4);
        EXPECT_STREQ(m.POWMETHOD.v(), "Procedure");
        // The default at 13 is overwritten by the configuration's value at 14; swapped, the user's
        // 0.002 would be lost.
        EXPECT_THAT(AssignmentsTo("EPSPOW"), ElementsAre("EPSPOW.VALUE=1e-04@13", "EPSPOW.VALUE=0.002@14"));
        EXPECT_EQ(m.TOTALACT.Count(), 2);
        EXPECT_EQ(m.RXNSTATUS.Count(), 2);
        EXPECT_STREQ(m.RXNSTATUS("R2").v(), "On");
        // Element 1 exists only when the set holds 1, so the checks below need the submodel.
        if (!c.submodel) continue;
        QX_CALCDHRXN& h = m.CALCDHRXN(1);
        EXPECT_EQ(h.IRXNCFG.Dereference(), ztv::FindGlobalStructure("RXNS"));
        // Counts the assignments that hand the name over; more than one in the settled round would
        // be as wrong as none.
        int handed = 0;
        for (const ztv::Assignment& a : ztv::Recorder().assignments)
            handed += a.attribute == "STRUCTURE" && a.ordinal == 8 && a.text == "RXNS";
        EXPECT_EQ(handed, 1);
        EXPECT_STREQ(h.PROPOPTION.v(), c.propoption);
        EXPECT_EQ(h.HREAC.Count(), 2);   // it reads the configuration handed down
        // 2.5 is the holder's value; 1.0 is what the submodel has when nothing is handed to it, as
        // "Liquid" is for the phase.
        EXPECT_EQ(h.CPMC("B").v(), c.simple ? 2.5 : 1.0);
        EXPECT_STREQ(h.COMPPRIMARYPHASE("C").v(), c.simple ? "Solid" : "Liquid");
        // One copy for each of the three components, or none.
        EXPECT_EQ(AssignmentsTo("CALCDHRXN(1).CPMC").size(), c.simple ? 3u : 0u);
    }
}

// A fresh model starts the first pass from its own option, the second from the configuration's.
TEST_F(Framework, SubmodelSetFollowsTheOptionInTheSecondPass) {
    QX_ZELRXNCFG& c = Configuration("Rigorous", "No");
    (void)c;
    // Built by hand rather than through Model, because Drive's repeated rounds would already have
    // replaced the model's own option and hidden what the first pass does with it.
    auto& m = Make<QX_ZELRXNCFGMODEL>("ZELRXNCFGMODEL");
    ports_test::SetComponents(m.m_ComponentList, kComponents);
    m.IRXNCFG.SetFromText(QX_AttributeKind::Value, "RXNS");
    m.SetDims();
    ztv::ClearAssignments();
    EXPECT_EQ(m.ExecuteAssignments(1, 0), 0);
    // Both entries carry ordinal 1, since the same assignment runs in both passes: the first makes
    // the set {1} from the model's initial option, the second empties it once "No" has been copied
    // in.
    EXPECT_THAT(AssignmentsTo("QX_CALCDHRXN_SET1"),
                ElementsAre("QX_CALCDHRXN_SET1.INDEXSET={1}@1", "QX_CALCDHRXN_SET1.INDEXSET={}@1"));
    EXPECT_STREQ(m.CALCHEATOFREACTION.v(), "No");
}

// A submodel that refuses the configuration, or whose reference stands for nothing, is the
// pass's negative status; the other assignments still run.
TEST_F(Framework, RefusedHandDownIsANegativeStatus) {
    // A base configuration is enough for the model's own reference but not for its submodel's, so
    // the failure arises at the hand-down and not earlier.
    QX_ZELRXNBASECFG& base = Make<QX_ZELRXNBASECFG>("ZELRXNBASECFG");
    ports_test::SetComponents(base.m_ComponentList, kComponents);
    Drive(base, [&] { Fix(base.RXNSET, "R1"); });
    ztv::NameGlobalStructure("BASEONLY", &base);
    named_.push_back("BASEONLY");
    auto& m = Make<QX_ZELRXNCFGMODEL>("ZELRXNCFGMODEL");
    ports_test::SetComponents(m.m_ComponentList, kComponents);
    m.IRXNCFG.SetFromText(QX_AttributeKind::Value, "BASEONLY");
    EXPECT_EQ(Drive(m, [&] {
                  LinkGlobals(m);
                  LinkStructures(m);
              }),
              tessel::ports::kUnresolvedReference);
    ASSERT_EQ(m.CALCDHRXN.Count(), 1);
    // The submodel's reference must not end up on the refused structure.
    EXPECT_NE(m.CALCDHRXN(1).IRXNCFG.Dereference(), &base);
    // EPSPOW is assigned at ordinal 13, after the hand-down at 8, so its default shows that the
    // pass went on after the refusal.
    EXPECT_EQ(m.EPSPOW.v(), 1e-4);
    // No structure at all behind the submodel's reference.
    auto& alone = Make<QX_ZELRXNCFGMODEL>("ZELRXNCFGMODEL");
    Configuration("Rigorous", "Yes");
    alone.IRXNCFG.SetFromText(QX_AttributeKind::Value, "RXNS");
    // LinkStructures is left out on purpose here: without it no dummy is put behind the submodel's
    // reference, which therefore resolves to nothing.
    EXPECT_EQ(Drive(alone, [&] { LinkGlobals(alone); }), tessel::ports::kUnresolvedReference);
}

// One activity equation per reaction is written in every case. Only "Simple" together with "Yes"
// adds the ties to the submodel: one molar weight equation per component and one for temperature,
// 2 + 3 + 1 = 6 in all.
TEST_F(Framework, ConfigurationModelEquations) {
    struct Case {
        const char* propoption;
        const char* heat;
        std::vector<std::string> names;
    };
    const std::vector<std::string> activities = {"QX_Eqn1 1", "QX_Eqn1 1"};
    const Case cases[] = {
        {"Simple", "Yes", {"QX_Eqn1 1", "QX_Eqn1 1", "QX_Eqn2 2", "QX_Eqn2 2", "QX_Eqn2 2", "QX_Eqn3 2"}},
        {"Simple", "No", activities},
        {"Rigorous", "Yes", activities},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.propoption) + " " + c.heat);
        Configuration(c.propoption, c.heat);
        auto& m = Model<QX_ZELRXNCFGMODEL>("ZELRXNCFGMODEL");
        // The group offset of 7 is nonzero so that an equation ignoring it would show up.
        const testing_support::Pass pass = testing_support::RunEquations(m, 7);
        EXPECT_THAT(pass.problems, IsEmpty());
        EXPECT_EQ(pass.written, static_cast<int>(c.names.size()));
        std::vector<std::string> names = Names(m);
        // Takes the offset off again: "QX_Eqn1 8" becomes "QX_Eqn1 1", to match the table.
        for (std::string& n : names) n = n.substr(0, n.rfind(' ') + 1) + std::to_string(std::stoi(n.substr(n.rfind(' ') + 1)) - 7);
        EXPECT_THAT(names, ElementsAreArray(c.names));
        if (std::string(c.propoption) != "Simple" || std::string(c.heat) != "Yes") continue;
        // R2 lists no activities, so its product is empty and stands for 1. Z appears in no
        // equation.
        EXPECT_THAT(testing_support::ProgramTexts(m),
                    ElementsAre("QX_Eqn1@0: Subtract TOTALACT(\"R1\") ProductList RXNACT(\"X\") RXNACT(\"Y\") EndList",
                                "QX_Eqn1@1: Subtract TOTALACT(\"R2\") ProductList EndList",
                                "QX_Eqn2@2: Subtract CALCDHRXN(1).MWC(\"A\") MWS(\"A\")",
                                "QX_Eqn2@3: Subtract CALCDHRXN(1).MWC(\"B\") MWS(\"B\")",
                                "QX_Eqn2@4: Subtract CALCDHRXN(1).MWC(\"C\") MWS(\"C\")",
                                "QX_Eqn3@5: Subtract CALCDHRXN(1).T T"));
        // Each equation opens with its group, offset included (7 + 1 = 8, 7 + 2 = 9), and then
        // registers the variables it reads in the order of its text.
        EXPECT_THAT(testing_support::RegistrationCalls(m),
                    ElementsAre("G8", "NZ TOTALACT(\"R1\")", "NZ RXNACT(\"X\")", "NZ RXNACT(\"Y\")", "G8",
                                "NZ TOTALACT(\"R2\")", "G9", "NZ CALCDHRXN(1).MWC(\"A\")", "NZ MWS(\"A\")", "G9",
                                "NZ CALCDHRXN(1).MWC(\"B\")", "NZ MWS(\"B\")", "G9", "NZ CALCDHRXN(1).MWC(\"C\")",
                                "NZ MWS(\"C\")", "G9", "NZ CALCDHRXN(1).T", "NZ T"));
    }
}

// The total activity is the product of the reaction's activities: every residual vanishes at the
// state worked out here, and moving one activity or weight upsets the equations that read it.
TEST_F(Framework, ConfigurationModelResidualsAtAHandState) {
    Configuration("Simple", "Yes");
    auto& m = Model<QX_ZELRXNCFGMODEL>("ZELRXNCFGMODEL");
    testing_support::RunEquations(m);
    // Read once; the residuals are computed from the variables' current values, so later changes
    // show without running the equations again.
    const ztv::Programs programs = ztv::ReadPrograms(m.HostEquations());
    QX_CALCDHRXN& h = m.CALCDHRXN(1);
    m.TOTALACT("R1").SetCurrentValue(0.5 * 0.8);
    // The empty product is 1, not 0.
    m.TOTALACT("R2").SetCurrentValue(1.0);
    // The ties only compare two sides, so any values do as long as model and submodel get the same
    // ones.
    const double mw[] = {18.0, 44.0, 2.0};
    for (int k = 0; k < 3; ++k) {
        m.MWS(kComponents[k]).SetCurrentValue(mw[k]);
        h.MWC(kComponents[k]).SetCurrentValue(mw[k]);
    }
    m.T.SetCurrentValue(130.0);
    h.T.SetCurrentValue(130.0);
    // Lists the equations whose residual is off zero, by name and index; the tolerance absorbs
    // rounding.
    auto upset = [&] {
        std::vector<std::string> out;
        for (const ztv::Equation& e : programs.equations)
            if (std::fabs(ztv::Residual(e)) > 1e-12) out.push_back(e.name + "@" + std::to_string(e.index));
        return out;
    };
    EXPECT_THAT(upset(), IsEmpty());
    struct Move {
        QX_REALVARIABLE* v;
        std::vector<std::string> upset;
    };
    // Each entry names a variable and exactly the equations that read it. Raising Y by 0.1 makes
    // the product 0.5 x 0.9 = 0.45 against a total of 0.4, a residual of 0.05 in size; moving Z
    // upsets nothing.
    const Move moves[] = {
        {&m.RXNACT("Y"), {"QX_Eqn1@0"}},
        {&m.RXNACT("Z"), {}},
        {&m.TOTALACT("R2"), {"QX_Eqn1@1"}},
        {&m.MWS("B"), {"QX_Eqn2@3"}},
        {&h.T, {"QX_Eqn3@5"}},
    };
    for (const Move& move : moves) {
        const double was = move.v->v();
        move.v->SetCurrentValue(was + 0.1);
        EXPECT_THAT(upset(), ElementsAreArray(move.upset)) << ztv::PathOf(move.v);
        // Put back so that each move is judged alone from the balanced state.
        move.v->SetCurrentValue(was);
    }
    // The exported product, leaving out one factor by its position.
    QX_StringSetIter r1(QX_StrSetValue("R1\""));
    r1.Next();
    // With X = 0.5 and Y = 0.8, position -1 leaves nothing out (0.4), 0 drops X (0.8) and 1 drops
    // Y (0.5). Position 2 lies past the last factor and gives the full product again. Dropping one
    // factor yields the product's derivative with respect to it.
    EXPECT_DOUBLE_EQ(m.Prod000000000AB5C770(r1, -1), 0.5 * 0.8);
    EXPECT_DOUBLE_EQ(m.Prod000000000AB5C770(r1, 0), 0.8);
    EXPECT_DOUBLE_EQ(m.Prod000000000AB5C770(r1, 1), 0.5);
    EXPECT_DOUBLE_EQ(m.Prod000000000AB5C770(r1, 2), 0.5 * 0.8);
    QX_StringSetIter r2(QX_StrSetValue("R2\""));
    r2.Next();
    // A reaction without activities gives 1, which agrees with the TOTALACT("R2") used above.
    EXPECT_EQ(m.Prod000000000AB5C770(r2, -1), 1.0);
}

// The state every reaction model starts from.
TEST_F(Framework, BaseReactionModelAssignments) {
    Configuration("Rigorous", "Yes");
    auto& m = Model<QX_ZELRXNBASEMODEL>("ZELRXNBASEMODEL");
    EXPECT_EQ(status_, 0);
    // Two phases times three components.
    EXPECT_EQ(m.Z.Count(), 6);
    // The fractions start equal, one over the number of components, which is why the case without
    // components is tried at the end.
    EXPECT_DOUBLE_EQ(m.Z("Liquid", "C").v(), 1.0 / 3.0);
    EXPECT_EQ(m.HOLDUP("Vapor").v(), 0.0);
    EXPECT_EQ(m.HOLDUP("Vapor").Upper(), 1.01);
    EXPECT_EQ(m.CATEFF("Liquid").v(), 1.0);
    EXPECT_EQ(m.CATEFF("Liquid").Spec(), 4);
    EXPECT_EQ(m.KEQ("R1").Lower(), 0.0);
    EXPECT_EQ(m.KEQ("R1").Upper(), 1e15);
    EXPECT_EQ(m.LNKEQ("R2").Lower(), -35.0);
    EXPECT_EQ(m.LNKEQ("R2").Upper(), 35.0);
    EXPECT_EQ(m.QREACTION.v(), 1.5);
    EXPECT_EQ(m.QREACTION.Spec(), 4);
    EXPECT_EQ(m.COMPRATE.Count(), 6);
    EXPECT_EQ(m.QRXNCORRPHASE.Count(), 2);
    // The lower bound of KEQ from an integer, every other number real; K and DRVFORCETERM untouched.
    for (const ztv::Assignment& a : ztv::Recorder().assignments) {
        // Sets, specs and structure names are not numeric values, so the kind check passes over
        // them.
        if (a.attribute == "INDEXSET" || a.attribute == "SPEC" || a.attribute == "STRUCTURE") continue;
        // Checked both ways: ordinal 7 must be an integer and no other ordinal may be.
        const bool integer = a.ordinal == 7;
        EXPECT_EQ(a.kind == QX_ValueKind::Integer, integer) << ztv::PathOf(a.target) << " @" << a.ordinal;
    }
    EXPECT_THAT(AssignmentsTo("K("), IsEmpty());
    EXPECT_THAT(AssignmentsTo("DRVFORCETERM("), IsEmpty());
    // Collapses runs of equal ordinals, so 3, 3, 4 becomes 3, 4. A step backwards would add an
    // extra entry, so the comparison also shows that the ordinals run once, in ascending order,
    // with no gap.
    std::vector<int32_t> ordinals;
    for (const ztv::Assignment& a : ztv::Recorder().assignments)
        if (ordinals.empty() || ordinals.back() != a.ordinal) ordinals.push_back(a.ordinal);
    EXPECT_THAT(ordinals, ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17));
    // The base model leaves the equations to the models built on it and writes none.
    EXPECT_EQ(testing_support::RunEquations(m).written, 0);
    // No components: no fractions, and no division by their count.
    auto& none = Make<QX_ZELRXNBASEMODEL>("ZELRXNBASEMODEL");
    none.IRXNCFG.SetFromText(QX_AttributeKind::Value, "RXNS");
    EXPECT_EQ(Drive(none), 0);
    EXPECT_EQ(none.Z.Count(), 0);
    EXPECT_EQ(none.RATE.Count(), 2);
}

}  // namespace
