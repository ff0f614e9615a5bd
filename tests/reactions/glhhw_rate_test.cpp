// The GLHHW rate model over a configuration with one reaction R1 (A -> B, phase Liquid): members and
// registration order, the assignments each option picks (the equilibrium submodel handed the
// configuration, the rate constant's laws, the reverse constants, the scale of a pressure basis, the
// starting rate over the class's adsorption expression), the items each option writes, and every
// residual at a state worked out here.
#include <cmath>
#include <initializer_list>
#include <memory>
#include <utility>

#include "fixture.h"
#include "tessel/reactions/glhhw_rate.h"

using namespace reactions_test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// C belongs to the component list but to no side of R1, so the tests can tell the reaction's
// active set (A and B) from the full list.
const std::vector<const char*> kComponents = {"A", "B", "C"};
// kTref is in degrees C, as RateConstant adds 273.15 to it. kExpA is not a whole number, so a
// negative concentration raised to it has no real value; StartingValuesAtTheEdges relies on that.
const double kPreExp = 2.5, kActEnergy = 0.01, kTempExp = 0.5, kTref = 40.0, kExpA = 1.5, kExpB = 1.0;
// The same 4.0 is written out in Model and in the hand calculations of two tests, so a change here
// has to be made in those places too.
const double kKeqStandIn = 4.0;   // KEQ("R1") as the enclosing model holds it
// The forward four come first and the reverse four after them: DrivingConstant takes kDf for one
// direction and kDf + 4 for the other, and Configuration writes the coefficients in this order.
const double kDf[8] = {0.2, -150.0, 0.01, 0.0005, -0.1, 80.0, 0.02, -0.0004};   // AF..DF, AR..DR

// The reaction's options as the user gives them.
struct Options {
    // The defaults describe a reversible reaction whose reverse constant comes from the
    // equilibrium submodel, and each test names just the options it changes. presunit matters
    // together with a partial pressure basis: under Molarity the plain RateConstant equation is
    // expected although the unit is N/sqm. powmethod is not part of the record; Model hands it to
    // the configuration model.
    const char* kmethod = "Standard";
    const char* cbasis = "Molarity";
    const char* presunit = "N/sqm";
    const char* reversible = "Yes";
    const char* revparamcalc = "Automatic";
    const char* rbasis = "Reac-Vol";
    const char* powmethod = "Standard";
};

// The cast is unchecked, so T has to be the element type the array really holds. Callers test the
// result for null and skip their writes when the element is not there.
template <class T, class Array, class... Keys>
T* At(Array& array, Keys... keys) {
    return static_cast<T*>(array.Find(keys...));
}

// Used for the arrays addressed by a string, either a reaction name or a phase name.
template <class T>
using Keyed = QX_ARRAY_S<T, T>;

// Configuration builds the kinetic record and Model builds the rate model on top of it, linking
// the model's references to objects held by the fixture. A test can therefore change a value or
// empty an array in the fixture and the linked model sees it. Calling Model again in the same test
// makes a new configuration and rate model but reuses the fixture's objects, which is why their
// dimensions and values are given anew on each call.
class GlhhwRate : public ReactionTest {
protected:
    // Fills the record inside Drive, where a given value can bring further elements into being,
    // and publishes the result under the name RXNS. Model later writes that name into IRXNCFG, so
    // both spellings have to agree.
    QX_ZELRXNCFG& Configuration(const Options& o) {
        QX_ZELRXNCFG& c = Make<QX_ZELRXNCFG>("ZELRXNCFG");
        ports_test::SetComponents(c.m_ComponentList, kComponents);
        EXPECT_EQ(Drive(c, [&] {
                      // The reaction set is given before RXNPARAM is searched, because the record
                      // is looked up under the name R1.
                      Fix(c.RXNSET, "R1");
                      auto* r = At<QX_ZELRXNPARAMUNION>(c.RXNPARAM, "R1");
                      if (!r) return;
                      Fix(r->RXNCLASS, "GLHHW");
                      Fix(r->PHASE, "Liquid");
                      Fix(r->CBASIS, o.cbasis);
                      Fix(r->PRESUNIT, o.presunit);
                      Fix(r->RBASIS, o.rbasis);
                      Fix(r->KMETHOD, o.kmethod);
                      Fix(r->REVERSIBLE, o.reversible);
                      Fix(r->REVPARAMCALC, o.revparamcalc);
                      // The active components are given before the exponents further down, which
                      // are looked up under the same names: EXPONENT under A and EXPONENTREV under
                      // B.
                      Fix(r->ACTIVECOMPS, "A");
                      Fix(r->ACTIVECOMPSREV, "B");
                      Fix(r->REACTANTS, "A");
                      Fix(r->PRODUCTS, "B");
                      // std::to_string writes six decimals. The constants in use fit, for example
                      // 0.0005 becomes 0.000500, but one with more decimals would reach the record
                      // rounded while the hand calculations kept the full value.
                      Fix(r->PRE_EXP, std::to_string(kPreExp).c_str());
                      Fix(r->ACT_ENERGY, std::to_string(kActEnergy).c_str());
                      Fix(r->TEMP_EXP, std::to_string(kTempExp).c_str());
                      Fix(r->TREF, std::to_string(kTref).c_str());
                      // This 0.5 comes back as a bare factor in each rate worked out by hand.
                      Fix(r->RATEUNITCONV, "0.5");
                      if (auto* e = At<QX_REALVARIABLE>(r->EXPONENT, "A")) Fix(*e, std::to_string(kExpA).c_str());
                      if (auto* e = At<QX_REALVARIABLE>(r->EXPONENTREV, "B")) Fix(*e, std::to_string(kExpB).c_str());
                      if (auto* g = At<QX_GLHHWRXNPARAM>(r->GLHHW, 1)) {
                          // The order must match kDf, since the loop pairs the two arrays by
                          // position.
                          QX_REALVARIABLE* coefficients[8] = {&g->AF, &g->BF, &g->CF, &g->DF, &g->AR, &g->BR, &g->CR, &g->DR};
                          for (int j = 0; j < 8; ++j) Fix(*coefficients[j], std::to_string(kDf[j]).c_str());
                      }
                  }),
                  0);
        ztv::NameGlobalStructure("RXNS", &c);
        // TearDown withdraws each name listed here, so a structure that is published also has to
        // be listed.
        named_.push_back("RXNS");
        cfg_ = &c;
        return c;
    }

