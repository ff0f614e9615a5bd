#include "describe.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <sstream>
#include <string_view>
#include <typeinfo>
#include <unordered_map>

#include "json_writer.h"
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

// Indentation of nested members, taken from here as deep as it goes.
constexpr char kIndent[] = "                                ";

std::string Identity(QX_ModelType& model) {
    const char* id = Guard("QX_DefaultDESCRIPTION", [&] { return model.QX_DefaultDESCRIPTION(); });
    return id ? id : "";
}

// One model's programs as ReadPrograms reads them, each program's tokens listed only when it is
// written: a large model's (a flash's dense rows, tens of millions of tokens) are never listed whole.
class ProgramReader {
public:
    explicit ProgramReader(const ztv::EquationRecord& record) : m_log(record.writing) {
        // The outline from the calls ReadPrograms reads besides tokens; where each program's tokens
        // lie. Walked by iterator, never by index: a deque's index costs more than the call's kind.
        ztv::EquationRecord outline;
        ztv::CallLog::const_iterator* open = nullptr;
        for (auto c = m_log.begin(); c != m_log.end(); ++c) {
            switch (c->kind) {
            case ztv::HostCall::AddEquation:
            case ztv::HostCall::AddProcEquation:
            case ztv::HostCall::AddCondExpress: {
                outline.writing.push_back(*c);
                if (open) *open = c;
                auto& spans = c->kind == ztv::HostCall::AddCondExpress ? m_conditionSpans : m_equationSpans;
                spans.push_back({std::next(c), m_log.end()});
                open = &spans.back().end;
                break;
            }
            case ztv::HostCall::EndCondExpress:
                outline.writing.push_back(*c);
                if (open) *open = c;
                open = nullptr;
                break;
            case ztv::HostCall::AddProcExpression: outline.writing.push_back(*c); break;
            default: break;
            }
        }
        m_outline = ztv::ReadPrograms(outline);
    }
    // Every equation and condition with its program left empty.
    const ztv::Programs& Outline() const { return m_outline; }
    // The outline's equation (condition) with its program, valid until the next of either.
    const ztv::Equation& EquationAt(size_t i) { return WithTokens(m_outline.equations[i], m_equationSpans[i]); }
    const ztv::Condition& ConditionAt(size_t i) { return WithTokens(m_outline.conditions[i], m_conditionSpans[i]); }

private:
    struct Span {
        ztv::CallLog::const_iterator begin, end;
    };
    // One list serves every program in turn: the last one's is taken back first.
    template <class T>
    T& WithTokens(T& item, const Span& span) {
        if (m_filled) m_scratch = std::move(*m_filled);
        m_scratch.clear();
        for (auto c = span.begin; c != span.end; ++c)
            if (ztv::IsToken(*c)) m_scratch.push_back(&*c);
        item.program.tokens = std::move(m_scratch);
        m_filled = &item.program.tokens;
        return item;
    }

    const ztv::CallLog& m_log;
    ztv::Programs m_outline;
    std::vector<Span> m_equationSpans, m_conditionSpans;
    std::vector<const ztv::HostCall*> m_scratch;
    std::vector<const ztv::HostCall*>* m_filled = nullptr;
};

// ---- JSON ---------------------------------------------------------------------------------------

void WriteMember(JsonWriter& w, const KWValue::Member& m) {
    if (m.isInteger) w.Integer(m.number);
    else w.String(m.text);
}

void WriteValue(JsonWriter& w, const ztv::Assignment& a) {
    switch (a.kind) {
    case QX_ValueKind::Integer:
    case QX_ValueKind::Spec: w.Integer(a.integer); return;
    case QX_ValueKind::Real: w.Real(a.real); return;
    case QX_ValueKind::Bool: w.Bool(a.logical); return;
    case QX_ValueKind::Text:
        if (a.text) w.String(*a.text);
        else w.Null();
        return;
    case QX_ValueKind::Set:
    case QX_ValueKind::Host:
        w.BeginArray();
        for (const KWValue::Member& m : a.set.members()) WriteMember(w, m);
        w.EndArray();
        return;
    }
    w.Null();
}

void WriteOptional(JsonWriter& w, const std::optional<std::string>& text) {
    if (text) w.String(*text);
    else w.Null();
}

// A program's prefix text: the tokens joined by a space wherever text came before.
void WritePrefix(JsonWriter& w, const ztv::Program& program) { w.String(ztv::PrefixView(program)); }

