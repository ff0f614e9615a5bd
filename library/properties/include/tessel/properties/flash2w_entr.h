// The free-water flash that also delivers the molar entropies of the mixture, the vapour and both
// liquids: from the temperature, pressure and overall composition, a vapour, a first liquid and a
// second liquid of pure water (the component the simulation global WATERID names), by the model's
// own equations, by smoothed equations or through a three-phase flash routine, with rigorous, local
// or polymer property calls.
#pragma once
#include "tessel/properties/flash2w.h"

// Describes a free-water flash that carries entropies, again as a variable list and a statement
// list expanded by one class. It reuses the shared free-water option and tail lists but does not
// derive from QX_PROPS_FLASH2W, so the two classes are unrelated types with separate tables. S,
// SL1, SL2 and SV are placed between the phase split and the remaining phase properties, which is
// why those come from two lists here and not from one. Assignments and Equations pass their
// results to the frame by reference, as in the plain flash.
#define QX_PROPS_FLASH2W_ENTR_MEMBERS(M)                           \
    QX_FREEWATER_GLOBALS(M)                                        \
    M(QX_PROPERTYMODE, PROPMODE, "Property calculation method", 0) \
    M(QX_EFFICTYPE, EFFTYPE, "Efficiency type", 0)                 \
    QX_FREEWATER_OPTIONS(M)                                        \
    QX_THREE_PHASE_SPLIT(M)                                        \
    M(QX_ENTR_MOL, S, nullptr, 0)                                  \
    M(QX_ENTR_MOL_LIQ, SL1, nullptr, 0)                            \
    M(QX_ENTR_MOL_LIQ, SL2, nullptr, 0)                            \
    M(QX_ENTR_MOL_VAP, SV, nullptr, 0)                             \
    QX_THREE_PHASE_PROPERTIES(M)                                   \
    QX_FREEWATER_TAIL(M)                                           \
    M(QX_NOTYPE, DSID_ENTR_VAP, nullptr, 0)                        \
    M(QX_NOTYPE, DSID_ENTR_LIQ1, nullptr, 0)                       \
    M(QX_NOTYPE, DSID_ENTR_WAT, nullptr, 0)                        \
    QX_PROPERTY_POLYMER(M)

