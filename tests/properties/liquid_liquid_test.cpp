// The liquid-liquid split, on its own state and on an enclosing model's: members, the key set in its
// two passes, the assignments, and the statements of every equilibrium basis, flash basis, property
// mode, polymer form, stability check and K-value option with their groups, sites, modes, routines and
// torn flags, one description for both types; the programs of the equilibrium on a weighted basis and
// of the correlation; keys not yet in their array, and references the host left unlinked.
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "fixture.h"
#include "tessel/properties/liquid_liquid.h"

using namespace properties_test;
using testing_support::RunEquations;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

extern "C" {
QX_Containable* PROPS_LWEFactory();
QX_Containable* PROPS_LLEFactory();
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

// Every branch of the decision table.
const Options kRows[] = {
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

bool Is(const char* value, const char* literal) { return KWValue::CompareCI(literal, value) == 0; }

// A call: its name, its place in the statement order, routine entry and mode, and how many equations:
// fixed + each per component.
struct Call {
    const char* name;
    int site;
    const char* entry;
    int mode = 0;
    int fixed = 1, each = 0;
};

// The statements a branch writes, as "name group" for an equation and "name group #site torn mode
// entry" for a call's equation.
std::vector<std::string> Expected(const Options& o, size_t n) {
    std::vector<std::string> out;
    auto eq = [&](const char* name, int g, size_t times = 1) {
        out.insert(out.end(), times, std::string(name) + " " + std::to_string(g));
    };
    auto calls = [&](const std::vector<Call>& cs, int g = 7) {
        for (const Call& c : cs)
            out.insert(out.end(), size_t(c.fixed) + size_t(c.each) * n,
                       std::string(c.name) + " " + std::to_string(g) + " #" + std::to_string(c.site) + " " +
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
        calls({{"Equilibrium3", 10, "KW55IF_spphasef", 20}, {"Equilibrium4", 11, "KW55IF_spphasef", 20}}, 6);
        eq("Equilibrium5", 6);
    }
    if (Is(o.mode, "Rigorous")) {
        const bool plain = Is(o.polymer, "No");
        if (plain && Is(o.stability, "On")) {
            calls({{"Loc_lle_par", 13, "KW55IF_jqlllekc", 20, 3}});
        } else {
            eq("QX_Eqn14", 7);
            eq("QX_Eqn15", 7);
        }
        eq("Rig_mole_dens_liq1", 7);
        eq("Rig_mole_dens_liq2", 7);
        calls({{"Rig_molweight1", 18, "KW55IF_jqi0wx"}, {"Rig_molweight2", 19, "KW55IF_jqi0wx"}});
        if (!plain) {
            calls({{"QX_Eqn26", 26, "KW55IF_jqipkll", 0, 0, 1},
                   {"QX_Eqn27", 27, "KW55IF_jqipenth"},
                   {"QX_Eqn28", 28, "KW55IF_jqipden"},
                   {"QX_Eqn29", 29, "KW55IF_jqipenth"},
                   {"QX_Eqn30", 30, "KW55IF_jqipden"}});
            return out;
        }
        calls({{"Rig_enth_mol_liq1", 20, "KW55IF_jqidlhx"},
               {"Rig_dens_mol_liq1", 21, "KW55IF_jqidlmx"},
               {"Rig_enth_mol_liq2", 22, "KW55IF_jqidlhx"},
               {"Rig_dens_mol_liq2", 23, "KW55IF_jqidlmx"}});
        if (method || rigorousMethod) calls({{"Rig_kllvalues", 24, "KW55IF_jqidkll", 0, 0, 1}});
        else eq("Poly_kllvalues", 7, n);
        return out;
    }
    calls({{"Loc_lle_par", 31, "KW55IF_jqlllekc", 20, 3},
           {"Loc_enth_mol_liq1", 32, "KW55IF_jqplex"},
           {"Loc_dens_mass_liq1", 33, "KW55IF_jqpldx"},
           {"Loc_molewt_liq1", 34, "KW55IF_jqp0wx"}});
    eq("Loc_mole_dens_liq1", 7);
    calls({{"Loc_enth_mol_liq2", 36, "KW55IF_jqplex"},
           {"Loc_dens_mass_liq2", 37, "KW55IF_jqpldx"},
           {"Loc_molewt_liq2", 38, "KW55IF_jqp0wx"}});
    eq("Loc_mole_dens_liq2", 7);
    if (method) calls({{"Loc_kllvalues", 40, "KW55IF_jqpkll", 0, 0, 1}});
    else if (rigorousMethod) calls({{"Rig_kllvalues", 41, "KW55IF_jqidkll", 0, 0, 1}});
    else eq("Poly_kllvalues", 7, n);
    return out;
}

// The variant's call-site ids, by their place in the statement order.
const std::map<int32_t, int> kVariantSites = {
    {184021104, 10}, {184027152, 11}, {184020544, 13}, {184020432, 18}, {184024688, 19}, {184025360, 20},
    {184026704, 21}, {184026256, 22}, {184021216, 23}, {184021776, 24}, {184025584, 26}, {184026368, 27},
    {184026480, 28}, {184026592, 29}, {184021888, 30}, {184022112, 31}, {184022336, 32}, {184030512, 33},
    {184033984, 34}, {184034096, 36}, {184029504, 37}, {184031184, 38}, {184031856, 40}, {184030960, 41}};

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The call-site ids a type writes. The variant's are fixed; the split's are its own, learnt where
// first seen: each must name one site ever after, and no site may have two, nor share the variant's.
struct SiteIds {
    std::map<int32_t, int> site;
    bool fixed;

    // `actual` with each call's id as "#site": the id's site, or the site `expected` has at that place
    // for an id not seen yet; an id in conflict stays as it is, marked.
    std::vector<std::string> Sited(std::vector<std::string> actual, const std::vector<std::string>& expected) {
        for (size_t k = 0; k < actual.size() && k < expected.size(); ++k) {
            std::vector<std::string> a = Words(actual[k]), x = Words(expected[k]);
            if (a.size() != 6 || x.size() != 6 || !x[2].starts_with("#")) continue;
            const int32_t id = std::stoi(a[2]);
            const int at = std::stoi(x[2].substr(1));
            if (!fixed && !site.contains(id) && !kVariantSites.contains(id) &&
                std::ranges::none_of(site, [&](const auto& s) { return s.second == at; }))
                site.emplace(id, at);
            const auto known = site.find(id);
            a[2] = known == site.end() ? "conflicting:" + a[2] : "#" + std::to_string(known->second);
            std::string line;
            for (const std::string& w : a) line += (line.empty() ? "" : " ") + w;
            actual[k] = line;
        }
        return actual;
    }
};

// The split on its own state, and the variant on an enclosing model's.
struct Own {
    using Model = QX_PROPS_LLE;
    static constexpr bool kReferences = false;
    static QX_Containable* Factory() { return PROPS_LLEFactory(); }
    static constexpr const char* kIdentity = "Model PROPS_LLE\tV12";
    // Members after the globals: the options, then the state.
    static std::vector<const char*> Order() {
        return {"PROPMODE", "FLASHBASIS", "FLASHSMOOTHTOL", "LLSTABILITYCHECK", "KLLSPEC", "KLLBASIS", "KEYCOMPS",
                "QX_KEYCOMPSA_SET1", "KEYCOMPSA", "LIQIDMETHOD", "T", "P", "X1", "X2", "Z", "LF1", "LF2", "H", "HL1",
                "HL2"};
    }
    static double SumX1(Model& m) { return m.Sigma000000000B000060(); }
    static double SumX2(Model& m) { return m.Sigma000000000AFFFA20(); }
    static double SumX1MW(Model& m, QX_StringSetIter& i) { return m.Sigma000000000AFFD1E0(i); }
    static double SumX2MW(Model& m, QX_StringSetIter& i) { return m.Sigma000000000AFFE3E0(i); }
    static double SumX1VL(Model& m, QX_StringSetIter& i) { return m.Sigma000000000AFFE4A0(i); }
    static double SumX2VL(Model& m, QX_StringSetIter& i) { return m.Sigma000000000AFFE8E0(i); }
};
struct OnEnclosing {
    using Model = QX_PROPS_LLE_EXT;
    static constexpr bool kReferences = true;
    static QX_Containable* Factory() { return PROPS_LLE_EXTFactory(); }
    static constexpr const char* kIdentity = "Model PROPS_LLE_EXT\tV12";
    static std::vector<const char*> Order() {
        return {"HL1", "HL2", "LF1", "LF2", "P", "T", "X1", "X2", "PROPMODE", "FLASHBASIS", "FLASHSMOOTHTOL",
                "LLSTABILITYCHECK", "KLLSPEC", "KLLBASIS", "KEYCOMPS", "QX_KEYCOMPSA_SET1", "KEYCOMPSA", "LIQIDMETHOD",
                "Z", "H"};
    }
    static double SumX1(Model& m) { return m.Sigma000000000AFE4EE0(); }
    static double SumX2(Model& m) { return m.Sigma000000000AFE4420(); }
    static double SumX1MW(Model& m, QX_StringSetIter& i) { return m.Sigma000000000AFE2160(i); }
    static double SumX2MW(Model& m, QX_StringSetIter& i) { return m.Sigma000000000AFE33E0(i); }
    static double SumX1VL(Model& m, QX_StringSetIter& i) { return m.Sigma000000000AFE3220(i); }
    static double SumX2VL(Model& m, QX_StringSetIter& i) { return m.Sigma000000000AFE4B60(i); }
};

// A type's model with, for the variant, the enclosing model its references are linked to.
template <class Type>
struct Split {
    std::unique_ptr<Made<QX_PROPS_LWE>> enclosing;
    std::unique_ptr<Made<typename Type::Model>> made;
    void Reset() {
        made.reset();
        enclosing.reset();
    }
};

template <class Type>
class LiquidLiquid : public PropertyTest {
protected:
    using Model = typename Type::Model;

    // The split over the components (the variant linked to an enclosing model over the same), settled,
    // then given the options as a user sets them.
    Model& Make(const std::vector<const char*>& components, const Options& o = {}, const char* keys = nullptr) {
        return MakeIn(split_, components, o, keys);
    }
    template <class Other>
    typename Other::Model& MakeIn(Split<Other>& split, const std::vector<const char*>& components, const Options& o = {},
                                  const char* keys = nullptr) {
        ztv::ClearLog();
        QX_ModelType::m_stLastGroup = 0;
        split.Reset();
        split.made = std::make_unique<Made<typename Other::Model>>(Other::Factory());
        typename Other::Model& m = **split.made;
        if constexpr (Other::kReferences) {
            split.enclosing = std::make_unique<Made<QX_PROPS_LWE>>(PROPS_LWEFactory());
            EXPECT_EQ(Prepare(**split.enclosing, components), 0);
            LinkReferences(m, **split.enclosing);
        }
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
        split_.Reset();
        PropertyTest::TearDown();
    }
    Split<Type> split_;
};

using Types = ::testing::Types<Own, OnEnclosing>;
class TypeNames {
public:
    template <class T>
    static std::string GetName(int) {
        return T::kReferences ? "OnEnclosing" : "Own";
    }
};
TYPED_TEST_SUITE(LiquidLiquid, Types, TypeNames);

// ---- members and assignments ------------------------------------------------------------------------

TYPED_TEST(LiquidLiquid, MembersRegisterInOrderTheIndexSetBeforeItsArray) {
    ztv::ClearLog();
    Made<typename TypeParam::Model> m(TypeParam::Factory());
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
    std::vector<const char*> order = {"C_TO_K", "GLOBALFLASHBASIS", "GLOBALFLASHSMOOTHTOL", "GLOBALLLSTABILITYCHECK",
                                      "GLOBALPROPMODE", "P_MAX", "P_MIN", "T_MAX", "T_MIN"};
    for (const char* name : TypeParam::Order()) order.push_back(name);
    for (const char* name : {"RHOL1", "RHOL2", "MWL1", "MWL2", "EFF", "KLL_A", "KLL_B", "KLL_C", "KLL_D", "K", "RHOML1",
                             "RHOML2", "LOCK1", "LOCK2", "L1FACTOR", "L2FACTOR", "ZFACTOR", "DSID", "MWC", "VLSTDC",
                             "POLYMERPROP", "SEGMENTS", "ZMOMC", "SFLOWC", "SMOMC"})
        order.push_back(name);
    ASSERT_EQ(order.size(), 54u);
    std::vector<std::string> expected = {"|ComponentList|Component list|0|-"};
    for (const char* name : order) {
        const auto d = described.find(name);
        expected.push_back(std::string("|") + name + "|" + (d == described.end() ? "~" : d->second) + "|0|-");
    }
    EXPECT_THAT(testing_support::Registrations(), ElementsAreArray(expected));
    for (size_t i = 1; i <= 9; ++i) EXPECT_EQ(ztv::Recorder().registrations.at(i).registrar, "QX_GlobalBase") << i;
    for (size_t i = 10; i <= 17; ++i)
        EXPECT_EQ(ztv::Recorder().registrations.at(i).registrar == "QX_ExternalBase", TypeParam::kReferences) << i;
    std::string folded = TypeParam::kIdentity;
    for (char& c : folded) c = char(std::tolower(c));
    EXPECT_TRUE(m->ContainerDerivesFrom(folded.c_str()));
    EXPECT_FALSE(m->ContainerDerivesFrom(TypeParam::kReferences ? "Model PROPS_LLE\tV12" : "PROPS_LLE"));
    EXPECT_FALSE(m->ContainerDerivesFrom("Model PROPS_LLE"));
    EXPECT_STREQ(m->QX_DefaultDESCRIPTION(), TypeParam::kIdentity);
    EXPECT_STREQ(m->KLLSPEC.v(), "Property method");
    EXPECT_STREQ(m->KLLBASIS.v(), "Mole");
    EXPECT_STREQ(m->LIQIDMETHOD.v(), "Density");
}

// One round: the globals' defaults, the key set before and after the rest, the option copies, the
// bounds and even starts (the variant's on the enclosing model), the fixed efficiency and
// coefficients, the polymer flag; then the sums over the compositions.
TYPED_TEST(LiquidLiquid, AssignmentsRunInTheirOrderWithTheKeySetTwice) {
    const std::vector<const char*> names = {"A", "B", "C"};
    auto& m = this->Make(names);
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
    EXPECT_THAT(ports_test::AssignmentsTo("T."), ElementsAre("T.LOWER=-253.15@17", "T.UPPER=9726.85@18"));
    EXPECT_THAT(ports_test::AssignmentsTo("P."), ElementsAre("P.LOWER=1e-05@19", "P.UPPER=500.0@20"));
    EXPECT_THAT(ports_test::AssignmentsTo("X1"), ElementsAreArray(each("X1", "VALUE", "0.3333333333333333", 21)));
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

    // The sums over the compositions as assigned, whatever the iterator.
    m.MWC("A").SetCurrentValue(10.0);
    m.VLSTDC("B").SetCurrentValue(0.5);
    QX_StringSetIter unused(tessel::properties::Components(m)), other(QX_StrSetValue(nullptr));
    EXPECT_DOUBLE_EQ(TypeParam::SumX1(m), 1.0);
    EXPECT_DOUBLE_EQ(TypeParam::SumX2(m), 1.0);
    EXPECT_DOUBLE_EQ(TypeParam::SumX1MW(m, unused), (10.0 + 75.0 + 75.0) / 3);
    EXPECT_DOUBLE_EQ(TypeParam::SumX2MW(m, other), (10.0 + 75.0 + 75.0) / 3);
    EXPECT_DOUBLE_EQ(TypeParam::SumX1VL(m, unused), (0.05 + 0.5 + 0.05) / 3);
    EXPECT_DOUBLE_EQ(TypeParam::SumX2VL(m, other), (0.05 + 0.5 + 0.05) / 3);

    // No component makes no element assignment, and every sum 0.
    auto& none = this->Make({});
    EXPECT_THAT(ports_test::AssignmentsTo("Z"), IsEmpty());
    EXPECT_THAT(ports_test::AssignmentsTo("KLL_A"), IsEmpty());
    EXPECT_EQ(TypeParam::SumX1(none) + TypeParam::SumX2(none) + TypeParam::SumX1MW(none, unused) +
                  TypeParam::SumX2VL(none, unused),
              0.0);
}

// The polymer flag in any case makes the split rigorous after the flag's own assignment.
TYPED_TEST(LiquidLiquid, APolymerSplitIsMadeRigorous) {
    ztv::ClearLog();
    Made<QX_PROPS_LWE> enclosing(PROPS_LWEFactory());
    ASSERT_EQ(this->Prepare(*enclosing, {"A"}), 0);
    Made<typename TypeParam::Model> m(TypeParam::Factory());
    LinkReferences(*m, *enclosing);
    this->LinkGlobals(*m);
    Fix(this->template Global<QX_PROPERTYMODE>("GLOBALPROPMODE"), "Local");
    Fix(m->POLYMERPROP, "yes");
    ports_test::SetComponents(m->m_ComponentList, {"A"});
    ASSERT_EQ(this->Settle(*m), 0);
    EXPECT_THAT(ports_test::AssignmentsTo("PROPMODE"),
                ElementsAre("PROPMODE.VALUE=\"Local\"@11", "PROPMODE.VALUE=\"Rigorous\"@33"));
}

// ---- the statements -----------------------------------------------------------------------------------

// Every branch of the decision table with no, one and three components: the statements in order with
// their groups, sites, modes, routines and torn flags, both passes agreeing; the defaults write 3n + 17.
// The variant's call sites carry their fixed ids; the split's carry ids of its own, one per site.
TYPED_TEST(LiquidLiquid, EveryBranchWritesItsStatementsInOrder) {
    SiteIds ids{TypeParam::kReferences ? kVariantSites : std::map<int32_t, int>{}, TypeParam::kReferences};
    for (const Options& o : kRows)
        for (size_t n : {0, 1, 3}) {
            SCOPED_TRACE(Describe(o) + " n=" + std::to_string(n));
            const std::vector<const char*> all = {"A", "B", "C"};
            auto& m = this->Make(std::vector<const char*>(all.begin(), all.begin() + long(n)), o);
            const testing_support::Pass pass = RunEquations(m);
            EXPECT_THAT(pass.problems, IsEmpty());
            const std::vector<std::string> expected = Expected(o, n);
            EXPECT_THAT(ids.Sited(EquationsWithRoutines(m), expected), ElementsAreArray(expected));
            EXPECT_EQ(pass.registered, int(expected.size()));
            EXPECT_EQ(pass.written, int(expected.size()));
            if (Describe(o) == Describe({})) {
                EXPECT_EQ(pass.registered, 3 * int(n) + 17);
            }
        }
    EXPECT_EQ(ids.site.size(), kVariantSites.size());
}

// The split and the variant on an enclosing model over the same components write the same
// statements: names, groups, labels, routines, modes, torn flags and programs, ids apart.
using LiquidLiquidTwins = LiquidLiquid<Own>;
TEST_F(LiquidLiquidTwins, OneDescriptionServesTheSplitAndTheVariant) {
    auto described = [](const QX_ModelType& m) {
        std::vector<std::string> out = EquationsWithRoutines(m);
        size_t k = 0;
        for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations) {
            std::vector<std::string> w = Words(out[k]);
            if (w.size() == 6) w[2] = "site";
            std::string line = e.label + " " + ztv::PrefixText(e.program);
            for (const std::string& word : w) line += " " + word;
            out[k++] = line;
        }
        return out;
    };
    Split<OnEnclosing> variant;
    for (const Options& o : kRows) {
        SCOPED_TRACE(Describe(o));
        auto& own = Make({"A", "B", "C"}, o, "B");
        ASSERT_THAT(RunEquations(own).problems, IsEmpty());
        const std::vector<std::string> mine = described(own);
        auto& other = MakeIn(variant, {"A", "B", "C"}, o, "B");
        ASSERT_THAT(RunEquations(other).problems, IsEmpty());
        EXPECT_THAT(described(other), ElementsAreArray(mine));
    }
    variant.Reset();
}

// The programs: the mole relation with its locks, the mass relation multiplied through by both sums
// with its nonzeros in program order, and the correlation in the absolute temperature.
TYPED_TEST(LiquidLiquid, ProgramsOfTheEquilibriumAndTheCorrelation) {
    auto programs = [](const QX_ModelType& m) {
        std::map<std::string, std::vector<std::string>> out;
        for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations)
            if (!e.procedure) out[e.name].push_back(ztv::PrefixText(e.program));
        return out;
    };
    const std::string a = "(\"A\")", b = "(\"B\")";
    auto& m = this->Make({"A", "B"}, {.basis = "SmoothEquation", .stability = "Off", .spec = "KLL correlation"});
    ASSERT_THAT(RunEquations(m).problems, IsEmpty());
    auto p = programs(m);
    EXPECT_EQ(p["Equilibrium1"].at(0),
              "Subtract Multiply X2" + a + " Add 1 LOCK2 Multiply Multiply Add 1 LOCK1 EFF" + a + " Multiply K" + a + " X1" + a);
    EXPECT_THAT(p["Equilibrium2"], ElementsAre("Subtract Add L1FACTOR SumList X1" + a + " X1" + b +
                                               " EndList Add L2FACTOR SumList X2" + a + " X2" + b + " EndList"));
    EXPECT_THAT(p["Equilibrium3"], ElementsAre("Subtract L1FACTOR Multiply 0.5 Add Subtract L1FACTOR LF1 Sqrt Add Sqr "
                                               "Subtract L1FACTOR LF1 FLASHSMOOTHTOL"));
    EXPECT_THAT(p["QX_Eqn14"], ElementsAre("Identity LOCK1"));
    EXPECT_THAT(p["Rig_mole_dens_liq2"], ElementsAre("Subtract Divide Multiply 0.05 RHOML2 MWL2 Multiply 0.05 RHOL2"));
    EXPECT_EQ(p["Poly_kllvalues"].at(1), "Subtract K" + b + " Exp Add Add KLL_A" + b + " Divide KLL_B" + b +
                                             " Add T C_TO_K Add Multiply KLL_C" + b + " Ln Add T C_TO_K Multiply KLL_D" +
                                             b + " Add T C_TO_K");

    auto& mass = this->Make({"A", "B"}, {.kll = "Mass"});
    ASSERT_THAT(RunEquations(mass).problems, IsEmpty());
    const std::string sum1 = "SumList Multiply X1" + a + " MWC" + a + " Multiply X1" + b + " MWC" + b + " EndList";
    const std::string sum2 = "SumList Multiply X2" + a + " MWC" + a + " Multiply X2" + b + " MWC" + b + " EndList";
    EXPECT_EQ(programs(mass)["Equilibrium1"].at(0),
              "Subtract Multiply Multiply X2" + a + " MWC" + a + " Multiply " + sum1 +
                  " Add 1 LOCK2 Multiply Multiply Add 1 LOCK1 EFF" + a + " Multiply Multiply K" + a + " X1" + a +
                  " Multiply MWC" + a + " " + sum2);
    EXPECT_THAT(programs(mass)["Equilibrium5"], ElementsAre("Add -1.0 ZFACTOR"));
    // The nonzeros of the first relation: its group's AddNonZero calls in program order, 8 + 4n.
    std::vector<std::vector<std::string>> groups;
    for (const std::string& c : testing_support::RegistrationCalls(mass)) {
        if (c.starts_with("G")) groups.emplace_back();
        else if (c.starts_with("NZ ") && !groups.empty()) groups.back().push_back(c.substr(3));
    }
    // Two component balances, the enthalpy balance and the phase fractions stand before it.
    ASSERT_GT(groups.size(), 4u);
    EXPECT_THAT(groups[4], ElementsAre("X2" + a, "MWC" + a, "X1" + a, "MWC" + a, "X1" + b, "MWC" + b, "LOCK2", "LOCK1",
                                       "EFF" + a, "K" + a, "X1" + a, "MWC" + a, "X2" + a, "MWC" + a, "X2" + b, "MWC" + b));

    auto& volume = this->Make({"A"}, {.kll = "StdVol"});
    ASSERT_THAT(RunEquations(volume).problems, IsEmpty());
    EXPECT_EQ(programs(volume)["Equilibrium1"].at(0).find("MWC"), std::string::npos);
    EXPECT_NE(programs(volume)["Equilibrium1"].at(0).find("VLSTDC"), std::string::npos);
}

// ---- keys and references ------------------------------------------------------------------------------

// The key-component argument holds the keys its array holds, in the key set's order: a key named after
// the host's last round is left out, not read, until the next round sizes the array; the fit's
// outputs then start later.
TYPED_TEST(LiquidLiquid, KeysNotYetInTheirArrayAreLeftOut) {
    auto fitCall = [](const QX_ModelType& m) -> const QX_ProcedureType* {
        for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations)
            if (e.procedure && e.name == "Loc_lle_par") return e.call;
        return nullptr;
    };
    auto& m = this->Make({"A", "B", "C"});
    ASSERT_THAT(RunEquations(m).problems, IsEmpty());
    ASSERT_NE(fitCall(m), nullptr);
    const int64_t none = fitCall(m)->HostRecord().finalizedOutput;
    Fix(m.KEYCOMPS, "C,A");
    ASSERT_THAT(RunEquations(m).problems, IsEmpty());
    EXPECT_EQ(fitCall(m)->HostRecord().finalizedOutput, none);
    ASSERT_EQ(this->Settle(m), 0);
    EXPECT_THAT(ports_test::AssignmentsTo("KEYCOMPSA"),
                ElementsAre("KEYCOMPSA(\"C\").VALUE=\"C\"@16", "KEYCOMPSA(\"A\").VALUE=\"A\"@16"));
    EXPECT_THAT(ports_test::AssignmentsTo("QX_KEYCOMPSA_SET1"),
                ElementsAre("QX_KEYCOMPSA_SET1.INDEXSET={C,A}@10", "QX_KEYCOMPSA_SET1.INDEXSET={C,A}@10"));
    ASSERT_THAT(RunEquations(m).problems, IsEmpty());
    const QX_ProcedureType* fit = fitCall(m);
    EXPECT_EQ(fit->HostRecord().finalizedOutput, none + 2 * 5);
    // The two key texts stand last among the fit's inputs, C before A.
    std::vector<const QX_VarParam*> inputs(fit->HostVarList(), fit->HostVarList() + fit->HostVarListSize());
    const auto c = std::ranges::find(inputs, &m.KEYCOMPSA("C")), a = std::ranges::find(inputs, &m.KEYCOMPSA("A"));
    ASSERT_NE(c, inputs.end());
    EXPECT_EQ(a, c + 1);
}

