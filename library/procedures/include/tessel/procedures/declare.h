// The declaration form of a procedure class: one row gives everything the template cannot know.
//
//   QX_PROCEDURE(QXProc_PLIMIT, "tessel", "KW55IF_splim", F, 1,
//                (ReturnsDerivatives, PresetOutputs), NoList,
//                Marked(Real), In(Real), In(Real), Out(Real))
//
// class, outside library, entry, base (F: Fortran conventions, C: C conventions), interface kind (1
// or 2: 14-argument entry, 4: 16-argument entry), the options the class switches on, NoList or
// ComponentList (a constructor that takes the component list), and one row per argument, inputs
// first: In(code[, dims]), Marked(code[, dims]) for an input the routine may change, Out(code[,
// dims]). Codes: Integer (2), Integer3 (3), Real (4), Text (5). The counts of inputs, outputs and
// dimensions the template takes are the argument rows'.
//
// Rows live in one .def file per domain. A header declares the classes from it:
//   #define QX_PROCEDURE(...) QX_PROCEDURE_CLASS(TESSEL_API, __VA_ARGS__)
// and a source file defines them:
//   #define QX_PROCEDURE(...) QX_PROCEDURE_DEFINE(__VA_ARGS__)
// A class that lives in one source file only (tests) uses QX_PROCEDURE_LOCAL(...).
// Each row is checked when it compiles: inputs first, real outputs, known codes, and the 16-argument
// form going with the "ZTV13_" entries.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "tessel/export.h"
#include "tessel/procedures/template.h"

namespace tessel::procedures {

enum Code : uint8_t { Integer = 2, Integer3 = 3, Real = 4, Text = 5 };

struct Arg {
    bool output;
    uint8_t type;
    uint8_t dims;
    bool marked;   // the routine may change it: written back under PostsetInputs
};
constexpr Arg In(Code type, int dims = 0) { return {false, type, uint8_t(dims), false}; }
constexpr Arg Marked(Code type, int dims = 0) { return {false, type, uint8_t(dims), true}; }
constexpr Arg Out(Code type, int dims = 0) { return {true, type, uint8_t(dims), false}; }

template <size_t N>
constexpr std::array<uint8_t, N> DimsOf(const std::array<Arg, N>& args) {
    std::array<uint8_t, N> out{};
    for (size_t i = 0; i < N; ++i) out[i] = args[i].dims;
    return out;
}
template <size_t N>
constexpr std::array<uint8_t, N> TypesOf(const std::array<Arg, N>& args) {
    std::array<uint8_t, N> out{};
    for (size_t i = 0; i < N; ++i) out[i] = args[i].type;
    return out;
}
// One entry per input; a class without inputs keeps one unused entry. IsVariableInput answers false
// past the inputs (the outputs have no entry) rather than read beyond the table.
template <int nInputs, size_t N>
constexpr std::array<bool, nInputs ? nInputs : 1> MarksOf(const std::array<Arg, N>& args) {
    std::array<bool, nInputs ? nInputs : 1> out{};
    for (size_t i = 0; i < size_t(nInputs) && i < N; ++i) out[i] = args[i].marked;
    return out;
}

template <size_t N>
constexpr int CountOf(const std::array<Arg, N>& args, bool output) {
    int n = 0;
    for (const Arg& a : args) n += a.output == output;
    return n;
}
template <size_t N>
constexpr bool InputsFirst(const std::array<Arg, N>& args) {
    for (size_t i = 1; i < N; ++i)
        if (args[i - 1].output && !args[i].output) return false;
    return true;
}
template <size_t N>
constexpr int DimensionSum(const std::array<Arg, N>& args) {
    int n = 0;
    for (const Arg& a : args) n += a.dims;
    return n;
}
template <size_t N>
constexpr bool OutputsReal(const std::array<Arg, N>& args) {
    for (const Arg& a : args)
        if (a.output && (a.type != Real || a.marked)) return false;
    return true;
}
template <size_t N>
constexpr bool KnownCodes(const std::array<Arg, N>& args) {
    for (const Arg& a : args)
        if (a.type < Integer || a.type > Text) return false;
    return true;
}

}  // namespace tessel::procedures

