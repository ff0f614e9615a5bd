// tessel-host solve: what it reports, what it refuses, and the models it solves, checked against
// states worked out here from the property routines' documented model.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <array>
#include <atomic>
#include <thread>
#include <sstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "../properties/decant.h"
#include "../properties/thermo.h"
#include "jqp/components.h"
#include "jqp/realgas.h"
#include "routines/routine.h"
#include "driver.h"
#include "steady.h"

namespace {

using json = nlohmann::json;
using host_test::Host;
using host_test::Hosts;
using host_test::Lines;
using host_test::Result;
using ::testing::HasSubstr;
using ::testing::Not;
namespace pt = properties_test;

// The arguments of one run: the command, the type, its options.
struct Solve {
    std::vector<std::string> args;

    explicit Solve(const std::string& type, const std::string& components = "") : args{"solve", type} {
        if (!components.empty()) args.insert(args.end(), {"--components", components});
    }
    Solve& Library(const std::string& path) {
        args.insert(args.end(), {"--library", path});
        return *this;
    }
    Solve& Set(const std::string& path, const std::string& value) {
        args.insert(args.end(), {"--set", path + "=" + value});
        return *this;
    }
    Solve& Set(const std::string& path, double value) {
        char text[40];
        std::snprintf(text, sizeof text, "%.17g", value);
        return Set(path, std::string(text));
    }
    // The user fixes the variable at the value.
    Solve& Fix(const std::string& path, double value) { return Set(path + ".SPEC", "4").Set(path, value); }
    Solve& Free(const std::string& path) { return Set(path + ".SPEC", "0"); }

    Result Readable() const { return Host(args); }
    // The arguments that ask for the solution as JSON.
    std::vector<std::string> Json() const {
        std::vector<std::string> all = args;
        all.push_back("--json");
        return all;
    }
    // The JSON of a solution; the test fails unless there is one.
    json Solved() const { return SolvedIn(Host(Json())); }
    static json SolvedIn(const Result& r) {
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        if (r.status != 0) return json::object({{"values", json::object()}});
        json s = json::parse(r.out);
        EXPECT_LE(s["residualNorm"].get<double>(), 1e-10);
        return s;
    }
};

std::string Element(const std::string& array, const std::string& key) { return array + "(\"" + key + "\")"; }

double Value(const json& solved, const std::string& path) {
    const json& values = solved["values"];
    if (!values.contains(path)) {
        ADD_FAILURE() << path << " is not an unknown of the solution";
        return NAN;
    }
    return values[path].get<double>();
}

// ---- the solver on types of its own ------------------------------------------------------------

TEST(HostSolve, ReportsTheDegreesOfFreedomThenTheSolution) {
    const json s = Solve("WORKSTREAM").Set("W", 7.5).Set("SPEED", 1500.0).Solved();
    EXPECT_EQ(s["type"], "WORKSTREAM");
    EXPECT_EQ(s["dof"], json::parse(R"({"equations":4,"unknowns":4,"fixed":2,"unmatchedEquations":[],
                                        "unmatchedUnknowns":[]})"));
    EXPECT_THAT(s["unknowns"].get<std::vector<std::string>>(),
                ::testing::UnorderedElementsAre("IN_WS.W", "OUT_WS.W", "IN_WS.SPEED", "OUT_WS.SPEED"));
    EXPECT_EQ(s["values"], json::parse(R"({"IN_WS.W":7.5,"OUT_WS.W":7.5,"IN_WS.SPEED":1500.0,"OUT_WS.SPEED":1500.0})"));
    EXPECT_GE(s["iterations"].get<int>(), 0);

    const Result text = Solve("WORKSTREAM").Set("W", 7.5).Readable();
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.err, "");
    EXPECT_THAT(text.out, HasSubstr("degrees of freedom\n  equations  4\n  unknowns   4\n  fixed      2\nsolved in "));
    EXPECT_THAT(text.out, ::testing::ContainsRegex("\n  OUT_WS.W +7.5\n"));
}

TEST(HostSolve, ConditionsPickTheEquationOfEachIndex) {
    struct Case {
        double x, y;
    } cases[] = {{10.0, 30.0}, {2.0, 4.0}, {0.5, -0.5}, {-3.0, 3.0}, {-8.0, 16.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        const json s = Solve("SOLVE_BRANCHES").Library(TESSEL_SOLVECASES_PATH).Set("X", c.x).Solved();
        EXPECT_NEAR(Value(s, "Y"), c.y, 1e-12);
        EXPECT_NEAR(Value(s, "Z"), c.y * c.y, 1e-9);
    }
}

// A solution just outside a bound (a smoothed switch's fraction above 1, rounding's vapour fraction
// below 0) is held on the bound and said to be; one further out than 1e-6 of the scale is refused.
// (A point within the tolerance of the bound, as -1.3e-12, solves inside it.)
TEST(HostSolve, ASolutionJustOutsideABoundIsHeldOnIt) {
    struct Case {
        double x;
        double f;   // F's value, NAN: refused
    } cases[] = {{1.0 + 1.2e-7, 1.0}, {-1.3e-8, 0.0}, {1.0 - 1e-7, 1.0 - 1e-7}, {1.0 + 2e-6, NAN}, {-0.01, NAN}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        const Solve run = Solve("SOLVE_FRACTION").Library(TESSEL_SOLVECASES_PATH).Set("X", c.x);
        if (std::isnan(c.f)) {
            const Result r = Host(run.Json());
            EXPECT_EQ(r.status, 3);
            EXPECT_THAT(r.err, HasSubstr("the solution lies outside the bounds: F = "));
            continue;
        }
        const json s = run.Solved();
        EXPECT_EQ(Value(s, "F"), c.f);
        if (c.f == c.x) {
            EXPECT_EQ(s["movedOntoBounds"], json::array());
            continue;
        }
        ASSERT_EQ(s["movedOntoBounds"].size(), 1u);
        EXPECT_EQ(s["movedOntoBounds"][0]["unknown"], "F");
        EXPECT_EQ(s["movedOntoBounds"][0]["bound"].get<double>(), c.f);
        EXPECT_NEAR(s["movedOntoBounds"][0]["solved"].get<double>(), c.x, 1e-15);
        const Result text = run.Readable();
        EXPECT_THAT(text.out, ::testing::ContainsRegex("\nheld on their bounds\n  F  " + std::string(c.f == 1.0 ? "1" : "0") +
                                                       "(\\.0)? \\(solved at [-0-9.e]+\\)\n"));
    }
}

TEST(HostSolve, WhatCannotBeSolvedExitsThreeSayingWhy) {
    struct Case {
        const char* what;
        Solve run;
        const char* line;          // the one line on stderr
        const char* unmatched;     // what the readable report lists, when it lists anything
    } cases[] = {
        {"fewer equations than unknowns", Solve("SOLVE_OPEN"),
         "SOLVE_OPEN: not square: 1 equations, 2 unknowns; unmatched unknowns: B", "  unmatched unknowns: B\n"},
        {"square but structurally singular", Solve("SOLVE_SINGULAR"),
         "SOLVE_SINGULAR: structurally singular: unmatched equations: QX_Eqn2 #1; unmatched unknowns: C",
         "  unmatched equations: QX_Eqn2 #1\n  unmatched unknowns: C\n"},
        {"a routine that fails", Solve("SOLVE_FAILING").Set("X", 2.0), "SOLVE_FAILING: procedure TST_fail failed", ""},
        {"a routine that answers NaN", Solve("SOLVE_NAN"), "SOLVE_NAN: equation QX_Eqn1 #0 is not finite", ""},
        {"a user's specification that leaves an unknown over", Solve("WORKSTREAM").Free("W"),
         "WORKSTREAM: not square: 4 equations, 5 unknowns; unmatched unknowns: ", "  unmatched unknowns: "},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.line).rfind("SOLVE_", 0) == 0) c.run.Library(TESSEL_SOLVECASES_PATH);
        std::vector<std::string> args = c.run.args;
        args.push_back("--json");
        const Result quiet = Host(args);
        EXPECT_EQ(quiet.status, 3);
        EXPECT_EQ(quiet.out, "");
        ASSERT_EQ(Lines(quiet.err).size(), 1u) << quiet.err;
        EXPECT_THAT(quiet.err, HasSubstr("tessel-host: " + std::string(c.line)));

        const Result text = c.run.Readable();
        EXPECT_EQ(text.status, 3);
        EXPECT_THAT(text.out, ::testing::StartsWith("degrees of freedom\n"));
        EXPECT_THAT(text.out, HasSubstr(c.unmatched));
        EXPECT_THAT(text.out, ::testing::Not(HasSubstr("solved")));
        EXPECT_EQ(text.err, quiet.err);
    }
    // The routine that fails solves where it does not.
    const json s = Solve("SOLVE_FAILING").Library(TESSEL_SOLVECASES_PATH).Set("X", 0.25).Solved();
    EXPECT_EQ(Value(s, "Y"), 0.25);
}

// A routine that refuses the points Newton's first steps reach is a rejected step, not a failed solve:
// the line search shortens the step until the routine answers (SOLVE_STEPPED: the first step puts U at
// 810, where TST_fail refuses everything above 1; the root is U = V = 0.9).
TEST(HostSolve, ARoutineThatRefusesNewtonsTrialPointsShortensTheStep) {
    const json s = Solve("SOLVE_STEPPED").Library(TESSEL_SOLVECASES_PATH).Set("U", 0.0).Set("V", 0.0).Solved();
    EXPECT_NEAR(Value(s, "U"), 0.9, 1e-10);
    EXPECT_NEAR(Value(s, "V"), 0.9, 1e-10);
}

TEST(HostSolve, SpecificationsAreGivenByPathAsCodes) {
    struct Case {
        std::string set, error;
    } cases[] = {
        {"W.SPEC=fixed", "--set W.SPEC=fixed: \"fixed\" is not a specification code (0, 1, 2, 4 or 8)"},
        {"W.SPEC=", "--set W.SPEC=: \"\" is not a specification code (0, 1, 2, 4 or 8)"},
        {"W.SPEC=-4", "--set W.SPEC=-4: \"-4\" is not a specification code (0, 1, 2, 4 or 8)"},
        {"IN_WS.SPEC=4", "--set IN_WS.SPEC=4: IN_WS is not a variable or parameter"},
    };
    for (const Case& c : cases) {
        const Result r = Host({"describe", "WORKSTREAM", "--set", c.set});
        EXPECT_EQ(r.status, 2) << c.set;
        EXPECT_EQ(r.err, "tessel-host: " + c.error + "\n");
    }
    const Result r = Host({"describe", "PROPS_FLASH2", "--set", "FLASHBASIS.SPEC=4"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "tessel-host: --set FLASHBASIS.SPEC=4: FLASHBASIS is not a variable\n");
    // A fixed specification stays the user's: the type's own assignment to it is recorded, not applied.
    const Result kept = Host({"describe", "WORKSTREAM", "--set", "w.spec=1", "--json"});
    ASSERT_EQ(kept.status, 0) << kept.err;
    EXPECT_THAT(kept.out, ::testing::ContainsRegex(R"("target": "W",\s*"attribute": "SPEC",[^}]*"applied": false)"));
}

// ---- the two-phase flash -------------------------------------------------------------------------

// Benzene and toluene, half and half, at 1.01325 bar: two phases at 95 C.
// (Made on first use: the table it draws on is another file's static.)
const pt::Mixture& Pair() {
    static const pt::Mixture pair = {pt::kMixture[0], pt::kMixture[1]};
    return pair;
}
const pt::Fractions kHalves = {0.5, 0.5};
constexpr double kAtmosphere = 1.01325;

// The flash under a basis, its feed fixed, from a start a host might take (not the answer).
Solve Flash(const std::string& basis) {
    Solve s("PROPS_FLASH2", "BENZENE,TOLUENE");
    s.Set("FLASHBASIS", basis).Set("FLASHSMOOTHTOL", 1e-12);
    for (size_t i = 0; i < Pair().size(); ++i) {
        s.Fix(Element("Z", Pair()[i].name), kHalves[i]);
        s.Set(Element("X", Pair()[i].name), i == 0 ? 0.4 : 0.6).Set(Element("Y", Pair()[i].name), i == 0 ? 0.6 : 0.4);
    }
    return s;
}

void ExpectFlashed(const json& s, const pt::Flashed& f, double within) {
    EXPECT_NEAR(Value(s, "VF"), f.vf, within);
    for (size_t i = 0; i < Pair().size(); ++i) {
        EXPECT_NEAR(Value(s, Element("X", Pair()[i].name)), f.x[i], within) << Pair()[i].name;
        EXPECT_NEAR(Value(s, Element("Y", Pair()[i].name)), f.y[i], within) << Pair()[i].name;
    }
}

TEST(HostSolveFlash, EveryBasisFindsTheRachfordRiceSplit) {
    const pt::Flashed f = pt::TPFlash(kHalves, 95.0, kAtmosphere, Pair());
    ASSERT_GT(f.vf, 0.1);
    ASSERT_LT(f.vf, 0.9);
    json found;
    for (const char* basis : {"Equation", "SmoothEquation", "Procedure"}) {
        SCOPED_TRACE(basis);
        const json s = Flash(basis).Fix("T", 95.0).Fix("P", kAtmosphere).Solved();
        ExpectFlashed(s, f, 1e-8);
        if (std::string(basis) == "Procedure") found = s;
    }
    // In the local property mode the fits are torn: refitted where Newton ends until the state stays,
    // which is where the local models agree with the rigorous ones.
    for (const char* damping : {"Off", "On"}) {
        SCOPED_TRACE(std::string("local, damping ") + damping);
        ExpectFlashed(Flash("Equation").Set("PROPMODE", "Local").Set("PROPDAMPING", damping).Fix("T", 95.0)
                          .Fix("P", kAtmosphere).Solved(),
                      f, 1e-8);
    }
    // The other procedure bases at the state found, given what it found.
    const double h = Value(found, "H");
    struct Case {
        const char* basis;
        Solve solve;
        const char* unknown;
        double expected;
    } cases[] = {
        {"ProcedurePH", Flash("ProcedurePH").Fix("P", kAtmosphere).Fix("H", h).Set("T", 60.0), "T", 95.0},
        {"ProcedurePV", Flash("ProcedurePV").Fix("P", kAtmosphere).Fix("VF", f.vf).Set("T", 60.0), "T", 95.0},
        {"ProcedureTV", Flash("ProcedureTV").Fix("T", 95.0).Fix("VF", f.vf).Set("P", 3.0), "P", kAtmosphere},
        // The enthalpy at a fixed temperature: its last step leaves nothing the line search can better,
        // and the residuals are within the tolerance all the same.
        {"ProcedurePH", Flash("ProcedurePH").Fix("P", kAtmosphere).Fix("T", 95.0), "VF", f.vf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.basis);
        const json s = c.solve.Solved();
        EXPECT_NEAR(Value(s, c.unknown), c.expected, 1e-8);
        if (s["values"].contains("H")) {
            EXPECT_NEAR(Value(s, "H"), h, 1e-9 * std::max(1.0, std::fabs(h)));
        }
        if (s["values"].contains("VF")) {
            EXPECT_NEAR(Value(s, "VF"), f.vf, 1e-8);
        }
        for (size_t i = 0; i < Pair().size(); ++i) EXPECT_NEAR(Value(s, Element("X", Pair()[i].name)), f.x[i], 1e-8);
    }
}

// The flash with entropies under its defaults and on the T-P flash routine: the split, and the
// mixture's entropy weighed from the phases' as the routines' documented model gives them (at 70 C,
// below 0.6 of the liquid's Tm, where its H and S start to join the cubic's).
TEST(HostSolveFlash, TheEntropyFlashFindsTheSplitAndItsEntropies) {
    const double t = 70.0, p = 0.45;
    const pt::Flashed f = pt::TPFlash(kHalves, t, p, Pair());
    const double sv = pt::VapourS(f.y, f.t, f.p, Pair()), sl = pt::LiquidS(f.x, f.t, f.p, Pair());
    for (const char* basis : {"Equation", "Procedure"}) {
        SCOPED_TRACE(basis);
        Solve s("PROPS_FLASH2_ENTR", "BENZENE,TOLUENE");
        s.Set("FLASHBASIS", basis).Fix("T", t).Fix("P", p);
        for (size_t i = 0; i < Pair().size(); ++i) {
            s.Fix(Element("Z", Pair()[i].name), kHalves[i]);
            s.Set(Element("X", Pair()[i].name), i == 0 ? 0.4 : 0.6).Set(Element("Y", Pair()[i].name), i == 0 ? 0.6 : 0.4);
        }
        const json solved = s.Solved();
        ExpectFlashed(solved, f, 1e-8);
        EXPECT_NEAR(Value(solved, "SV"), sv, 1e-8);
        EXPECT_NEAR(Value(solved, "SL"), sl, 1e-8);
        EXPECT_NEAR(Value(solved, "S"), f.vf * sv + (1 - f.vf) * sl, 1e-8);
    }
}

TEST(HostSolveFlash, OnePhaseStatesEndOnTheirBound) {
    struct Case {
        double t, vf;
    } cases[] = {{20.0, 0.0}, {150.0, 1.0}};
    for (const Case& c : cases)
        for (const char* basis : {"Equation", "SmoothEquation", "Procedure"}) {
            SCOPED_TRACE(std::string(basis) + " at " + std::to_string(c.t));
            const json s = Flash(basis).Fix("T", c.t).Fix("P", kAtmosphere).Solved();
            // The smoothed complementarity holds the fraction off its bound by about its tolerance.
            EXPECT_NEAR(Value(s, "VF"), c.vf, 1e-9);
            EXPECT_NEAR(Value(s, "LF"), 1.0 - c.vf, 1e-9);
            const char* phase = c.vf == 0.0 ? "X" : "Y";
            for (size_t i = 0; i < Pair().size(); ++i) EXPECT_NEAR(Value(s, Element(phase, Pair()[i].name)), kHalves[i], 1e-9);
        }
}

// ---- the free-water flash with entropies ---------------------------------------------------------

// Methane, water and benzene at 100 C and 10 bar: vapour, a hydrocarbon liquid and free water, found
// under every kind of basis with the phases' entropies and the mixture's, their sum weighted by the
// phase fractions. The start is one a host might take (not the answer): a methane-rich vapour, a
// benzene-rich liquid and pure free water. From equal phases Newton finds no root under the model's
// own equations, or one without the hydrocarbon liquid.
TEST(HostSolveFreeWaterEntropy, FindsTheDecantedStateAndItsEntropies) {
    const pt::Mixture cs = {pt::kMethane, pt::kWater, pt::kMixture[0]};
    const pt::Decanted d = pt::Decant(cs, {0.3, 0.3, 0.4}, 100.0, 10.0);
    ASSERT_GT(d.vf, 0.1);
    ASSERT_GT(d.lf2, 0.1);
    const double sv = pt::VapourS(d.y, d.t, d.p, cs), sl1 = pt::LiquidS(d.x, d.t, d.p, cs),
                 sl2 = pt::LiquidS(pt::kPure, d.t, d.p, pt::kFreeWater);
    std::string names;
    for (const pt::Pure& c : cs) names += (names.empty() ? "" : ",") + std::string(c.name);
    const pt::Fractions y0 = {0.6, 0.2, 0.2}, x0 = {0.05, 0.05, 0.9}, water = {0.0, 1.0, 0.0};
    for (const char* basis : {"Equation", "SmoothEquation", "Procedure"}) {
        SCOPED_TRACE(basis);
        Solve s("PROPS_FLASH2W_ENTR", names);
        s.Set("FLASHBASIS", basis).Set("FLASHSMOOTHTOL", 1e-12).Fix("T", d.t).Fix("P", d.p);
        for (size_t i = 0; i < cs.size(); ++i) {
            s.Fix(Element("Z", cs[i].name), d.z[i]);
            s.Set(Element("Y", cs[i].name), y0[i]).Set(Element("X1", cs[i].name), x0[i]).Set(Element("X2", cs[i].name), water[i]);
        }
        const json solved = s.Solved();
        EXPECT_NEAR(Value(solved, "VF"), d.vf, 1e-8);
        EXPECT_NEAR(Value(solved, "LF2"), d.lf2, 1e-8);
        for (size_t i = 0; i < cs.size(); ++i) {
            EXPECT_NEAR(Value(solved, Element("Y", cs[i].name)), d.y[i], 1e-8) << cs[i].name;
            EXPECT_NEAR(Value(solved, Element("X1", cs[i].name)), d.x[i], 1e-8) << cs[i].name;
        }
        EXPECT_NEAR(Value(solved, "SV"), sv, 1e-6);
        EXPECT_NEAR(Value(solved, "SL1"), sl1, 1e-6);
        EXPECT_NEAR(Value(solved, "SL2"), sl2, 1e-6);
        EXPECT_NEAR(Value(solved, "S"), d.vf * sv + d.Lf1() * sl1 + d.lf2 * sl2, 1e-6);
    }
}

// ---- the material stream -------------------------------------------------------------------------

struct Feed {
    const char* what;
    pt::Mixture cs;
    pt::Fractions z;
    double t, p;   // a two-phase state, flashed at T and P
    double vf;     // the vapour fraction the P-VF specification asks for
};

// A feed stream given its flow and component flows, under its own, default flash.
Solve Stream(const Feed& f) {
    std::string names;
    for (const pt::Pure& c : f.cs) names += (names.empty() ? "" : ",") + std::string(c.name);
    Solve s("MATERIALSTREAM", names);
    s.Set("FR", 10.0).Set("P", f.p);
    for (size_t i = 0; i < f.cs.size(); ++i) s.Set(Element("FCR", f.cs[i].name), 10.0 * f.z[i]);
    return s;
}

// What every solution of the stream holds: its flow, its composition, and the phases' balance.
void ExpectBalanced(const json& s, const Feed& f) {
    EXPECT_NEAR(Value(s, "F"), 10.0, 1e-10);
    EXPECT_NEAR(Value(s, "OUT_P.F"), 10.0, 1e-10);
    const double vf = Value(s, "VF");
    for (size_t i = 0; i < f.cs.size(); ++i) {
        const char* c = f.cs[i].name;
        EXPECT_NEAR(Value(s, Element("OUT_P.Z", c)), f.z[i], 1e-10) << c;
        EXPECT_NEAR(Value(s, Element("FCN", c)), 10.0 * f.z[i], 1e-10) << c;
        // An absent phase's composition is its incipient one, which the balance does not weigh.
        const double x = vf < 1.0 ? Value(s, Element("X", c)) : 0.0, y = vf > 0.0 ? Value(s, Element("Y", c)) : 0.0;
        EXPECT_NEAR(vf * y + (1.0 - vf) * x, f.z[i], 1e-10) << c;
    }
}

// Ten components of the table and traces of 25 it does not know: every equilibrium row reads more
// unknowns than a row the solver factorises directly.
Feed WithTraces() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (int i = 10; i < 35; ++i) n.push_back("TRACE" + std::to_string(i));
        return n;
    }();
    Feed f{"ten components and 25 traces", pt::VolatileTable(), pt::Fractions(10, 0.1 * (1.0 - 25 * 1e-4)), 25.0, 5.0, 0.5};
    for (const std::string& n : names) {
        f.cs.push_back(pt::Unknown(n.c_str()));
        f.z.push_back(1e-4);
    }
    return f;
}

