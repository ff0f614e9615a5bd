#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "recorder_internal.h"
#include "ztvexp/objects.h"
#include "ztvexp/procedure.h"
#include "ztvexp/recorder.h"

using ztv::detail::RecordAssignment;

// ---- COM-style roots -------------------------------------------------------------------------

IUnknown::~IUnknown() = default;
IDispatch::~IDispatch() = default;

// ---- QX_Containable ----------------------------------------------------------------------------

QX_Containable::QX_Containable() = default;
QX_Containable::QX_Containable(const QX_Containable&) : QX_Update() {}
QX_Containable& QX_Containable::operator=(const QX_Containable&) { return *this; }

QX_Containable::~QX_Containable() {
    HostDetach();
    for (QX_Containable* child : m_hostChildren) child->m_hostParent = nullptr;
    if (!m_hostChildren.empty()) ztv::detail::PathsChanged();
}

void QX_Containable::HostRecordExternalsMap(const char* map) {
    m_externalsMap = map ? map : "";
    ztv::detail::NoteExternalsMap(this, m_externalsMap);
}


void QX_Containable::HostAttach(QX_Containable* parent, const char* name) {
    HostDetach();
    m_hostParent = parent;
    m_hostName = name ? name : "";
    if (parent) parent->m_hostChildren.push_back(this);
    ztv::detail::PathsChanged();
}

void QX_Containable::HostDetach() {
    if (!m_hostParent) return;
    auto& siblings = m_hostParent->m_hostChildren;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_hostParent = nullptr;
    ztv::detail::PathsChanged();
}

void QX_Containable::HostDetachChildren() {
    if (m_hostChildren.empty()) return;
    for (QX_Containable* child : m_hostChildren) child->m_hostParent = nullptr;
    m_hostChildren.clear();
    ztv::detail::PathsChanged();
}

void QX_Containable::SetHostKeys(std::vector<KWValue::Member> keys) {
    m_hostKeys = std::move(keys);
    ztv::detail::PathsChanged();
}

void QX_Containable::RecordRegistration(const char* registrar, QX_Containable* owner, const char* name,
                                        const char* description, const char* followed, QX_Direction direction,
                                        bool flag) {
    SetDescription(description);
    HostAttach(owner, name);
    ztv::Registration r;
    r.registrar = registrar;
    r.owner = owner;
    r.member = this;
    r.name = name ? name : "";
    if (description) r.description = description;
    if (followed) r.followed = followed;
    r.direction = direction;
    r.flag = flag;
    ztv::detail::Record(std::move(r));
}

// ---- QX_VarParamProp, QX_Type ---------------------------------------------------------------------

QX_AssignStatus QX_VarParamProp::Assign(QX_Value*) { return ztv::TestHooks().assignStatus.value_or(0); }
void QX_VarParamProp::HostRecordPortType(QX_HostPortType type) {
    m_hostPortType = type;
    m_hasHostPortType = true;
    ztv::detail::NoteHostPortType(this, type);
}

QX_Type::~QX_Type() = default;

QX_Type* QX_Type::AddProperty(QX_Containable* owner, const char* name, const char* description,
                              QX_Direction direction, bool flag) {
    m_direction = direction;
    RecordRegistration("QX_Type", owner, name, description, nullptr, direction, flag);
    return this;
}
QX_Type* QX_Type::AddProperty(QX_Containable* owner, const char* name, const char* description,
                              const char* followed, QX_Direction direction, bool flag) {
    m_direction = direction;
    RecordRegistration("QX_Type", owner, name, description, followed, direction, flag);
    return this;
}

// ---- attributes and assignment -------------------------------------------------------------------

const char* AttributeName(QX_AttributeKind kind) {
    switch (kind) {
    case QX_AttributeKind::Value: return "VALUE";
    case QX_AttributeKind::Spec: return "SPEC";
    case QX_AttributeKind::Lower: return "LOWER";
    case QX_AttributeKind::Upper: return "UPPER";
    case QX_AttributeKind::Record: return "RECORD";
    case QX_AttributeKind::Valid: return "VALID";
    }
    return "?";
}

