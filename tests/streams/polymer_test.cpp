// The polymer stream's object, members and assignments: what it registers, how its arrays are sized,
// which assignments each option setting makes, the polymer description it takes from its component
// list's options, the attribute scales, the distribution points, and the counts it refuses.
#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "fixture.h"

extern "C" void* POLYMERSTREAMPropertyInfo();

using namespace streams_test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

class PolymerStreamTest : public streams_test::PolymerStreams {};

// The stream's own assignments in the last round: from its first global default to the second filling
// of its last index set (its ports and submodels run theirs after it).
std::pair<size_t, size_t> OwnBlock() {
    const auto& all = ztv::Recorder().assignments;
    size_t first = all.size(), last = all.size();
    for (size_t i = 0; i < all.size(); ++i) {
        if (first == all.size() && all[i].ordinal == 1 && ztv::PathOf(all[i].target) == "ASEFLOW_SCALE") first = i;
        if (all[i].attribute == "INDEXSET" && all[i].ordinal == 56 && all[i].pass == 1) last = i;
    }
    if (first == all.size() || last == all.size() || last < first) return {0, 0};
    return {first, last + 1};
}
std::vector<const ztv::Assignment*> Own() {
    const auto [from, to] = OwnBlock();
    std::vector<const ztv::Assignment*> out;
    for (size_t i = from; i < to; ++i) out.push_back(&ztv::Recorder().assignments[i]);
    return out;
}

// The stream's own assignments to a target and its attributes: "path.ATTRIBUTE=value@ordinal".
std::vector<std::string> To(const std::string& path) {
    const auto [from, to] = OwnBlock();
    const std::vector<std::string> all = testing_support::Assignments();
    std::vector<std::string> out;
    for (size_t i = from; i < to; ++i) {
        const std::string& a = all[i];
        if (a.starts_with(path + "=") || a.starts_with(path + ".") || a.starts_with(path + "(")) out.push_back(a);
    }
    return out;
}

// The ordinals the stream used within [from, to], each once, ascending.
std::vector<int32_t> UsedWithin(int32_t from, int32_t to) {
    std::vector<int32_t> out;
    for (const ztv::Assignment* a : Own())
        if (a->ordinal >= from && a->ordinal <= to && std::ranges::find(out, a->ordinal) == out.end())
            out.push_back(a->ordinal);
    std::ranges::sort(out);
    return out;
}

// A set's members as texts (integers in decimal).
std::vector<std::string> Members(const KWValue& set) {
    std::vector<std::string> out;
    for (const auto& m : set.members()) out.push_back(m.isInteger ? std::to_string(m.number) : m.text);
    return out;
}

int Point(QX_POLYMERSTREAM& s, int i) {
    auto* p = static_cast<QX_INTEGERPARAMETER*>(s.RARRAY.Find(i));
    return p ? p->v() : -1;
}

