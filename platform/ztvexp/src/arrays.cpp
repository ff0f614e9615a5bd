#include "recorder_internal.h"
#include "ztvexp/arrays.h"

const char* QX_Matrix::QX_ContainerId() { return "Matrix ARRAY\tV12"; }
const char* QX_Matrix::QX_DefaultDESCRIPTION() const { return QX_ContainerId(); }
bool QX_Matrix::ContainerDerivesFrom(const char* id) { return id && KWValue::CompareCI(id, QX_ContainerId()) == 0; }
bool QX_Matrix::IsAnArray() const { return true; }
int QX_Matrix::PortCount(bool) const { return 0; }
QX_Type* QX_Matrix::GetPort(int&, bool) { return nullptr; }

QX_KeyedBase::~QX_KeyedBase() { Clear(); }

int QX_KeyedBase::NewElements() { return Count(); }

namespace {
bool SameKey(const KWValue::Member& a, const KWValue::Member& b) {
    if (a.isInteger != b.isInteger) return false;
    return a.isInteger ? a.number == b.number : a.text == b.text;
}
}  // namespace

QX_Type* QX_KeyedBase::FindMember(const KWValue::Member& key) const {
    for (const Slot& s : m_elements)
        if (SameKey(s.key, key)) return s.element;
    return nullptr;
}

void QX_KeyedBase::Resize(const KWValue& keys) {
    uint64_t changes = 0;
    std::vector<Slot> next;
    next.reserve(keys.members().size());
    for (const KWValue::Member& key : keys.members()) {
        auto it = m_elements.begin();
        while (it != m_elements.end() && !SameKey(it->key, key)) ++it;
        if (it != m_elements.end()) {
            next.push_back(*it);
            m_elements.erase(it);
            continue;
        }
        QX_Type* element = NewElement();
        if (!element) continue;   // the allocator refused: the element stays missing
        element->HostAttach(this, m_hostName.c_str());
        element->SetHostKey(key);
        next.push_back(Slot{key, element});
        ++changes;
    }
    changes += m_elements.size();
    Clear();
    m_elements = std::move(next);
    if (changes) ztv::detail::NoteResize(changes);
}

void QX_KeyedBase::Clear() {
    for (Slot& s : m_elements) delete s.element;
    m_elements.clear();
}

QX_Type* QX_BASE_S::Find(const char* key) const {
    if (!key) return nullptr;
    return FindMember(KWValue::Member{false, 0, key});
}
QX_Type* QX_BASE_S::CreateMissingArrayElement(const char*) { return nullptr; }

QX_Type* QX_BASE_I::Find(int key) const { return FindMember(KWValue::Member{true, key, {}}); }
