// The procedure template's work, once for every instance: it describes a call's arguments, packs them
// into the work array, calls the outside routine when it must, forms the residuals and the
// derivatives (the routine's own, or one-sided finite differences) and registers one equation per
// output element.
#include "tessel/procedures/core.h"

#include <bit>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

#include "tessel/base/errors.h"
#include "tessel/base/functions.h"

namespace tessel::procedures {

static_assert(std::bit_cast<uint64_t>(kOverflowBound) == 0x7FEFFFFFFFFFFFE2ull);

namespace {

// The host base's protected members, which the template reaches as the class derived from it that it
// is: named through a class derived from the host base (never built), they apply to any host base.
struct Base : QX_ProcedureType {
    static constexpr auto kWorkArray = &Base::workArray;
    static constexpr auto kDerivCache = &Base::derivCache;
    static constexpr auto kDerivValues = &Base::derivValues;
    static constexpr auto kRoutineReals = &Base::routineReals;
    static constexpr auto kNRoutineReals = &Base::nRoutineReals;
    static constexpr auto kDerivCount = &Base::derivCount;
    static constexpr auto kDllFunction = &Base::dllFunction;
    static constexpr auto kRoutineWord = &Base::routineWord;
    static constexpr auto kNSolverInputs = &Base::nSolverInputs;
    static constexpr auto kNInputVars = &Base::nInputVars;
    static constexpr auto kNOutputWords = &Base::nOutputWords;
    static constexpr auto kNInputValues = &Base::nInputValues;
    static constexpr auto kNOutputValues = &Base::nOutputValues;
    static constexpr auto kVarList = &Base::varList;
    static constexpr auto kVarCursor = &Base::varCursor;
    static constexpr auto kCallNeeded = &Base::callNeeded;
    static constexpr auto kPackIntegerArray = &Base::PackIntegerArray;
    static constexpr auto kPackRealArray = &Base::PackRealArray;
    static constexpr auto kNoteFailure = &Base::NoteFailure;
};
constexpr auto workArray = Base::kWorkArray;
constexpr auto derivCache = Base::kDerivCache;
constexpr auto derivValues = Base::kDerivValues;
constexpr auto routineReals = Base::kRoutineReals;
constexpr auto nRoutineReals = Base::kNRoutineReals;
constexpr auto derivCount = Base::kDerivCount;
constexpr auto dllFunction = Base::kDllFunction;
constexpr auto routineWord = Base::kRoutineWord;
constexpr auto nSolverInputs = Base::kNSolverInputs;
constexpr auto nInputVars = Base::kNInputVars;
constexpr auto nOutputWords = Base::kNOutputWords;
constexpr auto nInputValues = Base::kNInputValues;
constexpr auto nOutputValues = Base::kNOutputValues;
constexpr auto varList = Base::kVarList;
constexpr auto varCursor = Base::kVarCursor;
constexpr auto callNeeded = Base::kCallNeeded;

// Runs its action when the scope ends, however it ends: at Now() on the ordinary way, where a
// failure of the action still reaches the caller, else while an error unwinds the scope, where a
// second failure has nowhere to go and is dropped.
template <class F>
class ScopeExit {
public:
    explicit ScopeExit(F action) : m_action(std::move(action)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() {
        if (!m_armed) return;
        try {
            m_action();
        } catch (...) {
        }
    }
    void Now() {
        m_armed = false;
        m_action();
    }
    // The action is not needed after all.
    void Dismiss() { m_armed = false; }

private:
    F m_action;
    bool m_armed = true;
};

double ReadReal(const int64_t* word) { return std::bit_cast<double>(*word); }
void WriteReal(int64_t* word, double v) { *word = std::bit_cast<int64_t>(v); }

template <class T>
T* NewWords(int64_t n) {
    T* block = static_cast<T*>(LibraryAllocateArray(WordArrayBytes(uint64_t(n))));
    if (block) std::memset(block, 0, size_t(n) * 8);
    return block;
}

// A returned 40-character text without its trailing NULs and blanks; false when nothing is left.
bool ReturnedText(const char* field, char (&text)[ConstProcValue::kTextCapacity + 1]) {
    std::memset(text, 0, sizeof text);
    for (int i = 0; i < ConstProcValue::kTextCapacity && field[i]; ++i) text[i] = field[i];
    int n = int(std::strlen(text));
    while (n > 0 && text[n - 1] == ' ') text[--n] = 0;
    return n > 0;
}

constexpr int64_t kHeldTextWords = (ConstProcValue::kTextCapacity + 1 + 7) / 8;

}  // namespace

void ProcedureCore::Destroy() {
    LibraryFreeArray(savedOutputs);
    if (heldInputs) LibraryFreeArray(heldInputs);
    if (derivRows) LibraryFreeArray(derivRows);
    if (derivCols) LibraryFreeArray(derivCols);
}

// ---- argument description ----------------------------------------------------------------------

void ProcedureCore::LastArgument() {
    if (!countingPass) return;
    CheckCountingPass();
    s.createDerivatives(host);
    if (m_status >= 0) {
        const int r = s.finalizeConstruction(host, int(GetOffset(nInputs)), wordCount);
        if (r < 0) Fail(r);
        else if (s.postsetInputs()) HoldInputsRoom();
    }
    m_countedInputVars = host.*nInputVars;
    host.*nInputValues = 0;
    host.*nOutputValues = 0;
    host.*nInputVars = 0;
    argPos = -1;
    countingPass = false;
}

void ProcedureCore::SetDimensionSize(int n) {
    if (!countingPass) return;
    if (argPos < 0 || argPos >= kTotal || curDimsLeft <= 0 || nDimSizes > s.nDimensions || n < 0) return Fail(kProtocol);
    dimSizes[nDimSizes++] = n;
    if (__builtin_mul_overflow(curElements, n, &curElements)) return Fail(kProtocol);
    if (--curDimsLeft > 0) return;
    const int type = s.type(argPos);
    int64_t words = (int64_t(curElements) * QX_ProcedureType::TypeSize(type) + 7) / 8;
    if (!s.fortran && type == 5) words += curElements;   // the pointer words
    if (words > INT32_MAX - wordCount) return Fail(kProtocol);
    wordCount += int32_t(words);
    m_elementsLeft = curElements;
}

void ProcedureCore::Element(QX_VarParam& v) {
    if (argPos < 0 || argPos >= kTotal) return Fail(kProtocol);
    if (countingPass) {
        if (m_elementsLeft <= 0) return Fail(kProtocol);
        --m_elementsLeft;
    }
    if (argPos < nInputs) {
        if (countingPass) {
            if (v.IsSolverVariable()) ++(host.*nSolverInputs);
        } else if (!StoreVariable(host.*nInputVars, v)) {
            return;
        }
        ++(host.*nInputVars);
        ++(host.*nInputValues);
    } else {
        if (!countingPass && !StoreVariable(host.*nInputVars + host.*nOutputValues, v)) return;
        ++(host.*nOutputValues);
    }
}

void ProcedureCore::SetArg(bool byReference) {
    if (countingPass) CheckArgumentComplete();
    if (++argPos >= kTotal) return Fail(kProtocol);
    byRef[argPos] = byReference;
    if (!countingPass) return;
    slotOffsets[argPos] = int32_t(wordCount + s.baseIndex);
    curDimsLeft = s.dimensions(argPos);
    m_elementsLeft = 0;
    if (curDimsLeft == 0) {
        wordCount += (QX_ProcedureType::TypeSize(s.type(argPos)) + 7) / 8;
        if (byReference) m_elementsLeft = 1;
    } else {
        curElements = 1;
        if (!byReference) Fail(kProtocol);   // an array is always opened with Argument()
    }
    if (argPos == nInputs) firstOutputDim = nDimSizes;
}

template <class V>
void ProcedureCore::SetConstantOf(V value) {
    SetArg(false);
    ++(host.*nInputValues);
    if (argPos < 0 || argPos >= nInputs) return Fail(kProtocol);   // constants are inputs
    constValues[argPos] = value;
}
void ProcedureCore::SetConstant(int value) { SetConstantOf(value); }
void ProcedureCore::SetConstant(double value) { SetConstantOf(value); }
void ProcedureCore::SetConstant(const char* value) { SetConstantOf(value); }

// A call needs the work array and a storing pass that gave the counting pass's variables.
int ProcedureCore::Ready() const {
    if (m_status < 0) return m_status;
    if (!(host.*workArray) || countingPass) return kNotReady;
    if (host.*nInputVars != m_countedInputVars ||
        int64_t(host.*nInputVars) + host.*nOutputValues != host.HostVarListSize())
        return kProtocol;
    return 0;
}

// The elements given for the current argument are all it holds.
void ProcedureCore::CheckArgumentComplete() {
    if (argPos >= 0 && argPos < kTotal && (curDimsLeft > 0 || m_elementsLeft != 0)) Fail(kProtocol);
}
void ProcedureCore::CheckCountingPass() {
    CheckArgumentComplete();
    if (argPos != kTotal - 1) Fail(kProtocol);
}

bool ProcedureCore::StoreVariable(int64_t index, QX_VarParam& v) {
    if (!(host.*varList) || index >= host.HostVarListSize()) {
        Fail(kProtocol);
        return false;
    }
    (host.*varList)[index] = &v;
    return true;
}

int64_t* ProcedureCore::SlotOf(int i) const { return host.*workArray + GetOffset(i); }

// ---- packing and write-back --------------------------------------------------------------------

bool ProcedureCore::PackVal(int value) {
    int64_t* slot = SlotOf(argPos++);
    const int64_t word = value;
    if (*slot != word) {
        *slot = word;
        host.*callNeeded = true;
    }
    return host.*callNeeded;
}
bool ProcedureCore::PackVal(double value) {
    int64_t* slot = SlotOf(argPos++);
    if (!(ReadReal(slot) == value)) {   // a NaN always counts as changed; -0.0 equals +0.0
        WriteReal(slot, value);
        host.*callNeeded = true;
    }
    return host.*callNeeded;
}
bool ProcedureCore::PackVal(const char* text) { return s.packStr(host, reinterpret_cast<char*>(SlotOf(argPos++)), text); }

bool ProcedureCore::PackVarInteger() {
    const int n = s.dimensions(argPos);
    if (n == 0) return PackVal((*(host.*varCursor)++)->Integer());
    (host.*Base::kPackIntegerArray)(SlotOf(argPos++), n, &dimSizes[nDimSizes]);
    nDimSizes += n;
    return host.*callNeeded;
}
bool ProcedureCore::PackVarReal() {
    const int n = s.dimensions(argPos);
    if (n == 0) return PackVal((*(host.*varCursor)++)->Real());
    (host.*Base::kPackRealArray)(reinterpret_cast<double*>(SlotOf(argPos++)), n, &dimSizes[nDimSizes]);
    nDimSizes += n;
    return host.*callNeeded;
}
bool ProcedureCore::PackVarString() {
    const int n = s.dimensions(argPos);
    if (n == 0) return PackVal((*(host.*varCursor)++)->String());
    s.packStringArray(host, reinterpret_cast<char*>(SlotOf(argPos++)), n, &dimSizes[nDimSizes]);
    nDimSizes += n;
    return host.*callNeeded;
}

void ProcedureCore::PackInputVars() {
    nDimSizes = 0;
    argPos = 0;
    host.*varCursor = host.*varList;
    while (argPos < nInputs) {
        switch (s.type(argPos)) {
        case 2:
        case 3: byRef[argPos] ? PackVarInteger() : PackVal(constValues[argPos].Integer()); break;
        case 4: byRef[argPos] ? PackVarReal() : PackVal(constValues[argPos].Real()); break;
        case 5: byRef[argPos] ? PackVarString() : PackVal(constValues[argPos].String()); break;
        default: ++argPos;
        }
    }
}

void ProcedureCore::PackOutputVars() {
    int64_t* out = SlotOf(nInputs);
    for (int i = 0; i < host.*nOutputWords; ++i) WriteReal(out + i, (*(host.*varCursor)++)->Real());
}

void ProcedureCore::UnpackInputVars() {
    QX_Value value(0.0, kValueFlags);
    char text[ConstProcValue::kTextCapacity + 1];
    // A host write that fails takes back every value this pass wrote: the host keeps its inputs.
    m_heldWords = 0;
    ScopeExit undo([&] { TakeBackWriteBack(); });
    nDimSizes = 0;
    host.*varCursor = host.*varList;
    for (argPos = 0; argPos < nInputs; ++argPos) {
        int64_t c = 1;
        for (int d = 0; d < s.dimensions(argPos); ++d) c *= dimSizes[nDimSizes++];
        if (!byRef[argPos]) continue;
        if (!s.isVariableInput(argPos)) {
            host.*varCursor += c;
            continue;
        }
        int64_t* slot = SlotOf(argPos);
        const int type = s.type(argPos);
        for (int64_t k = 0; k < c; ++k) {
            QX_VarParam& v = **(host.*varCursor)++;
            if (type == 2 || type == 3) {
                if (v.IsSolverVariable() && int64_t(v.Integer()) != slot[k]) WriteBack(v, double(slot[k]), value);
            } else if (type == 4) {
                const double w = ReadReal(slot + k);
                if (v.IsSolverVariable() && !(v.Real() == w)) WriteBack(v, w, value);
            } else if (type == 5) {
                if (!ReturnedText(reinterpret_cast<const char*>(slot) + k * QX_ProcedureType::TypeSize(5), text)) continue;
                if (v.IsSolverVariable() && v.String() && std::strcmp(v.String(), text) != 0)
                    WriteBack(v, static_cast<const char*>(text), value);
            }
        }
    }
    undo.Dismiss();   // every value went back; the request may still take them back
    nDimSizes = 0;
    argPos = 0;
}

// Whether every real slot that UnpackInputVars would write into a solver variable holds a finite value.
bool ProcedureCore::WrittenBackFinite() {
    const QX_VarParam* const* cursor = host.*varList;
    int32_t d = 0;
    for (int i = 0; i < nInputs; ++i) {
        int64_t c = 1;
        for (int k = 0; k < s.dimensions(i); ++k) c *= dimSizes[d++];
        if (!byRef[i]) continue;
        const bool checked = s.isVariableInput(i) && s.type(i) == 4;
        const int64_t* slot = SlotOf(i);
        for (int64_t k = 0; k < c; ++k, ++cursor)
            if (checked && (*cursor)->IsSolverVariable() && !std::isfinite(ReadReal(slot + k))) return false;
    }
    return true;
}

// ---- calling the routine -----------------------------------------------------------------------

int ProcedureCore::CallFn(QX_ProcedureType::CallType kind, bool flag) {
    if (kind == QX_ProcedureType::ResidualCall || kind == QX_ProcedureType::JacobianCall)
        kind = s.returnsDerivatives() ? QX_ProcedureType::DerivativeCall : QX_ProcedureType::ResidualCall;
    switch (kind) {
    case QX_ProcedureType::ResidualCall:
    case QX_ProcedureType::DerivativeCall:
        host.*callNeeded = m_mustCall || !(host.LastCall(kind) && !s.alwaysCall() && nInputs > 0);
        break;
    case QX_ProcedureType::PreCall:
        if (host.LastCall(QX_ProcedureType::PreCall)) return 0;
        if (host.*derivValues)
            for (int64_t k = 0; k < host.*derivCount; ++k) (host.*derivValues)[k] = 0.0;
        host.*callNeeded = true;
        break;
    case QX_ProcedureType::PostCall:
        if (host.LastCall(QX_ProcedureType::PostCall) || host.LastCall(QX_ProcedureType::NoCall)) return 0;
        host.*callNeeded = true;
        break;
    default: break;
    }
    if (const int r = Ready(); r < 0) return r;

    PackInputVars();
    if (!(host.*callNeeded)) return 0;
    inputsChanged = true;
    if (s.presetOutputs(host)) PackOutputVars();

    int64_t status = 1, kindWord = kind, nReals = host.*nRoutineReals;
    // From here on a failure leaves the slots out of step with the outputs: the next request calls.
    m_mustCall = true;
    int r = host.EnsureCompatibleDLLLoaded(s.interfaceKind);
    if (r < 0) return r;
    if (QX_COMPONENTLISTNAME* list = host.ComponentListName()) list->BeginPropertiesCall();
    {
        // The properties call ends however the routine's call ends.
        ScopeExit close([&] {
            if (QX_COMPONENTLISTNAME* list = host.ComponentListName()) list->EndPropertiesCall();
        });
        r = Invoke(kindWord, status, nReals);
        close.Now();
    }
    if (r < 0) return r;

    r = host.CheckIFailAndOutputs(status, kind, flag);
    if (r < 0) return r;
    if (host.LastCall(QX_ProcedureType::ResidualCall) || host.LastCall(QX_ProcedureType::DerivativeCall)) {
        // The perturbed calls of the finite differences write back too: the Jacobian restores the
        // perturbed input alone. A non-finite value would corrupt the solver's state: the whole call
        // fails instead.
        if (s.postsetInputs()) {
            if (!WrittenBackFinite()) return kNotFinite;
            UnpackInputVars();
        }
        if (host.LastCall(QX_ProcedureType::DerivativeCall)) s.negateDerivatives(host);
    }
    m_mustCall = false;
    return r;
}

// The host's two calls stop every library error at the edge, with the error kept.
int ProcedureCore::Residuals(double* residuals, int& position) {
    return tessel::Guarded(host.ProcedureName(), int(tessel::kLibraryError),
                           [&] { return ResidualsOf(residuals, position); });
}
int ProcedureCore::Jacobian(double* values, int& position) {
    return tessel::Guarded(host.ProcedureName(), int(tessel::kLibraryError), [&] { return JacobianOf(values, position); });
}

int ProcedureCore::ResidualsOf(double* residuals, int& position) {
    const int r = CallFn(QX_ProcedureType::ResidualCall, true);
    if (r < 0) {
        position += host.*nOutputWords;
        return r;
    }
    const int64_t* out = SlotOf(nInputs);
    for (int k = 0; k < host.*nOutputWords; ++k)
        residuals[position++] = (host.*varList)[host.*nInputVars + k]->Real() - ReadReal(out + k);
    return r;
}

// ---- derivatives -------------------------------------------------------------------------------

// A call whose status check passed, the base call or a perturbed one, keeps its write-back even when
// a later perturbed call fails: only each perturbed input itself goes back, and a write-back that
// fails partway undoes itself.
int ProcedureCore::JacobianOf(double* values, int& position) { return JacobianRows(values, position); }

int ProcedureCore::JacobianRows(double* values, int& position) {
    int64_t entries = 0;
    if (__builtin_mul_overflow(host.*nInputValues, host.*nOutputValues, &entries)) entries = -1;
    if (!(host.*derivCache) && entries > 0) host.*derivCache = NewWords<double>(entries);
    // Without the arrays of the finite differences the request fails before the routine runs: a
    // call that wrote inputs back would change the host under a failed request.
    if (!s.returnsDerivatives() && !DifferenceArrays(entries)) {
        int result = kNoMemory;
        CachedRows(values, position, result);
        return result;
    }
    int result = CallFn(QX_ProcedureType::JacobianCall, true);
    if (result >= 0 && !s.returnsDerivatives() && inputsChanged && FiniteDifferences(values, position, result)) {
        position += host.*nOutputWords * (host.*nSolverInputs + 1);
        return result;
    }
    CachedRows(values, position, result);
    return result;
}

// ---- C conventions -----------------------------------------------------------------------------

void ProcedureCore::InitializeCStrings() {
    if (!(host.*workArray)) return;
    int64_t d = 0;
    for (int i = 0; i < nInputs; ++i) {
        const int n = s.dimensions(i);
        if (n == 0) continue;
        if (s.type(i) != 5) {
            d += n;
            continue;
        }
        int64_t c = 1;
        for (int k = 0; k < n; ++k) c *= dimSizes[d + k];
        d += n;
        const int64_t at = GetOffset(i);
        char* bytes = reinterpret_cast<char*>(host.*workArray);
        for (int64_t k = 0; k < c; ++k) {
            char* text = bytes + (at + c) * 8 + k * QX_ProcedureType::TypeSize(5);
            std::memcpy(host.*workArray + at + k, &text, sizeof text);
        }
    }
}

// ---- the held inputs ---------------------------------------------------------------------------

// Room for the old values of the marked elements of the inputs, whichever of them the host passes
// by reference; with none there is nothing a write-back can change.
void ProcedureCore::HoldInputsRoom() {
    int64_t elements = 0, d = 0;
    bool texts = false;
    for (int i = 0; i < nInputs; ++i) {
        int64_t c = 1;
        for (int k = 0; k < s.dimensions(i); ++k) c *= dimSizes[d++];
        if (!s.isVariableInput(i)) continue;
        elements += c;
        texts |= s.type(i) == 5;
    }
    if (elements == 0) return;
    heldEntryWords = 1 + (texts ? kHeldTextWords : 1);
    heldInputs = NewWords<int64_t>(elements * heldEntryWords);
    if (!heldInputs) {
        (host.*Base::kNoteFailure)("no memory to hold the " + std::to_string(elements) + " inputs the routine may change");
        Fail(kNoMemory);
    }
}

// Notes the value of v, the variable just taken from varCursor, before a write-back changes it.
// The first word of its entry is its place in varList, doubled, plus 1 for a text.
void ProcedureCore::Hold(const QX_VarParam& v, bool isText) {
    int64_t* entry = heldInputs + m_heldWords;
    entry[0] = (host.*varCursor - 1 - host.*varList) * 2 + isText;
    if (isText) {
        // A text comes back as wide as the field it reached the routine in.
        std::memset(entry + 1, 0, size_t(kHeldTextWords) * 8);
        std::memcpy(entry + 1, v.String(), strnlen(v.String(), ConstProcValue::kTextCapacity));
    } else {
        WriteReal(entry + 1, v.Real());
    }
    m_heldWords += heldEntryWords;
}

// Takes back the values the last write-back wrote, if it is still held; the input slots then
// hold what the host's inputs no longer do, so the next request calls.
void ProcedureCore::TakeBackWriteBack() {
    if (m_heldWords == 0) return;
    UndoWriteBack(m_heldWords);
    m_heldWords = 0;
    m_mustCall = true;
}

// Whether the last write-back changed a variable other than v.
bool ProcedureCore::WroteBackOtherThan(const QX_VarParam& v) const {
    for (int64_t e = 0; e < m_heldWords; e += heldEntryWords)
        if ((host.*varList)[heldInputs[e] / 2] != &v) return true;
    return false;
}

// Puts the held values back, the last written first, so that a variable written twice ends at the
// value it had before the first write; the controller hears of each. A value that cannot go back
// does not stop the others: the failure that started the undoing is the one reported.
void ProcedureCore::UndoWriteBack(int64_t held) {
    QX_IncrementalUpdate* controller = host.UpdateController();
    for (int64_t e = held - heldEntryWords; e >= 0; e -= heldEntryWords) {
        const int64_t* entry = heldInputs + e;
        QX_VarParam& v = *(host.*varList)[entry[0] / 2];
        try {
            if (entry[0] % 2) v.SetCurrentValue(reinterpret_cast<const char*>(entry + 1));
            else v.SetCurrentValue(ReadReal(entry + 1));
            if (controller) controller->VariableChanged(&v, 0);
        } catch (...) {
        }
    }
}

template <class X>
void ProcedureCore::WriteBack(QX_VarParam& v, X x, QX_Value& value) {
    Hold(v, std::is_same_v<X, const char*>);
    if (v.IsDefaultAssignment()) {
        value.ResetValue(x);
        v.Assign(&value);
    } else {
        v.SetCurrentValue(x);
    }
    if (QX_IncrementalUpdate* controller = host.UpdateController()) controller->VariableChanged(&v, 0);
}

// The 16-argument index lists: one (output, input) pair per derivative, 1-based, outputs outer.
int ProcedureCore::EnsureIndexLists() {
    int64_t pairs = 0;
    if (__builtin_mul_overflow(host.*nOutputValues, host.*nInputValues, &pairs) || pairs != host.*derivCount) {
        (host.*Base::kNoteFailure)("derivative count " + std::to_string(host.*derivCount) + " is not " +
                                   std::to_string(host.*nOutputValues) + " outputs by " +
                                   std::to_string(host.*nInputValues) + " inputs");
        return kIndexLists;
    }
    if (derivRows) return 0;
    derivRows = NewWords<int64_t>(pairs);
    derivCols = NewWords<int64_t>(pairs);
    if (!derivRows || !derivCols) {
        if (derivRows) LibraryFreeArray(derivRows);
        if (derivCols) LibraryFreeArray(derivCols);
        derivRows = derivCols = nullptr;
        return kNoMemory;
    }
    int64_t k = 0;
    for (int64_t o = 0; o < host.*nOutputValues; ++o)
        for (int64_t i = 0; i < host.*nInputValues; ++i, ++k) {
            derivRows[k] = o + 1;
            derivCols[k] = i + 1;
        }
    return 0;
}

int ProcedureCore::Invoke(int64_t& kindWord, int64_t& status, int64_t& nReals) {
    double* work = reinterpret_cast<double*>(host.*workArray);
    if (s.interfaceKind == 4) {
        if (host.*derivCount != 0)
            if (const int r = EnsureIndexLists(); r < 0) return r;
        int64_t scratch = 0;
        QX_Routine16 entry = host.GetProcedure13Address(host.*dllFunction);
        if (!entry) return ztv::kRoutineEntryMissing;
        entry(&kindWord, work, dimSizes, work, &dimSizes[firstOutputDim], slotOffsets, &slotOffsets[nInputs],
              &(host.*routineWord), host.*routineReals, &nReals, &(host.*derivCount), derivRows, derivCols, &scratch,
              host.*derivValues, &status);
    } else {
        QX_Routine14 entry = host.GetProcedureAddress(host.*dllFunction);
        if (!entry) return ztv::kRoutineEntryMissing;
        entry(work, dimSizes, work, &dimSizes[firstOutputDim], slotOffsets, &slotOffsets[nInputs], &status,
              &(host.*routineWord), host.*routineReals, &nReals, host.*derivValues, &(host.*nOutputValues),
              &(host.*nInputValues), &kindWord);
    }
    return 0;
}

// Calls each(variable, cacheIndex) for every input element passed by reference, in argument order;
// the cache index counts constants as one input value each.
template <class Each>
void ProcedureCore::WalkInputs(Each&& each) const {
    if (!(host.*varList)) return;
    QX_VarParam* const* cursor = host.*varList;
    int64_t index = 0;
    int dim = 0;
    for (int j = 0; j < nInputs; ++j) {
        if (!byRef[j]) {
            ++index;
            continue;
        }
        int64_t c = 1;
        for (int d = 0; d < s.dimensions(j); ++d) c *= dimSizes[dim++];
        for (int64_t k = 0; k < c; ++k, ++index) each(**cursor++, index);
    }
}

// The step within [lo, hi]: forward, else backward, else to the farther bound (the upper on a tie).
// h becomes the signed step taken.
double ProcedureCore::Perturbed(double x, double lo, double hi, double& h) {
    h = std::fabs(x) > 1 ? kStepFactor * std::fabs(x) : kStepFactor;
    auto inside = [&](double y) { return lo <= y && y <= hi; };
    if (inside(x + h)) return x + h;
    h = -h;
    if (inside(x + h)) return x + h;
    if (hi - x >= x - lo) {
        h = hi - x;
        return hi;
    }
    h = lo - x;
    return lo;
}

// -d/h, clamped to the overflow bound where the quotient could overflow (a NaN d counts as >= 0).
double ProcedureCore::Quotient(double d, double h) {
    if (std::fabs(h) > 1 || std::fabs(d) <= std::fabs(h) * kOverflowBound) return -d / h;
    return (h < 0) == (d < 0) ? -kOverflowBound : kOverflowBound;
}

// The derivative cache of `entries` values and the saved outputs: whether both are there, the
// saved outputs made when missing.
bool ProcedureCore::DifferenceArrays(int64_t entries) {
    if (entries != 0 && !(host.*derivCache)) return false;
    if (!savedOutputs && host.*nOutputWords > 0) savedOutputs = NewWords<double>(host.*nOutputWords);
    return savedOutputs || host.*nOutputWords == 0;
}

// One column per solver input, each from one perturbed call; false when it could not start.
bool ProcedureCore::FiniteDifferences(double* values, int position, int& result) {
    const int width = host.*nSolverInputs + 1;
    const int nOut = host.*nOutputWords;
    if (!savedOutputs && nOut > 0) {   // the request made it before it called
        result = kNoMemory;
        return false;
    }
    const int64_t* out = SlotOf(nInputs);
    for (int o = 0; o < nOut; ++o) savedOutputs[o] = ReadReal(out + o);

    QX_Value value(0.0, kValueFlags);
    QX_IncrementalUpdate* controller = host.UpdateController();
    const bool mustCall = m_mustCall;
    bool complete = true;
    int column = 0;
    bool moved = false;
    // However the evaluation ends, the work array goes back to the base point (its inputs in the
    // slots, its outputs after them) and the flags to what they were. Once a perturbed call wrote
    // back an input other than its perturbed one, the inputs are no longer those of the base
    // point's outputs: the next request calls.
    ScopeExit basePoint([&] {
        PackInputVars();
        int64_t* outputs = SlotOf(nInputs);
        for (int o = 0; o < nOut; ++o) WriteReal(outputs + o, savedOutputs[o]);
        m_mustCall = mustCall || moved;
    });
    WalkInputs([&](QX_VarParam& v, int64_t index) {
        if (!v.IsSolverVariable()) return;
        const int col = column++;
        if (col >= host.*nSolverInputs) return;
        auto put = [&](int o, double entry) {
            values[position + o * width + 1 + col] = entry;
            (host.*derivCache)[o * host.*nInputValues + index] = entry;
        };
        double h = 0.0;
        const double x = v.Real();
        const double perturbed = Perturbed(x, v.QX_LOWERValue(), v.QX_UPPERValue(), h);
        // An inactive input, or one pinned by bounds equal to its value, has no derivative to find.
        if ((controller && !controller->IsActiveVariable(&v)) || h == 0.0) {
            for (int o = 0; o < nOut; ++o) put(o, 0.0);
            return;
        }
        // The input takes its value back however the perturbed call ends.
        ScopeExit restore([&] { v.SetCurrentValue(x); });
        if (v.IsDefaultAssignment()) {
            value.ResetValue(perturbed);
            v.Assign(&value);
        } else {
            v.SetCurrentValue(perturbed);
        }
        m_heldWords = 0;
        const int r = CallFn(QX_ProcedureType::ResidualCall, true);
        moved |= WroteBackOtherThan(v);
        restore.Now();
        if (r < 0) {
            // The column is neither written nor cached, and the next request computes it again.
            if (result >= 0) result = r;
            complete = false;
            return;
        }
        for (int o = 0; o < nOut; ++o) put(o, Quotient(ReadReal(out + o) - savedOutputs[o], h));
    });
    for (int col = column; col < host.*nSolverInputs; ++col)
        for (int o = 0; o < nOut; ++o) values[position + o * width + 1 + col] = 0.0;
    for (int o = 0; o < nOut; ++o) values[position + o * width] = 1.0;
    basePoint.Now();
    if (column != host.*nSolverInputs) {
        complete = false;
        if (result >= 0) result = kPatternChanged;
    }
    if (complete) inputsChanged = false;
    return true;
}

void ProcedureCore::CachedRows(double* values, int& position, int& result) const {
    const int64_t nIn = host.*nInputValues;
    const int solverInputs = host.*nSolverInputs;
    for (int o = 0; o < host.*nOutputWords; ++o) {
        values[position] = 1.0;
        int col = 0;
        WalkInputs([&](QX_VarParam& v, int64_t index) {
            if (!v.IsSolverVariable()) return;
            if (col < solverInputs) values[position + 1 + col] = host.*derivCache ? (host.*derivCache)[o * nIn + index] : 0.0;
            ++col;
        });
        if (host.*varList && col != solverInputs && result >= 0) result = kPatternChanged;
        for (; col < solverInputs; ++col) values[position + 1 + col] = 0.0;
        position += solverInputs + 1;
    }
}

// ---- equation registration ---------------------------------------------------------------------

template <class Owner>
int ProcedureCore::ContributionTo(Owner* owner, int group, int& count) {
    if (countingPass) CheckCountingPass();
    if (!owner) {
        Fail(kProtocol);
        return 0;
    }
    owner->SetGroupLimits(group);
    if (m_status < 0) return 0;
    count += int32_t(host.*nOutputValues);
    return int32_t(host.*nOutputValues * (host.*nSolverInputs + 1));
}
int ProcedureCore::Contribution(QX_StructureTypeEx* owner, int group, int& count) {
    return ContributionTo(owner, group, count);
}
int ProcedureCore::Contribution(QX_ModelTypeEx* owner, int group, int& count) { return ContributionTo(owner, group, count); }

template <class Owner>
void ProcedureCore::CreateEquationsOf(int group, int statementId, int64_t*& p, int64_t*& q, int& count, Owner* owner,
                                      const char* eqnName, int eqnFlag) {
    // Registration needs a complete storing pass that agrees with the counting pass.
    if (!owner || argPos != kTotal - 1 || Ready() < 0) Fail(kProtocol);
    if (m_status < 0) return;
    QX_ModelExtensions* ext = owner;
    // Each output's label ("[1]", "[2_3]"), overwritten element by element in one buffer cleared once
    // per call; the C library's formatter cost a small type's writing.
    char label[kLabelBytes] = {'['};
    char* const labelEnd = label + sizeof label - 2;
    int ordinal = 1;
    int dim = firstOutputDim;
    QX_VarParam** output = host.*varList + host.*nInputVars;
    // Which inputs are the solver's, asked once per call rather than once per output (a flash's
    // K-values are a thousand outputs reading three thousand inputs); past the bits kept here, asked
    // each time.
    QX_VarParam** const inputs = host.*varList;
    const int inputCount = host.*nInputVars;
    constexpr int kKnownInputs = 8192;
    uint64_t solverInput[kKnownInputs / 64] = {};
    const bool known = inputCount <= kKnownInputs;
    for (int i = 0; known && i < inputCount; ++i)
        if (inputs[i]->IsSolverVariable()) solverInput[i >> 6] |= uint64_t(1) << (i & 63);
    for (int j = nInputs; j < kTotal; ++j) {
        char* tail = std::to_chars(label + 1, labelEnd, j - nInputs + 1).ptr;
        const int d = s.dimensions(j);
        int64_t n = 1;
        for (int k = 0; k < d; ++k) n *= dimSizes[dim++];
        for (int64_t e = 1; e <= n; ++e) {
            char* end = tail;
            if (d > 0) {
                *end++ = '_';
                end = std::to_chars(end, labelEnd, e).ptr;
            }
            end[0] = ']';
            end[1] = '\0';
            void* block = LibraryAllocate(sizeof(QX_ProcedureEquationType));
            if (!block) return Fail(kNoMemory);
            QX_ProcedureEquationType* equation;
            try {
                equation = ::new (block)
                    QX_ProcedureEquationType(&host, ordinal, statementId, owner, eqnName, count, eqnFlag, label);
            } catch (...) {
                LibraryFree(block);
                throw;
            }
            owner->AddEquation(equation, count, group);
            ext->AddProcExpression(&host, ordinal - 1, count - 1, eqnName);
            ++ordinal;
            ext->AddTerm(**output++, p, q, count - 1);
            if (known) {
                for (int w = 0; w < (inputCount + 63) / 64; ++w)
                    for (uint64_t bits = solverInput[w]; bits; bits &= bits - 1)
                        ext->AddTerm(*inputs[w * 64 + std::countr_zero(bits)], p, q, count - 1);
            } else {
                for (int i = 0; i < inputCount; ++i)
                    if (inputs[i]->IsSolverVariable()) ext->AddTerm(*inputs[i], p, q, count - 1);
            }
        }
    }
    owner->AddProcCall(host.*nOutputValues ? &host : nullptr, group);
}
void ProcedureCore::CreateEquations(int group, int statementId, int64_t*& p, int64_t*& q, int& count,
                                    QX_StructureTypeEx* owner, const char* eqnName, int eqnFlag) {
    CreateEquationsOf(group, statementId, p, q, count, owner, eqnName, eqnFlag);
}
void ProcedureCore::CreateEquations(int group, int statementId, int64_t*& p, int64_t*& q, int& count,
                                    QX_ModelTypeEx* owner, const char* eqnName, int eqnFlag) {
    CreateEquationsOf(group, statementId, p, q, count, owner, eqnName, eqnFlag);
}

}  // namespace tessel::procedures
