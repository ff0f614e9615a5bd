// The reaction container and the rate entry models over a configuration with two reactions: members
// and registration orders, the index sets and hand-downs of the assignments, and the equations each
// writes, its submodels being the instances its members hold (replaceable ones given the defaults
// a host gives them).
#include <algorithm>
#include <cmath>
#include <memory>

#include "../properties/thermo.h"
#include "fixture.h"
#include "tessel/ports/values.h"
#include "tessel/reactions/entry.h"

using namespace reactions_test;
using ports_test::AssignmentsTo;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

const std::vector<const char*> kComponents = {"A", "B", "C"};

std::vector<std::string> Repeat(const std::string& entry, int times) { return std::vector<std::string>(times, entry); }
std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

class Entry : public ReactionTest {
protected:
    // A configuration over A, B, C with reactions R1 and R2 in the phases Vapor and Liquid, asking
    // for the heats of reaction; named `name`.
    QX_ZELRXNBASECFG& Configuration(const char* type = "ZELRXNCFG", const char* name = "RXNS", const char* heat = "Yes") {
        auto& c = Make<QX_ZELRXNBASECFG>(type);
        ports_test::SetComponents(c.m_ComponentList, kComponents);
        Drive(c, [&] {
            Fix(c.RXNSET, "R1,R2");
            Fix(c.ACTIVEPHASE, "Vapor,Liquid");
            Fix(c.CALCHEATOFREACTION, heat);
        });
        ztv::NameGlobalStructure(name, &c);
        named_.push_back(name);
        return c;
    }
    // What a host does before each round: a structure for each reference that names none, the
    // components of the model holding it for each submodel, and the default instance of each
    // replaceable member, held beside it under its name.
    void Link(QX_Containable& object) {
        GiveComponents(object, kComponents);
        NameDummyStructure(object, dummies_, named_);
        if (auto* v = dynamic_cast<QX_VirtualBase*>(&object); v && !v->VirtualLink()) {
            held_.emplace_back(replace_ ? replace_(*v) : v->NewDefaultVirtual());
            held_.back()->HostAttach(v->HostParent(), v->HostName().c_str());
            v->HostLink(held_.back().get());
        }
        for (size_t i = 0; i < object.HostChildren().size(); ++i) Link(*object.HostChildren()[i]);
    }
    // A model of the exported type over the configuration `cfg`, driven with its submodels.
    template <class T>
    T& Model(const std::string& type, const std::function<void(T&)>& given = {}, const char* cfg = "RXNS") {
        T& m = Make<T>(type);
        ports_test::SetComponents(m.m_ComponentList, kComponents);
        if constexpr (requires { m.IRXNCFG; })
            if (cfg) m.IRXNCFG.SetFromText(QX_AttributeKind::Value, cfg);
        status_ = Drive(m, [&] {
            LinkGlobals(m);
            Link(m);
            if (given) given(m);
        });
        return m;
    }
    // The names and groups of the equations a model wrote last.
    static std::vector<std::string> Names(const QX_ModelType& m) {
        std::vector<std::string> out;
        for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations)
            out.push_back(e.name + " " + std::to_string(e.group));
        return out;
    }
    // The call sites of a model's procedure equations, one per call.
    static std::vector<int32_t> Sites(const QX_ModelType& m) {
        std::vector<int32_t> out;
        bool previous = false;
        for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations) {
            if (e.procedure && !(previous && out.back() == e.site)) out.push_back(e.site);
            previous = e.procedure;
        }
        return out;
    }
    void TearDown() override {
        for (const std::string& n : named_) ztv::NameGlobalStructure(n.c_str(), nullptr);
        held_.clear();
        dummies_.clear();
        ReactionTest::TearDown();
    }

    int32_t status_ = 0;
    // The instance a replaceable member gets in place of its default, where set.
    std::function<QX_Type*(QX_VirtualBase&)> replace_;
    std::vector<std::unique_ptr<QX_ModelType>> dummies_;
    std::vector<std::unique_ptr<QX_Type>> held_;
    std::vector<std::string> named_;
};

