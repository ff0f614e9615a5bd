// The flash with a free-water second liquid: from the temperature, pressure and overall composition,
// a vapour, a first liquid and a second liquid of pure water (the component the simulation global
// WATERID names), with their fractions, compositions, enthalpies, densities, molar weights and
// K-values, by the model's own equations, by smoothed equations or through a three-phase flash
// routine, with rigorous, local or polymer property calls. The variant with references works on
// the state of an enclosing model and has no polymer forms.
#pragma once
#include "tessel/properties/common.h"

// The links both free-water flashes begin with, in the order of their names.
#define QX_FREEWATER_GLOBALS(M)                                                                  \
    QX_SMOOTHING_GLOBALS(M)                                                                          \
    M(QX_Global<QX_ONOFF>, GLOBALPROPDAMPING, "Flag for damping local property coefficients", 0) \
    QX_WATER_GLOBALS(M)

// The options both own, after the free-water flash's efficiency type.
#define QX_FREEWATER_OPTIONS(M)                                \
    M(QX_FLASHMODE, FLASHBASIS, "Basis for solving flash", 0)  \
    M(QX_STRINGPARAMETER, RIGOR, nullptr, 0)                   \
    M(QX_ONOFF, PROPDAMPING, "Local property damping flag", 0) \
    M(QX_FLASHSMOOTHTOL, FLASHSMOOTHTOL, "Tolerance for SmoothEquation Flash", 0)

// What both own past the liquid molar weights, from the efficiencies on.
#define QX_FREEWATER_TAIL(M)                                                  \
    QX_PROPERTY_ARRAY(M, QX_POS_SMALL, EFF1, "Liquid 1 component efficiency") \
    M(QX_POS_SMALL, EFF2, "Liquid 2 component efficiency", 0)                 \
    QX_PROPERTY_ARRAY(M, QX_MOLEFRACTION, YIN, nullptr)                       \
    QX_PROPERTY_ARRAY(M, QX_NOTYPE, RESID, nullptr)                           \
    QX_PROPERTY_ARRAY(M, QX_K_VALUE, K1, nullptr)                             \
    M(QX_K_VALUE, K1W, nullptr, 0)                                            \
    M(QX_K_VALUE, K2W, nullptr, 0)                                            \
    M(QX_DENS_MASS_LIQ, RHOML1, nullptr, 0)                                   \
    M(QX_DENS_MASS_LIQ, RHOML2, nullptr, 0)                                   \
    M(QX_PHASEFACTOR, VFACTOR, nullptr, 0)                                    \
    M(QX_PHASEFACTOR, L1FACTOR, nullptr, 0)                                   \
    M(QX_PHASEFACTOR, L2FACTOR, nullptr, 0)                                   \
    M(QX_NOTYPE, ZFACTOR, nullptr, 0)                                         \
    M(QX_NOTYPE, DSID, nullptr, 0)

// PROPMODE and EFFTYPE stand outside the shared options because the variant with references takes
// EFFTYPE from its enclosing model and could not use a list that owns it. The shared lists feed
// this class, that variant and the free-water flash with entropies, so an entry added to the
// options or the tail appears in three models at once. In the tail, EFF1 and K1 are arrays over
// the components while EFF2, K1W and K2W are single values, which is enough for a second liquid of
// one component.
#define QX_PROPS_FLASH2W_MEMBERS(M)                                \
    QX_FREEWATER_GLOBALS(M)                                        \
    M(QX_PROPERTYMODE, PROPMODE, "Property calculation method", 0) \
    M(QX_EFFICTYPE, EFFTYPE, "Efficiency type", 0)                 \
    QX_FREEWATER_OPTIONS(M)                                        \
    QX_PROPERTY_THREE_PHASES(M)                                    \
    QX_FREEWATER_TAIL(M)                                           \
    QX_PROPERTY_POLYMER(M)

// The state of the phases, the efficiency type and the vapour's density and molar weight are the
// enclosing model's.
#define QX_PROPS_FLASH2W_EXT_MEMBERS(M)                                                  \
    QX_FREEWATER_GLOBALS(M)                                                              \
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
    QX_FREEWATER_OPTIONS(M)                                                              \
    QX_PROPERTY_ARRAY(M, QX_MOLEFRACTION, Z, nullptr)                                    \
    M(QX_VAPFRACTION_WIDE, VFR, nullptr, 0)                                              \
    M(QX_ENTH_MOL, H, nullptr, 0)                                                        \
    M(QX_DENS_MOL_LIQ, RHOL1, nullptr, 0)                                                \
    M(QX_DENS_MOL_LIQ, RHOL2, nullptr, 0)                                                \
    M(QX_MOLWEIGHT, MWL1, nullptr, 0)                                                    \
    M(QX_MOLWEIGHT, MWL2, nullptr, 0)                                                    \
    QX_FREEWATER_TAIL(M)

