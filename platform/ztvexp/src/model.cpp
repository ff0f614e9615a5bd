#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include "recorder_internal.h"
#include "ztvexp/alloc.h"
#include "ztvexp/members.h"
#include "ztvexp/model.h"
#include "ztvexp/procedure.h"
#include "ztvexp/recorder.h"

using ztv::HostCall;
using ztv::detail::Sunk;

QX_EquationType::~QX_EquationType() = default;
QX_ModelExtensions::~QX_ModelExtensions() = default;
QX_ModelDiscontinuity::~QX_ModelDiscontinuity() = default;
QX_ModelExtensions2::~QX_ModelExtensions2() = default;

void QX_Container::InitialiseInternalIndexSet(QX_Set& set, QX_Value* value, int pass) {
    if (!value) return;
    bool applied = !set.IsFixed(QX_AttributeKind::Value);
    ztv::detail::RecordAssignment(&set, "INDEXSET", *value, applied, pass);
    if (applied && value->set()) {
        if (!(set.HostValue() == *value->set())) ++ztv::Recorder().setChanges;
        set.HostSetContents(*value->set());
    }
}

int QX_ModelType::m_stLastGroup = 0;

namespace ztv {
namespace {

// The texts calls carry, each kept once for the life of the process under a number: a model names
// the same equations and members over and over. Numbers index a two-level table that only grows, so
// reading a text takes no lock.
constexpr uint32_t kTextBlock = 4096, kTextBlocks = 4096;   // 2^24 texts, as many as a call can number
struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
struct Texts {
    std::mutex lock;
    std::unordered_map<std::string, uint32_t, TextHash, std::equal_to<>> numbers;
    std::atomic<std::string*> blocks[kTextBlocks] = {};
    uint32_t count = 1;   // 0 is no text

    uint32_t Number(std::string_view s) {
        std::lock_guard<std::mutex> g(lock);
        if (auto at = numbers.find(s); at != numbers.end()) return at->second;
        if (count == kTextBlock * kTextBlocks) throw std::length_error("too many distinct texts in the host's record");
        const uint32_t n = count;
        std::string* block = blocks[n / kTextBlock].load(std::memory_order_relaxed);
        if (!block) block = new std::string[kTextBlock];
        block[n % kTextBlock] = s;
        blocks[n / kTextBlock].store(block, std::memory_order_release);   // publishes the text too
        numbers.emplace(s, n);
        ++count;
        return n;
    }
    const std::string& At(uint32_t n) const { return blocks[n / kTextBlock].load(std::memory_order_acquire)[n % kTextBlock]; }
};
Texts& KeptTexts() {
    static auto* texts = new Texts;   // outlives every log
    return *texts;
}
const std::string kNoText;
}  // namespace

const std::string& HostCall::text() const {
    const uint32_t n = uint32_t(m_textHigh) << 16 | m_textLow;
    return n ? KeptTexts().At(n) : kNoText;
}
void HostCall::SetText(const char* text) {
    const uint32_t n = KeptTexts().Number(text ? text : "");
    m_textHigh = uint8_t(n >> 16);
    m_textLow = uint16_t(n);
}
const QX_ProcedureType* HostCall::procedure() const {
    switch (kind) {
    case AddProcCall:
    case AddProcExpression: return static_cast<const QX_ProcedureType*>(m_slot.object);
    case AddProcEquation:
        if (auto* e = dynamic_cast<const QX_ProcedureEquationType*>(equation())) return e->Procedure();
        return nullptr;
    default: return nullptr;
    }
}
}  // namespace ztv

