/*
 * Expands two lists in turn, flash and then flash3, both through QX_PROCEDURE_DEFINE.
 */
#include "tessel/procedures/flash.h"

#define QX_PROCEDURE(...) QX_PROCEDURE_DEFINE(__VA_ARGS__)
#include "tessel/procedures/flash.def"
// Set again for the second list; C++ accepts an identical redefinition if the first still stands.
#define QX_PROCEDURE(...) QX_PROCEDURE_DEFINE(__VA_ARGS__)
#include "tessel/procedures/flash3.def"
