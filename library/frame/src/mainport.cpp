#include "tessel/frame/mainport.h"

QX_CONTAINER_DEFINE(QX_MAINPORT, "Port", "MAINPORT", QX_MAINPORT_MEMBERS)

void QX_MAINPORT::Assignments(tessel::frame::Assigner& a) {
    // Every mole fraction starts at 1/n.
    const QX_SetValue& components = static_cast<QX_STRINGSET&>(m_ComponentList).v();
    for (QX_StringSetIter c(components); c.Next();) {
        // A component that Z was not sized over has no element to start.
        QX_Type* z = Z.Find(c.v());
        if (!z) continue;
        a.set(1, *static_cast<QX_MOLEFRACTION*>(z), 1.0 / SetSizeOf(components));
    }
}
