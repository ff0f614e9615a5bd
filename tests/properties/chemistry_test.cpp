// The chemistry record: its members, identity and empty equation passes; the reactants and products
// it derives by coefficient magnitude, a salt reaction leaving out salts and dissociating
// components; the reactions each component takes part in; the values derived from the composition
// tolerance, and a tolerance they cannot be derived from; names that are no components.
#include <cmath>

#include "fixture.h"
#include "tessel/properties/chemistry.h"

using namespace properties_test;
using testing_support::RunEquations;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

extern "C" QX_Containable* CHEMISTRYFactory();

namespace {

std::vector<std::string> Members(const KWValue& set) {
    std::vector<std::string> out;
    for (const KWValue::Member& m : set.members()) out.push_back(m.isInteger ? std::to_string(m.number) : m.text);
    return out;
}

class Chemistry : public PropertyTest {
protected:
    // The record over the components with the reactions given as a user gives them: what `given`
    // fixes once the arrays exist, then the host's rounds.
    QX_CHEMISTRY& Make(const std::vector<const char*>& components, const char* reactions,
                       const std::function<void(QX_CHEMISTRY&)>& given = {}) {
        ztv::ClearLog();
        made_ = std::make_unique<Made<QX_CHEMISTRY>>(CHEMISTRYFactory());
        QX_CHEMISTRY& c = **made_;
        ports_test::SetComponents(c.m_ComponentList, components);
        Fix(c.NRXN, reactions);
        c.SetDims();
        if (given) given(c);
        status_ = Settle(c);
        return c;
    }
    void TearDown() override {
        made_.reset();
        PropertyTest::TearDown();
    }
    std::unique_ptr<Made<QX_CHEMISTRY>> made_;
    int32_t status_ = 0;
};

TEST_F(Chemistry, MembersRegisterInOrderAndTheRecordWritesNoEquations) {
    ztv::ClearLog();
    Made<QX_CHEMISTRY> c(CHEMISTRYFactory());
    EXPECT_THAT(testing_support::Registrations(),
                ElementsAre("|ComponentList|Component list|0|-", "|NRXN|Total number of reactions|0|-",
                            "|NSRXN|Number of salt reactions|0|-", "|METHOD|Log-transformed formulation option|0|-",
                            "|STATUS|Reaction Status|0|-", "|CTYPE|Component types|0|-",
                            "|CSALT|Index of corresponding salt reaction number by component|0|-",
                            "|RXN_STATUS|Reaction status|0|-", "|RXN_TYPE|Reaction type|0|-",
                            "|RXN_FORM|Reaction form|0|-", "|STOIC|Reaction stoichiomerty|0|-",
                            "|REAC|List of reactants|0|-", "|PROD|List of products|0|-",
                            "|ESCALE|Equation Scale Factor|0|-", "|XTOL|Composition smoothing tolerance|0|-",
                            "|XTOL2|Composition smoothing tolerance squared|0|-", "|STOL|Salt smoothing tolerance|0|-",
                            "|ALOG|Log of composition smoothing tolerance|0|-",
                            "|DLOG|Inverse of Composition smoothing tolerance|0|-", "|R1ARRAY|~|0|-", "|R2ARRAY|~|0|-",
                            "|P1ARRAY|~|0|-", "|P2ARRAY|~|0|-", "|R1|~|0|-", "|R2|~|0|-", "|P1|~|0|-", "|P2|~|0|-",
                            "|GENARRAY|~|0|-", "|RXNSET|~|0|-"));
    EXPECT_STREQ(c->QX_DefaultDESCRIPTION(), "Structure CHEMISTRY\tV12");
    EXPECT_TRUE(c->ContainerDerivesFrom("structure chemistry\tv12"));
    EXPECT_FALSE(c->ContainerDerivesFrom("CHEMISTRY"));
    EXPECT_STREQ(c->STATUS.v(), "On");

    QX_CHEMISTRY& m = Make({"A"}, "1");
    EXPECT_EQ(status_, 0);
    EXPECT_STREQ(m.METHOD.v(), "NoLog");
    EXPECT_THAT(Members(m.METHOD.Valid()), ElementsAre("Log", "NoLog"));
    const testing_support::Pass pass = RunEquations(m);
    EXPECT_THAT(pass.problems, IsEmpty());
    EXPECT_EQ(pass.registered, 0);
    EXPECT_EQ(pass.written, 0);
    EXPECT_TRUE(ztv::ReadPrograms(m.HostEquations()).equations.empty());
}

// Reactions typed by hand over A, B, C, a salt S, a dissociating D and E in none:
//   1 Equil: A + 2 B = C;   2 salt: S = A + D + 2 B;   3 Dis: 0.5 D = 3 A, with C at 1.0000001
//   (no magnitude of 1 or 2 but the reaction's own), 0 for E listed nowhere;
// reaction 0 takes part in nothing it lists.
TEST_F(Chemistry, ReactantsAndProductsByMagnitudeAndTheReactionsOfEachComponent) {
    QX_CHEMISTRY& c = Make({"A", "B", "C", "S", "D", "E"}, "0,1,2,3", [](QX_CHEMISTRY& c) {
        Fix(c.RXN_TYPE(2), "salt");
        Fix(c.RXN_TYPE(3), "Dis");
        Fix(c.CTYPE("S"), "Salt");
        Fix(c.CTYPE("D"), "dis");
        Fix(c.CTYPE("A"), "Ion");
        Fix(c.REAC(0), "A");
        Fix(c.PROD(0), "C");
        Fix(c.STOIC(0, "A"), "-1");
        Fix(c.REAC(1), "A,B");
        Fix(c.PROD(1), "C");
        for (auto [i, v] : {std::pair{"A", "-1"}, {"B", "-2"}, {"C", "1"}}) Fix(c.STOIC(1, i), v);
        Fix(c.REAC(2), "S");
        Fix(c.PROD(2), "A,D,B");
        for (auto [i, v] : {std::pair{"S", "-1"}, {"A", "1"}, {"D", "1"}, {"B", "2"}}) Fix(c.STOIC(2, i), v);
        Fix(c.REAC(3), "D,C");
        Fix(c.PROD(3), "A");
        for (auto [i, v] : {std::pair{"D", "-0.5"}, {"A", "3"}, {"C", "1.0000001"}}) Fix(c.STOIC(3, i), v);
    });
    ASSERT_EQ(status_, 0);
    struct Row {
        int r;
        std::vector<std::string> r1, r2, p1, p2;
    };
    const Row rows[] = {
        {0, {"A"}, {}, {}, {}},
        {1, {"A"}, {"B"}, {"C"}, {}},
        {2, {}, {}, {"A"}, {"B"}},
        {3, {}, {}, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.r);
        EXPECT_THAT(Members(c.R1(row.r).v()), ElementsAreArray(row.r1));
        EXPECT_THAT(Members(c.R2(row.r).v()), ElementsAreArray(row.r2));
        EXPECT_THAT(Members(c.P1(row.r).v()), ElementsAreArray(row.p1));
        EXPECT_THAT(Members(c.P2(row.r).v()), ElementsAreArray(row.p2));
    }
    // Membership, whatever the coefficient; never reaction 0.
    const std::pair<const char*, std::vector<std::string>> sets[] = {
        {"A", {"1", "2", "3"}}, {"B", {"1", "2"}}, {"C", {"1", "3"}}, {"S", {"2"}}, {"D", {"2", "3"}}, {"E", {}}};
    for (const auto& [i, reactions] : sets) EXPECT_THAT(Members(c.RXNSET(i).v()), ElementsAreArray(reactions)) << i;
    EXPECT_EQ(c.GENARRAY(3, "C").v(), 3);
    EXPECT_EQ(c.GENARRAY(0, "A").v(), 0);
    EXPECT_EQ(c.GENARRAY(1, "E").v(), 0);
    // The entries no rule writes keep their default, no text.
    EXPECT_EQ(c.R1ARRAY(2, "S").v() ? std::string(c.R1ARRAY(2, "S").v()) : "", "");
    EXPECT_STREQ(c.P1ARRAY(2, "A").v(), "A");

    // The unions themselves, the empty text of the entries no rule wrote among them; each call its own
    // value.
    QX_IntegerSetIter r(QX_SetValue(int32_t(2)));
    ASSERT_TRUE(r.Next());
    const QX_SetValue first = c.UnionFn00000000C4E70030(r);
    const QX_SetValue second = c.UnionFn00000000C4E70040(r);
    EXPECT_THAT(Members(first), ElementsAre("A", ""));
    EXPECT_THAT(Members(second), ElementsAre("", "B"));
}

// A name in a reaction that is no component takes no part, and nothing breaks.
TEST_F(Chemistry, NamesThatAreNoComponentsAreLeftOut) {
    QX_CHEMISTRY& c = Make({"A", "B"}, "1", [](QX_CHEMISTRY& c) {
        Fix(c.REAC(1), "A,GHOST");
        Fix(c.PROD(1), "B,PHANTOM");
        Fix(c.STOIC(1, "A"), "-1");
        Fix(c.STOIC(1, "B"), "1");
    });
    EXPECT_EQ(status_, 0);
    EXPECT_THAT(Members(c.R1(1).v()), ElementsAre("A"));
    EXPECT_THAT(Members(c.P1(1).v()), ElementsAre("B"));
    EXPECT_THAT(Members(c.RXNSET("A").v()), ElementsAre("1"));
}

// A coefficient changed between rounds moves its species from one derived set to the other: the
// entry the rule no longer writes is emptied, not left to feed the old set.
TEST_F(Chemistry, AChangedCoefficientMovesItsSpeciesBetweenTheSets) {
    QX_CHEMISTRY& c = Make({"A", "B"}, "1", [](QX_CHEMISTRY& c) {
        Fix(c.REAC(1), "A,B");
        Fix(c.STOIC(1, "A"), "-1");
        Fix(c.STOIC(1, "B"), "-2");
    });
    EXPECT_THAT(Members(c.R2(1).v()), ElementsAre("B"));
    Fix(c.STOIC(1, "B"), "-1");
    ASSERT_EQ(Settle(c), 0);
    EXPECT_THAT(Members(c.R1(1).v()), ElementsAre("A", "B"));
    EXPECT_THAT(Members(c.R2(1).v()), IsEmpty());
}

// The squared, logarithmic and inverse tolerances follow XTOL; one that is not positive leaves the
// logarithm and the inverse unassigned and fails the pass.
TEST_F(Chemistry, ValuesDerivedFromTheCompositionTolerance) {
    QX_CHEMISTRY& c = Make({"A"}, "");
    EXPECT_EQ(c.XTOL2.v(), 1.0000000000000001e-60);
    EXPECT_EQ(c.ALOG.v(), -69.07755278982137);
    EXPECT_EQ(c.DLOG.v(), 9.999999999999999e29);
    EXPECT_EQ(c.STOL.v(), 0.001);
    EXPECT_EQ(c.ESCALE.v(), 1.0);

    QX_CHEMISTRY& user = Make({"A"}, "", [](QX_CHEMISTRY& c) { Fix(c.XTOL, "0.001"); });
    EXPECT_EQ(status_, 0);
    EXPECT_EQ(user.XTOL2.v(), 0.001 * 0.001);
    EXPECT_EQ(user.ALOG.v(), std::log(0.001));
    EXPECT_EQ(user.DLOG.v(), 1.0 / 0.001);

    for (const char* bad : {"0", "-1"}) {
        QX_CHEMISTRY& m = Make({"A"}, "", [&](QX_CHEMISTRY& c) { Fix(c.XTOL, bad); });
        EXPECT_LT(status_, 0) << bad;
        EXPECT_THAT(ports_test::AssignmentsTo("ALOG"), IsEmpty()) << bad;
        EXPECT_THAT(ports_test::AssignmentsTo("DLOG"), IsEmpty()) << bad;
        EXPECT_TRUE(std::isfinite(m.XTOL2.v()));
    }
}

}  // namespace
