// Whether a solved state is the stable one: each liquid a flash of the tree holds, flashed by the
// stand-in routines at the solved T and P as a feed of its own. A liquid of which they make more than
// kAnotherPhase another phase (a vapour, or a second liquid by their tangent-plane test) would lower
// the Gibbs energy by splitting: the equations hold there, but the state is not the stable one.
#pragma once
#include <string>
#include <vector>

#include "product.h"
#include "protocol.h"

namespace host {

inline constexpr double kAnotherPhase = 1e-4;   // of the liquid's amount
inline constexpr int kStabilityComponents = 20;  // a liquid of more is not tested (the test grows as n^3)

struct Instability {
    std::string model;    // the flash's path within the driven type ("" for the type itself)
    std::string liquid;   // its composition's array: "X", "X1" or "X2"
    std::string forms;    // "a vapour" or "a second liquid"
    double amount = 0.0;  // of the liquid's amount
};

struct Untested {
    std::string model;
    std::string why;
};

struct Stability {
    std::vector<Instability> unstable;
    std::vector<Untested> untested;
};

// The test of every liquid present (phase fraction above kAnotherPhase) in the flash models of the
// driven type's tree (the property models PROPS_* with a flash basis; the electrolyte flash aside),
// at their current values. options: the run's, for its components, lists and component options.
Stability TestStability(const Product& product, QX_ModelType& type, const Options& options);

}  // namespace host
