// tessel-host check: every type under its defaults and the option grids of the property, flash, split,
// sensor and stream models, each run's refusals named.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli.h"

namespace {

using namespace cli_test;

TEST(HostCheck, EveryTypeByDefaultIsOk) {
    Result run = Host({"check"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    std::vector<std::string> lines = Lines(run.out);
    EXPECT_THAT(lines, ::testing::IsSupersetOf({"HEATSTREAM: ok", "WORKSTREAM: ok", "MAINPORT: ok", "WORKPORT: ok"}));
    EXPECT_THAT(lines, ::testing::Each(::testing::EndsWith(": ok")));
}

// Every type holds its statuses non-negative under its defaults and with components: the references
// the driver links are what the types take (a configuration model's base configuration is the complete
// one the models it holds need).
TEST(HostCheck, EveryTypeWithComponentsIsOk) {
    for (const Result& run : Hosts({{"check", "--components", "WATER,BENZENE,TOLUENE"}, {"check", "--components", "WATER,NA+,CL-,NACL"}})) {
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_THAT(Lines(run.out), ::testing::Each(::testing::EndsWith(": ok")));
    }
}

// A negative status from any operation of any model of the tree is a failure: check names the model,
// the operation and the status in words and exits 1; solve exits 3 before solving, saying the same;
// describe shows each, in its text and per model in its JSON, and exits 0; a count out of range built
// nothing to describe, so describe ends with the library's words alone, as for any bad input.
TEST(HostCheck, ANegativeStatusOfAnyModelIsAFailure) {
    struct Case {
        std::vector<std::string> args;
        std::vector<json> failures;   // {model, operation, status}
    } cases[] = {
        {{"LOGICGATE", "--set", "NINPUTS=-1"}, {{{"model", ""}, {"operation", "ExecuteAssignments"}, {"status", -6}}}},
        // The ports a stream holds.
        {{"MATERIALSTREAM", "--components", "A,B", "--set", "NINTERVALSNC=-1"},
         {{{"model", "IN_F"}, {"operation", "ExecuteAssignments"}, {"status", -32}},
          {{"model", "OUT_P"}, {"operation", "ExecuteAssignments"}, {"status", -32}}}},
        // Both passes of a model that lacks an element it needs.
        {{"PROPS_FLASH4", "--components", "WATER,METHANE", "--component-option", "Segments=S1"},
         {{{"model", ""}, {"operation", "SetUpEquations"}, {"status", -31}},
          {{"model", ""}, {"operation", "JacPattern"}, {"status", -31}}}},
    };
    const std::map<int, std::string> words = {
        {-6, "a count read from an option is negative or too large to build"},
        {-31, "a reference or global is not linked, or an element it needs is missing"},
        {-32, "a count read from an option or parameter is negative or too large"}};
    std::vector<std::vector<std::string>> runs;
    for (const Case& c : cases)
        for (const std::vector<std::string>& command : {std::vector<std::string>{"check"}, {"solve"}, {"describe"}, {"describe", "--json"}}) {
            runs.push_back({command[0]});
            runs.back().insert(runs.back().end(), c.args.begin(), c.args.end());
            runs.back().insert(runs.back().end(), command.begin() + 1, command.end());
        }
    const std::vector<Result> results = Hosts(runs);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(Joined(c.args));
        const std::string& type = c.args[0];
        std::vector<std::string> texts;
        for (const json& f : c.failures) {
            const std::string model = f["model"].get<std::string>();
            texts.push_back(f["operation"].get<std::string>() + " of " + (model.empty() ? type : model) + " returned " +
                            std::to_string(f["status"].get<int>()) + ": " + words.at(f["status"].get<int>()));
        }
        const Result& check = results[4 * i];
        EXPECT_EQ(check.status, 1) << check.err;
        EXPECT_EQ(check.err, "");
        // Each line names the refusal, then gives the library's own words for it.
        const std::vector<std::string> lines = Lines(check.out);
        ASSERT_EQ(lines.size(), texts.size()) << check.out;
        for (size_t k = 0; k < texts.size(); ++k) EXPECT_THAT(lines[k], ::testing::StartsWith(type + ": " + texts[k] + " ("));

        const Result& solve = results[4 * i + 1];
#if !defined(_WIN32)   // the Windows driver has no solver
        EXPECT_EQ(solve.status, 3);
        EXPECT_EQ(solve.out, "");   // nothing solved, no degrees of freedom counted
        EXPECT_EQ(Lines(solve.err).size(), 1u) << solve.err;
        EXPECT_THAT(solve.err, HasSubstr(type + ": " + texts[0]));
#else
        EXPECT_EQ(solve.status, 2);
#endif

        const Result& text = results[4 * i + 2];
        const Result& described = results[4 * i + 3];
        if (c.failures.front()["status"] != -31) {
            for (const Result* r : {&text, &described}) {
                EXPECT_EQ(r->status, 2);
                EXPECT_EQ(r->out, "");
                EXPECT_EQ(Lines(r->err).size(), 1u) << r->err;
                EXPECT_THAT(r->err, HasSubstr(words.at(-32)));
            }
            continue;
        }
        EXPECT_EQ(text.status, 0) << text.err;
        const std::string section = text.out.substr(std::min(text.out.size(), text.out.find("\nfailures\n")));
        for (const std::string& t : texts) EXPECT_THAT(section, HasSubstr("\n  " + t + " ("));

        ASSERT_EQ(described.status, 0) << described.err;
        json found = json::parse(described.out)["failures"];
        for (json& f : found) {
            EXPECT_EQ(f["meaning"], words.at(f["status"].get<int>()));
            EXPECT_THAT(f["text"].get<std::string>(), HasSubstr("SFLOWC has no element"));
            f.erase("meaning");
            f.erase("text");
        }
        EXPECT_EQ(found, json(c.failures));
    }
}

TEST(HostCheck, NamedTypesAreCheckedInTheOrderGiven) {
    struct Case {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"check", "WORKSTREAM"}, "WORKSTREAM: ok\n"},
        {{"check", "WORKSTREAM", "HEATSTREAM"}, "WORKSTREAM: ok\nHEATSTREAM: ok\n"},
        {{"check", "MAINPORT", "WORKSTREAM"}, "MAINPORT: ok\nWORKSTREAM: ok\n"},
    };
    for (const Case& c : cases) {
        Result run = Host(c.args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, "");
    }
}

