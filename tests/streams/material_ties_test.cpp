// The material stream's ties to its property submodels: which submodel the options tie, forward at an
// open inlet and in reverse at an open outlet under reverse flow, each tie's program, group and
// nonzeros, the components the composition ties run over, the builds refused when a selected
// submodel or one of its elements is missing, and the residuals at a state by hand.
#include <algorithm>
#include <string>
#include <vector>

#include "fixture.h"

extern "C" QX_Containable* MATERIALSTREAMFactory();

using namespace streams_test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

constexpr int kLastGroup = 50;   // the host's last group before the stream's
constexpr int kLastTie = 143;

class MaterialTiesTest : public streams_test::MaterialStreams {
protected:
    // The ties both passes wrote, "name group: program", in order.
    static std::vector<std::string> Ties(const QX_ModelType& m) {
        std::vector<std::string> out;
        for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations)
            if (IsTie(e.group))
                out.push_back(e.name + " " + std::to_string(e.group) + ": " + ztv::PrefixText(e.program));
        return out;
    }
    // The registration of the ties: "G<group>" and "NZ <path>" entries of their groups.
    static std::vector<std::string> TieRegistration(const QX_ModelType& m) {
        std::vector<std::string> out;
        bool in = false;
        for (const std::string& c : testing_support::RegistrationCalls(m)) {
            if (c.starts_with("G")) in = IsTie(std::stoi(c.substr(1)));
            if (in) out.push_back(c);
        }
        return out;
    }
    static bool IsTie(int group) { return group > kLastGroup && group <= kLastGroup + kLastTie; }

};

// The ties of one submodel, statements first, first + 1, ...: "submodel-member stream-member" each;
// a row with * ties per component, * standing for the component.
struct Block {
    const char* array;
    int first;
    std::vector<std::string> rows;
};

std::vector<std::string> Expected(const std::vector<Block>& blocks, const std::vector<const char*>& components) {
    std::vector<std::string> out;
    for (const Block& b : blocks) {
        for (size_t k = 0; k < b.rows.size(); ++k) {
            const std::string row = b.rows[k];
            const std::string n = std::to_string(b.first + int(k));
            const std::string head = "QX_Eqn" + n + " " + std::to_string(kLastGroup + b.first + int(k)) +
                                     ": Subtract " + b.array + "(1).";
            if (row.find('*') == std::string::npos) {
                out.push_back(head + row);
                continue;
            }
            for (const char* c : components) {
                std::string text = row;
                for (size_t at; (at = text.find('*')) != std::string::npos;)
                    text.replace(at, 1, std::string("\"") + c + "\"");
                out.push_back(head + text);
            }
        }
    }
    return out;
}

const Block kPSOL{"PSOL", 1, {"T T", "P P", "X(*) IN_F.Z(*)", "H IN_F.H", "RHO RHO"}};
const Block kPVAP{"PVAP", 6, {"T T", "P P", "Y(*) IN_F.Z(*)", "H IN_F.H", "RHO RHO"}};
const Block kPEVAP{"PEVAP", 11, {"T T", "P P", "Y(*) IN_F.Z(*)", "HV IN_F.H", "RHOV RHO"}};
const Block kPLIQ{"PLIQ", 16, {"T T", "P P", "X(*) IN_F.Z(*)", "H IN_F.H", "RHO RHO"}};
const Block kPELIQ{"PELIQ", 21,
                   {"T T", "P P", "XS(*) IN_F.Z(*)", "RHOLS RHO", "RHOL RHO_A", "HLS IN_F.H", "GEN(*) GEN(*)"}};
const Block kPLIQW{"PLIQW", 28,
                   {"T T", "P P", "Z(*) IN_F.Z(*)", "X1(*) X1(*)", "X2(*) X2(*)", "LF1 LF1", "LF2 LF2", "H IN_F.H",
                    "RHOL1 RHOL1", "RHOL2 RHOL2", "MWL1 MWL1", "MWL2 MWL2"}};
const Block kPFLASH2{"PFLASH2", 40,
                     {"T T", "P P", "Z(*) IN_F.Z(*)", "X(*) X(*)", "Y(*) Y(*)", "VF VF", "VFR VFR", "LF LF",
                      "H IN_F.H", "RHOV RHOV", "RHOL RHOL", "MWV MWV", "MWL MWL"}};
const Block kPEFLASH2{"PEFLASH2", 53,
                      {"T T", "P P", "ZT(*) IN_F.Z(*)", "XS(*) X(*)", "Y(*) Y(*)", "VF VF", "VFR VFR", "LSF LF",
                       "HT IN_F.H", "RHOV RHOV", "RHOLS RHOL", "RHOL RHO_A", "MWV MWV", "MWLS MWL",
                       "GEN(*) GEN(*)"}};
