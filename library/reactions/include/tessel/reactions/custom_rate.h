// The rate model of one reaction whose rate the user writes as an expression: the per-phase
// quantities such an expression may name (saturation and partial pressures, fugacities, activities,
// pH), the concentrations in the user's unit, and the power-law rate constant, driving force and
// rate, in which the user's expression enters as the one factor CUSTOMTERM.
#pragma once
#include "tessel/reactions/power_law.h"

// An own array over the model's component list.
#define QX_CUSTOM_COMPONENTS(M, T, NAME, DESCRIPTION) \
    M(QX_ARRAY_S<T QX_COMMA T>, NAME, DESCRIPTION, 0, QX_SizedBy(NAME.SetDim(m_ComponentList)))

// The component arrays differ in size. With ten components, three of them in ACTIVECOMPS,
// PARTIALPRESSURE has ten elements but CONCUSER three, so a loop over the component list must not
// index CONCUSER. CONCUSER follows this model's own ACTIVECOMPS, while COMPDRVFORCETERM and its
// reverse follow the sets of the reaction's record. Phases are not covered evenly either: pH and
// true molar concentration exist for liquid, liquid 1 and liquid 2 only, activity coefficients add
// the liquid-solid phase, and fugacity coefficients add the vapor phase as well. CUSTOMVARS is
// keyed by the names in VARNAMELIST.
#define QX_CUSTOMRXNRATE_MEMBERS(M)                                                                                    \
    QX_REACTIONS_RATE_REFERENCES(M)                                                                                    \
    QX_CUSTOM_COMPONENTS(M, QX_PRESSURE, PSAT, nullptr)                                                                \
    QX_CUSTOM_COMPONENTS(M, QX_PRESSURE, PARTIALPRESSURE, nullptr)                                                     \
    QX_CUSTOM_COMPONENTS(M, QX_ACT_COEFF_LIQ, ACT_COEFF, "Activity coefficient of components in liquid phase")         \
    QX_CUSTOM_COMPONENTS(M, QX_ACT_COEFF_LIQ, ACT_COEFFL1, "Activity coefficient of components in liquid 1 phase")     \
    QX_CUSTOM_COMPONENTS(M, QX_ACT_COEFF_LIQ, ACT_COEFFL2, "Activity coefficient of components in liquid 2 phase")     \
    QX_CUSTOM_COMPONENTS(M, QX_ACT_COEFF_LIQ, ACT_COEFFSL, "Activity coefficient of components in liquid-solid phase") \
    QX_CUSTOM_COMPONENTS(M, QX_ACT_COEFF_LIQ, GAMMA, "liquid phase activity")                                          \
    QX_CUSTOM_COMPONENTS(M, QX_ACT_COEFF_LIQ, GAMMA1, "liquid 1 phase activity")                                       \
    QX_CUSTOM_COMPONENTS(M, QX_ACT_COEFF_LIQ, GAMMA2, "liquid 2 phase activity")                                       \
    QX_CUSTOM_COMPONENTS(M, QX_ACT_COEFF_LIQ, GAMMASL, "liquid-solid phase activity")                                  \
    QX_CUSTOM_COMPONENTS(M, QX_FUGA_LIQ, PHIL, "Fugacity coefficient of components in liquid phase")                   \
    QX_CUSTOM_COMPONENTS(M, QX_FUGA_LIQ, PHIL1, "Fugacity coefficient of components in liquid 1 phase")                \
    QX_CUSTOM_COMPONENTS(M, QX_FUGA_LIQ, PHIL2, "Fugacity coefficient of components in liquid 2 phase")                \
    QX_CUSTOM_COMPONENTS(M, QX_FUGA_LIQ, PHISL, "Fugacity coefficient of components in liquid-solid phase")            \
    QX_CUSTOM_COMPONENTS(M, QX_FUGA_VAP, PHIV, "Fugacity coefficient of components in vapor phase")                    \
    QX_CUSTOM_COMPONENTS(M, QX_PRESSURE, FUGL, "Fugacity of components in liquid phase")                               \
    QX_CUSTOM_COMPONENTS(M, QX_PRESSURE, FUGL1, "Fugacity of components in liquid 1 phase")                            \
    QX_CUSTOM_COMPONENTS(M, QX_PRESSURE, FUGL2, "Fugacity of components in liquid 2 phase")                            \
    QX_CUSTOM_COMPONENTS(M, QX_PRESSURE, FUGSL, "Fugacity of components in liquid-solid phase")                        \
    QX_CUSTOM_COMPONENTS(M, QX_PRESSURE, FUGV, "Fugacity of components in vapor phase")                                \
    QX_CUSTOM_COMPONENTS(M, QX_MOLEFRACTION, X, nullptr)                                                               \
    QX_CUSTOM_COMPONENTS(M, QX_MOLEFRACTION, X1, nullptr)                                                              \
    QX_CUSTOM_COMPONENTS(M, QX_MOLEFRACTION, X2, nullptr)                                                              \
    QX_CUSTOM_COMPONENTS(M, QX_MOLEFRACTION, XSL, nullptr)                                                             \
    QX_CUSTOM_COMPONENTS(M, QX_MOLEFRACTION, Y, nullptr)                                                               \
    QX_CUSTOM_COMPONENTS(M, QX_MASSFRACTION, XM, nullptr)                                                              \
    QX_CUSTOM_COMPONENTS(M, QX_MASSFRACTION, XM1, nullptr)                                                             \
    QX_CUSTOM_COMPONENTS(M, QX_MASSFRACTION, XM2, nullptr)                                                             \
    QX_CUSTOM_COMPONENTS(M, QX_MASSFRACTION, XMSL, nullptr)                                                            \
    QX_CUSTOM_COMPONENTS(M, QX_MASSFRACTION, YM, nullptr)                                                              \
    QX_CUSTOM_COMPONENTS(M, QX_CONC_MOLE, CONCL, "Molarity of components in liquid phase")                             \
    QX_CUSTOM_COMPONENTS(M, QX_CONC_MOLE, CONCL1, "Molarity of components in liquid 1 phase")                          \
    QX_CUSTOM_COMPONENTS(M, QX_CONC_MOLE, CONCL2, "Molarity of components in liquid 2 phase")                          \
    QX_CUSTOM_COMPONENTS(M, QX_CONC_MOLE, CONCSL, "Molarity of components in liquid-solid phase")                      \
    QX_CUSTOM_COMPONENTS(M, QX_CONC_MOLE, CONCV, "Molarity of components in vapor phase")                              \
    QX_CUSTOM_COMPONENTS(M, QX_MOLALITY, MOLALL, "Molality of components in liquid phase")                             \
    QX_CUSTOM_COMPONENTS(M, QX_MOLALITY, MOLALL1, "Molality of components in liquid 1 phase")                          \
    QX_CUSTOM_COMPONENTS(M, QX_MOLALITY, MOLALL2, "Molality of components in liquid 2 phase")                          \
    QX_CUSTOM_COMPONENTS(M, QX_MOLALITY, MOLALSL, "Molality of components in liquid-solid phase")                      \
    QX_CUSTOM_COMPONENTS(M, QX_CONC_MASS, CONCML, "Mass concentration of components in liquid phase")                  \
    QX_CUSTOM_COMPONENTS(M, QX_CONC_MASS, CONCML1, "Mass concentration of components in liquid 1 phase")               \
    QX_CUSTOM_COMPONENTS(M, QX_CONC_MASS, CONCML2, "Mass concentration of components in liquid 2 phase")               \
    QX_CUSTOM_COMPONENTS(M, QX_CONC_MASS, CONCMSL, "Mass concentration of components in liquid-solid phase")           \
    QX_CUSTOM_COMPONENTS(M, QX_CONC_MASS, CONCMV, "Mass concentration of components in vapor phase")                   \
    M(QX_MASS, CATALYSTMASS, nullptr, 0)                                                                               \
    QX_CUSTOM_COMPONENTS(M, QX_CONC_MOLE, TRUEMOLARCONCL, "True molar concentration of components in liquid phase")    \
    QX_CUSTOM_COMPONENTS(M, QX_CONC_MOLE, TRUEMOLARCONCL1, "True molar concentration of components in liquid 1 phase") \
    QX_CUSTOM_COMPONENTS(M, QX_CONC_MOLE, TRUEMOLARCONCL2, "True molar concentration of components in liquid 2 phase") \
    M(QX_PH, PH_L, "pH value of liquid phase", 0)                                                                      \
    M(QX_PH, PH_L1, "pH value of liquid 1 phase", 0)                                                                   \
    M(QX_PH, PH_L2, "pH value of liquid 2 phase", 0)                                                                   \
    M(QX_AREA, XAREA, "Cross area", 0)                                                                                 \
    M(QX_TIME_, REACTIME, "Time", 0)                                                                                   \
    M(QX_FLOW_MASS, MASSFLOWL, "Mass flow of liquid phase", 0)                                                         \
    M(QX_FLOW_MASS, MASSFLOWL1, "Mass flow of liquid 1 phase", 0)                                                      \
    M(QX_FLOW_MASS, MASSFLOWL2, "Mass flow of liquid 2 phase", 0)                                                      \
    M(QX_FLOW_MASS, MASSFLOWV, "Mass flow of vapor phase", 0)                                                          \
    M(QX_FLOW_MOL_LIQ, MOLARFLOWL, "Molar flow of liquid phase", 0)                                                    \
    M(QX_FLOW_MOL_LIQ, MOLARFLOWL1, "Molar flow of liquid 1 phase", 0)                                                 \
    M(QX_FLOW_MOL_LIQ, MOLARFLOWL2, "Molar flow of liquid 2 phase", 0)                                                 \
    M(QX_FLOW_MOL_VAP, MOLARFLOWV, "Molar flow of vapor phase", 0)                                                     \
    M(QX_FLOW_VOL, VOLUMEFLOWL, "Volume flow of liquid phase", 0)                                                      \
    M(QX_FLOW_VOL, VOLUMEFLOWL1, "Volume flow of liquid 1 phase", 0)                                                   \
    M(QX_FLOW_VOL, VOLUMEFLOWL2, "Volume flow of liquid 2 phase", 0)                                                   \
    M(QX_FLOW_VOL, VOLUMEFLOWV, "Volume flow of vapor phase", 0)                                                       \
    M(QX_VOLUME, VOLUMEHOLDUPL, "Volume holdup of liquid phase", 0)                                                    \
    M(QX_VOLUME, VOLUMEHOLDUPL1, "Volume holdup of liquid 1 phase", 0)                                                 \
    M(QX_VOLUME, VOLUMEHOLDUPL2, "Volume holdup of liquid 2 phase", 0)                                                 \
    M(QX_VOLUME, VOLUMEHOLDUPV, "Volume holdup of vapor phase", 0)                                                     \
    QX_REACTIONS_DRIVING_FORCE_CONSTANTS(M)                                                                            \
    M(QX_STRINGSET, ACTIVECOMPS, nullptr, 0)                                                                           \
    M(QX_REACTIONS_REAL_ARRAY_S, CONCUSER, "Concentration in user-specified units", 0,                                 \
      QX_SizedBy(CONCUSER.SetDim(ACTIVECOMPS)))                                                                        \
    M(QX_REALVARIABLE, DRVSCALE, "Scaling factor for driving force", 0)                                                \
    M(QX_REALVARIABLE, CUSTOMTERM, nullptr, 0)                                                                         \
    M(QX_REACTIONS_REAL_ARRAY_S, COMPDRVFORCETERM, "Driving force contribution for a component", 0,                    \
      QX_SizedBy(COMPDRVFORCETERM.SetDim(QX_REACTIONS_RECORD_SET(ACTIVECOMPS))))                                       \
    M(QX_REACTIONS_REAL_ARRAY_S, COMPDRVFORCETERMREV, "Reverse driving force contribution for a component", 0,         \
      QX_SizedBy(COMPDRVFORCETERMREV.SetDim(QX_REACTIONS_RECORD_SET(ACTIVECOMPSREV))))                                 \
    M(QX_STRINGSET, VARNAMELIST, nullptr, 0)                                                                           \
    M(QX_STRINGPARAMETER, OUTPUTVARNAME, nullptr, 0)                                                                   \
    M(QX_ARRAY_S<QX_CUSTOMVARSTRUCT QX_COMMA QX_CUSTOMVARSTRUCT>, CUSTOMVARS, nullptr, 0,                              \
      QX_SizedBy(CUSTOMVARS.SetDim(VARNAMELIST)))

