// The vapour-liquid-liquid flash on the state of the model enclosing it: temperature, pressure, the
// three phases' compositions, fractions and enthalpies, the vapour's density and weight and the
// efficiency type are references to that model's members; the flash owns its options, key
// components, feed, liquid properties, K-values, locks and phase factors.
#pragma once
#include "tessel/properties/common.h"

// Runs the three-phase flash on state held elsewhere: the members wrapped in QX_External stand for
// the enclosing model's variables, and the rest belong to this object. The class passes its member
// and statement lists to the framework macros, then works through an Assigner for globals, index
// sets and assignments and through an EquationWriter for the equations. Because the phase
// compositions are external, the public sums depend on the links being made first. The array types
// are spelled with QX_COMMA, since a plain comma between angle brackets would split the macro
// argument in two.
#define QX_PROPS_FLASH3_EXT_MEMBERS(M)                                                   \
    QX_FLASH3_GLOBALS(M)                                                                 \
    QX_PROPERTY_GLOBALS(M)                                                               \
    M(QX_External<QX_EFFICTYPE>, EFFTYPE, nullptr, 0)                                    \
    M(QX_External<QX_ENTH_MOL_LIQ>, HL1, nullptr, 0)                                     \
    M(QX_External<QX_ENTH_MOL_LIQ>, HL2, nullptr, 0)                                     \
    M(QX_External<QX_ENTH_MOL_VAP>, HV, nullptr, 0)                                      \
    M(QX_External<QX_LIQFRACTION>, LF1, nullptr, 0)                                      \
    M(QX_External<QX_LIQFRACTION>, LF2, nullptr, 0)                                      \
    M(QX_External<QX_MOLWEIGHT>, MWV, nullptr, 0)                                        \
    M(QX_External<QX_PRESSURE>, P, nullptr, 0)                                           \
    M(QX_External<QX_DENS_MOL_VAP>, RHOV, nullptr, 0)                                    \
    M(QX_External<QX_TEMPERATURE>, T, nullptr, 0)                                        \
    M(QX_External<QX_VAPFRACTION>, VF, nullptr, 0)                                       \
    M(QX_External<QX_ARRAY_S<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>>, X1, nullptr, 0) \
    M(QX_External<QX_ARRAY_S<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>>, X2, nullptr, 0) \
    M(QX_External<QX_ARRAY_S<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>>, Y, nullptr, 0)  \
    M(QX_PROPERTYMODE, PROPMODE, "Property calculation method", 0)                       \
    M(QX_FLASHMODE, FLASHBASIS, "Basis for solving flash", 0)                            \
    QX_FLASH3_OPTIONS(M)                                                                 \
    M(QX_STRINGPARAMETER, VALIDPHASES, nullptr, 0)                                       \
    QX_PROPERTY_COMPOSITION(M, Z)                                                        \
    M(QX_VAPFRACTION_WIDE, VFR, nullptr, 0)                                              \
    M(QX_ENTH_MOL, H, nullptr, 0)                                                        \
    M(QX_DENS_MOL_LIQ, RHOL1, nullptr, 0)                                                \
    M(QX_DENS_MOL_LIQ, RHOL2, nullptr, 0)                                                \
    M(QX_MOLWEIGHT, MWL1, nullptr, 0)                                                    \
    M(QX_MOLWEIGHT, MWL2, nullptr, 0)                                                    \
    QX_FLASH3_TAIL(M)

