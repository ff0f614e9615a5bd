// The protocol every container type follows: construction, registration, sizing, the assignment
// pass and the two passes over the type's equations.
//
// A type is written as its member list, one row per member in declaration order, and at most three
// functions of its own:
//
//   #define QX_WORKPORT_MEMBERS(M)  (one row per line, each continued with a backslash)
//       M(QX_POWER,       W,     "Power",        0)
//       M(QX_VEL_ANGULAR, SPEED, "Driver speed", 0)
//
//   class TESSEL_API QX_WORKPORT : public QX_GENERICPORT {
//       QX_CONTAINER(QX_WORKPORT, QX_GENERICPORT, QX_WORKPORT_MEMBERS)
//   };
//   QX_CONTAINER_DEFINE(QX_WORKPORT, "Port", "WORKPORT", QX_WORKPORT_MEMBERS)   // in the .cpp
//
// A row is M(class, name, description or nullptr, direction[, option]); the option is
// QX_HostPort(n) for a port that gets a host port type, QX_SizedBy(statement) for an array,
// QX_Follows(name) for a member registered with the name of the member it goes with,
// QX_IndexedBy1(set, statement) for an array over an internal index set (QX_IndexedBy1Mapped(set,
// map, statement) when the array gets an externals map), QX_IndexSetOption for the row of that set
// (right after its array). Optional functions of the type:
//   void Globals(tessel::frame::Assigner&);        assignments to simulation globals, once, first
//   void IndexSets(tessel::frame::Assigner&);      internal index sets, run at the start of each pass
//   void Assignments(tessel::frame::Assigner&);    the rest of the assignment pass
//   void Equations(tessel::frame::EquationWriter&);  run by SetUpEquations and by JacPattern
#pragma once
#include <cassert>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>

#include "tessel/export.h"
#include "tessel/base/errors.h"
#include "tessel/base/functions.h"
#include "tessel/frame/access.h"
#include "tessel/frame/expr.h"
#include "tessel/frame/limits.h"
#include "tessel/frame/statements.h"
#include "ztvexp.h"

namespace tessel::frame {

// ---- members ---------------------------------------------------------------------------------

struct Plain {};
struct HostPort {
    int32_t type;
};
// An array member sized by SetDims, before the base's SetDims runs.
template <class F>
struct Sizing {
    F size;
};
// Spelled out for compilers that deduce no aggregate's arguments (Clang before 17).
template <class F>
Sizing(F) -> Sizing<F>;
constexpr Plain Option() { return {}; }
constexpr HostPort Option(HostPort p) { return p; }
template <class F>
Sizing<F> Option(Sizing<F> s) {
    return s;
}
// An array sized over internal index sets of its owner, which are registered just before it.
struct IndexSetRef {
    QX_Type* set;
    const char* name;
};
template <class F>
struct Indexed {
    F size;
    IndexSetRef sets[3];
    const char* externals = nullptr;   // the externals map the array gets once registered
};
template <class F>
Indexed(F, const IndexSetRef (&)[3]) -> Indexed<F>;
template <class F>
Indexed(F, const IndexSetRef (&)[3], const char*) -> Indexed<F>;
template <class F>
Indexed<F> Option(Indexed<F> s) {
    return s;
}
// An internal index set: registered by its array, filled by the assignment pass.
struct IndexSet {};
constexpr IndexSet Option(IndexSet s) { return s; }

// Container members are built complete with no owner, variables with the initialise flag, the rest
// with their default constructors.
template <class T>
T NewMember() {
    if constexpr (std::is_base_of_v<QX_ModelType, T> && std::is_constructible_v<T, bool, QX_Container*>)
        return T(true, nullptr);
    else if constexpr (std::is_constructible_v<T, bool>)
        return T(true);
    else
        return T();
}

template <class M>
void Register(M& member, QX_Containable* owner, const char* name, const char* description, int direction, Plain) {
    member.AddProperty(owner, name, description, QX_Direction(direction), false);
}
template <class M>
void Register(M& member, QX_Containable* owner, const char* name, const char* description, int direction,
              HostPort port) {
    member.AddProperty(owner, name, description, QX_Direction(direction), false)
        ->HostPortType(QX_HostPortType(port.type));
}

template <class M, class F>
void Register(M& member, QX_Containable* owner, const char* name, const char* description, int direction,
              const Sizing<F>&) {
    member.AddProperty(owner, name, description, QX_Direction(direction), false);
}

template <class M, class F>
void Register(M& member, QX_Containable* owner, const char* name, const char* description, int direction,
              const Indexed<F>& indexed) {
    for (const IndexSetRef& s : indexed.sets)
        if (s.set) s.set->AddProperty(owner, s.name, nullptr, QX_DIRECTION_NONE, false);
    QX_Type* registered = member.AddProperty(owner, name, description, QX_Direction(direction), false);
    if (indexed.externals) registered->ExternalsMap(indexed.externals);
}
template <class M>
void Register(M&, QX_Containable*, const char*, const char*, int, IndexSet) {}

// A member registered with the name of the member it goes with (the second AddProperty form); the
// inner option sizes it.
template <class Inner = Plain>
struct Follows {
    const char* name;
    Inner inner{};
};
template <class Inner>
Follows(const char*, Inner) -> Follows<Inner>;
template <class Inner>
Follows<Inner> Option(Follows<Inner> f) {
    return f;
}
template <class M, class Inner>
void Register(M& member, QX_Containable* owner, const char* name, const char* description, int direction,
              const Follows<Inner>& f) {
    member.AddProperty(owner, name, description, f.name, QX_Direction(direction), false);
}

template <class M>
void Size(M&, Plain) {}
template <class M>
void Size(M&, IndexSet) {}
template <class M, class F>
void Size(M&, const Indexed<F>& s) {
    s.size();
}
template <class M>
void Size(M&, HostPort) {}
template <class M, class F>
void Size(M&, const Sizing<F>& s) {
    s.size();
}
template <class M, class Inner>
void Size(M& member, const Follows<Inner>& f) {
    Size(member, f.inner);
}

inline QX_Containable* RegistrationOwner(QX_Container* owner, QX_Containable* self) {
    return owner ? static_cast<QX_Containable*>(owner) : self;
}


// The member order: simulation globals first, then references, each group sorted by name without
// regard to case with letters folded to lower case ("CIS_FLOW_SCALE" before "CISFLOW_SCALE"), then
// the rest in the type's own order. Construction, registration and sizing follow the rows, so rows
// are written in this order; QX_CONTAINER checks it.
enum class MemberGroup { Global, Reference, Other };
template <class M>
constexpr MemberGroup GroupOf() {
    if constexpr (std::is_base_of_v<QX_GlobalBase, M>) return MemberGroup::Global;
    else if constexpr (std::is_base_of_v<QX_ExternalBase, M>) return MemberGroup::Reference;
    else return MemberGroup::Other;
}
struct MemberRow {
    MemberGroup group;
    const char* name;
};
constexpr int FoldLower(char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : static_cast<unsigned char>(c); }
constexpr int CompareMemberNames(const char* a, const char* b) {
    for (;; ++a, ++b)
        if (FoldLower(*a) != FoldLower(*b) || !*a) return FoldLower(*a) - FoldLower(*b);
}
constexpr bool MembersInOrder(std::initializer_list<MemberRow> rows) {
    for (size_t i = 1; i < rows.size(); ++i) {
        const MemberRow& a = rows.begin()[i - 1];
        const MemberRow& b = rows.begin()[i];
        if (b.group < a.group || (b.group == a.group && b.group != MemberGroup::Other &&
                                  CompareMemberNames(a.name, b.name) > 0))
            return false;
    }
    return true;
}

// ---- assignments -----------------------------------------------------------------------------

// One assignment pass: every statement builds QX_Value(value, context, level, ordinal) and hands it
// to its target.
class Assigner {
public:
    Assigner(QX_Container& owner, int level, int context)
        : m_owner(owner), m_level(unsigned(level)), m_context(unsigned(context)) {}

