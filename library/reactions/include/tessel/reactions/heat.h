// The heat of every reaction of a configuration: each reaction's reactant and product mixtures at
// stoichiometric composition, their enthalpies (from the property routines at the reference state,
// or from constant heat capacities between the reference temperature and T), and from them the
// heat of reaction and its corrections written into the enclosing model's arrays.
#pragma once
#include "tessel/reactions/configuration.h"

#define QX_REACTIONS_ENTH_S QX_ARRAY_S<QX_ENTH_MOL QX_COMMA QX_ENTH_MOL>
#define QX_REACTIONS_ON_REACTIONS(NAME) QX_SizedBy(NAME.SetDim(tessel::reactions::Reactions(IRXNCFG)))

#define QX_CALCDHRXN_MEMBERS(M)                                                                               \
    M(QX_Global<QX_REALPARAMETER>, C_TO_K, nullptr, 0)                                                        \
    M(QX_External<QX_REACTIONS_ENTH_S>, DHRXNCORR, nullptr, 0)                                                \
    M(QX_External<QX_ARRAY_SS<QX_ENTH_MOL QX_COMMA QX_ENTH_MOL>>, DHRXNCORRPHASE, nullptr, 0)                 \
    M(QX_External<QX_REACTIONS_ENTH_S>, DHRXNREF, nullptr, 0)                                                 \
    M(QX_External<QX_REACTIONS_ENTH_S>, HREACTION, nullptr, 0)                                                \
    M(QX_GLOBALSTRUCTUREREFNAME<QX_ZELRXNCFG>, IRXNCFG, nullptr, 0)                                           \
    M(QX_STRINGPARAMETER, IRXN, nullptr, 0)                                                                   \
    M(QX_REACTIONS_ENTH_S, DHPROP, nullptr, 0, QX_REACTIONS_ON_REACTIONS(DHPROP))                             \
    M(QX_REACTIONS_ENTH_S, HREAC, "Enthalpy of mixture containing reactants at stoichiometric composition", 0, \
      QX_REACTIONS_ON_REACTIONS(HREAC))                                                                       \
    M(QX_REACTIONS_ENTH_S, HPROD, "Enthalpy of mixture containing products at stoichiometric composition", 0,  \
      QX_REACTIONS_ON_REACTIONS(HPROD))                                                                       \
    M(QX_ARRAY_SS<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>, ZREAC,                                           \
      "Mole fractions in mixture containing reactants at stoichiometric composition", 0,                     \
      QX_SizedBy(ZREAC.SetDim(tessel::reactions::Reactions(IRXNCFG), m_ComponentList)))                      \
    M(QX_ARRAY_SS<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>, ZPROD,                                           \
      "Mole fractions in mixture containing products at stoichiometric composition", 0,                      \
      QX_SizedBy(ZPROD.SetDim(tessel::reactions::Reactions(IRXNCFG), m_ComponentList)))                      \
    M(QX_REACTIONS_REAL_ARRAY_S, SUMREAC, "Sum of reactant stoichiometric coefficients", 0,                  \
      QX_REACTIONS_ON_REACTIONS(SUMREAC))                                                                     \
    M(QX_REACTIONS_REAL_ARRAY_S, SUMPROD, "Sum of product stoichiometric coefficients", 0,                   \
      QX_REACTIONS_ON_REACTIONS(SUMPROD))                                                                     \
    M(QX_ARRAY_S<QX_STRINGSET QX_COMMA QX_STRINGSET>, INERTS, "component id of inerts", 0,                    \
      QX_REACTIONS_ON_REACTIONS(INERTS))                                                                      \
    M(QX_PROPMODETYPE, PROPOPTION, nullptr, 0)                                                                \
    M(QX_ARRAY_S<QX_CPMASSPARAM QX_COMMA QX_CPMASSPARAM>, CPMC, "component mass capacity", 0,                 \
      QX_SizedBy(CPMC.SetDim(m_ComponentList)))                                                               \
    M(QX_ARRAY_S<QX_MOLWEIGHT QX_COMMA QX_MOLWEIGHT>, MWC, "Component molar weights", 0,                      \
      QX_SizedBy(MWC.SetDim(m_ComponentList)))                                                                \
    M(QX_TEMPERATURE, T, nullptr, 0)                                                                          \
    M(QX_ARRAY_S<QX_PRIMARYPHASETYPE QX_COMMA QX_PRIMARYPHASETYPE>, COMPPRIMARYPHASE, nullptr, 0,             \
      QX_SizedBy(COMPPRIMARYPHASE.SetDim(m_ComponentList)))

namespace tessel::reactions {
// The reaction names of the configuration a reference names; no names while it names none.
TESSEL_API QX_STRINGSET& Reactions(QX_GLOBALSTRUCTUREREFNAME<QX_ZELRXNCFG>& configuration);
}  // namespace tessel::reactions

// The statements (tessel/frame/statements.h): the sides' totals and fractions, the enthalpies of
// the reactants and products (the vapour and liquid calls with their call sites, or the simple
// form), and the heats of reaction and their corrections.
#define QX_CALCDHRXN_STATEMENTS(S, IF)   \
    S(ReactantsTotal, 1, 1)              \
    S(ProductsTotal, 2, 1)               \
    S(ReactantFractions, 3, 1)           \
    S(NoProductsInReactants, 4, 1)       \
    S(ProductFractions, 5, 1)            \
    S(NoReactantsInProducts, 6, 1)       \
    S(InertReactant, 7, 1)               \
    S(InertProduct, 8, 1)                \
    S(ReactantsVapour, 9, 2, 178705760)  \
    S(ProductsVapour, 10, 2, 178708112)  \
    S(ReactantsLiquid, 11, 2, 178705312) \
    S(ProductsLiquid, 12, 2, 178706880)  \
    S(ReactantsSimple, 13, 2)            \
    S(ProductsSimple, 14, 2)             \
    S(PropertyHeat, 15, 2)               \
    S(SimpleReference, 16, 2)            \
    S(SimpleHeat, 17, 2)                 \
    S(SimpleCorrection, 18, 2)           \
    S(UserReference, 19, 2)              \
    S(UserCorrection, 20, 2)             \
    S(PropertyReference, 21, 2)          \
    S(PropertyCorrection, 22, 2)         \
    S(PhaseCorrection, 23, 2)            \
    S(OtherPhaseCorrection, 24, 2)

QX_STATEMENT_TABLE(QX_CALCDHRXN_STATEMENTS)
class TESSEL_API QX_CALCDHRXN : public QX_GENERICMODEL {
    QX_CONTAINER(QX_CALCDHRXN, QX_GENERICMODEL, QX_CALCDHRXN_MEMBERS)
    QX_STATEMENTS(QX_CALCDHRXN_STATEMENTS)

public:
    // Sums of the programs over reaction i, from current values: the reactant (0AB597B0) and the
    // product (0AB5A030) coefficients, and the simple enthalpies' component sums of the reactant
    // (0AB5ABB0) and product (0AB5BCF0) mixtures. 0 over an empty set or a missing record.
    double Sigma000000000AB597B0(QX_StringSetIter& i);
    double Sigma000000000AB5A030(QX_StringSetIter& i);
    double Sigma000000000AB5ABB0(QX_StringSetIter& i);
    double Sigma000000000AB5BCF0(QX_StringSetIter& i);

private:
    void Globals(tessel::frame::Assigner& a);
    void Assignments(tessel::frame::Assigner& a);
    void Equations(tessel::frame::EquationWriter& e);
    QX_ZELRXNCFG* Configuration();
};
