// The rate model of one reaction of the equilibrium kinetic class: the product of the reaction's
// concentrations or activities to their coefficients held at the equilibrium constant in a steady
// state, or driven towards it at the class's rate otherwise.
#pragma once
#include <string>
#include "tessel/reactions/equilibrium.h"

#define QX_EQUILRXNRATE_MEMBERS(M)                                                                           \
    M(QX_External<QX_ARRAY_I<QX_ZELCLSDISTUNION QX_COMMA QX_ZELCLSDISTUNION>>, CLSDIST, nullptr, 0)          \
    M(QX_External<QX_ARRAY_I<QX_MF2CONC QX_COMMA QX_MF2CONC>>, DRVFORCE, nullptr, 0)                         \
    QX_REACTIONS_REACTION_INDICES(M)                                                                         \
    M(QX_External<QX_ARRAY_S<QX_NOTYPE QX_COMMA QX_NOTYPE>>, KEQ, nullptr, 0)                                \
    M(QX_External<QX_ARRAY_S<QX_NOTYPE QX_COMMA QX_NOTYPE>>, LNKEQ, nullptr, 0)                              \
    M(QX_External<QX_ARRAY_S<QX_MOLWEIGHT QX_COMMA QX_MOLWEIGHT>>, MW, nullptr, 0)                           \
    M(QX_External<QX_PRESSURE>, P, nullptr, 0)                                                               \
    M(QX_External<QX_ARRAY_S<QX_REACTION QX_COMMA QX_REACTION>>, RATE, nullptr, 0)                           \
    QX_REACTIONS_STATE_REFERENCES(M)                                                                         \
    M(QX_REALPARAMETER, P_REF, nullptr, 0)                                                                   \
    M(QX_REALPARAMETER, EPS, nullptr, 0)                                                                     \
    M(QX_ARRAY_S<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>, ZEQ, nullptr, 0,                                 \
      QX_SizedBy(ZEQ.SetDim(m_ComponentList)))                                                               \
    M(QX_ARRAY_S<QX_FUGA_VAP QX_COMMA QX_FUGA_VAP>, FUGA_COEFF_VAP, nullptr, 0,                              \
      QX_SizedBy(FUGA_COEFF_VAP.SetDim(m_ComponentList)))                                                    \
    M(QX_ARRAY_S<QX_FUGA_LIQ QX_COMMA QX_FUGA_LIQ>, FUGA_COEFF_LIQ, nullptr, 0,                              \
      QX_SizedBy(FUGA_COEFF_LIQ.SetDim(m_ComponentList)))                                                    \
    M(QX_ARRAY_S<QX_NOTYPE QX_COMMA QX_NOTYPE>, A, nullptr, 0, QX_SizedBy(A.SetDim(m_ComponentList)))         \
    M(QX_ARRAY_S<QX_ACT_COEFF_LIQ QX_COMMA QX_ACT_COEFF_LIQ>, GAMMA, nullptr, 0,                             \
      QX_SizedBy(GAMMA.SetDim(m_ComponentList)))                                                             \
    M(QX_STRINGSET, ACTIVECOMPS, nullptr, 0)                                                                 \
    M(QX_REACTIONS_REAL_ARRAY_S, COMPDRVFORCETERM, "Driving force contribution of a component", 0,           \
      QX_SizedBy(COMPDRVFORCETERM.SetDim(ACTIVECOMPS)))                                                      \
    M(QX_REACTIONS_REAL_ARRAY_S, CONCUSER, "Concentration in user-specified units", 0,                       \
      QX_SizedBy(CONCUSER.SetDim(ACTIVECOMPS)))                                                              \
    M(QX_CALCKEQ, EQUILCALC, nullptr, 0)                                                                     \
    M(QX_REALVARIABLE, CONCPROD, nullptr, 0)                                                                 \
    M(QX_NOTYPE, SOLMODE, nullptr, 0)

