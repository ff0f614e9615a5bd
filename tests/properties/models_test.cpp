// The property models' members, assignments and equations: names, groups, site identifiers, torn
// flags and counts in every branch, and their refusals.
#include <functional>
#include <set>
#include <span>

#include "fixture.h"

using namespace properties_test;
using testing_support::Assignments;
using testing_support::Registrations;
using testing_support::RunEquations;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

extern "C" {
// The tests build their models through these rather than by constructor, as that is how the host's
// base pointer is obtained. A failed allocation comes back as null, so the table tests assert on
// the pointer before using it.
QX_Containable* PROPS_VAPORFactory();
QX_Containable* PROPS_LIQUIDFactory();
QX_Containable* PROPS_SOLIDFactory();
QX_Containable* PROPS_LIQUID_EXTFactory();
QX_Containable* PROPS_VAP_ENTRFactory();
QX_Containable* PROPS_LIQ_ENTRFactory();
QX_Containable* PROPS_ENTRFactory();
QX_Containable* PROPS_DEW2Factory();
QX_Containable* PROPS_BUB2Factory();
}

namespace {

// Fixture for the property models. It adds to the base fixture one enclosing model, which the
// liquid model with references needs as the owner of its T, P and X; the other models never touch
// it.
class Models : public PropertyTest {
protected:
    void TearDown() override {
        // Reset here so that the enclosing members are destroyed before the base fixture's own
        // teardown. Left to the destructor, they would live until after it. The models made in a
        // test body are locals, so they have gone out of scope by now.
        enclosing_.reset();
        PropertyTest::TearDown();
    }

