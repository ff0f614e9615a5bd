// What a user's values may make the library build: counts past the library's bound and component
// lists past its limit are refused before anything is built, in one line; extreme values in every
// type's members end as a result or a refusal, never as undefined behaviour (the sanitizer leg).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "driver.h"

namespace {

using host_test::Host;
using host_test::Hosts;
using host_test::Lines;
using host_test::Result;
using json = nlohmann::json;
using ::testing::HasSubstr;

constexpr char kCountWords[] = "a count read from an option or parameter is negative or too large";

// Each case's arguments described, in one batch.
template <class Case>
std::vector<Result> Describe(const std::vector<Case>& cases) {
    std::vector<std::vector<std::string>> runs;
    for (const Case& c : cases) {
        runs.push_back({"describe"});
        runs.back().insert(runs.back().end(), c.args.begin(), c.args.end());
    }
    return Hosts(runs);
}

// A count refused: status 2, nothing described, one line saying `says` and the words.
void ExpectRefusal(const Result& r, const std::string& says) {
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
    EXPECT_THAT(r.err, HasSubstr(says));
    EXPECT_THAT(r.err, HasSubstr(kCountWords));
}

std::string Components(int n) {
    std::string out;
    for (int i = 1; i <= n; ++i) out += (i > 1 ? ",C" : "C") + std::to_string(i);
    return out;
}

// Each count that sizes an index set or builds submodels, one value past its bound: the driver ends
// with status 2 and one line naming the count, its value and the words, and builds nothing (stdout
// stays empty). The control models refuse with their own status (-6), the rest with -32. Below zero
// the control models' and the ports' counts are refused too; the reaction models read a count below 1
// as none.
TEST(HostBounds, CountsPastTheirBoundAreRefusedInOneLine) {
    struct Case {
        std::vector<std::string> args;
        std::string says;   // besides the words
    };
    const std::vector<Case> cases = {
        {{"LHHWRXNPARAM", "--set", "NADSTERM=10000000"}, "LHHWRXNPARAM: NADSTERM is 10000000"},
        {{"GLHHWCLSPARAM", "--set", "NADSTERM=32768"}, "GLHHWCLSPARAM: NADSTERM is 32768"},
        {{"ZELRXNCFG", "--set", "NRXN=1000000"}, "ZELRXNCFG: NRXN is 1000000"},
        {{"ZELRXNBASECFG", "--set", "NCLS=2147483647"}, "NCLS is 2147483647"},
        {{"ZELRXNBASECFG", "--set", "NCONCTYPE=40000"}, "NCONCTYPE is 40000"},
        {{"ZELCLSPARAMUNION", "--set", "RXNCLASS=GLHHW", "--set", "NSUBCLS=10000000"}, "NSUBCLS is 10000000"},
        {{"ZELRXNCONTAINER", "--set", "IMAXCFGS=10000000"}, "IMAXCFGS is 10000000"},
        {{"ZELPLUGRXNRATE", "--set", "NPOINTS=10000000"}, "ZELPLUGRXNRATE: NPOINTS is 10000000"},
        {{"ZELPLUGRXNRATECUSTOM", "--set", "NPOINTS=32768"}, "NPOINTS is 32768"},
        {{"POLYMERSTREAM", "--components", "WATER", "--set", "NSITES=10000000"}, "NSITES is 10000000"},
        {{"TVPORT", "--set", "PSDNC=-1"}, "a PSD count or interval count is -1"},
        {{"TVPORT", "--set", "PSDCI=40000"}, "the number of PSD intervals is 400000"},
        {{"TIMEDATA", "--set", "NPTS=100000"}, "TIMEDATA: NPTS is 100000"},
        {{"LOGICGATE", "--set", "NINPUTS=32768"}, "NINPUTS is 32768"},
        {{"SIGNALSELECTOR", "--set", "NSIGNAL=-5"}, "NSIGNAL is -5"},
    };
    const std::vector<Result> results = Describe(cases);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].says);
        ExpectRefusal(results[i], cases[i].says);
    }
}

// n names PREFIX1, PREFIX2, ... separated by commas.
std::string Names(const char* prefix, int n) {
    std::string out;
    for (int i = 1; i <= n; ++i) out += (i > 1 ? "," : "") + std::string(prefix) + std::to_string(i);
    return out;
}

