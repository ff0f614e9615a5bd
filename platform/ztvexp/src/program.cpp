#include "ztvexp/program.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "ztvexp/members.h"
#include "ztvexp/objects.h"
#include "ztvexp/operators.h"
#include "ztvexp/procedure.h"
#include "ztvexp/recorder.h"
#include "recorder_internal.h"

namespace ztv {

namespace {
using OpInfo = OperatorRow;
// The operators by value: every program token asks.
constexpr int kOpLimit = 100;
struct OpIndex {
    const OpInfo* at[kOpLimit] = {};
    // What the text of a program shows for each: its name, and a binary operator's infix with the
    // spaces around it (" + ").
    std::string_view name[kOpLimit] = {};
    struct Spaced {
        char text[8] = {};
        uint8_t size = 0;
    } infix[kOpLimit] = {};
    constexpr OpIndex() {
        for (const OpInfo& i : kOperators) {
            at[i.op] = &i;
            name[i.op] = i.name;
            if (!i.infix) continue;
            Spaced& s = infix[i.op];
            s.text[s.size++] = ' ';
            for (const char* c = i.infix; *c && s.size < sizeof s.text - 1; ++c) s.text[s.size++] = *c;
            s.text[s.size++] = ' ';
        }
    }
};
constexpr OpIndex kOpIndex;
const OpInfo* Find(int op) { return op >= 0 && op < kOpLimit ? kOpIndex.at[op] : nullptr; }
bool IsOp(const HostCall* c) { return c->kind == HostCall::AddOp; }
// IsToken in line: reading a large model's programs asks it of millions of calls.
bool IsTokenKind(HostCall::Kind kind) { return kind >= HostCall::AddOp && kind <= HostCall::TermStrIter; }
}  // namespace

int Arity(int op) {
    const OpInfo* i = Find(op);
    return i ? i->arity : -2;
}
const char* OperatorName(int op) {
    const OpInfo* i = Find(op);
    return i ? i->name : nullptr;
}
bool IsToken(const HostCall& c) { return IsTokenKind(c.kind); }

Programs ReadPrograms(const EquationRecord& record) {
    Programs out;
    Program* target = nullptr;
    std::unordered_map<int32_t, int> registered;   // equations so far under each index
    auto other = [&](const HostCall& c) {
        switch (c.kind) {
        case HostCall::AddEquation:
        case HostCall::AddProcEquation: {
            Equation e;
            e.index = c.index;
            e.name = c.text();
            e.group = c.group;
            e.procedure = c.kind == HostCall::AddProcEquation;
            if (auto* p = dynamic_cast<const QX_ProcedureEquationType*>(c.equation())) {
                e.call = p->Procedure();
                e.label = p->Label();
                e.site = p->StatementId();
                e.torn = p->Torn();
            }
            e.alternative = registered[c.index]++;
            out.equations.push_back(std::move(e));
            target = &out.equations.back().program;
            break;
        }
        case HostCall::AddCondExpress: {
            Condition k;
            k.first = c.index;
            k.name = c.text();
            k.depth = c.group;
            k.index = -1;
            k.position = out.equations.size();
            out.conditions.push_back(std::move(k));
            target = &out.conditions.back().program;
            break;
        }
        case HostCall::EndCondExpress:
            if (!out.conditions.empty()) out.conditions.back().index = c.index;
            target = nullptr;
            break;
        case HostCall::AddProcExpression:
            if (!out.equations.empty()) {
                out.equations.back().name = c.text();
                out.equations.back().output = c.integer;
            }
            break;
        default: break;
        }
    };
    // Tokens first: a large model's writing is millions of them, and a few calls else. A run of them
    // goes into its program at once, at its size (a K-value's program is thousands).
    record.writing.ForEachSpan([&](const HostCall* first, const HostCall* last) {
        for (const HostCall* c = first; c != last;) {
            if (!IsTokenKind(c->kind)) {
                other(*c++);
                continue;
            }
            const HostCall* run = c;
            while (run != last && IsTokenKind(run->kind)) ++run;
            if (target) {
                std::vector<const HostCall*>& tokens = target->tokens;
                // At its size for a program's first run, doubling past it for a later one.
                const size_t needed = tokens.size() + size_t(run - c);
                if (needed > tokens.capacity()) tokens.reserve(std::max(needed, tokens.empty() ? 0 : 2 * tokens.capacity()));
                for (; c != run; ++c) tokens.push_back(c);
            }
            c = run;
        }
    });
    return out;
}

std::string ParseError(const Program& p) {
    if (p.tokens.empty()) return "empty program";
    if (!IsOp(p.tokens.front())) return "program starts with a term";
    // One expression in prefix order, walked without recursion (a large model's programs are
    // millions of tokens): each open operator with the operands it still takes, -1 for a list's,
    // which runs to its EndList. The first fault met is the one said.
    struct Open {
        int op, left;
    };
    std::vector<Open> open;
    const size_t n = p.tokens.size();
    size_t pos = 0;
    for (;;) {
        // An operand is due at pos.
        bool completed = false;
        if (!open.empty() && open.back().left == -1) {
            // A list's terms each complete an operand and close nothing: a run of them is passed at
            // once (a sum over every component's flow has thousands).
            while (pos < n && !IsOp(p.tokens[pos])) ++pos;
            if (pos >= n) return std::string(OperatorName(open.back().op)) + " is not closed by EndList";
            const HostCall* e = p.tokens[pos];
            if (IsOp(e) && e->integer == EndList) {
                ++pos;
                open.pop_back();
                completed = true;
            }
        }
        if (!completed) {
            if (pos >= n) return "program ends where an operand is expected";
            const HostCall* t = p.tokens[pos++];
            if (IsOp(t)) {
                const int arity = Arity(t->integer);
                if (arity == -2) return "unknown operator " + std::to_string(t->integer);
                if (t->integer == EndList) return "EndList where an operand is expected";
                if (arity == -1 || arity > 0) {
                    open.push_back({t->integer, arity});
                    continue;
                }
            }
        }
        // An operand is complete: the operators it completes close in turn.
        while (!open.empty() && open.back().left > 0 && --open.back().left == 0) open.pop_back();
        if (open.empty()) break;
    }
    if (pos != n) return "tokens after the end of the expression";
    return {};
}

namespace {
struct Walked {
    int group = 0;
    std::vector<const HostCall*> nonzeros;
    int conditionalsAfter = 0;
    bool procedure = false;   // the equations of one procedure call: one group, nonzeros announced as a count
};

bool SameNonZero(const HostCall* reg, const HostCall* term) {
    if (reg->kind == HostCall::AddNonZero) return term->kind == HostCall::TermVar && term->var() == reg->var();
    return term->kind == HostCall::TermIntIter && term->integer == reg->integer;
}
}  // namespace

std::vector<std::string> CheckModel(const QX_ModelType& model, int registered, int written, int64_t patternEntries) {
    std::vector<std::string> out;
    const EquationRecord& rec = model.HostEquations();

    std::vector<Walked> reg;
    int leadingConditionals = 0;
    int lastGroup = INT32_MIN;
    for (const HostCall& c : rec.registration) {
        switch (c.kind) {
        case HostCall::SetGroupLimits:
            if (c.group < lastGroup) out.push_back("group " + std::to_string(c.group) + " opened after group " + std::to_string(lastGroup));
            lastGroup = c.group;
            reg.push_back(Walked{c.group, {}, 0});
            break;
        case HostCall::AddNonZero:
        case HostCall::AddNonZeroIter:
            if (reg.empty()) out.push_back("nonzero added before any group was opened");
            else reg.back().nonzeros.push_back(&c);
            break;
        case HostCall::AddConditional:
            if (reg.empty()) ++leadingConditionals;
            else ++reg.back().conditionalsAfter;
            break;
        default: break;
        }
    }

    std::vector<Walked> wr;
    int64_t terms = 0, procedureTerms = 0;
    int conditionals = 0;
    bool inCondition = false;
    bool inCall = false;          // procedure equations written, their AddProcCall not yet
    int32_t expected = -1;        // the index AddProcExpression must name
    int32_t output = 0;           // the output value it must name
    auto callProblem = [&](const std::string& what) {
        out.push_back("procedure call in group " + std::to_string(wr.back().group) + ": " + what);
    };
    for (const HostCall& c : rec.writing) {
        switch (c.kind) {
        case HostCall::AddEquation:
            if (inCall) callProblem("equations not closed by AddProcCall");
            inCall = false;
            wr.push_back(Walked{c.group, {}, 0});
            break;
        case HostCall::AddProcEquation:
            if (!inCall) {
                wr.push_back(Walked{c.group, {}, 0, true});
                output = 0;
            } else if (c.group != wr.back().group) {
                callProblem("an equation in group " + std::to_string(c.group));
            }
            if (expected >= 0) callProblem("equation " + std::to_string(expected) + " has no AddProcExpression");
            inCall = true;
            expected = c.index;
            break;
        case HostCall::AddProcExpression:
            if (c.index != expected || c.integer != output)
                out.push_back("AddProcExpression for equation " + std::to_string(c.index) + " output " + std::to_string(c.integer) +
                              " where equation " + std::to_string(expected) + " output " + std::to_string(output) + " was due");
            expected = -1;
            ++output;
            break;
        case HostCall::AddProcCall:
            if (!inCall) wr.push_back(Walked{c.group, {}, 0, true});
            else if (c.group != wr.back().group) callProblem("AddProcCall in group " + std::to_string(c.group));
            if (expected >= 0) callProblem("equation " + std::to_string(expected) + " has no AddProcExpression");
            inCall = false;
            expected = -1;
            break;
        case HostCall::AddConditional:
            ++conditionals;
            if (wr.empty()) ++leadingConditionals;
            else ++wr.back().conditionalsAfter;
            break;
        case HostCall::AddCondExpress: inCondition = true; break;
        case HostCall::EndCondExpress: inCondition = false; break;
        case HostCall::TermVar:
        case HostCall::TermIntIter:
        case HostCall::TermStrIter:
            ++terms;
            if (inCall) ++procedureTerms;
            else if (!inCondition && !wr.empty()) wr.back().nonzeros.push_back(&c);
            break;
        default: break;
        }
    }
    if (inCall) callProblem("equations not closed by AddProcCall");
    if (procedureTerms != model.nonZeroCount)
        out.push_back("procedure calls announced " + std::to_string(model.nonZeroCount) + " nonzeros and wrote " +
                      std::to_string(procedureTerms));

    // One group per equation, and one per procedure call however many equations it has.
    if (registered != written)
        out.push_back("SetUpEquations counts " + std::to_string(registered) + " equations, JacPattern " + std::to_string(written));
    if (reg.size() != wr.size())
        out.push_back("SetUpEquations opens " + std::to_string(reg.size()) + " equation groups, JacPattern registers " +
                      std::to_string(wr.size()) + " equations");
    for (size_t i = 0; i < reg.size() && i < wr.size(); ++i) {
        std::string at = "equation " + std::to_string(i + 1) + " in call order: ";
        if (reg[i].group != wr[i].group)
            out.push_back(at + "group " + std::to_string(reg[i].group) + " in SetUpEquations, " + std::to_string(wr[i].group) + " in JacPattern");
        if (reg[i].conditionalsAfter != wr[i].conditionalsAfter)
            out.push_back(at + "AddConditional calls after it differ between the passes");
        if (wr[i].procedure) {
            if (!reg[i].nonzeros.empty()) out.push_back(at + "a procedure call's group has nonzeros of its own");
            continue;
        }
        bool same = reg[i].nonzeros.size() == wr[i].nonzeros.size();
        for (size_t k = 0; same && k < reg[i].nonzeros.size(); ++k) same = SameNonZero(reg[i].nonzeros[k], wr[i].nonzeros[k]);
        if (!same) out.push_back(at + "nonzeros differ from the program's variable terms");
    }
    if (patternEntries != terms)
        out.push_back("pattern advanced by " + std::to_string(patternEntries) + " entries for " + std::to_string(terms) + " terms");

    Programs progs = ReadPrograms(rec);
    for (const Equation& e : progs.equations) {
        std::string at = "equation " + std::to_string(e.index) + " \"" + e.name + "\": ";
        if (e.name.empty()) out.push_back(at + "no name");
        for (const HostCall* t : e.program.tokens)
            if (t->index != e.index) {
                out.push_back(at + "token written under index " + std::to_string(t->index));
                break;
            }
        if (e.procedure) {
            const HostCall* first = e.program.tokens.empty() ? nullptr : e.program.tokens.front();
            if (!first || first->kind != HostCall::TermVar) out.push_back(at + "no output variable term");
            if (!e.call) out.push_back(at + "no procedure");
            continue;
        }
        std::string err = ParseError(e.program);
        if (!err.empty()) out.push_back(at + err);
    }
    for (const Condition& k : progs.conditions) {
        std::string at = "condition \"" + k.name + "\": ";
        if (k.index < 0) out.push_back(at + "no EndCondExpress");
        for (const HostCall* t : k.program.tokens)
            if (t->index != k.index) {
                out.push_back(at + "token written under index " + std::to_string(t->index));
                break;
            }
        std::string err = ParseError(k.program);
        if (!err.empty()) out.push_back(at + err);
    }
    if (conditionals != 2 * int(progs.conditions.size()))
        out.push_back(std::to_string(conditionals) + " AddConditional calls for " + std::to_string(progs.conditions.size()) + " conditions");
    if (leadingConditionals) out.push_back("AddConditional before any equation");
    for (const auto* misreads : {&rec.registrationMisreads, &rec.writingMisreads}) out.insert(out.end(), misreads->begin(), misreads->end());
    return out;
}

namespace {
struct Val {
    double number = std::nan("");
    const char* text = nullptr;
};

struct Operands {
    const Val* at;
    int n;
    int count() const { return n; }
    double x(int k) const { return at[k].number; }
    const char* text(int k) const { return at[k].text; }
};

struct Evaluator {
    const Program& p;
    double time;
    std::vector<Val>& lists;   // the open lists' operands, each above the one it is nested in
    size_t pos = 0;

