// The reaction configuration a user fills in: its reactions, kinetic classes, concentration types,
// stoichiometry and options (the base), one parameter record per kinetic class and per reaction,
// each holding the kinetic parameters of its own kinetic type only. No equations.
#pragma once
#include "tessel/reactions/records.h"

// An empty list: it adds no members, but QX_CONTAINER takes a member list as its third argument,
// so the base needs one too. A member added here would be inherited by the class parameters, the
// reaction records and the configuration alike.
#define QX_ZELRXNATTRDEF_MEMBERS(M)

// The common base of the configuration's structures.
class TESSEL_API QX_ZELRXNATTRDEF : public QX_GENERICSTRUCTURE {
    // The first two arguments repeat the class head below which they stand; a new name or base has
    // to change in both places.
    QX_CONTAINER(QX_ZELRXNATTRDEF, QX_GENERICSTRUCTURE, QX_ZELRXNATTRDEF_MEMBERS)
};

// The kinetic type sits in a base of its own because the class record and the reaction record both
// need it. Neither of their member lists names RXNCLASS; they get it by inheritance.
#define QX_RXNCLSDEFSTRUCT_MEMBERS(M) M(QX_RXNCLASSDEF_RXNCLSDEFSTRUCT, RXNCLASS, nullptr, 0)

// A structure with a kinetic type.
class TESSEL_API QX_RXNCLSDEFSTRUCT : public QX_ZELRXNATTRDEF {
    // GLHHW subclass parameters derive from QX_ZELRXNATTRDEF directly and so carry no RXNCLASS;
    // the record that holds them has it.
    QX_CONTAINER(QX_RXNCLSDEFSTRUCT, QX_ZELRXNATTRDEF, QX_RXNCLSDEFSTRUCT_MEMBERS)
};

// Both arrays take their term dimension from ADSTERMSET, not from the count NADSTERM, so a change
// in the number of terms reaches them only through the set. With three terms and four values in
// QX_KADSCOEF_SET2, KADSCOEF has twelve elements and ADSPARAM three. ADS_POWER is a single value
// for the whole expression. QX_COMMA keeps a template's two arguments inside one macro argument,
// where a plain comma would split them.
#define QX_GLHHWCLSPARAM_MEMBERS(M)                                                               \
    M(QX_RXNPHASEDEF, PHASE, nullptr, 0)                                                          \
    M(QX_CBASISDEF, CBASIS, nullptr, 0)                                                           \
    M(QX_INTEGERPARAMETER, NADSTERM, "Number of terms in the Adsorption expression", 0)           \
    M(QX_INTEGERSET, ADSTERMSET, "Set for adsorption terms", 0)                                   \
    M(QX_ARRAY_II<QX_REALVARIABLE QX_COMMA QX_REALVARIABLE>, KADSCOEF,                            \
      "Coef for calculating adsorption constants for each adsorption term", 0,                    \
      QX_IndexedBy1(QX_KADSCOEF_SET2, KADSCOEF.SetDim(ADSTERMSET, QX_KADSCOEF_SET2)))             \
    M(QX_INTEGERSET, QX_KADSCOEF_SET2, nullptr, 0, QX_IndexSetOption)                             \
    M(QX_REALVARIABLE, ADS_POWER, "Adsorption power", 0)                                          \
    M(QX_ARRAY_I<QX_ADSPARAM QX_COMMA QX_ADSPARAM>, ADSPARAM,                                     \
      "Active adsorption component in each adsorption term", 0, QX_SizedBy(ADSPARAM.SetDim(ADSTERMSET))) \
    M(QX_PRESUNITDEF, PRESUNIT, nullptr, 0)                                                       \
    M(QX_REALPARAMETER, CONCUNITCONV1, nullptr, 0)                                                \
    M(QX_REALPARAMETER, CONCUNITCONV2, nullptr, 0)

