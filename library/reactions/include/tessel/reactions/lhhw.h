// The LHHW rate of one reaction: the power-law rate (a rate constant times the product of user-unit
// concentrations to their exponents, forward minus reverse) divided by the reaction's own adsorption
// expression, (sum over its terms of Kads times the product of the terms' concentrations to their
// exponents) to a power, over a fixed scale.
#pragma once
#include "tessel/reactions/power_law.h"

namespace tessel::reactions {
// The component list of the configuration `reference` stands for, as a set; an empty set, never
// given a member, while it stands for none.
TESSEL_API QX_STRINGSET& ConfigurationComponents(QX_GlobalStructureRefBase& reference);
}  // namespace tessel::reactions

#define QX_LHHWRXNRATE_MEMBERS(M)                                                                             \
    QX_REACTIONS_RATE_MEMBERS(M)                                                                              \
    M(QX_INTEGERSET, ADSTERMSET, "Set of LHHW adsorption terms", 0)                                           \
    M(QX_STRINGSET, ACTIVECOMPS, nullptr, 0)                                                                  \
    M(QX_REALVARIABLE, DRVSCALE, "Scaling factor for driving force", 0)                                       \
    M(QX_REALVARIABLE, ADSSCALE, "Scaling factor for the adsorption expression", 0)                           \
    M(QX_ARRAY_I<QX_REALVARIABLE QX_COMMA QX_REALVARIABLE>, KADTERMSCALE, "Scaling factor for kadterm", 0,    \
      QX_SizedBy(KADTERMSCALE.SetDim(ADSTERMSET)))                                                            \
    M(QX_ARRAY_I<QX_REALVARIABLE QX_COMMA QX_REALVARIABLE>, LNKADS, nullptr, 0,                               \
      QX_SizedBy(LNKADS.SetDim(ADSTERMSET)))                                                                  \
    M(QX_ARRAY_I<QX_REALVARIABLE QX_COMMA QX_REALVARIABLE>, KADS, nullptr, 0,                                 \
      QX_SizedBy(KADS.SetDim(ADSTERMSET)))                                                                    \
    M(QX_REALVARIABLE, ADSEXPRESS, nullptr, 0)                                                                \
    M(QX_REACTIONS_REAL_ARRAY_S, COMPDRVFORCETERM, "Driving force contribution of a component", 0,            \
      QX_SizedBy(COMPDRVFORCETERM.SetDim(QX_REACTIONS_RECORD_SET(ACTIVECOMPS))))                              \
    M(QX_REACTIONS_REAL_ARRAY_S, COMPDRVFORCETERMREV, "Reverse driving force contribution of a component", 0, \
      QX_SizedBy(COMPDRVFORCETERMREV.SetDim(QX_REACTIONS_RECORD_SET(ACTIVECOMPSREV))))                        \
    M(QX_REACTIONS_REAL_ARRAY_S, CONCUSER, "Concentration in user-specified units", 0,                         \
      QX_SizedBy(CONCUSER.SetDim(ACTIVECOMPS)))                                                               \
    M(QX_ARRAY_IS<QX_REALVARIABLE QX_COMMA QX_REALVARIABLE>, ADSCOMPDRVFORCETERM, nullptr, 0,                 \
      QX_SizedBy(ADSCOMPDRVFORCETERM.SetDim(ADSTERMSET, tessel::reactions::ConfigurationComponents(IRXNCFG)))) \
    M(QX_ARRAY_I<QX_CALCKEQ QX_COMMA QX_CALCKEQ>, EQUILCALC, nullptr, 0,                                      \
      QX_IndexedBy1(QX_EQUILCALC_SET1, EQUILCALC.SetDim(QX_EQUILCALC_SET1)))                                  \
    M(QX_INTEGERSET, QX_EQUILCALC_SET1, nullptr, 0, QX_IndexSetOption)

