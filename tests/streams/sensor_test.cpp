// The stream sensor's object, members, sums and assignments: what it registers and with whom, the
// flash it asks for and the submodel it switches on over the options, the settings it hands that
// submodel, and the round in which the submodel is not there yet.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fixture.h"

using namespace streams_test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

extern "C" void* STRMSENSORPropertyInfo();

namespace {

// The ordinals of the log's assignments in the order they were made, each once.
std::vector<int32_t> Ordinals() {
    std::vector<int32_t> out;
    for (const ztv::Assignment& a : ztv::Recorder().assignments)
        if (out.empty() || out.back() != a.ordinal) out.push_back(a.ordinal);
    return out;
}

// The assignments of the log to a target and its attributes: "path.ATTRIBUTE=value@ordinal".
std::vector<std::string> To(const std::string& path) {
    std::vector<std::string> out;
    for (const std::string& a : testing_support::Assignments())
        if (a.starts_with(path + "=") || a.starts_with(path + ".")) out.push_back(a);
    return out;
}

TEST_F(SensorTest, RegistersItsMembersWithItselfOrWithItsOwner) {
    Make();
    const std::vector<std::string> own = testing_support::Registrations();
    ASSERT_EQ(own.size(), 119u);   // the base's component list, then the 118 members
    EXPECT_EQ(own[1], "|GLOBALTIMESCALER|Seconds per model time unit|0|-");
    EXPECT_EQ(own[2], "|F|~|0|-");
    EXPECT_EQ(own[8], "|Z|~|0|-");
    EXPECT_EQ(own[9], "|TIMESCALER|~|0|-");
    EXPECT_EQ(own[17], "|UOM|UOM parameter for some procedures, 1 = metric, 2 = US|0|-");
    EXPECT_EQ(own[102], "|MWV|Vapor molar weight |0|-");
    EXPECT_EQ(own[106], "|SOLMODE|~|0|-");
    // Each index set just before the array it sizes.
    const char* arrays[] = {"PVAP", "PLIQ", "PLIQW", "PFLASH2", "PFLASH2W", "PFLASH3"};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(own[107 + 2 * k], "|QX_" + std::string(arrays[k]) + "_SET1|~|0|-");
        EXPECT_EQ(own[108 + 2 * k], "|" + std::string(arrays[k]) + "|~|0|-");
    }

    ztv::ClearLog();
    QX_Containable flowsheet;
    QX_GENERICMODEL owner(true, nullptr);
    owner.HostAttach(&flowsheet, "STREAM");
    {
        QX_STRMSENSOR held(true, &owner);
        const std::vector<std::string> registered = testing_support::Registrations();
        ASSERT_GE(registered.size(), 118u);
        // The 118 members, last, each with the owner.
        EXPECT_TRUE(std::ranges::all_of(registered.end() - 118, registered.end(), [](const std::string& r) {
            return r.starts_with("STREAM|");
        }));
        EXPECT_EQ(registered.back(), "STREAM|PFLASH3|~|0|-");
        QX_STRMSENSOR unregistered(false, &owner);
        EXPECT_EQ(unregistered.ownerContainer, &owner);
        EXPECT_EQ(testing_support::Registrations().size(), registered.size());
    }
}

TEST_F(SensorTest, IdentityFactoryAndPropertyRecord) {
    QX_STRMSENSOR& s = Make();
    EXPECT_STREQ(QX_STRMSENSOR::QX_ContainerId(), "Model STRMSENSOR\tV12");
    EXPECT_STREQ(s.QX_DefaultDESCRIPTION(), "Model STRMSENSOR\tV12");
    EXPECT_TRUE(s.ContainerDerivesFrom("model strmsensor\tv12"));
    EXPECT_FALSE(s.ContainerDerivesFrom("Model PROPS_FLASH2\tV12"));
    EXPECT_FALSE(s.ContainerDerivesFrom(nullptr));
    EXPECT_EQ(s.ownerContainer, nullptr);
    EXPECT_EQ(&*s, &s);
    EXPECT_EQ(s.Residuals(nullptr, 0, 0), 0);
    EXPECT_EQ(s.Jacobian(nullptr, 0, 0), 0);
    void* record = STRMSENSORPropertyInfo();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(STRMSENSORPropertyInfo(), record);
    uint64_t word;
    std::memcpy(&word, record, sizeof word);
    EXPECT_EQ(word, 0u);
}

