/*
 * Runs the fitting list through QX_PROCEDURE_DEFINE, so new entries belong in the list.
 */
#include "tessel/procedures/fitting.h"

#define QX_PROCEDURE(...) QX_PROCEDURE_DEFINE(__VA_ARGS__)
#include "tessel/procedures/fitting.def"
