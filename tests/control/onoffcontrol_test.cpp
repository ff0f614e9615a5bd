// The on/off controller: members and assignments, the solution-mode call, conditional equations
// nested four deep and the building alternatives around them.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <set>

#include "control.h"

namespace {

using control_tests::Conditions;
using control_tests::ControlTest;
using control_tests::Set;
using testing_support::ProgramTexts;
using testing_support::RegistrationCalls;
using testing_support::WritingCalls;
using ::testing::ElementsAre;

// Runs a QX_ONOFFCONTROL through the host passes and checks its registrations, its assignments and
// the order in which its nested conditions are written. Drive fills the model's HostEquations;
// Structure cuts the writing calls of one equation index out of them, and ReadPrograms turns them
// into programs that can be evaluated. Yes/No options and connection flags decide while building
// which statements are written, while conditions on values such as SOLMODE, AUTOMAN or ACTION stay
// in the model and are evaluated against its current values. Whichever side is built, the
// controller contributes 11 equations in the cases checked here.
class OnOff : public ControlTest {};

// The structure of one slot's writing pass: its equations, block closings and conditions.
std::vector<std::string> Structure(const QX_ModelType& m, int slotIndex) {
    // The index is zero-based, so the controller's tenth slot is asked for as 9.
    std::vector<std::string> slot;
    bool in = false;
    for (const std::string& c : WritingCalls(m)) {
        // An "EQ" call reads "EQ name index group". The search from position 3 finds the blank
        // after the name, and stoi stops at the next blank, so "EQ QX_Eqn17 9 10" gives 9. Later
        // COND, IF and END calls carry on with the slot of the last equation seen, which is why
        // the flag is kept between rounds.
        if (c.starts_with("EQ ")) in = std::stoi(c.substr(c.find(' ', 3) + 1)) == slotIndex;
        if (in && (c.starts_with("EQ ") || c == "COND" || c.starts_with("IF ") || c.starts_with("END "))) slot.push_back(c);
    }
    return slot;
}

TEST_F(OnOff, MembersGoWithPvOrOp) {
    QX_ONOFFCONTROL m;
    const auto members = control_tests::Members();
    // The indexes below are positions in the registration order, so a member added or moved shifts
    // them. The assertion stops the test before a shorter list could be read out of range.
    ASSERT_EQ(members.size(), 32u);
    EXPECT_EQ(members[1], "GLOBALTIMESCALER|Seconds per model time unit|~");
    EXPECT_EQ(members[7], "TIMESCALER|~|~");
    EXPECT_EQ(members[10], "SP|Set point|PV");
    EXPECT_EQ(members[15], "OPMAN|Manual/initial output|OP");
    EXPECT_EQ(members[20], "PVMAX|PV range maximum|PV");
    EXPECT_EQ(members[22], "SPFILTER|~|~");
    EXPECT_EQ(members[31], "SOLMODE|~|~");
    int withPv = 0, withOp = 0;
    for (const std::string& m : members) {
        // The bar in front makes this compare the whole last field: the member gone with must be
        // PV itself, and a member merely named PV does not count.
        withPv += m.ends_with("|PV");
        withOp += m.ends_with("|OP");
    }
    EXPECT_EQ(withPv, 6);
    EXPECT_EQ(withOp, 4);
}

TEST_F(OnOff, AssignmentsAndAConnectedMeasurement) {
    struct Case {
        const char* connected;
        size_t count;
        // PV's specification as a number once the run is over: 4 while it is unconnected, 1 with a
        // connection.
        int spec;
    } cases[] = {{"false", 50, 4}, {"true", 51, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.connected);
        QX_ONOFFCONTROL m;
        Drive(m, {std::string("PV.ISCONNECTED=") + c.connected});
        auto assignments = testing_support::Assignments();
        // Connecting PV adds one assignment, and it comes last: positions 0 to 49 carry statements
        // 1 to 50 in both cases, so the additional one is statement 51.
        ASSERT_EQ(assignments.size(), c.count);
        for (size_t i = 0; i < c.count; ++i)
            EXPECT_TRUE(assignments[i].ends_with("@" + std::to_string(i + 1))) << assignments[i];
        EXPECT_EQ(int(m.PV.Spec()), c.spec);
        EXPECT_EQ(assignments[5], "TIMESCALER.VALUE=3600.0@6");
        EXPECT_EQ(assignments[9], "SP.SPEC=spec:2@10");
        EXPECT_EQ(assignments[40], "PVSF.SPEC=spec:8@41");
        EXPECT_EQ(assignments[49], "SOLMODE.VALUE=4@50");
        const auto& log = ztv::Recorder().assignments;
        // Comparing bits demands the exact double, where a printed value could hide a difference
        // in the last place. Log position 33 belongs to statement 34 and position 35 to statement
        // 36.
        EXPECT_EQ(std::bit_cast<uint64_t>(log[33].real), 0x3FA1111111111111u);   // PVFILTER, 1/30 minute
        EXPECT_EQ(std::bit_cast<uint64_t>(log[35].real), 0x3F91111111111111u);   // SPFILTER, 1/60 minute
    }
}

// Slot 10 with OP the source of a control connection: five conditions down to depth 4, written
// innermost first, three closings in a row after the innermost ELSE equation.
TEST_F(OnOff, DeepestSlotWithTheOutputConnected) {
    QX_ONOFFCONTROL m;
    auto out = Drive(m, {"OP.ISCONNECTEDASOUTPUT=true"});
    EXPECT_EQ(out.equationCount, 11);
    // Each condition yields two "COND" calls, one per branch, so five conditions give ten. The
    // three after QX_Eqn19 end the ELSE of QX_If13, the ELSE of QX_If12 and the THEN of QX_If11.
    // An "IF" appears after its THEN part, which is why the outermost QX_If10 is written after the
    // conditions nested in it.
    EXPECT_THAT(Structure(m, 9),
                ElementsAre("EQ QX_Eqn17 9 10", "COND", "IF 9 QX_If12 3", "END 9", "EQ QX_Eqn18 9 10", "COND",
                            "IF 9 QX_If13 4", "END 9", "EQ QX_Eqn19 9 10", "COND", "COND", "COND", "IF 9 QX_If11 2",
                            "END 9", "EQ QX_Eqn20 9 10", "COND", "COND", "IF 9 QX_If10 1", "END 9", "EQ QX_Eqn21 9 10",
                            "COND", "IF 9 QX_If14 2", "END 9", "EQ QX_Eqn22 9 10", "COND", "COND"));
    // The same inside-out order holds for the whole model: QX_If5 at depth 2 precedes QX_If4 at
    // depth 1, which encloses it.
    EXPECT_THAT(Conditions(m), ElementsAre("QX_If2 d1 1..1", "QX_If5 d2 8..8", "QX_If4 d1 8..8", "QX_If7 d2 8..8",
                                           "QX_If12 d3 9..9", "QX_If13 d4 9..9", "QX_If11 d2 9..9", "QX_If10 d1 9..9",
                                           "QX_If14 d2 9..9"));
}

TEST_F(OnOff, DeepestSlotWithTheOutputNotConnected) {
    QX_ONOFFCONTROL m;
    auto out = Drive(m);
    EXPECT_EQ(out.equationCount, 11);
    // Without the connection this slot is built from other statements, QX_Eqn23 to QX_Eqn27 under
    // QX_If15 to QX_If18. The outer ELSE now holds a plain equation instead of a nested condition,
    // so a single "COND" follows QX_Eqn27.
    EXPECT_THAT(Structure(m, 9),
                ElementsAre("EQ QX_Eqn23 9 10", "COND", "IF 9 QX_If17 3", "END 9", "EQ QX_Eqn24 9 10", "COND",
                            "IF 9 QX_If18 4", "END 9", "EQ QX_Eqn25 9 10", "COND", "COND", "COND", "IF 9 QX_If16 2",
                            "END 9", "EQ QX_Eqn26 9 10", "COND", "COND", "IF 9 QX_If15 1", "END 9", "EQ QX_Eqn27 9 10",
                            "COND"));
    // The slot before it has a condition in both branches of QX_If4. After QX_Eqn16 the first
    // "COND" ends the ELSE of QX_If7 and the second the ELSE of QX_If4.
    EXPECT_THAT(Structure(m, 8),
                ElementsAre("EQ QX_Eqn11 8 9", "COND", "IF 8 QX_If5 2", "END 8", "EQ QX_Eqn13 8 9", "COND", "COND",
                            "IF 8 QX_If4 1", "END 8", "EQ QX_Eqn14 8 9", "COND", "IF 8 QX_If7 2", "END 8",
                            "EQ QX_Eqn16 8 9", "COND", "COND"));
}

TEST_F(OnOff, BuildingAlternativesRegisterOnlyTheSideTaken) {
    struct Case {
        std::vector<std::string> sets;
        std::vector<std::string> present, absent;
    } cases[] = {
        {{}, {"QX_Eqn4", "QX_Eqn11", "QX_Eqn14", "QX_Eqn28"}, {"QX_Eqn5", "QX_Eqn12", "QX_Eqn15", "QX_Eqn29", "QX_Eqn17"}},
        {{"SPCLIPPING=No", "PVTRACK=No", "OPCLIPPING=No"},
         {"QX_Eqn5", "QX_Eqn12", "QX_Eqn15", "QX_Eqn29"},
         {"QX_Eqn4", "QX_Eqn11", "QX_Eqn14", "QX_Eqn28"}},
    };
    for (const Case& c : cases) {
        QX_ONOFFCONTROL m;
        auto out = Drive(m, c.sets);
        // Both sides of an alternative fill the same slots, so the count stays at 11 although the
        // names differ.
        EXPECT_EQ(m.localEqnCount, 11);
        EXPECT_EQ(out.written, 11);
        std::set<std::string> names;
        for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations) names.insert(e.name);
        for (const std::string& n : c.present) EXPECT_TRUE(names.count(n)) << n;
        for (const std::string& n : c.absent) EXPECT_FALSE(names.count(n)) << n;
    }
}

