#include "tessel/ports/material.h"

using tessel::frame::Find;

QX_CONTAINER_DEFINE(QX_MOLEFRACTIONPORT, "Port", "MOLEFRACTIONPORT", QX_MOLEFRACTIONPORT_MEMBERS)
QX_CONTAINER_DEFINE(QX_MATERIALPORT, "Port", "MATERIALPORT", QX_MATERIALPORT_MEMBERS)
QX_CONTAINER_DEFINE(QX_MATERIALPORTR, "Port", "MATERIALPORTR", QX_MATERIALPORTR_MEMBERS)
QX_CONTAINER_DEFINE(QX_MATERIALPORTRP, "Port", "MATERIALPORTRP", QX_MATERIALPORTRP_MEMBERS)
QX_CONTAINER_DEFINE(QX_MATERIALPORTRPREV, "Port", "MATERIALPORTRPREV", QX_REVERSEFLOW_MEMBERS)
QX_CONTAINER_DEFINE(QX_MATERIALPORTRREV, "Port", "MATERIALPORTRREV", QX_REVERSEFLOW_MEMBERS)
QX_CONTAINER_DEFINE(QX_MATERIALPORTREV, "Port", "MATERIALPORTREV", QX_REVERSEFLOW_MEMBERS)
QX_CONTAINER_DEFINE(QX_MATERIALPORT_EXT, "Port", "MATERIALPORT_EXT", QX_EXTRACONSTRAINT_MEMBERS)
QX_CONTAINER_DEFINE(QX_MATERIALPORTREV_EXT, "Port", "MATERIALPORTREV_EXT", QX_EXTRACONSTRAINT_MEMBERS)

void QX_MATERIALPORT::Assignments(tessel::frame::Assigner& a) {
    // The limits are degrees Celsius; T takes them as they stand once assigned.
    a.set(1, *T_MAX, 9726.85);
    a.set(2, *T_MIN, -253.15);
    a.set(3, AV, 1.0);
    a.set(4, T.UPPER(), (*T_MAX).v());
    a.set(5, T.LOWER(), (*T_MIN).v());
}

void QX_MATERIALPORTR::Assignments(tessel::frame::Assigner& a) { a.set(1, SLIP, 1.0); }

void QX_MATERIALPORTRP::Assignments(tessel::frame::Assigner& a) {
    for (QX_IntegerSetIter r(RSET.v()); r.Next();) {
        // An element the next SetDims makes is reached in the next round.
        if (auto* w = Find<QX_POS_LARGE>(W, r.v())) a.set(1, w->LOWER(), int32_t(-1));
    }
}

namespace {

// The reverse-flow variants' own assignments, the same on every base.
template <class P>
void AssignReverseFlow(P& port, tessel::frame::Assigner& a) {
    a.set(1, port.AVREV, 1.0);
    a.set(2, port.TREV.UPPER(), (*port.T_MAX).v());
    a.set(3, port.TREV.LOWER(), (*port.T_MIN).v());
    const QX_SetValue& components = static_cast<QX_STRINGSET&>(port.m_ComponentList).v();
    for (QX_StringSetIter c(components); c.Next();) {
        if (auto* z = Find<QX_MOLEFRACTION>(port.ZREV, c.v()))
            a.set(4, *z, 1.0 / SetSizeOf(components));
    }
    // Flow may run backwards.
    a.set(5, port.F.LOWER(), -1e8);
}

}  // namespace

void QX_MATERIALPORTRPREV::Assignments(tessel::frame::Assigner& a) { AssignReverseFlow(*this, a); }
void QX_MATERIALPORTRREV::Assignments(tessel::frame::Assigner& a) { AssignReverseFlow(*this, a); }
void QX_MATERIALPORTREV::Assignments(tessel::frame::Assigner& a) { AssignReverseFlow(*this, a); }
