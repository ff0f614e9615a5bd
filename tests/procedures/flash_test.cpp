// The two-phase and three-phase flash, dew-point and bubble-point procedures of "jqp": each declaration
// as its routine takes it, and the work array the template lays out for it over n components and k
// elements of the other input array (segments, or key-component texts).
#include <gtest/gtest.h>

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

    // Reals as solver variables, texts as parameters, as the flash models bind them.
    QX_COMPONENTLISTNAME list(true);
    std::vector<std::unique_ptr<QX_REALVARIABLE>> variables;
    std::vector<std::unique_ptr<QX_STRINGPARAMETER>> texts;
    auto next = [&](int i) -> QX_VarParam& {
        if (P::Type(i) == 5) return *texts.emplace_back(std::make_unique<QX_STRINGPARAMETER>(true));
        return *variables.emplace_back(Variable(0.5));
    };
    Made<P> made(
        [&](QX_DynamicProcExtensions& a) {
            size_t array = 0;
            for (int i = 0; i < P::TotalArgs(); ++i) {
                if (P::Dimensions(i) == 0) {
                    a.Argument(next(i));
                    continue;
                }
                a.Argument();
                const int64_t n = sizes.at(array++);
                a.SetDimensionSize(int(n));
                for (int64_t k = 0; k < n; ++k) a.Element(next(i));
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
    std::vector<int> inTypes, inMarks;   // the outputs are real and unmarked
    bool preset;
    Layout (*layout)(int64_t n, int64_t k);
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

// The three-phase layouts, as the inputs' part and the outputs' part from the first output word f.
// Inputs: T or P, a second scalar, Z, then the option text (five words); the key-component forms add the
// identification method and k key-component texts of five words each; the polymer forms have the
// zeroth moment, k segment values and the second moment in place of the texts.
struct Part {
    std::vector<int64_t> offsets;
    int64_t words;
    std::vector<int64_t> sizes;
};
Part Flash3Inputs(int64_t n, int64_t) { return {{0, 1, 2, n + 2}, n + 7, {n}}; }
Part KeyComponentInputs(int64_t n, int64_t k) { return {{0, 1, 2, n + 2, n + 7, n + 12}, n + 12 + 5 * k, {n, k}}; }
Part PolymerInputs(int64_t n, int64_t s) { return {{0, 1, 2, n + 2, n + 3, n + s + 3}, n + s + 4, {n, s}}; }
// Outputs: Y, X1, X2, VF, LF2, HV, HL1, HL2; T, VF ahead of the arrays at given P (or T) and H; T (or P)
// ahead of them at a given vapour fraction.
Part Flash3TP(int64_t n) {
    return {{0, n, 2 * n, 3 * n, 3 * n + 1, 3 * n + 2, 3 * n + 3, 3 * n + 4}, 3 * n + 5, {n, n, n}};
}
Part Flash3PH(int64_t n) {
    return {{0, 1, 2, n + 2, 2 * n + 2, 3 * n + 2, 3 * n + 3, 3 * n + 4, 3 * n + 5}, 3 * n + 6, {n, n, n}};
}
Part Flash3VF(int64_t n) {
    return {{0, 1, n + 1, 2 * n + 1, 3 * n + 1, 3 * n + 2, 3 * n + 3, 3 * n + 4}, 3 * n + 5, {n, n, n}};
}
template <Part (*Inputs)(int64_t, int64_t), Part (*Outputs)(int64_t)>
Layout Flash3(int64_t n, int64_t k) {
    const Part in = Inputs(n, k), out = Outputs(n);
    Layout l{in.offsets, in.words + out.words, in.sizes};
    for (int64_t o : out.offsets) l.offsets.push_back(in.words + o);
    l.sizes.insert(l.sizes.end(), out.sizes.begin(), out.sizes.end());
    return l;
}

#define ROW(Class, ...) Row{#Class, &SeenOf<Class>, __VA_ARGS__}

class Flash : public ProcedureTest {};

TEST_F(Flash, DeclarationsAndWorkArraysFollowTheRoutines) {
    const std::vector<int> tp = {0, 0, 1, 1, 1, 0, 0, 0}, ph = {0, 0, 1, 0, 0, 1, 1, 0, 0},
                           vf = {0, 0, 1, 0, 1, 1, 0, 0};
    const std::vector<int> tp3 = {0, 0, 1, 0, 1, 1, 1, 0, 0, 0, 0, 0}, ph3 = {0, 0, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0},
                           vf3 = {0, 0, 1, 0, 0, 1, 1, 1, 0, 0, 0, 0},
                           tpKC = {0, 0, 1, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0},
                           phKC = {0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 1, 0, 0, 0, 0},
                           vfKC = {0, 0, 1, 0, 0, 1, 0, 1, 1, 1, 0, 0, 0, 0},
                           tpPol = {0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 0, 0, 0, 0},
                           phPol = {0, 0, 1, 0, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0},
                           vfPol = {0, 0, 1, 0, 1, 0, 0, 1, 1, 1, 0, 0, 0, 0};
    // Input types and marks: all real and marked; the option text, or with the identification method
    // and the marked key-component texts.
    const std::vector<int> reals2 = {4, 4}, reals3 = {4, 4, 4}, reals6 = {4, 4, 4, 4, 4, 4},
                           marked2 = {1, 1}, marked3 = {1, 1, 1}, marked6 = {1, 1, 1, 1, 1, 1},
                           withText = {4, 4, 4, 5}, textUnmarked = {1, 1, 1, 0},
                           withKeys = {4, 4, 4, 5, 5, 5}, keysMarked = {1, 1, 1, 0, 0, 1};
    const Row rows[] = {
        ROW(QXProc_PFLASH, "KW55IF_jqi2fe", 3, 5, tp, reals3, marked3, true, GivenTP),
        ROW(QXProc_PFLASHPH, "KW55IF_jqi2ph", 3, 6, ph, reals3, marked3, true, GivenPH),
        ROW(QXProc_PFLASHPV, "KW55IF_jqi2pv", 3, 5, vf, reals3, marked3, true, GivenVF),
        ROW(QXProc_PFLASHTV, "KW55IF_jqi2tv", 3, 5, vf, reals3, marked3, true, GivenVF),
        ROW(QXProc_PFLASHP_MOL, "KW55IF_jqipfl2", 6, 5, {0, 0, 1, 0, 1, 0, 1, 1, 0, 0, 0}, reals6, marked6, true,
            GivenTPPolymer),
        ROW(QXProc_PFLASHPHP, "KW55IF_jqip2ph", 6, 6, {0, 0, 1, 0, 1, 0, 0, 0, 1, 1, 0, 0}, reals6, marked6, true,
            GivenPHPolymer),
        ROW(QXProc_PFLASHPVP, "KW55IF_jqip2pv", 6, 5, {0, 0, 1, 0, 1, 0, 0, 1, 1, 0, 0}, reals6, marked6, true,
            GivenVFPolymer),
        ROW(QXProc_PFLASHTVP, "KW55IF_jqip2tv", 6, 5, {0, 0, 1, 0, 1, 0, 0, 1, 1, 0, 0}, reals6, marked6, true,
            GivenVFPolymer),
        ROW(QXProc_PFLASHTH, "KW55IF_jqi2th", 3, 6, ph, reals3, marked3, true, GivenPH),
        ROW(QXProc_PDEWT, "KW55IF_jqidtx", 2, 1, {0, 1, 0}, reals2, marked2, false, Dew),
        ROW(QXProc_PBUBT, "KW55IF_jqibtx", 2, 1, {0, 1, 0}, reals2, marked2, false, Dew),

        ROW(QXProc_PFLASH3, "KW55IF_jqi3fh", 4, 8, tp3, withText, textUnmarked, true, Flash3<Flash3Inputs, Flash3TP>),
        ROW(QXProc_PFLASH3PH, "KW55IF_jqi3ph", 4, 9, ph3, withText, textUnmarked, true, Flash3<Flash3Inputs, Flash3PH>),
        ROW(QXProc_PFLASH3PV, "KW55IF_jqi3pv", 4, 8, vf3, withText, textUnmarked, true, Flash3<Flash3Inputs, Flash3VF>),
        ROW(QXProc_PFLASH3TV, "KW55IF_jqi3tv", 4, 8, vf3, withText, textUnmarked, true, Flash3<Flash3Inputs, Flash3VF>),
        ROW(QXProc_PFLASH3TH, "KW55IF_jqi3th", 4, 9, ph3, withText, textUnmarked, true, Flash3<Flash3Inputs, Flash3PH>),
        ROW(QXProc_PFLASH3KC, "KW55IF_jqi3fhkc", 6, 8, tpKC, withKeys, keysMarked, true,
            Flash3<KeyComponentInputs, Flash3TP>),
        ROW(QXProc_PFLASH3PHKC, "KW55IF_jqi3phkc", 6, 9, phKC, withKeys, keysMarked, true,
            Flash3<KeyComponentInputs, Flash3PH>),
        ROW(QXProc_PFLASH3PVKC, "KW55IF_jqi3pvkc", 6, 8, vfKC, withKeys, keysMarked, true,
            Flash3<KeyComponentInputs, Flash3VF>),
        ROW(QXProc_PFLASH3TVKC, "KW55IF_jqi3tvkc", 6, 8, vfKC, withKeys, keysMarked, true,
            Flash3<KeyComponentInputs, Flash3VF>),
        ROW(QXProc_PFLASH3THKC, "KW55IF_jqi3thkc", 6, 9, phKC, withKeys, keysMarked, true,
            Flash3<KeyComponentInputs, Flash3PH>),
        // The polymer forms start the routine from what it left last time.
        ROW(QXProc_PFLASH3P_MOL, "KW55IF_jqipfl3", 6, 8, tpPol, reals6, marked6, false,
            Flash3<PolymerInputs, Flash3TP>),
        ROW(QXProc_PFLASH3PHP, "KW55IF_jqip3ph", 6, 9, phPol, reals6, marked6, false, Flash3<PolymerInputs, Flash3PH>),
        ROW(QXProc_PFLASH3PVP, "KW55IF_jqip3pv", 6, 8, vfPol, reals6, marked6, false, Flash3<PolymerInputs, Flash3VF>),
        ROW(QXProc_PFLASH3TVP, "KW55IF_jqip3tv", 6, 8, vfPol, reals6, marked6, false, Flash3<PolymerInputs, Flash3VF>),
    };
    // An empty component list and no segments or key components leave only the scalars; one of each is
    // the smallest call of a key-component form.
    const std::pair<int64_t, int64_t> shapes[] = {{0, 0}, {1, 1}, {3, 2}};
    for (const Row& r : rows) {
        for (auto [n, k] : shapes) {
            SCOPED_TRACE(std::string(r.name) + ", n = " + std::to_string(n) + ", k = " + std::to_string(k));
            const Layout want = r.layout(n, k);
            const Seen got = r.seen(want.sizes);
            EXPECT_EQ(got.dll, "jqp");
            EXPECT_EQ(got.entry, r.entry);
            EXPECT_EQ(got.in, r.in);
            EXPECT_EQ(got.total, r.in + r.out);
            EXPECT_EQ(got.dims, r.nDims);
            int sum = 0;
            for (int d : r.nDims) sum += d;
            EXPECT_EQ(got.nDimensions, sum);
            std::vector<int> types = r.inTypes, marks = r.inMarks;
            types.resize(size_t(r.in + r.out), 4);
            marks.resize(size_t(r.in + r.out), 0);
            EXPECT_EQ(got.types, types);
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
            // Every real input element a solver input, no text one; one equation per output word.
            int64_t realInputs = 0;
            for (size_t i = 0, array = 0; i < size_t(r.in); ++i) {
                const int64_t elements = r.nDims[i] > 0 ? want.sizes[array++] : 1;
                if (r.inTypes[i] == 4) realInputs += elements;
            }
            EXPECT_EQ(got.solverInputs, realInputs);
            EXPECT_EQ(got.outputWords, want.words - firstOutput);
        }
    }
}

}  // namespace
