// What each operator of an expression program means: its name, operands, value and partial
// derivatives, written once (operators.def) for every reader of programs. The host's evaluator and a
// solver's tape differ only in where they keep the operands, so both take an operand view:
//   a.count()   the number of operands
//   a.x(k)      operand k's number
//   a.text(k)   operand k's text, or null when it is none
#pragma once
#include <cmath>
#include <limits>

#include "ztvexp/values.h"

namespace ztv {

struct OperatorRow {
    int op;
    const char* name;
    int arity;           // 0, 1 or 2, or -1 for a list closed by EndList
    const char* infix;   // binary operators written between their operands
};

inline constexpr OperatorRow kOperators[] = {
#define ZTV_OPERATOR(op, arity, infix, ...) {op, #op, arity, infix},
#include "ztvexp/operators.def"
};

namespace operators_detail {
inline double Nan() { return std::numeric_limits<double>::quiet_NaN(); }
template <class Step>
double Fold(int n, double start, Step&& step) {
    double r = start;
    for (int k = 0; k < n; ++k) r = step(r, k);
    return r;
}
// The partial of MaxList and MinList: 1 for the first operand that is the value.
template <class X, class Give>
void GiveFirstEqual(int n, double y, const X& x, Give& give) {
    for (int k = 0; k < n; ++k)
        if (x(k) == y) {
            give(k, 1.0);
            return;
        }
}
}  // namespace operators_detail

// The operator's value at its operands; NaN for a value that is no operator.
template <class Operands>
double OperatorValue(int op, const Operands& a, double time) {
    using namespace operators_detail;
    const int n = a.count();
    auto x = [&](int k) { return a.x(k); };
    auto text = [&](int k) -> const char* { return a.text(k); };
    switch (op) {
#define ZTV_OPERATOR(op, arity, infix, value, ...) \
    case op: return value;
#include "ztvexp/operators.def"
    default: break;
    }
    (void)n, (void)text, (void)time;
    return Nan();
}

// Calls give(k, d) with each operand's partial derivative d of the operator, whose value there is y.
template <class Operands, class Give>
void OperatorPartials(int op, const Operands& a, double y, Give&& give) {
    using namespace operators_detail;
    const int n = a.count();
    auto x = [&](int k) { return a.x(k); };
    switch (op) {
#define ZTV_OPERATOR(op, arity, infix, value, ...) \
    case op: {                                     \
        __VA_ARGS__                                \
    } break;
#include "ztvexp/operators.def"
    default: break;
    }
    (void)n, (void)y;
}

}  // namespace ztv