TEST(HostSolveStream, AFeedSplitsAsRachfordRiceSays) {
    const pt::Mixture& table = pt::VolatileTable();
    const Feed feeds[] = {
        WithTraces(),
        {"one component", {pt::kMixture[0]}, {1.0}, 100.0, kAtmosphere, 0.5},
        {"two components", Pair(), {0.4, 0.6}, 100.0, kAtmosphere, 0.5},
        {"ten components", table, pt::Fractions(10, 0.1), 25.0, 5.0, 0.5},
        {"a component the table does not know", {pt::kMixture[0], pt::kMixture[1], pt::Unknown("XENOTHANE")},
         {0.45, 0.45, 0.1}, 100.0, kAtmosphere, 0.5},
    };
    for (const Feed& f : feeds) {
        SCOPED_TRACE(f.what);
        // At T and P: the test's own flash.
        const pt::Flashed flashed = pt::TPFlash(f.z, f.t, f.p, f.cs);
        const json tp = Stream(f).Set("T", f.t).Solved();
        ExpectBalanced(tp, f);
        EXPECT_NEAR(Value(tp, "VF"), flashed.vf, 1e-8);
        for (size_t i = 0; i < f.cs.size() && flashed.vf > 0.0 && flashed.vf < 1.0; ++i) {
            EXPECT_NEAR(Value(tp, Element("X", f.cs[i].name)), flashed.x[i], 1e-8) << f.cs[i].name;
            EXPECT_NEAR(Value(tp, Element("Y", f.cs[i].name)), flashed.y[i], 1e-8) << f.cs[i].name;
        }
        // At P and a vapour fraction: the temperature at which the test's flash gives that fraction (a
        // pure component's boiling point).
        const double t = f.cs.size() == 1
                             ? pt::Root([&](double t) { return pt::KValues(f.z, t, f.p, f.cs)[0] - 1.0; }, -200.0, 300.0)
                             : pt::Root([&](double t) { return pt::TPFlash(f.z, t, f.p, f.cs).vf - f.vf; }, -200.0, 300.0);
        const json pv = Stream(f).Set("FEEDSPEC", "PV").Set("VFR", f.vf).Solved();
        ExpectBalanced(pv, f);
        EXPECT_NEAR(Value(pv, "T"), t, 1e-7);
        EXPECT_NEAR(Value(pv, "VF"), f.vf, 1e-10);
    }
}

// A name the property table has no data for is said once, on stderr, with the data it is given
// instead; however many routines read it, in one line per run (a batch's runs each say theirs); the
// benchmarks, whose names are made up, quiet it through the environment.
TEST(HostSolveStream, AComponentWithoutDataIsSaidOnceWithWhatItGets) {
    auto notices = [](const std::string& err) {
        std::vector<std::string> said;
        for (const std::string& line : Lines(err))
            if (line.rfind("jqp: ", 0) == 0) said.push_back(line);
        return said;
    };
    const std::string gets = " as a light inert gas: molar weight 1 kg/kmol, ideal-gas Cp 29.1 kJ/kmol/K, vapour "
                             "pressure 1 Pa, liquid volume 0.018 m3/kmol, critical point 300 K and 50 bar";
    std::string many = "BENZENE";
    for (int i = 1; i <= 12; ++i) many += ",TRACE" + std::to_string(i);
    struct Case {
        std::string components, said;
    } cases[] = {
        {"BENZENE,TOLUENE", ""},
        {"BENZENE,XENOTHANE", "jqp: no data for component XENOTHANE; it is taken" + gets},
        {"XENOTHANE,BENZENE,novane", "jqp: no data for components XENOTHANE, novane; each is taken" + gets},
        {many, "jqp: no data for components TRACE1, TRACE2, TRACE3, TRACE4, TRACE5, TRACE6, TRACE7, TRACE8, TRACE9, "
               "TRACE10 and 2 more; each is taken" + gets},
    };
    struct Said {   // for these runs only, whatever ends them
        Said() { host_test::QuietNotices(false); }
        ~Said() { host_test::QuietNotices(true); }
    };
    const Said said;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.components);
        Solve run("MATERIALSTREAM", c.components);
        run.Set("T", 95.0).Set("P", kAtmosphere);
        const std::vector<Result> batch = Hosts({run.args, run.args});
        ASSERT_EQ(batch.size(), 2u);
        for (const Result& r : batch) {
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(notices(r.err), c.said.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.said});
        }
    }
    host_test::QuietNotices(true);
    const Result quiet = Host(Solve("MATERIALSTREAM", "BENZENE,XENOTHANE").Set("T", 95.0).args);
    host_test::QuietNotices(false);
    EXPECT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(notices(quiet.err), std::vector<std::string>{});
}

// Converged is every residual, scaled by the size of its terms, within the tolerance, whatever the
// line search made of the last steps: a flow of 100 kg/s (or m3/s) of methane, ethane and propane at
// -60 C and 5 bar, where the cold liquid and the gas both hold all three, solves on either basis.
// Molar masses: NIST Chemistry WebBook (methane 16.043, ethane 30.070, propane 44.097 kg/kmol).
TEST(HostSolveStream, MassAndVolumeFlowBasesConverge) {
    const double mw[] = {16.043, 30.070, 44.097};
    const char* names[] = {"METHANE", "ETHANE", "PROPANE"};
    for (const char* basis : {"Mass", "Volume"}) {
        SCOPED_TRACE(basis);
        Solve s("MATERIALSTREAM", "METHANE,ETHANE,PROPANE");
        s.Set("T", -60.0).Set("P", 5.0).Set("FLOWBASIS", basis).Set(std::string(basis) == "Mass" ? "FMR" : "FVR", 100.0);
        const json solved = s.Solved();
        const double f = Value(solved, "F"), vf = Value(solved, "VF");
        double weight = 0.0;
        for (size_t i = 0; i < 3; ++i) {
            const double z = Value(solved, Element("ZN", names[i]));
            EXPECT_NEAR(z, 1.0 / 3.0, 1e-12);
            weight += z * mw[i];
            EXPECT_NEAR(vf * Value(solved, Element("Y", names[i])) + (1.0 - vf) * Value(solved, Element("X", names[i])), z, 1e-10);
        }
        EXPECT_GT(vf, 0.05);
        EXPECT_LT(vf, 0.95);
        EXPECT_NEAR(Value(solved, "MW"), weight, 1e-3);
        if (std::string(basis) == "Mass") EXPECT_NEAR(f * Value(solved, "MW"), 100.0, 1e-8);
        else EXPECT_NEAR(Value(solved, "FV") * Value(solved, "RHO"), f, 1e-8 * f);
        EXPECT_NEAR(Value(solved, "OUT_P.F"), f, 1e-10 * f);
    }
}

// The stream's sensor reads the stream's own temperature and composition: with a temperature given
// and with one the vapour fraction sets, its values are the stream's and the system stays square.
TEST(HostSolveStream, TheSensorMeasuresTheStreamItIsIn) {
    const Feed f{"", Pair(), {0.3, 0.7}, 95.0, kAtmosphere, 0.5};
    for (const bool pv : {false, true}) {
        SCOPED_TRACE(pv ? "PV" : "TP");
        Solve s = Stream(f).Set("SENSORACTIVE", "Yes");
        if (pv) s.Set("FEEDSPEC", "PV").Set("VFR", f.vf);
        else s.Set("T", f.t);
        const json solved = s.Solved();
        EXPECT_EQ(solved["dof"]["equations"], solved["dof"]["unknowns"]);
        EXPECT_EQ(solved["dof"]["unmatchedUnknowns"], json::array());
        const double t = pv ? Value(solved, "T") : f.t;
        EXPECT_NEAR(Value(solved, "SSENSOR(1).T"), t, 1e-10);
        for (size_t i = 0; i < f.cs.size(); ++i) {
            const char* c = f.cs[i].name;
            EXPECT_NEAR(Value(solved, Element("ZN", c)), f.z[i], 1e-12) << c;
            EXPECT_NEAR(Value(solved, Element("SSENSOR(1).ZPROPS", c)), f.z[i], 1e-12) << c;
        }
    }
}

// ---- every type ----------------------------------------------------------------------------------

// The user fixes a composition: each component's element of the array.
Solve& FixEach(Solve& s, const std::string& array, const std::vector<std::string>& components,
               const std::vector<double>& values) {
    for (size_t i = 0; i < components.size(); ++i) s.Fix(Element(array, components[i]), values[i]);
    return s;
}

const std::vector<std::string> kBT = {"BENZENE", "TOLUENE"}, kWB = {"WATER", "BENZENE"},
                                kSalt = {"WATER", "NA+", "CL-", "NACL"};

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ",") + n;
    return out;
}

// ---- where the flashes start ---------------------------------------------------------------------

// A flash on an equation basis starts from its own routine's flash at its specification, so the
// three-phase flashes find the routine's vapour and two liquids, not the root with one liquid twice.
// Water's solubility in benzene, about 3.3e-3 (mole fraction) at 40 C, is that of the IUPAC-NIST
// Solubility Data Series, vol. 81 (hydrocarbons with water).
TEST(HostSolveStart, TheThreePhaseFlashesAgreeWithTheirRoutineOnEveryBasis) {
    const std::vector<std::string> cs = {"WATER", "BENZENE", "METHANE"};
    const std::vector<double> z = {0.3, 0.3, 0.4};
    for (const char* type : {"PROPS_FLASH3", "PROPS_FLASH3_ENTR"}) {
        auto run = [&](const char* basis) {
            Solve s(type, Joined(cs));
            // The smoothed basis off the routine's answer by no more than its tolerance's reach.
            s.Set("FLASHBASIS", basis).Set("FLASHSMOOTHTOL", 1e-12).Fix("T", 40.0).Fix("P", 5.0);
            return FixEach(s, "Z", cs, z).Solved();
        };
        SCOPED_TRACE(type);
        const json routine = run("Procedure");
        EXPECT_GT(Value(routine, "VF"), 0.3);
        EXPECT_GT(Value(routine, "LF1"), 0.2);
        EXPECT_GT(Value(routine, "LF2"), 0.2);
        EXPECT_GT(Value(routine, Element("X2", "WATER")), 0.999);
        EXPECT_GT(Value(routine, Element("Y", "METHANE")), 0.9);
        const double water = Value(routine, Element("X1", "WATER"));
        EXPECT_GT(water, 2.5e-3);
        EXPECT_LT(water, 4.5e-3);
        for (const char* basis : {"Equation", "SmoothEquation"}) {
            SCOPED_TRACE(basis);
            const json s = run(basis);
            for (const char* v : {"VF", "LF1", "LF2"}) EXPECT_NEAR(Value(s, v), Value(routine, v), 1e-8) << v;
            for (const std::string& c : cs)
                for (const char* phase : {"Y", "X1", "X2"})
                    EXPECT_NEAR(Value(s, Element(phase, c)), Value(routine, Element(phase, c)), 1e-8) << phase << c;
            // It starts on the routine's answer: Newton has little left to do.
            EXPECT_LE(s["iterations"].get<int>() + s["blockIterations"].get<int>(), 10);
        }
    }
}

// The routines' flashes start where the host's own call of their routine's flash puts them, at T or
// at the H of that state, on every basis: each lands on the routine's state and Newton has little left
// to do (the smoothed basis within its tolerance's reach). Water, benzene and toluene 0.4/0.3/0.3: at
// 60 C and 0.5 bar a vapour and one liquid for the two-phase flashes; at 77 C and 1 atm a vapour and
// two liquids, the second (nearly) pure water, for the three-phase and free-water flashes.
TEST(HostSolveStart, TheRoutinesFlashesStartOnTheirRoutinesAnswerOnEveryBasis) {
    const std::vector<std::string> cs = {"WATER", "BENZENE", "TOLUENE"};
    const std::vector<double> z = {0.4, 0.3, 0.3};
    struct Case {
        const char* type;
        double t, p;
        std::vector<const char*> phases;
    };
    const std::vector<const char*> two = {"Y", "X"}, three = {"Y", "X1", "X2"};
    const Case cases[] = {
        {"PROPS_FLASH2", 60.0, 0.5, two},           {"PROPS_FLASH2_ENTR", 60.0, 0.5, two},
        {"PROPS_FLASH3", 77.0, kAtmosphere, three}, {"PROPS_FLASH3_ENTR", 77.0, kAtmosphere, three},
        {"PROPS_FLASH2W", 77.0, kAtmosphere, three}, {"PROPS_FLASH2W_ENTR", 77.0, kAtmosphere, three},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const bool twoLiquids = c.phases.size() == 3;
        auto flash = [&](const char* basis) {
            Solve s(c.type, Joined(cs));
            s.Set("FLASHBASIS", basis).Set("FLASHSMOOTHTOL", 1e-12).Fix("P", c.p);
            return FixEach(s, "Z", cs, z);
        };
        const json routine = flash("Procedure").Fix("T", c.t).Solved();
        const double vf = Value(routine, "VF"), h = Value(routine, "H");
        EXPECT_GT(vf, 0.3);
        EXPECT_LT(vf, 0.95);
        if (twoLiquids) {
            EXPECT_GT(Value(routine, "LF2"), 0.1);
            EXPECT_GT(Value(routine, Element("X2", "WATER")), 0.99);
        }
        for (const char* basis : {"Equation", "SmoothEquation", "ProcedurePH"})
            for (const bool byH : {false, true}) {
                SCOPED_TRACE(std::string(basis) + (byH ? " at H" : " at T"));
                Solve s = flash(basis);
                const json at = (byH ? s.Free("T").Fix("H", h).Set("T", 25.0) : s.Fix("T", c.t)).Solved();
                // What was not given: H at T, T at H.
                if (byH) {
                    EXPECT_NEAR(Value(at, "T"), c.t, 1e-6);
                } else {
                    EXPECT_NEAR(Value(at, "H"), h, 1e-9);
                }
                EXPECT_NEAR(Value(at, "VF"), vf, 1e-8);
                if (twoLiquids) {
                    EXPECT_NEAR(Value(at, "LF2"), Value(routine, "LF2"), 1e-8);
                }
                for (const char* phase : c.phases)
                    for (const std::string& k : cs)
                        EXPECT_NEAR(Value(at, Element(phase, k)), Value(routine, Element(phase, k)), 1e-8) << phase << k;
                EXPECT_LE(at["iterations"].get<int>() + at["blockIterations"].get<int>(), 20);
            }
    }
}

// The liquids named by their key component: liquid 2 is the one richer in the key, so the key
// benzene makes the benzene-rich liquid the second (by density, the water-rich one is), and the key
// water keeps the order density gives. Every basis, at T and at the H of that state, lands where the
// Procedure basis's own call of the routine puts it.
TEST(HostSolveStart, TheKeyComponentNamesTheSecondLiquidOnEveryBasis) {
    const std::vector<double> z = {0.5, 0.5};
    struct Case {
        const char* type;
        const char* key;
        bool swapped;   // liquid 2 the benzene-rich one
    };
    const Case cases[] = {
        {"PROPS_FLASH3", "BENZENE", true},      {"PROPS_FLASH3", "WATER", false},
        {"PROPS_FLASH3_ENTR", "BENZENE", true}, {"PROPS_FLASH3_EXT", "BENZENE", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.key);
        auto flash = [&](const char* basis) {
            Solve s(c.type, Joined(kWB));
            s.Set("FLASHBASIS", basis).Set("FLASHSMOOTHTOL", 1e-12).Set("LIQIDMETHOD", "Key components");
            s.Set("KEYCOMPS", c.key).Fix("P", kAtmosphere);
            return FixEach(s, "Z", kWB, z);
        };
        const json routine = flash("Procedure").Fix("T", 25.0).Solved();
        const std::string other = std::string(c.key) == "WATER" ? "BENZENE" : "WATER";
        EXPECT_GT(Value(routine, Element("X2", c.key)), 0.99);
        EXPECT_LT(Value(routine, Element("X1", c.key)), 0.01);
        EXPECT_GT(Value(routine, Element("X1", other)), 0.99);
        const double water2 = Value(routine, Element("X2", "WATER"));
        EXPECT_EQ(water2 < 0.5, c.swapped) << water2;
        const double h = Value(routine, "H");
        for (const char* basis : {"Equation", "SmoothEquation", "ProcedurePH"})
            for (const bool byH : {false, true}) {
                SCOPED_TRACE(std::string(basis) + (byH ? " at H" : " at T"));
                Solve s = flash(basis);
                const json at = (byH ? s.Free("T").Fix("H", h).Set("T", 20.0) : s.Fix("T", 25.0)).Solved();
                for (const char* v : {"LF1", "LF2"}) EXPECT_NEAR(Value(at, v), Value(routine, v), 1e-8) << v;
                for (const char* phase : {"X1", "X2"})
                    for (const std::string& k : kWB)
                        EXPECT_NEAR(Value(at, Element(phase, k)), Value(routine, Element(phase, k)), 1e-8) << phase << k;
            }
    }
}

