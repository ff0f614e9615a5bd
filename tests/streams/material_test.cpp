// The material stream's object, members and assignments: what it registers, how its arrays are
// sized, the submodels its options switch on and the settings it hands them, the specifications of
// a feed, a connected and a reverse-flow stream, and its solid substreams.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fixture.h"
#include "routines/routine.h"

extern "C" QX_Containable* MATERIALSTREAMFactory();
// C linkage leaves the return type out of the symbol name, so the linker would not notice if this
// declaration and the definition came to differ. Keep the two in step by hand.
extern "C" void* MATERIALSTREAMPropertyInfo();

using namespace streams_test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// TEST_F takes its suite name from the class it is given. Deriving without adding anything
// therefore just gives these tests a suite of their own on top of the shared fixture.
class MaterialStreamTest : public streams_test::MaterialStreams {};

// The assignments of the last round to a target and its attributes: "path.ATTRIBUTE=value@ordinal".
[[maybe_unused]] std::vector<std::string> To(const std::string& path) {
    std::vector<std::string> out;
    // The character after the path must end the name, otherwise one member's name would also pick
    // up longer names that begin with it. With "OUT_P.Z", the entry `OUT_P.Z("A").VALUE=0.5@74` is
    // taken because "(" follows, while an entry for OUT_P.ZREV is passed over because "R" follows.
    for (const std::string& a : testing_support::Assignments())
        if (a.starts_with(path + "=") || a.starts_with(path + ".") || a.starts_with(path + "(")) out.push_back(a);
    return out;
}

// The ordinals the last round used, each once, in order.
std::vector<int32_t> Ordinals() {
    // The order is that of first use, not numeric order: a log with numbers 5, 3, 5 gives 5, 3.
    // The linear search for each entry is what keeps that order; a sorted container would lose it.
    std::vector<int32_t> out;
    for (const ztv::Assignment& a : ztv::Recorder().assignments)
        if (std::ranges::find(out, a.ordinal) == out.end()) out.push_back(a.ordinal);
    return out;
}
// The list holds a number once however often it was used, so the count here is 0 or 1. Use Count
// below when the number of assignments matters.
bool Used(int32_t ordinal) { return std::ranges::count(Ordinals(), ordinal) > 0; }
// Both ends of the range are included. The result is sorted, so callers can compare it with a
// fixed ascending list whatever order the stream made its assignments in.
std::vector<int32_t> UsedWithin(int32_t from, int32_t to) {
    std::vector<int32_t> out;
    for (int32_t k : Ordinals())
        if (k >= from && k <= to) out.push_back(k);
    std::ranges::sort(out);
    return out;
}