TEST_F(PolymerStreamTest, RegistersItsMembersInOrderWithTheirPortTypes) {
    QX_POLYMERSTREAM& s = Make();
    const std::vector<std::string> all = testing_support::Registrations();
    ASSERT_GE(all.size(), 315u);
    // The type's 314 registrations come last, right after the base's component list.
    EXPECT_EQ(all[all.size() - 315], "|ComponentList|Component list|0|-");
    const std::vector<std::string> own(all.end() - 314, all.end());
    auto at = [&](const std::string& name) {
        return std::ranges::find_if(own, [&](const std::string& r) { return r.starts_with("|" + name + "|"); }) -
               own.begin();
    };
    EXPECT_EQ(own[0], "|ASEFLOW_SCALE|~|0|-");
    EXPECT_EQ(own[9], "|CIS_FLOW_SCALE|~|0|-");
    EXPECT_EQ(own[10], "|CISFLOW_SCALE|~|0|-");
    EXPECT_EQ(own[14], "|DISTTYPE|Distribution plot style: MWD or CLD|0|-");
    EXPECT_EQ(own[29], "|NPTSMWD|Number of points sampled in calculation of MWD|0|-");
    EXPECT_EQ(own[46], "|ZMOM_SCALE|~|0|-");
    EXPECT_EQ(own[47], "|IN_F|Input, (Optional)|4|1");
    EXPECT_EQ(own[48], "|OUT_P|Output, (Optional)|8|1");
    EXPECT_EQ(own[at("MWV")], "|MWV|Vapor molar weight |0|-");
    EXPECT_EQ(own[at("ASMWSEG")], "|ASMWSEG|Site aggregate average  segment MW|0|-");
    EXPECT_EQ(own[at("DSEFRAC")], "|DSEFRAC|Site dissociated end Segment molefractions (0th)|0|-");
    EXPECT_EQ(own[313], "|N|DPN or MWN|0|-");
    EXPECT_EQ(std::ranges::count_if(own, [](const std::string& r) { return r.find("|~|") != std::string::npos; }), 96);

    // Each index set goes just before its array, though built just after it; RSET is an ordinary set.
    for (const char* array : {"PVAP", "PLIQ", "PLIQW", "PFLASH2", "PFLASH2W", "PFLASH3", "SSENSOR", "RARRAY"})
        EXPECT_EQ(at(std::string("QX_") + array + "_SET1") + 1, at(array)) << array;
    EXPECT_EQ(at("RSET") + 1, at("QX_RARRAY_SET1"));
    EXPECT_LT(static_cast<const void*>(&s.PVAP), static_cast<const void*>(&s.QX_PVAP_SET1));
    EXPECT_LT(static_cast<const void*>(&s.RARRAY), static_cast<const void*>(&s.QX_RARRAY_SET1));

    // Only the sensor array reaches its holder through an externals map.
    EXPECT_EQ(s.SSENSOR.HostExternalsMap(), "TSTREAM");
    for (QX_Containable* member : s.HostChildren())
        if (member != &s.SSENSOR) {
            EXPECT_EQ(member->HostExternalsMap(), "") << member->HostName();
        }

    // Built with an owner, every member registers with the owner; built unregistered, none does.
    ztv::ClearLog();
    QX_Containable flowsheet;
    QX_GENERICMODEL owner(true, nullptr);
    owner.HostAttach(&flowsheet, "BLOCK");
    {
        QX_POLYMERSTREAM held(true, &owner);
        const std::vector<std::string> registered = testing_support::Registrations();
        ASSERT_GE(registered.size(), 314u);
        EXPECT_TRUE(std::ranges::all_of(registered.end() - 314, registered.end(),
                                        [](const std::string& r) { return r.starts_with("BLOCK|"); }));
        auto withOwner = [] {
            return std::ranges::count_if(testing_support::Registrations(),
                                         [](const std::string& r) { return r.starts_with("BLOCK|"); });
        };
        const auto before = withOwner();
        QX_POLYMERSTREAM unregistered(false, &owner);
        EXPECT_EQ(unregistered.ownerContainer, &owner);
        EXPECT_EQ(withOwner(), before);
    }
}

TEST_F(PolymerStreamTest, IdentityFactoryAndPropertyRecord) {
    QX_POLYMERSTREAM& s = Make();
    EXPECT_STREQ(QX_POLYMERSTREAM::QX_ContainerId(), "Model POLYMERSTREAM\tV12");
    EXPECT_STREQ(s.QX_DefaultDESCRIPTION(), "Model POLYMERSTREAM\tV12");
    EXPECT_TRUE(s.ContainerDerivesFrom("model polymerstream\tv12"));
    EXPECT_FALSE(s.ContainerDerivesFrom("Model MATERIALSTREAM\tV12"));
    EXPECT_EQ(s.RefCount(), 1u);
    EXPECT_EQ(s.ownerContainer, nullptr);
    EXPECT_EQ(s.Residuals(nullptr, 0, 0), 0);
    EXPECT_EQ(s.Jacobian(nullptr, 0, 0), 0);
    EXPECT_NE(POLYMERSTREAMPropertyInfo(), nullptr);
    QX_Virtual<QX_POLYMERSTREAM> replaceable;
    EXPECT_STREQ(replaceable.VirtualBaseType(), "Model POLYMERSTREAM\tV12");
    EXPECT_STREQ(QX_External<QX_POLYMERSTREAM>().ExternalTypeName(), "Model POLYMERSTREAM\tV12");
}