// The statements (tessel/frame/statements.h): the concentrations, the saturation pressures and
// partial pressures, each phase's fugacity, activity and pH calls (with their call sites) and the
// equations over their outputs, and the rate's statements, the power routine's call among them.
#define QX_CUSTOMRXNRATE_STATEMENTS(S, IF)                \
    S(Concentrations, 1, 1)                               \
    S(SaturationPressures, 2, 2, 178759744)               \
    S(PartialPressures, 3, 3)                             \
    S(LiquidFugacity, 4, 4, 178760640)                    \
    S(LiquidFugacities, 5, 4)                             \
    S(Liquid1Fugacity, 6, 4, 178760752)                   \
    S(Liquid1Fugacities, 7, 4)                            \
    S(Liquid2Fugacity, 8, 4, 178758848)                   \
    S(Liquid2Fugacities, 9, 4)                            \
    S(SolidLiquidFugacity, 10, 4, 178760976)              \
    S(SolidLiquidFugacities, 11, 4)                       \
    S(VapourFugacity, 12, 4, 178761312)                   \
    S(VapourFugacities, 13, 4)                            \
    S(LiquidActivity, 14, 5, 178766912)                   \
    S(LiquidActivities, 15, 5)                            \
    S(Liquid1Activity, 16, 5, 178762992)                  \
    S(Liquid1Activities, 17, 5)                           \
    S(Liquid2Activity, 18, 5, 178768480)                  \
    S(Liquid2Activities, 19, 5)                           \
    S(SolidLiquidActivity, 20, 5, 178767024)              \
    S(SolidLiquidActivities, 21, 5)                       \
    S(LiquidPh, 22, 6, 178767136)                         \
    S(Liquid1Ph, 23, 6, 178766576)                        \
    S(Liquid2Ph, 24, 6, 178768704)                        \
    S(RateConstant, .group = 7, .name = "RateConstant")   \
    S(RateConstantP, .group = 7, .name = "RateConstantP") \
    S(PressurePower, 30, 7)                               \
    S(ConcentrationPower, 31, 7)                          \
    S(Power, 32, 7, 178765456)                            \
    S(DrivingForce, .group = 7, .name = "DFTerm")         \
    S(Irreversible, 34, 7)                                \
    S(NoReverseForce, 35, 7)                              \
    S(NoReverseConstant, 36, 7)                           \
    S(ReactionRate, .group = 7, .name = "ReactionRate")

