#include "protocol.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_set>

#include "ztvexp/notices.h"
#include "ztvexp/program.h"

namespace host {

namespace {
// Arrays settle within a few rounds; past this the type would resize forever.
constexpr int kMaxRounds = 10;
// Room in the pattern buffer beyond the registered nonzeros. Writes stop at its end either way; a type
// that writes more terms than it registered is left to the checker.
constexpr size_t kPatternSlack = 1024;
thread_local bool t_patternKept = true;
}  // namespace

PatternUnkept::PatternUnkept() : m_was(t_patternKept) { t_patternKept = false; }
PatternUnkept::~PatternUnkept() { t_patternKept = m_was; }

std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (!IsControl(c) && c != '\n') {
            out += c;
            continue;
        }
        switch (c) {
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: {
            constexpr char kDigits[] = "0123456789abcdef";
            const auto byte = static_cast<unsigned char>(c);
            out += "\\x";
            out += kDigits[byte >> 4];
            out += kDigits[byte & 15];
        }
        }
    }
    return out;
}

const char* StatusWords(int32_t status) {
    using tessel::contract::StatusKind;
    // A routine's or a procedure call's status comes with the words of the call that failed.
    const tessel::contract::StatusRow* row = tessel::contract::RowOf(status);
    if (!row || row->kind == StatusKind::Routine || row->kind == StatusKind::Call) return "a refusal of the type's own";
    return row->words;
}

std::string RefusalText(const Refusal& refusal, const std::string& type) {
    return refusal.operation + " of " + (refusal.model.empty() ? type : refusal.model) + " returned " +
           std::to_string(refusal.status) + ": " + StatusWords(refusal.status) +
           (refusal.text.empty() ? "" : " (" + refusal.text + ")");
}

bool RefusedACount(const Refusal& refusal) { return tessel::contract::IsCountRefused(refusal.status); }

Made::~Made() {
    try {
        Release();
    } catch (...) {
        // Destructors must not throw; callers that want the failure call Release themselves.
    }
}

void Made::Release() {
    if (!m_object) return;
    QX_Containable* object = std::exchange(m_object, nullptr);
    Guard("Release", [&] { return object->Release(); });
}

QX_Containable* Create(Factory factory, const std::string& type) {
    ztv::ClearLog();
    return Guard(type + "Factory", [&] { return factory(); });
}

QX_ModelType* AsModel(QX_Containable* object) { return dynamic_cast<QX_ModelType*>(object); }

KWValue ParseComponents(const std::string& text, const std::string& what) {
    KWValue set;
    if (text.empty()) return set;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        std::string name = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (name.empty()) throw Failure(what + " \"" + text + "\": empty name");
        // A host's component list names each component once: a name the set already holds adds none.
        const int held = set.SetSize();
        set += name.c_str();
        if (set.SetSize() == held) throw Failure(what + " \"" + text + "\": " + name + " is named twice");
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return set;
}

void SetComponents(QX_Containable& top, const KWValue& components) {
    std::function<void(QX_Containable&)> walk = [&](QX_Containable& object) {
        auto* list = dynamic_cast<QX_COMPONENTLISTNAME*>(Guard("ComponentList", [&] { return object.ComponentList(); }));
        if (list && !list->HostNamed()) list->Components().HostSetContents(components);
        for (QX_Containable* child : object.HostChildren()) walk(*child);
    };
    walk(top);
}

