// The free-water flash that also delivers the molar entropies of the mixture, the vapour and both
// liquids: from the temperature, pressure and overall composition, a vapour, a first liquid and a
// second liquid of pure water (the component the simulation global WATERID names), by the model's
// own equations, by smoothed equations or through a three-phase flash routine, with rigorous, local
// or polymer property calls.
#pragma once
#include "tessel/properties/flash2w.h"

#define QX_PROPS_FLASH2W_ENTR_MEMBERS(M)                           \
    QX_FREEWATER_GLOBALS(M)                                        \
    M(QX_PROPERTYMODE, PROPMODE, "Property calculation method", 0) \
    M(QX_EFFICTYPE, EFFTYPE, "Efficiency type", 0)                 \
    QX_FREEWATER_OPTIONS(M)                                        \
    QX_THREE_PHASE_SPLIT(M)                                        \
    M(QX_ENTR_MOL, S, nullptr, 0)                                  \
    M(QX_ENTR_MOL_LIQ, SL1, nullptr, 0)                            \
    M(QX_ENTR_MOL_LIQ, SL2, nullptr, 0)                            \
    M(QX_ENTR_MOL_VAP, SV, nullptr, 0)                             \
    QX_THREE_PHASE_PROPERTIES(M)                                   \
    QX_FREEWATER_TAIL(M)                                           \
    M(QX_NOTYPE, DSID_ENTR_VAP, nullptr, 0)                        \
    M(QX_NOTYPE, DSID_ENTR_LIQ1, nullptr, 0)                       \
    M(QX_NOTYPE, DSID_ENTR_WAT, nullptr, 0)                        \
    QX_PROPERTY_POLYMER(M)

class TESSEL_API QX_PROPS_FLASH2W_ENTR : public QX_GENERICMODEL {
    QX_CONTAINER(QX_PROPS_FLASH2W_ENTR, QX_GENERICMODEL, QX_PROPS_FLASH2W_ENTR_MEMBERS)

public:
    // Sums of the current free-water (21100), vapour (218C0, 21C80) and first-liquid (219C0) mole
    // fractions over the components.
    double Sigma000000000AF21100();
    double Sigma000000000AF218C0();
    double Sigma000000000AF219C0();
    double Sigma000000000AF21C80();

private:
    void Assignments(tessel::frame::Assigner& a);
    void Equations(tessel::frame::EquationWriter& e);
};
