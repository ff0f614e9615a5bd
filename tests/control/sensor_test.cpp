// The sensor: noise and sample-count procedure calls, a lag, a sampling statement of two equations
// per block, the clipping alternative and the failure statement.
#include <gtest/gtest.h>

#include "control.h"

namespace {

using control_tests::Conditions;
using control_tests::ControlTest;
using control_tests::Set;
using testing_support::RegistrationCalls;
using testing_support::WritingCalls;
using ::testing::ElementsAre;

// Runs a QX_SENSOR through the host passes and checks its registrations, assignments, equation
// groups and conditions. The signal passes from equation to equation through SIG1 to SIG5 before
// it reaches the output, with procedure calls for the noise and the sample count. CLIPPING is
// settled while building, so one of two equations is written, whereas INTERVAL and FAILED are read
// by conditions that stay in the model. Those conditions are evaluated after Drive against the
// current values, so changing a member with Set is enough to switch branches.
class Sensor : public ControlTest {};

TEST_F(Sensor, MembersCarryTheirDescriptionsAndTheMembersTheyGoWith) {
    QX_SENSOR m;
    // "~" marks a null description, while NOISE is registered with the four letters "NULL" as its
    // text. INPUT_ and OUTPUT_ name each other as the member they go with.
    EXPECT_THAT(control_tests::Members(),
                ElementsAre("ComponentList|Component list|~", "GLOBALTIMESCALER|Seconds per model time unit|~",
                            "TIMESCALER|~|~", "INPUT_|Input signal|Output_", "OUTPUT_|Output signal|Input_",
                            "CLIPPING|Clip output between Min and Max|~", "FAILED|0=Operational, 1=Failed|~",
                            "NOISESTDDEV|Standard deviation of input noise|Input_", "GAIN|Sensor gain|~",
                            "OFFSET|Sensor offset|Output_", "TAU|Sensor lag time constant|~",
                            "INTERVAL|Sample interval|~", "DEADTIME|Dead time|~", "OPMIN|Minimum output|Output_",
                            "OPMAX|Maximum output|Output_", "OPFAILED|Output when sensor fails|Output_",
                            "NOISE|NULL|Input_", "INTERVALS|~|~", "INTERVALSINT|~|~", "SIG1|~|~", "SIG2|~|~",
                            "SIG3|~|~", "SIG4|~|~", "SIG5|~|~"));
    // Position 1 is GLOBALTIMESCALER, which is recorded under the registrar QX_GlobalBase.
    EXPECT_EQ(ztv::Recorder().registrations[1].registrar, "QX_GlobalBase");
}

TEST_F(Sensor, AssignmentsStartFromTheGlobalTimeScale) {
    QX_SENSOR m;
    // A user's value of the global wins over the library's 3600; TIMESCALER copies what the global holds.
    Set(scaler, "60");
    // Has to happen before Drive: the fixed value is what keeps the sensor's first assignment of
    // 3600 from being applied. The second assignment then copies 60 into TIMESCALER.
    scaler.FixAttribute(QX_AttributeKind::Value);
    Drive(m);
    auto assignments = testing_support::Assignments();
    ASSERT_EQ(assignments.size(), 27u);
    for (size_t i = 0; i < assignments.size(); ++i)
        EXPECT_NE(assignments[i].find("@" + std::to_string(i + 1)), std::string::npos) << assignments[i];
    EXPECT_EQ(assignments[0], ".VALUE=3600.0@1");   // the global, held outside the sensor
    // The rejected assignment is still logged, so it keeps its place and the numbering of the
    // others does not shift.
    EXPECT_FALSE(ztv::Recorder().assignments[0].applied);
    EXPECT_EQ(assignments[1], "TIMESCALER.VALUE=60.0@2");
    EXPECT_EQ(m.TIMESCALER.v(), 60.0);
    EXPECT_EQ(assignments[4], "CLIPPING.VALUE=\"No\"@5");
    EXPECT_EQ(assignments[7], "FAILED.UPPER=1@8");
    EXPECT_EQ(assignments[23], "OPMAX.VALUE=100@24");
    EXPECT_EQ(assignments[26], "SIG3.SPEC=spec:8@27");
}

TEST_F(Sensor, EquationsGroupsAndTheSamplingStatement) {
    QX_SENSOR m;
    // Two equations count as set up before the sensor's own, so its first index is 2 and the total
    // is 2 + 9 = 11.
    stratum::TestHooks().setUpEquations = 2;
    stratum::TestHooks().jacPattern = 2;
    // The last group in use is given as 10, so the sensor's groups start at 11; the texts below
    // subtract 10 to show them from g1.
    auto out = Drive(m, {}, 10);
    EXPECT_EQ(m.localEqnCount, 9);
    EXPECT_EQ(out.equationCount, 11);
    EXPECT_EQ(out.written, 11);
    std::vector<std::string> equations;
    for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations)
        equations.push_back(e.name + "@" + std::to_string(e.index) + " g" + std::to_string(e.group - 10) +
                            (e.procedure ? " " + e.label : ""));
    // QX_Eqn5 and QX_Eqn6 are the THEN side and QX_Eqn7 and QX_Eqn8 the ELSE side, which is why
    // indexes 6 and 7 appear twice. Twelve programs thus make nine equations.
    EXPECT_THAT(equations, ElementsAre("QX_Eqn1@2 g1 [1]", "QX_Eqn2@3 g2", "QX_Eqn3@4 g3", "QX_Eqn4@5 g4",
                                       "QX_Eqn5@6 g5", "QX_Eqn6@7 g5", "QX_Eqn7@6 g5", "QX_Eqn8@7 g5",
                                       "QX_Eqn9@8 g6 [1]", "QX_Eqn11@9 g7", "QX_Eqn12@10 g8", "QX_Eqn13@10 g8"));
    // Two equations per block: the condition opens at the first, closes at the second.
    EXPECT_THAT(Conditions(m), ElementsAre("QX_If1 d1 6..7", "QX_If3 d1 10..10"));
    // One AddConditional after the second THEN equation, none between the two.
    auto calls = WritingCalls(m);
    // The numbers are the index 6 and the group 15, which is the sensor's fifth group after the 10
    // already used.
    auto first = std::find(calls.begin(), calls.end(), "EQ QX_Eqn5 6 15");
    auto condition = std::find(calls.begin(), calls.end(), "IF 6 QX_If1 1");
    ASSERT_LT(first, condition);
    EXPECT_EQ(std::count(first, condition, "COND"), 1);
    EXPECT_EQ(*(condition - 1), "COND");
    // The block opened at index 6 is closed at 7, the index of its second equation.
    EXPECT_NE(std::find(condition, calls.end(), "END 7"), calls.end());
    // The lag's nonzeros, the derivative among them, and none for INTERVAL or FAILED, which only
    // conditions read.
    auto regs = RegistrationCalls(m);
    // Group 14 is the sensor's fourth, the equation leading from SIG2 to SIG3.
    auto lag = std::find(regs.begin(), regs.end(), "G14");
    ASSERT_NE(lag, regs.end());
    EXPECT_THAT(std::vector<std::string>(lag, lag + 6),
                ElementsAre("G14", "NZ SIG2", "NZ TAU", "NZ TIMESCALER", "NZ $SIG3", "NZ SIG3"));
    EXPECT_EQ(std::count(regs.begin(), regs.end(), "NZ FAILED"), 0);
    // Noise: one output, a constant input; sample count: one output, one solver input.
    EXPECT_EQ(m.nonZeroCount, 1 + 2);
}

