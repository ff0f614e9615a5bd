// The liquid-water split and its variant on an enclosing model: members, assignments, and the
// statements of every flash basis, property mode and polymer form with their groups, sites, modes,
// routines and torn flags; a list without the water component, and references the host left unlinked
// or arrays that lack a component.
#include <map>

#include "fixture.h"
#include "tessel/properties/liquid_water.h"

using namespace properties_test;
using testing_support::RunEquations;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

extern "C" {
QX_Containable* PROPS_LWEFactory();
QX_Containable* PROPS_LWE_EXTFactory();
}

namespace {

struct Options {
    const char* basis = "Equation";
    const char* mode = "Rigorous";
    const char* polymer = "No";
};

bool Is(const char* value, const char* literal) { return KWValue::CompareCI(literal, value) == 0; }

// The statement ids of the 18 calls in statement order, as each type's table gives them.
using Ids = std::map<std::string, int32_t>;
const Ids kLweIds = {
    {"Equilibrium3", 184135456},      {"Equilibrium4", 184138480},       {"Rig_enth_mol_liq2", 184135568},
    {"Rig_dens_mol_liq2", 184141168}, {"Rig_molweight1", 184135792},     {"Rig_enth_mol_liq1", 184141392},
    {"Rig_dens_mol_liq1", 184141616}, {"Rig_klwvalues", 184140720},      {"QX_Eqn21", 184138704},
    {"QX_Eqn22", 184137360},          {"QX_Eqn23", 184141504},           {"Loc_lwe_par", 184138928},
    {"Loc_enth_mol_liq1", 184139264}, {"Loc_dens_mass_liq1", 184141840}, {"Loc_molewt_liq1", 184141952},
    {"Loc_enth_mol_liq2", 184139376}, {"Loc_dens_mass_liq2", 184134896}, {"Loc_klwvalues", 184135232},
};
const Ids kExtIds = {
    {"Equilibrium3", 184147776},      {"Equilibrium4", 184144976},       {"Rig_enth_mol_liq2", 184142064},
    {"Rig_dens_mol_liq2", 184145088}, {"Rig_molweight1", 184146432},     {"Rig_enth_mol_liq1", 184147104},
    {"Rig_dens_mol_liq1", 184145200}, {"Rig_klwvalues", 184142848},      {"QX_Eqn21", 184146880},
    {"QX_Eqn22", 184146992},          {"QX_Eqn23", 184147552},           {"Loc_lwe_par", 184147664},
    {"Loc_enth_mol_liq1", 184143968}, {"Loc_dens_mass_liq1", 184142176}, {"Loc_molewt_liq1", 184142400},
    {"Loc_enth_mol_liq2", 184142512}, {"Loc_dens_mass_liq2", 184145424}, {"Loc_klwvalues", 184144528},
};

// A call: its name, its routine's entry and its mode.
struct Call {
    const char* name;
    const char* entry;
    int mode = 0;
};

// The statements a branch writes, as "name group" for an equation and "name group site torn mode
// entry" for a call's equation.
std::vector<std::string> Expected(const Options& o, size_t n, bool water, const Ids& ids) {
    std::vector<std::string> out;
    auto eq = [&](const char* name, int g, size_t times = 1) {
        out.insert(out.end(), times, std::string(name) + " " + std::to_string(g));
    };
    auto call = [&](const Call& c, int g = 9) {
        out.push_back(std::string(c.name) + " " + std::to_string(g) + " " + std::to_string(ids.at(c.name)) + " " +
                      std::to_string(c.mode == 10) + " " + std::to_string(c.mode) + " " + c.entry);
    };
    eq("QX_Eqn1", 1);
    eq("Comp_constraint", 2, n);
    eq("Enth_constraint", 3);
    eq("Phase_fractions", 4);
    if (water) eq("Equilibrium1", 5);
    eq("Equilibrium2", 6);
    if (Is(o.basis, "SmoothEquation")) {
        eq("Equilibrium3", 7);
        eq("Equilibrium4", 7);
    } else {
        call({"Equilibrium3", "KW55IF_spphasef", 20}, 7);
        call({"Equilibrium4", "KW55IF_spphasef", 20}, 7);
        eq("Equilibrium5", 7);
    }
    eq("FW_constraint", 8, n - water);
    if (Is(o.mode, "Rigorous")) {
        call({"Rig_enth_mol_liq2", "KW55IF_jqidlhw"});
        call({"Rig_dens_mol_liq2", "KW55IF_jqidlmw"});
        call({"Rig_molweight1", "KW55IF_jqi0wx"});
        eq("Rig_mole_dens_liq1", 9);
        eq("Rig_mole_dens_liq2", 9);
        if (Is(o.polymer, "No")) {
            call({"Rig_enth_mol_liq1", "KW55IF_jqidlhx"});
            call({"Rig_dens_mol_liq1", "KW55IF_jqidlmx"});
            call({"Rig_klwvalues", "KW55IF_jqiklw"});
        } else {
            call({"QX_Eqn21", "KW55IF_jqipenth"});
            call({"QX_Eqn22", "KW55IF_jqipden"});
            call({"QX_Eqn23", "KW55IF_jqipklw"});
        }
        return out;
    }
    call({"Loc_lwe_par", "KW55IF_jqllwe", 10});
    call({"Loc_enth_mol_liq1", "KW55IF_jqplex"});
    call({"Loc_dens_mass_liq1", "KW55IF_jqpldx"});
    call({"Loc_molewt_liq1", "KW55IF_jqp0wx"});
    eq("Loc_mole_dens_liq1", 9);
    call({"Loc_enth_mol_liq2", "KW55IF_jqpwex"});
    call({"Loc_dens_mass_liq2", "KW55IF_jqpwdx"});
    eq("Loc_mole_dens_liq2", 9);
    call({"Loc_klwvalues", "KW55IF_jqpklw"});
    return out;
}

std::map<std::string, std::vector<std::string>> OwnPrograms(const QX_ModelType& m) {
    std::map<std::string, std::vector<std::string>> out;
    for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations)
        if (!e.procedure) out[e.name].push_back(ztv::PrefixText(e.program));
    return out;
}

