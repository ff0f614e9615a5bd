#include "ztvexp/values.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

namespace {
int FoldLower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

bool SameMember(const KWValue::Member& a, const KWValue::Member& b) {
    if (a.isInteger != b.isInteger) return false;
    return a.isInteger ? a.number == b.number : KWValue::CompareCI(a.text.c_str(), b.text.c_str()) == 0;
}

std::string Folded(const std::string& text) {
    std::string out(text);
    for (char& c : out) c = char(FoldLower(static_cast<unsigned char>(c)));
    return out;
}

// Whether a set holds a member, asked for many members at once: a scan while the sets are small, a
// hash of the case-folded members once pairwise comparison would grow with the product of the sizes.
class Membership {
public:
    explicit Membership(const std::vector<KWValue::Member>& members, size_t asked) : m_members(members) {
        if (members.size() * asked <= 256) return;
        m_indexed = true;
        for (const KWValue::Member& m : members) Add(m);
    }
    bool Holds(const KWValue::Member& m) const {
        if (!m_indexed) {
            for (const KWValue::Member& x : m_members)
                if (SameMember(x, m)) return true;
            return false;
        }
        return m.isInteger ? m_numbers.count(m.number) != 0 : m_texts.count(Folded(m.text)) != 0;
    }

private:
    void Add(const KWValue::Member& m) {
        if (m.isInteger) m_numbers.insert(m.number);
        else m_texts.insert(Folded(m.text));
    }
    const std::vector<KWValue::Member>& m_members;
    bool m_indexed = false;
    std::unordered_set<std::string> m_texts;
    std::unordered_set<int32_t> m_numbers;
};
}  // namespace

// The case-folded members of a set; inserting tells whether the member was new.
struct KWValue::Index {
    std::unordered_set<std::string> texts;
    std::unordered_set<int32_t> numbers;
    bool Insert(const Member& m) { return m.isInteger ? numbers.insert(m.number).second : texts.insert(Folded(m.text)).second; }
};

KWValue::KWValue() = default;
KWValue::KWValue(const KWValue& o)
    : m_kind(o.m_kind), m_integer(o.m_integer), m_real(o.m_real), m_text(o.m_text), m_members(o.m_members) {}
KWValue::KWValue(KWValue&& o) noexcept = default;
KWValue& KWValue::operator=(const KWValue& o) {
    if (&o == this) return *this;
    m_kind = o.m_kind;
    m_integer = o.m_integer;
    m_real = o.m_real;
    m_text = o.m_text;
    m_members = o.m_members;
    m_index.reset();
    return *this;
}
KWValue& KWValue::operator=(KWValue&& o) noexcept = default;
KWValue::~KWValue() = default;

void KWValue::add(Member m) {
    // Below this size a scan is cheaper than keeping the index.
    constexpr size_t kIndexedFrom = 32;
    if (!m_index && m_members.size() >= kIndexedFrom) {
        auto index = std::make_unique<Index>();
        for (const Member& x : m_members) index->Insert(x);
        m_index = std::move(index);
    }
    if (m_index ? !m_index->Insert(m) : contains(m)) return;
    try {
        m_members.push_back(std::move(m));
    } catch (...) {
        m_index.reset();   // the index holds a member the set does not
        throw;
    }
}

KWValue KWValue::OfInteger(int32_t v) {
    KWValue k;
    k.m_kind = Kind::Integer;
    k.m_integer = v;
    return k;
}
KWValue KWValue::OfReal(double v) {
    KWValue k;
    k.m_kind = Kind::Real;
    k.m_real = v;
    return k;
}
KWValue KWValue::OfText(const char* v) {
    KWValue k;
    k.m_kind = Kind::Text;
    k.m_text = v ? v : "";
    return k;
}

int KWValue::CompareCI(const char* a, const char* b) {
    if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
    for (;; ++a, ++b) {
        // Mostly the same bytes: folded only where they differ.
        const unsigned char ra = static_cast<unsigned char>(*a), rb = static_cast<unsigned char>(*b);
        if (ra == rb) {
            if (ra == 0) return 0;
            continue;
        }
        const int ca = FoldLower(ra), cb = FoldLower(rb);
        if (ca != cb) return ca - cb;
    }
}

void KWValue::Clear(int) {
    m_members.clear();
    m_index.reset();
    m_integer = 0;
    m_real = 0.0;
    m_text.clear();
}

int KWValue::SetSize() const {
    switch (m_kind) {
    case Kind::Set: return int(m_members.size());
    case Kind::Empty: return 0;
    default: return 1;
    }
}

int KWValue::operator>=(const char* text) const {
    if (!text) return 0;
    for (const Member& m : m_members)
        if (!m.isInteger && CompareCI(m.text.c_str(), text) == 0) return 1;
    return 0;
}

