// The free-water flash and its variant on an enclosing model: members, assignments, the statements
// of every option combination with water among the components, absent, alone or named otherwise,
// and the refusals of what the host left unlinked.
#include <cstring>
#include <memory>
#include <set>
#include <sstream>

#include "fixture.h"

using namespace properties_test;
using testing_support::Assignments, testing_support::Registrations, testing_support::RegistrationCalls;
using testing_support::RunEquations, ::testing::ElementsAre, ::testing::ElementsAreArray, ::testing::IsEmpty;

extern "C" {
QX_Containable* PROPS_FLASH2WFactory();
QX_Containable* PROPS_FLASH2W_EXTFactory();
}

namespace {

// The status the tests expect when a link, or an array element a statement needs, cannot be
// resolved. The cases compare against the exact value, so another negative status would fail them
// too.
constexpr int32_t kUnresolved = tessel::ports::kUnresolvedReference;

// What a statement repeats over: once, each component, the water component, each other component.
enum class Loop { Once, Components, Water, NonWater };

// One statement site: its ordinal, name and, for a call, its site identifier, torn flag and outputs
// ('s' a scalar, 'a' an array over the components).
struct Site {
    // One-based and equal to the site's position in its table. Expected looks a site up by
    // position and then checks this number, so a row inserted or dropped shows up as a mismatch
    // and does not quietly shift the rows after it.
    int ordinal;
    const char* name;
    // Zero marks a plain equation, which Expected writes as name and group alone. A nonzero
    // identifier makes the site a call, and its lines then come from the outputs text.
    int32_t id = 0;
    // One letter per output in argument order. A scalar stands for one equation and an array for
    // one per component, so "ssaaassss" over three components is 2 + 9 + 4 = 15 equations.
    const char* outputs = "";
    // Repeats the whole statement, independently of the array outputs. A local equilibrium call is
    // made once per component with one scalar output, while its rigorous counterpart is made once
    // with an array output; both give three equations for three components but different labels.
    Loop loop = Loop::Once;
    int torn = 0;
};

// Sites 1 to 15, which both types share but for the identifiers of the three phase-factor calls.
std::vector<Site> Frame(int32_t liquid1, int32_t liquid2, int32_t vapour) {
    // Equilibrium5 to Equilibrium7 appear twice under the same names: as calls at 8 to 10 and as
    // smoothed equations at 12 to 14. The ordinal tells them apart, and the ordinal lists never
    // select both sets for one basis. Equilibrium8 at 11 goes with the calls.
    return {{1, "Phase_fractions"}, {2, "Required_VF"}, {3, "QX_Eqn3"}, {4, "Enth_constraint"},
            {5, "Mole_fractions", 0, "", Loop::Components}, {6, "Equilibrium3"}, {7, "Equilibrium4"},
            {8, "Equilibrium5", liquid1, "s"}, {9, "Equilibrium6", liquid2, "s"}, {10, "Equilibrium7", vapour, "s"},
            {11, "Equilibrium8"}, {12, "Equilibrium5"}, {13, "Equilibrium6"}, {14, "Equilibrium7"},
            {15, "FW_Constraint", 0, "", Loop::NonWater}};
}

// The local block, the same in both types from their own ordinal n on, under their own identifiers.
std::vector<Site> Local(int n, const int32_t (&id)[13]) {
    // Eighteen sites, of which thirteen are calls that take the identifiers in order; the five
    // without one are n + 1, n + 3, n + 10, n + 13 and n + 16. A list with fewer than thirteen
    // identifiers would be filled up with zeros, and Expected would then take the last calls for
    // plain equations.
    return {{n, "Loc_Equilibrium1a", id[0], "s", Loop::Components}, {n + 1, "Loc_Equilibrium2a", 0, "", Loop::Water},
            {n + 2, "Loc_Equilibrium1b", id[1], "s", Loop::Components}, {n + 3, "Loc_Equilibrium2b", 0, "", Loop::Water},
            {n + 4, "Loc_flash2w_par", id[2], "s", Loop::Once, 1}, {n + 5, "Loc_enth_mol_vap", id[3], "s"},
            {n + 6, "Loc_dens_mol_vap", id[4], "s"}, {n + 7, "Loc_enth_mol_liq1", id[5], "s"},
            {n + 8, "Loc_dens_mass_liq1", id[6], "s"}, {n + 9, "Loc_molewt_liq1", id[7], "s"}, {n + 10, "Loc_mole_dens_liq1"},
            {n + 11, "Loc_enth_mol_liq2", id[8], "s"}, {n + 12, "Loc_dens_mass_liq2", id[9], "s"},
            {n + 13, "Loc_mole_dens_liq2"}, {n + 14, "Loc_molewt_vap", id[10], "s"}, {n + 15, "Loc_kvalues1", id[11], "a"},
            {n + 16, "Loc_K1W", 0, "", Loop::Water}, {n + 17, "Loc_kvalues2", id[12], "s"}};
}

// The parts one after the other.
template <class T>
std::vector<T> Joined(std::initializer_list<std::vector<T>> parts) {
    std::vector<T> all;
    for (const std::vector<T>& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The frame fills 1 to 15, the rigorous branch 16 to 39, the local block 40 to 57 and the
// procedure branch 58 to 84. Local must be given 40, the next free ordinal, and must be followed
// by 58, since 40 + 17 = 57 is its last. Names ending in Pol, and 32 to 39 and 82 to 84, belong to
// the polymer form.
const std::vector<Site> kFlash2wSites = Joined<Site>(
    {Frame(181828576, 181826896, 181830704),
     {{16, "Rig_dens_mol_vap", 181825664, "s"}, {17, "Rig_mole_dens_liq1"}, {18, "Rig_mole_dens_liq2"},
      {19, "Rig_MW_liq1", 181826224, "s"}, {20, "Rig_MW_vap", 181831040, "s"}, {21, "Rig_enth_mol_vap", 181831936, "s"},
      {22, "Rig_dens_mol_liq2", 181826448, "s"}, {23, "Rig_enth_mol_liq2", 181826560, "s"},
      {24, "Rig_dens_mol_liq1", 181828800, "s"}, {25, "Rig_enth_mol_liq1", 181829696, "s"},
      {26, "Rig_kvalues1", 181827344, "a"}, {27, "Rig_kvalues2", 181831264, "ss"},
      {28, "Rig_Equilibrium1a", 181826672, "a"}, {29, "Rig_Equilibrium2a", 0, "", Loop::Water},
      {30, "Rig_Equilibrium1b", 181826784, "a"}, {31, "Rig_Equilibrium2b", 0, "", Loop::Water},
      {32, "QX_Eqn32", 181827120, "s"}, {33, "QX_Eqn33", 181828016, "s"}, {34, "QX_Eqn34", 181827232, "a"},
      {35, "QX_Eqn35", 181832272, "ss"}, {36, "QX_Eqn36", 0, "", Loop::Components}, {37, "QX_Eqn37", 0, "", Loop::Water},
      {38, "QX_Eqn38", 0, "", Loop::Components}, {39, "QX_Eqn39", 0, "", Loop::Water}},
     Local(40, {181832496, 181828352, 181828688, 181828912, 181829024, 181830256, 181829360, 181830368, 181829472, 181825776,
                181832048, 181831488, 181831600}),
     {{58, "Equilibrium5", 181825888, "s"}, {59, "Equilibrium6", 181829584, "s"}, {60, "Equilibrium7", 181829808, "s"},
      {61, "Equilibrium8"}, {62, "Proc_flashPH", 181830816, "ssaaassss"}, {63, "Proc_flashPHPol", 181832608, "ssaaassss"},
      {64, "Enth_constraint"}, {65, "Proc_flashPV", 181826000, "saaassss"}, {66, "Proc_flashPVPol", 181826112, "saaassss"},
      {67, "Enth_constraint"}, {68, "Proc_flashTV", 178762208, "saaassss"}, {69, "Proc_flashTVPol", 178780464, "saaassss"},
      {70, "Enth_constraint"}, {71, "Proc_flash", 184115408, "aaasssss"}, {72, "Proc_flashPol", 184116640, "aaasssss"},
      {73, "Proc_dens_mol_vap", 184113392, "s"}, {74, "Proc_dens_mol_liq2", 184114064, "s"}, {75, "Proc_mole_dens_liq1"},
      {76, "Proc_mole_dens_liq2"}, {77, "Proc_MW_liq1", 184117424, "s"}, {78, "Proc_MW_vap", 184114960, "s"},
      {79, "Proc_dens_mol_liq1", 184116080, "s"}, {80, "Proc_kvalues1", 184120224, "a"}, {81, "Proc_kvalues2", 184117760, "ss"},
      {82, "QX_Eqn82", 184118320, "s"}, {83, "QX_Eqn83", 184120112, "a"}, {84, "QX_Eqn84", 184120448, "ss"}}});

// The variant's rigorous branch is 16 to 31, its local block 32 to 49 and its procedure branch 50
// to 69. It lists the efficiency relations at 16 to 19, before the properties, where the flash has
// them after its K-values, so the two tables cannot share ordinals.
const std::vector<Site> kExtSites = Joined<Site>(
    {Frame(184118880, 184117536, 184116864),
     {{16, "Rig_Equilibrium1a", 184114848, "a"}, {17, "Rig_Equilibrium2a", 0, "", Loop::Water},
      {18, "Rig_Equilibrium1b", 184116976, "a"}, {19, "Rig_Equilibrium2b", 0, "", Loop::Water},
      {20, "Rig_dens_mol_vap", 184117312, "s"}, {21, "Rig_dens_mol_liq1", 184117088, "s"},
      {22, "Rig_dens_mol_liq2", 184117200, "s"}, {23, "Rig_mole_dens_liq1"}, {24, "Rig_mole_dens_liq2"},
      {25, "Rig_MW_liq1", 184119664, "s"}, {26, "Rig_MW_vap", 184119104, "s"}, {27, "Rig_enth_mol_vap", 184115184, "s"},
      {28, "Rig_enth_mol_liq1", 184115296, "s"}, {29, "Rig_enth_mol_liq2", 184118544, "s"},
      {30, "Rig_kvalues1", 184117648, "a"}, {31, "Rig_kvalues2", 184118656, "ss"}},
     Local(32, {184119328, 184119440, 184119776, 184120000, 184126608, 184121792, 184123696, 184122912, 184125936, 184123472,
                184127280, 184123248, 184127616}),
     {{50, "Equilibrium5", 184122016, "s"}, {51, "Equilibrium6", 184123360, "s"}, {52, "Equilibrium7", 184124704, "s"},
      {53, "Equilibrium8"}, {54, "QX_Eqn54", 184122688, "ssaaassss"}, {55, "Enth_constraint"},
      {56, "Proc_flashPV", 184125712, "saaassss"}, {57, "Enth_constraint"}, {58, "Proc_flashTV", 184127056, "saaassss"},
      {59, "Enth_constraint"}, {60, "QX_Eqn60", 184123808, "aaasssss"},
      {61, "Proc_dens_mol_vap", 184121120, "s"}, {62, "Proc_dens_mol_liq1", 184127504, "s"},
      {63, "Proc_dens_mol_liq2", 184125824, "s"}, {64, "Proc_mole_dens_liq1"}, {65, "Proc_mole_dens_liq2"},
      {66, "Proc_MW_liq1", 184123584, "s"}, {67, "Proc_MW_vap", 184124816, "s"}, {68, "Proc_kvalues1", 184122352, "a"},
      {69, "Proc_kvalues2", 184126272, "ss"}}});

// The texts are given to the model as they stand and also steer the expected ordinals. A text
// outside the known ones is allowed: "Neither" as a basis leads to the procedure frame without a
// flash call.
struct Options {
    const char* basis;
    const char* mode;
    const char* polymer;
    const char* efficiency;
    const char* damping = "Off";
};

// An exact comparison, so the texts that go into the ordinal functions must be spelt in the
// canonical case. Whatever is not "Vaporization" counts as the Murphree form.
bool Vaporization(const Options& o) { return std::strcmp(o.efficiency, "Vaporization") == 0; }
// As above: a polymer text other than exactly "No" selects the polymer ordinals.
bool Plain(const Options& o) { return std::strcmp(o.polymer, "No") == 0; }

// The ordinals of the free-water flash's statements under the options, in order.
std::string Flash2wOrdinals(const Options& o) {
    // Builds a list such as "1-11,15,16-27,28,29", the result for Equation, Rigorous, No and
    // Vaporization. Each piece except the last ends in its own comma, so the pieces can be put
    // together, or one left empty, without producing an empty range.
    const std::string basis = o.basis;
    // The mode matters only within the two equation bases. The procedure bases yield the same
    // statements for "Rigorous" and "Local".
    const bool rigorous = std::strcmp(o.mode, "Rigorous") == 0;
    if (basis == "Equation" || basis == "SmoothEquation") {
        // The two heads differ in the phase factors: Equation takes the three calls and
        // Equilibrium8 (8 to 11), SmoothEquation the three smoothed equations (12 to 14). That is
        // why a SmoothEquation count is one lower than the Equation count.
        std::string head = basis == "Equation" ? "1-11,15," : "1-7,12-15,";
        // The local block has no polymer form, so the polymer text is not consulted here. The
        // efficiency type picks one pair out of 40 to 43, and 44 to 57 follow in both cases.
        if (!rigorous) return head + (Vaporization(o) ? "40,41," : "42,43,") + "44-57";
        if (Plain(o)) return head + "16-27," + (Vaporization(o) ? "28,29" : "30,31");
        // The polymer form keeps 16 to 23 and replaces the first liquid's density and enthalpy and
        // both K-value calls (24 to 27) by 32 to 35. Its efficiency relations are plain equations
        // per component, not a call with an array output.
        return head + "16-23,32-35," + (Vaporization(o) ? "36,37" : "38,39");
    }
    // Each basis maps to its plain and its polymer text. Three of them put the enthalpy balance
    // before the flash call; ProcedurePH does not, but its call has one scalar output more. Over
    // three components each basis therefore adds the same fifteen equations.
    const std::map<std::string, std::pair<std::string, std::string>> flash = {
        {"ProcedurePH", {"62,", "63,"}}, {"ProcedurePV", {"64,65,", "64,66,"}}, {"ProcedureTV", {"67,68,", "67,69,"}},
        {"Procedure", {"70,71,", "70,72,"}}};
    // A basis that is not in the map adds no flash call, yet the frame before it and the property
    // calls after it remain. For three components that leaves 34 - 15 = 19 equations.
    const auto at = flash.find(basis);
    const std::string call = at == flash.end() ? "" : Plain(o) ? at->second.first : at->second.second;
    return "1-3,58-61," + call + "73-78," + (Plain(o) ? "79-81" : "82-84");
}

// The same for the variant, which has no polymer form.
std::string ExtOrdinals(const Options& o) {
    // The polymer text is not looked at, as the variant has no such option. The Murphree lists are
    // single ranges because 18 and 19 adjoin 20, and 34 and 35 adjoin 36; the Vaporization lists
    // have to skip those pairs.
    const std::string basis = o.basis;
    const bool rigorous = std::strcmp(o.mode, "Rigorous") == 0;
    if (basis == "Equation" || basis == "SmoothEquation") {
        std::string head = basis == "Equation" ? "1-11,15," : "1-7,12-15,";
        if (rigorous) return head + (Vaporization(o) ? "16,17,20-31" : "18-31");
        return head + (Vaporization(o) ? "32,33,36-49" : "34-49");
    }
    // The flash calls have one form each. Except under ProcedurePH, the enthalpy balance comes
    // just before the call, as in the flash's own table.
    const std::map<std::string, std::string> flash = {
        {"ProcedurePH", "54,"}, {"ProcedurePV", "55,56,"}, {"ProcedureTV", "57,58,"}, {"Procedure", "59,60,"}};
    const auto at = flash.find(basis);
    return "1-3,50-53," + (at == flash.end() ? std::string() : at->second) + "61-69";
}

// A type's components and the text WATERID holds.
struct Components {
    // Only labels the case in traces; the component names the model gets are in the list below it.
    const char* name;
    std::vector<const char*> names;
    const char* waterId = "Water";
};

// The equations the sites stand for, as Equations(m, true) writes them, from group g0 on.
std::vector<std::string> Expected(const std::vector<Site>& sites, const std::string& ordinals, const Components& c, int g0) {
    // Expands each ordinal into one line per equation: name, group, and for a call its identifier,
    // torn flag and output label. With g0 = 100 and three components, Rig_kvalues1 gives three
    // lines that end in "[1_1]", "[1_2]" and "[1_3]".
    const int n = int(c.names.size());
    int water = 0;
    // Counts the components that WATERID names, without regard to case as in the model. The tables
    // give 0 or 1, so a Water statement appears at most once and a NonWater one n or n - 1 times.
    for (const char* name : c.names) water += KWValue::CompareCI(name, c.waterId) == 0;
    std::vector<std::string> out;
    auto add = [&](int ordinal) {
        const Site& s = sites.at(size_t(ordinal - 1));
        // Guards the tables above: a site that is out of place is reported here by number, and not
        // as a puzzling difference in the equations.
        EXPECT_EQ(s.ordinal, ordinal);
        // The first three statements have groups of their own and the fourth and later share one,
        // so the group stops rising at g0 + 4. With g0 = 100, site 3 is in group 103 and sites 4
        // and 84 are both in 104.
        const std::string head = std::string(s.name) + " " + std::to_string(g0 + std::min(ordinal, 4));
        const int times = s.loop == Loop::Once ? 1 : s.loop == Loop::Components ? n : s.loop == Loop::Water ? water : n - water;
        for (int k = 0; k < times; ++k) {
            // A plain equation is complete with this line. Its outputs text is empty, so the loop
            // below ends at once and adds nothing to it.
            if (!s.id) out.push_back(head);
            const std::string call = head + " " + std::to_string(s.id) + " " + std::to_string(s.torn) + " [";
            for (int j = 1; s.outputs[j - 1]; ++j) {
                // A scalar output is labelled by its position alone, an array output by position
                // and element, both counted from one. For "ss" the labels are "[1]" and "[2]".
                if (s.outputs[j - 1] == 's') out.push_back(call + std::to_string(j) + "]");
                else
                    for (int e = 1; e <= n; ++e) out.push_back(call + std::to_string(j) + "_" + std::to_string(e) + "]");
            }
        }
    };
    // Reads comma-separated ranges, both ends included. A comma at the very end does no harm:
    // getline finds nothing more after it and the loop stops, so stoi never gets an empty text
    // from it.
    std::istringstream in(ordinals);
    for (std::string range; std::getline(in, range, ',');) {
        const size_t dash = range.find('-');
        // Without a dash, find returns npos and substr takes the whole piece, so "15" reads as the
        // range from 15 to 15.
        const int first = std::stoi(range.substr(0, dash));
        const int last = dash == std::string::npos ? first : std::stoi(range.substr(dash + 1));
        for (int k = first; k <= last; ++k) add(k);
    }
    return out;
}

// A keyed array's element by component name.
QX_VarParam& Element(QX_Containable& m, const char* array, const char* component) {
    // Finds the element by name, not by position, so the tests can address a composition whatever
    // order the component list has.
    return static_cast<QX_VarParam&>(*dynamic_cast<QX_BASE_S&>(Child(m, array)).Find(component));
}
int Size(QX_Containable& m, const char* array) { return dynamic_cast<QX_KeyedBase&>(Child(m, array)).Count(); }

// The mode a call is built with: the phase-factor calls 20, the flash routines 100, the local fit
// 10, every other call 0.
int ModeOf(const std::string& name) {
    // QX_Eqn54 and QX_Eqn60 belong here because they are the variant's sites for the ProcedurePH
    // and Procedure flashes, although their names do not say so. Left out, they would be expected
    // to have mode 0.
    static const std::set<std::string> flashes = {"Proc_flashPH", "Proc_flashPHPol", "Proc_flashPV", "Proc_flashPVPol",
                                                  "Proc_flashTV", "Proc_flashTVPol", "Proc_flash", "Proc_flashPol",
                                                  "QX_Eqn54", "QX_Eqn60"};
    if (name == "Loc_flash2w_par") return 10;
    // These names also belong to the smoothed equations, which have no mode. The caller asks only
    // about equations that come from a call, so the name is enough here.
    if (name == "Equilibrium5" || name == "Equilibrium6" || name == "Equilibrium7") return 20;
    return flashes.count(name) ? 100 : 0;
}

// What a type keeps of its last passes: its first group, its own equation count and the pattern
// entries it wrote.
struct KeptFields {
    // The group the last completed pass started from. The first statement is in the group after
    // it: a pass from 100 keeps 100, and Phase_fractions is in 101.
    int firstGroup;
    int64_t localEqnCount, patternEntryCount;
    // Lets a single expectation compare the three values together; the stream operator below makes
    // a failure show them in words.
    bool operator==(const KeptFields&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const KeptFields& k) {
        return out << "group " << k.firstGroup << ", " << k.localEqnCount << " equations, " << k.patternEntryCount << " entries";
    }
};
KeptFields Kept(QX_GENERICMODEL& m) {
    // The two types do not derive from each other and are not reached through a common base that
    // has these fields, so each is tried by its own cast. The second is a cast to a reference and
    // throws if the model is neither.
    if (auto* flash = dynamic_cast<QX_PROPS_FLASH2W*>(&m))
        return {flash->firstGroup, flash->localEqnCount, flash->patternEntryCount};
    auto& variant = dynamic_cast<QX_PROPS_FLASH2W_EXT&>(m);
    return {variant.firstGroup, variant.localEqnCount, variant.patternEntryCount};
}

// Builds the models the tests run on and owns them until the test ends. Make is the usual entry:
// it creates the model, links it, settles it over the components and then sets the options, while
// Enclosing supplies the flash whose variables a variant refers to.
class FreeWater : public PropertyTest {
protected:
    // The models go first, so that none of them is still alive when the base fixture takes down
    // what it set up.
    void TearDown() override {
        made_.clear();
        PropertyTest::TearDown();
    }
    // Each model sits behind its own pointer, so a reference returned here stays good when the
    // vector grows. Tests hold on to several at once, for example one per spelling of the options.
    QX_GENERICMODEL& Own(QX_Containable* o) {
        made_.push_back(std::make_unique<Made<QX_GENERICMODEL>>(o));
        return **made_.back();
    }
    // The free-water flash holding the variant's state: its X1, X2 and Y sized over these components.
    QX_GENERICMODEL& Enclosing(const std::vector<const char*>& components) {
        // Sets the list before SetDims, which sizes the arrays from it. No Prepare is run, so the
        // enclosing flash adds no assignments of its own to the log the variant's tests read.
        QX_GENERICMODEL& outer = Own(PROPS_FLASH2WFactory());
        ports_test::SetComponents(outer.m_ComponentList, components);
        outer.SetDims();
        return outer;
    }
    // The flash, or the variant on a free-water flash that encloses it, with its globals linked and
    // WATERID set, settled over the components, then given the options. The variant's efficiency
    // type is the enclosing flash's.
    QX_GENERICMODEL& Make(bool variant, const Components& c, const Options& o) {
        // Emptied before the model is made, so the log that follows starts with this model.
        ztv::ClearLog();
        // Made before the enclosing flash. For a variant, made_.back() is therefore the enclosing
        // flash and not the variant, and the sums and program tests rely on that order.
        QX_GENERICMODEL& m = Own(variant ? PROPS_FLASH2W_EXTFactory() : PROPS_FLASH2WFactory());
        QX_GENERICMODEL* effOwner = &m;
        // The assignment inside the argument also redirects effOwner, so that the efficiency type
        // below is set on the enclosing flash, where the variant's EFFTYPE refers to.
        if (variant) LinkReferences(m, *(effOwner = &Enclosing(c.names)));
        LinkGlobals(m);
        // Set before Prepare, whose tenth assignment gives "Water" as the default. The cases that
        // name Toluene or "WATER" depend on the host's text being the one in force.
        Fix(Global<QX_STRINGPARAMETER>("WATERID"), c.waterId);
        EXPECT_EQ(Prepare(m, c.names), 0);
        // The options come after Prepare, because Prepare assigns these same members. It also
        // means that a polymer text of "Yes" set here does not run into the rule that forces the
        // rigorous mode, which is what makes the combination of Local and "Yes" testable.
        Member(m, "FLASHBASIS").SetFromText(QX_AttributeKind::Value, o.basis);
        Member(m, "PROPMODE").SetFromText(QX_AttributeKind::Value, o.mode);
        Member(m, "PROPDAMPING").SetFromText(QX_AttributeKind::Value, o.damping);
        // The variant has no POLYMERPROP member, so the lookup by name is made for the flash
        // alone.
        if (!variant) Member(m, "POLYMERPROP").SetFromText(QX_AttributeKind::Value, o.polymer);
        Member(*effOwner, "EFFTYPE").SetFromText(QX_AttributeKind::Value, o.efficiency);
        return m;
    }
    // In order of creation; see Make for which model is last.
    std::vector<std::unique_ptr<Made<QX_GENERICMODEL>>> made_;
};

// Tests pick these by index: 0 for water among three, 2 for water alone, 3 for the empty list and
// 4 for WATERID naming Toluene. New cases go at the end, or those indices must be changed as well.
const std::vector<Components> kComponents = {
    {"water among three", {"Benzene", "Water", "Toluene"}},
    {"no water", {"Benzene", "Toluene"}},
    {"water alone", {"Water"}},
    {"no components", {}},
    {"WATERID naming another component", {"Benzene", "Water", "Toluene"}, "Toluene"},
    // The host's sets match names without regard to case: both the water and the other components.
    {"WATERID in capitals", {"Benzene", "Water", "Toluene"}, "WATER"},
};

// Registered members, in order, with their descriptions (null where there is none).
using MemberTable = std::vector<std::pair<const char*, const char*>>;
// Both types register these ten first, in this order. The registrar check below takes positions 1
// to 10 to be the globals, so an entry added here moves that boundary.
const MemberTable kGlobals = {
    {"GLOBALFLASHBASIS", "Global flash calculation method"},
    {"GLOBALFLASHSMOOTHTOL", "Global tolerance for SmoothEquation flash"},
    {"GLOBALPROPDAMPING", "Flag for damping local property coefficients"},
    {"GLOBALPROPMODE", "Global property mode"},
    {"MWW", nullptr},
    {"P_MAX", "Pressure upper limit (bar)"},
    {"P_MIN", "Pressure lower limit (bar)"},
    {"T_MAX", "Temperature upper limit (C)"},
    {"T_MIN", "Temperature lower limit (C)"},
    {"WATERID", "Water component ID"},
};

MemberTable Undescribed(std::initializer_list<const char*> names) {
    MemberTable out;
    for (const char* name : names) out.emplace_back(name, nullptr);
    return out;
}

// Position 0 is the base's component list, which is why the result is one longer than the table. A
// member without a description is written with "~", so that it differs from one whose description
// is an empty text.
std::vector<std::string> Registered(const MemberTable& members) {
    std::vector<std::string> out = {"|ComponentList|Component list|0|-"};
    for (const auto& [name, description] : members)
        out.push_back("|" + std::string(name) + "|" + (description ? description : "~") + "|0|-");
    return out;
}

TEST_F(FreeWater, MembersRegisterInOrderWithTheirDescriptions) {
    const MemberTable flash = Joined<MemberTable::value_type>(
        {kGlobals,
         {{"PROPMODE", "Property calculation method"}, {"EFFTYPE", "Efficiency type"}, {"FLASHBASIS", "Basis for solving flash"},
          {"RIGOR", nullptr}, {"PROPDAMPING", "Local property damping flag"}, {"FLASHSMOOTHTOL", "Tolerance for SmoothEquation Flash"}},
         Undescribed({"T", "P", "X1", "X2", "Y", "Z", "LF1", "LF2", "VF", "VFR", "H", "HL1", "HL2", "HV", "RHOL1", "RHOL2", "RHOV",
                      "MWL1", "MWL2", "MWV"}),
         {{"EFF1", "Liquid 1 component efficiency"}, {"EFF2", "Liquid 2 component efficiency"}},
         Undescribed({"YIN", "RESID", "K1", "K1W", "K2W", "RHOML1", "RHOML2", "VFACTOR", "L1FACTOR", "L2FACTOR", "ZFACTOR", "DSID",
                      "POLYMERPROP", "SEGMENTS", "ZMOMC", "SFLOWC", "SMOMC"})});
    // The fourteen members after the globals are references to the enclosing model. They have to
    // stay together and directly behind the globals, because the registrar check finds them by
    // position, 11 to 24.
    const MemberTable variant = Joined<MemberTable::value_type>(
        {kGlobals,
         Undescribed({"EFFTYPE", "HL1", "HL2", "HV", "LF1", "LF2", "MWV", "P", "RHOV", "T", "VF", "X1", "X2", "Y"}),
         {{"PROPMODE", "Property calculation method"}, {"FLASHBASIS", "Basis for solving flash"}, {"RIGOR", nullptr},
          {"PROPDAMPING", "Local property damping flag"}, {"FLASHSMOOTHTOL", "Tolerance for SmoothEquation Flash"}},
         Undescribed({"Z", "VFR", "H", "RHOL1", "RHOL2", "MWL1", "MWL2"}),
         {{"EFF1", "Liquid 1 component efficiency"}, {"EFF2", "Liquid 2 component efficiency"}},
         Undescribed({"YIN", "RESID", "K1", "K1W", "K2W", "RHOML1", "RHOML2", "VFACTOR", "L1FACTOR", "L2FACTOR", "ZFACTOR",
                      "DSID"})});
    // The counts are written out as well as derived from the tables. Of the flash's 10 + 6 + 20 +
    // 2 + 17 = 55 members 16 are described, so a row lost from the table fails here with a plain
    // number.
    const struct {
        QX_Containable* (*factory)();
        const MemberTable& members;
        size_t count, described, references;
    } cases[] = {{PROPS_FLASH2WFactory, flash, 55, 16, 0}, {PROPS_FLASH2W_EXTFactory, variant, 50, 15, 14}};
    for (const auto& c : cases) {
        ztv::ClearLog();
        Made<QX_GENERICMODEL> m(c.factory());
        SCOPED_TRACE(m->QX_DefaultDESCRIPTION());
        ASSERT_EQ(c.members.size(), c.count);
        EXPECT_EQ(size_t(std::count_if(c.members.begin(), c.members.end(), [](const auto& d) { return d.second; })), c.described);
        EXPECT_THAT(Registrations(), ElementsAreArray(Registered(c.members)));
        // The links register as links, the references as references, after the base's list.
        const auto& registrations = ztv::Recorder().registrations;
        ASSERT_EQ(registrations.size(), c.count + 1);
        // Starts at 1 to pass over the component list. For the flash, with no references, the
        // middle range is empty and position 11 is already a member of its own.
        for (size_t i = 1; i <= c.count; ++i)
            EXPECT_EQ(registrations[i].registrar, i <= 10                  ? "QX_GlobalBase"
                                                  : i <= 10 + c.references ? "QX_ExternalBase"
                                                                           : "QX_Type")
                << registrations[i].name;
    }
    // Neither type derives from the other.
    Made<QX_PROPS_FLASH2W> flashModel(PROPS_FLASH2WFactory());
    Made<QX_PROPS_FLASH2W_EXT> variantModel(PROPS_FLASH2W_EXTFactory());
    // The texts vary the case of the words and of the version mark on purpose: the match ignores
    // case, but the type name must be the same.
    EXPECT_TRUE(flashModel->ContainerDerivesFrom("model props_flash2w\tV12"));
    EXPECT_FALSE(flashModel->ContainerDerivesFrom("Model PROPS_FLASH2W_EXT\tV12"));
    EXPECT_TRUE(variantModel->ContainerDerivesFrom("MODEL PROPS_FLASH2W_EXT\tv12"));
    EXPECT_FALSE(variantModel->ContainerDerivesFrom("Model PROPS_FLASH2W\tV12"));
}

// The flash sizes its eight compositions and coefficients by the components and SFLOWC by SEGMENTS;
// the variant its five own arrays only, the enclosing model's keeping the size it gave them.
TEST_F(FreeWater, ArraysAreSizedByTheirSets) {
    Made<QX_PROPS_FLASH2W> flash(PROPS_FLASH2WFactory());
    // SFLOWC follows this set and not the components, so it keeps two elements in both rounds,
    // also when the second round takes the component arrays from three elements to none.
    flash->SEGMENTS.HostSetContents(ports_test::Texts({"S1", "S2"}));
    for (const std::vector<const char*>& names : {std::vector<const char*>{"Benzene", "Water", "Toluene"}, std::vector<const char*>{}}) {
        ports_test::SetComponents(flash->m_ComponentList, names);
        flash->SetDims();
        const int n = int(names.size());
        for (const char* array : {"X1", "X2", "Y", "Z", "EFF1", "YIN", "RESID", "K1"})
            EXPECT_EQ(Size(*flash, array), n) << array;
        EXPECT_EQ(flash->SFLOWC.Count(), 2);
    }
    // A segment SFLOWC was not sized for: the polymer calls refuse rather than read it.
    QX_GENERICMODEL& polymer = Make(false, kComponents[0], {"Procedure", "Rigorous", "Yes", "Vaporization"});
    // The set changes after Make has sized the arrays, so SFLOWC has no element for S1 and the
    // pass must refuse. SetDims then supplies the element, and the same pass succeeds.
    dynamic_cast<QX_PROPS_FLASH2W&>(polymer).SEGMENTS.HostSetContents(ports_test::Texts({"S1"}));
    EXPECT_EQ(ztv::RunSetUpEquations(polymer), kUnresolved);
    polymer.SetDims();
    // The polymer Procedure basis over three components: 3 fixed equations, 4 for the phase
    // factors, 1 balance, 14 flash outputs, 6 densities and weights, and 1 + 3 + 2 from the last
    // three calls, 34 together.
    EXPECT_EQ(ztv::RunSetUpEquations(polymer), 34);

    // Sized over two components while the variant below gets three, so that the references have no
    // element for Toluene.
    QX_GENERICMODEL& outer = Enclosing({"Benzene", "Water"});
    Made<QX_PROPS_FLASH2W_EXT> variant(PROPS_FLASH2W_EXTFactory());
    LinkReferences(*variant, outer);
    LinkGlobals(*variant);
    // Settling succeeds in spite of the shorter arrays, since the variant assigns nothing to X1,
    // X2 or Y. The difference first matters when the equations are set up.
    EXPECT_EQ(Prepare(*variant, {"Benzene", "Water", "Toluene"}), 0);
    for (const char* array : {"Z", "EFF1", "YIN", "RESID", "K1"})
        EXPECT_EQ(Size(*variant, array), 3) << array;
    for (const char* array : {"X1", "X2", "Y"}) EXPECT_EQ(Size(outer, array), 2) << array;
    // Toluene's elements are missing from the enclosing compositions: refused, not read.
    EXPECT_EQ(ztv::RunSetUpEquations(*variant), kUnresolved);
    int64_t pattern[1024];
    int64_t *p = pattern, *q = pattern;
    // The pattern pass makes the same refusal by itself; it does not depend on the caller having
    // stopped after the failed set-up.
    EXPECT_EQ(ztv::RunJacPattern(*variant, p, q, nullptr), kUnresolved);
}

// Each sum runs over its own array: vapour (twice), free water and first liquid; the variant's over
// the enclosing model's.
TEST_F(FreeWater, SumsOverTheComponents) {
    Made<QX_PROPS_FLASH2W_EXT> unlinked(PROPS_FLASH2W_EXTFactory());
    // With no enclosing model the two liquid sums give 0 and do not follow the empty link.
    EXPECT_EQ(unlinked->Sigma000000000AF19F40(), 0.0);
    EXPECT_EQ(unlinked->Sigma000000000AF1A980(), 0.0);

    QX_GENERICMODEL& model = Make(false, {"none", {}}, {"Equation", "Rigorous", "No", "Vaporization"});
    auto& empty = dynamic_cast<QX_PROPS_FLASH2W&>(model);
    EXPECT_EQ(empty.Sigma000000000AF11540() + empty.Sigma000000000AF11740() + empty.Sigma000000000AF11980() +
                  empty.Sigma000000000AF11C00(),
              0.0);

    for (bool variant : {false, true}) {
        QX_GENERICMODEL& m = Make(variant, kComponents[0], {"Equation", "Rigorous", "No", "Vaporization"});
        // The variant's compositions are the enclosing flash's, made after it.
        QX_GENERICMODEL& holder = variant ? *made_.back()->object : m;
        // The elements get the factors 1, 2 and 3 and each array its own scale: Y sums to 0.1 +
        // 0.2 + 0.3 = 0.6, X1 to 6 and X2 to 60. A sum over the wrong array, or one that drops an
        // element, gives a different number.
        double k = 1.0;
        for (const char* c : kComponents[0].names) {
            Set(Element(holder, "Y", c), 0.1 * k);
            Set(Element(holder, "X1", c), 1.0 * k);
            Set(Element(holder, "X2", c), 10.0 * k);
            k += 1.0;
        }
        if (auto* flash = dynamic_cast<QX_PROPS_FLASH2W*>(&m)) {
            EXPECT_DOUBLE_EQ(flash->Sigma000000000AF11540(), 0.6);
            EXPECT_DOUBLE_EQ(flash->Sigma000000000AF11740(), 60.0);
            EXPECT_DOUBLE_EQ(flash->Sigma000000000AF11980(), 6.0);
            EXPECT_DOUBLE_EQ(flash->Sigma000000000AF11C00(), 0.6);
        } else {
            auto& ext = dynamic_cast<QX_PROPS_FLASH2W_EXT&>(m);
            // The variant's four sums come in another order than the flash's, so the expected
            // values are tied to the method and not to its position.
            EXPECT_DOUBLE_EQ(ext.Sigma000000000AF19F40(), 6.0);
            EXPECT_DOUBLE_EQ(ext.Sigma000000000AF1A4C0(), 0.6);
            EXPECT_DOUBLE_EQ(ext.Sigma000000000AF1A6C0(), 0.6);
            EXPECT_DOUBLE_EQ(ext.Sigma000000000AF1A980(), 60.0);
        }
    }
}

// Every flash basis (and a text outside them), property mode, polymer flag and efficiency type, over
// every kind of component list: the statements in order with their groups, sites, torn flags, labels
// and modes; both passes alike; the count both report.
TEST_F(FreeWater, StatementsUnderEveryOptionCombination) {
    // Indexed by the variant flag, as is the called array below: 0 is the flash, 1 the variant.
    const testing_support::StatementTable tables[] = {QX_PROPS_FLASH2W::Statements::kAll,
                                                      QX_PROPS_FLASH2W_EXT::Statements::kAll};
    // Collected over the whole sweep. A single combination reaches only some of the calls, so the
    // check for complete coverage can be made only after the loops.
    std::set<const tessel::frame::Statement*> called[2];   // the rows of each type met
    // A start other than zero shows that groups are counted on from the last one in use, so the
    // first statement is expected in 101.
    const int g0 = 100;
    int k = 0;
    for (bool variant : {false, true})
        for (const Components& c : kComponents)
            for (const char* basis : {"Equation", "SmoothEquation", "ProcedurePH", "ProcedurePV", "ProcedureTV", "Procedure", "Neither"})
                for (const char* mode : {"Rigorous", "Local"})
                    for (const char* polymer : {"No", "Yes"})
                        for (const char* efficiency : {"Vaporization", "Murphree"}) {
                            // Make would not pass this text on to a variant, so the round would
                            // only repeat the one for "No".
                            if (variant && std::strcmp(polymer, "Yes") == 0) continue;
                            // The damping flag takes each value in turn: no statement reads it.
                            const Options o{basis, mode, polymer, efficiency, ++k % 3 ? "Off" : "On"};
                            SCOPED_TRACE(std::string(variant ? "variant " : "flash ") + c.name + ", " + basis + "/" + mode + "/" +
                                         polymer + "/" + efficiency);
                            QX_GENERICMODEL& m = Make(variant, c, o);
                            const testing_support::Pass pass = RunEquations(m, g0);
                            testing_support::ExpectCallsTabled(m, {tables[variant]}, &called[variant]);
                            testing_support::ExpectWrittenAsTabled(m, tables[variant]);
                            const std::vector<std::string> expected =
                                variant ? Expected(kExtSites, ExtOrdinals(o), c, g0) : Expected(kFlash2wSites, Flash2wOrdinals(o), c, g0);
                            // Problems found while the passes ran are reported before the texts
                            // are compared, as they may explain a difference there.
                            EXPECT_THAT(pass.problems, IsEmpty());
                            EXPECT_THAT(Equations(m, true), ElementsAreArray(expected));
                            // The set-up pass and the writing pass count separately, and both have
                            // to arrive at the length of the expected list. The model's own kept
                            // count, checked next, must agree with them.
                            EXPECT_EQ(pass.registered, int(expected.size()));
                            EXPECT_EQ(pass.written, int(expected.size()));
                            EXPECT_EQ(Kept(m), (KeptFields{g0, int64_t(expected.size()), pass.patternEntries}));
                            for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations)
                                if (e.procedure) {
                                    // A call's mode is read from the record it holds, since the
                                    // equation's text does not show it.
                                    EXPECT_EQ(e.call->HostRecord().mode, ModeOf(e.name)) << e.name;
                                }
                        }
    // Each row of the type's table that is a call must have been met under some combination. A new
    // call that no option reaches, or an option left out of the loops, fails here.
    EXPECT_EQ(called[0].size(), testing_support::CallRows(tables[0]));
    EXPECT_EQ(called[1].size(), testing_support::CallRows(tables[1]));
}

// The counts for three components, water among them.
TEST_F(FreeWater, CountsWithThreeComponentsOneOfThemWater) {
    // Written out as numbers, independent of the site tables. Equation with Rigorous is 15 from
    // the frame (with 3 component balances and 2 free-water constraints), 10 scalar properties, 3
    // + 2 K-values and 3 + 1 efficiency relations: 34.
    const struct {
        const char* basis;
        const char* mode;
        int count;
    } rows[] = {
        {"Equation", "Rigorous", 34}, {"Equation", "Local", 35}, {"SmoothEquation", "Rigorous", 33},
        {"SmoothEquation", "Local", 34}, {"ProcedurePH", "Local", 34}, {"ProcedurePV", "Rigorous", 34},
        {"ProcedureTV", "Rigorous", 34}, {"Procedure", "Local", 34}, {"Neither", "Rigorous", 19},
    };
    for (const auto& row : rows)
        for (bool variant : {false, true})
            for (const char* polymer : {"No", "Yes"}) {
                if (variant && std::strcmp(polymer, "Yes") == 0) continue;
                SCOPED_TRACE(std::string(row.basis) + "/" + row.mode + "/" + polymer + (variant ? " variant" : ""));
                QX_GENERICMODEL& m = Make(variant, kComponents[0], {row.basis, row.mode, polymer, "Murphree"});
                // The base's own equations come first: the type counts on from them.
                stratum::TestHooks().setUpEquations = 5;
                // The pass returns the base's five together with its own, while the kept count
                // next to it must leave the base's out.
                EXPECT_EQ(ztv::RunSetUpEquations(m), 5 + row.count);
                EXPECT_EQ(Kept(m).localEqnCount, row.count);
                // The hooks are shared by all models, so the five must not be left for the next
                // round or a later test.
                stratum::TestHooks() = stratum::Hooks{};
            }
}

// Option texts compare without regard to case.
TEST_F(FreeWater, OptionsCompareIgnoringCase) {
    for (bool variant : {false, true}) {
        // The equations in the canonical spelling serve as the reference. A spelling the model
        // failed to recognise would take another branch and give other statements, not an error.
        QX_GENERICMODEL& canonical = Make(variant, kComponents[0], {"SmoothEquation", "Rigorous", "No", "Vaporization"});
        RunEquations(canonical);
        const std::vector<std::string> expected = Equations(canonical, true);
        QX_GENERICMODEL& m = Make(variant, kComponents[0], {"smoothequation", "RIGOROUS", "no", "VAPORIZATION"});
        RunEquations(m);
        EXPECT_THAT(Equations(m, true), ElementsAreArray(expected));
    }
}

// The globals' defaults (1 to 10) both types assign first.
const std::vector<std::string> kGlobalDefaults = {
    "GLOBALFLASHBASIS.VALUE=\"Equation\"@1", "GLOBALFLASHSMOOTHTOL.VALUE=1e-06@2", "GLOBALPROPDAMPING.VALUE=\"Off\"@3",
    "GLOBALPROPMODE.VALUE=\"Rigorous\"@4",   "MWW.VALUE=18.01528@5",               "P_MAX.VALUE=500.0@6",
    "P_MIN.VALUE=1e-05@7",                   "T_MAX.VALUE=9726.85@8",              "T_MIN.VALUE=-253.15@9",
    "WATERID.VALUE=\"Water\"@10"};

// Every assignment in number order, the copies taking what the host holds for the globals: here a
// temperature range of -50 to 100 C and a molar weight of water of 18.
TEST_F(FreeWater, AssignmentsOfBothTypes) {
    // Only these three differ from the defaults. The expected pressure limits are therefore the
    // default 1e-05 and 500, while the temperature limits and MWL2 show the host's values.
    auto hostValues = [&](QX_GENERICMODEL& m) {
        LinkGlobals(m);
        Fix(Global<QX_REALPARAMETER>("T_MAX"), "100");
        Fix(Global<QX_REALPARAMETER>("T_MIN"), "-50");
        Fix(Global<QX_REALPARAMETER>("MWW"), "18");
    };
    Made<QX_PROPS_FLASH2W> flash(PROPS_FLASH2WFactory());
    hostValues(*flash);
    ASSERT_EQ(Prepare(*flash, {"Water", "Benzene"}), 0);
    // The number after "@" belongs to the statement, not to the element: a loop over two
    // components logs the same number twice, in list order, before the next statement begins.
    EXPECT_THAT(Assignments(),
                ElementsAreArray(Joined<std::string>(
                    {kGlobalDefaults,
                     {"PROPMODE.VALUE=\"Rigorous\"@11", "EFFTYPE.VALUE=\"Vaporization\"@12", "FLASHBASIS.VALUE=\"Equation\"@13",
                      "RIGOR.VALUE=\"DECANT\"@14", "PROPDAMPING.VALUE=\"Off\"@15", "FLASHSMOOTHTOL.VALUE=1e-06@16",
                      "T.LOWER=-50.0@17", "T.UPPER=100.0@18", "P.LOWER=1e-05@19", "P.UPPER=500.0@20",
                      "X1(\"Water\").VALUE=0.5@21", "X1(\"Benzene\").VALUE=0.5@21", "X2(\"Water\").VALUE=0.5@22",
                      "X2(\"Benzene\").VALUE=0.5@22", "Y(\"Water\").VALUE=0.5@23", "Y(\"Benzene\").VALUE=0.5@23",
                      "Z(\"Water\").VALUE=0.5@24", "Z(\"Benzene\").VALUE=0.5@24", "VFR.LOWER=-1@25", "VFR.UPPER=1001@26",
                      "MWL2.VALUE=18.0@27", "EFF1(\"Water\").SPEC=spec:4@28", "EFF1(\"Benzene\").SPEC=spec:4@28",
                      "EFF1(\"Water\").VALUE=1.0@29", "EFF1(\"Benzene\").VALUE=1.0@29", "EFF2.SPEC=spec:4@30",
                      "EFF2.VALUE=1.0@31", "RESID(\"Water\").SPEC=spec:4@32", "RESID(\"Benzene\").SPEC=spec:4@32",
                      "RESID(\"Water\").VALUE=0.0@33", "RESID(\"Benzene\").VALUE=0.0@33", "POLYMERPROP.VALUE=\"No\"@34"}})));

    // The variant: no efficiency type, compositions or polymer rule; the enclosing model's bounds.
    QX_GENERICMODEL& outer = Enclosing({"Water", "Benzene"});
    Made<QX_PROPS_FLASH2W_EXT> variant(PROPS_FLASH2W_EXTFactory());
    LinkReferences(*variant, outer);
    // The flash above has logged its own assignments, and its numbers mean other statements than
    // the variant's, so the two must not be mixed.
    ztv::ClearLog();
    ASSERT_EQ(Prepare(*variant, {"Water", "Benzene"}), 0);
    // The numbers run behind the flash's. Without an EFFTYPE assignment FLASHBASIS is 12 and not
    // 13, and without the four compositions VFR's lower bound is 20 and not 25.
    EXPECT_THAT(Assignments(),
                ElementsAreArray(Joined<std::string>(
                    {kGlobalDefaults,
                     {"PROPMODE.VALUE=\"Rigorous\"@11", "FLASHBASIS.VALUE=\"Equation\"@12", "RIGOR.VALUE=\"DECANT\"@13",
                      "PROPDAMPING.VALUE=\"Off\"@14", "FLASHSMOOTHTOL.VALUE=1e-06@15", "T.LOWER=-50.0@16", "T.UPPER=100.0@17",
                      "P.LOWER=1e-05@18", "P.UPPER=500.0@19", "VFR.LOWER=-1@20", "VFR.UPPER=1001@21", "MWL2.VALUE=18.0@22",
                      "EFF1(\"Water\").SPEC=spec:4@23", "EFF1(\"Benzene\").SPEC=spec:4@23", "EFF1(\"Water\").VALUE=1.0@24",
                      "EFF1(\"Benzene\").VALUE=1.0@24", "EFF2.SPEC=spec:4@25", "EFF2.VALUE=1.0@26",
                      "RESID(\"Water\").SPEC=spec:4@27", "RESID(\"Benzene\").SPEC=spec:4@27", "RESID(\"Water\").VALUE=0.0@28",
                      "RESID(\"Benzene\").VALUE=0.0@28"}})));
    // The variant's T is a reference, so its bounds have to arrive in the enclosing model's
    // variable. The log alone would not show which object received them.
    auto& t = dynamic_cast<QX_TEMPERATURE&>(Member(outer, "T"));
    EXPECT_EQ(t.Lower(), -50.0);
    EXPECT_EQ(t.Upper(), 100.0);
}

// Without components no loop assigns anything; the rest is made all the same.
TEST_F(FreeWater, AnEmptyListAssignsNoElement) {
    // The gaps are the statements that loop over components. The flash skips 21 to 24, 28, 29, 32
    // and 33; the variant skips 23, 24, 27 and 28. Numbers are fixed to statements, so the later
    // ones do not move up.
    const struct {
        bool variant;
        std::vector<std::string> numbers;
    } cases[] = {
        {false, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16", "17", "18", "19", "20",
                 "25", "26", "27", "30", "31", "34"}},
        {true, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16", "17", "18", "19", "20",
                "21", "22", "25", "26"}},
    };
    for (const auto& c : cases) {
        Make(c.variant, {"none", {}}, {"Equation", "Rigorous", "No", "Vaporization"});
        std::vector<std::string> numbers;
        // Cuts at the last "@", since the number is always at the end of the entry.
        for (const std::string& a : Assignments()) numbers.push_back(a.substr(a.rfind('@') + 1));
        EXPECT_THAT(numbers, ElementsAreArray(c.numbers)) << c.variant;
    }
}

