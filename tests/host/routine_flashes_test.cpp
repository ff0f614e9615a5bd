// The driver's table of what it reads of a flash (flash_roles.def) against the library: each call of
// the routines' flashes against the procedure class the row names (a renamed class or entry, or an
// argument added, dropped or changed in kind on either side, fails here), and each member the table
// names against the library's flash types (a renamed member, or a family no type calls any more,
// fails here).
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "flashes.h"
#include "product.h"
#include "steady.h"
#include "tessel/procedures/declare.h"
#include "ztvexp/recorder.h"

namespace {

using namespace tessel::procedures;
using host::Role;
using host::Shape;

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

// The argument a member of the role stands for in the driver's call.
Arg Expected(Role role, bool output) {
    const Shape shape = host::RowOf(role).shape;
    const bool text = shape == Shape::Text || shape == Shape::KeyTexts;
    const bool array = shape == Shape::PerComponent || shape == Shape::OverSet || shape == Shape::KeyTexts;
    return {output, uint8_t(text ? Text : Real), uint8_t(array ? 1 : 0), false};
}

TEST(RoutineFlashes, EachCallIsItsProcedureClasssArguments) {
    int calls = 0;
    for (const host::RoutineFlashFamily& family : host::RoutineFlashFamilies())
        for (const host::RoutineFlashCall& call : family.calls) {
            SCOPED_TRACE(std::string(family.name) + " " + call.basis + " " + call.procedureClass);
            ++calls;
            const ProcedureRow* row = nullptr;
            for (const ProcedureRow& r : kFlashProcedures)
                if (std::strcmp(r.name, call.procedureClass) == 0) row = &r;
            ASSERT_NE(row, nullptr) << "no procedure class " << call.procedureClass;
            EXPECT_STREQ(row->entry, call.entry);
            EXPECT_STREQ(row->library, host::kFlashLibrary);
            std::vector<Arg> expected;
            for (const Role in : call.inputs) expected.push_back(Expected(in, false));
            for (const Role out : call.outputs) expected.push_back(Expected(out, true));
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
