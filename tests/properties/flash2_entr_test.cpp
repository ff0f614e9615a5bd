// The two-phase flash with entropies: members, assignments, the statements of every option
// combination with their names, groups, site identifiers, modes, flags and labels, a few exact
// programs and nonzero lists, and a procedure that cannot be allocated.
#include <cstring>
#include <memory>
#include <sstream>

#include "fixture.h"

using namespace properties_test;
using testing_support::Assignments, testing_support::Registrations, testing_support::RegistrationCalls;
using testing_support::RunEquations, ::testing::ElementsAre, ::testing::ElementsAreArray, ::testing::IsEmpty;

// Checks the equation stream of a two-phase flash against a hand-written table of statements. Each
// test builds a flash over a chosen component list, gives it option texts and has it write its
// equations. Ordinals turns the same options into a list of ordinals and Expected expands that
// list through kSites, so that it can be compared line by line with what Written reads back from
// the model. Other tests compare registrations, numbered assignments, prefix programs and nonzero
// lists with literal values. Options have to be set after the model is settled, because settling
// assigns PROPMODE too.
extern "C" QX_Containable* PROPS_FLASH2_ENTRFactory();

namespace {

// One statement site: its ordinal, name and, for a call, its site identifier, outputs ('s' a scalar,
// 'a' an array over the components), mode and torn flag; `each` for a statement per component.
struct Site {
    // Counts from 1 and must equal the entry's position in kSites plus one, because Expected finds
    // a site by kSites[ordinal - 1]. It also decides the group: see Expected.
    int ordinal;
    const char* name;
    // Zero marks an explicit equation, for which Expected writes only name and group. Any other
    // value makes the site a call.
    int32_t id = 0;
    // One letter per output, in output order. "saass" over three components stands for 1 + 3 + 3 +
    // 1 + 1 = 9 equations, labelled [1], [2_1] to [2_3], [3_1] to [3_3], [4] and [5].
    const char* outputs = "";
    int mode = 0;
    int torn = 0;
    // Differs from an 'a' output: here the whole statement is repeated, so a call such as
    // Loc_Equilibrium1a appears n times, each time labelled [1], while an array output is one call
    // labelled [1_1] to [1_n].
    bool each = false;
};

// Names are not unique: Equilibrium3 stands at ordinals 7, 10 and 44 with different identifiers or
// none, so only the ordinal identifies a site. Entries must stay in ordinal order without gaps,
// and the ranges in Ordinals depend on that order.
const Site kSites[] = {
    {1, "Phase_fractions"}, {2, "Required_VF"}, {3, "Entr_constraint"}, {4, "Enth_constraint"},
    {5, "Comp_constraint", 0, "", 0, 0, true}, {6, "Equilibrium2"}, {7, "Equilibrium3", 181907088, "s", 20},
    {8, "Equilibrium4", 181908096, "s", 20}, {9, "Equilibrium5"}, {10, "Equilibrium3"}, {11, "Equilibrium4"},
    // rigorous
    {12, "Rig_enth_mol_vap", 181910560, "s"}, {13, "Rig_dens_mol_vap", 181908208, "s"}, {14, "Rig_MW_liq", 181906528, "s"},
    {15, "Rig_MW_vap", 181910784, "s"}, {16, "Rig_entr_mol_vap", 181905968, "s"}, {17, "Rig_enth_mol_liq", 181905296, "s"},
    {18, "Rig_dens_mol_liq", 181911120, "s"}, {19, "Rig_entr_mol_liq", 181910896, "s"},
    {20, "Rig_Equilibrium1a", 181908320, "a"}, {21, "Rig_Equilibrium1b", 181910336, "a"}, {22, "QX_Eqn22", 181907536, "s"},
    {23, "QX_Eqn23", 181911008, "s"}, {24, "QX_Eqn24", 181909664, "s"}, {25, "QX_Eqn25", 181909552, "a"},
    {26, "Rig_Equilibrium1a", 181909104, "a"}, {27, "Rig_Equilibrium1b", 0, "", 0, 0, true},
    // local
    {28, "Loc_flash2_par", 181906752, "s", 10, 1}, {29, "Loc_flash2_par", 181911232, "s", 10, 1},
    {30, "Loc_Equilibrium1a", 181908432, "s", 0, 0, true}, {31, "Loc_Equilibrium1b", 181905408, "s", 0, 0, true},
    {32, "Loc_enth_mol_vap", 181906416, "s"}, {33, "Loc_dens_mol_vap", 181907648, "s"}, {34, "Loc_enth_mol_liq", 181906640, "s"},
    {35, "Loc_dens_mass_liq", 181907872, "s"}, {36, "Loc_MW_liq", 181904736, "s"}, {37, "Loc_mole_dens_liq"},
    {38, "Loc_MW_vap", 181909440, "s"}, {39, "Loc_kvalues", 181910672, "a"}, {40, "Loc_entr_liq_par", 181911344, "s", 5, 1},
    {41, "Loc_entr_vap_par", 181911456, "s", 5, 1}, {42, "Loc_entr_mol_vap", 181904624, "s"},
    {43, "Loc_entr_mol_liq", 181907984, "s"},
    // outside flash routines
    {44, "Equilibrium3", 181904848, "s", 20}, {45, "Equilibrium4", 181904960, "s", 20}, {46, "Equilibrium5"},
    {47, "Proc_flashPH", 181908656, "ssaass", 100}, {48, "Proc_flashPHPol", 181905184, "ssaass", 100},
    {49, "Enth_constraint"}, {50, "Proc_flashPV", 181905744, "saass", 100}, {51, "Proc_flashPVOL", 181906864, "saass", 100},
    {52, "Enth_constraint"}, {53, "Proc_flashTV", 181914368, "saass", 100}, {54, "Proc_flashTVOL", 181913248, "saass", 100},
    {55, "Enth_constraint"}, {56, "Proc_flash", 181912128, "aasss", 100}, {57, "Proc_flashPol", 181915152, "aasss", 100},
    {58, "Proc_dens_mol_liq", 181915376, "s"}, {59, "Proc_kvalues", 181912800, "a"}, {60, "Proc_entr_mol_liq", 181912240, "s"},
    {61, "Proc_dens_mol_liqPol", 181913696, "s"}, {62, "Proc_kvaluesPol", 181913024, "a"},
    {63, "Proc_entr_mol_pol", 181912352, "s"}, {64, "Proc_dens_mol_vap", 181913136, "s"}, {65, "Proc_mole_dens_liq"},
    {66, "Proc_MW_liq", 181912464, "s"}, {67, "Proc_MW_vap", 181911568, "s"}, {68, "Proc_entr_mol_vap", 181912016, "s"},
};

// Kept as raw text rather than enumerations so that tests can pass unusual case, trailing blanks
// or a basis that names nothing. Initialisers with four texts leave the damping at "Off".
struct Options {
    const char* basis;
    const char* mode;
    const char* polymer;
    const char* efficiency;
    const char* damping = "Off";
};

// Compares the whole text, so "RIGOROUS" matches "Rigorous" but "Rigorous " with a trailing blank
// does not.
bool Is(const char* text, const char* literal) { return KWValue::CompareCI(text, literal) == 0; }

// The ordinals of the statements the options write, in order.
std::string Ordinals(const Options& o) {
    // Each option is tested against one literal only, and any other text takes the opposite
    // branch: a polymer text other than "No" means polymer, an efficiency other than
    // "Vaporization" means Murphree.
    const bool plain = Is(o.polymer, "No"), vaporization = Is(o.efficiency, "Vaporization");
    if (Is(o.basis, "Equation") || Is(o.basis, "SmoothEquation")) {
        // The two equation bases differ only in the phase-factor statements: 7 to 9 are two calls
        // and the equation that closes ZFACTOR, while 10 and 11 are two explicit smoothed
        // relations without ZFACTOR, hence one statement fewer.
        const std::string head = Is(o.basis, "Equation") ? "1-9," : "1-6,10,11,";
        // Any mode text but "Rigorous" selects the local models. The polymer switch has no effect
        // on this branch, and damping has an effect only here, choosing between the two
        // Loc_flash2_par sites 28 and 29.
        if (!Is(o.mode, "Rigorous"))
            return head + (Is(o.damping, "Off") ? "28," : "29,") + (vaporization ? "30," : "31,") + "32-43";
        if (plain) return head + "12-19," + (vaporization ? "20" : "21");
        return head + "12-16,22-25," + (vaporization ? "26" : "27");
    }
    // Stays empty when the basis names no flash routine; the statements around it are written all
    // the same. Property mode, efficiency and damping play no part from here on.
    std::string flash;
    // ProcedurePH is the one flash routine written without an Enth_constraint before it; the other
    // three bases put their own copy of the balance (49, 52 or 55) ahead of the call.
    if (Is(o.basis, "ProcedurePH")) flash = plain ? "47," : "48,";
    else if (Is(o.basis, "ProcedurePV")) flash = plain ? "49,50," : "49,51,";
    else if (Is(o.basis, "ProcedureTV")) flash = plain ? "52,53," : "52,54,";
    else if (Is(o.basis, "Procedure")) flash = plain ? "55,56," : "55,57,";
    return "1-3,44-46," + flash + (plain ? "58-60," : "61-63,") + "64-68";
}

// The equations the ordinals stand for with n components, as Equations(m, true) writes them, each
// call's with its mode after it.
std::vector<std::string> Expected(const std::string& ordinals, int n, int g0) {
    std::vector<std::string> out;
    auto add = [&](int ordinal) {
        const Site& s = kSites[ordinal - 1];
        // Catches a table entry inserted or moved without renumbering, which would otherwise make
        // the ranges pick the wrong statements.
        EXPECT_EQ(s.ordinal, ordinal);
        // The first three statements have a group each and everything from the fourth on shares
        // one. With g0 = 7, ordinals 1, 2 and 3 fall in groups 8, 9 and 10, and ordinal 4 as well
        // as ordinal 68 in group 11.
        const std::string head = std::string(s.name) + " " + std::to_string(g0 + std::min(ordinal, 4));
        for (int k = 0; k < (s.each ? n : 1); ++k) {
            // Explicit sites have an empty output string, so the loop over the outputs below adds
            // nothing more for them.
            if (!s.id) out.push_back(head);
            // For ordinal 7 with g0 = 7 the finished text is "Equilibrium3 11 181907088 0 [1] mode
            // 20": name, group, site, torn flag, output label and mode.
            const std::string call = head + " " + std::to_string(s.id) + " " + std::to_string(s.torn) + " [";
            for (int j = 1; s.outputs[j - 1]; ++j) {
                const std::string mode = " mode " + std::to_string(s.mode);
                if (s.outputs[j - 1] == 's') out.push_back(call + std::to_string(j) + "]" + mode);
                else
                    for (int e = 1; e <= n; ++e) out.push_back(call + std::to_string(j) + "_" + std::to_string(e) + "]" + mode);
            }
        }
    };
    // Reads a list such as "1-6,10,11,28": a part with a dash is an inclusive range, one without
    // is a single ordinal. The order of the parts is the order of the expected equations.
    std::istringstream in(ordinals);
    for (std::string range; std::getline(in, range, ',');) {
        const size_t dash = range.find('-');
        const int first = std::stoi(range.substr(0, dash));
        const int last = dash == std::string::npos ? first : std::stoi(range.substr(dash + 1));
        for (int k = first; k <= last; ++k) add(k);
    }
    return out;
}

// What the flash wrote, as Expected writes it.
std::vector<std::string> Written(const QX_ModelType& m) {
    // Both readings list the equations of the same pattern pass in the same order, so k walks the
    // texts in step with the programs. A call with several outputs yields several equations, and
    // each of them gets the mode.
    std::vector<std::string> out = Equations(m, true);
    size_t k = 0;
    for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations) {
        // Explicit equations keep their text unchanged, as in Expected, and have no call to ask
        // for a mode.
        if (e.procedure) out[k] += " mode " + std::to_string(e.call->HostRecord().mode);
        ++k;
    }
    return out;
}

