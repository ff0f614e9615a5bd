// Time data: index sets built from the point count and spacing, options decided while building, and
// output equations over a list with iterator terms.
#include <gtest/gtest.h>

#include "control.h"
#include "tessel/base/errors.h"

namespace {

using control_tests::ControlTest;
using control_tests::Set;
using testing_support::ProgramTexts;
using testing_support::RegistrationCalls;
using ::testing::ElementsAre;

// Copies the number of each member in the set's own order, so the order of the keys is compared
// too.
std::vector<int> Members(const QX_SetValue& set) {
    std::vector<int> out;
    for (const KWValue::Member& m : set.members()) out.push_back(m.number);
    return out;
}

// Reads back what the equation pass recorded, so the object must have been driven first. Name and
// group are joined, as in "QX_Eqn4 g2", to check both with one comparison.
std::vector<std::string> Names(const QX_ModelType& m) {
    std::vector<std::string> out;
    for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations)
        out.push_back(e.name + " g" + std::to_string(e.group));
    return out;
}

class TimeData : public ControlTest {
protected:
    // Three points 36 s apart: 10, 20 and 30.
    void Points(QX_TIMEDATA& m) {
        // X is keyed by time, not by position. The keys 0, 36 and 72 exist only once the object
        // was driven with NPTS=3 at the default spacing of 36.
        Set(m.X(0), "10");
        Set(m.X(36), "20");
        Set(m.X(72), "30");
    }
};

TEST_F(TimeData, MembersAndDefaultAssignments) {
    QX_TIMEDATA m;
    const auto members = control_tests::Members();
    EXPECT_EQ(members.size(), 17u);
    EXPECT_EQ(members[10], "X|Data point|output_");
    EXPECT_EQ(members[5], "TIMESET|~|~");
    Drive(m);
    // SAMPLE_TIME and NPTS come before TIMESET because the set is built from them. With one point
    // TIMESET is {0}, and TIMESET2 is empty since no interval starts at the last point.
    EXPECT_THAT(testing_support::Assignments(),
                ElementsAre(".VALUE=3600.0@1", "SAMPLE_TIME.VALUE=36@2", "SAMPLE_TIME.LOWER=1@3",
                            "SAMPLE_TIME.UPPER=32767@4", "NPTS.VALUE=1@5", "NPTS.LOWER=1@6", "NPTS.UPPER=32767@7",
                            "MODE.VALID={Ramp,Step}@8", "MODE.VALUE=\"Ramp\"@9", "TIMESET.VALUE={0}@10",
                            "TIMESET2.VALUE={}@11", "ACTIVE.VALUE=\"On\"@12", "CYCLE.VALUE=\"No\"@13",
                            "TIMESCALER.VALUE=3600.0@14", "OUTPUT_.VALUE=0.0@15"));
    EXPECT_EQ(m.X.Count(), 1);
}

