// The vapour-liquid-liquid flash that also gives the molar entropies of its three phases and of the
// mixture: the split by the model's own equations, by smoothed equations or through a key-component
// or polymer three-phase flash routine, with rigorous, polymer or local property calls (a local
// entropy model per phase) and a liquid-liquid stability check.
#pragma once
#include "tessel/properties/common.h"

#define QX_PROPS_FLASH3_ENTR_MEMBERS(M)                            \
    QX_FLASH3_GLOBALS(M)                                           \
    QX_PROPERTY_GLOBALS(M)                                         \
    M(QX_PROPERTYMODE, PROPMODE, "Property calculation method", 0) \
    M(QX_EFFICTYPE, EFFTYPE, "Efficiency type", 0)                 \
    M(QX_FLASHMODE, FLASHBASIS, "Basis for solving flash", 0)      \
    QX_FLASH3_OPTIONS(M)                                           \
    M(QX_STRINGPARAMETER, VALIDPHASES, nullptr, 0)                 \
    QX_THREE_PHASE_SPLIT(M)                                        \
    M(QX_ENTR_MOL, S, nullptr, 0)                                  \
    M(QX_ENTR_MOL_LIQ, SL1, nullptr, 0)                            \
    M(QX_ENTR_MOL_LIQ, SL2, nullptr, 0)                            \
    M(QX_ENTR_MOL_VAP, SV, nullptr, 0)                             \
    QX_THREE_PHASE_PROPERTIES(M)                                   \
    QX_FLASH3_TAIL(M)                                              \
    M(QX_NOTYPE, DSID_ENTR_VAP, nullptr, 0)                        \
    M(QX_NOTYPE, DSID_ENTR_LIQ1, nullptr, 0)                       \
    M(QX_NOTYPE, DSID_ENTR_LIQ2, nullptr, 0)                       \
    QX_PROPERTY_POLYMER(M)

class TESSEL_API QX_PROPS_FLASH3_ENTR : public QX_GENERICMODEL {
    QX_CONTAINER(QX_PROPS_FLASH3_ENTR, QX_GENERICMODEL, QX_PROPS_FLASH3_ENTR_MEMBERS)

public:
    // Sums of the current first-liquid (5A7A0), vapour (5A8E0, 5B320) and second-liquid (5B160)
    // mole fractions over the components.
    double Sigma000000000AE5A7A0();
    double Sigma000000000AE5A8E0();
    double Sigma000000000AE5B160();
    double Sigma000000000AE5B320();

private:
    void Globals(tessel::frame::Assigner& a);
    void IndexSets(tessel::frame::Assigner& a);
    void Assignments(tessel::frame::Assigner& a);
    void Equations(tessel::frame::EquationWriter& e);

    struct Reading;
    void RigorousStatements(tessel::frame::EquationWriter& e, const Reading& r);
    void LocalStatements(tessel::frame::EquationWriter& e, const Reading& r);
    void ProcedureStatements(tessel::frame::EquationWriter& e, const Reading& r);
};
