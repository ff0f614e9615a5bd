// From inlet to outlet: the pass-through, tear and cut equations, the sensor tie and the solid
// substreams.
#include "material_common.h"

using tessel::frame::EquationWriter;

void QX_MATERIALSTREAM::ShortPassThrough(EquationWriter&) {}
void QX_MATERIALSTREAM::PassThrough(EquationWriter&) {}
void QX_MATERIALSTREAM::SensorTie(EquationWriter&) {}
void QX_MATERIALSTREAM::SolidSubstreams(EquationWriter&) {}