// The streams' arrays of sensors make complete sensors with no owner; a replaceable member over the
// sensor makes one as its default and names its type, as a reference over it does.
TEST_F(SensorTest, ArraysAndMembersOverTheSensor) {
    {
        QX_ARRAY_I<QX_STRMSENSOR, QX_STRMSENSOR> sensors;
        QX_INTEGERSET keys;
        keys.HostSetContents(QX_IntSetValue(1, 2));
        sensors.SetDim(keys);
        ASSERT_NE(sensors.Find(2), nullptr);
        QX_STRMSENSOR& second = sensors(2);
        EXPECT_EQ(second.ownerContainer, nullptr);
        EXPECT_EQ(&Child(second, "PFLASH3"), &second.PFLASH3);
        EXPECT_EQ(Child(second, "GLOBALTIMESCALER").HostDescription(), std::string("Seconds per model time unit"));
    }
    QX_Virtual<QX_STRMSENSOR> replaceable;
    EXPECT_STREQ(replaceable.VirtualBaseType(), "Model STRMSENSOR\tV12");
    EXPECT_STREQ(QX_External<QX_STRMSENSOR>().ExternalTypeName(), "Model STRMSENSOR\tV12");
    QX_Type* made = replaceable.NewDefaultVirtual();
    ASSERT_NE(dynamic_cast<QX_STRMSENSOR*>(made), nullptr);
    EXPECT_EQ(dynamic_cast<QX_STRMSENSOR*>(made)->ownerContainer, nullptr);
    // It comes with no reference of its own: the holder's is the one to give back.
    made->AddRef();
    made->Release();
}

// The cumulative sums and the three of the mixture's molar weight, over the components.
TEST_F(SensorTest, SumsOverTheComponents) {
    QX_STRMSENSOR& s = Make();
    ASSERT_EQ(Settle(s, {}), 0);
    EXPECT_EQ(s.Sigma000000000B2E0A00(), 0.0);
    EXPECT_EQ(s.Sigma000000000B2E0B00(), 0.0);

    ASSERT_EQ(Settle(s, {"a", "b"}), 0);
    Set(s.FCCUM("a"), 1.5);
    Set(s.FCCUM("b"), 2.5);
    Set(s.FMCCUM("a"), 10.0);
    Set(s.FMCCUM("b"), 0.25);
    Set(stream_->MWC("a"), 18.0);
    Set(stream_->MWC("b"), 44.0);
    Set(stream_->Z("a"), 0.25);
    Set(stream_->Z("b"), 0.75);
    EXPECT_EQ(s.Sigma000000000B2E0A00(), 4.0);
    EXPECT_EQ(s.Sigma000000000B2E0A40(), 10.25);
    EXPECT_EQ(s.Sigma000000000B2E0A80(), 37.5);
    EXPECT_EQ(s.Sigma000000000B2E0AC0(), 37.5);
    EXPECT_EQ(s.Sigma000000000B2E0B00(), 37.5);
}

