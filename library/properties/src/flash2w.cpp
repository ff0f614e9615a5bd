#include "tessel/properties/flash2w.h"

#include "tessel/procedures/density.h"
#include "tessel/procedures/enthalpy.h"
#include "tessel/procedures/fitting.h"
#include "tessel/procedures/flash.h"
#include "tessel/procedures/kvalues.h"
#include "tessel/procedures/propmod.h"
#include "tessel/procedures/stage.h"
#include "tessel/procedures/utility.h"

#include "three_phase.h"

QX_CONTAINER_DEFINE(QX_PROPS_FLASH2W, "Model", "PROPS_FLASH2W", QX_PROPS_FLASH2W_MEMBERS)
QX_EXPORT_TYPE(QX_PROPS_FLASH2W, PROPS_FLASH2W)
QX_CONTAINER_DEFINE(QX_PROPS_FLASH2W_EXT, "Model", "PROPS_FLASH2W_EXT", QX_PROPS_FLASH2W_EXT_MEMBERS)
QX_EXPORT_TYPE(QX_PROPS_FLASH2W_EXT, PROPS_FLASH2W_EXT)

using namespace tessel::properties;

namespace {

using State = ThreePhaseState;

// The statement identifiers of the local property block, which both types write alike.
struct LocalSites {
    int32_t vaporization, murphree, fit, enthalpyVapour, densityVapour, enthalpyLiquid1, massDensityLiquid1,
        weightLiquid1, enthalpyWater, massDensityWater, weightVapour, kvalues1, kvalues2;
};

// The statements both free-water flashes write, each type in its own order and under its own
// statement identifiers. The water relations run over the components named by WATERID: with no
// such component there is no free-water relation, and no component's free-water fraction is
// forced to zero on its behalf.
template <class Model>
class FreeWater : public ThreePhase<Model> {
    using Base = ThreePhase<Model>;

public:
    using Base::components;
    using Base::e;
    using Base::is;
    using Base::m;
    using Base::s;
    using Base::site;
    using Base::x1;
    using Base::x2;
    using Base::y;
    using Base::z;