// POLYMERPROP reading "Yes" in any case makes the mode rigorous as number 35, after the copy of
// the global's; otherwise the global's mode stays, the local one included. The variant has no such rule.
TEST_F(FreeWater, APolymerSwitchForcesTheRigorousMode) {
    // "yES" checks that case is ignored, and "Maybe" that a text which is neither answer leaves
    // the mode alone.
    for (const char* polymer : {"yES", "No", "Maybe"}) {
        ztv::ClearLog();
        Made<QX_PROPS_FLASH2W> m(PROPS_FLASH2WFactory());
        LinkGlobals(*m);
        Fix(Global<QX_PROPERTYMODE>("GLOBALPROPMODE"), "Local");
        // Fixed before Prepare, unlike in Make, because the rule is evaluated among Prepare's own
        // assignments.
        Fix(m->POLYMERPROP, polymer);
        ASSERT_EQ(Prepare(*m, {"Water"}), 0);
        const bool yes = std::strcmp(polymer, "yES") == 0;
        // The copy of the global comes first in both cases. With "yES" a second assignment follows
        // it, and being later it decides the mode; the order of the two is therefore part of what
        // is checked.
        std::vector<std::string> expected = {"PROPMODE.VALUE=\"Local\"@11"};
        if (yes) expected.push_back("PROPMODE.VALUE=\"Rigorous\"@35");
        EXPECT_THAT(ports_test::AssignmentsTo("PROPMODE"), ElementsAreArray(expected)) << polymer;
        // For "Maybe" the entry for number 34 still reads "No": the log shows what the statement
        // assigns, not the text the host has fixed. With "yES" number 35 comes after it as the
        // last one.
        EXPECT_EQ(Assignments().back(), yes ? "PROPMODE.VALUE=\"Rigorous\"@35" : "POLYMERPROP.VALUE=\"No\"@34");
    }
    QX_GENERICMODEL& variant = Make(true, kComponents[0], {"Equation", "Rigorous", "No", "Vaporization"});
    Fix(Global<QX_PROPERTYMODE>("GLOBALPROPMODE"), "Local");
    ASSERT_EQ(Prepare(variant, kComponents[0].names), 0);
    EXPECT_THAT(ports_test::AssignmentsTo("PROPMODE"), ElementsAre("PROPMODE.VALUE=\"Local\"@11"));
}

