#include "fixture.h"

#include <sstream>
#include <stdexcept>

namespace streams_test {

Stream::Stream() {
    F.HostAttach(&root, "F");
    FV.HostAttach(&root, "FV");
    H.HostAttach(&root, "H");
    MWC.HostAttach(&root, "MWC");
    P.HostAttach(&root, "P");
    TSTREAM.HostAttach(&root, "TSTREAM");
    Z.HostAttach(&root, "Z");
}

void Stream::Size(const std::vector<const char*>& names) {
    // The set must hold the new names before the two arrays are dimensioned over it; the other
    // variables are scalars and keep their size.
    components.HostSetContents(ports_test::Texts(names));
    MWC.SetDim(components);
    Z.SetDim(components);
}

void SensorTest::TearDown() {
    // Sensors go first because Link ties their references to variables that stream_ owns.
    for (QX_STRMSENSOR* s : made_) s->Release();
    made_.clear();
    stream_.reset();
    Evaluation::TearDown();
}

QX_STRMSENSOR& SensorTest::Make() {
    // A null from the factory and an object of another type both end in the throw below, so made_
    // holds only sensors that can be released.
    auto* s = dynamic_cast<QX_STRMSENSOR*>(STRMSENSORFactory());
    if (!s) throw std::runtime_error("no sensor");
    made_.push_back(s);
    return *s;
}

void SensorTest::Option(QX_VarParam& v, const char* text) {
    // A set-valued option takes its members separated by bars: "Heat Capacity|Entropy" gives two
    // members, and an empty text gives an empty set.
    if (dynamic_cast<QX_Set*>(&v)) {
        KWValue set = QX_StrSetValue(nullptr);
        std::stringstream in(text);
        for (std::string name; std::getline(in, name, '|');) set += name.c_str();
        dynamic_cast<QX_Set&>(v).HostSetContents(set);
        v.FixAttribute(QX_AttributeKind::Value);
        return;
    }
    Fix(v, text);
}

int32_t SensorTest::Settle(QX_STRMSENSOR& s, const std::vector<const char*>& components) {
    ports_test::SetComponents(s.m_ComponentList, components);
    // Sensors settled in the same test share one stream, which takes the components of the latest
    // call.
    if (!stream_) stream_.emplace();
    stream_->Size(components);
    int32_t status = 0;
    host::SizeAndAssign(s, this, &status);
    return status;
}

void SensorTest::Link(QX_Containable& top) {
    LinkGlobals(top);
    if (stream_) LinkReferences(top, stream_->root);
}

std::vector<std::string> SensorTest::Groups(const QX_ModelType& m, int from, int to) {
    std::vector<std::string> out;
    for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations)
        if (e.group >= from && e.group <= to) out.push_back(e.name + " " + std::to_string(e.group));
    return out;
}

void MaterialStreams::TearDown() {
    for (QX_MATERIALSTREAM* s : made_) s->Release();
    made_.clear();
    Evaluation::TearDown();
}

QX_MATERIALSTREAM& MaterialStreams::Make() {
    auto* s = dynamic_cast<QX_MATERIALSTREAM*>(MATERIALSTREAMFactory());
    if (!s) throw std::runtime_error("no stream");
    made_.push_back(s);
    return *s;
}

int32_t MaterialStreams::Settle(QX_MATERIALSTREAM& s, const std::vector<const char*>& components,
                                const std::vector<std::string>& sets,
                                const std::function<void(QX_MATERIALSTREAM&)>& prepare) {
    host::SetComponents(s, ports_test::Texts(components));
    if (prepare) prepare(s);
    globals_.clear();
    LinkGlobals(s);
    std::vector<std::string> pending;
    // Settings that cannot be applied before sizing are handed on to SizeAndAssign in their given
    // order.
    for (const std::string& set : sets)
        if (!host::ApplySet(s, set)) pending.push_back(set);
    int32_t status = 0;
    host::SizeAndAssign(s, this, &status, pending);
    return status;
}

void PolymerStreams::TearDown() {
    for (QX_POLYMERSTREAM* s : made_) s->Release();
    made_.clear();
    Evaluation::TearDown();
}

QX_POLYMERSTREAM& PolymerStreams::Make() {
    auto* s = dynamic_cast<QX_POLYMERSTREAM*>(POLYMERSTREAMFactory());
    if (!s) throw std::runtime_error("no stream");
    made_.push_back(s);
    return *s;
}

int32_t PolymerStreams::Settle(QX_POLYMERSTREAM& s, const std::vector<const char*>& components,
                               const std::vector<std::string>& sets,
                               const std::map<std::string, std::vector<const char*>>& options,
                               const std::function<void(QX_POLYMERSTREAM&)>& prepare) {
    host::SetComponents(s, ports_test::Texts(components));
    // Options go onto the component list once it has its components and before prepare, which can
    // therefore still change them.
    for (const auto& [name, values] : options) s.m_ComponentList.Options().HostSetOption(name.c_str(), ports_test::Texts(values));
    if (prepare) prepare(s);
    globals_.clear();
    LinkGlobals(s);
    std::vector<std::string> pending;
    for (const std::string& set : sets)
        if (!host::ApplySet(s, set)) pending.push_back(set);
    int32_t status = 0;
    host::SizeAndAssign(s, this, &status, pending);
    return status;
}

}  // namespace streams_test