// The statements (tessel/frame/statements.h): the calls, each with its call site, under the names
// the programs know them by; the polymer calls by number. The free-water blocks (free_water.h) call
// the rows by their names here.
#define QX_PROPS_FLASH2W_STATEMENTS(S, IF)                                                    \
    S(WaterWeight, 3, 3)                                                                      \
    S(PolStage, 36, 4)                                                                        \
    S(PolWaterStage, 37, 4)                                                                   \
    S(PolStageMurphree, 38, 4)                                                                \
    S(PolWaterStageMurphree, 39, 4)                                                           \
    QX_PROPS_FREE_WATER_EQUATIONS(S, 4)                                                       \
    S(FactorL1, .group = 4, .site = 181828576, .mode = 20, .name = "Equilibrium5")            \
    S(FactorL2, .group = 4, .site = 181826896, .mode = 20, .name = "Equilibrium6")            \
    S(FactorV, .group = 4, .site = 181830704, .mode = 20, .name = "Equilibrium7")             \
    S(LocStage, .group = 4, .site = 181832496, .name = "Loc_Equilibrium1a")                   \
    S(LocStageMurphree, .group = 4, .site = 181828352, .name = "Loc_Equilibrium1b")           \
    S(Fit, .group = 4, .site = 181828688, .torn = 1, .mode = 10, .name = "Loc_flash2w_par")   \
    S(LocEnthalpyV, .group = 4, .site = 181828912, .name = "Loc_enth_mol_vap")                \
    S(LocDensityV, .group = 4, .site = 181829024, .name = "Loc_dens_mol_vap")                 \
    S(LocEnthalpyL1, .group = 4, .site = 181830256, .name = "Loc_enth_mol_liq1")              \
    S(LocMassDensityL1, .group = 4, .site = 181829360, .name = "Loc_dens_mass_liq1")          \
    S(LocWeightL1, .group = 4, .site = 181830368, .name = "Loc_molewt_liq1")                  \
    S(LocEnthalpyW, .group = 4, .site = 181829472, .name = "Loc_enth_mol_liq2")               \
    S(LocMassDensityW, .group = 4, .site = 181825776, .name = "Loc_dens_mass_liq2")           \
    S(LocWeightV, .group = 4, .site = 181832048, .name = "Loc_molewt_vap")                    \
    S(LocKValues1, .group = 4, .site = 181831488, .name = "Loc_kvalues1")                     \
    S(LocKValues2, .group = 4, .site = 181831600, .name = "Loc_kvalues2")                     \
    S(RigDensityV, .group = 4, .site = 181825664, .name = "Rig_dens_mol_vap")                 \
    S(RigWeightL1, .group = 4, .site = 181826224, .name = "Rig_MW_liq1")                      \
    S(RigWeightV, .group = 4, .site = 181831040, .name = "Rig_MW_vap")                        \
    S(RigEnthalpyV, .group = 4, .site = 181831936, .name = "Rig_enth_mol_vap")                \
    S(RigDensityW, .group = 4, .site = 181826448, .name = "Rig_dens_mol_liq2")                \
    S(RigEnthalpyW, .group = 4, .site = 181826560, .name = "Rig_enth_mol_liq2")               \
    S(RigDensityL1, .group = 4, .site = 181828800, .name = "Rig_dens_mol_liq1")               \
    S(RigEnthalpyL1, .group = 4, .site = 181829696, .name = "Rig_enth_mol_liq1")              \
    S(RigKValues1, .group = 4, .site = 181827344, .name = "Rig_kvalues1")                     \
    S(RigKValues2, .group = 4, .site = 181831264, .name = "Rig_kvalues2")                     \
    S(RigStage, .group = 4, .site = 181826672, .name = "Rig_Equilibrium1a")                   \
    S(RigStageMurphree, .group = 4, .site = 181826784, .name = "Rig_Equilibrium1b")           \
    S(PolDensityL1, 32, 4, 181827120)                                                         \
    S(PolEnthalpyL1, 33, 4, 181828016)                                                        \
    S(PolKValues1, 34, 4, 181827232)                                                          \
    S(PolKValuesW, 35, 4, 181832272)                                                          \
    S(ProcFactorL1, .group = 4, .site = 181825888, .mode = 20, .name = "Equilibrium5")        \
    S(ProcFactorL2, .group = 4, .site = 181829584, .mode = 20, .name = "Equilibrium6")        \
    S(ProcFactorV, .group = 4, .site = 181829808, .mode = 20, .name = "Equilibrium7")         \
    S(FlashPH, .group = 4, .site = 181830816, .mode = 100, .name = "Proc_flashPH")            \
    S(FlashPHPol, .group = 4, .site = 181832608, .mode = 100, .name = "Proc_flashPHPol")      \
    S(FlashPV, .group = 4, .site = 181826000, .mode = 100, .name = "Proc_flashPV")            \
    S(FlashPVPol, .group = 4, .site = 181826112, .mode = 100, .name = "Proc_flashPVPol")      \
    S(FlashTV, .group = 4, .site = 178762208, .mode = 100, .name = "Proc_flashTV")            \
    S(FlashTVPol, .group = 4, .site = 178780464, .mode = 100, .name = "Proc_flashTVPol")      \
    S(Flash, .group = 4, .site = 184115408, .mode = 100, .name = "Proc_flash")                \
    S(FlashPol, .group = 4, .site = 184116640, .mode = 100, .name = "Proc_flashPol")          \
    S(ProcDensityV, .group = 4, .site = 184113392, .name = "Proc_dens_mol_vap")               \
    S(ProcDensityW, .group = 4, .site = 184114064, .name = "Proc_dens_mol_liq2")              \
    S(ProcWeightL1, .group = 4, .site = 184117424, .name = "Proc_MW_liq1")                    \
    S(ProcWeightV, .group = 4, .site = 184114960, .name = "Proc_MW_vap")                      \
    S(ProcDensityL1, .group = 4, .site = 184116080, .name = "Proc_dens_mol_liq1")             \
    S(ProcKValues1, .group = 4, .site = 184120224, .name = "Proc_kvalues1")                   \
    S(ProcKValues2, .group = 4, .site = 184117760, .name = "Proc_kvalues2")                   \
    S(ProcPolDensityL1, 82, 4, 184118320)                                                     \
    S(ProcPolKValues1, 83, 4, 184120112)                                                      \
    S(ProcPolKValuesW, 84, 4, 184120448)

