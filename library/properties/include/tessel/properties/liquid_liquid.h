// The liquid-liquid split: a liquid divided into two liquids by per-component K-values on a mole,
// mass or standard-volume basis, the K-values from the property routines, a local model or a
// correlation in temperature, with a stability check that can lock either liquid, and each liquid's
// enthalpy, densities and molar weight. The variant with references writes the same statements on
// an enclosing model's state.
#pragma once
#include "tessel/properties/liquid_water.h"

// Builds two models of a liquid-liquid split from shared macro lists, one holding the state of
// both liquids and one referring to it in an enclosing model. The globals, the closing part of the
// members and the equations are common to both, while the state, the suffix of two option types
// and the call sites differ. Each statement list is read by a table ahead of its class and again
// inside the class. The public sums give each liquid's total of mole fraction, mass and standard
// volume, the totals needed to turn fractions on one basis into another.
#define QX_LIQUIDLIQUID_GLOBALS(M)                                                                                     \
    M(QX_Global<QX_REALPARAMETER>, C_TO_K, nullptr, 0)                                                                 \
    QX_SMOOTHING_GLOBALS(M)                                                                                            \
    M(QX_Global<QX_ONOFF>, GLOBALLLSTABILITYCHECK, "Check for liquid-liquid stability - requires tearing = Update", 0) \
    QX_PROPERTY_GLOBALS(M)