namespace {
// What one "PATH=VALUE" names: the variable or parameter (null while no member has the path), the
// value, and whether it is the variable's specification ("PATH.SPEC=code").
struct SetTarget {
    QX_VarParam* variable = nullptr;
    std::string path, value;
    bool spec = false;
};

SetTarget FindSetTarget(QX_Containable& top, const std::string& assignment) {
    const std::string what = "--set " + assignment;
    const size_t eq = assignment.find('=');
    if (eq == std::string::npos || eq == 0) throw Failure(what + ": expected PATH=VALUE");
    SetTarget t{nullptr, assignment.substr(0, eq), assignment.substr(eq + 1), false};
    // "PATH.SPEC=code" gives a variable its specification, as a user fixes or frees it.
    constexpr std::string_view kSpec = ".SPEC";
    t.spec = t.path.size() > kSpec.size() &&
             KWValue::CompareCI(t.path.substr(t.path.size() - kSpec.size()).c_str(), std::string(kSpec).c_str()) == 0;
    if (t.spec) t.path.resize(t.path.size() - kSpec.size());
    QX_Containable* target = Guard("FindProperty", [&] { return ztv::FindByPath(&top, HeldSpelling(top, t.path)); });
    if (!target || target == &top) return t;
    // A reference or global takes the value for what it stands for, once linked; a structure
    // reference's own value is the structure's name.
    if (As<QX_ExternalBase>(*target) || As<QX_GlobalBase>(*target)) {
        target = ztv::Through(target);
        if (!target) return t;
    }
    t.variable = dynamic_cast<QX_VarParam*>(target);
    if (!t.variable) throw Failure(what + ": " + t.path + " is not a variable or parameter");
    return t;
}

// The specification codes a host knows: none, calculated, initial, fixed, rate initial.
constexpr int32_t kSpecCodes[] = {0, 1, 2, 4, 8};

// A numeric value the user gave inside its member's type's bounds (the defaults its class gives);
// a Failure naming them otherwise. Bounds the assignments give follow the other values of a round
// and are the type's to hold: a count it cannot build from is its refusal, reported as such.
void CheckBounds(const std::string& assignment, const SetTarget& t) {
    std::string lower, upper;
    bool inside = true;
    // The default the class gives, as the host adopts it; the host's own where it gives none.
    auto bound = [](const QX_Value* given, double host) { return given ? given->number() : host; };
    auto real = [&](double value, double low, double high) {
        inside = value >= low && value <= high;
        lower = ztv::RealText(low), upper = ztv::RealText(high);
    };
    if (auto* v = As<QX_REALVARIABLE>(*t.variable)) {
        real(v->v(), bound(v->QX_DefaultLOWER(), -1e20), bound(v->QX_DefaultUPPER(), 1e20));
    } else if (auto* p = As<QX_REALPARAMETER>(*t.variable)) {
        real(p->v(), bound(p->QX_DefaultLOWER(), -1e20), bound(p->QX_DefaultUPPER(), 1e20));
    } else if (auto* i = As<QX_INTEGERPARAMETER>(*t.variable)) {
        const double low = bound(i->QX_DefaultLOWER(), INT32_MIN), high = bound(i->QX_DefaultUPPER(), INT32_MAX);
        inside = i->v() >= low && i->v() <= high;
        lower = std::to_string(int64_t(low)), upper = std::to_string(int64_t(high));
    }
    if (!inside)
        throw Failure("--set " + assignment + ": " + t.value + " is outside the bounds of " + t.path + " (" + lower + " to " + upper + ")");
}
}  // namespace

bool ParseKeys(const std::string& text, std::vector<KWValue::Member>& keys) {
    size_t pos = 0;
    while (pos <= text.size()) {
        KWValue::Member key;
        if (pos < text.size() && text[pos] == '"') {
            const size_t close = text.find('"', pos + 1);
            if (close == std::string::npos) return false;
            key.text = text.substr(pos + 1, close - pos - 1);
            pos = close + 1;
        } else {
            const size_t comma = std::min(text.find(',', pos), text.size());
            const std::string number = text.substr(pos, comma - pos);
            char* end = nullptr;
            const long value = std::strtol(number.c_str(), &end, 10);
            if (number.empty() || *end != '\0' || value < INT32_MIN || value > INT32_MAX) return false;
            key.isInteger = true;
            key.number = int32_t(value);
            pos = comma;
        }
        keys.push_back(std::move(key));
        if (pos == text.size()) return true;
        if (text[pos] != ',') return false;
        ++pos;
    }
    return false;
}

namespace {
bool SameMember(const KWValue::Member& held, const KWValue::Member& given) {
    if (held.isInteger != given.isInteger) return false;
    return held.isInteger ? held.number == given.number : KWValue::CompareCI(held.text.c_str(), given.text.c_str()) == 0;
}

// For each key text of the path: where it starts and ends (the brackets), outside quotes.
template <class F>
void ForEachKeyText(const std::string& path, F&& f) {
    bool quoted = false;
    for (size_t open = 0; open < path.size(); ++open) {
        if (path[open] == '"') quoted = !quoted;
        if (quoted || path[open] != '(') continue;
        const size_t close = path.find(')', open);
        if (close == std::string::npos) return;
        if (!f(open, close)) return;
        open = close;
        quoted = false;
    }
}
}  // namespace

