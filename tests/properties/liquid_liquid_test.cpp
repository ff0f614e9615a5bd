// The liquid-liquid split on an enclosing model's state: members, the key set in its two passes, the
// assignments, and the statements of every equilibrium basis, flash basis, property mode, polymer
// form, stability check and K-value option with their groups, sites, modes, routines and torn flags;
// the programs of the equilibrium on a weighted basis and of the correlation; keys not yet in their
// array, and references the host left unlinked.
#include <map>
#include <set>

#include "fixture.h"
#include "tessel/properties/liquid_liquid.h"

using namespace properties_test;
using testing_support::RunEquations;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

extern "C" {
QX_Containable* PROPS_LWEFactory();
QX_Containable* PROPS_LLE_EXTFactory();
}

namespace {

struct Options {
    const char* basis = "Equation";
    const char* mode = "Rigorous";
    const char* polymer = "No";
    const char* stability = "On";
    const char* spec = "Property method";
    const char* kll = "Mole";
};

std::string Describe(const Options& o) {
    return std::string(o.basis) + "/" + o.mode + "/" + o.polymer + "/" + o.stability + "/" + o.spec + "/" + o.kll;
}

bool Is(const char* value, const char* literal) { return KWValue::CompareCI(literal, value) == 0; }

// A call: its name, site, routine entry and mode, and how many equations: fixed + each per component.
struct Call {
    const char* name;
    int32_t id;
    const char* entry;
    int mode = 0;
    int fixed = 1, each = 0;
};

// The statements a branch writes, as "name group" for an equation and "name group site torn mode
// entry" for a call's equation.
std::vector<std::string> Expected(const Options& o, size_t n) {
    std::vector<std::string> out;
    auto eq = [&](const char* name, int g, size_t times = 1) {
        out.insert(out.end(), times, std::string(name) + " " + std::to_string(g));
    };
    auto calls = [&](const std::vector<Call>& cs, int g = 7) {
        for (const Call& c : cs)
            out.insert(out.end(), size_t(c.fixed) + size_t(c.each) * n,
                       std::string(c.name) + " " + std::to_string(g) + " " + std::to_string(c.id) + " " +
                           std::to_string(std::string(c.name) == "Loc_lle_par") + " " + std::to_string(c.mode) + " " +
                           c.entry);
    };
    const bool method = Is(o.spec, "Property method"), rigorousMethod = Is(o.spec, "Property method, rigorous");
    eq("Comp_constraint", 1, n);
    eq("Enth_constraint", 2);
    eq("Phase_fractions", 3);
    if (Is(o.kll, "Mole") || Is(o.kll, "Mass") || Is(o.kll, "StdVol")) eq("Equilibrium1", 4, n);
    eq("Equilibrium2", 5);
    if (Is(o.basis, "SmoothEquation")) {
        eq("Equilibrium3", 6);
        eq("Equilibrium4", 6);
    } else {
        calls({{"Equilibrium3", 184021104, "KW55IF_spphasef", 20}, {"Equilibrium4", 184027152, "KW55IF_spphasef", 20}}, 6);
        eq("Equilibrium5", 6);
    }
    if (Is(o.mode, "Rigorous")) {
        const bool plain = Is(o.polymer, "No");
        if (plain && Is(o.stability, "On")) {
            calls({{"Loc_lle_par", 184020544, "KW55IF_jqlllekc", 20, 3}});
        } else {
            eq("QX_Eqn14", 7);
            eq("QX_Eqn15", 7);
        }
        eq("Rig_mole_dens_liq1", 7);
        eq("Rig_mole_dens_liq2", 7);
        calls({{"Rig_molweight1", 184020432, "KW55IF_jqi0wx"}, {"Rig_molweight2", 184024688, "KW55IF_jqi0wx"}});
        if (!plain) {
            calls({{"QX_Eqn26", 184025584, "KW55IF_jqipkll", 0, 0, 1},
                   {"QX_Eqn27", 184026368, "KW55IF_jqipenth"},
                   {"QX_Eqn28", 184026480, "KW55IF_jqipden"},
                   {"QX_Eqn29", 184026592, "KW55IF_jqipenth"},
                   {"QX_Eqn30", 184021888, "KW55IF_jqipden"}});
            return out;
        }
        calls({{"Rig_enth_mol_liq1", 184025360, "KW55IF_jqidlhx"},
               {"Rig_dens_mol_liq1", 184026704, "KW55IF_jqidlmx"},
               {"Rig_enth_mol_liq2", 184026256, "KW55IF_jqidlhx"},
               {"Rig_dens_mol_liq2", 184021216, "KW55IF_jqidlmx"}});
        if (method || rigorousMethod) calls({{"Rig_kllvalues", 184021776, "KW55IF_jqidkll", 0, 0, 1}});
        else eq("Poly_kllvalues", 7, n);
        return out;
    }
    calls({{"Loc_lle_par", 184022112, "KW55IF_jqlllekc", 20, 3},
           {"Loc_enth_mol_liq1", 184022336, "KW55IF_jqplex"},
           {"Loc_dens_mass_liq1", 184030512, "KW55IF_jqpldx"},
           {"Loc_molewt_liq1", 184033984, "KW55IF_jqp0wx"}});
    eq("Loc_mole_dens_liq1", 7);
    calls({{"Loc_enth_mol_liq2", 184034096, "KW55IF_jqplex"},
           {"Loc_dens_mass_liq2", 184029504, "KW55IF_jqpldx"},
           {"Loc_molewt_liq2", 184031184, "KW55IF_jqp0wx"}});
    eq("Loc_mole_dens_liq2", 7);
    if (method) calls({{"Loc_kllvalues", 184031856, "KW55IF_jqpkll", 0, 0, 1}});
    else if (rigorousMethod) calls({{"Rig_kllvalues", 184030960, "KW55IF_jqidkll", 0, 0, 1}});
    else eq("Poly_kllvalues", 7, n);
    return out;
}

class LiquidLiquid : public PropertyTest {
protected:
    // The split over the components, linked to an enclosing model over the same, settled, then given
    // the options as a user sets them.
    QX_PROPS_LLE_EXT& Make(const std::vector<const char*>& components, const Options& o = {}, const char* keys = nullptr) {
        ztv::ClearLog();
        QX_ModelType::m_stLastGroup = 0;
        enclosing_ = std::make_unique<Made<QX_PROPS_LWE>>(PROPS_LWEFactory());
        EXPECT_EQ(Prepare(**enclosing_, components), 0);
        made_ = std::make_unique<Made<QX_PROPS_LLE_EXT>>(PROPS_LLE_EXTFactory());
        QX_PROPS_LLE_EXT& m = **made_;
        LinkReferences(m, **enclosing_);
        if (keys) Fix(m.KEYCOMPS, keys);
        EXPECT_EQ(Prepare(m, components), 0);
        m.FLASHBASIS.SetFromText(QX_AttributeKind::Value, o.basis);
        m.PROPMODE.SetFromText(QX_AttributeKind::Value, o.mode);
        m.POLYMERPROP.SetFromText(QX_AttributeKind::Value, o.polymer);
        m.LLSTABILITYCHECK.SetFromText(QX_AttributeKind::Value, o.stability);
        m.KLLSPEC.SetFromText(QX_AttributeKind::Value, o.spec);
        m.KLLBASIS.SetFromText(QX_AttributeKind::Value, o.kll);
        return m;
    }
    void TearDown() override {
        made_.reset();
        enclosing_.reset();
        PropertyTest::TearDown();
    }
    std::unique_ptr<Made<QX_PROPS_LWE>> enclosing_;
    std::unique_ptr<Made<QX_PROPS_LLE_EXT>> made_;
};

// ---- members and assignments ------------------------------------------------------------------------

TEST_F(LiquidLiquid, MembersRegisterInOrderTheIndexSetBeforeItsArray) {
    ztv::ClearLog();
    Made<QX_PROPS_LLE_EXT> m(PROPS_LLE_EXTFactory());
    const std::map<std::string, std::string> described = {
        {"GLOBALFLASHBASIS", "Global flash calculation method"},
        {"GLOBALFLASHSMOOTHTOL", "Global tolerance for SmoothEquation flash"},
        {"GLOBALLLSTABILITYCHECK", "Check for liquid-liquid stability - requires tearing = Update"},
        {"GLOBALPROPMODE", "Global property mode"},
        {"P_MAX", "Pressure upper limit (bar)"},
        {"P_MIN", "Pressure lower limit (bar)"},
        {"T_MAX", "Temperature upper limit (C)"},
        {"T_MIN", "Temperature lower limit (C)"},
        {"PROPMODE", "Physical property calculation method"},
        {"FLASHBASIS", "Basis for solving flash"},
        {"FLASHSMOOTHTOL", "Tolerance for SmoothEquation Flash"},
        {"LLSTABILITYCHECK", "Check for liquid-liquid stability"},
        {"KLLSPEC", "KLL calculation option"},
        {"KLLBASIS", "KLL basis"},
        {"KEYCOMPS", "Key components"},
        {"LIQIDMETHOD", "Liquid phase identification method"},
        {"EFF", "Component equilibrium efficiency"},
        {"KLL_A", "First polynominal coefficient"},
        {"KLL_B", "Second polynominal coefficient"},
        {"KLL_C", "Third polynominal coefficient"},
        {"KLL_D", "Fourth polynominal coefficient"},
        {"MWC", "Component molar weight"},
        {"VLSTDC", "Component std. liq. volume"},
    };
    const char* order[] = {
        "C_TO_K", "GLOBALFLASHBASIS", "GLOBALFLASHSMOOTHTOL", "GLOBALLLSTABILITYCHECK", "GLOBALPROPMODE", "P_MAX",
        "P_MIN", "T_MAX", "T_MIN", "HL1", "HL2", "LF1", "LF2", "P", "T", "X1", "X2", "PROPMODE", "FLASHBASIS",
        "FLASHSMOOTHTOL", "LLSTABILITYCHECK", "KLLSPEC", "KLLBASIS", "KEYCOMPS", "QX_KEYCOMPSA_SET1", "KEYCOMPSA",
        "LIQIDMETHOD", "Z", "H", "RHOL1", "RHOL2", "MWL1", "MWL2", "EFF", "KLL_A", "KLL_B", "KLL_C", "KLL_D", "K",
        "RHOML1", "RHOML2", "LOCK1", "LOCK2", "L1FACTOR", "L2FACTOR", "ZFACTOR", "DSID", "MWC", "VLSTDC",
        "POLYMERPROP", "SEGMENTS", "ZMOMC", "SFLOWC", "SMOMC"};
    ASSERT_EQ(std::size(order), 54u);
    std::vector<std::string> expected = {"|ComponentList|Component list|0|-"};
    for (const char* name : order) {
        const auto d = described.find(name);
        expected.push_back(std::string("|") + name + "|" + (d == described.end() ? "~" : d->second) + "|0|-");
    }
    EXPECT_THAT(testing_support::Registrations(), ElementsAreArray(expected));
    for (size_t i = 1; i <= 9; ++i) EXPECT_EQ(ztv::Recorder().registrations.at(i).registrar, "QX_GlobalBase") << i;
    for (size_t i = 10; i <= 17; ++i) EXPECT_EQ(ztv::Recorder().registrations.at(i).registrar, "QX_ExternalBase") << i;
    EXPECT_TRUE(m->ContainerDerivesFrom("model props_lle_ext\tv12"));
    EXPECT_STREQ(m->QX_DefaultDESCRIPTION(), "Model PROPS_LLE_EXT\tV12");
    EXPECT_STREQ(m->KLLSPEC.v(), "Property method");
    EXPECT_STREQ(m->KLLBASIS.v(), "Mole");
}

// One round: the globals' defaults, the key set before and after the rest, the option copies, the
// enclosing model's bounds and even starts, the fixed efficiency and coefficients, the polymer flag.
TEST_F(LiquidLiquid, AssignmentsRunInTheirOrderWithTheKeySetTwice) {
    const std::vector<const char*> names = {"A", "B", "C"};
    QX_PROPS_LLE_EXT& m = Make(names);
    std::vector<std::string> expected = {
        "C_TO_K.VALUE=273.15@1", "GLOBALFLASHBASIS.VALUE=\"Equation\"@2", "GLOBALFLASHSMOOTHTOL.VALUE=1e-06@3",
        "GLOBALLLSTABILITYCHECK.VALUE=\"On\"@4", "GLOBALPROPMODE.VALUE=\"Rigorous\"@5", "P_MAX.VALUE=500.0@6",
        "P_MIN.VALUE=1e-05@7", "T_MAX.VALUE=9726.85@8", "T_MIN.VALUE=-253.15@9", "QX_KEYCOMPSA_SET1.INDEXSET={}@10",
        "PROPMODE.VALUE=\"Rigorous\"@11", "FLASHBASIS.VALUE=\"Equation\"@12", "FLASHSMOOTHTOL.VALUE=1e-06@13",
        "LLSTABILITYCHECK.VALUE=\"On\"@14", "KEYCOMPS.VALUE={}@15"};
    std::vector<std::string> assigned = testing_support::Assignments();
    ASSERT_GE(assigned.size(), expected.size() + 4);
    EXPECT_THAT(std::vector<std::string>(assigned.begin(), assigned.begin() + long(expected.size())),
                ElementsAreArray(expected));
    auto each = [&](const char* array, const char* attribute, const char* value, int number) {
        std::vector<std::string> out;
        for (const char* c : names)
            out.push_back(std::string(array) + "(\"" + c + "\")." + attribute + "=" + value + "@" + std::to_string(number));
        return out;
    };
    // The bounds and compositions land on the enclosing model; the own arrays by number.
    EXPECT_THAT(ports_test::AssignmentsTo("T."), ElementsAre("T.LOWER=-253.15@17", "T.UPPER=9726.85@18"));
    EXPECT_THAT(ports_test::AssignmentsTo("P."), ElementsAre("P.LOWER=1e-05@19", "P.UPPER=500.0@20"));
    EXPECT_THAT(ports_test::AssignmentsTo("X2"), ElementsAreArray(each("X2", "VALUE", "0.3333333333333333", 22)));
    EXPECT_THAT(ports_test::AssignmentsTo("Z"), ElementsAreArray(each("Z", "VALUE", "0.3333333333333333", 23)));
    std::vector<std::string> fixed = each("EFF", "SPEC", "spec:4", 24);
    for (const auto& more : {each("EFF", "VALUE", "1.0", 25)}) fixed.insert(fixed.end(), more.begin(), more.end());
    EXPECT_THAT(ports_test::AssignmentsTo("EFF"), ElementsAreArray(fixed));
    int number = 26;
    for (const char* array : {"KLL_A", "KLL_B", "KLL_C", "KLL_D", "MWC", "VLSTDC"})
        EXPECT_THAT(ports_test::AssignmentsTo(array), ElementsAreArray(each(array, "SPEC", "spec:4", number++)));
    EXPECT_EQ(assigned[assigned.size() - 2], "POLYMERPROP.VALUE=\"No\"@32");
    EXPECT_EQ(assigned.back(), "QX_KEYCOMPSA_SET1.INDEXSET={}@10");

    // The index set with pass 0, then pass 1.
    ztv::ClearAssignments();
    ASSERT_EQ(m.ExecuteAssignments(3, 7), 0);
    std::vector<int> passes;
    for (const ztv::Assignment& a : ztv::Recorder().assignments)
        if (a.pass) passes.push_back(*a.pass);
    EXPECT_THAT(passes, ElementsAre(0, 1));

    // The sums over the enclosing compositions.
    m.MWC("A").SetCurrentValue(10.0);
    m.VLSTDC("B").SetCurrentValue(0.5);
    QX_StringSetIter unused(tessel::properties::Components(m));
    EXPECT_DOUBLE_EQ(m.Sigma000000000AFE4EE0(), 1.0);
    EXPECT_DOUBLE_EQ(m.Sigma000000000AFE4420(), 1.0);
    EXPECT_DOUBLE_EQ(m.Sigma000000000AFE2160(unused), (10.0 + 75.0 + 75.0) / 3);
    EXPECT_DOUBLE_EQ(m.Sigma000000000AFE33E0(unused), (10.0 + 75.0 + 75.0) / 3);
    EXPECT_DOUBLE_EQ(m.Sigma000000000AFE3220(unused), (0.05 + 0.5 + 0.05) / 3);
    EXPECT_DOUBLE_EQ(m.Sigma000000000AFE4B60(unused), (0.05 + 0.5 + 0.05) / 3);

    // No component makes no element assignment.
    Make({});
    EXPECT_THAT(ports_test::AssignmentsTo("Z"), IsEmpty());
    EXPECT_THAT(ports_test::AssignmentsTo("KLL_A"), IsEmpty());
}

// The polymer flag in any case makes the split rigorous after the flag's own assignment.
TEST_F(LiquidLiquid, APolymerSplitIsMadeRigorous) {
    ztv::ClearLog();
    Made<QX_PROPS_LWE> enclosing(PROPS_LWEFactory());
    ASSERT_EQ(Prepare(*enclosing, {"A"}), 0);
    Made<QX_PROPS_LLE_EXT> m(PROPS_LLE_EXTFactory());
    LinkReferences(*m, *enclosing);
    LinkGlobals(*m);
    Fix(Global<QX_PROPERTYMODE>("GLOBALPROPMODE"), "Local");
    Fix(m->POLYMERPROP, "yes");
    ports_test::SetComponents(m->m_ComponentList, {"A"});
    ASSERT_EQ(Settle(*m), 0);
    EXPECT_THAT(ports_test::AssignmentsTo("PROPMODE"),
                ElementsAre("PROPMODE.VALUE=\"Local\"@11", "PROPMODE.VALUE=\"Rigorous\"@33"));
}

// ---- the statements -----------------------------------------------------------------------------------

// Every branch of the decision table with no, one and three components: the statements in order with
// their groups, sites, modes, routines and torn flags, both passes agreeing; the defaults write 3n + 17.
TEST_F(LiquidLiquid, EveryBranchWritesItsStatementsInOrder) {
    const Options rows[] = {
        {},
        {.spec = "Property method, rigorous"},
        {.spec = "KLL correlation"},
        {.stability = "Off"},
        {.stability = "off", .spec = "other"},
        {.polymer = "Yes", .spec = "KLL correlation"},
        {.polymer = "", .stability = "Off"},
        {.mode = "Local"},
        {.mode = "local", .spec = "property method, RIGOROUS"},
        {.mode = "", .polymer = "Yes", .stability = "Off", .spec = "KLL correlation"},
        {.basis = "SmoothEquation"},
        {.basis = "ProcedurePH", .kll = "Mass"},
        {.kll = "stdvol"},
        {.kll = "Volume"},
    };
    for (const Options& o : rows)
        for (size_t n : {0, 1, 3}) {
            SCOPED_TRACE(Describe(o) + " n=" + std::to_string(n));
            const std::vector<const char*> all = {"A", "B", "C"};
            QX_PROPS_LLE_EXT& m = Make(std::vector<const char*>(all.begin(), all.begin() + long(n)), o);
            const testing_support::Pass pass = RunEquations(m);
            EXPECT_THAT(pass.problems, IsEmpty());
            const std::vector<std::string> expected = Expected(o, n);
            EXPECT_THAT(EquationsWithRoutines(m), ElementsAreArray(expected));
            EXPECT_EQ(pass.registered, int(expected.size()));
            EXPECT_EQ(pass.written, int(expected.size()));
            if (Describe(o) == Describe({})) {
                EXPECT_EQ(pass.registered, 3 * int(n) + 17);
            }
        }
}

// The programs: the mole relation with its locks, the mass relation multiplied through by both sums
// with its nonzeros in program order, and the correlation in the absolute temperature.
TEST_F(LiquidLiquid, ProgramsOfTheEquilibriumAndTheCorrelation) {
    auto programs = [](const QX_ModelType& m) {
        std::map<std::string, std::vector<std::string>> out;
        for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations)
            if (!e.procedure) out[e.name].push_back(ztv::PrefixText(e.program));
        return out;
    };
    const std::string a = "(\"A\")", b = "(\"B\")";
    QX_PROPS_LLE_EXT& m = Make({"A", "B"}, {.basis = "SmoothEquation", .stability = "Off", .spec = "KLL correlation"});
    ASSERT_THAT(RunEquations(m).problems, IsEmpty());
    auto p = programs(m);
    EXPECT_EQ(p["Equilibrium1"].at(0),
              "Subtract Multiply X2" + a + " Add 1 LOCK2 Multiply Multiply Add 1 LOCK1 EFF" + a + " Multiply K" + a + " X1" + a);
    EXPECT_THAT(p["Equilibrium2"], ElementsAre("Subtract Add L1FACTOR SumList X1" + a + " X1" + b +
                                               " EndList Add L2FACTOR SumList X2" + a + " X2" + b + " EndList"));
    EXPECT_THAT(p["QX_Eqn14"], ElementsAre("Identity LOCK1"));
    EXPECT_THAT(p["Rig_mole_dens_liq2"], ElementsAre("Subtract Divide Multiply 0.05 RHOML2 MWL2 Multiply 0.05 RHOL2"));
    EXPECT_EQ(p["Poly_kllvalues"].at(1), "Subtract K" + b + " Exp Add Add KLL_A" + b + " Divide KLL_B" + b +
                                             " Add T C_TO_K Add Multiply KLL_C" + b + " Ln Add T C_TO_K Multiply KLL_D" +
                                             b + " Add T C_TO_K");

