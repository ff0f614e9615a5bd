/*
 * Writes the defaults and equations of a split between a first liquid and a second one made of
 * water alone. Water's fraction in the second liquid follows from KLW and an efficiency, and the
 * other components' fractions there are set to zero. Properties then come either from rigorous
 * routines, plain or polymer, or from a local model that is fitted first and evaluated through
 * DSID. One type passes its own state to the shared templates, the other the state linked from an
 * enclosing model, and a missing link fails the pass.
 */
#include "tessel/properties/liquid_water.h"

#include "tessel/procedures/density.h"
#include "tessel/procedures/enthalpy.h"
#include "tessel/procedures/fitting.h"
#include "tessel/procedures/kvalues.h"
#include "tessel/procedures/propmod.h"
#include "tessel/procedures/utility.h"

#include "two_liquids.h"

// Both types go through the same templates, so a member read there by name is needed in both
// lists.
QX_CONTAINER_DEFINE(QX_PROPS_LWE, "Model", "PROPS_LWE", QX_PROPS_LWE_MEMBERS)
QX_EXPORT_TYPE(QX_PROPS_LWE, PROPS_LWE)
QX_CONTAINER_DEFINE(QX_PROPS_LWE_EXT, "Model", "PROPS_LWE_EXT", QX_PROPS_LWE_EXT_MEMBERS)
QX_EXPORT_TYPE(QX_PROPS_LWE_EXT, PROPS_LWE_EXT)

using namespace tessel::properties;

