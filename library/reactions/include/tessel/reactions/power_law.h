// The power-law rate of one reaction: rate constant, concentrations in the units of the rate
// expression, per-component power terms, forward and reverse driving forces and the rate per reactor
// volume or per catalyst weight, written into the enclosing reaction model's arrays at the reaction's
// name.
#pragma once
#include "tessel/reactions/equilibrium.h"

namespace tessel::reactions {
// A set of the reaction record `reference` and `reaction` name; an empty set, never given a member,
// while either names nothing.
TESSEL_API QX_STRINGSET& ReactionSet(QX_GlobalStructureRefBase& reference, QX_ExternalBase& reaction,
                                     QX_STRINGSET QX_ZELRXNPARAMUNION::*set);
}  // namespace tessel::reactions

#define QX_REACTIONS_RECORD_SET(SET) tessel::reactions::ReactionSet(IRXNCFG, IRXN, &QX_ZELRXNPARAMUNION::SET)

// The enclosing reaction model's class distributions, concentration submodels, driving-force terms
// and holdups, and its rate and equilibrium constants, molar weights, pressure, rates and density.
#define QX_REACTIONS_DRIVING_REFERENCES(M)                                                                     \
    M(QX_External<QX_ARRAY_S<QX_FRACTION QX_COMMA QX_FRACTION>>, CATEFF, nullptr, 0)                           \
    M(QX_External<QX_ARRAY_I<QX_ZELCLSDISTUNION QX_COMMA QX_ZELCLSDISTUNION>>, CLSDIST, nullptr, 0)            \
    M(QX_External<QX_ARRAY_I<QX_MF2CONC QX_COMMA QX_MF2CONC>>, DRVFORCE, nullptr, 0)                           \
    M(QX_External<QX_ARRAY_S<QX_POS_LARGE QX_COMMA QX_POS_LARGE>>, DRVFORCETERM, nullptr, 0)                   \
    M(QX_External<QX_ARRAY_S<QX_POS_LARGE QX_COMMA QX_POS_LARGE>>, DRVFORCETERMREV, nullptr, 0)                \
    M(QX_External<QX_ARRAY_S<QX_FRACTION QX_COMMA QX_FRACTION>>, HOLDUP, nullptr, 0)
#define QX_REACTIONS_CONSTANT_REFERENCES(M)                                                                    \
    M(QX_External<QX_ARRAY_S<QX_POS_LARGE QX_COMMA QX_POS_LARGE>>, K, nullptr, 0)                              \
    M(QX_External<QX_ARRAY_S<QX_NOTYPE QX_COMMA QX_NOTYPE>>, KEQ, nullptr, 0)                                  \
    M(QX_External<QX_ARRAY_S<QX_POS_LARGE QX_COMMA QX_POS_LARGE>>, KREV, nullptr, 0)                           \
    M(QX_External<QX_ARRAY_S<QX_NOTYPE QX_COMMA QX_NOTYPE>>, LNKEQ, nullptr, 0)                                \
    M(QX_External<QX_ARRAY_S<QX_MOLWEIGHT QX_COMMA QX_MOLWEIGHT>>, MW, nullptr, 0)                             \
    M(QX_External<QX_PRESSURE>, P, nullptr, 0)                                                                 \
    M(QX_External<QX_ARRAY_S<QX_REACTION QX_COMMA QX_REACTION>>, RATE, nullptr, 0)                             \
    M(QX_External<QX_ARRAY_S<QX_DENS_MOL QX_COMMA QX_DENS_MOL>>, RHO, nullptr, 0)

// The unit globals and the references to the enclosing reaction model and the configuration that
// every rate model of one reaction starts with.
#define QX_REACTIONS_RATE_REFERENCES(M)                                                                        \
    M(QX_Global<QX_REALPARAMETER>, BAR_TO_N_M2, nullptr, 0)                                                    \
    M(QX_Global<QX_REALPARAMETER>, C_TO_K, nullptr, 0)                                                         \
    M(QX_Global<QX_REALPARAMETER>, HR_TO_S, nullptr, 0)                                                        \
    M(QX_Global<QX_REALPARAMETER>, R, "Ideal gas constant (kJ/kmol/k)", 0)                                     \
    QX_REACTIONS_DRIVING_REFERENCES(M)                                                                         \
    QX_REACTIONS_REACTION_INDICES(M)                                                                           \
    QX_REACTIONS_CONSTANT_REFERENCES(M)                                                                        \
    QX_REACTIONS_STATE_REFERENCES(M)

// The driving-force constants; the custom model has its own members between these and the references.
#define QX_REACTIONS_DRIVING_FORCE_CONSTANTS(M)                                                                \
    M(QX_REALVARIABLE, DFC, "Driving force constant for forward reaction", 0)                                  \
    M(QX_REALVARIABLE, DFCREV, "Driving force constant for reverse reaction", 0)

// The leading members of the power-law, LHHW and GLHHW rate models.
#define QX_REACTIONS_RATE_MEMBERS(M) QX_REACTIONS_RATE_REFERENCES(M) QX_REACTIONS_DRIVING_FORCE_CONSTANTS(M)

