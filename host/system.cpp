// The equation system itself: its rows by model and index, the pattern over every alternative of a
// row, and each row's residual and derivatives, from its program's tape (tape.cpp) or from its
// procedure. A procedure is called once per evaluation, for all the rows of its outputs: row o of its
// Jacobian is the residual y_o - f_o(x)'s own, (1, -df_o/dx_1, ...).
#include "system.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <stdexcept>

#include "loader.h"
#include "protocol.h"
#include "ztvexp/recorder.h"

namespace host {

namespace {
// A call's first row: its equation, and the variable of each of its tokens where every token is a
// term (none otherwise).
struct FirstRow {
    int32_t equation = -1;
    std::vector<const QX_VarParamProp*> vars;
};
FirstRow FirstRowOf(int32_t equation, const ztv::Program& program) {
    FirstRow first{equation, {}};
    for (const ztv::HostCall* t : program.tokens) {
        if (t->kind != ztv::HostCall::TermVar) return {equation, {}};
        first.vars.push_back(t->var());
    }
    return first;
}
// Whether a program of a procedure row holds terms alone, the first row's after its first (the output's).
bool SameInputs(const ztv::Program& a, const FirstRow& first) {
    const size_t n = first.vars.size();
    if (n == 0 || a.tokens.size() != n) return false;
    const ztv::HostCall* const* tokens = a.tokens.data();
    if (tokens[0]->kind != ztv::HostCall::TermVar) return false;
    for (size_t t = 1; t < n; ++t)
        if (tokens[t]->kind != ztv::HostCall::TermVar || tokens[t]->var() != first.vars[t]) return false;
    return true;
}
}  // namespace

EquationSystem::EquationSystem(const std::vector<Part>& parts, double time, const std::function<void(size_t)>& compiled)
    : m_parts(parts), m_time(time) {
    for (size_t part = 0; part < m_parts.size(); ++part)
        for (size_t k = 0; k < m_parts[part].programs->equations.size(); ++k) {
            m_equations.push_back(&m_parts[part].programs->equations[k]);
            m_partOf.push_back(int32_t(part));
            m_local.push_back(int32_t(k));
        }

    m_recent = std::make_unique<Recent[]>(size_t(1) << kRecentBits);
    // Rows by part and index, in that order; each equation's terms; the procedures.
    std::map<std::pair<int32_t, int32_t>, size_t> rowOf;
    std::unordered_map<const QX_ProcedureType*, int32_t> callOf;
    std::unordered_map<const QX_ProcedureType*, FirstRow> sameInputs;   // each call's first row
    m_tapes.resize(m_equations.size());
    m_callOf.assign(m_equations.size(), -1);
    m_termColumns.resize(m_equations.size());
    for (size_t k = 0; k < m_equations.size(); ++k) rowOf.emplace(std::pair{m_partOf[k], m_equations[k]->index}, 0);
    m_rows.reserve(rowOf.size());
    for (auto& [key, row] : rowOf) {
        row = m_rows.size();
        m_rows.emplace_back();
        m_rows.back().part = key.first;
        m_rows.back().index = key.second;
    }
    // The tapes at their size: grown by doubling, a large system's nodes would once live twice over.
    // A program's every token but its lists' ends is a node, and every node but its root an operand.
    // Each program is parsed once: a large system's equations are millions of tokens.
    std::vector<char> compiles(m_equations.size(), 0);
    std::vector<int32_t> firsts;   // FindConstants' scratch
    std::vector<int32_t> copyOf(m_equations.size(), -1);   // per equation: the call's first row it reads the inputs of
    size_t nodes = 0, operands = 0;
    for (size_t k = 0; k < m_equations.size(); ++k) {
        const ztv::Equation* e = m_equations[k];
        if (e->procedure || e->program.tokens.empty() || !ztv::ParseError(e->program).empty()) continue;
        compiles[k] = 1;
        const auto ends = size_t(std::count_if(e->program.tokens.begin(), e->program.tokens.end(), [](const ztv::HostCall* t) {
            return t->kind == ztv::HostCall::AddOp && t->integer == EndList;
        }));
        nodes += e->program.tokens.size() - ends;
        operands += e->program.tokens.size() - ends - 1;
    }
    m_nodes.reserve(nodes);
    m_operands.reserve(operands);
    // Part by part: once a part is compiled, its tokens may go.
    for (size_t part = 0, k = 0; part < m_parts.size(); ++part) {
        for (; k < m_equations.size() && size_t(m_partOf[k]) == part; ++k) {
            const ztv::Equation& e = *m_equations[k];
            m_rows[rowOf[{m_partOf[k], e.index}]].alternatives.push_back(int32_t(k));
            UnsetVector<int32_t>& columns = m_termColumns[k];
            // The outputs of one call read the same inputs after their own (a flash's K-values, a
            // thousand rows of two thousand terms): a row whose inputs are its call's first row's, in
            // the same part (whose tokens are still here), takes their columns as they are.
            const auto same = e.procedure ? sameInputs.find(e.call) : sameInputs.end();
            const bool copied = same != sameInputs.end() && size_t(m_partOf[size_t(same->second.equation)]) == part &&
                                SameInputs(e.program, same->second);
            // At their size, then written in place: a large system's terms are millions. Such a row's
            // tokens are all terms.
            columns.resize(copied ? e.program.tokens.size()
                                  : size_t(std::count_if(e.program.tokens.begin(), e.program.tokens.end(), [](const ztv::HostCall* t) {
                                        return t->kind == ztv::HostCall::TermVar;
                                    })));
            m_termsOf.resize(columns.size());
            size_t at = 0;
            for (const ztv::HostCall* t : e.program.tokens)
                if (t->kind == ztv::HostCall::TermVar) {
                    Term& term = Classify(t->var());
                    columns[at] = Column(term);
                    m_termsOf[at++] = &term;
                    if (copied) break;
                }
            if (copied) {
                const UnsetVector<int32_t>& first = m_termColumns[size_t(same->second.equation)];
                std::copy(first.begin() + 1, first.end(), columns.begin() + 1);
                copyOf[k] = same->second.equation;
            }
            if (e.procedure && same == sameInputs.end()) sameInputs.emplace(e.call, FirstRowOf(int32_t(k), e.program));
            if (e.procedure) {
                QX_ProcedureType* p = const_cast<QX_ProcedureType*>(e.call);
                auto [at, added] = callOf.emplace(p, int32_t(m_calls.size()));
                if (added) {
                    m_calls.emplace_back();
                    m_calls.back().procedure = p;
                    for (int32_t i = 0; p && i < p->HostVarListSize(); ++i) Classify(p->HostVarList()[i]);
                }
                m_callOf[k] = at->second;
            } else {
                size_t pos = 0, term = 0;
                m_tapes[k].begin = int32_t(m_nodes.size());
                if (compiles[k]) Compile(e.program, pos, term);
                m_tapes[k].end = int32_t(m_nodes.size());
                FindConstants(m_tapes[k], firsts);
            }
        }
        if (compiled) compiled(part);
    }
    std::unordered_map<const QX_ProcedureType*, FirstRow>().swap(sameInputs);
    for (const auto& [object, term] : m_terms) m_fixed += term.fixed ? 1 : 0;
    std::unordered_map<const QX_VarParamProp*, Term>().swap(m_terms);
    std::vector<Term*>().swap(m_termsOf);
    std::vector<int32_t>().swap(m_stack);
    m_recent.reset();

    // Conditional indices: the alternatives and the conditions over the index, in the order written,
    // are the THEN part, the condition and the ELSE part of each statement in turn, the outermost
    // condition the shallowest.
    for (Row& row : m_rows) {
        if (row.alternatives.size() < 2) continue;
        const ztv::Programs& programs = *m_parts[size_t(row.part)].programs;
        std::vector<std::pair<size_t, int32_t>> items;   // (place among the part's equations, alternative or ~condition)
        for (int32_t a : row.alternatives) items.emplace_back(size_t(m_local[size_t(a)]), a);
        for (size_t c = 0; c < programs.conditions.size(); ++c) {
            const ztv::Condition& k = programs.conditions[c];
            if (k.first <= row.index && row.index <= k.index) items.emplace_back(k.position, ~int32_t(c));
        }
        // A condition written after equation p - 1 comes before equation p.
        std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
            const size_t pa = 2 * a.first + (a.second < 0 ? 0 : 1), pb = 2 * b.first + (b.second < 0 ? 0 : 1);
            return pa < pb;
        });
        row.choice = BuildChoices(programs, items, 0, items.size());
    }

    // The pattern: every column any alternative of a row reads, so that it holds whichever is active.
    // Each row's columns, ascending and each once, are laid down as its entries first; then, rows in
    // order, each entry takes the next place of its column, so that each column's rows come out
    // ascending. A call's row that reads its first row's inputs takes their sorted columns and adds
    // its own output's (a flash's K-values: a thousand rows of two thousand columns).
    std::vector<int32_t> mark(m_unknowns.size(), -1), scratch;
    struct Inputs {
        std::vector<int32_t> columns;   // the first row's inputs', ascending, each once
        int64_t rows = 0;               // the rows that read them
    };
    std::unordered_map<int32_t, Inputs> inputsOf;   // by the call's first row's equation
    m_columnStarts.assign(m_unknowns.size() + 1, 0);
    m_rowEntries.resize(m_rows.size());
    for (size_t r = 0; r < m_rows.size(); ++r) {
        const Row& row = m_rows[r];
        std::vector<std::pair<int32_t, int32_t>>& entries = m_rowEntries[r];
        const int32_t source = row.alternatives.size() == 1 ? copyOf[size_t(row.alternatives[0])] : -1;
        if (source >= 0) {
            auto [at, added] = inputsOf.try_emplace(source);
            std::vector<int32_t>& inputs = at->second.columns;
            ++at->second.rows;
            if (added) {
                const UnsetVector<int32_t>& first = m_termColumns[size_t(source)];
                for (size_t t = 1; t < first.size(); ++t)
                    if (first[t] >= 0) inputs.push_back(first[t]);
                std::sort(inputs.begin(), inputs.end());
                inputs.erase(std::unique(inputs.begin(), inputs.end()), inputs.end());
            }
            const int32_t own = m_termColumns[size_t(row.alternatives[0])][0];
            const auto split = std::lower_bound(inputs.begin(), inputs.end(), own);
            const bool extra = own >= 0 && (split == inputs.end() || *split != own);
            entries.resize(inputs.size() + (extra ? 1 : 0));
            auto out = entries.begin();
            for (auto i = inputs.begin(); i != split; ++i) *out++ = {*i, 0};
            if (extra) *out++ = {own, 0};
            for (auto i = split; i != inputs.end(); ++i) *out++ = {*i, 0};
            // The inputs are counted once for all their rows, below.
            if (extra) ++m_columnStarts[size_t(own) + 1];
            continue;
        }
        scratch.clear();
        for (int32_t a : row.alternatives)
            for (int32_t c : m_termColumns[size_t(a)])
                if (c >= 0 && mark[size_t(c)] != int32_t(r)) {
                    mark[size_t(c)] = int32_t(r);
                    scratch.push_back(c);
                }
        std::sort(scratch.begin(), scratch.end());
        entries.resize(scratch.size());
        for (size_t i = 0; i < scratch.size(); ++i) {
            entries[i] = {scratch[i], 0};
            ++m_columnStarts[size_t(scratch[i]) + 1];
        }
    }
    for (const auto& [source, inputs] : inputsOf)
        for (int32_t c : inputs.columns) m_columnStarts[size_t(c) + 1] += inputs.rows;
    std::unordered_map<int32_t, Inputs>().swap(inputsOf);
    std::vector<int32_t>().swap(scratch);
    std::vector<int32_t>().swap(mark);
    for (size_t c = 0; c < m_unknowns.size(); ++c) m_columnStarts[c + 1] += m_columnStarts[c];
    if (m_columnStarts.back() > std::numeric_limits<int32_t>::max())
        throw std::length_error("the equations have more than 2^31 entries in their pattern");
    m_rowIndices.resize(size_t(m_columnStarts.back()));
    {
        std::vector<int64_t> next(m_columnStarts.begin(), m_columnStarts.end() - 1);
        for (size_t r = 0; r < m_rows.size(); ++r)
            for (auto& [c, entry] : m_rowEntries[r]) {
                const int64_t e = next[size_t(c)]++;
                entry = int32_t(e);
                m_rowIndices[size_t(e)] = int64_t(r);
            }
    }
    m_nodes.shrink_to_fit();   // nothing to do where the counts above were exact
    m_operands.shrink_to_fit();
    m_values.resize(m_nodes.size());
    m_adjoints.resize(m_nodes.size());
    m_evaluatedAt.assign(m_equations.size(), 0);
    m_gradient.assign(m_unknowns.size(), 0.0);
}

