// The two-phase flash, dew-point and bubble-point procedures of "jqp": each declaration as its routine
// takes it, and the work array the template lays out for it over n components and s segments.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "probes.h"
#include "tessel/procedures/flash.h"

using namespace procedure_tests;

namespace {

// Slot offsets of the arguments in order, the words in all and the dimension sizes in argument order.
struct Layout {
    std::vector<int64_t> offsets;
    int64_t words;
    std::vector<int64_t> sizes;
};

// What a class answers, and what the template made of one call of it described as JacPattern
// describes it, with the component list and mode 100 of the flash models.
struct Seen {
    std::string dll, entry;
    int in = 0, total = 0, nDimensions = 0, kind = 0;
    bool fortran = false, preset = false, otherOptions = false, keepsList = false;
    std::vector<int> types, dims, marks;   // marks: IsVariableInput at every position
    std::vector<int64_t> offsets, sizes;
    int64_t words = 0, firstOutputDim = 0, finalizedOutput = 0, finalizedWords = 0;
    int64_t solverInputs = 0, outputWords = 0;
    int mode = 0;
};

template <class P>
Seen SeenOf(const std::vector<int64_t>& sizes) {
    Seen r;
    P temporary(true, 0, nullptr);
    r.dll = temporary.DLLName();
    r.entry = temporary.ProcedureName();
    r.in = P::InputArgs();
    r.total = P::TotalArgs();
    const TemplateArguments args = ArgumentsOf<P>();
    r.nDimensions = args.dimensions;
    r.kind = args.kind;
    r.fortran = args.fortran;
    r.preset = temporary.PresetOutputs();
    r.otherOptions = P::AlwaysCall() || P::PostsetInputs() || P::ReturnsDerivatives();
    for (int i = 0; i < P::TotalArgs(); ++i) {
        r.types.push_back(P::Type(i));
        r.dims.push_back(P::Dimensions(i));
        r.marks.push_back(P::IsVariableInput(i));
    }

    QX_COMPONENTLISTNAME list(true);
    std::vector<std::unique_ptr<QX_REALVARIABLE>> variables;
    auto next = [&]() -> QX_REALVARIABLE& { return *variables.emplace_back(Variable(0.5)); };
    Made<P> made(
        [&](QX_DynamicProcExtensions& a) {
            size_t array = 0;
            for (int i = 0; i < P::TotalArgs(); ++i) {
                if (P::Dimensions(i) == 0) {
                    a.Argument(next());
                    continue;
                }
                a.Argument();
                const int64_t n = sizes.at(array++);
                a.SetDimensionSize(int(n));
                for (int64_t k = 0; k < n; ++k) a.Element(next());
            }
        },
        100, &list);
    r.keepsList = made->ComponentListName() == &list && temporary.ComponentListName() == nullptr;
    for (int i = 0; i < P::TotalArgs(); ++i) r.offsets.push_back(made->GetOffset(i));
    r.sizes.assign(made->dimSizes, made->dimSizes + made->nDimSizes);
    r.words = made->wordCount;
    r.firstOutputDim = made->firstOutputDim;
    r.finalizedOutput = made->HostRecord().finalizedOutput;
    r.finalizedWords = made->HostRecord().finalizedWords;
    r.solverInputs = made->HostSolverInputs();
    r.outputWords = made->HostOutputWords();
    r.mode = made->HostRecord().mode;
    return r;
}

struct Row {
    const char* name;
    Seen (*seen)(const std::vector<int64_t>&);
    const char* entry;
    int in, out;
    std::vector<int> nDims;
    bool preset;
    Layout (*layout)(int64_t n, int64_t s);
};

// The worked layouts. Given T and P; P and H (also T and H); P or T and the vapour fraction; the dew
// and bubble points; the polymer forms, whose three polymer inputs follow Z and push the outputs on
// by s + 2 words.
Layout GivenTP(int64_t n, int64_t) {
    return {{0, 1, 2, n + 2, 2 * n + 2, 3 * n + 2, 3 * n + 3, 3 * n + 4}, 3 * n + 5, {n, n, n}};
}
Layout GivenPH(int64_t n, int64_t) {
    return {{0, 1, 2, n + 2, n + 3, n + 4, 2 * n + 4, 3 * n + 4, 3 * n + 5}, 3 * n + 6, {n, n, n}};
}
Layout GivenVF(int64_t n, int64_t) {
    return {{0, 1, 2, n + 2, n + 3, 2 * n + 3, 3 * n + 3, 3 * n + 4}, 3 * n + 5, {n, n, n}};
}
Layout Dew(int64_t n, int64_t) { return {{0, 1, n + 1}, n + 2, {n}}; }
Layout GivenTPPolymer(int64_t n, int64_t s) {
    return {{0, 1, 2, n + 2, n + 3, n + s + 3, n + s + 4, 2 * n + s + 4, 3 * n + s + 4, 3 * n + s + 5, 3 * n + s + 6},
            3 * n + s + 7,
            {n, s, n, n}};
}
Layout GivenPHPolymer(int64_t n, int64_t s) {
    return {{0, 1, 2, n + 2, n + 3, n + s + 3, n + s + 4, n + s + 5, n + s + 6, 2 * n + s + 6, 3 * n + s + 6,
             3 * n + s + 7},
            3 * n + s + 8,
            {n, s, n, n}};
}
Layout GivenVFPolymer(int64_t n, int64_t s) {
    return {{0, 1, 2, n + 2, n + 3, n + s + 3, n + s + 4, n + s + 5, 2 * n + s + 5, 3 * n + s + 5, 3 * n + s + 6},
            3 * n + s + 7,
            {n, s, n, n}};
}

#define ROW(Class, ...) Row{#Class, &SeenOf<Class>, __VA_ARGS__}

class Flash : public ProcedureTest {};

TEST_F(Flash, DeclarationsAndWorkArraysFollowTheRoutines) {
    const std::vector<int> tp = {0, 0, 1, 1, 1, 0, 0, 0}, ph = {0, 0, 1, 0, 0, 1, 1, 0, 0},
                           vf = {0, 0, 1, 0, 1, 1, 0, 0};
    const Row rows[] = {
        ROW(QXProc_PFLASH, "KW55IF_jqi2fe", 3, 5, tp, true, GivenTP),
        ROW(QXProc_PFLASHPH, "KW55IF_jqi2ph", 3, 6, ph, true, GivenPH),
        ROW(QXProc_PFLASHPV, "KW55IF_jqi2pv", 3, 5, vf, true, GivenVF),
        ROW(QXProc_PFLASHTV, "KW55IF_jqi2tv", 3, 5, vf, true, GivenVF),
        ROW(QXProc_PFLASHP_MOL, "KW55IF_jqipfl2", 6, 5, {0, 0, 1, 0, 1, 0, 1, 1, 0, 0, 0}, true, GivenTPPolymer),
        ROW(QXProc_PFLASHPHP, "KW55IF_jqip2ph", 6, 6, {0, 0, 1, 0, 1, 0, 0, 0, 1, 1, 0, 0}, true, GivenPHPolymer),
        ROW(QXProc_PFLASHPVP, "KW55IF_jqip2pv", 6, 5, {0, 0, 1, 0, 1, 0, 0, 1, 1, 0, 0}, true, GivenVFPolymer),
        ROW(QXProc_PFLASHTVP, "KW55IF_jqip2tv", 6, 5, {0, 0, 1, 0, 1, 0, 0, 1, 1, 0, 0}, true, GivenVFPolymer),
        ROW(QXProc_PFLASHTH, "KW55IF_jqi2th", 3, 6, ph, true, GivenPH),
        ROW(QXProc_PDEWT, "KW55IF_jqidtx", 2, 1, {0, 1, 0}, false, Dew),
        ROW(QXProc_PBUBT, "KW55IF_jqibtx", 2, 1, {0, 1, 0}, false, Dew),
    };
    // An empty component list and no segments leave only the scalars.
    const std::pair<int64_t, int64_t> shapes[] = {{0, 0}, {3, 2}};
    for (const Row& r : rows) {
        for (auto [n, s] : shapes) {
            SCOPED_TRACE(std::string(r.name) + ", n = " + std::to_string(n) + ", s = " + std::to_string(s));
            const Layout want = r.layout(n, s);
            const Seen got = r.seen(want.sizes);
            EXPECT_EQ(got.dll, "jqp");
            EXPECT_EQ(got.entry, r.entry);
            EXPECT_EQ(got.in, r.in);
            EXPECT_EQ(got.total, r.in + r.out);
            EXPECT_EQ(got.dims, r.nDims);
            int sum = 0;
            for (int d : r.nDims) sum += d;
            EXPECT_EQ(got.nDimensions, sum);
            EXPECT_EQ(got.types, std::vector<int>(size_t(r.in + r.out), 4));
            std::vector<int> marks(size_t(r.in + r.out), 0);
            std::fill_n(marks.begin(), r.in, 1);
            EXPECT_EQ(got.marks, marks);
            EXPECT_EQ(got.kind, 2);
            EXPECT_TRUE(got.fortran);
            EXPECT_EQ(got.preset, r.preset);
            EXPECT_FALSE(got.otherOptions);
            EXPECT_TRUE(got.keepsList);
            EXPECT_EQ(got.mode, 100);

            EXPECT_EQ(got.offsets, want.offsets);
            EXPECT_EQ(got.words, want.words);
            EXPECT_EQ(got.sizes, want.sizes);
            // The outputs' sizes follow the inputs' arrays; the host learns where the outputs start.
            int64_t inputArrays = 0;
            for (int i = 0; i < r.in; ++i) inputArrays += r.nDims[size_t(i)] > 0;
            EXPECT_EQ(got.firstOutputDim, inputArrays);
            const int64_t firstOutput = want.offsets[size_t(r.in)];
            EXPECT_EQ(got.finalizedOutput, firstOutput);
            EXPECT_EQ(got.finalizedWords, want.words);
            // One real word per element: every input element a solver input, one equation per output word.
            EXPECT_EQ(got.solverInputs, firstOutput);
            EXPECT_EQ(got.outputWords, want.words - firstOutput);
        }
    }
}

}  // namespace