TEST_F(TimeData, KeysAreMultiplesOfTheSpacing) {
    // A key is i * SAMPLE_TIME for i from 0 to NPTS - 1, and the starts are the same keys without
    // the last. Four points 5 apart give 0, 5, 10, 15 and the starts 0, 5, 10.
    struct Case {
        std::vector<std::string> sets;
        std::vector<int> keys, starts;
    } cases[] = {
        {{"NPTS=3"}, {0, 36, 72}, {0, 36}},
        {{"NPTS=1"}, {0}, {}},
        {{"NPTS=4", "SAMPLE_TIME=5"}, {0, 5, 10, 15}, {0, 5, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sets.front());
        QX_TIMEDATA m;
        Drive(m, c.sets);
        EXPECT_EQ(Members(m.TIMESET.v()), c.keys);
        EXPECT_EQ(Members(m.TIMESET2.v()), c.starts);
        EXPECT_EQ(m.X.Count(), int(c.keys.size()));
        // Each call refills its result from the object.
        EXPECT_EQ(Members(m.UnionFn000000000A3496A0()), c.keys);
    }
}

// The first assignment pass on a fresh object: X has no point keyed 0 yet.
TEST_F(TimeData, TheOutputStartIsSkippedUntilTheFirstPointExists) {
    QX_TIMEDATA m;
    // The steps are taken by hand because the test has to look at the state between two assignment
    // passes.
    control_tests::LinkGlobals(m, scaler);
    m.SetDims();
    EXPECT_EQ(m.ExecuteAssignments(1, 0), 0);
    auto assignments = testing_support::Assignments();
    EXPECT_EQ(assignments.back(), "TIMESCALER.VALUE=3600.0@14");
    // The first pass wrote TIMESET after X had been sized, so X gets its element for key 0 only
    // here.
    m.SetDims();
    ztv::ClearAssignments();
    m.ExecuteAssignments(1, 0);
    EXPECT_EQ(testing_support::Assignments().back(), "OUTPUT_.VALUE=0.0@15");
}

TEST_F(TimeData, OptionsChooseTheEquations) {
    struct Case {
        std::vector<std::string> sets;
        // CYCLE=Yes puts QX_Eqn2 and QX_Eqn3 in group 1 in place of QX_Eqn1, while ACTIVE and MODE
        // decide which equation fills group 4. ENDTIME is 3 * 36 = 108, one spacing past the last
        // key, 72. The lower-case "step" picks the same equation as "Step".
        std::vector<std::string> names;
        const char* endtime;   // the last assignment
    } cases[] = {
        {{}, {"QX_Eqn1 g1", "QX_Eqn4 g2", "QX_Eqn5 g3", "QX_Eqn7 g4"}, "OUTPUT_.VALUE=0.0@15"},
        {{"CYCLE=Yes", "NPTS=3"}, {"QX_Eqn2 g1", "QX_Eqn3 g1", "QX_Eqn4 g2", "QX_Eqn5 g3", "QX_Eqn7 g4"}, "ENDTIME.VALUE=108@16"},
        {{"ACTIVE=Off"}, {"QX_Eqn1 g1", "QX_Eqn4 g2", "QX_Eqn5 g3", "QX_Eqn8 g4"}, "OUTPUT_.VALUE=0.0@15"},
        {{"MODE=step"}, {"QX_Eqn1 g1", "QX_Eqn4 g2", "QX_Eqn5 g3", "QX_Eqn6 g4"}, "OUTPUT_.VALUE=0.0@15"},
    };
    for (const Case& c : cases) {
        // The first case sets nothing, and front() on an empty vector is undefined.
        SCOPED_TRACE(c.sets.empty() ? "defaults" : c.sets.front());
        QX_TIMEDATA m;
        auto out = Drive(m, c.sets);
        EXPECT_EQ(Names(m), c.names);
        // The object's own count, the count the pass returns and the equations recorded have to
        // agree.
        EXPECT_EQ(m.localEqnCount, int64_t(c.names.size()));
        EXPECT_EQ(out.equationCount, int(c.names.size()));
        EXPECT_EQ(testing_support::Assignments().back(), c.endtime);
    }
}

TEST_F(TimeData, ListsNameTheIteratorBeforeTheOperand) {
    QX_TIMEDATA m;
    Drive(m, {"NPTS=3", "MODE=Step", "CYCLE=Yes"});
    // Operators stand before their operands. With x = SimulationTime * TIMESCALER / ENDTIME this
    // reads FRACTIME + (IntPart(x) - x), so FRACTIME is the fraction of the cycle: x = 1.5 gives
    // 0.5.
    EXPECT_EQ(ProgramTexts(m)[0],
              "QX_Eqn2@0: Add FRACTIME Subtract IntPart Divide Multiply SimulationTime TIMESCALER ENDTIME Divide "
              "Multiply SimulationTime TIMESCALER ENDTIME");
    // A list term counts when TIME1 lies within a tenth of the spacing of its key, 3.6 here. The
    // last point stands outside the list and counts from TIMESEC = (3 - 1) * 36 = 72.
    EXPECT_EQ(ProgramTexts(m)[4],
              "QX_Eqn6@4: Subtract OUTPUT_ Add SumList Multiply Less Abs Subtract #0 TIME1 Multiply 0.1 SAMPLE_TIME "
              "X(0) Multiply Less Abs Subtract #36 TIME1 Multiply 0.1 SAMPLE_TIME X(36) EndList Multiply "
              "GreaterEqual TIMESEC Multiply Add -1 NPTS SAMPLE_TIME X(72)");
    auto regs = RegistrationCalls(m);
    // Variables are entered in the order the equation reads them, repeats included. SimulationTime
    // gets no entry.
    EXPECT_THAT(std::vector<std::string>(regs.begin(), regs.begin() + 6),
                ElementsAre("G1", "NZ FRACTIME", "NZ TIMESCALER", "NZ ENDTIME", "NZ TIMESCALER", "NZ ENDTIME"));
    auto output = std::find(regs.begin(), regs.end(), "G4");
    ASSERT_NE(output, regs.end());
    // The iterator entries #0 and #36 keep their places among the variables, just as in the
    // equation, while the constants 0.1 and -1 leave none.
    EXPECT_THAT(std::vector<std::string>(output, regs.end()),
                ElementsAre("G4", "NZ OUTPUT_", "NZ #0", "NZ TIME1", "NZ SAMPLE_TIME", "NZ X(0)", "NZ #36", "NZ TIME1",
                            "NZ SAMPLE_TIME", "NZ X(36)", "NZ TIMESEC", "NZ NPTS", "NZ SAMPLE_TIME", "NZ X(72)"));
}

TEST_F(TimeData, OnePointLeavesAnEmptyList) {
    QX_TIMEDATA m;
    // NPTS stays 1, so the list has no keys and closes at once. The last-point term starts at (1 -
    // 1) * 36 = 0 and alone gives the output.
    Drive(m, {"MODE=Step"});
    EXPECT_EQ(ProgramTexts(m)[3],
              "QX_Eqn6@3: Subtract OUTPUT_ Add SumList EndList Multiply GreaterEqual TIMESEC Multiply Add -1 NPTS "
              "SAMPLE_TIME X(0)");
}

// The output equation holds at the value the table gives for the time reached.
TEST_F(TimeData, OutputFollowsTheTable) {
    // TIME1 is the key of the last point reached and TIME2 the time since then. At 45 that is 36
    // and 9, so Ramp gives 20 + (30 - 20) * 9 / 36 = 22.5.
    struct Case {
        const char* mode;
        const char* timesec;
        const char* time1;
        const char* time2;
        double output;
    } cases[] = {
        {"Step", "0", "0", "0", 10},        {"Step", "50", "36", "14", 20},   {"Step", "100", "72", "28", 30},
        {"Ramp", "0", "0", "0", 10},        {"Ramp", "45", "36", "9", 22.5},  {"Ramp", "100", "72", "28", 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.timesec);
        QX_TIMEDATA m;
        Drive(m, {"NPTS=3", std::string("MODE=") + c.mode});
        Points(m);
        Set(m.TIMESEC, c.timesec);
        Set(m.TIME1, c.time1);
        Set(m.TIME2, c.time2);
        Set(m.OUTPUT_, std::to_string(c.output).c_str());
        auto programs = ztv::ReadPrograms(m.HostEquations());
        // The output equation is the last one written. Its residual is zero when OUTPUT_ holds the
        // expected value.
        EXPECT_NEAR(ztv::Evaluate(programs.equations.back().program), 0.0, 1e-12);
        // The sums over current values agree with the lists.
        const double sum = *c.mode == 'S' ? m.Sigma000000000B1C6820() : m.Sigma000000000B1C7A60();
        // The sums run over the starts 0 and 36. From 72 on they give 0, and the 30 comes from the
        // last-point term alone.
        EXPECT_NEAR(sum, std::atof(c.timesec) >= 72 ? 0.0 : c.output, 1e-12);
    }
}

TEST_F(TimeData, CountsOutOfRangeAreRefused) {
    QX_TIMEDATA m;
    control_tests::LinkGlobals(m, scaler);
    Set(m.NPTS, "100000");
    // Without this the pass would write its default of 1 over the 100000, and nothing would be
    // refused.
    m.NPTS.FixAttribute(QX_AttributeKind::Value);
    EXPECT_EQ(m.ExecuteAssignments(1, 0), tessel::control::kCountOutOfRange);
    EXPECT_TRUE(m.TIMESET.v().members().empty());
}

// Keys that name no point stop both equation passes at the library's edge with a status, the last
// error kept for the host to read once.
TEST_F(TimeData, AnErrorInsideEndsAtTheEdge) {
    QX_TIMEDATA m;
    // The user's keys replace the built ones, so X has elements for 1 and 2 but none for 0.
    const host::Outcome out = Drive(m, {"TIMESET=1,2"});
    EXPECT_EQ(out.equationCount, tessel::kLibraryError);
    EXPECT_EQ(out.written, tessel::kLibraryError);
    EXPECT_STREQ(TesselLastError(), "JacPattern of TIMEDATA: array X has no element (0)");
    EXPECT_STREQ(TesselLastError(), "");
}

}  // namespace

namespace {

// A start the user fixed at the end of the int range: the point after it lies past the range and
// reads as none, whatever the spacing (under the sanitizers a sum that wrapped would abort).
TEST_F(TimeData, AStartAtTheEndOfTheIntRangeHasNoPointAfterIt) {
    QX_TIMEDATA m;
    Drive(m, {"NPTS=3"});
    Points(m);
    Set(m.TIMESET2, "2147483647");
    // TIME1 equals the start, which switches that term on, so the result depends on how the point
    // after it is looked up.
    Set(m.TIME1, "2147483647");
    Set(m.TIME2, "18");
    // Both spacings take the next key past the int range: 2147483647 + 36 is 2147483683.
    for (const char* spacing : {"36", "2147483647"}) {
        SCOPED_TRACE(spacing);
        Set(m.SAMPLE_TIME, spacing);
        EXPECT_EQ(m.Sigma000000000B1C7A60(), 0.0);
        EXPECT_EQ(m.Sigma000000000B1C6820(), 0.0);
    }
}

}  // namespace
