// The logic comparison: OUTPUT_ is 1 while the chosen comparison of INPUT1 and INPUT2 holds, else 0.
#pragma once
#include "tessel/control/common.h"

#define QX_LOGICCOMPARE_MEMBERS(M)                                                                  \
    M(QX_LOGICCOMPTYPE_LOGICCOMPARE, LOGICCOMP, "Logic comparison type", 0)                         \
    M(QX_CONTROL_SIGNAL,             INPUT1,    "Input signal 1",        0)                         \
    M(QX_CONTROL_SIGNAL,             INPUT2,    "Input signal 2",        0, QX_Follows("Input1"))   \
    M(QX_CONTROL_SIGNAL,             OUTPUT_,   "Logic output",          0)

// The statements: name, number, group ordinal; if-statements by number. Per comparison, the
// statement while it holds, the one while it fails, and its condition.
#define QX_LOGICCOMPARE_STATEMENTS(S, IF) \
    S(GreaterHolds,       1,  1)           \
    S(GreaterFails,       2,  1)           \
    S(LessHolds,          3,  1)           \
    S(LessFails,          4,  1)           \
    S(GreaterEqualHolds,  5,  1)           \
    S(GreaterEqualFails,  6,  1)           \
    S(LessEqualHolds,     7,  1)           \
    S(LessEqualFails,     8,  1)           \
    S(EqualHolds,         9,  1)           \
    S(EqualFails,         10, 1)           \
    S(NotEqualHolds,      11, 1)           \
    S(NotEqualFails,      12, 1)           \
    IF(IfGreater,         2)               \
    IF(IfLess,            4)               \
    IF(IfGreaterEqual,    6)               \
    IF(IfLessEqual,       8)               \
    IF(IfEqual,           10)              \
    IF(IfNotEqual,        12)

QX_STATEMENT_TABLE(QX_LOGICCOMPARE_STATEMENTS)
class TESSEL_API QX_LOGICCOMPARE : public QX_GENERICMODEL {
    QX_CONTAINER(QX_LOGICCOMPARE, QX_GENERICMODEL, QX_LOGICCOMPARE_MEMBERS)
    QX_STATEMENTS(QX_LOGICCOMPARE_STATEMENTS)
public:
    QX_SCRIPT_DECLARE
private:
    void Assignments(tessel::frame::Assigner& a);
    void Equations(tessel::frame::EquationWriter& e);
};
