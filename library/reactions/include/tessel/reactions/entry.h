// What a reactor holds to get reaction rates: the container of the framework's replaceable parts,
// and the entry models at one point or at the points of a plug-flow reactor, with their own
// configuration and reaction models or with replaceable ones. An entry model hands its
// configuration down, computes the phase density and molecular weights with property procedures,
// ties its submodels to its state and returns the component generation rates and the
// heat-of-reaction correction.
#pragma once
#include "tessel/reactions/reaction_model.h"

namespace tessel::reactions {
// Sizes the array a replaceable member holds by `set` (whatever its element type); nothing while it
// holds no array with one integer key.
template <class Member>
void SizeHeld(Member& member, QX_Set& set) {
    // The cast gives null both when nothing is linked and when the linked object is no array with
    // one integer key, so the two cases run alike from here: no sizing, and a count of 0 noted at
    // the end.
    auto* held = dynamic_cast<QX_BASE_I*>(member.VirtualLink());
    // It holds submodels: a set past their limit (the one its refusal names) sizes nothing, and the
    // holder refuses it as it reports the elements it could not make.
    const int32_t n = SetSizeOf(set.v());
    // Returns before SetDim, so a refused set leaves the array's dimension as it was. The minus
    // sign tells this refusal from a shortfall: with a limit of 100, a set of 120 notes -120,
    // while a set of exactly 100 passes and is sized.
    if (held && n > member.MostPerSet()) return member.NoteRefusedElements(-n);
    // Sizing goes through the base QX_BASE_I, which is why the element type need not be known
    // here. It has to come before the next line, which reads Count() to see how many elements
    // there are after the sizing.
    if (held) held->SetDim(set);
    // Compares the elements the array now has with those the set asks for. Each path through the
    // function notes exactly one count, so a call that finds no array still reports 0 instead of
    // staying silent.
    member.NoteRefusedElements(held ? tessel::frame::Shortfall(held->Count(), {&set.v()}) : 0);
}
}  // namespace tessel::reactions

// Angle brackets do not group for the preprocessor: a bare comma between the template arguments
// would split the type in two when a member list hands it to M. QX_COMMA keeps it one argument.
// The element is the base configuration model, unlike the QX_ZELRXNCFGMODEL of the entries that
// own their models.
#define QX_REACTIONS_CFGMODELS_BASE QX_ARRAY_I<QX_ZELRXNBASECFGMODEL QX_COMMA QX_ZELRXNBASECFGMODEL>
// Ties a replaceable array to its index set. It goes through SizeHeld and not NAME.SetDim because
// the member is a link that may hold nothing, or something that is not such an array. NAME and SET
// are members of the class whose list uses the macro.
#define QX_REACTIONS_VIRTUAL_BY(NAME, SET) QX_IndexedBy1(SET, tessel::reactions::SizeHeld(NAME, SET))

// The configuration models an entry holds: replaceable ones (of the types a user names) or its own.
#define QX_REACTIONS_CFGMODELS_VIRTUAL(M)                                                                     \
    M(QX_Virtual<QX_REACTIONS_CFGMODELS_BASE>, IRXNCFGMODEL, nullptr, 0,                                      \
      QX_REACTIONS_VIRTUAL_BY(IRXNCFGMODEL, QX_IRXNCFGMODEL_SET1))                                            \
    M(QX_INTEGERSET, QX_IRXNCFGMODEL_SET1, nullptr, 0, QX_IndexSetOption)
// Here the array is itself the member, so it is sized by SetDim directly, with no link to test and
// no per-set limit to compare. Both variants declare the same two member names, so a class can
// take one of them but not both.
#define QX_REACTIONS_CFGMODELS_OWN(M)                                                                         \
    M(QX_ARRAY_I<QX_ZELRXNCFGMODEL QX_COMMA QX_ZELRXNCFGMODEL>, IRXNCFGMODEL, nullptr, 0,                     \
      QX_IndexedBy1(QX_IRXNCFGMODEL_SET1, IRXNCFGMODEL.SetDim(QX_IRXNCFGMODEL_SET1)))                         \
    M(QX_INTEGERSET, QX_IRXNCFGMODEL_SET1, nullptr, 0, QX_IndexSetOption)

// IRXNMODEL is a single link without a key, so it has no index set and no sizing clause; the
// configuration models are the one part here that SizeHeld sizes.
#define QX_ZELRXNCONTAINER_MEMBERS(M)                                                                         \
    QX_REACTIONS_CFGMODELS_VIRTUAL(M)                                                                         \
    M(QX_Virtual<QX_ZELRXNBASEMODEL>, IRXNMODEL, nullptr, 0)                                                  \
    M(QX_INTEGERPARAMETER, IMAXCFGS, nullptr, 0)

