// The custom rate model over a configuration with one reaction R1 (phase Liquid): members and
// registration order, array sizes, the assignments each option picks, the phase-property items the
// custom record's flags switch on, the rate half, and the residuals at states worked out here.
#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../properties/thermo.h"
#include "fixture.h"
#include "tessel/reactions/custom_rate.h"

using namespace reactions_test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// The position in this list ties a component to its entry in kExponents and kConc below, so the
// three lists must keep the same order and length.
const std::vector<const char*> kComponents = {"A", "B", "C"};

// A custom variable of the reaction's expression: its name, type and phase.
struct Variable {
    const char* name;
    const char* type;
    const char* phase;
};

// The reaction's options as the user gives them.
struct Options {
    // The cases below set these members with designated initializers, which C++ accepts in
    // declaration order alone. Moving a member here breaks the cases that name it together with
    // others.
    const char* rxnclass = "Custom";
    const char* forward = "A";
    const char* reverse = "B";
    std::vector<Variable> variables = {};
    const char* kmethod = "Standard";
    const char* cbasis = "Molarity";
    const char* presunit = "N/sqm";
    const char* rbasis = "Reac-Vol";
    const char* powmethod = "Standard";
    const char* phase = "Liquid";
    const char* reversible = "No";
    const char* revparamcalc = "Automatic";
};

// These numbers reach the record through std::to_string, which writes six decimals. Each of them
// is exact in that form; a constant with more decimals would be rounded in the record while the
// hand calculations used the full value, and the tight tolerances would fail.
const double kPreExp = 2.5, kActEnergy = 0.01, kTempExp = 0.5, kTref = 40.0, kRateConv = 0.5;
// The forward exponents, by component.
// The forward exponents and the starting concentrations, by the component's position in the list.
const double kExponents[] = {1.5, 2.0, 0.5}, kConc[] = {0.3, 0.7, 0.2};

template <class T, class Array, class... Keys>
T* At(Array& array, Keys... keys) {
    // Find returns a base pointer and the cast is unchecked, so T must be the array's element
    // type. A missing element stays null through the cast, and callers test for it.
    return static_cast<T*>(array.Find(keys...));
}

template <class T>
using Keyed = QX_ARRAY_S<T, T>;

// Extraction with >> skips runs of blanks, so the long name list can be broken over several
// literals as long as each one ends with a space.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

// A test describes the reaction in Options. Configuration turns that into a driven configuration
// registered under the global name RXNS, and Model builds the rate model on top, links its
// references to the fixture's own members and drives it. Tests then change those members directly
// to move the model's inputs, and TearDown withdraws the global name.
class CustomRate : public ReactionTest {
protected:
    QX_ZELRXNCFG& Configuration(const Options& o) {
        QX_ZELRXNCFG& c = Make<QX_ZELRXNCFG>("ZELRXNCFG");
        ports_test::SetComponents(c.m_ComponentList, names_);
        EXPECT_EQ(Drive(c, [&] {
                      Fix(c.RXNSET, "R1");
                      // R1's record appears once RXNSET has sized RXNPARAM. Until then there is
                      // nothing to fix, and the callback returns early.
                      auto* r = At<QX_ZELRXNPARAMUNION>(c.RXNPARAM, "R1");
                      if (!r) return;
                      Fix(r->RXNCLASS, o.rxnclass);
                      Fix(r->PHASE, o.phase);
                      Fix(r->REVERSIBLE, o.reversible);
                      Fix(r->REVPARAMCALC, o.revparamcalc);
                      Fix(r->ACTIVECOMPS, o.forward);
                      Fix(r->ACTIVECOMPSREV, o.reverse);
                      Fix(r->KMETHOD, o.kmethod);
                      Fix(r->CBASIS, o.cbasis);
                      Fix(r->PRESUNIT, o.presunit);
                      Fix(r->RBASIS, o.rbasis);
                      Fix(r->PRE_EXP, std::to_string(kPreExp).c_str());
                      Fix(r->ACT_ENERGY, std::to_string(kActEnergy).c_str());
                      Fix(r->TEMP_EXP, std::to_string(kTempExp).c_str());
                      Fix(r->TREF, std::to_string(kTref).c_str());
                      // The factor is fixed here instead of being left to follow from the rate
                      // unit, so the hand calculations can use 0.5 whatever RBASIS a case chooses.
                      Fix(r->RATEUNITCONV, std::to_string(kRateConv).c_str());
                      for (size_t i = 0; i < names_.size(); ++i)
                          if (auto* x = At<QX_REALVARIABLE>(r->EXPONENT, names_[i]))
                              Fix(*x, std::to_string(kExponents[i]).c_str());
                      // A reaction of a class other than "Custom" has no element in CUSTOM, so the
                      // callback ends here and its variables are not entered anywhere.
                      auto* custom = At<QX_CUSTOMRXNPARAM>(r->CUSTOM, 1);
                      if (!custom) return;
                      Fix(custom->OUTPUTVARNAME, "RATEOUT");
                      std::string names;
                      // The names are joined with commas and no trailing comma, for example
                      // "PA,XB". VARNAMELIST sizes CUSTOMVARS, so the types and phases are fixed
                      // after it and for elements that are found.
                      for (const Variable& v : o.variables) names += std::string(names.empty() ? "" : ",") + v.name;
                      Fix(custom->VARNAMELIST, names.c_str());
                      for (const Variable& v : o.variables)
                          if (auto* s = At<QX_CUSTOMVARSTRUCT>(custom->CUSTOMVARS, v.name)) {
                              Fix(s->VARTYPE, v.type);
                              Fix(s->VARPHASE, v.phase);
                          }
                  }),
                  0);
        // The model finds its configuration by this name, through the text given to IRXNCFG in
        // Model. A second call in the same test puts its new configuration under the same name,
        // and cfg_ moves with it.
        ztv::NameGlobalStructure("RXNS", &c);
        named_ = true;
        cfg_ = &c;
        return c;
    }

