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

// The statements: name, number, group ordinal, call site; if-statements by number. The output's
// come twice: for an output connected as one (Connected...) and for a free one (Free...).
#define QX_ONOFFCONTROL_STATEMENTS(S, IF)         \
    S(SolutionMode,         1,  1, 185994592)     \
    S(ClippedPV,            2,  2)                \
    S(ScaledPV,             3,  2)                \
    S(ClippedSP,            4,  3)                \
    S(ScaledSP,             5,  3)                \
    S(HighBand,             6,  4)                \
    S(LowBand,              7,  5)                \
    S(ScaledOP,             8,  6)                \
    S(ScaledManual,         9,  7)                \
    S(FilteredPV,           10, 8)                \
    S(SPTracksPV,           11, 9)                \
    S(SPHeldManual,         12, 9)                \
    S(SPHeldAutomatic,      13, 9)                \
    S(SPAtPV,               14, 9)                \
    S(SPAtSPOManual,        15, 9)                \
    S(SPAtSPOAutomatic,     16, 9)                \
    S(ConnectedInBand,      17, 10)               \
    S(ConnectedToMinimum,   18, 10)               \
    S(ConnectedToMaximum,   19, 10)               \
    S(ConnectedManual,      20, 10)               \
    S(ConnectedHeld,        21, 10)               \
    S(ConnectedSteady,      22, 10)               \
    S(FreeInBand,           23, 10)               \
    S(FreeToMinimum,        24, 10)               \
    S(FreeToMaximum,        25, 10)               \
    S(FreeManual,           26, 10)               \
    S(FreeSteady,           27, 10)               \
    S(ClippedOP,            28, 11)               \
    S(UnclippedOP,          29, 11)               \
    IF(PVClipping,          2)                    \
    IF(DynamicSP,           4)                    \
    IF(ManualDynamicSP,     5)                    \
    IF(ManualSteadySP,      7)                    \
    IF(ConnectedDynamic,    10)                   \
    IF(ConnectedAutomatic,  11)                   \
    IF(ConnectedBand,       12)                   \
    IF(ConnectedDirection,  13)                   \
    IF(ConnectedSteadyAuto, 14)                   \
    IF(FreeDynamic,         15)                   \
    IF(FreeAutomatic,       16)                   \
    IF(FreeBand,            17)                   \
    IF(FreeDirection,       18)

QX_STATEMENT_TABLE(QX_ONOFFCONTROL_STATEMENTS)
class TESSEL_API QX_ONOFFCONTROL : public QX_GENERICMODEL {
    QX_CONTAINER(QX_ONOFFCONTROL, QX_GENERICMODEL, QX_ONOFFCONTROL_MEMBERS)
    QX_STATEMENTS(QX_ONOFFCONTROL_STATEMENTS)
public:
    QX_SCRIPT_DECLARE

private:
    void Globals(tessel::frame::Assigner& a);
    void Assignments(tessel::frame::Assigner& a);
    void Equations(tessel::frame::EquationWriter& e);
};