TEST(HostCheck, SetValuesApplyToEveryTypeChecked) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;
    } cases[] = {
        {{"check", "LOGICGATE", "--set", "LOGICGA=OnDelay"}, 0, "LOGICGATE: ok\n"},
        {{"check", "ONOFFCONTROL", "--set", "OP.ISCONNECTEDASOUTPUT=true", "--set", "PVTRACK=No"}, 0,
         "ONOFFCONTROL: ok\n"},
        {{"check", "LOGICCOMPARE", "SENSOR", "--set", "LOGICCOMP=NEQ"}, 2, "LOGICCOMPARE: ok\n"},
    };
    for (const Case& c : cases) {
        Result run = Host(c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.out, c.out);
        if (c.status) {
            EXPECT_THAT(run.err, HasSubstr("SENSOR: --set LOGICCOMP=NEQ: no member LOGICCOMP"));
        }
    }
}

// The property models under every value of their switches, with no, one and several components.
TEST(HostCheck, PropertyModelsUnderEveryOptionAndComponentCount) {
    struct Group {
        Axis types;
        std::vector<Axis> sets;   // one run per entry
    };
    std::vector<Group> groups = {{{"PROPS_VAPOR", "PROPS_LIQUID", "PROPS_LIQUID_EXT", "PROPS_VAP_ENTR", "PROPS_LIQ_ENTR"}, {}},
                                 {{"PROPS_SOLID", "PROPS_DEW2", "PROPS_BUB2"}, {}},
                                 {{"PROPS_ENTR"}, {}}};
    for (const std::string& mode : kPropertyModes) {
        for (const char* polymer : {"No", "Yes"}) groups[0].sets.push_back({"PROPMODE=" + mode, "POLYMERPROP=" + std::string(polymer)});
        groups[1].sets.push_back({"PROPMODE=" + mode});
        for (const char* phases : {"Vapor-Only", "Liquid-Only", "Vapor-Liquid", "Vapor-Liquid-FreeWater", "Vapor-Liquid-Liquid", "None"})
            groups[2].sets.push_back({"PROPMODE=" + mode, "VALIDPHASES=" + std::string(phases)});
    }
    std::vector<Invocation> runs;
    for (const char* components : {"", "A", "A,B,C"})
        for (const Group& g : groups)
            for (const Axis& sets : g.sets) {
                Invocation run = CheckOk(g.types, {"--components", components});
                AddSets(run.first, sets);
                runs.push_back(run);
            }
    ExpectEachOk(runs);
}

// The flash and its variant under every value of their switches, with no, one and several components.
TEST(HostCheck, FlashesUnderEveryOptionAndComponentCount) {
    std::vector<Invocation> runs;
    OverGrid(
        [&](int k, const std::string& components, const std::string& basis, const std::string& mode, const std::string& polymer) {
            // The efficiency type and the damping flag take each value in turn.
            std::vector<std::string> options = {"--components", components};
            AddSets(options, {"FLASHBASIS=" + basis, "PROPMODE=" + mode, "POLYMERPROP=" + polymer,
                              "PROPDAMPING=" + InTurn(k, 2, {"Off", "On"})});
            Invocation flash = CheckOk({"PROPS_FLASH2"}, options);
            AddSets(flash.first, {"EFFTYPE=" + InTurn(k, 1, {"Murphree", "Vaporization"})});
            runs.push_back(flash);
            // The variant's efficiency type is its enclosing model's.
            runs.push_back(CheckOk({"PROPS_FLASH2_EXT"}, options));
        },
        Axis{"", "A", "A,B,C"}, kFlashBases, kPropertyModes, Axis{"No", "Yes"});
    ExpectEachOk(runs);
}

// The flash with entropies under every basis and property mode over component lists with water
// among them, without it, of water alone and of none; the polymer switch, efficiency type and damping
// flag take their eight combinations in turn.
TEST(HostCheck, EntropyFlashUnderEveryOptionAndComponentList) {
    std::vector<Invocation> runs;
    OverGrid(
        [&](int k, const std::string& basis, const std::string& mode, const std::string& components) {
            // Shifted by one each basis and mode, so that every list meets all eight.
            const int flags = (k - 1 + (k - 1) / 4) % 8;
            Invocation run = CheckOk({"PROPS_FLASH2_ENTR"}, {"--components", components});
            AddSets(run.first, {"FLASHBASIS=" + basis, "PROPMODE=" + mode, flags & 1 ? "POLYMERPROP=Yes" : "POLYMERPROP=No",
                                flags & 2 ? "EFFTYPE=Murphree" : "EFFTYPE=Vaporization",
                                flags & 4 ? "PROPDAMPING=On" : "PROPDAMPING=Off"});
            runs.push_back(run);
        },
        kFlashBases, kPropertyModes, Axis{"Benzene,Water,Toluene", "Benzene,Toluene", "Water", ""});
    ExpectEachOk(runs);
}

