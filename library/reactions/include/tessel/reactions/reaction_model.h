// The reaction model of one configuration at one point of a reactor: its concentration submodels,
// one holder per kinetic class and one per reaction, the latter switching on the reaction's rate
// model, and the component generation rates and heat terms combined from the rates.
#pragma once
#include "tessel/reactions/custom_rate.h"
#include "tessel/reactions/equilibrium_rate.h"
#include "tessel/reactions/glhhw_rate.h"
#include "tessel/reactions/lhhw.h"
#include "tessel/reactions/power_law.h"

namespace tessel::reactions {
// An integer set of the configuration a reference names; an empty set, never given a member, while
// it names none.
QX_INTEGERSET& ConfigurationIntegerSet(QX_GlobalStructureRefBase& reference, QX_INTEGERSET QX_ZELRXNBASECFG::*set);
}  // namespace tessel::reactions

#define QX_REACTIONS_RATE_ARRAY(M, T, NAME, SET)                                                             \
    M(QX_ARRAY_I<T QX_COMMA T>, NAME, nullptr, 0, QX_IndexedBy1(SET, NAME.SetDim(SET)))                      \
    M(QX_INTEGERSET, SET, nullptr, 0, QX_IndexSetOption)

#define QX_ZELRXNDISTUNION_MEMBERS(M)                                                                        \
    QX_REACTIONS_DRIVING_REFERENCES(M)                                                                       \
    M(QX_External<QX_INTEGERPARAMETER>, ICFG, nullptr, 0)                                                    \
    M(QX_External<QX_ARRAY_I<QX_ZELRXNCFGMODEL QX_COMMA QX_ZELRXNCFGMODEL>>, IRXNCFGMODEL, nullptr, 0)       \
    QX_REACTIONS_CONSTANT_REFERENCES(M)                                                                      \
    M(QX_External<QX_ARRAY_S<QX_ZELRXNSTATUS QX_COMMA QX_ZELRXNSTATUS>>, RXNSTATUS, nullptr, 0)              \
    QX_REACTIONS_STATE_REFERENCES(M)                                                                         \
    M(QX_STRINGPARAMETER, IRXN, "ZEL internal parameter; do not modify.", 0)                                 \
    M(QX_STRINGPARAMETER, RXNCLASS, nullptr, 0)                                                              \
    M(QX_INTEGERPARAMETER, ICLS, "ZEL internal parameter; do not modify.", 0)                                \
    M(QX_INTEGERPARAMETER, ISUBCLS, "ZEL internal parameter; do not modify.", 0)                             \
    M(QX_INTEGERPARAMETER, IRXNCONCTYPE, "ZEL internal parameter; do not modify.", 0)                        \
    QX_REACTIONS_RATE_ARRAY(M, QX_POWERLAWRXNRATE, POWERLAW, QX_POWERLAW_SET1)                                  \
    QX_REACTIONS_RATE_ARRAY(M, QX_LHHWRXNRATE, LHHW, QX_LHHW_SET1)                                              \
    QX_REACTIONS_RATE_ARRAY(M, QX_GLHHWRXNRATE, GLHHW, QX_GLHHW_SET1)                                           \
    QX_REACTIONS_RATE_ARRAY(M, QX_EQUILRXNRATE, EQUIL, QX_EQUIL_SET1)                                           \
    QX_REACTIONS_RATE_ARRAY(M, QX_CUSTOMRXNRATE, CUSTOM, QX_CUSTOM_SET1)

#define QX_ZELRXNDISTUNION_STATEMENTS(S, IF) \
    S(Idle, 1, 1)

QX_STATEMENT_TABLE(QX_ZELRXNDISTUNION_STATEMENTS)
// The holder of one reaction of a reaction model: the reaction's rate model, by its class, while the
// reaction is on in the configuration, in the configuration model and in the reaction model; the
// rate held at zero otherwise.
class TESSEL_API QX_ZELRXNDISTUNION : public QX_GENERICMODEL {
    QX_CONTAINER(QX_ZELRXNDISTUNION, QX_GENERICMODEL, QX_ZELRXNDISTUNION_MEMBERS)
    QX_STATEMENTS(QX_ZELRXNDISTUNION_STATEMENTS)

private:
    void IndexSets(tessel::frame::Assigner& a);
    void Assignments(tessel::frame::Assigner& a);
    void Equations(tessel::frame::EquationWriter& e);
};

