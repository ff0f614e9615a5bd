#include "recorder_internal.h"
#include "ztvexp/arrays.h"

const char* QX_Matrix::QX_ContainerId() { return "Matrix ARRAY\tV12"; }
const char* QX_Matrix::QX_DefaultDESCRIPTION() const { return QX_ContainerId(); }
bool QX_Matrix::ContainerDerivesFrom(const char* id) { return id && KWValue::CompareCI(id, QX_ContainerId()) == 0; }
bool QX_Matrix::IsAnArray() const { return true; }
int QX_Matrix::PortCount(bool) const { return 0; }
QX_Type* QX_Matrix::GetPort(int&, bool) { return nullptr; }
int QX_Matrix::JacPattern(int64_t*&, int64_t*&, QX_EquationType**) { return 0; }
int QX_Matrix::Jacobian(double*, int, int) { return 0; }
int QX_Matrix::Residuals(double*, int, int) { return 0; }

KWValue::Member TextKey(const char* key) { return KWValue::Member{false, 0, key ? key : ""}; }
KWValue::Member IntegerKey(int key) { return KWValue::Member{true, key, {}}; }

namespace {
bool SameKeys(const std::vector<KWValue::Member>& a, const std::vector<KWValue::Member>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].isInteger != b[i].isInteger) return false;
        if (a[i].isInteger ? a[i].number != b[i].number : a[i].text != b[i].text) return false;
    }
    return true;
}
}  // namespace

QX_KeyedBase::QX_KeyedBase(const QX_KeyedBase& other) : QX_Matrix(other) {}
QX_KeyedBase::QX_KeyedBase(QX_KeyedBase&& other) noexcept : QX_Matrix(other) { Adopt(std::move(other.m_elements)); }
QX_KeyedBase& QX_KeyedBase::operator=(const QX_KeyedBase& other) {
    if (this != &other) Clear();
    return *this;
}
QX_KeyedBase& QX_KeyedBase::operator=(QX_KeyedBase&& other) noexcept {
    if (this != &other) {
        Clear();
        Adopt(std::move(other.m_elements));
    }
    return *this;
}
QX_KeyedBase::~QX_KeyedBase() { Clear(); }

void QX_KeyedBase::Adopt(std::vector<Slot>&& slots) {
    m_elements = std::move(slots);
    slots.clear();
    for (Slot& s : m_elements) s.element->HostAttach(this, m_hostName.c_str());
}

int QX_KeyedBase::NewElements() { return Count(); }

int QX_KeyedBase::PortCount(bool) const {
    int n = 0;
    for (const Slot& s : m_elements)
        if (s.element->IsAPort()) ++n;
    return n;
}

QX_Type* QX_KeyedBase::GetPort(int& index, bool) {
    for (Slot& s : m_elements) {
        if (!s.element->IsAPort()) continue;
        if (index == 0) return s.element;
        --index;
    }
    return nullptr;
}

QX_Type* QX_KeyedBase::FindKeys(std::initializer_list<KWValue::Member> keys) const {
    std::vector<KWValue::Member> wanted(keys);
    for (const Slot& s : m_elements)
        if (SameKeys(s.keys, wanted)) return s.element;
    return nullptr;
}

void QX_KeyedBase::Resize(std::initializer_list<const KWValue*> sets) {
    // Every combination of members, the first key varying slowest.
    std::vector<std::vector<KWValue::Member>> combos{{}};
    for (const KWValue* set : sets) {
        std::vector<std::vector<KWValue::Member>> next;
        for (const auto& prefix : combos)
            for (const KWValue::Member& m : set->members()) {
                next.push_back(prefix);
                next.back().push_back(m);
            }
        combos = std::move(next);
    }
    uint64_t changes = 0;
    std::vector<Slot> kept;
    kept.reserve(combos.size());
    for (auto& keys : combos) {
        auto it = m_elements.begin();
        while (it != m_elements.end() && !SameKeys(it->keys, keys)) ++it;
        if (it != m_elements.end()) {
            kept.push_back(std::move(*it));
            m_elements.erase(it);
            continue;
        }
        QX_Type* element = NewElement();
        if (!element) continue;   // the allocator refused: the element stays missing
        element->HostAttach(this, m_hostName.c_str());
        element->SetHostKeys(keys);
        kept.push_back(Slot{std::move(keys), element});
        ++changes;
    }
    changes += m_elements.size();
    Clear();
    m_elements = std::move(kept);
    if (changes) ztv::detail::NoteResize(changes);
}

void QX_KeyedBase::Clear() {
    std::vector<Slot> gone = std::move(m_elements);
    m_elements.clear();
    for (Slot& s : gone) delete s.element;
}

QX_Type* QX_BASE_S::CreateMissingArrayElement(const char*) { return nullptr; }

QX_MULTIPORT_BaseType::QX_MULTIPORT_BaseType() { m_connections.HostAttach(nullptr, "Connections"); }
QX_MULTIPORT_BaseType::~QX_MULTIPORT_BaseType() = default;
const char* QX_MULTIPORT_BaseType::QX_ContainerId() { return "Port MULTIPORT\tV12"; }
const char* QX_MULTIPORT_BaseType::QX_DefaultDESCRIPTION() const { return QX_ContainerId(); }
bool QX_MULTIPORT_BaseType::ContainerDerivesFrom(const char* id) {
    return id && KWValue::CompareCI(id, QX_ContainerId()) == 0;
}
bool QX_MULTIPORT_BaseType::IsAMultiport() const { return true; }
bool QX_MULTIPORT_BaseType::Connect(const char*, bool) { return true; }
bool QX_MULTIPORT_BaseType::Disconnect(const char* name, bool) {
    QX_SetValue rest(m_connections.v());
    rest -= QX_StrSetValue(name ? (std::string(name) + "\"").c_str() : nullptr);
    m_connections.HostSetContents(rest);
    ResizeConnections();
    return true;
}

bool QX_MULTIPORT_BaseType::Connections::ApplyAttribute(QX_AttributeKind kind, const QX_Value& value) {
    if (!QX_STRINGSET::ApplyAttribute(kind, value)) return false;
    m_owner->ResizeConnections();
    return true;
}

void QX_MULTIPORT_BaseType::ResizeConnections() {
    if (auto* array = dynamic_cast<QX_BASE_S*>(FindProperty("CONNECTION"))) array->SetDim(m_connections);
}
