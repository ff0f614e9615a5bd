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
using Site = tessel::frame::EquationWriter::Site;

namespace {

// A call site of a model: its statement id, the mode its procedure is built with and the torn flag
// (1 for the fitting calls), with the model's component list for the classes that take one.
template <class Model>
Site SiteOf(Model& m, int32_t statement, int32_t mode = 0, int32_t torn = 0) {
    return {.statement = statement, .mode = mode, .flag = torn, .list = &m.m_ComponentList};
}

// The liquid models' sites, in the order of their calls: the entropy ones only where the model has
// an entropy.
struct LiquidSites {
    int32_t enth, dens, entr;          // plain rigorous
    int32_t enthP, densP, entrP;       // polymer
    int32_t molweight;                 // both rigorous branches
    int32_t par, entrPar, enthL, densL, molweightL, entrL;   // local
};

// The liquid model's equations on a state (T, P, X) of its own or of its enclosing model: the
// branch's calls, then the density equation RHOM / MW = RHO, all in group 1. The model with an
// entropy adds its calls to each branch and so numbers its polymer calls one later.
template <class Model, class Temperature, class Pressure, class Composition>
void LiquidEquations(Model& m, EquationWriter& e, const LiquidSites& s, Temperature& t, Pressure& p,
                     Composition& x) {
    using namespace tessel::expr;
    constexpr bool entropy = requires { m.DSID_ENTR; };
    const Over<Composition> xc{x, Components(m, e)};
    switch (BranchOf(m, e)) {
    case Branch::Rigorous:
        e.call<QXProc_PENTH_MOL_LIQ>("Rig_enth_mol_liq", 1, SiteOf(m, s.enth), t, p, xc, m.H);
        e.call<QXProc_PDENS_MOL_LIQ>("Rig_dens_mol_liq", 1, SiteOf(m, s.dens), t, p, xc, m.RHO);
        if constexpr (entropy) e.call<QXProc_PENTR_MOL_LIQ>("Rig_entr_mol_liq", 1, SiteOf(m, s.entr), t, p, xc, m.S);
        break;
    case Branch::Polymer: {
        constexpr int first = entropy ? 4 : 3;
        const Over<decltype(m.SFLOWC)> segments{m.SFLOWC, e.val(m.SEGMENTS)};
        e.call<QXProc_PENTH_MOL_LIQP>(first, 1, SiteOf(m, s.enthP), t, p, xc, m.ZMOMC, segments, m.SMOMC, m.H);
        e.call<QXProc_PDENS_MOL_LIQP>(first + 1, 1, SiteOf(m, s.densP), t, p, xc, m.ZMOMC, segments, m.SMOMC, m.RHO);
        if constexpr (entropy)
            e.call<QXProc_PENTR_MOL_LIQP>(first + 2, 1, SiteOf(m, s.entrP), t, p, xc, m.ZMOMC, segments, m.SMOMC, m.S);
        break;
    }
    case Branch::Local:
        e.call<QXProc_PLIQUID_PAR>("Loc_Params", 1, SiteOf(m, s.par, 5, 1), t, p, xc, m.DSID);
        if constexpr (entropy) e.call<QXProc_PLIQ_ENTR_PAR>("Loc_entr_par", 1, SiteOf(m, s.entrPar, 5, 1), t, p, xc, m.DSID_ENTR);
        e.call<QXProc_PENTH_MOL_LIQL>("Loc_enth_mol_liq", 1, SiteOf(m, s.enthL), t, xc, m.DSID, 1, m.H);
        e.call<QXProc_PDENS_MASS_LIQL>("Loc_dens_mass_liq", 1, SiteOf(m, s.densL), t, m.DSID, 1, m.RHOM);
        e.call<QXProc_PMOLWEIGHTL>("Loc_molweight", 1, SiteOf(m, s.molweightL), xc, m.DSID, m.MW);
        e.eq("Loc_dens_mol_liq", 1, m.RHOM / m.MW - m.RHO);
        if constexpr (entropy) e.call<QXProc_PENTR_MOL_LIQL>("Loc_entr_mol_liq", 1, SiteOf(m, s.entrL), t, xc, m.DSID_ENTR, m.S);
        return;
    }
    e.call<QXProc_PMOLWEIGHT>("Rig_molweight", 1, SiteOf(m, s.molweight), xc, m.MW);
    e.eq("Rig_dens_mass_liq", 1, m.RHOM / m.MW - m.RHO);
}

// Assignments 1 to 14 of a model with one composition and a polymer form.
template <class Model, class Temperature, class Pressure, class Composition>
void PhaseAssignments(Model& m, Assigner& a, Temperature* t, Pressure* p, Composition* x) {
    AssignModeAndLimits(m, a, t, p);
    if (x) AssignEvenly(a, 11, *x, Components(m));
    else a.fail(tessel::ports::kUnresolvedReference);
    AssignPolymer(m, a, 12);
}

}  // namespace

void QX_PROPS_VAPOR::Assignments(Assigner& a) { PhaseAssignments(*this, a, &T, &P, &Y); }

