// The stream sensor's property requests: which calls the transport and caloric blocks make over the
// options, with the variable each reports into; the phase densities; the procedure sites; the true
// flows and the cumulative flows closed by hand; the polymer ties.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fixture.h"

using namespace streams_test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

const char* const kAllProperties =
    "ASTM D1160 Temperature|ASTM D86 Temperature|Cetane Number|Critical Pressure|Critical Temperature|"
    "Cumulative flows|Dew Temperature|Dynamic Viscosity|Entropy|Heat Capacity|Low Heating Values|pH|"
    "Reid Vapor Pressure|Specific Gravity (60/60 F)|Thermal Conductivity|True Composition|Vapor Pressure|"
    "Watson UOP K-factor";

// The statements of groups from..to: "name output" for a call (its output's path), "name" for an
// equation, each instance once.
std::vector<std::string> Statements(const QX_ModelType& m, int from, int to) {
    std::vector<std::string> out;
    for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations) {
        if (e.group < from || e.group > to || e.alternative) continue;
        out.push_back(e.procedure ? e.name + " " + ztv::PathOf(&Output(e)) : e.name);
    }
    return out;
}

// The calls of the viscosity, heat-capacity, conductivity and entropy blocks over the options, each
// with the variable it reports into.
TEST_F(SensorTest, TransportAndCaloricCallsFollowTheOptions) {
    struct Case {
        const char* phase;
        const char* calc;
        const char* phases;
        const char* polymer;
        std::vector<std::string> calls;
    } cases[] = {
        {"Total", "No", "Vapor-Liquid", "No",
         {"QX_Eqn126 VISCV", "QX_Eqn128 VISCL", "QX_Eqn140 CPV", "QX_Eqn143 CPL", "QX_Eqn145", "QX_Eqn157 KV",
          "QX_Eqn160 KL", "QX_Eqn170 SV", "QX_Eqn173 SL", "QX_Eqn175"}},
        {"Total", "No", "Vapor-Liquid", "Yes",
         {"QX_Eqn126 VISCV", "QX_Eqn132 VISCL", "QX_Eqn140 CPV", "QX_Eqn144 CPL", "QX_Eqn145", "QX_Eqn157 KV",
          "QX_Eqn161 KL", "QX_Eqn170 SV", "QX_Eqn174 SL", "QX_Eqn175"}},
        {"Total", "No", "Vapor-Liquid-FreeWater", "No",
         {"QX_Eqn126 VISCV", "QX_Eqn130 VISCL1", "QX_Eqn131 VISCL2", "QX_Eqn140 CPV", "QX_Eqn146 CPL1",
          "QX_Eqn147 CPL2", "QX_Eqn151", "QX_Eqn152", "QX_Eqn157 KV", "QX_Eqn162 KL1", "QX_Eqn163 KL2",
          "QX_Eqn170 SV", "QX_Eqn176 SL1", "QX_Eqn177 SL2", "QX_Eqn181", "QX_Eqn182"}},
        {"Total", "No", "Vapor-Liquid-Liquid", "Yes",
         {"QX_Eqn126 VISCV", "QX_Eqn134 VISCL1", "QX_Eqn135 VISCL2", "QX_Eqn140 CPV", "QX_Eqn148 CPL1",
          "QX_Eqn149 CPL2", "QX_Eqn151", "QX_Eqn152", "QX_Eqn157 KV", "QX_Eqn164 KL1", "QX_Eqn165 KL2",
          "QX_Eqn170 SV", "QX_Eqn178 SL1", "QX_Eqn179 SL2", "QX_Eqn181", "QX_Eqn182"}},
        {"Total", "No", "Liquid-FreeWater", "No",
         {"QX_Eqn130 VISCL1", "QX_Eqn131 VISCL2", "QX_Eqn146 CPL1", "QX_Eqn147 CPL2", "QX_Eqn150",
          "QX_Eqn162 KL1", "QX_Eqn163 KL2", "QX_Eqn176 SL1", "QX_Eqn177 SL2", "QX_Eqn180"}},
        {"Total", "Yes", "Liquid-FreeWater", "Yes",
         {"QX_Eqn134 VISCL1", "QX_Eqn135 VISCL2", "QX_Eqn148 CPL1", "QX_Eqn149 CPL2", "QX_Eqn150",
          "QX_Eqn164 KL1", "QX_Eqn165 KL2", "QX_Eqn178 SL1", "QX_Eqn179 SL2", "QX_Eqn180"}},
        {"Total", "No", "Vapor-Only", "Yes", {"QX_Eqn127 VISC", "QX_Eqn139 CP", "QX_Eqn156 K", "QX_Eqn169 S"}},
        {"Total", "No", "Liquid-Only", "No", {"QX_Eqn129 VISC", "QX_Eqn141 CP", "QX_Eqn158 K", "QX_Eqn171 S"}},
        {"Total", "No", "Liquid-Only", "Yes", {"QX_Eqn133 VISC", "QX_Eqn142 CP", "QX_Eqn159 K", "QX_Eqn172 S"}},
        {"Total", "Yes", "Solid-Only", "No", {}},
        {"Vapor", "Yes", "Liquid-Only", "No", {"QX_Eqn123 VISC", "QX_Eqn136 CP", "QX_Eqn153 K", "QX_Eqn166 S"}},
        {"Vapor", "No", "Vapor-Liquid", "No", {}},
        {"Liquid", "Yes", "Vapor-Liquid", "No", {"QX_Eqn124 VISC", "QX_Eqn137 CP", "QX_Eqn154 K", "QX_Eqn167 S"}},
        {"2nd liquid", "Yes", "Solid-Only", "Yes", {"QX_Eqn125 VISC", "QX_Eqn138 CP", "QX_Eqn155 K", "QX_Eqn168 S"}},
        {"1st liquid", "No", "Vapor-Liquid-Liquid", "No", {}},
    };
    std::set<const tessel::frame::Statement*> called;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.phase) + " / " + c.calc + " / " + c.phases + " / " + c.polymer);
        ztv::ClearLog();
        QX_STRMSENSOR& s = Make();
        Option(s.PROPERTYLIST, "Dynamic Viscosity|Heat Capacity|Thermal Conductivity|Entropy");
        Option(s.PROPPHASE, c.phase);
        Option(s.CALCPHASEPROPS, c.calc);
        Option(s.VALIDPHASES, c.phases);
        Option(s.POLYMER_IN_STREAM, c.polymer);
        Option(s.SEGMENTS, "S1|S2");
        ASSERT_EQ(Settle(s, {"A", "B"}), 0);
        const testing_support::Pass pass = testing_support::RunEquations(s);
        EXPECT_THAT(pass.problems, IsEmpty());
        EXPECT_THAT(Statements(s, 95, 98), ElementsAreArray(c.calls));
        testing_support::ExpectCallsTabled(s, {QX_STRMSENSOR::Statements::kAll}, &called);
        testing_support::ExpectWrittenAsTabled(s, QX_STRMSENSOR::Statements::kAll);
    }
    // Every call row of the four groups: thirteen each.
    EXPECT_EQ(called.size(), 4u * 13);
}

