// The class template behind every procedure class: it describes a call's arguments, packs them into
// the work array, calls the outside routine when it must, forms the residuals and the derivatives
// (the routine's own, or one-sided finite differences) and registers one equation per output element.
//
// A procedure class passes itself as TProc and supplies only its descriptor (DLLName, ProcedureName,
// Dimensions, Type, IsVariableInput) and the options it switches on; see declare.h.
#pragma once
#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "tessel/frame/errors.h"
#include "tessel/frame/functions.h"
#include "ztvexp.h"
#include "ztvexp/procedure.h"

namespace tessel::procedures {

// Statuses of the template's own refusals; the host's are negative too, and handed up unchanged.
enum Status : int {
    kNoMemory = ztv::kHostOutOfMemory,   // the host allocator gave no block
    kProtocol = -12,        // the arguments broke the calling protocol; the call is refused
    kIndexLists = -13,      // the host's derivative count does not fit the 16-argument index lists
    kNotReady = -14,        // no work array: the arguments were never completely described
    kPatternChanged = -15,  // solver inputs differ from those the equations registered
    kNotFinite = -16,       // the routine left a non-finite value where an input goes back
};

inline constexpr double kStepFactor = 1e-6;
// 29 units in the last place below the largest finite double: the clamp of a quotient.
inline constexpr double kOverflowBound = 1.79769313486231e308;
static_assert(std::bit_cast<uint64_t>(kOverflowBound) == 0x7FEFFFFFFFFFFFE2ull);
// Flag word of the value object through which default-assigned variables take new values.
inline constexpr unsigned kValueFlags = 0x3E000000u;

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

}  // namespace tessel::procedures

template <class TProc, int nInputs, int nOutputs, int nDimensions, class TBase, int InterfaceKind>
class TESSEL_TEMPLATE_API QX_ProcedureTemplate : public TBase, public QX_DynamicProcExtensions {
    static_assert(nInputs >= 0 && nOutputs >= 1 && nDimensions >= 0);
    static_assert(InterfaceKind == 1 || InterfaceKind == 2 || InterfaceKind == 4);
    static constexpr int kTotal = nInputs + nOutputs;
    using CallType = QX_ProcedureType::CallType;

public:
    QX_ProcedureTemplate() = default;
    ~QX_ProcedureTemplate() override {
        LibraryFreeArray(savedOutputs);
        if (heldInputs) LibraryFreeArray(heldInputs);
        if (derivRows) LibraryFreeArray(derivRows);
        if (derivCols) LibraryFreeArray(derivCols);
    }

    static int InputArgs() { return nInputs; }
    static int OutputArgs() { return nOutputs; }
    static int TotalArgs() { return kTotal; }
    bool ByReference(int i) const { return byRef[i]; }

    // Objects come from the host allocator and go back to it.
    TESSEL_LOCAL static void* operator new(size_t size) { return tessel::AllocateObject(size); }
    TESSEL_LOCAL static void operator delete(void* block) noexcept { LibraryFree(block); }

    // The first failure of this object's own checks (negative), or 0.
    TESSEL_LOCAL int Status() const { return m_status; }

    // ---- argument description ------------------------------------------------------------------

    void Argument() override { SetArg(true); }
    void Argument(QX_VarParam& v) override {
        SetArg(true);
        Element(v);
    }
    void Argument(double x) override { SetConstant(x); }
    void Argument(QX_IntegerSetIter& it) override { SetConstant(it.Integer()); }
    void Argument(int n) override { SetConstant(n); }
    void Argument(QX_StringSetIter& it) override { SetConstant(it.String()); }
    void Argument(const char* s) override { SetConstant(s); }

    void LastArgument() override {
        if (!countingPass) return;
        CheckCountingPass();
        P()->CreateDerivatives();
        if (m_status >= 0) {
            const int r = this->FinalizeConstruction(int(GetOffset(nInputs)), wordCount);
            if (r < 0) Fail(r);
            else if (P()->PostsetInputs()) HoldInputsRoom();
        }
        m_countedInputVars = this->nInputVars;
        this->nInputValues = 0;
        this->nOutputValues = 0;
        this->nInputVars = 0;
        argPos = -1;
        countingPass = false;
    }

    void SetDimensionSize(int n) override {
        if (!countingPass) return;
        if (argPos < 0 || argPos >= kTotal || curDimsLeft <= 0 || nDimSizes > nDimensions || n < 0)
            return Fail(tessel::procedures::kProtocol);
        dimSizes[nDimSizes++] = n;
        if (__builtin_mul_overflow(curElements, n, &curElements)) return Fail(tessel::procedures::kProtocol);
        if (--curDimsLeft > 0) return;
        const int type = TProc::Type(argPos);
        int64_t words = (int64_t(curElements) * this->TypeSize(type) + 7) / 8;
        if (!this->IsFortran() && type == 5) words += curElements;   // the pointer words
        if (words > INT32_MAX - wordCount) return Fail(tessel::procedures::kProtocol);
        wordCount += int32_t(words);
        m_elementsLeft = curElements;
    }

