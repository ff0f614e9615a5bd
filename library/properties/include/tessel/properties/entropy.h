// The molar entropy of a mixture over the phases a text names: the phases' entropies from the
// outside routines, rigorous or through fitted local models, summed with the phase fractions as
// weights where there is more than one phase.
#pragma once
#include "tessel/properties/common.h"

#define QX_PROPS_ENTR_MEMBERS(M)                                                     \
    QX_PROPERTY_GLOBALS(M)                                                           \
    M(QX_STRINGPARAMETER, VALIDPHASES, nullptr, 0)                                   \
    M(QX_PROPERTYMODE, PROPMODE, "Physical property calculation method", 0)          \
    M(QX_TEMPERATURE, T, nullptr, 0)                                                 \
    M(QX_PRESSURE, P, nullptr, 0)                                                    \
    QX_PROPERTY_COMPOSITION(M, Y)                                                    \
    QX_PROPERTY_COMPOSITION(M, X)                                                    \
    QX_PROPERTY_COMPOSITION(M, X1)                                                   \
    QX_PROPERTY_COMPOSITION(M, X2)                                                   \
    M(QX_FRACTION, VF, nullptr, 0)                                                   \
    M(QX_FRACTION, LF, nullptr, 0)                                                   \
    M(QX_FRACTION, LF1, nullptr, 0)                                                  \
    M(QX_FRACTION, LF2, nullptr, 0)                                                  \
    M(QX_ENTR_MOL_VAP, SV, nullptr, 0)                                               \
    M(QX_ENTR_MOL_LIQ, SL, nullptr, 0)                                               \
    M(QX_ENTR_MOL_LIQ, SL1, nullptr, 0)                                              \
    M(QX_ENTR_MOL_LIQ, SL2, nullptr, 0)                                              \
    M(QX_ENTR_MOL, S, nullptr, 0)                                                    \
    M(QX_NOTYPE, DSIDV, nullptr, 0)                                                  \
    M(QX_NOTYPE, DSIDL1, nullptr, 0)                                                 \
    M(QX_NOTYPE, DSIDL2, nullptr, 0)

class TESSEL_API QX_PROPS_ENTR : public QX_GENERICMODEL {
    QX_CONTAINER(QX_PROPS_ENTR, QX_GENERICMODEL, QX_PROPS_ENTR_MEMBERS)

private:
    void Assignments(tessel::frame::Assigner& a);
    void Equations(tessel::frame::EquationWriter& e);
};
