// The vapour-liquid-liquid flash: from the temperature, pressure and overall composition, a vapour
// and two liquids told apart by density or by key components, with their fractions, compositions,
// enthalpies, densities, molar weights and K-values, by the model's own equations, by smoothed
// equations or through a key-component or polymer three-phase flash routine, with rigorous, polymer
// or local property calls and a liquid-liquid stability check.
#pragma once
#include "tessel/properties/common.h"

#define QX_PROPS_FLASH3_MEMBERS(M)                                 \
    QX_FLASH3_GLOBALS(M)                                           \
    QX_PROPERTY_GLOBALS(M)                                         \
    M(QX_PROPERTYMODE, PROPMODE, "Property calculation method", 0) \
    M(QX_EFFICTYPE, EFFTYPE, "Efficiency type", 0)                 \
    M(QX_FLASHMODE, FLASHBASIS, "Basis for solving flash", 0)      \
    QX_FLASH3_OPTIONS(M)                                           \
    M(QX_STRINGPARAMETER, VALIDPHASES, nullptr, 0)                 \
    QX_PROPERTY_THREE_PHASES(M)                                    \
    QX_FLASH3_TAIL(M)                                              \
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

    struct Reading;
    void RigorousStatements(tessel::frame::EquationWriter& e, const Reading& r);
    void LocalStatements(tessel::frame::EquationWriter& e, const Reading& r);
    void ProcedureStatements(tessel::frame::EquationWriter& e, const Reading& r);
};
