// From inlet to outlet: the pass-through, tear and cut equations, the sensor tie and the solid
// substreams.
#include "material_common.h"
#include "tessel/procedures/density.h"
#include "tessel/procedures/enthalpy.h"
#include "tessel/procedures/utility.h"
#include "tessel/properties/common.h"

using tessel::frame::EquationWriter;
using tessel::frame::Over;
using tessel::frame::Statement;
using namespace tessel::streams;
using R = QX_MATERIALSTREAM::Statements;

namespace {

// Outlet minus inlet, when both elements exist; an element a port's arrays lack gets no equation,
// in both passes alike.
void Tie(EquationWriter& e, const Statement& row, QX_Type* out, QX_Type* in) {
    using namespace tessel::expr;
    if (out && in) e.eq(row, static_cast<QX_VarParam&>(*out) - static_cast<QX_VarParam&>(*in));
}

// The PSD intervals of a port, 1 to its PSD count times the simulation's interval count, taken in 64
// bits: a product the port cannot build has no elements there, so it ties none.
QX_IntSetValue Intervals(int32_t psd, int32_t intervals) {
    const int64_t n = int64_t(psd) * int64_t(intervals);
    return QX_IntSetValue(1, n > 0 && tessel::ports::CountInRange(n) ? int32_t(n) : 0);
}


using Attributes = QX_ARRAY_ISS<QX_COMPONENTATTRIBUTE, QX_COMPONENTATTRIBUTE>;

// An attribute array of substream 1 as a procedure argument: sized by its components and elements,
// the components varying fastest. An element the array lacks fails the pass rather than being read.
struct AttributeArgument {
    Attributes& array;
    const QX_SetValue& components;
    const QX_SetValue& elements;
};
void Pass(QX_DynamicProcExtensions& a, EquationWriter& e, const AttributeArgument& arg) {
    a.Argument();
    a.SetDimensionSize(SetSizeOf(arg.components));
    a.SetDimensionSize(SetSizeOf(arg.elements));
    QX_StringSetIter c(arg.components);
    for (QX_StringSetIter d(arg.elements); d.Next();) {
        c.Reset();
        while (c.Next()) {
            QX_Type* element = arg.array.Find(1, e.val(c), e.val(d));
            if (element) a.Element(static_cast<QX_VarParam&>(*element));
            else e.fail(tessel::ports::kUnresolvedReference);
        }
    }
}

// The composition of substream 1 over a component list, as a procedure argument.
template <class Array>
auto Substream(Array& array, const QX_SetValue& components) {
    return tessel::frame::Elements{components, [&array](const char* c) { return array.Find(1, c); }};
}

// A statement tying an attribute array of the ports over its components and elements, simulation
// globals of the stream.
struct AttributeRow {
    const Statement& row;
    Attributes QX_TVPORT::*array;
    QX_Global<QX_STRINGSET> QX_MATERIALSTREAM::*components;
    QX_Global<QX_STRINGSET> QX_MATERIALSTREAM::*elements;
};

}  // namespace

// Without a mixed substream: the outlet repeats the inlet, at the stream's pressure, without slip.
void QX_MATERIALSTREAM::ShortPassThrough(EquationWriter& e) {
    using namespace tessel::expr;
    e.eq(R::ShortAV, OUT_P.AV - IN_F.AV);
    e.eq(R::ShortF, OUT_P.F - IN_F.F);
    e.eq(R::ShortT, OUT_P.T - IN_F.T);
    e.eq(R::ShortP, OUT_P.P - IN_F.P);
    e.eq(R::ShortStreamP, OUT_P.P - P);
    e.forEach<QX_StringSetIter>(Common(ComponentsOf(OUT_P, e), ComponentsOf(IN_F, e)), [&](QX_StringSetIter& c) {
        Tie(e, R::ShortZ, OUT_P.Z.Find(e.val(c)), IN_F.Z.Find(e.val(c)));
    });
    e.eq(R::ShortH, OUT_P.H - IN_F.H);
    e.eq(R::ShortV, OUT_P.V - IN_F.V);
    e.eq(R::ShortSlip, -1.0 + OUT_P.SLIP);
}