class LiquidWater : public PropertyTest {
protected:
    // A split over the components, settled, then given the options as a user sets them; the variant
    // linked to an enclosing split over the same components.
    template <class Model>
    Model& Make(const std::vector<const char*>& components, const Options& o = {}) {
        ztv::ClearLog();
        QX_ModelType::m_stLastGroup = 0;
        enclosing_ = std::make_unique<Made<QX_PROPS_LWE>>(PROPS_LWEFactory());
        EXPECT_EQ(Prepare(**enclosing_, components), 0);
        Model* m;
        if constexpr (std::is_same_v<Model, QX_PROPS_LWE>) {
            m = enclosing_->object;
        } else {
            variant_ = std::make_unique<Made<QX_PROPS_LWE_EXT>>(PROPS_LWE_EXTFactory());
            m = variant_->object;
            LinkReferences(*m, **enclosing_);
            EXPECT_EQ(Prepare(*m, components), 0);
        }
        m->FLASHBASIS.SetFromText(QX_AttributeKind::Value, o.basis);
        m->PROPMODE.SetFromText(QX_AttributeKind::Value, o.mode);
        m->POLYMERPROP.SetFromText(QX_AttributeKind::Value, o.polymer);
        return *m;
    }
    void TearDown() override {
        variant_.reset();
        enclosing_.reset();
        PropertyTest::TearDown();
    }