void QX_PROPS_VAPOR::Equations(EquationWriter& e) {
    const Over<decltype(Y)> y{Y, Components(*this, e)};
    switch (BranchOf(*this, e)) {
    case Branch::Rigorous:
        e.call<QXProc_PENTH_MOL_VAP>("Rig_enth_mol_vap", 1, SiteOf(*this, 181875728), T, P, y, H);
        e.call<QXProc_PDENS_MOL_VAP>("Rig_dens_mol_vap", 1, SiteOf(*this, 181880544), T, P, y, RHO);
        break;
    case Branch::Polymer: {
        const Over<decltype(SFLOWC)> segments{SFLOWC, e.val(SEGMENTS)};
        e.call<QXProc_PENTH_MOL_VAPP>(3, 1, SiteOf(*this, 181876288), T, P, y, ZMOMC, segments, SMOMC, H);
        e.call<QXProc_PDENS_MOL_VAPP>(4, 1, SiteOf(*this, 181880656), T, P, y, ZMOMC, segments, SMOMC, RHO);
        break;
    }
    case Branch::Local:
        e.call<QXProc_PVAPOR_PAR>("Loc_vapor_par", 1, SiteOf(*this, 181881216, 5, 1), T, P, y, DSID);
        e.call<QXProc_PENTH_MOL_VAPL>("Loc_enth_mol_vap", 1, SiteOf(*this, 181881888), T, P, y, DSID, H);
        e.call<QXProc_PDENS_MOL_VAPL>("Loc_dens_mol_vap", 1, SiteOf(*this, 181876400), T, P, DSID, RHO);
        break;
    }
    e.call<QXProc_PMOLWEIGHT>("Rig_molweight", 2, SiteOf(*this, 181877072), y, MW);
}

void QX_PROPS_VAP_ENTR::Equations(EquationWriter& e) {
    const Over<decltype(Y)> y{Y, Components(*this, e)};
    if (IsRigorous(e.val(PROPMODE))) {
        e.call<QXProc_PENTR_MOL_VAP>("Rig_entr_mol_vap", 1, SiteOf(*this, 181878752), T, P, y, S);
        return;
    }
    e.call<QXProc_PVAP_ENTR_PAR>("Loc_entr_par", 1, SiteOf(*this, 181878864, 5, 1), T, P, y, DSID_ENTR);
    e.call<QXProc_PENTR_MOL_VAPL>("Loc_entr_mol_vap", 1, SiteOf(*this, 181876624), T, P, y, DSID_ENTR, S);
}

void QX_PROPS_LIQUID::Assignments(Assigner& a) { PhaseAssignments(*this, a, &T, &P, &X); }

void QX_PROPS_LIQUID::Equations(EquationWriter& e) {
    constexpr LiquidSites sites{.enth = 181868896, .dens = 181874496, .entr = 0,
                                .enthP = 181873712, .densP = 181873040, .entrP = 0,
                                .molweight = 181872816,
                                .par = 181870240, .entrPar = 0, .enthL = 181871360, .densL = 181870352,
                                .molweightL = 181871472, .entrL = 0};
    LiquidEquations(*this, e, sites, T, P, X);
}

void QX_PROPS_LIQUID_EXT::Assignments(Assigner& a) {
    auto* x = Linked(X);
    PhaseAssignments(*this, a, Linked(T), Linked(P), x);
    // The enclosing model sized X: an element it lacks is missing for good.
    if (x)
        for (QX_StringSetIter c(Components(*this)); c.Next();)
            if (!x->Find(c.v())) a.fail(tessel::ports::kUnresolvedReference);
}

void QX_PROPS_LIQUID_EXT::Equations(EquationWriter& e) {
    constexpr LiquidSites sites{.enth = 181871136, .dens = 181869344, .entr = 0,
                                .enthP = 181875504, .densP = 181875616, .entrP = 0,
                                .molweight = 181869008,
                                .par = 181869120, .entrPar = 0, .enthL = 181871920, .densL = 181869232,
                                .molweightL = 181872032, .entrL = 0};
    QX_TEMPERATURE* t = Linked(T);
    QX_PRESSURE* p = Linked(P);
    auto* x = Linked(X);
    using tessel::frame::Refuse;
    if (!t || !p || !x)
        return Refuse(e, *this, tessel::ports::kUnresolvedReference, !t ? "T is not linked" : !p ? "P is not linked" : "X is not linked");
    // The enclosing model sized X: a component it lacks refuses both passes before any call registers.
    if (const char* c = tessel::frame::FirstMissing(Components(*this, e), *x))
        return Refuse(e, *this, tessel::ports::kUnresolvedReference, tessel::frame::NoElement("X", c));
    LiquidEquations(*this, e, sites, *t, *p, *x);
}

void QX_PROPS_LIQ_ENTR::Assignments(Assigner& a) { PhaseAssignments(*this, a, &T, &P, &X); }

void QX_PROPS_LIQ_ENTR::Equations(EquationWriter& e) {
    constexpr LiquidSites sites{.enth = 181880096, .dens = 181876736, .entr = 181877968,
                                .enthP = 181877520, .densP = 181875840, .entrP = 181882672,
                                .molweight = 181879872,
                                .par = 181882560, .entrPar = 181881664, .enthL = 181878640, .densL = 181881104,
                                .molweightL = 181876960, .entrL = 181877744};
    LiquidEquations(*this, e, sites, T, P, X);
}

void QX_PROPS_SOLID::Assignments(Assigner& a) {
    AssignModeAndLimits(*this, a, &T, &P);
    AssignEvenly(a, 11, X, Components(*this));
}

// No branches: the mode is copied from the global but selects nothing.
void QX_PROPS_SOLID::Equations(EquationWriter& e) {
    const Over<decltype(X)> x{X, Components(*this, e)};
    e.call<QXProc_PENTH_MOL_SOL_PK>("Rig_enth_mol_sol", 1, SiteOf(*this, 181874608), T, P, x, H);
    e.call<QXProc_PDENS_MOL_SOL_PK>("Rig_dens_mol_sol", 2, SiteOf(*this, 181869792), T, P, x, RHO);
    e.call<QXProc_PMOLWEIGHT>("Rig_molweight", 3, SiteOf(*this, 181871248), x, MW);
}