std::string HeldSpelling(QX_Containable& top, const std::string& path) {
    std::string out;
    size_t copied = 0;
    ForEachKeyText(path, [&](size_t open, size_t close) {
        std::vector<KWValue::Member> keys;
        if (!ParseKeys(path.substr(open + 1, close - open - 1), keys)) return true;
        out += path.substr(copied, open + 1 - copied);
        copied = close;
        // The element found so far: the rest of the path, spelled as held, stays to be read.
        QX_Containable* array = ztv::Through(ztv::FindByPath(&top, out.substr(0, out.size() - 1)));
        // An element spelled as held is found by its keys: a feed of every component names each.
        // Its keys are the only ones that match without regard to case (sets hold a member once).
        const QX_Containable* exact = nullptr;
        if (auto* keyed = dynamic_cast<QX_KeyedBase*>(array); keyed && keys.size() <= 4) {
            QX_Key wanted[4];
            for (size_t k = 0; k < keys.size(); ++k)
                wanted[k] = keys[k].isInteger ? IntegerKey(keys[k].number) : QX_Key{false, 0, keys[k].text};
            exact = keyed->FindKeys(wanted, keys.size());
            if (exact && exact->HostParent() != array) exact = nullptr;
        }
        if (exact) {
            keys = exact->HostKeys();
        } else if (array) {
            for (QX_Containable* child : array->HostChildren()) {
                const std::vector<KWValue::Member>& held = child->HostKeys();
                if (held.size() == keys.size() && std::equal(held.begin(), held.end(), keys.begin(), SameMember)) {
                    keys = held;
                    break;
                }
            }
        }
        out += ztv::KeyText(keys);
        return true;
    });
    return out + path.substr(copied);
}

namespace {
// The keys an array along the path holds where the path names an element it lacks: " (X holds
// "A", "B")"; empty where the path goes wrong elsewhere.
std::string HeldKeys(QX_Containable& top, const std::string& path) {
    std::string held;
    ForEachKeyText(path, [&](size_t open, size_t close) {
        QX_Containable* array = ztv::Through(ztv::FindByPath(&top, path.substr(0, open)));
        if (!array) return false;
        if (ztv::FindByPath(&top, path.substr(0, close + 1))) return true;
        if (!array->IsAnArray()) return false;
        constexpr size_t kShown = 20;
        std::string keys;
        size_t shown = 0;
        for (const QX_Containable* child : array->HostChildren()) {
            if (child->HostKeys().empty()) continue;
            if (shown++ == kShown) {
                keys += ", ...";
                break;
            }
            keys += (keys.empty() ? "" : ", ") + ztv::KeyText(child->HostKeys());
        }
        held = " (" + path.substr(0, open) + (keys.empty() ? " holds no element)" : " holds " + keys + ")");
        return false;
    });
    return held;
}
}  // namespace

namespace {
// The member a path names, without the path above it or its keys: "KEYCOMPSA" of
// PFLASH3(1).KEYCOMPSA("WATER").
std::string MemberName(const std::string& path) {
    size_t start = 0, end = path.size();
    bool quoted = false;
    int depth = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        const char c = path[i];
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '(' && depth++ == 0) end = i;
        if (c == ')' && depth > 0) --depth;
        if (c == '.' && depth == 0) start = i + 1, end = path.size();
    }
    return path.substr(start, std::max(end, start) - start);
}

// Free texts that the library or the routines read as component names, and free texts (of no type
// with a valid set) that they read as keywords, with the keywords they know: a text outside what it
// may be would have them answer another question, with nothing said.
struct ReadText {
    const char* member;
    std::vector<const char*> keywords;   // empty: the text names components
};
const ReadText kReadTexts[] = {
    {"KEYCOMPS", {}},             // the key components, which liquid is liquid 2
    {"KEYCOMPSA", {}},            // each key component's text, as the routines take it
    {"WATERID", {}},              // the component that is free water
    {"RIGOR", {"FULL", "DECANT"}},  // the three-phase routines' split: rigorous, or free water
    // The concentration model's basis and phase, as its typed siblings list them, and the stream's
    // flag for the chemistry of its flash.
    {"CBASIS", {"Activity", "Fugacity", "Mass concentration", "Mass fraction", "Molal gamma", "Molality", "Molarity",
                "Mole fraction", "Mole gamma", "Partial pressure"}},
    {"PHASE", {"Liquid", "Liquid1", "Liquid2", "Vapor"}},
    {"SSIMAPP", {"Yes", "No"}},
};

