/*
 * Maps QX_PROCEDURE to QX_PROCEDURE_DEFINE before the propmod list is read.
 */
#include "tessel/procedures/propmod.h"

#define QX_PROCEDURE(...) QX_PROCEDURE_DEFINE(__VA_ARGS__)
#include "tessel/procedures/propmod.def"
