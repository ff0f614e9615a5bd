// The variable type shape: defaults as function-local statics, host initialisation once.
#include <gtest/gtest.h>

#include <cmath>

#include "support.h"
#include "tessel/types/real_variables.h"

namespace {

using testing_support::HostTest;

class RealVariables : public HostTest {};

struct Row {
    const char* type;
    QX_REALVARIABLE* (*make)();
    double value, lower, upper;
    const char* quantity;
    const char* unit;
    int row, col;
};

template <class T>
QX_REALVARIABLE* Make() {
    return new T(true);
}

const Row kRows[] = {
    {"QX_POWER", Make<QX_POWER>, 10, -1e8, 1e8, "Power", "kW", 19, 3},
    {"QX_VEL_ANGULAR", Make<QX_VEL_ANGULAR>, 5000, 0, 1e5, "AngularVelocityRPM", "rpm", 28, 2},
    {"QX_ENTHFLOW", Make<QX_ENTHFLOW>, 1, -1e5, 1e5, "HeatFlow", "GJ/hr", 13, 5},
};

TEST_F(RealVariables, DefaultsAreSharedStaticsWithTheTypesValues) {
    for (const Row& r : kRows) {
        QX_REALVARIABLE* a = r.make();
        QX_REALVARIABLE* b = r.make();
        EXPECT_EQ(a->QX_DefaultVALUE(), b->QX_DefaultVALUE()) << r.type;
        EXPECT_EQ(a->QX_DefaultVALUE(), a->QX_DefaultVALUE()) << r.type;
        EXPECT_EQ(a->QX_DefaultVALUE()->kind(), QX_ValueKind::Real);
        EXPECT_EQ(a->QX_DefaultVALUE()->real(), r.value) << r.type;
        EXPECT_EQ(a->QX_DefaultLOWER()->real(), r.lower) << r.type;
        EXPECT_EQ(a->QX_DefaultUPPER()->real(), r.upper) << r.type;
        EXPECT_STREQ(a->QX_DefaultPHYSICALQUANTITY()->text(), r.quantity);
        EXPECT_STREQ(a->QX_DefaultBASEUOMNAME()->text(), r.unit);
        EXPECT_EQ(a->QX_DefaultVALUE()->second(), 0u);
        EXPECT_EQ(a->QX_PQRow(), r.row);
        EXPECT_EQ(a->QX_PQCol(), r.col);
        EXPECT_EQ(a->QX_DefaultSCALE(), nullptr) << "the host answers";
        // The host adopted the most-derived defaults.
        EXPECT_EQ(a->v(), r.value);
        EXPECT_EQ(a->Lower(), r.lower);
        EXPECT_EQ(a->Upper(), r.upper);
        EXPECT_EQ(a->PhysicalQuantity(), r.quantity);
        EXPECT_EQ(&**a, a);
        delete a;
        delete b;
    }
}

TEST_F(RealVariables, ZeroBoundIsANumberNotAnAbsentDefault) {
    QX_VEL_ANGULAR v;
    ASSERT_NE(v.QX_DefaultLOWER(), nullptr);
    EXPECT_EQ(v.QX_DefaultLOWER()->real(), 0.0);
    EXPECT_FALSE(std::signbit(v.QX_DefaultLOWER()->real()));
}

TEST_F(RealVariables, HostInitialisationRunsOnceAndOnlyWithTheFlag) {
    { QX_POWER p(true); }
    ASSERT_EQ(ztv::Recorder().initialisations.size(), 1u);
    EXPECT_EQ(ztv::Recorder().initialisations[0].initialiser, "QX_Variable");
    ztv::ClearLog();
    QX_POWER bare(false);
    EXPECT_TRUE(ztv::Recorder().initialisations.empty());
    EXPECT_EQ(bare.v(), 0.0);   // the host's own value: nothing adopted
    EXPECT_EQ(bare.QX_DefaultVALUE()->real(), 10.0);
}

TEST_F(RealVariables, FailedInitialisationFreesTheObject) {
    ztv::TestHooks().throwOnInitialisation = 1;
    EXPECT_THROW(new QX_POWER(true), ztv::InitialisationFailure);
}

TEST_F(RealVariables, TypesHaveTheHostIdentity) {
    EXPECT_STREQ(QX_POWER::QX_ContainerId(), QX_REALVARIABLE::QX_ContainerId());
}

}  // namespace