// The options; each type has option types of its own, named after it.
#define QX_LIQUIDLIQUID_OPTIONS(M, TYPE)                                                                               \
    QX_LIQUIDWATER_OPTIONS(M)                                                                                          \
    M(QX_ONOFF, LLSTABILITYCHECK, "Check for liquid-liquid stability", 0)                                              \
    M(QX_KLLSPECTYPE_##TYPE, KLLSPEC, "KLL calculation option", 0)                                                     \
    M(QX_KLLBASISTYPE_##TYPE, KLLBASIS, "KLL basis", 0)                                                                \
    M(QX_STRINGSET, KEYCOMPS, "Key components", 0)                                                                     \
    M(QX_ARRAY_S<QX_STRINGPARAMETER QX_COMMA QX_STRINGPARAMETER>, KEYCOMPSA, nullptr, 0,                               \
      QX_IndexedBy1(QX_KEYCOMPSA_SET1, KEYCOMPSA.SetDim(QX_KEYCOMPSA_SET1)))                                           \
    M(QX_STRINGSET, QX_KEYCOMPSA_SET1, nullptr, 0, QX_IndexSetOption)                                                  \
    M(QX_LIQIDMETHODPARAM, LIQIDMETHOD, "Liquid phase identification method", 0)

// What both own from the liquid densities on.
#define QX_LIQUIDLIQUID_TAIL(M)                                                                                        \
    M(QX_DENS_MOL_LIQ, RHOL1, nullptr, 0)                                                                              \
    M(QX_DENS_MOL_LIQ, RHOL2, nullptr, 0)                                                                              \
    M(QX_MOLWEIGHT, MWL1, nullptr, 0)                                                                                  \
    M(QX_MOLWEIGHT, MWL2, nullptr, 0)                                                                                  \
    QX_PROPERTY_ARRAY(M, QX_POS_SMALL, EFF, "Component equilibrium efficiency")                                        \
    QX_PROPERTY_ARRAY(M, QX_NOTYPE, KLL_A, "First polynominal coefficient")                                            \
    QX_PROPERTY_ARRAY(M, QX_NOTYPE, KLL_B, "Second polynominal coefficient")                                           \
    QX_PROPERTY_ARRAY(M, QX_NOTYPE, KLL_C, "Third polynominal coefficient")                                            \
    QX_PROPERTY_ARRAY(M, QX_NOTYPE, KLL_D, "Fourth polynominal coefficient")                                           \
    QX_PROPERTY_ARRAY(M, QX_K_VALUE, K, nullptr)                                                                       \
    M(QX_DENS_MASS_LIQ, RHOML1, nullptr, 0)                                                                            \
    M(QX_DENS_MASS_LIQ, RHOML2, nullptr, 0)                                                                            \
    M(QX_NOTYPE, LOCK1, nullptr, 0)                                                                                    \
    M(QX_NOTYPE, LOCK2, nullptr, 0)                                                                                    \
    M(QX_PHASEFACTOR, L1FACTOR, nullptr, 0)                                                                            \
    M(QX_PHASEFACTOR, L2FACTOR, nullptr, 0)                                                                            \
    M(QX_NOTYPE, ZFACTOR, nullptr, 0)                                                                                  \
    M(QX_NOTYPE, DSID, nullptr, 0)                                                                                     \
    QX_PROPERTY_ARRAY(M, QX_MOLWEIGHT, MWC, "Component molar weight")                                                  \
    QX_PROPERTY_ARRAY(M, QX_VOL_MOL_LIQ, VLSTDC, "Component std. liq. volume")                                         \
    QX_PROPERTY_POLYMER(M)

// The second argument of the options is pasted onto two type names, so PROPS_LLE gives
// QX_KLLSPECTYPE_PROPS_LLE and QX_KLLBASISTYPE_PROPS_LLE, and a further user of the options would
// need both types under its own suffix. QX_TWO_LIQUIDS_STATE already contains Z and H; the list
// for the enclosing model leaves that state out and has to add these two itself, so both models
// own them. The liquid densities, molar weights, K-values and phase factors come from the tail and
// are owned in both models as well.
#define QX_PROPS_LLE_MEMBERS(M)           \
    QX_LIQUIDLIQUID_GLOBALS(M)            \
    QX_LIQUIDLIQUID_OPTIONS(M, PROPS_LLE) \
    QX_TWO_LIQUIDS_STATE(M)               \
    QX_LIQUIDLIQUID_TAIL(M)

// The state of the two liquids is the enclosing model's.
#define QX_PROPS_LLE_EXT_MEMBERS(M)               \
    QX_LIQUIDLIQUID_GLOBALS(M)                    \
    QX_TWO_LIQUIDS_REFERENCES(M)                  \
    QX_LIQUIDLIQUID_OPTIONS(M, PROPS_LLE_EXT)     \
    QX_PROPERTY_COMPOSITION(M, Z)                 \
    M(QX_ENTH_MOL, H, nullptr, 0)                 \
    QX_LIQUIDLIQUID_TAIL(M)

// The liquid-liquid split's own equations, under their names (the locks held by number).
#define QX_PROPS_LLE_EQUATIONS(S)                                 \
    QX_PROPS_TWO_LIQUIDS_EQUATIONS(S, 1, 5)                       \
    S(Equilibrium, .group = 4, .name = "Equilibrium1")            \
    S(KllCorrelation, .group = 7, .name = "Poly_kllvalues")       \
    S(Unlocked1, 14, 7)                                           \
    S(Unlocked2, 15, 7)                                           \
    S(RigMolarDensity1, .group = 7, .name = "Rig_mole_dens_liq1") \
    S(RigMolarDensity2, .group = 7, .name = "Rig_mole_dens_liq2") \
    S(LocMolarDensity1, .group = 7, .name = "Loc_mole_dens_liq1") \
    S(LocMolarDensity2, .group = 7, .name = "Loc_mole_dens_liq2")

// The statements (tessel/frame/statements.h): those equations and the property and phase-factor
// calls, each with its call site, under the names the programs know them by; the polymer calls by
// number.
#define QX_PROPS_LLE_STATEMENTS(S, IF)                                                           \
    QX_PROPS_LLE_EQUATIONS(S)                                                                    \
    S(Factor1, .group = 6, .site = 184208016, .mode = 20, .name = "Equilibrium3")                \
    S(Factor2, .group = 6, .site = 184208128, .mode = 20, .name = "Equilibrium4")                \
    S(Stability, .group = 7, .site = 184013824, .torn = 1, .mode = 20, .name = "Loc_lle_par")    \
    S(Weight1, .group = 7, .site = 184208352, .name = "Rig_molweight1")                          \
    S(Weight2, .group = 7, .site = 184208464, .name = "Rig_molweight2")                          \
    S(Enthalpy1, .group = 7, .site = 184015168, .name = "Rig_enth_mol_liq1")                     \
    S(Density1, .group = 7, .site = 184208688, .name = "Rig_dens_mol_liq1")                      \
    S(Enthalpy2, .group = 7, .site = 184018080, .name = "Rig_enth_mol_liq2")                     \
    S(Density2, .group = 7, .site = 184208912, .name = "Rig_dens_mol_liq2")                      \
    S(Kll, .group = 7, .site = 184019536, .name = "Rig_kllvalues")                               \
    S(KllPolymer, 26, 7, 184013488)                                                              \
    S(EnthalpyPolymer1, 27, 7, 184014720)                                                        \
    S(DensityPolymer1, 28, 7, 184209360)                                                         \
    S(EnthalpyPolymer2, 29, 7, 184015728)                                                        \
    S(DensityPolymer2, 30, 7, 184209584)                                                         \
    S(Fit, .group = 7, .site = 184013600, .torn = 1, .mode = 20, .name = "Loc_lle_par")          \
    S(EnthalpyLocal1, .group = 7, .site = 184209808, .name = "Loc_enth_mol_liq1")                \
    S(MassDensityLocal1, .group = 7, .site = 184209920, .name = "Loc_dens_mass_liq1")            \
    S(WeightLocal1, .group = 7, .site = 184210032, .name = "Loc_molewt_liq1")                    \
    S(EnthalpyLocal2, .group = 7, .site = 184210144, .name = "Loc_enth_mol_liq2")                \
    S(MassDensityLocal2, .group = 7, .site = 184210256, .name = "Loc_dens_mass_liq2")            \
    S(WeightLocal2, .group = 7, .site = 184210368, .name = "Loc_molewt_liq2")                    \
    S(KllLocal, .group = 7, .site = 184210480, .name = "Loc_kllvalues")                          \
    S(KllRigorousLocal, .group = 7, .site = 184018192, .name = "Rig_kllvalues")

// Repeats the list above entry for entry, with the same identifiers, numbers, groups, modes and
// names; only the call sites differ. A call added to one list belongs at the same place in the
// other with a site of its own, as Factor1 has 184208016 there and 184021104 here. In the short
// form the last number is the site: KllPolymer has number 26, group 7 and site 184025584. The
// equations carry no site, which is why one list can serve both models.
#define QX_PROPS_LLE_EXT_STATEMENTS(S, IF)                                                       \
    QX_PROPS_LLE_EQUATIONS(S)                                                                    \
    S(Factor1, .group = 6, .site = 184021104, .mode = 20, .name = "Equilibrium3")                \
    S(Factor2, .group = 6, .site = 184027152, .mode = 20, .name = "Equilibrium4")                \
    S(Stability, .group = 7, .site = 184020544, .torn = 1, .mode = 20, .name = "Loc_lle_par")    \
    S(Weight1, .group = 7, .site = 184020432, .name = "Rig_molweight1")                          \
    S(Weight2, .group = 7, .site = 184024688, .name = "Rig_molweight2")                          \
    S(Enthalpy1, .group = 7, .site = 184025360, .name = "Rig_enth_mol_liq1")                     \
    S(Density1, .group = 7, .site = 184026704, .name = "Rig_dens_mol_liq1")                      \
    S(Enthalpy2, .group = 7, .site = 184026256, .name = "Rig_enth_mol_liq2")                     \
    S(Density2, .group = 7, .site = 184021216, .name = "Rig_dens_mol_liq2")                      \
    S(Kll, .group = 7, .site = 184021776, .name = "Rig_kllvalues")                               \
    S(KllPolymer, 26, 7, 184025584)                                                              \
    S(EnthalpyPolymer1, 27, 7, 184026368)                                                        \
    S(DensityPolymer1, 28, 7, 184026480)                                                         \
    S(EnthalpyPolymer2, 29, 7, 184026592)                                                        \
    S(DensityPolymer2, 30, 7, 184021888)                                                         \
    S(Fit, .group = 7, .site = 184022112, .torn = 1, .mode = 20, .name = "Loc_lle_par")          \
    S(EnthalpyLocal1, .group = 7, .site = 184022336, .name = "Loc_enth_mol_liq1")                \
    S(MassDensityLocal1, .group = 7, .site = 184030512, .name = "Loc_dens_mass_liq1")            \
    S(WeightLocal1, .group = 7, .site = 184033984, .name = "Loc_molewt_liq1")                    \
    S(EnthalpyLocal2, .group = 7, .site = 184034096, .name = "Loc_enth_mol_liq2")                \
    S(MassDensityLocal2, .group = 7, .site = 184029504, .name = "Loc_dens_mass_liq2")            \
    S(WeightLocal2, .group = 7, .site = 184031184, .name = "Loc_molewt_liq2")                    \
    S(KllLocal, .group = 7, .site = 184031856, .name = "Loc_kllvalues")                          \
    S(KllRigorousLocal, .group = 7, .site = 184030960, .name = "Rig_kllvalues")

// The shared equations are expanded with B = 1 and X = 5, so Composition, Enthalpy and
// PhaseFractions take groups 1 to 3, FactorBalance 5, and the smoothed and fixed factor equations
// 6, where Factor1 and Factor2 join them. Equilibrium fills the gap at 4 and the rest share 7.
// Unlocked1 and Unlocked2 are numbered 14 and 15 though they stand tenth and eleventh, so a number
// is not a place in the list. Names repeat as well: Smoothed1 and Factor1 are both Equilibrium3,
// Stability and Fit both Loc_lle_par, so a name alone does not identify a statement.
QX_STATEMENT_TABLE(QX_PROPS_LLE_STATEMENTS)
class TESSEL_API QX_PROPS_LLE : public QX_GENERICMODEL {
    // KEYCOMPSA takes its dimension from QX_KEYCOMPSA_SET1, which the list names one entry later,
    // so the array's extent follows that set and not a fixed count.
    QX_CONTAINER(QX_PROPS_LLE, QX_GENERICMODEL, QX_PROPS_LLE_MEMBERS)
    QX_STATEMENTS(QX_PROPS_LLE_STATEMENTS)

public:
    // Sums over the components of X1 MWC (D1E0), X2 MWC (E3E0), X1 VLSTDC (E4A0), X2 VLSTDC (E8E0),
    // X2 (FA20) and X1 (0060); the iterator is not used.
    double Sigma000000000AFFD1E0(QX_StringSetIter&);
    // When X2 adds up to 1 this is the second liquid's mean molar weight: fractions 0.25 and 0.75
    // with weights 20 and 40 give 5 + 30 = 35. A component's mass fraction is its own product over
    // the sum, here 5 / 35 = 0.143 and 30 / 35 = 0.857. The total is the same whichever component
    // the iterator stands at.
    double Sigma000000000AFFE3E0(QX_StringSetIter&);
    double Sigma000000000AFFE4A0(QX_StringSetIter&);
    // The same pattern with volumes: fractions of 0.5 each and volumes 0.1 and 0.3 give 0.2, so
    // the volume fractions are 0.25 and 0.75. Such a division has no meaning while the sum is
    // zero, for example with volumes of zero.
    double Sigma000000000AFFE8E0(QX_StringSetIter&);
    double Sigma000000000AFFFA20();
    // The first liquid comes last here, although its weighted sums stand ahead of the second
    // liquid's, so tell the two plain sums apart by name and not by order.
    double Sigma000000000B000060();

private:
    void Globals(tessel::frame::Assigner& a);
    void IndexSets(tessel::frame::Assigner& a);
    void Assignments(tessel::frame::Assigner& a);
    void Equations(tessel::frame::EquationWriter& e);
};

// This model depends on its links, so its sums have to cover two cases that do not arise where X1
// and X2 are the model's own members: a reference without a target, and an enclosing model without
// one of the components. Its KLLSPEC and KLLBASIS have types of their own, so they are not
// declared with the same types as in the model above.
QX_STATEMENT_TABLE(QX_PROPS_LLE_EXT_STATEMENTS)
class TESSEL_API QX_PROPS_LLE_EXT : public QX_GENERICMODEL {
    // RHOL1, MWL1 and the other members of the tail stay in this model although the liquids' state
    // lies outside it. Code that needs a density and a mole fraction of the same liquid therefore
    // reads them from two different models.
    QX_CONTAINER(QX_PROPS_LLE_EXT, QX_GENERICMODEL, QX_PROPS_LLE_EXT_MEMBERS)
    QX_STATEMENTS(QX_PROPS_LLE_EXT_STATEMENTS)

public:
    // The same sums over the enclosing model's X1 MWC (2160), X1 VLSTDC (3220), X2 MWC (33E0), X2 (4420),
    // X2 VLSTDC (4B60) and X1 (4EE0); 0 while unlinked, NaN where the enclosing model lacks a component.
    double Sigma000000000AFE2160(QX_StringSetIter&);
    // The order differs from the model above: the sum of X1 with VLSTDC is second here and third
    // there. Match the functions by what they add up, not by position.
    double Sigma000000000AFE3220(QX_StringSetIter&);
    double Sigma000000000AFE33E0(QX_StringSetIter&);
    // Zero can mean either that the link is missing or that the fractions really add up to 0, so
    // rule it out before dividing by the sum. NaN marks a different case, and since it carries
    // through addition, one component lacking in the enclosing model is enough to lose the whole
    // total.
    double Sigma000000000AFE4420();
    double Sigma000000000AFE4B60(QX_StringSetIter&);
    // With fractions 0.6 and 0.4 the result is 1; without a link it is 0; with the second
    // component lacking in the enclosing model it is NaN and not 0.6.
    double Sigma000000000AFE4EE0();

private:
    void Globals(tessel::frame::Assigner& a);
    void IndexSets(tessel::frame::Assigner& a);
    void Assignments(tessel::frame::Assigner& a);
    // The equations of both models come from QX_PROPS_LLE_EQUATIONS, so an entry added there
    // appears in both at once, and this method and its namesake above have to stay in step.
    void Equations(tessel::frame::EquationWriter& e);
};