// The script the host asks a stream for: its table, total and the list that answers for it.
TEST_F(PolymerStreamTest, CarriesTheReconcileScript) {
    const auto name = ztv::WideText("Reconcile");
    const unsigned short* text = QX_POLYMERSTREAM::StaticScript(name.data(), 0);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(Make().Script(name.data(), 0), text);
    std::string narrow;
    for (const unsigned short* c = text; *c; ++c) narrow += char(*c);
    const QX_Script* entry = nullptr;
    for (const QX_Script* e : ztv::ScriptEntries())
        if (e->Kind() == 0 && e->Text() == narrow) entry = e;
    ASSERT_NE(entry, nullptr);
    const char* const* table = entry->Table();
    EXPECT_STREQ(table[0], "Reconcile");
    std::vector<size_t> lengths;
    for (const char* const* line = table + 1; *line; ++line) lengths.push_back(std::strlen(*line));
    EXPECT_THAT(lengths, ElementsAre(10, 1, 19, 40, 27, 43, 36, 47, 38, 49, 46, 47, 38, 47, 40, 49, 48, 10, 7, 14));
    EXPECT_EQ(entry->Total(), 656);
    EXPECT_STREQ(table[2], "\n");
    EXPECT_STREQ(table[20], "End Function \n");
    EXPECT_EQ(entry[1].Kind(), -1);
    EXPECT_EQ(entry[1].Total(), 0);
    EXPECT_EQ(entry[1].Table(), table);
}

// The ordinals in the order the host receives them: the globals' defaults, the index sets (pass 0),
// the rest in source order, the index sets again (pass 1) last.
TEST_F(PolymerStreamTest, AssignsInOrdinalOrderWithTheIndexSetsFilledTwice) {
    QX_POLYMERSTREAM& s = Make();
    ASSERT_EQ(Settle(s, {"A", "B", "C", "D"}, {"SENSORACTIVE=Yes", "POLYMER_IN_STREAM=Yes"},
                     {{"Segments", {"S1"}}, {"SITES", {"2"}}, {"POLY-ATT", {"SSFLOW", "SZMOM"}}}),
              0);
    const std::vector<const ztv::Assignment*> own = Own();
    ASSERT_GT(own.size(), 64u);
    std::vector<int32_t> head, tail, middle;
    for (size_t i = 0; i < own.size(); ++i) {
        if (i < 56) head.push_back(own[i]->ordinal);
        else if (i >= own.size() - 8) tail.push_back(own[i]->ordinal);
        else middle.push_back(own[i]->ordinal);
    }
    std::vector<int32_t> first(56);
    for (int i = 0; i < 56; ++i) first[i] = i + 1;
    EXPECT_EQ(head, first);
    EXPECT_THAT(tail, ElementsAre(49, 50, 51, 52, 53, 54, 55, 56));
    EXPECT_EQ(own[48]->pass, 0);
    EXPECT_EQ(own.back()->pass, 1);
    EXPECT_TRUE(std::ranges::is_sorted(middle));
    EXPECT_GE(middle.front(), 57);
    EXPECT_EQ(middle.back(), 347);
    // Four components: 0.25 each at both ports.
    EXPECT_THAT(To("IN_F.Z"), ElementsAre("IN_F.Z(\"A\").VALUE=0.25@76", "IN_F.Z(\"B\").VALUE=0.25@76",
                                          "IN_F.Z(\"C\").VALUE=0.25@76", "IN_F.Z(\"D\").VALUE=0.25@76"));
    EXPECT_EQ(To("OUT_P.Z").size(), 4u);
    EXPECT_THAT(To("GLOBALMAX_SITES"), ElementsAre("GLOBALMAX_SITES.VALUE=1.0@22", "GLOBALMAX_SITES.SPEC=spec:1@23"));
}

