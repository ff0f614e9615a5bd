#include "resolve.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <type_traits>

#include "build.h"
#include "ztvexp/recorder.h"

namespace host {

namespace {

struct GlobalDefault {
    const char* name;
    const char* value;
};
const GlobalDefault kGlobalDefaults[] = {
#define TESSEL_GLOBAL_DEFAULT(name, value) {name, value},
#include "global_defaults.def"
#undef TESSEL_GLOBAL_DEFAULT
};

const char* DefaultOf(const std::string& name) {
    for (const GlobalDefault& d : kGlobalDefaults)
        if (name == d.name) return d.value;
    return nullptr;
}

// The host's own classes that references and arrays may name, built here as the host builds them.
struct HostClass {
    const char* name;
    QX_Containable* (*make)();
};
template <class H>
QX_Containable* MakeHost() {
    if constexpr (std::is_constructible_v<H, bool>) return new H(true);
    else return new H();
}
const HostClass kHostClasses[] = {
    {"QX_REALVARIABLE", MakeHost<QX_REALVARIABLE>},         {"QX_REALPARAMETER", MakeHost<QX_REALPARAMETER>},
    {"QX_INTEGERPARAMETER", MakeHost<QX_INTEGERPARAMETER>}, {"QX_STRINGPARAMETER", MakeHost<QX_STRINGPARAMETER>},
    {"QX_LOGICALPARAMETER", MakeHost<QX_LOGICALPARAMETER>}, {"QX_STRINGSET", MakeHost<QX_STRINGSET>},
    {"QX_INTEGERSET", MakeHost<QX_INTEGERSET>},             {"QX_LENGTHPARAMETER", MakeHost<QX_LENGTHPARAMETER>},
};
const HostClass* FindHostClass(const std::string& name) {
    for (const HostClass& h : kHostClasses)
        if (name == h.name) return &h;
    return nullptr;
}

// The type argument of the member template a class is or derives from ("QX_External<QX_POWER>" gives
// "QX_POWER"); empty when it is none.
std::string ArgumentOf(const std::type_info& type, const std::string& templ) {
    for (const std::type_info* t : Lineage(type)) {
        const std::string name = ClassName(*t);
        if (!name.starts_with(templ + "<") || !name.ends_with(">")) continue;
        std::string argument = name.substr(templ.size() + 1, name.size() - templ.size() - 2);
        while (!argument.empty() && argument.back() == ' ') argument.pop_back();   // "A<B<C> >"
        return argument;
    }
    return "";
}

// What the resolver builds belongs to no driven object: whatever it registers, initialises or sizes
// is taken out of the log again.
class KeepLog {
public:
    KeepLog()
        : m_registrations(ztv::Recorder().registrations.size()), m_assignments(ztv::Recorder().assignments.size()),
          m_initialisations(ztv::Recorder().initialisations.size()), m_resizes(ztv::Recorder().resizes),
          m_setChanges(ztv::Recorder().setChanges) {}
    ~KeepLog() {
        ztv::Log& log = ztv::Recorder();
        Trim(log.registrations, m_registrations);
        Trim(log.assignments, m_assignments);
        Trim(log.initialisations, m_initialisations);
        log.resizes = m_resizes;
        log.setChanges = m_setChanges;
    }
    KeepLog(const KeepLog&) = delete;
    KeepLog& operator=(const KeepLog&) = delete;

private:
    template <class V>
    static void Trim(V& entries, size_t size) {
        if (entries.size() > size) entries.erase(entries.begin() + std::ptrdiff_t(size), entries.end());
    }
    size_t m_registrations, m_assignments, m_initialisations;
    uint64_t m_resizes, m_setChanges;
};

}  // namespace

Resolver::Resolver(const Library& library, const Exports& exports) : m_library(library), m_exports(exports) {}

Resolver::~Resolver() {
    try {
        Release();
    } catch (...) {
        // Destructors must not throw.
    }
}

QX_GENERICMODEL& Resolver::Enclosing() {
    if (!m_enclosing) {
        const KeepLog keep;
        m_enclosing = Guard("QX_GENERICMODEL", [] { return std::make_unique<QX_GENERICMODEL>(true, nullptr); });
        m_enclosing->m_ComponentList.Components().HostSetContents(m_components);
    }
    return *m_enclosing;
}

namespace {
// Sizes an array the host made for a reference over the components; a host that could not make
// every element says so rather than hand the models an array short of some.
void SizeOverComponents(QX_BASE_S& array, QX_Set& components) {
    Guard("SetDim", [&] { array.SetDim(components); });
    if (size_t(array.Count()) < components.v().members().size())
        throw LibraryFault("reference " + ztv::PathOf(&array) + ": no memory for all its elements");
}
}  // namespace

void Resolver::SetComponents(const KWValue& components) {
    const KeepLog keep;
    m_components = components;
    for (const auto& [name, structure] : m_structures) host::SetComponents(*structure, components);
    if (!m_enclosing) return;
    QX_STRINGSET& list = m_enclosing->m_ComponentList.Components();
    list.HostSetContents(components);
    for (QX_BASE_S* array : m_componentArrays) SizeOverComponents(*array, list);
}

void Resolver::Link(QX_Containable& top) {
    // A structure driven itself links its records' references as one made for a reference does.
    if (As<QX_StructureTypeEx>(top)) LinkWithin(top);
    const KeepLog keep;
    // A replaceable member's new instance joins the tree: the walk goes again over what it holds.
    for (bool grown = true; grown;) {
        grown = false;
        // Collected first: linking must not meet a tree that building changes.
        std::vector<QX_Containable*> tree;
        std::function<void(QX_Containable&)> walk = [&](QX_Containable& object) {
            tree.push_back(&object);
            for (QX_Containable* child : object.HostChildren()) walk(*child);
        };
        walk(top);
        for (QX_Containable* object : tree) {
            if (auto* global = As<QX_GlobalBase>(*object)) {
                if (!global->GlobalLink()) LinkGlobal(*global);
            } else if (auto* reference = As<QX_ExternalBase>(*object)) {
                if (!reference->ExternalLink()) LinkReference(*reference, top);
            } else if (auto* structure = As<QX_GlobalStructureRefBase>(*object)) {
                if (!structure->Dereference()) LinkStructure(*structure);
            } else if (auto* replaceable = As<QX_VirtualBase>(*object)) {
                if (!replaceable->VirtualLink()) grown |= LinkVirtual(*replaceable);
            }
        }
    }
}

namespace {
constexpr auto kDelete = [](auto* object) { delete object; };
// A factory's reference is given back, not the object deleted.
constexpr auto kRelease = [](QX_Containable* object) { object->Release(); };
}  // namespace

template <class Make, class Drop>
auto Resolver::Keep(const std::string& call, Make&& make, Drop drop) {
    m_made.reserve(m_made.size() + 1);
    return Guard(call, [&] {
        auto* object = make();
        // Room is reserved; should the shared pointer's own block fail, it drops the object.
        if (object) m_made.emplace_back(object, drop);
        return object;
    });
}

void Resolver::LinkGlobal(QX_GlobalBase& member) {
    const std::string name = member.HostName();
    const std::string path = ztv::PathOf(&member);
    std::string type = ArgumentOf(typeid(member), "QX_Global");
    if (type.empty()) type = ClassName(typeid(member));
    auto at = m_globals.find(name);
    if (at == m_globals.end()) {
        QX_Containable* object =
            Keep("CreateDefaultInstance of " + path, [&] { return member.CreateDefaultInstance(); }, kDelete);
        if (!object) throw LibraryFault("global " + path + ": no memory for its object");
        object->HostAttach(&m_simulation, name.c_str());
        if (const char* value = DefaultOf(name)) {
            auto* variable = dynamic_cast<QX_VarParam*>(object);
            if (!variable || !Guard("SetFromText", [&] { return variable->SetFromText(QX_AttributeKind::Value, value); }))
                throw Failure("global " + path + ": the default \"" + value + "\" of " + name + " does not fit " + type);
        }
        at = m_globals.emplace(name, Named{type, object}).first;
    } else if (at->second.type != type) {
        throw Failure("global " + path + " is a " + type + ", but " + name + " is a " + at->second.type);
    }
    member.HostLink(at->second.object);
    m_resolved.push_back({path, "global", type + " " + name});
}

namespace {
// A submodel array with an externals map holds a sensor of the model that holds the array: the map
// names the reference that stands for that model's temperature, and the sensor's composition is the
// model's state composition ZN (its Z is the mixed fraction of assays, of another class, which
// nothing defines without them).
std::string Measured(const std::string& name, const QX_Containable& array) {
    const std::string& map = array.HostExternalsMap();
    if (map.empty()) return name;
    if (name == map) return "T";
    if (name == "Z") return "ZN";
    return name;
}
}  // namespace

QX_Containable* Resolver::Answer(QX_ExternalBase& member, QX_Containable& top, const std::string& type) {
    std::string name = member.HostName();
    QX_Containable* below = member.HostParent();
    for (QX_Containable* above = below && below != &top ? below->HostParent() : nullptr; above;
         below = above, above = above == &top ? nullptr : above->HostParent()) {
        if (above->IsAnArray()) name = Measured(name, *above);
        // An array's elements are not members of a model.
        if (!As<QX_ModelType>(*above) || above->IsAnArray()) continue;
        for (QX_Containable* candidate : above->HostChildren()) {
            if (candidate == below || candidate->HostName() != name || !candidate->HostKeys().empty()) continue;
            const std::string path = ztv::PathOf(candidate);
            // A reference answers with what it stands for, linked first if need be.
            if (auto* reference = As<QX_ExternalBase>(*candidate)) {
                if (!reference->ExternalLink()) LinkReference(*reference, top);
            } else if (auto* global = As<QX_GlobalBase>(*candidate)) {
                if (!global->GlobalLink()) LinkGlobal(*global);
            }
            QX_Containable* target = ztv::Through(candidate);
            if (!target) throw Failure("reference " + ztv::PathOf(&member) + ": " + path + " stands for nothing");
            // The library casts the link to the class it names, so only that class or one derived from
            // it fits; a member of another class answers not.
            const std::vector<const std::type_info*> lineage = Lineage(typeid(*target));
            if (std::any_of(lineage.begin(), lineage.end(), [&](const std::type_info* t) { return ClassName(*t) == type; }))
                return target;
            break;
        }
    }
    return nullptr;
}

void Resolver::LinkReference(QX_ExternalBase& member, QX_Containable& top) {
    const std::string name = member.HostName();
    const std::string path = ztv::PathOf(&member);
    const std::string type = ArgumentOf(typeid(member), "QX_External");
    if (type.empty()) throw Failure("reference " + path + ": " + ClassName(typeid(member)) + " names no referenced class");
    // A model held in the driven one is answered by the nearest model above it with a member of the name.
    if (QX_Containable* target = Answer(member, top, type)) {
        member.HostLink(target);
        m_resolved.push_back({path, "reference", type + " " + ztv::PathOf(target)});
        return;
    }
    auto at = m_references.find(name);
    if (at == m_references.end()) {
        QX_Containable* object;
        try {
            object = Build(type);
        } catch (const Failure& e) {
            throw Failure("reference " + path + ": " + e.what());
        }
        // Attached before sizing: elements take the array's name.
        object->HostAttach(&Enclosing(), name.c_str());
        if (auto* array = dynamic_cast<QX_BASE_S*>(object)) {
            const std::string element = type.substr(type.find('<') + 1, type.find(',') - type.find('<') - 1);
            if (FindHostClass(element) || !m_exports.Find(element + "::" + element + "(bool)").empty()) {
                m_componentArrays.push_back(array);
                SizeOverComponents(*array, Enclosing().m_ComponentList.Components());
            }
        }
        if (auto* keyed = dynamic_cast<QX_KeyedBase*>(object)) m_arrays.push_back(keyed);
        at = m_references.emplace(name, Named{type, object}).first;
    } else if (at->second.type != type) {
        throw Failure("reference " + path + " is to a " + type + ", but " + name + " is a " + at->second.type);
    }
    member.HostLink(at->second.object);
    m_resolved.push_back({path, "reference", type + " " + name});
}

std::string Resolver::CompleteStructure(const std::string& type) {
    auto [at, added] = m_complete.try_emplace(type, type);
    if (!added) return at->second;
    // The exported structure types derived from it, each with its line of bases up to it.
    std::vector<std::vector<std::string>> derived;
    for (const std::string& factoryType : m_exports.FactoryTypes()) {
        const std::string name = kClassPrefix + factoryType;
        if (name == type) continue;
        const std::string& info = m_exports.Find("typeinfo for " + name);
        const auto* typeInfo = info.empty() ? nullptr : static_cast<const std::type_info*>(m_library.FindData(info));
        if (!typeInfo) continue;
        std::vector<std::string> line;
        for (const std::type_info* t : Lineage(*typeInfo)) {
            line.push_back(ClassName(*t));
            if (line.back() == type) {
                derived.push_back(std::move(line));
                break;
            }
        }
    }
    if (derived.empty()) return type;
    // One line: the longest holds every other one's most derived class.
    const auto deepest = std::max_element(derived.begin(), derived.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); });
    for (const std::vector<std::string>& line : derived)
        if (std::find(deepest->begin(), deepest->end(), line.front()) == deepest->end()) return type;
    return at->second = deepest->front();
}

