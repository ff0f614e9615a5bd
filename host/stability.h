// Whether a solved state is the stable one: each phase a flash of the tree holds, its vapour included,
// flashed by the stand-in routines at the solved T and P as a feed of its own. A phase of which they
// make more than kAnotherPhase another phase (a vapour or a second liquid of a liquid, a liquid of the
// vapour) would lower the Gibbs energy by splitting: the equations hold there, but the state is not
// the stable one.
#pragma once
#include <string>
#include <vector>

#include "product.h"
#include "protocol.h"

namespace host {

inline constexpr double kAnotherPhase = 1e-4;   // of the phase's amount
inline constexpr int kStabilityComponents = 20;  // a phase of more is not tested (the test grows as n^3)

struct Instability {
    std::string model;    // the flash's path within the driven type ("" for the type itself)
    std::string phase;    // its composition's array: "X", "X1", "X2" or "Y"
    std::string forms;    // "a vapour", "a second liquid" or "a liquid"
    double amount = 0.0;  // of the phase's amount
};

struct Untested {
    std::string model;
    std::string why;
};

struct Stability {
    std::vector<Instability> unstable;
    std::vector<Untested> untested;
};

// The test of every phase present (phase fraction above kAnotherPhase) in the flash models of the
// driven type's tree (its flashes of their own, FlashKindOf; the one on a true composition aside),
// at their current values. options: the run's, for its components, lists and component options.
Stability TestStability(const Product& product, QX_ModelType& type, const Options& options);

}  // namespace host
