#include "describe.h"

#include <algorithm>
#include <functional>
#include <map>

#include "ztvexp/program.h"

namespace host {

using json = nlohmann::ordered_json;

namespace {

const char* KindName(QX_ValueKind kind) {
    switch (kind) {
    case QX_ValueKind::Integer: return "int";
    case QX_ValueKind::Real: return "real";
    case QX_ValueKind::Bool: return "bool";
    case QX_ValueKind::Text: return "text";
    case QX_ValueKind::Set: return "set";
    case QX_ValueKind::Host: return "host";
    case QX_ValueKind::Spec: return "spec";
    }
    return "?";
}

std::string Identity(QX_ModelType& model) {
    const char* id = Guard("QX_DefaultDESCRIPTION", [&] { return model.QX_DefaultDESCRIPTION(); });
    return id ? id : "";
}

// One group of the registration pass and the nonzeros added while it was open.
struct Group {
    int group;
    std::vector<std::string> nonzeros;
};

std::vector<Group> Groups(const QX_ModelType& model) {
    std::vector<Group> out;
    for (const ztv::HostCall& c : model.HostEquations().registration) {
        switch (c.kind) {
        case ztv::HostCall::SetGroupLimits: out.push_back({c.group, {}}); break;
        // A nonzero before any group belongs to none; the checker reports it.
        case ztv::HostCall::AddNonZero:
            if (!out.empty()) out.back().nonzeros.push_back(ztv::PathOf(c.var()));
            break;
        case ztv::HostCall::AddNonZeroIter:
            if (!out.empty()) out.back().nonzeros.push_back("#" + std::to_string(c.integer));
            break;
        default: break;
        }
    }
    return out;
}

// ---- JSON ---------------------------------------------------------------------------------------

json MemberJson(const KWValue::Member& m) { return m.isInteger ? json(m.number) : json(m.text); }

json ValueJson(const ztv::Assignment& a) {
    switch (a.kind) {
    case QX_ValueKind::Integer:
    case QX_ValueKind::Spec: return a.integer;
    case QX_ValueKind::Real: return a.real;
    case QX_ValueKind::Bool: return a.logical;
    case QX_ValueKind::Text: return a.text ? json(*a.text) : json(nullptr);
    case QX_ValueKind::Set:
    case QX_ValueKind::Host: {
        json members = json::array();
        for (const KWValue::Member& m : a.set.members()) members.push_back(MemberJson(m));
        return members;
    }
    }
    return nullptr;
}

}  // namespace

json DescribeJson(const std::string& type, QX_ModelType& model, const Outcome& outcome) {
    json out;
    out["type"] = type;
    out["id"] = Identity(model);

    json members = json::array();
    for (const ztv::Registration& r : ztv::Recorder().registrations) {
        members.push_back({{"owner", ztv::PathOf(r.owner)},
                           {"name", r.name},
                           {"description", r.description ? json(*r.description) : json(nullptr)},
                           {"direction", r.direction},
                           {"hostPortType", r.hostPortType ? json(*r.hostPortType) : json(nullptr)}});
        // The member it goes with, for those registered with one.
        if (r.followed) members.back()["follows"] = *r.followed;
    }
    out["members"] = std::move(members);

    json assignments = json::array();
    for (const ztv::Assignment& a : ztv::Recorder().assignments) {
        json entry = {{"target", ztv::PathOf(a.target)},
                      {"attribute", a.attribute},
                      {"kind", KindName(a.kind)},
                      {"value", ValueJson(a)},
                      {"context", a.context},
                      {"level", a.level},
                      {"ordinal", a.ordinal}};
        if (a.pass) entry["pass"] = *a.pass;
        entry["applied"] = a.applied;
        assignments.push_back(std::move(entry));
    }
    out["assignments"] = std::move(assignments);

    json groups = json::array();
    for (const Group& g : Groups(model)) groups.push_back({{"group", g.group}, {"nonzeros", g.nonzeros}});
    out["groups"] = std::move(groups);

    const ztv::Programs programs = ztv::ReadPrograms(model.HostEquations());
    json equations = json::array();
    for (const ztv::Equation& e : programs.equations) {
        equations.push_back(
            {{"index", e.index}, {"name", e.name}, {"group", e.group}, {"program", ztv::PrefixText(e.program)}});
        if (e.procedure) equations.back()["call"] = ztv::ProcedureText(e);
    }
    out["equations"] = std::move(equations);

    json conditions = json::array();
    for (const ztv::Condition& k : programs.conditions)
        conditions.push_back({{"first", k.first},
                              {"index", k.index},
                              {"name", k.name},
                              {"depth", k.depth},
                              {"program", ztv::PrefixText(k.program)}});
    out["conditions"] = std::move(conditions);

    out["equationCount"] = outcome.equationCount;
    out["rounds"] = outcome.rounds;
    out["assignmentStatus"] = outcome.assignmentStatus;

    json resolved = json::array();
    for (const Resolution& r : outcome.resolved) resolved.push_back({{"member", r.member}, {"kind", r.kind}, {"to", r.to}});
    out["resolved"] = std::move(resolved);
    return out;
}

// ---- text for people ------------------------------------------------------------------------------

namespace {

// Rows of cells printed in aligned columns; the last cell of a row is not padded.
class Table {
public:
    void Add(std::vector<std::string> row) { m_rows.push_back(std::move(row)); }
    bool Empty() const { return m_rows.empty(); }
    std::string Text(const std::string& indent) const {
        std::vector<size_t> widths;
        for (const auto& row : m_rows)
            for (size_t i = 0; i < row.size(); ++i) {
                if (widths.size() <= i) widths.push_back(0);
                widths[i] = std::max(widths[i], row[i].size());
            }
        std::string out;
        for (const auto& row : m_rows) {
            std::string line = indent;
            for (size_t i = 0; i < row.size(); ++i) {
                line += row[i];
                if (i + 1 < row.size()) line += std::string(widths[i] - row[i].size() + 2, ' ');
            }
            line.erase(line.find_last_not_of(' ') + 1);
            out += line + "\n";
        }
        return out;
    }

private:
    std::vector<std::vector<std::string>> m_rows;
};

// Control characters of the identity shown as in C, so "Model X\tV12" reads as it is.
std::string Escaped(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        default: out += c;
        }
    }
    return out + "\"";
}

