// The flash with a polymer phase beside the vapour and two liquids, on the state of the model
// enclosing it, with local property calls only: the three-phase part through a fitted local model,
// the polymer phase's composition by partition with the second liquid and, for the monomers, by
// its activity in the polymer.
#pragma once
#include "tessel/properties/common.h"

// Declares a flash model almost wholly through two macro lists, one of members and one of
// equations and property calls. QX_CONTAINER takes the member list, while the statement list is
// read twice, by the table ahead of the class and by QX_STATEMENTS inside it, so both see the same
// entries in the same order. The phase fractions and phase compositions are references into the
// enclosing model, while options, K-values, locks and phase factors belong to the flash. The
// private methods work through a framework object passed in, and the public sums read the
// enclosing model's mole fractions.
#define QX_FLASH4_REFERENCE_ARRAY(M, TYPE, NAME) M(QX_External<QX_ARRAY_S<TYPE QX_COMMA TYPE>>, NAME, nullptr, 0)

// The wrapper on the type decides who owns a value: QX_Global marks a simulation-wide setting,
// QX_External a value of the enclosing model, and a bare type a member of the flash itself.
// Similar names fall on different sides, so check the wrapper before changing one: RHOML1 is a
// reference but RHOML2 is not, MWL1 and MWL2 are but MWV is not, SMOMC and ZMOMC are but TMOMC is
// not. Comments inside the list must not start with two slashes, since the backslashes join the
// lines and the rest of the list would become part of the comment.
#define QX_PROPS_FLASH4_MEMBERS(M)                                            \
    QX_FLASH3_GLOBALS(M)                                                      \
    M(QX_Global<QX_PROPERTYMODE>, GLOBALPROPMODE, "Global property mode", 0)  \
    M(QX_Global<QX_STRINGSET>, MONSET, nullptr, 0)                            \
    M(QX_Global<QX_REALPARAMETER>, P_MAX, "Pressure upper limit (bar)", 0)    \
    M(QX_Global<QX_REALPARAMETER>, P_MIN, "Pressure lower limit (bar)", 0)    \
    M(QX_Global<QX_REALPARAMETER>, T_MAX, "Temperature upper limit (C)", 0)   \
    M(QX_Global<QX_REALPARAMETER>, T_MIN, "Temperature lower limit (C)", 0)   \
    QX_FLASH4_REFERENCE_ARRAY(M, QX_POS_LARGE, CHI)                           \
    M(QX_External<QX_ENTH_MOL_LIQ>, HL1, nullptr, 0)                          \
    M(QX_External<QX_ENTH_MOL_LIQ>, HL2, nullptr, 0)                          \
    M(QX_External<QX_ENTH_MOL_LIQ>, HLP, nullptr, 0)                          \
    M(QX_External<QX_ENTH_MOL_VAP>, HV, nullptr, 0)                           \
    QX_FLASH4_REFERENCE_ARRAY(M, QX_K_VALUE, KP2)                             \
    M(QX_External<QX_LIQFRACTION>, LF1, nullptr, 0)                           \
    M(QX_External<QX_LIQFRACTION>, LF2, nullptr, 0)                           \
    M(QX_External<QX_LIQFRACTION>, LFP, nullptr, 0)                           \
    QX_FLASH4_REFERENCE_ARRAY(M, QX_MOLWEIGHT, MWC)                           \
    M(QX_External<QX_MOLWEIGHT>, MWL1, nullptr, 0)                            \
    M(QX_External<QX_MOLWEIGHT>, MWL2, nullptr, 0)                            \
    M(QX_External<QX_MOLWEIGHT>, MWP, nullptr, 0)                             \
    M(QX_External<QX_PRESSURE>, P, nullptr, 0)                                \
    M(QX_External<QX_YESNO>, PARTITION, nullptr, 0)                           \
    M(QX_External<QX_FRACTION>, PHIP, nullptr, 0)                             \
    QX_FLASH4_REFERENCE_ARRAY(M, QX_PRESSURE, PSAT)                           \
    M(QX_External<QX_DENS_MOL_LIQ>, RHOL1, nullptr, 0)                        \
    M(QX_External<QX_DENS_MOL_LIQ>, RHOL2, nullptr, 0)                        \
    M(QX_External<QX_DENS_MOL_LIQ>, RHOLP, nullptr, 0)                        \
    M(QX_External<QX_DENS_MASS_LIQ>, RHOML1, nullptr, 0)                      \
    M(QX_External<QX_DENS_MOL_VAP>, RHOV, nullptr, 0)                         \
    QX_FLASH4_REFERENCE_ARRAY(M, QX_SEG_MASS, SFLOWC)                         \
    M(QX_External<QX_SMOM_MASS>, SMOMC, nullptr, 0)                           \
    M(QX_External<QX_TEMPERATURE>, T, nullptr, 0)                             \
    M(QX_External<QX_REALPARAMETER>, TAU_KPY, nullptr, 0)                     \
    M(QX_External<QX_VAPFRACTION>, VF, nullptr, 0)                            \
    QX_FLASH4_REFERENCE_ARRAY(M, QX_MOLEFRACTION, X1)                         \
    QX_FLASH4_REFERENCE_ARRAY(M, QX_MOLEFRACTION, X2)                         \
    QX_FLASH4_REFERENCE_ARRAY(M, QX_MASSFRACTION, XMA)                        \
    QX_FLASH4_REFERENCE_ARRAY(M, QX_MASSFRACTION, XMM)                        \
    QX_FLASH4_REFERENCE_ARRAY(M, QX_MASSFRACTION, XMP)                        \
    QX_FLASH4_REFERENCE_ARRAY(M, QX_MOLEFRACTION, XP)                         \
    QX_FLASH4_REFERENCE_ARRAY(M, QX_MOLEFRACTION, Y)                          \
    M(QX_External<QX_ZMOM_MASS>, ZMOMC, nullptr, 0)                           \
    M(QX_COMPONENTLISTNAME, POLYNRTL, nullptr, 0)                             \
    M(QX_PROPERTYMODE, PROPMODE, "Property calculation method", 0)            \
    M(QX_FLASHMODE, FLASHBASIS, "Basis for solving flash", 0)                 \
    QX_FLASH3_OPTIONS(M)                                                      \
    QX_PROPERTY_COMPOSITION(M, Z)                                             \
    M(QX_VAPFRACTION_WIDE, VFR, nullptr, 0)                                   \
    M(QX_ENTH_MOL, H, nullptr, 0)                                             \
    M(QX_MOLWEIGHT, MWV, nullptr, 0)                                          \
    QX_PROPERTY_ARRAY(M, QX_POS_SMALL, EFF1, "Liquid 1 component efficiency") \
    QX_PROPERTY_ARRAY(M, QX_POS_SMALL, EFF2, "Liquid 2 component efficiency") \
    QX_PROPERTY_ARRAY(M, QX_MOLEFRACTION, YIN, nullptr)                       \
    QX_PROPERTY_ARRAY(M, QX_NOTYPE, RESID, nullptr)                           \
    M(QX_STRINGSET, POLYMER, nullptr, 0)                                      \
    QX_PROPERTY_ARRAY(M, QX_K_VALUE, K1, nullptr)                             \
    QX_PROPERTY_ARRAY(M, QX_K_VALUE, K2, nullptr)                             \
    QX_PROPERTY_ARRAY(M, QX_K_VALUE, KPC, nullptr)                            \
    M(QX_DENS_MASS_LIQ, RHOML2, nullptr, 0)                                   \
    M(QX_NOTYPE, LOCK1, nullptr, 0)                                           \
    M(QX_NOTYPE, LOCK2, nullptr, 0)                                           \
    M(QX_PHASEFACTOR, VFACTOR, nullptr, 0)                                    \
    M(QX_PHASEFACTOR, L1FACTOR, nullptr, 0)                                   \
    M(QX_PHASEFACTOR, L2FACTOR, nullptr, 0)                                   \
    M(QX_PHASEFACTOR, PFACTOR, nullptr, 0)                                    \
    M(QX_NOTYPE, ZFACTOR, nullptr, 0)                                         \
    M(QX_NOTYPE, DSID, nullptr, 0)                                            \
    M(QX_STRINGSET, SEGMENTS, nullptr, 0)                                     \
    M(QX_TMOM_MASS, TMOMC, nullptr, 0)