// The free-water flashes (the plain one, its variant and the one with entropies) over realistic
// component lists (water among them, no water, water alone, none) under every basis, property mode,
// polymer flag and efficiency type. The variant, whose efficiency type is its enclosing model's, is
// checked in the run with the flags the library assigns (polymer "No", efficiency "Vaporization");
// the other two then with the other pairs, all of them on every list, or under the sanitizers one in
// turn, which over the four lists still meets each basis and mode with every pair.
TEST(HostCheck, FreeWaterFlashesUnderEveryOptionAndComponentList) {
    const std::pair<std::string, std::string> others[] = {{"No", "Murphree"}, {"Yes", "Vaporization"}, {"Yes", "Murphree"}};
    std::vector<Invocation> all;
    OverGrid(
        [&](int k, const std::string& basis, const std::string& mode, const std::string& components) {
            std::vector<std::string> options = {"--components", components};
            AddSets(options, {"FLASHBASIS=" + basis, "PROPMODE=" + mode, "PROPDAMPING=" + InTurn(k, 1, {"Off", "On"})});
            std::vector<Invocation> runs = {CheckOk({"PROPS_FLASH2W", "PROPS_FLASH2W_EXT", "PROPS_FLASH2W_ENTR"}, {})};
            for (int i = 0; i < TESSEL_FLAG_PAIRS; ++i) {
                const auto& [polymer, efficiency] = others[(k + i) % 3];
                Invocation run = CheckOk({"PROPS_FLASH2W", "PROPS_FLASH2W_ENTR"}, {});
                AddSets(run.first, {"POLYMERPROP=" + polymer, "EFFTYPE=" + efficiency});
                runs.push_back(run);
            }
            for (auto& [args, out] : runs) {
                args.insert(args.end(), options.begin(), options.end());
                all.push_back({args, out});
            }
        },
        kFlashBases, kPropertyModes, Axis{"Benzene,Water,Toluene", "Benzene,Toluene", "Water", ""});
    ExpectEachOk(all);
}

// The three-phase flash over water, benzene and methane, with and without two key components, and
// over no components, under every basis and property mode; the polymer flag, the stability check, the
// damping flag and the efficiency type take each value in turn.
TEST(HostCheck, ThreePhaseFlashUnderEveryOptionAndComponentList) {
    const std::vector<std::vector<std::string>> lists = {
        {"--components", "Water,Benzene,Methane"},
        {"--components", "Water,Benzene,Methane", "--set", "KEYCOMPS=Water,Methane"},
        {"--components", ""}};
    std::vector<Invocation> runs;
    OverGrid(
        [&](int k, const std::string& basis, const std::string& mode, const std::vector<std::string>& list) {
            Invocation run = CheckOk({"PROPS_FLASH3"}, {});
            AddSets(run.first, {"FLASHBASIS=" + basis, "PROPMODE=" + mode});
            run.first.insert(run.first.end(), list.begin(), list.end());
            AddSets(run.first, {"POLYMERPROP=" + InTurn(k, 1, {"Yes", "No"}), "LLSTABILITYCHECK=" + InTurn(k, 2, {"Off", "On"}),
                                "PROPDAMPING=" + InTurn(k, 4, {"Off", "On"}),
                                "EFFTYPE=" + InTurn(k, 8, {"Murphree", "Vaporization"})});
            runs.push_back(run);
        },
        kFlashBases, kPropertyModes, lists);
    ExpectEachOk(runs);
}

// The three-phase flash on an enclosing model's state under every basis, property mode, stability
// check, damping flag and efficiency type, over three components (two of them keys) and none: its 14
// references resolve to the stand-in enclosing model, and it counts 5n + 23 equations under the
// defaults, 5n + 20 under a procedure basis.
TEST(HostCheck, ThreePhaseFlashOnAnEnclosingModelUnderEveryOption) {
    std::vector<Invocation> runs;
    OverGrid(
        [&](int k, const std::string& basis, const std::string& mode, const std::string& components) {
            Invocation run = CheckOk({"PROPS_FLASH3_EXT"}, {"--components", components});
            AddSets(run.first, {"FLASHBASIS=" + basis, "PROPMODE=" + mode});
            if (!components.empty()) AddSets(run.first, {"KEYCOMPS=Water,Methane"});
            AddSets(run.first, {"LLSTABILITYCHECK=" + InTurn(k, 1, {"Off", "On"}), "PROPDAMPING=" + InTurn(k, 2, {"Off", "On"}),
                                "EFFTYPE=" + InTurn(k, 4, {"Murphree", "Vaporization"})});
            runs.push_back(run);
        },
        kFlashBases, kPropertyModes, Axis{"Water,Benzene,Methane", ""});
    ExpectEachOk(runs);
    for (const auto& [basis, count] : {std::pair{"Equation", 38}, {"ProcedurePH", 35}}) {
        Result run = Host({"describe", "PROPS_FLASH3_EXT", "--components", "Water,Benzene,Methane", "--set",
                           std::string("FLASHBASIS=") + basis, "--json"});
        ASSERT_EQ(run.status, 0) << run.err;
        const json d = json::parse(run.out);
        EXPECT_EQ(d["equationCount"], count) << basis;
        int references = 0;
        for (const json& r : d["resolved"]) references += r["kind"] == "reference";
        EXPECT_EQ(references, 14);
    }
}