void QX_ModelType::SetGroupLimits(int group) {
    if (group > m_stLastGroup) m_stLastGroup = group;
    if (Sunk(HostCall::SetGroupLimits, 0, group)) return;
    HostCall c{HostCall::SetGroupLimits};
    c.group = group;
    m_hostEquations.registration.push_back(c);
}
void QX_ModelType::AddNonZero(QX_VarParam& v) {
    if (Sunk(HostCall::AddNonZero, 0, 0, &v)) return;
    HostCall c{HostCall::AddNonZero};
    c.SetObject(&v);
    m_hostEquations.registration.push_back(c);
}
void QX_ModelType::AddNonZero(QX_SetIter& it) {
    const KWValue::Member* m = it.current();
    const int32_t number = m && m->isInteger ? m->number : 0;
    if (Sunk(HostCall::AddNonZeroIter, 0, number, m ? m->text.c_str() : nullptr)) return;
    HostCall c{HostCall::AddNonZeroIter};
    c.integer = number;
    if (m) c.SetText(m->text.c_str());
    m_hostEquations.registration.push_back(c);
}
int QX_ModelType::SetLocalEqnCount(int total) {
    m_hostEquations.lastReturned = total;
    if (Sunk(HostCall::SetLocalEqnCount, 0, total)) return total;
    HostCall c{HostCall::SetLocalEqnCount};
    c.group = total;
    m_hostEquations.registration.push_back(c);
    return total;
}
void QX_ModelType::AddEquation(const char* name, int& count, int group) {
    const int index = count++;
    if (Sunk(HostCall::AddEquation, index, group, name)) return;
    HostCall c{HostCall::AddEquation};
    c.index = index;
    c.group = group;
    c.SetText(name);
    m_hostEquations.writing.push_back(c);
}
void QX_ModelType::AddEquation(QX_EquationType* equation, int& count, int group) {
    const int index = count++;
    if (equation) m_hostProcedures.Keep(equation);
    if (Sunk(HostCall::AddProcEquation, index, group, equation)) return;
    HostCall c{HostCall::AddProcEquation};
    c.index = index;
    c.group = group;
    c.SetObject(equation);
    if (auto* e = dynamic_cast<QX_ProcedureEquationType*>(equation)) {
        c.SetText(e->EquationName().c_str());
        c.integer = e->Ordinal();
    }
    m_hostEquations.writing.push_back(c);
}
int QX_ModelType::HostAddProcCall(QX_ProcedureType* procedure, int group) {
    if (procedure) m_hostProcedures.Keep(procedure);
    if (Sunk(HostCall::AddProcCall, 0, group, procedure)) return 0;
    HostCall c{HostCall::AddProcCall};
    c.group = group;
    c.SetObject(procedure);
    HostWrite(std::move(c));
    return 0;
}

namespace {
void Free(QX_EquationType* e) {
    e->~QX_EquationType();
    MyFree(e);
}
}  // namespace

void ztv::HostProcedures::Keep(QX_EquationType* equation) {
    try {
        m_equations.push_back(equation);
    } catch (...) {
        Free(equation);
        throw;
    }
}
void ztv::HostProcedures::Keep(QX_ProcedureType* procedure) {
    m_procedures.push_back(procedure);
    procedure->AddRef();
}
// The equations go first: each holds a reference to its procedure.
void ztv::HostProcedures::Clear() {
    for (QX_EquationType* e : m_equations) Free(e);
    m_equations.clear();
    for (QX_ProcedureType* p : m_procedures) p->Release();
    m_procedures.clear();
}
void QX_ModelType::AddConditional() {
    if (Sunk(HostCall::AddConditional, 0, 0)) return;
    // Both passes call it: it belongs to whichever pass is running.
    HostCall c{HostCall::AddConditional};
    if (m_writing) m_hostEquations.writing.push_back(std::move(c));
    else m_hostEquations.registration.push_back(std::move(c));
}
void QX_ModelType::HostWrite(HostCall&& call) { m_hostEquations.writing.push_back(std::move(call)); }

QX_ModelType::~QX_ModelType() = default;