    // What an enclosing model gives the liquid model with references: its T, P and X.
    struct Enclosing {
        // Declared first, hence destroyed last: the members below are attached to its address and
        // must not outlive it. For the same reason an Enclosing has to stay where it was built,
        // which holding it through a pointer ensures.
        QX_Containable model;
        QX_TEMPERATURE t{true};
        QX_PRESSURE p{true};
        // Indexed by component name. Its elements come from the names given to the constructor,
        // not from the component list of the model that refers to it, so the two can be made to
        // disagree.
        QX_ARRAY_S<QX_MOLEFRACTION, QX_MOLEFRACTION> x;
        QX_STRINGSET components{true};
        explicit Enclosing(std::initializer_list<const char*> names) {
            t.HostAttach(&model, "T");
            p.HostAttach(&model, "P");
            x.HostAttach(&model, "X");
            // The set is filled before x is dimensioned over it, so that x gets an element per
            // name: {"A", "B"} gives a Count() of 2. In the other order x would be sized over an
            // empty set.
            components.HostSetContents(ports_test::Texts(names));
            x.SetDim(components);
        }
    };
    // Must run before Prepare, whose assignments write bounds and fractions through these links;
    // without them it returns kUnresolvedReference. The names are those of the enclosing X, and
    // leaving out one of the model's components provokes the refusal tested at the end.
    void Link(QX_PROPS_LIQUID_EXT& m, std::initializer_list<const char*> names) {
        // A second call destroys the earlier Enclosing, so a model linked by the first call must
        // not be run afterwards. In the table tests the previous model has left its scope by then.
        enclosing_ = std::make_unique<Enclosing>(names);
        m.T.HostLink(&enclosing_->t);
        m.P.HostLink(&enclosing_->p);
        m.X.HostLink(&enclosing_->x);
    }
    std::unique_ptr<Enclosing> enclosing_;
};

// One row of the branch table: a model type, the option texts that choose the branch, and the
// equations expected from it with three components.
struct Case {
    const char* name;
    QX_Containable* (*factory)();
    // Applied after the assignments have run, so they steer the equations and leave the assigned
    // values out of it. An empty list leaves the defaults, the rigorous mode without polymers.
    std::vector<std::pair<const char*, const char*>> texts;   // option values when the equations are built
    // Order counts. An entry with two fields, such as "Rig_dens_mass_liq 1", is an equation the
    // model writes itself rather than a property call, so it has no site and no torn flag.
    std::vector<std::string> equations;                        // "name group site torn"
};

const std::vector<Case>& Cases() {
    // The rows pin how the texts are read. The mode is tested first: any text other than
    // "rigorous" in any case, even "" or "x", is local, and then POLYMERPROP "Yes" changes
    // nothing. In the rigorous mode a POLYMERPROP of "anything" already selects the polymer
    // equations. The solid model ignores the mode. With components A, B and C the dew and bubble
    // rows hold three Equilibrium1 and three K-value equations, and those K-value calls share one
    // site because they come from one statement run per component.
    static const std::vector<Case> cases = {
        {"vapour rigorous", PROPS_VAPORFactory, {},
         {"Rig_enth_mol_vap 1 181875728 0", "Rig_dens_mol_vap 1 181880544 0", "Rig_molweight 2 181877072 0"}},
        {"vapour polymer", PROPS_VAPORFactory, {{"PROPMODE", "rigorous"}, {"POLYMERPROP", "yes"}},
         {"QX_Eqn3 1 181876288 0", "QX_Eqn4 1 181880656 0", "Rig_molweight 2 181877072 0"}},
        {"vapour local", PROPS_VAPORFactory, {{"PROPMODE", "LOCAL"}, {"POLYMERPROP", "Yes"}},
         {"Loc_vapor_par 1 181881216 1", "Loc_enth_mol_vap 1 181881888 0", "Loc_dens_mol_vap 1 181876400 0",
          "Rig_molweight 2 181877072 0"}},
        {"vapour, an empty mode is local", PROPS_VAPORFactory, {{"PROPMODE", ""}},
         {"Loc_vapor_par 1 181881216 1", "Loc_enth_mol_vap 1 181881888 0", "Loc_dens_mol_vap 1 181876400 0",
          "Rig_molweight 2 181877072 0"}},
        {"liquid rigorous", PROPS_LIQUIDFactory, {},
         {"Rig_enth_mol_liq 1 181868896 0", "Rig_dens_mol_liq 1 181874496 0", "Rig_molweight 1 181872816 0",
          "Rig_dens_mass_liq 1"}},
        {"liquid polymer", PROPS_LIQUIDFactory, {{"POLYMERPROP", "anything"}},
         {"QX_Eqn3 1 181873712 0", "QX_Eqn4 1 181873040 0", "Rig_molweight 1 181872816 0", "Rig_dens_mass_liq 1"}},
        {"liquid local", PROPS_LIQUIDFactory, {{"PROPMODE", "Local"}},
         {"Loc_Params 1 181870240 1", "Loc_enth_mol_liq 1 181871360 0", "Loc_dens_mass_liq 1 181870352 0",
          "Loc_molweight 1 181871472 0", "Loc_dens_mol_liq 1"}},
        {"solid, whatever the mode", PROPS_SOLIDFactory, {{"PROPMODE", "Local"}},
         {"Rig_enth_mol_sol 1 181874608 0", "Rig_dens_mol_sol 2 181869792 0", "Rig_molweight 3 181871248 0"}},
        {"liquid on references, rigorous", PROPS_LIQUID_EXTFactory, {},
         {"Rig_enth_mol_liq 1 181871136 0", "Rig_dens_mol_liq 1 181869344 0", "Rig_molweight 1 181869008 0",
          "Rig_dens_mass_liq 1"}},
        {"liquid on references, polymer", PROPS_LIQUID_EXTFactory, {{"POLYMERPROP", "Yes"}},
         {"QX_Eqn3 1 181875504 0", "QX_Eqn4 1 181875616 0", "Rig_molweight 1 181869008 0", "Rig_dens_mass_liq 1"}},
        {"liquid on references, local", PROPS_LIQUID_EXTFactory, {{"PROPMODE", "Local"}},
         {"Loc_Params 1 181869120 1", "Loc_enth_mol_liq 1 181871920 0", "Loc_dens_mass_liq 1 181869232 0",
          "Loc_molweight 1 181872032 0", "Loc_dens_mol_liq 1"}},
        // The entropy level's group follows the vapour model's two.
        {"vapour with entropy, rigorous", PROPS_VAP_ENTRFactory, {},
         {"Rig_enth_mol_vap 1 181875728 0", "Rig_dens_mol_vap 1 181880544 0", "Rig_molweight 2 181877072 0",
          "Rig_entr_mol_vap 3 181878752 0"}},
        {"vapour with entropy, polymer", PROPS_VAP_ENTRFactory, {{"POLYMERPROP", "Yes"}},
         {"QX_Eqn3 1 181876288 0", "QX_Eqn4 1 181880656 0", "Rig_molweight 2 181877072 0",
          "Rig_entr_mol_vap 3 181878752 0"}},
        {"vapour with entropy, local", PROPS_VAP_ENTRFactory, {{"PROPMODE", "Local"}},
         {"Loc_vapor_par 1 181881216 1", "Loc_enth_mol_vap 1 181881888 0", "Loc_dens_mol_vap 1 181876400 0",
          "Rig_molweight 2 181877072 0", "Loc_entr_par 3 181878864 1", "Loc_entr_mol_vap 3 181876624 0"}},
        {"liquid with entropy, rigorous", PROPS_LIQ_ENTRFactory, {},
         {"Rig_enth_mol_liq 1 181880096 0", "Rig_dens_mol_liq 1 181876736 0", "Rig_entr_mol_liq 1 181877968 0",
          "Rig_molweight 1 181879872 0", "Rig_dens_mass_liq 1"}},
        {"liquid with entropy, polymer", PROPS_LIQ_ENTRFactory, {{"POLYMERPROP", "Yes"}},
         {"QX_Eqn4 1 181877520 0", "QX_Eqn5 1 181875840 0", "QX_Eqn6 1 181882672 0", "Rig_molweight 1 181879872 0",
          "Rig_dens_mass_liq 1"}},
        {"liquid with entropy, local", PROPS_LIQ_ENTRFactory, {{"PROPMODE", "Local"}},
         {"Loc_Params 1 181882560 1", "Loc_entr_par 1 181881664 1", "Loc_enth_mol_liq 1 181878640 0",
          "Loc_dens_mass_liq 1 181881104 0", "Loc_molweight 1 181876960 0", "Loc_dens_mol_liq 1",
          "Loc_entr_mol_liq 1 181877744 0"}},
        {"entropy, vapour only", PROPS_ENTRFactory, {{"VALIDPHASES", "Vapor-Only"}}, {"Rig_entr_mol_vap 1 184029840 0"}},
        {"entropy, vapour only, local", PROPS_ENTRFactory, {{"VALIDPHASES", "vapor-only"}, {"PROPMODE", "Local"}},
         {"Local_Property_Params 1 184031408 1", "Local_Entropy 1 184028048 0"}},
        {"entropy, liquid only", PROPS_ENTRFactory, {{"VALIDPHASES", "Liquid-Only"}}, {"Rig_entr_mol_liq 1 184030848 0"}},
        {"entropy, liquid only, local", PROPS_ENTRFactory, {{"VALIDPHASES", "Liquid-Only"}, {"PROPMODE", "x"}},
         {"Local_Property_Params 1 184028720 1", "Local_Entropy 1 184031744 0"}},
        {"entropy, vapour and liquid", PROPS_ENTRFactory, {{"VALIDPHASES", "VAPOR-LIQUID"}},
         {"Rig_entr_mol_vap 1 184034208 0", "Rig_entr_mol_liq 1 184028944 0", "Molar_Entropy 1"}},
        {"entropy, vapour and liquid, local", PROPS_ENTRFactory, {{"VALIDPHASES", "Vapor-Liquid"}, {"PROPMODE", "Local"}},
         {"Local_Property_Params_v 1 184032864 1", "Local_Entropy_v 1 184027488 0",
          "Local_Property_Params_l 1 184032976 1", "Local_Entropy_l 1 184031520 0", "Molar_Entropy 1"}},
        {"entropy, free water", PROPS_ENTRFactory, {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}},
         {"Rig_entr_mol_vap 1 184029056 0", "Rig_entr_mol_liq1 1 184033088 0", "Rig_entr_mol_liq2 1 184030736 0",
          "Molar_Entropy 1"}},
        {"entropy, free water, local", PROPS_ENTRFactory, {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}, {"PROPMODE", "Local"}},
         {"Local_Property_Params_v 1 184029168 1", "Local_Entropy_v 1 184029280 0",
          "Local_Property_Params_l1 1 184027712 1", "Local_Entropy_l1 1 184032192 0",
          "Local_Property_Params_l2 1 184032304 1", "Local_Entropy_l2 1 184029952 0", "Molar_Entropy 1"}},
        {"entropy, two liquids", PROPS_ENTRFactory, {{"VALIDPHASES", "Vapor-Liquid-Liquid"}},
         {"Rig_entr_mol_vap 1 184027824 0", "Rig_entr_mol_liq1 1 184030176 0", "Rig_entr_mol_liq2 1 184034432 0",
          "Molar_Entropy 1"}},
        {"entropy, two liquids, local", PROPS_ENTRFactory, {{"VALIDPHASES", "Vapor-Liquid-Liquid"}, {"PROPMODE", "Local"}},
         {"Local_Property_Params_v 1 184030288 1", "Local_Entropy_v 1 184032640 0",
          "Local_Property_Params_l1 1 184033200 1", "Local_Entropy_l1 1 184033312 0",
          "Local_Property_Params_l2 1 184027600 1", "Local_Entropy_l2 1 184033760 0", "Molar_Entropy 1"}},
        // Kept as it is: a text that names no case adds nothing, and says nothing.
        {"entropy, no case", PROPS_ENTRFactory, {{"VALIDPHASES", "Liquid-FreeWater"}}, {}},
        {"entropy, the default", PROPS_ENTRFactory, {}, {}},
        {"dew point, rigorous", PROPS_DEW2Factory, {},
         {"Equilibrium1 1", "Equilibrium1 1", "Equilibrium1 1", "Equilibrium2 2", "Rig_enth_mol_vap 3 184041040 0",
          "Rig_dens_mol_vap 3 184035104 0", "Rig_dens_mol_liq 3 184035440 0", "Rig_mole_dens_liq 3",
          "Rig_enth_mol_liq1 3 184039696 0", "Rig_kvalues 3 184038240 0", "Rig_kvalues 3 184038240 0",
          "Rig_kvalues 3 184038240 0", "Rig_molweight1 3 184037904 0", "Rig_molweight2 3 184035328 0"}},
        {"dew point, local", PROPS_DEW2Factory, {{"PROPMODE", "local"}},
         {"Equilibrium1 1", "Equilibrium1 1", "Equilibrium1 1", "Equilibrium2 2", "Local_flash2_par 3 184035776 1",
          "Local_enth_mol_vap 3 184038800 0", "Local_dens_mol_vap 3 184036000 0", "Local_enth_mol_liq1 3 184039024 0",
          "Local_dens_mass_liq1 3 184038688 0", "Loc_mole_dens_liq 3", "Local_molewt_liq1 3 184037568 0",
          "Local_molewt_vap 3 184036336 0", "Local_kvalues1 3 184036448 0", "Local_kvalues1 3 184036448 0",
          "Local_kvalues1 3 184036448 0"}},
        {"bubble point, rigorous", PROPS_BUB2Factory, {},
         {"Equilibrium1 1", "Equilibrium1 1", "Equilibrium1 1", "Equilibrium2 2", "Rig_enth_mol_vap 3 184040144 0",
          "Rig_dens_mol_vap 3 184035216 0", "Rig_dens_mol_liq 3 184041376 0", "Rig_mole_dens_liq 3",
          "Rig_enth_mol_liq1 3 184041600 0", "Rig_kvalues 3 184037792 0", "Rig_kvalues 3 184037792 0",
          "Rig_kvalues 3 184037792 0", "Rig_molweight1 3 184040368 0", "Rig_molweight2 3 184037120 0"}},
        {"bubble point, local", PROPS_BUB2Factory, {{"PROPMODE", "Local"}},
         {"Equilibrium1 1", "Equilibrium1 1", "Equilibrium1 1", "Equilibrium2 2", "Local_flash2_par 3 184040816 1",
          "Local_enth_mol_vap 3 184041264 0", "Local_dens_mol_vap 3 184040704 0", "Local_enth_mol_liq1 3 184038016 0",
          "Local_dens_mass_liq1 3 184040928 0", "Loc_mole_dens_liq 3", "Local_molewt_liq1 3 184040592 0",
          "Local_molewt_vap 3 184038464 0", "Local_kvalues1 3 184038576 0", "Local_kvalues1 3 184038576 0",
          "Local_kvalues1 3 184038576 0"}},
    };
    return cases;
}

