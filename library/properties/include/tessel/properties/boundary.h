// The dew and bubble points of a vapour-liquid mixture: per component Y = K X, the closure of the
// incipient phase, and the calls that give the K-values and both phases' properties, rigorous or
// through a fitted local two-phase model. The two types differ only in which phase closes.
#pragma once
#include "tessel/properties/common.h"

#define QX_PROPS_BOUNDARY_MEMBERS(M)                                                 \
    QX_PROPERTY_HEAD(M, "Physical property calculation method", X) \
    QX_PROPERTY_COMPOSITION(M, Y)                                                    \
    M(QX_FRACTION, HALF, nullptr, 0)                                                 \
    M(QX_ENTH_MOL_LIQ, HL, nullptr, 0)                                               \
    M(QX_ENTH_MOL_VAP, HV, nullptr, 0)                                               \
    M(QX_DENS_MOL_LIQ, RHOL, nullptr, 0)                                             \
    M(QX_DENS_MOL_VAP, RHOV, nullptr, 0)                                             \
    M(QX_MOLWEIGHT, MWL, nullptr, 0)                                                 \
    M(QX_MOLWEIGHT, MWV, nullptr, 0)                                                 \
    M(QX_ARRAY_S<QX_K_VALUE QX_COMMA QX_K_VALUE>, K, nullptr, 0, QX_SizedBy(K.SetDim(m_ComponentList))) \
    M(QX_DENS_MASS_LIQ, RHOML, nullptr, 0)                                           \
    M(QX_NOTYPE, DSID, nullptr, 0)

class TESSEL_API QX_PROPS_DEW2 : public QX_GENERICMODEL {
    QX_CONTAINER(QX_PROPS_DEW2, QX_GENERICMODEL, QX_PROPS_BOUNDARY_MEMBERS)

public:
    // The closure's sum: the current liquid mole fractions over the components.
    double Sigma000000000AFEC720();

private:
    void Assignments(tessel::frame::Assigner& a);
    void Equations(tessel::frame::EquationWriter& e);
};

class TESSEL_API QX_PROPS_BUB2 : public QX_GENERICMODEL {
    QX_CONTAINER(QX_PROPS_BUB2, QX_GENERICMODEL, QX_PROPS_BOUNDARY_MEMBERS)

public:
    // The closure's sum: the current vapour mole fractions over the components.
    double Sigma000000000AFEA5E0();

private:
    void Assignments(tessel::frame::Assigner& a);
    void Equations(tessel::frame::EquationWriter& e);
};