class FlashEntropy : public PropertyTest {
protected:
    // The flashes have to be released before the base class tears down; left to the destructor,
    // made_ would be emptied only after TearDown had returned.
    void TearDown() override {
        made_.clear();
        PropertyTest::TearDown();
    }
    // A flash with its globals linked, settled over the components, then given the options.
    QX_PROPS_FLASH2_ENTR& Make(const std::vector<const char*>& components, const Options& o) {
        // Drops what earlier flashes of the same test logged, so that the records read later
        // belong to the new one.
        ztv::ClearLog();
        // Made can be neither copied nor moved, so the vector holds pointers. This also keeps the
        // returned reference valid when a later call of Make lets the vector grow.
        made_.push_back(std::make_unique<Made<QX_PROPS_FLASH2_ENTR>>(PROPS_FLASH2_ENTRFactory()));
        QX_PROPS_FLASH2_ENTR& m = **made_.back();
        // Settling comes before the options are set: it assigns PROPMODE from its global, for one,
        // and would replace a text given earlier.
        EXPECT_EQ(Prepare(m, components), 0);
        m.FLASHBASIS.SetFromText(QX_AttributeKind::Value, o.basis);
        m.PROPMODE.SetFromText(QX_AttributeKind::Value, o.mode);
        m.POLYMERPROP.SetFromText(QX_AttributeKind::Value, o.polymer);
        m.EFFTYPE.SetFromText(QX_AttributeKind::Value, o.efficiency);
        m.PROPDAMPING.SetFromText(QX_AttributeKind::Value, o.damping);
        return m;
    }
    // Owns every flash of the running test until TearDown, so tests may use several at once and
    // never release one themselves.
    std::vector<std::unique_ptr<Made<QX_PROPS_FLASH2_ENTR>>> made_;
};