// The statements (tessel/frame/statements.h): the calls, each with its call site, under the names
// the programs know them by; the polymer calls by number.
#define QX_PROPS_FLASH3_EXT_STATEMENTS(S, IF)                                                         \
    S(Unlocked1, 16, 3)                                                                               \
    S(Unlocked2, 17, 3)                                                                               \
    QX_PROPS_THREE_PHASE_EQUATIONS(S, 3, "Comp_constraint")                                           \
    S(FactorL1, .group = 3, .site = 182059424, .mode = 20, .name = "Equilibrium5")                    \
    S(FactorL2, .group = 3, .site = 182059536, .mode = 20, .name = "Equilibrium6")                    \
    S(FactorV, .group = 3, .site = 182059648, .mode = 20, .name = "Equilibrium7")                     \
    S(RigFit, .group = 3, .site = 181797888, .torn = 1, .mode = 25, .name = "Loc_flash3_par")         \
    S(RigFitDamped, .group = 3, .site = 181803488, .torn = 1, .mode = 25, .name = "Loc_flash3_par")   \
    S(RigStage1, .group = 3, .site = 182060768, .name = "Rig_Equilibrium1a")                          \
    S(RigStage2, .group = 3, .site = 182060880, .name = "Rig_Equilibrium2a")                          \
    S(RigMurphree1, .group = 3, .site = 182060992, .name = "Rig_Equilibrium1b")                       \
    S(RigMurphree2, .group = 3, .site = 182061104, .name = "Rig_Equilibrium2b")                       \
    S(RigEnthalpyV, .group = 3, .site = 181798000, .name = "Rig_enth_mol_vap")                        \
    S(RigDensityV, .group = 3, .site = 182061328, .name = "Rig_dens_mol_vap")                         \
    S(RigEnthalpyL1, .group = 3, .site = 181800576, .name = "Rig_enth_mol_liq1")                      \
    S(RigDensityL1, .group = 3, .site = 182061552, .name = "Rig_dens_mol_liq1")                       \
    S(RigEnthalpyL2, .group = 3, .site = 181800128, .name = "Rig_enth_mol_liq2")                      \
    S(RigDensityL2, .group = 3, .site = 182061888, .name = "Rig_dens_mol_liq2")                       \
    S(RigKValues1, .group = 3, .site = 181801024, .name = "Rig_kvalues1")                             \
    S(RigKValues2, .group = 3, .site = 181797776, .name = "Rig_kvalues2")                             \
    S(RigWeightL1, .group = 3, .site = 182062336, .name = "Rig_MW_liq1")                              \
    S(RigWeightL2, .group = 3, .site = 182062448, .name = "Rig_MW_liq2")                              \
    S(RigWeightV, .group = 3, .site = 182062560, .name = "Rig_MW_vap")                                \
    S(Fit, .group = 3, .site = 181800352, .torn = 1, .mode = 25, .name = "Loc_flash3_par")            \
    S(FitDamped, .group = 3, .site = 181799232, .torn = 1, .mode = 25, .name = "Loc_flash3_par")      \
    S(LocStage1, .group = 3, .site = 182062896, .name = "Loc_Equilibrium1a")                          \
    S(LocStage2, .group = 3, .site = 182063008, .name = "Loc_Equilibrium2a")                          \
    S(LocMurphree1, .group = 3, .site = 182063120, .name = "Loc_Equilibrium1b")                       \
    S(LocMurphree2, .group = 3, .site = 182063232, .name = "Loc_Equilibrium2b")                       \
    S(LocEnthalpyV, .group = 3, .site = 182063344, .name = "Loc_enth_mol_vap")                        \
    S(LocDensityV, .group = 3, .site = 182063456, .name = "Loc_dens_mol_vap")                         \
    S(LocEnthalpyL1, .group = 3, .site = 182063568, .name = "Loc_enth_mol_liq1")                      \
    S(LocMassDensityL1, .group = 3, .site = 182063680, .name = "Loc_dens_mass_liq1")                  \
    S(LocWeightL1, .group = 3, .site = 182063792, .name = "Loc_MW_liq1")                              \
    S(LocEnthalpyL2, .group = 3, .site = 182064016, .name = "Loc_enth_mol_liq2")                      \
    S(LocMassDensityL2, .group = 3, .site = 182064128, .name = "Loc_dens_mass_liq2")                  \
    S(LocWeightL2, .group = 3, .site = 182064240, .name = "Loc_MW_liq2")                              \
    S(LocWeightV, .group = 3, .site = 182064464, .name = "Loc_MW_vap")                                \
    S(LocKValues1, .group = 3, .site = 182064576, .name = "Loc_kvalues1")                             \
    S(LocKValues2, .group = 3, .site = 182064688, .name = "Loc_kvalues2")                             \
    S(ProcFactorL1, .group = 3, .site = 182064800, .mode = 20, .name = "Equilibrium5")                \
    S(ProcFactorL2, .group = 3, .site = 182064912, .mode = 20, .name = "Equilibrium6")                \
    S(ProcFactorV, .group = 3, .site = 182065024, .mode = 20, .name = "Equilibrium7")                 \
    S(FlashPH, .n = 58, .group = 3, .site = 182065248, .mode = 100)                                   \
    S(FlashPV, .group = 3, .site = 182065472, .mode = 100, .name = "Proc_flashPV")                    \
    S(FlashTV, .group = 3, .site = 182065696, .mode = 100, .name = "Proc_flashTV")                    \
    S(Flash, .n = 64, .group = 3, .site = 182065920, .mode = 100)                                     \
    S(ProcDensityV, .group = 3, .site = 182066032, .name = "Proc_dens_mol_vap")                       \
    S(ProcDensityL1, .group = 3, .site = 182066144, .name = "Proc_dens_mol_liq1")                     \
    S(ProcDensityL2, .group = 3, .site = 182066368, .name = "Proc_dens_mol_liq2")                     \
    S(ProcWeightL1, .group = 3, .site = 182066592, .name = "Proc_MW_liq1")                            \
    S(ProcWeightL2, .group = 3, .site = 182066704, .name = "Proc_MW_liq2")                            \
    S(ProcWeightV, .group = 3, .site = 182066816, .name = "Proc_MW_vap")                              \
    S(ProcKValues1, .group = 3, .site = 181809984, .name = "Proc_kvalues1")                           \
    S(ProcKValues2, .group = 3, .site = 181809312, .name = "Proc_kvalues2")