    template <class Model>
    void ExpectBranches(const Ids& ids) {
        const Options rows[] = {
            {},
            {"equation", "RIGOROUS", "no"},
            {.polymer = "Yes"},
            {.polymer = ""},
            {.basis = "SmoothEquation"},
            {.basis = "smoothequation", .polymer = "Yes"},
            {.basis = "ProcedurePH"},
            {.mode = "Local"},
            {.basis = "SmoothEquation", .mode = "local", .polymer = "Yes"},
            {.mode = ""},
        };
        struct List {
            std::vector<const char*> names;
            bool water;
        };
        const List lists[] = {{{"A", "B", "Water"}, true}, {{"WATER"}, true}, {{"A", "B"}, false}, {{}, false}};
        for (const Options& o : rows)
            for (const List& l : lists) {
                SCOPED_TRACE(std::string(o.basis) + "/" + o.mode + "/" + o.polymer + " n=" + std::to_string(l.names.size()));
                Model& m = Make<Model>(l.names, o);
                const testing_support::Pass pass = RunEquations(m);
                EXPECT_THAT(pass.problems, IsEmpty());
                const std::vector<std::string> expected = Expected(o, l.names.size(), l.water, ids);
                EXPECT_THAT(EquationsWithRoutines(m), ElementsAreArray(expected));
                EXPECT_EQ(pass.registered, int(expected.size()));
                EXPECT_EQ(pass.written, int(expected.size()));
            }
    }

    std::unique_ptr<Made<QX_PROPS_LWE>> enclosing_;
    std::unique_ptr<Made<QX_PROPS_LWE_EXT>> variant_;
};

// ---- members and assignments ------------------------------------------------------------------------

TEST_F(LiquidWater, MembersRegisterInDeclarationOrder) {
    const std::map<std::string, std::string> described = {
        {"GLOBALFLASHBASIS", "Global flash calculation method"},
        {"GLOBALFLASHSMOOTHTOL", "Global tolerance for SmoothEquation flash"},
        {"GLOBALPROPMODE", "Global property mode"},
        {"P_MAX", "Pressure upper limit (bar)"},
        {"P_MIN", "Pressure lower limit (bar)"},
        {"T_MAX", "Temperature upper limit (C)"},
        {"T_MIN", "Temperature lower limit (C)"},
        {"WATERID", "Water component ID"},
        {"PROPMODE", "Physical property calculation method"},
        {"FLASHBASIS", "Basis for solving flash"},
        {"FLASHSMOOTHTOL", "Tolerance for SmoothEquation Flash"},
        {"EFF", "Water equilibrium efficiency"},
    };
    const std::vector<std::string> globals = {"GLOBALFLASHBASIS", "GLOBALFLASHSMOOTHTOL", "GLOBALPROPMODE", "MWW",
                                              "P_MAX", "P_MIN", "T_MAX", "T_MIN", "WATERID"};
    const std::vector<std::string> tail = {"RHOL1", "RHOL2", "MWL1", "MWL2", "EFF", "KLW", "RHOML1", "RHOML2",
                                           "L1FACTOR", "L2FACTOR", "ZFACTOR", "DSID", "POLYMERPROP", "SEGMENTS",
                                           "ZMOMC", "SFLOWC", "SMOMC"};
    auto expected = [&](std::vector<std::string> middle) {
        std::vector<std::string> order = globals;
        order.insert(order.end(), middle.begin(), middle.end());
        order.insert(order.end(), tail.begin(), tail.end());
        EXPECT_EQ(order.size(), 39u);
        std::vector<std::string> out = {"|ComponentList|Component list|0|-"};
        for (const std::string& name : order) {
            const auto d = described.find(name);
            out.push_back("|" + name + "|" + (d == described.end() ? "~" : d->second) + "|0|-");
        }
        return out;
    };

    ztv::ClearLog();
    {
        Made<QX_PROPS_LWE> m(PROPS_LWEFactory());
        EXPECT_THAT(testing_support::Registrations(),
                    ElementsAreArray(expected({"PROPMODE", "FLASHBASIS", "FLASHSMOOTHTOL", "T", "P", "X1", "X2", "Z",
                                               "LF1", "LF2", "H", "HL1", "HL2"})));
        for (size_t i = 1; i <= 9; ++i) EXPECT_EQ(ztv::Recorder().registrations.at(i).registrar, "QX_GlobalBase") << i;
        EXPECT_TRUE(m->ContainerDerivesFrom("model props_lwe\tv12"));
        EXPECT_FALSE(m->ContainerDerivesFrom("Model PROPS_LWE_EXT\tV12"));
        EXPECT_STREQ(m->QX_DefaultDESCRIPTION(), "Model PROPS_LWE\tV12");
    }
    ztv::ClearLog();
    Made<QX_PROPS_LWE_EXT> m(PROPS_LWE_EXTFactory());
    EXPECT_THAT(testing_support::Registrations(),
                ElementsAreArray(expected({"HL1", "HL2", "LF1", "LF2", "P", "T", "X1", "X2", "PROPMODE", "FLASHBASIS",
                                           "FLASHSMOOTHTOL", "Z", "H"})));
    for (size_t i = 10; i <= 17; ++i) EXPECT_EQ(ztv::Recorder().registrations.at(i).registrar, "QX_ExternalBase") << i;
    EXPECT_TRUE(m->ContainerDerivesFrom("MODEL PROPS_LWE_EXT\tV12"));
    EXPECT_FALSE(m->ContainerDerivesFrom("Model PROPS_LWE\tV12"));
    EXPECT_STREQ(m->QX_DefaultDESCRIPTION(), "Model PROPS_LWE_EXT\tV12");
}