const std::vector<std::string> kThreePhaseRows = {
    "T T",       "P P",         "Z(*) IN_F.Z(*)", "X1(*) X1(*)", "X2(*) X2(*)", "Y(*) Y(*)",
    "VF VF",     "VFR VFR",     "LF1 LF1",        "LF2 LF2",     "H IN_F.H",    "RHOV RHOV",
    "RHOL1 RHOL1", "RHOL2 RHOL2", "MWV MWV",      "MWL1 MWL1",   "MWL2 MWL2"};
const Block kPFLASH2W{"PFLASH2W", 68, kThreePhaseRows};
const Block kPFLASH3{"PFLASH3", 85, kThreePhaseRows};

// The reverse ties: the outlet's reverse state and the stream's pressure.
Block Reverse(const char* array, int first, const char* z, const char* h, bool generation = false) {
    Block b{array, first,
            {"T OUT_P.TREV", "P P", std::string(z) + "(*) OUT_P.ZREV(*)", std::string(h) + " OUT_P.HREV"}};
    if (generation) b.rows.push_back("GEN(*) GEN(*)");
    return b;
}

const std::string kOpenInlet = "IN_F.IsConnected=false";
const std::string kConnectedInlet = "IN_F.IsConnected=true";
const std::vector<std::string> kReverseFlow = {"GLOBALRFLOW=true", "PDRIVEN=true"};

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Every submodel the options can select, forward and in reverse, and the settings that select none:
// names, groups and programs over three components, two nonzeros per tie (the submodel's first), and
// both passes through the checker.
TEST_F(MaterialTiesTest, TheOptionsTieTheSubmodelTheySelect) {
    // A reverse-flow stream with a connected inlet: its reverse ties alone.
    auto reverse = [](const char* phases, std::vector<std::string> more = {}) {
        more.push_back(kConnectedInlet);
        return std::pair{phases, Join(more, kReverseFlow)};
    };
    struct Case {
        std::pair<const char*, std::vector<std::string>> options;   // VALIDPHASES, other fixed values
        std::vector<Block> blocks;
    } cases[] = {
        {{"Solid-Only", {}}, {kPSOL}},
        {{"SOLID-ONLY", {}}, {kPSOL}},
        {{"Vapor-Only", {"EFLASH=No", "TRUECOMPS=Yes"}}, {kPVAP}},
        {{"Vapor-Only", {"EFLASH=Yes", "TRUECOMPS=No"}}, {kPEVAP}},
        {{"Vapor-Only", {"fix:EFLASH=Maybe"}}, {}},
        {{"Liquid-Only", {"EFLASH=Yes", "TRUECOMPS=No"}}, {kPLIQ}},
        {{"Liquid-Only", {"EFLASH=No", "TRUECOMPS=Yes"}}, {kPELIQ}},
        {{"Liquid-FreeWater", {"EFLASH=Yes", "TRUECOMPS=Yes"}}, {kPLIQW}},
        {{"Vapor-Liquid", {"TRUECOMPS=No"}}, {kPFLASH2}},
        {{"Vapor-Liquid", {"EFLASH=No", "TRUECOMPS=Yes"}}, {kPEFLASH2}},
        {{"Vapor-Liquid-FreeWater", {}}, {kPFLASH2W}},
        {{"vapor-liquid-liquid", {"TRUECOMPS=Yes"}}, {kPFLASH3}},
        {{"Gas-Only", {}}, {}},
        {{"Vapor-Liquid", {kConnectedInlet}}, {}},
        {{"Vapor-Liquid", {"MIXEDSUBSTREAM=No"}}, {}},
        // An open outlet without reverse flow ties nothing in reverse.
        {{"Vapor-Liquid", {"GLOBALRFLOW=true"}}, {kPFLASH2}},
        {{"Vapor-Liquid", {"PDRIVEN=true"}}, {kPFLASH2}},
        {reverse("Solid-Only"), {Reverse("PSOL_REV", 102, "X", "H")}},
        {reverse("Vapor-Only", {"EFLASH=No"}), {Reverse("PVAP_REV", 106, "Y", "H")}},
        {reverse("Vapor-Only", {"EFLASH=Yes"}), {Reverse("PEVAP_REV", 110, "Y", "HV")}},
        {reverse("Liquid-Only", {"TRUECOMPS=No"}), {Reverse("PLIQ_REV", 114, "X", "H")}},
        {reverse("Liquid-Only", {"TRUECOMPS=Yes"}), {Reverse("PELIQ_REV", 118, "XS", "HLS", true)}},
        {reverse("LIQUID-FREEWATER"), {Reverse("PLIQW_REV", 123, "Z", "H")}},
        {reverse("Vapor-Liquid", {"TRUECOMPS=No"}), {Reverse("PFLASH2_REV", 127, "Z", "H")}},
        {reverse("Vapor-Liquid", {"TRUECOMPS=Yes"}), {Reverse("PEFLASH2_REV", 131, "ZT", "HT", true)}},
        {reverse("Vapor-Liquid-FreeWater"), {Reverse("PFLASH2W_REV", 136, "Z", "H")}},
        {reverse("Vapor-Liquid-Liquid"), {Reverse("PFLASH3_REV", 140, "Z", "H")}},
        {reverse("Vapor-Liquid", {"OUT_P.IsConnected=true"}), {}},
        {reverse("Vapor-Liquid", {"MIXEDSUBSTREAM=No"}), {}},
        {{"Vapor-Liquid", {kConnectedInlet, "GLOBALRFLOW=true", "PDRIVEN=false"}}, {}},
        {{"Vapor-Liquid", {kConnectedInlet, "GLOBALRFLOW=false", "PDRIVEN=true"}}, {}},
        // Both ports open under reverse flow: both submodels, on the same P and GEN.
        {{"Vapor-Liquid", Join({"TRUECOMPS=Yes", kOpenInlet}, kReverseFlow)},
         {kPEFLASH2, Reverse("PEFLASH2_REV", 131, "ZT", "HT", true)}},
    };
    const std::vector<const char*> components = {"A", "B", "C"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.options.first) + " " + testing::PrintToString(c.options.second));
        ztv::ClearLog();
        QX_MATERIALSTREAM& s = Make();
        Fix(s.VALIDPHASES, c.options.first);
        // A value no user can type, fixed past the check of valid values.
        std::vector<std::string> sets;
        for (const std::string& set : c.options.second) {
            const size_t eq = set.find('=');
            if (set.starts_with("fix:")) Fix(Member(s, set.substr(4, eq - 4)), set.substr(eq + 1).c_str());
            else sets.push_back(set);
        }
        ASSERT_EQ(Settle(s, components, sets), 0);
        const testing_support::Pass pass = testing_support::RunEquations(s, kLastGroup);
        EXPECT_THAT(pass.problems, IsEmpty());
        const std::vector<std::string> expected = Expected(c.blocks, components);
        testing_support::ExpectWrittenAsTabled(s, QX_MATERIALSTREAM::Statements::kAll);
        EXPECT_THAT(Ties(s), ElementsAreArray(expected));
        // G, the submodel's variable, the stream's or port's, for every tie.
        const std::vector<std::string> registration = TieRegistration(s);
        ASSERT_EQ(registration.size(), 3 * expected.size());
        for (size_t k = 0; k < registration.size(); k += 3) {
            EXPECT_TRUE(registration[k].starts_with("G")) << registration[k];
            EXPECT_NE(registration[k + 1].find("(1)."), std::string::npos) << registration[k + 1];
            EXPECT_EQ(registration[k + 2].find("(1)."), std::string::npos) << registration[k + 2];
        }
    }
}

