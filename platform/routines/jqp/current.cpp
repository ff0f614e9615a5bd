#include "current.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "ztvexp/notices.h"
#include "ztvexp/objects.h"

namespace jqp {

namespace {

constexpr size_t kNamed = 10;   // unknown names a notice lists; the rest are counted

// Names the table does not know are said once each, with the data they get instead (Neutral()).
void SayUnknown(const Current& listed) {
    std::vector<const std::string*> unknown;
    for (size_t k = 0; k < listed.names.size(); ++k)
        if (listed.entries[k] == &Neutral() && !listed.names[k].empty() && ztv::FirstNotice("jqp component " + listed.names[k]))
            unknown.push_back(&listed.names[k]);
    if (unknown.empty()) return;
    std::string line = "jqp: no data for component";
    line += unknown.size() == 1 ? " " : "s ";
    for (size_t k = 0; k < unknown.size() && k < kNamed; ++k) line += (k ? ", " : "") + *unknown[k];
    if (unknown.size() > kNamed) line += " and " + std::to_string(unknown.size() - kNamed) + " more";
    const Component& n = Neutral();
    char data[320];
    std::snprintf(data, sizeof data,
                  " as a light inert gas: molar weight %g kg/kmol, ideal-gas Cp %g kJ/kmol/K, vapour pressure %g Pa, "
                  "liquid volume %g m3/kmol, critical point %g K and %g bar",
                  n.mw, n.cpA / 1e3, std::exp(n.antoineA), n.vliq, n.tc, n.pc / 1e5);
    ztv::Notice(line + (unknown.size() == 1 ? "; it is taken" : "; each is taken") + data);
}

// The open list's components with their table entries, found once per list: a routine runs many
// times over one list, and finding a thousand names in the table each time cost more than the
// routine. The same list at the same address while no set changed is the one found (a mean molar
// weight's thousand perturbed calls compared a thousand names each); else checked against the list's
// names (no allocation), looked up again when any differs or a new batch run forgot the notices said.
const Current& Listed(int32_t listed) {
    thread_local Current cached;
    thread_local uint64_t forgotten = 0;
    thread_local const std::vector<KWValue::Member>* at = nullptr;
    thread_local uint64_t generation = 0;
    const std::vector<KWValue::Member>* names = ztv::PropertiesComponents();
    bool same = names && names->size() == size_t(listed) && cached.names.size() == size_t(listed) &&
                forgotten == ztv::NoticesForgotten();
    if (same && names == at && generation == ztv::SetsGeneration()) return cached;
    for (int32_t k = 0; k < listed && same; ++k) same = cached.names[size_t(k)] == (*names)[size_t(k)].text;
    at = names;
    generation = ztv::SetsGeneration();
    if (same) return cached;
    cached.names.clear();
    cached.entries.clear();
    for (int32_t k = 0; k < listed; ++k) {
        const char* name = ztv::PropertiesComponent(k);
        cached.names.emplace_back(name ? name : "");
        cached.entries.push_back(&Find(cached.names.back()));
    }
    forgotten = ztv::NoticesForgotten();
    SayUnknown(cached);
    return cached;
}

}  // namespace

bool CurrentComponents(int64_t n, Current& out, bool withNames) {
    out.entries.clear();
    out.names.clear();
    const int32_t listed = ztv::PropertiesComponentCount();
    if (n < 0 || (listed >= 0 && listed != n)) return false;
    if (listed < 0) {
        out.entries.assign(size_t(n), &Neutral());
        return true;
    }
    const Current& components = Listed(listed);
    out.entries = components.entries;
    if (withNames) out.names = components.names;
    return true;
}

int64_t WaterIndex(const std::vector<const Component*>& cs) {
    const Component* water = &Find("WATER");
    for (size_t k = 0; k < cs.size(); ++k)
        if (cs[k] == water) return int64_t(k);
    return -1;
}

bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char p, char q) {
               return std::toupper(static_cast<unsigned char>(p)) == std::toupper(static_cast<unsigned char>(q));
           });
}

std::vector<const Component*> CallComponents() {
    const int32_t n = ztv::PropertiesComponentCount();
    if (n < 0) return {};
    return Listed(n).entries;
}

}  // namespace jqp