std::string EquationSystem::RowName(size_t row) const {
    const Row& r = m_rows.at(row);
    const std::string& path = m_parts[size_t(r.part)].path;
    return (path.empty() ? "" : path + ".") + m_equations[size_t(r.alternatives.front())]->name + " #" +
           std::to_string(r.index);
}

void EquationSystem::Values(double* x) const {
    for (size_t c = 0; c < m_unknowns.size(); ++c) x[c] = m_unknowns[c]->v();
}

void EquationSystem::SetValues(const double* x) {
    for (size_t c = 0; c < m_unknowns.size(); ++c) m_unknowns[c]->SetCurrentValue(x[c]);
    UnknownsChanged();
}

bool EquationSystem::Fail(std::string problem) {
    m_problem = std::move(problem);
    return false;
}

// "procedure NAME failed (status -1: why)": the library's error, else the host's record of the check.
bool EquationSystem::Refused(const Call& call, int status, const char* what) {
    std::string why = TakeLibraryError();
    if (why.empty()) why = call.procedure->HostRecord().message;
    Fail(std::string("procedure ") + call.procedure->ProcedureName() + " " + what + " (status " + std::to_string(status) +
         (why.empty() ? "" : ": " + why) + ")");
    if (IsError(status)) m_fault = m_problem;
    return false;
}

