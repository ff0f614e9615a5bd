// The vapour-liquid flash: from the temperature, pressure and overall composition, the phase
// fractions and compositions, the phase and mixture enthalpies, densities, molar weights and
// K-values, by the model's own equations, by smoothed equations or through an outside flash routine,
// with rigorous, local or polymer property calls. The variant with references works on the state
// of an enclosing model.
#pragma once
#include "tessel/properties/common.h"

#define QX_FLASH_GLOBALS(M)                                                                            \
    QX_SMOOTHING_GLOBALS(M)                                                                            \
    M(QX_Global<QX_ONOFF>, GLOBALPROPDAMPING, "Flag for damping local property coefficients", 0)        \
    QX_PROPERTY_GLOBALS(M)

#define QX_FLASH_OWN_ARRAY(M, TYPE, NAME, DESCRIPTION) \
    M(QX_ARRAY_S<TYPE QX_COMMA TYPE>, NAME, DESCRIPTION, 0, QX_SizedBy(NAME.SetDim(m_ComponentList)))

// What both flash types own past the state, from the efficiencies on.
#define QX_FLASH_TAIL(M)                                                                               \
    QX_FLASH_OWN_ARRAY(M, QX_POS_SMALL, EFF, "Component VLE efficiency")                                \
    QX_FLASH_OWN_ARRAY(M, QX_MOLEFRACTION, YIN, nullptr)                                                \
    QX_FLASH_OWN_ARRAY(M, QX_NOTYPE, RESID, nullptr)                                                    \
    QX_FLASH_OWN_ARRAY(M, QX_K_VALUE, K, nullptr)                                                       \
    M(QX_DENS_MASS_LIQ, RHOML, nullptr, 0)                                                              \
    M(QX_PHASEFACTOR, VFACTOR, nullptr, 0)                                                              \
    M(QX_PHASEFACTOR, LFACTOR, nullptr, 0)                                                              \
    M(QX_NOTYPE, ZFACTOR, nullptr, 0)                                                                   \
    M(QX_NOTYPE, DSID, nullptr, 0)                                                                      \
    QX_PROPERTY_POLYMER(M)

#define QX_PROPS_FLASH2_MEMBERS(M)                                                                     \
    QX_FLASH_GLOBALS(M)                                                                                \
    M(QX_PROPERTYMODE, PROPMODE, "Property calculation method", 0)                                      \
    M(QX_EFFICTYPE, EFFTYPE, "Efficiency type", 0)                                                      \
    M(QX_FLASHMODE, FLASHBASIS, "Basis for solving flash", 0)                                           \
    M(QX_ONOFF, PROPDAMPING, "Local property damping flag", 0)                                          \
    M(QX_FLASHSMOOTHTOL, FLASHSMOOTHTOL, "Tolerance for SmoothEquation Flash", 0)                       \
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
    QX_FLASH_TAIL(M)                                                                                   \
    M(QX_STRINGPARAMETER, VALIDPHASES, nullptr, 0)

// The state of the phases, the efficiency type and the vapour's density and molar weight are the
// enclosing model's.
#define QX_PROPS_FLASH2_EXT_MEMBERS(M)                                                                 \
    QX_FLASH_GLOBALS(M)                                                                                \
    M(QX_External<QX_EFFICTYPE>, EFFTYPE, nullptr, 0)                                                   \
    M(QX_External<QX_ENTH_MOL_LIQ>, HL, nullptr, 0)                                                     \
    M(QX_External<QX_ENTH_MOL_VAP>, HV, nullptr, 0)                                                     \
    M(QX_External<QX_LIQFRACTION>, LF, nullptr, 0)                                                      \
    M(QX_External<QX_MOLWEIGHT>, MWV, nullptr, 0)                                                       \
    M(QX_External<QX_PRESSURE>, P, nullptr, 0)                                                          \
    M(QX_External<QX_DENS_MOL_VAP>, RHOV, nullptr, 0)                                                   \
    M(QX_External<QX_TEMPERATURE>, T, nullptr, 0)                                                       \
    M(QX_External<QX_VAPFRACTION>, VF, nullptr, 0)                                                      \
    M(QX_External<QX_ARRAY_S<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>>, X, nullptr, 0)                 \
    M(QX_External<QX_ARRAY_S<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>>, Y, nullptr, 0)                 \
    M(QX_PROPERTYMODE, PROPMODE, "Property calculation method", 0)                                      \
    M(QX_FLASHMODE, FLASHBASIS, "Basis for solving flash", 0)                                           \
    M(QX_ONOFF, PROPDAMPING, "Local property damping flag", 0)                                          \
    M(QX_FLASHSMOOTHTOL, FLASHSMOOTHTOL, "Tolerance for SmoothEquation Flash", 0)                       \
    M(QX_STRINGPARAMETER, VALIDPHASES, nullptr, 0)                                                      \
    QX_FLASH_OWN_ARRAY(M, QX_MOLEFRACTION, Z, nullptr)                                                  \
    M(QX_VAPFRACTION_WIDE, VFR, nullptr, 0)                                                             \
    M(QX_ENTH_MOL, H, nullptr, 0)                                                                       \
    M(QX_DENS_MOL_LIQ, RHOL, nullptr, 0)                                                                \
    M(QX_MOLWEIGHT, MWL, nullptr, 0)                                                                    \
    QX_FLASH_TAIL(M)