// The statements (tessel/frame/statements.h): the concentrations, the adsorption terms, the rate
// constant, the forward and reverse power terms (the power routine's calls with their call sites),
// the driving forces, the reverse constants and the rate.
#define QX_LHHWRXNRATE_STATEMENTS(S, IF)                          \
    S(Concentrations, 1, 1)                                       \
    S(LnAdsorption, .group = 2, .name = "LnKadsTerm")             \
    S(Adsorption, .group = 2, .name = "KadsTerm")                 \
    S(AdsorptionFactor, 4, 3)                                     \
    S(AdsorptionPower, 5, 3, 178735552)                           \
    S(NoAdsorption, 6, 4)                                         \
    S(AdsorptionExpression, .group = 4, .name = "AdsExpressTerm") \
    S(RateConstant, .group = 5, .name = "RateConstant")           \
    S(RateConstantP, .group = 5, .name = "RateConstantP")         \
    S(ExplicitPower, 13, 6)                                       \
    S(Power, 14, 6, 178737344)                                    \
    S(DrivingForce, .group = 7, .name = "DFTerm")                 \
    S(UnitDFC, 19, 8)                                             \
    S(UnitDFCRev, 20, 8)                                          \
    S(EquilibriumKRev, 21, 8)                                     \
    S(DFConst, .group = 8, .name = "DFConst")                     \
    S(DFConstRev, .group = 8, .name = "DFConstRev")               \
    S(RateConstantRev, .group = 8, .name = "RateConstantRev")     \
    S(ReverseExplicitPower, 22, 8)                                \
    S(ReversePower, 23, 8, 178738352)                             \
    S(DrivingForceRev, .group = 8, .name = "DFTermrev")           \
    S(Irreversible, 25, 8)                                        \
    S(NoReverseDFC, 26, 8)                                        \
    S(NoReverseForce, 27, 8)                                      \
    S(NoReverseConstant, 28, 8)                                   \
    S(ReactionRate, .group = 9, .name = "ReactionRate")

QX_STATEMENT_TABLE(QX_LHHWRXNRATE_STATEMENTS)
// One LHHW reaction of the configuration: K times the forward driving force less KREV times the
// reverse one, over the adsorption expression, per reactor volume or per catalyst weight.
class TESSEL_API QX_LHHWRXNRATE : public QX_GENERICMODEL {
    QX_CONTAINER(QX_LHHWRXNRATE, QX_GENERICMODEL, QX_LHHWRXNRATE_MEMBERS)
    QX_STATEMENTS(QX_LHHWRXNRATE_STATEMENTS)

public:
    // Products from current values, leaving out the member at 0-based position n (none for a
    // negative n or one past the end); 1 for an empty set or a record the configuration lacks. A
    // factor whose element is missing counts 1. Those taking an iterator are over the active
    // components of the adsorption term it stands at.
    double Prod0000000009AB4070(QX_IntegerSetIter& i, int n);   // BAR_TO_N_M2 ^ EXPONENT(c)
    double Prod0000000009AB5470(QX_IntegerSetIter& i, int n);   // ADSCOMPDRVFORCETERM(i, c)
    double Prod000000000AB46D30(QX_IntegerSetIter& i, int n);   // ADSCOMPDRVFORCETERM(i, c)
    double Prod0000000009AF62D0(int n);                         // BAR_TO_N_M2 ^ EXPONENT(c), forward
    double Prod0000000009AF78D0(int n);                         // COMPDRVFORCETERM(c), forward
    double Prod000000000AB499B0(int n);                         // COMPDRVFORCETERM(c), forward
    double Prod0000000009AFD710(int n);                         // COMPDRVFORCETERMREV(c), reverse
    double Prod000000000AB4A670(int n);                         // COMPDRVFORCETERMREV(c), reverse
    // Sums over ADSTERMSET (0 when empty): KADTERMSCALE(i) times 9AB4070, the expression's sum with
    // every active component at 1 bar; KADS(i) times 9AB5470 (AB46D30), the expression's sum.
    double Sigma0000000009AB31B0();
    double Sigma0000000009AB54B0();
    double Sigma000000000AB46130();
    // The active components of all adsorption terms. The calling thread's set, valid until its next
    // call.
    QX_SetValue& UnionFn0000000009AA8DB0();

private:
    void Globals(tessel::frame::Assigner& a);
    void IndexSets(tessel::frame::Assigner& a);
    void Assignments(tessel::frame::Assigner& a);
    void Equations(tessel::frame::EquationWriter& e);
    QX_ZELRXNPARAMUNION* Record();
    // The reaction's LHHW record, and its adsorption term i; null while any step is missing.
    QX_LHHWRXNPARAM* Lhhw();
    QX_ADSPARAM* Term(int i);
};