// Every type and branch: the equations in order with their groups, sites and torn flags, the
// count both passes report, and a program stream the checker accepts.
TEST_F(Models, EveryBranchRegistersTheCallsOfItsTable) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        // Cleared before the model is made, so that the log read below holds this case's entries
        // and none from the case before.
        ztv::ClearLog();
        // The last group number is static and carries over from model to model. Reset to 0, the
        // groups start at 1 as the table states; otherwise a second case would continue from the
        // first one's last group.
        QX_ModelType::m_stLastGroup = 0;
        Made<QX_GENERICMODEL> m(c.factory());
        ASSERT_NE(m.object, nullptr);
        // The cast succeeds for the model with references and leaves the others unlinked. The
        // enclosing X gets the same three names as the component list, so that no element is
        // missing.
        if (auto* ext = dynamic_cast<QX_PROPS_LIQUID_EXT*>(m.object)) Link(*ext, {"A", "B", "C"});
        ASSERT_EQ(Prepare(*m, {"A", "B", "C"}), 0);
        // Set after Prepare because its assignments give PROPMODE and POLYMERPROP their default
        // texts, which would replace values set earlier.
        for (const auto& [member, text] : c.texts) Member(*m, member).SetFromText(QX_AttributeKind::Value, text);
        const testing_support::Pass pass = RunEquations(*m);
        // Checked ahead of the list, so that a program stream the checker rejects is reported as
        // such and not just as a wrong equation.
        EXPECT_THAT(pass.problems, IsEmpty());
        EXPECT_THAT(Equations(*m), ElementsAreArray(c.equations));
        EXPECT_EQ(pass.registered, int(c.equations.size()));
        EXPECT_EQ(pass.written, int(c.equations.size()));
    }
}


