// The liquid-water split: a liquid of given temperature, pressure, composition and enthalpy divided
// into an organic liquid and a free-water liquid that holds only the component the simulation
// global WATERID names, water shared between them by the water K-value times an efficiency, with
// each liquid's enthalpy, densities and molar weight from rigorous, local or polymer property
// calls. The variant with references writes the same statements on an enclosing model's state.
#pragma once
#include "tessel/properties/common.h"

#define QX_LIQUIDWATER_OPTIONS(M)                                           \
    M(QX_PROPERTYMODE, PROPMODE, "Physical property calculation method", 0) \
    M(QX_FLASHMODE, FLASHBASIS, "Basis for solving flash", 0)               \
    M(QX_FLASHSMOOTHTOL, FLASHSMOOTHTOL, "Tolerance for SmoothEquation Flash", 0)

// What both own from the liquid densities on.
#define QX_LIQUIDWATER_TAIL(M)                                \
    M(QX_DENS_MOL_LIQ, RHOL1, nullptr, 0)                     \
    M(QX_DENS_MOL_LIQ, RHOL2, nullptr, 0)                     \
    M(QX_MOLWEIGHT, MWL1, nullptr, 0)                         \
    M(QX_MOLWEIGHT, MWL2, nullptr, 0)                         \
    M(QX_POS_SMALL, EFF, "Water equilibrium efficiency", 0)   \
    M(QX_K_VALUE, KLW, nullptr, 0)                            \
    M(QX_DENS_MASS_LIQ, RHOML1, nullptr, 0)                   \
    M(QX_DENS_MASS_LIQ, RHOML2, nullptr, 0)                   \
    M(QX_PHASEFACTOR, L1FACTOR, nullptr, 0)                   \
    M(QX_PHASEFACTOR, L2FACTOR, nullptr, 0)                   \
    M(QX_NOTYPE, ZFACTOR, nullptr, 0)                         \
    M(QX_NOTYPE, DSID, nullptr, 0)                            \
    QX_PROPERTY_POLYMER(M)

// The state of a liquid split into two liquids, on a model of its own.
#define QX_TWO_LIQUIDS_STATE(M)         \
    M(QX_TEMPERATURE, T, nullptr, 0)    \
    M(QX_PRESSURE, P, nullptr, 0)       \
    QX_PROPERTY_COMPOSITION(M, X1)      \
    QX_PROPERTY_COMPOSITION(M, X2)      \
    QX_PROPERTY_COMPOSITION(M, Z)       \
    M(QX_FRACTION, LF1, nullptr, 0)     \
    M(QX_FRACTION, LF2, nullptr, 0)     \
    M(QX_ENTH_MOL, H, nullptr, 0)       \
    M(QX_ENTH_MOL_LIQ, HL1, nullptr, 0) \
    M(QX_ENTH_MOL_LIQ, HL2, nullptr, 0)

#define QX_PROPS_LWE_MEMBERS(M) \
    QX_SMOOTHING_GLOBALS(M)     \
    QX_WATER_GLOBALS(M)         \
    QX_LIQUIDWATER_OPTIONS(M)   \
    QX_TWO_LIQUIDS_STATE(M)     \
    QX_LIQUIDWATER_TAIL(M)

// The state of the two liquids is the enclosing model's.
#define QX_PROPS_LWE_EXT_MEMBERS(M)                                                      \
    QX_SMOOTHING_GLOBALS(M)                                                                  \
    QX_WATER_GLOBALS(M)                                                                  \
    QX_TWO_LIQUIDS_REFERENCES(M)                                                         \
    QX_LIQUIDWATER_OPTIONS(M)                                                            \
    QX_PROPERTY_COMPOSITION(M, Z)                                                        \
    M(QX_ENTH_MOL, H, nullptr, 0)                                                        \
    QX_LIQUIDWATER_TAIL(M)

// The equations both liquid splits write (two_liquids.h): the balances in groups B to B + 2, the
// factors' balance in X and their existence in X + 1.
#define QX_PROPS_TWO_LIQUIDS_EQUATIONS(S, B, X)                  \
    S(Composition, .group = B, .name = "Comp_constraint")        \
    S(Enthalpy, .group = B + 1, .name = "Enth_constraint")       \
    S(PhaseFractions, .group = B + 2, .name = "Phase_fractions") \
    S(FactorBalance, .group = X, .name = "Equilibrium2")         \
    S(Smoothed1, .group = X + 1, .name = "Equilibrium3")         \
    S(Smoothed2, .group = X + 1, .name = "Equilibrium4")         \
    S(FactorsFixed, .group = X + 1, .name = "Equilibrium5")

// The liquid-water split's own equations, under their names (the free water's weight by number).
#define QX_PROPS_LWE_EQUATIONS(S)                                 \
    S(WaterWeight, 1, 1)                                          \
    QX_PROPS_TWO_LIQUIDS_EQUATIONS(S, 2, 6)                       \
    S(Equilibrium, .group = 5, .name = "Equilibrium1")            \
    S(NoWater, .group = 8, .name = "FW_constraint")               \
    S(RigMolarDensity1, .group = 9, .name = "Rig_mole_dens_liq1") \
    S(RigMolarDensity2, .group = 9, .name = "Rig_mole_dens_liq2") \
    S(LocMolarDensity1, .group = 9, .name = "Loc_mole_dens_liq1") \
    S(LocMolarDensity2, .group = 9, .name = "Loc_mole_dens_liq2")

