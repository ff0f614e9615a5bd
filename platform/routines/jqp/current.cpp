#include "current.h"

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
        out.names.emplace_back(ztv::PropertiesComponent(k));
        out.entries.push_back(&Find(out.names.back()));
    }
    return true;
}

std::vector<const Component*> CallComponents() {
    std::vector<const Component*> out;
    const int32_t n = ztv::PropertiesComponentCount();
    for (int32_t i = 0; i < n; ++i) {
        const char* name = ztv::PropertiesComponent(i);
        out.push_back(&Find(name ? name : ""));
    }
    return out;
}

}  // namespace jqp
