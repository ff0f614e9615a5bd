// The polymer stream's exported sums and its reconcile script. Each sum reads the current values
// afresh on every call and moves no iterator; an element an array lacks adds nothing, so a set that
// names more than an array holds (a segment or site the port has not been sized for yet) never reads
// through null.
#include "sums.h"
#include "tessel/base/errors.h"
#include "tessel/properties/common.h"
#include "tessel/streams/polymer.h"

using tessel::properties::Components;
using namespace tessel::streams::sums;

namespace {

// The script a feed stream's user runs to make the current composition the specified one.
const char* const kReconcile[] = {
    "Reconcile",
    "RECONCILE\n",
    "\n",
    "Function RECONCILE\n",
    " SET RTCOMPS = ComponentList.components\n",
    "  FOR each comp in rtcomps\n",
    "   IF (CompBasis.value = \"Mole-Frac\") THEN\n",
    "    ZR(comp).value = Zn(comp).value\n",
    "   ELSEIF (CompBasis.value = \"Mass-Frac\") THEN\n",
    "    ZmR(comp).value = Zmn(comp).value\n",
    "   ELSEIF (CompBasis.value = \"StdVol-Frac\") THEN\n",
    "    ZvlstdR(comp).value = Zvlstdn(comp).value\n",
    "   ELSEIF (CompBasis.value = \"Mole-Flow\") THEN\n",
    "    FcR(comp).value = Fcn(comp).value\n",
    "   ELSEIF (CompBasis.value = \"Mass-Flow\") THEN\n",
    "    FmcR(comp).value = Fmcn(comp).value\n",
    "   ELSEIF (CompBasis.value = \"StdVol-Flow\") THEN\n",
    "    FvlstdcR(comp).value = Fvlstdcn(comp).value\n",
    "   END IF\n",
    "  Next\n",
    "End Function \n",
    nullptr,
};

}  // namespace

// The table's first entry is the script's name, the next ones are its text line by line, and the
// closing nullptr marks the end, so a new line has to go in before it. The cast only drops const
// to fit the parameter type: the array itself is const, and writing through the pointer would be
// undefined behaviour. The script tests CompBasis against six texts and copies in one direction,
// from the specified variable to its R counterpart. With "Mass-Frac" and components A and B it
// sets ZmR(A) from Zmn(A) and ZmR(B) from Zmn(B); a basis outside the six copies nothing.
QX_SCRIPT_DEFINE(QX_POLYMERSTREAM, const_cast<const char**>(kReconcile), 656)

// One row a function: its arguments (none, the text iterator c, the integer iterator k, or both), the
// domain it sums over and its term in the domain's x (and j); an error inside ends at the edge as a NaN.
#define QX_SUM_BODY(NAME, OVER, ...)                                                                   \
    return ::tessel::GuardedValue(#NAME, [&]() -> double {                                             \
        return OVER([&](auto x, [[maybe_unused]] int j) { return __VA_ARGS__; });                      \
    });
#define QX_SUM(NAME, OVER, ...) \
    double QX_POLYMERSTREAM::NAME() { QX_SUM_BODY(NAME, OVER, __VA_ARGS__) }
#define QX_SUM_S(NAME, OVER, ...) \
    double QX_POLYMERSTREAM::NAME([[maybe_unused]] QX_StringSetIter& c) { QX_SUM_BODY(NAME, OVER, __VA_ARGS__) }
#define QX_SUM_I(NAME, OVER, ...) \
    double QX_POLYMERSTREAM::NAME([[maybe_unused]] QX_IntegerSetIter& k) { QX_SUM_BODY(NAME, OVER, __VA_ARGS__) }
#define QX_SUM_IS(NAME, OVER, ...)                                                                     \
    double QX_POLYMERSTREAM::NAME([[maybe_unused]] QX_IntegerSetIter& k, [[maybe_unused]] QX_StringSetIter& c) { \
        QX_SUM_BODY(NAME, OVER, __VA_ARGS__)                                                           \
    }

