// The exchange port: its globals, solid substreams and particle size distributions.
#include <gtest/gtest.h>

#include "fixture.h"

using testing_support::Assignments;
using testing_support::Registrations;
using ::testing::ElementsAre;

namespace {

class ExchangePort : public ports_test::PortTest {
protected:
    void SetUp() override {
        PortTest::SetUp();
        port_ = std::make_unique<QX_TVPORT>();
        LinkGlobals(*port_);
    }
    void TearDown() override {
        // The port goes before the base class drops the objects its globals link to.
        port_.reset();
        PortTest::TearDown();
    }
    // A value the user gave a global: it wins over the port's own default.
    void Fix(const std::string& global, const char* value) {
        // LinkGlobals must have run, since the name is looked up among the linked objects, and
        // Settle must still be to come: it is the fixed mark that keeps the port's own assignment
        // from replacing the value.
        auto& g = Global<QX_VarParam>(global);
        ASSERT_TRUE(g.SetFromText(QX_AttributeKind::Value, value)) << global;
        g.FixAttribute(QX_AttributeKind::Value);
    }
    // The assignments after those of the reverse-flow port it derives from, as "ordinal" or "ordinal/pass".
    std::vector<std::string> OwnOrdinals() const {
        std::vector<std::string> out;
        bool own = false;
        for (const ztv::Assignment& a : ztv::Recorder().assignments) {
            if (own) out.push_back(std::to_string(a.ordinal) + (a.pass ? "/" + std::to_string(*a.pass) : ""));
            // The lower bound of F is the last assignment of the reverse-flow port and so marks
            // the boundary. The flag is set after the push, which leaves the marker itself out.
            if (ztv::PathOf(a.target) == "F" && a.attribute == "LOWER") own = true;
        }
        return out;
    }
    std::unique_ptr<QX_TVPORT> port_;
};

TEST_F(ExchangePort, GlobalsRegisterFirstThenTheSubstreamMembers) {
    // SetUp has already built a port, whose registrations would otherwise stand in front of these.
    ztv::ClearLog();
    QX_TVPORT port;
    const std::vector<std::string> r = Registrations();
    // The parent accounts for 32: 7 of the main port, 4 + 1 of the material ports, 16 for polymers
    // and 4 for reverse flow. Own members start at index 32, with 21 globals up to index 52.
    ASSERT_EQ(r.size(), 32u + 55u);
    EXPECT_EQ(r[32], "|CAUSR1COMPS|Components with CAUSR1 attribute|0|-");
    EXPECT_EQ(r[38], "|CAUSRATTS|~|0|-");
    EXPECT_EQ(r[45], "|NINTERVALSCI|Number of intervals for CI substreams|0|-");
    EXPECT_EQ(r[52], "|ULTANALCOMPS|Components with ULTANAL attribute|0|-");
    EXPECT_THAT(std::vector<std::string>(r.begin() + 53, r.begin() + 67),
                ElementsAre("|NCSOLIDS|~|0|-", "|CISOLIDS|~|0|-", "|NCSOLID|~|0|-", "|CISOLID|~|0|-", "|PSDCI|~|0|-",
                            "|PSDNC|~|0|-", "|T_NC|Temperature|0|-", "|FM_NC|Mass flow rate|0|-",
                            "|ZM_NC|Mass fractions|0|-", "|VM_NC|Mass specific volume|0|-",
                            "|HM_NC|Mass specific enthalpy|0|-", "|QX_PSD_NC_SET2|~|0|-",
                            "|PSD_NC|PSD weight fractions|0|-", "|PROXANAL|PROXANAL|0|-"));
    EXPECT_EQ(r.back(), "|CAUSRE|CAUSRE attributes|0|-");
    for (size_t i = 32; i < 53; ++i) EXPECT_EQ(ztv::Recorder().registrations[i].registrar, "QX_GlobalBase") << r[i];
    EXPECT_TRUE(ztv::CheckMemberOrder(port).empty());
    EXPECT_TRUE(port.ContainerDerivesFrom("Port MATERIALPORTRPREV\tV12"));
}

TEST_F(ExchangePort, GlobalDefaultsOnceThenIndexSetsInBothPassesAroundTheSubstreams) {
    port_->NCSOLID.HostSetContents(QX_IntSetValue(1, 1));
    port_->PSDNC.SetFromText(QX_AttributeKind::Value, "1");
    EXPECT_EQ(Settle(*port_), 0);
    std::vector<std::string> expected;
    // One statement per global gives 21. The index sets (22, 23) run in pass 0, before the
    // substream statements, and again in pass 1 after them. Ordinal 27 comes ten times, once per
    // PSD_NC element: one substream, one PSD, ten intervals.
    for (int k = 1; k <= 21; ++k) expected.push_back(std::to_string(k));
    for (const char* k : {"22/0", "23/0", "24", "25"}) expected.push_back(k);
    for (int k = 0; k < 10; ++k) expected.push_back("27");
    for (const char* k : {"22/1", "23/1"}) expected.push_back(k);
    EXPECT_EQ(OwnOrdinals(), expected);
    EXPECT_EQ(Global<QX_STRINGSET>("GENANALATTS").v().SetSize(), 20);
    EXPECT_EQ(Global<QX_INTEGERPARAMETER>("NINTERVALSCI").v(), 10);
    EXPECT_EQ(port_->T_NC(1).Upper(), 9726.85);
    EXPECT_EQ(port_->T_NC(1).Lower(), -253.15);
    // The attribute arrays stay empty while the globals name no components.
    for (QX_BASE_ISS* a : {&port_->PROXANAL, &port_->GENANAL, &port_->CAUSR1, &port_->CAUSRE}) EXPECT_EQ(a->Count(), 0);
    // CISOLID was left empty, so T_CI has no elements.
    EXPECT_EQ(port_->T_CI.Count(), 0);
}

TEST_F(ExchangePort, PsdIntervalsAreThePsdCountTimesTheIntervalCount) {
    struct Case {
        const char* psd;
        const char* intervals;   // the user's value of the global; null keeps the port's 10
        int members;
        double weight;
    };
    // The start weight is one over the interval count, not over the members: 2 PSDs of 4 intervals
    // make 8 members of 0.25, so each PSD sums to 1.
    const Case cases[] = {{"0", nullptr, 0, 0}, {"1", nullptr, 10, 0.1}, {"2", nullptr, 20, 0.1}, {"2", "4", 8, 0.25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.psd) + " x " + (c.intervals ? c.intervals : "10"));
        // Each case gets a new port and an empty name table, so a value fixed for one case does
        // not reach the next. Fix has to stand between LinkGlobals and Settle.
        port_ = std::make_unique<QX_TVPORT>();
        globals_.clear();
        owned_.clear();
        LinkGlobals(*port_);
        if (c.intervals) Fix("NINTERVALSNC", c.intervals);
        port_->NCSOLID.HostSetContents(QX_IntSetValue(1, 2));
        port_->PSDNC.SetFromText(QX_AttributeKind::Value, c.psd);
        port_->PSDCI.SetFromText(QX_AttributeKind::Value, "0");   // the host's own count is 1
        EXPECT_EQ(Settle(*port_), 0);
        EXPECT_EQ(port_->QX_PSD_NC_SET2.v().SetSize(), c.members);
        EXPECT_EQ(port_->PSD_NC.Count(), 2 * c.members);
        if (c.members) {
            EXPECT_EQ(port_->PSD_NC(2, c.members).v(), c.weight);
        }
        EXPECT_EQ(port_->QX_PSD_CI_SET2.v().SetSize(), 0);
    }
}

