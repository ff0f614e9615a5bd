// What the flashes with a free-water second liquid write alike: the water relations over the
// component WATERID names, the free-water constraint, the local block, the polymer forms, the
// three-phase flash calls and the assignments, each type in its own order, under its own statement
// identifiers and in the group ordinal it gives what follows its core equations.
#pragma once
#include "tessel/procedures/density.h"
#include "tessel/procedures/enthalpy.h"
#include "tessel/procedures/fitting.h"
#include "tessel/procedures/flash.h"
#include "tessel/procedures/kvalues.h"
#include "tessel/procedures/propmod.h"
#include "tessel/procedures/stage.h"
#include "tessel/procedures/utility.h"

#include "three_phase.h"

namespace tessel::properties {

// The water relations run over the components named by WATERID: with no such component there is no
// free-water relation, and no component's free-water fraction is forced to zero on its behalf. The
// blocks every free-water flash writes alike call the rows of its table by their names there.
template <class Model>
class FreeWater : public ThreePhase<Model> {
    using Base = ThreePhase<Model>;
    using R = typename Model::Statements;
    using Statement = tessel::frame::Statement;

public:
    using Base::components;
    using Base::e;
    using Base::is;
    using Base::list;
    using Base::m;
    using Base::procedureFlash;
    using Base::s;
    using Base::x1;
    using Base::x2;
    using Base::y;
    using Base::z;

    FreeWater(Model& model, EquationWriter& writer, const ThreePhaseState& state, QX_REALPARAMETER& waterMolWeight,
              const char* waterId)
        : Base(model, writer, state), mww(waterMolWeight), named(nullptr), water(components), nonWater(components),
          eff1{model.EFF1, components}, yin{model.YIN, components}, resid{model.RESID, components},
          k1{model.K1, components} {
        named += waterId;
        water *= named;
        nonWater -= named;
    }

    // Whether every array the equations index holds every component; what is read by component
    // name is then there.
    bool complete() const { return Complete(components, s.X1, s.X2, s.Y, m.Z, m.EFF1, m.YIN, m.RESID, m.K1); }

    template <class Each>
    void forWater(Each&& each) {
        e.template forEach<QX_StringSetIter>(water, [&](QX_StringSetIter& i) { each(e.val(i)); });
    }

    // MWW = MWL2
    void waterWeight() {
        using namespace tessel::expr;
        e.eq(R::WaterWeight, mww - m.MWL2);
    }

    // X2 = 0 for every component but water.
    void freeWater() {
        using namespace tessel::expr;
        e.template forEach<QX_StringSetIter>(
            nonWater, [&](QX_StringSetIter& i) { e.eq(R::NoWater, identity(s.X2(e.val(i)))); });
    }

    // EFF2 K2W X2 = Y for water, the product first.
    void waterVaporization(const Statement& row) {
        using namespace tessel::expr;
        forWater([&](const char* c) { e.eq(row, m.EFF2 * m.K2W * s.X2(c) - s.Y(c)); });
    }
    // Y = YIN + EFF2 (K2W X2 - YIN) for water.
    void waterMurphree(const Statement& row) {
        using namespace tessel::expr;
        forWater([&](const char* c) {
            e.eq(row, s.Y(c) - (m.YIN(c) + m.EFF2 * (m.K2W * s.X2(c) - m.YIN(c))));
        });
    }

    // The stage equilibrium of the rigorous mode: the first liquid's through the routine, the free
    // water's as an equation.
    void rigorousStage() {
        if (is(s.EFFTYPE, "Vaporization")) {
            e.template call<QXProc_PYKX_WAT>(R::RigStage, list(), y, x1, eff1, s.T, s.P, resid);
            waterVaporization(R::RigWaterStage);
        } else {
            e.template call<QXProc_PYKX_MURPHREE_WAT>(R::RigStageMurphree, list(), y, x1, eff1, yin, s.T, s.P, resid);
            waterMurphree(R::RigWaterStageMurphree);
        }
    }