// The statements (tessel/frame/statements.h): the calls, each with its call site, under the names
// the programs know them by; the polymer calls by number. A call no known program gives a site id
// carries one of ours: 186000000 (the variant's 186001000) and 16 per statement number.
#define QX_PROPS_FLASH2_STATEMENTS(S, IF)                                                          \
    QX_PROPS_TWO_PHASE_EQUATIONS(S, 3)                                                             \
    S(FactorL, .group = 3, .site = 186000096, .mode = 20, .name = "Equilibrium3")                  \
    S(FactorV, .group = 3, .site = 186000112, .mode = 20, .name = "Equilibrium4")                  \
    S(RigEnthalpyV, .group = 3, .site = 181886592, .name = "Rig_enth_mol_vap")                     \
    S(RigDensityV, .group = 3, .site = 186000192, .name = "Rig_dens_mol_vap")                      \
    S(RigWeightL, .group = 3, .site = 186000224, .name = "Rig_MW_liq")                             \
    S(RigWeightV, .group = 3, .site = 186000240, .name = "Rig_MW_vap")                             \
    S(RigEnthalpyL, .group = 3, .site = 181889056, .name = "Rig_enth_mol_liq")                     \
    S(RigDensityL, .group = 3, .site = 186000272, .name = "Rig_dens_mol_liq")                      \
    S(RigStage, .group = 3, .site = 186000288, .name = "Rig_Equilibrium1a")                        \
    S(RigStageMurphree, .group = 3, .site = 186000304, .name = "Rig_Equilibrium1b")                \
    S(PolEnthalpyL, 20, 3, 181886144)                                                              \
    S(PolDensityL, 21, 3, 186000336)                                                               \
    S(PolKValues, 22, 3, 181887040)                                                                \
    S(PolStage, .group = 3, .site = 186000368, .name = "Rig_Equilibrium1a")                        \
    S(Fit, .group = 3, .site = 186000400, .torn = 1, .mode = 10, .name = "Loc_flash2_par")         \
    S(FitDamped, .group = 3, .site = 186000416, .torn = 1, .mode = 10, .name = "Loc_flash2_par")   \
    S(LocStage, .group = 3, .site = 186000432, .name = "Loc_Equilibrium1a")                        \
    S(LocStageMurphree, .group = 3, .site = 186000448, .name = "Loc_Equilibrium1b")                \
    S(LocEnthalpyV, .group = 3, .site = 186000464, .name = "Loc_enth_mol_vap")                     \
    S(LocDensityV, .group = 3, .site = 186000480, .name = "Loc_dens_mol_vap")                      \
    S(LocEnthalpyL, .group = 3, .site = 186000496, .name = "Loc_enth_mol_liq")                     \
    S(LocMassDensityL, .group = 3, .site = 186000512, .name = "Loc_dens_mass_liq")                 \
    S(LocWeightL, .group = 3, .site = 186000528, .name = "Loc_MW_liq1")                            \
    S(LocWeightV, .group = 3, .site = 186000560, .name = "Loc_MW_vap")                             \
    S(LocKValues, .group = 3, .site = 186000576, .name = "Loc_kvalues1")                           \
    S(ProcFactorL, .group = 3, .site = 186000592, .mode = 20, .name = "Equilibrium3")              \
    S(ProcFactorV, .group = 3, .site = 186000608, .mode = 20, .name = "Equilibrium4")              \
    S(FlashPH, .group = 3, .site = 186000640, .mode = 100, .name = "Proc_flashPH")                 \
    S(FlashPHPol, .group = 3, .site = 186000656, .mode = 100, .name = "Proc_flashPHPol")           \
    S(FlashPV, .group = 3, .site = 186000688, .mode = 100, .name = "Proc_flashPV")                 \
    S(FlashPVPol, .group = 3, .site = 186000704, .mode = 100, .name = "Proc_flashPVOL")            \
    S(FlashTV, .group = 3, .site = 186000736, .mode = 100, .name = "Proc_flashTV")                 \
    S(FlashTVPol, .group = 3, .site = 186000752, .mode = 100, .name = "Proc_flashTVOL")            \
    S(Flash, .group = 3, .site = 186000784, .mode = 100, .name = "Proc_flash")                     \
    S(FlashPol, .group = 3, .site = 186000800, .mode = 100, .name = "Proc_flashPol")               \
    S(DensityL, .group = 3, .site = 186000816, .name = "Proc_dens_mol_liq")                        \
    S(KValues, .group = 3, .site = 181892304, .name = "Proc_kvalues")                              \
    S(DensityLPol, .group = 3, .site = 186000848, .name = "Proc_dens_mol_liqPol")                  \
    S(KValuesPol, .group = 3, .site = 181894544, .name = "Proc_kvaluesPol")                        \
    S(DensityV, .group = 3, .site = 186000880, .name = "Proc_dens_mol_vap")                        \
    S(WeightL, .group = 3, .site = 186000912, .name = "Proc_MW_liq")                               \
    S(WeightV, .group = 3, .site = 186000928, .name = "Proc_MW_vap")

