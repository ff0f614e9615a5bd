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

}  // namespace tessel::streams