// A flash whose routine is not found in the routine library does not start on its answer, and the
// run says why: the library beside a routine library of that name that lacks the flash's entries
// (the solve cases' library under jqp's name). A process keeps the routine libraries it loads, so
// this runs in a child started afresh: one that has loaded no jqp yet, and whose stripped jqp no
// later test finds.
TEST(HostSolveStart, AFlashWhoseRoutineIsNotFoundSaysWhyItDidNotStartOnIt) {
    auto child = [] {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("keystart-" + host_test::ProcessTag());
        std::filesystem::create_directories(folder);
        const std::filesystem::path library = folder / std::filesystem::path(TESSEL_LIBRARY_PATH).filename();
        std::filesystem::copy_file(TESSEL_LIBRARY_PATH, library, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(TESSEL_SOLVECASES_PATH, folder / ("jqp" + library.extension().string()),
                                   std::filesystem::copy_options::overwrite_existing);
        std::vector<std::string> notes;
        {
            host::Product product(library.string());
            host::Options options;
            options.components = Joined(kWB);
            options.sets = {"FLASHBASIS=Equation", "T.SPEC=4", "T=25", "P.SPEC=4", "P=1.01325",
                            "Z(\"WATER\").SPEC=4", "Z(\"WATER\")=0.5", "Z(\"BENZENE\").SPEC=4", "Z(\"BENZENE\")=0.5"};
            host::SteadyState steady(product, "PROPS_FLASH3", options);
            notes = steady.StartNotes();
        }
        std::filesystem::remove_all(folder);
        const std::vector<std::string> expected = {
            "not started on its routine's answer: KW55IF_jqi3fhkc not found in jqp: "
            "routine library \"jqp\" has no entry \"KW55IF_jqi3fhkc\""};
        for (const std::string& n : notes) std::fprintf(stderr, "note: %s\n", n.c_str());
        std::exit(notes == expected ? 0 : 1);
    };
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

// Given P and S on ProcedurePV, a flash starts on the P-VF flash at the VF whose phases give S; where
// the routine refuses a VF on the way, the start is its last answer (VF with it) and the run says why.
// Propane/n-butane half and half at 5 bar, the S of the Equation basis's state at 27 C; the P-VF
// flash's second call (VF 0.1, after the bubble point) made to refuse.
TEST(HostSolveStart, AnEntropyStartARoutineRefusesSaysWhyAndKeepsItsLastAnswer) {
    const std::vector<std::string> cs = {"PROPANE", "N-BUTANE"};
    host::Product product(TESSEL_LIBRARY_PATH);
    std::string error;
    void* symbol = ztv::FindRoutineSymbol("jqp", "RoutineCallLog", &error);
    ASSERT_NE(symbol, nullptr) << error;
    routines::Log& jqp = *reinterpret_cast<routines::Log* (*)()>(symbol)();
    host::Options options;
    options.components = Joined(cs);
    options.sets = {"FLASHBASIS=ProcedurePV", "T.SPEC=0", "P.SPEC=4", "P=5", "S.SPEC=4", "S=252.0814710418581",
                    "Z(\"PROPANE\").SPEC=4", "Z(\"PROPANE\")=0.5", "Z(\"N-BUTANE\").SPEC=4", "Z(\"N-BUTANE\")=0.5"};
    jqp.Clear();
    uint64_t second = 0;
    {
        host::SteadyState steady(product, "PROPS_FLASH2_ENTR", options);
        EXPECT_THAT(steady.StartNotes(), ::testing::IsEmpty());
        for (size_t k = 0, seen = 0; k < jqp.calls.size() && !second; ++k)
            if (jqp.calls[k].entry == "KW55IF_jqi2pv" && ++seen == 2) second = k + 1;
    }
    ASSERT_GT(second, 0u);
    jqp.Clear();
    jqp.controls.failCalls = {second};
    host::SteadyState steady(product, "PROPS_FLASH2_ENTR", options);
    jqp.Clear();
    EXPECT_THAT(steady.StartNotes(),
                ::testing::ElementsAre("not started at S = 252.081 kJ/kmol/K: KW55IF_jqi2pv refused VF 0.1 at P = 5 bar; "
                                       "it starts on that flash's answer at VF 0"));
    EXPECT_EQ(host::RealAt(steady.Model(), "VF")->v(), 0.0);
}

// Water, benzene and toluene in equal amounts at 25 C and 1 atm under the stream's defaults: liquid,
// and with free water two liquids, the water decanted pure and the aromatics holding little of it.
TEST(HostSolveStart, WaterAndAromaticsAreLiquidAndDecantFreeWater) {
    const std::vector<std::string> cs = {"WATER", "BENZENE", "TOLUENE"};
    Solve liquid("MATERIALSTREAM", Joined(cs));
    const json l = liquid.Set("T", 25.0).Set("P", kAtmosphere).Solved();
    EXPECT_NEAR(Value(l, "VF"), 0.0, 1e-9);
    for (const std::string& c : cs) EXPECT_NEAR(Value(l, Element("X", c)), 1.0 / 3.0, 1e-9) << c;

    Solve decanting("MATERIALSTREAM", Joined(cs));
    const json w = decanting.Set("T", 25.0).Set("P", kAtmosphere).Set("VALIDPHASES", "Vapor-Liquid-FreeWater").Solved();
    EXPECT_NEAR(Value(w, "VF"), 0.0, 1e-9);
    const double lf1 = Value(w, "LF1"), lf2 = Value(w, "LF2"), x1 = Value(w, Element("X1", "WATER"));
    EXPECT_NEAR(Value(w, Element("X2", "WATER")), 1.0, 1e-9);
    EXPECT_GT(x1, 1e-3);
    EXPECT_LT(x1, 1e-2);
    EXPECT_NEAR(lf1 + lf2, 1.0, 1e-9);
    EXPECT_NEAR(lf1 * x1 + lf2, 1.0 / 3.0, 1e-9);   // the water's balance
    EXPECT_NEAR(Value(w, Element("X1", "BENZENE")), Value(w, Element("X1", "TOLUENE")), 1e-9);
}

// A flash that solves from neither start (an enthalpy no phase reaches) says how each attempt ended;
// the second, from the type's own values, keeps the data sets of the local models' fits (the type's
// own handle names none).
TEST(HostSolveStart, AFlashSolvedFromNeitherStartSaysHowEachEnded) {
    for (const char* type : {"PROPS_LLE", "PROPS_FLASH2"}) {
        SCOPED_TRACE(type);
        Solve flash(type, Joined(kWB));
        flash.Set("PROPMODE", "Local").Free("T").Fix("H", 5.0).Fix("P", kAtmosphere);
        const Result r = FixEach(flash, "Z", kWB, {0.5, 0.5}).Readable();
        EXPECT_EQ(r.status, 3);
        ASSERT_EQ(Lines(r.err).size(), 1u) << r.err;
        EXPECT_THAT(r.err, HasSubstr(std::string("tessel-host: ") + type + ": from the flashes' routines' start: no convergence: "));
        EXPECT_THAT(r.err, HasSubstr("; from the type's own start values: no convergence: "));
        EXPECT_THAT(r.err, Not(HasSubstr("failed")));
    }
}

// What the routines cannot flash fails in one line that first names what is missing: the free-water
// flashes over a list without their water (the routines' water K-values refuse such a list at every
// point), and a stream over no components at all.
TEST(HostSolveStart, AFlashWithoutWhatItNeedsIsRefusedByName) {
    const std::string noWater = "no component Water (WATERID), its free water, in the list: its routines' water K-values "
                                "refuse the list; from either start: procedure ";
    auto flash = [](const char* type) {
        Solve s(type, Joined(kBT));
        return FixEach(s.Fix("T", 95.0).Fix("P", kAtmosphere), "Z", kBT, kHalves);
    };
    struct Case {
        Solve run;
        std::string line;
    } cases[] = {
        {flash("PROPS_FLASH2W"), "PROPS_FLASH2W: " + noWater + "KW55IF_jqikvw failed"},
        {flash("PROPS_FLASH2W_ENTR"), "PROPS_FLASH2W_ENTR: " + noWater + "KW55IF_jqikvw failed"},
        {flash("PROPS_FLASH2W_EXT"), "PROPS_FLASH2W_EXT: " + noWater + "KW55IF_jqikvw failed"},
        {flash("PROPS_LWE"), "PROPS_LWE: " + noWater + "KW55IF_jqiklw failed"},
        {flash("PROPS_LWE_EXT"), "PROPS_LWE_EXT: " + noWater + "KW55IF_jqiklw failed"},
        {Solve("MATERIALSTREAM", Joined(kBT)).Set("VALIDPHASES", "Vapor-Liquid-FreeWater"),
         "MATERIALSTREAM: PFLASH2W(1): " + noWater + "KW55IF_jqikvw failed"},
        {Solve("MATERIALSTREAM"), "MATERIALSTREAM: no components: the property routines' calls need some (--components); "},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Result r = c.run.Readable();
        EXPECT_EQ(r.status, 3);
        ASSERT_EQ(Lines(r.err).size(), 1u) << r.err;
        EXPECT_THAT(r.err, HasSubstr("tessel-host: " + c.line));
    }
}

// The flashes without a routine flash of their own start from the stand-in routines' split: the
// liquid-liquid and liquid-water splits from their local models' fits, on every basis and whatever
// their stability check, so water and benzene at 25 C part into two liquids, not into the trivial
// root of one liquid twice (on the Procedure basis too, which gave no start: 221 iterations and no
// convergence). Mutual solubilities at 25 C: benzene in water 4.1e-4, water in benzene
// 2.7e-3 (mole fractions; IUPAC-NIST Solubility Data Series, vol. 81).
TEST(HostSolveStart, WaterAndBenzeneSplitIntoTheirPublishedLiquids) {
    struct Case {
        const char* type;
        std::vector<std::pair<std::string, std::string>> sets;
        double benzeneInWater;   // the liquid-water split's water liquid is pure water
    } cases[] = {
        {"PROPS_LLE", {}, 4.1e-4},
        {"PROPS_LLE", {{"LLSTABILITYCHECK", "Off"}, {"KLLSPEC", "Property method"}}, 4.1e-4},
        {"PROPS_LLE_EXT", {{"FLASHBASIS", "SmoothEquation"}}, 4.1e-4},
        {"PROPS_LWE", {}, 0.0},
        {"PROPS_LWE_EXT", {{"FLASHBASIS", "SmoothEquation"}}, 0.0},
        // The Procedure basis is the smoothed one of these writers, and starts as it does.
        {"PROPS_LLE", {{"FLASHBASIS", "Procedure"}}, 4.1e-4},
        {"PROPS_LWE", {{"FLASHBASIS", "Procedure"}}, 0.0},
        {"PROPS_LWE_EXT", {{"FLASHBASIS", "Procedure"}}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.sets.empty() ? "" : " " + c.sets.front().first));
        Solve s(c.type, Joined(kWB));
        for (const auto& [path, value] : c.sets) s.Set(path, value);
        const json l = FixEach(s.Fix("T", 25.0).Fix("P", kAtmosphere), "Z", kWB, {0.5, 0.5}).Solved();
        EXPECT_NEAR(Value(l, Element("X1", "WATER")), 2.7e-3, 0.3e-3);
        EXPECT_NEAR(Value(l, Element("X2", "BENZENE")), c.benzeneInWater, 0.5e-4);
        EXPECT_NEAR(Value(l, "LF1") + Value(l, "LF2"), 1.0, 1e-9);
        EXPECT_GT(Value(l, "LF2"), 0.45);
    }
}

// The electrolyte flash starts on the liquid at its feed, with the vapour that would form over it:
// a brine at 1 atm below its boiling point (about 103.5 C) is liquid, its salt dissolved (2.5 mol/kg
// of sodium chloride's ions, far below the 6.15 mol/kg of saturation at 25 C), and at 25 C its water
// is at the activity published for 2.47 mol/kg, 0.9165 (Robinson and Stokes, Electrolyte Solutions,
// osmotic coefficient 0.981), over water's vapour pressure of 3.1699 kPa (the NIST Chemistry
// WebBook). From the type's own start (equal fractions, the ions at some 55 mol/kg) Newton ended on a
// brine 80% boiled away, or nowhere.
TEST(HostSolveStart, BrineBelowItsBoilingPointIsLiquidWithItsSaltDissolved) {
    const std::vector<double> zt = {0.9, 0.04, 0.04, 0.02};
    for (const char* type : {"PROPS_EFLASH", "PROPS_EFLASH_EXT"})
        for (double t : {5.0, 25.0, 40.0, 90.0}) {
            SCOPED_TRACE(std::string(type) + " at " + std::to_string(t));
            Solve s(type, Joined(kSalt));
            const json b = FixEach(s.Fix("T", t).Fix("P", kAtmosphere), "ZT", kSalt, zt).Solved();
            EXPECT_NEAR(Value(b, "VF"), 0.0, 1e-9);
            EXPECT_NEAR(Value(b, "LF"), 1.0, 1e-9);
            for (size_t i = 0; i < kSalt.size(); ++i)
                EXPECT_NEAR(Value(b, Element("X", kSalt[i])), zt[i], 1e-9) << kSalt[i];
            if (t == 25.0) {
                // The water's fugacity in the vapour that would form, y phi P, over pure water's (its
                // saturated vapour's phi is 0.9995 at 3.17 kPa, left out).
                pt::Mixture salt;
                pt::Fractions y;
                for (const std::string& name : kSalt) {
                    pt::Pure c{};   // the vapour's coefficients read the table by name
                    c.name = name.c_str();
                    salt.push_back(c);
                    y.push_back(Value(b, Element("Y", name)));
                }
                const double phi = pt::VapourPhis(y, t, kAtmosphere, salt)[0];
                EXPECT_NEAR(y[0] * phi * kAtmosphere * 100.0 / 3.1699, 0.9165, 0.005);
            }
        }
}

// Brine fed as water and its salt starts on the liquid of its feed, the true composition ZT from ZF
// (from the type's own 1/n, the ions at some 55 mol/kg, Newton found a singular Jacobian), and solves
// on every basis and both phase sets: below saturation all the salt dissolves, above it the solid
// lies beside a liquid at the published solubility, 6.15 mol/kg at 25 C and 6.58 at 90 C (26.45 and
// 27.78% by mass, the CRC Handbook of Chemistry and Physics, aqueous solubilities of inorganic
// compounds). Molar masses: water 18.015, sodium chloride 58.44 kg/kmol.
TEST(HostSolveStart, BrineFedAsItsSaltDissolvesOrSaturatesBesideIt) {
    const std::vector<std::string> chemistry = {
        "CHEM.NRXN=1", "CHEM.NSRXN=1", "CHEM.RXN_TYPE(1)=Salt", "CHEM.REAC(1)=NACL", "CHEM.PROD(1)=NA+,CL-",
        "CHEM.STOIC(1,\"NACL\")=-1", "CHEM.STOIC(1,\"NA+\")=1", "CHEM.STOIC(1,\"CL-\")=1", "CHEM.CTYPE(\"NACL\")=Salt",
        "CHEM.CTYPE(\"NA+\")=Ion", "CHEM.CTYPE(\"CL-\")=Ion", "CHEM.CSALT(\"NACL\")=1"};
    struct Saturation {
        double t, molality;
    };
    constexpr Saturation kSaturated[] = {{25.0, 6.15}, {90.0, 6.58}};
    for (const char* phases : {"Vapor-Liquid", "Liquid-Only"})
        for (const char* basis : {"Equation", "SmoothEquation", "ProcedurePV"})
            for (const Saturation& at : kSaturated)
                for (double salt : {0.02, 0.3}) {
                    SCOPED_TRACE(std::string(phases) + " " + basis + " at " + std::to_string(at.t) + ", salt " +
                                 std::to_string(salt));
                    Solve s("PROPS_EFLASH", Joined(kSalt));
                    for (const std::string& c : chemistry) s.args.insert(s.args.end(), {"--set", c});
                    s.Set("VALIDPHASES", phases).Set("FLASHBASIS", basis).Set("MATERIALBALANCE", "Yes");
                    FixEach(s.Fix("T", at.t).Fix("P", kAtmosphere), "ZF", kSalt, {1.0 - salt, 0.0, 0.0, salt});
                    const json b = s.Solved();
                    const double molality = Value(b, Element("X", "NA+")) / (Value(b, Element("X", "WATER")) * 0.018015);
                    EXPECT_NEAR(Value(b, Element("X", "NA+")), Value(b, Element("X", "CL-")), 1e-12);
                    // The smoothed bases leave a few 1e-7 of an absent phase.
                    if (salt == 0.02) {
                        EXPECT_NEAR(Value(b, "SF(1)"), 0.0, 1e-6);
                        EXPECT_NEAR(molality, salt / ((1.0 - salt) * 0.018015), 1e-4);
                    } else {
                        EXPECT_GT(Value(b, "SF(1)"), 0.1);
                        EXPECT_NEAR(molality, at.molality, 0.03 * at.molality);
                    }
                    if (std::string(phases) == "Vapor-Liquid") {
                        EXPECT_NEAR(Value(b, "VF"), 0.0, 1e-6);
                    }
                }
}

// ---- the roots of H and VF specifications --------------------------------------------------------

// Over a grid of states, a flash given H or the required VF (T free) reaches the state the routines'
// documented model gives at that T, and one given T on the PH basis the H and VF there: judged
// against the flash written here (thermo.h, on the component table's published constants), every
// single-phase point and at least 95% of the two-phase ones on every basis. The start is the
// routines' own PH or PV flash: from the type's start, the extrapolated ideal-gas heat capacity's
// enthalpy turns back above some 2000 C, and nitrogen, oxygen and water given the H of 14.18 C on the
// Procedure basis landed at 3708 C; the PH basis given T met its routine's refusal at the type's H.
// Pure water in and beside its two-phase region at 1 atm and 5 bar, on every basis that takes the
// specification: H at 25, 50 and 75% of the way from the saturated liquid to the saturated vapour
// (the Procedure basis ended at its iteration limit), T 1 K below, at and 1 K above saturation, and
// the required VF 0, 0.5 and 1 (the PH basis started from the type's H, where its routine refused).
// The steam tables (IAPWS-IF97, as the NIST Chemistry WebBook gives them): saturation at 99.974 and
// 151.83 C, heats of vaporisation 2256.4 and 2108.0 kJ/kg (18.015 kg/kmol). The routines boil a pure
// component within |ln K| < 5e-5 of its saturation (under 2e-3 K here), where a state given H or VF
// lands; the lever rule there moves VF by a few 1e-6.
TEST(HostSolveRoots, HAndVfSpecificationsReachThePhysicalStateOverAGrid) {
    auto pick = [](std::vector<std::string> names) {
        pt::Mixture cs;
        for (const std::string& n : names)
            for (const pt::Pure& c : pt::VolatileTable())
                if (n == c.name) cs.push_back(c);
        return cs;
    };
    struct Mix {
        pt::Mixture cs;
        pt::Fractions z;
    };
    const Mix mixes[] = {{pick({"WATER", "ETHANOL"}), {0.5, 0.5}},
                         {pick({"NITROGEN", "OXYGEN", "WATER"}), {0.3, 0.1, 0.6}},
                         {pick(kBT), kHalves}};
    struct Tally {
        int right = 0, all = 0;
    };
    std::map<std::string, std::array<Tally, 2>> tally;   // by specification and basis; single, two phases
    // The state expected: VF, and T or (given T) H, each to its tolerance.
    struct Expected {
        double vf, t, h;
        bool byT;
        double vfWithin, tWithin;
    };
    auto judge = [&](const Mix& mix, double p, const std::string& spec, const char* basis, Solve& s, const Expected& e) {
        std::vector<std::string> names;
        for (const pt::Pure& c : mix.cs) names.push_back(c.name);
        s.Set("FLASHBASIS", basis).Fix("P", p);
        const Result r = Host(FixEach(s, "Z", names, mix.z).Json());
        bool right = r.status == 0;
        std::string got = r.err;
        if (right) {
            const json v = json::parse(r.out)["values"];
            got = v.dump();
            right = std::fabs(v["VF"].get<double>() - e.vf) < e.vfWithin &&
                    (e.byT ? std::fabs(v["H"].get<double>() - e.h) < 1e-6 * std::fabs(e.h)
                           : std::fabs(v["T"].get<double>() - e.t) < e.tWithin);
        }
        const bool two = e.vf > 0.0 && e.vf < 1.0;
        Tally& k = tally[spec + " on " + basis][two];
        ++k.all;
        k.right += right;
        if (!right && !two) ADD_FAILURE() << spec << " on " << basis << " at " << e.t << " C, " << p << " bar: " << got;
    };
    for (const Mix& mix : mixes) {
        std::vector<std::string> names;
        for (const pt::Pure& c : mix.cs) names.push_back(c.name);
        for (double t : {20.0, 50.0, 80.0, 95.0, 110.0, 140.0})
            for (double p : {kAtmosphere, 5.0}) {
                const pt::Flashed truth = pt::TPFlash(mix.z, t, p, mix.cs);
                const bool two = truth.vf > 0.0 && truth.vf < 1.0;
                const double h = truth.vf == 1.0   ? pt::VapourH(mix.z, t, p, mix.cs)
                                 : truth.vf == 0.0 ? pt::LiquidH(mix.z, t, p, mix.cs)
                                                   : truth.vf * pt::VapourH(truth.y, t, p, mix.cs) +
                                                         (1.0 - truth.vf) * pt::LiquidH(truth.x, t, p, mix.cs);
                for (const char* basis : {"Equation", "SmoothEquation", "Procedure", "ProcedurePH"}) {
                    // The smoothed basis keeps some 1e-6 of an absent phase, which moves T by 1e-3 K.
                    const bool smoothed = std::string(basis) == "SmoothEquation";
                    Solve s("PROPS_FLASH2", Joined(names));
                    judge(mix, p, "PH", basis, s.Free("T").Fix("H", h),
                          {truth.vf, t, h, false, smoothed ? 1e-3 : 1e-6, smoothed ? 1e-2 : 1e-3});
                }
                Solve tp("PROPS_FLASH2", Joined(names));
                judge(mix, p, "TP", "ProcedurePH", tp.Fix("T", t).Free("H"), {truth.vf, t, h, true, 1e-6, 0.0});
                if (two)
                    for (const char* basis : {"Equation", "ProcedurePV"}) {
                        Solve s("PROPS_FLASH2", Joined(names));
                        judge(mix, p, "PV", basis, s.Free("T").Fix("VFR", truth.vf), {truth.vf, t, h, false, 1e-6, 1e-3});
                    }
            }
    }

    const Mix water{pick({"WATER"}), {1.0}};
    struct Saturation {
        double p, t, hfg;   // bar, C, kJ/kg
    };
    for (const Saturation& at : {Saturation{kAtmosphere, 99.974, 2256.4}, Saturation{5.0, 151.83, 2108.0}}) {
        SCOPED_TRACE(at.p);
        const double tsat = pt::Root([&](double t) { return pt::KValues({1.0}, t, at.p, water.cs)[0] - 1.0; });
        EXPECT_NEAR(tsat, at.t, 0.05);
        const double hl = pt::LiquidH({1.0}, tsat, at.p, water.cs), hv = pt::VapourH({1.0}, tsat, at.p, water.cs);
        EXPECT_NEAR((hv - hl) * 1e6 / 18.015, at.hfg, 0.01 * at.hfg);   // GJ/kmol to kJ/kg
        constexpr double kWindow = 2.5e-3;   // K
        for (double f : {0.25, 0.5, 0.75})
            for (const char* basis : {"Equation", "SmoothEquation", "Procedure", "ProcedurePH"}) {
                const bool smoothed = std::string(basis) == "SmoothEquation";
                Solve s("PROPS_FLASH2", "WATER");
                const double h = hl + f * (hv - hl);
                judge(water, at.p, "PH", basis, s.Free("T").Fix("H", h), {f, tsat, h, false, smoothed ? 1e-3 : 1e-5, kWindow});
            }
        struct ByT {
            double t, vf, h;
        } const byT[] = {{tsat - 1.0, 0.0, pt::LiquidH({1.0}, tsat - 1.0, at.p, water.cs)},
                         {tsat, 0.5, (hl + hv) / 2},
                         {tsat + 1.0, 1.0, pt::VapourH({1.0}, tsat + 1.0, at.p, water.cs)}};
        for (const ByT& c : byT)
            for (const char* basis : {"Procedure", "ProcedurePH"}) {
                Solve s("PROPS_FLASH2", "WATER");
                judge(water, at.p, "TP", basis, s.Fix("T", c.t).Free("H"), {c.vf, c.t, c.h, true, 1e-6, 0.0});
            }
        for (double vfr : {0.0, 0.5, 1.0})
            for (const char* basis : {"Equation", "Procedure", "ProcedurePH", "ProcedurePV"}) {
                Solve s("PROPS_FLASH2", "WATER");
                judge(water, at.p, "PV", basis, s.Free("T").Fix("VFR", vfr), {vfr, tsat, 0.0, false, 1e-9, kWindow});
            }
        // The stream hands its basis and specification to its flash.
        for (const char* basis : {"Procedure", "ProcedurePH"}) {
            SCOPED_TRACE(basis);
            auto stream = [&] {
                Solve s("MATERIALSTREAM", "WATER");
                return s.Set("FLASHBASIS", basis).Set("P", at.p).Set("FR", 10.0).Set(Element("FCR", "WATER"), 10.0);
            };
            const json byH = stream().Free("T").Fix("H", hl + 0.25 * (hv - hl)).Solved();
            EXPECT_NEAR(Value(byH, "T"), tsat, kWindow);
            EXPECT_NEAR(Value(byH, "VF"), 0.25, 1e-5);
            const json byVfr = stream().Set("FEEDSPEC", "PV").Set("VFR", 1.0).Solved();
            EXPECT_NEAR(Value(byVfr, "T"), tsat, kWindow);
            EXPECT_NEAR(Value(byVfr, "VF"), 1.0, 1e-9);
        }
    }

    for (const auto& [what, k] : tally) {
        SCOPED_TRACE(what);
        EXPECT_EQ(k[0].right, k[0].all);
        EXPECT_GE(k[1].right, 0.95 * k[1].all);
        EXPECT_GT(k[0].all + k[1].all, 0);
        if (std::getenv("TESSEL_GRID_FIGURES"))
            std::printf("%-28s single %d/%d  two phases %d/%d\n", what.c_str(), k[0].right, k[0].all, k[1].right, k[1].all);
    }
    EXPECT_GE(tally["PH on Procedure"][1].all, 8);   // the grid holds two-phase states
}

// Natural gas (methane/ethane/propane/n-butane/CO2/nitrogen 85/6/3/2/2/2) given the H of a subcooled,
// a two-phase and a vapour state at 5, 40 and 60 bar returns that state's T and VF on every basis
// that takes H (the H of -81 C at 40 bar returned -77.4 C, that of the -80 C liquid at 60 bar -60.4 C
// with VF 0.57, and that of -68 C there -56.7 C: the flash's enthalpy fell as methane left the liquid).
TEST(HostSolveRoots, NaturalGasEnthalpyReturnsItsStateOnEveryBasis) {
    const std::vector<std::string> cs = {"METHANE", "ETHANE", "PROPANE", "N-BUTANE", "CO2", "NITROGEN"};
    const std::vector<double> z = {0.85, 0.06, 0.03, 0.02, 0.02, 0.02};
    struct At {
        double p, t[3];
    } const states[] = {{5.0, {-150.0, -90.0, -20.0}}, {40.0, {-95.0, -81.0, 10.0}}, {60.0, {-80.0, -68.0, 15.0}}};
    for (const At& at : states)
        for (double t : at.t) {
            SCOPED_TRACE(std::to_string(t) + " C, " + std::to_string(at.p) + " bar");
            Solve tp("PROPS_FLASH2", Joined(cs));
            const json state = FixEach(tp.Set("FLASHBASIS", "Procedure").Fix("T", t).Fix("P", at.p), "Z", cs, z).Solved();
            for (const char* basis : {"Equation", "SmoothEquation", "Procedure", "ProcedurePH"}) {
                SCOPED_TRACE(basis);
                const bool smoothed = std::string(basis) == "SmoothEquation";
                Solve ph("PROPS_FLASH2", Joined(cs));
                const json d =
                    FixEach(ph.Set("FLASHBASIS", basis).Free("T").Fix("H", Value(state, "H")).Fix("P", at.p), "Z", cs, z).Solved();
                EXPECT_NEAR(Value(d, "T"), t, smoothed ? 1e-2 : 1e-6);
                EXPECT_NEAR(Value(d, "VF"), Value(state, "VF"), smoothed ? 1e-3 : 1e-8);
            }
        }
}

// Three phases: water, benzene and toluene 0.4/0.3/0.3 given VFR 1 on Vapor-Liquid-Liquid have their
// dew point where the first of their liquids forms, the water or the aromatics', as good as
// immiscible: at 1 atm the aromatics' (about 82.3 C by Raoult's law on their published vapour
// pressures, 82.0 C under the real vapour; the water's 76.3 C), at 10 bar likewise; the stream
// reported 72.7 and 145.7 C and a vapour that condenses. The same on the equation and procedure bases,
// within 1e-3 K of each other. And a flash given the H of a state returns that state's T: the stream's two
// liquids at 61.62 C, and nitrogen, oxygen
// and water 0.3/0.1/0.6 at 5 bar on the free-water flash's Procedure basis at 14.18 C (it landed at
// 3708 C, beyond where the routines' enthalpy turns back).
TEST(HostSolveRoots, ThreePhaseDewPointsAndFreeWaterPhFromTheirRoutines) {
    const std::vector<std::string> cs = {"WATER", "BENZENE", "TOLUENE"};
    const std::vector<double> z = {0.4, 0.3, 0.3};
    pt::Mixture table;
    for (const std::string& n : cs)
        for (const pt::Pure& c : pt::VolatileTable())
            if (n == c.name) table.push_back(c);
    // Each pure liquid's K-value under the vapour z at p.
    auto pureK = [&](size_t i, double t, double p) {
        pt::Fractions pure(cs.size(), 0.0);
        pure[i] = 1.0;
        return pt::KValues(pure, z, t, p, table)[i];
    };
    for (double p : {kAtmosphere, 10.0}) {
        SCOPED_TRACE(p);
        const double water = pt::Root([&](double t) { return pureK(0, t, p) - z[0]; }, 0.0, 300.0);
        const double aromatics =
            pt::Root([&](double t) { return 1.0 - z[1] / pureK(1, t, p) - z[2] / pureK(2, t, p); }, 0.0, 300.0);
        double first = NAN;
        for (const char* basis : {"Equation", "Procedure", "ProcedurePH"}) {
            SCOPED_TRACE(basis);
            Solve s("MATERIALSTREAM", Joined(cs));
            s.Set("FEEDSPEC", "PV").Set("VFR", 1.0).Set("P", p).Set("VALIDPHASES", "Vapor-Liquid-Liquid").Set("FR", 10.0);
            for (size_t i = 0; i < cs.size(); ++i) s.Set(Element("FCR", cs[i]), 10.0 * z[i]);
            const json d = s.Set("FLASHBASIS", basis).Solved();
            EXPECT_NEAR(Value(d, "T"), std::max(water, aromatics), 1.0);
            EXPECT_NEAR(Value(d, "VF"), 1.0, 1e-9);
            EXPECT_EQ(d["unstable"], json::array());
            if (std::isnan(first)) first = Value(d, "T");
            EXPECT_NEAR(Value(d, "T"), first, 1e-3);
        }
        if (p == kAtmosphere) {
            EXPECT_NEAR(aromatics, 82.0, 0.3);
            EXPECT_NEAR(water, 76.3, 0.3);
        }
    }

    // The same stream given the H it has at 61.62 C (two liquids) returns 61.62 C, stable (it returned
    // 55.24 C, a state that would split).
    auto stream = [&] {
        Solve s("MATERIALSTREAM", Joined(cs));
        s.Set("VALIDPHASES", "Vapor-Liquid-Liquid").Set("P", kAtmosphere).Set("FR", 10.0);
        for (size_t i = 0; i < cs.size(); ++i) s.Set(Element("FCR", cs[i]), 10.0 * z[i]);
        return s;
    };
    const json liquids = stream().Set("T", 61.62).Solved();
    const json byH = stream().Set("FEEDSPEC", " ").Free("T").Fix("H", Value(liquids, "H")).Solved();
    EXPECT_NEAR(Value(byH, "T"), 61.62, 1e-6);
    EXPECT_EQ(byH["unstable"], json::array());

    const std::vector<std::string> air = {"NITROGEN", "OXYGEN", "WATER"};
    const std::vector<double> za = {0.3, 0.1, 0.6};
    Solve tp("PROPS_FLASH2W", Joined(air));
    const json at = FixEach(tp.Set("FLASHBASIS", "Procedure").Fix("T", 14.18).Fix("P", 5.0), "Z", air, za).Solved();
    for (const char* basis : {"Procedure", "Equation", "ProcedurePH"}) {
        SCOPED_TRACE(basis);
        Solve ph("PROPS_FLASH2W", Joined(air));
        const json d = FixEach(ph.Set("FLASHBASIS", basis).Free("T").Fix("H", Value(at, "H")).Fix("P", 5.0), "Z", air, za).Solved();
        EXPECT_NEAR(Value(d, "T"), 14.18, 1e-6);
        EXPECT_NEAR(Value(d, "VF"), Value(at, "VF"), 1e-9);
    }
}

// A vapour over free water alone is a state of the three-phase flash: water, an alkane or an aromatic
// and toluene (0.4/0.3/0.3) at 25 C lose water to a liquid first as P rises, at water's dew pressure,
// some 0.0786 bar, below the hydrocarbons' (their liquid forms at about 0.0825 bar, and the feed is
// liquid above 0.085 bar). Between the two the T-P flash gives a vapour and the water-rich liquid 2,
// liquid 1 absent, and is stable; the dew pressure is water's: the vapour's water meets the free
// water's fugacity there (y = K2 x2 with x2 summing to 1, the routine's own K-values), on every basis
// that reaches it, and so is the dew point at 0.080 bar, and VF passes 1 smoothly. Points on either
// side keep their states. For water, benzene and toluene the dew
// pressure is also the test's own: the incipient free water x = z / K(x, z) of the documented K-values
// sums to 1.
TEST(HostSolveRoots, AVapourOverFreeWaterAloneAndWatersDewPressure) {
    const std::vector<std::string> wht = {"WATER", "N-HEPTANE", "TOLUENE"}, wbt = {"WATER", "BENZENE", "TOLUENE"};
    const std::vector<double> z = {0.4, 0.3, 0.3};
    auto flash = [&](const std::vector<std::string>& cs, const char* basis) {
        Solve s("PROPS_FLASH3", Joined(cs));
        s.Set("FLASHBASIS", basis).Fix("T", 25.0);
        return FixEach(s, "Z", cs, z);
    };
    auto tp = [&](const char* basis, double p) { return flash(wht, basis).Fix("P", p); };
    auto dew = [&](const std::vector<std::string>& cs, const char* basis) { return flash(cs, basis).Free("P").Fix("VFR", 1.0); };
    auto dewT = [&](const char* basis) { return tp(basis, 0.080).Free("T").Fix("VFR", 1.0); };
    enum class Kind { Band, Dew, DewT, Outside };
    struct Row {
        std::string what;
        Kind kind;
        Solve run;
        std::vector<std::pair<const char*, double>> values;   // of the state expected
        double within = 1e-9;
    };
    const char* bases[] = {"Equation", "Procedure", "ProcedurePV", "ProcedureTV", "ProcedurePH"};
    std::vector<Row> rows;
    // The band's state at 0.080 bar: VF, LF2 and H (GJ/kmol).
    constexpr double kBandVF = 0.98870082608074616, kBandLF2 = 0.011299173919253835, kBandH = -0.13861357646643024;
    const std::vector<std::pair<const char*, double>> band = {{"VF", kBandVF}, {"LF2", kBandLF2}};
    for (const char* b : bases) rows.push_back({std::string("T-P in the band, ") + b, Kind::Band, tp(b, 0.080), band});
    rows.push_back({"T-P in the band, SmoothEquation", Kind::Band, tp("SmoothEquation", 0.080), band, 1e-4});
    // The band's state given its H, T free: the P-H flash returns 25 C (it found no T before).
    for (const char* b : {"Equation", "ProcedurePH"})
        rows.push_back({std::string("H in the band, ") + b, Kind::Band, tp(b, 0.080).Free("T").Fix("H", kBandH),
                        {{"T", 25.0}, {"VF", kBandVF}, {"LF2", kBandLF2}}, 1e-6});
    for (const char* b : bases) rows.push_back({std::string("dew pressure, ") + b, Kind::Dew, dew(wht, b), {}});
    for (const char* b : {"Equation", "ProcedureTV"})
        rows.push_back({std::string("water/benzene/toluene dew pressure, ") + b, Kind::Dew, dew(wbt, b), {}});
    // Given P, T free: water's dew point, just above 25 C (where the TV basis's routine failed on a jump
    // of its VF, from the water's 1 to the vapour alone's).
    for (const char* b : {"Equation", "ProcedurePV", "ProcedureTV"})
        rows.push_back({std::string("dew point at 0.080 bar, ") + b, Kind::DewT, dewT(b), {}});
    // Just short of the dew pressure a millionth of the feed is free water.
    rows.push_back({"VF 0.999999 at 25 C, ProcedureTV", Kind::Band, dew(wht, "ProcedureTV").Fix("VFR", 0.999999),
                    {{"VF", 0.999999}, {"LF2", 1e-6}}});
    for (const char* b : {"Equation", "Procedure"}) {
        rows.push_back({std::string("all vapour at 0.070 bar, ") + b, Kind::Outside, tp(b, 0.070), {{"VF", 1.0}, {"LF1", 0.0}, {"LF2", 0.0}}});
        rows.push_back({std::string("three phases at 0.084 bar, ") + b, Kind::Outside, tp(b, 0.084),
                        {{"VF", 0.58571760445195264}, {"LF1", 0.23394112131354161}, {"LF2", 0.18034127423450563}}});
    }
    std::vector<std::vector<std::string>> runs;
    for (const Row& r : rows) runs.push_back(r.run.Json());
    const std::vector<Result> results = Hosts(runs);

    // Water's dew pressure of vapour z at 25 C on the documented K-values.
    pt::Mixture table;
    for (const std::string& n : wbt)
        for (const pt::Pure& c : pt::VolatileTable())
            if (n == c.name) table.push_back(c);
    const double waterDew = pt::Root(
        [&](double p) {
            pt::Fractions x = {1.0, 0.0, 0.0}, k;
            for (int it = 0; it < 100; ++it) {
                k = pt::KValues(x, z, 25.0, p, table);
                for (size_t i = 0; i < x.size(); ++i) x[i] = z[i] / k[i];
            }
            return pt::Total(x) - 1;
        },
        0.05, 0.2);

    std::map<std::string, double> dewOf;   // the first basis's dew P by mixture ("T": its dew T)
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.what);
        const json s = Solve::SolvedIn(results[i]);
        EXPECT_EQ(s["unstable"], json::array());
        for (const auto& [path, value] : r.values) EXPECT_NEAR(Value(s, path), value, r.within) << path;
        const bool heptane = r.run.args[3].find("HEPTANE") != std::string::npos;
        const std::vector<std::string>& cs = heptane ? wht : wbt;
        double x2 = 0.0;
        for (const std::string& c : cs) x2 += Value(s, Element("X2", c));
        switch (r.kind) {
        case Kind::Band: {
            // Liquid 1 absent, its fractions short of 1; liquid 2 the free water.
            EXPECT_NEAR(Value(s, "LF1"), 0.0, r.within);
            EXPECT_GT(Value(s, "VF"), 0.98);
            EXPECT_GT(Value(s, "LF2"), 0.0);
            EXPECT_GT(Value(s, Element("X2", "WATER")), 0.999);
            double x1 = 0.0;
            for (const std::string& c : cs) x1 += Value(s, Element("X1", c));
            EXPECT_LT(x1, 0.99);
            break;
        }
        case Kind::Dew:
        case Kind::DewT: {
            EXPECT_NEAR(Value(s, "VF"), 1.0, 1e-9);
            EXPECT_NEAR(x2, 1.0, 1e-8);
            EXPECT_NEAR(Value(s, Element("K2", "WATER")) * Value(s, Element("X2", "WATER")), z[0], 1e-9);
            if (r.kind == Kind::DewT) {
                EXPECT_NEAR(Value(s, "T"), 25.288, 1e-3);
                const auto [first, added] = dewOf.emplace("T", Value(s, "T"));
                EXPECT_NEAR(Value(s, "T"), first->second, 1e-8);
                break;
            }
            EXPECT_NEAR(Value(s, "P"), 0.0786, 1e-4);
            if (!heptane) {
                EXPECT_NEAR(Value(s, "P"), waterDew, 1e-6 * waterDew);
            }
            const auto [first, added] = dewOf.emplace(cs[1], Value(s, "P"));
            EXPECT_NEAR(Value(s, "P"), first->second, 1e-8);
            break;
        }
        case Kind::Outside: break;
        }
    }
}

