// tessel-host as a user runs it, for the driver's tests: the built program (TESSEL_HOST_PATH) in a
// child process, the product loaded from beside it.
#pragma once
#include <string>
#include <vector>

namespace host_test {

struct Result {
    int status = -1;
    std::string out, err;   // on Windows its line ends, CR LF, read as LF
};

// Runs tessel-host with these arguments, stdin empty, and waits for it.
Result Host(const std::vector<std::string>& args);

// Runs the invocations in one tessel-host (its batch command) and returns what each gave, as Host
// would have: a loop over many invocations pays the program's start-up once. When the driver ends
// before the last, the runs it did not finish have status -1 and say so.
std::vector<Result> Hosts(const std::vector<std::vector<std::string>>& runs);

// This process's number, as a text: part of the names of the files a test makes.
std::string ProcessTag();

// Whether the driver runs started from now on quiet the property routines' notices (the variable
// TESSEL_QUIET_NOTICES): they are, unless a test says otherwise, since the tests make up component
// names on purpose and read stderr for errors.
void QuietNotices(bool quiet);

// The lines of a text.
std::vector<std::string> Lines(const std::string& text);

}  // namespace host_test
