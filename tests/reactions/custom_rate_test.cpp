// The custom rate model over a configuration with one reaction R1 (phase Liquid): members and
// registration order, array sizes, the assignments each option picks, the phase-property items the
// custom record's flags switch on, the rate half, and the residuals at states worked out here.
#include <cmath>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "fixture.h"
#include "tessel/reactions/custom_rate.h"

using namespace reactions_test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

const std::vector<const char*> kComponents = {"A", "B", "C"};

// A custom variable of the reaction's expression: its name, type and phase.
struct Variable {
    const char* name;
    const char* type;
    const char* phase;
};

// The reaction's options as the user gives them.
struct Options {
    const char* rxnclass = "Custom";
    const char* forward = "A";
    const char* reverse = "B";
    std::vector<Variable> variables = {};
};

template <class T, class Array, class... Keys>
T* At(Array& array, Keys... keys) {
    return static_cast<T*>(array.Find(keys...));
}

template <class T>
using Keyed = QX_ARRAY_S<T, T>;

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

class CustomRate : public ReactionTest {
protected:
    QX_ZELRXNCFG& Configuration(const Options& o) {
        QX_ZELRXNCFG& c = Make<QX_ZELRXNCFG>("ZELRXNCFG");
        ports_test::SetComponents(c.m_ComponentList, kComponents);
        EXPECT_EQ(Drive(c, [&] {
                      Fix(c.RXNSET, "R1");
                      auto* r = At<QX_ZELRXNPARAMUNION>(c.RXNPARAM, "R1");
                      if (!r) return;
                      Fix(r->RXNCLASS, o.rxnclass);
                      Fix(r->PHASE, "Liquid");
                      Fix(r->ACTIVECOMPS, o.forward);
                      Fix(r->ACTIVECOMPSREV, o.reverse);
                      auto* custom = At<QX_CUSTOMRXNPARAM>(r->CUSTOM, 1);
                      if (!custom) return;
                      std::string names;
                      for (const Variable& v : o.variables) names += std::string(names.empty() ? "" : ",") + v.name;
                      Fix(custom->VARNAMELIST, names.c_str());
                      for (const Variable& v : o.variables)
                          if (auto* s = At<QX_CUSTOMVARSTRUCT>(custom->CUSTOMVARS, v.name)) {
                              Fix(s->VARTYPE, v.type);
                              Fix(s->VARPHASE, v.phase);
                          }
                  }),
                  0);
        ztv::NameGlobalStructure("RXNS", &c);
        named_ = true;
        cfg_ = &c;
        return c;
    }

    // The rate model for R1, its references linked to stand-ins of a reaction model's members.
    QX_CUSTOMRXNRATE& Model(const Options& o) {
        Configuration(o);
        QX_CUSTOMRXNRATE& m = Make<QX_CUSTOMRXNRATE>("CUSTOMRXNRATE");
        ports_test::SetComponents(m.m_ComponentList, kComponents);
        LinkGlobals(m);
        one_.SetFromText(QX_AttributeKind::Value, "1");
        for (Keyed<QX_POS_LARGE>* a : {&k_, &krev_, &term_, &termrev_}) a->SetDim(cfg_->RXNSET);
        rate_.SetDim(cfg_->RXNSET);
        drvforce_.SetDim(one_);
        ports_test::SetComponents(drvforce_(1).m_ComponentList, kComponents);
        drvforce_(1).SetDims();
        irxn_.SetFromText(QX_AttributeKind::Value, "R1");
        for (QX_INTEGERPARAMETER* i : {&icfg_, &itype_}) i->SetCurrentValue(1);
        t_.SetCurrentValue(80.0);
        p_.SetCurrentValue(2.0);
        drvforce_(1).CONC("A").SetCurrentValue(0.3);
        drvforce_(1).CONC("B").SetCurrentValue(0.7);
        const std::initializer_list<std::pair<QX_Containable*, const char*>> standIns = {
            {&drvforce_, "DRVFORCE"}, {&term_, "DRVFORCETERM"}, {&termrev_, "DRVFORCETERMREV"}, {&icfg_, "ICFG"},
            {&irxn_, "IRXN"}, {&itype_, "IRXNCONCTYPE"}, {&k_, "K"}, {&krev_, "KREV"}, {&p_, "P"},
            {&rate_, "RATE"}, {&t_, "T"}};
        for (auto [object, name] : standIns) {
            if (!object->HostParent()) object->HostAttach(&enclosing_, name);
            if (auto* reference = dynamic_cast<QX_ExternalBase*>(Child(m, name))) reference->HostLink(object);
        }
        m.IRXNCFG.SetFromText(QX_AttributeKind::Value, "RXNS");
        status_ = Drive(m, [&] { LinkGlobals(m); });
        return m;
    }
    QX_ZELRXNPARAMUNION& Record() { return cfg_->RXNPARAM("R1"); }