// ---- whether the solution is the stable state ----------------------------------------------------

// A converged state the stand-in routines would split further is reported, in words and in the JSON,
// and still exits 0: water, benzene and toluene at 25 C held in one liquid split into a water-rich
// liquid of about the water's third (water dissolves in aromatics to a few 1e-3 only; IUPAC-NIST
// Solubility Data Series, vol. 81); a liquid-liquid split of benzene and toluene at 95 C, past their
// bubble point at 1 atm, boils into the vapour of the test's own flash. The same streams with free
// water, or two phases at 95 C, are stable; a liquid of more than 20 components is not tested.
TEST(HostSolveStability, AStateTheRoutinesWouldSplitFurtherIsReported) {
    const std::vector<std::string> cs = {"WATER", "BENZENE", "TOLUENE"};
    auto stream = [&](bool freeWater) {
        Solve s("MATERIALSTREAM", Joined(cs));
        s.Set("T", 25.0).Set("P", kAtmosphere);
        if (freeWater) s.Set("VALIDPHASES", "Vapor-Liquid-FreeWater");
        return s;
    };
    const json one = stream(false).Solved();
    ASSERT_EQ(one["unstable"].size(), 1u) << one["unstable"];
    const json& split = one["unstable"][0];
    EXPECT_EQ(split["phase"], "PFLASH2(1).X");
    EXPECT_EQ(split["model"], "PFLASH2(1)");
    EXPECT_EQ(split["forms"], "a second liquid");
    EXPECT_GT(split["amount"].get<double>(), 0.32);
    EXPECT_LT(split["amount"].get<double>(), 1.0 / 3.0);
    EXPECT_EQ(one["stabilityUntested"], json::array());
    const Result text = stream(false).Readable();
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_THAT(text.out, HasSubstr("\nnot stable: the stand-in routines split a phase, flashed on its own at the "
                                    "solved T and P\n  PFLASH2(1).X  would form a second liquid, 0.3"));

    const json decanted = stream(true).Solved();
    EXPECT_EQ(decanted["unstable"], json::array());
    EXPECT_EQ(decanted["stabilityUntested"], json::array());
    const std::string decantedText = stream(true).Readable().out;
    EXPECT_THAT(decantedText, Not(HasSubstr("not stable")));
    EXPECT_THAT(decantedText, Not(HasSubstr("not tested")));

    const pt::Flashed boiled = pt::TPFlash(kHalves, 95.0, kAtmosphere, Pair());
    Solve lle("PROPS_LLE", "BENZENE,TOLUENE");
    const json l = FixEach(lle.Fix("T", 95.0).Fix("P", kAtmosphere), "Z", kBT, kHalves).Solved();
    ASSERT_GE(l["unstable"].size(), 1u);
    EXPECT_EQ(l["unstable"][0]["forms"], "a vapour");
    EXPECT_NEAR(l["unstable"][0]["amount"].get<double>(), boiled.vf, 1e-6);

    Solve twoPhases("MATERIALSTREAM", "BENZENE,TOLUENE");
    EXPECT_EQ(twoPhases.Set("T", 95.0).Set("P", kAtmosphere).Solved()["unstable"], json::array());

    std::string many = "BENZENE,TOLUENE";
    for (int i = 1; i <= 19; ++i) many += ",TRACE" + std::to_string(i);
    Solve wide("MATERIALSTREAM", many);
    const json w = wide.Set("T", 95.0).Set("P", kAtmosphere).Solved();
    EXPECT_EQ(w["stabilityUntested"], json::parse(R"j([{"model":"PFLASH2(1)","why":"more than 20 components"}])j"));
}

