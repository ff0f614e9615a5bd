// The three-phase flash: its members, its assignments over the host's rounds, and the statements of
// every flash basis, property mode, polymer form, stability check, damping and efficiency type, with
// their sites, torn flags, output labels, programs, nonzeros and the key-component argument.
#include <map>

#include "three_phase_options.h"
#include "tessel/properties/flash3.h"

using namespace properties_test;
using testing_support::RunEquations;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Runs the PROPS_FLASH3 model against a recording host and compares what the host logged with
// expected text. The early tests look at construction and at the numbered assignments, which
// settle the members over the host's rounds. The later ones run the equations on a settled flash,
// after its options are set, and read the programs back. Expected turns an Options value and a
// component count into the full statement list, so the large table test and the model must agree
// branch by branch. Each new Make puts another flash into the fixture, and the tests take a new
// reference from it each time.
extern "C" QX_Containable* PROPS_FLASH3Factory();

namespace {

using namespace properties_test::three_phase;

// The body is empty because Make and made_, which the tests use, come through the FlashTest base,
// set up here with the model type and its factory.
class Flash3 : public FlashTest<QX_PROPS_FLASH3, PROPS_FLASH3Factory> {};

// Fixes the last argument of the shared Put to the same two statement names, so that Expected
// hands over only a block and the component count.
void Put(std::vector<std::string>& out, const Block& block, size_t n) { three_phase::Put(out, block, n, {"Phase_fractions", "Required_VF"}); }

// The branch skeleton, block by block, from the option texts.
std::vector<std::string> Expected(const Options& o, size_t n) {
    std::vector<std::string> out;
    // Appends to out by reference, so the order of the put calls below is the order the statements
    // are expected in.
    auto put = [&](const Block& b) { Put(out, b, n); };
    // Each flag is decided by one text, and any other text takes the opposite side. An empty
    // polymer text counts as a polymer flash, damping "x" counts as damped, and efficiency "other"
    // goes the same way as "Murphree".
    const bool plain = Is(o.polymer, "No"), damped = !Is(o.damping, "Off"), vaporization = Is(o.efficiency, "Vaporization");
    // A row holds the name, the call site, the number of statements written once and the number
    // written per component. Site 0 marks one of the model's own equations, which has a program
    // instead of a procedure call. A row ending in 6, 3 therefore stands for 6 + 3n statements, 15
    // with three components.
    put({{"Phase_fractions", 0, 1, 0}, {"Required_VF", 0, 1, 0}});
    // The two equation bases are complete within this block and return at its end. Mode,
    // stability, damping and efficiency matter only in here; the procedure bases below look at the
    // basis and the polymer flag alone.
    if (Is(o.basis, "Equation") || Is(o.basis, "SmoothEquation")) {
        put({{"Enth_constraint", 0, 1, 0}, {"Comp_constraint", 0, 0, 1}, {"Equilibrium3", 0, 1, 0}, {"Equilibrium4", 0, 1, 0}});
        // Under Equation the relations 5 to 7 are procedure calls and an eighth equation fixes
        // ZFACTOR. The smoothed basis writes 5 to 7 as its own equations and has no eighth, so it
        // comes to one statement fewer.
        if (Is(o.basis, "Equation"))
            put({{"Equilibrium5", 181783776, 1, 0}, {"Equilibrium6", 181784224, 1, 0}, {"Equilibrium7", 181787808, 1, 0},
                 {"Equilibrium8", 0, 1, 0}});
        else
            put({{"Equilibrium5", 0, 1, 0}, {"Equilibrium6", 0, 1, 0}, {"Equilibrium7", 0, 1, 0}});
        // A mode other than Rigorous, the empty text included, takes the local branch. That branch
        // does not ask for the polymer flag.
        if (Is(o.mode, "Rigorous")) {
            // The fit needs both a flash without polymer and stability "On", and delivers three
            // outputs. Otherwise two equations set LOCK1 and LOCK2 to zero, so the total drops by
            // one, from 5n + 23 to 5n + 22 for the default basis. Damping only picks the call
            // site, and has no effect when the fit is not written.
            if (plain && Is(o.stability, "On")) put({{"Loc_flash3_par", damped ? 181788144 : 181783440, 3, 0}});
            else put({{"QX_Eqn16", 0, 1, 0}, {"QX_Eqn17", 0, 1, 0}});
            put({{"Rig_enth_mol_vap", 181786128, 1, 0}, {"Rig_dens_mol_vap", 181787920, 1, 0}, {"Rig_mole_dens_liq1", 0, 1, 0},
                 {"Rig_mole_dens_liq2", 0, 1, 0}, {"Rig_MW_liq1", 181783664, 1, 0}, {"Rig_MW_liq2", 181786800, 1, 0},
                 {"Rig_MW_vap", 181788032, 1, 0}});
            // Both sides add 4 + 4n statements, so the polymer flag changes names and sites here
            // but not the count.
            if (plain) {
                put({{"Rig_enth_mol_liq1", 181783216, 1, 0}, {"Rig_dens_mol_liq1", 181786352, 1, 0},
                     {"Rig_enth_mol_liq2", 181783888, 1, 0}, {"Rig_dens_mol_liq2", 181789376, 1, 0},
                     {"Rig_kvalues1", 181788592, 0, 1}, {"Rig_kvalues2", 181787024, 0, 1}});
                if (vaporization) put({{"Rig_Equilibrium1a", 181784336, 0, 1}, {"Rig_Equilibrium2a", 181787136, 0, 1}});
                else put({{"Rig_Equilibrium1b", 181784448, 0, 1}, {"Rig_Equilibrium2b", 181789040, 0, 1}});
            } else {
                put({{"QX_Eqn35", 181785008, 1, 0}, {"QX_Eqn36", 181784672, 1, 0}, {"QX_Eqn37", 181787360, 1, 0},
                     {"QX_Eqn38", 181786464, 1, 0}, {"QX_Eqn39", 181787472, 0, 1}, {"QX_Eqn40", 181787584, 0, 1}});
                // The vaporization pair has the same names as in the flash without polymer but
                // other sites, so a name alone does not identify the call. The other efficiency
                // types use the model's own equations instead, hence site 0.
                if (vaporization) put({{"Rig_Equilibrium1a", 181789264, 0, 1}, {"Rig_Equilibrium2a", 181789488, 0, 1}});
                else put({{"QX_Eqn43", 0, 0, 1}, {"QX_Eqn44", 0, 0, 1}});
            }
        } else {
            // In local mode the fit is written whatever the stability option and the polymer flag
            // say, with its own pair of sites for damping.
            put({{"Loc_flash3_par", damped ? 181795312 : 181792512, 3, 0}});
            // The two relations alternate component by component: three components give 1a, 2a,
            // 1a, 2a, 1a, 2a. A single block with per-component counts would not express that
            // order, so Put is called once per component. With no component nothing is added.
            for (size_t i = 0; i < n; ++i)
                Put(out,
                    vaporization ? Block{{"Loc_Equilibrium1a", 181791952, 1, 0}, {"Loc_Equilibrium2a", 181791616, 1, 0}}
                                 : Block{{"Loc_Equilibrium1b", 181790496, 1, 0}, {"Loc_Equilibrium2b", 181793408, 1, 0}},
                    n);
            // With the Equation basis the local branch totals 5n + 23 as well: n + 9 before the
            // fit, 3 from it, 2n equilibria, then 11 single statements and 2n K-values.
            put({{"Loc_enth_mol_vap", 181795088, 1, 0}, {"Loc_dens_mol_vap", 181791280, 1, 0}, {"Loc_enth_mol_liq1", 181794192, 1, 0},
                 {"Loc_dens_mass_liq1", 181792624, 1, 0}, {"Loc_MW_liq1", 181792736, 1, 0}, {"Loc_mole_dens_liq1", 0, 1, 0},
                 {"Loc_enth_mol_liq2", 181794976, 1, 0}, {"Loc_dens_mass_liq2", 181796432, 1, 0}, {"Loc_MW_liq2", 181791392, 1, 0},
                 {"Loc_mole_dens_liq2", 0, 1, 0}, {"Loc_MW_vap", 181796656, 1, 0}, {"Loc_kvalues1", 181792848, 0, 1},
                 {"Loc_kvalues2", 181795984, 0, 1}});
        }
        // Returning here keeps the Proc_ statements below out of the equation bases.
        return out;
    }
    // Any basis not matched above arrives here, including unknown and empty texts. Those get the
    // statements common to the procedure bases but no flash procedure and no enthalpy constraint.
    put({{"Equilibrium5", 181796096, 1, 0}, {"Equilibrium6", 181791840, 1, 0}, {"Equilibrium7", 181793520, 1, 0},
         {"Equilibrium8", 0, 1, 0}});
    // The PH procedure has one output more than the other three and is written without
    // Enth_constraint. The others have 5 + 3n outputs plus that constraint, so all four add 6 +
    // 3n, and one count formula serves them in the table test.
    if (Is(o.basis, "ProcedurePH")) put({plain ? Site{"Proc_flashPHKC", 181793072, 6, 3} : Site{"Proc_flashPHPol", 181793184, 6, 3}});
    else if (Is(o.basis, "ProcedurePV"))
        put({{"Enth_constraint", 0, 1, 0}, plain ? Site{"Proc_flashPVKC", 181790384, 5, 3} : Site{"Proc_flashPVPol", 181796320, 5, 3}});
    else if (Is(o.basis, "ProcedureTV"))
        put({{"Enth_constraint", 0, 1, 0}, plain ? Site{"Proc_flashTVKC", 181793744, 5, 3} : Site{"Proc_flashTVPol", 181790832, 5, 3}});
    else if (Is(o.basis, "Procedure"))
        put({{"Enth_constraint", 0, 1, 0}, plain ? Site{"Proc_flashKC", 181790720, 5, 3} : Site{"Proc_flashPol", 181796544, 5, 3}});
    // Both forms add 2 + 2n statements, but in a different order: the polymer names follow their
    // number, density then K-values for each liquid.
    if (plain)
        put({{"Proc_dens_mol_liq1", 181789824, 1, 0}, {"Proc_kvalues1", 181795424, 0, 1}, {"Proc_dens_mol_liq2", 181789936, 1, 0},
             {"Proc_kvalues2", 181792288, 0, 1}});
    else
        put({{"QX_Eqn83", 181795872, 1, 0}, {"QX_Eqn84", 181793856, 0, 1}, {"QX_Eqn85", 181790048, 1, 0}, {"QX_Eqn86", 181794080, 0, 1}});
    put({{"Proc_dens_mol_vap", 181790160, 1, 0}, {"Proc_mole_dens_liq1", 0, 1, 0}, {"Proc_mole_dens_liq2", 0, 1, 0},
         {"Proc_MW_liq1", 181793968, 1, 0}, {"Proc_MW_liq2", 181791504, 1, 0}, {"Proc_MW_vap", 181792064, 1, 0}});
    return out;
}


// ---- members and assignments ------------------------------------------------------------------------

TEST_F(Flash3, MembersRegisterInDeclarationOrderTheIndexSetBeforeItsArray) {
    // Emptied before construction, because the members register while the flash is being built.
    ztv::ClearLog();
    Made<QX_PROPS_FLASH3> m(PROPS_FLASH3Factory());
    const char* order[] = {
        "GLOBALFLASHBASIS", "GLOBALFLASHSMOOTHTOL", "GLOBALLLSTABILITYCHECK", "GLOBALPROPDAMPING", "GLOBALPROPMODE",
        "P_MAX", "P_MIN", "T_MAX", "T_MIN", "PROPMODE", "EFFTYPE", "FLASHBASIS", "RIGOR", "PROPDAMPING",
        "FLASHSMOOTHTOL", "LLSTABILITYCHECK", "KEYCOMPS", "QX_KEYCOMPSA_SET1", "KEYCOMPSA", "LIQIDMETHOD",
        "VALIDPHASES", "T", "P", "X1", "X2", "Y", "Z", "LF1", "LF2", "VF", "VFR", "H", "HL1", "HL2", "HV", "RHOL1",
        "RHOL2", "RHOV", "MWL1", "MWL2", "MWV", "EFF1", "EFF2", "YIN", "RESID", "K1", "K2", "RHOML1", "RHOML2",
        "LOCK1", "LOCK2", "VFACTOR", "L1FACTOR", "L2FACTOR", "ZFACTOR", "DSID", "POLYMERPROP", "SEGMENTS", "ZMOMC",
        "SFLOWC", "SMOMC"};
    // Guards the table itself: a name lost from the literal list stops the test here instead of
    // showing up as a long mismatch.
    ASSERT_EQ(std::size(order), 61u);
    EXPECT_THAT(testing_support::Registrations(), ElementsAreArray(Registered(order, {{"EFFTYPE", "Efficiency type"}})));
    // The nine globals open the order list, and raw log entry i belongs to order[i - 1], so these
    // indices start at 1.
    for (size_t i = 1; i <= 9; ++i) EXPECT_EQ(ztv::Recorder().registrations.at(i).registrar, "QX_GlobalBase") << i;
    // The type name is matched without regard to case, while the text returned on the next line
    // has to be exact. The tab before V12 belongs to the name.
    EXPECT_TRUE(m->ContainerDerivesFrom("model props_flash3\tv12"));
    EXPECT_STREQ(m->QX_DefaultDESCRIPTION(), "Model PROPS_FLASH3\tV12");
}

// One round: the globals' defaults, the key set before and after the rest, the option copies, the
// bounds, the even starts computed per element, the fixed efficiencies and residuals, the polymer flag.
TEST_F(Flash3, AssignmentsRunInTheirOrderWithTheKeySetTwice) {
    Make(3);
    // Each entry reads target.attribute=value@number. Number 10 stands out of sequence because the
    // key set is assigned ahead of the other numbers and once more after them. Number 19 is
    // absent, as no key components exist for it to name.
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
    // The log is compared as text, so one third has to be spelled exactly as the log prints the
    // double.
    const std::string third = "0.3333333333333333";
    each("X1", "VALUE", third.c_str(), 25);
    each("X2", "VALUE", third.c_str(), 26);
    each("Y", "VALUE", third.c_str(), 27);
    each("Z", "VALUE", third.c_str(), 28);
    expected.insert(expected.end(), {"VFR.LOWER=-1@29", "VFR.UPPER=1001@30"});
    // Covers the numbers 31 to 36; the list resumes at 37.
    FixedPerComponent(expected, kNames, 31);
    // Number 38 does not appear, since it belongs to the polymer case, and the repeated key set
    // closes the round.
    expected.insert(expected.end(), {"POLYMERPROP.VALUE=\"No\"@37", "QX_KEYCOMPSA_SET1.INDEXSET={}@10"});
    EXPECT_THAT(testing_support::Assignments(), ElementsAreArray(expected));
    QX_PROPS_FLASH3& m = **made_;
    // The index set with pass 0, then pass 1; the flash's own values carry the host's level and context.
    ztv::ClearAssignments();
    ASSERT_EQ(m.ExecuteAssignments(3, 7), 0);
    std::vector<int> passes;
    for (const ztv::Assignment& a : ztv::Recorder().assignments) {
        // Only assignments that carry a pass are collected, so the check for 0 and 1 also shows
        // that nothing but the key set's two runs has one.
        if (a.pass) passes.push_back(*a.pass);
        EXPECT_EQ(a.level, 3u) << ztv::PathOf(a.target);
        EXPECT_EQ(a.context, 7u) << ztv::PathOf(a.target);
    }
    EXPECT_THAT(passes, ElementsAre(0, 1));
    EXPECT_EQ(m.KEYCOMPSA.Count(), 0);
    EXPECT_DOUBLE_EQ(m.Sigma000000000AE66E20(), 1.0);
    // Moving one element shows which array a sum reads. Both sums below run over Y: 0.5 plus two
    // untouched thirds gives about 1.1667.
    m.Y("WATER").SetCurrentValue(0.5);
    EXPECT_DOUBLE_EQ(m.Sigma000000000AE66E60(), 0.5 + 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(m.Sigma000000000AE671A0(), 0.5 + 2.0 / 3.0);
    m.X2("METHANE").SetCurrentValue(0.0);
    EXPECT_DOUBLE_EQ(m.Sigma000000000AE67420(), 2.0 / 3.0);

    // One component starts at 1; none makes no element assignment.
    Make(1);
    EXPECT_THAT(ports_test::AssignmentsTo("Z"), ElementsAre("Z(\"WATER\").VALUE=1.0@28"));
    Make(0);
    EXPECT_THAT(ports_test::AssignmentsTo("X1"), IsEmpty());
    // A sum over no components is 0, so the flash without components still yields a number.
    EXPECT_EQ((*made_)->Sigma000000000AE66E20(), 0.0);
}

// The polymer flag as a user fixes it in any case: the mode copied from the global, then made rigorous
// after the flag's own assignment.
TEST_F(Flash3, APolymerFlashIsMadeRigorousAfterTheFlag) {
    // Built by hand instead of through Make, because the global and the polymer flag must be fixed
    // before the assignments run.
    Made<QX_PROPS_FLASH3> m(PROPS_FLASH3Factory());
    LinkGlobals(*m);
    Fix(Global<QX_PROPERTYMODE>("GLOBALPROPMODE"), "Local");
    Fix(m->POLYMERPROP, "yES");
    ports_test::SetComponents(m->m_ComponentList, {"A", "B"});
    ASSERT_EQ(Settle(*m), 0);
    // Number 11 copies the global's "Local", and number 38 then overrides it. The order matters:
    // if 38 ran first, the copy would bring "Local" back.
    EXPECT_THAT(ports_test::AssignmentsTo("PROPMODE"),
                ElementsAre("PROPMODE.VALUE=\"Local\"@11", "PROPMODE.VALUE=\"Rigorous\"@38"));
    const std::vector<std::string> all = testing_support::Assignments();
    ASSERT_GE(all.size(), 3u);
    // The last three entries are 37, 38 and the repeated key set, so the flag's default is third
    // from the end. It is logged although the user's "yES" stands, which number 38 having run
    // shows.
    EXPECT_EQ(all[all.size() - 3], "POLYMERPROP.VALUE=\"No\"@37");
}

// Key components the user names: after the host's rounds the array holds each, assignment 19 gives
// each its own name, and the index set holds the keys alone.
TEST_F(Flash3, KeyComponentsFillTheirArrayOverTheRounds) {
    // The first round sizes the array by the set as it was: assignment 19 finds no element yet.
    Made<QX_PROPS_FLASH3> first(PROPS_FLASH3Factory());
    LinkGlobals(*first);
    ports_test::SetComponents(first->m_ComponentList, {"WATER"});
    Fix(first->KEYCOMPS, "WATER");
    ztv::ClearAssignments();
    // Plays a single host round: dimensions first, then assignments. Assignment 10 fills the index
    // set only after the array has been sized, so the array stays empty until a further round
    // sizes it again.
    first->SetDims();
    ASSERT_EQ(first->ExecuteAssignments(1, 0), 0);
    EXPECT_THAT(ports_test::AssignmentsTo("KEYCOMPSA"), IsEmpty());
    EXPECT_EQ(first->KEYCOMPSA.Count(), 0);

    QX_PROPS_FLASH3& m = Make(3, {}, "WATER,METHANE");
    const std::vector<std::string> all = testing_support::Assignments();
    EXPECT_THAT(ports_test::AssignmentsTo("KEYCOMPSA"),
                ElementsAre("KEYCOMPSA(\"WATER\").VALUE=\"WATER\"@19", "KEYCOMPSA(\"METHANE\").VALUE=\"METHANE\"@19"));
    EXPECT_THAT(ports_test::AssignmentsTo("QX_KEYCOMPSA_SET1"),
                ElementsAre("QX_KEYCOMPSA_SET1.INDEXSET={WATER,METHANE}@10", "QX_KEYCOMPSA_SET1.INDEXSET={WATER,METHANE}@10"));
    EXPECT_EQ(m.KEYCOMPSA.Count(), 2);
    EXPECT_STREQ(m.KEYCOMPSA("METHANE").v(), "METHANE");
    // Number 19 stands between 18 and 20.
    const auto at = std::find(all.begin(), all.end(), "KEYCOMPSA(\"WATER\").VALUE=\"WATER\"@19");
    // Must stop the test when the entry is not found, since the next lines index relative to this
    // position.
    ASSERT_NE(at, all.end());
    EXPECT_TRUE(at[-1].ends_with("@18"));
    // Offset 2 and not 1, because the entry for METHANE, also number 19, follows directly.
    EXPECT_TRUE(at[2].ends_with("@20"));
}

// ---- the statements -----------------------------------------------------------------------------------

// Every branch with no, one and three components: the statements in order with their groups, sites and
// torn flags, both passes agreeing, and the counts of the defaults and of the procedure bases.
TEST_F(Flash3, EveryBranchWritesItsStatementsInOrder) {
    // Collects across all rows and component counts. The final check compares its size with the
    // number of call rows in the model's table, so removing an option row from the list can leave
    // a call unmet and fail the test.
    std::set<const tessel::frame::Statement*> called;   // the rows of the table met
    const Options rows[] = {
        {},
        {.damping = "On"},
        {.stability = "Off"},
        {"equation", "RIGOROUS", "no", "ON", "off", "vaporization"},
        {.damping = "x", .efficiency = "Murphree"},
        {.polymer = "Yes"},
        {.polymer = "Yes", .damping = "On", .efficiency = "Murphree"},
        {.polymer = "", .stability = "Off", .efficiency = "other"},
        {.basis = "SmoothEquation"},
        {.basis = "smoothequation", .polymer = "Yes", .efficiency = "Murphree"},
        {.basis = "SmoothEquation", .mode = "Local"},
        {.mode = "local", .polymer = "Yes", .stability = "Off", .damping = "On", .efficiency = "Murphree"},
        {.mode = ""},
        {.basis = "ProcedurePH"},
        {.basis = "procedureph", .mode = "Local", .polymer = "Yes"},
        {.basis = "ProcedurePV", .stability = "Off"},
        {.basis = "ProcedurePV", .polymer = "Yes"},
        {.basis = "ProcedureTV", .efficiency = "Murphree"},
        {.basis = "PROCEDURETV", .polymer = "Yes"},
        {.basis = "Procedure", .mode = "Local"},
        {.basis = "Procedure", .polymer = "Yes"},
        {.basis = "Neither"},
        {.basis = "", .polymer = "Yes"},
    };
    for (const Options& o : rows)
        for (size_t n : {0, 1, 3}) {
            SCOPED_TRACE(Describe(o) + " n=" + std::to_string(n));
            QX_PROPS_FLASH3& m = Make(n, o);
            const testing_support::Pass pass = RunEquations(m);
            testing_support::ExpectCallsTabled(m, {QX_PROPS_FLASH3::Statements::kAll}, &called);
            testing_support::ExpectWrittenAsTabled(m, QX_PROPS_FLASH3::Statements::kAll);
            EXPECT_THAT(pass.problems, IsEmpty());
            const std::vector<std::string> expected = Expected(o, n);
            EXPECT_THAT(Equations(m), ElementsAreArray(expected));
            // Registration and writing are counted separately, and both must equal the expected
            // list, which holds one entry per output of a procedure.
            EXPECT_EQ(pass.registered, int(expected.size()));
            EXPECT_EQ(pass.written, int(expected.size()));
            const int count = int(n);
            if (Describe(o) == Describe({})) {
                // Worked out for the default options: 23, 28 and 38 statements for zero, one and
                // three components.
                EXPECT_EQ(pass.registered, 5 * count + 23);
            }
            const bool matched = Is(o.basis, "ProcedurePH") || Is(o.basis, "ProcedurePV") || Is(o.basis, "ProcedureTV") ||
                                 Is(o.basis, "Procedure");
            if (matched) {
                // Here the totals are 20, 25 and 35. Polymer rows reach the same numbers, since
                // each polymer statement replaces one of the other form.
                EXPECT_EQ(pass.registered, 5 * count + 20);
            }
            // These two numbers are skipped in the polymer names: between QX_Eqn40 and QX_Eqn43
            // the vaporization pair is written under Rig_ names.
            for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations) {
                EXPECT_NE(e.name, "QX_Eqn41");
                EXPECT_NE(e.name, "QX_Eqn42");
            }
        }
    EXPECT_EQ(called.size(), testing_support::CallRows(QX_PROPS_FLASH3::Statements::kAll));
}

// The fit's three outputs, labelled by output number, are the handle and the two locks.
TEST_F(Flash3, TheFitDeliversTheHandleAndTheLocks) {
    for (const char* mode : {"Rigorous", "Local"}) {
        SCOPED_TRACE(mode);
        QX_PROPS_FLASH3& m = Make(3, {.mode = mode});
        RunEquations(m);
        std::vector<std::pair<std::string, const QX_REALVARIABLE*>> fit;
        for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations)
            if (e.name == "Loc_flash3_par") fit.emplace_back(e.label, &Output(e));
        using Pair = std::pair<std::string, const QX_REALVARIABLE*>;
        // One call shows up as three equations, one per output. Comparing addresses proves which
        // variable each output is bound to, where equal values could hide a swap.
        EXPECT_THAT(fit, ElementsAre(Pair{"[1]", &m.DSID}, Pair{"[2]", &m.LOCK1}, Pair{"[3]", &m.LOCK2}));
    }
}