// The adsorption expression and pressure unit of one GLHHW kinetic class's subclass.
class TESSEL_API QX_GLHHWCLSPARAM : public QX_ZELRXNATTRDEF {
    // QX_KADSCOEF_SET2 is the one set here marked QX_IndexSetOption. It needs its values before an
    // element of KADSCOEF can be reached, as the array has elements only for indexes in its sets.
    QX_CONTAINER(QX_GLHHWCLSPARAM, QX_ZELRXNATTRDEF, QX_GLHHWCLSPARAM_MEMBERS)
    void IndexSets(tessel::frame::Assigner& a);
    // Assignments are numbered by ordinals, and a helper may use several: Coefficient takes four
    // from its first on, so one that starts at 10 fills 10 to 13 and the next free ordinal is 14.
    // PressureUnit leaves both its targets untouched for a unit outside its table.
    void Assignments(tessel::frame::Assigner& a);
};

// Only two kinetic types have an array here, each over an index set of its own, so one can be
// empty while the other has elements. The arrays are sized by these sets and not by NSUBCLS; the
// set decides which subclasses exist.
#define QX_ZELCLSPARAMUNION_MEMBERS(M)                                                            \
    M(QX_INTEGERPARAMETER, NSUBCLS, "Number of subclasses", 0)                                    \
    M(QX_ARRAY_I<QX_GLHHWCLSPARAM QX_COMMA QX_GLHHWCLSPARAM>, GLHHW, nullptr, 0,                  \
      QX_IndexedBy1(QX_GLHHW_SET1, GLHHW.SetDim(QX_GLHHW_SET1)))                                  \
    M(QX_INTEGERSET, QX_GLHHW_SET1, nullptr, 0, QX_IndexSetOption)                                \
    M(QX_ARRAY_I<QX_EQUILCLSPARAM QX_COMMA QX_EQUILCLSPARAM>, EQUIL, nullptr, 0,                  \
      QX_IndexedBy1(QX_EQUIL_SET1, EQUIL.SetDim(QX_EQUIL_SET1)))                                  \
    M(QX_INTEGERSET, QX_EQUIL_SET1, nullptr, 0, QX_IndexSetOption)

// One kinetic class's record: class parameters for the GLHHW and equilibrium types only.
class TESSEL_API QX_ZELCLSPARAMUNION : public QX_RXNCLSDEFSTRUCT {
    // RXNCLASS comes from the base, so the record carries the type that tells a reader which of
    // GLHHW and EQUIL applies.
    QX_CONTAINER(QX_ZELCLSPARAMUNION, QX_RXNCLSDEFSTRUCT, QX_ZELCLSPARAMUNION_MEMBERS)
    void IndexSets(tessel::frame::Assigner& a);
    // Elements of GLHHW and EQUIL are records with sets and assignments of their own, so a value
    // that belongs to one subclass is kept there and not at this level.
    void Assignments(tessel::frame::Assigner& a);
};

// One use yields two members, the array and the integer set that sizes it. For example, LHHW with
// QX_LHHW_SET1 gives an array of QX_LHHWRXNPARAM and the set beside it. M is passed in so that the
// pair expands under whatever macro the surrounding list is given; the set's name must be unique
// within that list.
#define QX_REACTIONS_CLASS_ARRAY(M, T, NAME, SET)                                                 \
    M(QX_ARRAY_I<T QX_COMMA T>, NAME, nullptr, 0, QX_IndexedBy1(SET, NAME.SetDim(SET)))          \
    M(QX_INTEGERSET, SET, nullptr, 0, QX_IndexSetOption)

