// The polymer stream's equations: submodel ties, pass-through and tear copies, the feed's flows and
// compositions, the connected inlet and the distribution grid; the attribute blocks are in
// polymer_attributes.cpp.
#include "common.h"
#include "tessel/streams/polymer.h"

using namespace tessel::streams;

void QX_POLYMERSTREAM::Equations(EquationWriter& e) {
    SubmodelTies(e);
    PassThrough(e);
    if (Open(IN_F, e) || Is(e.val(PASSTHROUGH), "Cut")) FeedSpecification(e);
    else ConnectedInlet(e);
    DistributionGrid(e);
    // A stream without polymer carries at most catalyst; the two attribute branches exclude each other.
    if (Is(e.val(POLYMER_IN_STREAM), "No")) CatalystAttributes(e);
    else PolymerAttributes(e);
    MomentTies(e);
}