// Which feed assignments (78 to 149) each inlet state and option setting makes.
TEST_F(PolymerStreamTest, FeedSpecificationsFollowTheInletAndTheOptions) {
    struct Case {
        std::vector<std::string> sets;
        std::vector<int32_t> used;
    } cases[] = {
        {{}, {79, 85, 86, 93, 94, 95, 96, 97, 98, 99, 101, 102, 104, 111, 135, 136, 140}},
        {{"PASSTHROUGH=Cut"}, {79, 85, 86, 93, 94, 95, 96, 97, 98, 99, 101, 102, 104, 107, 135, 136, 140}},
        {{"TOTFLOWSPEC=false"}, {79, 85, 86, 93, 94, 95, 96, 97, 98, 99, 101, 102, 104, 107, 135, 136, 140}},
        {{"VFR.SPEC=4"}, {79, 85, 86, 93, 94, 95, 96, 97, 98, 99, 101, 102, 104, 111, 140}},
        {{"FEEDSPEC=PV"}, {79, 85, 86, 93, 94, 95, 96, 97, 98, 99, 101, 102, 104, 111, 115, 116, 117, 118, 140}},
        {{"FEEDSPEC=TVm"}, {79, 85, 86, 93, 94, 95, 96, 97, 98, 99, 101, 102, 104, 111, 131, 132, 133, 134, 140}},
        {{"COMPBASIS=Mole-Conc"}, {79, 80, 85, 86, 93, 94, 95, 96, 97, 98, 99, 100, 101, 102, 104, 111, 135, 136, 143}},
        {{"FLOWBASIS=StdVol"},
         {79, 80, 85, 86, 93, 94, 95, 96, 97, 98, 99, 100, 101, 102, 104, 114, 135, 136, 140, 145}},
        {{"VALIDPHASES=Solid-Only"}, {79, 93, 94, 95, 96, 97, 98, 99, 101, 102, 111, 135, 136, 140}},
        {{"VALIDPHASES=Vapor-Liquid-Liquid"}, {79, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 101, 102, 106, 111, 135, 136, 140}},
        {{"ASSAYBLEND=true", "FEEDCOMPS=B"}, {78, 85, 86, 93, 94, 95, 96, 97, 98, 99, 101, 102, 104, 111, 135, 136, 140}},
        {{"IN_F.IsConnected=true"}, {93, 94, 98, 99, 101, 102, 107, 147}},
        {{"IN_F.IsConnected=true", "PDRIVEN=true"}, {93, 94, 98, 99, 101, 102, 107, 146}},
        {{"IN_F.IsConnected=true", "PDRIVEN=true", "OUT_P.IsConnected=true"}, {93, 94, 98, 99, 101, 102, 107, 147}},
        {{"IN_F.IsConnected=true", "PASSTHROUGH=Cut"}, {93, 94, 98, 99, 101, 102, 107, 135, 136, 149}},
        {{"IN_F.IsConnected=true", "PASSTHROUGH=Cut", "PDRIVEN=true"}, {93, 94, 98, 99, 101, 102, 107, 135, 136, 148}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.sets));
        QX_POLYMERSTREAM& s = Make();
        ASSERT_EQ(Settle(s, {"A", "B"}, c.sets), 0);
        EXPECT_EQ(UsedWithin(78, 149), c.used);
    }
    // The defaults at an open inlet: the feed's total and component flows and its state fixed.
    QX_POLYMERSTREAM& s = Make();
    ASSERT_EQ(Settle(s, {"A", "B"}), 0);
    EXPECT_THAT(To("FR"), ElementsAre("FR.SPEC=spec:4@111"));
    EXPECT_THAT(To("FCR"), ElementsAre("FCR(\"A\").SPEC=spec:4@140", "FCR(\"B\").SPEC=spec:4@140"));
    EXPECT_THAT(To("PFLASH2(1).FLASHBASIS"), ElementsAre("PFLASH2(1).FLASHBASIS.VALUE=\"Equation\"@104"));
    EXPECT_THAT(To("ZR"), ElementsAre("ZR(\"A\").VALUE=0.5@95", "ZR(\"B\").VALUE=0.5@95"));
}

