// Member templates: identities, links, default objects and structure references.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "structures.h"
#include "support.h"
#include "tessel/base/errors.h"
#include "tessel/members/instances.h"

using testing_support::HostTest;
using tessel::members::Linked;
using tessel::members::UnlinkedMember;

namespace {

// A replaceable member is assigned, never copied; a global likewise; a reference is both.
static_assert(std::is_copy_constructible_v<QX_External<QX_POWER>> && std::is_move_constructible_v<QX_External<QX_POWER>>);
static_assert(!std::is_copy_constructible_v<QX_Virtual<QX_POWER>> && !std::is_move_constructible_v<QX_Virtual<QX_POWER>>);
static_assert(std::is_copy_assignable_v<QX_Virtual<QX_POWER>> && std::is_move_assignable_v<QX_Virtual<QX_POWER>>);
static_assert(!std::is_copy_constructible_v<QX_Global<QX_NOTYPE>> && std::is_copy_assignable_v<QX_Global<QX_NOTYPE>>);
static_assert(!std::is_copy_constructible_v<QX_GLOBALSTRUCTUREREFNAME<QX_TESTCFG>>);

const std::string kRealVariable = QX_REALVARIABLE::QX_ContainerId();
const std::string kStringParameter = QX_STRINGPARAMETER::QX_ContainerId();
const std::string kRealParameter = QX_REALPARAMETER::QX_ContainerId();
const std::string kIntegerParameter = QX_INTEGERPARAMETER::QX_ContainerId();
const std::string kArray = QX_Matrix::QX_ContainerId();
const std::string kMultiport = QX_MULTIPORT_BaseType::QX_ContainerId();

// ---- identities -----------------------------------------------------------------------------------

struct Identity {
    const char* type;
    std::string expected;
    const char* external;
    const char* virtualBase;
};

template <class T>
Identity Of(const char* type, std::string expected) {
    QX_External<T> reference;
    QX_Virtual<T> replaceable;
    return {type, std::move(expected), reference.ExternalTypeName(), replaceable.VirtualBaseType()};
}

class Members : public HostTest {};

TEST_F(Members, IdentityByKindOfType) {
    const Identity cases[] = {
        Of<QX_WORKSTREAM>("model", "Model WORKSTREAM\tV12"),
        Of<QX_MAINPORT>("port", "Port MAINPORT\tV12"),
        Of<QX_POWER>("real variable", kRealVariable),
        Of<QX_FRACTION>("real variable others derive from", kRealVariable),
        Of<QX_MOLEFRACTION>("real variable derived from QX_FRACTION", kRealVariable),
        Of<QX_MOLEFRACTION_WIDE>("real variable derived twice", kRealVariable),
        Of<QX_FLASHMODE>("string parameter", kStringParameter),
        Of<QX_TIMESCALERPARAMETER>("real parameter", kRealParameter),
        Of<QX_INTEGERPARAMETER0_ZELRXNBASECFG>("integer parameter", kIntegerParameter),
        Of<QX_ARRAY_S<QX_WORKPORT, QX_WORKPORT>>("array of ports", kArray),
        Of<QX_ARRAY_ISS<QX_COMPONENTATTRIBUTE, QX_COMPONENTATTRIBUTE>>("array with three keys", kArray),
        Of<QX_ARRAY_S<QX_INTEGERSET, QX_INTEGERSET>>("array of a host class", kArray),
        Of<QX_QX_MIWORKPORT>("input class", kMultiport),
        Of<QX_QX_MOWORKPORT>("output class", kMultiport),
        Of<QX_QX_MIOHEATPORT>("input-output class", kMultiport),
    };
    for (const Identity& c : cases) {
        EXPECT_EQ(c.external, c.expected) << c.type;
        EXPECT_EQ(c.virtualBase, c.external) << c.type << ": the host's one text, not a copy";
    }
}

TEST_F(Members, HostReferencesAnswerTheirHostClass) {
    EXPECT_EQ(QX_External<QX_REALPARAMETER>().ExternalTypeName(), kRealParameter);
    EXPECT_EQ(QX_External<QX_INTEGERPARAMETER>().ExternalTypeName(), kIntegerParameter);
    EXPECT_EQ(QX_External<QX_STRINGPARAMETER>().ExternalTypeName(), kStringParameter);
    EXPECT_STREQ(QX_External<QX_STRINGSET>().ExternalTypeName(), QX_STRINGSET::QX_ContainerId());
}

// ---- links --------------------------------------------------------------------------------------------

TEST_F(Members, UnlinkedMembersAreReported) {
    QX_Type holder;
    QX_External<QX_POWER> reference;
    QX_Global<QX_REALPARAMETER> global;
    QX_GLOBALSTRUCTUREREFNAME<QX_TESTCFG> structure;
    QX_Virtual<QX_POWER> replaceable;
    QX_External<QX_REALPARAMETER> hostReference;
    reference.AddProperty(&holder, "P", nullptr, QX_DIRECTION_NONE, false);
    global.AddProperty(&holder, "T_MAX", nullptr, QX_DIRECTION_NONE, false);
    structure.AddProperty(&holder, "IRXNCFG", nullptr, QX_DIRECTION_NONE, false);
    replaceable.AddProperty(&holder, "IRXNMODEL", nullptr, QX_DIRECTION_NONE, false);
    hostReference.AddProperty(&holder, "TAU", nullptr, QX_DIRECTION_NONE, false);
    // The library's own templates report their kind; the references, the host's template, the host's.
    const std::function<void()> dereferences[] = {
        [&] { *reference; }, [&] { *global; }, [&] { *structure; }, [&] { *replaceable; }, [&] { *hostReference; },
    };
    const char* names[] = {"\"P\"", "\"T_MAX\"", "\"IRXNCFG\"", "\"IRXNMODEL\"", "\"TAU\""};
    const bool library[] = {false, true, true, true, false};
    for (size_t i = 0; i < std::size(dereferences); ++i) {
        try {
            dereferences[i]();
            ADD_FAILURE() << names[i] << " dereferenced";
        } catch (const ztv::UnlinkedMember& e) {
            EXPECT_NE(std::string(e.what()).find(names[i]), std::string::npos) << e.what();
            EXPECT_EQ(dynamic_cast<const UnlinkedMember*>(&e) != nullptr, library[i]) << names[i];
        }
    }
}

TEST_F(Members, EveryDereferenceAsksTheHostAgain) {
    QX_POWER a, b;
    QX_External<QX_POWER> reference;
    QX_Global<QX_POWER> global;
    QX_Virtual<QX_POWER> replaceable;
    const char* before = reference.ExternalTypeName();
    reference.HostLink(&a);
    global.HostLink(&a);
    replaceable.HostLink(&a);
    EXPECT_EQ(&*reference, &a);
    EXPECT_EQ(&*global, &a);
    EXPECT_EQ(&*replaceable, &a);
    reference.HostLink(&b);
    global.HostLink(&b);
    replaceable.HostLink(&b);
    EXPECT_EQ(&*reference, &b);
    EXPECT_EQ(&*global, &b);
    EXPECT_EQ(&*replaceable, &b);
    EXPECT_EQ(reference.ExternalTypeName(), before);
    QX_REALPARAMETER p;
    QX_External<QX_REALPARAMETER> hostReference;
    hostReference.HostLink(&p);
    EXPECT_EQ(&*hostReference, &p);
}

// The accessor that tolerates absence: null where operator* reports, then whatever the host links.
TEST_F(Members, LinkedIsNullUntilLinkedThenFollowsTheHost) {
    QX_POWER a, b;
    QX_External<QX_POWER> reference;
    QX_Global<QX_POWER> global;
    EXPECT_EQ(Linked(reference), nullptr);
    EXPECT_EQ(Linked(global), nullptr);
    for (QX_POWER* target : {&a, &b, static_cast<QX_POWER*>(nullptr)}) {
        reference.HostLink(target);
        global.HostLink(target);
        EXPECT_EQ(Linked(reference), target);
        EXPECT_EQ(Linked(global), target);
    }
}

TEST_F(Members, AssignmentsCarryTheLink) {
    QX_POWER a;
    QX_External<QX_POWER> reference;
    reference.HostLink(&a);
    QX_External<QX_POWER> copy(reference);
    QX_External<QX_POWER> moved(std::move(copy));
    EXPECT_EQ(&*moved, &a);
    QX_External<QX_POWER> assigned;
    assigned = reference;
    EXPECT_EQ(&*assigned, &a);

    QX_Global<QX_POWER> global, global2;
    global.HostLink(&a);
    global2 = std::move(global);
    EXPECT_EQ(&*global2, &a);

    QX_Virtual<QX_POWER> replaceable, replaceable2;
    replaceable.HostLink(&a);
    replaceable.SetFromText(QX_AttributeKind::Value, "QX_POWER");
    replaceable2 = replaceable;
    EXPECT_EQ(&*replaceable2, &a);
    EXPECT_STREQ(replaceable2.v(), "QX_POWER");
}

TEST_F(Members, ReplaceableMemberIsAnInitialisedStringParameter) {
    QX_Virtual<QX_WORKSTREAM> replaceable;
    ASSERT_EQ(ztv::Recorder().initialisations.size(), 1u);
    EXPECT_EQ(ztv::Recorder().initialisations[0].object, &replaceable);
    EXPECT_EQ(ztv::Recorder().initialisations[0].initialiser, "QX_STRINGPARAMETER");
    EXPECT_EQ(replaceable.VirtualLink(), nullptr);
    ztv::TestHooks().throwOnInitialisation = 1;
    EXPECT_THROW(QX_Virtual<QX_WORKSTREAM>(), ztv::InitialisationFailure);
}

// ---- default objects ----------------------------------------------------------------------------------

// Deletes an object made for the host through its virtual destructor, as the host does.
struct Owned {
    void operator()(QX_Containable* object) const { delete object; }
};
using Made = std::unique_ptr<QX_Containable, Owned>;

TEST_F(Members, DefaultContainerIsCompleteWithoutOwnerOrReference) {
    QX_Virtual<QX_WORKSTREAM> replaceable;
    Made first(replaceable.NewDefaultVirtual());
    Made second(replaceable.NewDefaultVirtual());
    auto* stream = dynamic_cast<QX_WORKSTREAM*>(first.get());
    ASSERT_NE(stream, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(stream->ownerContainer, nullptr);
    EXPECT_EQ(stream->W.HostParent(), stream) << "its members registered on itself";
    EXPECT_EQ(stream->IN_WS.W.HostParent(), &stream->IN_WS);
    EXPECT_EQ(stream->RefCount(), 0u);
    EXPECT_EQ(replaceable.VirtualLink(), nullptr) << "the member is left as it was";
}

TEST_F(Members, DefaultObjectsByKindOfType) {
    QX_Virtual<QX_POWER> variable;
    Made power(variable.NewDefaultVirtual());
    ASSERT_NE(dynamic_cast<QX_POWER*>(power.get()), nullptr);
    EXPECT_EQ(static_cast<QX_POWER&>(*power).v(), 10) << "initialised with its defaults";

    QX_Virtual<QX_ARRAY_S<QX_WORKPORT, QX_WORKPORT>> array;
    ztv::ClearLog();
    Made ports(array.NewDefaultVirtual());
    auto* made = dynamic_cast<QX_ARRAY_S<QX_WORKPORT, QX_WORKPORT>*>(ports.get());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Count(), 0) << "not dimensioned";
    EXPECT_EQ(ztv::Recorder().resizes, 0u);

    QX_Virtual<QX_QX_MIOWORKPORT> multiport;
    Made connections(multiport.NewDefaultVirtual());
    auto* mp = dynamic_cast<QX_QX_MIOWORKPORT*>(connections.get());
    ASSERT_NE(mp, nullptr);
    EXPECT_EQ(mp->CONNECTION.HostParent(), mp);
}

TEST_F(Members, DefaultGlobalsAreComplete) {
    QX_Global<QX_REALPARAMETER> real;
    QX_Global<QX_INTEGERPARAMETER> integer;
    QX_Global<QX_NOTYPE> notype;
    Made r(real.CreateDefaultInstance());
    Made i(integer.CreateDefaultInstance());
    Made n(notype.CreateDefaultInstance());
    Made n2(notype.CreateDefaultInstance());
    EXPECT_NE(dynamic_cast<QX_REALPARAMETER*>(r.get()), nullptr);
    EXPECT_NE(dynamic_cast<QX_INTEGERPARAMETER*>(i.get()), nullptr);
    auto* variable = dynamic_cast<QX_NOTYPE*>(n.get());
    ASSERT_NE(variable, nullptr);
    EXPECT_NE(n, n2);
    EXPECT_EQ(variable->v(), QX_NOTYPE(true).v());
    const auto& init = ztv::Recorder().initialisations;
    ASSERT_GE(init.size(), 3u);
    EXPECT_EQ(init[0].object, r.get());
    EXPECT_EQ(init[0].initialiser, "QX_REALPARAMETER");
    EXPECT_EQ(init[1].initialiser, "QX_INTEGERPARAMETER");
    EXPECT_EQ(init[2].initialiser, "QX_Variable");
    EXPECT_EQ(notype.GlobalLink(), nullptr);
    EXPECT_EQ(r->RefCount(), 0u);
}

// Every request for a new object, by template and kind of type.
struct Request {
    const char* what;
    std::function<QX_Containable*()> make;
    bool initialises = true;   // whether construction runs an InitializeSystemAttributes
};

struct Requesters {
    QX_Virtual<QX_WORKSTREAM> container;
    QX_Virtual<QX_POWER> variable;
    QX_Virtual<QX_ARRAY_S<QX_WORKPORT, QX_WORKPORT>> array;
    QX_Virtual<QX_QX_MIWORKPORT> multiport;
    QX_Global<QX_REALPARAMETER> hostGlobal;
    QX_Global<QX_FLASHMODE> global;
    QX_GLOBALSTRUCTUREREFNAME<QX_TESTBASECFG> structure;

