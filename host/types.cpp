/*
 * Builds one object of a named variable or parameter type, asks it for its defaults and finds
 * which class of its lineage each answer comes from. ReadTypeDefaults picks the first entry of
 * kKinds that fits the object, then runs that entry's operations on the object, on one object per
 * class between the type and its host class, and on the host class's own methods. Reading carries
 * each answer in two forms: an identity to compare and a JSON value to show. The result goes out
 * through TypeDefaultsJson or, as an aligned table, through TypeDefaultsText.
 */
#include "types.h"

#include <algorithm>
#include <memory>

#include "build.h"
#include "protocol.h"
#include "ztvexp/program.h"

namespace host {

using json = nlohmann::ordered_json;

namespace {

// A null pointer has to become JSON null here: a JSON string cannot be constructed from one.
json Text(const char* text) { return text ? json(text) : json(nullptr); }

json MembersJson(const KWValue& set) {
    json members = json::array();
    for (const KWValue::Member& m : set.members()) members.push_back(m.isInteger ? json(m.number) : json(m.text));
    return members;
}

// No value at all gives null, while a set kind whose set is missing gives an empty array, so the
// table shows "none" for the first and "{}" for the second.
json ValueJson(const QX_Value* v) {
    if (!v) return nullptr;
    switch (v->kind()) {
    case QX_ValueKind::Integer:
    case QX_ValueKind::Spec: return v->integer();
    case QX_ValueKind::Real: return v->real();
    case QX_ValueKind::Bool: return v->logical();
    case QX_ValueKind::Text: return Text(v->text());
    case QX_ValueKind::Set:
    case QX_ValueKind::Host: return v->set() ? MembersJson(*v->set()) : json::array();
    }
    return nullptr;
}

// One answer of one object. Defaults are statics of the class that gives them, so equal addresses
// mean the same class answered; plain integers can only be compared by value.
struct Reading {
    explicit Reading(const QX_Value* v) : address(v), shown(ValueJson(v)) {}
    explicit Reading(const char* text) : address(text), shown(Text(text)) {}
    explicit Reading(int n) : number(n), shown(n) {}
    // The shown value takes no part: two classes that each hold their own static with the same
    // content still count as different answers.
    bool operator==(const Reading& o) const { return address == o.address && number == o.number; }