// The framework's two replaceable parts, IMAXCFGS configuration models and a reaction model, and
// nothing else: a host makes one to hold models of the types a user names.
class TESSEL_API QX_ZELRXNCONTAINER : public QX_GENERICMODEL {
    // Unlike the four entry models below, this class has no statement table and declares neither
    // Assignments nor Equations: it holds the parts and computes no rates.
    QX_CONTAINER(QX_ZELRXNCONTAINER, QX_GENERICMODEL, QX_ZELRXNCONTAINER_MEMBERS)

private:
    // There is one set to deal with, QX_IRXNCFGMODEL_SET1. It sizes the held configuration models
    // through SizeHeld, so a link that holds no such array leaves nothing to size.
    void IndexSets(tessel::frame::Assigner& a);
};

// One element per component of the enclosing model's list. The text names m_ComponentList
// directly, so the macro works only inside a class that has that member.
#define QX_REACTIONS_BY_LIST(NAME) QX_SizedBy(NAME.SetDim(m_ComponentList))
// Sizes by the configuration's RXNSET and not by the component list, so the number of elements
// follows the reactions configured, however many components there are.
#define QX_REACTIONS_BY_RXNSET(NAME) QX_SizedBy(NAME.SetDim(QX_REACTIONS_CFG_SET(RXNSET)))

// The state and rates of a one-point entry, and the rates of a plug-flow one.
#define QX_REACTIONS_POINT_STATE(M)                                                                           \
    M(QX_TEMPERATURE, T, "Temperature", 0)                                                                    \
    M(QX_PRESSURE, P, "Pressure", 0)                                                                          \
    M(QX_ARRAY_S<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>, Z, "Mole fractions in specified phase", 0,        \
      QX_REACTIONS_BY_LIST(Z))                                                                                \
    M(QX_ARRAY_S<QX_MOLWEIGHT QX_COMMA QX_MOLWEIGHT>, MWS, nullptr, 0, QX_REACTIONS_BY_LIST(MWS))
// The two arrays have different keys: with 5 components and 3 names in RXNSET, RATE has 5 elements
// and DHRXNREF has 3. A component name is therefore no valid key for DHRXNREF.
#define QX_REACTIONS_POINT_RATES(M)                                                                           \
    M(QX_ARRAY_S<QX_REACTION QX_COMMA QX_REACTION>, RATE, "Component generation rates per unit phase volume", \
      0, QX_REACTIONS_BY_LIST(RATE))                                                                          \
    M(QX_ARRAY_S<QX_ENTH_MOL QX_COMMA QX_ENTH_MOL>, DHRXNREF, "Heat of reaction at reference conditions", 0,  \
      QX_REACTIONS_BY_RXNSET(DHRXNREF))
// RATE gains the point as its second key, so 5 components at 10 points make 50 elements;
// QX_RATE_SET2 holds just the points. Bed voidage and catalyst density stay single values shared
// by the points. DHRXNREF is left to each plug-flow list, since the two describe it differently.
#define QX_REACTIONS_POINTS_RATES(M)                                                                          \
    M(QX_FRACTION, BEDVOIDAGE, "Reactor bed voidage", 0)                                                      \
    M(QX_DENS_MASS, CATDENSITY, "Catalyst mass density", 0)                                                   \
    M(QX_ARRAY_SI<QX_REACTION QX_COMMA QX_REACTION>, RATE,                                                    \
      "Component generation rates per unit phase volume at each point", 0,                                    \
      QX_REACTIONS_POINTS_BY_LIST(RATE, QX_RATE_SET2))                                                        \
    M(QX_INTEGERSET, QX_RATE_SET2, nullptr, 0, QX_IndexSetOption)