// Forward and reverse driving forces have separate component sets: EXPONENT follows ACTIVECOMPS
// and EXPONENTREV follows ACTIVECOMPSREV, so a component in the forward set alone has no reverse
// exponent. ACTIVEPHASE and PROPOPTION are QX_External, under the names that QX_ZELRXNBASECFG
// declares them by, and are not set per reaction. Of the five class arrays, those of other kinetic
// types have no elements, so code must test that an element exists before it reads one.
#define QX_ZELRXNPARAMUNION_MEMBERS(M)                                                                        \
    M(QX_External<QX_STRINGSET>, ACTIVEPHASE, nullptr, 0)                                                     \
    M(QX_External<QX_STRINGPARAMETER>, PROPOPTION, nullptr, 0)                                                \
    M(QX_RXNSTATUSDEF, STATUS, nullptr, 0)                                                                    \
    M(QX_RXNPHASEDEF, PHASE, nullptr, 0)                                                                      \
    M(QX_CBASISDEF, CBASIS, nullptr, 0)                                                                       \
    M(QX_RBASISDEF, RBASIS, nullptr, 0)                                                                       \
    M(QX_KMETHODDEF, KMETHOD, nullptr, 0)                                                                     \
    M(QX_YESNO, REVERSIBLE, nullptr, 0)                                                                       \
    M(QX_INTEGERPARAMETER, ISUBCLS, nullptr, 0)                                                               \
    M(QX_NOTYPE, PRE_EXP, "Pre-exponential constant or rate constant at reference temperature", 0)            \
    M(QX_ENERGY_ACT, ACT_ENERGY, "Activation energy", 0)                                                      \
    M(QX_REALVARIABLE, TEMP_EXP, "Temperature exponent for rate constant", 0)                                 \
    M(QX_TEMPERATURE, TREF, "Reference temperature for kinetic factor", 0)                                    \
    M(QX_STRINGSET, ACTIVECOMPS, "Components that contribute to the driving force", 0)                        \
    M(QX_REACTIONS_REAL_ARRAY_S, EXPONENT, "component exponents", 0, QX_SizedBy(EXPONENT.SetDim(ACTIVECOMPS))) \
    M(QX_RATEUNITVOLDEF, RATEUNITVOL, nullptr, 0)                                                             \
    M(QX_RATEUNITCATWTDEF, RATEUNITCATWT, nullptr, 0)                                                         \
    M(QX_PRESUNITDEF, PRESUNIT, nullptr, 0)                                                                   \
    M(QX_STRINGSET, REACTANTS, "component id of reactants", 0)                                                \
    M(QX_STRINGSET, PRODUCTS, "component id of products", 0)                                                  \
    M(QX_STRINGSET, RXNCOMPS, "component id of all species relevant to the reaction", 0)                      \
    M(QX_REVPARAMCALCTYPE_ZELRXNPARAMUNION, REVPARAMCALC, nullptr, 0)                                         \
    M(QX_STRINGSET, ACTIVECOMPSREV, "Components that contribute to the reverse driving force", 0)             \
    M(QX_REACTIONS_REAL_ARRAY_S, EXPONENTREV, "component exponents for reverse reaction", 0,                  \
      QX_SizedBy(EXPONENTREV.SetDim(ACTIVECOMPSREV)))                                                         \
    M(QX_KEQMETHODDEF_ZELRXNPARAMUNION, KEQMETHOD, nullptr, 0)                                                \
    M(QX_ARRAY_II<QX_REALVARIABLE QX_COMMA QX_REALVARIABLE>, KEQCOEF, "Coef for calculating equilibrium constant", 0, \
      QX_IndexedBy2(QX_KEQCOEF_SET1, QX_KEQCOEF_SET2, KEQCOEF.SetDim(QX_KEQCOEF_SET1, QX_KEQCOEF_SET2)))      \
    M(QX_INTEGERSET, QX_KEQCOEF_SET1, nullptr, 0, QX_IndexSetOption)                                          \
    M(QX_INTEGERSET, QX_KEQCOEF_SET2, nullptr, 0, QX_IndexSetOption)                                          \
    M(QX_ARRAY_I<QX_TEMP_DIFF QX_COMMA QX_TEMP_DIFF>, DTEQ, "Temperature approach to equilibrium", 0,         \
      QX_IndexedBy1(QX_DTEQ_SET1, DTEQ.SetDim(QX_DTEQ_SET1)))                                                 \
    M(QX_INTEGERSET, QX_DTEQ_SET1, nullptr, 0, QX_IndexSetOption)                                             \
    M(QX_TEMPERATURE, TREF_DH, "Reference temperature for heat of reaction", 0)                               \
    M(QX_PRESSURE, PREF_DH, "Reference pressure for heat of reaction", 0)                                     \
    M(QX_ZELRXNPHASE, PHASE_DH, "Reference phase for heat of reaction", 0)                                    \
    M(QX_DHOPTTYPE_ZELRXNPARAMUNION, DHOPT, "Option for calculation of heat of reaction", 0)                  \
    M(QX_ENTH_MOL, DHRXNREF, "Specified heat of reaction at reference conditions", 0)                         \
    M(QX_YESNO, HASIONS, nullptr, 0)                                                                          \
    QX_REACTIONS_CLASS_ARRAY(M, QX_POWERLAWRXNPARAM, POWERLAW, QX_POWERLAW_SET1)                             \
    QX_REACTIONS_CLASS_ARRAY(M, QX_LHHWRXNPARAM, LHHW, QX_LHHW_SET1)                                         \
    QX_REACTIONS_CLASS_ARRAY(M, QX_GLHHWRXNPARAM, GLHHW, QX_GLHHW_SET1)                                      \
    QX_REACTIONS_CLASS_ARRAY(M, QX_EQUILRXNPARAM, EQUIL, QX_EQUIL_SET1)                                      \
    QX_REACTIONS_CLASS_ARRAY(M, QX_CUSTOMRXNPARAM, CUSTOM, QX_CUSTOM_SET1)                                   \
    M(QX_REALVARIABLE, RATEUNITCONV, nullptr, 0)                                                              \
    M(QX_REALPARAMETER, CONCUNITCONV1, nullptr, 0)                                                            \
    M(QX_REALPARAMETER, CONCUNITCONV2, nullptr, 0)

