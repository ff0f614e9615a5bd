// The two-phase flash and its variant on an enclosing model: equation counts, names, groups and
// sites under every option, the same stream on the variant's references, the assignments, and the
// refusals of what the host left unlinked.
#include <map>
#include <set>

#include "fixture.h"

using namespace properties_test;
using testing_support::Assignments;
using testing_support::RunEquations;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

extern "C" {
// Both factories hand back a base pointer that the caller has to Release. With C linkage a name
// carries no parameter types, so these declarations must match the definitions by hand.
QX_Containable* PROPS_FLASH2Factory();
QX_Containable* PROPS_FLASH2_EXTFactory();
}

namespace {

using Fractions = QX_ARRAY_S<QX_MOLEFRACTION, QX_MOLEFRACTION>;

// What an enclosing model gives the variant: its state, fractions, enthalpies, vapour density and
// weight, and efficiency type.
struct Enclosing {
    // Declared first, so it is destroyed last: each member that HostAttach ties to its address
    // goes before it does.
    QX_Containable model;
    QX_TEMPERATURE t{true};
    QX_PRESSURE p{true};
    Fractions x, y;
    QX_LIQFRACTION lf{true};
    QX_VAPFRACTION vf{true};
    QX_ENTH_MOL_LIQ hl{true};
    QX_ENTH_MOL_VAP hv{true};
    QX_DENS_MOL_VAP rhov{true};
    QX_MOLWEIGHT mwv{true};
    QX_EFFICTYPE efftype{true};
    QX_STRINGSET components{true};

