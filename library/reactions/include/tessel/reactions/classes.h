// Kinetic classes in a reaction tree: the adsorption expression one subclass of a GLHHW class
// shares among its reactions, and the per-class holder that makes one such model per subclass.
#pragma once
#include "tessel/reactions/concentration.h"

#define QX_REACTIONS_REAL_ARRAY_I QX_ARRAY_I<QX_REALVARIABLE QX_COMMA QX_REALVARIABLE>
#define QX_REACTIONS_BY_TERMS(NAME) QX_SizedBy(NAME.SetDim(ADSTERMSET))

// The references every model below a reaction model shares with it.
#define QX_REACTIONS_CLASS_REFERENCES_A(M)                                                                   \
    M(QX_External<QX_ARRAY_S<QX_FRACTION QX_COMMA QX_FRACTION>>, CATEFF, nullptr, 0)                         \
    M(QX_External<QX_ARRAY_I<QX_MF2CONC QX_COMMA QX_MF2CONC>>, DRVFORCE, nullptr, 0)                         \
    M(QX_External<QX_ARRAY_S<QX_FRACTION QX_COMMA QX_FRACTION>>, HOLDUP, nullptr, 0)                         \
    M(QX_External<QX_INTEGERPARAMETER>, ICFG, nullptr, 0)
#define QX_REACTIONS_CLASS_REFERENCES_B(M)                                                                   \
    M(QX_External<QX_ARRAY_I<QX_ZELRXNCFGMODEL QX_COMMA QX_ZELRXNCFGMODEL>>, IRXNCFGMODEL, nullptr, 0)       \
    M(QX_External<QX_ARRAY_S<QX_MOLWEIGHT QX_COMMA QX_MOLWEIGHT>>, MW, nullptr, 0)                           \
    M(QX_External<QX_PRESSURE>, P, nullptr, 0)                                                               \
    M(QX_External<QX_ARRAY_S<QX_DENS_MOL QX_COMMA QX_DENS_MOL>>, RHO, nullptr, 0)                            \
    M(QX_External<QX_TEMPERATURE>, T, nullptr, 0)                                                            \
    M(QX_External<QX_ARRAY_SS<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>>, Z, nullptr, 0)

#define QX_GLHHWCLSDIST_MEMBERS(M)                                                                           \
    M(QX_Global<QX_REALPARAMETER>, BAR_TO_N_M2, nullptr, 0)                                                  \
    M(QX_Global<QX_REALPARAMETER>, C_TO_K, nullptr, 0)                                                       \
    QX_REACTIONS_CLASS_REFERENCES_A(M)                                                                       \
    M(QX_External<QX_INTEGERPARAMETER>, ICLS, nullptr, 0)                                                    \
    QX_REACTIONS_CLASS_REFERENCES_B(M)                                                                       \
    M(QX_GLOBALSTRUCTUREREFNAME<QX_ZELRXNCFG>, IRXNCFG, nullptr, 0)                                          \
    M(QX_INTEGERPARAMETER, ISUBCLS, "ZEL internal parameter; do not modify.", 0)                             \
    M(QX_INTEGERPARAMETER, ICLSCONCTYPE, "ZEL internal parameter; do not modify.", 0)                        \
    M(QX_INTEGERSET, ADSTERMSET, "Set for adsorption terms", 0)                                              \
    M(QX_STRINGSET, ACTIVECOMPS, nullptr, 0)                                                                 \
    M(QX_REACTIONS_REAL_ARRAY_S, CONCUSER, "Concentration is user-specified units", 0,                       \
      QX_SizedBy(CONCUSER.SetDim(ACTIVECOMPS)))                                                              \
    M(QX_REACTIONS_REAL_ARRAY_I, LNKADS, nullptr, 0, QX_REACTIONS_BY_TERMS(LNKADS))                          \
    M(QX_REACTIONS_REAL_ARRAY_I, KADS, nullptr, 0, QX_REACTIONS_BY_TERMS(KADS))                              \
    M(QX_REALVARIABLE, ADSEXPRESS, nullptr, 0)                                                               \
    M(QX_REALVARIABLE, ADSSCALE, "Scaling factor for the adsorption expression", 0)                          \
    M(QX_REACTIONS_REAL_ARRAY_I, KADTERMSCALE, "Scaling factor for kadterm", 0, QX_REACTIONS_BY_TERMS(KADTERMSCALE)) \
    M(QX_ARRAY_IS<QX_REALVARIABLE QX_COMMA QX_REALVARIABLE>, ADSCOMPDRVFORCETERM, nullptr, 0,                \
      QX_SizedBy(ADSCOMPDRVFORCETERM.SetDim(ADSTERMSET, m_ComponentList)))

