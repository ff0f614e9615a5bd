// Concentrations in a reaction's basis: the mole fractions of one phase turned into the basis a
// concentration type names (fractions, molarity, molality, partial pressure, activities, fugacities),
// and the model that ties each concentration type's phase data to the reaction model's.
#pragma once
#include "tessel/reactions/framework.h"

#define QX_REACTIONS_ON_COMPONENTS(NAME) QX_SizedBy(NAME.SetDim(m_ComponentList))

#define QX_MF2CONC_MEMBERS(M)                                                                                 \
    M(QX_Global<QX_REALPARAMETER>, BAR_TO_N_M2, nullptr, 0)                                                   \
    M(QX_Global<QX_REALPARAMETER>, KMOLE_TO_MOLE, nullptr, 0)                                                 \
    M(QX_Global<QX_STRINGPARAMETER>, WATERID, "Water component ID", 0)                                        \
    M(QX_External<QX_INTEGERPARAMETER>, ICFG, nullptr, 0)                                                     \
    M(QX_External<QX_ARRAY_I<QX_ZELRXNCFGMODEL QX_COMMA QX_ZELRXNCFGMODEL>>, IRXNCFGMODEL, nullptr, 0)        \
    M(QX_External<QX_PRESSURE>, P, nullptr, 0)                                                                \
    M(QX_External<QX_TEMPERATURE>, T, nullptr, 0)                                                             \
    M(QX_REALPARAMETER, P_REF, nullptr, 0)                                                                    \
    M(QX_STRINGPARAMETER, PHASE, "Phase of Conc", 0)                                                          \
    M(QX_STRINGPARAMETER, CBASIS, "Concentration basis used in Conc", 0)                                      \
    M(QX_ARRAY_S<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>, Z, nullptr, 0, QX_REACTIONS_ON_COMPONENTS(Z))     \
    M(QX_ARRAY_S<QX_POS_LARGE QX_COMMA QX_POS_LARGE>, CONC, nullptr, 0, QX_REACTIONS_ON_COMPONENTS(CONC))     \
    M(QX_DENS_MOL, RHO, nullptr, 0)                                                                           \
    M(QX_MOLWEIGHT, MW, nullptr, 0)                                                                           \
    M(QX_ARRAY_S<QX_FUGA_VAP QX_COMMA QX_FUGA_VAP>, FUGA_COEFF_VAP, nullptr, 0,                               \
      QX_REACTIONS_ON_COMPONENTS(FUGA_COEFF_VAP))                                                             \
    M(QX_ARRAY_S<QX_FUGA_LIQ QX_COMMA QX_FUGA_LIQ>, FUGA_COEFF_LIQ, nullptr, 0,                               \
      QX_REACTIONS_ON_COMPONENTS(FUGA_COEFF_LIQ))                                                             \
    M(QX_ARRAY_S<QX_ACT_COEFF_LIQ QX_COMMA QX_ACT_COEFF_LIQ>, GAMMA, nullptr, 0, QX_REACTIONS_ON_COMPONENTS(GAMMA))

// The statements (tessel/frame/statements.h): the concentration of each basis, the activity and
// fugacity coefficient calls with their call sites, and the molal bases' test of the water.
#define QX_MF2CONC_STATEMENTS(S, IF)    \
    S(MoleFraction, 1, 1)               \
    S(MassFraction, 2, 1)               \
    S(Molarity, 3, 1)                   \
    S(Molality, 4, 1)                   \
    S(NoWaterMolarity, 5, 1)            \
    S(PartialPressure, 6, 1)            \
    S(MassConcentration, 7, 1)          \
    S(MoleGamma, 8, 1, 178714384)       \
    S(MoleActivity, 9, 1)               \
    S(MolalGamma, 10, 1, 178714496)     \
    S(MolalActivity, 11, 1)             \
    S(NoWaterActivity, 12, 1)           \
    S(VapourFugacity, 13, 1, 178714160) \
    S(VapourFugacities, 14, 1)          \
    S(LiquidFugacity, 15, 1, 178712816) \
    S(LiquidFugacities, 16, 1)          \
    S(VapourActivity, 17, 1, 178712032) \
    S(VapourActivities, 18, 1)          \
    S(LiquidActivity, 19, 1, 178713824) \
    S(LiquidActivities, 20, 1)          \
    IF(WaterPresent, 5)                 \
    IF(WaterPresentGamma, 10)

QX_STATEMENT_TABLE(QX_MF2CONC_STATEMENTS)
// One phase's concentrations in the basis CBASIS, one equation per component; the activity and
// fugacity bases take their coefficients from the property routines.
class TESSEL_API QX_MF2CONC : public QX_GENERICMODEL {
    QX_CONTAINER(QX_MF2CONC, QX_GENERICMODEL, QX_MF2CONC_MEMBERS)
    QX_STATEMENTS(QX_MF2CONC_STATEMENTS)

private:
    void Globals(tessel::frame::Assigner& a);
    void Assignments(tessel::frame::Assigner& a);
    void Equations(tessel::frame::EquationWriter& e);
};

#define QX_CALCCONC_MEMBERS(M)                                                                                \
    M(QX_External<QX_ARRAY_I<QX_MF2CONC QX_COMMA QX_MF2CONC>>, DRVFORCE, nullptr, 0)                          \
    M(QX_External<QX_INTEGERPARAMETER>, ICFG, nullptr, 0)                                                     \
    M(QX_External<QX_ARRAY_I<QX_ZELRXNCFGMODEL QX_COMMA QX_ZELRXNCFGMODEL>>, IRXNCFGMODEL, nullptr, 0)        \
    M(QX_External<QX_ARRAY_S<QX_MOLWEIGHT QX_COMMA QX_MOLWEIGHT>>, MW, nullptr, 0)                            \
    M(QX_External<QX_PRESSURE>, P, nullptr, 0)                                                                \
    M(QX_External<QX_ARRAY_S<QX_DENS_MOL QX_COMMA QX_DENS_MOL>>, RHO, nullptr, 0)                             \
    M(QX_External<QX_ARRAY_SS<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>>, Z, nullptr, 0)                      \
    M(QX_GLOBALSTRUCTUREREFNAME<QX_ZELRXNCFG>, IRXNCFG, nullptr, 0)

#define QX_CALCCONC_STATEMENTS(S, IF) \
    S(Density, 1, 1)                  \
    S(Fractions, 2, 1)                \
    S(Weight, 3, 1)

QX_STATEMENT_TABLE(QX_CALCCONC_STATEMENTS)
// Each concentration type's phase data: the density, mole fractions and molar weight of the reaction
// model's phase handed to its concentration submodel.
class TESSEL_API QX_CALCCONC : public QX_GENERICMODEL {
    QX_CONTAINER(QX_CALCCONC, QX_GENERICMODEL, QX_CALCCONC_MEMBERS)
    QX_STATEMENTS(QX_CALCCONC_STATEMENTS)

private:
    void Equations(tessel::frame::EquationWriter& e);
};