// The host's equation passes and the accessor each reads values through.
namespace {
struct RunningPass {
    QX_ModelType* model = nullptr;
    bool writing = false;
};
ZTV_TLS_MODEL constinit thread_local RunningPass t_pass;

class PassScope {
public:
    PassScope(QX_ModelType& model, bool writing) : m_outer(t_pass) {
        t_pass = {&model, writing};
        (writing ? model.HostEquations().writingMisreads : model.HostEquations().registrationMisreads).clear();
    }
    ~PassScope() { t_pass = m_outer; }
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;

private:
    RunningPass m_outer;
};

void Misread(const std::string& what, ztv::Accessor used) {
    const bool writing = t_pass.writing;
    std::string line = std::string(writing ? "JacPattern" : "SetUpEquations") + " read " + what + " through " +
                       (used == ztv::Accessor::Value ? "v()" : "fv()") + ", not " + (writing ? "fv()" : "v()");
    ztv::EquationRecord& record = t_pass.model->HostEquations();
    std::vector<std::string>& lines = writing ? record.writingMisreads : record.registrationMisreads;
    // A read in a loop is one fault, however many times the loop runs.
    for (const std::string& l : lines)
        if (l == line) return;
    ztv::Recorder().misreads.push_back(line);
    lines.push_back(std::move(line));
}
bool Expected(ztv::Accessor used) { return !t_pass.model || (used == ztv::Accessor::FixedValue) == t_pass.writing; }
}  // namespace

void ztv::NoteRead(const QX_Containable* member, Accessor used) {
    if (Expected(used)) return;
    const std::string& path = member ? PathOf(member) : std::string();
    if (!path.empty()) Misread(path, used);
    else Misread(dynamic_cast<const QX_Set*>(member) ? "an unnamed set" : "an unnamed value", used);
}
void ztv::NoteRead(const char* what, Accessor used) {
    if (!Expected(used)) Misread(what ? what : "a value", used);
}

int ztv::RunSetUpEquations(QX_ModelType& model) {
    const PassScope pass(model, false);
    return model.SetUpEquations();
}
int ztv::RunJacPattern(QX_ModelType& model, int64_t*& pattern, int64_t*& pattern2, QX_EquationType** equations) {
    const PassScope pass(model, true);
    return model.JacPattern(pattern, pattern2, equations);
}

// The host's QX_ModelExtensions, shared by the models, ports and structures.
namespace {
// A term's pattern entry: written while the cursor is below the limit.
void WriteEntry(int64_t*& pattern, int32_t entry) {
    const int64_t* limit = ztv::detail::PatternLimit();
    if (pattern && (!limit || pattern < limit)) *pattern++ = entry;
}
// A term recorded, out of line: the sink's path (SunkTerm) then saves no registers.
template <class Fill>
[[gnu::noinline]] void RecordTerm(QX_ModelType& m, HostCall::Kind kind, int64_t*& pattern, int32_t index, Fill&& fill) {
    HostCall c{kind};
    c.index = index;
    fill(c);
    WriteEntry(pattern, index);
    m.HostEquations().writing.push_back(c);
}
// A term with a token sink set: its pattern entry, then its token, the sink's append the last call
// (nothing of the term is left to do after it).
template <class Payload = double>
bool SunkTerm(HostCall::Kind kind, int64_t*& pattern, int32_t index, int32_t integer, Payload payload = Payload{}) {
    if (!ztv::detail::t_sink) return false;
    WriteEntry(pattern, index);
    return Sunk(kind, index, integer, payload);
}
}  // namespace

