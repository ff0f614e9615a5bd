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
    TieCase(e, *this, "Liquid-FreeWater", PLIQW,
            [&](QX_PROPS_LWE& m, auto& t) { TieLiquidWater<R>(*this, m, t, inlet, liquid1, liquid2); });
    TieCase(e, *this, "Vapor-Liquid", PFLASH2,
            [&](QX_PROPS_FLASH2& m, auto& t) { TieTwoPhase<R>(*this, m, t, own, ZN, H, liquid, vapour); });
    auto threePhase = [&](const ThreePhaseTieRows& r, auto& m, auto& t, const QX_SetValue& feed, auto& z,
                          QX_VarParam& h) { TieThreePhase(r, *this, m, t, feed, z, h, vapour, liquid1, liquid2); };
    TieCase(e, *this, "Vapor-Liquid-FreeWater", PFLASH2W,
            [&](QX_PROPS_FLASH2W& m, auto& t) {
                threePhase(QX_THREE_PHASE_TIE_ROWS(R, FreeWater), m, t, inlet, IN_F.Z, IN_F.H);
            });
    TieCase(e, *this, "Vapor-Liquid-Liquid", PFLASH3,
            [&](QX_PROPS_FLASH3& m, auto& t) { threePhase(QX_THREE_PHASE_TIE_ROWS(R, Flash3), m, t, own, ZN, H); });
}
