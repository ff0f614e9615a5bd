// Writing equations allocates nothing per equation or per term: the two passes of each type, into a
// host that only appends the calls to a reserved buffer, make as many heap allocations with thirty
// components as with three (the assay and blend blocks write sixty times the terms). What they do
// allocate is per pass: set literals, and the procedures' own blocks, one set per call.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "replaced_new.h"
#include "tessel/ports/assay.h"
#include "ztvexp/alloc.h"
#include "ztvexp/members.h"
#include "ztvexp/recorder.h"

// Each factory returns a new object that the caller gives back with Release.
extern "C" QX_Containable* WORKSTREAMFactory();
extern "C" QX_Containable* HEATSTREAMFactory();
extern "C" QX_Containable* ASSAYFactory();
extern "C" QX_Containable* BLENDFactory();
extern "C" QX_Containable* LOGICCOMPAREFactory();
extern "C" QX_Containable* LOGICGATEFactory();
extern "C" QX_Containable* ONOFFCONTROLFactory();
extern "C" QX_Containable* SENSORFactory();
extern "C" QX_Containable* SIGNALSELECTORFactory();
extern "C" QX_Containable* TIMEDATAFactory();

namespace {

// Walks the object and its children and links each global reference that has no link yet.
// References with the same host name share one instance, which the map owns, so the map must
// outlive the object.
void LinkGlobals(QX_Containable& object, std::map<std::string, std::unique_ptr<QX_Containable>>& globals) {
    if (auto* global = dynamic_cast<QX_GlobalBase*>(&object); global && !global->GlobalLink()) {
        std::unique_ptr<QX_Containable>& made = globals[global->HostName()];
        // Indexing the map has just inserted an empty pointer for a new name, so the instance is
        // made on first use and reused afterwards.
        if (!made) made.reset(global->CreateDefaultInstance());
        global->HostLink(made.get());
    }
    for (QX_Containable* child : object.HostChildren()) LinkGlobals(*child, globals);
}

// What a holding stream gives the assay and blend blocks.
struct Holder {
    QX_Containable stream;
    QX_STRINGSET components{true};
    QX_STRINGPARAMETER flowBasis{true}, compBasis{true};
    QX_ARRAY_S<QX_MOLWEIGHT, QX_MOLWEIGHT> mwc;
    QX_ARRAY_S<QX_VOL_MOL_LIQ, QX_VOL_MOL_LIQ> vlstdc;

