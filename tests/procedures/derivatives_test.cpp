// Derivatives: from the routine, or by one-sided finite differences inside the bounds, with the
// clamp; the cache; and the routine calls one Jacobian request costs.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "probes.h"

using namespace procedure_tests;
using ::testing::DoubleNear;
using ::testing::ElementsAre;
using tessel::procedures::kOverflowBound;

namespace {

class Derivatives : public ProcedureTest {};

// One real input x in its bounds, one output y = x^2 / 2 (TST_quad): a column holds -(x + h / 2) for
// the step h taken, and the routine saw x + h.
TEST_F(Derivatives, StepStaysInsideTheBounds) {
    struct Case {
        const char* what;
        double x, lo, hi;
        double moved;   // the value the perturbed call sees
    };
    const Case cases[] = {
        {"small value: absolute step", 0.5, -1e20, 1e20, 0.5 + 1e-6},
        {"large value: relative step", 2000.0, -1e20, 1e20, 2000.002},
        {"negative large value", -2000.0, -1e20, 1e20, -2000.0 + 0.002},
        {"forward leaves: backward", 1.0 - 1e-7, -1e20, 1.0, 1.0 - 1e-7 - 1e-6},
        {"both leave: the farther bound (lower)", 0.5, 0.4999995, 0.5000004, 0.4999995},
        {"both leave: the farther bound (upper)", 0.5, 0.4999996, 0.5000005, 0.5000005},
        {"equal distances: the upper bound", 0.5, 0.5 - 0x1p-21, 0.5 + 0x1p-21, 0.5 + 0x1p-21},
        {"value at the upper bound", 3.0, 0.0, 3.0, 3.0 - 3e-6},
    };
    for (const Case& k : cases) {
        log.Clear();
        auto x = Variable(k.x, k.lo, k.hi), y = Variable(0.0);
        Made<ProbeQuadArray> p([&](QX_DynamicProcExtensions& d) {
            d.Argument();
            d.SetDimensionSize(1);
            d.Element(*x);
            d.Argument(*y);
        });
        const std::vector<double> rows = p.Jacobian();
        ASSERT_EQ(log.calls.size(), 2u) << k.what;
        EXPECT_EQ(std::bit_cast<double>(log.calls[1].words[0]), k.moved) << k.what;
        const double h = k.moved - k.x;
        EXPECT_EQ(rows[0], 1.0);
        EXPECT_NEAR(rows[1], -(k.x + h / 2), 1e-6 * std::fmax(1.0, std::fabs(k.x))) << k.what;
        EXPECT_EQ(x->Real(), k.x) << k.what;   // restored
    }
}

// A tiny step with a large change: the quotient is clamped just below the largest double.
TEST_F(Derivatives, QuotientIsClampedWhereItWouldOverflow) {
    EXPECT_EQ(std::bit_cast<uint64_t>(kOverflowBound), 0x7FEFFFFFFFFFFFE2ull);
    struct Case {
        const char* what;
        double x, hi;
        double base, moved;   // the outputs of the base call and of the perturbed call
        double column;
    };
    const Case cases[] = {
        {"step and change both positive", 0.5, 1e20, 0.0, 1e305, -kOverflowBound},
        {"change negative", 0.5, 1e20, 0.0, -1e305, kOverflowBound},
        {"step negative", 0.5, 0.5, 0.0, 1e305, kOverflowBound},
        {"change not a number", 0.5, 1e20, 0.0, NAN, -kOverflowBound},
        {"small enough to divide", 0.5, 1e20, 0.0, 1e300, -1e306},
    };
    for (const Case& k : cases) {
        log.Clear();
        log.controls.outputs = {{1, k.base}, {2, k.moved}};
        auto x = Variable(k.x, -1e20, k.hi), y = Variable(0.0);
        Made<ProbeCount> p(Scalars({x.get(), y.get()}));
        const std::vector<double> rows = p.Jacobian();
        if (std::fabs(k.column) == kOverflowBound) EXPECT_EQ(rows[1], k.column) << k.what;
        else EXPECT_NEAR(rows[1], k.column, 1e294) << k.what;
    }
}

// Rows: 1.0, then one entry per solver input in argument order. Constants and parameters take no
// column but keep their places among the input values.
TEST_F(Derivatives, RowsFollowTheRegisteredPattern) {
    QX_REALPARAMETER c(true);
    c.SetCurrentValue(7.0);
    auto a = Variable(1.0), b = Variable(2.0), y1 = Variable(0.0), y2 = Variable(0.0);
    Made<ProbeQuad> p([&](QX_DynamicProcExtensions& d) {
        d.Argument(*a);
        d.Argument(c);
        d.Argument(*b);
        d.Argument(*y1);
        d.Argument(*y2);
    });
    std::vector<double> values(7, -777.0);
    int position = 1;
    EXPECT_EQ(p->Jacobian(values.data(), position), 0);
    EXPECT_EQ(position, 1 + 2 * 3);
    // d y_o / d x_i = (o + 1) * (i + 1) * x_i, negated; b is input value 2.
    EXPECT_THAT(values, ElementsAre(-777.0, 1.0, DoubleNear(-1.0, 1e-5), DoubleNear(-6.0, 1e-5), 1.0,
                                    DoubleNear(-2.0, 1e-5), DoubleNear(-12.0, 1e-5)));
    EXPECT_THAT(std::vector<double>(p->HostDerivCache(), p->HostDerivCache() + 6),
                ElementsAre(DoubleNear(-1.0, 1e-5), 0.0, DoubleNear(-6.0, 1e-5), DoubleNear(-2.0, 1e-5), 0.0,
                            DoubleNear(-12.0, 1e-5)));
}

TEST_F(Derivatives, TheCacheServesUntilTheRoutineRunsAgain) {
    auto a = Variable(1.0), b = Variable(2.0), y = Variable(0.0);
    Made<ProbeQuad16> p(Scalars({a.get(), 3.0, b.get(), y.get()}));
    const std::vector<double> first = p.Jacobian();
    const uint64_t calls = log.total;
    EXPECT_EQ(p.Jacobian(), first);
    EXPECT_EQ(log.total, calls);
    // After the evaluation the work array holds the base point: a residual request calls nothing.
    EXPECT_THAT(p.Residuals(), ElementsAre(-(1.0 + 2 * 9.0 + 3 * 4.0) / 2));
    EXPECT_EQ(log.total, calls);
    a->SetCurrentValue(1.5);
    p.Residuals();
    EXPECT_NE(p.Jacobian(), first);
}

TEST_F(Derivatives, RoutineDerivativesAreNegatedAndNeverPerturbed) {
    auto a = Variable(1.0), b = Variable(2.0), y = Variable(0.0);
    Made<ProbeQuad16D> p(Scalars({a.get(), 3.0, b.get(), y.get()}));
    EXPECT_THAT(p.Jacobian(), ElementsAre(1.0, -1.0, -6.0));
    EXPECT_EQ(log.total, 1u);
    EXPECT_EQ(log.calls[0].kind, 4);
}

TEST_F(Derivatives, InactiveInputsGetAZeroColumnAndNoCall) {
    struct Inactive : QX_IncrementalUpdate {
        QX_VarParam* off = nullptr;
        bool IsActiveVariable(QX_VarParam* v) override { return v != off; }
    } controller;
    auto a = Variable(1.0), b = Variable(2.0), y = Variable(0.0);
    controller.off = b.get();
    ztv::SetUpdateController(&controller);
    Made<ProbeQuad16> p(Scalars({a.get(), 3.0, b.get(), y.get()}));
    EXPECT_THAT(p.Jacobian(), ElementsAre(1.0, DoubleNear(-1.0, 1e-5), 0.0));
    EXPECT_EQ(log.total, 2u);   // the base call and a's
}

// One routine call per active solver input, plus the base call when the inputs changed; none for a
// class whose routine returns derivatives beyond its one derivative call.
TEST_F(Derivatives, RoutineCallsPerJacobianRequest) {
    for (int n : {1, 10, 100}) {
        std::vector<std::unique_ptr<QX_REALVARIABLE>> x;
        for (int i = 0; i < n; ++i) x.push_back(Variable(0.5 + i));
        auto y = Variable(0.0);
        auto describe = [&](QX_DynamicProcExtensions& d) {
            d.Argument();
            d.SetDimensionSize(n);
            for (auto& v : x) d.Element(*v);
            d.Argument(*y);
        };
        struct Case {
            const char* what;
            bool derivatives, residualFirst;
            uint64_t calls;
        };
        const Case cases[] = {
            {"finite differences, fresh inputs", false, false, uint64_t(n) + 1},
            {"finite differences after a residual request", false, true, uint64_t(n)},
            {"routine derivatives, fresh inputs", true, false, 1},
            {"routine derivatives after a residual request", true, true, 0},
        };
        for (const Case& k : cases) {
            auto count = [&](auto& p) {
                if (k.residualFirst) p.Residuals();
                const uint64_t before = log.total;
                p.Jacobian();
                EXPECT_EQ(log.total - before, k.calls) << k.what << ", " << n << " inputs";
                const uint64_t again = log.total;
                p.Jacobian();
                EXPECT_EQ(log.total, again) << k.what << ": the second request is cached";
            };
            if (k.derivatives) {
                Made<ProbeQuadArrayD> p(describe);
                count(p);
            } else {
                Made<ProbeQuadArray> p(describe);
                count(p);
            }
        }
        // The finite differences agree with the routine's own derivatives (with many inputs the
        // output's size leaves a one-sided difference fewer digits).
        if (n > 10) continue;
        Made<ProbeQuadArray> fd(describe);
        Made<ProbeQuadArrayD> exact(describe);
        const std::vector<double> a = fd.Jacobian(), b = exact.Jacobian();
        ASSERT_EQ(a.size(), size_t(n) + 1);
        for (int i = 0; i <= n; ++i) EXPECT_NEAR(a[size_t(i)], b[size_t(i)], 1e-5 * std::fmax(1.0, std::fabs(b[size_t(i)])));
    }
}

}  // namespace
