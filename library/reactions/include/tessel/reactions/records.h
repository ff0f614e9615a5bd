// The records a reaction configuration holds per component, per reaction and per kinetic class:
// stoichiometry, the driving-force coefficients of the power-law and GLHHW kinetics, the LHHW
// adsorption expression and its terms, the equilibrium options and the custom-kinetics variables.
// None writes equations; each assigns its own defaults.
#pragma once
#include "tessel/frame/container.h"
#include "tessel/members/instances.h"
#include "tessel/reactions/types.h"
#include "tessel/types/types.h"

// The separator is written QX_COMMA because angle brackets do not shield a comma from the
// preprocessor: a plain one in a type spelled inside a member list would split that type into two
// macro arguments.
#define QX_REACTIONS_REAL_ARRAY_S QX_ARRAY_S<QX_REALVARIABLE QX_COMMA QX_REALVARIABLE>

// COEF is dimensioned by ACTIVERXN, so the stoichiometry is sparse. With ACTIVERXN holding R1 and
// R3 there is a COEF(R1) and a COEF(R3) but no element for R2, and a reader has to treat the
// missing element as no participation rather than expect a stored zero.
#define QX_CSTOICHPARAM_MEMBERS(M)                                                                \
    M(QX_STRINGSET, ACTIVERXN, "Reactions in which component participates", 0)                    \
    M(QX_REACTIONS_REAL_ARRAY_S, COEF, "Stoichiometric coeff of component in reaction", 0,        \
      QX_SizedBy(COEF.SetDim(ACTIVERXN)))

// Holds one component's row of the stoichiometry, keyed by reaction. The reaction record's
// ACTIVECOMPS looks at participation from the other side, listing components for one reaction.
class TESSEL_API QX_CSTOICHPARAM : public QX_GENERICSTRUCTURE {
    QX_CONTAINER(QX_CSTOICHPARAM, QX_GENERICSTRUCTURE, QX_CSTOICHPARAM_MEMBERS)
    void Assignments(tessel::frame::Assigner& a);
};

// The forward and reverse driving-force constants' coefficients: exp(A + B/T + C ln T + D T).
#define QX_DRIVING_FORCE_MEMBERS(M)                                                               \
    M(QX_REALVARIABLE, AF, "First coef for calculation of forward driving force constant", 0)     \
    M(QX_REALVARIABLE, BF, "Second coef for calculation of forward driving force constant", 0)    \
    M(QX_REALVARIABLE, CF, "Third coef for calculation of forward driving force constant", 0)     \
    M(QX_REALVARIABLE, DF, "Fourth coef for calculation of forward driving force constant", 0)    \
    M(QX_REALVARIABLE, AR, "First coef for calculation of reverse driving force constant", 0)     \
    M(QX_REALVARIABLE, BR, "Second coef for calculation of reverse driving force constant", 0)    \
    M(QX_REALVARIABLE, CR, "Third coef for calculation of reverse driving force constant", 0)     \
    M(QX_REALVARIABLE, DR, "Fourth coef for calculation of reverse driving force constant", 0)

// AF to DF give the forward constant and AR to DR the reverse one, each by the formula above. With
// AF = 1, BF = -300 and the other two zero, T = 300 gives exp(1 - 1) = 1. Four zeros also give 1,
// not 0, so zero coefficients leave a driving force unscaled instead of switching it off. T has to
// be positive for B/T and ln T to exist.
class TESSEL_API QX_POWERLAWRXNPARAM : public QX_GENERICSTRUCTURE {
    // The member list is shared with the GLHHW record and forms the tail of the LHHW one, so an
    // edit to it changes all three records. Only the declarations are shared; each record has its
    // own values.
    QX_CONTAINER(QX_POWERLAWRXNPARAM, QX_GENERICSTRUCTURE, QX_DRIVING_FORCE_MEMBERS)
    void Assignments(tessel::frame::Assigner& a);
};

