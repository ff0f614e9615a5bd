// tessel-host as a user runs it (driver.h).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "driver.h"

#if defined(__linux__)
#include <elf.h>
#endif
#if !defined(_WIN32)
#include <sys/resource.h>
#include <sys/stat.h>
#endif

namespace {

using host_test::Host;
using host_test::Hosts;
using host_test::Lines;
using host_test::ProcessTag;
using host_test::Result;

using json = nlohmann::json;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ",") + n;
    return out;
}

// "C1,C2,...": as many components as a large flowsheet has.
std::vector<std::string> ManyComponents(int n) {
    std::vector<std::string> names;
    for (int i = 1; i <= n; ++i) names.push_back("C" + std::to_string(i));
    return names;
}

json DescribeJson(std::vector<std::string> args) {
    args.insert(args.begin(), {"describe", "WORKSTREAM", "--json"});
    Result run = Host(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return json::parse(run.out);   // throws, failing the test, unless stdout is exactly one JSON text
}

// Runs every invocation in one driver and expects each to exit 0 with exactly its expected output.
void ExpectEachOk(const std::vector<std::pair<std::vector<std::string>, std::string>>& runs) {
    std::vector<std::vector<std::string>> args;
    for (const auto& run : runs) args.push_back(run.first);
    const std::vector<Result> results = Hosts(args);
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(results[i].status, 0) << Joined(runs[i].first) << "\n" << results[i].err;
        EXPECT_EQ(results[i].out, runs[i].second) << Joined(runs[i].first);
    }
}

// Runs every invocation of `check TYPE ...` in one driver: where refusals[i] is empty it must check
// clean, else fail (exit 1) with the refusal of TYPE's equations, in the library's words naming refusals[i].
void ExpectEachOkOrRefused(const std::string& type, const std::vector<std::vector<std::string>>& runs,
                           const std::vector<std::string>& refusals) {
    const std::vector<Result> results = Hosts(runs);
    for (size_t i = 0; i < runs.size(); ++i) {
        if (refusals[i].empty()) {
            EXPECT_EQ(results[i].status, 0) << Joined(runs[i]) << "\n" << results[i].err;
            EXPECT_EQ(results[i].out, type + ": ok\n") << Joined(runs[i]);
            continue;
        }
        EXPECT_EQ(results[i].status, 1) << Joined(runs[i]) << "\n" << results[i].err;
        EXPECT_THAT(results[i].out, HasSubstr(type + ": SetUpEquations of " + type + " returned -31: ")) << Joined(runs[i]);
        EXPECT_THAT(results[i].out, HasSubstr("(SetUpEquations of " + type + ": " + refusals[i])) << Joined(runs[i]);
    }
}

// ---- list ------------------------------------------------------------------------------------------

TEST(HostList, ShowsTheExportedTypesSortedFromTheDefaultOrAGivenLibrary) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"list"}, {"list", "--library", TESSEL_LIBRARY_PATH},
          {"--library", TESSEL_LIBRARY_PATH, "list"}}) {
        Result run = Host(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        std::vector<std::string> types = Lines(run.out);
        EXPECT_THAT(types, ::testing::IsSupersetOf({"HEATSTREAM", "WORKSTREAM"}));
        EXPECT_TRUE(std::is_sorted(types.begin(), types.end()));
        for (const std::string& t : types) EXPECT_FALSE(t.ends_with("Factory")) << t;
    }
}

// ---- describe --------------------------------------------------------------------------------------

TEST(HostDescribe, JsonHasExactlyTheScriptKeys) {
    json d = DescribeJson({});
    std::vector<std::string> keys;
    for (auto it = d.begin(); it != d.end(); ++it) keys.push_back(it.key());
    std::sort(keys.begin(), keys.end());
    EXPECT_THAT(keys, ElementsAre("assignmentStatus", "assignments", "conditions", "equationCount", "equations", "failures", "groups",
                                  "id", "members", "resolved", "rounds", "type"));
    EXPECT_EQ(d["type"], "WORKSTREAM");
    EXPECT_EQ(d["rounds"], 1);
    EXPECT_EQ(d["id"], "Model WORKSTREAM\tV12");
    EXPECT_EQ(d["conditions"], json::array());
    EXPECT_EQ(d["resolved"], json::array());
}

