#include "recorder_internal.h"
#include "ztvexp/alloc.h"
#include "ztvexp/model.h"
#include "ztvexp/procedure.h"

using ztv::HostCall;

QX_EquationType::~QX_EquationType() = default;
QX_ModelExtensions::~QX_ModelExtensions() = default;
QX_ModelDiscontinuity::~QX_ModelDiscontinuity() = default;
int QX_ModelDiscontinuity::Discontinuities() { return 0; }
QX_ModelExtensions2::~QX_ModelExtensions2() = default;
bool QX_ModelExtensions2::Evaluate2(double*, double*, int, int) { return false; }
int QX_ModelExtensions2::JacEx2(double*, int, int, int) { return 0; }

void QX_Container::InitialiseInternalIndexSet(QX_Set& set, QX_Value* value, int pass) {
    if (!value) return;
    bool applied = !set.IsFixed(QX_AttributeKind::Value);
    ztv::detail::RecordAssignment(&set, "INDEXSET", *value, applied, pass);
    if (applied && value->set()) {
        if (!(set.v() == *value->set())) ++ztv::Recorder().setChanges;
        set.HostSetContents(*value->set());
    }
}

int QX_ModelType::m_stLastGroup = 0;

void QX_ModelType::SetGroupLimits(int group) {
    if (group > m_stLastGroup) m_stLastGroup = group;
    HostCall c{HostCall::SetGroupLimits};
    c.group = group;
    m_hostEquations.registration.push_back(std::move(c));
}
void QX_ModelType::AddNonZero(QX_VarParam& v) {
    HostCall c{HostCall::AddNonZero};
    c.var = &v;
    m_hostEquations.registration.push_back(std::move(c));
}
void QX_ModelType::AddNonZero(QX_SetIter& it) {
    HostCall c{HostCall::AddNonZeroIter};
    if (const KWValue::Member* m = it.current()) {
        c.integer = m->isInteger ? m->number : 0;
        c.text = m->text;
    }
    m_hostEquations.registration.push_back(std::move(c));
}
int QX_ModelType::SetLocalEqnCount(int total) {
    HostCall c{HostCall::SetLocalEqnCount};
    c.group = total;
    m_hostEquations.registration.push_back(std::move(c));
    m_hostEquations.lastReturned = total;
    return total;
}
void QX_ModelType::AddEquation(const char* name, int& count, int group) {
    HostCall c{HostCall::AddEquation};
    c.index = count;
    c.group = group;
    c.text = name ? name : "";
    m_hostEquations.writing.push_back(std::move(c));
    ++count;
}
void QX_ModelType::AddEquation(QX_EquationType* equation, int& count, int group) {
    HostCall c{HostCall::AddProcEquation};
    c.index = count;
    c.group = group;
    c.equation = equation;
    if (auto* e = dynamic_cast<QX_ProcedureEquationType*>(equation)) {
        c.text = e->EquationName();
        c.integer = e->Ordinal();
        c.procedure = e->Procedure();
    }
    if (equation) m_hostProcedures.Keep(equation);
    m_hostEquations.writing.push_back(std::move(c));
    ++count;
}
int QX_ModelType::HostAddProcCall(QX_ProcedureType* procedure, int group) {
    HostCall c{HostCall::AddProcCall};
    c.group = group;
    c.procedure = procedure;
    if (procedure) m_hostProcedures.Keep(procedure);
    HostWrite(std::move(c));
    return 0;
}

void ztv::HostProcedures::Keep(QX_ProcedureType* procedure) {
    procedure->AddRef();
    m_procedures.push_back(procedure);
}
// The equations go first: each holds a reference to its procedure.
void ztv::HostProcedures::Clear() {
    for (QX_EquationType* e : m_equations) {
        e->~QX_EquationType();
        MyFree(e);
    }
    m_equations.clear();
    for (QX_ProcedureType* p : m_procedures) p->Release();
    m_procedures.clear();
}
void QX_ModelType::AddConditional() {
    // Both passes call it: it belongs to whichever pass is running.
    HostCall c{HostCall::AddConditional};
    if (m_writing) m_hostEquations.writing.push_back(std::move(c));
    else m_hostEquations.registration.push_back(std::move(c));
}
void QX_ModelType::HostWrite(HostCall&& call) { m_hostEquations.writing.push_back(std::move(call)); }

int QX_ModelType::PortCount(bool) const { return 0; }
QX_Type* QX_ModelType::GetPort(int&, bool) { return nullptr; }
int QX_ModelType::JacPattern(int64_t*&, int64_t*&, QX_EquationType**) { return 0; }
int QX_ModelType::Jacobian(double*, int, int) { return 0; }
int QX_ModelType::Residuals(double*, int, int) { return 0; }
void QX_ModelType::Reset() {}
int32_t QX_ModelType::ExecuteAssignments(int, int) { return 0; }
int QX_ModelType::SetUpEquations() { return 0; }
QX_PortType* QX_ModelType::CreateConnectionPort(const char*, unsigned int) { return nullptr; }
QX_PortType* QX_ModelType::FindConnectionPort(const char*) { return nullptr; }
void* QX_ModelType::Script() { return nullptr; }
const unsigned short* QX_ModelType::Script(const unsigned short*, int) { return nullptr; }
int32_t QX_ModelType::Precall() { return 0; }
int32_t QX_ModelType::Postcall() { return 0; }

// The host's QX_ModelExtensions, shared by the models, ports and structures.
namespace {
void WriteTerm(QX_ModelType& m, HostCall&& c, int64_t*& pattern, int32_t entry) {
    const int64_t* limit = ztv::detail::PatternLimit();
    if (pattern && (!limit || pattern < limit)) *pattern++ = entry;
    m.HostEquations().writing.push_back(std::move(c));
}
}  // namespace