TEST_F(ExchangePort, ProductsItCannotBuildAreRefusedNotWrapped) {
    struct Case {
        const char* psd;
        const char* intervals;
    };
    // Negative factors (also two of them, whose product is positive), and products beyond the cap
    // that wrap around in 32 bits: 100000 x 100000 would read as 1410065408.
    const Case cases[] = {{"-1", nullptr}, {"-2", "-5"}, {"100000", "100000"}, {"2147483647", nullptr}};
    // The last row uses the port's ten intervals: 2147483647 * 10 would wrap to -10.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.psd) + " x " + (c.intervals ? c.intervals : "10"));
        port_ = std::make_unique<QX_TVPORT>();
        globals_.clear();
        owned_.clear();
        LinkGlobals(*port_);
        if (c.intervals) Fix("NINTERVALSCI", c.intervals);
        port_->CISOLID.HostSetContents(QX_IntSetValue(1, 1));
        port_->PSDCI.SetFromText(QX_AttributeKind::Value, c.psd);
        port_->PSDNC.SetFromText(QX_AttributeKind::Value, "0");   // the host's own count is 1
        // The refusal sets the status but does not stop the port's other assignments: the PSD set
        // stays empty, while the limits of T_CI are still given below.
        EXPECT_EQ(Settle(*port_), tessel::ports::kCountOutOfRange);
        EXPECT_EQ(port_->QX_PSD_CI_SET2.v().SetSize(), 0);
        EXPECT_EQ(port_->PSD_CI.Count(), 0);
        EXPECT_TRUE(ports_test::AssignmentsTo("PSD_CI").empty());
        // The other kind is unaffected.
        EXPECT_EQ(port_->QX_PSD_NC_SET2.v().SetSize(), 0);
        EXPECT_EQ(port_->T_CI(1).Upper(), 9726.85);
    }
}

