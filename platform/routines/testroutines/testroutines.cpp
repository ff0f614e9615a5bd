// Routines for the procedure template's own tests and for the benchmark.
//
//   TST_quad, ZTV13_TST_quad   every input slot word is a real input value x_i (all inputs real);
//                              y_o = (o + 1) * sum_i (i + 1) * x_i^2 / 2, with its exact derivatives
//                              (o + 1) * (i + 1) * x_i. The 16-argument form has one output.
//   TST_count, ZTV13_TST_count y_o = the number of calls of this library so far, plus o: which call
//                              wrote the outputs. The 16-argument form has one output.
//   TST_fail                   y = x; status -1 (failed) whenever x > 1: a routine that refuses some inputs.
//   TST_nan                    y = NaN: a routine that answers what no equation can use.
//   TST_ctexts                 every input is a text array under C conventions, read element by
//                              element through its pointer words; y = the number of characters read
#include <limits>
#include <string>

#include "routines/routine.h"

using routines::Invocation;

namespace {
void Quad(Invocation& call) {
    const int64_t n = call.InputWords();
    for (int64_t o = 0; o < call.OutputValues(); ++o) {
        double y = 0.0;
        for (int64_t i = 0; i < n; ++i) y += double(i + 1) * call.Word(i) * call.Word(i) / 2;
        call.Output(o, double(o + 1) * y);
    }
    call.Derivatives([&](int64_t o, int64_t i) { return double(o + 1) * double(i + 1) * call.Word(i); });
}

void Count(Invocation& call) {
    for (int64_t o = 0; o < call.OutputValues(); ++o) call.Output(o, double(routines::TheLog().total + uint64_t(o)));
}
}  // namespace

ROUTINE_API void TST_quad(ROUTINE14_PARAMS) {
    Invocation call("TST_quad", {}, ROUTINE14_ARGS);
    Quad(call);
}

ROUTINE_API void ZTV13_TST_quad(ROUTINE16_PARAMS) {
    Invocation call("ZTV13_TST_quad", {.outputValues = 1, .inputValues = outOffsets[0] - offsets[0]}, ROUTINE16_ARGS);
    Quad(call);
}

ROUTINE_API void TST_count(ROUTINE14_PARAMS) {
    Invocation call("TST_count", {}, ROUTINE14_ARGS);
    Count(call);
}

ROUTINE_API void ZTV13_TST_count(ROUTINE16_PARAMS) {
    Invocation call("ZTV13_TST_count", {.outputValues = 1, .inputValues = 0}, ROUTINE16_ARGS);
    Count(call);
}

ROUTINE_API void TST_ctexts(ROUTINE14_PARAMS) {
    Invocation call("TST_ctexts", {}, ROUTINE14_ARGS);
    size_t chars = 0;
    for (int j = 0; j < call.Inputs(); ++j)
        for (int64_t k = 0; k < call.InputSize(j); ++k) chars += call.CText(j, k).size();
    call.Output(0, double(chars));
}

ROUTINE_API void TST_fail(ROUTINE14_PARAMS) {
    Invocation call("TST_fail", {}, ROUTINE14_ARGS);
    const double x = call.Word(0);
    call.Output(0, x);
    if (x > 1.0) call.Fail();
}

ROUTINE_API void TST_nan(ROUTINE14_PARAMS) {
    Invocation call("TST_nan", {}, ROUTINE14_ARGS);
    call.Output(0, std::numeric_limits<double>::quiet_NaN());
}
