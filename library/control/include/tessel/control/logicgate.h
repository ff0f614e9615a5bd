// The logic gate: NINPUTS logic inputs combined by the gate type LOGICGA (combinational gates, two
// timers and a latch) into one logic output.
#pragma once
#include "tessel/control/common.h"

#define QX_LOGICGATE_MEMBERS(M)                                                                      \
    M(QX_Global<QX_TIMESCALERPARAMETER>, GLOBALTIMESCALER, "Seconds per model time unit", 0)         \
    M(QX_LOGICGATYPE_LOGICGATE, LOGICGA,     "Logic gate type", 0)                                   \
    M(QX_TIMESCALERPARAMETER,   TIMESCALER,  nullptr,           0)                                   \
    M(QX_INTEGERPARAMETER,      NINPUTS,     nullptr,           0)                                   \
    M(QX_ARRAY_I<QX_CONTROL_SIGNAL QX_COMMA QX_CONTROL_SIGNAL>, INPUT_, "Binary input", 0,           \
      QX_IndexedBy1(QX_INPUT__SET1, INPUT_.SetDim(QX_INPUT__SET1)))                                  \
    M(QX_INTEGERSET,            QX_INPUT__SET1, nullptr,        0, QX_IndexSetOption)                \
    M(QX_CONTROL_SIGNAL,        OUTPUT_,     "Binary output",   0)                                   \
    M(QX_TIMEMIN,               DURATION,    "time interval",   0)                                   \
    M(QX_CONTROL_SIGNAL,        DEFAULT,     "Input tracking signal", 0)                             \
    M(QX_TIMEMIN,               INPUTFILTER, "Input filter time constant", 0)

// The gate's value functions, one row each: F(name, starting value, combination).
#define QX_LOGICGATE_VALUES(F)                   \
    F(Max000000000B1CD520, -DBL_MAX, MaxOf)      \
    F(Max000000000B1CD6A0, -DBL_MAX, MaxOf)      \
    F(Max000000000B1CD920, -DBL_MAX, MaxOf)      \
    F(Max000000000B1CDAE0, -DBL_MAX, MaxOf)      \
    F(Min000000000B1CC3A0, DBL_MAX, MinOf)       \
    F(Min000000000B1CD420, DBL_MAX, MinOf)       \
    F(Min000000000B1CD820, DBL_MAX, MinOf)       \
    F(Min000000000B1CDB20, DBL_MAX, MinOf)

// The statements: name, number, group ordinal; if-statements by number (the gate tests, build-time
// if-statements 1 to 8, 10 and 12, are no rows).
#define QX_LOGICGATE_STATEMENTS(S, IF)  \
    S(AndGate,        1,  1)             \
    S(OrGate,         2,  1)             \
    S(XorGate,        3,  1)             \
    S(NotGate,        4,  1)             \
    S(NandGate,       5,  1)             \
    S(NorGate,        6,  1)             \
    S(XnorGate,       7,  1)             \
    S(OnDelayed,      8,  1)             \
    S(OnPassed,       9,  1)             \
    S(OffDelayed,     10, 1)             \
    S(OffPassed,      11, 1)             \
    S(LatchFollows,   12, 1)             \
    S(LatchHolds,     13, 1)             \
    S(Latched,        14, 1)             \
    IF(InputOn,       9)                 \
    IF(InputOff,      11)                \
    IF(LatchSet,      13)

QX_STATEMENT_TABLE(QX_LOGICGATE_STATEMENTS)
class TESSEL_API QX_LOGICGATE : public QX_GENERICMODEL {
    QX_CONTAINER(QX_LOGICGATE, QX_GENERICMODEL, QX_LOGICGATE_MEMBERS)
    QX_STATEMENTS(QX_LOGICGATE_STATEMENTS)
public:
    QX_SCRIPT_DECLARE
    // Over the current inputs: with index -1 the largest (Max) or smallest (Min) value; with an index
    // below NINPUTS, 1.0 when INPUT_(index + 1) equals x, else 0.0; otherwise the starting value.
#define QX_LOGICGATE_DECLARE_VALUE(Name, Start, Combine) double Name(int index, double x);
    QX_LOGICGATE_VALUES(QX_LOGICGATE_DECLARE_VALUE)
#undef QX_LOGICGATE_DECLARE_VALUE

private:
    void Globals(tessel::frame::Assigner& a);
    void IndexSets(tessel::frame::Assigner& a);
    void Assignments(tessel::frame::Assigner& a);
    void Equations(tessel::frame::EquationWriter& e);
    double Fold(int index, double x, double start, double (*combine)(double, double));
};
