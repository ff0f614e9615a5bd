// tessel-host list and type: the exported types, and a variable or parameter type's defaults.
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

// Runs the same query three ways and holds each answer to the same expectations, so the library
// option has to work on either side of the subcommand as well as when left out.
TEST(HostList, ShowsTheExportedTypesSortedFromTheDefaultOrAGivenLibrary) {
    // The first element spells out its vector type because the loop deduces the list's element
    // type from it; bare braces alone would give nothing to deduce from.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"list"}, {"list", "--library", TESSEL_LIBRARY_PATH},
          {"--library", TESSEL_LIBRARY_PATH, "list"}}) {
        Result run = Host(args);
        // Fatal, since the checks below read the output as a list of types; the streamed error
        // text shows why the run failed.
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        std::vector<std::string> types = Lines(run.out);
        // A superset rather than an exact list, so a library may export further types without
        // breaking the test.
        EXPECT_THAT(types, ::testing::IsSupersetOf({"HEATSTREAM", "WORKSTREAM"}));
        // The order is that of std::string's operator<, by character code. Equal neighbours would
        // pass, so this does not check for duplicates.
        EXPECT_TRUE(std::is_sorted(types.begin(), types.end()));
        for (const std::string& t : types) EXPECT_FALSE(t.ends_with("Factory")) << t;
    }
}

// Compares parsed documents, not text, so spacing and number spelling are free: 1e8 in a case
// equals 100000000.0 in the output. An extra or absent key still fails.
TEST(HostType, JsonGivesEachDefaultWithTheClassItComesFromAndWhatTheHostTook) {
    struct Case {
        const char* type;
        // A null default and an absent host are different answers. The scale of QX_POWER has no
        // default yet the host holds 1.0, the row has a default but no host key, and the lower
        // bound of the integer parameter has a null default and no host key.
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
        // Each case is its own run, and the trace above names the type in whatever fails inside
        // it.
        Result run = Host({"type", c.type, "--json"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        // Parsed only after the status check, because parsing throws on text that is not JSON.
        const json d = json::parse(run.out);
        EXPECT_EQ(d, json::parse(c.expected)) << d.dump();
        // Key order is part of the form: answers in the kind's order.
        auto keys = [](const std::string& text) {
            // The ordered variant keeps keys as written. The plain json used above sorts them, so
            // for QX_POWER it would put column first and hide that value has to lead.
            const nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(text);
            std::vector<std::string> out;
            // Collects just the attribute names under defaults; the order of the outer keys and of
            // default, from and host within an attribute is not compared.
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
    // One heading plus eight attributes in the order value, lower, upper, quantity, unit, row,
    // column, scale, so attribute n sits at index n: quantity at 4, row at 6, scale at 8. Fatal
    // because the indexing below reaches 8.
    ASSERT_EQ(lines.size(), 9u) << run.out;
    // Matched exactly, with two spaces after the type and the bases listed from the nearest
    // ancestor outwards.
    EXPECT_EQ(lines[0], "QX_MOLEFRACTION  real variable on QX_FRACTION, QX_REALVARIABLE");
    // MatchesRegex has to match the whole line. The repeated spaces leave the column widths free,
    // while the two leading spaces are fixed.
    EXPECT_THAT(lines[1], ::testing::MatchesRegex("  value +0\\.5 +from QX_FRACTION +host has 0\\.5"));
    // Text values are quoted in this form, numbers are not.
    EXPECT_THAT(lines[4], ::testing::MatchesRegex("  quantity +\"MoleFraction\" +from QX_MOLEFRACTION +host has \"MoleFraction\""));
    // As the whole line has to match, ending at the source class also proves that no host value is
    // printed for a row.
    EXPECT_THAT(lines[6], ::testing::MatchesRegex("  row +85 +from QX_MOLEFRACTION"));
    // What the JSON form gives as null reads none here, and the host's own 1.0 is still shown
    // beside it.
    EXPECT_THAT(lines[8], ::testing::MatchesRegex("  scale +none +from QX_REALVARIABLE +host has 1\\.0"));
}

}  // namespace
