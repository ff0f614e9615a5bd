// The vapour-liquid flash that also gives the molar entropies of its phases and of the mixture: the
// phase split by the model's own equations, by smoothed equations or through an outside flash routine,
// with rigorous, local or polymer property calls.
#pragma once
#include "tessel/properties/flash.h"

// Builds a two-phase flash model from two macro lists, one naming its typed variables and the
// other the statements for its property and flash calls. The class hands both to the frame's
// macros, so a variable or call is added in its list and not in the class body. Assignments and
// Equations write into a frame object passed by reference, and three helpers take the same writer
// with one common Reading, split into rigorous, local and procedure statements. The entropies S,
// SL and SV stand beside the enthalpies and have a constraint row and property rows of their own.
#define QX_PROPS_FLASH2_ENTR_MEMBERS(M)                                                                \
    QX_FLASH_GLOBALS(M)                                                                                \
    M(QX_PROPERTYMODE, PROPMODE, "Property calculation method", 0)                                      \
    M(QX_EFFICTYPE, EFFTYPE, "Efficiency type", 0)                                                      \
    M(QX_FLASHMODE, FLASHBASIS, "Basis for solving flash", 0)                                           \
    M(QX_ONOFF, PROPDAMPING, "Local property damping flag", 0)                                          \
    M(QX_FLASHSMOOTHTOL, FLASHSMOOTHTOL, "Tolerance for SmoothEquation Flash", 0)                       \
    M(QX_STRINGPARAMETER, VALIDPHASES, nullptr, 0)                                                      \
    M(QX_TEMPERATURE, T, nullptr, 0)                                                                    \
    M(QX_PRESSURE, P, nullptr, 0)                                                                       \
    QX_FLASH_OWN_ARRAY(M, QX_MOLEFRACTION, X, nullptr)                                                  \
    QX_FLASH_OWN_ARRAY(M, QX_MOLEFRACTION, Y, nullptr)                                                  \
    QX_FLASH_OWN_ARRAY(M, QX_MOLEFRACTION, Z, nullptr)                                                  \
    M(QX_LIQFRACTION, LF, nullptr, 0)                                                                   \
    M(QX_VAPFRACTION, VF, nullptr, 0)                                                                   \
    M(QX_VAPFRACTION_WIDE, VFR, nullptr, 0)                                                             \
    M(QX_ENTH_MOL, H, nullptr, 0)                                                                       \
    M(QX_ENTH_MOL_LIQ, HL, nullptr, 0)                                                                  \
    M(QX_ENTH_MOL_VAP, HV, nullptr, 0)                                                                  \
    M(QX_DENS_MOL_LIQ, RHOL, nullptr, 0)                                                                \
    M(QX_DENS_MOL_VAP, RHOV, nullptr, 0)                                                                \
    M(QX_MOLWEIGHT, MWL, nullptr, 0)                                                                    \
    M(QX_MOLWEIGHT, MWV, nullptr, 0)                                                                    \
    QX_FLASH_OWN_ARRAY(M, QX_POS_SMALL, EFF, "Component VLE efficiency")                                \
    QX_FLASH_OWN_ARRAY(M, QX_MOLEFRACTION, YIN, nullptr)                                                \
    QX_FLASH_OWN_ARRAY(M, QX_NOTYPE, RESID, nullptr)                                                    \
    M(QX_ENTR_MOL, S, nullptr, 0)                                                                       \
    M(QX_ENTR_MOL_LIQ, SL, nullptr, 0)                                                                  \
    M(QX_ENTR_MOL_VAP, SV, nullptr, 0)                                                                  \
    QX_FLASH_OWN_ARRAY(M, QX_K_VALUE, K, nullptr)                                                       \
    M(QX_DENS_MASS_LIQ, RHOML, nullptr, 0)                                                              \
    M(QX_PHASEFACTOR, VFACTOR, nullptr, 0)                                                              \
    M(QX_PHASEFACTOR, LFACTOR, nullptr, 0)                                                              \
    M(QX_NOTYPE, ZFACTOR, nullptr, 0)                                                                   \
    M(QX_NOTYPE, DSID, nullptr, 0)                                                                      \
    M(QX_NOTYPE, DSID_ENTR_VAP, nullptr, 0)                                                             \
    M(QX_NOTYPE, DSID_ENTR_LIQ, nullptr, 0)                                                             \
    QX_PROPERTY_POLYMER(M)

