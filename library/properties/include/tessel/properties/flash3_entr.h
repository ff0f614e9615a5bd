// The vapour-liquid-liquid flash that also gives the molar entropies of its three phases and of the
// mixture: the split by the model's own equations, by smoothed equations or through a key-component
// or polymer three-phase flash routine, with rigorous, polymer or local property calls (a local
// entropy model per phase) and a liquid-liquid stability check.
#pragma once
#include "tessel/properties/common.h"

// Extends the three-phase flash with a molar entropy for the mixture and for each phase, again by
// way of a member list and a statement list that the class passes to framework macros. The
// rigorous, polymer, local and procedure groups of statements each gain entropy entries, so the
// property route chosen also settles where an entropy comes from. The Assigner methods and the
// equation writer are kept apart, and the three statement helpers work from one common Reading.
// Four public sums total the mole fractions of the phases over the components.
#define QX_PROPS_FLASH3_ENTR_MEMBERS(M)                            \
    QX_FLASH3_GLOBALS(M)                                           \
    QX_PROPERTY_GLOBALS(M)                                         \
    M(QX_PROPERTYMODE, PROPMODE, "Property calculation method", 0) \
    M(QX_EFFICTYPE, EFFTYPE, "Efficiency type", 0)                 \
    M(QX_FLASHMODE, FLASHBASIS, "Basis for solving flash", 0)      \
    QX_FLASH3_OPTIONS(M)                                           \
    M(QX_STRINGPARAMETER, VALIDPHASES, nullptr, 0)                 \
    QX_THREE_PHASE_SPLIT(M)                                        \
    M(QX_ENTR_MOL, S, nullptr, 0)                                  \
    M(QX_ENTR_MOL_LIQ, SL1, nullptr, 0)                            \
    M(QX_ENTR_MOL_LIQ, SL2, nullptr, 0)                            \
    M(QX_ENTR_MOL_VAP, SV, nullptr, 0)                             \
    QX_THREE_PHASE_PROPERTIES(M)                                   \
    QX_FLASH3_TAIL(M)                                              \
    M(QX_NOTYPE, DSID_ENTR_VAP, nullptr, 0)                        \
    M(QX_NOTYPE, DSID_ENTR_LIQ1, nullptr, 0)                       \
    M(QX_NOTYPE, DSID_ENTR_LIQ2, nullptr, 0)                       \
    QX_PROPERTY_POLYMER(M)

