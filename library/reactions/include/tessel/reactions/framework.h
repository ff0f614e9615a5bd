// The reaction framework's configuration and reaction models: the data every model of a reactor's
// reaction tree shares for one configuration (molecular weights, catalyst, heats of reaction, the
// activities, statuses and power options, the heat-of-reaction submodel), and the state a reaction
// model declares for its submodels to reach by name.
#pragma once
#include "tessel/reactions/heat.h"

namespace tessel::reactions {
// A set of the configuration a reference names (a base configuration or one derived from it); an
// empty set, never given a member, while it names none.
TESSEL_API QX_STRINGSET& ConfigurationSet(QX_GlobalStructureRefBase& reference,
                                          QX_STRINGSET QX_ZELRXNBASECFG::*set);
// Gives a submodel's structure reference `to` the configuration `from` names: the name of the
// structure `from` stands for, assigned as `ordinal` to the structure `to` stands for. Either one
// standing for nothing, or the host refusing the name, is the pass's negative status.
TESSEL_API void HandDown(tessel::frame::Assigner& a, int32_t ordinal, QX_GlobalStructureRefBase& from,
                         QX_GlobalStructureRefBase& to);
}  // namespace tessel::reactions

#define QX_REACTIONS_CFG_SET(SET) tessel::reactions::ConfigurationSet(IRXNCFG, &QX_ZELRXNBASECFG::SET)
#define QX_REACTIONS_BY_CFG(NAME, SET) QX_SizedBy(NAME.SetDim(QX_REACTIONS_CFG_SET(SET)))
#define QX_REACTIONS_BY_COMPONENTS(NAME) QX_SizedBy(NAME.SetDim(m_ComponentList))

#define QX_ZELRXNBASECFGMODEL_MEMBERS(M)                                                                     \
    M(QX_GLOBALSTRUCTUREREFNAME<QX_ZELRXNBASECFG>, IRXNCFG, nullptr, 0)                                      \
    M(QX_ARRAY_S<QX_MOLWEIGHT QX_COMMA QX_MOLWEIGHT>, MWS, nullptr, 0, QX_REACTIONS_BY_COMPONENTS(MWS))      \
    M(QX_CAT_FRACTION, BEDVOIDAGE, nullptr, 0)                                                               \
    M(QX_DENS_MASS_SOL, CATDENSITY, nullptr, 0)                                                              \
    M(QX_REACTIONS_ENTH_S, DHRXNREF, "Heat of reaction at specified reference conditions", 0,                \
      QX_REACTIONS_BY_CFG(DHRXNREF, RXNSET))                                                                 \
    M(QX_REACTIONS_ENTH_S, DHRXNCORR, "Heat of reaction correction(0 if no heat of reaction specified)", 0,  \
      QX_REACTIONS_BY_CFG(DHRXNCORR, RXNSET))                                                                \
    M(QX_ARRAY_SS<QX_ENTH_MOL QX_COMMA QX_ENTH_MOL>, DHRXNCORRPHASE, "Heat of reaction correction in each phase", \
      0, QX_SizedBy(DHRXNCORRPHASE.SetDim(QX_REACTIONS_CFG_SET(ACTIVEPHASE), QX_REACTIONS_CFG_SET(RXNSET))))    \
    M(QX_PROPMODETYPE, PROPOPTION, nullptr, 0)                                                               \
    M(QX_ARRAY_S<QX_CPMASSPARAM QX_COMMA QX_CPMASSPARAM>, CPMC, "component mass capacity", 0,                \
      QX_REACTIONS_BY_COMPONENTS(CPMC))                                                                      \
    M(QX_TEMPERATURE, T, nullptr, 0)                                                                         \
    M(QX_ARRAY_S<QX_PRIMARYPHASETYPE QX_COMMA QX_PRIMARYPHASETYPE>, COMPPRIMARYPHASE, nullptr, 0,            \
      QX_REACTIONS_BY_COMPONENTS(COMPPRIMARYPHASE))                                                          \
    M(QX_REACTIONS_ENTH_S, HREACTION, "Calculated heat of reaction for simple properties", 0,                \
      QX_REACTIONS_BY_CFG(HREACTION, RXNSET))