void Resolver::LinkStructure(QX_GlobalStructureRefBase& member) {
    const std::string path = ztv::PathOf(&member);
    std::string name = member.v() ? member.v() : "";
    if (name.empty()) {
        name = path;
        member.SetFromText(QX_AttributeKind::Value, name.c_str());
        // A model that assigns the empty name every round finds the structure the first round made.
        if (ztv::FindGlobalStructure(name.c_str())) return;
    }
    std::string type = ArgumentOf(typeid(member), "QX_GLOBALSTRUCTUREREFNAME");
    // A flowsheet's configuration is a complete one: where the structure types derived from the one
    // referenced form one line, the structure is of the most derived, so that the models a holder
    // hands it down to (typed on a derived one) take it.
    const std::string complete = type.empty() ? type : CompleteStructure(type);
    QX_ModelType* structure = nullptr;
    if (complete != type) {
        const std::string factoryType = complete.substr(kClassPrefix.size());
        Factory factory = m_library.FindFactory(factoryType);
        if (!factory) throw Failure("structure reference " + path + ": " + factoryType + "Factory cannot be resolved");
        QX_Containable* object = Keep(factoryType + "Factory", [&] { return factory(); }, kRelease);
        if (!object) throw LibraryFault("structure reference " + path + ": no memory for its structure");
        structure = AsModel(object);
        if (!structure) throw Failure("structure reference " + path + ": a " + complete + " is not a structure");
    } else {
        structure = Keep("CreateDummyInstance of " + path, [&] { return member.CreateDummyInstance(); }, kDelete);
        if (!structure) throw LibraryFault("structure reference " + path + ": no memory for its structure");
    }
    structure->HostAttach(&m_simulation, name.c_str());
    // Held here before the registry names it, so that whatever fails from here on, Release takes the
    // name back before the structure goes.
    m_structures.emplace_back(name, structure);
    ztv::NameGlobalStructure(name.c_str(), structure);
    // A structure describes the run's components as the models that read it do.
    host::SetComponents(*structure, m_components);
    if (complete.empty()) type = ClassName(typeid(*structure));
    m_resolved.push_back({path, "structure", (complete.empty() ? type : complete) + " " + name});
}