    QX_PROPS_LLE_EXT& mass = Make({"A", "B"}, {.kll = "Mass"});
    ASSERT_THAT(RunEquations(mass).problems, IsEmpty());
    const std::string sum1 = "SumList Multiply X1" + a + " MWC" + a + " Multiply X1" + b + " MWC" + b + " EndList";
    const std::string sum2 = "SumList Multiply X2" + a + " MWC" + a + " Multiply X2" + b + " MWC" + b + " EndList";
    EXPECT_EQ(programs(mass)["Equilibrium1"].at(0),
              "Subtract Multiply Multiply X2" + a + " MWC" + a + " Multiply " + sum1 +
                  " Add 1 LOCK2 Multiply Multiply Add 1 LOCK1 EFF" + a + " Multiply Multiply K" + a + " X1" + a +
                  " Multiply MWC" + a + " " + sum2);
    // The nonzeros of the first relation: its group's AddNonZero calls in program order.
    std::vector<std::vector<std::string>> groups;
    for (const std::string& c : testing_support::RegistrationCalls(mass)) {
        if (c.starts_with("G")) groups.emplace_back();
        else if (c.starts_with("NZ ") && !groups.empty()) groups.back().push_back(c.substr(3));
    }
    // Two component balances, the enthalpy balance and the phase fractions stand before it.
    ASSERT_GT(groups.size(), 4u);
    EXPECT_THAT(groups[4], ElementsAre("X2" + a, "MWC" + a, "X1" + a, "MWC" + a, "X1" + b, "MWC" + b, "LOCK2", "LOCK1",
                                       "EFF" + a, "K" + a, "X1" + a, "MWC" + a, "X2" + a, "MWC" + a, "X2" + b, "MWC" + b));