    int pass() const { return m_pass; }
    QX_Container& owner() const { return m_owner; }
    void setPass(int pass) { m_pass = pass; }
    // A refusal of the type's own (a negative status): the pass goes on, and ExecuteAssignments hands
    // the host the first such status unless the base's was already negative.
    void fail(int32_t status) {
        if (m_status >= 0) m_status = status;
    }
    int32_t status() const { return m_status; }

    // The host's status back, for the statements that examine it.
    template <class V>
    QX_AssignStatus set(int32_t ordinal, QX_VarParamProp& target, const V& value) {
        QX_Value v(value, m_context, m_level, ordinal);
        return target.Assign(&v);
    }
    void indexSet(int32_t ordinal, QX_Set& set, const QX_SetValue& elements) {
        QX_Value v(elements, m_context, m_level, ordinal);
        m_owner.InitialiseInternalIndexSet(set, &v, m_pass);
    }
private:
    QX_Container& m_owner;
    unsigned m_level;
    unsigned m_context;
    int m_pass = 0;
    int32_t m_status = 0;
};

// ---- equations -------------------------------------------------------------------------------

// Records "NAME: its procedure failed with status S", the words of no memory for that status.
TESSEL_API void RecordRefusedCall(const char* name, int status);

// A numbered statement's name ("QX_Eqn12", "QX_If3"), made only when a pass hands it to the host:
// the C library's formatter took most of a small type's writing time.
class StatementName {
public:
    // The prefix a literal: its length known where the name is made.
    template <size_t N>
    StatementName(const char (&prefix)[N], int n) {
        static_assert(N < sizeof m_text - 12);
        std::memcpy(m_text, prefix, N - 1);
        char* end = std::to_chars(m_text + N - 1, m_text + sizeof m_text - 1, n).ptr;
        *end = '\0';
    }
    const char* c_str() const { return m_text; }

private:
    char m_text[32];   // the longest prefix and an int's digits and sign
};

// Whether the equation pass running on this thread is the writing one (JacPattern), which reads
// values through fv(); everything else (SetUpEquations, the assignments, the value functions) reads
// through v(). For lookups shared by all of them, which take no writer.
TESSEL_API bool WritingPassRuns();
class TESSEL_API PassReads {
public:
    explicit PassReads(bool writing);
    ~PassReads();
    PassReads(const PassReads&) = delete;
    PassReads& operator=(const PassReads&) = delete;

private:
    bool* m_flag;   // the thread's flag, found once: each look-up of a library's thread-local is a call
    bool m_previous;
};
// A value read as the running pass reads it.
template <class P>
decltype(auto) PassValue(const P& p) {
    return WritingPassRuns() ? p.fv() : p.v();
}

class EquationWriter;
// A procedure call's arguments handed over one by one (EquationWriter::call).
template <class... Args>
void PassAll(QX_DynamicProcExtensions& a, EquationWriter& e, Args&... args);

// Walks a type's equation statements in one of two passes. In the registration pass it opens each
// equation's group and adds the variables its program uses; in the writing pass it registers each
// equation and writes its program. Statement numbers, group ordinals and if-numbers are the type's.
class EquationWriter {
public:
    enum class Pass { Register, Write };

