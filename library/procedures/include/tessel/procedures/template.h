// The class template behind every procedure class: it describes a call's arguments, packs them into
// the work array, calls the outside routine when it must, forms the residuals and the derivatives
// (the routine's own, or one-sided finite differences) and registers one equation per output element.
//
// A procedure class passes itself as TProc and supplies only its descriptor (DLLName, ProcedureName,
// Dimensions, Type, IsVariableInput) and the options it switches on; see declare.h. The work itself
// is the core's (core.h), compiled once: the template holds the fields and forwards to it.
#pragma once
#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "tessel/base/errors.h"
#include "tessel/base/functions.h"
#include "tessel/procedures/core.h"
#include "ztvexp.h"
#include "ztvexp/procedure.h"

template <class TProc, int nInputs, int nOutputs, int nDimensions, class TBase, int InterfaceKind>
class TESSEL_TEMPLATE_API QX_ProcedureTemplate : public TBase, public QX_DynamicProcExtensions {
    static_assert(nInputs >= 0 && nOutputs >= 1 && nDimensions >= 0);
    static_assert(InterfaceKind == 1 || InterfaceKind == 2 || InterfaceKind == 4);
    static constexpr int kTotal = nInputs + nOutputs;
    using CallType = QX_ProcedureType::CallType;
    using Core = tessel::procedures::ProcedureCore;

public:
    QX_ProcedureTemplate() {}   // user-provided: compiled, and exported, with the instance
    ~QX_ProcedureTemplate() override { m_core.Destroy(); }

    static int InputArgs() { return nInputs; }
    static int OutputArgs() { return nOutputs; }
    static int TotalArgs() { return kTotal; }
    bool ByReference(int i) const { return byRef[i]; }

    // Objects come from the host allocator and go back to it.
    static void* operator new(size_t size) { return tessel::AllocateObject(size); }
    static void operator delete(void* block) noexcept { LibraryFree(block); }

    // The first failure of this object's own checks (negative), or 0.
    int Status() const { return m_status; }

    // ---- argument description ------------------------------------------------------------------

    void Argument() override { SetArg(true); }
    void Argument(QX_VarParam& v) override {
        SetArg(true);
        Element(v);
    }
    void Argument(double x) override { m_core.SetConstant(x); }
    void Argument(QX_IntegerSetIter& it) override { m_core.SetConstant(it.Integer()); }
    void Argument(int n) override { m_core.SetConstant(n); }
    void Argument(QX_StringSetIter& it) override { m_core.SetConstant(it.String()); }
    void Argument(const char* s) override { m_core.SetConstant(s); }
    void LastArgument() override { m_core.LastArgument(); }
    void SetDimensionSize(int n) override { m_core.SetDimensionSize(n); }
    void Element(QX_VarParam& v) override { m_core.Element(v); }

    void SetArg(bool byReference) { m_core.SetArg(byReference); }
    void SetOffset(int words) { slotOffsets[argPos] = int32_t(words + TBase::LanguageBaseIndex()); }
    int64_t GetOffset(int i) const { return slotOffsets[i] - TBase::LanguageBaseIndex(); }
    const int64_t* GetOffsets(int i) const { return &slotOffsets[i]; }
    int GetIntegerArg(int i) const { return constValues[i].Integer(); }
    double GetRealArg(int i) const { return constValues[i].Real(); }
    const char* GetStringArg(int i) const { return constValues[i].String(); }

    // ---- equation registration -----------------------------------------------------------------

    int NZAndEqnContribution(QX_StructureTypeEx* owner, int group, int& count) override {
        return m_core.Contribution(owner, group, count);
    }
    int NZAndEqnContribution(QX_ModelTypeEx* owner, int group, int& count) override {
        return m_core.Contribution(owner, group, count);
    }
    void CreateEquationsAndSetGroup(int group, int statementId, int64_t*& p, int64_t*& q, int& count,
                                    QX_StructureTypeEx* owner, const char* eqnName, int eqnFlag) override {
        m_core.CreateEquations(group, statementId, p, q, count, owner, eqnName, eqnFlag);
    }
    void CreateEquationsAndSetGroup(int group, int statementId, int64_t*& p, int64_t*& q, int& count,
                                    QX_ModelTypeEx* owner, const char* eqnName, int eqnFlag) override {
        m_core.CreateEquations(group, statementId, p, q, count, owner, eqnName, eqnFlag);
    }