    QX_PROPS_LLE_EXT& volume = Make({"A"}, {.kll = "StdVol"});
    ASSERT_THAT(RunEquations(volume).problems, IsEmpty());
    EXPECT_EQ(programs(volume)["Equilibrium1"].at(0).find("MWC"), std::string::npos);
}

// ---- keys and references ------------------------------------------------------------------------------

// The key-component argument holds the keys its array holds: a key named after the host's last round
// is left out, not read, until the next round sizes the array; the fit's outputs then start later.
TEST_F(LiquidLiquid, KeysNotYetInTheirArrayAreLeftOut) {
    auto firstOutput = [](const QX_ModelType& m) {
        for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations)
            if (e.procedure && e.name == "Loc_lle_par") return int64_t(e.call->HostRecord().finalizedOutput);
        return int64_t(-1);
    };
    QX_PROPS_LLE_EXT& m = Make({"A", "B", "C"});
    ASSERT_THAT(RunEquations(m).problems, IsEmpty());
    const int64_t none = firstOutput(m);
    Fix(m.KEYCOMPS, "A,C");
    ASSERT_THAT(RunEquations(m).problems, IsEmpty());
    EXPECT_EQ(firstOutput(m), none);
    ASSERT_EQ(Settle(m), 0);
    EXPECT_THAT(ports_test::AssignmentsTo("KEYCOMPSA"),
                ElementsAre("KEYCOMPSA(\"A\").VALUE=\"A\"@16", "KEYCOMPSA(\"C\").VALUE=\"C\"@16"));
    ASSERT_THAT(RunEquations(m).problems, IsEmpty());
    EXPECT_GT(firstOutput(m), none);
}

