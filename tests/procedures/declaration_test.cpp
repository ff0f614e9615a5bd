// Procedure classes as declared: descriptors, template statics, options, construction and
// destruction, the eighteen utility declarations.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#if !defined(_WIN32)
#include <dlfcn.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#endif

#include "probes.h"

using namespace procedure_tests;

namespace {

class Declarations : public ProcedureTest {};

// Samples of the utility table, checked against the declarations: library, entry, counts, marks.
struct Row {
    std::string name;
    QX_ProcedureType* object;
    const char* dll;
    const char* entry;
    int inputs, total;
    std::vector<int> types;   // every argument, inputs first
    std::vector<int> dims;
    std::vector<int> marked;  // the inputs the routine may change
};

template <class P>
Row Of(const char* name, const char* dll, const char* entry, std::vector<int> types, std::vector<int> dims,
       std::vector<int> marked) {
    static P object(true, 0);
    std::vector<int> gotTypes, gotDims, gotMarked;
    for (int i = 0; i < P::TotalArgs(); ++i) {
        gotTypes.push_back(P::Type(i));
        gotDims.push_back(P::Dimensions(i));
    }
    for (int i = 0; i < P::InputArgs(); ++i)
        if (P::IsVariableInput(i)) gotMarked.push_back(i);
    EXPECT_EQ(gotTypes, types) << name;
    EXPECT_EQ(gotDims, dims) << name;
    EXPECT_EQ(gotMarked, marked) << name;
    return Row{name, &object, dll, entry, P::InputArgs(), P::TotalArgs(), types, dims, marked};
}

TEST_F(Declarations, UtilityRowsMatchTheirRoutines) {
    const Row rows[] = {
        Of<QXProc_PGAUSS>("PGAUSS", "tessel", "KW55IF_spgauss", {4, 4}, {0, 0}, {}),
        Of<QXProc_PPHASEFAC>("PPHASEFAC", "Tessel", "KW55IF_spphasef", {4, 4, 4}, {0, 0, 0}, {0, 1}),
        Of<QXProc_PSOLMODE>("PSOLMODE", "tessel", "KW55IF_spsolmod", {4}, {0}, {}),
        Of<QXProc_PCOPYZ>("PCOPYZ", "tessel", "KW55IF_spcopyz", {4, 4}, {1, 1}, {0}),
        Of<QXProc_PLMTD>("PLMTD", "tessel", "KW55IF_splmtd", {4, 4, 4, 4, 5, 4}, {0, 0, 0, 0, 0, 0}, {}),
        Of<QXProc_PMANW>("PMANW", "tessel", "KW55IF_spmanw", {5, 5, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 4, 4, 4},
                         std::vector<int>(15, 0), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}),
        Of<QXProc_PPRBS>("PPRBS", "tessel", "KW55IF_spprbs", {5, 4, 4, 4, 4, 4, 4}, std::vector<int>(7, 0), {0, 1, 2, 3, 4}),
        Of<QXProc_PAWTORUSSIMPSON>("PAWTORUSSIMPSON", "tessel", "ZTV13_spAWTSimpson", {4, 4, 4, 4, 4, 4, 4, 4, 2, 4},
                                   std::vector<int>(10, 0), {0, 1, 2, 3, 4, 5, 6, 7, 8}),
        Of<QXProc_PVANTOR>("PVANTOR", "Vantorif", "spvntr", {5, 5, 5, 5, 5, 5, 5, 4, 4, 4, 2, 4, 4},
                           {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}),
    };
    for (const Row& r : rows) {
        EXPECT_STREQ(r.object->DLLName(), r.dll) << r.name;
        EXPECT_STREQ(r.object->ProcedureName(), r.entry) << r.name;
        // Every entry the declarations name exists in its library, whatever the case of its name.
        EXPECT_NE(ztv::FindRoutineSymbol(r.dll, r.entry), nullptr) << r.name;
    }
}

