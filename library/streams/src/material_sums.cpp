// The material stream's exported sums and maxima. Each reads the current values afresh on every call;
// an element an array lacks adds nothing, so a set that names more than an array holds (an assay
// name FEEDINDEX lacks, a component outside an assay's list) never reads through null.
#include <limits>
#include <optional>

#include "tessel/base/errors.h"
#include "tessel/base/functions.h"
#include "material_common.h"
#include "sums.h"
#include "tessel/properties/common.h"

using tessel::properties::Components;

namespace {

using namespace tessel::streams::sums;

// The summands: A(c), A(c) * B(c), A(c) / B(c), and A(c) * BLOCKS(c).M(i) for the assay and blend
// blocks.
template <class A>
auto Of(A& a) {
    // The array is captured by reference and read only when the returned function is called, so
    // that function must be used while the array still exists. Each row below builds it and passes
    // it to Sum within one expression.
    return [&a](const char* c) { return At(a, c); };
}
// Both arrays are looked up under the same key, so the set given to the sum has to name elements
// that mean the same thing in each, such as the components shared by MWC and ZN.
template <class A, class B>
auto Times(A& a, B& b) {
    return [&a, &b](const char* c) { return Product(At(a, c), At(b, c)); };
}
// Unlike Times, the order of the arguments matters: a is the numerator and b the denominator. With
// ZMR of 0.44 and 0.18 over MWC of 44 and 18, the terms are 0.01 and 0.01 and their sum is 0.02.
template <class A, class B>
auto Ratio(A& a, B& b) {
    return [&a, &b](const char* c) { return Quotient(At(a, c), At(b, c)); };
}
// Block is deduced from both the block array and the member pointer, so pairing BLENDS with a
// member of QX_ASSAY does not compile. Array is deduced from the member, which lets one template
// serve ZN, ZMN and ZVLSTDN.
template <class A, class Block, class Array>
auto Blended(A& a, QX_ARRAY_S<Block, Block>& blocks, Array Block::*member, QX_StringSetIter& i) {
    // Two keys are at work: c changes from term to term over the assay or blend names, while i is
    // the caller's position and picks the element inside each block. With a of 0.3 and 0.2 and
    // block values at i of 0.5 and 0.1, the terms are 0.15 and 0.02, giving 0.17. The iterator is
    // held by reference, so it must outlive the sum.
    return [&a, &blocks, member, &i](const char* c) { return Product(At(a, c), OfBlock(blocks, member, c, i)); };
}

// The largest component molar weight for index -1; otherwise 1 when the weight at that position of
// the component list equals x, else 0. A component without a weight still takes its position, so
// positions stay those of the list the host sees; there it equals no x. An index the list does not
// reach gives the starting value.
double LargestOrAt(QX_MATERIALSTREAM& s, int index, double x) {
    // The start is lowest(), the most negative finite double; min() would be the smallest positive
    // normal one. A list that is empty or has no weights leaves this value in place, so index -1
    // then returns about -1.8e308 and not zero.
    double result = std::numeric_limits<double>::lowest();
    int position = 0;
    // The position advances in the loop header, so it moves on even when a component has no
    // weight. In a list A, B, C where B lacks one, C is still at index 2.
    for (QX_StringSetIter c(Components(s)); c.Next(); ++position) {
        const std::optional<double> v = At(s.MWC, c.v());
        // Only -1 asks for the maximum, and x plays no part in it. Another negative index, such as
        // -2, matches no position, so the loop runs to the end and the starting value comes back.
        if (index == -1) {
            if (v) result = MaxOf(result, *v);
        } else if (position == index) {
            // The presence test must come first, because reading an empty optional is undefined.
            // The comparison is exact, so x has to be the very same double, for example one that
            // index -1 returned earlier; a rounded copy gives 0. With weights 18, 44, 32, index -1
            // gives 44, and then x = 44 gives 1 at index 1 and 0 at indices 0 and 2. If two
            // components share the largest weight, both positions give 1.
            return v && *v == x ? 1.0 : 0.0;
        }
    }
    // Reached with the maximum for index -1, or with the untouched start when no position matched:
    // for a list of three, index 3 ends here and not with 0.
    return result;
}

}  // namespace

