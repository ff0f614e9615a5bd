// The signal selector: OUTPUT_ carries the input signal whose number lies within 0.4 of SELSIG.
#pragma once
#include "tessel/control/common.h"

#define QX_SIGNALSELECTOR_MEMBERS(M)                                                                 \
    M(QX_INTEGERPARAMETER, NSIGNAL, "Number of input signals", 0)                                    \
    M(QX_POSITIVE,         SELSIG,  "Signal selected",         0)                                    \
    M(QX_ARRAY_I<QX_CONTROL_SIGNAL QX_COMMA QX_CONTROL_SIGNAL>, INPUT_, "Input signals", 0,          \
      QX_IndexedBy1(QX_INPUT__SET1, INPUT_.SetDim(QX_INPUT__SET1)))                                  \
    M(QX_INTEGERSET,       QX_INPUT__SET1, nullptr, 0, QX_IndexSetOption)                            \
    M(QX_CONTROL_SIGNAL,   OUTPUT_, "Output signal", 0)                                              \
    M(QX_ARRAY_I<QX_NOTYPE QX_COMMA QX_NOTYPE>, SIG, nullptr, 0,                                     \
      QX_IndexedBy1(QX_SIG_SET1, SIG.SetDim(QX_SIG_SET1)))                                           \
    M(QX_INTEGERSET,       QX_SIG_SET1, nullptr, 0, QX_IndexSetOption)

// The statements: name, number, group ordinal; if-statements by number.
#define QX_SIGNALSELECTOR_STATEMENTS(S, IF) \
    S(Passed,   1, 1)                        \
    S(Blocked,  2, 1)                        \
    S(Output,   3, 2)                        \
    IF(Selected, 1)

QX_STATEMENT_TABLE(QX_SIGNALSELECTOR_STATEMENTS)
class TESSEL_API QX_SIGNALSELECTOR : public QX_GENERICMODEL {
    QX_CONTAINER(QX_SIGNALSELECTOR, QX_GENERICMODEL, QX_SIGNALSELECTOR_MEMBERS)
    QX_STATEMENTS(QX_SIGNALSELECTOR_STATEMENTS)
public:
    QX_SCRIPT_DECLARE
    // The sum of the current SIG(i), i = 1 ... NSIGNAL: the output "QX_Eqn3" gives.
    double Sigma000000000B1D24A0();

private:
    void IndexSets(tessel::frame::Assigner& a);
    void Assignments(tessel::frame::Assigner& a);
    void Equations(tessel::frame::EquationWriter& e);
};