const ReadText* ReadTextOf(const std::string& path) {
    const std::string name = MemberName(path);
    for (const ReadText& r : kReadTexts)
        if (KWValue::CompareCI(name.c_str(), r.member) == 0) return &r;
    return nullptr;
}

// What a user may take a quoted value for: the quotes are part of the text.
std::string QuotesTaken(const std::string& value) {
    return value.size() >= 2 && value.front() == '"' && value.back() == '"' ? "; the quotes are part of the text" : "";
}

// "A", "B", ...: at most twenty of the texts, as a refusal lists what a text may be.
template <class Texts>
std::string Listed(const Texts& texts) {
    constexpr size_t kShown = 20;
    std::string out;
    size_t shown = 0;
    for (const auto& text : texts) {
        if (shown++ == kShown) return out + ", ...";
        out += (out.empty() ? "\"" : ", \"") + std::string(text) + "\"";
    }
    return out;
}

// The components of the nearest model holding the object that has a list.
const QX_SetValue* ComponentsAbove(QX_Containable* object) {
    for (QX_Containable* at = object; at; at = at->HostParent()) {
        if (!As<QX_ModelType>(*at)) continue;
        if (auto* list = dynamic_cast<QX_COMPONENTLISTNAME*>(Guard("ComponentList", [&] { return at->ComponentList(); })))
            return &list->Components().v();
    }
    return nullptr;
}

// A Failure where a text the routines read names no component of the list, or is no keyword they know.
void CheckReadText(QX_Containable& top, const std::string& what, const SetTarget& t) {
    const ReadText* read = ReadTextOf(t.path);
    if (!read) return;
    const std::string member = MemberName(t.path);
    if (!read->keywords.empty()) {
        // A member of a type with its own valid set has been checked against it.
        if (const auto* option = dynamic_cast<const QX_STRINGPARAMETER*>(t.variable); !option || !option->Valid().members().empty()) return;
        if (std::none_of(read->keywords.begin(), read->keywords.end(), [&](const char* k) { return t.value == k; }))
            throw Failure(what + ": \"" + t.value + "\" is not a keyword of " + member + " (it may be " + Listed(read->keywords) + ")" +
                          QuotesTaken(t.value));
        return;
    }
    std::vector<std::string> given;
    if (const auto* set = dynamic_cast<const QX_Set*>(t.variable)) {
        for (const KWValue::Member& m : set->v().members()) given.push_back(m.text);
    } else if (const auto* text = dynamic_cast<const QX_STRINGPARAMETER*>(t.variable)) {
        // A blank key text names no key.
        if (!t.value.empty()) given.push_back(text->v() ? text->v() : "");
    }
    const QX_SetValue* components = ComponentsAbove(ztv::FindByPath(&top, HeldSpelling(top, t.path)));
    std::vector<std::string> names;
    if (components)
        for (const KWValue::Member& m : components->members()) names.push_back(m.text);
    for (const std::string& g : given) {
        if (std::any_of(names.begin(), names.end(), [&](const std::string& n) { return KWValue::CompareCI(n.c_str(), g.c_str()) == 0; }))
            continue;
        throw Failure(what + ": \"" + g + "\" is no component of the list (" + member + " names components; " +
                      (names.empty() ? std::string("the list holds none") : "the list holds " + Listed(names)) + ")" +
                      QuotesTaken(g));
    }
}
}  // namespace