// A row's place in the list is not its number: PolStage, number 36, stands second, while
// PolDensityL1, number 32, comes far below it. Put in order, the polymer numbers run from 32 to 39
// and again from 82 to 84. WaterWeight and the four polymer stage rows give number and group but
// no site, so that field keeps its default. FactorL1 and ProcFactorL1 share the program name
// Equilibrium5 and are told apart by identifier and site, as are the L2 and V pairs.
QX_STATEMENT_TABLE(QX_PROPS_FLASH2W_STATEMENTS)
class TESSEL_API QX_PROPS_FLASH2W : public QX_GENERICMODEL {
    // The first argument must repeat the class name and the second its base, and the third brings
    // in the whole variable list. The water's properties use the suffix W in the statement rows
    // but 2 in the members and program names: LocMassDensityW is Loc_dens_mass_liq2 and belongs
    // with RHOML2. Keep that pairing in mind when matching a row to its variable.
    QX_CONTAINER(QX_PROPS_FLASH2W, QX_GENERICMODEL, QX_PROPS_FLASH2W_MEMBERS)
    QX_STATEMENTS(QX_PROPS_FLASH2W_STATEMENTS)

public:
    // Sums of the current vapour (11540, 11C00), free-water (11740) and first-liquid (11980) mole
    // fractions over the components.
    double Sigma000000000AF11540();
    // For a second liquid of pure water the sum has a single non-zero term. With three components
    // and water as the third, 0 + 0 + 1 gives 1; another value means the composition has not been
    // set that way yet.
    double Sigma000000000AF11740();
    // Covers the first liquid, whose fractions spread over the components, so this sum can really
    // depart from 1 during a solution: 0.5, 0.3 and 0.1 give 0.9. It reports that departure and
    // does not normalise anything by itself.
    double Sigma000000000AF11980();
    // Runs over the same vapour fractions as the 11540 sum, so for one state the two must agree.
    // They remain two entry points with their own names, and a change to how the vapour is summed
    // has to be made in both.
    double Sigma000000000AF11C00();

private:
    // Output goes into the assigner passed by reference, as there is no return value to inspect.
    // The options, the efficiency type and the state are this model's own members here, whereas
    // the variant with references has to reach much of the same data through links.
    void Assignments(tessel::frame::Assigner& a);
    // Has no helper methods declared beside it, unlike the two-phase flash with entropies: the
    // shared free-water blocks name the rows directly. Renaming a row identifier in this class's
    // list therefore breaks those blocks, even if its site and program name stay the same. A new
    // row that a block needs must be added to the list of each class that uses the block.
    void Equations(tessel::frame::EquationWriter& e);
};

