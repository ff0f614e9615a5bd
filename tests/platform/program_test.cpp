// The host's reading of programs: the parser, the checker and the evaluator, on hand-written calls.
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
    };
    for (Case& c : cases) EXPECT_EQ(ztv::ParseError(ProgramOf(c.tokens)), c.error);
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

}  // namespace