namespace {
// The container and every container below it, parents first, with its depth below the first.
template <class F>
void ForEachContainer(QX_Containable& object, F&& f, int depth = 0) {
    auto* model = As<QX_ModelType>(object);
    if (model) f(*model, depth);
    for (size_t i = 0; i < object.HostChildren().size(); ++i)
        ForEachContainer(*object.HostChildren()[i], f, depth + (model ? 1 : 0));
}
// Whether the object is a model or holds one.
bool HoldsModels(QX_Containable& object) {
    bool models = false;
    ForEachContainer(object, [&](QX_ModelType&, int) { models = true; });
    return models;
}
}  // namespace

void Resolver::LinkWithin(QX_Containable& top) {
    std::vector<QX_ExternalBase*> unlinked;
    std::function<void(QX_Containable&)> walk = [&](QX_Containable& object) {
        if (auto* reference = As<QX_ExternalBase>(object); reference && !reference->ExternalLink())
            unlinked.push_back(reference);
        for (QX_Containable* child : object.HostChildren()) walk(*child);
    };
    walk(top);
    const KeepLog keep;
    for (QX_ExternalBase* reference : unlinked) {
        QX_Containable* holder = reference->HostParent();
        for (QX_Containable* above = holder ? holder->HostParent() : nullptr; above && !reference->ExternalLink();
             above = above == &top ? nullptr : above->HostParent()) {
            for (QX_Containable* member : above->HostChildren()) {
                if (member == holder || member->HostName() != reference->HostName() || As<QX_ExternalBase>(*member))
                    continue;
                reference->HostLink(member);
                const std::string path = ztv::PathOf(reference);
                m_resolved.push_back({path, "reference", ClassName(typeid(*member)) + " " + ztv::PathOf(member)});
                break;
            }
        }
    }
}

