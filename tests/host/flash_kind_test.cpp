// What the driver takes a model for as a flash, from what the model offers: made-up models that no
// list of names could know, with the members a flash basis, a vapour, a true composition or a fit's
// data set give.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flashes.h"
#include "protocol.h"
#include "support.h"
#include "tessel/frame/container.h"
#include "tessel/types/real_variables.h"
#include "tessel/types/string_parameters.h"

namespace {

using testing_support::HostTest;

// A vapour beside its liquid, and the data set of a local model's fit.
#define QX_KIND_ROUTINE_MEMBERS(M)                  \
    M(QX_FLASHMODE, FLASHBASIS, "Basis", 0)         \
    M(QX_VAPFRACTION, VF, nullptr, 0)               \
    M(QX_NOTYPE, DSID, nullptr, 0)
class QX_KIND_ROUTINE : public QX_GENERICMODEL {
    QX_CONTAINER(QX_KIND_ROUTINE, QX_GENERICMODEL, QX_KIND_ROUTINE_MEMBERS)
};
QX_CONTAINER_DEFINE(QX_KIND_ROUTINE, "Model", "KIND_ROUTINE", QX_KIND_ROUTINE_MEMBERS)

// Liquids alone, parted by the fit kept in the data set.
#define QX_KIND_LIQUIDS_MEMBERS(M)                  \
    M(QX_FLASHMODE, FLASHBASIS, "Basis", 0)         \
    M(QX_NOTYPE, DSID, nullptr, 0)
class QX_KIND_LIQUIDS : public QX_GENERICMODEL {
    QX_CONTAINER(QX_KIND_LIQUIDS, QX_GENERICMODEL, QX_KIND_LIQUIDS_MEMBERS)
};
QX_CONTAINER_DEFINE(QX_KIND_LIQUIDS, "Model", "KIND_LIQUIDS", QX_KIND_LIQUIDS_MEMBERS)

// A vapour over a liquid of a true composition.
#define QX_KIND_TRUE_MEMBERS(M)                     \
    M(QX_FLASHMODE, FLASHBASIS, "Basis", 0)         \
    M(QX_VAPFRACTION, VF, nullptr, 0)               \
    M(QX_MOLEFRACTION, ZT, nullptr, 0)
class QX_KIND_TRUE : public QX_GENERICMODEL {
    QX_CONTAINER(QX_KIND_TRUE, QX_GENERICMODEL, QX_KIND_TRUE_MEMBERS)
};
QX_CONTAINER_DEFINE(QX_KIND_TRUE, "Model", "KIND_TRUE", QX_KIND_TRUE_MEMBERS)

// A holder with a basis of its own and the flash it hands it to, and one with no basis that holds a
// flash.
#define QX_KIND_HOLDER_MEMBERS(M)                   \
    M(QX_FLASHMODE, FLASHBASIS, "Basis", 0)         \
    M(QX_VAPFRACTION, VF, nullptr, 0)               \
    M(QX_KIND_ROUTINE, FLASH, nullptr, 0)
class QX_KIND_HOLDER : public QX_GENERICMODEL {
    QX_CONTAINER(QX_KIND_HOLDER, QX_GENERICMODEL, QX_KIND_HOLDER_MEMBERS)
};
QX_CONTAINER_DEFINE(QX_KIND_HOLDER, "Model", "KIND_HOLDER", QX_KIND_HOLDER_MEMBERS)

#define QX_KIND_PLAIN_MEMBERS(M)                    \
    M(QX_VAPFRACTION, VF, nullptr, 0)               \
    M(QX_KIND_LIQUIDS, SPLIT, nullptr, 0)
class QX_KIND_PLAIN : public QX_GENERICMODEL {
    QX_CONTAINER(QX_KIND_PLAIN, QX_GENERICMODEL, QX_KIND_PLAIN_MEMBERS)
};
QX_CONTAINER_DEFINE(QX_KIND_PLAIN, "Model", "KIND_PLAIN", QX_KIND_PLAIN_MEMBERS)

using FlashKinds = std::vector<std::pair<std::string, host::FlashKind>>;

// Every model of the tree the type makes, by path, with what the driver takes it for.
template <class Model>
FlashKinds KindsOf() {
    host::Made made(tessel::frame::Factory<Model>());
    auto& model = dynamic_cast<QX_ModelType&>(*made.get());
    const host::Outcome own = host::Run(model, {});
    const std::vector<host::TreeModel> tree = host::TreeModels(model, own);
    FlashKinds kinds;
    for (const host::TreeModel& m : tree) kinds.emplace_back(m.path, host::FlashKindOf(m, tree));
    return kinds;
}

class FlashKindTest : public HostTest {};

TEST_F(FlashKindTest, AModelIsTheFlashItsMembersMakeIt) {
    using K = host::FlashKind;
    EXPECT_EQ(KindsOf<QX_KIND_ROUTINE>(), (FlashKinds{{"", K::RoutineFlash}}));
    EXPECT_EQ(KindsOf<QX_KIND_LIQUIDS>(), (FlashKinds{{"", K::SplitByItsFit}}));
    EXPECT_EQ(KindsOf<QX_KIND_TRUE>(), (FlashKinds{{"", K::OnTrueComposition}}));
    // The holder's basis is its flash's; a model with no basis is no flash whatever it holds.
    EXPECT_EQ(KindsOf<QX_KIND_HOLDER>(), (FlashKinds{{"", K::HandedDown}, {"FLASH", K::RoutineFlash}}));
    EXPECT_EQ(KindsOf<QX_KIND_PLAIN>(), (FlashKinds{{"", K::None}, {"SPLIT", K::SplitByItsFit}}));
}

}  // namespace