bool EquationSystem::CallResiduals(size_t c) {
    Call& call = m_calls[c];
    if (Faulted()) return Fail(m_fault);
    if (call.residualsDone) return true;
    if (!call.procedure) return Fail("a procedure equation has no procedure");
    call.residuals.assign(size_t(std::max(call.procedure->HostOutputWords(), 0)), 0.0);
    int position = 0;
    // A routine may write back its inputs: the solver's variables alone (the known values, and so
    // the constant parts of the tapes, stand).
    Moved();
    const int status = call.procedure->Residuals(call.residuals.data(), position);
    if (status < 0) return Refused(call, status, "failed");
    call.residualsDone = true;
    return true;
}

bool EquationSystem::CallRows(size_t c) {
    Call& call = m_calls[c];
    if (Faulted()) return Fail(m_fault);
    if (call.rowsDone) return true;
    if (!CallResiduals(c)) return false;
    const int32_t width = call.procedure->HostSolverInputs() + 1;
    call.rows.assign(size_t(std::max(call.procedure->HostOutputWords(), 0)) * size_t(width), 0.0);
    int position = 0;
    Moved();
    const int status = call.procedure->Jacobian(call.rows.data(), position);
    if (status < 0) return Refused(call, status, "failed on its derivatives");
    call.rowsDone = true;
    return true;
}

