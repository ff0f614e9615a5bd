// Every flash basis a type offers on one state: where the Equation basis converges, another basis
// lands on the same state from the same start, or refuses saying, in the state's terms, why it cannot.
// The reference is the Equation basis's own solve of the row's specification, run beside it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "driver.h"

namespace {

using json = nlohmann::json;
using host_test::Hosts;
using host_test::Result;
using ::testing::HasSubstr;
using ::testing::Not;

struct Mixture {
    std::vector<std::string> components;
    std::vector<double> z;
};
const Mixture kNaturalGas{{"METHANE", "ETHANE", "PROPANE", "N-BUTANE", "CO2", "NITROGEN"}, {0.85, 0.06, 0.03, 0.02, 0.02, 0.02}};
const Mixture kPropaneButane{{"PROPANE", "N-BUTANE"}, {0.5, 0.5}};
const Mixture kCarbonDioxide{{"CO2"}, {1.0}};
const Mixture kHydrogen{{"HYDROGEN"}, {1.0}};

std::string Text(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// One row: a flash of a type on a basis at a specification (the variables fixed; those named free
// are freed), and what it must give: the refusal's words, or (none given) the Equation basis's values
// of the variables compared.
struct Row {
    std::string type;
    const Mixture* mixture;
    std::string basis;
    std::vector<std::pair<std::string, double>> fixed;
    std::vector<std::string> freed;
    std::vector<std::string> refusal;
    std::vector<std::string> compared;
    std::vector<std::string> options = {};   // more of the run's arguments
    int iterations = -1;                      // at most, on the whole and the blocks, where not -1
    std::string feed = "Z";                   // the array of the mixture's fractions
    double tolerance = 1e-6;                  // relative, on the compared values

    std::vector<std::string> Args(const std::string& onBasis) const {
        std::string list;
        for (const std::string& c : mixture->components) list += (list.empty() ? "" : ",") + c;
        std::vector<std::string> args = {"solve", type, "--components", list, "--set", "FLASHBASIS=" + onBasis};
        for (size_t k = 0; k < mixture->components.size(); ++k) {
            const std::string z = feed + "(\"" + mixture->components[k] + "\")";
            args.insert(args.end(), {"--set", z + ".SPEC=4", "--set", z + "=" + Text(mixture->z[k])});
        }
        for (const std::string& v : freed) args.insert(args.end(), {"--set", v + ".SPEC=0"});
        for (const auto& [v, value] : fixed) args.insert(args.end(), {"--set", v + ".SPEC=4", "--set", v + "=" + Text(value)});
        args.insert(args.end(), options.begin(), options.end());
        args.push_back("--json");
        return args;
    }
    std::string Name() const {
        std::string name = type + " on " + basis + " at";
        for (const auto& [v, value] : fixed) name += " " + v + " " + Text(value);
        return name;
    }
};

double Value(const json& solved, const std::string& path) {
    const json& values = solved["values"];
    return values.contains(path) ? values[path].get<double>() : NAN;
}

void Check(const std::vector<Row>& rows) {
    std::vector<std::vector<std::string>> runs;
    for (const Row& r : rows) {
        runs.push_back(r.Args("Equation"));
        runs.push_back(r.Args(r.basis));
    }
    const std::vector<Result> results = Hosts(runs);
    for (size_t k = 0; k < rows.size(); ++k) {
        const Row& row = rows[k];
        SCOPED_TRACE(row.Name());
        const Result &reference = results[2 * k], &on = results[2 * k + 1];
        ASSERT_EQ(reference.status, 0) << "the Equation basis: " << reference.err;
        const json equation = json::parse(reference.out);
        if (!row.refusal.empty()) {
            EXPECT_EQ(on.status, 3) << on.out;
            for (const std::string& words : row.refusal) EXPECT_THAT(on.err, HasSubstr(words));
            // The state's terms come first: no routine's name leads the line.
            EXPECT_THAT(on.err, Not(HasSubstr("procedure ")));
            continue;
        }
        ASSERT_EQ(on.status, 0) << on.err;
        const json solved = json::parse(on.out);
        EXPECT_LE(solved["residualNorm"].get<double>(), 1e-10);
        if (row.iterations >= 0) {
            EXPECT_LE(solved["iterations"].get<int>() + solved["blockIterations"].get<int>(), row.iterations);
        }
        for (const std::string& v : row.compared) {
            const double expected = Value(equation, v);
            ASSERT_FALSE(std::isnan(expected)) << v << " is not an unknown of the Equation basis's solution";
            EXPECT_NEAR(Value(solved, v), expected, row.tolerance * std::max(1.0, std::fabs(expected))) << v;
        }
    }
}

// With T and the required VF given and P free, each basis starts where the routines' T-VF flash
// parts the feed: a T-P flash from the type's own P found one phase, where VF has no slope in P. So
// does a stream's flash given them at the stream (FEEDSPEC TV), which started from the routines' P-VF
// flash at the stream's start P: singular after 6 iterations on Procedure.
TEST(HostSolveBases, TAndVfGivenLandEveryBasisOnTheEquationBasissPressure) {
    std::vector<Row> rows;
    for (const char* basis : {"SmoothEquation", "Procedure", "ProcedurePH", "ProcedurePV", "ProcedureTV"}) {
        rows.push_back({"PROPS_FLASH2", &kPropaneButane, basis, {{"T", 27.0}, {"VFR", 0.5}}, {"P"}, {}, {"P", "H"}});
        rows.push_back({"MATERIALSTREAM", &kPropaneButane, basis, {{"T", 27.0}, {"VFR", 0.5}}, {}, {}, {"P", "H"},
                        {"--set", "FEEDSPEC=TV"}, -1, "FCR"});
    }
    // Natural gas half condensed at -80 C, and its dew side.
    for (const char* basis : {"Procedure", "ProcedurePH", "ProcedureTV"})
        for (const double vfr : {0.5, 0.9})
            rows.push_back({"PROPS_FLASH2", &kNaturalGas, basis, {{"T", -80.0}, {"VFR", vfr}}, {"P"}, {}, {"P", "H"}});
    Check(rows);
}

// ProcedurePH lands where the Equation basis does, from the routines' P-H flash at the Equation
// basis's H, across natural gas's dome and about CO2's critical point. Natural gas's enthalpy at 80 bar
// once turned back with T (its cold dense liquid above its warmer mixture: the liquid's K-values
// jumped where its cubic root met the vapour's), so the flash put -60 C's H at another T; it now rises
// with T through -60 C at 60 to 90 bar.
TEST(HostSolveBases, APhBasisLandsOnTheEquationBasissStateAboutTheCriticalPoints) {
    const std::vector<Row> rows = {
        {"PROPS_FLASH2", &kNaturalGas, "ProcedurePH", {{"T", -80.0}, {"P", 60.0}}, {}, {}, {"H", "VF"}},
        {"PROPS_FLASH2", &kNaturalGas, "ProcedurePH", {{"T", -60.0}, {"P", 70.0}}, {}, {}, {"H", "VF"}},
        {"PROPS_FLASH2", &kNaturalGas, "ProcedurePH", {{"T", -60.0}, {"P", 80.0}}, {}, {}, {"H", "VF"}},
        // Its bubble point at 60 bar: the state every other basis finds, named (-85.69 C came back once).
        {"PROPS_FLASH2", &kNaturalGas, "ProcedurePH", {{"P", 60.0}, {"VFR", 0.0}}, {"T"}, {}, {"T", "H"}},
        {"PROPS_FLASH2", &kNaturalGas, "ProcedurePH", {{"T", -40.0}, {"P", 60.0}}, {}, {}, {"H", "VF"}},
        {"PROPS_FLASH2", &kNaturalGas, "ProcedurePH", {{"T", -100.0}, {"P", 80.0}}, {}, {}, {"H", "VF"}},
        {"PROPS_FLASH2", &kNaturalGas, "ProcedurePH", {{"T", 25.0}, {"P", 80.0}}, {}, {}, {"H", "VF"}},
        {"PROPS_FLASH2", &kCarbonDioxide, "ProcedurePH", {{"T", 31.0}, {"P", 73.0}}, {}, {}, {"H", "VF"}},
        {"PROPS_FLASH2", &kCarbonDioxide, "ProcedurePH", {{"P", 73.0}, {"VFR", 0.5}}, {"T"}, {}, {"T", "H"}},
        // A pure fluid boils across a narrow band about K = 1 (here 0.0136 bar, 0.008 K, wide: held in P,
        // where a band fixed in ln K put the routines' dew point 4.4e-4 of P below the Equation basis's);
        // a hair below its critical point the phases' enthalpies move so fast across it that each
        // basis's state is one of the band's, as close as the band resolves.
        {"PROPS_FLASH2", &kCarbonDioxide, "ProcedurePH", {{"T", 30.0}, {"VFR", 1.0}}, {"P"}, {}, {"P", "H"}, {}, -1, "Z", 2e-4},
        {"PROPS_FLASH2", &kCarbonDioxide, "ProcedurePH", {{"T", 25.0}, {"P", 73.0}}, {}, {}, {"H", "VF"}},
        {"PROPS_FLASH2", &kCarbonDioxide, "ProcedurePH", {{"T", 40.0}, {"P", 73.0}}, {}, {}, {"H", "VF"}},
        {"PROPS_FLASH2", &kCarbonDioxide, "ProcedurePH", {{"H", -0.3985}, {"P", 73.0}}, {"T"}, {}, {"T", "VF"}, {}, -1, "Z", 1e-2},
        // A gas whose enthalpy is near 0 (5e-5 GJ/kmol): measured from its bound at -1000 it kept
        // 1e-13 of its digits, T through the P-H flash 4e-9 K apart, short of the tolerance.
        {"PROPS_FLASH2", &kHydrogen, "ProcedurePH", {{"T", 25.0}, {"P", 50.0}}, {}, {}, {"H", "VF"}},
        {"PROPS_FLASH2", &kHydrogen, "ProcedurePH", {{"T", 25.0}, {"P", 100.0}}, {}, {}, {"H", "VF"}},
        {"PROPS_FLASH2", &kHydrogen, "ProcedurePH", {{"T", 0.0}, {"P", 200.0}}, {}, {}, {"H", "VF"}},
    };
    Check(rows);
}

// Natural gas at 60-80 bar, where its vapours' incipient liquids and its liquids' incipient vapours
// lie near where the cubic's roots meet: the Equation basis, started on the routines' T-P flash, holds
// the flash's own state (the flash once wrote the incipient phase z / K(z, z), and the search from it
// refused these, with a liquid routine failing on its way).
TEST(HostSolveBases, TheEquationBasisHoldsTheRoutinesFlashOfNaturalGasNearItsCriticalPoint) {
    std::vector<Row> rows;
    for (const auto& [t, p] : std::vector<std::pair<double, double>>{{5.0, 80.0}, {-5.0, 80.0}, {10.0, 60.0}, {-58.0, 70.0}, {-53.0, 70.0}, {-41.0, 80.0}})
        rows.push_back({"PROPS_FLASH2", &kNaturalGas, "Procedure", {{"T", t}, {"P", p}}, {}, {}, {"H", "VF"}});
    Check(rows);
}

// The polymer flashes start as the plain ones do, on their routines' own answer (the polymer forms,
// given the polymer's attributes): at H and at the required VF, each procedure basis lands on the
// Equation basis's state with Newton left a step at most. Water, benzene and styrene the polymer.
TEST(HostSolveBases, ThePolymerFlashStartsOnItsRoutinesAnswerOnEveryBasis) {
    const Mixture polymer{{"WATER", "BENZENE", "STYRENE"}, {0.4, 0.3, 0.3}};
    const std::vector<std::string> attributes = {
        "--component-option", "SEGMENTS=S1,S2", "--component-option", "POLYMER=STYRENE", "--set", "POLYMERPROP=Yes",
        "--set", "ZMOMC.SPEC=4", "--set", "ZMOMC=0.01", "--set", "SMOMC.SPEC=4", "--set", "SMOMC=10",
        "--set", "SFLOWC(\"S1\").SPEC=4", "--set", "SFLOWC(\"S1\")=0.5", "--set", "SFLOWC(\"S2\").SPEC=4",
        "--set", "SFLOWC(\"S2\")=0.5"};
    std::vector<Row> rows;
    // The state at 80 C and 1 atm on the Equation basis: about half of it vapour.
    const double h = -0.07665975128907121, vf = 0.5326155680064686;
    for (const char* basis : {"Procedure", "ProcedurePH", "ProcedurePV", "ProcedureTV"}) {
        rows.push_back({"PROPS_FLASH2", &polymer, basis, {{"H", h}, {"P", 1.01325}}, {"T"}, {}, {"T", "VF"}, attributes, 1});
        rows.push_back({"PROPS_FLASH2", &polymer, basis, {{"VFR", vf}, {"P", 1.01325}}, {"T"}, {}, {"T", "H"}, attributes, 1});
    }
    rows.push_back({"PROPS_FLASH2", &polymer, "Procedure", {{"T", 80.0}, {"P", 1.01325}}, {}, {}, {"VF", "H"}, attributes});
    Check(rows);
}

const Mixture kHeavy{{"WATER", "BENZENE", "STYRENE"}, {0.4, 0.3, 0.3}};
// The polymer forms of a flash of kHeavy, styrene the polymer.
const std::vector<std::string> kPolymer = {
    "--component-option", "POLYMER=STYRENE", "--set", "SEGMENTS=S1,S2", "--set", "POLYMERPROP=Yes", "--set", "ZMOMC.SPEC=4",
    "--set", "ZMOMC=0.01", "--set", "SMOMC.SPEC=4", "--set", "SMOMC=10", "--set", "SFLOWC(\"S1\").SPEC=4", "--set",
    "SFLOWC(\"S1\")=0.5", "--set", "SFLOWC(\"S2\").SPEC=4", "--set", "SFLOWC(\"S2\")=0.5"};

// Water and benzene with a heavy third (styrene, as the stand-in routines hold it) at 1 atm: their two
// liquids boil at 73.494 C. A few K below, the routines' three-phase flash split the two-phase
// flash's liquid into a vapour over a liquid 1 of a third water (one that would split again), so that
// its VF jumped from 0 to 0.40 at 70.35 C and no routine at a given VF found the bubble point; the
// polymer form's Equation basis ended on one liquid at 56.5 C. Every basis lands on the Equation
// basis's state, the free-water flash's (free water pure: 73.482 C) its own. At 80 C the pressure where
// they boil, on every procedure basis, to the last digits: the split there chose between the two
// liquids alone and the same two under a vapour of 1e-8 by values of its function equal within their
// rounding, so that the routines' bubble T at a given P scattered by 1e-6 K, the Procedure and
// ProcedureTV bases ended 4e-8 bar off and the searches of ProcedurePV and ProcedurePH ran past the
// solve's time limit. A stream given that T and VF (FEEDSPEC TV) lands there too: its flash, started
// from the PV flash at the stream's start P, went into the liquid beyond the bubble point, where the
// VF of Procedure and ProcedurePH has no slope, and stalled or ran past the time limit.
TEST(HostSolveBases, WaterBenzeneAndAHeavyThirdBoilOnEveryBasisAtOneT) {
    std::vector<Row> rows;
    for (const char* type : {"PROPS_FLASH3", "PROPS_FLASH2W"})
        for (const auto& [basis, options] : {std::pair<const char*, std::vector<std::string>>{"ProcedurePH", {}},
                                             {"ProcedurePV", {}}, {"ProcedureTV", {}}, {"Procedure", kPolymer},
                                             {"ProcedurePH", kPolymer}, {"ProcedurePV", kPolymer}, {"ProcedureTV", kPolymer}})
            rows.push_back({type, &kHeavy, basis, {{"P", 1.01325}, {"VFR", 0.0}}, {"T"}, {}, {"T", "LF2"}, options});
    // At a T given, the pressure where they boil, of the flash and of a stream.
    const std::vector<std::string> tv = {"--set", "FEEDSPEC=TV", "--set", "VALIDPHASES=Vapor-Liquid-Liquid"};
    for (const char* basis : {"Procedure", "ProcedurePH", "ProcedurePV", "ProcedureTV"}) {
        rows.push_back({"PROPS_FLASH3", &kHeavy, basis, {{"T", 80.0}, {"VFR", 0.0}}, {"P"}, {}, {"P", "LF2"}, {}, -1, "Z", 1e-9});
        rows.push_back({"MATERIALSTREAM", &kHeavy, basis, {{"T", 80.0}, {"VFR", 0.0}}, {}, {}, {"P", "PFLASH3(1).LF2"}, tv, -1, "FCR", 1e-9});
    }
    Check(rows);

    // At 72 C the two liquids hold no vapour, each stable.
    const Row below{"PROPS_FLASH3", &kHeavy, "Equation", {{"T", 72.0}, {"P", 1.01325}}, {}, {}, {}};
    const Result r = Hosts({below.Args("Equation")}).front();
    ASSERT_EQ(r.status, 0) << r.err;
    const json s = json::parse(r.out);
    EXPECT_EQ(Value(s, "VF"), 0.0);
    EXPECT_NEAR(Value(s, "LF2"), 0.398213, 1e-6);
    EXPECT_TRUE(s["unstable"].empty()) << s["unstable"];
}

// The polymer free-water flash's procedure bases call the routines the polymer three-phase flash calls,
// with the same arguments and no text: the routines take the split from the flash's component list,
// where the host puts the flash's own (RIGOR: "DECANT", free water pure; "FULL" for the three-phase
// flash). They called every such flash "FULL", and so put a liquid 2 of 0.1% benzene and styrene in
// place of the free water: 60 C LF2 0.398381 where the Equation basis gives 0.398030, 80 C VF 0.472277
// against 0.473030. Now every basis lands on its Equation basis's state, the three-phase flash's too.
TEST(HostSolveBases, ThePolymerFreeWaterFlashDecantsOnEveryBasis) {
    std::vector<Row> rows;
    for (const char* type : {"PROPS_FLASH2W", "PROPS_FLASH2W_ENTR", "PROPS_FLASH3"}) {
        for (const char* basis : {"Procedure", "ProcedurePH"})
            rows.push_back({type, &kHeavy, basis, {{"T", 60.0}, {"P", 1.01325}}, {}, {}, {"LF2", "X2(\"WATER\")"}, kPolymer});
        for (const char* basis : {"SmoothEquation", "Procedure", "ProcedurePH", "ProcedurePV", "ProcedureTV"})
            rows.push_back({type, &kHeavy, basis, {{"T", 80.0}, {"P", 1.01325}}, {}, {}, {"VF", "LF2", "X2(\"WATER\")"}, kPolymer,
                            -1, "Z", std::string(basis) == "SmoothEquation" ? 1e-5 : 1e-6});
    }
    // Two liquids and no vapour: the bases that need a vapour say so.
    rows.push_back({"PROPS_FLASH2W", &kHeavy, "ProcedureTV", {{"T", 60.0}, {"P", 1.01325}}, {}, {"has two liquids and no vapour"}, {},
                    kPolymer});
    Check(rows);
}

// The polymer-phase flash has no feed: its three phases' amounts (VF, LF2), its T and liquid 1's water
// given, the pressure where they coexist is found from any start. At 80 C from P 0.7 (where the feed
// its start makes is all vapour) its fit put the organic liquid's K-values on the water-rich liquid 1,
// and counted the styrene its phases keep out: Newton never moved P (14 of 32 starts from 40 to 100 C,
// 0.1 to 20 bar, were refused, every one below the three-phase pressure). From 0.3, 0.7 and 1.5 bar
// it lands on one P, about water's vapour pressure plus benzene's (0.474 + 1.010 bar at 80 C).
TEST(HostSolveBases, ThePolymerPhaseFlashFindsItsPressureFromAnyStart) {
    std::vector<std::vector<std::string>> runs;
    for (const double start : {0.3, 0.7, 1.5}) {
        std::vector<std::string> r = {"solve", "PROPS_FLASH4", "--components", "WATER,BENZENE,STYRENE", "--component-option",
                                      "POLYMER=STYRENE", "--set", "P=" + Text(start)};
        for (const auto& [v, value] : std::vector<std::pair<std::string, double>>{
                 {"T", 80.0}, {"VF", 0.2}, {"LF2", 0.4}, {"ZMOMC", 0.01}, {"SMOMC", 10.0}, {"RHOL1", 9.0}, {"KP2(\"WATER\")", 0.1},
                 {"KP2(\"BENZENE\")", 0.1}, {"X1(\"WATER\")", 0.99}})
            r.insert(r.end(), {"--set", v + ".SPEC=4", "--set", v + "=" + Text(value)});
        r.insert(r.end(), {"--set", "X1(\"BENZENE\")=0.0008", "--set", "X2(\"WATER\")=0.003", "--set", "X2(\"BENZENE\")=0.997",
                           "--set", "Y(\"WATER\")=0.3", "--set", "Y(\"BENZENE\")=0.7", "--json"});
        runs.push_back(r);
    }
    const std::vector<Result> results = Hosts(runs);
    double first = NAN;
    for (const Result& r : results) {
        ASSERT_EQ(r.status, 0) << r.err;
        const json s = json::parse(r.out);
        EXPECT_LE(s["residualNorm"].get<double>(), 1e-10);
        const double p = Value(s, "P");
        if (std::isnan(first)) first = p;
        EXPECT_NEAR(p, first, 1e-7 * first);
    }
    EXPECT_NEAR(first, 0.4739 + 1.0101, 0.02);
}

// A liquid split given the enthalpy of its two liquids at 60 C, from the type's start at 25 C: its
// fit's split at the T whose split has that enthalpy starts it, and every basis and property mode
// lands on the two liquids at 60 C (from the split at 25 C it ended on one liquid at 50.3 C, which
// meets H too). Water and benzene half and half at 1 atm.
TEST(HostSolveBases, ALiquidSplitGivenHLandsOnItsTwoLiquidsAtThatT) {
    const Mixture waterBenzene{{"WATER", "BENZENE"}, {0.5, 0.5}};
    std::vector<std::vector<std::string>> runs;
    const Row atT{"PROPS_LLE", &waterBenzene, "Equation", {{"T", 60.0}, {"P", 1.01325}}, {}, {}, {}};
    runs.push_back(atT.Args("Equation"));
    const std::vector<std::string> types = {"PROPS_LLE", "PROPS_LLE_EXT"}, bases = {"Equation", "SmoothEquation", "Procedure"},
                                   modes = {"Rigorous", "Local"};
    std::vector<std::string> names;
    for (const std::string& type : types)
        for (const std::string& basis : bases)
            for (const std::string& mode : modes) {
                // H is put in below, once the state at 60 C is known: a placeholder here.
                const Row row{type, &waterBenzene, basis, {{"P", 1.01325}}, {"T"}, {}, {}, {"--set", "PROPMODE=" + mode, "--set", "T=25"}};
                runs.push_back(row.Args(basis));
                names.push_back(type + " on " + basis + ", " + mode);
            }
    const Result reference = Hosts({runs.front()}).front();
    ASSERT_EQ(reference.status, 0) << reference.err;
    const json two = json::parse(reference.out);
    const double h = Value(two, "H"), lf1 = Value(two, "LF1");
    ASSERT_GT(lf1, 0.4);
    ASSERT_LT(lf1, 0.6);
    runs.erase(runs.begin());
    for (std::vector<std::string>& r : runs) {
        r.pop_back();   // --json, back after H
        r.insert(r.end(), {"--set", "H.SPEC=4", "--set", "H=" + Text(h), "--json"});
    }
    const std::vector<Result> results = Hosts(runs);
    for (size_t k = 0; k < results.size(); ++k) {
        SCOPED_TRACE(names[k]);
        ASSERT_EQ(results[k].status, 0) << results[k].err;
        const json s = json::parse(results[k].out);
        // The smoothed basis within its tolerance's reach.
        EXPECT_NEAR(Value(s, "T"), 60.0, 1e-5);
        EXPECT_NEAR(Value(s, "LF1"), lf1, 1e-7);
    }
}

// The liquid-water split given the enthalpy of its two liquids at 60 C (from the Equation basis), on the
// smoothed basis: its fit writes the routines' split back into the liquids each round, whose smoothed
// solution lies 2e-9 off it, and the rounds never settled (60 of them refused) where they now end
// where the last one ended. Water and benzene half and half at 1 atm, from 25 C.
TEST(HostSolveBases, ALiquidWaterSplitGivenHSettlesOnTheSmoothedBasis) {
    const Mixture waterBenzene{{"WATER", "BENZENE"}, {0.5, 0.5}};
    const double h = -0.11435515546321982;
    std::vector<Row> rows;
    for (const auto& [type, mode] : {std::pair<const char*, const char*>{"PROPS_LWE", "Local"}, {"PROPS_LWE_EXT", "Local"},
                                     {"PROPS_LWE", "Rigorous"}})
        rows.push_back({type, &waterBenzene, "SmoothEquation", {{"H", h}, {"P", 1.01325}}, {"T"}, {}, {"T", "LF1"},
                        {"--set", std::string("PROPMODE=") + mode, "--set", "T=25"}});
    Check(rows);
}

// A liquid given its entropy, T free: methanol/water (30%) at 65 C and 1 atm, the S of the Equation
// basis's state there: each basis that takes one phase lands on 65 C (those that need two say so, in
// the determinacy table of the solve tests).
TEST(HostSolveBases, ALiquidGivenItsEntropyLandsAtItsTOrIsRefusedInItsTerms) {
    const Mixture methanolWater{{"METHANOL", "WATER"}, {0.3, 0.7}};
    const double s = 101.36991791643628;
    std::vector<Row> rows;
    for (const char* basis : {"SmoothEquation", "Procedure", "ProcedurePH"})
        rows.push_back({"PROPS_FLASH3_ENTR", &methanolWater, basis, {{"S", s}, {"P", 1.01325}}, {"T"}, {}, {"T", "VF"}, {}, -1, "Z",
                        std::string(basis) == "SmoothEquation" ? 1e-5 : 1e-6});
    Check(rows);
}

// The electrolyte flash starts on the liquid at its feed, on the system built for the whole: brine
// at 120 C and 1 atm boils most of its water off, the salt's ions in the rest, on every basis.
TEST(HostSolveBases, BrineBoilsOnEveryBasisAsOnTheEquationBasis) {
    const Mixture brine{{"WATER", "NA+", "CL-", "NACL"}, {0.9, 0.04, 0.04, 0.02}};
    std::vector<Row> rows;
    for (const char* basis : {"SmoothEquation", "Procedure", "ProcedurePH", "ProcedurePV", "ProcedureTV"})
        rows.push_back({"PROPS_EFLASH", &brine, basis, {{"T", 120.0}, {"P", 1.01325}}, {}, {}, {"VF", "LF"}, {}, -1, "ZT"});
    Check(rows);
}

}  // namespace
