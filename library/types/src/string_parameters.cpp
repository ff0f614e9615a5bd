#include "tessel/types/string_parameters.h"

#define QX_STRINGPARAM QX_STRINGPARAM_DEFINE
#include "tessel/types/string_parameters.def"
