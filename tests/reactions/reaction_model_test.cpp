// The reaction model and its per-reaction holders over a configuration with R1 (A + B -> C in the
// vapour, of the class a case gives) and R2 (C -> D in the liquid, equilibrium): members and
// registration orders, what the model hands its submodels, which rate model each holder switches on
// by class and the three statuses, the model's equations in both heat branches, evaluated at a
// state worked out here, and the mends: missing elements skipped alone, a refused hand-down reported.
#include <cmath>
#include <memory>

#include "fixture.h"
#include "tessel/reactions/reaction_model.h"

using namespace reactions_test;
using ports_test::AssignmentsTo;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

const std::vector<const char*> kComponents = {"A", "B", "C", "D"};

template <class T, class Array, class... Keys>
T* At(Array& array, Keys... keys) {
    return static_cast<T*>(array.Find(keys...));
}

// What a case changes in the configuration and the configuration model.
struct Given {
    const char* r1Class = "PowerLaw";
    const char* r1Status = "On";             // in the configuration
    const char* r1ModelStatus = "On";        // in the configuration model
    const char* r1Products = "C";            // "C,E": a component the models lack
    const char* secondListed = "R2";         // the configuration's RXNLIST(2)
    const char* heat = "Yes";
};

class ReactionModel : public ReactionTest {
protected:
    // The configuration "RXNS" over A to E: classes 1 (R1's) and 2 (Equil), concentration types 1
    // (Vapor Molarity) and 2 (Liquid Molarity).
    QX_ZELRXNCFG& Configuration(const Given& s) {
        QX_ZELRXNCFG& c = Make<QX_ZELRXNCFG>("ZELRXNCFG");
        ports_test::SetComponents(c.m_ComponentList, {"A", "B", "C", "D", "E"});
        Drive(c, [&] {
            Fix(c.RXNSET, "R1,R2");
            Fix(c.NCLS, "2");
            Fix(c.NCONCTYPE, "2");
            Fix(c.CALCHEATOFREACTION, s.heat);
            const char* classes[] = {s.r1Class, "Equil"};
            for (int k = 1; k <= 2; ++k) {
                if (auto* t = At<QX_STRINGPARAMETER>(c.ACTIVECLS, k)) Fix(*t, classes[k - 1]);
                if (auto* t = At<QX_INTEGERPARAMETER>(c.CLSCONCTYPE, k)) Fix(*t, std::to_string(k).c_str());
                if (auto* cls = At<QX_ZELCLSPARAMUNION>(c.CLSPARAM, k)) Fix(cls->NSUBCLS, "1");
            }
            const char* types[2][2] = {{"Vapor", "Molarity"}, {"Liquid", "Molarity"}};
            for (int k = 1; k <= 2; ++k)
                for (int j = 1; j <= 2; ++j)
                    if (auto* p = At<QX_STRINGPARAMETER>(c.ACTIVECONCTYPE, k, j)) Fix(*p, types[k - 1][j - 1]);
            const char* listed[] = {"R1", s.secondListed};
            for (int j = 1; j <= 2; ++j)
                if (auto* l = At<QX_STRINGPARAMETER>(c.RXNLIST, j)) Fix(*l, listed[j - 1]);
            struct Reaction {
                const char *name, *cls, *status, *phase, *reactants, *products;
                int number;
            };
            for (const Reaction& r : {Reaction{"R1", s.r1Class, s.r1Status, "Vapor", "A,B", s.r1Products, 1},
                                      Reaction{"R2", "Equil", "On", "Liquid", "C", "D", 2}}) {
                if (auto* n = At<QX_INTEGERPARAMETER>(c.RXNCLS, r.name, 1)) Fix(*n, std::to_string(r.number).c_str());
                if (auto* n = At<QX_INTEGERPARAMETER>(c.RXNCLS, r.name, 2)) Fix(*n, "1");
                if (auto* n = At<QX_INTEGERPARAMETER>(c.RXNCONCTYPE, r.name)) Fix(*n, std::to_string(r.number).c_str());
                auto* p = At<QX_ZELRXNPARAMUNION>(c.RXNPARAM, r.name);
                if (!p) continue;
                Fix(p->RXNCLASS, r.cls);
                Fix(p->STATUS, r.status);
                Fix(p->PHASE, r.phase);
                Fix(p->REACTANTS, r.reactants);
                Fix(p->PRODUCTS, r.products);
                Fix(p->ACTIVECOMPS, r.reactants);
            }
            struct Coefficient {
                const char *phase, *component, *reaction, *nu;
            };
            for (const Coefficient& k : {Coefficient{"Vapor", "A", "R1", "-1"}, Coefficient{"Vapor", "B", "R1", "-1"},
                                         Coefficient{"Vapor", "C", "R1", "1"}, Coefficient{"Liquid", "C", "R2", "-1"},
                                         Coefficient{"Liquid", "D", "R2", "1"}}) {
                auto* st = At<QX_CSTOICHPARAM>(c.CSTOICH, k.phase, k.component);
                if (!st) continue;
                Fix(st->ACTIVERXN, k.reaction);
                if (auto* nu = At<QX_REALVARIABLE>(st->COEF, k.reaction)) Fix(*nu, k.nu);
            }
        });
        ztv::NameGlobalStructure("RXNS", &c);
        named_.push_back("RXNS");
        cfg_ = &c;
        return c;
    }
    // What the driver does for a structure reference that names nothing (a structure of its type
    // named by its path), and the components a submodel an array makes takes from its holder.
    void LinkStructures(QX_Containable& object) {
        GiveComponents(object, kComponents);
        NameDummyStructure(object, dummies_, named_);
        for (size_t i = 0; i < object.HostChildren().size(); ++i) LinkStructures(*object.HostChildren()[i]);
    }
    template <class T>
    int32_t DriveTree(T& m, const std::function<void()>& given = {}) {
        return Drive(m, [&] {
            LinkGlobals(m);
            LinkStructures(m);
            if (given) given();
        });
    }
    // The configuration model IRXNCFGMODEL(1) over A, B, C (no D) and the configuration, its
    // status of R1 as the case gives, then the reaction model over A to D naming `configuration`.
    QX_ZELRXNMODEL& Model(const Given& s, const char* configuration = "RXNS") {
        if (std::string(configuration) == "RXNS") Configuration(s);
        one_.HostSetContents(QX_IntSetValue(1, 1));
        if (!models_.HostParent()) models_.HostAttach(&simulation_, "IRXNCFGMODEL");   // so paths name it
        models_.SetDim(none_);   // a fresh configuration model per call
        models_.SetDim(one_);
        QX_ZELRXNCFGMODEL& cm = models_(1);
        ports_test::SetComponents(cm.m_ComponentList, {"A", "B", "C"});
        cm.IRXNCFG.SetFromText(QX_AttributeKind::Value, "RXNS");
        DriveTree(cm, [&] {
            if (auto* st = At<QX_ZELRXNSTATUS>(cm.RXNSTATUS, "R1")) Fix(*st, s.r1ModelStatus);
        });
        QX_ZELRXNMODEL& m = Make<QX_ZELRXNMODEL>("ZELRXNMODEL");
        ports_test::SetComponents(m.m_ComponentList, kComponents);
        m.IRXNCFG.SetFromText(QX_AttributeKind::Value, configuration);
        m.IRXNCFGMODEL.HostLink(&models_);
        status_ = DriveTree(m);
        return m;
    }
    void TearDown() override {
        models_ = Models();
        for (const std::string& n : named_) ztv::NameGlobalStructure(n.c_str(), nullptr);
        dummies_.clear();
        ReactionTest::TearDown();
    }
    static std::vector<std::string> Names(const QX_ModelType& m) {
        std::vector<std::string> out;
        for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations)
            out.push_back(e.name + " " + std::to_string(e.group));
        return out;
    }

    using Models = QX_ARRAY_I<QX_ZELRXNCFGMODEL, QX_ZELRXNCFGMODEL>;
    QX_INTEGERSET one_, none_;
    Models models_;
    QX_ZELRXNCFG* cfg_ = nullptr;
    int32_t status_ = 0;
    std::vector<std::unique_ptr<QX_ModelType>> dummies_;
    std::vector<std::string> named_;
};