    std::vector<Request> All() {
        return {
            {"default container", [this] { return container.NewDefaultVirtual(); }},
            {"default variable", [this] { return variable.NewDefaultVirtual(); }},
            {"default array", [this] { return array.NewDefaultVirtual(); }, false},
            {"default direction class", [this] { return multiport.NewDefaultVirtual(); }, false},
            {"global of a host class", [this] { return hostGlobal.CreateDefaultInstance(); }},
            {"global of a library type", [this] { return global.CreateDefaultInstance(); }},
            {"dummy structure", [this] { return structure.CreateDummyInstance(); }},
        };
    }
};

TEST_F(Members, NoMemoryGivesNullAndConstructsNothing) {
    Requesters members;
    for (const Request& r : members.All()) {
        ztv::ClearLog();
        ztv::ResetAllocationCounters();
        ztv::FailAllocationAfter(1);
        EXPECT_EQ(r.make(), nullptr) << r.what;
        EXPECT_EQ(ztv::AllocationCalls(), 1u) << r.what;
        EXPECT_TRUE(ztv::Recorder().initialisations.empty()) << r.what;
        EXPECT_TRUE(ztv::Recorder().registrations.empty()) << r.what;
    }
}

// A failing construction ends at the library's edge: no object, the block returned once, the error
// kept.
TEST_F(Members, ThrowingConstructorReturnsTheBlockOnce) {
    Requesters members;
    for (const Request& r : members.All()) {
        if (!r.initialises) continue;
        ztv::ResetAllocationCounters();
        const uint64_t live = ztv::Allocations().liveBlocks;
        ztv::TestHooks().throwOnInitialisation = 1;
        EXPECT_EQ(r.make(), nullptr) << r.what;
        EXPECT_THAT(std::string(TesselLastError()), ::testing::EndsWith(": host initialisation failed")) << r.what;
        EXPECT_EQ(ztv::Allocations().liveBlocks, live) << r.what;
        EXPECT_EQ(ztv::Allocations().frees, ztv::Allocations().allocations) << r.what;
        ztv::TestHooks().throwOnInitialisation = 0;
    }
}

// ---- structure references -------------------------------------------------------------------------------

class StructureReferences : public HostTest {
protected:
    void TearDown() override {
        ztv::ClearGlobalStructures();
        HostTest::TearDown();
    }
};

TEST_F(StructureReferences, CompatibleWithTheTypeAndTypesDerivedFromIt) {
    QX_TESTATTR base;
    QX_TESTBASECFG same;
    QX_TESTCFG derived;
    QX_TESTOTHER unrelated;
    QX_TESTCASE otherCase;
    QX_GLOBALSTRUCTUREREFNAME<QX_TESTBASECFG> reference;
    const struct {
        const char* what;
        QX_ModelType* structure;
        bool compatible;
    } cases[] = {
        {"the type itself", &same, true},     {"a derived type", &derived, true},
        {"its base type", &base, false},      {"an unrelated type", &unrelated, false},
        {"the identity in other case", &otherCase, true}, {"no structure", nullptr, false},
    };
    for (const auto& c : cases) EXPECT_EQ(reference.CheckCompatibleStructureType(c.structure), c.compatible) << c.what;
}

TEST_F(StructureReferences, DummyIsCompleteWithoutOwner) {
    QX_GLOBALSTRUCTUREREFNAME<QX_TESTBASECFG> reference;
    std::unique_ptr<QX_ModelType, Owned> dummy(reference.CreateDummyInstance());
    auto* structure = dynamic_cast<QX_TESTBASECFG*>(dummy.get());
    ASSERT_NE(structure, nullptr);
    EXPECT_EQ(structure->ownerContainer, nullptr);
    EXPECT_EQ(structure->K.HostParent(), structure);
    EXPECT_EQ(structure->RefCount(), 0u);
}

TEST_F(StructureReferences, TheValueNamesTheStructure) {
    QX_TESTCFG cfg1, cfg2;
    ztv::NameGlobalStructure("Cfg1", &cfg1);
    ztv::NameGlobalStructure("Cfg2", &cfg2);
    QX_GLOBALSTRUCTUREREFNAME<QX_TESTBASECFG> reference;
    EXPECT_THROW(*reference, UnlinkedMember) << "no name yet";
    reference.SetFromText(QX_AttributeKind::Value, "CFG1");
    EXPECT_EQ(&*reference, &cfg1);
    QX_TESTBASECFG& converted = reference;
    EXPECT_EQ(&converted, &cfg1);
    QX_GLOBALSTRUCTUREREFNAME<QX_TESTBASECFG> other;
    other = reference;
    EXPECT_EQ(&*other, &cfg1);
    reference.SetFromText(QX_AttributeKind::Value, "cfg2");
    EXPECT_EQ(&*reference, &cfg2);
    reference.SetFromText(QX_AttributeKind::Value, "Cfg3");
    EXPECT_THROW(*reference, UnlinkedMember);
}

}  // namespace
