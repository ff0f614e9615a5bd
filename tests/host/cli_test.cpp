// tessel-host as a user runs it: the built program in a child process, the product loaded from
// beside it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using json = nlohmann::json;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

struct Result {
    int status = -1;
    std::string out, err;
};

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs tessel-host with these arguments, no shell in between, and waits for it.
Result Host(const std::vector<std::string>& args) {
    const auto dir = std::filesystem::temp_directory_path();
    const std::string tag = std::to_string(getpid());
    const auto outPath = dir / ("tessel-host-test-" + tag + ".out");
    const auto errPath = dir / ("tessel-host-test-" + tag + ".err");

    std::vector<std::string> all{TESSEL_HOST_PATH};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    Result run;
    if (posix_spawn(&pid, all[0].c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A crash shows as a status no exit can give.
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
        run.out = ReadAll(outPath);
        run.err = ReadAll(errPath);
    }
    posix_spawn_file_actions_destroy(&actions);
    std::filesystem::remove(outPath);
    std::filesystem::remove(errPath);
    return run;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

json DescribeJson(std::vector<std::string> args) {
    args.insert(args.begin(), {"describe", "WORKSTREAM", "--json"});
    Result run = Host(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return json::parse(run.out);   // throws, failing the test, unless stdout is exactly one JSON text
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
    EXPECT_THAT(keys, ElementsAre("assignments", "conditions", "equationCount", "equations", "groups", "id", "members",
                                  "type"));
    EXPECT_EQ(d["type"], "WORKSTREAM");
    EXPECT_EQ(d["id"], "Model WORKSTREAM\tV12");
    EXPECT_EQ(d["conditions"], json::array());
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
    EXPECT_THAT(run.out, ::testing::ContainsRegex("\n  0 +QX_Eqn1 +group 1 +Q - IN_HS\\.Q\n"));
    EXPECT_THAT(run.out, ::testing::ContainsRegex("\n  1 +QX_Eqn2 +group 2 +OUT_HS\\.Q - Q\n"));
}

// ---- check -----------------------------------------------------------------------------------------

TEST(HostCheck, EveryTypeByDefaultIsOk) {
    Result run = Host({"check"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    std::vector<std::string> lines = Lines(run.out);
    EXPECT_THAT(lines, ::testing::IsSupersetOf({"HEATSTREAM: ok", "WORKSTREAM: ok"}));
    EXPECT_THAT(lines, ::testing::Each(::testing::EndsWith(": ok")));
}

TEST(HostCheck, NamedTypesAreCheckedInTheOrderGiven) {
    struct Case {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"check", "WORKSTREAM"}, "WORKSTREAM: ok\n"},
        {{"check", "WORKSTREAM", "HEATSTREAM"}, "WORKSTREAM: ok\nHEATSTREAM: ok\n"},
    };
    for (const Case& c : cases) {
        Result run = Host(c.args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, "");
    }
}

// ---- errors ----------------------------------------------------------------------------------------

TEST(HostErrors, BadInvocationsExitTwoWithOneLineNamingTheCulprit) {
    const auto notLibrary = std::filesystem::temp_directory_path() / ("tessel-host-test-" + std::to_string(getpid()) + ".so");
    std::ofstream(notLibrary) << "not a library\n";
    struct Case {
        std::vector<std::string> args;
        std::string named;
    } cases[] = {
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
        {{}, "subcommand"},
        {{"describe", "WORKSTREAM", "--library", "/nonexistent/Tessel380_1.so"}, "/nonexistent/Tessel380_1.so"},
        {{"--library", "/nonexistent/Tessel380_1.so", "list"}, "/nonexistent/Tessel380_1.so"},
        {{"--library", notLibrary.string(), "list"}, notLibrary.string()},
        {{"--library", notLibrary.string(), "check"}, notLibrary.string()},
        {{"--library", std::filesystem::temp_directory_path().string(), "list"},
         std::filesystem::temp_directory_path().string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        Result run = Host(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
        EXPECT_TRUE(run.err.ends_with("\n"));
        EXPECT_THAT(run.err, HasSubstr(c.named));
    }
    std::filesystem::remove(notLibrary);
}

}  // namespace
