// The ties of the polymer stream's forward property submodel: each statement, in a group of its own,
// makes a variable of element 1 of the array the valid phases select equal to one of the stream or
// its inlet.
#include "common.h"
#include "ties.h"
#include "tessel/ports/values.h"
#include "tessel/streams/polymer.h"

using tessel::frame::EquationWriter;
using tessel::frame::Statement;
using namespace tessel::streams;
using R = QX_POLYMERSTREAM::Statements;

namespace {

// The ties of one submodel element, scalar and per component over the element's list * another set.
template <class Sub>
class Ties : public CheckedTies<Ties<Sub>> {
public:
    Ties(EquationWriter& e, Sub& sub) : CheckedTies<Ties<Sub>>(e), m_sub(sub) {}
    void scalar(const Statement& row, QX_VarParam& submodel, QX_VarParam& stream) {
        this->tie(row, submodel, stream);
    }
    template <class SubArray, class StreamArray>
    void each(const Statement& row, SubArray& submodel, const QX_SetValue& other, StreamArray& stream) {
        this->tieEach(row, Common(this->m_e.val(static_cast<QX_STRINGSET&>(m_sub.m_ComponentList)), other),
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
        t.scalar(R::VapourT, m.T, T);
        t.scalar(R::VapourP, m.P, P);
        t.each(R::VapourY, m.Y, own, ZN);
        t.scalar(R::VapourH, m.H, H);
        t.scalar(R::VapourRHO, m.RHO, RHO);
    });
    TieCase(e, *this, "Liquid-Only", PLIQ, [&](QX_PROPS_LIQUID& m, auto& t) {
        t.scalar(R::LiquidT, m.T, T);
        t.scalar(R::LiquidP, m.P, P);
        t.each(R::LiquidX, m.X, own, ZN);
        t.scalar(R::LiquidH, m.H, H);
        t.scalar(R::LiquidRHO, m.RHO, RHO);
    });
    // The free-water models take the inlet's composition and enthalpy.
    TieCase(e, *this, "Liquid-FreeWater", PLIQW, [&](QX_PROPS_LWE& m, auto& t) {
        t.scalar(R::LiquidWaterT, m.T, T);
        t.scalar(R::LiquidWaterP, m.P, P);
        t.each(R::LiquidWaterZ, m.Z, inlet, IN_F.Z);
        t.each(R::LiquidWaterX1, m.X1, liquid1, X1);
        t.each(R::LiquidWaterX2, m.X2, liquid2, X2);
        t.scalar(R::LiquidWaterLF1, m.LF1, LF1);
        t.scalar(R::LiquidWaterLF2, m.LF2, LF2);
        t.scalar(R::LiquidWaterH, m.H, IN_F.H);
        t.scalar(R::LiquidWaterRHOL1, m.RHOL1, RHOL1);
        t.scalar(R::LiquidWaterRHOL2, m.RHOL2, RHOL2);
        t.scalar(R::LiquidWaterMWL1, m.MWL1, MWL1);
        t.scalar(R::LiquidWaterMWL2, m.MWL2, MWL2);
    });
    TieCase(e, *this, "Vapor-Liquid", PFLASH2, [&](QX_PROPS_FLASH2& m, auto& t) {
        t.scalar(R::Flash2T, m.T, T);
        t.scalar(R::Flash2P, m.P, P);
        t.each(R::Flash2Z, m.Z, own, ZN);
        t.each(R::Flash2X, m.X, liquid, X);
        t.each(R::Flash2Y, m.Y, vapour, Y);
        t.scalar(R::Flash2VF, m.VF, VF);
        t.scalar(R::Flash2VFR, m.VFR, VFR);
        t.scalar(R::Flash2LF, m.LF, LF);
        t.scalar(R::Flash2H, m.H, H);
        t.scalar(R::Flash2RHOV, m.RHOV, RHOV);
        t.scalar(R::Flash2RHOL, m.RHOL, RHOL);
        t.scalar(R::Flash2MWV, m.MWV, MWV);
        t.scalar(R::Flash2MWL, m.MWL, MWL);
    });
    // The free-water and three-phase flashes tie the same members in the same order, but for where
    // the composition and enthalpy come from.
    auto threePhase = [&](const ThreePhaseTieRows& r, auto& m, auto& t, const QX_SetValue& feed, auto& z,
                          QX_VarParam& h) {
        t.scalar(r.T, m.T, T);
        t.scalar(r.P, m.P, P);
        t.each(r.Z, m.Z, feed, z);
        t.each(r.X1, m.X1, liquid1, X1);
        t.each(r.X2, m.X2, liquid2, X2);
        t.each(r.Y, m.Y, vapour, Y);
        t.scalar(r.VF, m.VF, VF);
        t.scalar(r.VFR, m.VFR, VFR);
        t.scalar(r.LF1, m.LF1, LF1);
        t.scalar(r.LF2, m.LF2, LF2);
        t.scalar(r.H, m.H, h);
        t.scalar(r.RHOV, m.RHOV, RHOV);
        t.scalar(r.RHOL1, m.RHOL1, RHOL1);
        t.scalar(r.RHOL2, m.RHOL2, RHOL2);
        t.scalar(r.MWV, m.MWV, MWV);
        t.scalar(r.MWL1, m.MWL1, MWL1);
        t.scalar(r.MWL2, m.MWL2, MWL2);
    };
    TieCase(e, *this, "Vapor-Liquid-FreeWater", PFLASH2W,
            [&](QX_PROPS_FLASH2W& m, auto& t) {
                threePhase(QX_THREE_PHASE_TIE_ROWS(R, FreeWater), m, t, inlet, IN_F.Z, IN_F.H);
            });
    TieCase(e, *this, "Vapor-Liquid-Liquid", PFLASH3,
            [&](QX_PROPS_FLASH3& m, auto& t) { threePhase(QX_THREE_PHASE_TIE_ROWS(R, Flash3), m, t, own, ZN, H); });
}
