// The ties of the polymer stream's forward property submodel: each statement n, in group n, makes a
// variable of element 1 of the array the valid phases select equal to one of the stream or its inlet.
#include "common.h"
#include "ties.h"
#include "tessel/ports/values.h"
#include "tessel/streams/polymer.h"

using tessel::frame::EquationWriter;
using namespace tessel::streams;

namespace {

// The ties of one submodel element, scalar and per component over the element's list * another set.
template <class Sub>
class Ties : public CheckedTies<Ties<Sub>> {
public:
    Ties(EquationWriter& e, Sub& sub) : CheckedTies<Ties<Sub>>(e), m_sub(sub) {}
    void scalar(int n, QX_VarParam& submodel, QX_VarParam& stream) { this->tie(n, n, submodel, stream); }
    template <class SubArray, class StreamArray>
    void each(int n, SubArray& submodel, const QX_SetValue& other, StreamArray& stream) {
        this->tieEach(n, n, Common(this->m_e.val(static_cast<QX_STRINGSET&>(m_sub.m_ComponentList)), other),
                      submodel, stream);
    }

private:
    Sub& m_sub;
};

// The ties of the submodel the valid phases name while the inlet is open, the phase text read
// first; the pass fails when the array lacks element 1 or a row names an element that is not there.
template <class Sub, class Rows>
void TieCase(EquationWriter& e, QX_POLYMERSTREAM& s, const char* phases, QX_ARRAY_I<Sub, Sub>& array, Rows&& rows) {
    if (!Is(e.val(s.VALIDPHASES), phases) || !Open(s.IN_F, e)) return;
    Sub* sub = ElementOne(array);
    if (!sub) return e.fail(tessel::ports::kMissingSubmodel);
    Ties<Sub> t(e, *sub);
    if (!t.write([&](Ties<Sub>& w) { rows(*sub, w); })) e.fail(tessel::ports::kUnresolvedReference);
}

}  // namespace

void QX_POLYMERSTREAM::SubmodelTies(EquationWriter& e) {
    const QX_SetValue& own = e.val(static_cast<QX_STRINGSET&>(m_ComponentList));
    const QX_SetValue& inlet = e.val(static_cast<QX_STRINGSET&>(IN_F.m_ComponentList));
    const QX_SetValue& vapour = e.val(VCOMPS);
    const QX_SetValue& liquid = e.val(LCOMPS);
    const QX_SetValue& liquid1 = e.val(L1COMPS);
    const QX_SetValue& liquid2 = e.val(L2COMPS);

    TieCase(e, *this, "Vapor-Only", PVAP, [&](QX_PROPS_VAPOR& m, auto& t) {
        t.scalar(1, m.T, T);
        t.scalar(2, m.P, P);
        t.each(3, m.Y, own, ZN);
        t.scalar(4, m.H, H);
        t.scalar(5, m.RHO, RHO);
    });
    TieCase(e, *this, "Liquid-Only", PLIQ, [&](QX_PROPS_LIQUID& m, auto& t) {
        t.scalar(6, m.T, T);
        t.scalar(7, m.P, P);
        t.each(8, m.X, own, ZN);
        t.scalar(9, m.H, H);
        t.scalar(10, m.RHO, RHO);
    });
    // The free-water models take the inlet's composition and enthalpy.
    TieCase(e, *this, "Liquid-FreeWater", PLIQW, [&](QX_PROPS_LWE& m, auto& t) {
        t.scalar(11, m.T, T);
        t.scalar(12, m.P, P);
        t.each(13, m.Z, inlet, IN_F.Z);
        t.each(14, m.X1, liquid1, X1);
        t.each(15, m.X2, liquid2, X2);
        t.scalar(16, m.LF1, LF1);
        t.scalar(17, m.LF2, LF2);
        t.scalar(18, m.H, IN_F.H);
        t.scalar(19, m.RHOL1, RHOL1);
        t.scalar(20, m.RHOL2, RHOL2);
        t.scalar(21, m.MWL1, MWL1);
        t.scalar(22, m.MWL2, MWL2);
    });
    TieCase(e, *this, "Vapor-Liquid", PFLASH2, [&](QX_PROPS_FLASH2& m, auto& t) {
        t.scalar(23, m.T, T);
        t.scalar(24, m.P, P);
        t.each(25, m.Z, own, ZN);
        t.each(26, m.X, liquid, X);
        t.each(27, m.Y, vapour, Y);
        t.scalar(28, m.VF, VF);
        t.scalar(29, m.VFR, VFR);
        t.scalar(30, m.LF, LF);
        t.scalar(31, m.H, H);
        t.scalar(32, m.RHOV, RHOV);
        t.scalar(33, m.RHOL, RHOL);
        t.scalar(34, m.MWV, MWV);
        t.scalar(35, m.MWL, MWL);
    });
    // The free-water and three-phase flashes tie the same members in the same order, but for where
    // the composition and enthalpy come from.
    auto threePhase = [&](int n, auto& m, auto& t, const QX_SetValue& feed, auto& z, QX_VarParam& h) {
        t.scalar(n, m.T, T);
        t.scalar(n + 1, m.P, P);
        t.each(n + 2, m.Z, feed, z);
        t.each(n + 3, m.X1, liquid1, X1);
        t.each(n + 4, m.X2, liquid2, X2);
        t.each(n + 5, m.Y, vapour, Y);
        t.scalar(n + 6, m.VF, VF);
        t.scalar(n + 7, m.VFR, VFR);
        t.scalar(n + 8, m.LF1, LF1);
        t.scalar(n + 9, m.LF2, LF2);
        t.scalar(n + 10, m.H, h);
        t.scalar(n + 11, m.RHOV, RHOV);
        t.scalar(n + 12, m.RHOL1, RHOL1);
        t.scalar(n + 13, m.RHOL2, RHOL2);
        t.scalar(n + 14, m.MWV, MWV);
        t.scalar(n + 15, m.MWL1, MWL1);
        t.scalar(n + 16, m.MWL2, MWL2);
    };
    TieCase(e, *this, "Vapor-Liquid-FreeWater", PFLASH2W,
            [&](QX_PROPS_FLASH2W& m, auto& t) { threePhase(36, m, t, inlet, IN_F.Z, IN_F.H); });
    TieCase(e, *this, "Vapor-Liquid-Liquid", PFLASH3,
            [&](QX_PROPS_FLASH3& m, auto& t) { threePhase(53, m, t, own, ZN, H); });
}