    // The rate model for R1, its references linked to stand-ins of a reaction model's members, the
    // equilibrium submodel's to what the rate model's stand for.
    QX_GLHHWRXNRATE& Model(const Options& o) {
        // The configuration comes first because the keyed arrays below take their dimension from
        // cfg_->RXNSET.
        Configuration(o);
        QX_GLHHWRXNRATE& m = Make<QX_GLHHWRXNRATE>("GLHHWRXNRATE");
        ports_test::SetComponents(m.m_ComponentList, kComponents);
        LinkGlobals(m);
        one_.SetFromText(QX_AttributeKind::Value, "1");
        phases_.SetFromText(QX_AttributeKind::Value, "Liquid,Vapor");
        // Dimensioning over the configuration's own reaction set is what gives these arrays their
        // element R1.
        for (Keyed<QX_POS_LARGE>* a : {&k_, &krev_, &term_, &termrev_}) a->SetDim(cfg_->RXNSET);
        keq_.SetDim(cfg_->RXNSET);
        lnkeq_.SetDim(cfg_->RXNSET);
        rate_.SetDim(cfg_->RXNSET);
        holdup_.SetDim(phases_);
        cateff_.SetDim(phases_);
        drvforce_.SetDim(one_);
        ports_test::SetComponents(drvforce_(1).m_ComponentList, kComponents);
        // The component list is set before the dimensions are, so that CONC has the elements A and
        // B written below.
        drvforce_(1).SetDims();
        // The hand rates per catalyst weight use 0.4 for this model's BEDVOIDAGE and 1200 for its
        // CATDENSITY, so those two numbers must agree with what this helper sets.
        StandInConfigurationModel(models_, one_, o.powmethod);
        classes_.SetDim(one_);
        classes_(1).GLHHW.SetDim(one_);
        irxn_.SetFromText(QX_AttributeKind::Value, "R1");
        // With each index at 1, the model reads DRVFORCE(1), CLSDIST(1).GLHHW(1) and
        // IRXNCFGMODEL(1), the elements the fixture fills.
        for (QX_INTEGERPARAMETER* i : {&icfg_, &icls_, &isubcls_, &itype_}) i->SetCurrentValue(1);
        t_.SetCurrentValue(80.0);
        keq_("R1").SetCurrentValue(4.0);
        drvforce_(1).CONC("A").SetCurrentValue(0.3);
        drvforce_(1).CONC("B").SetCurrentValue(0.7);
        // The values 2.0 and 8.0, with the 0.6 and 0.9 below, differ from 1 and from each other,
        // so a factor that is dropped or swapped changes the rate. The tests repeat them as
        // literals.
        ClassModel().ADSEXPRESS.SetCurrentValue(2.0);
        ClassModel().ADSSCALE.SetCurrentValue(8.0);
        holdup_("Liquid").SetCurrentValue(0.6);
        cateff_("Liquid").SetCurrentValue(0.9);
        // Each name serves twice: as the name of the object under enclosing_ and as the name of
        // the rate model's member that refers to it.
        const std::initializer_list<std::pair<QX_Containable*, const char*>> standIns = {
            {&cateff_, "CATEFF"}, {&classes_, "CLSDIST"}, {&drvforce_, "DRVFORCE"}, {&term_, "DRVFORCETERM"},
            {&termrev_, "DRVFORCETERMREV"}, {&holdup_, "HOLDUP"}, {&icfg_, "ICFG"}, {&icls_, "ICLS"}, {&irxn_, "IRXN"},
            {&models_, "IRXNCFGMODEL"}, {&itype_, "IRXNCONCTYPE"}, {&isubcls_, "ISUBCLS"}, {&k_, "K"}, {&keq_, "KEQ"},
            {&krev_, "KREV"}, {&lnkeq_, "LNKEQ"}, {&rate_, "RATE"}, {&t_, "T"}};
        for (auto [object, name] : standIns) {
            // The fixture's objects outlive one call of Model, so in a test that loops over cases
            // they are attached on the first pass and found attached on the later ones. The link
            // below is made every time, because the rate model is new.
            if (!object->HostParent()) object->HostAttach(&enclosing_, name);
            if (auto* reference = dynamic_cast<QX_ExternalBase*>(Child(m, name))) reference->HostLink(object);
        }
        // The name is written before the drive, since the assignments Drive runs read the record
        // through it.
        m.IRXNCFG.SetFromText(QX_AttributeKind::Value, "RXNS");
        // The status is kept for the test to check instead of being checked here.
        status_ = Drive(m, [&] {
            LinkGlobals(m);
            // The submodels are counted from 1, and their number depends on the record: one when
            // the reverse constant is automatic, none when it is user-specified or the reaction is
            // irreversible. In the latter cases the loop does nothing.
            for (int j = 1; j <= m.EQUILCALC.Count(); ++j) {
                auto* sub = At<QX_CALCKEQ>(m.EQUILCALC, j);
                if (!sub) continue;
                // What the host links: the rate model's references stand for the reaction model's members.
                for (QX_Containable* child : sub->HostChildren())
                    if (auto* reference = dynamic_cast<QX_ExternalBase*>(child))
                        if (auto* own = dynamic_cast<QX_ExternalBase*>(Child(m, child->HostName())))
                            reference->HostLink(own->ExternalLink());
                // A submodel whose configuration reference already resolves is left alone.
                // Otherwise it gets a dummy structure named after its own path, so that the
                // reference has something to resolve to. This is temporary:
                // AssignmentsFollowTheRecord expects the submodel to end up naming cfg_, handed
                // over by the rate model.
                if (sub->IRXNCFG.Dereference()) continue;
                const std::string path = ztv::PathOf(&sub->IRXNCFG);
                sub->IRXNCFG.SetFromText(QX_AttributeKind::Value, path.c_str());
                // dummies_ owns the instance while the global name holds a bare pointer to it, so
                // the name has to be withdrawn before the instance goes. The instances sit behind
                // unique_ptr, so they keep their addresses when the vector grows.
                dummies_.emplace_back(sub->IRXNCFG.CreateDummyInstance());
                ztv::NameGlobalStructure(path.c_str(), dummies_.back().get());
                named_.push_back(path);
            }
        });
        return m;
    }
    // Valid once Model has dimensioned classes_ and until a test empties it. The object returned
    // is the one the rate model reaches through CLSDIST, so values set here enter its rate
    // equation.
    QX_GLHHWCLSDIST& ClassModel() { return classes_(1).GLHHW(1); }
    // Needs a preceding call of Configuration, as cfg_ is null until then. It returns the record
    // of the latest configuration.
    QX_ZELRXNPARAMUNION& Record() { return cfg_->RXNPARAM("R1"); }