#if !defined(_WIN32)
// Whether the address lies in a mapping of this process that may be written.
bool Writable(const void* at) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        std::istringstream in(line);
        uintptr_t from = 0, to = 0;
        char dash = 0;
        std::string mode;
        in >> std::hex >> from >> dash >> to >> mode;
        const auto address = reinterpret_cast<uintptr_t>(at);
        if (address >= from && address < to) return mode.size() > 1 && mode[1] == 'w';
    }
    return false;
}

// The argument tables are data of their own, under the names of the accessors' statics, in writable
// memory, and hold what the accessors answer; a class without inputs has no write-back table.
TEST_F(Declarations, ArgumentTablesAreExportedWritableData) {
    struct Table {
        const char* symbol;
        std::vector<int> entries;
    } const tables[] = {
        {"_ZZN12QXProc_PMANW10DimensionsEiE5nDims", std::vector<int>(15, 0)},
        {"_ZZN12QXProc_PMANW4TypeEiE6iTypes", {5, 5, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 4, 4, 4}},
        {"_ZZN12QXProc_PMANW15IsVariableInputEiE6bIsVar", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}},
        {"_ZZN13QXProc_PCOPYZ10DimensionsEiE5nDims", {1, 1}},
        {"_ZZN15QXProc_PSOLMODE4TypeEiE6iTypes", {4}},
    };
    for (const Table& t : tables) {
        const auto* bytes = static_cast<const uint8_t*>(dlsym(RTLD_DEFAULT, t.symbol));
        ASSERT_NE(bytes, nullptr) << t.symbol;
        EXPECT_TRUE(Writable(bytes)) << t.symbol;
        EXPECT_EQ(std::vector<int>(bytes, bytes + t.entries.size()), t.entries) << t.symbol;
    }
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "_ZZN15QXProc_PSOLMODE15IsVariableInputEiE6bIsVar"), nullptr);
    EXPECT_FALSE(QXProc_PSOLMODE::IsVariableInput(0));
}
#endif

// Every one of the eighteen names an entry its routine library exports.
template <class P>
void ExpectEntry() {
    P p(true, 0);
    std::string error;
    EXPECT_NE(ztv::FindRoutineSymbol(p.DLLName(), p.ProcedureName(), &error), nullptr) << error;
}
template <class... P>
void ExpectEntries() {
    (ExpectEntry<P>(), ...);
}

TEST_F(Declarations, EveryUtilityEntryExists) {
    ExpectEntries<QXProc_PGAUSS, QXProc_PINT, QXProc_PPHASEFAC, QXProc_PSOLMODE, QXProc_PPOW, QXProc_PCOPY1,
                  QXProc_PCOPYZ, QXProc_PLIMIT, QXProc_PLMTD, QXProc_PMANW, QXProc_PPRBS, QXProc_PDBAND,
                  QXProc_PSPRMOD, QXProc_PAWCONESIMPSON, QXProc_PAWTORUSSIMPSON, QXProc_PVHORIZCONE,
                  QXProc_PVOLHORIZTORVL, QXProc_PVANTOR>();
}

TEST_F(Declarations, OptionsAreTheClassesOwnAndTheHostDefaultsOtherwise) {
    EXPECT_TRUE(QXProc_PPOW::ReturnsDerivatives());
    EXPECT_TRUE(QXProc_PLIMIT::ReturnsDerivatives());
    EXPECT_FALSE(QXProc_PGAUSS::ReturnsDerivatives());
    EXPECT_TRUE(QXProc_PAWCONESIMPSON::AlwaysCall());
    EXPECT_FALSE(QXProc_PVHORIZCONE::AlwaysCall());
    QXProc_PLIMIT limit(true, 0);
    QXProc_PPRBS prbs(true, 0);
    QXProc_PINT integer(true, 0);
    EXPECT_TRUE(limit.PresetOutputs());
    EXPECT_TRUE(prbs.PresetOutputs());
    EXPECT_FALSE(integer.PresetOutputs());
    EXPECT_FALSE(QXProc_PINT::PostsetInputs());
    EXPECT_TRUE(ProbeBack::PostsetInputs());
    // Only the class with C conventions has that base.
    EXPECT_TRUE((std::is_base_of_v<QX_ProcedureType_C, QXProc_PVANTOR>));
    EXPECT_TRUE((std::is_base_of_v<QX_ProcedureType_F, QXProc_PMANW>));
}

