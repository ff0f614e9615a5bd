/*
 * Sets default values and writes the equations of six property models, which tie enthalpy,
 * density, molecular weight or entropy of a vapour, liquid or solid to temperature, pressure and
 * composition. The three liquid models run both passes through the shared templates below, so an
 * edit to LiquidEquations reaches all of them. The vapour model shares only the assignments, while
 * the solid and the vapour entropy write their own equations. Where a model has branches, its mode
 * selects direct property calls, polymer calls that also take segment data, or local calls on
 * parameters tied to the state by a fit call.
 */
#include "tessel/properties/phases.h"

#include "tessel/frame/refusal.h"

#include "tessel/procedures/density.h"
#include "tessel/procedures/enthalpy.h"
#include "tessel/procedures/entropy.h"
#include "tessel/procedures/fitting.h"
#include "tessel/procedures/propmod.h"

QX_CONTAINER_DEFINE(QX_PROPS_VAPOR, "Model", "PROPS_VAPOR", QX_PROPS_VAPOR_MEMBERS)
QX_EXPORT_TYPE(QX_PROPS_VAPOR, PROPS_VAPOR)
QX_CONTAINER_DEFINE(QX_PROPS_LIQUID, "Model", "PROPS_LIQUID", QX_PROPS_LIQUID_MEMBERS)
QX_EXPORT_TYPE(QX_PROPS_LIQUID, PROPS_LIQUID)
QX_CONTAINER_DEFINE(QX_PROPS_SOLID, "Model", "PROPS_SOLID", QX_PROPS_SOLID_MEMBERS)
QX_EXPORT_TYPE(QX_PROPS_SOLID, PROPS_SOLID)
QX_CONTAINER_DEFINE(QX_PROPS_LIQUID_EXT, "Model", "PROPS_LIQUID_EXT", QX_PROPS_LIQUID_EXT_MEMBERS)
QX_EXPORT_TYPE(QX_PROPS_LIQUID_EXT, PROPS_LIQUID_EXT)
QX_CONTAINER_DEFINE(QX_PROPS_VAP_ENTR, "Model", "PROPS_VAP_ENTR", QX_PROPS_VAP_ENTR_MEMBERS)
QX_EXPORT_TYPE(QX_PROPS_VAP_ENTR, PROPS_VAP_ENTR)
QX_CONTAINER_DEFINE(QX_PROPS_LIQ_ENTR, "Model", "PROPS_LIQ_ENTR", QX_PROPS_LIQ_ENTR_MEMBERS)
QX_EXPORT_TYPE(QX_PROPS_LIQ_ENTR, PROPS_LIQ_ENTR)

using namespace tessel::properties;