// IRXNCFG refers to a QX_ZELRXNBASECFG here, the base type, whereas the other three entries refer
// to a QX_ZELRXNCFG. Code shared between the entries cannot take the configuration's type for
// granted.
#define QX_ZELRXNRATECUSTOM_MEMBERS(M)                                                                        \
    QX_REACTIONS_CFGMODELS_VIRTUAL(M)                                                                         \
    M(QX_Virtual<QX_ZELRXNBASEMODEL>, IRXNMODEL, nullptr, 0)                                                  \
    M(QX_GLOBALSTRUCTUREREFNAME<QX_ZELRXNBASECFG>, IRXNCFG, nullptr, 0)                                       \
    M(QX_PHASETYPE_ZELRXNRATECUSTOM, PHASE, nullptr, 0)                                                       \
    QX_REACTIONS_POINT_STATE(M)                                                                               \
    M(QX_DENS_MOL, RHO, "Molar density", 0)                                                                   \
    M(QX_YESNO, SOLIDCATALYSTPRESENT, "Are solid-catalyzed reactions taking place?", 0)                       \
    M(QX_FRACTION, BEDVOIDAGE, "Reactor bed voidage", 0)                                                      \
    M(QX_DENS_MASS, CATDENSITY, "Catalyst mass density", 0)                                                   \
    QX_REACTIONS_POINT_RATES(M)                                                                               \
    M(QX_HEAT_REACT, QRXNCORR, "Heat of reaction correction to duty", 0)

// The ties both one-point entries write, numbered alike.
#define QX_REACTIONS_POINT_TIES(S) \
    S(WeightTies, 2, 2)            \
    S(CatalystDensity, 3, 3)       \
    S(BedVoidage, 4, 3)            \
    S(Temperature, 5, 4)           \
    S(Pressure, 6, 5)              \
    S(Holdups, 7, 6)               \
    S(Fractions, 10, 8)            \
    S(Density, 11, 9)              \
    S(Rates, 12, 10)

// The statements (tessel/frame/statements.h): the calls of the molecular weights and of the
// liquid or vapour density, with their call sites, and the ties and heats entry_equations.h writes
// (the heat correction before the reference heats here).
#define QX_ZELRXNRATECUSTOM_STATEMENTS(S, IF) \
    S(Weights, 1, 1, 181854112)               \
    QX_REACTIONS_POINT_TIES(S)                \
    S(LiquidDensity, 8, 7, 181849520)         \
    S(VapourDensity, 9, 7, 181848512)         \
    S(Correction, 13, 11)                     \
    S(ReferenceHeats, 14, 12)

// An entry reads name, number, group and, for a procedure call, its call site. The shared ties
// skip number 8, 9 and group 7 to leave room for the two density calls, whose sites differ between
// the classes. Merged, the numbers run from 1 to 14 without a gap, though the list is not in
// number order. A tie added to the shared list shifts the numbers of both one-point entries.
QX_STATEMENT_TABLE(QX_ZELRXNRATECUSTOM_STATEMENTS)
// Rates at one point through configuration and reaction models of the types the user names.
class TESSEL_API QX_ZELRXNRATECUSTOM : public QX_GENERICMODEL {
    // The statement list named here has to be the one the table above is built from, and the
    // member list supplies the names the sizing clauses refer to.
    QX_CONTAINER(QX_ZELRXNRATECUSTOM, QX_GENERICMODEL, QX_ZELRXNRATECUSTOM_MEMBERS)
    QX_STATEMENTS(QX_ZELRXNRATECUSTOM_STATEMENTS)

private:
    // The configuration models have the only index set of this entry. Its other arrays take their
    // size from the component list or from the configuration's RXNSET.
    void IndexSets(tessel::frame::Assigner& a);
    void Assignments(tessel::frame::Assigner& a);
    // Of the liquid and vapour density calls, which share group 7, the phase decides which one
    // applies; the Density tie in group 9 is separate from both.
    void Equations(tessel::frame::EquationWriter& e);
};

// Each array over points has a set member of its own, named after it, instead of one set common to
// them all. T, P, RHO and QRXNCORR are thus sized independently, and a change of the points has to
// reach every one of these sets.
#define QX_REACTIONS_POINTS(NAME, SET) QX_IndexedBy1(SET, NAME.SetDim(SET))
// The component is the first key and the point the second, matching QX_ARRAY_SI.
// QX_REACTIONS_POINTS_RATES names this macro further up, which works because a macro body is
// expanded where it is used, and that happens first in the plug-flow class below.
#define QX_REACTIONS_POINTS_BY_LIST(NAME, SET) QX_IndexedBy1(SET, NAME.SetDim(m_ComponentList, SET))

