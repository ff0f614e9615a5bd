// A reaction's equilibrium constant at the reaction temperature plus its approach: from the
// configuration's correlation, or rigorously from the components' ideal-gas Gibbs energies of
// formation, or, for a reaction with ions, from the electrolyte routine.
#pragma once
#include <string>

#include "tessel/reactions/classes.h"

// The references every submodel of one reaction takes from its enclosing model: which reaction,
// class, configuration model and concentration basis; and the state and the configuration.
#define QX_REACTIONS_REACTION_INDICES(M)                                                                      \
    M(QX_External<QX_INTEGERPARAMETER>, ICFG, nullptr, 0)                                                     \
    M(QX_External<QX_INTEGERPARAMETER>, ICLS, nullptr, 0)                                                     \
    M(QX_External<QX_STRINGPARAMETER>, IRXN, nullptr, 0)                                                      \
    M(QX_External<QX_ARRAY_I<QX_ZELRXNCFGMODEL QX_COMMA QX_ZELRXNCFGMODEL>>, IRXNCFGMODEL, nullptr, 0)        \
    M(QX_External<QX_INTEGERPARAMETER>, IRXNCONCTYPE, nullptr, 0)                                             \
    M(QX_External<QX_INTEGERPARAMETER>, ISUBCLS, nullptr, 0)
#define QX_REACTIONS_STATE_REFERENCES(M)                                                                      \
    M(QX_External<QX_TEMPERATURE>, T, nullptr, 0)                                                             \
    M(QX_External<QX_ARRAY_SS<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>>, Z, nullptr, 0)                      \
    M(QX_GLOBALSTRUCTUREREFNAME<QX_ZELRXNCFG>, IRXNCFG, nullptr, 0)

#define QX_CALCKEQ_MEMBERS(M)                                                                                 \
    M(QX_Global<QX_REALPARAMETER>, C_TO_K, nullptr, 0)                                                        \
    M(QX_Global<QX_REALPARAMETER>, GJ_TO_KJ, nullptr, 0)                                                      \
    M(QX_Global<QX_REALPARAMETER>, HR_TO_S, nullptr, 0)                                                       \
    M(QX_Global<QX_REALPARAMETER>, R, "Ideal gas constant (kJ/kmol/k)", 0)                                    \
    M(QX_External<QX_ARRAY_I<QX_ZELCLSDISTUNION QX_COMMA QX_ZELCLSDISTUNION>>, CLSDIST, nullptr, 0)           \
    QX_REACTIONS_REACTION_INDICES(M)                                                                          \
    M(QX_External<QX_ARRAY_S<QX_NOTYPE QX_COMMA QX_NOTYPE>>, KEQ, nullptr, 0)                                 \
    M(QX_External<QX_ARRAY_S<QX_NOTYPE QX_COMMA QX_NOTYPE>>, LNKEQ, nullptr, 0)                               \
    M(QX_External<QX_TEMPERATURE>, T, nullptr, 0)                                                             \
    M(QX_GLOBALSTRUCTUREREFNAME<QX_ZELRXNCFG>, IRXNCFG, nullptr, 0)                                           \
    M(QX_REALPARAMETER, P_REF, nullptr, 0)                                                                    \
    M(QX_REALPARAMETER, EPS, nullptr, 0)                                                                      \
    M(QX_ARRAY_S<QX_GIBBS_MOL_VAP QX_COMMA QX_GIBBS_MOL_VAP>, G_0, nullptr, 0, QX_SizedBy(G_0.SetDim(m_ComponentList))) \
    M(QX_GIBBS_MOL_VAP, DG_0, nullptr, 0)                                                                     \
    M(QX_ARRAY_S<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>, ZEQ, nullptr, 0, QX_SizedBy(ZEQ.SetDim(m_ComponentList))) \
    M(QX_TEMPERATURE, TEQ, "Temperature at which equilibrium constant is computed", 0)                        \
    M(QX_ARRAY_S<QX_NOTYPE QX_COMMA QX_NOTYPE>, STOIC_COEF, nullptr, 0,                                       \
      QX_SizedBy(STOIC_COEF.SetDim(m_ComponentList)))

// The statements (tessel/frame/statements.h): the equilibrium temperature, the constant by
// correlation or from the Gibbs energies, the ideal-gas Gibbs energy and the electrolyte
// equilibrium constant calls with their call sites, and KEQ capped.
#define QX_CALCKEQ_STATEMENTS(S, IF)                                             \
    S(Temperature, 1, 1)                                                         \
    S(LogCorrelation, .group = 2, .name = "LnKeqTermCorr")                       \
    S(Correlation, .group = 2, .name = "KeqTermCorr")                            \
    S(IdealGasGibbs, 4, 2, 178722112)                                            \
    S(Gibbs, 5, 2)                                                               \
    S(LogRigorous, .group = 2, .name = "LnKeqTermRig")                           \
    S(Reacting, 7, 2)                                                            \
    S(NotReacting, 8, 2)                                                         \
    S(ElectrolyteKeq, .group = 2, .site = 178721216, .name = "LnKeqTermRigElec") \
    S(Capped, 10, 2)

QX_STATEMENT_TABLE(QX_CALCKEQ_STATEMENTS)
// One reaction's KEQ and LNKEQ, written into the enclosing rate model's arrays at the reaction's name.
class TESSEL_API QX_CALCKEQ : public QX_GENERICMODEL {
    QX_CONTAINER(QX_CALCKEQ, QX_GENERICMODEL, QX_CALCKEQ_MEMBERS)
    QX_STATEMENTS(QX_CALCKEQ_STATEMENTS)

public:
    // Σ over the reaction's reactants and products of G_0(c) times its coefficient, from current
    // values; a term whose element is missing counts 0.
    double Sigma000000000AB60C70();

private:
    void Globals(tessel::frame::Assigner& a);
    void Assignments(tessel::frame::Assigner& a);
    void Equations(tessel::frame::EquationWriter& e);
    QX_ZELRXNPARAMUNION* Record();
    // What the equations need and the data lack, as the refusal names it; empty when nothing is.
    std::string Missing(const tessel::frame::EquationWriter& e);
};