// Shorter lists are taken from the front, so one component means BENZENE alone.
const std::vector<const char*> kThree = {"BENZENE", "TOLUENE", "ETHANOL"};

// The member list is in registration order, and a null description is expected to read back as
// "~". ComponentList is registered ahead of the list, so member i of the list, counted from 0, is
// registration i + 1.
TEST_F(FlashEntropy, MembersIdentityAndSums) {
    Made<QX_PROPS_FLASH2_ENTR> m(PROPS_FLASH2_ENTRFactory());
    const std::vector<std::pair<const char*, const char*>> members = {
        {"GLOBALFLASHBASIS", "Global flash calculation method"},
        {"GLOBALFLASHSMOOTHTOL", "Global tolerance for SmoothEquation flash"},
        {"GLOBALPROPDAMPING", "Flag for damping local property coefficients"},
        {"GLOBALPROPMODE", "Global property mode"},
        {"P_MAX", "Pressure upper limit (bar)"},
        {"P_MIN", "Pressure lower limit (bar)"},
        {"T_MAX", "Temperature upper limit (C)"},
        {"T_MIN", "Temperature lower limit (C)"},
        {"PROPMODE", "Property calculation method"},
        {"EFFTYPE", "Efficiency type"},
        {"FLASHBASIS", "Basis for solving flash"},
        {"PROPDAMPING", "Local property damping flag"},
        {"FLASHSMOOTHTOL", "Tolerance for SmoothEquation Flash"},
        {"VALIDPHASES", nullptr}, {"T", nullptr}, {"P", nullptr}, {"X", nullptr}, {"Y", nullptr}, {"Z", nullptr},
        {"LF", nullptr}, {"VF", nullptr}, {"VFR", nullptr}, {"H", nullptr}, {"HL", nullptr}, {"HV", nullptr},
        {"RHOL", nullptr}, {"RHOV", nullptr}, {"MWL", nullptr}, {"MWV", nullptr},
        {"EFF", "Component VLE efficiency"},
        {"YIN", nullptr}, {"RESID", nullptr}, {"S", nullptr}, {"SL", nullptr}, {"SV", nullptr}, {"K", nullptr},
        {"RHOML", nullptr}, {"VFACTOR", nullptr}, {"LFACTOR", nullptr}, {"ZFACTOR", nullptr}, {"DSID", nullptr},
        {"DSID_ENTR_VAP", nullptr}, {"DSID_ENTR_LIQ", nullptr}, {"POLYMERPROP", nullptr}, {"SEGMENTS", nullptr},
        {"ZMOMC", nullptr}, {"SFLOWC", nullptr}, {"SMOMC", nullptr}};
    // Guards the literal list itself: a row lost from it is reported here before the longer
    // comparison fails.
    ASSERT_EQ(members.size(), 48u);
    std::vector<std::string> expected = {"|ComponentList|Component list|0|-"};
    for (const auto& [name, description] : members)
        expected.push_back("|" + std::string(name) + "|" + (description ? description : "~") + "|0|-");
    EXPECT_THAT(Registrations(), ElementsAreArray(expected));
    // Index 0 is ComponentList. Indices 1 to 8 are the GLOBAL members and the P and T limits,
    // which are registered through QX_GlobalBase, and PROPMODE at 9 is the first registered
    // through QX_Type.
    for (size_t i = 1; i <= 8; ++i) EXPECT_EQ(ztv::Recorder().registrations[i].registrar, "QX_GlobalBase");
    EXPECT_EQ(ztv::Recorder().registrations[9].registrar, "QX_Type");

    EXPECT_STREQ(m->QX_DefaultDESCRIPTION(), "Model PROPS_FLASH2_ENTR\tV12");
    EXPECT_TRUE(m->ContainerDerivesFrom("MODEL PROPS_FLASH2_ENTR\tv12"));
    EXPECT_FALSE(m->ContainerDerivesFrom("Model PROPS_FLASH2\tV12"));

    // With no component both sums are 0; then X and Y apart.
    LinkGlobals(*m);
    ASSERT_EQ(Prepare(*m, {}), 0);
    EXPECT_EQ(m->Sigma000000000AE5F9A0() + m->Sigma000000000AE5FEA0(), 0.0);
    ASSERT_EQ(Prepare(*m, {"A", "B"}), 0);
    // With two components each fraction starts at 0.5. Changing only X("A") and only Y("B") tells
    // the sums apart: 0.25 + 0.5 = 0.75 for X and 0.5 + 0.125 = 0.625 for Y.
    Set(m->X("A"), 0.25);
    Set(m->Y("B"), 0.125);
    EXPECT_DOUBLE_EQ(m->Sigma000000000AE5F9A0(), 0.75);
    EXPECT_DOUBLE_EQ(m->Sigma000000000AE5FEA0(), 0.625);

    // Makes the next allocation fail: the factory must answer with null instead of a half-built
    // object.
    ztv::FailAllocationAfter(1);
    EXPECT_EQ(PROPS_FLASH2_ENTRFactory(), nullptr);
}