    void Element(QX_VarParam& v) override {
        if (argPos < 0 || argPos >= kTotal) return Fail(tessel::procedures::kProtocol);
        if (countingPass) {
            if (m_elementsLeft <= 0) return Fail(tessel::procedures::kProtocol);
            --m_elementsLeft;
        }
        if (argPos < nInputs) {
            if (countingPass) {
                if (v.IsSolverVariable()) ++this->nSolverInputs;
            } else if (!StoreVariable(this->nInputVars, v)) {
                return;
            }
            ++this->nInputVars;
            ++this->nInputValues;
        } else {
            if (!countingPass && !StoreVariable(this->nInputVars + this->nOutputValues, v)) return;
            ++this->nOutputValues;
        }
    }

    TESSEL_LOCAL void SetArg(bool byReference) {
        if (countingPass) CheckArgumentComplete();
        if (++argPos >= kTotal) return Fail(tessel::procedures::kProtocol);
        byRef[argPos] = byReference;
        if (!countingPass) return;
        SetOffset(wordCount);
        curDimsLeft = TProc::Dimensions(argPos);
        m_elementsLeft = 0;
        if (curDimsLeft == 0) {
            wordCount += (this->TypeSize(TProc::Type(argPos)) + 7) / 8;
            if (byReference) m_elementsLeft = 1;
        } else {
            curElements = 1;
            if (!byReference) Fail(tessel::procedures::kProtocol);   // an array is always opened with Argument()
        }
        if (argPos == nInputs) firstOutputDim = nDimSizes;
    }

    TESSEL_LOCAL void SetOffset(int words) { slotOffsets[argPos] = int32_t(words + TBase::LanguageBaseIndex()); }
    TESSEL_LOCAL int64_t GetOffset(int i) const { return slotOffsets[i] - TBase::LanguageBaseIndex(); }
    TESSEL_LOCAL const int64_t* GetOffsets(int i) const { return &slotOffsets[i]; }
    TESSEL_LOCAL int GetIntegerArg(int i) const { return constValues[i].Integer(); }
    TESSEL_LOCAL double GetRealArg(int i) const { return constValues[i].Real(); }
    TESSEL_LOCAL const char* GetStringArg(int i) const { return constValues[i].String(); }

    // ---- equation registration -----------------------------------------------------------------

    int NZAndEqnContribution(QX_StructureTypeEx* owner, int group, int& count) override {
        return Contribution(owner, group, count);
    }
    int NZAndEqnContribution(QX_ModelTypeEx* owner, int group, int& count) override {
        return Contribution(owner, group, count);
    }
    void CreateEquationsAndSetGroup(int group, int statementId, int64_t*& p, int64_t*& q, int& count,
                                    QX_StructureTypeEx* owner, const char* eqnName, int eqnFlag) override {
        CreateEquations(group, statementId, p, q, count, owner, eqnName, eqnFlag);
    }
    void CreateEquationsAndSetGroup(int group, int statementId, int64_t*& p, int64_t*& q, int& count,
                                    QX_ModelTypeEx* owner, const char* eqnName, int eqnFlag) override {
        CreateEquations(group, statementId, p, q, count, owner, eqnName, eqnFlag);
    }

    // ---- packing and write-back ----------------------------------------------------------------

    TESSEL_LOCAL bool PackVal(int value) {
        int64_t* slot = SlotOf(argPos++);
        const int64_t word = value;
        if (*slot != word) {
            *slot = word;
            this->callNeeded = true;
        }
        return this->callNeeded;
    }
    TESSEL_LOCAL bool PackVal(double value) {
        int64_t* slot = SlotOf(argPos++);
        if (!(ReadReal(slot) == value)) {   // a NaN always counts as changed; -0.0 equals +0.0
            WriteReal(slot, value);
            this->callNeeded = true;
        }
        return this->callNeeded;
    }
    TESSEL_LOCAL bool PackVal(const char* text) { return this->PackStr(reinterpret_cast<char*>(SlotOf(argPos++)), text); }

