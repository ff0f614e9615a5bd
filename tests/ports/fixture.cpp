/*
 * Plays the host's part for the tests: walks an object tree to link its unlinked globals to one
 * shared object per name, then repeats sizing and assignments until the array sizes hold. The name
 * table holds plain pointers into the list of owned objects, so the two are filled and cleared
 * together. Globals are linked before settling, so that bounds and sizes taken from them have a
 * source.
 */
#include "fixture.h"

#include <functional>

namespace ports_test {

void PortTest::TearDown() {
    globals_.clear();
    // The objects leave simulation_ while they still exist.
    for (auto& object : owned_) object->HostDetach();
    owned_.clear();
    HostTest::TearDown();
}

void PortTest::LinkGlobals(QX_Containable& top) {
    std::function<void(QX_Containable&)> walk = [&](QX_Containable& object) {
        if (auto* global = dynamic_cast<QX_GlobalBase*>(&object); global && !global->GlobalLink()) {
            auto [at, added] = globals_.emplace(global->HostName(), nullptr);
            if (added) {
                owned_.emplace_back(global->CreateDefaultInstance());
                at->second = owned_.back().get();
                at->second->HostAttach(&simulation_, global->HostName().c_str());
            }
            global->HostLink(at->second);
        }
        for (QX_Containable* child : object.HostChildren()) walk(*child);
    };
    walk(top);
}

int32_t PortTest::Settle(QX_ModelType& model) {
    int32_t status = 0;
    // The cap ends the loop for a model whose sizes never settle.
    for (int round = 0; round < 8; ++round) {
        ztv::ClearAssignments();
        const uint64_t before = ztv::Recorder().resizes;
        model.SetDims();
        status = model.ExecuteAssignments(1, 0);
        // A second round at least: assignments of the first may fill sets that sized nothing yet.
        if (round > 0 && ztv::Recorder().resizes == before) break;
    }
    return status;
}

KWValue Texts(const std::vector<const char*>& names) {
    KWValue set = QX_StrSetValue(nullptr);
    for (const char* n : names) set += n;
    return set;
}

void SetComponents(QX_COMPONENTLISTNAME& list, const std::vector<const char*>& names) {
    list.Components().HostSetContents(Texts(names));
}

std::vector<std::string> AssignmentsTo(const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& a : testing_support::Assignments())
        if (a.starts_with(prefix)) out.push_back(a);
    return out;
}

}  // namespace ports_test
