// The string parameter types: the library's option vocabulary.
#pragma once
#include "tessel/types/type_shape.h"

#define QX_STRINGPARAM QX_STRINGPARAM_DECLARE
#include "tessel/types/string_parameters.def"
