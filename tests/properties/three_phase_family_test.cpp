// What the three-phase flashes do alike, one body over the members of the family that share it: a
// global left unlinked, the key-component argument's place in the flash routines and the fit, and a
// procedure object that cannot be allocated.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "flash3_ext_fixture.h"
#include "three_phase_options.h"
#include "tessel/properties/flash3.h"
#include "tessel/properties/flash3_entr.h"

using namespace properties_test;
using testing_support::RunEquations;
using ::testing::IsEmpty;

extern "C" QX_Containable* PROPS_FLASH3_ENTRFactory();

namespace {

using namespace properties_test::three_phase;
using Routines = std::vector<std::pair<const char*, const char*>>;   // flash basis, routine

// Each member: its model and factory, its fixture, and the routine of each procedure basis whose
// first output the key-component argument places.
struct Flash3Family {
    static constexpr const char* kName = "Flash3";
    using Flash = QX_PROPS_FLASH3;
    static constexpr auto Factory = PROPS_FLASH3Factory;
    using Fixture = FlashTest<QX_PROPS_FLASH3, PROPS_FLASH3Factory>;
};
struct Flash3EntrFamily {
    static constexpr const char* kName = "Flash3Entr";
    using Flash = QX_PROPS_FLASH3_ENTR;
    static constexpr auto Factory = PROPS_FLASH3_ENTRFactory;
    using Fixture = FlashTest<QX_PROPS_FLASH3_ENTR, PROPS_FLASH3_ENTRFactory>;
    static Routines KeyRoutines() {
        return {{"Procedure", "Proc_flashKC"}, {"ProcedurePH", "Proc_flashPHKC"}, {"ProcedurePV", "Proc_flashPVKC"},
                {"ProcedureTV", "Proc_flashTVKC"}};
    }
};
struct Flash3ExtFamily {
    static constexpr const char* kName = "Flash3Ext";
    using Flash = QX_PROPS_FLASH3_EXT;
    static constexpr auto Factory = PROPS_FLASH3_EXTFactory;
    using Fixture = ExtensionFlashTest;
    static Routines KeyRoutines() {
        return {{"Procedure", "QX_Eqn64"}, {"ProcedurePH", "QX_Eqn58"}, {"ProcedurePV", "Proc_flashPV"},
                {"ProcedureTV", "Proc_flashTV"}};
    }
};

struct FamilyNames {
    template <class T>
    static std::string GetName(int) {
        return T::kName;
    }
};

// The members with globals of their own.
template <class T>
class ThreePhaseGlobals : public T::Fixture {};
using WithGlobals = ::testing::Types<Flash3Family, Flash3EntrFamily>;
TYPED_TEST_SUITE(ThreePhaseGlobals, WithGlobals, FamilyNames);

// Any one global the host left unlinked fails the assignment pass with a negative status; linked
// again, the pass goes through.
TYPED_TEST(ThreePhaseGlobals, AnUnlinkedGlobalFailsTheAssignments) {
    using Flash = typename TypeParam::Flash;
    for (const char* name : {"GLOBALFLASHBASIS", "GLOBALFLASHSMOOTHTOL", "GLOBALLLSTABILITYCHECK", "GLOBALPROPDAMPING",
                             "GLOBALPROPMODE", "P_MAX", "P_MIN", "T_MAX", "T_MIN"}) {
        SCOPED_TRACE(name);
        Made<Flash> m(TypeParam::Factory());
        this->LinkGlobals(*m);
        for (QX_Containable* child : m->HostChildren())
            if (child->HostName() == name) dynamic_cast<QX_GlobalBase&>(*child).HostLink(nullptr);
        ports_test::SetComponents(m->m_ComponentList, {"A"});
        m->SetDims();
        EXPECT_LT(m->ExecuteAssignments(1, 0), 0);
        this->LinkGlobals(*m);
        EXPECT_EQ(m->ExecuteAssignments(1, 0), 0);
    }
}

// The members whose procedure bases take the key components as an argument list.
template <class T>
class ThreePhaseKeyed : public T::Fixture {};
using Keyed = ::testing::Types<Flash3EntrFamily, Flash3ExtFamily>;
TYPED_TEST_SUITE(ThreePhaseKeyed, Keyed, FamilyNames);

// The key-component argument runs over the keys: the flash routines' outputs start after n + 12 words
// and five per key, and the fit's grow by five per key as well.
TYPED_TEST(ThreePhaseKeyed, TheKeyComponentArgumentHoldsTheKeys) {
    auto firstOutput = [](const QX_ModelType& m, const std::string& name) {
        for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations)
            if (e.procedure && e.name == name) return int64_t(e.call->HostRecord().finalizedOutput);
        return int64_t(-1);
    };
    std::map<std::string, int64_t> fit;
    for (const auto& [keys, count] : {std::pair<const char*, int64_t>{nullptr, 0}, {"WATER,METHANE", 2}}) {
        SCOPED_TRACE(count);
        for (const auto& [basis, name] : TypeParam::KeyRoutines()) {
            auto& m = this->Make(3, {.basis = basis}, keys);
            ASSERT_THAT(RunEquations(m).problems, IsEmpty());
            EXPECT_EQ(firstOutput(m, name), 3 + 12 + 5 * count) << basis;
        }
        for (const char* mode : {"Rigorous", "Local"}) {
            auto& m = this->Make(3, {.mode = mode}, keys);
            ASSERT_THAT(RunEquations(m).problems, IsEmpty());
            const int64_t words = firstOutput(m, "Loc_flash3_par");
            if (count == 0) fit[mode] = words;
            else EXPECT_EQ(words, fit[mode] + 5 * count) << mode;
        }
    }
}

// A procedure object JacPattern cannot allocate: a negative status and none of its equations; the
// counters of a fresh flash start at 0.
TYPED_TEST(ThreePhaseKeyed, AProcedureThatCannotBeAllocatedFailsThePass) {
    Made<typename TypeParam::Flash> fresh(TypeParam::Factory());
    EXPECT_EQ(fresh->firstGroup, 0);
    EXPECT_EQ(fresh->localEqnCount, 0);
    EXPECT_EQ(fresh->patternEntryCount, 0);
    for (const char* basis : {"Equation", "ProcedurePH"}) {
        SCOPED_TRACE(basis);
        auto& m = this->Make(3, {.basis = basis});
        ASSERT_GT(ztv::RunSetUpEquations(m), 0);
        int64_t pattern[4096];
        int64_t *p = pattern, *q = pattern;
        ztv::FailAllocationAfter(1);
        EXPECT_LT(ztv::RunJacPattern(m, p, q, nullptr), 0);
        ztv::FailAllocationAfter(0);
        std::vector<std::string> names;
        for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations) names.push_back(e.name);
        // The first call of either branch is the first liquid's phase-factor call.
        EXPECT_THAT(names, ::testing::Not(::testing::Contains("Equilibrium5")));
    }
}

}  // namespace
