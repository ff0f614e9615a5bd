// The work and heat streams and their ports, end to end through the protocol.
#include <gtest/gtest.h>

#include "support.h"
#include "tessel/frame/heat.h"
#include "tessel/frame/work.h"

using testing_support::Assignments;
using testing_support::HostTest;
using testing_support::ProgramTexts;
using testing_support::Registrations;
using testing_support::RegistrationCalls;
using testing_support::RunEquations;
using ::testing::ElementsAre;

extern "C" QX_Containable* WORKSTREAMFactory();
extern "C" QX_Containable* HEATSTREAMFactory();

namespace {

class Streams : public HostTest {};

// Owner of the object a factory made, released at scope end.
struct Made {
    // Takes over the reference the factory hands out, which is the only one at that point; the
    // destructor gives it back even when an assertion leaves the test early.
    explicit Made(QX_Containable* o) : object(o) {}
    ~Made() {
        if (object) object->Release();
    }
    template <class T>
    T& as() {
        return *dynamic_cast<T*>(object);
    }
    QX_Containable* object;
};

// A stream without an owner is the root of its own registrations, hence the empty container name
// in its five entries. The two ports come first with four entries each, under their own names.
TEST_F(Streams, WorkStreamFactoryRegistersPortsThenVariablesInItself) {
    Made made(WORKSTREAMFactory());
    auto& ws = made.as<QX_WORKSTREAM>();
    EXPECT_EQ(ws.RefCount(), 1u);
    EXPECT_EQ(ws.ownerContainer, nullptr);
    EXPECT_EQ(ws.IN_WS.HostPortType(), QX_HostPortType(2));
    EXPECT_EQ(ws.OUT_WS.HostPortType(), QX_HostPortType(2));
    // Each port registers its own members in itself while it is built, before the stream registers it.
    EXPECT_THAT(Registrations(),
                ElementsAre("IN_WS|ComponentList|Component list|0|-", "IN_WS|IsConnected|Port is connected|0|-",
                            "IN_WS|W|Power|0|-", "IN_WS|SPEED|Driver speed|0|-",
                            "OUT_WS|ComponentList|Component list|0|-", "OUT_WS|IsConnected|Port is connected|0|-",
                            "OUT_WS|W|Power|0|-", "OUT_WS|SPEED|Driver speed|0|-",
                            "|ComponentList|Component list|0|-", "|IN_WS|Input, (Optional)|4|2",
                            "|OUT_WS|Output, (Optional)|8|2", "|W|Power|0|-", "|SPEED|Driver speed|0|-"));
}

TEST_F(Streams, ConstructionWithAnOwnerRegistersInTheOwnerAndWithoutFlagRegistersNothing) {
    QX_HEATSTREAM owner;   // any container serves as the owner
    // Drops what the owner registered for itself, so that only the stream's effects follow.
    ztv::ClearLog();
    {
        // With the flag set, the members are registered during construction, and in the given
        // owner: it becomes their parent and finds them by name.
        QX_WORKSTREAM ws(true, &owner);
        EXPECT_EQ(ws.ownerContainer, &owner);
        EXPECT_EQ(owner.FindProperty("SPEED"), &ws.SPEED);
        EXPECT_EQ(ws.W.HostParent(), &owner);
    }
    ztv::ClearLog();
    // Without the flag, the members stay unregistered until Construct is called, and only then get
    // the owner as parent.
    QX_WORKSTREAM late(false, &owner);
    size_t before = ztv::Recorder().registrations.size();
    EXPECT_EQ(late.FindProperty("W"), nullptr);
    late.Construct();
    EXPECT_GT(ztv::Recorder().registrations.size(), before);
    EXPECT_EQ(late.W.HostParent(), &owner);
}

// One state of the inlet and the assignments it must lead to, in order, each written with its
// statement number after the @.
struct InletCase {
    bool connected;
    std::vector<std::string> assignments;
};

class WorkStreamAssignments : public Streams, public ::testing::WithParamInterface<InletCase> {};

TEST_P(WorkStreamAssignments, InletAloneDecidesTheSpecifications) {
    // The expected list is the same for both states of the outlet, which is how the test shows
    // that the outlet has no say.
    for (bool outletConnected : {false, true}) {
        ztv::ClearLog();
        QX_WORKSTREAM ws;
        ws.IN_WS.m_IsConnected.SetFromText(QX_AttributeKind::Value, GetParam().connected ? "true" : "false");
        ws.OUT_WS.m_IsConnected.SetFromText(QX_AttributeKind::Value, outletConnected ? "true" : "false");
        // The base's status comes back unchanged, and a negative one does not keep the stream from
        // making its own assignments.
        stratum::TestHooks().executeAssignments = -9;
        stratum::TestHooks().assignmentCalls.clear();
        EXPECT_EQ(ws.ExecuteAssignments(5, 7), -9);
        // The base gets the level lowered by one, 4 for 5, with the same context, while the
        // stream's own assignments carry the full level 5.
        EXPECT_THAT(stratum::TestHooks().assignmentCalls, ElementsAre(std::pair(4, 7)));
        EXPECT_EQ(Assignments(), GetParam().assignments);
        for (const auto& a : ztv::Recorder().assignments) {
            EXPECT_EQ(a.context, 7u);
            EXPECT_EQ(a.level, 5u);
        }
    }
}

// The speed value 3600 is assigned in both cases. Without a connected inlet, statements 2 and 3
// set both specifications to 4; with one, statements 4 and 5 set them to 1.
INSTANTIATE_TEST_SUITE_P(
    Inlet, WorkStreamAssignments,
    ::testing::Values(InletCase{false, {"SPEED.VALUE=3600@1", "W.SPEC=spec:4@2", "SPEED.SPEC=spec:4@3"}},
                      InletCase{true, {"SPEED.VALUE=3600@1", "W.SPEC=spec:1@4", "SPEED.SPEC=spec:1@5"}}));

TEST_F(Streams, HeatStreamSpecificationFollowsItsInlet) {
    QX_HEATSTREAM hs;
    hs.ExecuteAssignments(1, 0);
    EXPECT_THAT(Assignments(), ElementsAre("Q.SPEC=spec:4@1"));
    EXPECT_EQ(hs.Q.Spec(), QX_SpecType(4));
    // Clears the log between the two runs on one object, so the second list shows only the
    // statement chosen after the inlet was connected.
    ztv::ClearAssignments();
    hs.IN_HS.m_IsConnected.SetFromText(QX_AttributeKind::Value, "true");
    hs.ExecuteAssignments(1, 0);
    EXPECT_THAT(Assignments(), ElementsAre("Q.SPEC=spec:1@2"));
}

TEST_F(Streams, WorkStreamEquationsAndGroups) {
    QX_WORKSTREAM ws;
    auto pass = RunEquations(ws, 17);
    EXPECT_TRUE(pass.problems.empty()) << ::testing::PrintToString(pass.problems);
    EXPECT_EQ(pass.registered, 4);
    // firstGroup keeps the last group used before this model, so the stream's four equations open
    // groups 18 to 21.
    EXPECT_EQ(ws.firstGroup, 17);
    EXPECT_EQ(ws.localEqnCount, 4);
    // Four equations with two variables each.
    EXPECT_EQ(ws.patternEntryCount, 8);
    EXPECT_THAT(RegistrationCalls(ws),
                ElementsAre("G18", "NZ W", "NZ IN_WS.W", "G19", "NZ OUT_WS.W", "NZ W", "G20", "NZ SPEED",
                            "NZ IN_WS.SPEED", "G21", "NZ OUT_WS.SPEED", "NZ SPEED"));
    EXPECT_THAT(ProgramTexts(ws), ElementsAre("QX_Eqn1@0: Subtract W IN_WS.W", "QX_Eqn2@1: Subtract OUT_WS.W W",
                                              "QX_Eqn3@2: Subtract SPEED IN_WS.SPEED",
                                              "QX_Eqn4@3: Subtract OUT_WS.SPEED SPEED"));
    auto eqs = ztv::ReadPrograms(ws.HostEquations()).equations;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(eqs[size_t(i)].group, 18 + i);
    testing_support::ExpectWrittenAsTabled(ws, QX_WORKSTREAM::Statements::kAll);
}

// The base reports ten equations in both passes, so the stream's four take the indices 10 to 13
// and the totals become 14.
TEST_F(Streams, WorkStreamBuildsOnTheBaseCounts) {
    QX_WORKSTREAM ws;
    stratum::TestHooks().setUpEquations = 10;
    stratum::TestHooks().jacPattern = 10;
    auto pass = RunEquations(ws, 0);
    EXPECT_EQ(pass.registered, 14);
    EXPECT_EQ(pass.written, 14);
    EXPECT_THAT(ProgramTexts(ws)[0], "QX_Eqn1@10: Subtract W IN_WS.W");
    EXPECT_THAT(ProgramTexts(ws)[3], "QX_Eqn4@13: Subtract OUT_WS.SPEED SPEED");
}

TEST_F(Streams, NegativeBaseStatusReturnsBeforeAnything) {
    QX_WORKSTREAM ws;
    // An arbitrary mark: it must still be there afterwards, which shows that the early return
    // comes before the group bookkeeping.
    ws.firstGroup = 99;
    stratum::TestHooks().setUpEquations = -3;
    QX_ModelType::m_stLastGroup = 17;
    EXPECT_EQ(ztv::RunSetUpEquations(ws), -3);
    EXPECT_TRUE(RegistrationCalls(ws).empty());
    EXPECT_EQ(ws.firstGroup, 99);
    EXPECT_EQ(QX_ModelType::m_stLastGroup, 17);
}

TEST_F(Streams, HeatStreamEquations) {
    QX_HEATSTREAM hs;
    auto pass = RunEquations(hs, 40);
    EXPECT_TRUE(pass.problems.empty()) << ::testing::PrintToString(pass.problems);
    EXPECT_THAT(RegistrationCalls(hs), ElementsAre("G41", "NZ Q", "NZ IN_HS.Q", "G42", "NZ OUT_HS.Q", "NZ Q"));
    EXPECT_THAT(ProgramTexts(hs), ElementsAre("QX_Eqn1@0: Subtract Q IN_HS.Q", "QX_Eqn2@1: Subtract OUT_HS.Q Q"));
    testing_support::ExpectWrittenAsTabled(hs, QX_HEATSTREAM::Statements::kAll);
}

TEST_F(Streams, PortsRegisterNoEquations) {
    QX_WORKPORT wp;
    QX_HEATPORT hp;
    stratum::TestHooks().setUpEquations = 6;
    stratum::TestHooks().jacPattern = 6;
    // The casts give the list one element type, so both ports run through the same checks by way
    // of their common base.
    for (QX_ModelType* port : {static_cast<QX_ModelType*>(&wp), static_cast<QX_ModelType*>(&hp)}) {
        auto pass = RunEquations(*port, 3);
        EXPECT_EQ(pass.registered, 6);
        EXPECT_EQ(pass.written, 6);
        EXPECT_TRUE(pass.problems.empty());
        EXPECT_TRUE(ProgramTexts(*port).empty());
    }
    // The starting group is recorded even though the port adds no equation and opens no group.
    EXPECT_EQ(wp.firstGroup, 3);
    EXPECT_EQ(wp.localEqnCount, 0);
    EXPECT_EQ(wp.patternEntryCount, 0);
}

TEST_F(Streams, IdentityAndDerivation) {
    QX_WORKSTREAM ws;
    QX_HEATPORT hp;
    EXPECT_STREQ(QX_WORKSTREAM::QX_ContainerId(), "Model WORKSTREAM\tV12");
    EXPECT_STREQ(ws.QX_DefaultDESCRIPTION(), QX_WORKSTREAM::QX_ContainerId());
    EXPECT_STREQ(QX_WORKPORT::QX_ContainerId(), "Port WORKPORT\tV12");
    EXPECT_STREQ(QX_HEATSTREAM::QX_ContainerId(), "Model HEATSTREAM\tV12");
    EXPECT_STREQ(QX_HEATPORT::QX_ContainerId(), "Port HEATPORT\tV12");
    // An identifier matches the container's own kind or one it derives from. Case does not matter,
    // but the text must be complete: "WORKSTREAM" without the kind and the version fails. Null and
    // empty texts match nothing.
    struct Case {
        const char* id;
        bool stream, port;
    } cases[] = {{"Model WORKSTREAM\tV12", true, false}, {"model workstream\tv12", true, false},
                 {"MODEL WorkStream\tV12", true, false}, {"WORKSTREAM", false, false},
                 {"Model GENERICSTREAM\tV12", true, false}, {"Port HEATPORT\tV12", false, true},
                 {"port heatport\tV12", false, true}, {"Port GENERICPORT\tV12", false, true},
                 {"Port WORKPORT\tV12", false, false}, {"", false, false}, {nullptr, false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(ws.ContainerDerivesFrom(c.id), c.stream) << (c.id ? c.id : "null");
        EXPECT_EQ(hp.ContainerDerivesFrom(c.id), c.port) << (c.id ? c.id : "null");
    }
}

// Both calls return 0 and accept a null array; a given array keeps its contents, as the 7 shows.
TEST_F(Streams, ResidualsAndJacobianComputeNothing) {
    QX_WORKSTREAM ws;
    double r[2] = {7, 7};
    EXPECT_EQ(ws.Residuals(nullptr, 0, 0), 0);
    EXPECT_EQ(ws.Jacobian(nullptr, 3, 9), 0);
    EXPECT_EQ(ws.Residuals(r, 2, 0), 0);
    EXPECT_EQ(r[0], 7);
}

TEST_F(Streams, ReleasingTheLastReferenceReturnsTheOneBlock) {
    // Not wrapped in Made, because the test releases the object itself and Made would release it a
    // second time.
    auto* ws = dynamic_cast<QX_WORKSTREAM*>(WORKSTREAMFactory());
    ASSERT_NE(ws, nullptr);
    std::vector<std::string> names;
    for (QX_Containable* c : ws->HostChildren()) names.push_back(c->HostName());
    EXPECT_THAT(names, ElementsAre("ComponentList", "IN_WS", "OUT_WS", "W", "SPEED"));
    auto before = ztv::Allocations().frees;
    EXPECT_EQ(ws->Release(), 0u);
    // The ports and variables are parts of the stream object, so giving up the last reference
    // frees one block and not one per member.
    EXPECT_EQ(ztv::Allocations().frees, before + 1);
}

TEST_F(Streams, EquationsMeanWhatTheySay) {
    QX_WORKSTREAM ws;
    RunEquations(ws);
    ws.W.SetFromText(QX_AttributeKind::Value, "12.5");
    ws.IN_WS.W.SetFromText(QX_AttributeKind::Value, "2.5");
    auto eqs = ztv::ReadPrograms(ws.HostEquations()).equations;
    // The first equation is W - IN_WS.W, which gives 12.5 - 2.5 = 10.
    EXPECT_DOUBLE_EQ(ztv::Evaluate(eqs[0].program), 10.0);
}

}  // namespace
