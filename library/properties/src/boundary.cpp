/*
 * Writes the assignments and equations of two boundary models, a dew point and a bubble point,
 * from one pair of templates. Both tie the phases together by Y = K X for each component and then
 * require the mole fractions of one phase to sum to one: the liquid for the dew point, the vapour
 * for the bubble point. The K values, enthalpies, densities and weights come from procedure calls,
 * and the property mode decides whether the rigorous or the local set is written.
 */
#include "tessel/properties/boundary.h"

#include "tessel/procedures/density.h"
#include "tessel/procedures/enthalpy.h"
#include "tessel/procedures/fitting.h"
#include "tessel/procedures/kvalues.h"
#include "tessel/procedures/propmod.h"

QX_CONTAINER_DEFINE(QX_PROPS_DEW2, "Model", "PROPS_DEW2", QX_PROPS_BOUNDARY_MEMBERS)
QX_EXPORT_TYPE(QX_PROPS_DEW2, PROPS_DEW2)
QX_CONTAINER_DEFINE(QX_PROPS_BUB2, "Model", "PROPS_BUB2", QX_PROPS_BOUNDARY_MEMBERS)
QX_EXPORT_TYPE(QX_PROPS_BUB2, PROPS_BUB2)

using namespace tessel::properties;

namespace {

template <class Model>
void BoundaryAssignments(Model& m, Assigner& a) {
    AssignModeAndLimits(m, a, &m.T, &m.P);
    const QX_SetValue& components = Components(m);
    AssignEvenly(a, 11, m.X, components);
    AssignEvenly(a, 12, m.Y, components);
    a.set(13, m.HALF, 0.5);
    a.set(14, m.HALF.SPEC(), QX_SpecType(4));
}

// The equations of both types: the closing phase is the dew point's liquid or the bubble point's
// vapour.
template <class Model, class Closing>
void BoundaryEquations(Model& m, EquationWriter& e, Closing& closing) {
    using namespace tessel::expr;
    using R = typename Model::Statements;
    const QX_SetValue& components = Components(m, e);
    // With K = 2 and X = 0.3 the row holds at Y = 0.6. It is written as a product, not as Y / X,
    // so it also holds for a component whose X is zero.
    e.forEach<QX_StringSetIter>(components, [&](QX_StringSetIter& i) {
        const char* c = e.val(i);
        e.eq(R::Equilibrium, m.Y(c) - m.K(c) * m.X(c));
    });
    // Only the closing phase is summed. For a bubble point with X of 1/3 and 2/3 and K of 2 and
    // 0.5, Y becomes 2/3 and 1/3, which closes at one.
    e.eq(R::Closure,
         -1.0 + sum<QX_StringSetIter>(components, [&](QX_StringSetIter& i) -> auto& { return closing(e.val(i)); }));

    QX_COMPONENTLISTNAME* list = &m.m_ComponentList;
    const Over<decltype(m.X)> x{m.X, components};
    const Over<decltype(m.Y)> y{m.Y, components};
    const Over<decltype(m.K)> k{m.K, components};
    // 0.05 RHOML / MWL = 0.05 RHOL
    auto density = [&](const tessel::frame::Statement& row) {
        // The one row serves both modes. The rigorous calls supply RHOL, so it yields RHOML; the
        // local calls supply RHOML, so it yields RHOL.
        e.eq(row, 0.05 * m.RHOML / m.MWL - 0.05 * m.RHOL);
    };
    // Any mode that is not rigorous falls through to the local calls below.
    if (IsRigorous(e.val(m.PROPMODE))) {
        e.call<QXProc_PENTH_MOL_VAP>(R::VapourEnthalpy, list, m.T, m.P, y, m.HV);
        e.call<QXProc_PDENS_MOL_VAP>(R::VapourDensity, list, m.T, m.P, y, m.RHOV);
        e.call<QXProc_PDENS_MOL_LIQ>(R::LiquidDensity, list, m.T, m.P, x, m.RHOL);
        density(R::RigMolarDensity);
        e.call<QXProc_PENTH_MOL_LIQ>(R::LiquidEnthalpy, list, m.T, m.P, x, m.HL);
        e.call<QXProc_PKVALUES>(R::KValues, list, m.T, m.P, x, y, k);
        e.call<QXProc_PMOLWEIGHT>(R::LiquidWeight, list, x, m.MWL);
        e.call<QXProc_PMOLWEIGHT>(R::VapourWeight, list, y, m.MWV);
        return;
    }
    // The fitting call sees a liquid fraction of 0.5 and damping off.
    e.call<QXProc_PFLASH2_PAR>(R::Fit, list, m.T, m.P, x, y, m.HALF, k, m.HL, m.HV,
                               m.RHOML, m.RHOV, m.MWL, m.MWV, 0, m.DSID);
    // From here each local call is handed the same DSID as the fitting call, which ties them to
    // that fit.
    e.call<QXProc_PENTH_MOL_VAPL>(R::LocVapourEnthalpy, list, m.T, m.P, y, m.DSID, m.HV);
    e.call<QXProc_PDENS_MOL_VAPL>(R::LocVapourDensity, list, m.T, m.P, m.DSID, m.RHOV);
    e.call<QXProc_PENTH_MOL_LIQL>(R::LocLiquidEnthalpy, list, m.T, x, m.DSID, 1, m.HL);
    e.call<QXProc_PDENS_MASS_LIQL>(R::LocLiquidMassDensity, list, m.T, m.DSID, 1, m.RHOML);
    density(R::LocMolarDensity);
    e.call<QXProc_PMOLWEIGHTL>(R::LocLiquidWeight, list, x, m.DSID, m.MWL);
    e.call<QXProc_PMOLWEIGHTL>(R::LocVapourWeight, list, y, m.DSID, m.MWV);
    e.call<QXProc_PKVALUESL>(R::LocKValues, list, m.T, m.P, m.DSID, 1, k);
}

template <class Model, class Array>
double SumOver(Model& m, Array& z) {
    double sum = 0.0;
    // A component without an entry in the array counts as zero, and an empty component list gives
    // 0.0.
    for (QX_StringSetIter c(Components(m)); c.Next();)
        if (QX_Type* element = z.Find(c.v())) sum += static_cast<QX_MOLEFRACTION*>(element)->v();
    return sum;
}

}  // namespace

void QX_PROPS_DEW2::Assignments(Assigner& a) { BoundaryAssignments(*this, a); }

void QX_PROPS_DEW2::Equations(EquationWriter& e) {
    BoundaryEquations(*this, e, X);
}

double QX_PROPS_DEW2::Sigma000000000AFEC720() {
    // Sums the phase that Equations closes, so the result is one at a solution.
    return ::tessel::GuardedValue("Sigma000000000AFEC720", [&]() -> double { return SumOver(*this, X); });
}

void QX_PROPS_BUB2::Assignments(Assigner& a) { BoundaryAssignments(*this, a); }

void QX_PROPS_BUB2::Equations(EquationWriter& e) {
    BoundaryEquations(*this, e, Y);
}

double QX_PROPS_BUB2::Sigma000000000AFEA5E0() {
    return ::tessel::GuardedValue("Sigma000000000AFEA5E0", [&]() -> double { return SumOver(*this, Y); });
}