    // The stage equilibrium of the polymer forms as equations on K1 and K2W, under the vaporization
    // efficiency or Murphree's.
    void polymerStage() {
        using namespace tessel::expr;
        if (is(s.EFFTYPE, "Vaporization")) {
            // Y = EFF1 K1 X1, and Y = EFF2 K2W X2 for water
            Base::forEachComponent([&](QX_StringSetIter&, const char* c) {
                e.eq(R::PolStage, s.Y(c) - m.EFF1(c) * m.K1(c) * s.X1(c));
            });
            forWater([&](const char* c) { e.eq(R::PolWaterStage, s.Y(c) - m.EFF2 * m.K2W * s.X2(c)); });
        } else {
            // Y = YIN + EFF1 (K1 X1 - YIN)
            Base::forEachComponent([&](QX_StringSetIter&, const char* c) {
                e.eq(R::PolStageMurphree, s.Y(c) - (m.YIN(c) + m.EFF1(c) * (m.K1(c) * s.X1(c) - m.YIN(c))));
            });
            waterMurphree(R::PolWaterStageMurphree);
        }
    }

    // 0.05 RHOML / MW = 0.05 RHOL, the free water's with the water global's molar weight.
    void liquid1Density(const Statement& row) { Base::molarDensity(row, m.RHOML1, m.MWL1, m.RHOL1); }
    void waterDensity(const Statement& row) { Base::molarDensity(row, m.RHOML2, mww, m.RHOL2); }

    // The rigorous property calls, each as its row of the type's table.
    void densityLiquid1(Statement row) { Base::densityLiquid(row, x1, m.RHOL1); }
    void densityWater(Statement row) { e.template call<QXProc_PDENS_MOL_WAT>(row, list(), s.T, s.P, m.RHOL2); }
    void weightLiquid1(Statement row) { Base::weight(row, x1, m.MWL1); }
    void weightVapour(Statement row) { Base::weight(row, y, s.MWV); }
    void enthalpyLiquid1(Statement row) { Base::enthalpyLiquid(row, x1, s.HL1); }
    void enthalpyWater(Statement row) { e.template call<QXProc_PENTH_MOL_WAT>(row, list(), s.T, s.P, s.HL2); }
    void kvalues1(Statement row) { Base::kvalues(row, x1, k1); }
    void kvalues2(Statement row) {
        e.template call<QXProc_PKVALUES_WAT>(row, list(), s.T, s.P, x1, y, m.K1W, m.K2W);
    }

    // The first liquid's polymer forms, as numbered statements: the polymer attributes follow X1,
    // and Y follows them.
    template <class Segments>
    void polymerDensity(Statement row, const Segments& segments) {
        e.template call<QXProc_PDENS_MOL_LIQP>(row, list(), s.T, s.P, x1, m.ZMOMC, segments, m.SMOMC, m.RHOL1);
    }
    template <class Segments>
    void polymerEnthalpy(Statement row, const Segments& segments) {
        e.template call<QXProc_PENTH_MOL_LIQP>(row, list(), s.T, s.P, x1, m.ZMOMC, segments, m.SMOMC, s.HL1);
    }
    // K1, then K1W and K2W.
    template <class Segments>
    void polymerKvalues(Statement row, Statement waterRow, const Segments& segments) {
        e.template call<QXProc_PKVALUESP_MOL>(row, list(), s.T, s.P, x1, m.ZMOMC, segments, m.SMOMC, y, k1);
        e.template call<QXProc_PKVALUESP_WAT>(waterRow, list(), s.T, s.P, x1, m.ZMOMC, segments, m.SMOMC, y, m.K1W,
                                              m.K2W);
    }