namespace {
QX_AssignStatus AssignAttribute(QX_VarParam* owner, QX_AttributeKind kind, QX_Value* value) {
    if (!value) return -1;
    const bool outranked = !owner->IsFixed(kind) && owner->Outranked(kind, value->level());
    const bool applied = !owner->IsFixed(kind) && !outranked;
    RecordAssignment(owner, AttributeName(kind), *value, applied, std::nullopt, outranked);
    if (applied && !owner->ApplyAttribute(kind, *value)) return -1;
    if (applied) owner->NoteLevel(kind, value->level());
    return ztv::TestHooks().assignStatus.value_or(0);
}

bool ParseReal(const char* text, double& out) {
    if (!text || !*text) return false;
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end && *end == 0;
}
bool ParseInt(const char* text, int32_t& out) {
    if (!text || !*text) return false;
    char* end = nullptr;
    long long v = std::strtoll(text, &end, 10);
    if (!end || *end || v < INT32_MIN || v > INT32_MAX) return false;
    out = int32_t(v);
    return true;
}
bool ParseBool(const char* text, bool& out) {
    if (!text) return false;
    if (KWValue::CompareCI(text, "true") == 0 || std::strcmp(text, "1") == 0) return out = true, true;
    if (KWValue::CompareCI(text, "false") == 0 || std::strcmp(text, "0") == 0) return out = false, true;
    return false;
}
}  // namespace

QX_AssignStatus QX_Attribute::Assign(QX_Value* value) { return AssignAttribute(m_owner, m_kind, value); }


QX_AssignStatus QX_VarParam::Assign(QX_Value* value) {
    const QX_AssignStatus status = AssignAttribute(this, QX_AttributeKind::Value, value);
    if (status >= 0 && !IsFixed(QX_AttributeKind::Value)) m_defaultAssignment = value->isDefault();
    return status;
}
bool QX_VarParam::ApplyAttribute(QX_AttributeKind, const QX_Value&) { return false; }
bool QX_VarParam::Outranked(QX_AttributeKind kind, unsigned level) const {
    const unsigned k = unsigned(kind);
    return k < kAttributeKinds && m_levelRound[k] == ztv::detail::AssignmentRound() && m_level[k] < level;
}
void QX_VarParam::NoteLevel(QX_AttributeKind kind, unsigned level) {
    const unsigned k = unsigned(kind);
    if (k >= kAttributeKinds) return;
    m_levelRound[k] = ztv::detail::AssignmentRound();
    m_level[k] = level;
}
double QX_VarParam::NumericValue() const { return std::nan(""); }
int QX_VarParam::Integer() const {
    const double v = NumericValue();
    if (std::isnan(v)) return 0;
    if (v <= double(INT32_MIN)) return INT32_MIN;
    if (v >= double(INT32_MAX)) return INT32_MAX;
    return int(v);
}
// The current value changes; how it was assigned does not.
void QX_VarParam::SetCurrentValue(double value) {
    QX_Value v(value, 0u);
    ApplyAttribute(QX_AttributeKind::Value, v);
}
void QX_VarParam::SetCurrentValue(const char* value) {
    QX_Value v(value, 0u);
    ApplyAttribute(QX_AttributeKind::Value, v);
}

// ---- variables -----------------------------------------------------------------------------------

QX_Variable::QX_Variable() {
    m_specAttr.HostAttach(nullptr, "SPEC");
}

void QX_Variable::InitializeSystemAttributes() {
    ztv::detail::NoteInitialisation(this, "QX_Variable");
    AdoptDefaults();
}

bool QX_Variable::ApplyAttribute(QX_AttributeKind kind, const QX_Value& value) {
    if (kind != QX_AttributeKind::Spec) return false;
    if (value.kind() != QX_ValueKind::Spec && value.kind() != QX_ValueKind::Integer) return false;
    m_spec = QX_SpecType(value.integer());
    return true;
}