    Val Next() {
        const HostCall* t = p.tokens.at(pos++);
        switch (t->kind) {
        case HostCall::TermReal: return {t->real(), nullptr};
        case HostCall::TermInt:
        case HostCall::TermIntIter: return {double(t->integer), nullptr};
        case HostCall::TermText:
        case HostCall::TermStrIter: return {std::nan(""), t->text().c_str()};
        case HostCall::TermVar: {
            auto* v = dynamic_cast<const QX_VarParam*>(t->var());
            if (!v) return {};
            return {v->NumericValue(), v->TextValue()};
        }
        default: break;
        }
        const int op = t->integer;
        if (Arity(op) == -1) {
            const size_t from = lists.size();
            while (!(IsOp(p.tokens.at(pos)) && p.tokens.at(pos)->integer == EndList)) {
                const Val x = Next();   // before the push: a nested list grows the stack too
                lists.push_back(x);
            }
            ++pos;
            const double value = OperatorValue(op, Operands{lists.data() + from, int(lists.size() - from)}, time);
            lists.resize(from);
            return {value};
        }
        Val args[2];
        const int arity = Arity(op);
        for (int k = 0; k < arity; ++k) args[k] = Next();
        return {OperatorValue(op, Operands{args, arity}, time)};
    }
};

// A text written piece by piece into storage each thread keeps from text to text: a large model's
// equations are tens of megabytes in millions of pieces, where a string's checks on every piece (or
// its zeros, to write in place) would cost more than the copies.
class TextOut {
public:
    TextOut() : m_storage(Storage()) {
        m_begin = m_at = m_storage.data.get();
        m_end = m_begin + m_storage.capacity;
    }
    TextOut(const TextOut&) = delete;
    TextOut& operator=(const TextOut&) = delete;