// The property models' calls are the rows of their types' tables: each under its row's name (or
// number), with its site id, torn flag and mode, and every row called in some branch.
TEST_F(Models, CallsAreTheRowsOfTheirTables) {
    using Rows = std::span<const tessel::frame::Statement>;
    using Texts = std::vector<std::pair<const char*, const char*>>;
    // The default (rigorous), polymer and local branches, which between them reach the rows of the
    // vapour and liquid types' tables.
    const std::vector<Texts> branches = {{}, {{"POLYMERPROP", "Yes"}}, {{"PROPMODE", "Local"}}};
    std::vector<Texts> phases;
    // Five phase texts by two modes make ten branches. The default VALIDPHASES is not among them,
    // as it names no case and would call nothing.
    for (const char* valid : {"Vapor-Only", "Liquid-Only", "Vapor-Liquid", "Vapor-Liquid-FreeWater", "Vapor-Liquid-Liquid"})
        for (const char* mode : {"Rigorous", "Local"}) phases.push_back({{"VALIDPHASES", valid}, {"PROPMODE", mode}});
    const struct {
        const char* name;
        QX_Containable* (*factory)();
        std::vector<Rows> tables;   // the base's first
        // A branch is a list of texts, so {{}} is a single branch with nothing set, while {} would
        // be no branch at all and leave the set of called rows empty.
        std::vector<Texts> branches;
    } types[] = {
        {"PROPS_VAPOR", PROPS_VAPORFactory, {QX_PROPS_VAPOR::Statements::kAll}, branches},
        {"PROPS_LIQUID", PROPS_LIQUIDFactory, {QX_PROPS_LIQUID::Statements::kAll}, branches},
        {"PROPS_LIQUID_EXT", PROPS_LIQUID_EXTFactory, {QX_PROPS_LIQUID_EXT::Statements::kAll}, branches},
        {"PROPS_LIQ_ENTR", PROPS_LIQ_ENTRFactory, {QX_PROPS_LIQ_ENTR::Statements::kAll}, branches},
        {"PROPS_SOLID", PROPS_SOLIDFactory, {QX_PROPS_SOLID::Statements::kAll}, {{}}},
        {"PROPS_VAP_ENTR", PROPS_VAP_ENTRFactory, {QX_PROPS_VAPOR::Statements::kAll, QX_PROPS_VAP_ENTR::Statements::kAll}, branches},
        {"PROPS_ENTR", PROPS_ENTRFactory, {QX_PROPS_ENTR::Statements::kAll}, phases},
        {"PROPS_DEW2", PROPS_DEW2Factory, {QX_PROPS_DEW2::Statements::kAll}, {{}, {{"PROPMODE", "Local"}}}},
        {"PROPS_BUB2", PROPS_BUB2Factory, {QX_PROPS_BUB2::Statements::kAll}, {{}, {{"PROPMODE", "Local"}}}},
    };
    for (const auto& t : types) {
        // Collects row addresses over all the type's branches. Being a set, it counts a row once
        // though several branches call it, as Rig_molweight is called in both the rigorous and the
        // polymer branch.
        std::set<const tessel::frame::Statement*> called;
        size_t rows = 0;
        // Summed over the tables, since the vapour model with entropy runs its base's calls and
        // its own. The same sum is the target for the set's size at the end.
        for (Rows table : t.tables) rows += testing_support::CallRows(table);
        for (const Texts& texts : t.branches) {
            ztv::ClearLog();
            QX_ModelType::m_stLastGroup = 0;
            Made<QX_GENERICMODEL> m(t.factory());
            ASSERT_NE(m.object, nullptr);
            // Names the type and its option texts, for example "PROPS_SOLID" alone or
            // "PROPS_LIQUID PROPMODE=Local", so that a failure points to its branch.
            std::string trace = t.name;
            for (const auto& [member, text] : texts) trace += std::string(" ") + member + "=" + text;
            SCOPED_TRACE(trace);
            if (auto* ext = dynamic_cast<QX_PROPS_LIQUID_EXT*>(m.object)) Link(*ext, {"A", "B"});
            ASSERT_EQ(Prepare(*m, {"A", "B"}), 0);
            for (const auto& [member, text] : texts) Member(*m, member).SetFromText(QX_AttributeKind::Value, text);
            EXPECT_THAT(RunEquations(*m).problems, IsEmpty());
            // Given both levels' tables at once, because a call from the base's code matches a row
            // in the base's table and would be unknown to the derived one.
            testing_support::ExpectCallsTabled(*m, t.tables, &called);
            // This check takes one table, so it is left out for the vapour model with entropy,
            // whose equations are spread over two.
            if (t.tables.size() == 1) testing_support::ExpectWrittenAsTabled(*m, t.tables.front());
        }
        // Compared after the last branch because a single mode does not reach the whole table: the
        // rigorous branch calls no Loc_ row. A row that no branch calls leaves the set smaller
        // than the count.
        EXPECT_EQ(called.size(), rows);
    }
}

