// The steady-state equation system of one driven type as a host's solver sees it: the unknowns, one
// row per equation index (the alternative of a conditional equation its conditions pick at the
// current values), residuals from the programs and from the procedures' own path, and an exact
// Jacobian over a fixed pattern.
// Its parts: system.cpp builds the rows and the pattern and evaluates rows and procedure calls;
// tape.cpp compiles the programs into tapes, evaluates and differentiates them; structure.cpp
// matches equations to unknowns and orders the blocks.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ztvexp.h"
#include "ztvexp/program.h"

namespace host {

// An allocator whose resize leaves new elements unset: a large array written whole right after is
// not cleared first (a system's pattern and tapes are tens of megabytes).
template <class T>
struct Unset : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = Unset<U>;
    };
    Unset() = default;
    template <class U>
    Unset(const Unset<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
template <class T>
using UnsetVector = std::vector<T, Unset<T>>;

// What a specification means to this host at steady state: 4 fixes the value; 0 (none), 1
// (calculated), 2 (initial) and 8 (rate initial) leave it to the solver, starting from its value.
inline bool IsFixed(QX_SpecType spec) { return spec == 4; }

struct DegreesOfFreedom {
    int equations = 0;   // equation indices
    int unknowns = 0;
    int fixed = 0;       // fixed variables the equations and procedure calls read
    int matched = 0;     // a maximum matching of equations to unknowns over the pattern
    // What that matching leaves over, by name: "NAME #INDEX" for an equation, the path for an unknown.
    std::vector<std::string> unmatchedEquations, unmatchedUnknowns;
    bool Square() const { return equations == unknowns; }
    bool Solvable() const { return Square() && matched == equations; }
};

class EquationSystem {
public:
    // The equations of one model: its programs and the path its equations' names take.
    struct Part {
        const ztv::Programs* programs = nullptr;
        std::string path;
    };
    // Every model's equations together; the programs (and the objects they point into) must outlive
    // the system, but for the equations' tokens: once a part's are compiled, compiled(part) is called,
    // and a caller may free them and the calls they point to then (a large system's tokens, its tapes
    // and its pattern would otherwise be held at once).
    explicit EquationSystem(const std::vector<Part>& parts, double time = 0.0,
                            const std::function<void(size_t part)>& compiled = {});
    explicit EquationSystem(const ztv::Programs& programs, double time = 0.0)
        : EquationSystem(std::vector<Part>{{&programs, ""}}, time) {}
    EquationSystem(const EquationSystem&) = delete;
    EquationSystem& operator=(const EquationSystem&) = delete;

    size_t Rows() const { return m_rows.size(); }
    size_t Columns() const { return m_unknowns.size(); }
    QX_REALVARIABLE& Unknown(size_t column) const { return *m_unknowns[column]; }
    std::string RowName(size_t row) const;
    // The part (of those the system was built from) whose equations the row is.
    size_t RowPart(size_t row) const { return size_t(m_rows[row].part); }
    DegreesOfFreedom Dof() const;

    // The pattern, by column (compressed sparse columns): rows of column c are
    // RowIndices()[ColumnStarts()[c] ... ColumnStarts()[c + 1] - 1], ascending.
    const std::vector<int64_t>& ColumnStarts() const { return m_columnStarts; }
    const UnsetVector<int64_t>& RowIndices() const { return m_rowIndices; }

    void Values(double* x) const;
    void SetValues(const double* x);
    // Some unknowns only: values[k] for column columns[k].
    void SetValues(const std::vector<int32_t>& columns, const double* values);
    // The procedures are called again at the next evaluation, and the programs read every value
    // anew: for values changed other than through SetValues (a known value among them).
    void Forget();

    // Rows and the unknowns they determine, solved together.
    struct Block {
        std::vector<int32_t> rows, columns;
    };
    // The rows in the blocks a host solves one after another: the strongly connected parts of the
    // dependencies a maximum matching gives, each needing only unknowns of the blocks before it.
    // Empty unless the system is square and structurally nonsingular.
    std::vector<Block> Blocks() const;
    // One row's pattern: (column, entry) for every unknown any of its alternatives reads. A system
    // has fewer than 2^31 entries (the constructor throws std::length_error otherwise).
    const std::vector<std::pair<int32_t, int32_t>>& RowPattern(size_t row) const { return m_rowEntries[row]; }
    // One row's residual; its derivatives added into dense[column] for the unknowns of its pattern.
    // A program's values are taken from its last evaluation where no value and no routine has changed
    // since (a row's size or a Newton step after its residual costs its adjoints alone).
    bool Residual(size_t row, double& value);
    bool Gradient(size_t row, double* dense);

    // The rows of torn procedure calls (the fits of local property models) and the unknown each
    // one's output is: a host solves them by substitution, outside Newton.
    struct Torn {
        int32_t row, column;
    };
    std::vector<Torn> TornRows() const;
    // Every row that is one output of a procedure call, torn or not, and that output's unknown.
    std::vector<Torn> OutputRows() const;
    // Whether the row is a procedure call's.
    bool IsCall(size_t row) const;
    // Runs the torn calls' routines as a host does before an iteration (their precalls): a fit
    // refits its data set at the current values. False when one fails; Problem() says which.
    bool Refit();

    // Residuals (one per row) and the Jacobian's entries in pattern order, at the current values.
    // False when a procedure fails or a value is not finite; Problem() says which, in one line.
    bool Residuals(double* f);
    bool Jacobian(double* entries);
    const std::string& Problem() const { return m_problem; }
    // The problem, when it was an error inside the library, a routine or the host (a status IsError
    // gives: out of memory, -20) rather than a refusal of the point; empty otherwise. It stays: every
    // evaluation after it fails with it, so that no solve goes on from values it left.
    const std::string& Fault() const { return m_fault; }

private:
    // A large system has millions: what only one kind of node carries shares one slot.
    struct Node {
        int32_t op = -1;          // an operator; -1 a number, -2 a text, -3 a variable, -4 a real value
        int32_t first = 0;        // operands: m_operands[first ... first + count - 1]
        int32_t count = 0;
        int32_t column = -1;      // a variable: its unknown, or -1 when it is a known value
        union {
            const QX_VarParam* var;   // a variable (null for a term that is no variable or parameter)
            const double* value;      // a real variable or parameter: where its value is
            double number;
            const char* text;
        };
        Node() : number(0.0) {}
    };
    // What a term's object is to the system, found once per object: its casts are a large system's
    // most frequent operation otherwise.
    struct Term {
        const QX_VarParam* var = nullptr;
        const double* value = nullptr;        // a real variable's or parameter's, read without a call
        QX_REALVARIABLE* unknown = nullptr;   // a solver variable
        int32_t column = -1;                  // its unknown's, once a term of an equation reads it
        bool fixed = false;                   // a variable the solver does not determine
    };
    struct Tape {
        int32_t begin = 0, end = 0;   // nodes, operands before the operator that takes them; root last
        int32_t constants = 0, constantsEnd = 0;   // its constant parts, in m_constants, in node order
    };
    // A part of a tape that reads no unknown (a sum over every component's given flow, in each
    // component's equation): its nodes start .. root, evaluated once while no value but the unknowns
    // changes (m_fixedEpoch), and read by nothing outside it but through its root.
    struct Constant {
        int32_t start = 0, root = 0;
        uint64_t epoch = 0;   // at its last evaluation; 0 for none
    };
    // A choice between alternatives of one index: a leaf (an alternative) or a condition whose
    // THEN part is `then` and ELSE part `otherwise`.
    struct Choice {
        int32_t alternative = -1;   // a leaf: the equation's place in the programs
        const ztv::Condition* condition = nullptr;
        int32_t then = -1, otherwise = -1;
    };
    struct Row {
        int32_t part = 0;
        int32_t index = 0;
        std::vector<int32_t> alternatives;   // the equations of the index, in the programs' order
        int32_t choice = -1;                 // the root of its choices; -1 for a single alternative
    };
    struct Call {
        QX_ProcedureType* procedure = nullptr;
        std::vector<double> residuals, rows;
        bool residualsDone = false, rowsDone = false;
    };
    struct Pick {   // the alternative a row uses now
        const ztv::Equation* equation = nullptr;
        int32_t position = -1;
    };

    // tape.cpp
    // Most objects recur (a sum over every component's flow in every component's balance): a table
    // of the recent ones spares the map's lookup, and the first sight of one is out of line.
    Term& Classify(const QX_VarParamProp* object) {
        Recent& slot = m_recent[(uint64_t(reinterpret_cast<uintptr_t>(object)) * 0x9E3779B97F4A7C15ull) >> (64 - kRecentBits)];
        return slot.object == object && slot.term ? *slot.term : Classify(object, slot);
    }
    int32_t Column(Term& term) { return term.unknown && term.column < 0 ? NewColumn(term) : term.column; }
    int32_t Compile(const ztv::Program& program, size_t& pos, size_t& term);
    int32_t Operand(const ztv::Program& program, size_t& pos, size_t& term);
    int32_t Leaf(const ztv::HostCall& t, size_t& term);
    int32_t VariableLeaf(Term& classified);
    int32_t BuildChoices(const ztv::Programs& programs, const std::vector<std::pair<size_t, int32_t>>& items,
                         size_t from, size_t to);
    Pick Active(const Row& row) const;
    double Forward(const Tape& tape);
    void Backward(const Tape& tape, double* gradient);
    // Finds the tape's constant parts of some size and records them (after its nodes are made).
    // firsts: scratch.
    void FindConstants(Tape& tape, std::vector<int32_t>& firsts);
    // system.cpp, but Matching (structure.cpp)
    std::vector<Torn> Outputs(bool tornOnly) const;
    const std::vector<int32_t>& Matching() const;   // per row, its column in a maximum matching or -1
    bool CallResiduals(size_t call);
    bool Refused(const Call& call, int status, const char* what);
    bool Faulted() const { return !m_fault.empty(); }
    bool CallRows(size_t call);
    bool Fail(std::string problem);
    // The point's changes: each change of a value through the system, each routine run; a tape's
    // values stand while the count is the one it was evaluated at.
    void Moved() { ++m_point; }
    // The unknowns changed through SetValues: the calls answer anew, the constant parts stand.
    void UnknownsChanged();

    std::vector<Part> m_parts;
    std::vector<const ztv::Equation*> m_equations;   // every part's, in order
    std::vector<int32_t> m_partOf, m_local;           // per equation: its part and its place there
    double m_time;
    std::vector<QX_REALVARIABLE*> m_unknowns;
    // While the system is built: every term's object, the recent ones, and one equation's terms and
    // operands.
    std::unordered_map<const QX_VarParamProp*, Term> m_terms;
    struct Recent {
        const QX_VarParamProp* object = nullptr;
        Term* term = nullptr;
    };
    static constexpr int kRecentBits = 16;
    std::unique_ptr<Recent[]> m_recent;
    std::vector<Term*> m_termsOf;
    std::vector<int32_t> m_stack;
    Term& Classify(const QX_VarParamProp* object, Recent& slot);
    int32_t NewColumn(Term& term);
    int m_fixed = 0;
    std::vector<Row> m_rows;
    std::vector<Choice> m_choices;
    std::vector<Tape> m_tapes;                  // per equation of the programs (empty for a procedure's)
    std::vector<Constant> m_constants;
    // Moves on whenever a value other than an unknown's may have changed (Forget).
    uint64_t m_fixedEpoch = 1;
    std::vector<int32_t> m_callOf;              // per equation: its call, or -1
    std::vector<Call> m_calls;
    std::vector<Node> m_nodes;
    std::vector<int32_t> m_operands;
    UnsetVector<double> m_values, m_adjoints;   // per node, scratch, written before they are read
    uint64_t m_point = 1;
    std::vector<uint64_t> m_evaluatedAt;       // per equation: m_point at its tape's last Forward
    std::vector<UnsetVector<int32_t>> m_termColumns;   // per equation: the column of each of its terms
    std::vector<int64_t> m_columnStarts;
    UnsetVector<int64_t> m_rowIndices;
    std::vector<std::vector<std::pair<int32_t, int32_t>>> m_rowEntries;   // per row: (column, entry)
    std::vector<double> m_gradient;             // per column, scratch
    mutable std::vector<int32_t> m_matching;    // Matching's, once made
    std::string m_problem, m_fault;
};

}  // namespace host