    std::string_view View() const { return {m_begin, Size()}; }
    size_t Size() const { return size_t(m_at - m_begin); }
    char* Begin() const { return m_begin; }
    // In line, and growing out of line: a piece costs a few instructions.
    [[gnu::always_inline]] void Put(const char* piece, size_t n) {
        if (size_t(m_end - m_at) < n) [[unlikely]] Grow(n);
        Copy(m_at, piece, n);
        m_at += n;
    }
    // An object's path: the one it keeps, where no path changed since it was made. Paths do not
    // change while a text is written; a variable term asks for one.
    void PutPath(const QX_Containable* object) {
        if (object) {
            const QX_Containable::HostPath& kept = object->HostPathCache();
            if (kept.generation == m_generation) [[likely]] {
                Put(kept.text);
                return;
            }
        }
        Put(detail::RemadePath(object));
    }
    void Put(std::string_view piece) { Put(piece.data(), piece.size()); }
    void Put(char c) {
        if (m_at == m_end) Grow(1);
        *m_at++ = c;
    }
    // Room for n characters at the end; the caller writes them and says where they end.
    char* Room(size_t n) {
        if (size_t(m_end - m_at) < n) Grow(n);
        return m_at;
    }
    void Wrote(char* end) { m_at = end; }
    void Truncate(size_t size) { m_at = m_begin + size; }

private:
    struct Kept {
        std::unique_ptr<char[]> data;
        size_t capacity = 0;
    };
    static Kept& Storage() {
        thread_local Kept kept;
        return kept;
    }
    [[gnu::noinline]] void Grow(size_t n) {
        const size_t size = Size();
        const size_t capacity = std::max({size + n, 2 * m_storage.capacity, size_t(4096)});
        std::unique_ptr<char[]> data(new char[capacity]);
        if (size) std::memcpy(data.get(), m_begin, size);
        m_storage.data = std::move(data);
        m_storage.capacity = capacity;
        m_begin = m_storage.data.get();
        m_at = m_begin + size;
        m_end = m_begin + capacity;
    }