TEST_F(FlashEntropy, AssignmentsInOneNumberedPass) {
    QX_PROPS_FLASH2_ENTR& m = Make(kThree, {"Equation", "Rigorous", "No", "Vaporization"});
    ASSERT_EQ(Settle(m), 0);
    std::vector<std::string> numbers;
    // The number after the last '@' is the position of the assignment's row in the pass.
    for (const std::string& a : Assignments()) numbers.push_back(a.substr(a.rfind('@') + 1));
    std::vector<std::string> expected;
    for (int k = 1; k <= 18; ++k) expected.push_back(std::to_string(k));
    // A row that runs over the components repeats its number once per component, so with three of
    // them 19 to 21 and 24 to 28 appear three times each, and the other rows once.
    for (int k : {19, 20, 21}) expected.insert(expected.end(), 3, std::to_string(k));
    expected.insert(expected.end(), {"22", "23"});
    for (int k : {24, 25, 26, 27, 28}) expected.insert(expected.end(), 3, std::to_string(k));
    expected.insert(expected.end(), {"29", "30"});
    EXPECT_THAT(numbers, ElementsAreArray(expected));
    EXPECT_THAT(ports_test::AssignmentsTo("X(\"TOLUENE\")"), ElementsAre("X(\"TOLUENE\").VALUE=0.3333333333333333@19"));
    EXPECT_THAT(ports_test::AssignmentsTo("VFR"), ElementsAre("VFR.LOWER=-1@22", "VFR.UPPER=2@23"));
    EXPECT_THAT(ports_test::AssignmentsTo("EFF(\"BENZENE\")"),
                ElementsAre("EFF(\"BENZENE\").SPEC=spec:4@24", "EFF(\"BENZENE\").VALUE=1.0@25"));
    // YIN is fixed at its type's value.
    EXPECT_THAT(ports_test::AssignmentsTo("YIN(\"ETHANOL\")"), ElementsAre("YIN(\"ETHANOL\").SPEC=spec:4@26"));
    // No value is assigned to YIN, unlike EFF and RESID, so what is read here is the starting
    // value.
    EXPECT_EQ(m.YIN("ETHANOL").v(), 0.5);
    EXPECT_THAT(ports_test::AssignmentsTo("RESID(\"ETHANOL\")"),
                ElementsAre("RESID(\"ETHANOL\").SPEC=spec:4@27", "RESID(\"ETHANOL\").VALUE=0.0@28"));
    EXPECT_THAT(ports_test::AssignmentsTo("VALIDPHASES"), ElementsAre("VALIDPHASES.VALUE=\"Vapor-Liquid\"@14"));
    EXPECT_EQ(m.T.Lower(), -253.15);
    EXPECT_EQ(m.P.Upper(), 500.0);

    // A polymer switch reading "Yes" makes the mode rigorous a second time, as number 31; with no
    // components the per-component rows assign nothing.
    QX_PROPS_FLASH2_ENTR& polymer = Make({}, {"Equation", "Rigorous", "No", "Vaporization"});
    // The global is set to "Local" and fixed so that row 9 carries a mode other than "Rigorous";
    // otherwise the second assignment at 31 could not be told from the first by its text.
    Global<QX_PROPERTYMODE>("GLOBALPROPMODE").SetFromText(QX_AttributeKind::Value, "Local");
    Global<QX_PROPERTYMODE>("GLOBALPROPMODE").FixAttribute(QX_AttributeKind::Value);
    Fix(polymer.POLYMERPROP, "yes");
    ASSERT_EQ(Settle(polymer), 0);
    EXPECT_THAT(ports_test::AssignmentsTo("PROPMODE"), ElementsAre("PROPMODE.VALUE=\"Local\"@9", "PROPMODE.VALUE=\"Rigorous\"@31"));
    // Of the 30 ordinary rows, 8 run over the components and assign nothing here. The 22 left and
    // the polymer row 31 make 23.
    EXPECT_EQ(Assignments().size(), 23u);
}

