#include "ztvexp/procedure.h"

#include <cstring>
#include <stdexcept>
#include <utility>

#include "alloc_internal.h"
#include "recorder_internal.h"
#include "routines.h"
#include "ztvexp/alloc.h"
#include "ztvexp/recorder.h"

namespace {

// The label buffers kept for the tests, per thread: made only while a test keeps them.
constexpr size_t kLabelBufferBytes = 1024;
ZTV_TLS_MODEL thread_local bool t_keepLabels = false;
struct KeptLabels {
    std::vector<std::string> kept;
};
std::vector<std::string>& LabelBuffers() { return ztv::detail::PerThread<KeptLabels>::Get().kept; }

// What the host tells every procedure: set before the procedures run, not while they run.
struct HostState {
    int64_t solutionMode = 1;      // 1: steady state
    double reals[1] = {0.0};       // the simulation time
    QX_IncrementalUpdate* controller = nullptr;
};
HostState& State() {
    static HostState* state = new HostState;
    return *state;
}

constexpr size_t kTextBytes = 40;

// n sizes multiplied; 0 for a negative size.
int64_t Elements(int n, const int64_t* sizes) {
    int64_t c = 1;
    for (int i = 0; i < n; ++i) c *= sizes[i] > 0 ? sizes[i] : 0;
    return c;
}

// A block of n words from the host allocator, zero-filled; null when n is negative or too large.
template <class T>
T* Words(int64_t n) {
    if (n < 0 || uint64_t(n) > SIZE_MAX / 8) return nullptr;
    return static_cast<T*>(ztv::detail::AllocateZeroed(size_t(n ? n : 1) * 8));
}

template <class T>
void FreeWords(T*& block) {
    if (block) MyFree(block);
    block = nullptr;
}

}  // namespace

// ---- incremental update controller, constants --------------------------------------------------

QX_IncrementalUpdate::~QX_IncrementalUpdate() = default;
bool QX_IncrementalUpdate::IsActiveVariable(QX_VarParam*) { return true; }
int QX_IncrementalUpdate::VariableChanged(QX_VarParam*, int) { return 0; }

ConstProcValue& ConstProcValue::operator=(int value) {
    m_kind = Kind::Integer;
    m_integer = value;
    return *this;
}
ConstProcValue& ConstProcValue::operator=(double value) {
    m_kind = Kind::Real;
    m_real = value;
    return *this;
}
ConstProcValue& ConstProcValue::operator=(const char* value) {
    m_kind = value ? Kind::Text : Kind::NullText;
    std::memset(m_text, 0, sizeof m_text);
    if (value) std::strncpy(m_text, value, kTextCapacity);
    return *this;
}
int ConstProcValue::Integer() const { return m_kind == Kind::Real ? int(m_real) : m_integer; }
double ConstProcValue::Real() const { return m_kind == Kind::Integer ? double(m_integer) : m_real; }
const char* ConstProcValue::String() const { return m_kind == Kind::Text ? m_text : nullptr; }

// ---- QX_ProcedureType --------------------------------------------------------------------------

QX_ProcedureType::QX_ProcedureType() {
    routineReals = State().reals;
    nRoutineReals = 1;
    routineWord = State().solutionMode;
}

QX_ProcedureType::~QX_ProcedureType() {
    FreeWords(workArray);
    FreeWords(varList);
    FreeWords(derivValues);
    FreeWords(derivCache);
}

QX_Variable* QX_ProcedureType::OutputVar(int k) const {
    if (!varList || k < 0 || k >= nOutputValues || nInputVars + int64_t(k) >= m_varListSize) return nullptr;
    return dynamic_cast<QX_Variable*>(varList[nInputVars + k]);
}

void QX_ProcedureType::SetMode(bool flag, int mode) {
    m_record.temporary = flag;
    m_record.mode = mode;
}

int QX_ProcedureType::TypeSize(int code) {
    switch (code) {
    case 2:
    case 3:
    case 4: return 8;
    case 5: return int(kTextBytes);
    default: return 0;
    }
}

namespace {
// A host call that fails as a host's may: by an exception (TestHooks().throwOnProcedureCall).
void ThrowIfHooked() {
    int& n = ztv::TestHooks().throwOnProcedureCall;
    if (n > 0 && --n == 0) throw std::runtime_error("the host failed a procedure call");
}
}  // namespace

void QX_ProcedureType::NoteFailure(std::string message) {
    const char* entry = ProcedureName();
    m_record.message = std::move(message);
    ztv::ProcedureMessages().push_back(std::string("procedure ") + (entry ? entry : "?") + ": " + m_record.message);
}

