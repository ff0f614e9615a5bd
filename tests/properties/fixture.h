// What the property-model tests share: a model made by its factory with its globals linked, its
// component list set and its assignments settled, and its equations read back.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "../ports/fixture.h"
#include "tessel/properties/instances.h"
#include "ztvexp/program.h"

namespace properties_test {

// A model made by a factory and released at the end of the test.
template <class M>
struct Made {
    explicit Made(QX_Containable* o) : object(dynamic_cast<M*>(o)) {}
    ~Made() {
        if (object) object->Release();
    }
    Made(const Made&) = delete;
    Made& operator=(const Made&) = delete;
    M* operator->() { return object; }
    M& operator*() { return *object; }
    M* object;
};

class PropertyTest : public ports_test::PortTest {
protected:
    // Globals linked, components set, assignments settled; returns the last assignment status.
    int32_t Prepare(QX_ModelType& model, const std::vector<const char*>& components);
};

// Every unlinked reference of a model linked to the member of its name of the enclosing model, as a
// host links them.
void LinkReferences(QX_Containable& model, QX_Containable& enclosing);

// A text value as a user fixes it: the library's assignments to it are recorded, not applied.
void Fix(QX_VarParam& v, const char* text);
// A value set as the solver would set it.
void Set(QX_VarParam& v, double value);

// The equations of the last JacPattern as "name group site torn" ("name group" for explicit ones),
// with labels: "name group site torn label".
std::vector<std::string> Equations(const QX_ModelType& m, bool labels = false);
// The same with each call's mode and routine entry: "name group site torn mode entry".
std::vector<std::string> EquationsWithRoutines(const QX_ModelType& m);

// A member of an object by its registered name; throws std::invalid_argument when there is none.
QX_Containable& Child(QX_Containable& m, const std::string& name);
// The same, a variable or parameter.
QX_VarParam& Member(QX_Containable& m, const std::string& name);

// The variable a procedure equation is the residual of: the first term of its program.
QX_REALVARIABLE& Output(const ztv::Equation& e);

// Every real variable below an object, by path, with its value.
std::map<std::string, double> Values(QX_Containable& top);

// The fits of a model's programs (its torn procedure equations) solved as a solver solves them, then a
// Jacobian request of each. Its perturbed calls are ordinary residual calls that write back what their
// routine changed, and it sets back each perturbed input alone: the state below `top` it leaves is
// what its last perturbed call, made again, leaves; what moved is what the write-backs changed, by no
// more than a difference step's reach, and the fit evaluated again there agrees with it to that reach.
// Then the state is the fitted one again, as the solver's next step makes it. Returns the number of
// fits.
int FitAcrossItsJacobian(QX_Containable& top, const ztv::Programs& programs);

}  // namespace properties_test