    const void* address = nullptr;
    // Set only for plain integers, so that an answer of 0 differs from a null pointer's, whose
    // address is null too.
    std::optional<int> number;
    json shown;
};

// One default of a kind: the object's answer, or with host set its host class's own; and what the
// host took from it.
struct Operation {
    const char* name;
    // The object must have passed the kind's test first, because the cast to the host class is
    // unchecked.
    Reading (*read)(const QX_VarParam& object, bool host);
    json (*taken)(const QX_VarParam& object);   // null when the host keeps no copy
};

struct Kind {
    const char* name;
    // Also where the walk up the lineage ends.
    const std::type_info& host;
    bool (*is)(const QX_VarParam& object);
    std::vector<Operation> operations;
};

// The qualified call bypasses virtual dispatch and gives the host class's own answer on the same
// object, so no object of the host class is needed. The method's return type selects the Reading
// constructor.
#define TESSEL_HOST_READ(HOST, OP)                           \
    [](const QX_VarParam& object, bool host) {               \
        const auto& o = static_cast<const HOST&>(object);    \
        return Reading(host ? o.HOST::OP() : o.OP());         \
    }
// The expression passed in is written in terms of the lambda's own o.
#define TESSEL_HOST_TAKEN(HOST, ...)                         \
    [](const QX_VarParam& object) {                          \
        const auto& o = static_cast<const HOST&>(object);    \
        return json(__VA_ARGS__);                            \
    }
// True for classes derived from HOST as well, which is how a library's type finds its kind.
#define TESSEL_HOST_IS(HOST) [](const QX_VarParam& object) { return dynamic_cast<const HOST*>(&object) != nullptr; }

const Kind kKinds[] = {
    {"real variable",
     typeid(QX_REALVARIABLE),
     TESSEL_HOST_IS(QX_REALVARIABLE),
     {{"value", TESSEL_HOST_READ(QX_REALVARIABLE, QX_DefaultVALUE), TESSEL_HOST_TAKEN(QX_REALVARIABLE, o.v())},
      {"lower", TESSEL_HOST_READ(QX_REALVARIABLE, QX_DefaultLOWER), TESSEL_HOST_TAKEN(QX_REALVARIABLE, o.Lower())},
      {"upper", TESSEL_HOST_READ(QX_REALVARIABLE, QX_DefaultUPPER), TESSEL_HOST_TAKEN(QX_REALVARIABLE, o.Upper())},
      {"quantity", TESSEL_HOST_READ(QX_REALVARIABLE, QX_DefaultPHYSICALQUANTITY),
       TESSEL_HOST_TAKEN(QX_REALVARIABLE, o.PhysicalQuantity())},
      {"unit", TESSEL_HOST_READ(QX_REALVARIABLE, QX_DefaultBASEUOMNAME), TESSEL_HOST_TAKEN(QX_REALVARIABLE, o.BaseUnit())},
      {"row", TESSEL_HOST_READ(QX_REALVARIABLE, QX_PQRow), nullptr},
      {"column", TESSEL_HOST_READ(QX_REALVARIABLE, QX_PQCol), nullptr},
      {"scale", TESSEL_HOST_READ(QX_REALVARIABLE, QX_DefaultSCALE), TESSEL_HOST_TAKEN(QX_REALVARIABLE, o.Scale())}}},
    {"real parameter",
     typeid(QX_REALPARAMETER),
     TESSEL_HOST_IS(QX_REALPARAMETER),
     {{"value", TESSEL_HOST_READ(QX_REALPARAMETER, QX_DefaultVALUE), TESSEL_HOST_TAKEN(QX_REALPARAMETER, o.v())},
      {"lower", TESSEL_HOST_READ(QX_REALPARAMETER, QX_DefaultLOWER), TESSEL_HOST_TAKEN(QX_REALPARAMETER, o.Lower())},
      {"upper", TESSEL_HOST_READ(QX_REALPARAMETER, QX_DefaultUPPER), TESSEL_HOST_TAKEN(QX_REALPARAMETER, o.Upper())},
      {"quantity", TESSEL_HOST_READ(QX_REALPARAMETER, QX_DefaultPHYSICALQUANTITY),
       TESSEL_HOST_TAKEN(QX_REALPARAMETER, o.PhysicalQuantity())},
      {"unit", TESSEL_HOST_READ(QX_REALPARAMETER, QX_DefaultBASEUOMNAME), TESSEL_HOST_TAKEN(QX_REALPARAMETER, o.BaseUnit())},
      {"row", TESSEL_HOST_READ(QX_REALPARAMETER, QX_PQRow), nullptr},
      {"column", TESSEL_HOST_READ(QX_REALPARAMETER, QX_PQCol), nullptr},
      {"description", TESSEL_HOST_READ(QX_REALPARAMETER, QX_DefaultDESCRIPTION),
       TESSEL_HOST_TAKEN(QX_REALPARAMETER, Text(o.HostDescription()))}}},
    {"integer parameter",
     typeid(QX_INTEGERPARAMETER),
     TESSEL_HOST_IS(QX_INTEGERPARAMETER),
     // The host keeps the bounds where nothing outside it can read them.
     {{"value", TESSEL_HOST_READ(QX_INTEGERPARAMETER, QX_DefaultVALUE), TESSEL_HOST_TAKEN(QX_INTEGERPARAMETER, o.v())},
      {"lower", TESSEL_HOST_READ(QX_INTEGERPARAMETER, QX_DefaultLOWER), nullptr},
      {"upper", TESSEL_HOST_READ(QX_INTEGERPARAMETER, QX_DefaultUPPER), nullptr}}},
    {"string parameter",
     typeid(QX_STRINGPARAMETER),
     TESSEL_HOST_IS(QX_STRINGPARAMETER),
     {{"value", TESSEL_HOST_READ(QX_STRINGPARAMETER, QX_DefaultVALUE), TESSEL_HOST_TAKEN(QX_STRINGPARAMETER, Text(o.v()))},
      {"valid", TESSEL_HOST_READ(QX_STRINGPARAMETER, QX_DefaultVALID),
       TESSEL_HOST_TAKEN(QX_STRINGPARAMETER, MembersJson(o.Valid()))}}},
};

#undef TESSEL_HOST_READ
#undef TESSEL_HOST_TAKEN
#undef TESSEL_HOST_IS

// Sets are shown member by member through this function, so one with 1 and the text a reads {1,
// "a"}.
std::string Shown(const json& v) {
    if (v.is_null()) return "none";
    if (v.is_string()) return std::string(1, '"').append(v.get<std::string>()).append(1, '"');
    if (v.is_number_float()) return ztv::RealText(v.get<double>());
    if (v.is_array()) {
        std::string s;
        // An empty text still shows as two quotes, so s is empty only before the first member and
        // no separator is lost.
        for (const json& m : v) s += (s.empty() ? "" : ", ") + Shown(m);
        return "{" + s + "}";
    }
    return v.dump();
}

}  // namespace

TypeDefaults ReadTypeDefaults(const Library& library, const Exports& exports, const std::string& type) {
    const BuiltType built(library, exports, type);
    const QX_VarParam& object = built.object();
    const auto kind = std::find_if(std::begin(kKinds), std::end(kKinds), [&](const Kind& k) { return k.is(object); });
    if (kind == std::end(kKinds)) throw Failure(type + " is not a variable or parameter type");

    TypeDefaults out{type, kind->name, {}, {}};
    std::vector<std::unique_ptr<BuiltType>> ancestors;
    const std::vector<const std::type_info*> lineage = Lineage(typeid(object));
    // Starts past the type itself, which is already built. Both lists grow together, so
    // ancestors[i] is an object of the class out.bases[i].
    for (size_t i = 1; i < lineage.size() && *lineage[i] != kind->host; ++i) {
        out.bases.push_back(ClassName(*lineage[i]));
        ancestors.push_back(std::make_unique<BuiltType>(library, exports, out.bases.back()));
    }
    const std::string host = ClassName(kind->host);
    // Added after the loop, so the host class is the one base without an entry in ancestors.
    out.bases.push_back(host);

    for (const Operation& op : kind->operations) {
        const Reading own = op.read(object, false);
        // The furthest class answering the same gives the answer.
        std::string from = type;
        // Later matches overwrite earlier ones. For a type on B on C on the host class, where B
        // and C give the type's answer and the host does not, from goes from the type to B and
        // ends as C.
        for (size_t i = 0; i < ancestors.size(); ++i)
            if (op.read(ancestors[i]->object(), false) == own) from = out.bases[i];
        // Comes last because the host class lies beyond every ancestor: a match here overrides
        // theirs.
        if (op.read(object, true) == own) from = host;
        std::optional<json> taken;
        // Stays unset where the host keeps no copy, which is distinct from a copy that is JSON
        // null.
        if (op.taken) taken = op.taken(object);
        out.answers.push_back({op.name, own.shown, from, std::move(taken)});
    }
    return out;
}

json TypeDefaultsJson(const TypeDefaults& d) {
    // The ordered JSON type keeps the defaults in the order of the kind's operations.
    json defaults = json::object();
    for (const TypeDefaults::Answer& a : d.answers) {
        json entry = {{"default", a.value}, {"from", a.from}};
        // The key is left out when the host keeps no copy; a null under it means a copy without a
        // value.
        if (a.host) entry["host"] = *a.host;
        defaults[a.name] = std::move(entry);
    }
    return {{"type", d.type}, {"kind", d.kind}, {"bases", d.bases}, {"defaults", std::move(defaults)}};
}

std::string TypeDefaultsText(const TypeDefaults& d) {
    std::string bases;
    for (const std::string& b : d.bases) bases += (bases.empty() ? "" : ", ") + b;
    std::string out = d.type + "  " + d.kind + " on " + bases + "\n";

    std::vector<std::vector<std::string>> rows;
    for (const TypeDefaults::Answer& a : d.answers) {
        rows.push_back({a.name, Shown(a.value), "from " + a.from});
        if (a.host) rows.back().push_back("host has " + Shown(*a.host));
    }
    // Three widths are enough: a fourth cell is always the last of its row, and the last cell is
    // not padded.
    size_t widths[3] = {};
    for (const auto& row : rows)
        for (size_t i = 0; i < 3; ++i) widths[i] = std::max(widths[i], row[i].size());
    for (const auto& row : rows) {
        std::string line = " ";
        for (size_t i = 0; i < row.size(); ++i) {
            line += " " + row[i];
            // With a widest name of 11 characters, "value" gets 11 - 5 + 1 = 7 spaces, and the
            // next cell's leading space makes 8: cells start two past the widest one before them.
            if (i + 1 < row.size()) line += std::string(widths[i] - row[i].size() + 1, ' ');
        }
        out += line + "\n";
    }
    return out;
}

}  // namespace host
