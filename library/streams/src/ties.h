// Ties of a submodel's variables to its holder's, each written as Subtract(submodel, holder). The rows
// of a case run twice: a first walk only checks that every element a row names exists, so that a case
// the options call for before its submodel or its arrays are there is refused before any of its
// equations is written, in both passes alike.
#pragma once
#include "tessel/frame/container.h"
#include "tessel/frame/statements.h"

namespace tessel::streams {

// The rows of the ties of a flash with a vapour and two liquids to a stream, in the order written:
// rows <C>T, <C>P, ... of the table R.
struct ThreePhaseTieRows {
    const frame::Statement &T, &P, &Z, &X1, &X2, &Y, &VF, &VFR, &LF1, &LF2, &H, &RHOV, &RHOL1, &RHOL2, &MWV, &MWL1,
        &MWL2;
};
#define QX_THREE_PHASE_TIE_ROWS(R, C)                                                                             \
    ::tessel::streams::ThreePhaseTieRows{R::C##T,     R::C##P,     R::C##Z,    R::C##X1,   R::C##X2,   R::C##Y,    \
                                         R::C##VF,    R::C##VFR,   R::C##LF1,  R::C##LF2,  R::C##H,    R::C##RHOV, \
                                         R::C##RHOL1, R::C##RHOL2, R::C##MWV,  R::C##MWL1, R::C##MWL2}

template <class Self>
class CheckedTies {
public:
    explicit CheckedTies(frame::EquationWriter& e) : m_e(e) {}

    void tie(const frame::Statement& row, QX_VarParam& submodel, QX_VarParam& holder) {
        using namespace tessel::expr;
        if (!m_checking) m_e.eq(row, submodel - holder);
    }
    // One tie per member of a set.
    template <class SubArray, class HolderArray>
    void tieEach(const frame::Statement& row, const QX_SetValue& domain, SubArray& submodel, HolderArray& holder) {
        using namespace tessel::expr;
        for (QX_StringSetIter c(domain); c.Next();) {
            const char* key = m_e.val(c);
            auto* a = frame::Find<QX_VarParam>(submodel, key);
            auto* b = frame::Find<QX_VarParam>(holder, key);
            if (m_checking) m_complete = m_complete && a && b;
            else m_e.eq(row, *a - *b);
        }
    }
    // The rows, rows(self), checked then written; false, with nothing written, when an element is
    // missing.
    template <class Rows>
    bool write(Rows&& rows) {
        Self& self = static_cast<Self&>(*this);
        m_checking = true;
        rows(self);
        if (!m_complete) return false;
        m_checking = false;
        rows(self);
        return true;
    }

protected:
    frame::EquationWriter& m_e;

private:
    bool m_checking = false;
    bool m_complete = true;
};

// The flashes' ties both streams write alike, to a stream s of either kind: the same members in the same
// order, the feed's composition over `feed` into z and its enthalpy into h, where the two streams differ.
template <class R, class S, class M, class W, class Z>
void TieTwoPhase(S& s, M& m, W& t, const QX_SetValue& feed, Z& z, QX_VarParam& h, const QX_SetValue& liquid,
                 const QX_SetValue& vapour) {
    t.scalar(R::Flash2T, m.T, s.T);
    t.scalar(R::Flash2P, m.P, s.P);
    t.each(R::Flash2Z, m.Z, feed, z);
    t.each(R::Flash2X, m.X, liquid, s.X);
    t.each(R::Flash2Y, m.Y, vapour, s.Y);
    t.scalar(R::Flash2VF, m.VF, s.VF);
    t.scalar(R::Flash2VFR, m.VFR, s.VFR);
    t.scalar(R::Flash2LF, m.LF, s.LF);
    t.scalar(R::Flash2H, m.H, h);
    t.scalar(R::Flash2RHOV, m.RHOV, s.RHOV);
    t.scalar(R::Flash2RHOL, m.RHOL, s.RHOL);
    t.scalar(R::Flash2MWV, m.MWV, s.MWV);
    t.scalar(R::Flash2MWL, m.MWL, s.MWL);
}

// The free-water liquid model's ties: the inlet's composition and enthalpy in both streams.
template <class R, class S, class M, class W>
void TieLiquidWater(S& s, M& m, W& t, const QX_SetValue& inlet, const QX_SetValue& liquid1, const QX_SetValue& liquid2) {
    t.scalar(R::LiquidWaterT, m.T, s.T);
    t.scalar(R::LiquidWaterP, m.P, s.P);
    t.each(R::LiquidWaterZ, m.Z, inlet, s.IN_F.Z);
    t.each(R::LiquidWaterX1, m.X1, liquid1, s.X1);
    t.each(R::LiquidWaterX2, m.X2, liquid2, s.X2);
    t.scalar(R::LiquidWaterLF1, m.LF1, s.LF1);
    t.scalar(R::LiquidWaterLF2, m.LF2, s.LF2);
    t.scalar(R::LiquidWaterH, m.H, s.IN_F.H);
    t.scalar(R::LiquidWaterRHOL1, m.RHOL1, s.RHOL1);
    t.scalar(R::LiquidWaterRHOL2, m.RHOL2, s.RHOL2);
    t.scalar(R::LiquidWaterMWL1, m.MWL1, s.MWL1);
    t.scalar(R::LiquidWaterMWL2, m.MWL2, s.MWL2);
}

// The free-water and three-phase flashes tie the same members in the same order, of the rows r.
template <class S, class M, class W, class Z>
void TieThreePhase(const ThreePhaseTieRows& r, S& s, M& m, W& t, const QX_SetValue& feed, Z& z, QX_VarParam& h,
                   const QX_SetValue& vapour, const QX_SetValue& liquid1, const QX_SetValue& liquid2) {
    t.scalar(r.T, m.T, s.T);
    t.scalar(r.P, m.P, s.P);
    t.each(r.Z, m.Z, feed, z);
    t.each(r.X1, m.X1, liquid1, s.X1);
    t.each(r.X2, m.X2, liquid2, s.X2);
    t.each(r.Y, m.Y, vapour, s.Y);
    t.scalar(r.VF, m.VF, s.VF);
    t.scalar(r.VFR, m.VFR, s.VFR);
    t.scalar(r.LF1, m.LF1, s.LF1);
    t.scalar(r.LF2, m.LF2, s.LF2);
    t.scalar(r.H, m.H, h);
    t.scalar(r.RHOV, m.RHOV, s.RHOV);
    t.scalar(r.RHOL1, m.RHOL1, s.RHOL1);
    t.scalar(r.RHOL2, m.RHOL2, s.RHOL2);
    t.scalar(r.MWV, m.MWV, s.MWV);
    t.scalar(r.MWL1, m.MWL1, s.MWL1);
    t.scalar(r.MWL2, m.MWL2, s.MWL2);
}

}  // namespace tessel::streams