    // Copies in place below 32 characters (a path's length, mostly), with the library's copy above.
    [[gnu::always_inline]] static void Copy(char* to, const char* from, size_t n) {
        auto move = [&]<size_t N>(std::integral_constant<size_t, N>) {
            struct Block {
                char bytes[N];
            } first, last;
            std::memcpy(&first, from, N);
            std::memcpy(&last, from + n - N, N);
            std::memcpy(to, &first, N);
            std::memcpy(to + n - N, &last, N);
        };
        if (n > 32) std::memcpy(to, from, n);
        else if (n >= 16) move(std::integral_constant<size_t, 16>());
        else if (n >= 8) move(std::integral_constant<size_t, 8>());
        else if (n >= 4) move(std::integral_constant<size_t, 4>());
        else if (n) {
            to[0] = from[0];
            to[n / 2] = from[n / 2];
            to[n - 1] = from[n - 1];
        }
    }

    Kept& m_storage;
    const uint64_t m_generation = detail::g_pathGeneration.load(std::memory_order_relaxed);
    char* m_begin;
    char* m_at;
    char* m_end;
};

void PutNumber(TextOut& out, int32_t n) {
    char* at = out.Room(16);
    out.Wrote(std::to_chars(at, at + 16, n).ptr);
}

// The shortest text that reads back as the value, with a point where it would read as an integer.
void PutReal(TextOut& out, double value) {
    char* at = out.Room(64);
    char* end = std::to_chars(at, at + 62, value).ptr;
    if (std::string_view(at, size_t(end - at)).find_first_of(".eEn") == std::string_view::npos) {
        *end++ = '.';
        *end++ = '0';
    }
    out.Wrote(end);
}

void PutQuoted(TextOut& out, std::string_view before, const std::string& text) {
    out.Put(before);
    out.Put(text);
    out.Put('"');
}

void PutOther(TextOut& out, const HostCall& t) {
    switch (t.kind) {
    case HostCall::TermVar: out.PutPath(t.var()); break;
    case HostCall::AddOp:
        if (Find(t.integer)) {
            out.Put(kOpIndex.name[t.integer]);
        } else {
            out.Put("Op", 2);
            PutNumber(out, t.integer);
        }
        break;
    case HostCall::TermReal: PutReal(out, t.real()); break;
    case HostCall::TermInt: PutNumber(out, t.integer); break;
    case HostCall::TermText: PutQuoted(out, "\"", t.text()); break;
    case HostCall::TermIntIter:
        out.Put('#');
        PutNumber(out, t.integer);
        break;
    case HostCall::TermStrIter: PutQuoted(out, "#\"", t.text()); break;
    default: out.Put('?');
    }
}

// Variable terms, by far the most of a large model's, in line.
inline void PutToken(TextOut& out, const HostCall& t) {
    if (t.kind == HostCall::TermVar) out.PutPath(t.var());
    else PutOther(out, t);
}

// Appends to one text as it goes: a sum over every component nests as deep as it is long, and
// texts returned level by level would be copied once per level. It checks the program as it goes:
// Next is false where the program is no expression (ParseError's cases).
struct Renderer {
    const Program& p;
    TextOut& out;
    size_t pos = 0;

