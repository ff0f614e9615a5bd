// What the phase property models share: their links to the simulation's property mode and limits,
// the numbered assignments made from them, the choice between rigorous, polymer and local calls, and
// the argument lists of their procedure calls.
#pragma once
#include <cstdint>

#include "stratum.h"
#include "tessel/frame/container.h"
#include "tessel/members/instances.h"
#include "tessel/ports/values.h"
#include "tessel/properties/types.h"

// The five links every property model declares first.
#define QX_PROPERTY_GLOBALS(M)                                                                   \
    M(QX_Global<QX_PROPERTYMODE>, GLOBALPROPMODE, "Global property mode", 0)                      \
    M(QX_Global<QX_REALPARAMETER>, P_MAX, "Pressure upper limit (bar)", 0)                        \
    M(QX_Global<QX_REALPARAMETER>, P_MIN, "Pressure lower limit (bar)", 0)                        \
    M(QX_Global<QX_REALPARAMETER>, T_MAX, "Temperature upper limit (C)", 0)                       \
    M(QX_Global<QX_REALPARAMETER>, T_MIN, "Temperature lower limit (C)", 0)

// The flash basis and smoothing links of the models with phase factors.
#define QX_SMOOTHING_GLOBALS(M)                                                                               \
    M(QX_Global<QX_FLASHMODE>, GLOBALFLASHBASIS, "Global flash calculation method", 0)                    \
    M(QX_Global<QX_FLASHSMOOTHTOL>, GLOBALFLASHSMOOTHTOL, "Global tolerance for SmoothEquation flash", 0)

// The property mode, water and limit links of the models with a free-water phase, in name order.
#define QX_WATER_GLOBALS(M)                                                        \
    M(QX_Global<QX_PROPERTYMODE>, GLOBALPROPMODE, "Global property mode", 0)       \
    M(QX_Global<QX_REALPARAMETER>, MWW, nullptr, 0)                                \
    M(QX_Global<QX_REALPARAMETER>, P_MAX, "Pressure upper limit (bar)", 0)         \
    M(QX_Global<QX_REALPARAMETER>, P_MIN, "Pressure lower limit (bar)", 0)         \
    M(QX_Global<QX_REALPARAMETER>, T_MAX, "Temperature upper limit (C)", 0)        \
    M(QX_Global<QX_REALPARAMETER>, T_MIN, "Temperature lower limit (C)", 0)        \
    M(QX_Global<QX_STRINGPARAMETER>, WATERID, "Water component ID", 0)

// The state of two liquids as references to an enclosing model's, in name order.
#define QX_TWO_LIQUIDS_REFERENCES(M)                                                     \
    M(QX_External<QX_ENTH_MOL_LIQ>, HL1, nullptr, 0)                                     \
    M(QX_External<QX_ENTH_MOL_LIQ>, HL2, nullptr, 0)                                     \
    M(QX_External<QX_FRACTION>, LF1, nullptr, 0)                                         \
    M(QX_External<QX_FRACTION>, LF2, nullptr, 0)                                         \
    M(QX_External<QX_PRESSURE>, P, nullptr, 0)                                           \
    M(QX_External<QX_TEMPERATURE>, T, nullptr, 0)                                        \
    M(QX_External<QX_ARRAY_S<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>>, X1, nullptr, 0) \
    M(QX_External<QX_ARRAY_S<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>>, X2, nullptr, 0)

// The links, the model's own property mode and the state of its phase: what every phase model
// begins with.
#define QX_PROPERTY_HEAD(M, MODE_DESCRIPTION, COMPOSITION)                                       \
    QX_PROPERTY_GLOBALS(M)                                                                       \
    M(QX_PROPERTYMODE, PROPMODE, MODE_DESCRIPTION, 0)                                             \
    M(QX_TEMPERATURE, T, nullptr, 0)                                                              \
    M(QX_PRESSURE, P, nullptr, 0)                                                                 \
    QX_PROPERTY_COMPOSITION(M, COMPOSITION)

// The polymer attributes a model with a polymer form ends its member list with.
#define QX_PROPERTY_POLYMER(M)                                                                   \
    M(QX_YESNO, POLYMERPROP, nullptr, 0)                                                          \
    M(QX_STRINGSET, SEGMENTS, nullptr, 0)                                                         \
    M(QX_ZMOM_MASS, ZMOMC, nullptr, 0)                                                            \
    M(QX_ARRAY_S<QX_SEG_MASS QX_COMMA QX_SEG_MASS>, SFLOWC, nullptr, 0, QX_SizedBy(SFLOWC.SetDim(SEGMENTS))) \
    M(QX_SMOM_MASS, SMOMC, nullptr, 0)