// Water, hexane, heptane and methane 0.3/0.3/0.2/0.2 at 60 bar form a methane-rich vapour over a
// hydrocarbon liquid and water, stable, on every basis and in the stream, a twentieth of a kelvin
// warmer alike. The feed itself, continued as a vapour, is a dense fluid the cubic cannot hold: a
// split that takes it for one (its "vapour" of hexane and heptane over water, or over both liquids)
// is no state.
TEST(HostSolveStability, ADenseFluidTheCubicCannotHoldIsNoVapour) {
    const std::vector<std::string> cs = {"WATER", "HEXANE", "N-HEPTANE", "METHANE"};
    const std::vector<double> z = {0.3, 0.3, 0.2, 0.2};
    jqp::Components entries;
    for (const std::string& c : cs) entries.push_back(&jqp::Find(c.c_str()));
    auto held = [&](const std::vector<double>& y, double t) { return jqp::VapourExists(entries, y, t + jqp::kCelsius, 60.0 * jqp::kBar); };
    struct Row {
        double t, vf, lf1;   // C; the state's VF and LF1 (the Procedure basis's)
    };
    for (const Row& r : {Row{95.0, 0.185838, 0.518990}, Row{140.0, 0.285026, 0.439805}}) {
        EXPECT_FALSE(held(z, r.t)) << r.t;
        auto expectState = [&](const json& solved, const std::string& model, double t, double within) {
            const std::string at = model.empty() ? "" : model + ".";
            EXPECT_NEAR(Value(solved, at + "VF"), r.vf, within);
            EXPECT_NEAR(Value(solved, at + "LF1"), r.lf1, within);
            std::vector<double> y;
            for (const std::string& c : cs) y.push_back(Value(solved, Element(at + "Y", c)));
            EXPECT_GT(y[3], 0.6);
            EXPECT_TRUE(held(y, t));
            EXPECT_EQ(solved["unstable"], json::array());
        };
        for (const char* basis : {"Procedure", "Equation", "SmoothEquation"})
            for (double warmer : {0.0, 0.05}) {
                SCOPED_TRACE(std::string(basis) + " at " + std::to_string(r.t + warmer) + " C");
                Solve s("PROPS_FLASH3", Joined(cs));
                FixEach(s.Set("FLASHBASIS", basis).Fix("T", r.t + warmer).Fix("P", 60.0), "Z", cs, z);
                expectState(s.Solved(), "", r.t + warmer, warmer == 0 ? 1e-6 : 1e-3);
            }
        SCOPED_TRACE("the stream at " + std::to_string(r.t) + " C");
        Solve stream("MATERIALSTREAM", Joined(cs));
        stream.Set("FR", 10.0).Set("T", r.t).Set("P", 60.0).Set("VALIDPHASES", "Vapor-Liquid-Liquid");
        for (size_t i = 0; i < cs.size(); ++i) stream.Set(Element("FCR", cs[i]), 10.0 * z[i]);
        expectState(stream.Solved(), "PFLASH3(1)", r.t, 1e-6);
    }
}

// At a phase boundary the state is stable: water boiling at 1 atm (its normal boiling point 99.97 C,
// the NIST Chemistry WebBook) as saturated liquid, two phases or saturated vapour, and benzene with
// toluene at their bubble and dew points, on the equation bases (the smoothed one puts a phase of a
// few 1e-4 a hundredth of a kelvin past its boundary). A vapour that holds more water than saturation
// allows is not: water, benzene and toluene 0.4/0.3/0.3 at 58.75 C and 0.5 bar on Vapor-Liquid leave a
// vapour of y(WATER) about 0.46 where water's vapour pressure there, 18.80 kPa (the NIST Chemistry
// WebBook), allows 0.376; on every basis, in the flash and in the stream, readable and JSON.
TEST(HostSolveStability, SaturatedPhasesAreStableAndASupersaturatedVapourIsNot) {
    struct Saturated {
        std::vector<std::string> cs;
        std::vector<double> z;
        double vfr;
    };
    const Saturated saturated[] = {
        {{"WATER"}, {1.0}, 0.0}, {{"WATER"}, {1.0}, 0.5}, {{"WATER"}, {1.0}, 1.0}, {kBT, kHalves, 0.0}, {kBT, kHalves, 1.0},
    };
    for (const char* basis : {"Equation", "SmoothEquation"})
        for (const Saturated& c : saturated) {
            SCOPED_TRACE(std::string(basis) + " " + Joined(c.cs) + " VFR " + std::to_string(c.vfr));
            Solve s("PROPS_FLASH2", Joined(c.cs));
            s.Set("FLASHBASIS", basis).Fix("VFR", c.vfr).Fix("P", kAtmosphere).Free("T");
            const json b = FixEach(s, "Z", c.cs, c.z).Solved();
            EXPECT_EQ(b["unstable"], json::array());
            EXPECT_EQ(b["stabilityUntested"], json::array());
            if (c.cs.size() == 1) {
                EXPECT_NEAR(Value(b, "T"), 99.97, 0.05);
            }
        }

    const std::vector<std::string> cs = {"WATER", "BENZENE", "TOLUENE"};
    const std::vector<double> z = {0.4, 0.3, 0.3};
    constexpr double kSaturatedWater = 18.80 / 50.0;   // its vapour pressure over P
    auto expectFlagged = [&](const json& solved, const std::string& model) {
        EXPECT_GT(Value(solved, Element(model.empty() ? "Y" : model + ".Y", "WATER")), kSaturatedWater + 0.05);
        const json& unstable = solved["unstable"];
        const auto vapour = std::find_if(unstable.begin(), unstable.end(), [](const json& u) { return u["forms"] == "a liquid"; });
        ASSERT_NE(vapour, unstable.end()) << unstable;
        EXPECT_EQ((*vapour)["phase"], (model.empty() ? "" : model + ".") + "Y");
        EXPECT_EQ((*vapour)["model"], model);
        EXPECT_GT((*vapour)["amount"].get<double>(), 0.1);
    };
    for (const char* basis : {"Equation", "SmoothEquation", "Procedure"}) {
        SCOPED_TRACE(basis);
        Solve s("PROPS_FLASH2", Joined(cs));
        FixEach(s.Set("FLASHBASIS", basis).Fix("T", 58.75).Fix("P", 0.5), "Z", cs, z);
        expectFlagged(s.Solved(), "");
    }
    Solve stream("MATERIALSTREAM", Joined(cs));
    stream.Set("FR", 10.0).Set("T", 58.75).Set("P", 0.5);
    for (size_t i = 0; i < cs.size(); ++i) stream.Set(Element("FCR", cs[i]), 10.0 * z[i]);
    expectFlagged(stream.Solved(), "PFLASH2(1)");
    const Result text = stream.Readable();
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_THAT(text.out, HasSubstr("\n  PFLASH2(1).Y  would form a liquid, 0."));
}

// A free-water state is judged by the free-water model it was solved on: water, methane and benzene
// 0.5/0.2/0.3 at 140 C and 60 bar decant their water pure under a vapour that holds water at the pure
// liquid's saturation, stable. The rigorous three-phase flash of that vapour a twentieth of a kelvin
// warmer still condenses an aqueous liquid (it dissolves some methane and benzene, so water's dew point
// lies about 0.1 K higher there): a gap between the two models, not a split the state missed. The
// three-phase flash asked to decant its water (RIGOR DECANT) is judged by its own model alike.
TEST(HostSolveStability, AFreeWaterStateIsJudgedByTheFreeWaterModel) {
    const std::vector<std::string> cs = {"WATER", "METHANE", "BENZENE"};
    const std::vector<double> z = {0.5, 0.2, 0.3};
    Solve stream("MATERIALSTREAM", Joined(cs));
    stream.Set("FR", 10.0).Set("T", 140.0).Set("P", 60.0).Set("VALIDPHASES", "Vapor-Liquid-FreeWater");
    for (size_t i = 0; i < cs.size(); ++i) stream.Set(Element("FCR", cs[i]), 10.0 * z[i]);
    const json decanted = stream.Solved();
    EXPECT_EQ(decanted["unstable"], json::array());
    EXPECT_NEAR(Value(decanted, Element("PFLASH2W(1).X2", "WATER")), 1.0, 1e-12);
    std::vector<double> y;
    for (const std::string& c : cs) y.push_back(Value(decanted, Element("PFLASH2W(1).Y", c)));
    Solve rigorous("PROPS_FLASH3", Joined(cs));
    const json r = FixEach(rigorous.Set("FLASHBASIS", "Procedure").Fix("T", 140.05).Fix("P", 60.0), "Z", cs, y).Solved();
    EXPECT_GT(1.0 - Value(r, "VF"), 1e-4);
    EXPECT_LT(1.0 - Value(r, "VF"), 1e-3);
    const double aqueous = std::max(Value(r, Element("X1", "WATER")), Value(r, Element("X2", "WATER")));
    EXPECT_GT(aqueous, 0.99);
    EXPECT_LT(aqueous, 0.999);
    // The three-phase flash asked to decant on its routine's basis holds the same state: judged alike.
    Solve asked("PROPS_FLASH3", Joined(cs));
    const json d = FixEach(asked.Set("FLASHBASIS", "Procedure").Set("RIGOR", "DECANT").Fix("T", 140.0).Fix("P", 60.0), "Z", cs, z)
                       .Solved();
    EXPECT_EQ(Value(d, Element("X2", "WATER")), 1.0);
    EXPECT_EQ(d["unstable"], json::array());
}

// Free water is its model's pure water; a liquid of water with methanol dissolved is not, and the
// rigorous flash finds it where the free-water model's vapour is all vapour (61 C, 1 atm: the
// free-water dew point lies near 60 C, the rigorous one near 65 C).
TEST(HostSolveStability, ALiquidTheFreeWaterModelCannotHoldIsReported) {
    const std::vector<std::string> cs = {"WATER", "METHANOL", "HEXANE"};
    const std::vector<double> z = {0.2, 0.3, 0.5};
    Solve stream("MATERIALSTREAM", Joined(cs));
    stream.Set("FR", 10.0).Set("T", 61.0).Set("P", kAtmosphere).Set("VALIDPHASES", "Vapor-Liquid-FreeWater");
    for (size_t i = 0; i < cs.size(); ++i) stream.Set(Element("FCR", cs[i]), 10.0 * z[i]);
    const json solved = stream.Solved();
    EXPECT_NEAR(Value(solved, "PFLASH2W(1).VF"), 1.0, 1e-12);
    ASSERT_EQ(solved["unstable"].size(), 1u) << solved["unstable"];
    const json& found = solved["unstable"][0];
    EXPECT_EQ(found["phase"], "PFLASH2W(1).Y");
    EXPECT_EQ(found["forms"], "a liquid");
    EXPECT_GT(found["amount"].get<double>(), 0.03);
    EXPECT_LT(found["amount"].get<double>(), 0.1);
    // Nor can the three-phase flash asked to decant.
    Solve asked("PROPS_FLASH3", Joined(cs));
    const json d =
        FixEach(asked.Set("FLASHBASIS", "Procedure").Set("RIGOR", "DECANT").Fix("T", 61.0).Fix("P", kAtmosphere), "Z", cs, z).Solved();
    EXPECT_EQ(Value(d, "VF"), 1.0);
    ASSERT_EQ(d["unstable"].size(), 1u) << d["unstable"];
    EXPECT_EQ(d["unstable"][0]["forms"], "a liquid");
    EXPECT_NEAR(d["unstable"][0]["amount"].get<double>(), found["amount"].get<double>(), 1e-3);
}

// The readable solution opens with each flash's state: T and P, its phases side by side (their
// fractions, then each component's), and the stability test's verdict; then Newton's account and
// every unknown. The numbers are the solution's (the JSON's) to the six digits shown.
TEST(HostSolveReport, TheSolutionOpensWithEachFlashsStateAndVerdict) {
    std::string traces = "BENZENE,TOLUENE";
    for (int i = 1; i <= 19; ++i) traces += ",TRACE" + std::to_string(i);
    struct Case {
        const char* what;
        Solve run;
        std::string t;
        std::vector<std::string> components, phases;
        std::string verdict, model = "PFLASH2(1)", type = "PROPS_FLASH2";
    } cases[] = {
        {"two phases, stable", Solve("MATERIALSTREAM", "BENZENE,TOLUENE").Set("T", 95.0).Set("P", kAtmosphere), "95",
         {"BENZENE", "TOLUENE"}, {"vapour", "liquid"}, "stable"},
        {"a liquid that would split", Solve("MATERIALSTREAM", "WATER,BENZENE,TOLUENE").Set("T", 25.0).Set("P", kAtmosphere), "25",
         {"WATER", "BENZENE", "TOLUENE"}, {"vapour", "liquid"}, "not stable: X would form a second liquid, 0.3"},
        {"too many to test", Solve("MATERIALSTREAM", traces).Set("T", 95.0).Set("P", kAtmosphere), "95",
         {"BENZENE", "TRACE19"}, {"vapour", "liquid"}, "not tested: more than 20 components"},
        {"three phases", Solve("MATERIALSTREAM", "WATER,BENZENE,TOLUENE").Set("T", 25.0).Set("P", kAtmosphere)
                             .Set("VALIDPHASES", "Vapor-Liquid-Liquid"),
         "25", {"WATER", "TOLUENE"}, {"vapour", "liquid 1", "liquid 2"}, "stable", "PFLASH3(1)", "PROPS_FLASH3"},
    };
    const std::map<std::string, std::string> arrays = {
        {"vapour", "Y"}, {"liquid", "X"}, {"liquid 1", "X1"}, {"liquid 2", "X2"}};
    const std::map<std::string, std::string> fractions = {
        {"vapour", "VF"}, {"liquid", "LF"}, {"liquid 1", "LF1"}, {"liquid 2", "LF2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const json solved = c.run.Solved();
        const Result text = c.run.Readable();
        ASSERT_EQ(text.status, 0) << text.err;
        const std::vector<std::string> lines = Lines(text.out);
        const auto head = std::find(lines.begin(), lines.end(), "flash " + c.model + " (" + c.type + "): T " + c.t + " C, P 1.01325 bar");
        ASSERT_NE(head, lines.end()) << text.out;
        const auto solvedIn = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("solved in ", 0) == 0; });
        ASSERT_LT(head, solvedIn) << "the state comes before Newton's account";
        // The rows by their first cell.
        std::map<std::string, std::vector<std::string>> rows;
        for (auto at = head + 1; at != solvedIn; ++at) {
            std::istringstream cells(*at);
            std::string first, cell;
            cells >> first;
            if (first == "stability") {
                rows[first] = {at->substr(at->find(first) + first.size() + 2)};
                continue;
            }
            // A phase's name may be two words ("liquid 1"): the header row is split on two blanks.
            std::vector<std::string> rest;
            if (first == "phase") {
                std::string line = at->substr(at->find("phase") + 5);
                for (size_t from = line.find_first_not_of(' '); from != std::string::npos;) {
                    const size_t end = line.find("  ", from);
                    rest.push_back(line.substr(from, end == std::string::npos ? end : end - from));
                    from = end == std::string::npos ? end : line.find_first_not_of(' ', end);
                }
            } else {
                while (cells >> cell) rest.push_back(cell);
            }
            rows[first] = rest;
        }
        EXPECT_EQ(rows["phase"], c.phases);
        ASSERT_EQ(rows["stability"].size(), 1u);
        EXPECT_THAT(rows["stability"][0], ::testing::StartsWith(c.verdict));
        auto near = [](const std::string& shown, double value) {
            EXPECT_NEAR(std::stod(shown), value, 5e-6 * std::max(1.0, std::fabs(value))) << shown;
        };
        ASSERT_EQ(rows["fraction"].size(), c.phases.size());
        for (size_t k = 0; k < c.phases.size(); ++k) {
            near(rows["fraction"][k], Value(solved, c.model + "." + fractions.at(c.phases[k])));
            for (const std::string& component : c.components) {
                ASSERT_EQ(rows[component].size(), c.phases.size()) << component;
                near(rows[component][k], Value(solved, c.model + "." + Element(arrays.at(c.phases[k]), component)));
            }
        }
    }
}