// One reaction's record: rate constant, driving forces, units, equilibrium and heat-of-reaction
// options, and the parameters of its own kinetic type.
class TESSEL_API QX_ZELRXNPARAMUNION : public QX_RXNCLSDEFSTRUCT {
    // The record derives from the same base as the class record, so RXNCLASS is present in both,
    // one value for the class and one for the reaction.
    QX_CONTAINER(QX_ZELRXNPARAMUNION, QX_RXNCLSDEFSTRUCT, QX_ZELRXNPARAMUNION_MEMBERS)
    bool Equilibrium() const;
    // Not const, unlike Equilibrium, so a const method or a const reference to the record cannot
    // call it.
    bool Correlation();
    // Eight sets here carry QX_IndexSetOption: two for KEQCOEF, one for DTEQ and one for each of
    // the five class arrays. An array has elements only where its sets have values, so these come
    // before anything that assigns to the elements. KEQCOEF needs both of its sets; with either
    // one empty it has no element at all.
    void IndexSets(tessel::frame::Assigner& a);
    // Arrays sized by the string sets ACTIVECOMPS and ACTIVECOMPSREV have no generated set; their
    // elements follow what those two sets hold at the time.
    void Assignments(tessel::frame::Assigner& a);
    // Kept apart from Assignments, with the same Assigner, so the ordinals of the two must not
    // overlap. A pressure unit that is not a gauge unit gives PressureUnit a factor only, and the
    // offset keeps the value it had before; a unit outside the table leaves both as they were.
    void UnitFactors(tessel::frame::Assigner& a);
};