namespace {

// The liquid model's equations on a state (T, P, X) of its own or of its enclosing model: the
// branch's calls, then the density equation RHOM / MW = RHO, all in group 1. The model with an
// entropy adds its calls to each branch and so numbers its polymer calls one later.
template <class Model, class Temperature, class Pressure, class Composition>
void LiquidEquations(Model& m, EquationWriter& e, Temperature& t, Pressure& p, Composition& x) {
    using namespace tessel::expr;
    using R = typename Model::Statements;
    QX_COMPONENTLISTNAME* list = &m.m_ComponentList;
    // Settled at compile time by whether the model has a member DSID_ENTR. The entropy calls sit
    // under if constexpr, so a model without that member needs neither S nor the entropy rows in
    // its statement table.
    constexpr bool entropy = requires { m.DSID_ENTR; };
    const Over<Composition> xc{x, Components(m, e)};
    switch (BranchOf(m, e)) {
    case Branch::Rigorous:
        e.call<QXProc_PENTH_MOL_LIQ>(R::RigEnthalpy, list, t, p, xc, m.H);
        e.call<QXProc_PDENS_MOL_LIQ>(R::RigDensity, list, t, p, xc, m.RHO);
        if constexpr (entropy) e.call<QXProc_PENTR_MOL_LIQ>(R::RigEntropy, list, t, p, xc, m.S);
        break;
    case Branch::Polymer: {
        // The segment set is read here because only the polymer calls use it; the other branches
        // never touch SEGMENTS.
        const Over<decltype(m.SFLOWC)> segments{m.SFLOWC, e.val(m.SEGMENTS)};
        e.call<QXProc_PENTH_MOL_LIQP>(R::PolEnthalpy, list, t, p, xc, m.ZMOMC, segments, m.SMOMC, m.H);
        e.call<QXProc_PDENS_MOL_LIQP>(R::PolDensity, list, t, p, xc, m.ZMOMC, segments, m.SMOMC, m.RHO);
        if constexpr (entropy)
            e.call<QXProc_PENTR_MOL_LIQP>(R::PolEntropy, list, t, p, xc, m.ZMOMC, segments, m.SMOMC, m.S);
        break;
    }
    case Branch::Local:
        // The local property calls below take DSID but not the pressure, so in this branch P acts
        // on the results only through the fit calls.
        e.call<QXProc_PLIQUID_PAR>(R::Fit, list, t, p, xc, m.DSID);
        if constexpr (entropy) e.call<QXProc_PLIQ_ENTR_PAR>(R::EntropyFit, list, t, p, xc, m.DSID_ENTR);
        e.call<QXProc_PENTH_MOL_LIQL>(R::LocEnthalpy, list, t, xc, m.DSID, 1, m.H);
        // Density runs the other way round here: the call gives the mass density RHOM and the
        // identity below yields RHO, whereas the other branches call for RHO and derive RHOM. With
        // RHOM = 800 and MW = 40 in matching units, the residual 800 / 40 - RHO is zero at RHO =
        // 20.
        e.call<QXProc_PDENS_MASS_LIQL>(R::LocMassDensity, list, t, m.DSID, 1, m.RHOM);
        e.call<QXProc_PMOLWEIGHTL>(R::LocWeight, list, xc, m.DSID, m.MW);
        e.eq(R::LocMolarDensity, m.RHOM / m.MW - m.RHO);
        if constexpr (entropy) e.call<QXProc_PENTR_MOL_LIQL>(R::LocEntropy, list, t, xc, m.DSID_ENTR, m.S);
        // Leaves before the shared tail, which would otherwise add a second weight call and repeat
        // the density identity for the same MW, RHOM and RHO.
        return;
    }
    // Reached by the rigorous and polymer branches only. MW must be tied to the composition here
    // because the identity after it needs MW to turn RHO into RHOM.
    e.call<QXProc_PMOLWEIGHT>(R::Weight, list, xc, m.MW);
    e.eq(R::RigMolarDensity, m.RHOM / m.MW - m.RHO);
}

// Assignments 1 to 14 of a model with one composition and a polymer form.
template <class Model, class Temperature, class Pressure, class Composition>
void PhaseAssignments(Model& m, Assigner& a, Temperature* t, Pressure* p, Composition* x) {
    // For the variant on an enclosing model, t and p are null while their references are unlinked,
    // and they are handed on as they come.
    AssignModeAndLimits(m, a, t, p);
    if (x) AssignEvenly(a, 11, *x, Components(m));
    else a.fail(tessel::ports::kUnresolvedReference);
    AssignPolymer(m, a, 12);
}

}  // namespace

void QX_PROPS_VAPOR::Assignments(Assigner& a) { PhaseAssignments(*this, a, &T, &P, &Y); }

void QX_PROPS_VAPOR::Equations(EquationWriter& e) {
    using R = Statements;
    QX_COMPONENTLISTNAME* list = &m_ComponentList;
    const Over<decltype(Y)> y{Y, Components(*this, e)};
    // Every branch breaks rather than returns, so all three share the weight call at the end. The
    // calls give molar density directly, and no mass density is written for the vapour.
    switch (BranchOf(*this, e)) {
    case Branch::Rigorous:
        e.call<QXProc_PENTH_MOL_VAP>(R::RigEnthalpy, list, T, P, y, H);
        e.call<QXProc_PDENS_MOL_VAP>(R::RigDensity, list, T, P, y, RHO);
        break;
    case Branch::Polymer: {
        const Over<decltype(SFLOWC)> segments{SFLOWC, e.val(SEGMENTS)};
        e.call<QXProc_PENTH_MOL_VAPP>(R::PolEnthalpy, list, T, P, y, ZMOMC, segments, SMOMC, H);
        e.call<QXProc_PDENS_MOL_VAPP>(R::PolDensity, list, T, P, y, ZMOMC, segments, SMOMC, RHO);
        break;
    }
    case Branch::Local:
        e.call<QXProc_PVAPOR_PAR>(R::Fit, list, T, P, y, DSID);
        e.call<QXProc_PENTH_MOL_VAPL>(R::LocEnthalpy, list, T, P, y, DSID, H);
        e.call<QXProc_PDENS_MOL_VAPL>(R::LocDensity, list, T, P, DSID, RHO);
        break;
    }
    e.call<QXProc_PMOLWEIGHT>(R::Weight, list, y, MW);
}