// At most one forward property submodel, by the valid phases, and only at an open inlet; the sensor by
// its own switch. The chosen one, and the sensor, get the polymer settings when the stream carries
// polymer.
TEST_F(PolymerStreamTest, IndexSetsSwitchOneSubmodelAndItGetsThePolymerSettings) {
    struct Case {
        const char* phases;
        const char* array;   // null: none
        std::vector<int32_t> settings;
    } cases[] = {
        {"Vapor-Only", "PVAP", {334, 335}},
        {"Liquid-Only", "PLIQ", {336, 337}},
        {"Liquid-FreeWater", "PLIQW", {338, 339}},
        {"Vapor-Liquid", "PFLASH2", {340, 341}},
        {"Vapor-Liquid-FreeWater", "PFLASH2W", {342, 343}},
        {"Vapor-Liquid-Liquid", "PFLASH3", {344, 345}},
        {"Solid-Only", nullptr, {}},
    };
    for (const Case& c : cases)
        for (bool connected : {false, true})
            for (const char* polymer : {"Yes", "No"}) {
                SCOPED_TRACE(std::string(c.phases) + (connected ? " connected " : " open ") + polymer);
                QX_POLYMERSTREAM& s = Make();
                ASSERT_EQ(Settle(s, {"A", "B"},
                                 {std::string("VALIDPHASES=") + c.phases, "POLYMER_IN_STREAM=" + std::string(polymer),
                                  std::string("IN_F.IsConnected=") + (connected ? "true" : "false")},
                                 {{"Segments", {"S1", "S2"}}}),
                          0);
                const std::vector<std::pair<const char*, QX_KeyedBase*>> arrays = {
                    {"PVAP", &s.PVAP},       {"PLIQ", &s.PLIQ},         {"PLIQW", &s.PLIQW},
                    {"PFLASH2", &s.PFLASH2}, {"PFLASH2W", &s.PFLASH2W}, {"PFLASH3", &s.PFLASH3}};
                for (const auto& [name, array] : arrays)
                    EXPECT_EQ(array->Count(), !connected && c.array && std::string(name) == c.array ? 1 : 0) << name;
                EXPECT_EQ(s.SSENSOR.Count(), 0);
                const bool set = !connected && std::string(polymer) == "Yes";
                EXPECT_EQ(UsedWithin(334, 347), set ? c.settings : std::vector<int32_t>{});
                if (set && c.array) {
                    EXPECT_THAT(To(std::string(c.array) + "(1).SEGMENTS"),
                                ElementsAre(std::string(c.array) + "(1).SEGMENTS.VALUE={S1,S2}@" +
                                            std::to_string(c.settings[1])));
                }
            }

    // The sensor: its phases whenever it is on, its polymer settings when the stream carries polymer,
    // whatever the inlet.
    QX_POLYMERSTREAM& s = Make();
    ASSERT_EQ(Settle(s, {"A"}, {"SENSORACTIVE=Yes", "POLYMER_IN_STREAM=Yes", "IN_F.IsConnected=true"}), 0);
    EXPECT_EQ(s.SSENSOR.Count(), 1);
    EXPECT_EQ(UsedWithin(150, 150), std::vector<int32_t>{150});
    EXPECT_EQ(UsedWithin(334, 347), (std::vector<int32_t>{346, 347}));
    EXPECT_THAT(To("SSENSOR(1).POLYMER_IN_STREAM"), ElementsAre("SSENSOR(1).POLYMER_IN_STREAM.VALUE=\"yes\"@346"));
}

// Element 1 of an array whose index set this very call fills does not exist yet: the assignments to it
// are skipped, and the next round makes them.
TEST_F(PolymerStreamTest, ElementsTheSameCallSwitchesOnWaitForTheNextRound) {
    QX_POLYMERSTREAM& s = Make();
    host::SetComponents(s, ports_test::Texts({"A", "B"}));
    LinkGlobals(s);
    ASSERT_TRUE(host::ApplySet(s, "SENSORACTIVE=Yes"));
    ASSERT_TRUE(host::ApplySet(s, "POLYMER_IN_STREAM=Yes"));
    s.SetDims();
    ztv::ClearAssignments();
    EXPECT_EQ(s.ExecuteAssignments(1, 0), 0);
    EXPECT_EQ(s.PFLASH2.Count(), 0);
    EXPECT_EQ(s.SSENSOR.Count(), 0);
    EXPECT_THAT(UsedWithin(103, 106), IsEmpty());
    EXPECT_THAT(UsedWithin(150, 150), IsEmpty());
    EXPECT_THAT(UsedWithin(334, 347), IsEmpty());
    s.SetDims();
    ztv::ClearAssignments();
    EXPECT_EQ(s.ExecuteAssignments(1, 0), 0);
    EXPECT_EQ(UsedWithin(103, 106), std::vector<int32_t>{104});
    EXPECT_EQ(UsedWithin(150, 150), std::vector<int32_t>{150});
    EXPECT_EQ(UsedWithin(334, 347), (std::vector<int32_t>{340, 341, 346, 347}));
}