    // The type's own class tells whether it is a model or a structure: a cast per procedure call cost
    // more than the call's tokens.
    template <class Model>
    EquationWriter(Pass pass, Model& model, QX_ModelExtensions* ext, int firstGroup, int count, int64_t** pattern,
                   int64_t** pattern2, QX_Container* owner)
        : m_reads(pass == Pass::Write), m_pass(pass), m_model(model), m_modelEx(StaticAs<QX_ModelTypeEx>(model)),
          m_structure(StaticAs<QX_StructureTypeEx>(model)), m_ext(ext), m_firstGroup(firstGroup), m_count(count),
          m_pattern(pattern), m_pattern2(pattern2), m_owner(owner) {}

    bool writing() const { return m_pass == Pass::Write; }
    // The running equation count; once a procedure call failed, its negative status for the host.
    int count() const { return m_status < 0 ? m_status : m_count; }
    int firstGroup() const { return m_firstGroup; }
    // A refusal of the type's own: the pass ends with this negative status for the host.
    void fail(int32_t status) { failed(status); }

    // Equation statement number n ("QX_Eqn<n>") in group ordinal g, with its program's tokens:
    // EOp operators, double and int constants, text constants, variables, integer-set iterations,
    // expressions (tessel/frame/expr.h), and callables that write a part of the program.
    template <class... Tokens>
    [[gnu::always_inline]] void eq(int n, int g, Tokens&&... tokens) {
        assert(n >= m_within.first && n <= m_within.last && "a statement outside its block's numbers");
        if (writing()) {
            m_model.AddEquation(StatementName("QX_Eqn", n).c_str(), m_count, m_firstGroup + g);
            write(std::forward<Tokens>(tokens)...);
        } else {
            announce(g);
            enroll(std::forward<Tokens>(tokens)...);
        }
    }
    template <class... Tokens>
    [[gnu::always_inline]] void eq(const char* name, int g, Tokens&&... tokens) {
        if (writing()) {
            m_model.AddEquation(name, m_count, m_firstGroup + g);
            write(std::forward<Tokens>(tokens)...);
        } else {
            announce(g);
            enroll(std::forward<Tokens>(tokens)...);
        }
    }

    // The statement of the type's table (tessel/frame/statements.h): name (or number) and group from
    // its row. Only the writing pass reads the name.
    template <class... Tokens>
    [[gnu::always_inline]] void eq(const Statement& s, Tokens&&... tokens) {
        if (writing()) {
            if (s.name) {
                m_model.AddEquation(s.name, m_count, m_firstGroup + s.group);
            } else {
                assert(s.n >= m_within.first && s.n <= m_within.last && "a statement outside its block's numbers");
                m_model.AddEquation(StatementName("QX_Eqn", s.n).c_str(), m_count, m_firstGroup + s.group);
            }
            write(std::forward<Tokens>(tokens)...);
        } else {
            announce(s.group);
            enroll(std::forward<Tokens>(tokens)...);
        }
    }

    // More tokens of the program (or condition) being written. The pass is asked once per statement,
    // not per token: a small type's tokens cost little more than that question.
    template <class... Tokens>
    [[gnu::always_inline]] void put(Tokens&&... tokens) {
        if (writing()) write(std::forward<Tokens>(tokens)...);
        else enroll(std::forward<Tokens>(tokens)...);
    }

    // A conditional if-statement numbered k among the type's if-statements: the THEN part, the
    // condition, then the ELSE part, which holds as many equations as the THEN part. The condition is
    // an expression, or a callable that gives one or writes its tokens: one that looks up elements
    // is a callable, so that it looks them up in the writing pass alone.
    template <class Condition, class Then, class Else>
    void cond(int k, Condition&& condition, Then&& then, Else&& otherwise) {
        const int saved = m_count;
        const int depth = ++m_depth;
        then();
        m_model.AddConditional();
        // The condition is written in the writing pass alone: its variables are no nonzeros.
        if (writing()) {
            m_ext->AddCondExpress(saved, StatementName("QX_If", k).c_str(), depth);
            if constexpr (expr::nodes::Node<Condition>) write(condition);
            else if constexpr (expr::nodes::Node<std::invoke_result_t<Condition&>>) write(condition());
            else condition();
            m_ext->EndCondExpress(m_count - 1);
        }
        [[maybe_unused]] const int thenCount = m_count - saved;
        m_count = saved;
        otherwise();
        // The host takes either part's equations under the same indices; a refusal ends the pass.
        assert((m_status < 0 || m_count - saved == thenCount) && "the ELSE part holds as many equations as the THEN part");
        m_model.AddConditional();
        --m_depth;
    }

    template <class Condition, class Then, class Else>
    void cond(IfStatement k, Condition&& condition, Then&& then, Else&& otherwise) {
        cond(k.k, std::forward<Condition>(condition), std::forward<Then>(then), std::forward<Else>(otherwise));
    }