#define ZTV_DEFINE_MODEL_EXTENSIONS(Class)                                                          \
    int Class::Compatibility() { return 0; }                                                        \
    void Class::ResetExpressions() {                                                                \
        m_hostEquations.writing.clear();                                                            \
        m_hostProcedures.Clear();                                                                   \
        m_writing = true;                                                                           \
        HostWrite(HostCall{HostCall::ResetExpressions});                                            \
    }                                                                                               \
    void Class::AddOp(EOp op, int index) {                                                          \
        HostCall c{HostCall::AddOp};                                                                \
        c.index = index;                                                                            \
        c.integer = op;                                                                             \
        HostWrite(std::move(c));                                                                    \
    }                                                                                               \
    void Class::AddTerm(QX_StrSetValue&, int) {}                                                    \
    void Class::AddTerm(QX_IntSetValue&, int) {}                                                    \
    void Class::AddTerm(QX_SetValue&, int) {}                                                       \
    void Class::AddTerm(QX_SpecType, int) {}                                                        \
    void Class::AddTerm(const char* text, int index) {                                              \
        HostCall c{HostCall::TermText};                                                             \
        c.index = index;                                                                            \
        c.text = text ? text : "";                                                                  \
        HostWrite(std::move(c));                                                                    \
    }                                                                                               \
    void Class::AddTerm(double value, int index) {                                                  \
        HostCall c{HostCall::TermReal};                                                             \
        c.index = index;                                                                            \
        c.real = value;                                                                             \
        HostWrite(std::move(c));                                                                    \
    }                                                                                               \
    void Class::AddTerm(int value, int index) {                                                     \
        HostCall c{HostCall::TermInt};                                                              \
        c.index = index;                                                                            \
        c.integer = value;                                                                          \
        HostWrite(std::move(c));                                                                    \
    }                                                                                               \
    void Class::AddTerm(QX_VarParam& v, int64_t*& pattern, int64_t*&, int index) {                  \
        HostCall c{HostCall::TermVar};                                                              \
        c.index = index;                                                                            \
        c.var = &v;                                                                                 \
        WriteTerm(*this, std::move(c), pattern, index);                                             \
    }                                                                                               \
    void Class::AddTerm(QX_IntegerSetIter& it, int64_t*& pattern, int64_t*&, int index) {           \
        HostCall c{HostCall::TermIntIter};                                                          \
        c.index = index;                                                                            \
        c.integer = it.fv();                                                                        \
        WriteTerm(*this, std::move(c), pattern, index);                                             \
    }                                                                                               \
    void Class::AddTerm(QX_StringSetIter& it, int64_t*& pattern, int64_t*&, int index) {            \
        HostCall c{HostCall::TermStrIter};                                                          \
        c.index = index;                                                                            \
        c.text = it.fv() ? it.fv() : "";                                                            \
        WriteTerm(*this, std::move(c), pattern, index);                                             \
    }                                                                                               \
    void Class::AddCondExpress(int first, const char* name, int depth) {                            \
        HostCall c{HostCall::AddCondExpress};                                                       \
        c.index = first;                                                                            \
        c.group = depth;                                                                            \
        c.text = name ? name : "";                                                                  \
        HostWrite(std::move(c));                                                                    \
    }                                                                                               \
    void Class::EndCondExpress(int index) {                                                         \
        HostCall c{HostCall::EndCondExpress};                                                       \
        c.index = index;                                                                            \
        HostWrite(std::move(c));                                                                    \
    }                                                                                               \
    bool Class::Linearity(int*, int, int*, int) { return false; }                                   \
    bool Class::Evaluate(double*, double*, int, int) { return false; }                              \
    void Class::AddProcExpression(QX_ProcedureType* procedure, int output, int index, const char* name) { \
        HostCall c{HostCall::AddProcExpression};                                                    \
        c.index = index;                                                                            \
        c.integer = output;                                                                         \
        c.text = name ? name : "";                                                                  \
        c.procedure = procedure;                                                                    \
        HostWrite(std::move(c));                                                                    \
    }                                                                                               \
    int Class::JacEx(double*, int, int, int) { return 0; }

ZTV_DEFINE_MODEL_EXTENSIONS(QX_ModelTypeEx)
ZTV_DEFINE_MODEL_EXTENSIONS(QX_PortTypeEx)
ZTV_DEFINE_MODEL_EXTENSIONS(QX_StructureTypeEx)

void QX_ModelTypeEx::Destroy() { delete this; }
int QX_ModelTypeEx::AddProcCall(QX_ProcedureType* procedure, int group) { return HostAddProcCall(procedure, group); }
int QX_StructureTypeEx::AddProcCall(QX_ProcedureType* procedure, int group) { return HostAddProcCall(procedure, group); }

bool QX_PortType::IsAPort() const { return true; }
void QX_PortType::RegisterNotifier(void*) {}
bool QX_PortType::Connect(const char*, bool) { return true; }
bool QX_PortType::Disconnect(const char*, bool) { return true; }

bool QX_StructureType::IsStructureType() const { return true; }
QX_AssignStatus QX_StructureType::Assign(QX_Value* value) {
    if (!value) return -1;
    ztv::detail::RecordAssignment(this, "STRUCTURE", *value, true, std::nullopt);
    if (value->kind() == QX_ValueKind::Text) m_structureName = value->text() ? value->text() : "";
    return ztv::TestHooks().assignStatus.value_or(0);
}