// The three-phase flash with entropies under every basis, property mode, polymer form, stability
// check, damping flag and efficiency type, over three components (two of them keys) and none; it
// counts 5n + 27 equations under the defaults, 5n + 30 in the local mode, 5n + 24 under a procedure
// basis.
TEST(HostCheck, ThreePhaseFlashWithEntropiesUnderEveryOption) {
    std::vector<Invocation> runs;
    OverGrid(
        [&](int k, const std::string& basis, const std::string& mode, const std::string& components) {
            Invocation run = CheckOk({"PROPS_FLASH3_ENTR"}, {"--components", components});
            AddSets(run.first, {"FLASHBASIS=" + basis, "PROPMODE=" + mode});
            if (!components.empty()) AddSets(run.first, {"KEYCOMPS=Water,Methane"});
            AddSets(run.first, {"LLSTABILITYCHECK=" + InTurn(k, 1, {"Off", "On"}), "PROPDAMPING=" + InTurn(k, 2, {"Off", "On"}),
                                "EFFTYPE=" + InTurn(k, 4, {"Murphree", "Vaporization"}),
                                "POLYMERPROP=" + InTurn(k, 3, {"No", "Yes"})});
            runs.push_back(run);
        },
        kFlashBases, kPropertyModes, Axis{"Water,Benzene,Methane", ""});
    ExpectEachOk(runs);
    for (const auto& [basis, mode, count] :
         {std::tuple{"Equation", "Rigorous", 42}, {"Equation", "Local", 45}, {"ProcedurePH", "Rigorous", 39}}) {
        Result run = Host({"describe", "PROPS_FLASH3_ENTR", "--components", "Water,Benzene,Methane", "--set",
                           std::string("FLASHBASIS=") + basis, "--set", std::string("PROPMODE=") + mode, "--json"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(json::parse(run.out)["equationCount"], count) << basis << " " << mode;
    }
}

// The flash with a polymer phase swept over segment, polymer and monomer options, names in any case:
// where the enclosing model holds every segment's flow it checks; where it lacks one, both passes
// refuse, naming it, and the driver says so.
TEST(HostCheck, PolymerPhaseFlashOverSegmentPolymerAndMonomerOptions) {
    std::vector<std::vector<std::string>> runs;
    std::vector<std::string> refusals;   // "" where the run checks
    OverGrid(
        [&](int, const std::string& segments, const std::string& polymer, const std::string& monomers, bool given) {
            if (!given && segments.empty()) return;
            std::vector<std::string> args = {"check", "PROPS_FLASH4", "--components", "Water,Methane,Benzene",
                                             "--component-option", "Segments=" + segments,
                                             "--component-option", "POLYMER=" + polymer, "--set", "MONSET=" + monomers};
            for (size_t at = 0; given && !segments.empty();) {
                const size_t comma = segments.find(',', at);
                AddSets(args, {"SFLOWC(\"" + segments.substr(at, comma - at) + "\")=1"});
                if (comma == std::string::npos) break;
                at = comma + 1;
            }
            runs.push_back(args);
            refusals.push_back(given ? "" : "SFLOWC has no element \"S1\"");
        },
        Axis{"", "S1", "S1,S2,S3"}, Axis{"", "methane"}, Axis{"", "WATER"}, std::vector<char>{true, false});
    ExpectEachOkOrRefused("PROPS_FLASH4", runs, refusals);
}

// The flash with a polymer phase with its polymer option holding a component, a name that is none
// and nothing, monomers or none, damping on and off: checked, 5n + 23 equations whichever, the polymer
// identities for the components among the polymers only, the polymer enthalpy over the run's
// components, and its 35 references resolved.
TEST(HostCheck, PolymerPhaseFlashOverItsPolymerAndMonomerSets) {
    struct Case {
        const char* polymer;
        const char* monomers;
        int identities;
    } cases[] = {{"Methane", "", 1}, {"Nylon", "Water", 0}, {"", "Benzene,Nylon", 0}, {"Nylon,Methane", "Water", 1}};
    // Each case's check and description, all in one driver.
    std::vector<std::vector<std::string>> runs;
    std::vector<std::pair<const Case*, int>> of;   // the case and its number of components, per description
    int k = 0;
    for (const Case& c : cases)
        for (const char* components : {"Water,Benzene,Methane", ""}) {
            ++k;
            const std::vector<std::string> args = {"--components", components, "--component-option",
                                                   std::string("POLYMER=") + c.polymer, "--set",
                                                   std::string("MONSET=") + c.monomers, "--set",
                                                   std::string("PROPDAMPING=") + (k % 2 ? "On" : "Off")};
            std::vector<std::string> check = {"check", "PROPS_FLASH4"};
            check.insert(check.end(), args.begin(), args.end());
            runs.push_back(check);
            std::vector<std::string> describe = {"describe", "PROPS_FLASH4", "--json"};
            describe.insert(describe.end(), args.begin(), args.end());
            runs.push_back(describe);
            of.push_back({&c, *components ? 3 : 0});
        }
    const std::vector<Result> results = Hosts(runs);
    for (size_t i = 0; i < of.size(); ++i) {
        const Case& c = *of[i].first;
        const int n = of[i].second;
        const std::vector<std::string>& check = runs[2 * i];
        const std::vector<std::string>& describe = runs[2 * i + 1];
        EXPECT_EQ(results[2 * i].status, 0) << Joined(check) << "\n" << results[2 * i].err;
        EXPECT_EQ(results[2 * i].out, "PROPS_FLASH4: ok\n") << Joined(check);
        const Result& run = results[2 * i + 1];
        ASSERT_EQ(run.status, 0) << Joined(describe) << "\n" << run.err;
        const json d = json::parse(run.out);
        EXPECT_EQ(d["equationCount"], 5 * n + 23) << Joined(describe);
        int identities = 0, references = 0, polymerFractions = 0;
        for (const json& e : d["equations"]) identities += e["name"] == "QX_Eqn12";
        // Its "Polymer" list, which no --list gives, holds the run's components like every list.
        for (const json& e : d["equations"])
            if (e["name"] == "hlp_pr")
                for (size_t at = 0; (at = e["program"].get<std::string>().find("XP(", at)) != std::string::npos; ++at)
                    ++polymerFractions;
        EXPECT_EQ(polymerFractions, n) << Joined(describe);
        for (const json& r : d["resolved"]) references += r["kind"] == "reference";
        EXPECT_EQ(identities, n ? c.identities : 0) << Joined(describe);
        EXPECT_EQ(references, 35);
    }
}

// The liquid-water and liquid-liquid splits and their variants, over lists with water, without it,
// water alone and none, under every basis and property mode; the polymer flag, and for the
// liquid-liquid splits the stability check, the K-value option and its basis, take each value in turn.
TEST(HostCheck, LiquidSplitsUnderEveryOptionAndComponentList) {
    std::vector<Invocation> runs;
    OverGrid(
        [&](int k, const std::string& basis, const std::string& mode, const std::string& components) {
            std::vector<std::string> common = {"--components", components};
            AddSets(common, {"FLASHBASIS=" + basis, "PROPMODE=" + mode, "POLYMERPROP=" + InTurn(k, 1, {"Yes", "No"})});
            Invocation liquids = CheckOk({"PROPS_LLE", "PROPS_LLE_EXT"}, common);
            AddSets(liquids.first, {"LLSTABILITYCHECK=" + InTurn(k, 2, {"Off", "On"}),
                                    "KLLSPEC=" + InTurn(k, 1, {"KLL correlation", "Property method", "Property method, rigorous"}),
                                    "KLLBASIS=" + InTurn(k, 3, {"Mole", "Mass", "StdVol"})});
            runs.push_back(CheckOk({"PROPS_LWE", "PROPS_LWE_EXT"}, common));
            runs.push_back(liquids);
        },
        kFlashBases, kPropertyModes, Axis{"A,B,Water", "A,B,C", "Water", ""});
    ExpectEachOk(runs);
}

// Both liquid-liquid splits under every combination of the options their statements test: the flash
// basis (every basis but "SmoothEquation" takes one branch), property mode, polymer flag, stability
// check, K-value option and its basis. The sanitizer and Windows legs take every fifth combination.
TEST(HostCheck, LiquidLiquidSplitsUnderEveryOptionCombination) {
    const int stride = TESSEL_FLAG_PAIRS == 1 ? 5 : 1;
    std::vector<Invocation> runs;
    // Slowest first: the flash basis, first on the command line, changes every run.
    OverGrid(
        [&](int k, const std::string& kllBasis, const std::string& kllSpec, const std::string& stability,
            const std::string& polymer, const std::string& mode, const std::string& basis) {
            if ((k - 1) % stride) return;
            Invocation run = CheckOk({"PROPS_LLE", "PROPS_LLE_EXT"}, {"--components", "ETHANOL,PROPANE"});
            AddSets(run.first, {"FLASHBASIS=" + basis, "PROPMODE=" + mode, "POLYMERPROP=" + polymer,
                                "LLSTABILITYCHECK=" + stability, "KLLSPEC=" + kllSpec, "KLLBASIS=" + kllBasis});
            runs.push_back(run);
        },
        Axis{"Mole", "Mass", "StdVol"}, Axis{"KLL correlation", "Property method", "Property method, rigorous"},
        Axis{"On", "Off"}, Axis{"No", "Yes"}, kPropertyModes, Axis{"Equation", "SmoothEquation"});
    ExpectEachOk(runs);
}

// What the models' data lack is told, not passed over: a reaction named without a record, a rate
// entry's phase its configuration does not list, a solid feed without the substream its property
// calls read. Each is refused in both passes, naming what is missing; the water of the molality basis
// is found whatever its case.
TEST(HostCheck, WhatAModelCannotWriteIsRefusedByName) {
    const std::vector<std::string> reactions = {"--components", "A,B,C", "--set", "IRXNCFG.RXNSET=R1"};
    auto with = [](std::vector<std::string> head, const std::vector<std::string>& more) {
        head.insert(head.end(), more.begin(), more.end());
        return head;
    };
    ExpectEachOkOrRefused("CALCKEQ", {with({"check", "CALCKEQ", "--set", "IRXN=R2"}, reactions)},
                          {"IRXNCFG.RXNPARAM has no element \"R2\": IRXN names no reaction record"});
    ExpectEachOkOrRefused(
        "ZELRXNRATE",
        {with({"check", "ZELRXNRATE", "--set", "IRXNCFG.ACTIVEPHASE=Liquid"}, reactions),
         with({"check", "ZELRXNRATE", "--set", "IRXNCFG.ACTIVEPHASE=vapor"}, reactions)},
        {"PHASE \"Vapor\" is not an active phase of the reaction configuration", ""});
    ExpectEachOkOrRefused("ZELPLUGRXNRATE",
                          {with({"check", "ZELPLUGRXNRATE", "--set", "IRXNCFG.ACTIVEPHASE=Liquid1"}, reactions),
                           with({"check", "ZELPLUGRXNRATE", "--set", "IRXNCFG.ACTIVEPHASE=Liquid1,VAPOR"}, reactions)},
                          {"PHASE \"Vapor\" is not an active phase of the reaction configuration", ""});
    const std::vector<std::string> solids = {"check", "MATERIALSTREAM", "--components", "A,B", "--set", "SOLIDSPRESENT=Yes"};
    ExpectEachOkOrRefused("MATERIALSTREAM",
                          {with(solids, {"--set", "STREAMCLASS=MIXNC", "--set", "NCSOLID=2"}),
                           with(solids, {"--set", "STREAMCLASS=MIXCISLD", "--set", "CISOLID=2"}),
                           with(solids, {"--set", "STREAMCLASS=MIXCINC"})},
                          {"IN_F.T_NC has no element 1", "IN_F.T_CI has no element 1", ""});
    const Result molality = Host({"describe", "MF2CONC", "--components", "WATER,ETHANOL,PROPANE", "--set", "CBASIS=Molality",
                                  "--set", "IRXNCFGMODEL(1).MWS(\"WATER\")=18.015", "--json"});
    ASSERT_EQ(molality.status, 0) << molality.err;
    std::vector<std::string> names;
    const json d = json::parse(molality.out);
    for (const json& e : d["equations"]) names.push_back(e["name"].get<std::string>());
    EXPECT_EQ(names, (std::vector<std::string>{"QX_Eqn4", "QX_Eqn5", "QX_Eqn4", "QX_Eqn5", "QX_Eqn4", "QX_Eqn5"}));
}

// The stream sensor with all eighteen properties requested, in every phase case, for every phase, with
// and without phase properties and polymer: over water, benzene and methane with two segments, and
// over no components. Under the sanitizers and wine one of the four pairs of the phase-property and
// polymer flags in turn, which over the phases still meets each phase case with every pair.
TEST(HostCheck, StreamSensorUnderEveryOption) {
    const std::string all =
        "ASTM D1160 Temperature,ASTM D86 Temperature,Cetane Number,Critical Pressure,Critical Temperature,"
        "Cumulative flows,Dew Temperature,Dynamic Viscosity,Entropy,Heat Capacity,Low Heating Values,pH,"
        "Reid Vapor Pressure,Specific Gravity (60/60 F),Thermal Conductivity,True Composition,Vapor Pressure,"
        "Watson UOP K-factor";
    const std::pair<std::string, std::string> flags[] = {{"Yes", "Yes"}, {"Yes", "No"}, {"No", "Yes"}, {"No", "No"}};
    const int pairs = TESSEL_FLAG_PAIRS < 3 ? 1 : 4;
    std::vector<Invocation> runs;
    OverGrid(
        [&](int k, const std::string& phases, const std::string& phase) {
            for (int i = 0; i < pairs; ++i) {
                const auto& [calc, polymer] = flags[(k + i) % 4];
                Invocation run = CheckOk({"STRMSENSOR"}, {"--components", (k + i) % 5 ? "Water,Benzene,Methane" : ""});
                AddSets(run.first, {"PROPERTYLIST=" + all, "VALIDPHASES=" + phases, "PROPPHASE=" + phase,
                                    "CALCPHASEPROPS=" + calc, "POLYMER_IN_STREAM=" + polymer, "SEGMENTS=S1,S2"});
                runs.push_back(run);
            }
        },
        Axis{"Vapor-Only", "Liquid-Only", "Liquid-FreeWater", "Vapor-Liquid", "Vapor-Liquid-FreeWater", "Vapor-Liquid-Liquid",
             "Solid-Only"},
        Axis{"Total", "Vapor", "Liquid", "1st liquid", "2nd liquid"});
    ExpectEachOk(runs);
}

// The stream under a table of option values: ports, reverse flow, phases and chemistry, bases, the
// sensor and the solids, with the host's named lists and list options.
TEST(HostCheck, MaterialStreamUnderItsOptions) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--set", "IN_F.IsConnected=true"},
        {"--set", "GLOBALRFLOW=true", "--set", "PDRIVEN=true"},
        {"--set", "IN_F.IsConnected=true", "--set", "GLOBALRFLOW=true", "--set", "PDRIVEN=true"},
        {"--set", "OUT_P.IsConnected=true", "--set", "GLOBALRFLOW=true", "--set", "PDRIVEN=true"},
        {"--set", "VALIDPHASES=Vapor-Liquid-Liquid"},
        {"--set", "VALIDPHASES=Liquid-FreeWater", "--set", "MIXEDSUBSTREAM=No"},
        {"--component-option", "CHEMISTRY=BRINE", "--component-option", "TRUE-COMP=Yes"},
        {"--set", "TRUECOMPS=Yes", "--set", "EFLASH=Yes", "--set", "VALIDPHASES=Vapor-Only"},
        {"--set", "FEEDSPEC=PV", "--set", "FLOWBASIS=Mass", "--set", "COMPBASIS=Mass-Frac"},
        {"--set", "FLOWBASIS=StdVol", "--set", "COMPBASIS=StdVol-Flow", "--set", "TOTFLOWSPEC=false"},
        {"--set", "IN_F.IsConnected=true", "--set", "PASSTHROUGH=Cut", "--set", "COMPBASIS=Mole-Conc"},
        {"--set", "TEARSTREAM=true"},
        {"--set", "SENSORACTIVE=Yes"},
        {"--set", "SOLIDSPRESENT=Yes", "--set", "GLOBALSTREAMCLASS=MCINCPSD", "--list", "NC1=COAL", "--list",
         "CI1=ASH", "--component-option", "CAUSR1=ASH"},
    };
    ExpectEachCaseOk("MATERIALSTREAM", {"--components", "METHANE,ETHANE,PROPANE"}, cases);
}