// The statements (tessel/frame/statements.h): the calls, each with its call site, under the names
// the programs know them by; the polymer calls by number.
#define QX_PROPS_FLASH3_ENTR_STATEMENTS(S, IF)                                                             \
    S(Entropy, .group = 3, .name = "Entr_constraint")                                                      \
    S(Unlocked1, 17, 4)                                                                                    \
    S(Unlocked2, 18, 4)                                                                                    \
    S(PolMurphree1, 49, 4)                                                                                 \
    S(PolMurphree2, 50, 4)                                                                                 \
    QX_PROPS_THREE_PHASE_EQUATIONS(S, 4, "Comp_constraint")                                                \
    S(FactorL1, .group = 4, .site = 181812560, .mode = 20, .name = "Equilibrium5")                         \
    S(FactorL2, .group = 4, .site = 181816704, .mode = 20, .name = "Equilibrium6")                         \
    S(FactorV, .group = 4, .site = 181818048, .mode = 20, .name = "Equilibrium7")                          \
    S(RigFit, .group = 4, .site = 181813008, .torn = 1, .mode = 25, .name = "Loc_flash3_par")              \
    S(RigFitDamped, .group = 4, .site = 181812224, .torn = 1, .mode = 25, .name = "Loc_flash3_par")        \
    S(RigEnthalpyV, .group = 4, .site = 181815584, .name = "Rig_enth_mol_vap")                             \
    S(RigEntropyV, .group = 4, .site = 181812448, .name = "Rig_entr_mol_vap")                              \
    S(RigDensityV, .group = 4, .site = 181814800, .name = "Rig_dens_mol_vap")                              \
    S(RigWeightL1, .group = 4, .site = 181813120, .name = "Rig_MW_liq1")                                   \
    S(RigWeightL2, .group = 4, .site = 181817040, .name = "Rig_MW_liq2")                                   \
    S(RigWeightV, .group = 4, .site = 181817600, .name = "Rig_MW_vap")                                     \
    S(RigEnthalpyL1, .group = 4, .site = 181811552, .name = "Rig_enth_mol_liq1")                           \
    S(RigEntropyL1, .group = 4, .site = 181817152, .name = "Rig_entr_mol_liq1")                            \
    S(RigDensityL1, .group = 4, .site = 181813568, .name = "Rig_dens_mol_liq1")                            \
    S(RigEnthalpyL2, .group = 4, .site = 181811216, .name = "Rig_enth_mol_liq2")                           \
    S(RigEntropyL2, .group = 4, .site = 181815248, .name = "Rig_entr_mol_liq2")                            \
    S(RigDensityL2, .group = 4, .site = 181811664, .name = "Rig_dens_mol_liq2")                            \
    S(RigKValues1, .group = 4, .site = 181812336, .name = "Rig_kvalues1")                                  \
    S(RigKValues2, .group = 4, .site = 181818272, .name = "Rig_kvalues2")                                  \
    S(RigStage1, .group = 4, .site = 181812672, .name = "Rig_Equilibrium1a")                               \
    S(RigStage2, .group = 4, .site = 181812784, .name = "Rig_Equilibrium2a")                               \
    S(RigMurphree1, .group = 4, .site = 181814240, .name = "Rig_Equilibrium1b")                            \
    S(RigMurphree2, .group = 4, .site = 181816816, .name = "Rig_Equilibrium2b")                            \
    S(PolEnthalpyL1, 39, 4, 181815696)                                                                     \
    S(PolEntropyL1, 40, 4, 181814128)                                                                      \
    S(PolDensityL1, 41, 4, 181813232)                                                                      \
    S(PolEnthalpyL2, 42, 4, 181811776)                                                                     \
    S(PolEntropyL2, 43, 4, 181815808)                                                                      \
    S(PolDensityL2, 44, 4, 181816928)                                                                      \
    S(PolKValues1, 45, 4, 181814912)                                                                       \
    S(PolKValues2, 46, 4, 181813344)                                                                       \
    S(PolStage1, .group = 4, .site = 181817264, .name = "Rig_Equilibrium1a")                               \
    S(PolStage2, .group = 4, .site = 181813680, .name = "Rig_Equilibrium2a")                               \
    S(Fit, .group = 4, .site = 181816032, .torn = 1, .mode = 25, .name = "Loc_flash3_par")                 \
    S(FitDamped, .group = 4, .site = 181812000, .torn = 1, .mode = 25, .name = "Loc_flash3_par")           \
    S(LocStage1, .group = 4, .site = 181812896, .name = "Loc_Equilibrium1a")                               \
    S(LocStage2, .group = 4, .site = 181817712, .name = "Loc_Equilibrium2a")                               \
    S(LocMurphree1, .group = 4, .site = 181813792, .name = "Loc_Equilibrium1b")                            \
    S(LocMurphree2, .group = 4, .site = 181816144, .name = "Loc_Equilibrium2b")                            \
    S(LocEntropyFitL1, .group = 4, .site = 181814464, .torn = 1, .mode = 5, .name = "Loc_entr_liq1_par")   \
    S(LocEntropyFitL2, .group = 4, .site = 181814688, .torn = 1, .mode = 5, .name = "Loc_entr_liq2_par")   \
    S(LocEntropyFitV, .group = 4, .site = 181811328, .torn = 1, .mode = 5, .name = "Loc_entr_vap_par")     \
    S(LocEnthalpyV, .group = 4, .site = 181816256, .name = "Loc_enth_mol_vap")                             \
    S(LocEntropyV, .group = 4, .site = 181816480, .name = "Loc_entr_mol_vap")                              \
    S(LocDensityV, .group = 4, .site = 181817824, .name = "Loc_dens_mol_vap")                              \
    S(LocEnthalpyL1, .group = 4, .site = 181811440, .name = "Loc_enth_mol_liq1")                           \
    S(LocEntropyL1, .group = 4, .site = 181815024, .name = "Loc_entr_mol_liq1")                            \
    S(LocMassDensityL1, .group = 4, .site = 181817936, .name = "Loc_dens_mass_liq1")                       \
    S(LocWeightL1, .group = 4, .site = 181812112, .name = "Loc_MW_liq1")                                   \
    S(LocEnthalpyL2, .group = 4, .site = 181824880, .name = "Loc_enth_mol_liq2")                           \
    S(LocEntropyL2, .group = 4, .site = 181824096, .name = "Loc_entr_mol_liq2")                            \
    S(LocMassDensityL2, .group = 4, .site = 181822640, .name = "Loc_dens_mass_liq2")                       \
    S(LocWeightL2, .group = 4, .site = 181819728, .name = "Loc_MW_liq2")                                   \
    S(LocWeightV, .group = 4, .site = 181819168, .name = "Loc_MW_vap")                                     \
    S(LocKValues1, .group = 4, .site = 181824768, .name = "Loc_kvalues1")                                  \
    S(LocKValues2, .group = 4, .site = 181824992, .name = "Loc_kvalues2")                                  \
    S(ProcFactorL1, .group = 4, .site = 181825104, .mode = 20, .name = "Equilibrium5")                     \
    S(ProcFactorL2, .group = 4, .site = 181821520, .mode = 20, .name = "Equilibrium6")                     \
    S(ProcFactorV, .group = 4, .site = 181822080, .mode = 20, .name = "Equilibrium7")                      \
    S(FlashPH, .group = 4, .site = 181822528, .mode = 100, .name = "Proc_flashPHKC")                       \
    S(FlashPHPol, .group = 4, .site = 181821072, .mode = 100, .name = "Proc_flashPHPol")                   \
    S(FlashPV, .group = 4, .site = 181825216, .mode = 100, .name = "Proc_flashPVKC")                       \
    S(FlashPVPol, .group = 4, .site = 181825328, .mode = 100, .name = "Proc_flashPVPol")                   \
    S(FlashTV, .group = 4, .site = 181823536, .mode = 100, .name = "Proc_flashTVKC")                       \
    S(FlashTVPol, .group = 4, .site = 181820848, .mode = 100, .name = "Proc_flashTVPol")                   \
    S(Flash, .group = 4, .site = 181823424, .mode = 100, .name = "Proc_flashKC")                           \
    S(FlashPol, .group = 4, .site = 181821968, .mode = 100, .name = "Proc_flashPol")                       \
    S(ProcDensityL1, .group = 4, .site = 181821296, .name = "Proc_dens_mol_liq1")                          \
    S(ProcKValues1, .group = 4, .site = 181819952, .name = "Proc_kvalues1")                                \
    S(ProcEntropyL1, .group = 4, .site = 181822976, .name = "Proc_entr_mol_liq1")                          \
    S(ProcDensityL2, .group = 4, .site = 181824544, .name = "Proc_dens_mol_liq2")                          \
    S(ProcKValues2, .group = 4, .site = 181823088, .name = "Proc_kvalues2")                                \
    S(ProcEntropyL2, .group = 4, .site = 181819504, .name = "Proc_entr_mol_liq2")                          \
    S(ProcPolDensityL1, 97, 4, 181823872)                                                                  \
    S(ProcPolKValues1, 98, 4, 181822752)                                                                   \
    S(ProcPolEntropyL1, 99, 4, 181821408)                                                                  \
    S(ProcPolDensityL2, 100, 4, 181824208)                                                                 \
    S(ProcPolKValues2, 101, 4, 181818832)                                                                  \
    S(ProcPolEntropyL2, 102, 4, 181821856)                                                                 \
    S(ProcDensityV, .group = 4, .site = 181825440, .name = "Proc_dens_mol_vap")                            \
    S(ProcEntropyV, .group = 4, .site = 181820176, .name = "Proc_entr_mol_vap")                            \
    S(ProcWeightL1, .group = 4, .site = 181822192, .name = "Proc_MW_liq1")                                 \
    S(ProcWeightL2, .group = 4, .site = 181822304, .name = "Proc_MW_liq2")                                 \
    S(ProcWeightV, .group = 4, .site = 181819840, .name = "Proc_MW_vap")