// The statements (tessel/frame/statements.h): the adsorption constants, the concentrations, the
// adsorption factors (the power routine's call with its call site) and the expression.
#define QX_GLHHWCLSDIST_STATEMENTS(S, IF)                         \
    S(LnAdsorption, .group = 1, .name = "LnKadsTerm")             \
    S(Adsorption, .group = 1, .name = "KadsTerm")                 \
    S(Concentrations, 3, 2)                                       \
    S(AdsorptionFactor, 4, 3)                                     \
    S(AdsorptionPower, 5, 3, 178722000)                           \
    S(NoAdsorption, 6, 4)                                         \
    S(AdsorptionExpression, .group = 4, .name = "AdsExpressTerm")

QX_STATEMENT_TABLE(QX_GLHHWCLSDIST_STATEMENTS)
// The adsorption expression of one subclass of a GLHHW kinetic class, shared by its reactions:
// (sum over terms of K_i times the product of the concentrations to their exponents) to a power,
// over a fixed scale.
class TESSEL_API QX_GLHHWCLSDIST : public QX_GENERICMODEL {
    QX_CONTAINER(QX_GLHHWCLSDIST, QX_GENERICMODEL, QX_GLHHWCLSDIST_MEMBERS)
    QX_STATEMENTS(QX_GLHHWCLSDIST_STATEMENTS)

public:
    // The active components of all terms. The calling thread's set, valid until its next call.
    QX_SetValue& UnionFn0000000009A2F230();
    // Sum over the terms of KADTERMSCALE(i) times the term's product of BAR_TO_N_M2 to the
    // exponents (9A29030): the expression's sum with every active component at 1 bar.
    double Sigma0000000009A28770();
    double Prod0000000009A29030(QX_IntegerSetIter& i, int n);
    // Sum over the terms of KADS(i) times the product of the term's factors (AB5F5F0).
    double Sigma000000000AB5EFF0();
    double Prod000000000AB5F5F0(QX_IntegerSetIter& i, int n);

private:
    void Globals(tessel::frame::Assigner& a);
    void Assignments(tessel::frame::Assigner& a);
    void Equations(tessel::frame::EquationWriter& e);
    // The subclass's record in the configuration; null while any step of the path is missing.
    QX_GLHHWCLSPARAM* Record();
};

#define QX_ZELCLSDISTUNION_MEMBERS(M)                                                                        \
    QX_REACTIONS_CLASS_REFERENCES_A(M)                                                                       \
    QX_REACTIONS_CLASS_REFERENCES_B(M)                                                                       \
    M(QX_GLOBALSTRUCTUREREFNAME<QX_ZELRXNCFG>, IRXNCFG, nullptr, 0)                                          \
    M(QX_INTEGERPARAMETER, ICLS, "ZEL internal parameter; do not modify.", 0)                                \
    M(QX_INTEGERPARAMETER, ICLSCONCTYPE, "ZEL internal parameter; do not modify.", 0)                        \
    M(QX_ARRAY_I<QX_GLHHWCLSDIST QX_COMMA QX_GLHHWCLSDIST>, GLHHW, nullptr, 0,                               \
      QX_IndexedBy1(QX_GLHHW_SET1, GLHHW.SetDim(QX_GLHHW_SET1)))                                             \
    M(QX_INTEGERSET, QX_GLHHW_SET1, nullptr, 0, QX_IndexSetOption)

// The holder of one kinetic class of a reaction model: for a GLHHW class one adsorption model per
// subclass, each handed the configuration and its subclass number. No equations.
class TESSEL_API QX_ZELCLSDISTUNION : public QX_GENERICMODEL {
    QX_CONTAINER(QX_ZELCLSDISTUNION, QX_GENERICMODEL, QX_ZELCLSDISTUNION_MEMBERS)

private:
    void IndexSets(tessel::frame::Assigner& a);
    void Assignments(tessel::frame::Assigner& a);
    // The number of subclasses of a GLHHW class, 0 for another kind; -1 while the class's record
    // is missing.
    int Subclasses();
};