    // The local mode: the stage equilibrium per component on the local model, the fit of that model
    // at the current state, and its evaluators.
    void local() {
        using namespace tessel::expr;
        if (is(s.EFFTYPE, "Vaporization")) {
            Base::forEachComponent([&](QX_StringSetIter& i, const char* c) {
                e.template call<QXProc_PYKXL>(R::LocStage, list(), s.Y(c), s.X1(c), m.EFF1(c), 0.0, s.T, s.P, i, m.DSID,
                                              1, m.RESID(c));
            });
            waterVaporization(R::LocWaterStage);
        } else {
            Base::forEachComponent([&](QX_StringSetIter& i, const char* c) {
                e.template call<QXProc_PYKX_MURPHREEL>(R::LocStageMurphree, list(), s.Y(c), s.X1(c), m.EFF1(c), 0.0,
                                                       m.YIN(c), s.T, s.P, i, m.DSID, 1, m.RESID(c));
            });
            waterMurphree(R::LocWaterStageMurphree);
        }
        e.template call<QXProc_PFLASH2W_PAR>(R::Fit, list(), s.T, s.P, x1, y, s.LF1, s.LF2, k1, m.K2W, s.HL1, s.HL2,
                                             s.HV, m.RHOML1, m.RHOML2, m.RHOL1, m.RHOL2, s.RHOV, m.MWL1, s.MWV, m.DSID);
        e.template call<QXProc_PENTH_MOL_VAPL>(R::LocEnthalpyV, list(), s.T, s.P, y, m.DSID, s.HV);
        e.template call<QXProc_PDENS_MOL_VAPL>(R::LocDensityV, list(), s.T, s.P, m.DSID, s.RHOV);
        e.template call<QXProc_PENTH_MOL_LIQL>(R::LocEnthalpyL1, list(), s.T, x1, m.DSID, 1, s.HL1);
        e.template call<QXProc_PDENS_MASS_LIQL>(R::LocMassDensityL1, list(), s.T, m.DSID, 1, m.RHOML1);
        e.template call<QXProc_PMOLWEIGHTL>(R::LocWeightL1, list(), x1, m.DSID, m.MWL1);
        liquid1Density(R::LocMolarDensity1);
        e.template call<QXProc_PENTH_MOL_WATL>(R::LocEnthalpyW, list(), s.T, m.DSID, s.HL2);
        e.template call<QXProc_PDENS_MASS_WATL>(R::LocMassDensityW, list(), s.T, m.DSID, m.RHOML2);
        waterDensity(R::LocMolarDensity2);
        e.template call<QXProc_PMOLWEIGHTL>(R::LocWeightV, list(), y, m.DSID, s.MWV);
        e.template call<QXProc_PKVALUESL>(R::LocKValues1, list(), s.T, s.P, m.DSID, 1, k1);
        forWater([&](const char* c) { e.eq(R::LocK1W, m.K1W - m.K1(c)); });
        e.template call<QXProc_PKVALUES_WATL>(R::LocKValues2, list(), s.T, s.P, m.DSID, m.K2W);
    }

    // An equation basis up to its property mode: the balances, the phase factors by their three calls
    // or smoothed, the free-water constraint, and the local block in local mode. True when the
    // rigorous block is to follow.
    bool rigorousAfter() {
        Base::balances();
        if (is(m.FLASHBASIS, "Equation")) Base::phaseFactorCalls(R::FactorL1, R::FactorL2, R::FactorV);
        else Base::smoothed();
        freeWater();
        if (is(m.PROPMODE, "Rigorous")) return true;
        local();
        return false;
    }

    // The three-phase flash routines in their plain forms, each given the pair its basis names.
    void flashPH(Statement row) {
        e.template call<QXProc_PFLASH3PH>(row, list(), s.P, m.H, z, m.RIGOR, s.T, s.VF, y, x1, x2, s.LF2, s.HV, s.HL1,
                                          s.HL2);
    }
    void flashPV(Statement row) {
        e.template call<QXProc_PFLASH3PV>(row, list(), s.P, s.VF, z, m.RIGOR, s.T, y, x1, x2, s.LF2, s.HV, s.HL1,
                                          s.HL2);
    }
    void flashTV(Statement row) {
        e.template call<QXProc_PFLASH3TV>(row, list(), s.T, s.VF, z, m.RIGOR, s.P, y, x1, x2, s.LF2, s.HV, s.HL1,
                                          s.HL2);
    }
    void flashTP(Statement row) {
        e.template call<QXProc_PFLASH3>(row, list(), s.T, s.P, z, m.RIGOR, y, x1, x2, s.VF, s.LF2, s.HV, s.HL1, s.HL2);
    }

    // The flash of a procedure basis in its plain or polymer form; the polymer forms take the polymer
    // attributes where the plain ones take RIGOR.
    template <class Segments>
    void procedureFlash(bool plain, const Segments& segments) {
        Base::procedureFlash(
            [&] {
                if (plain) return flashPH(R::FlashPH);
                e.template call<QXProc_PFLASH3PHP>(R::FlashPHPol, list(), s.P, m.H, z, m.ZMOMC, segments, m.SMOMC, s.T,
                                                   s.VF, y, x1, x2, s.LF2, s.HV, s.HL1, s.HL2);
            },
            [&] {
                if (plain) return flashPV(R::FlashPV);
                e.template call<QXProc_PFLASH3PVP>(R::FlashPVPol, list(), s.P, s.VF, z, m.ZMOMC, segments, m.SMOMC, s.T,
                                                   y, x1, x2, s.LF2, s.HV, s.HL1, s.HL2);
            },
            [&] {
                if (plain) return flashTV(R::FlashTV);
                e.template call<QXProc_PFLASH3TVP>(R::FlashTVPol, list(), s.T, s.VF, z, m.ZMOMC, segments, m.SMOMC, s.P,
                                                   y, x1, x2, s.LF2, s.HV, s.HL1, s.HL2);
            },
            [&] {
                if (plain) return flashTP(R::Flash);
                e.template call<QXProc_PFLASH3P_MOL>(R::FlashPol, list(), s.T, s.P, z, m.ZMOMC, segments, m.SMOMC, y,
                                                     x1, x2, s.VF, s.LF2, s.HV, s.HL1, s.HL2);
            });
    }