// Any one reference the host left unlinked fails both passes over the equations with a negative
// status, and the assignments where they reach it; so does an unlinked global. The variant's sums
// over an enclosing model without one of its components are not numbers.
TYPED_TEST(LiquidLiquid, AnUnlinkedReferenceFailsTheSplit) {
    std::vector<std::pair<const char*, bool>> unlinked = {{"C_TO_K", true}};
    if constexpr (TypeParam::kReferences)
        for (const auto& r : {std::pair{"HL1", false}, {"HL2", false}, {"LF1", false}, {"LF2", false}, {"P", true},
                              {"T", true}, {"X1", true}, {"X2", true}})
            unlinked.push_back(r);
    for (const auto& [name, assigned] : unlinked) {
        SCOPED_TRACE(name);
        auto& m = this->Make({"A", "B"});
        if (std::string(name) == "C_TO_K") dynamic_cast<QX_GlobalBase&>(Child(m, name)).HostLink(nullptr);
        else dynamic_cast<QX_ExternalBase&>(Child(m, name)).HostLink(nullptr);
        EXPECT_EQ(m.ExecuteAssignments(1, 0) < 0, assigned);
        const testing_support::Pass pass = RunEquations(m);
        EXPECT_LT(pass.registered, 0);
        EXPECT_LT(pass.written, 0);
    }
    if constexpr (TypeParam::kReferences) {
        ztv::ClearLog();
        Made<QX_PROPS_LWE> enclosing(PROPS_LWEFactory());
        ASSERT_EQ(this->Prepare(*enclosing, {"A"}), 0);
        Made<QX_PROPS_LLE_EXT> m(PROPS_LLE_EXTFactory());
        LinkReferences(*m, *enclosing);
        EXPECT_EQ(this->Prepare(*m, {"A", "B"}), 0);
        EXPECT_LT(RunEquations(*m).registered, 0);
        QX_StringSetIter unused(tessel::properties::Components(*m));
        EXPECT_TRUE(std::isnan(m->Sigma000000000AFE4EE0()));
        EXPECT_TRUE(std::isnan(m->Sigma000000000AFE33E0(unused)));
    }
}

}  // namespace
