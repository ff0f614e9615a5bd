// The twelve transport-property procedure classes.
#pragma once
#include "tessel/procedures/declare.h"

#define QX_PROCEDURE(...) QX_PROCEDURE_CLASS(TESSEL_API, __VA_ARGS__)
#include "tessel/procedures/transport.def"