// With a mixed substream: reverse flow ties both directions; otherwise PASSTHROUGH and TEARSTREAM
// choose the plain tie, the tear's copies or the cut's differences.
void QX_MATERIALSTREAM::PassThrough(EquationWriter& e) {
    using namespace tessel::expr;
    auto components = [&](const Statement& row, auto& out, auto& in) {
        e.forEach<QX_StringSetIter>(Common(ComponentsOf(OUT_P, e), ComponentsOf(IN_F, e)), [&](QX_StringSetIter& c) {
            Tie(e, row, out.Find(e.val(c)), in.Find(e.val(c)));
        });
    };
    if (ReverseFlow(*this, e)) {
        e.eq(R::ReverseF, OUT_P.F - IN_F.F);
        e.eq(R::ReverseP, OUT_P.P - IN_F.P);
        e.eq(R::ReverseT, OUT_P.T - IN_F.T);
        components(R::ReverseZ, OUT_P.Z, IN_F.Z);
        e.eq(R::ReverseH, OUT_P.H - IN_F.H);
        e.eq(R::ReverseV, OUT_P.V - IN_F.V);
        e.eq(R::ReverseAV, OUT_P.AV - IN_F.AV);
        e.eq(R::ReverseTRev, OUT_P.TREV - IN_F.TREV);
        e.eq(R::ReverseHRev, OUT_P.HREV - IN_F.HREV);
        components(R::ReverseZRev, OUT_P.ZREV, IN_F.ZREV);
        e.eq(R::ReverseAVRev, OUT_P.AVREV - IN_F.AVREV);
        return;
    }
    const char* passThrough = e.val(PASSTHROUGH);
    if (Is(passThrough, "Normal") && !e.val(TEARSTREAM)) {
        e.eq(R::PassAV, OUT_P.AV - IN_F.AV);
        e.eq(R::PassF, OUT_P.F - IN_F.F);
        e.eq(R::PassT, OUT_P.T - IN_F.T);
        e.eq(R::PassP, OUT_P.P - IN_F.P);
        components(R::PassZ, OUT_P.Z, IN_F.Z);
        e.eq(R::PassH, OUT_P.H - IN_F.H);
        e.eq(R::PassV, OUT_P.V - IN_F.V);
    } else if (Is(passThrough, "Tear_ForwardP") || Is(passThrough, "Tear_ReverseP") || e.val(TEARSTREAM)) {
        // The composition copy takes the components both ports hold, so the two arrays match.
        const QX_StrSetValue common = Common(ComponentsOf(OUT_P, e), ComponentsOf(IN_F, e));
        using Fractions = std::remove_reference_t<decltype(IN_F.Z)>;
        e.call<QXProc_PCOPY1>(R::CopyAV, IN_F.AV, OUT_P.AV);
        e.call<QXProc_PCOPY1>(R::CopyF, IN_F.F, OUT_P.F);
        e.call<QXProc_PCOPY1>(R::CopyT, IN_F.T, OUT_P.T);
        e.call<QXProc_PCOPYZ>(R::CopyZ, Over<Fractions>{IN_F.Z, common},
                              Over<Fractions>{OUT_P.Z, common});
        e.call<QXProc_PCOPY1>(R::CopyH, IN_F.H, OUT_P.H);
        e.call<QXProc_PCOPY1>(R::CopyV, IN_F.V, OUT_P.V);
        if (Is(passThrough, "Tear_ForwardP") || e.val(TEARSTREAM))
            e.call<QXProc_PCOPY1>(R::CopyForwardP, IN_F.P, OUT_P.P);
        else
            e.call<QXProc_PCOPY1>(R::CopyReverseP, OUT_P.P, IN_F.P);
    } else {
        e.eq(R::CutAV, AV_DIFF + (OUT_P.AV - IN_F.AV));
        e.eq(R::CutAVFixed, -1.0 + OUT_P.AV);
        e.eq(R::CutF, F_DIFF + (OUT_P.F - IN_F.F));
        e.eq(R::CutT, T_DIFF + (OUT_P.T - IN_F.T));
        e.eq(R::CutP, P_DIFF + (OUT_P.P - IN_F.P));
        e.forEach<QX_StringSetIter>(Common(ComponentsOf(*this, e), ComponentsOf(OUT_P, e), ComponentsOf(IN_F, e)),
                                    [&](QX_StringSetIter& c) {
                                        const char* k = e.val(c);
                                        auto* diff = Find<QX_VarParam>(Z_DIFF, k);
                                        auto* out = Find<QX_VarParam>(OUT_P.Z, k);
                                        auto* in = Find<QX_VarParam>(IN_F.Z, k);
                                        if (diff && out && in) e.eq(R::CutZ, *diff + (*out - *in));
                                    });
        e.eq(R::CutH, H_DIFF + (OUT_P.H - IN_F.H));
        e.eq(R::CutV, V_DIFF + (OUT_P.V - IN_F.V));
        e.eq(R::CutSlip, SLIP_DIFF + (OUT_P.SLIP - IN_F.SLIP));
    }
}

