// The material stream evaluated whole: a methane-ethane-propane feed with the stream's defaults,
// flashed here at its temperature and pressure by Rachford-Rice on the routines' K-values, every
// derived value worked out by hand. At that state every equation of the stream and of its two-phase
// flash holds; moving one value upsets exactly the equations that read it. The same for a torn and a
// cut stream, for feeds by mole and by mass fractions (and their floors), and for a connected stream
// under reverse flow in either direction.
#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "fixture.h"

extern "C" QX_Containable* MATERIALSTREAMFactory();

using namespace streams_test;

namespace {

class MaterialEvaluation : public streams_test::MaterialStreams {
protected:
    // The stream's equations and a submodel's, the submodel's first, evaluated together.
    void WriteBoth(QX_MATERIALSTREAM& s, QX_ModelType& submodel) {
        Write(submodel);
        ztv::Programs own = programs_;
        std::vector<std::string> ownKeys = keys_;
        Write(s);
        programs_.equations.insert(programs_.equations.begin(), own.equations.begin(), own.equations.end());
        keys_.insert(keys_.begin(), ownKeys.begin(), ownKeys.end());
    }

    // Of the equations written, those of one direction: under a condition, its THEN branch forward and
    // its ELSE branch in reverse; those of the other direction's branches are returned.
    ztv::Programs Direction(bool forward) {
        std::set<int32_t> conditional;
        for (const ztv::Equation& e : programs_.equations)
            if (e.alternative > 0) conditional.insert(e.index);
        ztv::Programs other;
        for (size_t k = programs_.equations.size(); k-- > 0;) {
            const ztv::Equation& e = programs_.equations[k];
            const bool taken = !conditional.contains(e.index) || (e.alternative == 0) == forward;
            if (taken) continue;
            other.equations.insert(other.equations.begin(), e);
            programs_.equations.erase(programs_.equations.begin() + k);
            keys_.erase(keys_.begin() + k);
        }
        return other;
    }

};

// The stream's components, under the routines' names: made on first use, after the shared constants
// they draw on (the order of static initialisation across files is not fixed).
const Mixture& Alkanes() {
    static const Mixture mixture = [] {
        Pure methane = kMethane;
        methane.name = "METHANE";
        return Mixture{methane, VolatileTable()[2], kPropane};
    }();
    return mixture;
}

// The feed the tests share, flashed at -40 C and 10 bar: two phases on the routines' K-values.
Flashed TwoPhaseFeed() { return TPFlash({0.3, 0.3, 0.4}, -40.0, 10.0, Alkanes()); }

// An array's element at a key set, when the array holds one: a connected stream sizes fewer arrays.
template <class Array>
void SetHeld(Array& array, const char* key, double value) {
    if (auto* element = static_cast<QX_VarParam*>(array.Find(key))) Set(*element, value);
}

// The stream at a flashed state, every derived value by hand: its state and phases, its flows and
// fractions on every basis for a specified total fr through a whole share, and the inlet and the
// outlet it passes to, alike.
void SetFlashedStream(QX_MATERIALSTREAM& s, const Flashed& f, const Mixture& cs, double fr) {
    const Fractions& z = f.z;
    const double t = f.t, p = f.p;
    const double mw = MolWeight(z, cs), mwv = MolWeight(f.y, cs), mwl = MolWeight(f.x, cs);
    const double rhov = VapourRho(f.y, t, p, cs), rhol = LiquidRho(f.x, t, cs);
    const double rho = 1 / (f.vf / rhov + (1 - f.vf) / rhol);
    const double flow = fr * 1.0;   // FR through the inlet's whole share
    const double h = f.vf * VapourH(f.y, t, p, cs) + (1 - f.vf) * LiquidH(f.x, t, p, cs);
    Fractions zm;
    for (size_t i = 0; i < cs.size(); ++i) zm.push_back(z[i] * cs[i].mw / mw);

    // The inlet and the outlet it passes to, alike.
    for (QX_TVPORT* port : {&s.IN_F, &s.OUT_P}) {
        Set(port->AV, 1.0);
        Set(port->F, flow);
        Set(port->T, t);
        Set(port->P, p);
        SetAll(port->Z, z, cs);
        Set(port->H, h);
        Set(port->V, 1 / rho);
    }
    Set(s.OUT_P.SLIP, 1.0);

    // The stream's state and its phases.
    Set(s.T, t);
    Set(s.P, p);
    Set(s.H, h);
    Set(s.F, flow);
    SetAll(s.ZN, z, cs);
    for (size_t i = 0; i < cs.size(); ++i) {
        SetHeld(s.X, cs[i].name, f.x[i]);
        SetHeld(s.Y, cs[i].name, f.y[i]);
    }
    Set(s.VF, f.vf);
    Set(s.VFR, f.vf);
    Set(s.LF, 1 - f.vf);
    Set(s.RHOV, rhov);
    Set(s.RHOL, rhol);
    Set(s.MWV, mwv);
    Set(s.MWL, mwl);
    for (const Pure& c : cs) Set(s.MWC(c.name), c.mw);
    Set(s.MW, mw);
    Set(s.RHO, rho);
    Set(s.RHOM, rho * mw);

    // The flows and the fractions on every basis.
    Set(s.FR, fr);
    Set(s.FMR, fr * mw);
    Set(s.FVR, fr / rho);
    Set(s.FV, flow / rho);
    Set(s.FM, flow * mw);
    for (size_t i = 0; i < cs.size(); ++i) {
        const char* c = cs[i].name;
        SetHeld(s.FCR, c, fr * z[i]);
        Set(s.FCN(c), flow * z[i]);
        Set(s.ZMN(c), zm[i]);
        Set(s.FMCN(c), flow * mw * zm[i]);
        SetHeld(s.C, c, z[i] * rho);
        SetHeld(s.CM, c, zm[i] * rho * mw);
        SetHeld(s.ZMR, c, zm[i]);
        SetHeld(s.ZR, c, z[i]);
    }
    // The vapour's mass fraction.
    Set(s.VFMR, f.vf * mwv / mw);
}

// The numbers of the stream's statements written, each once, in order.
std::vector<int> Statements(const ztv::Programs& programs) {
    std::vector<int> numbers;
    for (const ztv::Equation& e : programs.equations)
        if (e.name.starts_with("QX_Eqn") && std::ranges::count(numbers, std::stoi(e.name.substr(6))) == 0)
            numbers.push_back(std::stoi(e.name.substr(6)));
    return numbers;
}

// A feed with the stream's defaults (open inlet, two phases, its flow and composition given as a mole
// flow and component mole flows normalised to it), flashed here at its T and P. Every equation of the
// stream and of its flash holds; each move upsets the equations that read the value moved, and no
// other.
TEST_F(MaterialEvaluation, AFeedFlashedAtItsTemperatureAndPressure) {
    const Mixture& cs = Alkanes();
    const Flashed f = TwoPhaseFeed();
    const double fr = 100.0;
    ASSERT_GT(f.vf, 0.1);
    ASSERT_LT(f.vf, 0.9);

    QX_MATERIALSTREAM& s = Make();
    ASSERT_EQ(Settle(s, ComponentNames(cs), {"IN_F.IsConnected=false"}), 0);
    ASSERT_STREQ(s.VALIDPHASES.v(), "Vapor-Liquid");
    ASSERT_STREQ(s.FLOWBASIS.v(), "Mole");
    ASSERT_STREQ(s.COMPBASIS.v(), "Mole-Flow");
    ASSERT_EQ(s.IN_F.AV.v(), 1.0);
    ASSERT_EQ(s.FR.Spec(), 4);
    QX_PROPS_FLASH2& flash = s.PFLASH2(1);
    ASSERT_STREQ(flash.FLASHBASIS.v(), "Equation");

    // The flash at the flashed state.
    SetFlashed(flash, f, cs);

    SetFlashedStream(s, f, cs, fr);

    ASSERT_NO_FATAL_FAILURE(WriteBoth(s, flash));
    // The stream's statements, each once: the ties to the flash, the pass to the outlet, the state and
    // the feed's flows and fractions.
    EXPECT_THAT(Statements(programs_),
                ::testing::ElementsAre(40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 153, 154, 155, 156, 157,
                                       158, 159, 188, 189, 190, 198, 199, 200, 201, 202, 211, 215, 216, 238, 240, 241,
                                       242, 247, 250, 254, 272, 297, 299, 301, 303, 304, 307));
    ExpectConsistent({
        {"the inlet's methane moved", &s.IN_F.Z("METHANE"), 0.01,
         {"QX_Eqn42[0]", "QX_Eqn157[0]", "QX_Eqn199[0]", "QX_Eqn250[0]", "QX_Eqn304"}},
        {"the specified flow moved", &s.FR, 1.0, {"QX_Eqn211", "QX_Eqn215", "QX_Eqn216"}},
        {"the vapour fraction moved", &s.VF, 0.01, {"QX_Eqn45", "QX_Eqn238"}},
        {"the temperature moved", &s.T, 1.0, {"QX_Eqn40", "QX_Eqn190"}},
        {"the inlet's enthalpy moved", &s.IN_F.H, 0.001, {"QX_Eqn48", "QX_Eqn158", "QX_Eqn198"}},
        {"the density moved", &s.RHO, 0.1,
         {"QX_Eqn202", "QX_Eqn216", "QX_Eqn238", "QX_Eqn240", "QX_Eqn241", "QX_Eqn297"}},
        {"the molar weight moved", &s.MW, 0.1, {"QX_Eqn201", "QX_Eqn202", "QX_Eqn215", "QX_Eqn242", "QX_Eqn247"}},
        {"propane's molar weight moved", &s.MWC("PROPANE"), 0.1, {"QX_Eqn200[2]", "QX_Eqn247[2]", "QX_Eqn304"}},
        {"the vapour's molar weight moved", &s.MWV, 0.1, {"QX_Eqn51", "QX_Eqn304"}},
        {"the outlet's slip moved", &s.OUT_P.SLIP, 0.1, {"QX_Eqn307"}},
        // The flash's own: its liquid and its temperature through the routines.
        {"the flash's liquid methane moved", &flash.X("METHANE"), 0.001,
         {"QX_Eqn43[0]", "Comp_constraint[0]", "Equilibrium2", "Rig_MW_liq", "Rig_enth_mol_liq", "Rig_dens_mol_liq",
          "Rig_Equilibrium1a"}},
        {"the flash's temperature moved", &flash.T, 1.0,
         {"QX_Eqn40", "Rig_enth_mol_vap", "Rig_dens_mol_vap", "Rig_enth_mol_liq", "Rig_Equilibrium1a", "Rig_dens_mol_liq"}},
    });
}

// A connected stream torn or cut, at the flashed state of the feed above. A tear copies the inlet to
// the outlet through the copy routines; a cut leaves the outlet free, holds its differences from the
// inlet and takes the feed's specification. Every equation holds; each move upsets the equations that
// read the value moved, and no other.
TEST_F(MaterialEvaluation, ATornAndACutStreamAtAFlashedState) {
    const Mixture& cs = Alkanes();
    const Flashed f = TwoPhaseFeed();
    const Fractions zOut = {0.2, 0.5, 0.3};
    struct Case {
        const char* what;
        std::vector<std::string> sets;
        bool cut;
        std::vector<int> statements;
        // By path below the stream, as the moves read their variables after the stream is made.
        std::vector<std::tuple<const char*, double, std::vector<std::string>>> moves;
    } cases[] = {
        {"torn",
         {"IN_F.IsConnected=true", "TEARSTREAM=true"},
         false,
         {160, 161, 162, 163, 164, 165, 166, 188, 189, 193, 198, 199, 200, 201, 202, 311, 312, 313, 314, 315, 316,
          323, 329, 340},
         {{"IN_F.F", 1.0, {"QX_Eqn161", "QX_Eqn188"}},
          {"OUT_P.P", 0.5, {"QX_Eqn166"}},
          {"IN_F.Z(\"METHANE\")", 0.01, {"QX_Eqn163[0]", "QX_Eqn199[0]"}},
          {"F", 1.0, {"QX_Eqn188", "QX_Eqn311", "QX_Eqn315", "QX_Eqn323"}}}},
        // A connected inlet gives the composition: the feed's specified one is not keyed.
        {"cut",
         {"IN_F.IsConnected=true", "PASSTHROUGH=Cut"},
         true,
         {168, 169, 170, 171, 172, 173, 174, 175, 176, 188, 189, 193, 198, 199, 200, 201, 202, 213, 215, 216, 238,
          240, 241, 242, 247, 254, 272, 304, 306},
         {{"OUT_P.F", 1.0, {"QX_Eqn170"}},
          {"IN_F.F", 1.0, {"QX_Eqn170", "QX_Eqn188"}},
          {"OUT_P.SLIP", 0.1, {"QX_Eqn176", "QX_Eqn306"}},
          {"IN_F.Z(\"METHANE\")", 0.01, {"QX_Eqn173[0]", "QX_Eqn199[0]", "QX_Eqn304"}},
          {"FR", 1.0, {"QX_Eqn213", "QX_Eqn215", "QX_Eqn216"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QX_MATERIALSTREAM& s = Make();
        ASSERT_EQ(Settle(s, ComponentNames(cs), c.sets), 0);
        ASSERT_NO_FATAL_FAILURE(Write(s));
        EXPECT_THAT(Statements(programs_), ::testing::ElementsAreArray(c.statements));
        SetFlashedStream(s, f, cs, 100.0);
        if (c.cut) {
            // The outlet apart from the inlet, the differences inlet less outlet.
            Set(s.OUT_P.F, 80.0);
            Set(s.OUT_P.T, f.t + 5);
            Set(s.OUT_P.P, f.p - 1);
            SetAll(s.OUT_P.Z, zOut, cs);
            Set(s.OUT_P.H, s.IN_F.H.v() + 0.01);
            Set(s.OUT_P.V, 0.5);
            Set(s.IN_F.SLIP, 1.2);
            Set(s.AV_DIFF, s.IN_F.AV.v() - s.OUT_P.AV.v());
            Set(s.F_DIFF, s.IN_F.F.v() - s.OUT_P.F.v());
            Set(s.T_DIFF, s.IN_F.T.v() - s.OUT_P.T.v());
            Set(s.P_DIFF, s.IN_F.P.v() - s.OUT_P.P.v());
            Set(s.H_DIFF, s.IN_F.H.v() - s.OUT_P.H.v());
            Set(s.V_DIFF, s.IN_F.V.v() - s.OUT_P.V.v());
            Set(s.SLIP_DIFF, s.IN_F.SLIP.v() - s.OUT_P.SLIP.v());
            for (size_t i = 0; i < cs.size(); ++i) Set(s.Z_DIFF(cs[i].name), f.z[i] - zOut[i]);
        }
        std::vector<Move> moves;
        for (const auto& [path, by, upset] : c.moves) {
            auto* v = dynamic_cast<QX_VarParam*>(ztv::FindByPath(&s, path));
            ASSERT_NE(v, nullptr) << path;
            moves.push_back({path, v, by, upset});
        }
        ExpectConsistent(moves);
    }
}

// A feed given by mole or by mass fractions, at the flashed state: fractions summing to two normalise
// to the flashed composition, and the whole stream and its flash hold there; a specified fraction
// moved upsets each normalisation, whose divisor it enters, and nothing else. Fractions summing to
// almost nothing are divided by the floor instead: 0.01 for mole fractions, 0.01 over the largest
// molar weight for mass fractions.
TEST_F(MaterialEvaluation, AFeedByFractionsNormalisesThemWithAFloor) {
    const Mixture& cs = Alkanes();
    const Flashed f = TwoPhaseFeed();
    const double mw = MolWeight(f.z, cs), largest = kPropane.mw;
    struct Case {
        const char* basis;
        bool mass;
        int statement;              // the normalisation's
        Fractions floored, inlet;   // specified fractions below the floor, the inlet's from them
    } cases[] = {
        {"Mole-Frac", false, 261, {0.001, 0.001, 0.002}, {0.1, 0.1, 0.2}},
        {"Mass-Frac", true, 265, {0.0001, 0.0001, 0.0001},
         {0.0001 / (cs[0].mw * 0.01 / largest), 0.0001 / (cs[1].mw * 0.01 / largest),
          0.0001 / (cs[2].mw * 0.01 / largest)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.basis);
        QX_MATERIALSTREAM& s = Make();
        ASSERT_EQ(Settle(s, ComponentNames(cs), {"IN_F.IsConnected=false", std::string("COMPBASIS=") + c.basis}), 0);
        QX_PROPS_FLASH2& flash = s.PFLASH2(1);
        SetFlashed(flash, f, cs);
        SetFlashedStream(s, f, cs, 100.0);
        auto specified = [&](const char* name) -> QX_VarParam& {
            return c.mass ? static_cast<QX_VarParam&>(s.ZMR(name)) : static_cast<QX_VarParam&>(s.ZR(name));
        };
        for (size_t i = 0; i < cs.size(); ++i)
            Set(specified(cs[i].name), 2 * (c.mass ? f.z[i] * cs[i].mw / mw : f.z[i]));
        ASSERT_NO_FATAL_FAILURE(WriteBoth(s, flash));
        const std::string normalisation = "QX_Eqn" + std::to_string(c.statement);
        ASSERT_EQ(std::ranges::count(keys_, normalisation + "[2]"), 1);   // one a component
        ExpectConsistent({{"the specified methane moved", &specified("METHANE"), 0.1, {normalisation}}});

        // Below the floor.
        for (size_t i = 0; i < cs.size(); ++i) {
            Set(specified(cs[i].name), c.floored[i]);
            Set(s.IN_F.Z(cs[i].name), c.inlet[i]);
        }
        for (const ztv::Equation& e : programs_.equations) {
            if (e.name != normalisation) continue;
            EXPECT_NEAR(ztv::Residual(e), 0.0, kZero) << e.name;
        }
    }
}

// A feed given by standard-liquid-volume fractions, at the flashed state: fractions summing to two,
// each over its component's standard volume, normalise to the flashed mole fractions; the standard
// volume totals and fractions follow from the mole fractions. Every equation holds; a specified
// fraction moved upsets the normalisation, a standard volume everything it enters.
TEST_F(MaterialEvaluation, AFeedByStandardVolumeFractionsNormalisesThem) {
    const Mixture& cs = Alkanes();
    const Flashed f = TwoPhaseFeed();
    QX_MATERIALSTREAM& s = Make();
    ASSERT_EQ(Settle(s, ComponentNames(cs), {"COMPBASIS=StdVol-Frac"}), 0);
    QX_PROPS_FLASH2& flash = s.PFLASH2(1);
    SetFlashed(flash, f, cs);
    const double flow = 100.0;
    SetFlashedStream(s, f, cs, flow);
    const double v[] = {0.038, 0.046, 0.076};   // standard volumes, m3/kmol, as the user gives them
    double total = 0;
    for (size_t i = 0; i < cs.size(); ++i) total += f.z[i] * v[i];
    for (size_t i = 0; i < cs.size(); ++i) {
        const char* c = cs[i].name;
        Set(s.VLSTDC(c), v[i]);
        Set(s.ZVLSTDR(c), 2 * f.z[i] * v[i] / total);
        Set(s.ZVLSTDN(c), f.z[i] * v[i] / total);
        Set(s.FVLSTDCN(c), flow * f.z[i] * v[i]);
    }
    Set(s.FVLSTD, flow * total);
    ASSERT_NO_FATAL_FAILURE(WriteBoth(s, flash));
    ExpectConsistent({{"the specified methane moved", &s.ZVLSTDR("METHANE"), 0.1, {"QX_Eqn269"}},
                      {"a standard volume moved", &s.VLSTDC("ETHANE"), 0.001,
                       {"QX_Eqn245", "QX_Eqn248", "QX_Eqn269"}}});
}

// A connected stream under reverse flow, its outlet open: forward it takes the inlet's state, in
// reverse the outlet's reverse state, a vapour whose composition is the feed's specified one
// normalised, flashed through the reverse flash. At a forward state every condition holds and the
// THEN branches vanish; at a reverse state none holds and the ELSE branches vanish; the reverse flash
// holds in both. The state's branches not taken do not hold there, and each move upsets the equations
// of the direction taken that read it.
TEST_F(MaterialEvaluation, AConnectedStreamUnderReverseFlowHoldsInEitherDirection) {
    const Mixture& cs = Alkanes();
    const Fractions in = {0.3, 0.3, 0.4}, back = {0.5, 0.2, 0.3};
    const double p = 5.0, tIn = 20.0, hIn = -0.08, tBack = 40.0, rho = 4.0;
    // What flows back in: a vapour, flashed here.
    const Flashed flashedBack = TPFlash(back, tBack, p, cs);
    ASSERT_EQ(flashedBack.vf, 1.0);
    const double hBack = VapourH(back, tBack, p, cs);

    QX_MATERIALSTREAM& s = Make();
    ASSERT_EQ(Settle(s, ComponentNames(cs), {"IN_F.IsConnected=true", "GLOBALRFLOW=true", "PDRIVEN=true", "FR.SPEC=4"}),
              0);
    ASSERT_TRUE(s.OUT_P.m_IsConnected.v() == 0);
    // The reverse flash's equations hold in either direction; the conditions are the stream's alone.
    QX_PROPS_FLASH2& reverse = s.PFLASH2_REV(1);
    ASSERT_NO_FATAL_FAILURE(Write(reverse));
    const ztv::Programs flashPrograms = programs_;
    const std::vector<std::string> flashKeys = keys_;
    ASSERT_NO_FATAL_FAILURE(Write(s));
    const ztv::Programs all = programs_;
    const std::vector<std::string> allKeys = keys_;
    std::vector<std::string> conditions;
    for (const ztv::Condition& k : programs_.conditions) conditions.push_back(k.name);
    EXPECT_THAT(conditions, ::testing::ElementsAre("QX_If29", "QX_If31", "QX_If144"));

    // What both directions share: the ports alike, each side's reverse state the outlet's, the
    // reverse flash at it, the specified composition twice the reverse one.
    for (QX_TVPORT* port : {&s.IN_F, &s.OUT_P}) {
        Set(port->P, p);
        Set(port->T, tIn);
        Set(port->H, hIn);
        SetAll(port->Z, in, cs);
        Set(port->V, 1 / rho);
        Set(port->AV, 1.0);
        Set(port->TREV, tBack);
        Set(port->HREV, hBack);
        SetAll(port->ZREV, back, cs);
        Set(port->AVREV, 1.0);
    }
    Set(s.OUT_P.SLIP, 1.0);
    SetFlashed(reverse, flashedBack, cs);
    for (size_t i = 0; i < cs.size(); ++i) Set(s.ZR(cs[i].name), 2 * back[i]);
    Set(s.P, p);
    Set(s.RHO, rho);
    for (const Pure& c : cs) Set(s.MWC(c.name), c.mw);

    struct Case {
        const char* what;
        bool forward;
        double flow, t, h;
        Fractions z;
        std::vector<Move> moves;
    } cases[] = {
        {"forward", true, 100.0, tIn, hIn, in,
         {{"the inlet's T moved", &s.IN_F.T, 1.0, {"QX_Eqn179", "QX_Eqn191"}},
          {"the outlet's reverse T moved", &s.OUT_P.TREV, 1.0, {"QX_Eqn127", "QX_Eqn184"}},
          {"the inlet's methane moved", &s.IN_F.Z("METHANE"), 0.01, {"QX_Eqn180[0]", "QX_Eqn195[0]"}},
          {"the specified flow moved", &s.FR, 1.0, {"QX_Eqn318"}}}},
        {"in reverse", false, -50.0, tBack, hBack, back,
         {{"the inlet's T moved", &s.IN_F.T, 1.0, {"QX_Eqn179"}},
          {"the outlet's reverse T moved", &s.OUT_P.TREV, 1.0, {"QX_Eqn127", "QX_Eqn184", "QX_Eqn192"}},
          {"the outlet's reverse methane moved", &s.OUT_P.ZREV("METHANE"), 0.01,
           {"QX_Eqn129[0]", "QX_Eqn186[0]", "QX_Eqn197[0]", "QX_Eqn337[0]"}},
          {"the specified methane moved", &s.ZR("METHANE"), 0.01, {"QX_Eqn337"}},
          {"the specified flow moved", &s.FR, 1.0, {"QX_Eqn320"}},
          {"the reverse flash's temperature moved", &reverse.T, 1.0,
           {"QX_Eqn127", "Rig_enth_mol_vap", "Rig_dens_mol_vap", "Rig_enth_mol_liq", "Rig_Equilibrium1a",
            "Rig_dens_mol_liq"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The stream's state in this direction, by hand.
        const double mw = MolWeight(c.z, cs);
        for (QX_TVPORT* port : {&s.IN_F, &s.OUT_P}) Set(port->F, c.flow);
        Set(s.F, c.flow);
        Set(s.FR, c.flow);
        Set(s.T, c.t);
        Set(s.H, c.h);
        SetAll(s.ZN, c.z, cs);
        Set(s.MW, mw);
        Set(s.RHOM, rho * mw);
        Set(s.FV, c.flow / rho);
        Set(s.FM, c.flow * mw);
        Set(s.FMR, c.flow * mw);
        for (size_t i = 0; i < cs.size(); ++i) {
            const char* name = cs[i].name;
            Set(s.FCN(name), c.flow * c.z[i]);
            Set(s.ZMN(name), c.z[i] * cs[i].mw / mw);
            Set(s.FMCN(name), c.flow * c.z[i] * cs[i].mw);
        }

        programs_ = all;
        keys_ = allKeys;
        for (const ztv::Condition& k : programs_.conditions)
            EXPECT_EQ(ztv::Evaluate(k.program), c.forward ? 1.0 : 0.0) << k.name;
        const ztv::Programs other = Direction(c.forward);
        ASSERT_EQ(other.equations.size(), 3u + 2 + 1);
        // The flow pair differs only in the share, whole on both sides here.
        for (const ztv::Equation& e : other.equations) {
            if (e.name == "QX_Eqn318" || e.name == "QX_Eqn320") continue;
            EXPECT_GT(std::fabs(ztv::Residual(e)), kUpset) << e.name;
        }
        programs_.equations.insert(programs_.equations.begin(), flashPrograms.equations.begin(),
                                   flashPrograms.equations.end());
        keys_.insert(keys_.begin(), flashKeys.begin(), flashKeys.end());
        ExpectConsistent(c.moves);
    }
}

}  // namespace