// The equations' programs, and some calls' arguments, by name, over Benzene, Water and Toluene
// (or WATERID naming Toluene).
TEST_F(FreeWater, ProgramsAndCallArguments) {
    // Programs are written operator first. This one reads H - ((VF * HV + LF1 * HL1) + LF2 * HL2),
    // and the grouping of the sum counts, as the texts are compared word for word.
    const std::string balance = "Subtract H Add Add Multiply VF HV Multiply LF1 HL1 Multiply LF2 HL2";
    const std::string x1 = "X1(\"Benzene\") X1(\"Water\") X1(\"Toluene\")", y = "Y(\"Benzene\") Y(\"Water\") Y(\"Toluene\")";
    // A case lists only the programs it is about. The smoothed factor reads F = 0.5 * ((F - L) +
    // sqrt((F - L)^2 + tolerance)); at zero tolerance that is F = max(F - L, 0), so with L = 0.4
    // the factor is 0.
    const struct {
        bool variant;
        const Components& components;
        Options options;
        std::map<std::string, std::vector<std::string>> programs;
    } cases[] = {
        {false, kComponents[0], {"Equation", "Rigorous", "Yes", "Vaporization"},
         {{"Phase_fractions", {"Subtract 1.0 Add Add VF LF1 LF2"}},
          {"Required_VF", {"Subtract VFR Add Subtract VF VFACTOR Multiply 1000 Multiply L1FACTOR L2FACTOR"}},
          {"QX_Eqn3", {"Subtract MWW MWL2"}},
          {"Enth_constraint", {balance}},
          {"Mole_fractions",
           {"Subtract Z(\"Benzene\") Add Add Multiply VF Y(\"Benzene\") Multiply LF1 X1(\"Benzene\") Multiply LF2 X2(\"Benzene\")",
            "Subtract Z(\"Water\") Add Add Multiply VF Y(\"Water\") Multiply LF1 X1(\"Water\") Multiply LF2 X2(\"Water\")",
            "Subtract Z(\"Toluene\") Add Add Multiply VF Y(\"Toluene\") Multiply LF1 X1(\"Toluene\") Multiply LF2 X2(\"Toluene\")"}},
          {"Equilibrium4",
           {"Subtract Add VFACTOR SumList Y(\"Benzene\") Y(\"Water\") Y(\"Toluene\") EndList Add L2FACTOR SumList X2(\"Benzene\") "
            "X2(\"Water\") X2(\"Toluene\") EndList"}},
          {"Equilibrium8", {"Add -1.0 ZFACTOR"}},
          {"FW_Constraint", {"Identity X2(\"Benzene\")", "Identity X2(\"Toluene\")"}},
          {"Rig_mole_dens_liq1", {"Subtract Divide Multiply 0.05 RHOML1 MWL1 Multiply 0.05 RHOL1"}},
          {"Rig_mole_dens_liq2", {"Subtract Divide Multiply 0.05 RHOML2 MWW Multiply 0.05 RHOL2"}},
          {"QX_Eqn36",
           {"Subtract Y(\"Benzene\") Multiply Multiply EFF1(\"Benzene\") K1(\"Benzene\") X1(\"Benzene\")",
            "Subtract Y(\"Water\") Multiply Multiply EFF1(\"Water\") K1(\"Water\") X1(\"Water\")",
            "Subtract Y(\"Toluene\") Multiply Multiply EFF1(\"Toluene\") K1(\"Toluene\") X1(\"Toluene\")"}},
          {"QX_Eqn37", {"Subtract Y(\"Water\") Multiply Multiply EFF2 K2W X2(\"Water\")"}}}},
        {false, kComponents[0], {"SmoothEquation", "Rigorous", "yes", "Murphree"},
         {{"Equilibrium5",
           {"Subtract L1FACTOR Multiply 0.5 Add Subtract L1FACTOR LF1 Sqrt Add Sqr Subtract L1FACTOR LF1 FLASHSMOOTHTOL"}},
          {"Equilibrium7", {"Subtract VFACTOR Multiply 0.5 Add Subtract VFACTOR VF Sqrt Add Sqr Subtract VFACTOR VF FLASHSMOOTHTOL"}},
          {"QX_Eqn38",
           {"Subtract Y(\"Benzene\") Add YIN(\"Benzene\") Multiply EFF1(\"Benzene\") Subtract Multiply K1(\"Benzene\") "
            "X1(\"Benzene\") YIN(\"Benzene\")",
            "Subtract Y(\"Water\") Add YIN(\"Water\") Multiply EFF1(\"Water\") Subtract Multiply K1(\"Water\") X1(\"Water\") "
            "YIN(\"Water\")",
            "Subtract Y(\"Toluene\") Add YIN(\"Toluene\") Multiply EFF1(\"Toluene\") Subtract Multiply K1(\"Toluene\") "
            "X1(\"Toluene\") YIN(\"Toluene\")"}},
          {"QX_Eqn39",
           {"Subtract Y(\"Water\") Add YIN(\"Water\") Multiply EFF2 Subtract Multiply K2W X2(\"Water\") YIN(\"Water\")"}}}},
        {false, kComponents[0], {"Equation", "Rigorous", "No", "Vaporization"},
         {{"Rig_Equilibrium2a", {"Subtract Multiply Multiply EFF2 K2W X2(\"Water\") Y(\"Water\")"}}}},
        {false, kComponents[0], {"Equation", "Local", "Yes", "Murphree"},
         {{"Loc_Equilibrium2b",
           {"Subtract Y(\"Water\") Add YIN(\"Water\") Multiply EFF2 Subtract Multiply K2W X2(\"Water\") YIN(\"Water\")"}},
          {"Loc_mole_dens_liq2", {"Subtract Divide Multiply 0.05 RHOML2 MWW Multiply 0.05 RHOL2"}},
          {"Loc_K1W", {"Subtract K1W K1(\"Water\")"}},
          // A call's equations: its output, then the inputs the solver varies, in argument order.
          {"Loc_flash2w_par", {"DSID T P " + x1 + " " + y + " LF1 LF2 K1(\"Benzene\") K1(\"Water\") K1(\"Toluene\") K2W HL1 HL2 HV "
                               "RHOML1 RHOML2 RHOL1 RHOL2 RHOV MWL1 MWV"}},
          {"Loc_Equilibrium1b",
           {"RESID(\"Benzene\") Y(\"Benzene\") X1(\"Benzene\") YIN(\"Benzene\") T P DSID",
            "RESID(\"Water\") Y(\"Water\") X1(\"Water\") YIN(\"Water\") T P DSID",
            "RESID(\"Toluene\") Y(\"Toluene\") X1(\"Toluene\") YIN(\"Toluene\") T P DSID"}},
          {"Loc_enth_mol_liq1", {"HL1 T " + x1 + " DSID"}},
          {"Loc_kvalues2", {"K2W T P DSID"}}}},
        {false, kComponents[0], {"ProcedureTV", "Local", "No", "Murphree"},
         {{"Enth_constraint", {balance}},
          {"Proc_mole_dens_liq2", {"Subtract Divide Multiply 0.05 RHOML2 MWW Multiply 0.05 RHOL2"}},
          {"Proc_dens_mol_liq2", {"RHOL2 T P"}},
          {"Proc_kvalues2", {"K1W T P " + x1 + " " + y, "K2W T P " + x1 + " " + y}}}},
        // The variant's relations over the water WATERID names, whichever component that is.
        {true, kComponents[4], {"Equation", "Rigorous", "No", "Vaporization"},
         {{"Phase_fractions", {"Subtract 1.0 Add Add VF LF1 LF2"}},
          {"QX_Eqn3", {"Subtract MWW MWL2"}},
          {"Equilibrium3",
           {"Subtract Add VFACTOR SumList Y(\"Benzene\") Y(\"Water\") Y(\"Toluene\") EndList Add L1FACTOR SumList X1(\"Benzene\") "
            "X1(\"Water\") X1(\"Toluene\") EndList"}},
          {"FW_Constraint", {"Identity X2(\"Benzene\")", "Identity X2(\"Water\")"}},
          {"Rig_Equilibrium2a", {"Subtract Multiply Multiply EFF2 K2W X2(\"Toluene\") Y(\"Toluene\")"}},
          {"Rig_kvalues1", {"K1(\"Benzene\") T P " + x1 + " " + y, "K1(\"Water\") T P " + x1 + " " + y,
                            "K1(\"Toluene\") T P " + x1 + " " + y}},
          {"Rig_mole_dens_liq2", {"Subtract Divide Multiply 0.05 RHOML2 MWW Multiply 0.05 RHOL2"}}}},
        {true, kComponents[4], {"SmoothEquation", "Local", "No", "Murphree"},
         {{"Equilibrium6", {"Subtract L2FACTOR Multiply 0.5 Add Subtract L2FACTOR LF2 Sqrt Add Sqr Subtract L2FACTOR LF2 FLASHSMOOTHTOL"}},
          {"Loc_Equilibrium2b",
           {"Subtract Y(\"Toluene\") Add YIN(\"Toluene\") Multiply EFF2 Subtract Multiply K2W X2(\"Toluene\") YIN(\"Toluene\")"}},
          {"Loc_mole_dens_liq1", {"Subtract Divide Multiply 0.05 RHOML1 MWL1 Multiply 0.05 RHOL1"}},
          {"Loc_K1W", {"Subtract K1W K1(\"Toluene\")"}}}},
        {true, kComponents[0], {"Equation", "Rigorous", "No", "Murphree"},
         {{"Rig_Equilibrium2b",
           {"Subtract Y(\"Water\") Add YIN(\"Water\") Multiply EFF2 Subtract Multiply K2W X2(\"Water\") YIN(\"Water\")"}}}},
        {true, kComponents[0], {"Equation", "Local", "No", "Vaporization"},
         {{"Loc_Equilibrium2a", {"Subtract Multiply Multiply EFF2 K2W X2(\"Water\") Y(\"Water\")"}}}},
        {true, kComponents[0], {"Procedure", "Rigorous", "No", "Vaporization"},
         {{"Enth_constraint", {balance}}, {"Equilibrium8", {"Add -1.0 ZFACTOR"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.variant ? "variant " : "flash ") + c.components.name + ", " + c.options.basis + "/" +
                     c.options.mode + "/" + c.options.polymer + "/" + c.options.efficiency);
        QX_GENERICMODEL& m = Make(c.variant, c.components, c.options);
        RunEquations(m);
        std::map<std::string, std::vector<std::string>> programs;
        // Keeps the order of writing within a name, so a statement over three components must give
        // its three programs in list order. An extra equation under a listed name also fails,
        // because the lists then differ in length.
        for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations)
            if (c.programs.count(e.name)) programs[e.name].push_back(ztv::PrefixText(e.program));
        EXPECT_EQ(programs, c.programs);
        // The variant's terms are the enclosing flash's members, made after it.
        if (c.variant) {
            // The texts show member names alone, which are the same in the variant and the
            // enclosing flash. Comparing addresses shows whose variable the equation really holds.
            const ztv::Programs written = ztv::ReadPrograms(m.HostEquations());
            const ztv::Equation& first = written.equations.at(0);   // 1 = VF + LF1 + LF2
            // The tokens are Subtract, 1.0, Add, Add, VF, LF1 and LF2, so 4 is the first variable
            // and 6 the last.
            EXPECT_EQ(first.program.tokens.at(4)->var(), &Member(*made_.back()->object, "VF"));
            EXPECT_EQ(first.program.tokens.at(6)->var(), &Member(*made_.back()->object, "LF2"));
        }
    }
}

// The nonzeros of SetUpEquations, one list per group it opens: the fixed equations and the balances
// in the order of their terms, the closures empty but for the factors without components.
TEST_F(FreeWater, NonzerosOfTheFirstEquations) {
    auto blocks = [](QX_GENERICMODEL& m) {
        std::vector<std::vector<std::string>> out;
        // An entry that begins with G opens a new list, and the others lose their three leading
        // characters so that the variable's name remains. Entries before the first G are dropped.
        for (const std::string& call : RegistrationCalls(m)) {
            if (call[0] == 'G') out.emplace_back();
            else if (!out.empty()) out.back().push_back(call.substr(3));
        }
        return out;
    };
    for (bool variant : {false, true}) {
        SCOPED_TRACE(variant ? "variant" : "flash");
        // Water alone gives each component statement one equation and the free-water constraint
        // none, so positions can be counted: 0 to 3 the fixed equations, 4 the balance, 5 and 6
        // the closures, 7 to 10 the factors, and in the variant 11 and 12 the Murphree pair.
        QX_GENERICMODEL& m = Make(variant, kComponents[2], {"Equation", "Rigorous", "No", "Murphree"});
        RunEquations(m);
        const auto water = blocks(m);
        ASSERT_GE(water.size(), 8u);
        // The constant 1.0 of this equation, like the 1000 in the next, is no variable and so has
        // no nonzero.
        EXPECT_THAT(water[0], ElementsAre("VF", "LF1", "LF2"));
        EXPECT_THAT(water[1], ElementsAre("VFR", "VF", "VFACTOR", "L1FACTOR", "L2FACTOR"));
        EXPECT_THAT(water[2], ElementsAre("MWW", "MWL2"));
        EXPECT_THAT(water[3], ElementsAre("H", "VF", "HV", "LF1", "HL1", "LF2", "HL2"));
        EXPECT_THAT(water[4], ElementsAre("Z(\"Water\")", "VF", "Y(\"Water\")", "LF1", "X1(\"Water\")", "LF2", "X2(\"Water\")"));
        EXPECT_THAT(water[5], ElementsAre("VFACTOR", "Y(\"Water\")", "L1FACTOR", "X1(\"Water\")"));
        EXPECT_THAT(water[6], ElementsAre("VFACTOR", "Y(\"Water\")", "L2FACTOR", "X2(\"Water\")"));
        // The free-water equilibrium, last of the rigorous Murphree branch.
        EXPECT_THAT(variant ? water[12] : water.back(),
                    ElementsAre("Y(\"Water\")", "YIN(\"Water\")", "EFF2", "K2W", "X2(\"Water\")", "YIN(\"Water\")"));

        // With no components there is no component balance either, so the two closures move up to
        // positions 4 and 5 and consist of their factors alone.
        QX_GENERICMODEL& none = Make(variant, kComponents[3], {"Equation", "Rigorous", "No", "Vaporization"});
        RunEquations(none);
        const auto empty = blocks(none);
        ASSERT_GE(empty.size(), 6u);
        EXPECT_THAT(empty[4], ElementsAre("VFACTOR", "L1FACTOR"));
        EXPECT_THAT(empty[5], ElementsAre("VFACTOR", "L2FACTOR"));
    }
}

// A global or reference the host left unlinked: a negative status from every pass that needs it,
// nothing read through nothing.
TEST_F(FreeWater, UnlinkedGlobalsAndReferencesAreRefused) {
    int64_t pattern[4096];
    for (bool variant : {false, true})
        for (const char* global : {"MWW", "WATERID"}) {
            SCOPED_TRACE(std::string(global) + (variant ? " variant" : ""));
            QX_GENERICMODEL& m = Make(variant, kComponents[0], {"Equation", "Local", "No", "Murphree"});
            // Unlinked after Make, so the model has been settled once with the link in place. The
            // refusal must come from each pass looking at the link again.
            dynamic_cast<QX_GlobalBase&>(Child(m, global)).HostLink(nullptr);
            EXPECT_EQ(Settle(m), kUnresolved);
            EXPECT_EQ(ztv::RunSetUpEquations(m), kUnresolved);
            // Both cursors start at the front of the buffer for every call, since the pass takes
            // them by name and may move them.
            int64_t *p = pattern, *q = pattern;
            EXPECT_EQ(ztv::RunJacPattern(m, p, q, nullptr), kUnresolved);
        }
    // The fourteen references of the variant, in order of registration. Two bases are enough to
    // cover both families of statements; EFFTYPE is refused under Procedure as well, although its
    // statements do not vary with the efficiency type.
    for (const char* reference : {"EFFTYPE", "HL1", "HL2", "HV", "LF1", "LF2", "MWV", "P", "RHOV", "T", "VF", "X1", "X2", "Y"})
        for (const char* basis : {"Equation", "Procedure"}) {
            SCOPED_TRACE(std::string(reference) + " " + basis);
            QX_GENERICMODEL& m = Make(true, kComponents[0], {basis, "Rigorous", "No", "Vaporization"});
            dynamic_cast<QX_ExternalBase&>(Child(m, reference)).HostLink(nullptr);
            // Only the bounds need the enclosing T and P.
            const bool bounds = std::strcmp(reference, "T") == 0 || std::strcmp(reference, "P") == 0;
            // Settling assigns bounds to T and P of the enclosing model and touches no other
            // reference, so the remaining twelve still settle with 0 and are refused only by the
            // passes below.
            EXPECT_EQ(Settle(m), bounds ? kUnresolved : 0);
            EXPECT_EQ(ztv::RunSetUpEquations(m), kUnresolved);
            int64_t *p = pattern, *q = pattern;
            EXPECT_EQ(ztv::RunJacPattern(m, p, q, nullptr), kUnresolved);
        }
}

// A base that refuses either pass: its status comes back unchanged, and the first group is kept.
TEST_F(FreeWater, ABaseRefusalComesBackUnchanged) {
    for (bool variant : {false, true}) {
        QX_GENERICMODEL& m = Make(variant, kComponents[0], {"Equation", "Rigorous", "No", "Vaporization"});
        // A complete run from group 7 first, so there is a kept value that the refused pass could
        // overwrite.
        RunEquations(m, 7);
        // A negative number stands for a refusal by the base. It is chosen unlike kUnresolved's
        // use in the other tests: the type must hand on exactly this status and not put its own in
        // its place.
        stratum::TestHooks().setUpEquations = -3;
        stratum::TestHooks().jacPattern = -3;
        ztv::ClearLog();
        // Differs from 7 on purpose. Had the refused pass already stored its starting group, the
        // kept value would read 50.
        QX_ModelType::m_stLastGroup = 50;
        EXPECT_EQ(ztv::RunSetUpEquations(m), -3);
        EXPECT_EQ(Kept(m).firstGroup, 7);
        int64_t pattern[64];
        int64_t *p = pattern, *q = pattern;
        EXPECT_EQ(ztv::RunJacPattern(m, p, q, nullptr), -3);
        // The cursor has not moved, so nothing was put in the pattern before the refusal was
        // noticed.
        EXPECT_EQ(p, pattern);
        EXPECT_TRUE(ztv::ReadPrograms(m.HostEquations()).equations.empty());
        // Clears both refusals, as the hooks outlast the model and would stop the variant's first
        // run in the next round.
        stratum::TestHooks() = stratum::Hooks{};
    }
}

}  // namespace
