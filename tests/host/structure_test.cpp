// The structure the driver finds in an equation system: a maximum matching of equations to unknowns
// and the blocks it orders them in, on small patterns written by made-up models.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "protocol.h"
#include "support.h"
#include "system.h"
#include "tessel/frame/container.h"
#include "tessel/types/real_variables.h"

namespace {

using tessel::frame::EquationWriter;
using testing_support::HostTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

#define QX_STRUCTURE_MEMBERS(M) \
    M(QX_POWER, A, "A", 0)      \
    M(QX_POWER, B, "B", 0)      \
    M(QX_POWER, C, "C", 0)      \
    M(QX_POWER, D, "D", 0)

// A = 1, B = A, C = B, D = C: each equation needs only the unknown before it.
class QX_STRUCTURE_CHAIN : public QX_GENERICMODEL {
    QX_CONTAINER(QX_STRUCTURE_CHAIN, QX_GENERICMODEL, QX_STRUCTURE_MEMBERS)
    void Equations(EquationWriter& e) {
        e.eq(1, 1, Subtract, D, C);
        e.eq(2, 1, Subtract, C, B);
        e.eq(3, 1, Subtract, B, A);
        e.eq(4, 1, Add, -1.0, A);
    }
};
QX_CONTAINER_DEFINE(QX_STRUCTURE_CHAIN, "Model", "STRUCTURE_CHAIN", QX_STRUCTURE_MEMBERS)

// A = 1, then B, C and D in a cycle (B = D + A, C = B, D = 2 C): the cycle is one block after A's.
class QX_STRUCTURE_CYCLE : public QX_GENERICMODEL {
    QX_CONTAINER(QX_STRUCTURE_CYCLE, QX_GENERICMODEL, QX_STRUCTURE_MEMBERS)
    void Equations(EquationWriter& e) {
        e.eq(1, 1, Subtract, B, Add, D, A);
        e.eq(2, 1, Subtract, C, B);
        e.eq(3, 1, Subtract, D, Multiply, 2.0, C);
        e.eq(4, 1, Add, -1.0, A);
    }
};
QX_CONTAINER_DEFINE(QX_STRUCTURE_CYCLE, "Model", "STRUCTURE_CYCLE", QX_STRUCTURE_MEMBERS)

// Square, but three equations over A and B (A = 1, B = A, B = 2) and one over C and D.
class QX_STRUCTURE_SINGULAR : public QX_GENERICMODEL {
    QX_CONTAINER(QX_STRUCTURE_SINGULAR, QX_GENERICMODEL, QX_STRUCTURE_MEMBERS)
    void Equations(EquationWriter& e) {
        e.eq(1, 1, Add, -1.0, A);
        e.eq(2, 1, Subtract, B, A);
        e.eq(3, 1, Add, -2.0, B);
        e.eq(4, 1, Subtract, C, Multiply, 2.0, D);
    }
};
QX_CONTAINER_DEFINE(QX_STRUCTURE_SINGULAR, "Model", "STRUCTURE_SINGULAR", QX_STRUCTURE_MEMBERS)

// Two equations over four unknowns.
class QX_STRUCTURE_UNDER : public QX_GENERICMODEL {
    QX_CONTAINER(QX_STRUCTURE_UNDER, QX_GENERICMODEL, QX_STRUCTURE_MEMBERS)
    void Equations(EquationWriter& e) {
        e.eq(1, 1, Subtract, A, B);
        e.eq(2, 1, Subtract, C, D);
    }
};
QX_CONTAINER_DEFINE(QX_STRUCTURE_UNDER, "Model", "STRUCTURE_UNDER", QX_STRUCTURE_MEMBERS)

#define QX_STRUCTURE_PAIR_MEMBERS(M) \
    M(QX_POWER, A, "A", 0)           \
    M(QX_POWER, B, "B", 0)

// Three equations over two unknowns.
class QX_STRUCTURE_OVER : public QX_GENERICMODEL {
    QX_CONTAINER(QX_STRUCTURE_OVER, QX_GENERICMODEL, QX_STRUCTURE_PAIR_MEMBERS)
    void Equations(EquationWriter& e) {
        e.eq(1, 1, Subtract, A, B);
        e.eq(2, 1, Add, -1.0, A);
        e.eq(3, 1, Add, -2.0, B);
    }
};
QX_CONTAINER_DEFINE(QX_STRUCTURE_OVER, "Model", "STRUCTURE_OVER", QX_STRUCTURE_PAIR_MEMBERS)

// A made-up model driven through the protocol, and the system over the equations it wrote.
class Structure : public HostTest {
protected:
    template <class Model>
    host::EquationSystem& SystemOf() {
        made_ = std::make_unique<host::Made>(tessel::frame::Factory<Model>());
        auto& model = dynamic_cast<QX_ModelType&>(*made_->get());
        const host::Outcome outcome = host::Run(model, {});
        EXPECT_GE(outcome.equationCount, 0);
        programs_ = ztv::ReadPrograms(model.HostEquations());
        system_ = std::make_unique<host::EquationSystem>(programs_);
        return *system_;
    }
    void TearDown() override {
        system_.reset();
        made_.reset();
        HostTest::TearDown();
    }