    bool Next() {
        if (pos >= p.tokens.size()) return false;
        const HostCall* t = p.tokens[pos++];
        if (!IsOp(t)) {
            PutToken(out, *t);
            return true;
        }
        const int op = t->integer;
        const OpInfo* info = Find(op);
        if (!info || op == EndList) return false;
        if (info->arity == -1) {
            out.Put(kOpIndex.name[op]);
            out.Put('(');
            for (bool first = true;; first = false) {
                if (pos >= p.tokens.size()) return false;
                const HostCall* n = p.tokens[pos];
                if (IsOp(n) && n->integer == EndList) break;
                if (!first) out.Put(", ", 2);
                // A term in place: a list over every component holds thousands.
                if (!IsOp(n)) {
                    ++pos;
                    PutToken(out, *n);
                } else if (!Next()) {
                    return false;
                }
            }
            ++pos;
            out.Put(')');
            return true;
        }
        if (info->arity == 0) {
            out.Put(kOpIndex.name[op]);
            return true;
        }
        if (info->infix) {
            out.Put('(');
            if (!Next()) return false;
            const OpIndex::Spaced& infix = kOpIndex.infix[op];
            out.Put(infix.text, infix.size);
            if (!Next()) return false;
            out.Put(')');
            return true;
        }
        out.Put(kOpIndex.name[op]);
        out.Put('(');
        if (!Next()) return false;
        for (int i = 1; i < info->arity; ++i) {
            out.Put(", ", 2);
            if (!Next()) return false;
        }
        out.Put(')');
        return true;
    }
};

void PutPrefix(TextOut& out, const Program& program) {
    const size_t from = out.Size();
    for (const HostCall* t : program.tokens) {
        if (out.Size() > from) out.Put(' ');
        PutToken(out, *t);
    }
}
}  // namespace

double Evaluate(const Program& program, double time) {
    if (!ParseError(program).empty()) return std::nan("");
    // Kept from call to call: every equation's residual is evaluated here, many times a solve.
    thread_local std::vector<Val> lists;
    lists.clear();
    Evaluator e{program, time, lists};
    return e.Next().number;
}

double Residual(const Equation& equation, double time) {
    if (!equation.procedure) return Evaluate(equation.program, time);
    auto* procedure = const_cast<QX_ProcedureType*>(equation.call);
    if (!procedure || equation.output < 0 || equation.output >= procedure->HostOutputWords()) return std::nan("");
    std::vector<double> residuals(size_t(procedure->HostOutputWords()));
    int position = 0;
    if (procedure->Residuals(residuals.data(), position) < 0) return std::nan("");
    return residuals[size_t(equation.output)];
}

namespace {
// Whether the bracket that opens the text closes only at its last character. The depth changes at
// brackets alone: a large model's text is megabytes, looked at 16 bytes at a time for them.
bool Encloses(std::string_view text) {
    int depth = 0;
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i open = _mm_set1_epi8('('), close = _mm_set1_epi8(')');
    for (; i + 16 <= text.size(); i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        const auto opens = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, open)));
        const auto closes = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, close)));
        for (unsigned both = opens | closes; both; both &= both - 1) {
            const int bit = std::countr_zero(both);
            depth += (opens >> bit) & 1 ? 1 : -1;
            if (depth == 0 && i + size_t(bit) + 1 < text.size()) return false;
        }
    }