// Every flash basis (and a text naming none), property mode, polymer switch, efficiency type and
// damping flag over three, one and no components: the statements in order with their groups, site
// identifiers, flags, labels and modes; the counts of both passes; a stream the checker accepts.
TEST_F(FlashEntropy, StatementsUnderEveryOptionCombination) {
    // Filled across all combinations and compared with the table at the end, so a call row that no
    // combination reaches fails the test.
    std::set<const tessel::frame::Statement*> called;   // the rows of the table met
    const char* bases[] = {"Equation", "SmoothEquation", "ProcedurePH", "ProcedurePV", "ProcedureTV", "Procedure", "Neither"};
    // The count for n components: per component and fixed.
    auto count = [](const Options& o, int n) {
        // Counts by formula, independently of kSites, so a mistake in the table does not hide
        // itself. Equation, Rigorous, "No" with three components gives 2 * 3 + 16 = 22: statements
        // 1 to 9 are 8 + n equations, 12 to 19 are 8 and statement 20 is n.
        if (Is(o.basis, "Equation") || Is(o.basis, "SmoothEquation")) {
            const int smooth = Is(o.basis, "SmoothEquation");
            if (!Is(o.mode, "Rigorous")) return 3 * n + 20 - smooth;
            return (Is(o.polymer, "No") ? 2 * n : 3 * n) + 16 - smooth;
        }
        // A basis naming no routine loses the flash call and its balance, which are 2n + 4
        // equations in each procedure basis: 3n + 17 becomes n + 13.
        return std::strcmp(o.basis, "Neither") == 0 ? n + 13 : 3 * n + 17;
    };
    for (const char* basis : bases)
        for (const char* mode : {"Rigorous", "Local"})
            for (const char* polymer : {"No", "Yes"})
                for (const char* efficiency : {"Vaporization", "Murphree"})
                    for (const char* damping : {"Off", "On"})
                        for (size_t n : {3u, 1u, 0u}) {
                            const Options o{basis, mode, polymer, efficiency, damping};
                            SCOPED_TRACE(std::string(basis) + "/" + mode + "/" + polymer + "/" + efficiency + "/" + damping +
                                         " n=" + std::to_string(n));
                            QX_PROPS_FLASH2_ENTR& m = Make({kThree.begin(), kThree.begin() + long(n)}, o);
                            // Starts at group 7 rather than 0 so that group numbers written
                            // without the offset would show up.
                            const testing_support::Pass pass = RunEquations(m, 7);
                            testing_support::ExpectCallsTabled(m, {QX_PROPS_FLASH2_ENTR::Statements::kAll}, &called);
                            testing_support::ExpectWrittenAsTabled(m, QX_PROPS_FLASH2_ENTR::Statements::kAll);
                            EXPECT_THAT(pass.problems, IsEmpty());
                            // The count registered by SetUpEquations, the number JacPattern writes
                            // and the count the model keeps must agree for every combination, down
                            // to no components at all.
                            EXPECT_EQ(pass.registered, count(o, int(n)));
                            EXPECT_EQ(pass.written, pass.registered);
                            EXPECT_EQ(m.localEqnCount, pass.registered);
                            EXPECT_EQ(m.firstGroup, 7);
                            EXPECT_EQ(m.patternEntryCount, pass.patternEntries);
                            EXPECT_THAT(Written(m), ElementsAreArray(Expected(Ordinals(o), int(n), 7)));
                        }
    EXPECT_EQ(called.size(), testing_support::CallRows(QX_PROPS_FLASH2_ENTR::Statements::kAll));
}