#define ZTV_DEFINE_MODEL_EXTENSIONS(Class)                                                          \
    int Class::Compatibility() { return 0; }                                                        \
    void Class::ResetExpressions() {                                                                \
        m_hostEquations.writing.clear();                                                            \
        m_hostProcedures.Clear();                                                                   \
        m_writing = true;                                                                           \
        if (Sunk(HostCall::ResetExpressions, 0, 0)) return;                                         \
        HostWrite(HostCall{HostCall::ResetExpressions});                                            \
    }                                                                                               \
    void Class::AddOp(EOp op, int index) {                                                          \
        if (Sunk(HostCall::AddOp, index, op)) return;                                               \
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
        if (Sunk(HostCall::TermText, index, 0, text)) return;                                      \
        HostCall c{HostCall::TermText};                                                             \
        c.index = index;                                                                            \
        c.SetText(text);                                                                            \
        HostWrite(std::move(c));                                                                    \
    }                                                                                               \
    void Class::AddTerm(double value, int index) {                                                  \
        if (Sunk(HostCall::TermReal, index, 0, value)) return;                                      \
        HostCall c{HostCall::TermReal};                                                             \
        c.index = index;                                                                            \
        c.SetReal(value);                                                                           \
        HostWrite(std::move(c));                                                                    \
    }                                                                                               \
    void Class::AddTerm(int value, int index) {                                                     \
        if (Sunk(HostCall::TermInt, index, value)) return;                                          \
        HostCall c{HostCall::TermInt};                                                              \
        c.index = index;                                                                            \
        c.integer = value;                                                                          \
        HostWrite(std::move(c));                                                                    \
    }                                                                                               \
    void Class::AddTerm(QX_VarParam& v, int64_t*& pattern, int64_t*&, int index) {                  \
        if (SunkTerm(HostCall::TermVar, pattern, index, 0, &v)) return;                           \
        RecordTerm(*this, HostCall::TermVar, pattern, index, [&](HostCall& c) { c.SetObject(&v); }); \
    }                                                                                               \
    void Class::AddTerm(QX_IntegerSetIter& it, int64_t*& pattern, int64_t*&, int index) {           \
        if (SunkTerm(HostCall::TermIntIter, pattern, index, it.HostNumber())) return;             \
        RecordTerm(*this, HostCall::TermIntIter, pattern, index,                                    \
                   [&](HostCall& c) { c.integer = it.HostNumber(); });                              \
    }                                                                                               \
    void Class::AddTerm(QX_StringSetIter& it, int64_t*& pattern, int64_t*&, int index) {            \
        if (SunkTerm(HostCall::TermStrIter, pattern, index, 0, it.HostText())) return;            \
        RecordTerm(*this, HostCall::TermStrIter, pattern, index,                                    \
                   [&](HostCall& c) { c.SetText(it.HostText()); });                                 \
    }                                                                                               \
    void Class::AddCondExpress(int first, const char* name, int depth) {                            \
        if (Sunk(HostCall::AddCondExpress, first, depth, name)) return;                             \
        HostCall c{HostCall::AddCondExpress};                                                       \
        c.index = first;                                                                            \
        c.group = depth;                                                                            \
        c.SetText(name);                                                                            \
        HostWrite(std::move(c));                                                                    \
    }                                                                                               \
    void Class::EndCondExpress(int index) {                                                         \
        if (Sunk(HostCall::EndCondExpress, index, 0)) return;                                       \
        HostCall c{HostCall::EndCondExpress};                                                       \
        c.index = index;                                                                            \
        HostWrite(std::move(c));                                                                    \
    }                                                                                               \
    bool Class::Linearity(int*, int, int*, int) { return false; }                                   \
    bool Class::Evaluate(double*, double*, int, int) { return false; }                              \
    void Class::AddProcExpression(QX_ProcedureType* procedure, int output, int index, const char* name) { \
        if (Sunk(HostCall::AddProcExpression, index, output, procedure)) return;                    \
        HostCall c{HostCall::AddProcExpression};                                                    \
        c.index = index;                                                                            \
        c.integer = output;                                                                         \
        c.SetText(name);                                                                            \
        c.SetObject(procedure);                                                                     \
        HostWrite(std::move(c));                                                                    \
    }                                                                                               \
    int Class::JacEx(double*, int, int, int) { return 0; }

ZTV_DEFINE_MODEL_EXTENSIONS(QX_ModelTypeEx)
ZTV_DEFINE_MODEL_EXTENSIONS(QX_PortTypeEx)
ZTV_DEFINE_MODEL_EXTENSIONS(QX_StructureTypeEx)

int QX_ModelTypeEx::AddProcCall(QX_ProcedureType* procedure, int group) { return HostAddProcCall(procedure, group); }
int QX_StructureTypeEx::AddProcCall(QX_ProcedureType* procedure, int group) { return HostAddProcCall(procedure, group); }

QX_PortType::~QX_PortType() = default;

QX_AssignStatus QX_StructureType::Assign(QX_Value* value) {
    if (!value) return -1;
    ztv::detail::RecordAssignment(this, "STRUCTURE", *value, true, std::nullopt);
    if (value->kind() == QX_ValueKind::Text) {
        QX_ModelType* named = ztv::FindGlobalStructure(value->text());
        if (!named || !named->ContainerDerivesFrom(QX_DefaultDESCRIPTION())) return -1;
        m_structureName = value->text();
    }
    return ztv::TestHooks().assignStatus.value_or(0);
}