// A negative status word is a failure; 0, the untouched 1 and larger values are not. The kind is
// recorded either way: it is the kind of the call that ran.
int QX_ProcedureType::CheckIFailAndOutputs(int64_t status, CallType kind, bool flag) {
    ThrowIfHooked();
    ++m_record.checks;
    m_record.lastStatus = status;
    m_record.lastFlag = flag;
    m_lastCall = kind;
    if (status >= 0) return 0;
    // What the routine said of why, where its library says.
    std::string words;
    const void* anchor = *reinterpret_cast<const void* const*>(this);
    if (auto* said = reinterpret_cast<const char* (*)()>(ztv::FindRoutineSymbol(DLLName(), "RoutineFailureWords", nullptr, anchor)))
        if (const char* text = said(); text && *text) words = std::string(": ") + text;
    NoteFailure("routine returned status " + std::to_string(status) + words);
    return ztv::kRoutineFailed;
}

int QX_ProcedureType::EnsureCompatibleDLLLoaded(int interfaceKind) {
    ThrowIfHooked();
    ++m_record.ensures;
    routineWord = State().solutionMode;
    if (interfaceKind != 1 && interfaceKind != 2 && interfaceKind != 4) {
        NoteFailure("interface kind " + std::to_string(interfaceKind) + " is none of 1, 2 and 4");
        return ztv::kInterfaceKindUnknown;
    }
    if (dllFunction && dllFunction->interfaceKind == interfaceKind) return 0;
    std::string error;
    // The procedure's class lives in the module whose folder is searched first: its virtual table
    // pointer leads there.
    const void* anchor = *reinterpret_cast<const void* const*>(this);
    void* library = ztv::detail::LoadRoutineLibrary(DLLName(), anchor, error);
    if (!library) {
        NoteFailure(error);
        return ztv::kRoutineLibraryMissing;
    }
    void* entry = ztv::detail::FindRoutineEntry(library, DLLName(), ProcedureName(), error);
    if (!entry) {
        NoteFailure(error);
        return ztv::kRoutineEntryMissing;
    }
    m_function.entry = entry;
    m_function.interfaceKind = interfaceKind;
    dllFunction = &m_function;
    return 0;
}

QX_Routine14 QX_ProcedureType::GetProcedureAddress(DLLFunction* function) const {
    ThrowIfHooked();
    if (!function || function->interfaceKind == 4) return nullptr;
    return reinterpret_cast<QX_Routine14>(function->entry);
}
QX_Routine16 QX_ProcedureType::GetProcedure13Address(DLLFunction* function) const {
    ThrowIfHooked();
    if (!function || function->interfaceKind != 4) return nullptr;
    return reinterpret_cast<QX_Routine16>(function->entry);
}

QX_IncrementalUpdate* QX_ProcedureType::UpdateController() const { return State().controller; }

int QX_ProcedureType::FinalizeConstruction(int firstOutputWord, int words) {
    m_record.finalizedOutput = firstOutputWord;
    m_record.finalizedWords = words;
    FreeWords(workArray);
    FreeWords(varList);
    FreeWords(derivValues);
    FreeWords(derivCache);
    m_words = 0;
    m_varListSize = 0;
    derivCount = 0;

    const int64_t vars = int64_t(nInputVars) + nOutputValues;
    int64_t derivatives = 0;
    bool fits = words >= 0 && vars >= 0 && vars <= INT32_MAX;
    if (m_routineDerivatives && __builtin_mul_overflow(nOutputValues, nInputValues, &derivatives)) fits = false;
    if (fits) {
        workArray = Words<int64_t>(words);
        varList = Words<QX_VarParam*>(vars);
        if (derivatives) {
            derivValues = Words<double>(derivatives);
            derivCache = Words<double>(derivatives);
        }
    }
    if (!workArray || !varList || (derivatives && (!derivValues || !derivCache))) {
        FreeWords(workArray);
        FreeWords(varList);
        FreeWords(derivValues);
        FreeWords(derivCache);
        NoteFailure("no memory for a work array of " + std::to_string(words) + " words and " + std::to_string(vars) +
                    " variables");
        return ztv::kHostOutOfMemory;
    }
    m_words = words;
    m_varListSize = int32_t(vars);
    nOutputWords = int32_t(nOutputValues);
    derivCount = derivatives;
    return 0;
}

bool QX_ProcedureType::PackIntegerArray(int64_t* slot, int n, const int64_t* sizes) {
    const int64_t c = Elements(n, sizes);
    for (int64_t k = 0; k < c; ++k) {
        const int64_t w = (*varCursor++)->Integer();
        if (slot[k] != w) {
            slot[k] = w;
            callNeeded = true;
        }
    }
    return callNeeded;
}