// The statements (tessel/frame/statements.h): the calls, each with its call site, under the names
// the programs know them by; the polymer calls by number.
#define QX_PROPS_FLASH2_ENTR_STATEMENTS(S, IF)                                                           \
    S(Entropy, .group = 3, .name = "Entr_constraint")                                                    \
    QX_PROPS_TWO_PHASE_EQUATIONS(S, 4)                                                                   \
    S(FactorL, .group = 4, .site = 181907088, .mode = 20, .name = "Equilibrium3")                        \
    S(FactorV, .group = 4, .site = 181908096, .mode = 20, .name = "Equilibrium4")                        \
    S(RigEnthalpyV, .group = 4, .site = 181910560, .name = "Rig_enth_mol_vap")                           \
    S(RigDensityV, .group = 4, .site = 181908208, .name = "Rig_dens_mol_vap")                            \
    S(RigWeightL, .group = 4, .site = 181906528, .name = "Rig_MW_liq")                                   \
    S(RigWeightV, .group = 4, .site = 181910784, .name = "Rig_MW_vap")                                   \
    S(RigEntropyV, .group = 4, .site = 181905968, .name = "Rig_entr_mol_vap")                            \
    S(RigEnthalpyL, .group = 4, .site = 181905296, .name = "Rig_enth_mol_liq")                           \
    S(RigDensityL, .group = 4, .site = 181911120, .name = "Rig_dens_mol_liq")                            \
    S(RigEntropyL, .group = 4, .site = 181910896, .name = "Rig_entr_mol_liq")                            \
    S(RigStage, .group = 4, .site = 181908320, .name = "Rig_Equilibrium1a")                              \
    S(RigStageMurphree, .group = 4, .site = 181910336, .name = "Rig_Equilibrium1b")                      \
    S(PolEnthalpyL, 22, 4, 181907536)                                                                    \
    S(PolDensityL, 23, 4, 181911008)                                                                     \
    S(PolEntropyL, 24, 4, 181909664)                                                                     \
    S(PolKValues, 25, 4, 181909552)                                                                      \
    S(PolStage, .group = 4, .site = 181909104, .name = "Rig_Equilibrium1a")                              \
    S(Fit, .group = 4, .site = 181906752, .torn = 1, .mode = 10, .name = "Loc_flash2_par")               \
    S(FitDamped, .group = 4, .site = 181911232, .torn = 1, .mode = 10, .name = "Loc_flash2_par")         \
    S(LocStage, .group = 4, .site = 181908432, .name = "Loc_Equilibrium1a")                              \
    S(LocStageMurphree, .group = 4, .site = 181905408, .name = "Loc_Equilibrium1b")                      \
    S(LocEnthalpyV, .group = 4, .site = 181906416, .name = "Loc_enth_mol_vap")                           \
    S(LocDensityV, .group = 4, .site = 181907648, .name = "Loc_dens_mol_vap")                            \
    S(LocEnthalpyL, .group = 4, .site = 181906640, .name = "Loc_enth_mol_liq")                           \
    S(LocMassDensityL, .group = 4, .site = 181907872, .name = "Loc_dens_mass_liq")                       \
    S(LocWeightL, .group = 4, .site = 181904736, .name = "Loc_MW_liq")                                   \
    S(LocWeightV, .group = 4, .site = 181909440, .name = "Loc_MW_vap")                                   \
    S(LocKValues, .group = 4, .site = 181910672, .name = "Loc_kvalues")                                  \
    S(LocEntropyFitL, .group = 4, .site = 181911344, .torn = 1, .mode = 5, .name = "Loc_entr_liq_par")   \
    S(LocEntropyFitV, .group = 4, .site = 181911456, .torn = 1, .mode = 5, .name = "Loc_entr_vap_par")   \
    S(LocEntropyV, .group = 4, .site = 181904624, .name = "Loc_entr_mol_vap")                            \
    S(LocEntropyL, .group = 4, .site = 181907984, .name = "Loc_entr_mol_liq")                            \
    S(ProcFactorL, .group = 4, .site = 181904848, .mode = 20, .name = "Equilibrium3")                    \
    S(ProcFactorV, .group = 4, .site = 181904960, .mode = 20, .name = "Equilibrium4")                    \
    S(FlashPH, .group = 4, .site = 181908656, .mode = 100, .name = "Proc_flashPH")                       \
    S(FlashPHPol, .group = 4, .site = 181905184, .mode = 100, .name = "Proc_flashPHPol")                 \
    S(FlashPV, .group = 4, .site = 181905744, .mode = 100, .name = "Proc_flashPV")                       \
    S(FlashPVPol, .group = 4, .site = 181906864, .mode = 100, .name = "Proc_flashPVOL")                  \
    S(FlashTV, .group = 4, .site = 181914368, .mode = 100, .name = "Proc_flashTV")                       \
    S(FlashTVPol, .group = 4, .site = 181913248, .mode = 100, .name = "Proc_flashTVOL")                  \
    S(Flash, .group = 4, .site = 181912128, .mode = 100, .name = "Proc_flash")                           \
    S(FlashPol, .group = 4, .site = 181915152, .mode = 100, .name = "Proc_flashPol")                     \
    S(DensityL, .group = 4, .site = 181915376, .name = "Proc_dens_mol_liq")                              \
    S(KValues, .group = 4, .site = 181912800, .name = "Proc_kvalues")                                    \
    S(EntropyL, .group = 4, .site = 181912240, .name = "Proc_entr_mol_liq")                              \
    S(DensityLPol, .group = 4, .site = 181913696, .name = "Proc_dens_mol_liqPol")                        \
    S(KValuesPol, .group = 4, .site = 181913024, .name = "Proc_kvaluesPol")                              \
    S(EntropyLPol, .group = 4, .site = 181912352, .name = "Proc_entr_mol_pol")                           \
    S(DensityV, .group = 4, .site = 181913136, .name = "Proc_dens_mol_vap")                              \
    S(WeightL, .group = 4, .site = 181912464, .name = "Proc_MW_liq")                                     \
    S(WeightV, .group = 4, .site = 181911568, .name = "Proc_MW_vap")                                     \
    S(EntropyV, .group = 4, .site = 181912016, .name = "Proc_entr_mol_vap")

