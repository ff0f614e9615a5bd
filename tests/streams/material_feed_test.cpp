// The material stream's feed compositions and a connected stream's flows: which equations each
// option setting builds, with their nonzeros, through both passes; mixing from assays whose elements
// the index sets do not all hold; and the residuals at states worked out by hand.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "fixture.h"

extern "C" QX_Containable* MATERIALSTREAMFactory();

using namespace streams_test;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

class MaterialFeedTest : public streams_test::MaterialStreams {
protected:
    // Components given, globals linked, user values fixed ("PATH=VALUE"), the host's rounds; then both
    // equation passes.
    void Build(QX_MATERIALSTREAM& s, const std::vector<const char*>& components, const std::vector<std::string>& sets) {
        ASSERT_EQ(Settle(s, components, sets), 0);
        Run(s);
    }
    // Both equation passes: neither refuses, the checker finds nothing, and every equation is a row of
    // the table.
    static void Run(QX_MATERIALSTREAM& s) {
        const testing_support::Pass pass = testing_support::RunEquations(s);
        EXPECT_GE(pass.registered, 0);
        EXPECT_GE(pass.written, 0);
        EXPECT_THAT(pass.problems, IsEmpty());
        testing_support::ExpectWrittenAsTabled(s, QX_MATERIALSTREAM::Statements::kAll);
    }
};

int Number(const std::string& name) { return name.starts_with("QX_Eqn") ? std::stoi(name.substr(6)) : 0; }
bool Ours(const std::string& name) { return Number(name) >= 252 && Number(name) <= 340; }

// The block's equations of the last writing pass in order, a run of one name as "N xK"; THEN and
// ELSE equations both.
std::vector<std::string> WrittenNames(const QX_ModelType& m) {
    std::vector<std::string> out;
    int run = 0;
    std::string last;
    auto flush = [&] {
        if (run) out.push_back(last.substr(6) + (run > 1 ? " x" + std::to_string(run) : ""));
    };
    for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations) {
        if (!Ours(e.name)) continue;
        if (e.name != last) {
            flush();
            last = e.name;
            run = 0;
        }
        ++run;
    }
    flush();
    return out;
}

// The variable terms of the block's plain equations: their nonzeros, which the checker matched.
int Nonzeros(const QX_ModelType& m) {
    int n = 0;
    for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations)
        if (Ours(e.name) && !e.procedure)
            for (const ztv::HostCall* t : e.program.tokens) n += t->kind == ztv::HostCall::TermVar;
    return n;
}

// The programs of the equations of one name.
std::vector<std::string> Programs(const QX_ModelType& m, const std::string& name) {
    std::vector<std::string> out;
    for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations)
        if (e.name == name) out.push_back(ztv::PrefixText(e.program));
    return out;
}

// The residuals of the block's plain equations at the current values, keyed "QX_EqnN[k]" for the k-th
// of a name (k from 0).
std::map<std::string, double> Residuals(const QX_ModelType& m) {
    std::map<std::string, double> out;
    std::map<std::string, int> seen;
    for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations)
        if (Ours(e.name) && !e.procedure)
            out[e.name + "[" + std::to_string(seen[e.name]++) + "]"] = ztv::Residual(e);
    return out;
}

// Every residual zero at the state; moving one variable upsets exactly the equations listed (by
// name for all of a name, or by key).
struct Move {
    QX_VarParam* variable;
    std::vector<std::string> upset;
};
void ExpectHolds(const QX_ModelType& m, const std::vector<Move>& moves) {
    const std::map<std::string, double> at = Residuals(m);
    ASSERT_FALSE(at.empty());
    for (const auto& [key, r] : at) EXPECT_NEAR(r, 0.0, 1e-12) << key;
    for (const Move& move : moves) {
        const double was = move.variable->Real();
        properties_test::Set(*move.variable, was + 0.125);
        for (const auto& entry : Residuals(m)) {
            const std::string& key = entry.first;   // captured below: no structured binding (Clang 14)
            const double r = entry.second;
            const bool listed = std::ranges::any_of(move.upset, [&](const std::string& u) {
                return u == key || u == key.substr(0, key.find('['));
            });
            if (listed) EXPECT_GT(std::fabs(r), 1e-6) << ztv::PathOf(move.variable) << " " << key;
            else EXPECT_NEAR(r, 0.0, 1e-12) << ztv::PathOf(move.variable) << " " << key;
        }
        properties_test::Set(*move.variable, was);
    }
}