QX_REALVARIABLE::QX_REALVARIABLE(bool initialise) {
    if (initialise) InitializeSystemAttributes();
}
QX_REALVARIABLE::~QX_REALVARIABLE() = default;
QX_Containable* QX_REALVARIABLE::FindProperty(const char* name) {
    if (KWValue::CompareCI(name, "ISCONNECTED") == 0) return &m_isConnected;
    if (KWValue::CompareCI(name, "ISCONNECTEDASOUTPUT") == 0) return &m_isConnectedAsOutput;
    if (KWValue::CompareCI(name, "ISMATCHED") == 0) return &m_isMatched;
    return QX_Variable::FindProperty(name);
}
const char* QX_REALVARIABLE::QX_ContainerId() { return "VarType REALVARIABLE\tV12"; }

void QX_REALVARIABLE::AdoptDefaults() {
    if (QX_Value* v = QX_DefaultVALUE()) m_value = v->number();
    if (QX_Value* v = QX_DefaultLOWER()) m_lower = v->number();
    if (QX_Value* v = QX_DefaultUPPER()) m_upper = v->number();
    if (QX_Value* v = QX_DefaultSCALE()) m_scale = v->number();
    if (QX_Value* v = QX_DefaultPHYSICALQUANTITY(); v && v->text()) m_quantity = v->text();
    if (QX_Value* v = QX_DefaultBASEUOMNAME(); v && v->text()) m_unit = v->text();
}

bool QX_REALVARIABLE::ApplyAttribute(QX_AttributeKind kind, const QX_Value& value) {
    if (kind == QX_AttributeKind::Spec) return QX_Variable::ApplyAttribute(kind, value);
    if (kind == QX_AttributeKind::Record) {
        if (value.kind() != QX_ValueKind::Bool) return false;
        m_record = value.logical();
        return true;
    }
    double n = value.number();
    if (std::isnan(n) && value.kind() != QX_ValueKind::Real) return false;
    switch (kind) {
    case QX_AttributeKind::Value: m_value = n; return true;
    case QX_AttributeKind::Lower: m_lower = n; return true;
    case QX_AttributeKind::Upper: m_upper = n; return true;
    default: return false;
    }
}

bool QX_REALVARIABLE::SetFromText(QX_AttributeKind kind, const char* text) {
    if (kind == QX_AttributeKind::Spec) {
        int32_t s;
        if (!ParseInt(text, s)) return false;
        m_spec = QX_SpecType(s);
        return true;
    }
    double d;
    if (!ParseReal(text, d)) return false;
    switch (kind) {
    case QX_AttributeKind::Value: m_value = d; return true;
    case QX_AttributeKind::Lower: m_lower = d; return true;
    case QX_AttributeKind::Upper: m_upper = d; return true;
    default: return false;
    }
}

// ---- parameters ----------------------------------------------------------------------------------

QX_REALPARAMETER::QX_REALPARAMETER(bool initialise) {
    if (initialise) InitializeSystemAttributes();
}
QX_REALPARAMETER::~QX_REALPARAMETER() = default;
const char* QX_REALPARAMETER::QX_ContainerId() { return "ParamType REALPARAMETER\tV12"; }
void QX_REALPARAMETER::InitializeSystemAttributes() {
    ztv::detail::NoteInitialisation(this, "QX_REALPARAMETER");
    if (QX_Value* v = QX_DefaultVALUE()) m_value = v->number();
    if (QX_Value* v = QX_DefaultLOWER()) m_lower = v->number();
    if (QX_Value* v = QX_DefaultUPPER()) m_upper = v->number();
    if (QX_Value* v = QX_DefaultPHYSICALQUANTITY(); v && v->text()) m_quantity = v->text();
    if (QX_Value* v = QX_DefaultBASEUOMNAME(); v && v->text()) m_unit = v->text();
    if (const char* d = QX_DefaultDESCRIPTION()) SetDescription(d);
}
bool QX_REALPARAMETER::ApplyAttribute(QX_AttributeKind kind, const QX_Value& value) {
    double n = value.number();
    if (std::isnan(n) && value.kind() != QX_ValueKind::Real) return false;
    switch (kind) {
    case QX_AttributeKind::Value: m_value = n; return true;
    case QX_AttributeKind::Lower: m_lower = n; return true;
    case QX_AttributeKind::Upper: m_upper = n; return true;
    default: return false;
    }
}
bool QX_REALPARAMETER::SetFromText(QX_AttributeKind kind, const char* text) {
    double d;
    if (kind != QX_AttributeKind::Value || !ParseReal(text, d)) return false;
    m_value = d;
    return true;
}

