// Types for the solver's own tests, in a library of their own that the driver loads with --library:
// one with fewer equations than unknowns, one that is square but structurally singular, conditional
// equations nested on both sides, and procedure calls on a routine that refuses some inputs (one that
// Newton's first steps reach) and on one that answers NaN, and a fraction a fixed input may put
// outside its bounds.
#include "stratum.h"
#include "tessel/frame/container.h"
#include "tessel/procedures/declare.h"
#include "tessel/types/real_variables.h"

// y = TST_fail(x), y = TST_nan(x), on the test routine library.
QX_PROCEDURE_CLASS(, SolveProbeFail, "testroutines", "TST_fail", F, 1, (), NoList, In(Real), Out(Real))
QX_PROCEDURE_DEFINE(SolveProbeFail, "testroutines", "TST_fail", F, 1, (), NoList, In(Real), Out(Real))
QX_PROCEDURE_CLASS(, SolveProbeNan, "testroutines", "TST_nan", F, 1, (), NoList, In(Real), Out(Real))
QX_PROCEDURE_DEFINE(SolveProbeNan, "testroutines", "TST_nan", F, 1, (), NoList, In(Real), Out(Real))

using tessel::frame::Assigner;
using tessel::frame::EquationWriter;

#define QX_SOLVE_OPEN_MEMBERS(M) \
    M(QX_POWER, A, "A", 0)       \
    M(QX_POWER, B, "B", 0)

// A = B: one equation, two unknowns.
class TESSEL_API QX_SOLVE_OPEN : public QX_GENERICMODEL {
    QX_CONTAINER(QX_SOLVE_OPEN, QX_GENERICMODEL, QX_SOLVE_OPEN_MEMBERS)
    void Equations(EquationWriter& e) { e.eq(1, 1, Subtract, A, B); }
};

#define QX_SOLVE_SINGULAR_MEMBERS(M) \
    M(QX_POWER, A, "A", 0)           \
    M(QX_POWER, B, "B", 0)           \
    M(QX_POWER, C, "C", 0)

// A = 1, A = 2, B = C: square, but the first two share one unknown and C is left to no equation.
class TESSEL_API QX_SOLVE_SINGULAR : public QX_GENERICMODEL {
    QX_CONTAINER(QX_SOLVE_SINGULAR, QX_GENERICMODEL, QX_SOLVE_SINGULAR_MEMBERS)
    void Equations(EquationWriter& e) {
        e.eq(1, 1, Add, -1.0, A);
        e.eq(2, 1, Add, -2.0, A);
        e.eq(3, 2, Subtract, B, C);
    }
};

#define QX_SOLVE_BRANCHES_MEMBERS(M) \
    M(QX_POWER, X, "Fixed input", 0) \
    M(QX_POWER, Y, "Branch", 0)      \
    M(QX_POWER, Z, "Square of Y", 0)

// Y = 3X above 5, 2X above 1, -X from -5 to 1 and -2X below; Z = Y^2.
class TESSEL_API QX_SOLVE_BRANCHES : public QX_GENERICMODEL {
    QX_CONTAINER(QX_SOLVE_BRANCHES, QX_GENERICMODEL, QX_SOLVE_BRANCHES_MEMBERS)
    void Assignments(Assigner& a) { a.set(1, X.SPEC(), QX_SpecType(4)); }
    void Equations(EquationWriter& e) {
        auto scaled = [&](int n, double by) { e.eq(n, 1, Subtract, Y, Multiply, by, X); };
        e.cond(
            1, [&] { e.put(Greater, X, 1.0); },
            [&] { e.cond(2, [&] { e.put(Greater, X, 5.0); }, [&] { scaled(1, 3.0); }, [&] { scaled(2, 2.0); }); },
            [&] { e.cond(3, [&] { e.put(Less, X, -5.0); }, [&] { scaled(3, -2.0); }, [&] { scaled(4, -1.0); }); });
        e.eq(5, 2, Subtract, Z, Sqr, Y);
    }
};

#define QX_SOLVE_ROUTINE_MEMBERS(M)  \
    M(QX_POWER, X, "Fixed input", 0) \
    M(QX_POWER, Y, "Routine's output", 0)

// Y = the probe's routine of X, X fixed.
template <class Probe>
void RoutineCall(EquationWriter& e, QX_POWER& x, QX_POWER& y) {
    e.call<Probe>(1, 1, EquationWriter::Site{1, 0, 0, nullptr}, [&](QX_DynamicProcExtensions& a) {
        a.Argument(x);
        a.Argument(y);
    });
}