TEST_F(Sensor, ProcedureCallsCarryTheirStatementIds) {
    QX_SENSOR m;
    Drive(m);
    std::vector<std::string> calls;
    for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations)
        if (e.procedure) calls.push_back(e.name + " " + e.call->ProcedureName());
    EXPECT_THAT(calls, ElementsAre("QX_Eqn1 KW55IF_spgauss", "QX_Eqn9 KW55IF_spint"));
    std::vector<int> ids;
    for (const ztv::HostCall& c : m.HostEquations().writing)
        if (c.kind == ztv::HostCall::AddProcEquation)
            ids.push_back(dynamic_cast<const QX_ProcedureEquationType*>(c.equation())->StatementId());
    using S = QX_SENSOR::Statements;
    // The ids come in writing order, the noise before the sample count, and must equal the sites
    // in the statement table.
    EXPECT_THAT(ids, ElementsAre(S::Noise.site, S::SampleCount.site));
}

TEST_F(Sensor, ClippingIsChosenWhileBuildingWithoutRenumberingConditions) {
    struct Case {
        const char* clipping;
        const char* program;
    } cases[] = {{"Yes", "QX_Eqn10@7: Subtract SIG5 Max OPMIN Min SIG4 OPMAX"}, {"No", "QX_Eqn11@7: Subtract SIG5 SIG4"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clipping);
        // Drops what the previous case logged before the next sensor is built.
        ztv::ClearLog();
        QX_SENSOR m;
        Drive(m, {std::string("CLIPPING=") + c.clipping});
        auto texts = testing_support::ProgramTexts(m);
        // Nine programs come before this one, but it has index 7, because the sampling statement's
        // four programs share two indexes. The clipped form is max(OPMIN, min(SIG4, OPMAX)): with
        // limits 0 and 100, a SIG4 of 120 gives 100 and one of -5 gives 0.
        EXPECT_EQ(texts[9], c.program);
        // Each side writes one equation, so the failure condition keeps its index 8, and its name
        // QX_If3 is the same on both sides.
        EXPECT_THAT(Conditions(m), ElementsAre("QX_If1 d1 4..5", "QX_If3 d1 8..8"));
    }
    // "Yes" in any letter case clips.
    QX_SENSOR m;
    // Drive is left out here, so no option text and no assignment round comes between this value
    // and the equations.
    m.CLIPPING.SetFromText(QX_AttributeKind::Value, "yES");
    testing_support::RunEquations(m);
    EXPECT_EQ(testing_support::ProgramTexts(m)[9], "QX_Eqn10@7: Subtract SIG5 Max OPMIN Min SIG4 OPMAX");
}

TEST_F(Sensor, ConditionsSwitchSamplingAndFailure) {
    QX_SENSOR m;
    Drive(m);
    auto programs = ztv::ReadPrograms(m.HostEquations());
    // These refer into programs and are evaluated repeatedly below; each evaluation sees the
    // values set last.
    const ztv::Program& sampling = control_tests::Condition(programs, "QX_If1");
    const ztv::Program& operational = control_tests::Condition(programs, "QX_If3");
    EXPECT_EQ(ztv::Evaluate(sampling), 0.0);   // INTERVAL 0: only the dead time
    Set(m.INTERVAL, "1");
    EXPECT_EQ(ztv::Evaluate(sampling), 1.0);
    EXPECT_EQ(ztv::Evaluate(operational), 1.0);
    // Any value between the two documented states will do to show the edge: 0.5 already counts as
    // not operational.
    Set(m.FAILED, "0.5");
    EXPECT_EQ(ztv::Evaluate(operational), 0.0);
    // INTERVAL 1 minute at 3600 s per unit: 60 intervals per unit of time.
    Set(m.INTERVALS, "150");
    // The second argument is the time at which the equation is evaluated. One interval lasts 1 *
    // 60 seconds, so a unit of 3600 seconds holds 60 of them, and 2.5 units give 2.5 * 60 = 150,
    // the value of INTERVALS.
    EXPECT_DOUBLE_EQ(ztv::Evaluate(control_tests::Equation(programs, "QX_Eqn5"), 2.5), 0.0);
}

}  // namespace