#endif
    for (; i < text.size(); ++i) {
        if (text[i] == '(') ++depth;
        if (text[i] == ')') --depth;
        if (depth == 0 && i + 1 < text.size()) return false;
    }
    return true;
}
}  // namespace

namespace {
void PutProcedureText(TextOut& out, const Equation& equation) {
    const auto& tokens = equation.program.tokens;
    if (tokens.empty()) out.Put('?');
    else PutToken(out, *tokens.front());
    out.Put(" - ", 3);
    out.Put(equation.call ? std::string_view(equation.call->ProcedureName()) : std::string_view("?"));
    out.Put(equation.label);
    out.Put('(');
    // Appended in place: a flash's calls list every component's fractions in each of their rows.
    for (size_t i = 1; i < tokens.size(); ++i) {
        if (i > 1) out.Put(", ", 2);
        PutToken(out, *tokens[i]);
    }
    out.Put(')');
}

// The infix text, without the outer brackets where they enclose the whole text.
std::string_view PutInfix(TextOut& out, const Program& program) {
    // Checked as it is rendered: one that is no expression, or starts with a term, is written as it
    // stands, what it rendered dropped.
    Renderer r{program, out};
    if (program.tokens.empty() || !IsOp(program.tokens.front()) || !r.Next() || r.pos != program.tokens.size()) {
        out.Truncate(0);
        PutPrefix(out, program);
        return out.View();
    }
    const std::string_view text = out.View();
    if (text.size() > 2 && text.front() == '(' && text.back() == ')' && Encloses(text)) return text.substr(1, text.size() - 2);
    return text;
}

// What put writes, in the calling thread's storage.
template <class Put>
std::string_view Written(Put&& put) {
    TextOut out;
    put(out);
    return out.View();
}
std::string_view ProcedureView(const Equation& equation) {
    return Written([&](TextOut& out) { PutProcedureText(out, equation); });
}
std::string_view TokenView(const HostCall& t) {
    return Written([&](TextOut& out) { PutToken(out, t); });
}
}  // namespace

