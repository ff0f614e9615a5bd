// Equations written as expressions: C++ operators and a few functions over member references build
// a small tree whose walk yields the program's prefix tokens, operator first, operands left to
// right. The tree is made of values on the stack, holds its members by address and allocates
// nothing; the writer walks it as it walks a list of tokens (EquationWriter::eq, put and cond take
// either), so an equation written either way gives the same program.
//
//   using namespace tessel::expr;   // in the Equations body: the operators then apply to members
//   e.eq(3, 3, SIG2 - (GAIN * SIG1 + OFFSET));        // Subtract, SIG2, Add, Multiply, GAIN, SIG1, OFFSET
//   e.eq(13, 9, identity(der(SP)));                   // Identity, SP.DERIVATIVE()
//   e.cond(3, FAILED < 0.5, then, otherwise);
//
// A program is a residual: a - b writes Subtract, a + b Add, as they stand (a + (b + c) and
// (a + b) + c are different programs). == and != are the comparisons Equal and NotEqual, never an
// equation. Constants keep their C++ type: 100 is an integer term, 100.0 a real one; a text is a
// term of Equal and NotEqual alone. A member must be an lvalue (a member, an element, a
// derivative), never a copy.
#pragma once
#include <concepts>
#include <type_traits>
#include <utility>

#include "ztvexp.h"

