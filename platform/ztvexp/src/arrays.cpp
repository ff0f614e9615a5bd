#include "recorder_internal.h"
#include "ztvexp/arrays.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>

const char* QX_Matrix::QX_ContainerId() { return "Matrix ARRAY\tV12"; }
QX_Matrix::~QX_Matrix() = default;

namespace {
QX_Key View(const KWValue::Member& m) { return {m.isInteger, m.number, m.text}; }
QX_Key View(const QX_Key& k) { return k; }

template <class K>
bool SameKeys(const std::vector<KWValue::Member>& a, const K* b, size_t n) {
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        const QX_Key k = View(b[i]);
        if (a[i].isInteger != k.isInteger || (k.isInteger ? a[i].number != k.number : a[i].text != k.text)) return false;
    }
    return true;
}
// Member keys and looked-up keys hash alike.
template <class K>
size_t HashKeys(const K* keys, size_t n) {
    size_t h = n;
    for (size_t i = 0; i < n; ++i) {
        const QX_Key key = View(keys[i]);
        const size_t k = key.isInteger ? std::hash<int64_t>{}(key.number) : std::hash<std::string_view>{}(key.text);
        h ^= k + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    }
    return h;
}

using Index = std::vector<std::pair<size_t, size_t>>;
// Slots by the hash of their keys, built whole before it replaces an index.
template <class Slots>
Index IndexOf(const Slots& slots) {
    Index index(slots.size());
    for (size_t i = 0; i < slots.size(); ++i) index[i] = {HashKeys(slots[i].keys.data(), slots[i].keys.size()), i};
    std::sort(index.begin(), index.end());
    return index;
}
// The slots whose keys have the hash.
std::pair<Index::const_iterator, Index::const_iterator> WithHash(const Index& index, size_t hash) {
    return std::equal_range(index.begin(), index.end(), std::pair<size_t, size_t>{hash, 0},
                            [](const auto& a, const auto& b) { return a.first < b.first; });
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
    Reindex();
}

void QX_KeyedBase::Reindex() { m_index = IndexOf(m_elements); }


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

QX_Type* QX_KeyedBase::FindKeys(std::initializer_list<QX_Key> keys) const { return FindKeys(keys.begin(), keys.size()); }

QX_Type* QX_KeyedBase::FindKeys(const QX_Key* keys, size_t n) const {
    // Models mostly walk an array in key order: the element after the last one found comes first.
    const size_t hint = m_hint.load(std::memory_order_relaxed);
    for (size_t at : {hint + 1, hint})
        if (at < m_elements.size() && SameKeys(m_elements[at].keys, keys, n)) {
            m_hint.store(at, std::memory_order_relaxed);
            return m_elements[at].element;
        }
    auto [first, last] = WithHash(m_index, HashKeys(keys, n));
    for (; first != last; ++first) {
        const Slot& s = m_elements[first->second];
        if (SameKeys(s.keys, keys, n)) {
            m_hint.store(first->second, std::memory_order_relaxed);
            return s.element;
        }
    }
    return nullptr;
}

bool QX_KeyedBase::Holds(std::initializer_list<const KWValue*> sets) const {
    constexpr size_t kMostKeys = 8;
    if (sets.size() > kMostKeys) return false;
    size_t total = 1;
    for (const KWValue* set : sets) total *= set->members().size();
    if (total != m_elements.size()) return false;
    // The combinations walked as Resize makes them, the last key varying fastest.
    size_t at[kMostKeys] = {};
    for (const Slot& s : m_elements) {
        if (!s.element || s.keys.size() != sets.size()) return false;
        size_t k = 0;
        for (const KWValue* set : sets) {
            const KWValue::Member& m = set->members()[at[k]];
            const KWValue::Member& held = s.keys[k];
            if (m.isInteger != held.isInteger || m.number != held.number || m.text != held.text) return false;
            ++k;
        }
        for (k = sets.size(); k-- > 0;) {
            if (++at[k] < sets.begin()[k]->members().size()) break;
            at[k] = 0;
        }
    }
    return true;
}

void QX_KeyedBase::Resize(std::initializer_list<const KWValue*> sets) {
    // The host sizes every array again in each round of its assignments: one that holds its
    // combinations already keeps them, without building them again.
    if (Holds(sets)) return;
    // Every combination of members, the first key varying slowest.
    // Each list of keys is made at its full length, each level's lists at their count.
    std::vector<std::vector<KWValue::Member>> combos{{}};
    for (const KWValue* set : sets) {
        std::vector<std::vector<KWValue::Member>> next;
        next.reserve(combos.size() * set->members().size());
        for (const auto& prefix : combos)
            for (const KWValue::Member& m : set->members()) {
                std::vector<KWValue::Member>& keys = next.emplace_back();
                keys.reserve(sets.size());
                keys.insert(keys.end(), prefix.begin(), prefix.end());
                keys.push_back(m);
            }
        combos = std::move(next);
    }
    // Until the new slots and their index are complete the array is untouched, and the elements made
    // for it are owned here: an exception on the way leaves the array as it was and nothing lost.
    uint64_t changes = 0;
    std::vector<Slot> kept;
    kept.reserve(combos.size());
    std::vector<std::unique_ptr<QX_Type>> made;
    made.reserve(combos.size());
    std::vector<size_t> taken;   // the slots of m_elements whose elements stay
    taken.reserve(combos.size());
    for (auto& keys : combos) {
        // An existing element with these keys is kept.
        const Slot* existing = nullptr;
        auto [first, last] = WithHash(m_index, HashKeys(keys.data(), keys.size()));
        for (; first != last && !existing; ++first) {
            const Slot& s = m_elements[first->second];
            if (s.element && SameKeys(s.keys, keys.data(), keys.size())) existing = &s;
        }
        if (existing) {
            kept.push_back(Slot{std::move(keys), existing->element});
            taken.push_back(size_t(existing - m_elements.data()));
            continue;
        }
        std::unique_ptr<QX_Type> element(NewElement());
        if (!element) continue;   // the allocator refused: the element stays missing
        element->HostAttach(this, m_hostName.c_str());
        element->SetHostKeys(keys);
        kept.push_back(Slot{std::move(keys), element.get()});
        made.push_back(std::move(element));
        ++changes;
    }
    Index index = IndexOf(kept);
    // Nothing from here on throws.
    for (size_t t : taken) m_elements[t].element = nullptr;
    for (std::unique_ptr<QX_Type>& element : made) static_cast<void>(element.release());
    for (const Slot& s : m_elements) changes += s.element != nullptr;
    Clear();
    m_elements = std::move(kept);
    m_index = std::move(index);
    if (changes) ztv::detail::NoteResize(changes);
}

void QX_KeyedBase::Clear() {
    std::vector<Slot> gone = std::move(m_elements);
    m_elements.clear();
    m_index.clear();
    // Where the elements are all the children (an array going away), they leave together; nothing
    // here allocates, as a sizing that replaces them relies on.
    size_t elements = 0;
    for (const Slot& s : gone) elements += s.element && s.element->HostParent() == this;
    if (elements == HostChildren().size()) HostDetachChildren();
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
    QX_SetValue rest(m_connections.HostValue());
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
