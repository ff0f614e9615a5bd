// The solids routines of the stand-in "jqp": of the n components of an amount vector z, the first k
// (the integer) are solids and the others liquid. Amounts are taken as given (any positive scale).
//
//   KW55IF_sasolfrac (z[n], k -> f)                 f = A / (A + B), A = sum_{i<k} z_i, B = sum_{i>=k} z_i
//   KW55IF_sasolsplt (z[n], k -> s[k], l[n-k], f)   s_i = z_i / A, l_i = z_{k+i} / B, f as above: the
//                                                   normalised solid and liquid compositions
// Derivatives on calls of kind 4, exact, by every input value in order (the z_i, then the integer, by
// which every derivative is 0):
//   df/dz_j  = ([j<k] - f) / (A + B)
//   ds_i/dz_j = ([j=i] - s_i) / A for j < k, else 0;  dl_i/dz_j = ([j=k+i] - l_i) / B for j >= k, else 0
// Failures (status -1): k outside 0..n; A + B not positive; in the split, output sizes other than k and
// n - k, or A (B) not positive while there are solids (liquids).
#include <cstdint>
#include <vector>

#include "routines/routine.h"

using routines::Invocation;

namespace {

struct Split {
    int64_t n = 0, k = 0;
    double a = 0.0, b = 0.0;   // the solids' and the liquids' amounts
};

bool Read(const Invocation& call, Split& s) {
    s.n = call.InputSize(0);
    s.k = call.Integer(1);
    if (s.k < 0 || s.k > s.n) return false;
    for (int64_t i = 0; i < s.n; ++i) (i < s.k ? s.a : s.b) += call.Real(0, i);
    return s.a + s.b > 0;
}

}  // namespace

ROUTINE_API void KW55IF_sasolfrac(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_sasolfrac", {}, ROUTINE14_ARGS);
    Split s;
    if (!Read(call, s)) return call.Fail();
    const double total = s.a + s.b, f = s.a / total;
    call.Output(0, f);
    call.Derivatives([&](int64_t, int64_t j) { return j < s.n ? ((j < s.k ? 1.0 : 0.0) - f) / total : 0.0; });
}

ROUTINE_API void KW55IF_sasolsplt(ROUTINE14_PARAMS) {
    Invocation call("KW55IF_sasolsplt", {.outputArgs = 3, .outputDims = 2}, ROUTINE14_ARGS);
    Split s;
    if (!Read(call, s) || call.OutputSize(0) != s.k || call.OutputSize(1) != s.n - s.k) return call.Fail();
    if ((s.k > 0 && !(s.a > 0)) || (s.k < s.n && !(s.b > 0))) return call.Fail();
    // Output value o is the share of component o (o < n) within its phase; value n the solid fraction.
    std::vector<double> v(size_t(s.n) + 1);
    for (int64_t i = 0; i < s.n; ++i) v[size_t(i)] = call.Real(0, i) / (i < s.k ? s.a : s.b);
    v[size_t(s.n)] = s.a / (s.a + s.b);
    for (int64_t o = 0; o <= s.n; ++o) call.Output(o, v[size_t(o)]);
    call.Derivatives([&](int64_t o, int64_t j) {
        if (j >= s.n) return 0.0;
        if (o == s.n) return ((j < s.k ? 1.0 : 0.0) - v[size_t(o)]) / (s.a + s.b);
        if ((o < s.k) != (j < s.k)) return 0.0;
        return ((o == j ? 1.0 : 0.0) - v[size_t(o)]) / (o < s.k ? s.a : s.b);
    });
}