// The programs of the model's own equations: real constants where the relation has them, the integers
// 1000 and 1 where it has those, every member term in order; and the nonzeros of the smoothed and the
// Murphree equations, repeats included.
TEST_F(Flash3, ProgramsAndNonzerosOfTheOwnEquations) {
    const std::string w = "(\"WATER\")", b = "(\"BENZENE\")";
    // Groups the programs by equation name, in written order, so an equation written per component
    // yields one text for each. Procedure outputs have no program of this kind and are left out.
    // The text is in prefix form, each operator ahead of its operands.
    auto programs = [](const QX_ModelType& m) {
        std::map<std::string, std::vector<std::string>> out;
        for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations)
            if (!e.procedure) out[e.name].push_back(ztv::PrefixText(e.program));
        return out;
    };
    // The nonzeros SetUpEquations registered for the first equation of a name: one group per equation
    // and per procedure call, in the order JacPattern writes them.
    auto nonzeros = [](const QX_ModelType& m, const std::string& name) {
        std::vector<std::vector<std::string>> groups;
        for (const std::string& c : testing_support::RegistrationCalls(m)) {
            if (c.starts_with("G")) groups.emplace_back();
            else if (c.starts_with("NZ ") && !groups.empty()) groups.back().push_back(c.substr(3));
        }
        // Position in groups of the equation being looked at. It moves once per own equation and
        // once per procedure call.
        size_t unit = 0;
        const QX_ProcedureType* call = nullptr;
        for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations) {
            // Further outputs of the same call share its group. Without this skip the three
            // outputs of the fit would move the position by three and every later name would read
            // the wrong group.
            if (e.procedure && e.call == call) continue;
            call = e.procedure ? e.call : nullptr;
            if (e.name == name && !e.procedure) return groups.at(unit);
            ++unit;
        }
        // Reached when the name does not occur or belongs only to procedure calls; the empty list
        // then fails the caller's comparison.
        return std::vector<std::string>{};
    };

    QX_PROPS_FLASH3& m = Make(2, {.polymer = "Yes", .efficiency = "Murphree"});
    ASSERT_THAT(RunEquations(m).problems, IsEmpty());
    auto p = programs(m);
    EXPECT_THAT(p["Phase_fractions"], ElementsAre("Subtract 1.0 Add Add VF LF1 LF2"));
    // Read as VFR = VF - VFACTOR + 1000 * L1FACTOR * L2FACTOR.
    EXPECT_THAT(p["Required_VF"], ElementsAre("Subtract VFR Add Subtract VF VFACTOR Multiply 1000 Multiply L1FACTOR L2FACTOR"));
    EXPECT_THAT(p["Enth_constraint"], ElementsAre("Subtract H Add Add Multiply VF HV Multiply LF1 HL1 Multiply LF2 HL2"));
    EXPECT_THAT(p["Comp_constraint"],
                ElementsAre("Subtract Z" + w + " Add Add Multiply VF Y" + w + " Multiply LF1 X1" + w + " Multiply LF2 X2" + w,
                            "Subtract Z" + b + " Add Add Multiply VF Y" + b + " Multiply LF1 X1" + b + " Multiply LF2 X2" + b));
    EXPECT_THAT(p["Equilibrium3"], ElementsAre("Subtract Add VFACTOR SumList Y" + w + " Y" + b + " EndList Add L1FACTOR SumList X1" +
                                               w + " X1" + b + " EndList"));
    EXPECT_THAT(p["Equilibrium4"], ElementsAre("Subtract Add VFACTOR SumList Y" + w + " Y" + b + " EndList Add L2FACTOR SumList X2" +
                                               w + " X2" + b + " EndList"));
    EXPECT_THAT(p["Equilibrium8"], ElementsAre("Add -1.0 ZFACTOR"));
    // Identity alone sets the variable to zero. The factor 1 + LOCK1 in the Murphree relation
    // below is then 1.
    EXPECT_THAT(p["QX_Eqn16"], ElementsAre("Identity LOCK1"));
    EXPECT_THAT(p["QX_Eqn17"], ElementsAre("Identity LOCK2"));
    // The factor 0.05 stands on both sides and leaves the solution as RHOL1 = RHOML1 / MWL1.
    EXPECT_THAT(p["Rig_mole_dens_liq1"], ElementsAre("Subtract Divide Multiply 0.05 RHOML1 MWL1 Multiply 0.05 RHOL1"));
    EXPECT_THAT(p["Rig_mole_dens_liq2"], ElementsAre("Subtract Divide Multiply 0.05 RHOML2 MWL2 Multiply 0.05 RHOL2"));
    // Builds Y = YIN + EFF * ((1 + LOCK) * K * X - YIN) for one liquid and component. An
    // efficiency of 1 gives the equilibrium value, and 0 gives Y = YIN.
    auto murphree = [](const std::string& liquid, const std::string& c) {
        return "Subtract Y" + c + " Add YIN" + c + " Multiply EFF" + liquid + c + " Subtract Multiply Multiply Add 1 LOCK" +
               liquid + " K" + liquid + c + " X" + liquid + c + " YIN" + c;
    };
    EXPECT_THAT(p["QX_Eqn43"], ElementsAre(murphree("1", w), murphree("1", b)));
    EXPECT_THAT(p["QX_Eqn44"], ElementsAre(murphree("2", w), murphree("2", b)));
    // YIN is listed twice because it occurs twice in the relation; the registration keeps one
    // entry per occurrence, in program order.
    EXPECT_THAT(nonzeros(m, "QX_Eqn43"),
                ElementsAre("Y" + w, "YIN" + w, "EFF1" + w, "LOCK1", "K1" + w, "X1" + w, "YIN" + w));

    QX_PROPS_FLASH3& s = Make(2, {.basis = "SmoothEquation", .mode = "Local"});
    ASSERT_THAT(RunEquations(s).problems, IsEmpty());
    p = programs(s);
    // Builds factor = 0.5 * (d + sqrt(d * d + FLASHSMOOTHTOL)) with d = factor - fraction, a
    // smooth form of factor = max(d, 0). With the tolerance at 0, a fraction of 0.4 goes with
    // factor 0, as 0.5 * (-0.4 + 0.4) = 0, and a fraction of 0 allows a factor of 0.3, as 0.5 *
    // (0.3 + 0.3) = 0.3.
    auto smoothed = [](const std::string& factor, const std::string& fraction) {
        return "Subtract " + factor + " Multiply 0.5 Add Subtract " + factor + " " + fraction + " Sqrt Add Sqr Subtract " +
               factor + " " + fraction + " FLASHSMOOTHTOL";
    };
    EXPECT_THAT(p["Equilibrium5"], ElementsAre(smoothed("L1FACTOR", "LF1")));
    EXPECT_THAT(p["Equilibrium6"], ElementsAre(smoothed("L2FACTOR", "LF2")));
    EXPECT_THAT(p["Equilibrium7"], ElementsAre(smoothed("VFACTOR", "VF")));
    EXPECT_THAT(nonzeros(s, "Equilibrium5"), ElementsAre("L1FACTOR", "L1FACTOR", "LF1", "L1FACTOR", "LF1", "FLASHSMOOTHTOL"));
    EXPECT_THAT(p["Loc_mole_dens_liq2"], ElementsAre("Subtract Divide Multiply 0.05 RHOML2 MWL2 Multiply 0.05 RHOL2"));

    QX_PROPS_FLASH3& d = Make(2, {.basis = "ProcedureTV"});
    ASSERT_THAT(RunEquations(d).problems, IsEmpty());
    p = programs(d);
    EXPECT_THAT(p["Enth_constraint"], ElementsAre("Subtract H Add Add Multiply VF HV Multiply LF1 HL1 Multiply LF2 HL2"));
    EXPECT_THAT(p["Equilibrium8"], ElementsAre("Add -1.0 ZFACTOR"));
    EXPECT_THAT(p["Proc_mole_dens_liq1"], ElementsAre("Subtract Divide Multiply 0.05 RHOML1 MWL1 Multiply 0.05 RHOL1"));
}

