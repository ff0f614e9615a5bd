// The components a call works on. A routine's arguments carry only values: the components are those
// of the host's component list in whose bracket (BeginPropertiesCall .. EndPropertiesCall) the call
// runs, in the list's order, element k of every per-component array belonging to member k.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "components.h"

namespace jqp {

struct Current {
    std::vector<const Component*> entries;   // the table entry of each component
    std::vector<std::string> names;          // as the list names them; empty with no list open
};

// The n components of the call in progress: the open list's, or n neutral ones when no list is open;
// their names only `withNames` (most routines read the entries alone, and a thousand names copied at
// every call cost more than the routine). False when a list is open whose number of components is not n.
bool CurrentComponents(int64_t n, Current& out, bool withNames = false);

// The position of the component the table knows as WATER among `cs`, or -1.
int64_t WaterIndex(const std::vector<const Component*>& cs);
// Whether a component's name is `name`, ignoring case.
bool SameName(const std::string& a, const std::string& b);

// The components a routine works on: the entries of the component list whose properties call the host
// has open around the routine's call, in the list's order. Outside such a call there are none.
std::vector<const Component*> CallComponents();

}  // namespace jqp