    // The rate model for R1, its references linked to stand-ins of a reaction model's members.
    QX_CUSTOMRXNRATE& Model(const Options& o) {
        // The configuration has to come first: the arrays of rate constants, driving-force terms
        // and rates are all sized by its RXNSET.
        Configuration(o);
        QX_CUSTOMRXNRATE& m = Make<QX_CUSTOMRXNRATE>("CUSTOMRXNRATE");
        ports_test::SetComponents(m.m_ComponentList, names_);
        LinkGlobals(m);
        one_.SetFromText(QX_AttributeKind::Value, "1");
        for (Keyed<QX_POS_LARGE>* a : {&k_, &krev_, &term_, &termrev_}) a->SetDim(cfg_->RXNSET);
        rate_.SetDim(cfg_->RXNSET);
        phases_.SetFromText(QX_AttributeKind::Value, "Liquid,Liquid1");
        holdup_.SetDim(phases_);
        cateff_.SetDim(phases_);
        // Each phase has its own holdup and catalyst effectiveness, so a rate that read the wrong
        // phase would come out wrong: 0.9 / 0.6 is 1.5 for Liquid and 0.8 / 0.3 is 2.67 for
        // Liquid1.
        holdup_("Liquid").SetCurrentValue(0.6);
        cateff_("Liquid").SetCurrentValue(0.9);
        holdup_("Liquid1").SetCurrentValue(0.3);
        cateff_("Liquid1").SetCurrentValue(0.8);
        StandInConfigurationModel(models_, one_, o.powmethod);
        // The order is fixed by what depends on what: element 1 exists after SetDim, its component
        // list must be filled before SetDims sizes CONC, and the concentrations can be set further
        // down once CONC has its elements.
        drvforce_.SetDim(one_);
        ports_test::SetComponents(drvforce_(1).m_ComponentList, names_);
        drvforce_(1).SetDims();
        irxn_.SetFromText(QX_AttributeKind::Value, "R1");
        // Both numbers are 1, the one key that one_ gives to models_ and drvforce_.
        for (QX_INTEGERPARAMETER* i : {&icfg_, &itype_}) i->SetCurrentValue(1);
        t_.SetCurrentValue(80.0);
        p_.SetCurrentValue(2.0);
        for (size_t i = 0; i < names_.size(); ++i) drvforce_(1).CONC(names_[i]).SetCurrentValue(kConc[i]);
        // Each pair names the model's reference and the fixture member it is linked to. KEQ is
        // left out, so it stays without a link, which the reversible cases further down depend on.
        const std::initializer_list<std::pair<QX_Containable*, const char*>> standIns = {
            {&cateff_, "CATEFF"}, {&drvforce_, "DRVFORCE"}, {&term_, "DRVFORCETERM"}, {&termrev_, "DRVFORCETERMREV"},
            {&holdup_, "HOLDUP"}, {&icfg_, "ICFG"}, {&irxn_, "IRXN"}, {&models_, "IRXNCFGMODEL"},
            {&itype_, "IRXNCONCTYPE"},
            {&k_, "K"}, {&krev_, "KREV"}, {&p_, "P"}, {&rate_, "RATE"}, {&t_, "T"}};
        for (auto [object, name] : standIns) {
            // A test may call Model several times with the same members. They are attached to the
            // enclosing object the first time and just linked to the new model after that.
            if (!object->HostParent()) object->HostAttach(&enclosing_, name);
            if (auto* reference = dynamic_cast<QX_ExternalBase*>(Child(m, name))) reference->HostLink(object);
        }
        m.IRXNCFG.SetFromText(QX_AttributeKind::Value, "RXNS");
        // LinkGlobals runs again inside Drive, in addition to the call above. The result is stored
        // and not checked here, so that each test can judge it.
        status_ = Drive(m, [&] { LinkGlobals(m); });
        return m;
    }
    QX_ZELRXNPARAMUNION& Record() { return cfg_->RXNPARAM("R1"); }
    // Each equation as "name group", a procedure equation's with its call site.
    std::vector<std::string> Names(const QX_ModelType& m) const {
        std::vector<std::string> out;
        // A plain equation reads "QX_Eqn1 1" and a procedure equation has its call site added, as
        // in "QX_Eqn2 2 178759744". The expected lists below are written in exactly this form.
        for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations)
            out.push_back(e.name + " " + std::to_string(e.group) + (e.procedure ? " " + std::to_string(e.site) : ""));
        return out;
    }
    double Exponent(const std::string& c) const {
        // The comparison is by text, since one side is a std::string. A name outside the list gets
        // exponent 0, which turns its power into 1 and leaves a product unchanged.
        for (size_t i = 0; i < names_.size(); ++i)
            if (c == names_[i]) return kExponents[i];
        return 0.0;
    }

    void TearDown() override {
        // The name is registered only after a configuration was built, and a test that makes the
        // model alone has none to withdraw. Doing this first keeps the name from outliving the
        // configuration it points to.
        if (named_) ztv::NameGlobalStructure("RXNS", nullptr);
        // The members that hold elements are replaced by empty ones before the base class tears
        // down. Their sizes came from sets such as the configuration's RXNSET.
        for (Keyed<QX_POS_LARGE>* a : {&k_, &krev_, &term_, &termrev_}) *a = Keyed<QX_POS_LARGE>();
        rate_ = Keyed<QX_REACTION>();
        holdup_ = Keyed<QX_FRACTION>();
        cateff_ = Keyed<QX_FRACTION>();
        models_ = QX_ARRAY_I<QX_ZELRXNCFGMODEL, QX_ZELRXNCFGMODEL>();
        drvforce_ = QX_ARRAY_I<QX_MF2CONC, QX_MF2CONC>();
        ReactionTest::TearDown();
    }

    // A copy for each test, which a test may replace before it calls Model. The fixture indexes
    // kExponents and kConc by position in this list, so it must not have more than three names.
    std::vector<const char*> names_ = kComponents;
    QX_ZELRXNCFG* cfg_ = nullptr;
    bool named_ = false;
    QX_Containable enclosing_;
    QX_INTEGERSET one_;
    QX_STRINGSET phases_;
    QX_STRINGPARAMETER irxn_{true};
    QX_INTEGERPARAMETER icfg_{true}, itype_{true};
    QX_TEMPERATURE t_{true};
    QX_PRESSURE p_{true};
    Keyed<QX_POS_LARGE> k_, krev_, term_, termrev_;
    Keyed<QX_REACTION> rate_;
    Keyed<QX_FRACTION> holdup_, cateff_;
    QX_ARRAY_I<QX_MF2CONC, QX_MF2CONC> drvforce_;
    QX_ARRAY_I<QX_ZELRXNCFGMODEL, QX_ZELRXNCFGMODEL> models_;
    int32_t status_ = 0;
};