// The host's own value for a plain integer parameter is 1: a type that wants 0 says so (as the
// reaction configuration's counts do).
QX_INTEGERPARAMETER::QX_INTEGERPARAMETER(bool initialise) {
    m_value = 1;
    if (initialise) InitializeSystemAttributes();
}
QX_INTEGERPARAMETER::~QX_INTEGERPARAMETER() = default;
const char* QX_INTEGERPARAMETER::QX_ContainerId() { return "ParamType INTEGERPARAMETER\tV12"; }
void QX_INTEGERPARAMETER::InitializeSystemAttributes() {
    ztv::detail::NoteInitialisation(this, "QX_INTEGERPARAMETER");
    if (QX_Value* v = QX_DefaultVALUE()) m_value = int32_t(v->number());
    if (QX_Value* v = QX_DefaultLOWER()) m_lower = int32_t(v->number());
    if (QX_Value* v = QX_DefaultUPPER()) m_upper = int32_t(v->number());
}
bool QX_INTEGERPARAMETER::ApplyAttribute(QX_AttributeKind kind, const QX_Value& value) {
    if (value.kind() != QX_ValueKind::Integer && value.kind() != QX_ValueKind::Real) return false;
    int32_t n = int32_t(value.number());
    switch (kind) {
    case QX_AttributeKind::Value: m_value = n; return true;
    case QX_AttributeKind::Lower: m_lower = n; return true;
    case QX_AttributeKind::Upper: m_upper = n; return true;
    default: return false;
    }
}
bool QX_INTEGERPARAMETER::SetFromText(QX_AttributeKind kind, const char* text) {
    int32_t v;
    if (kind != QX_AttributeKind::Value || !ParseInt(text, v)) return false;
    m_value = v;
    return true;
}

QX_STRINGPARAMETER::QX_STRINGPARAMETER(bool initialise) {
    if (initialise) InitializeSystemAttributes();
}
QX_STRINGPARAMETER::~QX_STRINGPARAMETER() = default;
const char* QX_STRINGPARAMETER::QX_ContainerId() { return "ParamType STRINGPARAMETER\tV12"; }
void QX_STRINGPARAMETER::InitializeSystemAttributes() {
    ztv::detail::NoteInitialisation(this, "QX_STRINGPARAMETER");
    if (QX_Value* v = QX_DefaultVALUE()) {
        m_null = v->text() == nullptr;
        m_value = v->text() ? v->text() : "";
    }
    if (QX_Value* v = QX_DefaultVALID(); v && v->set()) m_valid = QX_SetValue(*v->set());
}
bool QX_STRINGPARAMETER::ApplyAttribute(QX_AttributeKind kind, const QX_Value& value) {
    if (kind == QX_AttributeKind::Valid) {
        if (!value.set()) return false;
        m_valid = QX_SetValue(*value.set());
        return true;
    }
    if (kind != QX_AttributeKind::Value || value.kind() != QX_ValueKind::Text) return false;
    m_null = value.text() == nullptr;
    m_value = value.text() ? value.text() : "";
    return true;
}
bool QX_STRINGPARAMETER::SetFromText(QX_AttributeKind kind, const char* text) {
    if (kind != QX_AttributeKind::Value || !text) return false;
    m_null = false;
    m_value = text;
    return true;
}

QX_LOGICALPARAMETER::QX_LOGICALPARAMETER(bool) {}
QX_LOGICALPARAMETER::~QX_LOGICALPARAMETER() = default;
bool QX_LOGICALPARAMETER::ApplyAttribute(QX_AttributeKind kind, const QX_Value& value) {
    if (kind != QX_AttributeKind::Value) return false;
    if (value.kind() == QX_ValueKind::Bool) m_value = value.logical();
    else if (value.kind() == QX_ValueKind::Integer) m_value = value.integer() != 0;
    else return false;
    return true;
}
bool QX_LOGICALPARAMETER::SetFromText(QX_AttributeKind kind, const char* text) {
    return kind == QX_AttributeKind::Value && ParseBool(text, m_value);
}

