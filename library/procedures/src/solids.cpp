/*
 * Feeds the solids list to QX_PROCEDURE_DEFINE; the macro must precede the list.
 */
#include "tessel/procedures/solids.h"

#define QX_PROCEDURE(...) QX_PROCEDURE_DEFINE(__VA_ARGS__)
#include "tessel/procedures/solids.def"