std::string ProcedureText(const Equation& equation) { return std::string(ProcedureView(equation)); }

void AppendProcedureText(std::string& s, const Equation& equation) { s += ProcedureView(equation); }

std::string Infix(const Program& program) { return std::string(InfixView(program)); }

void AppendInfix(std::string& s, const Program& program) { s += InfixView(program); }

std::string_view InfixView(const Program& program) {
    TextOut out;
    return PutInfix(out, program);
}

std::string_view EquationView(const Equation& equation) {
    if (equation.procedure) return ProcedureView(equation);
    return InfixView(equation.program);
}

std::string PrefixText(const Program& program) { return std::string(PrefixView(program)); }

void AppendPrefixText(std::string& s, const Program& program) { s += PrefixView(program); }

std::string_view PrefixView(const Program& program) {
    return Written([&](TextOut& out) { PutPrefix(out, program); });
}

std::string RealText(double value) {
    return std::string(Written([&](TextOut& out) { PutReal(out, value); }));
}

std::string TokenText(const HostCall& t) { return std::string(TokenView(t)); }

void AppendTokenText(std::string& s, const HostCall& t) { s += TokenView(t); }

std::vector<std::string> CheckMemberOrder(const QX_Containable& object) {
    enum Kind { Global, Reference, Other };
    static const char* const kNames[] = {"global", "reference"};
    std::vector<std::string> out;
    // The members as registered, in order: the host's record, not the log, which may still hold an
    // earlier object's registrations at the same address.
    Kind run = Other;
    const QX_Containable* previous = nullptr;   // the last member of the current run
    for (const QX_Containable* member : object.HostChildren()) {
        const Kind kind = dynamic_cast<const QX_GlobalBase*>(member)     ? Global
                          : dynamic_cast<const QX_ExternalBase*>(member) ? Reference
                                                                         : Other;
        if (kind != run) previous = nullptr;
        run = kind;
        if (kind == Other) continue;
        if (previous && KWValue::CompareCI(previous->HostName().c_str(), member->HostName().c_str()) > 0)
            out.push_back(std::string("member order: ") + kNames[kind] + " \"" + member->HostName() +
                          "\" registered after \"" + previous->HostName() + "\"");
        previous = member;
    }
    return out;
}

}  // namespace ztv
