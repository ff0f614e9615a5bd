// The entropy and Gibbs-energy procedure classes.
#pragma once
#include "tessel/procedures/declare.h"

#define QX_PROCEDURE(...) QX_PROCEDURE_CLASS(TESSEL_API, __VA_ARGS__)
#include "tessel/procedures/entropy.def"