// One round: the globals' defaults, the copies into the options and bounds, the even starts, the
// free water's molar weight, the fixed efficiency and the polymer flag, each with its number.
TEST_F(LiquidWater, AssignmentsRunInTheirOrder) {
    QX_PROPS_LWE& m = Make<QX_PROPS_LWE>({"A", "B", "Water"});
    std::vector<std::string> expected = {
        "GLOBALFLASHBASIS.VALUE=\"Equation\"@1", "GLOBALFLASHSMOOTHTOL.VALUE=1e-06@2",
        "GLOBALPROPMODE.VALUE=\"Rigorous\"@3",   "MWW.VALUE=18.01528@4",
        "P_MAX.VALUE=500.0@5",                   "P_MIN.VALUE=1e-05@6",
        "T_MAX.VALUE=9726.85@7",                 "T_MIN.VALUE=-253.15@8",
        "WATERID.VALUE=\"Water\"@9",             "PROPMODE.VALUE=\"Rigorous\"@10",
        "FLASHBASIS.VALUE=\"Equation\"@11",      "FLASHSMOOTHTOL.VALUE=1e-06@12",
        "T.LOWER=-253.15@13",                    "T.UPPER=9726.85@14",
        "P.LOWER=1e-05@15",                      "P.UPPER=500.0@16"};
    for (const char* array : {"X1", "X2", "Z"})
        for (const char* c : {"A", "B", "Water"})
            expected.push_back(std::string(array) + "(\"" + c + "\").VALUE=0.3333333333333333@" +
                               std::to_string(array[0] == 'Z' ? 19 : array[1] - '1' + 17));
    expected.insert(expected.end(), {"MWL2.VALUE=18.01528@20", "EFF.SPEC=spec:4@21", "EFF.VALUE=1.0@22",
                                     "POLYMERPROP.VALUE=\"No\"@23"});
    EXPECT_THAT(testing_support::Assignments(), ElementsAreArray(expected));
    EXPECT_DOUBLE_EQ(m.Sigma000000000AFF7AA0(), 1.0);
    m.X2("A").SetCurrentValue(0.0);
    EXPECT_DOUBLE_EQ(m.Sigma000000000AFF7CE0(), 2.0 / 3.0);

    // No component makes no element assignment.
    Make<QX_PROPS_LWE>({});
    EXPECT_THAT(ports_test::AssignmentsTo("X1"), IsEmpty());
    EXPECT_THAT(ports_test::AssignmentsTo("Z"), IsEmpty());

    // The variant sets the enclosing model's bounds and compositions.
    QX_PROPS_LWE_EXT& v = Make<QX_PROPS_LWE_EXT>({"A", "Water"});
    QX_PROPS_LWE& enclosing = **enclosing_;
    enclosing.X1("A").SetCurrentValue(0.25);
    enclosing.X2("Water").SetCurrentValue(0.0);
    ztv::ClearAssignments();
    ASSERT_EQ(v.ExecuteAssignments(1, 0), 0);
    EXPECT_DOUBLE_EQ(enclosing.X1("A").v(), 0.5);
    EXPECT_DOUBLE_EQ(enclosing.X2("Water").v(), 0.5);
    EXPECT_DOUBLE_EQ(v.Sigma000000000AFFA660(), 1.0);
    enclosing.X2("A").SetCurrentValue(0.0);
    EXPECT_DOUBLE_EQ(v.Sigma000000000AFFAAE0(), 0.5);
    EXPECT_THAT(ports_test::AssignmentsTo("Z"), ElementsAre("Z(\"A\").VALUE=0.5@19", "Z(\"Water\").VALUE=0.5@19"));
}

