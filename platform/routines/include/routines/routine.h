// What the stand-in routine libraries share: the two entry forms, a view of the work array as a
// routine reads it, and the log of calls that tests read through the exported RoutineCallLog(), one
// per thread.
//
// Layout a routine relies on: every argument has a slot of whole 8-byte words, inputs then outputs;
// argument j starts at word offsets[j] less the base index, and the base index is offsets[0] (the first
// slot starts at word 0). The outputs are real and lie in one run of words.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#if defined(_WIN32)
#  define ROUTINE_API extern "C" __declspec(dllexport)
#else
#  define ROUTINE_API extern "C" __attribute__((visibility("default")))
#endif

#define ROUTINE14_PARAMS                                                                                     \
    double *in, int64_t *dims, double *out, int64_t *outDims, int64_t *offsets, int64_t *outOffsets,         \
        int64_t *status, int64_t *word, double *reals, int64_t *nReals, double *derivatives, int64_t *nOut,  \
        int64_t *nIn, int64_t *kind
#define ROUTINE14_ARGS \
    in, dims, out, outDims, offsets, outOffsets, status, word, reals, nReals, derivatives, nOut, nIn, kind
#define ROUTINE16_PARAMS                                                                                     \
    int64_t *kind, double *in, int64_t *dims, double *out, int64_t *outDims, int64_t *offsets,               \
        int64_t *outOffsets, int64_t *word, double *reals, int64_t *nReals, int64_t *derivCount,             \
        int64_t *derivRows, int64_t *derivCols, int64_t *scratch, double *derivatives, int64_t *status
#define ROUTINE16_ARGS                                                                                       \
    kind, in, dims, out, outDims, offsets, outOffsets, word, reals, nReals, derivCount, derivRows, derivCols, \
        scratch, derivatives, status

namespace routines {

// One call as the routine found it on entry.
struct Call {
    std::string entry;
    int form = 0;                     // 14 or 16
    int64_t kind = 0;                 // the call-kind word
    int64_t status = 0;               // the status word
    int64_t scratch = 0;              // the scratch word (16-argument form)
    bool oneWorkArray = false;        // inputs and outputs came as one address
    std::vector<int64_t> offsets;     // every argument's offset as handed, base index included
    int nInputs = 0;                  // the outputs' offsets start here
    std::vector<int64_t> dims;        // the inputs' sizes, then the outputs' sizes
    int nInputDims = 0;               // the outputs' sizes start here
    int64_t nOutputValues = 0;
    int64_t nInputValues = 0;         // 14-argument form
    int64_t derivCount = 0;           // 16-argument form
    bool indexListsNull = true;
    std::vector<int64_t> derivRows, derivCols;
    std::vector<int64_t> words;       // the work array from word 0 to the last output word
    int64_t routineWord = 0;
    int64_t nRoutineReals = 0;
    std::vector<std::string> texts;   // texts a routine read through pointer words
};

// What a test may make the routines do.
struct Controls {
    bool record = true;                                  // keep every call in Log::calls
    std::optional<int64_t> status;                       // the status word of every call
    std::vector<uint64_t> failCalls;                     // call numbers (from 1) that report status -1
    std::vector<std::pair<uint64_t, double>> outputs;    // (call number, or 0 for every call; value of every output)
    std::vector<std::pair<int64_t, std::string>> pokes;  // bytes written at byte offsets of the work array
    int64_t scratch = 0;                                 // written into the scratch word
};

struct Log {
    std::vector<Call> calls;
    Controls controls;
    uint64_t total = 0;   // calls since Clear, recorded or not
    void Clear() {
        calls.clear();
        controls = Controls{};
        total = 0;
    }
    size_t Count(const std::string& entry) const {
        size_t n = 0;
        for (const Call& c : calls) n += c.entry == entry;
        return n;
    }
};

// This library's log of the calls made on the calling thread, with that thread's controls: a test
// reads the calls its own thread made.
Log& TheLog();

// What a routine knows of its own outputs. The 16-argument form does not pass the numbers of output
// and input values, so its routines name them.
struct Shape {
    int outputArgs = 1;
    int outputDims = 0;          // sizes of the array outputs
    int64_t outputValues = 1;    // 16-argument form
    int64_t inputValues = 0;     // 16-argument form
};

// One call in progress: reads the arguments, writes outputs and derivatives; when it ends, the
// controls of the log apply.
class Invocation {
public:
    Invocation(const char* entry, Shape shape, ROUTINE14_PARAMS);
    Invocation(const char* entry, Shape shape, ROUTINE16_PARAMS);
    ~Invocation();
    Invocation(const Invocation&) = delete;
    Invocation& operator=(const Invocation&) = delete;

