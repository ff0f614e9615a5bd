// Ties of a submodel's variables to its holder's, each written as Subtract(submodel, holder). The rows
// of a case run twice: a first walk only checks that every element a row names exists, so that a case
// the options call for before its submodel or its arrays are there is refused before any of its
// equations is written, in both passes alike.
#pragma once
#include "tessel/frame/container.h"

namespace tessel::streams {

template <class Self>
class CheckedTies {
public:
    explicit CheckedTies(frame::EquationWriter& e) : m_e(e) {}

    void tie(int n, int g, QX_VarParam& submodel, QX_VarParam& holder) {
        using namespace tessel::expr;
        if (!m_checking) m_e.eq(n, g, submodel - holder);
    }
    void tie(const frame::Statement& row, QX_VarParam& submodel, QX_VarParam& holder) {
        using namespace tessel::expr;
        if (!m_checking) m_e.eq(row, submodel - holder);
    }
    // One tie per member of a set.
    template <class SubArray, class HolderArray>
    void tieEach(int n, int g, const QX_SetValue& domain, SubArray& submodel, HolderArray& holder) {
        tieEach(frame::Statement{n, g}, domain, submodel, holder);
    }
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