    // ---- packing, the routine's call, the host's requests --------------------------------------

    bool PackVal(int value) { return m_core.PackVal(value); }
    bool PackVal(double value) { return m_core.PackVal(value); }
    bool PackVal(const char* text) { return m_core.PackVal(text); }
    bool PackVarInteger() { return m_core.PackVarInteger(); }
    bool PackVarReal() { return m_core.PackVarReal(); }
    bool PackVarString() { return m_core.PackVarString(); }
    void PackInputVars() { m_core.PackInputVars(); }
    void PackOutputVars() { m_core.PackOutputVars(); }
    void UnpackInputVars() { m_core.UnpackInputVars(); }
    int CallFn(CallType kind, bool flag) { return m_core.CallFn(kind, flag); }

    int Residuals(double* residuals, int& position) override { return m_core.Residuals(residuals, position); }
    int Jacobian(double* values, int& position) override { return m_core.Jacobian(values, position); }

    // Virtual in the C conventions' base only: an override there, and no virtual function over the
    // Fortran one.
#if defined(__clang__)
#  pragma clang diagnostic push
#  pragma clang diagnostic ignored "-Winconsistent-missing-override"
#endif
    void InitializeCStrings() { m_core.InitializeCStrings(); }
#if defined(__clang__)
#  pragma clang diagnostic pop
#endif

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

    static QX_ProcedureTemplate& Of(QX_ProcedureType& host) { return static_cast<QX_ProcedureTemplate&>(host); }

    // This instance as the core sees it: the class's tables and options, asked of the class, and the
    // members of the host base that differ with the calling convention.
    static const tessel::procedures::Shape& TheShape() {
        static const tessel::procedures::Shape shape{
            nInputs, nOutputs, nDimensions, InterfaceKind, TBase::LanguageBaseIndex(), TBase::IsFortran(),
            &TProc::Dimensions, &TProc::Type, &TProc::IsVariableInput, &TProc::AlwaysCall,
            &TProc::ReturnsDerivatives, &TProc::PostsetInputs,
            [](QX_ProcedureType& h) -> bool { return Of(h).P()->PresetOutputs(); },
            [](QX_ProcedureType& h) { Of(h).P()->CreateDerivatives(); },
            [](QX_ProcedureType& h) { Of(h).P()->NegateDerivatives(); },
            [](QX_ProcedureType& h, int first, int words) { return Of(h).FinalizeConstruction(first, words); },
            [](QX_ProcedureType& h, char* slot, const char* text) { return Of(h).PackStr(slot, text); },
            [](QX_ProcedureType& h, char* slot, int n, const int64_t* sizes) {
                return Of(h).PackStringArray(slot, n, sizes);
            },
        };
        return shape;
    }

    int32_t m_elementsLeft = 0;   // elements still expected for the current argument (counting pass)
    int32_t m_countedInputVars = 0;
    int m_status = 0;
    bool m_mustCall = false;      // a failure after packing: the next request calls the routine
    int64_t m_heldWords = 0;      // words of heldInputs the last write-back filled
    // The core over this object's fields, made once: made per forward, its view of the fields cost a
    // small model's call a twentieth of its writing.
    Core m_core{TheShape(), *this,
                {curElements, curDimsLeft, nDimSizes, firstOutputDim, dimSizes, argPos, wordCount, slotOffsets,
                 savedOutputs, countingPass, byRef, constValues, derivRows, derivCols, inputsChanged, heldInputs,
                 heldEntryWords, m_elementsLeft, m_countedInputVars, m_status, m_mustCall, m_heldWords}};
};
