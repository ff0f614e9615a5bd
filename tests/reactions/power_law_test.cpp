// The power-law rate model for A + 2B -> C beside nothing else, over stand-ins of its enclosing
// reaction model: its members, the equations each option picks, and, at states worked out here, the
// rate law by hand, the starting values that already solve the equations (the equilibrium-constant
// submodel's included), the power procedure's route and the products. Statements needing what the
// configuration or the enclosing model lacks are skipped alone.
#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <utility>

#include "rate_fixture.h"
#include "tessel/reactions/common.h"
#include "tessel/reactions/power_law.h"

using namespace rate_test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// Fixture for the tests below. Declaring a Make here would hide the inherited Make template, so
// the using-declaration keeps it visible; the tests that want a bare model, with no configuration
// behind it, call that one with explicit template arguments.
class PowerLaw : public RateTest {
protected:
    using ReactionTest::Make;
    // Builds the power-law model from a set of options through MakeRate. The optional callback
    // receives the reaction's parameter record, which is how a test adds coefficients that Options
    // does not carry, such as the driving-force or equilibrium-constant ones.
    QX_POWERLAWRXNRATE& Make(const Options& o, const std::function<void(QX_ZELRXNPARAMUNION&)>& more = {}) {
        return MakeRate<QX_POWERLAWRXNRATE>("POWERLAWRXNRATE", o, more);
    }
};

// Pins the order and descriptions of the registered members. A member added, dropped or moved
// changes the list, so the expected names have to be edited along with the model.
TEST_F(PowerLaw, MembersInTheirRegistrationOrder) {
    ztv::ClearLog();
    auto& m = Make<QX_POWERLAWRXNRATE>("POWERLAWRXNRATE");
    EXPECT_STREQ(m.QX_DefaultDESCRIPTION(), "Model POWERLAWRXNRATE\tV12");
    std::vector<std::string> names;
    // Each registration is text divided by bars: the name lies between the first and second bar,
    // the description between the second and third. A description of "~" stands for none and
    // leaves the bare name, as for CATEFF, while R becomes "R|Ideal gas constant (kJ/kmol/k)".
    for (const std::string& r : testing_support::Registrations()) {
        const size_t a = r.find('|') + 1, b = r.find('|', a);
        const size_t d = r.find('|', b + 1);
        names.push_back(r.substr(a, b - a) + (r.substr(b + 1, d - b - 1) == "~" ? "" : "|" + r.substr(b + 1, d - b - 1)));
    }
    EXPECT_THAT(names,
                ElementsAre("ComponentList|Component list", "BAR_TO_N_M2", "C_TO_K", "HR_TO_S", "R|Ideal gas constant (kJ/kmol/k)",
                            "CATEFF", "CLSDIST", "DRVFORCE", "DRVFORCETERM", "DRVFORCETERMREV", "HOLDUP", "ICFG", "ICLS", "IRXN",
                            "IRXNCFGMODEL", "IRXNCONCTYPE", "ISUBCLS", "K", "KEQ", "KREV", "LNKEQ", "MW", "P", "RATE", "RHO",
                            "T", "Z", "IRXNCFG", "DFC|Driving force constant for forward reaction",
                            "DFCREV|Driving force constant for reverse reaction", "QX_EQUILCALC_SET1", "EQUILCALC",
                            "COMPDRVFORCETERM|Driving force contribution for a component",
                            "COMPDRVFORCETERMREV|Reverse driving force contribution for a component", "ACTIVECOMPS",
                            "CONCUSER|Concentration in user-specified units", "DRVSCALE|Scaling factor for driving force"));
}

