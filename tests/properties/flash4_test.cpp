// The flash with a polymer phase: its members, its assignments, the statements with their groups,
// sites and generated names over polymer components and monomers that are components or not, the
// polymer phase's own programs, and what it does with a reference left unlinked or a procedure it
// cannot allocate.
#include <cmath>
#include <map>

#include "fixture.h"
#include "three_phase_options.h"
#include "tessel/ports/values.h"
#include "tessel/properties/flash4.h"

using namespace properties_test;
using testing_support::RunEquations;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

extern "C" QX_Containable* PROPS_FLASH4Factory();

namespace {

template <class T>
using Array = QX_ARRAY_S<T, T>;

// What an enclosing model gives the flash: every member its references name, the arrays over its
// components (SFLOWC over its segments).
struct Enclosing {
    QX_Containable model;
    QX_STRINGSET components{true}, segments{true};
    Array<QX_POS_LARGE> CHI;
    QX_ENTH_MOL_LIQ HL1{true}, HL2{true}, HLP{true};
    QX_ENTH_MOL_VAP HV{true};
    Array<QX_K_VALUE> KP2;
    QX_LIQFRACTION LF1{true}, LF2{true}, LFP{true};
    Array<QX_MOLWEIGHT> MWC;
    QX_MOLWEIGHT MWL1{true}, MWL2{true}, MWP{true};
    QX_PRESSURE P{true};
    QX_YESNO PARTITION{true};
    QX_FRACTION PHIP{true};
    Array<QX_PRESSURE> PSAT;
    QX_DENS_MOL_LIQ RHOL1{true}, RHOL2{true}, RHOLP{true};
    QX_DENS_MASS_LIQ RHOML1{true};
    QX_DENS_MOL_VAP RHOV{true};
    Array<QX_SEG_MASS> SFLOWC;
    QX_SMOM_MASS SMOMC{true};
    QX_TEMPERATURE T{true};
    QX_REALPARAMETER TAU_KPY{true};
    QX_VAPFRACTION VF{true};
    Array<QX_MOLEFRACTION> X1, X2;
    Array<QX_MASSFRACTION> XMA, XMM, XMP;
    Array<QX_MOLEFRACTION> XP, Y;
    QX_ZMOM_MASS ZMOMC{true};

