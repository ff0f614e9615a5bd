// A feed's composition bases and specified compositions, and the flows of a connected stream.
#include "material_common.h"

using tessel::frame::EquationWriter;

void QX_MATERIALSTREAM::FeedCompositions(EquationWriter&) {}
void QX_MATERIALSTREAM::ConnectedFlows(EquationWriter&) {}