// A connected stream takes its vapour fraction from an active sensor that computes vapour-liquid
// phase properties.
void QX_MATERIALSTREAM::SensorTie(EquationWriter& e) {
    using namespace tessel::expr;
    if (!Is(e.val(SENSORACTIVE), "Yes") || Open(IN_F, e)) return;
    // The sensor's element comes with the host's next sizing: until then there is nothing to tie.
    QX_STRMSENSOR* sensor = ElementOne(SSENSOR);
    if (!sensor) return;
    if (In(e.val(sensor->VALIDPHASES), "Vapor-Liquid\"Vapor-Liquid-FreeWater\"Vapor-Liquid-Liquid\"") &&
        Is(e.val(sensor->CALCPHASEPROPS), "Yes"))
        e.eq(R::SensorVF, VF - sensor->VF);
}

// The NC and CI substreams pass from inlet to outlet; a feed's outlet takes its substreams' enthalpy
// and density from the property routines instead.
void QX_MATERIALSTREAM::SolidSubstreams(EquationWriter& e) {
    using namespace tessel::expr;
    if (!Is(e.val(SOLIDSPRESENT), "Yes")) return;
    const bool open = Open(IN_F, e);
    auto each = [&](const QX_SetValue& set, auto&& body) {
        e.forEach<QX_IntegerSetIter>(set, [&](QX_IntegerSetIter& i) { body(e.val(i)); });
    };
    // An attribute array copied from inlet to outlet over (i, c, d), each statement over every i.
    auto attributeTies = [&](const AttributeRow& r, const QX_SetValue& substreams) {
        QX_STRINGSET &components = *(this->*r.components), &elements = *(this->*r.elements);
        each(substreams, [&](int i) {
            e.forEach<QX_StringSetIter>(e.val(components), [&](QX_StringSetIter& c) {
                e.forEach<QX_StringSetIter>(e.val(elements), [&](QX_StringSetIter& d) {
                    const char *key = e.val(c), *element = e.val(d);
                    Tie(e, r.row, (OUT_P.*r.array).Find(i, key, element), (IN_F.*r.array).Find(i, key, element));
                });
            });
        });
    };

    if (!Empty(e.val(NCSOLID))) {
        // The routines read substream 1 of both ports: without it at either there is nothing to call.
        if (open && IN_F.T_NC.Find(1) && OUT_P.HM_NC.Find(1)) {
            auto& t = static_cast<QX_VarParam&>(*IN_F.T_NC.Find(1));
            const auto z = Substream(OUT_P.ZM_NC, e.val(OUT_P.NCSOLIDS.Components()));
            auto attributes = [&](Attributes& array, QX_Global<QX_STRINGSET>& components,
                                  QX_Global<QX_STRINGSET>& elements) {
                return AttributeArgument{array, e.val(*components), e.val(*elements)};
            };
            const AttributeArgument prox = attributes(OUT_P.PROXANAL, PROXANALCOMPS, PROXANALATTS);
            const AttributeArgument ult = attributes(OUT_P.ULTANAL, ULTANALCOMPS, ULTANALATTS);
            const AttributeArgument sulf = attributes(OUT_P.SULFANAL, SULFANALCOMPS, SULFANALATTS);
            const AttributeArgument gen = attributes(OUT_P.GENANAL, GENANALCOMPS, GENANALATTS);
            e.call<QXProc_PENTH_MASS_NCSOLID>(R::NcEnthalpy, &NCSOLIDS, t, P, z, prox, ult, sulf,
                                              gen, static_cast<QX_VarParam&>(*OUT_P.HM_NC.Find(1)));
            e.call<QXProc_PDENS_MASS_NCSOLID>(R::NcDensity, &NCSOLIDS, t, P, z, prox, ult, sulf,
                                              gen, RHOM_NC);
        }
        if (open) {
            each(e.val(OUT_P.NCSOLID), [&](int i) {
                if (QX_Type* v = OUT_P.VM_NC.Find(i))
                    e.eq(R::NcVolume, static_cast<QX_VarParam&>(*v) - 0.001 / RHOM_NC);
            });
        }
        const QX_SetValue substreams = Common(e.val(OUT_P.NCSOLID), e.val(IN_F.NCSOLID));
        if (!open) {
            each(substreams, [&](int i) { Tie(e, R::NcEnthalpyTie, OUT_P.HM_NC.Find(i), IN_F.HM_NC.Find(i)); });
            each(substreams, [&](int i) { Tie(e, R::NcVolumeTie, OUT_P.VM_NC.Find(i), IN_F.VM_NC.Find(i)); });
        }
        each(substreams, [&](int i) { Tie(e, R::NcFlow, OUT_P.FM_NC.Find(i), IN_F.FM_NC.Find(i)); });
        each(substreams, [&](int i) { Tie(e, R::NcT, OUT_P.T_NC.Find(i), IN_F.T_NC.Find(i)); });
        each(substreams, [&](int i) {
            e.forEach<QX_StringSetIter>(
                Common(e.val(OUT_P.NCSOLIDS.Components()), e.val(IN_F.NCSOLIDS.Components())),
                [&](QX_StringSetIter& c) {
                    Tie(e, R::NcZ, OUT_P.ZM_NC.Find(i, e.val(c)), IN_F.ZM_NC.Find(i, e.val(c)));
                });
        });
        each(substreams, [&](int i) {
            const int32_t n = e.val(*NINTERVALSNC);
            each(Common(Intervals(e.val(OUT_P.PSDNC), n), Intervals(e.val(IN_F.PSDNC), n)),
                 [&](int j) { Tie(e, R::NcPsd, OUT_P.PSD_NC.Find(i, j), IN_F.PSD_NC.Find(i, j)); });
        });
        // The ties take the analyses in this order, the calls above in theirs.
        static constexpr AttributeRow kAnalyses[] = {
            {R::NcProximate, &QX_TVPORT::PROXANAL, &QX_MATERIALSTREAM::PROXANALCOMPS, &QX_MATERIALSTREAM::PROXANALATTS},
            {R::NcUltimate, &QX_TVPORT::ULTANAL, &QX_MATERIALSTREAM::ULTANALCOMPS, &QX_MATERIALSTREAM::ULTANALATTS},
            {R::NcGeneric, &QX_TVPORT::GENANAL, &QX_MATERIALSTREAM::GENANALCOMPS, &QX_MATERIALSTREAM::GENANALATTS},
            {R::NcSulfur, &QX_TVPORT::SULFANAL, &QX_MATERIALSTREAM::SULFANALCOMPS, &QX_MATERIALSTREAM::SULFANALATTS},
        };
        for (const AttributeRow& r : kAnalyses) attributeTies(r, substreams);
    }

    if (!Empty(e.val(CISOLID))) {
        if (open && IN_F.T_CI.Find(1) && OUT_P.H_CI.Find(1)) {
            auto& t = static_cast<QX_VarParam&>(*IN_F.T_CI.Find(1));
            const auto z = Substream(OUT_P.Z_CI, e.val(OUT_P.CISOLIDS.Components()));
            e.call<QXProc_PENTH_MOL_CISOL>(R::CiEnthalpy, &CISOLIDS, t, P, z,
                                           static_cast<QX_VarParam&>(*OUT_P.H_CI.Find(1)));
            e.call<QXProc_PDENS_MOL_CISOL>(R::CiDensity, &CISOLIDS, t, P, z, RHO_CI);
        }
        if (open) {
            each(e.val(OUT_P.CISOLID), [&](int i) {
                if (QX_Type* v = OUT_P.V_CI.Find(i))
                    e.eq(R::CiVolume, static_cast<QX_VarParam&>(*v) - 1 / RHO_CI);
            });
        }
        const QX_SetValue substreams = Common(e.val(OUT_P.CISOLID), e.val(IN_F.CISOLID));
        if (!open) {
            each(substreams, [&](int i) { Tie(e, R::CiEnthalpyTie, OUT_P.H_CI.Find(i), IN_F.H_CI.Find(i)); });
            each(substreams, [&](int i) { Tie(e, R::CiVolumeTie, OUT_P.V_CI.Find(i), IN_F.V_CI.Find(i)); });
        }
        each(substreams, [&](int i) { Tie(e, R::CiFlow, OUT_P.F_CI.Find(i), IN_F.F_CI.Find(i)); });
        each(substreams, [&](int i) { Tie(e, R::CiT, OUT_P.T_CI.Find(i), IN_F.T_CI.Find(i)); });
        each(substreams, [&](int i) {
            e.forEach<QX_StringSetIter>(
                Common(e.val(OUT_P.CISOLIDS.Components()), e.val(IN_F.CISOLIDS.Components())),
                [&](QX_StringSetIter& c) {
                    Tie(e, R::CiZ, OUT_P.Z_CI.Find(i, e.val(c)), IN_F.Z_CI.Find(i, e.val(c)));
                });
        });
        each(substreams, [&](int i) {
            const int32_t n = e.val(*NINTERVALSCI);
            each(Common(Intervals(e.val(OUT_P.PSDCI), n), Intervals(e.val(IN_F.PSDCI), n)),
                 [&](int j) { Tie(e, R::CiPsd, OUT_P.PSD_CI.Find(i, j), IN_F.PSD_CI.Find(i, j)); });
        });
        static constexpr AttributeRow kAttributes[] = {
            {R::CiUser1, &QX_TVPORT::CAUSR1, &QX_MATERIALSTREAM::CAUSR1COMPS, &QX_MATERIALSTREAM::CAUSRATTS},
            {R::CiUser2, &QX_TVPORT::CAUSR2, &QX_MATERIALSTREAM::CAUSR2COMPS, &QX_MATERIALSTREAM::CAUSRATTS},
            {R::CiUser3, &QX_TVPORT::CAUSR3, &QX_MATERIALSTREAM::CAUSR3COMPS, &QX_MATERIALSTREAM::CAUSRATTS},
            {R::CiUser4, &QX_TVPORT::CAUSR4, &QX_MATERIALSTREAM::CAUSR4COMPS, &QX_MATERIALSTREAM::CAUSRATTS},
            {R::CiUser5, &QX_TVPORT::CAUSR5, &QX_MATERIALSTREAM::CAUSR5COMPS, &QX_MATERIALSTREAM::CAUSRATTS},
            {R::CiUserA, &QX_TVPORT::CAUSRA, &QX_MATERIALSTREAM::CAUSRACOMPS, &QX_MATERIALSTREAM::CAUSRATTS},
            {R::CiUserB, &QX_TVPORT::CAUSRB, &QX_MATERIALSTREAM::CAUSRBCOMPS, &QX_MATERIALSTREAM::CAUSRATTS},
            {R::CiUserC, &QX_TVPORT::CAUSRC, &QX_MATERIALSTREAM::CAUSRCCOMPS, &QX_MATERIALSTREAM::CAUSRATTS},
            {R::CiUserD, &QX_TVPORT::CAUSRD, &QX_MATERIALSTREAM::CAUSRDCOMPS, &QX_MATERIALSTREAM::CAUSRATTS},
            {R::CiUserE, &QX_TVPORT::CAUSRE, &QX_MATERIALSTREAM::CAUSRECOMPS, &QX_MATERIALSTREAM::CAUSRATTS},
        };
        for (const AttributeRow& r : kAttributes) attributeTies(r, substreams);
    }
}
