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

// The statements (tessel/frame/statements.h): the mixture's entropy and, per case of the valid
// phases, each phase's rigorous call, its local model's fit and its evaluator, under the names the
// programs know them by.
#define QX_PROPS_ENTR_STATEMENTS(S, IF)                                                                        \
    S(MolarEntropy, .group = 1, .name = "Molar_Entropy")                                                       \
    S(VapourOnly, .group = 1, .site = 184029840, .name = "Rig_entr_mol_vap")                                   \
    S(VapourOnlyFit, .group = 1, .site = 184031408, .torn = 1, .mode = 5, .name = "Local_Property_Params")     \
    S(VapourOnlyLocal, .group = 1, .site = 184028048, .name = "Local_Entropy")                                 \
    S(LiquidOnly, .group = 1, .site = 184030848, .name = "Rig_entr_mol_liq")                                   \
    S(LiquidOnlyFit, .group = 1, .site = 184028720, .torn = 1, .mode = 5, .name = "Local_Property_Params")     \
    S(LiquidOnlyLocal, .group = 1, .site = 184031744, .name = "Local_Entropy")                                 \
    S(Vapour, .group = 1, .site = 184034208, .name = "Rig_entr_mol_vap")                                       \
    S(VapourFit, .group = 1, .site = 184032864, .torn = 1, .mode = 5, .name = "Local_Property_Params_v")       \
    S(VapourLocal, .group = 1, .site = 184027488, .name = "Local_Entropy_v")                                   \
    S(Liquid, .group = 1, .site = 184028944, .name = "Rig_entr_mol_liq")                                       \
    S(LiquidFit, .group = 1, .site = 184032976, .torn = 1, .mode = 5, .name = "Local_Property_Params_l")       \
    S(LiquidLocal, .group = 1, .site = 184031520, .name = "Local_Entropy_l")                                   \
    S(WaterVapour, .group = 1, .site = 184029056, .name = "Rig_entr_mol_vap")                                  \
    S(WaterVapourFit, .group = 1, .site = 184029168, .torn = 1, .mode = 5, .name = "Local_Property_Params_v")  \
    S(WaterVapourLocal, .group = 1, .site = 184029280, .name = "Local_Entropy_v")                              \
    S(WaterLiquid, .group = 1, .site = 184033088, .name = "Rig_entr_mol_liq1")                                 \
    S(WaterLiquidFit, .group = 1, .site = 184027712, .torn = 1, .mode = 5, .name = "Local_Property_Params_l1") \
    S(WaterLiquidLocal, .group = 1, .site = 184032192, .name = "Local_Entropy_l1")                             \
    S(Water, .group = 1, .site = 184030736, .name = "Rig_entr_mol_liq2")                                       \
    S(WaterFit, .group = 1, .site = 184032304, .torn = 1, .mode = 5, .name = "Local_Property_Params_l2")       \
    S(WaterLocal, .group = 1, .site = 184029952, .name = "Local_Entropy_l2")                                   \
    S(TwoVapour, .group = 1, .site = 184027824, .name = "Rig_entr_mol_vap")                                    \
    S(TwoVapourFit, .group = 1, .site = 184030288, .torn = 1, .mode = 5, .name = "Local_Property_Params_v")    \
    S(TwoVapourLocal, .group = 1, .site = 184032640, .name = "Local_Entropy_v")                                \
    S(TwoLiquid1, .group = 1, .site = 184030176, .name = "Rig_entr_mol_liq1")                                  \
    S(TwoLiquid1Fit, .group = 1, .site = 184033200, .torn = 1, .mode = 5, .name = "Local_Property_Params_l1")  \
    S(TwoLiquid1Local, .group = 1, .site = 184033312, .name = "Local_Entropy_l1")                              \
    S(TwoLiquid2, .group = 1, .site = 184034432, .name = "Rig_entr_mol_liq2")                                  \
    S(TwoLiquid2Fit, .group = 1, .site = 184027600, .torn = 1, .mode = 5, .name = "Local_Property_Params_l2")  \
    S(TwoLiquid2Local, .group = 1, .site = 184033760, .name = "Local_Entropy_l2")

QX_STATEMENT_TABLE(QX_PROPS_ENTR_STATEMENTS)
class TESSEL_API QX_PROPS_ENTR : public QX_GENERICMODEL {
    QX_CONTAINER(QX_PROPS_ENTR, QX_GENERICMODEL, QX_PROPS_ENTR_MEMBERS)
    QX_STATEMENTS(QX_PROPS_ENTR_STATEMENTS)

private:
    void Assignments(tessel::frame::Assigner& a);
    void Equations(tessel::frame::EquationWriter& e);
};
