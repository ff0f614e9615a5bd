// The polymer stream's equations: submodel ties, pass-through and tear copies, the feed's flows and
// compositions, the connected inlet and the distribution grid; the attribute blocks are in
// polymer_attributes.cpp.
#include "common.h"
#include "tessel/streams/polymer.h"

using namespace tessel::streams;

void QX_POLYMERSTREAM::Equations(EquationWriter& e) {
    CatalystAttributes(e);
    PolymerAttributes(e);
    MomentTies(e);
}
