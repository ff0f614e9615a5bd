// The vapour-liquid flash: from the temperature, pressure and overall composition, the phase
// fractions and compositions, the phase and mixture enthalpies, densities, molar weights and
// K-values, by the model's own equations, by smoothed equations or through an outside flash routine,
// with rigorous, local or polymer property calls. The variant with references works on the state
// of an enclosing model.
#pragma once
#include "tessel/properties/common.h"

#define QX_FLASH_GLOBALS(M)                                                                            \
    QX_SMOOTHING_GLOBALS(M)                                                                            \
    M(QX_Global<QX_ONOFF>, GLOBALPROPDAMPING, "Flag for damping local property coefficients", 0)        \
    QX_PROPERTY_GLOBALS(M)

#define QX_FLASH_OWN_ARRAY(M, TYPE, NAME, DESCRIPTION) \
    M(QX_ARRAY_S<TYPE QX_COMMA TYPE>, NAME, DESCRIPTION, 0, QX_SizedBy(NAME.SetDim(m_ComponentList)))

// What both flash types own past the state, from the efficiencies on.
#define QX_FLASH_TAIL(M)                                                                               \
    QX_FLASH_OWN_ARRAY(M, QX_POS_SMALL, EFF, "Component VLE efficiency")                                \
    QX_FLASH_OWN_ARRAY(M, QX_MOLEFRACTION, YIN, nullptr)                                                \
    QX_FLASH_OWN_ARRAY(M, QX_NOTYPE, RESID, nullptr)                                                    \
    QX_FLASH_OWN_ARRAY(M, QX_K_VALUE, K, nullptr)                                                       \
    M(QX_DENS_MASS_LIQ, RHOML, nullptr, 0)                                                              \
    M(QX_PHASEFACTOR, VFACTOR, nullptr, 0)                                                              \
    M(QX_PHASEFACTOR, LFACTOR, nullptr, 0)                                                              \
    M(QX_NOTYPE, ZFACTOR, nullptr, 0)                                                                   \
    M(QX_NOTYPE, DSID, nullptr, 0)                                                                      \
    QX_PROPERTY_POLYMER(M)

#define QX_PROPS_FLASH2_MEMBERS(M)                                                                     \
    QX_FLASH_GLOBALS(M)                                                                                \
    M(QX_PROPERTYMODE, PROPMODE, "Property calculation method", 0)                                      \
    M(QX_EFFICTYPE, EFFTYPE, "Efficiency type", 0)                                                      \
    M(QX_FLASHMODE, FLASHBASIS, "Basis for solving flash", 0)                                           \
    M(QX_ONOFF, PROPDAMPING, "Local property damping flag", 0)                                          \
    M(QX_FLASHSMOOTHTOL, FLASHSMOOTHTOL, "Tolerance for SmoothEquation Flash", 0)                       \
    M(QX_TEMPERATURE, T, nullptr, 0)                                                                    \
    M(QX_PRESSURE, P, nullptr, 0)                                                                       \
    QX_FLASH_OWN_ARRAY(M, QX_MOLEFRACTION, X, nullptr)                                                  \
    QX_FLASH_OWN_ARRAY(M, QX_MOLEFRACTION, Y, nullptr)                                                  \
    QX_FLASH_OWN_ARRAY(M, QX_MOLEFRACTION, Z, nullptr)                                                  \
    M(QX_LIQFRACTION, LF, nullptr, 0)                                                                   \
    M(QX_VAPFRACTION, VF, nullptr, 0)                                                                   \
    M(QX_VAPFRACTION_WIDE, VFR, nullptr, 0)                                                             \
    M(QX_ENTH_MOL, H, nullptr, 0)                                                                       \
    M(QX_ENTH_MOL_LIQ, HL, nullptr, 0)                                                                  \
    M(QX_ENTH_MOL_VAP, HV, nullptr, 0)                                                                  \
    M(QX_DENS_MOL_LIQ, RHOL, nullptr, 0)                                                                \
    M(QX_DENS_MOL_VAP, RHOV, nullptr, 0)                                                                \
    M(QX_MOLWEIGHT, MWL, nullptr, 0)                                                                    \
    M(QX_MOLWEIGHT, MWV, nullptr, 0)                                                                    \
    QX_FLASH_TAIL(M)                                                                                   \
    M(QX_STRINGPARAMETER, VALIDPHASES, nullptr, 0)