// The polymer stream under a table of option values: phases, the inlet, pass-through, bases, the sensor,
// polymer and catalyst, sites, attribute selections and the distribution.
TEST(HostCheck, PolymerStreamUnderItsOptions) {
    const std::vector<std::string> polymer = {"--set", "POLYMER_IN_STREAM=Yes", "--component-option", "Segments=S1,S2"};
    // A polymer feed's moment and segment flows, which its attributes always read.
    const std::vector<std::string> feed = {"--component-option", "POLY-ATT=ZMOM,SFLOW"};
    auto fed = [&](std::vector<std::string> c) {
        c.insert(c.end(), feed.begin(), feed.end());
        return c;
    };
    const std::vector<std::vector<std::string>> cases = {
        fed({}),
        {"--set", "IN_F.IsConnected=true"},
        {"--set", "IN_F.IsConnected=true", "--set", "PASSTHROUGH=Cut", "--set", "PDRIVEN=true"},
        fed({"--set", "VALIDPHASES=Vapor-Liquid-Liquid"}),
        fed({"--set", "VALIDPHASES=Vapor-Only", "--set", "SENSORACTIVE=Yes"}),
        fed({"--set", "FEEDSPEC=PV", "--set", "FLOWBASIS=StdVol", "--set", "COMPBASIS=Mole-Conc"}),
        {"--set", "CATALYST_IN_STREAM=Yes", "--component-option", "SITES=2", "--component-option",
         "CATA-ATT=CVSFLOW,CPSFLOW", "--component-option", "POLY-ATT=SZMOM,SSFLOW"},
        {"--component-option", "POLY-ATT=ZMOM,SMOM,SFLOW,LSFLOW,LEFLOW,X"},
        {"--component-option", "SITES=3", "--component-option", "POLY-ATT=SSFLOW,LSSFLOW,LSEFLOW,SZMOM,SSMOM",
         "--component-option", "CATA-ATT=CVSFLOW"},
        fed({"--set", "DISTRIBUTION=On", "--set", "NPTSMWD=20", "--set", "SENSORACTIVE=Yes"}),
    };
    std::vector<std::string> stream = {"--components", "METHANE,ETHANE"};
    stream.insert(stream.end(), polymer.begin(), polymer.end());
    ExpectEachCaseOk("POLYMERSTREAM", stream, cases);
    auto check = [&](const std::vector<std::string>& c) {
        std::vector<std::string> args = CheckOk({"POLYMERSTREAM"}, stream).first;
        args.insert(args.end(), c.begin(), c.end());
        return args;
    };
    // A feed whose selections leave out its moment, its segment flows or (with sites) a site's moment.
    ExpectEachOkOrRefused("POLYMERSTREAM",
                          {check({}), check({"--component-option", "POLY-ATT=ZMOM"}),
                           check({"--component-option", "SITES=2", "--component-option", "POLY-ATT=SSFLOW"})},
                          {"IN_F.POLSCALAR has no element \"ZMOM\"", "IN_F.POLSEG has no element \"S1\",\"SFLOW\"",
                           "IN_F.POLSITE has no element 1,\"SZMOM\""});
}