    explicit Enclosing(std::initializer_list<const char*> names) {
        t.HostAttach(&model, "T");
        p.HostAttach(&model, "P");
        x.HostAttach(&model, "X");
        y.HostAttach(&model, "Y");
        lf.HostAttach(&model, "LF");
        vf.HostAttach(&model, "VF");
        hl.HostAttach(&model, "HL");
        hv.HostAttach(&model, "HV");
        rhov.HostAttach(&model, "RHOV");
        mwv.HostAttach(&model, "MWV");
        efftype.HostAttach(&model, "EFFTYPE");
        // The set gets its names before X and Y are dimensioned over it. They follow this set and
        // not the variant's component list, so the two can be made to differ, which the refusal
        // test below relies on.
        components.HostSetContents(ports_test::Texts(names));
        x.SetDim(components);
        y.SetDim(components);
    }
    // The variant's references get the addresses of these members, so this object has to outlive
    // the variant's use of them. EFFTYPE is among them, which is why Make sets the efficiency type
    // here for a variant.
    void Link(QX_PROPS_FLASH2_EXT& m) {
        m.T.HostLink(&t);
        m.P.HostLink(&p);
        m.X.HostLink(&x);
        m.Y.HostLink(&y);
        m.LF.HostLink(&lf);
        m.VF.HostLink(&vf);
        m.HL.HostLink(&hl);
        m.HV.HostLink(&hv);
        m.RHOV.HostLink(&rhov);
        m.MWV.HostLink(&mwv);
        m.EFFTYPE.HostLink(&efftype);
    }
};

// The texts stand in the order in which the tests write them in braces. Make passes them on
// unchanged, so a row may hold another letter case, an empty text or a basis that matches none,
// such as "Neither".
struct Options {
    const char* basis;
    const char* mode;
    const char* polymer;
    const char* efficiency;
    const char* damping;
};

// Builds the models under test and keeps them until the test ends. Make starts each one from a
// cleared log and a zeroed group counter, so the numbers that a test expects don't depend on the
// models made before it.
class Flash : public PropertyTest {
protected:
    void TearDown() override {
        // The models are released before enclosing_ is reset, because a variant still refers to
        // the enclosing model's members while it is being released.
        for (QX_Containable* m : made_)
            if (m) m->Release();
        made_.clear();
        enclosing_.reset();
        PropertyTest::TearDown();
    }
    // A flash (or its variant, on an enclosing model) with these components, settled, then given
    // these options.
    QX_GENERICMODEL* Make(bool variant, std::initializer_list<const char*> components, const Options& o) {
        // The log and the group counter are shared by all models. Without the reset, the second
        // model made in a test would not start at group 1, and the expected lists such as
        // "Phase_fractions 1" would fail.
        ztv::ClearLog();
        QX_ModelType::m_stLastGroup = 0;
        // The pointer goes into made_ before anything else is done with it, so TearDown releases
        // the model even when a later step throws or fails.
        made_.emplace_back(variant ? PROPS_FLASH2_EXTFactory() : PROPS_FLASH2Factory());
        auto* m = dynamic_cast<QX_GENERICMODEL*>(made_.back());
        QX_STRINGPARAMETER* efficiency;
        // The cast succeeds just for the variant, and so decides which object holds the efficiency
        // type. Linking has to come before Prepare, which returns kUnresolvedReference for a
        // variant with unlinked references.
        if (auto* ext = dynamic_cast<QX_PROPS_FLASH2_EXT*>(m)) {
            enclosing_ = std::make_unique<Enclosing>(components);
            enclosing_->Link(*ext);
            efficiency = &enclosing_->efftype;
        } else {
            efficiency = &dynamic_cast<QX_PROPS_FLASH2&>(*m).EFFTYPE;
        }
        // The options are set after this call because settling assigns defaults of its own,
        // PROPMODE among them. The check is an EXPECT because a fatal ASSERT can't be used in a
        // function that returns a value.
        EXPECT_EQ(Prepare(*m, components), 0);
        // Looks the child up by name, so one path serves both model types. A name that matches no
        // child sets nothing and reports nothing; a match that is no QX_VarParam throws
        // std::bad_cast.
        auto text = [&](const char* name, const char* value) {
            for (QX_Containable* child : m->HostChildren())
                if (child->HostName() == name) dynamic_cast<QX_VarParam&>(*child).SetFromText(QX_AttributeKind::Value, value);
        };
        text("FLASHBASIS", o.basis);
        text("PROPMODE", o.mode);
        text("POLYMERPROP", o.polymer);
        text("PROPDAMPING", o.damping);
        efficiency->SetFromText(QX_AttributeKind::Value, o.efficiency);
        return m;
    }
    std::vector<QX_Containable*> made_;
    // Stays null until Make builds a variant, and then holds the enclosing model of the latest
    // one.
    std::unique_ptr<Enclosing> enclosing_;
};

// Every flash basis, property mode and polymer option with no, one and three components: the counts
// of the registration table, the same from both passes, a program stream the checker accepts, and
// one site per call.
TEST_F(Flash, CountsUnderEveryOption) {
    // Filled over all rows and component counts, so that the comparison after the loops shows
    // whether the options between them reach every call row of the table.
    std::set<const tessel::frame::Statement*> called;   // the rows of the table met
    struct Row {
        Options options;
        // The expected count is perComponent * n + fixed. The first row with three components
        // gives 2 * 3 + 14 = 20, the length of the first list in StatementsInOrder; with no
        // components just the fixed 14 remain. An empty polymer text counts like "Yes", with 3 per
        // component where "No" has 2.
        int perComponent, fixed;
    } rows[] = {
        {{"Equation", "Rigorous", "No", "Vaporization", "Off"}, 2, 14},
        {{"equation", "RIGOROUS", "No", "Murphree", "Off"}, 2, 14},
        {{"Equation", "Rigorous", "Yes", "Vaporization", "Off"}, 3, 14},
        {{"Equation", "Rigorous", "", "Murphree", "Off"}, 3, 14},
        {{"Equation", "Local", "No", "Vaporization", "Off"}, 3, 15},
        {{"Equation", "Local", "Yes", "Murphree", "On"}, 3, 15},
        {{"SmoothEquation", "Rigorous", "No", "Vaporization", "Off"}, 2, 13},
        {{"smoothequation", "Rigorous", "Yes", "Murphree", "Off"}, 3, 13},
        {{"SmoothEquation", "", "No", "Vaporization", "On"}, 3, 14},
        {{"Procedure", "Rigorous", "No", "Vaporization", "Off"}, 3, 14},
        {{"Procedure", "Local", "Yes", "Murphree", "On"}, 3, 14},
        {{"ProcedurePH", "Rigorous", "No", "Vaporization", "Off"}, 3, 14},
        {{"ProcedurePH", "Rigorous", "Yes", "Vaporization", "Off"}, 3, 14},
        {{"ProcedurePV", "Rigorous", "No", "Vaporization", "Off"}, 3, 14},
        {{"PROCEDUREPV", "Rigorous", "Yes", "Vaporization", "Off"}, 3, 14},
        {{"ProcedureTV", "Rigorous", "No", "Vaporization", "Off"}, 3, 14},
        {{"ProcedureTV", "Rigorous", "Yes", "Vaporization", "Off"}, 3, 14},
        {{"Neither", "Rigorous", "No", "Vaporization", "Off"}, 1, 10},
        {{"", "Local", "Yes", "Murphree", "On"}, 1, 10},
    };
    for (const Row& row : rows)
        for (int n : {0, 1, 3}) {
            const Options& o = row.options;
            SCOPED_TRACE(std::string(o.basis) + "/" + o.mode + "/" + o.polymer + "/" + o.efficiency + "/" + o.damping + " n=" +
                         std::to_string(n));
            std::vector<const char*> names = {"BENZENE", "TOLUENE", "ETHANOL"};
            names.resize(size_t(n));
            QX_GENERICMODEL* m;
            // An initializer_list can't be given its length at run time, so each count needs a
            // braced list of its own. A new value of n needs a new case, or it falls to the three
            // components of the default.
            switch (n) {
            case 0: m = Make(false, {}, o); break;
            case 1: m = Make(false, {"BENZENE"}, o); break;
            default: m = Make(false, {"BENZENE", "TOLUENE", "ETHANOL"}, o); break;
            }
            const testing_support::Pass pass = RunEquations(*m);
            testing_support::ExpectCallsTabled(*m, {QX_PROPS_FLASH2::Statements::kAll}, &called);
            testing_support::ExpectWrittenAsTabled(*m, QX_PROPS_FLASH2::Statements::kAll);
            EXPECT_THAT(pass.problems, IsEmpty());
            EXPECT_EQ(pass.registered, row.perComponent * n + row.fixed);
            EXPECT_EQ(pass.written, pass.registered);
            // One site per call site, and one call site per name.
            std::map<int32_t, std::string> names_;
            // One map runs from name to site and the other from site to name. Either alone would
            // miss a fault: two names on one site pass the first, and one name on two sites passes
            // the second.
            std::map<std::string, int32_t> sites;
            for (const ztv::Equation& e : ztv::ReadPrograms(m->HostEquations()).equations) {
                // Plain equations have no call and so no site to check.
                if (!e.procedure) continue;
                EXPECT_GT(e.site, 0) << e.name;
                EXPECT_EQ(e.torn, e.name == "Loc_flash2_par" ? 1 : 0) << e.name;
                // emplace leaves an existing entry alone and returns it, so the first equation of
                // a name fixes the site and each later one is compared with it. The three
                // Proc_kvalues equations must therefore all carry one site.
                auto [s, newSite] = sites.emplace(e.name, e.site);
                EXPECT_EQ(s->second, e.site) << e.name;
                auto [n2, newName] = names_.emplace(e.site, e.name);
                EXPECT_EQ(n2->second, e.name) << e.site;
            }
        }
    EXPECT_EQ(called.size(), testing_support::CallRows(QX_PROPS_FLASH2::Statements::kAll));
}

// Names and groups in order under a few options, with three components.
TEST_F(Flash, StatementsInOrder) {
    // Each text is an equation's name, a space and its group. A call with several outputs appears
    // once per output, so Proc_flashPH stands ten times in a row with three components, and that
    // list has 3 * 3 + 14 = 23 entries.
    const struct {
        Options options;
        std::vector<std::string> equations;
    } cases[] = {
        {{"Equation", "Rigorous", "No", "Vaporization", "Off"},
         {"Phase_fractions 1", "Required_VF 2", "Enth_constraint 3", "Comp_constraint 3", "Comp_constraint 3",
          "Comp_constraint 3", "Equilibrium2 3", "Equilibrium3 3", "Equilibrium4 3", "Equilibrium5 3", "Rig_enth_mol_vap 3",
          "Rig_dens_mol_vap 3", "Rig_mole_dens_liq 3", "Rig_MW_liq 3", "Rig_MW_vap 3", "Rig_enth_mol_liq 3",
          "Rig_dens_mol_liq 3", "Rig_Equilibrium1a 3", "Rig_Equilibrium1a 3", "Rig_Equilibrium1a 3"}},
        {{"SmoothEquation", "Rigorous", "Yes", "Murphree", "Off"},
         {"Phase_fractions 1", "Required_VF 2", "Enth_constraint 3", "Comp_constraint 3", "Comp_constraint 3",
          "Comp_constraint 3", "Equilibrium2 3", "Equilibrium3 3", "Equilibrium4 3", "Rig_enth_mol_vap 3",
          "Rig_dens_mol_vap 3", "Rig_mole_dens_liq 3", "Rig_MW_liq 3", "Rig_MW_vap 3", "QX_Eqn20 3", "QX_Eqn21 3",
          "QX_Eqn22 3", "QX_Eqn22 3", "QX_Eqn22 3", "Rig_Equilibrium1b 3", "Rig_Equilibrium1b 3", "Rig_Equilibrium1b 3"}},
        {{"Equation", "Local", "No", "Murphree", "On"},
         {"Phase_fractions 1", "Required_VF 2", "Enth_constraint 3", "Comp_constraint 3", "Comp_constraint 3",
          "Comp_constraint 3", "Equilibrium2 3", "Equilibrium3 3", "Equilibrium4 3", "Equilibrium5 3", "Loc_flash2_par 3",
          "Loc_Equilibrium1b 3", "Loc_Equilibrium1b 3", "Loc_Equilibrium1b 3", "Loc_enth_mol_vap 3", "Loc_dens_mol_vap 3",
          "Loc_enth_mol_liq 3", "Loc_dens_mass_liq 3", "Loc_MW_liq1 3", "Loc_mole_dens_liq 3", "Loc_MW_vap 3",
          "Loc_kvalues1 3", "Loc_kvalues1 3", "Loc_kvalues1 3"}},
        {{"ProcedurePH", "Local", "No", "Murphree", "On"},
         {"Phase_fractions 1", "Required_VF 2", "Equilibrium3 3", "Equilibrium4 3", "Equilibrium5 3", "Proc_flashPH 3",
          "Proc_flashPH 3", "Proc_flashPH 3", "Proc_flashPH 3", "Proc_flashPH 3", "Proc_flashPH 3", "Proc_flashPH 3",
          "Proc_flashPH 3", "Proc_flashPH 3", "Proc_flashPH 3", "Proc_dens_mol_liq 3", "Proc_kvalues 3", "Proc_kvalues 3",
          "Proc_kvalues 3", "Proc_dens_mol_vap 3", "Proc_mole_dens_liq 3", "Proc_MW_liq 3", "Proc_MW_vap 3"}},
        {{"Procedure", "Rigorous", "Yes", "Vaporization", "Off"},
         {"Phase_fractions 1", "Required_VF 2", "Equilibrium3 3", "Equilibrium4 3", "Equilibrium5 3", "Enth_constraint 3",
          "Proc_flashPol 3", "Proc_flashPol 3", "Proc_flashPol 3", "Proc_flashPol 3", "Proc_flashPol 3", "Proc_flashPol 3",
          "Proc_flashPol 3", "Proc_flashPol 3", "Proc_flashPol 3", "Proc_dens_mol_liqPol 3", "Proc_kvaluesPol 3",
          "Proc_kvaluesPol 3", "Proc_kvaluesPol 3", "Proc_dens_mol_vap 3", "Proc_mole_dens_liq 3", "Proc_MW_liq 3",
          "Proc_MW_vap 3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.options.basis) + "/" + c.options.mode);
        QX_GENERICMODEL* m = Make(false, {"BENZENE", "TOLUENE", "ETHANOL"}, c.options);
        // The result is not needed here, but the run is: it writes the equations that ReadPrograms
        // then reads back.
        RunEquations(*m);
        std::vector<std::string> seen;
        for (const ztv::Equation& e : ztv::ReadPrograms(m->HostEquations()).equations)
            seen.push_back(e.name + " " + std::to_string(e.group));
        // The match is on order as well as content, so moving a statement in the model fails here
        // even where the counts above still hold.
        EXPECT_THAT(seen, ElementsAreArray(c.equations));
    }
}

// The variant writes the flash's stream: the same names, groups, programs and counts, with the
// enclosing model's members where the flash has its own, and its efficiency type.
TEST_F(Flash, TheVariantWritesTheSameStreamOnItsReferences) {
    // Each element names its type because a range-for can't deduce one from nested braces alone.
    for (const Options& o : {Options{"Equation", "Rigorous", "No", "Vaporization", "Off"},
                             Options{"Equation", "Rigorous", "No", "Murphree", "Off"},
                             Options{"SmoothEquation", "Local", "No", "Vaporization", "On"},
                             Options{"Procedure", "Rigorous", "No", "Vaporization", "Off"},
                             Options{"ProcedureTV", "Rigorous", "Yes", "Vaporization", "Off"}}) {
        SCOPED_TRACE(std::string(o.basis) + "/" + o.efficiency);
        // The flash is run and its results are copied out before the variant is made, since Make
        // resets the log and the group counter that both models share.
        QX_GENERICMODEL* flash = Make(false, {"BENZENE", "TOLUENE"}, o);
        const testing_support::Pass own = RunEquations(*flash);
        const std::vector<std::string> flashPrograms = testing_support::ProgramTexts(*flash);
        QX_GENERICMODEL* variant = Make(true, {"BENZENE", "TOLUENE"}, o);
        const testing_support::Pass other = RunEquations(*variant);
        EXPECT_THAT(other.problems, IsEmpty());
        EXPECT_EQ(other.registered, own.registered);
        EXPECT_EQ(other.patternEntries, own.patternEntries);
        // Paths name the enclosing model's members through its T, P, X... directly under its root.
        EXPECT_EQ(testing_support::ProgramTexts(*variant), flashPrograms);
        // Equal texts can't tell whose members are meant, as the paths read the same in both
        // models. The addresses of the tokens can: they must be the enclosing model's VF and LF.
        const ztv::Programs programs = ztv::ReadPrograms(variant->HostEquations());
        const ztv::Equation& first = programs.equations.at(0);   // 1 = VF + LF
        EXPECT_EQ(first.program.tokens.at(3)->var(), &enclosing_->vf);
        EXPECT_EQ(first.program.tokens.at(4)->var(), &enclosing_->lf);
    }
}

TEST_F(Flash, AssignmentsOfBothTypes) {
    QX_GENERICMODEL* m = Make(false, {"A", "B", "C", "D"}, {"Equation", "Rigorous", "No", "Vaporization", "Off"});
    (void)m;
    ASSERT_EQ(Settle(*m), 0);
    const std::vector<std::string> all = Assignments();
    std::vector<std::string> numbers;
    // Keeps what follows the last '@', so "VFR.LOWER=-1@21" gives "21". For a text without '@',
    // rfind gives npos, adding 1 wraps to 0, and the whole text goes in and fails the comparison.
    for (const std::string& a : all) numbers.push_back(a.substr(a.rfind('@') + 1));
    // 1 to 17, the three even splits, the VFR bounds, EFF, YIN and RESID per component, 28 to 30.
    std::vector<std::string> expected;
    for (int k = 1; k <= 17; ++k) expected.push_back(std::to_string(k));
    // Each number stands four times in a row, once per component, before the next begins: 18 for A
    // to D, then 19. Along with the single ones that makes 17 + 12 + 2 + 20 + 3 = 54 assignments.
    for (int k : {18, 19, 20}) expected.insert(expected.end(), 4, std::to_string(k));
    expected.insert(expected.end(), {"21", "22"});
    for (int k : {23, 24, 25, 26, 27}) expected.insert(expected.end(), 4, std::to_string(k));
    expected.insert(expected.end(), {"28", "29", "30"});
    EXPECT_THAT(numbers, ElementsAreArray(expected));
    EXPECT_THAT(ports_test::AssignmentsTo("VFR"), ElementsAre("VFR.LOWER=-1@21", "VFR.UPPER=2@22"));
    EXPECT_THAT(ports_test::AssignmentsTo("EFF(\"A\")"), ElementsAre("EFF(\"A\").SPEC=spec:4@23", "EFF(\"A\").VALUE=1.0@24"));
    EXPECT_THAT(ports_test::AssignmentsTo("RESID(\"D\")"), ElementsAre("RESID(\"D\").SPEC=spec:4@26", "RESID(\"D\").VALUE=0.0@27"));
    // With four components the even split is 1 / 4 = 0.25; changing the component list above
    // changes this value and the repeats of four.
    EXPECT_THAT(ports_test::AssignmentsTo("YIN(\"B\")"), ElementsAre("YIN(\"B\").VALUE=0.25@25"));
    auto& flash = dynamic_cast<QX_PROPS_FLASH2&>(*m);
    EXPECT_DOUBLE_EQ(flash.Sigma000000000AD18600(), 1.0);
    EXPECT_DOUBLE_EQ(flash.Sigma000000000AD18680(), 1.0);

    // A polymer switch reading "Yes" makes the mode rigorous, as number 31.
    Fix(flash.POLYMERPROP, "YES");
    ASSERT_EQ(Settle(*m), 0);
    // PROPMODE already held "Rigorous", so its value alone would not show that the switch acted.
    // The second assignment, after the default numbered 9, does.
    EXPECT_THAT(ports_test::AssignmentsTo("PROPMODE"), ElementsAre("PROPMODE.VALUE=\"Rigorous\"@9", "PROPMODE.VALUE=\"Rigorous\"@31"));

    // The variant: 26 numbers, no composition of its own, the enclosing model's bounds.
    QX_GENERICMODEL* v = Make(true, {"A", "B"}, {"Equation", "Rigorous", "No", "Vaporization", "Off"});
    ASSERT_EQ(Settle(*v), 0);
    EXPECT_THAT(ports_test::AssignmentsTo("Z"), IsEmpty());
    EXPECT_THAT(ports_test::AssignmentsTo("VALIDPHASES"), ElementsAre("VALIDPHASES.VALUE=\"Vapor-Liquid\"@13"));
    // The bounds are read from the enclosing model's own variables because the variant's T and P
    // are just references to them.
    EXPECT_EQ(enclosing_->t.Lower(), -253.15);
    EXPECT_EQ(enclosing_->p.Upper(), 500.0);
    // The efficiency type belongs to the enclosing model, so settling the variant must leave it
    // unassigned.
    EXPECT_THAT(ports_test::AssignmentsTo("EFFTYPE"), IsEmpty());
    EXPECT_EQ(Assignments().back(), "SEGMENTS.VALUE={}@25");
}

// What the host left unlinked, or an enclosing composition without one of the components: a
// negative status, nothing read through nothing; and the flash's own refusal of its base.
TEST_F(Flash, UnlinkedReferencesAndMissingElementsAreRefused) {
    // Made straight from the factory because Make would link the references, and stored first so
    // that TearDown releases it.
    made_.push_back(PROPS_FLASH2_EXTFactory());
    auto& unlinked = dynamic_cast<QX_PROPS_FLASH2_EXT&>(*made_.back());
    EXPECT_EQ(Prepare(unlinked, {"A"}), tessel::ports::kUnresolvedReference);
    // Called although Prepare has already failed, to show that writing the equations makes the
    // refusal by itself.
    EXPECT_EQ(ztv::RunSetUpEquations(unlinked), tessel::ports::kUnresolvedReference);
    EXPECT_EQ(unlinked.Sigma000000000ACFDDC0(), 0.0);

    QX_GENERICMODEL* m = Make(true, {"A", "B"}, {"Equation", "Rigorous", "No", "Vaporization", "Off"});
    // The variant now counts three components while the linked X and Y have no element for "C".
    // All references are linked here, so the refusal comes from the missing element and not from a
    // missing link.
    ports_test::SetComponents(m->m_ComponentList, {"A", "B", "C"});   // the enclosing X and Y stay at A, B
    m->SetDims();
    EXPECT_EQ(ztv::RunSetUpEquations(*m), tessel::ports::kUnresolvedReference);
    // Just the returned status is checked; what the buffer holds after the refused call is not
    // read.
    int64_t pattern[1024];
    int64_t *p = pattern, *q = pattern;
    EXPECT_EQ(ztv::RunJacPattern(*m, p, q, nullptr), tessel::ports::kUnresolvedReference);
}

}  // namespace
