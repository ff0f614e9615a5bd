// The three-phase flash with entropies: its members, its assignments, the statements of every flash
// basis, property mode, polymer form, stability check, damping and efficiency type with their sites,
// torn flags, generated names and counts, and the programs of its own equations (what it shares with
// the other three-phase flashes is in three_phase_family_test.cpp).
#include <map>

#include "three_phase_options.h"
#include "tessel/properties/flash3_entr.h"

using namespace properties_test;
using testing_support::RunEquations;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

extern "C" QX_Containable* PROPS_FLASH3_ENTRFactory();

namespace {

using namespace properties_test::three_phase;

class Flash3Entr : public FlashTest<QX_PROPS_FLASH3_ENTR, PROPS_FLASH3_ENTRFactory> {};

// Wraps the shared Put with the three equation names that open each branch. In a block, the two
// numbers after a statement's site are its fixed entries and its entries per component: 6 and 3
// with three components make 6 + 3 * 3 = 15 lines.
void Put(std::vector<std::string>& out, const Block& block, size_t n) {
    three_phase::Put(out, block, n, {"Phase_fractions", "Required_VF", "Entr_constraint"});
}

// The branch skeleton, block by block, from the option texts.
std::vector<std::string> Expected(const Options& o, size_t n) {
    std::vector<std::string> out;
    auto put = [&](const Block& b) { Put(out, b, n); };
    // The three flags are not symmetric. Polymer text other than No selects the polymer forms,
    // damping text other than Off counts as damped, and efficiency text other than Vaporization
    // gives the second pair of stage relations. The rows with "x" below rely on this.
    const bool plain = Is(o.polymer, "No"), damped = !Is(o.damping, "Off"), vaporization = Is(o.efficiency, "Vaporization");
    // These three head the list whatever the basis, even one that matches no known name.
    put({{"Phase_fractions", 0, 1, 0}, {"Required_VF", 0, 1, 0}, {"Entr_constraint", 0, 1, 0}});
    if (Is(o.basis, "Equation") || Is(o.basis, "SmoothEquation")) {
        put({{"Enth_constraint", 0, 1, 0}, {"Comp_constraint", 0, 0, 1}, {"Equilibrium3", 0, 1, 0}, {"Equilibrium4", 0, 1, 0}});
        // The smooth form has three phase-factor equations, all with site 0, and no Equilibrium8.
        // That missing entry is the one the count check takes off through its smooth term.
        if (Is(o.basis, "Equation"))
            put({{"Equilibrium5", 181812560, 1, 0}, {"Equilibrium6", 181816704, 1, 0}, {"Equilibrium7", 181818048, 1, 0},
                 {"Equilibrium8", 0, 1, 0}});
        else
            put({{"Equilibrium5", 0, 1, 0}, {"Equilibrium6", 0, 1, 0}, {"Equilibrium7", 0, 1, 0}});
        if (Is(o.mode, "Rigorous")) {
            // The stability fit has three outputs, a handle and both locks, so it closes LOCK1 and
            // LOCK2 itself. Without it QX_Eqn17 and QX_Eqn18 hold the locks at 0, which gives two
            // entries instead of three. Polymer forms take the second way even with the check on.
            // Damping changes the fit's site and nothing else here.
            if (plain && Is(o.stability, "On")) put({{"Loc_flash3_par", damped ? 181812224 : 181813008, 3, 0}});
            else put({{"QX_Eqn17", 0, 1, 0}, {"QX_Eqn18", 0, 1, 0}});
            put({{"Rig_enth_mol_vap", 181815584, 1, 0}, {"Rig_entr_mol_vap", 181812448, 1, 0},
                 {"Rig_dens_mol_vap", 181814800, 1, 0}, {"Rig_mole_dens_liq1", 0, 1, 0}, {"Rig_mole_dens_liq2", 0, 1, 0},
                 {"Rig_MW_liq1", 181813120, 1, 0}, {"Rig_MW_liq2", 181817040, 1, 0}, {"Rig_MW_vap", 181817600, 1, 0}});
            // Both forms add six fixed entries and two K-value entries per component, so the
            // polymer choice changes names, sites and order but not the total.
            if (plain) {
                put({{"Rig_enth_mol_liq1", 181811552, 1, 0}, {"Rig_entr_mol_liq1", 181817152, 1, 0},
                     {"Rig_dens_mol_liq1", 181813568, 1, 0}, {"Rig_enth_mol_liq2", 181811216, 1, 0},
                     {"Rig_entr_mol_liq2", 181815248, 1, 0}, {"Rig_dens_mol_liq2", 181811664, 1, 0},
                     {"Rig_kvalues1", 181812336, 0, 1}, {"Rig_kvalues2", 181818272, 0, 1}});
                if (vaporization) put({{"Rig_Equilibrium1a", 181812672, 0, 1}, {"Rig_Equilibrium2a", 181812784, 0, 1}});
                else put({{"Rig_Equilibrium1b", 181814240, 0, 1}, {"Rig_Equilibrium2b", 181816816, 0, 1}});
            } else {
                put({{"QX_Eqn39", 181815696, 1, 0}, {"QX_Eqn40", 181814128, 1, 0}, {"QX_Eqn41", 181813232, 1, 0},
                     {"QX_Eqn42", 181811776, 1, 0}, {"QX_Eqn43", 181815808, 1, 0}, {"QX_Eqn44", 181816928, 1, 0},
                     {"QX_Eqn45", 181814912, 0, 1}, {"QX_Eqn46", 181813344, 0, 1}});
                // The vaporization relations keep their names in the polymer form but come from
                // other sites, so a mix-up of the two call places shows here. The Murphree pair
                // has names of its own and site 0; its programs are read in the last test.
                if (vaporization) put({{"Rig_Equilibrium1a", 181817264, 0, 1}, {"Rig_Equilibrium2a", 181813680, 0, 1}});
                else put({{"QX_Eqn49", 0, 0, 1}, {"QX_Eqn50", 0, 0, 1}});
            }
        } else {
            // Local mode makes this fit whatever the stability and polymer options say, because
            // the locks and the local model's data set come from it. Any mode text other than
            // Rigorous ends up here.
            put({{"Loc_flash3_par", damped ? 181812000 : 181816032, 3, 0}});
            // The two liquids' relations alternate component by component, so each round adds one
            // entry for liquid 1 and one for liquid 2. Putting them in one block with a
            // per-component count would not state that order; with no components the loop adds
            // nothing.
            for (size_t i = 0; i < n; ++i)
                Put(out,
                    vaporization ? Block{{"Loc_Equilibrium1a", 181812896, 1, 0}, {"Loc_Equilibrium2a", 181817712, 1, 0}}
                                 : Block{{"Loc_Equilibrium1b", 181813792, 1, 0}, {"Loc_Equilibrium2b", 181816144, 1, 0}},
                    n);
            // Each entropy fit gives one handle, and all three come before the entropy calls of
            // the phases. Together with the two K-value sets the block adds 17 fixed entries and 2
            // per component.
            put({{"Loc_entr_liq1_par", 181814464, 1, 0}, {"Loc_entr_liq2_par", 181814688, 1, 0},
                 {"Loc_entr_vap_par", 181811328, 1, 0}, {"Loc_enth_mol_vap", 181816256, 1, 0},
                 {"Loc_entr_mol_vap", 181816480, 1, 0}, {"Loc_dens_mol_vap", 181817824, 1, 0},
                 {"Loc_enth_mol_liq1", 181811440, 1, 0}, {"Loc_entr_mol_liq1", 181815024, 1, 0},
                 {"Loc_dens_mass_liq1", 181817936, 1, 0}, {"Loc_MW_liq1", 181812112, 1, 0}, {"Loc_mole_dens_liq1", 0, 1, 0},
                 {"Loc_enth_mol_liq2", 181824880, 1, 0}, {"Loc_entr_mol_liq2", 181824096, 1, 0},
                 {"Loc_dens_mass_liq2", 181822640, 1, 0}, {"Loc_MW_liq2", 181819728, 1, 0}, {"Loc_mole_dens_liq2", 0, 1, 0},
                 {"Loc_MW_vap", 181819168, 1, 0}, {"Loc_kvalues1", 181824768, 0, 1}, {"Loc_kvalues2", 181824992, 0, 1}});
        }
        // The equation bases end here; what follows belongs to the procedure bases and to unknown
        // basis names.
        return out;
    }
    put({{"Equilibrium5", 181825104, 1, 0}, {"Equilibrium6", 181821520, 1, 0}, {"Equilibrium7", 181822080, 1, 0},
         {"Equilibrium8", 0, 1, 0}});
    // The PH flash has six fixed outputs and no Enth_constraint beside it, while the other three
    // have five and keep that equation. Either way it makes 6 + 3n entries, so one count formula
    // serves all four. A basis that matches none adds no flash and no Enth_constraint.
    if (Is(o.basis, "ProcedurePH")) put({plain ? Site{"Proc_flashPHKC", 181822528, 6, 3} : Site{"Proc_flashPHPol", 181821072, 6, 3}});
    else if (Is(o.basis, "ProcedurePV"))
        put({{"Enth_constraint", 0, 1, 0}, plain ? Site{"Proc_flashPVKC", 181825216, 5, 3} : Site{"Proc_flashPVPol", 181825328, 5, 3}});
    else if (Is(o.basis, "ProcedureTV"))
        put({{"Enth_constraint", 0, 1, 0}, plain ? Site{"Proc_flashTVKC", 181823536, 5, 3} : Site{"Proc_flashTVPol", 181820848, 5, 3}});
    else if (Is(o.basis, "Procedure"))
        put({{"Enth_constraint", 0, 1, 0}, plain ? Site{"Proc_flashKC", 181823424, 5, 3} : Site{"Proc_flashPol", 181821968, 5, 3}});
    if (plain)
        put({{"Proc_dens_mol_liq1", 181821296, 1, 0}, {"Proc_kvalues1", 181819952, 0, 1}, {"Proc_entr_mol_liq1", 181822976, 1, 0},
             {"Proc_dens_mol_liq2", 181824544, 1, 0}, {"Proc_kvalues2", 181823088, 0, 1}, {"Proc_entr_mol_liq2", 181819504, 1, 0}});
    else
        put({{"QX_Eqn97", 181823872, 1, 0}, {"QX_Eqn98", 181822752, 0, 1}, {"QX_Eqn99", 181821408, 1, 0},
             {"QX_Eqn100", 181824208, 1, 0}, {"QX_Eqn101", 181818832, 0, 1}, {"QX_Eqn102", 181821856, 1, 0}});
    put({{"Proc_dens_mol_vap", 181825440, 1, 0}, {"Proc_mole_dens_liq1", 0, 1, 0}, {"Proc_mole_dens_liq2", 0, 1, 0},
         {"Proc_entr_mol_vap", 181820176, 1, 0}, {"Proc_MW_liq1", 181822192, 1, 0}, {"Proc_MW_liq2", 181822304, 1, 0},
         {"Proc_MW_vap", 181819840, 1, 0}});
    return out;
}

// ---- members and assignments ------------------------------------------------------------------------

TEST_F(Flash3Entr, MembersRegisterInDeclarationOrderTheIndexSetBeforeItsArray) {
    // The recorder is shared state, so it is emptied before the flash is built; otherwise
    // registrations of an earlier model would be compared too.
    ztv::ClearLog();
    Made<QX_PROPS_FLASH3_ENTR> m(PROPS_FLASH3_ENTRFactory());
    const char* order[] = {
        "GLOBALFLASHBASIS", "GLOBALFLASHSMOOTHTOL", "GLOBALLLSTABILITYCHECK", "GLOBALPROPDAMPING", "GLOBALPROPMODE",
        "P_MAX", "P_MIN", "T_MAX", "T_MIN", "PROPMODE", "EFFTYPE", "FLASHBASIS", "RIGOR", "PROPDAMPING",
        "FLASHSMOOTHTOL", "LLSTABILITYCHECK", "KEYCOMPS", "QX_KEYCOMPSA_SET1", "KEYCOMPSA", "LIQIDMETHOD",
        "VALIDPHASES", "T", "P", "X1", "X2", "Y", "Z", "LF1", "LF2", "VF", "VFR", "S", "SL1", "SL2", "SV", "H", "HL1",
        "HL2", "HV", "RHOL1", "RHOL2", "RHOV", "MWL1", "MWL2", "MWV", "EFF1", "EFF2", "YIN", "RESID", "K1", "K2",
        "RHOML1", "RHOML2", "LOCK1", "LOCK2", "VFACTOR", "L1FACTOR", "L2FACTOR", "ZFACTOR", "DSID", "DSID_ENTR_VAP",
        "DSID_ENTR_LIQ1", "DSID_ENTR_LIQ2", "POLYMERPROP", "SEGMENTS", "ZMOMC", "SFLOWC", "SMOMC"};
    // Guards the list itself, so that an entry dropped or doubled by an edit is reported as such
    // before the long comparison below.
    ASSERT_EQ(std::size(order), 68u);
    EXPECT_THAT(testing_support::Registrations(), ElementsAreArray(Registered(order, {{"EFFTYPE", "Efficiency type"}})));
    for (size_t i = 1; i <= 9; ++i) EXPECT_EQ(ztv::Recorder().registrations.at(i).registrar, "QX_GlobalBase") << i;
    EXPECT_TRUE(m->ContainerDerivesFrom("model props_flash3_entr\tv12"));
    EXPECT_STREQ(m->QX_DefaultDESCRIPTION(), "Model PROPS_FLASH3_ENTR\tV12");
    EXPECT_EQ(m->ownerContainer, nullptr);
}

// One round: the globals' defaults, the key set before and after the rest, the option copies, the
// bounds, the even starts, the fixed efficiencies and residuals, the polymer flag; the sums over the
// current compositions, the vapour's twice.
TEST_F(Flash3Entr, AssignmentsRunInTheirOrderWithTheKeySetTwice) {
    QX_PROPS_FLASH3_ENTR& m = Make(3);
    // The number after @ identifies the assignment, not its place in the run. Number 19 is missing
    // because it fills the key array and no keys are named here; number 10 returns at the end,
    // when the key set is assigned a second time.
    std::vector<std::string> expected = {
        "GLOBALFLASHBASIS.VALUE=\"Equation\"@1", "GLOBALFLASHSMOOTHTOL.VALUE=1e-06@2", "GLOBALLLSTABILITYCHECK.VALUE=\"On\"@3",
        "GLOBALPROPDAMPING.VALUE=\"Off\"@4", "GLOBALPROPMODE.VALUE=\"Rigorous\"@5", "P_MAX.VALUE=500.0@6",
        "P_MIN.VALUE=1e-05@7", "T_MAX.VALUE=9726.85@8", "T_MIN.VALUE=-253.15@9", "QX_KEYCOMPSA_SET1.INDEXSET={}@10",
        "PROPMODE.VALUE=\"Rigorous\"@11", "EFFTYPE.VALUE=\"Vaporization\"@12", "FLASHBASIS.VALUE=\"Equation\"@13",
        "RIGOR.VALUE=\"FULL\"@14", "PROPDAMPING.VALUE=\"Off\"@15", "FLASHSMOOTHTOL.VALUE=1e-06@16",
        "LLSTABILITYCHECK.VALUE=\"On\"@17", "KEYCOMPS.VALUE={}@18", "VALIDPHASES.VALUE=\"Vapor-Liquid-Liquid\"@20",
        "T.LOWER=-253.15@21", "T.UPPER=9726.85@22", "P.LOWER=1e-05@23", "P.UPPER=500.0@24"};
    auto each = [&](const char* array, const char* attribute, const char* value, int number) {
        Each(expected, kNames, array, attribute, value, number);
    };
    // An even start over three components, 1/3 as printed with sixteen digits; it has to change if
    // the number of components in Make does.
    const std::string third = "0.3333333333333333";
    each("X1", "VALUE", third.c_str(), 25);
    each("X2", "VALUE", third.c_str(), 26);
    each("Y", "VALUE", third.c_str(), 27);
    each("Z", "VALUE", third.c_str(), 28);
    expected.insert(expected.end(), {"VFR.LOWER=-1@29", "VFR.UPPER=1001@30"});
    // Takes the numbers from 31 up to 36, since the polymer flag follows with 37.
    FixedPerComponent(expected, kNames, 31);
    expected.insert(expected.end(), {"POLYMERPROP.VALUE=\"No\"@37", "QX_KEYCOMPSA_SET1.INDEXSET={}@10"});
    EXPECT_THAT(testing_support::Assignments(), ElementsAreArray(expected));
    EXPECT_DOUBLE_EQ(m.Sigma000000000AE5A7A0(), 1.0);
    // The sums read the values of the moment: with water at 0.5 and the other two still at 1/3,
    // both vapour sums give 0.5 + 2/3, about 1.167.
    m.Y("WATER").SetCurrentValue(0.5);
    EXPECT_DOUBLE_EQ(m.Sigma000000000AE5A8E0(), 0.5 + 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(m.Sigma000000000AE5B320(), 0.5 + 2.0 / 3.0);
    m.X2("METHANE").SetCurrentValue(0.0);
    EXPECT_DOUBLE_EQ(m.Sigma000000000AE5B160(), 2.0 / 3.0);

    // Keys the user names fill their array over the host's rounds, each with its own name.
    QX_PROPS_FLASH3_ENTR& keyed = Make(3, {}, "WATER,METHANE");
    EXPECT_THAT(ports_test::AssignmentsTo("KEYCOMPSA"),
                ElementsAre("KEYCOMPSA(\"WATER\").VALUE=\"WATER\"@19", "KEYCOMPSA(\"METHANE\").VALUE=\"METHANE\"@19"));
    EXPECT_STREQ(keyed.KEYCOMPSA("METHANE").v(), "METHANE");

    // A polymer flag fixed in any case makes a local global mode rigorous after the flag's own assignment.
    Made<QX_PROPS_FLASH3_ENTR> polymer(PROPS_FLASH3_ENTRFactory());
    LinkGlobals(*polymer);
    Fix(Global<QX_PROPERTYMODE>("GLOBALPROPMODE"), "Local");
    Fix(polymer->POLYMERPROP, "yES");
    ports_test::SetComponents(polymer->m_ComponentList, {"A", "B"});
    ASSERT_EQ(Settle(*polymer), 0);
    // Assignment 11 first copies the global's Local, then 38 finds the flag set and overwrites it.
    // In the other order Local would win.
    EXPECT_THAT(ports_test::AssignmentsTo("PROPMODE"),
                ElementsAre("PROPMODE.VALUE=\"Local\"@11", "PROPMODE.VALUE=\"Rigorous\"@38"));
}

// ---- the statements -----------------------------------------------------------------------------------

// Every branch with no, one and three components: the statements in order with their groups, sites and
// torn flags, both passes agreeing, and the counts.
TEST_F(Flash3Entr, EveryBranchWritesItsStatementsInOrder) {
    // Gathers over all rows and component counts, so it must live outside the loops; its size is
    // compared with the table only at the end.
    std::set<const tessel::frame::Statement*> called;   // the rows of the table met
    // Fields not named keep the defaults of Options. Rows in odd letter case check that option
    // texts match regardless of case, and those with "x" or "Neither" check the fallbacks.
    const Options rows[] = {
        {},
        {.damping = "On"},
        {.stability = "Off"},
        {"equation", "RIGOROUS", "no", "ON", "off", "vaporization"},
        {.damping = "x", .efficiency = "Murphree"},
        {.polymer = "Yes"},
        {.polymer = "Yes", .efficiency = "Murphree"},
        {.basis = "SmoothEquation"},
        {.basis = "smoothequation", .stability = "Off", .efficiency = "Murphree"},
        {.basis = "SmoothEquation", .mode = "Local"},
        {.mode = "local", .polymer = "Yes", .stability = "Off", .damping = "On", .efficiency = "Murphree"},
        {.mode = ""},
        {.basis = "ProcedurePH"},
        {.basis = "procedureph", .polymer = "Yes"},
        {.basis = "ProcedurePV", .mode = "Local"},
        {.basis = "ProcedurePV", .polymer = "x"},
        {.basis = "PROCEDURETV"},
        {.basis = "ProcedureTV", .polymer = "Yes"},
        {.basis = "Procedure"},
        {.basis = "Procedure", .polymer = "Yes"},
        {.basis = "Neither"},
    };
    // No components leaves just the fixed entries, one shows a single entry per array, and three
    // shows the order among components.
    for (const Options& o : rows)
        for (size_t n : {0, 1, 3}) {
            SCOPED_TRACE(Describe(o) + " n=" + std::to_string(n));
            QX_PROPS_FLASH3_ENTR& m = Make(n, o);
            const testing_support::Pass pass = RunEquations(m);
            testing_support::ExpectCallsTabled(m, {QX_PROPS_FLASH3_ENTR::Statements::kAll}, &called);
            testing_support::ExpectWrittenAsTabled(m, QX_PROPS_FLASH3_ENTR::Statements::kAll);
            EXPECT_THAT(pass.problems, IsEmpty());
            const std::vector<std::string> expected = Expected(o, n);
            EXPECT_THAT(Equations(m), ElementsAreArray(expected));
            EXPECT_EQ(pass.registered, int(expected.size()));
            EXPECT_EQ(pass.written, int(expected.size()));
            const int count = int(n);
            const bool equations = Is(o.basis, "Equation") || Is(o.basis, "SmoothEquation");
            const int smooth = Is(o.basis, "SmoothEquation") ? 1 : 0;
            const bool fitted = Is(o.polymer, "No") && Is(o.stability, "On");
            // Totals worked out apart from Expected, so that a mistake made there and in the model
            // alike still shows. With three components the fitted rigorous form has 5 * 3 + 27 =
            // 42 entries, its smooth form 41, a local one 45, a procedure basis 39 and an unknown
            // basis 24.
            if (equations && Is(o.mode, "Rigorous")) EXPECT_EQ(pass.registered, 5 * count + (fitted ? 27 : 26) - smooth);
            else if (equations) EXPECT_EQ(pass.registered, 5 * count + 30 - smooth);
            else if (Is(o.basis, "Neither")) EXPECT_EQ(pass.registered, 2 * count + 18);
            else EXPECT_EQ(pass.registered, 5 * count + 24);
        }
    // Fails when a call in the statement table is reached by none of the rows, so a new branch in
    // the model needs a row above.
    EXPECT_EQ(called.size(), testing_support::CallRows(QX_PROPS_FLASH3_ENTR::Statements::kAll));
}

// The programs of the flash's own equations, the entropy calls' routines and their torn flags, and the
// fits' outputs: handle and locks, and one handle per phase's entropy model.
TEST_F(Flash3Entr, ProgramsRoutinesAndFitOutputs) {
    // Groups the programs by equation name. An equation written per component keeps one entry for
    // each, in the order written, and procedure calls are left out.
    auto programs = [](const QX_ModelType& m) {
        std::map<std::string, std::vector<std::string>> out;
        for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations)
            if (!e.procedure) out[e.name].push_back(ztv::PrefixText(e.program));
        return out;
    };
    // Returns the last two words of the first line for the named equation, found by searching back
    // for two spaces, or an empty string if there is none. The space added to the name keeps
    // longer names with the same beginning from matching.
    auto routine = [](const QX_ModelType& m, const std::string& name) {
        for (const std::string& line : EquationsWithRoutines(m))
            if (line.starts_with(name + " ")) return line.substr(line.rfind(' ', line.rfind(' ') - 1) + 1);
        return std::string();
    };
    QX_PROPS_FLASH3_ENTR& m = Make(2, {.polymer = "Yes", .efficiency = "Murphree"});
    ASSERT_THAT(RunEquations(m).problems, IsEmpty());
    auto p = programs(m);
    // Programs are in prefix order, each operator before its operands: this one reads 1 - ((VF +
    // LF1) + LF2), which is 0 when each phase holds a third.
    EXPECT_THAT(p["Phase_fractions"], ElementsAre("Subtract 1.0 Add Add VF LF1 LF2"));
    // Reads VFR - ((VF - VFACTOR) + 1000 * L1FACTOR * L2FACTOR). With both liquid factors 0, VFR
    // is simply VF - VFACTOR.
    EXPECT_THAT(p["Required_VF"], ElementsAre("Subtract VFR Add Subtract VF VFACTOR Multiply 1000 Multiply L1FACTOR L2FACTOR"));
    EXPECT_THAT(p["Entr_constraint"], ElementsAre("Subtract S Add Add Multiply VF SV Multiply LF1 SL1 Multiply LF2 SL2"));
    EXPECT_THAT(p["QX_Eqn17"], ElementsAre("Identity LOCK1"));
    EXPECT_THAT(p["QX_Eqn18"], ElementsAre("Identity LOCK2"));
    // Reads Y - (YIN + EFF1 * ((1 + LOCK1) * K1 * X1 - YIN)). At an efficiency of 1 the entering
    // vapour cancels and Y = (1 + LOCK1) * K1 * X1 remains; at 0 the vapour leaves as it entered.
    EXPECT_THAT(p["QX_Eqn49"],
                ElementsAre("Subtract Y(\"WATER\") Add YIN(\"WATER\") Multiply EFF1(\"WATER\") Subtract Multiply Multiply "
                            "Add 1 LOCK1 K1(\"WATER\") X1(\"WATER\") YIN(\"WATER\")",
                            "Subtract Y(\"BENZENE\") Add YIN(\"BENZENE\") Multiply EFF1(\"BENZENE\") Subtract Multiply "
                            "Multiply Add 1 LOCK1 K1(\"BENZENE\") X1(\"BENZENE\") YIN(\"BENZENE\")"));
    EXPECT_EQ(p["QX_Eqn50"].size(), 2u);
    // Both sides carry the factor 0.05, so the root is still RHOL2 = RHOML2 / MWL2 and only the
    // size of the residual changes.
    EXPECT_THAT(p["Rig_mole_dens_liq2"], ElementsAre("Subtract Divide Multiply 0.05 RHOML2 MWL2 Multiply 0.05 RHOL2"));

    QX_PROPS_FLASH3_ENTR& local = Make(2, {.mode = "Local"});
    ASSERT_THAT(RunEquations(local).problems, IsEmpty());
    EXPECT_EQ(routine(local, "Loc_flash3_par"), "25 KW55IF_jql3pfkc");
    std::vector<std::pair<std::string, const QX_REALVARIABLE*>> fits;
    // Keeps the address of each output, not its value, so the comparison below proves which member
    // a fit writes to even where several hold equal numbers.
    for (const ztv::Equation& e : ztv::ReadPrograms(local.HostEquations()).equations)
        if (Fit(e.name)) fits.emplace_back(e.name + e.label, &Output(e));
    using Pair = std::pair<std::string, const QX_REALVARIABLE*>;
    EXPECT_THAT(fits, ElementsAre(Pair{"Loc_flash3_par[1]", &local.DSID}, Pair{"Loc_flash3_par[2]", &local.LOCK1},
                                  Pair{"Loc_flash3_par[3]", &local.LOCK2},
                                  Pair{"Loc_entr_liq1_par[1]", &local.DSID_ENTR_LIQ1},
                                  Pair{"Loc_entr_liq2_par[1]", &local.DSID_ENTR_LIQ2},
                                  Pair{"Loc_entr_vap_par[1]", &local.DSID_ENTR_VAP}));
}

}  // namespace