namespace {

// The 32 statements both types write alike. The water component's equation is left out when the
// component list has no component named by WATERID.
template <class Model>
void LiquidWaterEquations(Model& m, EquationWriter& e, const Liquids& s, QX_REALPARAMETER& mww, const char* waterId) {
    using namespace tessel::expr;
    using R = typename Model::Statements;
    QX_COMPONENTLISTNAME* list = &m.m_ComponentList;
    TwoLiquids<Model> l(m, e, s);
    // Checked before component names are used to index the arrays.
    if (!l.complete()) return e.fail(tessel::ports::kUnresolvedReference);
    // Splits the component list in two. With components Water and Ethanol and WATERID "Water",
    // water keeps the first and nonWater the second. The sets never overlap, so no X2 gets both
    // the equilibrium and the zero row. The name has to be added to named before the other two
    // sets use it.
    QX_StrSetValue named(nullptr), water(l.components), nonWater(l.components);
    named += waterId;
    water *= named;
    nonWater -= named;
    const Over<decltype(m.SFLOWC)> segments{m.SFLOWC, e.val(m.SEGMENTS)};

    e.eq(R::WaterWeight, mww - m.MWL2);
    l.balances();
    e.template forEach<QX_StringSetIter>(water, [&](QX_StringSetIter& i) {
        const char* w = e.val(i);
        // KLW and EFF are single values, not arrays over the components. With KLW = 50, EFF = 1
        // and X1 = 0.02, X2 is 1; halving EFF gives 0.5.
        e.eq(R::Equilibrium, s.X2(w) - m.KLW * m.EFF * s.X1(w));
    });
    l.existence();
    e.template forEach<QX_StringSetIter>(
        nonWater, [&](QX_StringSetIter& i) { e.eq(R::NoWater, identity(s.X2(e.val(i)))); });

    if (l.is(m.PROPMODE, "Rigorous")) {
        // The water routines take no composition, only temperature and pressure, so they serve the
        // plain and the polymer form alike.
        e.call<QXProc_PENTH_MOL_WAT>(R::EnthalpyWater, list, s.T, s.P, s.HL2);
        e.call<QXProc_PDENS_MOL_WAT>(R::DensityWater, list, s.T, s.P, m.RHOL2);
        e.call<QXProc_PMOLWEIGHT>(R::Weight, list, l.x1, m.MWL1);
        MolarDensity(e, R::RigMolarDensity1, m.RHOML1, m.MWL1, m.RHOL1);
        // Uses the global's molar weight directly; the first equation holds MWL2 to the same
        // value.
        MolarDensity(e, R::RigMolarDensity2, m.RHOML2, mww, m.RHOL2);
        if (l.is(m.POLYMERPROP, "No")) {
            e.call<QXProc_PENTH_MOL_LIQ>(R::Enthalpy1, list, s.T, s.P, l.x1, s.HL1);
            e.call<QXProc_PDENS_MOL_LIQ>(R::Density1, list, s.T, s.P, l.x1, m.RHOL1);
            e.call<QXProc_PKLWVALUES>(R::Klw, list, s.T, s.P, l.x1, m.KLW);
        } else {
            // The polymer routines take the polymer attributes after X1; the water property calls
            // above need no counterpart.
            e.call<QXProc_PENTH_MOL_LIQP>(R::EnthalpyPolymer, list, s.T, s.P, l.x1, m.ZMOMC, segments, m.SMOMC,
                                          s.HL1);
            e.call<QXProc_PDENS_MOL_LIQP>(R::DensityPolymer, list, s.T, s.P, l.x1, m.ZMOMC, segments, m.SMOMC,
                                          m.RHOL1);
            e.call<QXProc_PKLWVALUESP>(R::KlwPolymer, list, s.T, s.P, l.x1, m.ZMOMC, segments, m.SMOMC, m.KLW);
        }
        // Ends the rigorous mode, so the fit and its evaluators are never written beside the
        // rigorous calls.
        return;
    }
    // Supplies the DSID that the evaluators below read. MWL2 is absent from the arguments, being
    // fixed by the water weight equation.
    e.call<QXProc_PLWE_PAR>(R::Fit, list, s.T, s.P, l.x1, s.LF1, s.LF2, m.KLW, s.HL1, s.HL2,
                            m.RHOML1, m.RHOML2, m.RHOL1, m.RHOL2, m.MWL1, m.DSID);
    // The first liquid's evaluators name it by the literal 1; the water evaluators further down
    // take no such number.
    e.call<QXProc_PENTH_MOL_LIQL>(R::EnthalpyLocal1, list, s.T, l.x1, m.DSID, 1, s.HL1);
    e.call<QXProc_PDENS_MASS_LIQL>(R::MassDensityLocal1, list, s.T, m.DSID, 1, m.RHOML1);
    e.call<QXProc_PMOLWEIGHTL>(R::WeightLocal1, list, l.x1, m.DSID, m.MWL1);
    MolarDensity(e, R::LocMolarDensity1, m.RHOML1, m.MWL1, m.RHOL1);
    e.call<QXProc_PENTH_MOL_WATL>(R::EnthalpyLocal2, list, s.T, m.DSID, s.HL2);
    e.call<QXProc_PDENS_MASS_WATL>(R::MassDensityLocal2, list, s.T, m.DSID, m.RHOML2);
    MolarDensity(e, R::LocMolarDensity2, m.RHOML2, mww, m.RHOL2);
    // Takes temperature and the fitted model only, where the rigorous KLW also takes pressure and
    // X1.
    e.call<QXProc_PKLWVALUEL>(R::KlwLocal, list, s.T, m.DSID, m.KLW);
}

// The 24 assignments; T, P, X1 and X2 may be an enclosing model's, and null while unlinked. A global
// or reference the host has not linked fails the pass; what can be assigned without it still is.
template <class Model, class Temperature, class Pressure>
void LiquidWaterAssignments(Model& m, Assigner& a, Temperature* t, Pressure* p, Fractions* x1, Fractions* x2) {
    QX_FLASHMODE* basis = Linked(m.GLOBALFLASHBASIS);
    QX_FLASHSMOOTHTOL* tolerance = Linked(m.GLOBALFLASHSMOOTHTOL);
    QX_PROPERTYMODE* mode = Linked(m.GLOBALPROPMODE);
    QX_REALPARAMETER* mww = Linked(m.MWW);
    QX_STRINGPARAMETER* waterId = Linked(m.WATERID);
    if (basis) a.set(1, *basis, "Equation");
    if (tolerance) a.set(2, *tolerance, 1e-6);
    if (mode) a.set(3, *mode, "Rigorous");
    if (mww) a.set(4, *mww, 18.01528);
    // Kept in a variable so that numbers 5 to 8 are assigned even if an earlier link is missing;
    // called at the end of the condition below, it could be short-circuited away.
    const bool limits = AssignLimits(m, a, 5);
    if (waterId) a.set(9, *waterId, "Water");
    if (!basis || !tolerance || !mode || !mww || !waterId || !limits || !x1 || !x2)
        a.fail(tessel::ports::kUnresolvedReference);
    // The model's options are copied only after numbers 1 to 3 have given the globals their
    // defaults.
    if (mode) a.set(10, m.PROPMODE, mode->v());
    if (basis) a.set(11, m.FLASHBASIS, basis->v());
    if (tolerance) a.set(12, m.FLASHSMOOTHTOL, tolerance->v());
    AssignBounds(m, a, t, p, 13);
    const QX_SetValue& components = Components(m);
    if (x1) AssignEvenly(a, 17, *x1, components);
    if (x2) AssignEvenly(a, 18, *x2, components);
    AssignEvenly(a, 19, m.Z, components);
    // Copies the molar weight set by number 4, so MWL2 starts at a value that already meets its
    // equation.
    if (mww) a.set(20, m.MWL2, mww->v());
    // EFF is a scalar here, so its specification and value take a number each instead of going
    // through AssignFixed over the components.
    a.set(21, m.EFF.SPEC(), QX_SpecType(4));
    a.set(22, m.EFF, 1.0);
    a.set(23, m.POLYMERPROP, "No");
    // Comes last to override number 10, because local mode has no polymer calls.
    if (Is(m.POLYMERPROP.v(), "Yes")) a.set(24, m.PROPMODE, "Rigorous");
}

}  // namespace