    // The statement numbers a block of the type's equations keeps to, first to last.
    struct Numbers {
        int first, last;
    };
    // block(), each numbered statement it writes checked against numbers in a debug build.
    template <class Block>
    void within(Numbers numbers, Block&& block) {
        const Numbers outer = std::exchange(m_within, numbers);
        block();
        m_within = outer;
    }

    // A list operator over the members of a set, closed by EndList; each(it) writes one operand.
    template <class Iter, class Set, class Each>
    void list(EOp op, const Set& set, Each&& each) {
        put(op);
        Iter it(set);
        while (it.Next()) each(it);
        put(EndList);
    }

    // A statement repeated for every member of a set.
    template <class Iter, class Set, class Each>
    void forEach(const Set& set, Each&& each) {
        Iter it(set);
        while (it.Next()) each(it);
    }

    // Values read while building: fv() when writing, v() when registering.
    template <class P>
    decltype(auto) val(const P& p) const {
        return writing() ? p.fv() : p.v();
    }

    // The model through which procedure calls register: the owner as a model, else this object.
    QX_ModelTypeEx* procedureOwner() const {
        if (m_owner)
            if (auto* m = dynamic_cast<QX_ModelTypeEx*>(m_owner)) return m;
        return m_modelEx;
    }

    // Where a procedure call stands in the type's code: its statement id, the mode its procedure is
    // built with, the flag its equations get, and its component list when its class takes one.
    struct Site {
        int32_t statement = 0;
        int32_t mode = 0;
        int32_t flag = 0;
        QX_COMPONENTLISTNAME* list = nullptr;
    };

    // A call of procedure class P as statement n ("QX_Eqn<n>") or under a name of its own, in group
    // ordinal g, with its arguments in order, the output last (each handed over by its Pass, below).
    // Registering, a temporary object counts them once and announces the call's equations and
    // nonzeros; writing, the object the host keeps counts and stores them and registers one equation
    // per output element.
    template <class P, class... Args>
    void call(int n, int g, const Site& site, Args&&... args) {
        assert(n >= m_within.first && n <= m_within.last && "a statement outside its block's numbers");
        auto arguments = [&](QX_DynamicProcExtensions& a) { PassAll(a, *this, args...); };
        if (writing()) make<P>(StatementName("QX_Eqn", n).c_str(), g, site, arguments);
        else announce<P>(g, site, arguments);
    }
    template <class P, class... Args>
    void call(const char* name, int g, const Site& site, Args&&... args) {
        auto arguments = [&](QX_DynamicProcExtensions& a) { PassAll(a, *this, args...); };
        if (writing()) make<P>(name, g, site, arguments);
        else announce<P>(g, site, arguments);
    }

    // The call of the type's table: number or name, group, site id, mode and torn flag from its row;
    // with the component list its class takes, if it takes one.
    template <class P, class... Args>
    void call(Statement s, Args&&... args) {
        listedCall<P>(s, nullptr, std::forward<Args>(args)...);
    }
    template <class P, class... Args>
    void call(Statement s, QX_COMPONENTLISTNAME* list, Args&&... args) {
        listedCall<P>(s, list, std::forward<Args>(args)...);
    }

private:
    template <class P, class... Args>
    void listedCall(Statement s, QX_COMPONENTLISTNAME* list, Args&&... args) {
        const Site site{.statement = s.site, .mode = s.mode, .flag = s.torn, .list = list};
        if (s.name) call<P>(s.name, s.group, site, std::forward<Args>(args)...);
        else call<P>(s.n, s.group, site, std::forward<Args>(args)...);
    }
    template <class To, class Model>
    static To* StaticAs(Model& model) {
        if constexpr (std::is_base_of_v<To, Model>) return static_cast<To*>(&model);
        else return nullptr;
    }
    template <class P>
    static constexpr bool kListed = std::is_constructible_v<P, bool, int, QX_COMPONENTLISTNAME*>;

    // An equation's group opened, and the equation counted, in the registration pass.
    void announce(int g) {
        m_model.SetGroupLimits(m_firstGroup + g);
        ++m_count;
    }
    // A call in the registration pass: a temporary procedure counts its arguments and announces its
    // equations and nonzeros.
    template <class P, class Arguments>
    void announce(int g, const Site& site, Arguments& arguments) {
        const int group = m_firstGroup + g;
        auto contribute = [&](QX_DynamicProcExtensions& a) {
            arguments(a);
            QX_ModelTypeEx* owner = procedureOwner();
            m_model.nonZeroCount += owner || !m_structure ? a.NZAndEqnContribution(owner, group, m_count)
                                                          : a.NZAndEqnContribution(m_structure, group, m_count);
        };
        if constexpr (kListed<P>) {
            P procedure(true, site.mode, site.list);
            contribute(procedure);
        } else {
            P procedure(true, site.mode);
            contribute(procedure);
        }
    }
    // A call in the writing pass: the procedure the host keeps, its equations registered under name.
    template <class P, class Arguments>
    void make(const char* name, int g, const Site& site, Arguments& arguments) {
        const int group = m_firstGroup + g;
        void* block = LibraryAllocate(sizeof(P));
        if (!block) return refused(name, ztv::kHostOutOfMemory);
        P* procedure;
        try {
            if constexpr (kListed<P>) procedure = ::new (block) P(false, site.mode, site.list);
            else procedure = ::new (block) P(false, site.mode);
        } catch (...) {
            LibraryFree(block);
            throw;
        }
        // The host takes its own references while the equations register; ours goes at the end.
        struct Reference {
            P* p;
            ~Reference() { p->Release(); }
        } reference{procedure};
        QX_DynamicProcExtensions& a = *procedure;
        for (int pass = 0; pass < 2; ++pass) {
            arguments(a);
            a.LastArgument();
        }
        if (m_structure)
            a.CreateEquationsAndSetGroup(group, site.statement, *m_pattern, *m_pattern2, m_count, m_structure, name,
                                         site.flag);
        else
            a.CreateEquationsAndSetGroup(group, site.statement, *m_pattern, *m_pattern2, m_count, m_modelEx, name,
                                         site.flag);
        if (procedure->Status() < 0) refused(name, procedure->Status());
    }

