// The stream's state from its inlet, its molecular weights and density, and a feed's flows.
#include "material_common.h"

using tessel::frame::EquationWriter;

void QX_MATERIALSTREAM::StreamState(EquationWriter&) {}
void QX_MATERIALSTREAM::FeedFlows(EquationWriter&) {}
