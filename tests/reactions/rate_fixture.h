// What the rate models' tests share: a configuration with the one reaction R1 (A + 2B -> C by
// default), stand-ins of the enclosing reaction model the references link to, and the equations
// as written, their names and the residuals at the values the test sets.
#pragma once
#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fixture.h"
#include "tessel/reactions/common.h"
#include "tessel/reactions/equilibrium.h"

namespace rate_test {

using namespace reactions_test;
using ::testing::IsEmpty;

template <class T>
using Keyed = QX_ARRAY_S<T, T>;
using Models = QX_ARRAY_I<QX_ZELRXNCFGMODEL, QX_ZELRXNCFGMODEL>;
using ConcModels = QX_ARRAY_I<QX_MF2CONC, QX_MF2CONC>;
using tessel::reactions::Find;

const std::vector<const char*> kComponents = {"A", "B", "C"};
constexpr double kR = 8.31433, kC2K = 273.15, kPerHour = 0.00027777778;

// The reaction's options and data; the test's values unless a case says otherwise.
struct Options {
    const char* cbasis = "Molarity";
    const char* presunit = "bar";
    const char* kmethod = "Standard";
    const char* rbasis = "Reac-Vol";
    const char* reversible = "No";
    const char* revparamcalc = "Automatic";
    const char* powmethod = "Standard";
    const char* forward = "A,B";
    const char* rxnclass = "PowerLaw";
    double preExp = 5.0e4, tempExp = 0.5, actEnergy = 0.03, tref = 25.0;
};

// K by hand at T (C).
inline double RateConstant(const Options& o, double t) {
    const double tk = t + kC2K, tr = o.tref + kC2K;
    if (std::string(o.kmethod) == "Reference")
        return o.preExp * std::pow(tk / tr, o.tempExp) * std::exp(-(1e6 * o.actEnergy / kR) * (1 / tk - 1 / tr));
    return o.preExp * std::pow(tk, o.tempExp) * std::exp(-1e6 * o.actEnergy / (kR * tk));
}

// A rate model of one reaction over stand-ins of its enclosing reaction model.
class RateTest : public ReactionTest {
protected:
    // The configuration "RXNS" with the one reaction R1, and a model of the type exported as `type`
    // over it, its references linked to the stand-ins, driven, its equations (and its submodel's)
    // written.
    template <class Model>
    Model& MakeRate(const char* type, const Options& o, const std::function<void(QX_ZELRXNPARAMUNION&)>& more = {}) {
        QX_ZELRXNCFG& c = Make<QX_ZELRXNCFG>("ZELRXNCFG");
        ports_test::SetComponents(c.m_ComponentList, kComponents);
        EXPECT_EQ(Drive(c, [&] {
                      Fix(c.RXNSET, "R1");
                      auto* r = static_cast<QX_ZELRXNPARAMUNION*>(c.RXNPARAM.Find("R1"));
                      if (!r) return;
                      Fix(r->RXNCLASS, o.rxnclass);
                      Fix(r->PHASE, "Liquid");
                      Fix(r->CBASIS, o.cbasis);
                      Fix(r->PRESUNIT, o.presunit);
                      Fix(r->KMETHOD, o.kmethod);
                      Fix(r->RBASIS, o.rbasis);
                      Fix(r->RATEUNITVOL, "kmol/cum-hr");
                      Fix(r->RATEUNITCATWT, "kmol/kg-hr");
                      Fix(r->REVERSIBLE, o.reversible);
                      Fix(r->REVPARAMCALC, o.revparamcalc);
                      Fix(r->KEQMETHOD, "Correlation");
                      Fix(r->REACTANTS, "A,B");
                      Fix(r->PRODUCTS, "C");
                      Fix(r->ACTIVECOMPS, o.forward);
                      if (KWValue::CompareCI(o.reversible, "Yes") == 0) Fix(r->ACTIVECOMPSREV, "C");
                      Fix(r->PRE_EXP, std::to_string(o.preExp).c_str());
                      Fix(r->TEMP_EXP, std::to_string(o.tempExp).c_str());
                      Fix(r->ACT_ENERGY, std::to_string(o.actEnergy).c_str());
                      Fix(r->TREF, std::to_string(o.tref).c_str());
                      if (auto* e = Find<QX_REALVARIABLE>(r->EXPONENT, "B")) Fix(*e, "2");
                      if (auto* e = Find<QX_REALVARIABLE>(r->EXPONENTREV, "C")) Fix(*e, "1");
                      if (more) more(*r);
                  }),
                  0);
        cfg_ = &c;
        ztv::NameGlobalStructure("RXNS", &c);
        named_.push_back("RXNS");

        Model& m = Make<Model>(type);
        LinkGlobals(m);
        ports_test::SetComponents(m.m_ComponentList, kComponents);
        m.IRXNCFG.SetFromText(QX_AttributeKind::Value, "RXNS");
        Enclose(c, o.powmethod);
        status_ = Drive(m, [&] {
            LinkGlobals(m);
            Link(m);
        });
        EXPECT_EQ(status_, 0);
        Write(m);
        return m;
    }

