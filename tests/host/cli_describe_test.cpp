// tessel-host describe: the description of one type, as JSON and readable, its members, assignments,
// equations and what the driver resolved; the port types built as members.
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
        for (const char* keys : {"", "Water,Methane"}) {
            if (*keys && !*c.components) continue;   // keys name components of the list
            SCOPED_TRACE(std::string(c.components) + " under " + c.basis + ", keys " + keys);
            Result run = Host({"describe", "PROPS_FLASH3", "--components", c.components, "--set",
                               std::string("FLASHBASIS=") + c.basis, "--set", std::string("KEYCOMPS=") + keys, "--json"});
            ASSERT_EQ(run.status, 0) << run.err;
            const json d = json::parse(run.out);
            EXPECT_EQ(d["equationCount"], c.count);
            EXPECT_EQ(d["equations"].size(), size_t(c.count));
        }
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
    // Paths keep a name's bytes between quotes; JSON escapes them, and a byte that is no UTF-8 as
    // \u00XX of it, which reads back as U+00XX.
    struct Case {
        std::vector<std::string> names;
        std::vector<std::string> shown;   // as the JSON paths show them, when not as given
    } cases[] = {
        {ManyComponents(TESSEL_MANY_COMPONENTS), {}},
        {{"two words", " lead", "trail ", " "}, {}},
        {{"say \"hi\"", "\"", "it's", "(x)", "a\\b"}, {}},
        {{"\xc3\xa9thanol", "\xe6\xb0\xb4", "H\xe2\x82\x82O"}, {}},
        {{"x\xff", "\xe9"}, {"x\xc3\xbf", "\xc3\xa9"}},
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

}  // namespace
