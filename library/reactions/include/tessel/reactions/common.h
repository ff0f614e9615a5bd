// What the reaction structures and models share: the frame's option test, array arguments and links,
// elements that may be missing, and the pressure units a partial-pressure concentration is written in.
#pragma once
#include <cstdint>

#include "tessel/frame/container.h"
#include "tessel/members/members.h"

namespace tessel::reactions {

using frame::Find;
using frame::Is;
using frame::Linked;
using frame::Over;

// A real variable's value, SPEC 4 and bounds, as four assignments from `first` on, all real.
void Coefficient(tessel::frame::Assigner& a, int32_t first, QX_REALVARIABLE& v, double value, double lower,
                 double upper);

// The pressure unit's factor (N/sqm in one unit) into `factor` and, for a gauge unit, its offset
// into `offset`, the units tested in a fixed order from ordinal `first` on; a unit outside the
// table assigns nothing.
void PressureUnit(tessel::frame::Assigner& a, int32_t first, const char* unit, QX_REALPARAMETER& factor,
                  QX_REALPARAMETER& offset);

}  // namespace tessel::reactions