// Composition ties run over the members of the submodel's list that the other set holds; a tie with
// none writes nothing while the scalar ties stay.
TEST_F(MaterialTiesTest, CompositionTiesOverTheCommonComponents) {
    QX_MATERIALSTREAM& s = Make();
    ASSERT_EQ(Settle(s, {"A", "B"}, Join({"TRUECOMPS=No", kOpenInlet}, kReverseFlow)), 0);
    QX_PROPS_FLASH2& forward = s.PFLASH2(1);
    ports_test::SetComponents(forward.m_ComponentList, {"B", "C"});
    forward.SetDims();
    QX_PROPS_FLASH2& reverse = s.PFLASH2_REV(1);
    ports_test::SetComponents(reverse.m_ComponentList, {"C"});
    reverse.SetDims();
    // A liquid of the component the flash lacks.
    s.LCOMPS.HostSetContents(ports_test::Texts({"A"}));
    const testing_support::Pass pass = testing_support::RunEquations(s, kLastGroup);
    EXPECT_THAT(pass.problems, IsEmpty());
    std::vector<std::string> composition;
    for (const std::string& t : Ties(s))
        if (t.find("(\"") != std::string::npos) composition.push_back(t);
    EXPECT_THAT(composition, ElementsAre("QX_Eqn42 92: Subtract PFLASH2(1).Z(\"B\") IN_F.Z(\"B\")",
                                         "QX_Eqn44 94: Subtract PFLASH2(1).Y(\"B\") Y(\"B\")"));
    // The scalar ties of both.
    EXPECT_EQ(Ties(s).size(), 10u + 3 + composition.size());
}