bool ApplySet(QX_Containable& top, const std::string& assignment) {
    const std::string what = "--set " + assignment;
    const SetTarget t = FindSetTarget(top, assignment);
    QX_VarParam* variable = t.variable;
    const std::string& path = t.path;
    const std::string& value = t.value;
    if (!variable) return false;
    if (t.spec) {
        char* end = nullptr;
        const long code = std::strtol(value.c_str(), &end, 10);
        if (!dynamic_cast<QX_Variable*>(variable)) throw Failure(what + ": " + path + " is not a variable");
        if (value.empty() || *end != '\0' || std::find(std::begin(kSpecCodes), std::end(kSpecCodes), code) == std::end(kSpecCodes) ||
            !variable->SetFromText(QX_AttributeKind::Spec, value.c_str()))
            throw Failure(what + ": \"" + value + "\" is not a specification code (0, 1, 2, 4 or 8)");
        variable->FixAttribute(QX_AttributeKind::Spec);
        return true;
    }
    // No host hands a real member an infinity or a NaN.
    if (As<QX_REALVARIABLE>(*variable) || As<QX_REALPARAMETER>(*variable)) {
        char* end = nullptr;
        const double number = std::strtod(value.c_str(), &end);
        if (end != value.c_str() && *end == '\0' && !std::isfinite(number))
            throw Failure(what + ": \"" + value + "\" is not a finite number");
    }
    // An option takes only the texts its valid set lists, spelled as listed; without a set, any text.
    if (const auto* option = dynamic_cast<const QX_STRINGPARAMETER*>(variable)) {
        const auto& valid = option->Valid().members();
        if (!valid.empty() && std::none_of(valid.begin(), valid.end(), [&](const auto& m) { return m.text == value; })) {
            std::string listed;
            for (const KWValue::Member& m : valid) listed += (listed.empty() ? "\"" : ", \"") + m.text + "\"";
            throw Failure(what + ": \"" + value + "\" is not a valid value for " + path + " (valid: " + listed + ")" + QuotesTaken(value));
        }
    }
    if (!Guard("SetFromText", [&] { return variable->SetFromText(QX_AttributeKind::Value, value.c_str()); }))
        throw Failure(what + ": \"" + value + "\" is not a valid value for " + path);
    CheckReadText(top, what, t);
    // Quotes a fixed set or a read text would refuse, free text keeps: said, as a host's message
    // window says it.
    if (const auto* text = dynamic_cast<const QX_STRINGPARAMETER*>(variable);
        text && text->Valid().members().empty() && !ReadTextOf(path) && !QuotesTaken(value).empty() &&
        ztv::FirstNotice("quoted " + assignment))
        ztv::Notice("tessel-host: " + Printable(what + ": " + MemberName(path) + " takes free text and took all of it, the quotes too: " + value));
    variable->FixAttribute(QX_AttributeKind::Value);
    CheckBounds(assignment, t);
    return true;
}

// The container and every container below it, parents first, with the depth of each below the
// first. Children are read afresh after each call, so what a parent's SetDims makes is visited too.
template <class F>
void ForEachSubmodel(QX_Containable& object, F&& f, int depth = 0) {
    const bool model = As<QX_ModelType>(object) != nullptr;
    if (model) f(*As<QX_ModelType>(object), depth);
    for (size_t i = 0; i < object.HostChildren().size(); ++i)
        ForEachSubmodel(*object.HostChildren()[i], f, depth + (model ? 1 : 0));
}

// The members of every set in the tree below top, in tree order.
std::vector<KWValue> SetValues(QX_Containable& top) {
    std::vector<KWValue> out;
    std::function<void(QX_Containable&)> walk = [&](QX_Containable& object) {
        if (auto* set = As<QX_Set>(object)) out.push_back(set->v());
        for (QX_Containable* child : object.HostChildren()) walk(*child);
    };
    walk(top);
    return out;
}

namespace {
// An object's component list; null when it has none.
QX_COMPONENTLISTNAME* ListOf(QX_Containable& object) {
    return dynamic_cast<QX_COMPONENTLISTNAME*>(Guard("ComponentList", [&] { return object.ComponentList(); }));
}

// A model an array made since the components were given gets those of the nearest model holding it
// that has any, as a host gives a submodel its holder's list; a list that names one of the host's
// keeps that one's.
void InheritComponents(QX_Containable& object, const QX_SetValue* held) {
    QX_COMPONENTLISTNAME* own = As<QX_ModelType>(object) ? ListOf(object) : nullptr;
    if (own && !own->HostNamed() && held && own->Components().v().members().empty() && !held->members().empty())
        own->Components().HostSetContents(*held);
    const QX_SetValue* passed = own && !own->Components().v().members().empty() ? &own->Components().v() : held;
    for (size_t i = 0; i < object.HostChildren().size(); ++i) InheritComponents(*object.HostChildren()[i], passed);
}
}  // namespace