    Enclosing(const std::vector<const char*>& names, const std::vector<const char*>& segmentNames) {
        components.HostSetContents(ports_test::Texts(names));
        segments.HostSetContents(ports_test::Texts(segmentNames));
        const std::pair<QX_Containable*, const char*> members[] = {
            {&CHI, "CHI"},     {&HL1, "HL1"},     {&HL2, "HL2"},       {&HLP, "HLP"},       {&HV, "HV"},
            {&KP2, "KP2"},     {&LF1, "LF1"},     {&LF2, "LF2"},       {&LFP, "LFP"},       {&MWC, "MWC"},
            {&MWL1, "MWL1"},   {&MWL2, "MWL2"},   {&MWP, "MWP"},       {&P, "P"},           {&PARTITION, "PARTITION"},
            {&PHIP, "PHIP"},   {&PSAT, "PSAT"},   {&RHOL1, "RHOL1"},   {&RHOL2, "RHOL2"},   {&RHOLP, "RHOLP"},
            {&RHOML1, "RHOML1"}, {&RHOV, "RHOV"}, {&SFLOWC, "SFLOWC"}, {&SMOMC, "SMOMC"},   {&T, "T"},
            {&TAU_KPY, "TAU_KPY"}, {&VF, "VF"},   {&X1, "X1"},         {&X2, "X2"},         {&XMA, "XMA"},
            {&XMM, "XMM"},     {&XMP, "XMP"},     {&XP, "XP"},         {&Y, "Y"},           {&ZMOMC, "ZMOMC"}};
        for (const auto& [member, name] : members) member->HostAttach(&model, name);
        for (QX_BASE_S* a : std::initializer_list<QX_BASE_S*>{&CHI, &KP2, &MWC, &PSAT, &X1, &X2, &XMA, &XMM, &XMP, &XP, &Y})
            a->SetDim(components);
        SFLOWC.SetDim(segments);
    }
};

// A component of the run, and the host's options of its component list.
struct Case {
    std::vector<const char*> components = {"WATER", "BENZENE", "STYRENE"};
    std::vector<const char*> polymer = {};
    std::vector<const char*> monomers = {};
    const char* damping = "Off";
    std::vector<const char*> segments = {"SEG1", "SEG2"};
    const char* keys = nullptr;
};

std::string Describe(const Case& c) {
    std::string out;
    for (const auto* list : {&c.components, &c.polymer, &c.monomers}) {
        for (const char* s : *list) out += std::string(s) + ",";
        out += "/";
    }
    return out + c.damping;
}

// Membership as the host's sets have it: without regard to case.
bool Contains(const std::vector<const char*>& set, const char* name) {
    for (const char* s : set)
        if (KWValue::CompareCI(s, name) == 0) return true;
    return false;
}

class Flash4 : public PropertyTest {
protected:
    void TearDown() override {
        made_.reset();
        enclosing_.reset();
        PropertyTest::TearDown();
    }
    // The flash inside an enclosing model over the case's components, its globals linked, MONSET and
    // the component list's options as given, settled, then given the damping as a user sets it.
    QX_PROPS_FLASH4& Make(const Case& c) {
        ztv::ClearLog();
        QX_ModelType::m_stLastGroup = 0;
        made_.reset();
        enclosing_ = std::make_unique<Enclosing>(c.components, c.segments);
        made_ = std::make_unique<Made<QX_PROPS_FLASH4>>(PROPS_FLASH4Factory());
        QX_PROPS_FLASH4& m = **made_;
        LinkReferences(m, enclosing_->model);
        LinkGlobals(m);
        Fix(Global<QX_STRINGSET>("MONSET"), Joined(c.monomers).c_str());
        m.m_ComponentList.Options().HostSetOption("POLYMER", ports_test::Texts(c.polymer));
        m.m_ComponentList.Options().HostSetOption("SEGMENTS", ports_test::Texts(c.segments));
        if (c.keys) Fix(m.KEYCOMPS, c.keys);
        EXPECT_EQ(Prepare(m, c.components), 0);
        m.PROPDAMPING.SetFromText(QX_AttributeKind::Value, c.damping);
        return m;
    }
    static std::string Joined(const std::vector<const char*>& names) {
        std::string out;
        for (const char* n : names) out += (out.empty() ? "" : ",") + std::string(n);
        return out;
    }
    std::unique_ptr<Enclosing> enclosing_;
    std::unique_ptr<Made<QX_PROPS_FLASH4>> made_;
};

// The statements a case writes, as "name group site torn" ("name group" for an equation of its own):
// the polymer and monomer loops over the members that are components, in their sets' order.
std::vector<std::string> Expected(const Case& c) {
    std::vector<std::string> out;
    auto put = [&](const char* name, int group, int32_t id = 0, size_t times = 1) {
        std::string line = std::string(name) + " " + std::to_string(group);
        if (id) line += " " + std::to_string(id) + " " + std::to_string(std::string(name) == "Loc_flash3_par");
        out.insert(out.end(), times, line);
    };
    std::vector<const char*> nonPolymers, polymers, partitioned, monomers;
    for (const char* i : c.components) {
        if (!Contains(c.polymer, i)) nonPolymers.push_back(i);
        if (!Contains(c.polymer, i) && !Contains(c.monomers, i)) partitioned.push_back(i);
    }
    for (const char* i : c.polymer)
        if (Contains(c.components, i)) polymers.push_back(i);
    for (const char* i : c.monomers)
        if (Contains(c.components, i)) monomers.push_back(i);
    const size_t n = c.components.size();
    put("Phase_fractions", 1);
    put("Equilibrium3", 2);
    put("Equilibrium4", 3);
    put("Equilibrium5", 4, 184472096);
    put("Equilibrium6", 5, 184472208);
    put("Equilibrium7", 6, 184472320);
    put("Equilibrium8", 7);
    put("Loc_flash3_par", 8, KWValue::CompareCI("Off", c.damping) == 0 ? 184048208 : 184047984, 3);
    for (size_t k = 0; k < nonPolymers.size(); ++k) {
        put("Loc_Equilibrium1a", 9, 184472768);
        put("Loc_Equilibrium2a", 9, 184472880);
    }
    put("QX_Eqn12", 10, 0, polymers.size());
    put("QX_Eqn13", 11, 0, polymers.size());
    put("QX_Eqn14", 12, 0, polymers.size());
    put("Loc_enth_mol_vap", 13, 184473328);
    put("Loc_dens_mol_vap", 14, 184473440);
    put("Loc_enth_mol_liq1", 15, 184473552);
    put("Loc_dens_mass_liq1", 16, 184473664);
    put("Loc_MW_liq1", 17, 184473776);
    put("Loc_enth_mol_liq2", 18, 184473888);
    put("Loc_dens_mass_liq2", 19, 184474000);
    put("Loc_MW_liq2", 20, 184474112);
    put("Loc_mole_dens_liq2", 21);
    put("Loc_MW_vap", 22, 184474336);
    put("Loc_kvalues1", 23, 184474448, n);
    put("Loc_kvalues2", 24, 184474560, n);
    put("hlp_pr", 25, 184045520);
    put("Mwp_pr", 26, 184474784);
    put("QX_Eqn29", 27);
    put("QX_Eqn30", 28, 0, partitioned.size());
    put("QX_Eqn31", 29, 0, monomers.size());
    const size_t p = polymers.size(), k = nonPolymers.size(), m = partitioned.size(), s = monomers.size();
    EXPECT_EQ(out.size(), 23 + 3 * p + 2 * k + 2 * n + m + s);
    return out;
}

// ---- members and assignments ----------------------------------------------------------------------

TEST_F(Flash4, MembersRegisterInDeclarationOrderTheIndexSetBeforeItsArray) {
    ztv::ClearLog();
    Made<QX_PROPS_FLASH4> m(PROPS_FLASH4Factory());
    const char* order[] = {
        "GLOBALFLASHBASIS", "GLOBALFLASHSMOOTHTOL", "GLOBALLLSTABILITYCHECK", "GLOBALPROPDAMPING", "GLOBALPROPMODE",
        "MONSET", "P_MAX", "P_MIN", "T_MAX", "T_MIN", "CHI", "HL1", "HL2", "HLP", "HV", "KP2", "LF1", "LF2", "LFP", "MWC",
        "MWL1", "MWL2", "MWP", "P", "PARTITION", "PHIP", "PSAT", "RHOL1", "RHOL2", "RHOLP", "RHOML1", "RHOV", "SFLOWC",
        "SMOMC", "T", "TAU_KPY", "VF", "X1", "X2", "XMA", "XMM", "XMP", "XP", "Y", "ZMOMC", "POLYNRTL", "PROPMODE",
        "FLASHBASIS", "RIGOR", "PROPDAMPING", "FLASHSMOOTHTOL", "LLSTABILITYCHECK", "KEYCOMPS", "QX_KEYCOMPSA_SET1",
        "KEYCOMPSA", "LIQIDMETHOD", "Z", "VFR", "H", "MWV", "EFF1", "EFF2", "YIN", "RESID", "POLYMER", "K1", "K2", "KPC",
        "RHOML2", "LOCK1", "LOCK2", "VFACTOR", "L1FACTOR", "L2FACTOR", "PFACTOR", "ZFACTOR", "DSID", "SEGMENTS", "TMOMC"};
    ASSERT_EQ(std::size(order), 79u);
    EXPECT_THAT(testing_support::Registrations(), ElementsAreArray(three_phase::Registered(order)));
    for (size_t i = 1; i <= 45; ++i)
        EXPECT_EQ(ztv::Recorder().registrations.at(i).registrar, i <= 10 ? "QX_GlobalBase" : "QX_ExternalBase") << i;
    EXPECT_NE(dynamic_cast<QX_COMPONENTLISTNAME*>(&Child(*m, "POLYNRTL")), nullptr);
    EXPECT_NE(dynamic_cast<QX_External<QX_REALPARAMETER>*>(&Child(*m, "TAU_KPY")), nullptr);
    EXPECT_NE(dynamic_cast<QX_Global<QX_STRINGSET>*>(&Child(*m, "MONSET")), nullptr);
    EXPECT_TRUE(m->ContainerDerivesFrom("MODEL props_flash4\tV12"));
    EXPECT_FALSE(m->ContainerDerivesFrom("Model PROPS_FLASH4"));
    EXPECT_STREQ(m->QX_DefaultDESCRIPTION(), "Model PROPS_FLASH4\tV12");
    EXPECT_STREQ(QX_External<QX_PROPS_FLASH4>().ExternalTypeName(), "Model PROPS_FLASH4\tV12");
    QX_Virtual<QX_PROPS_FLASH4> replaceable;
    EXPECT_STREQ(replaceable.VirtualBaseType(), "Model PROPS_FLASH4\tV12");
    QX_Type* made = replaceable.NewDefaultVirtual();
    ASSERT_NE(dynamic_cast<QX_PROPS_FLASH4*>(made), nullptr);
    delete made;   // no reference taken: the host deletes it
    ztv::FailAllocationAfter(1);
    EXPECT_EQ(replaceable.NewDefaultVirtual(), nullptr);
    ztv::FailAllocationAfter(1);
    EXPECT_EQ(PROPS_FLASH4Factory(), nullptr);
}

// One round: the globals' defaults (MONSET emptied), the key set before and after the rest, the
// polymer component list's name, the option copies, the enclosing model's bounds, the fixed
// efficiencies and residuals, the polymer and segment sets from the component list, the bounds of
// KPC, and TMOMC fixed at the integer 0.
TEST_F(Flash4, AssignmentsRunInTheirOrderWithTheKeySetTwice) {
    Make({.components = {"WATER", "BENZENE"}, .polymer = {"BENZENE"}, .segments = {"SEG1"}});
    std::vector<std::string> expected = {
        "GLOBALFLASHBASIS.VALUE=\"Equation\"@1", "GLOBALFLASHSMOOTHTOL.VALUE=1e-06@2", "GLOBALLLSTABILITYCHECK.VALUE=\"On\"@3",
        "GLOBALPROPDAMPING.VALUE=\"Off\"@4", "GLOBALPROPMODE.VALUE=\"Rigorous\"@5", "MONSET.VALUE={}@6",
        "P_MAX.VALUE=500.0@7", "P_MIN.VALUE=1e-05@8", "T_MAX.VALUE=9726.85@9", "T_MIN.VALUE=-253.15@10",
        "QX_KEYCOMPSA_SET1.INDEXSET={}@11", "POLYNRTL.VALUE=\"Polymer\"@12", "PROPMODE.VALUE=\"Rigorous\"@13",
        "FLASHBASIS.VALUE=\"Equation\"@14", "RIGOR.VALUE=\"FULL\"@15", "PROPDAMPING.VALUE=\"Off\"@16",
        "FLASHSMOOTHTOL.VALUE=1e-06@17", "LLSTABILITYCHECK.VALUE=\"On\"@18", "KEYCOMPS.VALUE={}@19"};
    const std::string t = ztv::PathOf(&enclosing_->T), p = ztv::PathOf(&enclosing_->P);
    expected.insert(expected.end(), {t + ".LOWER=-253.15@21", t + ".UPPER=9726.85@22", p + ".LOWER=1e-05@23",
                                     p + ".UPPER=500.0@24", "VFR.LOWER=-1@25", "VFR.UPPER=1001@26"});
    const std::vector<const char*> two = {"WATER", "BENZENE"};
    three_phase::FixedPerComponent(expected, two, 27);
    expected.push_back("POLYMER.VALUE={BENZENE}@33");
    three_phase::Each(expected, two, "KPC", "LOWER", "0", 34);
    three_phase::Each(expected, two, "KPC", "UPPER", "1e+300", 35);
    expected.insert(expected.end(), {"SEGMENTS.VALUE={SEG1}@36", "TMOMC.VALUE=0@37", "TMOMC.SPEC=spec:4@38",
                                     "QX_KEYCOMPSA_SET1.INDEXSET={}@11"});
    EXPECT_THAT(testing_support::Assignments(), ElementsAreArray(expected));
    EXPECT_EQ(enclosing_->T.Lower(), -253.15);
    EXPECT_EQ(enclosing_->P.Upper(), 500.0);
}

// The sums run over the enclosing model's compositions, vapour twice.
TEST_F(Flash4, SumsOverTheEnclosingCompositions) {
    QX_PROPS_FLASH4& m = Make({.components = {"WATER", "BENZENE"}});
    double k = 1.0;
    for (const char* c : {"WATER", "BENZENE"}) {
        Set(enclosing_->Y(c), 0.1 * k);
        Set(enclosing_->X1(c), 1.0 * k);
        Set(enclosing_->X2(c), 10.0 * k);
        Set(enclosing_->XP(c), 100.0 * k);
        k += 1.0;
    }
    EXPECT_DOUBLE_EQ(m.Sigma000000000AFED2E0(), 0.3);
    EXPECT_DOUBLE_EQ(m.Sigma000000000AFED8E0(), 0.3);
    EXPECT_DOUBLE_EQ(m.Sigma000000000AFEDEA0(), 3.0);
    EXPECT_DOUBLE_EQ(m.Sigma000000000AFEE720(), 30.0);
    EXPECT_DOUBLE_EQ(m.Sigma000000000AFF02E0(), 300.0);
    EXPECT_EQ(Make({.components = {}}).Sigma000000000AFF02E0(), 0.0);
}

// ---- the statements -------------------------------------------------------------------------------

// Polymer components and monomers that are components or not, in any order, no component, damping
// on and off: the statements in order with their groups, sites and flags, both passes agreeing.
TEST_F(Flash4, TheStatementsFollowThePolymerAndMonomerSets) {
    std::set<const tessel::frame::Statement*> called;   // the rows of the table met
    const Case rows[] = {
        {},
        {.polymer = {"STYRENE"}},
        {.polymer = {"NYLON", "STYRENE"}, .damping = "on"},
        {.monomers = {"BENZENE"}},
        {.polymer = {"STYRENE"}, .monomers = {"STYRENE", "WATER", "VINYL"}, .damping = "OFF"},
        {.polymer = {"STYRENE", "WATER"}, .monomers = {"BENZENE", "WATER"}, .damping = "x"},
        {.components = {}, .polymer = {"STYRENE"}, .monomers = {"WATER"}},
        {.components = {"WATER"}, .segments = {}},
        {.polymer = {"styrene"}, .monomers = {"Benzene"}, .segments = {"SEG1"}},
        {.polymer = {"NYLON"}, .monomers = {"water", "BENZENE"}, .segments = {"SEG1", "SEG2", "SEG3"}},
    };
    for (const Case& c : rows) {
        SCOPED_TRACE(Describe(c));
        QX_PROPS_FLASH4& m = Make(c);
        const testing_support::Pass pass = RunEquations(m);
        testing_support::ExpectCallsTabled(m, {QX_PROPS_FLASH4::Statements::kAll}, &called);
        testing_support::ExpectWrittenAsTabled(m, QX_PROPS_FLASH4::Statements::kAll);
        EXPECT_THAT(pass.problems, IsEmpty());
        const std::vector<std::string> expected = Expected(c);
        EXPECT_THAT(Equations(m), ElementsAreArray(expected));
        EXPECT_EQ(pass.registered, int(expected.size()));
        EXPECT_EQ(pass.written, int(expected.size()));
        EXPECT_EQ(m.localEqnCount, int64_t(expected.size()));
    }
    // Three components, one a polymer, no monomer.
    Make({.polymer = {"STYRENE"}});
    EXPECT_EQ(RunEquations(**made_).registered, 38);
    EXPECT_EQ(called.size(), testing_support::CallRows(QX_PROPS_FLASH4::Statements::kAll));
}

// Polymer and monomer names in another case than the list's: the loops index the list's own
// components. A segment whose flow the enclosing model lacks refuses both passes, naming it, before
// anything registers; given the flow, the polymer enthalpy passes every segment's.
TEST_F(Flash4, PolymersMonomersAndSegmentsWhateverTheirSpelling) {
    QX_PROPS_FLASH4& m = Make({.polymer = {"styrene"}, .monomers = {"benzene"}, .segments = {"SEG1", "SEG2"}});
    ASSERT_THAT(RunEquations(m).problems, IsEmpty());
    std::vector<std::string> noPolymer, activity;
    for (const std::string& t : testing_support::ProgramTexts(m)) {
        if (t.rfind("QX_Eqn12@", 0) == 0) noPolymer.push_back(t.substr(t.find(": ") + 2));
        if (t.rfind("QX_Eqn31@", 0) == 0) activity.push_back(t.substr(t.find(": ") + 2));
    }
    EXPECT_THAT(noPolymer, ElementsAre("Identity Y(\"STYRENE\")"));
    EXPECT_THAT(activity, ElementsAre(::testing::StartsWith("Subtract Ln Divide Divide Multiply Y(\"BENZENE\")")));

    QX_STRINGSET one(true);
    one.HostSetContents(ports_test::Texts({"SEG1"}));
    enclosing_->SFLOWC.SetDim(one);
    EXPECT_THAT(testing_support::Refusal(m, tessel::ports::kUnresolvedReference, "PROPS_FLASH4",
                                         "SFLOWC has no element \"SEG2\""),
                IsEmpty());
    QX_STRINGSET three(true);
    three.HostSetContents(ports_test::Texts({"SEG2", "SEG1", "SEG3"}));
    enclosing_->SFLOWC.SetDim(three);
    EXPECT_THAT(RunEquations(m).problems, IsEmpty());
}

// The programs of the polymer phase's own equations over the enclosing model's variables, the loops
// in their sets' order; the activity relation's nonzeros with PHIP three times; the polymer enthalpy
// over the polymer component list.
TEST_F(Flash4, ThePolymerPhaseProgramsAndCalls) {
    QX_PROPS_FLASH4& m = Make({.polymer = {"STYRENE"}, .monomers = {"BENZENE", "NYLON", "WATER"}});
    ASSERT_THAT(RunEquations(m).problems, IsEmpty());
    Enclosing& x = *enclosing_;
    auto path = [](const QX_Containable& v) { return ztv::PathOf(&v); };
    std::map<std::string, std::vector<std::string>> p;
    for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations)
        if (!e.procedure) p[e.name].push_back(ztv::PrefixText(e.program));
    EXPECT_THAT(p["QX_Eqn12"], ElementsAre("Identity " + path(x.Y("STYRENE"))));
    EXPECT_THAT(p["QX_Eqn14"], ElementsAre("Identity " + path(x.X2("STYRENE"))));
    EXPECT_THAT(p["QX_Eqn29"], ElementsAre("Add -1.0 SumList " + path(x.XP("WATER")) + " " + path(x.XP("BENZENE")) + " " +
                                           path(x.XP("STYRENE")) + " EndList"));
    EXPECT_THAT(p["Loc_mole_dens_liq2"], ElementsAre("Subtract Divide Multiply 0.05 RHOML2 " + path(x.MWL2) +
                                                     " Multiply 0.05 " + path(x.RHOL2)));
    // No component is partitioned here but one that is neither polymer nor monomer: none.
    EXPECT_THAT(p["QX_Eqn30"], IsEmpty());
    auto activity = [&](const char* c) {
        return "Subtract Ln Divide Divide Multiply " + path(x.Y(c)) + " " + path(x.P) + " " + path(x.PSAT(c)) +
               " Subtract 1 " + path(x.PHIP) + " Add " + path(x.PHIP) + " Multiply " + path(x.CHI(c)) + " Sqr " +
               path(x.PHIP);
    };
    EXPECT_THAT(p["QX_Eqn31"], ElementsAre(activity("BENZENE"), activity("WATER")));
    // The nonzeros of the first activity equation: its variable terms in order.
    std::vector<std::vector<std::string>> groups;
    for (const std::string& c : testing_support::RegistrationCalls(m)) {
        if (c.starts_with("G")) groups.emplace_back();
        else if (c.starts_with("NZ ") && !groups.empty()) groups.back().push_back(c.substr(3));
    }
    ASSERT_GE(groups.size(), 2u);
    const std::vector<std::string>& first = groups[groups.size() - 2];
    EXPECT_THAT(first, ElementsAre(path(x.Y("BENZENE")), path(x.P), path(x.PSAT("BENZENE")), path(x.PHIP), path(x.PHIP),
                                   path(x.CHI("BENZENE")), path(x.PHIP)));