// The members in order: the links, then the model's own; descriptions only where given.
TEST_F(Models, MembersRegisterInDeclarationOrder) {
    // These five sit directly after the component list in each model, ahead of its own members, at
    // positions 1 to 5 of the registrations.
    const std::vector<std::string> links = {"|GLOBALPROPMODE|Global property mode|0|-", "|P_MAX|Pressure upper limit (bar)|0|-",
                                            "|P_MIN|Pressure lower limit (bar)|0|-", "|T_MAX|Temperature upper limit (C)|0|-",
                                            "|T_MIN|Temperature lower limit (C)|0|-"};
    // Builds a full expectation from the model's own members. A bare name is expanded to a row
    // without a description, "T" to "|T|~|0|-"; a text that already holds a '|' is taken as a
    // complete row.
    auto with = [&](std::vector<std::string> own) {
        std::vector<std::string> all = {"|ComponentList|Component list|0|-"};
        all.insert(all.end(), links.begin(), links.end());
        for (std::string& name : own) all.push_back(name.find('|') == std::string::npos ? "|" + name + "|~|0|-" : name);
        return all;
    };
    const std::string mode = "|PROPMODE|Property calculation method|0|-";
    // The entropy and bubble point models describe the same member differently from the vapour and
    // liquid ones, hence two rows for PROPMODE.
    const std::string physical = "|PROPMODE|Physical property calculation method|0|-";
    const struct {
        QX_Containable* (*factory)();
        std::vector<std::string> members;
    } cases[] = {
        {PROPS_VAPORFactory, with({mode, "T", "P", "Y", "H", "RHO", "MW", "DSID", "POLYMERPROP", "SEGMENTS", "ZMOMC", "SFLOWC", "SMOMC"})},
        {PROPS_LIQUID_EXTFactory, with({"P", "T", "X", mode, "H", "RHO", "MW", "RHOM", "DSID", "POLYMERPROP", "SEGMENTS", "ZMOMC",
                                        "SFLOWC", "SMOMC"})},
        {PROPS_VAP_ENTRFactory, with({mode, "T", "P", "Y", "H", "RHO", "MW", "DSID", "POLYMERPROP", "SEGMENTS", "ZMOMC", "SFLOWC",
                                      "SMOMC", "S", "DSID_ENTR"})},
        {PROPS_LIQ_ENTRFactory, with({mode, "T", "P", "X", "H", "RHO", "MW", "S", "RHOM", "DSID", "DSID_ENTR", "POLYMERPROP",
                                      "SEGMENTS", "ZMOMC", "SFLOWC", "SMOMC"})},
        {PROPS_ENTRFactory, with({"VALIDPHASES", physical, "T", "P", "Y", "X", "X1", "X2", "VF", "LF", "LF1", "LF2", "SV", "SL", "SL1",
                                  "SL2", "S", "DSIDV", "DSIDL1", "DSIDL2"})},
        {PROPS_BUB2Factory, with({physical, "T", "P", "X", "Y", "HALF", "HL", "HV", "RHOL", "RHOV", "MWL", "MWV", "K", "RHOML", "DSID"})},
    };
    for (const auto& c : cases) {
        // Members register while the model is being made, so the log is cleared just before the
        // factory runs, and Prepare is not needed to read them.
        ztv::ClearLog();
        Made<QX_GENERICMODEL> m(c.factory());
        EXPECT_THAT(Registrations(), ElementsAreArray(c.members)) << m->QX_DefaultDESCRIPTION();
        // Position 0 is the component list, so the links start at 1. They must be registered by
        // the shared global base and not by the model's own class.
        for (int i = 1; i <= 5; ++i) EXPECT_EQ(ztv::Recorder().registrations[size_t(i)].registrar, "QX_GlobalBase");
    }
}

