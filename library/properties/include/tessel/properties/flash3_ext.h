// The vapour-liquid-liquid flash on the state of the model enclosing it: temperature, pressure, the
// three phases' compositions, fractions and enthalpies, the vapour's density and weight and the
// efficiency type are references to that model's members; the flash owns its options, key
// components, feed, liquid properties, K-values, locks and phase factors.
#pragma once
#include "tessel/properties/common.h"

#define QX_PROPS_FLASH3_EXT_MEMBERS(M)                                                   \
    QX_FLASH3_GLOBALS(M)                                                                 \
    QX_PROPERTY_GLOBALS(M)                                                               \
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
    M(QX_FLASHMODE, FLASHBASIS, "Basis for solving flash", 0)                            \
    QX_FLASH3_OPTIONS(M)                                                                 \
    M(QX_STRINGPARAMETER, VALIDPHASES, nullptr, 0)                                       \
    QX_PROPERTY_COMPOSITION(M, Z)                                                        \
    M(QX_VAPFRACTION_WIDE, VFR, nullptr, 0)                                              \
    M(QX_ENTH_MOL, H, nullptr, 0)                                                        \
    M(QX_DENS_MOL_LIQ, RHOL1, nullptr, 0)                                                \
    M(QX_DENS_MOL_LIQ, RHOL2, nullptr, 0)                                                \
    M(QX_MOLWEIGHT, MWL1, nullptr, 0)                                                    \
    M(QX_MOLWEIGHT, MWL2, nullptr, 0)                                                    \
    QX_FLASH3_TAIL(M)

class TESSEL_API QX_PROPS_FLASH3_EXT : public QX_GENERICMODEL {
    QX_CONTAINER(QX_PROPS_FLASH3_EXT, QX_GENERICMODEL, QX_PROPS_FLASH3_EXT_MEMBERS)

public:
    // Sums of the enclosing model's first-liquid (516E0), second-liquid (51820) and vapour (51B60,
    // 51FA0) mole fractions over the components; NaN, with the error kept, while a reference is unlinked.
    double Sigma000000000AE516E0();
    double Sigma000000000AE51820();
    double Sigma000000000AE51B60();
    double Sigma000000000AE51FA0();

private:
    void Globals(tessel::frame::Assigner& a);
    void IndexSets(tessel::frame::Assigner& a);
    void Assignments(tessel::frame::Assigner& a);
    void Equations(tessel::frame::EquationWriter& e);
};