    QX_PROPS_FLASH4& partitioned = Make({.polymer = {"STYRENE"}, .monomers = {"BENZENE"}});
    ASSERT_THAT(RunEquations(partitioned).problems, IsEmpty());
    Enclosing& y = *enclosing_;
    for (const ztv::Equation& e : ztv::ReadPrograms(partitioned.HostEquations()).equations) {
        if (e.name == "QX_Eqn30") {
            EXPECT_EQ(ztv::PrefixText(e.program), "Subtract " + path(y.XP("WATER")) + " Multiply Divide Multiply Multiply Add 1 LOCK2 " +
                                                      path(y.KP2("WATER")) + " " + path(y.MWP) + " " + path(y.MWL2) + " " +
                                                      path(y.X2("WATER")));
        }
        if (e.name == "hlp_pr") {
            EXPECT_EQ(e.call->ComponentListName(), &partitioned.POLYNRTL);
            EXPECT_EQ(&Output(e), &y.HLP);
        }
        if (e.name == "Mwp_pr") {
            EXPECT_EQ(e.call->ComponentListName(), &partitioned.m_ComponentList);
        }
    }
}

// A polymer phase built by hand: water partitioned with the second liquid at a chosen KP2 (with the
// lock), benzene a monomer whose vapour fraction follows from a chosen PSAT, CHI and PHIP by the
// Flory-Huggins relation, styrene the rest. The three equations hold there; each moved variable upsets
// its own equation alone.
TEST_F(Flash4, ThePolymerPhaseEquationsHoldAtAStateBuiltByHand) {
    QX_PROPS_FLASH4& m = Make({.polymer = {"STYRENE"}, .monomers = {"BENZENE"}});
    ASSERT_THAT(RunEquations(m).problems, IsEmpty());
    Enclosing& x = *enclosing_;
    const double lock = 0.02, kp2 = 1.7, mwp = 104.0, mwl2 = 18.0, x2 = 0.001;
    const double phip = 0.8, chi = 0.4, psat = 1.2, p = 1.01325;
    const double xpWater = (1 + lock) * kp2 * mwp / mwl2 * x2, xpBenzene = 0.2;
    Set(m.LOCK2, lock);
    Set(x.KP2("WATER"), kp2);
    Set(x.MWP, mwp);
    Set(x.MWL2, mwl2);
    Set(x.X2("WATER"), x2);
    Set(x.XP("WATER"), xpWater);
    Set(x.XP("BENZENE"), xpBenzene);
    Set(x.XP("STYRENE"), 1.0 - xpWater - xpBenzene);
    Set(x.PHIP, phip);
    Set(x.CHI("BENZENE"), chi);
    Set(x.PSAT("BENZENE"), psat);
    Set(x.P, p);
    Set(x.Y("BENZENE"), psat * (1 - phip) * std::exp(phip + chi * phip * phip) / p);
    const ztv::Programs programs = ztv::ReadPrograms(m.HostEquations());
    auto residuals = [&] {
        std::map<std::string, double> out;
        for (const ztv::Equation& e : programs.equations)
            if (e.name == "QX_Eqn29" || e.name == "QX_Eqn30" || e.name == "QX_Eqn31") out[e.name] = ztv::Residual(e);
        return out;
    };
    for (const auto& [name, r] : residuals()) EXPECT_NEAR(r, 0.0, 1e-12) << name;
    ASSERT_EQ(residuals().size(), 3u);
    const std::pair<QX_REALVARIABLE*, const char*> moves[] = {
        {&x.XP("STYRENE"), "QX_Eqn29"}, {&x.KP2("WATER"), "QX_Eqn30"}, {&m.LOCK2, "QX_Eqn30"},
        {&x.MWL2, "QX_Eqn30"},          {&x.CHI("BENZENE"), "QX_Eqn31"}, {&x.PSAT("BENZENE"), "QX_Eqn31"},
        {&x.Y("BENZENE"), "QX_Eqn31"}};
    for (const auto& [variable, upset] : moves) {
        SCOPED_TRACE(ztv::PathOf(variable));
        const double was = variable->v();
        Set(*variable, was * 1.01 + 1e-3);
        for (const auto& [name, r] : residuals()) EXPECT_EQ(std::fabs(r) > 1e-7, name == upset) << name << " " << r;
        Set(*variable, was);
    }
    // PHIP enters the polymer fraction's activity alone.
    Set(x.PHIP, 0.7);
    EXPECT_GT(std::fabs(residuals()["QX_Eqn31"]), 1e-3);
    EXPECT_NEAR(residuals()["QX_Eqn30"], 0.0, 1e-12);
}