// The names the type registers on itself with their descriptions ("~" for none), in order; not
// those of the submodels it builds.
std::vector<std::string> RegisteredNames() {
    std::vector<std::string> out;
    for (const std::string& r : testing_support::Registrations()) {
        if (r.empty() || r[0] != '|') continue;
        const size_t bar = r.find('|', 1);
        out.push_back(r.substr(1, bar - 1) + "|" + r.substr(bar + 1, r.find('|', bar + 1) - bar - 1));
    }
    return out;
}

TEST_F(Entry, MembersIdentitiesAndRegistrationOrders) {
    struct Case {
        const char* name;
        std::vector<std::string> members;   // after the component list
    };
    const Case cases[] = {
        {"ZELRXNCONTAINER", {"QX_IRXNCFGMODEL_SET1|~", "IRXNCFGMODEL|~", "IRXNMODEL|~", "IMAXCFGS|~"}},
        {"ZELRXNRATE",
         {"IRXNCFG|~", "PHASE|Phase in which reaction occurs", "T|Temperature", "P|Pressure",
          "Z|Mole fractions in specified phase", "MWS|~", "RHO|Molar density in specified phase",
          "SOLIDCATALYSTPRESENT|Are solid-catalyzed reactions taking place?", "BEDVOIDAGE|Bed voidage",
          "CATDENSITY|Catalyst mass density", "RATE|Component generation rates per unit phase volume",
          "DHRXNREF|Heat of reaction at reference conditions", "QRXNCORR|~", "QX_IRXNCFGMODEL_SET1|~",
          "IRXNCFGMODEL|~", "IRXNMODEL|~"}},
        {"ZELPLUGRXNRATE",
         {"IRXNCFG|~", "NPOINTS|Number of points at which rates are calculated", "PHASE|Phase in which reaction occurs",
          "QX_T_SET1|~", "T|Temperature at each point", "QX_P_SET1|~", "P|Pressure at each point", "QX_Z_SET2|~",
          "Z|Mole fractions in specified phase", "MWS|~", "QX_RHO_SET1|~",
          "RHO|Molar density of specified phase at each point",
          "SOLIDCATALYSTPRESENT|Are solid-catalyzed reactions taking place?", "BEDVOIDAGE|Reactor bed voidage",
          "CATDENSITY|Catalyst mass density", "QX_RATE_SET2|~",
          "RATE|Component generation rates per unit phase volume at each point", "DHRXNREF|~", "QX_QRXNCORR_SET1|~",
          "QRXNCORR|~", "QX_IRXNCFGMODEL_SET1|~", "IRXNCFGMODEL|~", "QX_IRXNMODEL_SET1|~", "IRXNMODEL|~"}},
        {"ZELRXNRATECUSTOM",
         {"QX_IRXNCFGMODEL_SET1|~", "IRXNCFGMODEL|~", "IRXNMODEL|~", "IRXNCFG|~", "PHASE|~", "T|Temperature",
          "P|Pressure", "Z|Mole fractions in specified phase", "MWS|~", "RHO|Molar density",
          "SOLIDCATALYSTPRESENT|Are solid-catalyzed reactions taking place?", "BEDVOIDAGE|Reactor bed voidage",
          "CATDENSITY|Catalyst mass density", "RATE|Component generation rates per unit phase volume",
          "DHRXNREF|Heat of reaction at reference conditions", "QRXNCORR|Heat of reaction correction to duty"}},
        {"ZELPLUGRXNRATECUSTOM",
         {"QX_IRXNCFGMODEL_SET1|~", "IRXNCFGMODEL|~", "QX_IRXNMODEL_SET1|~", "IRXNMODEL|~", "IRXNCFG|~", "NPOINTS|~",
          "PHASE|~", "QX_T_SET1|~", "T|Temperature", "QX_P_SET1|~", "P|Pressure", "QX_Z_SET2|~", "Z|Mole fractions",
          "MWS|~", "QX_RHO_SET1|~", "RHO|Molar density in specified phase", "SOLIDCATALYSTPRESENT|~",
          "BEDVOIDAGE|Reactor bed voidage", "CATDENSITY|Catalyst mass density", "QX_RATE_SET2|~",
          "RATE|Component generation rates per unit phase volume at each point",
          "DHRXNREF|Heat of reaction at reference conditions", "QX_QRXNCORR_SET1|~",
          "QRXNCORR|Heat of reaction correction to duty"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ztv::ClearLog();
        auto& m = Make<QX_ModelType>(c.name);
        std::vector<std::string> expected = {"ComponentList|Component list"};
        expected.insert(expected.end(), c.members.begin(), c.members.end());
        EXPECT_THAT(RegisteredNames(), ElementsAreArray(expected));
        EXPECT_EQ(m.QX_DefaultDESCRIPTION(), "Model " + std::string(c.name) + "\tV12");
        EXPECT_TRUE(m.ContainerDerivesFrom(("model " + std::string(c.name) + "\tv12").c_str()));
        EXPECT_FALSE(m.ContainerDerivesFrom("Model ZELRXNRATE\tV12x"));
        // Replaceable members register as such, the configuration reference as a structure reference.
        const bool replaceable = std::string(c.name) != "ZELRXNRATE" && std::string(c.name) != "ZELPLUGRXNRATE";
        for (const ztv::Registration& r : ztv::Recorder().registrations) {
            if (r.name == "IRXNCFGMODEL" || r.name == "IRXNMODEL") {
                EXPECT_EQ(r.registrar == "QX_VirtualBase", replaceable) << r.name;
            }
            if (r.name == "IRXNCFG") {
                EXPECT_EQ(r.registrar, "QX_GlobalStructureRefBase");
            }
        }
    }
}

// The container sizes the configuration models it holds to IMAXCFGS, read afresh in each pass.
TEST_F(Entry, ContainerHoldsImaxcfgsConfigurationModels) {
    struct Case {
        const char* imaxcfgs;   // null: the host's default
        std::vector<std::string> keys;
    };
    const Case cases[] = {{nullptr, {"#1"}}, {"3", {"#1", "#2", "#3"}}, {"0", {}}, {"-1", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.imaxcfgs ? c.imaxcfgs : "default");
        auto& m = Model<QX_ZELRXNCONTAINER>(
            "ZELRXNCONTAINER",
            [&](QX_ZELRXNCONTAINER& m) {
                if (c.imaxcfgs) Fix(m.IMAXCFGS, c.imaxcfgs);
            },
            nullptr);
        EXPECT_EQ(status_, 0);
        EXPECT_THAT(Members(m.QX_IRXNCFGMODEL_SET1.v()), ElementsAreArray(c.keys));
        EXPECT_THAT(AssignmentsTo("QX_IRXNCFGMODEL_SET1").size(), 2u);
        auto& held = *m.IRXNCFGMODEL;
        EXPECT_EQ(held.Count(), static_cast<int>(c.keys.size()));
        for (int k = 1; k <= held.Count(); ++k) EXPECT_NE(dynamic_cast<QX_ZELRXNBASECFGMODEL*>(held.Find(k)), nullptr);
        EXPECT_NE(dynamic_cast<QX_ZELRXNBASEMODEL*>(&*m.IRXNMODEL), nullptr);
        const testing_support::Pass pass = testing_support::RunEquations(m);
        EXPECT_THAT(pass.problems, IsEmpty());
        EXPECT_EQ(pass.written, 0);
    }
}

// With the default base instances the one-point entry hands its configuration to both, writes the
// ties to them in its own order (the correction before the reference heats) and its own call sites.
TEST_F(Entry, OnePointWithReplaceableSubmodels) {
    struct Case {
        const char* phase;
        const char* catalyst;   // SOLIDCATALYSTPRESENT as the user gives it; null: as assigned
        const char* heat;
        std::vector<std::string> names;
    };
    const auto head = Joined({Repeat("QX_Eqn1 1", 3), Repeat("QX_Eqn2 2", 3)});
    const auto ties = Joined({{"QX_Eqn5 4", "QX_Eqn6 5"}, Repeat("QX_Eqn7 6", 2)});
    const auto tail = Joined({Repeat("QX_Eqn10 8", 3), {"QX_Eqn11 9"}, Repeat("QX_Eqn12 10", 3), {"QX_Eqn13 11"}});
    // The phase is found among the configuration's whatever its case; one the configuration does not
    // list has no rows in the reaction model, and both passes refuse (no names here).
    const Case cases[] = {
        {"Vapor", nullptr, "Yes", Joined({head, ties, {"QX_Eqn9 7"}, tail, Repeat("QX_Eqn14 12", 2)})},
        {"Vapor", nullptr, "No", Joined({head, ties, {"QX_Eqn9 7"}, tail})},
        {"vapor", nullptr, "No", Joined({head, ties, {"QX_Eqn9 7"}, tail})},
        {"Liquid", "yes", "Yes",
         Joined({head, {"QX_Eqn3 3", "QX_Eqn4 3"}, ties, {"QX_Eqn8 7"}, tail, Repeat("QX_Eqn14 12", 2)})},
        {"Liquid2", "yes", "Yes", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.phase) + " " + c.heat);
        QX_ZELRXNBASECFG& cfg = Configuration("ZELRXNCFG", "RXNS", c.heat);
        auto& m = Model<QX_ZELRXNRATECUSTOM>("ZELRXNRATECUSTOM", [&](QX_ZELRXNRATECUSTOM& m) {
            Fix(m.PHASE, c.phase);
            if (c.catalyst) Fix(m.SOLIDCATALYSTPRESENT, c.catalyst);
        });
        EXPECT_EQ(status_, 0);
        EXPECT_EQ((*m.IRXNCFGMODEL).Find(1) ? (*m.IRXNCFGMODEL)(1).IRXNCFG.Dereference() : nullptr, &cfg);
        EXPECT_EQ((*m.IRXNMODEL).IRXNCFG.Dereference(), &cfg);
        EXPECT_EQ(m.DHRXNREF.Count(), 2);
        EXPECT_THAT(AssignmentsTo("SOLIDCATALYSTPRESENT"), ElementsAre("SOLIDCATALYSTPRESENT.VALUE=\"No\"@2"));
        EXPECT_THAT(AssignmentsTo("QRXNCORR"), ElementsAre("QRXNCORR.VALUE=0.0@3"));
        std::vector<int32_t> handed;
        for (const ztv::Assignment& a : ztv::Recorder().assignments)
            if (a.attribute == "STRUCTURE" && a.text == "RXNS") handed.push_back(a.ordinal);
        EXPECT_THAT(handed, ElementsAre(4, 5));
        if (c.names.empty()) {
            EXPECT_THAT(testing_support::Refusal(m, tessel::ports::kUnresolvedReference, "ZELRXNRATECUSTOM",
                                                 "PHASE \"Liquid2\" is not an active phase"),
                        IsEmpty());
            continue;
        }
        const testing_support::Pass pass = testing_support::RunEquations(m);
        EXPECT_THAT(pass.problems, IsEmpty());
        EXPECT_THAT(Names(m), ElementsAreArray(c.names));
        EXPECT_THAT(Sites(m), ElementsAre(181854112, c.phase[0] == 'L' ? 181849520 : 181848512));
        testing_support::ExpectWrittenAsTabled(m, QX_ZELRXNRATECUSTOM::Statements::kAll);
    }
}

// A base configuration is one this entry takes, and so do the base instances it hands it to.
TEST_F(Entry, OnePointReplaceableTakesABaseConfiguration) {
    QX_ZELRXNBASECFG& cfg = Configuration("ZELRXNBASECFG", "BASE");
    auto& m = Model<QX_ZELRXNRATECUSTOM>("ZELRXNRATECUSTOM", {}, "BASE");
    EXPECT_EQ(status_, 0);
    EXPECT_EQ((*m.IRXNMODEL).IRXNCFG.Dereference(), &cfg);
    EXPECT_EQ(m.DHRXNREF.Count(), 2);
}

// The distributed entry with the default base arrays: one reaction model per point, every point
// tied in turn, the point sets following NPOINTS as the user gives it.
TEST_F(Entry, PointsWithReplaceableSubmodels) {
    QX_ZELRXNBASECFG& cfg = Configuration();
    struct Case {
        const char* npoints;   // null: as assigned
        int points;
    };
    for (const Case& c : {Case{nullptr, 1}, Case{"3", 3}, Case{"0", 0}}) {
        SCOPED_TRACE(c.points);
        auto& m = Model<QX_ZELPLUGRXNRATECUSTOM>("ZELPLUGRXNRATECUSTOM", [&](QX_ZELPLUGRXNRATECUSTOM& m) {
            if (c.npoints) Fix(m.NPOINTS, c.npoints);
            Fix(m.SOLIDCATALYSTPRESENT, "Yes");   // ties nothing here
        });
        EXPECT_EQ(status_, 0);
        EXPECT_EQ(m.NPOINTS.v(), c.points);
        EXPECT_EQ((*m.IRXNMODEL).Count(), c.points);
        for (int i = 1; i <= c.points; ++i) EXPECT_EQ((*m.IRXNMODEL)(i).IRXNCFG.Dereference(), &cfg);
        EXPECT_EQ((*m.IRXNCFGMODEL)(1).IRXNCFG.Dereference(), &cfg);
        EXPECT_EQ(m.Z.Count(), 3 * c.points);
        EXPECT_EQ(m.QRXNCORR.Count(), c.points);
        EXPECT_EQ(AssignmentsTo("QRXNCORR(").size(), static_cast<size_t>(c.points));
        EXPECT_THAT(AssignmentsTo("NPOINTS"), ElementsAre("NPOINTS.VALUE=1@9"));
        const testing_support::Pass pass = testing_support::RunEquations(m);
        EXPECT_THAT(pass.problems, IsEmpty());
        std::vector<std::string> expected = Joined({Repeat("QX_Eqn1 1", 3), Repeat("QX_Eqn2 2", 3)});
        for (int i = 0; i < c.points; ++i)
            expected = Joined({expected, {"QX_Eqn4 3", "QX_Eqn5 3", "QX_Eqn6 3"}, Repeat("QX_Eqn7 3", 3),
                               {"QX_Eqn8 3"}, Repeat("QX_Eqn9 3", 2)});
        expected = Joined({expected, Repeat("QX_Eqn10 4", 3 * c.points), Repeat("QX_Eqn11 5", 2),
                           Repeat("QX_Eqn12 6", c.points)});
        EXPECT_THAT(Names(m), ElementsAreArray(expected));
        testing_support::ExpectWrittenAsTabled(m, QX_ZELPLUGRXNRATECUSTOM::Statements::kAll);
        std::vector<int32_t> sites = {181842128};
        for (int i = 0; i < c.points; ++i) sites.push_back(181840784);
        EXPECT_THAT(Sites(m), ElementsAreArray(sites));
    }
}


// Every entry's reaction model reads the configuration model its entry holds under the key 1: no
// entry gives ICFG a value, and the host's default for it is 1. The replaceable entries hold full
// models here, as a user names them.
TEST_F(Entry, ReactionModelsReadTheConfigurationModelOfKeyOne) {
    Configuration();
    replace_ = [](QX_VirtualBase& v) -> QX_Type* {
        const std::string base = v.VirtualBaseType();
        if (v.HostName() == "IRXNCFGMODEL") return new QX_ARRAY_I<QX_ZELRXNCFGMODEL, QX_ZELRXNCFGMODEL>();
        if (base == QX_ZELRXNBASEMODEL::QX_ContainerId()) return new QX_ZELRXNMODEL(true, nullptr);
        return new QX_ARRAY_I<QX_ZELRXNMODEL, QX_ZELRXNMODEL>();
    };
    auto reads = [&](QX_ZELRXNBASEMODEL& r) {
        EXPECT_EQ(r.ICFG.v(), 1);
        EXPECT_THAT(AssignmentsTo(ztv::PathOf(&r.ICFG)), IsEmpty());
        testing_support::RunEquations(r);
        const std::vector<std::string> texts = testing_support::ProgramTexts(r);
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
            return t.find("IRXNCFGMODEL(1).MWS(\"A\")") != std::string::npos;
        })) << ztv::PathOf(&r);
    };
    reads(Model<QX_ZELRXNRATE>("ZELRXNRATE").IRXNMODEL);
    EXPECT_EQ(status_, 0);
    reads((Model<QX_ZELPLUGRXNRATE>("ZELPLUGRXNRATE").IRXNMODEL)(1));
    EXPECT_EQ(status_, 0);
    reads(dynamic_cast<QX_ZELRXNMODEL&>(*Model<QX_ZELRXNRATECUSTOM>("ZELRXNRATECUSTOM").IRXNMODEL));
    EXPECT_EQ(status_, 0);
    reads(dynamic_cast<QX_ZELRXNMODEL&>((*Model<QX_ZELPLUGRXNRATECUSTOM>("ZELPLUGRXNRATECUSTOM").IRXNMODEL)(1)));
    EXPECT_EQ(status_, 0);
}

