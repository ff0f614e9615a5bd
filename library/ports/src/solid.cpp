#include "tessel/ports/solid.h"

#include "tessel/ports/values.h"

QX_CONTAINER_DEFINE(QX_SOLIDPORT, "Port", "SOLIDPORT", QX_SOLIDPORT_MEMBERS)

using tessel::frame::Find;
using tessel::frame::Is;
using tessel::ports::kCountOutOfRange;

namespace {

// The intervals size INTERVALS1, one more bound than intervals, which holds at most a count's bound.
constexpr int32_t kMostIntervals = tessel::kMaxCount - 1;

const QX_SetValue& Option(QX_COMPONENTLISTNAME& list, const char* name) { return list.Options()(name).v(); }

// An option's set as far as it names components of the list; the option itself stays as it is.
QX_StrSetValue ComponentsOf(QX_COMPONENTLISTNAME& list, const char* option) {
    QX_StrSetValue set(Option(list, option));
    set *= static_cast<QX_STRINGSET&>(list).v();
    return set;
}

}  // namespace

void QX_SOLIDPORT::IndexSets(tessel::frame::Assigner& a) {
    static const QX_StrSetValue kProximate("ASH\"FC\"MOISTURE\"VM\"");
    static const QX_StrSetValue kUltimate("ASH\"CARBON\"CHLORINE\"HYDROGEN\"NITROGEN\"OXYGEN\"SULFUR\"");
    static const QX_StrSetValue kSulfur("ORGANIC\"PYRITIC\"SULFATE\"");
    static const QX_StrSetValue kElements(
        "ELEM1\"ELEM10\"ELEM11\"ELEM12\"ELEM13\"ELEM14\"ELEM15\"ELEM16\"ELEM17\"ELEM18\"ELEM19\"ELEM2\"ELEM20\""
        "ELEM3\"ELEM4\"ELEM5\"ELEM6\"ELEM7\"ELEM8\"ELEM9\"");
    QX_COMPONENTLISTNAME& list = m_ComponentList;
    a.indexSet(1, QX_CAUSR1_SET1, ComponentsOf(list, "CAUSR1"));
    a.indexSet(2, QX_CAUSR2_SET1, ComponentsOf(list, "CAUSR2"));
    a.indexSet(3, QX_CAUSR3_SET1, ComponentsOf(list, "CAUSR3"));
    a.indexSet(4, QX_CAUSR4_SET1, ComponentsOf(list, "CAUSR4"));
    a.indexSet(5, QX_CAUSR5_SET1, ComponentsOf(list, "CAUSR5"));
    a.indexSet(6, QX_CAUSRA_SET1, ComponentsOf(list, "CAUSRA"));
    a.indexSet(7, QX_CAUSRB_SET1, ComponentsOf(list, "CAUSRB"));
    a.indexSet(8, QX_CAUSRC_SET1, ComponentsOf(list, "CAUSRC"));
    a.indexSet(9, QX_CAUSRD_SET1, ComponentsOf(list, "CAUSRD"));
    a.indexSet(10, QX_CAUSRE_SET1, ComponentsOf(list, "CAUSRE"));
    a.indexSet(11, QX_CACLASS0_SET1, ComponentsOf(list, "CACLASS0"));
    a.indexSet(12, QX_PROXANAL_SET1, ComponentsOf(list, "PROXANAL"));
    a.indexSet(13, QX_PROXANAL_SET2, kProximate);
    a.indexSet(14, QX_ULTANAL_SET1, ComponentsOf(list, "ULTANAL"));
    a.indexSet(15, QX_ULTANAL_SET2, kUltimate);
    a.indexSet(16, QX_SULFANAL_SET1, ComponentsOf(list, "SULFANAL"));
    a.indexSet(17, QX_SULFANAL_SET2, kSulfur);
    a.indexSet(18, QX_GENANAL_SET1, ComponentsOf(list, "GENANAL"));
    a.indexSet(19, QX_GENANAL_SET2, kElements);
}

void QX_SOLIDPORT::Assignments(tessel::frame::Assigner& a) {
    static const QX_StrSetValue kAttributeElements(
        "ELEM1\"ELEM10\"ELEM2\"ELEM3\"ELEM4\"ELEM5\"ELEM6\"ELEM7\"ELEM8\"ELEM9\"");
    QX_COMPONENTLISTNAME& list = m_ComponentList;
    a.set(20, SUBSTREAMNAME.VALID(), Option(list, "SUBSTREAM-NAMES"));

    const QX_SetValue& components = static_cast<QX_STRINGSET&>(list).v();
    for (QX_StringSetIter c(components); c.Next();) {
        if (auto* z = Find<QX_MASSFRACTION>(ZM, c.v())) a.set(21, *z, 1.0 / SetSizeOf(components));
    }

    const KWValue psdName = KWValue::OfText(ValueAsText(Option(list, QX_Concat(SUBSTREAMNAME.v(), "_PSDNAME").String())));
    a.set(22, PSDNAME, psdName.String());
    a.set(23, NINTERVALS, int32_t(0));
    const bool named = !Is(PSDNAME.v(), "");
    if (named) {
        // A count the port cannot build is refused, not taken: the port stays without intervals.
        const int n = ValueAsInt(Option(list, QX_Concat(PSDNAME.v(), "_INTERVALS").String()));
        if (n >= 0 && n <= kMostIntervals) a.set(24, NINTERVALS, int32_t(n));
        else tessel::CheckedCount(a, "the PSD's intervals", n, tessel::kCountOutOfRange, kMostIntervals);
    }
    // The parameter may hold a value the user fixed: it is checked as it stands.
    const int32_t count = tessel::CheckedCount(a, "NINTERVALS", NINTERVALS.v(), tessel::kCountOutOfRange, kMostIntervals);
    a.set(25, INTERVALS, QX_IntSetValue(1, count));
    a.set(26, INTERVALS1, QX_IntSetValue(1, count + 1));

    // Elements the next SetDims makes are reached in the next round.
    for (QX_IntegerSetIter i(INTERVALS1.v()); i.Next();) {
        if (auto* size = Find<QX_LENGTHPARAMETER>(SIZES, i.v())) a.set(27, size->LOWER(), int32_t(0));
    }
    for (QX_IntegerSetIter i(INTERVALS1.v()); i.Next();) {
        if (auto* size = Find<QX_LENGTHPARAMETER>(SIZES, i.v())) a.set(28, size->UPPER(), int32_t(10));
    }
    if (named) {
        const KWValue prefix = QX_Concat(PSDNAME.v(), "_SIZEOFINTERVAL_");
        for (QX_IntegerSetIter i(INTERVALS1.v()); i.Next();) {
            auto* size = Find<QX_LENGTHPARAMETER>(SIZES, i.v());
            if (!size) continue;
            const KWValue number = KWValue::OfText(IntToText(i.v()));
            a.set(29, *size, ValueAsReal(Option(list, QX_Concat(prefix.String(), number.String()).String())));
        }
    }
    a.set(30, CAUSRELEMENTS, kAttributeElements);
}
