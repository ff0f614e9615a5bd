// The vapour-liquid-liquid flash: from the temperature, pressure and overall composition, a vapour
// and two liquids told apart by density or by key components, with their fractions, compositions,
// enthalpies, densities, molar weights and K-values, by the model's own equations, by smoothed
// equations or through a key-component or polymer three-phase flash routine, with rigorous, polymer
// or local property calls and a liquid-liquid stability check.
#pragma once
#include "tessel/properties/common.h"

#define QX_PROPS_FLASH3_MEMBERS(M)                                                                                     \
    M(QX_Global<QX_FLASHMODE>, GLOBALFLASHBASIS, "Global flash calculation method", 0)                                 \
    M(QX_Global<QX_FLASHSMOOTHTOL>, GLOBALFLASHSMOOTHTOL, "Global tolerance for SmoothEquation flash", 0)              \
    M(QX_Global<QX_ONOFF>, GLOBALLLSTABILITYCHECK, "Check for liquid-liquid stability - requires tearing = Update", 0) \
    M(QX_Global<QX_ONOFF>, GLOBALPROPDAMPING, "Flag for damping local property coefficients", 0)                       \
    QX_PROPERTY_GLOBALS(M)                                                                                             \
    M(QX_PROPERTYMODE, PROPMODE, "Property calculation method", 0)                                                     \
    M(QX_EFFICTYPE, EFFTYPE, "Efficiency type", 0)                                                                     \
    M(QX_FLASHMODE, FLASHBASIS, "Basis for solving flash", 0)                                                          \
    M(QX_STRINGPARAMETER, RIGOR, nullptr, 0)                                                                           \
    M(QX_ONOFF, PROPDAMPING, "Local property damping flag", 0)                                                         \
    M(QX_FLASHSMOOTHTOL, FLASHSMOOTHTOL, "Tolerance for SmoothEquation Flash", 0)                                      \
    M(QX_ONOFF, LLSTABILITYCHECK, "Check for liquid-liquid stability", 0)                                              \
    M(QX_STRINGSET, KEYCOMPS, "Key components", 0)                                                                     \
    M(QX_ARRAY_S<QX_STRINGPARAMETER QX_COMMA QX_STRINGPARAMETER>, KEYCOMPSA, nullptr, 0,                               \
      QX_IndexedBy1(QX_KEYCOMPSA_SET1, KEYCOMPSA.SetDim(QX_KEYCOMPSA_SET1)))                                           \
    M(QX_STRINGSET, QX_KEYCOMPSA_SET1, nullptr, 0, QX_IndexSetOption)                                                  \
    M(QX_LIQIDMETHODPARAM, LIQIDMETHOD, "Liquid phase identification method", 0)                                       \
    M(QX_STRINGPARAMETER, VALIDPHASES, nullptr, 0)                                                                     \
    QX_PROPERTY_THREE_PHASES(M)                                                                                        \
    QX_PROPERTY_ARRAY(M, QX_POS_SMALL, EFF1, "Liquid 1 component efficiency")                                          \
    QX_PROPERTY_ARRAY(M, QX_POS_SMALL, EFF2, "Liquid 2 component efficiency")                                          \
    QX_PROPERTY_ARRAY(M, QX_MOLEFRACTION, YIN, nullptr)                                                                \
    QX_PROPERTY_ARRAY(M, QX_NOTYPE, RESID, nullptr)                                                                    \
    QX_PROPERTY_ARRAY(M, QX_K_VALUE, K1, nullptr)                                                                      \
    QX_PROPERTY_ARRAY(M, QX_K_VALUE, K2, nullptr)                                                                      \
    M(QX_DENS_MASS_LIQ, RHOML1, nullptr, 0)                                                                            \
    M(QX_DENS_MASS_LIQ, RHOML2, nullptr, 0)                                                                            \
    M(QX_NOTYPE, LOCK1, nullptr, 0)                                                                                    \
    M(QX_NOTYPE, LOCK2, nullptr, 0)                                                                                    \
    M(QX_PHASEFACTOR, VFACTOR, nullptr, 0)                                                                             \
    M(QX_PHASEFACTOR, L1FACTOR, nullptr, 0)                                                                            \
    M(QX_PHASEFACTOR, L2FACTOR, nullptr, 0)                                                                            \
    M(QX_NOTYPE, ZFACTOR, nullptr, 0)                                                                                  \
    M(QX_NOTYPE, DSID, nullptr, 0)                                                                                     \
    QX_PROPERTY_POLYMER(M)

class TESSEL_API QX_PROPS_FLASH3 : public QX_GENERICMODEL {
    QX_CONTAINER(QX_PROPS_FLASH3, QX_GENERICMODEL, QX_PROPS_FLASH3_MEMBERS)

public:
    // Sums of the current first-liquid (66E20), vapour (66E60, 671A0) and second-liquid (67420)
    // mole fractions over the components.
    double Sigma000000000AE66E20();
    double Sigma000000000AE66E60();
    double Sigma000000000AE671A0();
    double Sigma000000000AE67420();

private:
    void Globals(tessel::frame::Assigner& a);
    void IndexSets(tessel::frame::Assigner& a);
    void Assignments(tessel::frame::Assigner& a);
    void Equations(tessel::frame::EquationWriter& e);
};