// Any one reference the host left unlinked fails both passes over the equations with a negative
// status, and the assignments where they reach it.
TEST_F(LiquidLiquid, AnUnlinkedReferenceFailsTheSplit) {
    for (const auto& [name, assigned] : {std::pair{"HL1", false}, {"HL2", false}, {"LF1", false}, {"LF2", false},
                                         {"P", true}, {"T", true}, {"X1", true}, {"X2", true}}) {
        SCOPED_TRACE(name);
        QX_PROPS_LLE_EXT& m = Make({"A", "B"});
        dynamic_cast<QX_ExternalBase&>(Child(m, name)).HostLink(nullptr);
        EXPECT_EQ(m.ExecuteAssignments(1, 0) < 0, assigned);
        const testing_support::Pass pass = RunEquations(m);
        EXPECT_LT(pass.registered, 0);
        EXPECT_LT(pass.written, 0);
    }
    // An enclosing model without one of the split's components.
    ztv::ClearLog();
    Made<QX_PROPS_LWE> enclosing(PROPS_LWEFactory());
    ASSERT_EQ(Prepare(*enclosing, {"A"}), 0);
    Made<QX_PROPS_LLE_EXT> m(PROPS_LLE_EXTFactory());
    LinkReferences(*m, *enclosing);
    EXPECT_EQ(Prepare(*m, {"A", "B"}), 0);
    EXPECT_LT(RunEquations(*m).registered, 0);
}

}  // namespace
