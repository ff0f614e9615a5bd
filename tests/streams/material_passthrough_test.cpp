// The material stream's equations from inlet to outlet: the pass-through under each option with the
// tear's copies and the cut's differences, the sensor tie, and the NC and CI solid substreams with
// their property calls. What each writes, in which group and with which calls, and that the
// equations hold at a consistent state and catch a moved value.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "fixture.h"
#include "tessel/ports/values.h"

extern "C" QX_Containable* MATERIALSTREAMFactory();

using namespace streams_test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

using Prepare = std::function<void(QX_MATERIALSTREAM&)>;

class MaterialPassThroughTest : public streams_test::MaterialStreams {};

int Number(const std::string& name) { return std::atoi(name.c_str() + 6); }   // past "QX_Eqn"

// The equations written numbered from..to, as "name group" (procedure equations "name group site
// flag"), in order.
std::vector<std::string> Block(const QX_ModelType& m, int from, int to) {
    std::vector<std::string> out;
    for (const std::string& line : Equations(m)) {
        const int n = Number(line);
        if (n >= from && n <= to) out.push_back(line);
    }
    return out;
}

// n copies of an entry, for the per-component and per-interval rows.
std::vector<std::string> Times(int n, const std::string& entry) { return std::vector<std::string>(size_t(n), entry); }
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The programs written, as "name: tokens".
std::vector<std::string> Programs(const QX_ModelType& m) {
    std::vector<std::string> out;
    for (const std::string& t : testing_support::ProgramTexts(m))
        out.push_back(t.substr(0, t.find('@')) + t.substr(t.find(':')));
    return out;
}

// The nonzeros registered in one group.
std::vector<std::string> NonZerosIn(const QX_ModelType& m, int group) {
    std::vector<std::string> out;
    int current = -1;
    for (const std::string& call : testing_support::RegistrationCalls(m)) {
        if (call[0] == 'G') current = std::atoi(call.c_str() + 1);
        else if (call.starts_with("NZ ") && current == group) out.push_back(call.substr(3));
    }
    return out;
}

// The residuals of the written equations numbered from..to (without the procedure equations unless
// `calls`), keyed "name" or, for one of several of a name, "name[k]" in writing order.
class Residuals {
public:
    Residuals(const QX_ModelType& m, int from, int to, bool calls = true)
        : programs_(ztv::ReadPrograms(m.HostEquations())) {
        std::map<std::string, int> count, seen;
        for (const ztv::Equation& e : programs_.equations) ++count[e.name];
        for (size_t k = 0; k < programs_.equations.size(); ++k) {
            const ztv::Equation& e = programs_.equations[k];
            if (Number(e.name) < from || Number(e.name) > to || (e.procedure && !calls)) continue;
            picked_.push_back(k);
            keys_.push_back(count[e.name] > 1 ? e.name + "[" + std::to_string(seen[e.name]++) + "]" : e.name);
        }
    }
    // The equations a residual beyond `tolerance` sets apart, at the current values.
    std::vector<std::string> Beyond(double tolerance) const {
        std::vector<std::string> out;
        for (size_t k = 0; k < picked_.size(); ++k)
            if (!(std::fabs(ztv::Residual(programs_.equations[picked_[k]])) <= tolerance)) out.push_back(keys_[k]);
        return out;
    }
    // Those a move of v upsets; v is put back.
    std::vector<std::string> Upset(QX_VarParam& v, double by) const {
        const double was = v.Real();
        Set(v, was + by);
        std::vector<std::string> out = Beyond(kUpset);
        Set(v, was);
        return out;
    }
    size_t size() const { return picked_.size(); }

private:
    ztv::Programs programs_;
    std::vector<size_t> picked_;
    std::vector<std::string> keys_;
};

// Stream components {A, B, C}, inlet {A, B, C, D}, outlet {B, C, D}: the ports share B, C and D, and
// all three lists B and C.
const std::vector<const char*> kStream = {"A", "B", "C"};
void OwnPortLists(QX_MATERIALSTREAM& s) {
    ports_test::SetComponents(s.IN_F.m_ComponentList, {"A", "B", "C", "D"});
    ports_test::SetComponents(s.OUT_P.m_ComponentList, {"B", "C", "D"});
}

