// The logic comparison: OUTPUT_ is 1 while the chosen comparison of INPUT1 and INPUT2 holds, else 0.
#pragma once
#include "tessel/control/common.h"

#define QX_LOGICCOMPARE_MEMBERS(M)                                                                  \
    M(QX_LOGICCOMPTYPE_LOGICCOMPARE, LOGICCOMP, "Logic comparison type", 0)                         \
    M(QX_CONTROL_SIGNAL,             INPUT1,    "Input signal 1",        0)                         \
    M(QX_CONTROL_SIGNAL,             INPUT2,    "Input signal 2",        0, QX_Follows("Input1"))   \
    M(QX_CONTROL_SIGNAL,             OUTPUT_,   "Logic output",          0)

class TESSEL_API QX_LOGICCOMPARE : public QX_GENERICMODEL {
    QX_CONTAINER(QX_LOGICCOMPARE, QX_GENERICMODEL, QX_LOGICCOMPARE_MEMBERS)
public:
    QX_SCRIPT_DECLARE
private:
    void Assignments(tessel::frame::Assigner& a);
    void Equations(tessel::frame::EquationWriter& e);
};