// The rows in common with QX_PROPS_FLASH2W keep their identifiers, so shared blocks can name them,
// but have sites of their own: Fit is at 181828688 there and at 184119776 here. The polymer rows
// are left out, in line with the member list, which has no polymer part. FlashPH and Flash carry
// the numbers 54 and 60 instead of a program name, while FlashPV and FlashTV keep theirs. Do not
// put a double-slash comment inside the list: lines are joined before comments are removed, so it
// would swallow the rows after it.
#define QX_PROPS_FLASH2W_EXT_STATEMENTS(S, IF)                                                \
    S(WaterWeight, 3, 3)                                                                      \
    QX_PROPS_FREE_WATER_EQUATIONS(S, 4)                                                       \
    S(FactorL1, .group = 4, .site = 184118880, .mode = 20, .name = "Equilibrium5")            \
    S(FactorL2, .group = 4, .site = 184117536, .mode = 20, .name = "Equilibrium6")            \
    S(FactorV, .group = 4, .site = 184116864, .mode = 20, .name = "Equilibrium7")             \
    S(LocStage, .group = 4, .site = 184119328, .name = "Loc_Equilibrium1a")                   \
    S(LocStageMurphree, .group = 4, .site = 184119440, .name = "Loc_Equilibrium1b")           \
    S(Fit, .group = 4, .site = 184119776, .torn = 1, .mode = 10, .name = "Loc_flash2w_par")   \
    S(LocEnthalpyV, .group = 4, .site = 184120000, .name = "Loc_enth_mol_vap")                \
    S(LocDensityV, .group = 4, .site = 184126608, .name = "Loc_dens_mol_vap")                 \
    S(LocEnthalpyL1, .group = 4, .site = 184121792, .name = "Loc_enth_mol_liq1")              \
    S(LocMassDensityL1, .group = 4, .site = 184123696, .name = "Loc_dens_mass_liq1")          \
    S(LocWeightL1, .group = 4, .site = 184122912, .name = "Loc_molewt_liq1")                  \
    S(LocEnthalpyW, .group = 4, .site = 184125936, .name = "Loc_enth_mol_liq2")               \
    S(LocMassDensityW, .group = 4, .site = 184123472, .name = "Loc_dens_mass_liq2")           \
    S(LocWeightV, .group = 4, .site = 184127280, .name = "Loc_molewt_vap")                    \
    S(LocKValues1, .group = 4, .site = 184123248, .name = "Loc_kvalues1")                     \
    S(LocKValues2, .group = 4, .site = 184127616, .name = "Loc_kvalues2")                     \
    S(RigStage, .group = 4, .site = 184114848, .name = "Rig_Equilibrium1a")                   \
    S(RigStageMurphree, .group = 4, .site = 184116976, .name = "Rig_Equilibrium1b")           \
    S(RigDensityV, .group = 4, .site = 184117312, .name = "Rig_dens_mol_vap")                 \
    S(RigDensityL1, .group = 4, .site = 184117088, .name = "Rig_dens_mol_liq1")               \
    S(RigDensityW, .group = 4, .site = 184117200, .name = "Rig_dens_mol_liq2")                \
    S(RigWeightL1, .group = 4, .site = 184119664, .name = "Rig_MW_liq1")                      \
    S(RigWeightV, .group = 4, .site = 184119104, .name = "Rig_MW_vap")                        \
    S(RigEnthalpyV, .group = 4, .site = 184115184, .name = "Rig_enth_mol_vap")                \
    S(RigEnthalpyL1, .group = 4, .site = 184115296, .name = "Rig_enth_mol_liq1")              \
    S(RigEnthalpyW, .group = 4, .site = 184118544, .name = "Rig_enth_mol_liq2")               \
    S(RigKValues1, .group = 4, .site = 184117648, .name = "Rig_kvalues1")                     \
    S(RigKValues2, .group = 4, .site = 184118656, .name = "Rig_kvalues2")                     \
    S(ProcFactorL1, .group = 4, .site = 184122016, .mode = 20, .name = "Equilibrium5")        \
    S(ProcFactorL2, .group = 4, .site = 184123360, .mode = 20, .name = "Equilibrium6")        \
    S(ProcFactorV, .group = 4, .site = 184124704, .mode = 20, .name = "Equilibrium7")         \
    S(FlashPH, .n = 54, .group = 4, .site = 184122688, .mode = 100)                           \
    S(FlashPV, .group = 4, .site = 184125712, .mode = 100, .name = "Proc_flashPV")            \
    S(FlashTV, .group = 4, .site = 184127056, .mode = 100, .name = "Proc_flashTV")            \
    S(Flash, .n = 60, .group = 4, .site = 184123808, .mode = 100)                             \
    S(ProcDensityV, .group = 4, .site = 184121120, .name = "Proc_dens_mol_vap")               \
    S(ProcDensityL1, .group = 4, .site = 184127504, .name = "Proc_dens_mol_liq1")             \
    S(ProcDensityW, .group = 4, .site = 184125824, .name = "Proc_dens_mol_liq2")              \
    S(ProcWeightL1, .group = 4, .site = 184123584, .name = "Proc_MW_liq1")                    \
    S(ProcWeightV, .group = 4, .site = 184124816, .name = "Proc_MW_vap")                      \
    S(ProcKValues1, .group = 4, .site = 184122352, .name = "Proc_kvalues1")                   \
    S(ProcKValues2, .group = 4, .site = 184126272, .name = "Proc_kvalues2")