    void TearDown() override {
        // The order matters: names are withdrawn first because they point into dummies_ and at the
        // configuration, then the dummies are freed, then the arrays dimensioned over the
        // configuration's set are emptied, all before the base class tears down.
        for (const std::string& n : named_) ztv::NameGlobalStructure(n.c_str(), nullptr);
        dummies_.clear();
        for (Keyed<QX_POS_LARGE>* a : {&k_, &krev_, &term_, &termrev_}) *a = Keyed<QX_POS_LARGE>();
        keq_ = Keyed<QX_NOTYPE>();
        lnkeq_ = Keyed<QX_NOTYPE>();
        rate_ = Keyed<QX_REACTION>();
        holdup_ = Keyed<QX_FRACTION>();
        cateff_ = Keyed<QX_FRACTION>();
        drvforce_ = QX_ARRAY_I<QX_MF2CONC, QX_MF2CONC>();
        models_ = QX_ARRAY_I<QX_ZELRXNCFGMODEL, QX_ZELRXNCFGMODEL>();
        classes_ = QX_ARRAY_I<QX_ZELCLSDISTUNION, QX_ZELCLSDISTUNION>();
        ReactionTest::TearDown();
    }
    // Renders each written equation as its name and group, with the site number added for one that
    // calls a procedure: "QX_Eqn7 3" against "QX_Eqn8 3 178741264".
    std::vector<std::string> Names(const QX_ModelType& m) const {
        std::vector<std::string> out;
        for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations)
            out.push_back(e.name + " " + std::to_string(e.group) + (e.procedure ? " " + std::to_string(e.site) : ""));
        return out;
    }

    QX_ZELRXNCFG* cfg_ = nullptr;
    QX_Containable enclosing_;
    // one_ and phases_ are declared ahead of the arrays dimensioned over them, so C++ destroys
    // them after those arrays.
    QX_INTEGERSET one_;
    QX_STRINGSET phases_;
    QX_STRINGPARAMETER irxn_{true};
    QX_INTEGERPARAMETER icfg_{true}, icls_{true}, isubcls_{true}, itype_{true};
    QX_TEMPERATURE t_{true};
    Keyed<QX_POS_LARGE> k_, krev_, term_, termrev_;
    Keyed<QX_NOTYPE> keq_, lnkeq_;
    Keyed<QX_REACTION> rate_;
    Keyed<QX_FRACTION> holdup_, cateff_;
    QX_ARRAY_I<QX_MF2CONC, QX_MF2CONC> drvforce_;
    QX_ARRAY_I<QX_ZELRXNCFGMODEL, QX_ZELRXNCFGMODEL> models_;
    QX_ARRAY_I<QX_ZELCLSDISTUNION, QX_ZELCLSDISTUNION> classes_;
    std::vector<std::unique_ptr<QX_ModelType>> dummies_;
    std::vector<std::string> named_;
    int32_t status_ = 0;
};

// The rate constant by hand at T (C): absolute, or referred to TREF.
double RateConstant(const char* kmethod, double t) {
    // The factor 1e6 takes the activation energy to the kJ/kmol that r is based on: 0.01 gives
    // 10000, and divided by 8.31433 about 1203 K. At 80 C the absolute law then gives 2.5 *
    // 353.15^0.5 * exp(-3.406), about 1.56, and the referred law about 4.10.
    const double tk = t + 273.15, tr = kTref + 273.15, r = 8.31433;
    if (std::string(kmethod) == "Reference")
        return kPreExp * std::pow(tk / tr, kTempExp) * std::exp(-(1e6 * kActEnergy / r) * (1 / tk - 1 / tr));
    return kPreExp * std::pow(tk, kTempExp) * std::exp(-1e6 * kActEnergy / (r * tk));
}
// Takes four coefficients starting at c. At 80 C the forward set sums to about 0.0105 and gives
// 1.0105, and the reverse set gives about 1.108, so both can be told from the starting value 1.
double DrivingConstant(const double* c, double t) {
    const double tk = t + 273.15;
    return std::exp((c[0] + c[1] / tk) + (c[2] * std::log(tk) + c[3] * tk));
}

TEST_F(GlhhwRate, MembersAndRegistrationOrder) {
    // The log is emptied before the model is made, so the positions checked below count from the
    // model's first registration.
    ztv::ClearLog();
    QX_GLHHWRXNRATE& m = Make<QX_GLHHWRXNRATE>("GLHHWRXNRATE");
    std::vector<std::string> names;
    for (const std::string& r : testing_support::Registrations()) {
        // The name is the second field between bars, and a third field starting with "~" means no
        // description. A record holding "|R|Ideal gas constant (kJ/kmol/k)|" thus becomes "R*".
        const size_t a = r.find('|') + 1, b = r.find('|', a);
        names.push_back(r.substr(a, b - a) + (r.compare(b + 1, 1, "~") == 0 ? "" : "*"));
    }
    // "*": registered with a description.
    EXPECT_THAT(names, ElementsAre("ComponentList*", "BAR_TO_N_M2", "C_TO_K", "HR_TO_S", "R*", "CATEFF", "CLSDIST",
                                   "DRVFORCE", "DRVFORCETERM", "DRVFORCETERMREV", "HOLDUP", "ICFG", "ICLS", "IRXN",
                                   "IRXNCFGMODEL", "IRXNCONCTYPE", "ISUBCLS", "K", "KEQ", "KREV", "LNKEQ", "MW", "P", "RATE",
                                   "RHO", "T", "Z", "IRXNCFG", "DFC*", "DFCREV*", "COMPDRVFORCETERM*",
                                   "COMPDRVFORCETERMREV*", "ACTIVECOMPS", "CONCUSER*", "DRVSCALE*", "QX_EQUILCALC_SET1",
                                   "EQUILCALC"));
    // The positions count from 0 and follow the list above, so a member added or moved shifts the
    // ones after it: R is at 4, CATEFF at 5 and IRXNCFG at 27.
    const std::vector<std::string> r = testing_support::Registrations();
    EXPECT_THAT(r[4], ::testing::EndsWith("|R|Ideal gas constant (kJ/kmol/k)|0|-"));
    EXPECT_THAT(r[30], ::testing::EndsWith("|COMPDRVFORCETERM|Driving force contribution of a component|0|-"));
    EXPECT_THAT(r[31], ::testing::EndsWith("|COMPDRVFORCETERMREV|Reverse driving force contribution of a component|0|-"));
    EXPECT_THAT(r[33], ::testing::EndsWith("|CONCUSER|Concentration in user-specified units|0|-"));
    EXPECT_EQ(ztv::Recorder().registrations.at(1).registrar, "QX_GlobalBase");
    EXPECT_EQ(ztv::Recorder().registrations.at(5).registrar, "QX_ExternalBase");
    EXPECT_EQ(ztv::Recorder().registrations.at(27).registrar, "QX_GlobalStructureRefBase");
    EXPECT_STREQ(m.QX_DefaultDESCRIPTION(), "Model GLHHWRXNRATE\tV12");
    // The name is given in another letter case than the description above, and has to match all
    // the same.
    EXPECT_TRUE(m.ContainerDerivesFrom("model glhhwrxnrate\tV12"));
}

// What the record's options give the model's starting values, the submodel and the reaction's
// constants and rate.
TEST_F(GlhhwRate, AssignmentsFollowTheRecord) {
    struct Case {
        const char* label;
        Options options;
        std::vector<std::string> equilcalc;
        double dfc, dfcrev;
    };
    // Has to equal the temperature Model sets, because the expected constants are worked out at
    // it.
    const double t = 80.0;
    // User-specified reverse constants take DFC and DFCREV from the coefficients and need no
    // submodel. An irreversible reaction has no submodel either, and its DFCREV is 0.
    const Case cases[] = {
        {"automatic", {}, {"#1"}, 1.0, 1.0},
        {"user-specified", {.revparamcalc = "User-Specified"}, {}, DrivingConstant(kDf, t), DrivingConstant(kDf + 4, t)},
        {"irreversible", {.reversible = "No"}, {}, 1.0, 0.0},
        {"referred, in N/sqm", {.kmethod = "Reference", .cbasis = "Partial pressure"}, {"#1"}, 1.0, 1.0},
        {"per catalyst weight", {.rbasis = "Cat-Wt"}, {"#1"}, 1.0, 1.0},
        {"any letter case", {.reversible = "yes", .revparamcalc = "AUTOMATIC"}, {"#1"}, 1.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QX_GLHHWRXNRATE& m = Model(c.options);
        EXPECT_EQ(status_, 0);
        EXPECT_THAT(Members(m.QX_EQUILCALC_SET1.v()), ElementsAreArray(c.equilcalc));
        ASSERT_EQ(m.EQUILCALC.Count(), int(c.equilcalc.size()));
        if (!c.equilcalc.empty()) {
            EXPECT_EQ(m.EQUILCALC(1).IRXNCFG.Dereference(), cfg_);   // the submodel names the same configuration
        }
        // The set joins the forward and reverse active components, A from one and B from the
        // other.
        EXPECT_THAT(Members(m.ACTIVECOMPS.v()), ElementsAre("A", "B"));
        const QX_ZELRXNPARAMUNION& rp = Record();
        // The unit conversion is linear: the offset conv2 is taken off first, then the result is
        // divided by conv1. For Molarity it changes nothing, so A stays 0.3.
        const double conv1 = rp.CONCUNITCONV1.v(), conv2 = rp.CONCUNITCONV2.v();
        const double ca = (0.3 - conv2) / conv1, cb = (0.7 - conv2) / conv1;
        EXPECT_DOUBLE_EQ(m.CONCUSER("A").v(), ca);
        // The 1e-35 belongs to the starting formula and keeps the base above zero at zero
        // concentration. At 0.3 it vanishes in rounding, leaving 0.3^1.5, about 0.1643.
        EXPECT_DOUBLE_EQ(m.COMPDRVFORCETERM("A").v(), std::pow(ca + 1e-35, kExpA));
        const bool pascal = std::string(c.options.cbasis) == "Partial pressure";
        // For a partial pressure in N/sqm the scale is 1e5 to the power of the forward exponent:
        // 1e5^1.5, about 3.16e7. Otherwise it is 1.
        const double scale = pascal ? std::pow(1e5, kExpA) : 1.0;
        EXPECT_EQ(m.DRVSCALE.Spec(), 4);
        EXPECT_NEAR(m.DRVSCALE.v(), scale, 1e-12 * scale);
        EXPECT_NEAR(m.DFC.v(), c.dfc, 1e-12);
        EXPECT_NEAR(m.DFCREV.v(), c.dfcrev, 1e-12);
        const double k = std::string(c.options.kmethod) == "Reference" ? RateConstant("Reference", t) : RateConstant("Standard", t);
        EXPECT_NEAR(k_("R1").v(), k, 1e-12 * k);
        const bool reversible = std::string(c.options.reversible) != "No";
        const bool automatic = reversible && std::string(c.options.revparamcalc) != "User-Specified";
        // The starting formula adds 1e-5 to the equilibrium constant, which keeps the division
        // finite at zero. The default case gives 1.559 / 4.00001, about 0.390. With user-specified
        // constants the reverse constant equals the forward one.
        const double krev = !reversible ? 0.0 : automatic ? k / (1e-5 + 4.0) : k;
        // The tolerance is relative to k because krev is 0 for an irreversible reaction.
        EXPECT_NEAR(krev_("R1").v(), krev, 1e-12 * k);
        // The forward term is given before the forward constant: with DFC's starting 1.
        const double dft = 1.0 / scale * std::pow(ca + 1e-35, kExpA);
        // Unlike the forward term, this one uses the final DFCREV: in the user-specified case
        // about 1.108 * 0.7 = 0.776.
        const double dftrev = reversible ? c.dfcrev / scale * std::pow(cb + 1e-35, kExpB) : 0.0;
        EXPECT_NEAR(term_("R1").v(), dft, 1e-12 * dft);
        // When the expected term is 0 the allowance is about 1e-312, which in effect asks for
        // exactly zero.
        EXPECT_NEAR(termrev_("R1").v(), dftrev, 1e-12 * std::max(dftrev, 1e-300));
        const double d = k * dft - krev * dftrev;
        // For the defaults d is about 1.559 * 0.1643 - 0.390 * 0.7 = -0.0167, so the reaction runs
        // backwards. The common factor turns that into -3.75, and dividing by the adsorption
        // expression 2 gives a rate near -1.87. This is why the tolerance below takes the absolute
        // value.
        const double common = scale / 8.0 * 3600.0 * 0.5 * d;
        // Per catalyst weight the divisor also holds the holdup 0.6, and the result is multiplied
        // by (1 - 0.4) * 1200 * 0.9 = 648. The 1e-5 again keeps a zero divisor out of the starting
        // value.
        const double rate = std::string(c.options.rbasis) == "Cat-Wt"
                                ? 1.0 / (1e-5 + 2.0 * 0.6) * common * ((1.0 - 0.4) * 1200.0 * 0.9)
                                : 1.0 / (1e-5 + 2.0) * common;
        EXPECT_NEAR(rate_("R1").v(), rate, 1e-12 * std::fabs(rate));
    }
}

// The referred law at T = TREF gives PRE_EXP; a gauge unit's negative concentration still gives a
// finite starting factor.
TEST_F(GlhhwRate, StartingValuesAtTheEdges) {
    Options o;
    o.kmethod = "Reference";
    QX_GLHHWRXNRATE& m = Model(o);
    // Model has already driven once at 80 C, so the new temperature and concentration take effect
    // only through the second Drive.
    t_.SetCurrentValue(kTref);
    drvforce_(1).CONC("A").SetCurrentValue(-0.5);
    EXPECT_EQ(Drive(m), 0);
    // At T = TREF the temperature ratio is 1 and the exponent is 0, which leaves 2.5.
    EXPECT_DOUBLE_EQ(k_("R1").v(), kPreExp);
    EXPECT_DOUBLE_EQ(m.CONCUSER("A").v(), -0.5);
    EXPECT_TRUE(std::isfinite(m.COMPDRVFORCETERM("A").v()));
    // Adding 1e-35 to -0.5 would leave it negative, and its power 1.5 would be NaN. The bound
    // agrees with a base floored at zero before the addition: (1e-35)^1.5 is about 3e-53.
    EXPECT_LT(m.COMPDRVFORCETERM("A").v(), 1e-40);
}

TEST_F(GlhhwRate, EquationsByOptions) {
    struct Case {
        const char* label;
        Options options;
        std::vector<std::string> names;
    };
    // One conversion item for each active component, A and then B.
    const std::vector<std::string> conc = {"ConcU 2", "ConcU 2"};
    // Builds the expected list in the order the model writes it: rate constant, conversions,
    // forward factor, forward term, reverse items, rate. The order counts, since the names are
    // compared by position.
    auto items = [&](const char* k, std::vector<std::string> factors, std::vector<std::string> reverse, const char* rate) {
        std::vector<std::string> out = {k};
        out.insert(out.end(), conc.begin(), conc.end());
        out.insert(out.end(), factors.begin(), factors.end());
        out.push_back("DFTerm 4");
        out.insert(out.end(), reverse.begin(), reverse.end());
        if (rate) out.push_back(rate);
        return out;
    };
    const std::vector<std::string> automatic = {"QX_Eqn13 5", "QX_Eqn14 5", "QX_Eqn15 5", "QX_Eqn16 5", "DFTermrev 5"};
    // The procedure option swaps QX_Eqn7 for QX_Eqn8 and QX_Eqn16 for QX_Eqn17, the two items that
    // raise a concentration to a power. RateConstantP is expected just where the basis is a
    // partial pressure and the unit is N/sqm, in any letter case; the same basis in bar keeps
    // RateConstant.
    const Case cases[] = {
        {"standard", {}, items("RateConstant 1", {"QX_Eqn7 3"}, automatic, "ReactionRate 6")},
        {"procedure", {.powmethod = "Procedure"},
         items("RateConstant 1", {"QX_Eqn8 3 178741264"},
               {"QX_Eqn13 5", "QX_Eqn14 5", "QX_Eqn15 5", "QX_Eqn17 5 178742384", "DFTermrev 5"}, "ReactionRate 6")},
        {"user-specified", {.revparamcalc = "User-Specified"},
         items("RateConstant 1", {"QX_Eqn7 3"}, {"DFConst 5", "DFConstRev 5", "RateConstantRev 5", "QX_Eqn16 5", "DFTermrev 5"},
               "ReactionRate 6")},
        {"irreversible", {.reversible = "No"},
         items("RateConstant 1", {"QX_Eqn7 3"}, {"QX_Eqn19 5", "QX_Eqn20 5", "QX_Eqn21 5"}, "ReactionRate 6")},
        {"standard in N/sqm", {.cbasis = "Partial pressure"}, items("RateConstantP 1", {"QX_Eqn7 3"}, automatic, "ReactionRate 6")},
        {"standard in bar", {.cbasis = "Partial pressure", .presunit = "bar"},
         items("RateConstant 1", {"QX_Eqn7 3"}, automatic, "ReactionRate 6")},
        {"referred in N/sqm", {.kmethod = "Reference", .cbasis = "partial PRESSURE", .presunit = "n/SQM"},
         items("RateConstantP 1", {"QX_Eqn7 3"}, automatic, "ReactionRate 6")},
        {"per catalyst weight", {.rbasis = "Cat-Wt"}, items("RateConstant 1", {"QX_Eqn7 3"}, automatic, "ReactionRate 6")},
    };
    // Gathers the call rows reached over all cases. The check after the loop compares the total
    // with the whole table, so removing the one case that covers a row makes the test fail there.
    std::set<const tessel::frame::Statement*> called;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QX_GLHHWRXNRATE& m = Model(c.options);
        const testing_support::Pass pass = testing_support::RunEquations(m);
        EXPECT_THAT(pass.problems, IsEmpty());
        EXPECT_EQ(pass.registered, int(c.names.size()));
        EXPECT_EQ(pass.written, int(c.names.size()));
        EXPECT_THAT(Names(m), ElementsAreArray(c.names));
        testing_support::ExpectCallsTabled(m, {QX_GLHHWRXNRATE::Statements::kAll}, &called);
        testing_support::ExpectWrittenAsTabled(m, QX_GLHHWRXNRATE::Statements::kAll);
    }
    EXPECT_EQ(called.size(), testing_support::CallRows(QX_GLHHWRXNRATE::Statements::kAll));
    // The programs where the operand order is easy to get wrong.
    QX_GLHHWRXNRATE& m = Model({.kmethod = "Reference", .cbasis = "Partial pressure", .rbasis = "Cat-Wt"});
    testing_support::RunEquations(m);
    const std::vector<std::string> programs = testing_support::ProgramTexts(m);
    const std::string rp = "RXNPARAM(\"R1\").";
    // The text is in prefix form, each operator ahead of its operands. Read that way, the residual
    // is K over PRE_EXP (plus 1e-35), minus the power of the temperature ratio times the
    // exponential.
    EXPECT_EQ(programs.front(),
              "RateConstantP@0: Subtract Divide K(\"R1\") Add 1e-35 " + rp + "PRE_EXP Multiply RaiseToPower Divide Add T "
              "C_TO_K Add " + rp + "TREF C_TO_K " + rp + "TEMP_EXP Exp Negate Multiply Divide Multiply 1e+06 " + rp +
              "ACT_ENERGY R Subtract Divide 1 Add T C_TO_K Divide 1 Add " + rp + "TREF C_TO_K");
    // Index 10 follows from eleven items: one rate constant, two conversions, one factor, the
    // forward term, five reverse items and the rate. The equation is multiplied through by the
    // adsorption expression and the holdup, so it needs no small addend in a divisor as the
    // starting formula does.
    EXPECT_EQ(programs.back(),
              "ReactionRate@10: Subtract Multiply Multiply RATE(\"R1\") CLSDIST(1).GLHHW(1).ADSEXPRESS HOLDUP(\"Liquid\") "
              "Multiply Multiply Divide DRVSCALE CLSDIST(1).GLHHW(1).ADSSCALE HR_TO_S Multiply Multiply " + rp +
              "RATEUNITCONV Subtract 1.0 IRXNCFGMODEL(1).BEDVOIDAGE Multiply Multiply IRXNCFGMODEL(1).CATDENSITY "
              "CATEFF(\"Liquid\") Subtract Multiply K(\"R1\") DRVFORCETERM(\"R1\") Multiply KREV(\"R1\") "
              "DRVFORCETERMREV(\"R1\")");
}

