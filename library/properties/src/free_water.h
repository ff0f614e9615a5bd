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

// The statement identifiers of the local property block.
struct FreeWaterLocalSites {
    int32_t vaporization, murphree, fit, enthalpyVapour, densityVapour, enthalpyLiquid1, massDensityLiquid1,
        weightLiquid1, enthalpyWater, massDensityWater, weightVapour, kvalues1, kvalues2;
};

// The statement identifiers of the three-phase flash calls, each plain form and its polymer form.
struct FreeWaterFlashSites {
    int32_t ph, phPolymer, pv, pvPolymer, tv, tvPolymer, tp, tpPolymer;
};

// The water relations run over the components named by WATERID: with no such component there is no
// free-water relation, and no component's free-water fraction is forced to zero on its behalf.
template <class Model>
class FreeWater : public ThreePhase<Model> {
    using Base = ThreePhase<Model>;

public:
    using Base::components;
    using Base::e;
    using Base::g;
    using Base::is;
    using Base::m;
    using Base::procedureFlash;
    using Base::s;
    using Base::site;
    using Base::x1;
    using Base::x2;
    using Base::y;
    using Base::z;

    FreeWater(Model& model, EquationWriter& writer, const ThreePhaseState& state, int group,
              QX_REALPARAMETER& waterMolWeight, const char* waterId)
        : Base(model, writer, state, group), mww(waterMolWeight), named(nullptr), water(components), nonWater(components),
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

    // MWW = MWL2, as statement n in group ordinal gw.
    void waterWeight(int n, int gw) {
        using namespace tessel::expr;
        e.eq(n, gw, mww - m.MWL2);
    }

    // X2 = 0 for every component but water.
    void freeWater() {
        using namespace tessel::expr;
        e.template forEach<QX_StringSetIter>(
            nonWater, [&](QX_StringSetIter& i) { e.eq("FW_Constraint", g, identity(s.X2(e.val(i)))); });
    }

    // EFF2 K2W X2 = Y for water, the product first.
    template <class Name>
    void waterVaporization(Name name) {
        using namespace tessel::expr;
        forWater([&](const char* c) { e.eq(name, g, m.EFF2 * m.K2W * s.X2(c) - s.Y(c)); });
    }
    // Y = YIN + EFF2 (K2W X2 - YIN) for water.
    template <class Name>
    void waterMurphree(Name name) {
        using namespace tessel::expr;
        forWater([&](const char* c) {
            e.eq(name, g, s.Y(c) - (m.YIN(c) + m.EFF2 * (m.K2W * s.X2(c) - m.YIN(c))));
        });
    }

    // The stage equilibrium of the rigorous mode: the first liquid's through the routine, the free
    // water's as an equation.
    void rigorousStage(int32_t vaporization, int32_t murphree) {
        if (is(s.EFFTYPE, "Vaporization")) {
            e.template call<QXProc_PYKX_WAT>("Rig_Equilibrium1a", g, site(vaporization), y, x1, eff1, s.T, s.P, resid);
            waterVaporization("Rig_Equilibrium2a");
        } else {
            e.template call<QXProc_PYKX_MURPHREE_WAT>("Rig_Equilibrium1b", g, site(murphree), y, x1, eff1, yin, s.T,
                                                      s.P, resid);
            waterMurphree("Rig_Equilibrium2b");
        }
    }

    // The stage equilibrium of the polymer forms as equations on K1 and K2W, statements n and n + 1
    // (vaporization efficiency) or n + 2 and n + 3 (Murphree).
    void polymerStage(int n) {
        using namespace tessel::expr;
        if (is(s.EFFTYPE, "Vaporization")) {
            // Y = EFF1 K1 X1, and Y = EFF2 K2W X2 for water
            Base::forEachComponent([&](QX_StringSetIter&, const char* c) {
                e.eq(n, g, s.Y(c) - m.EFF1(c) * m.K1(c) * s.X1(c));
            });
            forWater([&](const char* c) { e.eq(n + 1, g, s.Y(c) - m.EFF2 * m.K2W * s.X2(c)); });
        } else {
            // Y = YIN + EFF1 (K1 X1 - YIN)
            Base::forEachComponent([&](QX_StringSetIter&, const char* c) {
                e.eq(n + 2, g, s.Y(c) - (m.YIN(c) + m.EFF1(c) * (m.K1(c) * s.X1(c) - m.YIN(c))));
            });
            waterMurphree(n + 3);
        }
    }

    // 0.05 RHOML / MW = 0.05 RHOL, the free water's with the water global's molar weight.
    void liquid1Density(const char* name) { Base::molarDensity(name, m.RHOML1, m.MWL1, m.RHOL1); }
    void waterDensity(const char* name) { Base::molarDensity(name, m.RHOML2, mww, m.RHOL2); }