// Option texts compare whole and without regard to case.
TEST_F(FlashEntropy, OptionsCompareIgnoringCase) {
    // The trailing blanks matter: "Rigorous " is not "Rigorous" and so writes the local models,
    // and "Procedurepv " names no basis and so writes no flash call.
    const Options cases[] = {
        {"equation", "RIGOROUS", "no", "VAPORIZATION", "off"},
        {"SMOOTHEQUATION", "rigorous", "YES", "murphree"},
        {"smoothequation", "Rigorous ", "No", "Vaporization", "OFF"},
        {"PROCEDUREPV", "Local", "NO", "Murphree"},
        {"Procedurepv ", "Local", "No", "Murphree"},
    };
    for (const Options& o : cases) {
        SCOPED_TRACE(std::string(o.basis) + "/" + o.mode + "/" + o.polymer);
        QX_PROPS_FLASH2_ENTR& m = Make(kThree, o);
        RunEquations(m);
        EXPECT_THAT(Written(m), ElementsAreArray(Expected(Ordinals(o), 3, 0)));
    }
}

// The programs of the equations, and the arguments of a few calls: the call's output, then the
// inputs that are solver variables, in argument order.
TEST_F(FlashEntropy, ProgramsAndCallArguments) {
    const std::string x = "X(\"BENZENE\") X(\"TOLUENE\")", y = "Y(\"BENZENE\") Y(\"TOLUENE\")";
    // Prefix notation, each operator before its operands: H - (VF * HV + LF * HL). The text serves
    // both branches, since statements 4 and 49 write the same program.
    const std::string balance = "Subtract H Add Multiply VF HV Multiply LF HL";
    // Each name maps to a list, because a statement per component or an array output gives several
    // equations of one name. The smoothed relation in the second case reads LFACTOR - 0.5 *
    // ((LFACTOR - LF) + Sqrt((LFACTOR - LF)^2 + FLASHSMOOTHTOL)); at a zero tolerance, LF = 0.4
    // and LFACTOR = 0 give 0 - 0.5 * (-0.4 + 0.4) = 0.
    const struct {
        Options options;
        std::map<std::string, std::vector<std::string>> programs;
    } cases[] = {
        {{"Equation", "Rigorous", "Yes", "Murphree"},
         {{"Phase_fractions", {"Subtract 1.0 Add VF LF"}},
          {"Required_VF", {"Subtract VFR Add Subtract VF VFACTOR LFACTOR"}},
          {"Entr_constraint", {"Subtract S Add Multiply VF SV Multiply LF SL"}},
          {"Enth_constraint", {balance}},
          {"Comp_constraint",
           {"Subtract Z(\"BENZENE\") Add Multiply VF Y(\"BENZENE\") Multiply LF X(\"BENZENE\")",
            "Subtract Z(\"TOLUENE\") Add Multiply VF Y(\"TOLUENE\") Multiply LF X(\"TOLUENE\")"}},
          {"Equilibrium2", {"Subtract Add VFACTOR SumList " + y + " EndList Add LFACTOR SumList " + x + " EndList"}},
          {"Equilibrium3", {"ZFACTOR LF LFACTOR"}},
          {"Equilibrium5", {"Add -1.0 ZFACTOR"}},
          {"QX_Eqn24", {"SL T P " + x + " ZMOMC SMOMC"}},
          {"QX_Eqn25", {"K(\"BENZENE\") T P " + x + " ZMOMC SMOMC " + y, "K(\"TOLUENE\") T P " + x + " ZMOMC SMOMC " + y}},
          {"Rig_Equilibrium1b",
           {"Subtract Y(\"BENZENE\") Add YIN(\"BENZENE\") Multiply EFF(\"BENZENE\") Subtract Multiply K(\"BENZENE\") "
            "X(\"BENZENE\") YIN(\"BENZENE\")",
            "Subtract Y(\"TOLUENE\") Add YIN(\"TOLUENE\") Multiply EFF(\"TOLUENE\") Subtract Multiply K(\"TOLUENE\") "
            "X(\"TOLUENE\") YIN(\"TOLUENE\")"}}}},
        {{"SmoothEquation", "Rigorous", "No", "Vaporization"},
         {{"Equilibrium3", {"Subtract LFACTOR Multiply 0.5 Add Subtract LFACTOR LF Sqrt Add Sqr Subtract LFACTOR LF FLASHSMOOTHTOL"}},
          {"Equilibrium4", {"Subtract VFACTOR Multiply 0.5 Add Subtract VFACTOR VF Sqrt Add Sqr Subtract VFACTOR VF FLASHSMOOTHTOL"}},
          {"Rig_entr_mol_liq", {"SL T P " + x}},
          {"Rig_entr_mol_vap", {"SV T P " + y}}}},
        {{"Equation", "Local", "No", "Vaporization", "On"},
         {{"Loc_flash2_par", {"DSID T P " + x + " " + y + " LF K(\"BENZENE\") K(\"TOLUENE\") HL HV RHOML RHOV MWL MWV"}},
          {"Loc_mole_dens_liq", {"Subtract Divide Multiply 0.05 RHOML MWL Multiply 0.05 RHOL"}},
          {"Loc_entr_liq_par", {"DSID_ENTR_LIQ T P " + x}},
          {"Loc_entr_vap_par", {"DSID_ENTR_VAP T P " + y}},
          {"Loc_entr_mol_vap", {"SV T P " + y + " DSID_ENTR_VAP"}},
          {"Loc_entr_mol_liq", {"SL T " + x + " DSID_ENTR_LIQ"}}}},
        {{"ProcedurePV", "Local", "Yes", "Murphree"},
         {{"Enth_constraint", {balance}},
          {"Proc_mole_dens_liq", {"Subtract Divide Multiply 0.05 RHOML MWL Multiply 0.05 RHOL"}},
          {"Proc_entr_mol_pol", {"SL T P " + x + " ZMOMC SMOMC"}},
          {"Proc_entr_mol_vap", {"SV T P " + y}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.options.basis) + "/" + c.options.mode + "/" + c.options.polymer);
        QX_PROPS_FLASH2_ENTR& m = Make({"BENZENE", "TOLUENE"}, c.options);
        RunEquations(m);
        std::map<std::string, std::vector<std::string>> programs;
        // Only the names a case lists are collected, so a case may leave statements out; a listed
        // name that the model did not write still fails, as its key is then absent.
        for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations)
            if (c.programs.count(e.name)) programs[e.name].push_back(ztv::PrefixText(e.program));
        EXPECT_EQ(programs, c.programs);
    }
}

