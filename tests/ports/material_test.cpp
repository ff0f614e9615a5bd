// The material port family: members, identity, assignments and the absence of equations.
#include <gtest/gtest.h>

#include <functional>

#include "fixture.h"

using testing_support::Assignments;
using testing_support::Registrations;
using testing_support::RunEquations;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

class MaterialPorts : public ports_test::PortTest {};

// One row per type: how to make it, its identity, the members it registers after the main port's.
struct Family {
    const char* name;
    // Makes a fresh port that the caller owns; the tests put it in a unique_ptr.
    std::function<QX_PortTypeEx*()> make;
    // In registration order, since the comparison is element by element.
    std::vector<std::string> added;
    bool reverse;     // flow may run backwards
    bool limited;     // T bounded by the temperature limits
};

const std::vector<std::string> kPolymer = {
    "|SEGMENTS|~|0|-",   "|SITES|~|0|-",      "|ATTS|~|0|-",      "|SEGATTS|~|0|-",   "|SITEATTS|~|0|-",
    "|SITESEGATTS|~|0|-", "|CATATTS|~|0|-",   "|CATSITEATTS|~|0|-", "|POLSCALAR|~|0|-", "|POLSEG|~|0|-",
    "|POLSITE|~|0|-",    "|POLSITESEG|~|0|-", "|CATSCALAR|~|0|-", "|CATSITE|~|0|-",   "|RSET|~|0|-",
    "|W|~|0|-"};
const std::vector<std::string> kReverse = {"|AVREV|~|0|-", "|TREV|~|0|-", "|HREV|~|0|-", "|ZREV|~|0|-"};
const std::vector<std::string> kMaterial = {"|V|Molar Volume|0|-", "|T_MAX|Temperature upper limit (C)|0|-",
                                            "|T_MIN|Temperature lower limit (C)|0|-", "|AV|~|0|-"};
const std::string kExtra = "|EXTRA|Extra constraint variable for external condenser option in Vardel|0|-";

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

template <class P>
std::function<QX_PortTypeEx*()> Make() {
    return [] { return new P; };
}

// Each row joins the lists in the order of its derivation chain: MATERIALPORTRPREV takes the
// material members, SLIP, the polymer members and then the reverse ones. The temperature limits
// come with the material members, so the mole fraction port is the one row without them.
std::vector<Family> Families() {
    return {
        {"MOLEFRACTIONPORT", Make<QX_MOLEFRACTIONPORT>(), {"|V|Molar Volume|0|-"}, false, false},
        {"MATERIALPORT", Make<QX_MATERIALPORT>(), kMaterial, false, true},
        {"MATERIALPORTR", Make<QX_MATERIALPORTR>(), Join({kMaterial, {"|SLIP|~|0|-"}}), false, true},
        {"MATERIALPORTRP", Make<QX_MATERIALPORTRP>(), Join({kMaterial, {"|SLIP|~|0|-"}, kPolymer}), false, true},
        {"MATERIALPORTRPREV", Make<QX_MATERIALPORTRPREV>(), Join({kMaterial, {"|SLIP|~|0|-"}, kPolymer, kReverse}), true,
         true},
        {"MATERIALPORTRREV", Make<QX_MATERIALPORTRREV>(), Join({kMaterial, {"|SLIP|~|0|-"}, kReverse}), true, true},
        {"MATERIALPORTREV", Make<QX_MATERIALPORTREV>(), Join({kMaterial, kReverse}), true, true},
        {"MATERIALPORT_EXT", Make<QX_MATERIALPORT_EXT>(), Join({kMaterial, {kExtra}}), false, true},
        {"MATERIALPORTREV_EXT", Make<QX_MATERIALPORTREV_EXT>(), Join({kMaterial, kReverse, {kExtra}}), true, true},
    };
}

TEST_F(MaterialPorts, EachTypeRegistersTheMainPortsMembersThenItsOwnInItself) {
    const std::vector<std::string> main = {"|ComponentList|Component list|0|-", "|IsConnected|Port is connected|0|-",
                                           "|F|Molar flow rate|0|-", "|Z|Mole fractions|0|-", "|T|Temperature|0|-",
                                           "|P|Pressure|0|-", "|H|Molar enthalpy|0|-"};
    for (const Family& f : Families()) {
        // Clearing first leaves only this port's registrations in the log; MATERIALPORTRREV, for
        // one, gives 7 + 4 + 1 + 4 = 16.
        ztv::ClearLog();
        std::unique_ptr<QX_PortTypeEx> port(f.make());
        EXPECT_THAT(Registrations(), ElementsAreArray(Join({main, f.added}))) << f.name;
        EXPECT_STREQ(port->QX_DefaultDESCRIPTION(), (std::string("Port ") + f.name + "\tV12").c_str());
        for (const ztv::Registration& r : ztv::Recorder().registrations)
            if (r.name == "T_MAX" || r.name == "T_MIN") {
                // Both limits are globals, which the global base class registers.
                EXPECT_EQ(r.registrar, "QX_GlobalBase") << f.name;
            }
        // No type of the family sets its own host port type: its holder does.
        for (const ztv::Registration& r : ztv::Recorder().registrations) EXPECT_FALSE(r.hostPortType) << f.name;
    }
}