// Has the same eight coefficients as the power-law record but is a separate type with its own
// Assignments, so its defaults can change without touching the power-law ones.
class TESSEL_API QX_GLHHWRXNPARAM : public QX_GENERICSTRUCTURE {
    QX_CONTAINER(QX_GLHHWRXNPARAM, QX_GENERICSTRUCTURE, QX_DRIVING_FORCE_MEMBERS)
    void Assignments(tessel::frame::Assigner& a);
};

// Deliberately expands to nothing: QX_CONTAINER takes a member list as its third argument, and
// this supplies an empty one.
#define QX_EQUILRXNPARAM_MEMBERS(M)

// With no members of its own there is nothing to give a default, which is why no Assignments is
// declared here, unlike in the neighbouring records.
class TESSEL_API QX_EQUILRXNPARAM : public QX_GENERICSTRUCTURE {
    QX_CONTAINER(QX_EQUILRXNPARAM, QX_GENERICSTRUCTURE, QX_EQUILRXNPARAM_MEMBERS)
};

// The two options have different types, a QX_YESNO choice and a logical parameter, so code that
// reads or sets them cannot treat them alike. K is a real variable, not a parameter.
#define QX_EQUILCLSPARAM_MEMBERS(M)                 \
    M(QX_YESNO, USEDISTINCTSSRATEEQN, nullptr, 0)   \
    M(QX_LOGICALPARAMETER, USECONCPRODUCT, nullptr, 0) \
    M(QX_REALVARIABLE, K, nullptr, 0)

class TESSEL_API QX_EQUILCLSPARAM : public QX_GENERICSTRUCTURE {
    QX_CONTAINER(QX_EQUILCLSPARAM, QX_GENERICSTRUCTURE, QX_EQUILCLSPARAM_MEMBERS)
    void Assignments(tessel::frame::Assigner& a);
};

// Describes one adsorption term: the components in it and the power each concentration is raised
// to. Exponents of 1 for A and 0.5 for B, at concentrations 2 and 9, contribute 2 * 3 = 6. A
// component outside ACTIVECOMPS has no EXPONENT element.
#define QX_ADSPARAM_MEMBERS(M)                                                                    \
    M(QX_STRINGSET, ACTIVECOMPS, "Active adsorption component", 0)                                 \
    M(QX_REACTIONS_REAL_ARRAY_S, EXPONENT, "Exponent for active adsorption components", 0,        \
      QX_SizedBy(EXPONENT.SetDim(ACTIVECOMPS)))

class TESSEL_API QX_ADSPARAM : public QX_GENERICSTRUCTURE {
    QX_CONTAINER(QX_ADSPARAM, QX_GENERICSTRUCTURE, QX_ADSPARAM_MEMBERS)
    void Assignments(tessel::frame::Assigner& a);
};

// ADSTERMSET dimensions both KADSCOEF and ADSPARAM, so a term's constants and its exponents are
// found under the same integer. KADSCOEF has a second dimension, the coefficient number, from
// QX_KADSCOEF_SET2: three terms and four coefficients make 12 elements of KADSCOEF but three of
// ADSPARAM. ADS_POWER is a single value for the whole expression, so terms summing to 3 with a
// power of 2 give 9.
#define QX_LHHWRXNPARAM_MEMBERS(M)                                                                \
    M(QX_INTEGERPARAMETER, NADSTERM, "Number of term in the Adsoprtion expression", 0)            \
    M(QX_INTEGERSET, ADSTERMSET, "Set of adsorption terms", 0)                                    \
    M(QX_ARRAY_II<QX_REALVARIABLE QX_COMMA QX_REALVARIABLE>, KADSCOEF,                            \
      "Coef for calculating adsorption constants for each adsorption term", 0,                    \
      QX_IndexedBy1(QX_KADSCOEF_SET2, KADSCOEF.SetDim(ADSTERMSET, QX_KADSCOEF_SET2)))             \
    M(QX_INTEGERSET, QX_KADSCOEF_SET2, nullptr, 0, QX_IndexSetOption)                             \
    M(QX_REALVARIABLE, ADS_POWER, "Adsorption power", 0)                                          \
    M(QX_ARRAY_I<QX_ADSPARAM QX_COMMA QX_ADSPARAM>, ADSPARAM,                                     \
      "Active adsorption component in each adsorption term", 0, QX_SizedBy(ADSPARAM.SetDim(ADSTERMSET))) \
    QX_DRIVING_FORCE_MEMBERS(M)