// The statements (tessel/frame/statements.h): the calls, each with its call site, under the names
// the programs know them by; the polymer calls by number. The free-water blocks (free_water.h) call
// the rows by their names here.
#define QX_PROPS_FLASH2W_ENTR_STATEMENTS(S, IF)                                               \
    S(Entropy, .group = 3, .name = "Entr_constraint")                                         \
    S(WaterWeight, 4, 4)                                                                      \
    S(PolStage, 41, 5)                                                                        \
    S(PolWaterStage, 42, 5)                                                                   \
    S(PolStageMurphree, 43, 5)                                                                \
    S(PolWaterStageMurphree, 44, 5)                                                           \
    QX_PROPS_FREE_WATER_EQUATIONS(S, 5)                                                       \
    S(FactorL1, .group = 5, .site = 184128512, .mode = 20, .name = "Equilibrium5")            \
    S(FactorL2, .group = 5, .site = 184130080, .mode = 20, .name = "Equilibrium6")            \
    S(FactorV, .group = 5, .site = 184133216, .mode = 20, .name = "Equilibrium7")             \
    S(LocStage, .group = 5, .site = 184132320, .name = "Loc_Equilibrium1a")                   \
    S(LocStageMurphree, .group = 5, .site = 184133664, .name = "Loc_Equilibrium1b")           \
    S(Fit, .group = 5, .site = 184133888, .torn = 1, .mode = 10, .name = "Loc_flash2w_par")   \
    S(LocEnthalpyV, .group = 5, .site = 184134000, .name = "Loc_enth_mol_vap")                \
    S(LocDensityV, .group = 5, .site = 184134112, .name = "Loc_dens_mol_vap")                 \
    S(LocEnthalpyL1, .group = 5, .site = 184133776, .name = "Loc_enth_mol_liq1")              \
    S(LocMassDensityL1, .group = 5, .site = 184130192, .name = "Loc_dens_mass_liq1")          \
    S(LocWeightL1, .group = 5, .site = 184129296, .name = "Loc_molewt_liq1")                  \
    S(LocEnthalpyW, .group = 5, .site = 184130416, .name = "Loc_enth_mol_liq2")               \
    S(LocMassDensityW, .group = 5, .site = 184130528, .name = "Loc_dens_mass_liq2")           \
    S(LocWeightV, .group = 5, .site = 184134336, .name = "Loc_molewt_vap")                    \
    S(LocKValues1, .group = 5, .site = 184129408, .name = "Loc_kvalues1")                     \
    S(LocKValues2, .group = 5, .site = 184134448, .name = "Loc_kvalues2")                     \
    S(RigDensityV, .group = 5, .site = 184129632, .name = "Rig_dens_mol_vap")                 \
    S(RigWeightL1, .group = 5, .site = 184131760, .name = "Rig_MW_liq1")                      \
    S(RigWeightV, .group = 5, .site = 184131088, .name = "Rig_MW_vap")                        \
    S(RigEnthalpyV, .group = 5, .site = 184129072, .name = "Rig_enth_mol_vap")                \
    S(RigDensityW, .group = 5, .site = 184133104, .name = "Rig_dens_mol_liq2")                \
    S(RigEnthalpyW, .group = 5, .site = 184133552, .name = "Rig_enth_mol_liq2")               \
    S(RigEntropyV, .group = 5, .site = 184127952, .name = "Rig_entr_mol_vap")                 \
    S(RigEntropyW, .group = 5, .site = 184131872, .name = "Rig_entr_mol_liq2")                \
    S(RigDensityL1, .group = 5, .site = 184131200, .name = "Rig_dens_mol_liq1")               \
    S(RigEnthalpyL1, .group = 5, .site = 184131984, .name = "Rig_enth_mol_liq1")              \
    S(RigKValues1, .group = 5, .site = 184129520, .name = "Rig_kvalues1")                     \
    S(RigKValues2, .group = 5, .site = 184133440, .name = "Rig_kvalues2")                     \
    S(RigEntropyL1, .group = 5, .site = 184129744, .name = "Rig_entr_mol_liq1")               \
    S(RigStage, .group = 5, .site = 184128064, .name = "Rig_Equilibrium1a")                   \
    S(RigStageMurphree, .group = 5, .site = 184131424, .name = "Rig_Equilibrium1b")           \
    S(PolDensityL1, 36, 5, 184133328)                                                         \
    S(PolEnthalpyL1, 37, 5, 184134224)                                                        \
    S(PolKValues1, 38, 5, 184128736)                                                          \
    S(PolKValuesW, 39, 5, 184130304)                                                          \
    S(PolEntropyL1, 40, 5, 184132768)                                                         \
    S(ProcFactorL1, .group = 5, .site = 184130864, .mode = 20, .name = "Equilibrium5")        \
    S(ProcFactorL2, .group = 5, .site = 184134560, .mode = 20, .name = "Equilibrium6")        \
    S(ProcFactorV, .group = 5, .site = 184130640, .mode = 20, .name = "Equilibrium7")         \
    S(FlashPH, .group = 5, .site = 184131312, .mode = 100, .name = "Proc_flashPH")            \
    S(FlashPHPol, .group = 5, .site = 184131536, .mode = 100, .name = "Proc_flashPHPol")      \
    S(FlashPV, .group = 5, .site = 184134784, .mode = 100, .name = "Proc_flashPV")            \
    S(FlashPVPol, .group = 5, .site = 184132544, .mode = 100, .name = "Proc_flashPVPol")      \
    S(FlashTV, .group = 5, .site = 184128288, .mode = 100, .name = "Proc_flashTV")            \
    S(FlashTVPol, .group = 5, .site = 184132880, .mode = 100, .name = "Proc_flashTVPol")      \
    S(Flash, .group = 5, .site = 184137808, .mode = 100, .name = "Proc_flash")                \
    S(FlashPol, .group = 5, .site = 184139824, .mode = 100, .name = "Proc_flashPol")          \
    S(ProcDensityV, .group = 5, .site = 184139936, .name = "Proc_dens_mol_vap")               \
    S(ProcDensityW, .group = 5, .site = 184141280, .name = "Proc_dens_mol_liq2")              \
    S(ProcWeightL1, .group = 5, .site = 184140832, .name = "Proc_MW_liq1")                    \
    S(ProcWeightV, .group = 5, .site = 184135904, .name = "Proc_MW_vap")                      \
    S(ProcEntropyV, .group = 5, .site = 184136016, .name = "Proc_entr_mol_vap")               \
    S(ProcEntropyW, .group = 5, .site = 184137136, .name = "Proc_entr_mol_liq2")              \
    S(ProcDensityL1, .group = 5, .site = 184138256, .name = "Proc_dens_mol_liq1")             \
    S(ProcKValues1, .group = 5, .site = 184140048, .name = "Proc_kvalues1")                   \
    S(ProcKValues2, .group = 5, .site = 184140160, .name = "Proc_kvalues2")                   \
    S(ProcEntropyL1, .group = 5, .site = 184137920, .name = "Proc_entr_mol_liq1")             \
    S(ProcPolDensityL1, 90, 5, 184136464)                                                     \
    S(ProcPolKValues1, 91, 5, 184140944)                                                      \
    S(ProcPolKValuesW, 92, 5, 184136576)                                                      \
    S(ProcPolEntropyL1, 93, 5, 184137696)