    int index() const { return m_count - 1; }
    void failed(int status) {
        if (m_status >= 0) m_status = status;
    }
    // A call whose procedure could not be made or described: the status, and the text for the host.
    void refused(const char* name, int status) {
        const bool first = m_status >= 0;
        failed(status);
        if (first) RecordRefusedCall(name, status);
    }

    // The writing pass's tokens into the current equation's program, the host and the pattern held
    // in locals across the host's calls.
    template <class... Tokens>
    [[gnu::always_inline]] void write(Tokens&&... tokens) {
        Program program{*m_ext, *m_pattern, *m_pattern2, index()};
        (program.put(*this, std::forward<Tokens>(tokens)), ...);
    }
    struct Program {
        QX_ModelExtensions& ext;
        int64_t*& pattern;
        int64_t*& pattern2;
        int at;

        void put(EquationWriter&, EOp op) { ext.AddOp(op, at); }
        void put(EquationWriter&, double v) { ext.AddTerm(v, at); }
        void put(EquationWriter&, int v) { ext.AddTerm(v, at); }
        void put(EquationWriter&, const char* text) { ext.AddTerm(text, at); }
        void put(EquationWriter&, QX_VarParam& v) { ext.AddTerm(v, pattern, pattern2, at); }
        void put(EquationWriter&, QX_IntegerSetIter& it) { ext.AddTerm(it, pattern, pattern2, at); }
        // An expression's tokens, through one sink type for every expression (one walk each).
        struct Sink {
            Program& program;
            EquationWriter& writer;
            template <class T>
            [[gnu::always_inline]] void operator()(T&& t) {
                program.put(writer, t);
            }
        };
        template <expr::nodes::Node N>
        [[gnu::always_inline]] void put(EquationWriter& writer, const N& node) {
            Sink sink{*this, writer};
            node.walk(sink);
        }
        // A part writes through the writer itself; what follows goes to the equation it leaves.
        template <class F>
            requires std::is_invocable_v<F&>
        void put(EquationWriter& writer, F&& part) {
            part();
            at = writer.index();
        }
    };

    // The registration pass's tokens: the variables as nonzeros of the current equation.
    template <class... Tokens>
    [[gnu::always_inline]] void enroll(Tokens&&... tokens) {
        (enroll1(std::forward<Tokens>(tokens)), ...);
    }
    void enroll1(EOp) {}
    void enroll1(double) {}
    void enroll1(int) {}
    void enroll1(const char*) {}
    void enroll1(QX_VarParam& v) { m_model.AddNonZero(v); }
    void enroll1(QX_IntegerSetIter& it) { m_model.AddNonZero(it); }
    struct Enrolment {
        EquationWriter& writer;
        template <class T>
        [[gnu::always_inline]] void operator()(T&& t) {
            writer.enroll1(t);
        }
    };
    template <expr::nodes::Node N>
    [[gnu::always_inline]] void enroll1(const N& node) {
        Enrolment sink{*this};
        node.walk(sink);
    }
    template <class F>
        requires std::is_invocable_v<F&>
    void enroll1(F&& part) {
        part();
    }