// A table separate from that of QX_PROPS_FLASH2W is needed because both the sites and the set of
// rows differ. Table and class are fed from the same list, so a row added there reaches both;
// passing the other class's list at one of the two places would give them different rows.
QX_STATEMENT_TABLE(QX_PROPS_FLASH2W_EXT_STATEMENTS)
class TESSEL_API QX_PROPS_FLASH2W_EXT : public QX_GENERICMODEL {
    // Ownership is mixed. T, P, the phase fractions, the three phase compositions, the phase
    // enthalpies and the vapour's RHOV and MWV are links, while Z, VFR, H and the liquids'
    // densities and weights are this model's own members. The link must be in place before the
    // state means anything. The composition types are written with QX_COMMA because the
    // preprocessor would take a bare comma between angle brackets as the end of a macro argument
    // and split the type in two.
    QX_CONTAINER(QX_PROPS_FLASH2W_EXT, QX_GENERICMODEL, QX_PROPS_FLASH2W_EXT_MEMBERS)
    QX_STATEMENTS(QX_PROPS_FLASH2W_EXT_STATEMENTS)

public:
    // The same sums over the enclosing model's X1 (19F40), Y (1A4C0, 1A6C0) and X2 (1A980); 0 while
    // unlinked.
    double Sigma000000000AF19F40();
    // Reads Y through the link, so the value follows the enclosing model without a copy to
    // refresh. A result of 0 can simply mean that Y is not linked, so test for that before
    // dividing by the sum.
    double Sigma000000000AF1A4C0();
    // Second sum over the same linked Y as 1A4C0. Both give the same value for one state,
    // including 0 without a link, and have to be changed together.
    double Sigma000000000AF1A6C0();
    // Runs over the linked X2, the free-water liquid. With pure water it is 1 once the link is
    // made and the composition set, so 0 and 1 here separate an unlinked model from a linked one.
    double Sigma000000000AF1A980();

private:
    // Much of the state it works with belongs to the enclosing model, so a value assigned to a
    // linked variable would concern that model and not just this one. The property mode, the flash
    // basis, the tolerance and the damping flag are this model's own.
    void Assignments(tessel::frame::Assigner& a);
    // May name just the rows in this class's shorter list, so a block that also serves polymers
    // has to leave out its polymer calls for this class. The efficiency type that decides between
    // the plain and the Murphree stage rows comes over a link, so it is chosen in the enclosing
    // model.
    void Equations(tessel::frame::EquationWriter& e);
};