TEST_F(MaterialStreamTest, RegistersItsMembersInOrderWithTheirPortTypes) {
    QX_MATERIALSTREAM& s = Make();
    // The type's 187 registrations come last, after what its ports registered with themselves and the
    // base's component list.
    const std::vector<std::string> expected = {
        "|CAUSR1COMPS|Components with CAUSR1 attribute|0|-", "|CAUSR2COMPS|Components with CAUSR2 attribute|0|-",
        "|CAUSR3COMPS|Components with CAUSR3 attribute|0|-", "|CAUSR4COMPS|Components with CAUSR4 attribute|0|-",
        "|CAUSR5COMPS|Components with CAUSR5 attribute|0|-", "|CAUSRACOMPS|Components with CAUSRA attribute|0|-",
        "|CAUSRATTS|~|0|-", "|CAUSRBCOMPS|Components with CAUSRB attribute|0|-",
        "|CAUSRCCOMPS|Components with CAUSRC attribute|0|-", "|CAUSRDCOMPS|Components with CAUSRD attribute|0|-",
        "|CAUSRECOMPS|Components with CAUSRE attribute|0|-", "|GENANALATTS|~|0|-",
        "|GENANALCOMPS|Components with GENANAL attribute|0|-",
        "|GLOBALFLASHBASIS|Global flash calculation method|0|-", "|GLOBALPDRIVEN|Simulation is pressure driven|0|-",
        "|GLOBALRFLOW|Simulation supports reverse flow|0|-", "|GLOBALSTREAMCLASS|Global Stream Class|0|-",
        "|NINTERVALSCI|Number of intervals for CI substreams|0|-",
        "|NINTERVALSNC|Number of intervals for NC substreams|0|-", "|PROXANALATTS|~|0|-",
        "|PROXANALCOMPS|Components with PROXANAL attribute|0|-", "|STREAMCLASSSET|~|0|-", "|SULFANALATTS|~|0|-",
        "|SULFANALCOMPS|Components with SULFANAL attribute|0|-", "|T_MAX|Temperature upper limit (C)|0|-",
        "|T_MIN|Temperature lower limit (C)|0|-", "|ULTANALATTS|~|0|-",
        "|ULTANALCOMPS|Components with ULTANAL attribute|0|-", "|UPDATEVERSION|~|0|-", "|IN_F|Input, (Optional)|4|1",
        "|OUT_P|Output, (Optional)|8|1", "|VALIDPHASES|Valid phases|0|-", "|FLOWBASIS|Flow basis|0|-",
        "|COMPBASIS|Composition basis|0|-", "|TOTFLOWSPEC|Normalize component flows|0|-",
        "|FEEDSPEC|Default specification for feed stream|0|-", "|PDRIVEN|Model is pressure driven|0|-",
        "|SOLVENT|Component ID of solvent|0|-", "|ASSAYBLEND|Use petroleum assays/blends|0|-", "|FEEDCOMPS|~|0|-",
        "|FEEDINDEX|~|0|-", "|FEEDINDEX1|~|0|-", "|VCOMPS|~|0|-", "|LCOMPS|~|0|-", "|SCOMPS|~|0|-", "|L1COMPS|~|0|-",
        "|L2COMPS|~|0|-", "|ASSAYNAMES|~|0|-", "|BLENDNAMES|~|0|-", "|SENSORACTIVE|Stream sensor is active|0|-",
        "|PASSTHROUGH|Input to output connection|0|-", "|TEARSTREAM|Tear the stream|0|-",
        "|FLASHBASIS|Basis for solving flash|0|-", "|F|Total mole flow|0|-", "|FM|Total mass flow|0|-",
        "|FV|Total volume flow|0|-", "|FVLSTD|Total std. liq. vol. flow|0|-", "|FR|Specified total molar flow|0|-",
        "|FMR|Specified total mass flow|0|-", "|FVR|Specified total volume flow|0|-",
        "|FVLSTDR|Specified total std. liq. vol. flow|0|-", "|ZR|Specified mole fraction|0|-",
        "|ZMR|Specified mass fraction|0|-", "|ZVLSTDR|Specified std. liq. vol. fraction|0|-",
        "|FCR|Specified component mole flow|0|-", "|FMCR|Specified component mass flow|0|-",
        "|FVLSTDCR|Specified component std. liq. vol. flow|0|-", "|Z|~|0|-", "|ZM|~|0|-", "|ZVLSTD|~|0|-",
        "|FC|~|0|-", "|FMC|~|0|-", "|FVLSTDC|~|0|-", "|ZN|Mole fraction|0|-", "|ZMN|Mass fraction|0|-",
        "|ZVLSTDN|std. liq. vol. fraction|0|-", "|FCN|Component mole flow|0|-", "|FMCN|Component mass flow|0|-",
        "|FVLSTDCN|Component std. liq. vol. flow|0|-", "|C|Mole concentration|0|-", "|CM|Mass concentration|0|-",
        "|T|Temperature|0|-", "|P|Pressure|0|-", "|VFR|Specified molar vapor fraction|0|-",
        "|VFMR|Specified mass vapor fraction|0|-", "|H|Molar enthalpy|0|-", "|MW|Molar weight|0|-",
        "|RHO|Molar density|0|-", "|RHOM|Mass density|0|-", "|Y|Vapor mole fraction|0|-",
        "|X|Liquid mole fraction|0|-", "|X1|Liquid 1 mole fraction|0|-", "|X2|Liquid 2 mole fraction|0|-",
        "|VF|Molar vapor fraction|0|-", "|LF|Molar liquid fraction|0|-", "|LF1|Molar liquid 1 fraction|0|-",
        "|LF2|Molar liquid 2 fraction|0|-",
        "|BETA|Molar ratio of the first liquid phase to the total liquid mixture|0|-", "|HV|Vapor molar enthalpy|0|-",
        "|HL|Liquid molar enthalpy|0|-", "|HL1|Liquid 1 molar enthalpy|0|-", "|HL2|Liquid 2 molar enthalpy|0|-",
        "|RHOV|Vapor molar density|0|-", "|RHOL|Liquid molar density|0|-", "|RHOL1|Liquid 1 molar density|0|-",
        "|RHOL2|Liquid 2 molar density|0|-", "|MWV|Vapor molar weight |0|-", "|MWL|Liquid molar weight|0|-",
        "|MWL1|Liquid 1 molar weight|0|-", "|MWL2|Liquid 2 molar weight|0|-", "|MWC|Component molar weight|0|-",
        "|VLSTDC|Component std. liq. volume|0|-", "|AV_DIFF|In/Out diff|0|-", "|F_DIFF|In/Out diff|0|-",
        "|T_DIFF|In/Out diff|0|-", "|P_DIFF|In/Out diff|0|-", "|Z_DIFF|In/Out diff|0|-", "|H_DIFF|In/Out diff|0|-",
        "|V_DIFF|In/Out diff|0|-", "|SLIP_DIFF|In/Out diff|0|-", "|CHEMID|~|0|-", "|F_T|True total mole flow|0|-",
        "|GEN|Electrolyte Chemistry Component Generation|0|-", "|GLOBALCHEM|~|0|-",
        "|MW_A|Molar weight of specified feed|0|-", "|RHO_A|Liquid molar density|0|-",
        "|SIMAPP|Simulation approach|0|-", "|SSIMAPP|~|0|-", "|TRUECOMPS|Flash uses True Components|0|-",
        "|EFLASH|Flash uses True Components|0|-", "|ZR_N|~|0|-",
        "|CHEMISTRYNAME|Name of the Global Structure of Electrolyte Chemistry Information|0|-",
        "|MIXEDSUBSTREAM|Mixed substream is present|0|-", "|QX_PSOL_SET1|~|0|-", "|PSOL|~|0|-", "|QX_PVAP_SET1|~|0|-",
        "|PVAP|~|0|-", "|QX_PEVAP_SET1|~|0|-", "|PEVAP|~|0|-", "|QX_PLIQ_SET1|~|0|-", "|PLIQ|~|0|-",
        "|QX_PELIQ_SET1|~|0|-", "|PELIQ|~|0|-", "|QX_PLIQW_SET1|~|0|-", "|PLIQW|~|0|-", "|QX_PFLASH2_SET1|~|0|-",
        "|PFLASH2|~|0|-", "|QX_PEFLASH2_SET1|~|0|-", "|PEFLASH2|~|0|-", "|QX_PFLASH2W_SET1|~|0|-", "|PFLASH2W|~|0|-",
        "|QX_PFLASH3_SET1|~|0|-", "|PFLASH3|~|0|-", "|QX_PSOL_REV_SET1|~|0|-", "|PSOL_REV|~|0|-",
        "|QX_PVAP_REV_SET1|~|0|-", "|PVAP_REV|~|0|-", "|QX_PEVAP_REV_SET1|~|0|-", "|PEVAP_REV|~|0|-",
        "|QX_PLIQ_REV_SET1|~|0|-", "|PLIQ_REV|~|0|-", "|QX_PELIQ_REV_SET1|~|0|-", "|PELIQ_REV|~|0|-",
        "|QX_PLIQW_REV_SET1|~|0|-", "|PLIQW_REV|~|0|-", "|QX_PFLASH2_REV_SET1|~|0|-", "|PFLASH2_REV|~|0|-",
        "|QX_PEFLASH2_REV_SET1|~|0|-", "|PEFLASH2_REV|~|0|-", "|QX_PFLASH2W_REV_SET1|~|0|-", "|PFLASH2W_REV|~|0|-",
        "|QX_PFLASH3_REV_SET1|~|0|-", "|PFLASH3_REV|~|0|-", "|ASSAYS|~|0|-", "|BLENDS|~|0|-",
        "|QX_SSENSOR_SET1|~|0|-", "|SSENSOR|~|0|-", "|STREAMCLASS|Local stream class|0|-",
        "|SOLIDSPRESENT|NC or CI solids present?|0|-", "|NCSOLID|~|0|-", "|CISOLID|~|0|-", "|PSDCI|~|0|-",
        "|PSDNC|~|0|-", "|NCSOLIDS|Componentlist name of NC substream|0|-",
        "|CISOLIDS|Componentlist name of CI substream|0|-", "|RHOM_NC|~|0|-", "|RHO_CI|~|0|-",
    };
    const std::vector<std::string> all = testing_support::Registrations();
    // This has to be an ASSERT. The subtraction in the next line is unsigned, so with a shorter
    // log it would wrap round and index far outside the vector. The extra one is the base's
    // component list, which stands just before the type's own entries.
    ASSERT_GE(all.size(), expected.size() + 1);
    EXPECT_EQ(all[all.size() - expected.size() - 1], "|ComponentList|Component list|0|-");
    // Order is compared as well as content, so moving a member in the type's declaration fails
    // here even if nothing else changes. The text before the first bar is the holder's path, empty
    // for a stream without an owner and BLOCK for the owned one further down.
    EXPECT_THAT(std::vector<std::string>(all.end() - expected.size(), all.end()), ElementsAreArray(expected));

    // Only the sensor array reaches its holder through an externals map.
    EXPECT_EQ(s.SSENSOR.HostExternalsMap(), "TSTREAM");
    // The loop goes over the children the host sees rather than a list kept here, so a member
    // added later is covered without touching the test.
    for (QX_Containable* member : s.HostChildren())
        if (member != &s.SSENSOR) {
            EXPECT_EQ(member->HostExternalsMap(), "") << member->HostName();
        }

    // Each index set is built just after its array and so goes just before it.
    auto before = [](const void* a, const void* b) { return a < b; };
    // Addresses stand in for declaration order: members with the same access lie at rising
    // addresses in the order they are declared, which is also the order they are constructed in,
    // and destruction runs backwards. PSOL < QX_PSOL_SET1 < PVAP thus says that the set is
    // constructed after its array and before the next one, and is destroyed first.
    EXPECT_TRUE(before(&s.PSOL, &s.QX_PSOL_SET1));
    EXPECT_TRUE(before(&s.QX_PSOL_SET1, &s.PVAP));
    EXPECT_TRUE(before(&s.PFLASH3_REV, &s.QX_PFLASH3_REV_SET1));
    EXPECT_TRUE(before(&s.QX_PFLASH3_REV_SET1, &s.ASSAYS));
    EXPECT_TRUE(before(&s.SSENSOR, &s.QX_SSENSOR_SET1));
    EXPECT_TRUE(before(&s.QX_SSENSOR_SET1, &s.STREAMCLASS));

    // Built with an owner, every member registers with the owner.
    ztv::ClearLog();
    // The flowsheet is declared before the owner attached to it, and the streams live in an inner
    // scope. Destruction therefore runs from the streams to the owner and then to the flowsheet,
    // so nothing outlives what it was attached to.
    QX_Containable flowsheet;
    QX_GENERICMODEL owner(true, nullptr);
    // The owner must have its name before the stream is constructed, because the registrations
    // made during construction already carry BLOCK as their path.
    owner.HostAttach(&flowsheet, "BLOCK");
    {
        QX_MATERIALSTREAM held(true, &owner);
        const std::vector<std::string> registered = testing_support::Registrations();
        ASSERT_GE(registered.size(), expected.size());
        // Just the tail is checked, since that is where the type's own entries stand. What the
        // ports register with themselves comes earlier in the log and need not begin with the
        // owner's path.
        EXPECT_TRUE(std::ranges::all_of(registered.end() - expected.size(), registered.end(),
                                        [](const std::string& r) { return r.starts_with("BLOCK|"); }));
        auto withOwner = [] {
            return std::ranges::count_if(testing_support::Registrations(),
                                         [](const std::string& r) { return r.starts_with("BLOCK|"); });
        };
        // The count is taken after the first stream has registered and before the second is built,
        // so the comparison below sees nothing but what the second one adds.
        const auto before = withOwner();
        // With the first argument false, the stream still records its owner but adds no entry
        // under the owner's path. The two expectations separate these effects: the container
        // pointer is set, and the count stays as it was.
        QX_MATERIALSTREAM unregistered(false, &owner);
        EXPECT_EQ(unregistered.ownerContainer, &owner);
        EXPECT_EQ(withOwner(), before);
    }
}