// ---- the inline accessors and options, exported with their class ---------------------------------
// Compiled where the class is defined (TESSEL_PROCEDURES_SOURCE: the procedures folder), as its
// export; elsewhere only where called, with the same visibility. Forcing them out in every source
// that sees a declaration cost a model's source a third of its compile.
#if defined(TESSEL_PROCEDURES_SOURCE)
#  define QX_PROC_INLINE_API TESSEL_INLINE_API
#elif defined(_WIN32)
#  define QX_PROC_INLINE_API
#else
#  define QX_PROC_INLINE_API [[gnu::visibility("default")]]
#endif

// ---- options: each declares the member that hides the host's default -------------------------------

#define QX_PROC_OPTION(name) QX_PROC_OPTION_##name
#define QX_PROC_OPTION_AlwaysCall \
    QX_PROC_INLINE_API static bool AlwaysCall() { return true; }
#define QX_PROC_OPTION_ReturnsDerivatives                                        \
    QX_PROC_INLINE_API static bool ReturnsDerivatives() { return true; }         \
    QX_PROC_INLINE_API void CreateDerivatives() { this->HandleDerivatives(false); } \
    QX_PROC_INLINE_API void NegateDerivatives() { this->HandleDerivatives(true); }
#define QX_PROC_OPTION_PresetOutputs \
    QX_PROC_INLINE_API bool PresetOutputs() { return true; }
#define QX_PROC_OPTION_PostsetInputs \
    QX_PROC_INLINE_API static bool PostsetInputs() { return true; }
// The host calls these two as it calls the residuals: no library error may leave them.
#define QX_PROC_OPTION_Precall                                                                  \
    QX_PROC_INLINE_API int Precall(bool flag) override {                                        \
        return tessel::Guarded(this->ProcedureName(), int(tessel::kLibraryError),               \
                               [&] { return this->CallFn(QX_ProcedureType::PreCall, flag); });  \
    }
#define QX_PROC_OPTION_Postcall                                                                 \
    QX_PROC_INLINE_API int Postcall(bool flag) override {                                       \
        return tessel::Guarded(this->ProcedureName(), int(tessel::kLibraryError),               \
                               [&] { return this->CallFn(QX_ProcedureType::PostCall, flag); }); \
    }

// ---- the constructor, with or without a component list -------------------------------------------

#define QX_PROC_LIST_NoList(Class) Class(bool flag, int mode);
#define QX_PROC_LIST_ComponentList(Class)                                                    \
    Class(bool flag, int mode, QX_COMPONENTLISTNAME* list);                                  \
    QX_PROC_INLINE_API QX_COMPONENTLISTNAME* ComponentListName() const override { return m_componentList; } \
                                                                                             \
private:                                                                                     \
    QX_COMPONENTLISTNAME* m_componentList;                                                   \
                                                                                             \
public:
#define QX_PROC_CTOR_NoList(Prefix, Class) \
    Prefix Class::Class(bool flag, int mode) { this->SetMode(flag, mode); }
#define QX_PROC_CTOR_ComponentList(Prefix, Class)                                                    \
    Prefix Class::Class(bool flag, int mode, QX_COMPONENTLISTNAME* list) : m_componentList(list) {  \
        this->SetMode(flag, mode);                                                                   \
    }

// ---- a list of options, one macro each ---------------------------------------------------------------

#define QX_PROC_UNPAREN(...) __VA_ARGS__
#define QX_PROC_PARENS ()
#define QX_PROC_EXPAND(...) QX_PROC_EXPAND3(QX_PROC_EXPAND3(QX_PROC_EXPAND3(__VA_ARGS__)))
#define QX_PROC_EXPAND3(...) QX_PROC_EXPAND1(QX_PROC_EXPAND1(QX_PROC_EXPAND1(__VA_ARGS__)))
#define QX_PROC_EXPAND1(...) __VA_ARGS__
#define QX_PROC_FOR_EACH(macro, ...) __VA_OPT__(QX_PROC_EXPAND(QX_PROC_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define QX_PROC_FOR_EACH_STEP(macro, first, ...) \
    macro(first) __VA_OPT__(QX_PROC_FOR_EACH_AGAIN QX_PROC_PARENS(macro, __VA_ARGS__))
#define QX_PROC_FOR_EACH_AGAIN() QX_PROC_FOR_EACH_STEP

// ---- the class -----------------------------------------------------------------------------------

