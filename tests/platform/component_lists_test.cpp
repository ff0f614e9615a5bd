// The host's component lists as the library reaches them: named lists that follow a list's name,
// options every list of the run has, and the host-kept attributes of real variables.
#include <gtest/gtest.h>

#include "support.h"

namespace {

using testing_support::HostTest;

class ComponentLists : public HostTest {};

std::vector<std::string> Texts(const KWValue& v) {
    std::vector<std::string> out;
    for (const auto& m : v.members()) out.push_back(m.text);
    return out;
}

KWValue Set(std::initializer_list<const char*> members) {
    KWValue set;
    for (const char* m : members) set += m;
    return set;
}

// The library assigns a list's name as any string value: the components change with the assignment.
QX_AssignStatus AssignName(QX_COMPONENTLISTNAME& list, const char* name) {
    QX_Value value(name, 0u, 1u, 1);
    return list.Assign(&value);
}

TEST_F(ComponentLists, ANameTakesTheHostsListOfThatNameAsItIsAssigned) {
    ztv::SetComponentList("NC1", Set({"COAL", "ASH"}));
    ztv::SetComponentList("CI1", Set({"NACL"}));
    QX_COMPONENTLISTNAME list;
    list.Components().HostSetContents(Set({"A", "B"}));   // the generic list's own, as --components gives it
    struct Step {
        const char* name;
        std::vector<std::string> components;
        bool named;
    } steps[] = {
        {"NC1", {"COAL", "ASH"}, true},
        {"ci1", {"NACL"}, true},      // found without regard to case
        {"NOSUCH", {}, true},         // a name the host holds no list for: no components
        {"", {"A", "B"}, false},      // no name: the components it had before it was named
        {"NC1", {"COAL", "ASH"}, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        ASSERT_EQ(AssignName(list, s.name), 0);
        // Read right after the assignment, through every way the library reads a list.
        EXPECT_EQ(Texts(list.Components().v()), s.components);
        EXPECT_EQ(Texts(static_cast<QX_STRINGSET&>(list).v()), s.components);
        EXPECT_EQ(list.HostNamed(), s.named);
    }
}

// The run's components stand for every name the host holds no list of its own for; a list the host
// holds under the name still prevails, and the log forgets the run's components with the lists.
TEST_F(ComponentLists, ANameWithoutAListOfItsOwnTakesTheRunsComponents) {
    ztv::SetComponentList("NC1", Set({"COAL"}));
    QX_COMPONENTLISTNAME polymer, nc;
    ASSERT_EQ(AssignName(polymer, "Polymer"), 0);
    ASSERT_EQ(AssignName(nc, "NC1"), 0);
    EXPECT_TRUE(Texts(polymer.Components().v()).empty());
    ztv::SetRunComponents(Set({"STYRENE", "PS"}));
    EXPECT_EQ(Texts(polymer.Components().v()), (std::vector<std::string>{"STYRENE", "PS"}));
    EXPECT_EQ(Texts(nc.Components().v()), std::vector<std::string>{"COAL"});
    ztv::ClearLog();
    EXPECT_TRUE(Texts(polymer.Components().v()).empty());
}

TEST_F(ComponentLists, ANamedListFollowsTheHostsListsAndForgetsThemWithTheLog) {
    QX_COMPONENTLISTNAME list;
    ASSERT_TRUE(list.SetFromText(QX_AttributeKind::Value, "NC1"));   // the user's --set
    EXPECT_TRUE(Texts(list.Components().v()).empty());
    ztv::SetComponentList("NC1", Set({"X"}));
    EXPECT_EQ(Texts(list.Components().v()), std::vector<std::string>{"X"});
    ztv::SetComponentList("NC1", Set({"Y", "Z"}));
    EXPECT_EQ(Texts(list.Components().v()), (std::vector<std::string>{"Y", "Z"}));
    ASSERT_NE(ztv::FindComponentList("nc1"), nullptr);
    ztv::ClearLog();
    EXPECT_EQ(ztv::FindComponentList("NC1"), nullptr);
    EXPECT_TRUE(Texts(list.Components().v()).empty());
}

TEST_F(ComponentLists, RunOptionsReachEveryListThatHasNoOptionOfItsOwn) {
    ztv::SetComponentListOption("CHEMISTRY", Set({"GLOBAL"}));
    ztv::SetComponentListOption("TRUE-COMP", QX_SetValue());
    QX_COMPONENTLISTNAME plain, own;
    own.Options().HostSetOption("chemistry", Set({"LOCAL"}));
    EXPECT_EQ(Texts(plain.Options()("Chemistry").v()), std::vector<std::string>{"GLOBAL"});
    EXPECT_EQ(Texts(own.Options()("CHEMISTRY").v()), std::vector<std::string>{"LOCAL"});
    EXPECT_TRUE(Texts(plain.Options()("TRUE-COMP").v()).empty());
    EXPECT_TRUE(Texts(plain.Options()("OTHER").v()).empty());
    ztv::ClearLog();
    EXPECT_TRUE(Texts(plain.Options()("CHEMISTRY").v()).empty());
}

// ISMATCHED is kept by the host beside the connection flags: false until set, reached by path.
TEST_F(ComponentLists, RealVariablesKeepIsMatchedFalseUntilSet) {
    QX_Containable model;
    QX_REALVARIABLE f;
    f.AddProperty(&model, "F", nullptr, QX_DIRECTION_NONE, false);
    EXPECT_FALSE(f.ISMATCHED().v());
    EXPECT_FALSE(f.ISCONNECTED().v());
    QX_Containable* found = ztv::FindByPath(&model, "F.IsMatched");
    ASSERT_EQ(found, &f.ISMATCHED());
    ASSERT_TRUE(f.ISMATCHED().SetFromText(QX_AttributeKind::Value, "true"));
    EXPECT_TRUE(f.ISMATCHED().v());
    EXPECT_FALSE(f.ISCONNECTED().v());
    EXPECT_FALSE(f.ISCONNECTEDASOUTPUT().v());
}

}  // namespace