TEST_F(MaterialStreamTest, IdentityFactoryAndPropertyRecord) {
    QX_MATERIALSTREAM& s = Make();
    EXPECT_STREQ(QX_MATERIALSTREAM::QX_ContainerId(), "Model MATERIALSTREAM\tV12");
    EXPECT_STREQ(s.QX_DefaultDESCRIPTION(), "Model MATERIALSTREAM\tV12");
    // The type name is compared without regard to case but has to match as a whole. An empty name
    // must not count as a match, which a prefix comparison would get wrong.
    EXPECT_TRUE(s.ContainerDerivesFrom("model materialstream\tv12"));
    EXPECT_FALSE(s.ContainerDerivesFrom("Model STRMSENSOR\tV12"));
    EXPECT_FALSE(s.ContainerDerivesFrom(""));
    EXPECT_EQ(&*s, &s);
    EXPECT_EQ(s.Residuals(nullptr, 0, 0), 0);
    EXPECT_EQ(s.Jacobian(nullptr, 0, 0), 0);
    void* record = MATERIALSTREAMPropertyInfo();
    ASSERT_NE(record, nullptr);
    uint64_t word;
    // The record comes back as an untyped pointer, so its first eight bytes are copied out instead
    // of being read through a cast. That avoids any assumption about the record's alignment or
    // type.
    std::memcpy(&word, record, sizeof word);
    EXPECT_EQ(word, 0u);
    QX_Virtual<QX_MATERIALSTREAM> replaceable;
    EXPECT_STREQ(replaceable.VirtualBaseType(), "Model MATERIALSTREAM\tV12");
    EXPECT_STREQ(QX_External<QX_MATERIALSTREAM>().ExternalTypeName(), "Model MATERIALSTREAM\tV12");
}

// The script the host runs on a feed stream: its table, total and the list that answers for it.
TEST_F(MaterialStreamTest, CarriesTheReconcileScript) {
    const auto name = ztv::WideText("Reconcile");
    const unsigned short* text = QX_MATERIALSTREAM::StaticScript(name.data(), 0);
    ASSERT_NE(text, nullptr);
    // Pointers are compared, not text: the lookup through an instance has to hand out the same
    // storage as the static lookup, not an equal copy.
    EXPECT_EQ(Make().Script(name.data(), 0), text);
    std::string narrow;
    // Each wide character is cut down to a char so that the text can be compared with the script
    // entries, which are held as narrow strings. This loses nothing as long as the script stays
    // within ASCII.
    for (const unsigned short* c = text; *c; ++c) narrow += char(*c);
    const QX_Script* entry = nullptr;
    for (const QX_Script* e : ztv::ScriptEntries())
        if (e->Kind() == 0 && e->Text() == narrow) entry = e;
    ASSERT_NE(entry, nullptr);
    const char* const* table = entry->Table();
    EXPECT_STREQ(table[0], "Reconcile");
    std::vector<size_t> lengths;
    // Slot 0 of the table is the script's name, so the lines start at slot 1 and run up to the
    // null pointer that ends the table. Line n of the script is therefore table[n], which is how
    // table[5] and table[24] are read below.
    for (const char* const* line = table + 1; *line; ++line) lengths.push_back(std::strlen(*line));
    EXPECT_THAT(lengths, ElementsAre(10, 1, 14, 32, 65, 12, 8, 40, 27, 43, 36, 47, 38, 49, 46, 47, 38, 47, 40, 49, 48,
                                     10, 7, 9));
    // The total is the sum of the 24 line lengths above, 10 + 1 + 14 + ... + 9 = 763, with
    // newlines counted and the name in slot 0 left out. A change to one line of the script has to
    // be carried into both its length and this sum.
    EXPECT_EQ(entry->Total(), 763);
    EXPECT_STREQ(table[5], "   Application.msg \"Reconcile can only be run on a feed streams\"\n");
    EXPECT_STREQ(table[24], "End Sub \n");
    // The entry after the script's own is the end mark of the list, with kind -1 and nothing in
    // it. Reading entry[1] relies on the entries being neighbours in one array.
    EXPECT_EQ(entry[1].Kind(), -1);
    EXPECT_EQ(entry[1].Total(), 0);
}

// The switched arrays: the phase case each serves, the option that picks a plain or electrolyte model
// of it, and its side; and the submodel options (numbers) the stream hands element 1.
struct Switched {
    const char* array;
    const char* phases;
    const char* option;   // "EFLASH", "TRUECOMPS" or null
    const char* value;    // what it must be
    // These are assignment numbers for the forward array. The reverse array uses the same numbers
    // plus 10, so 126 for PLIQW becomes 136 for PLIQW_REV. Forward numbers fill 122 to 131 and
    // reverse ones 132 to 141.
    std::vector<int32_t> options;
};
// Rows that share a phase case differ in the option value they need, so at most one row per side
// can apply. For Vapor-Liquid, TRUECOMPS=Yes picks PEFLASH2 and No picks PFLASH2, and EFLASH is
// not looked at. Where the option is null, the phase case alone decides.
const Switched kSwitched[] = {
    {"PSOL", "Solid-Only", nullptr, nullptr, {}},
    {"PVAP", "Vapor-Only", "EFLASH", "No", {}},
    {"PEVAP", "Vapor-Only", "EFLASH", "Yes", {122, 123}},
    {"PLIQ", "Liquid-Only", "TRUECOMPS", "No", {}},
    {"PELIQ", "Liquid-Only", "TRUECOMPS", "Yes", {124, 125}},
    {"PLIQW", "Liquid-FreeWater", nullptr, nullptr, {126}},
    {"PFLASH2", "Vapor-Liquid", "TRUECOMPS", "No", {127}},
    {"PEFLASH2", "Vapor-Liquid", "TRUECOMPS", "Yes", {128, 129}},
    {"PFLASH2W", "Vapor-Liquid-FreeWater", nullptr, nullptr, {130}},
    {"PFLASH3", "Vapor-Liquid-Liquid", nullptr, nullptr, {131}},
};

// One combination of settings, able both to write itself out for the stream and to work out what
// the stream should select. The expectation comes from this struct and the table, not from the
// stream, so a selection rule changed in the stream must be changed in Holds too.
struct Selection {
    const char* phases;
    const char* eflash;
    const char* truecomps;
    bool inletConnected, outletConnected, rflow, pdriven;
    const char* mixed;
    const char* sensor;