// The statements (tessel/frame/statements.h) in the flash's order, each in its own group but the
// two fits, which share one, and the two equilibria likewise: the calls with their call sites under
// the names the programs know them by, the equations under theirs or by number.
#define QX_PROPS_FLASH4_STATEMENTS(S, IF)                                                        \
    S(PhaseFractions, .group = 1, .name = "Phase_fractions")                                     \
    S(Closure1, .group = 2, .name = "Equilibrium3")                                              \
    S(Closure2, .group = 3, .name = "Equilibrium4")                                              \
    S(FactorL1, .group = 4, .site = 184472096, .mode = 20, .name = "Equilibrium5")               \
    S(FactorL2, .group = 5, .site = 184472208, .mode = 20, .name = "Equilibrium6")               \
    S(FactorV, .group = 6, .site = 184472320, .mode = 20, .name = "Equilibrium7")                \
    S(FactorsFixed, .group = 7, .name = "Equilibrium8")                                          \
    S(Fit, .group = 8, .site = 184048208, .torn = 1, .mode = 25, .name = "Loc_flash3_par")       \
    S(FitDamped, .group = 8, .site = 184047984, .torn = 1, .mode = 25, .name = "Loc_flash3_par") \
    S(Stage1, .group = 9, .site = 184472768, .name = "Loc_Equilibrium1a")                        \
    S(Stage2, .group = 9, .site = 184472880, .name = "Loc_Equilibrium2a")                        \
    S(NoPolymerY, 12, 10)                                                                        \
    S(NoPolymerX1, 13, 11)                                                                       \
    S(NoPolymerX2, 14, 12)                                                                       \
    S(EnthalpyV, .group = 13, .site = 184473328, .name = "Loc_enth_mol_vap")                     \
    S(DensityV, .group = 14, .site = 184473440, .name = "Loc_dens_mol_vap")                      \
    S(EnthalpyL1, .group = 15, .site = 184473552, .name = "Loc_enth_mol_liq1")                   \
    S(MassDensityL1, .group = 16, .site = 184473664, .name = "Loc_dens_mass_liq1")               \
    S(WeightL1, .group = 17, .site = 184473776, .name = "Loc_MW_liq1")                           \
    S(EnthalpyL2, .group = 18, .site = 184473888, .name = "Loc_enth_mol_liq2")                   \
    S(MassDensityL2, .group = 19, .site = 184474000, .name = "Loc_dens_mass_liq2")               \
    S(WeightL2, .group = 20, .site = 184474112, .name = "Loc_MW_liq2")                           \
    S(MolarDensityL2, .group = 21, .name = "Loc_mole_dens_liq2")                                 \
    S(WeightV, .group = 22, .site = 184474336, .name = "Loc_MW_vap")                             \
    S(KValues1, .group = 23, .site = 184474448, .name = "Loc_kvalues1")                          \
    S(KValues2, .group = 24, .site = 184474560, .name = "Loc_kvalues2")                          \
    S(EnthalpyP, .group = 25, .site = 184045520, .name = "hlp_pr")                               \
    S(WeightP, .group = 26, .site = 184474784, .name = "Mwp_pr")                                 \
    S(PolymerSum, 29, 27)                                                                        \
    S(Partition, 30, 28)                                                                         \
    S(Activity, 31, 29)