// Adds the adsorption expression, the denominator of an LHHW rate, to the driving-force
// coefficients that the power-law record holds alone.
class TESSEL_API QX_LHHWRXNPARAM : public QX_GENERICSTRUCTURE {
    // This is the one record here with a separate index-set member, QX_KADSCOEF_SET2, and the one
    // that declares IndexSets.
    QX_CONTAINER(QX_LHHWRXNPARAM, QX_GENERICSTRUCTURE, QX_LHHWRXNPARAM_MEMBERS)
    void IndexSets(tessel::frame::Assigner& a);
    // Defaults for single elements of KADSCOEF and ADSPARAM depend on the sets that dimension
    // them: a term absent from ADSTERMSET has no element to assign to.
    void Assignments(tessel::frame::Assigner& a);
};

// VARTYPE, VARCOMP and VARPHASE are choices with types of their own, while VARUNITS and VAREQN are
// free text. VARVALUE is the only number, and it has to be read together with VARUNITS.
#define QX_CUSTOMVARSTRUCT_MEMBERS(M)                                \
    M(QX_CUSTOMVARTYPEPARAM_CUSTOMVARSTRUCT, VARTYPE, nullptr, 0)    \
    M(QX_CUSTOMVARCOMPPARAM_CUSTOMVARSTRUCT, VARCOMP, nullptr, 0)    \
    M(QX_CUSTOMVARPHASEPARAM_CUSTOMVARSTRUCT, VARPHASE, nullptr, 0)  \
    M(QX_REALVARIABLE, VARVALUE, nullptr, 0)                         \
    M(QX_STRINGPARAMETER, VARUNITS, nullptr, 0)                      \
    M(QX_STRINGPARAMETER, VAREQN, nullptr, 0)

// The record does not carry its variable's name. The name is the key in CUSTOMVARS, so code handed
// only the record cannot tell which variable it describes.
class TESSEL_API QX_CUSTOMVARSTRUCT : public QX_GENERICSTRUCTURE {
    QX_CONTAINER(QX_CUSTOMVARSTRUCT, QX_GENERICSTRUCTURE, QX_CUSTOMVARSTRUCT_MEMBERS)
    void Assignments(tessel::frame::Assigner& a);
};

