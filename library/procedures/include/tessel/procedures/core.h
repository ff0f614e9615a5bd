// The body of the procedure template, compiled once: every instance's work depends only on its
// argument table, its counts and the calling convention of its host base, which the instance hands
// over as a Shape. The template keeps the fields and forwards to a ProcedureCore it makes over them
// once.
#pragma once
#include <cstdint>

#include "tessel/contract/statuses.h"
#include "tessel/export.h"
#include "ztvexp.h"
#include "ztvexp/procedure.h"

namespace tessel::procedures {

// Statuses of the template's own refusals; the host's are negative too, and handed up unchanged.
enum Status : int {
    kNoMemory = contract::Code(contract::Status::HostOutOfMemory),   // the host allocator gave no block
    kProtocol = contract::Code(contract::Status::CallProtocol),
    kIndexLists = contract::Code(contract::Status::IndexLists),
    kNotReady = contract::Code(contract::Status::NotReady),
    kPatternChanged = contract::Code(contract::Status::PatternChanged),
    kNotFinite = contract::Code(contract::Status::NotFinite),
};

inline constexpr double kStepFactor = 1e-6;
// 29 units in the last place below the largest finite double: the clamp of a quotient.
inline constexpr double kOverflowBound = 1.79769313486231e308;
// Flag word of the value object through which default-assigned variables take new values.
inline constexpr unsigned kValueFlags = 0x3E000000u;
// The equation labels' buffer: a label is at most one byte shorter.
inline constexpr int kLabelBytes = 1024;

// One instance as the core sees it: its counts, its class's tables and options (asked of the class),
// and what differs between the host bases. Each instance has one, constant.
struct Shape {
    int32_t nInputs, nOutputs, nDimensions, interfaceKind;
    int32_t baseIndex;   // the host base's language base index
    bool fortran;
    int (*dimensions)(int);
    int (*type)(int);
    bool (*isVariableInput)(int);
    bool (*alwaysCall)();
    bool (*returnsDerivatives)();
    bool (*postsetInputs)();
    bool (*presetOutputs)(QX_ProcedureType&);
    void (*createDerivatives)(QX_ProcedureType&);
    void (*negateDerivatives)(QX_ProcedureType&);
    int (*finalizeConstruction)(QX_ProcedureType&, int firstOutputWord, int words);
    bool (*packStr)(QX_ProcedureType&, char* slot, const char* text);
    bool (*packStringArray)(QX_ProcedureType&, char* slot, int n, const int64_t* sizes);
};

// The template's fields, by reference, in their declaration order.
struct Fields {
    int32_t& curElements;
    int32_t& curDimsLeft;
    int32_t& nDimSizes;
    int32_t& firstOutputDim;
    int64_t* dimSizes;
    int32_t& argPos;
    int32_t& wordCount;
    int64_t* slotOffsets;
    double*& savedOutputs;
    bool& countingPass;
    bool* byRef;
    ConstProcValue* constValues;
    int64_t*& derivRows;
    int64_t*& derivCols;
    bool& inputsChanged;
    int64_t*& heldInputs;
    int64_t& heldEntryWords;
    int32_t& m_elementsLeft;
    int32_t& m_countedInputVars;
    int& m_status;
    bool& m_mustCall;
    int64_t& m_heldWords;
};

// The work of one instance over its fields, made once by the instance that holds them. Exported:
// the forwards of a procedure class that a user of the library declares call it too.
class TESSEL_API ProcedureCore : Fields {
public:
    ProcedureCore(const Shape& shape, QX_ProcedureType& object, const Fields& fields)
        : Fields(fields), s(shape), host(object), nInputs(shape.nInputs), kTotal(shape.nInputs + shape.nOutputs) {}

    void Destroy();
    void LastArgument();
    void SetDimensionSize(int n);
    void Element(QX_VarParam& v);
    void SetArg(bool byReference);
    void SetConstant(int value);
    void SetConstant(double value);
    void SetConstant(const char* value);

    int Contribution(QX_StructureTypeEx* owner, int group, int& count);
    int Contribution(QX_ModelTypeEx* owner, int group, int& count);
    void CreateEquations(int group, int statementId, int64_t*& p, int64_t*& q, int& count, QX_StructureTypeEx* owner,
                         const char* eqnName, int eqnFlag);
    void CreateEquations(int group, int statementId, int64_t*& p, int64_t*& q, int& count, QX_ModelTypeEx* owner,
                         const char* eqnName, int eqnFlag);

    bool PackVal(int value);
    bool PackVal(double value);
    bool PackVal(const char* text);
    bool PackVarInteger();
    bool PackVarReal();
    bool PackVarString();
    void PackInputVars();
    void PackOutputVars();
    void UnpackInputVars();
    int CallFn(QX_ProcedureType::CallType kind, bool flag);
    int Residuals(double* residuals, int& position);
    int Jacobian(double* values, int& position);
    void InitializeCStrings();

    // The step within [lo, hi] and the clamped quotient of the finite differences.
    static double Perturbed(double x, double lo, double hi, double& h);
    static double Quotient(double d, double h);

private:
    template <class Owner>
    int ContributionTo(Owner* owner, int group, int& count);
    template <class Owner>
    void CreateEquationsOf(int group, int statementId, int64_t*& p, int64_t*& q, int& count, Owner* owner,
                           const char* eqnName, int eqnFlag);
    template <class V>
    void SetConstantOf(V value);
    template <class X>
    void WriteBack(QX_VarParam& v, X x, QX_Value& value);
    template <class Each>
    void WalkInputs(Each&& each) const;

    void Fail(int status) {
        if (m_status >= 0) m_status = status;
    }
    int Ready() const;
    void CheckArgumentComplete();
    void CheckCountingPass();
    bool StoreVariable(int64_t index, QX_VarParam& v);
    int64_t GetOffset(int i) const { return slotOffsets[i] - s.baseIndex; }
    int64_t* SlotOf(int i) const;
    bool WrittenBackFinite();
    int ResidualsOf(double* residuals, int& position);
    int JacobianOf(double* values, int& position);
    int JacobianRows(double* values, int& position);
    void HoldInputsRoom();
    void Hold(const QX_VarParam& v, bool isText);
    void TakeBackWriteBack();
    bool WroteBackOtherThan(const QX_VarParam& v) const;
    void UndoWriteBack(int64_t held);
    int EnsureIndexLists();
    int Invoke(int64_t& kindWord, int64_t& status, int64_t& nReals);
    bool DifferenceArrays(int64_t entries);
    bool FiniteDifferences(double* values, int position, int& result);
    void CachedRows(double* values, int& position, int& result) const;

    const Shape& s;
    QX_ProcedureType& host;
    const int nInputs;
    const int kTotal;
};

}  // namespace tessel::procedures