// The groups of the registration pass, each with the nonzeros added while it was open.
void WriteGroups(JsonWriter& w, const QX_ModelType& model, const std::string& path) {
    bool open = false;
    char number[16];
    for (const ztv::HostCall& c : model.HostEquations().registration) {
        switch (c.kind) {
        case ztv::HostCall::SetGroupLimits:
            if (open) {
                w.EndArray();
                w.EndObject();
            }
            w.BeginObject();
            if (!path.empty()) w.Key("model").String(path);
            w.Key("group").Integer(c.group);
            w.Key("nonzeros").BeginArray();
            open = true;
            break;
        // A nonzero before any group belongs to none; the checker reports it.
        case ztv::HostCall::AddNonZero:
            if (open) w.String(ztv::PathOf(c.var()));
            break;
        case ztv::HostCall::AddNonZeroIter:
            if (open) {
                w.BeginString();
                w.Piece("#");
                w.Piece(std::string_view(number, size_t(std::to_chars(number, number + sizeof number, c.integer).ptr - number)));
                w.EndString();
            }
            break;
        default: break;
        }
    }
    if (open) {
        w.EndArray();
        w.EndObject();
    }
}

// The driven type alone, or the tree it was written with.
std::vector<TreeModel> ModelsOf(QX_ModelType& model, const Outcome& outcome, const std::vector<TreeModel>* tree) {
    if (tree && !tree->empty()) return *tree;
    return {{&model, "", outcome}};
}

}  // namespace