TEST_F(Declarations, FieldLengthsFollowTheCounts) {
    // 12 inputs and 3 outputs: 15 argument flags, 13 constant holders.
    Peek<QXProc_PMANW> manw(true, 0);
    EXPECT_EQ(QXProc_PMANW::InputArgs(), 12);
    EXPECT_EQ(QXProc_PMANW::OutputArgs(), 3);
    EXPECT_EQ(std::size(manw.byRef), 15u);
    EXPECT_EQ(std::size(manw.constValues), 13u);
    // No inputs: one spare holder, no variable input at any index, one unused size entry.
    Peek<QXProc_PSOLMODE> solmode(true, 0);
    EXPECT_EQ(QXProc_PSOLMODE::InputArgs(), 0);
    EXPECT_EQ(std::size(solmode.constValues), 1u);
    EXPECT_EQ(std::size(solmode.dimSizes), 1u);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(QXProc_PSOLMODE::IsVariableInput(i));
    // Ten dimensions: eleven size entries.
    Peek<QXProc_PVANTOR> vantor(true, 0);
    EXPECT_EQ(std::size(vantor.dimSizes), 11u);
}

TEST_F(Declarations, NewObjectStartsInCountingModeWithTheModeItWasGiven) {
    Peek<QXProc_PPHASEFAC> p(true, 20);
    EXPECT_EQ(p.argPos, -1);
    EXPECT_TRUE(p.countingPass);
    EXPECT_TRUE(p.inputsChanged);
    EXPECT_EQ(p.wordCount, 0);
    EXPECT_EQ(p.nDimSizes, 0);
    EXPECT_EQ(p.firstOutputDim, 0);
    EXPECT_EQ(p.savedOutputs, nullptr);
    EXPECT_EQ(p.derivRows, nullptr);
    EXPECT_EQ(p.derivCols, nullptr);
    EXPECT_TRUE(p.HostRecord().temporary);
    EXPECT_EQ(p.HostRecord().mode, 20);
    ProbeListed listed(false, 5, nullptr);
    EXPECT_FALSE(listed.HostRecord().temporary);
    EXPECT_EQ(listed.HostRecord().mode, 5);
}

TEST_F(Declarations, TemporaryObjectFreesOnlyItsNullSavedOutputs) {
    auto x = Variable(1.5);
    auto y = Variable(0.0);
    const auto before = ztv::Allocations();
    {
        QXProc_PINT p(true, 0);
        p.Argument(*x);
        p.Argument(*y);
    }
    const auto after = ztv::Allocations();
    EXPECT_EQ(after.nullFrees - before.nullFrees, 1u);
    EXPECT_EQ(after.frees, before.frees);
    EXPECT_EQ(after.allocations, before.allocations);
}

TEST_F(Declarations, ObjectsOfJacPatternReturnToTheHostAllocator) {
    auto x = Variable(1.5);
    auto y = Variable(0.0);
    const auto before = ztv::Allocations();
    {
        Made<QXProc_PINT> p([&](QX_DynamicProcExtensions& a) {
            a.Argument(*x);
            a.Argument(*y);
        });
        EXPECT_EQ(p->HostRefCount(), 1u);
    }
    const auto after = ztv::Allocations();
    EXPECT_GT(after.allocations, before.allocations);
    EXPECT_EQ(after.liveBlocks, before.liveBlocks);
}

}  // namespace