// Everything the assignments give, numbered 1 to 66 in order, with the polymer settings the active
// flash receives.
TEST_F(SensorTest, AssignmentsInOrderWithTheSettingsOfTheActiveFlash) {
    QX_STRMSENSOR& s = Make();
    Option(s.PROPERTYLIST, "Entropy");
    Option(s.CALCPHASEPROPS, "Yes");
    Option(s.POLYMER_IN_STREAM, "Yes");
    Option(s.SEGMENTS, "SEG-A|SEG-B");
    ASSERT_EQ(Settle(s, {"W", "X", "Y", "Z"}), 0);

    // The sensor's, in order: the two-phase case's flash basis and polymer pair after 53, then the
    // second filling of the index sets; the submodel's own follow.
    std::vector<int32_t> expected;
    for (int32_t n = 1; n <= 54; ++n) expected.push_back(n);
    for (int32_t n : {61, 62, 2, 3, 4, 5, 6, 7}) expected.push_back(n);
    const std::vector<int32_t> ordinals = Ordinals();
    ASSERT_GT(ordinals.size(), expected.size());
    EXPECT_THAT(std::vector<int32_t>(ordinals.begin(), ordinals.begin() + expected.size()), ElementsAreArray(expected));
    EXPECT_THAT(To("DOFLASH"), ElementsAre("DOFLASH.VALUE=true@53"));
    EXPECT_THAT(To("CALCPHASEPROPS"), ElementsAre("CALCPHASEPROPS.VALUE=\"No\"@10"));
    EXPECT_THAT(To("UOM"), ElementsAre("UOM.VALUE=1@13"));
    EXPECT_THAT(To("D86T"), ElementsAre("D86T.UPPER=1e+37@14"));
    EXPECT_THAT(To("VISCL2"), ElementsAre("VISCL2.LOWER=-1.0@20"));
    EXPECT_THAT(To("KL2"), ElementsAre("KL2.LOWER=-1.0@30"));
    EXPECT_THAT(To("FCCUM(\"W\")"), ElementsAre("FCCUM(\"W\").SPEC=spec:2@31", "FCCUM(\"W\").VALUE=0@32",
                                                "FCCUM(\"W\").UPPER=1e+20@33"));
    EXPECT_THAT(To("FVCUM"), ElementsAre("FVCUM.SPEC=spec:2@41", "FVCUM.VALUE=0@42", "FVCUM.UPPER=1e+20@43"));
    EXPECT_THAT(To("X2(\"Z\")"), ElementsAre("X2(\"Z\").VALUE=0.25@52"));
    EXPECT_THAT(To("TRUE_S(\"W\")"), ElementsAre("TRUE_S(\"W\").VALUE=0.25@46"));
    EXPECT_THAT(To("QX_PFLASH2_SET1"), ElementsAre("QX_PFLASH2_SET1.INDEXSET={1}@5", "QX_PFLASH2_SET1.INDEXSET={1}@5"));
    EXPECT_THAT(To("PFLASH2(1).FLASHBASIS"), ElementsAre("PFLASH2(1).FLASHBASIS.VALUE=\"ProcedurePH\"@54",
                                                         "PFLASH2(1).FLASHBASIS.VALUE=\"Equation\"@11"));
    EXPECT_THAT(To("PFLASH2(1).POLYMERPROP"), ElementsAre("PFLASH2(1).POLYMERPROP.VALUE=\"yes\"@61",
                                                          "PFLASH2(1).POLYMERPROP.VALUE=\"No\"@28"));
    EXPECT_THAT(To("PFLASH2(1).SEGMENTS"), ElementsAre("PFLASH2(1).SEGMENTS.VALUE={SEG-A,SEG-B}@62",
                                                       "PFLASH2(1).SEGMENTS.VALUE={}@29"));
    EXPECT_STREQ(s.PFLASH2(1).FLASHBASIS.v(), "ProcedurePH");
    EXPECT_STREQ(s.PFLASH2(1).POLYMERPROP.v(), "yes");
    EXPECT_EQ(s.PFLASH2(1).SEGMENTS.v().SetSize(), 2);
    EXPECT_EQ(s.VALIDPROPERTIES.v().SetSize(), 18);
    EXPECT_TRUE(s.VALIDPROPERTIES.v() >= "Specific Gravity (60/60 F)");
    EXPECT_EQ(s.TIMESCALER.v(), 3600.0);
    // Only the active flash's pair of the polymer block; no vapour submodel gets it.
    for (int32_t n : {57, 58, 59, 60, 63, 64, 65, 66})
        EXPECT_EQ(std::ranges::count(Ordinals(), n), 0) << n;
}

