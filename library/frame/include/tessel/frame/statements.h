// A type's statements as data: one table per type, one row per statement of its equations, referred
// to by name where the statement is written. A row gives the statement's number n (its equations are
// named "QX_Eqn<n>"), its group ordinal and, for a procedure call, the site id and torn flag its
// equations carry; an if-statement's row gives its number among the type's if-statements.
//
//   #define QX_SENSOR_STATEMENTS(S, IF)    (in the type's header, one row per line)
//       S(Noise, 1, 1, 185870272)          statement 1 in group 1, a call at site 185870272
//       S(Lag, 4, 4)                       statement 4 in group 4
//       S(Closure, .group = 2, .name = "Equilibrium2")
//                                          an equation under a name of its own, in group 2
//       IF(Sampling, 1)                    if-statement 1
//       S(Fit, .group = 1, .site = 181881216, .torn = 1, .mode = 5, .name = "Loc_vapor_par")
//                                          a call under a name of its own, its procedure built
//                                          in mode 5
//
//   QX_STATEMENT_TABLE(QX_SENSOR_STATEMENTS)
//   class TESSEL_API QX_SENSOR : public QX_GENERICMODEL {
//       QX_CONTAINER(QX_SENSOR, QX_GENERICMODEL, QX_SENSOR_MEMBERS)
//       QX_STATEMENTS(QX_SENSOR_STATEMENTS)
//       ...
//   };
//
// and in Equations, e.eq(S::Lag, ...), e.call<P>(S::Noise, ...), e.cond(S::Sampling, ...) with
// `using S = Statements;`. The table is public: the tests check what is written against
// Statements::kAll. Types that write alike may share one table, or a macro of the rows they share.
#pragma once
#include <cstddef>
#include <cstdint>

namespace tessel::frame {

struct Statement {
    int n = 0;   // 0 for a statement written under its name
    int group;
    int32_t site = 0;
    int32_t torn = 0;
    int32_t mode = 0;
    const char* name = nullptr;
};
struct IfStatement {
    int k;
};

// No two rows of a table with one number, nor two calls with one site id.
template <size_t N>
constexpr bool Distinct(const Statement (&rows)[N]) {
    for (size_t i = 0; i < N; ++i)
        for (size_t j = i + 1; j < N; ++j)
            if ((rows[i].n != 0 && rows[i].n == rows[j].n) || (rows[i].site != 0 && rows[i].site == rows[j].site)) return false;
    return true;
}

}  // namespace tessel::frame

// The table is a struct of constants at namespace scope, in an unnamed namespace: each source that
// reads a row has its own copy with internal linkage, so a row handed to a call or bound to a
// reference is never data of the library's, whatever the optimizer inlines.
#define QX_STATEMENT_NAME(name, ...) static constexpr ::tessel::frame::Statement name{__VA_ARGS__};
#define QX_IF_NAME(name, k) static constexpr ::tessel::frame::IfStatement name{k};
#define QX_STATEMENT_ROW(name, ...) ::tessel::frame::Statement{__VA_ARGS__},
#define QX_IF_ROW(name, k)
#define QX_STATEMENT_TABLE(TABLE)                                    \
    namespace {                                                      \
    struct TABLE##_TABLE {                                           \
        TABLE(QX_STATEMENT_NAME, QX_IF_NAME)                         \
        static constexpr ::tessel::frame::Statement kAll[] = {       \
            TABLE(QX_STATEMENT_ROW, QX_IF_ROW)};                     \
        static_assert(::tessel::frame::Distinct(kAll),               \
                      "statement numbers and call sites once each"); \
    };                                                               \
    }
// In the class: its table under the name Statements.
#define QX_STATEMENTS(TABLE)              \
public:                                   \
    using Statements = TABLE##_TABLE;     \
                                          \
private:
