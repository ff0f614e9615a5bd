// The LHHW rate model for A + 2B -> C over stand-ins of its enclosing reaction model, with two
// adsorption terms (A; B and C): its members, the equations each option picks, and, at states
// worked out here, the rate over the adsorption expression by hand, the starting values that
// already solve the equations, the power procedure's route and the products. Statements needing
// what the configuration or the enclosing model lacks are skipped alone.
#include "rate_fixture.h"
#include "tessel/reactions/lhhw.h"

using namespace rate_test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// The names registered, each with its description where it has one.
std::vector<std::string> Registered() {
    std::vector<std::string> names;
    for (const std::string& r : testing_support::Registrations()) {
        const size_t a = r.find('|') + 1, b = r.find('|', a);
        const size_t d = r.find('|', b + 1);
        names.push_back(r.substr(a, b - a) + (r.substr(b + 1, d - b - 1) == "~" ? "" : "|" + r.substr(b + 1, d - b - 1)));
    }
    return names;
}

// ln Kads = a + b/Tk + c ln Tk + d Tk of terms 1 ({A}) and 2 ({B, C}), B to 2, A and C to 1.
constexpr double kAds[2][4] = {{0.5, 100.0, 0.0, 0.0}, {-1.0, 200.0, 0.1, 1e-3}};
constexpr double kAdsPower = 2.0;

double Kads(int i, double t) {
    const double tk = t + kC2K;
    const double* c = kAds[i - 1];
    return std::exp(c[0] + c[1] / tk + c[2] * std::log(tk) + c[3] * tk);
}

class Lhhw : public RateTest {
protected:
    using ReactionTest::Make;

    // The model over R1 as an LHHW reaction with `terms` adsorption terms (the first two as above).
    QX_LHHWRXNRATE& Make(Options o, int terms = 2, const std::function<void(QX_ZELRXNPARAMUNION&)>& more = {}) {
        o.rxnclass = "LHHW";
        return MakeRate<QX_LHHWRXNRATE>("LHHWRXNRATE", o, [&](QX_ZELRXNPARAMUNION& r) {
            if (auto* l = Find<QX_LHHWRXNPARAM>(r.LHHW, 1)) Adsorption(*l, terms);
            if (more) more(r);
        });
    }
    static void Adsorption(QX_LHHWRXNPARAM& l, int terms) {
        Fix(l.NADSTERM, std::to_string(terms).c_str());
        Fix(l.ADS_POWER, "2");
        const char* components[2] = {"A", "B,C"};
        for (int i = 1; i <= std::min(terms, 2); ++i) {
            for (int j = 1; j <= 4; ++j)
                if (auto* k = Find<QX_REALVARIABLE>(l.KADSCOEF, i, j)) Fix(*k, std::to_string(kAds[i - 1][j - 1]).c_str());
            auto* term = Find<QX_ADSPARAM>(l.ADSPARAM, i);
            if (!term) continue;
            Fix(term->ACTIVECOMPS, components[i - 1]);
            for (auto [c, e] : {std::pair{"A", "1"}, {"B", "2"}, {"C", "1"}})
                if (auto* x = Find<QX_REALVARIABLE>(term->EXPONENT, c)) Fix(*x, e);
        }
    }
    QX_REALVARIABLE& Factor(QX_LHHWRXNRATE& m, int i, const char* c) { return m.ADSCOMPDRVFORCETERM(i, c); }
};

const std::vector<std::string> kIrreversible = {"QX_Eqn25 8", "QX_Eqn26 8", "QX_Eqn27 8", "QX_Eqn28 8"};
std::vector<std::string> Joined(std::vector<std::string> head, const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}
// Concentrations, adsorption terms and expression, rate constant and forward side of the two terms.
const std::vector<std::string> kTwoTerms = {
    "QX_Eqn1 1",    "QX_Eqn1 1",  "QX_Eqn1 1",  "LnKadsTerm 2",     "KadsTerm 2",     "LnKadsTerm 2", "KadsTerm 2",
    "QX_Eqn4 3",    "QX_Eqn4 3",  "QX_Eqn4 3",  "AdsExpressTerm 4", "RateConstant 5", "QX_Eqn13 6",   "QX_Eqn13 6",
    "DFTerm 7"};