    // Option values are matched without regard to case, which is why "vapor-liquid-liquid" has to
    // select PFLASH3 just as the usual spelling does.
    bool Is(const char* a, const char* b) const { return KWValue::CompareCI(a, b) == 0; }
    bool Holds(const Switched& w, bool reverse) const {
        if (!Is(phases, w.phases)) return false;
        // The two sides have different conditions. A forward array needs an open inlet and nothing
        // more, while a reverse array needs an open outlet with both reverse flow and pressure
        // drive on. With both ports open and both flags on, the forward and the reverse array are
        // selected together.
        if (reverse ? (outletConnected || !rflow || !pdriven) : inletConnected) return false;
        if (w.option && !Is(std::strcmp(w.option, "EFLASH") == 0 ? eflash : truecomps, w.value)) return false;
        // Without the mixed substream no array is selected on either side, whatever the phases and
        // options say.
        return Is(mixed, "Yes");
    }
    std::vector<std::string> Sets() const {
        return {std::string("EFLASH=") + eflash,
                std::string("TRUECOMPS=") + truecomps,
                std::string("IN_F.IsConnected=") + (inletConnected ? "true" : "false"),
                std::string("OUT_P.IsConnected=") + (outletConnected ? "true" : "false"),
                std::string("GLOBALRFLOW=") + (rflow ? "true" : "false"),
                std::string("PDRIVEN=") + (pdriven ? "true" : "false"),
                std::string("MIXEDSUBSTREAM=") + mixed,
                std::string("SENSORACTIVE=") + sensor};
    }
};

// Once the rounds settle, an index set holds {1} exactly where the options select its array, the
// array holds element 1 exactly then, and the selected elements, and no others, get their options.
TEST_F(MaterialStreamTest, TheOptionsSwitchOnTheSubmodelsTheySelect) {
    // The last two entries are there on purpose: one is a known case in lower case, and "Gas-Only"
    // matches no row of the table, so every set and array has to stay empty for it.
    const char* phases[] = {"Solid-Only",   "Vapor-Only", "Liquid-Only", "Liquid-FreeWater", "Vapor-Liquid",
                            "Vapor-Liquid-FreeWater", "Vapor-Liquid-Liquid", "vapor-liquid-liquid", "Gas-Only"};
    const std::pair<const char*, const char*> flags[] = {{"No", "No"}, {"Yes", "Yes"}, {"Yes", "No"}, {"No", "Yes"}};
    int run = 0;
    for (const char* p : phases) {
        for (const auto& [eflash, truecomps] : flags) {
            // Both sides open under reverse flow, then two more of the 64 port, flow, substream and
            // sensor settings in turn.
            for (int j = 0; j < 3; ++j, ++run) {
                // Six bits hold the settings, lowest first: inlet connected, outlet connected,
                // reverse flow, pressure driven, no mixed substream, sensor on. For run 1 with j =
                // 1 the value is (21 + 5) % 64 = 26, binary 011010: outlet connected, pressure
                // driven, no mixed substream. Since run goes on counting across phases and flags,
                // the mix changes from one combination to the next, and the 108 runs stay
                // repeatable.
                const int c = j == 0 ? 0b001100 : (run * 21 + j * 5) % 64;
                const Selection sel{p, eflash, truecomps, (c & 1) != 0, (c & 2) != 0, (c & 4) != 0, (c & 8) != 0,
                                    (c & 16) ? "No" : "Yes", (c & 32) ? "Yes" : "No"};
                SCOPED_TRACE(std::string(p) + " " + testing::PrintToString(sel.Sets()));
                QX_MATERIALSTREAM& s = Make();
                // Fixed as a user would type it, valid or not.
                Fix(s.VALIDPHASES, p);
                ASSERT_EQ(Settle(s, {"A", "B"}, sel.Sets()), 0);
                std::vector<int32_t> options;
                // The forward side is walked first and the reverse side second, using the same ten
                // rows. The suffix on the name and the offset of 10 on the numbers are the only
                // differences between them.
                for (bool reverse : {false, true}) {
                    for (const Switched& w : kSwitched) {
                        const std::string array = std::string(w.array) + (reverse ? "_REV" : "");
                        const bool on = sel.Holds(w, reverse);
                        // The cast is to a reference, so a child of another type throws and fails
                        // the test here instead of being read as a set.
                        auto& set = dynamic_cast<QX_Set&>(Child(s, "QX_" + array + "_SET1"));
                        EXPECT_EQ(set.v().SetSize(), on ? 1 : 0) << array;
                        // The set and the array are checked separately because they are filled at
                        // different times: an assignment fills the set, and the element appears at
                        // a later sizing. They agree once the rounds have settled, but need not
                        // before that.
                        EXPECT_EQ(ztv::FindByPath(&s, array + "(1)") != nullptr, on) << array;
                        if (on)
                            for (int32_t k : w.options) options.push_back(k + (reverse ? 10 : 0));
                    }
                }
                // The sensor depends on its own switch alone. It has to come on with any phases,
                // any port connections and even without a mixed substream, so it stays outside the
                // table.
                const bool sensor = sel.Is(sel.sensor, "Yes");
                EXPECT_EQ(s.QX_SSENSOR_SET1.v().SetSize(), sensor ? 1 : 0);
                EXPECT_EQ(s.SSENSOR.Find(1) != nullptr, sensor);
                EXPECT_EQ(Used(225), sensor);
                std::ranges::sort(options);
                // The whole range is compared, not just the expected numbers, so an option handed
                // to an unselected model fails as well. Liquid-FreeWater with both sides selected
                // must give exactly 126 and 136.
                EXPECT_THAT(UsedWithin(122, 141), ElementsAreArray(options));
            }
        }
    }
}

// The chemistry switches follow the component list's two options; the last member of each decides.
TEST_F(MaterialStreamTest, TheComponentListsChemistrySwitchesTheElectrolyteModels) {
    struct Case {
        const char* chemistry;   // '|' between members; null: the list has no such option
        const char* trueComp;
        const char* phases;
        const char* eflash;
        const char* truecomps;
        const char* chemid;
        const char* selected;
    } cases[] = {
        {nullptr, nullptr, "Vapor-Liquid", "No", "No", "", "PFLASH2"},
        {"<none>", "Yes", "Vapor-Liquid", "No", "No", "Chemistry.<none>", "PFLASH2"},
        {"", "Yes", "Vapor-Liquid", "No", "No", "", "PFLASH2"},
        {"GLOBAL|BRINE", "No|Yes", "Vapor-Liquid", "Yes", "Yes", "Chemistry.BRINE", "PEFLASH2"},
        {"BRINE", "Yes|No", "Vapor-Liquid", "No", "No", "Chemistry.BRINE", "PFLASH2"},
        {"BRINE", "Yes", "Vapor-Only", "Yes", "No", "Chemistry.BRINE", "PEVAP"},
        {"BRINE", "Yes", "Liquid-Only", "Yes", "Yes", "Chemistry.BRINE", "PELIQ"},
        {"BRINE", "Yes", "Vapor-Liquid-Liquid", "Yes", "No", "Chemistry.BRINE", "PFLASH3"},
    };
    auto members = [](const char* text) {
        KWValue set = QX_StrSetValue(nullptr);
        std::string all(text);
        // Empty text has to give a set with no members, not one with an empty member, hence the
        // first condition. For "GLOBAL|BRINE" the bar is at 6, so GLOBAL is added and start
        // becomes 7. No further bar is found, the search result is capped at the length 12, BRINE
        // is added, and start = 13 ends the loop.
        for (size_t start = 0; !all.empty() && start <= all.size();) {
            const size_t bar = std::min(all.find('|', start), all.size());
            set += all.substr(start, bar - start).c_str();
            start = bar + 1;
        }
        return set;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.chemistry ? c.chemistry : "-") + " " + c.phases);
        QX_MATERIALSTREAM& s = Make();
        // A null entry leaves the option off the list altogether, whereas an empty text sets it to
        // an empty set. Both rows have to lead to the plain flash. The options go in before the
        // rounds run, because the stream reads them during those rounds.
        if (c.chemistry) s.m_ComponentList.Options().HostSetOption("CHEMISTRY", members(c.chemistry));
        if (c.trueComp) s.m_ComponentList.Options().HostSetOption("TRUE-COMP", members(c.trueComp));
        Fix(s.VALIDPHASES, c.phases);
        ASSERT_EQ(Settle(s, {"A", "B"}), 0);
        EXPECT_STREQ(s.EFLASH.v(), c.eflash);
        EXPECT_STREQ(s.TRUECOMPS.v(), c.truecomps);
        // An empty chemistry option leaves the name unassigned.
        auto text = [](const char* t) { return std::string(t ? t : ""); };
        // An unassigned name may read as a null pointer, so it is turned into empty text before
        // the comparison; building a std::string from null is undefined.
        EXPECT_EQ(text(s.CHEMID.v()), c.chemid);
        EXPECT_EQ(text(s.CHEMISTRYNAME.v()), c.chemid);
        EXPECT_STREQ(s.MIXEDSUBSTREAM.v(), "Yes");
        EXPECT_NE(ztv::FindByPath(&s, std::string(c.selected) + "(1)"), nullptr);
        // An electrolyte model gets the chemistry's name and the phases.
        if (auto* e = dynamic_cast<QX_PROPS_EFLASH*>(ztv::FindByPath(&s, std::string(c.selected) + "(1)"))) {
            // The cast in the condition gives null for a model of another type, so for those rows
            // these two checks do not run and the existence check above is all that applies.
            EXPECT_EQ(text(e->CHEMISTRYNAME.v()), c.chemid);
            EXPECT_STREQ(e->VALIDPHASES.v(), c.phases);
        }
    }
}