// Every residual vanishes at the state worked out here (explicit factors and the power routine's,
// both laws, both rate bases, both ways of giving the reverse constants), and moving one value upsets
// the equations that read it.
TEST_F(GlhhwRate, ResidualsVanishAtAHandState) {
    const Options cases[] = {
        {},
        {.kmethod = "Reference", .cbasis = "Partial pressure", .powmethod = "Procedure"},
        {.revparamcalc = "User-Specified", .rbasis = "Cat-Wt"},
        {.kmethod = "Reference", .reversible = "No", .rbasis = "Cat-Wt", .powmethod = "Procedure"},
    };
    for (const Options& o : cases) {
        SCOPED_TRACE(std::string(o.kmethod) + " " + o.cbasis + " " + o.reversible + " " + o.revparamcalc + " " + o.rbasis +
                     " " + o.powmethod);
        QX_GLHHWRXNRATE& m = Model(o);
        testing_support::RunEquations(m);
        // The programs are read once, before the state is set. ztv::Residual works from the
        // variables' current values, so the same programs serve the whole state and each move.
        const ztv::Programs programs = ztv::ReadPrograms(m.HostEquations());
        const QX_ZELRXNPARAMUNION& rp = Record();
        // 65 C differs from the 80 C Model starts from, so starting values left in place would not
        // satisfy the temperature equations.
        const double t = 65.0, eps = 1e-4, conv1 = rp.CONCUNITCONV1.v(), conv2 = rp.CONCUNITCONV2.v();
        const bool pascal = std::string(o.cbasis) == "Partial pressure";
        const double concA = pascal ? 0.3e5 : 0.3, concB = pascal ? 0.7e5 : 0.7;   // N/sqm or kmol/m3
        t_.SetCurrentValue(t);
        drvforce_(1).CONC("A").SetCurrentValue(concA);
        drvforce_(1).CONC("B").SetCurrentValue(concB);
        const double ca = (concA - conv2) / conv1, cb = (concB - conv2) / conv1;
        m.CONCUSER("A").SetCurrentValue(ca);
        m.CONCUSER("B").SetCurrentValue(cb);
        const bool standard = std::string(o.powmethod) == "Standard";
        // The power routine smooths c^e as (c^2 + eps^2)^(e/2).
        auto power = [&](double c, double e) { return standard ? std::pow(c, e) : std::pow(c * c + eps * eps, e / 2); };
        // The smoothing has to be included: for c = 0.3 and exponent 1.5 it shifts the factor by
        // about 1.4e-8, more than the 1e-9 allowed below.
        const double fa = power(ca, kExpA), fb = power(cb, kExpB);
        m.COMPDRVFORCETERM("A").SetCurrentValue(fa);
        m.COMPDRVFORCETERMREV("B").SetCurrentValue(fb);
        const double k = RateConstant(o.kmethod, t);
        k_("R1").SetCurrentValue(k);
        const bool reversible = std::string(o.reversible) == "Yes";
        const bool user = std::string(o.revparamcalc) == "User-Specified";
        const double dfc = reversible && user ? DrivingConstant(kDf, t) : 1.0;
        // For an irreversible reaction DFCREV keeps the value the drive gave it.
        const double dfcrev = !reversible ? m.DFCREV.v() : user ? DrivingConstant(kDf + 4, t) : 1.0;
        // The equation holds the equilibrium constant alone, so this divides by exactly 4.0,
        // without the 1e-5 of the starting value.
        const double krev = !reversible ? 0.0 : user ? k : k / 4.0;
        m.DFC.SetCurrentValue(dfc);
        m.DFCREV.SetCurrentValue(dfcrev);
        krev_("R1").SetCurrentValue(krev);
        // The scale is taken from the model as an assigned value. AssignmentsFollowTheRecord
        // checks the number itself.
        const double scale = m.DRVSCALE.v();
        const double dft = dfc / scale * fa, dftrev = reversible ? dfcrev / scale * fb : 0.0;
        term_("R1").SetCurrentValue(dft);
        termrev_("R1").SetCurrentValue(dftrev);
        // The power-law rate by hand, over the class's adsorption expression.
        const double ads = 2.0, adsScale = 8.0, powerLaw = scale / adsScale * 3600.0 * 0.5 * (k * dft - krev * dftrev);
        const bool catalyst = std::string(o.rbasis) == "Cat-Wt";
        // These are the exact forms of the rate, without the 1e-5 that the starting formulas add
        // to the divisor.
        const double rate = catalyst ? powerLaw * (1.0 - 0.4) * 1200.0 * 0.9 / (ads * 0.6) : powerLaw / ads;
        rate_("R1").SetCurrentValue(rate);
        // Lists the equations that do not hold, by name and index because ConcU occurs twice. The
        // comparison is written as a negation so that a NaN residual counts as upset too.
        auto upset = [&] {
            std::vector<std::string> out;
            // The rate's own equation relative to its terms, which a pascal scale makes large.
            for (const ztv::Equation& e : programs.equations)
                if (!(std::fabs(ztv::Residual(e)) <= 1e-9 * (e.name == "ReactionRate" ? std::max(1.0, std::fabs(rate * ads)) : 1.0)))
                    out.push_back(e.name + "@" + std::to_string(e.index));
            return out;
        };
        EXPECT_THAT(upset(), IsEmpty());
        const int last = int(programs.equations.size()) - 1;
        const std::string rateEq = "ReactionRate@" + std::to_string(last);
        // Temperature enters the rate constant and, with user-specified reverse constants, the two
        // driving constants, which follow the forward term at index 4.
        std::vector<std::string> byT = {"RateConstant" + std::string(std::string(o.cbasis) == "Partial pressure" ? "P" : "") + "@0"};
        if (reversible && user) {
            byT.push_back("DFConst@5");
            byT.push_back("DFConstRev@6");
        }
        struct Move {
            QX_REALVARIABLE* v;
            std::vector<std::string> upset;
        };
        const std::string factor = standard ? "QX_Eqn7@3" : "QX_Eqn8@3";
        // A move upsets only the equations that read the variable directly, as the other variables
        // stay put. COMPDRVFORCETERM is read by the equation that defines it and by the forward
        // term.
        std::vector<Move> moves = {
            {&t_, byT},
            {&drvforce_(1).CONC("A"), {"ConcU@1"}},
            {&ClassModel().ADSEXPRESS, {rateEq}},
            {&ClassModel().ADSSCALE, {rateEq}},
            {&m.COMPDRVFORCETERM("A"), {factor, "DFTerm@4"}},
        };
        // The holdup enters the rate equation only per catalyst weight, so in the other cases
        // moving it would upset nothing.
        if (catalyst) moves.push_back({&holdup_("Liquid"), {rateEq}});
        for (const Move& move : moves) {
            const double was = move.v->v();
            // The added 0.01 would move a value of zero as well. Each value is put back before the
            // next move, so the moves do not add up.
            move.v->SetCurrentValue(was * 1.1 + 0.01);
            EXPECT_THAT(upset(), ElementsAreArray(move.upset)) << ztv::PathOf(move.v);
            move.v->SetCurrentValue(was);
        }
        // An argument of -1 takes the whole product, here the single factor of A, while 0 gives
        // the empty product 1.
        EXPECT_DOUBLE_EQ(m.Prod0000000009AEDB50(-1), fa);
        EXPECT_DOUBLE_EQ(m.Prod0000000009AEDB50(0), 1.0);
        EXPECT_DOUBLE_EQ(m.Prod000000000AB4EB70(-1), fb);   // the record's reverse set, used or not
        // This product is 1e5^1.5 in every case, also under Molarity, where DRVSCALE itself is 1.
        EXPECT_DOUBLE_EQ(m.Prod0000000009AECED0(-1), std::pow(1e5, kExpA));
    }
}

