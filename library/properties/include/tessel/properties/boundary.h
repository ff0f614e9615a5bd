// The dew and bubble points of a vapour-liquid mixture: per component Y = K X, the closure of the
// incipient phase, and the calls that give the K-values and both phases' properties, rigorous or
// through a fitted local two-phase model. The two types differ only in which phase closes.
#pragma once
#include "tessel/properties/common.h"

// One list declares the members of both types, so an edit here changes the two together. K is the
// one row written out here with a fifth argument, which sizes it over m_ComponentList. QX_COMMA
// keeps its element types in one macro argument: a bare comma between them would split the row
// into six arguments instead of five. RHOML is on a mass basis and RHOL on a molar one, related
// through MWL: 10 kmol/m3 at 50 kg/kmol is 500 kg/m3.
#define QX_PROPS_BOUNDARY_MEMBERS(M)                                                 \
    QX_PROPERTY_HEAD(M, "Physical property calculation method", X) \
    QX_PROPERTY_COMPOSITION(M, Y)                                                    \
    M(QX_FRACTION, HALF, nullptr, 0)                                                 \
    M(QX_ENTH_MOL_LIQ, HL, nullptr, 0)                                               \
    M(QX_ENTH_MOL_VAP, HV, nullptr, 0)                                               \
    M(QX_DENS_MOL_LIQ, RHOL, nullptr, 0)                                             \
    M(QX_DENS_MOL_VAP, RHOV, nullptr, 0)                                             \
    M(QX_MOLWEIGHT, MWL, nullptr, 0)                                                 \
    M(QX_MOLWEIGHT, MWV, nullptr, 0)                                                 \
    M(QX_ARRAY_S<QX_K_VALUE QX_COMMA QX_K_VALUE>, K, nullptr, 0, QX_SizedBy(K.SetDim(m_ComponentList))) \
    M(QX_DENS_MASS_LIQ, RHOML, nullptr, 0)                                           \
    M(QX_NOTYPE, DSID, nullptr, 0)

// The equations both types write, under their names.
#define QX_PROPS_BOUNDARY_EQUATIONS(S)                          \
    S(Equilibrium, .group = 1, .name = "Equilibrium1")          \
    S(Closure, .group = 2, .name = "Equilibrium2")              \
    S(RigMolarDensity, .group = 3, .name = "Rig_mole_dens_liq") \
    S(LocMolarDensity, .group = 3, .name = "Loc_mole_dens_liq")

// The statements (tessel/frame/statements.h): those equations and the property calls, each with its
// call site, under the names the programs know them by.
#define QX_PROPS_DEW2_STATEMENTS(S, IF)                                                          \
    QX_PROPS_BOUNDARY_EQUATIONS(S)                                                               \
    S(VapourEnthalpy, .group = 3, .site = 184041040, .name = "Rig_enth_mol_vap")                 \
    S(VapourDensity, .group = 3, .site = 184035104, .name = "Rig_dens_mol_vap")                  \
    S(LiquidDensity, .group = 3, .site = 184035440, .name = "Rig_dens_mol_liq")                  \
    S(LiquidEnthalpy, .group = 3, .site = 184039696, .name = "Rig_enth_mol_liq1")                \
    S(KValues, .group = 3, .site = 184038240, .name = "Rig_kvalues")                             \
    S(LiquidWeight, .group = 3, .site = 184037904, .name = "Rig_molweight1")                     \
    S(VapourWeight, .group = 3, .site = 184035328, .name = "Rig_molweight2")                     \
    S(Fit, .group = 3, .site = 184035776, .torn = 1, .mode = 10, .name = "Local_flash2_par")     \
    S(LocVapourEnthalpy, .group = 3, .site = 184038800, .name = "Local_enth_mol_vap")            \
    S(LocVapourDensity, .group = 3, .site = 184036000, .name = "Local_dens_mol_vap")             \
    S(LocLiquidEnthalpy, .group = 3, .site = 184039024, .name = "Local_enth_mol_liq1")           \
    S(LocLiquidMassDensity, .group = 3, .site = 184038688, .name = "Local_dens_mass_liq1")       \
    S(LocLiquidWeight, .group = 3, .site = 184037568, .name = "Local_molewt_liq1")               \
    S(LocVapourWeight, .group = 3, .site = 184036336, .name = "Local_molewt_vap")                \
    S(LocKValues, .group = 3, .site = 184036448, .name = "Local_kvalues1")