// The statements (tessel/frame/statements.h): the solution mode, the concentrations or the
// activities (the phase's property calls with their call sites) and their product (the power
// routine's calls likewise), and the rate relation, steady or dynamic.
#define QX_EQUILRXNRATE_STATEMENTS(S, IF)                                  \
    S(SolutionMode, 1, 1, 178753472)                                       \
    S(Concentrations, 2, 2)                                                \
    S(ConcentrationProduct, 3, 2)                                          \
    S(ConcentrationPowers, 4, 2, 178751680)                                \
    S(ConcentrationTotal, 5, 2)                                            \
    S(Fractions, 6, 2)                                                     \
    S(VapourFugacity, .group = 2, .site = 178753136, .name = "VapFugCoef") \
    S(VapourActivities, .group = 2, .name = "VapAct")                      \
    S(LiquidFugacity, .group = 2, .site = 178754480, .name = "LiqFugCoef") \
    S(LiquidActivities, .group = 2, .name = "LiqAct")                      \
    S(Activity, .group = 2, .site = 178749888, .name = "ActCoeff")         \
    S(ElectrolyteActivities, .group = 2, .name = "ElecAct")                \
    S(ActivityProduct, 13, 2)                                              \
    S(ActivityPowers, 14, 2, 178751568)                                    \
    S(ActivityTotal, 15, 2)                                                \
    S(SteadyProduct, .group = 3, .name = "SSEquilRate")                    \
    S(DynamicProduct, .group = 3, .name = "DynEquilRate")                  \
    S(SteadyActivities, 18, 3)                                             \
    S(DynamicActivities, .group = 3, .name = "EquilRateRig")               \
    S(SteadyConcentrations, 20, 3)                                         \
    S(DynamicConcentrations, .group = 3, .name = "EquilRate")              \
    IF(ProductSteady, 11)                                                  \
    IF(ActivitiesSteady, 13)                                               \
    IF(ConcentrationsSteady, 14)

QX_STATEMENT_TABLE(QX_EQUILRXNRATE_STATEMENTS)
class TESSEL_API QX_EQUILRXNRATE : public QX_GENERICMODEL {
    QX_CONTAINER(QX_EQUILRXNRATE, QX_GENERICMODEL, QX_EQUILRXNRATE_MEMBERS)
    QX_STATEMENTS(QX_EQUILRXNRATE_STATEMENTS)

public:
    // Products from current values over the reaction's reactants and products (RC), its reactants or
    // its products, leaving out the member at 0-based position n (none for a negative n). A factor
    // max(x, 1e-35)^nu takes nu from the reaction's stoichiometry (-nu over the reactants alone); a
    // factor whose element or coefficient is missing counts 1.
    double Prod0000000009B72940(int n);   // RC, max(A, 1e-35)^nu
    double Prod0000000009B74500(int n);   // RC, COMPDRVFORCETERM
    double Prod0000000009B8D800(int n);   // RC, max(CONCUSER, 1e-35)^nu
    double Prod0000000009B8F7C0(int n);   // RC, COMPDRVFORCETERM
    double Prod000000000AB4FA70(int n);   // RC, max(CONCUSER, 1e-35)^nu
    double Prod000000000AB50570(int n);   // RC, COMPDRVFORCETERM
    double Prod000000000AB50D70(int n);   // RC, max(A, 1e-35)^nu
    double Prod000000000AB51A30(int n);   // RC, COMPDRVFORCETERM
    double Prod000000000AB51CF0(int n);   // products, max(A, 1e-35)^nu
    double Prod000000000AB52470(int n);   // reactants, max(A, 1e-35)^-nu
    double Prod000000000AD03A80(int n);   // reactants, max(A, 1e-35)^-nu
    double Prod000000000AD03B80(int n);   // products, max(A, 1e-35)^nu
    double Prod000000000AD04980(int n);   // reactants, max(CONCUSER, 1e-35)^-nu
    double Prod000000000AD04A80(int n);   // products, max(CONCUSER, 1e-35)^nu
    double Prod000000000AD05A80(int n);   // reactants, max(CONCUSER, 1e-35)^-nu
    double Prod000000000AD05D00(int n);   // products, max(CONCUSER, 1e-35)^nu

private:
    void Assignments(tessel::frame::Assigner& a);
    void Equations(tessel::frame::EquationWriter& e);
    struct Reading;
    void ConcentrationStatements(tessel::frame::EquationWriter& e, const Reading& r);
    void ActivityStatements(tessel::frame::EquationWriter& e, const Reading& r);
    void RateStatements(tessel::frame::EquationWriter& e, const Reading& r);
    QX_ZELRXNPARAMUNION* Record();
    // The class's equilibrium record CLSPARAM(ICLS).EQUIL(1); null while any step is missing.
    QX_EQUILCLSPARAM* ClassRecord();
    // The reaction's coefficient of component c; null while any step is missing.
    QX_REALVARIABLE* Nu(const char* c);
    // The first record, element or link the items of the form taken (concentrations, activities or
    // neither) and the rate relation read of reaction record rp and find absent; empty when all are
    // there.
    std::string Missing(tessel::frame::EquationWriter& e, QX_ZELRXNPARAMUNION& rp, bool concentrations,
                        bool activities);
    enum class Walk { Both, Reactants, Products };
    enum class Factor { Activity, Concentration, Term };
    double Product(const char* name, Walk walk, Factor factor, int n);
};