namespace tessel::expr {
namespace nodes {

// ---- what may stand in an expression -------------------------------------------------------------

// A node of the tree: a type that declares `using Expression = void` and walks its tokens.
template <class T>
concept Node = requires { typename std::remove_cvref_t<T>::Expression; };
// A member as a term: an lvalue variable, parameter or derivative, or the iteration over a set.
template <class T>
concept Member = std::is_lvalue_reference_v<T> &&
                 (std::derived_from<std::remove_cvref_t<T>, QX_VarParam> ||
                  std::same_as<std::remove_cvref_t<T>, QX_IntegerSetIter>);
template <class T>
concept Symbolic = Node<T> || Member<T>;
// A constant: int and double only, so that no bool, long or float becomes a term by conversion.
template <class T>
concept Number = std::same_as<std::remove_cvref_t<T>, int> || std::same_as<std::remove_cvref_t<T>, double>;
template <class T>
concept Text = std::same_as<std::decay_t<T>, const char*> || std::same_as<std::decay_t<T>, char*>;
template <class T>
concept Operand = Symbolic<T> || Number<T>;
// A range of items a list runs over (a vector, an array).
template <class R>
concept Items = requires(const R& r) {
    r.begin();
    r.end();
};

// ---- the nodes -------------------------------------------------------------------------------------

// The leaves, one token each.
#define TESSEL_EXPR_INLINE [[gnu::always_inline]] inline
struct Variable {
    using Expression = void;
    QX_VarParam* member;
    template <class Sink>
    TESSEL_EXPR_INLINE void walk(Sink& sink) const { sink(*member); }
};
struct Iteration {
    using Expression = void;
    QX_IntegerSetIter* it;
    template <class Sink>
    TESSEL_EXPR_INLINE void walk(Sink& sink) const { sink(*it); }
};
template <class T>
struct Constant {
    using Expression = void;
    T value;
    template <class Sink>
    TESSEL_EXPR_INLINE void walk(Sink& sink) const { sink(value); }
};
// An operator and its operands, in prefix order.
template <EOp Op, class... Operands>
struct Apply;
template <EOp Op>
struct Apply<Op> {
    using Expression = void;
    template <class Sink>
    TESSEL_EXPR_INLINE void walk(Sink& sink) const {
        sink(Op);
    }
};
template <EOp Op, class A>
struct Apply<Op, A> {
    using Expression = void;
    A a;
    template <class Sink>
    TESSEL_EXPR_INLINE void walk(Sink& sink) const {
        sink(Op);
        a.walk(sink);
    }
};
template <EOp Op, class A, class B>
struct Apply<Op, A, B> {
    using Expression = void;
    A a;
    B b;
    template <class Sink>
    TESSEL_EXPR_INLINE void walk(Sink& sink) const {
        sink(Op);
        a.walk(sink);
        b.walk(sink);
    }
};
// A binary operator chosen at run time (from a table of options, say).
template <class A, class B>
struct Binary {
    using Expression = void;
    EOp op;
    A a;
    B b;
    template <class Sink>
    TESSEL_EXPR_INLINE void walk(Sink& sink) const {
        sink(op);
        a.walk(sink);
        b.walk(sink);
    }
};
// A list operator over the members of a set, closed by EndList: each(it) gives one operand. With Iter
// void, over the items of a range the body gathered (elements looked up once per pass): each(item).
// The walk over a set is a call of its own: each such list's operand type is its own, and inlined at
// every use those loops made a body with many sums compile half as slowly again. The walk over
// gathered items, few per type and in the hot loops, stays inline.
template <EOp Op, class Iter, class Set, class Each>
struct Over {
    using Expression = void;
    const Set* set;
    Each each;
    template <class Sink>
    TESSEL_EXPR_INLINE void walk(Sink& sink) const {
        if constexpr (std::is_void_v<Iter>) walkItems(sink);
        else walkMembers(sink);
    }
    template <class Sink>
    TESSEL_EXPR_INLINE void walkItems(Sink& sink) const;
    template <class Sink>
    [[gnu::noinline]] void walkMembers(Sink& sink) const;
};

// A list operator whose operands fill(operand) gives, closed by EndList: operand(x) once for each
// operand x, so that a member may give none (a term whose element is missing) or several (a sum over
// pairs).
template <EOp Op, class Fill>
struct Gathered {
    using Expression = void;
    Fill fill;
    template <class Sink>
    TESSEL_EXPR_INLINE void walk(Sink& sink) const;
};

// Anything an expression takes, as a node: a node itself, a member by address, a constant.
template <Node N>
TESSEL_EXPR_INLINE std::remove_cvref_t<N> Lift(N&& n) { return std::forward<N>(n); }
TESSEL_EXPR_INLINE Variable Lift(QX_VarParam& v) { return {&v}; }
TESSEL_EXPR_INLINE Iteration Lift(QX_IntegerSetIter& it) { return {&it}; }
TESSEL_EXPR_INLINE Constant<int> Lift(int v) { return {v}; }
TESSEL_EXPR_INLINE Constant<double> Lift(double v) { return {v}; }
TESSEL_EXPR_INLINE Constant<const char*> Lift(const char* v) { return {v}; }
template <class T>
struct LiftOf {
    using type = std::conditional_t<std::same_as<std::remove_cvref_t<T>, QX_IntegerSetIter>, Iteration, Variable>;
};
template <Node T>
struct LiftOf<T> {
    using type = std::remove_cvref_t<T>;
};
template <Number T>
struct LiftOf<T> {
    using type = Constant<std::remove_cvref_t<T>>;
};
template <Text T>
struct LiftOf<T> {
    using type = Constant<const char*>;
};
template <class T>
using Lifted = typename LiftOf<T>::type;

template <EOp Op, class... T>
TESSEL_EXPR_INLINE Apply<Op, Lifted<T>...> Make(T&&... t) {
    return {Lift(std::forward<T>(t))...};
}

template <EOp Op, class Iter, class Set, class Each>
template <class Sink>
inline void Over<Op, Iter, Set, Each>::walkItems(Sink& sink) const {
    static_assert(Symbolic<decltype(each(*set->begin()))>,
                  "each item's operand is an expression or a member by reference (-> auto&), never a copy");
    sink(Op);
    for (const auto& item : *set) Lift(each(item)).walk(sink);
    sink(EndList);
}
template <EOp Op, class Iter, class Set, class Each>
template <class Sink>
void Over<Op, Iter, Set, Each>::walkMembers(Sink& sink) const {
    static_assert(Symbolic<decltype(each(std::declval<Iter&>()))>,
                  "each member's operand is an expression or a member by reference (-> auto&), never a copy");
    sink(Op);
    Iter it(*set);
    while (it.Next()) Lift(each(it)).walk(sink);
    sink(EndList);
}

template <EOp Op, class Fill>
template <class Sink>
inline void Gathered<Op, Fill>::walk(Sink& sink) const {
    sink(Op);
    fill([&sink](auto&& x) {
        static_assert(Symbolic<decltype(x)>, "each operand is an expression or a member by reference, never a copy");
        Lift(std::forward<decltype(x)>(x)).walk(sink);
    });
    sink(EndList);
}

// ---- operators -------------------------------------------------------------------------------------

// Arithmetic and comparisons between two operands, at least one of them symbolic.
#define TESSEL_EXPR_BINARY(symbol, op)                                    \
    template <class A, class B>                                           \
        requires Operand<A> && Operand<B> && (Symbolic<A> || Symbolic<B>) \
    TESSEL_EXPR_INLINE auto operator symbol(A&& a, B&& b) {               \
        return Make<op>(std::forward<A>(a), std::forward<B>(b));          \
    }
TESSEL_EXPR_BINARY(+, Add)
TESSEL_EXPR_BINARY(-, Subtract)
TESSEL_EXPR_BINARY(*, Multiply)
TESSEL_EXPR_BINARY(/, Divide)
TESSEL_EXPR_BINARY(<, Less)
TESSEL_EXPR_BINARY(>, Greater)
TESSEL_EXPR_BINARY(<=, LessEqual)
TESSEL_EXPR_BINARY(>=, GreaterEqual)
TESSEL_EXPR_BINARY(&&, And)
TESSEL_EXPR_BINARY(||, Or)
#undef TESSEL_EXPR_BINARY

// Equal and NotEqual also compare with a text (an option's value).
#define TESSEL_EXPR_EQUALITY(symbol, op)                                                           \
    template <class A, class B>                                                                    \
        requires(Operand<A> || Text<A>) && (Operand<B> || Text<B>) && (Symbolic<A> || Symbolic<B>) \
    TESSEL_EXPR_INLINE auto operator symbol(A&& a, B&& b) {                                        \
        return Make<op>(std::forward<A>(a), std::forward<B>(b));                                   \
    }
TESSEL_EXPR_EQUALITY(==, Equal)
TESSEL_EXPR_EQUALITY(!=, NotEqual)
#undef TESSEL_EXPR_EQUALITY

template <Symbolic A>
TESSEL_EXPR_INLINE auto operator-(A&& a) {
    return Make<Negate>(std::forward<A>(a));
}

// op(a, b) for a binary operator op known only at run time.
template <class A, class B>
    requires Operand<A> && Operand<B> && (Symbolic<A> || Symbolic<B>)
TESSEL_EXPR_INLINE auto binary(EOp op, A&& a, B&& b) {
    return Binary<Lifted<A>, Lifted<B>>{op, Lift(std::forward<A>(a)), Lift(std::forward<B>(b))};
}

// ---- functions -------------------------------------------------------------------------------------

// The time derivative of a variable.
template <class V>
    requires std::derived_from<V, QX_Variable>
TESSEL_EXPR_INLINE Variable der(V& v) {
    return {&v.DERIVATIVE()};
}
// The simulation time.
TESSEL_EXPR_INLINE Apply<SimulationTime> time() { return {}; }

#define TESSEL_EXPR_UNARY(name, op)          \
    template <Symbolic A>                    \
    TESSEL_EXPR_INLINE auto name(A&& a) {    \
        return Make<op>(std::forward<A>(a)); \
    }
// A program that is one term: the residual is the term.
TESSEL_EXPR_UNARY(identity, Identity)
TESSEL_EXPR_UNARY(abs, Abs)
TESSEL_EXPR_UNARY(sqrt, Sqrt)
TESSEL_EXPR_UNARY(exp, Exp)
TESSEL_EXPR_UNARY(ln, Ln)
TESSEL_EXPR_UNARY(sqr, Sqr)
// The integer part (towards zero).
TESSEL_EXPR_UNARY(intpart, IntPart)
// 1 from 0.5 up, else 0.
TESSEL_EXPR_UNARY(op17, Op17)
#undef TESSEL_EXPR_UNARY

#define TESSEL_EXPR_FUNCTION2(name, op)                                   \
    template <class A, class B>                                           \
        requires Operand<A> && Operand<B> && (Symbolic<A> || Symbolic<B>) \
    TESSEL_EXPR_INLINE auto name(A&& a, B&& b) {                          \
        return Make<op>(std::forward<A>(a), std::forward<B>(b));          \
    }
TESSEL_EXPR_FUNCTION2(max, Max)
TESSEL_EXPR_FUNCTION2(min, Min)
TESSEL_EXPR_FUNCTION2(pow, RaiseToPower)
// The value of a the time b ago.
TESSEL_EXPR_FUNCTION2(delay, Delay)
#undef TESSEL_EXPR_FUNCTION2

// Lists over the members of a set, each(it) the operand of member it; Iter the set's iteration.
// Without Iter, over the items of a range: each(item) the operand of an item.
#define TESSEL_EXPR_LIST(name, op)                                                                       \
    template <class Iter, class Set, class Each>                                                         \
    TESSEL_EXPR_INLINE Over<op, Iter, Set, std::decay_t<Each>> name(const Set& set, Each&& each) {       \
        return {&set, std::forward<Each>(each)};                                                         \
    }                                                                                                    \
    template <Items Range, class Each>                                                                   \
    TESSEL_EXPR_INLINE Over<op, void, Range, std::decay_t<Each>> name(const Range& range, Each&& each) { \
        return {&range, std::forward<Each>(each)};                                                       \
    }
TESSEL_EXPR_LIST(sum, SumList)
TESSEL_EXPR_LIST(product, ProductList)
TESSEL_EXPR_LIST(maximum, MaxList)
TESSEL_EXPR_LIST(minimum, MinList)
#undef TESSEL_EXPR_LIST
// The sum of the operands fill(operand) gives, operand(x) once per operand x.
template <class Fill>
TESSEL_EXPR_INLINE Gathered<SumList, std::decay_t<Fill>> sumOf(Fill&& fill) {
    return {std::forward<Fill>(fill)};
}

}  // namespace nodes

// What a body's `using namespace tessel::expr` brings: the operators and functions alone, not the
// tree's parts (Over, Variable, ...), whose names a folder may use for its own.
using nodes::operator+, nodes::operator-, nodes::operator*, nodes::operator/, nodes::operator<, nodes::operator>,
    nodes::operator<=, nodes::operator>=, nodes::operator&&, nodes::operator||, nodes::operator==, nodes::operator!=;
using nodes::abs, nodes::binary, nodes::delay, nodes::der, nodes::exp, nodes::identity, nodes::intpart, nodes::ln,
    nodes::max, nodes::maximum, nodes::min, nodes::minimum, nodes::op17, nodes::pow, nodes::product, nodes::sqr,
    nodes::sqrt, nodes::sum, nodes::sumOf, nodes::time;

#undef TESSEL_EXPR_INLINE

}  // namespace tessel::expr