// The added entropy rows shift the polymer numbers against the plain free-water flash. Entropy,
// RigEntropyV, RigEntropyW and RigEntropyL1 make four, and PolDensityL1 goes from 32 to 36.
// PolEntropyL1 adds one more, so PolStage goes from 36 to 41. The three Proc entropy rows for
// vapour, water and first liquid bring the shift to eight, so ProcPolDensityL1 goes from 82 to 90.
// Groups move by one, WaterWeight from 3 to 4 and the calls from 4 to 5. Numbers must therefore
// not be copied between the two tables.
QX_STATEMENT_TABLE(QX_PROPS_FLASH2W_ENTR_STATEMENTS)
class TESSEL_API QX_PROPS_FLASH2W_ENTR : public QX_GENERICMODEL {
    // The mixture's molar entropy is by definition the mean of the phase values weighted by the
    // phase fractions, which makes a quick check on S. With VF 0.5, LF1 0.3 and LF2 0.2, and
    // entropies of 10, -20 and -30, it is 5 - 6 - 6 = -7. Three DSID_ENTR members, for the vapour,
    // the first liquid and the water, stand beside the DSID from the shared tail.
    QX_CONTAINER(QX_PROPS_FLASH2W_ENTR, QX_GENERICMODEL, QX_PROPS_FLASH2W_ENTR_MEMBERS)
    QX_STATEMENTS(QX_PROPS_FLASH2W_ENTR_STATEMENTS)

public:
    // Sums of the current free-water (21100), vapour (218C0, 21C80) and first-liquid (219C0) mole
    // fractions over the components.
    double Sigma000000000AF21100();
    // One of two sums over the vapour here; 21C80 is the other. The suffixes follow no phase order
    // and differ from those of the plain free-water flash, so take the phase from the comment
    // above and not from the position.
    double Sigma000000000AF218C0();
    // Concerns the first liquid, the one that can hold several components; the water liquid has
    // its own sum, 21100. Mixing up the two would hide an error, since the water sum stays at 1
    // for a pure phase while this one moves.
    double Sigma000000000AF219C0();
    // Must return the same value as 218C0 for the same state, so a change to the vapour sum
    // belongs in both.
    double Sigma000000000AF21C80();

private:
    // Hands what it sets to the assigner and returns no status, so a caller cannot learn from the
    // call itself whether something was left unset.
    void Assignments(tessel::frame::Assigner& a);
    // Has the rows of the plain free-water flash to draw on and the entropy rows besides. The
    // identifiers in common must stay equal to those in QX_PROPS_FLASH2W, because the shared
    // free-water blocks call rows by name; the Entropy row has no counterpart there, so a block
    // that names it would not compile for the plain flash.
    void Equations(tessel::frame::EquationWriter& e);
};