    TESSEL_LOCAL bool PackVarInteger() {
        const int n = TProc::Dimensions(argPos);
        if (n == 0) return PackVal((*this->varCursor++)->Integer());
        this->PackIntegerArray(SlotOf(argPos++), n, &dimSizes[nDimSizes]);
        nDimSizes += n;
        return this->callNeeded;
    }
    TESSEL_LOCAL bool PackVarReal() {
        const int n = TProc::Dimensions(argPos);
        if (n == 0) return PackVal((*this->varCursor++)->Real());
        this->PackRealArray(reinterpret_cast<double*>(SlotOf(argPos++)), n, &dimSizes[nDimSizes]);
        nDimSizes += n;
        return this->callNeeded;
    }
    TESSEL_LOCAL bool PackVarString() {
        const int n = TProc::Dimensions(argPos);
        if (n == 0) return PackVal((*this->varCursor++)->String());
        this->PackStringArray(reinterpret_cast<char*>(SlotOf(argPos++)), n, &dimSizes[nDimSizes]);
        nDimSizes += n;
        return this->callNeeded;
    }

    TESSEL_LOCAL void PackInputVars() {
        nDimSizes = 0;
        argPos = 0;
        this->varCursor = this->varList;
        while (argPos < nInputs) {
            switch (TProc::Type(argPos)) {
            case 2:
            case 3: ByReference(argPos) ? PackVarInteger() : PackVal(GetIntegerArg(argPos)); break;
            case 4: ByReference(argPos) ? PackVarReal() : PackVal(GetRealArg(argPos)); break;
            case 5: ByReference(argPos) ? PackVarString() : PackVal(GetStringArg(argPos)); break;
            default: ++argPos;
            }
        }
    }

    TESSEL_LOCAL void PackOutputVars() {
        int64_t* out = SlotOf(nInputs);
        for (int i = 0; i < this->nOutputWords; ++i) WriteReal(out + i, (*this->varCursor++)->Real());
    }