TEST_F(ExchangePort, SubstreamCompositionsStartEvenOverTheirOwnLists) {
    ports_test::SetComponents(port_->NCSOLIDS, {"C1", "C2", "C3", "C4"});
    ports_test::SetComponents(port_->CISOLIDS, {"K"});
    port_->NCSOLID.HostSetContents(QX_IntSetValue(1, 2));
    port_->CISOLID.HostSetContents(QX_IntSetValue(3, 3));
    Fix("PROXANALCOMPS", "C2");
    Fix("CAUSR2COMPS", "K,X");
    EXPECT_EQ(Settle(*port_), 0);
    // Two substreams of four components give 8 elements starting at 1/4 each. The CI substream is
    // addressed by its set member 3, not by a position, and its single component starts at 1.
    EXPECT_EQ(port_->ZM_NC.Count(), 8);
    EXPECT_EQ(port_->ZM_NC(2, "C4").v(), 0.25);
    EXPECT_EQ(port_->Z_CI(3, "K").v(), 1.0);
    // The factors are substreams, components named by the global, and attributes. X counts for
    // CAUSR2 although neither component list has it; CAUSR1 is empty because its global names no
    // component.
    EXPECT_EQ(port_->PROXANAL.Count(), 2 * 1 * 4);
    EXPECT_EQ(port_->CAUSR2.Count(), 1 * 2 * 10);
    EXPECT_EQ(port_->CAUSR1.Count(), 0);
    EXPECT_THAT(ports_test::AssignmentsTo("T_CI"), ElementsAre("T_CI(3).UPPER=9726.85@28", "T_CI(3).LOWER=-253.15@29"));
}

// The ports outside the material family add no equation either.
TEST_F(ExchangePort, NoneOfTheOtherPortsAddsAnEquation) {
    std::vector<std::unique_ptr<QX_PortTypeEx>> ports;
    ports.emplace_back(new QX_SOLIDPORT);
    ports.emplace_back(new QX_MOLEFRACTIONPORT_SI);
    ports.emplace_back(new QX_TVPORT);
    for (auto& p : ports) {
        // The base's result is set to 2 for each port, so a port adding equations of its own would
        // give another number.
        stratum::TestHooks().setUpEquations = 2;
        stratum::TestHooks().jacPattern = 2;
        auto pass = testing_support::RunEquations(*p);
        EXPECT_EQ(pass.registered, 2) << p->QX_DefaultDESCRIPTION();
        EXPECT_EQ(pass.written, 2) << p->QX_DefaultDESCRIPTION();
        EXPECT_TRUE(testing_support::RegistrationCalls(*p).empty());
    }
}

}  // namespace