TEST_F(OnOff, ProgramsConstantsAndNonzeros) {
    QX_ONOFFCONTROL m;
    Drive(m, {"OP.ISCONNECTEDASOUTPUT=true"});
    auto texts = ProgramTexts(m);
    EXPECT_EQ(texts[0], "QX_Eqn1@0: SOLMODE");   // the procedure's output
    std::vector<int> ids;
    // The cast below is dereferenced unchecked, so it relies on this test of the kind.
    for (const ztv::HostCall& c : m.HostEquations().writing)
        if (c.kind == ztv::HostCall::AddProcEquation)
            ids.push_back(dynamic_cast<const QX_ProcedureEquationType*>(c.equation())->StatementId());
    EXPECT_THAT(ids, ElementsAre(QX_ONOFFCONTROL::Statements::SolutionMode.site));
    // Prefix form of a first-order lag: 60 * PVFILTER * $PVSF / TIMESCALER + PVSF - PVS = 0. With
    // PVFILTER 1/30 and TIMESCALER 3600 the time constant is 60 / 30 / 3600 = 1/1800 of a time
    // unit, that is 2 seconds. It is the ninth program but has index 7, since the two branches of
    // QX_If2 share an index.
    EXPECT_EQ(texts[8], "QX_Eqn10@7: Add Divide Multiply 60.0 Multiply PVFILTER $PVSF TIMESCALER Subtract PVSF PVS");
    auto programs = ztv::ReadPrograms(m.HostEquations());
    const ztv::Program& toMinimum = control_tests::Equation(programs, "QX_Eqn18");
    // These bits are one step above the double nearest to 0.036, so a program holding the plain
    // literal 0.036 would not match.
    EXPECT_EQ(std::bit_cast<uint64_t>(toMinimum.tokens[4]->real()), 0x3FA26E978D4FDF3Cu);
    EXPECT_EQ(ztv::PrefixText(control_tests::Condition(programs, "QX_If2")),
              "And Equal \"Yes\" PVCLIPPING Greater Abs Add -1.0 SOLMODE TOL");
    auto regs = RegistrationCalls(m);
    auto scaled = std::find(regs.begin(), regs.end(), "G2");
    // Guards the range below, which starts at this entry. PVMIN occurs twice in the equation and
    // is therefore registered twice.
    ASSERT_NE(scaled, regs.end());
    EXPECT_THAT(std::vector<std::string>(scaled, scaled + 7),
                ElementsAre("G2", "NZ PVS", "NZ PV", "NZ PVMIN", "NZ PVMAX", "NZ PVMIN", "COND"));
    // Terms of conditions register nothing: SOLMODE only as the procedure's output.
    EXPECT_EQ(std::count(regs.begin(), regs.end(), "NZ SOLMODE"), 0);
    EXPECT_EQ(std::count(regs.begin(), regs.end(), "NZ AUTOMAN"), 0);
    // The many "NZ" entries of the ordinary equations do not enter this count; the procedure's one
    // output does.
    EXPECT_EQ(m.nonZeroCount, 1);
}