// The nonzeros of SetUpEquations, one list per group it opens: every term of a program in order,
// repeats and parameters included.
TEST_F(FlashEntropy, NonzerosFollowTheProgramsTerms) {
    // Splits the recorded calls at each one starting with 'G', which opens a new list. The other
    // entries lose their three-character prefix and join the latest list; entries before the first
    // group are dropped.
    auto blocks = [](QX_GENERICMODEL& m) {
        std::vector<std::vector<std::string>> out;
        for (const std::string& call : RegistrationCalls(m)) {
            if (call[0] == 'G') out.emplace_back();
            else if (!out.empty()) out.back().push_back(call.substr(3));
        }
        return out;
    };
    QX_PROPS_FLASH2_ENTR& murphree = Make({"BENZENE"}, {"SmoothEquation", "Rigorous", "Yes", "Murphree"});
    RunEquations(murphree);
    const auto polymer = blocks(murphree);
    // Stops the test before the fixed indices below could run past the end.
    ASSERT_GE(polymer.size(), 7u);
    EXPECT_THAT(polymer[2], ElementsAre("S", "VF", "SV", "LF", "SL"));
    EXPECT_THAT(polymer[5], ElementsAre("VFACTOR", "Y(\"BENZENE\")", "LFACTOR", "X(\"BENZENE\")"));
    // LFACTOR is expected three times and LF twice, as often as they occur in the smoothed
    // program: the nonzeros are not merged by variable.
    EXPECT_THAT(polymer[6], ElementsAre("LFACTOR", "LFACTOR", "LF", "LFACTOR", "LF", "FLASHSMOOTHTOL"));
    // The Murphree relation is the last statement of this combination and, with one component, is
    // written once. YIN occurs twice in it, so it is listed twice.
    EXPECT_THAT(polymer.back(),
                ElementsAre("Y(\"BENZENE\")", "YIN(\"BENZENE\")", "EFF(\"BENZENE\")", "K(\"BENZENE\")", "X(\"BENZENE\")",
                            "YIN(\"BENZENE\")"));

    QX_PROPS_FLASH2_ENTR& none = Make({}, {"Equation", "Rigorous", "No", "Vaporization"});
    RunEquations(none);
    const auto empty = blocks(none);
    ASSERT_GE(empty.size(), 5u);
    // Without components the per-component balance opens no group, so the sum relation moves from
    // index 5 to 4, and its two sums contribute no terms.
    EXPECT_THAT(empty[4], ElementsAre("VFACTOR", "LFACTOR"));
}

