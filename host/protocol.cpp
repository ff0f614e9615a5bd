#include "protocol.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string_view>

namespace host {

namespace {
// Arrays settle within a few rounds; past this the type would resize forever.
constexpr int kMaxRounds = 10;
// Room in the pattern buffer beyond the registered nonzeros. Writes stop at its end either way; a type
// that writes more terms than it registered is left to the checker.
constexpr size_t kPatternSlack = 1024;
}  // namespace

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
        // A host's component list names each component once.
        if (set >= name.c_str()) throw Failure(what + " \"" + text + "\": " + name + " is named twice");
        set += name.c_str();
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

bool ApplySet(QX_Containable& top, const std::string& assignment) {
    const std::string what = "--set " + assignment;
    size_t eq = assignment.find('=');
    if (eq == std::string::npos || eq == 0) throw Failure(what + ": expected PATH=VALUE");
    std::string path = assignment.substr(0, eq);
    std::string value = assignment.substr(eq + 1);
    // "PATH.SPEC=code" gives a variable its specification, as a user fixes or frees it.
    constexpr std::string_view kSpec = ".SPEC";
    const bool spec = path.size() > kSpec.size() &&
                      KWValue::CompareCI(path.substr(path.size() - kSpec.size()).c_str(), std::string(kSpec).c_str()) == 0;
    if (spec) path.resize(path.size() - kSpec.size());
    QX_Containable* target = Guard("FindProperty", [&] { return ztv::FindByPath(&top, path); });
    if (!target || target == &top) return false;
    // A reference or global takes the value for what it stands for, once linked; a structure
    // reference's own value is the structure's name.
    if (As<QX_ExternalBase>(*target) || As<QX_GlobalBase>(*target)) {
        target = ztv::Through(target);
        if (!target) return false;
    }
    auto* variable = dynamic_cast<QX_VarParam*>(target);
    if (!variable) throw Failure(what + ": " + path + " is not a variable or parameter");
    if (spec) {
        char* end = nullptr;
        const long code = std::strtol(value.c_str(), &end, 10);
        if (!dynamic_cast<QX_Variable*>(variable)) throw Failure(what + ": " + path + " is not a variable");
        if (value.empty() || *end != '\0' || code < 0 || code > 1000 ||
            !variable->SetFromText(QX_AttributeKind::Spec, value.c_str()))
            throw Failure(what + ": \"" + value + "\" is not a specification code");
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
            throw Failure(what + ": \"" + value + "\" is not a valid value for " + path + " (valid: " + listed + ")");
        }
    }
    if (!Guard("SetFromText", [&] { return variable->SetFromText(QX_AttributeKind::Value, value.c_str()); }))
        throw Failure(what + ": \"" + value + "\" is not a valid value for " + path);
    variable->FixAttribute(QX_AttributeKind::Value);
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

int SizeAndAssign(QX_ModelType& model, Linker* linker, int32_t* status, std::vector<std::string> pending) {
    if (linker) linker->Link(model);
    // A path into a missing element of an array made for a reference adds that element.
    auto apply = [&](const std::string& s) {
        if (ApplySet(model, s)) return true;
        while (linker && linker->AddElement(model, s.substr(0, s.find('='))))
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
        const int32_t assigned = Guard("ExecuteAssignments", [&] { return model.ExecuteAssignments(1, 0); });
        Guard("ExecuteAssignments", [&] {
            ForEachSubmodel(model, [&](QX_ModelType& c, int depth) {
                if (&c != &model) c.ExecuteAssignments(1 + depth, 0);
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
        throw Failure("--set " + first + ": no member " + first.substr(0, first.find('=')));
    }
    return rounds;
}

std::mutex& EquationPasses() {
    static std::mutex passes;
    return passes;
}

namespace {
Outcome WriteEquationsHeld(QX_ModelType& model, int lastGroup) {
    Outcome out;
    QX_ModelType::m_stLastGroup = lastGroup;
    out.equationCount = Guard("SetUpEquations", [&] { return model.SetUpEquations(); });

    size_t nonzeros = size_t(std::max(model.nonZeroCount, 0));   // announced by procedure calls
    for (const ztv::HostCall& c : model.HostEquations().registration)
        if (c.kind == ztv::HostCall::AddNonZero || c.kind == ztv::HostCall::AddNonZeroIter) ++nonzeros;
    std::vector<int64_t> buffer(nonzeros + kPatternSlack), buffer2(buffer.size());
    int64_t* pattern = buffer.data();
    int64_t* pattern2 = buffer2.data();

    struct LimitScope {
        explicit LimitScope(const int64_t* end) { ztv::SetPatternLimit(end); }
        ~LimitScope() { ztv::SetPatternLimit(nullptr); }
    } limit(buffer.data() + buffer.size());
    out.written = Guard("JacPattern", [&] { return model.JacPattern(pattern, pattern2, nullptr); });
    out.patternEntries = pattern - buffer.data();
    return out;
}
}  // namespace

Outcome WriteEquations(QX_ModelType& model, int lastGroup) {
    const std::lock_guard<std::mutex> held(EquationPasses());
    return WriteEquationsHeld(model, lastGroup);
}

std::vector<TreeModel> TreeModels(QX_ModelType& model, const Outcome& own) {
    std::vector<TreeModel> models{{&model, "", own}};
    ForEachSubmodel(model, [&](QX_ModelType& m, int) {
        if (&m != &model && !m.IsAPort()) models.push_back({&m, ztv::PathOf(&m), {}});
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

void SetRunLists(const Options& options) {
    auto each = [](const std::vector<std::string>& given, const std::string& option, auto&& apply) {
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
    };
    each(options.lists, "--list", [](const std::string& name, const KWValue& members) { ztv::SetComponentList(name.c_str(), members); });
    each(options.componentOptions, "--component-option",
         [](const std::string& name, const KWValue& values) { ztv::SetComponentListOption(name.c_str(), values); });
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
    const int rounds = SizeAndAssign(model, linker, &assignmentStatus, std::move(pending));
    Outcome out = WriteEquations(model, options.lastGroup);
    out.rounds = rounds;
    out.assignmentStatus = assignmentStatus;
    if (linker) out.resolved = linker->Resolved();
    return out;
}

}  // namespace host