// Exactly one way from inlet to outlet per option setting, over the components the ports share.
TEST_F(MaterialPassThroughTest, PassThroughFollowsTheOptions) {
    auto eq = [](int n) { return "QX_Eqn" + std::to_string(n) + " 144"; };
    auto copy = [](int n, int site) { return "QX_Eqn" + std::to_string(n) + " 144 " + std::to_string(site) + " 1"; };
    const std::vector<std::string> tearHead = Join({{copy(160, 185938368), copy(161, 185940048), copy(162, 185934560)},
                                                    Times(3, copy(163, 185934784)),
                                                    {copy(164, 185938704), copy(165, 185935232)}});
    const std::vector<std::string> normal =
        Join({{eq(153), eq(154), eq(155), eq(156)}, Times(3, eq(157)), {eq(158), eq(159)}});
    const std::vector<std::string> forward = Join({tearHead, {copy(166, 185935792)}});
    struct Case {
        const char* what;
        std::vector<std::string> sets;
        std::vector<std::string> equations;
    } cases[] = {
        {"no mixed substream, whatever else is set",
         {"MIXEDSUBSTREAM=No", "PASSTHROUGH=Cut", "TEARSTREAM=true", "GLOBALRFLOW=true", "PDRIVEN=true"},
         Join({{eq(144), eq(145), eq(146), eq(147), eq(148)}, Times(3, eq(149)), {eq(150), eq(151), eq(152)}})},
        {"normal", {}, normal},
        {"reverse flow allowed by the simulation only", {"GLOBALRFLOW=true"}, normal},
        {"pressure driven only", {"PDRIVEN=true"}, normal},
        {"reverse flow before cut and tear", {"GLOBALRFLOW=true", "PDRIVEN=true", "PASSTHROUGH=Cut", "TEARSTREAM=true"},
         Join({{eq(177), eq(178), eq(179)}, Times(3, eq(180)), {eq(181), eq(182), eq(183), eq(184), eq(185)},
               Times(3, eq(186)), {eq(187)}})},
        {"tear, pressure forward", {"PASSTHROUGH=Tear_ForwardP"}, forward},
        {"tear, pressure backward", {"PASSTHROUGH=Tear_ReverseP"}, Join({tearHead, {copy(167, 185938480)}})},
        {"torn backward but TEARSTREAM", {"PASSTHROUGH=Tear_ReverseP", "TEARSTREAM=true"}, forward},
        {"normal but TEARSTREAM", {"TEARSTREAM=true"}, forward},
        {"cut but TEARSTREAM", {"PASSTHROUGH=Cut", "TEARSTREAM=true"}, forward},
        {"cut", {"PASSTHROUGH=Cut"},
         Join({{eq(168), eq(169), eq(170), eq(171), eq(172)}, Times(2, eq(173)), {eq(174), eq(175), eq(176)}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QX_MATERIALSTREAM& s = Make();
        ASSERT_EQ(Settle(s, kStream, c.sets, OwnPortLists), 0);
        const testing_support::Pass pass = testing_support::RunEquations(s);
        EXPECT_THAT(pass.problems, IsEmpty());
        EXPECT_THAT(Block(s, 144, 187), ElementsAreArray(c.equations));
    }
}

// The programs: outlet minus inlet, the cut's differences added, constants as written.
TEST_F(MaterialPassThroughTest, ProgramsOfTheTiesAndTheCut) {
    struct Case {
        std::vector<std::string> sets;
        std::vector<std::string> programs;   // of the first equations of each row
    } cases[] = {
        {{"MIXEDSUBSTREAM=No"},
         {"QX_Eqn148: Subtract OUT_P.P P", "QX_Eqn149: Subtract OUT_P.Z(\"B\") IN_F.Z(\"B\")",
          "QX_Eqn152: Add -1.0 OUT_P.SLIP"}},
        {{"PASSTHROUGH=Cut"},
         {"QX_Eqn168: Add AV_DIFF Subtract OUT_P.AV IN_F.AV", "QX_Eqn169: Add -1.0 OUT_P.AV",
          "QX_Eqn173: Add Z_DIFF(\"B\") Subtract OUT_P.Z(\"B\") IN_F.Z(\"B\")",
          "QX_Eqn176: Add SLIP_DIFF Subtract OUT_P.SLIP IN_F.SLIP"}},
        {{"GLOBALRFLOW=true", "PDRIVEN=true"},
         {"QX_Eqn184: Subtract OUT_P.TREV IN_F.TREV", "QX_Eqn186: Subtract OUT_P.ZREV(\"B\") IN_F.ZREV(\"B\")",
          "QX_Eqn187: Subtract OUT_P.AVREV IN_F.AVREV"}},
    };
    for (const Case& c : cases) {
        QX_MATERIALSTREAM& s = Make();
        ASSERT_EQ(Settle(s, kStream, c.sets, OwnPortLists), 0);
        testing_support::RunEquations(s);
        std::vector<std::string> texts;
        for (const std::string& t : Programs(s)) {
            const std::string name = t.substr(0, t.find(':'));
            if (std::ranges::any_of(c.programs, [&](const std::string& p) { return p.starts_with(name + ":"); }) &&
                std::ranges::none_of(texts, [&](const std::string& p) { return p.starts_with(name + ":"); }))
                texts.push_back(t);
        }
        EXPECT_THAT(texts, ElementsAreArray(c.programs));
    }
}

// The cut holds at inlet minus outlet with the outlet's AV at 1; moving a value upsets its rows only.
TEST_F(MaterialPassThroughTest, CutDifferencesAreInletLessOutlet) {
    QX_MATERIALSTREAM& s = Make();
    ASSERT_EQ(Settle(s, kStream, {"PASSTHROUGH=Cut"}, OwnPortLists), 0);
    testing_support::RunEquations(s);
    Set(s.OUT_P.AV, 1.0);
    Set(s.IN_F.AV, 0.75);
    Set(s.AV_DIFF, -0.25);
    double k = 1;
    for (auto [out, in, diff] : std::initializer_list<std::tuple<QX_VarParam*, QX_VarParam*, QX_VarParam*>>{
             {&s.OUT_P.F, &s.IN_F.F, &s.F_DIFF}, {&s.OUT_P.T, &s.IN_F.T, &s.T_DIFF}, {&s.OUT_P.P, &s.IN_F.P, &s.P_DIFF},
             {&s.OUT_P.H, &s.IN_F.H, &s.H_DIFF}, {&s.OUT_P.V, &s.IN_F.V, &s.V_DIFF},
             {&s.OUT_P.SLIP, &s.IN_F.SLIP, &s.SLIP_DIFF}, {&s.OUT_P.Z("B"), &s.IN_F.Z("B"), &s.Z_DIFF("B")},
             {&s.OUT_P.Z("C"), &s.IN_F.Z("C"), &s.Z_DIFF("C")}}) {
        Set(*out, k);
        Set(*in, 3 * k);
        Set(*diff, 2 * k);
        k += 0.5;
    }
    const Residuals r(s, 168, 176);
    ASSERT_EQ(r.size(), 10u);
    EXPECT_THAT(r.Beyond(kZero), IsEmpty());
    EXPECT_THAT(r.Upset(s.OUT_P.AV, 0.1), ElementsAre("QX_Eqn168", "QX_Eqn169"));
    EXPECT_THAT(r.Upset(s.IN_F.P, 0.1), ElementsAre("QX_Eqn172"));
    EXPECT_THAT(r.Upset(s.Z_DIFF("C"), 0.1), ElementsAre("QX_Eqn173[1]"));
    EXPECT_THAT(r.Upset(s.IN_F.Z("D"), 0.1), IsEmpty());
}

// A tear copies from inlet to outlet over the components both ports hold, the pressure backward
// under "Tear_ReverseP".
TEST_F(MaterialPassThroughTest, TearCopiesTheSharedComponents) {
    QX_MATERIALSTREAM& s = Make();
    ASSERT_EQ(Settle(s, kStream, {"PASSTHROUGH=Tear_ReverseP"}, OwnPortLists), 0);
    EXPECT_THAT(testing_support::RunEquations(s).problems, IsEmpty());
    double k = 0.1;
    for (auto [out, in] : std::initializer_list<std::pair<QX_VarParam*, QX_VarParam*>>{
             {&s.OUT_P.AV, &s.IN_F.AV}, {&s.OUT_P.F, &s.IN_F.F}, {&s.OUT_P.T, &s.IN_F.T}, {&s.OUT_P.P, &s.IN_F.P},
             {&s.OUT_P.H, &s.IN_F.H}, {&s.OUT_P.V, &s.IN_F.V}, {&s.OUT_P.Z("B"), &s.IN_F.Z("B")},
             {&s.OUT_P.Z("C"), &s.IN_F.Z("C")}, {&s.OUT_P.Z("D"), &s.IN_F.Z("D")}}) {
        Set(*out, k);
        Set(*in, k);
        k += 0.1;
    }
    Set(s.IN_F.Z("A"), 0.7);
    const Residuals r(s, 160, 167);
    ASSERT_EQ(r.size(), 9u);
    EXPECT_THAT(r.Beyond(kZero), IsEmpty());
    EXPECT_THAT(r.Upset(s.OUT_P.F, 0.5), ElementsAre("QX_Eqn161"));
    EXPECT_THAT(r.Upset(s.OUT_P.Z("D"), 0.05), ElementsAre("QX_Eqn163[2]"));
    EXPECT_THAT(r.Upset(s.IN_F.Z("A"), 0.05), IsEmpty());
    EXPECT_THAT(r.Upset(s.OUT_P.P, 0.5), ElementsAre("QX_Eqn167"));
}

// A connected stream takes an active sensor's vapour fraction when the sensor computes vapour-liquid
// phase properties.
TEST_F(MaterialPassThroughTest, SensorTie) {
    const std::vector<std::string> tie = {"SENSORACTIVE=Yes", "IN_F.IsConnected=true",
                                          "VALIDPHASES=Vapor-Liquid-FreeWater", "SSENSOR(1).CALCPHASEPROPS=Yes"};
    auto with = [&](const std::string& changed) {
        std::vector<std::string> out = tie;
        const std::string key = changed.substr(0, changed.find('='));
        for (std::string& s : out)
            if (s.starts_with(key + "=")) s = changed;
        return out;
    };
    struct Case {
        const char* what;
        std::vector<std::string> sets;
        bool tied;
    } cases[] = {
        {"active, connected, vapour-liquid", tie, true},
        {"three phases", with("VALIDPHASES=Vapor-Liquid-Liquid"), true},
        {"open inlet", with("IN_F.IsConnected=false"), false},
        {"vapour only", with("VALIDPHASES=Vapor-Only"), false},
        {"liquid with free water", with("VALIDPHASES=Liquid-FreeWater"), false},
        {"solid only", with("VALIDPHASES=Solid-Only"), false},
        {"no phase properties", with("SSENSOR(1).CALCPHASEPROPS=No"), false},
        {"inactive", {"SENSORACTIVE=No", "IN_F.IsConnected=true", "VALIDPHASES=Vapor-Liquid"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QX_MATERIALSTREAM& s = Make();
        std::vector<std::string> sets = c.sets;
        sets.push_back("MIXEDSUBSTREAM=No");
        Settle(s, kStream, sets);
        EXPECT_THAT(testing_support::RunEquations(s).problems, IsEmpty());
        if (c.tied) {
            EXPECT_THAT(Block(s, 341, 341), ElementsAre("QX_Eqn341 145"));
            EXPECT_THAT(NonZerosIn(s, 145), ElementsAre("VF", "SSENSOR(1).VF"));
        } else {
            EXPECT_THAT(Block(s, 341, 341), IsEmpty());
            EXPECT_THAT(NonZerosIn(s, 145), IsEmpty());
        }
    }
}

// The sensor switched on before the host has made its element: nothing to tie yet, nothing read.
TEST_F(MaterialPassThroughTest, NoSensorTieBeforeTheSensorExists) {
    QX_MATERIALSTREAM& s = Make();
    ASSERT_EQ(Settle(s, kStream, {"MIXEDSUBSTREAM=No", "IN_F.IsConnected=true", "VALIDPHASES=Vapor-Liquid"}), 0);
    ASSERT_EQ(s.SSENSOR.Find(1), nullptr);
    Fix(s.SENSORACTIVE, "Yes");
    EXPECT_THAT(testing_support::RunEquations(s).problems, IsEmpty());
    EXPECT_THAT(Block(s, 341, 341), IsEmpty());
}

// The NC list {COAL, ASH} and the CI list {CA, CB} at the stream and both ports.
void SolidLists(QX_MATERIALSTREAM& s) {
    // The lists the stream names, as the host holds them.
    ztv::SetComponentList("NC1", ports_test::Texts({"COAL", "ASH"}));
    ztv::SetComponentList("CI1", ports_test::Texts({"CA", "CB"}));
    for (QX_COMPONENTLISTNAME* list : {&s.NCSOLIDS, &s.IN_F.NCSOLIDS, &s.OUT_P.NCSOLIDS})
        ports_test::SetComponents(*list, {"COAL", "ASH"});
    for (QX_COMPONENTLISTNAME* list : {&s.CISOLIDS, &s.IN_F.CISOLIDS, &s.OUT_P.CISOLIDS})
        ports_test::SetComponents(*list, {"CA", "CB"});
}

// Which solid equations and calls each case writes, all in group 146, and how many nonzeros the
// equations register there.
TEST_F(MaterialPassThroughTest, SolidSubstreamsByInletAndSets) {
    auto eq = [](int n) { return "QX_Eqn" + std::to_string(n) + " 146"; };
    auto call = [](int n, int site) { return "QX_Eqn" + std::to_string(n) + " 146 " + std::to_string(site) + " 0"; };
    const std::vector<std::string> nc = {"SOLIDSPRESENT=Yes", "GLOBALSTREAMCLASS=MIXNCPSD", "NINTERVALSNC=10",
                                         "PROXANALCOMPS=COAL,ASH"};
    const std::vector<std::string> ncCopies =
        Join({{eq(347), eq(348)}, Times(2, eq(349)), Times(10, eq(350)), Times(8, eq(351))});
    auto plus = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        const char* what;
        std::vector<std::string> sets;
        std::vector<std::string> equations;
        int nonzeros;
    } cases[] = {
        {"NC feed", nc, Join({{call(342, 187898304), call(343, 187899312), eq(344)}, ncCopies}), 46},
        {"NC, inlet connected", plus(nc, {"IN_F.IsConnected=true"}), Join({{eq(345), eq(346)}, ncCopies}), 48},
        {"NC feed, no distribution at the inlet", plus(nc, {"IN_F.PSDNC=0"}),
         Join({{call(342, 187898304), call(343, 187899312), eq(344), eq(347), eq(348)}, Times(2, eq(349)),
               Times(8, eq(351))}),
         26},
        {"no solids present", plus(nc, {"SOLIDSPRESENT=No", "NCSOLID=1"}), {}, 0},
        {"CI feed", {"SOLIDSPRESENT=Yes", "GLOBALSTREAMCLASS=MIXCIPSD", "NINTERVALSCI=3", "CAUSR1COMPS=CA"},
         Join({{call(355, 187768944), call(356, 187772304), eq(357), eq(360), eq(361)}, Times(2, eq(362)),
               Times(3, eq(363)), Times(10, eq(364))}),
         2 + 4 + 4 + 6 + 20},
        {"CI, inlet connected", {"SOLIDSPRESENT=Yes", "GLOBALSTREAMCLASS=MIXCISLD", "IN_F.IsConnected=true"},
         Join({{eq(358), eq(359), eq(360), eq(361)}, Times(2, eq(362))}), 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QX_MATERIALSTREAM& s = Make();
        std::vector<std::string> sets = c.sets;
        sets.push_back("MIXEDSUBSTREAM=No");
        Settle(s, kStream, sets, SolidLists);
        const testing_support::Pass pass = testing_support::RunEquations(s);
        EXPECT_THAT(pass.problems, IsEmpty());
        EXPECT_THAT(Block(s, 342, 373), ElementsAreArray(c.equations));
        EXPECT_EQ(NonZerosIn(s, 146).size(), size_t(c.nonzeros));
    }
    // A feed whose inlet lacks substream 1: the calls cannot read it, and the outlet's volumes would
    // hang on a density nothing gives. Both passes refuse, naming it, and register nothing.
    const struct {
        std::vector<std::string> sets;
        const char* what;
    } refused[] = {
        {plus(nc, {"IN_F.NCSOLID="}), "IN_F.T_NC has no element 1"},
        {{"SOLIDSPRESENT=Yes", "GLOBALSTREAMCLASS=MIXCIPSD", "IN_F.CISOLID="}, "IN_F.T_CI has no element 1"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        QX_MATERIALSTREAM& s = Make();
        std::vector<std::string> sets = r.sets;
        sets.push_back("MIXEDSUBSTREAM=No");
        Settle(s, kStream, sets, SolidLists);
        EXPECT_THAT(testing_support::Refusal(s, tessel::ports::kUnresolvedReference, "MATERIALSTREAM", r.what), IsEmpty());
    }
}

// A feed's outlet volumes come from the routines' densities, 0.001 / RHOM_NC in m3/kg and 1 / RHO_CI
// in m3/kmol; the copies hold at equal values and each catches its own moved value.
TEST_F(MaterialPassThroughTest, SolidVolumesAndCopiesHold) {
    QX_MATERIALSTREAM& s = Make();
    Settle(s, kStream, {"MIXEDSUBSTREAM=No", "SOLIDSPRESENT=Yes", "GLOBALSTREAMCLASS=MIXCINC", "CAUSR2COMPS=CB"},
           SolidLists);
    testing_support::RunEquations(s);
    EXPECT_THAT(Programs(s), ::testing::IsSupersetOf({"QX_Eqn344: Subtract OUT_P.VM_NC(1) Divide 0.001 RHOM_NC",
                                                      "QX_Eqn357: Subtract OUT_P.V_CI(1) Divide 1 RHO_CI"}));
    Set(s.RHOM_NC, 1.25);
    Set(s.OUT_P.VM_NC(1), 0.0008);
    Set(s.RHO_CI, 4.0);
    Set(s.OUT_P.V_CI(1), 0.25);
    // Attributes start at 1e35, beyond what a small move changes.
    Set(s.OUT_P.CAUSR2(1, "CB", "ELEM3"), 0.5);
    Set(s.IN_F.CAUSR2(1, "CB", "ELEM3"), 0.5);
    const Residuals r(s, 344, 373, false);
    const std::vector<std::string> settled = r.Beyond(kZero);
    EXPECT_THAT(r.Upset(s.RHOM_NC, 0.1), ElementsAre("QX_Eqn344"));
    EXPECT_THAT(r.Upset(s.RHO_CI, 0.1), ElementsAre("QX_Eqn357"));
    EXPECT_THAT(r.Upset(s.IN_F.ZM_NC(1, "ASH"), 0.1), ElementsAre("QX_Eqn349[1]"));
    EXPECT_THAT(r.Upset(s.OUT_P.CAUSR2(1, "CB", "ELEM3"), 0.1), ElementsAre("QX_Eqn365[3]"));
    EXPECT_THAT(settled, IsEmpty());
}

}  // namespace
