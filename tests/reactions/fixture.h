// What the reaction tests share: a structure made by its factory and driven as a host drives a
// configuration, every record its arrays make included, with the user's values given each round.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../ports/fixture.h"
#include "tessel/reactions/instances.h"

namespace reactions_test {

// A text value as a user fixes it: the library's assignments to it are recorded, not applied.
void Fix(QX_VarParam& v, const char* text);
// A member of an object by its registered name; null when it has none.
QX_Containable* Child(QX_Containable& object, const std::string& name);
// A set's members as texts ("#n" for an integer member).
std::vector<std::string> Members(const KWValue& set);
// A submodel (an object with a holder) still without components takes `components`, those of the
// model holding it, as the driver gives them; anything else is left alone.
void GiveComponents(QX_Containable& object, const std::vector<const char*>& components);
// What the driver does for a structure reference that names nothing: a structure of its type, kept
// in `dummies`, named by the reference's path, which `named` records. Anything else is left alone.
void NameDummyStructure(QX_Containable& object, std::vector<std::unique_ptr<QX_ModelType>>& dummies,
                        std::vector<std::string>& named);
// The status of writing the Jacobian pattern of `m`, its equations set up, into `slots` entries
// while every allocation after the first fails.
int PatternStatusOutOfMemory(QX_ModelType& m, size_t slots);

// The one configuration model a rate model's tests stand in for the enclosing model's, over the
// integer set `one`, with the power method given and the tests' bed and catalyst.
template <class Models>
void StandInConfigurationModel(Models& models, QX_INTEGERSET& one, const char* powmethod) {
    models.SetDim(one);
    models(1).POWMETHOD.SetFromText(QX_AttributeKind::Value, powmethod);
    models(1).EPSPOW.SetCurrentValue(1e-4);
    models(1).BEDVOIDAGE.SetCurrentValue(0.4);
    models(1).CATDENSITY.SetCurrentValue(1200.0);
}

class ReactionTest : public ports_test::PortTest {
protected:
    void TearDown() override;

    // A new object of the type the library exports under NAME, released with the fixture.
    template <class T>
    T& Make(const std::string& name) {
        auto factory = reinterpret_cast<QX_Containable* (*)()>(testing_support::Exported(name + "Factory"));
        made_.push_back(factory());
        return *dynamic_cast<T*>(made_.back());
    }
    // Rounds of SetDims over the tree, links, the user's values, then ExecuteAssignments over the
    // tree (parents first), until no array changes size and no set changes; returns the top's last
    // status. The log then holds the last round's assignments.
    int32_t Drive(QX_ModelType& top, const std::function<void()>& given = {});

    std::vector<QX_Containable*> made_;
};

}  // namespace reactions_test
