// The material stream's own state, molecular weights and density, and a feed's flows, totals and
// fractions: which equations the options write, the flow-direction pairs, and their residuals at a
// feed worked out by hand.
#include <algorithm>
#include <cmath>
#include <map>
#include <ranges>
#include <string>
#include <vector>

#include "fixture.h"

extern "C" QX_Containable* MATERIALSTREAMFactory();

using namespace streams_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

constexpr int kFirst = 188, kLast = 251;   // the equations of these blocks

int Number(const std::string& name) { return std::stoi(name.substr(std::string("QX_Eqn").size())); }
bool Ours(const ztv::Equation& e) {
    const int n = Number(e.name);
    return n >= kFirst && n <= kLast;
}

class MaterialStateTest : public streams_test::MaterialStreams {
protected:
    // A stream over A and B with user-fixed values ("PATH=VALUE"), its rounds settled.
    QX_MATERIALSTREAM& Settled(const std::vector<std::string>& sets, std::vector<const char*> components = {"A", "B"}) {
        QX_MATERIALSTREAM& s = Make();
        EXPECT_EQ(Settle(s, components, sets), 0);
        return s;
    }
    // Both passes through the checker; this block's equations in order as "n", k of one name in a row
    // as "n*k", each checked to lie in the stream's group 144.
    static std::string Block(QX_MATERIALSTREAM& s) {
        EXPECT_THAT(testing_support::RunEquations(s).problems, IsEmpty());
        std::string out, last;
        int run = 0;
        auto flush = [&] {
            if (run == 0) return;
            out += (out.empty() ? "" : " ") + last + (run > 1 ? "*" + std::to_string(run) : "");
        };
        for (const ztv::Equation& e : ztv::ReadPrograms(s.HostEquations()).equations) {
            if (!Ours(e)) continue;
            EXPECT_EQ(e.group, s.firstGroup + 144) << e.name;
            const std::string n = std::to_string(Number(e.name));
            if (n == last) {
                ++run;
                continue;
            }
            flush();
            last = n;
            run = 1;
        }
        flush();
        return out;
    }
    // This block's programs, "name: prefix tokens", procedure equations left out.
    static std::vector<std::string> Programs(QX_MATERIALSTREAM& s) {
        testing_support::RunEquations(s);
        std::vector<std::string> out;
        for (const ztv::Equation& e : ztv::ReadPrograms(s.HostEquations()).equations)
            if (Ours(e) && !e.procedure) out.push_back(e.name + ": " + ztv::PrefixText(e.program));
        return out;
    }

};

// Reverse flow on in the simulation and in the model, with further values.
std::vector<std::string> Reverse(std::vector<std::string> more = {}) {
    more.insert(more.begin(), {"GLOBALRFLOW=true", "PDRIVEN=true"});
    return more;
}