// DOFLASH and the index set it switches on, over the options; every other set stays empty.
TEST_F(SensorTest, TheOptionsChooseTheFlashAndItsSubmodel) {
    struct Case {
        const char* phases;
        const char* properties;   // '|' between names
        const char* calc;         // fixed when not null
        bool doflash;
        const char* set;          // the set that holds {1}, or null
    } cases[] = {
        {"Vapor-Liquid", "pH|Cetane Number", nullptr, false, nullptr},
        {"Vapor-Liquid", "pH|Entropy", nullptr, true, "QX_PFLASH2_SET1"},
        {"Vapor-Only", "Heat Capacity", nullptr, true, "QX_PVAP_SET1"},
        {"Liquid-Only", "Thermal Conductivity", nullptr, true, "QX_PLIQ_SET1"},
        {"Liquid-FreeWater", "Dynamic Viscosity", nullptr, true, "QX_PLIQW_SET1"},
        {"vapor-liquid-freewater", "Entropy", nullptr, true, "QX_PFLASH2W_SET1"},
        {"Vapor-Liquid-Liquid", "", "Yes", true, "QX_PFLASH3_SET1"},
        {"Vapor-Liquid-Liquid", "True Composition", "No", false, nullptr},
        {"Solid-Only", "Entropy", "Yes", true, nullptr},
    };
    const char* sets[] = {"QX_PVAP_SET1", "QX_PLIQ_SET1", "QX_PLIQW_SET1", "QX_PFLASH2_SET1", "QX_PFLASH2W_SET1",
                          "QX_PFLASH3_SET1"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.phases) + " / " + c.properties);
        ztv::ClearLog();
        QX_STRMSENSOR& s = Make();
        // Set as the host sets a text, in the letter case the user wrote.
        s.VALIDPHASES.SetFromText(QX_AttributeKind::Value, c.phases);
        s.VALIDPHASES.FixAttribute(QX_AttributeKind::Value);
        Option(s.PROPERTYLIST, c.properties);
        if (c.calc) Option(s.CALCPHASEPROPS, c.calc);
        ASSERT_EQ(Settle(s, {"A", "B"}), 0);
        EXPECT_EQ(s.DOFLASH.v(), c.doflash);
        int elements = 0;
        for (const char* set : sets) {
            auto& indexSet = dynamic_cast<QX_Set&>(Member(s, set));
            const bool on = c.set && std::strcmp(set, c.set) == 0;
            EXPECT_EQ(indexSet.v().SetSize(), on ? 1 : 0) << set;
            if (on) {
                EXPECT_EQ(indexSet.v().members()[0].number, 1);
            }
        }
        for (QX_Containable* child : s.HostChildren())
            if (dynamic_cast<QX_BASE_I*>(child)) elements += int(child->HostChildren().size());
        EXPECT_EQ(elements, c.set ? 1 : 0);
    }
}

// Asked for a flash for the first time, the sensor fills the index set only in its second filling:
// the flash basis and the polymer pair wait for the round in which the element exists, and touch
// nothing before.
TEST_F(SensorTest, FirstRoundSkipsTheSettingsOfASubmodelNotMadeYet) {
    QX_STRMSENSOR& s = Make();
    Option(s.PROPERTYLIST, "Heat Capacity");
    Option(s.CALCPHASEPROPS, "Yes");
    Option(s.POLYMER_IN_STREAM, "Yes");
    LinkGlobals(s);
    ports_test::SetComponents(s.m_ComponentList, {"A"});
    s.SetDims();
    ASSERT_EQ(s.ExecuteAssignments(1, 0), 0);
    EXPECT_THAT(To("QX_PFLASH2_SET1"),
                ElementsAre("QX_PFLASH2_SET1.INDEXSET={}@5", "QX_PFLASH2_SET1.INDEXSET={1}@5"));
    EXPECT_EQ(s.PFLASH2.Find(1), nullptr);
    for (int32_t n : {54, 61, 62}) EXPECT_EQ(std::ranges::count(Ordinals(), n), 0) << n;

    ztv::ClearAssignments();
    s.SetDims();
    ASSERT_NE(s.PFLASH2.Find(1), nullptr);
    ASSERT_EQ(s.ExecuteAssignments(1, 0), 0);
    for (int32_t n : {54, 61, 62}) EXPECT_EQ(std::ranges::count(Ordinals(), n), 1) << n;
    EXPECT_STREQ(s.PFLASH2(1).FLASHBASIS.v(), "ProcedurePH");
}

// Solid-only streams and a polymer stream of vapour only: no submodel is assigned anything.
TEST_F(SensorTest, NoSubmodelSettingsWithoutASubmodelThatTakesThem) {
    for (const char* phases : {"Vapor-Only", "Solid-Only"}) {
        SCOPED_TRACE(phases);
        ztv::ClearLog();
        QX_STRMSENSOR& s = Make();
        Option(s.VALIDPHASES, phases);
        Option(s.CALCPHASEPROPS, "Yes");
        Option(s.POLYMER_IN_STREAM, "Yes");
        ASSERT_EQ(Settle(s, {"A"}), 0);
        for (int32_t n = 54; n <= 66; ++n) EXPECT_EQ(std::ranges::count(Ordinals(), n), 0) << n;
    }
}

}  // namespace