TEST_F(Lhhw, MembersInTheirRegistrationOrder) {
    ztv::ClearLog();
    auto& m = Make<QX_LHHWRXNRATE>("LHHWRXNRATE");
    EXPECT_STREQ(m.QX_DefaultDESCRIPTION(), "Model LHHWRXNRATE\tV12");
    EXPECT_THAT(Registered(),
                ElementsAre("ComponentList|Component list", "BAR_TO_N_M2", "C_TO_K", "HR_TO_S", "R|Ideal gas constant (kJ/kmol/k)",
                            "CATEFF", "CLSDIST", "DRVFORCE", "DRVFORCETERM", "DRVFORCETERMREV", "HOLDUP", "ICFG", "ICLS", "IRXN",
                            "IRXNCFGMODEL", "IRXNCONCTYPE", "ISUBCLS", "K", "KEQ", "KREV", "LNKEQ", "MW", "P", "RATE", "RHO",
                            "T", "Z", "IRXNCFG", "DFC|Driving force constant for forward reaction",
                            "DFCREV|Driving force constant for reverse reaction", "ADSTERMSET|Set of LHHW adsorption terms",
                            "ACTIVECOMPS", "DRVSCALE|Scaling factor for driving force",
                            "ADSSCALE|Scaling factor for the adsorption expression", "KADTERMSCALE|Scaling factor for kadterm",
                            "LNKADS", "KADS", "ADSEXPRESS", "COMPDRVFORCETERM|Driving force contribution of a component",
                            "COMPDRVFORCETERMREV|Reverse driving force contribution of a component",
                            "CONCUSER|Concentration in user-specified units", "ADSCOMPDRVFORCETERM", "QX_EQUILCALC_SET1",
                            "EQUILCALC"));
}

// A + 2B -> C in molarity per reactor volume over (Kads1 CA + Kads2 CB^2 CC)^2: at a state worked
// out here every residual is zero, and moving one input upsets the equations that read it.
TEST_F(Lhhw, RateOverTheAdsorptionExpressionByHand) {
    const Options o;
    QX_LHHWRXNRATE& m = Make(o);
    EXPECT_THAT(Names(), ElementsAreArray(Joined(Joined(kTwoTerms, kIrreversible), {"ReactionRate 9"})));
    EXPECT_EQ(count_, 20);
    const double ca = 1.5, cb = 0.4, cc = 0.3, t = 95.0, k = RateConstant(o, t);
    const double k1 = Kads(1, t), k2 = Kads(2, t), ads = std::pow(k1 * ca + k2 * cb * cb * cc, kAdsPower);
    t_.SetCurrentValue(t);
    Concentrations({ca, cb, cc});
    for (auto [c, v] : {std::pair{"A", ca}, {"B", cb}, {"C", cc}}) m.CONCUSER(c).SetCurrentValue(v);
    m.LNKADS(1).SetCurrentValue(std::log(k1));
    m.LNKADS(2).SetCurrentValue(std::log(k2));
    m.KADS(1).SetCurrentValue(k1);
    m.KADS(2).SetCurrentValue(k2);
    Factor(m, 1, "A").SetCurrentValue(ca);
    Factor(m, 2, "B").SetCurrentValue(cb * cb);
    Factor(m, 2, "C").SetCurrentValue(cc);
    m.ADSEXPRESS.SetCurrentValue(ads);
    m.COMPDRVFORCETERM("A").SetCurrentValue(ca);
    m.COMPDRVFORCETERM("B").SetCurrentValue(cb * cb);
    k_("R1").SetCurrentValue(k);
    krev_("R1").SetCurrentValue(0.0);
    dft_("R1").SetCurrentValue(ca * cb * cb);
    dftrev_("R1").SetCurrentValue(0.0);
    const double rate = 3600 * kPerHour * k * ca * cb * cb / ads;
    rate_("R1").SetCurrentValue(rate);
    EXPECT_GT(rate, 1.0);
    EXPECT_THAT(Upset(k), IsEmpty());
    t_.SetCurrentValue(t + 1.0);
    EXPECT_THAT(Upset(k), ElementsAre("LnKadsTerm", "LnKadsTerm", "RateConstant"));
    t_.SetCurrentValue(t);
    conc_(1).CONC("C").SetCurrentValue(cc * 1.01);
    EXPECT_THAT(Upset(k), ElementsAre("QX_Eqn1"));
    conc_(1).CONC("C").SetCurrentValue(cc);
    Factor(m, 2, "C").SetCurrentValue(cc * 1.01);
    EXPECT_THAT(Upset(k), ElementsAre("QX_Eqn4", "AdsExpressTerm"));
    Factor(m, 2, "C").SetCurrentValue(cc);
    m.ADSEXPRESS.SetCurrentValue(ads * 1.01);
    EXPECT_THAT(Upset(k), ElementsAre("AdsExpressTerm", "ReactionRate"));
}

// Each option's equations, and the starting values: the state the assignments leave solves every
// equation at once, with the rate over the adsorption expression by hand. In N/sqm the scales
// cancel: the rate is the unscaled expression in N/m2.
TEST_F(Lhhw, StartingValuesSolveEachOptionsEquations) {
    struct Case {
        const char* name;
        Options o;
        int terms;
        std::vector<std::string> equations;
        double drvscale, adsscale;
    };
    Options nsqm;
    nsqm.cbasis = "Partial pressure";
    nsqm.presunit = "N/sqm";
    Options catwt;
    catwt.rbasis = "Cat-Wt";
    Options reference;
    reference.kmethod = "Reference";
    reference.tref = 80.0;   // at T: K is PRE_EXP
    Options lower;
    lower.powmethod = "standard";
    lower.rbasis = "reac-vol";
    // No terms: ADSEXPRESS = 1 whatever the count below 1.
    const std::vector<std::string> none = Joined({"QX_Eqn1 1", "QX_Eqn1 1", "QX_Eqn6 4", "RateConstant 5", "QX_Eqn13 6",
                                                  "QX_Eqn13 6", "DFTerm 7"},
                                                 Joined(kIrreversible, {"ReactionRate 9"}));
    std::vector<std::string> scaled = Joined(kTwoTerms, Joined(kIrreversible, {"ReactionRate 9"}));
    scaled[11] = "RateConstantP 5";
    const double kads25 = Kads(1, 25.0) * 1e5 + Kads(2, 25.0) * 1e15;
    const Case cases[] = {
        {"Molarity", {}, 2, Joined(kTwoTerms, Joined(kIrreversible, {"ReactionRate 9"})), 1.0, 1.0},
        {"N/sqm", nsqm, 2, scaled, 1e15, kads25 * kads25},
        {"Cat-Wt", catwt, 2, Joined(kTwoTerms, Joined(kIrreversible, {"ReactionRate 9"})), 1.0, 1.0},
        {"Reference at TREF", reference, 2, Joined(kTwoTerms, Joined(kIrreversible, {"ReactionRate 9"})), 1.0, 1.0},
        {"lower-case options", lower, 2, Joined(kTwoTerms, Joined(kIrreversible, {"ReactionRate 9"})), 1.0, 1.0},
        {"no terms", {}, 0, none, 1.0, 1.0},
        {"a negative count", nsqm, -2, Joined({"QX_Eqn1 1", "QX_Eqn1 1", "QX_Eqn6 4", "RateConstantP 5", "QX_Eqn13 6",
                                               "QX_Eqn13 6", "DFTerm 7"},
                                              Joined(kIrreversible, {"ReactionRate 9"})),
         1e15, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QX_LHHWRXNRATE& m = Make(c.o, c.terms);
        EXPECT_THAT(Names(), ElementsAreArray(c.equations));
        EXPECT_EQ(count_, int(c.equations.size()));
        // Irreversible, the rate starts from the KREV and DRVFORCETERMREV the enclosing model holds,
        // which the assignments leave alone: here 0.
        krev_("R1").SetCurrentValue(0.0);
        dftrev_("R1").SetCurrentValue(0.0);
        status_ = Drive(m, [&] {
            LinkGlobals(m);
            Link(m);
        });
        EXPECT_EQ(status_, 0);
        const double k = RateConstant(c.o, 80.0);
        EXPECT_NEAR(k_("R1").v(), k, 1e-12 * k);
        EXPECT_EQ(m.DRVSCALE.v(), c.drvscale);
        EXPECT_NEAR(m.ADSSCALE.v(), c.adsscale, 1e-12 * c.adsscale);
        EXPECT_EQ(m.ADSSCALE.Spec(), 4);
        const double a = m.CONCUSER("A").v(), b = m.CONCUSER("B").v();
        double expression = 1.0;
        if (c.terms > 0) {
            const double sum = Kads(1, 80.0) * a + Kads(2, 80.0) * b * b * m.CONCUSER("C").v();
            expression = std::pow(sum, kAdsPower);
            EXPECT_EQ(Factor(m, 1, "A").Spec(), 1);
            EXPECT_EQ(Factor(m, 1, "B").Spec(), 4);   // not in term 1
            EXPECT_EQ(Factor(m, 1, "B").v(), 1.0);
        } else {
            EXPECT_EQ(m.ADSEXPRESS.v(), 1.0);
        }
        double rate = 3600 * kPerHour * k * a * b * b / expression;
        if (std::string(c.o.rbasis) == "Cat-Wt") {
            rate *= (1 - 0.4) * 1200.0 * 0.9 / 0.6;
            // The starting rate per catalyst weight divides by 1e-5 + ADSEXPRESS HOLDUP.
            EXPECT_THAT(Upset(k), ElementsAre("ReactionRate"));
            const double holdup = m.ADSEXPRESS.v() * 0.6;
            rate_("R1").SetCurrentValue(rate_("R1").v() * (1e-5 + holdup) / holdup);
        }
        EXPECT_NEAR(rate_("R1").v(), rate, 1e-9 * rate);
        EXPECT_THAT(Upset(k), IsEmpty());
        t_.SetCurrentValue(81.0);
        EXPECT_THAT(Upset(k), ::testing::Contains(::testing::StartsWith("RateConstant")));
    }
}

// Reversible with user-specified driving-force constants: DFC and DFCREV from the LHHW record's
// AF..DR, KREV = K; with automatic reverse parameters: the submodel gets the configuration, DFC =
// DFCREV = 1 and KREV = K / (1e-5 + KEQ).
TEST_F(Lhhw, ReversibleReactions) {
    auto with = [&](const std::vector<std::string>& reverse) { return Joined(kTwoTerms, Joined(reverse, {"ReactionRate 9"})); };
    {
        SCOPED_TRACE("User-Specified");
        Options o;
        o.reversible = "Yes";
        o.revparamcalc = "User-Specified";
        const double coef[8] = {0.5, -200.0, 0.1, 1e-3, -0.2, 150.0, 0.05, -2e-3};
        QX_LHHWRXNRATE& m = Make(o, 2, [&](QX_ZELRXNPARAMUNION& r) {
            if (auto* l = Find<QX_LHHWRXNPARAM>(r.LHHW, 1)) {
                QX_REALVARIABLE* v[8] = {&l->AF, &l->BF, &l->CF, &l->DF, &l->AR, &l->BR, &l->CR, &l->DR};
                for (int i = 0; i < 8; ++i) Fix(*v[i], std::to_string(coef[i]).c_str());
            }
        });
        EXPECT_THAT(Names(), ElementsAreArray(with({"DFConst 8", "DFConstRev 8", "RateConstantRev 8", "QX_Eqn22 8",
                                                     "DFTermrev 8"})));
        EXPECT_EQ(m.EQUILCALC.Count(), 0);
        const double tk = 80.0 + kC2K, k = RateConstant(o, 80.0);
        const double dfc = std::exp(coef[0] + coef[1] / tk + coef[2] * std::log(tk) + coef[3] * tk);
        const double dfcrev = std::exp(coef[4] + coef[5] / tk + coef[6] * std::log(tk) + coef[7] * tk);
        EXPECT_NEAR(m.DFC.v(), dfc, 1e-12 * dfc);
        EXPECT_NEAR(m.DFCREV.v(), dfcrev, 1e-12 * dfcrev);
        EXPECT_EQ(krev_("R1").v(), k_("R1").v());
        // The forward term starts from the DFC of 1 assigned before the constants.
        EXPECT_THAT(Upset(k), ElementsAre("DFTerm"));
        const double net = dfc * 2.0 * 0.25 - dfcrev * 0.1;
        dft_("R1").SetCurrentValue(dfc * 2.0 * 0.25);
        rate_("R1").SetCurrentValue(3600 * kPerHour * k * net / m.ADSEXPRESS.v());
        EXPECT_THAT(Upset(k), IsEmpty());
        Find<QX_LHHWRXNPARAM>(Record().LHHW, 1)->DR.SetCurrentValue(0.0);
        EXPECT_THAT(Upset(k), ElementsAre("DFConstRev"));
    }
    {
        SCOPED_TRACE("Automatic");
        Options o;
        o.reversible = "yes";
        QX_LHHWRXNRATE& m = Make(o);
        EXPECT_THAT(Names(), ElementsAreArray(with({"QX_Eqn19 8", "QX_Eqn20 8", "QX_Eqn21 8", "QX_Eqn22 8", "DFTermrev 8"})));
        ASSERT_EQ(m.EQUILCALC.Count(), 1);
        EXPECT_EQ(m.EQUILCALC(1).IRXNCFG.Dereference(), cfg_);
        keq_("R1").SetCurrentValue(4.0);
        status_ = Drive(m, [&] {
            LinkGlobals(m);
            Link(m);
        });
        EXPECT_EQ(m.DFC.v(), 1.0);
        EXPECT_EQ(m.DFCREV.v(), 1.0);
        EXPECT_DOUBLE_EQ(krev_("R1").v(), k_("R1").v() / (1e-5 + 4.0));
        EXPECT_DOUBLE_EQ(m.COMPDRVFORCETERMREV("C").v(), 0.1);
        EXPECT_DOUBLE_EQ(dftrev_("R1").v(), 0.1);
    }
}

// The power procedure's route: the same equations under the procedure's names, one per factor, each
// zero at the routine's power (c^2 + eps^2)^(a/2).
TEST_F(Lhhw, ProcedureRouteKeepsTheCount) {
    Options o;
    o.reversible = "Yes";
    o.revparamcalc = "User-Specified";
    o.powmethod = "Procedure";
    QX_LHHWRXNRATE& m = Make(o);
    std::set<const tessel::frame::Statement*> called;
    testing_support::ExpectCallsTabled(m, {QX_LHHWRXNRATE::Statements::kAll}, &called);
    testing_support::ExpectWrittenAsTabled(m, QX_LHHWRXNRATE::Statements::kAll);
    EXPECT_EQ(called.size(), testing_support::CallRows(QX_LHHWRXNRATE::Statements::kAll));
    const std::string ads = "QX_Eqn5 3 178735552 [1]", fwd = "QX_Eqn14 6 178737344 [1]";
    EXPECT_THAT(Names(), ElementsAre("QX_Eqn1 1", "QX_Eqn1 1", "QX_Eqn1 1", "LnKadsTerm 2", "KadsTerm 2", "LnKadsTerm 2",
                                     "KadsTerm 2", ads, ads, ads, "AdsExpressTerm 4", "RateConstant 5", fwd, fwd, "DFTerm 7",
                                     "DFConst 8", "DFConstRev 8", "RateConstantRev 8", "QX_Eqn23 8 178738352 [1]",
                                     "DFTermrev 8", "ReactionRate 9"));
    const double eps = 1e-4;
    auto power = [&](double c, double a) { return std::pow(c * c + eps * eps, a / 2); };
    Factor(m, 1, "A").SetCurrentValue(power(2.0, 1.0));
    Factor(m, 2, "B").SetCurrentValue(power(0.5, 2.0));
    Factor(m, 2, "C").SetCurrentValue(power(0.1, 1.0));
    m.COMPDRVFORCETERM("A").SetCurrentValue(power(2.0, 1.0));
    m.COMPDRVFORCETERM("B").SetCurrentValue(power(0.5, 2.0));
    m.COMPDRVFORCETERMREV("C").SetCurrentValue(power(0.1, 1.0));
    auto upset = [&] {
        std::vector<std::string> out;
        for (const ztv::Equation& e : programs_.equations)
            if (e.procedure && !(std::fabs(ztv::Residual(e)) <= 1e-12)) out.push_back(e.name);
        return out;
    };
    EXPECT_THAT(upset(), IsEmpty());
    Factor(m, 2, "B").SetCurrentValue(0.25);
    EXPECT_THAT(upset(), ElementsAre("QX_Eqn5"));
}

// A gauge pressure unit lets CONCUSER go below 0: the adsorption factors start as for a
// concentration of 0, not as NaN.
TEST_F(Lhhw, GaugeUnitsStartNegativeConcentrationsAtZero) {
    Options o;
    o.cbasis = "Partial pressure";
    o.presunit = "barg";
    QX_LHHWRXNRATE& m = Make(o);
    Concentrations({0.0, 50000.0, 0.0});
    status_ = Drive(m, [&] {
        LinkGlobals(m);
        Link(m);
    });
    EXPECT_EQ(m.CONCUSER("A").v(), -1.0);
    EXPECT_EQ(Factor(m, 1, "A").v(), 1e-35);
    EXPECT_EQ(Factor(m, 2, "B").v(), 1e-70);
    EXPECT_TRUE(std::isfinite(m.ADSEXPRESS.v()));
    EXPECT_FALSE(std::isnan(rate_("R1").v()));
}

// Without a configuration, or without the enclosing model's elements, each statement that needs one
// is skipped alone.
TEST_F(Lhhw, MissingElementsAreSkippedOrRefusedByName) {
    auto& m = Make<QX_LHHWRXNRATE>("LHHWRXNRATE");
    LinkGlobals(m);
    ports_test::SetComponents(m.m_ComponentList, kComponents);
    EXPECT_EQ(Drive(m), 0);
    std::vector<std::string> targets;
    for (const std::string& a : testing_support::Assignments()) targets.push_back(a.substr(0, a.find('=')));
    EXPECT_THAT(targets, ElementsAre("BAR_TO_N_M2.VALUE", "C_TO_K.VALUE", "HR_TO_S.VALUE", "R.VALUE", "QX_EQUILCALC_SET1.INDEXSET",
                                     "DFC.VALUE", "DFCREV.VALUE", "DRVSCALE.SPEC", "DRVSCALE.VALUE", "ADSSCALE.SPEC",
                                     "ADSSCALE.VALUE", "QX_EQUILCALC_SET1.INDEXSET"));
    const testing_support::Pass pass = testing_support::RunEquations(m);
    EXPECT_THAT(pass.problems, IsEmpty());
    EXPECT_EQ(pass.registered, 0);

    // An element of the enclosing model the equations read, the reaction's LHHW record that the
    // adsorption expression and the rate over it need, or what an adsorption term's constant or
    // factors read of it: both passes refuse by name.
    QX_STRINGSET none{true};
    QX_INTEGERSET one, three;
    one.HostSetContents(QX_IntSetValue(1, 1));
    three.HostSetContents(QX_IntSetValue(1, 3));
    auto lhhw = [&]() -> QX_LHHWRXNPARAM& { return *Find<QX_LHHWRXNPARAM>(Record().LHHW, 1); };
    struct Case {
        const char* rxnclass;
        std::function<void()> lack;
        const char* missing;
    };
    const std::vector<Case> cases = {
        {"LHHW", [&] { holdup_ = Keyed<QX_FRACTION>(); }, "HOLDUP has no element \"Liquid\""},
        {"LHHW", [&] { models_ = Models(); }, "IRXNCFGMODEL has no element 1"},
        {"LHHW", [&] { dft_ = Keyed<QX_POS_LARGE>(); }, "DRVFORCETERM has no element \"R1\""},
        {"PowerLaw", [] {}, "IRXNCFG.RXNPARAM(\"R1\").LHHW has no element 1"},
        {"LHHW", [&] { lhhw().KADSCOEF.SetDim(one, three); }, "IRXNCFG.RXNPARAM(\"R1\").LHHW(1).KADSCOEF has no element (1, 4)"},
        {"LHHW", [&] { lhhw().ADSPARAM(2).EXPONENT.SetDim(none); },
         "IRXNCFG.RXNPARAM(\"R1\").LHHW(1).ADSPARAM(2).EXPONENT has no element \"B\""},
        {"LHHW", [&] { lhhw().ADSPARAM.SetDim(one); }, "IRXNCFG.RXNPARAM(\"R1\").LHHW(1).ADSPARAM has no element 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        Options o;
        o.rbasis = "Cat-Wt";
        o.rxnclass = c.rxnclass;
        QX_LHHWRXNRATE& n = std::string(c.rxnclass) == "LHHW" ? Make(o) : MakeRate<QX_LHHWRXNRATE>("LHHWRXNRATE", o);
        c.lack();
        EXPECT_THAT(testing_support::Refusal(n, tessel::ports::kUnresolvedReference, "LHHWRXNRATE", c.missing), IsEmpty());
    }
}

TEST_F(Lhhw, MissingProcedureObjectIsANegativeStatus) {
    Options o;
    o.powmethod = "Procedure";
    QX_LHHWRXNRATE& m = Make(o);
    QX_ModelType::m_stLastGroup = 0;
    ASSERT_EQ(ztv::RunSetUpEquations(m), 20);
    EXPECT_EQ(PatternStatusOutOfMemory(m, 512), ztv::kHostOutOfMemory);
}

// The products leave out the member at the position given (none for a negative one or one past the
// end; an empty set gives 1), the sums run over the terms (0 without any), and the union holds
// every term's components.
TEST_F(Lhhw, ProductsSumsAndUnion) {
    Options o;
    o.reversible = "Yes";
    o.revparamcalc = "User-Specified";
    QX_LHHWRXNRATE& m = Make(o);
    Factor(m, 1, "A").SetCurrentValue(3.0);
    Factor(m, 2, "B").SetCurrentValue(5.0);
    Factor(m, 2, "C").SetCurrentValue(7.0);
    m.COMPDRVFORCETERM("A").SetCurrentValue(2.0);
    m.COMPDRVFORCETERM("B").SetCurrentValue(11.0);
    m.COMPDRVFORCETERMREV("C").SetCurrentValue(13.0);
    m.KADS(1).SetCurrentValue(0.5);
    m.KADS(2).SetCurrentValue(0.25);
    m.KADTERMSCALE(1).SetCurrentValue(2.0);
    m.KADTERMSCALE(2).SetCurrentValue(4.0);
    QX_IntegerSetIter first(m.ADSTERMSET.v()), second(m.ADSTERMSET.v());
    ASSERT_TRUE(first.Next());
    ASSERT_TRUE(second.Next() && second.Next());
    struct Case {
        int skip;
        double bar1, bar2, factors1, factors2, forwardBar, forward, reverse;
    };
    const Case cases[] = {{-1, 1e5, 1e15, 3.0, 35.0, 1e15, 22.0, 13.0},
                          {0, 1.0, 1e5, 1.0, 7.0, 1e10, 11.0, 1.0},
                          {1, 1e5, 1e10, 3.0, 5.0, 1e5, 2.0, 13.0},
                          {2, 1e5, 1e15, 3.0, 35.0, 1e15, 22.0, 13.0},
                          {-7, 1e5, 1e15, 3.0, 35.0, 1e15, 22.0, 13.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skip);
        EXPECT_DOUBLE_EQ(m.Prod0000000009AB4070(first, c.skip), c.bar1);
        EXPECT_DOUBLE_EQ(m.Prod0000000009AB4070(second, c.skip), c.bar2);
        EXPECT_EQ(m.Prod0000000009AB5470(first, c.skip), c.factors1);
        EXPECT_EQ(m.Prod0000000009AB5470(second, c.skip), c.factors2);
        EXPECT_EQ(m.Prod000000000AB46D30(second, c.skip), c.factors2);
        EXPECT_DOUBLE_EQ(m.Prod0000000009AF62D0(c.skip), c.forwardBar);
        EXPECT_EQ(m.Prod0000000009AF78D0(c.skip), c.forward);
        EXPECT_EQ(m.Prod000000000AB499B0(c.skip), c.forward);
        EXPECT_EQ(m.Prod0000000009AFD710(c.skip), c.reverse);
        EXPECT_EQ(m.Prod000000000AB4A670(c.skip), c.reverse);
    }
    EXPECT_DOUBLE_EQ(m.Sigma0000000009AB31B0(), 2.0 * 1e5 + 4.0 * 1e15);
    EXPECT_EQ(m.Sigma0000000009AB54B0(), 0.5 * 3.0 + 0.25 * 35.0);
    EXPECT_EQ(m.Sigma000000000AB46130(), 0.5 * 3.0 + 0.25 * 35.0);
    EXPECT_THAT(Members(m.UnionFn0000000009AA8DB0()), ElementsAre("A", "B", "C"));

    QX_LHHWRXNRATE& n = Make(Options{}, 0);
    EXPECT_EQ(n.Sigma0000000009AB31B0(), 0.0);
    EXPECT_EQ(n.Sigma0000000009AB54B0(), 0.0);
    EXPECT_THAT(Members(n.UnionFn0000000009AA8DB0()), IsEmpty());
}

// The programs as written, constants in their kinds (reals with a point or an exponent, integers
// without): one term over A, a partial pressure in N/sqm, per catalyst weight.
TEST_F(Lhhw, ProgramsKeepTheirTermsAndConstantKinds) {
    Options o;
    o.cbasis = "Partial pressure";
    o.presunit = "N/sqm";
    o.rbasis = "Cat-Wt";
    o.forward = "A";
    QX_LHHWRXNRATE& m = Make(o, 1);
    const std::string lhhw = "RXNPARAM(\"R1\").LHHW(1).";
    EXPECT_THAT(
        testing_support::ProgramTexts(m),
        ElementsAre(
            "QX_Eqn1@0: Subtract CONCUSER(\"A\") Divide Subtract DRVFORCE(1).CONC(\"A\") RXNPARAM(\"R1\").CONCUNITCONV2 "
            "RXNPARAM(\"R1\").CONCUNITCONV1",
            "LnKadsTerm@1: Subtract LNKADS(1) Add Add " + lhhw + "KADSCOEF(1,1) Divide " + lhhw +
                "KADSCOEF(1,2) Add T C_TO_K Add Multiply " + lhhw + "KADSCOEF(1,3) Ln Add T C_TO_K Multiply " + lhhw +
                "KADSCOEF(1,4) Add T C_TO_K",
            "KadsTerm@2: Subtract KADS(1) Exp LNKADS(1)",
            "QX_Eqn4@3: Subtract 1 Divide ADSCOMPDRVFORCETERM(1,\"A\") RaiseToPower Max CONCUSER(\"A\") 1e-35 " + lhhw +
                "ADSPARAM(1).EXPONENT(\"A\")",
            "AdsExpressTerm@4: Subtract ADSEXPRESS Multiply Divide 1.0 ADSSCALE RaiseToPower SumList Multiply KADS(1) "
            "ProductList ADSCOMPDRVFORCETERM(1,\"A\") EndList EndList " + lhhw + "ADS_POWER",
            "RateConstantP@5: Subtract Divide K(\"R1\") Add 1e-35 RXNPARAM(\"R1\").PRE_EXP Multiply RaiseToPower Add T "
            "C_TO_K RXNPARAM(\"R1\").TEMP_EXP Exp Divide Multiply -1e+06 RXNPARAM(\"R1\").ACT_ENERGY Multiply R Add T C_TO_K",
            "QX_Eqn13@6: Subtract 1 Divide COMPDRVFORCETERM(\"A\") RaiseToPower Max CONCUSER(\"A\") 1e-35 "
            "RXNPARAM(\"R1\").EXPONENT(\"A\")",
            "DFTerm@7: Subtract DRVFORCETERM(\"R1\") Multiply Multiply Divide 1.0 DRVSCALE DFC ProductList "
            "COMPDRVFORCETERM(\"A\") EndList",
            "QX_Eqn25@8: Add -1.0 DFC", "QX_Eqn26@9: Identity DFCREV", "QX_Eqn27@10: Identity DRVFORCETERMREV(\"R1\")",
            "QX_Eqn28@11: Identity KREV(\"R1\")",
            "ReactionRate@12: Subtract Multiply Multiply RATE(\"R1\") ADSEXPRESS HOLDUP(\"Liquid\") Multiply Multiply "
            "Divide DRVSCALE ADSSCALE HR_TO_S Multiply Multiply RXNPARAM(\"R1\").RATEUNITCONV Subtract 1.0 "
            "IRXNCFGMODEL(1).BEDVOIDAGE Multiply Multiply IRXNCFGMODEL(1).CATDENSITY CATEFF(\"Liquid\") Subtract "
            "Multiply K(\"R1\") DRVFORCETERM(\"R1\") Multiply KREV(\"R1\") DRVFORCETERMREV(\"R1\")"));
}

}  // namespace