void Resolver::SizeAndAssignStructures() {
    ztv::Log& log = ztv::Recorder();
    const size_t registrations = log.registrations.size(), assignments = log.assignments.size();
    std::vector<Refusal> refusals;
    // Each structure with every record its arrays hold, parents first, as a host drives a global
    // structure: sized, its records given the run's components and linked (a record's reference to
    // the member of its name of the nearest object above it that has one), then assigned.
    // By number: linking a structure's records may make structures for their own references.
    for (size_t k = 0; k < m_structures.size(); ++k) {
        const std::string name = m_structures[k].first;
        QX_ModelType* structure = m_structures[k].second;
        Guard("SetDims of structure " + name, [&] {
            ForEachContainer(*structure, [](QX_ModelType& c, int) { c.SetDims(); });
        });
        host::SetComponents(*structure, m_components);
        LinkWithin(*structure);
        Link(*structure);
        Guard("ExecuteAssignments of structure " + name, [&] {
            ForEachContainer(*structure, [&](QX_ModelType& c, int depth) {
                if (const int32_t status = c.ExecuteAssignments(1 + depth, 0); status < 0)
                    refusals.push_back({"structure " + (&c == structure ? name : ztv::PathOf(&c)), "ExecuteAssignments", status,
                                        RefusalWords(status)});
            });
        });
    }
    // Then each object made for a reference that holds models, as the host drives the submodels of
    // the model it stands for: sized, its elements given the components and linked, then assigned,
    // so that what an element's assignments make (a holder's own array of submodels) exists too.
    std::vector<std::pair<std::string, QX_Containable*>> made;
    for (const auto& [name, named] : m_references) made.emplace_back(name, named.object);
    for (const auto& entry : made) {
        // Named, not a structured binding: the lambdas below capture them, which Clang 14 refuses.
        const std::string& name = entry.first;
        QX_Containable* const object = entry.second;
        if (!HoldsModels(*object)) continue;
        Guard("SetDims of reference " + name, [&] {
            ForEachContainer(*object, [](QX_ModelType& c, int) { c.SetDims(); });
        });
        host::SetComponents(*object, m_components);
        Link(*object);
        Guard("ExecuteAssignments of reference " + name, [&] {
            ForEachContainer(*object, [&](QX_ModelType& c, int depth) {
                if (const int32_t status = c.ExecuteAssignments(1 + depth, 0); status < 0)
                    refusals.push_back({"reference " + ztv::PathOf(&c), "ExecuteAssignments", status, RefusalWords(status)});
            });
        });
    }
    m_structureRefusals = std::move(refusals);
    // Its sizes and sets count towards the rounds; its assignments are not the driven object's.
    if (log.registrations.size() > registrations)
        log.registrations.erase(log.registrations.begin() + std::ptrdiff_t(registrations), log.registrations.end());
    if (log.assignments.size() > assignments)
        log.assignments.erase(log.assignments.begin() + std::ptrdiff_t(assignments), log.assignments.end());
}

