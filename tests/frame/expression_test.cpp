// The expression-program format, shown on small container types that exist only here: conditional
// equations at every depth, lists over sets, equations over sets, names and normal forms.
#include <gtest/gtest.h>

#include <vector>

#include "support.h"
#include "tessel/frame/arrays.h"
#include "tessel/frame/container.h"
#include "tessel/types/real_variables.h"

using testing_support::HostTest;
using testing_support::ProgramTexts;
using testing_support::RegistrationCalls;
using testing_support::RunEquations;
using testing_support::WritingCalls;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using tessel::frame::EquationWriter;

namespace {

// A component-keyed array of power variables.
using PowerArray = QX_ARRAY_S<QX_POWER, QX_POWER>;

// Adds the names one at a time in the order given. The expected programs below rely on that order,
// since the lists write their operands in the order of the set's members.
QX_SetValue Members(std::initializer_list<const char*> names) {
    QX_SetValue s;
    for (const char* n : names) s += n;
    return s;
}

// ---- the comparison example: a build-time branch around one conditional equation ----------------

#define COMPARE_MEMBERS(M)                             \
    M(QX_REALVARIABLE,    INPUT1,  "Input 1", 0)       \
    M(QX_REALVARIABLE,    INPUT2,  "Input 2", 0)       \
    M(QX_REALVARIABLE,    OUTPUT_, "Output",  0)       \
    M(QX_STRINGPARAMETER, OP,      "Operator", 0)

// The operator text is looked at while the equations are being built, and the inputs are compared
// by a condition that goes into the host's program. With OP at "GT" the model says OUTPUT_ = 1
// where INPUT1 > INPUT2 and OUTPUT_ = 0 elsewhere.
class QX_TESTCOMPARE : public QX_GENERICMODEL {
    QX_CONTAINER(QX_TESTCOMPARE, QX_GENERICMODEL, COMPARE_MEMBERS)
    void Equations(EquationWriter& e) {
        // The comparison ignores case, so the "gt" set by the first test takes this branch. With
        // "LT" nothing in the body runs, and neither the registering pass nor the writing pass
        // sees an equation.
        if (KWValue::CompareCI(e.val(OP), "GT") == 0) {   // the if-statement numbered 1
            // The two parts are alternatives for one equation: both get the same index and group,
            // and together they raise the count by one. The first part is the residual -1.0 +
            // OUTPUT_, the second is OUTPUT_ itself.
            e.cond(2, [&] { e.put(Greater, INPUT1, INPUT2); },
                   [&] { e.eq(1, 1, Add, -1.0, OUTPUT_); },
                   [&] { e.eq(2, 1, Identity, OUTPUT_); });
        }
    }
};
QX_CONTAINER_DEFINE(QX_TESTCOMPARE, "Model", "TESTCOMPARE", COMPARE_MEMBERS)

class Expressions : public HostTest {};

TEST_F(Expressions, ComparisonExampleWritesTheExactCallSequence) {
    QX_TESTCOMPARE m;
    m.OP.SetFromText(QX_AttributeKind::Value, "gt");
    // Both passes start from what the base class reports, here five equations. The model's own
    // equation therefore gets index 5, counted from zero, and both totals come to 5 + 1 = 6. Group
    // numbers run separately: the last one used is given as 30, so this equation opens 31.
    stratum::TestHooks().setUpEquations = 5;
    stratum::TestHooks().jacPattern = 5;
    auto pass = RunEquations(m, 30);
    EXPECT_TRUE(pass.problems.empty()) << ::testing::PrintToString(pass.problems);
    EXPECT_EQ(pass.registered, 6);
    EXPECT_EQ(m.localEqnCount, 1);
    EXPECT_EQ(pass.written, 6);
    // The condition is written after the THEN program, between the first COND and the END, and the
    // ELSE program follows it. A reader of the calls therefore meets the THEN equation before it
    // knows the condition.
    EXPECT_THAT(WritingCalls(m),
                ElementsAre("EQ QX_Eqn1 5 31", "Add@5", "-1.0@5", "OUTPUT_@5", "COND", "IF 5 QX_If2 1", "Greater@5",
                            "INPUT1@5", "INPUT2@5", "END 5", "EQ QX_Eqn2 5 31", "Identity@5", "OUTPUT_@5", "COND"));
    // Each part registers its own entries under group 31. INPUT1 and INPUT2 occur only in the
    // condition and leave no entry here.
    EXPECT_THAT(RegistrationCalls(m), ElementsAre("G31", "NZ OUTPUT_", "COND", "G31", "NZ OUTPUT_", "COND"));
}

// The branch in Equations is decided again in both passes, so an operator other than GT must leave
// both logs without a call of the model's own.
TEST_F(Expressions, UntakenBuildTimeBranchRegistersNothing) {
    QX_TESTCOMPARE m;
    m.OP.SetFromText(QX_AttributeKind::Value, "LT");
    auto pass = RunEquations(m, 30);
    EXPECT_EQ(pass.registered, 0);
    EXPECT_TRUE(RegistrationCalls(m).empty());
    EXPECT_THAT(WritingCalls(m), ElementsAre());
    // The last group stays at the 30 passed in, because a group number is used up only when an
    // equation is registered.
    EXPECT_EQ(QX_ModelType::m_stLastGroup, 30);
}

// ---- nesting to depth four, and a THEN part of two equations ------------------------------------

#define NEST_MEMBERS(M)                          \
    M(QX_REALVARIABLE, X, "X", 0)                \
    M(QX_REALVARIABLE, Y, "Y", 0)                \
    M(QX_REALVARIABLE, MODE, "Mode", 0)

// The first statement is a tree of five conditions. 10 holds 11 in its THEN part and 14 in its
// ELSE part, 11 holds 12, and 12 holds 13 in its ELSE part. Its six equations are alternatives for
// a single index. The second statement, condition 15, has two equations in each part and so takes
// two indices.
class QX_TESTNEST : public QX_GENERICMODEL {
    QX_CONTAINER(QX_TESTNEST, QX_GENERICMODEL, NEST_MEMBERS)
    void Equations(EquationWriter& e) {
        // The returned lambda runs after modeIs has returned, so k has to be captured by value; a
        // reference to the parameter would dangle by then. The writer outlives the calls and can
        // stay a reference.
        auto modeIs = [&](int k) { return [&e, this, k] { e.put(Equal, MODE, k); }; };
        e.cond(10, modeIs(1),
               [&] {
                   e.cond(11, modeIs(2),
                          [&] {
                              e.cond(12, modeIs(3), [&] { e.eq(1, 1, Identity, X); },
                                     [&] {
                                         // This is the deepest level, reached through THEN, THEN
                                         // and ELSE. Equation 3 holds only if MODE is 1, 2, 3 and
                                         // 4 in none of the ways tested before it fail to lead
                                         // here, so the nest checks structure and not a meaningful
                                         // model.
                                         e.cond(13, modeIs(4), [&] { e.eq(2, 1, Add, -1.0, X); },
                                                [&] { e.eq(3, 1, Subtract, X, Y); });
                                     });
                          },
                          [&] { e.eq(4, 1, Negate, X); });
               },
               [&] {
                   e.cond(14, modeIs(5), [&] { e.eq(5, 1, Add, X, Y); }, [&] { e.eq(6, 1, Identity, Y); });
               });
        // A THEN part of two equations.
        e.cond(15, [&] { e.put(Greater, X, Y); },
               [&] {
                   // The parts pair up by position: equation 7 shares its index with 9, and 8
                   // shares its index with 10. All four belong to group 2.
                   e.eq(7, 2, Subtract, X, 1.0);
                   e.eq(8, 2, Subtract, Y, 2.0);
               },
               [&] {
                   e.eq(9, 2, Identity, X);
                   e.eq(10, 2, Identity, Y);
               });
    }
};
QX_CONTAINER_DEFINE(QX_TESTNEST, "Model", "TESTNEST", NEST_MEMBERS)

TEST_F(Expressions, NestingToDepthFourSharesOneIndex) {
    QX_TESTNEST m;
    // Three base equations move the model's first index to 3. The whole nest then sits at index 3,
    // and condition 15 covers indices 4 to 5.
    stratum::TestHooks().jacPattern = 3;
    stratum::TestHooks().setUpEquations = 3;
    auto pass = RunEquations(m);
    EXPECT_TRUE(pass.problems.empty()) << ::testing::PrintToString(pass.problems);
    auto programs = ztv::ReadPrograms(m.HostEquations());

    std::vector<std::string> conditions;
    // Conditions come out in the order they were written. As a condition follows its THEN part,
    // one nested in a THEN part precedes its parent, and one nested in an ELSE part comes after
    // it. This puts 12 before 13, then 11 and 10, with 14 after 10.
    for (const auto& c : programs.conditions)
        conditions.push_back(c.name + " d" + std::to_string(c.depth) + " " + std::to_string(c.first) + ".." +
                             std::to_string(c.index));
    EXPECT_THAT(conditions, ElementsAre("QX_If12 d3 3..3", "QX_If13 d4 3..3", "QX_If11 d2 3..3", "QX_If10 d1 3..3",
                                        "QX_If14 d2 3..3", "QX_If15 d1 4..5"));

    std::vector<std::string> equations;
    for (const auto& eq : programs.equations) equations.push_back(eq.name + "@" + std::to_string(eq.index));
    EXPECT_THAT(equations, ElementsAre("QX_Eqn1@3", "QX_Eqn2@3", "QX_Eqn3@3", "QX_Eqn4@3", "QX_Eqn5@3", "QX_Eqn6@3",
                                       "QX_Eqn7@4", "QX_Eqn8@5", "QX_Eqn9@4", "QX_Eqn10@5"));

    // Three AddConditional calls in a row after the deepest ELSE equation.
    auto calls = WritingCalls(m);
    // The offset of 4 below skips the EQ call and the tokens Subtract, X and Y. The first COND
    // then closes the ELSE part of 13, the second the ELSE part of 12, and the third the THEN part
    // of 11, whose condition comes next.
    auto third = std::find(calls.begin(), calls.end(), "EQ QX_Eqn3 3 1");
    ASSERT_NE(third, calls.end());
    EXPECT_THAT(std::vector<std::string>(third + 4, third + 8), ElementsAre("COND", "COND", "COND", "IF 3 QX_If11 2"));

    // The pair of parts counts once: two indices for the second statement, one for the first.
    EXPECT_EQ(m.localEqnCount, 3);
    // Three from the base and three of the model's own, although ten equation programs were
    // written.
    EXPECT_EQ(pass.written, 6);
}

// With no base equations the nest has index 0, and the second statement has 1 and 2. The ELSE part
// goes back to index 1 after the THEN part has reached 2. The IF call names the first index of the
// range, while the condition's tokens and its END carry the last.
TEST_F(Expressions, ThenPartOfTwoEquationsReusesItsIndices) {
    QX_TESTNEST m;
    RunEquations(m);
    auto calls = WritingCalls(m);
    auto start = std::find(calls.begin(), calls.end(), "EQ QX_Eqn7 1 2");
    ASSERT_NE(start, calls.end());
    EXPECT_THAT(std::vector<std::string>(start, calls.end()),
                ElementsAre("EQ QX_Eqn7 1 2", "Subtract@1", "X@1", "1.0@1", "EQ QX_Eqn8 2 2", "Subtract@2", "Y@2",
                            "2.0@2", "COND", "IF 1 QX_If15 1", "Greater@2", "X@2", "Y@2", "END 2", "EQ QX_Eqn9 1 2",
                            "Identity@1", "X@1", "EQ QX_Eqn10 2 2", "Identity@2", "Y@2", "COND"));
}

TEST_F(Expressions, ConditionsSelectTheEquationThatHolds) {
    QX_TESTNEST m;
    RunEquations(m);
    auto programs = ztv::ReadPrograms(m.HostEquations());
    // MODE is set after the programs were read, so Evaluate has to fetch the value from the
    // variable itself. Position 0 is condition 12 and position 1 is condition 13, following the
    // order of writing.
    m.MODE.SetFromText(QX_AttributeKind::Value, "3");
    // QX_If12 (MODE == 3) holds, QX_If13 (MODE == 4) does not.
    EXPECT_EQ(ztv::Evaluate(programs.conditions[0].program), 1.0);
    EXPECT_EQ(ztv::Evaluate(programs.conditions[1].program), 0.0);
}

// ---- lists and equations over sets ----------------------------------------------------------------

#define LISTS_MEMBERS(M)                                                          \
    M(PowerArray,    X,      "Fractions", 0, QX_SizedBy(X.SetDim(m_ComponentList))) \
    M(QX_STRINGSET,  PAIRS,  "Second set", 0)                                     \
    M(QX_STRINGSET,  NOTHING, "Empty set", 0)                                     \
    M(QX_INTEGERSET, POINTS, "Points", 0)                                         \
    M(QX_POWER,      W,      "Power", 0)

// Shows the loops a program can contain. A list writes its operator, the operands its body puts,
// and EndList, all within one equation. A plain forEach writes nothing of its own: inside an
// operand it repeats terms, and around a statement it repeats whole equations.
class QX_TESTLISTS : public QX_GENERICMODEL {
    QX_CONTAINER(QX_TESTLISTS, QX_GENERICMODEL, LISTS_MEMBERS)
    void Equations(EquationWriter& e) {
        const QX_SetValue& components = e.val(m_ComponentList.Components());
        // Closure: the fractions sum to one.
        e.eq(1, 1, Add, -1.0, [&] {
            // With the components A, B and C this puts three operands between SumList and EndList.
            // The sum is the second operand of the Add, so the residual is -1 plus the sum.
            e.list<QX_StringSetIter>(SumList, components, [&](QX_StringSetIter& c) { e.put(X(e.val(c))); });
        });
        // A double sum: one operand per pair, one EndList.
        e.eq(2, 2, Subtract, W, [&] {
            // Only the outer loop is a list; a second one inside would write its own SumList and
            // EndList for each component. Three components times two pairs give six operands, with
            // X("A") twice before the first X("B").
            e.list<QX_StringSetIter>(SumList, components, [&](QX_StringSetIter& c) {
                e.forEach<QX_StringSetIter>(e.val(PAIRS), [&](QX_StringSetIter&) { e.put(X(e.val(c))); });
            });
        });
        // A sum over an empty set.
        e.eq(3, 3, Identity, [&] {
            // The body is not called, but SumList and EndList are still written. Identity
            // therefore keeps its one operand and the equation keeps its index.
            e.list<QX_StringSetIter>(SumList, e.val(NOTHING), [&](QX_StringSetIter&) { e.put(W); });
        });
        // An equation over an empty set registers nothing; over the components, one per member.
        e.forEach<QX_StringSetIter>(e.val(NOTHING), [&](QX_StringSetIter&) { e.eq(4, 4, Identity, W); });
        // A text as the first argument is used as the name unchanged, whereas a number n gives
        // QX_Eqn followed by n. The three equations share the name "Fraction" and differ by index,
        // 3 to 5.
        e.forEach<QX_StringSetIter>(components, [&](QX_StringSetIter& c) { e.eq("Fraction", 5, Identity, X(e.val(c))); });
        // A conditional equation inside a loop over an integer set, the member as a number.
        e.forEach<QX_IntegerSetIter>(e.val(POINTS), [&](QX_IntegerSetIter& i) {
            // Each turn of the loop makes a new conditional equation with an index of its own: 6
            // for the member 2 and 7 for the member 7. The statement numbers stay the same, so the
            // names repeat.
            e.cond(1, [&] { e.put(Less, W, i); }, [&] { e.eq(6, 6, Subtract, W, i); },
                   [&] { e.eq(7, 6, Identity, W); });
        });
    }
};
QX_CONTAINER_DEFINE(QX_TESTLISTS, "Model", "TESTLISTS", LISTS_MEMBERS)

class Lists : public HostTest {
protected:
    // The model is built once the host fixture is ready, and its sets are filled before any test
    // body runs.
    void SetUp() override {
        HostTest::SetUp();
        m = new QX_TESTLISTS;
        m->m_ComponentList.Components().HostSetContents(Members({"A", "B", "C"}));
        m->PAIRS.HostSetContents(Members({"p", "q"}));
        QX_SetValue points;
        points += 2;
        points += 7;
        m->POINTS.HostSetContents(points);
        // This has to come after the component list is filled, since X takes its dimension from
        // that list and would otherwise have no elements for A, B and C.
        m->SetDims();
    }
    // The model goes first, while the host fixture it was created under is still up.
    void TearDown() override {
        delete m;
        HostTest::TearDown();
    }
    // Held by pointer because a fixture's members are constructed before SetUp is called, which
    // would be before HostTest::SetUp.
    QX_TESTLISTS* m = nullptr;
};

TEST_F(Lists, ProgramsOverSets) {
    auto pass = RunEquations(*m);
    EXPECT_TRUE(pass.problems.empty()) << ::testing::PrintToString(pass.problems);
    EXPECT_THAT(ProgramTexts(*m),
                ElementsAre("QX_Eqn1@0: Add -1.0 SumList X(\"A\") X(\"B\") X(\"C\") EndList",
                            "QX_Eqn2@1: Subtract W SumList X(\"A\") X(\"A\") X(\"B\") X(\"B\") X(\"C\") X(\"C\") EndList",
                            "QX_Eqn3@2: Identity SumList EndList", "Fraction@3: Identity X(\"A\")",
                            "Fraction@4: Identity X(\"B\")", "Fraction@5: Identity X(\"C\")",
                            "QX_Eqn6@6: Subtract W #2", "QX_Eqn7@6: Identity W", "QX_Eqn6@7: Subtract W #7",
                            "QX_Eqn7@7: Identity W"));
    // The constant -1.0 of the closure leaves no entry, so its group is followed directly by the
    // three fractions.
    auto regs = RegistrationCalls(*m);
    EXPECT_THAT(std::vector<std::string>(regs.begin(), regs.begin() + 4), ElementsAre("G1", "NZ X(\"A\")", "NZ X(\"B\")", "NZ X(\"C\")"));
    // No group 4: the statement over the empty set opened none.
    EXPECT_EQ(std::count(regs.begin(), regs.end(), "G4"), 0);
    // One group is opened for each of the three components, and all of them bear the same number
    // from the statement.
    EXPECT_EQ(std::count(regs.begin(), regs.end(), "G5"), 3);
    // The loop member counts as an entry where it stands in an equation, as in equation 6. Its use
    // in the condition adds none, which is why 7 appears once.
    EXPECT_EQ(std::count(regs.begin(), regs.end(), "NZ #7"), 1);
    // Three single equations, three fractions and two conditional pairs: 3 + 3 + 2.
    EXPECT_EQ(pass.registered, 8);
}

// Both turns write condition 1 with its own member. If the iterator were read only after the loop,
// the two programs could not differ.
TEST_F(Lists, ConditionInALoopUsesTheMember) {
    RunEquations(*m);
    auto programs = ztv::ReadPrograms(m->HostEquations());
    ASSERT_EQ(programs.conditions.size(), 2u);
    EXPECT_EQ(ztv::PrefixText(programs.conditions[0].program), "Less W #2");
    EXPECT_EQ(ztv::PrefixText(programs.conditions[1].program), "Less W #7");
}

// The values 0.5, 0.25 and 0.25 are exact in binary, so -1.0 plus their sum is exactly zero.
TEST_F(Lists, ClosureMeansTheFractionsSumToOne) {
    RunEquations(*m);
    (*m).X("A").SetFromText(QX_AttributeKind::Value, "0.5");
    (*m).X("B").SetFromText(QX_AttributeKind::Value, "0.25");
    (*m).X("C").SetFromText(QX_AttributeKind::Value, "0.25");
    auto programs = ztv::ReadPrograms(m->HostEquations());
    EXPECT_DOUBLE_EQ(ztv::Evaluate(programs.equations[0].program), 0.0);
}

TEST_F(Lists, EmptyComponentListGivesAnEmptyClosure) {
    m->m_ComponentList.Components().HostSetContents(QX_SetValue());
    // SetUp has already sized X for three components, so the dimensions must be taken again after
    // the set is replaced and before the equations are run.
    m->SetDims();
    auto pass = RunEquations(*m);
    EXPECT_TRUE(pass.problems.empty()) << ::testing::PrintToString(pass.problems);
    EXPECT_EQ(ProgramTexts(*m)[0], "QX_Eqn1@0: Add -1.0 SumList EndList");
}

// ---- normal forms, constants, derivatives and names --------------------------------------------

#define FORMS_MEMBERS(M)                   \
    M(QX_POWER, A, "A", 0)                 \
    M(QX_POWER, B, "B", 0)                 \
    M(QX_POWER, C, "C", 0)

// Every statement is a residual in prefix order that is to be zero; the comments at the lines give
// the equation solved for. Operators take the operands that follow them, so Add, A, Subtract, C, B
// reads as A + (C - B).
class QX_TESTFORMS : public QX_GENERICMODEL {
    QX_CONTAINER(QX_TESTFORMS, QX_GENERICMODEL, FORMS_MEMBERS)
    void Equations(EquationWriter& e) {
        e.eq("Held_at_zero", 1, Identity, A);                    // A = 0
        e.eq(2, 1, Add, -1.0, A);                                // A = 1
        e.eq(3, 2, Add, A, Subtract, C, B);                      // A = B - C
        e.eq(4, 2, Add, A, Add, -1.0, C);                        // A = 1 - C
        e.eq(5, 2, Add, A, B);                                   // A = -B
        e.eq(6, 3, Negate, Multiply, A, B);                      // -(A * B) = 0
        e.eq(7, 3, Subtract, A, Multiply, B, 3600);              // an integer constant
        e.eq(8, 3, Subtract, A, Multiply, B, 3600.0);            // a real constant
        e.eq(9, 4, Identity, A.DERIVATIVE());                    // a derivative held at zero
        // Max takes two operands here and needs no EndList, unlike MaxList.
        e.eq(10, 4, Subtract, A, Max, B, C);
    }
};
QX_CONTAINER_DEFINE(QX_TESTFORMS, "Model", "TESTFORMS", FORMS_MEMBERS)

TEST_F(Expressions, NormalFormsConstantsAndNames) {
    QX_TESTFORMS m;
    auto pass = RunEquations(m);
    EXPECT_TRUE(pass.problems.empty()) << ::testing::PrintToString(pass.problems);
    EXPECT_THAT(ProgramTexts(m),
                ElementsAre("Held_at_zero@0: Identity A", "QX_Eqn2@1: Add -1.0 A", "QX_Eqn3@2: Add A Subtract C B",
                            "QX_Eqn4@3: Add A Add -1.0 C", "QX_Eqn5@4: Add A B", "QX_Eqn6@5: Negate Multiply A B",
                            "QX_Eqn7@6: Subtract A Multiply B 3600", "QX_Eqn8@7: Subtract A Multiply B 3600.0",
                            "QX_Eqn9@8: Identity $A", "QX_Eqn10@9: Subtract A Max B C"));
    auto regs = RegistrationCalls(m);
    // The derivative is an entry separate from the variable A, marked by the dollar sign, and only
    // equation 9 uses it.
    EXPECT_EQ(std::count(regs.begin(), regs.end(), "NZ $A"), 1);
    // The integer and real constants are different terms.
    auto programs = ztv::ReadPrograms(m.HostEquations());
    // The last token is the constant in both programs. Position 6 is QX_Eqn7, written with 3600,
    // and position 7 is QX_Eqn8, written with 3600.0.
    EXPECT_EQ(programs.equations[6].program.tokens.back()->kind, ztv::HostCall::TermInt);
    EXPECT_EQ(programs.equations[7].program.tokens.back()->kind, ztv::HostCall::TermReal);
}

TEST_F(Expressions, ResidualsOfTheNormalForms) {
    QX_TESTFORMS m;
    RunEquations(m);
    m.A.SetFromText(QX_AttributeKind::Value, "2");
    m.B.SetFromText(QX_AttributeKind::Value, "5");
    m.C.SetFromText(QX_AttributeKind::Value, "3");
    auto programs = ztv::ReadPrograms(m.HostEquations());
    // The positions count from zero, so 2 stands for QX_Eqn3. With A = 2, B = 5 and C = 3 it gives
    // 2 + (3 - 5) = 0, position 3 gives 2 + (-1 + 3) = 4, and position 9 gives 2 - max(5, 3) = -3.
    // QX_Eqn8 and the derivative equation are left out.
    struct Case {
        size_t equation;
        double residual;
    } cases[] = {{0, 2.0}, {1, 1.0}, {2, 0.0}, {3, 4.0}, {4, 7.0}, {5, -10.0}, {6, 2.0 - 18000.0}, {9, -3.0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ztv::Evaluate(programs.equations[c.equation].program), c.residual) << programs.equations[c.equation].name;
}

// Running the same model twice must leave ten equations and not twenty. The writing pass begins
// with a reset, which drops what an earlier run wrote.
TEST_F(Expressions, JacPatternStartsFromResetExpressions) {
    QX_TESTFORMS m;
    RunEquations(m);
    RunEquations(m);
    EXPECT_EQ(ztv::ReadPrograms(m.HostEquations()).equations.size(), 10u);
    EXPECT_EQ(m.HostEquations().writing.front().kind, ztv::HostCall::ResetExpressions);
}

}  // namespace

// ---- internal index sets: registered before their array, filled in both passes ----------------

namespace {

using OptionalPower = QX_ARRAY_I<QX_POWER, QX_POWER>;

// SUB is listed before the set that indexes it, yet the set is registered first, as the array
// depends on it. The null label of the set shows up as "~" in the registrations.
#define OPTIONAL_MEMBERS(M)                                                                    \
    M(QX_STRINGPARAMETER, SWITCH, "Switch", 0)                                                 \
    M(OptionalPower, SUB, "Optional power", 0, QX_IndexedBy1(QX_SUB_SET1, SUB.SetDim(QX_SUB_SET1))) \
    M(QX_INTEGERSET, QX_SUB_SET1, nullptr, 0, QX_IndexSetOption)

// The size of SUB depends on SWITCH, which is itself assigned by the model. The index set is
// therefore filled twice, before and after the value assignments, and the second filling sees the
// final text.
class QX_TESTOPTIONAL : public QX_GENERICMODEL {
    QX_CONTAINER(QX_TESTOPTIONAL, QX_GENERICMODEL, OPTIONAL_MEMBERS)
    void IndexSets(tessel::frame::Assigner& a) {
        bool on = KWValue::CompareCI(SWITCH, "Yes") == 0;
        // The arguments are the bounds of a range: 1 to 1 gives the set {1}, and 1 to 0 gives the
        // empty set.
        a.indexSet(1, QX_SUB_SET1, on ? QX_IntSetValue(1, 1) : QX_IntSetValue(1, 0));
    }
    void Assignments(tessel::frame::Assigner& a) { a.set(2, SWITCH, "Yes"); }
};
QX_CONTAINER_DEFINE(QX_TESTOPTIONAL, "Model", "TESTOPTIONAL", OPTIONAL_MEMBERS)

class IndexSets : public HostTest {};

TEST_F(IndexSets, RegisteredBeforeTheirArrayAndRefilledInPassOne) {
    QX_TESTOPTIONAL m;
    EXPECT_THAT(testing_support::Registrations(),
                ElementsAre("|ComponentList|Component list|0|-", "|SWITCH|Switch|0|-", "|QX_SUB_SET1|~|0|-",
                            "|SUB|Optional power|0|-"));
    // Nothing has been assigned yet, so the index set is empty and SUB gets no elements.
    m.SetDims();
    EXPECT_EQ(m.SUB.Count(), 0);
    m.ExecuteAssignments(3, 2);
    std::vector<std::string> passes;
    for (const auto& a : ztv::Recorder().assignments)
        passes.push_back(a.attribute + (a.pass ? " pass " + std::to_string(*a.pass) : ""));
    EXPECT_THAT(passes, ElementsAre("INDEXSET pass 0", "VALUE", "INDEXSET pass 1"));
    // In pass 0 SWITCH does not hold "Yes" yet and the set comes out empty. Statement 2 then
    // assigns the text, and pass 1 fills the set with {1}.
    EXPECT_THAT(testing_support::Assignments(),
                ElementsAre("QX_SUB_SET1.INDEXSET={}@1", "SWITCH.VALUE=\"Yes\"@2", "QX_SUB_SET1.INDEXSET={1}@1"));
    // The assignments changed only the set; this call builds the element SUB(1) from it.
    m.SetDims();
    ASSERT_EQ(m.SUB.Count(), 1);
    EXPECT_NE(m.SUB.Find(1), nullptr);
    EXPECT_EQ(ztv::PathOf(m.SUB.Find(1)), "SUB(1)");
}

// ---- the expression layer: every form writes the tokens the list of them writes ------------------

#define WAYS_MEMBERS(M)                        \
    M(QX_POWER,           A,      "A", 0)      \
    M(QX_POWER,           B,      "B", 0)      \
    M(QX_POWER,           C,      "C", 0)      \
    M(QX_STRINGPARAMETER, TEXT,   "Text", 0)   \
    M(QX_INTEGERSET,      POINTS, "Points", 0)

// Holds the same sixteen equations twice, once as C++ expressions and once as prefix tokens.
// Statement numbers, groups and order have to match line by line, so a change to one of the two
// methods needs its counterpart in the other.
class QX_TESTWAYS : public QX_GENERICMODEL {
    QX_CONTAINER(QX_TESTWAYS, QX_GENERICMODEL, WAYS_MEMBERS)
public:
    bool expressions = false;

private:
    void Equations(EquationWriter& e) {
        if (expressions) Expressions(e);
        else Tokens(e);
    }
    void Expressions(EquationWriter& e) {
        using namespace tessel::expr;
        // The return type auto& hands on the iterator itself; plain auto would return a copy of
        // it.
        auto index = [](QX_IntegerSetIter& i) -> auto& { return i; };
        e.eq(1, 1, A - (B * C + 2));
        // The tree follows C++ grouping, and no terms are rearranged. This line groups to the left
        // and writes Add Add A B C, while the brackets in the next one give Add A Add B C.
        e.eq(2, 1, A + B + C);
        e.eq(3, 1, A + (B + C));
        e.eq(4, 2, -1.0 + A / B / C);
        e.eq(5, 2, -(A * B));
        e.eq(6, 2, identity(der(A)));
        e.eq(7, 3, A - max(B, min(3600, C)) * pow(B, 2.0));
        // Nine summands grouped to the left put eight Add tokens in front of the first operand.
        // delay writes two operands after its operator, and time() writes a single token with
        // none.
        e.eq(8, 3, A - (abs(B) + sqrt(B) + exp(C) + ln(C) + sqr(A) + intpart(B) + op17(C) + delay(A, 0.5) + time()));
        e.eq(9, 4, A - sum<QX_IntegerSetIter>(e.val(POINTS), [&](QX_IntegerSetIter& i) { return B * i; }));
        const QX_SetValue& points = e.val(POINTS);
        e.eq(10, 4, product<QX_IntegerSetIter>(points, index) - maximum<QX_IntegerSetIter>(points, index) -
                        minimum<QX_IntegerSetIter>(points, index));
        // && binds tighter than ||, so the tokens start with Or, Or, And. Overloaded && and || do
        // not short-circuit, hence all five comparisons reach the program whatever TEXT holds at
        // this moment.
        e.cond(1, ("Yes" == TEXT && A > B) || (A <= 0 && B >= 0.5) || "No" != TEXT, [&] { e.eq(11, 5, A - B); },
               [&] { e.eq(12, 5, identity(A)); });
        // The condition may also be a lambda that returns an expression, and an expression may
        // stand as one operand in a token list, as 1 + B does here.
        e.cond(2, [&] { return binary(NotEqual, A, C); }, [&] { e.eq(13, 5, Subtract, A, 1 + B); },
               [&] { e.eq(14, 5, Identity, B); });
        const std::vector<QX_POWER*> items{&A, &C};
        // The lambda needs auto& so that the sum refers to the model's own A and C. A plain auto
        // would return a copy, which the assertions below refuse as a term.
        e.eq(15, 6, sum(items, [](QX_POWER* p) -> auto& { return *p; }) - B);
        // Operands a member gives or leaves out, two for one.
        e.eq(16, 6, A - sumOf([&](auto operand) {
                        for (QX_IntegerSetIter i(points); i.Next();) {
                            operand(B);
                            if (e.val(i) > 2) operand(C * i);
                        }
                    }));
    }
    void Tokens(EquationWriter& e) {
        // op is captured by value, because the returned lambda is called after this function has
        // returned and its parameter is gone.
        auto list = [&](EOp op) {
            return [&, op] { e.list<QX_IntegerSetIter>(op, e.val(POINTS), [&](QX_IntegerSetIter& i) { e.put(i); }); };
        };
        e.eq(1, 1, Subtract, A, Add, Multiply, B, C, 2);
        e.eq(2, 1, Add, Add, A, B, C);
        e.eq(3, 1, Add, A, Add, B, C);
        e.eq(4, 2, Add, -1.0, Divide, Divide, A, B, C);
        e.eq(5, 2, Negate, Multiply, A, B);
        e.eq(6, 2, Identity, A.DERIVATIVE());
        e.eq(7, 3, Subtract, A, Multiply, Max, B, Min, 3600, C, RaiseToPower, B, 2.0);
        e.eq(8, 3, Subtract, A, Add, Add, Add, Add, Add, Add, Add, Add, Abs, B, Sqrt, B, Exp, C, Ln, C, Sqr, A,
             IntPart, B, Op17, C, Delay, A, 0.5, SimulationTime);
        e.eq(9, 4, Subtract, A, [&] {
            e.list<QX_IntegerSetIter>(SumList, e.val(POINTS), [&](QX_IntegerSetIter& i) { e.put(Multiply, B, i); });
        });
        e.eq(10, 4, Subtract, Subtract, list(ProductList), list(MaxList), list(MinList));
        e.cond(1, [&] { e.put(Or, Or, And, Equal, "Yes", TEXT, Greater, A, B, And, LessEqual, A, 0, GreaterEqual, B, 0.5,
                              NotEqual, "No", TEXT); },
               [&] { e.eq(11, 5, Subtract, A, B); }, [&] { e.eq(12, 5, Identity, A); });
        e.cond(2, [&] { e.put(NotEqual, A, C); }, [&] { e.eq(13, 5, Subtract, A, Add, 1, B); },
               [&] { e.eq(14, 5, Identity, B); });
        e.eq(15, 6, Subtract, SumList, A, C, EndList, B);
        // Here the list is opened and closed by hand, so the two puts around the loop must stay
        // paired for the program to end where it should.
        e.eq(16, 6, Subtract, A, [&] {
            e.put(SumList);
            for (QX_IntegerSetIter i(e.val(POINTS)); i.Next();) {
                e.put(B);
                if (e.val(i) > 2) e.put(Multiply, C, i);
            }
            e.put(EndList);
        });
    }
};
QX_CONTAINER_DEFINE(QX_TESTWAYS, "Model", "TESTWAYS", WAYS_MEMBERS)

// What an expression takes: members by reference, int and double constants, texts in comparisons.
using namespace tessel::expr;
// The casts restore the value category that the parameters l and r lose by having names: QX_POWER&
// is tested as an lvalue, and plain QX_POWER as a temporary. An addition that does not compile
// makes the constant false instead of stopping the build.
template <class L, class R>
constexpr bool kAdds = requires(L l, R r) { static_cast<L>(l) + static_cast<R>(r); };
static_assert(nodes::Node<decltype(std::declval<QX_POWER&>() + 1)>);
// Without a rule against it a bool would convert to int and quietly enter the program as 0 or 1.
static_assert(!kAdds<QX_POWER&, bool>, "no bool becomes a term");
static_assert(!kAdds<QX_POWER&, float>, "nor a float");
static_assert(!kAdds<QX_POWER&, const char*>, "a text is a term of the comparisons alone");
static_assert(!kAdds<QX_POWER, int>, "a copy of a member is no term");
// With no member involved, the built-in addition applies and the result enters a program as one
// constant.
static_assert(std::is_same_v<decltype(2.0 + 1), double>, "numbers alone stay numbers");

TEST_F(Expressions, ExpressionsWriteTheTokensTheirListWrites) {
    QX_SetValue points;
    points += 2;
    points += 7;
    std::vector<std::string> writes[2], registers[2];
    // The flag doubles as the position in both arrays: 0 holds the token way, 1 the expression
    // way. A new model for each round keeps the logs apart.
    for (bool expressions : {false, true}) {
        QX_TESTWAYS m;
        m.expressions = expressions;
        m.POINTS.HostSetContents(points);
        m.TEXT.SetFromText(QX_AttributeKind::Value, "Yes");
        auto pass = RunEquations(m);
        EXPECT_TRUE(pass.problems.empty()) << ::testing::PrintToString(pass.problems);
        writes[expressions] = WritingCalls(m);
        registers[expressions] = RegistrationCalls(m);
        // Comparing the two ways would miss a mistake made by both, so two programs are also
        // checked against fixed texts.
        if (expressions) {
            const std::vector<std::string> programs = ProgramTexts(m);
            ASSERT_GE(programs.size(), 2u);
            EXPECT_EQ(programs[0], "QX_Eqn1@0: Subtract A Add Multiply B C 2");
            EXPECT_EQ(programs[1], "QX_Eqn2@1: Add Add A B C");
        }
    }
    // Every statement of both ways was written: twelve equations and two conditional pairs.
    EXPECT_EQ(std::count_if(writes[0].begin(), writes[0].end(), [](const std::string& c) { return c.starts_with("EQ "); }),
              16);
    EXPECT_EQ(writes[1], writes[0]);
    EXPECT_EQ(registers[1], registers[0]);
}

}  // namespace