// The link holds the whole array of reaction models, not one link per point, so the models of all
// points are replaced together. SizeHeld sizes it, so a set beyond the member's limit is refused
// here just as for the configuration models. MWS has no point key, because molecular weights do
// not vary along the reactor.
#define QX_ZELPLUGRXNRATECUSTOM_MEMBERS(M)                                                                    \
    QX_REACTIONS_CFGMODELS_VIRTUAL(M)                                                                         \
    M(QX_Virtual<QX_ARRAY_I<QX_ZELRXNBASEMODEL QX_COMMA QX_ZELRXNBASEMODEL>>, IRXNMODEL, nullptr, 0,          \
      QX_REACTIONS_VIRTUAL_BY(IRXNMODEL, QX_IRXNMODEL_SET1))                                                  \
    M(QX_INTEGERSET, QX_IRXNMODEL_SET1, nullptr, 0, QX_IndexSetOption)                                        \
    M(QX_GLOBALSTRUCTUREREFNAME<QX_ZELRXNCFG>, IRXNCFG, nullptr, 0)                                           \
    M(QX_INTEGERPARAMETER, NPOINTS, nullptr, 0)                                                               \
    M(QX_PHASETYPE_ZELPLUGRXNRATECUSTOM, PHASE, nullptr, 0)                                                   \
    M(QX_ARRAY_I<QX_TEMPERATURE QX_COMMA QX_TEMPERATURE>, T, "Temperature", 0, QX_REACTIONS_POINTS(T, QX_T_SET1)) \
    M(QX_INTEGERSET, QX_T_SET1, nullptr, 0, QX_IndexSetOption)                                                \
    M(QX_ARRAY_I<QX_PRESSURE QX_COMMA QX_PRESSURE>, P, "Pressure", 0, QX_REACTIONS_POINTS(P, QX_P_SET1))       \
    M(QX_INTEGERSET, QX_P_SET1, nullptr, 0, QX_IndexSetOption)                                                \
    M(QX_ARRAY_SI<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>, Z, "Mole fractions", 0,                          \
      QX_REACTIONS_POINTS_BY_LIST(Z, QX_Z_SET2))                                                              \
    M(QX_INTEGERSET, QX_Z_SET2, nullptr, 0, QX_IndexSetOption)                                                \
    M(QX_ARRAY_S<QX_MOLWEIGHT QX_COMMA QX_MOLWEIGHT>, MWS, nullptr, 0, QX_REACTIONS_BY_LIST(MWS))             \
    M(QX_ARRAY_I<QX_DENS_MOL QX_COMMA QX_DENS_MOL>, RHO, "Molar density in specified phase", 0,               \
      QX_REACTIONS_POINTS(RHO, QX_RHO_SET1))                                                                  \
    M(QX_INTEGERSET, QX_RHO_SET1, nullptr, 0, QX_IndexSetOption)                                              \
    M(QX_YESNO, SOLIDCATALYSTPRESENT, nullptr, 0)                                                             \
    QX_REACTIONS_POINTS_RATES(M)                                                                              \
    M(QX_ARRAY_S<QX_ENTH_MOL QX_COMMA QX_ENTH_MOL>, DHRXNREF, "Heat of reaction at reference conditions", 0,  \
      QX_REACTIONS_BY_RXNSET(DHRXNREF))                                                                       \
    M(QX_ARRAY_I<QX_HEAT_REACT QX_COMMA QX_HEAT_REACT>, QRXNCORR, "Heat of reaction correction to duty", 0,    \
      QX_REACTIONS_POINTS(QRXNCORR, QX_QRXNCORR_SET1))                                                        \
    M(QX_INTEGERSET, QX_QRXNCORR_SET1, nullptr, 0, QX_IndexSetOption)

// This table has no catalyst density or bed voidage tie, so its point statements start two numbers
// and one group earlier than in the other plug-flow table: LiquidDensity is 3 in group 3 here and
// 5 in group 4 there. Group 3 spans the seven statements from LiquidDensity to Holdups.
#define QX_ZELPLUGRXNRATECUSTOM_STATEMENTS(S, IF) \
    S(Weights, 1, 1, 181842128)                   \
    S(WeightTies, 2, 2)                           \
    S(LiquidDensity, 3, 3, 181840672)             \
    S(VapourDensity, 4, 3, 181840784)             \
    S(Temperature, 5, 3)                          \
    S(Pressure, 6, 3)                             \
    S(Fractions, 7, 3)                            \
    S(Density, 8, 3)                              \
    S(Holdups, 9, 3)                              \
    S(Rates, 10, 4)                               \
    S(ReferenceHeats, 11, 5)                      \
    S(Correction, 12, 6)

