// Texts a user gives that the library or the routines read as component names or keywords, feeds of
// no amount, and names that no JSON parser would read as written: each case ends with its status and,
// where the driver refuses or notes something, one line saying what and what it may be; every JSON
// output parses with a strict parser, one key per unknown. The cases run in one batch.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "driver.h"

namespace {

using host_test::Hosts;
using host_test::Lines;
using host_test::Result;
using json = nlohmann::json;
using ::testing::HasSubstr;

const std::string kThree = "BENZENE,TOLUENE,WATER";
const std::string kHeld = "the list holds \"BENZENE\", \"TOLUENE\", \"WATER\")";
constexpr char kQuotes[] = "; the quotes are part of the text";

// nlohmann's parse is strict: a raw control byte, a bad escape or a byte that is no UTF-8 throws.
json Parsed(const Result& r) { return json::parse(r.out); }

#if !defined(_WIN32)
// The solved values: one key per unknown, so that no two unknowns' names became one.
void ExpectOneKeyPerUnknown(const Result& r, size_t unknowns) {
    const json d = Parsed(r);
    EXPECT_EQ(d["unknowns"].size(), unknowns);
    EXPECT_EQ(d["values"].size(), unknowns);
    std::set<std::string> distinct(d["unknowns"].begin(), d["unknowns"].end());
    EXPECT_EQ(distinct.size(), unknowns);
}

// The two-phase flash at 95 C and 1 atm with every Z fixed.
std::vector<std::string> Flash2(const std::vector<std::string>& names, const std::vector<std::string>& z) {
    std::string components;
    for (const std::string& n : names) components += (components.empty() ? "" : ",") + n;
    std::vector<std::string> args{"solve", "PROPS_FLASH2", "--components", components, "--set", "T.SPEC=4", "--set", "T=95",
                                  "--set", "P.SPEC=4", "--set", "P=1.01325"};
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string element = "Z(\"" + names[i] + "\")";
        args.insert(args.end(), {"--set", element + ".SPEC=4", "--set", element + "=" + z[i]});
    }
    return args;
}
#endif