// The polymer stream's attribute equations under combinations of selections, derived attributes, the
// inlet's connection and matching, sites and the catalyst-only branch. A combination whose selection
// lacks what its options read (the zeroth moment, composite or per site, for the derived attributes
// of a feed or a connected inlet and for a connected inlet's sensor, the segment flows for the
// molecular-weight grid) is refused, naming it; every other one checks.
TEST(HostCheck, PolymerStreamAttributeCombinations) {
    const std::string all = "POLY-ATT=ZMOM,SFLOW,SMOM,TMOM,LCB,SCB,FRAGFLOW,HTHFLOW,LSMOM,CIS-FLOW,TRANSFLO,TDBFLOW,"
                            "XFLOW,LSFLOW,LEFLOW";
    const std::string sites = "POLY-ATT=SZMOM,SSFLOW,SSMOM,STMOM,SLCB,SSCB,SATFLOW,LSSFLOW,LSEFLOW,LSSMOM,ASSFLOW,"
                              "ASEFLOW,ASSMOM,DSSFLOW,DSEFLOW,DSSMOM";
    const std::string catalyst = "CATA-ATT=CPSFLOW,CDSFLOW,CVSFLOW,CISFLOW,P0FLOW,PT0FLOW,CIONFLOW";
    const std::vector<std::vector<std::string>> selections = {
        {},
        {"--component-option", all},
        {"--component-option", "POLY-ATT=TMOM,LSFLOW,XFLOW,LSMOM"},
        {"--component-option", "SITES=2", "--component-option", sites, "--component-option", catalyst},
        {"--component-option", "SITES=1", "--component-option", "POLY-ATT=SSMOM,LSSFLOW,ASEFLOW"},
    };
    const std::vector<std::vector<std::string>> roads = {
        {"--set", "POLYMER_IN_STREAM=Yes", "--set", "POLYMERSTREAMATTS=Yes"},
        {"--set", "POLYMER_IN_STREAM=Yes", "--set", "POLYMERSTREAMATTS=Yes", "--set", "IN_F.IsConnected=true", "--set",
         "SENSORACTIVE=Yes"},
        {"--set", "POLYMER_IN_STREAM=Yes", "--set", "IN_F.IsConnected=true", "--set", "DISTRIBUTION=On", "--set",
         "NPTSMWD=5"},
        {"--set", "POLYMERSTREAMATTS=Yes", "--set", "CATALYST_IN_STREAM=Yes"},
    };
    // Per selection and road: "" where it checks, else what the refusal names.
    const std::string zmom = "IN_F.POLSCALAR has no element \"ZMOM\"", szmom = "IN_F.POLSITE has no element 1,\"SZMOM\"";
    const std::vector<std::vector<std::string>> refused = {
        {zmom, zmom, "POLSCALES has no element \"SFLOW\"", ""},
        {"", "", "", ""},
        {zmom, zmom, "POLSCALES has no element \"SFLOW\"", ""},
        {"", "", "", ""},
        {szmom, szmom, "POLSCALES has no element \"SSFLOW\"", ""},
    };
    std::vector<std::vector<std::string>> runs;
    std::vector<std::string> expected;
    for (size_t i = 0; i < selections.size(); ++i)
        for (size_t k = 0; k < roads.size(); ++k) {
            std::vector<std::string> args = {"check", "POLYMERSTREAM", "--components", "ETHYLENE,HDPE,TICL4",
                                             "--component-option", "Segments=ETHYLENE,PROPYLENE",
                                             "--component-option", "Polymer=HDPE", "--component-option",
                                             "Catalyst=TICL4"};
            args.insert(args.end(), selections[i].begin(), selections[i].end());
            args.insert(args.end(), roads[k].begin(), roads[k].end());
            runs.push_back(args);
            expected.push_back(refused[i][k]);
        }
    ExpectEachOkOrRefused("POLYMERSTREAM", runs, expected);
}

