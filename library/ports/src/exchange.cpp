#include "tessel/ports/exchange.h"

#include "tessel/ports/values.h"

using tessel::frame::Find;

QX_CONTAINER_DEFINE(QX_TVPORT, "Port", "TVPORT", QX_TVPORT_MEMBERS)

namespace {

// The PSD intervals of one substream kind: the product of the PSD count and the interval count,
// taken in 64 bits; a product the port cannot build, or a negative factor, is refused and gives none.
int32_t PsdIntervals(int32_t psd, int32_t intervals, tessel::frame::Assigner& a) {
    const int64_t n = int64_t(psd) * int64_t(intervals);
    if (psd < 0 || intervals < 0) return tessel::CheckedCount(a, "a PSD count or interval count", psd < 0 ? psd : intervals);
    return tessel::CheckedCount(a, "the number of PSD intervals", n);
}

}  // namespace

void QX_TVPORT::IndexSets(tessel::frame::Assigner& a) {
    if (a.pass() == 0) {
        // The globals' defaults, once per call before the passes.
        static const QX_StrSetValue kNone(nullptr);
        static const QX_StrSetValue kAttributeElements(
            "ELEM1\"ELEM10\"ELEM2\"ELEM3\"ELEM4\"ELEM5\"ELEM6\"ELEM7\"ELEM8\"ELEM9\"");
        static const QX_StrSetValue kElements(
            "ELEM1\"ELEM10\"ELEM11\"ELEM12\"ELEM13\"ELEM14\"ELEM15\"ELEM16\"ELEM17\"ELEM18\"ELEM19\"ELEM2\"ELEM20\""
            "ELEM3\"ELEM4\"ELEM5\"ELEM6\"ELEM7\"ELEM8\"ELEM9\"");
        static const QX_StrSetValue kProximate("ASH\"FC\"MOISTURE\"VM\"");
        static const QX_StrSetValue kSulfur("ORGANIC\"PYRITIC\"SULFATE\"");
        static const QX_StrSetValue kUltimate("ASH\"CARBON\"CHLORINE\"HYDROGEN\"NITROGEN\"OXYGEN\"SULFUR\"");
        a.set(1, *CAUSR1COMPS, kNone);
        a.set(2, *CAUSR2COMPS, kNone);
        a.set(3, *CAUSR3COMPS, kNone);
        a.set(4, *CAUSR4COMPS, kNone);
        a.set(5, *CAUSR5COMPS, kNone);
        a.set(6, *CAUSRACOMPS, kNone);
        a.set(7, *CAUSRATTS, kAttributeElements);
        a.set(8, *CAUSRBCOMPS, kNone);
        a.set(9, *CAUSRCCOMPS, kNone);
        a.set(10, *CAUSRDCOMPS, kNone);
        a.set(11, *CAUSRECOMPS, kNone);
        a.set(12, *GENANALATTS, kElements);
        a.set(13, *GENANALCOMPS, kNone);
        a.set(14, *NINTERVALSCI, int32_t(10));
        a.set(15, *NINTERVALSNC, int32_t(10));
        a.set(16, *PROXANALATTS, kProximate);
        a.set(17, *PROXANALCOMPS, kNone);
        a.set(18, *SULFANALATTS, kSulfur);
        a.set(19, *SULFANALCOMPS, kNone);
        a.set(20, *ULTANALATTS, kUltimate);
        a.set(21, *ULTANALCOMPS, kNone);
    }
    a.indexSet(22, QX_PSD_NC_SET2, QX_IntSetValue(1, PsdIntervals(PSDNC.v(), (*NINTERVALSNC).v(), a)));
    a.indexSet(23, QX_PSD_CI_SET2, QX_IntSetValue(1, PsdIntervals(PSDCI.v(), (*NINTERVALSCI).v(), a)));
}

namespace {

// One substream kind's starting values: temperature bounds, composition 1/n over its component
// list, PSD weights 1/intervals. Elements the next SetDims makes are reached in the next round.
template <class Port, class Temperatures, class Composition, class Psd>
void StartSubstreams(Port& port, tessel::frame::Assigner& a, int32_t first, const QX_INTEGERSET& substreams,
                     Temperatures& t, Composition& z, QX_COMPONENTLISTNAME& list, Psd& psd, int32_t psdCount,
                     int32_t intervals) {
    for (QX_IntegerSetIter i(substreams.v()); i.Next();) {
        if (auto* ti = Find<QX_REALVARIABLE>(t, i.v())) a.set(first, ti->UPPER(), (*port.T_MAX).v());
    }
    for (QX_IntegerSetIter i(substreams.v()); i.Next();) {
        if (auto* ti = Find<QX_REALVARIABLE>(t, i.v())) a.set(first + 1, ti->LOWER(), (*port.T_MIN).v());
    }
    const QX_SetValue& components = list.Components().v();
    for (QX_IntegerSetIter i(substreams.v()); i.Next();) {
        for (QX_StringSetIter c(components); c.Next();) {
            if (QX_Type* zic = z.Find(i.v(), c.v()))
                a.set(first + 2, *zic, 1.0 / SetSizeOf(components));
        }
    }
    const int32_t n = PsdIntervals(psdCount, intervals, a);
    for (QX_IntegerSetIter i(substreams.v()); i.Next();) {
        for (QX_IntegerSetIter k(QX_IntSetValue(1, n)); k.Next();) {
            if (QX_Type* w = psd.Find(i.v(), k.v())) a.set(first + 3, *w, 1.0 / intervals);
        }
    }
}

}  // namespace

void QX_TVPORT::Assignments(tessel::frame::Assigner& a) {
    StartSubstreams(*this, a, 24, NCSOLID, T_NC, ZM_NC, NCSOLIDS, PSD_NC, PSDNC.v(), (*NINTERVALSNC).v());
    StartSubstreams(*this, a, 28, CISOLID, T_CI, Z_CI, CISOLIDS, PSD_CI, PSDCI.v(), (*NINTERVALSCI).v());
}
