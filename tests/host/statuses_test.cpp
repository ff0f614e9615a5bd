// The statuses library and driver share (contract/include/tessel/contract/statuses.def): README's
// table of them, and what the driver makes of each.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "protocol.h"
#include "tessel/contract/statuses.h"

namespace {

using tessel::contract::StatusKind;

const char* KindName(StatusKind kind) {
    switch (kind) {
    case StatusKind::Routine: return "routine";
    case StatusKind::Host: return "host";
    case StatusKind::Call: return "call";
    case StatusKind::Count: return "count";
    case StatusKind::Refusal: return "refusal";
    case StatusKind::Error: return "error";
    }
    return "?";
}

// The table as README gives it, one line per row.
std::string Table() {
    std::string table = "| Status | Name | Kind | Words |\n|---|---|---|---|\n";
    for (const tessel::contract::StatusRow& row : tessel::contract::kStatuses)
        table += "| " + std::to_string(tessel::contract::Code(row.status)) + " | `" + row.name + "` | " +
                 KindName(row.kind) + " | " + row.words + " |\n";
    return table;
}

TEST(Statuses, ReadmeTableIsTheContracts) {
    std::ifstream in(TESSEL_README_PATH);
    ASSERT_TRUE(in) << TESSEL_README_PATH;
    std::stringstream text;
    text << in.rdbuf();
    const std::string readme = text.str();
    const std::string expected = Table();
    const size_t start = readme.find("| Status | Name | Kind | Words |\n");
    ASSERT_NE(start, std::string::npos) << "README has no table of statuses; it should read:\n" << expected;
    // The table runs to the first line that is no row.
    size_t end = start;
    while (end < readme.size() && readme[end] == '|') end = readme.find('\n', end) + 1;
    EXPECT_EQ(readme.substr(start, end - start), expected) << "README's table of statuses should read:\n" << expected;
}

// The driver's words for a model operation's status are the row's, but for a routine's or a
// procedure call's, which come with the words of the call; an error and a refused count are told by kind.
TEST(Statuses, DriverReadsEachRowByItsKind) {
    for (const tessel::contract::StatusRow& row : tessel::contract::kStatuses) {
        const int32_t code = tessel::contract::Code(row.status);
        SCOPED_TRACE(code);
        const bool ofACall = row.kind == StatusKind::Routine || row.kind == StatusKind::Call;
        EXPECT_STREQ(host::StatusWords(code), ofACall ? "a refusal of the type's own" : row.words);
        EXPECT_EQ(host::IsError(code), row.kind == StatusKind::Error || row.kind == StatusKind::Host);
        EXPECT_EQ(host::RefusedACount({"", "", code, {}}), row.kind == StatusKind::Count);
    }
    EXPECT_STREQ(host::StatusWords(-7), "a refusal of the type's own");
    EXPECT_FALSE(host::IsError(int64_t(1) << 40));
}

}  // namespace