    // The stand-ins of the enclosing model, sized over the configuration, under one holder so that
    // paths name them.
    void Enclose(QX_ZELRXNCFG& c, const char* powmethod) {
        irxn_.SetFromText(QX_AttributeKind::Value, "R1");
        icfg_.SetFromText(QX_AttributeKind::Value, "1");
        itype_.SetFromText(QX_AttributeKind::Value, "1");
        t_.SetCurrentValue(80.0);
        one_.HostSetContents(QX_IntSetValue(1, 1));
        phases_.HostSetContents(ports_test::Texts({"Liquid"}));
        for (auto* a : {&k_, &krev_, &dft_, &dftrev_}) a->SetDim(c.RXNSET);
        keq_.SetDim(c.RXNSET);
        lnkeq_.SetDim(c.RXNSET);
        rate_.SetDim(c.RXNSET);
        holdup_.SetDim(phases_);
        cateff_.SetDim(phases_);
        conc_.SetDim(one_);
        ports_test::SetComponents(conc_(1).m_ComponentList, kComponents);
        conc_(1).SetDims();
        StandInConfigurationModel(models_, one_, powmethod);
        holdup_("Liquid").SetCurrentValue(0.6);
        cateff_("Liquid").SetCurrentValue(0.9);
        Concentrations({2.0, 0.5, 0.1});
        stand_ = {{"IRXN", &irxn_},       {"ICFG", &icfg_},       {"IRXNCONCTYPE", &itype_}, {"T", &t_},
                  {"K", &k_},             {"KREV", &krev_},       {"DRVFORCETERM", &dft_},   {"DRVFORCETERMREV", &dftrev_},
                  {"KEQ", &keq_},         {"LNKEQ", &lnkeq_},     {"RATE", &rate_},          {"HOLDUP", &holdup_},
                  {"CATEFF", &cateff_},   {"DRVFORCE", &conc_},   {"IRXNCFGMODEL", &models_}};
        for (auto& [name, member] : stand_)
            if (!member->HostParent()) member->HostAttach(&enclosing_, name.c_str());
    }
    void Concentrations(std::initializer_list<double> values) {
        auto v = values.begin();
        for (const char* c : kComponents) conc_(1).CONC(c).SetCurrentValue(*v++);
    }
    // Every reference of the model and of its submodels to the stand-in of its name; a submodel's
    // configuration reference that names nothing to a structure named by its path, as the driver does.
    void Link(QX_Containable& object) {
        if (auto* r = dynamic_cast<QX_ExternalBase*>(&object))
            if (auto at = stand_.find(r->HostName()); at != stand_.end()) r->HostLink(at->second);
        if (auto* m = dynamic_cast<QX_GENERICMODEL*>(&object); m && m->m_ComponentList.Components().v().members().empty())
            ports_test::SetComponents(m->m_ComponentList, kComponents);
        NameDummyStructure(object, dummies_, named_);
        for (size_t i = 0; i < object.HostChildren().size(); ++i) Link(*object.HostChildren()[i]);
    }
    // The equations of the model and then of its submodel, if it has one.
    template <class Model>
    void Write(Model& m) {
        const testing_support::Pass pass = testing_support::RunEquations(m);
        EXPECT_THAT(pass.problems, IsEmpty());
        count_ = pass.registered;
        programs_ = ztv::ReadPrograms(m.HostEquations());
        submodel_ = {};
        if (auto* keq = Find<QX_CALCKEQ>(m.EQUILCALC, 1)) {
            const testing_support::Pass inner = testing_support::RunEquations(*keq);
            EXPECT_THAT(inner.problems, IsEmpty());
            submodel_ = ztv::ReadPrograms(keq->HostEquations());
        }
    }
    void TearDown() override {
        for (auto* a : {&k_, &krev_, &dft_, &dftrev_}) *a = Keyed<QX_POS_LARGE>();
        keq_ = lnkeq_ = Keyed<QX_NOTYPE>();
        rate_ = Keyed<QX_REACTION>();
        holdup_ = cateff_ = Keyed<QX_FRACTION>();
        conc_ = ConcModels();
        models_ = Models();
        for (const std::string& n : named_) ztv::NameGlobalStructure(n.c_str(), nullptr);
        dummies_.clear();
        ReactionTest::TearDown();
    }

    // Each equation as "name group", a procedure's with its site and label.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const ztv::Equation& e : programs_.equations)
            out.push_back(e.name + " " + std::to_string(e.group) +
                          (e.procedure ? " " + std::to_string(e.site) + " " + e.label : ""));
        return out;
    }
    // The equations (the submodel's after the model's) whose residual is not zero relative to `scale`.
    std::vector<std::string> Upset(double scale = 1.0) const {
        std::vector<std::string> out;
        for (const ztv::Programs* programs : {&programs_, &submodel_})
            for (const ztv::Equation& e : programs->equations)
                if (!(std::fabs(ztv::Residual(e)) <= 1e-9 * std::max(1.0, scale))) out.push_back(e.name);
        return out;
    }
    QX_ZELRXNPARAMUNION& Record() { return cfg_->RXNPARAM("R1"); }

    QX_ZELRXNCFG* cfg_ = nullptr;
    QX_Containable enclosing_;
    std::map<std::string, QX_Containable*> stand_;
    QX_STRINGPARAMETER irxn_{true};
    QX_INTEGERPARAMETER icfg_{true}, itype_{true};
    QX_TEMPERATURE t_{true};
    QX_INTEGERSET one_;
    QX_STRINGSET phases_{true};
    Keyed<QX_POS_LARGE> k_, krev_, dft_, dftrev_;
    Keyed<QX_NOTYPE> keq_, lnkeq_;
    Keyed<QX_REACTION> rate_;
    Keyed<QX_FRACTION> holdup_, cateff_;
    ConcModels conc_;
    Models models_;
    std::vector<std::unique_ptr<QX_ModelType>> dummies_;
    std::vector<std::string> named_;
    int32_t status_ = 0;
    int count_ = 0;
    ztv::Programs programs_, submodel_;
};

}  // namespace rate_test