#define QX_REACTIONS_BY_CFG_INTEGERS(NAME, SET) \
    QX_SizedBy(NAME.SetDim(tessel::reactions::ConfigurationIntegerSet(IRXNCFG, &QX_ZELRXNBASECFG::SET)))

#define QX_ZELRXNMODEL_MEMBERS(M)                                                                            \
    M(QX_External<QX_ARRAY_I<QX_ZELRXNCFGMODEL QX_COMMA QX_ZELRXNCFGMODEL>>, IRXNCFGMODEL, nullptr, 0)       \
    M(QX_ARRAY_S<QX_ZELRXNSTATUS QX_COMMA QX_ZELRXNSTATUS>, RXNSTATUS, nullptr, 0,                           \
      QX_REACTIONS_BY_CFG(RXNSTATUS, RXNSET))                                                                \
    M(QX_ARRAY_I<QX_MF2CONC QX_COMMA QX_MF2CONC>, DRVFORCE, nullptr, 0,                                      \
      QX_REACTIONS_BY_CFG_INTEGERS(DRVFORCE, CONCTYPESET))                                                   \
    M(QX_CALCCONC, IDRVFORCE, nullptr, 0)                                                                    \
    M(QX_ARRAY_I<QX_ZELCLSDISTUNION QX_COMMA QX_ZELCLSDISTUNION>, CLSDIST, nullptr, 0,                       \
      QX_REACTIONS_BY_CFG_INTEGERS(CLSDIST, CLSSET))                                                         \
    M(QX_ARRAY_S<QX_ZELRXNDISTUNION QX_COMMA QX_ZELRXNDISTUNION>, RXNDIST, nullptr, 0,                       \
      QX_REACTIONS_BY_CFG(RXNDIST, RXNSET))

#define QX_ZELRXNMODEL_STATEMENTS(S, IF) \
    S(Weights, 1, 1)                     \
    S(Rates, 2, 2)                       \
    S(PhaseCorrections, 3, 3)            \
    S(Correction, 4, 3)                  \
    S(NoPhaseCorrection, 5, 3)           \
    S(NoCorrection, 6, 3)

QX_STATEMENT_TABLE(QX_ZELRXNMODEL_STATEMENTS)
// The reaction model: the base reaction model's state with the submodels that compute the rates,
// the phases' molar weights, the component generation rates and the heat-of-reaction terms.
class TESSEL_API QX_ZELRXNMODEL : public QX_ZELRXNBASEMODEL {
    QX_CONTAINER(QX_ZELRXNMODEL, QX_ZELRXNBASEMODEL, QX_ZELRXNMODEL_MEMBERS)
    QX_STATEMENTS(QX_ZELRXNMODEL_STATEMENTS)

public:
    // Sums from current values over what the equations sum, for the phase (and component) the
    // iterators stand at; a term whose element is missing is left out.
    double Sigma000000000AD0CF00(QX_StringSetIter& p);                         // MWS(c) Z(p, c), common c
    double Sigma000000000AD0CF80(QX_StringSetIter& p);                         // Z(p, c)
    double Sigma000000000AD0D940(QX_StringSetIter& c, QX_StringSetIter& p);    // TOTALACT RATE COEF
    double Sigma000000000AD0DE00(QX_StringSetIter& p);                         // DHRXNCORRPHASE RATE HOLDUP
    double Sigma000000000AD0E500();                                            // QRXNCORRPHASE(p)

private:
    void Assignments(tessel::frame::Assigner& a);
    void Equations(tessel::frame::EquationWriter& e);
    // The configuration model IRXNCFGMODEL(ICFG); null while the reference or the element is missing.
    QX_ZELRXNCFGMODEL* ConfigurationModel();
};
