// The statements the flashes with a vapour and two liquids write alike: the phase fractions, the
// balances and closures, the phase factors, the density identities and the property calls, in the
// group ordinal each flash gives what follows its core equations.
#pragma once
#include "tessel/procedures/density.h"
#include "tessel/procedures/enthalpy.h"
#include "tessel/procedures/kvalues.h"
#include "tessel/procedures/utility.h"

#include "flashing.h"

namespace tessel::properties {

// The state of the three phases; a variant on an enclosing model holds it by reference.
struct ThreePhaseState {
    QX_TEMPERATURE& T;
    QX_PRESSURE& P;
    Fractions& X1;
    Fractions& X2;
    Fractions& Y;
    QX_LIQFRACTION& LF1;
    QX_LIQFRACTION& LF2;
    QX_VAPFRACTION& VF;
    QX_ENTH_MOL_LIQ& HL1;
    QX_ENTH_MOL_LIQ& HL2;
    QX_ENTH_MOL_VAP& HV;
    QX_DENS_MOL_VAP& RHOV;
    QX_MOLWEIGHT& MWV;
    QX_EFFICTYPE& EFFTYPE;
};

// Assignments 1 to 9 of the three-phase flashes, the globals' defaults; a global the host has not
// linked fails the pass.
template <class Model>
void AssignThreePhaseGlobals(Model& m, Assigner& a) {
    QX_FLASHMODE* basis = Linked(m.GLOBALFLASHBASIS);
    QX_FLASHSMOOTHTOL* tolerance = Linked(m.GLOBALFLASHSMOOTHTOL);
    QX_ONOFF* stability = Linked(m.GLOBALLLSTABILITYCHECK);
    QX_ONOFF* damping = Linked(m.GLOBALPROPDAMPING);
    QX_PROPERTYMODE* mode = Linked(m.GLOBALPROPMODE);
    if (basis) a.set(1, *basis, "Equation");
    if (tolerance) a.set(2, *tolerance, 1e-6);
    if (stability) a.set(3, *stability, "On");
    if (damping) a.set(4, *damping, "Off");
    if (mode) a.set(5, *mode, "Rigorous");
    if (!AssignLimits(m, a, 6) || !basis || !tolerance || !stability || !damping || !mode)
        a.fail(ports::kUnresolvedReference);
}

// The copies of the globals' current values into the options, numbers n to n + 5 in the order
// mode, basis, RIGOR's "FULL", damping, tolerance, stability check.
template <class Model>
void CopyThreePhaseOptions(Model& m, Assigner& a, int32_t n) {
    if (QX_PROPERTYMODE* g = Linked(m.GLOBALPROPMODE)) a.set(n, m.PROPMODE, g->v());
    if (QX_FLASHMODE* g = Linked(m.GLOBALFLASHBASIS)) a.set(n + 1, m.FLASHBASIS, g->v());
    a.set(n + 2, m.RIGOR, "FULL");
    if (QX_ONOFF* g = Linked(m.GLOBALPROPDAMPING)) a.set(n + 3, m.PROPDAMPING, g->v());
    if (QX_FLASHSMOOTHTOL* g = Linked(m.GLOBALFLASHSMOOTHTOL)) a.set(n + 4, m.FLASHSMOOTHTOL, g->v());
    if (QX_ONOFF* g = Linked(m.GLOBALLLSTABILITYCHECK)) a.set(n + 5, m.LLSTABILITYCHECK, g->v());
}

// Assignments 11 to 38 of the flashes that own their three-phase state: the options from the
// globals, the keys, the bounds, even compositions, fixed efficiencies and residuals, and the
// rigorous mode a polymer form needs.
template <class Model>
void AssignThreePhaseFlash(Model& m, Assigner& a) {
    if (QX_PROPERTYMODE* g = Linked(m.GLOBALPROPMODE)) a.set(11, m.PROPMODE, g->v());
    a.set(12, m.EFFTYPE, "Vaporization");
    if (QX_FLASHMODE* g = Linked(m.GLOBALFLASHBASIS)) a.set(13, m.FLASHBASIS, g->v());
    a.set(14, m.RIGOR, "FULL");
    if (QX_ONOFF* g = Linked(m.GLOBALPROPDAMPING)) a.set(15, m.PROPDAMPING, g->v());
    if (QX_FLASHSMOOTHTOL* g = Linked(m.GLOBALFLASHSMOOTHTOL)) a.set(16, m.FLASHSMOOTHTOL, g->v());
    if (QX_ONOFF* g = Linked(m.GLOBALLLSTABILITYCHECK)) a.set(17, m.LLSTABILITYCHECK, g->v());
    AssignKeys(a, 18, m.KEYCOMPS, m.KEYCOMPSA);
    a.set(20, m.VALIDPHASES, "Vapor-Liquid-Liquid");
    AssignBounds(m, a, &m.T, &m.P, 21);
    const QX_SetValue& components = Components(m);
    AssignEvenly(a, 25, m.X1, components);
    AssignEvenly(a, 26, m.X2, components);
    AssignEvenly(a, 27, m.Y, components);
    AssignEvenly(a, 28, m.Z, components);
    a.set(29, m.VFR.LOWER(), int32_t(-1));
    a.set(30, m.VFR.UPPER(), int32_t(1001));
    AssignFixed<QX_POS_SMALL>(a, 31, m.EFF1, components, 1.0);
    AssignFixed<QX_POS_SMALL>(a, 33, m.EFF2, components, 1.0);
    AssignFixed<QX_NOTYPE>(a, 35, m.RESID, components, 0.0);
    a.set(37, m.POLYMERPROP, "No");
    if (Is(m.POLYMERPROP.v(), "Yes")) a.set(38, m.PROPMODE, "Rigorous");
}

// The statements it writes are rows of the model's table, called by their names there.
template <class Model>
class ThreePhase {
    using R = typename Model::Statements;

public:
    using Statement = tessel::frame::Statement;