// The polymer flag as a user fixes it in any case makes the split rigorous after the flag's own
// assignment, whatever the global mode; "No" leaves the global's mode.
TEST_F(LiquidWater, APolymerSplitIsMadeRigorous) {
    for (const auto& [flag, modes] : {std::pair<const char*, std::vector<std::string>>{
                                          "yES", {"PROPMODE.VALUE=\"Local\"@10", "PROPMODE.VALUE=\"Rigorous\"@24"}},
                                      {"No", {"PROPMODE.VALUE=\"Local\"@10"}}}) {
        ztv::ClearLog();
        Made<QX_PROPS_LWE> m(PROPS_LWEFactory());
        LinkGlobals(*m);
        Fix(Global<QX_PROPERTYMODE>("GLOBALPROPMODE"), "Local");
        Fix(m->POLYMERPROP, flag);
        ports_test::SetComponents(m->m_ComponentList, {"A", "Water"});
        ASSERT_EQ(Settle(*m), 0);
        EXPECT_THAT(ports_test::AssignmentsTo("PROPMODE"), ElementsAreArray(modes)) << flag;
    }
}

// ---- the statements -----------------------------------------------------------------------------------

// Every branch with and without the water component: the statements in order with their groups,
// sites, modes, routines and torn flags, both passes agreeing; without water there is no
// "Equilibrium1" and every component's free-water fraction is held at 0.
TEST_F(LiquidWater, EveryBranchWritesItsStatementsInOrder) { ExpectBranches<QX_PROPS_LWE>(kLweIds); }
TEST_F(LiquidWater, TheVariantWritesTheSameStatementsUnderItsOwnIds) { ExpectBranches<QX_PROPS_LWE_EXT>(kExtIds); }