int SizeAndAssign(QX_ModelType& model, Linker* linker, int32_t* status, std::vector<std::string> pending,
                  std::vector<AssignmentStatus>* statuses) {
    if (linker) linker->Link(model);
    // A path into a missing element of an array made for a reference adds that element.
    auto apply = [&](const std::string& s) {
        if (ApplySet(model, s)) return true;
        // Each element added is one more key text of the path found: the path's count bounds them.
        const std::string path = s.substr(0, s.find('='));
        for (auto left = std::count(path.begin(), path.end(), '('); linker && left-- > 0 && linker->AddElement(model, path);)
            if (ApplySet(model, s)) return true;
        return false;
    };
    auto applyPending = [&] { std::erase_if(pending, apply); };
    applyPending();
    int rounds = 0;
    // The structures' sets count too: a count a structure turns into an index set sizes its arrays
    // in the next round.
    auto allSets = [&] {
        std::vector<KWValue> out = SetValues(model);
        if (linker) linker->AppendStructureSets(out);
        return out;
    };
    std::vector<KWValue> sets = allSets();
    while (rounds < kMaxRounds) {
        const uint64_t before = ztv::Recorder().resizes;
        if (linker) linker->SizeAndAssignStructures();
        ztv::ClearAssignments();
        // A host sizes and assigns every model in the tree, the submodels and ports a model holds
        // included; each parent before what it holds, since its assignments may feed them. A value a
        // model gives a member of a model it holds carries a shallower level than the held model's own
        // and prevails over it.
        Guard("SetDims", [&] { ForEachSubmodel(model, [](QX_ModelType& c, int) { c.SetDims(); }); });
        InheritComponents(model, nullptr);
        if (linker) linker->Link(model);
        applyPending();
        std::string text;
        const int32_t assigned = statuses ? GuardStatus("ExecuteAssignments", text, [&] { return model.ExecuteAssignments(1, 0); })
                                          : Guard("ExecuteAssignments", [&] { return model.ExecuteAssignments(1, 0); });
        if (statuses) statuses->assign(1, {&model, assigned, std::move(text)});
        Guard("ExecuteAssignments", [&] {
            ForEachSubmodel(model, [&](QX_ModelType& c, int depth) {
                if (&c == &model) return;
                const int32_t s = c.ExecuteAssignments(1 + depth, 0);
                // Each model's words are taken as it refuses: the library keeps only the last.
                if (statuses) statuses->push_back({&c, s, RefusalWords(s)});
            });
        });
        if (status) *status = assigned;
        ++rounds;
        // Sets the assignments refilled size arrays at the next SetDims; a set the assignments empty
        // and fill again within a round has not changed.
        std::vector<KWValue> now = allSets();
        const bool settled = ztv::Recorder().resizes == before && now == sets;
        sets = std::move(now);
        if (settled) break;
    }
    if (!pending.empty()) {
        const std::string& first = pending.front();
        const std::string path = first.substr(0, first.find('='));
        throw Failure("--set " + first + ": no member " + path + HeldKeys(model, path));
    }
    return rounds;
}

std::mutex& EquationPasses() {
    static std::mutex passes;
    return passes;
}

Outcome WriteEquationsHeld(QX_ModelType& model, int lastGroup) {
    Outcome out;
    QX_ModelType::m_stLastGroup = lastGroup;
    out.equationCount = GuardStatus("SetUpEquations", out.equationText, [&] { return ztv::RunSetUpEquations(model); });

    size_t nonzeros = size_t(std::max(model.nonZeroCount, 0));   // announced by procedure calls
    for (const ztv::HostCall& c : model.HostEquations().registration)
        if (c.kind == ztv::HostCall::AddNonZero || c.kind == ztv::HostCall::AddNonZeroIter) ++nonzeros;
    // Not cleared: a page no entry is written to is never touched, and the slack costs nothing.
    const size_t size = nonzeros + kPatternSlack;
    const auto buffer = std::make_unique_for_overwrite<int64_t[]>(size), buffer2 = std::make_unique_for_overwrite<int64_t[]>(size);
    int64_t* pattern = buffer.get();
    int64_t* pattern2 = buffer2.get();

    // Entries not kept are not written: the cursor stays at the buffer's start.
    struct LimitScope {
        explicit LimitScope(const int64_t* end) { ztv::SetPatternLimit(end); }
        ~LimitScope() { ztv::SetPatternLimit(nullptr); }
    } limit(buffer.get() + (t_patternKept ? size : 0));
    out.written = GuardStatus("JacPattern", out.writtenText, [&] { return ztv::RunJacPattern(model, pattern, pattern2, nullptr); });
    out.patternEntries = pattern - buffer.get();
    return out;
}