TEST_F(MaterialPorts, DerivationFollowsTheChainIgnoringCase) {
    struct Case {
        const char* type;
        std::vector<const char*> derives, not_;
    };
    // The version belongs to the identity: MATERIALPORTR without it does not match, nor does null.
    // A similar name is no derivation either: MATERIALPORTREV does not derive from MATERIALPORTR,
    // and MATERIALPORTREV_EXT follows MATERIALPORTREV, not MATERIALPORT_EXT.
    const std::vector<Case> cases = {
        {"MATERIALPORTRP", {"port materialportr\tv12", "Port MAINPORT\tV12", "Port GENERICPORT\tV12"},
         {"Port MATERIALPORTREV\tV12", "Port MATERIALPORTR", nullptr}},
        {"MATERIALPORTRREV", {"port materialportr\tv12", "Port MOLEFRACTIONPORT\tV12"}, {"Port MATERIALPORTRP\tV12"}},
        {"MATERIALPORTREV", {"PORT MATERIALPORT\tV12"}, {"port materialportr\tv12", "Port SOLIDPORT\tV12"}},
        {"MATERIALPORTREV_EXT", {"Port MATERIALPORTREV\tV12"}, {"Port MATERIALPORT_EXT\tV12"}},
    };
    for (const Case& c : cases) {
        for (const Family& f : Families()) {
            // A case is tried on the row with the same name, so a new case needs its type in
            // Families().
            if (c.type != std::string(f.name)) continue;
            std::unique_ptr<QX_PortTypeEx> port(f.make());
            for (const char* id : c.derives) EXPECT_TRUE(port->ContainerDerivesFrom(id)) << c.type << " " << id;
            for (const char* id : c.not_) EXPECT_FALSE(port->ContainerDerivesFrom(id)) << c.type << " " << (id ? id : "null");
        }
    }
}

TEST_F(MaterialPorts, WorkedOrderOfTheReversePolymerPort) {
    QX_MATERIALPORTRPREV port;
    ports_test::SetComponents(port.m_ComponentList, {"A", "B", "C"});
    // Two members give the two elements W(1) and W(2) in the log.
    port.RSET.HostSetContents(QX_IntSetValue(1, 2));
    // Globals are linked before Settle because the bounds of T and TREV are taken from T_MAX and
    // T_MIN.
    LinkGlobals(port);
    EXPECT_EQ(Settle(port), 0);
    // Ordinals restart at 1 with each type in the chain that assigns: Z from the main port, T_MAX
    // to T.LOWER from the material port, then SLIP, W, and AVREV to F.LOWER from the reverse part.
    // The limits get their values at 1 and 2, before T takes its bounds from them at 4 and 5.
    EXPECT_THAT(Assignments(),
                ElementsAre("Z(\"A\").VALUE=0.3333333333333333@1", "Z(\"B\").VALUE=0.3333333333333333@1",
                            "Z(\"C\").VALUE=0.3333333333333333@1", "T_MAX.VALUE=9726.85@1", "T_MIN.VALUE=-253.15@2",
                            "AV.VALUE=1.0@3", "T.UPPER=9726.85@4", "T.LOWER=-253.15@5", "SLIP.VALUE=1.0@1",
                            "W(1).LOWER=-1@1", "W(2).LOWER=-1@1", "AVREV.VALUE=1.0@1", "TREV.UPPER=9726.85@2",
                            "TREV.LOWER=-253.15@3", "ZREV(\"A\").VALUE=0.3333333333333333@4",
                            "ZREV(\"B\").VALUE=0.3333333333333333@4", "ZREV(\"C\").VALUE=0.3333333333333333@4",
                            "F.LOWER=-1e+08@5"));
    EXPECT_EQ(port.W(2).Lower(), -1.0);
    EXPECT_EQ(port.ZREV("B").v(), 1.0 / 3);
}

