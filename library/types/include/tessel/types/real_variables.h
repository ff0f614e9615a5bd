// The real variable types.
#pragma once
#include "tessel/types/type_shape.h"

#define QX_REALVAR QX_REALVAR_DECLARE
#include "tessel/types/real_variables.def"
