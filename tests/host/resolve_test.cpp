// The driver links globals, references, structure references and replaceable members as a host
// would, with the product loaded by name; made-up holders show what it links them to.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "describe.h"
#include "exports.h"
#include "loader.h"
#include "protocol.h"
#include "resolve.h"
#include "structures.h"
#include "support.h"
#include "tessel/members/instances.h"

namespace {

using testing_support::HostTest;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// ---- made-up holders ------------------------------------------------------------------------------

#define QX_RESOLVEPART_MEMBERS(M)                                             \
    M(QX_Global<QX_REALPARAMETER>, T_MIN, "Temperature lower limit (C)", 0)   \
    M(QX_External<QX_POWER>,       W,     nullptr,                       0)

class QX_RESOLVEPART : public QX_GENERICMODEL {
    QX_CONTAINER(QX_RESOLVEPART, QX_GENERICMODEL, QX_RESOLVEPART_MEMBERS)
};
QX_CONTAINER_DEFINE(QX_RESOLVEPART, "Model", "RESOLVEPART", QX_RESOLVEPART_MEMBERS)

// Reads a global while assigning and sizes an array over a reference, so both must be linked before
// the first round; its array of parts gets new members in the first SetDims.
#define QX_RESOLVEHOLDER_MEMBERS(M)                                                                \
    M(QX_Global<QX_STRINGSET>,      PROXANALATTS, nullptr,                          0)             \
    M(QX_Global<QX_REALPARAMETER>,  R,            "Ideal gas constant (kJ/kmol/k)", 0)             \
    M(QX_Global<QX_REALPARAMETER>,  T_MIN,        "Temperature lower limit (C)",    0)             \
    M(QX_External<QX_STRINGSET>,    COMPS,        nullptr,                          0)             \
    M(QX_External<QX_REALPARAMETER>, K,           nullptr,                          0)             \
    M(QX_External<QX_POWER>,        W,            nullptr,                          0)             \
    M(QX_External<QX_ARRAY_S<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>>, Z, nullptr, 0)            \
    M(QX_ARRAY_S<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>, X, "Over the referenced set", 0,       \
      QX_SizedBy(X.SetDim(*COMPS)))                                                                \
    M(QX_GLOBALSTRUCTUREREFNAME<QX_TESTCFG>, IRXNCFG, nullptr,                      0)             \
    M(QX_Virtual<QX_POWER>,         V,            nullptr,                          0)             \
    M(QX_REALPARAMETER,             TLOW,         "Lowest temperature",             0)             \
    M(QX_RESOLVEPART,               PART,         "A part",                         0)             \
    M(QX_ARRAY_S<QX_RESOLVEPART QX_COMMA QX_RESOLVEPART>, PARTS, "A part per component", 0,        \
      QX_SizedBy(PARTS.SetDim(m_ComponentList)))

class QX_RESOLVEHOLDER : public QX_GENERICMODEL {
    QX_CONTAINER(QX_RESOLVEHOLDER, QX_GENERICMODEL, QX_RESOLVEHOLDER_MEMBERS)
    void Assignments(tessel::frame::Assigner& a) { a.set(1, TLOW, (*T_MIN).v()); }
};
QX_CONTAINER_DEFINE(QX_RESOLVEHOLDER, "Model", "RESOLVEHOLDER", QX_RESOLVEHOLDER_MEMBERS)

// Holders the driver cannot resolve.
#define QX_RESOLVEFOREIGN_MEMBERS(M) M(QX_External<QX_TESTCFG>, CFG, nullptr, 0)
class QX_RESOLVEFOREIGN : public QX_GENERICMODEL {
    QX_CONTAINER(QX_RESOLVEFOREIGN, QX_GENERICMODEL, QX_RESOLVEFOREIGN_MEMBERS)
};
QX_CONTAINER_DEFINE(QX_RESOLVEFOREIGN, "Model", "RESOLVEFOREIGN", QX_RESOLVEFOREIGN_MEMBERS)

#define QX_RESOLVEMISFIT_MEMBERS(M) M(QX_Global<QX_INTEGERPARAMETER>, T_MIN, nullptr, 0)
class QX_RESOLVEMISFIT : public QX_GENERICMODEL {
    QX_CONTAINER(QX_RESOLVEMISFIT, QX_GENERICMODEL, QX_RESOLVEMISFIT_MEMBERS)
};
QX_CONTAINER_DEFINE(QX_RESOLVEMISFIT, "Model", "RESOLVEMISFIT", QX_RESOLVEMISFIT_MEMBERS)

#define QX_RESOLVEODDPART_MEMBERS(M) M(QX_External<QX_REALPARAMETER>, W, nullptr, 0)
class QX_RESOLVEODDPART : public QX_GENERICMODEL {
    QX_CONTAINER(QX_RESOLVEODDPART, QX_GENERICMODEL, QX_RESOLVEODDPART_MEMBERS)
};
QX_CONTAINER_DEFINE(QX_RESOLVEODDPART, "Model", "RESOLVEODDPART", QX_RESOLVEODDPART_MEMBERS)

#define QX_RESOLVECLASH_MEMBERS(M)              \
    M(QX_External<QX_POWER>, W,    nullptr, 0)  \
    M(QX_RESOLVEODDPART,     PART, nullptr, 0)
class QX_RESOLVECLASH : public QX_GENERICMODEL {
    QX_CONTAINER(QX_RESOLVECLASH, QX_GENERICMODEL, QX_RESOLVECLASH_MEMBERS)
};
QX_CONTAINER_DEFINE(QX_RESOLVECLASH, "Model", "RESOLVECLASH", QX_RESOLVECLASH_MEMBERS)

// A tree whose parts are answered by the models above them: K by the top's own parameter, W by the
// middle's reference (itself answered by the stand-in), LONE by no model.
#define QX_RESOLVEINNER_MEMBERS(M)                          \
    M(QX_External<QX_REALPARAMETER>, K,    nullptr, 0)      \
    M(QX_External<QX_REALPARAMETER>, LONE, nullptr, 0)      \
    M(QX_External<QX_POWER>,         W,    nullptr, 0)
class QX_RESOLVEINNER : public QX_GENERICMODEL {
    QX_CONTAINER(QX_RESOLVEINNER, QX_GENERICMODEL, QX_RESOLVEINNER_MEMBERS)
};
QX_CONTAINER_DEFINE(QX_RESOLVEINNER, "Model", "RESOLVEINNER", QX_RESOLVEINNER_MEMBERS)

#define QX_RESOLVEMIDDLE_MEMBERS(M)                                                        \
    M(QX_External<QX_POWER>, W,      nullptr, 0)                                           \
    M(QX_RESOLVEINNER,       INNER,  nullptr, 0)                                           \
    M(QX_ARRAY_S<QX_RESOLVEINNER QX_COMMA QX_RESOLVEINNER>, INNERS, nullptr, 0,            \
      QX_SizedBy(INNERS.SetDim(m_ComponentList)))
class QX_RESOLVEMIDDLE : public QX_GENERICMODEL {
    QX_CONTAINER(QX_RESOLVEMIDDLE, QX_GENERICMODEL, QX_RESOLVEMIDDLE_MEMBERS)
};
QX_CONTAINER_DEFINE(QX_RESOLVEMIDDLE, "Model", "RESOLVEMIDDLE", QX_RESOLVEMIDDLE_MEMBERS)

#define QX_RESOLVENEST_MEMBERS(M)                     \
    M(QX_External<QX_POWER>, W,      nullptr, 0)      \
    M(QX_RESOLVEMIDDLE,      MIDDLE, nullptr, 0)      \
    M(QX_REALPARAMETER,      K,      nullptr, 0)
class QX_RESOLVENEST : public QX_GENERICMODEL {
    QX_CONTAINER(QX_RESOLVENEST, QX_GENERICMODEL, QX_RESOLVENEST_MEMBERS)
};
QX_CONTAINER_DEFINE(QX_RESOLVENEST, "Model", "RESOLVENEST", QX_RESOLVENEST_MEMBERS)

// The same middle part as a replaceable member's default instance.
#define QX_RESOLVESWAP_MEMBERS(M)                              \
    M(QX_REALPARAMETER,              K,  nullptr, 0)           \
    M(QX_Virtual<QX_RESOLVEMIDDLE>,  VM, nullptr, 0)
class QX_RESOLVESWAP : public QX_GENERICMODEL {
    QX_CONTAINER(QX_RESOLVESWAP, QX_GENERICMODEL, QX_RESOLVESWAP_MEMBERS)
};
QX_CONTAINER_DEFINE(QX_RESOLVESWAP, "Model", "RESOLVESWAP", QX_RESOLVESWAP_MEMBERS)

// ---- helpers --------------------------------------------------------------------------------------

// The product as the driver loads it.
struct Product {
    std::unique_ptr<host::Library> library = host::Library::Open(TESSEL_LIBRARY_PATH);
    host::Exports exports{host::ListExports(TESSEL_LIBRARY_PATH)};
};

class Resolve : public HostTest {
protected:
    static void SetUpTestSuite() { product_ = new Product; }
    static void TearDownTestSuite() {
        delete product_;
        product_ = nullptr;
    }
    static host::Resolver NewResolver() { return host::Resolver(*product_->library, product_->exports); }
    static Product* product_;
};
Product* Resolve::product_ = nullptr;

template <class T>
T& Of(const host::Made& made) {
    return dynamic_cast<T&>(*made.get());
}

std::vector<std::string> Texts(const std::vector<host::Resolution>& resolved) {
    std::vector<std::string> out;
    for (const host::Resolution& r : resolved) out.push_back(r.member + "|" + r.kind + "|" + r.to);
    return out;
}

std::vector<std::string> Members(const QX_Set& set) {
    std::vector<std::string> out;
    for (const KWValue::Member& m : set.v().members()) out.push_back(m.text);
    return out;
}

void Walk(QX_Containable& object, const std::function<void(QX_Containable&)>& visit) {
    visit(object);
    for (QX_Containable* child : object.HostChildren()) Walk(*child, visit);
}

bool Within(const QX_Containable* object, const QX_Containable& top) {
    for (; object; object = object->HostParent())
        if (object == &top) return true;
    return false;
}

host::Options WithComponents(const char* components) {
    host::Options options;
    options.components = components;
    return options;
}

// ---- what is linked, and to what ------------------------------------------------------------------

TEST_F(Resolve, EveryMemberOfTheTreeIsLinkedIncludingThoseArraysMakeLater) {
    host::Resolver resolver = NewResolver();
    host::Made made(tessel::frame::Factory<QX_RESOLVEHOLDER>());
    auto& holder = Of<QX_RESOLVEHOLDER>(made);
    const host::Outcome outcome = host::Run(holder, WithComponents("A,B"), &resolver);

    EXPECT_EQ(outcome.rounds, 2);   // the parts appear in the first round
    EXPECT_THAT(Texts(outcome.resolved),
                ElementsAre("PROXANALATTS|global|QX_STRINGSET PROXANALATTS", "R|global|QX_REALPARAMETER R",
                            "T_MIN|global|QX_REALPARAMETER T_MIN", "COMPS|reference|QX_STRINGSET COMPS",
                            "K|reference|QX_REALPARAMETER K", "W|reference|QX_POWER W",
                            "Z|reference|QX_ARRAY_S<QX_MOLEFRACTION, QX_MOLEFRACTION> Z",
                            "IRXNCFG|structure|QX_TESTCFG IRXNCFG", "V|virtual|QX_POWER V",
                            "PART.T_MIN|global|QX_REALPARAMETER T_MIN", "PART.W|reference|QX_POWER W",
                            "PARTS(\"A\").T_MIN|global|QX_REALPARAMETER T_MIN", "PARTS(\"A\").W|reference|QX_POWER W",
                            "PARTS(\"B\").T_MIN|global|QX_REALPARAMETER T_MIN", "PARTS(\"B\").W|reference|QX_POWER W"));

    int members = 0;
    Walk(holder, [&](QX_Containable& m) {
        SCOPED_TRACE(ztv::PathOf(&m));
        const void* link = nullptr;
        if (auto* g = dynamic_cast<QX_GlobalBase*>(&m)) link = g->GlobalLink();
        else if (auto* r = dynamic_cast<QX_ExternalBase*>(&m)) link = r->ExternalLink();
        else if (auto* s = dynamic_cast<QX_GlobalStructureRefBase*>(&m)) link = s->Dereference();
        else if (auto* v = dynamic_cast<QX_VirtualBase*>(&m)) link = v->VirtualLink();
        else return;
        EXPECT_NE(link, nullptr);
        ++members;
    });
    EXPECT_EQ(members, int(outcome.resolved.size()));

    // The log is the holder's: nothing built for the links registered in it.
    for (const ztv::Registration& r : ztv::Recorder().registrations)
        EXPECT_TRUE(Within(r.owner, holder)) << r.name << " registered outside the holder";
}

TEST_F(Resolve, GlobalsOfOneNameShareOneObjectWithTheSimulationDefault) {
    host::Resolver resolver = NewResolver();
    host::Made made(tessel::frame::Factory<QX_RESOLVEHOLDER>());
    auto& holder = Of<QX_RESOLVEHOLDER>(made);
    host::Run(holder, WithComponents("A"), &resolver);

    auto& part = dynamic_cast<QX_RESOLVEPART&>(*holder.PARTS.Find("A"));
    EXPECT_EQ(holder.T_MIN.GlobalLink(), holder.PART.T_MIN.GlobalLink());
    EXPECT_EQ(holder.T_MIN.GlobalLink(), part.T_MIN.GlobalLink());
    EXPECT_NE(holder.T_MIN.GlobalLink(), holder.R.GlobalLink());
    EXPECT_EQ((*holder.T_MIN).v(), -253.15);
    EXPECT_EQ((*holder.R).v(), 8.31433);
    EXPECT_THAT(Members(*holder.PROXANALATTS), ElementsAre("ASH", "FC", "MOISTURE", "VM"));
    EXPECT_EQ(holder.TLOW.v(), -253.15) << "read while assigning";
    EXPECT_EQ(ztv::PathOf(holder.T_MIN.GlobalLink()), "T_MIN");
}

TEST_F(Resolve, ReferencesReachObjectsOfTheirClassInTheEnclosingModel) {
    struct Case {
        const char* components;
        std::vector<std::string> elements;   // paths of the referenced array's elements
    } cases[] = {{"A,B", {"Z(\"A\")", "Z(\"B\")"}}, {"", {}}, {nullptr, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.components ? c.components : "no components");
        host::Resolver resolver = NewResolver();
        host::Made made(tessel::frame::Factory<QX_RESOLVEHOLDER>());
        auto& holder = Of<QX_RESOLVEHOLDER>(made);
        host::Options options;
        if (c.components) options.components = c.components;
        host::Run(holder, options, &resolver);

        QX_Containable* w = holder.W.ExternalLink();
        EXPECT_NE(dynamic_cast<QX_POWER*>(w), nullptr);
        EXPECT_EQ(w, holder.PART.W.ExternalLink()) << "one object per name";
        EXPECT_NE(dynamic_cast<QX_REALPARAMETER*>(holder.K.ExternalLink()), nullptr);
        EXPECT_NE(dynamic_cast<QX_STRINGSET*>(holder.COMPS.ExternalLink()), nullptr);
        auto* z = dynamic_cast<QX_ARRAY_S<QX_MOLEFRACTION, QX_MOLEFRACTION>*>(holder.Z.ExternalLink());
        ASSERT_NE(z, nullptr);
        for (QX_Containable* object : {w, holder.K.ExternalLink(), holder.COMPS.ExternalLink(), holder.Z.ExternalLink()})
            EXPECT_EQ(object->HostParent(), &resolver.Enclosing());
        EXPECT_EQ(ztv::PathOf(w), "W");

        std::vector<std::string> elements;
        for (int i = 0; i < z->Count(); ++i) {
            elements.push_back(ztv::PathOf(z->ElementAt(i)));
            EXPECT_NE(dynamic_cast<QX_MOLEFRACTION*>(z->ElementAt(i)), nullptr);
        }
        EXPECT_THAT(elements, ElementsAreArray(c.elements));
    }
}

// A reference of a model held in the driven one stands for the member of its name of the nearest
// model above it that has one, through that member's own link when it is a reference, whichever
// depth it sits at; only what no model above answers goes to the stand-in.
TEST_F(Resolve, ReferencesOfHeldModelsStandForTheNearestEnclosingMember) {
    host::Resolver resolver = NewResolver();
    host::Made made(tessel::frame::Factory<QX_RESOLVENEST>());
    auto& nest = Of<QX_RESOLVENEST>(made);
    host::Options options = WithComponents("A,B");
    options.sets = {"K=3"};
    const host::Outcome outcome = host::Run(nest, options, &resolver);

    QX_Containable* w = nest.W.ExternalLink();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->HostParent(), &resolver.Enclosing());
    EXPECT_EQ(nest.MIDDLE.W.ExternalLink(), w);
    std::vector<QX_RESOLVEINNER*> inners{&nest.MIDDLE.INNER};
    for (const char* c : {"A", "B"}) inners.push_back(&dynamic_cast<QX_RESOLVEINNER&>(*nest.MIDDLE.INNERS.Find(c)));
    for (QX_RESOLVEINNER* inner : inners) {
        SCOPED_TRACE(ztv::PathOf(inner));
        EXPECT_EQ(inner->K.ExternalLink(), &nest.K);
        EXPECT_EQ((*inner->K).v(), 3.0);
        EXPECT_EQ(inner->W.ExternalLink(), w);
        ASSERT_NE(inner->LONE.ExternalLink(), nullptr);
        EXPECT_EQ(inner->LONE.ExternalLink()->HostParent(), &resolver.Enclosing());
    }
    EXPECT_EQ(inners[1]->LONE.ExternalLink(), inners[0]->LONE.ExternalLink()) << "one stand-in per name";
    EXPECT_THAT(Texts(outcome.resolved),
                testing::IsSupersetOf({"MIDDLE.INNER.K|reference|QX_REALPARAMETER K",
                                       "MIDDLE.INNER.W|reference|QX_POWER W", "MIDDLE.W|reference|QX_POWER W",
                                       "MIDDLE.INNERS(\"B\").K|reference|QX_REALPARAMETER K", "W|reference|QX_POWER W"}));
}