TEST_F(Models, IdentitiesAnswerTheirOwnTextInAnyCaseAndTheirBasesOnly) {
    Made<QX_PROPS_VAP_ENTR> vapour(PROPS_VAP_ENTRFactory());
    // The letters' case differs from the model's own text but the tab before the version is kept,
    // as it is part of the identity.
    EXPECT_TRUE(vapour->ContainerDerivesFrom("model props_vap_entr\tV12"));
    // The vapour model with entropy is built on the vapour model, so it answers to that text too.
    // The liquid ones below share equation names with PROPS_LIQUID but do not derive from it, and
    // must say no.
    EXPECT_TRUE(vapour->ContainerDerivesFrom("MODEL PROPS_VAPOR\tv12"));
    Made<QX_PROPS_LIQ_ENTR> liquid(PROPS_LIQ_ENTRFactory());
    EXPECT_FALSE(liquid->ContainerDerivesFrom("Model PROPS_LIQUID\tV12"));
    Made<QX_PROPS_LIQUID_EXT> ext(PROPS_LIQUID_EXTFactory());
    EXPECT_FALSE(ext->ContainerDerivesFrom("Model PROPS_LIQUID\tV12"));
    EXPECT_STREQ(ext->QX_DefaultDESCRIPTION(), "Model PROPS_LIQUID_EXT\tV12");
    Made<QX_PROPS_DEW2> dew(PROPS_DEW2Factory());
    EXPECT_FALSE(dew->ContainerDerivesFrom("Model PROPS_BUB2\tV12"));
    // With allocation made to fail, the factory has to answer null instead of letting an exception
    // out through its C interface.
    ztv::FailAllocationAfter(1);
    EXPECT_EQ(PROPS_SOLIDFactory(), nullptr);
}

TEST_F(Models, AssignmentsSetTheLimitsTheModeAndAnEvenComposition) {
    Made<QX_PROPS_VAPOR> m(PROPS_VAPORFactory());
    ASSERT_EQ(Prepare(*m, {"A", "B", "C", "D"}), 0);
    // The number after '@' is the assignment's own, so the four fractions, each 1 / 4 = 0.25,
    // share @11. The order matters: the global limits and mode (@1 to @5) are set first, as
    // PROPMODE at @6 and the T and P bounds at @7 to @10 take their values from them.
    EXPECT_THAT(Assignments(), ElementsAre("GLOBALPROPMODE.VALUE=\"Rigorous\"@1", "P_MAX.VALUE=500.0@2", "P_MIN.VALUE=1e-05@3",
                                           "T_MAX.VALUE=9726.85@4", "T_MIN.VALUE=-253.15@5", "PROPMODE.VALUE=\"Rigorous\"@6",
                                           "T.LOWER=-253.15@7", "T.UPPER=9726.85@8", "P.LOWER=1e-05@9", "P.UPPER=500.0@10",
                                           "Y(\"A\").VALUE=0.25@11", "Y(\"B\").VALUE=0.25@11", "Y(\"C\").VALUE=0.25@11",
                                           "Y(\"D\").VALUE=0.25@11", "POLYMERPROP.VALUE=\"No\"@12", "SEGMENTS.VALUE={}@13"));

    // The global's mode is the model's; a polymer switch reading "Yes" forces the rigorous one.
    Made<QX_PROPS_LIQ_ENTR> polymer(PROPS_LIQ_ENTRFactory());
    LinkGlobals(*polymer);
    Global<QX_PROPERTYMODE>("GLOBALPROPMODE").SetFromText(QX_AttributeKind::Value, "Local");
    // Fixed, so that the default "Rigorous" assigned at @1 does not replace the "Local" just set.
    // The polymer switch is fixed below for the same reason, against its "No" at @12.
    Global<QX_PROPERTYMODE>("GLOBALPROPMODE").FixAttribute(QX_AttributeKind::Value);
    Fix(polymer->POLYMERPROP, "yes");
    // The segment names arrive as an option of the component list. The model's SEGMENTS takes them
    // at @13, and its segment arrays are sized by them, which is why SFLOWC has two elements
    // below.
    polymer->m_ComponentList.Options().HostSetOption("SEGMENTS", ports_test::Texts({"S1", "S2"}));
    ASSERT_EQ(Prepare(*polymer, {}), 0);
    const std::vector<std::string> own = ports_test::AssignmentsTo("PROPMODE");
    // PROPMODE is written twice: @6 copies the global "Local", then @14 overrides it because the
    // switch reads "yes". The later one wins, so the first equation below is a polymer one.
    EXPECT_THAT(own, ElementsAre("PROPMODE.VALUE=\"Local\"@6", "PROPMODE.VALUE=\"Rigorous\"@14"));
    EXPECT_THAT(ports_test::AssignmentsTo("SEGMENTS"), ElementsAre("SEGMENTS.VALUE={S1,S2}@13"));
    EXPECT_THAT(ports_test::AssignmentsTo("X"), IsEmpty());   // no components, no division
    EXPECT_EQ(polymer->SFLOWC.Count(), 2);
    RunEquations(*polymer);
    EXPECT_THAT(Equations(*polymer)[0], "QX_Eqn4 1 181877520 0");
}