// The one-point entry with replaceable submodels takes a base configuration, but full models under
// it need the full one: their refusal is the assignments' negative status, not passed over, and
// nothing unresolved is read.
TEST_F(Entry, ABaseConfigurationFullModelsRefuseIsReported) {
    Configuration("ZELRXNBASECFG", "BASE");
    replace_ = [](QX_VirtualBase& v) -> QX_Type* {
        if (v.HostName() == "IRXNCFGMODEL") return new QX_ARRAY_I<QX_ZELRXNCFGMODEL, QX_ZELRXNCFGMODEL>();
        return new QX_ZELRXNMODEL(true, nullptr);
    };
    auto& m = Model<QX_ZELRXNRATECUSTOM>("ZELRXNRATECUSTOM", {}, "BASE");
    auto& r = dynamic_cast<QX_ZELRXNMODEL&>(*m.IRXNMODEL);
    EXPECT_EQ(r.ExecuteAssignments(2, 0), tessel::ports::kUnresolvedReference);
    EXPECT_EQ(r.IRXNCFG.Dereference(), ztv::FindGlobalStructure("BASE"));
    EXPECT_EQ(testing_support::RunEquations(r).problems, std::vector<std::string>{});
    EXPECT_THAT(testing_support::RunEquations(m).problems, IsEmpty());
}

