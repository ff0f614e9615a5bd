// The sensor and its two-phase flash evaluated through the property routines, end to end: a
// benzene-toluene stream at a given pressure and enthalpy (0.3 bar: the split lies below 0.6 of the
// liquid's Tm, where its H and S start to join the cubic's), flashed here by Rachford-Rice on the
// routines' K-values with the temperature from the enthalpy balance. At that state every residual of
// the sensor and of its flash vanishes; the stream's enthalpy or composition moved upsets the ties,
// and the flash's own moves upset the flash. A liquid stream through the liquid submodel likewise.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "fixture.h"

using namespace streams_test;

namespace {

// Made on first use, after the shared mixture it draws on: the order of static initialisation across
// files is not fixed.
const Mixture& BenzeneToluene() {
    static const Mixture mixture = {kMixture[0], kMixture[1]};
    return mixture;
}

class SensorEvaluation : public SensorTest {
protected:
    // Both models' equations, the submodel's first, evaluated together.
    void WriteBoth(QX_STRMSENSOR& s, QX_ModelType& submodel) {
        Write(submodel);
        ztv::Programs flashPrograms = programs_;
        std::vector<std::string> flashKeys = keys_;
        Write(s);
        programs_.equations.insert(programs_.equations.begin(), flashPrograms.equations.begin(),
                                   flashPrograms.equations.end());
        keys_.insert(keys_.begin(), flashKeys.begin(), flashKeys.end());
    }
};

TEST_F(SensorEvaluation, StreamFlashedAtItsPressureAndEnthalpy) {
    const Mixture& benzeneToluene = BenzeneToluene();
    const Fractions z = {0.45, 0.55};
    const double p = 0.3;
    auto enthalpy = [&](double t) {
        const Flashed f = TPFlash(z, t, p, benzeneToluene);
        return f.vf * VapourH(f.y, t, p, benzeneToluene) + (1 - f.vf) * LiquidH(f.x, t, p, benzeneToluene);
    };
    // The stream's enthalpy: that of the state two fifths vapour.
    const double h = enthalpy(Root([&](double t) { return TPFlash(z, t, p, benzeneToluene).vf - 0.4; }, 0, 250));
    // The temperature at which the flashed stream has that enthalpy.
    const double t = Root([&](double t) { return enthalpy(t) - h; }, 0, 250);
    const Flashed f = TPFlash(z, t, p, benzeneToluene);
    ASSERT_GT(f.vf, 0.1);
    ASSERT_LT(f.vf, 0.9);

    QX_STRMSENSOR& s = Make();
    Option(s.PROPERTYLIST, "Heat Capacity|Entropy");
    Option(s.CALCPHASEPROPS, "Yes");
    ASSERT_EQ(Settle(s, ComponentNames(benzeneToluene)), 0);
    QX_PROPS_FLASH2& flash = s.PFLASH2(1);
    ASSERT_STREQ(flash.FLASHBASIS.v(), "ProcedurePH");

    // The stream.
    Stream& stream = *stream_;
    Set(stream.P, p);
    Set(stream.TSTREAM, t);
    Set(stream.F, 100.0);
    SetAll(stream.Z, z);
    for (const Pure& c : benzeneToluene) Set(stream.MWC(c.name), c.mw);
    // The flash at the flashed state, and the stream's enthalpy its own.
    SetFlashed(flash, f);
    Set(stream.H, flash.H.v());
    EXPECT_NEAR(flash.H.v(), h, 1e-12);

    // The sensor: the flash's results, the mixture from its phases, the properties at TFLASH.
    Set(s.TFLASH, t);
    Set(s.T, t);
    SetAll(s.ZPROPS, z);
    SetAll(s.X, f.x);
    SetAll(s.Y, f.y);
    Set(s.VF, f.vf);
    Set(s.LF, 1 - f.vf);
    using Pair = std::pair<QX_REALVARIABLE*, QX_REALVARIABLE*>;
    for (auto [sensor, own] : {Pair{&s.HL, &flash.HL}, Pair{&s.HV, &flash.HV}, Pair{&s.RHOV, &flash.RHOV},
                               Pair{&s.RHOL, &flash.RHOL}, Pair{&s.MWV, &flash.MWV}, Pair{&s.MWL, &flash.MWL}})
        Set(*sensor, own->v());
    const double mw = MolWeight(z, benzeneToluene);
    const double rho = 1 / (f.vf / VapourRho(f.y, t, p, benzeneToluene) + (1 - f.vf) / LiquidRho(f.x, t, p, benzeneToluene));
    Set(s.MW, mw);
    Set(s.RHO, rho);
    Set(s.RHOM, rho * mw);
    Set(s.RHOML, LiquidRho(f.x, t, p, benzeneToluene) * MolWeight(f.x, benzeneToluene));
    Set(s.RHOMV, VapourRho(f.y, t, p, benzeneToluene) * MolWeight(f.y, benzeneToluene));
    const double cpv = HeatCapacity(f.y, t, p, benzeneToluene), cpl = LiquidHeatCapacity(f.x, t, p, benzeneToluene);
    const double sv = VapourS(f.y, t, p, benzeneToluene), sl = LiquidS(f.x, t, p, benzeneToluene);
    Set(s.CPV, cpv);
    Set(s.CPL, cpl);
    Set(s.CP, f.vf * cpv + (1 - f.vf) * cpl);
    Set(s.SV, sv);
    Set(s.SL, sl);
    Set(s.S, f.vf * sv + (1 - f.vf) * sl);

    ASSERT_NO_FATAL_FAILURE(WriteBoth(s, flash));
    for (const char* name : {"QX_Eqn1", "QX_Eqn3", "QX_Eqn35", "QX_Eqn42", "QX_Eqn48", "QX_Eqn91", "QX_Eqn92",
                             "QX_Eqn100", "QX_Eqn140", "QX_Eqn143", "QX_Eqn145", "QX_Eqn170", "QX_Eqn173",
                             "QX_Eqn175", "Proc_flashPH"})
        EXPECT_TRUE(std::ranges::count(keys_, name) || std::ranges::count(keys_, std::string(name) + "[0]")) << name;
    ExpectConsistent({
        {"the stream's enthalpy moved", &stream.H, 0.001, {"QX_Eqn42"}},
        {"the stream's benzene moved", &stream.Z("BENZENE"), 0.01, {"QX_Eqn3[0]", "QX_Eqn37[0]", "QX_Eqn91"}},
        {"the flash's enthalpy moved", &flash.H, 0.001, {"QX_Eqn42", "Proc_flashPH"}},
        {"the flash's benzene moved", &flash.Z("BENZENE"), 0.01, {"QX_Eqn37[0]", "Proc_flashPH"}},
        {"the flash temperature moved", &s.TFLASH, 1.0, {"QX_Eqn1", "QX_Eqn35"}},
        {"the vapour fraction moved", &s.VF, 0.01, {"QX_Eqn40", "QX_Eqn92", "QX_Eqn145", "QX_Eqn175"}},
    });
}

// A liquid stream at a given pressure and enthalpy through the liquid submodel: the temperature from
// the liquid's enthalpy, the heat capacity and entropy of the stream at it.
TEST_F(SensorEvaluation, LiquidStreamAtItsPressureAndEnthalpy) {
    const Mixture& benzeneToluene = BenzeneToluene();
    const Fractions z = {0.7, 0.3};
    const double p = 3.0, h = LiquidH(z, 40.0, p, benzeneToluene);
    const double t = Root([&](double t) { return LiquidH(z, t, p, benzeneToluene) - h; }, 0, 250);

    QX_STRMSENSOR& s = Make();
    Option(s.VALIDPHASES, "Liquid-Only");
    Option(s.PROPERTYLIST, "Heat Capacity|Entropy");
    Option(s.CALCPHASEPROPS, "Yes");
    ASSERT_EQ(Settle(s, ComponentNames(benzeneToluene)), 0);
    QX_PROPS_LIQUID& liquid = s.PLIQ(1);

    Stream& stream = *stream_;
    Set(stream.P, p);
    Set(stream.H, h);
    SetAll(stream.Z, z);
    for (const Pure& c : benzeneToluene) Set(stream.MWC(c.name), c.mw);
    Set(liquid.T, t);
    Set(liquid.P, p);
    SetAll(liquid.X, z);
    Set(liquid.H, LiquidH(z, t, p, benzeneToluene));
    Set(liquid.RHO, LiquidRho(z, t, p, benzeneToluene));
    Set(liquid.MW, MolWeight(z, benzeneToluene));
    Set(liquid.RHOM, LiquidRho(z, t, p, benzeneToluene) * MolWeight(z, benzeneToluene));

    Set(s.TFLASH, t);
    Set(s.T, t);
    SetAll(s.ZPROPS, z);
    Set(s.RHO, liquid.RHO.v());
    Set(s.MW, liquid.MW.v());
    Set(s.RHOM, liquid.RHOM.v());
    Set(s.CP, LiquidHeatCapacity(z, t, p, benzeneToluene));
    Set(s.S, LiquidS(z, t, p, benzeneToluene));

    ASSERT_NO_FATAL_FAILURE(WriteBoth(s, liquid));
    for (const char* name : {"QX_Eqn1", "QX_Eqn15", "QX_Eqn18", "QX_Eqn20", "QX_Eqn100", "QX_Eqn141", "QX_Eqn171",
                             "Rig_enth_mol_liq"})
        EXPECT_TRUE(std::ranges::count(keys_, name) || std::ranges::count(keys_, std::string(name) + "[0]")) << name;
    ExpectConsistent({
        {"the stream's enthalpy moved", &stream.H, 0.001, {"QX_Eqn18"}},
        {"the liquid's temperature moved", &liquid.T, 1.0, {"QX_Eqn15", "Rig_enth_mol_liq", "Rig_dens_mol_liq"}},
        {"the property temperature moved", &s.T, 1.0, {"QX_Eqn1", "QX_Eqn141", "QX_Eqn171"}},
        // The whole stream's properties of a liquid-only stream are taken on its own composition.
        {"the stream's toluene moved", &stream.Z("TOLUENE"), 0.01,
         {"QX_Eqn3[1]", "QX_Eqn17[1]", "QX_Eqn141", "QX_Eqn171"}},
    });
}

}  // namespace
