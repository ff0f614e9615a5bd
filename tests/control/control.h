// Shared helpers of the control-model tests: driving a type as the host does, with its time-scaling
// global linked, and readers of what it wrote.
#pragma once
#include <string>
#include <vector>

#include "protocol.h"
#include "support.h"
#include "tessel/control/instances.h"

namespace control_tests {

// Links every simulation global of the object to the one given.
void LinkGlobals(QX_Containable& top, QX_Containable& global);

class ControlTest : public testing_support::HostTest {
protected:
    // The simulation's time-scaling global, which every member GLOBALTIMESCALER links to.
    QX_TIMESCALERPARAMETER scaler{true};

    // Sizing and assignment rounds, then both equation passes, with user values "PATH=VALUE".
    host::Outcome Drive(QX_ModelType& m, std::vector<std::string> sets = {}, int lastGroup = 0) {
        LinkGlobals(m, scaler);
        host::Options options;
        options.sets = std::move(sets);
        options.lastGroup = lastGroup;
        return host::Run(m, options);
    }
};

// Conditions as "QX_If2 d1 3..3": name, depth, first index and the index of EndCondExpress.
std::vector<std::string> Conditions(const QX_ModelType& m);
// The equation or condition of that name written last.
const ztv::Program& Equation(const ztv::Programs& programs, const std::string& name);
const ztv::Program& Condition(const ztv::Programs& programs, const std::string& name);
// The registrations as "name|description|followed" ("~" for null).
std::vector<std::string> Members();
// Sets a variable's or parameter's current value from a text.
void Set(QX_VarParam& v, const char* value);

}  // namespace control_tests
