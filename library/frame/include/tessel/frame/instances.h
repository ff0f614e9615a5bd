// Keyed-array and multiport instances over the frame's own port types, compiled once in the
// library and exported.
#pragma once
#include "tessel/frame/heat.h"
#include "tessel/frame/mainport.h"
#include "tessel/frame/multiport.h"
#include "tessel/frame/type_arrays.h"
#include "tessel/frame/work.h"

#define QX_ARRAY_INSTANCE QX_ARRAY_EXTERN
#include "tessel/frame/port_arrays.def"

#define QX_PORT_TYPE QX_MULTIPORT_CLASSES
#include "tessel/frame/multiports.def"