    // Each block as its unknowns' paths, in the order the blocks come.
    std::vector<std::vector<std::string>> BlockUnknowns() const {
        std::vector<std::vector<std::string>> out;
        for (const host::EquationSystem::Block& b : system_->Blocks()) {
            EXPECT_EQ(b.rows.size(), b.columns.size());
            std::vector<std::string>& names = out.emplace_back();
            for (int32_t c : b.columns) names.push_back(ztv::PathOf(&system_->Unknown(size_t(c))));
            std::sort(names.begin(), names.end());
        }
        return out;
    }

    std::unique_ptr<host::Made> made_;
    ztv::Programs programs_;
    std::unique_ptr<host::EquationSystem> system_;
};

// Whatever order the equations come in, a chain's blocks are its links one by one from the fixed
// end, and a cycle is one block after the unknown it reads: every block needs only those before it.
TEST_F(Structure, BlocksComeInTheOrderTheyCanBeSolved) {
    host::EquationSystem& chain = SystemOf<QX_STRUCTURE_CHAIN>();
    EXPECT_TRUE(chain.Dof().Solvable());
    EXPECT_THAT(BlockUnknowns(), ElementsAre(ElementsAre("A"), ElementsAre("B"), ElementsAre("C"), ElementsAre("D")));
    // Each block's row is the equation that gives its unknown.
    std::vector<std::string> rows;
    for (const host::EquationSystem::Block& b : chain.Blocks()) rows.push_back(chain.RowName(size_t(b.rows.at(0))));
    EXPECT_EQ(rows, (std::vector<std::string>{chain.RowName(3), chain.RowName(2), chain.RowName(1), chain.RowName(0)}));

    SystemOf<QX_STRUCTURE_CYCLE>();
    EXPECT_TRUE(system_->Dof().Solvable());
    EXPECT_THAT(BlockUnknowns(), ElementsAre(ElementsAre("A"), ElementsAre("B", "C", "D")));
}

// A system the matching cannot cover has no blocks, and its report names what is left over: a
// square but singular one, one with too few equations and one with too many.
TEST_F(Structure, WhatNoMatchingCoversIsNamedAndHasNoBlocks) {
    struct Case {
        const char* what;
        std::function<host::EquationSystem&()> make;
        int equations, unknowns, matched;
        size_t unmatchedEquations, unmatchedUnknowns;
    } cases[] = {
        {"singular", [&]() -> host::EquationSystem& { return SystemOf<QX_STRUCTURE_SINGULAR>(); }, 4, 4, 3, 1, 1},
        {"under-determined", [&]() -> host::EquationSystem& { return SystemOf<QX_STRUCTURE_UNDER>(); }, 2, 4, 2, 0, 2},
        {"over-determined", [&]() -> host::EquationSystem& { return SystemOf<QX_STRUCTURE_OVER>(); }, 3, 2, 2, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::EquationSystem& system = c.make();
        const host::DegreesOfFreedom dof = system.Dof();
        EXPECT_EQ(dof.equations, c.equations);
        EXPECT_EQ(dof.unknowns, c.unknowns);
        EXPECT_EQ(dof.matched, c.matched);
        EXPECT_EQ(dof.unmatchedEquations.size(), c.unmatchedEquations);
        EXPECT_EQ(dof.unmatchedUnknowns.size(), c.unmatchedUnknowns);
        EXPECT_FALSE(dof.Solvable());
        EXPECT_THAT(system.Blocks(), IsEmpty());
    }
    // The singular system leaves one of A and B's three equations, and C or D.
    SystemOf<QX_STRUCTURE_SINGULAR>();
    const host::DegreesOfFreedom singular = system_->Dof();
    ASSERT_EQ(singular.unmatchedEquations.size(), 1u);
    EXPECT_NE(singular.unmatchedEquations[0], system_->RowName(3));
    EXPECT_THAT(singular.unmatchedUnknowns, ElementsAre(testing::AnyOf("C", "D")));
    // The under-determined pair: both equations matched, one unknown of each left over.
    SystemOf<QX_STRUCTURE_UNDER>();
    const std::vector<std::string> open = system_->Dof().unmatchedUnknowns;
    ASSERT_EQ(open.size(), 2u);
    EXPECT_TRUE((open[0] == "A" || open[0] == "B") && (open[1] == "C" || open[1] == "D")) << open[0] << " " << open[1];
}

}  // namespace
