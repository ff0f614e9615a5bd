#include "tessel/types/parameters.h"

#define QX_REALPARAM QX_REALPARAM_DEFINE
#define QX_INTEGERPARAM QX_INTEGERPARAM_DEFINE
#include "tessel/types/parameters.def"