// Two kinds of key run through this list: reactions are keyed by name (RXNSET), classes and
// concentration types by integer. RXNCLS joins them, with a reaction name first and an integer
// second. RXNLIST is sized by its generated set and not by RXNLISTSET, and ACTIVECLS likewise not
// by CLSSET, so a change to one set does not resize the other's array. CSTOICH has one record per
// active phase and component: two phases and five components make ten.
#define QX_ZELRXNBASECFG_MEMBERS(M)                                                                           \
    M(QX_STRINGSET, ACTIVEPHASE, "list of active phases", 0)                                                  \
    M(QX_STRINGSET, RXNSET, "set for reaction names", 0)                                                      \
    M(QX_INTEGERSET, CLSSET, "set for active classes ", 0)                                                    \
    M(QX_INTEGERSET, RXNLISTSET, "set for reaction list", 0)                                                  \
    M(QX_INTEGERSET, CONCTYPESET, "set for conctype", 0)                                                      \
    M(QX_INTEGERPARAMETER0_ZELRXNBASECFG, NRXN, "Total number of reaction", 0)                                \
    M(QX_INTEGERPARAMETER0_ZELRXNBASECFG, NCLS, "Total number of active kinetic classes", 0)                  \
    M(QX_INTEGERPARAMETER0_ZELRXNBASECFG, NCONCTYPE, "Total number of Conc", 0)                               \
    M(QX_STRINGPARAMETER, ZELVERSION, nullptr, 0)                                                             \
    M(QX_ARRAY_SS<QX_CSTOICHPARAM QX_COMMA QX_CSTOICHPARAM>, CSTOICH, nullptr, 0,                             \
      QX_SizedBy(CSTOICH.SetDim(ACTIVEPHASE, m_ComponentList)))                                               \
    M(QX_ARRAY_I<QX_STRINGPARAMETER QX_COMMA QX_STRINGPARAMETER>, RXNLIST, nullptr, 0,                        \
      QX_IndexedBy1(QX_RXNLIST_SET1, RXNLIST.SetDim(QX_RXNLIST_SET1)))                                        \
    M(QX_INTEGERSET, QX_RXNLIST_SET1, nullptr, 0, QX_IndexSetOption)                                          \
    M(QX_ARRAY_I<QX_STRINGPARAMETER QX_COMMA QX_STRINGPARAMETER>, ACTIVECLS, nullptr, 0,                      \
      QX_IndexedBy1(QX_ACTIVECLS_SET1, ACTIVECLS.SetDim(QX_ACTIVECLS_SET1)))                                  \
    M(QX_INTEGERSET, QX_ACTIVECLS_SET1, nullptr, 0, QX_IndexSetOption)                                        \
    M(QX_ARRAY_SI<QX_INTEGERPARAMETER QX_COMMA QX_INTEGERPARAMETER>, RXNCLS, nullptr, 0,                      \
      QX_IndexedBy1(QX_RXNCLS_SET2, RXNCLS.SetDim(RXNSET, QX_RXNCLS_SET2)))                                   \
    M(QX_INTEGERSET, QX_RXNCLS_SET2, nullptr, 0, QX_IndexSetOption)                                           \
    M(QX_ARRAY_II<QX_STRINGPARAMETER QX_COMMA QX_STRINGPARAMETER>, ACTIVECONCTYPE, nullptr, 0,                \
      QX_IndexedBy2(QX_ACTIVECONCTYPE_SET1, QX_ACTIVECONCTYPE_SET2,                                           \
                    ACTIVECONCTYPE.SetDim(QX_ACTIVECONCTYPE_SET1, QX_ACTIVECONCTYPE_SET2)))                   \
    M(QX_INTEGERSET, QX_ACTIVECONCTYPE_SET1, nullptr, 0, QX_IndexSetOption)                                   \
    M(QX_INTEGERSET, QX_ACTIVECONCTYPE_SET2, nullptr, 0, QX_IndexSetOption)                                   \
    M(QX_ARRAY_I<QX_INTEGERPARAMETER QX_COMMA QX_INTEGERPARAMETER>, CLSCONCTYPE, nullptr, 0,                  \
      QX_SizedBy(CLSCONCTYPE.SetDim(CLSSET)))                                                                 \
    M(QX_ARRAY_S<QX_INTEGERPARAMETER QX_COMMA QX_INTEGERPARAMETER>, RXNCONCTYPE, nullptr, 0,                  \
      QX_SizedBy(RXNCONCTYPE.SetDim(RXNSET)))                                                                 \
    M(QX_STRINGSET, RXNACTDEF, "Reaction activity classes", 0)                                                \
    M(QX_REACTIONS_REAL_ARRAY_S, RXNACT, "default Reaction activity value", 0, QX_SizedBy(RXNACT.SetDim(RXNACTDEF))) \
    M(QX_ARRAY_S<QX_STRINGSET QX_COMMA QX_STRINGSET>, ACTIVEACT, "Active Activity classes for each reaction", 0, \
      QX_SizedBy(ACTIVEACT.SetDim(RXNSET)))                                                                   \
    M(QX_PROPMODETYPE, PROPOPTION, "Property calculation option(Simple or Rigorous)", 0)                     \
    M(QX_YESNO, CALCHEATOFREACTION, nullptr, 0)                                                               \
    M(QX_POWMETHODDEF, POWMETHOD, nullptr, 0)                                                                 \
    M(QX_REALPARAMETER, EPSPOW, nullptr, 0)                                                                   \
    M(QX_LOGICALPARAMETER, REACTIONSVALID, "Parameter used by ZEM GUI to validity", 0)                        \
    M(QX_CUSTOMVARSTRUCT, DUMMYCUSTOMVAR, nullptr, 0)

