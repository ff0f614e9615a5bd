// What the material and polymer streams' equation passes share: statements repeated over a set, sums
// over one, whether a total is given, and the tail every feed ends with.
#pragma once
#include "common.h"
#include "tessel/frame/expr.h"

namespace tessel::streams {

// A statement repeated for every member c of a set.
template <class Each>
void ForEach(EquationWriter& e, const QX_SetValue& set, Each&& each) {
    e.forEach<QX_StringSetIter>(set, [&](QX_StringSetIter& c) { each(e.val(c)); });
}

// The sum of term(d) over the members d of a set, term(d) an expression or a member.
template <class Term>
auto Sum(EquationWriter& e, const QX_SetValue& set, Term term) {
    return tessel::expr::sum<QX_StringSetIter>(
        set, [&e, term](QX_StringSetIter& d) -> decltype(auto) { return term(e.val(d)); });
}

// A total is given when it is fixed, or else when a connection sets it.
inline bool Given(QX_REALVARIABLE& v, const EquationWriter& e) { return v.Spec() == 4 || e.val(v.ISCONNECTED()); }

// A feed's last statements, the Tail rows of the stream's table: the mass vapour fraction from the
// molar one where a vapour may stand beside a liquid, then the outlet's slip, tied to a matched
// inlet's or 1.
template <class Stream>
void FeedTail(Stream& s, EquationWriter& e, const QX_SetValue& own, const QX_SetValue& inlet) {
    using namespace tessel::expr;
    using R = typename Stream::Statements;
    if (In(e.val(s.VALIDPHASES), "Vapor-Liquid\"Vapor-Liquid-FreeWater\"Vapor-Liquid-Liquid\"")) {
        const QX_StrSetValue shared = Common(own, inlet);
        const auto weight = Sum(e, shared, [&](const char* c) { return s.MWC(c) * s.IN_F.Z(c); });
        const auto fractions = Sum(e, inlet, [&](const char* c) -> auto& { return s.IN_F.Z(c); });
        e.eq(R::TailVapourMassFraction, s.VFMR * weight - s.VFR * s.MWV * fractions);
    }

    if (!Open(s.IN_F, e)) {
        if (e.val(s.IN_F.SLIP.ISMATCHED())) e.eq(R::TailSlipMatched, s.OUT_P.SLIP - s.IN_F.SLIP);
        else e.eq(R::TailSlipFixed, -1.0 + s.OUT_P.SLIP);
    } else {
        e.eq(R::TailSlipOpen, -1.0 + s.OUT_P.SLIP);
    }
}

}  // namespace tessel::streams