namespace {
// Whether each key is a number, as the array's sets take them; empty for an array of no known shape.
std::vector<bool> IntegerKeys(QX_KeyedBase& array) {
    if (dynamic_cast<QX_BASE_S*>(&array)) return {false};
    if (dynamic_cast<QX_BASE_I*>(&array)) return {true};
    if (dynamic_cast<QX_BASE_SS*>(&array)) return {false, false};
    if (dynamic_cast<QX_BASE_SI*>(&array)) return {false, true};
    if (dynamic_cast<QX_BASE_IS*>(&array)) return {true, false};
    if (dynamic_cast<QX_BASE_II*>(&array)) return {true, true};
    return {};
}

// The array sized over one set per key: those its elements hold, each extended by `added`; false
// when the keys do not fit the array (too many or too few, a number for a text).
bool Extend(QX_KeyedBase& array, const std::vector<KWValue::Member>& added) {
    const std::vector<bool> integer = IntegerKeys(array);
    if (integer.size() != added.size()) return false;
    for (size_t d = 0; d < added.size(); ++d)
        if (added[d].isInteger != integer[d]) return false;
    std::vector<KWValue> sets(added.size());
    std::vector<std::vector<std::string>> seen(added.size());
    auto add = [&](size_t d, const KWValue::Member& key) {
        const std::string text = ztv::KeyText({key});
        if (std::find(seen[d].begin(), seen[d].end(), text) != seen[d].end()) return;
        seen[d].push_back(text);
        if (key.isInteger) sets[d] += key.number;
        else sets[d] += key.text.c_str();
    };
    for (int i = 0; i < array.Count(); ++i) {
        const std::vector<KWValue::Member>& keys = array.KeysAt(i);
        if (keys.size() != added.size()) return false;
        for (size_t d = 0; d < keys.size(); ++d) add(d, keys[d]);
    }
    for (size_t d = 0; d < added.size(); ++d) add(d, added[d]);
    std::vector<std::unique_ptr<QX_STRINGSET>> held;
    for (const KWValue& set : sets) {
        held.push_back(std::make_unique<QX_STRINGSET>(true));
        held.back()->HostSetContents(set);
    }
    if (held.size() == 1) {
        if (auto* s = dynamic_cast<QX_BASE_S*>(&array)) return s->SetDim(*held[0]), true;
        if (auto* i = dynamic_cast<QX_BASE_I*>(&array)) return i->SetDim(*held[0]), true;
    } else if (held.size() == 2) {
        if (auto* ss = dynamic_cast<QX_BASE_SS*>(&array)) return ss->SetDim(*held[0], *held[1]), true;
        if (auto* si = dynamic_cast<QX_BASE_SI*>(&array)) return si->SetDim(*held[0], *held[1]), true;
        if (auto* is = dynamic_cast<QX_BASE_IS*>(&array)) return is->SetDim(*held[0], *held[1]), true;
        if (auto* ii = dynamic_cast<QX_BASE_II*>(&array)) return ii->SetDim(*held[0], *held[1]), true;
    }
    return false;
}
}  // namespace

