// tessel-host batch: each run gives what it gives alone and releases what it recorded.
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

#if !defined(_WIN32)
#include <sys/resource.h>
#endif

namespace {

using namespace cli_test;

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

}  // namespace
