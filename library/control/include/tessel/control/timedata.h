// Time data: a table of NPTS points SAMPLE_TIME seconds apart played back over simulation time, held
// (step) or interpolated (ramp) between points, optionally cycling.
#pragma once
#include "tessel/control/common.h"

#define QX_TIMEDATA_MEMBERS(M)                                                                           \
    M(QX_Global<QX_TIMESCALERPARAMETER>, GLOBALTIMESCALER, "Seconds per model time unit", 0)             \
    M(QX_INTEGERPARAMETER,    SAMPLE_TIME, "Seconds between data points", 0)                             \
    M(QX_INTEGERPARAMETER,    NPTS,        "Number of data points",       0)                             \
    M(QX_COMPONENTS,          MODE,        "Step or ramp between points", 0)                             \
    M(QX_INTEGERSET,          TIMESET,     nullptr,                       0)                             \
    M(QX_INTEGERSET,          TIMESET2,    nullptr,                       0)                             \
    M(QX_ONOFF,               ACTIVE,      "Output active",               0)                             \
    M(QX_YESNO,               CYCLE,       "Cycle over data",             0)                             \
    M(QX_TIMESCALERPARAMETER, TIMESCALER,  nullptr,                       0)                             \
    M(QX_ARRAY_I<QX_REALPARAMETER QX_COMMA QX_REALPARAMETER>, X, "Data point", 0,                        \
      QX_FollowsSizedBy("output_", X.SetDim(TIMESET)))                                                   \
    M(QX_REALVARIABLE,        OUTPUT_,     "Output signal",               0)                             \
    M(QX_TIMESEC,             TIMESEC,     nullptr,                       0)                             \
    M(QX_REALPARAMETER,       ENDTIME,     nullptr,                       0)                             \
    M(QX_FRACTION,            FRACTIME,    nullptr,                       0)                             \
    M(QX_TIMESEC,             TIME1,       nullptr,                       0)                             \
    M(QX_TIMESEC,             TIME2,       nullptr,                       0)

// The statements: name, number, group ordinal.
#define QX_TIMEDATA_STATEMENTS(S, IF) \
    S(Clock,          1, 1)            \
    S(CycleFraction,  2, 1)            \
    S(CycleClock,     3, 1)            \
    S(IntervalStart,  4, 2)            \
    S(IntervalTime,   5, 3)            \
    S(Stepped,        6, 4)            \
    S(Interpolated,   7, 4)            \
    S(Inactive,       8, 4)

QX_STATEMENT_TABLE(QX_TIMEDATA_STATEMENTS)
class TESSEL_API QX_TIMEDATA : public QX_GENERICMODEL {
    QX_CONTAINER(QX_TIMEDATA, QX_GENERICMODEL, QX_TIMEDATA_MEMBERS)
    QX_STATEMENTS(QX_TIMEDATA_STATEMENTS)
public:
    // The keys of the data points, {0, S, ..., (N-1)S}, and the starts of the intervals that have a
    // following point, {0, S, ..., (N-2)S}. Each call refills one result per thread.
    QX_SetValue& UnionFn000000000A3496A0();
    QX_SetValue& UnionFn000000000A349BE0();
    // The list sums of the step and the ramp output equations at the current values.
    double Sigma000000000B1C6820();
    double Sigma000000000B1C7A60();

private:
    void Globals(tessel::frame::Assigner& a);
    void Assignments(tessel::frame::Assigner& a);
    void Equations(tessel::frame::EquationWriter& e);
    QX_SetValue& Keys(QX_SetValue& into, int32_t last);
    template <class Operand>
    double Sum(Operand&& operand);
};