// ---- which equations each setting builds --------------------------------------------------------

// Two components throughout; a feed (open inlet) unless the settings connect it.
TEST_F(MaterialFeedTest, EquationsAndNonzerosByOptions) {
    const std::vector<std::string> feed = {"FLOWBASIS=Mole", "VALIDPHASES=Vapor-Liquid", "TRUECOMPS=No"};
    struct Case {
        const char* what;
        std::vector<std::string> sets;
        std::vector<std::string> names;
        int nonzeros;
    } cases[] = {
        // 6n + 2 equations and 19n + 4 nonzeros, and the outlet's slip.
        {"mole flows, not normalised",
         {"COMPBASIS=Mole-Flow", "TOTFLOWSPEC=false"},
         {"254 x2", "277 x2", "278", "297 x2", "299 x2", "301 x2", "303 x2", "304", "307"},
         19 * 2 + 4 + 1},
        {"the same on true components",
         {"COMPBASIS=Mole-Flow", "TOTFLOWSPEC=false", "TRUECOMPS=Yes"},
         {"254 x2", "275", "276 x2", "297 x2", "299 x2", "300 x2", "302 x2", "304", "307"},
         6 + 3 + 6 + 6 + 6 + 2 * 9 + 4 + 9 + 1},
        {"mole flows, normalised",
         {"COMPBASIS=Mole-Flow"},
         {"254 x2", "272 x2", "297 x2", "299 x2", "301 x2", "303 x2", "304", "307"},
         6 + 6 + 6 + 6 + 4 + 4 + 9 + 1},
        {"mass flows",
         {"COMPBASIS=Mass-Flow", "TOTFLOWSPEC=false"},
         {"253 x2", "286 x2", "287", "297 x2", "299 x2", "301 x2", "303 x2", "304", "307"},
         2 * 7 + 4 + 3 + 6 + 6 + 4 + 4 + 9 + 1},
        {"mass flows on true components",
         {"COMPBASIS=Mass-Flow", "TOTFLOWSPEC=false", "TRUECOMPS=Yes"},
         {"252 x2", "284", "285 x2", "297 x2", "299 x2", "300 x2", "302 x2", "304", "307"},
         2 * 7 + 3 + 6 + 6 + 6 + 18 + 4 + 9 + 1},
        {"mass fractions, vapour only",
         {"COMPBASIS=Mass-Frac", "VALIDPHASES=Vapor-Only"},
         {"254 x2", "265 x2", "297 x2", "299 x2", "303 x2", "307"},
         6 + 2 * 9 + 6 + 6 + 4 + 1},
        {"mole fractions, true components",
         {"COMPBASIS=Mole-Frac", "TRUECOMPS=Yes"},
         {"254 x2", "260 x2", "297 x2", "299 x2", "300 x2", "304", "307"},
         6 + 8 + 6 + 6 + 18 + 9 + 1},
        {"standard-volume fractions on a mole flow",
         {"COMPBASIS=StdVol-Frac"},
         {"254 x2", "257 x2", "269 x2", "297 x2", "299 x2", "301 x2", "303 x2", "304", "307"},
         6 + 6 + 2 * 7 + 6 + 6 + 4 + 4 + 9 + 1},
        {"standard-volume flows normalised, true components",
         {"COMPBASIS=StdVol-Flow", "TRUECOMPS=Yes"},
         {"254 x2", "255 x2", "297 x2", "299 x2", "300 x2", "302 x2", "304", "307"},
         6 + 2 * 7 + 6 + 6 + 18 + 4 + 9 + 1},
        {"standard-volume flows",
         {"COMPBASIS=StdVol-Flow", "TOTFLOWSPEC=false"},
         {"254 x2", "256 x2", "294 x2", "295", "297 x2", "299 x2", "301 x2", "303 x2", "304", "307"},
         6 + 2 * 7 + 4 + 3 + 6 + 6 + 4 + 4 + 9 + 1},
        {"standard-volume flow basis",
         {"FLOWBASIS=StdVol", "COMPBASIS=Mole-Frac"},
         {"254 x2", "257 x2", "261 x2", "297 x2", "299 x2", "301 x2", "304", "307"},
         6 + 6 + 8 + 6 + 6 + 4 + 9 + 1},
        {"molar concentrations on true components",
         {"COMPBASIS=Mole-Conc", "TRUECOMPS=Yes"},
         {"254 x2", "296 x2", "299 x2", "300 x2", "302 x2", "304", "307"},
         6 + 6 + 6 + 18 + 4 + 9 + 1},
        {"mass concentrations",
         {"COMPBASIS=Mass-Conc", "TRUECOMPS=Yes"},
         {"254 x2", "297 x2", "298 x2", "300 x2", "302 x2", "304", "307"},
         6 + 6 + 8 + 18 + 4 + 9 + 1},
        // A cut stream runs the feed block; its slip comes from the inlet when matched.
        {"cut",
         {"IN_F.IsConnected=true", "PASSTHROUGH=Cut", "COMPBASIS=Mole-Frac"},
         {"254 x2", "304", "306"},
         6 + 9 + 1},
        {"cut, matched slip",
         {"IN_F.IsConnected=true", "PASSTHROUGH=Cut", "COMPBASIS=Mole-Frac", "IN_F.SLIP.ISMATCHED=true"},
         {"254 x2", "304", "305"},
         6 + 9 + 2},
        // 3n + 6 equations for a connected stream; FR given through its connection.
        {"connected",
         {"IN_F.IsConnected=true", "FR.ISCONNECTED=true"},
         {"311 x2", "312 x2", "313 x2", "314", "315", "316", "321", "329", "340"},
         6 + 14 + 6 + 3 + 3 + 2 + 3 + 2 + 1},
        {"connected, reverse flow at a connected outlet",
         {"IN_F.IsConnected=true", "OUT_P.IsConnected=true", "FR.ISCONNECTED=true", "GLOBALRFLOW=true", "PDRIVEN=true"},
         {"311 x2", "312 x2", "313 x2", "314", "315", "316", "318", "320", "329", "340"},
         6 + 14 + 6 + 3 + 3 + 2 + 3 + 3 + 2 + 1},
        {"the same on true components",
         {"IN_F.IsConnected=true", "OUT_P.IsConnected=true", "FR.ISCONNECTED=true", "GLOBALRFLOW=true", "PDRIVEN=true",
          "TRUECOMPS=Yes"},
         {"308", "309 x2", "310", "311 x2", "312 x2", "313 x2", "314", "315", "316", "317", "319", "328", "340"},
         4 + 10 + 6 + 14 + 6 + 3 + 3 + 2 + 3 + 3 + 3 + 1},
        {"mass flow given under reverse flow, true components",
         {"IN_F.IsConnected=true", "OUT_P.IsConnected=true", "FMR.ISCONNECTED=true", "GLOBALRFLOW=true", "PDRIVEN=true",
          "TRUECOMPS=Yes"},
         {"308", "309 x2", "310", "311 x2", "312 x2", "313 x2", "314", "315", "316", "322", "324", "325", "326", "340"},
         4 + 10 + 6 + 14 + 6 + 3 + 3 + 2 + 2 + 3 + 3 + 3 + 1},
        {"reverse flow off in the model",
         {"IN_F.IsConnected=true", "FR.ISCONNECTED=true", "FMR.ISCONNECTED=true", "GLOBALRFLOW=true", "TRUECOMPS=Yes"},
         {"311 x2", "312 x2", "313 x2", "314", "315", "316", "321", "327", "340"},
         6 + 14 + 6 + 3 + 3 + 2 + 3 + 3 + 1},
        // Flow back through an open outlet: the specified composition on the mass or the molar basis.
        {"reverse flow into an open outlet, mole fractions",
         {"IN_F.IsConnected=true", "GLOBALRFLOW=true", "PDRIVEN=true", "COMPBASIS=Mole-Frac"},
         {"311 x2", "312 x2", "313 x2", "314", "315", "316", "323", "329", "337 x2", "338", "340"},
         6 + 14 + 6 + 3 + 3 + 2 + 2 + 2 + 8 + 1 + 1},
        {"the same on true components",
         {"IN_F.IsConnected=true", "GLOBALRFLOW=true", "PDRIVEN=true", "COMPBASIS=Mole-Conc", "TRUECOMPS=Yes"},
         {"308", "309 x2", "310", "311 x2", "312 x2", "313 x2", "314", "315", "316", "322", "328", "336 x2", "338",
          "340"},
         4 + 10 + 6 + 14 + 6 + 3 + 3 + 2 + 2 + 3 + 8 + 1 + 1},
        {"reverse flow into an open outlet, mass flows",
         {"IN_F.IsConnected=true", "GLOBALRFLOW=true", "PDRIVEN=true", "COMPBASIS=Mass-Flow"},
         {"311 x2", "312 x2", "313 x2", "314", "315", "316", "323", "329", "333 x2", "338", "340"},
         6 + 14 + 6 + 3 + 3 + 2 + 2 + 2 + 2 * 11 + 1 + 1},
        {"the same on true components",
         {"IN_F.IsConnected=true", "GLOBALRFLOW=true", "PDRIVEN=true", "COMPBASIS=Mass-Frac", "TRUECOMPS=Yes"},
         {"308", "309 x2", "310", "311 x2", "312 x2", "313 x2", "314", "315", "316", "322", "328", "332 x2", "338",
          "340"},
         4 + 10 + 6 + 14 + 6 + 3 + 3 + 2 + 2 + 3 + 2 * 11 + 1 + 1},
        // A cut stream's true-component balance under reverse flow, and nothing after it.
        {"cut under reverse flow, true components",
         {"IN_F.IsConnected=true", "PASSTHROUGH=Cut", "COMPBASIS=Mole-Frac", "GLOBALRFLOW=true", "PDRIVEN=true",
          "TRUECOMPS=Yes", "OUT_P.IsConnected=true"},
         {"254 x2", "304", "306", "308", "309 x2", "310"},
         6 + 9 + 1 + 4 + 10},
        {"no mixed substream", {"MIXEDSUBSTREAM=No", "IN_F.IsConnected=true"}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QX_MATERIALSTREAM& s = Make();
        std::vector<std::string> sets = feed;
        sets.insert(sets.end(), c.sets.begin(), c.sets.end());
        Build(s, {"A", "B"}, sets);
        EXPECT_THAT(WrittenNames(s), ElementsAreArray(c.names));
        EXPECT_EQ(Nonzeros(s), c.nonzeros);
    }
}

// The two flow-direction conditions test the sign of the specified total; each pair counts once.
TEST_F(MaterialFeedTest, FlowDirectionConditionsAndTheMolarWeightCall) {
    QX_MATERIALSTREAM& s = Make();
    Build(s, {"A", "B"},
          {"IN_F.IsConnected=true", "OUT_P.IsConnected=true", "FR.ISCONNECTED=true", "FMR.ISCONNECTED=true",
           "GLOBALRFLOW=true", "PDRIVEN=true", "TRUECOMPS=Yes"});
    const ztv::Programs p = ztv::ReadPrograms(s.HostEquations());
    std::vector<std::string> conditions;
    for (const ztv::Condition& k : p.conditions)
        if (k.name == "QX_If144" || k.name == "QX_If150")
            conditions.push_back(k.name + ": " + ztv::PrefixText(k.program));
    EXPECT_THAT(conditions, ElementsAre("QX_If144: GreaterEqual FR 0", "QX_If150: GreaterEqual FMR 0"));
    std::map<std::string, int> index;
    for (const ztv::Equation& e : p.equations) index[e.name] = e.index;
    EXPECT_EQ(index["QX_Eqn317"], index["QX_Eqn319"]);
    EXPECT_EQ(index["QX_Eqn324"], index["QX_Eqn325"]);
    EXPECT_EQ(index["QX_Eqn326"], index["QX_Eqn325"] + 1);
    EXPECT_THAT(properties_test::Equations(s), Contains("QX_Eqn310 144 187889120 0"));
    EXPECT_THAT(Programs(s, "QX_Eqn308"), ElementsAre("Subtract FR Multiply F_T Subtract 1.0 SumList GEN(\"A\") "
                                                      "GEN(\"B\") EndList"));
}

// ---- assays and blends ----------------------------------------------------------------------------

// The specified array is read at assay names only the user's feed list keys, and an assay need not
// hold every component: what is missing is left out of the mixing, in both passes alike.
TEST_F(MaterialFeedTest, MixingLeavesOutWhatTheIndexSetsDoNotHold) {
    struct Case {
        const char* what;
        std::vector<std::string> sets;
        std::string name;
        std::vector<std::string> programs;
    } cases[] = {
        {"an assay the feed list names",
         {"COMPBASIS=Mole-Frac", "FEEDCOMPS=A,OIL"},
         "QX_Eqn258",
         {"Subtract Z(\"A\") Add Add SumList ZR(\"A\") EndList SumList Multiply ZR(\"OIL\") ASSAYS(\"OIL\").ZN(\"A\") "
          "EndList SumList EndList",
          "Subtract Z(\"B\") Add Add SumList EndList SumList Multiply ZR(\"OIL\") ASSAYS(\"OIL\").ZN(\"B\") EndList "
          "SumList EndList"}},
        {"an assay the feed list leaves out",
         {"COMPBASIS=Mass-Frac", "FEEDCOMPS=A"},
         "QX_Eqn262",
         {"Subtract ZM(\"A\") Add Add SumList ZMR(\"A\") EndList SumList EndList SumList EndList",
          "Subtract ZM(\"B\") Add Add SumList EndList SumList EndList SumList EndList"}},
        {"mole flows back through an open outlet",
         {"IN_F.IsConnected=true", "GLOBALRFLOW=true", "PDRIVEN=true", "COMPBASIS=Mole-Flow", "FEEDCOMPS=B"},
         "QX_Eqn334",
         {"Subtract Z(\"A\") Add Add SumList EndList SumList EndList SumList EndList",
          "Subtract Z(\"B\") Add Add SumList ZR(\"B\") EndList SumList EndList SumList EndList"}},
        // A cut stream keys no standard-volume composition: the mixed array has no element to tie.
        {"a cut stream's standard-volume fractions",
         {"IN_F.IsConnected=true", "PASSTHROUGH=Cut", "COMPBASIS=StdVol-Frac", "FEEDCOMPS=A,OIL"},
         "QX_Eqn266",
         {}},
        {"a cut stream's standard-volume flows",
         {"IN_F.IsConnected=true", "PASSTHROUGH=Cut", "COMPBASIS=StdVol-Flow", "FEEDCOMPS=A,OIL"},
         "QX_Eqn288",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QX_MATERIALSTREAM& s = Make();
        std::vector<std::string> sets = {"ASSAYBLEND=true", "ASSAYNAMES=OIL", "TRUECOMPS=No"};
        sets.insert(sets.end(), c.sets.begin(), c.sets.end());
        Build(s, {"A", "B"}, sets);
        EXPECT_THAT(Programs(s, c.name), ElementsAreArray(c.programs));
    }
}

// An assay that does not hold a component gives it no share.
TEST_F(MaterialFeedTest, AnAssayWithoutAComponentGivesItNoShare) {
    QX_MATERIALSTREAM& s = Make();
    Build(s, {"A", "B"}, {"ASSAYBLEND=true", "ASSAYNAMES=OIL", "FEEDCOMPS=OIL", "COMPBASIS=Mole-Frac", "TRUECOMPS=No"});
    QX_ASSAY& oil = s.ASSAYS("OIL");
    ports_test::SetComponents(oil.m_ComponentList, {"A"});
    oil.SetDims();
    ASSERT_EQ(oil.ZN.Find("B"), nullptr);
    Run(s);
    EXPECT_THAT(Programs(s, "QX_Eqn258"),
                ElementsAre("Subtract Z(\"A\") Add Add SumList EndList SumList Multiply ZR(\"OIL\") "
                            "ASSAYS(\"OIL\").ZN(\"A\") EndList SumList EndList",
                            "Subtract Z(\"B\") Add Add SumList EndList SumList EndList SumList EndList"));
}

// Z(c) = ZR(c) + ZR(OIL) ZN_OIL(c), normalised into the inlet's mole fractions.
TEST_F(MaterialFeedTest, AnAssaysShareIsSpreadByItsComposition) {
    QX_MATERIALSTREAM& s = Make();
    Build(s, {"A", "B"},
          {"ASSAYBLEND=true", "ASSAYNAMES=OIL", "FEEDCOMPS=A,OIL", "COMPBASIS=Mole-Frac", "TRUECOMPS=No",
           "VALIDPHASES=Vapor-Only"});
    ASSERT_THAT(WrittenNames(s), ElementsAre("254 x2", "258 x2", "259 x2", "297", "299", "301", "307"));
    QX_ASSAY& oil = s.ASSAYS("OIL");
    using properties_test::Set;
    Set(s.ZR("A"), 0.1);
    Set(s.ZR("OIL"), 0.4);
    Set(oil.ZN("A"), 0.25);
    Set(oil.ZN("B"), 0.75);
    Set(s.Z("A"), 0.2);    // 0.1 + 0.4 * 0.25
    Set(s.Z("B"), 0.3);    // 0.4 * 0.75
    Set(s.IN_F.Z("A"), 0.4);
    Set(s.IN_F.Z("B"), 0.6);
    // The rest of the block at a state of its own.
    Set(s.FM, 10);
    Set(s.ZMN("A"), 0.25);
    Set(s.ZMN("B"), 0.75);
    Set(s.FMCN("A"), 2.5);
    Set(s.FMCN("B"), 7.5);
    Set(s.C("A"), 0.5);
    Set(s.ZN("A"), 0.25);
    Set(s.RHO, 2);
    Set(s.CM("A"), 0.75);
    Set(s.RHOM, 3);
    Set(s.ZMR("A"), 0.25);
    Set(s.ZMR("OIL"), 0.75);   // an assay's entry no equation here ties
    Set(s.OUT_P.SLIP, 1);
    ExpectHolds(s, {{&s.ZR("A"), {"QX_Eqn258[0]"}},
                         {&s.ZR("OIL"), {"QX_Eqn258"}},
                         {&oil.ZN("B"), {"QX_Eqn258[1]"}},
                         {&s.Z("A"), {"QX_Eqn258[0]", "QX_Eqn259"}},
                         {&s.IN_F.Z("B"), {"QX_Eqn259[1]"}},
                         {&s.ZMR("OIL"), {}}});
}

// The normalisations' divisors: a floor on the mole and mass bases, so that specified fractions that
// sum to almost nothing give fractions that sum to less than one; and mass flows that are all zero
// leave the inlet's fractions with a finite residual.
TEST_F(MaterialFeedTest, NormalisationsKeepTheirDivisorsOffZero) {
    using properties_test::Set;
    struct Case {
        const char* what;
        std::vector<std::string> sets;
        std::vector<std::pair<const char*, double>> values;   // by path below the stream
        std::map<std::string, double> residuals;
    } cases[] = {
        // MWC (16, 32): sum ZMR / MWC = 0.0375 is above 0.01 / 32.
        {"mass fractions",
         {"COMPBASIS=Mass-Frac"},
         {{"MWC(\"A\")", 16},
          {"MWC(\"B\")", 32},
          {"ZMR(\"A\")", 0.2},
          {"ZMR(\"B\")", 0.8},
          {"IN_F.Z(\"A\")", 1.0 / 3},
          {"IN_F.Z(\"B\")", 2.0 / 3}},
         {{"QX_Eqn265[0]", 0}, {"QX_Eqn265[1]", 0}}},
        // Sum ZMR / MWC = 9.375e-6 is below the floor 3.125e-4: 0.0001 / (3.125e-4 * 16) = 0.02.
        {"mass fractions at the floor",
         {"COMPBASIS=Mass-Frac"},
         {{"MWC(\"A\")", 16},
          {"MWC(\"B\")", 32},
          {"ZMR(\"A\")", 0.0001},
          {"ZMR(\"B\")", 0.0001},
          {"IN_F.Z(\"A\")", 0.02},
          {"IN_F.Z(\"B\")", 0.01}},
         {{"QX_Eqn265[0]", 0}, {"QX_Eqn265[1]", 0}}},
        // ZR summing to 0.004: ZR_N = ZR / 0.01.
        {"mole fractions at the floor",
         {"COMPBASIS=Mole-Frac", "TRUECOMPS=Yes"},
         {{"ZR(\"A\")", 0.001}, {"ZR(\"B\")", 0.003}, {"ZR_N(\"A\")", 0.1}, {"ZR_N(\"B\")", 0.3}},
         {{"QX_Eqn260[0]", 0}, {"QX_Eqn260[1]", 0}}},
        {"mass flows all zero",
         {"COMPBASIS=Mass-Flow", "TOTFLOWSPEC=false"},
         {{"MWC(\"A\")", 16},
          {"MWC(\"B\")", 32},
          {"FMCR(\"A\")", 0},
          {"FMCR(\"B\")", 0},
          {"IN_F.Z(\"A\")", 0.5},
          {"IN_F.Z(\"B\")", 0.25}},
         {{"QX_Eqn253[0]", 0.5}, {"QX_Eqn253[1]", 0.25}}},
        // 2 / 16 + 8 / 32 = 0.375 moles: ZR_N = (1/3, 2/3).
        {"mass flows on true components",
         {"COMPBASIS=Mass-Flow", "TOTFLOWSPEC=false", "TRUECOMPS=Yes"},
         {{"MWC(\"A\")", 16},
          {"MWC(\"B\")", 32},
          {"FMCR(\"A\")", 2},
          {"FMCR(\"B\")", 8},
          {"ZR_N(\"A\")", 1.0 / 3},
          {"ZR_N(\"B\")", 2.0 / 3}},
         {{"QX_Eqn252[0]", 0}, {"QX_Eqn252[1]", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QX_MATERIALSTREAM& s = Make();
        std::vector<std::string> sets = {"TRUECOMPS=No"};
        sets.insert(sets.end(), c.sets.begin(), c.sets.end());
        Build(s, {"A", "B"}, sets);
        for (const auto& [path, value] : c.values) {
            auto* v = dynamic_cast<QX_VarParam*>(ztv::FindByPath(&s, path));
            ASSERT_NE(v, nullptr) << path;
            Set(*v, value);
        }
        const std::map<std::string, double> r = Residuals(s);
        for (const auto& [key, expected] : c.residuals) {
            ASSERT_TRUE(r.contains(key)) << key;
            EXPECT_NEAR(r.at(key), expected, 1e-12) << key;
        }
    }
}

// ---- a connected stream's flows ------------------------------------------------------------------

// F = 10 with ZN = (0.4, 0.6), MWC = (16, 30), RHO = 2; FR given (fixed) at 10 through AV = 1, FMR
// not given.
TEST_F(MaterialFeedTest, AConnectedStreamsFlowsFollowItsStateAndTheSpecifiedTotal) {
    QX_MATERIALSTREAM& s = Make();
    Build(s, {"A", "B"}, {"IN_F.IsConnected=true"});
    QX_Value fixed(QX_SpecType(4), 0, 1, 0);
    s.FR.SPEC().Assign(&fixed);
    ASSERT_EQ(s.FR.Spec(), 4);
    Run(s);
    ASSERT_THAT(WrittenNames(s), ElementsAre("311 x2", "312 x2", "313 x2", "314", "315", "316", "321", "329", "340"));
    using properties_test::Set;
    Set(s.F, 10);
    Set(s.ZN("A"), 0.4);
    Set(s.ZN("B"), 0.6);
    Set(s.MWC("A"), 16);
    Set(s.MWC("B"), 30);
    Set(s.FCN("A"), 4);
    Set(s.FCN("B"), 6);
    Set(s.ZMN("A"), 6.4 / 24.4);
    Set(s.ZMN("B"), 18 / 24.4);
    Set(s.FMCN("A"), 64);
    Set(s.FMCN("B"), 180);
    Set(s.FM, 244);
    Set(s.FMR, 244);
    Set(s.RHO, 2);
    Set(s.FV, 5);
    Set(s.IN_F.V, 0.5);
    Set(s.FR, 10);
    Set(s.IN_F.AV, 1);
    Set(s.OUT_P.SLIP, 1);
    ExpectHolds(s, {{&s.F, {"QX_Eqn311", "QX_Eqn315", "QX_Eqn321"}},
                         {&s.MWC("A"), {"QX_Eqn312", "QX_Eqn313[0]"}},
                         {&s.ZN("B"), {"QX_Eqn311[1]", "QX_Eqn312"}},
                         {&s.FMCN("B"), {"QX_Eqn313[1]", "QX_Eqn314"}},
                         {&s.IN_F.V, {"QX_Eqn316"}},
                         {&s.FMR, {"QX_Eqn329"}},
                         {&s.IN_F.AV, {"QX_Eqn321"}},
                         {&s.OUT_P.SLIP, {"QX_Eqn340"}}});
}

}  // namespace
