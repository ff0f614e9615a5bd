// The driver's protocol steps on real and made-up types, where the command line cannot see the effect.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "describe.h"
#include "ztvexp/program.h"
#include "protocol.h"
#include "tessel/base/errors.h"
#include "support.h"
#include "tessel/frame/work.h"
#include "tessel/types/types.h"

extern "C" QX_Containable* WORKSTREAMFactory();

namespace {

using testing_support::HostTest;
using ::testing::ElementsAreArray;

class Protocol : public HostTest {};

std::vector<std::string> Members(const QX_Set& set) {
    std::vector<std::string> out;
    for (const KWValue::Member& m : set.v().members()) out.push_back(m.text);
    return out;
}

TEST_F(Protocol, ComponentsReachEveryComponentListOfTheTree) {
    struct Case {
        const char* text;
        std::vector<std::string> members;
    } cases[] = {{"A,B,C", {"A", "B", "C"}}, {"Z", {"Z"}}, {"", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        host::Made made(host::Create(WORKSTREAMFactory, "WORKSTREAM"));
        auto& ws = dynamic_cast<QX_WORKSTREAM&>(*made.get());
        KWValue before;
        before += "OLD";
        for (QX_COMPONENTLISTNAME* list : {&ws.m_ComponentList, &ws.IN_WS.m_ComponentList, &ws.OUT_WS.m_ComponentList})
            list->Components().HostSetContents(before);
        host::Options options;
        options.components = c.text;
        host::Run(ws, options);
        EXPECT_THAT(Members(ws.m_ComponentList.Components()), ElementsAreArray(c.members));
        EXPECT_THAT(Members(ws.IN_WS.m_ComponentList.Components()), ElementsAreArray(c.members));
        EXPECT_THAT(Members(ws.OUT_WS.m_ComponentList.Components()), ElementsAreArray(c.members));
    }
}

// Running out of memory in the driver is told by the step it was in: an exhausted allocation passes
// through a guarded call unchanged (it is no error of the library's), and the step it left stays
// named until the driver reports it; a step that ends normally gives its name back.
TEST_F(Protocol, OutOfMemoryKeepsTheStepItHappenedIn) {
    host::Step::Reset();
    const host::Step outer("loading the library");
    {
        const host::Step inner("writing the description");
        EXPECT_STREQ(host::Step::Current(), "writing the description");
    }
    EXPECT_STREQ(host::Step::Current(), "loading the library");
    try {
        const host::Step inner("driving the type through the protocol");
        host::Guard("SetDims", [] { throw std::bad_alloc(); });
        ADD_FAILURE() << "nothing thrown";
    } catch (const std::bad_alloc&) {
        EXPECT_STREQ(host::Step::Current(), "driving the type through the protocol");
    }
    // Another exception from the library's side is still its call's failure.
    EXPECT_THROW(host::Guard("SetDims", [] { throw std::length_error("too long"); }), host::Failure);
    host::Step::Reset();
}

TEST_F(Protocol, WithoutComponentsTheListsAreLeftAlone) {
    host::Made made(host::Create(WORKSTREAMFactory, "WORKSTREAM"));
    auto& ws = dynamic_cast<QX_WORKSTREAM&>(*made.get());
    KWValue kept;
    kept += "KEEP";
    ws.IN_WS.m_ComponentList.Components().HostSetContents(kept);
    host::Run(ws, {});
    EXPECT_THAT(Members(ws.IN_WS.m_ComponentList.Components()), ElementsAreArray({"KEEP"}));
}

TEST_F(Protocol, SetValuesAreFixedAgainstTheLibrary) {
    host::Made made(host::Create(WORKSTREAMFactory, "WORKSTREAM"));
    auto& ws = dynamic_cast<QX_WORKSTREAM&>(*made.get());
    host::Options options;
    options.sets = {"SPEED=100", "IN_WS.IsConnected=true", "OUT_WS.W=2.5"};
    host::Run(ws, options);
    EXPECT_EQ(ws.SPEED.v(), 100.0);
    EXPECT_TRUE(ws.IN_WS.m_IsConnected.v());
    EXPECT_EQ(ws.OUT_WS.W.v(), 2.5);
    EXPECT_TRUE(ws.SPEED.IsFixed(QX_AttributeKind::Value));
    EXPECT_FALSE(ws.W.IsFixed(QX_AttributeKind::Value));
    EXPECT_EQ(ws.W.Spec(), QX_SpecType(1));   // the connected inlet took effect before the assignments
}

TEST_F(Protocol, RefusedSetsNameTheirPart) {
    struct Case {
        const char* set;
        const char* message;
    } cases[] = {
        {"NOPE=1", "--set NOPE=1: no member NOPE"},
        {"=1", "--set =1: expected PATH=VALUE"},
        {"OUT_WS=1", "--set OUT_WS=1: OUT_WS is not a variable or parameter"},
        {"SPEED=", "--set SPEED=: \"\" is not a valid value for SPEED"},
        {"IN_WS.IsConnected=yes", "--set IN_WS.IsConnected=yes: \"yes\" is not a valid value for IN_WS.IsConnected"},
    };
    for (const Case& c : cases) {
        host::Made made(host::Create(WORKSTREAMFactory, "WORKSTREAM"));
        try {
            host::Options options;
            options.sets = {c.set};
            host::Run(*host::AsModel(made.get()), options);
            ADD_FAILURE() << c.set << " was accepted";
        } catch (const host::Failure& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// A list that names one of the host's lists keeps that list's components whatever --components
// gives the others; the options reach every list.
TEST_F(Protocol, NamedListsKeepTheirComponentsAndOptionsReachEveryList) {
    host::Made made(host::Create(WORKSTREAMFactory, "WORKSTREAM"));
    auto& ws = dynamic_cast<QX_WORKSTREAM&>(*made.get());
    ASSERT_TRUE(ws.IN_WS.m_ComponentList.SetFromText(QX_AttributeKind::Value, "NC1"));   // named before the run
    host::Options options;
    options.components = "A,B";
    options.lists = {"NC1=COAL,ASH", "CI1="};
    options.componentOptions = {"CHEMISTRY=GLOBAL", "TRUE-COMP="};
    host::Run(ws, options);
    EXPECT_THAT(Members(ws.IN_WS.m_ComponentList.Components()), ElementsAreArray({"COAL", "ASH"}));
    EXPECT_THAT(Members(ws.m_ComponentList.Components()), ElementsAreArray({"A", "B"}));
    EXPECT_THAT(Members(ws.OUT_WS.m_ComponentList.Components()), ElementsAreArray({"A", "B"}));
    ASSERT_NE(ztv::FindComponentList("CI1"), nullptr);
    EXPECT_TRUE(ztv::FindComponentList("CI1")->members().empty());
    for (QX_COMPONENTLISTNAME* list : {&ws.m_ComponentList, &ws.IN_WS.m_ComponentList, &ws.OUT_WS.m_ComponentList}) {
        ASSERT_EQ(list->Options()("CHEMISTRY").v().members().size(), 1u);
        EXPECT_EQ(list->Options()("CHEMISTRY").v().members()[0].text, "GLOBAL");
        EXPECT_EQ(list->Options()("TRUE-COMP").v().SetSize(), 0);
    }
}

// A member given an externals map shows it, and only that member.
class WithExternals : public QX_ModelType {
public:
    QX_REALVARIABLE F, T;
    WithExternals() {
        F.AddProperty(this, "F", nullptr, QX_DIRECTION_NONE, false);
        F.ExternalsMap("TSTREAM");
        T.AddProperty(this, "T", nullptr, QX_DIRECTION_NONE, false);
    }
};

TEST_F(Protocol, DescriptionsShowAnExternalsMapWhereOneIsSet) {
    WithExternals model;
    const host::Outcome outcome = host::Run(model, {});
    const nlohmann::ordered_json d = host::DescribeJson("WITHEXTERNALS", model, outcome);
    ASSERT_EQ(d["members"].size(), 2u);
    EXPECT_EQ(d["members"][0]["name"], "F");
    EXPECT_EQ(d["members"][0]["externalsMap"], "TSTREAM");
    EXPECT_FALSE(d["members"][1].contains("externalsMap"));
    EXPECT_THAT(host::DescribeText("WITHEXTERNALS", model, outcome), ::testing::ContainsRegex("\n  F +externals TSTREAM\n"));
}

// Options of four shapes: a plain valid set, one that lists a blank, one that lists the empty text, none.
class WithOptions : public QX_ModelType {
public:
    QX_FLASHMODE MODE;
    QX_FEEDSPECTYPE_MATERIALSTREAM FEED;
    QX_CUSTOMVARPHASEPARAM_CUSTOMVARSTRUCT PHASE;
    QX_COMPONENTS NAMES;
    WithOptions() {
        for (auto [member, name] : {std::pair<QX_Type*, const char*>{&MODE, "MODE"}, {&FEED, "FEED"}, {&PHASE, "PHASE"},
                                    {&NAMES, "NAMES"}})
            member->AddProperty(this, name, nullptr, QX_DIRECTION_NONE, false);
    }
};

TEST_F(Protocol, OptionsTakeOnlyTheTextsTheirValidSetsList) {
    struct Case {
        const char* set;
        const char* taken;   // null: refused, and the option keeps its default
    } cases[] = {
        {"MODE=Procedure", "Procedure"},
        {"MODE=procedure", nullptr},   // the set's spelling only
        {"MODE=Bogus", nullptr},
        {"MODE=", nullptr},
        {"MODE=Equation ", nullptr},
        {"MODE=Equation,Procedure", nullptr},
        {"FEED= ", " "},
        {"FEED=TP", "TP"},
        {"FEED=", nullptr},
        {"PHASE=", ""},
        {"PHASE=Liquid+Solid", "Liquid+Solid"},
        {"PHASE=Solid", nullptr},
        {"NAMES=any text at all", "any text at all"},
        {"NAMES=", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        WithOptions model;
        const std::string defaults[] = {model.MODE.v(), model.FEED.v(), model.PHASE.v()};
        const std::string text = c.set;
        const std::string name = text.substr(0, text.find('='));
        auto& option = dynamic_cast<QX_STRINGPARAMETER&>(*model.FindProperty(name.c_str()));
        if (c.taken) {
            host::ApplySet(model, c.set);
            ASSERT_NE(option.v(), nullptr);
            EXPECT_STREQ(option.v(), c.taken);
            EXPECT_TRUE(option.IsFixed(QX_AttributeKind::Value));
            continue;
        }
        try {
            host::ApplySet(model, c.set);
            ADD_FAILURE() << "accepted";
        } catch (const host::Failure& e) {
            const std::string value = text.substr(text.find('=') + 1);
            EXPECT_THAT(e.what(), ::testing::StartsWith("--set " + text + ": \"" + value + "\" is not a valid value for " +
                                                        name + " (valid: \""));
            EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
        }
        EXPECT_FALSE(option.IsFixed(QX_AttributeKind::Value));
        EXPECT_EQ(std::vector<std::string>({model.MODE.v(), model.FEED.v(), model.PHASE.v()}),
                  std::vector<std::string>(std::begin(defaults), std::end(defaults)));
    }
}

// A model whose arrays change size in its first rounds, and whose assignment numbers its round.
class Resizing : public QX_ModelType {
public:
    int growingRounds = 0;
    int round = 0;
    QX_REALPARAMETER p;
    void SetDims() override {
        ++round;
        if (round <= growingRounds) ztv::Recorder().resizes += 2;
    }
    int32_t ExecuteAssignments(int level, int context) override {
        QX_Value v(double(round), unsigned(context), unsigned(level), round);
        return p.Assign(&v);
    }
};

TEST_F(Protocol, RoundsRunUntilNothingResizesAndKeepTheLastRoundsAssignments) {
    struct Case {
        int growingRounds;
        int rounds;
    } cases[] = {{0, 1}, {1, 2}, {3, 4}, {9, 10}, {10, 10}, {50, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.growingRounds);
        Resizing model;
        model.growingRounds = c.growingRounds;
        EXPECT_EQ(host::SizeAndAssign(model), c.rounds);
        EXPECT_EQ(model.round, c.rounds);
        ASSERT_EQ(ztv::Recorder().assignments.size(), 1u);
        EXPECT_EQ(ztv::Recorder().assignments[0].ordinal, c.rounds);
        EXPECT_EQ(ztv::Recorder().assignments[0].level, 1u);
        EXPECT_EQ(ztv::Recorder().assignments[0].context, 0u);
    }
}

// Writes far more variable terms than it registered nonzeros.
class Overwriting : public QX_ModelTypeEx {
public:
    QX_REALPARAMETER x;
    int JacPattern(int64_t*& pattern, int64_t*& pattern2, QX_EquationType**) override {
        ResetExpressions();
        int count = 0;
        AddEquation("E", count, 1);
        AddOp(SumList, 0);
        for (int i = 0; i < 5000; ++i) AddTerm(x, pattern, pattern2, 0);
        AddOp(EndList, 0);
        return count;
    }
};

TEST_F(Protocol, PatternWritesStopAtTheEndOfTheBuffer) {
    Overwriting model;
    host::Outcome out = host::WriteEquations(model, 0);
    EXPECT_GE(out.patternEntries, 1024);
    EXPECT_LT(out.patternEntries, 5000);
    EXPECT_EQ(out.written, 1);
}

TEST_F(Protocol, WriteEquationsStartsGroupsAfterTheLastGroup) {
    host::Made made(host::Create(WORKSTREAMFactory, "WORKSTREAM"));
    auto& ws = dynamic_cast<QX_WORKSTREAM&>(*made.get());
    host::Outcome out = host::WriteEquations(ws, 30);
    EXPECT_EQ(out.equationCount, 4);
    EXPECT_EQ(out.written, 4);
    EXPECT_EQ(out.patternEntries, 8);
    EXPECT_EQ(ws.firstGroup, 30);
    EXPECT_EQ(QX_ModelType::m_stLastGroup, 34);
}

// describe and solve keep no pattern entries; the programs are written all the same, and the
// entries are counted again once the scope ends (check reads them).
TEST_F(Protocol, PatternUnkeptWritesTheSameProgramsWithoutEntries) {
    host::Made made(host::Create(WORKSTREAMFactory, "WORKSTREAM"));
    auto& ws = dynamic_cast<QX_WORKSTREAM&>(*made.get());
    const host::Outcome kept = host::WriteEquations(ws, 0);
    const std::string programs = ztv::PrefixText(ztv::ReadPrograms(ws.HostEquations()).equations.at(0).program);
    {
        const host::PatternUnkept unkept;
        const host::Outcome out = host::WriteEquations(ws, 0);
        EXPECT_EQ(out.patternEntries, 0);
        EXPECT_EQ(out.written, kept.written);
        EXPECT_EQ(ztv::PrefixText(ztv::ReadPrograms(ws.HostEquations()).equations.at(0).program), programs);
    }
    EXPECT_EQ(host::WriteEquations(ws, 0).patternEntries, kept.patternEntries);
}

class Throwing : public QX_ModelType {
public:
    int throwIn = 0;
    void SetDims() override {
        if (throwIn == 1) throw std::runtime_error("no room");
    }
    int SetUpEquations() override {
        if (throwIn == 2) throw std::logic_error("bad group");
        return 0;
    }
    int JacPattern(int64_t*&, int64_t*&, QX_EquationType**) override {
        if (throwIn == 3) throw 42;
        return 0;
    }
};

TEST_F(Protocol, LibraryExceptionsBecomeOneLineFailures) {
    struct Case {
        int throwIn;
        const char* message;
    } cases[] = {{1, "SetDims threw: no room"}, {2, "SetUpEquations threw: bad group"}, {3, "JacPattern threw an exception"}};
    for (const Case& c : cases) {
        Throwing model;
        model.throwIn = c.throwIn;
        try {
            host::Run(model, {});
            ADD_FAILURE() << c.message;
        } catch (const host::Failure& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// The factory gives no object and keeps its error, which a driver that loaded the library by name
// reports (the command-line tests show it); nothing is left allocated.
TEST_F(Protocol, FailingConstructionIsAFailureAndLeavesNothingAllocated) {
    ztv::TestHooks().throwOnInitialisation = 1;
    EXPECT_EQ(host::Create(WORKSTREAMFactory, "WORKSTREAM"), nullptr);
    EXPECT_STREQ(TesselLastError(), "Model WORKSTREAM\tV12: host initialisation failed");
    EXPECT_EQ(ztv::Allocations().liveBlocks, 0u);
}

TEST_F(Protocol, NullFactoryResultAndNonModelsAreSeen) {
    ztv::FailAllocationAfter(1);
    EXPECT_EQ(host::Create(WORKSTREAMFactory, "WORKSTREAM"), nullptr);
    // The factory keeps its words for the caller (read here: the tests after this one share the thread).
    EXPECT_THAT(std::string(TesselLastError()), ::testing::HasSubstr("WORKSTREAM\tV12: out of memory"));
    QX_REALPARAMETER notAModel;
    EXPECT_EQ(host::AsModel(&notAModel), nullptr);
}

}  // namespace
