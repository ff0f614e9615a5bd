/*
 * Expands the pure list, handing each entry's arguments unchanged to QX_PROCEDURE_DEFINE.
 */
#include "tessel/procedures/pure.h"

#define QX_PROCEDURE(...) QX_PROCEDURE_DEFINE(__VA_ARGS__)
#include "tessel/procedures/pure.def"