// The component list's options become the polymer description and the attribute sets, which size the
// attribute arrays; every scale of a selected attribute follows its global, a name no catalogue lists
// has an element but no scale, and the scales of names not selected are skipped.
TEST_F(PolymerStreamTest, ComponentOptionsBecomeTheAttributeSetsAndScales) {
    QX_POLYMERSTREAM& s = Make();
    ASSERT_EQ(Settle(s, {"A"}, {"ZMOM_SCALE=5.0"},
                     {{"Polymer", {"PP"}},
                      {"Catalyst", {"TICL4"}},
                      {"Segments", {"S1", "S2"}},
                      {"SITES", {"3"}},
                      {"POLY-ATT", {"ZMOM", "SFLOW", "SSFLOW", "SZMOM", "LSSFLOW", "X"}},
                      {"CATA-ATT", {"CPSFLOW", "CVSFLOW"}}}),
              0);
    EXPECT_THAT(Members(s.POLYMER.v()), ElementsAre("PP"));
    EXPECT_THAT(Members(s.CATALYST.v()), ElementsAre("TICL4"));
    EXPECT_EQ(s.NSITES.v(), 3);
    EXPECT_THAT(Members(s.SITES.v()), ElementsAre("1", "2", "3"));
    EXPECT_THAT(To("ASEG"), ElementsAre("ASEG.VALUE=\"S1\"@158", "ASEG.VALUE=\"S2\"@158"));
    EXPECT_THAT(Members(s.ATTS.v()), ElementsAre("ZMOM"));
    EXPECT_THAT(Members(s.SEGATTS.v()), ElementsAre("SFLOW"));
    EXPECT_THAT(Members(s.SITEATTS.v()), ElementsAre("SZMOM"));
    EXPECT_THAT(Members(s.SITESEGATTS.v()), ElementsAre("SSFLOW", "LSSFLOW"));
    EXPECT_THAT(Members(s.CATATTS.v()), ElementsAre("CPSFLOW"));
    EXPECT_THAT(Members(s.CATSITEATTS.v()), ElementsAre("CVSFLOW"));
    EXPECT_EQ(Members(s.ALLATTS.v()).size(), 8u);
    EXPECT_EQ(s.POLSCALES.Count(), 8);
    EXPECT_NE(s.POLSCALES.Find("X"), nullptr);

    // Sizes: segments by sites by attributes, sites by attributes.
    EXPECT_EQ(s.POLSITESEG.Count(), 2 * 3 * 2);
    EXPECT_EQ(s.POLSITE.Count(), 3);
    EXPECT_EQ(s.POLSEG.Count(), 2);
    EXPECT_EQ(s.CATSITE.Count(), 3);
    EXPECT_EQ(s.SSFLOW.Count(), 6);
    EXPECT_EQ(s.SZMOM.Count(), 3);
    EXPECT_EQ(s.SFLOW.Count(), 2);

    // The scales: the user's ZMOM_SCALE reaches both attributes that share it.
    EXPECT_THAT(To("POLSCALES"),
                ElementsAre("POLSCALES(\"ZMOM\").VALUE=5.0@170", "POLSCALES(\"SFLOW\").VALUE=0.001@171",
                            "POLSCALES(\"SZMOM\").VALUE=5.0@185", "POLSCALES(\"SSFLOW\").VALUE=0.001@186",
                            "POLSCALES(\"LSSFLOW\").VALUE=1e-06@191", "POLSCALES(\"CPSFLOW\").VALUE=1e-06@195",
                            "POLSCALES(\"CVSFLOW\").VALUE=1e-06@197"));

    // Initial values: segment fractions 1, a share of the polymer per site.
    EXPECT_THAT(To("SPFRAC"),
                ElementsAre("SPFRAC(1).VALUE=0.3333333333333333@250", "SPFRAC(2).VALUE=0.3333333333333333@250",
                            "SPFRAC(3).VALUE=0.3333333333333333@250"));
    EXPECT_EQ(To("ASSFRAC").size(), 6u);
    EXPECT_EQ(To("ASSFRAC")[1], "ASSFRAC(\"S1\",2).VALUE=1@222");
}