QX_STATEMENT_TABLE(QX_ZELPLUGRXNRATECUSTOM_STATEMENTS)
// Rates at each of NPOINTS points of a plug-flow reactor through configuration and reaction models
// of the types the user names.
class TESSEL_API QX_ZELPLUGRXNRATECUSTOM : public QX_GENERICMODEL {
    QX_CONTAINER(QX_ZELPLUGRXNRATECUSTOM, QX_GENERICMODEL, QX_ZELPLUGRXNRATECUSTOM_MEMBERS)
    QX_STATEMENTS(QX_ZELPLUGRXNRATECUSTOM_STATEMENTS)

private:
    // Eight sets are involved, against one in a one-point entry: those of the two replaceable
    // arrays and of T, P, Z, RHO, RATE and QRXNCORR. An array left without its set has no elements
    // for the points.
    void IndexSets(tessel::frame::Assigner& a);
    void Assignments(tessel::frame::Assigner& a);
    void Equations(tessel::frame::EquationWriter& e);
};

// The configuration models come from the owning variant and IRXNMODEL is a plain member, so both
// submodels exist as long as the entry does and no link has to be tested before they are used.
#define QX_ZELRXNRATE_MEMBERS(M)                                                                              \
    M(QX_GLOBALSTRUCTUREREFNAME<QX_ZELRXNCFG>, IRXNCFG, nullptr, 0)                                           \
    M(QX_PHASETYPE_ZELRXNRATE, PHASE, "Phase in which reaction occurs", 0)                                    \
    QX_REACTIONS_POINT_STATE(M)                                                                               \
    M(QX_DENS_MOL, RHO, "Molar density in specified phase", 0)                                                \
    M(QX_YESNO, SOLIDCATALYSTPRESENT, "Are solid-catalyzed reactions taking place?", 0)                       \
    M(QX_FRACTION, BEDVOIDAGE, "Bed voidage", 0)                                                              \
    M(QX_DENS_MASS, CATDENSITY, "Catalyst mass density", 0)                                                   \
    QX_REACTIONS_POINT_RATES(M)                                                                               \
    M(QX_HEAT_REACT, QRXNCORR, nullptr, 0)                                                                    \
    QX_REACTIONS_CFGMODELS_OWN(M)                                                                             \
    M(QX_ZELRXNMODEL, IRXNMODEL, nullptr, 0)

// Differs from the custom one-point table in the call sites and in the last two statements: the
// reference heats are 13 in group 11 and the correction 14 in group 12, where the custom entry has
// them the other way round.
#define QX_ZELRXNRATE_STATEMENTS(S, IF) \
    S(Weights, 1, 1, 181843024)         \
    QX_REACTIONS_POINT_TIES(S)          \
    S(LiquidDensity, 8, 7, 181844816)   \
    S(VapourDensity, 9, 7, 181850192)   \
    S(ReferenceHeats, 13, 11)           \
    S(Correction, 14, 12)

QX_STATEMENT_TABLE(QX_ZELRXNRATE_STATEMENTS)
// Rates at one point: the entry a reactor holds, with its own configuration and reaction models.
class TESSEL_API QX_ZELRXNRATE : public QX_GENERICMODEL {
    QX_CONTAINER(QX_ZELRXNRATE, QX_GENERICMODEL, QX_ZELRXNRATE_MEMBERS)
    QX_STATEMENTS(QX_ZELRXNRATE_STATEMENTS)

private:
    void IndexSets(tessel::frame::Assigner& a);
    void Assignments(tessel::frame::Assigner& a);
    void Equations(tessel::frame::EquationWriter& e);
};

