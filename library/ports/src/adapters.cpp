#include "tessel/ports/adapters.h"

using tessel::frame::Find;

QX_CONTAINER_DEFINE(QX_MOLEFRACTIONPORT_SI, "Port", "MOLEFRACTIONPORT_SI", QX_MOLEFRACTIONPORT_SI_MEMBERS)
QX_CONTAINER_DEFINE(QX_TOVANFEED, "Model", "TOVANFEED", QX_TOVANFEED_MEMBERS)
QX_EXPORT_TYPE(QX_TOVANFEED, TOVANFEED)
QX_CONTAINER_DEFINE(QX_TOVANPRODUCT, "Model", "TOVANPRODUCT", QX_TOVANPRODUCT_MEMBERS)
QX_EXPORT_TYPE(QX_TOVANPRODUCT, TOVANPRODUCT)

void QX_MOLEFRACTIONPORT_SI::Assignments(tessel::frame::Assigner& a) { a.set(1, EXPORTAS, "MoleFractionPort"); }

void QX_TOVANFEED::Assignments(tessel::frame::Assigner& a) {
    // The stream arrives from outside: every SI variable is fixed.
    a.set(1, EXPORT.F.SPEC(), QX_SpecType(4));
    a.set(2, EXPORT.T.SPEC(), QX_SpecType(4));
    a.set(3, EXPORT.P.SPEC(), QX_SpecType(4));
    a.set(4, EXPORT.H.SPEC(), QX_SpecType(4));
    a.set(5, EXPORT.V.SPEC(), QX_SpecType(4));
    for (QX_StringSetIter c(static_cast<QX_STRINGSET&>(EXPORT.m_ComponentList).v()); c.Next();) {
        // An element the next SetDims makes is reached in the next round.
        if (auto* z = Find<QX_NOTYPE>(EXPORT.Z, c.v())) a.set(6, z->SPEC(), QX_SpecType(4));
    }
}

namespace {

// The components of one port's list that the other port's list also holds, in the first's order.
QX_SetValue Shared(const tessel::frame::EquationWriter& e, QX_GENERICPORT& from, QX_GENERICPORT& to) {
    QX_SetValue both(e.val(static_cast<QX_STRINGSET&>(from.m_ComponentList)));
    both *= e.val(static_cast<QX_STRINGSET&>(to.m_ComponentList));
    return both;
}

// One mole-fraction equation per shared component. A component whose element a port has not made
// yet (the port not sized since its list changed) gets none.
template <class From, class To>
void ShareFractions(tessel::frame::EquationWriter& e, tessel::frame::Statement n, From& from, To& to) {
    using namespace tessel::expr;
    e.forEach<QX_StringSetIter>(Shared(e, from, to), [&](QX_StringSetIter& c) {
        auto* x = Find<QX_VarParam>(from.Z, e.val(c));
        auto* y = Find<QX_VarParam>(to.Z, e.val(c));
        if (x && y) e.eq(n, *x - *y);
    });
}

}  // namespace

void QX_TOVANFEED::Equations(tessel::frame::EquationWriter& e) {
    using namespace tessel::expr;
    using S = Statements;
    e.eq(S::Flow, 3600.0 * EXPORT.F - FEED.F);
    e.eq(S::Temperature, -273.15 + EXPORT.T - FEED.T);
    e.eq(S::Pressure, 1e-05 * EXPORT.P - FEED.P);
    e.eq(S::Enthalpy, 1e-09 * EXPORT.H - FEED.H);
    e.eq(S::Volume, EXPORT.V - FEED.V);
    ShareFractions(e, S::Fractions, EXPORT, FEED);
}

void QX_TOVANPRODUCT::Equations(tessel::frame::EquationWriter& e) {
    using namespace tessel::expr;
    using S = Statements;
    e.eq(S::Flow, 0.0002777777777777778 * PROD.F - EXPORT.F);
    e.eq(S::Temperature, 273.15 + PROD.T - EXPORT.T);
    e.eq(S::Pressure, 100000.0 * PROD.P - EXPORT.P);
    e.eq(S::Enthalpy, 1e9 * PROD.H - EXPORT.H);
    e.eq(S::Volume, PROD.V - EXPORT.V);
    ShareFractions(e, S::Fractions, PROD, EXPORT);
}