TEST_F(CustomRate, MembersAndRegistrationOrder) {
    // The log is cleared just before the model is made, so position 0 is the model's first
    // registration and the numbered checks below can count from it.
    ztv::ClearLog();
    QX_CUSTOMRXNRATE& m = Make<QX_CUSTOMRXNRATE>("CUSTOMRXNRATE");
    std::vector<std::string> names;
    for (const std::string& r : testing_support::Registrations()) {
        // The name is the second field of a registration, between the first two bars, and the
        // description follows. A description that starts with "~" stands for none, so "...|R|Ideal
        // gas constant..." becomes "R*" and a member without a description keeps its bare name.
        const size_t a = r.find('|') + 1, b = r.find('|', a);
        names.push_back(r.substr(a, b - a) + (r.compare(b + 1, 1, "~") == 0 ? "" : "*"));
    }
    // "*": registered with a description.
    EXPECT_THAT(names, ElementsAreArray(Split(
                           "ComponentList* BAR_TO_N_M2 C_TO_K HR_TO_S R* CATEFF CLSDIST DRVFORCE DRVFORCETERM "
                           "DRVFORCETERMREV HOLDUP ICFG ICLS IRXN IRXNCFGMODEL IRXNCONCTYPE ISUBCLS K KEQ KREV LNKEQ MW P "
                           "RATE RHO T Z IRXNCFG PSAT PARTIALPRESSURE ACT_COEFF* ACT_COEFFL1* ACT_COEFFL2* ACT_COEFFSL* "
                           "GAMMA* GAMMA1* GAMMA2* GAMMASL* PHIL* PHIL1* PHIL2* PHISL* PHIV* FUGL* FUGL1* FUGL2* FUGSL* "
                           "FUGV* X X1 X2 XSL Y XM XM1 XM2 XMSL YM CONCL* CONCL1* CONCL2* CONCSL* CONCV* MOLALL* "
                           "MOLALL1* MOLALL2* MOLALSL* CONCML* CONCML1* CONCML2* CONCMSL* CONCMV* CATALYSTMASS "
                           "TRUEMOLARCONCL* TRUEMOLARCONCL1* TRUEMOLARCONCL2* PH_L* PH_L1* PH_L2* XAREA* REACTIME* "
                           "MASSFLOWL* MASSFLOWL1* MASSFLOWL2* MASSFLOWV* MOLARFLOWL* MOLARFLOWL1* MOLARFLOWL2* "
                           "MOLARFLOWV* VOLUMEFLOWL* VOLUMEFLOWL1* VOLUMEFLOWL2* VOLUMEFLOWV* VOLUMEHOLDUPL* "
                           "VOLUMEHOLDUPL1* VOLUMEHOLDUPL2* VOLUMEHOLDUPV* DFC* DFCREV* ACTIVECOMPS CONCUSER* DRVSCALE* "
                           "CUSTOMTERM COMPDRVFORCETERM* COMPDRVFORCETERMREV* VARNAMELIST OUTPUTVARNAME CUSTOMVARS")));
    // The positions count from zero in the name list above: R is 4 and GAMMA is 34. A member added
    // or moved there shifts all the numbers after it.
    const std::vector<std::string> r = testing_support::Registrations();
    EXPECT_THAT(r[4], ::testing::EndsWith("|R|Ideal gas constant (kJ/kmol/k)|0|-"));
    EXPECT_THAT(r[34], ::testing::EndsWith("|GAMMA|liquid phase activity|0|-"));
    EXPECT_THAT(r[70], ::testing::EndsWith("|CONCMSL|Mass concentration of components in liquid-solid phase|0|-"));
    EXPECT_THAT(r[74],
                ::testing::EndsWith("|TRUEMOLARCONCL1|True molar concentration of components in liquid 1 phase|0|-"));
    EXPECT_THAT(r[88], ::testing::EndsWith("|MOLARFLOWV|Molar flow of vapor phase|0|-"));
    EXPECT_THAT(r[100], ::testing::EndsWith("|CONCUSER|Concentration in user-specified units|0|-"));
    EXPECT_THAT(r[103], ::testing::EndsWith("|COMPDRVFORCETERM|Driving force contribution for a component|0|-"));
    // Positions 1, 5 and 27 are BAR_TO_N_M2, CATEFF and IRXNCFG, one for each way the model
    // reaches outside itself: a global, a linked reference and a reference to a global structure.
    EXPECT_EQ(ztv::Recorder().registrations.at(1).registrar, "QX_GlobalBase");
    EXPECT_EQ(ztv::Recorder().registrations.at(5).registrar, "QX_ExternalBase");
    EXPECT_EQ(ztv::Recorder().registrations.at(27).registrar, "QX_GlobalStructureRefBase");
    EXPECT_STREQ(m.QX_DefaultDESCRIPTION(), "Model CUSTOMRXNRATE\tV12");
    // The lower-case name matches the upper-case one in the description, with the tab and the
    // version kept, so the comparison ignores case.
    EXPECT_TRUE(m.ContainerDerivesFrom("model customrxnrate\tV12"));
    EXPECT_EQ(m.Residuals(nullptr, 0, 0), 0);
}