// What every model of a reaction tree shares for one configuration and needs no equation of its own.
class TESSEL_API QX_ZELRXNBASECFGMODEL : public QX_GENERICMODEL {
    QX_CONTAINER(QX_ZELRXNBASECFGMODEL, QX_GENERICMODEL, QX_ZELRXNBASECFGMODEL_MEMBERS)
    void Assignments(tessel::frame::Assigner& a);
};

#define QX_ZELRXNCFGMODEL_MEMBERS(M)                                                                         \
    M(QX_REACTIONS_REAL_ARRAY_S, RXNACT, nullptr, 0, QX_REACTIONS_BY_CFG(RXNACT, RXNACTDEF))                  \
    M(QX_REACTIONS_REAL_ARRAY_S, TOTALACT, nullptr, 0, QX_REACTIONS_BY_CFG(TOTALACT, RXNSET))                \
    M(QX_FRACTION, HOMFRACREAC, "Fraction varied by Homotopy when initializing reactions", 0)                 \
    M(QX_ARRAY_S<QX_ZELRXNSTATUS QX_COMMA QX_ZELRXNSTATUS>, RXNSTATUS, nullptr, 0,                           \
      QX_REACTIONS_BY_CFG(RXNSTATUS, RXNSET))                                                                \
    M(QX_YESNO, CALCHEATOFREACTION, nullptr, 0)                                                              \
    M(QX_ARRAY_I<QX_CALCDHRXN QX_COMMA QX_CALCDHRXN>, CALCDHRXN, nullptr, 0,                                 \
      QX_IndexedBy1(QX_CALCDHRXN_SET1, CALCDHRXN.SetDim(QX_CALCDHRXN_SET1)))                                 \
    M(QX_INTEGERSET, QX_CALCDHRXN_SET1, nullptr, 0, QX_IndexSetOption)                                       \
    M(QX_POWMETHODDEF, POWMETHOD, nullptr, 0)                                                                \
    M(QX_REALPARAMETER, EPSPOW, nullptr, 0)

#define QX_ZELRXNCFGMODEL_STATEMENTS(S, IF) \
    S(Activity, 1, 1)                       \
    S(Weights, 2, 2)                        \
    S(Temperature, 3, 2)

QX_STATEMENT_TABLE(QX_ZELRXNCFGMODEL_STATEMENTS)
// The configuration model every model of a reaction tree reads: activities, statuses, the
// homotopy fraction, the heat-of-reaction submodel and the power options.
class TESSEL_API QX_ZELRXNCFGMODEL : public QX_ZELRXNBASECFGMODEL {
    QX_CONTAINER(QX_ZELRXNCFGMODEL, QX_ZELRXNBASECFGMODEL, QX_ZELRXNCFGMODEL_MEMBERS)
    QX_STATEMENTS(QX_ZELRXNCFGMODEL_STATEMENTS)

public:
    // The product of the activities of reaction r's active classes, from current values, leaving
    // out the one at 0-based position n (none for n = -1). 1 for a reaction the configuration lacks.
    double Prod000000000AB5C770(QX_StringSetIter& r, int n);

private:
    void IndexSets(tessel::frame::Assigner& a);
    void Assignments(tessel::frame::Assigner& a);
    void Equations(tessel::frame::EquationWriter& e);
};

#define QX_REACTIONS_BY_PHASES(NAME) QX_REACTIONS_BY_CFG(NAME, ACTIVEPHASE)
#define QX_REACTIONS_BY_PHASE_COMPONENT(NAME) \
    QX_SizedBy(NAME.SetDim(QX_REACTIONS_CFG_SET(ACTIVEPHASE), m_ComponentList))