// The key-component argument runs over the keys the array holds: the key-component flash routines'
// outputs start after n + 12 words and five per key, and the fit's grow by five per key as well. A key
// named after the host's last round waits for the next. The polymer flashes take the segment array in
// its place: n + s + 4 input words, an empty one included.
TEST_F(Flash3, TheKeyComponentArgumentHoldsTheKeysOfTheArray) {
    const char* bases[] = {"Procedure", "ProcedurePH", "ProcedurePV", "ProcedureTV"};
    // Gives the word position where the outputs start in the first procedure whose name has the
    // prefix. The -1 for no match cannot equal any of the expected positions.
    auto firstOutput = [](const QX_ModelType& m, const std::string& prefix) {
        for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations)
            if (e.procedure && e.name.starts_with(prefix)) return int64_t(e.call->HostRecord().finalizedOutput);
        return int64_t(-1);
    };
    std::map<std::string, int64_t> fit;
    // The case without keys has to come first, because it stores the positions that the case with
    // two keys is measured against.
    for (const auto& [keys, count] : {std::pair<const char*, int64_t>{nullptr, 0}, {"WATER,METHANE", 2}}) {
        SCOPED_TRACE(count);
        for (const char* basis : bases) {
            QX_PROPS_FLASH3& m = Make(3, {.basis = basis}, keys);
            ASSERT_THAT(RunEquations(m).problems, IsEmpty());
            // With three components this is 15 without keys and 25 with two.
            EXPECT_EQ(firstOutput(m, "Proc_flash"), 3 + 12 + 5 * count) << basis;
        }
        for (const char* mode : {"Rigorous", "Local"}) {
            QX_PROPS_FLASH3& m = Make(3, {.mode = mode}, keys);
            ASSERT_THAT(RunEquations(m).problems, IsEmpty());
            const int64_t words = firstOutput(m, "Loc_flash3_par");
            if (count == 0) {
                fit[mode] = words;
            } else {
                EXPECT_EQ(words, fit[mode] + 5 * count) << mode;
            }
        }
    }
    QX_PROPS_FLASH3& m = Make(3, {.basis = "Procedure"});
    Fix(m.KEYCOMPS, "BENZENE");
    ASSERT_THAT(RunEquations(m).problems, IsEmpty());
    // The key fixed after Make is not in the array yet, so the position is still 3 + 12.
    EXPECT_EQ(firstOutput(m, "Proc_flashKC"), 15);
    ASSERT_EQ(Settle(m), 0);
    // Settling runs the assignments again, and number 13 copies the global basis over FLASHBASIS,
    // so the procedure basis has to be set once more before the equations run.
    m.FLASHBASIS.SetFromText(QX_AttributeKind::Value, "Procedure");
    ASSERT_THAT(RunEquations(m).problems, IsEmpty());
    // One key is now in the array: 3 + 12 + 5.
    EXPECT_EQ(firstOutput(m, "Proc_flashKC"), 20);

    for (const auto& [segments, count] : {std::pair<const char*, int64_t>{nullptr, 0}, {"S1,S2", 2}}) {
        Made<QX_PROPS_FLASH3> polymer(PROPS_FLASH3Factory());
        LinkGlobals(*polymer);
        ports_test::SetComponents(polymer->m_ComponentList, {"WATER", "BENZENE", "METHANE"});
        if (segments) Fix(polymer->SEGMENTS, segments);
        ASSERT_EQ(Settle(*polymer), 0);
        // Both options are set after settling, since the assignments that run there write the
        // basis and the polymer flag themselves.
        polymer->FLASHBASIS.SetFromText(QX_AttributeKind::Value, "ProcedurePV");
        polymer->POLYMERPROP.SetFromText(QX_AttributeKind::Value, "Yes");
        ASSERT_THAT(RunEquations(*polymer).problems, IsEmpty());
        // Gives 7 with no segments and 9 with two.
        EXPECT_EQ(firstOutput(*polymer, "Proc_flashPVPol"), 3 + count + 4);
    }
}

}  // namespace
