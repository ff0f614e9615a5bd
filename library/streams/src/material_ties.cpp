// The ties of the stream's forward and reverse property submodels.
#include "material_common.h"

using tessel::frame::EquationWriter;

void QX_MATERIALSTREAM::ForwardTies(EquationWriter&) {}
void QX_MATERIALSTREAM::ReverseTies(EquationWriter&) {}
