// The flash with a free-water second liquid: from the temperature, pressure and overall composition,
// a vapour, a first liquid and a second liquid of pure water (the component the simulation global
// WATERID names), with their fractions, compositions, enthalpies, densities, molar weights and
// K-values, by the model's own equations, by smoothed equations or through a three-phase flash
// routine, with rigorous, local or polymer property calls. The variant with references works on
// the state of an enclosing model and has no polymer forms.
#pragma once
#include "tessel/properties/common.h"

// The links both free-water flashes begin with, in the order of their names.
#define QX_FREEWATER_GLOBALS(M)                                                                  \
    QX_SMOOTHING_GLOBALS(M)                                                                          \
    M(QX_Global<QX_ONOFF>, GLOBALPROPDAMPING, "Flag for damping local property coefficients", 0) \
    QX_WATER_GLOBALS(M)

// The options both own, after the free-water flash's efficiency type.
#define QX_FREEWATER_OPTIONS(M)                                \
    M(QX_FLASHMODE, FLASHBASIS, "Basis for solving flash", 0)  \
    M(QX_STRINGPARAMETER, RIGOR, nullptr, 0)                   \
    M(QX_ONOFF, PROPDAMPING, "Local property damping flag", 0) \
    M(QX_FLASHSMOOTHTOL, FLASHSMOOTHTOL, "Tolerance for SmoothEquation Flash", 0)

// What both own past the liquid molar weights, from the efficiencies on.
#define QX_FREEWATER_TAIL(M)                                                  \
    QX_PROPERTY_ARRAY(M, QX_POS_SMALL, EFF1, "Liquid 1 component efficiency") \
    M(QX_POS_SMALL, EFF2, "Liquid 2 component efficiency", 0)                 \
    QX_PROPERTY_ARRAY(M, QX_MOLEFRACTION, YIN, nullptr)                       \
    QX_PROPERTY_ARRAY(M, QX_NOTYPE, RESID, nullptr)                           \
    QX_PROPERTY_ARRAY(M, QX_K_VALUE, K1, nullptr)                             \
    M(QX_K_VALUE, K1W, nullptr, 0)                                            \
    M(QX_K_VALUE, K2W, nullptr, 0)                                            \
    M(QX_DENS_MASS_LIQ, RHOML1, nullptr, 0)                                   \
    M(QX_DENS_MASS_LIQ, RHOML2, nullptr, 0)                                   \
    M(QX_PHASEFACTOR, VFACTOR, nullptr, 0)                                    \
    M(QX_PHASEFACTOR, L1FACTOR, nullptr, 0)                                   \
    M(QX_PHASEFACTOR, L2FACTOR, nullptr, 0)                                   \
    M(QX_NOTYPE, ZFACTOR, nullptr, 0)                                         \
    M(QX_NOTYPE, DSID, nullptr, 0)

#define QX_PROPS_FLASH2W_MEMBERS(M)                                \
    QX_FREEWATER_GLOBALS(M)                                        \
    M(QX_PROPERTYMODE, PROPMODE, "Property calculation method", 0) \
    M(QX_EFFICTYPE, EFFTYPE, "Efficiency type", 0)                 \
    QX_FREEWATER_OPTIONS(M)                                        \
    QX_PROPERTY_THREE_PHASES(M)                                    \
    QX_FREEWATER_TAIL(M)                                           \
    QX_PROPERTY_POLYMER(M)

// The state of the phases, the efficiency type and the vapour's density and molar weight are the
// enclosing model's.
#define QX_PROPS_FLASH2W_EXT_MEMBERS(M)                                                  \
    QX_FREEWATER_GLOBALS(M)                                                              \
    M(QX_External<QX_EFFICTYPE>, EFFTYPE, nullptr, 0)                                    \
    M(QX_External<QX_ENTH_MOL_LIQ>, HL1, nullptr, 0)                                     \
    M(QX_External<QX_ENTH_MOL_LIQ>, HL2, nullptr, 0)                                     \
    M(QX_External<QX_ENTH_MOL_VAP>, HV, nullptr, 0)                                      \
    M(QX_External<QX_LIQFRACTION>, LF1, nullptr, 0)                                      \
    M(QX_External<QX_LIQFRACTION>, LF2, nullptr, 0)                                      \
    M(QX_External<QX_MOLWEIGHT>, MWV, nullptr, 0)                                        \
    M(QX_External<QX_PRESSURE>, P, nullptr, 0)                                           \
    M(QX_External<QX_DENS_MOL_VAP>, RHOV, nullptr, 0)                                    \
    M(QX_External<QX_TEMPERATURE>, T, nullptr, 0)                                        \
    M(QX_External<QX_VAPFRACTION>, VF, nullptr, 0)                                       \
    M(QX_External<QX_ARRAY_S<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>>, X1, nullptr, 0) \
    M(QX_External<QX_ARRAY_S<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>>, X2, nullptr, 0) \
    M(QX_External<QX_ARRAY_S<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>>, Y, nullptr, 0)  \
    M(QX_PROPERTYMODE, PROPMODE, "Property calculation method", 0)                       \
    QX_FREEWATER_OPTIONS(M)                                                              \
    QX_PROPERTY_ARRAY(M, QX_MOLEFRACTION, Z, nullptr)                                    \
    M(QX_VAPFRACTION_WIDE, VFR, nullptr, 0)                                              \
    M(QX_ENTH_MOL, H, nullptr, 0)                                                        \
    M(QX_DENS_MOL_LIQ, RHOL1, nullptr, 0)                                                \
    M(QX_DENS_MOL_LIQ, RHOL2, nullptr, 0)                                                \
    M(QX_MOLWEIGHT, MWL1, nullptr, 0)                                                    \
    M(QX_MOLWEIGHT, MWL2, nullptr, 0)                                                    \
    QX_FREEWATER_TAIL(M)

class TESSEL_API QX_PROPS_FLASH2W : public QX_GENERICMODEL {
    QX_CONTAINER(QX_PROPS_FLASH2W, QX_GENERICMODEL, QX_PROPS_FLASH2W_MEMBERS)

public:
    // Sums of the current vapour (11540, 11C00), free-water (11740) and first-liquid (11980) mole
    // fractions over the components.
    double Sigma000000000AF11540();
    double Sigma000000000AF11740();
    double Sigma000000000AF11980();
    double Sigma000000000AF11C00();

private:
    void Assignments(tessel::frame::Assigner& a);
    void Equations(tessel::frame::EquationWriter& e);
};

class TESSEL_API QX_PROPS_FLASH2W_EXT : public QX_GENERICMODEL {
    QX_CONTAINER(QX_PROPS_FLASH2W_EXT, QX_GENERICMODEL, QX_PROPS_FLASH2W_EXT_MEMBERS)

public:
    // The same sums over the enclosing model's X1 (19F40), Y (1A4C0, 1A6C0) and X2 (1A980); 0 while
    // unlinked.
    double Sigma000000000AF19F40();
    double Sigma000000000AF1A4C0();
    double Sigma000000000AF1A6C0();
    double Sigma000000000AF1A980();

private:
    void Assignments(tessel::frame::Assigner& a);
    void Equations(tessel::frame::EquationWriter& e);
};
