// The eleven electrolyte, reaction and true-component procedure classes.
#pragma once
#include "tessel/procedures/declare.h"

#define QX_PROCEDURE(...) QX_PROCEDURE_CLASS(TESSEL_API, __VA_ARGS__)
#include "tessel/procedures/electrolyte.def"