bool EquationSystem::Residual(size_t r, double& value) {
    if (Faulted()) return Fail(m_fault);
    const Pick pick = Active(m_rows[r]);
    if (!pick.equation) return Fail("equation " + RowName(r) + " has no alternative for its conditions");
    if (pick.equation->procedure) {
        const size_t c = size_t(m_callOf[size_t(pick.position)]);
        if (!CallResiduals(c)) return false;
        const int32_t o = pick.equation->output;
        if (o < 0 || size_t(o) >= m_calls[c].residuals.size())
            return Fail("equation " + RowName(r) + " names output " + std::to_string(o) + " its procedure lacks");
        value = m_calls[c].residuals[size_t(o)];
    } else {
        // A tape evaluated since the last change of the point still holds its value.
        const Tape& tape = m_tapes[size_t(pick.position)];
        value = m_evaluatedAt[size_t(pick.position)] == m_point && tape.end > tape.begin ? m_values[size_t(tape.end - 1)]
                                                                                          : Forward(tape);
        m_evaluatedAt[size_t(pick.position)] = m_point;
    }
    if (!std::isfinite(value)) return Fail("equation " + RowName(r) + " is not finite");
    return true;
}

bool EquationSystem::Residuals(double* f) {
    for (size_t r = 0; r < m_rows.size(); ++r)
        if (!Residual(r, f[r])) return false;
    return true;
}