class TESSEL_API QX_SOLVE_FAILING : public QX_GENERICMODEL {
    QX_CONTAINER(QX_SOLVE_FAILING, QX_GENERICMODEL, QX_SOLVE_ROUTINE_MEMBERS)
    void Assignments(Assigner& a) { a.set(1, X.SPEC(), QX_SpecType(4)); }
    void Equations(EquationWriter& e) { RoutineCall<SolveProbeFail>(e, X, Y); }
};

class TESSEL_API QX_SOLVE_NAN : public QX_GENERICMODEL {
    QX_CONTAINER(QX_SOLVE_NAN, QX_GENERICMODEL, QX_SOLVE_ROUTINE_MEMBERS)
    void Assignments(Assigner& a) { a.set(1, X.SPEC(), QX_SpecType(4)); }
    void Equations(EquationWriter& e) { RoutineCall<SolveProbeNan>(e, X, Y); }
};

#define QX_SOLVE_STEPPED_MEMBERS(M) \
    M(QX_POWER, U, "Unknown", 0)      \
    M(QX_POWER, V, "Routine's output", 0)

// V = TST_fail(U), exp(10 (V - 0.9)) - 1 + U - V = 0: one block, solved at U = V = 0.9. From 0 Newton's
// first step reaches U = 810, and every point of the line search's halvings U > 1, where the routine
// refuses.
class TESSEL_API QX_SOLVE_STEPPED : public QX_GENERICMODEL {
    QX_CONTAINER(QX_SOLVE_STEPPED, QX_GENERICMODEL, QX_SOLVE_STEPPED_MEMBERS)
    void Equations(EquationWriter& e) {
        RoutineCall<SolveProbeFail>(e, U, V);
        e.eq(2, 1, Add, Subtract, Exp, Multiply, 10.0, Subtract, V, 0.9, 1.0, Subtract, U, V);
    }
};

#define QX_SOLVE_FRACTION_MEMBERS(M) \
    M(QX_POWER, X, "Fixed input", 0)  \
    M(QX_FRACTION, F, "A fraction, 0 to 1", 0)

// F = X, X fixed: a solution outside F's bounds when X is.
class TESSEL_API QX_SOLVE_FRACTION : public QX_GENERICMODEL {
    QX_CONTAINER(QX_SOLVE_FRACTION, QX_GENERICMODEL, QX_SOLVE_FRACTION_MEMBERS)
    void Assignments(Assigner& a) { a.set(1, X.SPEC(), QX_SpecType(4)); }
    void Equations(EquationWriter& e) { e.eq(1, 1, Subtract, F, X); }
};

QX_CONTAINER_DEFINE(QX_SOLVE_OPEN, "Model", "SOLVE_OPEN", QX_SOLVE_OPEN_MEMBERS)
QX_EXPORT_TYPE(QX_SOLVE_OPEN, SOLVE_OPEN)
QX_CONTAINER_DEFINE(QX_SOLVE_SINGULAR, "Model", "SOLVE_SINGULAR", QX_SOLVE_SINGULAR_MEMBERS)
QX_EXPORT_TYPE(QX_SOLVE_SINGULAR, SOLVE_SINGULAR)
QX_CONTAINER_DEFINE(QX_SOLVE_BRANCHES, "Model", "SOLVE_BRANCHES", QX_SOLVE_BRANCHES_MEMBERS)
QX_EXPORT_TYPE(QX_SOLVE_BRANCHES, SOLVE_BRANCHES)
QX_CONTAINER_DEFINE(QX_SOLVE_FAILING, "Model", "SOLVE_FAILING", QX_SOLVE_ROUTINE_MEMBERS)
QX_EXPORT_TYPE(QX_SOLVE_FAILING, SOLVE_FAILING)
QX_CONTAINER_DEFINE(QX_SOLVE_NAN, "Model", "SOLVE_NAN", QX_SOLVE_ROUTINE_MEMBERS)
QX_EXPORT_TYPE(QX_SOLVE_NAN, SOLVE_NAN)
QX_CONTAINER_DEFINE(QX_SOLVE_STEPPED, "Model", "SOLVE_STEPPED", QX_SOLVE_STEPPED_MEMBERS)
QX_EXPORT_TYPE(QX_SOLVE_STEPPED, SOLVE_STEPPED)
QX_CONTAINER_DEFINE(QX_SOLVE_FRACTION, "Model", "SOLVE_FRACTION", QX_SOLVE_FRACTION_MEMBERS)
QX_EXPORT_TYPE(QX_SOLVE_FRACTION, SOLVE_FRACTION)