    PassReads m_reads;
    Pass m_pass;
    QX_ModelType& m_model;
    QX_ModelTypeEx* m_modelEx;           // null when the type is no extended model
    QX_StructureTypeEx* m_structure;     // null when the type is no structure
    QX_ModelExtensions* m_ext;
    int m_firstGroup;
    int m_count;
    int64_t** m_pattern;
    int64_t** m_pattern2;
    QX_Container* m_owner;
    int m_depth = 0;
    int m_status = 0;
    Numbers m_within{INT_MIN, INT_MAX};
};

// ---- procedure arguments ------------------------------------------------------------------------

// An array argument: the elements of `array` over the members of a set, in the set's order, each
// found by the member's name.
template <class Array>
struct Over {
    Array& array;
    const QX_SetValue& set;
};
// The same for an array keyed beyond the member: find(name) gives the element or null.
template <class Find>
struct Elements {
    const QX_SetValue& set;
    Find find;
};
template <class Find>
Elements(const QX_SetValue&, Find) -> Elements<Find>;

// How each kind of argument is handed to the call: a variable, a constant, a loop's current member,
// an array over a set (an element the array lacks fails the pass rather than being read). A kind
// of a model family's own adds its Pass beside it; one callable describes the arguments itself.
inline void Pass(QX_DynamicProcExtensions& a, EquationWriter&, QX_VarParam& v) { a.Argument(v); }
inline void Pass(QX_DynamicProcExtensions& a, EquationWriter&, int constant) { a.Argument(constant); }
inline void Pass(QX_DynamicProcExtensions& a, EquationWriter&, double constant) { a.Argument(constant); }
inline void Pass(QX_DynamicProcExtensions& a, EquationWriter&, const char* text) { a.Argument(text); }
inline void Pass(QX_DynamicProcExtensions& a, EquationWriter&, QX_StringSetIter& member) { a.Argument(member); }
template <class Find>
void Pass(QX_DynamicProcExtensions& a, EquationWriter& e, const Elements<Find>& elements) {
    a.Argument();
    a.SetDimensionSize(SetSizeOf(elements.set));
    for (QX_StringSetIter c(elements.set); c.Next();) {
        if (QX_Type* element = elements.find(e.val(c))) a.Element(static_cast<QX_VarParam&>(*element));
        else e.fail(kUnresolvedReference);
    }
}
template <class Array>
void Pass(QX_DynamicProcExtensions& a, EquationWriter& e, const Over<Array>& over) {
    Pass(a, e, Elements{over.set, [&](const char* c) { return over.array.Find(c); }});
}
template <class F>
    requires std::is_invocable_v<F&, QX_DynamicProcExtensions&>
void Pass(QX_DynamicProcExtensions& a, EquationWriter&, F& describe) {
    describe(a);
}

template <class... Args>
void PassAll(QX_DynamicProcExtensions& a, EquationWriter& e, Args&... args) {
    (Pass(a, e, args), ...);
}

// ---- elements the host could not give ----------------------------------------------------------

// Records "operation: ARRAY: n elements could not be made" and gives the out-of-memory status.
TESSEL_API int32_t ReportRefusal(const char* operation, const char* array, int32_t missing);
// For an array member whose last sizing met a set past its limit, or lacked elements, that refusal;
// 0 for every other member.
// (A replaceable member that holds an array answers for it.)
template <class M>
int32_t Refusal(const M& member, const char* name, const char* operation) {
    if constexpr (requires { member.RefusedElements(); }) {
        const int32_t missing = member.RefusedElements();
        if (missing > 0) return ReportRefusal(operation, name, missing);
        if (missing < 0) return ReportOversizedSet(operation, name, -int64_t(missing), member.MostPerSet());
    }
    if constexpr (requires { member.ElementsPast(); })
        if (const int64_t n = member.ElementsPast()) return ReportOversizedSet(operation, name, n, member.MostElements(), "elements");
    return 0;
}

// ---- the fixed method bodies -------------------------------------------------------------------

struct Access {
    // Whether T declares the step itself: one a base declares is the base's, run by the base's call.
    template <class T>
    static constexpr bool OwnIndexSets() {
        if constexpr (requires { &T::IndexSets; }) return std::is_same_v<decltype(&T::IndexSets), void (T::*)(Assigner&)>;
        else return false;
    }
    template <class T>
    static constexpr bool OwnGlobals() {
        if constexpr (requires { &T::Globals; }) return std::is_same_v<decltype(&T::Globals), void (T::*)(Assigner&)>;
        else return false;
    }
    template <class T>
    static constexpr bool OwnAssignments() {
        if constexpr (requires { &T::Assignments; }) return std::is_same_v<decltype(&T::Assignments), void (T::*)(Assigner&)>;
        else return false;
    }
    template <class T>
    static constexpr bool OwnEquations() {
        if constexpr (requires { &T::Equations; })
            return std::is_same_v<decltype(&T::Equations), void (T::*)(EquationWriter&)>;
        else return false;
    }

    template <class Base, class T>
    static int32_t Assignments(T& self, int level, int context) {
        // Nothing was sized over a component list past the limit: nothing is assigned over it.
        if (TooManyComponents(self, "ExecuteAssignments")) return kCountOutOfRange;
        const int32_t status = self.Base::ExecuteAssignments(level - 1, context);
        Assigner a(self, level, context);
        if constexpr (OwnGlobals<T>()) self.Globals(a);
        constexpr bool indexSets = OwnIndexSets<T>();
        if constexpr (indexSets) self.IndexSets(a);
        if constexpr (OwnAssignments<T>()) self.Assignments(a);
        if constexpr (indexSets) {
            a.setPass(1);
            self.IndexSets(a);
        }
        return status < 0 || a.status() >= 0 ? status : a.status();
    }

    template <class Base, class T>
    static int SetUpEquations(T& self) {
        const int base = self.Base::SetUpEquations();
        if (base < 0) return base;
        self.firstGroup = QX_ModelType::m_stLastGroup;
        self.localEqnCount = 0;
        int count = 0;
        if constexpr (OwnEquations<T>()) {
            EquationWriter e(EquationWriter::Pass::Register, self, nullptr, self.firstGroup, 0, nullptr, nullptr,
                             self.ownerContainer);
            self.Equations(e);
            count = e.count();
            if (count < 0) return count;
        }
        self.localEqnCount = count;
        return self.SetLocalEqnCount(base + count);
    }