    FreeWater(Model& m, EquationWriter& e, const State& s, QX_REALPARAMETER& mww, const char* waterId)
        : Base(m, e, s, 4), mww(mww), named(nullptr), water(components), nonWater(components), eff1{m.EFF1, components},
          yin{m.YIN, components}, resid{m.RESID, components}, k1{m.K1, components} {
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

    // Statements 1 to 3 of every basis.
    void core() {
        Base::fractions();
        e.eq(3, 3, Subtract, mww, m.MWL2);
    }

    // X2 = 0 for every component but water.
    void freeWater() {
        e.template forEach<QX_StringSetIter>(
            nonWater, [&](QX_StringSetIter& i) { e.eq("FW_Constraint", 4, Identity, s.X2(e.val(i))); });
    }

    // EFF2 K2W X2 = Y for water, the product first.
    template <class Name>
    void waterVaporization(Name name) {
        forWater([&](const char* c) { e.eq(name, 4, Subtract, Multiply, Multiply, m.EFF2, m.K2W, s.X2(c), s.Y(c)); });
    }
    // Y = YIN + EFF2 (K2W X2 - YIN) for water.
    template <class Name>
    void waterMurphree(Name name) {
        forWater([&](const char* c) {
            e.eq(name, 4, Subtract, s.Y(c), Add, m.YIN(c), Multiply, m.EFF2, Subtract, Multiply, m.K2W, s.X2(c), m.YIN(c));
        });
    }

    // The stage equilibrium of the rigorous mode: the first liquid's through the routine, the free
    // water's as an equation.
    void rigorousStage(int32_t vaporization, int32_t murphree) {
        if (is(s.EFFTYPE, "Vaporization")) {
            Call<QXProc_PYKX_WAT>(e, "Rig_Equilibrium1a", 4, site(vaporization), y, x1, eff1, s.T, s.P, resid);
            waterVaporization("Rig_Equilibrium2a");
        } else {
            Call<QXProc_PYKX_MURPHREE_WAT>(e, "Rig_Equilibrium1b", 4, site(murphree), y, x1, eff1, yin, s.T, s.P, resid);
            waterMurphree("Rig_Equilibrium2b");
        }
    }

    // 0.05 RHOML / MW = 0.05 RHOL, the free water's with the water global's molar weight.
    void liquid1Density(const char* name) { Base::molarDensity(name, m.RHOML1, m.MWL1, m.RHOL1); }
    void waterDensity(const char* name) { Base::molarDensity(name, m.RHOML2, mww, m.RHOL2); }

    // The rigorous property calls, under the names of their block.
    void densityLiquid1(const char* name, int32_t id) { Base::densityLiquid(name, id, x1, m.RHOL1); }
    void densityWater(const char* name, int32_t id) { Call<QXProc_PDENS_MOL_WAT>(e, name, 4, site(id), s.T, s.P, m.RHOL2); }
    void weightLiquid1(const char* name, int32_t id) { Base::weight(name, id, x1, m.MWL1); }
    void weightVapour(const char* name, int32_t id) { Base::weight(name, id, y, s.MWV); }
    void enthalpyLiquid1(const char* name, int32_t id) { Base::enthalpyLiquid(name, id, x1, s.HL1); }
    void enthalpyWater(const char* name, int32_t id) { Call<QXProc_PENTH_MOL_WAT>(e, name, 4, site(id), s.T, s.P, s.HL2); }
    void kvalues1(const char* name, int32_t id) { Base::kvalues(name, id, x1, k1); }
    void kvalues2(const char* name, int32_t id) {
        Call<QXProc_PKVALUES_WAT>(e, name, 4, site(id), s.T, s.P, x1, y, m.K1W, m.K2W);
    }

    // The local mode: the stage equilibrium per component on the local model, the fit of that model
    // at the current state, and its evaluators.
    void local(const LocalSites& id) {
        if (is(s.EFFTYPE, "Vaporization")) {
            Base::forEachComponent([&](QX_StringSetIter& i, const char* c) {
                Call<QXProc_PYKXL>(e, "Loc_Equilibrium1a", 4, site(id.vaporization), s.Y(c), s.X1(c), m.EFF1(c), 0.0,
                                   s.T, s.P, i, m.DSID, 1, m.RESID(c));
            });
            waterVaporization("Loc_Equilibrium2a");
        } else {
            Base::forEachComponent([&](QX_StringSetIter& i, const char* c) {
                Call<QXProc_PYKX_MURPHREEL>(e, "Loc_Equilibrium1b", 4, site(id.murphree), s.Y(c), s.X1(c), m.EFF1(c),
                                            0.0, m.YIN(c), s.T, s.P, i, m.DSID, 1, m.RESID(c));
            });
            waterMurphree("Loc_Equilibrium2b");
        }
        Call<QXProc_PFLASH2W_PAR>(e, "Loc_flash2w_par", 4, site(id.fit, 10, 1), s.T, s.P, x1, y, s.LF1, s.LF2, k1, m.K2W,
                                  s.HL1, s.HL2, s.HV, m.RHOML1, m.RHOML2, m.RHOL1, m.RHOL2, s.RHOV, m.MWL1, s.MWV, m.DSID);
        Call<QXProc_PENTH_MOL_VAPL>(e, "Loc_enth_mol_vap", 4, site(id.enthalpyVapour), s.T, s.P, y, m.DSID, s.HV);
        Call<QXProc_PDENS_MOL_VAPL>(e, "Loc_dens_mol_vap", 4, site(id.densityVapour), s.T, s.P, m.DSID, s.RHOV);
        Call<QXProc_PENTH_MOL_LIQL>(e, "Loc_enth_mol_liq1", 4, site(id.enthalpyLiquid1), s.T, x1, m.DSID, 1, s.HL1);
        Call<QXProc_PDENS_MASS_LIQL>(e, "Loc_dens_mass_liq1", 4, site(id.massDensityLiquid1), s.T, m.DSID, 1, m.RHOML1);
        Call<QXProc_PMOLWEIGHTL>(e, "Loc_molewt_liq1", 4, site(id.weightLiquid1), x1, m.DSID, m.MWL1);
        liquid1Density("Loc_mole_dens_liq1");
        Call<QXProc_PENTH_MOL_WATL>(e, "Loc_enth_mol_liq2", 4, site(id.enthalpyWater), s.T, m.DSID, s.HL2);
        Call<QXProc_PDENS_MASS_WATL>(e, "Loc_dens_mass_liq2", 4, site(id.massDensityWater), s.T, m.DSID, m.RHOML2);
        waterDensity("Loc_mole_dens_liq2");
        Call<QXProc_PMOLWEIGHTL>(e, "Loc_molewt_vap", 4, site(id.weightVapour), y, m.DSID, s.MWV);
        Call<QXProc_PKVALUESL>(e, "Loc_kvalues1", 4, site(id.kvalues1), s.T, s.P, m.DSID, 1, k1);
        forWater([&](const char* c) { e.eq("Loc_K1W", 4, Subtract, m.K1W, m.K1(c)); });
        Call<QXProc_PKVALUES_WATL>(e, "Loc_kvalues2", 4, site(id.kvalues2), s.T, s.P, m.DSID, m.K2W);
    }

    // An equation basis up to its property mode: the balances, the phase factors by their three calls
    // or smoothed, the free-water constraint, and the local block in local mode. True when the
    // rigorous block is to follow.
    bool rigorousAfter(const int32_t (&phaseFactors)[3], const LocalSites& localSites) {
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
        Call<QXProc_PFLASH3PH>(e, name, 4, site(id, 100), s.P, m.H, z, m.RIGOR, s.T, s.VF, y, x1, x2, s.LF2, s.HV, s.HL1,
                               s.HL2);
    }
    void flashPV(int32_t id) {
        Call<QXProc_PFLASH3PV>(e, "Proc_flashPV", 4, site(id, 100), s.P, s.VF, z, m.RIGOR, s.T, y, x1, x2, s.LF2, s.HV,
                               s.HL1, s.HL2);
    }
    void flashTV(int32_t id) {
        Call<QXProc_PFLASH3TV>(e, "Proc_flashTV", 4, site(id, 100), s.T, s.VF, z, m.RIGOR, s.P, y, x1, x2, s.LF2, s.HV,
                               s.HL1, s.HL2);
    }
    template <class Name>
    void flashTP(Name name, int32_t id) {
        Call<QXProc_PFLASH3>(e, name, 4, site(id, 100), s.T, s.P, z, m.RIGOR, y, x1, x2, s.VF, s.LF2, s.HV, s.HL1, s.HL2);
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
    QX_PROPERTYMODE* mode = Target(m.GLOBALPROPMODE);
    QX_REALPARAMETER* mww = Target(m.MWW);
    QX_STRINGPARAMETER* waterId = Target(m.WATERID);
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
void AssignOptions(Model& m, Assigner& a, int32_t n) {
    if (QX_FLASHMODE* g = Target(m.GLOBALFLASHBASIS)) a.set(n, m.FLASHBASIS, g->v());
    a.set(n + 1, m.RIGOR, "DECANT");
    if (QX_ONOFF* g = Target(m.GLOBALPROPDAMPING)) a.set(n + 2, m.PROPDAMPING, g->v());
    if (QX_FLASHSMOOTHTOL* g = Target(m.GLOBALFLASHSMOOTHTOL)) a.set(n + 3, m.FLASHSMOOTHTOL, g->v());
}

// Numbers n to n + 8: the bounds of VFR, the free water's molar weight, and the efficiencies and
// residuals fixed.
template <class Model>
void AssignTail(Model& m, Assigner& a, int32_t n) {
    a.set(n, m.VFR.LOWER(), int32_t(-1));
    a.set(n + 1, m.VFR.UPPER(), int32_t(1001));
    if (QX_REALPARAMETER* mww = Target(m.MWW)) a.set(n + 2, m.MWL2, mww->v());
    const QX_SetValue& components = Components(m);
    AssignFixed<QX_POS_SMALL>(a, n + 3, m.EFF1, components, 1.0);
    a.set(n + 5, m.EFF2.SPEC(), QX_SpecType(4));
    a.set(n + 6, m.EFF2, 1.0);
    AssignFixed<QX_NOTYPE>(a, n + 7, m.RESID, components, 0.0);
}

}  // namespace

// ---- the free-water flash -----------------------------------------------------------------------

void QX_PROPS_FLASH2W::Assignments(Assigner& a) {
    AssignWaterGlobals(*this, a);
    a.set(12, EFFTYPE, "Vaporization");
    AssignOptions(*this, a, 13);
    AssignBounds(*this, a, &T, &P, 17);
    const QX_SetValue& components = Components(*this);
    AssignEvenly(a, 21, X1, components);
    AssignEvenly(a, 22, X2, components);
    AssignEvenly(a, 23, Y, components);
    AssignEvenly(a, 24, Z, components);
    AssignTail(*this, a, 25);
    a.set(34, POLYMERPROP, "No");
    if (KWValue::CompareCI("Yes", POLYMERPROP.v()) == 0) a.set(35, PROPMODE, "Rigorous");
}

void QX_PROPS_FLASH2W::Equations(EquationWriter& e) {
    QX_REALPARAMETER* mww = Target(MWW);
    QX_STRINGPARAMETER* waterId = Target(WATERID);
    if (!mww || !waterId) return e.fail(tessel::ports::kUnresolvedReference);
    const State s{T, P, X1, X2, Y, LF1, LF2, VF, HL1, HL2, HV, RHOV, MWV, EFFTYPE};
    FreeWater w(*this, e, s, *mww, e.val(*waterId));
    if (!w.complete()) return e.fail(tessel::ports::kUnresolvedReference);
    const Over<decltype(SFLOWC)> segments{SFLOWC, e.val(SEGMENTS)};
    const bool plain = w.is(POLYMERPROP, "No");
    // The first liquid's polymer density and K-values, as statements n, n + 1 and n + 2.
    auto polymerDensity = [&](int n, int32_t id) {
        Call<QXProc_PDENS_MOL_LIQP>(e, n, 4, w.site(id), T, P, w.x1, ZMOMC, segments, SMOMC, RHOL1);
    };
    auto polymerKvalues = [&](int n, int32_t id, int32_t waterSite) {
        Call<QXProc_PKVALUESP_MOL>(e, n, 4, w.site(id), T, P, w.x1, ZMOMC, segments, SMOMC, w.y, w.k1);
        Call<QXProc_PKVALUESP_WAT>(e, n + 1, 4, w.site(waterSite), T, P, w.x1, ZMOMC, segments, SMOMC, w.y, K1W, K2W);
    };

    w.core();
    if (w.equationBasis()) {
        if (!w.rigorousAfter({181828576, 181826896, 181830704},
                             {181832496, 181828352, 181828688, 181828912, 181829024, 181830256, 181829360, 181830368,
                              181829472, 181825776, 181832048, 181831488, 181831600}))
            return;
        w.densityVapour("Rig_dens_mol_vap", 181825664);
        w.liquid1Density("Rig_mole_dens_liq1");
        w.waterDensity("Rig_mole_dens_liq2");
        w.weightLiquid1("Rig_MW_liq1", 181826224);
        w.weightVapour("Rig_MW_vap", 181831040);
        w.enthalpyVapour("Rig_enth_mol_vap", 181831936);
        w.densityWater("Rig_dens_mol_liq2", 181826448);
        w.enthalpyWater("Rig_enth_mol_liq2", 181826560);
        if (plain) {
            w.densityLiquid1("Rig_dens_mol_liq1", 181828800);
            w.enthalpyLiquid1("Rig_enth_mol_liq1", 181829696);
            w.kvalues1("Rig_kvalues1", 181827344);
            w.kvalues2("Rig_kvalues2", 181831264);
            return w.rigorousStage(181826672, 181826784);
        }
        polymerDensity(32, 181827120);
        Call<QXProc_PENTH_MOL_LIQP>(e, 33, 4, w.site(181828016), T, P, w.x1, ZMOMC, segments, SMOMC, HL1);
        polymerKvalues(34, 181827232, 181832272);
        if (w.is(EFFTYPE, "Vaporization")) {
            // Y = EFF1 K1 X1, and Y = EFF2 K2W X2 for water
            w.forEachComponent([&](QX_StringSetIter&, const char* c) {
                e.eq(36, 4, Subtract, Y(c), Multiply, Multiply, EFF1(c), K1(c), X1(c));
            });
            w.forWater([&](const char* c) { e.eq(37, 4, Subtract, Y(c), Multiply, Multiply, EFF2, K2W, X2(c)); });
        } else {
            // Y = YIN + EFF1 (K1 X1 - YIN)
            w.forEachComponent([&](QX_StringSetIter&, const char* c) {
                e.eq(38, 4, Subtract, Y(c), Add, YIN(c), Multiply, EFF1(c), Subtract, Multiply, K1(c), X1(c), YIN(c));
            });
            w.waterMurphree(39);
        }
        return;
    }

    // A three-phase flash routine: the basis names what it is given.
    w.phaseFactorCalls(181825888, 181829584, 181829808);
    // The polymer forms take the polymer attributes where the plain ones take RIGOR.
    w.procedureFlash(
        [&] {
            if (plain) return w.flashPH("Proc_flashPH", 181830816);
            Call<QXProc_PFLASH3PHP>(e, "Proc_flashPHPol", 4, w.site(181832608, 100), P, H, w.z, ZMOMC, segments, SMOMC, T,
                                    VF, w.y, w.x1, w.x2, LF2, HV, HL1, HL2);
        },
        [&] {
            if (plain) return w.flashPV(181826000);
            Call<QXProc_PFLASH3PVP>(e, "Proc_flashPVPol", 4, w.site(181826112, 100), P, VF, w.z, ZMOMC, segments, SMOMC,
                                    T, w.y, w.x1, w.x2, LF2, HV, HL1, HL2);
        },
        [&] {
            if (plain) return w.flashTV(178762208);
            Call<QXProc_PFLASH3TVP>(e, "Proc_flashTVPol", 4, w.site(178780464, 100), T, VF, w.z, ZMOMC, segments, SMOMC,
                                    P, w.y, w.x1, w.x2, LF2, HV, HL1, HL2);
        },
        [&] {
            if (plain) return w.flashTP("Proc_flash", 184115408);
            Call<QXProc_PFLASH3P_MOL>(e, "Proc_flashPol", 4, w.site(184116640, 100), T, P, w.z, ZMOMC, segments, SMOMC,
                                      w.y, w.x1, w.x2, VF, LF2, HV, HL1, HL2);
        });
    w.densityVapour("Proc_dens_mol_vap", 184113392);
    w.densityWater("Proc_dens_mol_liq2", 184114064);
    w.liquid1Density("Proc_mole_dens_liq1");
    w.waterDensity("Proc_mole_dens_liq2");
    w.weightLiquid1("Proc_MW_liq1", 184117424);
    w.weightVapour("Proc_MW_vap", 184114960);
    if (plain) {
        w.densityLiquid1("Proc_dens_mol_liq1", 184116080);
        w.kvalues1("Proc_kvalues1", 184120224);
        w.kvalues2("Proc_kvalues2", 184117760);
    } else {
        polymerDensity(82, 184118320);
        polymerKvalues(83, 184120112, 184120448);
    }
}

double QX_PROPS_FLASH2W::Sigma000000000AF11540() {
    return ::tessel::GuardedValue("Sigma000000000AF11540", [&]() -> double { return SumOf(Y, Components(*this)); });
}
double QX_PROPS_FLASH2W::Sigma000000000AF11740() {
    return ::tessel::GuardedValue("Sigma000000000AF11740", [&]() -> double { return SumOf(X2, Components(*this)); });
}
double QX_PROPS_FLASH2W::Sigma000000000AF11980() {
    return ::tessel::GuardedValue("Sigma000000000AF11980", [&]() -> double { return SumOf(X1, Components(*this)); });
}
double QX_PROPS_FLASH2W::Sigma000000000AF11C00() {
    return ::tessel::GuardedValue("Sigma000000000AF11C00", [&]() -> double { return SumOf(Y, Components(*this)); });
}

// ---- the free-water flash on an enclosing model's state -----------------------------------------

void QX_PROPS_FLASH2W_EXT::Assignments(Assigner& a) {
    AssignWaterGlobals(*this, a);
    AssignOptions(*this, a, 12);
    // The enclosing model's bounds, on every call.
    AssignBounds(*this, a, Target(T), Target(P), 16);
    AssignTail(*this, a, 20);
}

void QX_PROPS_FLASH2W_EXT::Equations(EquationWriter& e) {
    QX_REALPARAMETER* mww = Target(MWW);
    QX_STRINGPARAMETER* waterId = Target(WATERID);
    QX_TEMPERATURE* t = Target(T);
    QX_PRESSURE* p = Target(P);
    Fractions *x1 = Target(X1), *x2 = Target(X2), *y = Target(Y);
    QX_LIQFRACTION *lf1 = Target(LF1), *lf2 = Target(LF2);
    QX_VAPFRACTION* vf = Target(VF);
    QX_ENTH_MOL_LIQ *hl1 = Target(HL1), *hl2 = Target(HL2);
    QX_ENTH_MOL_VAP* hv = Target(HV);
    QX_DENS_MOL_VAP* rhov = Target(RHOV);
    QX_MOLWEIGHT* mwv = Target(MWV);
    QX_EFFICTYPE* efftype = Target(EFFTYPE);
    if (!mww || !waterId || !t || !p || !x1 || !x2 || !y || !lf1 || !lf2 || !vf || !hl1 || !hl2 || !hv || !rhov || !mwv ||
        !efftype)
        return e.fail(tessel::ports::kUnresolvedReference);
    const State s{*t, *p, *x1, *x2, *y, *lf1, *lf2, *vf, *hl1, *hl2, *hv, *rhov, *mwv, *efftype};
    FreeWater w(*this, e, s, *mww, e.val(*waterId));
    if (!w.complete()) return e.fail(tessel::ports::kUnresolvedReference);

    w.core();
    if (w.equationBasis()) {
        if (!w.rigorousAfter({184118880, 184117536, 184116864},
                             {184119328, 184119440, 184119776, 184120000, 184126608, 184121792, 184123696, 184122912,
                              184125936, 184123472, 184127280, 184123248, 184127616}))
            return;
        // The stage equilibrium first, then every property in one order.
        w.rigorousStage(184114848, 184116976);
        w.densityVapour("Rig_dens_mol_vap", 184117312);
        w.densityLiquid1("Rig_dens_mol_liq1", 184117088);
        w.densityWater("Rig_dens_mol_liq2", 184117200);
        w.liquid1Density("Rig_mole_dens_liq1");
        w.waterDensity("Rig_mole_dens_liq2");
        w.weightLiquid1("Rig_MW_liq1", 184119664);
        w.weightVapour("Rig_MW_vap", 184119104);
        w.enthalpyVapour("Rig_enth_mol_vap", 184115184);
        w.enthalpyLiquid1("Rig_enth_mol_liq1", 184115296);
        w.enthalpyWater("Rig_enth_mol_liq2", 184118544);
        w.kvalues1("Rig_kvalues1", 184117648);
        w.kvalues2("Rig_kvalues2", 184118656);
        return;
    }

    w.phaseFactorCalls(184122016, 184123360, 184124704);
    w.procedureFlash([&] { w.flashPH(54, 184122688); }, [&] { w.flashPV(184125712); }, [&] { w.flashTV(184127056); },
                     [&] { w.flashTP(60, 184123808); });
    w.densityVapour("Proc_dens_mol_vap", 184121120);
    w.densityLiquid1("Proc_dens_mol_liq1", 184127504);
    w.densityWater("Proc_dens_mol_liq2", 184125824);
    w.liquid1Density("Proc_mole_dens_liq1");
    w.waterDensity("Proc_mole_dens_liq2");
    w.weightLiquid1("Proc_MW_liq1", 184123584);
    w.weightVapour("Proc_MW_vap", 184124816);
    w.kvalues1("Proc_kvalues1", 184122352);
    w.kvalues2("Proc_kvalues2", 184126272);
}

double QX_PROPS_FLASH2W_EXT::Sigma000000000AF19F40() {
    return ::tessel::GuardedValue("Sigma000000000AF19F40", [&]() -> double { return SumOf(X1, Components(*this)); });
}
double QX_PROPS_FLASH2W_EXT::Sigma000000000AF1A4C0() {
    return ::tessel::GuardedValue("Sigma000000000AF1A4C0", [&]() -> double { return SumOf(Y, Components(*this)); });
}
double QX_PROPS_FLASH2W_EXT::Sigma000000000AF1A6C0() {
    return ::tessel::GuardedValue("Sigma000000000AF1A6C0", [&]() -> double { return SumOf(Y, Components(*this)); });
}
double QX_PROPS_FLASH2W_EXT::Sigma000000000AF1A980() {
    return ::tessel::GuardedValue("Sigma000000000AF1A980", [&]() -> double { return SumOf(X2, Components(*this)); });
}