// The mixing equations of the heat capacities and entropies: the integer 1 of
// the vapour-liquid mean, the real 1e-05 that keeps the two liquids' mean finite.
TEST_F(SensorTest, MixingEquationsOfThePhases) {
    struct Case {
        const char* phases;
        std::vector<std::string> programs;
    } cases[] = {
        {"Vapor-Liquid",
         {"QX_Eqn145: Subtract CP Add Multiply VF CPV Multiply Subtract 1 VF CPL",
          "QX_Eqn175: Subtract S Add Multiply VF SV Multiply Subtract 1 VF SL"}},
        {"Liquid-FreeWater",
         {"QX_Eqn150: Subtract CP Add Multiply LF1 CPL1 Multiply LF2 CPL2",
          "QX_Eqn180: Subtract S Add Multiply LF1 SL1 Multiply LF2 SL2"}},
        {"Vapor-Liquid-Liquid",
         {"QX_Eqn151: Subtract CPL Divide Add Multiply LF1 CPL1 Multiply LF2 CPL2 Add 1e-05 Add LF1 LF2",
          "QX_Eqn152: Subtract CP Add Add Multiply VF CPV Multiply LF1 CPL1 Multiply LF2 CPL2",
          "QX_Eqn181: Subtract SL Divide Add Multiply LF1 SL1 Multiply LF2 SL2 Add 1e-05 Add LF1 LF2",
          "QX_Eqn182: Subtract S Add Add Multiply VF SV Multiply LF1 SL1 Multiply LF2 SL2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phases);
        ztv::ClearLog();
        QX_STRMSENSOR& s = Make();
        Option(s.PROPERTYLIST, "Heat Capacity|Entropy");
        Option(s.VALIDPHASES, c.phases);
        ASSERT_EQ(Settle(s, {"A"}), 0);
        ASSERT_THAT(testing_support::RunEquations(s).problems, IsEmpty());
        std::vector<std::string> mixing;
        for (const ztv::Equation& e : ztv::ReadPrograms(s.HostEquations()).equations)
            if (!e.procedure && (e.group == 96 || e.group == 98)) mixing.push_back(e.name + ": " + ztv::PrefixText(e.program));
        EXPECT_THAT(mixing, ElementsAreArray(c.programs));
    }
}

// Every call of all eighteen requests: mode 0, the sensor's component list, a site of its own.
TEST_F(SensorTest, EveryCallSiteIsItsOwn) {
    QX_STRMSENSOR& s = Make();
    Option(s.PROPERTYLIST, kAllProperties);
    Option(s.VALIDPHASES, "Vapor-Liquid-Liquid");
    ASSERT_EQ(Settle(s, {"A", "B"}), 0);
    ASSERT_THAT(testing_support::RunEquations(s).problems, IsEmpty());
    testing_support::ExpectCallsTabled(s, {QX_STRMSENSOR::Statements::kAll});
    testing_support::ExpectWrittenAsTabled(s, QX_STRMSENSOR::Statements::kAll);
    std::map<std::string, int32_t> sites;
    std::set<int32_t> distinct;
    int calls = 0;
    for (const ztv::Equation& e : ztv::ReadPrograms(s.HostEquations()).equations) {
        if (!e.procedure) continue;
        EXPECT_EQ(e.call->HostRecord().mode, 0) << e.name;
        auto [at, added] = sites.emplace(e.name, e.site);
        EXPECT_EQ(at->second, e.site) << e.name;
        if (added) calls += distinct.insert(e.site).second;
    }
    EXPECT_EQ(calls, int(sites.size()));
    // The true composition, 13 property calls, 3 + 3 + 3 + 3 of the phases, the solution mode.
    EXPECT_EQ(calls, 1 + 13 + 12 + 1);
}

// The mixture's molar weight and densities with the phase properties asked for, by the valid phases.
TEST_F(SensorTest, PhaseDensitiesByTheValidPhases) {
    struct Case {
        const char* phases;
        std::vector<std::string> equations;
    } cases[] = {
        {"Liquid-FreeWater", {"QX_Eqn87", "QX_Eqn88", "QX_Eqn89", "QX_Eqn90", "QX_Eqn100"}},
        {"Vapor-Liquid", {"QX_Eqn91", "QX_Eqn92", "QX_Eqn93", "QX_Eqn94", "QX_Eqn100"}},
        {"Vapor-Liquid-FreeWater", {"QX_Eqn95", "QX_Eqn96", "QX_Eqn97", "QX_Eqn98", "QX_Eqn99", "QX_Eqn100"}},
        {"vapor-liquid-liquid", {"QX_Eqn95", "QX_Eqn96", "QX_Eqn97", "QX_Eqn98", "QX_Eqn99", "QX_Eqn100"}},
        {"Vapor-Only", {"QX_Eqn100"}},
        {"Solid-Only", {"QX_Eqn100"}},
    };
    QX_STRMSENSOR* last = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phases);
        ztv::ClearLog();
        QX_STRMSENSOR& s = Make();
        last = &s;
        s.VALIDPHASES.SetFromText(QX_AttributeKind::Value, c.phases);
        s.VALIDPHASES.FixAttribute(QX_AttributeKind::Value);
        Option(s.CALCPHASEPROPS, "yes");
        ASSERT_EQ(Settle(s, {"A", "B"}), 0);
        ASSERT_THAT(testing_support::RunEquations(s).problems, IsEmpty());
        testing_support::ExpectWrittenAsTabled(s, QX_STRMSENSOR::Statements::kAll);
        EXPECT_THAT(Statements(s, 81, 81), ElementsAreArray(c.equations));
    }
    // Phase properties of a solid-only stream: the temperature is still the flash temperature, which no
    // submodel gives (the user fixes it).
    EXPECT_THAT(Statements(*last, 1, 1), ElementsAre("QX_Eqn1"));
    // The three-phase mean density reads VF and LF1 twice each; the constant 1 is an integer.
    ztv::ClearLog();
    QX_STRMSENSOR& three = Make();
    Option(three.VALIDPHASES, "Vapor-Liquid-Liquid");
    Option(three.CALCPHASEPROPS, "Yes");
    ASSERT_EQ(Settle(three, {"A"}), 0);
    testing_support::RunEquations(three);
    std::vector<std::string> registration = testing_support::RegistrationCalls(three);
    const auto g81 = std::ranges::find(registration, "G81");
    ASSERT_NE(g81, registration.end());
    // MW and its one component's two terms, then the mean density's nonzeros.
    EXPECT_THAT(std::vector<std::string>(g81, g81 + 13),
                ElementsAre("G81", "NZ MW", "NZ MWC(\"A\")", "NZ Z(\"A\")", "G81", "NZ RHO", "NZ VF", "NZ RHOV",
                            "NZ LF1", "NZ RHOL1", "NZ VF", "NZ LF1", "NZ RHOL2"));
    for (const std::string& p : testing_support::ProgramTexts(three))
        if (p.starts_with("QX_Eqn96")) {
            EXPECT_EQ(p.substr(p.find(": ") + 2), "Subtract 1 Multiply RHO Add Add Divide VF RHOV Divide LF1 RHOL1 Divide "
                                                  "Subtract Subtract 1 VF LF1 RHOL2");
        }
}

