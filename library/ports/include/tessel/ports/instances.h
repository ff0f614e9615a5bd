// The material ports and composition blocks with their keyed-array, multiport, reference and
// replaceable-member instances, compiled once in the library and exported.
#pragma once
#include "tessel/frame/multiport.h"
#include "tessel/members/instances.h"
#include "tessel/ports/adapters.h"
#include "tessel/ports/assay.h"
#include "tessel/ports/exchange.h"
#include "tessel/ports/material.h"
#include "tessel/ports/solid.h"

#define QX_ARRAY_INSTANCE QX_ARRAY_EXTERN
#include "tessel/ports/port_arrays.def"

#define QX_PORT_TYPE QX_MULTIPORT_CLASSES
#include "tessel/ports/multiports.def"

#define QX_MEMBER_TYPE QX_MEMBERS_EXTERN
#define QX_STRUCTURE_TYPE QX_STRUCTURE_REFERENCE_EXTERN
#include "tessel/ports/member_types.def"