    int64_t Kind() const { return *m_kind; }
    bool WantsDerivatives() const { return *m_kind == 4; }
    int Inputs() const { return int(m_outOffsets - m_offsets); }
    int64_t InputValues() const { return m_nIn; }
    int64_t OutputValues() const { return m_nOut; }
    // Sizes: of the n-th array among the inputs, and of the n-th among the outputs.
    int64_t InputSize(int n) const { return m_dims[n]; }
    int64_t OutputSize(int n) const { return m_outDims[n]; }

    double Real(int arg, int64_t k = 0) const;
    // Word w of the work array as a real, counted from the first slot.
    double Word(int64_t w) const;
    // Words of the input slots: the input values when every input is real.
    int64_t InputWords() const { return m_outOffsets[0] - m_offsets[0]; }
    int64_t Integer(int arg, int64_t k = 0) const;
    // A 40-character text without its trailing blanks and NULs (Fortran conventions).
    std::string Text(int arg, int64_t k = 0) const;
    // Element k of a string array under C conventions, through its pointer word.
    std::string CText(int arg, int64_t k) const;
    void Output(int64_t value, double v);   // output value number `value`, counting all output words
    // What a routine leaves in its input slots: a real, and a 40-character text (blank-padded).
    void SetReal(int arg, int64_t k, double v);
    void SetText(int arg, int64_t k, const std::string& text);
    // d(output value o)/d(input value i) for every pair the call asks for.
    template <class F>
    void Derivatives(F&& f) {
        if (!m_derivatives || *m_kind != 4) return;
        if (m_derivRows) {
            for (int64_t k = 0; k < m_derivCount; ++k) m_derivatives[k] = f(m_derivRows[k] - 1, m_derivCols[k] - 1);
        } else if (m_form == 14) {
            for (int64_t o = 0; o < m_nOut; ++o)
                for (int64_t i = 0; i < m_nIn; ++i) m_derivatives[o * m_nIn + i] = f(o, i);
        }
    }
    void Fail() { *m_status = -1; }
    // Fails the call, with what a host may show of why (RoutineFailureWords).
    void Fail(std::string why);
    int64_t RoutineWord() const { return *m_word; }
    double FirstReal() const { return m_nReals && *m_nReals > 0 ? m_reals[0] : 0.0; }
    Call* Recorded() { return m_recorded; }

private:
    void Begin(const char* entry, const Shape& shape);
    char* Byte(int64_t word) const { return reinterpret_cast<char*>(m_work) + word * 8; }
    int64_t WordOf(int arg) const { return m_offsets[arg] - m_offsets[0]; }

    int m_form;
    double* m_work;
    const int64_t *m_dims, *m_outDims, *m_offsets, *m_outOffsets;
    int64_t* m_status;
    int64_t* m_kind;
    int64_t* m_scratch = nullptr;
    const int64_t* m_word;
    const double* m_reals;
    const int64_t* m_nReals;
    double* m_derivatives;
    int64_t m_nOut, m_nIn, m_derivCount = 0;
    const int64_t *m_derivRows = nullptr, *m_derivCols = nullptr;
    uint64_t m_number = 0;
    Call* m_recorded = nullptr;
};

}  // namespace routines

// The log of the library that exports it, the calling thread's.
ROUTINE_API routines::Log* RoutineCallLog();
// Why the calling thread's last call failed, where the routine said: "" when it said nothing or the
// call did not fail.
ROUTINE_API const char* RoutineFailureWords();
// Frees the calls the calling thread's log holds; its controls and its count stay. A host calls it
// once an invocation's calls are no longer read.
ROUTINE_API void RoutineReleaseCalls();