TEST_F(MaterialPorts, BoundsAndStartValuesPerType) {
    for (const Family& f : Families()) {
        ztv::ClearLog();
        std::unique_ptr<QX_PortTypeEx> made(f.make());
        // A cast to a reference throws when it fails, so each row must derive from the mole
        // fraction port.
        auto& port = dynamic_cast<QX_MOLEFRACTIONPORT&>(*made);
        ports_test::SetComponents(port.m_ComponentList, {"A", "B", "C", "D"});
        LinkGlobals(port);
        ASSERT_EQ(Settle(port), 0) << f.name;
        // Without reverse flow the lower bound stays 0. The mole fraction port keeps the 5000 and
        // -246 bounds of T, having no global limits.
        EXPECT_EQ(port.F.Lower(), f.reverse ? -1e8 : 0.0) << f.name;
        EXPECT_EQ(port.T.Upper(), f.limited ? 9726.85 : 5000.0) << f.name;
        EXPECT_EQ(port.T.Lower(), f.limited ? -253.15 : -246.0) << f.name;
        // The main port's start value, once per component: a base's step runs once.
        EXPECT_EQ(ports_test::AssignmentsTo("Z(").size(), 4u) << f.name;
        EXPECT_EQ(port.Z("D").v(), 0.25) << f.name;
        // The cast gives null for types outside that branch, so these checks follow the derivation
        // without a flag in the table.
        if (auto* material = dynamic_cast<QX_MATERIALPORT*>(&port)) {
            EXPECT_EQ(material->AV.v(), 1.0) << f.name;
        }
        if (auto* r = dynamic_cast<QX_MATERIALPORTR*>(&port)) {
            EXPECT_EQ(r->SLIP.v(), 1.0) << f.name;
        }
        // The next port then gets new global objects, with nothing carried over from this one.
        globals_.clear();
        owned_.clear();
    }
}

TEST_F(MaterialPorts, LimitsTheGlobalsHoldBoundBothTemperatures) {
    // A user's value wins over the port's own assignment to the global.
    QX_MATERIALPORTREV port;
    LinkGlobals(port);
    auto& tmax = Global<QX_REALPARAMETER>("T_MAX");
    tmax.SetFromText(QX_AttributeKind::Value, "500");
    // The fixed mark makes 500 outlast the port's assignment of 9726.85 to T_MAX. T_MIN is left
    // unfixed, so the lower bound is still the port's -253.15.
    tmax.FixAttribute(QX_AttributeKind::Value);
    Settle(port);
    EXPECT_EQ(port.T.Upper(), 500.0);
    EXPECT_EQ(port.TREV.Upper(), 500.0);
    EXPECT_EQ(port.TREV.Lower(), -253.15);
    EXPECT_EQ(port.AVREV.v(), 1.0);
}

TEST_F(MaterialPorts, EmptyListsGiveNoElementsAndNoStartValues) {
    QX_MATERIALPORTRPREV port;
    LinkGlobals(port);
    Settle(port);
    EXPECT_EQ(port.Z.Count(), 0);
    EXPECT_EQ(port.ZREV.Count(), 0);
    EXPECT_EQ(port.W.Count(), 0);
    // The prefix Z also takes in ZREV.
    EXPECT_TRUE(ports_test::AssignmentsTo("Z").empty());
    EXPECT_TRUE(ports_test::AssignmentsTo("W").empty());
}

TEST_F(MaterialPorts, PolymerArraysFollowTheSetsTheHolderGives) {
    QX_MATERIALPORTRP port;
    LinkGlobals(port);
    port.SEGMENTS.HostSetContents(ports_test::Texts({"S1", "S2"}));
    port.SITES.HostSetContents(QX_IntSetValue(1, 3));
    port.SITESEGATTS.HostSetContents(ports_test::Texts({"X"}));
    port.CATSITEATTS.HostSetContents(ports_test::Texts({"Y", "Z"}));
    Settle(port);
    // POLSITESEG has 2 segments * 3 sites * 1 attribute = 6 elements, indexed in that order, and
    // CATSITE 3 sites * 2 attributes = 6. POLSCALAR gets none from the four sets filled here.
    EXPECT_EQ(port.POLSITESEG.Count(), 6);
    EXPECT_NE(port.POLSITESEG.Find("S2", 3, "X"), nullptr);
    EXPECT_EQ(port.CATSITE.Count(), 6);
    EXPECT_EQ(port.POLSCALAR.Count(), 0);
}

TEST_F(MaterialPorts, NoTypeAddsAnEquationAndABaseFailurePassesStraightBack) {
    for (const Family& f : Families()) {
        std::unique_ptr<QX_PortTypeEx> port(f.make());
        // The base reports 3 for both calls and the ports must hand it on unchanged, with no entry
        // in the pattern.
        stratum::TestHooks().setUpEquations = 3;
        stratum::TestHooks().jacPattern = 3;
        auto pass = RunEquations(*port, 11);
        EXPECT_EQ(pass.registered, 3) << f.name;
        EXPECT_EQ(pass.written, 3) << f.name;
        EXPECT_EQ(pass.patternEntries, 0) << f.name;
        EXPECT_TRUE(testing_support::RegistrationCalls(*port).empty()) << f.name;
        EXPECT_TRUE(testing_support::WritingCalls(*port).empty()) << f.name;
        // A negative result from the base is a failure and comes back as it is.
        stratum::TestHooks().setUpEquations = -7;
        EXPECT_EQ(ztv::RunSetUpEquations(*port), -7) << f.name;
    }
}

}  // namespace
