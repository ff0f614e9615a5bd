#include "tessel/frame/work.h"

QX_CONTAINER_DEFINE(QX_WORKPORT, "Port", "WORKPORT", QX_WORKPORT_MEMBERS)
QX_CONTAINER_DEFINE(QX_WORKSTREAM, "Model", "WORKSTREAM", QX_WORKSTREAM_MEMBERS)
QX_EXPORT_TYPE(QX_WORKSTREAM, WORKSTREAM)

void QX_WORKSTREAM::Assignments(tessel::frame::Assigner& a) {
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
    e.eq(1, 1, W - IN_WS.W);
    e.eq(2, 2, OUT_WS.W - W);
    e.eq(3, 3, SPEED - IN_WS.SPEED);
    e.eq(4, 4, OUT_WS.SPEED - SPEED);
}