// Program names are not unique, so code must pick a row by its identifier: RigStage and PolStage
// both carry Rig_Equilibrium1a, Fit and FitDamped both Loc_flash2_par, FactorL and ProcFactorL
// both Equilibrium3, with different sites. Spellings are kept as they stand, hence Proc_flashPHPol
// beside Proc_flashPVOL. Labelled fields keep the order group, site, torn, mode, name, because C++
// designated initializers must follow declaration order. An unlabelled row fills number, group and
// site by position, so PolEnthalpyL has number 22, group 4 and site 181907536.
QX_STATEMENT_TABLE(QX_PROPS_FLASH2_ENTR_STATEMENTS)
class TESSEL_API QX_PROPS_FLASH2_ENTR : public QX_GENERICMODEL {
    // Liquid density is held by mole in RHOL and by mass in RHOML. The local liquid row gives the
    // mass form while the local vapour row gives the molar one, so MWL links the two: 55 kmol/m3
    // at 18 kg/kmol is 990 kg/m3. The vapour fraction is also held twice, as VF and as VFR, whose
    // type is QX_VAPFRACTION_WIDE; the two must not be swapped.
    QX_CONTAINER(QX_PROPS_FLASH2_ENTR, QX_GENERICMODEL, QX_PROPS_FLASH2_ENTR_MEMBERS)
    QX_STATEMENTS(QX_PROPS_FLASH2_ENTR_STATEMENTS)

public:
    // Sums of the current liquid (AE5F9A0) and vapour (AE5FEA0) mole fractions over the components.
    double Sigma000000000AE5F9A0();
    // Reads Y as it stands at the call, so the result is 1 when the fractions are normalised and
    // drifts from it while a solution is still moving: 0.6 and 0.3 give 0.9. It is not const, so a
    // const model cannot call it.
    double Sigma000000000AE5FEA0();

private:
    // Returns nothing: what it determines has to leave through the assigner or the model's own
    // members. Kept apart from Equations, which takes a different frame object, so a value set
    // here and a relation written there are separate contributions.
    void Assignments(tessel::frame::Assigner& a);
    // Writes its statements through e rather than evaluating a result for the caller. A row used
    // here must exist in the statement list above under the same identifier, so a renamed row has
    // to be renamed in both places.
    void Equations(tessel::frame::EquationWriter& e);

    // Declared without a body because the helpers below take it by const reference, for which an
    // incomplete type is enough. Its fields can therefore change without touching this header, but
    // code that reads them needs the full definition first. Being private, it can be named by the
    // class's own members and friends and not by users of the model.
    struct Reading;
    // The Rig rows pair liquid and vapour for enthalpy, density, weight and entropy, and offer two
    // stage rows, RigStage and RigStageMurphree. The Pol rows written out in the table cover the
    // liquid properties, the K-values and the plain stage, so a polymer case has no vapour row of
    // its own there. Takes Reading as const, so it cannot change what the other two helpers see.
    void RigorousStatements(tessel::frame::EquationWriter& e, const Reading& r);
    // Four rows written out in the table are flagged torn, and they are the parameter fits of the
    // local family: Fit and FitDamped with mode 10, LocEntropyFitL and LocEntropyFitV with mode 5.
    // Entropy thus has fits separate from the main one, one for each phase. Fit and FitDamped
    // differ in their site alone, so choosing the wrong identifier would not show in the program
    // name.
    void LocalStatements(tessel::frame::EquationWriter& e, const Reading& r);
    // The flash rows come in four forms, PH, PV, TV and the plain Flash, each with a Pol twin, and
    // they carry mode 100. After them the table lists density, weight, K-value and entropy rows;
    // these have no Proc prefix in their identifiers, unlike the free-water tables, so DensityL
    // here corresponds to ProcDensityL1 there. The factor rows are ProcFactorL and ProcFactorV,
    // not the FactorL and FactorV of the equation form.
    void ProcedureStatements(tessel::frame::EquationWriter& e, const Reading& r);
};