// A procedure object JacPattern cannot allocate: a negative status, none of its equations, and
// nothing left allocated once the flash is released.
TEST_F(FlashEntropy, AProcedureThatCannotBeAllocatedFailsThePass) {
    // One combination for each branch of Ordinals: the phase-factor call is site 7 in the first
    // and site 44 in the second.
    for (const Options& o : {Options{"Equation", "Rigorous", "No", "Vaporization"}, Options{"ProcedurePH", "Local", "Yes", "Murphree"}}) {
        SCOPED_TRACE(o.basis);
        QX_PROPS_FLASH2_ENTR& m = Make(kThree, o);
        // The count pass is expected to succeed before the failure is set up, so that the negative
        // status below comes from JacPattern alone.
        ASSERT_GT(ztv::RunSetUpEquations(m), 0);
        int64_t pattern[4096];
        int64_t *p = pattern, *q = pattern;
        ztv::FailAllocationAfter(1);
        EXPECT_LT(ztv::RunJacPattern(m, p, q, nullptr), 0);
        // Put back before the programs are read, since the failure is meant for the pattern pass
        // only.
        ztv::FailAllocationAfter(0);
        std::vector<std::string> names;
        // Collects what was written before the pass stopped; the call that failed must not have
        // left an equation behind.
        for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations) names.push_back(e.name);
        // The first call of either branch is the liquid's phase-factor call.
        EXPECT_THAT(names, ::testing::Not(::testing::Contains("Equilibrium3")));
    }
}

}  // namespace