// What the stream fixes and bounds as a feed, as a connected stream, as a cut stream and under
// reverse flow: assignments that must be there ("target.ATTRIBUTE=value@number") and numbers that
// must not be used.
TEST_F(MaterialStreamTest, SpecificationsOfFeedConnectedCutAndReverseStreams) {
    // Each row is checked in two ways. An entry under present must appear word for word, with
    // target, attribute, value and number, so "1" and "1.0" are different values. A number under
    // absent must not be used for any target at all, which is the stronger test. The streams have
    // two components, A and B, so an even share reads 0.5.
    struct Case {
        const char* what;
        std::vector<std::string> sets;
        std::vector<std::string> present;
        std::vector<int32_t> absent;
    } cases[] = {
        {"default feed", {},
         {"F.LOWER=0@149", "FVLSTDR.LOWER=0@156", "FC(\"A\").LOWER=0@157", "FCR(\"B\").LOWER=0@163",
          "FR.SPEC=spec:4@170", "T.SPEC=spec:4@194", "P.SPEC=spec:4@195", "FCR(\"A\").SPEC=spec:4@199",
          "IN_F.AV.VALUE=1.0@205", "IN_F.AV.SPEC=spec:4@206"},
         {72, 93, 94, 159, 166, 174, 204, 207, 213, 214, 217, 221}},
        {"component flows not normalised", {"TOTFLOWSPEC=false"}, {"FR.SPEC=spec:1@166"}, {170}},
        {"pressure driven", {"PDRIVEN=true"}, {"TOTFLOWSPEC.VALUE=true@72", "FR.SPEC=spec:1@166"}, {170}},
        {"PV", {"FEEDSPEC=PV"},
         {"T.SPEC=spec:1@174", "P.SPEC=spec:4@175", "VFR.SPEC=spec:4@176", "VFMR.SPEC=spec:1@177"}, {178, 194}},
        {"TVm", {"FEEDSPEC=TVm"},
         {"T.SPEC=spec:4@190", "P.SPEC=spec:1@191", "VFR.SPEC=spec:1@192", "VFMR.SPEC=spec:4@193"}, {174, 194}},
        {"mass basis", {"FLOWBASIS=Mass", "COMPBASIS=Mass-Frac"},
         {"FMR.SPEC=spec:4@171", "ZMR(\"A\").SPEC=spec:4@197"}, {170, 199, 204}},
        {"volume basis", {"FLOWBASIS=Volume", "COMPBASIS=Mole-Frac"},
         {"FVR.SPEC=spec:4@172", "ZR(\"B\").SPEC=spec:4@196"}, {170, 79}},
        {"standard volume", {"FLOWBASIS=StdVol", "COMPBASIS=StdVol-Flow"},
         {"FEEDINDEX1.VALUE={A,B}@79", "FVLSTDC(\"A\").LOWER=0@159", "FVLSTDR.SPEC=spec:4@173",
          "FVLSTDCR(\"A\").SPEC=spec:4@201", "VLSTDC(\"B\").SPEC=spec:4@204"},
         {169}},
        {"concentrations", {"COMPBASIS=Mole-Conc"}, {"FEEDINDEX1.VALUE={A,B}@79", "C(\"A\").SPEC=spec:4@202"}, {204}},
        {"mass concentrations", {"COMPBASIS=Mass-Conc"}, {"CM(\"B\").SPEC=spec:4@203"}, {202}},
        {"connected", {"IN_F.IsConnected=true"},
         {"IN_F.AV.SPEC=spec:4@93", "IN_F.AV.VALUE=1@94", "FR.SPEC=spec:1@166", "P.SPEC=spec:1@214"},
         {78, 85, 99, 174, 194, 196, 199, 205, 213, 215, 221, 222, 223, 224}},
        {"connected and matched", {"IN_F.IsConnected=true", "IN_F.AV.ISMATCHED=true", "IN_F.TREV.ISMATCHED=true",
                                   "IN_F.ZREV(\"B\").ISMATCHED=true"},
         {"IN_F.TREV.SPEC=spec:4@221", "IN_F.ZREV(\"B\").SPEC=spec:4@223"}, {93, 94, 222, 224}},
        {"cut", {"IN_F.IsConnected=true", "PASSTHROUGH=Cut"},
         {"FR.SPEC=spec:1@166", "T.SPEC=spec:4@194", "IN_F.AV.SPEC=spec:4@206", "IN_F.P.SPEC=spec:1@216"},
         {170, 213, 214, 215}},
        {"cut, pressure driven", {"IN_F.IsConnected=true", "PASSTHROUGH=Cut", "PDRIVEN=true"},
         {"IN_F.P.SPEC=spec:4@215"}, {216}},
        {"reverse flow into an open outlet", {"IN_F.IsConnected=true", "GLOBALRFLOW=true", "PDRIVEN=true",
                                              "COMPBASIS=Mass-Flow"},
         {"FEEDINDEX.VALUE={A,B}@96", "ZMR(\"A\").SPEC=spec:4@207", "ZMR(\"B\").VALUE=0.5@208",
          "OUT_P.TREV.SPEC=spec:4@211", "OUT_P.TREV.VALUE=25.0@212", "P.SPEC=spec:4@213"},
         {149, 157, 165, 209, 210, 214, 217, 221}},
        {"reverse flow, mole basis", {"IN_F.IsConnected=true", "GLOBALRFLOW=true", "PDRIVEN=true"},
         {"ZR(\"A\").SPEC=spec:4@209", "ZR(\"A\").VALUE=0.5@210"}, {207, 208}},
        {"reverse flow at a connected outlet", {"OUT_P.IsConnected=true", "GLOBALRFLOW=true", "PDRIVEN=true",
                                                "OUT_P.HREV.ISMATCHED=true", "OUT_P.ZREV(\"A\").ISMATCHED=true"},
         {"IN_F.ZREV(\"A\").VALUE=0.5@75", "OUT_P.ZREV(\"B\").VALUE=0.5@76", "OUT_P.TREV.SPEC=spec:4@217",
          "OUT_P.ZREV(\"B\").SPEC=spec:4@218", "OUT_P.AVREV.SPEC=spec:4@220"},
         {149, 219, 221}},
        {"reverse flow off in the model", {"GLOBALRFLOW=true", "PDRIVEN=false"}, {"FVLSTDCR(\"A\").LOWER=0@165"}, {75}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new stream for each row keeps one row's settings and fixed values from carrying over
        // into the next.
        QX_MATERIALSTREAM& s = Make();
        ASSERT_EQ(Settle(s, {"A", "B"}, c.sets), 0);
        const std::vector<std::string> log = testing_support::Assignments();
        for (const std::string& a : c.present) EXPECT_TRUE(std::ranges::count(log, a) > 0) << a;
        for (int32_t k : c.absent) EXPECT_FALSE(Used(k)) << k;
    }
}

// Without a mixed substream only an open inlet's outlet is fixed, and nothing is bounded.
TEST_F(MaterialStreamTest, WithoutAMixedSubstreamOnlyAFeedsOutletIsFixed) {
    for (bool connected : {false, true}) {
        QX_MATERIALSTREAM& s = Make();
        std::vector<std::string> sets = {"MIXEDSUBSTREAM=No"};
        if (connected) sets.push_back("IN_F.IsConnected=true");
        ASSERT_EQ(Settle(s, {"A", "B"}, sets), 0);
        if (connected) {
            // Once the inlet is connected, nothing in the whole range of bounds and specifications
            // may be used, so a new assignment numbered within 142 to 224 shows up here if it
            // forgets to test for the mixed substream.
            EXPECT_THAT(UsedWithin(142, 224), IsEmpty());
        } else {
            EXPECT_THAT(UsedWithin(142, 224), ElementsAre(142, 143, 144, 145, 146, 147, 148));
            // The match is for a superset because other assignments to OUT_P.Z may stand in the
            // log beside these. Both the starting value, 1/2 for two components, and the
            // specification have to be there for each component.
            EXPECT_THAT(To("OUT_P.Z"), ::testing::IsSupersetOf({"OUT_P.Z(\"A\").VALUE=0.5@74", "OUT_P.Z(\"B\").VALUE=0.5@74",
                                                   "OUT_P.Z(\"A\").SPEC=spec:4@146", "OUT_P.Z(\"B\").SPEC=spec:4@146"}));
        }
        // PFLASH2 is the model a default feed settles on, so finding it missing here shows that
        // the substream switch wins over the default phases.
        EXPECT_EQ(s.PFLASH2.Find(1), nullptr);
    }
}

// Every starting composition gives its set a total of one.
TEST_F(MaterialStreamTest, StartingCompositionsSumToOne) {
    QX_MATERIALSTREAM& s = Make();
    // Three components are used because 1/3 has no exact binary form, unlike the 0.5 of the
    // two-component cases. Reverse flow and pressure drive are on so that the compositions of the
    // reverse side are assigned as well.
    ASSERT_EQ(Settle(s, {"A", "B", "C"}, {"GLOBALRFLOW=true", "PDRIVEN=true", "FLOWBASIS=StdVol"}), 0);
    std::map<int32_t, double> totals;
    std::map<int32_t, int> counts;
    for (const ztv::Assignment& a : ztv::Recorder().assignments)
        if ((a.ordinal >= 73 && a.ordinal <= 76) || (a.ordinal >= 99 && a.ordinal <= 104)) {
            totals[a.ordinal] += a.real;
            ++counts[a.ordinal];
        }
    for (int32_t k : {73, 74, 75, 76, 99, 100, 101, 102, 103, 104}) {
        // The count is needed beside the total: a single component given 1.0 would also sum to
        // one, but would leave the other two without a starting value.
        EXPECT_EQ(counts[k], 3) << k;
        // The tolerance is a few rounding steps of a double near 1, enough for adding three thirds
        // but far too small to hide a missing or repeated share.
        EXPECT_NEAR(totals[k], 1.0, 1e-15) << k;
    }
}

// The index set a pass filled, from the log: its number of members, -1 when the pass did not fill it.
int FilledIn(const QX_Containable& set, int pass) {
    // Starting from -1 keeps a pass that did not touch the set apart from one that emptied it,
    // which gives 0. If a pass fills the set more than once, the last entry counts, as that is
    // what the set ends up holding.
    int size = -1;
    for (const ztv::Assignment& a : ztv::Recorder().assignments)
        if (a.target == &set && a.attribute == "INDEXSET" && a.pass == pass) size = a.set.SetSize();
    return size;
}
// This counts log entries, so a number used for ten elements gives 10, while Ordinals would list
// it once.
int Count(int32_t ordinal) {
    return int(std::ranges::count_if(ztv::Recorder().assignments,
                                     [&](const ztv::Assignment& a) { return a.ordinal == ordinal; }));
}

// A fresh feed's first pass sees the type defaults, which select the electrolyte flash; the defaults
// then select the plain flash, whose element the host makes only at its next sizing. The options are
// handed to it then, not to an element that is not there.
TEST_F(MaterialStreamTest, TheFirstRoundSkipsTheFlashItHasNotMadeYet) {
    QX_MATERIALSTREAM& s = Make();
    // The steps that Settle would repeat are done once by hand here, so that the state after a
    // single round can be seen. Components and globals come before SetDims, as the sizing depends
    // on them, and the log is cleared last so that it holds that one round alone.
    host::SetComponents(s, ports_test::Texts({"A", "B"}));
    LinkGlobals(s);
    s.SetDims();
    ztv::ClearAssignments();
    EXPECT_EQ(s.ExecuteAssignments(1, 0), 0);
    // The two passes must differ. In pass 0 the electrolyte set has one member and the plain set
    // none; in pass 1, after the defaults have been assigned, it is the other way round. Reading
    // only the final sets would miss the first half of this.
    EXPECT_EQ(FilledIn(s.QX_PEFLASH2_SET1, 0), 1);
    EXPECT_EQ(FilledIn(s.QX_PFLASH2_SET1, 0), 0);
    EXPECT_EQ(FilledIn(s.QX_PEFLASH2_SET1, 1), 0);
    EXPECT_EQ(FilledIn(s.QX_PFLASH2_SET1, 1), 1);
    // The set already holds {1}, but the array gets its element at the next sizing. Code that took
    // a filled set as proof of an element would follow a null pointer at this point, which is why
    // 127 must stay unused.
    EXPECT_EQ(s.PFLASH2.Find(1), nullptr);
    EXPECT_FALSE(Used(127));
    EXPECT_FALSE(Used(128));

    // Further rounds include a new sizing, after which the element exists and gets its option
    // under number 127. The electrolyte array must end without an element, although its set was
    // filled for a moment.
    ASSERT_EQ(Settle(s, {"A", "B"}), 0);
    EXPECT_THAT(To("PFLASH2(1).FLASHBASIS"), ::testing::Contains("PFLASH2(1).FLASHBASIS.VALUE=\"Equation\"@127"));
    EXPECT_EQ(s.PEFLASH2.Find(1), nullptr);
}

// With no components there is no share to give: feed compositions over a non-empty feed index are
// left alone rather than given 1/0.
TEST_F(MaterialStreamTest, NoShareOfAnEmptyComponentList) {
    QX_MATERIALSTREAM& s = Make();
    // FEEDCOMPS names X while the component list stays empty. This is the one arrangement here in
    // which there are compositions to start but no number of components to divide by.
    ASSERT_EQ(Settle(s, {}, {"ASSAYBLEND=true", "FEEDCOMPS=X"}), 0);
    EXPECT_TRUE(Used(77));
    // The element for X has to exist, otherwise the checks below would pass simply because there
    // was nothing to loop over.
    ASSERT_NE(s.ZR.Find("X"), nullptr);
    for (int32_t k : {73, 74, 99, 100, 101, 102, 103, 104}) EXPECT_FALSE(Used(k)) << k;
    // A division by zero components would leave infinity or NaN in the value, and isfinite rejects
    // both.
    EXPECT_TRUE(std::isfinite(s.ZR("X").v()));
}

// The solid substreams: the stream class names the lists and switches the distributions, the
// settings reach both ports, and an open inlet's solid variables are fixed over every element.
TEST_F(MaterialStreamTest, SolidSubstreamsByStreamClass) {
    // The counts follow from the sizes. Number 248 is used 10 times, once for each interval of the
    // single substream, and drops to 0 when NINTERVALSNC is 0. Number 249 is used 8 times, for 1
    // substream, 2 components and 4 elements. A count of 0 states that the assignment must not run
    // for that class or port state.
    struct Case {
        const char* what;
        std::vector<std::string> sets;
        std::vector<std::string> present;
        std::map<int32_t, int> counts;   // assignments per number
    } cases[] = {
        {"no solids", {}, {"STREAMCLASS.VALUE=\"CONVEN\"@226", "SOLIDSPRESENT.VALUE=\"No\"@228", "PSDNC.VALUE=0@230"},
         {{231, 0}, {239, 0}, {253, 0}}},
        {"lists without components", {"SOLIDSPRESENT=Yes", "GLOBALSTREAMCLASS=MCINCPSD"},
         {"NCSOLIDS.VALUE=\"NC1\"@231", "CISOLIDS.VALUE=\"CI1\"@233", "PSDCI.VALUE=1@235", "PSDNC.VALUE=1@236"},
         {{232, 0}, {234, 0}, {239, 0}, {253, 0}}},
        {"conventional class with solids", {"SOLIDSPRESENT=Yes", "NCSOLID=1"},
         {"IN_F.NCSOLID.VALUE={1}@240", "OUT_P.PSDNC.VALUE=0@244", "IN_F.FM_NC(1).SPEC=spec:4@245"},
         {{231, 0}, {236, 0}, {248, 0}}},
        {"NC distribution at an open inlet",
         {"SOLIDSPRESENT=Yes", "GLOBALSTREAMCLASS=MIXNCPSD", "NCSOLID=1", "PROXANALCOMPS=COAL,ASH"},
         {"NCSOLIDS.VALUE=\"NC1\"@231", "PSDNC.VALUE=1@238", "IN_F.NCSOLIDS.VALUE=\"NC1\"@239",
          "OUT_P.NCSOLID.VALUE={1}@243", "IN_F.PSDNC.VALUE=1@241", "IN_F.T_NC(1).SPEC=spec:4@246",
          "IN_F.PSD_NC(1,10).SPEC=spec:4@248", "IN_F.PROXANAL(1,\"ASH\",\"VM\").SPEC=spec:4@249"},
         {{245, 1}, {246, 1}, {248, 10}, {249, 8}, {250, 0}, {251, 0}, {252, 0}, {253, 0}}},
        {"NC distribution at a connected inlet",
         {"SOLIDSPRESENT=Yes", "GLOBALSTREAMCLASS=MIXNCPSD", "NCSOLID=1", "IN_F.IsConnected=true"},
         {"OUT_P.PSDNC.VALUE=1@244"}, {{245, 0}, {248, 0}, {249, 0}}},
        {"CI distribution", {"SOLIDSPRESENT=Yes", "GLOBALSTREAMCLASS=MIXCIPSD", "CISOLID=1", "CAUSR1COMPS=COAL"},
         {"PSDCI.VALUE=1@237", "IN_F.CISOLIDS.VALUE=\"CI1\"@253", "OUT_P.PSDCI.VALUE=1@258",
          "IN_F.F_CI(1).SPEC=spec:4@259", "IN_F.CAUSR1(1,\"COAL\",\"ELEM9\").SPEC=spec:4@263"},
         {{239, 0}, {259, 1}, {260, 1}, {262, 10}, {263, 10}, {264, 0}}},
        {"no distribution without intervals",
         {"SOLIDSPRESENT=Yes", "GLOBALSTREAMCLASS=MIXNCPSD", "NCSOLID=1", "NINTERVALSNC=0"}, {}, {{245, 1}, {248, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QX_MATERIALSTREAM& s = Make();
        ASSERT_EQ(Settle(s, {"A", "B"}, c.sets), 0);
        const std::vector<std::string> log = testing_support::Assignments();
        for (const std::string& a : c.present) EXPECT_TRUE(std::ranges::count(log, a) > 0) << a;
        for (const auto& [k, n] : c.counts) EXPECT_EQ(Count(k), n) << k;
    }
}

// A distribution larger than a port can build is built by neither.
TEST_F(MaterialStreamTest, ADistributionBeyondThePortsLimitIsRefused) {
    QX_MATERIALSTREAM& s = Make();
    // The failure has to come back as Settle's result instead of ending in a huge allocation or a
    // partly built array.
    EXPECT_EQ(Settle(s, {"A"}, {"SOLIDSPRESENT=Yes", "GLOBALSTREAMCLASS=MIXNCPSD", "NCSOLID=1", "NINTERVALSNC=2000000"}),
              tessel::ports::kCountOutOfRange);
    // The refusal concerns the distribution alone. The ordinary variables of the substream are
    // still fixed under 245, while the distribution's own number 248 is not used and not even its
    // first element is made.
    EXPECT_TRUE(Used(245));
    EXPECT_FALSE(Used(248));
    EXPECT_EQ(s.IN_F.PSD_NC.Find(1, 1), nullptr);
}

// Over a table of option settings both passes agree through the checker, every equation is a row of
// the stream's table, and a name always stands in one group: names never depend on options.
TEST_F(MaterialStreamTest, EveryOptionSettingPassesTheCheckerWithOneGroupPerName) {
    using Sets = std::vector<std::string>;
    // The groups below add up to 117 settings. They are not a full product: each group varies the
    // options that act together and leaves the rest at their defaults, which keeps the run short.
    // A new option needs a group of its own here, or its equations are never checked.
    std::vector<Sets> settings;
    for (const char* phases : {"Solid-Only", "Vapor-Only", "Liquid-Only", "Liquid-FreeWater", "Vapor-Liquid",
                               "Vapor-Liquid-FreeWater", "Vapor-Liquid-Liquid"})
        for (const char* truecomps : {"No", "Yes"})
            settings.push_back({std::string("VALIDPHASES=") + phases, std::string("TRUECOMPS=") + truecomps});
    for (const char* flow : {"Mole", "Mass", "Volume", "StdVol"})
        for (const char* comp : {"Mole-Frac", "Mass-Frac", "StdVol-Frac", "Mole-Flow", "Mass-Flow", "StdVol-Flow",
                                 "Mole-Conc", "Mass-Conc"})
            for (const char* total : {"true", "false"})
                settings.push_back({std::string("FLOWBASIS=") + flow, std::string("COMPBASIS=") + comp,
                                    std::string("TOTFLOWSPEC=") + total});
    for (const char* comp : {"Mole-Frac", "Mass-Frac", "StdVol-Frac", "Mole-Flow", "Mass-Flow", "StdVol-Flow"})
        settings.push_back({"ASSAYBLEND=true", "FEEDCOMPS=METHANE,ETHANE", std::string("COMPBASIS=") + comp});
    for (const char* passthrough : {"Normal", "Cut", "Tear_ForwardP", "Tear_ReverseP"})
        for (const char* tear : {"false", "true"})
            settings.push_back({"IN_F.IsConnected=true", std::string("PASSTHROUGH=") + passthrough,
                                std::string("TEARSTREAM=") + tear});
    const Sets reverse = {"GLOBALRFLOW=true", "PDRIVEN=true"};
    for (const Sets& ports : {Sets{}, Sets{"IN_F.IsConnected=true"}, Sets{"OUT_P.IsConnected=true"},
                              Sets{"IN_F.IsConnected=true", "OUT_P.IsConnected=true"}}) {
        settings.push_back(ports);
        Sets withReverse = ports;
        withReverse.insert(withReverse.end(), reverse.begin(), reverse.end());
        // The vector is copied into the table, so adding TRUECOMPS to it afterwards leaves this
        // entry as it was. Each port arrangement thus gives three settings: plain, with reverse
        // flow, and with reverse flow and true components.
        settings.push_back(withReverse);
        withReverse.push_back("TRUECOMPS=Yes");
        settings.push_back(withReverse);
    }
    // Each flow basis is paired with the specified total that belongs to it. The total is then
    // given in two ways, by its specification and by a connection, since either may change which
    // equations the stream writes.
    const std::pair<const char*, const char*> totals[] = {{"Mole", "FR"}, {"Mass", "FMR"}, {"Volume", "FVR"},
                                                          {"StdVol", "FVLSTDR"}};
    for (const auto& [basis, total] : totals)
        for (const char* given : {".SPEC=4", ".ISCONNECTED=true"})
            settings.push_back({"IN_F.IsConnected=true", "GLOBALRFLOW=true", "PDRIVEN=true",
                                std::string("FLOWBASIS=") + basis, std::string(total) + given});
    settings.push_back({"SENSORACTIVE=Yes"});
    settings.push_back({"SENSORACTIVE=Yes", "IN_F.IsConnected=true"});
    settings.push_back({"MIXEDSUBSTREAM=No"});
    settings.push_back({"SOLIDSPRESENT=Yes", "GLOBALSTREAMCLASS=MCINCPSD", "NCSOLID=1", "CISOLID=1"});
    settings.push_back({"SOLIDSPRESENT=Yes", "GLOBALSTREAMCLASS=MCINCPSD", "NCSOLID=1", "CISOLID=1",
                        "IN_F.IsConnected=true"});

    // The map lives outside the loop, so it compares groups across all settings and not just
    // within one.
    std::map<std::string, int> groups;
    for (const Sets& sets : settings) {
        SCOPED_TRACE(testing::PrintToString(sets));
        QX_MATERIALSTREAM& s = Make();
        ASSERT_EQ(Settle(s, {"METHANE", "ETHANE", "PROPANE"}, sets), 0);
        const testing_support::Pass pass = testing_support::RunEquations(s);
        EXPECT_THAT(pass.problems, IsEmpty());
        // An empty pass would satisfy the other checks without proving anything, so at least one
        // equation has to be written.
        EXPECT_GT(pass.written, 0);
        // Equations are registered in one pass and written in another. A condition that differs
        // between the two shows up as unequal counts.
        EXPECT_EQ(pass.registered, pass.written);
        testing_support::ExpectWrittenAsTabled(s, QX_MATERIALSTREAM::Statements::kAll);
        for (const ztv::Equation& e : ztv::ReadPrograms(s.HostEquations()).equations) {
            // emplace leaves an existing entry alone and returns it, so the first group seen for a
            // name stays the reference for every later setting.
            const auto [at, added] = groups.emplace(e.name, e.group);
            EXPECT_EQ(at->second, e.group) << e.name;
        }
    }
}

// The lists the stream class names, as the host holds them, switch the substreams on themselves: the
// stream gives the substream set {1}, and the inlet's compositions are fixed over the list.
TEST_F(MaterialStreamTest, TheHostsNamedListsSwitchTheSubstreamsOn) {
    // The host's list has to be in place before the stream settles, because the stream looks it up
    // by the name its class gives. No NCSOLID is set here, unlike in the cases above: the stream
    // must fill that set itself under 232.
    ztv::SetComponentList("NC1", ports_test::Texts({"COAL", "ASH"}));
    QX_MATERIALSTREAM& s = Make();
    ASSERT_EQ(Settle(s, {"A"}, {"SOLIDSPRESENT=Yes", "GLOBALSTREAMCLASS=MIXNCPSD"}), 0);
    const std::vector<std::string> log = testing_support::Assignments();
    for (const char* a : {"NCSOLIDS.VALUE=\"NC1\"@231", "NCSOLID.VALUE={1}@232", "IN_F.ZM_NC(1,\"ASH\").SPEC=spec:4@247"})
        EXPECT_TRUE(std::ranges::count(log, a) > 0) << a;
    // Two assignments for the two listed components in the one substream, and ten under 248 for
    // its intervals.
    EXPECT_EQ(Count(247), 2);
    EXPECT_EQ(Count(248), 10);
    EXPECT_EQ(Count(233), 0);   // no CI list for this class
}

// The solid substreams' property calls as the routines receive them: the substream's components, then
// each attribute array component by element, in the order PROXANAL, ULTANAL, SULFANAL, GENANAL for the
// NC calls; the CI calls take the substream's components only.
TEST_F(MaterialStreamTest, SolidCallsHandTheRoutinesTheirArraysSizes) {
    std::string error;
    void* symbol = ztv::FindRoutineSymbol("jqp", "RoutineCallLog", &error);
    ASSERT_NE(symbol, nullptr) << error;
    // The symbol is a function that returns the routine library's own log, so it is cast to that
    // type and called. Holding the result by reference matters: clearing or reading a copy would
    // not touch what the routines write to.
    routines::Log& jqp = *reinterpret_cast<routines::Log* (*)()>(symbol)();
    ztv::SetComponentList("NC1", ports_test::Texts({"COAL", "ASH", "CHAR"}));
    ztv::SetComponentList("CI1", ports_test::Texts({"NACL", "KCL"}));
    QX_MATERIALSTREAM& s = Make();
    ASSERT_EQ(Settle(s, {"METHANE"}, {"SOLIDSPRESENT=Yes", "GLOBALSTREAMCLASS=MCINCPSD", "PROXANALCOMPS=COAL,ASH",
                                      "SULFANALCOMPS=CHAR"}),
              0);
    ASSERT_THAT(testing_support::RunEquations(s).problems, IsEmpty());
    // Running the equations may already have called the routines. Clearing the log here leaves
    // just the calls made by the loop below.
    jqp.Clear();
    std::set<std::string> called;
    for (const ztv::Equation& e : ztv::ReadPrograms(s.HostEquations()).equations)
        if (e.procedure && called.insert(e.name).second) ztv::Residual(e);
    EXPECT_TRUE(called.count("QX_Eqn342") && called.count("QX_Eqn343") && called.count("QX_Eqn355") &&
                called.count("QX_Eqn356"));
    // Components, then (components, elements) of PROXANAL 2 x 4, ULTANAL 0 x 7, SULFANAL 1 x 3, GENANAL
    // 0 x 20; then the output.
    const std::vector<int64_t> nc = {3, 2, 4, 0, 7, 1, 3, 0, 20};
    for (const char* entry : {"ZTV13_jqenth_mass_ncsolid", "ZTV13_jqdens_mass_ncsolid"}) {
        const auto call = std::ranges::find_if(jqp.calls, [&](const routines::Call& c) { return c.entry == entry; });
        ASSERT_NE(call, jqp.calls.end()) << entry;
        // The dims hold input sizes first and output sizes after them, so the comparison stops at
        // nInputDims.
        EXPECT_EQ(std::vector<int64_t>(call->dims.begin(), call->dims.begin() + call->nInputDims), nc) << entry;
    }
    const auto ci = std::ranges::find_if(jqp.calls, [](const routines::Call& c) { return c.entry == "KW55IF_jqisexci"; });
    ASSERT_NE(ci, jqp.calls.end());
    // A single size, for NACL and KCL. An attribute size added to the CI call by mistake would
    // make this vector longer and fail.
    EXPECT_EQ(std::vector<int64_t>(ci->dims.begin(), ci->dims.begin() + ci->nInputDims), std::vector<int64_t>{2});
}

}  // namespace
