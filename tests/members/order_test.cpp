// The member order: globals first, then references, each sorted by name without regard to case
// (folded to lower case), then the rest; and the checks of it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "structures.h"
#include "tessel/base/errors.h"
#include "support.h"
#include "tessel/members/instances.h"
#include "ztvexp/program.h"

using testing_support::HostTest;
using testing_support::Registrations;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

std::vector<std::string>& Destroyed() {
    static std::vector<std::string> names;
    return names;
}

// A member that notes its registered name when it is destroyed.
template <class M>
struct Traced : M {
    ~Traced() { Destroyed().push_back(this->HostName()); }
};

#define QX_ORDERED_MEMBERS(M)                                                                     \
    M(Traced<QX_Global<QX_REALPARAMETER>>,  CIS_FLOW_SCALE, nullptr,                       0)   \
    M(Traced<QX_Global<QX_REALPARAMETER>>,  CISFLOW_SCALE,  nullptr,                       0)   \
    M(Traced<QX_Global<QX_REALPARAMETER>>,  T_MAX,          "Temperature upper limit (C)", 0)   \
    M(Traced<QX_External<QX_STRINGSET>>,    COMPS,          nullptr,                       0)   \
    M(Traced<QX_External<QX_TEMPERATURE>>,  T,              nullptr,                       0)   \
    M(Traced<QX_ARRAY_S<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>>, X, "Mole fractions",   0,   \
      QX_SizedBy(X.SetDim(*COMPS)))                                                               \
    M(Traced<QX_GLOBALSTRUCTUREREFNAME<QX_TESTBASECFG>>, IRXNCFG, nullptr,                0)   \
    M(Traced<QX_Virtual<QX_HEATSTREAM>>,    IRXNMODEL,      nullptr,                       0)

class QX_ORDERED : public QX_GENERICMODEL {
    QX_CONTAINER(QX_ORDERED, QX_GENERICMODEL, QX_ORDERED_MEMBERS)
};
QX_CONTAINER_DEFINE(QX_ORDERED, "Model", "ORDERED", QX_ORDERED_MEMBERS)

class MemberOrder : public HostTest {};

TEST_F(MemberOrder, RegisteredInRowOrderEachThroughItsOwnBase) {
    QX_ORDERED model;
    EXPECT_THAT(Registrations(),
                ElementsAre("|ComponentList|Component list|0|-", "|CIS_FLOW_SCALE|~|0|-", "|CISFLOW_SCALE|~|0|-",
                            "|T_MAX|Temperature upper limit (C)|0|-", "|COMPS|~|0|-", "|T|~|0|-",
                            "|X|Mole fractions|0|-", "|IRXNCFG|~|0|-", "|IRXNMODEL|~|0|-"));
    std::vector<std::string> registrars;
    for (const ztv::Registration& r : ztv::Recorder().registrations) registrars.push_back(r.registrar);
    EXPECT_THAT(registrars, ElementsAre("QX_Type", "QX_GlobalBase", "QX_GlobalBase", "QX_GlobalBase", "QX_ExternalBase",
                                        "QX_ExternalBase", "QX_Type", "QX_GlobalStructureRefBase", "QX_VirtualBase"));
    EXPECT_THAT(ztv::CheckMemberOrder(model), IsEmpty());
}

TEST_F(MemberOrder, SizingReachesThroughLinkedReferences) {
    QX_ORDERED model;
    // Not linked yet: the sizing stops at the library's edge with the error kept.
    EXPECT_NO_THROW(model.SetDims());
    EXPECT_THAT(std::string(TesselLastError()), ::testing::HasSubstr("SetDims of ORDERED"));
    QX_STRINGSET components;
    QX_SetValue names;
    names += "A";
    names += "B";
    components.HostSetContents(names);
    model.COMPS.HostLink(&components);
    model.SetDims();
    EXPECT_EQ(model.X.Count(), 2);
}

