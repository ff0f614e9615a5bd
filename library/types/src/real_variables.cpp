#include "tessel/types/real_variables.h"

#define QX_REALVAR QX_REALVAR_DEFINE
#include "tessel/types/real_variables.def"
