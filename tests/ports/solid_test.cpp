// The value readers and the solid port: component-list options fill its sets and its PSD.
#include <gtest/gtest.h>

#include <climits>

#include "fixture.h"

using testing_support::Registrations;
using ::testing::ElementsAre;

namespace {

// ---- value readers ---------------------------------------------------------------------------

KWValue IntegerSet(std::initializer_list<int> members) {
    KWValue set = QX_StrSetValue(nullptr);
    for (int m : members) set += int32_t(m);
    return set;
}

TEST(ValueReaders, FirstMemberTextOrIntegerAndNothingElse) {
    struct Case {
        const char* what;
        KWValue value;
        int asInt;
        double asReal;
        const char* asText;
    };
    const Case cases[] = {
        {"digits then letters", ports_test::Texts({"12abc", "9"}), 12, 12.0, "12abc"},
        {"no numeric prefix", ports_test::Texts({"abc"}), 0, 0.0, "abc"},
        {"an exponent", ports_test::Texts({"2.5e-3"}), 2, 0.0025, "2.5e-3"},
        {"blanks and a sign", ports_test::Texts({"  -3x"}), -3, -3.0, "  -3x"},
        {"an integer set", IntegerSet({7, 8}), 7, 7.0, "7"},
        {"an empty set", QX_StrSetValue(nullptr), 0, 0.0, ""},
        {"a text", KWValue::OfText("42"), 42, 42.0, "42"},
        {"an integer", KWValue::OfInteger(-5), -5, -5.0, "-5"},
        {"a real is never read", KWValue::OfReal(2.5), 0, 0.0, ""},
        {"nothing", KWValue(), 0, 0.0, ""},
        // Beyond the int range a text reads as the nearest end, never as an overflowed value.
        {"too large", ports_test::Texts({"99999999999"}), INT_MAX, 99999999999.0, "99999999999"},
        {"too small", ports_test::Texts({"-99999999999"}), INT_MIN, -99999999999.0, "-99999999999"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ValueAsInt(c.value), c.asInt) << c.what;
        EXPECT_EQ(ValueAsReal(c.value), c.asReal) << c.what;
        EXPECT_STREQ(ValueAsText(c.value), c.asText) << c.what;
    }
}

// ---- the solid port --------------------------------------------------------------------------

class SolidPort : public ports_test::PortTest {
protected:
    void SetUp() override {
        PortTest::SetUp();
        port_ = std::make_unique<QX_SOLIDPORT>();
        ports_test::SetComponents(port_->m_ComponentList, {"A", "B", "C", "D"});
    }
    void TearDown() override {
        port_.reset();
        PortTest::TearDown();
    }
    void Option(const char* name, const KWValue& value) { port_->m_ComponentList.Options().HostSetOption(name, value); }
    // A PSD named PSD1 for the substream NCPS with its interval count.
    void NamePsd(const KWValue& intervals) {
        port_->SUBSTREAMNAME.SetFromText(QX_AttributeKind::Value, "NCPS");
        Option("NCPS_PSDNAME", ports_test::Texts({"PSD1"}));
        Option("PSD1_INTERVALS", intervals);
    }
    static std::vector<int> Members(const QX_Set& set) {
        std::vector<int> out;
        for (const auto& m : set.v().members()) out.push_back(m.number);
        return out;
    }
    std::unique_ptr<QX_SOLIDPORT> port_;
};

TEST_F(SolidPort, RegistersIndexSetsJustBeforeTheirArrays) {
    const std::vector<std::string> r = Registrations();
    ASSERT_EQ(r.size(), 55u);   // the mole-fraction port's eight, then 47
    EXPECT_EQ(r[7], "|V|Molar Volume|0|-");
    EXPECT_THAT(std::vector<std::string>(r.begin() + 8, r.begin() + 24),
                ElementsAre("|SUBSTREAMTYPE|Substream type|0|-", "|SUBSTREAMNAME|Substream Name|0|-",
                            "|FM|Mass flow rate for SubstreamType=NC|0|-", "|ZM|Mass fractions for SubstreamType=NC|0|-",
                            "|VM|Mass specific volume for SubstreamType=NC|0|-",
                            "|HM|Mass specific enthalpy for SubstreamType=NC|0|-", "|PSDNAME|Name of the PSD|0|-",
                            "|NINTERVALS|Number of PSD intervals|0|-", "|INTERVALS|~|0|-", "|INTERVALS1|~|0|-",
                            "|SIZES|PSD size range|0|-", "|PSDZW|PSD weight fractions|0|-",
                            "|CAUSRELEMENTS|Names of Comp. Attr. Elements|0|-", "|QX_CAUSR1_SET1|~|0|-",
                            "|CAUSR1|CAUSR1|0|-", "|QX_CAUSR2_SET1|~|0|-"));
    EXPECT_THAT(std::vector<std::string>(r.begin() + 39, r.end()),
                ElementsAre("|QX_CAUSRE_SET1|~|0|-", "|CAUSRE|CAUSRE|0|-", "|QX_CACLASS0_SET1|~|0|-",
                            "|CACLASS0|CACLASS0|0|-", "|QX_PROXANAL_SET1|~|0|-", "|QX_PROXANAL_SET2|~|0|-",
                            "|PROXANAL|PROXANAL|0|-", "|QX_ULTANAL_SET1|~|0|-", "|QX_ULTANAL_SET2|~|0|-",
                            "|ULTANAL|ULTANAL|0|-", "|QX_SULFANAL_SET1|~|0|-", "|QX_SULFANAL_SET2|~|0|-",
                            "|SULFANAL|SULFANAL|0|-", "|QX_GENANAL_SET1|~|0|-", "|QX_GENANAL_SET2|~|0|-",
                            "|GENANAL|GENANAL|0|-"));
    EXPECT_TRUE(port_->ContainerDerivesFrom("port molefractionport\tv12"));
    EXPECT_FALSE(port_->ContainerDerivesFrom("Port MATERIALPORT\tV12"));
}

TEST_F(SolidPort, OptionsNamingComponentsFillTheAttributeSetsInBothPasses) {
    const KWValue causr1 = ports_test::Texts({"X", "B", "D"});
    Option("CAUSR1", causr1);
    Option("PROXANAL", ports_test::Texts({"C"}));
    Option("SUBSTREAM-NAMES", ports_test::Texts({"NCPS", "CIPS"}));
    EXPECT_EQ(Settle(*port_), 0);
    EXPECT_THAT(ports_test::AssignmentsTo("QX_CAUSR1_SET1"),
                ElementsAre("QX_CAUSR1_SET1.INDEXSET={B,D}@1", "QX_CAUSR1_SET1.INDEXSET={B,D}@1"));
    EXPECT_EQ(port_->m_ComponentList.Options()("causr1").v(), QX_SetValue(causr1));   // the option stays
    EXPECT_EQ(port_->CAUSR1.Count(), 20);   // two components, ten elements
    EXPECT_EQ(port_->CAUSR1.Find("X", "ELEM1"), nullptr);
    EXPECT_NE(port_->CAUSR1.Find("D", "ELEM10"), nullptr);
    EXPECT_EQ(port_->PROXANAL.Count(), 4);
    EXPECT_EQ(port_->GENANAL.Count(), 0);
    EXPECT_EQ(port_->SUBSTREAMNAME.Valid().SetSize(), 2);
    EXPECT_EQ(port_->ZM("D").v(), 0.25);
    int passes[2] = {};
    for (const ztv::Assignment& a : ztv::Recorder().assignments)
        if (a.pass) ++passes[*a.pass];
    EXPECT_EQ(passes[0], 19);
    EXPECT_EQ(passes[1], 19);
}

TEST_F(SolidPort, WithoutAPsdNameThereAreNoIntervalsAndOneSize) {
    EXPECT_EQ(Settle(*port_), 0);
    EXPECT_STREQ(port_->PSDNAME.v(), "");
    EXPECT_EQ(port_->NINTERVALS.v(), 0);
    EXPECT_TRUE(Members(port_->INTERVALS).empty());
    EXPECT_THAT(Members(port_->INTERVALS1), ElementsAre(1));
    EXPECT_THAT(ports_test::AssignmentsTo("SIZES"), ElementsAre("SIZES(1).LOWER=0@27", "SIZES(1).UPPER=10@28"));
    EXPECT_EQ(port_->PSDZW.Count(), 0);
}

TEST_F(SolidPort, APsdNamedThroughTheSubstreamReadsItsIntervalsAndSizes) {
    NamePsd(ports_test::Texts({"5"}));
    for (int i = 1; i <= 6; ++i)
        Option(("PSD1_SIZEOFINTERVAL_" + std::to_string(i)).c_str(), ports_test::Texts({i == 6 ? "1e-3" : "2.5e-4"}));
    EXPECT_EQ(Settle(*port_), 0);
    EXPECT_STREQ(port_->PSDNAME.v(), "PSD1");
    EXPECT_EQ(port_->NINTERVALS.v(), 5);
    EXPECT_THAT(Members(port_->INTERVALS), ElementsAre(1, 2, 3, 4, 5));
    EXPECT_THAT(Members(port_->INTERVALS1), ElementsAre(1, 2, 3, 4, 5, 6));
    EXPECT_EQ(port_->PSDZW.Count(), 5);
    EXPECT_EQ(port_->SIZES(2).v(), 2.5e-4);
    EXPECT_EQ(port_->SIZES(6).v(), 1e-3);
    EXPECT_EQ(port_->SIZES(6).Upper(), 10.0);
    EXPECT_EQ(ports_test::AssignmentsTo("SIZES(6)").size(), 3u);
}

TEST_F(SolidPort, CountsItCannotBuildAreRefusedWithAStatus) {
    // Negative, beyond the cap, beyond the int range (read as its end), an integer member.
    for (const KWValue& intervals : {ports_test::Texts({"-3"}), ports_test::Texts({"1000001"}),
                                     ports_test::Texts({"99999999999"}), IntegerSet({-1})}) {
        NamePsd(intervals);
        EXPECT_EQ(Settle(*port_), tessel::ports::kCountOutOfRange);
        EXPECT_EQ(port_->NINTERVALS.v(), 0);
        EXPECT_TRUE(ports_test::AssignmentsTo("NINTERVALS.VALUE=").size() == 1u);   // only the 0
        EXPECT_TRUE(Members(port_->INTERVALS).empty());
        EXPECT_THAT(Members(port_->INTERVALS1), ElementsAre(1));
    }
    // A count the user fixed is checked as it stands.
    port_ = std::make_unique<QX_SOLIDPORT>();
    port_->NINTERVALS.SetFromText(QX_AttributeKind::Value, "2147483647");
    port_->NINTERVALS.FixAttribute(QX_AttributeKind::Value);
    EXPECT_EQ(Settle(*port_), tessel::ports::kCountOutOfRange);
    EXPECT_TRUE(Members(port_->INTERVALS).empty());
    EXPECT_THAT(Members(port_->INTERVALS1), ElementsAre(1));
    EXPECT_EQ(port_->SIZES.Count(), 1);
}

}  // namespace