bool KWValue::contains(const Member& m) const {
    for (const Member& x : m_members)
        if (SameMember(x, m)) return true;
    return false;
}

KWValue& KWValue::operator+=(const char* text) {
    m_kind = Kind::Set;
    add(Member{false, 0, text ? text : ""});
    return *this;
}
KWValue& KWValue::operator+=(int32_t member) {
    m_kind = Kind::Set;
    add(Member{true, member, {}});
    return *this;
}
KWValue& KWValue::operator+=(const KWValue& other) {
    m_kind = Kind::Set;
    if (&other == this) return *this;
    for (const Member& m : other.m_members) add(m);
    return *this;
}
KWValue& KWValue::operator-=(const KWValue& other) {
    m_kind = Kind::Set;
    if (&other == this) {
        m_members.clear();
        m_index.reset();
        return *this;
    }
    const Membership held(other.m_members, m_members.size());
    std::vector<Member> kept;
    for (Member& m : m_members)
        if (!held.Holds(m)) kept.push_back(std::move(m));
    m_members = std::move(kept);
    m_index.reset();
    return *this;
}
KWValue& KWValue::operator*=(const KWValue& other) {
    m_kind = Kind::Set;
    if (&other == this) return *this;
    const Membership held(other.m_members, m_members.size());
    std::vector<Member> kept;
    for (Member& m : m_members)
        if (held.Holds(m)) kept.push_back(std::move(m));
    m_members = std::move(kept);
    m_index.reset();
    return *this;
}
KWValue operator+(const KWValue& a, const KWValue& b) { KWValue r(a); r += b; return r; }
KWValue operator-(const KWValue& a, const KWValue& b) { KWValue r(a); r -= b; return r; }
KWValue operator*(const KWValue& a, const KWValue& b) { KWValue r(a); r *= b; return r; }

bool KWValue::operator==(const KWValue& o) const {
    if (m_kind != o.m_kind || m_members.size() != o.m_members.size()) return false;
    for (size_t i = 0; i < m_members.size(); ++i) {
        const Member &a = m_members[i], &b = o.m_members[i];
        if (a.isInteger != b.isInteger || a.number != b.number || a.text != b.text) return false;
    }
    switch (m_kind) {
    case Kind::Integer: return m_integer == o.m_integer;
    case Kind::Real: return m_real == o.m_real;
    case Kind::Text: return m_text == o.m_text;
    default: return true;
    }
}

uint16_t KWValue::ValueType() const {
    switch (m_kind) {
    case Kind::Integer: return 2;
    case Kind::Real: return 3;
    case Kind::Text: return 5;
    case Kind::Set: return m_members.empty() ? 8 : m_members.front().isInteger ? 8 | 2 : 8 | 5;
    default: return 0;
    }
}
const char* KWValue::String() const { return m_kind == Kind::Text ? m_text.c_str() : ""; }
const char* KWValue::String(int i) const {
    if (i < 0 || size_t(i) >= m_members.size()) return "";
    const Member& m = m_members[size_t(i)];
    return m.isInteger ? nullptr : m.text.c_str();
}
int32_t KWValue::Integer() const { return m_kind == Kind::Integer ? m_integer : 0; }
int32_t KWValue::Integer(int i) const {
    if (i < 0 || size_t(i) >= m_members.size()) return 0;
    const Member& m = m_members[size_t(i)];
    return m.isInteger ? m.number : 0;
}

KWValue QX_Concat(const char* a, const char* b) {
    return KWValue::OfText((std::string(a ? a : "") + (b ? b : "")).c_str());
}

QX_SetValue::QX_SetValue(const KWValue& v) : KWValue(v) {
    if (m_kind != Kind::Set) {
        // A single value becomes a one-member set.
        Kind was = m_kind;
        m_kind = Kind::Set;
        if (was == Kind::Integer) *this += m_integer;
        else if (was == Kind::Text) *this += m_text.c_str();
    }
}

QX_StrSetValue::QX_StrSetValue(const char* literal) {
    if (!literal) return;
    const char* start = literal;
    for (const char* p = literal; *p; ++p) {
        if (*p == '"') {
            m_members.push_back(Member{false, 0, std::string(start, p)});
            start = p + 1;
        }
    }
    // Text after the last quote closes no element and names none.
}

QX_StrSetValue::QX_StrSetValue(const QX_SetValue& other) : QX_SetValue(other) {}

QX_IntSetValue::QX_IntSetValue(int32_t from, int32_t to) {
    for (int64_t i = from; i <= to; ++i) m_members.push_back(Member{true, int32_t(i), {}});
}

