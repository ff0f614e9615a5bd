// The driver's own calls of the routines' flashes, with which it starts a flash (flashes.h), against
// the library's procedure classes of the same entries: a renamed entry, or an argument added, dropped
// or changed in kind on either side, fails here.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "flashes.h"
#include "tessel/procedures/declare.h"

namespace {

using namespace tessel::procedures;

struct ProcedureRow {
    const char *name, *library, *entry;
    std::vector<Arg> arguments;
};

#define QX_FLASH_ROW(Class, Dll, Entry, NIn, NOut, NDims, Base, Kind, Options, List, ...) {#Class, Dll, Entry, {__VA_ARGS__}},
const ProcedureRow kFlashProcedures[] = {
#define QX_PROCEDURE(...) QX_FLASH_ROW(__VA_ARGS__)
#include "tessel/procedures/flash.def"
#define QX_PROCEDURE(...) QX_FLASH_ROW(__VA_ARGS__)
#include "tessel/procedures/flash3.def"
};
#undef QX_FLASH_ROW

// The argument a member's spelling in the driver's call stands for.
Arg Expected(const char* spelling, bool output) {
    const bool text = std::strpbrk(spelling, "${") != nullptr, array = std::strpbrk(spelling, "[{<") != nullptr;
    return {output, uint8_t(text ? Text : Real), uint8_t(array ? 1 : 0), false};
}

TEST(RoutineFlashes, EachCallIsItsProcedureClasssArguments) {
    int calls = 0;
    for (const host::RoutineFlashFamily& family : host::RoutineFlashFamilies())
        for (const host::RoutineFlashCall& call : family.calls) {
            SCOPED_TRACE(std::string(family.name) + " " + call.basis + " " + call.entry);
            ++calls;
            const ProcedureRow* row = nullptr;
            for (const ProcedureRow& r : kFlashProcedures)
                if (std::strcmp(r.entry, call.entry) == 0) row = &r;
            ASSERT_NE(row, nullptr) << "no procedure class calls " << call.entry;
            SCOPED_TRACE(row->name);
            EXPECT_STREQ(row->library, host::kFlashLibrary);
            std::vector<Arg> expected;
            for (const char* in : call.inputs) expected.push_back(Expected(in, false));
            for (const char* out : call.outputs) expected.push_back(Expected(out, true));
            ASSERT_EQ(row->arguments.size(), expected.size());
            for (size_t k = 0; k < expected.size(); ++k) {
                SCOPED_TRACE(k);
                EXPECT_EQ(row->arguments[k].output, expected[k].output);
                EXPECT_EQ(row->arguments[k].type, expected[k].type);
                EXPECT_EQ(row->arguments[k].dims, expected[k].dims);
            }
        }
    EXPECT_EQ(calls, 20);   // five families, four Procedure bases each
}

}  // namespace
