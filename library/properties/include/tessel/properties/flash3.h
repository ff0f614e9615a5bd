// The vapour-liquid-liquid flash: from the temperature, pressure and overall composition, a vapour
// and two liquids told apart by density or by key components, with their fractions, compositions,
// enthalpies, densities, molar weights and K-values, by the model's own equations, by smoothed
// equations or through a key-component or polymer three-phase flash routine, with rigorous, polymer
// or local property calls and a liquid-liquid stability check.
#pragma once
#include "tessel/properties/common.h"

// Builds a three-phase flash class from two list macros, one naming its members and the other its
// statements, which the class passes to the framework macros that expand them. The members include
// the options for property method, efficiency type and flash basis, next to the state of the
// split. The class's own work is divided by the object handed in: an Assigner for globals, index
// sets and assignments, an EquationWriter for the equations. The equation side is divided again
// into rigorous, local and procedure parts, which take one common Reading. Public sums give the
// component total of each phase's mole fractions.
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

// The statements (tessel/frame/statements.h): the calls, each with its call site, under the names
// the programs know them by; the polymer calls by number.
#define QX_PROPS_FLASH3_STATEMENTS(S, IF)                                                             \
    S(Unlocked1, 16, 3)                                                                               \
    S(Unlocked2, 17, 3)                                                                               \
    S(PolMurphree1, 43, 3)                                                                            \
    S(PolMurphree2, 44, 3)                                                                            \
    QX_PROPS_THREE_PHASE_EQUATIONS(S, 3, "Comp_constraint")                                           \
    S(FactorL1, .group = 3, .site = 181783776, .mode = 20, .name = "Equilibrium5")                    \
    S(FactorL2, .group = 3, .site = 181784224, .mode = 20, .name = "Equilibrium6")                    \
    S(FactorV, .group = 3, .site = 181787808, .mode = 20, .name = "Equilibrium7")                     \
    S(RigFit, .group = 3, .site = 181783440, .torn = 1, .mode = 25, .name = "Loc_flash3_par")         \
    S(RigFitDamped, .group = 3, .site = 181788144, .torn = 1, .mode = 25, .name = "Loc_flash3_par")   \
    S(RigEnthalpyV, .group = 3, .site = 181786128, .name = "Rig_enth_mol_vap")                        \
    S(RigDensityV, .group = 3, .site = 181787920, .name = "Rig_dens_mol_vap")                         \
    S(RigWeightL1, .group = 3, .site = 181783664, .name = "Rig_MW_liq1")                              \
    S(RigWeightL2, .group = 3, .site = 181786800, .name = "Rig_MW_liq2")                              \
    S(RigWeightV, .group = 3, .site = 181788032, .name = "Rig_MW_vap")                                \
    S(RigEnthalpyL1, .group = 3, .site = 181783216, .name = "Rig_enth_mol_liq1")                      \
    S(RigDensityL1, .group = 3, .site = 181786352, .name = "Rig_dens_mol_liq1")                       \
    S(RigEnthalpyL2, .group = 3, .site = 181783888, .name = "Rig_enth_mol_liq2")                      \
    S(RigDensityL2, .group = 3, .site = 181789376, .name = "Rig_dens_mol_liq2")                       \
    S(RigKValues1, .group = 3, .site = 181788592, .name = "Rig_kvalues1")                             \
    S(RigKValues2, .group = 3, .site = 181787024, .name = "Rig_kvalues2")                             \
    S(RigStage1, .group = 3, .site = 181784336, .name = "Rig_Equilibrium1a")                          \
    S(RigStage2, .group = 3, .site = 181787136, .name = "Rig_Equilibrium2a")                          \
    S(RigMurphree1, .group = 3, .site = 181784448, .name = "Rig_Equilibrium1b")                       \
    S(RigMurphree2, .group = 3, .site = 181789040, .name = "Rig_Equilibrium2b")                       \
    S(PolEnthalpyL1, 35, 3, 181785008)                                                                \
    S(PolDensityL1, 36, 3, 181784672)                                                                 \
    S(PolEnthalpyL2, 37, 3, 181787360)                                                                \
    S(PolDensityL2, 38, 3, 181786464)                                                                 \
    S(PolKValues1, 39, 3, 181787472)                                                                  \
    S(PolKValues2, 40, 3, 181787584)                                                                  \
    S(PolStage1, .group = 3, .site = 181789264, .name = "Rig_Equilibrium1a")                          \
    S(PolStage2, .group = 3, .site = 181789488, .name = "Rig_Equilibrium2a")                          \
    S(Fit, .group = 3, .site = 181792512, .torn = 1, .mode = 25, .name = "Loc_flash3_par")            \
    S(FitDamped, .group = 3, .site = 181795312, .torn = 1, .mode = 25, .name = "Loc_flash3_par")      \
    S(LocStage1, .group = 3, .site = 181791952, .name = "Loc_Equilibrium1a")                          \
    S(LocStage2, .group = 3, .site = 181791616, .name = "Loc_Equilibrium2a")                          \
    S(LocMurphree1, .group = 3, .site = 181790496, .name = "Loc_Equilibrium1b")                       \
    S(LocMurphree2, .group = 3, .site = 181793408, .name = "Loc_Equilibrium2b")                       \
    S(LocEnthalpyV, .group = 3, .site = 181795088, .name = "Loc_enth_mol_vap")                        \
    S(LocDensityV, .group = 3, .site = 181791280, .name = "Loc_dens_mol_vap")                         \
    S(LocEnthalpyL1, .group = 3, .site = 181794192, .name = "Loc_enth_mol_liq1")                      \
    S(LocMassDensityL1, .group = 3, .site = 181792624, .name = "Loc_dens_mass_liq1")                  \
    S(LocWeightL1, .group = 3, .site = 181792736, .name = "Loc_MW_liq1")                              \
    S(LocEnthalpyL2, .group = 3, .site = 181794976, .name = "Loc_enth_mol_liq2")                      \
    S(LocMassDensityL2, .group = 3, .site = 181796432, .name = "Loc_dens_mass_liq2")                  \
    S(LocWeightL2, .group = 3, .site = 181791392, .name = "Loc_MW_liq2")                              \
    S(LocWeightV, .group = 3, .site = 181796656, .name = "Loc_MW_vap")                                \
    S(LocKValues1, .group = 3, .site = 181792848, .name = "Loc_kvalues1")                             \
    S(LocKValues2, .group = 3, .site = 181795984, .name = "Loc_kvalues2")                             \
    S(ProcFactorL1, .group = 3, .site = 181796096, .mode = 20, .name = "Equilibrium5")                \
    S(ProcFactorL2, .group = 3, .site = 181791840, .mode = 20, .name = "Equilibrium6")                \
    S(ProcFactorV, .group = 3, .site = 181793520, .mode = 20, .name = "Equilibrium7")                 \
    S(FlashPH, .group = 3, .site = 181793072, .mode = 100, .name = "Proc_flashPHKC")                  \
    S(FlashPHPol, .group = 3, .site = 181793184, .mode = 100, .name = "Proc_flashPHPol")              \
    S(FlashPV, .group = 3, .site = 181790384, .mode = 100, .name = "Proc_flashPVKC")                  \
    S(FlashPVPol, .group = 3, .site = 181796320, .mode = 100, .name = "Proc_flashPVPol")              \
    S(FlashTV, .group = 3, .site = 181793744, .mode = 100, .name = "Proc_flashTVKC")                  \
    S(FlashTVPol, .group = 3, .site = 181790832, .mode = 100, .name = "Proc_flashTVPol")              \
    S(Flash, .group = 3, .site = 181790720, .mode = 100, .name = "Proc_flashKC")                      \
    S(FlashPol, .group = 3, .site = 181796544, .mode = 100, .name = "Proc_flashPol")                  \
    S(ProcDensityL1, .group = 3, .site = 181789824, .name = "Proc_dens_mol_liq1")                     \
    S(ProcKValues1, .group = 3, .site = 181795424, .name = "Proc_kvalues1")                           \
    S(ProcDensityL2, .group = 3, .site = 181789936, .name = "Proc_dens_mol_liq2")                     \
    S(ProcKValues2, .group = 3, .site = 181792288, .name = "Proc_kvalues2")                           \
    S(ProcPolDensityL1, 83, 3, 181795872)                                                             \
    S(ProcPolKValues1, 84, 3, 181793856)                                                              \
    S(ProcPolDensityL2, 85, 3, 181790048)                                                             \
    S(ProcPolKValues2, 86, 3, 181794080)                                                              \
    S(ProcDensityV, .group = 3, .site = 181790160, .name = "Proc_dens_mol_vap")                       \
    S(ProcWeightL1, .group = 3, .site = 181793968, .name = "Proc_MW_liq1")                            \
    S(ProcWeightL2, .group = 3, .site = 181791504, .name = "Proc_MW_liq2")                            \
    S(ProcWeightV, .group = 3, .site = 181792064, .name = "Proc_MW_vap")