bool QX_ProcedureType::PackRealArray(double* slot, int n, const int64_t* sizes) {
    const int64_t c = Elements(n, sizes);
    // The cursor and the flag in locals: a member's store each element would be read back after
    // every value's call (a routine's thousand components, each of a thousand perturbed calls).
    QX_VarParam** cursor = varCursor;
    bool changed = false;
    for (int64_t k = 0; k < c; ++k) {
        const double v = (*cursor++)->Real();
        double held;
        std::memcpy(&held, slot + k, sizeof held);
        if (!(held == v)) {
            std::memcpy(slot + k, &v, sizeof v);
            changed = true;
        }
    }
    varCursor = cursor;
    if (changed) callNeeded = true;
    return callNeeded;
}

bool QX_ProcedureType::PackText(char* field, const char* text, bool fortran) {
    char image[kTextBytes];
    std::memset(image, fortran ? ' ' : 0, sizeof image);
    if (text) {
        const size_t room = fortran ? kTextBytes : kTextBytes - 1;   // C keeps its NUL
        const size_t n = strnlen(text, room);
        std::memcpy(image, text, n);
    }
    if (std::memcmp(field, image, sizeof image) != 0) {
        std::memcpy(field, image, sizeof image);
        callNeeded = true;
    }
    return callNeeded;
}

bool QX_ProcedureType::PackTexts(char* texts, int n, const int64_t* sizes, bool fortran) {
    const int64_t c = Elements(n, sizes);
    for (int64_t k = 0; k < c; ++k) PackText(texts + k * kTextBytes, (*varCursor++)->String(), fortran);
    return callNeeded;
}

bool QX_ProcedureType_F::PackStr(char* slot, const char* text) { return PackText(slot, text, true); }
bool QX_ProcedureType_F::PackStringArray(char* slot, int n, const int64_t* sizes) {
    return PackTexts(slot, n, sizes, true);
}
void QX_ProcedureType_F::HandleDerivatives(bool negate) {
    if (!negate) {
        m_routineDerivatives = true;
        return;
    }
    if (!derivCache || !derivValues) return;
    for (int64_t k = 0; k < derivCount; ++k) derivCache[k] = -derivValues[k];
}

bool QX_ProcedureType_C::PackStr(char* slot, const char* text) { return PackText(slot, text, false); }
bool QX_ProcedureType_C::PackStringArray(char* slot, int n, const int64_t* sizes) {
    return PackTexts(slot + Elements(n, sizes) * 8, n, sizes, false);
}
void QX_ProcedureType_C::InitializeCStrings() {}
int QX_ProcedureType_C::FinalizeConstruction(int firstOutputWord, int words) {
    const int r = QX_ProcedureType::FinalizeConstruction(firstOutputWord, words);
    if (r >= 0) InitializeCStrings();
    return r;
}

// ---- equations --------------------------------------------------------------------------------

QX_ProcedureEquationType::QX_ProcedureEquationType(QX_ProcedureType* procedure, int ordinal, int statementId,
                                                   QX_Containable* owner, const char* eqnName, int index, int eqnFlag,
                                                   const char* label)
    : m_procedure(procedure), m_ordinal(ordinal), m_statementId(statementId), m_owner(owner),
      m_name(eqnName ? eqnName : ""), m_index(index), m_flag(eqnFlag), m_label(label ? label : "") {
    if (m_procedure) m_procedure->AddRef();
    if (label && t_keepLabels) LabelBuffers().emplace_back(label, kLabelBufferBytes);
}

QX_ProcedureEquationType::~QX_ProcedureEquationType() {
    if (m_procedure) m_procedure->Release();
}

// ---- host state for tests and the driver -------------------------------------------------------

double QX_Variable::Time() { return State().reals[0]; }

namespace ztv {

void SetSolutionMode(int64_t mode) { State().solutionMode = mode; }
void SetSimulationTime(double time) { State().reals[0] = time; }
void SetUpdateController(QX_IncrementalUpdate* controller) { State().controller = controller; }
std::vector<std::string>& ProcedureMessages() { return detail::PerThread<std::vector<std::string>>::Get(); }
void KeepLabelBuffers(bool on) { t_keepLabels = on; }
std::vector<std::string> TakeLabelBuffers() { return std::exchange(LabelBuffers(), {}); }

void* FindRoutineSymbol(const char* library, const char* symbol, std::string* error, const void* anchor) {
    std::string why;
    void* handle = detail::LoadRoutineLibrary(library, anchor, why);
    void* found = handle ? detail::FindRoutineEntry(handle, library, symbol, why) : nullptr;
    if (!found && error) *error = why;
    return found;
}

}  // namespace ztv
