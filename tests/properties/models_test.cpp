// The property models' members, assignments and equations: names, groups, site identifiers, torn
// flags and counts in every branch, and their refusals.
#include "fixture.h"

using namespace properties_test;
using testing_support::RunEquations;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

extern "C" QX_Containable* PROPS_VAPORFactory();

namespace {

class Models : public PropertyTest {};

TEST_F(Models, VapourBranches) {
    Made<QX_PROPS_VAPOR> m(PROPS_VAPORFactory());
    ASSERT_EQ(Prepare(*m, {"A", "B"}), 0);
    RunEquations(*m);
    EXPECT_THAT(Equations(*m), ElementsAre("Rig_enth_mol_vap 1 181875728 0", "Rig_dens_mol_vap 1 181880544 0",
                                           "Rig_molweight 2 181877072 0"));
}

}  // namespace
