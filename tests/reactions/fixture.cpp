/*
 * Plays the host's part for a tree of library objects: Drive repeats sizing, linking, user values
 * and assignments until the tree stops changing. Work passes from the top object down through
 * HostChildren, a parent before its children, because a child's size, links and components can
 * depend on what holds it. The helpers that supply components and dummy structures can run from
 * Drive's callback, so they do nothing on an object already served in an earlier round. Objects in
 * made_ belong to the fixture and are released in TearDown.
 */
#include "fixture.h"

namespace reactions_test {

void Fix(QX_VarParam& v, const char* text) {
    v.SetFromText(QX_AttributeKind::Value, text);
    v.FixAttribute(QX_AttributeKind::Value);
}

QX_Containable* Child(QX_Containable& object, const std::string& name) {
    // Looks at direct children only; the first match in host order wins.
    for (QX_Containable* child : object.HostChildren())
        if (child->HostName() == name) return child;
    return nullptr;
}

std::vector<std::string> Members(const KWValue& set) {
    std::vector<std::string> out;
    // The "#" keeps an integer 1 ("#1") distinct from a text member "1".
    for (const KWValue::Member& m : set.members()) out.push_back(m.isInteger ? "#" + std::to_string(m.number) : m.text);
    return out;
}

void GiveComponents(QX_Containable& object, const std::vector<const char*>& components) {
    // The check for an empty list makes repeated calls harmless, and a top model, having no
    // parent, keeps what the test gave it.
    if (auto* m = dynamic_cast<QX_GENERICMODEL*>(&object);
        m && m->HostParent() && m->m_ComponentList.Components().v().members().empty())
        ports_test::SetComponents(m->m_ComponentList, components);
}

void NameDummyStructure(QX_Containable& object, std::vector<std::unique_ptr<QX_ModelType>>& dummies,
                        std::vector<std::string>& named) {
    auto* r = dynamic_cast<QX_GlobalStructureRefBase*>(&object);
    // Once the reference resolves, later rounds stop here, so it gets one dummy only.
    if (!r || r->Dereference()) return;
    const std::string path = ztv::PathOf(r);
    r->SetFromText(QX_AttributeKind::Value, path.c_str());
    dummies.emplace_back(r->CreateDummyInstance());
    // The global table gets a bare pointer while `dummies` owns the structure, so the caller must
    // clear the names in `named` before destroying the dummies.
    ztv::NameGlobalStructure(path.c_str(), dummies.back().get());
    named.push_back(path);
}

int PatternStatusOutOfMemory(QX_ModelType& m, size_t slots) {
    // Allocated before the failure is armed, so this buffer does not use up the one allocation
    // allowed.
    std::vector<int64_t> pattern(slots);
    int64_t *p = pattern.data(), *q = pattern.data();
    ztv::SetPatternLimit(pattern.data() + pattern.size());
    ztv::FailAllocationAfter(1);
    const int status = ztv::RunJacPattern(m, p, q, nullptr);
    // Both settings outlive the call unless reset, and would then affect whatever runs next.
    ztv::FailAllocationAfter(0);
    ztv::SetPatternLimit(nullptr);
    return status;
}

void ReactionTest::TearDown() {
    for (QX_Containable* m : made_) m->Release();
    made_.clear();
    PortTest::TearDown();
}

namespace {

// Depth counts the models above, not the containers: a submodel inside an array of the top model
// gets 1, not 2. The size is read again at each step, and `f` runs before the children are
// visited, so children that SetDims creates are reached in the same walk.
template <class F>
void Walk(QX_Containable& object, F&& f, int depth = 0) {
    auto* model = dynamic_cast<QX_ModelType*>(&object);
    if (model) f(*model, depth);
    for (size_t i = 0; i < object.HostChildren().size(); ++i) Walk(*object.HostChildren()[i], f, depth + (model ? 1 : 0));
}

// Each unlinked reference to the member of its name of the nearest object above it holding one,
// through that member's own link when it is a reference (parents are linked first).
void LinkReferences(QX_Containable& object) {
    if (auto* reference = dynamic_cast<QX_ExternalBase*>(&object); reference && !reference->ExternalLink()) {
        // Starts at the grandparent, so siblings under the same parent are not candidates.
        for (QX_Containable* above = object.HostParent() ? object.HostParent()->HostParent() : nullptr; above;
             above = above->HostParent()) {
            for (QX_Containable* member : above->HostChildren()) {
                if (member == &object || member->HostName() != reference->HostName()) continue;
                auto* chained = dynamic_cast<QX_ExternalBase*>(member);
                reference->HostLink(chained ? chained->ExternalLink() : member);
            }
            // Tests the link rather than the name, so the climb continues past a namesake that is
            // itself unlinked.
            if (reference->ExternalLink()) break;
        }
    }
    for (size_t i = 0; i < object.HostChildren().size(); ++i) LinkReferences(*object.HostChildren()[i]);
}

// Collected in tree order as values, so two snapshots compare equal only if the same sets stand in
// the same order; a set that appears or vanishes changes the length.
std::vector<KWValue> Sets(QX_Containable& object) {
    std::vector<KWValue> out;
    if (auto* set = dynamic_cast<QX_Set*>(&object)) out.push_back(set->v());
    for (QX_Containable* child : object.HostChildren())
        for (KWValue& v : Sets(*child)) out.push_back(std::move(v));
    return out;
}

}  // namespace

// The order within a round matters: SetDims creates the elements, links must exist before
// assignments read through them, and the user's values go in just before the assignments. Gives up
// after 12 rounds.
int32_t ReactionTest::Drive(QX_ModelType& top, const std::function<void()>& given) {
    int32_t status = 0;
    std::vector<KWValue> sets = Sets(top);
    for (int round = 0; round < 12; ++round) {
        ztv::ClearAssignments();
        const uint64_t before = ztv::Recorder().resizes;
        Walk(top, [](QX_ModelType& m, int) { m.SetDims(); });
        LinkReferences(top);
        if (given) given();
        status = top.ExecuteAssignments(1, 0);
        // The top has already run and is skipped; the statuses of the submodels are dropped, so a
        // failure shows only if the top reports it.
        Walk(top, [&](QX_ModelType& m, int depth) {
            if (&m != &top) m.ExecuteAssignments(1 + depth, 0);
        });
        std::vector<KWValue> now = Sets(top);
        // The first round can never settle: its assignments may change sets that only the next
        // SetDims turns into array sizes.
        const bool settled = round > 0 && ztv::Recorder().resizes == before && now == sets;
        sets = std::move(now);
        if (settled) break;
    }
    return status;
}

}  // namespace reactions_test