// A replaceable member's instance is a submodel of the model holding it: sized with the run's
// components, its references answered by that model, and reached by paths through the member.
TEST_F(Resolve, ReplaceableInstancesAreDrivenAsSubmodels) {
    host::Resolver resolver = NewResolver();
    host::Made made(tessel::frame::Factory<QX_RESOLVESWAP>());
    auto& swap = Of<QX_RESOLVESWAP>(made);
    host::Options options = WithComponents("A,B");
    options.sets = {"VM.INNER.LONE=4", "K=2"};
    const host::Outcome outcome = host::Run(swap, options, &resolver);

    auto* middle = dynamic_cast<QX_RESOLVEMIDDLE*>(swap.VM.VirtualLink());
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(ztv::PathOf(middle), "VM");
    EXPECT_EQ(middle->HostParent(), &swap);
    ASSERT_EQ(middle->INNERS.Count(), 2) << "sized over the run's components";
    for (QX_Containable* inner : {static_cast<QX_Containable*>(&middle->INNER), static_cast<QX_Containable*>(middle->INNERS.Find("B"))}) {
        auto& part = dynamic_cast<QX_RESOLVEINNER&>(*inner);
        EXPECT_EQ(part.K.ExternalLink(), &swap.K) << ztv::PathOf(inner);
    }
    EXPECT_EQ((*middle->INNER.LONE).v(), 4.0);
    EXPECT_THAT(Texts(outcome.resolved), testing::Contains(testing::AllOf(testing::StartsWith("VM|virtual|"), testing::EndsWith("QX_RESOLVEMIDDLE VM"))));
    EXPECT_THAT(Texts(outcome.resolved), testing::Contains("VM.INNERS(\"A\").K|reference|QX_REALPARAMETER K"));
}

