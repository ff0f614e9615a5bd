// The logic gate: the gate type chosen while building, list operators over the inputs, the timers'
// and the latch's conditional equations, and the number of inputs each gate fixes.
#include <gtest/gtest.h>

#include <cfloat>

#include "control.h"

namespace {

using control_tests::Conditions;
using control_tests::ControlTest;
using control_tests::Set;
using testing_support::ProgramTexts;
using testing_support::RegistrationCalls;
using ::testing::ElementsAre;

// Drives a QX_LOGICGATE through its sizing, assignment and equation passes, then compares the
// recorded programs, conditions and nonzeros with fixed texts, or evaluates the programs as
// residuals. The text in LOGICGA picks the equations that get written, and NINPUTS sets how many
// elements of INPUT_ they read. Drive links the gate to the fixture's scaler before it runs the
// host, so it comes before the programs are read back with ReadPrograms. Evaluation uses the
// values the live object holds at that moment, so a program read once can be evaluated again after
// Set changes an input.
class LogicGate : public ControlTest {};

TEST_F(LogicGate, IndexSetRegistersBeforeItsArray) {
    QX_LOGICGATE m;
    // Constructing the gate is enough to fill the recorder; no pass has run yet. The position in
    // the list is the point here: QX_INPUT__SET1 has to stand before INPUT_, the array it indexes.
    std::vector<std::string> names;
    for (const ztv::Registration& r : ztv::Recorder().registrations) names.push_back(r.name);
    EXPECT_THAT(names, ElementsAre("ComponentList", "GLOBALTIMESCALER", "LOGICGA", "TIMESCALER", "NINPUTS",
                                   "QX_INPUT__SET1", "INPUT_", "OUTPUT_", "DURATION", "DEFAULT", "INPUTFILTER"));
}

TEST_F(LogicGate, EachGateWritesItsEquations) {
    const std::string min = "MinList INPUT_(1) INPUT_(2) EndList", max = "MaxList INPUT_(1) INPUT_(2) EndList";
    // Prefix form of OUTPUT_ - Delay(INPUT_(1), DURATION / (TIMESCALER / 60)). With TIMESCALER
    // 3600, a DURATION of 30 becomes a delay of 30 / 60 = 0.5 model time units.
    const std::string delayed = "Subtract OUTPUT_ Delay INPUT_(1) Divide DURATION Multiply 0.016666666666666666 TIMESCALER";
    struct Case {
        const char* gate;
        std::vector<std::string> programs;
        // The number after "@" is the equation's zero-based index. Programs with the same index
        // are the THEN and ELSE sides of one condition, so the Latch's QX_Eqn12 and QX_Eqn13 count
        // as one equation and QX_Eqn14 as the second.
        std::vector<std::string> conditions;
    } cases[] = {
        {"AND", {"QX_Eqn1@0: Subtract OUTPUT_ " + min}, {}},
        {"OR", {"QX_Eqn2@0: Subtract OUTPUT_ " + max}, {}},
        {"XOR", {"QX_Eqn3@0: Add OUTPUT_ Subtract " + min + " " + max}, {}},
        {"NOT", {"QX_Eqn4@0: Add OUTPUT_ Add -1.0 INPUT_(1)"}, {}},
        {"NAND", {"QX_Eqn5@0: Add OUTPUT_ Add -1.0 " + min}, {}},
        {"NOR", {"QX_Eqn6@0: Add OUTPUT_ Add -1.0 " + max}, {}},
        {"XNOR", {"QX_Eqn7@0: Subtract OUTPUT_ Add Subtract 1 " + max + " " + min}, {}},
        {"OnDelay", {"QX_Eqn8@0: " + delayed, "QX_Eqn9@0: Subtract OUTPUT_ INPUT_(1)"}, {"QX_If9 d1 0..0"}},
        {"OffDelay", {"QX_Eqn10@0: " + delayed, "QX_Eqn11@0: Subtract OUTPUT_ INPUT_(1)"}, {"QX_If11 d1 0..0"}},
        {"Latch",
         {"QX_Eqn12@0: Subtract Divide Multiply 3600 $DEFAULT TIMESCALER Multiply Divide 60 INPUTFILTER Subtract "
          "INPUT_(1) DEFAULT",
          "QX_Eqn13@0: Identity $DEFAULT", "QX_Eqn14@1: Subtract OUTPUT_ Op17 DEFAULT"},
         {"QX_If13 d1 0..0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gate);
        QX_LOGICGATE m;
        // The number of programs tells the gates apart below: a timer has two and the Latch three,
        // so neither gets NINPUTS from here. NOT has one program, like the list gates, and is
        // therefore excluded by name.
        std::vector<std::string> sets = {std::string("LOGICGA=") + c.gate};
        // The gates that leave the number of inputs to the user get two.
        if (c.programs.size() == 1 && std::string(c.gate) != "NOT") sets.push_back("NINPUTS=2");
        auto out = Drive(m, sets);
        EXPECT_EQ(ProgramTexts(m), c.programs);
        EXPECT_EQ(Conditions(m), c.conditions);
        // Counts equations, not programs: OnDelay writes two programs but contributes one
        // equation, since its branches share index 0.
        EXPECT_EQ(out.equationCount, std::string(c.gate) == "Latch" ? 2 : 1);
        EXPECT_TRUE(ztv::CheckModel(m, out.equationCount, out.written, out.patternEntries).empty());
    }
}

TEST_F(LogicGate, NonzerosRepeatEveryTermAndSkipWhatOnlyConditionsRead) {
    QX_LOGICGATE xorGate;
    // XOR names both inputs in its MinList and again in its MaxList, so each input is registered
    // twice within the single equation.
    Drive(xorGate, {"LOGICGA=XOR"});
    EXPECT_THAT(RegistrationCalls(xorGate), ElementsAre("G1", "NZ OUTPUT_", "NZ INPUT_(1)", "NZ INPUT_(2)",
                                                        "NZ INPUT_(1)", "NZ INPUT_(2)"));
    QX_LOGICGATE latch;
    // INPUT_(2) is read by the Latch's condition alone and so is missing from the nonzeros. The
    // two "COND" entries close the THEN and the ELSE branch; QX_Eqn14 comes after both and stands
    // outside the block.
    Drive(latch, {"LOGICGA=Latch"});
    EXPECT_THAT(RegistrationCalls(latch),
                ElementsAre("G1", "NZ $DEFAULT", "NZ TIMESCALER", "NZ INPUTFILTER", "NZ INPUT_(1)", "NZ DEFAULT", "COND",
                            "G1", "NZ $DEFAULT", "COND", "G1", "NZ OUTPUT_", "NZ DEFAULT"));
}

TEST_F(LogicGate, GatesFixTheirNumberOfInputs) {
    struct Case {
        const char* gate;
        // Written as "member.attribute=value@statement". NOT and the timers set VALUE and UPPER
        // from one statement, whereas XOR, XNOR and Latch use three statements in a row for VALUE,
        // LOWER and UPPER.
        std::vector<std::string> fixed;   // the gate's own assignments
    } cases[] = {
        {"AND", {}},
        {"XOR", {"NINPUTS.VALUE=2@14", "NINPUTS.LOWER=2@15", "NINPUTS.UPPER=2@16"}},
        {"NOT", {"NINPUTS.VALUE=1@17", "NINPUTS.UPPER=1@17"}},
        {"XNOR", {"NINPUTS.VALUE=2@18", "NINPUTS.LOWER=2@19", "NINPUTS.UPPER=2@20"}},
        {"OnDelay", {"NINPUTS.VALUE=1@21", "NINPUTS.UPPER=1@21"}},
        {"OffDelay", {"NINPUTS.VALUE=1@22", "NINPUTS.UPPER=1@22"}},
        {"Latch", {"NINPUTS.VALUE=2@23", "NINPUTS.LOWER=2@24", "NINPUTS.UPPER=2@25"}},
        {"nothing", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gate);
        QX_LOGICGATE m;
        control_tests::LinkGlobals(m, scaler);
        m.LOGICGA.SetFromText(QX_AttributeKind::Value, c.gate);
        // Clears the log after the gate text is set, so that what is compared below comes from the
        // single assignment round that follows.
        ztv::ClearAssignments();
        m.ExecuteAssignments(1, 0);
        std::vector<std::string> fixed;
        // Leaves out NINPUTS assignments whose statement number begins with 4. The gates' own
        // statements run from 14 to 25, so none of them is lost, and AND or an unknown gate text
        // ends up with an empty list.
        for (const std::string& a : testing_support::Assignments())
            if (a.starts_with("NINPUTS.") && a.find("@4") == std::string::npos) fixed.push_back(a);
        EXPECT_EQ(fixed, c.fixed);
    }
}

// Switching from a two-input gate to NOT leaves one input and one equation, not two contradicting ones.
TEST_F(LogicGate, SwitchingToAOneInputGateDropsTheSecondInput) {
    QX_LOGICGATE m;
    Drive(m, {"LOGICGA=XOR"});
    // Confirms the starting point: without two inputs in place, finding one input after the switch
    // would prove nothing.
    ASSERT_EQ(m.NINPUTS.v(), 2);
    m.LOGICGA.SetFromText(QX_AttributeKind::Value, "NOT");
    // Runs the same object again, so the sizes and values left by XOR are still there when NOT's
    // assignments take effect. The link to the scaler made by Drive also remains.
    auto out = host::Run(m, {});
    EXPECT_EQ(m.NINPUTS.v(), 1);
    EXPECT_EQ(m.INPUT_.Count(), 1);
    EXPECT_THAT(ProgramTexts(m), ElementsAre("QX_Eqn4@0: Add OUTPUT_ Add -1.0 INPUT_(1)"));
    EXPECT_EQ(out.equationCount, 1);
}

// With the output at the gate's value every combinational equation has residual 0.
TEST_F(LogicGate, CombinationalGatesGiveTheirTruthTables) {
    struct Case {
        const char* gate;
        double out[4];   // for inputs (0,0), (0,1), (1,0), (1,1)
    } cases[] = {{"AND", {0, 0, 0, 1}},  {"OR", {0, 1, 1, 1}},  {"XOR", {0, 1, 1, 0}},
                 {"NAND", {1, 1, 1, 0}}, {"NOR", {1, 0, 0, 0}}, {"XNOR", {1, 0, 0, 1}}};
    for (const Case& c : cases) {
        QX_LOGICGATE m;
        Drive(m, {std::string("LOGICGA=") + c.gate, "NINPUTS=2"});
        const ztv::Programs programs = ztv::ReadPrograms(m.HostEquations());
        // A reference into programs, which must therefore outlive the loop below.
        const ztv::Program& p = programs.equations.at(0).program;
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(std::string(c.gate) + " " + std::to_string(k));
            // Bit 1 of k drives the first input and bit 0 the second, in the column order of out.
            // For XOR at k = 1 the inputs are 0 and 1, and the residual is 1 + (0 - 1) = 0.
            Set(m.INPUT_(1), k & 2 ? "1" : "0");
            Set(m.INPUT_(2), k & 1 ? "1" : "0");
            Set(m.OUTPUT_, c.out[k] ? "1" : "0");
            // OUTPUT_ enters each of these equations with factor 1, so for given inputs exactly
            // one output value gives residual 0.
            EXPECT_EQ(ztv::Evaluate(p), 0.0);
        }
    }
    // One input: AND and OR pass it, NAND and NOR complement it; NOT complements.
    for (const char* gate : {"AND", "OR", "NAND", "NOR"}) {
        SCOPED_TRACE(gate);
        QX_LOGICGATE m;
        Drive(m, {std::string("LOGICGA=") + gate, "NINPUTS=1"});
        Set(m.INPUT_(1), "1");
        // The first letter separates NAND and NOR from AND and OR. For NAND with its single input
        // at 1 the residual is OUTPUT_ + (-1 + 1), which is zero for output 0.
        Set(m.OUTPUT_, gate[0] == 'N' ? "0" : "1");
        EXPECT_EQ(ztv::Evaluate(ztv::ReadPrograms(m.HostEquations()).equations.at(0).program), 0.0);
    }
}

// The condition decides which branch applies. OnDelay delays while its input is 1 and OffDelay
// while it is 0; otherwise the output follows the input at once. The Latch lets DEFAULT track
// INPUT_(1) while the condition on INPUT_(2) holds, and keeps it constant otherwise.
TEST_F(LogicGate, TimerAndLatchConditionsTestTheirInputs) {
    struct Case {
        const char* gate;
        const char* input;   // of the input the condition reads
        double holds;
    } cases[] = {{"OnDelay", "1", 1}, {"OnDelay", "0", 0}, {"OffDelay", "0", 1},
                 {"OffDelay", "1", 0}, {"Latch", "1", 1},   {"Latch", "0.5", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gate) + " " + c.input);
        QX_LOGICGATE m;
        Drive(m, {std::string("LOGICGA=") + c.gate});
        // The Latch's condition reads its second input, the timers' conditions their only one.
        Set(m.INPUT_(std::string(c.gate) == "Latch" ? 2 : 1), c.input);
        EXPECT_EQ(ztv::Evaluate(ztv::ReadPrograms(m.HostEquations()).conditions.at(0).program), c.holds);
    }
    // The latch's output is the rounded stored value.
    QX_LOGICGATE latch;
    Drive(latch, {"LOGICGA=Latch"});
    Set(latch.DEFAULT, "0.9");
    Set(latch.OUTPUT_, "1");
    // Equation returns a reference into the programs just read, so the read and the evaluation
    // have to stay in one expression; the temporary is gone after it.
    EXPECT_EQ(ztv::Evaluate(control_tests::Equation(ztv::ReadPrograms(latch.HostEquations()), "QX_Eqn14")), 0.0);
}

TEST_F(LogicGate, ListAuxiliariesOverTheCurrentInputs) {
    QX_LOGICGATE m;
    Drive(m, {"NINPUTS=2"});
    Set(m.INPUT_(1), "3");
    Set(m.INPUT_(2), "-4");
    // Called with -1 and 0, these four work over the inputs 3 and -4 and return the larger or the
    // smaller of them.
    EXPECT_EQ(m.Max000000000B1CD520(-1, 0), 3.0);
    EXPECT_EQ(m.Max000000000B1CDAE0(-1, 0), 3.0);
    EXPECT_EQ(m.Min000000000B1CC3A0(-1, 0), -4.0);
    EXPECT_EQ(m.Min000000000B1CDB20(-1, 0), -4.0);
    // With -4 as second argument the first argument comes back as the result. The Min call shows
    // that this -4 is no list value: it gives 0, although INPUT_(2) holds -4.
    EXPECT_EQ(m.Max000000000B1CD6A0(1, -4), 1.0);
    EXPECT_EQ(m.Min000000000B1CD420(0, -4), 0.0);
    // With 3 as second argument the inputs are ignored and the result is what a maximum or minimum
    // over nothing starts from: -DBL_MAX or DBL_MAX. The sign of the first argument makes no
    // difference to the Min call.
    EXPECT_EQ(m.Max000000000B1CD920(2, 3), -DBL_MAX);
    EXPECT_EQ(m.Min000000000B1CD820(2, 3), DBL_MAX);
    EXPECT_EQ(m.Min000000000B1CD820(-2, 3), DBL_MAX);
}

}  // namespace