// Uses the statement list at file scope; the class below passes the same list to QX_STATEMENTS, so
// an added, renamed or removed entry reaches both places. The first argument of an entry is what
// tells it apart, because the quoted call names repeat: RigFit, RigFitDamped, Fit and FitDamped
// all carry "Loc_flash3_par", and FactorL1 and ProcFactorL1 both carry "Equilibrium5", each with
// its own site. Entries written without field names give number, group and site in that order, so
// PolEnthalpyL1 is number 35 in group 3. A site copied along with an entry would no longer tell
// the two calls apart.
QX_STATEMENT_TABLE(QX_PROPS_FLASH3_STATEMENTS)
class TESSEL_API QX_PROPS_FLASH3 : public QX_GENERICMODEL {
    // Passes the member list by its bare name, which the preprocessor leaves alone until the
    // framework applies it to a macro of its own. Each entry has four parts: type, member name, a
    // description or nullptr, and a final 0. Blocks such as QX_FLASH3_GLOBALS, QX_FLASH3_OPTIONS
    // and QX_FLASH3_TAIL are also used by the entropy and external-state flashes, so an edit
    // inside one of them changes those classes too, while an entry written directly in this list
    // changes this class alone.
    QX_CONTAINER(QX_PROPS_FLASH3, QX_GENERICMODEL, QX_PROPS_FLASH3_MEMBERS)
    QX_STATEMENTS(QX_PROPS_FLASH3_STATEMENTS)

public:
    // Sums of the current first-liquid (66E20), vapour (66E60, 671A0) and second-liquid (67420)
    // mole fractions over the components.
    double Sigma000000000AE66E20();
    // One of two vapour sums; 671A0 is the other. A change to how the vapour total is formed has
    // to be made in both, or the two can return different values for the same state.
    double Sigma000000000AE66E60();
    // Takes no arguments and reads the fractions as they stand at the call, so a result kept from
    // an earlier point goes stale once the composition moves. Fractions of 0.5, 0.3 and 0.1 give
    // 0.9, which shows a composition that does not yet close to 1.
    double Sigma000000000AE671A0();
    double Sigma000000000AE67420();

private:
    // Returns nothing, so what it settles reaches its caller through the Assigner or through the
    // object's members.
    void Globals(tessel::frame::Assigner& a);
    void IndexSets(tessel::frame::Assigner& a);
    void Assignments(tessel::frame::Assigner& a);
    // Receives the writer but no Reading, although the three helpers below need both. The Reading
    // therefore has to be made inside the class before a helper is called, and the helpers should
    // be given the same one if their statements are to agree on the options in force.
    void Equations(tessel::frame::EquationWriter& e);

    // Only declared here, which is enough because the helpers take it by const reference and no
    // member is shown holding one by value. Its fields can then change without touching this
    // header, but code that reads or creates a Reading needs the full definition first.
    struct Reading;
    // In the statement list the rigorous route has plain and damped fit entries of its own, RigFit
    // and RigFitDamped, both marked torn. Its polymer entries replace calls for the two liquids
    // only: there is no polymer entry for vapour enthalpy, density or weight.
    void RigorousStatements(tessel::frame::EquationWriter& e, const Reading& r);
    // The local entries are not alike for all phases: the liquid density calls are named for mass
    // density and the vapour one for molar density. Copying the vapour pattern to a liquid would
    // therefore mix two density bases.
    void LocalStatements(tessel::frame::EquationWriter& e, const Reading& r);
    // The flash routines in the list come in pairs, one for key components and one for polymers,
    // for each of PH, PV, TV and the plain form: eight entries, all with mode 100. Density,
    // K-values and molar weight have separate Proc entries after them, but enthalpy has none, so a
    // new route cannot count on a Proc enthalpy call being there.
    void ProcedureStatements(tessel::frame::EquationWriter& e, const Reading& r);
};