void WriteDescribeJson(std::ostream& out, const std::string& type, QX_ModelType& model, const Outcome& outcome,
                       const std::vector<TreeModel>* tree) {
    const std::string id = Identity(model);
    const std::vector<TreeModel> models = ModelsOf(model, outcome, tree);
    std::vector<ProgramReader> programs;
    programs.reserve(models.size());
    for (const TreeModel& m : models) programs.emplace_back(m.model->HostEquations());

    JsonWriter w(out);
    w.BeginObject();
    w.Key("type").String(type);
    w.Key("id").String(id);

    w.Key("members").BeginArray();
    for (const ztv::Registration& r : ztv::Recorder().registrations) {
        w.BeginObject();
        w.Key("owner").String(ztv::PathOf(r.owner));
        w.Key("name").String(r.name);
        WriteOptional(w.Key("description"), r.description);
        w.Key("direction").Integer(r.direction);
        w.Key("hostPortType");
        if (r.hostPortType) w.Integer(*r.hostPortType);
        else w.Null();
        // The member it goes with, for those registered with one.
        if (r.followed) w.Key("follows").String(*r.followed);
        if (!r.externalsMap.empty()) w.Key("externalsMap").String(r.externalsMap);
        w.EndObject();
    }
    w.EndArray();

    w.Key("assignments").BeginArray();
    for (const ztv::Assignment& a : ztv::Recorder().assignments) {
        w.BeginObject();
        w.Key("target").String(ztv::PathOf(a.target));
        w.Key("attribute").String(a.attribute);
        w.Key("kind").String(KindName(a.kind));
        WriteValue(w.Key("value"), a);
        w.Key("context").Unsigned(a.context);
        // The level is the int the library's ExecuteAssignments was given, less one per base class
        // above the type: below zero for a type three classes deep.
        w.Key("level").Integer(static_cast<int32_t>(a.level));
        w.Key("ordinal").Integer(a.ordinal);
        if (a.pass) w.Key("pass").Integer(*a.pass);
        w.Key("applied").Bool(a.applied);
        w.EndObject();
    }
    w.EndArray();

    w.Key("groups").BeginArray();
    for (const TreeModel& m : models) WriteGroups(w, *m.model, m.path);
    w.EndArray();

    w.Key("equations").BeginArray();
    for (size_t m = 0; m < models.size(); ++m) {
        for (size_t i = 0; i < programs[m].Outline().equations.size(); ++i) {
            const ztv::Equation& e = programs[m].EquationAt(i);
            w.BeginObject();
            if (!models[m].path.empty()) w.Key("model").String(models[m].path);
            w.Key("index").Integer(e.index);
            w.Key("name").String(e.name);
            w.Key("group").Integer(e.group);
            WritePrefix(w.Key("program"), e.program);
            if (e.procedure) {
                w.Key("call").String(ztv::EquationView(e));
                w.Key("site").Integer(e.site);
                w.Key("torn").Integer(e.torn);
            }
            w.EndObject();
        }
    }
    w.EndArray();

    w.Key("conditions").BeginArray();
    for (size_t m = 0; m < models.size(); ++m) {
        for (size_t i = 0; i < programs[m].Outline().conditions.size(); ++i) {
            const ztv::Condition& k = programs[m].ConditionAt(i);
            w.BeginObject();
            if (!models[m].path.empty()) w.Key("model").String(models[m].path);
            w.Key("first").Integer(k.first);
            w.Key("index").Integer(k.index);
            w.Key("name").String(k.name);
            w.Key("depth").Integer(k.depth);
            WritePrefix(w.Key("program"), k.program);
            w.EndObject();
        }
    }
    w.EndArray();

    w.Key("equationCount").Integer(outcome.equationCount);
    w.Key("rounds").Integer(outcome.rounds);
    w.Key("assignmentStatus").Integer(outcome.assignmentStatus);

    w.Key("failures").BeginArray();
    for (const Refusal& r : Refusals(models, outcome)) {
        w.BeginObject();
        w.Key("model").String(r.model);
        w.Key("operation").String(r.operation);
        w.Key("status").Integer(r.status);
        w.Key("meaning").String(StatusWords(r.status));
        if (!r.text.empty()) w.Key("text").String(r.text);
        w.EndObject();
    }
    w.EndArray();

    w.Key("resolved").BeginArray();
    for (const Resolution& r : outcome.resolved) {
        w.BeginObject();
        w.Key("member").String(r.member);
        w.Key("kind").String(r.kind);
        w.Key("to").String(r.to);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
}

json DescribeJson(const std::string& type, QX_ModelType& model, const Outcome& outcome) {
    std::ostringstream out;
    WriteDescribeJson(out, type, model, outcome, nullptr);
    return json::parse(out.str());
}

// ---- text for people ------------------------------------------------------------------------------

namespace {

// Rows of cells printed in aligned columns; the last cell of a row is not padded. The cells are
// kept in one text. A column aligns on its cells up to kAligned characters wide: a longer one (a set
// of a thousand components) only moves the rest of its own row, so the text stays linear in what it
// shows.
constexpr size_t kAligned = 48;
// A last cell longer than this is written on its own rather than copied into its row's line.
constexpr size_t kCopied = 2048;
// Rows are written in blocks of about this size.
constexpr size_t kBlock = 1 << 13;

class Table {
public:
    // Appends to the cell being written.
    Table& operator<<(std::string_view text) {
        // A line end in a user's text stays within its row.
        if (text.find('\n') == std::string_view::npos) m_text.append(text);
        else m_text += Printable(text);
        return *this;
    }
    Table& operator<<(int64_t number) {
        char digits[24];
        m_text.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
        return *this;
    }
    void EndCell() { m_cellEnds.push_back(m_text.size()); }
    void EndRow() { m_rowEnds.push_back(m_cellEnds.size()); }
    void Row(std::initializer_list<std::string_view> cells) {
        for (std::string_view c : cells) {
            *this << c;
            EndCell();
        }
        EndRow();
    }
    bool Empty() const { return m_rowEnds.empty(); }
    // The size of the cell being written so far.
    size_t CellSize() const { return m_text.size() - (m_cellEnds.empty() ? 0 : m_cellEnds.back()); }

    void Write(std::ostream& out, std::string_view indent) const {
        Write(out, indent, false, [](size_t) { return std::string_view(); });
    }
    // The same with one more cell at the end of each row, last(row)'s text, valid until the next
    // call: a large last column (the equations' text) is never held whole, nor copied into the line
    // where it is long.
    template <class Last>
    void Write(std::ostream& out, std::string_view indent, Last&& last) const {
        Write(out, indent, true, last);
    }

private:
    template <class Last>
    void Write(std::ostream& out, std::string_view indent, bool more, Last&& last) const {
        std::vector<size_t> widths;
        ForEachRow([&](size_t first, size_t last) {
            for (size_t c = first; c < last; ++c) {
                if (widths.size() <= c - first) widths.push_back(0);
                widths[c - first] = std::max(widths[c - first], std::min(Cell(c).size(), kAligned));
            }
        });
        // Rows go out in blocks: a write costs more than a row's text.
        std::string lines;
        auto flush = [&] {
            out.write(lines.data(), std::streamsize(lines.size()));
            lines.clear();
        };
        size_t row = 0;
        ForEachRow([&](size_t first, size_t end) {
            const size_t start = lines.size();
            lines.append(indent);
            for (size_t c = first; c < end; ++c) {
                const std::string_view cell = Cell(c);
                lines.append(cell);
                if (more || c + 1 < end) lines.append(std::max(widths[c - first], cell.size()) - cell.size() + 2, ' ');
            }
            if (more) {
                const std::string_view text = last(row++);
                // Nothing to trim after it: a long text goes out from where it was made.
                if (!text.empty() && text.back() != ' ' && text.size() > kCopied) {
                    flush();
                    out.write(text.data(), std::streamsize(text.size()));
                    lines += '\n';
                    return;
                }
                lines.append(text);
            }
            // The row's trailing spaces dropped.
            const size_t kept = lines.find_last_not_of(' ');
            lines.resize(kept == std::string::npos || kept < start ? start : kept + 1);
            lines += '\n';
            if (lines.size() >= kBlock) flush();
        });
        flush();
    }

    std::string_view Cell(size_t c) const {
        const size_t begin = c ? m_cellEnds[c - 1] : 0;
        return std::string_view(m_text).substr(begin, m_cellEnds[c] - begin);
    }
    template <class F>
    void ForEachRow(F&& f) const {
        size_t first = 0;
        for (size_t end : m_rowEnds) {
            f(first, end);
            first = end;
        }
    }

    std::string m_text;
    std::vector<size_t> m_cellEnds, m_rowEnds;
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

void MemberText(Table& t, const KWValue::Member& m) {
    if (m.isInteger) t << m.number;
    else t << "\"" << m.text << "\"";
}

void ValueText(Table& t, const ztv::Assignment& a) {
    switch (a.kind) {
    case QX_ValueKind::Integer: t << a.integer; return;
    case QX_ValueKind::Spec: t << "spec " << a.integer; return;
    case QX_ValueKind::Real: t << ztv::RealText(a.real); return;
    case QX_ValueKind::Bool: t << (a.logical ? "true" : "false"); return;
    case QX_ValueKind::Text:
        if (a.text) t << "\"" << *a.text << "\"";
        else t << "null";
        return;
    case QX_ValueKind::Set:
    case QX_ValueKind::Host: {
        t << "{";
        bool first = true;
        for (const KWValue::Member& m : a.set.members()) {
            if (!first) t << ", ";
            first = false;
            MemberText(t, m);
        }
        t << "}";
        return;
    }
    }
    t << "?";
}

void DirectionText(Table& t, int direction) {
    switch (direction) {
    case QX_DIRECTION_NONE: return;
    case QX_DIRECTION_INPUT: t << "in"; return;
    case QX_DIRECTION_OUTPUT: t << "out"; return;
    default: t << "direction " << direction;
    }
}

// The members registered with the name of the member they go with, and that name.
using Follows = std::unordered_map<const QX_Containable*, std::string_view>;

// A member as a variable or parameter, null for any other. Found once for each class, as the offset
// of the cast: a cast searches the class's bases, and a stream of a thousand components has tens of
// thousands of members. An object holds one QX_Containable, so the offset is its class's.
class Props {
public:
    const QX_VarParamProp* Of(const QX_Containable* member) {
        auto [at, added] = m_offsets.try_emplace(&typeid(*member), kNone);
        if (added) {
            if (auto* prop = dynamic_cast<const QX_VarParamProp*>(member))
                at->second = reinterpret_cast<const char*>(prop) - reinterpret_cast<const char*>(member);
        }
        if (at->second == kNone) return nullptr;
        return reinterpret_cast<const QX_VarParamProp*>(reinterpret_cast<const char*>(member) + at->second);
    }

private:
    static constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;
    std::unordered_map<const std::type_info*, std::ptrdiff_t> m_offsets;
};

void MemberRows(const QX_Containable& object, size_t depth, const Follows& follows, Props& props, Table& table) {
    for (const QX_Containable* child : object.HostChildren()) {
        table << std::string_view(kIndent, std::min(depth, sizeof kIndent - 1));
        for (size_t d = sizeof kIndent - 1; d < depth; ++d) table << " ";
        if (!child->HostKeys().empty()) table << "(" << ztv::KeyText(child->HostKeys()) << ")";
        else table << child->HostName();
        table.EndCell();
        const char* description = child->HostDescription();
        table << (description ? description : "");
        table.EndCell();
        if (auto* prop = props.Of(child)) {
            const size_t before = table.CellSize();
            DirectionText(table, Guard("Direction", [&] { return prop->Direction(); }));
            if (prop->HasHostPortType()) table << (table.CellSize() == before ? "" : ", ") << "port type " << int(prop->HostPortType());
            if (auto f = follows.find(child); f != follows.end()) table << (table.CellSize() == before ? "with " : ", with ") << f->second;
            if (const std::string& map = child->HostExternalsMap(); !map.empty())
                table << (table.CellSize() == before ? "externals " : ", externals ") << map;
            table.EndCell();
        }
        table.EndRow();
        MemberRows(*child, depth + 2, follows, props, table);
    }
}

// last: none, or what Table::Write takes to append each row's last cell.
template <class... Last>
void WriteSection(std::ostream& out, std::string_view title, const Table& table, Last&&... last) {
    out << "\n" << title;
    if (table.Empty()) {
        out << ": none\n";
        return;
    }
    out << "\n";
    table.Write(out, "  ", last...);
}

// One model's equations and conditions; `of` names a submodel in the section titles.
void WriteEquationsText(std::ostream& out, ProgramReader& reader, const std::string& of, int count) {
    const ztv::Programs& programs = reader.Outline();
    {
        // The equations' text is the bulk of a large model's: written row by row, never held.
        Table equations;
        for (const ztv::Equation& e : programs.equations) {
            equations << e.index;
            equations.EndCell();
            equations << e.name;
            equations.EndCell();
            equations << "group " << e.group;
            equations.EndCell();
            if (e.procedure) equations << "site " << e.site << " torn " << e.torn;
            equations.EndCell();
            equations.EndRow();
        }
        WriteSection(out, "equations" + of + " (SetUpEquations returned " + std::to_string(count) +
                              (count < 0 ? std::string(": ") + StatusWords(count) : std::string()) + ")",
                     equations, [&](size_t row) { return ztv::EquationView(reader.EquationAt(row)); });
    }

    if (!programs.conditions.empty()) {
        Table conditions;
        for (size_t i = 0; i < programs.conditions.size(); ++i) {
            const ztv::Condition& k = reader.ConditionAt(i);
            conditions << k.name;
            conditions.EndCell();
            conditions << "equations " << k.first << ".." << k.index;
            conditions.EndCell();
            conditions << "depth " << k.depth;
            conditions.EndCell();
            conditions << ztv::InfixView(k.program);
            conditions.EndCell();
            conditions.EndRow();
        }
        WriteSection(out, "conditions" + of, conditions);
    }
}

}  // namespace

void WriteDescribeText(std::ostream& out, const std::string& type, QX_ModelType& model, const Outcome& outcome,
                       const std::vector<TreeModel>* tree) {
    const std::string id = Identity(model);
    const std::vector<TreeModel> models = ModelsOf(model, outcome, tree);
    Table members;
    {
        Follows follows;
        for (const ztv::Registration& r : ztv::Recorder().registrations)
            if (r.followed) follows[r.member] = *r.followed;
        Props props;
        MemberRows(model, 0, follows, props, members);
    }

    out << type << "  " << Escaped(id) << "\n";
    WriteSection(out, "members", members);
    members = Table();

    if (!outcome.resolved.empty()) {
        Table resolved;
        for (const Resolution& r : outcome.resolved) resolved.Row({r.member, r.kind, r.to});
        WriteSection(out, "resolved", resolved);
    }

    {
        Table assignments;
        for (const ztv::Assignment& a : ztv::Recorder().assignments) {
            assignments << ztv::PathOf(a.target) << "." << a.attribute;
            assignments.EndCell();
            assignments << "= ";
            ValueText(assignments, a);
            assignments.EndCell();
            assignments << "#" << a.ordinal;
            assignments.EndCell();
            if (a.pass) assignments << "pass " << *a.pass;
            if (!a.applied)
                assignments << (a.pass ? ", " : "")
                            << (a.outranked ? "not applied: given by the model holding it" : "not applied: fixed by the user");
            assignments.EndCell();
            assignments.EndRow();
        }
        WriteSection(out, "assignments", assignments);
    }
    out << "\nrounds of SetDims and ExecuteAssignments: " << outcome.rounds;
    if (outcome.assignmentStatus < 0)
        out << " (the last ExecuteAssignments returned " << outcome.assignmentStatus << ": "
            << StatusWords(outcome.assignmentStatus) << ")";
    out << "\n";
    if (const std::vector<Refusal> refusals = Refusals(models, outcome); !refusals.empty()) {
        out << "\nfailures\n";
        for (const Refusal& r : refusals) out << "  " << RefusalText(r, type) << "\n";
    }

    // The type's own, then each submodel's that writes any in a section of its own.
    for (const TreeModel& m : models) {
        ProgramReader programs(m.model->HostEquations());
        if (!m.path.empty() && programs.Outline().equations.empty()) continue;
        WriteEquationsText(out, programs, m.path.empty() ? "" : " of " + m.path, m.written.equationCount);
    }
}

std::string DescribeText(const std::string& type, QX_ModelType& model, const Outcome& outcome) {
    std::ostringstream out;
    WriteDescribeText(out, type, model, outcome, nullptr);
    return out.str();
}

}  // namespace host