// The state of the phases, the efficiency type and the vapour's density and molar weight are the
// enclosing model's.
#define QX_PROPS_FLASH2_EXT_MEMBERS(M)                                                                 \
    QX_FLASH_GLOBALS(M)                                                                                \
    M(QX_External<QX_EFFICTYPE>, EFFTYPE, nullptr, 0)                                                   \
    M(QX_External<QX_ENTH_MOL_LIQ>, HL, nullptr, 0)                                                     \
    M(QX_External<QX_ENTH_MOL_VAP>, HV, nullptr, 0)                                                     \
    M(QX_External<QX_LIQFRACTION>, LF, nullptr, 0)                                                      \
    M(QX_External<QX_MOLWEIGHT>, MWV, nullptr, 0)                                                       \
    M(QX_External<QX_PRESSURE>, P, nullptr, 0)                                                          \
    M(QX_External<QX_DENS_MOL_VAP>, RHOV, nullptr, 0)                                                   \
    M(QX_External<QX_TEMPERATURE>, T, nullptr, 0)                                                       \
    M(QX_External<QX_VAPFRACTION>, VF, nullptr, 0)                                                      \
    M(QX_External<QX_ARRAY_S<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>>, X, nullptr, 0)                 \
    M(QX_External<QX_ARRAY_S<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>>, Y, nullptr, 0)                 \
    M(QX_PROPERTYMODE, PROPMODE, "Property calculation method", 0)                                      \
    M(QX_FLASHMODE, FLASHBASIS, "Basis for solving flash", 0)                                           \
    M(QX_ONOFF, PROPDAMPING, "Local property damping flag", 0)                                          \
    M(QX_FLASHSMOOTHTOL, FLASHSMOOTHTOL, "Tolerance for SmoothEquation Flash", 0)                       \
    M(QX_STRINGPARAMETER, VALIDPHASES, nullptr, 0)                                                      \
    QX_FLASH_OWN_ARRAY(M, QX_MOLEFRACTION, Z, nullptr)                                                  \
    M(QX_VAPFRACTION_WIDE, VFR, nullptr, 0)                                                             \
    M(QX_ENTH_MOL, H, nullptr, 0)                                                                       \
    M(QX_DENS_MOL_LIQ, RHOL, nullptr, 0)                                                                \
    M(QX_MOLWEIGHT, MWL, nullptr, 0)                                                                    \
    QX_FLASH_TAIL(M)

class TESSEL_API QX_PROPS_FLASH2 : public QX_GENERICMODEL {
    QX_CONTAINER(QX_PROPS_FLASH2, QX_GENERICMODEL, QX_PROPS_FLASH2_MEMBERS)

public:
    // Sums of the current vapour (AD18600) and liquid (AD18680) mole fractions over the components.
    double Sigma000000000AD18600();
    double Sigma000000000AD18680();

private:
    void Assignments(tessel::frame::Assigner& a);
    void Equations(tessel::frame::EquationWriter& e);
};

class TESSEL_API QX_PROPS_FLASH2_EXT : public QX_GENERICMODEL {
    QX_CONTAINER(QX_PROPS_FLASH2_EXT, QX_GENERICMODEL, QX_PROPS_FLASH2_EXT_MEMBERS)

public:
    // The same sums over the enclosing model's Y (ACFDDC0) and X (ACFDF00); 0 while unlinked.
    double Sigma000000000ACFDDC0();
    double Sigma000000000ACFDF00();

private:
    void Assignments(tessel::frame::Assigner& a);
    void Equations(tessel::frame::EquationWriter& e);
};
