// The flash with a polymer phase beside the vapour and two liquids, on the state of the model
// enclosing it, with local property calls only: the three-phase part through a fitted local model,
// the polymer phase's composition by partition with the second liquid and, for the monomers, by
// its activity in the polymer.
#pragma once
#include "tessel/properties/common.h"

#define QX_FLASH4_REFERENCE_ARRAY(M, TYPE, NAME) M(QX_External<QX_ARRAY_S<TYPE QX_COMMA TYPE>>, NAME, nullptr, 0)

#define QX_PROPS_FLASH4_MEMBERS(M)                                            \
    QX_FLASH3_GLOBALS(M)                                                      \
    M(QX_Global<QX_PROPERTYMODE>, GLOBALPROPMODE, "Global property mode", 0)  \
    M(QX_Global<QX_STRINGSET>, MONSET, nullptr, 0)                            \
    M(QX_Global<QX_REALPARAMETER>, P_MAX, "Pressure upper limit (bar)", 0)    \
    M(QX_Global<QX_REALPARAMETER>, P_MIN, "Pressure lower limit (bar)", 0)    \
    M(QX_Global<QX_REALPARAMETER>, T_MAX, "Temperature upper limit (C)", 0)   \
    M(QX_Global<QX_REALPARAMETER>, T_MIN, "Temperature lower limit (C)", 0)   \
    QX_FLASH4_REFERENCE_ARRAY(M, QX_POS_LARGE, CHI)                           \
    M(QX_External<QX_ENTH_MOL_LIQ>, HL1, nullptr, 0)                          \
    M(QX_External<QX_ENTH_MOL_LIQ>, HL2, nullptr, 0)                          \
    M(QX_External<QX_ENTH_MOL_LIQ>, HLP, nullptr, 0)                          \
    M(QX_External<QX_ENTH_MOL_VAP>, HV, nullptr, 0)                           \
    QX_FLASH4_REFERENCE_ARRAY(M, QX_K_VALUE, KP2)                             \
    M(QX_External<QX_LIQFRACTION>, LF1, nullptr, 0)                           \
    M(QX_External<QX_LIQFRACTION>, LF2, nullptr, 0)                           \
    M(QX_External<QX_LIQFRACTION>, LFP, nullptr, 0)                           \
    QX_FLASH4_REFERENCE_ARRAY(M, QX_MOLWEIGHT, MWC)                           \
    M(QX_External<QX_MOLWEIGHT>, MWL1, nullptr, 0)                            \
    M(QX_External<QX_MOLWEIGHT>, MWL2, nullptr, 0)                            \
    M(QX_External<QX_MOLWEIGHT>, MWP, nullptr, 0)                             \
    M(QX_External<QX_PRESSURE>, P, nullptr, 0)                                \
    M(QX_External<QX_YESNO>, PARTITION, nullptr, 0)                           \
    M(QX_External<QX_FRACTION>, PHIP, nullptr, 0)                             \
    QX_FLASH4_REFERENCE_ARRAY(M, QX_PRESSURE, PSAT)                           \
    M(QX_External<QX_DENS_MOL_LIQ>, RHOL1, nullptr, 0)                        \
    M(QX_External<QX_DENS_MOL_LIQ>, RHOL2, nullptr, 0)                        \
    M(QX_External<QX_DENS_MOL_LIQ>, RHOLP, nullptr, 0)                        \
    M(QX_External<QX_DENS_MASS_LIQ>, RHOML1, nullptr, 0)                      \
    M(QX_External<QX_DENS_MOL_VAP>, RHOV, nullptr, 0)                         \
    QX_FLASH4_REFERENCE_ARRAY(M, QX_SEG_MASS, SFLOWC)                         \
    M(QX_External<QX_SMOM_MASS>, SMOMC, nullptr, 0)                           \
    M(QX_External<QX_TEMPERATURE>, T, nullptr, 0)                             \
    M(QX_External<QX_REALPARAMETER>, TAU_KPY, nullptr, 0)                     \
    M(QX_External<QX_VAPFRACTION>, VF, nullptr, 0)                            \
    QX_FLASH4_REFERENCE_ARRAY(M, QX_MOLEFRACTION, X1)                         \
    QX_FLASH4_REFERENCE_ARRAY(M, QX_MOLEFRACTION, X2)                         \
    QX_FLASH4_REFERENCE_ARRAY(M, QX_MASSFRACTION, XMA)                        \
    QX_FLASH4_REFERENCE_ARRAY(M, QX_MASSFRACTION, XMM)                        \
    QX_FLASH4_REFERENCE_ARRAY(M, QX_MASSFRACTION, XMP)                        \
    QX_FLASH4_REFERENCE_ARRAY(M, QX_MOLEFRACTION, XP)                         \
    QX_FLASH4_REFERENCE_ARRAY(M, QX_MOLEFRACTION, Y)                          \
    M(QX_External<QX_ZMOM_MASS>, ZMOMC, nullptr, 0)                           \
    M(QX_COMPONENTLISTNAME, POLYNRTL, nullptr, 0)                             \
    M(QX_PROPERTYMODE, PROPMODE, "Property calculation method", 0)            \
    M(QX_FLASHMODE, FLASHBASIS, "Basis for solving flash", 0)                 \
    QX_FLASH3_OPTIONS(M)                                                      \
    QX_PROPERTY_COMPOSITION(M, Z)                                             \
    M(QX_VAPFRACTION_WIDE, VFR, nullptr, 0)                                   \
    M(QX_ENTH_MOL, H, nullptr, 0)                                             \
    M(QX_MOLWEIGHT, MWV, nullptr, 0)                                          \
    QX_PROPERTY_ARRAY(M, QX_POS_SMALL, EFF1, "Liquid 1 component efficiency") \
    QX_PROPERTY_ARRAY(M, QX_POS_SMALL, EFF2, "Liquid 2 component efficiency") \
    QX_PROPERTY_ARRAY(M, QX_MOLEFRACTION, YIN, nullptr)                       \
    QX_PROPERTY_ARRAY(M, QX_NOTYPE, RESID, nullptr)                           \
    M(QX_STRINGSET, POLYMER, nullptr, 0)                                      \
    QX_PROPERTY_ARRAY(M, QX_K_VALUE, K1, nullptr)                             \
    QX_PROPERTY_ARRAY(M, QX_K_VALUE, K2, nullptr)                             \
    QX_PROPERTY_ARRAY(M, QX_K_VALUE, KPC, nullptr)                            \
    M(QX_DENS_MASS_LIQ, RHOML2, nullptr, 0)                                   \
    M(QX_NOTYPE, LOCK1, nullptr, 0)                                           \
    M(QX_NOTYPE, LOCK2, nullptr, 0)                                           \
    M(QX_PHASEFACTOR, VFACTOR, nullptr, 0)                                    \
    M(QX_PHASEFACTOR, L1FACTOR, nullptr, 0)                                   \
    M(QX_PHASEFACTOR, L2FACTOR, nullptr, 0)                                   \
    M(QX_PHASEFACTOR, PFACTOR, nullptr, 0)                                    \
    M(QX_NOTYPE, ZFACTOR, nullptr, 0)                                         \
    M(QX_NOTYPE, DSID, nullptr, 0)                                            \
    M(QX_STRINGSET, SEGMENTS, nullptr, 0)                                     \
    M(QX_TMOM_MASS, TMOMC, nullptr, 0)

class TESSEL_API QX_PROPS_FLASH4 : public QX_GENERICMODEL {
    QX_CONTAINER(QX_PROPS_FLASH4, QX_GENERICMODEL, QX_PROPS_FLASH4_MEMBERS)

public:
    // Sums of the enclosing model's vapour (ED2E0, ED8E0), first-liquid (EDEA0), second-liquid
    // (EE720) and polymer-phase (F02E0) mole fractions over the components; NaN, with the error
    // kept, while a reference is unlinked.
    double Sigma000000000AFED2E0();
    double Sigma000000000AFED8E0();
    double Sigma000000000AFEDEA0();
    double Sigma000000000AFEE720();
    double Sigma000000000AFF02E0();

private:
    void Globals(tessel::frame::Assigner& a);
    void IndexSets(tessel::frame::Assigner& a);
    void Assignments(tessel::frame::Assigner& a);
    void Equations(tessel::frame::EquationWriter& e);
};
