// The three-phase flash on an enclosing model's state: its members, its assignments (the bounds go to
// the enclosing model's T and P), the statements of every flash basis, property mode, stability
// check, damping and efficiency type with their sites, flags and generated names, a few programs, and
// what it does with a reference left unlinked (what it shares with the other three-phase flashes is in
// three_phase_family_test.cpp).
#include <cmath>
#include <map>

#include "flash3_ext_fixture.h"
#include "three_phase_options.h"
#include "tessel/properties/flash3_ext.h"

using namespace properties_test;
using testing_support::RunEquations;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

extern "C" QX_Containable* PROPS_FLASH3Factory();
extern "C" QX_Containable* PROPS_FLASH3_EXTFactory();

namespace {

using namespace properties_test::three_phase;

// A keyed array's element by component name.
QX_VarParam& Element(QX_Containable& m, const char* array, const char* component) {
    // The cast to a reference throws std::bad_cast when the child is no keyed array, while the
    // result of Find is dereferenced as it comes, so the component has to be one the model was
    // sized over.
    return static_cast<QX_VarParam&>(*dynamic_cast<QX_BASE_S&>(Child(m, array)).Find(component));
}

class Flash3Ext : public ExtensionFlashTest {};

// ---- the statements, as "name group site torn" ("name group" for an equation of its own) ---------

void Put(std::vector<std::string>& out, const Block& block, size_t n) { three_phase::Put(out, block, n, {"Phase_fractions", "Required_VF"}); }

// Builds the list in writing order. A block entry reads name, site, fixed count, count per
// component, and a site of 0 marks an equation of its own rather than a call. {"QX_Eqn58",
// 182065248, 6, 3} with three components thus stands for 6 + 3 * 3 = 15 statements.
std::vector<std::string> Expected(const Options& o, size_t n) {
    std::vector<std::string> out;
    auto put = [&](const Block& b) { Put(out, b, n); };
    // Damping counts as on for whatever is not "Off", so the table's "x" takes the damped site. An
    // efficiency type other than "Vaporization" takes the b statements, so "Murphree" and "other"
    // expect the same names.
    const bool damped = !Is(o.damping, "Off"), vaporization = Is(o.efficiency, "Vaporization");
    // These two are written under each basis, even one that matches no known name, and so stand
    // ahead of the branching.
    put({{"Phase_fractions", 0, 1, 0}, {"Required_VF", 0, 1, 0}});
    if (Is(o.basis, "Equation") || Is(o.basis, "SmoothEquation")) {
        put({{"Enth_constraint", 0, 1, 0}, {"Comp_constraint", 0, 0, 1}, {"Equilibrium3", 0, 1, 0}, {"Equilibrium4", 0, 1, 0}});
        // "Equation" writes Equilibrium5 to 7 as calls and adds Equilibrium8. "SmoothEquation"
        // writes the same three as equations of its own and has no Equilibrium8, which makes it
        // one statement shorter.
        if (Is(o.basis, "Equation"))
            put({{"Equilibrium5", 182059424, 1, 0}, {"Equilibrium6", 182059536, 1, 0}, {"Equilibrium7", 182059648, 1, 0},
                 {"Equilibrium8", 0, 1, 0}});
        else
            put({{"Equilibrium5", 0, 1, 0}, {"Equilibrium6", 0, 1, 0}, {"Equilibrium7", 0, 1, 0}});
        // Whatever is not "Rigorous" falls to the local branch, the empty mode in the table
        // included.
        if (Is(o.mode, "Rigorous")) {
            // With the check on, one fit call gives three outputs. With any other value two plain
            // equations stand in for it, one for each lock, so the branch is one statement
            // shorter.
            if (Is(o.stability, "On")) put({{"Loc_flash3_par", damped ? 181803488 : 181797888, 3, 0}});
            else put({{"QX_Eqn16", 0, 1, 0}, {"QX_Eqn17", 0, 1, 0}});
            if (vaporization) put({{"Rig_Equilibrium1a", 182060768, 0, 1}, {"Rig_Equilibrium2a", 182060880, 0, 1}});
            else put({{"Rig_Equilibrium1b", 182060992, 0, 1}, {"Rig_Equilibrium2b", 182061104, 0, 1}});
            put({{"Rig_enth_mol_vap", 181798000, 1, 0}, {"Rig_dens_mol_vap", 182061328, 1, 0},
                 {"Rig_enth_mol_liq1", 181800576, 1, 0}, {"Rig_dens_mol_liq1", 182061552, 1, 0},
                 {"Rig_mole_dens_liq1", 0, 1, 0}, {"Rig_enth_mol_liq2", 181800128, 1, 0},
                 {"Rig_dens_mol_liq2", 182061888, 1, 0}, {"Rig_mole_dens_liq2", 0, 1, 0},
                 {"Rig_kvalues1", 181801024, 0, 1}, {"Rig_kvalues2", 181797776, 0, 1}, {"Rig_MW_liq1", 182062336, 1, 0},
                 {"Rig_MW_liq2", 182062448, 1, 0}, {"Rig_MW_vap", 182062560, 1, 0}});
        } else {
            // The local branch has its fit whatever the stability option says, since its
            // properties rest on the fitted model; damping changes just the site of the call.
            put({{"Loc_flash3_par", damped ? 181799232 : 181800352, 3, 0}});
            // The local stage relations alternate component by component: 1a, 2a for the first,
            // then 1a, 2a for the second. The entries therefore have a fixed count of 1 and none
            // per component, and the loop supplies the repetition. The rigorous branch instead
            // lists each relation over the components before the next one.
            for (size_t i = 0; i < n; ++i)
                Put(out,
                    vaporization ? Block{{"Loc_Equilibrium1a", 182062896, 1, 0}, {"Loc_Equilibrium2a", 182063008, 1, 0}}
                                 : Block{{"Loc_Equilibrium1b", 182063120, 1, 0}, {"Loc_Equilibrium2b", 182063232, 1, 0}},
                    n);
            put({{"Loc_enth_mol_vap", 182063344, 1, 0}, {"Loc_dens_mol_vap", 182063456, 1, 0},
                 {"Loc_enth_mol_liq1", 182063568, 1, 0}, {"Loc_dens_mass_liq1", 182063680, 1, 0},
                 {"Loc_MW_liq1", 182063792, 1, 0}, {"Loc_mole_dens_liq1", 0, 1, 0}, {"Loc_enth_mol_liq2", 182064016, 1, 0},
                 {"Loc_dens_mass_liq2", 182064128, 1, 0}, {"Loc_MW_liq2", 182064240, 1, 0}, {"Loc_mole_dens_liq2", 0, 1, 0},
                 {"Loc_MW_vap", 182064464, 1, 0}, {"Loc_kvalues1", 182064576, 0, 1}, {"Loc_kvalues2", 182064688, 0, 1}});
        }
        return out;
    }
    // Reached by the procedure bases and by a basis that matches nothing. The names are those of
    // the "Equation" basis, but the calls are made from other places and so carry other sites.
    put({{"Equilibrium5", 182064800, 1, 0}, {"Equilibrium6", 182064912, 1, 0}, {"Equilibrium7", 182065024, 1, 0},
         {"Equilibrium8", 0, 1, 0}});
    // The flash from P and H has six fixed outputs and no Enth_constraint; the other three have
    // five and keep that equation. Either way it comes to 6 + 3n statements. A basis that matches
    // none of the four gets neither the call nor the constraint.
    if (Is(o.basis, "ProcedurePH")) put({{"QX_Eqn58", 182065248, 6, 3}});
    else if (Is(o.basis, "ProcedurePV")) put({{"Enth_constraint", 0, 1, 0}, {"Proc_flashPV", 182065472, 5, 3}});
    else if (Is(o.basis, "ProcedureTV")) put({{"Enth_constraint", 0, 1, 0}, {"Proc_flashTV", 182065696, 5, 3}});
    else if (Is(o.basis, "Procedure")) put({{"Enth_constraint", 0, 1, 0}, {"QX_Eqn64", 182065920, 5, 3}});
    // The property mode is not consulted here: a procedure basis with "Local" expects the same
    // Proc_ statements as with "Rigorous".
    put({{"Proc_dens_mol_vap", 182066032, 1, 0}, {"Proc_dens_mol_liq1", 182066144, 1, 0}, {"Proc_mole_dens_liq1", 0, 1, 0},
         {"Proc_dens_mol_liq2", 182066368, 1, 0}, {"Proc_mole_dens_liq2", 0, 1, 0}, {"Proc_MW_liq1", 182066592, 1, 0},
         {"Proc_MW_liq2", 182066704, 1, 0}, {"Proc_MW_vap", 182066816, 1, 0}, {"Proc_kvalues1", 181809984, 0, 1},
         {"Proc_kvalues2", 181809312, 0, 1}});
    return out;
}

// ---- members and assignments ----------------------------------------------------------------------

TEST_F(Flash3Ext, MembersRegisterInDeclarationOrderTheIndexSetBeforeItsArray) {
    // The log is emptied before the model is built, so that the registrations compared below are
    // those of this one construction.
    ztv::ClearLog();
    Made<QX_PROPS_FLASH3_EXT> m(PROPS_FLASH3_EXTFactory());
    const char* order[] = {
        "GLOBALFLASHBASIS", "GLOBALFLASHSMOOTHTOL", "GLOBALLLSTABILITYCHECK", "GLOBALPROPDAMPING", "GLOBALPROPMODE",
        "P_MAX", "P_MIN", "T_MAX", "T_MIN", "EFFTYPE", "HL1", "HL2", "HV", "LF1", "LF2", "MWV", "P", "RHOV", "T", "VF",
        "X1", "X2", "Y", "PROPMODE", "FLASHBASIS", "RIGOR", "PROPDAMPING", "FLASHSMOOTHTOL", "LLSTABILITYCHECK",
        "KEYCOMPS", "QX_KEYCOMPSA_SET1", "KEYCOMPSA", "LIQIDMETHOD", "VALIDPHASES", "Z", "VFR", "H", "RHOL1", "RHOL2",
        "MWL1", "MWL2", "EFF1", "EFF2", "YIN", "RESID", "K1", "K2", "RHOML1", "RHOML2", "LOCK1", "LOCK2", "VFACTOR",
        "L1FACTOR", "L2FACTOR", "ZFACTOR", "DSID"};
    ASSERT_EQ(std::size(order), 56u);
    EXPECT_THAT(testing_support::Registrations(), ElementsAreArray(Registered(order)));
    // Entries 1 to 9 are the globals, GLOBALFLASHBASIS to T_MIN, and 10 to 23 the fourteen
    // references into the enclosing model, EFFTYPE to Y. Adding a member to either group shifts
    // both limits.
    for (size_t i = 1; i <= 23; ++i)
        EXPECT_EQ(ztv::Recorder().registrations.at(i).registrar, i <= 9 ? "QX_GlobalBase" : "QX_ExternalBase") << i;
    // The type name is matched without regard to case, but the tab and version belong to it: the
    // name alone is not accepted.
    EXPECT_TRUE(m->ContainerDerivesFrom("model props_flash3_ext\tv12"));
    EXPECT_FALSE(m->ContainerDerivesFrom("Model PROPS_FLASH3_EXT"));
    EXPECT_STREQ(m->QX_DefaultDESCRIPTION(), "Model PROPS_FLASH3_EXT\tV12");
    EXPECT_STREQ(QX_External<QX_PROPS_FLASH3_EXT>().ExternalTypeName(), "Model PROPS_FLASH3_EXT\tV12");
    QX_Virtual<QX_PROPS_FLASH3_EXT> replaceable;
    EXPECT_STREQ(replaceable.VirtualBaseType(), "Model PROPS_FLASH3_EXT\tV12");
    QX_Type* made = replaceable.NewDefaultVirtual();
    ASSERT_NE(dynamic_cast<QX_PROPS_FLASH3_EXT*>(made), nullptr);
    EXPECT_EQ(dynamic_cast<QX_PROPS_FLASH3_EXT*>(made)->ownerContainer, nullptr);
    delete made;   // no reference taken: the host deletes it
    // The failure is armed anew before each creation, and both ways of making the model must
    // answer a failed allocation with a null pointer rather than let an exception out to the host.
    ztv::FailAllocationAfter(1);
    EXPECT_EQ(replaceable.NewDefaultVirtual(), nullptr);
    ztv::FailAllocationAfter(1);
    EXPECT_EQ(PROPS_FLASH3_EXTFactory(), nullptr);
}

// One round: the globals' defaults once, the key set before and after the rest, the option copies,
// the bounds of the enclosing model's T and P, the fixed efficiencies and residuals.
TEST_F(Flash3Ext, AssignmentsRunInTheirOrderWithTheKeySetTwice) {
    QX_PROPS_FLASH3_EXT& m = Make(3);
    // The number after @ tells which assignment statement wrote the value. 18 is absent because it
    // fills KEYCOMPSA from the keys, and no keys are named here.
    std::vector<std::string> expected = {
        "GLOBALFLASHBASIS.VALUE=\"Equation\"@1", "GLOBALFLASHSMOOTHTOL.VALUE=1e-06@2", "GLOBALLLSTABILITYCHECK.VALUE=\"On\"@3",
        "GLOBALPROPDAMPING.VALUE=\"Off\"@4", "GLOBALPROPMODE.VALUE=\"Rigorous\"@5", "P_MAX.VALUE=500.0@6",
        "P_MIN.VALUE=1e-05@7", "T_MAX.VALUE=9726.85@8", "T_MIN.VALUE=-253.15@9", "QX_KEYCOMPSA_SET1.INDEXSET={}@10",
        "PROPMODE.VALUE=\"Rigorous\"@11", "FLASHBASIS.VALUE=\"Equation\"@12", "RIGOR.VALUE=\"FULL\"@13",
        "PROPDAMPING.VALUE=\"Off\"@14", "FLASHSMOOTHTOL.VALUE=1e-06@15", "LLSTABILITYCHECK.VALUE=\"On\"@16",
        "KEYCOMPS.VALUE={}@17", "VALIDPHASES.VALUE=\"Vapor-Liquid-Liquid\"@19"};
    // The enclosing model's T and P, by their paths.
    const std::string t = ztv::PathOf(&Member(*outer_, "T")), p = ztv::PathOf(&Member(*outer_, "P"));
    // The limits come from the globals above: T_MIN and T_MAX go to the enclosing T, P_MIN and
    // P_MAX to the enclosing P. VFR gets fixed limits of its own.
    expected.insert(expected.end(), {t + ".LOWER=-253.15@20", t + ".UPPER=9726.85@21", p + ".LOWER=1e-05@22",
                                     p + ".UPPER=500.0@23", "VFR.LOWER=-1@24", "VFR.UPPER=1001@25"});
    FixedPerComponent(expected, kNames, 26);
    expected.push_back("QX_KEYCOMPSA_SET1.INDEXSET={}@10");
    EXPECT_THAT(testing_support::Assignments(), ElementsAreArray(expected));
    // The log shows that the bounds were written; reading them back through the enclosing model
    // shows that they arrived at its own variables and not at a copy in the flash.
    EXPECT_EQ(dynamic_cast<QX_REALVARIABLE&>(Member(*outer_, "T")).Lower(), -253.15);
    EXPECT_EQ(dynamic_cast<QX_REALVARIABLE&>(Member(*outer_, "P")).Upper(), 500.0);
    // Without this the passes of the round that Make already ran would be counted along with those
    // of the next call.
    ztv::ClearAssignments();
    ASSERT_EQ(m.ExecuteAssignments(3, 7), 0);
    std::vector<int> passes;
    // Entries that carry no pass are skipped, which leaves two, pass 0 and then pass 1.
    for (const ztv::Assignment& a : ztv::Recorder().assignments)
        if (a.pass) passes.push_back(*a.pass);
    EXPECT_THAT(passes, ElementsAre(0, 1));

    // Keys the user names fill their array over the host's rounds, each with its own name.
    QX_PROPS_FLASH3_EXT& keyed = Make(3, {}, "WATER,METHANE");
    // Both elements come from the one statement 18, run once per key, and they keep the order in
    // which the keys were named.
    EXPECT_THAT(ports_test::AssignmentsTo("KEYCOMPSA"),
                ElementsAre("KEYCOMPSA(\"WATER\").VALUE=\"WATER\"@18", "KEYCOMPSA(\"METHANE\").VALUE=\"METHANE\"@18"));
    EXPECT_STREQ(keyed.KEYCOMPSA("METHANE").v(), "METHANE");
}

// The sums run over the enclosing model's compositions, vapour twice.
TEST_F(Flash3Ext, SumsOverTheEnclosingCompositions) {
    QX_PROPS_FLASH3_EXT& m = Make(2);
    auto& outer = dynamic_cast<QX_GENERICMODEL&>(*outer_);
    double k = 1.0;
    // Each composition has its own power of ten, so a sum taken over the wrong one shows at once:
    // X1 gives 1 + 2 = 3, X2 gives 10 + 20 = 30 and Y gives 0.1 + 0.2 = 0.3.
    for (const char* c : {"WATER", "BENZENE"}) {
        Set(Element(outer, "Y", c), 0.1 * k);
        Set(Element(outer, "X1", c), 1.0 * k);
        Set(Element(outer, "X2", c), 10.0 * k);
        k += 1.0;
    }
    EXPECT_DOUBLE_EQ(m.Sigma000000000AE516E0(), 3.0);
    EXPECT_DOUBLE_EQ(m.Sigma000000000AE51820(), 30.0);
    // 0.1 + 0.2 is not exactly 0.3 in binary floating point, hence the comparison within a few
    // units in the last place.
    EXPECT_DOUBLE_EQ(m.Sigma000000000AE51B60(), 0.3);
    EXPECT_DOUBLE_EQ(m.Sigma000000000AE51FA0(), 0.3);
    // With no components the sum is an exact 0, not an error.
    EXPECT_EQ(Make(0).Sigma000000000AE51B60(), 0.0);
}

// ---- the statements -------------------------------------------------------------------------------

// Every branch with no, one and three components: the statements in order with their groups, sites and
// torn flags, both passes agreeing, and the counts.
TEST_F(Flash3Ext, EveryBranchWritesItsStatementsInOrder) {
    // Filled across the whole table and compared at the end with the number of call rows, so the
    // options below must between them reach each call. Removing a row can fail that last check
    // even though the remaining rows pass.
    std::set<const tessel::frame::Statement*> called;   // the rows of the table met
    const Options rows[] = {
        {},
        {.damping = "On"},
        {.stability = "Off"},
        {"equation", "RIGOROUS", "No", "ON", "off", "vaporization"},
        {.damping = "x", .efficiency = "Murphree"},
        {.stability = "", .efficiency = "other"},
        {.basis = "SmoothEquation"},
        {.basis = "smoothequation", .stability = "Off", .efficiency = "Murphree"},
        {.basis = "SmoothEquation", .mode = "Local"},
        {.mode = "local", .stability = "Off", .damping = "On", .efficiency = "Murphree"},
        {.mode = ""},
        {.basis = "ProcedurePH"},
        {.basis = "procedureph", .mode = "Local"},
        {.basis = "ProcedurePV", .stability = "Off"},
        {.basis = "PROCEDURETV", .efficiency = "Murphree"},
        {.basis = "Procedure", .mode = "Local"},
        {.basis = "Neither"},
        {.basis = ""},
    };
    for (const Options& o : rows)
        for (size_t n : {0, 1, 3}) {
            SCOPED_TRACE(Describe(o) + " n=" + std::to_string(n));
            // Make resets the last group number to 0, so the groups of each row are numbered from
            // the same start, whatever ran before.
            QX_PROPS_FLASH3_EXT& m = Make(n, o);
            const testing_support::Pass pass = RunEquations(m);
            testing_support::ExpectCallsTabled(m, {QX_PROPS_FLASH3_EXT::Statements::kAll}, &called);
            testing_support::ExpectWrittenAsTabled(m, QX_PROPS_FLASH3_EXT::Statements::kAll);
            EXPECT_THAT(pass.problems, IsEmpty());
            const std::vector<std::string> expected = Expected(o, n);
            EXPECT_THAT(Equations(m), ElementsAreArray(expected));
            EXPECT_EQ(pass.registered, int(expected.size()));
            EXPECT_EQ(pass.written, int(expected.size()));
            const int count = int(n);
            const bool equations = Is(o.basis, "Equation") || Is(o.basis, "SmoothEquation");
            const int smooth = Is(o.basis, "SmoothEquation") ? 1 : 0;
            // These counts are worked out apart from Expected, so a slip in the list cannot hide
            // itself. Three components with the check on give 5 * 3 + 23 = 38 statements, 37 with
            // it off, and one less under "SmoothEquation".
            if (equations && Is(o.mode, "Rigorous"))
                EXPECT_EQ(pass.registered, 5 * count + (Is(o.stability, "On") ? 23 : 22) - smooth);
            else if (equations)
                EXPECT_EQ(pass.registered, 5 * count + 23 - smooth);
            else if (Is(o.basis, "ProcedurePH") || Is(o.basis, "ProcedurePV") || Is(o.basis, "ProcedureTV") ||
                     Is(o.basis, "Procedure"))
                EXPECT_EQ(pass.registered, 5 * count + 20);
            else
                EXPECT_EQ(pass.registered, 2 * count + 14);
        }
    EXPECT_EQ(called.size(), testing_support::CallRows(QX_PROPS_FLASH3_EXT::Statements::kAll));
}

// The calls' modes and routines, the fit's outputs as handle and locks, and the programs of the
// flash's own equations, written over the enclosing model's variables.
TEST_F(Flash3Ext, CallsAndProgramsOverTheEnclosingState) {
    auto programs = [](const QX_ModelType& m) {
        std::map<std::string, std::vector<std::string>> out;
        // Calls are left out, having no program to compare. Each name keeps a list, because an
        // equation written per component appears several times.
        for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations)
            if (!e.procedure) out[e.name].push_back(ztv::PrefixText(e.program));
        return out;
    };
    auto routine = [](const QX_ModelType& m, const std::string& name) {
        // The space after the name keeps "QX_Eqn5" from matching "QX_Eqn58". The result is the
        // last two words of the line, as in "25 KW55IF_jql3pfkc", or an empty string when no line
        // matches.
        for (const std::string& line : EquationsWithRoutines(m))
            if (line.starts_with(name + " ")) return line.substr(line.rfind(' ', line.rfind(' ') - 1) + 1);
        return std::string();
    };
    QX_PROPS_FLASH3_EXT& m = Make(2, {.stability = "Off"});
    ASSERT_THAT(RunEquations(m).problems, IsEmpty());
    auto p = programs(m);
    // The variables are the enclosing model's: their paths name it.
    const std::string vf = ztv::PathOf(&Member(*outer_, "VF")), lf1 = ztv::PathOf(&Member(*outer_, "LF1")),
                      lf2 = ztv::PathOf(&Member(*outer_, "LF2"));
    EXPECT_THAT(p["Phase_fractions"], ElementsAre("Subtract 1.0 Add Add " + vf + " " + lf1 + " " + lf2));
    // In infix form VFR - ((VF - VFACTOR) + 1000 * L1FACTOR * L2FACTOR). With VF and VFR both 1/3
    // and the factors 0 it vanishes.
    EXPECT_THAT(p["Required_VF"],
                ElementsAre("Subtract VFR Add Subtract " + vf + " VFACTOR Multiply 1000 Multiply L1FACTOR L2FACTOR"));
    EXPECT_THAT(p["QX_Eqn16"], ElementsAre("Identity LOCK1"));
    EXPECT_THAT(p["QX_Eqn17"], ElementsAre("Identity LOCK2"));
    // Both terms carry the factor 0.05, so the residual is 0 exactly where RHOML2 = RHOL2 * MWL2.
    EXPECT_THAT(p["Rig_mole_dens_liq2"], ElementsAre("Subtract Divide Multiply 0.05 RHOML2 MWL2 Multiply 0.05 RHOL2"));
    EXPECT_EQ(routine(m, "Rig_Equilibrium1a"), "0 KW55IF_spykxD");
    EXPECT_EQ(routine(m, "Rig_kvalues2"), "0 KW55IF_jqid0kx");