// A + 2B -> C in molarity, per reactor volume in kmol/cum-hr: at a state worked out here every
// residual is zero and the rate is 3600 * 0.00027777778 * K * CA * CB^2; moving one input upsets
// the equations that read it.
TEST_F(PowerLaw, RateLawByHand) {
    // The default options give an irreversible reaction, so QX_Eqn6 and QX_Eqn8 appear twice, for
    // A and B, and not for the product C. With the three QX_Eqn20 to QX_Eqn22, the rate constant,
    // the driving-force term and the rate, that makes 10.
    const Options o;
    QX_POWERLAWRXNRATE& m = Make(o);
    EXPECT_THAT(Names(), ElementsAre("RateConstant 1", "QX_Eqn6 2", "QX_Eqn6 2", "QX_Eqn8 3", "QX_Eqn8 3", "DFTerm 4",
                                     "QX_Eqn20 5", "QX_Eqn21 5", "QX_Eqn22 5", "ReactionRate 6"));
    EXPECT_EQ(count_, 10);
    const double ca = 1.5, cb = 0.4, t = 95.0, k = RateConstant(o, t);
    t_.SetCurrentValue(t);
    Concentrations({ca, cb, 0.3});
    m.CONCUSER("A").SetCurrentValue(ca);
    m.CONCUSER("B").SetCurrentValue(cb);
    m.COMPDRVFORCETERM("A").SetCurrentValue(ca);
    // B enters with order 2, so its term is 0.4 * 0.4 = 0.16. Together with A's 1.5 the forward
    // driving force set below is 0.24.
    m.COMPDRVFORCETERM("B").SetCurrentValue(cb * cb);
    m.DFC.SetCurrentValue(1.0);
    m.DRVSCALE.SetCurrentValue(1.0);
    k_("R1").SetCurrentValue(k);
    // Without a reverse reaction the solution has a reverse constant and a reverse term of zero,
    // so the rate comes from the forward term alone.
    krev_("R1").SetCurrentValue(0.0);
    dft_("R1").SetCurrentValue(ca * cb * cb);
    dftrev_("R1").SetCurrentValue(0.0);
    const double rate = 3600 * kPerHour * k * ca * cb * cb;
    rate_("R1").SetCurrentValue(rate);
    EXPECT_THAT(Upset(k), IsEmpty());
    // Keeps the check above meaningful: with a rate close to zero, residuals could look like zero
    // whatever the equations say.
    EXPECT_GT(rate, 1.0);
    // K keeps its value while T moves, so the equation that computes K from T is the one that
    // fails; the rate equation reads K, not T. Each move is undone before the next one, so that
    // the lists do not mix.
    t_.SetCurrentValue(t + 1.0);
    EXPECT_THAT(Upset(k), ElementsAre("RateConstant"));
    t_.SetCurrentValue(t);
    // CONCUSER stays where it was, so just B's conversion equation notices the change. QX_Eqn6 is
    // listed once although it is written for two components.
    conc_(1).CONC("B").SetCurrentValue(cb * 1.01);
    EXPECT_THAT(Upset(k), ElementsAre("QX_Eqn6"));
    conc_(1).CONC("B").SetCurrentValue(cb);
    // DFC is both a factor of the driving-force term and a value that QX_Eqn20 holds for an
    // irreversible reaction, hence two names.
    m.DFC.SetCurrentValue(1.01);
    EXPECT_THAT(Upset(k), ElementsAre("DFTerm", "QX_Eqn20"));
}

