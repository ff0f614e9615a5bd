/*
 * Defines the heat port and stream. The connection of IN_HS picks the spec type of Q, 4 when open
 * and 1 when connected, and two equations tie Q to both ports.
 */
#include "tessel/frame/heat.h"

QX_CONTAINER_DEFINE(QX_HEATPORT, "Port", "HEATPORT", QX_HEATPORT_MEMBERS)
QX_CONTAINER_DEFINE(QX_HEATSTREAM, "Model", "HEATSTREAM", QX_HEATSTREAM_MEMBERS)
QX_EXPORT_TYPE(QX_HEATSTREAM, HEATSTREAM)

void QX_HEATSTREAM::Assignments(tessel::frame::Assigner& a) {
    if (LogicalNot((*IN_HS.m_IsConnected).v())) a.set(1, Q.SPEC(), QX_SpecType(4));
    else a.set(2, Q.SPEC(), QX_SpecType(1));
}

void QX_HEATSTREAM::Equations(tessel::frame::EquationWriter& e) {
    using namespace tessel::expr;
    using S = Statements;
    e.eq(S::DutyIn, Q - IN_HS.Q);
    e.eq(S::DutyOut, OUT_HS.Q - Q);
}