// Values of the conditions at the edges the controller's law names.
TEST_F(OnOff, ConditionsSelectTheLawsBranches) {
    QX_ONOFFCONTROL m;
    Drive(m, {"OP.ISCONNECTEDASOUTPUT=true"});
    // Read once: the lambda evaluates these programs against the values m holds at the time of the
    // call, so a Set in between changes the result.
    auto programs = ztv::ReadPrograms(m.HostEquations());
    auto value = [&](const char* name) { return ztv::Evaluate(control_tests::Condition(programs, name)); };
    // |SOLMODE - 1| equal to TOL counts as steady state; clipping of PVS is then off.
    Set(m.SOLMODE, "1.0001");
    Set(m.TOL, std::to_string(std::fabs(m.SOLMODE.v() - 1.0)).c_str());
    EXPECT_EQ(value("QX_If4"), 0.0);
    EXPECT_EQ(value("QX_If2"), 0.0);
    Set(m.SOLMODE, "4");
    EXPECT_EQ(value("QX_If4"), 1.0);
    EXPECT_EQ(value("QX_If2"), 1.0);
    // Clipping needs both halves of the condition. SOLMODE is still 4 here, so the option alone
    // turns it off.
    Set(m.PVCLIPPING, "No");
    EXPECT_EQ(value("QX_If2"), 0.0);
    // AUTOMAN 0.5: the set point behaves as in automatic, the output as in manual.
    Set(m.AUTOMAN, "0.5");
    EXPECT_EQ(value("QX_If5"), 0.0);
    EXPECT_EQ(value("QX_If11"), 0.0);
    EXPECT_EQ(value("QX_If14"), 0.0);
    Set(m.AUTOMAN, "1");
    EXPECT_EQ(value("QX_If5"), 1.0);
    // Outside the dead band with no error, or with an unknown action, the output goes to OPMAX.
    Set(m.DBLOWS, "0");
    Set(m.DBHIS, "0");
    Set(m.SPS, "50");
    Set(m.PVSF, "50");
    EXPECT_EQ(value("QX_If12"), 0.0);
    EXPECT_EQ(value("QX_If13"), 0.0);
    // The error is SPS - PVSF = 50 - 40. QX_If13 holds for it under the default action, which
    // behaves as "Direct", and fails once ACTION is "Reverse".
    Set(m.PVSF, "40");   // error +10
    EXPECT_EQ(value("QX_If13"), 1.0);
    Set(m.ACTION, "Reverse");
    EXPECT_EQ(value("QX_If13"), 0.0);
    Set(m.PVSF, "60");   // error -10
    EXPECT_EQ(value("QX_If13"), 1.0);
    // PVSF stays at 60, for which "Reverse" has just held, so the change of the result comes from
    // ACTION alone.
    Set(m.ACTION, "Other");
    EXPECT_EQ(value("QX_If13"), 0.0);
    // Inside the band.
    Set(m.DBLOWS, "1");
    Set(m.DBHIS, "1");
    // The deviation of 0.5 lies within the band of 1 on either side. ACTION still holds "Other",
    // so the band test does not depend on a known action.
    Set(m.PVSF, "50.5");
    EXPECT_EQ(value("QX_If12"), 1.0);
}

}  // namespace