// The entropy entries move the numbers of the statements that follow, so numbers cannot be copied
// from the flash without entropy. PolEnthalpyL1 is 35 there and 39 here, a shift of four that
// matches Entropy, RigEntropyV, RigEntropyL1 and RigEntropyL2. By ProcPolDensityL1 the shift has
// grown to fourteen, from 83 to 97. Groups move as well: Entropy takes group 3, and the entries
// that have group 3 in the other flash have group 4 here. Adding a statement means checking the
// explicit numbers, since they are written by hand in the list.
QX_STATEMENT_TABLE(QX_PROPS_FLASH3_ENTR_STATEMENTS)
class TESSEL_API QX_PROPS_FLASH3_ENTR : public QX_GENERICMODEL {
    // The list puts S, SL1, SL2 and SV between the split and the other phase properties, with
    // separate types for mixture, liquid and vapour entropy; both liquids share QX_ENTR_MOL_LIQ.
    // Three further members, DSID_ENTR_VAP, DSID_ENTR_LIQ1 and DSID_ENTR_LIQ2, give the entropy
    // models one entry per phase beyond the QX_FLASH3_TAIL block that all three flashes use.
    // Putting the entropy members into a shared block instead would add them to the flashes that
    // have no entropy statements.
    QX_CONTAINER(QX_PROPS_FLASH3_ENTR, QX_GENERICMODEL, QX_PROPS_FLASH3_ENTR_MEMBERS)
    QX_STATEMENTS(QX_PROPS_FLASH3_ENTR_STATEMENTS)

public:
    // Sums of the current first-liquid (5A7A0), vapour (5A8E0, 5B320) and second-liquid (5B160)
    // mole fractions over the components.
    double Sigma000000000AE5A7A0();
    // Vapour total, formed a second time by 5B320. Both read the composition held by this object
    // at the moment of the call, so for an unchanged state they should agree, and an edit to one
    // belongs in the other.
    double Sigma000000000AE5A8E0();
    // Second-liquid total, standing third here, whereas in the flash without entropy the third sum
    // is a vapour one and the second liquid comes last. Code carried over between the two classes
    // has to be matched by phase, not by position in the declarations.
    double Sigma000000000AE5B160();
    // The second of the vapour sums. A total of 1 says only that the fractions close: 0.7 and 0.3
    // pass, and so do 1.2 and -0.2, so it is no test that each fraction lies in range.
    double Sigma000000000AE5B320();

private:
    // Shares its parameter type with IndexSets and Assignments, so one Assigner can be carried
    // through all three. The compiler will not notice if two of these calls are swapped, since
    // their signatures are identical.
    void Globals(tessel::frame::Assigner& a);
    void IndexSets(tessel::frame::Assigner& a);
    void Assignments(tessel::frame::Assigner& a);
    // The entry point for the equation side, and the only one of the four writer methods that can
    // be called without a Reading. The explicit private label above keeps it and its helpers out
    // of reach of outside code, whatever access the framework macros leave behind.
    void Equations(tessel::frame::EquationWriter& e);