// The rows match the dew list in order, group, name and options; only the call sites differ, and
// no site is repeated within or between the two lists. Fit, for example, is 184035776 there and
// 184040816 here, so a row copied across needs its own site. Fit alone is torn and has a mode.
// Keep the fields in the order used here, since C++ wants designated initialisers in declaration
// order.
#define QX_PROPS_BUB2_STATEMENTS(S, IF)                                                          \
    QX_PROPS_BOUNDARY_EQUATIONS(S)                                                               \
    S(VapourEnthalpy, .group = 3, .site = 184040144, .name = "Rig_enth_mol_vap")                 \
    S(VapourDensity, .group = 3, .site = 184035216, .name = "Rig_dens_mol_vap")                  \
    S(LiquidDensity, .group = 3, .site = 184041376, .name = "Rig_dens_mol_liq")                  \
    S(LiquidEnthalpy, .group = 3, .site = 184041600, .name = "Rig_enth_mol_liq1")                \
    S(KValues, .group = 3, .site = 184037792, .name = "Rig_kvalues")                             \
    S(LiquidWeight, .group = 3, .site = 184040368, .name = "Rig_molweight1")                     \
    S(VapourWeight, .group = 3, .site = 184037120, .name = "Rig_molweight2")                     \
    S(Fit, .group = 3, .site = 184040816, .torn = 1, .mode = 10, .name = "Local_flash2_par")     \
    S(LocVapourEnthalpy, .group = 3, .site = 184041264, .name = "Local_enth_mol_vap")            \
    S(LocVapourDensity, .group = 3, .site = 184040704, .name = "Local_dens_mol_vap")             \
    S(LocLiquidEnthalpy, .group = 3, .site = 184038016, .name = "Local_enth_mol_liq1")           \
    S(LocLiquidMassDensity, .group = 3, .site = 184040928, .name = "Local_dens_mass_liq1")       \
    S(LocLiquidWeight, .group = 3, .site = 184040592, .name = "Local_molewt_liq1")               \
    S(LocVapourWeight, .group = 3, .site = 184038464, .name = "Local_molewt_vap")                \
    S(LocKValues, .group = 3, .site = 184038576, .name = "Local_kvalues1")

// The dew point has the liquid as its incipient phase, so the closure sums X = Y / K. With Y of
// 0.5 and 0.5 and K of 2 and 0.5 the sum is 0.25 + 1 = 1.25, which is not a dew point; with K of
// 2.5 and 0.625 it is 0.2 + 0.8 = 1. The table and QX_STATEMENTS in the class must be given the
// same list.
QX_STATEMENT_TABLE(QX_PROPS_DEW2_STATEMENTS)
class TESSEL_API QX_PROPS_DEW2 : public QX_GENERICMODEL {
    // The members come from the list shared with QX_PROPS_BUB2, while the statements come from
    // this type's own list, because the call sites are its own.
    QX_CONTAINER(QX_PROPS_DEW2, QX_GENERICMODEL, QX_PROPS_BOUNDARY_MEMBERS)
    QX_STATEMENTS(QX_PROPS_DEW2_STATEMENTS)

public:
    // The closure's sum: the current liquid mole fractions over the components.
    double Sigma000000000AFEC720();

private:
    void Assignments(tessel::frame::Assigner& a);
    // Equilibrium holds per component and the closure once, so three components give 3 + 1 = 4
    // equations before the density ones.
    void Equations(tessel::frame::EquationWriter& e);
};

QX_STATEMENT_TABLE(QX_PROPS_BUB2_STATEMENTS)
class TESSEL_API QX_PROPS_BUB2 : public QX_GENERICMODEL {
    QX_CONTAINER(QX_PROPS_BUB2, QX_GENERICMODEL, QX_PROPS_BOUNDARY_MEMBERS)
    QX_STATEMENTS(QX_PROPS_BUB2_STATEMENTS)

public:
    // The closure's sum: the current vapour mole fractions over the components.
    double Sigma000000000AFEA5E0();

private:
    void Assignments(tessel::frame::Assigner& a);
    // Uses the same four equation rows as the dew type, so their names alone don't tell the two
    // types apart.
    void Equations(tessel::frame::EquationWriter& e);
};