// An array over the components A and B.
template <class Array>
void SetAB(Array& array, double a, double b) {
    Set(array("A"), a);
    Set(array("B"), b);
}

// Residuals of the equations of the log named in `names`, by key "name[k]" in order of appearance.
std::map<std::string, double> Residuals(const ztv::Programs& programs, const std::set<std::string>& names) {
    std::map<std::string, double> out;
    std::map<std::string, int> seen;
    for (const ztv::Equation& e : programs.equations)
        if (names.count(e.name)) out[e.name + "[" + std::to_string(seen[e.name]++) + "]"] = ztv::Residual(e);
    return out;
}

// The true flows at given true fractions, worked out by hand: every flow equation holds, and a move
// of the solid fraction upsets only the equations that read it.
TEST_F(SensorTest, TrueFlowsAtGivenTrueFractions) {
    QX_STRMSENSOR& s = Make();
    Option(s.PROPERTYLIST, "True Composition");
    ASSERT_EQ(Settle(s, {"A", "B"}), 0);
    ASSERT_THAT(testing_support::RunEquations(s).problems, IsEmpty());
    Set(stream_->F, 10.0);
    Set(s.TRUEAPPRATIO, 1.2);
    Set(s.TRUE_VF, 0.25);
    Set(s.TRUE_SF, 0.125);
    SetAB(s.TRUE_Y, 0.5, 0.5);
    SetAB(s.TRUE_X, 0.75, 0.25);
    SetAB(s.TRUE_S, 1.0, 0.0);
    // 12 kmol/hr true: 3 vapour, 1.5 solid, 7.5 liquid.
    Set(s.TRUETOTALFLOW, 12.0);
    Set(s.TRUETOTALVAPORFLOW, 3.0);
    Set(s.TRUETOTALSOLIDFLOW, 1.5);
    Set(s.TRUETOTALLIQUIDFLOW, 7.5);
    SetAB(s.TRUEVAPORFLOW, 1.5, 1.5);
    SetAB(s.TRUESOLIDFLOW, 1.5, 0.0);
    SetAB(s.TRUELIQUIDFLOW, 5.625, 1.875);
    SetAB(s.TRUEFLOW, 8.625, 3.375);
    const ztv::Programs programs = ztv::ReadPrograms(s.HostEquations());
    const std::set<std::string> flows = {"QX_Eqn102", "QX_Eqn103", "QX_Eqn104", "QX_Eqn105",
                                         "QX_Eqn106", "QX_Eqn107", "QX_Eqn108", "QX_Eqn109"};
    const std::map<std::string, double> at = Residuals(programs, flows);
    EXPECT_EQ(at.size(), 4u + 3 * 2 + 2);
    for (const auto& [key, r] : at) EXPECT_NEAR(r, 0.0, 1e-12) << key;
    Set(s.TRUE_SF, 0.25);
    for (const auto& [key, r] : Residuals(programs, flows)) {
        const bool reads = key.starts_with("QX_Eqn103") || key.starts_with("QX_Eqn104") || key == "QX_Eqn106[0]";
        if (reads) EXPECT_GT(std::fabs(r), 0.1) << key;
        else EXPECT_NEAR(r, 0.0, 1e-12) << key;
    }
    // The routine's outputs: three arrays over the components and three scalars.
    int outputs = 0;
    for (const ztv::Equation& e : programs.equations) outputs += e.name == "QX_Eqn101";
    EXPECT_EQ(outputs, 3 * 2 + 3);
}

