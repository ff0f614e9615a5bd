// The programs compiled into tapes, and each tape evaluated and differentiated through the operator
// table. Residuals are the programs' values, derivatives come from one backward sweep over each
// program (reverse accumulation: every node passes its adjoint to its operands), so a row costs the
// length of its program however many unknowns it reads. Conditional rows pick their alternative here.
#include "system.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ztvexp/operators.h"
#include "ztvexp/recorder.h"

namespace host {

namespace {

// A variable node reads its value through the variable, or, a real one's, straight from it.
constexpr int32_t kNumber = -1, kText = -2, kVariable = -3, kValue = -4;

bool IsTerm(const ztv::HostCall& c) { return c.kind != ztv::HostCall::AddOp; }

// An operator node's operands as the operator table reads them: values on the tape, texts from the
// text and variable nodes.
template <class Node>
struct Operands {
    const double* values;
    const Node* nodes;
    const int32_t* args;
    int32_t n;
    int count() const { return n; }
    double x(int k) const { return values[args[k]]; }
    const char* text(int k) const {
        const Node& a = nodes[args[k]];
        return a.op == kText ? a.text : a.op == kVariable && a.var ? a.var->TextValue() : nullptr;
    }
};
template <class Node>
Operands(const double*, const Node*, const int32_t*, int32_t) -> Operands<Node>;

}  // namespace

EquationSystem::Term& EquationSystem::Classify(const QX_VarParamProp* object, Recent& slot) {
    auto [at, added] = m_terms.try_emplace(object);
    Term& term = at->second;
    slot = {object, &term};
    if (!added || !object) return term;
    auto* mutableObject = const_cast<QX_VarParamProp*>(object);
    // Nearly every term is a real variable: one cast says what it is (each costs hundreds of
    // instructions, and a large system has tens of thousands of objects).
    if (auto* real = dynamic_cast<QX_REALVARIABLE*>(mutableObject)) {
        term.var = real;
        term.value = real->HostValue();
        if (!real->IsSolverVariable()) term.fixed = true;
        else term.unknown = real;
        return term;
    }
    term.var = dynamic_cast<const QX_VarParam*>(object);
    if (!term.var) return term;
    // Steady state: every time derivative is zero.
    if (auto* d = dynamic_cast<QX_Derivative*>(mutableObject)) {
        d->SetValue(0.0);
        return term;
    }
    if (!dynamic_cast<const QX_Variable*>(object)) {
        if (auto* p = dynamic_cast<const QX_REALPARAMETER*>(object)) term.value = p->HostValue();
        return term;
    }
    term.fixed = !object->IsSolverVariable();
    return term;
}

int32_t EquationSystem::NewColumn(Term& term) {
    term.column = int32_t(m_unknowns.size());
    m_unknowns.push_back(term.unknown);
    return term.column;
}

// A variable term's node; its index. Most leaves are one: made in line where they are met.
inline int32_t EquationSystem::VariableLeaf(Term& classified) {
    Node& n = m_nodes.emplace_back();
    n.op = classified.value ? kValue : kVariable;
    if (classified.value) n.value = classified.value;
    else n.var = classified.var;
    n.column = Column(classified);
    return int32_t(m_nodes.size() - 1);
}

// A term's node; its index. term: as Compile's.
int32_t EquationSystem::Leaf(const ztv::HostCall& t, size_t& term) {
    Node n;
    switch (t.kind) {
    case ztv::HostCall::TermReal: n.op = kNumber, n.number = t.real(); break;
    case ztv::HostCall::TermInt:
    case ztv::HostCall::TermIntIter: n.op = kNumber, n.number = double(t.integer); break;
    case ztv::HostCall::TermText:
    case ztv::HostCall::TermStrIter: n.op = kText, n.text = t.text().c_str(); break;
    default: return VariableLeaf(t.kind == ztv::HostCall::TermVar ? *m_termsOf.at(term++) : Classify(t.var()));
    }
    m_nodes.push_back(n);
    return int32_t(m_nodes.size() - 1);
}

// An operand at pos: a term's node made in place, without a call per term (a sum over every
// component's flow has thousands).
int32_t EquationSystem::Operand(const ztv::Program& program, size_t& pos, size_t& term) {
    const ztv::HostCall& t = *program.tokens.at(pos);
    if (!IsTerm(t)) return Compile(program, pos, term);
    ++pos;
    return Leaf(t, term);
}

// One expression from pos, operands first; the index of its node. term: the next of the program's
// terms that were classified (m_termsOf), in the tokens' order.
int32_t EquationSystem::Compile(const ztv::Program& program, size_t& pos, size_t& term) {
    const ztv::HostCall& t = *program.tokens.at(pos++);
    if (IsTerm(t)) return Leaf(t, term);
    Node n;
    n.op = t.integer;
    // The operands on one stack for every node: their own operands come and go above them.
    const size_t base = m_stack.size();
    // A variable term, the most frequent operand, made here without a call.
    auto operand = [&]() __attribute__((always_inline)) -> int32_t {
        if (program.tokens.at(pos)->kind != ztv::HostCall::TermVar) return Operand(program, pos, term);
        ++pos;
        return VariableLeaf(*m_termsOf.at(term++));
    };
    if (ztv::Arity(n.op) == -1) {
        while (!(program.tokens.at(pos)->kind == ztv::HostCall::AddOp && program.tokens.at(pos)->integer == EndList))
            m_stack.push_back(operand());
        ++pos;
    } else {
        for (int k = 0; k < ztv::Arity(n.op); ++k) m_stack.push_back(operand());
    }
    n.first = int32_t(m_operands.size());
    n.count = int32_t(m_stack.size() - base);
    m_operands.insert(m_operands.end(), m_stack.begin() + std::ptrdiff_t(base), m_stack.end());
    m_stack.resize(base);
    m_nodes.push_back(n);
    return int32_t(m_nodes.size() - 1);
}

int32_t EquationSystem::BuildChoices(const ztv::Programs& programs, const std::vector<std::pair<size_t, int32_t>>& items,
                                     size_t from, size_t to) {
    // The shallowest condition of the range splits it; a range without one is a single alternative.
    size_t split = to;
    for (size_t i = from; i < to; ++i) {
        if (items[i].second >= 0) continue;
        const ztv::Condition& k = programs.conditions[size_t(~items[i].second)];
        if (split == to || k.depth < programs.conditions[size_t(~items[split].second)].depth) split = i;
    }
    Choice c;
    if (split == to) {
        c.alternative = from < to ? items[from].second : -1;
        m_choices.push_back(c);
        return int32_t(m_choices.size() - 1);
    }
    c.condition = &programs.conditions[size_t(~items[split].second)];
    const int32_t then = BuildChoices(programs, items, from, split);
    const int32_t otherwise = BuildChoices(programs, items, split + 1, to);
    c.then = then;
    c.otherwise = otherwise;
    m_choices.push_back(c);
    return int32_t(m_choices.size() - 1);
}

EquationSystem::Pick EquationSystem::Active(const Row& row) const {
    int32_t a = row.alternatives.front();
    if (row.choice >= 0) {
        const Choice* c = &m_choices[size_t(row.choice)];
        while (c->condition) c = &m_choices[size_t(ztv::Evaluate(c->condition->program, m_time) != 0.0 ? c->then : c->otherwise)];
        a = c->alternative;
    }
    if (a < 0) return {};
    return {m_equations[size_t(a)], a};
}

namespace {
constexpr int32_t kConstantNodes = 16;   // a constant part smaller than this is evaluated as the rest
}  // namespace

void EquationSystem::FindConstants(Tape& tape, std::vector<int32_t>& firsts) {
    tape.constants = tape.constantsEnd = int32_t(m_constants.size());
    const int32_t begin = tape.begin, size = tape.end - tape.begin;
    if (size < kConstantNodes) return;
    // Per node, its part's first node: as is where the part is constant, ~first where it is not.
    // Operands come before their operator, each subtree's nodes together: an operator's part starts
    // with its first operand's.
    firsts.resize(size_t(size));
    int32_t* first = firsts.data() - begin;
    const Node* nodes = m_nodes.data();
    const int32_t* operands = m_operands.data();
    const size_t before = m_constants.size();
    auto record = [&](int32_t root) {
        if (root - first[root] + 1 >= kConstantNodes) m_constants.push_back({first[root], root, 0});
    };
    for (int32_t i = begin; i < tape.end; ++i) {
        const Node& n = nodes[i];
        if (n.op == kNumber || (n.op == kValue && n.column < 0)) {
            first[i] = i;
            continue;
        }
        if (n.op < 0 || n.count == 0) {   // an unknown, a text, a variable read through its object
            first[i] = ~i;
            continue;
        }
        const int32_t* args = operands + n.first;
        bool all = true;
        for (int32_t k = 0; k < n.count; ++k) all &= first[args[k]] >= 0;
        const int32_t from = first[args[0]] >= 0 ? first[args[0]] : ~first[args[0]];
        first[i] = all ? from : ~from;
        // Under an operator that reads an unknown, each constant operand's part is a whole one.
        if (!all)
            for (int32_t k = 0; k < n.count; ++k)
                if (first[args[k]] >= 0) record(args[k]);
    }
    if (first[tape.end - 1] >= 0) record(tape.end - 1);
    std::sort(m_constants.begin() + std::ptrdiff_t(before), m_constants.end(),
              [](const Constant& a, const Constant& b) { return a.start < b.start; });
    tape.constantsEnd = int32_t(m_constants.size());
}

double EquationSystem::Forward(const Tape& tape) {
    const Node* nodes = m_nodes.data();
    double* values = m_values.data();
    auto run = [&](int32_t from, int32_t to) __attribute__((always_inline)) {
        for (int32_t i = from; i < to; ++i) {
            const Node& n = nodes[i];
            double& out = values[i];
            // Most nodes are real variables (a sum over every component's flow).
            if (n.op == kValue) {
                out = *n.value;
                continue;
            }
            switch (n.op) {
            case kNumber: out = n.number; break;
            case kText: out = std::numeric_limits<double>::quiet_NaN(); break;
            case kVariable: out = n.var ? n.var->NumericValue() : std::numeric_limits<double>::quiet_NaN(); break;
            default: out = ztv::OperatorValue(n.op, Operands{values, nodes, m_operands.data() + n.first, n.count}, m_time); break;
            }
        }
    };
    // A constant part's root holds its value from its last evaluation while no known value changed.
    int32_t at = tape.begin;
    for (int32_t k = tape.constants; k < tape.constantsEnd; ++k) {
        Constant& c = m_constants[size_t(k)];
        run(at, c.start);
        if (c.epoch != m_fixedEpoch) {
            run(c.start, c.root + 1);
            c.epoch = m_fixedEpoch;
        }
        at = c.root + 1;
    }
    run(at, tape.end);
    return tape.end > tape.begin ? m_values[size_t(tape.end - 1)] : std::numeric_limits<double>::quiet_NaN();
}

// After Forward: adds d(root)/d(unknown) into gradient. A constant part reads no unknown: its
// adjoints lead nowhere.
void EquationSystem::Backward(const Tape& tape, double* gradient) {
    if (tape.end == tape.begin) return;
    std::fill(m_adjoints.begin() + tape.begin, m_adjoints.begin() + tape.end, 0.0);
    m_adjoints[size_t(tape.end - 1)] = 1.0;
    auto run = [&](int32_t from, int32_t downTo) __attribute__((always_inline)) {
        for (int32_t i = from; i >= downTo; --i) {
            const Node& n = m_nodes[size_t(i)];
            const double adj = m_adjoints[size_t(i)];
            if (adj == 0.0) continue;
            if (n.op == kValue || n.op == kVariable) {
                if (n.column >= 0) gradient[n.column] += adj;
                continue;
            }
            const int32_t* args = m_operands.data() + n.first;
            ztv::OperatorPartials(n.op, Operands{m_values.data(), m_nodes.data(), args, n.count}, m_values[size_t(i)],
                                  [&](int k, double d) { m_adjoints[size_t(args[k])] += adj * d; });
        }
    };
    int32_t at = tape.end - 1;
    for (int32_t k = tape.constantsEnd; k-- > tape.constants;) {
        const Constant& c = m_constants[size_t(k)];
        run(at, c.root + 1);
        at = c.start - 1;
    }
    run(at, tape.begin);
}

}  // namespace host
