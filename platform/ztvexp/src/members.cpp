#include "ztvexp/members.h"

#include <map>
#include <new>
#include <string>

#include "recorder_internal.h"
#include "ztvexp/alloc.h"

// ---- references and globals -------------------------------------------------------------------------

QX_ExternalBase::QX_ExternalBase(QX_Containable* target) : m_link(target) {}
QX_ExternalBase::QX_ExternalBase(const QX_ExternalBase& other) : QX_Containable(other), m_link(other.m_link) {}
QX_ExternalBase& QX_ExternalBase::operator=(const QX_ExternalBase& other) {
    QX_Containable::operator=(other);
    m_link = other.m_link;
    return *this;
}
QX_ExternalBase::~QX_ExternalBase() = default;
void* QX_ExternalBase::AllocateMember(size_t size) {
    if (void* block = MyAllocate(size)) return block;
    throw std::bad_alloc();
}
void QX_ExternalBase::FreeMember(void* block) noexcept { MyFree(block); }
void QX_ExternalBase::ReportUnlinked() const {
    throw ztv::UnlinkedMember("reference member \"" + HostName() + "\" is not linked");
}
QX_ExternalBase* QX_ExternalBase::AddProperty(QX_Containable* owner, const char* name, const char* description,
                                              QX_Direction direction, bool flag) {
    RecordRegistration("QX_ExternalBase", owner, name, description, nullptr, direction, flag);
    return this;
}

QX_GlobalBase::QX_GlobalBase(QX_Containable* target) : m_link(target) {}
QX_GlobalBase& QX_GlobalBase::operator=(const QX_GlobalBase& other) {
    QX_Containable::operator=(other);
    m_link = other.m_link;
    return *this;
}
QX_GlobalBase::~QX_GlobalBase() = default;
QX_GlobalBase* QX_GlobalBase::AddProperty(QX_Containable* owner, const char* name, const char* description,
                                          QX_Direction direction, bool flag) {
    RecordRegistration("QX_GlobalBase", owner, name, description, nullptr, direction, flag);
    return this;
}

// ---- structure references and replaceable members ---------------------------------------------------

// Both start as string parameters without their system attributes: a replaceable member completes
// itself; a structure reference holds the empty name until the host gives it one.
QX_GlobalStructureRefBase::QX_GlobalStructureRefBase(QX_ModelType* structure)
    : QX_STRINGPARAMETER(false), m_structure(structure) {
    m_null = false;
}
QX_GlobalStructureRefBase& QX_GlobalStructureRefBase::operator=(const QX_GlobalStructureRefBase& other) {
    m_value = other.m_value;
    m_null = other.m_null;
    m_structure = other.m_structure;
    return *this;
}
QX_GlobalStructureRefBase::~QX_GlobalStructureRefBase() = default;
QX_GlobalStructureRefBase* QX_GlobalStructureRefBase::AddProperty(QX_Containable* owner, const char* name,
                                                                  const char* description, QX_Direction direction,
                                                                  bool flag) {
    m_direction = direction;
    RecordRegistration("QX_GlobalStructureRefBase", owner, name, description, nullptr, direction, flag);
    return this;
}
QX_ModelType* QX_GlobalStructureRefBase::Dereference() const {
    QX_ModelType* named = ztv::FindGlobalStructure(HostText());
    if (!named) return m_structure;
    // A structure assigned another one's name stands for that one.
    auto* structure = dynamic_cast<QX_StructureType*>(named);
    if (structure && KWValue::CompareCI(structure->v(), HostText()) != 0)
        if (QX_ModelType* other = ztv::FindGlobalStructure(structure->v())) return other;
    return named;
}
void QX_GlobalStructureRefBase::RemoveActivityAndCancelDependencyForPropertiesControlledBy(QX_IncrementalUpdate*) {}

QX_VirtualBase::QX_VirtualBase(QX_Type* held) : QX_STRINGPARAMETER(false), m_link(held) {}
QX_VirtualBase& QX_VirtualBase::operator=(const QX_VirtualBase& other) {
    m_value = other.m_value;
    m_null = other.m_null;
    m_link = other.m_link;
    return *this;
}
QX_VirtualBase::~QX_VirtualBase() = default;
QX_VirtualBase* QX_VirtualBase::AddProperty(QX_Containable* owner, const char* name, const char* description,
                                            QX_Direction direction, bool flag) {
    m_direction = direction;
    RecordRegistration("QX_VirtualBase", owner, name, description, nullptr, direction, flag);
    return this;
}

// ---- the host's own reference members ---------------------------------------------------------------

#define ZTV_HOST_EXTERNAL_DEFINE(T)                                                                \
    QX_External<T>::QX_External() : QX_ExternalBase(nullptr) {}                                    \
    QX_External<T>::QX_External(const QX_External& other) : QX_ExternalBase(other) {}              \
    QX_External<T>::QX_External(QX_External&& other) noexcept : QX_ExternalBase(other) {}          \
    QX_External<T>& QX_External<T>::operator=(const QX_External& other) {                          \
        QX_ExternalBase::operator=(other);                                                         \
        return *this;                                                                              \
    }                                                                                              \
    QX_External<T>& QX_External<T>::operator=(QX_External&& other) noexcept {                      \
        QX_ExternalBase::operator=(other);                                                         \
        return *this;                                                                              \
    }                                                                                              \
    QX_External<T>::~QX_External() = default;                                                      \
    T& QX_External<T>::operator*() {                                                               \
        QX_Containable* link = ExternalLink();                                                     \
        if (!link) ReportUnlinked();                                                               \
        return *static_cast<T*>(link);                                                             \
    }                                                                                              \
    const char* QX_External<T>::ExternalTypeName() { return T::QX_ContainerId(); }
ZTV_HOST_EXTERNAL_DEFINE(QX_REALPARAMETER)
ZTV_HOST_EXTERNAL_DEFINE(QX_INTEGERPARAMETER)
ZTV_HOST_EXTERNAL_DEFINE(QX_STRINGPARAMETER)
ZTV_HOST_EXTERNAL_DEFINE(QX_STRINGSET)

ztv::UnlinkedMember::~UnlinkedMember() = default;

// ---- global structures --------------------------------------------------------------------------------

namespace ztv {
namespace {
// Looked up by the caller's text as it is: finding or forgetting a name makes nothing, so a host
// short of memory can still take its names back.
struct Caseless {
    using is_transparent = void;
    static const char* Text(const std::string& s) { return s.c_str(); }
    static const char* Text(const char* s) { return s; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        return KWValue::CompareCI(Text(a), Text(b)) < 0;
    }
};
// The structures of the run a thread drives.
using Structures = std::map<std::string, QX_ModelType*, Caseless>;
Structures& TheStructures() { return detail::PerThread<Structures>::Get(); }
}  // namespace

void NameGlobalStructure(const char* name, QX_ModelType* structure) {
    if (!name) return;
    Structures& s = TheStructures();
    if (auto* instance = dynamic_cast<QX_StructureType*>(structure); instance && !*instance->v())
        instance->HostInstanceName(name);
    if (structure) s[name] = structure;
    else if (auto it = s.find(name); it != s.end()) s.erase(it);
}

QX_ModelType* FindGlobalStructure(const char* name) {
    if (!name || !*name) return nullptr;
    const Structures& s = TheStructures();
    auto it = s.find(name);
    return it == s.end() ? nullptr : it->second;
}

void ClearGlobalStructures() {
    TheStructures().clear();
}
}  // namespace ztv
