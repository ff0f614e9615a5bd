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
        const char* name = ztv::PropertiesComponent(k);
        out.names.emplace_back(name ? name : "");
        out.entries.push_back(&Find(out.names.back()));
    }
    return true;
}

std::vector<const Component*> CallComponents() {
    Current current;
    const int32_t n = ztv::PropertiesComponentCount();
    if (n < 0 || !CurrentComponents(n, current)) return {};
    return std::move(current.entries);
}

}  // namespace jqp
