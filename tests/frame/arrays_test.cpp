// Keyed arrays, multiports and the main material port.
#include <gtest/gtest.h>

#include <typeinfo>

#include "support.h"
#include "tessel/base/errors.h"
#include "tessel/frame/instances.h"

using testing_support::Assignments;
using testing_support::HostTest;
using ::testing::ElementsAre;

namespace {

class Arrays : public HostTest {
protected:
    // Replaces the whole contents of the set. The overload for numbers below lets a braced list
    // pick the kind of key.
    static void Fill(QX_Set& set, std::initializer_list<const char*> names) {
        QX_SetValue v;
        for (const char* n : names) v += n;
        set.HostSetContents(v);
    }
    static void Fill(QX_Set& set, std::initializer_list<int> numbers) {
        QX_SetValue v;
        for (int n : numbers) v += n;
        set.HostSetContents(v);
    }
};

TEST_F(Arrays, NewElementWithoutMemoryConstructsNothing) {
    QX_ARRAY_S<QX_REALVARIABLE, QX_REALVARIABLE> a;
    // Makes the very next allocation fail, which is the one for the element's block.
    ztv::FailAllocationAfter(1);
    EXPECT_EQ(a.NewElement(), nullptr);
    EXPECT_TRUE(ztv::Recorder().initialisations.empty());
}

// A failing construction ends at the library's edge: no element, the block returned, the error kept.
TEST_F(Arrays, ThrowingElementConstructorReturnsItsBlock) {
    QX_ARRAY_S<QX_REALVARIABLE, QX_REALVARIABLE> a;
    // The throw comes after the block was allocated, so this checks that NewElement gives the
    // block back and does not just return null.
    ztv::TestHooks().throwOnInitialisation = 1;
    EXPECT_EQ(a.NewElement(), nullptr);
    EXPECT_EQ(ztv::Allocations().liveBlocks, 0u);
    EXPECT_STREQ(TesselLastError(), "NewElement: host initialisation failed");
}

TEST_F(Arrays, ElementsByKindAllThroughTheHostAllocator) {
    QX_STRINGSET keys;
    Fill(keys, {"x"});
    QX_ARRAY_S<QX_INTEGERSET, QX_INTEGERSET> sets;
    QX_ARRAY_S<QX_REALVARIABLE, QX_REALVARIABLE> reals;
    QX_ARRAY_S<QX_WORKPORT, QX_WORKPORT> ports;
    // Sized before the variables so that the log is still empty here, and the single entry checked
    // below must come from them.
    sets.SetDim(keys);
    EXPECT_TRUE(ztv::Recorder().initialisations.empty()) << "a set has no flag form";
    reals.SetDim(keys);
    ASSERT_EQ(ztv::Recorder().initialisations.size(), 1u);
    EXPECT_EQ(ztv::Recorder().initialisations[0].initialiser, "QX_Variable");
    ports.SetDim(keys);
    QX_WORKPORT& port = ports("x");
    EXPECT_EQ(port.ownerContainer, nullptr);
    EXPECT_EQ(port.W.HostParent(), &port) << "a port element registers its members on itself";
    EXPECT_NE(dynamic_cast<QX_INTEGERSET*>(sets.Find("x")), nullptr);
    // One block per element: the members of the port lie inside the port's own block.
    EXPECT_EQ(ztv::Allocations().liveBlocks, 3u);
    auto frees = ztv::Allocations().frees;
    // Bare braces would fit both overloads of Fill, so the type is spelled out. With no keys left,
    // the next SetDim calls drop the one element of each array.
    Fill(keys, std::initializer_list<const char*>{});
    sets.SetDim(keys);
    reals.SetDim(keys);
    ports.SetDim(keys);
    EXPECT_EQ(ztv::Allocations().frees, frees + 3);
    EXPECT_EQ(sets.Count(), 0);
}

TEST_F(Arrays, ResizingKeepsMakesAndDrops) {
    QX_STRINGSET keys;
    Fill(keys, {"A", "B"});
    QX_ARRAY_S<QX_REALVARIABLE, QX_REALVARIABLE> a;
    a.SetDim(keys);
    // The address is kept to show that "B" stays the same object, and not a new one under the same
    // key, when the set changes from A, B to B, C.
    QX_REALVARIABLE* b = &a("B");
    Fill(keys, {"B", "C"});
    a.SetDim(keys);
    EXPECT_EQ(&a("B"), b);
    EXPECT_EQ(a.Find("A"), nullptr);
    EXPECT_NE(a.Find("C"), nullptr);
    EXPECT_EQ(a.Count(), 2);
}

// Sized again over what it holds, an array keeps every element and notes no change; the same
// members in another order reorder the elements, kept; one member changed makes its elements only.
TEST_F(Arrays, SizingAgainKeepsElementsInTheSetsOrder) {
    QX_STRINGSET texts;
    QX_INTEGERSET numbers;
    Fill(texts, {"a", "b"});
    Fill(numbers, {1, 2, 3});
    QX_ARRAY_SI<QX_REALVARIABLE, QX_REALVARIABLE> a;
    a.SetDim(texts, numbers);
    // Collects addresses in array order, so comparing two results shows both that elements were
    // kept and where they stand.
    auto elements = [&] {
        std::vector<const QX_Type*> out;
        for (int i = 0; i < a.Count(); ++i) out.push_back(a.ElementAt(i));
        return out;
    };
    const std::vector<const QX_Type*> made = elements();
    // This counter goes up by one for each element made and each one dropped, so an unchanged
    // value means the array left its elements alone.
    const uint64_t resizes = ztv::Recorder().resizes;
    a.SetDim(texts, numbers);
    EXPECT_EQ(elements(), made);
    EXPECT_EQ(ztv::Recorder().resizes, resizes);

    Fill(numbers, {3, 1, 2});
    a.SetDim(texts, numbers);
    EXPECT_EQ(ztv::Recorder().resizes, resizes) << "nothing made or dropped";
    EXPECT_EQ(a.KeysAt(0)[1].number, 3);
    // The order was a1, a2, a3, b1, b2, b3 and is now a3, a1, a2, b3, b1, b2. Index 0 therefore
    // holds what was at 2, and index 4 what was at 3.
    EXPECT_EQ(a.ElementAt(0), made[2]);
    EXPECT_EQ(a.ElementAt(4), made[3]);

    // Replacing "b" by "c" drops the three "b" elements and makes three for "c", while those under
    // "a" stay where they are.
    Fill(texts, {"a", "c"});
    a.SetDim(texts, numbers);
    EXPECT_EQ(a.ElementAt(0), made[2]);
    EXPECT_EQ(a.Count(), 6);
    EXPECT_EQ(ztv::Recorder().resizes, resizes + 6) << "three made, three dropped";
    // The array was never added to a parent under a name, so the path is the keys alone.
    EXPECT_EQ(ztv::PathOf(&a("c", 2)), "(\"c\",2)");
}

// Over several sets the elements, one per combination, have their own bound, as one set's members
// have theirs: past it the array sizes nothing and notes how many it was asked for; at it, it sizes.
// A set past its own bound is noted as such, whatever the others hold.
TEST_F(Arrays, ElementsOfSeveralSetsPastTheirBoundSizeNothing) {
    QX_INTEGERSET two, wide, past;
    two.HostSetContents(QX_IntSetValue(1, 2));
    // This set is exactly at the bound for one set, so what fails below is the product of the two.
    // The next set is one member past the bound.
    wide.HostSetContents(QX_IntSetValue(1, int(tessel::kMaxCount)));
    past.HostSetContents(QX_IntSetValue(1, int(tessel::kMaxCount) + 1));
    QX_ARRAY_II<QX_REALVARIABLE, QX_REALVARIABLE> a;
    a.SetDim(two, two);
    ASSERT_EQ(a.Count(), 4);
    a.SetDim(wide, wide);
    EXPECT_EQ(a.ElementsPast(), tessel::kMaxCount * tessel::kMaxCount);
    EXPECT_EQ(a.RefusedElements(), 0);
    // A refused SetDim leaves the four earlier elements in place instead of emptying the array.
    EXPECT_EQ(a.Count(), 4) << "sized nothing";
    a.SetDim(two, past);
    // The count that was refused comes back negated, and 0 means nothing was refused.
    EXPECT_EQ(a.RefusedElements(), -(tessel::kMaxCount + 1)) << "a set past its own bound, as such";
    EXPECT_EQ(a.ElementsPast(), 0);
    // A SetDim that succeeds clears both notes, so they describe the latest call.
    a.SetDim(two, two);
    EXPECT_EQ(a.Count(), 4);
    EXPECT_EQ(a.ElementsPast(), 0);
    EXPECT_EQ(a.RefusedElements(), 0);
    // One set sizes up to its own bound, however many elements that is for several.
    QX_ARRAY_I<QX_REALVARIABLE, QX_REALVARIABLE> one;
    one.SetDim(past);
    EXPECT_EQ(one.RefusedElements(), -(tessel::kMaxCount + 1));
    EXPECT_EQ(one.Count(), 0);
}

TEST_F(Arrays, MissingKeysAreReported) {
    QX_STRINGSET keys;
    Fill(keys, {"A"});
    QX_ARRAY_S<QX_REALVARIABLE, QX_REALVARIABLE> a;
    a.SetDim(keys);
    EXPECT_THROW(a("Z"), tessel::frame::MissingElement);
    // A null text key counts as a missing key and throws like any other.
    EXPECT_THROW(a(nullptr), tessel::frame::MissingElement);
    QX_ARRAY_I<QX_REALVARIABLE, QX_REALVARIABLE> empty;
    // An array that was never sized throws in the same way.
    EXPECT_THROW(empty(1), tessel::frame::MissingElement);
}

TEST_F(Arrays, MixedKeysFollowKeyOrder) {
    QX_STRINGSET texts;
    QX_INTEGERSET numbers;
    Fill(texts, {"a", "b"});
    Fill(numbers, {1, 2, 3});
    QX_Type holder;
    QX_ARRAY_SI<QX_REALVARIABLE, QX_REALVARIABLE> si;
    QX_ARRAY_IS<QX_REALVARIABLE, QX_REALVARIABLE> is;
    QX_ARRAY_SIS<QX_REALVARIABLE, QX_REALVARIABLE> sis;
    // Gives the array a parent and a name, which is why the path below starts with "SI".
    si.AddProperty(&holder, "SI", nullptr, QX_DIRECTION_NONE, false);
    si.SetDim(texts, numbers);
    is.SetDim(numbers, texts);
    sis.SetDim(texts, numbers, texts);
    EXPECT_EQ(si.Count(), 6);
    EXPECT_EQ(is.Count(), 6);
    // One element per combination: 2 * 3 * 2 = 12.
    EXPECT_EQ(sis.Count(), 12);
    EXPECT_EQ(ztv::PathOf(&si("b", 3)), "SI(\"b\",3)");
    EXPECT_NE(&si("a", 2), &si("b", 2));
    EXPECT_NO_THROW(is(2, "a"));
    EXPECT_NO_THROW(sis("b", 1, "a"));
    EXPECT_EQ(si.KeysAt(0)[0].text, "a");
    EXPECT_EQ(si.KeysAt(1)[1].number, 2) << "the first key varies slowest";
    // Both forms give the array itself, not an element or a copy.
    EXPECT_EQ(&*si, &si);
    EXPECT_EQ(&si.v(), &si);
}

TEST_F(Arrays, CopiesStartEmptyAndMovesTakeTheElements) {
    QX_STRINGSET keys;
    Fill(keys, {"A"});
    QX_ARRAY_S<QX_REALVARIABLE, QX_REALVARIABLE> a;
    a.SetDim(keys);
    QX_REALVARIABLE* element = &a("A");
    QX_ARRAY_S<QX_REALVARIABLE, QX_REALVARIABLE> copy(a);
    // A copy takes neither keys nor elements, so no element ends up with two owners. It has to be
    // sized itself, and then makes its own.
    EXPECT_EQ(copy.Count(), 0);
    copy.SetDim(keys);
    EXPECT_NE(&copy("A"), element);
    QX_ARRAY_S<QX_REALVARIABLE, QX_REALVARIABLE> moved(std::move(a));
    EXPECT_EQ(&moved("A"), element);
    // The move also changes the element's parent. Otherwise the element would still point to the
    // array it was taken from.
    EXPECT_EQ(element->HostParent(), &moved);
    // The target already holds an "A" of its own, which gives way to the moved element.
    copy = std::move(moved);
    EXPECT_EQ(&copy("A"), element);
}

TEST_F(Arrays, OptionalSubmodelUnderKeyOne) {
    QX_INTEGERSET on;
    // The set acts as a switch: with the key 1 the submodel exists, and with an empty set there
    // would be none.
    Fill(on, {1});
    QX_ARRAY_I<QX_HEATSTREAM, QX_HEATSTREAM> sub;
    sub.SetDim(on);
    QX_HEATSTREAM& model = sub(1);
    EXPECT_EQ(model.ownerContainer, nullptr);
    // As an array element the submodel has no owner container, so its members hang on the submodel
    // itself.
    EXPECT_EQ(model.Q.HostParent(), &model);
    EXPECT_EQ(model.RefCount(), 0u) << "the array holds it without a reference";
}

// ---- multiports ----------------------------------------------------------------------------------

class Multiports : public HostTest {};

TEST_F(Multiports, ConnectionsAddPorts) {
    QX_QX_MIWORKPORT mp;
    EXPECT_THAT(testing_support::Registrations(), ElementsAre("|CONNECTION|Active Multiport connections|0|-"));
    EXPECT_EQ(mp.CONNECTION.HostParent(), &mp);
    // The multiport counts itself as a port, so the count is one more than the number of
    // connections.
    EXPECT_EQ(mp.PortCount(true), 1);
    int index = 0;
    // The index goes in as a position and comes out as the connection's index. Position 0 is the
    // multiport itself and gives -1, position 1 gives 0.
    EXPECT_EQ(mp.GetPort(index, true), &mp);
    EXPECT_EQ(index, -1);

    QX_PortType* a = mp.CreateConnectionPort("a", 7);
    QX_PortType* b = mp.CreateConnectionPort("b", 7);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(mp.ConnectionSet().v().SetSize(), 2);
    EXPECT_EQ(mp.PortCount(true), 3);
    EXPECT_EQ(mp.FindConnectionPort("b"), b);
    EXPECT_EQ(mp.FindConnectionPort("zz"), nullptr);
    // The call before overwrote the index, so it must be set again each time.
    index = 1;
    EXPECT_EQ(mp.GetPort(index, true), a);
    EXPECT_EQ(index, 0);
    index = 2;
    EXPECT_EQ(mp.GetPort(index, true), b);
    // The set went in as one value, with the second argument passed through.
    ASSERT_FALSE(ztv::Recorder().assignments.empty());
    EXPECT_EQ(ztv::Recorder().assignments.back().kind, QX_ValueKind::Set);
}

TEST_F(Multiports, ExportStateAndDirectionFollowTheMultiport) {
    QX_QX_MOHEATPORT mp;
    // Set before any connection exists, to show that CONNECTION has taken over the direction and
    // the port type once a port is created.
    mp.SetDirection(QX_DIRECTION_OUTPUT);
    mp.HostPortType(QX_HostPortType(2));
    mp.CreateConnectionPort("a", 0);
    EXPECT_EQ(mp.CONNECTION.Direction(), QX_DIRECTION_OUTPUT);
    EXPECT_EQ(mp.CONNECTION.HostPortType(), QX_HostPortType(2));
    EXPECT_TRUE(mp.CONNECTION.IsToBeExported());
    mp.UnsetIsToBeExported();
    mp.CreateConnectionPort("b", 0);
    EXPECT_FALSE(mp.CONNECTION.IsToBeExported());
}

TEST_F(Multiports, NoPortForTheNameGivesNull) {
    QX_QX_MIOWORKPORT mp;
    ztv::FailAllocationAfter(1);   // the port for the new name cannot be made
    EXPECT_EQ(mp.CreateConnectionPort("a", 0), nullptr);
    // What is counted is the multiport itself, so the failed name has left no port behind.
    EXPECT_EQ(mp.PortCount(false), 1);
}

TEST_F(Multiports, DirectionClassesDifferOnlyByClass) {
    QX_QX_MIWORKPORT in;
    QX_QX_MOWORKPORT out;
    EXPECT_NE(typeid(in), typeid(out));
    EXPECT_STREQ(in.QX_DefaultDESCRIPTION(), QX_MULTIPORT_BaseType::QX_ContainerId());
    EXPECT_TRUE(out.ContainerDerivesFrom(QX_MULTIPORT_BaseType::QX_ContainerId()));
    EXPECT_TRUE(in.IsAMultiport());
}

// ---- the main port -------------------------------------------------------------------------------

class MainPort : public Arrays {};

TEST_F(MainPort, MembersInOrder) {
    QX_MAINPORT p;
    EXPECT_THAT(testing_support::Registrations(),
                ElementsAre("|ComponentList|Component list|0|-", "|IsConnected|Port is connected|0|-",
                            "|F|Molar flow rate|0|-", "|Z|Mole fractions|0|-", "|T|Temperature|0|-",
                            "|P|Pressure|0|-", "|H|Molar enthalpy|0|-"));
    EXPECT_STREQ(QX_MAINPORT::QX_ContainerId(), "Port MAINPORT\tV12");
    // The id is matched without regard to case.
    EXPECT_TRUE(p.ContainerDerivesFrom("port mainport\tv12"));
    EXPECT_FALSE(p.ContainerDerivesFrom("Port HEATPORT\tV12"));
}

TEST_F(MainPort, InitialMoleFractions) {
    struct Case {
        std::initializer_list<const char*> components;
        std::vector<std::string> assignments;
    } cases[] = {
        {{"A", "B", "C", "D"}, {"Z(\"A\").VALUE=0.25@1", "Z(\"B\").VALUE=0.25@1", "Z(\"C\").VALUE=0.25@1", "Z(\"D\").VALUE=0.25@1"}},
        {{"A"}, {"Z(\"A\").VALUE=1.0@1"}},
        {{}, {}},
    };
    // Each mole fraction starts at one over the number of components: four give 0.25 each, one
    // gives 1.0. With none there is nothing to assign and no division by zero.
    for (const Case& c : cases) {
        QX_MAINPORT p;
        Fill(p.m_ComponentList.Components(), c.components);
        p.SetDims();
        EXPECT_EQ(p.Z.Count(), int(c.components.size()));
        ztv::ClearAssignments();
        p.ExecuteAssignments(2, 0);
        // All four assignments carry @1, so the number marks the assignment in the code and is not
        // a running count.
        EXPECT_EQ(Assignments(), c.assignments);
        // The value stays a real even when it is the whole number 1.0.
        for (const auto& a : ztv::Recorder().assignments) EXPECT_EQ(a.kind, QX_ValueKind::Real);
    }
}

TEST_F(MainPort, ComponentWithoutAnElementIsSkipped) {
    QX_MAINPORT p;
    Fill(p.m_ComponentList.Components(), {"A"});
    p.SetDims();
    // The share is taken from the set, now 1 / 2 = 0.5, while Z still has an element for "A"
    // alone. "B" is passed over without an error.
    Fill(p.m_ComponentList.Components(), {"A", "B"});   // not sized again
    p.ExecuteAssignments(2, 0);
    EXPECT_THAT(Assignments(), ElementsAre("Z(\"A\").VALUE=0.5@1"));
}

TEST_F(MainPort, BuiltWithoutTheFlagRegistersWhenConstructed) {
    QX_HEATSTREAM owner;
    // Building the owner registers its own members, which must not be mistaken for those of the
    // port.
    ztv::ClearLog();
    // With false, the constructor registers nothing and leaves that to Construct. The members then
    // go on the owner given here, not on the port.
    QX_MAINPORT p(false, &owner);
    EXPECT_TRUE(ztv::Recorder().registrations.empty());
    p.Construct();
    EXPECT_EQ(p.F.HostParent(), &owner);
    EXPECT_EQ(p.H.HostParent(), &owner);
}

}  // namespace