// Without a record (no reaction of the name) nothing is read: only the record-free starting values
// are given and no equation is written.
TEST_F(GlhhwRate, WithoutARecordNothingIsRead) {
    QX_GLHHWRXNRATE& m = Model({});
    // Model has already built everything for R1, including one equilibrium submodel. Pointing at
    // R9 and driving again has to take that submodel away.
    irxn_.SetFromText(QX_AttributeKind::Value, "R9");
    EXPECT_EQ(Drive(m), 0);
    EXPECT_EQ(testing_support::RunEquations(m).registered, 0);
    // With no record there are no components to multiply over, so the product is 1.
    EXPECT_EQ(m.Prod0000000009AECED0(-1), 1.0);
    EXPECT_EQ(m.EQUILCALC.Count(), 0);
}

// An element of the enclosing model, of the record or of the class's model the equations read that
// is absent (the rate's class model, the kinetic record whose coefficients user-specified reverse
// constants take, a power term's exponent): both passes refuse by name and register nothing.
TEST_F(GlhhwRate, MissingElementsAreRefusedByName) {
    QX_STRINGSET none{true};
    // Dimensioning an array over an empty set takes its elements away while the array itself stays
    // linked.
    QX_INTEGERSET noNumber;
    // The record's GLHHW coefficients are read only when the reverse constants are user-specified,
    // so the case that removes them needs this option.
    const Options user{.revparamcalc = "User-Specified"};
    struct Case {
        Options o;
        std::function<void()> lack;
        const char* missing;
    };
    // The lambdas run after Model has been called for their case, so Record() and classes_(1)
    // reach that case's objects. Arrays emptied by one case are dimensioned again by the next call
    // of Model.
    const std::vector<Case> cases = {
        {{}, [&] { k_ = Keyed<QX_POS_LARGE>(); }, "K has no element \"R1\""},
        {{}, [&] { drvforce_ = QX_ARRAY_I<QX_MF2CONC, QX_MF2CONC>(); }, "DRVFORCE has no element 1"},
        {{}, [&] { rate_ = Keyed<QX_REACTION>(); }, "RATE has no element \"R1\""},
        {{}, [&] { classes_(1).GLHHW.SetDim(noNumber); }, "CLSDIST(1).GLHHW has no element 1"},
        {{}, [&] { classes_ = QX_ARRAY_I<QX_ZELCLSDISTUNION, QX_ZELCLSDISTUNION>(); }, "CLSDIST has no element 1"},
        {user, [&] { Record().GLHHW.SetDim(noNumber); }, "IRXNCFG.RXNPARAM(\"R1\").GLHHW has no element 1"},
        {{}, [&] { Record().EXPONENT.SetDim(none); }, "IRXNCFG.RXNPARAM(\"R1\").EXPONENT has no element \"A\""},
        {{}, [&] { Record().EXPONENTREV.SetDim(none); }, "IRXNCFG.RXNPARAM(\"R1\").EXPONENTREV has no element \"B\""},
    };
    for (const auto& [o, lack, missing] : cases) {
        SCOPED_TRACE(missing);
        QX_GLHHWRXNRATE& m = Model(o);
        // Equations are registered first with everything in place, which ties the refusal that
        // follows to the element taken away.
        ASSERT_GT(testing_support::RunEquations(m).registered, 0);
        lack();
        EXPECT_THAT(testing_support::Refusal(m, tessel::ports::kUnresolvedReference, "GLHHWRXNRATE", missing), IsEmpty());
    }
}