// Every type the library exports solves: under its defaults, or, where those leave it open, under the
// specifications given here, which a model holding it or a flowsheet would give.
TEST(HostSolveTypes, EveryTypeSolvesUnderItsDefaultsOrTheSpecificationsAHolderGives) {
    struct Case {
        std::string type;
        std::vector<std::string> components;
        // Why the defaults leave it open (empty: they do not), and what closes it.
        const char* open;
        std::function<void(Solve&)> specify;
        // Why this host cannot solve it (empty: it can): the specifications are then shown to make
        // it square, and no solution is asked for.
        const char* unsolved = nullptr;
    };
    auto at = [](double t, const std::string& array, const std::vector<std::string>& cs, const std::vector<double>& z) {
        return [=](Solve& s) {
            s.Fix("T", t).Fix("P", kAtmosphere);
            FixEach(s, array, cs, z);
        };
    };
    // A brine below its boiling point (about 103.5 C): the driver starts it on its liquid.
    auto brine = at(95.0, "ZT", kSalt, {0.9, 0.04, 0.04, 0.02});
    auto weights = [](Solve& s) {
        FixEach(s, "ZN", kBT, {0.5, 0.5});
        FixEach(s, "MWC", kBT, {78.114, 92.141});
    };
    const char* state = "a property model: its state (T, P, composition) is its holder's";
    const char* feedState = "a flash: its feed (T, P, Z) is its holder's";
    const std::vector<Case> cases = {
        {"WORKSTREAM", {}, "", nullptr},
        {"HEATSTREAM", {}, "", nullptr},
        {"MATERIALSTREAM", kBT, "", nullptr},
        {"POLYMERSTREAM", kBT, "", nullptr},
        {"CHEMISTRY", kSalt, "", nullptr},
        {"ZELRXNATTRDEF", {}, "", nullptr},
        {"RXNCLSDEFSTRUCT", {}, "", nullptr},
        {"ZELRXNBASECFG", kBT, "", nullptr},
        {"ZELRXNCFG", kBT, "", nullptr},
        {"ZELCLSPARAMUNION", {}, "", nullptr},
        {"ZELRXNPARAMUNION", kBT, "", nullptr},
        {"POWERLAWRXNPARAM", {}, "", nullptr},
        {"GLHHWRXNPARAM", {}, "", nullptr},
        {"LHHWRXNPARAM", {}, "", nullptr},
        {"ADSPARAM", {}, "", nullptr},
        {"GLHHWCLSPARAM", {}, "", nullptr},
        {"EQUILRXNPARAM", {}, "", nullptr},
        {"EQUILCLSPARAM", {}, "", nullptr},
        {"CUSTOMRXNPARAM", {}, "", nullptr},
        {"CUSTOMVARSTRUCT", kBT, "", nullptr},
        {"CSTOICHPARAM", {}, "", nullptr},
        {"CALCDHRXN", kBT, "", nullptr},
        // reaction framework
        {"ZELRXNBASECFGMODEL", kBT, "", nullptr},
        {"ZELRXNCFGMODEL", kBT, "", nullptr},
        {"ZELRXNBASEMODEL", kBT, "", nullptr},
        // Concentration bases, phase data and equilibrium constants: without a basis, concentration
        // types or a reaction they write nothing; the cases give what a reaction model would.
        {"MF2CONC", kBT, "",
         [](Solve& s) {
             s.Set("CBASIS", "Mole gamma").Fix("T", 60.0).Fix("P", kAtmosphere);
             FixEach(s, "Z", kBT, {0.3, 0.7});
         }},
        {"CALCCONC", kBT, "", nullptr},
        {"CALCKEQ", kBT, "",
         [](Solve& s) {
             s.Set("IRXN", "R1").Set("IRXNCFG.RXNSET", "R1").Set("IRXNCFG.RXNPARAM(\"R1\").RXNCLASS", "Equil");
             s.Set("IRXNCFG.RXNPARAM(\"R1\").KEQCOEF(1,1)", 2.0).Set("KEQ(\"R1\")", 1.0).Set("LNKEQ(\"R1\")", 0.0);
             s.Fix("T", 60.0);
         }},
        // Power-law and LHHW kinetics: without a reaction they write nothing; the case gives what a
        // reaction model would (its elements, concentrations and temperature).
        {"POWERLAWRXNRATE", kBT, "",
         [](Solve& s) {
             s.Set("IRXN", "R1").Set("IRXNCFG.RXNSET", "R1").Set("IRXNCFG.RXNPARAM(\"R1\").ACTIVECOMPS", "BENZENE,TOLUENE");
             s.Set("IRXNCFG.RXNPARAM(\"R1\").PRE_EXP", 50.0).Set("IRXNCFG.RXNPARAM(\"R1\").REVERSIBLE", "Yes");
             s.Set("IRXNCFG.RXNPARAM(\"R1\").REVPARAMCALC", "User-Specified").Set("ICFG", 1).Set("IRXNCONCTYPE", 1);
             s.Set("IRXNCFGMODEL(1).POWMETHOD", "Standard");
             for (const char* e : {"K", "KREV", "DRVFORCETERM", "DRVFORCETERMREV", "RATE"}) s.Set(std::string(e) + "(\"R1\")", 1.0);
             s.Fix("T", 60.0).Fix("DRVFORCE(1).CONC(\"BENZENE\")", 2.0).Fix("DRVFORCE(1).CONC(\"TOLUENE\")", 0.5);
         }},
        // LHHW kinetics: the power-law case with two adsorption terms, benzene and toluene squared.
        {"LHHWRXNRATE", kBT, "",
         [](Solve& s) {
             const std::string r = "IRXNCFG.RXNPARAM(\"R1\").", l = r + "LHHW(1).";
             s.Set("IRXN", "R1").Set("IRXNCFG.RXNSET", "R1").Set(r + "RXNCLASS", "LHHW").Set(r + "ACTIVECOMPS", "BENZENE,TOLUENE");
             s.Set(r + "PRE_EXP", 50.0).Set(r + "REVERSIBLE", "Yes").Set(r + "REVPARAMCALC", "User-Specified");
             s.Set("ICFG", 1).Set("IRXNCONCTYPE", 1).Set("IRXNCFGMODEL(1).POWMETHOD", "Standard");
             s.Set(l + "NADSTERM", 2).Set(l + "ADS_POWER", 2.0).Set(l + "KADSCOEF(1,1)", 0.5).Set(l + "KADSCOEF(2,2)", 100.0);
             s.Set(l + "ADSPARAM(1).ACTIVECOMPS", "BENZENE").Set(l + "ADSPARAM(1).EXPONENT(\"BENZENE\")", 1.0);
             s.Set(l + "ADSPARAM(2).ACTIVECOMPS", "TOLUENE").Set(l + "ADSPARAM(2).EXPONENT(\"TOLUENE\")", 2.0);
             for (const char* e : {"K", "KREV", "DRVFORCETERM", "DRVFORCETERMREV", "RATE"}) s.Set(std::string(e) + "(\"R1\")", 1.0);
             s.Fix("T", 60.0).Fix("DRVFORCE(1).CONC(\"BENZENE\")", 2.0).Fix("DRVFORCE(1).CONC(\"TOLUENE\")", 0.5);
         }},
        {"GLHHWCLSDIST", kBT, "", nullptr},
        {"ZELCLSDISTUNION", kBT, "", nullptr},
        // GLHHW, equilibrium and custom kinetics: without a reaction the GLHHW rate writes nothing, the
        // equilibrium rate only its solution-mode call.
        {"GLHHWRXNRATE", kBT, "", nullptr},
        {"EQUILRXNRATE", kBT, "", nullptr},
        // Reaction model and per-reaction holder: without a configuration model or a reaction they
        // write nothing; the case gives a phase and what a configuration model and a reactor would.
        {"ZELRXNDISTUNION", kBT, "", nullptr},
        {"ZELRXNMODEL", kBT, "",
         [](Solve& s) {
             s.Set("IRXNCFG.ACTIVEPHASE", "Vapor").Set("IRXNCFGMODEL(1).CALCHEATOFREACTION", "No");
             s.Fix("HOLDUP(\"Vapor\")", 0.5).Fix("IRXNCFGMODEL(1).HOMFRACREAC", 1.0);
             s.Fix("Z(\"Vapor\",\"BENZENE\")", 0.4).Fix("Z(\"Vapor\",\"TOLUENE\")", 0.6);
             s.Fix("IRXNCFGMODEL(1).MWS(\"BENZENE\")", 78.11).Fix("IRXNCFGMODEL(1).MWS(\"TOLUENE\")", 92.14);
         }},
        // the custom rate model: without a reaction it writes nothing; the case gives a custom reaction
        // whose expression names partial pressures, liquid fugacities and activities, and what a
        // reaction model and the reactor would give it (the state of both phases among them)
        {"CUSTOMRXNRATE", kBT, "",
         [](Solve& s) {
             const std::string r = "IRXNCFG.RXNPARAM(\"R1\").", c = r + "CUSTOM(1).CUSTOMVARS(\"";
             s.Set("IRXN", "R1").Set("IRXNCFG.RXNSET", "R1").Set(r + "RXNCLASS", "Custom");
             s.Set(r + "ACTIVECOMPS", "BENZENE,TOLUENE").Set(r + "PRE_EXP", 50.0).Set("ICFG", 1).Set("IRXNCONCTYPE", 1);
             s.Set("IRXNCFGMODEL(1).POWMETHOD", "Standard").Set(r + "CUSTOM(1).VARNAMELIST", "PP,G,F");
             s.Set(c + "PP\").VARTYPE", "Partial Pressure").Set(c + "PP\").VARPHASE", "Vapor");
             s.Set(c + "G\").VARTYPE", "Mole-Gamma").Set(c + "G\").VARPHASE", "Liquid");
             s.Set(c + "F\").VARTYPE", "Fugacity").Set(c + "F\").VARPHASE", "Liquid");
             for (const char* e : {"K", "KREV", "DRVFORCETERM", "DRVFORCETERMREV", "RATE"})
                 s.Set(std::string(e) + "(\"R1\")", 1.0);
             s.Fix("T", 60.0).Fix("P", kAtmosphere);
             FixEach(s, "DRVFORCE(1).CONC", kBT, {2.0, 0.5});
             FixEach(s, "X", kBT, {0.4, 0.6});
             FixEach(s, "Y", kBT, {0.6, 0.4});
         }},
        // Reaction container and rate entry models: an entry's reacting state (T, P, Z) is its reactor's.
        {"ZELRXNCONTAINER", kBT, "", nullptr},
        {"ZELRXNRATE", kBT, "a rate entry: the reacting phase's state is its reactor's",
         [](Solve& s) { FixEach(s.Fix("T", 60.0).Fix("P", kAtmosphere), "Z", kBT, {0.5, 0.5}); }},
        {"ZELPLUGRXNRATE", kBT, "a rate entry: the reacting phase's state at each point is its reactor's",
         [](Solve& s) {
             s.Fix("T(1)", 60.0).Fix("P(1)", kAtmosphere);
             for (const std::string& c : kBT) s.Fix("Z(\"" + c + "\",1)", 0.5);
         }},
        {"ZELRXNRATECUSTOM", kBT, "a rate entry: the reacting phase's state is its reactor's",
         [](Solve& s) { FixEach(s.Fix("T", 60.0).Fix("P", kAtmosphere), "Z", kBT, {0.5, 0.5}); }},
        {"ZELPLUGRXNRATECUSTOM", kBT, "a rate entry: the reacting phase's state at each point is its reactor's",
         [](Solve& s) {
             s.Fix("T(1)", 60.0).Fix("P(1)", kAtmosphere);
             for (const std::string& c : kBT) s.Fix("Z(\"" + c + "\",1)", 0.5);
         }},
        {"LOGICCOMPARE", {}, "", nullptr},
        {"LOGICGATE", {}, "", nullptr},
        {"ONOFFCONTROL", {}, "", nullptr},
        {"SENSOR", {}, "", nullptr},
        {"SIGNALSELECTOR", {}, "", nullptr},
        {"TIMEDATA", {}, "", nullptr},
        {"PROPS_ENTR", kBT, "", nullptr},
        {"ASSAY", kBT, "the components' mole fractions and weights are the stream's", weights},
        {"BLEND", kBT, "the components' mole fractions and weights are the stream's", weights},
        {"PROPS_LIQUID", kBT, state, at(95.0, "X", kBT, {0.5, 0.5})},
        {"PROPS_LIQUID_EXT", kBT, state, at(95.0, "X", kBT, {0.5, 0.5})},
        {"PROPS_LIQ_ENTR", kBT, state, at(95.0, "X", kBT, {0.5, 0.5})},
        {"PROPS_SOLID", kBT, state, at(95.0, "X", kBT, {0.5, 0.5})},
        {"PROPS_VAPOR", kBT, state, at(95.0, "Y", kBT, {0.5, 0.5})},
        {"PROPS_VAP_ENTR", kBT, state, at(95.0, "Y", kBT, {0.5, 0.5})},
        {"PROPS_BUB2", kBT, "a bubble point: its pressure and liquid are its holder's",
         [](Solve& s) { FixEach(s.Fix("P", kAtmosphere), "X", kBT, {0.5, 0.5}); }},
        {"PROPS_DEW2", kBT, "a dew point: its pressure and vapour are its holder's",
         [](Solve& s) { FixEach(s.Fix("P", kAtmosphere), "Y", kBT, {0.5, 0.5}); }},
        {"PROPS_FLASH2", kBT, feedState, at(95.0, "Z", kBT, {0.5, 0.5})},
        {"PROPS_FLASH2_EXT", kBT, feedState, at(95.0, "Z", kBT, {0.5, 0.5})},
        {"PROPS_FLASH2_ENTR", kBT, feedState, at(95.0, "Z", kBT, {0.5, 0.5})},
        // All vapour, well above the dew point: near it water and benzene have three incipient liquids
        // (benzene-rich, water-rich and the unstable one between), and Newton from the defaults meets
        // the turning point between them.
        {"PROPS_FLASH2W", kWB, feedState, at(110.0, "Z", kWB, {0.5, 0.5})},
        {"PROPS_FLASH2W_EXT", kWB, feedState, at(110.0, "Z", kWB, {0.5, 0.5})},
        {"PROPS_FLASH2W_ENTR", kWB, feedState, at(110.0, "Z", kWB, {0.5, 0.5})},
        // Below the two liquids' boiling point (69 C): no vapour, the two liquids as published. From a
        // start on the split's sides: the defaults' empty phases are compositions the routines refuse.
        {"PROPS_FLASH3", kWB, feedState,
         [&](Solve& s) {
             at(60.0, "Z", kWB, {0.5, 0.5})(s);
             s.Set(Element("Y", "WATER"), 0.3).Set(Element("Y", "BENZENE"), 0.7);
             s.Set(Element("X1", "WATER"), 0.003).Set(Element("X1", "BENZENE"), 0.997);
             s.Set(Element("X2", "WATER"), 0.9995).Set(Element("X2", "BENZENE"), 0.0005);
         }},
        {"PROPS_FLASH3_EXT", kBT, feedState, at(95.0, "Z", kBT, {0.5, 0.5})},
        {"PROPS_FLASH3_ENTR", kBT, feedState, at(95.0, "Z", kBT, {0.5, 0.5})},
        {"PROPS_FLASH4", {"WATER", "BENZENE", "STYRENE"},
         "a polymer-phase flash: no feed; its temperature, phase amounts, polymer attributes and partition are "
         "its holder's, and so is the scale of its phase compositions, here the water of the water-rich liquid",
         [](Solve& s) {
             s.Fix("T", 60.0).Fix("VF", 0.2).Fix("LF2", 0.4).Fix("ZMOMC", 0.01).Fix("SMOMC", 10.0).Fix("RHOL1", 9.0);
             FixEach(s, "KP2", kWB, {0.1, 0.1});
             // The scale: the benzene-rich liquid's benzene comes to 1.006 times the water-rich liquid's
             // water, which must keep it below 1.
             s.Fix(Element("X1", "WATER"), 0.99);
             // A start on the two liquids' sides of the split, and the styrene the polymer.
             s.Set("P", 0.7).Set(Element("X1", "BENZENE"), 0.0008);
             s.Set(Element("X2", "WATER"), 0.003).Set(Element("X2", "BENZENE"), 0.997);
             s.Set(Element("Y", "WATER"), 0.3).Set(Element("Y", "BENZENE"), 0.7);
             s.args.insert(s.args.end(), {"--component-option", "POLYMER=STYRENE"});
         }},
        {"PROPS_LLE", kBT, feedState, at(95.0, "Z", kBT, {0.5, 0.5})},
        {"PROPS_LLE_EXT", kBT, feedState, at(95.0, "Z", kBT, {0.5, 0.5})},
        {"PROPS_EFLASH", kSalt, "a flash: its feed (T, P, true composition ZT) is its holder's", brine},
        {"PROPS_EFLASH_EXT", kSalt, "a flash: its feed (T, P, true composition ZT) is its holder's", brine},
        {"PROPS_LWE", kWB, feedState, at(25.0, "Z", kWB, {0.5, 0.5})},
        {"PROPS_LWE_EXT", kWB, feedState, at(25.0, "Z", kWB, {0.5, 0.5})},
        {"STRMSENSOR", kBT, "a sensor: the sensed stream's temperature and composition are the flowsheet's",
         [](Solve& s) { FixEach(s.Fix("TSTREAM", 50.0), "Z", kBT, {0.5, 0.5}); }},
        {"TOVANPRODUCT", kBT, "an export: the product it exports is the flowsheet's",
         [](Solve& s) {
             s.Fix("PROD.F", 10.0).Fix("PROD.T", 50.0).Fix("PROD.P", 1.0).Fix("PROD.H", 0.01).Fix("PROD.V", 0.1);
             FixEach(s, "PROD.Z", kBT, {0.5, 0.5});
         }},
        // Square, but its exported state's defaults (1 K, 1 Pa) lie below what the feed's types allow.
        {"TOVANFEED", kBT, "", [](Solve& s) { s.Set("EXPORT.T", 300.0).Set("EXPORT.P", 1e5); }},
    };

    const Result list = Host({"list"});
    ASSERT_EQ(list.status, 0) << list.err;
    // Each type's runs, all in one driver: the bare one where the defaults leave it open, then the
    // one under its specifications.
    std::vector<std::vector<std::string>> runs;
    enum class Run { Bare, Solved, Square };
    std::vector<Run> kinds;
    std::vector<const Case*> of;
    for (const std::string& line : Lines(list.out)) {
        if (line.find(' ') != std::string::npos) continue;   // a port type: no equations of its own
        const auto c = std::find_if(cases.begin(), cases.end(), [&](const Case& k) { return k.type == line; });
        if (c == cases.end()) {
            ADD_FAILURE() << line << " is not in the table";
            continue;
        }
        if (*c->open) {
            runs.push_back(Solve(c->type, Joined(c->components)).Json());
            kinds.push_back(Run::Bare);
            of.push_back(&*c);
        }
        Solve s(c->type, Joined(c->components));
        if (c->specify) c->specify(s);
        // A type this solver cannot solve is shown square under its specifications.
        runs.push_back(c->unsolved ? s.args : s.Json());
        kinds.push_back(c->unsolved ? Run::Square : Run::Solved);
        of.push_back(&*c);
    }
    const std::vector<Result> results = Hosts(runs);
    for (size_t i = 0; i < runs.size(); ++i) {
        const std::string& type = runs[i][1];
        SCOPED_TRACE(type);
        switch (kinds[i]) {
        case Run::Solved: Solve::SolvedIn(results[i]); break;
        case Run::Bare:
            EXPECT_EQ(results[i].status, 3);
            EXPECT_THAT(results[i].err, HasSubstr(type + ": not square:")) << of[i]->open;
            break;
        case Run::Square: {
            const std::string& report = results[i].out;
            const size_t equations = report.find("equations"), unknowns = report.find("unknowns");
            ASSERT_NE(equations, std::string::npos) << report;
            ASSERT_NE(unknowns, std::string::npos) << report;
            EXPECT_EQ(std::stoi(report.substr(equations + 9)), std::stoi(report.substr(unknowns + 8)))
                << of[i]->unsolved << "\n" << report;
            break;
        }
        }
    }
}

// The bubble point of each pure component of the routines' table at 1.01325 bar is its published
// normal boiling point (carbon dioxide has none: it sublimes at that pressure).
TEST(HostSolveTypes, BubblePointsArePublishedBoilingPointsAndDewPointsTheTestsOwn) {
    struct Case {
        const char* name;
        double boils;   // C
    } cases[] = {{"WATER", 100.0},    {"METHANE", -161.5}, {"ETHANE", -88.6},   {"PROPANE", -42.1},
                 {"NITROGEN", -195.8}, {"OXYGEN", -183.0}, {"BENZENE", 80.1},   {"TOLUENE", 110.6},
                 {"ETHANOL", 78.4}};
    for (const Case& c : cases) {
        Solve s("PROPS_BUB2", c.name);
        s.Fix("P", kAtmosphere).Fix(Element("X", c.name), 1.0);
        EXPECT_NEAR(Value(s.Solved(), "T"), c.boils, 1.0) << c.name;
    }
    const pt::Fractions y = {0.3, 0.7};
    const pt::Boundary dew = pt::DewPoint(y, kAtmosphere);
    Solve s("PROPS_DEW2", "BENZENE,TOLUENE");
    FixEach(s.Fix("P", kAtmosphere), "Y", kBT, y);
    const json solved = s.Solved();
    EXPECT_NEAR(Value(solved, "T"), dew.t, 1e-8);
    for (size_t i = 0; i < kBT.size(); ++i) EXPECT_NEAR(Value(solved, Element("X", kBT[i])), dew.x[i], 1e-8);
}

// A search that stalls is judged by the work it did, not by the clock: water given an H below any
// state's at 5 bar stalls on the two-phase Equation basis from either start (no basis reaches a state
// there), and says after how many iterations in the same words alone and while every core is kept
// busy (by a 1 s patience a 20-component stream said 53, 63, 73 or 83 with the machine's load). A
// quick stall, so that a sanitized build under that load ends it well within its backstop.
TEST(HostSolveStall, TheRefusalDoesNotDependOnTheMachinesLoad) {
    Solve s("PROPS_FLASH2", "WATER");
    s.Set("FLASHBASIS", "Equation").Free("T").Set("T", 25.0).Fix("P", 5.0).Free("VFR").Fix(Element("Z", "WATER"), 1.0);
    s.Fix("H", -0.50);
    const Result alone = s.Readable();
    ASSERT_EQ(alone.status, 3) << alone.out << alone.err;
    EXPECT_THAT(alone.err, HasSubstr("from either start: no convergence: the search stalled"));
    EXPECT_THAT(alone.err, HasSubstr(" iterations after "));
    std::atomic<bool> busy{true};
    std::vector<std::thread> loads;
    for (unsigned k = 0; k < 2 * std::max(1u, std::thread::hardware_concurrency()); ++k)
        loads.emplace_back([&] {
            for (volatile unsigned long spin = 0; busy.load(std::memory_order_relaxed);) spin = spin + 1;
        });
    const Result loaded = s.Readable();
    busy = false;
    for (std::thread& t : loads) t.join();
    EXPECT_EQ(loaded.status, alone.status);
    EXPECT_EQ(loaded.err, alone.err);
}

