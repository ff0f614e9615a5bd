// The liquid-water split: a liquid of given temperature, pressure, composition and enthalpy divided
// into an organic liquid and a free-water liquid that holds only the component the simulation
// global WATERID names, water shared between them by the water K-value times an efficiency, with
// each liquid's enthalpy, densities and molar weight from rigorous, local or polymer property
// calls. The variant with references writes the same statements on an enclosing model's state.
#pragma once
#include "tessel/properties/common.h"

#define QX_LIQUIDWATER_OPTIONS(M)                                           \
    M(QX_PROPERTYMODE, PROPMODE, "Physical property calculation method", 0) \
    M(QX_FLASHMODE, FLASHBASIS, "Basis for solving flash", 0)               \
    M(QX_FLASHSMOOTHTOL, FLASHSMOOTHTOL, "Tolerance for SmoothEquation Flash", 0)

// What both own from the liquid densities on.
#define QX_LIQUIDWATER_TAIL(M)                                \
    M(QX_DENS_MOL_LIQ, RHOL1, nullptr, 0)                     \
    M(QX_DENS_MOL_LIQ, RHOL2, nullptr, 0)                     \
    M(QX_MOLWEIGHT, MWL1, nullptr, 0)                         \
    M(QX_MOLWEIGHT, MWL2, nullptr, 0)                         \
    M(QX_POS_SMALL, EFF, "Water equilibrium efficiency", 0)   \
    M(QX_K_VALUE, KLW, nullptr, 0)                            \
    M(QX_DENS_MASS_LIQ, RHOML1, nullptr, 0)                   \
    M(QX_DENS_MASS_LIQ, RHOML2, nullptr, 0)                   \
    M(QX_PHASEFACTOR, L1FACTOR, nullptr, 0)                   \
    M(QX_PHASEFACTOR, L2FACTOR, nullptr, 0)                   \
    M(QX_NOTYPE, ZFACTOR, nullptr, 0)                         \
    M(QX_NOTYPE, DSID, nullptr, 0)                            \
    QX_PROPERTY_POLYMER(M)

// The state of a liquid split into two liquids, on a model of its own.
#define QX_TWO_LIQUIDS_STATE(M)         \
    M(QX_TEMPERATURE, T, nullptr, 0)    \
    M(QX_PRESSURE, P, nullptr, 0)       \
    QX_PROPERTY_COMPOSITION(M, X1)      \
    QX_PROPERTY_COMPOSITION(M, X2)      \
    QX_PROPERTY_COMPOSITION(M, Z)       \
    M(QX_FRACTION, LF1, nullptr, 0)     \
    M(QX_FRACTION, LF2, nullptr, 0)     \
    M(QX_ENTH_MOL, H, nullptr, 0)       \
    M(QX_ENTH_MOL_LIQ, HL1, nullptr, 0) \
    M(QX_ENTH_MOL_LIQ, HL2, nullptr, 0)

#define QX_PROPS_LWE_MEMBERS(M) \
    QX_SMOOTHING_GLOBALS(M)     \
    QX_WATER_GLOBALS(M)         \
    QX_LIQUIDWATER_OPTIONS(M)   \
    QX_TWO_LIQUIDS_STATE(M)     \
    QX_LIQUIDWATER_TAIL(M)

// The state of the two liquids is the enclosing model's.
#define QX_PROPS_LWE_EXT_MEMBERS(M)                                                      \
    QX_SMOOTHING_GLOBALS(M)                                                                  \
    QX_WATER_GLOBALS(M)                                                                  \
    QX_TWO_LIQUIDS_REFERENCES(M)                                                         \
    QX_LIQUIDWATER_OPTIONS(M)                                                            \
    QX_PROPERTY_COMPOSITION(M, Z)                                                        \
    M(QX_ENTH_MOL, H, nullptr, 0)                                                        \
    QX_LIQUIDWATER_TAIL(M)

class TESSEL_API QX_PROPS_LWE : public QX_GENERICMODEL {
    QX_CONTAINER(QX_PROPS_LWE, QX_GENERICMODEL, QX_PROPS_LWE_MEMBERS)

public:
    // Sums of the current first-liquid (7AA0) and free-water (7CE0) mole fractions.
    double Sigma000000000AFF7AA0();
    double Sigma000000000AFF7CE0();

private:
    void Assignments(tessel::frame::Assigner& a);
    void Equations(tessel::frame::EquationWriter& e);
};

class TESSEL_API QX_PROPS_LWE_EXT : public QX_GENERICMODEL {
    QX_CONTAINER(QX_PROPS_LWE_EXT, QX_GENERICMODEL, QX_PROPS_LWE_EXT_MEMBERS)

public:
    // The same sums over the enclosing model's X1 (A660) and X2 (AAE0); 0 while unlinked.
    double Sigma000000000AFFA660();
    double Sigma000000000AFFAAE0();

private:
    void Assignments(tessel::frame::Assigner& a);
    void Equations(tessel::frame::EquationWriter& e);
};
