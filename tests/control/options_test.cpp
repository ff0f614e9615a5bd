// What the driver's check finds for every control model under every combination of the option values
// its members list: programs that parse, registration and writing passes that agree, the member
// order, no block left behind, and every statement written as its type's table says, every row of
// the table written under some combination.
#include <gtest/gtest.h>

#include <set>
#include <span>

#include "control.h"

extern "C" {
// Builds six control models through their C factories and runs each under the full product of its
// listed option values. Combinations turns the option lists into sets of "PATH=VALUE" texts, and
// each set drives a newly created object. After a run the driver's checks must report nothing, and
// the statements written must agree with the type's table. The statement numbers are gathered over
// all sets of a type, so that at the end each row of the table must have been written at least
// once.
QX_Containable* LOGICCOMPAREFactory();
QX_Containable* SIGNALSELECTORFactory();
QX_Containable* SENSORFactory();
QX_Containable* TIMEDATAFactory();
QX_Containable* LOGICGATEFactory();
QX_Containable* ONOFFCONTROLFactory();
}

namespace {

// One factor of the product: a member or attribute path such as "PV.ISCONNECTED" with the texts to
// try for it.
struct Option {
    std::string path;
    std::vector<std::string> values;
};

// Every combination of the options' values, as --set texts.
std::vector<std::vector<std::string>> Combinations(const std::vector<Option>& options) {
    // Starts with one empty combination, not with none: each option multiplies what is there, and
    // nothing multiplied stays nothing. Without options the result is that one empty set, and an
    // option without values would empty the whole result.
    std::vector<std::vector<std::string>> all{{}};
    for (const Option& o : options) {
        std::vector<std::vector<std::string>> next;
        for (const auto& partial : all)
            for (const std::string& v : o.values) {
                // Copies the partial set before adding to it, since the same partial is extended
                // once for each value. Four options of two values, as for TIMEDATA, grow the list
                // 1, 2, 4, 8, 16.
                next.push_back(partial);
                next.back().push_back(o.path + "=" + v);
            }
        all = std::move(next);
    }
    return all;
}

std::string Joined(const std::vector<std::string>& sets) {
    std::string s;
    for (const std::string& x : sets) s += (s.empty() ? "" : " ") + x;
    return s;
}

class Options : public control_tests::ControlTest {};

TEST_F(Options, EveryTypeChecksCleanUnderEveryOptionValue) {
    const std::vector<std::string> yesNo = {"No", "Yes"}, flag = {"false", "true"};
    struct Case {
        const char* type;
        QX_Containable* (*factory)();
        std::vector<Option> options;
        // Stated by hand and compared with the computed size, so an option value added or dropped
        // without adjusting this number shows up. ONOFFCONTROL has seven two-valued options, hence
        // 2^7 = 128.
        size_t combinations;
        std::span<const tessel::frame::Statement> statements;
    } cases[] = {
        {"LOGICCOMPARE",
         LOGICCOMPAREFactory,
         {{"LOGICCOMP", {"EQ", "GE", "GT", "LE", "LT", "NEQ"}}},
         6,
         QX_LOGICCOMPARE::Statements::kAll},
        {"SIGNALSELECTOR", SIGNALSELECTORFactory, {{"NSIGNAL", {"0", "1", "2", "5"}}}, 4, QX_SIGNALSELECTOR::Statements::kAll},
        {"SENSOR", SENSORFactory, {{"CLIPPING", yesNo}}, 2, QX_SENSOR::Statements::kAll},
        {"TIMEDATA",
         TIMEDATAFactory,
         {{"ACTIVE", {"Off", "On"}}, {"CYCLE", yesNo}, {"MODE", {"Ramp", "Step"}}, {"NPTS", {"1", "4"}}},
         16,
         QX_TIMEDATA::Statements::kAll},
        {"LOGICGATE",
         LOGICGATEFactory,
         {{"LOGICGA", {"AND", "Latch", "NAND", "NOR", "NOT", "OffDelay", "OnDelay", "OR", "XNOR", "XOR"}}},
         10,
         QX_LOGICGATE::Statements::kAll},
        {"ONOFFCONTROL",
         ONOFFCONTROLFactory,
         {{"ACTION", {"Direct", "Reverse"}},
          {"PVCLIPPING", yesNo},
          {"SPCLIPPING", yesNo},
          {"OPCLIPPING", yesNo},
          {"PVTRACK", yesNo},
          {"PV.ISCONNECTED", flag},
          {"OP.ISCONNECTEDASOUTPUT", flag}},
         128,
         QX_ONOFFCONTROL::Statements::kAll},
    };
    for (const Case& c : cases) {
        const auto combinations = Combinations(c.options);
        EXPECT_EQ(combinations.size(), c.combinations);
        // Lives outside the loop over the combinations because no single one reaches both sides of
        // an alternative; a SENSOR needs CLIPPING "No" as well as "Yes" to complete its table.
        std::set<int> written;
        for (const auto& sets : combinations) {
            SCOPED_TRACE(std::string(c.type) + " " + Joined(sets));
            // A new object for each combination, so that sizes and values from the previous one
            // cannot carry over.
            host::Made made(host::Create(c.factory, c.type));
            auto* model = host::AsModel(made.get());
            // A failed assertion leaves the test body, so the remaining combinations and types are
            // then not run.
            ASSERT_NE(model, nullptr);
            host::Outcome out;
            ASSERT_NO_THROW(out = Drive(*model, sets));
            // Matching against IsEmpty makes a failure print the findings themselves, under the
            // trace naming the type and its options.
            EXPECT_THAT(ztv::CheckModel(*model, out.equationCount, out.written, out.patternEntries), ::testing::IsEmpty());
            EXPECT_THAT(ztv::CheckMemberOrder(*model), ::testing::IsEmpty());
            testing_support::ExpectWrittenAsTabled(*model, c.statements, &written);
        }
        // Checked after the last combination, when the set is complete; the message names the type
        // and the row that was not reached.
        for (const tessel::frame::Statement& s : c.statements) EXPECT_TRUE(written.count(s.n)) << c.type << " " << s.n;
    }
}

}  // namespace
