// The free-water flash with entropies: members, assignments, the statements of every option
// combination with water among the components, absent, alone or named otherwise, a few programs and
// nonzero lists, and the refusals of what the host left unlinked or could not allocate.
#include <cstring>
#include <memory>
#include <set>
#include <sstream>

#include "fixture.h"

using namespace properties_test;
using testing_support::Assignments, testing_support::Registrations, testing_support::RegistrationCalls;
using testing_support::RunEquations, ::testing::ElementsAre, ::testing::ElementsAreArray, ::testing::IsEmpty;

// The factory is declared by hand with C linkage, so the name and signature here must match its
// definition. Each test wraps the new model in Made, either directly or through Make.
extern "C" QX_Containable* PROPS_FLASH2W_ENTRFactory();

namespace {

// The status expected when a global the flash depends on has no host link.
// RefusalsComeBackAsNegativeStatuses compares settling, the counting pass and the pattern pass
// with it.
constexpr int32_t kUnresolved = tessel::ports::kUnresolvedReference;

// What a statement repeats over: once, each component, the water component, each other component.
enum class Loop { Once, Components, Water, NonWater };

// One statement site: its ordinal, name and, for a call, its site identifier, torn flag and outputs
// ('s' a scalar, 'a' an array over the components).
struct Site {
    // Counted from 1 and equal to the row's position in kSites plus one; Expected indexes by it
    // and checks the match. It identifies a site where the name cannot: Equilibrium5 stands at 9,
    // 13 and 63, and Enth_constraint at 5, 69, 72 and 75.
    int ordinal;
    const char* name;
    // Zero marks an equation written out as a program, which Expected lists by name and group
    // alone. A nonzero value marks a procedure call, listed once per output with this identifier.
    int32_t id = 0;
    // One letter per output argument, in argument order, so a letter's position is the number in
    // the label. "ss" gives [1] and [2]; "a" over three components gives [1_1], [1_2] and [1_3],
    // and over no components gives nothing.
    const char* outputs = "";
    // How often the whole statement is written, apart from any array among its outputs.
    // Loc_Equilibrium1a is a scalar call repeated per component, whereas Rig_Equilibrium1a is one
    // call with an array output; both come to n equations.
    Loop loop = Loop::Once;
    // Printed between the identifier and the label, so a site with the wrong flag fails the
    // comparison of statements. Loc_flash2w_par is the one row that sets it.
    int torn = 0;
};

// Every site of the type, in ordinal order, whichever branch holds it.
const std::vector<Site> kSites = {
    {1, "Phase_fractions"}, {2, "Required_VF"}, {3, "Entr_constraint"}, {4, "QX_Eqn4"}, {5, "Enth_constraint"},
    {6, "Mole_fractions", 0, "", Loop::Components}, {7, "Equilibrium3"}, {8, "Equilibrium4"},
    {9, "Equilibrium5", 184128512, "s"}, {10, "Equilibrium6", 184130080, "s"}, {11, "Equilibrium7", 184133216, "s"},
    {12, "Equilibrium8"}, {13, "Equilibrium5"}, {14, "Equilibrium6"}, {15, "Equilibrium7"},
    {16, "FW_Constraint", 0, "", Loop::NonWater},
    // rigorous
    {17, "Rig_dens_mol_vap", 184129632, "s"}, {18, "Rig_mole_dens_liq1"}, {19, "Rig_mole_dens_liq2"},
    {20, "Rig_MW_liq1", 184131760, "s"}, {21, "Rig_MW_vap", 184131088, "s"}, {22, "Rig_enth_mol_vap", 184129072, "s"},
    {23, "Rig_dens_mol_liq2", 184133104, "s"}, {24, "Rig_enth_mol_liq2", 184133552, "s"},
    {25, "Rig_entr_mol_vap", 184127952, "s"}, {26, "Rig_entr_mol_liq2", 184131872, "s"},
    {27, "Rig_dens_mol_liq1", 184131200, "s"}, {28, "Rig_enth_mol_liq1", 184131984, "s"},
    {29, "Rig_kvalues1", 184129520, "a"}, {30, "Rig_kvalues2", 184133440, "ss"}, {31, "Rig_entr_mol_liq1", 184129744, "s"},
    {32, "Rig_Equilibrium1a", 184128064, "a"}, {33, "Rig_Equilibrium2a", 0, "", Loop::Water},
    {34, "Rig_Equilibrium1b", 184131424, "a"}, {35, "Rig_Equilibrium2b", 0, "", Loop::Water},
    {36, "QX_Eqn36", 184133328, "s"}, {37, "QX_Eqn37", 184134224, "s"}, {38, "QX_Eqn38", 184128736, "a"},
    {39, "QX_Eqn39", 184130304, "ss"}, {40, "QX_Eqn40", 184132768, "s"}, {41, "QX_Eqn41", 0, "", Loop::Components},
    {42, "QX_Eqn42", 0, "", Loop::Water}, {43, "QX_Eqn43", 0, "", Loop::Components}, {44, "QX_Eqn44", 0, "", Loop::Water},
    // local
    {45, "Loc_Equilibrium1a", 184132320, "s", Loop::Components}, {46, "Loc_Equilibrium2a", 0, "", Loop::Water},
    {47, "Loc_Equilibrium1b", 184133664, "s", Loop::Components}, {48, "Loc_Equilibrium2b", 0, "", Loop::Water},
    {49, "Loc_flash2w_par", 184133888, "s", Loop::Once, 1}, {50, "Loc_enth_mol_vap", 184134000, "s"},
    {51, "Loc_dens_mol_vap", 184134112, "s"}, {52, "Loc_enth_mol_liq1", 184133776, "s"},
    {53, "Loc_dens_mass_liq1", 184130192, "s"}, {54, "Loc_molewt_liq1", 184129296, "s"}, {55, "Loc_mole_dens_liq1"},
    {56, "Loc_enth_mol_liq2", 184130416, "s"}, {57, "Loc_dens_mass_liq2", 184130528, "s"}, {58, "Loc_mole_dens_liq2"},
    {59, "Loc_molewt_vap", 184134336, "s"}, {60, "Loc_kvalues1", 184129408, "a"}, {61, "Loc_K1W", 0, "", Loop::Water},
    {62, "Loc_kvalues2", 184134448, "s"},
    // procedure bases
    {63, "Equilibrium5", 184130864, "s"}, {64, "Equilibrium6", 184134560, "s"}, {65, "Equilibrium7", 184130640, "s"},
    {66, "Equilibrium8"}, {67, "Proc_flashPH", 184131312, "ssaaassss"}, {68, "Proc_flashPHPol", 184131536, "ssaaassss"},
    {69, "Enth_constraint"}, {70, "Proc_flashPV", 184134784, "saaassss"}, {71, "Proc_flashPVPol", 184132544, "saaassss"},
    {72, "Enth_constraint"}, {73, "Proc_flashTV", 184128288, "saaassss"}, {74, "Proc_flashTVPol", 184132880, "saaassss"},
    {75, "Enth_constraint"}, {76, "Proc_flash", 184137808, "aaasssss"}, {77, "Proc_flashPol", 184139824, "aaasssss"},
    {78, "Proc_dens_mol_vap", 184139936, "s"}, {79, "Proc_dens_mol_liq2", 184141280, "s"}, {80, "Proc_mole_dens_liq1"},
    {81, "Proc_mole_dens_liq2"}, {82, "Proc_MW_liq1", 184140832, "s"}, {83, "Proc_MW_vap", 184135904, "s"},
    {84, "Proc_entr_mol_vap", 184136016, "s"}, {85, "Proc_entr_mol_liq2", 184137136, "s"},
    {86, "Proc_dens_mol_liq1", 184138256, "s"}, {87, "Proc_kvalues1", 184140048, "a"}, {88, "Proc_kvalues2", 184140160, "ss"},
    {89, "Proc_entr_mol_liq1", 184137920, "s"}, {90, "QX_Eqn90", 184136464, "s"}, {91, "QX_Eqn91", 184140944, "a"},
    {92, "QX_Eqn92", 184136576, "ss"}, {93, "QX_Eqn93", 184137696, "s"},
};

// The texts Make writes into the flash's option members. Ordinals reads the same texts to predict
// the statements, so the spelling must be exact here: its comparisons are case-sensitive.
struct Options {
    const char* basis;
    const char* mode;
    const char* polymer;
    const char* efficiency;
    const char* damping = "Off";
};

// A two-way choice: a text other than "Vaporization" counts as Murphree in Ordinals.
bool Vaporization(const Options& o) { return std::strcmp(o.efficiency, "Vaporization") == 0; }
// True when the plain property routines are expected; a text other than "No" selects the polymer
// sites, QX_Eqn36 to QX_Eqn44 or QX_Eqn90 to QX_Eqn93, and the flash calls ending in Pol.
bool Plain(const Options& o) { return std::strcmp(o.polymer, "No") == 0; }

// The ordinals of the statements under the options, in order.
std::string Ordinals(const Options& o) {
    // Copied into a string so that the comparisons below are of text; comparing two const char
    // pointers would compare addresses.
    const std::string basis = o.basis;
    // Both equation bases share 1-8 and 16. "Equation" gets its phase factors from the calls 9-11
    // and adds equation 12, while "SmoothEquation" writes three equations, 13-15, with no
    // counterpart to 12. That is why its count is one lower in CountsForNComponents.
    if (basis == "Equation" || basis == "SmoothEquation") {
        const std::string head = basis == "Equation" ? "1-12,16," : "1-8,13-16,";
        // The local branch returns before the polymer flag is looked at, so "Yes" and "No" give
        // the same statements here. Only the efficiency type matters: 45 and 46, or 47 and 48.
        if (std::strcmp(o.mode, "Rigorous") != 0) return head + (Vaporization(o) ? "45,46," : "47,48,") + "49-62";
        if (Plain(o)) return head + "17-31," + (Vaporization(o) ? "32,33" : "34,35");
        // The polymer branch keeps 17-26. Sites 36-40 then take the place of 27-31, and 41-44 that
        // of 32-35, with the same output shapes, so the equation count does not change.
        return head + "17-26,36-40," + (Vaporization(o) ? "41,42" : "43,44");
    }
    // For each basis, the plain list and then the polymer one. The enthalpy balance has a separate
    // site in front of the P-V, T-V and plain flash calls; the P-H entries have none, and their
    // call returns one more scalar instead. Each text ends in a comma because it is pasted between
    // two others.
    const std::map<std::string, std::pair<std::string, std::string>> flash = {
        {"ProcedurePH", {"67,", "68,"}}, {"ProcedurePV", {"69,70,", "69,71,"}}, {"ProcedureTV", {"72,73,", "72,74,"}},
        {"Procedure", {"75,76,", "75,77,"}}};
    // A basis outside the map, such as "Neither", adds no flash call but still gets the rest of
    // the procedure branch. The property mode is not consulted for these bases, so "Local" and
    // "Rigorous" expect the same statements.
    const auto at = flash.find(basis);
    const std::string call = at == flash.end() ? "" : Plain(o) ? at->second.first : at->second.second;
    return "1-4,63-66," + call + "78-85," + (Plain(o) ? "86-89" : "90-93");
}

// The components and the text WATERID holds.
struct Components {
    // Used in the trace messages only; the flash sees just the names and the water text.
    const char* name;
    // The order matters: an element's place in this list, counted from 1, is the second number in
    // an array label such as [1_2].
    std::vector<const char*> names;
    // Need not be the name of a listed component, nor spelt like it. With no match, the water
    // loops run zero times and the non-water loop covers the whole list.
    const char* waterId = "Water";
};

const std::vector<Components> kComponents = {
    {"water among three", {"Benzene", "Water", "Toluene"}},
    {"no water", {"Benzene", "Toluene"}},
    {"water alone", {"Water"}},
    {"no components", {}},
    {"WATERID naming another component", {"Benzene", "Water", "Toluene"}, "Toluene"},
    // The host's sets match names without regard to case; the list's own spelling keys the arrays.
    {"WATERID in capitals", {"Benzene", "Water", "Toluene"}, "WATER"},
};

// The equations the sites stand for, as Equations(m, true) writes them, from group g0 on.
std::vector<std::string> Expected(const std::string& ordinals, const Components& c, int g0) {
    // n sizes both the component loops and the array outputs; with n at 0 the sites that depend on
    // it leave no lines.
    const int n = int(c.names.size());
    int water = 0;
    // Counts the components that match the water text, ignoring case. "WATER" against "Water"
    // gives 1, the row naming Toluene also gives 1 but for Toluene, and the list without water
    // gives 0.
    for (const char* name : c.names) water += KWValue::CompareCI(name, c.waterId) == 0;
    std::vector<std::string> out;
    auto add = [&](int ordinal) {
        // at() throws for an ordinal beyond the table instead of reading past it, and the check
        // that follows catches a row inserted or dropped out of order.
        const Site& s = kSites.at(size_t(ordinal - 1));
        EXPECT_EQ(s.ordinal, ordinal);
        // The first four sites each have a group to themselves, and every site from the fifth on
        // shares one. With g0 at 100, Phase_fractions is in 101, QX_Eqn4 in 104, and both
        // Enth_constraint and Rig_dens_mol_vap in 105.
        const std::string head = std::string(s.name) + " " + std::to_string(g0 + std::min(ordinal, 5));
        const int times = s.loop == Loop::Once ? 1 : s.loop == Loop::Components ? n : s.loop == Loop::Water ? water : n - water;
        // Repeats of one site give identical lines, since the component is not part of the text.
        // Loc_Equilibrium1a over three components is expected as three equal lines ending in [1].
        for (int k = 0; k < times; ++k) {
            // A plain equation adds just its head; its empty outputs then end the inner loop at
            // once, so no call line follows.
            if (!s.id) out.push_back(head);
            const std::string call = head + " " + std::to_string(s.id) + " " + std::to_string(s.torn) + " [";
            // j is the argument number in the label, and the loop stops at the terminator of
            // outputs. In group 105, Equilibrium5 at site 9 becomes "Equilibrium5 105 184128512 0
            // [1]".
            for (int j = 1; s.outputs[j - 1]; ++j) {
                if (s.outputs[j - 1] == 's') out.push_back(call + std::to_string(j) + "]");
                else
                    for (int e = 1; e <= n; ++e) out.push_back(call + std::to_string(j) + "_" + std::to_string(e) + "]");
            }
        }
    };
    // Reads lists such as "1-12,16,17-31,32,33" in the order given. A trailing comma is harmless,
    // but a doubled one would hand std::stoi an empty text and throw, so the pieces joined in
    // Ordinals must each carry exactly one separator.
    std::istringstream in(ordinals);
    for (std::string range; std::getline(in, range, ',');) {
        const size_t dash = range.find('-');
        const int first = std::stoi(range.substr(0, dash));
        // A piece without a dash is a range of one: "16" gives first and last both 16.
        const int last = dash == std::string::npos ? first : std::stoi(range.substr(dash + 1));
        for (int k = first; k <= last; ++k) add(k);
    }
    return out;
}

// The mode a call is built with: the phase-factor calls 20, the flash routines 100, the local fit
// 10, every other call 0.
int ModeOf(const std::string& name) {
    // Called only for equations that come from a procedure. The names Equilibrium5 to Equilibrium7
    // also belong to the smoothed equations 13-15, which have no call and so no mode to compare.
    if (name == "Loc_flash2w_par") return 10;
    if (name == "Equilibrium5" || name == "Equilibrium6" || name == "Equilibrium7") return 20;
    return name.starts_with("Proc_flash") ? 100 : 0;
}

QX_VarParam& Element(QX_Containable& m, const char* array, const char* component) {
    // The reference form of dynamic_cast throws if the member is not an array. The later steps are
    // unchecked: the component must be in the flash's list, and the array must be one whose
    // elements are QX_VarParam, as Y, X1 and X2 are.
    return static_cast<QX_VarParam&>(*dynamic_cast<QX_BASE_S&>(Child(m, array)).Find(component));
}

// Keeps alive the flashes a test builds through Make, so a test can hold references to several at
// a time.
class FreeWaterEntropy : public PropertyTest {
protected:
    // The flashes are destroyed before the base's teardown. Left in made_, they would live until
    // the fixture itself is destroyed, after that teardown has already run.
    void TearDown() override {
        made_.clear();
        PropertyTest::TearDown();
    }
    // The flash with its globals linked and WATERID set, settled over the components, then given the
    // options.
    QX_PROPS_FLASH2W_ENTR& Make(const Components& c, const Options& o) {
        ztv::ClearLog();
        // Held through unique_ptr because the vector moves its elements as it grows; only the
        // pointers move, and references returned earlier still hold.
        made_.push_back(std::make_unique<Made<QX_PROPS_FLASH2W_ENTR>>(PROPS_FLASH2W_ENTRFactory()));
        QX_PROPS_FLASH2W_ENTR& m = **made_.back();
        LinkGlobals(m);
        // Fixed before Prepare, which runs the global's own assignment of "Water". A fixed value
        // outlasts that assignment, as T_MIN shows in the Assignments test, so the water loops see
        // the text chosen here.
        Fix(Global<QX_STRINGPARAMETER>("WATERID"), c.waterId);
        // EXPECT and not ASSERT, because an ASSERT returns without a value and cannot be used in a
        // function that returns a reference.
        EXPECT_EQ(Prepare(m, c.names), 0);
        // The five options go in after Prepare, whose numbered assignments give these same members
        // their defaults. The order also lets "Local" be combined with polymer "Yes": the
        // assignment that forces the rigorous mode has had its turn by then.
        m.FLASHBASIS.SetFromText(QX_AttributeKind::Value, o.basis);
        m.PROPMODE.SetFromText(QX_AttributeKind::Value, o.mode);
        m.PROPDAMPING.SetFromText(QX_AttributeKind::Value, o.damping);
        m.POLYMERPROP.SetFromText(QX_AttributeKind::Value, o.polymer);
        m.EFFTYPE.SetFromText(QX_AttributeKind::Value, o.efficiency);
        return m;
    }
    std::vector<std::unique_ptr<Made<QX_PROPS_FLASH2W_ENTR>>> made_;
};

// Registered members, in order, with their descriptions ("~" where there is none).
TEST_F(FreeWaterEntropy, MembersIdentityAndSums) {
    const std::vector<std::pair<const char*, const char*>> described = {
        {"GLOBALFLASHBASIS", "Global flash calculation method"},
        {"GLOBALFLASHSMOOTHTOL", "Global tolerance for SmoothEquation flash"},
        {"GLOBALPROPDAMPING", "Flag for damping local property coefficients"},
        {"GLOBALPROPMODE", "Global property mode"},
        {"P_MAX", "Pressure upper limit (bar)"},
        {"P_MIN", "Pressure lower limit (bar)"},
        {"T_MAX", "Temperature upper limit (C)"},
        {"T_MIN", "Temperature lower limit (C)"},
        {"WATERID", "Water component ID"},
        {"PROPMODE", "Property calculation method"},
        {"EFFTYPE", "Efficiency type"},
        {"FLASHBASIS", "Basis for solving flash"},
        {"PROPDAMPING", "Local property damping flag"},
        {"FLASHSMOOTHTOL", "Tolerance for SmoothEquation Flash"},
        {"EFF1", "Liquid 1 component efficiency"},
        {"EFF2", "Liquid 2 component efficiency"},
    };
    // The order of registration, with the globals first. The registrar check below relies on
    // exactly ten of them, GLOBALFLASHBASIS to WATERID, standing ahead of PROPMODE.
    const char* const order[] = {
        "GLOBALFLASHBASIS", "GLOBALFLASHSMOOTHTOL", "GLOBALPROPDAMPING", "GLOBALPROPMODE", "MWW", "P_MAX", "P_MIN", "T_MAX",
        "T_MIN", "WATERID", "PROPMODE", "EFFTYPE", "FLASHBASIS", "RIGOR", "PROPDAMPING", "FLASHSMOOTHTOL", "T", "P", "X1",
        "X2", "Y", "Z", "LF1", "LF2", "VF", "VFR", "S", "SL1", "SL2", "SV", "H", "HL1", "HL2", "HV", "RHOL1", "RHOL2", "RHOV",
        "MWL1", "MWL2", "MWV", "EFF1", "EFF2", "YIN", "RESID", "K1", "K1W", "K2W", "RHOML1", "RHOML2", "VFACTOR",
        "L1FACTOR", "L2FACTOR", "ZFACTOR", "DSID", "DSID_ENTR_VAP", "DSID_ENTR_LIQ1", "DSID_ENTR_WAT", "POLYMERPROP",
        "SEGMENTS", "ZMOMC", "SFLOWC", "SMOMC"};
    ASSERT_EQ(std::size(order), 62u);
    ASSERT_EQ(described.size(), 16u);
    std::vector<std::string> expected = {"|ComponentList|Component list|0|-"};
    for (const char* name : order) {
        // Looked up by text, since equal literals need not share an address. A member that is not
        // in the described list, such as MWW, is expected with "~".
        const auto d = std::ranges::find_if(described, [&](const auto& p) { return std::strcmp(p.first, name) == 0; });
        expected.push_back("|" + std::string(name) + "|" + (d == described.end() ? "~" : d->second) + "|0|-");
    }
    ztv::ClearLog();
    Made<QX_PROPS_FLASH2W_ENTR> m(PROPS_FLASH2W_ENTRFactory());
    EXPECT_THAT(Registrations(), ElementsAreArray(expected));
    const auto& registrations = ztv::Recorder().registrations;
    // The 62 names above and ComponentList, which is registered first and takes index 0. The loop
    // starts at 1 for that reason, and indices 1 to 10 are the globals.
    ASSERT_EQ(registrations.size(), 63u);
    for (size_t i = 1; i < registrations.size(); ++i)
        EXPECT_EQ(registrations[i].registrar, i <= 10 ? "QX_GlobalBase" : "QX_Type") << registrations[i].name;

    EXPECT_STREQ(m->QX_ContainerId(), "Model PROPS_FLASH2W_ENTR\tV12");
    // The identity matches without regard to case. The two types with similar names must be
    // refused, so a match on a shared beginning would fail here.
    EXPECT_TRUE(m->ContainerDerivesFrom("model props_flash2w_entr\tv12"));
    EXPECT_FALSE(m->ContainerDerivesFrom("Model PROPS_FLASH2W\tV12"));
    EXPECT_FALSE(m->ContainerDerivesFrom("Model PROPS_FLASH2_ENTR\tV12"));

    // With no components each sum has nothing to add and must come back as 0.
    QX_PROPS_FLASH2W_ENTR& empty = Make({"none", {}}, {"Equation", "Rigorous", "No", "Vaporization"});
    EXPECT_EQ(empty.Sigma000000000AF21100() + empty.Sigma000000000AF218C0() + empty.Sigma000000000AF219C0() +
                  empty.Sigma000000000AF21C80(),
              0.0);
    QX_PROPS_FLASH2W_ENTR& f = Make(kComponents[0], {"Equation", "Rigorous", "No", "Vaporization"});
    // Each array gets its own power of ten, so a sum shows which array it read: Y holds 0.1, 0.2
    // and 0.3 and gives 0.6, X1 gives 1 + 2 + 3 = 6, and X2 gives 10 + 20 + 30 = 60. Two of the
    // four sums read Y.
    double k = 1.0;
    for (const char* c : kComponents[0].names) {
        Set(Element(f, "Y", c), 0.1 * k);
        Set(Element(f, "X1", c), 1.0 * k);
        Set(Element(f, "X2", c), 10.0 * k);
        k += 1.0;
    }
    EXPECT_DOUBLE_EQ(f.Sigma000000000AF21100(), 60.0);
    EXPECT_DOUBLE_EQ(f.Sigma000000000AF218C0(), 0.6);
    EXPECT_DOUBLE_EQ(f.Sigma000000000AF219C0(), 6.0);
    EXPECT_DOUBLE_EQ(f.Sigma000000000AF21C80(), 0.6);
}

// Every assignment in number order, the copies taking what the host holds for the globals; without
// components no loop assigns anything; POLYMERPROP reading "Yes" forces the rigorous mode last.
TEST_F(FreeWaterEntropy, Assignments) {
    ztv::ClearLog();
    Made<QX_PROPS_FLASH2W_ENTR> m(PROPS_FLASH2W_ENTRFactory());
    LinkGlobals(*m);
    // Values that differ from the defaults show where the copies come from. The log still records
    // T_MIN and MWW being assigned -253.15 and 18.01528, yet T.LOWER takes -50 and MWL2 takes 18,
    // the values held at the host.
    Fix(Global<QX_REALPARAMETER>("T_MIN"), "-50");
    Fix(Global<QX_REALPARAMETER>("MWW"), "18");
    ASSERT_EQ(Prepare(*m, {"Water", "Benzene"}), 0);
    EXPECT_THAT(
        Assignments(),
        ElementsAreArray(std::vector<std::string>{
            "GLOBALFLASHBASIS.VALUE=\"Equation\"@1", "GLOBALFLASHSMOOTHTOL.VALUE=1e-06@2", "GLOBALPROPDAMPING.VALUE=\"Off\"@3",
            "GLOBALPROPMODE.VALUE=\"Rigorous\"@4", "MWW.VALUE=18.01528@5", "P_MAX.VALUE=500.0@6", "P_MIN.VALUE=1e-05@7",
            "T_MAX.VALUE=9726.85@8", "T_MIN.VALUE=-253.15@9", "WATERID.VALUE=\"Water\"@10", "PROPMODE.VALUE=\"Rigorous\"@11",
            "EFFTYPE.VALUE=\"Vaporization\"@12", "FLASHBASIS.VALUE=\"Equation\"@13", "RIGOR.VALUE=\"DECANT\"@14",
            "PROPDAMPING.VALUE=\"Off\"@15", "FLASHSMOOTHTOL.VALUE=1e-06@16", "T.LOWER=-50.0@17", "T.UPPER=9726.85@18",
            "P.LOWER=1e-05@19", "P.UPPER=500.0@20", "X1(\"Water\").VALUE=0.5@21", "X1(\"Benzene\").VALUE=0.5@21",
            "X2(\"Water\").VALUE=0.5@22", "X2(\"Benzene\").VALUE=0.5@22", "Y(\"Water\").VALUE=0.5@23",
            "Y(\"Benzene\").VALUE=0.5@23", "Z(\"Water\").VALUE=0.5@24", "Z(\"Benzene\").VALUE=0.5@24", "VFR.LOWER=-1@25",
            "VFR.UPPER=1001@26", "MWL2.VALUE=18.0@27", "EFF1(\"Water\").SPEC=spec:4@28", "EFF1(\"Benzene\").SPEC=spec:4@28",
            "EFF1(\"Water\").VALUE=1.0@29", "EFF1(\"Benzene\").VALUE=1.0@29", "EFF2.SPEC=spec:4@30", "EFF2.VALUE=1.0@31",
            "RESID(\"Water\").SPEC=spec:4@32", "RESID(\"Benzene\").SPEC=spec:4@32", "RESID(\"Water\").VALUE=0.0@33",
            "RESID(\"Benzene\").VALUE=0.0@33", "POLYMERPROP.VALUE=\"No\"@34"}));

    // The numbers absent from the list below, 21-24, 28, 29, 32 and 33, are the ones that run once
    // per component.
    Make({"none", {}}, {"Equation", "Rigorous", "No", "Vaporization"});
    std::vector<std::string> numbers;
    // Takes the text after the last @, which is the assignment's number.
    for (const std::string& a : Assignments()) numbers.push_back(a.substr(a.rfind('@') + 1));
    EXPECT_THAT(numbers, ElementsAreArray({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15",
                                           "16", "17", "18", "19", "20", "25", "26", "27", "30", "31", "34"}));

    // The odd capitals check that the flag is matched without regard to case.
    for (const char* polymer : {"yES", "No"}) {
        ztv::ClearLog();
        Made<QX_PROPS_FLASH2W_ENTR> p(PROPS_FLASH2W_ENTRFactory());
        LinkGlobals(*p);
        // The global is held at "Local" so that the forced "Rigorous" stands out as a second,
        // different assignment to PROPMODE.
        Fix(Global<QX_PROPERTYMODE>("GLOBALPROPMODE"), "Local");
        // Fixed so that assignment 34, which gives POLYMERPROP "No", does not replace the text
        // before assignment 35 tests it.
        Fix(p->POLYMERPROP, polymer);
        ASSERT_EQ(Prepare(*p, {}), 0);
        std::vector<std::string> expected = {"PROPMODE.VALUE=\"Local\"@11"};
        if (polymer[0] == 'y') expected.push_back("PROPMODE.VALUE=\"Rigorous\"@35");
        EXPECT_THAT(ports_test::AssignmentsTo("PROPMODE"), ElementsAreArray(expected)) << polymer;
    }
}

// Every flash basis (and a text outside them), property mode, polymer flag and efficiency type, over
// every kind of component list: the statements in order with their groups, sites, torn flags, labels
// and modes; both passes alike; the count both report.
TEST_F(FreeWaterEntropy, StatementsUnderEveryOptionCombination) {
    // Gathered over all the combinations, since no single one reaches every call. The last line of
    // the test compares its size with the number of call rows, so a row that no option selects
    // fails there.
    std::set<const tessel::frame::Statement*> called;   // the rows of the table met
    // A start other than zero makes the offset visible: the groups must run from 101 to 105.
    const int g0 = 100;
    // One component list takes 7 x 2 x 2 x 2 = 56 steps, and 56 leaves 2 when divided by 3. A
    // given choice of the other options therefore shifts in the cycle from list to list, and over
    // the six lists it meets "On" twice and "Off" four times.
    int k = 0;
    for (const Components& c : kComponents)
        for (const char* basis : {"Equation", "SmoothEquation", "ProcedurePH", "ProcedurePV", "ProcedureTV", "Procedure", "Neither"})
            for (const char* mode : {"Rigorous", "Local"})
                for (const char* polymer : {"No", "Yes"})
                    for (const char* efficiency : {"Vaporization", "Murphree"}) {
                        // The damping flag takes each value in turn: no statement reads it.
                        const Options o{basis, mode, polymer, efficiency, ++k % 3 ? "Off" : "On"};
                        SCOPED_TRACE(std::string(c.name) + ", " + basis + "/" + mode + "/" + polymer + "/" + efficiency);
                        QX_PROPS_FLASH2W_ENTR& m = Make(c, o);
                        const testing_support::Pass pass = RunEquations(m, g0);
                        testing_support::ExpectCallsTabled(m, {QX_PROPS_FLASH2W_ENTR::Statements::kAll}, &called);
                        testing_support::ExpectWrittenAsTabled(m, QX_PROPS_FLASH2W_ENTR::Statements::kAll);
                        const std::vector<std::string> expected = Expected(Ordinals(o), c, g0);
                        EXPECT_THAT(pass.problems, IsEmpty());
                        EXPECT_THAT(Equations(m, true), ElementsAreArray(expected));
                        // The counting pass and the writing pass must each agree with the expected
                        // list, and so with each other. A statement counted but not written, or
                        // written but not counted, shows up here.
                        EXPECT_EQ(pass.registered, int(expected.size()));
                        EXPECT_EQ(pass.written, int(expected.size()));
                        // The group number before the flash's first one, as the first group opened
                        // is g0 + 1.
                        EXPECT_EQ(m.firstGroup, g0);
                        EXPECT_EQ(m.localEqnCount, int64_t(expected.size()));
                        EXPECT_EQ(m.patternEntryCount, pass.patternEntries);
                        // Only equations that come from a procedure have a call to read the mode
                        // from; the others are skipped.
                        for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations)
                            if (e.procedure) {
                                EXPECT_EQ(e.call->HostRecord().mode, ModeOf(e.name)) << e.name;
                            }
                    }
    EXPECT_EQ(called.size(), testing_support::CallRows(QX_PROPS_FLASH2W_ENTR::Statements::kAll));
}