QX_STATEMENT_TABLE(QX_PROPS_FLASH2_STATEMENTS)
class TESSEL_API QX_PROPS_FLASH2 : public QX_GENERICMODEL {
    QX_CONTAINER(QX_PROPS_FLASH2, QX_GENERICMODEL, QX_PROPS_FLASH2_MEMBERS)
    QX_STATEMENTS(QX_PROPS_FLASH2_STATEMENTS)

public:
    // Sums of the current vapour (AD18600) and liquid (AD18680) mole fractions over the components.
    double Sigma000000000AD18600();
    double Sigma000000000AD18680();

private:
    void Assignments(tessel::frame::Assigner& a);
    void Equations(tessel::frame::EquationWriter& e);
};

#define QX_PROPS_FLASH2_EXT_STATEMENTS(S, IF)                                                      \
    QX_PROPS_TWO_PHASE_EQUATIONS(S, 3)                                                             \
    S(FactorL, .group = 3, .site = 186001096, .mode = 20, .name = "Equilibrium3")                  \
    S(FactorV, .group = 3, .site = 186001112, .mode = 20, .name = "Equilibrium4")                  \
    S(RigEnthalpyV, .group = 3, .site = 181894432, .name = "Rig_enth_mol_vap")                     \
    S(RigDensityV, .group = 3, .site = 186001192, .name = "Rig_dens_mol_vap")                      \
    S(RigWeightL, .group = 3, .site = 186001224, .name = "Rig_MW_liq")                             \
    S(RigWeightV, .group = 3, .site = 186001240, .name = "Rig_MW_vap")                             \
    S(RigEnthalpyL, .group = 3, .site = 181893088, .name = "Rig_enth_mol_liq")                     \
    S(RigDensityL, .group = 3, .site = 186001272, .name = "Rig_dens_mol_liq")                      \
    S(RigStage, .group = 3, .site = 186001288, .name = "Rig_Equilibrium1a")                        \
    S(RigStageMurphree, .group = 3, .site = 186001304, .name = "Rig_Equilibrium1b")                \
    S(PolEnthalpyL, 20, 3, 181895216)                                                              \
    S(PolDensityL, 21, 3, 186001336)                                                               \
    S(PolKValues, 22, 3, 181890736)                                                                \
    S(PolStage, .group = 3, .site = 186001368, .name = "Rig_Equilibrium1a")                        \
    S(Fit, .group = 3, .site = 186001400, .torn = 1, .mode = 10, .name = "Loc_flash2_par")         \
    S(FitDamped, .group = 3, .site = 186001416, .torn = 1, .mode = 10, .name = "Loc_flash2_par")   \
    S(LocStage, .group = 3, .site = 186001432, .name = "Loc_Equilibrium1a")                        \
    S(LocStageMurphree, .group = 3, .site = 186001448, .name = "Loc_Equilibrium1b")                \
    S(LocEnthalpyV, .group = 3, .site = 186001464, .name = "Loc_enth_mol_vap")                     \
    S(LocDensityV, .group = 3, .site = 186001480, .name = "Loc_dens_mol_vap")                      \
    S(LocEnthalpyL, .group = 3, .site = 186001496, .name = "Loc_enth_mol_liq")                     \
    S(LocMassDensityL, .group = 3, .site = 186001512, .name = "Loc_dens_mass_liq")                 \
    S(LocWeightL, .group = 3, .site = 186001528, .name = "Loc_MW_liq1")                            \
    S(LocWeightV, .group = 3, .site = 186001560, .name = "Loc_MW_vap")                             \
    S(LocKValues, .group = 3, .site = 186001576, .name = "Loc_kvalues1")                           \
    S(ProcFactorL, .group = 3, .site = 186001592, .mode = 20, .name = "Equilibrium3")              \
    S(ProcFactorV, .group = 3, .site = 186001608, .mode = 20, .name = "Equilibrium4")              \
    S(FlashPH, .group = 3, .site = 186001640, .mode = 100, .name = "Proc_flashPH")                 \
    S(FlashPHPol, .group = 3, .site = 186001656, .mode = 100, .name = "Proc_flashPHPol")           \
    S(FlashPV, .group = 3, .site = 186001688, .mode = 100, .name = "Proc_flashPV")                 \
    S(FlashPVPol, .group = 3, .site = 186001704, .mode = 100, .name = "Proc_flashPVOL")            \
    S(FlashTV, .group = 3, .site = 186001736, .mode = 100, .name = "Proc_flashTV")                 \
    S(FlashTVPol, .group = 3, .site = 186001752, .mode = 100, .name = "Proc_flashTVOL")            \
    S(Flash, .group = 3, .site = 186001784, .mode = 100, .name = "Proc_flash")                     \
    S(FlashPol, .group = 3, .site = 186001800, .mode = 100, .name = "Proc_flashPol")               \
    S(DensityL, .group = 3, .site = 186001816, .name = "Proc_dens_mol_liq")                        \
    S(KValues, .group = 3, .site = 181897232, .name = "Proc_kvalues")                              \
    S(DensityLPol, .group = 3, .site = 186001848, .name = "Proc_dens_mol_liqPol")                  \
    S(KValuesPol, .group = 3, .site = 181900032, .name = "Proc_kvaluesPol")                        \
    S(DensityV, .group = 3, .site = 186001880, .name = "Proc_dens_mol_vap")                        \
    S(WeightL, .group = 3, .site = 186001912, .name = "Proc_MW_liq")                               \
    S(WeightV, .group = 3, .site = 186001928, .name = "Proc_MW_vap")

QX_STATEMENT_TABLE(QX_PROPS_FLASH2_EXT_STATEMENTS)
class TESSEL_API QX_PROPS_FLASH2_EXT : public QX_GENERICMODEL {
    QX_CONTAINER(QX_PROPS_FLASH2_EXT, QX_GENERICMODEL, QX_PROPS_FLASH2_EXT_MEMBERS)
    QX_STATEMENTS(QX_PROPS_FLASH2_EXT_STATEMENTS)

public:
    // The same sums over the enclosing model's Y (ACFDDC0) and X (ACFDF00); 0 while unlinked.
    double Sigma000000000ACFDDC0();
    double Sigma000000000ACFDF00();

private:
    void Assignments(tessel::frame::Assigner& a);
    void Equations(tessel::frame::EquationWriter& e);
};
