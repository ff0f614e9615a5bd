// The rate model of one reaction of a GLHHW kinetic class: the power-law rate (a rate constant times
// the product of user-unit concentrations to their exponents, forward minus reverse) divided by the
// adsorption expression its class model holds.
#pragma once
#include <string>
#include "tessel/reactions/power_law.h"

#define QX_GLHHWRXNRATE_MEMBERS(M)                                                                           \
    QX_REACTIONS_RATE_MEMBERS(M)                                                                             \
    M(QX_REACTIONS_REAL_ARRAY_S, COMPDRVFORCETERM, "Driving force contribution of a component", 0,           \
      QX_SizedBy(COMPDRVFORCETERM.SetDim(RecordSet(&QX_ZELRXNPARAMUNION::ACTIVECOMPS))))                     \
    M(QX_REACTIONS_REAL_ARRAY_S, COMPDRVFORCETERMREV, "Reverse driving force contribution of a component", 0, \
      QX_SizedBy(COMPDRVFORCETERMREV.SetDim(RecordSet(&QX_ZELRXNPARAMUNION::ACTIVECOMPSREV))))               \
    M(QX_STRINGSET, ACTIVECOMPS, nullptr, 0)                                                                 \
    M(QX_REACTIONS_REAL_ARRAY_S, CONCUSER, "Concentration in user-specified units", 0,                       \
      QX_SizedBy(CONCUSER.SetDim(ACTIVECOMPS)))                                                              \
    M(QX_REALVARIABLE, DRVSCALE, "Scaling factor for driving force", 0)                                      \
    M(QX_ARRAY_I<QX_CALCKEQ QX_COMMA QX_CALCKEQ>, EQUILCALC, nullptr, 0,                                     \
      QX_IndexedBy1(QX_EQUILCALC_SET1, EQUILCALC.SetDim(QX_EQUILCALC_SET1)))                                 \
    M(QX_INTEGERSET, QX_EQUILCALC_SET1, nullptr, 0, QX_IndexSetOption)

// The statements (tessel/frame/statements.h): the concentrations, the rate
// constant, the forward and reverse power terms (the power routine's calls with their call sites),
// the driving forces, the reverse constants and the rate.
#define QX_GLHHWRXNRATE_STATEMENTS(S, IF)                     \
    S(RateConstant, .group = 1, .name = "RateConstant")       \
    S(RateConstantP, .group = 1, .name = "RateConstantP")     \
    S(Concentrations, .group = 2, .name = "ConcU")            \
    S(ExplicitPower, 7, 3)                                    \
    S(Power, 8, 3, 178741264)                                 \
    S(DrivingForce, .group = 4, .name = "DFTerm")             \
    S(UnitDFC, 13, 5)                                         \
    S(UnitDFCRev, 14, 5)                                      \
    S(EquilibriumKRev, 15, 5)                                 \
    S(DFConst, .group = 5, .name = "DFConst")                 \
    S(DFConstRev, .group = 5, .name = "DFConstRev")           \
    S(RateConstantRev, .group = 5, .name = "RateConstantRev") \
    S(ReverseExplicitPower, 16, 5)                            \
    S(ReversePower, 17, 5, 178742384)                         \
    S(DrivingForceRev, .group = 5, .name = "DFTermrev")       \
    S(Irreversible, 19, 5)                                    \
    S(NoReverseForce, 20, 5)                                  \
    S(NoReverseConstant, 21, 5)                               \
    S(ReactionRate, .group = 6, .name = "ReactionRate")

QX_STATEMENT_TABLE(QX_GLHHWRXNRATE_STATEMENTS)
class TESSEL_API QX_GLHHWRXNRATE : public QX_GENERICMODEL {
    QX_CONTAINER(QX_GLHHWRXNRATE, QX_GENERICMODEL, QX_GLHHWRXNRATE_MEMBERS)
    QX_STATEMENTS(QX_GLHHWRXNRATE_STATEMENTS)

public:
    // Products over the reaction's forward (ACTIVECOMPS) or reverse (ACTIVECOMPSREV) components from
    // current values, leaving out the one at 0-based position n (none for a negative n); a factor
    // whose element is missing counts 1.
    // BAR_TO_N_M2 to each forward exponent: the forward product with every component at 1 bar.
    double Prod0000000009AECED0(int n);
    // COMPDRVFORCETERM over the forward components (AB4D5F0 is the same product).
    double Prod0000000009AEDB50(int n);
    // COMPDRVFORCETERMREV over the reverse components (AB4EB70 is the same product).
    double Prod0000000009AF3E50(int n);
    double Prod000000000AB4D5F0(int n);
    double Prod000000000AB4EB70(int n);

private:
    void Globals(tessel::frame::Assigner& a);
    void IndexSets(tessel::frame::Assigner& a);
    void Assignments(tessel::frame::Assigner& a);
    void Equations(tessel::frame::EquationWriter& e);
    // The reaction's record; null while any step of the path is missing.
    QX_ZELRXNPARAMUNION* Record();
    // A set of the reaction's record; an empty set, never given a member, while there is none.
    QX_STRINGSET& RecordSet(QX_STRINGSET QX_ZELRXNPARAMUNION::*set);
    // The class model of the reaction's class and subclass; null while any step is missing.
    QX_GLHHWCLSDIST* ClassModel();
    // What ClassModel finds absent on its way ("CLSDIST is not linked", `CLSDIST(1).GLHHW has no
    // element 1`); empty when the class model is there.
    std::string MissingClassModel(tessel::frame::EquationWriter& e);
    // Whether the reverse parameters come from the equilibrium constant (EQUILCALC holds its model).
    bool Automatic();
};