// Which equations the options write, for two components that both ports carry. The state comes
// first ("QX_Eqn188" to "QX_Eqn202", the two weight calls one equation per output), then a feed's.
TEST_F(MaterialStateTest, TheOptionsChooseTheEquations) {
    const std::string connected = "188 189 193 198 199*2 200*2 201 202";
    const std::string open = "188 189 190 198 199*2 200*2 201 202";
    const std::string openReverse = "188 189 190 194 195*2 196 197*2 200*2 201 202";
    const std::string tail = "238 240 241 242 247*2";
    struct Case {
        const char* what;
        std::vector<std::string> sets;
        std::string block;
    } cases[] = {
        {"no mixed substream", {"MIXEDSUBSTREAM=No"}, ""},
        {"connected", {"IN_F.IsConnected=true"}, connected},
        {"connected, reverse flow", Reverse({"IN_F.IsConnected=true"}),
         "188 189 191 192 194 195*2 196 197*2 200*2 201 202"},
        {"connected, reverse flow off in the simulation", {"IN_F.IsConnected=true", "PDRIVEN=true"}, connected},
        {"feed", {}, open + " 211 215 216 " + tail + " 250*2"},
        // A connected inlet's stream has no feed items: no component flow is specified.
        {"cut", {"IN_F.IsConnected=true", "PASSTHROUGH=Cut"}, connected + " 213 215 216 " + tail},
        {"cut, total flow given", {"IN_F.IsConnected=true", "PASSTHROUGH=Cut", "FR.SPEC=4"},
         connected + " 211 215 216 " + tail},
        {"feed, total flow not given", {"FR.SPEC=1"}, open + " 213 215 216 " + tail + " 250*2"},
        {"feed, total flow connected", {"FR.SPEC=1", "FR.ISCONNECTED=true"}, open + " 211 215 216 " + tail + " 250*2"},
        {"feed, reverse flow", Reverse({"FR.SPEC=4"}),
         openReverse + " 208 209 215 216 " + tail + " 250*2"},
        {"feed, reverse flow, total flow not given", Reverse({"FR.SPEC=1"}),
         openReverse + " 213 215 216 " + tail + " 250*2"},
        {"true components", {"TRUECOMPS=Yes"}, open + " 203 204*2 205 210 215 216 238 240 241 242 246*2 249*2"},
        {"true components by mass flows", {"TRUECOMPS=Yes", "COMPBASIS=Mass-Flow", "TOTFLOWSPEC=false", "FR.SPEC=1"},
         open + " 203 204*2 205 212 214 216 238 240 241 242 246*2 251*2"},
        {"true components by mass flows, normalised", {"TRUECOMPS=Yes", "COMPBASIS=Mass-Flow", "TOTFLOWSPEC=true"},
         open + " 203 204*2 205 210 215 216 238 240 241 242 246*2 251*2"},
        {"true components, reverse flow", Reverse({"TRUECOMPS=Yes", "FR.SPEC=4"}),
         openReverse + " 203 204*2 205 206 207 215 216 238 240 241 242 246*2 249*2"},
        {"mass", {"FLOWBASIS=Mass", "COMPBASIS=Mass-Frac"}, open + " 219 223 224 " + tail + " 251*2"},
        {"mass, not given", {"FLOWBASIS=Mass", "COMPBASIS=Mass-Frac", "FMR.SPEC=1"}, open + " 221 223 224 " + tail + " 251*2"},
        {"mass, true components", {"FLOWBASIS=Mass", "COMPBASIS=Mass-Frac", "FMR.SPEC=1", "TRUECOMPS=Yes"},
         open + " 203 204*2 205 220 222 224 238 240 241 242 246*2 251*2"},
        {"mass, reverse flow", Reverse({"FLOWBASIS=Mass", "COMPBASIS=Mass-Frac", "FMR.SPEC=4"}),
         openReverse + " 217 218 223 224 " + tail + " 251*2"},
        {"volume", {"FLOWBASIS=Volume", "COMPBASIS=Mole-Frac"}, open + " 225 227 228 " + tail + " 251*2"},
        {"volume, not given", {"FLOWBASIS=Volume", "COMPBASIS=Mole-Frac", "FVR.SPEC=1"},
         open + " 226 227 228 " + tail + " 251*2"},
        {"volume, reverse flow", Reverse({"FLOWBASIS=Volume", "COMPBASIS=Mole-Frac", "FVR.SPEC=4"}),
         openReverse + " 225*2 227 228 " + tail + " 251*2"},
        {"standard volume", {"FLOWBASIS=StdVol", "COMPBASIS=StdVol-Flow"},
         open + " 234 238 240 241 242 245 247*2 248*2 251*2"},
        {"standard volume, not given", {"FLOWBASIS=StdVol", "COMPBASIS=StdVol-Frac", "FVLSTDR.SPEC=1"},
         open + " 236 238 240 241 242 245 247*2 248*2 251*2"},
        {"standard-volume fractions on a mole basis", {"COMPBASIS=StdVol-Frac"},
         open + " 211 215 216 238 240 241 242 245 247*2 248*2 251*2"},
        {"standard volume, true components",
         {"FLOWBASIS=StdVol", "COMPBASIS=StdVol-Flow", "TRUECOMPS=Yes", "TOTFLOWSPEC=false", "FVLSTDR.SPEC=4"},
         open + " 203 204*2 205 233 238 240 241 242 243 244 246*2 251*2"},
        {"standard volume, true components, not given",
         {"FLOWBASIS=StdVol", "COMPBASIS=StdVol-Flow", "TRUECOMPS=Yes", "FVLSTDR.SPEC=1"},
         open + " 203 204*2 205 235 238 240 241 242 243 246*2 251*2"},
        {"standard volume, reverse flow", Reverse({"FLOWBASIS=StdVol", "COMPBASIS=StdVol-Flow", "FVLSTDR.SPEC=4"}),
         openReverse + " 231 232 238 240 241 242 245 247*2 248*2 251*2"},
        {"standard volume, true components, reverse flow",
         Reverse({"FLOWBASIS=StdVol", "COMPBASIS=StdVol-Flow", "TRUECOMPS=Yes", "TOTFLOWSPEC=false", "FVLSTDR.SPEC=4"}),
         openReverse + " 203 204*2 205 229 230 238 240 241 242 243 246*2 251*2"},
        {"free water", {"VALIDPHASES=Liquid-FreeWater"}, open + " 211 215 216 237 240 241 242 247*2 250*2"},
        {"two liquids", {"VALIDPHASES=Vapor-Liquid-Liquid"}, open + " 211 215 216 239 240 241 242 247*2 250*2"},
        {"vapour and free water", {"VALIDPHASES=Vapor-Liquid-FreeWater"}, open + " 211 215 216 239 240 241 242 247*2 250*2"},
        {"vapour only", {"VALIDPHASES=Vapor-Only"}, open + " 211 215 216 240 241 242 247*2 250*2"},
        {"assays and blends", {"ASSAYBLEND=true", "FEEDCOMPS=A"}, open + " 211 215 216 " + tail + " 251*2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ztv::ClearLog();
        EXPECT_EQ(Block(Settled(c.sets)), c.block);
    }
}

// Flow by direction: the inlet's values while the flow is forward, zero included, the outlet's
// reverse values otherwise; a given volume flow goes by its sign as the other bases' do.
TEST_F(MaterialStateTest, ReverseFlowPairsTakeTheOutletsReverseValues) {
    QX_MATERIALSTREAM& s = Settled(Reverse({"IN_F.IsConnected=true"}), {"A"});
    EXPECT_THAT(Programs(s), ElementsAre("QX_Eqn188: Subtract F IN_F.F", "QX_Eqn189: Subtract P IN_F.P",
                                         "QX_Eqn191: Subtract T IN_F.T", "QX_Eqn192: Subtract T OUT_P.TREV",
                                         "QX_Eqn194: Subtract H IN_F.H", "QX_Eqn195: Subtract ZN(\"A\") IN_F.Z(\"A\")",
                                         "QX_Eqn196: Subtract H OUT_P.HREV",
                                         "QX_Eqn197: Subtract ZN(\"A\") OUT_P.ZREV(\"A\")",
                                         "QX_Eqn202: Subtract RHOM Multiply RHO MW"));

    QX_MATERIALSTREAM& v = Settled(Reverse({"FLOWBASIS=Volume", "COMPBASIS=Mole-Frac", "FVR.SPEC=4"}), {"A"});
    testing_support::RunEquations(v);
    const ztv::Programs programs = ztv::ReadPrograms(v.HostEquations());
    std::vector<std::string> pair;
    std::string enthalpy;   // the index of the composition pair's first equation
    for (const ztv::Equation& e : programs.equations) {
        if (e.name == "QX_Eqn225") pair.push_back(std::to_string(e.index) + " " + ztv::PrefixText(e.program));
        if (e.name == "QX_Eqn194") enthalpy = std::to_string(e.index);
    }
    ASSERT_EQ(pair.size(), 2u);
    const std::string index = pair[0].substr(0, pair[0].find(' '));
    EXPECT_THAT(pair, ElementsAre(index + " Subtract Multiply FVR IN_F.AV FV", index + " Subtract Multiply FVR OUT_P.AVREV FV"));
    std::vector<std::string> conditions;
    for (const ztv::Condition& k : programs.conditions)
        conditions.push_back(k.name + " " + std::to_string(k.first) + " " + std::to_string(k.depth) + " " +
                             ztv::PrefixText(k.program));
    EXPECT_THAT(conditions, ElementsAre("QX_If31 " + enthalpy + " 1 GreaterEqual F 0",
                                        "QX_If225 " + index + " 1 GreaterEqual FVR 0"));
    // A zero flow is forward.
    for (auto [flow, forward] : {std::pair{0.0, 1.0}, {-1e-9, 0.0}, {2.0, 1.0}}) {
        Set(v.F, flow);
        Set(v.FVR, flow);
        EXPECT_EQ(ztv::Evaluate(programs.conditions[0].program), forward) << flow;
        EXPECT_EQ(ztv::Evaluate(programs.conditions[1].program), forward) << flow;
    }
}

// Where the ports carry different components, both branches of the composition pair run over the
// components all three lists share, so that they hold the same number of equations.
TEST_F(MaterialStateTest, TheCompositionPairRunsOverWhatAllThreeListsShare) {
    QX_MATERIALSTREAM& s = Settled(Reverse({"IN_F.IsConnected=true"}), {"A", "B", "C"});
    ports_test::SetComponents(s.OUT_P.m_ComponentList, {"A", "C"});
    ports_test::SetComponents(s.IN_F.m_ComponentList, {"B", "C"});
    EXPECT_EQ(Block(s), "188 189 191 192 194 195 196 197 200*3 201 202");
    std::vector<std::string> ties;
    for (const std::string& p : Programs(s))
        if (p.starts_with("QX_Eqn195") || p.starts_with("QX_Eqn197")) ties.push_back(p);
    EXPECT_THAT(ties, ElementsAre("QX_Eqn195: Subtract ZN(\"C\") IN_F.Z(\"C\")", "QX_Eqn197: Subtract ZN(\"C\") OUT_P.ZREV(\"C\")"));
}

// A component the arrays do not hold yet (the host sizes them in its next round): no equation reads
// through the missing elements, and both passes end refused alike.
TEST_F(MaterialStateTest, AComponentTheArraysDoNotHoldYetIsRefused) {
    QX_MATERIALSTREAM& s = Settled({"TRUECOMPS=Yes", "VALIDPHASES=Vapor-Liquid"}, {"A"});
    for (QX_COMPONENTLISTNAME* list : {&s.m_ComponentList, &s.IN_F.m_ComponentList, &s.OUT_P.m_ComponentList})
        ports_test::SetComponents(*list, {"A", "B"});
    const testing_support::Pass pass = testing_support::RunEquations(s);
    EXPECT_EQ(pass.registered, pass.written);
    // Which block refuses first, and so the status, depends on the options.
    EXPECT_LT(pass.written, 0);
}

// Integer and real constants as the programs hold them.
TEST_F(MaterialStateTest, ConstantsKeepTheirKinds) {
    QX_MATERIALSTREAM& s = Settled({"VALIDPHASES=Vapor-Liquid-Liquid", "TRUECOMPS=Yes"}, {"A"});
    std::vector<std::string> picked;
    for (const std::string& p : Programs(s))
        if (p.starts_with("QX_Eqn203") || p.starts_with("QX_Eqn239") || p.starts_with("QX_Eqn240")) picked.push_back(p);
    EXPECT_THAT(picked, ElementsAre("QX_Eqn203: Subtract FR Multiply F_T Subtract 1.0 SumList GEN(\"A\") EndList",
                                    "QX_Eqn239: Subtract 1 Multiply RHO Add Add Divide VF RHOV Divide LF1 RHOL1 Divide "
                                    "Subtract Subtract 1 VF LF1 RHOL2",
                                    "QX_Eqn240: Subtract 1.0 Multiply IN_F.V RHO"));
}

// This block's explicit equations at the current values: every residual zero; then each move upsets
// exactly the equations it names ("QX_Eqn199[0]" for the first of a name, the bare name for all).
void ExpectResiduals(QX_MATERIALSTREAM& s, const std::vector<Move>& moves) {
    EXPECT_THAT(testing_support::RunEquations(s).problems, IsEmpty());
    const ztv::Programs programs = ztv::ReadPrograms(s.HostEquations());
    std::vector<const ztv::Equation*> ours;
    std::vector<std::string> keys;
    std::map<std::string, int> seen;
    for (const ztv::Equation& e : programs.equations)
        if (Ours(e) && !e.procedure) {
            ours.push_back(&e);
            keys.push_back(e.name + "[" + std::to_string(seen[e.name]++) + "]");
        }
    ASSERT_FALSE(ours.empty());
    auto names = [&](const std::string& u, size_t k) { return u == keys[k] || u == ours[k]->name; };
    auto check = [&](const std::string& what, const std::vector<std::string>& upset) {
        for (size_t k = 0; k < ours.size(); ++k) {
            const double r = ztv::Residual(*ours[k]);
            if (std::ranges::any_of(upset, [&](const std::string& u) { return names(u, k); }))
                EXPECT_GT(std::fabs(r), kUpset) << what << ": " << keys[k];
            else EXPECT_NEAR(r, 0.0, kZero) << what << ": " << keys[k];
        }
    };
    check("the state", {});
    for (const Move& m : moves) {
        for (const std::string& u : m.upset) {
            bool named = false;
            for (size_t k = 0; k < ours.size() && !named; ++k) named = names(u, k);
            EXPECT_TRUE(named) << m.what << ": no equation " << u;
        }
        const double was = m.variable->Real();
        Set(*m.variable, was + m.by);
        check(m.what, m.upset);
        Set(*m.variable, was);
    }
}

struct Value {
    QX_VarParam& variable;
    double value;
};
void SetValues(const std::vector<Value>& values) {
    for (const Value& v : values) Set(v.variable, v.value);
}

// The stream's own state shared by both feeds: MWC = (16, 30), a vapour-liquid mixture of molar
// density 2 with VF = 0.5, RHOV = 1.25 and RHOL = 5 (1/2 = 0.5/1.25 + 0.5/5), and 10 kmol/h.
void SetCommon(QX_MATERIALSTREAM& s, double mw) {
    SetValues({{s.MWC("A"), 16}, {s.MWC("B"), 30}, {s.MW, mw}, {s.F, 10}, {s.IN_F.F, 10}, {s.P, 5}, {s.IN_F.P, 5},
               {s.T, 50}, {s.IN_F.T, 50}, {s.H, -1.2}, {s.IN_F.H, -1.2}, {s.RHO, 2}, {s.RHOM, 2 * mw},
               {s.IN_F.AV, 1}, {s.VF, 0.5}, {s.RHOV, 1.25}, {s.RHOL, 5}, {s.IN_F.V, 0.5}, {s.FV, 5},
               {s.FM, 10 * mw}});
}

// A mole feed by component flows: ZN = (0.25, 0.75), MW = 26.5, FR = F, FCR = (2.5, 7.5).
TEST_F(MaterialStateTest, AFeedByComponentMoleFlowsIsConsistent) {
    QX_MATERIALSTREAM& s = Settled({});
    ASSERT_EQ(Block(s), "188 189 190 198 199*2 200*2 201 202 211 215 216 238 240 241 242 247*2 250*2");
    const double mw = 26.5;
    SetCommon(s, mw);
    SetValues({{s.ZN("A"), 0.25}, {s.ZN("B"), 0.75}, {s.IN_F.Z("A"), 0.25}, {s.IN_F.Z("B"), 0.75}, {s.FR, 10},
               {s.FMR, 10 * mw}, {s.FVR, 5}, {s.ZMN("A"), 4 / mw}, {s.ZMN("B"), 22.5 / mw}, {s.FCR("A"), 2.5},
               {s.FCR("B"), 7.5}});
    ExpectResiduals(s, {{"F", &s.F, 1, {"QX_Eqn188", "QX_Eqn211", "QX_Eqn241", "QX_Eqn242"}},
                        {"inlet T", &s.IN_F.T, 1, {"QX_Eqn190"}},
                        {"ZN(A)", &s.ZN("A"), 0.1, {"QX_Eqn199[0]", "QX_Eqn247[0]"}},
                        {"MW", &s.MW, 1, {"QX_Eqn202", "QX_Eqn215", "QX_Eqn242", "QX_Eqn247"}},
                        {"RHO", &s.RHO, 0.5, {"QX_Eqn202", "QX_Eqn216", "QX_Eqn238", "QX_Eqn240", "QX_Eqn241"}},
                        {"VF", &s.VF, 0.1, {"QX_Eqn238"}},
                        {"inlet share", &s.IN_F.AV, 0.5, {"QX_Eqn211"}},
                        {"FCR(B)", &s.FCR("B"), 1, {"QX_Eqn250"}},
                        {"FVR", &s.FVR, 1, {"QX_Eqn216"}}});
}

// A feed on true components: GEN = (0.1, 0), F_T = 10 and so FR = 9; the inlet's Z = (0.4, 0.6)
// gives ZR_N = (1/3, 2/3), and FCR = (3, 6).
TEST_F(MaterialStateTest, AFeedOnTrueComponentsIsConsistent) {
    QX_MATERIALSTREAM& s = Settled({"TRUECOMPS=Yes"});
    ASSERT_EQ(Block(s), "188 189 190 198 199*2 200*2 201 202 203 204*2 205 210 215 216 238 240 241 242 246*2 249*2");
    const double mw = 24.4;
    SetCommon(s, mw);
    SetValues({{s.ZN("A"), 0.4}, {s.ZN("B"), 0.6}, {s.IN_F.Z("A"), 0.4}, {s.IN_F.Z("B"), 0.6}, {s.GEN("A"), 0.1},
               {s.GEN("B"), 0}, {s.F_T, 10}, {s.FR, 9}, {s.ZR_N("A"), 1.0 / 3}, {s.ZR_N("B"), 2.0 / 3},
               {s.FMR, 9 * mw}, {s.FVR, 4.5}, {s.ZMN("A"), 6.4 / mw}, {s.ZMN("B"), 18 / mw}, {s.FCR("A"), 3},
               {s.FCR("B"), 6}});
    ExpectResiduals(s, {{"GEN(A)", &s.GEN("A"), 0.05, {"QX_Eqn203", "QX_Eqn204[0]"}},
                        {"F_T", &s.F_T, 1, {"QX_Eqn203", "QX_Eqn204", "QX_Eqn210"}},
                        {"ZR_N(B)", &s.ZR_N("B"), 0.1, {"QX_Eqn204[1]", "QX_Eqn249[1]"}},
                        {"ZN(B)", &s.ZN("B"), 0.1, {"QX_Eqn199[1]", "QX_Eqn246"}},
                        {"MWC(A)", &s.MWC("A"), 1, {"QX_Eqn246"}},
                        {"FCR(A)", &s.FCR("A"), 1, {"QX_Eqn249"}}});
}

}  // namespace