// ---- the liquid-water split ---------------------------------------------------------------------

void QX_PROPS_LWE::Assignments(Assigner& a) { LiquidWaterAssignments(*this, a, &T, &P, &X1, &X2); }

void QX_PROPS_LWE::Equations(EquationWriter& e) {
    QX_REALPARAMETER* mww = Linked(MWW);
    QX_STRINGPARAMETER* waterId = Linked(WATERID);
    // Both are dereferenced in the call below, so a missing one has to end the method first.
    if (!mww || !waterId) return e.fail(tessel::ports::kUnresolvedReference);
    LiquidWaterEquations(*this, e, Liquids{T, P, X1, X2, LF1, LF2, HL1, HL2}, *mww, e.val(*waterId));
}

// Only plain sums are needed in this type: its equilibrium is written on mole fractions, with no
// weighted basis.
double QX_PROPS_LWE::Sigma000000000AFF7AA0() {
    return ::tessel::GuardedValue("Sigma000000000AFF7AA0", [&]() -> double { return SumOf(X1, Components(*this)); });
}
double QX_PROPS_LWE::Sigma000000000AFF7CE0() {
    return ::tessel::GuardedValue("Sigma000000000AFF7CE0", [&]() -> double { return SumOf(X2, Components(*this)); });
}

// ---- the liquid-water split on an enclosing model's state ----------------------------------------

void QX_PROPS_LWE_EXT::Assignments(Assigner& a) {
    LiquidWaterAssignments(*this, a, Linked(T), Linked(P), Linked(X1), Linked(X2));
}

void QX_PROPS_LWE_EXT::Equations(EquationWriter& e) {
    QX_REALPARAMETER* mww = Linked(MWW);
    QX_STRINGPARAMETER* waterId = Linked(WATERID);
    const std::optional<Liquids> s = LinkedLiquids(*this);
    // The state is tested together with the globals, so a partly linked model gets no equations at
    // all.
    if (!mww || !waterId || !s) return e.fail(tessel::ports::kUnresolvedReference);
    LiquidWaterEquations(*this, e, *s, *mww, e.val(*waterId));
}

// Sums the enclosing model's composition over this model's own component list.
double QX_PROPS_LWE_EXT::Sigma000000000AFFA660() {
    return ::tessel::GuardedValue("Sigma000000000AFFA660", [&]() -> double { return SumOf(X1, Components(*this)); });
}
double QX_PROPS_LWE_EXT::Sigma000000000AFFAAE0() {
    return ::tessel::GuardedValue("Sigma000000000AFFAAE0", [&]() -> double { return SumOf(X2, Components(*this)); });
}