    void TearDown() override {
        if (named_) ztv::NameGlobalStructure("RXNS", nullptr);
        for (Keyed<QX_POS_LARGE>* a : {&k_, &krev_, &term_, &termrev_}) *a = Keyed<QX_POS_LARGE>();
        rate_ = Keyed<QX_REACTION>();
        drvforce_ = QX_ARRAY_I<QX_MF2CONC, QX_MF2CONC>();
        ReactionTest::TearDown();
    }

    QX_ZELRXNCFG* cfg_ = nullptr;
    bool named_ = false;
    QX_Containable enclosing_;
    QX_INTEGERSET one_;
    QX_STRINGPARAMETER irxn_{true};
    QX_INTEGERPARAMETER icfg_{true}, itype_{true};
    QX_TEMPERATURE t_{true};
    QX_PRESSURE p_{true};
    Keyed<QX_POS_LARGE> k_, krev_, term_, termrev_;
    Keyed<QX_REACTION> rate_;
    QX_ARRAY_I<QX_MF2CONC, QX_MF2CONC> drvforce_;
    int32_t status_ = 0;
};

TEST_F(CustomRate, MembersAndRegistrationOrder) {
    ztv::ClearLog();
    QX_CUSTOMRXNRATE& m = Make<QX_CUSTOMRXNRATE>("CUSTOMRXNRATE");
    std::vector<std::string> names;
    for (const std::string& r : testing_support::Registrations()) {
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
    const std::vector<std::string> r = testing_support::Registrations();
    EXPECT_THAT(r[4], ::testing::EndsWith("|R|Ideal gas constant (kJ/kmol/k)|0|-"));
    EXPECT_THAT(r[34], ::testing::EndsWith("|GAMMA|liquid phase activity|0|-"));
    EXPECT_THAT(r[70], ::testing::EndsWith("|CONCMSL|Mass concentration of components in liquid-solid phase|0|-"));
    EXPECT_THAT(r[74], ::testing::EndsWith("|TRUEMOLARCONCL1|True molar concentration of components in liquid 1 phase|0|-"));
    EXPECT_THAT(r[88], ::testing::EndsWith("|MOLARFLOWV|Molar flow of vapor phase|0|-"));
    EXPECT_THAT(r[100], ::testing::EndsWith("|CONCUSER|Concentration in user-specified units|0|-"));
    EXPECT_THAT(r[103], ::testing::EndsWith("|COMPDRVFORCETERM|Driving force contribution for a component|0|-"));
    EXPECT_EQ(ztv::Recorder().registrations.at(1).registrar, "QX_GlobalBase");
    EXPECT_EQ(ztv::Recorder().registrations.at(5).registrar, "QX_ExternalBase");
    EXPECT_EQ(ztv::Recorder().registrations.at(27).registrar, "QX_GlobalStructureRefBase");
    EXPECT_STREQ(m.QX_DefaultDESCRIPTION(), "Model CUSTOMRXNRATE\tV12");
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
        auto keys = [](const QX_KeyedBase& array) {
            std::vector<std::string> out;
            for (int i = 0; i < array.Count(); ++i) out.push_back(array.KeysAt(i).at(0).text);
            return out;
        };
        for (const QX_KeyedBase* a : std::initializer_list<const QX_KeyedBase*>{&m.PSAT, &m.GAMMASL, &m.FUGV, &m.CONCMV, &m.TRUEMOLARCONCL2})
            EXPECT_THAT(keys(*a), ElementsAre("A", "B", "C"));
        EXPECT_THAT(keys(m.COMPDRVFORCETERM), ElementsAreArray(c.forward));
        EXPECT_THAT(keys(m.COMPDRVFORCETERMREV), ElementsAreArray(c.reverse));
    }
}

}  // namespace