QX_SUM(Sigma000000000B4443A0, Texts(Components(*this)), At(FMCN, x))
QX_SUM_S(Sigma000000000B444720, Texts(Components(*this)), Product(At(ZN, x), At(MWC, x)))
QX_SUM_I(Sigma000000000B446B20, Texts(SEGMENTS.v()), At(IN_F.POLSEG, x, "SFLOW"))
QX_SUM_I(Sigma000000000B447F20, Pairs(SEGMENTS, SITES), At(IN_F.POLSITESEG, x, j, "SSFLOW"))
QX_SUM(Sigma000000000B449FE0, Texts(SEGMENTS.v()), Product(At(MWSEGS, x), At(SFRAC, x)))
QX_SUM(Sigma000000000B44AAE0, Texts(SEGMENTS.v()), At(SFLOWC, x))
QX_SUM_S(Sigma000000000B44BDA0, Texts(SEGMENTS.v()), At(SFLOWC, x))
QX_SUM_I(Sigma000000000B44C1A0, Texts(SEGMENTS.v()), Product(At(MWSEGS, x), At(SSFRAC, x, k.v())))
QX_SUM(Sigma000000000B44C760, Ints(SITES.v()), At(IN_F.POLSITE, x, "SSMOM"))
QX_SUM_S(Sigma000000000B44CB60, Ints(SITES.v()), At(IN_F.POLSITESEG, c.v(), x, "SSFLOW"))
QX_SUM(Sigma000000000B44D0A0, Ints(SITES.v()), At(IN_F.POLSITE, x, "SZMOM"))
QX_SUM(Sigma000000000B44F7E0, Texts(SEGMENTS.v()), Product(At(MWSEGS, x), At(SFRAC, x)))
QX_SUM_S(Sigma000000000B44FAE0, Texts(SEGMENTS.v()), At(IN_F.POLSEG, x, "SFLOW"))
QX_SUM(Sigma000000000B4502E0, Texts(SEGMENTS.v()), At(IN_F.POLSEG, x, "SFLOW"))
QX_SUM(Sigma000000000B450420, Texts(SEGMENTS.v()), At(IN_F.POLSEG, x, "SFLOW"))
QX_SUM(Sigma000000000B4509A0, Texts(SEGMENTS.v()), At(IN_F.POLSEG, x, "SFLOW"))
QX_SUM(Sigma000000000B450B60, Texts(SEGMENTS.v()), At(IN_F.POLSEG, x, "SFLOW"))
QX_SUM(Sigma000000000B450C60, Texts(SEGMENTS.v()), At(IN_F.POLSEG, x, "LSFLOW"))
QX_SUM(Sigma000000000B451520, Texts(SEGMENTS.v()), At(IN_F.POLSEG, x, "LEFLOW"))
QX_SUM(Sigma000000000B451B60, Texts(SEGMENTS.v()), At(IN_F.POLSEG, x, "LEFLOW"))
QX_SUM_S(Sigma000000000B451C20, Texts(SEGMENTS.v()), At(IN_F.POLSEG, x, "LSFLOW"))
QX_SUM(Sigma000000000B451CA0, Texts(SEGMENTS.v()), At(IN_F.POLSEG, x, "LSFLOW"))
QX_SUM_S(Sigma000000000B451D20, Texts(SEGMENTS.v()), At(IN_F.POLSEG, x, "LEFLOW"))
QX_SUM(Sigma000000000B451F60, Texts(SEGMENTS.v()), At(IN_F.POLSEG, x, "SFLOW"))
QX_SUM_I(Sigma000000000B452460, Texts(SEGMENTS.v()), At(IN_F.POLSITESEG, x, k.v(), "SSFLOW"))
QX_SUM_I(Sigma000000000B452D20, Texts(SEGMENTS.v()), At(IN_F.POLSITESEG, x, k.v(), "SSFLOW"))
QX_SUM_S(Sigma000000000B453120, Texts(SEGMENTS.v()), At(IN_F.POLSEG, x, "SFLOW"))
QX_SUM_IS(Sigma000000000B453520, Texts(SEGMENTS.v()), At(IN_F.POLSITESEG, x, k.v(), "SSFLOW"))
QX_SUM_I(Sigma000000000B4535A0, Pairs(SEGMENTS, SITES), At(IN_F.POLSITESEG, x, j, "SSFLOW"))
QX_SUM_I(Sigma000000000B4535E0, Texts(SEGMENTS.v()), At(IN_F.POLSITESEG, x, k.v(), "SSFLOW"))
QX_SUM_I(Sigma000000000B453920, Texts(SEGMENTS.v()), At(IN_F.POLSITESEG, x, k.v(), "SSFLOW"))
QX_SUM_I(Sigma000000000B453BE0, Texts(SEGMENTS.v()), At(IN_F.POLSITESEG, x, k.v(), "SSFLOW"))
QX_SUM_I(Sigma000000000B4541A0, Texts(SEGMENTS.v()), At(IN_F.POLSITESEG, x, k.v(), "SSFLOW"))
QX_SUM_IS(Sigma000000000B454260, Texts(SEGMENTS.v()), At(IN_F.POLSITESEG, x, k.v(), "LSEFLOW"))
QX_SUM_I(Sigma000000000B4544A0, Texts(SEGMENTS.v()), At(IN_F.POLSITESEG, x, k.v(), "LSEFLOW"))
QX_SUM_I(Sigma000000000B4544E0, Texts(SEGMENTS.v()), At(IN_F.POLSITESEG, x, k.v(), "LSEFLOW"))
QX_SUM_IS(Sigma000000000B454660, Texts(SEGMENTS.v()), At(IN_F.POLSITESEG, x, k.v(), "LSSFLOW"))
QX_SUM_I(Sigma000000000B454A20, Texts(SEGMENTS.v()), At(IN_F.POLSITESEG, x, k.v(), "LSSFLOW"))
QX_SUM_I(Sigma000000000B454A60, Texts(SEGMENTS.v()), At(IN_F.POLSITESEG, x, k.v(), "LSSFLOW"))
QX_SUM_I(Sigma000000000B454EA0, Texts(SEGMENTS.v()), At(IN_F.POLSITESEG, x, k.v(), "ASSFLOW"))
QX_SUM_I(Sigma000000000B4554A0, Texts(SEGMENTS.v()), At(IN_F.POLSITESEG, x, k.v(), "ASEFLOW"))
QX_SUM_IS(Sigma000000000B455620, Texts(SEGMENTS.v()), At(IN_F.POLSITESEG, x, k.v(), "ASSFLOW"))
QX_SUM_I(Sigma000000000B455660, Texts(SEGMENTS.v()), At(IN_F.POLSITESEG, x, k.v(), "DSEFLOW"))
QX_SUM_IS(Sigma000000000B455960, Texts(SEGMENTS.v()), At(IN_F.POLSITESEG, x, k.v(), "DSSFLOW"))
QX_SUM_I(Sigma000000000B455AE0, Texts(SEGMENTS.v()), At(IN_F.POLSITESEG, x, k.v(), "DSEFLOW"))
QX_SUM_IS(Sigma000000000B455CA0, Texts(SEGMENTS.v()), At(IN_F.POLSITESEG, x, k.v(), "ASEFLOW"))
QX_SUM_IS(Sigma000000000B455E20, Texts(SEGMENTS.v()), At(IN_F.POLSITESEG, x, k.v(), "DSEFLOW"))
QX_SUM_I(Sigma000000000B455EE0, Texts(SEGMENTS.v()), At(IN_F.POLSITESEG, x, k.v(), "DSSFLOW"))
QX_SUM_I(Sigma000000000B4560A0, Texts(SEGMENTS.v()), At(IN_F.POLSITESEG, x, k.v(), "ASEFLOW"))
QX_SUM_I(Sigma000000000B456120, Texts(SEGMENTS.v()), At(IN_F.POLSITESEG, x, k.v(), "ASSFLOW"))
QX_SUM(Sigma000000000B456220, Texts(SEGMENTS.v()), At(LSFLOW, x))
QX_SUM(Sigma000000000B4562E0, Pairs(SEGMENTS, SITES), At(IN_F.POLSITESEG, x, j, "LSSFLOW"))
QX_SUM_I(Sigma000000000B4563E0, Texts(SEGMENTS.v()), Product(At(MWSEGS, x), At(SSFRAC, x, k.v())))
QX_SUM_S(Sigma000000000B4564A0, Ints(SITES.v()), At(LSEFLOW, c.v(), x))
QX_SUM_S(Sigma000000000B4564E0, Pairs(SEGMENTS, SITES), At(IN_F.POLSITESEG, x, j, "LSEFLOW"))
QX_SUM(Sigma000000000B456620, Pairs(SEGMENTS, SITES), At(IN_F.POLSITESEG, x, j, "LSEFLOW"))
QX_SUM(Sigma000000000B456860, Texts(SEGMENTS.v()), At(LEFLOW, x))
QX_SUM_S(Sigma000000000B456A20, Ints(SITES.v()), At(LSSFLOW, c.v(), x))
QX_SUM_I(Sigma000000000B456A60, Texts(SEGMENTS.v()), At(IN_F.POLSITESEG, x, k.v(), "DSSFLOW"))
QX_SUM_S(Sigma000000000B456F60, Ints(SITES.v()), At(IN_F.POLSITESEG, c.v(), x, "LSEFLOW"))
QX_SUM_S(Sigma000000000B4570A0, Ints(SITES.v()), At(IN_F.POLSITESEG, c.v(), x, "LSSFLOW"))
QX_SUM_S(Sigma000000000B4570E0, Pairs(SEGMENTS, SITES), At(IN_F.POLSITESEG, x, j, "LSSFLOW"))
QX_SUM(Sigma000000000B4571E0, Ints(SITES.v()), At(IN_F.POLSITE, x, "SZMOM"))
QX_SUM(Sigma000000000B4573E0, Pairs(SEGMENTS, SITES), At(IN_F.POLSITESEG, x, j, "LSEFLOW"))
QX_SUM(Sigma000000000B458EE0, Texts(SEGMENTS.v()), At(SFLOW, x))
QX_SUM(Sigma000000000B459960, Texts(SEGMENTS.v()), Product(At(LSFRAC, x), At(MWSEGS, x)))
QX_SUM(Sigma000000000B459AE0, Texts(SEGMENTS.v()), At(LEFLOW, x))
QX_SUM(Sigma000000000B45A520, Texts(SEGMENTS.v()), At(LSFLOW, x))
QX_SUM_S(Sigma000000000B45A660, Ints(SITES.v()), At(SSFLOW, c.v(), x))
QX_SUM(Sigma000000000B45A6A0, Ints(SITES.v()), At(SZMOM, x))
QX_SUM(Sigma000000000B45A960, Ints(SITES.v()), At(SFMOM, x))
QX_SUM_I(Sigma000000000B45AAA0, Texts(SEGMENTS.v()), At(SSFLOW, x, k.v()))
QX_SUM(Sigma000000000B45AB60, Texts(SEGMENTS.v()), Product(At(MWSEGS, x), At(SFRAC, x)))
QX_SUM(Sigma000000000B45AF60, Pairs(SEGMENTS, SITES), At(IN_F.POLSITESEG, x, j, "SSFLOW"))
QX_SUM_S(Sigma000000000B45B760, Texts(Components(*this)), Product(At(ZN, x), At(VLSTDC, x)))
QX_SUM_S(Sigma000000000B45B7E0, Texts(FEEDINDEX.v()), At(FCR, x))
QX_SUM(Sigma000000000B45BB20, Texts(Components(*this)), Product(At(ZN, x), At(VLSTDC, x)))
QX_SUM_S(Sigma000000000B45C020, Texts(Components(*this)), At(ZN, x))
QX_SUM_S(Sigma000000000B45C160, Texts(Both(FEEDINDEX, List(*this))), Quotient(At(FMCR, x), At(MWC, x)))
QX_SUM_S(Sigma000000000B45C460, Texts(Only(c, FEEDINDEX)), At(ZR, x))
QX_SUM_S(Sigma000000000B45CD60, Texts(FEEDINDEX.v()), At(FVLSTDCR, x))
QX_SUM_S(Sigma000000000B45D260, Texts(Only(c, FEEDINDEX)), At(ZMR, x))
QX_SUM_S(Sigma000000000B45D2A0, Texts(FEEDINDEX.v()), At(ZR, x))
QX_SUM_S(Sigma000000000B45D6A0, Texts(ASSAYNAMES.v()), Product(At(ZMR, x), OfBlock(ASSAYS, &QX_ASSAY::ZMN, x, c)))
QX_SUM_S(Sigma000000000B45D960, Texts(Components(*this)), At(Z, x))
QX_SUM_S(Sigma000000000B45DCE0, Texts(ASSAYNAMES.v()), Product(At(ZR, x), OfBlock(ASSAYS, &QX_ASSAY::ZN, x, c)))
QX_SUM_S(Sigma000000000B45DD20, Texts(BLENDNAMES.v()), Product(At(ZR, x), OfBlock(BLENDS, &QX_BLEND::ZN, x, c)))
QX_SUM_S(Sigma000000000B45E360, Texts(BLENDNAMES.v()), Product(At(ZMR, x), OfBlock(BLENDS, &QX_BLEND::ZMN, x, c)))
QX_SUM_S(Sigma000000000B45E7E0, Texts(ASSAYNAMES.v()), Product(At(ZVLSTDR, x), OfBlock(ASSAYS, &QX_ASSAY::ZVLSTDN, x, c)))
QX_SUM_S(Sigma000000000B45E9A0, Texts(FEEDINDEX.v()), At(ZMR, x))
QX_SUM_S(Sigma000000000B45EA60, Texts(Only(c, FEEDINDEX)), At(ZVLSTDR, x))
QX_SUM_S(Sigma000000000B45EAE0, Texts(BLENDNAMES.v()), Product(At(ZVLSTDR, x), OfBlock(BLENDS, &QX_BLEND::ZVLSTDN, x, c)))
QX_SUM_S(Sigma000000000B45ECA0, Texts(Components(*this)), At(ZM, x))
QX_SUM_S(Sigma000000000B45F420, Texts(BLENDNAMES.v()), Product(At(FCR, x), OfBlock(BLENDS, &QX_BLEND::ZN, x, c)))
QX_SUM_S(Sigma000000000B45F4A0, Texts(Components(*this)), At(FC, x))
QX_SUM_S(Sigma000000000B45F5A0, Texts(FEEDINDEX.v()), At(FCR, x))
QX_SUM_S(Sigma000000000B45F660, Texts(FEEDINDEX1.v()), At(ZVLSTD, x))
QX_SUM_S(Sigma000000000B45F8A0, Texts(Only(c, FEEDINDEX)), At(FCR, x))
QX_SUM_S(Sigma000000000B45FB60, Texts(FEEDINDEX.v()), At(ZVLSTDR, x))
QX_SUM_S(Sigma000000000B45FDA0, Texts(ASSAYNAMES.v()), Product(At(FCR, x), OfBlock(ASSAYS, &QX_ASSAY::ZN, x, c)))
QX_SUM(Sigma000000000B460260, Texts(Components(*this)), At(FCN, x))
QX_SUM_S(Sigma000000000B4602A0, Texts(ASSAYNAMES.v()), Product(At(FCR, x), OfBlock(ASSAYS, &QX_ASSAY::ZN, x, c)))
QX_SUM_S(Sigma000000000B460420, Texts(BLENDNAMES.v()), Product(At(FCR, x), OfBlock(BLENDS, &QX_BLEND::ZN, x, c)))
QX_SUM_S(Sigma000000000B4607A0, Texts(Only(c, FEEDINDEX)), At(FMCR, x))
QX_SUM_S(Sigma000000000B460DE0, Texts(Only(c, FEEDINDEX)), At(FCR, x))
QX_SUM_S(Sigma000000000B461860, Texts(ASSAYNAMES.v()), Product(At(FMCR, x), OfBlock(ASSAYS, &QX_ASSAY::ZMN, x, c)))
QX_SUM_S(Sigma000000000B461A60, Texts(Only(c, FEEDINDEX)), At(FMCR, x))
QX_SUM_S(Sigma000000000B461AE0, Texts(FEEDINDEX.v()), At(FMCR, x))
QX_SUM_S(Sigma000000000B461CA0, Texts(BLENDNAMES.v()), Product(At(FMCR, x), OfBlock(BLENDS, &QX_BLEND::ZMN, x, c)))
QX_SUM_S(Sigma000000000B461D20, Texts(ASSAYNAMES.v()), Product(At(FMCR, x), OfBlock(ASSAYS, &QX_ASSAY::ZMN, x, c)))
QX_SUM_S(Sigma000000000B4620E0, Texts(Components(*this)), At(FMC, x))
QX_SUM(Sigma000000000B4624A0, Texts(Components(*this)), At(FMCN, x))
QX_SUM_S(Sigma000000000B462520, Texts(Only(c, FEEDINDEX)), At(FVLSTDCR, x))
QX_SUM_S(Sigma000000000B4625A0, Texts(BLENDNAMES.v()), Product(At(FMCR, x), OfBlock(BLENDS, &QX_BLEND::ZMN, x, c)))
QX_SUM_S(Sigma000000000B462820, Texts(ASSAYNAMES.v()), Product(At(FVLSTDCR, x), OfBlock(ASSAYS, &QX_ASSAY::ZVLSTDN, x, c)))
QX_SUM_S(Sigma000000000B4629A0, Texts(BLENDNAMES.v()), Product(At(FVLSTDCR, x), OfBlock(BLENDS, &QX_BLEND::ZVLSTDN, x, c)))
QX_SUM_S(Sigma000000000B463520, Texts(ASSAYNAMES.v()), Product(At(FVLSTDCR, x), OfBlock(ASSAYS, &QX_ASSAY::ZVLSTDN, x, c)))
QX_SUM_S(Sigma000000000B463720, Texts(Only(c, FEEDINDEX)), At(FVLSTDCR, x))
QX_SUM_S(Sigma000000000B463820, Texts(FEEDINDEX1.v()), At(FVLSTDC, x))
QX_SUM_S(Sigma000000000B463C60, Texts(FEEDINDEX.v()), At(FVLSTDCR, x))
QX_SUM_S(Sigma000000000B463D60, Texts(BLENDNAMES.v()), Product(At(FVLSTDCR, x), OfBlock(BLENDS, &QX_BLEND::ZVLSTDN, x, c)))
QX_SUM(Sigma000000000B464720, Texts(Components(IN_F)), At(IN_F.Z, x))
QX_SUM(Sigma000000000B464AE0, Texts(Both(List(*this), List(IN_F))), Product(At(MWC, x), At(IN_F.Z, x)))
QX_SUM(Sigma000000000B464B60, Texts(FEEDINDEX1.v()), At(FVLSTDCN, x))
QX_SUM(Sigma000000000B4D5230, Ints(SITES.v()), At(IN_F.POLSITE, x, "SSMOM"))
QX_SUM(Sigma000000000B4D5DF0, Ints(SITES.v()), At(IN_F.POLSITE, x, "SZMOM"))
QX_SUM_S(Sigma000000000B4D5F30, Ints(SITES.v()), At(IN_F.POLSITESEG, c.v(), x, "SSFLOW"))
QX_SUM(Sigma000000000B4EEB70, Ints(SITES.v()), At(SSMOM, x))
QX_SUM(Sigma000000000B4EEBB0, Ints(SITES.v()), At(IN_F.POLSITE, x, "SZMOM"))
QX_SUM_S(Sigma000000000B4EEDB0, Pairs(SEGMENTS, SITES), At(IN_F.POLSITESEG, x, j, "SSFLOW"))
QX_SUM_S(Sigma000000000B4EF0F0, Ints(SITES.v()), At(IN_F.POLSITESEG, c.v(), x, "SSFLOW"))
QX_SUM(Sigma000000000B4EF430, Ints(SITES.v()), At(IN_F.POLSITE, x, "SSMOM"))
QX_SUM(Sigma000000000B4EF9B0, Pairs(SEGMENTS, SITES), At(IN_F.POLSITESEG, x, j, "SSFLOW"))
QX_SUM(Sigma000000000B4EFA30, Ints(SITES.v()), At(STMOM, x))
QX_SUM(Sigma000000000B4EFC70, Ints(SITES.v()), At(IN_F.POLSITE, x, "SSMOM"))
QX_SUM(Sigma000000000B4EFF70, Ints(SITES.v()), At(IN_F.POLSITE, x, "STMOM"))
QX_SUM(Sigma000000000B4F05B0, Ints(SITES.v()), At(IN_F.POLSITE, x, "SSCB"))
QX_SUM(Sigma000000000B4F0630, Pairs(SEGMENTS, SITES), At(IN_F.POLSITESEG, x, j, "SSFLOW"))
QX_SUM(Sigma000000000B4F08B0, Ints(SITES.v()), At(IN_F.POLSITE, x, "SLCB"))
QX_SUM(Sigma000000000B4F0D30, Ints(SITES.v()), At(SSCB, x))
QX_SUM(Sigma000000000B4F1030, Ints(SITES.v()), At(SLCB, x))
QX_SUM(Sigma000000000B4F1130, Pairs(SEGMENTS, SITES), At(IN_F.POLSITESEG, x, j, "SSFLOW"))
QX_SUM(Sigma000000000B4F1430, Ints(SITES.v()), At(SATFLOW, x))
QX_SUM(Sigma000000000B4F14B0, Ints(SITES.v()), At(IN_F.POLSITE, x, "SATFLOW"))
QX_SUM(Sigma000000000B4F18B0, Ints(SITES.v()), At(LSSMOM, x))
QX_SUM(Sigma000000000B4F1D30, Pairs(SEGMENTS, SITES), At(IN_F.POLSITESEG, x, j, "SSFLOW"))
QX_SUM_I(Sigma000000000B4F27F0, Texts(SEGMENTS.v()), Product(At(LSSFRAC, x, k.v()), At(MWSEGS, x)))
QX_SUM_I(Sigma000000000B4F2D70, Texts(SEGMENTS.v()), At(LSEFLOW, x, k.v()))
QX_SUM_I(Sigma000000000B4F2DB0, Texts(SEGMENTS.v()), At(LSSFLOW, x, k.v()))
QX_SUM_I(Sigma000000000B4F3870, Texts(SEGMENTS.v()), Product(At(ASSFRAC, x, k.v()), At(MWSEGS, x)))
QX_SUM_I(Sigma000000000B4F3A70, Texts(SEGMENTS.v()), At(ASSFLOW, x, k.v()))
QX_SUM_I(Sigma000000000B4F3E70, Texts(SEGMENTS.v()), At(ASEFLOW, x, k.v()))
QX_SUM_I(Sigma000000000B4F44B0, Texts(SEGMENTS.v()), At(DSEFLOW, x, k.v()))
QX_SUM_I(Sigma000000000B4F44F0, Texts(SEGMENTS.v()), At(DSSFLOW, x, k.v()))
QX_SUM_I(Sigma000000000B4F46F0, Texts(SEGMENTS.v()), Product(At(DSSFRAC, x, k.v()), At(MWSEGS, x)))

#undef QX_SUM_BODY
#undef QX_SUM
#undef QX_SUM_S
#undef QX_SUM_I
#undef QX_SUM_IS