    // A nested type private to this class, separate from the type of the same name in the flash
    // without entropy. The two may hold different fields, and a helper of one class cannot accept
    // the Reading of the other.
    struct Reading;
    // Rigorous entropy has one list entry per phase: RigEntropyV, RigEntropyL1 and RigEntropyL2.
    // The polymer entries cover only the liquids, with PolEntropyL1 and PolEntropyL2 at 40 and 43,
    // each between the enthalpy and density calls of its liquid. The const Reading keeps this
    // helper from changing, through that reference, the options that the other helpers are given.
    void RigorousStatements(tessel::frame::EquationWriter& e, const Reading& r);
    // Local entropy takes two entries per phase, a parameter fit and a value: LocEntropyFitL1 goes
    // with LocEntropyL1, and likewise for the second liquid and the vapour. The three fits are
    // torn with mode 5, while the flash fits Fit and FitDamped are torn with mode 25, so the
    // settings of one kind should not be copied to the other. A value taken without its fit would
    // rest on parameters that were not brought up to date for the current state.
    void LocalStatements(tessel::frame::EquationWriter& e, const Reading& r);
    // Entropy has calls of its own on this route, ProcEntropyL1, ProcEntropyL2 and ProcEntropyV,
    // listed after the flash entries next to density and K-values. For polymers the two liquid
    // calls have numbered counterparts, 99 and 102, and the vapour has none. A change to a liquid
    // entropy call therefore has two entries per liquid to consider, and a change to the vapour
    // call has one.
    void ProcedureStatements(tessel::frame::EquationWriter& e, const Reading& r);
};
