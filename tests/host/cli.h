// What the driver's command-line tests share: the driver run as a user runs it (driver.h), the
// invocations of one table run in one driver, and the option grids the sweeps run.
#pragma once
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "driver.h"

namespace cli_test {

using host_test::Host;
using host_test::Hosts;
using host_test::Lines;
using host_test::ProcessTag;
using host_test::Result;

using json = nlohmann::json;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A run's arguments as one text, for the messages of a failing check.
inline std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ",") + n;
    return out;
}

// "C1,C2,...": as many components as a large flowsheet has.
inline std::vector<std::string> ManyComponents(int n) {
    std::vector<std::string> names;
    for (int i = 1; i <= n; ++i) names.push_back("C" + std::to_string(i));
    return names;
}

// An invocation and the stdout it must give.
using Invocation = std::pair<std::vector<std::string>, std::string>;

// Runs every invocation in one driver and expects each to exit 0 with exactly its expected output.
inline void ExpectEachOk(const std::vector<Invocation>& runs) {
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
inline void ExpectEachOkOrRefused(const std::string& type, const std::vector<std::vector<std::string>>& runs,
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

inline std::string AssignmentText(const json& a) {
    std::string s = a["target"].get<std::string>() + " " + a["attribute"].get<std::string>() + " " +
                    a["kind"].get<std::string>() + " " + a["value"].dump() + " #" + a["ordinal"].dump();
    return a["applied"].get<bool>() ? s : s + " (kept)";
}

// A type's description as JSON; the run must succeed and say nothing on stderr.
inline json DescribeJsonOf(const std::string& type, std::vector<std::string> args) {
    args.insert(args.begin(), {"describe", type});
    args.push_back("--json");
    Result run = Host(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return json::parse(run.out);   // throws, failing the test, unless stdout is exactly one JSON text
}

// The work stream's description, the example most tests of the description take.
inline json DescribeJson(std::vector<std::string> args) { return DescribeJsonOf("WORKSTREAM", std::move(args)); }

inline std::vector<std::string> TargetsStarting(const json& d, const std::string& prefix) {
    std::vector<std::string> out;
    for (const json& a : d["assignments"])
        if (a["target"].get<std::string>().starts_with(prefix) && a["attribute"] == "VALUE") out.push_back(a["target"]);
    return out;
}

using Axis = std::vector<std::string>;

// The flash bases and property modes every flash's sweep crosses.
inline const Axis kFlashBases = {"Equation", "SmoothEquation", "Procedure", "ProcedurePH", "ProcedurePV", "ProcedureTV"};
inline const Axis kPropertyModes = {"Rigorous", "Local"};

namespace grid {
template <class Each>
void Cross(int& k, Each&& each) {
    each(++k);
}
template <class Each, class Values, class... Rest>
void Cross(int& k, Each&& each, const Values& values, const Rest&... rest) {
    for (const auto& value : values)
        Cross(k, [&](int n, const auto&... inner) { each(n, value, inner...); }, rest...);
}
}  // namespace grid

// An option grid: `each(k, a, b, ...)` for every combination of one value of each axis, the first
// axis outermost, k numbering them 1, 2, ... in that order. The options a sweep turns through rather
// than crosses take their value from k (InTurn).
template <class Each, class... Axes>
void OverGrid(Each&& each, const Axes&... axes) {
    int k = 0;
    grid::Cross(k, each, axes...);
}

// The value of an option that turns through `values` in run k, moving on every `every` runs.
inline std::string InTurn(int k, int every, const Axis& values) { return values[size_t(k / every) % values.size()]; }

// "--set A --set B ...".
inline void AddSets(std::vector<std::string>& args, const Axis& sets) {
    for (const std::string& set : sets) args.insert(args.end(), {"--set", set});
}

// `check TYPE... OPTIONS...`, every type checking clean.
inline Invocation CheckOk(const Axis& types, const std::vector<std::string>& options) {
    Invocation run{{"check"}, ""};
    for (const std::string& type : types) {
        run.first.push_back(type);
        run.second += type + ": ok\n";
    }
    run.first.insert(run.first.end(), options.begin(), options.end());
    return run;
}

// `check TYPE OPTIONS... CASE...` for each case of a table, every one checking clean, in one driver.
inline void ExpectEachCaseOk(const std::string& type, const std::vector<std::string>& options,
                             const std::vector<std::vector<std::string>>& cases) {
    std::vector<Invocation> runs;
    for (const std::vector<std::string>& c : cases) {
        runs.push_back(CheckOk({type}, options));
        runs.back().first.insert(runs.back().first.end(), c.begin(), c.end());
    }
    ExpectEachOk(runs);
}

}  // namespace cli_test