// A plain entry gives a statement's ordinal and group, and a fourth value where it makes a routine
// call. In groups 4 and 5 each call is followed by the equations over its output, as 4 and 5 are
// for the liquid fugacities; the pH calls 22 to 24 have no such partner. RateConstant,
// RateConstantP, DrivingForce and ReactionRate have no ordinal and give group and name by
// designator, group first because C++ wants designators in declaration order. DrivingForce bears
// the name "DFTerm", so a search for the one does not find the other.
QX_STATEMENT_TABLE(QX_CUSTOMRXNRATE_STATEMENTS)
// The element of a per-reaction holder's CUSTOM array for a reaction of class "Custom".
class TESSEL_API QX_CUSTOMRXNRATE : public QX_GENERICMODEL {
    // Control splits in two: Globals and Assignments work through an Assigner, while Equations
    // works through an EquationWriter and has PhaseProperties and Rate for its two halves. Both
    // halves depend on the configuration, reached through Record and CustomRecord, and either
    // lookup can come back null while the configuration is incomplete. The statement list given to
    // QX_STATEMENTS must be the one the table above was made from.
    QX_CONTAINER(QX_CUSTOMRXNRATE, QX_GENERICMODEL, QX_CUSTOMRXNRATE_MEMBERS)
    QX_STATEMENTS(QX_CUSTOMRXNRATE_STATEMENTS)

public:
    // Products over the reaction's forward components (its record's ACTIVECOMPS) from current
    // values, leaving out the one at 0-based position n (none for a negative n or one past the end);
    // 1 for an empty set or a reaction the configuration lacks. A factor whose element is missing
    // counts 1.
    double Prod0000000009BC7C10(int n);   // BAR_TO_N_M2 ^ EXPONENT(c)
    // With terms 2, 3 and 4, n = 1 gives 2 * 4 = 8, while n = -1 and n = 3 leave nothing out and
    // give 24. The product without one factor is also the derivative of the full product with
    // respect to that factor, and it holds when the factor is zero: terms 0, 3 and 4 with n = 0
    // give 12. The position counts within the record's ACTIVECOMPS, not within the component list,
    // so the fifth component can be at n = 0.
    double Prod0000000009BC9050(int n);   // COMPDRVFORCETERM(c)
    // The same product as Prod0000000009BC9050 under a second name: for equal n and unchanged
    // values the two must agree, so a change to how the factors are taken applies to both. With a
    // single forward component, n = 0 leaves an empty product, which is 1 and not 0.
    double Prod000000000AD0AD80(int n);   // COMPDRVFORCETERM(c)

private:
    // The unit constants have to hold their values before the products are taken, as
    // Prod0000000009BC7C10 raises BAR_TO_N_M2 to each exponent from current values. Exponents 1
    // and 2 give BAR_TO_N_M2 cubed, and an exponent of 0 adds a factor of 1, so an error in the
    // constant grows with the sum of the exponents.
    void Globals(tessel::frame::Assigner& a);
    // ACTIVECOMPS and VARNAMELIST size CONCUSER and CUSTOMVARS, so each set needs its members
    // before an element of its array can be assigned. COMPDRVFORCETERM does not depend on this
    // model's ACTIVECOMPS: its size follows the record's set, and if the two sets differ, a
    // component can have a driving force term and no user concentration, or the reverse.
    void Assignments(tessel::frame::Assigner& a);
    // PhaseProperties and Rate take the custom parameters and the record by reference, and a
    // reference cannot be null, so the pointers from CustomRecord and Record have to be tested
    // here before either is called. A reaction of another class has a record but no custom
    // element; a null from Record alone therefore does not settle both cases.
    void Equations(tessel::frame::EquationWriter& e);
    // Covers the per-phase groups of the statement table, in which a coefficient call comes before
    // the equations that use its output: PHIL has to be an output of the liquid call before FUGL
    // can be written from it. The components come in as a set by const reference, so they cannot
    // be changed through it. Temperature and pressure come as pointers and can be null, unlike the
    // two references, so they need a test before they are dereferenced.
    void PhaseProperties(tessel::frame::EquationWriter& e, QX_CUSTOMRXNPARAM& custom, const QX_SetValue& components,
                         QX_TEMPERATURE* t, QX_PRESSURE* p);
    // Here p is the reaction's record, whereas p in PhaseProperties is the pressure. The work
    // belongs to group 7 of the table: rate constant, powers, driving force and rate. Three of its
    // statements deal with a reaction without a reverse part: Irreversible, NoReverseForce and
    // NoReverseConstant. CUSTOMTERM is one scalar factor, so the user's expression scales the rate
    // as a whole and not a single component's term: a value of 2 doubles the rate and 0 stops it.
    void Rate(tessel::frame::EquationWriter& e, QX_ZELRXNPARAMUNION& p);
    // The reaction's record; null while any step of the path is missing.
    QX_ZELRXNPARAMUNION* Record();
    // The record's custom element 1; null while there is none (a reaction of another class).
    QX_CUSTOMRXNPARAM* CustomRecord();
    // Takes its position the way the public products do: 0-based, with a negative n leaving
    // nothing out. It is private, so callers outside the class go through the named products.
    double Terms(int n);
};