// The defaults over A, B and water: 21 equations, the groups 1 to 9. The programs of the own
// equations, and the variant's written on the enclosing model's state.
TEST_F(LiquidWater, ProgramsOfTheOwnEquations) {
    QX_PROPS_LWE& m = Make<QX_PROPS_LWE>({"A", "Water"}, {.basis = "SmoothEquation"});
    ASSERT_THAT(RunEquations(m).problems, IsEmpty());
    const std::string a = "(\"A\")", w = "(\"Water\")";
    auto p = OwnPrograms(m);
    EXPECT_THAT(p["QX_Eqn1"], ElementsAre("Subtract MWW MWL2"));
    EXPECT_THAT(p["Comp_constraint"], ElementsAre("Subtract Z" + a + " Add Multiply LF1 X1" + a + " Multiply LF2 X2" + a,
                                                  "Subtract Z" + w + " Add Multiply LF1 X1" + w + " Multiply LF2 X2" + w));
    EXPECT_THAT(p["Enth_constraint"], ElementsAre("Subtract H Add Multiply LF1 HL1 Multiply LF2 HL2"));
    EXPECT_THAT(p["Phase_fractions"], ElementsAre("Subtract 1.0 Add LF1 LF2"));
    EXPECT_THAT(p["Equilibrium1"], ElementsAre("Subtract X2" + w + " Multiply Multiply KLW EFF X1" + w));
    EXPECT_THAT(p["Equilibrium2"], ElementsAre("Subtract Add L1FACTOR SumList X1" + a + " X1" + w +
                                               " EndList Add L2FACTOR SumList X2" + a + " X2" + w + " EndList"));
    EXPECT_THAT(p["Equilibrium3"], ElementsAre("Subtract L1FACTOR Multiply 0.5 Add Subtract L1FACTOR LF1 Sqrt Add Sqr "
                                               "Subtract L1FACTOR LF1 FLASHSMOOTHTOL"));
    EXPECT_THAT(p["Equilibrium4"], ElementsAre("Subtract L2FACTOR Multiply 0.5 Add Subtract L2FACTOR LF2 Sqrt Add Sqr "
                                               "Subtract L2FACTOR LF2 FLASHSMOOTHTOL"));
    EXPECT_THAT(p["FW_constraint"], ElementsAre("Identity X2" + a));
    EXPECT_THAT(p["Rig_mole_dens_liq1"], ElementsAre("Subtract Divide Multiply 0.05 RHOML1 MWL1 Multiply 0.05 RHOL1"));
    EXPECT_THAT(p["Rig_mole_dens_liq2"], ElementsAre("Subtract Divide Multiply 0.05 RHOML2 MWW Multiply 0.05 RHOL2"));

    QX_PROPS_LWE& d = Make<QX_PROPS_LWE>({"A", "B", "Water"});
    const testing_support::Pass pass = RunEquations(d);
    EXPECT_EQ(pass.registered, 21);
    std::set<int> groups;
    for (const ztv::Equation& e : ztv::ReadPrograms(d.HostEquations()).equations) groups.insert(e.group);
    EXPECT_THAT(groups, ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9));
    EXPECT_THAT(OwnPrograms(d)["Equilibrium5"], ElementsAre("Add -1.0 ZFACTOR"));

    // The variant's terms are the enclosing model's members.
    QX_PROPS_LWE_EXT& v = Make<QX_PROPS_LWE_EXT>({"A", "Water"});
    ASSERT_THAT(RunEquations(v).problems, IsEmpty());
    for (const ztv::Equation& e : ztv::ReadPrograms(v.HostEquations()).equations)
        if (e.name == "Phase_fractions") {
            EXPECT_EQ(ztv::PathOf(e.program.tokens.at(3)->var()), ztv::PathOf(&(**enclosing_).LF1));
        }
}

// ---- the variant's references -------------------------------------------------------------------------

// Any one reference the host left unlinked fails both passes over the equations with a negative
// status, and the assignments when they reach it; linked again, they hold.
TEST_F(LiquidWater, AnUnlinkedReferenceFailsTheVariant) {
    for (const auto& [name, assigned] : {std::pair{"HL1", false}, {"HL2", false}, {"LF1", false}, {"LF2", false},
                                         {"P", true}, {"T", true}, {"X1", true}, {"X2", true}}) {
        SCOPED_TRACE(name);
        QX_PROPS_LWE_EXT& m = Make<QX_PROPS_LWE_EXT>({"A", "Water"});
        dynamic_cast<QX_ExternalBase&>(Child(m, name)).HostLink(nullptr);
        EXPECT_EQ(m.ExecuteAssignments(1, 0) < 0, assigned);
        const testing_support::Pass pass = RunEquations(m);
        EXPECT_LT(pass.registered, 0);
        EXPECT_LT(pass.written, 0);
        LinkReferences(m, **enclosing_);
        EXPECT_EQ(m.ExecuteAssignments(1, 0), 0);
        EXPECT_GT(RunEquations(m).registered, 0);
    }
}

// Enclosing arrays without an element for one of the variant's components: nothing is read by that
// name; both passes fail with a negative status.
TEST_F(LiquidWater, EnclosingArraysLackingAComponentFailTheVariant) {
    ztv::ClearLog();
    Made<QX_PROPS_LWE> enclosing(PROPS_LWEFactory());
    ASSERT_EQ(Prepare(*enclosing, {"A"}), 0);
    Made<QX_PROPS_LWE_EXT> m(PROPS_LWE_EXTFactory());
    LinkReferences(*m, *enclosing);
    EXPECT_EQ(Prepare(*m, {"A", "Water"}), 0);
    EXPECT_THAT(ports_test::AssignmentsTo("X1"), ElementsAre("X1(\"A\").VALUE=0.5@17"));
    const testing_support::Pass pass = RunEquations(*m);
    EXPECT_LT(pass.registered, 0);
    EXPECT_LT(pass.written, 0);
}

}  // namespace