TEST(HostDescribe, EquationsAndGroupsStartAfterTheLastGroup) {
    struct Case {
        std::vector<std::string> args;
        int first;
    } cases[] = {{{}, 1}, {{"--last-group", "0"}, 1}, {{"--last-group", "10"}, 11}};
    const char* programs[] = {"Subtract W IN_WS.W", "Subtract OUT_WS.W W", "Subtract SPEED IN_WS.SPEED",
                              "Subtract OUT_WS.SPEED SPEED"};
    const std::vector<std::vector<std::string>> nonzeros = {
        {"W", "IN_WS.W"}, {"OUT_WS.W", "W"}, {"SPEED", "IN_WS.SPEED"}, {"OUT_WS.SPEED", "SPEED"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        json d = DescribeJson(c.args);
        EXPECT_EQ(d["equationCount"], 4);
        ASSERT_EQ(d["equations"].size(), 4u);
        ASSERT_EQ(d["groups"].size(), 4u);
        for (int i = 0; i < 4; ++i) {
            const json& e = d["equations"][i];
            EXPECT_EQ(e["index"], i);
            EXPECT_EQ(e["name"], "QX_Eqn" + std::to_string(i + 1));
            EXPECT_EQ(e["group"], c.first + i);
            EXPECT_EQ(e["program"], programs[i]);
            EXPECT_EQ(d["groups"][i]["group"], c.first + i);
            EXPECT_EQ(d["groups"][i]["nonzeros"], json(nonzeros[size_t(i)]));
        }
    }
}

std::string AssignmentText(const json& a) {
    std::string s = a["target"].get<std::string>() + " " + a["attribute"].get<std::string>() + " " +
                    a["kind"].get<std::string>() + " " + a["value"].dump() + " #" + a["ordinal"].dump();
    return a["applied"].get<bool>() ? s : s + " (kept)";
}

TEST(HostDescribe, AssignmentsFollowTheInletAndKeepUserValues) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> assignments;
    } cases[] = {
        {{}, {"SPEED VALUE int 3600 #1", "W SPEC spec 4 #2", "SPEED SPEC spec 4 #3"}},
        {{"--set", "IN_WS.IsConnected=true"}, {"SPEED VALUE int 3600 #1", "W SPEC spec 1 #4", "SPEED SPEC spec 1 #5"}},
        {{"--set", "SPEED=100"}, {"SPEED VALUE int 3600 #1 (kept)", "W SPEC spec 4 #2", "SPEED SPEC spec 4 #3"}},
        {{"--set", "W=12.5", "--set", "IN_WS.IsConnected=1"},
         {"SPEED VALUE int 3600 #1", "W SPEC spec 1 #4", "SPEED SPEC spec 1 #5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        json d = DescribeJson(c.args);
        std::vector<std::string> texts;
        for (const json& a : d["assignments"]) {
            texts.push_back(AssignmentText(a));
            EXPECT_EQ(a["context"], 0);
            EXPECT_EQ(a["level"], 1);
            EXPECT_FALSE(a.contains("pass"));
        }
        EXPECT_EQ(texts, c.assignments);
    }
}

TEST(HostDescribe, MembersAreTheRegistrationsWithPathsOfTheirOwners) {
    json d = DescribeJson({});
    const json& members = d["members"];
    ASSERT_EQ(members.size(), 13u);
    EXPECT_EQ(members[0], json::parse(R"j({"owner":"IN_WS","name":"ComponentList","description":"Component list",
                                           "direction":0,"hostPortType":null})j"));
    EXPECT_EQ(members[9], json::parse(R"j({"owner":"","name":"IN_WS","description":"Input, (Optional)",
                                           "direction":4,"hostPortType":2})j"));
    EXPECT_EQ(members[10], json::parse(R"j({"owner":"","name":"OUT_WS","description":"Output, (Optional)",
                                            "direction":8,"hostPortType":2})j"));
    EXPECT_EQ(members[12], json::parse(R"j({"owner":"","name":"SPEED","description":"Driver speed",
                                            "direction":0,"hostPortType":null})j"));
}

TEST(HostDescribe, ComponentOptionsAreAccepted) {
    for (const char* components : {"A,B,C", "A", ""}) {
        json d = DescribeJson({"--components", components});
        EXPECT_EQ(d["equationCount"], 4) << components;
    }
}

TEST(HostDescribe, ReadableOutputShowsTreeAssignmentsAndInfixEquations) {
    Result run = Host({"describe", "HEATSTREAM"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_THAT(run.out, HasSubstr("Model HEATSTREAM\\tV12"));
    EXPECT_THAT(run.out, ::testing::ContainsRegex("\n  IN_HS +Input, \\(Optional\\) +in, port type 2\n    "));
    EXPECT_THAT(run.out, ::testing::ContainsRegex("\n  Q\\.SPEC += spec 4 +#1\n"));
    EXPECT_THAT(run.out, HasSubstr("\nrounds of SetDims and ExecuteAssignments: 1\n"));
    EXPECT_THAT(run.out, ::testing::ContainsRegex("\n  0 +QX_Eqn1 +group 1 +Q - IN_HS\\.Q\n"));
    EXPECT_THAT(run.out, ::testing::ContainsRegex("\n  1 +QX_Eqn2 +group 2 +OUT_HS\\.Q - Q\n"));
}

TEST(HostDescribe, EveryTypeTakesNoOneOrManyComponents) {
    Result list = Host({"list"});
    ASSERT_EQ(list.status, 0) << list.err;
    std::vector<std::vector<std::string>> runs;
    for (const std::string& line : Lines(list.out))
        for (int n : {0, 1, TESSEL_MANY_COMPONENTS})
            runs.push_back({"describe", line.substr(0, line.find(' ')), "--components", Joined(ManyComponents(n)), "--json"});
    const std::vector<Result> results = Hosts(runs);
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(Joined(runs[i]).substr(0, 80));
        EXPECT_EQ(results[i].status, 0) << results[i].err;
        EXPECT_EQ(results[i].err, "");
        EXPECT_EQ(json::parse(results[i].out)["type"], runs[i][1]);
    }
}

#if defined(_WIN32)
// SUNDIALS is not built for MinGW here: the Windows driver says it cannot solve.
TEST(HostSolve, IsOneLineAndStatusTwoInTheWindowsBuild) {
    const Result run = Host({"solve", "WORKSTREAM"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "tessel-host: solve is not available in this build (no SUNDIALS)\n");
}
#endif

// ---- check -----------------------------------------------------------------------------------------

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

// An assignment of a base class runs one level below the class deriving from it: a port three
// classes deep assigns its mole fractions below level 0, printed as the negative numbers they are.
TEST(HostDescribe, NegativeAssignmentLevelsAreNegativeNumbers) {
    const Result run = Host({"describe", "MATERIALPORT", "--components", "A,B", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const json d = json::parse(run.out);
    int negative = 0;
    for (const json& a : d["assignments"]) {
        ASSERT_TRUE(a["level"].is_number_integer()) << a.dump();
        EXPECT_GT(a["level"].get<int64_t>(), -100) << a.dump();
        EXPECT_LT(a["level"].get<int64_t>(), 100) << a.dump();
        negative += a["level"].get<int64_t>() < 0;
    }
    EXPECT_GT(negative, 0);
}

// The readable form aligns its columns without padding every row to the widest cell: a set of
// three hundred components in one assignment leaves the other rows as they are, and the text stays
// smaller than the JSON of the same (it was half as large again).
TEST(HostDescribe, ReadableOutputIsLinearInWhatItShows) {
    const std::string components = Joined(ManyComponents(300));
    const std::vector<Result> runs = Hosts({{"describe", "MATERIALSTREAM", "--components", components},
                                            {"describe", "MATERIALSTREAM", "--components", components, "--json"}});
    ASSERT_EQ(runs[0].status, 0) << runs[0].err;
    ASSERT_EQ(runs[1].status, 0) << runs[1].err;
    EXPECT_LT(runs[0].out.size(), runs[1].out.size());
    size_t longest = 0;
    for (const std::string& line : Lines(runs[0].out)) longest = std::max(longest, line.size());
    EXPECT_GT(longest, 300u * 5);   // the set is shown whole
}

TEST(HostDescribe, MembersShowTheMemberTheyGoWith) {
    Result run = Host({"describe", "LOGICCOMPARE", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const json d = json::parse(run.out);
    EXPECT_EQ(d["members"][3], json::parse(R"j({"owner":"","name":"INPUT2","description":"Input signal 2",
                                           "direction":0,"hostPortType":null,"follows":"Input1"})j"));
    EXPECT_FALSE(d["members"][2].contains("follows"));
    Result text = Host({"describe", "LOGICCOMPARE"});
    EXPECT_THAT(text.out, ::testing::ContainsRegex("INPUT2 +Input signal 2 +with Input1\n"));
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
        std::vector<std::string> types;
        std::vector<std::vector<std::string>> sets;   // one run per entry
    };
    const std::vector<std::string> modes = {"Rigorous", "Local"};
    std::vector<Group> groups = {{{"PROPS_VAPOR", "PROPS_LIQUID", "PROPS_LIQUID_EXT", "PROPS_VAP_ENTR", "PROPS_LIQ_ENTR"}, {}},
                                 {{"PROPS_SOLID", "PROPS_DEW2", "PROPS_BUB2"}, {}},
                                 {{"PROPS_ENTR"}, {}}};
    for (const std::string& mode : modes) {
        for (const char* polymer : {"No", "Yes"}) groups[0].sets.push_back({"PROPMODE=" + mode, "POLYMERPROP=" + std::string(polymer)});
        groups[1].sets.push_back({"PROPMODE=" + mode});
        for (const char* phases : {"Vapor-Only", "Liquid-Only", "Vapor-Liquid", "Vapor-Liquid-FreeWater", "Vapor-Liquid-Liquid", "None"})
            groups[2].sets.push_back({"PROPMODE=" + mode, "VALIDPHASES=" + std::string(phases)});
    }
    std::vector<std::pair<std::vector<std::string>, std::string>> runs;
    for (const char* components : {"", "A", "A,B,C"})
        for (const Group& g : groups)
            for (const std::vector<std::string>& sets : g.sets) {
                std::vector<std::string> args = {"check"};
                args.insert(args.end(), g.types.begin(), g.types.end());
                args.insert(args.end(), {"--components", components});
                std::string expected;
                for (const std::string& set : sets) args.insert(args.end(), {"--set", set});
                for (const std::string& type : g.types) expected += type + ": ok\n";
                runs.push_back({args, expected});
            }
    ExpectEachOk(runs);
}

// The flash and its variant under every value of their switches, with no, one and several components.
TEST(HostCheck, FlashesUnderEveryOptionAndComponentCount) {
    std::vector<std::pair<std::vector<std::string>, std::string>> runs;
    int k = 0;
    for (const char* components : {"", "A", "A,B,C"})
        for (const char* basis : {"Equation", "SmoothEquation", "Procedure", "ProcedurePH", "ProcedurePV", "ProcedureTV"})
            for (const char* mode : {"Rigorous", "Local"})
                for (const char* polymer : {"No", "Yes"}) {
                    // The efficiency type and the damping flag take each value in turn.
                    const std::string efficiency = ++k % 2 ? "Vaporization" : "Murphree";
                    const std::string damping = k / 2 % 2 ? "On" : "Off";
                    std::vector<std::string> args = {"check", "PROPS_FLASH2", "--components", components,
                                                     "--set", "FLASHBASIS=" + std::string(basis), "--set",
                                                     "PROPMODE=" + std::string(mode), "--set",
                                                     "POLYMERPROP=" + std::string(polymer), "--set", "PROPDAMPING=" + damping};
                    std::vector<std::string> flash = args;
                    flash.insert(flash.end(), {"--set", "EFFTYPE=" + efficiency});
                    // The variant's efficiency type is its enclosing model's.
                    args[1] = "PROPS_FLASH2_EXT";
                    runs.push_back({flash, "PROPS_FLASH2: ok\n"});
                    runs.push_back({args, "PROPS_FLASH2_EXT: ok\n"});
                }
    ExpectEachOk(runs);
}

// The flash with entropies under every basis and property mode over component lists with water
// among them, without it, of water alone and of none; the polymer switch, efficiency type and damping
// flag take their eight combinations in turn.
TEST(HostCheck, EntropyFlashUnderEveryOptionAndComponentList) {
    std::vector<std::pair<std::vector<std::string>, std::string>> runs;
    int k = 0;
    for (const std::string basis : {"Equation", "SmoothEquation", "Procedure", "ProcedurePH", "ProcedurePV", "ProcedureTV"})
        for (const std::string mode : {"Rigorous", "Local"})
            for (const char* components : {"Benzene,Water,Toluene", "Benzene,Toluene", "Water", ""}) {
                // Shifted by one each basis and mode, so that every list meets all eight.
                const int flags = (k + k / 4) % 8;
                ++k;
                const std::vector<std::string> args = {
                    "check", "PROPS_FLASH2_ENTR", "--components", components, "--set", "FLASHBASIS=" + basis, "--set",
                    "PROPMODE=" + mode, "--set", flags & 1 ? "POLYMERPROP=Yes" : "POLYMERPROP=No", "--set",
                    flags & 2 ? "EFFTYPE=Murphree" : "EFFTYPE=Vaporization", "--set",
                    flags & 4 ? "PROPDAMPING=On" : "PROPDAMPING=Off"};
                runs.push_back({args, "PROPS_FLASH2_ENTR: ok\n"});
            }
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
    std::vector<std::pair<std::vector<std::string>, std::string>> all;
    int k = 0;
    for (const std::string basis : {"Equation", "SmoothEquation", "Procedure", "ProcedurePH", "ProcedurePV", "ProcedureTV"})
        for (const std::string mode : {"Rigorous", "Local"})
            for (const char* components : {"Benzene,Water,Toluene", "Benzene,Toluene", "Water", ""}) {
                const std::vector<std::string> options = {"--components", components, "--set", "FLASHBASIS=" + basis, "--set",
                                                          "PROPMODE=" + mode, "--set", ++k % 2 ? "PROPDAMPING=On" : "PROPDAMPING=Off"};
                std::vector<std::pair<std::vector<std::string>, std::string>> runs = {
                    {{"check", "PROPS_FLASH2W", "PROPS_FLASH2W_EXT", "PROPS_FLASH2W_ENTR"},
                     "PROPS_FLASH2W: ok\nPROPS_FLASH2W_EXT: ok\nPROPS_FLASH2W_ENTR: ok\n"}};
                for (int i = 0; i < TESSEL_FLAG_PAIRS; ++i) {
                    const auto& [polymer, efficiency] = others[(k + i) % 3];
                    runs.push_back({{"check", "PROPS_FLASH2W", "PROPS_FLASH2W_ENTR", "--set", "POLYMERPROP=" + polymer, "--set",
                                     "EFFTYPE=" + efficiency},
                                    "PROPS_FLASH2W: ok\nPROPS_FLASH2W_ENTR: ok\n"});
                }
                for (auto& [args, out] : runs) {
                    args.insert(args.end(), options.begin(), options.end());
                    all.push_back({args, out});
                }
            }
    ExpectEachOk(all);
}

// Under the default basis and mode: 3n + n' + 22 statements for n components of which n' are not
// water, and one more, the water relation, where water is a component; the variant's fourteen
// references stand for the stand-in enclosing model's members.
TEST(HostDescribe, FreeWaterFlashesFollowTheWaterInTheComponentList) {
    const struct {
        const char* components;
        int count, constraints, water;
    } cases[] = {{"Benzene,Water,Toluene", 34, 2, 1}, {"Benzene,Toluene", 30, 2, 0}, {"Water", 26, 0, 1}, {"", 22, 0, 0}};
    for (const std::string type : {"PROPS_FLASH2W", "PROPS_FLASH2W_EXT"})
        for (const auto& c : cases) {
            SCOPED_TRACE(type + " over \"" + c.components + "\"");
            Result run = Host({"describe", type, "--components", c.components, "--json"});
            ASSERT_EQ(run.status, 0) << run.err;
            const json d = json::parse(run.out);
            EXPECT_EQ(d["equationCount"], c.count);
            EXPECT_EQ(d["equations"].size(), size_t(c.count));
            int constraints = 0, water = 0, references = 0;
            for (const json& e : d["equations"]) {
                constraints += e["name"] == "FW_Constraint";
                water += e["name"] == "Rig_Equilibrium2a";
            }
            for (const json& r : d["resolved"]) references += r["kind"] == "reference";
            EXPECT_EQ(constraints, c.constraints);
            EXPECT_EQ(water, c.water);
            EXPECT_EQ(references, type == "PROPS_FLASH2W" ? 0 : 14);
        }
}

// The three-phase flash over water, benzene and methane, with and without two key components, and
// over no components, under every basis and property mode; the polymer flag, the stability check, the
// damping flag and the efficiency type take each value in turn.
TEST(HostCheck, ThreePhaseFlashUnderEveryOptionAndComponentList) {
    const std::vector<std::vector<std::string>> lists = {
        {"--components", "Water,Benzene,Methane"},
        {"--components", "Water,Benzene,Methane", "--set", "KEYCOMPS=Water\"Methane\""},
        {"--components", ""}};
    std::vector<std::pair<std::vector<std::string>, std::string>> runs;
    int k = 0;
    for (const std::string basis : {"Equation", "SmoothEquation", "Procedure", "ProcedurePH", "ProcedurePV", "ProcedureTV"})
        for (const std::string mode : {"Rigorous", "Local"})
            for (const std::vector<std::string>& list : lists) {
                ++k;
                std::vector<std::string> args = {"check", "PROPS_FLASH3", "--set", "FLASHBASIS=" + basis, "--set",
                                                 "PROPMODE=" + mode};
                args.insert(args.end(), list.begin(), list.end());
                for (const std::string& set : {std::string("POLYMERPROP=") + (k % 2 ? "No" : "Yes"),
                                               std::string("LLSTABILITYCHECK=") + (k / 2 % 2 ? "On" : "Off"),
                                               std::string("PROPDAMPING=") + (k / 4 % 2 ? "On" : "Off"),
                                               std::string("EFFTYPE=") + (k / 8 % 2 ? "Vaporization" : "Murphree")})
                    args.insert(args.end(), {"--set", set});
                runs.push_back({args, "PROPS_FLASH3: ok\n"});
            }
    ExpectEachOk(runs);
}

// 5n + 23 equations under the defaults and 5n + 20 under a procedure basis; two key components make
// the key-component flash's argument two texts longer and add no equation.
TEST(HostDescribe, ThreePhaseFlashCountsItsEquations) {
    const struct {
        const char* components;
        const char* basis;
        int count;
    } cases[] = {{"Water,Benzene,Methane", "Equation", 38}, {"Water,Benzene,Methane", "ProcedurePH", 35},
                 {"", "Equation", 23}, {"", "Procedure", 20}};
    for (const auto& c : cases)
        for (const char* keys : {"", "Water\"Methane\""}) {
            SCOPED_TRACE(std::string(c.components) + " under " + c.basis + ", keys " + keys);
            Result run = Host({"describe", "PROPS_FLASH3", "--components", c.components, "--set",
                               std::string("FLASHBASIS=") + c.basis, "--set", std::string("KEYCOMPS=") + keys, "--json"});
            ASSERT_EQ(run.status, 0) << run.err;
            const json d = json::parse(run.out);
            EXPECT_EQ(d["equationCount"], c.count);
            EXPECT_EQ(d["equations"].size(), size_t(c.count));
        }
}

// The three-phase flash on an enclosing model's state under every basis, property mode, stability
// check, damping flag and efficiency type, over three components (two of them keys) and none: its 14
// references resolve to the stand-in enclosing model, and it counts 5n + 23 equations under the
// defaults, 5n + 20 under a procedure basis.
TEST(HostCheck, ThreePhaseFlashOnAnEnclosingModelUnderEveryOption) {
    std::vector<std::pair<std::vector<std::string>, std::string>> runs;
    int k = 0;
    for (const std::string basis : {"Equation", "SmoothEquation", "Procedure", "ProcedurePH", "ProcedurePV", "ProcedureTV"})
        for (const std::string mode : {"Rigorous", "Local"})
            for (const char* components : {"Water,Benzene,Methane", ""}) {
                ++k;
                std::vector<std::string> args = {"check", "PROPS_FLASH3_EXT", "--components", components, "--set",
                                                 "FLASHBASIS=" + basis, "--set", "PROPMODE=" + mode};
                if (*components) args.insert(args.end(), {"--set", "KEYCOMPS=Water\"Methane\""});
                for (const std::string& set : {std::string("LLSTABILITYCHECK=") + (k % 2 ? "On" : "Off"),
                                               std::string("PROPDAMPING=") + (k / 2 % 2 ? "On" : "Off"),
                                               std::string("EFFTYPE=") + (k / 4 % 2 ? "Vaporization" : "Murphree")})
                    args.insert(args.end(), {"--set", set});
                runs.push_back({args, "PROPS_FLASH3_EXT: ok\n"});
            }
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
    std::vector<std::pair<std::vector<std::string>, std::string>> runs;
    int k = 0;
    for (const std::string basis : {"Equation", "SmoothEquation", "Procedure", "ProcedurePH", "ProcedurePV", "ProcedureTV"})
        for (const std::string mode : {"Rigorous", "Local"})
            for (const char* components : {"Water,Benzene,Methane", ""}) {
                ++k;
                std::vector<std::string> args = {"check", "PROPS_FLASH3_ENTR", "--components", components, "--set",
                                                 "FLASHBASIS=" + basis, "--set", "PROPMODE=" + mode};
                if (*components) args.insert(args.end(), {"--set", "KEYCOMPS=Water\"Methane\""});
                for (const std::string& set : {std::string("LLSTABILITYCHECK=") + (k % 2 ? "On" : "Off"),
                                               std::string("PROPDAMPING=") + (k / 2 % 2 ? "On" : "Off"),
                                               std::string("EFFTYPE=") + (k / 4 % 2 ? "Vaporization" : "Murphree"),
                                               std::string("POLYMERPROP=") + (k / 3 % 2 ? "Yes" : "No")})
                    args.insert(args.end(), {"--set", set});
                runs.push_back({args, "PROPS_FLASH3_ENTR: ok\n"});
            }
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
    for (const std::string segments : {"", "S1", "S1,S2,S3"})
        for (const char* polymer : {"", "methane"})
            for (const char* monomers : {"", "WATER"})
                for (const bool given : {true, false}) {
                    if (!given && segments.empty()) continue;
                    std::vector<std::string> args = {"check", "PROPS_FLASH4", "--components", "Water,Methane,Benzene",
                                                     "--component-option", "Segments=" + segments,
                                                     "--component-option", std::string("POLYMER=") + polymer, "--set",
                                                     std::string("MONSET=") + monomers};
                    std::string rest = segments;
                    for (size_t at = 0; given && !rest.empty();) {
                        const size_t comma = rest.find(',', at);
                        args.insert(args.end(), {"--set", "SFLOWC(\"" + rest.substr(at, comma - at) + "\")=1"});
                        if (comma == std::string::npos) break;
                        at = comma + 1;
                    }
                    runs.push_back(args);
                    refusals.push_back(given ? "" : "SFLOWC has no element \"S1\"");
                }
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
    const char* kllSpecs[] = {"KLL correlation", "Property method", "Property method, rigorous"};
    const char* kllBases[] = {"Mole", "Mass", "StdVol"};
    std::vector<std::pair<std::vector<std::string>, std::string>> runs;
    int k = 0;
    for (const std::string basis : {"Equation", "SmoothEquation", "Procedure", "ProcedurePH", "ProcedurePV", "ProcedureTV"})
        for (const std::string mode : {"Rigorous", "Local"})
            for (const char* components : {"A,B,Water", "A,B,C", "Water", ""}) {
                ++k;
                const std::vector<std::string> common = {"--components", components, "--set", "FLASHBASIS=" + basis,
                                                         "--set", "PROPMODE=" + mode, "--set",
                                                         std::string("POLYMERPROP=") + (k % 2 ? "No" : "Yes")};
                std::vector<std::string> water = {"check", "PROPS_LWE", "PROPS_LWE_EXT"};
                water.insert(water.end(), common.begin(), common.end());
                std::vector<std::string> liquids = {"check", "PROPS_LLE", "PROPS_LLE_EXT"};
                liquids.insert(liquids.end(), common.begin(), common.end());
                liquids.insert(liquids.end(), {"--set", std::string("LLSTABILITYCHECK=") + (k / 2 % 2 ? "On" : "Off"),
                                               "--set", std::string("KLLSPEC=") + kllSpecs[k % 3], "--set",
                                               std::string("KLLBASIS=") + kllBases[k / 3 % 3]});
                runs.push_back({water, "PROPS_LWE: ok\nPROPS_LWE_EXT: ok\n"});
                runs.push_back({liquids, "PROPS_LLE: ok\nPROPS_LLE_EXT: ok\n"});
            }
    ExpectEachOk(runs);
}

// Both liquid-liquid splits under every combination of the options their statements test: the flash
// basis (every basis but "SmoothEquation" takes one branch), property mode, polymer flag, stability
// check, K-value option and its basis. The sanitizer and Windows legs take every fifth combination.
TEST(HostCheck, LiquidLiquidSplitsUnderEveryOptionCombination) {
    const std::vector<std::vector<std::string>> options = {
        {"FLASHBASIS=Equation", "FLASHBASIS=SmoothEquation"},
        {"PROPMODE=Rigorous", "PROPMODE=Local"},
        {"POLYMERPROP=No", "POLYMERPROP=Yes"},
        {"LLSTABILITYCHECK=On", "LLSTABILITYCHECK=Off"},
        {"KLLSPEC=KLL correlation", "KLLSPEC=Property method", "KLLSPEC=Property method, rigorous"},
        {"KLLBASIS=Mole", "KLLBASIS=Mass", "KLLBASIS=StdVol"}};
    const int combinations = 2 * 2 * 2 * 2 * 3 * 3, stride = TESSEL_FLAG_PAIRS == 1 ? 5 : 1;
    std::vector<std::pair<std::vector<std::string>, std::string>> runs;
    for (int k = 0; k < combinations; k += stride) {
        std::vector<std::string> args = {"check", "PROPS_LLE", "PROPS_LLE_EXT", "--components", "ETHANOL,PROPANE"};
        for (int rest = k; const std::vector<std::string>& values : options) {
            args.insert(args.end(), {"--set", values[size_t(rest) % values.size()]});
            rest /= int(values.size());
        }
        runs.push_back({args, "PROPS_LLE: ok\nPROPS_LLE_EXT: ok\n"});
    }
    ExpectEachOk(runs);
}

// The split over ethanol and propane writes 3n + 17 equations in groups 1 to 7, the stability fit's
// three on DSID, LOCK1 and LOCK2; the variant writes the same programs.
TEST(HostDescribe, LiquidLiquidSplitAndItsVariantWriteTheSamePrograms) {
    auto described = [](const std::string& type) {
        Result run = Host({"describe", type, "--components", "ETHANOL,PROPANE", "--json"});
        EXPECT_EQ(run.status, 0) << run.err;
        return json::parse(run.out);
    };
    const json own = described("PROPS_LLE"), variant = described("PROPS_LLE_EXT");
    EXPECT_EQ(own["equationCount"], 23);
    ASSERT_EQ(own["equations"].size(), 23u);
    std::set<int> groups;
    std::vector<std::string> fit;
    for (const json& e : own["equations"]) {
        groups.insert(e["group"].get<int>());
        if (e["name"] == "Loc_lle_par") fit.push_back(e["program"].get<std::string>().substr(0, 6));
    }
    EXPECT_EQ(groups, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(fit, (std::vector<std::string>{"DSID T", "LOCK1 ", "LOCK2 "}));
    ASSERT_EQ(variant["equations"].size(), own["equations"].size());
    for (size_t k = 0; k < own["equations"].size(); ++k)
        for (const char* field : {"name", "group", "program"})
            EXPECT_EQ(variant["equations"][k][field], own["equations"][k][field]) << k << " " << field;
}

// The chemistry with a salt reaction and a dissociation given member by member, array elements
// included (they exist only after the first sizing): the derived reactants and products, the
// reactions of each component; it checks under both formulations and statuses.
TEST(HostDescribe, ChemistryDerivesItsReactionSetsFromTheGivenReactions) {
    const std::vector<std::string> given = {
        "describe", "CHEMISTRY", "--components", "WATER,NA+,CL-,NACL,H+,OH-", "--set", "NRXN=1,2", "--set", "NSRXN=1",
        "--set", "RXN_TYPE(1)=Salt", "--set", "REAC(1)=NACL", "--set", "PROD(1)=NA+,CL-", "--set",
        "STOIC(1,\"NACL\")=-1", "--set", "STOIC(1,\"NA+\")=1", "--set", "STOIC(1,\"CL-\")=1", "--set",
        "CTYPE(\"NACL\")=Salt", "--set", "CTYPE(\"NA+\")=Ion", "--set", "CTYPE(\"CL-\")=Ion", "--set",
        "RXN_TYPE(2)=Dis", "--set", "REAC(2)=WATER", "--set", "PROD(2)=H+,OH-", "--set", "STOIC(2,\"WATER\")=-1",
        "--set", "STOIC(2,\"H+\")=1", "--set", "STOIC(2,\"OH-\")=1"};
    Result run = Host(given);
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* line : {"P1(1).VALUE = {\"NA+\", \"CL-\"}", "R1(1).VALUE = {}", "R1(2).VALUE = {\"WATER\"}",
                             "P1(2).VALUE = {\"H+\", \"OH-\"}", "GENARRAY(2,\"OH-\").VALUE = 2",
                             "RXNSET(\"NACL\").VALUE = {1}", "RXNSET(\"WATER\").VALUE = {2}"}) {
        std::string squeezed;
        for (std::istringstream in(run.out); std::getline(in, squeezed);) {
            std::string words, w;
            for (std::istringstream ws(squeezed); ws >> w;) words += (words.empty() ? "" : " ") + w;
            if (words.starts_with(line)) break;
            squeezed.clear();
        }
        EXPECT_FALSE(squeezed.empty()) << line;
    }
    for (const char* method : {"Log", "NoLog"})
        for (const char* status : {"On", "Off"}) {
            Result check = Host({"check", "CHEMISTRY", "--components", "A,B", "--set", "NRXN=1", "--set",
                                 std::string("METHOD=") + method, "--set", std::string("STATUS=") + status});
            EXPECT_EQ(check.status, 0) << check.err;
            EXPECT_EQ(check.out, "CHEMISTRY: ok\n");
        }
    Result unknown = Host({"describe", "CHEMISTRY", "--components", "A", "--set", "REAC(7)=A"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("no member REAC(7)"), std::string::npos) << unknown.err;
}

// The electrolyte flash over brine with its salt reaction given through its chemistry reference:
// the salt's own equations; it checks under every value of its options.
// A configuration filled through --set, driven itself or through a model's structure reference:
// its records are sized and assigned with it, their references stand for its members (the property
// option reaches each reaction's record), and a model reads the records' stoichiometry.
TEST(HostDescribe, ReactionConfigurationIsDrivenWithItsRecords) {
    Result cfg = Host({"describe", "ZELRXNCFG", "--components", "A", "--set", "RXNSET=R1", "--set", "PROPOPTION=Simple",
                       "--set", "RXNPARAM(\"R1\").RXNCLASS=Equil", "--set", "RXNPARAM(\"R1\").KEQMETHOD=Rigorous",
                       "--json"});
    ASSERT_EQ(cfg.status, 0) << cfg.err;
    const json c = json::parse(cfg.out);
    std::set<std::string> resolved;
    for (const json& r : c["resolved"]) resolved.insert(r["member"].get<std::string>() + " " + r["to"].get<std::string>());
    EXPECT_TRUE(resolved.contains("RXNPARAM(\"R1\").PROPOPTION QX_PROPMODETYPE PROPOPTION"));
    std::set<std::string> assigned;
    for (const json& a : c["assignments"]) assigned.insert(a["target"].get<std::string>() + "@" + std::to_string(a["ordinal"].get<int>()));
    // The correlation's coefficients exist under the simple option with the rigorous method.
    EXPECT_TRUE(assigned.contains("RXNPARAM(\"R1\").KEQCOEF(1,4)@34"));

    // A concentration type and the stoichiometry given too: the active phases and the concentration
    // types follow from them, the reactions are counted.
    Result full = Host({"describe", "ZELRXNCFG", "--components", "A,B", "--set", "RXNSET=R1", "--set",
                        "RXNPARAM(\"R1\").RXNCLASS=PowerLaw", "--set", "RXNPARAM(\"R1\").REACTANTS=A", "--set",
                        "RXNPARAM(\"R1\").PRODUCTS=B", "--set", "NCONCTYPE=1", "--set", "ACTIVECONCTYPE(1,1)=Vapor",
                        "--set", "ACTIVECONCTYPE(1,2)=Molarity", "--set", "CSTOICH(\"Vapor\",\"A\").ACTIVERXN=R1", "--set",
                        "CSTOICH(\"Vapor\",\"B\").ACTIVERXN=R1", "--set", "CSTOICH(\"Vapor\",\"A\").COEF(\"R1\")=-1",
                        "--set", "CSTOICH(\"Vapor\",\"B\").COEF(\"R1\")=1", "--json"});
    ASSERT_EQ(full.status, 0) << full.err;
    std::map<std::string, json> last;
    const json f = json::parse(full.out);
    for (const json& a : f["assignments"]) last[a["target"].get<std::string>()] = a["value"];
    EXPECT_EQ(last["ACTIVEPHASE"], json::array({"Vapor"}));
    EXPECT_EQ(last["CONCTYPESET"], json::array({1}));
    EXPECT_EQ(last["NRXN"], 1);

    Result heat = Host({"describe", "CALCDHRXN", "--components", "A,B,C", "--set", "IRXNCFG.RXNSET=R1", "--set",
                        "IRXNCFG.RXNPARAM(\"R1\").REACTANTS=A,B", "--set", "IRXNCFG.RXNPARAM(\"R1\").PRODUCTS=C",
                        "--set", "IRXNCFG.CSTOICH(\"Vapor\",\"A\").ACTIVERXN=R1", "--set",
                        "IRXNCFG.CSTOICH(\"Vapor\",\"B\").ACTIVERXN=R1", "--set",
                        "IRXNCFG.CSTOICH(\"Vapor\",\"C\").ACTIVERXN=R1", "--set",
                        "IRXNCFG.CSTOICH(\"Vapor\",\"C\").COEF(\"R1\")=1", "--json"});
    ASSERT_EQ(heat.status, 0) << heat.err;
    std::vector<std::string> names;
    const json h = json::parse(heat.out);
    for (const json& e : h["equations"]) names.push_back(e["name"].get<std::string>());
    EXPECT_EQ(names, (std::vector<std::string>{"QX_Eqn1", "QX_Eqn2", "QX_Eqn3", "QX_Eqn3", "QX_Eqn4", "QX_Eqn5", "QX_Eqn6",
                                               "QX_Eqn6", "QX_Eqn9", "QX_Eqn10", "QX_Eqn15"}));
    Result never = Host({"describe", "CALCDHRXN", "--set", "IRXNCFG.RXNPARAM(\"R9\").PHASE=Liquid"});
    EXPECT_EQ(never.status, 2);
}

// The concentration submodels described alone: a path into an element the stand-in array of a
// reference lacks adds it (the configuration model of ICFG, the reaction model's phase data and the
// concentration submodels), so the molality pairs find the water's molar weight and the phase data
// model finds its phase's values; a path into an element nothing adds is refused. They check under
// every basis.
TEST(HostDescribe, ConcentrationModelsOverStandInElements) {
    const std::vector<std::vector<std::string>> runs = {
        {"describe", "MF2CONC", "--components", "Water,A", "--set", "CBASIS=Molality", "--set",
         "IRXNCFGMODEL(1).MWS(\"Water\")=18.015", "--json"},
        {"describe", "CALCCONC", "--components", "A,B", "--set", "IRXNCFG.NCONCTYPE=2", "--set",
         "IRXNCFG.ACTIVECONCTYPE(1,1)=Vapor", "--set", "IRXNCFG.ACTIVECONCTYPE(1,2)=Molarity", "--set",
         "IRXNCFG.ACTIVECONCTYPE(2,1)=Liquid", "--set", "IRXNCFG.ACTIVECONCTYPE(2,2)=Mole gamma", "--set",
         "DRVFORCE(1).CBASIS=Molarity", "--set", "DRVFORCE(2).CBASIS=Mole gamma", "--set", "RHO(\"Vapor\")=0.04",
         "--set", "RHO(\"Liquid\")=9", "--set", "MW(\"Vapor\")=30", "--set", "MW(\"Liquid\")=60", "--set",
         "Z(\"Vapor\",\"A\")=0.5", "--set", "Z(\"Liquid\",\"A\")=0.1", "--set", "Z(\"Vapor\",\"B\")=0.5",
         "--json"},
        {"describe", "MF2CONC", "--components", "Water,A", "--set", "CBASIS=Molality", "--set",
         "IRXNCFGMODEL(1).MWS(\"Q\")=1"},
    };
    const std::vector<Result> results = Hosts(runs);
    auto names = [](const Result& r) {
        std::vector<std::string> out;
        const json d = json::parse(r.out);
        for (const json& e : d["equations"]) out.push_back(e["name"].get<std::string>());
        return out;
    };
    ASSERT_EQ(results[0].status, 0) << results[0].err;
    EXPECT_EQ(names(results[0]), (std::vector<std::string>{"QX_Eqn4", "QX_Eqn5", "QX_Eqn4", "QX_Eqn5"}));
    ASSERT_EQ(results[1].status, 0) << results[1].err;
    EXPECT_EQ(names(results[1]), (std::vector<std::string>{"QX_Eqn1", "QX_Eqn2", "QX_Eqn2", "QX_Eqn3", "QX_Eqn1",
                                                           "QX_Eqn2", "QX_Eqn2", "QX_Eqn3"}));
    EXPECT_EQ(results[2].status, 2);
    EXPECT_THAT(results[2].err, HasSubstr("no member IRXNCFGMODEL(1).MWS(\"Q\")"));

    std::vector<std::pair<std::vector<std::string>, std::string>> checks;
    for (const char* basis : {"Mole fraction", "Mass fraction", "Molarity", "Molality", "Partial pressure",
                              "Mass concentration", "Mole gamma", "Molal gamma", "Fugacity", "Activity"})
        for (const char* phase : {"Vapor", "Liquid"})
            checks.push_back({{"check", "MF2CONC", "--components", "Water,A", "--set", std::string("CBASIS=") + basis,
                               "--set", std::string("PHASE=") + phase, "--set", "IRXNCFGMODEL(1).MWS(\"A\")=40"},
                              "MF2CONC: ok\n"});
    const std::vector<std::string> vapour = {"check", "CALCCONC", "--components", "A,B", "--set", "IRXNCFG.NCONCTYPE=1",
                                             "--set", "DRVFORCE(1).CBASIS=Molarity", "--set", "RHO(\"Vapor\")=0.04",
                                             "--set", "MW(\"Vapor\")=30", "--set", "Z(\"Vapor\",\"A\")=0.5",
                                             "--set", "Z(\"Vapor\",\"B\")=0.5"};
    auto with = [&](std::vector<std::string> tail) {
        std::vector<std::string> run = vapour;
        run.insert(run.end(), tail.begin(), tail.end());
        return run;
    };
    checks.push_back({with({"--set", "IRXNCFG.ACTIVECONCTYPE(1,1)=Vapor"}), "CALCCONC: ok\n"});
    ExpectEachOk(checks);
    // A concentration type with no phase, or one the reaction model's arrays do not hold, leaves its
    // submodel's phase data to nothing: the check fails with the library's words.
    ExpectEachOkOrRefused("CALCCONC", {vapour, with({"--set", "IRXNCFG.ACTIVECONCTYPE(1,1)=Liquid"})},
                          {"RHO has no element \"\"", "RHO has no element \"Liquid\""});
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

// The equilibrium constant described alone: the reaction's name and its configuration through
// --set, its constants added to the stand-in arrays; it checks under each route.
TEST(HostDescribe, EquilibriumConstantOverAStandInReaction) {
    Result run = Host({"describe", "CALCKEQ", "--components", "A,B", "--set", "IRXN=R1", "--set", "IRXNCFG.RXNSET=R1",
                       "--set", "IRXNCFG.RXNPARAM(\"R1\").RXNCLASS=Equil", "--set", "KEQ(\"R1\")=2", "--set",
                       "LNKEQ(\"R1\")=0.7", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> names;
    const json d = json::parse(run.out);
    for (const json& e : d["equations"]) names.push_back(e["name"].get<std::string>());
    EXPECT_EQ(names, (std::vector<std::string>{"QX_Eqn1", "LnKeqTermCorr", "KeqTermCorr"}));

    std::vector<std::pair<std::vector<std::string>, std::string>> checks;
    for (const char* method : {"Correlation", "Rigorous"})
        for (const char* ions : {"No", "Yes"})
            checks.push_back({{"check", "CALCKEQ", "--components", "A,B", "--set", "IRXN=R1", "--set",
                               "IRXNCFG.RXNSET=R1", "--set", "IRXNCFG.RXNPARAM(\"R1\").RXNCLASS=Equil", "--set",
                               std::string("IRXNCFG.RXNPARAM(\"R1\").KEQMETHOD=") + method, "--set",
                               std::string("IRXNCFG.RXNPARAM(\"R1\").HASIONS=") + ions, "--set", "KEQ(\"R1\")=2",
                               "--set", "LNKEQ(\"R1\")=0.7"},
                              "CALCKEQ: ok\n"});
    ExpectEachOk(checks);
}

// The power-law rate described alone: the reaction, its configuration, the configuration model's
// power method and the reaction model's elements through --set. It shows the rate constant, power,
// driving-force, reverse and rate equations and starts CONCUSER from the concentration given; it
// checks under each option.
TEST(HostDescribe, PowerLawRateOverAStandInReaction) {
    const std::vector<std::string> reaction = {
        "--components", "A,B,C", "--set", "IRXN=R1", "--set", "IRXNCFG.RXNSET=R1", "--set",
        "IRXNCFG.RXNPARAM(\"R1\").ACTIVECOMPS=A,B", "--set", "IRXNCFG.RXNPARAM(\"R1\").PRODUCTS=C", "--set", "ICFG=1",
        "--set", "IRXNCONCTYPE=1", "--set", "DRVFORCE(1).CONC(\"A\")=2", "--set", "K(\"R1\")=1", "--set", "KREV(\"R1\")=0",
        "--set", "KEQ(\"R1\")=2", "--set", "LNKEQ(\"R1\")=0.7", "--set", "DRVFORCETERM(\"R1\")=1", "--set",
        "DRVFORCETERMREV(\"R1\")=0", "--set", "RATE(\"R1\")=0", "--set", "HOLDUP(\"Vapor\")=0.5", "--set",
        "CATEFF(\"Vapor\")=1"};
    auto with = [&](std::vector<std::string> head, const std::vector<std::string>& options) {
        head.insert(head.end(), reaction.begin(), reaction.end());
        head.insert(head.end(), options.begin(), options.end());
        return head;
    };
    Result run = Host(with({"describe", "POWERLAWRXNRATE"},
                           {"--set", "IRXNCFG.RXNPARAM(\"R1\").REVERSIBLE=Yes", "--set",
                            "IRXNCFGMODEL(1).POWMETHOD=Standard", "--json"}));
    ASSERT_EQ(run.status, 0) << run.err;
    const json d = json::parse(run.out);
    // Its own equations, then its equilibrium-constant submodel's under that model's path.
    std::vector<std::string> names, submodel;
    for (const json& e : d["equations"])
        (e.contains("model") ? submodel : names).push_back(e.value("model", "") + e["name"].get<std::string>());
    EXPECT_EQ(names, (std::vector<std::string>{"RateConstant", "QX_Eqn6", "QX_Eqn6", "QX_Eqn6", "QX_Eqn8", "QX_Eqn8",
                                               "DFTerm", "QX_Eqn14", "QX_Eqn15", "QX_Eqn16", "QX_Eqn17", "QX_Eqn17",
                                               "QX_Eqn17", "DFTermrev", "ReactionRate"}));
    EXPECT_EQ(submodel, (std::vector<std::string>{"EQUILCALC(1)QX_Eqn1", "EQUILCALC(1)LnKeqTermCorr",
                                                  "EQUILCALC(1)KeqTermCorr"}));
    bool started = false;
    for (const json& a : d["assignments"])
        started = started || (a["target"] == "CONCUSER(\"A\")" && a["attribute"] == "VALUE" && a["ordinal"] == 19 &&
                               a["value"] == 2.0 && a["applied"] == true);
    EXPECT_TRUE(started);

    std::vector<std::pair<std::vector<std::string>, std::string>> checks;
    for (const char* method : {"Standard", "Procedure"})
        for (const char* reversible : {"No", "Yes"})
            for (const char* reverse : {"Automatic", "User-Specified"})
                checks.push_back({with({"check", "POWERLAWRXNRATE"},
                                       {"--set", std::string("IRXNCFGMODEL(1).POWMETHOD=") + method, "--set",
                                        std::string("IRXNCFG.RXNPARAM(\"R1\").REVERSIBLE=") + reversible, "--set",
                                        std::string("IRXNCFG.RXNPARAM(\"R1\").REVPARAMCALC=") + reverse}),
                                  "POWERLAWRXNRATE: ok\n"});
    checks.push_back({with({"check", "POWERLAWRXNRATE"},
                           {"--set", "IRXNCFG.RXNPARAM(\"R1\").CBASIS=Partial pressure", "--set",
                            "IRXNCFG.RXNPARAM(\"R1\").PRESUNIT=N/sqm", "--set", "IRXNCFG.RXNPARAM(\"R1\").RBASIS=Cat-Wt",
                            "--set", "IRXNCFG.RXNPARAM(\"R1\").PHASE=Vapor", "--set", "IRXNCFGMODEL(1).POWMETHOD=Standard"}),
                      "POWERLAWRXNRATE: ok\n"});
    ExpectEachOk(checks);
}

// LHHW kinetics: the rate described alone over a stand-in reaction with two adsorption terms (A; B
// and C). It shows the concentration, adsorption, rate constant, power, driving-force, reverse and
// rate equations and starts the adsorption factors from the concentrations given; it checks under
// each option, without terms included.
TEST(HostDescribe, LhhwRateOverAStandInReaction) {
    const std::string r = "IRXNCFG.RXNPARAM(\"R1\").", l = r + "LHHW(1).";
    const std::vector<std::string> reaction = {
        "--components", "A,B,C", "--set", "IRXN=R1", "--set", "IRXNCFG.RXNSET=R1", "--set", r + "RXNCLASS=LHHW",
        "--set", r + "ACTIVECOMPS=A,B", "--set", r + "PRODUCTS=C", "--set", "ICFG=1", "--set", "IRXNCONCTYPE=1",
        "--set", "DRVFORCE(1).CONC(\"A\")=2", "--set", "DRVFORCE(1).CONC(\"B\")=0.5", "--set",
        "DRVFORCE(1).CONC(\"C\")=0.25", "--set", "K(\"R1\")=1", "--set", "KREV(\"R1\")=0", "--set", "KEQ(\"R1\")=2",
        "--set", "LNKEQ(\"R1\")=0.7", "--set", "DRVFORCETERM(\"R1\")=1", "--set", "DRVFORCETERMREV(\"R1\")=0", "--set",
        "RATE(\"R1\")=0", "--set", "HOLDUP(\"Vapor\")=0.5", "--set", "CATEFF(\"Vapor\")=1", "--set",
        l + "ADS_POWER=2"};
    const std::vector<std::string> two = {
        "--set", l + "NADSTERM=2", "--set", l + "ADSPARAM(1).ACTIVECOMPS=A", "--set", l + "ADSPARAM(1).EXPONENT(\"A\")=1",
        "--set", l + "ADSPARAM(2).ACTIVECOMPS=B,C", "--set", l + "ADSPARAM(2).EXPONENT(\"B\")=2", "--set",
        l + "ADSPARAM(2).EXPONENT(\"C\")=1"};
    auto with = [&](std::vector<std::string> head, const std::vector<std::string>& terms,
                    const std::vector<std::string>& options) {
        for (const auto* part : {&reaction, &terms, &options}) head.insert(head.end(), part->begin(), part->end());
        return head;
    };
    Result run = Host(with({"describe", "LHHWRXNRATE"}, two,
                           {"--set", r + "REVERSIBLE=Yes", "--set", "IRXNCFGMODEL(1).POWMETHOD=Standard", "--json"}));
    ASSERT_EQ(run.status, 0) << run.err;
    const json d = json::parse(run.out);
    std::vector<std::string> names, submodel;
    for (const json& e : d["equations"])
        (e.contains("model") ? submodel : names).push_back(e.value("model", "") + e["name"].get<std::string>());
    EXPECT_EQ(names, (std::vector<std::string>{"QX_Eqn1", "QX_Eqn1", "QX_Eqn1", "LnKadsTerm", "KadsTerm", "LnKadsTerm",
                                               "KadsTerm", "QX_Eqn4", "QX_Eqn4", "QX_Eqn4", "AdsExpressTerm",
                                               "RateConstant", "QX_Eqn13", "QX_Eqn13", "DFTerm", "QX_Eqn19", "QX_Eqn20",
                                               "QX_Eqn21", "QX_Eqn22", "QX_Eqn22", "QX_Eqn22", "DFTermrev",
                                               "ReactionRate"}));
    EXPECT_EQ(submodel, (std::vector<std::string>{"EQUILCALC(1)QX_Eqn1", "EQUILCALC(1)LnKeqTermCorr",
                                                  "EQUILCALC(1)KeqTermCorr"}));
    // B^2 of term 2 from CONC("B") 0.5.
    bool started = false;
    for (const json& a : d["assignments"])
        started = started || (a["target"] == "ADSCOMPDRVFORCETERM(2,\"B\")" && a["attribute"] == "VALUE" &&
                               a["ordinal"] == 29 && a["value"] == 0.25 && a["applied"] == true);
    EXPECT_TRUE(started);

    std::vector<std::pair<std::vector<std::string>, std::string>> checks;
    for (const char* method : {"Standard", "Procedure"})
        for (const char* reversible : {"No", "Yes"})
            for (const char* reverse : {"Automatic", "User-Specified"})
                checks.push_back({with({"check", "LHHWRXNRATE"}, two,
                                       {"--set", std::string("IRXNCFGMODEL(1).POWMETHOD=") + method, "--set",
                                        r + "REVERSIBLE=" + reversible, "--set", r + "REVPARAMCALC=" + reverse}),
                                  "LHHWRXNRATE: ok\n"});
    const std::vector<std::string> scaled = {"--set", r + "CBASIS=Partial pressure", "--set", r + "PRESUNIT=N/sqm",
                                             "--set", r + "RBASIS=Cat-Wt", "--set", r + "PHASE=Vapor",
                                             "--set", "IRXNCFGMODEL(1).POWMETHOD=Standard"};
    const std::vector<std::vector<std::string>> counts = {two, {"--set", l + "NADSTERM=0"}, {"--set", l + "NADSTERM=-1"}};
    for (const std::vector<std::string>& terms : counts)
        checks.push_back({with({"check", "LHHWRXNRATE"}, terms, scaled), "LHHWRXNRATE: ok\n"});
    ExpectEachOk(checks);
}

TEST(HostDescribe, ElectrolyteFlashOverBrineWritesTheSaltEquations) {
    const std::vector<std::string> brine = {
        "--components", "WATER,NA+,CL-,NACL", "--set", "CHEM.NRXN=1", "--set", "CHEM.NSRXN=1", "--set",
        "CHEM.RXN_TYPE(1)=Salt", "--set", "CHEM.REAC(1)=NACL", "--set", "CHEM.PROD(1)=NA+,CL-", "--set",
        "CHEM.STOIC(1,\"NACL\")=-1", "--set", "CHEM.STOIC(1,\"NA+\")=1", "--set", "CHEM.STOIC(1,\"CL-\")=1", "--set",
        "CHEM.CTYPE(\"NACL\")=Salt", "--set", "CHEM.CTYPE(\"NA+\")=Ion", "--set", "CHEM.CTYPE(\"CL-\")=Ion", "--set",
        "CHEM.CSALT(\"NACL\")=1"};
    std::vector<std::string> args = {"describe", "PROPS_EFLASH", "--set", "VALIDPHASES=Liquid-Only", "--json"};
    args.insert(args.end(), brine.begin(), brine.end());
    Result run = Host(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const json d = json::parse(run.out);
    std::set<std::string> names;
    for (const json& e : d["equations"]) names.insert(e["name"].get<std::string>());
    for (const char* name : {"True_comp_salt", "Salt_comp_one", "QX_Eqn36", "SaltEquilibrium", "Liq_salt_comp"})
        EXPECT_TRUE(names.contains(name)) << name;
    EXPECT_EQ(d["equationCount"], 36);

    const std::vector<std::pair<std::string, std::vector<std::string>>> options = {
        {"VALIDPHASES", {"Liquid-Only", "Solid-Only", "Vapor-Liquid", "Vapor-Liquid-Liquid", "Vapor-Only"}},
        {"FLASHBASIS", {"Equation", "SmoothEquation", "ProcedurePV"}},
        {"EFFTYPE", {"Murphree", "Vaporization"}},
        {"ENTROPYCALCULATION", {"No", "Yes"}},
        {"MATERIALBALANCE", {"No", "Yes"}},
        {"ENERGYBALANCE", {"No", "Yes"}},
        {"APPROXSOLIDDEN", {"No", "Yes"}},
        {"TCRXNS", {"No", "Yes"}}};
    for (const auto& [option, values] : options)
        for (const std::string& value : values) {
            std::vector<std::string> check = {"check", "PROPS_EFLASH", "PROPS_EFLASH_EXT", "--set", option + "=" + value};
            check.insert(check.end(), brine.begin(), brine.end());
            Result ok = Host(check);
            EXPECT_EQ(ok.status, 0) << Joined(check) << "\n" << ok.err;
            EXPECT_EQ(ok.out, "PROPS_EFLASH: ok\nPROPS_EFLASH_EXT: ok\n") << Joined(check);
        }
}

// The variant on the driver's enclosing model writes the twin's programs, its unnamed statements
// numbered one lower and without the vapour-only entropy call; its assignments add the activity
// coefficients as 29 and 30, number the twin's from 29 on two higher and leave the extents at 0.
TEST(HostDescribe, ElectrolyteFlashVariantWritesTheTwinsPrograms) {
    auto described = [](const std::string& type, const std::string& phases) {
        Result run = Host({"describe", type, "--components", "WATER,NA+,CL-,NACL", "--set", "VALIDPHASES=" + phases,
                           "--set", "ENTROPYCALCULATION=Yes", "--set", "TCRXNS=Yes", "--set", "CHEM.NRXN=1", "--set",
                           "CHEM.REAC(1)=NACL", "--set", "CHEM.PROD(1)=NA+,CL-", "--set",
                           "CHEM.STOIC(1,\"NACL\")=-1", "--set", "CHEM.STOIC(1,\"NA+\")=1", "--set",
                           "CHEM.NSRXN=1", "--set", "CHEM.RXN_TYPE(1)=Salt", "--set", "CHEM.CTYPE(\"NACL\")=Salt", "--set",
                           "CHEM.CSALT(\"NACL\")=1", "--json"});
        EXPECT_EQ(run.status, 0) << run.err;
        return json::parse(run.out);
    };
    for (const std::string phases : {"Vapor-Liquid", "Liquid-Only", "Vapor-Only"}) {
        SCOPED_TRACE(phases);
        const json twin = described("PROPS_EFLASH", phases), variant = described("PROPS_EFLASH_EXT", phases);
        std::vector<std::string> expected, written;
        for (const json& e : twin["equations"]) {
            std::string name = e["name"];
            if (name == "Rig_entr_mol_vap" && phases == "Vapor-Only") continue;
            for (auto [from, to] : {std::pair{"QX_Eqn35", "QX_Eqn34"}, {"QX_Eqn36", "QX_Eqn35"}, {"QX_Eqn63", "QX_Eqn62"}})
                if (name == from) name = to;
            expected.push_back(name + " " + e["program"].get<std::string>());
        }
        for (const json& e : variant["equations"])
            written.push_back(e["name"].get<std::string>() + " " + e["program"].get<std::string>());
        EXPECT_EQ(written, expected);
    }
    const json variant = described("PROPS_EFLASH_EXT", "Liquid-Only");
    std::set<int> numbers;
    for (const json& a : variant["assignments"]) {
        numbers.insert(a["ordinal"].get<int>());
        if (a["ordinal"] == 30) {
            EXPECT_EQ(a["value"].get<double>(), 1e30);
        }
    }
    EXPECT_TRUE(numbers.contains(29) && numbers.contains(30) && numbers.contains(31));
    EXPECT_FALSE(numbers.contains(86));
    EXPECT_EQ(*numbers.rbegin(), 85);
}

// The four splits read and as JSON, with and without water: the procedure equations show their
// calls and labels, the variants their references resolved to the stand-in enclosing model.
TEST(HostDescribe, LiquidSplitsShowTheirCallsAndReferences) {
    for (const std::string type : {"PROPS_LWE", "PROPS_LWE_EXT", "PROPS_LLE", "PROPS_LLE_EXT"})
        for (const char* components : {"A,B,Water", "A,B,C"}) {
            SCOPED_TRACE(type + " over " + components);
            Result text = Host({"describe", type, "--components", components});
            ASSERT_EQ(text.status, 0) << text.err;
            EXPECT_NE(text.out.find("[1]"), std::string::npos);
            Result run = Host({"describe", type, "--components", components, "--json"});
            ASSERT_EQ(run.status, 0) << run.err;
            const json d = json::parse(run.out);
            int calls = 0, references = 0;
            for (const json& e : d["equations"]) calls += e.contains("site");
            for (const json& r : d["resolved"]) references += r["kind"] == "reference";
            EXPECT_GT(calls, 0);
            EXPECT_EQ(references > 0, type.ends_with("_EXT"));
        }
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
    std::vector<std::pair<std::vector<std::string>, std::string>> runs;
    int k = 0;
    for (const std::string phases : {"Vapor-Only", "Liquid-Only", "Liquid-FreeWater", "Vapor-Liquid",
                                     "Vapor-Liquid-FreeWater", "Vapor-Liquid-Liquid", "Solid-Only"})
        for (const std::string phase : {"Total", "Vapor", "Liquid", "1st liquid", "2nd liquid"}) {
            ++k;
            for (int i = 0; i < pairs; ++i) {
                const auto& [calc, polymer] = flags[(k + i) % 4];
                std::vector<std::string> args = {"check", "STRMSENSOR", "--components",
                                                 (k + i) % 5 ? "Water,Benzene,Methane" : "", "--set",
                                                 "PROPERTYLIST=" + all, "--set", "VALIDPHASES=" + phases, "--set",
                                                 "PROPPHASE=" + phase, "--set", "CALCPHASEPROPS=" + calc, "--set",
                                                 "POLYMER_IN_STREAM=" + polymer, "--set", "SEGMENTS=S1,S2"};
                runs.push_back({args, "STRMSENSOR: ok\n"});
            }
        }
    ExpectEachOk(runs);
}

// A viscosity request flashes the stream: the two-phase flash switched on in the second filling of its
// index set, its flash basis the sensor's (its own assignment recorded, not applied), the ties on the
// run's components, then the vapour and liquid viscosities.
TEST(HostDescribe, StreamSensorFlashesForAViscosityRequest) {
    Result run = Host({"describe", "STRMSENSOR", "--components", "A,B", "--set", "PROPERTYLIST=Dynamic Viscosity",
                       "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const json d = json::parse(run.out);
    std::vector<std::string> sets, bases;
    bool doflash = false;
    for (const json& a : d["assignments"]) {
        if (a["target"] == "DOFLASH") doflash = a["value"] == true;
        if (a["target"] == "QX_PFLASH2_SET1") sets.push_back(a["value"].dump() + " pass " + a["pass"].dump());
        if (a["target"] == "PFLASH2(1).FLASHBASIS")
            bases.push_back(a["value"].get<std::string>() + (a["applied"] == true ? "" : " (not applied)"));
    }
    EXPECT_TRUE(doflash);
    EXPECT_THAT(sets, ::testing::ElementsAre("[1] pass 0", "[1] pass 1"));
    EXPECT_THAT(bases, ::testing::ElementsAre("ProcedurePH", "Equation (not applied)"));
    std::vector<std::string> names;
    for (const json& e : d["equations"])
        if (!e.contains("model")) names.push_back(e["name"]);
    EXPECT_THAT(names, ::testing::ElementsAre("QX_Eqn2", "QX_Eqn3", "QX_Eqn3", "QX_Eqn35", "QX_Eqn36", "QX_Eqn37",
                                              "QX_Eqn37", "QX_Eqn38", "QX_Eqn38", "QX_Eqn39", "QX_Eqn39", "QX_Eqn40",
                                              "QX_Eqn41", "QX_Eqn42", "QX_Eqn43", "QX_Eqn44", "QX_Eqn45", "QX_Eqn46",
                                              "QX_Eqn47", "QX_Eqn48", "QX_Eqn126", "QX_Eqn128"));
    EXPECT_EQ(d["equations"][5]["program"], "Subtract PFLASH2(1).Z(\"A\") Z(\"A\")");
    EXPECT_EQ(d["equations"][3]["program"], "Subtract PFLASH2(1).T TFLASH");

    Result text = Host({"describe", "STRMSENSOR", "--components", "A,B", "--set", "PROPERTYLIST=Dynamic Viscosity"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("not applied: given by the model holding it"), std::string::npos);
}

// Every model of the tree writes its equations, the type first: the flash a viscosity request switches
// on follows the sensor's own under its path, its groups after the sensor's; the readable form gives it
// a section, and check checks it too.
TEST(HostDescribe, EveryModelOfTheTreeWritesItsEquationsUnderItsPath) {
    const std::vector<std::string> args = {"STRMSENSOR", "--components", "A,B", "--set", "PROPERTYLIST=Dynamic Viscosity"};
    std::vector<std::vector<std::string>> runs = {{"describe", "--json"}, {"describe"}, {"check"}};
    for (auto& run : runs) run.insert(run.begin() + 1, args.begin(), args.end());
    const std::vector<Result> results = Hosts(runs);
    for (const Result& r : results) ASSERT_EQ(r.status, 0) << r.err;
    const json d = json::parse(results[0].out);
    int ownLast = 0, flashFirst = INT32_MAX, own = 0, flash = 0;
    bool ownFirst = true;
    for (const json& e : d["equations"]) {
        if (!e.contains("model")) {
            EXPECT_TRUE(ownFirst) << "the type's own come first";
            ownLast = std::max(ownLast, e["group"].get<int>());
            ++own;
            continue;
        }
        ownFirst = false;
        EXPECT_EQ(e["model"], "PFLASH2(1)");
        flashFirst = std::min(flashFirst, e["group"].get<int>());
        ++flash;
    }
    EXPECT_EQ(own, d["equationCount"]);
    EXPECT_GT(flash, 0);
    EXPECT_GT(flashFirst, ownLast) << "groups continue";
    int flashGroups = 0;
    for (const json& g : d["groups"]) flashGroups += g.value("model", "") == "PFLASH2(1)";
    EXPECT_GT(flashGroups, 0);
    EXPECT_THAT(results[1].out, ::testing::HasSubstr("\nequations of PFLASH2(1) (SetUpEquations returned " +
                                                     std::to_string(flash) + ")\n"));
    EXPECT_EQ(results[2].out, "STRMSENSOR: ok\n");
}

// The host's named component lists and run-wide options: a list takes the named list's components when
// it is given the name, whatever --components gives the lists with no name; a submodel that SetDims
// makes takes its holder's list and sees the run's options.
json DescribeJsonOf(const std::string& type, std::vector<std::string> args) {
    args.insert(args.begin(), {"describe", type});
    args.push_back("--json");
    Result run = Host(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return json::parse(run.out);
}

std::vector<std::string> TargetsStarting(const json& d, const std::string& prefix) {
    std::vector<std::string> out;
    for (const json& a : d["assignments"])
        if (a["target"].get<std::string>().starts_with(prefix) && a["attribute"] == "VALUE") out.push_back(a["target"]);
    return out;
}

TEST(HostDescribe, NamedListsTakeTheHostsListOfTheirName) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> solids, mixture;   // the elements the port assigns over each list
    } cases[] = {
        {{}, {}, {"Z(\"A\")", "Z(\"B\")"}},
        {{"--set", "NCSOLIDS=NC1", "--list", "NC1=COAL,ASH"}, {"ZM_NC(1,\"COAL\")", "ZM_NC(1,\"ASH\")"}, {"Z(\"A\")", "Z(\"B\")"}},
        {{"--set", "NCSOLIDS=nc1", "--list", "NC1=COAL", "--list", "CI1=NACL"}, {"ZM_NC(1,\"COAL\")"}, {"Z(\"A\")", "Z(\"B\")"}},
        {{"--set", "NCSOLIDS=NC2", "--list", "NC1=COAL,ASH"}, {"ZM_NC(1,\"A\")", "ZM_NC(1,\"B\")"}, {"Z(\"A\")", "Z(\"B\")"}},   // no list of that name: the run's components
        {{"--set", "NCSOLIDS=NC1", "--list", "NC1="}, {}, {"Z(\"A\")", "Z(\"B\")"}},
        // The port's own list named: --components does not reach it.
        {{"--set", "ComponentList=NC1", "--list", "NC1=COAL"}, {}, {"Z(\"COAL\")"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.args));
        std::vector<std::string> args = {"--components", "A,B", "--set", "NCSOLID=1"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const json d = DescribeJsonOf("TVPORT", args);
        EXPECT_EQ(TargetsStarting(d, "ZM_NC("), c.solids);
        EXPECT_EQ(TargetsStarting(d, "Z("), c.mixture);
    }
    Result check = Host({"check", "TVPORT", "SOLIDPORT", "--components", "A,B", "--set", "ComponentList=NC1", "--list",
                         "NC1=COAL", "--component-option", "CAUSR1=COAL"});
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(check.out, "TVPORT: ok\nSOLIDPORT: ok\n");
}

TEST(HostDescribe, ComponentOptionsReachEveryListSubmodelsIncluded) {
    auto IndexSet = [](const json& d, const std::string& target) {
        json last;
        for (const json& a : d["assignments"])
            if (a["target"] == target) last = a["value"];
        return last;
    };
    struct Case {
        std::vector<std::string> args;
        json causr1, causr2;
    } cases[] = {
        {{}, json::array(), json::array()},
        {{"--component-option", "CAUSR1=C,A", "--component-option", "causr2="}, {"C", "A"}, json::array()},
        {{"--component-option", "CAUSR1=A,X", "--component-option", "CAUSR2=B"}, {"A"}, {"B"}},   // as far as it names components
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.args));
        std::vector<std::string> args = {"--components", "A,B,C"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const json d = DescribeJsonOf("SOLIDPORT", args);
        EXPECT_EQ(IndexSet(d, "QX_CAUSR1_SET1"), c.causr1);
        EXPECT_EQ(IndexSet(d, "QX_CAUSR2_SET1"), c.causr2);
    }
    // The sensor's property submodel, made by SetDims, takes the sensor's list, named or not, and the
    // run's option.
    struct Sub {
        std::vector<std::string> args;
        std::vector<std::string> z;
        json segments;
    } subs[] = {
        {{}, {"PFLASH2(1).Z(\"A\")", "PFLASH2(1).Z(\"B\")"}, json::array()},
        {{"--component-option", "SEGMENTS=S1,S2"}, {"PFLASH2(1).Z(\"A\")", "PFLASH2(1).Z(\"B\")"}, {"S1", "S2"}},
        {{"--set", "ComponentList=NC1", "--list", "NC1=COAL"}, {"PFLASH2(1).Z(\"COAL\")"}, json::array()},
    };
    for (const Sub& c : subs) {
        SCOPED_TRACE(Joined(c.args));
        std::vector<std::string> args = {"--components", "A,B", "--set", "VALIDPHASES=Vapor-Liquid", "--set", "CALCPHASEPROPS=Yes"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const json d = DescribeJsonOf("STRMSENSOR", args);
        EXPECT_EQ(TargetsStarting(d, "PFLASH2(1).Z("), c.z);
        EXPECT_EQ(IndexSet(d, "PFLASH2(1).SEGMENTS"), c.segments);
    }
}

// A user's value for a global wins over the type's own assignment to it, as any --set does; a
// variable's host-kept flags are reached by path, in arrays and ports held by a model too.
TEST(HostDescribe, UserValuesReachGlobalsAndHostKeptFlags) {
    const json fixed = DescribeJsonOf("TVPORT", {"--set", "NCSOLID=1", "--set", "PSDNC=1", "--set", "NINTERVALSNC=3"});
    std::vector<std::string> intervals;
    for (const json& a : fixed["assignments"])
        if (a["target"] == "NINTERVALSNC") intervals.push_back(AssignmentText(a));
    EXPECT_THAT(intervals, ElementsAre("NINTERVALSNC VALUE int 10 #15 (kept)"));
    EXPECT_EQ(TargetsStarting(fixed, "PSD_NC("), (std::vector<std::string>{"PSD_NC(1,1)", "PSD_NC(1,2)", "PSD_NC(1,3)"}));
    for (const json& a : fixed["assignments"]) {
        if (a["target"].get<std::string>().starts_with("PSD_NC(")) {
            EXPECT_DOUBLE_EQ(a["value"].get<double>(), 1.0 / 3);
        }
    }
    EXPECT_EQ(TargetsStarting(DescribeJsonOf("TVPORT", {"--set", "NCSOLID=1", "--set", "PSDNC=1"}), "PSD_NC(").size(), 10u);

    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"MATERIALPORTREV_EXT", "--set", "ZREV(\"A\").ISMATCHED=true", "--set", "F.ISMATCHED=1"},
          {"TOVANFEED", "--set", "FEED.Z(\"B\").ISMATCHED=true", "--set", "FEED.F.IsMatched=false"}}) {
        std::vector<std::string> all = {"describe"};
        all.insert(all.end(), args.begin(), args.end());
        all.insert(all.end(), {"--components", "A,B"});
        Result run = Host(all);
        EXPECT_EQ(run.status, 0) << Joined(all) << "\n" << run.err;
    }
}

// The material stream gives its chemistry reference its own empty name every round: the structure the
// first round linked is found again, so the rounds settle with one structure.
TEST(HostDescribe, AStructureReferenceNamedEmptyEveryRoundKeepsOneStructure) {
    const json d = DescribeJsonOf("MATERIALSTREAM", {"--components", "A,B"});
    std::vector<std::string> structures;
    for (const json& r : d["resolved"])
        if (r["kind"] == "structure") structures.push_back(r["member"].get<std::string>() + " " + r["to"].get<std::string>());
    EXPECT_THAT(structures, ElementsAre("CHEMISTRYNAME QX_CHEMISTRY CHEMISTRYNAME"));
    EXPECT_LT(d["rounds"].get<int>(), 10);
}

// A default feed settles in a few rounds: the second filling of the flash's index set switches the
// plain flash on, its flash basis comes from the stream, the sensor array keeps its externals map, and
// the flash's ties and the stream's equations follow.
TEST(HostDescribe, MaterialStreamFeedSettlesWithItsFlash) {
    const json d = DescribeJsonOf("MATERIALSTREAM", {"--components", "A,B,C"});
    EXPECT_LT(d["rounds"].get<int>(), 6);
    std::vector<std::string> sets, bases;
    for (const json& a : d["assignments"]) {
        if (a["target"] == "QX_PFLASH2_SET1") sets.push_back(a["value"].dump() + " pass " + a["pass"].dump());
        if (a["target"] == "PFLASH2(1).FLASHBASIS" && a["ordinal"] == 127) bases.push_back(a["value"]);
    }
    EXPECT_THAT(sets, ::testing::ElementsAre("[1] pass 0", "[1] pass 1"));
    EXPECT_THAT(bases, ::testing::ElementsAre("Equation"));
    std::vector<std::string> mapped;
    for (const json& m : d["members"])
        if (m.contains("externalsMap")) mapped.push_back(m["name"].get<std::string>() + " " + m["externalsMap"].get<std::string>());
    EXPECT_THAT(mapped, ::testing::ElementsAre("SSENSOR TSTREAM"));
    ASSERT_FALSE(d["equations"].empty());
    EXPECT_EQ(d["equations"][0]["name"], "QX_Eqn40");
    EXPECT_EQ(d["equations"][0]["program"], "Subtract PFLASH2(1).T T");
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
    std::vector<std::pair<std::vector<std::string>, std::string>> runs;
    for (const auto& c : cases) {
        std::vector<std::string> args = {"check", "MATERIALSTREAM", "--components", "METHANE,ETHANE,PROPANE"};
        args.insert(args.end(), c.begin(), c.end());
        runs.push_back({args, "MATERIALSTREAM: ok\n"});
    }
    ExpectEachOk(runs);
}

// A batch gives each invocation what it gives alone: output, errors and status, an empty argument, one
// that fails and a library error between others included.
TEST(HostBatch, EachRunGivesWhatItGivesAlone) {
    const std::vector<std::vector<std::string>> runs = {
        {"check", "WORKSTREAM"},
        {"describe", "NOSUCHTYPE"},
        {"describe", "HEATSTREAM", "--components", ""},
        {"describe", "LOGICGATE", "--set", "LOGICGA=OnDelay", "--set", "NINPUTS=0"},
        {},
        {"check", "HEATSTREAM", ""},
        {"describe", "MAINPORT", "--components", "A,B", "--json"},
    };
    const std::vector<Result> batch = Hosts(runs);
    ASSERT_EQ(batch.size(), runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(Joined(runs[i]));
        const Result alone = Host(runs[i]);
        EXPECT_EQ(batch[i].status, alone.status);
        EXPECT_EQ(batch[i].out, alone.out);
        EXPECT_EQ(batch[i].err, alone.err);
    }
    const Result missing = Host({"batch", "/nonexistent/batch"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_THAT(missing.err, HasSubstr("/nonexistent/batch"));
}

// What each line of a batch recorded is released with it: two thousand `list` lines need no more
// memory than a hundred (each recorded every port it built, some 150 kB a line). Peak sizes of the
// driver read from the system; the sanitizers keep what is freed for a while and are left out.
#if !defined(_WIN32) && !defined(__SANITIZE_ADDRESS__)
TEST(HostBatch, ListLinesReleaseWhatTheyRecorded) {
    auto peakAfter = [](size_t lines) {
        const std::vector<Result> runs = Hosts(std::vector<std::vector<std::string>>(lines, {"list"}));
        EXPECT_EQ(runs.back().status, 0) << runs.back().err;
        rusage usage{};
        getrusage(RUSAGE_CHILDREN, &usage);   // the largest child so far, in kB
        return usage.ru_maxrss;
    };
    const long few = peakAfter(100);
    const long many = peakAfter(2000);
    EXPECT_LT(many, few + 16 * 1024) << few << " kB after 100 lines";
}
#endif

// A polymer feed carrying polymer with its distribution on: the two fillings of the points' index set,
// the points' distinct values, the sites and segments from the component options, the sensor array's
// externals map.
TEST(HostDescribe, PolymerStreamShowsItsIndexSetsPointsAndSites) {
    const json d = DescribeJsonOf("POLYMERSTREAM", {"--components", "A,B,C", "--set", "DISTRIBUTION=On", "--set",
                                                    "POLYMER_IN_STREAM=Yes", "--set", "NPTSMWD=10",
                                                    "--component-option", "SITES=2", "--component-option",
                                                    "Segments=S1,S2", "--component-option", "POLY-ATT=SSFLOW"});
    EXPECT_LT(d["rounds"].get<int>(), 6);
    std::vector<std::string> points, rset, sites;
    for (const json& a : d["assignments"]) {
        if (a["target"] == "QX_RARRAY_SET1") points.push_back(a["value"].dump() + " pass " + a["pass"].dump());
        if (a["target"] == "RSET" && a["ordinal"] == 253) rset.push_back(a["value"].dump());
        if (a["target"] == "SITES" && a["ordinal"] == 160) sites.push_back(a["value"].dump());
    }
    EXPECT_THAT(points, ElementsAre("[1,2,3,4,5,6,7,8,9,10] pass 0", "[1,2,3,4,5,6,7,8,9,10] pass 1"));
    EXPECT_THAT(rset, ElementsAre("[3,10,31,100,316,1000,3162,10000,31622,100000]"));
    EXPECT_THAT(sites, ElementsAre("[1,2]"));
    std::vector<std::string> mapped;
    for (const json& m : d["members"])
        if (m.contains("externalsMap")) mapped.push_back(m["name"].get<std::string>() + " " + m["externalsMap"].get<std::string>());
    EXPECT_THAT(mapped, ElementsAre("SSENSOR TSTREAM"));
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
    std::vector<std::pair<std::vector<std::string>, std::string>> runs;
    auto check = [&](const std::vector<std::string>& c) {
        std::vector<std::string> args = {"check", "POLYMERSTREAM", "--components", "METHANE,ETHANE"};
        args.insert(args.end(), polymer.begin(), polymer.end());
        args.insert(args.end(), c.begin(), c.end());
        return args;
    };
    for (const auto& c : cases) runs.push_back({check(c), "POLYMERSTREAM: ok\n"});
    ExpectEachOk(runs);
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

// A polymer feed on its typical road: the ties to its two-phase flash, the pass to the outlet, the
// stream from the outlet with its molecular weights, then the feed's specification on its default
// bases, each statement in its group.
TEST(HostDescribe, PolymerFeedShowsTheTypicalRoad) {
    const json d = DescribeJsonOf("POLYMERSTREAM", {"--components", "BENZENE,TOLUENE", "--set", "POLYMER_IN_STREAM=Yes",
                                                    "--component-option", "POLY-ATT=ZMOM", "--last-group", "0"});
    std::vector<int> statements;
    std::map<int, int> groups;
    for (const json& e : d["equations"]) {
        const std::string name = e["name"];
        if (!name.starts_with("QX_Eqn") || e.contains("model")) continue;
        const int n = std::stoi(name.substr(6));
        if (n > 178) continue;
        if (statements.empty() || statements.back() != n) statements.push_back(n);
        groups[n] = e["group"];
    }
    EXPECT_THAT(statements, ElementsAre(23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 70, 71, 72, 73, 74, 75, 76,
                                        94, 95, 96, 97, 98, 99, 100, 101, 102, 111, 113, 114, 115, 118, 120, 123, 137,
                                        160, 163));
    const int first = groups[23] - 23;
    EXPECT_EQ(groups[76], first + 70);
    EXPECT_EQ(groups[97], first + 74);
    EXPECT_EQ(groups[99], first + 76);
    EXPECT_EQ(groups[100], first + 77);
    EXPECT_EQ(groups[101], first + 78);
    EXPECT_EQ(groups[163], first + 79);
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
    std::vector<std::pair<std::vector<std::string>, std::string>> runs;
    for (const auto& c : cases) {
        std::vector<std::string> args = {"check", "POLYMERSTREAM", "--components", "METHANE,ETHANE"};
        args.insert(args.end(), c.begin(), c.end());
        runs.push_back({args, "POLYMERSTREAM: ok\n"});
    }
    ExpectEachOk(runs);
}

// ---- errors ----------------------------------------------------------------------------------------

TEST(HostErrors, BadInvocationsExitTwoWithOneLineNamingTheCulprit) {
    const auto notLibrary = std::filesystem::temp_directory_path() / ("tessel-host-test-" + ProcessTag() + ".so");
    std::ofstream(notLibrary) << "not a library\n";
#if !defined(_WIN32)
    const auto pipe = std::filesystem::temp_directory_path() / ("tessel-host-test-" + ProcessTag() + ".fifo");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
#endif
    // Most run in one batch; a line holding a NUL is refused by the batch reading it, so it is the
    // only line of its own; what concerns the batch itself runs alone.
    enum How { Batched, OwnBatch, Alone };
    struct Case {
        std::vector<std::string> args;
        std::string named;
        How how = Batched;
    };
    std::vector<Case> cases = {
        {{"describe", "NOSUCHTYPE"}, "NOSUCHTYPE"},
        {{"check", "WORKSTREAM", "NOSUCHTYPE"}, "NOSUCHTYPE"},
        {{"describe", "WORKSTREAM", "--set", "IN_WS.NOPE=1"}, "IN_WS.NOPE"},
        {{"describe", "WORKSTREAM", "--set", "IN_WS=1"}, "IN_WS"},
        {{"describe", "WORKSTREAM", "--set", "SPEED"}, "SPEED"},
        {{"describe", "WORKSTREAM", "--set", "IN_WS.IsConnected=maybe"}, "maybe"},
        {{"describe", "WORKSTREAM", "--set", "W=fast"}, "fast"},
        {{"describe", "WORKSTREAM", "--components", "A,,B"}, "A,,B"},
        {{"describe", "WORKSTREAM", "--bogus"}, "--bogus"},
        {{"describe", "WORKSTREAM", "--last-group", "abc"}, "abc"},
        {{"describe"}, "TYPE"},
        {{"describe", "MOLEFRACTION"}, "MOLEFRACTION"},   // keyed-array element, but no port
        {{"check", "MOLEFRACTION"}, "MOLEFRACTION"},
        {{"type", "QX_NOSUCHTYPE"}, "QX_NOSUCHTYPE"},
        {{"type", "QX_MAINPORT", "--json"}, "QX_MAINPORT"},
        {{"type"}, "TYPE"},
        // Types are named exactly as listed.
        {{"describe", "workstream"}, "unknown type workstream"},
        {{"describe", "WORK STREAM"}, "unknown type WORK STREAM"},
        {{"describe", ""}, "unknown type"},
        {{"describe", "WORKSTREAM\xc3\xa9"}, "WORKSTREAM\xc3\xa9"},
        {{"describe", std::string(5000, 'X')}, std::string(5000, 'X')},
        {{"check", "HEATSTREAM", ""}, "unknown type"},
        // Paths that lead nowhere, also once the arrays are sized.
        {{"describe", "WORKSTREAM", "--set", ".=1"}, "no member ."},
        {{"describe", "WORKSTREAM", "--set", "IN_WS.=1"}, "no member IN_WS."},
        {{"describe", "WORKSTREAM", "--set", "W(=1"}, "no member W("},
        {{"describe", "WORKSTREAM", "--set", "W(\"x\")=1"}, "no member W(\"x\")"},
        {{"describe", "MAINPORT", "--components", "A,B", "--set", "Z(\"C\")=0.5"}, "no member Z(\"C\")"},
        {{"describe", "WORKSTREAM", "--set", "IN_WS.IsConnected=2"}, "\"2\""},
        {{"describe", "WORKSTREAM", "--components", ","}, "\",\""},
        // What no host hands the library: a component named twice, a number that is not finite.
        {{"describe", "WORKSTREAM", "--components", "A,B,A"}, "A is named twice"},
        {{"describe", "WORKSTREAM", "--set", "W=1e400"}, "\"1e400\" is not a finite number"},
        {{"describe", "WORKSTREAM", "--set", "SPEED=nan"}, "\"nan\" is not a finite number"},
        // An error inside the library ends the operation at its edge; its text is the driver's line.
        {{"describe", "TIMEDATA", "--set", "TIMESET=1,2"}, "SetUpEquations of TIMEDATA: array X has no element (0)"},
        {{"describe", "LOGICGATE", "--set", "LOGICGA=OnDelay", "--set", "NINPUTS=0"},
         "SetUpEquations of LOGICGATE: array INPUT_ has no element (1)"},
        {{"describe", "WORKSTREAM", "--components", "A,"}, "\"A,\""},
        {{"describe", "WORKSTREAM", "--components", ",A"}, "\",A\""},
        // Named lists and component options: NAME=A,B,... with each name once.
        {{"describe", "WORKSTREAM", "--list", "NC1"}, "--list NC1: expected NAME=A,B,..."},
        {{"describe", "WORKSTREAM", "--list", "=A"}, "--list =A: expected"},
        {{"describe", "WORKSTREAM", "--list", "NC1=A,A"}, "A is named twice"},
        {{"describe", "WORKSTREAM", "--list", "NC1=A,,B"}, "empty name"},
        {{"describe", "WORKSTREAM", "--list", "NC1=A", "--list", "nc1=B"}, "--list nc1=B: nc1 is given twice"},
        {{"check", "WORKSTREAM", "--component-option", "CHEMISTRY"}, "--component-option CHEMISTRY: expected"},
        {{"describe", "WORKSTREAM", "--component-option", "CHEMISTRY=A,", "--json"}, "empty name"},
        {{"describe", "WORKSTREAM", "--component-option", "A=1", "--component-option", "A=2"}, "A is given twice"},
        // Host-kept flags take logical values, on elements that exist.
        {{"describe", "MATERIALPORTREV_EXT", "--components", "A", "--set", "ZREV(\"A\").ISMATCHED=maybe"}, "\"maybe\""},
        {{"describe", "MATERIALPORTREV_EXT", "--components", "A", "--set", "ZREV(\"B\").ISMATCHED=true"},
         "no member ZREV(\"B\").ISMATCHED"},
        // Past these the types' group numbers would overflow.
        {{"describe", "WORKSTREAM", "--last-group", "-1"}, "-1"},
        {{"describe", "WORKSTREAM", "--last-group", "2147483647"}, "2147483647"},
        {{"describe", "WORKSTREAM", "--last-group", "99999999999"}, "99999999999"},
        {{}, "subcommand"},
        {{"describe", "WORKSTREAM", "--library", "/nonexistent/Tessel380_1.so"}, "/nonexistent/Tessel380_1.so"},
        {{"--library", "/nonexistent/Tessel380_1.so", "list"}, "/nonexistent/Tessel380_1.so"},
        {{"--library", notLibrary.string(), "list"}, notLibrary.string()},
        {{"--library", notLibrary.string(), "check"}, notLibrary.string()},
        {{"--library", std::filesystem::temp_directory_path().string(), "list"},
         std::filesystem::temp_directory_path().string() + ": is a folder"},
        // A value outside the bounds of its parameter or variable, as the type and its assignments give them.
        {{"describe", "PROPS_FLASH2", "--set", "FLASHSMOOTHTOL=-1"}, "-1 is outside the bounds of FLASHSMOOTHTOL (0.0 to 0.1)"},
        {{"check", "PROPS_FLASH2", "--set", "VF=2"}, "2 is outside the bounds of VF (0.0 to 1.0)"},
        {{"describe", "PROPS_FLASH2", "--components", "A", "--set", "X(\"A\")=-0.5"}, "outside the bounds of X(\"A\")"},
        // Specification codes are those a host knows.
        {{"describe", "WORKSTREAM", "--set", "W.SPEC=3"}, "\"3\" is not a specification code (0, 1, 2, 4 or 8)"},
        {{"describe", "WORKSTREAM", "--set", "W.SPEC=16"}, "\"16\" is not a specification code"},
        {{"describe", "WORKSTREAM", "--components", "A", "--components", "B"}, "--components: given 2 times"},
        // Said once for every type checked.
        {{"check", "--components", "WATER,WATER"}, "--components \"WATER,WATER\": WATER is named twice"},
        {{"check", "--set", "NOEQUALS"}, "--set NOEQUALS: expected PATH=VALUE"},
        {{"nope"}, "unknown subcommand \"nope\""},
        {{"--library", TESSEL_LIBRARY_PATH, "describes", "WORKSTREAM"}, "unknown subcommand \"describes\""},
        {{"batch", "FILE"}, "batch takes one FILE"},
        // No argument of a command line holds a NUL; in a batch line one would cut it unseen.
        {{"describe", std::string("WORK\0STREAM", 11)}, "line 1: an argument holds a NUL byte", OwnBatch},
        {{"describe", "WORKSTREAM", "--set", std::string("W=1\0" "5", 5)}, "holds a NUL byte", OwnBatch},
        // The batch's file a folder, a device or a pipe (which would block the reader until a writer
        // came): refused at once.
        {{"batch", std::filesystem::temp_directory_path().string()}, ": is a folder", Alone},
        {{"batch"}, "batch takes one FILE", Alone},
        {{"batch", "/nonexistent/batch"}, "cannot read the batch /nonexistent/batch", Alone},
#if !defined(_WIN32)
        {{"batch", "/dev/zero"}, "cannot read the batch /dev/zero: is a character device", Alone},
        {{"batch", pipe.string()}, pipe.string() + ": is a pipe", Alone},
        {{"--library", pipe.string(), "list"}, "cannot read library " + pipe.string() + ": is a pipe", Alone},
        {{"--library", "/dev/zero", "check"}, "cannot read library /dev/zero: is a character device", Alone},
#endif
    };
    std::vector<std::vector<std::string>> batched;
    for (const Case& c : cases)
        if (c.how == Batched) batched.push_back(c.args);
    const std::vector<Result> inBatch = Hosts(batched);
    size_t next = 0;
    for (const Case& c : cases) {
        const Result run = c.how == Batched ? inBatch[next++] : c.how == OwnBatch ? Hosts({c.args}).front() : Host(c.args);
        SCOPED_TRACE(::testing::PrintToString(c.args));
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
        EXPECT_TRUE(run.err.ends_with("\n"));
        EXPECT_THAT(run.err, HasSubstr(c.named));
    }
    std::filesystem::remove(notLibrary);
#if !defined(_WIN32)
    std::filesystem::remove(pipe);
#endif
}

#if defined(__linux__)
// A library whose symbol table puts the constructor of a keyed array the driver builds ports through
// outside its code (here: on its ELF header): the driver refuses it, naming the symbol, rather than
// calling there. The copy sits beside the product, where what it links against is.
TEST(HostErrors, ASymbolOutsideTheLibrarysCodeIsRefusedNotCalled) {
    const std::filesystem::path original = TESSEL_LIBRARY_PATH;
    const auto copy = original.parent_path() / ("Tessel380_1-corrupt-" + ProcessTag() + ".so");
    std::filesystem::copy_file(original, copy, std::filesystem::copy_options::overwrite_existing);
    int corrupted = 0;
    {
        std::ifstream in(copy, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Elf64_Ehdr header;
        std::memcpy(&header, bytes.data(), sizeof header);
        auto section = [&](size_t i) {
            Elf64_Shdr s;
            std::memcpy(&s, bytes.data() + header.e_shoff + i * sizeof s, sizeof s);
            return s;
        };
        for (size_t i = 0; i < header.e_shnum; ++i) {
            const Elf64_Shdr symbols = section(i);
            if (symbols.sh_type != SHT_DYNSYM) continue;
            const Elf64_Shdr names = section(symbols.sh_link);
            for (size_t at = symbols.sh_offset; at + sizeof(Elf64_Sym) <= symbols.sh_offset + symbols.sh_size; at += sizeof(Elf64_Sym)) {
                Elf64_Sym sym;
                std::memcpy(&sym, bytes.data() + at, sizeof sym);
                const std::string_view name(bytes.data() + names.sh_offset + sym.st_name);
                // QX_ARRAY_S<QX_MAINPORT, QX_MAINPORT>::QX_ARRAY_S(), both constructors.
                if (name.find("10QX_ARRAY_SI11QX_MAINPORTS0_EC") == std::string_view::npos || !name.ends_with("Ev")) continue;
                sym.st_value = 0x40;
                std::memcpy(bytes.data() + at, &sym, sizeof sym);
                ++corrupted;
            }
        }
        std::ofstream(copy, std::ios::binary | std::ios::trunc) << bytes;
    }
    ASSERT_GT(corrupted, 0);
    const Result run = Host({"--library", copy.string(), "list"});
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
    EXPECT_THAT(run.err, HasSubstr("QX_MAINPORT"));
    EXPECT_THAT(run.err, HasSubstr("outside the library's code"));
    std::filesystem::remove(copy);
}
#endif

// ---- port types: no factory, built as a member through their keyed array -----------------------------

TEST(HostPorts, ListMarksThePortTypesAmongTheModels) {
    Result run = Host({"list"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    EXPECT_THAT(lines, ::testing::IsSupersetOf({"HEATPORT  port", "HEATSTREAM", "MAINPORT  port", "WORKPORT  port",
                                                "WORKSTREAM"}));
    EXPECT_THAT(lines, ::testing::IsSupersetOf({"MOLEFRACTIONPORT  port", "TVPORT  port", "ASSAY", "TOVANFEED"}));
    // Arrays over variable types are no ports.
    for (const char* variable : {"MOLEFRACTION", "FRACTION", "FLOW_MOL"})
        EXPECT_THAT(lines, ::testing::Not(::testing::Contains(::testing::StartsWith(std::string(variable) + " "))));
}

TEST(HostPorts, MainPortStartsEveryMoleFractionAtOneOverN) {
    struct Case {
        const char* components;
        std::vector<std::string> assignments;
        int rounds;
    } cases[] = {
        {"A,B,C,D",
         {"Z(\"A\") VALUE real 0.25 #1", "Z(\"B\") VALUE real 0.25 #1", "Z(\"C\") VALUE real 0.25 #1",
          "Z(\"D\") VALUE real 0.25 #1"},
         2},
        {"A", {"Z(\"A\") VALUE real 1.0 #1"}, 2},
        {"", {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.components);
        Result run = Host({"describe", "MAINPORT", "--components", c.components, "--json"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const json d = json::parse(run.out);
        EXPECT_EQ(d["type"], "MAINPORT");
        EXPECT_EQ(d["id"], "Port MAINPORT\tV12");
        std::vector<std::string> members;
        for (const json& m : d["members"]) members.push_back(m["owner"].get<std::string>() + "|" + m["name"].get<std::string>());
        EXPECT_THAT(members, ElementsAre("|ComponentList", "|IsConnected", "|F", "|Z", "|T", "|P", "|H"));
        std::vector<std::string> assignments;
        for (const json& a : d["assignments"]) assignments.push_back(AssignmentText(a));
        EXPECT_EQ(assignments, c.assignments);
        EXPECT_EQ(d["rounds"], c.rounds);
        EXPECT_EQ(d["equationCount"], 0);
    }
}

TEST(HostPorts, MaterialPortsAndBlocksWithThreeComponentsAndNone) {
    auto DescribeJson = [](std::vector<std::string> args) {
        args.insert(args.begin(), "describe");
        args.push_back("--json");
        Result run = Host(args);
        EXPECT_EQ(run.status, 0) << run.err;
        return json::parse(run.out);
    };
    for (const char* components : {"A,B,C", ""}) {
        SCOPED_TRACE(components);
        const int n = *components ? 3 : 0;
        const json port = DescribeJson({"MATERIALPORTREV_EXT", "--components", components});
        int reverse = 0;
        for (const json& a : port["assignments"]) reverse += AssignmentText(a).starts_with("ZREV(");
        EXPECT_EQ(reverse, n);
        EXPECT_EQ(port["equationCount"], 0);
        const json assay = DescribeJson({"ASSAY", "--components", components});
        EXPECT_EQ(assay["equationCount"], n);
        EXPECT_EQ(assay["resolved"].size(), 4u);
        EXPECT_EQ(assay["assignmentStatus"], 0);
        // The adapter's ports are sized and assigned as submodels, so its per-component equation
        // appears once per component.
        EXPECT_EQ(DescribeJson({"TOVANFEED", "--components", components})["equationCount"], 5 + n);
    }
    Result check = Host({"check", "MATERIALPORTREV_EXT", "TVPORT", "SOLIDPORT", "ASSAY", "BLEND", "TOVANFEED"});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    // A count the port cannot build ends the run with its refusal (bounds_test.cpp).
}

TEST(HostPorts, ComponentNamesReachTheMoleFractionPathsAsTheyAre) {
    // Paths keep a name's bytes between quotes; JSON escapes them, and shows a byte that is no UTF-8
    // as U+FFFD.
    const std::string replaced = "\xef\xbf\xbd";
    struct Case {
        std::vector<std::string> names;
        std::vector<std::string> shown;   // as the JSON paths show them, when not as given
    } cases[] = {
        {ManyComponents(TESSEL_MANY_COMPONENTS), {}},
        {{"two words", " lead", "trail ", " "}, {}},
        {{"say \"hi\"", "\"", "it's", "(x)", "a\\b"}, {}},
        {{"\xc3\xa9thanol", "\xe6\xb0\xb4", "H\xe2\x82\x82O"}, {}},
        {{"x\xff", "\xe9"}, {"x" + replaced, replaced}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.size() > 10 ? std::to_string(c.names.size()) + " components" : Joined(c.names));
        Result run = Host({"describe", "MAINPORT", "--components", Joined(c.names), "--json"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const json d = json::parse(run.out);
        const std::vector<std::string>& shown = c.shown.empty() ? c.names : c.shown;
        ASSERT_EQ(d["assignments"].size(), shown.size());
        for (size_t i = 0; i < shown.size(); ++i) {
            const json& a = d["assignments"][i];
            EXPECT_EQ(a["target"], "Z(\"" + shown[i] + "\")");
            EXPECT_EQ(a["attribute"], "VALUE");
            EXPECT_DOUBLE_EQ(a["value"].get<double>(), 1.0 / double(shown.size()));
        }
        EXPECT_EQ(d["rounds"], 2);
    }
}

// ---- type: a variable or parameter type's defaults -------------------------------------------------

TEST(HostType, JsonGivesEachDefaultWithTheClassItComesFromAndWhatTheHostTook) {
    struct Case {
        const char* type;
        const char* expected;
    } cases[] = {
        {"QX_POWER", R"j({"type":"QX_POWER","kind":"real variable","bases":["QX_REALVARIABLE"],"defaults":{
            "value":{"default":10.0,"from":"QX_POWER","host":10.0},
            "lower":{"default":-1e8,"from":"QX_POWER","host":-1e8},
            "upper":{"default":1e8,"from":"QX_POWER","host":1e8},
            "quantity":{"default":"Power","from":"QX_POWER","host":"Power"},
            "unit":{"default":"kW","from":"QX_POWER","host":"kW"},
            "row":{"default":19,"from":"QX_POWER"},
            "column":{"default":3,"from":"QX_POWER"},
            "scale":{"default":null,"from":"QX_REALVARIABLE","host":1.0}}})j"},
        // Value and bounds not overridden: the parent answers.
        {"QX_MOLEFRACTION", R"j({"type":"QX_MOLEFRACTION","kind":"real variable","bases":["QX_FRACTION","QX_REALVARIABLE"],"defaults":{
            "value":{"default":0.5,"from":"QX_FRACTION","host":0.5},
            "lower":{"default":0.0,"from":"QX_FRACTION","host":0.0},
            "upper":{"default":1.0,"from":"QX_FRACTION","host":1.0},
            "quantity":{"default":"MoleFraction","from":"QX_MOLEFRACTION","host":"MoleFraction"},
            "unit":{"default":"kmol/kmol","from":"QX_MOLEFRACTION","host":"kmol/kmol"},
            "row":{"default":85,"from":"QX_MOLEFRACTION"},
            "column":{"default":1,"from":"QX_MOLEFRACTION"},
            "scale":{"default":null,"from":"QX_REALVARIABLE","host":1.0}}})j"},
        // Two generated ancestors: each answer from the furthest that gives it.
        {"QX_MOLEFRACTION_WIDE", R"j({"type":"QX_MOLEFRACTION_WIDE","kind":"real variable",
            "bases":["QX_MOLEFRACTION","QX_FRACTION","QX_REALVARIABLE"],"defaults":{
            "value":{"default":0.5,"from":"QX_FRACTION","host":0.5},
            "lower":{"default":0.0,"from":"QX_FRACTION","host":0.0},
            "upper":{"default":1e30,"from":"QX_MOLEFRACTION_WIDE","host":1e30},
            "quantity":{"default":"MoleFraction","from":"QX_MOLEFRACTION","host":"MoleFraction"},
            "unit":{"default":"kmol/kmol","from":"QX_MOLEFRACTION","host":"kmol/kmol"},
            "row":{"default":85,"from":"QX_MOLEFRACTION"},
            "column":{"default":1,"from":"QX_MOLEFRACTION"},
            "scale":{"default":null,"from":"QX_REALVARIABLE","host":1.0}}})j"},
        {"QX_FLASHMODE", R"j({"type":"QX_FLASHMODE","kind":"string parameter","bases":["QX_STRINGPARAMETER"],"defaults":{
            "value":{"default":"Equation","from":"QX_FLASHMODE","host":"Equation"},
            "valid":{"default":["Equation","Procedure","ProcedurePH","ProcedurePV","ProcedureTV","SmoothEquation"],
                     "from":"QX_FLASHMODE",
                     "host":["Equation","Procedure","ProcedurePH","ProcedurePV","ProcedureTV","SmoothEquation"]}}})j"},
        {"QX_INTEGERPARAMETER0_ZELRXNBASECFG", R"j({"type":"QX_INTEGERPARAMETER0_ZELRXNBASECFG","kind":"integer parameter",
            "bases":["QX_INTEGERPARAMETER"],"defaults":{
            "value":{"default":0,"from":"QX_INTEGERPARAMETER0_ZELRXNBASECFG","host":0},
            "lower":{"default":null,"from":"QX_INTEGERPARAMETER"},
            "upper":{"default":null,"from":"QX_INTEGERPARAMETER"}}})j"},
        {"QX_TIMESCALERPARAMETER", R"j({"type":"QX_TIMESCALERPARAMETER","kind":"real parameter","bases":["QX_REALPARAMETER"],"defaults":{
            "value":{"default":3600.0,"from":"QX_TIMESCALERPARAMETER","host":3600.0},
            "lower":{"default":1e-9,"from":"QX_TIMESCALERPARAMETER","host":1e-9},
            "upper":{"default":1e9,"from":"QX_TIMESCALERPARAMETER","host":1e9},
            "quantity":{"default":null,"from":"QX_REALPARAMETER","host":""},
            "unit":{"default":null,"from":"QX_REALPARAMETER","host":""},
            "row":{"default":0,"from":"QX_REALPARAMETER"},
            "column":{"default":0,"from":"QX_REALPARAMETER"},
            "description":{"default":"Seconds per model time unit","from":"QX_TIMESCALERPARAMETER",
                           "host":"Seconds per model time unit"}}})j"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Result run = Host({"type", c.type, "--json"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const json d = json::parse(run.out);
        EXPECT_EQ(d, json::parse(c.expected)) << d.dump();
        // Key order is part of the form: answers in the kind's order.
        auto keys = [](const std::string& text) {
            const nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(text);
            std::vector<std::string> out;
            for (auto it = parsed["defaults"].begin(); it != parsed["defaults"].end(); ++it) out.push_back(it.key());
            return out;
        };
        EXPECT_EQ(keys(run.out), keys(c.expected));
    }
}

TEST(HostType, ReadableOutputShowsDefaultsSourcesAndHostValues) {
    Result run = Host({"type", "QX_MOLEFRACTION"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 9u) << run.out;
    EXPECT_EQ(lines[0], "QX_MOLEFRACTION  real variable on QX_FRACTION, QX_REALVARIABLE");
    EXPECT_THAT(lines[1], ::testing::MatchesRegex("  value +0\\.5 +from QX_FRACTION +host has 0\\.5"));
    EXPECT_THAT(lines[4], ::testing::MatchesRegex("  quantity +\"MoleFraction\" +from QX_MOLEFRACTION +host has \"MoleFraction\""));
    EXPECT_THAT(lines[6], ::testing::MatchesRegex("  row +85 +from QX_MOLEFRACTION"));
    EXPECT_THAT(lines[8], ::testing::MatchesRegex("  scale +none +from QX_REALVARIABLE +host has 1\\.0"));
}

// ---- reaction framework ------------------------------------------------------------------------------

// The framework's configuration and base reaction models over a configuration given through --set,
// and alone: each checks; the configuration model ties its heat-of-reaction submodel under the simple
// option; the configuration the driver makes for a reference typed on the base configuration is the
// complete one, which the submodels take.
TEST(HostDescribe, ReactionFrameworkModelsOverAConfiguration) {
    const std::vector<std::string> cfg = {"--components", "A,B,C", "--set", "IRXNCFG.RXNSET=R1,R2", "--set",
                                          "IRXNCFG.ACTIVEPHASE=Vapor", "--set", "IRXNCFG.PROPOPTION=Simple"};
    const std::string all = "ZELRXNBASECFGMODEL: ok\nZELRXNCFGMODEL: ok\nZELRXNBASEMODEL: ok\n";
    std::vector<std::string> configured = {"check", "ZELRXNBASECFGMODEL", "ZELRXNCFGMODEL", "ZELRXNBASEMODEL"};
    configured.insert(configured.end(), cfg.begin(), cfg.end());
    ExpectEachOk({{{"check", "ZELRXNBASECFGMODEL", "ZELRXNCFGMODEL", "ZELRXNBASEMODEL"}, all}, {configured, all}});

    std::vector<std::vector<std::string>> runs;
    for (const char* heat : {"No", "Yes"}) {
        std::vector<std::string> args = {"describe", "ZELRXNCFGMODEL", "--json", "--set",
                                         std::string("IRXNCFG.CALCHEATOFREACTION=") + heat};
        args.insert(args.end(), cfg.begin(), cfg.end());
        runs.push_back(args);
    }
    runs.push_back({"describe", "ZELRXNBASEMODEL", "--json", "--components", "A,B", "--set", "IRXNCFG.RXNSET=R1",
                    "--set", "IRXNCFG.ACTIVEPHASE=Vapor,Liquid"});
    const std::vector<Result> results = Hosts(runs);
    for (const Result& r : results) ASSERT_EQ(r.status, 0) << r.err;
    auto names = [](const json& d) {
        std::vector<std::string> out;
        for (const json& e : d["equations"]) out.push_back(e["name"].get<std::string>() + " " + std::to_string(e["group"].get<int>()));
        return out;
    };
    const json off = json::parse(results[0].out), on = json::parse(results[1].out), base = json::parse(results[2].out);
    EXPECT_EQ(off["assignmentStatus"], 0);
    EXPECT_EQ(names(off), (std::vector<std::string>{"QX_Eqn1 1", "QX_Eqn1 1"}));
    // The configuration the driver makes is the complete one the heat-of-reaction submodel takes.
    EXPECT_EQ(on["assignmentStatus"], 0);
    EXPECT_EQ(on["failures"], json::array());
    json own = json::array(), held = json::array();
    for (const json& e : on["equations"]) (e.contains("model") ? held : own).push_back(e);
    EXPECT_EQ(names(json{{"equations", own}}), (std::vector<std::string>{"QX_Eqn1 1", "QX_Eqn1 1", "QX_Eqn2 2", "QX_Eqn2 2",
                                                                        "QX_Eqn2 2", "QX_Eqn3 2"}));
    ASSERT_FALSE(held.empty());
    for (const json& e : held) EXPECT_EQ(e["model"], "CALCDHRXN(1)");
    EXPECT_THAT(on["resolved"], ::testing::Contains(json{{"member", "IRXNCFG"}, {"kind", "structure"}, {"to", "QX_ZELRXNCFG IRXNCFG"}}));
    std::set<std::string> assigned;
    for (const json& a : base["assignments"])
        assigned.insert(a["target"].get<std::string>() + "." + a["attribute"].get<std::string>() + "@" +
                        std::to_string(a["ordinal"].get<int>()));
    for (const char* a : {"Z(\"Liquid\",\"B\").VALUE@1", "HOLDUP(\"Vapor\").UPPER@3", "KEQ(\"R1\").LOWER@7",
                          "QREACTION.SPEC@17"})
        EXPECT_TRUE(assigned.contains(a)) << a;
    EXPECT_TRUE(base["equations"].empty());
}

// The GLHHW class model and the per-class holder check alone and with a configuration; alone (a
// configuration without classes) the class model has no record to read: only its scales are given,
// and no equation is written; the holder makes no class model.
TEST(HostDescribe, GlhhwClassModelAndHolderWithoutAClass) {
    const std::string both = "GLHHWCLSDIST: ok\nZELCLSDISTUNION: ok\n";
    ExpectEachOk({{{"check", "GLHHWCLSDIST", "ZELCLSDISTUNION"}, both},
                  {{"check", "GLHHWCLSDIST", "ZELCLSDISTUNION", "--components", "A,B", "--set", "IRXNCFG.NCLS=1"}, both}});
    const std::vector<Result> results = Hosts({{"describe", "GLHHWCLSDIST", "--json", "--components", "A,B"},
                                               {"describe", "ZELCLSDISTUNION", "--json", "--components", "A,B"}});
    for (const Result& r : results) ASSERT_EQ(r.status, 0) << r.err;
    const json m = json::parse(results[0].out), h = json::parse(results[1].out);
    std::vector<std::string> assigned;
    for (const json& a : m["assignments"])
        assigned.push_back(a["target"].get<std::string>() + "." + a["attribute"].get<std::string>() + "@" +
                           std::to_string(a["ordinal"].get<int>()));
    EXPECT_EQ(assigned, (std::vector<std::string>{"BAR_TO_N_M2.VALUE@1", "C_TO_K.VALUE@2", "ADSSCALE.SPEC@7",
                                                  "ADSSCALE.VALUE@8", "ADSSCALE.VALUE@19"}));
    EXPECT_TRUE(m["equations"].empty());
    EXPECT_TRUE(h["equations"].empty());
    EXPECT_TRUE(h["assignments"].empty());
}

// A GLHHW class through --set (two adsorption terms, a vapour molarity concentration type) and the
// concentration and configuration models a reaction model would hold: the class model writes its
// adsorption constants, concentrations, factors (through the power procedure when asked) and
// expression; the holder makes one class model per subclass and hands each its number.
TEST(HostDescribe, GlhhwClassModelAndHolderOverAConfiguredClass) {
    const std::string g = "IRXNCFG.CLSPARAM(1).GLHHW(1).";
    const std::vector<std::string> cfg = {
        "--components", "A,B,C", "--set", "IRXNCFG.NCLS=1", "--set", "IRXNCFG.ACTIVECLS(1)=GLHHW", "--set",
        "IRXNCFG.NCONCTYPE=1", "--set", "IRXNCFG.ACTIVECONCTYPE(1,1)=Vapor", "--set",
        "IRXNCFG.ACTIVECONCTYPE(1,2)=Molarity", "--set", g + "NADSTERM=2", "--set", g + "ADSPARAM(1).ACTIVECOMPS=A,B",
        "--set", g + "ADSPARAM(2).ACTIVECOMPS=A", "--set", "DRVFORCE(1).CBASIS=Molarity"};
    std::vector<std::vector<std::string>> runs;
    for (const char* method : {"Standard", "Procedure"}) {
        std::vector<std::string> args = {"describe", "GLHHWCLSDIST", "--json", "--set",
                                         std::string("IRXNCFGMODEL(1).POWMETHOD=") + method};
        args.insert(args.end(), cfg.begin(), cfg.end());
        runs.push_back(args);
    }
    std::vector<std::string> holder = {"describe", "ZELCLSDISTUNION", "--json", "--set", "IRXNCFG.CLSPARAM(1).NSUBCLS=2",
                                       "--set", "IRXNCFGMODEL(1).POWMETHOD=Standard"};
    holder.insert(holder.end(), cfg.begin(), cfg.end());
    runs.push_back(holder);
    std::vector<std::string> check = {"check", "GLHHWCLSDIST", "ZELCLSDISTUNION", "--set",
                                      "IRXNCFGMODEL(1).POWMETHOD=Standard"};
    check.insert(check.end(), cfg.begin(), cfg.end());
    runs.push_back(check);
    // Without the configuration model the factors' equations have no form to take.
    std::vector<std::string> modelless = {"check", "GLHHWCLSDIST"};
    modelless.insert(modelless.end(), cfg.begin(), cfg.end());
    ExpectEachOkOrRefused("GLHHWCLSDIST", {modelless}, {"IRXNCFGMODEL has no element 1"});
    const std::vector<Result> results = Hosts(runs);
    for (const Result& r : results) ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(results[3].out, "GLHHWCLSDIST: ok\nZELCLSDISTUNION: ok\n");
    // The rate model's own equations; its equilibrium-constant submodel's follow under its path.
    auto names = [](const json& d) {
        std::vector<std::string> out;
        for (const json& e : d["equations"])
            if (!e.contains("model"))
                out.push_back(e["name"].get<std::string>() + " " + std::to_string(e["group"].get<int>()) +
                          (e.contains("site") ? " " + std::to_string(e["site"].get<int>()) : ""));
        return out;
    };
    const std::vector<std::string> adsorption = {"LnKadsTerm 1", "KadsTerm 1", "LnKadsTerm 1", "KadsTerm 1",
                                                 "QX_Eqn3 2", "QX_Eqn3 2"};
    auto with = [&](const std::string& factor) {
        std::vector<std::string> out = adsorption;
        out.insert(out.end(), {factor, factor, factor, "AdsExpressTerm 4"});
        return out;
    };
    EXPECT_EQ(names(json::parse(results[0].out)), with("QX_Eqn4 3"));
    EXPECT_EQ(names(json::parse(results[1].out)), with("QX_Eqn5 3 178722000"));
    const json h = json::parse(results[2].out);
    std::set<std::string> assigned;
    for (const json& a : h["assignments"])
        assigned.insert(a["target"].get<std::string>() + "." + a["attribute"].get<std::string>() + "@" +
                        std::to_string(a["ordinal"].get<int>()));
    for (const char* a : {"QX_GLHHW_SET1.INDEXSET@1", "GLHHW(1).ISUBCLS.VALUE@3", "GLHHW(2).ISUBCLS.VALUE@3"})
        EXPECT_TRUE(assigned.contains(a)) << a;
    EXPECT_EQ(h["assignmentStatus"], 0);
    // The holder writes none of its own; each class model it holds writes its own under its path, the
    // first subclass what the class model writes alone over the record given (the second has none),
    // the second's groups after the first's.
    std::map<std::string, std::vector<std::string>> held;
    std::map<std::string, std::pair<int, int>> groups;   // lowest, highest
    for (const json& e : h["equations"]) {
        ASSERT_TRUE(e.contains("model")) << e.dump();
        const std::string model = e["model"];
        held[model].push_back(e["name"].get<std::string>());
        const int g = e["group"];
        auto [at, added] = groups.try_emplace(model, g, g);
        at->second = {std::min(at->second.first, g), std::max(at->second.second, g)};
    }
    ASSERT_EQ(held.size(), 2u);
    std::vector<std::string> alone;
    for (const std::string& n : with("QX_Eqn4 3")) alone.push_back(n.substr(0, n.find(' ')));
    EXPECT_EQ(held["GLHHW(1)"], alone);
    EXPECT_EQ(held["GLHHW(2)"], (std::vector<std::string>{"LnKadsTerm", "KadsTerm", "AdsExpressTerm"}));
    EXPECT_GT(groups["GLHHW(2)"].first, groups["GLHHW(1)"].second);
}

// The class models a holder makes read the holder's class number, not a stand-in's: with the GLHHW
// class in the second slot and ICLS 2 on the holder, each reads that class's record.
TEST(HostDescribe, HeldModelsReadTheMembersOfTheModelHoldingThem) {
    const std::string g = "IRXNCFG.CLSPARAM(2).GLHHW(1).";
    const std::vector<Result> results = Hosts({{"describe", "ZELCLSDISTUNION", "--json", "--components", "A,B,C", "--set",
                                                "IRXNCFG.NCLS=2", "--set", "IRXNCFG.ACTIVECLS(1)=PowerLaw", "--set",
                                                "IRXNCFG.ACTIVECLS(2)=GLHHW", "--set", "IRXNCFG.CLSPARAM(2).NSUBCLS=2",
                                                "--set", g + "NADSTERM=2", "--set", g + "ADSPARAM(1).ACTIVECOMPS=A,B",
                                                "--set", "ICLS=2"}});
    ASSERT_EQ(results[0].status, 0) << results[0].err;
    const json d = json::parse(results[0].out);
    std::set<std::string> assigned;
    for (const json& a : d["assignments"])
        assigned.insert(a["target"].get<std::string>() + "." + a["attribute"].get<std::string>() + "=" + a["value"].dump());
    for (const char* a : {"GLHHW(1).ADSTERMSET.VALUE=[1,2]", "GLHHW(1).ACTIVECOMPS.VALUE=[\"A\",\"B\"]"})
        EXPECT_TRUE(assigned.contains(a)) << a;
    std::map<std::string, std::string> to;
    for (const json& r : d["resolved"]) to[r["member"].get<std::string>()] = r["to"].get<std::string>();
    EXPECT_EQ(to["GLHHW(2).ICLS"], "QX_INTEGERPARAMETER ICLS");
    EXPECT_EQ(to["GLHHW(1).T"], "QX_TEMPERATURE T");
}

// The per-reaction holder and the reaction model check alone and over a configuration. The holder of
// a reaction the configuration switches off holds its rate at zero; one naming no reaction writes
// nothing. The reaction model over the configuration the driver makes for its reference writes
// its own equations by the heat option (those needing what the configuration model lacks left out),
// and its submodels take the complete configuration the driver makes.
TEST(HostDescribe, ReactionModelAndPerReactionHolder) {
    const std::string both = "ZELRXNDISTUNION: ok\nZELRXNMODEL: ok\n";
    ExpectEachOk({{{"check", "ZELRXNDISTUNION", "ZELRXNMODEL"}, both},
                  {{"check", "ZELRXNDISTUNION", "ZELRXNMODEL", "--components", "A,B", "--set", "IRXNCFG.RXNSET=R1,R2",
                    "--set", "IRXNCFG.ACTIVEPHASE=Vapor,Liquid"},
                   both}});
    const std::vector<std::string> model = {"describe", "ZELRXNMODEL", "--json", "--components", "A,B", "--set",
                                            "IRXNCFG.RXNSET=R1,R2", "--set", "IRXNCFG.ACTIVEPHASE=Vapor,Liquid"};
    std::vector<std::vector<std::string>> runs = {
        {"describe", "ZELRXNDISTUNION", "--json", "--components", "A,B", "--set", "IRXN=R1", "--set", "IRXNCFG.RXNSET=R1",
         "--set", "IRXNCFG.RXNPARAM(\"R1\").STATUS=Off", "--set", "RATE(\"R1\")=0"},
        {"describe", "ZELRXNDISTUNION", "--json", "--components", "A,B"}};
    for (const char* heat : {"No", "Yes"}) {
        runs.push_back(model);
        runs.back().insert(runs.back().end(), {"--set", std::string("IRXNCFGMODEL(1).CALCHEATOFREACTION=") + heat});
    }
    const std::vector<Result> results = Hosts(runs);
    for (const Result& r : results) ASSERT_EQ(r.status, 0) << r.err;
    auto names = [](const json& d) {
        std::vector<std::string> out;
        for (const json& e : d["equations"]) out.push_back(e["name"].get<std::string>() + " " + std::to_string(e["group"].get<int>()));
        return out;
    };
    const json off = json::parse(results[0].out), alone = json::parse(results[1].out);
    EXPECT_EQ(names(off), (std::vector<std::string>{"QX_Eqn1 1"}));
    EXPECT_EQ(off["equations"][0]["program"], "Identity RATE(\"R1\")");
    EXPECT_EQ(off["assignmentStatus"], 0);
    EXPECT_TRUE(alone["equations"].empty());
    std::vector<std::string> assigned;
    for (const json& a : alone["assignments"])
        assigned.push_back(a["target"].get<std::string>() + "." + a["attribute"].get<std::string>() + "@" +
                           std::to_string(a["ordinal"].get<int>()));
    const std::vector<std::string> sets = {"QX_POWERLAW_SET1.INDEXSET@1", "QX_LHHW_SET1.INDEXSET@2",
                                           "QX_GLHHW_SET1.INDEXSET@3", "QX_EQUIL_SET1.INDEXSET@4",
                                           "QX_CUSTOM_SET1.INDEXSET@5"};
    std::vector<std::string> passes = sets;
    passes.push_back("RXNCLASS.VALUE@7");
    passes.insert(passes.end(), sets.begin(), sets.end());
    EXPECT_EQ(assigned, passes);
    const std::vector<std::string> own = {"QX_Eqn1 1", "QX_Eqn1 1", "QX_Eqn2 2", "QX_Eqn2 2", "QX_Eqn2 2", "QX_Eqn2 2"};
    std::vector<std::string> no = own, yes = own;
    no.insert(no.end(), {"QX_Eqn5 3", "QX_Eqn5 3", "QX_Eqn6 3"});
    yes.push_back("QX_Eqn4 3");
    const json withoutHeat = json::parse(results[2].out), withHeat = json::parse(results[3].out);
    EXPECT_EQ(names(withoutHeat), no);
    EXPECT_EQ(names(withHeat), yes);
    EXPECT_EQ(withoutHeat["assignmentStatus"], 0);
    EXPECT_EQ(withoutHeat["failures"], json::array());
}

// ---- reaction container and rate entry models ----------------------------------------------------

// The framework's eleven types check alone, and those whose reference names the full configuration
// over a one-reaction power-law configuration given through --set. The one-point entry over it
// writes its own equations, then those of every model it holds,
// each under its path: the configuration model and its heat-of-reaction submodel, the reaction
// model, its concentration model and feeder, and the power-law model its holder switched on.
TEST(HostDescribe, RateEntryWritesTheWholeTree) {
    std::vector<std::string> all = {"check"};
    std::string ok;
    for (const char* type : {"ZELRXNBASECFGMODEL", "ZELRXNCFGMODEL", "ZELRXNBASEMODEL", "ZELCLSDISTUNION",
                             "ZELRXNDISTUNION", "ZELRXNMODEL", "ZELRXNCONTAINER", "ZELRXNRATE", "ZELRXNRATECUSTOM",
                             "ZELPLUGRXNRATE", "ZELPLUGRXNRATECUSTOM"}) {
        all.push_back(type);
        ok += std::string(type) + ": ok\n";
    }
    std::vector<std::string> reaction = {"--components", "A,B,C"};
    for (const char* s : {"IRXNCFG.RXNSET=R1", "IRXNCFG.ACTIVEPHASE=Vapor", "IRXNCFG.NCLS=1", "IRXNCFG.NCONCTYPE=1",
                          "IRXNCFG.ACTIVECLS(1)=PowerLaw", "IRXNCFG.CLSCONCTYPE(1)=1", "IRXNCFG.CLSPARAM(1).NSUBCLS=1",
                          "IRXNCFG.ACTIVECONCTYPE(1,1)=Vapor", "IRXNCFG.ACTIVECONCTYPE(1,2)=Molarity",
                          "IRXNCFG.RXNLIST(1)=R1", "IRXNCFG.RXNCLS(\"R1\",1)=1", "IRXNCFG.RXNCLS(\"R1\",2)=1",
                          "IRXNCFG.RXNCONCTYPE(\"R1\")=1", "IRXNCFG.RXNPARAM(\"R1\").RXNCLASS=PowerLaw",
                          "IRXNCFG.RXNPARAM(\"R1\").PHASE=Vapor", "IRXNCFG.RXNPARAM(\"R1\").REACTANTS=A,B",
                          "IRXNCFG.RXNPARAM(\"R1\").PRODUCTS=C", "IRXNCFG.RXNPARAM(\"R1\").ACTIVECOMPS=A,B",
                          "IRXNCFG.CSTOICH(\"Vapor\",\"A\").ACTIVERXN=R1", "IRXNCFG.CSTOICH(\"Vapor\",\"B\").ACTIVERXN=R1",
                          "IRXNCFG.CSTOICH(\"Vapor\",\"C\").ACTIVERXN=R1", "IRXNCFG.CSTOICH(\"Vapor\",\"A\").COEF(\"R1\")=-1",
                          "IRXNCFG.CSTOICH(\"Vapor\",\"B\").COEF(\"R1\")=-1", "IRXNCFG.CSTOICH(\"Vapor\",\"C\").COEF(\"R1\")=1"})
        reaction.insert(reaction.end(), {"--set", s});
    std::vector<std::string> checked = {"check", "ZELCLSDISTUNION", "ZELRXNDISTUNION", "ZELRXNRATE", "ZELPLUGRXNRATE",
                                        "ZELPLUGRXNRATECUSTOM"};
    std::string configured;
    for (size_t k = 1; k < checked.size(); ++k) configured += checked[k] + ": ok\n";
    checked.insert(checked.end(), reaction.begin(), reaction.end());
    ExpectEachOk({{all, ok}, {checked, configured}});

    std::vector<std::string> describe = {"describe", "ZELRXNRATE", "--json"};
    describe.insert(describe.end(), reaction.begin(), reaction.end());
    const Result run = Host(describe);
    ASSERT_EQ(run.status, 0) << run.err;
    const json d = json::parse(run.out);
    EXPECT_EQ(d["assignmentStatus"], 0);
    std::vector<std::string> models, own;
    for (const json& e : d["equations"]) {
        const std::string model = e.value("model", "");
        if (models.empty() || models.back() != model) models.push_back(model);
        if (model.empty()) own.push_back(e["name"].get<std::string>());
    }
    EXPECT_EQ(models, (std::vector<std::string>{"", "IRXNCFGMODEL(1)", "IRXNCFGMODEL(1).CALCDHRXN(1)", "IRXNMODEL",
                                                "IRXNMODEL.DRVFORCE(1)", "IRXNMODEL.IDRVFORCE",
                                                "IRXNMODEL.RXNDIST(\"R1\").POWERLAW(1)"}));
    EXPECT_EQ(own, (std::vector<std::string>{"QX_Eqn1", "QX_Eqn1", "QX_Eqn1", "QX_Eqn2", "QX_Eqn2", "QX_Eqn2", "QX_Eqn5",
                                             "QX_Eqn6", "QX_Eqn7", "QX_Eqn9", "QX_Eqn10", "QX_Eqn10", "QX_Eqn10",
                                             "QX_Eqn11", "QX_Eqn12", "QX_Eqn12", "QX_Eqn12", "QX_Eqn13", "QX_Eqn14"}));
}

// The GLHHW and equilibrium rate models check alone and over a reaction given through --set: the
// equilibrium model shows its solution-mode call, its concentrations, the concentration product and
// the conditional pair with its condition, and the rate relation its form picks; the GLHHW model
// its rate constant, concentrations, factors (through the power procedure when asked), reverse
// part and its rate over the class model's adsorption expression. The reaction model sizes KEQ and LNKEQ over one reaction set, so both hold R1 here.
TEST(HostDescribe, GlhhwAndEquilibriumRateModelsOverAGivenReaction) {
    const std::string r = "IRXNCFG.RXNPARAM(\"R1\").", s = "IRXNCFG.CSTOICH(\"Vapor\",\"";
    const std::vector<std::string> reaction = {
        "--components", "A,B", "--set", "IRXN=R1", "--set", "IRXNCFG.RXNSET=R1", "--set", "ICLS=1", "--set", "ICFG=1",
        "--set", "IRXNCONCTYPE=1", "--set", "DRVFORCE(1).CBASIS=Molarity", "--set", "KEQ(\"R1\")=2", "--set",
        "LNKEQ(\"R1\")=0.69", "--set", "RATE(\"R1\")=0"};
    std::vector<std::string> equil = reaction;
    for (const std::string& v :
         {r + "RXNCLASS=Equil", r + "REACTANTS=A", r + "PRODUCTS=B", std::string("IRXNCFG.NCLS=1"),
          std::string("IRXNCFG.ACTIVECLS(1)=Equil"), s + "A\").ACTIVERXN=R1", s + "B\").ACTIVERXN=R1",
          s + "A\").COEF(\"R1\")=-1", s + "B\").COEF(\"R1\")=1", std::string("IRXNCFGMODEL(1).POWMETHOD=Standard")})
        equil.insert(equil.end(), {"--set", v});
    std::vector<std::string> glhhw = reaction;
    for (const std::string& v :
         {r + "RXNCLASS=GLHHW", r + "ACTIVECOMPS=A", r + "REVERSIBLE=Yes", r + "ACTIVECOMPSREV=B",
          std::string("K(\"R1\")=1"), std::string("KREV(\"R1\")=1"), std::string("DRVFORCETERM(\"R1\")=1"),
          std::string("DRVFORCETERMREV(\"R1\")=1"), std::string("IRXNCFGMODEL(1).POWMETHOD=Procedure")})
        glhhw.insert(glhhw.end(), {"--set", v});
    auto run = [](std::vector<std::string> head, const std::vector<std::string>& tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    const std::string both = "GLHHWRXNRATE: ok\nEQUILRXNRATE: ok\n";
    ExpectEachOk({{{"check", "GLHHWRXNRATE", "EQUILRXNRATE"}, both},
                  {run({"check", "EQUILRXNRATE"}, equil), "EQUILRXNRATE: ok\n"}});
    // Without a class model for the GLHHW reaction's class its rate has no adsorption expression to
    // be written over, and the check says so in the library's words. The class's holder given what a
    // reaction model gives it (its class and configuration) makes the class model by its own
    // assignments, and the rate is written over that model's expression.
    ExpectEachOkOrRefused("GLHHWRXNRATE", {run({"check", "GLHHWRXNRATE"}, glhhw)}, {"CLSDIST has no element 1"});
    for (const char* v : {"CLSDIST(1).ICLS=1", "CLSDIST(1).IRXNCFG=IRXNCFG", "IRXNCFG.NCLS=1", "IRXNCFG.ACTIVECLS(1)=GLHHW"})
        glhhw.insert(glhhw.end(), {"--set", v});
    ExpectEachOk({{run({"check", "GLHHWRXNRATE"}, glhhw), "GLHHWRXNRATE: ok\n"}});
    const std::vector<Result> results =
        Hosts({run({"describe", "EQUILRXNRATE", "--json"}, equil),
               run({"describe", "EQUILRXNRATE", "--json", "--set", r + "KEQMETHOD=Rigorous", "--set",
                    "IRXNCFG.PROPOPTION=Simple", "--set", "IRXNCFG.CLSPARAM(1).EQUIL(1).USECONCPRODUCT=false"},
                   equil),
               run({"describe", "GLHHWRXNRATE", "--json"}, glhhw)});
    for (const Result& result : results) ASSERT_EQ(result.status, 0) << result.err;
    // The rate model's own equations; its equilibrium-constant submodel's follow under its path.
    auto names = [](const json& d) {
        std::vector<std::string> out;
        for (const json& e : d["equations"])
            if (!e.contains("model"))
                out.push_back(e["name"].get<std::string>() + " " + std::to_string(e["group"].get<int>()) +
                          (e.contains("site") ? " " + std::to_string(e["site"].get<int>()) : ""));
        return out;
    };
    const json product = json::parse(results[0].out), simple = json::parse(results[1].out),
               g = json::parse(results[2].out);
    EXPECT_EQ(names(product), (std::vector<std::string>{"QX_Eqn1 1 178753472", "QX_Eqn2 2", "QX_Eqn2 2", "QX_Eqn3 2",
                                                        "SSEquilRate 3", "DynEquilRate 3"}));
    EXPECT_EQ(product["equations"][3]["program"],
              "Subtract CONCPROD ProductList RaiseToPower Max CONCUSER(\"A\") 1e-35 IRXNCFG.CSTOICH(\"Vapor\",\"A\")"
              ".COEF(\"R1\") RaiseToPower Max CONCUSER(\"B\") 1e-35 IRXNCFG.CSTOICH(\"Vapor\",\"B\").COEF(\"R1\") EndList");
    ASSERT_EQ(product["conditions"].size(), 1u);
    EXPECT_EQ(product["conditions"][0]["name"], "QX_If11");
    EXPECT_EQ(product["conditions"][0]["program"], "Less Abs Add -1.0 SOLMODE 1e-05");
    // Simple properties take the concentration form, and its rate relation over CONCUSER.
    EXPECT_EQ(names(simple), (std::vector<std::string>{"QX_Eqn1 1 178753472", "QX_Eqn2 2", "QX_Eqn2 2", "QX_Eqn20 3",
                                                       "EquilRate 3"}));
    EXPECT_EQ(simple["conditions"][0]["name"], "QX_If14");
    EXPECT_EQ(names(g), (std::vector<std::string>{"RateConstant 1", "ConcU 2", "ConcU 2", "QX_Eqn8 3 178741264",
                                                  "DFTerm 4", "QX_Eqn13 5", "QX_Eqn14 5", "QX_Eqn15 5",
                                                  "QX_Eqn17 5 178742384", "DFTermrev 5", "ReactionRate 6"}));
    EXPECT_THAT(g["failures"], ::testing::IsEmpty());
    EXPECT_EQ(g["equations"][10]["program"],
              "Subtract Multiply RATE(\"R1\") CLSDIST(1).GLHHW(1).ADSEXPRESS Multiply Multiply Divide DRVSCALE "
              "CLSDIST(1).GLHHW(1).ADSSCALE HR_TO_S Multiply IRXNCFG.RXNPARAM(\"R1\").RATEUNITCONV Subtract Multiply "
              "K(\"R1\") DRVFORCETERM(\"R1\") Multiply KREV(\"R1\") DRVFORCETERMREV(\"R1\")");
    std::set<std::string> assigned;
    for (const json& a : g["assignments"])
        assigned.insert(a["target"].get<std::string>() + "." + a["attribute"].get<std::string>() + "@" +
                        std::to_string(a["ordinal"].get<int>()));
    for (const char* a : {"QX_EQUILCALC_SET1.INDEXSET@5", "KREV(\"R1\").VALUE@28", "DRVFORCETERMREV(\"R1\").VALUE@30"})
        EXPECT_TRUE(assigned.contains(a)) << a;
}

// The custom rate model checks alone and over a custom reaction given through --set whose
// expression names partial pressures and liquid activities: it shows the user-unit
// concentrations, those properties' items (the names jumping over the ones not asked for, the
// activity coefficients through their procedure call) and the rate half, CUSTOMTERM a factor of the
// rate.
TEST(HostDescribe, CustomRateModelOverAGivenReaction) {
    const std::string r = "IRXNCFG.RXNPARAM(\"R1\").", c = r + "CUSTOM(1).";
    std::vector<std::string> custom = {"--components", "A,B", "--set", "IRXN=R1", "--set", "IRXNCFG.RXNSET=R1",
                                       "--set", "ICFG=1", "--set", "IRXNCONCTYPE=1", "--set",
                                       "DRVFORCE(1).CBASIS=Molarity", "--set", "IRXNCFGMODEL(1).POWMETHOD=Standard"};
    for (const std::string& v :
         {r + "RXNCLASS=Custom", r + "ACTIVECOMPS=A", c + "VARNAMELIST=PP,G", c + "CUSTOMVARS(\"PP\").VARTYPE=Partial Pressure",
          c + "CUSTOMVARS(\"PP\").VARPHASE=Vapor", c + "CUSTOMVARS(\"G\").VARTYPE=Mole-Gamma",
          c + "CUSTOMVARS(\"G\").VARPHASE=Liquid", std::string("K(\"R1\")=1"), std::string("KREV(\"R1\")=1"),
          std::string("DRVFORCETERM(\"R1\")=1"), std::string("DRVFORCETERMREV(\"R1\")=1"), std::string("RATE(\"R1\")=0")})
        custom.insert(custom.end(), {"--set", v});
    auto run = [&](std::vector<std::string> head) {
        head.insert(head.end(), custom.begin(), custom.end());
        return head;
    };
    ExpectEachOk({{{"check", "CUSTOMRXNRATE"}, "CUSTOMRXNRATE: ok\n"},
                  {run({"check", "CUSTOMRXNRATE"}), "CUSTOMRXNRATE: ok\n"}});
    const std::vector<Result> results = Hosts({run({"describe", "CUSTOMRXNRATE", "--json"})});
    ASSERT_EQ(results[0].status, 0) << results[0].err;
    const json d = json::parse(results[0].out);
    std::vector<std::string> names;
    for (const json& e : d["equations"])
        names.push_back(e["name"].get<std::string>() + " " + std::to_string(e["group"].get<int>()) +
                        (e.contains("site") ? " " + std::to_string(e["site"].get<int>()) : ""));
    EXPECT_EQ(names, (std::vector<std::string>{"QX_Eqn1 1", "QX_Eqn3 3", "QX_Eqn3 3", "QX_Eqn14 5 178766912",
                                               "QX_Eqn14 5 178766912", "QX_Eqn15 5", "QX_Eqn15 5", "RateConstant 7",
                                               "QX_Eqn31 7", "DFTerm 7", "QX_Eqn34 7", "QX_Eqn35 7", "QX_Eqn36 7",
                                               "ReactionRate 7"}));
    EXPECT_EQ(d["equations"][1]["program"], "Subtract PARTIALPRESSURE(\"A\") Multiply Y(\"A\") P");
    EXPECT_EQ(d["equations"].back()["program"],
              "Subtract RATE(\"R1\") Multiply Multiply HR_TO_S " + r + "RATEUNITCONV Multiply Multiply DRVSCALE "
              "Multiply K(\"R1\") DRVFORCETERM(\"R1\") CUSTOMTERM");
    std::set<std::string> assigned;
    for (const json& a : d["assignments"])
        assigned.insert(a["target"].get<std::string>() + "." + a["attribute"].get<std::string>() + "@" +
                        std::to_string(a["ordinal"].get<int>()));
    for (const char* a : {"CUSTOMTERM.SPEC@15", "VARNAMELIST.VALUE@19", "CUSTOMVARS(\"PP\").VARTYPE.VALUE@21",
                          "KREV(\"R1\").VALUE@36"})
        EXPECT_TRUE(assigned.contains(a)) << a;
}

}  // namespace