void QX_PROPS_VAP_ENTR::Equations(EquationWriter& e) {
    using R = Statements;
    QX_COMPONENTLISTNAME* list = &m_ComponentList;
    const Over<decltype(Y)> y{Y, Components(*this, e)};
    // Tests the mode itself instead of using BranchOf, so there is no polymer form: whatever
    // IsRigorous rejects takes the fitted route.
    if (IsRigorous(e.val(PROPMODE))) {
        e.call<QXProc_PENTR_MOL_VAP>(R::RigEntropy, list, T, P, y, S);
        return;
    }
    e.call<QXProc_PVAP_ENTR_PAR>(R::EntropyFit, list, T, P, y, DSID_ENTR);
    e.call<QXProc_PENTR_MOL_VAPL>(R::LocEntropy, list, T, P, y, DSID_ENTR, S);
}

void QX_PROPS_LIQUID::Assignments(Assigner& a) { PhaseAssignments(*this, a, &T, &P, &X); }

void QX_PROPS_LIQUID::Equations(EquationWriter& e) {
    LiquidEquations(*this, e, T, P, X);
}

void QX_PROPS_LIQUID_EXT::Assignments(Assigner& a) {
    // Stays null while X is unlinked; PhaseAssignments then fails the pass, and the component
    // check below is skipped.
    auto* x = Linked(X);
    PhaseAssignments(*this, a, Linked(T), Linked(P), x);
    // The enclosing model sized X: an element it lacks is missing for good.
    if (x)
        for (QX_StringSetIter c(Components(*this)); c.Next();)
            if (!x->Find(c.v())) a.fail(tessel::ports::kUnresolvedReference);
}

void QX_PROPS_LIQUID_EXT::Equations(EquationWriter& e) {
    QX_TEMPERATURE* t = Linked(T);
    QX_PRESSURE* p = Linked(P);
    auto* x = Linked(X);
    using tessel::frame::Refuse;
    // Must come before the dereferences below. Only the first gap is reported, in the order T, P,
    // X: with P and X both unlinked the message is "P is not linked".
    if (!t || !p || !x)
        return Refuse(e, *this, tessel::ports::kUnresolvedReference, !t ? "T is not linked" : !p ? "P is not linked" : "X is not linked");
    // The enclosing model sized X: a component it lacks refuses both passes before any call registers.
    if (const char* c = tessel::frame::FirstMissing(Components(*this, e), *x))
        return Refuse(e, *this, tessel::ports::kUnresolvedReference, tessel::frame::NoElement("X", c));
    LiquidEquations(*this, e, *t, *p, *x);
}

void QX_PROPS_LIQ_ENTR::Assignments(Assigner& a) { PhaseAssignments(*this, a, &T, &P, &X); }

void QX_PROPS_LIQ_ENTR::Equations(EquationWriter& e) {
    LiquidEquations(*this, e, T, P, X);
}

void QX_PROPS_SOLID::Assignments(Assigner& a) {
    AssignModeAndLimits(*this, a, &T, &P);
    // Uses number 11 for the even composition, as the fluid models do, but no polymer assignments
    // follow.
    AssignEvenly(a, 11, X, Components(*this));
}

// No branches: the mode is copied from the global but selects nothing.
void QX_PROPS_SOLID::Equations(EquationWriter& e) {
    using R = Statements;
    QX_COMPONENTLISTNAME* list = &m_ComponentList;
    const Over<decltype(X)> x{X, Components(*this, e)};
    e.call<QXProc_PENTH_MOL_SOL_PK>(R::Enthalpy, list, T, P, x, H);
    e.call<QXProc_PDENS_MOL_SOL_PK>(R::Density, list, T, P, x, RHO);
    e.call<QXProc_PMOLWEIGHT>(R::Weight, list, x, MW);
}
