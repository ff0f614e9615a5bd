// The vapour-liquid flash that also gives the molar entropies of its phases and of the mixture: the
// phase split by the model's own equations, by smoothed equations or through an outside flash routine,
// with rigorous, local or polymer property calls.
#pragma once
#include "tessel/properties/flash.h"

#define QX_PROPS_FLASH2_ENTR_MEMBERS(M)                                                                \
    QX_FLASH_GLOBALS(M)                                                                                \
    M(QX_PROPERTYMODE, PROPMODE, "Property calculation method", 0)                                      \
    M(QX_EFFICTYPE, EFFTYPE, "Efficiency type", 0)                                                      \
    M(QX_FLASHMODE, FLASHBASIS, "Basis for solving flash", 0)                                           \
    M(QX_ONOFF, PROPDAMPING, "Local property damping flag", 0)                                          \
    M(QX_FLASHSMOOTHTOL, FLASHSMOOTHTOL, "Tolerance for SmoothEquation Flash", 0)                       \
    M(QX_STRINGPARAMETER, VALIDPHASES, nullptr, 0)                                                      \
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
    QX_FLASH_OWN_ARRAY(M, QX_POS_SMALL, EFF, "Component VLE efficiency")                                \
    QX_FLASH_OWN_ARRAY(M, QX_MOLEFRACTION, YIN, nullptr)                                                \
    QX_FLASH_OWN_ARRAY(M, QX_NOTYPE, RESID, nullptr)                                                    \
    M(QX_ENTR_MOL, S, nullptr, 0)                                                                       \
    M(QX_ENTR_MOL_LIQ, SL, nullptr, 0)                                                                  \
    M(QX_ENTR_MOL_VAP, SV, nullptr, 0)                                                                  \
    QX_FLASH_OWN_ARRAY(M, QX_K_VALUE, K, nullptr)                                                       \
    M(QX_DENS_MASS_LIQ, RHOML, nullptr, 0)                                                              \
    M(QX_PHASEFACTOR, VFACTOR, nullptr, 0)                                                              \
    M(QX_PHASEFACTOR, LFACTOR, nullptr, 0)                                                              \
    M(QX_NOTYPE, ZFACTOR, nullptr, 0)                                                                   \
    M(QX_NOTYPE, DSID, nullptr, 0)                                                                      \
    M(QX_NOTYPE, DSID_ENTR_VAP, nullptr, 0)                                                             \
    M(QX_NOTYPE, DSID_ENTR_LIQ, nullptr, 0)                                                             \
    QX_PROPERTY_POLYMER(M)

class TESSEL_API QX_PROPS_FLASH2_ENTR : public QX_GENERICMODEL {
    QX_CONTAINER(QX_PROPS_FLASH2_ENTR, QX_GENERICMODEL, QX_PROPS_FLASH2_ENTR_MEMBERS)

public:
    // Sums of the current liquid (AE5F9A0) and vapour (AE5FEA0) mole fractions over the components.
    double Sigma000000000AE5F9A0();
    double Sigma000000000AE5FEA0();

private:
    void Assignments(tessel::frame::Assigner& a);
    void Equations(tessel::frame::EquationWriter& e);

    struct Reading;
    void RigorousStatements(tessel::frame::EquationWriter& e, const Reading& r);
    void LocalStatements(tessel::frame::EquationWriter& e, const Reading& r);
    void ProcedureStatements(tessel::frame::EquationWriter& e, const Reading& r);
};
