// The polymer stream's equations up to the distribution grid: which items each option setting builds
// and in which group, the calls' registration, the residuals at a feed's state worked out by hand
// with the molecular-weight calls through the routines, the tear's copies, the grid's values, and
// the faults mended: copies paired by component, grid points without the elements they name, and a
// procedure object the host cannot allocate.
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "fixture.h"
#include "tessel/ports/values.h"

using namespace streams_test;
using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

class PolymerEquations : public streams_test::PolymerStreams {};

int Number(const std::string& name) { return name.starts_with("QX_Eqn") ? std::stoi(name.substr(6)) : 0; }
bool Ours(const std::string& name) { return Number(name) >= 1 && Number(name) <= 178; }

// The group ordinal of each of our items.
int Plan(int n) {
    if (n <= 69) return n;
    if (n <= 93) return 70;
    if (n <= 98) return n - 23;
    if (n <= 101) return n - 23;
    if (n <= 163) return 79;
    if (n <= 175) return 80;
    return 81;
}

// Our items written, in order, a run of one name as "N xK".
std::vector<std::string> Items(const ztv::Programs& programs) {
    std::vector<std::string> out;
    int run = 0;
    std::string last;
    auto flush = [&] {
        if (run) out.push_back(last.substr(6) + (run > 1 ? " x" + std::to_string(run) : ""));
    };
    for (const ztv::Equation& e : programs.equations) {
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

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
std::vector<std::string> Range(int from, int to) {
    std::vector<std::string> out;
    for (int n = from; n <= to; ++n) out.push_back(std::to_string(n));
    return out;
}

// The items every stream of three components writes after its ties: the plain pass to the outlet,
// the stream from the outlet, the molecular weights and the mass density.
const std::vector<std::string> kNormal = {"70", "71", "72", "73", "74 x3", "75", "76"};
const std::vector<std::string> kState = {"94", "95", "96", "97 x3", "98", "99 x3", "100", "101"};
// A two-phase feed's ties to its flash.
const std::vector<std::string> kFlash2 = Join({Range(23, 24), {"25 x3", "26 x3", "27 x3"}, Range(28, 35)});
// A connected stream's flows, FR and FMR as neither fixed nor connected, the slip unmatched.
const std::vector<std::string> kConnected = {"164 x3", "165 x3", "166 x3", "167", "168", "169", "171", "173", "175"};

// ---- which items each setting builds -------------------------------------------------------------

// Three components, a feed with the stream's defaults (two phases, mole flow basis, component mole
// flows normalised, FR fixed) unless a case says otherwise. Across all cases an item always lands in
// the group of its ordinal, and every equation is a row of the stream's table.
TEST_F(PolymerEquations, ItemsAndGroupsByOptions) {
    const std::vector<const char*> abc = {"A", "B", "C"};
    const std::vector<std::string> feedTail = {"113", "114", "115", "118 x3"};
    struct Case {
        const char* what;
        std::vector<std::string> sets;
        std::map<std::string, std::vector<const char*>> options;
        std::vector<std::string> items;
    } cases[] = {
        {"defaults",
         {},
         {},
         Join({kFlash2, kNormal, kState, {"102", "111"}, feedTail, {"120 x3", "123 x3", "137 x3", "160", "163"}})},
        {"vapour only, FR free",
         {"VALIDPHASES=Vapor-Only", "FR.SPEC=1"},
         {},
         Join({{"1", "2", "3 x3", "4", "5"}, kNormal, kState, {"103"}, feedTail,
               {"120 x3", "123 x3", "137 x3", "163"}})},
        {"liquid only, FR connected",
         {"VALIDPHASES=Liquid-Only", "FR.SPEC=1", "FR.ISCONNECTED=true"},
         {},
         Join({{"6", "7", "8 x3", "9", "10"}, kNormal, kState, {"102"}, feedTail,
               {"120 x3", "123 x3", "137 x3", "163"}})},
        {"liquid and free water",
         {"VALIDPHASES=Liquid-FreeWater"},
         {},
         Join({{"11", "12", "13 x3", "14 x3", "15 x3"}, Range(16, 22), kNormal, kState, {"102", "110"}, feedTail,
               {"120 x3", "123 x3", "137 x3", "163"}})},
        {"vapour, liquid and free water",
         {"VALIDPHASES=Vapor-Liquid-FreeWater"},
         {},
         Join({{"36", "37", "38 x3", "39 x3", "40 x3", "41 x3"}, Range(42, 52), kNormal, kState, {"102", "112"},
               feedTail, {"120 x3", "123 x3", "137 x3", "160", "163"}})},
        {"three phases",
         {"VALIDPHASES=Vapor-Liquid-Liquid"},
         {},
         Join({{"53", "54", "55 x3", "56 x3", "57 x3", "58 x3"}, Range(59, 69), kNormal, kState, {"102", "112"},
               feedTail, {"120 x3", "123 x3", "137 x3", "160", "163"}})},
        {"solids only",
         {"VALIDPHASES=Solid-Only"},
         {},
         Join({kNormal, kState, {"102"}, feedTail, {"120 x3", "123 x3", "137 x3", "163"}})},
        {"mass basis, mass fractions",
         {"FLOWBASIS=Mass", "COMPBASIS=Mass-Frac", "FMR.SPEC=4"},
         {},
         Join({kFlash2, kNormal, kState, {"104", "111"}, feedTail, {"121 x3", "123 x3", "131 x3", "160", "163"}})},
        {"volume basis, mole fractions",
         {"FLOWBASIS=Volume", "COMPBASIS=Mole-Frac"},
         {},
         Join({kFlash2, kNormal, kState, {"106", "111"}, Range(113, 115), {"117", "118 x3"},
               {"121 x3", "123 x3", "128 x3", "160", "163"}})},
        {"standard-volume basis, standard-volume fractions",
         {"FLOWBASIS=StdVol", "COMPBASIS=StdVol-Frac"},
         {},
         Join({kFlash2, kNormal, kState, {"108", "111"}, Range(113, 116), {"118 x3", "119 x3"},
               {"121 x3", "123 x3", "125 x3", "134 x3", "160", "163"}})},
        {"mole flows taken as they are",
         {"TOTFLOWSPEC=false"},
         {},
         Join({kFlash2, kNormal, kState, {"103", "111"}, feedTail, {"120 x3", "123 x3", "140 x3", "141", "160", "163"}})},
        {"mass flows, normalised",
         {"COMPBASIS=Mass-Flow"},
         {},
         Join({kFlash2, kNormal, kState, {"102", "111"}, feedTail, {"121 x3", "122 x3", "144 x3", "160", "163"}})},
        {"mass flows taken as they are",
         {"COMPBASIS=Mass-Flow", "TOTFLOWSPEC=false"},
         {},
         Join({kFlash2, kNormal, kState, {"103", "111"}, feedTail,
               {"121 x3", "122 x3", "147 x3", "148", "160", "163"}})},
        {"standard-volume flows, normalised",
         {"COMPBASIS=StdVol-Flow"},
         {},
         Join({kFlash2, kNormal, kState, {"102", "111"}, Range(113, 116), {"118 x3", "119 x3"},
               {"121 x3", "123 x3", "124 x3", "151 x3", "160", "163"}})},
        {"standard-volume flows taken as they are",
         {"COMPBASIS=StdVol-Flow", "TOTFLOWSPEC=false"},
         {},
         Join({kFlash2, kNormal, kState, {"103", "111"}, Range(113, 116), {"118 x3", "119 x3"},
               {"121 x3", "123 x3", "124 x3", "154 x3", "155", "160", "163"}})},
        {"molar concentrations",
         {"COMPBASIS=Mole-Conc"},
         {},
         Join({kFlash2, kNormal, kState, {"102", "111"}, Range(113, 115), {"117", "118 x3"},
               {"121 x3", "123 x3", "156 x3", "160", "163"}})},
        {"mass concentrations",
         {"COMPBASIS=Mass-Conc"},
         {},
         Join({kFlash2, kNormal, kState, {"102", "111"}, Range(113, 115), {"117", "118 x3"},
               {"121 x3", "123 x3", "157 x3", "160", "163"}})},
        // With assays and blends the gross amounts come first; no assay is named, so no volume tie.
        {"assays, mole fractions",
         {"ASSAYBLEND=true", "FEEDCOMPS=A,B,C", "COMPBASIS=Mole-Frac"},
         {},
         Join({kFlash2, kNormal, kState, {"102", "111"}, feedTail, {"121 x3", "123 x3", "126 x3", "127 x3", "160", "163"}})},
        {"assays, mass fractions",
         {"ASSAYBLEND=true", "FEEDCOMPS=A,B,C", "COMPBASIS=Mass-Frac"},
         {},
         Join({kFlash2, kNormal, kState, {"102", "111"}, feedTail, {"121 x3", "123 x3", "129 x3", "130 x3", "160", "163"}})},
        {"assays, standard-volume fractions",
         {"ASSAYBLEND=true", "FEEDCOMPS=A,B,C", "COMPBASIS=StdVol-Frac"},
         {},
         Join({kFlash2, kNormal, kState, {"102", "111"}, Range(113, 116), {"118 x3", "119 x3"},
               {"121 x3", "123 x3", "125 x3", "132 x3", "133 x3", "160", "163"}})},
        {"assays, mole flows normalised",
         {"ASSAYBLEND=true", "FEEDCOMPS=A,B,C"},
         {},
         Join({kFlash2, kNormal, kState, {"102", "111"}, feedTail, {"121 x3", "123 x3", "135 x3", "136 x3", "160", "163"}})},
        {"assays, mole flows as they are",
         {"ASSAYBLEND=true", "FEEDCOMPS=A,B,C", "TOTFLOWSPEC=false"},
         {},
         Join({kFlash2, kNormal, kState, {"103", "111"}, feedTail,
               {"121 x3", "123 x3", "138 x3", "139 x3", "141", "160", "163"}})},
        {"assays, mass flows normalised",
         {"ASSAYBLEND=true", "FEEDCOMPS=A,B,C", "COMPBASIS=Mass-Flow"},
         {},
         Join({kFlash2, kNormal, kState, {"102", "111"}, feedTail, {"121 x3", "123 x3", "142 x3", "143 x3", "160", "163"}})},
        {"assays, mass flows as they are",
         {"ASSAYBLEND=true", "FEEDCOMPS=A,B,C", "COMPBASIS=Mass-Flow", "TOTFLOWSPEC=false"},
         {},
         Join({kFlash2, kNormal, kState, {"103", "111"}, feedTail,
               {"121 x3", "123 x3", "145 x3", "146 x3", "148", "160", "163"}})},
        {"assays, standard-volume flows normalised",
         {"ASSAYBLEND=true", "FEEDCOMPS=A,B,C", "COMPBASIS=StdVol-Flow"},
         {},
         Join({kFlash2, kNormal, kState, {"102", "111"}, Range(113, 116), {"118 x3", "119 x3"},
               {"121 x3", "123 x3", "125 x3", "149 x3", "150 x3", "160", "163"}})},
        {"assays, standard-volume flows as they are",
         {"ASSAYBLEND=true", "FEEDCOMPS=A,B,C", "COMPBASIS=StdVol-Flow", "TOTFLOWSPEC=false"},
         {},
         Join({kFlash2, kNormal, kState, {"103", "111"}, Range(113, 116), {"118 x3", "119 x3"},
               {"121 x3", "123 x3", "125 x3", "152 x3", "153 x3", "155", "160", "163"}})},
        // A connected inlet: no ties, the flows from the composition, the specified totals by their
        // specifications and connections.
        {"connected", {"IN_F.IsConnected=true"}, {}, Join({kNormal, kState, kConnected})},
        {"connected, FR connected, FMR fixed, slip matched",
         {"IN_F.IsConnected=true", "FR.ISCONNECTED=true", "FMR.SPEC=4", "IN_F.SLIP.ISMATCHED=true"},
         {},
         Join({kNormal, kState, {"164 x3", "165 x3", "166 x3", "167", "168", "169", "170", "172", "174"}})},
        {"torn forward",
         {"IN_F.IsConnected=true", "PASSTHROUGH=Tear_ForwardP"},
         {},
         Join({{"77", "78", "79", "80 x3", "81", "82", "83"}, kState, kConnected})},
        {"torn with the pressure backward",
         {"IN_F.IsConnected=true", "PASSTHROUGH=Tear_ReverseP"},
         {},
         Join({{"77", "78", "79", "80 x3", "81", "82", "84"}, kState, kConnected})},
        // A cut stream takes the feed's specification; no index set of a feed is filled.
        {"cut",
         {"IN_F.IsConnected=true", "PASSTHROUGH=Cut"},
         {},
         Join({Range(85, 89), {"90 x3"}, Range(91, 93), kState, {"103", "111"}, feedTail, {"123 x3", "160", "162"}})},
        {"cut, slip matched",
         {"IN_F.IsConnected=true", "PASSTHROUGH=Cut", "IN_F.SLIP.ISMATCHED=true"},
         {},
         Join({Range(85, 89), {"90 x3"}, Range(91, 93), kState, {"103", "111"}, feedTail, {"123 x3", "160", "161"}})},
        // The grid: three points on each scale; a molecular-weight grid needs the inlet's segment flows
        // and their scale.
        {"chain-length grid",
         {"IN_F.IsConnected=true", "POLYMER_IN_STREAM=Yes", "DISTRIBUTION=On", "NPTSMWD=3", "DISTTYPE=CLD"},
         {},
         Join({kNormal, kState, kConnected, {"176 x3"}})},
        {"molecular-weight grid, composite",
         {"IN_F.IsConnected=true", "POLYMER_IN_STREAM=Yes", "DISTRIBUTION=On", "NPTSMWD=3"},
         {{"Segments", {"S1", "S2"}}, {"POLY-ATT", {"SFLOW", "ZMOM"}}},
         Join({kNormal, kState, kConnected, {"177 x3"}})},
        {"molecular-weight grid over two sites",
         {"IN_F.IsConnected=true", "POLYMER_IN_STREAM=Yes", "DISTRIBUTION=On", "NPTSMWD=3"},
         {{"Segments", {"S1", "S2"}}, {"SITES", {"2"}}, {"POLY-ATT", {"SSFLOW", "SZMOM"}}},
         Join({kNormal, kState, kConnected, {"178 x3"}})},
    };
    std::map<int, int> groups;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ztv::ClearLog();
        QX_POLYMERSTREAM& s = Make();
        ASSERT_EQ(Settle(s, abc, c.sets, c.options), 0);
        const testing_support::Pass pass = testing_support::RunEquations(s);
        EXPECT_GE(pass.written, 0);
        EXPECT_EQ(pass.registered, pass.written);
        EXPECT_THAT(pass.problems, IsEmpty());
        const ztv::Programs programs = ztv::ReadPrograms(s.HostEquations());
        EXPECT_THAT(Items(programs), ElementsAreArray(c.items));
        testing_support::ExpectWrittenAsTabled(s, QX_POLYMERSTREAM::Statements::kAll);
        for (const ztv::Equation& e : programs.equations)
            if (Ours(e.name)) groups.emplace(Number(e.name), e.group - s.firstGroup);
    }
    std::map<int, int> planned;
    for (const auto& [n, g] : groups) planned[n] = Plan(n);
    EXPECT_EQ(groups, planned);
}

// Option texts compare without regard to case: a value in other letters selects what it names.
TEST_F(PolymerEquations, OptionTextsIgnoreCase) {
    using Fixing = std::function<void(QX_POLYMERSTREAM&)>;
    struct Case {
        const char* what;
        std::vector<std::string> sets;
        Fixing before, after;   // before the host's rounds, and after them
        const char* item;
    } cases[] = {
        {"vapour only", {}, [](QX_POLYMERSTREAM& s) { Fix(s.VALIDPHASES, "vapor-only"); }, nullptr, "1"},
        {"mole fractions", {}, nullptr, [](QX_POLYMERSTREAM& s) { Fix(s.COMPBASIS, "MOLE-FRAC"); }, "128 x3"},
        {"normal", {"IN_F.IsConnected=true"}, nullptr, [](QX_POLYMERSTREAM& s) { Fix(s.PASSTHROUGH, "normal"); }, "70"},
        {"pressure backward",
         {"IN_F.IsConnected=true"},
         nullptr,
         [](QX_POLYMERSTREAM& s) { Fix(s.PASSTHROUGH, "tear_reversep"); },
         "84"},
        {"cut", {"IN_F.IsConnected=true"}, nullptr, [](QX_POLYMERSTREAM& s) { Fix(s.PASSTHROUGH, "CUT"); }, "162"},
        {"chain-length grid",
         {"POLYMER_IN_STREAM=Yes", "DISTRIBUTION=On", "NPTSMWD=2"},
         nullptr,
         [](QX_POLYMERSTREAM& s) { Fix(*s.DISTTYPE, "cld"); },
         "176 x2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QX_POLYMERSTREAM& s = Make();
        if (c.before) c.before(s);
        ASSERT_EQ(Settle(s, {"A", "B", "C"}, c.sets, {{"POLY-ATT", {"ZMOM"}}}), 0);   // a polymer feed's moment
        if (c.after) c.after(s);
        const testing_support::Pass pass = testing_support::RunEquations(s);
        EXPECT_THAT(pass.problems, IsEmpty());
        EXPECT_THAT(Items(ztv::ReadPrograms(s.HostEquations())), ::testing::Contains(c.item));
    }
}

// Programs as the host reads them back, for items whose operand order or constants matter.
TEST_F(PolymerEquations, ProgramsOfTheDensityTheCutAndTheGrid) {
    QX_POLYMERSTREAM& s = Make();
    ASSERT_EQ(Settle(s, {"A"}, {"VALIDPHASES=Liquid-FreeWater"}), 0);
    testing_support::RunEquations(s);
    std::vector<std::string> programs;
    for (const std::string& t : testing_support::ProgramTexts(s))
        if (t.starts_with("QX_Eqn110@") || t.starts_with("QX_Eqn113@"))
            programs.push_back(t.substr(t.find(':') + 2));
    EXPECT_THAT(programs, ElementsAre("Subtract 1 Multiply RHO Add Divide LF1 RHOL1 Divide Subtract 1 LF1 RHOL2",
                                      "Subtract 1.0 Multiply IN_F.V RHO"));

    QX_POLYMERSTREAM& cut = Make();
    ASSERT_EQ(Settle(cut, {"A"}, {"IN_F.IsConnected=true", "PASSTHROUGH=Cut"}), 0);
    testing_support::RunEquations(cut);
    programs.clear();
    for (const std::string& t : testing_support::ProgramTexts(cut))
        if (t.starts_with("QX_Eqn86@") || t.starts_with("QX_Eqn90@")) programs.push_back(t.substr(t.find(':') + 2));
    EXPECT_THAT(programs, ElementsAre("Add -1.0 OUT_P.AV", "Add Z_DIFF(\"A\") Subtract OUT_P.Z(\"A\") IN_F.Z(\"A\")"));

    QX_POLYMERSTREAM& grid = Make();
    ASSERT_EQ(Settle(grid, {"A"}, {"IN_F.IsConnected=true", "POLYMER_IN_STREAM=Yes", "DISTRIBUTION=On", "NPTSMWD=1"},
                     {{"Segments", {"S1", "S2"}}, {"POLY-ATT", {"SFLOW"}}}),
              0);
    testing_support::RunEquations(grid);
    programs.clear();
    for (const std::string& t : testing_support::ProgramTexts(grid))
        if (t.starts_with("QX_Eqn177@")) programs.push_back(t.substr(t.find(':') + 2));
    EXPECT_THAT(programs, ElementsAre("Subtract SumList IN_F.POLSEG(\"S1\",\"SFLOW\") IN_F.POLSEG(\"S2\",\"SFLOW\") "
                                      "EndList Divide #100000 Add 1e-05 Multiply N(100000) POLSCALES(\"SFLOW\")"));
}

// With an owner model, the calls open their groups there; the stream's own equations stay with the
// stream. A base that refuses ends the registration before anything of the stream.
TEST_F(PolymerEquations, CallsRegisterWithTheOwnerAndABaseRefusalStopsAll) {
    QX_GENERICMODEL owner(true, nullptr);
    {
        QX_POLYMERSTREAM& held = Make();
        ASSERT_EQ(Settle(held, {"A", "B"}), 0);
        held.ownerContainer = &owner;
        QX_ModelType::m_stLastGroup = 10;
        ztv::ClearLog();
        EXPECT_GT(ztv::RunSetUpEquations(held), 0);
        held.ownerContainer = nullptr;
        const std::string weights = "G" + std::to_string(held.firstGroup + 76);
        const std::string mixture = "G" + std::to_string(held.firstGroup + 77);
        std::vector<std::string> opened;
        for (const std::string& call : testing_support::RegistrationCalls(owner))
            if (call[0] == 'G') opened.push_back(call);
        EXPECT_THAT(opened, ElementsAre(weights, mixture));
        std::vector<std::string> own;
        for (const std::string& call : testing_support::RegistrationCalls(held))
            if (call == weights || call == mixture) own.push_back(call);
        EXPECT_THAT(own, IsEmpty());
    }

    QX_POLYMERSTREAM& s = Make();
    ASSERT_EQ(Settle(s, {"A"}), 0);
    s.firstGroup = 99;
    s.localEqnCount = 7;
    stratum::TestHooks().setUpEquations = -1;
    QX_ModelType::m_stLastGroup = 17;
    ztv::ClearLog();
    EXPECT_EQ(ztv::RunSetUpEquations(s), -1);
    EXPECT_TRUE(testing_support::RegistrationCalls(s).empty());
    EXPECT_EQ(s.firstGroup, 99);
    EXPECT_EQ(s.localEqnCount, 7);
    stratum::TestHooks().setUpEquations = 0;
}

// ---- the equations at a state worked out by hand ---------------------------------------------------

// The feed the evaluations share: benzene, toluene and ethanol at one atmosphere, flashed here
// between their bubble and dew points.
const Fractions kFeed = {0.3, 0.3, 0.4};
Flashed FeedFlashed() {
    const double p = 1.01325;
    return TPFlash(kFeed, 0.5 * (BubblePoint(kFeed, p).t + DewPoint(kFeed, p).t), p, kMixture);
}

// The stream at the flashed state f with a flow fr, every derived value by hand: its flash (when it
// has one), its state, flows and fractions, its specified flows (the component ones twice the flow:
// proportions only), and both ports alike.
void SetState(QX_POLYMERSTREAM& s, const Flashed& f, double fr) {
    const Mixture& cs = kMixture;
    const Fractions& z = f.z;
    const double t = f.t, p = f.p;
    const double mw = MolWeight(z, cs), mwv = MolWeight(f.y, cs), mwl = MolWeight(f.x, cs);
    const double rhov = VapourRho(f.y, t, p, cs), rhol = LiquidRho(f.x, t, p, cs);
    const double rho = 1 / (f.vf / rhov + (1 - f.vf) / rhol);
    const double h = f.vf * VapourH(f.y, t, p, cs) + (1 - f.vf) * LiquidH(f.x, t, p, cs);
    if (auto* flash = static_cast<QX_PROPS_FLASH2*>(s.PFLASH2.Find(1))) SetFlashed(*flash, f, cs);
    for (QX_MATERIALPORTRP* port : {&s.IN_F, &s.OUT_P}) {
        Set(port->AV, 1.0);
        Set(port->F, fr);
        Set(port->T, t);
        Set(port->P, p);
        SetAll(port->Z, z, cs);
        Set(port->H, h);
        Set(port->V, 1 / rho);
    }
    Set(s.OUT_P.SLIP, 1.0);
    Set(s.T, t);
    Set(s.P, p);
    Set(s.H, h);
    Set(s.F, fr);
    Set(s.FR, fr);
    Set(s.FM, fr * mw);
    Set(s.FMR, fr * mw);
    Set(s.FV, fr / rho);
    SetAll(s.ZN, z, cs);
    for (size_t i = 0; i < cs.size(); ++i) {
        if (auto* x = static_cast<QX_VarParam*>(s.X.Find(cs[i].name))) Set(*x, f.x[i]);
        if (auto* y = static_cast<QX_VarParam*>(s.Y.Find(cs[i].name))) Set(*y, f.y[i]);
    }
    Set(s.VF, f.vf);
    Set(s.VFR, f.vf);
    Set(s.LF, 1 - f.vf);
    Set(s.RHOV, rhov);
    Set(s.RHOL, rhol);
    Set(s.MWV, mwv);
    Set(s.MWL, mwl);
    Set(s.MW, mw);
    Set(s.RHO, rho);
    Set(s.RHOM, rho * mw);
    Set(s.VFMR, f.vf * mwv / mw);
    for (size_t i = 0; i < cs.size(); ++i) {
        const char* c = cs[i].name;
        Set(s.MWC(c), cs[i].mw);
        if (auto* fcr = static_cast<QX_VarParam*>(s.FCR.Find(c))) Set(*fcr, 2 * fr * z[i]);
        Set(s.FCN(c), fr * z[i]);
        Set(s.ZMN(c), z[i] * cs[i].mw / mw);
        Set(s.FMCN(c), fr * z[i] * cs[i].mw);
    }
}

// A benzene-toluene-ethanol feed with the stream's defaults: its flows, mass fractions, molar weight,
// two-phase molar density and mass vapour fraction by hand. Every equation of ours holds there, the
// molecular-weight calls through the routines included; each move upsets the equations that read the
// value moved, and no other.
TEST_F(PolymerEquations, AFeedHoldsAtItsStateWorkedOutByHand) {
    const Flashed f = FeedFlashed();
    ASSERT_GT(f.vf, 0.05);
    ASSERT_LT(f.vf, 0.95);
    QX_POLYMERSTREAM& s = Make();
    ASSERT_EQ(Settle(s, ComponentNames(kMixture)), 0);
    ASSERT_EQ(s.FR.Spec(), 4);
    SetState(s, f, 50.0);

    ASSERT_NO_FATAL_FAILURE(Write(s));
    ExpectConsistent({
        {"the inlet's benzene", &s.IN_F.Z("BENZENE"), 0.01, {"QX_Eqn74[0]", "QX_Eqn160"}},
        {"the outlet's toluene", &s.OUT_P.Z("TOLUENE"), 0.01, {"QX_Eqn74[1]", "QX_Eqn97[1]"}},
        {"the specified flow", &s.FR, 1.0, {"QX_Eqn102"}},
        {"the flow", &s.F, 1.0, {"QX_Eqn94", "QX_Eqn102", "QX_Eqn115", "QX_Eqn137"}},
        {"ethanol's specified flow", &s.FCR("ETHANOL"), 1.0, {"QX_Eqn120", "QX_Eqn137"}},
        {"toluene's mass flow", &s.FMCN("TOLUENE"), 1.0, {"QX_Eqn123[1]"}},
        {"the vapour fraction", &s.VF, 0.01, {"QX_Eqn28", "QX_Eqn111"}},
        {"the liquid density", &s.RHOL, 0.1, {"QX_Eqn33", "QX_Eqn111"}},
        {"the density", &s.RHO, 0.1, {"QX_Eqn101", "QX_Eqn111", "QX_Eqn113"}},
        {"the molar weight", &s.MW, 0.1, {"QX_Eqn100", "QX_Eqn101", "QX_Eqn115", "QX_Eqn118"}},
        {"ethanol's molar weight", &s.MWC("ETHANOL"), 0.1, {"QX_Eqn99[2]", "QX_Eqn118[2]", "QX_Eqn160"}},
        {"the mass vapour fraction", &s.VFMR, 0.01, {"QX_Eqn160"}},
        {"the vapour's molar weight", &s.MWV, 0.1, {"QX_Eqn34", "QX_Eqn160"}},
        {"the outlet's slip", &s.OUT_P.SLIP, 0.1, {"QX_Eqn163"}},
        {"the outlet's share", &s.OUT_P.AV, 0.1, {"QX_Eqn70", "QX_Eqn114"}},
    });
}

// A connected stream and a cut one at the same state: the connected stream's flows from its
// composition and totals, the cut's differences (inlet less outlet, the outlet apart) and the feed's
// specification it takes. Every equation of ours holds; each move upsets the equations that read it.
TEST_F(PolymerEquations, ConnectedAndCutStreamsHoldAtAState) {
    const Flashed f = FeedFlashed();
    struct Case {
        const char* what;
        std::vector<std::string> sets;
        bool cut;
        std::vector<std::tuple<const char*, double, std::vector<std::string>>> moves;
    } cases[] = {
        {"connected",
         {"IN_F.IsConnected=true", "IN_F.SLIP.ISMATCHED=true"},
         false,
         {{"F", 1.0, {"QX_Eqn94", "QX_Eqn164", "QX_Eqn168", "QX_Eqn171"}},
          {"FMR", 1.0, {"QX_Eqn173"}},
          {"FV", 0.1, {"QX_Eqn168"}},
          {"IN_F.V", 0.1, {"QX_Eqn76", "QX_Eqn169"}},
          {"ZMN(\"TOLUENE\")", 0.01, {"QX_Eqn165[1]"}},
          {"FMCN(\"ETHANOL\")", 1.0, {"QX_Eqn166[2]", "QX_Eqn167"}},
          {"IN_F.SLIP", 0.1, {"QX_Eqn174"}}}},
        {"cut",
         {"IN_F.IsConnected=true", "PASSTHROUGH=Cut"},
         true,
         {{"OUT_P.F", 1.0, {"QX_Eqn87", "QX_Eqn94"}},
          {"IN_F.F", 1.0, {"QX_Eqn87"}},
          {"OUT_P.SLIP", 0.1, {"QX_Eqn93", "QX_Eqn162"}},
          {"Z_DIFF(\"BENZENE\")", 0.01, {"QX_Eqn90[0]"}},
          {"IN_F.Z(\"BENZENE\")", 0.01, {"QX_Eqn90[0]", "QX_Eqn160"}},
          {"FR", 1.0, {"QX_Eqn103"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QX_POLYMERSTREAM& s = Make();
        ASSERT_EQ(Settle(s, ComponentNames(kMixture), c.sets), 0);
        if (!c.cut) {
            SetState(s, f, 50.0);
        } else {
            // The stream and its outlet at another state; the inlet at the feed's, its volume the
            // stream's density's, as the cut's specification has it.
            const Fractions zOut = {0.2, 0.5, 0.3};
            const Flashed out = TPFlash(zOut, f.t + 2.0, f.p - 0.1, kMixture);
            SetState(s, out, 40.0);
            Set(s.IN_F.F, 50.0);
            Set(s.IN_F.T, f.t);
            Set(s.IN_F.P, f.p);
            SetAll(s.IN_F.Z, f.z, kMixture);
            Set(s.IN_F.H, s.H.v() - 0.01);
            Set(s.OUT_P.V, 0.5);
            Set(s.IN_F.SLIP, 1.2);
            Set(s.VFMR, out.vf * MolWeight(out.y, kMixture) / MolWeight(f.z, kMixture));
            Set(s.AV_DIFF, 0.0);
            Set(s.F_DIFF, 10.0);
            Set(s.T_DIFF, -2.0);
            Set(s.P_DIFF, 0.1);
            Set(s.H_DIFF, -0.01);
            Set(s.V_DIFF, s.IN_F.V.v() - 0.5);
            Set(s.SLIP_DIFF, 0.2);
            for (size_t i = 0; i < kMixture.size(); ++i) Set(s.Z_DIFF(kMixture[i].name), f.z[i] - zOut[i]);
        }
        ASSERT_NO_FATAL_FAILURE(Write(s));
        // Only ours: the cut stream's own state is not at its outlet's here.
        std::vector<std::string> keys;
        ztv::Programs ours;
        for (size_t i = 0; i < programs_.equations.size(); ++i)
            if (Ours(programs_.equations[i].name)) {
                ours.equations.push_back(programs_.equations[i]);
                keys.push_back(keys_[i]);
            }
        programs_ = ours;
        keys_ = keys;
        std::vector<Move> moves;
        for (const auto& [path, by, upset] : c.moves) {
            auto* v = dynamic_cast<QX_VarParam*>(ztv::FindByPath(&s, path));
            ASSERT_NE(v, nullptr) << path;
            moves.push_back({path, v, by, upset});
        }
        ExpectConsistent(moves);
    }
}

// The mixture molar weight's call: its row is 1 for MW and, for each mole fraction, minus the
// derivative of the normalised composition's molar weight, (mw_k - MW) / sum z.
TEST_F(PolymerEquations, MixtureMolarWeightRowsAreItsExactDerivatives) {
    const Mixture& cs = kMixture;
    QX_POLYMERSTREAM& s = Make();
    ASSERT_EQ(Settle(s, ComponentNames(cs)), 0);
    SetAll(s.ZN, {0.2, 0.5, 0.3}, cs);
    ASSERT_NO_FATAL_FAILURE(Write(s));
    const ztv::Equation* call = nullptr;
    for (const ztv::Equation& e : programs_.equations)
        if (e.name == "QX_Eqn100") call = &e;
    ASSERT_NE(call, nullptr);
    std::vector<double> rows(8, -777.0);
    int position = 0;
    ASSERT_EQ(const_cast<QX_ProcedureType*>(call->call)->Jacobian(rows.data(), position), 0);
    EXPECT_EQ(position, 4);
    const double mw = MolWeight({0.2, 0.5, 0.3}, cs);
    EXPECT_THAT(std::vector<double>(rows.begin(), rows.begin() + 4),
                ElementsAre(1.0, DoubleNear(mw - cs[0].mw, 1e-6 * cs[0].mw), DoubleNear(mw - cs[1].mw, 1e-6 * cs[1].mw),
                            DoubleNear(mw - cs[2].mw, 1e-6 * cs[2].mw)));
}

// A torn stream's copies hold where the outlet repeats the inlet, the pressure copied backward under
// "Tear_ReverseP"; the composition is copied over the components both ports hold, each outlet element
// from the inlet element of its own component, however the two lists differ.
TEST_F(PolymerEquations, TearCopiesPairEachComponentWithItself) {
    QX_POLYMERSTREAM& s = Make();
    ASSERT_EQ(Settle(s, {"A", "B", "C"}, {"IN_F.IsConnected=true", "PASSTHROUGH=Tear_ReverseP"}, {},
                     [](QX_POLYMERSTREAM& m) {
                         ports_test::SetComponents(m.IN_F.m_ComponentList, {"A", "B", "C", "D"});
                         ports_test::SetComponents(m.OUT_P.m_ComponentList, {"B", "C", "D"});
                     }),
              0);
    ASSERT_NO_FATAL_FAILURE(Write(s));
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
    // Only the copies: the rest of the stream is not at a state here.
    std::vector<std::string> keys;
    ztv::Programs copies;
    for (size_t i = 0; i < programs_.equations.size(); ++i)
        if (Number(programs_.equations[i].name) >= 77 && Number(programs_.equations[i].name) <= 84) {
            copies.equations.push_back(programs_.equations[i]);
            keys.push_back(keys_[i]);
        }
    programs_ = copies;
    keys_ = keys;
    EXPECT_THAT(keys_, ElementsAre("QX_Eqn77", "QX_Eqn78", "QX_Eqn79", "QX_Eqn80[0]", "QX_Eqn80[1]", "QX_Eqn80[2]",
                                   "QX_Eqn81", "QX_Eqn82", "QX_Eqn84"));
    ExpectConsistent({
        {"the outlet's flow", &s.OUT_P.F, 0.5, {"QX_Eqn78"}},
        {"the outlet's D", &s.OUT_P.Z("D"), 0.05, {"QX_Eqn80[2]"}},
        {"the inlet's B", &s.IN_F.Z("B"), 0.05, {"QX_Eqn80[0]"}},
        {"the inlet's A, which the outlet lacks", &s.IN_F.Z("A"), 0.05, {}},
        {"the inlet's pressure", &s.IN_F.P, 0.5, {"QX_Eqn84"}},
    });
}

// The grid's values: the point itself on the chain-length scale; on the molecular-weight scale the
// point over 1e-05 plus the scaled grid value equals the inlet's segment flows, composite or summed
// over the sites.
TEST_F(PolymerEquations, GridValuesHoldOnBothScales) {
    {
        QX_POLYMERSTREAM& s = Make();
        ASSERT_EQ(Settle(s, {"A"}, {"POLYMER_IN_STREAM=Yes", "DISTRIBUTION=On", "NPTSMWD=2", "UPPER=100", "DISTTYPE=CLD"},
                         {{"POLY-ATT", {"ZMOM"}}}),
                  0);
        Set(s.N(10), 10.0);
        Set(s.N(100), 100.0);
        ASSERT_NO_FATAL_FAILURE(Write(s));
        std::vector<std::string> keys;
        ztv::Programs grid;
        for (size_t i = 0; i < programs_.equations.size(); ++i)
            if (Number(programs_.equations[i].name) == 176) {
                grid.equations.push_back(programs_.equations[i]);
                keys.push_back(keys_[i]);
            }
        programs_ = grid;
        keys_ = keys;
        ASSERT_EQ(keys_.size(), 2u);
        ExpectConsistent({{"the grid value at 100", &s.N(100), 1.0, {"QX_Eqn176[1]"}}});
    }
    struct Case {
        const char* what;
        std::map<std::string, std::vector<const char*>> options;
        int n;
    } cases[] = {
        {"composite", {{"Segments", {"S1", "S2"}}, {"POLY-ATT", {"SFLOW"}}}, 177},
        {"two sites", {{"Segments", {"S1", "S2"}}, {"SITES", {"2"}}, {"POLY-ATT", {"SSFLOW"}}}, 178},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QX_POLYMERSTREAM& s = Make();
        ASSERT_EQ(Settle(s, {"A"}, {"IN_F.IsConnected=true", "POLYMER_IN_STREAM=Yes", "DISTRIBUTION=On", "NPTSMWD=2",
                                    "UPPER=100"},
                         c.options),
                  0);
        const bool sites = c.n == 178;
        QX_VarParam& scale = s.POLSCALES(sites ? "SSFLOW" : "SFLOW");
        Set(scale, 0.001);
        // Segment flows summing to i / (1e-05 + N(i) * scale) at the first point, i = 10.
        const double sum = 10.0 / (1e-05 + 2000.0 * 0.001);
        std::vector<QX_VarParam*> flows;
        for (const char* seg : {"S1", "S2"}) {
            if (sites)
                for (int j : {1, 2}) flows.push_back(&s.IN_F.POLSITESEG(seg, j, "SSFLOW"));
            else flows.push_back(&s.IN_F.POLSEG(seg, "SFLOW"));
        }
        for (QX_VarParam* v : flows) Set(*v, sum / double(flows.size()));
        Set(s.N(10), 2000.0);
        ASSERT_NO_FATAL_FAILURE(Write(s));
        std::vector<std::string> keys;
        ztv::Programs grid;
        for (size_t i = 0; i < programs_.equations.size(); ++i)
            if (Number(programs_.equations[i].name) == c.n && keys.empty()) {
                grid.equations.push_back(programs_.equations[i]);
                keys.push_back(keys_[i]);
            }
        programs_ = grid;
        keys_ = keys;
        ASSERT_EQ(keys_.size(), 1u);
        ExpectConsistent({{"the last segment flow", flows.back(), 0.01, {keys_[0]}},
                          {"the grid value", &s.N(10), 10.0, {keys_[0]}},
                          {"the scale", &scale, 0.001, {keys_[0]}}});
    }
}

// ---- faults mended -------------------------------------------------------------------------------

// A molecular-weight grid whose values would name an element the arrays lack (the scale of an
// attribute not selected, or the inlet's segment flows) would leave N without equations: both passes
// refuse, naming the element, and register nothing.
TEST_F(PolymerEquations, GridPointsNamingMissingElementsAreRefused) {
    struct Case {
        const char* what;
        std::map<std::string, std::vector<const char*>> options;
        const char* missing;
    } cases[] = {
        {"no attribute selected", {{"Segments", {"S1"}}}, "POLSCALES has no element \"SFLOW\""},
        {"segment flows without their site form", {{"Segments", {"S1"}}, {"SITES", {"1"}}, {"POLY-ATT", {"SFLOW"}}},
         "POLSCALES has no element \"SSFLOW\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QX_POLYMERSTREAM& s = Make();
        ASSERT_EQ(Settle(s, {"A"}, {"IN_F.IsConnected=true", "POLYMER_IN_STREAM=Yes", "DISTRIBUTION=On", "NPTSMWD=3"},
                         c.options),
                  0);
        ASSERT_EQ(SetSizeOf(s.RSET.v()), 3);
        EXPECT_THAT(testing_support::Refusal(s, tessel::ports::kUnresolvedReference, "POLYMERSTREAM", c.missing), IsEmpty());
    }
}

// An assay's standard volumes tie to the stream's only where they are another variable: linked, as a
// host links them, to the stream's own VLSTDC the tie would be an empty row, and is not written.
TEST_F(PolymerEquations, AnAssaysVolumesTieOnlyWhenTheyAreItsOwn) {
    QX_POLYMERSTREAM& s = Make();
    ASSERT_EQ(Settle(s, {"A", "B"}, {"ASSAYBLEND=true", "ASSAYNAMES=A1", "FEEDCOMPS=A,B", "COMPBASIS=StdVol-Frac"}), 0);
    auto* assay = s.ASSAYS.Find("A1");
    ASSERT_NE(assay, nullptr);
    auto& reference = dynamic_cast<QX_ExternalBase&>(Child(*assay, "VLSTDC"));
    reference.HostLink(&s.VLSTDC);   // as a host links it: the enclosing stream's member of its name
    auto ties = [&] {
        std::vector<std::string> out;
        EXPECT_THAT(testing_support::RunEquations(s).problems, IsEmpty());
        for (const std::string& t : testing_support::ProgramTexts(s))
            if (t.starts_with("QX_Eqn158@")) out.push_back(t.substr(t.find(':') + 2));
        return out;
    };
    EXPECT_THAT(ties(), IsEmpty());
    QX_ARRAY_S<QX_VOL_MOL_LIQ, QX_VOL_MOL_LIQ> own;
    own.HostAttach(assay, "VLSTDC");
    own.SetDim(s.m_ComponentList);
    reference.HostLink(&own);
    EXPECT_EQ(ties().size(), 2u);
    reference.HostLink(&s.VLSTDC);
}

// A procedure object the host cannot allocate (the first call's): the writing pass ends with a
// negative status, and that call registers no equation.
TEST_F(PolymerEquations, AnUnallocatableCallEndsThePassNegative) {
    QX_POLYMERSTREAM& s = Make();
    ASSERT_EQ(Settle(s, {"A", "B"}, {"IN_F.IsConnected=true"}), 0);
    QX_ModelType::m_stLastGroup = 0;
    ASSERT_GT(ztv::RunSetUpEquations(s), 0);
    ztv::FailAllocationAfter(1);
    std::vector<int64_t> buffer(4096);
    int64_t* p = buffer.data();
    int64_t* q = nullptr;
    const int written = ztv::RunJacPattern(s, p, q, nullptr);
    ztv::FailAllocationAfter(0);
    EXPECT_LT(written, 0);
    for (const ztv::Equation& e : ztv::ReadPrograms(s.HostEquations()).equations) EXPECT_NE(e.name, "QX_Eqn99");
}

}  // namespace