// The statements (tessel/frame/statements.h): those equations and the property and phase-factor
// calls, each with its call site, under the names the programs know them by; the polymer calls by
// number.
#define QX_PROPS_LWE_STATEMENTS(S, IF)                                                           \
    QX_PROPS_LWE_EQUATIONS(S)                                                                    \
    S(Factor1, .group = 7, .site = 184135456, .mode = 20, .name = "Equilibrium3")                \
    S(Factor2, .group = 7, .site = 184138480, .mode = 20, .name = "Equilibrium4")                \
    S(EnthalpyWater, .group = 9, .site = 184135568, .name = "Rig_enth_mol_liq2")                 \
    S(DensityWater, .group = 9, .site = 184141168, .name = "Rig_dens_mol_liq2")                  \
    S(Weight, .group = 9, .site = 184135792, .name = "Rig_molweight1")                           \
    S(Enthalpy1, .group = 9, .site = 184141392, .name = "Rig_enth_mol_liq1")                     \
    S(Density1, .group = 9, .site = 184141616, .name = "Rig_dens_mol_liq1")                      \
    S(Klw, .group = 9, .site = 184140720, .name = "Rig_klwvalues")                               \
    S(EnthalpyPolymer, 21, 9, 184138704)                                                         \
    S(DensityPolymer, 22, 9, 184137360)                                                          \
    S(KlwPolymer, 23, 9, 184141504)                                                              \
    S(Fit, .group = 9, .site = 184138928, .torn = 1, .mode = 10, .name = "Loc_lwe_par")          \
    S(EnthalpyLocal1, .group = 9, .site = 184139264, .name = "Loc_enth_mol_liq1")                \
    S(MassDensityLocal1, .group = 9, .site = 184141840, .name = "Loc_dens_mass_liq1")            \
    S(WeightLocal1, .group = 9, .site = 184141952, .name = "Loc_molewt_liq1")                    \
    S(EnthalpyLocal2, .group = 9, .site = 184139376, .name = "Loc_enth_mol_liq2")                \
    S(MassDensityLocal2, .group = 9, .site = 184134896, .name = "Loc_dens_mass_liq2")            \
    S(KlwLocal, .group = 9, .site = 184135232, .name = "Loc_klwvalues")

#define QX_PROPS_LWE_EXT_STATEMENTS(S, IF)                                                       \
    QX_PROPS_LWE_EQUATIONS(S)                                                                    \
    S(Factor1, .group = 7, .site = 184147776, .mode = 20, .name = "Equilibrium3")                \
    S(Factor2, .group = 7, .site = 184144976, .mode = 20, .name = "Equilibrium4")                \
    S(EnthalpyWater, .group = 9, .site = 184142064, .name = "Rig_enth_mol_liq2")                 \
    S(DensityWater, .group = 9, .site = 184145088, .name = "Rig_dens_mol_liq2")                  \
    S(Weight, .group = 9, .site = 184146432, .name = "Rig_molweight1")                           \
    S(Enthalpy1, .group = 9, .site = 184147104, .name = "Rig_enth_mol_liq1")                     \
    S(Density1, .group = 9, .site = 184145200, .name = "Rig_dens_mol_liq1")                      \
    S(Klw, .group = 9, .site = 184142848, .name = "Rig_klwvalues")                               \
    S(EnthalpyPolymer, 21, 9, 184146880)                                                         \
    S(DensityPolymer, 22, 9, 184146992)                                                          \
    S(KlwPolymer, 23, 9, 184147552)                                                              \
    S(Fit, .group = 9, .site = 184147664, .torn = 1, .mode = 10, .name = "Loc_lwe_par")          \
    S(EnthalpyLocal1, .group = 9, .site = 184143968, .name = "Loc_enth_mol_liq1")                \
    S(MassDensityLocal1, .group = 9, .site = 184142176, .name = "Loc_dens_mass_liq1")            \
    S(WeightLocal1, .group = 9, .site = 184142400, .name = "Loc_molewt_liq1")                    \
    S(EnthalpyLocal2, .group = 9, .site = 184142512, .name = "Loc_enth_mol_liq2")                \
    S(MassDensityLocal2, .group = 9, .site = 184145424, .name = "Loc_dens_mass_liq2")            \
    S(KlwLocal, .group = 9, .site = 184144528, .name = "Loc_klwvalues")

QX_STATEMENT_TABLE(QX_PROPS_LWE_STATEMENTS)
class TESSEL_API QX_PROPS_LWE : public QX_GENERICMODEL {
    QX_CONTAINER(QX_PROPS_LWE, QX_GENERICMODEL, QX_PROPS_LWE_MEMBERS)
    QX_STATEMENTS(QX_PROPS_LWE_STATEMENTS)

public:
    // Sums of the current first-liquid (7AA0) and free-water (7CE0) mole fractions.
    double Sigma000000000AFF7AA0();
    double Sigma000000000AFF7CE0();

private:
    void Assignments(tessel::frame::Assigner& a);
    void Equations(tessel::frame::EquationWriter& e);
};

QX_STATEMENT_TABLE(QX_PROPS_LWE_EXT_STATEMENTS)
class TESSEL_API QX_PROPS_LWE_EXT : public QX_GENERICMODEL {
    QX_CONTAINER(QX_PROPS_LWE_EXT, QX_GENERICMODEL, QX_PROPS_LWE_EXT_MEMBERS)
    QX_STATEMENTS(QX_PROPS_LWE_EXT_STATEMENTS)

public:
    // The same sums over the enclosing model's X1 (A660) and X2 (AAE0); 0 while unlinked.
    double Sigma000000000AFFA660();
    double Sigma000000000AFFAAE0();

private:
    void Assignments(tessel::frame::Assigner& a);
    void Equations(tessel::frame::EquationWriter& e);
};
