// The host's procedure bases: the objects through which equations call routines in outside
// libraries, the interface through which a model describes a call's arguments, and the equation
// object of one procedure output.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "ztvexp/export.h"
#include "ztvexp/model.h"
#include "ztvexp/objects.h"

class QX_Variable;

// The two entry forms of an outside routine. Every argument is a pointer; the entry returns nothing.
using QX_Routine14 = void (*)(double* inputs, int64_t* dims, double* outputs, int64_t* outputDims, int64_t* offsets,
                              int64_t* outputOffsets, int64_t* status, int64_t* word, double* reals, int64_t* nReals,
                              double* derivatives, int64_t* nOutputValues, int64_t* nInputValues, int64_t* kind);
using QX_Routine16 = void (*)(int64_t* kind, double* inputs, int64_t* dims, double* outputs, int64_t* outputDims,
                              int64_t* offsets, int64_t* outputOffsets, int64_t* word, double* reals, int64_t* nReals,
                              int64_t* derivCount, int64_t* derivRows, int64_t* derivCols, int64_t* scratch,
                              double* derivatives, int64_t* status);

// The host's handle of a resolved routine.
struct DLLFunction {
    void* entry = nullptr;
    int32_t interfaceKind = 0;
};

// The host's controller of incremental updates: which inputs the finite differences may skip, and who
// hears of values a routine wrote back.
class ZTVEXP_API QX_IncrementalUpdate {
public:
    virtual ~QX_IncrementalUpdate();
    virtual bool IsActiveVariable(QX_VarParam* variable);
    virtual int VariableChanged(QX_VarParam* variable, int reason);
};

// One constant argument: an integer, a real or a text. A text is copied, as wide as a packed text.
class ZTVEXP_API ConstProcValue {
public:
    static constexpr int kTextCapacity = 40;
    ConstProcValue() = default;
    ConstProcValue& operator=(int value);
    ConstProcValue& operator=(double value);
    ConstProcValue& operator=(const char* value);
    int Integer() const;
    double Real() const;
    const char* String() const;   // null for a null text and for a number

private:
    enum class Kind : uint8_t { None, Integer, Real, Text, NullText };
    Kind m_kind = Kind::None;
    int32_t m_integer = 0;
    double m_real = 0.0;
    char m_text[kTextCapacity + 1] = {};
};

namespace ztv {
// What the host noted about one procedure object, for tests and the driver.
struct ProcedureRecord {
    bool temporary = false;          // SetMode's flag
    int32_t mode = 0;
    int32_t finalizedOutput = -1;    // FinalizeConstruction's arguments
    int32_t finalizedWords = -1;
    uint32_t ensures = 0;            // EnsureCompatibleDLLLoaded calls
    uint32_t checks = 0;             // CheckIFailAndOutputs calls
    int64_t lastStatus = 0;          // the status word the last check judged
    bool lastFlag = false;
    std::string message;             // why the last failure failed
};
}  // namespace ztv

// The host's procedure base: reference count, mode, the work array and variable list it provides once
// the arguments are counted, loading of the outside routine, the status check and the option defaults.
class ZTVEXP_API QX_ProcedureType : public QX_PtrVectorObject {
public:
    enum CallType : int32_t {
        NoCall = -1, ResidualCall = 0, PreCall = 1, PostCall = 2, JacobianCall = 3, DerivativeCall = 4
    };

    QX_ProcedureType();
    ~QX_ProcedureType() override;
    QX_ProcedureType(const QX_ProcedureType&) = delete;
    QX_ProcedureType& operator=(const QX_ProcedureType&) = delete;

    uint32_t AddRef() override { return ++m_refs; }
    uint32_t Release() override { return ztv::DropReference(*this, m_refs); }
    virtual void Destroy() { delete this; }
    virtual const char* Name() const { return ProcedureName(); }
    virtual const char* ProcedureName() const = 0;
    virtual const char* DLLName() const = 0;
    virtual QX_COMPONENTLISTNAME* ComponentListName() const { return nullptr; }
    virtual int Jacobian(double*, int&) { return 0; }
    virtual int Residuals(double*, int&) { return 0; }
    virtual int Precall(bool) { return 0; }
    virtual int Postcall(bool) { return 0; }
    virtual QX_Variable* OutputVar(int k) const;