// An array over the model's own component list, and a composition.
#define QX_PROPERTY_ARRAY(M, TYPE, NAME, DESCRIPTION) \
    M(QX_ARRAY_S<TYPE QX_COMMA TYPE>, NAME, DESCRIPTION, 0, QX_SizedBy(NAME.SetDim(m_ComponentList)))
#define QX_PROPERTY_COMPOSITION(M, NAME) QX_PROPERTY_ARRAY(M, QX_MOLEFRACTION, NAME, nullptr)

// The state of a flash with a vapour and two liquids: the split, then the phases' properties.
#define QX_THREE_PHASE_SPLIT(M)             \
    M(QX_TEMPERATURE, T, nullptr, 0)        \
    M(QX_PRESSURE, P, nullptr, 0)           \
    QX_PROPERTY_COMPOSITION(M, X1)          \
    QX_PROPERTY_COMPOSITION(M, X2)          \
    QX_PROPERTY_COMPOSITION(M, Y)           \
    QX_PROPERTY_COMPOSITION(M, Z)           \
    M(QX_LIQFRACTION, LF1, nullptr, 0)      \
    M(QX_LIQFRACTION, LF2, nullptr, 0)      \
    M(QX_VAPFRACTION, VF, nullptr, 0)       \
    M(QX_VAPFRACTION_WIDE, VFR, nullptr, 0)
#define QX_THREE_PHASE_PROPERTIES(M)      \
    M(QX_ENTH_MOL, H, nullptr, 0)         \
    M(QX_ENTH_MOL_LIQ, HL1, nullptr, 0)   \
    M(QX_ENTH_MOL_LIQ, HL2, nullptr, 0)   \
    M(QX_ENTH_MOL_VAP, HV, nullptr, 0)    \
    M(QX_DENS_MOL_LIQ, RHOL1, nullptr, 0) \
    M(QX_DENS_MOL_LIQ, RHOL2, nullptr, 0) \
    M(QX_DENS_MOL_VAP, RHOV, nullptr, 0)  \
    M(QX_MOLWEIGHT, MWL1, nullptr, 0)     \
    M(QX_MOLWEIGHT, MWL2, nullptr, 0)     \
    M(QX_MOLWEIGHT, MWV, nullptr, 0)
#define QX_PROPERTY_THREE_PHASES(M) \
    QX_THREE_PHASE_SPLIT(M)         \
    QX_THREE_PHASE_PROPERTIES(M)

// The equations a two-phase flash writes, rows of its statement table: the split's fractions, then
// in group G the balances, the phase factors' closure and existence, the Murphree stage of the
// polymer form and the liquid's molar density in every mode.
#define QX_PROPS_TWO_PHASE_EQUATIONS(S, G)                        \
    S(PhaseFractions, .group = 1, .name = "Phase_fractions")      \
    S(RequiredVF, .group = 2, .name = "Required_VF")              \
    S(Enthalpy, .group = G, .name = "Enth_constraint")            \
    S(Composition, .group = G, .name = "Comp_constraint")         \
    S(FactorBalance, .group = G, .name = "Equilibrium2")          \
    S(SmoothedL, .group = G, .name = "Equilibrium3")              \
    S(SmoothedV, .group = G, .name = "Equilibrium4")              \
    S(FactorsFixed, .group = G, .name = "Equilibrium5")           \
    S(PolMurphree, .group = G, .name = "Rig_Equilibrium1b")       \
    S(RigMolarDensity, .group = G, .name = "Rig_mole_dens_liq")   \
    S(LocMolarDensity, .group = G, .name = "Loc_mole_dens_liq")   \
    S(ProcMolarDensity, .group = G, .name = "Proc_mole_dens_liq")

// The equations a three-phase flash writes through three_phase.h, rows of its statement table:
// the split's fractions, then in group G the balances (the components' under the name COMPOSITION),
// the phase factors' closures and existence, and each liquid's molar density in every mode.
#define QX_PROPS_THREE_PHASE_EQUATIONS(S, G, COMPOSITION)           \
    S(PhaseFractions, .group = 1, .name = "Phase_fractions")        \
    S(RequiredVF, .group = 2, .name = "Required_VF")                \
    S(Enthalpy, .group = G, .name = "Enth_constraint")              \
    S(Composition, .group = G, .name = COMPOSITION)                 \
    S(Closure1, .group = G, .name = "Equilibrium3")                 \
    S(Closure2, .group = G, .name = "Equilibrium4")                 \
    S(Smoothed1, .group = G, .name = "Equilibrium5")                \
    S(Smoothed2, .group = G, .name = "Equilibrium6")                \
    S(SmoothedV, .group = G, .name = "Equilibrium7")                \
    S(FactorsFixed, .group = G, .name = "Equilibrium8")             \
    S(RigMolarDensity1, .group = G, .name = "Rig_mole_dens_liq1")   \
    S(RigMolarDensity2, .group = G, .name = "Rig_mole_dens_liq2")   \
    S(LocMolarDensity1, .group = G, .name = "Loc_mole_dens_liq1")   \
    S(LocMolarDensity2, .group = G, .name = "Loc_mole_dens_liq2")   \
    S(ProcMolarDensity1, .group = G, .name = "Proc_mole_dens_liq1") \
    S(ProcMolarDensity2, .group = G, .name = "Proc_mole_dens_liq2")

