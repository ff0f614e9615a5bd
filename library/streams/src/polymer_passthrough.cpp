// From inlet to outlet: the plain tie, the tear's copies or the cut's differences; the stream's state
// from its outlet, its molecular weights and its mass density.
#include "common.h"
#include "tessel/procedures/density.h"
#include "tessel/procedures/utility.h"
#include "tessel/properties/common.h"
#include "tessel/streams/polymer.h"

using tessel::frame::EquationWriter;
using tessel::frame::Over;
using namespace tessel::streams;
using R = QX_POLYMERSTREAM::Statements;

namespace {

// The tear's copy procedures: constructed without a component list, their equations flagged.

// Both elements when both exist; an element a port's arrays lack gets no equation, in both passes alike.
bool Both(QX_Type* a, QX_Type* b) { return a && b; }
QX_VarParam& V(QX_Type* t) { return static_cast<QX_VarParam&>(*t); }

}  // namespace

void QX_POLYMERSTREAM::PassThrough(EquationWriter& e) {
    using namespace tessel::expr;
    const QX_SetValue& own = e.val(static_cast<QX_STRINGSET&>(m_ComponentList));
    const QX_SetValue& inlet = e.val(static_cast<QX_STRINGSET&>(IN_F.m_ComponentList));
    const QX_SetValue& outlet = e.val(static_cast<QX_STRINGSET&>(OUT_P.m_ComponentList));
    const char* passThrough = e.val(PASSTHROUGH);

    if (Is(passThrough, "Normal")) {
        e.eq(R::PassAV, OUT_P.AV - IN_F.AV);
        e.eq(R::PassF, OUT_P.F - IN_F.F);
        e.eq(R::PassT, OUT_P.T - IN_F.T);
        e.eq(R::PassP, OUT_P.P - IN_F.P);
        e.forEach<QX_StringSetIter>(Common(outlet, inlet), [&](QX_StringSetIter& c) {
            QX_Type *out = OUT_P.Z.Find(e.val(c)), *in = IN_F.Z.Find(e.val(c));
            if (Both(out, in)) e.eq(R::PassZ, V(out) - V(in));
        });
        e.eq(R::PassH, OUT_P.H - IN_F.H);
        e.eq(R::PassV, OUT_P.V - IN_F.V);
    } else if (Is(passThrough, "Tear_ForwardP") || Is(passThrough, "Tear_ReverseP")) {
        // The composition copy takes the components both ports hold, in the same order, so the copy
        // pairs each outlet element with the inlet element of the same component.
        const QX_StrSetValue common = Common(outlet, inlet);
        using Fractions = std::remove_reference_t<decltype(IN_F.Z)>;
        e.call<QXProc_PCOPY1>(R::CopyAV, IN_F.AV, OUT_P.AV);
        e.call<QXProc_PCOPY1>(R::CopyF, IN_F.F, OUT_P.F);
        e.call<QXProc_PCOPY1>(R::CopyT, IN_F.T, OUT_P.T);
        e.call<QXProc_PCOPYZ>(R::CopyZ, Over<Fractions>{IN_F.Z, common},
                              Over<Fractions>{OUT_P.Z, common});
        e.call<QXProc_PCOPY1>(R::CopyH, IN_F.H, OUT_P.H);
        e.call<QXProc_PCOPY1>(R::CopyV, IN_F.V, OUT_P.V);
        if (Is(passThrough, "Tear_ForwardP")) e.call<QXProc_PCOPY1>(R::CopyForwardP, IN_F.P, OUT_P.P);
        else e.call<QXProc_PCOPY1>(R::CopyReverseP, OUT_P.P, IN_F.P);
    } else {
        e.eq(R::CutAV, AV_DIFF + (OUT_P.AV - IN_F.AV));
        e.eq(R::CutAVFixed, -1.0 + OUT_P.AV);
        e.eq(R::CutF, F_DIFF + (OUT_P.F - IN_F.F));
        e.eq(R::CutT, T_DIFF + (OUT_P.T - IN_F.T));
        e.eq(R::CutP, P_DIFF + (OUT_P.P - IN_F.P));
        e.forEach<QX_StringSetIter>(Common(own, outlet, inlet), [&](QX_StringSetIter& c) {
            const char* k = e.val(c);
            QX_Type *diff = Z_DIFF.Find(k), *out = OUT_P.Z.Find(k), *in = IN_F.Z.Find(k);
            if (diff && out && in) e.eq(R::CutZ, V(diff) + (V(out) - V(in)));
        });
        e.eq(R::CutH, H_DIFF + (OUT_P.H - IN_F.H));
        e.eq(R::CutV, V_DIFF + (OUT_P.V - IN_F.V));
        e.eq(R::CutSlip, SLIP_DIFF + (OUT_P.SLIP - IN_F.SLIP));
    }

    e.eq(R::StreamF, F - OUT_P.F);
    e.eq(R::StreamT, T - OUT_P.T);
    e.eq(R::StreamP, P - OUT_P.P);
    e.forEach<QX_StringSetIter>(Common(own, outlet), [&](QX_StringSetIter& c) {
        QX_Type *z = ZN.Find(e.val(c)), *out = OUT_P.Z.Find(e.val(c));
        if (Both(z, out)) e.eq(R::StreamZ, V(z) - V(out));
    });
    e.eq(R::StreamH, H - OUT_P.H);

    e.call<QXProc_PMOLWEIGHTS>(R::ComponentWeights, &m_ComponentList, Over<decltype(MWC)>{MWC, own});
    e.call<QXProc_PMOLWEIGHT>(R::MixtureWeight, &m_ComponentList, Over<decltype(ZN)>{ZN, own}, MW);
    e.eq(R::MassDensity, RHOM - RHO * MW);
}