// The library's table of limits, a row per bound and a case per row: one past the bound ends the run
// with status 2 and one line naming what was refused, its size, the words and the bound, and builds
// nothing; at the bound, where the run is short, the type is described. A set that sizes records or
// submodels is held to their bound, as a count building them is.
TEST(HostBounds, TheTableOfLimitsHolds) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string says;    // on a refusal, besides the words
        std::string bound = {};   // the bound it names, where the model holds a smaller one than the table's first
    };
    const std::vector<Case> cases = {
        // a count that sizes an index set
        {{"ZELRXNBASECFG", "--set", "NCLS=32768"}, 2, "NCLS is 32768: "},
        // a control model's count, with its own status
        {{"TIMEDATA", "--set", "NPTS=32768"}, 2, "NPTS is 32768: "},
        {{"TIMEDATA", "--set", "NPTS=32767"}, 0, ""},
        // the members of a set sizing records or submodels, and the counts that build submodels
        {{"ZELRXNCFG", "--set", "RXNSET=" + Names("R", 2049)}, 2, "RXNPARAM is sized over 2049 members: "},
        {{"CUSTOMRXNPARAM", "--set", "VARNAMELIST=" + Names("V", 2049)}, 2, "CUSTOMVARS is sized over 2049 members: "},
        {{"CUSTOMRXNPARAM", "--set", "VARNAMELIST=" + Names("V", 2048)}, 0, ""},
        {{"ZELPLUGRXNRATE", "--set", "NPOINTS=2049"}, 2, "ZELPLUGRXNRATE: NPOINTS is 2049: "},
        {{"ZELPLUGRXNRATECUSTOM", "--set", "NPOINTS=2049"}, 2, "NPOINTS is 2049: "},
        {{"ZELRXNCONTAINER", "--set", "IMAXCFGS=2049"}, 2, "IMAXCFGS is 2049: "},
        // a polymer stream's segments
        {{"POLYMERSTREAM", "--components", "WATER", "--component-option", "Segments=" + Names("S", 4097)}, 2,
         "the segments is 4097: "},
        // a count sizing records or submodels holds their bound, and names it; a count whose set has
        // one member more holds one less
        {{"LHHWRXNPARAM", "--set", "NADSTERM=2049"}, 2, "LHHWRXNPARAM: NADSTERM is 2049: ", "(0 to 2048)"},
        {{"GLHHWCLSPARAM", "--set", "NADSTERM=32767"}, 2, "NADSTERM is 32767: ", "(0 to 2048)"},
        {{"LHHWRXNPARAM", "--set", "NADSTERM=2048"}, 0, ""},
        {{"ZELRXNCFG", "--set", "NCLS=2049"}, 2, "ZELRXNCFG: NCLS is 2049: ", "(0 to 2048)"},
        {{"ZELCLSPARAMUNION", "--set", "RXNCLASS=GLHHW", "--set", "NSUBCLS=2049"}, 2, "NSUBCLS is 2049: ", "(0 to 2048)"},
        {{"SOLIDPORT", "--set", "NINTERVALS=32767"}, 2, "NINTERVALS is 32767: ", "(0 to 32766)"},
        // submodels over their holder's components: fewer over many components
        {{"ZELRXNCONTAINER", "--components", Components(1000), "--set", "IMAXCFGS=66"}, 2, "IMAXCFGS is 66: ", "(0 to 65)"},
        {{"ZELPLUGRXNRATE", "--components", Components(33), "--set", "NPOINTS=1986"}, 2, "NPOINTS is 1986: ", "(0 to 1985)"},
        // a polymer stream's segments by its sites
        {{"POLYMERSTREAM", "--component-option", "Segments=" + Names("S", 4096), "--component-option", "SITES=1000"},
         2, "the sites by segments is 4096000: ", "(0 to 8192)"},
    };
    const std::vector<Result> results = Describe(cases);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].args[0] + " " + cases[i].args.back().substr(0, 40));
        if (cases[i].status == 0) {
            EXPECT_EQ(results[i].status, 0) << results[i].err;
        } else {
            ExpectRefusal(results[i], cases[i].says);
        }
        if (!cases[i].bound.empty()) {
            EXPECT_THAT(results[i].err, HasSubstr(cases[i].bound));
        }
    }
}