    // The rigorous property calls, under the names of their block.
    void densityLiquid1(const char* name, int32_t id) { Base::densityLiquid(name, id, x1, m.RHOL1); }
    void densityWater(const char* name, int32_t id) {
        e.template call<QXProc_PDENS_MOL_WAT>(name, g, site(id), s.T, s.P, m.RHOL2);
    }
    void weightLiquid1(const char* name, int32_t id) { Base::weight(name, id, x1, m.MWL1); }
    void weightVapour(const char* name, int32_t id) { Base::weight(name, id, y, s.MWV); }
    void enthalpyLiquid1(const char* name, int32_t id) { Base::enthalpyLiquid(name, id, x1, s.HL1); }
    void enthalpyWater(const char* name, int32_t id) {
        e.template call<QXProc_PENTH_MOL_WAT>(name, g, site(id), s.T, s.P, s.HL2);
    }
    void kvalues1(const char* name, int32_t id) { Base::kvalues(name, id, x1, k1); }
    void kvalues2(const char* name, int32_t id) {
        e.template call<QXProc_PKVALUES_WAT>(name, g, site(id), s.T, s.P, x1, y, m.K1W, m.K2W);
    }

    // The first liquid's polymer forms, as numbered statements: the polymer attributes follow X1,
    // and Y follows them.
    template <class Segments>
    void polymerDensity(int n, int32_t id, const Segments& segments) {
        e.template call<QXProc_PDENS_MOL_LIQP>(n, g, site(id), s.T, s.P, x1, m.ZMOMC, segments, m.SMOMC, m.RHOL1);
    }
    template <class Segments>
    void polymerEnthalpy(int n, int32_t id, const Segments& segments) {
        e.template call<QXProc_PENTH_MOL_LIQP>(n, g, site(id), s.T, s.P, x1, m.ZMOMC, segments, m.SMOMC, s.HL1);
    }
    // K1 as statement n, K1W and K2W as n + 1.
    template <class Segments>
    void polymerKvalues(int n, int32_t id, int32_t waterSite, const Segments& segments) {
        e.template call<QXProc_PKVALUESP_MOL>(n, g, site(id), s.T, s.P, x1, m.ZMOMC, segments, m.SMOMC, y, k1);
        e.template call<QXProc_PKVALUESP_WAT>(n + 1, g, site(waterSite), s.T, s.P, x1, m.ZMOMC, segments, m.SMOMC, y,
                                              m.K1W, m.K2W);
    }

    // The local mode: the stage equilibrium per component on the local model, the fit of that model
    // at the current state, and its evaluators.
    void local(const FreeWaterLocalSites& id) {
        using namespace tessel::expr;
        if (is(s.EFFTYPE, "Vaporization")) {
            Base::forEachComponent([&](QX_StringSetIter& i, const char* c) {
                e.template call<QXProc_PYKXL>("Loc_Equilibrium1a", g, site(id.vaporization), s.Y(c), s.X1(c), m.EFF1(c),
                                              0.0, s.T, s.P, i, m.DSID, 1, m.RESID(c));
            });
            waterVaporization("Loc_Equilibrium2a");
        } else {
            Base::forEachComponent([&](QX_StringSetIter& i, const char* c) {
                e.template call<QXProc_PYKX_MURPHREEL>("Loc_Equilibrium1b", g, site(id.murphree), s.Y(c), s.X1(c),
                                                       m.EFF1(c), 0.0, m.YIN(c), s.T, s.P, i, m.DSID, 1, m.RESID(c));
            });
            waterMurphree("Loc_Equilibrium2b");
        }
        e.template call<QXProc_PFLASH2W_PAR>("Loc_flash2w_par", g, site(id.fit, 10, 1), s.T, s.P, x1, y, s.LF1, s.LF2,
                                             k1, m.K2W, s.HL1, s.HL2, s.HV, m.RHOML1, m.RHOML2, m.RHOL1, m.RHOL2,
                                             s.RHOV, m.MWL1, s.MWV, m.DSID);
        e.template call<QXProc_PENTH_MOL_VAPL>("Loc_enth_mol_vap", g, site(id.enthalpyVapour), s.T, s.P, y, m.DSID,
                                               s.HV);
        e.template call<QXProc_PDENS_MOL_VAPL>("Loc_dens_mol_vap", g, site(id.densityVapour), s.T, s.P, m.DSID, s.RHOV);
        e.template call<QXProc_PENTH_MOL_LIQL>("Loc_enth_mol_liq1", g, site(id.enthalpyLiquid1), s.T, x1, m.DSID, 1,
                                               s.HL1);
        e.template call<QXProc_PDENS_MASS_LIQL>("Loc_dens_mass_liq1", g, site(id.massDensityLiquid1), s.T, m.DSID, 1,
                                                m.RHOML1);
        e.template call<QXProc_PMOLWEIGHTL>("Loc_molewt_liq1", g, site(id.weightLiquid1), x1, m.DSID, m.MWL1);
        liquid1Density("Loc_mole_dens_liq1");
        e.template call<QXProc_PENTH_MOL_WATL>("Loc_enth_mol_liq2", g, site(id.enthalpyWater), s.T, m.DSID, s.HL2);
        e.template call<QXProc_PDENS_MASS_WATL>("Loc_dens_mass_liq2", g, site(id.massDensityWater), s.T, m.DSID,
                                                m.RHOML2);
        waterDensity("Loc_mole_dens_liq2");
        e.template call<QXProc_PMOLWEIGHTL>("Loc_molewt_vap", g, site(id.weightVapour), y, m.DSID, s.MWV);
        e.template call<QXProc_PKVALUESL>("Loc_kvalues1", g, site(id.kvalues1), s.T, s.P, m.DSID, 1, k1);
        forWater([&](const char* c) { e.eq("Loc_K1W", g, m.K1W - m.K1(c)); });
        e.template call<QXProc_PKVALUES_WATL>("Loc_kvalues2", g, site(id.kvalues2), s.T, s.P, m.DSID, m.K2W);
    }