    ThreePhase(Model& model, EquationWriter& writer, const ThreePhaseState& state)
        : m(model), e(writer), s(state), components(Components(model, writer)), x1{state.X1, components},
          x2{state.X2, components}, y{state.Y, components}, z{model.Z, components} {}

    bool is(QX_STRINGPARAMETER& option, const char* literal) const {
        return Is(e.val(option), literal);
    }
    bool equationBasis() const { return is(m.FLASHBASIS, "Equation") || is(m.FLASHBASIS, "SmoothEquation"); }
    QX_COMPONENTLISTNAME* list() const { return &m.m_ComponentList; }
    template <class Each>
    void forEachComponent(Each&& each) {
        e.forEach<QX_StringSetIter>(components, [&](QX_StringSetIter& i) { each(i, e.val(i)); });
    }

    // VF + LF1 + LF2 = 1 and VFR = VF - VFACTOR + 1000 L1FACTOR L2FACTOR
    void fractions() {
        using namespace tessel::expr;
        e.eq(R::PhaseFractions, 1.0 - (s.VF + s.LF1 + s.LF2));
        e.eq(R::RequiredVF, m.VFR - (s.VF - m.VFACTOR + 1000 * (m.L1FACTOR * m.L2FACTOR)));
    }

    // H = VF HV + LF1 HL1 + LF2 HL2
    void enthalpy() {
        using namespace tessel::expr;
        e.eq(R::Enthalpy, m.H - (s.VF * s.HV + s.LF1 * s.HL1 + s.LF2 * s.HL2));
    }

    // The balances of the equation bases: enthalpy, each component, and the two closures.
    void balances() {
        using namespace tessel::expr;
        enthalpy();
        forEachComponent([&](QX_StringSetIter&, const char* c) {
            e.eq(R::Composition, m.Z(c) - (s.VF * s.Y(c) + s.LF1 * s.X1(c) + s.LF2 * s.X2(c)));
        });
        closure(R::Closure1, m.L1FACTOR, s.X1);
        closure(R::Closure2, m.L2FACTOR, s.X2);
    }

    // Each phase fraction with its factor through the phase-factor routine (the rows' calls), their
    // result fixed at 1.
    void phaseFactorCalls(Statement liquid1, Statement liquid2, Statement vapour) {
        using namespace tessel::expr;
        e.call<QXProc_PPHASEFAC>(liquid1, list(), s.LF1, m.L1FACTOR, m.ZFACTOR);
        e.call<QXProc_PPHASEFAC>(liquid2, list(), s.LF2, m.L2FACTOR, m.ZFACTOR);
        e.call<QXProc_PPHASEFAC>(vapour, list(), s.VF, m.VFACTOR, m.ZFACTOR);
        e.eq(R::FactorsFixed, -1.0 + m.ZFACTOR);
    }

