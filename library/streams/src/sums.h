// What the streams' exported sums share: an element's current value when the array holds it, sums
// over text and integer sets that skip a member whose summand is missing, and the computed sets the
// sums run over. Nothing here writes a member or moves a caller's iterator.
#pragma once
#include <optional>

#include "tessel/frame/access.h"
#include "tessel/frame/arrays.h"

namespace tessel::streams::sums {

// The current value of an array's element at the keys; none when the array lacks it.
template <class Array, class... Keys>
std::optional<double> At(Array& array, Keys... keys) {
    auto* element = frame::Find<QX_VarParam>(array, keys...);
    if (!element) return std::nullopt;
    return element->NumericValue();
}

// x * y and x / y when both are there (no guard against a zero divisor: the quotient is as the values
// stand).
inline std::optional<double> Product(std::optional<double> x, std::optional<double> y) {
    if (!x || !y) return std::nullopt;
    return *x * *y;
}
inline std::optional<double> Quotient(std::optional<double> x, std::optional<double> y) {
    if (!x || !y) return std::nullopt;
    return *x / *y;
}

// BLOCKS(name).member(i.v()), when the block and its element are there.
template <class Block, class Array>
std::optional<double> OfBlock(QX_ARRAY_S<Block, Block>& blocks, Array Block::*member, const char* name,
                              QX_StringSetIter& i) {
    auto* block = frame::Find<Block>(blocks, name);
    if (!block) return std::nullopt;
    return At(block->*member, i.v());
}

// The sum of the summand over the set's members, added in the iterator's order; a member whose
// summand is missing adds nothing.
template <class Iter, class Summand>
double SumOver(const QX_SetValue& set, Summand&& summand) {
    double sum = 0.0;
    for (Iter m(set); m.Next();)
        if (std::optional<double> v = summand(m.v())) sum += *v;
    return sum;
}
template <class Summand>
double Sum(const QX_SetValue& set, Summand&& summand) {
    return SumOver<QX_StringSetIter>(set, summand);
}
template <class Summand>
double SumInts(const QX_SetValue& set, Summand&& summand) {
    return SumOver<QX_IntegerSetIter>(set, summand);
}
// The double sum over the texts of `outer` and, for each, the integers `inner` holds then.
template <class Summand>
double SumPairs(QX_Set& outer, QX_Set& inner, Summand&& summand) {
    double sum = 0.0;
    for (QX_StringSetIter s(outer.v()); s.Next();)
        for (QX_IntegerSetIter j(inner.v()); j.Next();)
            if (std::optional<double> v = summand(s.v(), j.v())) sum += *v;
    return sum;
}

// A sum's domain, applied to a summand f(x, j): the texts x of a set, the integers x of a set (j is 0
// for both), or every text x of `outer` with every integer j `inner` holds then.
class Texts {
public:
    explicit Texts(const QX_SetValue& set) : m_set(set) {}
    template <class F>
    double operator()(F&& f) const {
        return Sum(m_set, [&](const char* x) { return f(x, 0); });
    }

private:
    const QX_SetValue& m_set;
};
class Ints {
public:
    explicit Ints(const QX_SetValue& set) : m_set(set) {}
    template <class F>
    double operator()(F&& f) const {
        return SumInts(m_set, [&](int x) { return f(x, 0); });
    }

private:
    const QX_SetValue& m_set;
};
class Pairs {
public:
    Pairs(QX_Set& outer, QX_Set& inner) : m_outer(outer), m_inner(inner) {}
    template <class F>
    double operator()(F&& f) const {
        return SumPairs(m_outer, m_inner, f);
    }

private:
    QX_Set& m_outer;
    QX_Set& m_inner;
};

// The component list of a model or port as the set member it stands for.
template <class Model>
QX_STRINGSET& List(Model& m) {
    return static_cast<QX_STRINGSET&>(m.m_ComponentList);
}

// The members of A that B holds.
inline QX_StrSetValue Both(const QX_Set& a, const QX_Set& b) {
    QX_StrSetValue out(a.v());
    out *= b.v();
    return out;
}

// The iterator's text within `feed`: the text alone when the set holds it, else nothing.
inline QX_StrSetValue Only(QX_StringSetIter& i, const QX_Set& feed) {
    const QX_SetValue& value = feed.v();
    QX_StrSetValue only(nullptr);
    only += i.v();
    only *= value;
    return only;
}

}  // namespace tessel::streams::sums
