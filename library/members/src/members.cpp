// The member templates' error report, and the instances of the templates that are small lists: the
// simulation globals and the structure references.
#include <string>

#include "tessel/members/instances.h"

namespace tessel::members {
void ReportUnlinked(const QX_Containable& member, const char* kind) {
    throw UnlinkedMember(std::string(kind) + " \"" + member.Name() + "\" is not linked");
}
}  // namespace tessel::members

#define QX_GLOBAL_TYPE(T) template class QX_Global<T>;
#include "tessel/members/globals.def"

#define QX_STRUCTURE_TYPE(S) template class QX_GLOBALSTRUCTUREREFNAME<S>;
#include "tessel/members/member_types.def"
