// The work port and the work stream, which carries power and driver speed between two work ports.
#pragma once
#include "stratum.h"
#include "tessel/frame/container.h"
#include "tessel/types/real_variables.h"

// The work stream's Equations reads W and SPEED of both its ports by these names, so a rename here
// must be made there too.
#define QX_WORKPORT_MEMBERS(M)                          \
    M(QX_POWER,       W,     "Power",        0)         \
    M(QX_VEL_ANGULAR, SPEED, "Driver speed", 0)

class TESSEL_API QX_WORKPORT : public QX_GENERICPORT {
    QX_CONTAINER(QX_WORKPORT, QX_GENERICPORT, QX_WORKPORT_MEMBERS)
};

// Assignments looks at the connection of IN_WS alone, so leaving OUT_WS open changes no spec.
#define QX_WORKSTREAM_MEMBERS(M)                                           \
    M(QX_WORKPORT,    IN_WS,  "Input, (Optional)",  4, QX_HostPort(2))     \
    M(QX_WORKPORT,    OUT_WS, "Output, (Optional)", 8, QX_HostPort(2))     \
    M(QX_POWER,       W,      "Power",              0)                     \
    M(QX_VEL_ANGULAR, SPEED,  "Driver speed",       0)

// The statements: name, number, group ordinal.
#define QX_WORKSTREAM_STATEMENTS(S, IF) \
    S(PowerIn,   1, 1)                   \
    S(PowerOut,  2, 2)                   \
    S(SpeedIn,   3, 3)                   \
    S(SpeedOut,  4, 4)

// Must stand before the class, because QX_STATEMENTS names the struct that this line defines. The
// numbers must differ: giving PowerOut number 1 as well would fail the static_assert on Distinct.
QX_STATEMENT_TABLE(QX_WORKSTREAM_STATEMENTS)
class TESSEL_API QX_WORKSTREAM : public QX_GENERICSTREAM {
    QX_CONTAINER(QX_WORKSTREAM, QX_GENERICSTREAM, QX_WORKSTREAM_MEMBERS)
    QX_STATEMENTS(QX_WORKSTREAM_STATEMENTS)
    void Assignments(tessel::frame::Assigner& a);
    void Equations(tessel::frame::EquationWriter& e);
};