bool Resolver::AddElement(QX_Containable& top, const std::string& given) {
    const std::string path = HeldSpelling(top, given);
    bool quoted = false;
    for (size_t open = 0; open < path.size(); ++open) {
        if (path[open] == '"') quoted = !quoted;
        if (quoted || path[open] != '(') continue;
        const size_t close = path.find(')', open);
        if (close == std::string::npos) return false;
        QX_Containable* at = ztv::Through(ztv::FindByPath(&top, path.substr(0, open)));
        auto* array = dynamic_cast<QX_KeyedBase*>(at);
        if (!array || std::find(m_arrays.begin(), m_arrays.end(), array) == m_arrays.end() ||
            ztv::FindByPath(&top, path.substr(0, close + 1)))
            continue;
        std::vector<KWValue::Member> keys;
        if (!ParseKeys(path.substr(open + 1, close - open - 1), keys)) return false;
        const KeepLog keep;
        // Sized over what it holds from now on, not over the components alone.
        std::erase(m_componentArrays, dynamic_cast<QX_BASE_S*>(array));
        if (!Guard("SetDim", [&] { return Extend(*array, keys); })) return false;
        for (int i = 0; i < array->Count(); ++i) {
            QX_Containable* element = array->ElementAt(i);
            if (!element) continue;
            host::SetComponents(*element, m_components);
            Guard("SetDims", [&] { ForEachContainer(*element, [](QX_ModelType& c, int) { c.SetDims(); }); });
        }
        Link(*array);
        // Only an element the path now finds is progress; anything else would be asked for again.
        return ztv::FindByPath(&top, HeldSpelling(top, path.substr(0, close + 1))) != nullptr;
    }
    return false;
}

