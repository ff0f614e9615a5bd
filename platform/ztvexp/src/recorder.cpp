#include <atomic>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <typeinfo>

#include "recorder_internal.h"
#include "ztvexp/arrays.h"
#include "ztvexp/members.h"
#include "ztvexp/model.h"

namespace ztv {
namespace {
// Rounds are numbered across threads, so that an object assigned on one thread and then on another
// starts a round there.
std::atomic<uint64_t> g_nextRound{1};
ZTV_TLS_MODEL constinit thread_local uint64_t t_assignmentRound = 0;
void NewAssignmentRound() { t_assignmentRound = g_nextRound.fetch_add(1, std::memory_order_relaxed); }
}  // namespace

uint64_t detail::AssignmentRound() {
    if (!t_assignmentRound) NewAssignmentRound();
    return t_assignmentRound;
}

Log& Recorder() { return detail::PerThread<Log>::Get(); }
void ClearLog() {
    Recorder() = Log{};
    detail::ClearRunLists();
    NewAssignmentRound();
}
void ClearAssignments() {
    Recorder().assignments.clear();
    NewAssignmentRound();
}
Hooks& TestHooks() { return detail::PerThread<Hooks>::Get(); }
void SetPatternLimit(const int64_t* end) { detail::t_patternLimit = end; }
void SetTokenSink(TokenSink* sink) { detail::t_sink = sink; }
void ReplayTokens(const Token* begin, const Token* end) {
    if (!detail::t_sink) return;
    for (const Token* t = begin; t != end; ++t) detail::Append(*detail::t_sink, *t);
}

std::string KeyText(const std::vector<KWValue::Member>& keys) {
    std::string s;
    for (const KWValue::Member& k : keys) {
        if (!s.empty()) s += ",";
        s += k.isInteger ? std::to_string(k.number) : "\"" + k.text + "\"";
    }
    return s;
}

namespace detail {
std::atomic<uint64_t> g_pathGeneration{1};
}  // namespace detail

namespace {
// Classes found not to be of a kind, by dynamic type: a failed cast searches every base of a deep
// class, and paths pass thousands of objects. Kept one per slot (threads may replace each other's:
// each is one).
class NotOfKind {
public:
    bool Known(const std::type_info& type) const { return Slot(type).load(std::memory_order_relaxed) == &type; }
    void Note(const std::type_info& type) { Slot(type).store(&type, std::memory_order_relaxed); }

private:
    std::atomic<const std::type_info*>& Slot(const std::type_info& type) const {
        return m_slots[(reinterpret_cast<uintptr_t>(&type) >> 4) % 64];
    }
    mutable std::atomic<const std::type_info*> m_slots[64] = {};
};

// Whether an object is a variable's derivative: most are not.
NotOfKind g_noDerivative;
const QX_Derivative* AsDerivative(const QX_Containable& object) {
    const std::type_info& type = typeid(object);
    if (g_noDerivative.Known(type)) return nullptr;
    if (auto* d = dynamic_cast<const QX_Derivative*>(&object)) return d;
    g_noDerivative.Note(type);
    return nullptr;
}

std::string MakePath(const QX_Containable* object) {
    if (auto* d = AsDerivative(*object)) return "$" + PathOf(d->Of());
    const QX_Containable* parent = object->HostParent();
    if (!parent) return "";
    const std::string& base = PathOf(parent);
    if (!object->HostKeys().empty()) return base + "(" + KeyText(object->HostKeys()) + ")";
    return base.empty() ? object->HostName() : base + "." + object->HostName();
}
}  // namespace

namespace detail {
const std::string& RemadePath(const QX_Containable* object) {
    static const std::string none;
    if (!object) return none;
    const uint64_t generation = g_pathGeneration.load(std::memory_order_relaxed);
    QX_Containable::HostPath& kept = object->HostPathCache();
    if (kept.generation != generation) {
        kept.text = MakePath(object);
        kept.generation = generation;
    }
    return kept.text;
}
}  // namespace detail

const std::string& PathOf(const QX_Containable* object) {
    if (object) {
        const QX_Containable::HostPath& kept = object->HostPathCache();
        if (kept.generation == detail::g_pathGeneration.load(std::memory_order_relaxed)) [[likely]] return kept.text;
    }
    return detail::RemadePath(object);
}

namespace {
// Whether an object's class links through to another object (a reference, a global, a structure
// reference, a replaceable instance): most are no link, and finding that by casts costs four failed
// searches of the class's bases each time a path passes an object.
NotOfKind g_noLink;
bool IsNoLink(const QX_Containable& at) {
    const std::type_info& type = typeid(at);
    if (g_noLink.Known(type)) return true;
    if (dynamic_cast<const QX_ExternalBase*>(&at) || dynamic_cast<const QX_GlobalBase*>(&at) ||
        dynamic_cast<const QX_GlobalStructureRefBase*>(&at) || dynamic_cast<const QX_VirtualBase*>(&at))
        return false;
    g_noLink.Note(type);
    return true;
}
}  // namespace

QX_Containable* Through(QX_Containable* at) {
    if (at && IsNoLink(*at)) return at;
    if (auto* reference = dynamic_cast<QX_ExternalBase*>(at)) return reference->ExternalLink();
    if (auto* global = dynamic_cast<QX_GlobalBase*>(at)) return global->GlobalLink();
    if (auto* structure = dynamic_cast<QX_GlobalStructureRefBase*>(at)) return structure->Dereference();
    if (auto* replaceable = dynamic_cast<QX_VirtualBase*>(at)) return replaceable->VirtualLink();
    return at;
}

namespace {
// Whether keys read as text (KeyText's form), without making it.
bool KeyTextIs(const std::vector<KWValue::Member>& keys, std::string_view text) {
    size_t at = 0;
    char number[16];
    auto take = [&](std::string_view part) {
        if (text.compare(at, part.size(), part) != 0) return false;
        at += part.size();
        return true;
    };
    for (size_t k = 0; k < keys.size(); ++k) {
        if (k > 0 && !take(",")) return false;
        const KWValue::Member& m = keys[k];
        if (m.isInteger) {
            const int length = std::snprintf(number, sizeof number, "%d", m.number);
            if (!take(std::string_view(number, size_t(length)))) return false;
        } else if (!take("\"") || !take(m.text) || !take("\"")) {
            return false;
        }
    }
    return at == text.size();
}

// The element of an array whose keys read as text: found by its keys where the text splits into them
// (quoted texts and integers between commas), which a large array's walk by every element's text
// made cost as much as the array.
QX_Containable* KeyedElement(QX_Containable* at, std::string_view text) {
    auto* keyed = dynamic_cast<QX_KeyedBase*>(at);
    if (!keyed) return nullptr;
    // Assignments look elements up by path one at a time: the keys of the usual few on the stack.
    constexpr size_t kHeld = 8;
    QX_Key held[kHeld];
    std::vector<QX_Key> more;
    size_t count = 0;
    auto add = [&](const QX_Key& key) {
        if (count == kHeld) more.assign(held, held + kHeld);
        if (count < kHeld) held[count] = key;
        else more.push_back(key);
        ++count;
    };
    for (size_t pos = 0; pos <= text.size();) {
        size_t end = 0;
        if (pos < text.size() && text[pos] == '"') {
            end = text.find('"', pos + 1);
            if (end == std::string_view::npos) return nullptr;
            QX_Key key = TextKey(nullptr);
            key.text = text.substr(pos + 1, end - pos - 1);
            add(key);
            ++end;
        } else {
            end = std::min(text.find(',', pos), text.size());
            // Only the integer's own form matches the element's keys below, so no blanks or signs to
            // allow for.
            int value = 0;
            const auto [last, failed] = std::from_chars(text.data() + pos, text.data() + end, value);
            if (failed != std::errc() || last != text.data() + end) return nullptr;
            add(IntegerKey(value));
        }
        if (end == text.size()) break;
        if (text[end] != ',') return nullptr;
        pos = end + 1;
    }
    const QX_Key* keys = count <= kHeld ? held : more.data();
    QX_Containable* found = keyed->FindKeys(keys, count);
    return found && found->HostParent() == at && KeyTextIs(found->HostKeys(), text) ? found : nullptr;
}
}  // namespace

QX_Containable* FindByPath(QX_Containable* top, const std::string& path) {
    QX_Containable* at = top;
    size_t pos = 0;
    while (at && pos < path.size()) {
        if (at != top) at = Through(at);
        if (!at) return nullptr;
        if (path[pos] == '.' && ++pos >= path.size()) return nullptr;
        if (path[pos] == '(') {
            size_t close = path.find(')', pos);
            if (close == std::string::npos) return nullptr;
            const std::string_view key = std::string_view(path).substr(pos + 1, close - pos - 1);
            QX_Containable* found = KeyedElement(at, key);
            if (!found)
                for (QX_Containable* child : at->HostChildren())
                    if (!child->HostKeys().empty() && KeyTextIs(child->HostKeys(), key)) found = child;
            at = found;
            pos = close + 1;
            continue;
        }
        size_t end = path.find_first_of(".(", pos);
        const size_t length = (end == std::string::npos ? path.size() : end) - pos;
        // The member's name terminated for FindProperty, on the stack when short as names are.
        char held[64];
        std::string longer;
        const char* name = held;
        if (length < sizeof held) {
            path.copy(held, length, pos);
            held[length] = '\0';
        } else {
            longer = path.substr(pos, length);
            name = longer.c_str();
        }
        at = at->FindProperty(name);
        pos = end == std::string::npos ? path.size() : end;
    }
    return at;
}

namespace detail {
ZTV_TLS_MODEL constinit thread_local TokenSink* t_sink = nullptr;
ZTV_TLS_MODEL constinit thread_local const int64_t* t_patternLimit = nullptr;
void PathsChanged() { g_pathGeneration.fetch_add(1, std::memory_order_relaxed); }
// Out of line, as a host's own bookkeeping would be.
__attribute__((noinline)) void Append(TokenSink& sink, const Token& token) {
    if (sink.next != sink.end) *sink.next++ = token;
    else ++sink.dropped;
}
void Record(Registration&& r) {
    Recorder().registrations.push_back(std::move(r));
}
void NoteHostPortType(const QX_Containable* member, int32_t type) {
    auto& regs = Recorder().registrations;
    for (auto it = regs.rbegin(); it != regs.rend(); ++it)
        if (it->member == member) {
            it->hostPortType = type;
            return;
        }
}
void NoteExternalsMap(const QX_Containable* member, const std::string& map) {
    auto& regs = Recorder().registrations;
    for (auto it = regs.rbegin(); it != regs.rend(); ++it)
        if (it->member == member) {
            it->externalsMap = map;
            return;
        }
}
void NoteInitialisation(const QX_Containable* object, const char* initialiser) {
    Hooks& h = TestHooks();
    if (h.throwOnInitialisation > 0 && --h.throwOnInitialisation == 0) throw InitialisationFailure{};
    Recorder().initialisations.push_back(Initialisation{object, initialiser});
}
void RecordAssignment(const QX_Containable* target, const char* attribute, const QX_Value& value, bool applied,
                      std::optional<int> pass, bool outranked) {
    Assignment a;
    a.target = target;
    a.attribute = attribute;
    a.kind = value.kind();
    a.integer = value.integer();
    a.real = value.real();
    a.logical = value.logical();
    if (value.kind() == QX_ValueKind::Text && value.text()) a.text = value.text();
    if (value.set()) a.set = *value.set();
    a.context = value.context();
    a.level = value.level();
    a.ordinal = value.ordinal();
    a.pass = pass;
    a.applied = applied;
    a.outranked = outranked;
    Recorder().assignments.push_back(std::move(a));
}
void NoteResize(uint64_t elements) {
    Recorder().resizes += elements;
}
}  // namespace detail
}  // namespace ztv