// Options changed after the last assignments may select a submodel its array does not hold yet, or a
// list may name a component the submodel's arrays are not keyed over: both passes refuse with a
// negative status before any tie of that submodel, without touching what is missing.
TEST_F(MaterialTiesTest, TiesToAMissingSubmodelAreRefused) {
    QX_MATERIALSTREAM& s = Make();
    ASSERT_EQ(Settle(s, {"A", "B"}), 0);
    Fix(s.VALIDPHASES, "Vapor-Liquid-Liquid");
    const testing_support::Pass missing = testing_support::RunEquations(s, kLastGroup);
    EXPECT_EQ(missing.registered, tessel::ports::kMissingSubmodel);
    EXPECT_EQ(missing.written, tessel::ports::kMissingSubmodel);
    EXPECT_THAT(Ties(s), IsEmpty());

    ztv::ClearLog();
    QX_MATERIALSTREAM& t = Make();
    ASSERT_EQ(Settle(t, {"A", "B"}, Join({"TRUECOMPS=No"}, kReverseFlow)), 0);
    // The submodels told of a component their arrays were not keyed over, and so were the ports.
    for (QX_COMPONENTLISTNAME* list : {&t.PFLASH2_REV(1).m_ComponentList, &t.OUT_P.m_ComponentList})
        ports_test::SetComponents(*list, {"A", "B", "C"});
    const testing_support::Pass lacking = testing_support::RunEquations(t, kLastGroup);
    EXPECT_EQ(lacking.registered, tessel::ports::kUnresolvedReference);
    EXPECT_EQ(lacking.written, tessel::ports::kUnresolvedReference);
    // The forward ties, whose lists are whole, stay.
    for (const std::string& tie : Ties(t)) EXPECT_TRUE(tie.starts_with("QX_Eqn4") || tie.starts_with("QX_Eqn5")) << tie;
    EXPECT_EQ(Ties(t).size(), 10u + 3 * 2);
}

// Both ports open under reverse flow: at a state set by hand every tie holds; the stream's pressure
// upsets both submodels' pressure ties, the stream's T only the forward one, the outlet's reverse
// state only the reverse ones and the results only their own ties.
TEST_F(MaterialTiesTest, ResidualsVanishAtTheTiedState) {
    QX_MATERIALSTREAM& s = Make();
    ASSERT_EQ(Settle(s, {"A"}, Join({"TRUECOMPS=No", kOpenInlet}, kReverseFlow)), 0);
    Write(s);
    // The ties alone (groups 1 to 143 here): the other equations do not hold at this state.
    for (size_t k = programs_.equations.size(); k-- > 0;)
        if (programs_.equations[k].group > kLastTie) {
            programs_.equations.erase(programs_.equations.begin() + k);
            keys_.erase(keys_.begin() + k);
        }
    ASSERT_EQ(programs_.equations.size(), 13u + 4);

    QX_PROPS_FLASH2& f = s.PFLASH2(1);
    QX_PROPS_FLASH2& r = s.PFLASH2_REV(1);
    auto same = [](double v, std::initializer_list<QX_VarParam*> vars) {
        for (QX_VarParam* x : vars) Set(*x, v);
    };
    same(60.0, {&s.T, &f.T});
    same(2.0, {&s.P, &f.P, &r.P});
    same(1.0, {&s.IN_F.Z("A"), &f.Z("A"), &s.X("A"), &f.X("A"), &s.Y("A"), &f.Y("A"), &s.OUT_P.ZREV("A"),
               &r.Z("A")});
    same(0.4, {&s.VF, &f.VF, &s.VFR, &f.VFR});
    same(0.6, {&s.LF, &f.LF});
    same(-0.1, {&s.IN_F.H, &f.H});
    same(0.07, {&s.RHOV, &f.RHOV});
    same(9.0, {&s.RHOL, &f.RHOL});
    same(44.0, {&s.MWV, &f.MWV});
    same(46.0, {&s.MWL, &f.MWL});
    same(30.0, {&s.OUT_P.TREV, &r.T});
    same(-0.2, {&s.OUT_P.HREV, &r.H});
    ExpectConsistent({
        {"P", &s.P, 0.5, {"QX_Eqn41", "QX_Eqn128"}},
        {"T", &s.T, 1.0, {"QX_Eqn40"}},
        {"OUT_P.TREV", &s.OUT_P.TREV, 1.0, {"QX_Eqn127"}},
        {"IN_F.Z", &s.IN_F.Z("A"), -0.1, {"QX_Eqn42"}},
        {"OUT_P.ZREV", &s.OUT_P.ZREV("A"), -0.1, {"QX_Eqn129"}},
        {"IN_F.H", &s.IN_F.H, 0.01, {"QX_Eqn48"}},
        {"OUT_P.HREV", &s.OUT_P.HREV, 0.01, {"QX_Eqn130"}},
        {"the flash's LF", &f.LF, 0.1, {"QX_Eqn47"}},
        {"the flash's VFR", &f.VFR, 0.1, {"QX_Eqn46"}},
        {"MWL", &s.MWL, 1.0, {"QX_Eqn52"}},
    });
}

}  // namespace