const char* const kInternal = "ZEL internal parameter; do not modify.";

TEST_F(ReactionModel, MembersIdentitiesAndRegistrationOrders) {
    std::vector<std::string> holder = {"ComponentList|Component list"};
    for (const char* r : {"CATEFF", "CLSDIST", "DRVFORCE", "DRVFORCETERM", "DRVFORCETERMREV", "HOLDUP", "ICFG",
                          "IRXNCFGMODEL", "K", "KEQ", "KREV", "LNKEQ", "MW", "P", "RATE", "RHO", "RXNSTATUS", "T", "Z",
                          "IRXNCFG"})
        holder.push_back(std::string(r) + "|~");
    for (const std::string& m :
         {std::string("IRXN|") + kInternal, std::string("RXNCLASS|~"), std::string("ICLS|") + kInternal,
          std::string("ISUBCLS|") + kInternal, std::string("IRXNCONCTYPE|") + kInternal})
        holder.push_back(m);
    for (const char* k : {"POWERLAW", "LHHW", "GLHHW", "EQUIL", "CUSTOM"}) {
        holder.push_back(std::string("QX_") + k + "_SET1|~");
        holder.push_back(std::string(k) + "|~");
    }
    // The base reaction model's members first.
    std::vector<std::string> model = {
        "ComponentList|Component list", "IRXNCFG|~", "ICFG|ZEL internal parameter; do not modify.", "T|Temperature",
        "P|Pressure", "Z|Mole fraction", "RHO|Mixed molar density", "MW|Total molar weight",
        "HOLDUP|Holdup for each phase", "CATEFF|Catalyst efficiency for each phase", "K|Rate constant",
        "KREV|Reverse reaction rate constant", "KEQ|Equilibrium constant", "LNKEQ|Natural log of equilibrium constant",
        "DRVFORCETERM|~", "DRVFORCETERMREV|~", "RATE|Reaction rate", "COMPRATE|Species net generation rate",
        "QRXNCORR|Heat of reaction correction to duty", "QRXNCORRPHASE|Heat of reaction correction to duty in a given phase",
        "QREACTION|Heat of reaction calculated for simple properties only", "IRXNCFGMODEL|~", "RXNSTATUS|~",
        "DRVFORCE|~", "IDRVFORCE|~", "CLSDIST|~", "RXNDIST|~"};
    struct Case {
        const char* name;
        std::vector<std::string> members;
        std::vector<const char*> derives;
    };
    const Case cases[] = {{"ZELRXNDISTUNION", holder, {}}, {"ZELRXNMODEL", model, {"Model ZELRXNBASEMODEL\tV12"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ztv::ClearLog();
        auto& m = Make<QX_ModelType>(c.name);
        // Only the type's own registrations: IDRVFORCE registers its members with itself.
        std::vector<std::string> names;
        for (const ztv::Registration& r : ztv::Recorder().registrations) {
            if (r.owner != &m) continue;
            names.push_back(r.name + "|" + (r.description ? *r.description : "~"));
            const bool reference = r.name != "IRXNCFG" && (std::string(c.name) == "ZELRXNDISTUNION"
                                                              ? names.size() <= 20
                                                              : r.name == "IRXNCFGMODEL");
            if (r.name == "ComponentList") continue;
            EXPECT_EQ(r.registrar, r.name == "IRXNCFG" ? "QX_GlobalStructureRefBase"
                                   : reference         ? "QX_ExternalBase"
                                                       : "QX_Type")
                << r.name;
            EXPECT_EQ(r.direction, 0) << r.name;
        }
        EXPECT_THAT(names, ElementsAreArray(c.members));
        EXPECT_EQ(m.QX_DefaultDESCRIPTION(), "Model " + std::string(c.name) + "\tV12");
        EXPECT_TRUE(m.ContainerDerivesFrom(("MODEL " + std::string(c.name) + "\tv12").c_str()));
        for (const char* id : c.derives) EXPECT_TRUE(m.ContainerDerivesFrom(id)) << id;
    }
}

// Which rate model the holder of R1 switches on: the one of its class, in any letter case, while the
// configuration, the configuration model and the reaction model (all of R1's components in its
// list) all have R1 on; otherwise none, and R1's rate held at zero.
TEST_F(ReactionModel, HolderSwitchesOnOneRateModelByClassAndStatuses) {
    enum Change { AllOn, ConfigurationOff, ModelOff, ComponentMissing };
    struct Case {
        const char* cls;
        Change change;
        const char* array;   // the one array with an element, or none
        const char* status;  // the reaction model's RXNSTATUS("R1")
        bool zeroRate;       // "QX_Eqn1" registered
    };
    const char* const arrays[] = {"POWERLAW", "LHHW", "GLHHW", "EQUIL", "CUSTOM"};
    std::vector<Case> cases;
    for (auto [cls, array] : {std::pair{"PowerLaw", "POWERLAW"}, std::pair{"powerlaw", "POWERLAW"},
                              std::pair{"LHHW", "LHHW"}, std::pair{"Lhhw", "LHHW"}, std::pair{"GLHHW", "GLHHW"},
                              std::pair{"glhhw", "GLHHW"}, std::pair{"Equil", "EQUIL"}, std::pair{"EQUIL", "EQUIL"},
                              std::pair{"Custom", "CUSTOM"}, std::pair{"CUSTOM", "CUSTOM"}}) {
        cases.push_back({cls, AllOn, array, "On", false});
        cases.push_back({cls, ConfigurationOff, nullptr, "On", true});
        cases.push_back({cls, ModelOff, nullptr, "On", true});
        cases.push_back({cls, ComponentMissing, nullptr, "Off", true});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + " " + std::to_string(int(c.change)));
        Given s;
        s.r1Class = c.cls;
        if (c.change == ConfigurationOff) s.r1Status = "Off";
        if (c.change == ModelOff) s.r1ModelStatus = "Off";
        if (c.change == ComponentMissing) s.r1Products = "C,E";
        QX_ZELRXNMODEL& m = Model(s);
        EXPECT_EQ(status_, 0);
        ASSERT_EQ(m.RXNDIST.Count(), 2);
        QX_ZELRXNDISTUNION& h = m.RXNDIST("R1");
        EXPECT_STREQ(h.IRXN.v(), "R1");
        EXPECT_STREQ(h.RXNCLASS.v(), c.cls);
        for (const char* array : arrays) {
            auto* a = static_cast<QX_KeyedBase*>(Child(h, array));
            const bool held = c.array && std::string(array) == c.array;
            EXPECT_EQ(a->Count(), held ? 1 : 0) << array;
            EXPECT_THAT(Members(static_cast<QX_Set*>(Child(h, std::string("QX_") + array + "_SET1"))->v()),
                        ElementsAreArray(held ? std::vector<std::string>{"#1"} : std::vector<std::string>{}))
                << array;
            // The rate model takes the holder's configuration.
            if (held) {
                auto* rate = dynamic_cast<QX_GENERICMODEL*>(a->HostChildren().at(0));
                auto* reference = dynamic_cast<QX_GlobalStructureRefBase*>(Child(*rate, "IRXNCFG"));
                EXPECT_EQ(reference->Dereference(), h.IRXNCFG.Dereference());
            }
        }
        EXPECT_STREQ(m.RXNSTATUS("R1").v(), c.status);
        const testing_support::Pass pass = testing_support::RunEquations(h, 7);
        EXPECT_THAT(pass.problems, IsEmpty());
        EXPECT_THAT(Names(h), ElementsAreArray(c.zeroRate ? std::vector<std::string>{"QX_Eqn1 8"} : std::vector<std::string>{}));
        if (c.zeroRate) {
            EXPECT_EQ(testing_support::ProgramTexts(h).at(0), "QX_Eqn1@0: Identity RATE(\"R1\")");
        }
        // R2 is always its equilibrium model.
        EXPECT_EQ(m.RXNDIST("R2").EQUIL.Count(), 1);
        EXPECT_EQ(m.RXNDIST("R2").ICLS.v(), 2);
    }
}

// A class the configuration changes on a model already built: the holder drops the old rate model,
// makes the new one and hands it the configuration; switched off, it drops it and holds the rate.
TEST_F(ReactionModel, ChangingTheClassOrStatusSwapsTheRateModel) {
    QX_ZELRXNMODEL& m = Model(Given{});
    ASSERT_EQ(m.RXNDIST("R1").POWERLAW.Count(), 1);
    auto& record = *At<QX_ZELRXNPARAMUNION>(cfg_->RXNPARAM, "R1");
    Fix(record.RXNCLASS, "Equil");
    EXPECT_EQ(DriveTree(m), 0);
    QX_ZELRXNDISTUNION& h = m.RXNDIST("R1");
    EXPECT_STREQ(h.RXNCLASS.v(), "Equil");
    EXPECT_EQ(h.POWERLAW.Count(), 0);
    ASSERT_EQ(h.EQUIL.Count(), 1);
    EXPECT_EQ(h.EQUIL(1).IRXNCFG.Dereference(), cfg_);
    EXPECT_EQ(testing_support::RunEquations(h).written, 0);
    Fix(record.STATUS, "off");
    EXPECT_EQ(DriveTree(m), 0);
    EXPECT_EQ(h.EQUIL.Count(), 0);
    EXPECT_EQ(testing_support::RunEquations(h).written, 1);
}

// The equations in both heat branches, the option in any letter case; the generation rates component
// by component over the phases.
TEST_F(ReactionModel, EquationsByHeatOption) {
    const std::vector<std::string> common = {"QX_Eqn1 1", "QX_Eqn1 1", "QX_Eqn2 2", "QX_Eqn2 2", "QX_Eqn2 2",
                                             "QX_Eqn2 2", "QX_Eqn2 2", "QX_Eqn2 2", "QX_Eqn2 2", "QX_Eqn2 2"};
    auto with = [&](std::vector<std::string> tail) {
        std::vector<std::string> out = common;
        out.insert(out.end(), tail.begin(), tail.end());
        return out;
    };
    struct Case {
        const char* heat;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"Yes", with({"QX_Eqn3 3", "QX_Eqn3 3", "QX_Eqn4 3"})},
        {"yes", with({"QX_Eqn3 3", "QX_Eqn3 3", "QX_Eqn4 3"})},
        {"No", with({"QX_Eqn5 3", "QX_Eqn5 3", "QX_Eqn6 3"})},
        {"Maybe", with({"QX_Eqn5 3", "QX_Eqn5 3", "QX_Eqn6 3"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heat);
        QX_ZELRXNMODEL& m = Model(Given{});
        EXPECT_EQ(status_, 0);
        models_(1).CALCHEATOFREACTION.SetFromText(QX_AttributeKind::Value, c.heat);
        const testing_support::Pass pass = testing_support::RunEquations(m);
        EXPECT_THAT(pass.problems, IsEmpty());
        EXPECT_EQ(pass.written, 13);   // NP (NC + 2) + 1
        EXPECT_THAT(Names(m), ElementsAreArray(c.names));
        const std::vector<std::string> programs = testing_support::ProgramTexts(m);
        // D is not the configuration model's: it counts in the normalising sum only.
        EXPECT_EQ(programs.at(0), "QX_Eqn1@0: Subtract Multiply MW(\"Vapor\") SumList Z(\"Vapor\",\"A\") Z(\"Vapor\",\"B\") "
                                  "Z(\"Vapor\",\"C\") Z(\"Vapor\",\"D\") EndList SumList Multiply IRXNCFGMODEL(1).MWS(\"A\") Z(\"Vapor\",\"A\") "
                                  "Multiply IRXNCFGMODEL(1).MWS(\"B\") Z(\"Vapor\",\"B\") Multiply IRXNCFGMODEL(1).MWS(\"C\") Z(\"Vapor\",\"C\") EndList");
        EXPECT_EQ(programs.at(2), "QX_Eqn2@2: Subtract COMPRATE(\"Vapor\",\"A\") Multiply Multiply IRXNCFGMODEL(1).HOMFRACREAC "
                                  "HOLDUP(\"Vapor\") SumList Multiply Multiply IRXNCFGMODEL(1).TOTALACT(\"R1\") RATE(\"R1\") "
                                  "CSTOICH(\"Vapor\",\"A\").COEF(\"R1\") EndList");
        EXPECT_EQ(programs.at(3), "QX_Eqn2@3: Subtract COMPRATE(\"Liquid\",\"A\") Multiply Multiply IRXNCFGMODEL(1).HOMFRACREAC "
                                  "HOLDUP(\"Liquid\") SumList EndList");
        if (c.names.back() == "QX_Eqn4 3") {
            EXPECT_EQ(programs.at(10), "QX_Eqn3@10: Subtract QRXNCORRPHASE(\"Vapor\") SumList Multiply Multiply "
                                       "IRXNCFGMODEL(1).DHRXNCORRPHASE(\"Vapor\",\"R1\") RATE(\"R1\") HOLDUP(\"Vapor\") Multiply Multiply "
                                       "IRXNCFGMODEL(1).DHRXNCORRPHASE(\"Vapor\",\"R2\") RATE(\"R2\") HOLDUP(\"Vapor\") EndList");
            EXPECT_EQ(programs.at(12), "QX_Eqn4@12: Subtract QRXNCORR SumList QRXNCORRPHASE(\"Vapor\") "
                                       "QRXNCORRPHASE(\"Liquid\") EndList");
        } else {
            EXPECT_EQ(programs.at(10), "QX_Eqn5@10: Identity QRXNCORRPHASE(\"Vapor\")");
            EXPECT_EQ(programs.at(12), "QX_Eqn6@12: Identity QRXNCORR");
        }
    }
}

// Every residual vanishes at a state worked out here, and moving one value upsets exactly the
// equations that read it; the exported sums agree.
TEST_F(ReactionModel, ResidualsVanishAtAHandState) {
    QX_ZELRXNMODEL& m = Model(Given{});
    ASSERT_EQ(status_, 0);
    testing_support::RunEquations(m);
    const ztv::Programs programs = ztv::ReadPrograms(m.HostEquations());
    QX_ZELRXNCFGMODEL& cm = models_(1);
    const double mws[] = {20.0, 30.0, 50.0};
    const double z[2][4] = {{0.2, 0.3, 0.4, 0.1}, {0.1, 0.1, 0.5, 0.3}};
    const char* phases[] = {"Vapor", "Liquid"};
    const double holdup[] = {0.7, 0.25}, rate[] = {3.0, 1.5}, total[] = {0.9, 0.6}, homfrac = 0.8;
    const double dh[2][2] = {{-0.05, 0.02}, {-0.04, 0.03}};   // (phase, reaction), GJ/kmol
    const char* reactions[] = {"R1", "R2"};
    for (int c = 0; c < 3; ++c) cm.MWS(kComponents[c]).SetCurrentValue(mws[c]);
    cm.HOMFRACREAC.SetCurrentValue(homfrac);
    double qtotal = 0.0;
    for (int r = 0; r < 2; ++r) {
        cm.TOTALACT(reactions[r]).SetCurrentValue(total[r]);
        m.RATE(reactions[r]).SetCurrentValue(rate[r]);
    }
    for (int p = 0; p < 2; ++p) {
        double sumZ = 0.0, sumMwZ = 0.0, q = 0.0;
        for (int c = 0; c < 4; ++c) {
            m.Z(phases[p], kComponents[c]).SetCurrentValue(z[p][c]);
            sumZ += z[p][c];
            if (c < 3) sumMwZ += mws[c] * z[p][c];
        }
        m.MW(phases[p]).SetCurrentValue(sumMwZ / sumZ);
        m.HOLDUP(phases[p]).SetCurrentValue(holdup[p]);
        for (int r = 0; r < 2; ++r) {
            cm.DHRXNCORRPHASE(phases[p], reactions[r]).SetCurrentValue(dh[p][r]);
            q += dh[p][r] * rate[r] * holdup[p];
        }
        m.QRXNCORRPHASE(phases[p]).SetCurrentValue(q);
        qtotal += q;
    }
    m.QRXNCORR.SetCurrentValue(qtotal);
    // COMPRATE(p, c) = HOMFRACREAC HOLDUP(p) sum over r of TOTALACT(r) RATE(r) nu(p, c, r).
    auto generation = [&](int p, double nu, int r) { return homfrac * holdup[p] * total[r] * rate[r] * nu; };
    m.COMPRATE("Vapor", "A").SetCurrentValue(generation(0, -1, 0));
    m.COMPRATE("Vapor", "B").SetCurrentValue(generation(0, -1, 0));
    m.COMPRATE("Vapor", "C").SetCurrentValue(generation(0, 1, 0));
    m.COMPRATE("Liquid", "C").SetCurrentValue(generation(1, -1, 1));
    m.COMPRATE("Liquid", "D").SetCurrentValue(generation(1, 1, 1));
    auto upset = [&] {
        std::vector<std::string> out;
        for (const ztv::Equation& e : programs.equations)
            if (!(std::fabs(ztv::Residual(e)) <= 1e-12)) out.push_back(e.name + "@" + std::to_string(e.index));
        return out;
    };
    EXPECT_THAT(upset(), IsEmpty());
    // Equations: QX_Eqn1 Vapor@0, Liquid@1; QX_Eqn2 (c, p) from @2, A Vapor first; QX_Eqn3 Vapor@10,
    // Liquid@11; QX_Eqn4@12.
    struct Move {
        QX_REALVARIABLE* v;
        std::vector<std::string> upset;
    };
    const Move moves[] = {
        {&m.MW("Vapor"), {"QX_Eqn1@0"}},
        {&m.Z("Liquid", "D"), {"QX_Eqn1@1"}},
        {&cm.MWS("A"), {"QX_Eqn1@0", "QX_Eqn1@1"}},
        {&m.RATE("R1"), {"QX_Eqn2@2", "QX_Eqn2@4", "QX_Eqn2@6", "QX_Eqn3@10", "QX_Eqn3@11"}},
        {&m.HOLDUP("Liquid"), {"QX_Eqn2@7", "QX_Eqn2@9", "QX_Eqn3@11"}},
        {&cm.TOTALACT("R2"), {"QX_Eqn2@7", "QX_Eqn2@9"}},
        {&cm.HOMFRACREAC, {"QX_Eqn2@2", "QX_Eqn2@4", "QX_Eqn2@6", "QX_Eqn2@7", "QX_Eqn2@9"}},
        {&m.COMPRATE("Liquid", "A"), {"QX_Eqn2@3"}},
        {&cm.DHRXNCORRPHASE("Liquid", "R1"), {"QX_Eqn3@11"}},
        {&m.QRXNCORRPHASE("Vapor"), {"QX_Eqn3@10", "QX_Eqn4@12"}},
        {&m.QRXNCORR, {"QX_Eqn4@12"}},
        {&m.T, {}},
    };
    for (const Move& move : moves) {
        const double was = move.v->v();
        move.v->SetCurrentValue(was * 1.1 + 0.01);
        EXPECT_THAT(upset(), ElementsAreArray(move.upset)) << ztv::PathOf(move.v);
        move.v->SetCurrentValue(was);
    }
    const QX_StrSetValue vaporOnly("Vapor\""), cOnly("C\"");
    QX_StringSetIter vapor(vaporOnly), comp(cOnly);
    vapor.Next();
    comp.Next();
    EXPECT_DOUBLE_EQ(m.Sigma000000000AD0CF00(vapor), 0.2 * 20 + 0.3 * 30 + 0.4 * 50);
    EXPECT_DOUBLE_EQ(m.Sigma000000000AD0CF80(vapor), 1.0);
    EXPECT_DOUBLE_EQ(m.Sigma000000000AD0D940(comp, vapor), total[0] * rate[0]);
    EXPECT_DOUBLE_EQ(m.Sigma000000000AD0DE00(vapor), (dh[0][0] * rate[0] + dh[0][1] * rate[1]) * holdup[0]);
    EXPECT_DOUBLE_EQ(m.Sigma000000000AD0E500(), qtotal);
}

// What the model hands its submodels: each concentration model its phase and basis, each class
// holder its number and concentration type, each reaction holder its reaction's name, class,
// subclass and concentration type, and all of them the configuration.
TEST_F(ReactionModel, AssignmentsHandTheSubmodelsTheirData) {
    QX_ZELRXNMODEL& m = Model(Given{});
    EXPECT_EQ(status_, 0);
    ASSERT_EQ(m.DRVFORCE.Count(), 2);
    EXPECT_STREQ(m.DRVFORCE(2).PHASE.v(), "Liquid");
    EXPECT_STREQ(m.DRVFORCE(2).CBASIS.v(), "Molarity");
    EXPECT_THAT(AssignmentsTo("DRVFORCE(1).CBASIS"), ElementsAre("DRVFORCE(1).CBASIS.VALUE=\"Molarity\"@1"));
    EXPECT_THAT(AssignmentsTo("DRVFORCE(1).PHASE"), ElementsAre("DRVFORCE(1).PHASE.VALUE=\"Vapor\"@2"));
    ASSERT_EQ(m.CLSDIST.Count(), 2);
    EXPECT_EQ(m.CLSDIST(2).ICLS.v(), 2);
    EXPECT_EQ(m.CLSDIST(2).ICLSCONCTYPE.v(), 2);
    QX_ZELRXNDISTUNION& r2 = m.RXNDIST("R2");
    EXPECT_STREQ(r2.IRXN.v(), "R2");
    EXPECT_EQ(r2.ICLS.v(), 2);
    EXPECT_EQ(r2.ISUBCLS.v(), 1);
    EXPECT_EQ(r2.IRXNCONCTYPE.v(), 2);
    for (QX_GlobalStructureRefBase* reference : {static_cast<QX_GlobalStructureRefBase*>(&m.IDRVFORCE.IRXNCFG),
                                                 static_cast<QX_GlobalStructureRefBase*>(&m.CLSDIST(1).IRXNCFG),
                                                 static_cast<QX_GlobalStructureRefBase*>(&r2.IRXNCFG)})
        EXPECT_EQ(reference->Dereference(), cfg_) << ztv::PathOf(reference);
    EXPECT_THAT(AssignmentsTo("RXNDIST(\"R1\").I"),
                ElementsAre("RXNDIST(\"R1\").IRXN.VALUE=\"R1\"@8",
                            "RXNDIST(\"R1\").ICLS.VALUE=1@9", "RXNDIST(\"R1\").ISUBCLS.VALUE=1@10",
                            "RXNDIST(\"R1\").IRXNCONCTYPE.VALUE=1@11"));
}

// A statement needing a missing element is skipped alone: a listed reaction the configuration
// lacks leaves its holder without a reaction (no class, no rate model, no equation), elements not
// made yet take no values, and a configuration a submodel refuses is a negative status, never
// read through its reference.
TEST_F(ReactionModel, MissingElementsAreSkippedAlone) {
    Given unlisted;
    unlisted.secondListed = "R9";
    QX_ZELRXNMODEL& m = Model(unlisted);
    EXPECT_EQ(status_, 0);
    QX_ZELRXNDISTUNION& r2 = m.RXNDIST("R2");
    EXPECT_FALSE(r2.IRXN.v() && *r2.IRXN.v());
    EXPECT_STREQ(r2.RXNCLASS.v(), "");
    EXPECT_EQ(r2.POWERLAW.Count() + r2.LHHW.Count() + r2.GLHHW.Count() + r2.EQUIL.Count() + r2.CUSTOM.Count(), 0);
    EXPECT_EQ(testing_support::RunEquations(r2).written, 0);
    EXPECT_EQ(m.RXNDIST("R1").POWERLAW.Count(), 1);

    // Assignments before any sizing: nothing to write into, nothing refused.
    auto& fresh = Make<QX_ZELRXNMODEL>("ZELRXNMODEL");
    ports_test::SetComponents(fresh.m_ComponentList, kComponents);
    fresh.IRXNCFG.SetFromText(QX_AttributeKind::Value, "RXNS");
    fresh.IRXNCFGMODEL.HostLink(&models_);
    ztv::ClearAssignments();
    EXPECT_EQ(fresh.ExecuteAssignments(1, 0), tessel::ports::kUnresolvedReference);   // IDRVFORCE names nothing yet
    EXPECT_THAT(AssignmentsTo("RXNDIST"), IsEmpty());
    EXPECT_THAT(AssignmentsTo("DRVFORCE"), IsEmpty());
    auto& holder = Make<QX_ZELRXNDISTUNION>("ZELRXNDISTUNION");
    EXPECT_EQ(holder.ExecuteAssignments(1, 0), 0);
    EXPECT_STREQ(holder.RXNCLASS.v(), "");
    EXPECT_EQ(testing_support::RunEquations(holder).written, 0);

    // A base configuration only: the submodels refuse it.
    QX_ZELRXNBASECFG& base = Make<QX_ZELRXNBASECFG>("ZELRXNBASECFG");
    ports_test::SetComponents(base.m_ComponentList, kComponents);
    Drive(base, [&] {
        Fix(base.RXNSET, "R1");
        Fix(base.NCLS, "1");
        if (auto* t = At<QX_STRINGPARAMETER>(base.ACTIVECLS, 1)) Fix(*t, "PowerLaw");
        if (auto* l = At<QX_STRINGPARAMETER>(base.RXNLIST, 1)) Fix(*l, "R1");
    });
    ztv::NameGlobalStructure("BASEONLY", &base);
    named_.push_back("BASEONLY");
    QX_ZELRXNMODEL& refused = Model(Given{}, "BASEONLY");
    EXPECT_EQ(status_, tessel::ports::kUnresolvedReference);
    ASSERT_EQ(refused.RXNDIST.Count(), 1);
    EXPECT_NE(refused.RXNDIST("R1").IRXNCFG.Dereference(), &base);
    EXPECT_NE(refused.IDRVFORCE.IRXNCFG.Dereference(), &base);
    EXPECT_EQ(refused.RXNDIST("R1").POWERLAW.Count(), 0);
    EXPECT_GE(testing_support::RunEquations(refused).written, 0);
}

}  // namespace