std::string MemberText(const KWValue::Member& m) { return m.isInteger ? std::to_string(m.number) : "\"" + m.text + "\""; }

std::string ValueText(const ztv::Assignment& a) {
    switch (a.kind) {
    case QX_ValueKind::Integer: return std::to_string(a.integer);
    case QX_ValueKind::Spec: return "spec " + std::to_string(a.integer);
    case QX_ValueKind::Real: return ztv::RealText(a.real);
    case QX_ValueKind::Bool: return a.logical ? "true" : "false";
    case QX_ValueKind::Text: return a.text ? "\"" + *a.text + "\"" : "null";
    case QX_ValueKind::Set:
    case QX_ValueKind::Host: {
        std::string s;
        for (const KWValue::Member& m : a.set.members()) s += (s.empty() ? "" : ", ") + MemberText(m);
        return "{" + s + "}";
    }
    }
    return "?";
}

std::string DirectionText(int direction) {
    switch (direction) {
    case QX_DIRECTION_NONE: return "";
    case QX_DIRECTION_INPUT: return "in";
    case QX_DIRECTION_OUTPUT: return "out";
    default: return "direction " + std::to_string(direction);
    }
}

std::string ShownName(const QX_Containable& object) {
    if (!object.HostKeys().empty()) return "(" + ztv::KeyText(object.HostKeys()) + ")";
    return object.HostName();
}

// The members registered with the name of the member they go with, and that name.
using Follows = std::map<const QX_Containable*, std::string>;

void MemberRows(const QX_Containable& object, const std::string& indent, const Follows& follows, Table& table) {
    for (const QX_Containable* child : object.HostChildren()) {
        std::vector<std::string> row{indent + ShownName(*child)};
        const char* description = child->HostDescription();
        row.push_back(description ? description : "");
        if (auto* prop = dynamic_cast<const QX_VarParamProp*>(child)) {
            std::string extra = DirectionText(Guard("Direction", [&] { return prop->Direction(); }));
            if (prop->HasHostPortType())
                extra += (extra.empty() ? "" : ", ") + std::string("port type ") + std::to_string(int(prop->HostPortType()));
            if (auto f = follows.find(child); f != follows.end()) extra += (extra.empty() ? "with " : ", with ") + f->second;
            row.push_back(extra);
        }
        table.Add(std::move(row));
        MemberRows(*child, indent + "  ", follows, table);
    }
}

std::string Section(const std::string& title, const Table& table) {
    return "\n" + title + (table.Empty() ? ": none\n" : "\n" + table.Text("  "));
}

}  // namespace

std::string DescribeText(const std::string& type, QX_ModelType& model, const Outcome& outcome) {
    std::string out = type + "  " + Escaped(Identity(model)) + "\n";

    Table members;
    Follows follows;
    for (const ztv::Registration& r : ztv::Recorder().registrations)
        if (r.followed) follows[r.member] = *r.followed;
    MemberRows(model, "", follows, members);
    out += Section("members", members);

    if (!outcome.resolved.empty()) {
        Table resolved;
        for (const Resolution& r : outcome.resolved) resolved.Add({r.member, r.kind, r.to});
        out += Section("resolved", resolved);
    }

    Table assignments;
    for (const ztv::Assignment& a : ztv::Recorder().assignments) {
        std::string note = a.pass ? "pass " + std::to_string(*a.pass) : "";
        if (!a.applied) note += (note.empty() ? "" : ", ") + std::string("not applied: fixed by the user");
        assignments.Add({ztv::PathOf(a.target) + "." + a.attribute, "= " + ValueText(a), "#" + std::to_string(a.ordinal), note});
    }
    out += Section("assignments", assignments);
    out += "\nrounds of SetDims and ExecuteAssignments: " + std::to_string(outcome.rounds);
    if (outcome.assignmentStatus < 0)
        out += " (the last ExecuteAssignments returned " + std::to_string(outcome.assignmentStatus) + ")";
    out += "\n";

    const ztv::Programs programs = ztv::ReadPrograms(model.HostEquations());
    Table equations;
    for (const ztv::Equation& e : programs.equations)
        equations.Add({std::to_string(e.index), e.name, "group " + std::to_string(e.group),
                       e.procedure ? ztv::ProcedureText(e) : ztv::Infix(e.program)});
    out += Section("equations (SetUpEquations returned " + std::to_string(outcome.equationCount) + ")", equations);

    if (!programs.conditions.empty()) {
        Table conditions;
        for (const ztv::Condition& k : programs.conditions)
            conditions.Add({k.name, "equations " + std::to_string(k.first) + ".." + std::to_string(k.index),
                            "depth " + std::to_string(k.depth), ztv::Infix(k.program)});
        out += Section("conditions", conditions);
    }
    return out;
}

}  // namespace host