Outcome WriteEquations(QX_ModelType& model, int lastGroup) {
    const std::lock_guard<std::mutex> held(EquationPasses());
    return WriteEquationsHeld(model, lastGroup);
}

std::vector<TreeModel> TreeModels(QX_ModelType& model, const Outcome& own) {
    auto assigned = [&](const QX_ModelType& m) {
        for (const AssignmentStatus& a : own.assignmentStatuses)
            if (a.model == &m) return a.status;
        return &m == &model ? own.assignmentStatus : 0;
    };
    std::vector<TreeModel> models{{&model, "", own, assigned(model)}};
    for (const AssignmentStatus& a : own.assignmentStatuses)
        if (RefusedACount({"", "", a.status, {}})) return models;   // nothing built to write over
    ForEachSubmodel(model, [&](QX_ModelType& m, int) {
        if (&m != &model && !m.IsAPort()) models.push_back({&m, ztv::PathOf(&m), {}, assigned(m)});
    });
    return models;
}

std::vector<TreeModel> WriteSubmodelEquations(QX_ModelType& model, const Outcome& own) {
    std::vector<TreeModel> models = TreeModels(model, own);
    // The tree's groups follow one another, each model's after the one before.
    const std::lock_guard<std::mutex> held(EquationPasses());
    for (size_t k = 1; k < models.size(); ++k)
        models[k].written = WriteEquationsHeld(*models[k].model, QX_ModelType::m_stLastGroup);
    return models;
}

std::vector<Refusal> Refusals(const std::vector<TreeModel>& tree, const Outcome& own) {
    std::vector<Refusal> out;
    // Ports hold no equations, but their assignments count.
    for (const AssignmentStatus& a : own.assignmentStatuses)
        if (a.status < 0) out.push_back({a.model == (tree.empty() ? nullptr : tree.front().model) ? "" : ztv::PathOf(a.model),
                                         "ExecuteAssignments", a.status, a.text});
    if (own.assignmentStatuses.empty() && own.assignmentStatus < 0) out.push_back({"", "ExecuteAssignments", own.assignmentStatus, {}});
    for (const TreeModel& m : tree) {
        if (m.written.equationCount < 0) out.push_back({m.path, "SetUpEquations", m.written.equationCount, m.written.equationText});
        if (m.written.written < 0) out.push_back({m.path, "JacPattern", m.written.written, m.written.writtenText});
    }
    out.insert(out.end(), own.structureRefusals.begin(), own.structureRefusals.end());
    return out;
}

namespace {
// Each NAME=A,B,... of an option parsed, each name once, and handed to apply.
void ForEachList(const std::vector<std::string>& given, const std::string& option,
                 const std::function<void(const std::string&, const KWValue&)>& apply) {
    std::vector<std::string> names;
    for (const std::string& g : given) {
        const std::string what = option + " " + g;
        const size_t eq = g.find('=');
        if (eq == std::string::npos || eq == 0) throw Failure(what + ": expected NAME=A,B,...");
        const std::string name = g.substr(0, eq);
        if (std::any_of(names.begin(), names.end(), [&](const std::string& n) { return KWValue::CompareCI(n.c_str(), name.c_str()) == 0; }))
            throw Failure(what + ": " + name + " is given twice");
        names.push_back(name);
        apply(name, ParseComponents(g.substr(eq + 1), what));
    }
}
}  // namespace

void CheckOptions(const Options& options) {
    if (options.components) ParseComponents(*options.components);
    auto none = [](const std::string&, const KWValue&) {};
    ForEachList(options.lists, "--list", none);
    ForEachList(options.componentOptions, "--component-option", none);
    for (const std::string& s : options.sets)
        if (const size_t eq = s.find('='); eq == std::string::npos || eq == 0) throw Failure("--set " + s + ": expected PATH=VALUE");
}