// The rate over the expression its class model computes: the configuration given a GLHHW class of
// two adsorption terms (A and B to 1 and 2, A to 0.5, squared) on the reaction's concentration type,
// both models' residuals vanish at one state worked out here, and moving a concentration upsets the
// class's equations with the rate's.
TEST_F(GlhhwRate, RateOverTheClassModelsExpression) {
    // The configuration is driven a second time below, to add the class data to the one the rate
    // model already refers to.
    QX_GLHHWRXNRATE& m = Model({});
    EXPECT_EQ(Drive(*cfg_, [&] {
                  // The numbers of classes and concentration types are given before the elements
                  // numbered 1 are looked up.
                  Fix(cfg_->NCLS, "1");
                  Fix(cfg_->NCONCTYPE, "1");
                  if (auto* t = At<QX_STRINGPARAMETER>(cfg_->ACTIVECLS, 1)) Fix(*t, "GLHHW");
                  if (auto* p = At<QX_STRINGPARAMETER>(cfg_->ACTIVECONCTYPE, 1, 1)) Fix(*p, "Liquid");
                  if (auto* b = At<QX_STRINGPARAMETER>(cfg_->ACTIVECONCTYPE, 1, 2)) Fix(*b, "Molarity");
                  auto* cls = At<QX_ZELCLSPARAMUNION>(cfg_->CLSPARAM, 1);
                  auto* g = cls ? At<QX_GLHHWCLSPARAM>(cls->GLHHW, 1) : nullptr;
                  if (!g) return;
                  Fix(g->PHASE, "Liquid");
                  Fix(g->CBASIS, "Molarity");
                  Fix(g->NADSTERM, "2");
                  Fix(g->ADS_POWER, "2");
                  const char* active[] = {"A,B", "A"};
                  // Rows go by term and columns by the order of the term's active components,
                  // which the counter n follows. The second term has one component, so its second
                  // entry is not reached.
                  const char* exponents[2][2] = {{"1", "2"}, {"0.5", ""}};
                  // The same numbers stand in the array a below, from which the expected constants
                  // are worked out, so the two tables have to be changed together.
                  const char* coefficients[2][4] = {{"-1.5", "400", "0.1", "-0.001"}, {"0.3", "-250", "0", "0.002"}};
                  for (int i = 1; i <= 2; ++i) {
                      for (int j = 1; j <= 4; ++j)
                          if (auto* k = At<QX_REALVARIABLE>(g->KADSCOEF, i, j)) Fix(*k, coefficients[i - 1][j - 1]);
                      auto* term = At<QX_ADSPARAM>(g->ADSPARAM, i);
                      if (!term) continue;
                      Fix(term->ACTIVECOMPS, active[i - 1]);
                      int n = 0;
                      for (QX_StringSetIter c(term->ACTIVECOMPS.v()); c.Next(); ++n)
                          if (auto* e = At<QX_REALVARIABLE>(term->EXPONENT, c.v())) Fix(*e, exponents[i - 1][n]);
                  }
              }),
              0);
    // This is the very object the rate model reads through CLSDIST, so the expression set on it
    // enters both models' equations.
    QX_GLHHWCLSDIST& cd = ClassModel();
    ports_test::SetComponents(cd.m_ComponentList, kComponents);
    LinkGlobals(cd);
    // Linking to the same objects as the rate model makes both models share one temperature and
    // one set of concentrations.
    cd.DRVFORCE.HostLink(&drvforce_);
    cd.IRXNCFGMODEL.HostLink(&models_);
    cd.ICLS.HostLink(&icls_);
    cd.ICFG.HostLink(&icfg_);
    cd.T.HostLink(&t_);
    cd.IRXNCFG.SetFromText(QX_AttributeKind::Value, "RXNS");
    cd.ISUBCLS.SetCurrentValue(1);
    EXPECT_EQ(Drive(cd), 0);
    testing_support::RunEquations(m);
    testing_support::RunEquations(cd);
    const ztv::Programs rate = ztv::ReadPrograms(m.HostEquations()), adsorption = ztv::ReadPrograms(cd.HostEquations());

    // The state: both models' variables by hand at T, CONC(A), CONC(B).
    const double t = 80.0, tk = t + 273.15, ca = 0.3, cb = 0.7;
    t_.SetCurrentValue(t);
    drvforce_(1).CONC("A").SetCurrentValue(ca);
    drvforce_(1).CONC("B").SetCurrentValue(cb);
    const double a[2][4] = {{-1.5, 400, 0.1, -0.001}, {0.3, -250, 0, 0.002}};
    double kads[2];
    for (int i = 0; i < 2; ++i) {
        // At 80 C the two logarithms are about -0.134 and 0.298, giving constants of 0.875 and
        // 1.348.
        const double lnk = (a[i][0] + a[i][1] / tk) + (a[i][2] * std::log(tk) + a[i][3] * tk);
        kads[i] = std::exp(lnk);
        cd.LNKADS(i + 1).SetCurrentValue(lnk);
        cd.KADS(i + 1).SetCurrentValue(kads[i]);
    }
    for (auto [c, v] : {std::pair{"A", ca}, std::pair{"B", cb}}) {
        cd.CONCUSER(c).SetCurrentValue(v);
        m.CONCUSER(c).SetCurrentValue(v);
    }
    cd.ADSCOMPDRVFORCETERM(1, "A").SetCurrentValue(ca);
    cd.ADSCOMPDRVFORCETERM(1, "B").SetCurrentValue(cb * cb);
    cd.ADSCOMPDRVFORCETERM(2, "A").SetCurrentValue(std::sqrt(ca));
    // The first term is 0.875 * 0.3 * 0.7^2 = 0.129 and the second 1.348 * 0.5477 = 0.738. Their
    // sum 0.867 squared is about 0.751.
    const double sum = kads[0] * ca * cb * cb + kads[1] * std::sqrt(ca), ads = sum * sum;
    cd.ADSEXPRESS.SetCurrentValue(ads);
    // Driving the class model has replaced the 8.0 Model put here with 1, so the hand rate below
    // leaves the scale out.
    EXPECT_EQ(cd.ADSSCALE.v(), 1.0);
    const double k = RateConstant("Standard", t), fa = std::pow(ca, kExpA), fb = std::pow(cb, kExpB);
    k_("R1").SetCurrentValue(k);
    krev_("R1").SetCurrentValue(k / kKeqStandIn);
    m.COMPDRVFORCETERM("A").SetCurrentValue(fa);
    m.COMPDRVFORCETERMREV("B").SetCurrentValue(fb);
    m.DFC.SetCurrentValue(1.0);
    m.DFCREV.SetCurrentValue(1.0);
    term_("R1").SetCurrentValue(fa);
    termrev_("R1").SetCurrentValue(fb);
    // The power-law rate by hand, over the class's expression.
    const double r = 3600.0 * 0.5 * (k * fa - k / kKeqStandIn * fb) / ads;
    rate_("R1").SetCurrentValue(r);
    auto upset = [&] {
        std::vector<std::string> out;
        // The class model's equations are gone through first, which sets the order of the names
        // expected below.
        for (const ztv::Programs* programs : {&adsorption, &rate})
            for (const ztv::Equation& e : programs->equations)
                if (!(std::fabs(ztv::Residual(e)) <= 1e-10 * std::max(1.0, std::fabs(e.name == "ReactionRate" ? r * ads : 1.0))))
                    out.push_back(e.name);
        return out;
    };
    EXPECT_THAT(upset(), IsEmpty());
    drvforce_(1).CONC("B").SetCurrentValue(cb * 1.1);
    // Equations further on read CONCUSER, which has not moved, so the change stops at the two
    // conversions.
    EXPECT_THAT(upset(), ElementsAre("QX_Eqn3", "ConcU"));   // the class's and the rate's concentration of B
    drvforce_(1).CONC("B").SetCurrentValue(cb);
    cd.ADSCOMPDRVFORCETERM(2, "A").SetCurrentValue(std::sqrt(ca) * 1.1);
    // The factor's own equation fails together with the term that uses it. The rate equation still
    // holds because ADSEXPRESS keeps its value.
    EXPECT_THAT(upset(), ElementsAre("QX_Eqn4", "AdsExpressTerm"));
}

}  // namespace