// The argument rows as an array, and the counts the template takes from them (the class's base,
// named before the class is complete).
#define QX_PROC_ARGUMENTS(...)                  \
    [] {                                        \
        using namespace ::tessel::procedures;   \
        return std::array{__VA_ARGS__};         \
    }()
#define QX_PROC_BASE(Class, Base, Kind, ...)                                                            \
    QX_ProcedureTemplate<Class, ::tessel::procedures::CountOf(QX_PROC_ARGUMENTS(__VA_ARGS__), false),  \
                         ::tessel::procedures::CountOf(QX_PROC_ARGUMENTS(__VA_ARGS__), true),          \
                         ::tessel::procedures::DimensionSum(QX_PROC_ARGUMENTS(__VA_ARGS__)),            \
                         QX_ProcedureType_##Base, Kind>
// The template instance of a declared class.
#define QX_PROCEDURE_TEMPLATE(Class, Base, Kind) \
    QX_ProcedureTemplate<Class, Class::kInputs, Class::kOutputs, Class::kDimensions, QX_ProcedureType_##Base, Kind>

#define QX_PROCEDURE_CLASS(API, Class, Dll, Entry, Base, Kind, Options, List, ...)                          \
    class API Class : public QX_PROC_BASE(Class, Base, Kind, __VA_ARGS__) {                                 \
    public:                                                                                                 \
        static constexpr auto kArguments = QX_PROC_ARGUMENTS(__VA_ARGS__);                                  \
        static constexpr int kInputs = ::tessel::procedures::CountOf(kArguments, false);                    \
        static constexpr int kOutputs = ::tessel::procedures::CountOf(kArguments, true);                    \
        static constexpr int kDimensions = ::tessel::procedures::DimensionSum(kArguments);                  \
        QX_PROC_LIST_##List(Class)                                                                          \
        ~Class() override;                                                                                  \
        const char* DLLName() const override;                                                               \
        const char* ProcedureName() const override;                                                         \
        /* The tables are the accessors' own statics, exported as data under their names. */             \
        QX_PROC_INLINE_API static int Dimensions(int i) {                                                   \
            constinit static auto nDims = ::tessel::procedures::DimsOf(kArguments);                         \
            return nDims[size_t(i)];                                                                        \
        }                                                                                                   \
        QX_PROC_INLINE_API static int Type(int i) {                                                         \
            constinit static auto iTypes = ::tessel::procedures::TypesOf(kArguments);                       \
            return iTypes[size_t(i)];                                                                       \
        }                                                                                                   \
        QX_PROC_INLINE_API static bool IsVariableInput(int i) {                                             \
            if constexpr (kInputs == 0) {                                                                   \
                return false;                                                                               \
            } else {                                                                                        \
                constinit static auto bIsVar = ::tessel::procedures::MarksOf<kInputs>(kArguments);          \
                return size_t(i) < size_t(kInputs) && bIsVar[size_t(i)];                                    \
            }                                                                                               \
        }                                                                                                   \
        QX_PROC_FOR_EACH(QX_PROC_OPTION, QX_PROC_UNPAREN Options)                                           \
    };                                                                                                      \
    static_assert(::tessel::procedures::InputsFirst(Class::kArguments), #Class ": inputs come first");       \
    static_assert(::tessel::procedures::OutputsReal(Class::kArguments), #Class ": outputs are real");        \
    static_assert(::tessel::procedures::KnownCodes(Class::kArguments), #Class ": type codes");               \
    static_assert((Kind == 4) == std::string_view(Entry).starts_with("ZTV13_"),                             \
                  #Class ": the 16-argument form and the ZTV13_ entries go together");

#define QX_PROCEDURE_DEFINITIONS(Prefix, Class, Dll, Entry, Base, Kind, Options, List, ...)                \
    QX_PROC_CTOR_##List(Prefix, Class)                                                                       \
    Prefix Class::~Class() = default;                                                                        \
    Prefix const char* Class::DLLName() const { return Dll; }                                                \
    Prefix const char* Class::ProcedureName() const { return Entry; }

// The library's classes: besides the definitions, the template instance compiled whole, so that it is
// exported with its class (the inline accessors and options are, through QX_PROC_INLINE_API).
#define QX_PROCEDURE_DEFINE(...)               \
    QX_PROCEDURE_DEFINITIONS(, __VA_ARGS__)    \
    QX_PROCEDURE_INSTANCE(__VA_ARGS__)

#define QX_PROCEDURE_INSTANCE(Class, Dll, Entry, Base, Kind, Options, List, ...) \
    template class QX_PROCEDURE_TEMPLATE(Class, Base, Kind);                     \
    QX_PROC_WINDOWS_EXPORTS(Class, List, QX_PROC_UNPAREN Options)
#define QX_PROCEDURE_LOCAL(...)           \
    QX_PROCEDURE_CLASS(, __VA_ARGS__)     \
    QX_PROCEDURE_DEFINITIONS(inline, __VA_ARGS__)

// GCC exports no inline member from a DLL: there the export directives name the accessors, their
// tables and the options, as their mangled names spell them.
#if defined(_WIN32) && defined(TESSEL_BUILD)
#  define QX_PROC_WINDOWS_EXPORTS(Class, List, ...)                                        \
    TESSEL_EXPORT_MEMBER(Class, "N", "10DimensionsEi", false)                               \
    TESSEL_EXPORT_MEMBER(Class, "ZN", "10DimensionsEiE5nDims", true)                        \
    TESSEL_EXPORT_MEMBER(Class, "N", "4TypeEi", false)                                      \
    TESSEL_EXPORT_MEMBER(Class, "ZN", "4TypeEiE6iTypes", true)                              \
    TESSEL_EXPORT_MEMBER(Class, "N", "15IsVariableInputEi", false)                          \
    TESSEL_EXPORT_MEMBER_IF(Class::kInputs != 0, Class, "ZN", "15IsVariableInputEiE6bIsVar", true) \
    QX_PROC_EXPORT_LIST_##List(Class)                                                      \
    QX_PROC_FOR_EACH_OF(Class, QX_PROC_EXPORT_OPTION, __VA_ARGS__)
#  define QX_PROC_EXPORT_LIST_NoList(Class)
#  define QX_PROC_EXPORT_LIST_ComponentList(Class) TESSEL_EXPORT_MEMBER(Class, "NK", "17ComponentListNameEv", false)
#  define QX_PROC_EXPORT_OPTION(Class, name) QX_PROC_EXPORT_OPTION_##name(Class)
#  define QX_PROC_EXPORT_OPTION_AlwaysCall(Class) TESSEL_EXPORT_MEMBER(Class, "N", "10AlwaysCallEv", false)
#  define QX_PROC_EXPORT_OPTION_ReturnsDerivatives(Class)                      \
    TESSEL_EXPORT_MEMBER(Class, "N", "18ReturnsDerivativesEv", false)           \
    TESSEL_EXPORT_MEMBER(Class, "N", "17CreateDerivativesEv", false)            \
    TESSEL_EXPORT_MEMBER(Class, "N", "17NegateDerivativesEv", false)
#  define QX_PROC_EXPORT_OPTION_PresetOutputs(Class) TESSEL_EXPORT_MEMBER(Class, "N", "13PresetOutputsEv", false)
#  define QX_PROC_EXPORT_OPTION_PostsetInputs(Class) TESSEL_EXPORT_MEMBER(Class, "N", "13PostsetInputsEv", false)
#  define QX_PROC_EXPORT_OPTION_Precall(Class) TESSEL_EXPORT_MEMBER(Class, "N", "7PrecallEb", false)
#  define QX_PROC_EXPORT_OPTION_Postcall(Class) TESSEL_EXPORT_MEMBER(Class, "N", "8PostcallEb", false)
#  define QX_PROC_FOR_EACH_OF(Class, macro, ...) \
    __VA_OPT__(QX_PROC_EXPAND(QX_PROC_FOR_EACH_OF_STEP(Class, macro, __VA_ARGS__)))
#  define QX_PROC_FOR_EACH_OF_STEP(Class, macro, first, ...) \
    macro(Class, first) __VA_OPT__(QX_PROC_FOR_EACH_OF_AGAIN QX_PROC_PARENS(Class, macro, __VA_ARGS__))
#  define QX_PROC_FOR_EACH_OF_AGAIN() QX_PROC_FOR_EACH_OF_STEP
#else
#  define QX_PROC_WINDOWS_EXPORTS(...)
#endif