    TESSEL_LOCAL void UnpackInputVars() {
        QX_Value value(0.0, tessel::procedures::kValueFlags);
        char text[ConstProcValue::kTextCapacity + 1];
        // A host write that fails takes back every value this pass wrote: the host keeps its inputs.
        m_heldWords = 0;
        tessel::procedures::ScopeExit undo([&] { TakeBackWriteBack(); });
        nDimSizes = 0;
        this->varCursor = this->varList;
        for (argPos = 0; argPos < nInputs; ++argPos) {
            int64_t c = 1;
            for (int d = 0; d < TProc::Dimensions(argPos); ++d) c *= dimSizes[nDimSizes++];
            if (!ByReference(argPos)) continue;
            if (!TProc::IsVariableInput(argPos)) {
                this->varCursor += c;
                continue;
            }
            int64_t* slot = SlotOf(argPos);
            const int type = TProc::Type(argPos);
            for (int64_t k = 0; k < c; ++k) {
                QX_VarParam& v = **this->varCursor++;
                if (type == 2 || type == 3) {
                    if (v.IsSolverVariable() && int64_t(v.Integer()) != slot[k])
                        WriteBack(v, double(slot[k]), value);
                } else if (type == 4) {
                    const double w = ReadReal(slot + k);
                    if (v.IsSolverVariable() && !(v.Real() == w)) WriteBack(v, w, value);
                } else if (type == 5) {
                    if (!ReturnedText(reinterpret_cast<const char*>(slot) + k * this->TypeSize(5), text)) continue;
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
    TESSEL_LOCAL bool WrittenBackFinite() {
        const QX_VarParam* const* cursor = this->varList;
        int32_t d = 0;
        for (int i = 0; i < nInputs; ++i) {
            int64_t c = 1;
            for (int k = 0; k < TProc::Dimensions(i); ++k) c *= dimSizes[d++];
            if (!ByReference(i)) continue;
            const bool checked = TProc::IsVariableInput(i) && TProc::Type(i) == 4;
            const int64_t* slot = SlotOf(i);
            for (int64_t k = 0; k < c; ++k, ++cursor)
                if (checked && (*cursor)->IsSolverVariable() && !std::isfinite(ReadReal(slot + k))) return false;
        }
        return true;
    }

    // ---- calling the routine -------------------------------------------------------------------

    TESSEL_LOCAL int CallFn(CallType kind, bool flag) {
        if (kind == QX_ProcedureType::ResidualCall || kind == QX_ProcedureType::JacobianCall)
            kind = P()->ReturnsDerivatives() ? QX_ProcedureType::DerivativeCall : QX_ProcedureType::ResidualCall;
        switch (kind) {
        case QX_ProcedureType::ResidualCall:
        case QX_ProcedureType::DerivativeCall:
            this->callNeeded = m_mustCall || !(this->LastCall(kind) && !P()->AlwaysCall() && nInputs > 0);
            break;
        case QX_ProcedureType::PreCall:
            if (this->LastCall(QX_ProcedureType::PreCall)) return 0;
            if (this->derivValues)
                for (int64_t k = 0; k < this->derivCount; ++k) this->derivValues[k] = 0.0;
            this->callNeeded = true;
            break;
        case QX_ProcedureType::PostCall:
            if (this->LastCall(QX_ProcedureType::PostCall) || this->LastCall(QX_ProcedureType::NoCall)) return 0;
            this->callNeeded = true;
            break;
        default: break;
        }
        if (const int r = Ready(); r < 0) return r;

        PackInputVars();
        if (!this->callNeeded) return 0;
        inputsChanged = true;
        if (P()->PresetOutputs()) PackOutputVars();

        int64_t status = 1, kindWord = kind, nReals = this->nRoutineReals;
        // From here on a failure leaves the slots out of step with the outputs: the next request calls.
        m_mustCall = true;
        int r = this->EnsureCompatibleDLLLoaded(InterfaceKind);
        if (r < 0) return r;
        if (QX_COMPONENTLISTNAME* list = this->ComponentListName()) list->BeginPropertiesCall();
        {
            // The properties call ends however the routine's call ends.
            tessel::procedures::ScopeExit close([&] {
                if (QX_COMPONENTLISTNAME* list = this->ComponentListName()) list->EndPropertiesCall();
            });
            r = Invoke(kindWord, status, nReals);
            close.Now();
        }
        if (r < 0) return r;

        r = this->CheckIFailAndOutputs(status, kind, flag);
        if (r < 0) return r;
        if (this->LastCall(QX_ProcedureType::ResidualCall) || this->LastCall(QX_ProcedureType::DerivativeCall)) {
            // Perturbed calls of the finite differences write nothing back: the base point stays. A
            // non-finite value would corrupt the solver's state: the whole call fails instead.
            if (P()->PostsetInputs() && !m_perturbing) {
                if (!WrittenBackFinite()) return tessel::procedures::kNotFinite;
                UnpackInputVars();
            }
            if (this->LastCall(QX_ProcedureType::DerivativeCall)) P()->NegateDerivatives();
        }
        m_mustCall = false;
        return r;
    }

    // The host's two calls stop every library error at the edge, with the error kept.
    int Residuals(double* residuals, int& position) override {
        return tessel::Guarded(this->ProcedureName(), int(tessel::kLibraryError),
                               [&] { return ResidualsOf(residuals, position); });
    }
    int Jacobian(double* values, int& position) override {
        return tessel::Guarded(this->ProcedureName(), int(tessel::kLibraryError),
                               [&] { return JacobianOf(values, position); });
    }

    TESSEL_LOCAL int ResidualsOf(double* residuals, int& position) {
        const int r = CallFn(QX_ProcedureType::ResidualCall, true);
        if (r < 0) {
            position += this->nOutputWords;
            return r;
        }
        const int64_t* out = SlotOf(nInputs);
        for (int k = 0; k < this->nOutputWords; ++k)
            residuals[position++] = this->varList[this->nInputVars + k]->Real() - ReadReal(out + k);
        return r;
    }

    // ---- derivatives ---------------------------------------------------------------------------

    // A request that fails takes back what its own routine call wrote back: the host keeps its inputs.
    TESSEL_LOCAL int JacobianOf(double* values, int& position) {
        m_heldWords = 0;
        tessel::procedures::ScopeExit undo([&] { TakeBackWriteBack(); });
        const int result = JacobianRows(values, position);
        if (result >= 0) undo.Dismiss();
        else undo.Now();
        return result;
    }

    TESSEL_LOCAL int JacobianRows(double* values, int& position) {
        int64_t entries = 0;
        if (__builtin_mul_overflow(this->nInputValues, this->nOutputValues, &entries)) entries = -1;
        if (!this->derivCache && entries > 0) this->derivCache = NewWords<double>(entries);
        // Without the arrays of the finite differences the request fails before the routine runs: a
        // call that wrote inputs back would change the host under a failed request.
        if (!P()->ReturnsDerivatives() && !DifferenceArrays(entries)) {
            int result = tessel::procedures::kNoMemory;
            CachedRows(values, position, result);
            return result;
        }
        int result = CallFn(QX_ProcedureType::JacobianCall, true);
        if (result >= 0 && !P()->ReturnsDerivatives() && inputsChanged &&
            FiniteDifferences(values, position, result)) {
            position += this->nOutputWords * (this->nSolverInputs + 1);
            return result;
        }
        CachedRows(values, position, result);
        return result;
    }

    // ---- C conventions -------------------------------------------------------------------------

    void InitializeCStrings() {
        if (!this->workArray) return;
        int64_t d = 0;
        for (int i = 0; i < nInputs; ++i) {
            const int n = TProc::Dimensions(i);
            if (n == 0) continue;
            if (TProc::Type(i) != 5) {
                d += n;
                continue;
            }
            int64_t c = 1;
            for (int k = 0; k < n; ++k) c *= dimSizes[d + k];
            d += n;
            const int64_t s = GetOffset(i);
            char* bytes = reinterpret_cast<char*>(this->workArray);
            for (int64_t k = 0; k < c; ++k) {
                char* text = bytes + (s + c) * 8 + k * this->TypeSize(5);
                std::memcpy(this->workArray + s + k, &text, sizeof text);
            }
        }
    }

protected:
    int32_t curElements = 0;
    int32_t curDimsLeft = 0;
    int32_t nDimSizes = 0;
    int32_t firstOutputDim = 0;
    int64_t dimSizes[nDimensions + 1] = {};
    int32_t argPos = -1;
    int32_t wordCount = 0;
    int64_t slotOffsets[kTotal] = {};
    double* savedOutputs = nullptr;
    bool countingPass = true;
    bool byRef[kTotal] = {};
    ConstProcValue constValues[nInputs + 1];
    int64_t* derivRows = nullptr;
    int64_t* derivCols = nullptr;
    bool inputsChanged = true;
    // Room, made once the arguments are counted, for the old value of every element a write-back may
    // change: entries of heldEntryWords words, the element's place in varList and then its value (a
    // real's bits, or a text of up to 40 characters with its NUL).
    int64_t* heldInputs = nullptr;
    int64_t heldEntryWords = 0;

private:
    TProc* P() { return static_cast<TProc*>(this); }
    const TProc* P() const { return static_cast<const TProc*>(this); }

    TESSEL_LOCAL void Fail(int status) {
        if (m_status >= 0) m_status = status;
    }

    // A call needs the work array and a storing pass that gave the counting pass's variables.
    TESSEL_LOCAL int Ready() const {
        if (m_status < 0) return m_status;
        if (!this->workArray || countingPass) return tessel::procedures::kNotReady;
        if (this->nInputVars != m_countedInputVars ||
            int64_t(this->nInputVars) + this->nOutputValues != this->HostVarListSize())
            return tessel::procedures::kProtocol;
        return 0;
    }

    template <class V>
    TESSEL_LOCAL void SetConstant(V value) {
        SetArg(false);
        ++this->nInputValues;
        if (argPos < 0 || argPos >= nInputs) return Fail(tessel::procedures::kProtocol);   // constants are inputs
        constValues[argPos] = value;
    }

    // The elements given for the current argument are all it holds.
    TESSEL_LOCAL void CheckArgumentComplete() {
        if (argPos >= 0 && argPos < kTotal && (curDimsLeft > 0 || m_elementsLeft != 0))
            Fail(tessel::procedures::kProtocol);
    }
    TESSEL_LOCAL void CheckCountingPass() {
        CheckArgumentComplete();
        if (argPos != kTotal - 1) Fail(tessel::procedures::kProtocol);
    }

    TESSEL_LOCAL bool StoreVariable(int64_t index, QX_VarParam& v) {
        if (!this->varList || index >= this->HostVarListSize()) {
            Fail(tessel::procedures::kProtocol);
            return false;
        }
        this->varList[index] = &v;
        return true;
    }

    TESSEL_LOCAL int64_t* SlotOf(int i) const { return this->workArray + GetOffset(i); }
    TESSEL_LOCAL static double ReadReal(const int64_t* word) { return std::bit_cast<double>(*word); }
    TESSEL_LOCAL static void WriteReal(int64_t* word, double v) { *word = std::bit_cast<int64_t>(v); }

    template <class T>
    TESSEL_LOCAL static T* NewWords(int64_t n) {
        T* block = static_cast<T*>(LibraryAllocateArray(WordArrayBytes(uint64_t(n))));
        if (block) std::memset(block, 0, size_t(n) * 8);
        return block;
    }

    // A returned 40-character text without its trailing NULs and blanks; false when nothing is left.
    TESSEL_LOCAL static bool ReturnedText(const char* field, char (&text)[ConstProcValue::kTextCapacity + 1]) {
        std::memset(text, 0, sizeof text);
        for (int i = 0; i < ConstProcValue::kTextCapacity && field[i]; ++i) text[i] = field[i];
        int n = int(std::strlen(text));
        while (n > 0 && text[n - 1] == ' ') text[--n] = 0;
        return n > 0;
    }

    static constexpr int64_t kHeldTextWords = (ConstProcValue::kTextCapacity + 1 + 7) / 8;

    // Room for the old values of the marked elements of the inputs, whichever of them the host passes
    // by reference; with none there is nothing a write-back can change.
    TESSEL_LOCAL void HoldInputsRoom() {
        int64_t elements = 0, d = 0;
        bool texts = false;
        for (int i = 0; i < nInputs; ++i) {
            int64_t c = 1;
            for (int k = 0; k < TProc::Dimensions(i); ++k) c *= dimSizes[d++];
            if (!TProc::IsVariableInput(i)) continue;
            elements += c;
            texts |= TProc::Type(i) == 5;
        }
        if (elements == 0) return;
        heldEntryWords = 1 + (texts ? kHeldTextWords : 1);
        heldInputs = NewWords<int64_t>(elements * heldEntryWords);
        if (!heldInputs) {
            this->NoteFailure("no memory to hold the " + std::to_string(elements) + " inputs the routine may change");
            Fail(tessel::procedures::kNoMemory);
        }
    }

    // Notes the value of v, the variable just taken from varCursor, before a write-back changes it.
    // The first word of its entry is its place in varList, doubled, plus 1 for a text.
    TESSEL_LOCAL void Hold(const QX_VarParam& v, bool isText) {
        int64_t* entry = heldInputs + m_heldWords;
        entry[0] = (this->varCursor - 1 - this->varList) * 2 + isText;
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
    TESSEL_LOCAL void TakeBackWriteBack() {
        if (m_heldWords == 0) return;
        UndoWriteBack(m_heldWords);
        m_heldWords = 0;
        m_mustCall = true;
    }

    // Puts the held values back, the last written first, so that a variable written twice ends at the
    // value it had before the first write; the controller hears of each. A value that cannot go back
    // does not stop the others: the failure that started the undoing is the one reported.
    TESSEL_LOCAL void UndoWriteBack(int64_t held) {
        QX_IncrementalUpdate* controller = this->UpdateController();
        for (int64_t e = held - heldEntryWords; e >= 0; e -= heldEntryWords) {
            const int64_t* entry = heldInputs + e;
            QX_VarParam& v = *this->varList[entry[0] / 2];
            try {
                if (entry[0] % 2) v.SetCurrentValue(reinterpret_cast<const char*>(entry + 1));
                else v.SetCurrentValue(ReadReal(entry + 1));
                if (controller) controller->VariableChanged(&v, 0);
            } catch (...) {
            }
        }
    }

    template <class X>
    TESSEL_LOCAL void WriteBack(QX_VarParam& v, X x, QX_Value& value) {
        Hold(v, std::is_same_v<X, const char*>);
        if (v.IsDefaultAssignment()) {
            value.ResetValue(x);
            v.Assign(&value);
        } else {
            v.SetCurrentValue(x);
        }
        if (QX_IncrementalUpdate* controller = this->UpdateController()) controller->VariableChanged(&v, 0);
    }

    // The 16-argument index lists: one (output, input) pair per derivative, 1-based, outputs outer.
    TESSEL_LOCAL int EnsureIndexLists() {
        int64_t pairs = 0;
        if (__builtin_mul_overflow(this->nOutputValues, this->nInputValues, &pairs) || pairs != this->derivCount) {
            this->NoteFailure("derivative count " + std::to_string(this->derivCount) + " is not " +
                              std::to_string(this->nOutputValues) + " outputs by " +
                              std::to_string(this->nInputValues) + " inputs");
            return tessel::procedures::kIndexLists;
        }
        if (derivRows) return 0;
        derivRows = NewWords<int64_t>(pairs);
        derivCols = NewWords<int64_t>(pairs);
        if (!derivRows || !derivCols) {
            if (derivRows) LibraryFreeArray(derivRows);
            if (derivCols) LibraryFreeArray(derivCols);
            derivRows = derivCols = nullptr;
            return tessel::procedures::kNoMemory;
        }
        int64_t k = 0;
        for (int64_t o = 0; o < this->nOutputValues; ++o)
            for (int64_t i = 0; i < this->nInputValues; ++i, ++k) {
                derivRows[k] = o + 1;
                derivCols[k] = i + 1;
            }
        return 0;
    }

    TESSEL_LOCAL int Invoke(int64_t& kindWord, int64_t& status, int64_t& nReals) {
        double* work = reinterpret_cast<double*>(this->workArray);
        if constexpr (InterfaceKind == 4) {
            if (this->derivCount != 0)
                if (const int r = EnsureIndexLists(); r < 0) return r;
            int64_t scratch = 0;
            QX_Routine16 entry = this->GetProcedure13Address(this->dllFunction);
            if (!entry) return ztv::kRoutineEntryMissing;
            entry(&kindWord, work, dimSizes, work, &dimSizes[firstOutputDim], slotOffsets, &slotOffsets[nInputs],
                  &this->routineWord, this->routineReals, &nReals, &this->derivCount, derivRows, derivCols, &scratch,
                  this->derivValues, &status);
        } else {
            QX_Routine14 entry = this->GetProcedureAddress(this->dllFunction);
            if (!entry) return ztv::kRoutineEntryMissing;
            entry(work, dimSizes, work, &dimSizes[firstOutputDim], slotOffsets, &slotOffsets[nInputs], &status,
                  &this->routineWord, this->routineReals, &nReals, this->derivValues, &this->nOutputValues,
                  &this->nInputValues, &kindWord);
        }
        return 0;
    }

    // Calls each(variable, cacheIndex) for every input element passed by reference, in argument order;
    // the cache index counts constants as one input value each.
    template <class Each>
    TESSEL_LOCAL void WalkInputs(Each&& each) const {
        if (!this->varList) return;
        QX_VarParam* const* cursor = this->varList;
        int64_t index = 0;
        int dim = 0;
        for (int j = 0; j < nInputs; ++j) {
            if (!ByReference(j)) {
                ++index;
                continue;
            }
            int64_t c = 1;
            for (int d = 0; d < TProc::Dimensions(j); ++d) c *= dimSizes[dim++];
            for (int64_t k = 0; k < c; ++k, ++index) each(**cursor++, index);
        }
    }

    // The step within [lo, hi]: forward, else backward, else to the farther bound (the upper on a tie).
    // h becomes the signed step taken.
    TESSEL_LOCAL static double Perturbed(double x, double lo, double hi, double& h) {
        h = std::fabs(x) > 1 ? tessel::procedures::kStepFactor * std::fabs(x) : tessel::procedures::kStepFactor;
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
    TESSEL_LOCAL static double Quotient(double d, double h) {
        using tessel::procedures::kOverflowBound;
        if (std::fabs(h) > 1 || std::fabs(d) <= std::fabs(h) * kOverflowBound) return -d / h;
        return (h < 0) == (d < 0) ? -kOverflowBound : kOverflowBound;
    }

    // The derivative cache of `entries` values and the saved outputs: whether both are there, the
    // saved outputs made when missing.
    TESSEL_LOCAL bool DifferenceArrays(int64_t entries) {
        if (entries != 0 && !this->derivCache) return false;
        if (!savedOutputs && this->nOutputWords > 0) savedOutputs = NewWords<double>(this->nOutputWords);
        return savedOutputs || this->nOutputWords == 0;
    }

    // One column per solver input, each from one perturbed call; false when it could not start.
    TESSEL_LOCAL bool FiniteDifferences(double* values, int position, int& result) {
        const int width = this->nSolverInputs + 1;
        const int nOut = this->nOutputWords;
        if (!savedOutputs && nOut > 0) {   // the request made it before it called
            result = tessel::procedures::kNoMemory;
            return false;
        }
        const int64_t* out = SlotOf(nInputs);
        for (int o = 0; o < nOut; ++o) savedOutputs[o] = ReadReal(out + o);

        QX_Value value(0.0, tessel::procedures::kValueFlags);
        QX_IncrementalUpdate* controller = this->UpdateController();
        const bool mustCall = m_mustCall;
        bool complete = true;
        int column = 0;
        m_perturbing = true;
        // However the evaluation ends, the work array goes back to the base point (its inputs in the
        // slots, its outputs after them) and the flags to what they were.
        tessel::procedures::ScopeExit basePoint([&] {
            m_perturbing = false;
            PackInputVars();
            int64_t* outputs = SlotOf(nInputs);
            for (int o = 0; o < nOut; ++o) WriteReal(outputs + o, savedOutputs[o]);
            m_mustCall = mustCall;
        });
        WalkInputs([&](QX_VarParam& v, int64_t index) {
            if (!v.IsSolverVariable()) return;
            const int col = column++;
            if (col >= this->nSolverInputs) return;
            auto put = [&](int o, double entry) {
                values[position + o * width + 1 + col] = entry;
                this->derivCache[o * this->nInputValues + index] = entry;
            };
            double h = 0.0;
            const double x = v.Real();
            const double moved = Perturbed(x, v.QX_LOWERValue(), v.QX_UPPERValue(), h);
            // An inactive input, or one pinned by bounds equal to its value, has no derivative to find.
            if ((controller && !controller->IsActiveVariable(&v)) || h == 0.0) {
                for (int o = 0; o < nOut; ++o) put(o, 0.0);
                return;
            }
            // The input takes its value back however the perturbed call ends.
            tessel::procedures::ScopeExit restore([&] { v.SetCurrentValue(x); });
            if (v.IsDefaultAssignment()) {
                value.ResetValue(moved);
                v.Assign(&value);
            } else {
                v.SetCurrentValue(moved);
            }
            const int r = CallFn(QX_ProcedureType::ResidualCall, true);
            restore.Now();
            if (r < 0) {
                // The column is neither written nor cached, and the next request computes it again.
                if (result >= 0) result = r;
                complete = false;
                return;
            }
            for (int o = 0; o < nOut; ++o) put(o, Quotient(ReadReal(out + o) - savedOutputs[o], h));
        });
        for (int col = column; col < this->nSolverInputs; ++col)
            for (int o = 0; o < nOut; ++o) values[position + o * width + 1 + col] = 0.0;
        for (int o = 0; o < nOut; ++o) values[position + o * width] = 1.0;
        basePoint.Now();
        if (column != this->nSolverInputs) {
            complete = false;
            if (result >= 0) result = tessel::procedures::kPatternChanged;
        }
        if (complete) inputsChanged = false;
        return true;
    }

    TESSEL_LOCAL void CachedRows(double* values, int& position, int& result) const {
        const int64_t nIn = this->nInputValues;
        for (int o = 0; o < this->nOutputWords; ++o) {
            values[position] = 1.0;
            int col = 0;
            WalkInputs([&](QX_VarParam& v, int64_t index) {
                if (!v.IsSolverVariable()) return;
                if (col < this->nSolverInputs)
                    values[position + 1 + col] = this->derivCache ? this->derivCache[o * nIn + index] : 0.0;
                ++col;
            });
            if (this->varList && col != this->nSolverInputs && result >= 0)
                result = tessel::procedures::kPatternChanged;
            for (; col < this->nSolverInputs; ++col) values[position + 1 + col] = 0.0;
            position += this->nSolverInputs + 1;
        }
    }

    template <class Owner>
    TESSEL_LOCAL int Contribution(Owner* owner, int group, int& count) {
        if (countingPass) CheckCountingPass();
        if (!owner) {
            Fail(tessel::procedures::kProtocol);
            return 0;
        }
        owner->SetGroupLimits(group);
        if (m_status < 0) return 0;
        count += int32_t(this->nOutputValues);
        return int32_t(this->nOutputValues * (this->nSolverInputs + 1));
    }

    template <class Owner>
    TESSEL_LOCAL void CreateEquations(int group, int statementId, int64_t*& p, int64_t*& q, int& count, Owner* owner,
                         const char* eqnName, int eqnFlag) {
        // Registration needs a complete storing pass that agrees with the counting pass.
        if (!owner || argPos != kTotal - 1 || Ready() < 0) Fail(tessel::procedures::kProtocol);
        if (m_status < 0) return;
        QX_ModelExtensions* ext = owner;
        char label[1024] = {};
        label[0] = '[';
        int ordinal = 1;
        int dim = firstOutputDim;
        QX_VarParam** output = this->varList + this->nInputVars;
        for (int j = nInputs; j < kTotal; ++j) {
            char* tail = label + 1 + std::snprintf(label + 1, sizeof label - 1, "%d", j - nInputs + 1);
            const size_t room = size_t(label + sizeof label - tail);
            const int d = TProc::Dimensions(j);
            int64_t n = 1;
            for (int k = 0; k < d; ++k) n *= dimSizes[dim++];
            for (int64_t e = 1; e <= n; ++e) {
                if (d > 0) std::snprintf(tail, room, "_%" PRId64 "]", e);
                else std::snprintf(tail, room, "]");
                void* block = LibraryAllocate(sizeof(QX_ProcedureEquationType));
                if (!block) return Fail(tessel::procedures::kNoMemory);
                QX_ProcedureEquationType* equation;
                try {
                    equation = ::new (block)
                        QX_ProcedureEquationType(this, ordinal, statementId, owner, eqnName, count, eqnFlag, label);
                } catch (...) {
                    LibraryFree(block);
                    throw;
                }
                owner->AddEquation(equation, count, group);
                ext->AddProcExpression(this, ordinal - 1, count - 1, eqnName);
                ++ordinal;
                ext->AddTerm(**output++, p, q, count - 1);
                for (int i = 0; i < this->nInputVars; ++i)
                    if (this->varList[i]->IsSolverVariable()) ext->AddTerm(*this->varList[i], p, q, count - 1);
            }
        }
        owner->AddProcCall(this->nOutputValues ? this : nullptr, group);
    }

    int32_t m_elementsLeft = 0;   // elements still expected for the current argument (counting pass)
    int32_t m_countedInputVars = 0;
    int m_status = 0;
    bool m_mustCall = false;      // a failure after packing: the next request calls the routine
    bool m_perturbing = false;    // inside the finite differences
    int64_t m_heldWords = 0;      // words of heldInputs the last write-back filled
};