// A component list is held up to the limit and refused past it, by any model, before its arrays are
// sized: at the limit the model is described; one more ends the run with the refusal.
TEST(HostBounds, ComponentListsPastTheLimitAreRefused) {
    const std::vector<Result> results = Hosts({{"describe", "WORKSTREAM", "--components", Components(1000)},
                                               {"describe", "WORKSTREAM", "--components", Components(1001)},
                                               {"describe", "MATERIALSTREAM", "--components", Components(10000)}});
    EXPECT_EQ(results[0].status, 0) << results[0].err;
    for (size_t i : {1u, 2u}) {
        EXPECT_EQ(results[i].status, 2);
        EXPECT_EQ(results[i].out, "");
        EXPECT_EQ(Lines(results[i].err).size(), 1u) << results[i].err;
        EXPECT_THAT(results[i].err, HasSubstr("components: more than the 1000 a model can be sized over"));
    }
}

// ---- extreme values in every member of every type -------------------------------------------------

// The members of the type's top level that hold a value (no member below them), from its description.
std::vector<std::string> ValueMembers(const json& description) {
    std::set<std::string> owners;
    for (const json& m : description["members"]) owners.insert(m["owner"].get<std::string>());
    std::vector<std::string> out;
    for (const json& m : description["members"]) {
        const std::string name = m["name"];
        if (!m["owner"].get<std::string>().empty() || name == "ComponentList") continue;
        auto below = owners.lower_bound(name);
        const bool holds = below != owners.end() && below->compare(0, name.size(), name) == 0 &&
                           (below->size() == name.size() || (*below)[name.size()] == '(' || (*below)[name.size()] == '.');
        if (!holds) out.push_back(name);
    }
    return out;
}

class HostExtremes : public ::testing::TestWithParam<std::string> {};

// Each value member of the type set, in turn, to each extreme integer, count and real: every run
// ends with a description (0) or a refusal in one line (2). Under the sanitizers an overflow or a
// bad access aborts the driver, which this sees as a run that did not finish.
TEST_P(HostExtremes, EndAsAResultOrARefusal) {
    static const char* const kValues[] = {"2147483647", "-2147483648", "-1", "32768", "1e308", "-1e308", "5e-324"};
    const std::string type = GetParam();
    const std::vector<std::string> base = {"describe", type, "--components", "WATER,METHANE"};
    std::vector<std::string> json_args = base;
    json_args.push_back("--json");
    const Result described = Host(json_args);
    ASSERT_EQ(described.status, 0) << described.err;
    std::vector<std::vector<std::string>> runs;
    for (const std::string& member : ValueMembers(json::parse(described.out)))
        for (const char* value : kValues) {
            runs.push_back(base);
            runs.back().insert(runs.back().end(), {"--set", member + "=" + value});
        }
    const std::vector<Result> results = Hosts(runs);
    for (size_t i = 0; i < runs.size(); ++i) {
        const std::string& set = runs[i].back();
        EXPECT_TRUE(results[i].status == 0 || results[i].status == 2) << set << ": " << results[i].status << "\n"
                                                                      << results[i].err;
        if (results[i].status == 2) {
            EXPECT_EQ(Lines(results[i].err).size(), 1u) << set << "\n" << results[i].err;
        }
        EXPECT_THAT(results[i].err, ::testing::Not(HasSubstr("runtime error"))) << set;
    }
}

std::vector<std::string> Types() {
    std::vector<std::string> types;
#ifdef TESSEL_EXTREMES
    for (const std::string& line : Lines(Host({"list"}).out))
        if (!line.empty() && line.find(' ') == std::string::npos) types.push_back(line);
#endif
    return types;
}

// In the sanitizer leg (TESSEL_EXTREMES): every type is its own test, run in parallel.
INSTANTIATE_TEST_SUITE_P(EveryType, HostExtremes, ::testing::ValuesIn(Types()),
                         [](const ::testing::TestParamInfo<std::string>& type) { return type.param; });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(HostExtremes);

}  // namespace