// The 20-component stream with free water at 95 C, 0.5 bar: its flash's block met a singular Jacobian
// where its first steps from the routines' start led, and the free pass that went on from there found
// no better point. Tried again from beside that start it solves: all vapour, water's partial pressure
// a thousandth of its vapour pressure.
TEST(HostSolveStall, APassThatMetASingularJacobianIsTriedAgainFromBesideItsStart) {
    const std::vector<std::string> names = {"METHANE", "ETHANE", "PROPANE", "ISOBUTANE", "N-BUTANE", "ISOPENTANE", "N-PENTANE",
                                            "HEXANE", "N-HEPTANE", "N-OCTANE", "NITROGEN", "CO2", "H2S", "WATER", "HYDROGEN",
                                            "CO", "OXYGEN", "ETHYLENE", "BENZENE", "TOLUENE"};
    const std::vector<double> flows = {8, 0.7, 0.3, 0.06, 0.1, 0.03, 0.03, 0.02, 0.01, 0.005, 0.3, 0.2, 0.05, 0.01, 0.01,
                                       0.005, 0.005, 0.01, 0.005, 0.003};
    Solve s("MATERIALSTREAM", Joined(names));
    s.Set("FR", 10.0).Set("T", 95.0).Set("P", 0.5).Set("VALIDPHASES", "Vapor-Liquid-FreeWater");
    for (size_t i = 0; i < names.size(); ++i) s.Set("FCR(\"" + names[i] + "\")", flows[i]);
    const json solved = s.Solved();
    EXPECT_EQ(Value(solved, "VF"), 1.0);
}

// The clock is only the backstop of a solve whose every evaluation is slow: past it the next evaluation
// is refused and the solve ends saying so, from each start. The benzene-toluene stream, which Newton
// takes 26 steps from its routines' start, ends at its first under a backstop of none.
TEST(HostSolveStall, ASolvePastItsBackstopIsRefusedAtItsNextEvaluation) {
    host::Product product(TESSEL_LIBRARY_PATH);
    host::Options options;
    options.components = "BENZENE,TOLUENE";
    options.sets = {"T=95", "P=1.01325", "FR=10", "FCR(\"BENZENE\")=5", "FCR(\"TOLUENE\")=5"};
    EXPECT_NO_THROW(host::SteadyState(product, "MATERIALSTREAM", options).Solve());
    host::SteadyState steady(product, "MATERIALSTREAM", options);
    host::SolveSettings none;
    none.backstop = 0.0;
    try {
        steady.Solve(none);
        ADD_FAILURE() << "solved past a backstop of none";
    } catch (const host::SolveFailure& e) {
        EXPECT_THAT(e.what(), HasSubstr("from the flashes' routines' start: no convergence: the search ran past the solve's time limit"));
        EXPECT_THAT(e.what(), HasSubstr("from the type's own start values: no convergence: the search ran past the solve's time limit"));
    }
}

// ---- what a solution determines, and refusals in the state's terms ----------------------------

// Natural gas (methane, ethane, propane, n-butane, CO2, nitrogen 85/6/3/2/2/2). On the Procedure and
// ProcedurePH bases the routine's VF is 0 below the bubble point and 1 above the dew point, so a VFR
// of 0 or 1 is met by a whole range of T (or P): a flash started on its routine's P-VF or T-VF answer
// lands on the one state the Equation basis determines (the bubble points at 60 and 80 bar, the dew
// point's P: 5 bar at the T the Equation basis gives for it, of the flash and of the stream given T
// and VFR); where no start puts it there (the dew point given its H, T and P free) the point is refused
// naming the free unknown, not returned. One-phase TP points on ProcedurePV/TV and a polymer flash short of its attributes say
// what is wrong in the state's terms; the smoothed basis says how far it misses VFR 0 and 1.
TEST(HostSolveDeterminacy, ATableOfStatesAndRefusals) {
    const std::vector<std::string> gas = {"METHANE", "ETHANE", "PROPANE", "N-BUTANE", "CO2", "NITROGEN"};
    const std::vector<double> z = {0.85, 0.06, 0.03, 0.02, 0.02, 0.02};
    constexpr double kDewT = -46.218427099355495;   // C: the Equation basis's dew point at 5 bar (checked below)
    constexpr double kDewH = -0.084974103711539142; // GJ/kmol: its H there
    constexpr double kWaterH = -0.28610669732632095;       // GJ/kmol: liquid water at 20 C, 5 bar, on the Equation basis
    constexpr double kMethanolWaterS = 101.36991791643628;  // kJ/kmol/K: 30% methanol in water, liquid at 65 C, 1 atm
    constexpr double kMethanolWaterH = -0.27270367573704635;  // GJ/kmol: the same, liquid at 20 C, 5 bar, on the Equation basis
    constexpr double kMethanolWaterS20 = 87.919123042186698;     // kJ/kmol/K: 30% methanol in water, liquid at 20 C, 5 bar, three-phase Equation
    auto flash = [&](const char* basis) {
        Solve s("PROPS_FLASH2", Joined(gas));
        s.Set("FLASHBASIS", basis);
        return FixEach(s, "Z", gas, z);
    };
    auto bubble = [&](const char* basis, double p) { return flash(basis).Free("T").Fix("P", p).Fix("VFR", 0.0); };
    auto dewP = [&](const char* basis) { return flash(basis).Fix("T", kDewT).Free("P").Fix("VFR", 1.0); };
    auto dewH = [&](const char* basis) { return flash(basis).Free("T").Free("P").Fix("H", kDewH).Fix("VFR", 1.0); };
    auto stream = [&](const char* basis) {
        Solve s("MATERIALSTREAM", Joined(gas));
        s.Set("FLASHBASIS", basis).Set("FEEDSPEC", "TV").Set("T", kDewT).Set("VFR", 1.0).Set("FR", 10.0);
        for (size_t i = 0; i < gas.size(); ++i) s.Set(Element("FCR", gas[i]), 10.0 * z[i]);
        return s;
    };
    auto offGas = [&](const char* basis, double p, const char* type = "PROPS_FLASH2") {
        const std::vector<std::string> names = {"HYDROGEN", "METHANE", "ETHANE", "PROPANE"};
        Solve s(type, Joined(names));
        s.Set("FLASHBASIS", basis).Free("T").Fix("P", p).Fix("VFR", 0.0);
        return FixEach(s, "Z", names, {0.6, 0.2, 0.1, 0.1});
    };
    auto onePhase = [&](const char* basis) { return flash(basis).Fix("T", 20.0).Fix("P", 5.0).Free("VFR"); };
    // Another type and mixture at a T and P given: Newton on VF alone had a routine refuse first (the
    // vapour density routine, for pure water's vapour far below saturation).
    auto onePhaseOf = [&](const char* type, const char* basis, const std::vector<std::string>& names, const std::vector<double>& zs,
                          double t, double p) {
        Solve s(type, Joined(names));
        s.Set("FLASHBASIS", basis).Fix("T", t).Fix("P", p).Free("VFR");
        return FixEach(s, "Z", names, zs);
    };
    // Natural gas given P and the S of -40 C at 70 bar (two phases) on the type with an entropy balance; T starts
    // there or at the type's own value.
    auto gasAtS = [&](const char* basis, bool fromItsT) {
        Solve s("PROPS_FLASH2_ENTR", Joined(gas));
        s.Set("FLASHBASIS", basis).Fix("P", 70.0).Fix("S", 140.714717111760);
        if (fromItsT) s.Set("T", -40.0);
        return FixEach(s.Free("T"), "Z", gas, z);
    };
    const std::vector<std::string> water = {"WATER"}, methanolWater = {"METHANOL", "WATER"}, wht = {"WATER", "N-HEPTANE", "TOLUENE"};
    // Water/heptane/toluene given P and S, T free from the type's own start.
    auto whtAtS = [&](const char* type, const char* basis, double p, double entropy) {
        Solve s(type, Joined(wht));
        s.Set("FLASHBASIS", basis).Fix("P", p).Fix("S", entropy);
        return FixEach(s.Free("T"), "Z", wht, {0.4, 0.3, 0.3});
    };
    struct Row {
        std::string what;
        Solve run;
        const char* unknown;   // the value expected, or nothing where refused
        double value, within;
        std::string words;     // the refusal's first words, after the type's name
    };
    auto dewWordsOfT = [](const std::string& basis) {
        return "VF fixed at 1 on " + basis + " does not fix T: the routine's VF is 1 for every T above the dew point; "
               "ProcedurePV determines it";
    };
    const std::vector<Row> rows = {
        {"bubble point at 60 bar, Equation", bubble("Equation", 60.0), "T", -63.7874, 1e-3, ""},
        {"bubble point at 60 bar, Procedure", bubble("Procedure", 60.0), "T", -63.7874, 1e-3, ""},
        {"bubble point at 60 bar, ProcedurePV", bubble("ProcedurePV", 60.0), "T", -63.7874, 1e-3, ""},
        {"bubble point at 60 bar, ProcedurePH", bubble("ProcedurePH", 60.0), "T", -63.7874, 1e-3, ""},
        // 80 bar is above the gas's bubble points (its liquid on the cubic: to about 76 bar, where the T-P
        // flash's VF leaves 0; at 80 bar it leaps from 0 to 0.45 near -39.7 C): no bubble point on any basis.
        {"bubble point at 80 bar, Equation", bubble("Equation", 80.0), nullptr, 0, 0, "from either start: no convergence"},
        {"bubble point at 80 bar, ProcedurePH", bubble("ProcedurePH", 80.0), nullptr, 0, 0,
         "VF fixed at 0 on ProcedurePH does not fix T: the routine's VF is 0 for every T below the bubble point"},
        {"dew point at 5 bar, Equation", flash("Equation").Free("T").Fix("P", 5.0).Fix("VFR", 1.0), "T", kDewT, 1e-6, ""},
        {"dew point's H at 5 bar, Equation", flash("Equation").Free("T").Fix("P", 5.0).Fix("VFR", 1.0), "H", kDewH, 1e-12, ""},
        {"dew P, Equation", dewP("Equation"), "P", 5.0, 1e-6, ""},
        {"dew P, ProcedureTV", dewP("ProcedureTV"), "P", 5.0, 1e-6, ""},
        {"dew P, Procedure", dewP("Procedure"), "P", 5.0, 1e-6, ""},
        {"dew P, ProcedurePH", dewP("ProcedurePH"), "P", 5.0, 1e-6, ""},
        {"stream TV, Equation", stream("Equation"), "P", 5.0, 1e-6, ""},
        {"stream TV, Procedure", stream("Procedure"), "P", 5.0, 1e-6, ""},
        {"stream TV, ProcedurePH", stream("ProcedurePH"), "P", 5.0, 1e-6, ""},
        {"dew point at its H, Equation", dewH("Equation"), "P", 5.0, 1e-6, ""},
        {"dew point at its H, Procedure", dewH("Procedure"), nullptr, 0, 0, dewWordsOfT("Procedure")},
        {"dew point at its H, ProcedurePH", dewH("ProcedurePH"), nullptr, 0, 0, dewWordsOfT("ProcedurePH")},
        {"one-phase TP, ProcedurePV", onePhase("ProcedurePV"), nullptr, 0, 0,
         "no vapour fraction gives T = 20 C at P = 5 bar: the point is one phase, and ProcedurePV needs two"},
        {"one-phase TP, ProcedureTV", onePhase("ProcedureTV"), nullptr, 0, 0,
         "no vapour fraction gives P = 5 bar at T = 20 C: the point is one phase, and ProcedureTV needs two"},
        {"one-phase TP, Procedure", onePhase("Procedure"), "VF", 1.0, 0.0, ""},
        {"liquid water, ProcedurePV", onePhaseOf("PROPS_FLASH2", "ProcedurePV", water, {1.0}, 20.0, 5.0), nullptr, 0, 0,
         "no vapour fraction gives T = 20 C at P = 5 bar: the point is one phase, and ProcedurePV needs two"},
        {"steam, ProcedureTV", onePhaseOf("PROPS_FLASH2", "ProcedureTV", water, {1.0}, 200.0, 1.0), nullptr, 0, 0,
         "no vapour fraction gives P = 1 bar at T = 200 C: the point is one phase, and ProcedureTV needs two"},
        // Two phases there: the basis takes it (the Equation basis's VF).
        {"propane/n-butane at 20 C, 5 bar, ProcedureTV",
         onePhaseOf("PROPS_FLASH2", "ProcedureTV", {"PROPANE", "N-BUTANE"}, {0.5, 0.5}, 20.0, 5.0), "VF", 0.0399591, 1e-6, ""},
        {"methanol/water liquid, three-phase ProcedureTV",
         onePhaseOf("PROPS_FLASH3_ENTR", "ProcedureTV", methanolWater, {0.3, 0.7}, 40.0, 1.01325), nullptr, 0, 0,
         "no vapour fraction gives P = 1.01325 bar at T = 40 C: the point is one phase, and ProcedureTV needs two"},
        {"water/heptane/toluene's two liquids, three-phase ProcedurePV",
         onePhaseOf("PROPS_FLASH3", "ProcedurePV", wht, {0.4, 0.3, 0.3}, 25.0, 1.01325), nullptr, 0, 0,
         "no vapour fraction gives T = 25 C at P = 1.01325 bar: the point has two liquids and no vapour, and ProcedurePV "
         "needs a vapour"},
        // Given P and H (or S), T free: the words name what is given, not the T a start or a search left.
        {"liquid water given its H, ProcedurePV", onePhaseOf("PROPS_FLASH2", "ProcedurePV", water, {1.0}, 20.0, 5.0).Free("T").Fix("H", kWaterH),
         nullptr, 0, 0, "no vapour fraction gives H = -0.286107 GJ/kmol at P = 5 bar: the point (T 20 C) is one phase, and ProcedurePV needs two"},
        {"liquid water given its H, ProcedureTV", onePhaseOf("PROPS_FLASH2", "ProcedureTV", water, {1.0}, 20.0, 5.0).Free("T").Fix("H", kWaterH),
         nullptr, 0, 0, "no vapour fraction gives H = -0.286107 GJ/kmol at P = 5 bar: the point (T 20 C) is one phase, and ProcedureTV needs two"},
        {"methanol/water liquid given its S, three-phase ProcedurePV",
         onePhaseOf("PROPS_FLASH3_ENTR", "ProcedurePV", methanolWater, {0.3, 0.7}, 65.0, 1.01325).Free("T").Fix("S", kMethanolWaterS), nullptr, 0, 0,
         "no vapour fraction gives S = 101.37 kJ/kmol/K at P = 1.01325 bar: the point (below the bubble point's S = 104.148 kJ/kmol/K) "
         "is one phase, and ProcedurePV needs two"},
        // Given P and S on ProcedurePV/TV, where no routine flashes at S: the P-VF flash's entropies from
        // VF 0 to 1 say at once that none gives a liquid's or a vapour's S (the search ran to the time
        // limit), and where one does, the start is there.
        {"liquid water given its S, three-phase ProcedureTV",
         onePhaseOf("PROPS_FLASH3_ENTR", "ProcedureTV", water, {1.0}, 20.0, 5.0).Free("T").Fix("S", 70.11109210886216), nullptr, 0, 0,
         "no vapour fraction gives S = 70.1111 kJ/kmol/K at P = 5 bar: the point (below the bubble point's S = 97.044 kJ/kmol/K) is "
         "one phase, and ProcedureTV needs two"},
        {"steam given its S, three-phase ProcedureTV",
         onePhaseOf("PROPS_FLASH3_ENTR", "ProcedureTV", water, {1.0}, 200.0, 1.0).Free("T").Fix("S", 204.5415407274977), nullptr, 0, 0,
         "no vapour fraction gives S = 204.542 kJ/kmol/K at P = 1 bar: the point (above the dew point's S = 195.886 kJ/kmol/K) is "
         "one phase, and ProcedureTV needs two"},
        {"water/heptane/toluene's two liquids given their S, free-water ProcedureTV",
         onePhaseOf("PROPS_FLASH2W_ENTR", "ProcedureTV", wht, {0.4, 0.3, 0.3}, 25.0, 1.01325).Free("T").Fix("S", 197.15050105818473), nullptr, 0,
         0, "no vapour fraction gives S = 197.151 kJ/kmol/K at P = 1.01325 bar: the point (below the bubble point's S = 221.934 kJ/kmol/K) "
            "has two liquids and no vapour, and ProcedureTV needs a vapour"},
        {"water/heptane/toluene given the S of 80 C, two-phase ProcedurePV",
         onePhaseOf("PROPS_FLASH2_ENTR", "ProcedurePV", wht, {0.4, 0.3, 0.3}, 80.0, 1.01325).Free("T").Fix("S", 307.72066742967542), "T",
         80.0, 1e-9, ""},
        // From its liquid at 25 C the Equation basis climbed to another root of that S, a vapour over a
        // liquid inside the two liquids' gap (63.2 C, VF 0.892) that no routine's flash gives; every
        // basis starts on the P-VF flash at the VF whose phases give S.
        {"water/heptane/toluene given the S of 80 C from 25 C, two-phase Equation",
         onePhaseOf("PROPS_FLASH2_ENTR", "Equation", wht, {0.4, 0.3, 0.3}, 25.0, 1.01325).Free("T").Fix("S", 307.72066742967542), "T",
         80.0, 1e-8, ""},
        {"water/heptane/toluene given the S of 80 C from 25 C, two-phase SmoothEquation",
         onePhaseOf("PROPS_FLASH2_ENTR", "SmoothEquation", wht, {0.4, 0.3, 0.3}, 25.0, 1.01325).Free("T").Fix("S", 307.72066742967542),
         "T", 80.0, 1e-4, ""},
        {"water/heptane/toluene given the S of 80 C from 25 C, two-phase Procedure",
         onePhaseOf("PROPS_FLASH2_ENTR", "Procedure", wht, {0.4, 0.3, 0.3}, 25.0, 1.01325).Free("T").Fix("S", 307.72066742967542), "T",
         80.0, 1e-8, ""},
        // Two liquids: no VF of the P-VF flash gives their S, and the T-P flash's start stands.
        {"water/heptane/toluene's two liquids given the S of 60 C, three-phase Equation",
         whtAtS("PROPS_FLASH3_ENTR", "Equation", 1.0, 212.73145861690837), "T", 60.0, 1e-8, ""},
        // Natural gas's S at 70 bar rises with T (its liquid on the cubic; it once turned back, and the
        // type's own T led to a second state, -54.2 C): one state has that of -40 C, from either start.
        {"natural gas given the S of -40 C at 70 bar from -40 C, Equation", gasAtS("Equation", true), "T", -40.0, 1e-8, ""},
        {"natural gas given the S of -40 C at 70 bar from -40 C, ProcedureTV", gasAtS("ProcedureTV", true), "T", -40.0, 1e-8, ""},
        {"natural gas given the S of -40 C at 70 bar, Equation", gasAtS("Equation", false), "T", -40.0, 1e-5, ""},
        {"natural gas given the S of -40 C at 70 bar, ProcedurePV", gasAtS("ProcedurePV", false), "T", -40.0, 1e-5, ""},
        // Given T and VF on ProcedurePV, P free: the P the search left is not the point's.
        {"hydrogen-rich bubble pressure at 25 C, ProcedurePV", offGas("ProcedurePV", 1.0).Fix("T", 25.0).Free("P"), nullptr, 0, 0,
         "no P from 1e-05 to 500 bar found gives VF = 0 at T = 25 C; "},
        // The routines' P-H flash has no derivatives on the way to water/heptane/toluene's bubble point
        // (it finds no T for the enthalpies just above): said in the state's terms, before the routine.
        {"water/heptane/toluene's bubble point, ProcedurePH",
         onePhaseOf("PROPS_FLASH2", "ProcedurePH", wht, {0.4, 0.3, 0.3}, 25.0, 1.01325).Free("T").Fix("VFR", 0.0), nullptr, 0, 0,
         "VF = 0 at P = 1.01325 bar is out of reach of ProcedurePH: the routines' P-H flash has no derivatives"},
        // Its bubble pressure at 25 C the P-H flash reaches (its vapour's B the cubic's own there): the
        // Equation basis's.
        {"water/heptane/toluene's bubble pressure at 25 C, ProcedurePH",
         onePhaseOf("PROPS_FLASH2", "ProcedurePH", wht, {0.4, 0.3, 0.3}, 25.0, 1.01325).Free("P").Fix("VFR", 0.0), "P", 0.14517807734307114, 1e-8, ""},
        {"water/heptane/toluene's bubble pressure at 25 C, Equation",
         onePhaseOf("PROPS_FLASH2", "Equation", wht, {0.4, 0.3, 0.3}, 25.0, 1.01325).Free("P").Fix("VFR", 0.0), "P", 0.14517807734307114, 1e-8, ""},
        {"water/heptane/toluene's bubble point, Equation",
         onePhaseOf("PROPS_FLASH2", "Equation", wht, {0.4, 0.3, 0.3}, 25.0, 1.01325).Free("T").Fix("VFR", 0.0), "T", 64.5735, 1e-3, ""},
        // A pure fluid's bubble pressure on ProcedurePH: the P-H flash's T is a liquid's steep slope in H
        // below the point and the boiling band's flat one above, where its differences step; it is
        // judged against the steep side's size, and lands on ProcedureTV's state (the band's edge,
        // 5e-5 of P from the Equation basis's 1.049901 bar).
        {"water's bubble pressure at 101 C, ProcedurePH", onePhaseOf("PROPS_FLASH2", "ProcedurePH", water, {1.0}, 101.0, 1.0).Free("P").Fix("VFR", 0.0),
         "P", 1.04995466, 1e-8, ""},
        {"water's bubble pressure at 20 C, three-phase ProcedurePH",
         onePhaseOf("PROPS_FLASH3", "ProcedurePH", water, {1.0}, 20.0, 5.0).Free("P").Fix("VFR", 0.0), "P", 0.0231392004, 1e-10, ""},
        {"CO2's bubble pressure at 25 C, ProcedurePH", onePhaseOf("PROPS_FLASH2_ENTR", "ProcedurePH", {"CO2"}, {1.0}, 25.0, 73.0).Free("P").Fix("VFR", 0.0),
         "P", 64.542177, 1e-5, ""},
        {"water's bubble pressure at 101 C, ProcedureTV", onePhaseOf("PROPS_FLASH2", "ProcedureTV", water, {1.0}, 101.0, 1.0).Free("P").Fix("VFR", 0.0),
         "P", 1.0499, 1e-3, ""},
        // From 25 C Newton's steps put the vapour's fractions below zero, where its routine refuses: the
        // step is shortened until it is not, and the liquid found as from 20 C.
        {"liquid water given its H from 25 C, three-phase Equation",
         onePhaseOf("PROPS_FLASH3", "Equation", water, {1.0}, 25.0, 5.0).Free("T").Fix("H", kWaterH), "T", 20.0, 1e-6, ""},
        // Its flash's block met a singular Jacobian on the way, then its free pass went on past refused
        // points to a worse one: tried again from beside its start.
        {"methanol/water liquid given its H from 5 C, three-phase Equation",
         onePhaseOf("PROPS_FLASH3", "Equation", methanolWater, {0.3, 0.7}, 5.0, 5.0).Free("T").Fix("H", kMethanolWaterH), "T", 20.0,
         1e-6, ""},
        // From 190 C its flash's block crept on at one residual, steps shrinking, for as long as the
        // solve had: ended as going nowhere, the whole solve's retry from beside its start finds the liquid.
        {"methanol/water liquid given its S from 190 C, three-phase ProcedurePH",
         onePhaseOf("PROPS_FLASH3_ENTR", "ProcedurePH", methanolWater, {0.3, 0.7}, 190.0, 5.0).Free("T").Fix("S", kMethanolWaterS20), "T",
         20.0, 1e-6, ""},
        // From the T-P flash at 160 C (no routine flashes at S) the liquids' phase factors start closing
        // their sums, not at 0 beside their fractions' 0, where Newton's first step went to -5 C.
        {"steam given its S from 160 C, three-phase Equation",
         onePhaseOf("PROPS_FLASH3_ENTR", "Equation", water, {1.0}, 160.0, 1.0).Free("T").Fix("S", 200.5473517158971), "T", 150.0,
         1e-8, ""},
        // No state has this H at 5 bar (the P-H flash finds no T for it; the liquid, carried on far below
        // the triple point, has -0.3045 GJ/kmol at 50 K): the routines refuse every point Newton reaches,
        // and what was sought leads.
        {"water given an H below any state's, three-phase Equation",
         onePhaseOf("PROPS_FLASH3", "Equation", water, {1.0}, 25.0, 5.0).Free("T").Fix("H", -0.31), nullptr, 0, 0,
         "no state found with H = -0.31 GJ/kmol at P = 5 bar on Equation: a property routine refused a point"},
        {"water given an H below any state's, three-phase ProcedurePH",
         onePhaseOf("PROPS_FLASH3", "ProcedurePH", water, {1.0}, 25.0, 5.0).Free("T").Fix("H", -0.31), nullptr, 0, 0,
         "no T from -253.15 to 9726.85 C gives H = -0.31 GJ/kmol at P = 5 bar"},
        {"polymer attributes free", onePhase("Equation").Set("POLYMERPROP", "Yes"), nullptr, 0, 0,
         "not square: 32 equations, 34 unknowns; unmatched unknowns: ZMOMC, SMOMC"},
        // 60% hydrogen does not condense at 1 bar above T's lower bound; at 5 bar it does.
        {"hydrogen-rich bubble point at 1 bar, ProcedurePV", offGas("ProcedurePV", 1.0), nullptr, 0, 0,
         "no T from -253.15 to 9726.85 C found gives VF = 0 at P = 1 bar; "},
        {"hydrogen-rich bubble point at 5 bar, ProcedurePV", offGas("ProcedurePV", 5.0), "T", -244.8366, 1e-3, ""},
        // A three-phase flash's routine says so too.
        {"hydrogen-rich bubble point at 1 bar, three-phase ProcedurePV", offGas("ProcedurePV", 1.0, "PROPS_FLASH3"), nullptr, 0, 0,
         "no T from -253.15 to 9726.85 C found gives VF = 0 at P = 1 bar; "},
        {"hydrogen-rich bubble point at 5 bar, Equation", offGas("Equation", 5.0), "T", -244.8366, 1e-3, ""},
    };
    std::vector<std::vector<std::string>> runs;
    for (const Row& r : rows) runs.push_back(r.run.Json());
    const std::vector<Result> results = Hosts(runs);
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.what);
        if (r.unknown) {
            const json solved = Solve::SolvedIn(results[i]);
            EXPECT_NEAR(Value(solved, r.unknown), r.value, r.within);
            continue;
        }
        EXPECT_EQ(results[i].status, 3) << results[i].out;
        const std::string lead = "tessel-host: " + r.run.args[1] + ": ";
        EXPECT_EQ(results[i].err.substr(0, lead.size() + r.words.size()), lead + r.words) << results[i].err;
    }

    // The smoothed basis keeps a little of an absent phase: VFR 0 and 1 are missed, and said so.
    const std::vector<double> halves = {0.5, 0.5};
    auto smoothed = [&](double vfr) {
        Solve s("PROPS_FLASH2", Joined(kBT));
        s.Set("FLASHBASIS", "SmoothEquation").Free("T").Fix("P", 1.0).Fix("VFR", vfr);
        return FixEach(s, "Z", kBT, halves);
    };
    const std::vector<Result> smooth = Hosts({smoothed(0.0).Json(), smoothed(1.0).Json(), smoothed(0.5).Json(), smoothed(0.0).args});
    for (int k = 0; k < 2; ++k) {
        const json solved = Solve::SolvedIn(smooth[size_t(k)]);
        ASSERT_TRUE(solved.contains("offSpecification")) << smooth[size_t(k)].out;
        const json& off = solved["offSpecification"][0];
        EXPECT_EQ(off["model"], "");
        EXPECT_EQ(off["specified"].get<double>(), double(k));
        EXPECT_NEAR(off["distance"].get<double>(), std::fabs(Value(solved, "VF") - k), 1e-15);
        EXPECT_GT(off["distance"].get<double>(), off["tolerance"].get<double>());
        EXPECT_NEAR(off["distance"].get<double>(), 5e-4, 1e-5);
    }
    EXPECT_FALSE(Solve::SolvedIn(smooth[2]).contains("offSpecification"));
    EXPECT_THAT(smooth[3].out, HasSubstr("vapour fraction off its specification, beyond the basis's tolerance\n  the type: VF "));
}

