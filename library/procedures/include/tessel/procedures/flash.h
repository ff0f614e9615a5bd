// The two-phase and three-phase flash, dew-point and bubble-point procedure classes.
#pragma once
#include "tessel/procedures/declare.h"

#define QX_PROCEDURE(...) QX_PROCEDURE_CLASS(TESSEL_API, __VA_ARGS__)
#include "tessel/procedures/flash.def"
#define QX_PROCEDURE(...) QX_PROCEDURE_CLASS(TESSEL_API, __VA_ARGS__)
#include "tessel/procedures/flash3.def"
