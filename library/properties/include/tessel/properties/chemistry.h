// The electrolyte chemistry record: reactions among the components of its list, each with its
// status, type, form, reactants, products and stoichiometric coefficients; each component's type and
// salt reaction; and what the electrolyte flashes read of it derived here: the reactants and
// products of coefficient magnitude 1 and 2 (a salt reaction leaving out its salts and dissociating
// components), and the reactions each component takes part in. It writes no equations.
#pragma once
#include "tessel/properties/common.h"

#define QX_CHEMISTRY_REACTION_ARRAY(M, TYPE, NAME, DESCRIPTION) \
    M(QX_ARRAY_I<TYPE QX_COMMA TYPE>, NAME, DESCRIPTION, 0, QX_SizedBy(NAME.SetDim(NRXN)))
#define QX_CHEMISTRY_PAIR_ARRAY(M, TYPE, NAME, DESCRIPTION) \
    M(QX_ARRAY_IS<TYPE QX_COMMA TYPE>, NAME, DESCRIPTION, 0, QX_SizedBy(NAME.SetDim(NRXN, m_ComponentList)))
#define QX_CHEMISTRY_COMPONENT_ARRAY(M, TYPE, NAME, DESCRIPTION) \
    M(QX_ARRAY_S<TYPE QX_COMMA TYPE>, NAME, DESCRIPTION, 0, QX_SizedBy(NAME.SetDim(m_ComponentList)))

#define QX_CHEMISTRY_MEMBERS(M)                                                                                        \
    M(QX_INTEGERSET, NRXN, "Total number of reactions", 0)                                                             \
    M(QX_INTEGERSET, NSRXN, "Number of salt reactions", 0)                                                             \
    M(QX_COMPONENTS, METHOD, "Log-transformed formulation option", 0)                                                  \
    M(QX_STATUSTYPE_CHEMISTRY, STATUS, "Reaction Status", 0)                                                           \
    QX_CHEMISTRY_COMPONENT_ARRAY(M, QX_CTYPETYPE, CTYPE, "Component types")                                            \
    QX_CHEMISTRY_COMPONENT_ARRAY(M, QX_INTEGERPARAMETER, CSALT,                                                        \
                                 "Index of corresponding salt reaction number by component")                           \
    QX_CHEMISTRY_REACTION_ARRAY(M, QX_STATUSTYPE, RXN_STATUS, "Reaction status")                                       \
    QX_CHEMISTRY_REACTION_ARRAY(M, QX_RXN_TYPETYPE, RXN_TYPE, "Reaction type")                                         \
    QX_CHEMISTRY_REACTION_ARRAY(M, QX_RXN_FORMTYPE, RXN_FORM, "Reaction form")                                         \
    QX_CHEMISTRY_PAIR_ARRAY(M, QX_REALPARAMETER, STOIC, "Reaction stoichiomerty")                                      \
    QX_CHEMISTRY_REACTION_ARRAY(M, QX_STRINGSET, REAC, "List of reactants")                                            \
    QX_CHEMISTRY_REACTION_ARRAY(M, QX_STRINGSET, PROD, "List of products")                                             \
    M(QX_REALPARAMETER, ESCALE, "Equation Scale Factor", 0)                                                            \
    M(QX_REALPARAMETER, XTOL, "Composition smoothing tolerance", 0)                                                    \
    M(QX_REALPARAMETER, XTOL2, "Composition smoothing tolerance squared", 0)                                           \
    M(QX_REALPARAMETER, STOL, "Salt smoothing tolerance", 0)                                                           \
    M(QX_REALPARAMETER, ALOG, "Log of composition smoothing tolerance", 0)                                             \
    M(QX_REALPARAMETER, DLOG, "Inverse of Composition smoothing tolerance", 0)                                         \
    QX_CHEMISTRY_PAIR_ARRAY(M, QX_STRINGPARAMETER, R1ARRAY, nullptr)                                                   \
    QX_CHEMISTRY_PAIR_ARRAY(M, QX_STRINGPARAMETER, R2ARRAY, nullptr)                                                   \
    QX_CHEMISTRY_PAIR_ARRAY(M, QX_STRINGPARAMETER, P1ARRAY, nullptr)                                                   \
    QX_CHEMISTRY_PAIR_ARRAY(M, QX_STRINGPARAMETER, P2ARRAY, nullptr)                                                   \
    QX_CHEMISTRY_REACTION_ARRAY(M, QX_STRINGSET, R1, nullptr)                                                          \
    QX_CHEMISTRY_REACTION_ARRAY(M, QX_STRINGSET, R2, nullptr)                                                          \
    QX_CHEMISTRY_REACTION_ARRAY(M, QX_STRINGSET, P1, nullptr)                                                          \
    QX_CHEMISTRY_REACTION_ARRAY(M, QX_STRINGSET, P2, nullptr)                                                          \
    QX_CHEMISTRY_PAIR_ARRAY(M, QX_INTEGERPARAMETER, GENARRAY, nullptr)                                                 \
    QX_CHEMISTRY_COMPONENT_ARRAY(M, QX_INTEGERSET, RXNSET, nullptr)

class TESSEL_API QX_CHEMISTRY : public QX_GENERICSTRUCTURE {
    QX_CONTAINER(QX_CHEMISTRY, QX_GENERICSTRUCTURE, QX_CHEMISTRY_MEMBERS)

public:
    // The unions behind R1 (0010), R2 (0020), P1 (0030) and P2 (0040) of the iterator's reaction: the
    // texts R1ARRAY(r, i) and so on over its reactants or products, the empty text among them; and
    // behind RXNSET (0050) of the iterator's component: GENARRAY(r, i) over the reactions, 0 among
    // them. Each call makes its own value.
    QX_SetValue UnionFn00000000C4E70010(QX_IntegerSetIter& r);
    QX_SetValue UnionFn00000000C4E70020(QX_IntegerSetIter& r);
    QX_SetValue UnionFn00000000C4E70030(QX_IntegerSetIter& r);
    QX_SetValue UnionFn00000000C4E70040(QX_IntegerSetIter& r);
    QX_SetValue UnionFn00000000C4E70050(QX_StringSetIter& i);

private:
    void Assignments(tessel::frame::Assigner& a);
    void Derive(tessel::frame::Assigner& a, QX_IntegerSetIter& r);
};