// Each option's equations, and the starting values: the state the assignments leave solves every
// equation at once, with the rate the law gives by hand.
TEST_F(PowerLaw, StartingValuesSolveEachOptionsEquations) {
    // One option set with what it should produce. The third CONCUSER entry is left at zero and not
    // compared, since C has no part in an irreversible rate. An empty rate function means that the
    // option set writes no rate equation, and the rate check is passed over.
    struct Case {
        const char* name;
        Options o;
        std::vector<std::string> equations;
        double cuser[3];                    // CONCUSER from CONC (2, 0.5, 0.1) in the user's unit
        double drvscale;
        std::function<double(double k, double a, double b)> rate;   // from K and the user's CONCUSER
    };
    const std::vector<std::string> irreversible = {"QX_Eqn20 5", "QX_Eqn21 5", "QX_Eqn22 5"};
    // Takes the head by value, so joining lists leaves the shared one unchanged and the cases can
    // reuse it.
    auto with = [](std::vector<std::string> head, const std::vector<std::string>& tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    // The two factors do not cancel: 3600 * 0.00027777778 is 1.000000008. Replacing them with 1
    // would shift the expected rate by 8e-9 of itself, more than the 1e-9 allowed below.
    const double perHour = 3600 * kPerHour;
    // Factor for a rate per catalyst weight: a holdup of 0.6 as divisor, and as multipliers the
    // solid fraction 1 - 0.4, the catalyst density 1200 and the effectiveness 0.9. That is 648 /
    // 0.60001, about 1079.98, instead of 1080.
    const double catalyst = 1 / (1e-5 + 0.6) * perHour * (1 - 0.4) * 1200.0 * 0.9;
    Options reference;
    reference.kmethod = "Reference";
    reference.tref = 80.0;   // at T: K is PRE_EXP
    Options bar;
    bar.cbasis = "Partial pressure";
    // Copies the partial-pressure basis and changes the unit alone. Pressures of 2 and 0.5 then
    // stay as they are instead of becoming 2e-5 and 5e-6, and DRVSCALE becomes (1e5)^(1 + 2) =
    // 1e15, one factor of 1e5 for each order of the reaction.
    Options nsqm = bar;
    nsqm.presunit = "N/sqm";
    Options catwt;
    catwt.rbasis = "Cat-Wt";
    // The option texts must be matched without regard to case: this set has to select the same
    // equations and rate as the first one.
    Options lower;
    lower.kmethod = "standard";
    lower.rbasis = "reac-vol";
    Options none;
    none.rbasis = "Other";
    const Case cases[] = {
        {"Standard", {}, with({"RateConstant 1", "QX_Eqn6 2", "QX_Eqn6 2", "QX_Eqn8 3", "QX_Eqn8 3", "DFTerm 4"}, with(irreversible, {"ReactionRate 6"})),
         {2.0, 0.5}, 1.0, [&](double k, double a, double b) { return perHour * k * a * b * b; }},
        {"Reference at TREF", reference,
         with({"RateConstant 1", "QX_Eqn6 2", "QX_Eqn6 2", "QX_Eqn8 3", "QX_Eqn8 3", "DFTerm 4"}, with(irreversible, {"ReactionRate 6"})),
         {2.0, 0.5}, 1.0, [&](double k, double a, double b) {
             // At T = TREF the temperature ratio is 1 and the difference of reciprocal
             // temperatures is 0, so both the power and the exponential are 1 and PRE_EXP is left
             // alone.
             EXPECT_DOUBLE_EQ(k, 5.0e4);
             return perHour * k * a * b * b;
         }},
        {"bar", bar, with({"RateConstant 1", "QX_Eqn6 2", "QX_Eqn6 2", "QX_Eqn7 3", "QX_Eqn7 3", "DFTerm 4"}, with(irreversible, {"ReactionRate 6"})),
         {2e-5, 5e-6}, 1.0, [&](double k, double a, double b) { return perHour * k * a * b * b; }},
        // In N/m2 the scales cancel: the rate is the law in N/m2 itself.
        {"N/sqm", nsqm, with({"RateConstantP 1", "QX_Eqn6 2", "QX_Eqn6 2", "QX_Eqn7 3", "QX_Eqn7 3", "DFTerm 4"}, with(irreversible, {"ReactionRate 6"})),
         {2.0, 0.5}, 1e15, [&](double k, double a, double b) { return perHour * k * a * b * b; }},
        {"Cat-Wt", catwt, with({"RateConstant 1", "QX_Eqn6 2", "QX_Eqn6 2", "QX_Eqn8 3", "QX_Eqn8 3", "DFTerm 4"}, with(irreversible, {"ReactionRate 6"})),
         {2.0, 0.5}, 1.0, [&](double k, double a, double b) { return catalyst * k * a * b * b; }},
        {"lower-case options", lower,
         with({"RateConstant 1", "QX_Eqn6 2", "QX_Eqn6 2", "QX_Eqn8 3", "QX_Eqn8 3", "DFTerm 4"}, with(irreversible, {"ReactionRate 6"})),
         {2.0, 0.5}, 1.0, [&](double k, double a, double b) { return perHour * k * a * b * b; }},
        {"no rate basis", none, with({"RateConstant 1", "QX_Eqn6 2", "QX_Eqn6 2", "QX_Eqn8 3", "QX_Eqn8 3", "DFTerm 4"}, irreversible),
         {2.0, 0.5}, 1.0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Options o = c.o;
        // The state has to be in place before Make, because the starting values compared below are
        // those assigned while Make runs.
        if (std::string(o.cbasis) == "Partial pressure") Concentrations({2.0, 0.5, 0.1});
        QX_POWERLAWRXNRATE& m = Make(o);
        EXPECT_THAT(Names(), ElementsAreArray(c.equations));
        EXPECT_EQ(count_, int(c.equations.size()));
        const double k = RateConstant(o, 80.0);
        EXPECT_NEAR(k_("R1").v(), k, 1e-12 * k);
        EXPECT_NEAR(m.CONCUSER("A").v(), c.cuser[0], 1e-12 * c.cuser[0]);
        EXPECT_NEAR(m.CONCUSER("B").v(), c.cuser[1], 1e-12 * c.cuser[1]);
        EXPECT_EQ(m.DRVSCALE.v(), c.drvscale);
        EXPECT_EQ(m.DRVSCALE.Spec(), 4);
        // No equilibrium submodel is created for an irreversible reaction. The reversible tests
        // below expect none for user-specified constants either, and one when the reverse
        // parameters are automatic.
        EXPECT_EQ(m.EQUILCALC.Count(), 0);
        if (c.rate) {
            const double rate = c.rate(k, c.cuser[0], c.cuser[1]);
            // The tolerance is relative because the cases differ by many orders of magnitude: in
            // bar the product a * b * b is 2e-5 * (5e-6)^2 = 5e-16, against 0.5 in molarity.
            EXPECT_NEAR(rate_("R1").v(), rate, 1e-9 * std::fabs(rate));
        }
        // The starting rate per catalyst weight divides by 1e-5 + HOLDUP.
        if (std::string(o.rbasis) == "Cat-Wt") {
            EXPECT_THAT(Upset(k), ElementsAre("ReactionRate"));
            // The equation multiplies RATE by HOLDUP without the 1e-5, so the starting rate is low
            // by the factor 0.6 / 0.60001. Scaling it by the inverse puts it on the equation's
            // solution, and the general check below then covers this case too.
            rate_("R1").SetCurrentValue(rate_("R1").v() * (1e-5 + 0.6) / 0.6);
        }
        EXPECT_THAT(Upset(k), IsEmpty());
        // Shows that the empty list just above is not empty by default. The match is by prefix
        // because the N/sqm case names its equation RateConstantP.
        t_.SetCurrentValue(81.0);
        EXPECT_THAT(Upset(k), ::testing::Contains(::testing::StartsWith("RateConstant")));
    }
}

// Reversible with user-specified driving-force constants: DFC and DFCREV from AF..DR, KREV = K; and
// with automatic reverse parameters: KEQ from the submodel's correlation, KREV KEQ = K, and a rate of
// 0 at the equilibrium composition worked out here.
TEST_F(PowerLaw, ReversibleReactions) {
    {
        SCOPED_TRACE("User-Specified");
        Options o;
        o.reversible = "Yes";
        o.revparamcalc = "User-Specified";
        // Ordered as the pointer list below: four forward coefficients, then four reverse ones,
        // each set entering as exp(A + B/T + C ln T + D T) with T absolute. They are passed on
        // through std::to_string, which writes six decimals, so a value needing more would be
        // rounded and no longer match the hand calculation.
        const double coef[8] = {0.5, -200.0, 0.1, 1e-3, -0.2, 150.0, 0.05, -2e-3};
        QX_POWERLAWRXNRATE& m = Make(o, [&](QX_ZELRXNPARAMUNION& r) {
            if (auto* pl = Find<QX_POWERLAWRXNPARAM>(r.POWERLAW, 1)) {
                QX_REALVARIABLE* v[8] = {&pl->AF, &pl->BF, &pl->CF, &pl->DF, &pl->AR, &pl->BR, &pl->CR, &pl->DR};
                for (int i = 0; i < 8; ++i) Fix(*v[i], std::to_string(coef[i]).c_str());
            }
        });
        // Being reversible brings in C: a third QX_Eqn6 converts its concentration and QX_Eqn17
        // gives its reverse term. The equations for DFC, DFCREV and KREV take the place of
        // QX_Eqn20 to QX_Eqn22.
        EXPECT_THAT(Names(), ElementsAre("RateConstant 1", "QX_Eqn6 2", "QX_Eqn6 2", "QX_Eqn6 2", "QX_Eqn8 3", "QX_Eqn8 3",
                                         "DFTerm 4", "DFConst 5", "DFConstRev 5", "RateConstantRev 5", "QX_Eqn17 5",
                                         "DFTermrev 5", "ReactionRate 6"));
        EXPECT_EQ(m.EQUILCALC.Count(), 0);
        const double tk = 80.0 + kC2K, k = RateConstant(o, 80.0);
        const double dfc = std::exp(coef[0] + coef[1] / tk + coef[2] * std::log(tk) + coef[3] * tk);
        const double dfcrev = std::exp(coef[4] + coef[5] / tk + coef[6] * std::log(tk) + coef[7] * tk);
        EXPECT_NEAR(m.DFC.v(), dfc, 1e-12 * dfc);
        EXPECT_NEAR(m.DFCREV.v(), dfcrev, 1e-12 * dfcrev);
        // The two driving-force constants already carry the difference between the directions, so
        // both directions share one rate constant.
        EXPECT_EQ(krev_("R1").v(), k_("R1").v());
        // The forward term starts from the DFC of 1 assigned before the constants.
        EXPECT_THAT(Upset(k), ElementsAre("DFTerm"));
        // The rate started from the same forward term, which is why it was not listed as upset.
        // Correcting the term alone would move the failure to ReactionRate, so both are set
        // together: CA = 2 and CB^2 = 0.25 forward, CC = 0.1 in reverse.
        dft_("R1").SetCurrentValue(dfc * 2.0 * 0.25);
        const double rate = 3600 * kPerHour * k * (dfc * 2.0 * 0.25 - dfcrev * 0.1);
        rate_("R1").SetCurrentValue(rate);
        EXPECT_GT(std::fabs(rate), 1.0);
        EXPECT_THAT(Upset(k), IsEmpty());
        // DFConstRev reads the coefficient directly from the kinetic record. DFCREV itself is not
        // moved, so the equations that use it still hold.
        Find<QX_POWERLAWRXNPARAM>(Record().POWERLAW, 1)->DR.SetCurrentValue(0.0);
        EXPECT_THAT(Upset(k), ElementsAre("DFConstRev"));
    }
    {
        SCOPED_TRACE("Automatic");
        Options o;
        o.reversible = "yes";
        const double coef[4] = {-3.0, 1500.0, 0.0, 0.0};
        QX_POWERLAWRXNRATE& m = Make(o, [&](QX_ZELRXNPARAMUNION& r) {
            for (int i = 1; i <= 4; ++i)
                if (auto* c = Find<QX_REALVARIABLE>(r.KEQCOEF, 1, i)) Fix(*c, std::to_string(coef[i - 1]).c_str());
        });
        EXPECT_THAT(Names(), ElementsAre("RateConstant 1", "QX_Eqn6 2", "QX_Eqn6 2", "QX_Eqn6 2", "QX_Eqn8 3", "QX_Eqn8 3",
                                         "DFTerm 4", "QX_Eqn14 5", "QX_Eqn15 5", "QX_Eqn16 5", "QX_Eqn17 5", "DFTermrev 5",
                                         "ReactionRate 6"));
        ASSERT_EQ(m.EQUILCALC.Count(), 1);
        EXPECT_EQ(m.EQUILCALC(1).IRXNCFG.Dereference(), cfg_);
        const double tk = 80.0 + kC2K, k = RateConstant(o, 80.0);
        // With coefficients -3 and 1500, and T at 80 C, ln KEQ is about 1.25 and KEQ about 3.5.
        const double lnK = coef[0] + coef[1] / tk, keq = std::exp(lnK);
        // The equilibrium composition: CC / (CA CB^2) = KEQ.
        const double ca = 1.2, cb = 0.7, cc = keq * ca * cb * cb;
        // Make has already assigned its starting values, so moving the concentrations updates
        // nothing else. The dependent values, down to the rate, have to be set by hand here.
        Concentrations({ca, cb, cc});
        m.EQUILCALC(1).TEQ.SetCurrentValue(80.0);
        lnkeq_("R1").SetCurrentValue(lnK);
        keq_("R1").SetCurrentValue(keq);
        // KREV = K / KEQ makes the rate vanish: the forward part is K * CA * CB^2, and the reverse
        // part is (K / KEQ) * KEQ * CA * CB^2, the same number.
        krev_("R1").SetCurrentValue(k / keq);
        for (auto [c, v] : {std::pair{"A", ca}, {"B", cb}, {"C", cc}}) m.CONCUSER(c).SetCurrentValue(v);
        m.COMPDRVFORCETERM("A").SetCurrentValue(ca);
        m.COMPDRVFORCETERM("B").SetCurrentValue(cb * cb);
        m.COMPDRVFORCETERMREV("C").SetCurrentValue(cc);
        dft_("R1").SetCurrentValue(ca * cb * cb);
        dftrev_("R1").SetCurrentValue(cc);
        rate_("R1").SetCurrentValue(0.0);
        EXPECT_EQ(m.DFC.v(), 1.0);
        EXPECT_EQ(m.DFCREV.v(), 1.0);
        EXPECT_THAT(Upset(k), IsEmpty());
        // The submodel has a temperature of its own, TEQ. Moving both by the same amount keeps
        // them equal, so what fails is the rate constant and the submodel's correlation, one
        // equation in each model.
        t_.SetCurrentValue(81.0);
        m.EQUILCALC(1).TEQ.SetCurrentValue(81.0);
        EXPECT_THAT(Upset(k), ElementsAre("RateConstant", "LnKeqTermCorr"));
    }
}

// The power procedure's route: the same equations under the procedure's names, one per component,
// each zero at the routine's power (c^2 + eps^2)^(a/2).
TEST_F(PowerLaw, ProcedureRouteKeepsTheCount) {
    Options o;
    o.reversible = "Yes";
    o.revparamcalc = "User-Specified";
    o.powmethod = "Procedure";
    QX_POWERLAWRXNRATE& m = Make(o);
    std::set<const tessel::frame::Statement*> called;
    // The set gathers the distinct statements called. Its size is then compared with the table's
    // number of call rows, so a row that is never reached shows up as a difference.
    testing_support::ExpectCallsTabled(m, {QX_POWERLAWRXNRATE::Statements::kAll}, &called);
    testing_support::ExpectWrittenAsTabled(m, QX_POWERLAWRXNRATE::Statements::kAll);
    EXPECT_EQ(called.size(), testing_support::CallRows(QX_POWERLAWRXNRATE::Statements::kAll));
    // QX_Eqn9 stands in for QX_Eqn8 and QX_Eqn18 for QX_Eqn17, one for one, so the count stays at
    // the 13 of the user-specified reversible case.
    EXPECT_THAT(Names(), ElementsAre("RateConstant 1", "QX_Eqn6 2", "QX_Eqn6 2", "QX_Eqn6 2", "QX_Eqn9 3 178732192 [1]",
                                     "QX_Eqn9 3 178732192 [1]", "DFTerm 4", "DFConst 5", "DFConstRev 5", "RateConstantRev 5",
                                     "QX_Eqn18 5 178730400 [1]", "DFTermrev 5", "ReactionRate 6"));
    const double eps = 1e-4;
    auto power = [&](double c, double a) { return std::pow(c * c + eps * eps, a / 2); };
    m.COMPDRVFORCETERM("A").SetCurrentValue(power(2.0, 1.0));
    m.COMPDRVFORCETERM("B").SetCurrentValue(power(0.5, 2.0));
    m.COMPDRVFORCETERMREV("C").SetCurrentValue(power(0.1, 1.0));
    std::vector<std::string> upset;
    // Looks at the procedure equations alone, because the moved terms also upset ordinary
    // equations such as DFTerm. The comparison is negated so that a NaN residual, which fails
    // every comparison, counts as upset.
    for (const ztv::Equation& e : programs_.equations)
        if (e.procedure && !(std::fabs(ztv::Residual(e)) <= 1e-12)) upset.push_back(e.name);
    EXPECT_THAT(upset, IsEmpty());
    // 0.25 is the plain square of 0.5, while the routine gives 0.25 + 1e-8. The gap is far above
    // the 1e-12 tolerance, so this tells the smoothed power from the exact one.
    m.COMPDRVFORCETERM("B").SetCurrentValue(0.25);
    upset.clear();
    for (const ztv::Equation& e : programs_.equations)
        if (e.procedure && !(std::fabs(ztv::Residual(e)) <= 1e-12)) upset.push_back(e.name);
    EXPECT_THAT(upset, ElementsAre("QX_Eqn9"));
}

// A gauge pressure unit lets CONCUSER go below 0: its bound follows, and the power terms start as for
// a concentration of 0, not as NaN.
TEST_F(PowerLaw, GaugeUnitsStartNegativeConcentrationsAtZero) {
    Options o;
    o.cbasis = "Partial pressure";
    o.presunit = "barg";
    QX_POWERLAWRXNRATE& m = Make(o);
    Concentrations({0.0, 50000.0, 0.0});
    // Make assigned its starting values before the concentrations above were set, so the model is
    // driven again, with its links made anew, to take its starting values from the new state.
    status_ = Drive(m, [&] {
        LinkGlobals(m);
        Link(m);
    });
    // CONCUSER is the pressure less 1e5, divided by 1e5: 0 gives -1 and 50000 gives -0.5.
    EXPECT_EQ(m.CONCUSER("A").v(), -1.0);
    EXPECT_EQ(m.CONCUSER("A").Lower(), -1.0);
    EXPECT_EQ(m.CONCUSER("B").v(), -0.5);
    // The base of the power is held at 1e-35 or more: order 1 gives 1e-35 for A, order 2 gives
    // 1e-70 for B. A negative base with a fractional exponent would give NaN.
    EXPECT_EQ(m.COMPDRVFORCETERM("A").v(), 1e-35);
    EXPECT_EQ(m.COMPDRVFORCETERM("B").v(), 1e-70);
    EXPECT_FALSE(std::isnan(rate_("R1").v()));
}

// Without a configuration each starting value that needs one is skipped alone and there is nothing to
// write; an element of the enclosing model the equations read that is absent refuses both passes by
// name, registering nothing.
TEST_F(PowerLaw, MissingElementsAreSkippedOrRefusedByName) {
    auto& m = Make<QX_POWERLAWRXNRATE>("POWERLAWRXNRATE");
    LinkGlobals(m);
    ports_test::SetComponents(m.m_ComponentList, kComponents);
    EXPECT_EQ(Drive(m), 0);
    std::vector<std::string> targets;
    // Keeps just the target, the text before the equals sign. The list below is therefore what can
    // be assigned with no configuration: constants, defaults and index sets, but no value of a
    // particular reaction.
    for (const std::string& a : testing_support::Assignments()) targets.push_back(a.substr(0, a.find('=')));
    EXPECT_THAT(targets, ElementsAre("BAR_TO_N_M2.VALUE", "C_TO_K.VALUE", "HR_TO_S.VALUE", "R.VALUE", "QX_EQUILCALC_SET1.INDEXSET",
                                     "DFC.VALUE", "DFCREV.VALUE", "DRVSCALE.SPEC", "DRVSCALE.VALUE", "QX_EQUILCALC_SET1.INDEXSET"));
    const testing_support::Pass pass = testing_support::RunEquations(m);
    EXPECT_THAT(pass.problems, IsEmpty());
    EXPECT_EQ(pass.registered, 0);

    // Index sets that lack a key the equations need. Giving one to an array takes away the element
    // while the array itself remains, unlike the cases that replace a whole array with an empty
    // one.
    QX_STRINGSET onlyA{true};
    onlyA.HostSetContents(ports_test::Texts({"A"}));
    QX_STRINGSET none{true};
    QX_INTEGERSET noNumber;
    struct Case {
        const char* rbasis;
        const char* reversible;
        std::function<void()> lack;
        const char* missing;
        const char* revparamcalc = "Automatic";
    };
    // Each row's options must make the model read the element removed: HOLDUP and CATEFF need the
    // catalyst-weight basis, KEQ a reversible reaction with automatic parameters, and POWERLAW the
    // user-specified ones.
    const std::vector<Case> cases = {
        {"Cat-Wt", "No", [&] { holdup_ = Keyed<QX_FRACTION>(); }, "HOLDUP has no element \"Liquid\""},
        {"Cat-Wt", "No", [&] { cateff_ = Keyed<QX_FRACTION>(); }, "CATEFF has no element \"Liquid\""},
        {"Reac-Vol", "No", [&] { models_ = Models(); }, "IRXNCFGMODEL has no element 1"},
        {"Reac-Vol", "No", [&] { conc_ = ConcModels(); }, "DRVFORCE has no element 1"},
        {"Reac-Vol", "No", [&] { k_ = Keyed<QX_POS_LARGE>(); }, "K has no element \"R1\""},
        {"Reac-Vol", "No", [&] { dftrev_ = Keyed<QX_POS_LARGE>(); }, "DRVFORCETERMREV has no element \"R1\""},
        {"Reac-Vol", "No", [&] { rate_ = Keyed<QX_REACTION>(); }, "RATE has no element \"R1\""},
        {"Reac-Vol", "Yes", [&] { keq_ = Keyed<QX_NOTYPE>(); }, "KEQ has no element \"R1\""},
        // The power terms' exponents, and the kinetic record whose coefficients give user-specified
        // reverse constants.
        {"Reac-Vol", "No", [&] { Record().EXPONENT.SetDim(onlyA); }, "IRXNCFG.RXNPARAM(\"R1\").EXPONENT has no element \"B\""},
        {"Reac-Vol", "Yes", [&] { Record().EXPONENTREV.SetDim(none); },
         "IRXNCFG.RXNPARAM(\"R1\").EXPONENTREV has no element \"C\""},
        {"Reac-Vol", "Yes", [&] { Record().POWERLAW.SetDim(noNumber); },
         "IRXNCFG.RXNPARAM(\"R1\").POWERLAW has no element 1", "User-Specified"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        Options o;
        o.rbasis = c.rbasis;
        o.reversible = c.reversible;
        o.revparamcalc = c.revparamcalc;
        QX_POWERLAWRXNRATE& n = Make(o);
        // The complete model has to write equations first, so that the refusal below can be put
        // down to the element removed and not to the options.
        ASSERT_GT(count_, 0);
        c.lack();
        EXPECT_THAT(testing_support::Refusal(n, tessel::ports::kUnresolvedReference, "POWERLAWRXNRATE", c.missing),
                    IsEmpty());
    }
}

TEST_F(PowerLaw, MissingProcedureObjectIsANegativeStatus) {
    Options o;
    o.powmethod = "Procedure";
    QX_POWERLAWRXNRATE& m = Make(o);
    // This counter is static and keeps what Make's own pass left in it, so it is set back to 0
    // before the set-up runs a second time on the same model. The procedure route gives the same
    // 10 equations as the default one.
    QX_ModelType::m_stLastGroup = 0;
    ASSERT_EQ(ztv::RunSetUpEquations(m), 10);
    EXPECT_EQ(PatternStatusOutOfMemory(m, 256), ztv::kHostOutOfMemory);
}

// The products leave out the member at the position given: none for a negative one or one past the
// end, and an empty set gives 1.
TEST_F(PowerLaw, ProductsLeaveOneOut) {
    Options o;
    o.reversible = "Yes";
    o.revparamcalc = "User-Specified";
    QX_POWERLAWRXNRATE& m = Make(o);
    // Distinct primes, so each product shows which member was left out: 15 is both forward terms,
    // 5 is without A, 3 is without B.
    m.COMPDRVFORCETERM("A").SetCurrentValue(3.0);
    m.COMPDRVFORCETERM("B").SetCurrentValue(5.0);
    m.COMPDRVFORCETERMREV("C").SetCurrentValue(7.0);
    struct Case {
        int skip;
        double forward, reverse, scale;
    };
    // The position counts within each product's own set. The reverse set holds C alone, so
    // position 0 leaves an empty product of 1, while position 1 is already past its end and leaves
    // 7. The scale is 1e5 to the sum of the remaining orders: 1e15 for 1 + 2, 1e10 without A, 1e5
    // without B.
    const Case cases[] = {{-1, 15.0, 7.0, 1e15}, {0, 5.0, 1.0, 1e10}, {1, 3.0, 7.0, 1e5}, {2, 15.0, 7.0, 1e15}, {-7, 15.0, 7.0, 1e15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skip);
        EXPECT_EQ(m.Prod0000000009ABD1F0(c.skip), c.forward);
        EXPECT_EQ(m.Prod000000000AB43E30(c.skip), c.forward);
        EXPECT_EQ(m.Prod0000000009AA2F30(c.skip), c.reverse);
        EXPECT_EQ(m.Prod000000000AB44F70(c.skip), c.reverse);
        EXPECT_DOUBLE_EQ(m.Prod0000000009ABC930(c.skip), c.scale);
    }
    Options empty;
    empty.forward = "";
    QX_POWERLAWRXNRATE& n = Make(empty);
    EXPECT_EQ(n.Prod0000000009ABD1F0(-1), 1.0);
    EXPECT_EQ(n.Prod0000000009ABC930(-1), 1.0);
    EXPECT_EQ(dft_("R1").v(), 1.0);
}

// The programs as written, constants in their kinds (reals with a point or an exponent, integers
// without): the scaled reference-temperature constant, the partial-pressure power term, the
// user-specified constants and the rate per catalyst weight.
TEST_F(PowerLaw, ProgramsKeepTheirTermsAndConstantKinds) {
    // These options bring the variants of interest into one model, and a single reactant keeps the
    // list to one QX_Eqn7 and one QX_Eqn17.
    Options o;
    o.kmethod = "Reference";
    o.cbasis = "Partial pressure";
    o.presunit = "N/sqm";
    o.reversible = "Yes";
    o.revparamcalc = "User-Specified";
    o.rbasis = "Cat-Wt";
    o.forward = "A";
    QX_POWERLAWRXNRATE& m = Make(o);
    // The texts are in prefix form, operator before operands: "Subtract KREV K" is the residual
    // KREV - K. The small constants matter: 1e-35 added to PRE_EXP keeps that divisor from being
    // zero, and the Max with 1e-35 does the same in QX_Eqn17, which is a ratio. The rate equation
    // multiplies RATE by HOLDUP instead of dividing, so a holdup of zero does not break it.
    EXPECT_THAT(testing_support::ProgramTexts(m),
                ElementsAre(
                            "RateConstantP@0: Subtract Divide K(\"R1\") Add 1e-35 RXNPARAM(\"R1\").PRE_EXP Multiply "
                            "RaiseToPower Divide Add T C_TO_K Add RXNPARAM(\"R1\").TREF C_TO_K "
                            "RXNPARAM(\"R1\").TEMP_EXP Exp Negate Multiply Divide Multiply 1e+06 "
                            "RXNPARAM(\"R1\").ACT_ENERGY R Subtract Divide 1 Add T C_TO_K Divide 1 Add "
                            "RXNPARAM(\"R1\").TREF C_TO_K",
                            "QX_Eqn6@1: Subtract CONCUSER(\"A\") Divide Subtract DRVFORCE(1).CONC(\"A\") "
                            "RXNPARAM(\"R1\").CONCUNITCONV2 RXNPARAM(\"R1\").CONCUNITCONV1",
                            "QX_Eqn6@2: Subtract CONCUSER(\"C\") Divide Subtract DRVFORCE(1).CONC(\"C\") "
                            "RXNPARAM(\"R1\").CONCUNITCONV2 RXNPARAM(\"R1\").CONCUNITCONV1",
                            "QX_Eqn7@3: Negate Multiply 0.001 Multiply RXNPARAM(\"R1\").CONCUNITCONV1 Subtract "
                            "COMPDRVFORCETERM(\"A\") RaiseToPower Max CONCUSER(\"A\") 1e-35 "
                            "RXNPARAM(\"R1\").EXPONENT(\"A\")",
                            "DFTerm@4: Subtract DRVFORCETERM(\"R1\") Multiply Multiply Divide 1.0 DRVSCALE DFC ProductList COMPDRVFORCETERM(\"A\") EndList",
                            "DFConst@5: Subtract DFC Exp Add Add RXNPARAM(\"R1\").POWERLAW(1).AF Divide "
                            "RXNPARAM(\"R1\").POWERLAW(1).BF Add T C_TO_K Add Multiply "
                            "RXNPARAM(\"R1\").POWERLAW(1).CF Ln Add T C_TO_K Multiply RXNPARAM(\"R1\").POWERLAW(1).DF "
                            "Add T C_TO_K",
                            "DFConstRev@6: Subtract DFCREV Exp Add Add RXNPARAM(\"R1\").POWERLAW(1).AR Divide "
                            "RXNPARAM(\"R1\").POWERLAW(1).BR Add T C_TO_K Add Multiply "
                            "RXNPARAM(\"R1\").POWERLAW(1).CR Ln Add T C_TO_K Multiply RXNPARAM(\"R1\").POWERLAW(1).DR "
                            "Add T C_TO_K",
                            "RateConstantRev@7: Subtract KREV(\"R1\") K(\"R1\")",
                            "QX_Eqn17@8: Subtract 1 Divide COMPDRVFORCETERMREV(\"C\") RaiseToPower Max "
                            "CONCUSER(\"C\") 1e-35 RXNPARAM(\"R1\").EXPONENTREV(\"C\")",
                            "DFTermrev@9: Subtract DRVFORCETERMREV(\"R1\") Multiply Multiply Divide 1.0 DRVSCALE DFCREV ProductList COMPDRVFORCETERMREV(\"C\") EndList",
                            "ReactionRate@10: Subtract Multiply RATE(\"R1\") HOLDUP(\"Liquid\") Multiply Multiply "
                            "HR_TO_S RXNPARAM(\"R1\").RATEUNITCONV Multiply Multiply DRVSCALE Subtract 1.0 "
                            "IRXNCFGMODEL(1).BEDVOIDAGE Multiply Multiply IRXNCFGMODEL(1).CATDENSITY "
                            "CATEFF(\"Liquid\") Subtract Multiply K(\"R1\") DRVFORCETERM(\"R1\") Multiply "
                            "KREV(\"R1\") DRVFORCETERMREV(\"R1\")"));
}

}  // namespace
