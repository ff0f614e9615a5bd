/*
 * Checks a model's equations by their residuals at the values its variables hold. Start prepares a
 * model and Write reads its equations into programs_, with keys_ in the same order; the test then
 * sets a consistent state and calls ExpectConsistent, which runs Check before, during and after
 * the moves.
 */
#include "evaluation.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

using testing_support::RunEquations;
using ::testing::IsEmpty;

namespace properties_test {

// ---- the test frame ------------------------------------------------------------------------------

void Evaluation::Write(QX_ModelType& m) {
    EXPECT_THAT(RunEquations(m).problems, IsEmpty());
    programs_ = ztv::ReadPrograms(m.HostEquations());
    std::map<std::string, int> count, seen;
    for (const ztv::Equation& e : programs_.equations) ++count[e.name];
    keys_.clear();
    // Names A, B, A give keys A[0], B, A[1]; the counts must be complete first, or the first A
    // would look unique.
    for (const ztv::Equation& e : programs_.equations)
        keys_.push_back(count[e.name] > 1 ? e.name + "[" + std::to_string(seen[e.name]++) + "]" : e.name);
}

void Evaluation::ExpectConsistent(const std::vector<Move>& moves) {
    ASSERT_FALSE(programs_.equations.empty());
    Check("the consistent state", {});
    for (const Move& m : moves) {
        // An entry that matches nothing would otherwise go unnoticed, as Check only looks up
        // entries per equation.
        for (const std::string& u : m.upset)
            EXPECT_TRUE(std::ranges::any_of(Indices(), [&](size_t k) { return Names(u, k); })) << m.what << ": no equation " << u;
        const double was = m.variable->Real();
        Set(*m.variable, was + m.by);
        Check(m.what, m.upset);
        // Writing back the saved value leaves no rounding error for the next move, as subtracting
        // could.
        Set(*m.variable, was);
    }
    Check("the state restored", {});
}

void Evaluation::Start(QX_ModelType& m, const Mixture& cs) {
    ASSERT_EQ(Prepare(m, ComponentNames(cs)), 0);
    Write(m);
}

void Evaluation::Solve(const std::function<bool(const ztv::Equation&)>& which) {
    // An output of 5 with residual 2 becomes 3. Later equations already see the outputs set before
    // them.
    for (const ztv::Equation& e : programs_.equations)
        if (e.procedure && which(e)) Set(Output(e), Output(e).v() - ztv::Residual(e));
}

bool Evaluation::Names(const std::string& entry, size_t k) const {
    return entry == keys_[k] || entry == programs_.equations[k].name;
}

void Evaluation::Check(const std::string& context, const std::vector<std::string>& upset) {
    for (size_t k : Indices()) {
        const double r = ztv::Residual(programs_.equations[k]);
        const bool moved = std::ranges::any_of(upset, [&](const std::string& u) { return Names(u, k); });
        // A residual between the two limits, say 1e-8, fails either way.
        if (moved) EXPECT_GT(std::fabs(r), kUpset) << context << ": " << keys_[k];
        else EXPECT_NEAR(r, 0.0, kZero) << context << ": " << keys_[k];
    }
}

}  // namespace properties_test