    // An equation basis up to its property mode: the balances, the phase factors by their three calls
    // or smoothed, the free-water constraint, and the local block in local mode. True when the
    // rigorous block is to follow.
    bool rigorousAfter(const int32_t (&phaseFactors)[3], const FreeWaterLocalSites& localSites) {
        Base::balances("Mole_fractions");
        if (is(m.FLASHBASIS, "Equation")) Base::phaseFactorCalls(phaseFactors[0], phaseFactors[1], phaseFactors[2]);
        else Base::smoothed();
        freeWater();
        if (is(m.PROPMODE, "Rigorous")) return true;
        local(localSites);
        return false;
    }

    // The three-phase flash routines in their plain forms, each given the pair its basis names.
    template <class Name>
    void flashPH(Name name, int32_t id) {
        e.template call<QXProc_PFLASH3PH>(name, g, site(id, 100), s.P, m.H, z, m.RIGOR, s.T, s.VF, y, x1, x2, s.LF2,
                                          s.HV, s.HL1, s.HL2);
    }
    void flashPV(int32_t id) {
        e.template call<QXProc_PFLASH3PV>("Proc_flashPV", g, site(id, 100), s.P, s.VF, z, m.RIGOR, s.T, y, x1, x2,
                                          s.LF2, s.HV, s.HL1, s.HL2);
    }
    void flashTV(int32_t id) {
        e.template call<QXProc_PFLASH3TV>("Proc_flashTV", g, site(id, 100), s.T, s.VF, z, m.RIGOR, s.P, y, x1, x2,
                                          s.LF2, s.HV, s.HL1, s.HL2);
    }
    template <class Name>
    void flashTP(Name name, int32_t id) {
        e.template call<QXProc_PFLASH3>(name, g, site(id, 100), s.T, s.P, z, m.RIGOR, y, x1, x2, s.VF, s.LF2, s.HV,
                                        s.HL1, s.HL2);
    }

    // The flash of a procedure basis in its plain or polymer form; the polymer forms take the polymer
    // attributes where the plain ones take RIGOR.
    template <class Segments>
    void procedureFlash(const FreeWaterFlashSites& id, bool plain, const Segments& segments) {
        Base::procedureFlash(
            [&] {
                if (plain) return flashPH("Proc_flashPH", id.ph);
                e.template call<QXProc_PFLASH3PHP>("Proc_flashPHPol", g, site(id.phPolymer, 100), s.P, m.H, z, m.ZMOMC,
                                                   segments, m.SMOMC, s.T, s.VF, y, x1, x2, s.LF2, s.HV, s.HL1, s.HL2);
            },
            [&] {
                if (plain) return flashPV(id.pv);
                e.template call<QXProc_PFLASH3PVP>("Proc_flashPVPol", g, site(id.pvPolymer, 100), s.P, s.VF, z, m.ZMOMC,
                                                   segments, m.SMOMC, s.T, y, x1, x2, s.LF2, s.HV, s.HL1, s.HL2);
            },
            [&] {
                if (plain) return flashTV(id.tv);
                e.template call<QXProc_PFLASH3TVP>("Proc_flashTVPol", g, site(id.tvPolymer, 100), s.T, s.VF, z, m.ZMOMC,
                                                   segments, m.SMOMC, s.P, y, x1, x2, s.LF2, s.HV, s.HL1, s.HL2);
            },
            [&] {
                if (plain) return flashTP("Proc_flash", id.tp);
                e.template call<QXProc_PFLASH3P_MOL>("Proc_flashPol", g, site(id.tpPolymer, 100), s.T, s.P, z, m.ZMOMC,
                                                     segments, m.SMOMC, y, x1, x2, s.VF, s.LF2, s.HV, s.HL1, s.HL2);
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
    if (KWValue::CompareCI("Yes", m.POLYMERPROP.v()) == 0) a.set(35, m.PROPMODE, "Rigorous");
}

}  // namespace tessel::properties