// Entries come in two shapes: named fields, or bare numbers giving the statement's number and then
// its group. The bare numbers here equal the place in the list: NoPolymerY is twelfth and has
// number 12, but group 10, because Fit with FitDamped and Stage1 with Stage2 each share a group.
// That is how 31 statements fill 29 groups, ending with Activity at 31 and 29. An entry inserted
// higher up moves the numbered ones below it out of step unless they are raised too. Fit and
// FitDamped also share a name, so only the identifier and the call site tell them apart.
QX_STATEMENT_TABLE(QX_PROPS_FLASH4_STATEMENTS)
class TESSEL_API QX_PROPS_FLASH4 : public QX_GENERICMODEL {
    // The base named here has to agree with the one in the class head. No data member is declared
    // outside the list, so adding one means adding an entry there, with a backslash on each line
    // but the last.
    QX_CONTAINER(QX_PROPS_FLASH4, QX_GENERICMODEL, QX_PROPS_FLASH4_MEMBERS)
    QX_STATEMENTS(QX_PROPS_FLASH4_STATEMENTS)

public:
    // Sums of the enclosing model's vapour (ED2E0, ED8E0), first-liquid (EDEA0), second-liquid
    // (EE720) and polymer-phase (F02E0) mole fractions over the components; NaN, with the error
    // kept, while a reference is unlinked.
    double Sigma000000000AFED2E0();
    double Sigma000000000AFED8E0();
    // NaN compares false with any number, so neither a test for a sum above zero nor one for zero
    // or below catches an unlinked reference; test for NaN itself. The liquid-liquid split on an
    // enclosing model returns 0 in that case, so a check written for one model does not work for
    // the other.
    double Sigma000000000AFEDEA0();
    double Sigma000000000AFEE720();
    // A plain sum, not a normalised one: fractions of 0.5 and 0.25 give 0.75, which shows that the
    // phase's composition does not close. It covers the mole fractions XP, not the mass fractions
    // held beside them.
    double Sigma000000000AFF02E0();

private:
    void Globals(tessel::frame::Assigner& a);
    void IndexSets(tessel::frame::Assigner& a);
    // Returns nothing, as do its neighbours, so its results can reach the model only through the
    // assigner or the model's state, and a caller has no status to test.
    void Assignments(tessel::frame::Assigner& a);
    // Takes an equation writer where the three methods above take an assigner, so equations and
    // assigned values go through separate objects.
    void Equations(tessel::frame::EquationWriter& e);
};