    template <class Base, class T>
    static int JacPattern(T& self, int64_t*& pattern, int64_t*& pattern2, QX_EquationType** equations) {
        QX_ModelExtensions& ext = self;
        ext.ResetExpressions();
        int count = self.Base::JacPattern(pattern, pattern2, equations);
        // A refusal of the base is the host's answer: no equation is written on top of it.
        if (count < 0) return count;
        const int64_t* start = pattern;
        if constexpr (OwnEquations<T>()) {
            EquationWriter e(EquationWriter::Pass::Write, self, &ext, self.firstGroup, count, &pattern, &pattern2,
                             self.ownerContainer);
            self.Equations(e);
            count = e.count();
        }
        self.patternEntryCount = pattern - start;
        return count;
    }
};

// A new object of a model or structure type holding one reference; null, the error recorded, when the
// host allocator gives no block or throws, or when construction fails.
template <class T>
QX_Containable* Factory() {
    void* block = nullptr;
    T* object = nullptr;
    try {
        block = LibraryAllocate(sizeof(T));
        if (!block) {
            RecordError(T::QX_ContainerId(), "out of memory");
            return nullptr;
        }
        object = ::new (block) T(true, nullptr);
        object->AddRef();
        return object;
    } catch (...) {
        if (object) delete object;   // its operator delete returns the block
        else if (block) LibraryFree(block);
        RecordCurrentError(T::QX_ContainerId());
        return nullptr;
    }
}

}  // namespace tessel::frame

#define QX_HostPort(n) ::tessel::frame::HostPort{n}
// A comma inside a member row's class: QX_ARRAY_S<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>.
#define QX_COMMA ,
// The statement that sizes an array member, for example QX_SizedBy(Z.SetDim(m_ComponentList)).
#define QX_SizedBy(...) ::tessel::frame::Sizing{[&] { __VA_ARGS__; }}
// The same for an array over one or two internal index sets, in dimension order.
#define QX_IndexedBy1(S1, ...) ::tessel::frame::Indexed{[&] { __VA_ARGS__; }, {{&S1, #S1}}}
// An array over one index set whose elements reach their holder through the externals map MAP.
#define QX_IndexedBy1Mapped(S1, MAP, ...) ::tessel::frame::Indexed{[&] { __VA_ARGS__; }, {{&S1, #S1}}, MAP}
#define QX_IndexedBy2(S1, S2, ...) ::tessel::frame::Indexed{[&] { __VA_ARGS__; }, {{&S1, #S1}, {&S2, #S2}}}
// A member registered with the name of the member it goes with: QX_Follows("Input1"); an array
// also sized: QX_FollowsSizedBy("output_", X.SetDim(TIMESET)).
#define QX_Follows(NAME) ::tessel::frame::Follows<>{NAME}
#define QX_FollowsSizedBy(NAME, ...) ::tessel::frame::Follows{NAME, ::tessel::frame::Sizing{[&] { __VA_ARGS__; }}}
// The row of an internal index set, declared right after its array.
#define QX_IndexSetOption ::tessel::frame::IndexSet{}

#define QX_FRAME_DECLARE_MEMBER(Type, Name, Description, Direction, ...) \
    Type Name = ::tessel::frame::NewMember<Type>();