// The counts for n components, water among them, on top of the base's own equations.
TEST_F(FreeWaterEntropy, CountsForNComponents) {
    // A second size, with water in another position, so that a count correct only for three
    // components would not pass.
    const Components four = {"four", {"Methane", "Benzene", "Water", "Toluene"}};
    const struct {
        const char* basis;
        const char* mode;
        // For "Equation" and "Rigorous", Mole_fractions, Rig_kvalues1 and the first equilibrium
        // site give n each, FW_Constraint gives n - 1 and the water relation 1. With the 26 others
        // that is 4n + 26: 38 for three components, 42 for four. The split needs exactly one
        // component to be the water. "Neither" has no flash call or mole-fraction equations, so
        // only its K-value array grows with n.
        int perComponent, fixed;
    } rows[] = {
        {"Equation", "Rigorous", 4, 26}, {"SmoothEquation", "Rigorous", 4, 25}, {"Equation", "Local", 4, 24},
        {"SmoothEquation", "Local", 4, 23}, {"ProcedurePH", "Local", 4, 26},     {"ProcedurePV", "Rigorous", 4, 26},
        {"ProcedureTV", "Rigorous", 4, 26}, {"Procedure", "Local", 4, 26},       {"Neither", "Rigorous", 1, 20},
    };
    for (const Components& c : {kComponents[0], four})
        for (const auto& row : rows)
            for (const char* polymer : {"No", "Yes"}) {
                const int n = int(c.names.size());
                SCOPED_TRACE(std::to_string(n) + " " + row.basis + "/" + row.mode + "/" + polymer);
                QX_PROPS_FLASH2W_ENTR& m = Make(c, {row.basis, row.mode, polymer, "Murphree"});
                // Makes the base report five equations of its own. The returned total must include
                // them, while localEqnCount must hold the flash's share alone: 43 against 38 in
                // the first row.
                stratum::TestHooks().setUpEquations = 5;
                EXPECT_EQ(ztv::RunSetUpEquations(m), 5 + row.perComponent * n + row.fixed);
                EXPECT_EQ(m.localEqnCount, row.perComponent * n + row.fixed);
                // The hooks are shared by all flashes, so they are reset before the next one is
                // built.
                stratum::TestHooks() = stratum::Hooks{};
            }
}