QX_IntSetValue::QX_IntSetValue(const char* literal) {
    // Each element is the integer its text starts with, and ":n" continues the member before it up
    // to n ("1\":4\"" is 1 to 4); duplicates name one member.
    const QX_StrSetValue texts(literal);
    for (const Member& m : texts.members()) {
        if (m.text.starts_with(':') && !m_members.empty()) {
            const int64_t last = std::strtol(m.text.c_str() + 1, nullptr, 10);
            for (int64_t i = int64_t(m_members.back().number) + 1; i <= last; ++i) *this += int32_t(i);
        } else {
            *this += int32_t(std::strtol(m.text.c_str(), nullptr, 10));
        }
    }
}

QX_Value::QX_Value(int32_t v, unsigned c, unsigned l, int32_t o)
    : m_kind(QX_ValueKind::Integer), m_integer(v), m_context(c), m_level(l), m_ordinal(o) {}
QX_Value::QX_Value(double v, unsigned c, unsigned l, int32_t o)
    : m_kind(QX_ValueKind::Real), m_real(v), m_context(c), m_level(l), m_ordinal(o) {}
QX_Value::QX_Value(bool v, unsigned c, unsigned l, int32_t o)
    : m_kind(QX_ValueKind::Bool), m_bool(v), m_context(c), m_level(l), m_ordinal(o) {}
QX_Value::QX_Value(const char* v, unsigned c, unsigned l, int32_t o)
    : m_kind(QX_ValueKind::Text), m_text(v), m_context(c), m_level(l), m_ordinal(o) {}
QX_Value::QX_Value(const QX_SetValue& v, unsigned c, unsigned l, int32_t o)
    : m_kind(QX_ValueKind::Set), m_set(&v), m_context(c), m_level(l), m_ordinal(o) {}
QX_Value::QX_Value(const KWValue& v, unsigned c, unsigned l, int32_t o)
    : m_kind(QX_ValueKind::Host), m_set(&v), m_context(c), m_level(l), m_ordinal(o) {}
QX_Value::QX_Value(QX_SpecType v, unsigned c, unsigned l, int32_t o)
    : m_kind(QX_ValueKind::Spec), m_integer(v), m_context(c), m_level(l), m_ordinal(o) {}
QX_Value::QX_Value(double v, unsigned s) : m_kind(QX_ValueKind::Real), m_default(true), m_real(v), m_context(s) {}
QX_Value::QX_Value(int32_t v, unsigned s) : m_kind(QX_ValueKind::Integer), m_default(true), m_integer(v), m_context(s) {}
QX_Value::QX_Value(const char* v, unsigned s) : m_kind(QX_ValueKind::Text), m_default(true), m_text(v), m_context(s) {}
QX_Value::QX_Value(const QX_SetValue& v, unsigned s)
    : m_kind(QX_ValueKind::Set), m_default(true), m_set(&v), m_context(s) {}

double QX_Value::number() const {
    switch (m_kind) {
    case QX_ValueKind::Integer:
    case QX_ValueKind::Spec: return m_integer;
    case QX_ValueKind::Real: return m_real;
    case QX_ValueKind::Bool: return m_bool ? 1.0 : 0.0;
    default: return std::nan("");
    }
}

void QX_Value::ResetValue(double v) {
    m_kind = QX_ValueKind::Real;
    m_real = v;
}
void QX_Value::ResetValue(const char* v) {
    m_kind = QX_ValueKind::Text;
    m_text = v;
}

QX_SetIter::~QX_SetIter() = default;

bool QX_SetIter::Next() {
    if (m_pos + 1 >= int(m_set->members().size())) {
        m_pos = int(m_set->members().size());
        return false;
    }
    ++m_pos;
    return true;
}

const KWValue::Member* QX_SetIter::current() const {
    if (m_pos < 0 || m_pos >= int(m_set->members().size())) return nullptr;
    return &m_set->members()[size_t(m_pos)];
}

const char* QX_StringSetIter::HostText() const {
    const KWValue::Member* m = current();
    return m ? m->text.c_str() : nullptr;
}
const char* QX_StringSetIter::fv() const {
    ztv::NoteRead("a set iteration's member", ztv::Accessor::FixedValue);
    return HostText();
}
const char* QX_StringSetIter::v() const {
    ztv::NoteRead("a set iteration's member", ztv::Accessor::Value);
    return HostText();
}

int QX_IntegerSetIter::fv() const {
    ztv::NoteRead("a set iteration's member", ztv::Accessor::FixedValue);
    return HostNumber();
}
int QX_IntegerSetIter::v() const {
    ztv::NoteRead("a set iteration's member", ztv::Accessor::Value);
    return HostNumber();
}
int QX_IntegerSetIter::HostNumber() const {
    const KWValue::Member* m = current();
    if (!m) return 0;
    return m->isInteger ? m->number : std::atoi(m->text.c_str());
}

int QX_SetIter::Integer() const {
    const KWValue::Member* m = current();
    return m && m->isInteger ? m->number : 0;
}

const char* QX_SetIter::String() const {
    const KWValue::Member* m = current();
    return m && !m->isInteger ? m->text.c_str() : nullptr;
}