// Configuration models carry no point key, while IRXNMODEL and QRXNCORR do: with 3 reactions and
// 10 points there are 3 reference heats but 10 corrections and 10 reaction models. Both model
// arrays are members, so SetDim sizes them directly, without SizeHeld.
#define QX_ZELPLUGRXNRATE_MEMBERS(M)                                                                          \
    M(QX_GLOBALSTRUCTUREREFNAME<QX_ZELRXNCFG>, IRXNCFG, nullptr, 0)                                           \
    M(QX_INTEGERPARAMETER, NPOINTS, "Number of points at which rates are calculated", 0)                      \
    M(QX_PHASETYPE_ZELPLUGRXNRATE, PHASE, "Phase in which reaction occurs", 0)                                \
    M(QX_ARRAY_I<QX_TEMPERATURE QX_COMMA QX_TEMPERATURE>, T, "Temperature at each point", 0,                  \
      QX_REACTIONS_POINTS(T, QX_T_SET1))                                                                      \
    M(QX_INTEGERSET, QX_T_SET1, nullptr, 0, QX_IndexSetOption)                                                \
    M(QX_ARRAY_I<QX_PRESSURE QX_COMMA QX_PRESSURE>, P, "Pressure at each point", 0,                           \
      QX_REACTIONS_POINTS(P, QX_P_SET1))                                                                      \
    M(QX_INTEGERSET, QX_P_SET1, nullptr, 0, QX_IndexSetOption)                                                \
    M(QX_ARRAY_SI<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>, Z, "Mole fractions in specified phase", 0,       \
      QX_REACTIONS_POINTS_BY_LIST(Z, QX_Z_SET2))                                                              \
    M(QX_INTEGERSET, QX_Z_SET2, nullptr, 0, QX_IndexSetOption)                                                \
    M(QX_ARRAY_S<QX_MOLWEIGHT QX_COMMA QX_MOLWEIGHT>, MWS, nullptr, 0, QX_REACTIONS_BY_LIST(MWS))             \
    M(QX_ARRAY_I<QX_DENS_MOL QX_COMMA QX_DENS_MOL>, RHO, "Molar density of specified phase at each point", 0, \
      QX_REACTIONS_POINTS(RHO, QX_RHO_SET1))                                                                  \
    M(QX_INTEGERSET, QX_RHO_SET1, nullptr, 0, QX_IndexSetOption)                                              \
    M(QX_YESNO, SOLIDCATALYSTPRESENT, "Are solid-catalyzed reactions taking place?", 0)                       \
    QX_REACTIONS_POINTS_RATES(M)                                                                              \
    M(QX_ARRAY_S<QX_ENTH_MOL QX_COMMA QX_ENTH_MOL>, DHRXNREF, nullptr, 0, QX_REACTIONS_BY_RXNSET(DHRXNREF))    \
    M(QX_ARRAY_I<QX_HEAT_REACT QX_COMMA QX_HEAT_REACT>, QRXNCORR, nullptr, 0,                                 \
      QX_REACTIONS_POINTS(QRXNCORR, QX_QRXNCORR_SET1))                                                        \
    M(QX_INTEGERSET, QX_QRXNCORR_SET1, nullptr, 0, QX_IndexSetOption)                                         \
    QX_REACTIONS_CFGMODELS_OWN(M)                                                                             \
    M(QX_ARRAY_I<QX_ZELRXNMODEL QX_COMMA QX_ZELRXNMODEL>, IRXNMODEL, nullptr, 0,                              \
      QX_IndexedBy1(QX_IRXNMODEL_SET1, IRXNMODEL.SetDim(QX_IRXNMODEL_SET1)))                                  \
    M(QX_INTEGERSET, QX_IRXNMODEL_SET1, nullptr, 0, QX_IndexSetOption)

// The two ties of single bed values form group 3, ahead of group 4, which holds the density calls
// and the ties of the point state. Holdups follows Density here, while in the one-point tables it
// comes before the density calls.
#define QX_ZELPLUGRXNRATE_STATEMENTS(S, IF) \
    S(Weights, 1, 1, 181844256)             \
    S(WeightTies, 2, 2)                     \
    S(CatalystDensity, 3, 3)                \
    S(BedVoidage, 4, 3)                     \
    S(LiquidDensity, 5, 4, 181845488)       \
    S(VapourDensity, 6, 4, 181844480)       \
    S(Temperature, 7, 4)                    \
    S(Pressure, 8, 4)                       \
    S(Fractions, 9, 4)                      \
    S(Density, 10, 4)                       \
    S(Holdups, 11, 4)                       \
    S(Rates, 12, 5)                         \
    S(ReferenceHeats, 13, 6)                \
    S(Correction, 14, 7)

QX_STATEMENT_TABLE(QX_ZELPLUGRXNRATE_STATEMENTS)
// Rates at each of NPOINTS points of a plug-flow reactor: one configuration model shared by the
// points and one reaction model per point.
class TESSEL_API QX_ZELPLUGRXNRATE : public QX_GENERICMODEL {
    QX_CONTAINER(QX_ZELPLUGRXNRATE, QX_GENERICMODEL, QX_ZELPLUGRXNRATE_MEMBERS)
    QX_STATEMENTS(QX_ZELPLUGRXNRATE_STATEMENTS)

private:
    // The same eight sets as in the custom plug-flow entry, but the two for the submodels size
    // arrays this class owns, so no refused count is noted for them.
    void IndexSets(tessel::frame::Assigner& a);
    void Assignments(tessel::frame::Assigner& a);
    void Equations(tessel::frame::EquationWriter& e);
};