void Resolver::AppendStructureSets(std::vector<KWValue>& out) {
    for (const auto& [name, structure] : m_structures)
        for (KWValue& v : SetValues(*structure)) out.push_back(std::move(v));
    for (const auto& [name, named] : m_references)
        if (HoldsModels(*named.object))
            for (KWValue& v : SetValues(*named.object)) out.push_back(std::move(v));
}

bool Resolver::LinkVirtual(QX_VirtualBase& member) {
    const std::string path = ztv::PathOf(&member);
    QX_Type* object = Keep("NewDefaultVirtual of " + path, [&] { return member.NewDefaultVirtual(); }, kDelete);
    if (!object) throw LibraryFault("replaceable member " + path + ": no memory for its object");
    // Held beside its member under the member's name, the instance is driven as a submodel of the
    // model holding it (paths reach it through the member); a member of no model keeps it aside.
    if (QX_Containable* holder = member.HostParent()) {
        object->HostAttach(holder, member.HostName().c_str());
        host::SetComponents(*object, m_components);
    } else {
        object->HostAttach(&m_simulation, path.c_str());
    }
    member.HostLink(object);
    std::string type = ArgumentOf(typeid(member), "QX_Virtual");
    if (type.empty()) type = ClassName(typeid(*object));
    m_resolved.push_back({path, "virtual", type + " " + path});
    return member.HostParent() != nullptr;
}

QX_Containable* Resolver::Build(const std::string& type) {
    if (const HostClass* host = FindHostClass(type)) {
        return Keep(type, [&] { return host->make(); }, kDelete);
    }
    if (type.find('<') != std::string::npos) {
        auto array = std::make_shared<BuiltArray>(m_library, m_exports, type);
        m_made.push_back(array);
        return &array->object();
    }
    if (!m_exports.Find(type + "::" + type + "(bool)").empty()) {
        auto built = std::make_shared<BuiltType>(m_library, m_exports, type);
        m_made.push_back(built);
        return &built->object();
    }
    const std::string model = type.starts_with("QX_") ? type.substr(3) : "";
    if (Factory factory = model.empty() ? nullptr : m_library.FindFactory(model)) {
        QX_Containable* object = Keep(model + "Factory", [&] { return factory(); }, kRelease);
        if (!object) throw LibraryFault("no memory for a " + type);
        return object;
    }
    if (!m_exports.Find(KeyedArrayConstructor(type)).empty()) {
        QX_Type* port = NewThroughArray(m_library, m_exports, type);
        if (!port) throw LibraryFault("no memory for a " + type);
        m_made.push_back(std::shared_ptr<QX_Type>(port));
        return port;
    }
    throw Failure("cannot build a " + type + " (" + m_library.Path() + " exports no constructor, factory or array for it)");
}

void Resolver::Release() {
    for (const auto& [name, structure] : m_structures)
        if (ztv::FindGlobalStructure(name.c_str()) == structure) ztv::NameGlobalStructure(name.c_str(), nullptr);
    m_structures.clear();
    m_globals.clear();
    m_references.clear();
    m_componentArrays.clear();
    while (!m_made.empty()) m_made.pop_back();
    m_enclosing.reset();
}

}  // namespace host