// The programs of the frame, the water relations both ways round, a smoothed phase factor and the
// polymer entropy call's arguments, over Benzene, Water and Toluene.
TEST_F(FreeWaterEntropy, ProgramsAndCallArguments) {
    // The X1 elements in component order, as a call that takes the whole array lists them.
    const std::string x1 = "X1(\"Benzene\") X1(\"Water\") X1(\"Toluene\")";
    const struct {
        Options options;
        // Each name maps to its programs in the order written, in prefix form with the operator
        // first. The smoothed Equilibrium6 reads F - 0.5((F - L) + sqrt((F - L)^2 + t)), with F
        // for L2FACTOR, L for LF2 and t for the tolerance. It is zero where F times L is t / 4: at
        // t = 1e-6 and L = 0.5, F is 5e-7.
        std::map<std::string, std::vector<std::string>> programs;
    } cases[] = {
        {{"Equation", "Rigorous", "No", "Vaporization"},
         {{"Phase_fractions", {"Subtract 1.0 Add Add VF LF1 LF2"}},
          {"Required_VF", {"Subtract VFR Add Subtract VF VFACTOR Multiply 1000 Multiply L1FACTOR L2FACTOR"}},
          {"Entr_constraint", {"Subtract S Add Add Multiply VF SV Multiply LF1 SL1 Multiply LF2 SL2"}},
          {"QX_Eqn4", {"Subtract MWW MWL2"}},
          {"Enth_constraint", {"Subtract H Add Add Multiply VF HV Multiply LF1 HL1 Multiply LF2 HL2"}},
          {"FW_Constraint", {"Identity X2(\"Benzene\")", "Identity X2(\"Toluene\")"}},
          {"Equilibrium8", {"Add -1.0 ZFACTOR"}},
          {"Rig_Equilibrium2a", {"Subtract Multiply Multiply EFF2 K2W X2(\"Water\") Y(\"Water\")"}},
          {"Rig_mole_dens_liq2", {"Subtract Divide Multiply 0.05 RHOML2 MWW Multiply 0.05 RHOL2"}},
          // A call's equations: its output, then the inputs the solver varies, in argument order.
          {"Rig_entr_mol_liq2", {"SL2 T P"}},
          {"Rig_entr_mol_liq1", {"SL1 T P " + x1}}}},
        {{"SmoothEquation", "Rigorous", "Yes", "Vaporization"},
         {{"Equilibrium6",
           {"Subtract L2FACTOR Multiply 0.5 Add Subtract L2FACTOR LF2 Sqrt Add Sqr Subtract L2FACTOR LF2 FLASHSMOOTHTOL"}},
          {"QX_Eqn42", {"Subtract Y(\"Water\") Multiply Multiply EFF2 K2W X2(\"Water\")"}},
          {"QX_Eqn40", {"SL1 T P " + x1 + " ZMOMC SMOMC"}}}},
        {{"Equation", "Rigorous", "Yes", "Murphree"},
         {{"QX_Eqn44",
           {"Subtract Y(\"Water\") Add YIN(\"Water\") Multiply EFF2 Subtract Multiply K2W X2(\"Water\") YIN(\"Water\")"}}}},
        {{"Equation", "Local", "No", "Vaporization"},
         {{"Loc_K1W", {"Subtract K1W K1(\"Water\")"}}, {"Loc_Equilibrium2a", {"Subtract Multiply Multiply EFF2 K2W X2(\"Water\") Y(\"Water\")"}}}},
        {{"ProcedurePV", "Rigorous", "Yes", "Vaporization"},
         {{"Proc_mole_dens_liq2", {"Subtract Divide Multiply 0.05 RHOML2 MWW Multiply 0.05 RHOL2"}},
          {"Proc_entr_mol_liq2", {"SL2 T P"}},
          {"QX_Eqn93", {"SL1 T P " + x1 + " ZMOMC SMOMC"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.options.basis) + "/" + c.options.mode + "/" + c.options.polymer + "/" + c.options.efficiency);
        QX_PROPS_FLASH2W_ENTR& m = Make(kComponents[0], c.options);
        RunEquations(m);
        std::map<std::string, std::vector<std::string>> programs;
        // Only the names the case lists are collected. A listed statement that was not written
        // leaves its key out of the map, so the comparison fails for it too.
        for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations)
            if (c.programs.count(e.name)) programs[e.name].push_back(ztv::PrefixText(e.program));
        EXPECT_EQ(programs, c.programs);
    }
}

// The nonzeros of SetUpEquations for the frame, one list per group it opens; MWW counts as a term.
TEST_F(FreeWaterEntropy, NonzerosOfTheFrame) {
    // Water alone keeps the component loops short, and the P-H basis has no enthalpy balance. The
    // four groups checked are the ones the frame's first four sites open.
    QX_PROPS_FLASH2W_ENTR& m = Make(kComponents[2], {"ProcedurePH", "Rigorous", "No", "Vaporization"});
    RunEquations(m);
    std::vector<std::vector<std::string>> blocks;
    for (const std::string& call : RegistrationCalls(m)) {
        // An entry beginning with G opens a group and starts a new list; the others lose their
        // three-character prefix and join the current list. Entries ahead of the first group are
        // dropped.
        if (call[0] == 'G') blocks.emplace_back();
        else if (!blocks.empty()) blocks.back().push_back(call.substr(3));
    }
    // Stops the test before the indexing below could read past the end of blocks.
    ASSERT_GE(blocks.size(), 4u);
    EXPECT_THAT(blocks[0], ElementsAre("VF", "LF1", "LF2"));
    EXPECT_THAT(blocks[1], ElementsAre("VFR", "VF", "VFACTOR", "L1FACTOR", "L2FACTOR"));
    EXPECT_THAT(blocks[2], ElementsAre("S", "VF", "SV", "LF1", "SL1", "LF2", "SL2"));
    EXPECT_THAT(blocks[3], ElementsAre("MWW", "MWL2"));
}

// An unlinked MWW or WATERID, or a base refusal: a negative status from the pass, nothing read through
// nothing. A procedure object the host cannot allocate gives the writing pass a negative status, with
// no equation registered for that call.
TEST_F(FreeWaterEntropy, RefusalsComeBackAsNegativeStatuses) {
    // Both cursors of the pattern pass start at the same buffer, because these cases look only at
    // the status and the programs, not at the entries. It must be large enough for the whole pass
    // of a three-component flash.
    int64_t pattern[4096];
    for (const char* global : {"MWW", "WATERID"}) {
        SCOPED_TRACE(global);
        QX_PROPS_FLASH2W_ENTR& m = Make(kComponents[0], {"Equation", "Local", "No", "Murphree"});
        // The link is cut after Make has settled the flash, so settling again and both passes must
        // each notice it for themselves.
        dynamic_cast<QX_GlobalBase&>(Child(m, global)).HostLink(nullptr);
        EXPECT_EQ(Settle(m), kUnresolved);
        EXPECT_EQ(ztv::RunSetUpEquations(m), kUnresolved);
        int64_t *p = pattern, *q = pattern;
        EXPECT_EQ(ztv::RunJacPattern(m, p, q, nullptr), kUnresolved);
    }

    QX_PROPS_FLASH2W_ENTR& refused = Make(kComponents[0], {"Equation", "Rigorous", "No", "Vaporization"});
    // Leaves 7 in firstGroup as a mark. The last group is then set to 50, so a refused pass that
    // still recorded its start would change the 7.
    RunEquations(refused, 7);
    // A negative count from the base stands for its refusal; it must come back unchanged instead
    // of being added to the flash's own count.
    stratum::TestHooks().setUpEquations = -3;
    QX_ModelType::m_stLastGroup = 50;
    EXPECT_EQ(ztv::RunSetUpEquations(refused), -3);
    EXPECT_EQ(refused.firstGroup, 7);
    stratum::TestHooks() = stratum::Hooks{};

    QX_PROPS_FLASH2W_ENTR& m = Make(kComponents[0], {"Equation", "Rigorous", "No", "Vaporization"});
    // The last group is static and still holds what the case above left in it.
    QX_ModelType::m_stLastGroup = 0;
    // Three components give 4 x 3 + 26 = 38. This also sets the flash up for the pattern pass that
    // follows.
    ASSERT_EQ(ztv::RunSetUpEquations(m), 38);
    int64_t *p = pattern, *q = pattern;
    ztv::FailAllocationAfter(1);
    const int status = ztv::RunJacPattern(m, p, q, nullptr);
    // Switched off before anything else is built or checked, so that the failure is confined to
    // the pass under test.
    ztv::FailAllocationAfter(0);
    EXPECT_EQ(status, ztv::kHostOutOfMemory);
    // The first call, the liquid's phase factor, registered nothing; the walk went on past it.
    std::vector<std::string> names;
    for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations) names.push_back(e.name);
    // One fewer than the 38 counted, because the call that failed has a single scalar output.
    EXPECT_EQ(names.size(), 37u);
    EXPECT_EQ(std::ranges::count(names, "Equilibrium5"), 0);
    // Ten equations stand ahead of the failed call: five for the frame's sites 1 to 5, three
    // Mole_fractions, Equilibrium3 and Equilibrium4. Index 10 would have been Equilibrium5 and now
    // holds the next call.
    EXPECT_EQ(names.at(10), "Equilibrium6");
}

}  // namespace
