// Stand-in of the controller link "Vantorif" (C conventions: 0-based offsets, NUL-terminated texts,
// string arrays as pointer words ahead of their texts).
//
//   spvntr  inputs: a tag text; six text arrays; real arrays a, b, c; an integer m; a real g.
//           y[k] = g * (a[k] + b[k] * c[k]) + m for every element of the output array; every real
//           array must be at least as long. A postcall leaves the outputs as they came (the preset
//           values). Every text is read, through its pointer word.
#include "routines/routine.h"

using routines::Invocation;

ROUTINE_API void spvntr(ROUTINE14_PARAMS) {
    Invocation call("spvntr", {.outputDims = 1}, ROUTINE14_ARGS);
    call.Text(0);
    for (int j = 1; j <= 6; ++j)
        for (int64_t k = 0; k < call.InputSize(j - 1); ++k) call.CText(j, k);
    if (call.Kind() == 2) return;
    const int64_t n = call.OutputSize(0);
    for (int j = 6; j <= 8; ++j)
        if (call.InputSize(j) < n) return call.Fail();
    const double gain = call.Real(11);
    const double m = double(call.Integer(10));
    for (int64_t k = 0; k < n; ++k) call.Output(k, gain * (call.Real(7, k) + call.Real(8, k) * call.Real(9, k)) + m);
}