// The list has no polymer entries, and its flash calls are four single ones in place of
// key-component and polymer pairs. FlashPH and Flash are given by number, 58 and 64, while FlashPV
// and FlashTV are given by name. Only two entries stand between 58 and 64, so a number is not
// simply a place in the list and cannot be found by counting on from its neighbour. The list is
// used again by QX_STATEMENTS in the class, so both uses follow an edit.
QX_STATEMENT_TABLE(QX_PROPS_FLASH3_EXT_STATEMENTS)
class TESSEL_API QX_PROPS_FLASH3_EXT : public QX_GENERICMODEL {
    // Ownership is decided entry by entry in the member list. EFFTYPE, T, P, VF, LF1, LF2 and the
    // three compositions are external, while PROPMODE, FLASHBASIS, Z, H, VFR, the liquid densities
    // and the liquid weights are plain members. The liquid and vapour sides differ here: RHOV and
    // MWV are external, but RHOL1, RHOL2, MWL1 and MWL2 are not. Dropping the QX_External wrapper
    // from an entry would give the flash a separate variable that no longer follows the enclosing
    // model's.
    QX_CONTAINER(QX_PROPS_FLASH3_EXT, QX_GENERICMODEL, QX_PROPS_FLASH3_EXT_MEMBERS)
    QX_STATEMENTS(QX_PROPS_FLASH3_EXT_STATEMENTS)

public:
    // Sums of the enclosing model's first-liquid (516E0), second-liquid (51820) and vapour (51B60,
    // 51FA0) mole fractions over the components; NaN, with the error kept, while a reference is unlinked.
    double Sigma000000000AE516E0();
    // Check for NaN before comparing the result. Each ordered comparison with NaN is false, so a
    // test such as "difference from 1 greater than 0.000001" does not fire for an unlinked
    // reference and the composition would look closed.
    double Sigma000000000AE51820();
    // Vapour sum, with 51FA0 as its twin. Both go through the external Y, so they have a usable
    // value only once that reference is linked, and a change to one has to be repeated in the
    // other.
    double Sigma000000000AE51B60();
    // The fractions belong to the enclosing model, so the result can change between two calls
    // without anything in this object having been touched.
    double Sigma000000000AE51FA0();

private:
    // Has no return value to report a reference that is still unlinked, so a caller cannot learn
    // of one from the call's result.
    void Globals(tessel::frame::Assigner& a);
    void IndexSets(tessel::frame::Assigner& a);
    // Takes an Assigner like the two methods above it, not the writer used by Equations. A value
    // assigned to an external member such as T or P concerns the enclosing model's variable, not a
    // private copy, so an assignment added here can reach beyond the flash.
    void Assignments(tessel::frame::Assigner& a);
    // Stands alone: this class declares no Reading and no rigorous, local or procedure helpers,
    // unlike the two flashes that own their state. The local liquid density calls in the list are
    // named for mass density, while RHOL1 and RHOL2 have a molar density type, so the molar weight
    // is needed to go from one to the other. At 900 kg/m3 and 45 kg/kmol the molar density is 900
    // / 45 = 20 kmol/m3. The vapour call is named for molar density and needs no such step.
    void Equations(tessel::frame::EquationWriter& e);
};