// The fit's key-component argument runs over the keys: its outputs start five words later per key.
TEST_F(Flash4, TheFitsKeyArgumentHoldsTheKeys) {
    auto firstOutput = [](const QX_ModelType& m) {
        for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations)
            if (e.procedure && e.name == "Loc_flash3_par") return int64_t(e.call->HostRecord().finalizedOutput);
        return int64_t(-1);
    };
    QX_PROPS_FLASH4& none = Make({});
    ASSERT_THAT(RunEquations(none).problems, IsEmpty());
    const int64_t words = firstOutput(none);
    ASSERT_GT(words, 0);
    QX_PROPS_FLASH4& two = Make({.keys = "WATER,STYRENE"});
    ASSERT_THAT(RunEquations(two).problems, IsEmpty());
    EXPECT_EQ(firstOutput(two), words + 10);
}

// ---- what the host may leave undone ---------------------------------------------------------------

// Any one reference the equations read, or the MONSET global, left unlinked: a negative status from
// the equations (and from the assignments for T, P and MONSET), NaN from a sum over it, nothing read
// through nothing. Linked again, all goes through.
TEST_F(Flash4, AnUnlinkedReferenceIsRefusedByWhatNeedsIt) {
    for (const char* name : {"CHI", "HL1", "HL2", "HLP", "HV", "KP2", "LF1", "LF2", "MWL1", "MWL2", "MWP", "P", "PHIP", "PSAT",
                             "RHOL1", "RHOL2", "RHOML1", "RHOV", "SFLOWC", "SMOMC", "T", "VF", "X1", "X2", "XP", "Y", "ZMOMC",
                             "MONSET"}) {
        SCOPED_TRACE(name);
        QX_PROPS_FLASH4& m = Make({.polymer = {"STYRENE"}, .monomers = {"BENZENE"}});
        QX_Containable& member = Child(m, name);
        auto* reference = dynamic_cast<QX_ExternalBase*>(&member);
        auto* global = dynamic_cast<QX_GlobalBase*>(&member);
        auto* referenced = reference ? reference->ExternalLink() : nullptr;
        auto* linked = global ? global->GlobalLink() : nullptr;
        if (reference) reference->HostLink(nullptr);
        else global->HostLink(nullptr);
        const std::string n = name;
        EXPECT_EQ(m.ExecuteAssignments(1, 0), n == "T" || n == "P" || n == "MONSET" ? tessel::ports::kUnresolvedReference : 0);
        EXPECT_EQ(ztv::RunSetUpEquations(m), tessel::ports::kUnresolvedReference);
        int64_t pattern[4096];
        int64_t *p = pattern, *q = pattern;
        EXPECT_EQ(ztv::RunJacPattern(m, p, q, nullptr), tessel::ports::kUnresolvedReference);
        if (n == "XP" || n == "Y") {
            EXPECT_TRUE(std::isnan(n == "XP" ? m.Sigma000000000AFF02E0() : m.Sigma000000000AFED8E0()));
        }
        if (reference) reference->HostLink(referenced);
        else global->HostLink(linked);
        EXPECT_EQ(m.ExecuteAssignments(1, 0), 0);
        EXPECT_GT(RunEquations(m).registered, 0);
    }
    // The references no equation reads may stay unlinked.
    QX_PROPS_FLASH4& m = Make({});
    for (const char* name : {"LFP", "MWC", "PARTITION", "RHOLP", "TAU_KPY", "XMA", "XMM", "XMP"})
        dynamic_cast<QX_ExternalBase&>(Child(m, name)).HostLink(nullptr);
    EXPECT_EQ(m.ExecuteAssignments(1, 0), 0);
    EXPECT_THAT(RunEquations(m).problems, IsEmpty());
    // A monomer without its vapour pressure in the enclosing model: refused, not read.
    QX_PROPS_FLASH4& short_ = Make({.monomers = {"BENZENE"}});
    QX_STRINGSET water(true);
    water.HostSetContents(ports_test::Texts({"WATER"}));
    enclosing_->PSAT.SetDim(water);
    EXPECT_EQ(ztv::RunSetUpEquations(short_), tessel::ports::kUnresolvedReference);
}

// A procedure object JacPattern cannot allocate: a negative status and none of its equations; the
// counters of a fresh flash start at 0.
TEST_F(Flash4, AProcedureThatCannotBeAllocatedFailsThePass) {
    Made<QX_PROPS_FLASH4> fresh(PROPS_FLASH4Factory());
    EXPECT_EQ(fresh->firstGroup, 0);
    EXPECT_EQ(fresh->localEqnCount, 0);
    EXPECT_EQ(fresh->patternEntryCount, 0);
    QX_PROPS_FLASH4& m = Make({.polymer = {"STYRENE"}});
    ASSERT_GT(ztv::RunSetUpEquations(m), 0);
    int64_t pattern[4096];
    int64_t *p = pattern, *q = pattern;
    ztv::FailAllocationAfter(1);
    EXPECT_LT(ztv::RunJacPattern(m, p, q, nullptr), 0);
    ztv::FailAllocationAfter(0);
    for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations) EXPECT_NE(e.name, "Equilibrium5");
}

}  // namespace