// The cumulative flows: the condition picks the decay form at a solution mode within 1e-05 of 1 and
// the flow integral otherwise; each form holds at its state, with the model time unit an hour or a
// minute.
TEST_F(SensorTest, CumulativeFlowsByTheSolutionMode) {
    QX_STRMSENSOR& s = Make();
    Option(s.PROPERTYLIST, "Cumulative flows");
    ASSERT_EQ(Settle(s, {"A", "B"}), 0);
    ASSERT_THAT(testing_support::RunEquations(s).problems, IsEmpty());
    const ztv::Programs programs = ztv::ReadPrograms(s.HostEquations());
    ASSERT_EQ(programs.conditions.size(), 1u);
    const ztv::Condition& condition = programs.conditions[0];
    EXPECT_EQ(condition.name, "QX_If81");
    EXPECT_EQ(ztv::PrefixText(condition.program), "Less Abs Add -1.0 SOLMODE 1e-05");
    for (auto [mode, then] : {std::pair{1.0, true}, {1.000005, true}, {1.00002, false}, {0.99998, false}}) {
        Set(s.SOLMODE, mode);
        EXPECT_EQ(ztv::Evaluate(condition.program) != 0.0, then) << mode;
    }

    Set(stream_->F, 10.0);
    Set(stream_->FV, 2.5);
    Set(stream_->Z("A"), 0.4);
    Set(stream_->Z("B"), 0.6);
    Set(stream_->MWC("A"), 18.0);
    Set(stream_->MWC("B"), 44.0);
    Set(s.FCCUM("A"), 3.0);
    Set(s.FCCUM("B"), 5.0);
    Set(s.FMCCUM("A"), 54.0);
    Set(s.FMCCUM("B"), 220.0);
    Set(s.FVCUM, 7.0);
    Set(s.FCUM, 8.0);
    Set(s.FMCUM, 274.0);
    // A derivative as the integrator gives it.
    struct Rate {
        QX_Variable& of;
        void operator=(double v) { of.DERIVATIVE().SetValue(v); }
    };
    auto derivative = [](QX_Variable& v) { return Rate{v}; };
    // The decay form: each derivative the negative of its total.
    derivative(s.FCCUM("A")) = -3.0;
    derivative(s.FCCUM("B")) = -5.0;
    derivative(s.FMCCUM("A")) = -54.0;
    derivative(s.FMCCUM("B")) = -220.0;
    derivative(s.FVCUM) = -7.0;
    for (const ztv::Equation& e : programs.equations)
        if (e.name == "QX_Eqn184" || e.name == "QX_Eqn185" || e.name == "QX_Eqn186" || e.name == "QX_Eqn190" ||
            e.name == "QX_Eqn191") {
            EXPECT_NEAR(ztv::Residual(e), 0.0, 1e-12) << e.name;
        }
    // The integral: per model time unit of 3600 s (an hour) or 60 s (a minute), the hourly flows
    // times the unit's share of an hour.
    for (double scaler : {3600.0, 60.0}) {
        SCOPED_TRACE(scaler);
        Set(s.TIMESCALER, scaler);
        const double share = scaler / 3600.0;
        derivative(s.FCCUM("A")) = 4.0 * share;
        derivative(s.FCCUM("B")) = 6.0 * share;
        derivative(s.FMCCUM("A")) = 72.0 * share;
        derivative(s.FMCCUM("B")) = 264.0 * share;
        derivative(s.FVCUM) = 2.5 * share;
        int integral = 0;
        for (const ztv::Equation& e : programs.equations)
            if (e.name == "QX_Eqn187" || e.name == "QX_Eqn188" || e.name == "QX_Eqn189") {
                EXPECT_NEAR(ztv::Residual(e), 0.0, 1e-12) << e.name;
                EXPECT_EQ(e.alternative, 1) << e.name;
                ++integral;
            }
        EXPECT_EQ(integral, 5);
        Set(stream_->F, 11.0);
        for (const ztv::Equation& e : programs.equations)
            if (e.name == "QX_Eqn187") {
                EXPECT_GT(std::fabs(ztv::Residual(e)), 0.3) << e.name;
            }
        Set(stream_->F, 10.0);
    }
    // The integer 3600 and the registration: the derivative, TIMESCALER, F, Z(i) and MWC(i).
    for (const std::string& p : testing_support::ProgramTexts(s))
        if (p.starts_with("QX_Eqn188@") && p.find("\"A\"") != std::string::npos) {
            EXPECT_EQ(p.substr(p.find(": ") + 2),
                      "Subtract Multiply $FMCCUM(\"A\") Divide 3600 TIMESCALER Multiply Multiply F Z(\"A\") MWC(\"A\")");
        }
}