// One method a line, each its own exported function; an error inside ends at the edge as a NaN.
#define QX_SUM(NAME, ...)                                                                               \
    double QX_MATERIALSTREAM::NAME() {                                                                  \
        return ::tessel::GuardedValue(#NAME, [&]() -> double { return __VA_ARGS__; });                  \
    }
// The expression is wrapped in a lambda so that it runs inside GuardedValue; passed as a plain
// value it would be evaluated before the call, and an error would escape the guard. The lambda
// captures this object and i, so a row can name members and the iterator directly. Many rows do
// not use i, hence the attribute.
#define QX_SUM_AT(NAME, ...)                                                                            \
    double QX_MATERIALSTREAM::NAME([[maybe_unused]] QX_StringSetIter& i) {                              \
        return ::tessel::GuardedValue(#NAME, [&]() -> double { return __VA_ARGS__; });                  \
    }
// The iterator is left unnamed because the result depends only on index, x and the weights.
// Methods made here differ in name alone, so a change to LargestOrAt changes them all.
#define QX_MAX(NAME)                                                                                    \
    double QX_MATERIALSTREAM::NAME(QX_StringSetIter&, int index, double x) {                            \
        return ::tessel::GuardedValue(#NAME, [&]() -> double { return LargestOrAt(*this, index, x); }); \
    }

// The rows keep matching bases together. Blended rows pair ZR and FCR with ZN, ZMR and FMCR with
// ZMN, and ZVLSTDR and FVLSTDCR with ZVLSTDN; ratios divide mass quantities by MWC and
// standard-volume ones by VLSTDC. Several rows repeat an expression under another name, so a
// change to one usually has to be made in its twins too. Rows over a port's fractions take the
// weights from this stream and pass both component lists to Both.
QX_SUM(Sigma000000000B2737D0, Sum(Components(*this), Of(GEN)))
QX_SUM_AT(Sigma000000000B345470, Sum(Only(i, FEEDINDEX), Of(ZR)))
QX_SUM_AT(Sigma000000000B3458B0, Sum(Both(FEEDINDEX, List(*this)), Ratio(FVLSTDCR, VLSTDC)))
QX_SUM_AT(Sigma000000000B345AB0, Sum(ASSAYNAMES, Blended(ZR, ASSAYS, &QX_ASSAY::ZN, i)))
QX_SUM_AT(Sigma000000000B345FB0, Sum(BLENDNAMES, Blended(ZR, BLENDS, &QX_BLEND::ZN, i)))
QX_SUM_AT(Sigma000000000B3462B0, Sum(Only(i, FEEDINDEX), Of(ZMR)))
QX_SUM_AT(Sigma000000000B346330, Sum(ASSAYNAMES, Blended(ZMR, ASSAYS, &QX_ASSAY::ZMN, i)))
QX_SUM_AT(Sigma000000000B3466F0, Sum(FEEDINDEX, Of(ZR)))
QX_SUM_AT(Sigma000000000B346D70, Sum(Components(*this), Of(Z)))
QX_SUM_AT(Sigma000000000B346DB0, Sum(FEEDINDEX, Of(ZR)))
QX_SUM_AT(Sigma000000000B347130, Sum(BLENDNAMES, Blended(ZMR, BLENDS, &QX_BLEND::ZMN, i)))
QX_SUM_AT(Sigma000000000B347A30, Sum(Components(*this), Ratio(ZM, MWC)))
QX_SUM_AT(Sigma000000000B347EB0, Sum(Both(FEEDINDEX, List(*this)), Ratio(ZMR, MWC)))
QX_SUM_AT(Sigma000000000B3481B0, Sum(BLENDNAMES, Blended(ZVLSTDR, BLENDS, &QX_BLEND::ZVLSTDN, i)))
QX_SUM_AT(Sigma000000000B348B30, Sum(Both(FEEDINDEX, List(*this)), Ratio(ZMR, MWC)))
QX_SUM_AT(Sigma000000000B348CB0, Sum(Only(i, FEEDINDEX), Of(ZVLSTDR)))
QX_SUM_AT(Sigma000000000B348FF0, Sum(ASSAYNAMES, Blended(ZVLSTDR, ASSAYS, &QX_ASSAY::ZVLSTDN, i)))
QX_SUM_AT(Sigma000000000B349670, Sum(Both(FEEDINDEX1, List(*this)), Ratio(ZVLSTD, VLSTDC)))
QX_SUM_AT(Sigma000000000B349830, Sum(Both(FEEDINDEX, List(*this)), Ratio(ZVLSTDR, VLSTDC)))
QX_SUM_AT(Sigma000000000B349C70, Sum(Both(FEEDINDEX, List(*this)), Ratio(ZVLSTDR, VLSTDC)))
QX_SUM_AT(Sigma000000000B34A230, Sum(Only(i, FEEDINDEX), Of(FCR)))
QX_SUM_AT(Sigma000000000B34A9B0, Sum(BLENDNAMES, Blended(FCR, BLENDS, &QX_BLEND::ZN, i)))
QX_SUM_AT(Sigma000000000B34ABB0, Sum(ASSAYNAMES, Blended(FCR, ASSAYS, &QX_ASSAY::ZN, i)))
QX_SUM_AT(Sigma000000000B34ADB0, Sum(Components(*this), Of(FC)))
QX_SUM_AT(Sigma000000000B34B170, Sum(BLENDNAMES, Blended(FCR, BLENDS, &QX_BLEND::ZN, i)))
QX_SUM(Sigma000000000B34B4F0, Sum(Components(*this), Of(FCN)))
QX_SUM_AT(Sigma000000000B34B5B0, Sum(Only(i, FEEDINDEX), Of(FCR)))
QX_SUM_AT(Sigma000000000B34B9B0, Sum(ASSAYNAMES, Blended(FCR, ASSAYS, &QX_ASSAY::ZN, i)))
QX_SUM(Sigma000000000B34BE70, Sum(FEEDINDEX, Of(FCR)))
QX_SUM_AT(Sigma000000000B34C1B0, Sum(Components(*this), Of(FMC)))
QX_SUM_AT(Sigma000000000B34C470, Sum(Only(i, FEEDINDEX), Of(FMCR)))
QX_SUM_AT(Sigma000000000B34C670, Sum(ASSAYNAMES, Blended(FMCR, ASSAYS, &QX_ASSAY::ZMN, i)))
QX_SUM_AT(Sigma000000000B34C8B0, Sum(BLENDNAMES, Blended(FMCR, BLENDS, &QX_BLEND::ZMN, i)))
QX_SUM_AT(Sigma000000000B34CCF0, Sum(Only(i, FEEDINDEX), Of(FMCR)))
QX_SUM_AT(Sigma000000000B34CDF0, Sum(ASSAYNAMES, Blended(FMCR, ASSAYS, &QX_ASSAY::ZMN, i)))
QX_SUM(Sigma000000000B34D170, Sum(FEEDINDEX, Of(FMCR)))
QX_SUM_AT(Sigma000000000B34D630, Sum(Only(i, FEEDINDEX), Of(FVLSTDCR)))
QX_SUM_AT(Sigma000000000B34D870, Sum(BLENDNAMES, Blended(FMCR, BLENDS, &QX_BLEND::ZMN, i)))
QX_SUM(Sigma000000000B34DD30, Sum(Components(*this), Of(FMCN)))
QX_SUM_AT(Sigma000000000B34DFB0, Sum(ASSAYNAMES, Blended(FVLSTDCR, ASSAYS, &QX_ASSAY::ZVLSTDN, i)))
QX_SUM_AT(Sigma000000000B34E1B0, Sum(Only(i, FEEDINDEX), Of(FVLSTDCR)))
QX_SUM_AT(Sigma000000000B34E1F0, Sum(BLENDNAMES, Blended(FVLSTDCR, BLENDS, &QX_BLEND::ZVLSTDN, i)))
QX_SUM_AT(Sigma000000000B34E3B0, Sum(BLENDNAMES, Blended(FVLSTDCR, BLENDS, &QX_BLEND::ZVLSTDN, i)))
QX_SUM_AT(Sigma000000000B34E4B0, Sum(ASSAYNAMES, Blended(FVLSTDCR, ASSAYS, &QX_ASSAY::ZVLSTDN, i)))
QX_SUM_AT(Sigma000000000B34EF70, Sum(FEEDINDEX1, Of(FVLSTDC)))
QX_SUM_AT(Sigma000000000B34F370, Sum(Components(*this), Times(MWC, ZR_N)))
QX_SUM_AT(Sigma000000000B34F670, Sum(Components(*this), Of(ZR_N)))
QX_SUM(Sigma000000000B34FB30, Sum(FEEDINDEX, Of(FVLSTDCR)))
QX_SUM(Sigma000000000B34FCB0, Sum(FEEDINDEX1, Of(FVLSTDCN)))
QX_SUM(Sigma000000000B3505B0, Sum(Both(List(*this), List(IN_F)), Times(MWC, IN_F.Z)))
QX_SUM(Sigma000000000B350630, Sum(Components(*this), Of(GEN)))
QX_SUM(Sigma000000000B351030, Sum(Components(IN_F), Of(IN_F.Z)))
QX_SUM(Sigma000000000B351230, Sum(Components(*this), Of(FMCN)))
QX_SUM_AT(Sigma000000000B3516B0, Sum(Components(*this), Times(ZN, MWC)))
QX_SUM_AT(Sigma000000000B352870, Sum(ASSAYNAMES, Blended(ZMR, ASSAYS, &QX_ASSAY::ZMN, i)))
QX_SUM_AT(Sigma000000000B3530F0, Sum(Only(i, FEEDINDEX), Of(ZMR)))
QX_SUM_AT(Sigma000000000B353730, Sum(BLENDNAMES, Blended(ZMR, BLENDS, &QX_BLEND::ZMN, i)))
QX_SUM_AT(Sigma000000000B3539B0, Sum(Components(*this), Of(ZM)))
QX_SUM_AT(Sigma000000000B353AB0, Sum(Components(OUT_P), Of(OUT_P.ZREV)))
QX_SUM_AT(Sigma000000000B354070, Sum(Both(List(*this), List(OUT_P)), Times(MWC, OUT_P.ZREV)))
QX_SUM_AT(Sigma000000000B3547F0, Sum(Components(OUT_P), Of(OUT_P.ZREV)))
QX_SUM_AT(Sigma000000000B354BF0, Sum(Components(OUT_P), Of(OUT_P.ZREV)))
QX_SUM_AT(Sigma000000000B354D70, Sum(FEEDINDEX, Of(ZMR)))
QX_SUM_AT(Sigma000000000B354EF0, Sum(Both(List(*this), List(OUT_P)), Times(MWC, OUT_P.ZREV)))
QX_SUM_AT(Sigma000000000B3551F0, Sum(Both(List(*this), List(OUT_P)), Times(MWC, OUT_P.ZREV)))
QX_SUM_AT(Sigma000000000B355270, Sum(ASSAYNAMES, Blended(ZR, ASSAYS, &QX_ASSAY::ZN, i)))
QX_SUM_AT(Sigma000000000B3552B0, Sum(FEEDINDEX, Of(ZMR)))
QX_SUM_AT(Sigma000000000B355AB0, Sum(BLENDNAMES, Blended(ZR, BLENDS, &QX_BLEND::ZN, i)))
QX_SUM_AT(Sigma000000000B355EB0, Sum(Only(i, FEEDINDEX), Of(ZR)))
QX_SUM_AT(Sigma000000000B3564B0, Sum(Components(*this), Of(Z)))
QX_SUM_AT(Sigma000000000B3567B0, Sum(FEEDINDEX, Of(ZR)))
QX_SUM_AT(Sigma000000000B356B70, Sum(FEEDINDEX, Of(ZR)))
QX_SUM(Sigma000000000B363330, Sum(Components(*this), Times(ZR_N, VLSTDC)))
QX_SUM(Sigma000000000B363770, Sum(Components(*this), Times(ZN, VLSTDC)))
QX_SUM_AT(Sigma000000000B363B30, Sum(Components(*this), Times(MWC, ZN)))
QX_SUM_AT(Sigma000000000B363FF0, Sum(Components(*this), Of(ZN)))
QX_SUM_AT(Sigma000000000B3641B0, Sum(Both(FEEDINDEX1, List(*this)), Ratio(ZVLSTDN, VLSTDC)))
QX_SUM_AT(Sigma000000000B3642F0, Sum(Both(FEEDINDEX, List(*this)), Ratio(FMCR, MWC)))
QX_SUM_AT(Sigma000000000B364730, Sum(FEEDINDEX, Of(FCR)))
QX_SUM_AT(Sigma000000000B364BF0, Sum(FEEDINDEX, Of(FCR)))
QX_SUM_AT(Sigma000000000B365270, Sum(Both(FEEDINDEX, List(*this)), Ratio(FVLSTDCR, VLSTDC)))
QX_SUM_AT(Sigma000000000B3658F0, Sum(Both(FEEDINDEX, List(*this)), Ratio(FMCR, MWC)))
QX_MAX(Max000000000B347530)
QX_MAX(Max000000000B347D30)
QX_MAX(Max000000000B348F30)

#undef QX_SUM
#undef QX_SUM_AT
#undef QX_MAX
