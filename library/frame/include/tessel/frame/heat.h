// The heat port and the heat stream, which carries a heat flow between two heat ports.
#pragma once
#include "stratum.h"
#include "tessel/frame/container.h"
#include "tessel/types/real_variables.h"

#define QX_HEATPORT_MEMBERS(M)                      \
    M(QX_ENTHFLOW, Q, "Heat flow rate", 0)

class TESSEL_API QX_HEATPORT : public QX_GENERICPORT {
    QX_CONTAINER(QX_HEATPORT, QX_GENERICPORT, QX_HEATPORT_MEMBERS)
};

#define QX_HEATSTREAM_MEMBERS(M)                                          \
    M(QX_HEATPORT, IN_HS,  "Input, (Optional)",  4, QX_HostPort(2))       \
    M(QX_HEATPORT, OUT_HS, "Output, (Optional)", 8, QX_HostPort(2))       \
    M(QX_ENTHFLOW, Q,      "Heat flow rate",     0)

// The statements: name, number, group ordinal.
#define QX_HEATSTREAM_STATEMENTS(S, IF) \
    S(DutyIn,   1, 1)                    \
    S(DutyOut,  2, 2)

QX_STATEMENT_TABLE(QX_HEATSTREAM_STATEMENTS)
class TESSEL_API QX_HEATSTREAM : public QX_GENERICSTREAM {
    QX_CONTAINER(QX_HEATSTREAM, QX_GENERICSTREAM, QX_HEATSTREAM_MEMBERS)
    QX_STATEMENTS(QX_HEATSTREAM_STATEMENTS)
    void Assignments(tessel::frame::Assigner& a);
    void Equations(tessel::frame::EquationWriter& e);
};
