// A connected stream's flows from its composition and total, and the distribution grid's values.
#include "common.h"
#include "equations.h"
#include "tessel/streams/polymer.h"

using tessel::frame::EquationWriter;
using namespace tessel::streams;
using R = QX_POLYMERSTREAM::Statements;

void QX_POLYMERSTREAM::ConnectedInlet(EquationWriter& e) {
    using namespace tessel::expr;
    const QX_SetValue& own = e.val(static_cast<QX_STRINGSET&>(m_ComponentList));
    auto each = [&](auto&& body) {
        e.forEach<QX_StringSetIter>(own, [&](QX_StringSetIter& c) { body(e.val(c)); });
    };
    each([&](const char* c) { e.eq(R::ConnectedMoleFlows, FCN(c) - F * ZN(c)); });
    auto weight = Sum(e, own, [&](const char* k) { return ZN(k) * MWC(k); });
    each([&](const char* c) { e.eq(R::ConnectedMassFracs, ZMN(c) * weight - ZN(c) * MWC(c)); });
    each([&](const char* c) { e.eq(R::ConnectedMassFlows, FMCN(c) - FCN(c) * MWC(c)); });
    e.eq(R::ConnectedMassTotal, FM - Sum(e, own, [&](const char* k) -> auto& { return FMCN(k); }));
    e.eq(R::ConnectedVolumeFlow, F - FV * RHO);
    e.eq(R::ConnectedInletVolume, 1.0 - IN_F.V * RHO);
    if (Given(FR, e)) e.eq(R::GivenFlow, F - FR * IN_F.AV);
    else e.eq(R::FlowFree, F - FR);
    if (Given(FMR, e)) e.eq(R::GivenMassFlow, FM - FMR * IN_F.AV);
    else e.eq(R::MassFlowFree, FM - FMR);
    if (e.val(IN_F.SLIP.ISMATCHED())) e.eq(R::ConnectedSlipMatched, OUT_P.SLIP - IN_F.SLIP);
    else e.eq(R::ConnectedSlipFixed, -1.0 + OUT_P.SLIP);
}

// One value per grid point: on the chain-length grid the point itself; on the molecular-weight grid
// from the inlet's segment flows, composite or over the sites. A point whose equation names an
// element the arrays lack (an attribute the selection leaves out, a segment or site not sized yet)
// gets no equation, in both passes alike.
void QX_POLYMERSTREAM::DistributionGrid(EquationWriter& e) {
    using namespace tessel::expr;
    const QX_SetValue& segments = e.val(SEGMENTS);
    const QX_SetValue& sites = e.val(SITES);
    e.forEach<QX_IntegerSetIter>(e.val(RSET), [&](QX_IntegerSetIter& i) {
        auto* n = Find<QX_VarParam>(N, e.val(i));
        if (Is(e.val(*DISTTYPE), "CLD")) {
            if (n) e.eq(R::ChainLengthPoint, *n - i);
            return;
        }
        const bool composite = Empty(sites);
        auto* scale = Find<QX_VarParam>(POLSCALES, composite ? "SFLOW" : "SSFLOW");
        bool complete = n && scale;
        for (QX_StringSetIter s(segments); complete && s.Next();) {
            if (composite) complete = IN_F.POLSEG.Find(e.val(s), "SFLOW") != nullptr;
            else
                for (QX_IntegerSetIter j(sites); complete && j.Next();)
                    complete = IN_F.POLSITESEG.Find(e.val(s), e.val(j), "SSFLOW") != nullptr;
        }
        if (!complete) return;
        auto flows = sumOf([&](auto operand) {
            for (QX_StringSetIter s(segments); s.Next();) {
                if (composite) operand(static_cast<QX_VarParam&>(*IN_F.POLSEG.Find(e.val(s), "SFLOW")));
                else
                    for (QX_IntegerSetIter j(sites); j.Next();)
                        operand(static_cast<QX_VarParam&>(*IN_F.POLSITESEG.Find(e.val(s), e.val(j), "SSFLOW")));
            }
        });
        e.eq(composite ? R::CompositePoint : R::SitePoint, flows - i / (1e-05 + *n * *scale));
    });
}
