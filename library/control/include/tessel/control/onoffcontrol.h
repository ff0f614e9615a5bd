// The on/off controller: drives its output to the bottom or the top of its range whenever the
// filtered measurement leaves a dead band around the set point; manual mode, set-point tracking,
// scaling to percent, clipping and separate steady-state settings.
#pragma once
#include "tessel/control/common.h"

#define QX_ONOFFCONTROL_MEMBERS(M)                                                                   \
    M(QX_Global<QX_TIMESCALERPARAMETER>, GLOBALTIMESCALER, "Seconds per model time unit", 0)         \
    M(QX_ACTIONTYPE_ONOFFCONTROL, ACTION,  "Controller action",               0)                     \
    M(QX_YESNO,               PVCLIPPING,  "Clip PV between min and max",     0)                     \
    M(QX_YESNO,               SPCLIPPING,  "Clip SP between min and max",     0)                     \
    M(QX_YESNO,               OPCLIPPING,  "Clip output between min and max", 0)                     \
    M(QX_YESNO,               PVTRACK,     "SP tracks PV when in manual",     0)                     \
    M(QX_TIMESCALERPARAMETER, TIMESCALER,  nullptr,                           0)                     \
    M(QX_CONTROL_SIGNAL,      PV,          "Process variable",                0)                     \
    M(QX_CONTROL_SIGNAL,      OP,          "Controller output",               0)                     \
    M(QX_CONTROL_SIGNAL,      SP,          "Set point",                       0, QX_Follows("PV"))   \
    M(QX_FRACTION,            AUTOMAN,     "0=Auto, 1=Manual",                0)                     \
    M(QX_CONTROL_SIGNAL,      SPO,         "Steady state set point",          0, QX_Follows("PV"))   \
    M(QX_CONTROL_SIGNAL,      DBLOW,       "Lower dead band",                 0, QX_Follows("PV"))   \
    M(QX_CONTROL_SIGNAL,      DBHI,        "Upper dead band",                 0, QX_Follows("PV"))   \
    M(QX_CONTROL_SIGNAL,      OPMAN,       "Manual/initial output",           0, QX_Follows("OP"))   \
    M(QX_CONTROL_SIGNAL,      OPSS,        "Steady state manual output",      0, QX_Follows("OP"))   \
    M(QX_CONTROL_SIGNAL,      OPMIN,       "Output range minimum",            0, QX_Follows("OP"))   \
    M(QX_CONTROL_SIGNAL,      OPMAX,       "Output range maximum",            0, QX_Follows("OP"))   \
    M(QX_CONTROL_SIGNAL,      PVMIN,       "PV range minimum",                0, QX_Follows("PV"))   \
    M(QX_CONTROL_SIGNAL,      PVMAX,       "PV range maximum",                0, QX_Follows("PV"))   \
    M(QX_TIMEMIN,             PVFILTER,    "PV filter time constant",         0)                     \
    M(QX_REALPARAMETER,       SPFILTER,    nullptr,                           0)                     \
    M(QX_PERCENTU,            OPS,         "Scaled output signal",            0)                     \
    M(QX_PERCENTU,            PVS,         "Scaled input signal",             0)                     \
    M(QX_PERCENTU,            PVSF,        nullptr,                           0)                     \
    M(QX_PERCENTU,            SPS,         "Scaled current set point",        0)                     \
    M(QX_PERCENTU,            DBHIS,       "Scaled Upper dead band",          0)                     \
    M(QX_PERCENTU,            DBLOWS,      "Scaled lower dead band",          0)                     \
    M(QX_REALPARAMETER,       TOL,         nullptr,                           0)                     \
    M(QX_PERCENTU,            OPMANS,      nullptr,                           0)                     \
    M(QX_NOTYPE,              SOLMODE,     nullptr,                           0)

class TESSEL_API QX_ONOFFCONTROL : public QX_GENERICMODEL {
    QX_CONTAINER(QX_ONOFFCONTROL, QX_GENERICMODEL, QX_ONOFFCONTROL_MEMBERS)
public:
    QX_SCRIPT_DECLARE

private:
    void Globals(tessel::frame::Assigner& a);
    void Assignments(tessel::frame::Assigner& a);
    void Equations(tessel::frame::EquationWriter& e);
};
