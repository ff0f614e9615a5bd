// The real and integer parameter types.
#pragma once
#include "tessel/types/type_shape.h"

#define QX_REALPARAM QX_REALPARAM_DECLARE
#define QX_INTEGERPARAM QX_INTEGERPARAM_DECLARE
#include "tessel/types/parameters.def"