    QX_REALPARAMETER& mww;
    QX_StrSetValue named, water, nonWater;
    const Over<decltype(Model::EFF1)> eff1;
    const Over<decltype(Model::YIN)> yin;
    const Over<decltype(Model::RESID)> resid;
    const Over<decltype(Model::K1)> k1;
};

// Assignments 1 to 11: the globals' defaults, then the model's property mode from the global's. A
// global the host has not linked fails the pass; what can be assigned without it still is.
template <class Model>
void AssignWaterGlobals(Model& m, Assigner& a) {
    AssignFlashGlobals(m, a);
    QX_PROPERTYMODE* mode = Linked(m.GLOBALPROPMODE);
    QX_REALPARAMETER* mww = Linked(m.MWW);
    QX_STRINGPARAMETER* waterId = Linked(m.WATERID);
    if (mode) a.set(4, *mode, "Rigorous");
    if (mww) a.set(5, *mww, 18.01528);
    const bool limits = AssignLimits(m, a, 6);
    if (waterId) a.set(10, *waterId, "Water");
    if (!mode || !mww || !waterId || !limits) a.fail(tessel::ports::kUnresolvedReference);
    if (mode) a.set(11, m.PROPMODE, mode->v());
}

// Numbers n to n + 3: the flash basis, damping and tolerance from the globals around the free-water
// option of the flash routines.
template <class Model>
void AssignFreeWaterOptions(Model& m, Assigner& a, int32_t n) {
    if (QX_FLASHMODE* g = Linked(m.GLOBALFLASHBASIS)) a.set(n, m.FLASHBASIS, g->v());
    a.set(n + 1, m.RIGOR, "DECANT");
    if (QX_ONOFF* g = Linked(m.GLOBALPROPDAMPING)) a.set(n + 2, m.PROPDAMPING, g->v());
    if (QX_FLASHSMOOTHTOL* g = Linked(m.GLOBALFLASHSMOOTHTOL)) a.set(n + 3, m.FLASHSMOOTHTOL, g->v());
}

// Numbers n to n + 8: the bounds of VFR, the free water's molar weight, and the efficiencies and
// residuals fixed.
template <class Model>
void AssignFreeWaterTail(Model& m, Assigner& a, int32_t n) {
    a.set(n, m.VFR.LOWER(), int32_t(-1));
    a.set(n + 1, m.VFR.UPPER(), int32_t(1001));
    if (QX_REALPARAMETER* mww = Linked(m.MWW)) a.set(n + 2, m.MWL2, mww->v());
    const QX_SetValue& components = Components(m);
    AssignFixed<QX_POS_SMALL>(a, n + 3, m.EFF1, components, 1.0);
    a.set(n + 5, m.EFF2.SPEC(), QX_SpecType(4));
    a.set(n + 6, m.EFF2, 1.0);
    AssignFixed<QX_NOTYPE>(a, n + 7, m.RESID, components, 0.0);
}

// The 35 assignments of a free-water flash with its own state and polymer forms.
template <class Model>
void AssignFreeWater(Model& m, Assigner& a) {
    AssignWaterGlobals(m, a);
    a.set(12, m.EFFTYPE, "Vaporization");
    AssignFreeWaterOptions(m, a, 13);
    AssignBounds(m, a, &m.T, &m.P, 17);
    const QX_SetValue& components = Components(m);
    AssignEvenly(a, 21, m.X1, components);
    AssignEvenly(a, 22, m.X2, components);
    AssignEvenly(a, 23, m.Y, components);
    AssignEvenly(a, 24, m.Z, components);
    AssignFreeWaterTail(m, a, 25);
    a.set(34, m.POLYMERPROP, "No");
    if (Is(m.POLYMERPROP.v(), "Yes")) a.set(35, m.PROPMODE, "Rigorous");
}

}  // namespace tessel::properties