TEST_F(Resolve, StructureReferencesNameAStructureOfTheirTypeUntilReleased) {
    struct Case {
        std::vector<std::string> sets;
        const char* name;
    } cases[] = {{{}, "IRXNCFG"}, {{"IRXNCFG=MYCFG"}, "MYCFG"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::Resolver resolver = NewResolver();
        host::Made made(tessel::frame::Factory<QX_RESOLVEHOLDER>());
        auto& holder = Of<QX_RESOLVEHOLDER>(made);
        host::Options options;
        options.sets = c.sets;
        host::Run(holder, options, &resolver);

        EXPECT_STREQ(holder.IRXNCFG.v(), c.name);
        QX_ModelType* structure = holder.IRXNCFG.Dereference();
        EXPECT_NE(dynamic_cast<QX_TESTCFG*>(structure), nullptr);
        EXPECT_EQ(ztv::FindGlobalStructure(c.name), structure);
        EXPECT_EQ(ztv::PathOf(&(*holder.IRXNCFG).K), std::string(c.name) + ".K");
        EXPECT_NE(dynamic_cast<QX_POWER*>(holder.V.VirtualLink()), nullptr);

        made.Release();
        resolver.Release();
        EXPECT_EQ(ztv::FindGlobalStructure(c.name), nullptr);
    }
}

// Values reach through references into what they designate, the structure included, which takes
// the run's components; a path that exists only once an array is sized takes its value as soon as it
// exists, before that round's assignments; one that never exists is refused by name.
TEST_F(Resolve, ValuesReachThroughReferencesAndIntoElementsMadeLater) {
    host::Resolver resolver = NewResolver();
    host::Made made(tessel::frame::Factory<QX_RESOLVEHOLDER>());
    auto& holder = Of<QX_RESOLVEHOLDER>(made);
    host::Options options = WithComponents("A,B");
    options.sets = {"IRXNCFG.K=2.5", "PARTS(\"B\").W=7", "K=3"};
    host::Run(holder, options, &resolver);
    QX_TESTCFG& structure = dynamic_cast<QX_TESTCFG&>(*holder.IRXNCFG.Dereference());
    EXPECT_EQ(structure.K.v(), 2.5);
    EXPECT_TRUE(structure.K.IsFixed(QX_AttributeKind::Value));
    EXPECT_EQ(Members(structure.m_ComponentList.Components()), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ((*holder.K).v(), 3.0);
    EXPECT_EQ((*holder.PARTS("B").W).v(), 7.0);

    host::Resolver other = NewResolver();
    host::Made again(tessel::frame::Factory<QX_RESOLVEHOLDER>());
    options.sets = {"PARTS(\"C\").W=1"};
    try {
        host::Run(Of<QX_RESOLVEHOLDER>(again), options, &other);
        ADD_FAILURE() << "accepted";
    } catch (const host::Failure& e) {
        EXPECT_STREQ(e.what(), "--set PARTS(\"C\").W=1: no member PARTS(\"C\").W (PARTS holds \"A\", \"B\")");
    }
}

TEST_F(Resolve, NothingStaysAllocatedOnceTheObjectAndTheResolverAreReleased) {
    const uint64_t before = ztv::Allocations().liveBlocks;
    host::Resolver resolver = NewResolver();
    host::Made made(tessel::frame::Factory<QX_RESOLVEHOLDER>());
    host::Run(Of<QX_RESOLVEHOLDER>(made), WithComponents("A,B,C"), &resolver);
    EXPECT_GT(ztv::Allocations().liveBlocks, before);
    made.Release();
    resolver.Release();
    EXPECT_EQ(ztv::Allocations().liveBlocks, before);
}

TEST_F(Resolve, DescriptionsListWhatWasResolved) {
    host::Resolver resolver = NewResolver();
    host::Made made(tessel::frame::Factory<QX_RESOLVEHOLDER>());
    auto& holder = Of<QX_RESOLVEHOLDER>(made);
    const host::Outcome outcome = host::Run(holder, {}, &resolver);
    const nlohmann::ordered_json d = host::DescribeJson("RESOLVEHOLDER", holder, outcome);
    ASSERT_EQ(d["resolved"].size(), outcome.resolved.size());
    EXPECT_EQ(d["resolved"][5], nlohmann::ordered_json::parse(R"({"member":"W","kind":"reference","to":"QX_POWER W"})"));
    EXPECT_THAT(host::DescribeText("RESOLVEHOLDER", holder, outcome),
                ::testing::ContainsRegex("\nresolved\n  PROXANALATTS +global +QX_STRINGSET PROXANALATTS\n"));
}

// ---- what cannot be resolved -----------------------------------------------------------------------

TEST_F(Resolve, UnresolvableMembersAreOneLineFailures) {
    struct Case {
        const char* what;
        QX_Containable* (*factory)();
        uint64_t failAllocation;   // 0: none
        std::string message;
    } cases[] = {
        {"a class the library does not export", tessel::frame::Factory<QX_RESOLVEFOREIGN>, 0,
         std::string("reference CFG: cannot build a QX_TESTCFG (") + TESSEL_LIBRARY_PATH +
             " exports no constructor, factory or array for it)"},
        {"a default that does not fit", tessel::frame::Factory<QX_RESOLVEMISFIT>, 0,
         "global T_MIN: the default \"-253.15\" of T_MIN does not fit QX_INTEGERPARAMETER"},
        {"one name, two classes", tessel::frame::Factory<QX_RESOLVECLASH>, 0,
         "reference PART.W is to a QX_REALPARAMETER, but W is a QX_POWER"},
        {"no memory", tessel::frame::Factory<QX_RESOLVEHOLDER>, 1, "global PROXANALATTS: no memory for its object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::Resolver resolver = NewResolver();
        host::Made made(c.factory());
        ztv::FailAllocationAfter(c.failAllocation);
        try {
            host::Run(*host::AsModel(made.get()), {}, &resolver);
            ADD_FAILURE() << "resolved";
        } catch (const host::Failure& e) {
            EXPECT_EQ(e.what(), c.message);
        }
        ztv::FailAllocationAfter(0);
    }
}

}  // namespace