    QX_PROPS_FLASH3_EXT& local = Make(2, {.mode = "Local", .efficiency = "Murphree"});
    ASSERT_THAT(RunEquations(local).problems, IsEmpty());
    EXPECT_EQ(routine(local, "Loc_flash3_par"), "25 KW55IF_jql3pfkc");
    EXPECT_EQ(routine(local, "Loc_Equilibrium2b"), "0 KW55IF_spykx_murphreel");
    std::vector<std::pair<std::string, const QX_REALVARIABLE*>> fit;
    for (const ztv::Equation& e : ztv::ReadPrograms(local.HostEquations()).equations)
        if (e.name == "Loc_flash3_par") fit.emplace_back(e.label, &Output(e));
    using Pair = std::pair<std::string, const QX_REALVARIABLE*>;
    // Addresses are compared, not values: the outputs must be the flash's own DSID, LOCK1 and
    // LOCK2, in this order.
    EXPECT_THAT(fit, ElementsAre(Pair{"[1]", &local.DSID}, Pair{"[2]", &local.LOCK1}, Pair{"[3]", &local.LOCK2}));

    // The two flash calls without a name of their own, and their first output: the enclosing T, or Y.
    for (const auto& [basis, name, entry, first] :
         {std::tuple{"ProcedurePH", "QX_Eqn58", "100 KW55IF_jqi3phkc", "T"}, {"Procedure", "QX_Eqn64", "100 KW55IF_jqi3fhkc", "Y"}}) {
        QX_PROPS_FLASH3_EXT& d = Make(2, {.basis = basis});
        ASSERT_THAT(RunEquations(d).problems, IsEmpty());
        EXPECT_EQ(routine(d, name), entry);
        for (const ztv::Equation& e : ztv::ReadPrograms(d.HostEquations()).equations)
            if (e.name == name && e.label == (std::string(first) == "T" ? "[1]" : "[1_1]")) {
                // The flash from P and H has to find the temperature, so T comes first; the other
                // one starts with the vapour composition, at its first component. Both must be the
                // enclosing model's variables themselves.
                const QX_VarParam& out = std::string(first) == "T" ? Member(*outer_, "T") : Element(*outer_, "Y", "WATER");
                EXPECT_EQ(&Output(e), &out) << name;
            }
        EXPECT_EQ(programs(d).count("Enth_constraint"), std::string(basis) == "ProcedurePH" ? 0u : 1u);
    }
}