// What a reaction set is, apart from the kinetic parameter records.
class TESSEL_API QX_ZELRXNBASECFG : public QX_ZELRXNATTRDEF {
    // Five sets here are marked QX_IndexSetOption, two of them for ACTIVECONCTYPE. CSTOICH,
    // CLSCONCTYPE, RXNCONCTYPE, RXNACT and ACTIVEACT are sized instead by named sets or the
    // component list.
    QX_CONTAINER(QX_ZELRXNBASECFG, QX_ZELRXNATTRDEF, QX_ZELRXNBASECFG_MEMBERS)
    void IndexSets(tessel::frame::Assigner& a);
    // The counts NRXN, NCLS and NCONCTYPE are parameters beside the sets, and no array takes its
    // size from them.
    void Assignments(tessel::frame::Assigner& a);
};

// The records are sized by sets inherited from the base: CLSPARAM has an integer key from CLSSET,
// RXNPARAM a reaction name from RXNSET. A reaction that has a number but no name in RXNSET
// therefore has no record.
#define QX_ZELRXNCFG_MEMBERS(M)                                                                   \
    M(QX_STRINGPARAMETER, ID, nullptr, 0)                                                         \
    M(QX_ARRAY_I<QX_ZELCLSPARAMUNION QX_COMMA QX_ZELCLSPARAMUNION>, CLSPARAM, nullptr, 0,         \
      QX_SizedBy(CLSPARAM.SetDim(CLSSET)))                                                        \
    M(QX_ARRAY_S<QX_ZELRXNPARAMUNION QX_COMMA QX_ZELRXNPARAMUNION>, RXNPARAM, nullptr, 0,         \
      QX_SizedBy(RXNPARAM.SetDim(RXNSET)))

// The global reaction configuration.
class TESSEL_API QX_ZELRXNCFG : public QX_ZELRXNBASECFG {
    // Models reach this structure by reference; QX_CALCCONC, for one, names it through
    // QX_GLOBALSTRUCTUREREFNAME.
    QX_CONTAINER(QX_ZELRXNCFG, QX_ZELRXNBASECFG, QX_ZELRXNCFG_MEMBERS)

public:
    // The adsorption components of the LHHW reaction numbered i (000996CCA0), those the GLHHW class
    // k gives the GLHHW reaction numbered i (000996DC60), and the phases of all reactions
    // (000996EDA0). Each result is the calling thread's, valid until its next call of the same
    // function; a record that is missing adds nothing.
    QX_SetValue& UnionFn000000000996CCA0(QX_IntegerSetIter& i);
    // Copy the result before a second call with another reaction or class: references kept from k
    // = 1 and k = 2 cannot both be relied on, since the second call ends the validity of the
    // first.
    QX_SetValue& UnionFn000000000996DC60(QX_IntegerSetIter& i, QX_IntegerSetIter& k);
    // Phases shared by several reactions count once, as the result is a set: three reactions, two
    // of them in the same phase, give two elements. With no reaction records the set is empty.
    QX_SetValue& UnionFn000000000996EDA0();

private:
    // Same name and signature as the base's method, so an unqualified call in this class picks
    // this one; the base's is reached by its qualified name.
    void Assignments(tessel::frame::Assigner& a);
    // RXNPARAM is keyed by name while i is a number, so the lookup has to pass through the
    // reaction's name. A caller that needs the name as well gives a pointer to receive it; the
    // default null means it is not wanted. The record comes back as a pointer because it may be
    // missing, and callers test it before use.
    QX_ZELRXNPARAMUNION* Reaction(int i, const char** name = nullptr);
};