#define QX_FRAME_REGISTER_MEMBER(Type, Name, Description, Direction, ...) \
    ::tessel::frame::Register(Name, owner_, #Name, Description, Direction, ::tessel::frame::Option(__VA_ARGS__));
#define QX_FRAME_SIZE_MEMBER(Type, Name, Description, Direction, ...) \
    ::tessel::frame::Size(Name, ::tessel::frame::Option(__VA_ARGS__));
#define QX_FRAME_MEMBER_ROW(Type, Name, Description, Direction, ...) \
    ::tessel::frame::MemberRow{::tessel::frame::GroupOf<decltype(Name)>(), #Name},
#define QX_FRAME_REFUSED_MEMBER(Type, Name, Description, Direction, ...) \
    if (refused_ >= 0) refused_ = ::tessel::frame::Refusal(Name, #Name, operation_);
// The first array member of the type that lacks elements since its sizing: the status for the host.
#define QX_FRAME_REFUSALS(MEMBERS, OPERATION)   \
    [&] {                                       \
        const char* operation_ = OPERATION;     \
        int32_t refused_ = 0;                   \
        MEMBERS(QX_FRAME_REFUSED_MEMBER)        \
        (void)operation_;                       \
        return refused_;                        \
    }()

// Inside the class body of a container type T with generated or generic base Base.
#define QX_CONTAINER(T, Base, MEMBERS)                                                             \
public:                                                                                            \
    MEMBERS(QX_FRAME_DECLARE_MEMBER)                                                               \
    static_assert(::tessel::frame::MembersInOrder({MEMBERS(QX_FRAME_MEMBER_ROW)}),                \
                  "member rows: globals, then references, each sorted by name, then the rest");    \
    int32_t firstGroup;                                                                            \
    int64_t localEqnCount;                                                                         \
    int64_t patternEntryCount;                                                                     \
    QX_Container* ownerContainer;                                                                  \
    explicit T(bool initialise = true, QX_Container* owner = nullptr);                             \
    ~T() override;                                                                                 \
    T& operator*();                                                                                \
    static const char* QX_ContainerId();                                                           \
    void Construct();                                                                              \
    const char* QX_DefaultDESCRIPTION() const override;                                            \
    bool ContainerDerivesFrom(const char* id) override;                                            \
    void SetDims() override;                                                                       \
    int32_t ExecuteAssignments(int level, int context) override;                                   \
    int32_t ExecuteAssignments0(int level, int context, int32_t);                                  \
    int SetUpEquations() override;                                                                 \
    int JacPattern(int64_t*& pattern, int64_t*& pattern2, QX_EquationType** equations) override;   \
    int Residuals(double* residuals, int, int) override;                                           \
    int Jacobian(double* values, int, int) override;                                               \
    static void* operator new(size_t size) { return ::tessel::AllocateObject(size); }       \
    static void operator delete(void* block) noexcept;                                             \
                                                                                                   \
private:                                                                                           \
    using QX_FrameBase = Base;                                                                     \
    friend struct ::tessel::frame::Access;

// In the source file: the fixed method bodies of T, with identity "Kind NAME\tV12".
#define QX_CONTAINER_DEFINE(T, Kind, NAME, MEMBERS)                                                \
    T::T(bool initialise, QX_Container* owner)                                                     \
        : QX_FrameBase(false, owner), firstGroup(0), localEqnCount(0), patternEntryCount(0),       \
          ownerContainer(owner) {                                                                  \
        if (initialise) Construct();                                                               \
    }                                                                                              \
    T::~T() = default;                                                                             \
    [[maybe_unused]] T& T::operator*() { return *this; }                                           \
    const char* T::QX_ContainerId() { return Kind " " NAME "\tV12"; }                              \
    void T::Construct() {                                                                          \
        QX_FrameBase::Construct();                                                                 \
        [[maybe_unused]] QX_Containable* owner_ = ::tessel::frame::RegistrationOwner(ownerContainer, this); \
        MEMBERS(QX_FRAME_REGISTER_MEMBER)                                                          \
    }                                                                                              \
    const char* T::QX_DefaultDESCRIPTION() const { return QX_ContainerId(); }                      \
    bool T::ContainerDerivesFrom(const char* id) {                                                 \
        return ::tessel::frame::IsIdentity(id, QX_ContainerId()) || QX_FrameBase::ContainerDerivesFrom(id); \
    }                                                                                              \
    void T::SetDims() {                                                                            \
        ::tessel::GuardedVoid("SetDims of " NAME, [&] {                                            \
            if (::tessel::TooManyComponents(*this, "SetDims")) return;                             \
            MEMBERS(QX_FRAME_SIZE_MEMBER)                                                          \
            QX_FrameBase::SetDims();                                                               \
        });                                                                                        \
    }                                                                                              \
    int32_t T::ExecuteAssignments(int level, int context) { return ExecuteAssignments0(level, context, 0); } \
    int32_t T::ExecuteAssignments0(int level, int context, int32_t) {                              \
        return ::tessel::Guarded("ExecuteAssignments of " NAME, ::tessel::kLibraryError, [&] {     \
            const int32_t status = ::tessel::frame::Access::Assignments<QX_FrameBase>(*this, level, context); \
            if (status < 0) return status;                                                         \
            const int32_t refused = QX_FRAME_REFUSALS(MEMBERS, "ExecuteAssignments of " NAME);     \
            return refused < 0 ? refused : status;                                                 \
        });                                                                                        \
    }                                                                                              \
    int T::SetUpEquations() {                                                                      \
        return ::tessel::Guarded("SetUpEquations of " NAME, int(::tessel::kLibraryError), [&] {    \
            if (const int32_t refused = QX_FRAME_REFUSALS(MEMBERS, "SetUpEquations of " NAME); refused < 0) \
                return int(refused);                                                               \
            return ::tessel::frame::Access::SetUpEquations<QX_FrameBase>(*this);                   \
        });                                                                                        \
    }                                                                                              \
    int T::JacPattern(int64_t*& pattern, int64_t*& pattern2, QX_EquationType** equations) {        \
        return ::tessel::Guarded("JacPattern of " NAME, int(::tessel::kLibraryError), [&] {        \
            return ::tessel::frame::Access::JacPattern<QX_FrameBase>(*this, pattern, pattern2, equations); \
        });                                                                                        \
    }                                                                                              \
    int T::Residuals(double*, int, int) { return 0; }                                              \
    int T::Jacobian(double*, int, int) { return 0; }                                               \
    void T::operator delete(void* block) noexcept { LibraryFree(block); }

// A type's two data blocks: the host finds the pattern block right after the compatibility block.
// Alone in a section of their own and kept in the order written, the two lie back to back (a
// compiler without no_reorder keeps a section's variables in the order written as it is).
#if __has_attribute(no_reorder)
#  define TESSEL_NO_REORDER no_reorder,
#else
#  define TESSEL_NO_REORDER
#endif
#if defined(_WIN32)
#  define TESSEL_BLOCKS(NAME) __attribute__((section(".bss$tessel_" #NAME), TESSEL_NO_REORDER aligned(16)))
#else
#  define TESSEL_BLOCKS(NAME) __attribute__((section(".bss.tessel." #NAME), TESSEL_NO_REORDER aligned(16)))
#endif

// Exports of a model or structure type: factory, property-info word, compatibility and pattern blocks.
#define QX_EXPORT_TYPE(T, NAME)                                                                    \
    extern "C" TESSEL_API QX_Containable* NAME##Factory() { return ::tessel::frame::Factory<T>(); } \
    extern "C" TESSEL_API void* NAME##PropertyInfo() {                                             \
        static uint64_t word;                                                                      \
        return &word;                                                                              \
    }                                                                                              \
    extern "C" {                                                                                   \
    TESSEL_API TESSEL_BLOCKS(NAME) unsigned char _Compatibility##NAME[16] = {};                    \
    TESSEL_API TESSEL_BLOCKS(NAME) unsigned char _JacData##NAME[16] = {};                          \
    }