// With their default base instances the replaceable entries write what the plain ones write: the
// same programs (over the same paths), only named and grouped their own way.
TEST_F(Entry, ReplaceableEntriesWriteThePlainOnesPrograms) {
    Configuration();
    auto bodies = [](const QX_ModelType& m) {
        std::vector<std::string> out;
        for (const std::string& t : testing_support::ProgramTexts(m)) out.push_back(t.substr(t.find(':')));
        std::sort(out.begin(), out.end());
        return out;
    };
    auto written = [&](QX_ModelType& m) {
        EXPECT_EQ(status_, 0);
        EXPECT_THAT(testing_support::RunEquations(m).problems, IsEmpty());
        return bodies(m);
    };
    EXPECT_EQ(written(Model<QX_ZELRXNRATE>("ZELRXNRATE")), written(Model<QX_ZELRXNRATECUSTOM>("ZELRXNRATECUSTOM")));
    auto points = [](auto& m) { Fix(m.NPOINTS, "2"); };
    EXPECT_EQ(written(Model<QX_ZELPLUGRXNRATE>("ZELPLUGRXNRATE", points)),
              written(Model<QX_ZELPLUGRXNRATECUSTOM>("ZELPLUGRXNRATECUSTOM", points)));
}

// The one-point entry's own equations, property calls included, vanish at a state worked out here
// (the routines' weights of names their table lacks, the ideal-gas density) with its submodels at
// the entry's values; moving one variable upsets exactly the equations that read it.
TEST_F(Entry, OnePointResidualsVanishAtAHandState) {
    Configuration();
    auto& m = Model<QX_ZELRXNRATE>("ZELRXNRATE");
    ASSERT_EQ(status_, 0);
    ASSERT_THAT(testing_support::RunEquations(m).problems, IsEmpty());
    const ztv::Programs programs = ztv::ReadPrograms(m.HostEquations());
    QX_ZELRXNCFGMODEL& cm = m.IRXNCFGMODEL(1);
    QX_ZELRXNMODEL& r = m.IRXNMODEL;
    const double t = 200.0, p = 2.0, z[] = {0.5, 0.3, 0.2}, rate[] = {-3.0, -3.0, 3.0}, q = 0.25;
    const double mw = properties_test::Unknown("A").mw, rho = properties_test::VapourRho({1.0}, t, p, {properties_test::Unknown("A")});
    m.T.SetCurrentValue(t);
    r.T.SetCurrentValue(t);
    m.P.SetCurrentValue(p);
    r.P.SetCurrentValue(p);
    m.RHO.SetCurrentValue(rho);
    r.RHO("Vapor").SetCurrentValue(rho);
    for (int c = 0; c < 3; ++c) {
        m.Z(kComponents[c]).SetCurrentValue(z[c]);
        r.Z("Vapor", kComponents[c]).SetCurrentValue(z[c]);
        m.MWS(kComponents[c]).SetCurrentValue(mw);
        cm.MWS(kComponents[c]).SetCurrentValue(mw);
        m.RATE(kComponents[c]).SetCurrentValue(rate[c]);
        r.COMPRATE("Vapor", kComponents[c]).SetCurrentValue(rate[c]);
    }
    for (const char* ph : {"Vapor", "Liquid"}) r.HOLDUP(ph).SetCurrentValue(1.0);
    for (const char* rx : {"R1", "R2"}) {
        m.DHRXNREF(rx).SetCurrentValue(-0.05);
        cm.DHRXNREF(rx).SetCurrentValue(-0.05);
    }
    m.QRXNCORR.SetCurrentValue(q);
    r.QRXNCORRPHASE("Vapor").SetCurrentValue(q);
    auto upset = [&] {
        std::vector<std::string> out;
        for (const ztv::Equation& e : programs.equations)
            if (!(std::fabs(ztv::Residual(e)) <= 1e-12)) out.push_back(e.name + "@" + std::to_string(e.index));
        return out;
    };
    EXPECT_THAT(upset(), IsEmpty());
    // QX_Eqn1 A@0 B@1 C@2, QX_Eqn2 @3-5, QX_Eqn5@6, QX_Eqn6@7, QX_Eqn7 Vapor@8 Liquid@9, QX_Eqn9@10,
    // QX_Eqn10 @11-13, QX_Eqn11@14, QX_Eqn12 @15-17, QX_Eqn13 R1@18 R2@19, QX_Eqn14@20.
    struct Move {
        QX_REALVARIABLE* v;
        double by;
        std::vector<std::string> upset;
    };
    const Move moves[] = {
        {&m.T, 1.0, {"QX_Eqn5@6", "QX_Eqn9@10"}},
        {&m.Z("B"), 0.1, {"QX_Eqn10@12"}},   // the ideal-gas density reads no fraction
        {&m.P, 0.1, {"QX_Eqn6@7", "QX_Eqn9@10"}},
        {&m.MWS("B"), 1.0, {"QX_Eqn1@1", "QX_Eqn2@4"}},
        {&cm.MWS("C"), 1.0, {"QX_Eqn2@5"}},
        {&r.HOLDUP("Liquid"), 0.1, {"QX_Eqn7@9"}},
        {&r.RHO("Vapor"), 0.1, {"QX_Eqn11@14"}},
        {&r.COMPRATE("Vapor", "A"), 1.0, {"QX_Eqn12@15"}},
        {&r.COMPRATE("Liquid", "A"), 1.0, {}},
        {&cm.DHRXNREF("R2"), 0.01, {"QX_Eqn13@19"}},
        {&r.QRXNCORRPHASE("Vapor"), 0.1, {"QX_Eqn14@20"}},
        {&m.BEDVOIDAGE, 0.1, {}},
    };
    for (const Move& move : moves) {
        const double was = move.v->v();
        move.v->SetCurrentValue(was + move.by);
        EXPECT_THAT(upset(), ElementsAreArray(move.upset)) << ztv::PathOf(move.v);
        move.v->SetCurrentValue(was);
    }
}

}  // namespace