// The distribution points: 10 to the power i log10(UPPER) / NPTSMWD, truncated, and the set of their
// distinct values, which sizes N and is copied to the ports.
TEST_F(PolymerStreamTest, DistributionPointsAndTheirDistinctValues) {
    const std::vector<std::string> on = {"DISTRIBUTION=On", "POLYMER_IN_STREAM=Yes"};
    {
        QX_POLYMERSTREAM& s = Make();
        ASSERT_EQ(Settle(s, {"A"}, on), 0);
        EXPECT_EQ(s.RARRAY.Count(), 100);
        for (int i : {1, 6}) EXPECT_EQ(Point(s, i), 1) << i;
        for (int i : {7, 9}) EXPECT_EQ(Point(s, i), 2) << i;
        EXPECT_EQ(Point(s, 10), 3);
        EXPECT_EQ(Point(s, 20), 10);
        EXPECT_EQ(Point(s, 40), 100);
        EXPECT_EQ(Point(s, 100), 100000);
        EXPECT_EQ(Members(s.RSET.v()).size(), 89u);
        EXPECT_EQ(s.N.Count(), 89);
        EXPECT_EQ(s.IN_F.W.Count(), 89);
        EXPECT_EQ(To("IN_F.W").size(), 2u * 89u);
    }
    struct Case {
        std::vector<std::string> sets;
        std::vector<std::string> rset;
    } cases[] = {
        {{"UPPER=1"}, {"1"}},
        {{"UPPER=0"}, {"0"}},
        {{"UPPER=-5"}, {std::to_string(INT_MIN)}},
        {{"NPTSMWD=1"}, {"100000"}},
        {{"NPTSMWD=0"}, {}},
        {{"NPTSMWD=-4"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sets[0]);
        std::vector<std::string> sets = on;
        sets.insert(sets.end(), c.sets.begin(), c.sets.end());
        QX_POLYMERSTREAM& s = Make();
        ASSERT_EQ(Settle(s, {"A"}, sets), 0);
        EXPECT_EQ(Members(s.RSET.v()), c.rset);
    }
    // Off, or no polymer: no point, and RSET emptied twice.
    for (const char* off : {"DISTRIBUTION=Off", "POLYMER_IN_STREAM=No"}) {
        QX_POLYMERSTREAM& s = Make();
        ASSERT_EQ(Settle(s, {"A"}, {on[0], on[1], off}), 0);
        EXPECT_EQ(s.RARRAY.Count(), 0);
        EXPECT_THAT(To("RSET"), ElementsAre("RSET.VALUE={}@251", "RSET.VALUE={}@253"));
    }
    // Two streams keep their own points, whichever ran last.
    QX_POLYMERSTREAM& ten = Make();
    ASSERT_EQ(Settle(ten, {"A"}, {on[0], on[1], "NPTSMWD=2", "UPPER=100"}), 0);
    QX_POLYMERSTREAM& other = Make();
    ASSERT_EQ(Settle(other, {"A"}, {on[0], on[1], "NPTSMWD=1", "UPPER=7"}), 0);
    EXPECT_THAT(Members(ten.RSET.v()), ElementsAre("10", "100"));
    EXPECT_THAT(Members(other.RSET.v()), ElementsAre("7"));
    EXPECT_THAT(Members(ten.UnionFn000000000A9778A0()), ElementsAre("10", "100"));
}

// Counts from the options that the stream would build an element per unit of: above the bound nothing
// is built and the assignment pass returns a negative status; below 1 nothing is built.
TEST_F(PolymerStreamTest, SiteAndPointCountsOutOfRangeBuildNothing) {
    struct Case {
        const char* sites;
        std::vector<std::string> sets;
        int32_t status;
    } cases[] = {
        {"5000", {}, tessel::ports::kCountOutOfRange},
        {"0", {}, 0},
        {"-3", {}, 0},
        {"2", {"DISTRIBUTION=On", "POLYMER_IN_STREAM=Yes", "NPTSMWD=2000000"}, tessel::ports::kCountOutOfRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sites);
        QX_POLYMERSTREAM& s = Make();
        EXPECT_EQ(Settle(s, {"A"}, c.sets, {{"SITES", {c.sites}}, {"Segments", {"S1"}}}), c.status);
        EXPECT_EQ(s.RARRAY.Count(), 0);
        if (std::string(c.sites) != "2") {
            EXPECT_EQ(s.SZMOM.Count(), 0);
            EXPECT_EQ(s.SSFLOW.Count(), 0);
            EXPECT_THAT(Members(s.SITES.v()), IsEmpty());
        }
    }
}

// A component list without components and a feed over the user's FEEDCOMPS: no share to divide.
TEST_F(PolymerStreamTest, FeedSharesWithoutComponentsAssignNothing) {
    QX_POLYMERSTREAM& s = Make();
    ASSERT_EQ(Settle(s, {}, {"ASSAYBLEND=true", "FEEDCOMPS=X"}), 0);
    EXPECT_THAT(Members(s.FEEDINDEX.v()), ElementsAre("X"));
    EXPECT_EQ(s.ZR.Count(), 1);
    EXPECT_THAT(UsedWithin(95, 100), IsEmpty());
}

// The ports' sets and a feed's attribute specifications: the polymer branch (with or without sites)
// and the catalyst branch.
TEST_F(PolymerStreamTest, PortSetsAndFeedAttributeSpecifications) {
    struct Case {
        const char* what;
        std::vector<std::string> sets;
        std::map<std::string, std::vector<const char*>> options;
        std::vector<int32_t> used;
    } cases[] = {
        {"no polymer, no catalyst", {}, {{"SITES", {"2"}}}, {}},
        {"polymer, inlet connected",
         {"POLYMER_IN_STREAM=Yes", "IN_F.IsConnected=true"},
         {{"Segments", {"S1", "S2"}}, {"POLY-ATT", {"SMOM", "ZMOM"}}},
         {267, 268, 269, 270, 271, 272, 273, 274, 275, 276, 277, 278, 279, 280, 281, 282, 283, 284}},
        {"polymer, composite",
         {"POLYMER_IN_STREAM=Yes"},
         {{"Segments", {"S1", "S2"}}, {"POLY-ATT", {"SMOM", "ZMOM", "LSFLOW"}}},
         {267, 268, 269, 270, 271, 272, 273, 274, 275, 276, 277, 278, 279, 280, 281, 282, 283, 284, 287, 288, 289}},
        {"polymer, sites",
         {"POLYMER_IN_STREAM=Yes"},
         {{"Segments", {"S1"}},
          {"SITES", {"2"}},
          {"POLY-ATT", {"LSSFLOW", "LSEFLOW", "SSMOM"}},
          {"CATA-ATT", {"CPSFLOW"}}},
         {267, 268, 269, 270, 271, 272, 273, 274, 275, 276, 277, 278, 279, 280, 281, 282, 283, 284, 304, 305, 306,
          307, 312, 313, 314, 315, 327}},
        {"catalyst without sites", {"CATALYST_IN_STREAM=Yes"}, {{"CATA-ATT", {"CVSFLOW"}}}, {}},
        {"catalyst with sites",
         {"CATALYST_IN_STREAM=Yes"},
         {{"SITES", {"2"}}, {"CATA-ATT", {"CVSFLOW"}}},
         {254, 255, 256, 257, 258, 259, 262}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QX_POLYMERSTREAM& s = Make();
        ASSERT_EQ(Settle(s, {"A"}, c.sets, c.options), 0);
        EXPECT_EQ(UsedWithin(254, 333), c.used);
    }
    QX_POLYMERSTREAM& s = Make();
    ASSERT_EQ(Settle(s, {"A"}, {"CATALYST_IN_STREAM=Yes"}, {{"SITES", {"2"}}, {"CATA-ATT", {"CVSFLOW"}}}), 0);
    EXPECT_THAT(To("CVSFRAC"), ElementsAre("CVSFRAC(1).VALUE=0@243", "CVSFRAC(2).VALUE=0@243",
                                           "CVSFRAC(1).SPEC=spec:4@262", "CVSFRAC(2).SPEC=spec:4@262"));
    EXPECT_THAT(Members(s.OUT_P.SITES.v()), ElementsAre("1", "2"));
}

}  // namespace
