// The sensor: a process signal through noise, gain and offset, a first-order lag, sampling with a
// dead time, optional clipping and a failure switch.
#pragma once
#include "tessel/control/common.h"

#define QX_SENSOR_MEMBERS(M)                                                                                     \
    M(QX_Global<QX_TIMESCALERPARAMETER>, GLOBALTIMESCALER, "Seconds per model time unit", 0)                     \
    M(QX_TIMESCALERPARAMETER, TIMESCALER,   nullptr,                              0)                             \
    M(QX_CONTROL_SIGNAL,      INPUT_,       "Input signal",                       0, QX_Follows("Output_"))      \
    M(QX_CONTROL_SIGNAL,      OUTPUT_,      "Output signal",                      0, QX_Follows("Input_"))       \
    M(QX_YESNO,               CLIPPING,     "Clip output between Min and Max",    0)                             \
    M(QX_FRACTION,            FAILED,       "0=Operational, 1=Failed",            0)                             \
    M(QX_CONTROL_SIGNAL,      NOISESTDDEV,  "Standard deviation of input noise",  0, QX_Follows("Input_"))       \
    M(QX_CONTROL_SIGNAL,      GAIN,         "Sensor gain",                        0)                             \
    M(QX_CONTROL_SIGNAL,      OFFSET,       "Sensor offset",                      0, QX_Follows("Output_"))      \
    M(QX_TIMEMIN,             TAU,          "Sensor lag time constant",           0)                             \
    M(QX_TIMEMIN,             INTERVAL,     "Sample interval",                    0)                             \
    M(QX_TIMEMIN,             DEADTIME,     "Dead time",                          0)                             \
    M(QX_CONTROL_SIGNAL,      OPMIN,        "Minimum output",                     0, QX_Follows("Output_"))      \
    M(QX_CONTROL_SIGNAL,      OPMAX,        "Maximum output",                     0, QX_Follows("Output_"))      \
    M(QX_CONTROL_SIGNAL,      OPFAILED,     "Output when sensor fails",           0, QX_Follows("Output_"))      \
    M(QX_NOTYPE,              NOISE,        "NULL",                               0, QX_Follows("Input_"))       \
    M(QX_POS_LARGE,           INTERVALS,    nullptr,                              0)                             \
    M(QX_POS_LARGE,           INTERVALSINT, nullptr,                              0)                             \
    M(QX_CONTROL_SIGNAL,      SIG1,         nullptr,                              0)                             \
    M(QX_CONTROL_SIGNAL,      SIG2,         nullptr,                              0)                             \
    M(QX_CONTROL_SIGNAL,      SIG3,         nullptr,                              0)                             \
    M(QX_CONTROL_SIGNAL,      SIG4,         nullptr,                              0)                             \
    M(QX_CONTROL_SIGNAL,      SIG5,         nullptr,                              0)

// The statements: name, number, group ordinal, call site; if-statements by number.
#define QX_SENSOR_STATEMENTS(S, IF)       \
    S(Noise,          1,  1, 185870272)   \
    S(Noisy,          2,  2)              \
    S(Gained,         3,  3)              \
    S(Lagged,         4,  4)              \
    S(Intervals,      5,  5)              \
    S(Sampled,        6,  5)              \
    S(NoIntervals,    7,  5)              \
    S(Delayed,        8,  5)              \
    S(SampleCount,    9,  6, 185872848)   \
    S(Clipped,        10, 7)              \
    S(Unclipped,      11, 7)              \
    S(Working,        12, 8)              \
    S(Failed,         13, 8)              \
    IF(Sampling,      1)                  \
    IF(Operational,   3)

QX_STATEMENT_TABLE(QX_SENSOR_STATEMENTS)
class TESSEL_API QX_SENSOR : public QX_GENERICMODEL {
    QX_CONTAINER(QX_SENSOR, QX_GENERICMODEL, QX_SENSOR_MEMBERS)
    QX_STATEMENTS(QX_SENSOR_STATEMENTS)
public:
    QX_SCRIPT_DECLARE

private:
    void Globals(tessel::frame::Assigner& a);
    void Assignments(tessel::frame::Assigner& a);
    void Equations(tessel::frame::EquationWriter& e);
};