// Those of a flash with a free-water liquid (free_water.h), in group G beyond the split's: the
// free-water constraint, the water's stage equilibrium in each mode and the local K1W.
#define QX_PROPS_FREE_WATER_EQUATIONS(S, G)                           \
    QX_PROPS_THREE_PHASE_EQUATIONS(S, G, "Mole_fractions")            \
    S(NoWater, .group = G, .name = "FW_Constraint")                   \
    S(RigWaterStage, .group = G, .name = "Rig_Equilibrium2a")         \
    S(RigWaterStageMurphree, .group = G, .name = "Rig_Equilibrium2b") \
    S(LocWaterStage, .group = G, .name = "Loc_Equilibrium2a")         \
    S(LocWaterStageMurphree, .group = G, .name = "Loc_Equilibrium2b") \
    S(LocK1W, .group = G, .name = "Loc_K1W")

namespace tessel::properties {

using frame::Assigner;
using frame::EquationWriter;
using frame::Find;
using frame::Is;

// The set of the model's components: the order every component loop follows.
template <class Model>
const QX_SetValue& Components(Model& m, const EquationWriter& e) {
    return e.val(static_cast<QX_STRINGSET&>(m.m_ComponentList));
}
template <class Model>
const QX_SetValue& Components(Model& m) {
    return static_cast<QX_STRINGSET&>(m.m_ComponentList).v();
}

using members::Linked;

// The simulation's defaults for the limits of pressure and temperature, numbers n to n + 3; false
// when the host has not linked one of them.
template <class Model>
bool AssignLimits(Model& m, Assigner& a, int32_t n) {
    QX_REALPARAMETER *pMax = Linked(m.P_MAX), *pMin = Linked(m.P_MIN), *tMax = Linked(m.T_MAX), *tMin = Linked(m.T_MIN);
    if (pMax) a.set(n, *pMax, 500.0);
    if (pMin) a.set(n + 1, *pMin, 1e-5);
    if (tMax) a.set(n + 2, *tMax, 9726.85);
    if (tMin) a.set(n + 3, *tMin, -253.15);
    return pMax && pMin && tMax && tMin;
}

// The simulation's defaults for the property mode and the limits (numbers n to n + 4) and the
// model's own mode from the global's (n + 5). A global the host has not linked fails the pass; what
// can be assigned without it still is.
template <class Model>
void AssignModeGlobals(Model& m, Assigner& a, int32_t n) {
    QX_PROPERTYMODE* mode = Linked(m.GLOBALPROPMODE);
    if (mode) a.set(n, *mode, "Rigorous");
    if (!AssignLimits(m, a, n + 1) || !mode) a.fail(ports::kUnresolvedReference);
    if (mode) a.set(n + 5, m.PROPMODE, mode->v());
}

// The bounds of T and P from the limits, numbers n to n + 3; T and P may be an enclosing model's,
// and null while the host has not linked them.
template <class Model, class Temperature, class Pressure>
void AssignBounds(Model& m, Assigner& a, Temperature* t, Pressure* p, int32_t n) {
    if (!t || !p) a.fail(ports::kUnresolvedReference);
    if (t) {
        if (QX_REALPARAMETER* tMin = Linked(m.T_MIN)) a.set(n, t->LOWER(), tMin->v());
        if (QX_REALPARAMETER* tMax = Linked(m.T_MAX)) a.set(n + 1, t->UPPER(), tMax->v());
    }
    if (p) {
        if (QX_REALPARAMETER* pMin = Linked(m.P_MIN)) a.set(n + 2, p->LOWER(), pMin->v());
        if (QX_REALPARAMETER* pMax = Linked(m.P_MAX)) a.set(n + 3, p->UPPER(), pMax->v());
    }
}

// Assignments 1 to 10 of every property model.
template <class Model, class Temperature, class Pressure>
void AssignModeAndLimits(Model& m, Assigner& a, Temperature* t, Pressure* p) {
    AssignModeGlobals(m, a, 1);
    AssignBounds(m, a, t, p, 7);
}

// One assignment number for every element of a composition: an even spread over the components.
// Elements the array does not hold yet get theirs in the host's next round.
template <class Array>
void AssignEvenly(Assigner& a, int32_t number, Array& x, const QX_SetValue& components) {
    for (QX_StringSetIter c(components); c.Next();)
        if (QX_Type* element = x.Find(c.v())) a.set(number, *element, 1.0 / SetSizeOf(components));
}

// Assignments n to n + 2 of a model with a polymer form: the switch off, the segments from the
// component list's option, and the rigorous mode wherever the switch reads "Yes".
template <class Model>
void AssignPolymer(Model& m, Assigner& a, int32_t n) {
    a.set(n, m.POLYMERPROP, "No");
    a.set(n + 1, m.SEGMENTS, m.m_ComponentList.Options()("SEGMENTS").v());
    if (Is(m.POLYMERPROP.v(), "Yes")) a.set(n + 2, m.PROPMODE, "Rigorous");
}

// The branch a model's calls take: any mode but "Rigorous" is the local one; in rigorous mode any
// polymer switch but "No" the polymer one.
enum class Branch { Rigorous, Polymer, Local };
inline bool IsRigorous(const char* mode) { return Is(mode, "Rigorous"); }
template <class Model>
Branch BranchOf(Model& m, const EquationWriter& e) {
    if (!IsRigorous(e.val(m.PROPMODE))) return Branch::Local;
    return Is(e.val(m.POLYMERPROP), "No") ? Branch::Rigorous : Branch::Polymer;
}

using frame::Over;

}  // namespace tessel::properties

