/*
 * Turns a comparison of two input signals into a 0 or 1 output. Assignments sets the
 * specifications and RECORD flags of the signals, and Equations reads the chosen operator and
 * writes a conditional pair of equations, each given as an expression that must equal zero. A
 * separate start-up script fills the inputs from the connected variables.
 */
#include "tessel/control/logiccompare.h"

using tessel::frame::Is;

QX_CONTAINER_DEFINE(QX_LOGICCOMPARE, "Model", "LOGICCOMPARE", QX_LOGICCOMPARE_MEMBERS)
QX_EXPORT_TYPE(QX_LOGICCOMPARE, LOGICCOMPARE)

namespace {
// The 50 is assigned before the read because On Error Resume Next skips a failing statement: an
// unconnected input then keeps 50 instead of an empty value.
constexpr const char* kInitialize[] = {
    "Initialize",
    "' Initialize controller parameters using steady state values\n",
    "' of measured and manipulated variables\n",
    "\n",
    "On Error Resume Next\n",
    "In1 = 50  ' Default value in case not connected and next statement fails\n",
    "In1 = Input1.InputVariable.Value\n",
    "In2 = 50  ' Default value in case not connected and next statement fails\n",
    "In2 = Input2.InputVariable.Value\n",
    "Input1.Value = In1\n",
    "Input2.Value = In2\n",
    "\n",
    "If Output_.OutputVariables.Count > 0 Then  ' Only initialize if output is connected\n",
    "  Output_.value = 0\n",
    "End If\n",
    nullptr,
};
}  // namespace
QX_SCRIPT_DEFINE(QX_LOGICCOMPARE, kInitialize)

void QX_LOGICCOMPARE::Assignments(tessel::frame::Assigner& a) {
    a.set(1, INPUT1.SPEC(), QX_SpecType(4));
    a.set(2, INPUT1.RECORD(), true);
    a.set(3, INPUT2.SPEC(), QX_SpecType(4));
    a.set(4, INPUT2.RECORD(), true);
    a.set(5, OUTPUT_.RECORD(), true);
}

void QX_LOGICCOMPARE::Equations(tessel::frame::EquationWriter& e) {
    using namespace tessel::expr;
    using S = Statements;
    // One chain of tests (if-statements 1, 3, ..., 11), each followed by its condition; the first
    // text that matches writes one statement, OUTPUT_ = 1 when it holds, else 0.
    struct Comparison {
        const char* text;
        EOp op;
        tessel::frame::IfStatement test;
        tessel::frame::Statement holds;
        tessel::frame::Statement fails;
    };
    static constexpr Comparison kChain[] = {
        {"GT", Greater, S::IfGreater, S::GreaterHolds, S::GreaterFails},
        {"LT", Less, S::IfLess, S::LessHolds, S::LessFails},
        {"GE", GreaterEqual, S::IfGreaterEqual, S::GreaterEqualHolds, S::GreaterEqualFails},
        {"LE", LessEqual, S::IfLessEqual, S::LessEqualHolds, S::LessEqualFails},
        {"EQ", Equal, S::IfEqual, S::EqualHolds, S::EqualFails},
        {"NEQ", NotEqual, S::IfNotEqual, S::NotEqualHolds, S::NotEqualFails},
    };
    const char* chosen = e.val(LOGICCOMP);
    // With GE, inputs 5 and 5 pass the test and -1 + OUTPUT_ = 0 gives 1; with GT the same inputs
    // take the other branch and give 0. A text that matches no row leaves OUTPUT_ without an
    // equation, so a new operator needs a row here.
    for (const Comparison& k : kChain) {
        if (!Is(chosen, k.text)) continue;
        e.cond(k.test, binary(k.op, INPUT1, INPUT2), [&] { e.eq(k.holds, -1.0 + OUTPUT_); },
               [&] { e.eq(k.fails, identity(OUTPUT_)); });
        return;
    }
}
