// Every operator of the table through both readers of programs, the host's evaluator and the
// driver's solver tape, at points on both sides of each kink: the values must be the same, the tape's
// partials the table's, and where the operator is smooth the central difference of the evaluator.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support.h"
#include "system.h"
#include "ztvexp/operators.h"

namespace {

using testing_support::HostTest;

// A model whose programs the test writes directly, over three unknowns and a text parameter.
class Written : public QX_GENERICMODEL {
public:
    Written() : QX_GENERICMODEL(true, nullptr) { ResetExpressions(); }
    QX_REALVARIABLE U0{true}, U1{true}, U2{true};
    QX_STRINGPARAMETER S{true};
    QX_REALVARIABLE* u[3] = {&U0, &U1, &U2};

    void Equation(int& count) { AddEquation("E", count, 1); }
    void Op(int op) { AddOp(EOp(op), 0); }
    void Unknown(int k) {
        int64_t* none = nullptr;
        AddTerm(*u[k], none, none, 0);
    }
    void Text() {
        int64_t* none = nullptr;
        AddTerm(S, none, none, 0);
    }
};

// Operands at a point, as the table reads them: numbers only.
struct Point {
    std::vector<double> x;
    int count() const { return int(x.size()); }
};
struct View {
    const Point& p;
    int count() const { return p.count(); }
    double x(int k) const { return p.x[size_t(k)]; }
    const char* text(int) const { return nullptr; }
};

struct Case {
    std::vector<double> x;
    bool kink;   // on a kink or a jump of some operator: no central difference there
};

// Both sides of every kink: ties of two operands (Max, Min, comparisons), zero (Abs, And, Or, the
// domain ends of Sqrt, Ln and Divide), one half (Op17) and the integers (IntPart).
const std::vector<Case>& CasesOf(int arity) {
    static const std::vector<Case> none = {{{}, false}};
    static const std::vector<Case> one = {{{-2.3}, false}, {{-0.4}, false}, {{0.0}, true}, {{0.4}, false},
                                          {{0.5}, true},   {{0.6}, false},  {{1.0}, true}, {{1.7}, false}};
    static const std::vector<Case> two = {{{1.3, 0.7}, false},  {{0.7, 1.3}, false},  {{1.0, 1.0}, true},
                                          {{-1.2, 2.0}, false}, {{2.0, -1.2}, false}, {{0.0, 2.0}, true},
                                          {{2.0, 0.0}, true},   {{-0.5, -0.5}, true}};
    static const std::vector<Case> list = {{{0.5, 2.0, -1.0}, false}, {{2.0, 2.0, 1.0}, true},
                                           {{-1.0, 3.0, 3.0}, true},  {{1.5, 0.0, 2.0}, false},
                                           {{-3.0, -2.0, -2.5}, false}};
    return arity == 0 ? none : arity == 1 ? one : arity == 2 ? two : list;
}

constexpr double kTime = 2.5;

double TableValue(int op, const Point& p) { return ztv::OperatorValue(op, View{p}, kTime); }
std::vector<double> TablePartials(int op, const Point& p) {
    std::vector<double> d(p.x.size(), 0.0);
    ztv::OperatorPartials(op, View{p}, TableValue(op, p), [&](int k, double v) { d[size_t(k)] += v; });
    return d;
}

bool Same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// The operator over the point's operands, one unknown each, through the evaluator and the tape.
void Check(const ztv::OperatorRow& row, const Point& p, bool kink) {
    SCOPED_TRACE(std::string(row.name) + " at " + testing::PrintToString(p.x));
    Written m;
    int count = 0;
    m.Equation(count);
    m.Op(row.op);
    for (int k = 0; k < p.count(); ++k) {
        m.Unknown(k);
        m.u[k]->SetCurrentValue(p.x[size_t(k)]);
    }
    if (row.arity == -1) m.Op(EndList);
    const ztv::Programs programs = ztv::ReadPrograms(m.HostEquations());
    ASSERT_EQ(programs.equations.size(), 1u);
    const ztv::Program& program = programs.equations[0].program;
    ASSERT_EQ(ztv::ParseError(program), "");
    host::EquationSystem s(programs, kTime);

    const double evaluated = ztv::Evaluate(program, kTime);
    EXPECT_TRUE(Same(evaluated, TableValue(row.op, p))) << evaluated;
    double taped = 0.0;
    const bool finite = s.Residual(0, taped);
    EXPECT_EQ(finite, std::isfinite(evaluated));
    if (!finite) return;
    EXPECT_EQ(taped, evaluated);

    // The tape's column of each operand's unknown.
    ASSERT_EQ(s.Columns(), p.x.size());
    std::vector<size_t> columnOf(p.x.size());
    for (size_t c = 0; c < s.Columns(); ++c)
        for (int k = 0; k < p.count(); ++k)
            if (&s.Unknown(c) == m.u[k]) columnOf[size_t(k)] = c;
    std::vector<double> dense(s.Columns() + 1, 0.0);
    const std::vector<double> table = TablePartials(row.op, p);
    bool tableFinite = true;
    for (double d : table) tableFinite = tableFinite && std::isfinite(d);
    ASSERT_EQ(s.Gradient(0, dense.data()), tableFinite) << s.Problem();
    if (!tableFinite) return;
    for (int k = 0; k < p.count(); ++k) {
        const double tape = dense[columnOf[size_t(k)]];
        EXPECT_EQ(tape, table[size_t(k)]) << "operand " << k;
        if (kink) continue;
        // Central difference of the evaluator where both sides are defined.
        const double x = p.x[size_t(k)], h = 1e-6;
        m.u[k]->SetCurrentValue(x + h);
        const double up = ztv::Evaluate(program, kTime);
        m.u[k]->SetCurrentValue(x - h);
        const double down = ztv::Evaluate(program, kTime);
        m.u[k]->SetCurrentValue(x);
        if (!std::isfinite(up) || !std::isfinite(down)) continue;
        EXPECT_NEAR(tape, (up - down) / (2 * h), 1e-6 * std::max(1.0, std::fabs(tape))) << "operand " << k;
    }
}

class Operators : public HostTest {};

TEST_F(Operators, EvaluatorAndTapeAgreeWithTheTableOnBothSidesOfEachKink) {
    for (const ztv::OperatorRow& row : ztv::kOperators) {
        if (row.op == EndList) continue;
        EXPECT_EQ(ztv::Arity(row.op), row.arity);
        EXPECT_STREQ(ztv::OperatorName(row.op), row.name);
        for (const Case& c : CasesOf(row.arity)) Check(row, Point{c.x}, c.kink);
    }
}

TEST_F(Operators, TextComparisonsIgnoreCaseOnBothReaders) {
    struct TextCase {
        int op;
        const char* text;
        double value;
    } cases[] = {{Equal, "abc", 1.0}, {Equal, "abd", 0.0}, {NotEqual, "abc", 0.0}, {NotEqual, "abd", 1.0}};
    for (const TextCase& c : cases) {
        // The first operand is a number term whose text is null: a text on one side compares texts.
        Written m;
        int count = 0;
        m.Equation(count);
        m.Op(c.op);
        m.AddTerm("ABC", 0);
        m.Text();
        m.S.SetCurrentValue(c.text);
        const ztv::Programs programs = ztv::ReadPrograms(m.HostEquations());
        host::EquationSystem s(programs, kTime);
        double taped = -1.0;
        ASSERT_TRUE(s.Residual(0, taped)) << s.Problem();
        EXPECT_EQ(taped, c.value) << ztv::OperatorName(c.op) << " " << c.text;
        EXPECT_EQ(ztv::Evaluate(programs.equations[0].program, kTime), c.value) << ztv::OperatorName(c.op) << " " << c.text;
    }
}

// A conditional equation: the tape takes the alternative the condition picks, on either side of
// its switch point, with that alternative's value and derivative.
TEST_F(Operators, ConditionalEquationsFollowTheirConditionOnBothSides) {
    // If U0 > 1 then E: U0 * U0 - 2 else E: Abs(U0 - 3); the switch point itself is the ELSE part's.
    struct Side {
        double u;
        double value, partial;
    } sides[] = {{1.1, 1.1 * 1.1 - 2.0, 2.2}, {1.0, 2.0, -1.0}, {0.9, 2.1, -1.0}, {3.5, 3.5 * 3.5 - 2.0, 7.0}};
    for (const Side& side : sides) {
        SCOPED_TRACE(side.u);
        Written m;
        int count = 0;
        m.Equation(count);
        m.Op(Subtract), m.Op(Multiply), m.Unknown(0), m.Unknown(0), m.AddTerm(2.0, 0);
        m.AddConditional();
        m.AddCondExpress(0, "QX_If1", 1);
        m.Op(Greater), m.Unknown(0), m.AddTerm(1.0, 0);
        m.EndCondExpress(0);
        count = 0;
        m.Equation(count);
        m.Op(Abs), m.Op(Subtract), m.Unknown(0), m.AddTerm(3.0, 0);
        m.AddConditional();
        m.U0.SetCurrentValue(side.u);
        const ztv::Programs programs = ztv::ReadPrograms(m.HostEquations());
        ASSERT_EQ(programs.equations.size(), 2u);
        ASSERT_EQ(programs.conditions.size(), 1u);
        host::EquationSystem s(programs, kTime);
        ASSERT_EQ(s.Rows(), 1u);
        ASSERT_EQ(s.Columns(), 1u);
        const bool then = ztv::Evaluate(programs.conditions[0].program, kTime) != 0.0;
        const double evaluated = ztv::Evaluate(programs.equations[then ? 0 : 1].program, kTime);
        double taped = 0.0;
        ASSERT_TRUE(s.Residual(0, taped)) << s.Problem();
        EXPECT_DOUBLE_EQ(taped, side.value);
        EXPECT_EQ(taped, evaluated);
        double dense = 0.0;
        ASSERT_TRUE(s.Gradient(0, &dense)) << s.Problem();
        EXPECT_DOUBLE_EQ(dense, side.partial);
    }
}

}  // namespace
