/*
 * Expands the entropy list through QX_PROCEDURE_DEFINE, the list itself holding the entries.
 */
#include "tessel/procedures/entropy.h"

#define QX_PROCEDURE(...) QX_PROCEDURE_DEFINE(__VA_ARGS__)
#include "tessel/procedures/entropy.def"
