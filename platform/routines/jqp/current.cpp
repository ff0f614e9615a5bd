#include "current.h"

#include <algorithm>
#include <cctype>

#include "ztvexp/objects.h"

namespace jqp {

bool CurrentComponents(int64_t n, Current& out) {
    out.entries.clear();
    out.names.clear();
    const int32_t listed = ztv::PropertiesComponentCount();
    if (n < 0 || (listed >= 0 && listed != n)) return false;
    if (listed < 0) {
        out.entries.assign(size_t(n), &Neutral());
        return true;
    }
    for (int32_t k = 0; k < listed; ++k) {
        const char* name = ztv::PropertiesComponent(k);
        out.names.emplace_back(name ? name : "");
        out.entries.push_back(&Find(out.names.back()));
    }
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
    Current current;
    const int32_t n = ztv::PropertiesComponentCount();
    if (n < 0 || !CurrentComponents(n, current)) return {};
    return std::move(current.entries);
}

}  // namespace jqp