#define QX_POWERLAWRXNRATE_MEMBERS(M)                                                                          \
    QX_REACTIONS_RATE_MEMBERS(M)                                                                               \
    M(QX_ARRAY_I<QX_CALCKEQ QX_COMMA QX_CALCKEQ>, EQUILCALC, nullptr, 0,                                       \
      QX_IndexedBy1(QX_EQUILCALC_SET1, EQUILCALC.SetDim(QX_EQUILCALC_SET1)))                                   \
    M(QX_INTEGERSET, QX_EQUILCALC_SET1, nullptr, 0, QX_IndexSetOption)                                         \
    M(QX_REACTIONS_REAL_ARRAY_S, COMPDRVFORCETERM, "Driving force contribution for a component", 0,            \
      QX_SizedBy(COMPDRVFORCETERM.SetDim(QX_REACTIONS_RECORD_SET(ACTIVECOMPS))))                               \
    M(QX_REACTIONS_REAL_ARRAY_S, COMPDRVFORCETERMREV, "Reverse driving force contribution for a component", 0, \
      QX_SizedBy(COMPDRVFORCETERMREV.SetDim(QX_REACTIONS_RECORD_SET(ACTIVECOMPSREV))))                         \
    M(QX_STRINGSET, ACTIVECOMPS, nullptr, 0)                                                                   \
    M(QX_REACTIONS_REAL_ARRAY_S, CONCUSER, "Concentration in user-specified units", 0,                         \
      QX_SizedBy(CONCUSER.SetDim(ACTIVECOMPS)))                                                                \
    M(QX_REALVARIABLE, DRVSCALE, "Scaling factor for driving force", 0)

// The statements (tessel/frame/statements.h): the rate constant, the concentrations, the forward
// and reverse power terms (the power routine's calls with their call sites), the driving forces,
// the reverse constants and the rate.
#define QX_POWERLAWRXNRATE_STATEMENTS(S, IF)                  \
    S(RateConstant, .group = 1, .name = "RateConstant")       \
    S(RateConstantP, .group = 1, .name = "RateConstantP")     \
    S(Concentrations, 6, 2)                                   \
    S(PressurePower, 7, 3)                                    \
    S(ConcentrationPower, 8, 3)                               \
    S(Power, 9, 3, 178732192)                                 \
    S(DrivingForce, .group = 4, .name = "DFTerm")             \
    S(UnitDFC, 14, 5)                                         \
    S(UnitDFCRev, 15, 5)                                      \
    S(EquilibriumKRev, 16, 5)                                 \
    S(DFConst, .group = 5, .name = "DFConst")                 \
    S(DFConstRev, .group = 5, .name = "DFConstRev")           \
    S(RateConstantRev, .group = 5, .name = "RateConstantRev") \
    S(ReverseExplicitPower, 17, 5)                            \
    S(ReversePower, 18, 5, 178730400)                         \
    S(DrivingForceRev, .group = 5, .name = "DFTermrev")       \
    S(Irreversible, 20, 5)                                    \
    S(NoReverseForce, 21, 5)                                  \
    S(NoReverseConstant, 22, 5)                               \
    S(ReactionRate, .group = 6, .name = "ReactionRate")

QX_STATEMENT_TABLE(QX_POWERLAWRXNRATE_STATEMENTS)
// One power-law reaction of the configuration: K times the product of the forward concentrations to
// their exponents, less KREV times the reverse one, per reactor volume or per catalyst weight.
class TESSEL_API QX_POWERLAWRXNRATE : public QX_GENERICMODEL {
    QX_CONTAINER(QX_POWERLAWRXNRATE, QX_GENERICMODEL, QX_POWERLAWRXNRATE_MEMBERS)
    QX_STATEMENTS(QX_POWERLAWRXNRATE_STATEMENTS)

public:
    // Products over the reaction's forward (ACTIVECOMPS) or reverse (ACTIVECOMPSREV) components from
    // current values, leaving out the one at 0-based position n (none for a negative n or one past
    // the end); 1 for an empty set or a reaction the configuration lacks. A factor whose element is
    // missing counts 1.
    double Prod0000000009ABC930(int n);   // BAR_TO_N_M2 ^ EXPONENT(c), forward
    double Prod0000000009ABD1F0(int n);   // COMPDRVFORCETERM(c), forward
    double Prod0000000009AA2F30(int n);   // COMPDRVFORCETERMREV(c), reverse
    double Prod000000000AB43E30(int n);   // COMPDRVFORCETERM(c), forward
    double Prod000000000AB44F70(int n);   // COMPDRVFORCETERMREV(c), reverse

private:
    void Globals(tessel::frame::Assigner& a);
    void IndexSets(tessel::frame::Assigner& a);
    void Assignments(tessel::frame::Assigner& a);
    void Equations(tessel::frame::EquationWriter& e);
    QX_ZELRXNPARAMUNION* Record();
};
