/*
 * Turns each QX_PROCEDURE entry of the density list into whatever QX_PROCEDURE_DEFINE makes.
 */
#include "tessel/procedures/density.h"

#define QX_PROCEDURE(...) QX_PROCEDURE_DEFINE(__VA_ARGS__)
#include "tessel/procedures/density.def"