bool EquationSystem::Gradient(size_t r, double* dense) {
    if (Faulted()) return Fail(m_fault);
    const Pick pick = Active(m_rows[r]);
    if (!pick.equation) return Fail("equation " + RowName(r) + " has no alternative for its conditions");
    const UnsetVector<int32_t>& columns = m_termColumns[size_t(pick.position)];
    if (pick.equation->procedure) {
        const size_t c = size_t(m_callOf[size_t(pick.position)]);
        if (!CallRows(c)) return false;
        const Call& call = m_calls[c];
        const size_t width = size_t(call.procedure->HostSolverInputs()) + 1;
        const size_t o = size_t(pick.equation->output);
        if (columns.size() != width)
            return Fail("equation " + RowName(r) + " has " + std::to_string(columns.size()) + " terms for " +
                        std::to_string(width) + " derivatives");
        for (size_t k = 0; k < width; ++k)
            if (columns[k] >= 0) dense[columns[k]] += call.rows[o * width + k];
    } else {
        const Tape& tape = m_tapes[size_t(pick.position)];
        if (m_evaluatedAt[size_t(pick.position)] != m_point) Forward(tape);
        m_evaluatedAt[size_t(pick.position)] = m_point;
        Backward(tape, dense);
    }
    for (const auto& [column, entry] : m_rowEntries[r])
        if (!std::isfinite(dense[column]))
            return Fail("the derivative of equation " + RowName(r) + " by " + ztv::PathOf(m_unknowns[size_t(column)]) +
                        " is not finite");
    return true;
}

bool EquationSystem::Jacobian(double* entries) {
    for (size_t r = 0; r < m_rows.size(); ++r) {
        const bool ok = Gradient(r, m_gradient.data());
        for (const auto& [column, entry] : m_rowEntries[r]) {
            entries[entry] = m_gradient[size_t(column)];
            m_gradient[size_t(column)] = 0.0;
        }
        if (!ok) return false;
    }
    return true;
}

std::vector<EquationSystem::Torn> EquationSystem::Outputs(bool tornOnly) const {
    std::vector<Torn> torn;
    for (size_t r = 0; r < m_rows.size(); ++r) {
        const Row& row = m_rows[r];
        if (row.alternatives.size() != 1) continue;
        const size_t k = size_t(row.alternatives[0]);
        const ztv::Equation& e = *m_equations[k];
        // The program's first term is the output's.
        if (e.procedure && (e.torn || !tornOnly) && !m_termColumns[k].empty() && m_termColumns[k][0] >= 0)
            torn.push_back({int32_t(r), m_termColumns[k][0]});
    }
    return torn;
}

std::vector<EquationSystem::Torn> EquationSystem::TornRows() const { return Outputs(true); }
std::vector<EquationSystem::Torn> EquationSystem::OutputRows() const { return Outputs(false); }

bool EquationSystem::IsCall(size_t row) const {
    const Pick pick = Active(m_rows[row]);
    return pick.equation && pick.equation->procedure;
}

bool EquationSystem::Refit() {
    std::vector<size_t> calls;
    for (const Torn& t : TornRows()) {
        const size_t c = size_t(m_callOf[size_t(m_rows[size_t(t.row)].alternatives[0])]);
        if (std::find(calls.begin(), calls.end(), c) == calls.end()) calls.push_back(c);
    }
    if (Faulted()) return Fail(m_fault);
    for (size_t c : calls) {
        QX_ProcedureType* p = m_calls[c].procedure;
        Moved();   // a precall refits its routine's data; it writes back no value
        const int status = p ? p->Precall(true) : 0;
        if (status >= 0) continue;
        if (!IsError(status)) return Fail(std::string("the precall of ") + p->Name() + " failed");
        const std::string why = TakeLibraryError();
        m_fault = std::string("the precall of ") + p->Name() + " failed (status " + std::to_string(status) + (why.empty() ? "" : ": " + why) + ")";
        return Fail(m_fault);
    }
    for (Call& call : m_calls) call.residualsDone = call.rowsDone = false;
    return true;
}

void EquationSystem::SetValues(const std::vector<int32_t>& columns, const double* values) {
    // The routines' answers stand while every value is what it was, to the bit: a block of one
    // unknown that its start solves would otherwise call every routine of the system again.
    bool changed = false;
    for (size_t k = 0; k < columns.size(); ++k) {
        QX_REALVARIABLE& unknown = *m_unknowns[size_t(columns[k])];
        changed = changed || std::bit_cast<uint64_t>(unknown.v()) != std::bit_cast<uint64_t>(values[k]);
        unknown.SetCurrentValue(values[k]);
    }
    if (changed) UnknownsChanged();
}

void EquationSystem::UnknownsChanged() {
    for (Call& call : m_calls) call.residualsDone = call.rowsDone = false;
    Moved();
}

void EquationSystem::Forget() {
    UnknownsChanged();
    ++m_fixedEpoch;
}

}  // namespace host