    void SetMode(bool flag, int mode);
    // Bytes of one element of an argument type code: 8 for integers (2, 3) and reals (4), 40 for texts (5).
    static int TypeSize(int code);
    // Whether the last call, as CheckIFailAndOutputs recorded it, was of this kind (-1: none yet).
    bool LastCall(CallType kind) const { return m_lastCall == kind; }
    // Judges a routine's status word and records the call's kind: negative when the call failed.
    int CheckIFailAndOutputs(int64_t status, CallType kind, bool flag);
    // Loads the outside library and resolves the entry; negative when the routine cannot be called.
    int EnsureCompatibleDLLLoaded(int interfaceKind);
    QX_Routine14 GetProcedureAddress(DLLFunction* function) const;
    QX_Routine16 GetProcedure13Address(DLLFunction* function) const;
    QX_IncrementalUpdate* UpdateController() const;

    // Option defaults: all mean no.
    static bool AlwaysCall() { return false; }
    static bool ReturnsDerivatives() { return false; }
    static bool PostsetInputs() { return false; }
    static bool PresetOutputs() { return false; }
    static void CreateDerivatives() {}
    static void NegateDerivatives() {}

    // What the host holds, for tests and the driver.
    const ztv::ProcedureRecord& HostRecord() const { return m_record; }
    uint32_t HostRefCount() const { return m_refs; }
    const int64_t* HostWorkArray() const { return workArray; }
    int32_t HostWords() const { return m_words; }
    const double* HostDerivCache() const { return derivCache; }
    const double* HostDerivValues() const { return derivValues; }
    int64_t HostDerivCount() const { return derivCount; }
    int32_t HostSolverInputs() const { return nSolverInputs; }
    int32_t HostInputVars() const { return nInputVars; }
    int32_t HostOutputWords() const { return nOutputWords; }
    int64_t HostInputValues() const { return nInputValues; }
    int64_t HostOutputValues() const { return nOutputValues; }
    QX_VarParam* const* HostVarList() const { return varList; }
    int32_t HostVarListSize() const { return m_varListSize; }

protected:
    // Provides the work array of `words` words and the variable list for the counts of the pass just
    // ended; negative when the host has no memory for them.
    int FinalizeConstruction(int firstOutputWord, int words);
    bool PackIntegerArray(int64_t* slot, int n, const int64_t* sizes);
    bool PackRealArray(double* slot, int n, const int64_t* sizes);
    // The texts of a string array, 40 bytes each from `texts` on, taken from the variables at varCursor.
    bool PackTexts(char* texts, int n, const int64_t* sizes, bool fortran);
    // One text into a 40-byte field: blank-padded (Fortran) or NUL-terminated (C).
    bool PackText(char* field, const char* text, bool fortran);
    void NoteFailure(std::string message);

    int64_t* workArray = nullptr;
    double* derivCache = nullptr;
    double* derivValues = nullptr;
    double* routineReals = nullptr;
    int32_t nRoutineReals = 0;
    int64_t derivCount = 0;
    DLLFunction* dllFunction = nullptr;
    int64_t routineWord = 0;
    int32_t nSolverInputs = 0;
    int32_t nInputVars = 0;
    int32_t nOutputWords = 0;
    int64_t nInputValues = 0;
    int64_t nOutputValues = 0;
    QX_VarParam** varList = nullptr;
    QX_VarParam** varCursor = nullptr;
    bool hostFlag = false;
    bool callNeeded = false;

    bool m_routineDerivatives = false;   // HandleDerivatives(false) was asked before FinalizeConstruction
    int32_t m_words = 0;
    int32_t m_varListSize = 0;

private:
    uint32_t m_refs = 1;                 // the creator's reference
    CallType m_lastCall = NoCall;
    DLLFunction m_function;
    ztv::ProcedureRecord m_record;
};

// Routines with Fortran conventions: blank-padded texts, 1-based word offsets.
class ZTVEXP_API QX_ProcedureType_F : public QX_ProcedureType {
public:
    static int LanguageBaseIndex() { return 1; }
    static bool IsFortran() { return true; }
    bool PackStr(char* slot, const char* text);
    bool PackStringArray(char* slot, int n, const int64_t* sizes);
    // false: the routine will return derivatives, so the host provides their arrays; true: after such a
    // call, the negated derivatives go to the cache.
    void HandleDerivatives(bool negate);
};

// Routines with C conventions: NUL-terminated texts, 0-based word offsets, and a string array's slot
// starting with one pointer word per element ahead of its texts.
class ZTVEXP_API QX_ProcedureType_C : public QX_ProcedureType {
public:
    static int LanguageBaseIndex() { return 0; }
    static bool IsFortran() { return false; }
    bool PackStr(char* slot, const char* text);
    bool PackStringArray(char* slot, int n, const int64_t* sizes);
    // Points the pointer words of the string arrays at their texts; the host calls it once the work
    // array exists.
    virtual void InitializeCStrings();

protected:
    int FinalizeConstruction(int firstOutputWord, int words);
};