TEST_F(Models, FurtherCompositionsAndTheFixedHalfTakeTheNextNumbers) {
    Made<QX_PROPS_ENTR> entropy(PROPS_ENTRFactory());
    ASSERT_EQ(Prepare(*entropy, {"A", "B"}), 0);
    const std::vector<std::string> all = Assignments();
    // Skips the ten assignments before the compositions, @1 to @10: five globals, the mode and two
    // bounds each for T and P. With two components each fraction is 1 / 2, and each composition
    // takes a number of its own.
    EXPECT_THAT(std::vector(all.begin() + 10, all.end()),
                ElementsAre("Y(\"A\").VALUE=0.5@11", "Y(\"B\").VALUE=0.5@11", "X(\"A\").VALUE=0.5@12", "X(\"B\").VALUE=0.5@12",
                            "X1(\"A\").VALUE=0.5@13", "X1(\"B\").VALUE=0.5@13", "X2(\"A\").VALUE=0.5@14",
                            "X2(\"B\").VALUE=0.5@14"));
    Made<QX_PROPS_DEW2> dew(PROPS_DEW2Factory());
    ASSERT_EQ(Prepare(*dew, {"A", "B", "C", "D"}), 0);
    EXPECT_THAT(ports_test::AssignmentsTo("HALF"), ElementsAre("HALF.VALUE=0.5@13", "HALF.SPEC=spec:4@14"));
    // The four even fractions of 0.25 add up to 1.
    EXPECT_DOUBLE_EQ(dew->Sigma000000000AFEC720(), 1.0);
    Made<QX_PROPS_BUB2> bubble(PROPS_BUB2Factory());
    // Called before Prepare on purpose: the sum must cope with arrays that have no elements yet.
    EXPECT_EQ(bubble->Sigma000000000AFEA5E0(), 0.0);   // no components
    ASSERT_EQ(Prepare(*bubble, {"A", "B", "C"}), 0);
    // Moves one fraction off the even 1/3, to show that the sum reads current values and does not
    // assume a total of 1: 0.5 + 1/3 + 1/3.
    bubble->Y("A").SetCurrentValue(0.5);
    EXPECT_DOUBLE_EQ(bubble->Sigma000000000AFEA5E0(), 0.5 + 2.0 / 3.0);
}

// Without components the closure sums nothing and every array argument is empty.
TEST_F(Models, AnEmptyComponentListWritesTheClosureAlone) {
    Made<QX_PROPS_DEW2> dew(PROPS_DEW2Factory());
    ASSERT_EQ(Prepare(*dew, {}), 0);
    const testing_support::Pass pass = RunEquations(*dew);
    EXPECT_THAT(pass.problems, IsEmpty());
    const std::vector<std::string> programs = testing_support::ProgramTexts(*dew);
    // A fatal check, since the next line reads the first program.
    ASSERT_FALSE(programs.empty());
    // The constant -1.0 stands with an empty sum list: the closure is still written, with nothing
    // to add to it.
    EXPECT_EQ(programs[0], "Equilibrium2@0: Add -1.0 SumList EndList");
    // With three components the same branch has 14 equations. Three Equilibrium1 and three K-value
    // calls are written per component, so with none of them 14 - 6 = 8 remain.
    EXPECT_EQ(pass.registered, 8);   // six scalar calls, the closure and the density identity
}