// The polymer stream's own equations under a table of the options that choose them: every phase
// case, the ways from inlet to outlet, every flow and composition basis with and without assays, and
// the distribution grid on both scales.
TEST(HostCheck, PolymerStreamEquationsUnderTheirOptions) {
    const std::vector<std::vector<std::string>> cases = {
        {"--set", "VALIDPHASES=Vapor-Only"},
        {"--set", "VALIDPHASES=Liquid-Only"},
        {"--set", "VALIDPHASES=Liquid-FreeWater"},
        {"--set", "VALIDPHASES=Vapor-Liquid-FreeWater"},
        {"--set", "VALIDPHASES=Vapor-Liquid-Liquid"},
        {"--set", "VALIDPHASES=Solid-Only"},
        {"--set", "IN_F.IsConnected=true", "--set", "PASSTHROUGH=Tear_ForwardP"},
        {"--set", "IN_F.IsConnected=true", "--set", "PASSTHROUGH=Tear_ReverseP", "--set", "FR.ISCONNECTED=true"},
        {"--set", "IN_F.IsConnected=true", "--set", "PASSTHROUGH=Cut", "--set", "IN_F.SLIP.ISMATCHED=true"},
        {"--set", "FLOWBASIS=Mass", "--set", "COMPBASIS=Mass-Frac"},
        {"--set", "FLOWBASIS=Volume", "--set", "COMPBASIS=Mole-Conc"},
        {"--set", "FLOWBASIS=StdVol", "--set", "COMPBASIS=StdVol-Frac"},
        {"--set", "COMPBASIS=Mass-Flow", "--set", "TOTFLOWSPEC=false"},
        {"--set", "COMPBASIS=StdVol-Flow", "--set", "TOTFLOWSPEC=false"},
        {"--set", "COMPBASIS=Mass-Conc"},
        {"--set", "ASSAYBLEND=true", "--set", "FEEDCOMPS=METHANE,ETHANE", "--set", "COMPBASIS=StdVol-Flow"},
        {"--set", "ASSAYBLEND=true", "--set", "FEEDCOMPS=METHANE,ETHANE", "--set", "COMPBASIS=Mass-Flow"},
        // A polymer feed with its moment and segment flows (per site with sites) selected.
        {"--set", "POLYMER_IN_STREAM=Yes", "--set", "DISTRIBUTION=On", "--set", "NPTSMWD=5", "--set", "DISTTYPE=CLD",
         "--component-option", "POLY-ATT=ZMOM"},
        {"--set", "POLYMER_IN_STREAM=Yes", "--set", "DISTRIBUTION=On", "--set", "NPTSMWD=5", "--component-option",
         "Segments=S1,S2", "--component-option", "POLY-ATT=ZMOM,SFLOW"},
        {"--set", "POLYMER_IN_STREAM=Yes", "--set", "DISTRIBUTION=On", "--set", "NPTSMWD=5", "--component-option",
         "Segments=S1,S2", "--component-option", "SITES=2", "--component-option", "POLY-ATT=SZMOM,SSFLOW"},
    };
    ExpectEachCaseOk("POLYMERSTREAM", {"--components", "METHANE,ETHANE"}, cases);
}

}  // namespace