#define QX_ZELRXNBASEMODEL_MEMBERS(M)                                                                        \
    M(QX_GLOBALSTRUCTUREREFNAME<QX_ZELRXNBASECFG>, IRXNCFG, nullptr, 0)                                      \
    M(QX_INTEGERPARAMETER, ICFG, "ZEL internal parameter; do not modify.", 0)                                \
    M(QX_TEMPERATURE, T, "Temperature", 0)                                                                   \
    M(QX_PRESSURE, P, "Pressure", 0)                                                                         \
    M(QX_ARRAY_SS<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>, Z, "Mole fraction", 0,                          \
      QX_REACTIONS_BY_PHASE_COMPONENT(Z))                                                                    \
    M(QX_ARRAY_S<QX_DENS_MOL QX_COMMA QX_DENS_MOL>, RHO, "Mixed molar density", 0, QX_REACTIONS_BY_PHASES(RHO)) \
    M(QX_ARRAY_S<QX_MOLWEIGHT QX_COMMA QX_MOLWEIGHT>, MW, "Total molar weight", 0, QX_REACTIONS_BY_PHASES(MW)) \
    M(QX_ARRAY_S<QX_FRACTION QX_COMMA QX_FRACTION>, HOLDUP, "Holdup for each phase", 0,                      \
      QX_REACTIONS_BY_PHASES(HOLDUP))                                                                        \
    M(QX_ARRAY_S<QX_FRACTION QX_COMMA QX_FRACTION>, CATEFF, "Catalyst efficiency for each phase", 0,         \
      QX_REACTIONS_BY_PHASES(CATEFF))                                                                        \
    M(QX_ARRAY_S<QX_POS_LARGE QX_COMMA QX_POS_LARGE>, K, "Rate constant", 0, QX_REACTIONS_BY_CFG(K, RXNSET))  \
    M(QX_ARRAY_S<QX_POS_LARGE QX_COMMA QX_POS_LARGE>, KREV, "Reverse reaction rate constant", 0,             \
      QX_REACTIONS_BY_CFG(KREV, RXNSET))                                                                     \
    M(QX_ARRAY_S<QX_NOTYPE QX_COMMA QX_NOTYPE>, KEQ, "Equilibrium constant", 0, QX_REACTIONS_BY_CFG(KEQ, RXNSET)) \
    M(QX_ARRAY_S<QX_NOTYPE QX_COMMA QX_NOTYPE>, LNKEQ, "Natural log of equilibrium constant", 0,             \
      QX_REACTIONS_BY_CFG(LNKEQ, RXNSET))                                                                    \
    M(QX_ARRAY_S<QX_POS_LARGE QX_COMMA QX_POS_LARGE>, DRVFORCETERM, nullptr, 0,                              \
      QX_REACTIONS_BY_CFG(DRVFORCETERM, RXNSET))                                                             \
    M(QX_ARRAY_S<QX_POS_LARGE QX_COMMA QX_POS_LARGE>, DRVFORCETERMREV, nullptr, 0,                           \
      QX_REACTIONS_BY_CFG(DRVFORCETERMREV, RXNSET))                                                          \
    M(QX_ARRAY_S<QX_REACTION QX_COMMA QX_REACTION>, RATE, "Reaction rate", 0, QX_REACTIONS_BY_CFG(RATE, RXNSET)) \
    M(QX_ARRAY_SS<QX_REACTION QX_COMMA QX_REACTION>, COMPRATE, "Species net generation rate", 0,              \
      QX_REACTIONS_BY_PHASE_COMPONENT(COMPRATE))                                                             \
    M(QX_HEAT_REACT, QRXNCORR, "Heat of reaction correction to duty", 0)                                     \
    M(QX_ARRAY_S<QX_HEAT_REACT QX_COMMA QX_HEAT_REACT>, QRXNCORRPHASE,                                       \
      "Heat of reaction correction to duty in a given phase", 0, QX_REACTIONS_BY_PHASES(QRXNCORRPHASE))      \
    M(QX_HEAT_REACT, QREACTION, "Heat of reaction calculated for simple properties only", 0)

// The state every reaction model shares: the reacting mixture per active phase, the per-reaction
// constants, driving forces and rates, the component generation rates and the heat terms.
class TESSEL_API QX_ZELRXNBASEMODEL : public QX_GENERICMODEL {
    QX_CONTAINER(QX_ZELRXNBASEMODEL, QX_GENERICMODEL, QX_ZELRXNBASEMODEL_MEMBERS)
    void Assignments(tessel::frame::Assigner& a);
};