// Natural gas given P and the S of its T-P state on the basis, T free and started 30 K above or at
// 25 C: every basis returns to that state. Most are vapours at 20-80 bar, where Newton from
// the T-P flash at the start's T stalled (on the equations where the cubic's liquid root gives out; on
// Procedure, whose own flash had no start, where the routine's answer has no slope) or landed on
// another state of that S (-20.3 C for -20 C at 80 bar); 80 bar is above the gas's cricondenbar, where
// the P-VF flash has no bubble point to scan from.
TEST(HostSolveDeterminacy, NaturalGasGivenTheSOfItsTPStateReturnsThere) {
    const std::vector<std::string> gas = {"METHANE", "ETHANE", "PROPANE", "N-BUTANE", "CO2", "NITROGEN"};
    const std::vector<double> z = {0.85, 0.06, 0.03, 0.02, 0.02, 0.02};
    struct Row {
        double p, t;   // bar, C: the state
        const char* basis;
        double from;   // C: T's start
        const char* type = "PROPS_FLASH2_ENTR";
    };
    const std::vector<Row> rows = {
        {5.0, 20.0, "Procedure", 25.0},       {20.0, 20.0, "Equation", 50.0},   {20.0, 40.0, "SmoothEquation", 25.0},
        {40.0, 40.0, "Procedure", 25.0},      {70.0, -100.0, "Equation", 25.0}, {70.0, 0.0, "Equation", 30.0},
        {70.0, 0.0, "SmoothEquation", 30.0},  {80.0, -20.0, "Equation", 10.0},  {80.0, 20.0, "Equation", 50.0},
        {80.0, 20.0, "SmoothEquation", 50.0},
        // The three-phase flash: from 10 C its state at 60 bar, -20 C went to -22.0 C.
        {5.0, -40.0, "Procedure", 25.0, "PROPS_FLASH3_ENTR"}, {60.0, -20.0, "Equation", 10.0, "PROPS_FLASH3_ENTR"},
        {80.0, 0.0, "Equation", 30.0, "PROPS_FLASH3_ENTR"},
        // Its liquid at 80 bar, -40 C from -10 C: started there with the liquid-liquid lock of -10 C,
        // Newton went to -39.63 C.
        {80.0, -40.0, "Equation", -10.0, "PROPS_FLASH3_ENTR"},
        // The P-H flash's basis, started on the T-P flash too.
        {20.0, 40.0, "ProcedurePH", 25.0}, {40.0, 0.0, "ProcedurePH", 25.0},
    };
    auto flash = [&](const char* type, const char* basis, double p) {
        Solve s(type, Joined(gas));
        s.Set("FLASHBASIS", basis).Fix("P", p);
        return FixEach(s, "Z", gas, z);
    };
    std::vector<std::vector<std::string>> states, trips;
    for (const Row& r : rows) states.push_back(flash(r.type, r.basis, r.p).Fix("T", r.t).Free("VFR").Json());
    const std::vector<Result> tp = Hosts(states);
    for (size_t i = 0; i < rows.size(); ++i) {
        const double s = Value(Solve::SolvedIn(tp[i]), "S");
        trips.push_back(flash(rows[i].type, rows[i].basis, rows[i].p).Free("T").Set("T", rows[i].from).Free("VFR").Fix("S", s).Json());
    }
    const std::vector<Result> back = Hosts(trips);
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(std::string(rows[i].type) + " at " + std::to_string(rows[i].p) + " bar, " + std::to_string(rows[i].t) + " C on " + rows[i].basis + " from " +
                     std::to_string(rows[i].from) + " C");
        EXPECT_NEAR(Value(Solve::SolvedIn(back[i]), "T"), rows[i].t, 1e-6);
    }
}

// ---- the system the solver sees ------------------------------------------------------------------

// The pattern's two views are one: each row's columns ascending and each once, each entry the row's
// place in its column, each column's rows ascending; a flash's K-value rows (one call's outputs over
// one set of inputs, their own among them or not) included.
TEST(SolveSystem, ThePatternByRowIsThePatternByColumn) {
    for (const char* components : {"BENZENE,TOLUENE", "WATER,METHANE,ETHANE,PROPANE,NITROGEN,BENZENE,TOLUENE,ETHANOL"}) {
        SCOPED_TRACE(components);
        host::Product product(TESSEL_LIBRARY_PATH);
        host::Options options;
        options.components = components;
        options.sets = {"T=25", "P=5"};
        host::SteadyState steady(product, "MATERIALSTREAM", options);
        const host::EquationSystem& s = steady.System();
        const std::vector<int64_t>& starts = s.ColumnStarts();
        ASSERT_EQ(starts.size(), s.Columns() + 1);
        size_t entries = 0, wide = 0;
        for (size_t r = 0; r < s.Rows(); ++r) {
            const auto& pattern = s.RowPattern(r);
            entries += pattern.size();
            wide += s.IsCall(r) && pattern.size() > 3 ? 1 : 0;
            for (size_t k = 0; k < pattern.size(); ++k) {
                const auto [column, entry] = pattern[k];
                if (k > 0) {
                    EXPECT_LT(pattern[k - 1].first, column) << s.RowName(r);
                }
                ASSERT_GE(entry, starts[size_t(column)]) << s.RowName(r);
                ASSERT_LT(entry, starts[size_t(column) + 1]) << s.RowName(r);
                EXPECT_EQ(s.RowIndices()[size_t(entry)], int64_t(r)) << s.RowName(r);
            }
        }
        EXPECT_EQ(entries, s.RowIndices().size());
        EXPECT_GT(wide, 2u);   // the K-values' rows are there
        for (size_t c = 0; c < s.Columns(); ++c)
            for (int64_t e = starts[c] + 1; e < starts[c + 1]; ++e)
                EXPECT_LT(s.RowIndices()[size_t(e - 1)], s.RowIndices()[size_t(e)]) << ztv::PathOf(&s.Unknown(c));
    }
}

// A part of an equation that reads known values alone (a feed's sum over every component's given
// flow) is evaluated once while they stand: a known value changed, and the system told so, is read
// anew; unknowns set through the system are read in the rest of the equation. The residuals are
// those of a system made at the changed value, bit for bit.
TEST(SolveSystem, AKnownValueChangedIsReadAgainWhereTheSumsOfKnownValuesAreKept) {
    const std::string components = "METHANE,ETHANE,PROPANE,ISOBUTANE,N-BUTANE,ISOPENTANE,N-PENTANE,HEXANE,N-HEPTANE,N-OCTANE,"
                                   "NITROGEN,CO2,H2S,WATER,HYDROGEN,CO,OXYGEN,ETHYLENE,BENZENE,TOLUENE";
    auto options = [&](const char* methane) {
        host::Options o;
        o.components = components;
        o.sets = {"T=25", "P=60", std::string("FCR(\"METHANE\")=") + methane};
        for (const char* c : {"ETHANE", "PROPANE", "WATER", "BENZENE"}) o.sets.push_back(std::string("FCR(\"") + c + "\")=0.5");
        return o;
    };
    host::Product product(TESSEL_LIBRARY_PATH);
    host::SteadyState before(product, "MATERIALSTREAM", options("80")), after(product, "MATERIALSTREAM", options("95"));
    host::EquationSystem &a = before.System(), &b = after.System();
    ASSERT_EQ(a.Rows(), b.Rows());
    ASSERT_EQ(a.Columns(), b.Columns());
    std::vector<double> fa(a.Rows()), fb(b.Rows()), x(b.Columns()), moved(b.Columns());
    ASSERT_TRUE(a.Residuals(fa.data())) << a.Problem();
    QX_REALVARIABLE* methane = host::RealAt(before.Model(), "FCR(\"METHANE\")");
    ASSERT_NE(methane, nullptr);
    ASSERT_FALSE(methane->IsSolverVariable());
    methane->SetCurrentValue(95.0);
    a.Forget();
    b.Values(x.data());
    for (int step = 0; step < 2; ++step) {
        SCOPED_TRACE(step);
        a.SetValues(x.data());
        b.SetValues(x.data());
        ASSERT_TRUE(a.Residuals(fa.data())) << a.Problem();
        ASSERT_TRUE(b.Residuals(fb.data())) << b.Problem();
        for (size_t r = 0; r < a.Rows(); ++r) EXPECT_EQ(fa[r], fb[r]) << a.RowName(r);
        std::vector<double> ja(a.RowIndices().size()), jb(b.RowIndices().size());
        ASSERT_TRUE(a.Jacobian(ja.data())) << a.Problem();
        ASSERT_TRUE(b.Jacobian(jb.data())) << b.Problem();
        EXPECT_EQ(ja, jb);
        // Then every unknown moved: only the rest of each equation reads them.
        for (size_t c = 0; c < x.size(); ++c) x[c] = x[c] * (1.0 + 1e-3) + 1e-6;
    }
}

// The Jacobian is the residuals' own: against central differences at a point off the solution, over
// programs (derivatives of the prefix programs) and procedures (the routines' derivatives or the
// template's differences), conditional equations included.
TEST(SolveSystem, TheJacobianIsTheResidualsOwn) {
    struct Case {
        const char* library;
        std::string type, components;
        std::vector<std::string> sets;
    } cases[] = {
        {TESSEL_LIBRARY_PATH, "PROPS_FLASH2", "BENZENE,TOLUENE",
         {"T.SPEC=4", "T=95", "P.SPEC=4", "Z(\"BENZENE\").SPEC=4", "Z(\"TOLUENE\").SPEC=4", "X(\"BENZENE\")=0.3",
          "Y(\"BENZENE\")=0.7", "VF=0.3", "VFACTOR=0.1", "LFACTOR=0.2"}},
        {TESSEL_LIBRARY_PATH, "PROPS_FLASH2", "BENZENE,TOLUENE,ETHANOL",
         {"FLASHBASIS=SmoothEquation", "T=95", "P.SPEC=4", "Z(\"BENZENE\").SPEC=4", "Z(\"TOLUENE\").SPEC=4",
          "Z(\"ETHANOL\").SPEC=4", "H.SPEC=4", "H=-0.0492", "VF=0.3"}},   // H: two phases, at some 80 C
        {TESSEL_LIBRARY_PATH, "PROPS_FLASH2", "BENZENE,TOLUENE", {"FLASHBASIS=Procedure", "T.SPEC=4", "P.SPEC=4"}},
        // Two phases: the stream's flash starts on its routine's answer, and one phase would put it
        // on the kink of the phase factors' smoothing.
        {TESSEL_LIBRARY_PATH, "MATERIALSTREAM", "BENZENE,TOLUENE", {"T=95", "P=1.01325"}},
        {TESSEL_SOLVECASES_PATH, "SOLVE_BRANCHES", "", {"X=3", "Y=2", "Z=7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type + " " + (c.sets.empty() ? "" : c.sets.front()));
        host::Product product(c.library);
        host::Options options;
        options.components = c.components;
        options.sets = c.sets;
        host::SteadyState steady(product, c.type, options);
        host::EquationSystem& s = steady.System();
        const size_t rows = s.Rows(), n = s.Columns();
        std::vector<double> x(n), entries(s.RowIndices().size()), up(rows), down(rows);
        s.Values(x.data());
        ASSERT_TRUE(s.Jacobian(entries.data())) << s.Problem();
        for (size_t c = 0; c < n; ++c) {
            const double h = 1e-6 * std::max(1.0, std::fabs(x[c]));
            std::vector<double> moved = x;
            moved[c] = x[c] + h;
            s.SetValues(moved.data());
            ASSERT_TRUE(s.Residuals(up.data())) << s.Problem();
            // Down and back one unknown at a time: the procedures answer anew for a value that
            // changed however it was set.
            const double below = x[c] - h;
            s.SetValues(x.data());
            ASSERT_TRUE(s.Residuals(down.data())) << s.Problem();
            s.SetValues({int32_t(c)}, &below);
            ASSERT_TRUE(s.Residuals(down.data())) << s.Problem();
            s.SetValues({int32_t(c)}, &x[c]);
            std::vector<double> column(rows, 0.0);
            for (int64_t e = s.ColumnStarts()[c]; e < s.ColumnStarts()[c + 1]; ++e) column[size_t(s.RowIndices()[size_t(e)])] = entries[size_t(e)];
            for (size_t r = 0; r < rows; ++r) {
                const double difference = (up[r] - down[r]) / (2 * h);
                EXPECT_NEAR(column[r], difference, 1e-5 * (1.0 + std::fabs(difference)))
                    << s.RowName(r) << " by " << ztv::PathOf(&s.Unknown(c));
            }
        }
    }
}

}  // namespace
