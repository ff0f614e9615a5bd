// The host's reading of programs: the parser, the checker and the evaluator, on hand-written calls.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cmath>

#include "support.h"

namespace {

using ztv::HostCall;

// A model whose calls the test writes directly, as a faulty library might.
class Raw : public QX_GENERICMODEL {
public:
    Raw() : QX_GENERICMODEL(true, nullptr) {}
    QX_REALVARIABLE X{true}, Y{true};
};

ztv::Program ProgramOf(std::vector<HostCall>& calls) {
    ztv::Program p;
    for (HostCall& c : calls) p.tokens.push_back(&c);
    return p;
}
HostCall Op(int op) {
    HostCall c{HostCall::AddOp};
    c.integer = op;
    return c;
}
HostCall Real(double v) {
    HostCall c{HostCall::TermReal};
    c.SetReal(v);
    return c;
}

TEST(Programs, ParserAcceptsExactlyOneExpression) {
    struct Case {
        std::vector<HostCall> tokens;
        const char* error;   // empty when the program is sound
    };
    std::vector<Case> cases = {
        {{Op(Subtract), Real(1), Real(2)}, ""},
        {{Op(Add), Real(-1), Op(SumList), Real(1), Real(2), Op(EndList)}, ""},
        {{Op(SumList), Op(EndList)}, ""},
        {{Op(SimulationTime)}, ""},
        {{Real(1)}, "program starts with a term"},
        {{}, "empty program"},
        {{Op(Subtract), Real(1)}, "program ends where an operand is expected"},
        {{Op(Identity), Real(1), Real(2)}, "tokens after the end of the expression"},
        {{Op(SumList), Real(1)}, "SumList is not closed by EndList"},
        {{Op(Negate), Op(EndList)}, "EndList where an operand is expected"},
        {{Op(23), Real(1)}, "unknown operator 23"},
        // Nested: lists inside operators inside lists, each fault said where it is met.
        {{Op(SumList), Op(Negate), Op(ProductList), Real(1), Op(EndList), Real(2), Op(EndList)}, ""},
        {{Op(ProductList), Op(SumList), Real(1), Op(EndList)}, "ProductList is not closed by EndList"},
        {{Op(Add), Op(SumList), Real(1), Op(EndList), Real(2), Real(3)}, "tokens after the end of the expression"},
        {{Op(SumList), Op(Add), Real(1)}, "program ends where an operand is expected"},
        {{Op(MaxList), Op(Subtract), Op(EndList), Real(1), Op(EndList)}, "EndList where an operand is expected"},
    };
    for (Case& c : cases) {
        const ztv::Program p = ProgramOf(c.tokens);
        EXPECT_EQ(ztv::ParseError(p), c.error);
        // What the parser refuses the readable form writes as it stands, in prefix order; what it
        // takes, in infix, whatever it appends to.
        std::string text = "x: ";
        ztv::AppendInfix(text, p);
        EXPECT_EQ(text, "x: " + (*c.error ? ztv::PrefixText(p) : ztv::Infix(p))) << c.error;
    }
    std::vector<HostCall> difference = {Op(Subtract), Real(1), Op(SumList), Real(2), Real(0.5), Op(EndList)};
    EXPECT_EQ(ztv::Infix(ProgramOf(difference)), "1.0 - SumList(2.0, 0.5)");
}

TEST(Programs, EvaluatorFollowsTheOperatorTable) {
    struct Case {
        std::vector<HostCall> tokens;
        double value;
    };
    std::vector<Case> cases = {
        {{Op(Sqr), Real(3)}, 9},
        {{Op(RaiseToPower), Real(2), Real(10)}, 1024},
        {{Op(IntPart), Real(2.7)}, 2},
        {{Op(ProductList), Real(2), Real(3), Real(4), Op(EndList)}, 24},
        {{Op(MaxList), Real(2), Real(7), Real(4), Op(EndList)}, 7},
        {{Op(MinList), Real(2), Real(7), Real(4), Op(EndList)}, 2},
        {{Op(And), Op(Greater), Real(2), Real(1), Op(LessEqual), Real(1), Real(1)}, 1},
        {{Op(Or), Op(Less), Real(2), Real(1), Op(NotEqual), Real(1), Real(1)}, 0},
        {{Op(Multiply), Op(Less), Op(Abs), Op(Subtract), Real(3), Real(3.2), Real(0.5), Real(8)}, 8},
        {{Op(Op17), Real(0.8)}, 1},
        {{Op(Ln), Op(Exp), Real(2)}, 2},
        {{Op(Sqrt), Real(16)}, 4},
        {{Op(Divide), Real(1), Real(4)}, 0.25},
        {{Op(Min), Real(1), Real(4)}, 1},
    };
    for (Case& c : cases) EXPECT_DOUBLE_EQ(ztv::Evaluate(ProgramOf(c.tokens)), c.value) << ztv::PrefixText(ProgramOf(c.tokens));
    std::vector<HostCall> time = {Op(Multiply), Op(SimulationTime), Real(60)};
    EXPECT_DOUBLE_EQ(ztv::Evaluate(ProgramOf(time), 2.0), 120.0);
}

TEST(Programs, RealTextAlwaysShowsAReal) {
    struct Case {
        double v;
        const char* text;
    } cases[] = {{1.0, "1.0"}, {-1.0, "-1.0"}, {0.05, "0.05"}, {1e-35, "1e-35"}, {3600.0, "3600.0"}, {0.001, "0.001"}};
    for (const Case& c : cases) EXPECT_EQ(ztv::RealText(c.v), c.text);
}

HostCall Text(const char* text) {
    HostCall c{HostCall::TermText};
    c.SetText(text);
    return c;
}

// The texts of programs longer than any one piece of storage, the outer brackets kept wherever a
// bracket in a term's text closes them early, and the views agreeing with the strings.
TEST(Programs, TextsAreWholeHoweverLongAndTheirViewsAgree) {
    std::vector<HostCall> sum = {Op(Subtract), Real(1), Op(SumList)};
    std::string expected = "1.0 - SumList(";
    for (int i = 0; i < 3000; ++i) {
        sum.push_back(Real(i + 0.5));
        expected += (i ? ", " : "") + ztv::RealText(i + 0.5);
    }
    sum.push_back(Op(EndList));
    expected += ")";
    std::vector<HostCall> early = {Op(Subtract), Text("a)"), Real(1)};
    std::vector<HostCall> late = {Op(Subtract), Text("(a"), Real(1)};
    std::vector<HostCall> loose = {Real(1), Text(""), Real(2)};
    const struct {
        std::vector<HostCall>* tokens;
        std::string infix, prefix;
    } cases[] = {
        {&sum, expected, ""},
        {&early, "(\"a)\" - 1.0)", "Subtract \"a)\" 1.0"},
        {&late, "\"(a\" - 1.0", "Subtract \"(a\" 1.0"},
        {&loose, "1.0 \"\" 2.0", "1.0 \"\" 2.0"},
    };
    for (const auto& c : cases) {
        const ztv::Program p = ProgramOf(*c.tokens);
        EXPECT_EQ(ztv::Infix(p), c.infix);
        EXPECT_EQ(ztv::InfixView(p), c.infix);
        if (!c.prefix.empty()) {
            EXPECT_EQ(ztv::PrefixText(p), c.prefix);
        }
        // A view lives in the thread's scratch until the next text is made: copy it first.
        const std::string prefixView(ztv::PrefixView(p));
        EXPECT_EQ(prefixView, ztv::PrefixText(p));
        std::string appended = "x: ";
        ztv::AppendInfix(appended, p);
        ztv::AppendPrefixText(appended, p);
        EXPECT_EQ(appended, "x: " + c.infix + ztv::PrefixText(p));
    }
    // An equation's text: the procedure's for a procedure equation, else the infix.
    std::vector<HostCall> call = {Real(1), Real(2), Text("b")};
    ztv::Equation e;
    e.program = ProgramOf(call);
    e.label = "[2]";
    EXPECT_EQ(ztv::EquationView(e), "1.0 2.0 \"b\"");
    e.procedure = true;
    EXPECT_EQ(ztv::EquationView(e), "1.0 - ?[2](2.0, \"b\")");
    const std::string procedureView(ztv::EquationView(e));
    EXPECT_EQ(ztv::ProcedureText(e), procedureView);
}

class Checker : public testing_support::HostTest {};

TEST_F(Checker, FindsPassesThatDisagree) {
    Raw m;
    // Registration: one group with X; writing: an equation in another group using Y.
    m.SetUpEquations();
    m.SetGroupLimits(1);
    m.AddNonZero(m.X);
    m.AddConditional();
    m.ResetExpressions();
    int count = 0;
    m.AddEquation("E", count, 2);
    m.AddOp(Identity, 0);
    int64_t* none = nullptr;
    m.AddTerm(m.Y, none, none, 0);
    auto problems = ztv::CheckModel(m, 1, 2, 0);
    auto has = [&](const std::string& text) {
        for (const auto& p : problems)
            if (p.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("SetUpEquations counts 1 equations, JacPattern 2"));
    EXPECT_TRUE(has("group 1 in SetUpEquations, 2 in JacPattern"));
    EXPECT_TRUE(has("nonzeros differ"));
    EXPECT_TRUE(has("AddConditional calls after it differ"));
    EXPECT_TRUE(has("pattern advanced by 0 entries for 1 terms"));
}

TEST_F(Checker, FindsBrokenProgramsAndConditions) {
    Raw m;
    m.SetUpEquations();
    m.SetGroupLimits(1);
    m.ResetExpressions();
    int count = 0;
    m.AddEquation("E", count, 1);
    m.AddTerm(1.0, 0);
    m.AddCondExpress(0, "QX_If1", 1);
    m.AddOp(Greater, 0);
    m.AddTerm(2.0, 0);
    auto problems = ztv::CheckModel(m, 1, 1, 0);
    std::string all;
    for (const auto& p : problems) all += p + "\n";
    EXPECT_NE(all.find("program starts with a term"), std::string::npos) << all;
    EXPECT_NE(all.find("no EndCondExpress"), std::string::npos) << all;
    EXPECT_NE(all.find("0 AddConditional calls for 1 conditions"), std::string::npos) << all;
}

// A model that reads a parameter, a set and a set iteration's member in each pass, through the
// accessor the pass uses or, planted, through the other one.
class Reading : public QX_GENERICMODEL {
public:
    Reading() : QX_GENERICMODEL(true, nullptr) {
        P.HostAttach(this, "P");
        NAMES.HostAttach(this, "NAMES");
        KWValue names;
        names += "A";
        NAMES.HostSetContents(names);
    }
    QX_REALVARIABLE X{true};
    QX_REALPARAMETER P{true};
    QX_STRINGSET NAMES{true};
    bool wrongWhileRegistering = false, wrongWhileWriting = false;

    int SetUpEquations() override {
        QX_GENERICMODEL::SetUpEquations();
        Read(wrongWhileRegistering ? ztv::Accessor::FixedValue : ztv::Accessor::Value);
        SetGroupLimits(1);
        AddNonZero(X);
        return SetLocalEqnCount(1);
    }
    int JacPattern(int64_t*& pattern, int64_t*& pattern2, QX_EquationType**) override {
        ResetExpressions();
        Read(wrongWhileWriting ? ztv::Accessor::Value : ztv::Accessor::FixedValue);
        int count = 0;
        AddEquation("E", count, 1);
        AddOp(Identity, 0);
        AddTerm(X, pattern, pattern2, 0);
        return count;
    }

private:
    void Read(ztv::Accessor through) const {
        const bool fixed = through == ztv::Accessor::FixedValue;
        double sum = fixed ? P.fv() : P.v();
        QX_StringSetIter names(fixed ? NAMES.fv() : NAMES.v());
        while (names.Next()) sum += double(std::strlen(fixed ? names.fv() : names.v()));
        (void)sum;
    }
};

TEST_F(Checker, FindsValuesReadThroughTheAccessorTheirPassDoesNotUse) {
    struct Case {
        bool registering, writing;
        std::vector<std::string> misreads;
    } cases[] = {
        {false, false, {}},
        {true, false,
         {"SetUpEquations read P through fv(), not v()", "SetUpEquations read NAMES through fv(), not v()",
          "SetUpEquations read a set iteration's member through fv(), not v()"}},
        {false, true,
         {"JacPattern read P through v(), not fv()", "JacPattern read NAMES through v(), not fv()",
          "JacPattern read a set iteration's member through v(), not fv()"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "wrong while registering " << c.registering << ", while writing " << c.writing);
        ztv::ClearLog();
        Reading m;
        m.wrongWhileRegistering = c.registering;
        m.wrongWhileWriting = c.writing;
        const testing_support::Pass pass = testing_support::RunEquations(m);
        // The checker reports each misread once, the thread's log holds the same lines.
        EXPECT_THAT(pass.problems, testing::ElementsAreArray(c.misreads));
        EXPECT_THAT(ztv::Recorder().misreads, testing::ElementsAreArray(c.misreads));
        // A second round starts afresh: what it reads right is no longer reported.
        m.wrongWhileRegistering = m.wrongWhileWriting = false;
        EXPECT_THAT(testing_support::RunEquations(m).problems, testing::IsEmpty());
        // The host's own calls outside its passes are no pass's reads.
        int64_t* none = nullptr;
        m.wrongWhileRegistering = c.registering;
        m.wrongWhileWriting = c.writing;
        m.SetUpEquations();
        m.JacPattern(none, none, nullptr);
        EXPECT_EQ(m.P.v() + m.P.fv(), 0.0);
        EXPECT_THAT(ztv::CheckModel(m, 1, 1, 1), testing::IsEmpty());
        // Seen; the fixture's own check would fail the test otherwise.
        ztv::Recorder().misreads.clear();
    }
}

// A test whose passes misread, with the fixture's check at its end.
void MisreadingTest() {
    Reading m;
    m.wrongWhileWriting = true;
    testing_support::RunEquations(m);
    testing_support::ExpectNoMisreads();
}

// The fixture fails a test whose passes misread, whatever the test itself checks.
TEST_F(Checker, FailsATestWhosePassReadsTheWrongAccessor) {
    EXPECT_NONFATAL_FAILURE(MisreadingTest(), "JacPattern read P through v(), not fv()");
    ztv::Recorder().misreads.clear();
}

}  // namespace