// ---- sets ----------------------------------------------------------------------------------------

namespace {
std::atomic<uint64_t> g_setsGeneration{1};
void SetsChanged() { g_setsGeneration.fetch_add(1, std::memory_order_relaxed); }
}  // namespace

uint64_t ztv::SetsGeneration() { return g_setsGeneration.load(std::memory_order_relaxed); }

QX_Set::~QX_Set() { SetsChanged(); }

bool QX_Set::ApplyAttribute(QX_AttributeKind kind, const QX_Value& value) {
    if (kind != QX_AttributeKind::Value || !value.set()) return false;
    if (!(m_set == *value.set())) ++ztv::Recorder().setChanges;
    m_set = QX_SetValue(*value.set());
    SetsChanged();
    return true;
}
bool QX_Set::SetFromText(QX_AttributeKind kind, const char* text) {
    if (kind != QX_AttributeKind::Value) return false;
    // A comma-separated list of members; integers stay integers in an integer set.
    QX_SetValue s;
    bool integers = dynamic_cast<QX_INTEGERSET*>(this) != nullptr;
    std::string all = text ? text : "";
    size_t start = 0;
    while (!all.empty() && start <= all.size()) {
        size_t comma = all.find(',', start);
        std::string item = all.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (integers) {
            int32_t n;
            if (!ParseInt(item.c_str(), n)) return false;
            s += n;
        } else {
            s += item.c_str();
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    m_set = s;
    SetsChanged();
    return true;
}
void QX_Set::HostSetContents(const KWValue& value) {
    m_set = QX_SetValue(value);
    SetsChanged();
}

QX_STRINGSET::QX_STRINGSET(bool) {}
const char* QX_STRINGSET::QX_ContainerId() { return "SetType STRINGSET\tV12"; }
QX_INTEGERSET::QX_INTEGERSET() = default;

namespace {
// What the host holds for the run a thread drives: named lists and the options of every list. Lists
// are looked up when a list's name changes, not per read: a generation, shared by every thread, tells
// a named list to look again.
struct RunLists {
    std::vector<std::pair<std::string, QX_SetValue>> named;
    std::optional<QX_SetValue> components;
    QX_ComponentListOptionArray options;
};
RunLists& Run() { return ztv::detail::PerThread<RunLists>::Get(); }
std::atomic<uint64_t> g_listGeneration{1};
}  // namespace

void ztv::detail::ClearRunLists() {
    RunLists& run = Run();
    run.named.clear();
    run.components.reset();
    run.options.HostClearOptions();
    g_listGeneration.fetch_add(1, std::memory_order_relaxed);
}

void ztv::SetComponentList(const char* name, const KWValue& components) {
    RunLists& run = Run();
    const std::string key = name ? name : "";
    auto at = std::find_if(run.named.begin(), run.named.end(),
                           [&](const auto& list) { return KWValue::CompareCI(list.first.c_str(), key.c_str()) == 0; });
    if (at != run.named.end()) at->second = QX_SetValue(components);
    else run.named.emplace_back(key, QX_SetValue(components));
    g_listGeneration.fetch_add(1, std::memory_order_relaxed);
}

void ztv::SetRunComponents(const KWValue& components) {
    Run().components = QX_SetValue(components);
    g_listGeneration.fetch_add(1, std::memory_order_relaxed);
}

const QX_SetValue* ztv::FindComponentList(const char* name) {
    if (!name) return nullptr;
    RunLists& run = Run();
    for (const auto& [n, list] : run.named)
        if (KWValue::CompareCI(n.c_str(), name) == 0) return &list;
    return run.components ? &*run.components : nullptr;
}

void ztv::SetComponentListOption(const char* name, const KWValue& value) { Run().options.HostSetOption(name, value); }

QX_COMPONENTLISTNAME::QX_COMPONENTLISTNAME(bool initialise) : QX_STRINGPARAMETER(initialise) {
    m_components.HostAttach(nullptr, "Components");
    NameChanged();
}

QX_STRINGSET& QX_COMPONENTLISTNAME::Components() {
    if (m_named && m_namedGeneration != g_listGeneration.load(std::memory_order_relaxed)) NameChanged();
    return m_components;
}

bool QX_COMPONENTLISTNAME::ApplyAttribute(QX_AttributeKind kind, const QX_Value& value) {
    // Each round assigns the name again: the same name over the same lists changes nothing.
    const char* was = HostText();
    const bool same = m_named && m_namedGeneration == g_listGeneration.load(std::memory_order_relaxed) &&
                      value.kind() == QX_ValueKind::Text && value.text() && was && std::strcmp(was, value.text()) == 0;
    if (!QX_STRINGPARAMETER::ApplyAttribute(kind, value)) return false;
    if (kind == QX_AttributeKind::Value && !same) NameChanged();
    return true;
}

bool QX_COMPONENTLISTNAME::SetFromText(QX_AttributeKind kind, const char* text) {
    if (!QX_STRINGPARAMETER::SetFromText(kind, text)) return false;
    if (kind == QX_AttributeKind::Value) NameChanged();
    return true;
}

void QX_COMPONENTLISTNAME::NameChanged() {
    const char* name = HostText();
    const bool named = name && *name;
    if (named) {
        if (!m_named) m_unnamed = QX_SetValue(m_components.HostValue());
        m_namedGeneration = g_listGeneration.load(std::memory_order_relaxed);
        const QX_SetValue* list = ztv::FindComponentList(name);
        if (list) m_components.HostSetContents(*list);
        else m_components.HostSetContents(QX_SetValue());
    } else if (m_named) {
        m_components.HostSetContents(m_unnamed);
        m_unnamed = QX_SetValue();
    }
    m_named = named;
}

namespace {
thread_local QX_COMPONENTLISTNAME* t_propertiesList = nullptr;
}

void QX_COMPONENTLISTNAME::BeginPropertiesCall() {
    ++m_propertiesCalls.begun;
    m_outerPropertiesList = t_propertiesList;
    t_propertiesList = this;
}
void QX_COMPONENTLISTNAME::EndPropertiesCall() {
    ++m_propertiesCalls.ended;
    if (t_propertiesList == this) t_propertiesList = m_outerPropertiesList;
}

int32_t ztv::PropertiesComponentCount() {
    return t_propertiesList ? int32_t(t_propertiesList->Components().HostValue().members().size()) : -1;
}
const char* ztv::PropertiesComponent(int32_t k) {
    if (k < 0 || k >= PropertiesComponentCount()) return nullptr;
    return t_propertiesList->Components().HostValue().members()[size_t(k)].text.c_str();
}

const std::vector<KWValue::Member>* ztv::PropertiesComponents() {
    return t_propertiesList ? &t_propertiesList->Components().v().members() : nullptr;
}

const QX_SetValue* ztv::PropertiesOption(const char* name) {
    return t_propertiesList ? &t_propertiesList->Options()(name).HostValue() : nullptr;
}

const QX_ComponentListOption* QX_ComponentListOptionArray::Find(const char* name) const {
    for (const auto& [n, option] : m_options)
        if (KWValue::CompareCI(n.c_str(), name) == 0) return &option;
    return nullptr;
}

// The list's own option, else the one every list of the run has.
const QX_ComponentListOption& QX_ComponentListOptionArray::operator()(const char* name) const {
    if (const QX_ComponentListOption* own = Find(name)) return *own;
    if (this != &Run().options)
        if (const QX_ComponentListOption* run = Run().options.Find(name)) return *run;
    return m_absent;
}

void QX_ComponentListOptionArray::HostSetOption(const char* name, const KWValue& value) {
    QX_ComponentListOption option;
    option.m_value = QX_SetValue(value);
    for (auto& [n, o] : m_options)
        if (KWValue::CompareCI(n.c_str(), name) == 0) {
            o = std::move(option);
            return;
        }
    m_options.emplace_back(name ? name : "", std::move(option));
}