    void smoothed() {
        smooth(R::Smoothed1, m.L1FACTOR, s.LF1);
        smooth(R::Smoothed2, m.L2FACTOR, s.LF2);
        smooth(R::SmoothedV, m.VFACTOR, s.VF);
    }

    // 0.05 RHOML / MW = 0.05 RHOL
    void molarDensity(const Statement& row, QX_DENS_MASS_LIQ& rhoml, QX_VarParam& weight, QX_DENS_MOL_LIQ& rhol) {
        MolarDensity(e, row, rhoml, weight, rhol);
    }

    // The rigorous property calls, each as its row of the type's table.
    void densityVapour(Statement row) { e.call<QXProc_PDENS_MOL_VAP>(row, list(), s.T, s.P, y, s.RHOV); }
    void enthalpyVapour(Statement row) { e.call<QXProc_PENTH_MOL_VAP>(row, list(), s.T, s.P, y, s.HV); }
    void densityLiquid(Statement row, const Over<Fractions>& x, QX_DENS_MOL_LIQ& rhol) {
        e.call<QXProc_PDENS_MOL_LIQ>(row, list(), s.T, s.P, x, rhol);
    }
    void enthalpyLiquid(Statement row, const Over<Fractions>& x, QX_ENTH_MOL_LIQ& hl) {
        e.call<QXProc_PENTH_MOL_LIQ>(row, list(), s.T, s.P, x, hl);
    }
    void weight(Statement row, const Over<Fractions>& x, QX_MOLWEIGHT& mw) {
        e.call<QXProc_PMOLWEIGHT>(row, list(), x, mw);
    }
    template <class K>
    void kvalues(Statement row, const Over<Fractions>& x, const Over<K>& k) {
        e.call<QXProc_PKVALUES>(row, list(), s.T, s.P, x, y, k);
    }

    // The flash of a procedure basis, with the enthalpy balance wherever H is not the flash's input.
    template <class PH, class PV, class TV, class TP>
    void procedureFlash(PH&& ph, PV&& pv, TV&& tv, TP&& tp) {
        if (is(m.FLASHBASIS, "ProcedurePH")) return ph();
        if (is(m.FLASHBASIS, "ProcedurePV")) return enthalpy(), pv();
        if (is(m.FLASHBASIS, "ProcedureTV")) return enthalpy(), tv();
        if (is(m.FLASHBASIS, "Procedure")) return enthalpy(), tp();
    }

    Model& m;
    EquationWriter& e;
    const ThreePhaseState& s;
    const QX_SetValue& components;
    const Over<Fractions> x1, x2, y, z;

private:
    template <class Array>
    auto sum(Array& a) {
        return SumTerm(e, a, components);
    }
    // VFACTOR + sum Y = FACTOR + sum X
    void closure(const Statement& row, QX_PHASEFACTOR& factor, Fractions& x) {
        using namespace tessel::expr;
        e.eq(row, m.VFACTOR + sum(s.Y) - (factor + sum(x)));
    }
    void smooth(const Statement& row, QX_PHASEFACTOR& factor, QX_VarParam& fraction) {
        Smoothed(e, row, factor, fraction, m.FLASHSMOOTHTOL);
    }
};

// What the statements of a three-phase flash read once beyond the phases: the array views, the key
// texts (over a key set the caller keeps) and whether the polymer forms are off.
template <class Model>
struct ThreePhaseReading {
    ThreePhaseReading(Model& model, EquationWriter& writer, ThreePhase<Model>& phases, const QX_SetValue& keySet)
        : m(model), e(writer), w(phases), eff1{m.EFF1, w.components}, eff2{m.EFF2, w.components},
          yin{m.YIN, w.components}, resid{m.RESID, w.components}, k1{m.K1, w.components}, k2{m.K2, w.components},
          segments{m.SFLOWC, e.val(m.SEGMENTS)}, keys{m.KEYCOMPSA, keySet}, plain(w.is(m.POLYMERPROP, "No")) {}

    Model& m;
    EquationWriter& e;
    ThreePhase<Model>& w;
    const Over<decltype(Model::EFF1)> eff1, eff2;
    const Over<decltype(Model::YIN)> yin;
    const Over<decltype(Model::RESID)> resid;
    const Over<decltype(Model::K1)> k1, k2;
    const Over<decltype(Model::SFLOWC)> segments;
    const KeyTexts keys;
    const bool plain;
};

}  // namespace tessel::properties