TEST_F(MemberOrder, DestroyedInReverse) {
    Destroyed().clear();
    { QX_ORDERED model; }
    EXPECT_THAT(Destroyed(), ElementsAre("IRXNMODEL", "IRXNCFG", "X", "T", "COMPS", "T_MAX", "CISFLOW_SCALE",
                                         "CIS_FLOW_SCALE"));
}

TEST(MemberRows, OrderRule) {
    using tessel::frame::MembersInOrder;
    constexpr auto G = tessel::frame::MemberGroup::Global;
    constexpr auto R = tessel::frame::MemberGroup::Reference;
    constexpr auto O = tessel::frame::MemberGroup::Other;
    const struct {
        const char* what;
        bool result, inOrder;
    } cases[] = {
        {"underscore sorts before letters", MembersInOrder({{G, "CIS_FLOW_SCALE"}, {G, "CISFLOW_SCALE"}}), true},
        {"letters folded to lower case", MembersInOrder({{G, "CISFLOW_SCALE"}, {G, "CIS_FLOW_SCALE"}}), false},
        {"case ignored", MembersInOrder({{R, "a"}, {R, "B"}, {R, "c"}}), true},
        {"a prefix first", MembersInOrder({{G, "T"}, {G, "T_MAX"}}), true},
        {"references sorted", MembersInOrder({{R, "T"}, {R, "P"}}), false},
        {"globals before references", MembersInOrder({{R, "A"}, {G, "B"}}), false},
        {"references before the rest", MembersInOrder({{O, "A"}, {R, "B"}}), false},
        {"the rest in any order", MembersInOrder({{G, "Z"}, {R, "Y"}, {O, "X"}, {O, "A"}}), true},
        {"no members", MembersInOrder({}), true},
    };
    for (const auto& c : cases) EXPECT_EQ(c.result, c.inOrder) << c.what;
}

// ---- the host's check of the registrations --------------------------------------------------------

class OrderCheck : public HostTest {
protected:
    enum Kind { G, R, O };
    // Registers members of the kinds and names in turn on the holder; the check's findings.
    std::vector<std::string> Check(std::initializer_list<std::pair<Kind, const char*>> rows) {
        QX_Type holder;
        std::vector<std::unique_ptr<QX_Containable>> members;
        for (const auto& [kind, name] : rows) {
            if (kind == G) {
                auto* m = new QX_Global<QX_REALPARAMETER>;
                m->AddProperty(&holder, name, nullptr, QX_DIRECTION_NONE, false);
                members.emplace_back(m);
            } else if (kind == R) {
                auto* m = new QX_External<QX_POWER>;
                m->AddProperty(&holder, name, nullptr, QX_DIRECTION_NONE, false);
                members.emplace_back(m);
            } else {
                auto* m = new QX_POWER;
                m->AddProperty(&holder, name, nullptr, QX_DIRECTION_NONE, false);
                members.emplace_back(m);
            }
        }
        std::vector<std::string> problems = ztv::CheckMemberOrder(holder);
        members.clear();
        return problems;
    }
};

TEST_F(OrderCheck, FindsUnsortedRunsAcrossClassLevels) {
    EXPECT_THAT(Check({{G, "CIS_FLOW_SCALE"}, {G, "CISFLOW_SCALE"}, {R, "P"}, {R, "t"}, {O, "X"}}), IsEmpty());
    EXPECT_THAT(Check({{G, "CISFLOW_SCALE"}, {G, "CIS_FLOW_SCALE"}}),
                ElementsAre("member order: global \"CIS_FLOW_SCALE\" registered after \"CISFLOW_SCALE\""));
    EXPECT_THAT(Check({{G, "A"}, {R, "T"}, {R, "P"}}),
                ElementsAre("member order: reference \"P\" registered after \"T\""));
    // A derived level's globals and references follow its base's members.
    EXPECT_THAT(Check({{O, "ComponentList"}, {G, "T_MAX"}, {R, "T"}, {O, "F"}, {G, "P_MAX"}, {R, "P"}}), IsEmpty());
}

}  // namespace