// The three-phase flashes' global options, their options from the rigour to the liquid
// identification, and their feed, liquid properties, K-values, locks and phase factors.
#define QX_FLASH3_GLOBALS(M)                                                                                           \
    M(QX_Global<QX_FLASHMODE>, GLOBALFLASHBASIS, "Global flash calculation method", 0)                                 \
    M(QX_Global<QX_FLASHSMOOTHTOL>, GLOBALFLASHSMOOTHTOL, "Global tolerance for SmoothEquation flash", 0)              \
    M(QX_Global<QX_ONOFF>, GLOBALLLSTABILITYCHECK, "Check for liquid-liquid stability - requires tearing = Update", 0) \
    M(QX_Global<QX_ONOFF>, GLOBALPROPDAMPING, "Flag for damping local property coefficients", 0)
#define QX_FLASH3_OPTIONS(M)                                                             \
    M(QX_STRINGPARAMETER, RIGOR, nullptr, 0)                                             \
    M(QX_ONOFF, PROPDAMPING, "Local property damping flag", 0)                           \
    M(QX_FLASHSMOOTHTOL, FLASHSMOOTHTOL, "Tolerance for SmoothEquation Flash", 0)        \
    M(QX_ONOFF, LLSTABILITYCHECK, "Check for liquid-liquid stability", 0)                \
    M(QX_STRINGSET, KEYCOMPS, "Key components", 0)                                       \
    M(QX_ARRAY_S<QX_STRINGPARAMETER QX_COMMA QX_STRINGPARAMETER>, KEYCOMPSA, nullptr, 0, \
      QX_IndexedBy1(QX_KEYCOMPSA_SET1, KEYCOMPSA.SetDim(QX_KEYCOMPSA_SET1)))             \
    M(QX_STRINGSET, QX_KEYCOMPSA_SET1, nullptr, 0, QX_IndexSetOption)                    \
    M(QX_LIQIDMETHODPARAM, LIQIDMETHOD, "Liquid phase identification method", 0)
#define QX_FLASH3_TAIL(M)                                                     \
    QX_PROPERTY_ARRAY(M, QX_POS_SMALL, EFF1, "Liquid 1 component efficiency") \
    QX_PROPERTY_ARRAY(M, QX_POS_SMALL, EFF2, "Liquid 2 component efficiency") \
    QX_PROPERTY_ARRAY(M, QX_MOLEFRACTION, YIN, nullptr)                       \
    QX_PROPERTY_ARRAY(M, QX_NOTYPE, RESID, nullptr)                           \
    QX_PROPERTY_ARRAY(M, QX_K_VALUE, K1, nullptr)                             \
    QX_PROPERTY_ARRAY(M, QX_K_VALUE, K2, nullptr)                             \
    M(QX_DENS_MASS_LIQ, RHOML1, nullptr, 0)                                   \
    M(QX_DENS_MASS_LIQ, RHOML2, nullptr, 0)                                   \
    M(QX_NOTYPE, LOCK1, nullptr, 0)                                           \
    M(QX_NOTYPE, LOCK2, nullptr, 0)                                           \
    M(QX_PHASEFACTOR, VFACTOR, nullptr, 0)                                    \
    M(QX_PHASEFACTOR, L1FACTOR, nullptr, 0)                                   \
    M(QX_PHASEFACTOR, L2FACTOR, nullptr, 0)                                   \
    M(QX_NOTYPE, ZFACTOR, nullptr, 0)                                         \
    M(QX_NOTYPE, DSID, nullptr, 0)