void SetRunLists(const Options& options) {
    ForEachList(options.lists, "--list", [](const std::string& name, const KWValue& members) { ztv::SetComponentList(name.c_str(), members); });
    ForEachList(options.componentOptions, "--component-option",
                [](const std::string& name, const KWValue& values) { ztv::SetComponentListOption(name.c_str(), values); });
}

namespace {
// The sum of the array's elements over the components, where the user fixed every one of them.
// A text folded as KWValue::CompareCI folds it (ASCII capitals to small letters, up to a NUL).
std::string Folded(const std::string& text) {
    std::string out(text.c_str());
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

std::optional<double> GivenSum(QX_ModelType& m, const char* name, const QX_SetValue& components) {
    QX_Containable* array = ztv::FindByPath(&m, name);
    if (!array || !array->IsAnArray()) return std::nullopt;
    double sum = 0.0;
    size_t given = 0;
    // The components without regard to case, found by hash: a feed of a thousand asks for each.
    std::unordered_set<std::string> named;
    for (const KWValue::Member& c : components.members())
        if (!c.isInteger) named.insert(Folded(c.text));
    for (QX_Containable* element : array->HostChildren()) {
        const auto* x = dynamic_cast<QX_REALVARIABLE*>(element);
        const std::vector<KWValue::Member>& keys = element->HostKeys();
        if (!x || keys.size() != 1 || keys[0].isInteger || !named.count(Folded(keys[0].text))) continue;
        if (x->Spec() != 4) return std::nullopt;   // the tree's own equations give it
        sum += x->v();
        ++given;
    }
    if (given != components.members().size()) return std::nullopt;
    return sum;
}
}  // namespace

void CheckFeeds(QX_ModelType& model, const std::string& type) {
    ForEachSubmodel(model, [&](QX_ModelType& m, int) {
        if (!dynamic_cast<QX_STRINGPARAMETER*>(ztv::FindByPath(&m, "FLASHBASIS"))) return;
        const QX_SetValue* components = ComponentsAbove(&m);
        if (!components || components->members().empty()) return;
        const std::string path = ztv::PathOf(&m), at = (path.empty() ? type : path) + ": the feed ";
        // Fractions, or a stream's component flows.
        for (const char* name : {"Z", "FCR"}) {
            const std::optional<double> sum = GivenSum(m, name, *components);
            if (!sum) continue;
            const std::string feed = at + name;
            if (!std::isfinite(*sum)) throw Failure(feed + " sums to no finite number: a feed of no amount has no state to solve");
            if (*sum == 0.0) throw Failure(feed + " sums to 0: a feed of no amount has no state to solve");
            constexpr double kOne = 1e-9;   // within rounding of 1
            if (std::string_view(name) == "Z" && std::fabs(*sum - 1.0) > kOne && ztv::FirstNotice("feed " + feed))
                ztv::Notice("tessel-host: " + Printable(feed + " sums to " + ztv::RealText(*sum) +
                                                        ", not 1: taken as given, not normalised (the phases' fractions sum alike)"));
        }
    });
}

Outcome Run(QX_ModelType& model, const Options& options, Linker* linker) {
    SetRunLists(options);
    if (options.components) {
        const KWValue components = ParseComponents(*options.components);
        ztv::SetRunComponents(components);
        SetComponents(model, components);
        if (linker) linker->SetComponents(components);
    }
    std::vector<std::string> pending;
    for (const std::string& s : options.sets)
        if (!ApplySet(model, s)) pending.push_back(s);
    int32_t assignmentStatus = 0;
    std::vector<AssignmentStatus> statuses;
    const int rounds = SizeAndAssign(model, linker, &assignmentStatus, std::move(pending), &statuses);
    // A count out of range built nothing to write equations over.
    const bool counted = std::any_of(statuses.begin(), statuses.end(), [](const AssignmentStatus& a) {
        return RefusedACount({"", "", a.status, {}});
    });
    Outcome out = counted ? Outcome{} : WriteEquations(model, options.lastGroup);
    out.rounds = rounds;
    out.assignmentStatus = assignmentStatus;
    out.assignmentStatuses = std::move(statuses);
    if (linker) {
        out.resolved = linker->Resolved();
        out.structureRefusals = linker->StructureRefusals();
    }
    return out;
}

}  // namespace host