TEST(HostTexts, NamesKeywordsFeedsAndJsonEndWithTheirStatusAndOneLine) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string line;                                // what the one line of stderr holds; empty: none
        std::function<void(const Result&)> also = {};   // what else must hold
    };
    const std::vector<Case> cases = {
        // Component names: the key components, their texts and the free water's component.
        {{"describe", "PROPS_FLASH3", "--components", kThree, "--set", "KEYCOMPS=\"BENZENE\""}, 2,
         "--set KEYCOMPS=\"BENZENE\": \"\"BENZENE\"\" is no component of the list (KEYCOMPS names components; " + kHeld + kQuotes},
        {{"describe", "PROPS_FLASH3", "--components", kThree, "--set", "KEYCOMPS=NOPE"}, 2,
         "--set KEYCOMPS=NOPE: \"NOPE\" is no component of the list (KEYCOMPS names components; " + kHeld},
        {{"describe", "PROPS_FLASH3", "--components", kThree, "--set", "KEYCOMPS=BENZENE,NOPE"}, 2,
         "\"NOPE\" is no component of the list"},
        {{"describe", "PROPS_FLASH3", "--set", "KEYCOMPS=BENZENE"}, 2,
         "\"BENZENE\" is no component of the list (KEYCOMPS names components; the list holds none)"},
        {{"describe", "PROPS_FLASH3", "--components", kThree, "--set", "KEYCOMPS=benzene,Water"}, 0, ""},
        {{"describe", "PROPS_FLASH3", "--components", kThree, "--set", "KEYCOMPS=BENZENE", "--set", "KEYCOMPSA(\"BENZENE\")=NOPE"}, 2,
         "--set KEYCOMPSA(\"BENZENE\")=NOPE: \"NOPE\" is no component of the list (KEYCOMPSA names components; " + kHeld},
        {{"describe", "PROPS_FLASH3", "--components", kThree, "--set", "KEYCOMPS=BENZENE", "--set", "KEYCOMPSA(\"BENZENE\")=TOLUENE"},
         0, ""},
        {{"describe", "PROPS_FLASH2W", "--components", kThree, "--set", "WATERID=\"WATER\""}, 2,
         "--set WATERID=\"WATER\": \"\"WATER\"\" is no component of the list (WATERID names components; " + kHeld + kQuotes},
        {{"describe", "PROPS_FLASH2W", "--components", "BENZENE,TOLUENE", "--set", "WATERID=Water"}, 2,
         "\"Water\" is no component of the list"},
        {{"describe", "PROPS_FLASH2W", "--components", kThree, "--set", "WATERID=Water"}, 0, ""},
        // The routines' keywords, and the options of a fixed set: quotes alike for each.
        {{"describe", "PROPS_FLASH3", "--components", kThree, "--set", "RIGOR=\"DECANT\""}, 2,
         "--set RIGOR=\"DECANT\": \"\"DECANT\"\" is not a keyword of RIGOR (it may be \"FULL\", \"DECANT\")" + std::string(kQuotes)},
        {{"describe", "PROPS_FLASH3", "--components", kThree, "--set", "RIGOR=SPLIT"}, 2,
         "--set RIGOR=SPLIT: \"SPLIT\" is not a keyword of RIGOR (it may be \"FULL\", \"DECANT\")"},
        {{"describe", "PROPS_FLASH2W", "--components", kThree, "--set", "RIGOR="}, 2, "\"\" is not a keyword of RIGOR"},
        {{"describe", "PROPS_FLASH3", "--components", kThree, "--set", "RIGOR=DECANT"}, 0, ""},
        {{"describe", "MF2CONC", "--components", "Water,A", "--set", "CBASIS=Molal"}, 2,
         "--set CBASIS=Molal: \"Molal\" is not a keyword of CBASIS (it may be \"Activity\", \"Fugacity\", "},
        {{"describe", "MF2CONC", "--components", "Water,A", "--set", "PHASE=Vapour"}, 2,
         "--set PHASE=Vapour: \"Vapour\" is not a keyword of PHASE (it may be \"Liquid\", \"Liquid1\", \"Liquid2\", \"Vapor\")"},
        {{"describe", "MF2CONC", "--components", "Water,A", "--set", "CBASIS=Molality", "--set", "PHASE=Vapor"}, 0, ""},
        {{"describe", "MATERIALSTREAM", "--components", kThree, "--set", "SSIMAPP=yes"}, 2,
         "\"yes\" is not a keyword of SSIMAPP (it may be \"Yes\", \"No\")"},
        {{"describe", "PROPS_FLASH3", "--components", kThree, "--set", "FLASHBASIS=\"Procedure\""}, 2,
         "\"\"Procedure\"\" is not a valid value for FLASHBASIS (valid: \"Equation\", \"Procedure\", \"ProcedurePH\", "
         "\"ProcedurePV\", \"ProcedureTV\", \"SmoothEquation\")" + std::string(kQuotes)},
        // Free text takes the quotes, and says so.
        {{"describe", "MATERIALSTREAM", "--components", kThree, "--set", "CHEMID=\"X\""}, 0,
         "--set CHEMID=\"X\": CHEMID takes free text and took all of it, the quotes too: \"X\""},
        // Names no parser would read as written: DEL, control bytes, bytes that are no UTF-8.
        {{"describe", "EQUILRXNRATE", "--json", "--set", "ACTIVECOMPS=a\x7f" "b"}, 0, "",
         [](const Result& r) {
             EXPECT_THAT(r.out, HasSubstr("a\\u007fb"));
             EXPECT_THAT(Parsed(r).dump(), HasSubstr("a\x7f" "b"));
         }},
        {{"describe", "ZELRXNCFGMODEL", "--components", "A,B", "--json", "--set", "IRXNCFG=\x01\x1f\x7f\xff\xc3"}, 0, "",
         [](const Result& r) { EXPECT_THAT(r.out, HasSubstr("\\u0001\\u001f\\u007f\\u00ff\\u00c3")); }},
#if !defined(_WIN32)
        {[] {
             auto args = Flash2({"BENZENE\xff", "BENZENE\xfe"}, {"0.5", "0.5"});
             args.push_back("--json");
             return args;
         }(),
         0, "", [](const Result& r) { ExpectOneKeyPerUnknown(r, 18); }},
        {[] {
             auto args = Flash2({"A\x01", "A\x7f", "A\xff", "A\xfe"}, {"0.25", "0.25", "0.25", "0.25"});
             args.push_back("--json");
             return args;
         }(),
         0, "", [](const Result& r) { ExpectOneKeyPerUnknown(r, 22); }},
        // Feeds of no amount, and feeds whose fractions do not sum to 1.
        {Flash2({"BENZENE", "TOLUENE"}, {"0", "0"}), 2, "PROPS_FLASH2: the feed Z sums to 0: a feed of no amount has no state to solve",
         [](const Result& r) { EXPECT_EQ(r.out, ""); }},
        {Flash2({"BENZENE", "TOLUENE"}, {"0.25", "0.25"}), 0,
         "PROPS_FLASH2: the feed Z sums to 0.5, not 1: taken as given, not normalised (the phases' fractions sum alike)"},
        {Flash2({"BENZENE", "TOLUENE"}, {"0.5", "0.5"}), 0, ""},
        {{"solve", "MATERIALSTREAM", "--components", "BENZENE,TOLUENE", "--set", "T=95", "--set", "P=1.01325", "--set", "FR=10",
          "--set", "FCR(\"BENZENE\")=0", "--set", "FCR(\"TOLUENE\")=0"},
         2, "MATERIALSTREAM: the feed FCR sums to 0: a feed of no amount has no state to solve"},
#endif
    };
    // The driver's notices are what some cases say; the routines' notice of names they have no
    // data for is said too.
    host_test::QuietNotices(false);
    std::vector<std::vector<std::string>> runs;
    for (const Case& c : cases) runs.push_back(c.args);
    const std::vector<Result> results = Hosts(runs);
    host_test::QuietNotices(true);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const Result& r = results[i];
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        SCOPED_TRACE(shown);
        EXPECT_EQ(r.status, c.status) << r.err;
        std::vector<std::string> lines = Lines(r.err);
        std::erase_if(lines, [](const std::string& l) { return l.starts_with("jqp: no data for components"); });
        if (c.line.empty()) {
            EXPECT_TRUE(lines.empty()) << r.err;
        } else {
            EXPECT_EQ(lines.size(), 1u) << r.err;
            EXPECT_THAT(r.err, HasSubstr(c.line));
        }
        if (c.status == 2) {
            EXPECT_EQ(r.out, "");
        }
        if (c.also) c.also(r);
    }
}

}  // namespace