// Each level keeps its own group base, equation count and pattern entries.
TEST_F(Models, TheEntropyLevelCountsOnlyItsOwn) {
    Made<QX_PROPS_VAP_ENTR> m(PROPS_VAP_ENTRFactory());
    ASSERT_EQ(Prepare(*m, {"A", "B"}), 0);
    Fix(m->PROPMODE, "Local");
    // Starts from 10 instead of 0 so that a level's stored base can be told from a zero that was
    // never set.
    QX_ModelType::m_stLastGroup = 10;
    const testing_support::Pass pass = RunEquations(*m, 10);
    // Four local vapour equations and two entropy ones, the parameters and the entropy itself.
    EXPECT_EQ(pass.registered, 6);
    // Both levels have members called firstGroup, localEqnCount and patternEntryCount, and the
    // derived ones hide the base's. The reference is what reaches the vapour level's.
    QX_PROPS_VAPOR& base = *m;
    EXPECT_EQ(base.firstGroup, 10);
    EXPECT_EQ(base.localEqnCount, 4);
    // The vapour level uses two groups, 11 and 12, so the entropy level starts from 12 and its
    // equations fall in group 13.
    EXPECT_EQ(m->firstGroup, 12);
    EXPECT_EQ(m->localEqnCount, 2);
    EXPECT_GT(m->patternEntryCount, 0);
    EXPECT_GT(base.patternEntryCount, m->patternEntryCount);
    // The two levels' pattern entries must add up to what the pass reports, so that neither counts
    // the other's.
    EXPECT_EQ(base.patternEntryCount + m->patternEntryCount, pass.patternEntries);

    // A refusal of the generic base comes back unchanged from both passes, with nothing written.
    stratum::TestHooks().setUpEquations = -7;
    stratum::TestHooks().jacPattern = -7;
    ztv::ClearLog();
    int64_t pattern[64];
    // The pass advances these cursors as it writes entries. After a refusal p must still point to
    // the start of the buffer.
    int64_t *p = pattern, *q = pattern;
    EXPECT_EQ(ztv::RunSetUpEquations(*m), -7);
    EXPECT_EQ(ztv::RunJacPattern(*m, p, q, nullptr), -7);
    EXPECT_EQ(p, pattern);
    EXPECT_TRUE(m->HostEquations().writing.empty() || ztv::ReadPrograms(m->HostEquations()).equations.empty());
}

// What the host left unlinked, or an enclosing composition without one of the components: a
// negative status from the operation that meets it, nothing read through nothing.
TEST_F(Models, UnlinkedMembersAndMissingElementsAreRefused) {
    // Prepared by hand, as this model is to have no links to the globals. SetDims has to come
    // before the assignments so that X has an element to receive its value.
    Made<QX_PROPS_SOLID> solid(PROPS_SOLIDFactory());
    ports_test::SetComponents(solid->m_ComponentList, {"A"});
    solid->SetDims();
    // The refusal does not stop the remaining assignments: the limits cannot be read, yet X is
    // still set at @11, to 1 / 1 for the one component.
    EXPECT_EQ(solid->ExecuteAssignments(1, 0), tessel::ports::kUnresolvedReference);
    EXPECT_THAT(ports_test::AssignmentsTo("X"), ElementsAre("X(\"A\").VALUE=1.0@11"));   // what needs no link is made

    // The globals are there but Link was not called, so T, P and X refer to nothing. The
    // assignments and the equations must each refuse by themselves.
    Made<QX_PROPS_LIQUID_EXT> unlinked(PROPS_LIQUID_EXTFactory());
    ASSERT_EQ(Prepare(*unlinked, {"A"}), tessel::ports::kUnresolvedReference);
    EXPECT_EQ(ztv::RunSetUpEquations(*unlinked), tessel::ports::kUnresolvedReference);

    Made<QX_PROPS_LIQUID_EXT> short_(PROPS_LIQUID_EXTFactory());
    // The enclosing X has two elements while the model is prepared with three components, so "C"
    // is the one without a match.
    Link(*short_, {"A", "B"});
    ASSERT_EQ(Prepare(*short_, {"A", "B", "C"}), tessel::ports::kUnresolvedReference);
    EXPECT_EQ(enclosing_->x.Count(), 2);   // the enclosing model's X is its own to size
    EXPECT_EQ(ztv::RunSetUpEquations(*short_), tessel::ports::kUnresolvedReference);
    int64_t pattern[256];
    int64_t *p = pattern, *q = pattern;
    EXPECT_EQ(ztv::RunJacPattern(*short_, p, q, nullptr), tessel::ports::kUnresolvedReference);
    // Refused before any call registers, in every branch (rigorous, polymer, local), the missing
    // component named.
    auto refused = [&] {
        return testing_support::Refusal(*short_, tessel::ports::kUnresolvedReference, "PROPS_LIQUID_EXT",
                                        "X has no element \"C\"");
    };
    EXPECT_THAT(refused(), IsEmpty());
    short_->POLYMERPROP.SetFromText(QX_AttributeKind::Value, "Yes");
    EXPECT_THAT(refused(), IsEmpty());
    // Switched back so that the last call differs from the first in the mode alone.
    short_->POLYMERPROP.SetFromText(QX_AttributeKind::Value, "No");
    short_->PROPMODE.SetFromText(QX_AttributeKind::Value, "Local");
    EXPECT_THAT(refused(), IsEmpty());

    // Linked with every component: the bounds and fractions land on the enclosing model's members.
    Made<QX_PROPS_LIQUID_EXT> linked(PROPS_LIQUID_EXTFactory());
    // Replaces the enclosing model that short_ was linked to, now with all three components.
    Link(*linked, {"A", "B", "C"});
    ASSERT_EQ(Prepare(*linked, {"A", "B", "C"}), 0);
    EXPECT_THAT(ports_test::AssignmentsTo("T."), ElementsAre("T.LOWER=-253.15@7", "T.UPPER=9726.85@8"));
    // Read from the enclosing model's array, not through the linked one, to show that the value
    // was stored there. Exact equality holds because both sides are the same division.
    EXPECT_EQ(enclosing_->x("B").v(), 1.0 / 3.0);
}

}  // namespace
