/*
 * Defines the work port and stream, whose four equations tie W and SPEED to the same members of
 * IN_WS and OUT_WS.
 */
#include "tessel/frame/work.h"

QX_CONTAINER_DEFINE(QX_WORKPORT, "Port", "WORKPORT", QX_WORKPORT_MEMBERS)
QX_CONTAINER_DEFINE(QX_WORKSTREAM, "Model", "WORKSTREAM", QX_WORKSTREAM_MEMBERS)
QX_EXPORT_TYPE(QX_WORKSTREAM, WORKSTREAM)

void QX_WORKSTREAM::Assignments(tessel::frame::Assigner& a) {
    // Set ahead of the branch, so SPEED gets this value whether the inlet is open or connected.
    a.set(1, SPEED, 3600);
    // Only the inlet decides: an open inlet fixes power and speed, a connected one takes them.
    if (LogicalNot((*IN_WS.m_IsConnected).v())) {
        a.set(2, W.SPEC(), QX_SpecType(4));
        a.set(3, SPEED.SPEC(), QX_SpecType(4));
    } else {
        a.set(4, W.SPEC(), QX_SpecType(1));
        a.set(5, SPEED.SPEC(), QX_SpecType(1));
    }
}

void QX_WORKSTREAM::Equations(tessel::frame::EquationWriter& e) {
    using namespace tessel::expr;
    using S = Statements;
    e.eq(S::PowerIn, W - IN_WS.W);
    e.eq(S::PowerOut, OUT_WS.W - W);
    e.eq(S::SpeedIn, SPEED - IN_WS.SPEED);
    e.eq(S::SpeedOut, OUT_WS.SPEED - SPEED);
}
