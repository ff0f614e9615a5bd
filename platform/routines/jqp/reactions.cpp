// The polymer-form reaction routines of the stand-in "jqp". They carry no chemistry: each output element
// is a marker of its own position and of every packed input, so that any fault of the layout (offsets,
// dimension sizes, element order, text slots) changes the values a caller reads back.
//
//   KW55IF_jqiprxn  (a, b, r1[], r2[], r3[,], texts[] -> o1[], o2[], o3[,])
//   KW55IF_jqiprio  (a, b, r1[], r2[,], r3[,,], r4[,], texts[] -> o1[], o2[,], o3[,,], o4[,])
//   KW55IF_jqiprzn  (a, b, r1[], r2[,], r3[,,], r4[], r5[,], texts[] -> o1[], o2[,], o3[,,], o4[], o5[,])
//
// Element e (1-based, in the order the elements are packed) of output j (1-based):
//   o_j(e) = 1000 j + e + U,  U = sum_k k u_k + sum_t t L_t
// u_k the k-th real input value (1-based, in argument and element order), L_t the length of the t-th
// text without its trailing blanks. Never fails.
#include <cstdint>
#include <vector>

#include "routines/routine.h"

using routines::Invocation;

namespace {

// The inputs' numbers of dimensions in argument order (the text array last), and the outputs'.
void Markers(Invocation& call, const std::vector<int>& inputs, const std::vector<int>& outputs) {
    double u = 0.0;
    int64_t k = 0, entry = 0;
    const int texts = int(inputs.size());
    for (int arg = 0; arg <= texts; ++arg) {
        const int dims = arg < texts ? inputs[size_t(arg)] : 1;
        int64_t count = 1;
        for (int d = 0; d < dims; ++d) count *= call.InputSize(int(entry++));
        for (int64_t e = 0; e < count; ++e)
            u += arg < texts ? double(++k) * call.Real(arg, e) : double(e + 1) * double(call.Text(arg, e).size());
    }
    int64_t value = 0;
    entry = 0;
    for (size_t j = 0; j < outputs.size(); ++j) {
        int64_t count = 1;
        for (int d = 0; d < outputs[j]; ++d) count *= call.OutputSize(int(entry++));
        for (int64_t e = 0; e < count; ++e) call.Output(value++, 1000.0 * double(j + 1) + double(e + 1) + u);
    }
}

}  // namespace

ROUTINE_API void KW55IF_jqiprxn(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqiprxn", {.outputArgs = 3, .outputDims = 4}, ROUTINE14_ARGS);
    Markers(call, {0, 0, 1, 1, 2}, {1, 1, 2});
}

ROUTINE_API void KW55IF_jqiprio(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqiprio", {.outputArgs = 4, .outputDims = 8}, ROUTINE14_ARGS);
    Markers(call, {0, 0, 1, 2, 3, 2}, {1, 2, 3, 2});
}

ROUTINE_API void KW55IF_jqiprzn(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_jqiprzn", {.outputArgs = 5, .outputDims = 9}, ROUTINE14_ARGS);
    Markers(call, {0, 0, 1, 2, 3, 1, 2}, {1, 2, 3, 1, 2});
}
