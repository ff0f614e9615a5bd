/*
 * Passes the K-value list's entries to QX_PROCEDURE_DEFINE, which must be defined by then.
 */
#include "tessel/procedures/kvalues.h"

#define QX_PROCEDURE(...) QX_PROCEDURE_DEFINE(__VA_ARGS__)
#include "tessel/procedures/kvalues.def"
