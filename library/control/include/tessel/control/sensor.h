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

class TESSEL_API QX_SENSOR : public QX_GENERICMODEL {
    QX_CONTAINER(QX_SENSOR, QX_GENERICMODEL, QX_SENSOR_MEMBERS)
public:
    QX_SCRIPT_DECLARE

private:
    void Globals(tessel::frame::Assigner& a);
    void Assignments(tessel::frame::Assigner& a);
    void Equations(tessel::frame::EquationWriter& e);
};
