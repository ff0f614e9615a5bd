// What the port and block tests share: a clean host per test, simulation globals linked by name as a
// host links them, and the rounds of sizing and assignments a host runs.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support.h"
#include "tessel/ports/instances.h"
#include "tessel/ports/values.h"

namespace ports_test {

class PortTest : public testing_support::HostTest {
protected:
    void TearDown() override;

    // Links every unlinked global below top to one object per name, made by the first member of it.
    void LinkGlobals(QX_Containable& top);
    // The object a global name stands for (after LinkGlobals).
    template <class T>
    T& Global(const std::string& name) {
        return *dynamic_cast<T*>(globals_.at(name));
    }
    // SetDims and ExecuteAssignments (level 1, context 0), twice at least and until no array changes
    // size; returns the
    // last ExecuteAssignments status. The log then holds the last round's assignments.
    int32_t Settle(QX_ModelType& model);

    QX_Containable simulation_;   // parent of the globals' objects, so that paths name them
    std::map<std::string, QX_Containable*> globals_;
    std::vector<std::unique_ptr<QX_Containable>> owned_;
};

// Components of a component list, as the host gives them.
void SetComponents(QX_COMPONENTLISTNAME& list, const std::vector<const char*>& names);
KWValue Texts(const std::vector<const char*>& names);

// Assignments of the last round with a given ordinal, or to targets starting with a path.
std::vector<std::string> AssignmentsTo(const std::string& prefix);

}  // namespace ports_test