// ---- what the host may leave undone ---------------------------------------------------------------

// Any one reference left unlinked: the equations refuse with a negative status, the assignments too
// where they need it (T and P), the sums over it are NaN with the error kept; nothing is read
// through nothing. Linked again, all goes through.
TEST_F(Flash3Ext, AnUnlinkedReferenceIsRefusedByWhatNeedsIt) {
    for (const char* name : {"EFFTYPE", "HL1", "HL2", "HV", "LF1", "LF2", "MWV", "P", "RHOV", "T", "VF", "X1", "X2", "Y"}) {
        SCOPED_TRACE(name);
        QX_PROPS_FLASH3_EXT& m = Make(2);
        // The target is kept so that the same link can be restored at the end of the round.
        auto& reference = dynamic_cast<QX_ExternalBase&>(Child(m, name));
        QX_Containable* target = reference.ExternalLink();
        reference.HostLink(nullptr);
        // Only T and P are written by the assignments, for their bounds; the other references can
        // be missing without stopping them.
        const bool bounded = std::string(name) == "T" || std::string(name) == "P";
        EXPECT_EQ(m.ExecuteAssignments(1, 0), bounded ? tessel::ports::kUnresolvedReference : 0);
        EXPECT_EQ(ztv::RunSetUpEquations(m), tessel::ports::kUnresolvedReference);
        int64_t pattern[4096];
        int64_t *p = pattern, *q = pattern;
        EXPECT_EQ(ztv::RunJacPattern(m, p, q, nullptr), tessel::ports::kUnresolvedReference);
        const double sums[] = {m.Sigma000000000AE516E0(), m.Sigma000000000AE51820(), m.Sigma000000000AE51B60()};
        // -1 stands for a reference that no sum reads. It equals no k below, so all three sums
        // must then be proper numbers.
        const int which = std::string(name) == "X1" ? 0 : std::string(name) == "X2" ? 1 : std::string(name) == "Y" ? 2 : -1;
        for (int k = 0; k < 3; ++k) EXPECT_EQ(std::isnan(sums[k]), k == which) << k;
        if (which >= 0) {
            // A sum has no status to return, so the kept error is where the caller learns which
            // reference was missing.
            EXPECT_THAT(TesselLastError(), ::testing::HasSubstr(name));
        }
        reference.HostLink(target);
        EXPECT_EQ(m.ExecuteAssignments(1, 0), 0);
        EXPECT_GT(RunEquations(m).registered, 0);
    }
    // An enclosing composition without one of the flash's components: refused, not read.
    QX_PROPS_FLASH3_EXT& m = Make(2);
    // The list is changed on the flash alone, after linking: the enclosing compositions still
    // cover just water and benzene, so toluene has no element there. SetDims must follow for the
    // flash to take up the new list.
    ports_test::SetComponents(m.m_ComponentList, {"WATER", "BENZENE", "TOLUENE"});
    m.SetDims();
    EXPECT_EQ(ztv::RunSetUpEquations(m), tessel::ports::kUnresolvedReference);
}

}  // namespace