// The flags a custom rate expression's variables call for, in assignment order.
#define QX_CUSTOM_FLAGS(M)                                                                                       \
    M(QX_LOGICALPARAMETER, CALCULATEPSAT, "Flag to indicate if saturation pressure calculation is requested.", 0) \
    M(QX_LOGICALPARAMETER, CALCULATEPP, "Flag to indicate if partial pressure calculation is requested.", 0)     \
    M(QX_LOGICALPARAMETER, CALCULATEPHI, "Flag to indicate if fugacity calculation is requested.", 0)            \
    M(QX_LOGICALPARAMETER, CALCULATEGAMMA, "Flag to indicate if mole-gamma calculation is requested.", 0)        \
    M(QX_LOGICALPARAMETER, CALCULATEPH, "Flag to indicate if pH calculation is requested.", 0)                   \
    M(QX_LOGICALPARAMETER, MOLARCOMPNEEDED,                                                                      \
      "Flag to indicate if molarity of components needes to be computed in reactor model.", 0)                   \
    M(QX_LOGICALPARAMETER, MOLALCOMPNEEDED,                                                                      \
      "Flag to indicate if molality of components needes to be computed in reactor model.", 0)                   \
    M(QX_LOGICALPARAMETER, MOLEFRACCOMPNEEDED,                                                                   \
      "Flag to indicate if mole fraction of components needes to be computed in reactor model.", 0)              \
    M(QX_LOGICALPARAMETER, MASSFRACCOMPNEEDED,                                                                   \
      "Flag to indicate if mass fraction of components needes to be computed in reactor model.", 0)              \
    M(QX_LOGICALPARAMETER, MASSCONCCOMPNEEDED,                                                                   \
      "Flag to indicate if mass concentration of components needes to be computed in reactor model.", 0)         \
    M(QX_LOGICALPARAMETER, CATALYSTMASSNEEDED, "Flag to indicate if catalyst mass is needed.", 0)                \
    M(QX_LOGICALPARAMETER, XAREANEEDED, "Flag to indicate if cross area is needed.", 0)                          \
    M(QX_LOGICALPARAMETER, TRUECONCNEEDED,                                                                       \
      "Flag to indicate if true component molar concentration needes to be computed in reactor model.", 0)       \
    M(QX_LOGICALPARAMETER, MASSFLOWNEEDED, "Flag to indicate if mass flow needes to be computed in reactor model.", 0) \
    M(QX_LOGICALPARAMETER, MOLARFLOWNEEDED, "Flag to indicate if molar flow needes to be computed in reactor model.", 0) \
    M(QX_LOGICALPARAMETER, VOLUMEFLOWNEEDED, "Flag to indicate if volume flow needes to be computed in reactor model.", 0) \
    M(QX_LOGICALPARAMETER, VOLUMEHOLDUPNEEDED,                                                                   \
      "Flag to indicate if volume holdup needes to be computed in reactor model.", 0)                            \
    M(QX_LOGICALPARAMETER, TIMENEEDED, "Flag to indicate if time is needed.", 0)                                 \
    M(QX_LOGICALPARAMETER, LIQUIDPHASE, "Flag to indicate if liquid phase is requested.", 0)                     \
    M(QX_LOGICALPARAMETER, L1PHASE, "Flag to indicate if liquid 1 phase is requested.", 0)                       \
    M(QX_LOGICALPARAMETER, L2PHASE, "Flag to indicate if liquid 2 phase is requested.", 0)                       \
    M(QX_LOGICALPARAMETER, SLPHASE, "Flag to indicate if liquid-solid is requested.", 0)                         \
    M(QX_LOGICALPARAMETER, VAPORPHASE, "Flag to indicate if vapor phase is requested.", 0)

// VARNAMELIST dimensions CUSTOMVARS: the names k and CA give CUSTOMVARS(k) and CUSTOMVARS(CA). A
// name used in RATEEXPRESSION but absent from the list has no record here. The flags come last and
// keep the order of QX_CUSTOM_FLAGS.
#define QX_CUSTOMRXNPARAM_MEMBERS(M)                                                              \
    M(QX_STRINGSET, VARNAMELIST, nullptr, 0)                                                      \
    M(QX_STRINGPARAMETER, OUTPUTVARNAME, nullptr, 0)                                              \
    M(QX_ARRAY_S<QX_CUSTOMVARSTRUCT QX_COMMA QX_CUSTOMVARSTRUCT>, CUSTOMVARS, nullptr, 0,         \
      QX_SizedBy(CUSTOMVARS.SetDim(VARNAMELIST)))                                                 \
    M(QX_STRINGPARAMETER, RATEEXPRESSION, nullptr, 0)                                             \
    M(QX_RATEVALIDPARAM_CUSTOMRXNPARAM, RATEEXPRESSIONSTATUS, nullptr, 0)                         \
    QX_CUSTOM_FLAGS(M)

// The flags belong to the whole reaction, not to a variable: two variables that both need mole
// fractions share the one MOLEFRACCOMPNEEDED. Removing one of them is therefore no ground for
// clearing the flag while the other remains.
class TESSEL_API QX_CUSTOMRXNPARAM : public QX_GENERICSTRUCTURE {
    QX_CONTAINER(QX_CUSTOMRXNPARAM, QX_GENERICSTRUCTURE, QX_CUSTOMRXNPARAM_MEMBERS)
    void Assignments(tessel::frame::Assigner& a);
};