// How a model describes a call's arguments and lets the procedure register its equations.
struct ZTVEXP_API QX_DynamicProcExtensions {
    QX_DynamicProcExtensions() = default;
    QX_DynamicProcExtensions(const QX_DynamicProcExtensions&) = delete;
    QX_DynamicProcExtensions& operator=(const QX_DynamicProcExtensions&) = delete;
    virtual void Argument() = 0;
    virtual void Argument(QX_VarParam& v) = 0;
    virtual void Argument(double x) = 0;
    virtual void Argument(QX_IntegerSetIter& it) = 0;
    virtual void Argument(int n) = 0;
    virtual void Argument(QX_StringSetIter& it) = 0;
    virtual void Argument(const char* s) = 0;
    virtual void LastArgument() = 0;
    virtual int NZAndEqnContribution(QX_StructureTypeEx* owner, int group, int& count) = 0;
    virtual int NZAndEqnContribution(QX_ModelTypeEx* owner, int group, int& count) = 0;
    virtual void CreateEquationsAndSetGroup(int group, int statementId, int64_t*& p, int64_t*& q, int& count,
                                            QX_StructureTypeEx* owner, const char* eqnName, int eqnFlag) = 0;
    virtual void CreateEquationsAndSetGroup(int group, int statementId, int64_t*& p, int64_t*& q, int& count,
                                            QX_ModelTypeEx* owner, const char* eqnName, int eqnFlag) = 0;
    virtual void SetDimensionSize(int n) = 0;
    virtual void Element(QX_VarParam& v) = 0;

protected:
    ~QX_DynamicProcExtensions() = default;
};

// One equation of a procedure call: the residual of one output element. It holds a reference to its
// procedure for as long as the host keeps it.
class ZTVEXP_API QX_ProcedureEquationType : public QX_EquationType {
public:
    QX_ProcedureEquationType(QX_ProcedureType* procedure, int ordinal, int statementId, QX_Containable* owner,
                             const char* eqnName, int index, int eqnFlag, const char* label);
    ~QX_ProcedureEquationType() override;
    QX_ProcedureEquationType(const QX_ProcedureEquationType&) = delete;
    QX_ProcedureEquationType& operator=(const QX_ProcedureEquationType&) = delete;

    QX_ProcedureType* Procedure() const { return m_procedure; }
    int Ordinal() const { return m_ordinal; }
    int StatementId() const { return m_statementId; }
    QX_Containable* Owner() const { return m_owner; }
    const std::string& EquationName() const { return m_name; }
    int Index() const { return m_index; }
    // The flag its call was registered with: 1 where the solver tears the equation.
    int Torn() const { return m_flag; }
    const std::string& Label() const { return m_label; }

private:
    QX_ProcedureType* m_procedure;
    int m_ordinal, m_statementId;
    QX_Containable* m_owner;
    std::string m_name;
    int m_index, m_flag;
    std::string m_label;
};

namespace ztv {

// Statuses of the host's procedure services.
enum ProcedureStatus : int32_t {
    kRoutineFailed = -1,          // the routine's status word reported a failure
    kRoutineLibraryMissing = -2,  // no outside library of that name
    kRoutineEntryMissing = -3,    // the library has no entry of that name
    kInterfaceKindUnknown = -4,   // an interface kind other than 1, 2 or 4
    kHostOutOfMemory = -5,        // the host could not provide the work array or the variable list
};

// Host state that the routines receive: the solution mode (through the routine word) and the
// simulation time (the first host real). One for the process: set it before procedures run on other
// threads.
ZTVEXP_API void SetSolutionMode(int64_t mode);
ZTVEXP_API void SetSimulationTime(double time);
ZTVEXP_API void SetUpdateController(QX_IncrementalUpdate* controller);
// Every failure message of the procedure services on the calling thread, in order.
ZTVEXP_API std::vector<std::string>& ProcedureMessages();
// An exported symbol of an outside routine library, found as the procedures find their entries; null
// with the reason in *error when there is none. anchor: an address inside the module whose folder is
// searched first (a procedure's own, for one called as that procedure would be).
ZTVEXP_API void* FindRoutineSymbol(const char* library, const char* symbol, std::string* error = nullptr,
                                   const void* anchor = nullptr);
// For tests, on the calling thread: while on, each procedure equation made keeps the 1,024 bytes its
// label came in (the library's label buffer), in order; taking them forgets them.
ZTVEXP_API void KeepLabelBuffers(bool on);
ZTVEXP_API std::vector<std::string> TakeLabelBuffers();
// Frees what is kept of the procedure calls made: the calling thread's failure messages and call
// logs of the routine libraries loaded so far, and the local-model data sets. A host calls it
// between invocations.
ZTVEXP_API void ReleaseRoutineRecords();

}  // namespace ztv