    explicit Holder(const KWValue& names) {
        // The names must be in before the two SetDim calls below, which make an element per
        // component.
        components.HostSetContents(names);
        mwc.HostAttach(&stream, "MWC");
        vlstdc.HostAttach(&stream, "VLSTDC");
        mwc.SetDim(components);
        vlstdc.SetDim(components);
        flowBasis.SetFromText(QX_AttributeKind::Value, "MOLE");
        compBasis.SetFromText(QX_AttributeKind::Value, "MOLE");
    }
    // A template, so that assay and blend, which name these four members alike, can share it. The
    // block refers to the holder's own members, so the holder must live until the block is
    // released.
    template <class B>
    void Link(B& block) {
        block.FLOWBASIS.HostLink(&flowBasis);
        block.COMPBASIS.HostLink(&compBasis);
        block.MWC.HostLink(&mwc);
        block.VLSTDC.HostLink(&vlstdc);
    }
};

// Every object in the tree that has its own component list gets the same names. This has to
// precede SetDims, which sizes arrays from them.
void GiveComponents(QX_Containable& object, const KWValue& names) {
    if (auto* list = dynamic_cast<QX_COMPONENTLISTNAME*>(object.ComponentList())) list->Components().HostSetContents(names);
    for (QX_Containable* child : object.HostChildren()) GiveComponents(*child, names);
}

struct Counts {
    uint64_t news = 0, hostBlocks = 0, tokens = 0;
};

// One type with n components, settled; then its two passes written twice into a lean host. The
// counts are the second writing's.
Counts WriteTwice(QX_Containable* (*factory)(), int n) {
    std::map<std::string, std::unique_ptr<QX_Containable>> globals;
    KWValue names;
    for (int i = 0; i < n; ++i) names += ("C" + std::to_string(i)).c_str();
    QX_Containable* object = factory();
    auto& model = *dynamic_cast<QX_ModelType*>(object);
    LinkGlobals(*object, globals);
    GiveComponents(*object, names);
    Holder holder(names);
    if (auto* assay = dynamic_cast<QX_ASSAY*>(object)) holder.Link(*assay);
    if (auto* blend = dynamic_cast<QX_BLEND*>(object)) holder.Link(*blend);
    // One round is not enough, since a set assigned in one round sizes its arrays at the next
    // SetDims. Once settled, the measured passes do no sizing.
    for (int round = 0; round < 4; ++round) {
        model.SetDims();
        model.ExecuteAssignments(1, 0);
    }
    // Both buffers are allocated before counting starts, so they do not show in the result.
    std::vector<ztv::Token> buffer(size_t(1) << 16);
    std::vector<int64_t> pattern(buffer.size());
    Counts counts;
    // Anything allocated once on first use falls in the first writing, whose counts the second
    // overwrites.
    for (int pass = 0; pass < 2; ++pass) {
        ztv::TokenSink sink{buffer.data(), buffer.data() + buffer.size(), 0};
        ztv::SetTokenSink(&sink);
        // The counters keep running, so each count is the difference between the readings after
        // and before the two passes.
        const uint64_t newsBefore = testing_support::g_news.load();
        const uint64_t hostBefore = ztv::AllocationCalls();
        testing_support::g_countingNews = true;
        // This static outlives a pass, so it is reset to let both writings start from the same
        // group number.
        QX_ModelType::m_stLastGroup = 0;
        ztv::RunSetUpEquations(model);
        int64_t* p = pattern.data();
        int64_t* p2 = nullptr;
        ztv::RunJacPattern(model, p, p2, nullptr);
        // Switched off before the check below, whose own allocations must not count.
        testing_support::g_countingNews = false;
        ztv::SetTokenSink(nullptr);
        counts = {testing_support::g_news.load() - newsBefore, ztv::AllocationCalls() - hostBefore,
                  uint64_t(sink.next - buffer.data())};
        // A full buffer would drop tokens, and the pass would then not have been measured in full.
        EXPECT_EQ(sink.dropped, 0u);
    }
    // Released while the holder and the globals it links to still exist.
    object->Release();
    return counts;
}

TEST(Allocations, WritingEquationsAllocatesNothingPerEquationOrTerm) {
    const struct {
        const char* name;
        QX_Containable* (*factory)();
    } types[] = {
        {"WORKSTREAM", WORKSTREAMFactory},     {"HEATSTREAM", HEATSTREAMFactory}, {"ASSAY", ASSAYFactory},
        {"BLEND", BLENDFactory},               {"LOGICCOMPARE", LOGICCOMPAREFactory},
        {"LOGICGATE", LOGICGATEFactory},       {"ONOFFCONTROL", ONOFFCONTROLFactory},
        {"SENSOR", SENSORFactory},             {"SIGNALSELECTOR", SIGNALSELECTORFactory},
        {"TIMEDATA", TIMEDATAFactory},
    };
    for (const auto& t : types) {
        SCOPED_TRACE(t.name);
        ztv::ClearLog();
        const Counts few = WriteTwice(t.factory, 3);
        const Counts many = WriteTwice(t.factory, 30);
        // Were nothing written, the equalities below would hold without proving anything.
        EXPECT_GT(few.tokens, 0u);
        EXPECT_EQ(few.news, many.news);
        // Equality alone would also accept a large fixed cost, so the count per writing has a
        // ceiling as well.
        EXPECT_LE(many.news, 8u);
        EXPECT_EQ(few.hostBlocks, many.hostBlocks);
    }
}

}  // namespace
