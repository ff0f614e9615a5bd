// The polymer stream's attribute equations: catalyst-only attributes, the polymer attributes passed
// through, specified at a feed or derived, and the submodels' and sensor's moment ties.
#include "common.h"
#include "tessel/streams/polymer.h"

using namespace tessel::streams;

void QX_POLYMERSTREAM::CatalystAttributes(EquationWriter&) {}

void QX_POLYMERSTREAM::PolymerAttributes(EquationWriter&) {}

void QX_POLYMERSTREAM::MomentTies(EquationWriter&) {}