// The component arrays follow the component list; CONCUSER the forward and reverse components
// together, the driving-force factors each side's own, CUSTOMVARS the record's variable names.
TEST_F(CustomRate, ArraysFollowTheirSets) {
    struct Case {
        const char* label;
        Options options;
        std::vector<std::string> concuser, forward, reverse, customvars;
    };
    const Case cases[] = {
        {"forward and reverse", {}, {"A", "B"}, {"A"}, {"B"}, {}},
        {"no reverse side", {.forward = "A,C", .reverse = ""}, {"A", "C"}, {"A", "C"}, {}, {}},
        {"reverse only", {.forward = "", .reverse = "B"}, {"B"}, {}, {"B"}, {}},
        {"custom variables",
         {.variables = {{"PA", "Partial Pressure", "Vapor"}, {"XB", "Mole Fraction", "Liquid"}}},
         {"A", "B"},
         {"A"},
         {"B"},
         {"PA", "XB"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QX_CUSTOMRXNRATE& m = Model(c.options);
        EXPECT_EQ(status_, 0);
        // Reads the first key of each element in stored order, so the checks below compare the
        // order as well as the contents.
        auto keys = [](const QX_KeyedBase& array) {
            std::vector<std::string> out;
            for (int i = 0; i < array.Count(); ++i) out.push_back(array.KeysAt(i).at(0).text);
            return out;
        };
        // Five arrays from different property groups, checked in every case: they hold all three
        // components even where the reaction uses one or two.
        const std::initializer_list<const QX_KeyedBase*> lists = {&m.PSAT, &m.GAMMASL, &m.FUGV, &m.CONCMV,
                                                                  &m.TRUEMOLARCONCL2};
        for (const QX_KeyedBase* a : lists)
            EXPECT_THAT(keys(*a), ElementsAre("A", "B", "C"));
        EXPECT_THAT(keys(m.CONCUSER), ElementsAreArray(c.concuser));
        EXPECT_THAT(keys(m.COMPDRVFORCETERM), ElementsAreArray(c.forward));
        EXPECT_THAT(keys(m.COMPDRVFORCETERMREV), ElementsAreArray(c.reverse));
        EXPECT_THAT(keys(m.CUSTOMVARS), ElementsAreArray(c.customvars));
    }
}

// The rate constant by hand at T (C): absolute, or referred to TREF.
double RateConstant(const std::string& kmethod, double t) {
    // Both laws turn Celsius into kelvin before anything else. The factor 1e6 brings the
    // activation energy to the units of the gas constant, so 0.01 gives 1e4 / 8.31433 = 1203 K. At
    // 80 C the referred law has 353.15 / 313.15 as its temperature ratio and gives about 4.10; at
    // T equal to TREF both of its factors are 1 and 2.5 is left.
    const double tk = t + 273.15, tr = kTref + 273.15, r = 8.31433;
    if (kmethod == "Reference")
        return kPreExp * std::pow(tk / tr, kTempExp) * std::exp(-(1e6 * kActEnergy / r) * (1 / tk - 1 / tr));
    return kPreExp * std::pow(tk, kTempExp) * std::exp(-1e6 * kActEnergy / (r * tk));
}

// What the record's options give the starting values: the user-unit concentrations and their bounds,
// the rate constant's law, the power terms and their scale, the driving force and the reverse side
// held at zero; a reaction of another class gets none of the reaction's values.
TEST_F(CustomRate, AssignmentsFollowTheRecord) {
    struct Case {
        const char* label;
        Options options;
        double conc;   // CONC(A) and CONC(B) as the concentration type gives them
        double lower, scale;
    };
    const double psig = 6894.7573;
    // The psig row is the case with an offset: 0.3e5 N/sqm is (30000 - 100000) / 6894.7573 =
    // -10.15 psig, and the lower bound is -100000 / 6894.7573 = -14.50, the reading at zero
    // absolute pressure. The N/sqm row has a scale of 1e5 to the sum of the forward exponents,
    // 3.5. A basis in bar is also a pressure but keeps the scale 1.
    const Case cases[] = {
        {"standard", {}, 0.3, 0.0, 1.0},
        {"referred, class in lower case", {.rxnclass = "custom", .kmethod = "Reference"}, 0.3, 0.0, 1.0},
        {"in N/sqm", {.forward = "A,B", .cbasis = "Partial pressure"}, 0.3e5, 0.0, std::pow(1e5, 1.5 + 2.0)},
        {"in psig below the atmosphere", {.cbasis = "Partial pressure", .presunit = "psig"}, 0.3e5, -1e5 / psig, 1.0},
        {"in bar", {.cbasis = "Partial pressure", .presunit = "bar"}, 0.3e5, 0.0, 1.0},
        {"of another class", {.rxnclass = "PowerLaw"}, 0.3, 0.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QX_CUSTOMRXNRATE& m = Model(c.options);
        // A value that none of the assignments would give. Where it is still there after Drive,
        // nothing was assigned, which is how the row of another class is told from the rest.
        for (Keyed<QX_POS_LARGE>* a : {&k_, &krev_, &term_, &termrev_}) (*a)("R1").SetCurrentValue(7.0);
        drvforce_(1).CONC("A").SetCurrentValue(c.conc);
        drvforce_(1).CONC("B").SetCurrentValue(c.conc);
        // Model has already driven the model once with the default concentrations. This second run
        // lets the new concentrations reach the values that follow from them.
        EXPECT_EQ(Drive(m), 0);
        const QX_ZELRXNPARAMUNION& rp = Record();
        const double conv1 = rp.CONCUNITCONV1.v(), conv2 = rp.CONCUNITCONV2.v();
        // The conversion factor and offset are taken from the record itself, so this checks how
        // the model applies them: subtract the offset, then divide.
        const double user = (c.conc - conv2) / conv1;
        EXPECT_THAT(Members(m.ACTIVECOMPS.v()), ElementsAre("A", "B"));
        for (const char* comp : {"A", "B"}) {
            EXPECT_NEAR(m.CONCUSER(comp).v(), user, 1e-12 * std::fabs(user)) << comp;
            EXPECT_NEAR(m.CONCUSER(comp).Lower(), c.lower, 1e-12) << comp;
        }
        for (auto* gammas : {&m.GAMMA, &m.GAMMA1, &m.GAMMA2, &m.GAMMASL}) EXPECT_EQ((*gammas)("C").v(), 1.0);
        EXPECT_EQ(m.DRVSCALE.Spec(), 4);
        EXPECT_EQ(m.CUSTOMTERM.Spec(), 4);
        EXPECT_EQ(m.CUSTOMTERM.v(), 1.0);
        EXPECT_EQ(m.DFC.v(), 1.0);
        EXPECT_EQ(m.DFCREV.v(), 0.0);
        // The concentrations and default factors above hold for a reaction of any class. The rate
        // constants and driving forces do not, and the four values must still be 7.
        if (std::string(c.options.rxnclass) == "PowerLaw") {
            for (Keyed<QX_POS_LARGE>* a : {&k_, &krev_, &term_, &termrev_}) EXPECT_EQ((*a)("R1").v(), 7.0);
            continue;
        }
        const double k = RateConstant(c.options.kmethod, 80.0);
        EXPECT_NEAR(k_("R1").v(), k, 1e-12 * k);
        // A concentration below a gauge unit's zero starts its power term like a zero one.
        double product = 1.0;
        for (QX_StringSetIter f(rp.ACTIVECOMPS.v()); f.Next();) {
            // The small addition keeps the base above zero, so for the psig row A starts at 1e-35
            // to the power 1.5, about 3e-53, and not at zero or at a power of a negative number.
            const double term = std::pow(std::max(user, 0.0) + 1e-35, Exponent(f.v()));
            EXPECT_NEAR(m.COMPDRVFORCETERM(f.v()).v(), term, 1e-12 * term) << f.v();
            product *= term;
        }
        EXPECT_NEAR(m.DRVSCALE.v(), c.scale, 1e-12 * c.scale);
        // The scale brings large pressure powers back to ordinary size. In the N/sqm row the
        // product 30000^1.5 x 30000^2 divided by 1e5^3.5 is 0.3^3.5, about 0.0148.
        EXPECT_NEAR(term_("R1").v(), product / c.scale, 1e-12 * product / c.scale);
        EXPECT_EQ(termrev_("R1").v(), 0.0);
        EXPECT_EQ(krev_("R1").v(), 0.0);
    }
}

// The user expression's variables come over from the custom record; with no custom record (a
// reaction of another class) nothing of it is read and the rest still assigned.
TEST_F(CustomRate, VariablesCopiedFromTheCustomRecord) {
    QX_CUSTOMRXNRATE& m =
        Model({.variables = {{"PA", "Partial Pressure", "Vapor"}, {"XB", "Mole Fraction", "Liquid"}}});
    // This reference belongs to the first configuration. The second Model call below makes a new
    // one, after which Record() gives the new record and this reference is not used again.
    QX_CUSTOMRXNPARAM& custom = Record().CUSTOM(1);
    EXPECT_THAT(Members(m.VARNAMELIST.v()), ElementsAre("PA", "XB"));
    EXPECT_STREQ(m.OUTPUTVARNAME.v(), "RATEOUT");
    for (const char* v : {"PA", "XB"}) {
        EXPECT_STREQ(m.CUSTOMVARS(v).VARTYPE.v(), custom.CUSTOMVARS(v).VARTYPE.v());
        EXPECT_STREQ(m.CUSTOMVARS(v).VARPHASE.v(), custom.CUSTOMVARS(v).VARPHASE.v());
        EXPECT_STREQ(m.CUSTOMVARS(v).VARUNITS.v(), custom.CUSTOMVARS(v).VARUNITS.v());
    }
    // The loop above shows that model and record agree. These two checks tie them to the text the
    // test gave, so two equally wrong copies cannot pass.
    EXPECT_STREQ(m.CUSTOMVARS("PA").VARTYPE.v(), "Partial Pressure");
    EXPECT_STREQ(m.CUSTOMVARS("XB").VARPHASE.v(), "Liquid");

    QX_CUSTOMRXNRATE& other = Model({.rxnclass = "PowerLaw"});
    EXPECT_EQ(status_, 0);
    EXPECT_EQ(Record().CUSTOM.Count(), 0);
    EXPECT_THAT(Members(other.VARNAMELIST.v()), IsEmpty());
    // The concentration is still converted for a reaction of another class; with Molarity the
    // factor leaves 0.3 as it is.
    EXPECT_DOUBLE_EQ(other.CONCUSER("A").v(), 0.3);
}

// The products leave out the member at the position given, none for a negative one or one past the
// end, and read the record's forward set afresh.
TEST_F(CustomRate, ProductsLeaveOneOut) {
    QX_CUSTOMRXNRATE& m = Model({.forward = "A,B,C"});
    // The three factors are distinct primes, so each product tells which member was left out: 15
    // without A, 10 without B, 6 without C and 30 with none missing.
    const double a = 2.0, b = 3.0, c = 5.0;
    m.COMPDRVFORCETERM("A").SetCurrentValue(a);
    m.COMPDRVFORCETERM("B").SetCurrentValue(b);
    m.COMPDRVFORCETERM("C").SetCurrentValue(c);
    const std::pair<int, double> cases[] = {{-1, a * b * c}, {0, b * c}, {1, a * c}, {2, a * b}, {5, a * b * c}};
    for (auto [n, product] : cases) {
        EXPECT_DOUBLE_EQ(m.Prod0000000009BC9050(n), product) << n;
        EXPECT_DOUBLE_EQ(m.Prod000000000AD0AD80(n), product) << n;
    }
    // This product is taken over 1e5 raised to each forward exponent, independent of the values
    // set above: 1e5^4 with all three members, and 1e5^2 when B and its exponent 2.0 are left out.
    EXPECT_DOUBLE_EQ(m.Prod0000000009BC7C10(-1), std::pow(1e5, 1.5 + 2.0 + 0.5));
    EXPECT_DOUBLE_EQ(m.Prod0000000009BC7C10(1), std::pow(1e5, 1.5 + 0.5));
    // The reaction name is changed after the model was driven, and the products follow at once.
    // With no record there is no member to visit, so the empty product 1 comes back and not an
    // error.
    irxn_.SetFromText(QX_AttributeKind::Value, "R9");   // no such reaction: nothing to multiply
    EXPECT_EQ(m.Prod0000000009BC9050(-1), 1.0);
    EXPECT_EQ(m.Prod0000000009BC7C10(-1), 1.0);
}

// `item` n times.
std::vector<std::string> Times(int n, const std::string& item) { return std::vector<std::string>(size_t(n), item); }
// Keeps the parts in the order given, since the expected lists are matched against the program
// order.
std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// The items the custom record's flags switch on, with their names' gaps: the user-unit
// concentrations always (two active components), each requested property in each requested phase
// that has it (three components), then the rate half.
TEST_F(CustomRate, PhasePropertiesFollowTheFlags) {
    const std::vector<std::string> conc = Times(2, "QX_Eqn1 1");
    // R1 has one forward component here, so there is one power term, "QX_Eqn31", between the rate
    // constant and the driving force.
    const std::vector<std::string> rate = {"RateConstant 7", "QX_Eqn31 7", "DFTerm 7", "QX_Eqn34 7", "QX_Eqn35 7",
                                           "QX_Eqn36 7", "ReactionRate 7"};
    // A property routine is expected once for each of the three components, each time with the
    // same call site; the pH rows pass 1, because pH belongs to the phase as a whole.
    auto call = [](int item, int g, int32_t site, int n = 3) {
        return Times(n, "QX_Eqn" + std::to_string(item) + " " + std::to_string(g) + " " + std::to_string(site));
    };
    auto each = [](int item, int g) { return Times(3, "QX_Eqn" + std::to_string(item) + " " + std::to_string(g)); };
    struct Case {
        const char* label;
        std::vector<Variable> variables;
        std::vector<std::string> names;
    };
    // The flags for properties and phases are separate, so requests combine. A partial pressure in
    // Vapor and a fugacity in Liquid1 give fugacities in both phases. In "everything" one variable
    // for each property gives fugacities in all five phases and activities in the four liquid
    // ones, 72 equations in all: 2 concentrations, 3 saturation pressures, 3 partial pressures, 30
    // for fugacities, 24 for activities, 3 pH values and the 7 of the rate half.
    const Case cases[] = {
        {"no variable", {}, Joined({conc, rate})},
        {"a phase without a property", {{"M", "Molarity", "Liquid"}}, Joined({conc, rate})},
        {"saturation pressures", {{"S", "Saturation Pressure", "Liquid"}}, Joined({conc, call(2, 2, 178759744), rate})},
        // A partial pressure asks for the vapour phase too, which a fugacity then takes up.
        {"partial pressures", {{"PP", "Partial Pressure", "Vapor"}}, Joined({conc, each(3, 3), rate})},
        {"and vapour fugacities",
         {{"PP", "Partial Pressure", "Vapor"}, {"F", "Fugacity", "Liquid1"}},
         Joined({conc, each(3, 3), call(6, 4, 178760752), each(7, 4), call(12, 4, 178761312), each(13, 4), rate})},
        {"no vapour activity", {{"G", "Mole-Gamma", "Vapor"}}, Joined({conc, rate})},
        {"no liquid-solid pH", {{"H", "pH", "Liquid+Solid"}}, Joined({conc, rate})},
        {"liquid 1 pH", {{"H", "pH", "Liquid1"}}, Joined({conc, call(23, 6, 178766576, 1), rate})},
        {"liquid-solid activities", {{"G", "Mole-Gamma", "Liquid+Solid"}},
         Joined({conc, call(20, 5, 178767024), each(21, 5), rate})},
        {"everything",
         {{"S", "Saturation Pressure", "Liquid"},
          {"PP", "Partial Pressure", "Vapor"},
          {"F", "Fugacity", "Liquid"},
          {"G", "Mole-Gamma", "Liquid1"},
          {"H", "pH", "Liquid2"},
          {"M", "Molarity", "Liquid+Solid"}},
         Joined({conc, call(2, 2, 178759744), each(3, 3), call(4, 4, 178760640), each(5, 4), call(6, 4, 178760752),
                 each(7, 4), call(8, 4, 178758848), each(9, 4), call(10, 4, 178760976), each(11, 4),
                 call(12, 4, 178761312), each(13, 4), call(14, 5, 178766912), each(15, 5), call(16, 5, 178762992),
                 each(17, 5), call(18, 5, 178768480), each(19, 5), call(20, 5, 178767024), each(21, 5),
                 call(22, 6, 178767136, 1), call(23, 6, 178766576, 1), call(24, 6, 178768704, 1), rate})},
    };
    // Collects the call rows used over all cases. The count after the loop then shows that the
    // cases together reached the table, which no single check inside the loop can tell.
    std::set<const tessel::frame::Statement*> called;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QX_CUSTOMRXNRATE& m = Model({.variables = c.variables});
        const testing_support::Pass pass = testing_support::RunEquations(m);
        EXPECT_THAT(pass.problems, IsEmpty());
        // The number registered and the number written are checked separately, since the size is
        // announced in one pass and the equations are written in another. A disagreement would
        // leave gaps or overrun the space.
        EXPECT_EQ(pass.registered, int(c.names.size()));
        EXPECT_EQ(pass.written, int(c.names.size()));
        EXPECT_THAT(Names(m), ElementsAreArray(c.names));
        testing_support::ExpectCallsTabled(m, {QX_CUSTOMRXNRATE::Statements::kAll}, &called);
        testing_support::ExpectWrittenAsTabled(m, QX_CUSTOMRXNRATE::Statements::kAll);
    }
    // Every row of the table but the power routine's, which the rate writes.
    EXPECT_EQ(called.size(), testing_support::CallRows(QX_CUSTOMRXNRATE::Statements::kAll) - 1);
}

// The rate half by the record's options: the rate constant's form, the power terms' (explicit, scaled
// for a pressure basis, or the power routine's), the rate's basis; nothing of it for another class.
TEST_F(CustomRate, RateEquationsByOptions) {
    struct Case {
        const char* label;
        Options options;
        std::vector<std::string> names;
    };
    const std::vector<std::string> conc = Times(2, "QX_Eqn1 1");
    const std::vector<std::string> fixed = {"QX_Eqn34 7", "QX_Eqn35 7", "QX_Eqn36 7"};
    // Builds the list for a case with two active components. The order is part of the check:
    // concentrations, rate constant, power terms, driving force, the three equations that close
    // the reverse side, then the rate.
    auto half = [&](const char* k, std::vector<std::string> terms, const char* rate = "ReactionRate 7") {
        std::vector<std::string> out = Joined({conc, {k}, terms, {"DFTerm 7"}, fixed});
        if (rate) out.push_back(rate);
        return out;
    };
    // Two choices meet in the pressure rows. The pressure and fugacity bases change the power term
    // from item 31 to item 30. The rate constant takes its "RateConstantP" form in the N/sqm row,
    // and the row in bar and the referred fugacity row keep "RateConstant". With the power routine
    // each forward component has a call of item 32 in place of the explicit power.
    const Case cases[] = {
        {"three components", {.forward = "A,B,C", .reverse = ""}, Joined({Times(3, "QX_Eqn1 1"), {"RateConstant 7"},
                                                                         Times(3, "QX_Eqn31 7"), {"DFTerm 7"}, fixed,
                                                                         {"ReactionRate 7"}})},
        {"power routine", {.forward = "A,B", .powmethod = "Procedure"},
         half("RateConstant 7", Times(2, "QX_Eqn32 7 178765456"))},
        {"N/sqm", {.cbasis = "Partial pressure"}, half("RateConstantP 7", {"QX_Eqn30 7"})},
        {"bar", {.cbasis = "Partial pressure", .presunit = "bar"}, half("RateConstant 7", {"QX_Eqn30 7"})},
        {"fugacity, referred", {.kmethod = "Reference", .cbasis = "Fugacity"}, half("RateConstant 7", {"QX_Eqn30 7"})},
        {"per catalyst weight in liquid 1", {.rbasis = "Cat-Wt", .phase = "Liquid1"},
         half("RateConstant 7", {"QX_Eqn31 7"})},
        {"no forward component", {.forward = ""}, Joined({Times(1, "QX_Eqn1 1"), {"RateConstant 7", "DFTerm 7"}, fixed,
                                                        {"ReactionRate 7"}})},
        {"class in lower case", {.rxnclass = "custom"}, half("RateConstant 7", {"QX_Eqn31 7"})},
        // The model holds its reverse side at zero: a reversible reaction reads no KEQ (none is linked
        // here) and no reverse exponent, whichever way its reverse constants are given.
        {"reversible, reverse from KEQ", {.reversible = "Yes"}, half("RateConstant 7", {"QX_Eqn31 7"})},
        {"reversible, reverse by the user", {.reversible = "Yes", .revparamcalc = "User-Specified"},
         half("RateConstant 7", {"QX_Eqn31 7"})},
        {"another class", {.rxnclass = "PowerLaw"}, conc},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QX_CUSTOMRXNRATE& m = Model(c.options);
        const testing_support::Pass pass = testing_support::RunEquations(m);
        EXPECT_THAT(pass.problems, IsEmpty());
        EXPECT_EQ(pass.written, int(c.names.size()));
        EXPECT_THAT(Names(m), ElementsAreArray(c.names));
    }
    // The programs where the operand order is easy to get wrong.
    QX_CUSTOMRXNRATE& m = Model({.forward = "A,B", .rbasis = "Cat-Wt"});
    testing_support::RunEquations(m);
    // Positions count from zero through the whole program: 0 and 1 are the concentrations, 2 the
    // rate constant, 3 and 4 the two power terms, 5 the driving force and 9 the rate.
    const std::vector<std::string> programs = testing_support::ProgramTexts(m);
    const std::string rp = "RXNPARAM(\"R1\").";
    // The programs are in prefix form, each operator before its operands, so "Subtract a b" is a -
    // b. This one reads K - PRE_EXP (T + C_TO_K)^TEMP_EXP exp(-1e6 ACT_ENERGY / (R (T + C_TO_K))).
    EXPECT_EQ(programs.at(2), "RateConstant@2: Subtract K(\"R1\") Multiply Multiply " + rp + "PRE_EXP RaiseToPower Add T "
                              "C_TO_K " + rp + "TEMP_EXP Exp Divide Multiply -1e+06 " + rp + "ACT_ENERGY Multiply R Add "
                              "T C_TO_K");
    // The whole difference is multiplied by 100 and negated, which changes the residual's size and
    // sign but not where it vanishes. Max keeps the base of the power at 1e-35 or more.
    EXPECT_EQ(programs.at(3), "QX_Eqn31@3: Negate Multiply 100 Subtract COMPDRVFORCETERM(\"A\") RaiseToPower Max "
                              "CONCUSER(\"A\") 1e-35 " + rp + "EXPONENT(\"A\")");
    EXPECT_EQ(programs.at(5), "DFTerm@5: Subtract DRVFORCETERM(\"R1\") Multiply Multiply Divide 1.0 DRVSCALE DFC "
                              "ProductList COMPDRVFORCETERM(\"A\") COMPDRVFORCETERM(\"B\") EndList");
    // The rate times the phase's holdup is set against the catalyst's contribution. DRVSCALE
    // appears here as a factor because DRVFORCETERM was divided by it, so the two cancel in the
    // rate.
    EXPECT_EQ(programs.back(),
              "ReactionRate@9: Subtract Multiply RATE(\"R1\") HOLDUP(\"Liquid\") Multiply Multiply HR_TO_S " + rp +
              "RATEUNITCONV Multiply Multiply DRVSCALE Subtract 1.0 IRXNCFGMODEL(1).BEDVOIDAGE Multiply Multiply "
              "IRXNCFGMODEL(1).CATDENSITY CATEFF(\"Liquid\") Multiply Multiply K(\"R1\") DRVFORCETERM(\"R1\") CUSTOMTERM");
}

// The names of the equations whose residual is off by more than `tolerance` times their scale, each
// once, in program order.
std::vector<std::string> Upset(const ztv::Programs& programs, double scale) {
    // The condition is written as "not within the limit" and not as "above the limit", so a
    // residual that is not a number is reported too; a plain greater-than comparison would be
    // false for it and let it pass.
    std::vector<std::string> out;
    for (const ztv::Equation& e : programs.equations)
        if (!(std::fabs(ztv::Residual(e)) <= 1e-9 * scale) && std::find(out.begin(), out.end(), e.name) == out.end())
            out.push_back(e.name);
    return out;
}

// Every phase property at 60 C and 2 bar over components the property routines know, by hand:
// saturation pressures (Antoine, in bar), partial pressures y P, fugacities phi P x with the
// liquid's phi = gamma Psat phi^sat / P and the vapour's the real gas's, activities x gamma, the neutral pH pKw / 2; then
// the rate RATE = 3600 RATEUNITCONV K C^e CUSTOMTERM. Moving one input upsets the items that read it.
TEST_F(CustomRate, PhasePropertiesAndRateByHand) {
    namespace pt = properties_test;
    // The names must be replaced before Model runs, because both the configuration and the rate
    // model take their components from names_. The exponents and concentrations go by position, so
    // the first name, BENZENE, has 1.5 and 0.3.
    names_ = pt::ComponentNames(pt::kMixture);
    QX_CUSTOMRXNRATE& m = Model({.forward = "BENZENE",
                                 .reverse = "TOLUENE",
                                 .variables = {{"S", "Saturation Pressure", "Liquid"},
                                               {"PP", "Partial Pressure", "Vapor"},
                                               {"F", "Fugacity", "Liquid"},
                                               {"G", "Mole-Gamma", "Liquid1"},
                                               {"H", "pH", "Liquid2"},
                                               {"M", "Molarity", "Liquid+Solid"}}});
    testing_support::RunEquations(m);
    // The programs are read once, before the values below are set. Residuals are worked out from
    // the members' values at the time of the call, so later changes are seen without reading the
    // programs again.
    const ztv::Programs programs = ztv::ReadPrograms(m.HostEquations());
    const double t = 60.0, p = 2.0, tk = t + 273.15;
    t_.SetCurrentValue(t);
    p_.SetCurrentValue(p);
    // One composition per phase, so that a call reading the wrong phase shows.
    const pt::Fractions xs[] = {{0.2, 0.5, 0.3}, {0.6, 0.3, 0.1}, {0.1, 0.1, 0.8}, {0.3, 0.3, 0.4}};
    const pt::Fractions y = {0.5, 0.4, 0.1};
    // These five lists run in step, with the same index for the same liquid phase and for its
    // composition in xs. An entry out of order would put one phase's values into another phase's
    // member.
    QX_ARRAY_S<QX_MOLEFRACTION, QX_MOLEFRACTION>* fractions[] = {&m.X, &m.X1, &m.X2, &m.XSL};
    QX_ARRAY_S<QX_FUGA_LIQ, QX_FUGA_LIQ>* phis[] = {&m.PHIL, &m.PHIL1, &m.PHIL2, &m.PHISL};
    QX_ARRAY_S<QX_PRESSURE, QX_PRESSURE>* fugacities[] = {&m.FUGL, &m.FUGL1, &m.FUGL2, &m.FUGSL};
    QX_ARRAY_S<QX_ACT_COEFF_LIQ, QX_ACT_COEFF_LIQ>* coefficients[] = {&m.ACT_COEFF, &m.ACT_COEFFL1, &m.ACT_COEFFL2,
                                                                      &m.ACT_COEFFSL};
    QX_ARRAY_S<QX_ACT_COEFF_LIQ, QX_ACT_COEFF_LIQ>* activities[] = {&m.GAMMA, &m.GAMMA1, &m.GAMMA2, &m.GAMMASL};
    const pt::Fractions phiV = pt::VapourPhis(y, t, p);
    for (size_t i = 0; i < names_.size(); ++i) {
        const char* c = names_[i];
        const pt::Pure& pure = pt::kMixture[i];
        // The Antoine form gives the pressure in N/sqm, and the division by 1e5 brings it to bar,
        // the unit of P here.
        m.PSAT(c).SetCurrentValue(std::exp(pure.antoineA - pure.antoineB / (tk + pure.antoineC)) / 1e5);
        m.Y(c).SetCurrentValue(y[i]);
        m.PARTIALPRESSURE(c).SetCurrentValue(y[i] * p);
        m.PHIV(c).SetCurrentValue(phiV[i]);
        m.FUGV(c).SetCurrentValue(phiV[i] * p * y[i]);
        for (int ph = 0; ph < 4; ++ph) {
            const pt::Fractions k = pt::LiquidPhis(xs[ph], t, p), lnGamma = pt::LnGammas(xs[ph], t);
            (*fractions[ph])(c).SetCurrentValue(xs[ph][i]);
            (*phis[ph])(c).SetCurrentValue(k[i]);
            (*fugacities[ph])(c).SetCurrentValue(k[i] * p * xs[ph][i]);
            (*coefficients[ph])(c).SetCurrentValue(std::exp(lnGamma[i]));
            (*activities[ph])(c).SetCurrentValue(xs[ph][i] * std::exp(lnGamma[i]));
        }
    }
    // At 333.15 K the bracket is 13.420 - 6.088 + 5.684 = 13.016, so the neutral pH is about 6.51.
    // The three pH members share it, as it depends on temperature and not on composition.
    const double ph = (4470.99 / tk - 6.0875 + 0.01706 * tk) / 2;
    for (QX_PH* v : {&m.PH_L, &m.PH_L1, &m.PH_L2}) v->SetCurrentValue(ph);
    const double conc = kConc[0], e = kExponents[0], k = RateConstant("Standard", t), custom = 1.7;
    m.CONCUSER("BENZENE").SetCurrentValue(conc);
    m.CONCUSER("TOLUENE").SetCurrentValue(kConc[1]);
    // With Molarity the scale is 1, so the component's term and the reaction's driving force below
    // are both 0.3^1.5, about 0.164.
    m.COMPDRVFORCETERM("BENZENE").SetCurrentValue(std::pow(conc, e));
    k_("R1").SetCurrentValue(k);
    term_("R1").SetCurrentValue(std::pow(conc, e));
    for (Keyed<QX_POS_LARGE>* zero : {&krev_, &termrev_}) (*zero)("R1").SetCurrentValue(0.0);
    m.DFC.SetCurrentValue(1.0);
    m.CUSTOMTERM.SetCurrentValue(custom);
    // Comes to about 620 with these numbers. It also sets the tolerance for all the equations,
    // about 6e-7.
    const double rate = 3600.0 * kRateConv * k * std::pow(conc, e) * custom;
    rate_("R1").SetCurrentValue(rate);
    EXPECT_THAT(Upset(programs, rate), IsEmpty());

    struct Move {
        QX_VarParam* v;
        std::vector<std::string> upset;
    };
    // Each row names the items that read the moved value and, by omission, those that must not.
    // Pressure upsets the partial pressures and all fugacity items, but not the saturation
    // pressures or activities. Moving one component's term upsets its own definition and the
    // driving force, but not the rate, which reads DRVFORCETERM.
    const Move moves[] = {
        {&m.CUSTOMTERM, {"ReactionRate"}},
        {&drvforce_(1).CONC("BENZENE"), {"QX_Eqn1"}},
        {&m.Y("BENZENE"), {"QX_Eqn3", "QX_Eqn12", "QX_Eqn13"}},   // the vapour's phi follows its composition
        {&m.X1("TOLUENE"), {"QX_Eqn6", "QX_Eqn7", "QX_Eqn16", "QX_Eqn17"}},
        {&m.XSL("ETHANOL"), {"QX_Eqn10", "QX_Eqn11", "QX_Eqn20", "QX_Eqn21"}},
        {&m.PH_L2, {"QX_Eqn24"}},
        {&p_, {"QX_Eqn3", "QX_Eqn4", "QX_Eqn5", "QX_Eqn6", "QX_Eqn7", "QX_Eqn8", "QX_Eqn9", "QX_Eqn10", "QX_Eqn11",
               "QX_Eqn12", "QX_Eqn13"}},
        {&m.COMPDRVFORCETERM("BENZENE"), {"QX_Eqn31", "DFTerm"}},
    };
    for (const Move& move : moves) {
        auto& v = static_cast<QX_REALVARIABLE&>(*move.v);
        const double was = v.v();
        // The added 0.01 makes sure that even a value of zero moves. The old value is put back
        // after the check, so each move starts from the solved state and the upsets do not pile
        // up.
        v.SetCurrentValue(was * 1.1 + 0.01);
        EXPECT_THAT(Upset(programs, rate), ElementsAreArray(move.upset)) << ztv::PathOf(move.v);
        v.SetCurrentValue(was);
    }
}

// The rate by hand on each basis and with the power routine: RATE = 3600 RATEUNITCONV K prod
// max(C, 1e-35)^e CUSTOMTERM per reactor volume (DRVSCALE cancels), times the catalyst per holdup per
// catalyst weight; every residual vanishes there, and the rate follows CUSTOMTERM alone.
TEST_F(CustomRate, RateByHand) {
    struct Case {
        const char* label;
        Options options;
        double conc;   // the scale of the concentrations: kmol/m3, or N/sqm
    };
    const Case cases[] = {
        {"molarity", {.forward = "A,B", .reverse = ""}, 1.0},
        {"N/sqm, referred, per catalyst weight",
         {.forward = "A,B", .reverse = "", .kmethod = "Reference", .cbasis = "Partial pressure", .rbasis = "Cat-Wt"},
         1e5},
        {"power routine, per catalyst weight in liquid 1",
         {.forward = "A,B", .reverse = "", .rbasis = "Cat-Wt", .powmethod = "Procedure", .phase = "Liquid1"},
         1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QX_CUSTOMRXNRATE& m = Model(c.options);
        testing_support::RunEquations(m);
        const ztv::Programs programs = ztv::ReadPrograms(m.HostEquations());
        // The eps here enters the hand calculation for the power routine alone, and must agree
        // with the smoothing width that the model passes to it.
        const double t = 65.0, eps = 1e-4, custom = 0.8;
        t_.SetCurrentValue(t);
        const bool routine = std::string(c.options.powmethod) == "Procedure";
        // The power routine smooths c^e as (c^2 + eps^2)^(e/2).
        auto power = [&](double x, double e) { return routine ? std::pow(x * x + eps * eps, e / 2) : std::pow(x, e); };
        double product = 1.0;
        for (int i = 0; i < 2; ++i) {
            const double x = kConc[i] * c.conc;
            drvforce_(1).CONC(names_[i]).SetCurrentValue(x);
            m.CONCUSER(names_[i]).SetCurrentValue(x);
            m.COMPDRVFORCETERM(names_[i]).SetCurrentValue(power(x, kExponents[i]));
            product *= power(x, kExponents[i]);
        }
        const double k = RateConstant(c.options.kmethod, t), scale = m.DRVSCALE.v();
        k_("R1").SetCurrentValue(k);
        // The model's driving force is the scaled one, so the product is divided by DRVSCALE here,
        // while the rate below uses the product unscaled.
        term_("R1").SetCurrentValue(product / scale);
        m.CUSTOMTERM.SetCurrentValue(custom);
        double rate = 3600.0 * kRateConv * k * product * custom;
        if (std::string(c.options.rbasis) == "Cat-Wt") {
            // The catalyst factor is (1 - 0.4) x 1200 = 720, where 0.4 and 1200 take the places of
            // BEDVOIDAGE and CATDENSITY in the rate equation. Liquid then gives 720 x 0.9 / 0.6 =
            // 1080 and Liquid1 gives 720 x 0.8 / 0.3 = 1920.
            const double holdup = holdup_(c.options.phase).v(), cateff = cateff_(c.options.phase).v();
            rate *= (1.0 - 0.4) * 1200.0 * cateff / holdup;
        }
        rate_("R1").SetCurrentValue(rate);
        // The scale is kept at 1 or more, so a small rate does not make the tolerance tighter than
        // 1e-9.
        EXPECT_THAT(Upset(programs, std::max(1.0, rate)), IsEmpty());
        m.CUSTOMTERM.SetCurrentValue(custom * 1.1);
        EXPECT_THAT(Upset(programs, std::max(1.0, rate)), ElementsAre("ReactionRate"));
        // The rate is proportional to CUSTOMTERM, so raising both by a tenth brings the balance
        // back. If the expression entered in any other way, the residual would stay.
        rate_("R1").SetCurrentValue(rate * 1.1);
        EXPECT_THAT(Upset(programs, std::max(1.0, rate)), IsEmpty());
    }
}

}  // namespace

namespace {

// An element or link that the concentrations, the properties asked for or (for a "Custom" class)
// the rate half read and find absent: both passes refuse by name and register nothing. A reaction of
// another class reads only what its concentrations need.
TEST_F(CustomRate, MissingElementsAreRefusedByName) {
    QX_STRINGSET none{true};
    // CATEFF is read when the rate is per catalyst weight, so its absence is tested with that
    // basis.
    const Options catwt{.rbasis = "Cat-Wt"}, power{.rxnclass = "PowerLaw"};
    // K held at zero, so that only the properties read T (and P).
    const Options saturation{.variables = {{"S", "Saturation Pressure", "Liquid"}}, .kmethod = "Other"};
    const Options fugacity{.variables = {{"F", "Fugacity", "Liquid1"}}};
    struct Case {
        Options o;
        std::function<void(QX_CUSTOMRXNRATE&)> lack;
        const char* missing;
    };
    // Each row takes one thing away from a finished model and gives the message expected for it.
    // The message holds the full path down to the element, as in DRVFORCE(1).CONC, so a refusal
    // that named the wrong level would fail.
    const std::vector<Case> cases = {
        {{}, [&](QX_CUSTOMRXNRATE&) { k_ = Keyed<QX_POS_LARGE>(); }, "K has no element \"R1\""},
        {{}, [&](QX_CUSTOMRXNRATE&) { rate_ = Keyed<QX_REACTION>(); }, "RATE has no element \"R1\""},
        {{}, [&](QX_CUSTOMRXNRATE&) { termrev_ = Keyed<QX_POS_LARGE>(); }, "DRVFORCETERMREV has no element \"R1\""},
        {{}, [&](QX_CUSTOMRXNRATE&) { models_ = QX_ARRAY_I<QX_ZELRXNCFGMODEL, QX_ZELRXNCFGMODEL>(); },
         "IRXNCFGMODEL has no element 1"},
        {{}, [&](QX_CUSTOMRXNRATE&) { Record().EXPONENT.SetDim(none); }, "IRXNCFG.RXNPARAM(\"R1\").EXPONENT has no element \"A\""},
        {catwt, [&](QX_CUSTOMRXNRATE&) { cateff_ = Keyed<QX_FRACTION>(); }, "CATEFF has no element \"Liquid\""},
        {{}, [&](QX_CUSTOMRXNRATE&) { drvforce_ = QX_ARRAY_I<QX_MF2CONC, QX_MF2CONC>(); }, "DRVFORCE has no element 1"},
        {power, [&](QX_CUSTOMRXNRATE&) { drvforce_(1).CONC.SetDim(none); }, "DRVFORCE(1).CONC has no element \"A\""},
        {saturation, [](QX_CUSTOMRXNRATE& m) { m.T.HostLink(nullptr); }, "T is not linked"},
        {fugacity, [](QX_CUSTOMRXNRATE& m) { m.P.HostLink(nullptr); }, "P is not linked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        // Model sizes the fixture's arrays and links the references again, so what the row before
        // took away is back and each row lacks just its own element.
        QX_CUSTOMRXNRATE& m = Model(c.o);
        ASSERT_EQ(status_, 0);
        // The complete model must register equations first. Without that, a refusal below could
        // come from some other cause than the element removed.
        ASSERT_GT(testing_support::RunEquations(m).registered, 0);
        c.lack(m);
        EXPECT_THAT(testing_support::Refusal(m, tessel::ports::kUnresolvedReference, "CUSTOMRXNRATE", c.missing), IsEmpty());
    }
    // A reaction of another class writes its concentrations alone, whatever the rate half would lack.
    QX_CUSTOMRXNRATE& m = Model(power);
    k_ = Keyed<QX_POS_LARGE>();
    models_ = QX_ARRAY_I<QX_ZELRXNCFGMODEL, QX_ZELRXNCFGMODEL>();
    const testing_support::Pass pass = testing_support::RunEquations(m);
    EXPECT_THAT(pass.problems, IsEmpty());
    // The two equations are the concentrations of A and B.
    EXPECT_EQ(pass.registered, 2);
}

}  // namespace