// The polymer attributes of the active submodel: its own segments that the sensor shares; none for a
// vapour stream or a submodel that is not there.
TEST_F(SensorTest, PolymerTiesOverTheSharedSegments) {
    QX_STRMSENSOR& s = Make();
    Option(s.CALCPHASEPROPS, "Yes");
    Option(s.POLYMER_IN_STREAM, "Yes");
    Option(s.SEGMENTS, "S1|S2");
    ASSERT_EQ(Settle(s, {"A"}), 0);
    ASSERT_THAT(testing_support::RunEquations(s).problems, IsEmpty());
    EXPECT_THAT(Statements(s, 100, 100), ElementsAre("QX_Eqn198", "QX_Eqn199", "QX_Eqn199", "QX_Eqn200"));
    testing_support::ExpectWrittenAsTabled(s, QX_STRMSENSOR::Statements::kAll);
    std::vector<std::string> registration = testing_support::RegistrationCalls(s);
    const auto from = std::ranges::find(registration, "G100");
    EXPECT_EQ(std::count_if(from, registration.end(), [](const std::string& r) { return r.starts_with("NZ"); }), 8);

    // The submodel told of other segments: the tie of the shared one alone.
    s.PFLASH2(1).SEGMENTS.HostSetContents(ports_test::Texts({"S0", "S2"}));
    s.PFLASH2(1).SFLOWC.SetDim(s.PFLASH2(1).SEGMENTS);
    ASSERT_THAT(testing_support::RunEquations(s).problems, IsEmpty());
    EXPECT_THAT(testing_support::ProgramTexts(s),
                ::testing::Contains(::testing::EndsWith(": Subtract PFLASH2(1).SFLOWC(\"S2\") SFLOWC(\"S2\")")));
    EXPECT_THAT(Statements(s, 100, 100), ElementsAre("QX_Eqn198", "QX_Eqn199", "QX_Eqn200"));
    // A shared segment the arrays were not keyed over: refused before any polymer tie.
    s.PFLASH2(1).SEGMENTS.HostSetContents(ports_test::Texts({"S2", "S3"}));
    s.SEGMENTS.HostSetContents(ports_test::Texts({"S1", "S2", "S3"}));
    const testing_support::Pass refused = testing_support::RunEquations(s);
    EXPECT_EQ(refused.registered, tessel::ports::kUnresolvedReference);
    EXPECT_EQ(refused.written, tessel::ports::kUnresolvedReference);
    EXPECT_THAT(Statements(s, 100, 100), IsEmpty());

    ztv::ClearLog();
    QX_STRMSENSOR& vapour = Make();
    Option(vapour.VALIDPHASES, "Vapor-Only");
    Option(vapour.CALCPHASEPROPS, "Yes");
    Option(vapour.POLYMER_IN_STREAM, "Yes");
    ASSERT_EQ(Settle(vapour, {"A"}), 0);
    ASSERT_THAT(testing_support::RunEquations(vapour).problems, IsEmpty());
    EXPECT_THAT(Statements(vapour, 100, 100), IsEmpty());

    // Phase properties asked for after the last assignments, which left no flash: no tie, no refusal.
    ztv::ClearLog();
    QX_STRMSENSOR& late = Make();
    Option(late.POLYMER_IN_STREAM, "Yes");
    ASSERT_EQ(Settle(late, {"A"}), 0);
    late.CALCPHASEPROPS.SetFromText(QX_AttributeKind::Value, "Yes");
    const testing_support::Pass pass = testing_support::RunEquations(late);
    EXPECT_GT(pass.registered, 0);
    EXPECT_THAT(Statements(late, 100, 100), IsEmpty());
}

}  // namespace
