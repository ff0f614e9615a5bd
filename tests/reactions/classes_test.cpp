// The GLHHW class adsorption model and the per-class holder over a configuration with one GLHHW
// class: members and registration orders, the assignments (terms, active components, the
// concentration type, the scales of a partial-pressure basis), the equations by power method and
// term count, evaluated at a state worked out here, and the holder's subclasses with the
// configuration handed down.
#include <cmath>
#include <functional>
#include <memory>

#include "fixture.h"
#include "tessel/reactions/classes.h"

using namespace reactions_test;
using ports_test::AssignmentsTo;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// C appears in no record's active list, so its concentration is never converted and its factors
// stay fixed at 1, which the assignment test relies on.
const std::vector<const char*> kComponents = {"A", "B", "C"};

// A GLHHW class's subclass record as the user gives it.
struct ClassRecord {
    // Configuration also gives this basis to concentration type 2, so type 2 matches the class by
    // construction. With "Molality" types 2 and 3 both match.
    const char* basis = "Molarity";
    const char* unit = "N/sqm";
    // Record loops over this count and indexes the three lists below with it, so each list needs
    // at least this many rows. At 0 or below the loops do not run and the rows go unused.
    int terms = 2;
    std::vector<const char*> active = {"A,B", "A"};        // per term
    // One row per term, in the order the term's component set is iterated: in term 1 A takes 1 and
    // B takes 2, in term 2 A takes 0.5.
    std::vector<std::vector<const char*>> exponents = {{"1", "2"}, {"0.5"}};
    const char* power = "2";
    // Four per term, read as ln K = c1 + c2 / T + c3 ln T + c4 T with T in kelvin. Term 1 at 80 C
    // gives -1.5 + 1.1327 + 0.5867 - 0.3532 = -0.1338, so K is about 0.875.
    std::vector<std::vector<const char*>> coefficients = {{"-1.5", "400", "0.1", "-0.001"}, {"0.3", "-250", "0", "0.002"}};
    int subclasses = 1;
    const char* kind = "GLHHW";
};

// A lookup that finds nothing stays null through the cast, and callers test for it. The cast
// checks nothing at run time, so the caller must name the type the array really holds.
template <class T, class Array, class... Keys>
T* At(Array& array, Keys... keys) {
    return static_cast<T*>(array.Find(keys...));
}

// The objects a class model links to are members here, so they outlive a single Model call and are
// dimensioned again by the next one. A test that empties or shrinks one of them therefore does not
// affect its next case.
class Classes : public ReactionTest {
protected:
    // Class 1 of the configuration "RXNS" (phase Liquid), and three concentration types: 1 Vapor
    // Molarity, 2 Liquid with the record's basis, 3 Liquid Molality.
    QX_ZELRXNCFG& Configuration(const ClassRecord& r) {
        QX_ZELRXNCFG& c = Make<QX_ZELRXNCFG>("ZELRXNCFG");
        ports_test::SetComponents(c.m_ComponentList, kComponents);
        // The values are fixed inside the callback because the arrays' elements may not exist yet
        // when it runs. Each lookup is guarded, and one that finds nothing is skipped instead of
        // dereferenced.
        EXPECT_EQ(Drive(c, [&] {
                      Fix(c.NCLS, "1");
                      Fix(c.NCONCTYPE, "3");
                      if (auto* t = At<QX_STRINGPARAMETER>(c.ACTIVECLS, 1)) Fix(*t, r.kind);
                      const char* types[3][2] = {{"Vapor", "Molarity"}, {"Liquid", r.basis}, {"Liquid", "Molality"}};
                      for (int k = 1; k <= 3; ++k)
                          for (int j = 1; j <= 2; ++j)
                              if (auto* p = At<QX_STRINGPARAMETER>(c.ACTIVECONCTYPE, k, j)) Fix(*p, types[k - 1][j - 1]);
                      // Everything below hangs on this element, so the callback ends while it is
                      // absent.
                      auto* cls = At<QX_ZELCLSPARAMUNION>(c.CLSPARAM, 1);
                      if (!cls) return;
                      // The subclasses all get the same record, so a test can tell them apart only
                      // by their number.
                      Fix(cls->NSUBCLS, std::to_string(r.subclasses).c_str());
                      for (int s = 1; s <= r.subclasses; ++s)
                          if (auto* g = At<QX_GLHHWCLSPARAM>(cls->GLHHW, s)) Record(*g, r);
                  }),
                  0);
        // Models find the configuration by this name when their IRXNCFG is set to "RXNS". A second
        // call in the same test points the name at the newer configuration.
        ztv::NameGlobalStructure("RXNS", &c);
        named_.push_back("RXNS");
        return c;
    }
    static void Record(QX_GLHHWCLSPARAM& g, const ClassRecord& r) {
        Fix(g.PHASE, "Liquid");
        Fix(g.CBASIS, r.basis);
        Fix(g.PRESUNIT, r.unit);
        Fix(g.NADSTERM, std::to_string(r.terms).c_str());
        Fix(g.ADS_POWER, r.power);
        for (int i = 1; i <= r.terms; ++i) {
            for (int j = 1; j <= 4; ++j)
                if (auto* k = At<QX_REALVARIABLE>(g.KADSCOEF, i, j)) Fix(*k, r.coefficients[size_t(i - 1)][size_t(j - 1)]);
            // The term's own record holds its components and exponents; while it is absent there
            // is nowhere to write them, and the next term is tried.
            auto* term = At<QX_ADSPARAM>(g.ADSPARAM, i);
            if (!term) continue;
            // The components must be fixed before the loop below, which iterates the set they
            // produce and counts n alongside it to pick the matching exponent. The exponent row
            // must be as long as that set.
            Fix(term->ACTIVECOMPS, r.active[size_t(i - 1)]);
            int n = 0;
            for (QX_StringSetIter c(term->ACTIVECOMPS.v()); c.Next(); ++n)
                if (auto* e = At<QX_REALVARIABLE>(term->EXPONENT, c.v())) Fix(*e, r.exponents[size_t(i - 1)][size_t(n)]);
        }
    }
    // The class model for subclass 1 of class 1, its references linked to objects of the test as a
    // reaction model's would be: the concentration models of the three types over A, B, C, and one
    // configuration model with the power method given.
    QX_GLHHWCLSDIST& Model(const ClassRecord& r, const char* powmethod = "Standard") {
        // The configuration comes first: the model's assignments, run by Drive at the end, read it
        // through the name "RXNS".
        Configuration(r);
        QX_GLHHWCLSDIST& m = Make<QX_GLHHWCLSDIST>("GLHHWCLSDIST");
        ports_test::SetComponents(m.m_ComponentList, kComponents);
        LinkGlobals(m);
        // Only the first call in a test attaches these members. They persist between calls, and t_
        // having a parent stands for all three being attached.
        if (!t_.HostParent()) {   // named as the reaction model's members they stand for
            t_.HostAttach(&simulation_, "T");
            drvforce_.HostAttach(&simulation_, "DRVFORCE");
            models_.HostAttach(&simulation_, "IRXNCFGMODEL");
        }
        types_.SetFromText(QX_AttributeKind::Value, "1,2,3");
        one_.SetFromText(QX_AttributeKind::Value, "1");
        // The array needs its dimension before drvforce_(k) can be addressed. This also restores
        // all three types after a test has cut the array down to one.
        drvforce_.SetDim(types_);
        for (int k = 1; k <= 3; ++k) {
            // The component list goes in before SetDims, so that each model's CONC gets its
            // elements A, B and C.
            ports_test::SetComponents(drvforce_(k).m_ComponentList, kComponents);
            drvforce_(k).SetDims();
        }
        models_.SetDim(one_);
        models_(1).POWMETHOD.SetFromText(QX_AttributeKind::Value, powmethod);
        // The smoothing width of the procedure form. The hand-worked state uses the same 1e-4 as
        // eps, so change both together.
        models_(1).EPSPOW.SetCurrentValue(1e-4);
        icls_.SetCurrentValue(1);
        icfg_.SetCurrentValue(1);
        // The links point at the fixture's members, not at copies, so a test that changes
        // drvforce_, models_ or t_ afterwards changes what this model reads.
        m.DRVFORCE.HostLink(&drvforce_);
        m.IRXNCFGMODEL.HostLink(&models_);
        m.ICLS.HostLink(&icls_);
        m.ICFG.HostLink(&icfg_);
        m.T.HostLink(&t_);
        // The configuration's name and the subclass number must be set before Drive, since
        // together with ICLS they select the record the assignments read.
        m.IRXNCFG.SetFromText(QX_AttributeKind::Value, "RXNS");
        m.ISUBCLS.SetCurrentValue(1);
        // The status is kept, not checked, here: AssignmentsFollowTheClassRecord expects 0, while
        // the other tests judge the model by its equations or refusals.
        status_ = Drive(m);
        return m;
    }
    void TearDown() override {
        // Emptied by hand, because as fixture members the arrays would otherwise keep their models
        // until the destructor, after ReactionTest::TearDown has run.
        drvforce_ = QX_ARRAY_I<QX_MF2CONC, QX_MF2CONC>();
        models_ = QX_ARRAY_I<QX_ZELRXNCFGMODEL, QX_ZELRXNCFGMODEL>();
        ReactionTest::TearDown();
        // The names live outside the fixture, so each is cleared to keep a later test from
        // resolving it to an object of this one. A name listed twice is just cleared twice.
        for (const std::string& n : named_) ztv::NameGlobalStructure(n.c_str(), nullptr);
    }
    std::vector<std::string> Names(const QX_ModelType& m) const {
        std::vector<std::string> out;
        // Each equation becomes "name group", and a procedure call also gets its site, as in
        // "QX_Eqn5 3 178722000".
        for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations)
            out.push_back(e.name + " " + std::to_string(e.group) + (e.procedure ? " " + std::to_string(e.site) : ""));
        return out;
    }

    QX_INTEGERSET types_, one_;
    QX_ARRAY_I<QX_MF2CONC, QX_MF2CONC> drvforce_;
    QX_ARRAY_I<QX_ZELRXNCFGMODEL, QX_ZELRXNCFGMODEL> models_;
    QX_INTEGERPARAMETER icls_{true}, icfg_{true};
    QX_TEMPERATURE t_{true};
    int32_t status_ = 0;
    std::vector<std::string> named_;
};

std::vector<std::string> RegisteredNames() {
    std::vector<std::string> out;
    for (const std::string& r : testing_support::Registrations()) {
        // Searching from 1 skips the leading bar. "|ComponentList|Component list|0|-" has its next
        // bar at 14, which gives the name, and the text up to the bar after that is the
        // description: "ComponentList|Component list".
        const size_t bar = r.find('|', 1);
        out.push_back(r.substr(1, bar - 1) + "|" + r.substr(bar + 1, r.find('|', bar + 1) - bar - 1));
    }
    return out;
}

const char* const kInternal = "ZEL internal parameter; do not modify.";

TEST_F(Classes, MembersIdentitiesAndRegistrationOrders) {
    // Both models register these and the next list in this order. The class model puts its linked
    // ICLS between them, while the holder has an ICLS of its own further down. A "~" marks a
    // member without a description.
    const std::vector<std::string> references = {"CATEFF|~", "DRVFORCE|~", "HOLDUP|~", "ICFG|~"};
    const std::vector<std::string> more = {"IRXNCFGMODEL|~", "MW|~", "P|~", "RHO|~", "T|~", "Z|~", "IRXNCFG|~"};
    std::vector<std::string> model = {"ComponentList|Component list", "BAR_TO_N_M2|~", "C_TO_K|~"};
    model.insert(model.end(), references.begin(), references.end());
    model.push_back("ICLS|~");
    model.insert(model.end(), more.begin(), more.end());
    for (const std::string& m : {std::string("ISUBCLS|") + kInternal, std::string("ICLSCONCTYPE|") + kInternal,
                                 std::string("ADSTERMSET|Set for adsorption terms"), std::string("ACTIVECOMPS|~"),
                                 std::string("CONCUSER|Concentration is user-specified units"), std::string("LNKADS|~"),
                                 std::string("KADS|~"), std::string("ADSEXPRESS|~"),
                                 std::string("ADSSCALE|Scaling factor for the adsorption expression"),
                                 std::string("KADTERMSCALE|Scaling factor for kadterm"), std::string("ADSCOMPDRVFORCETERM|~")})
        model.push_back(m);
    std::vector<std::string> holder = {"ComponentList|Component list"};
    holder.insert(holder.end(), references.begin(), references.end());
    holder.insert(holder.end(), more.begin(), more.end());
    for (const std::string& m : {std::string("ICLS|") + kInternal, std::string("ICLSCONCTYPE|") + kInternal,
                                 std::string("QX_GLHHW_SET1|~"), std::string("GLHHW|~")})
        holder.push_back(m);
    struct Case {
        const char* name;
        std::vector<std::string> members;
        size_t globals, references;   // registered after ComponentList, in that order
    };
    // The 11 references are the four above, ICLS and the six of `more` before IRXNCFG. The holder
    // has no linked ICLS, hence 10. IRXNCFG is counted in neither, being a structure reference.
    const Case cases[] = {{"GLHHWCLSDIST", model, 2, 11}, {"ZELCLSDISTUNION", holder, 0, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is cleared just before the model is made, so that the registrations read below
        // are this model's alone.
        ztv::ClearLog();
        auto& m = Make<QX_ModelType>(c.name);
        EXPECT_THAT(RegisteredNames(), ElementsAreArray(c.members));
        const auto& r = ztv::Recorder().registrations;
        // Index 0 is ComponentList, so the count starts at 1. For the class model 1 to 2 are
        // globals, 3 to 13 external references and 14 the structure reference; for the holder 1 to
        // 10 and 11.
        for (size_t k = 1; k <= c.globals + c.references + 1; ++k)
            EXPECT_EQ(r.at(k).registrar, k <= c.globals                  ? "QX_GlobalBase"
                                         : k <= c.globals + c.references ? "QX_ExternalBase"
                                                                         : "QX_GlobalStructureRefBase")
                << k;
        EXPECT_EQ(m.QX_DefaultDESCRIPTION(), "Model " + std::string(c.name) + "\tV12");
        // The lower-case "model" here against "Model" above checks that the derivation test
        // ignores letter case.
        EXPECT_TRUE(m.ContainerDerivesFrom(("model " + std::string(c.name) + "\tV12").c_str()));
    }
}

// What the class record gives the model: its terms, active components, concentration type, scales,
// lower bounds and which factors the equations determine.
TEST_F(Classes, AssignmentsFollowTheClassRecord) {
    struct Case {
        const char* label;
        ClassRecord record;
        std::vector<std::string> terms, active;
        int conctype;
        double kadtermscale;     // of term 1
        std::string kadtermscaleAssigned;
        double adsscale;
        std::string adsscaleAssigned;
        double lower;            // of CONCUSER("A")
    };
    ClassRecord molarity;
    // All four coefficients at 0 make K = exp(0) = 1, so the scales of this case come from the
    // pressure unit and the exponents alone.
    ClassRecord pascal{.basis = "Partial pressure", .unit = "N/sqm", .terms = 1, .active = {"A,B"},
                       .exponents = {{"1", "1"}}, .power = "2", .coefficients = {{"0", "0", "0", "0"}}};
    ClassRecord pascalE = pascal;
    // A second coefficient of 298.15 gives K = exp(298.15 / 298.15) = e at 298.15 K, the
    // temperature at which the expected KADTERMSCALE is worked out.
    pascalE.coefficients = {{"0", "298.15", "0", "0"}};
    ClassRecord psig = pascal;
    psig.unit = "psig";
    ClassRecord bar = pascal;
    bar.unit = "bar";
    ClassRecord molality = molarity;
    molality.basis = "Molality";
    ClassRecord none = molarity;
    none.terms = 0;
    const double e = std::exp(1.0);
    // With N/sqm each unit of exponent brings a factor 1e5, so exponents 1 and 1 give 1e10 and the
    // power 2 makes ADSSCALE 1e20, or (e 1e10)^2 where K is e. For psig the lower bound is a
    // concentration of 0 in the user's unit, about -14.50. Where types 2 and 3 both match, the
    // later one is expected.
    const Case cases[] = {
        {"molarity", molarity, {"#1", "#2"}, {"A", "B"}, 2, 1.0, "KADTERMSCALE(1).VALUE=1@15", 1.0, "ADSSCALE.VALUE=1.0@19", 0.0},
        {"pascal", pascal, {"#1"}, {"A", "B"}, 2, 1.0, "KADTERMSCALE(1).VALUE=1.0@14", 1e20, "ADSSCALE.VALUE=1e+20@18", 0.0},
        {"pascal e", pascalE, {"#1"}, {"A", "B"}, 2, e, "", std::pow(e * 1e10, 2), "", 0.0},
        {"psig", psig, {"#1"}, {"A", "B"}, 2, 1.0, "KADTERMSCALE(1).VALUE=1@15", 1.0, "ADSSCALE.VALUE=1.0@19",
         -100000 / 6894.7573},
        {"bar", bar, {"#1"}, {"A", "B"}, 2, 1.0, "", 1.0, "", 0.0},
        {"two types match", molality, {"#1", "#2"}, {"A", "B"}, 3, 1.0, "", 1.0, "", 0.0},
        {"no terms", none, {}, {}, 2, 0.0, "", 1.0, "ADSSCALE.VALUE=1.0@19", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QX_GLHHWCLSDIST& m = Model(c.record);
        EXPECT_EQ(status_, 0);
        EXPECT_THAT(Members(m.ADSTERMSET.v()), ElementsAreArray(c.terms));
        EXPECT_THAT(Members(m.ACTIVECOMPS.v()), ElementsAreArray(c.active));
        EXPECT_EQ(m.ICLSCONCTYPE.v(), c.conctype);
        EXPECT_EQ(m.ADSSCALE.Spec(), 4);
        // The tolerance is relative because the expected scales run from 1 to above 1e20.
        EXPECT_NEAR(m.ADSSCALE.v(), c.adsscale, 1e-9 * c.adsscale);
        if (!c.adsscaleAssigned.empty()) {
            // The scale is assigned twice: a default of 1.0 first, then the value the case decides
            // on.
            EXPECT_THAT(AssignmentsTo("ADSSCALE.VALUE"), ElementsAre("ADSSCALE.VALUE=1.0@8", c.adsscaleAssigned));
        }
        EXPECT_EQ(m.CONCUSER.Count(), int(c.active.size()));
        // Without terms there is no KADTERMSCALE(1) and no active component to read, so the case
        // ends here.
        if (c.terms.empty()) continue;
        EXPECT_NEAR(m.KADTERMSCALE(1).v(), c.kadtermscale, 1e-12);
        EXPECT_EQ(m.KADTERMSCALE(1).Spec(), 4);
        if (!c.kadtermscaleAssigned.empty()) {
            EXPECT_EQ(AssignmentsTo("KADTERMSCALE(1).VALUE").back(), c.kadtermscaleAssigned);
        }
        EXPECT_DOUBLE_EQ(m.CONCUSER("A").Lower(), c.lower);
        // The factors of each term's own components are left to the equations; the rest stay 1.
        for (int i = 1; i <= int(c.terms.size()); ++i)
            for (const char* comp : kComponents) {
                // A plain substring search is enough while no component's name is contained in
                // another's. Spec 1 leaves the factor to the equations; Spec 4 holds it at its
                // value.
                const bool own = std::string(c.record.active[size_t(i - 1)]).find(comp) != std::string::npos;
                EXPECT_EQ(m.ADSCOMPDRVFORCETERM(i, comp).Spec(), own ? 1 : 4) << i << comp;
                EXPECT_EQ(m.ADSCOMPDRVFORCETERM(i, comp).v(), 1.0);
                EXPECT_EQ(m.ADSCOMPDRVFORCETERM(i, comp).Lower(), 0.0);
            }
    }
    // The integer 1 for a unit other than N/sqm, a real value computed for it.
    for (const ztv::Assignment& a : ztv::Recorder().assignments)
        if (a.ordinal == 14 || a.ordinal == 15) {
            EXPECT_EQ(a.kind == QX_ValueKind::Integer, a.ordinal == 15);
        }
}

TEST_F(Classes, EquationsByPowerMethodAndTermCount) {
    struct Case {
        const char* powmethod;
        int terms;
        std::vector<std::string> names;
    };
    // Two terms give two constants each in group 1, then one unit conversion per active component,
    // A and B, in group 2. The factors of group 3 follow, one per component of each term: 2 + 1 =
    // 3.
    const std::vector<std::string> adsorption = {"LnKadsTerm 1", "KadsTerm 1", "LnKadsTerm 1", "KadsTerm 1",
                                                 "QX_Eqn3 2", "QX_Eqn3 2"};
    auto with = [&](std::vector<std::string> tail) {
        std::vector<std::string> out = adsorption;
        out.insert(out.end(), tail.begin(), tail.end());
        return out;
    };
    // The lower-case "standard" must give the same equations, so the method's name is matched
    // regardless of case. With no terms, or a negative count, a single equation in group 4
    // replaces all ten.
    const Case cases[] = {
        {"Standard", 2, with({"QX_Eqn4 3", "QX_Eqn4 3", "QX_Eqn4 3", "AdsExpressTerm 4"})},
        {"standard", 2, with({"QX_Eqn4 3", "QX_Eqn4 3", "QX_Eqn4 3", "AdsExpressTerm 4"})},
        {"Procedure", 2, with({"QX_Eqn5 3 178722000", "QX_Eqn5 3 178722000", "QX_Eqn5 3 178722000", "AdsExpressTerm 4"})},
        {"Standard", 0, {"QX_Eqn6 4"}},
        {"Standard", -1, {"QX_Eqn6 4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.powmethod) + " " + std::to_string(c.terms));
        ClassRecord r;
        r.terms = c.terms;
        QX_GLHHWCLSDIST& m = Model(r, c.powmethod);
        const testing_support::Pass pass = testing_support::RunEquations(m);
        testing_support::ExpectCallsTabled(m, {QX_GLHHWCLSDIST::Statements::kAll});
        testing_support::ExpectWrittenAsTabled(m, QX_GLHHWCLSDIST::Statements::kAll);
        EXPECT_THAT(pass.problems, IsEmpty());
        EXPECT_EQ(pass.registered, int(c.names.size()));
        EXPECT_EQ(pass.written, int(c.names.size()));
        EXPECT_THAT(Names(m), ElementsAreArray(c.names));
        // The texts are compared once, for the exact spelling "Standard" with two terms; the other
        // cases are covered by their equation names.
        if (c.terms != 2 || std::string(c.powmethod) != "Standard") continue;
        const std::vector<std::string> programs = testing_support::ProgramTexts(m);
        // The programs are in prefix form and each is a residual, left side minus right. This one
        // reads LNKADS - ((k1 + k2 / TK) + (k3 ln TK + k4 TK)), with TK = T + C_TO_K.
        EXPECT_EQ(programs[0],
                  "LnKadsTerm@0: Subtract LNKADS(1) Add Add CLSPARAM(1).GLHHW(1).KADSCOEF(1,1) Divide "
                  "CLSPARAM(1).GLHHW(1).KADSCOEF(1,2) Add T C_TO_K Add Multiply CLSPARAM(1).GLHHW(1).KADSCOEF(1,3) Ln "
                  "Add T C_TO_K Multiply CLSPARAM(1).GLHHW(1).KADSCOEF(1,4) Add T C_TO_K");
        EXPECT_EQ(programs[1], "KadsTerm@1: Subtract KADS(1) Exp LNKADS(1)");
        EXPECT_EQ(programs[5], "QX_Eqn3@5: Subtract CONCUSER(\"B\") Divide Subtract DRVFORCE(2).CONC(\"B\") "
                               "CLSPARAM(1).GLHHW(1).CONCUNITCONV2 CLSPARAM(1).GLHHW(1).CONCUNITCONV1");
        // The residual is relative, 1 - factor / c^e, so it stays near 1 in size whatever the
        // concentration's magnitude. Max with 1e-35 keeps the divisor from becoming 0 when the
        // concentration is 0.
        EXPECT_EQ(programs[7], "QX_Eqn4@7: Subtract 1 Divide ADSCOMPDRVFORCETERM(1,\"B\") RaiseToPower Max "
                               "CONCUSER(\"B\") 1e-35 CLSPARAM(1).GLHHW(1).ADSPARAM(1).EXPONENT(\"B\")");
        // The sum over terms of K times its factors is raised to ADS_POWER and only then divided
        // by ADSSCALE, which is why the scale itself carries the power.
        EXPECT_EQ(programs[9], "AdsExpressTerm@9: Subtract ADSEXPRESS Multiply Divide 1.0 ADSSCALE RaiseToPower SumList "
                               "Multiply KADS(1) ProductList ADSCOMPDRVFORCETERM(1,\"A\") ADSCOMPDRVFORCETERM(1,\"B\") "
                               "EndList Multiply KADS(2) ProductList ADSCOMPDRVFORCETERM(2,\"A\") EndList EndList "
                               "CLSPARAM(1).GLHHW(1).ADS_POWER");
    }
}

// Concentrations only from a type of the class's phase and basis: none refuses both passes, naming
// the type, with nothing registered, not a read of another type's; so does a missing concentration
// model of that type or a component's concentration it lacks.
TEST_F(Classes, NoConcentrationTypeOfTheClassIsANegativeStatus) {
    ClassRecord r;
    QX_GLHHWCLSDIST& m = Model(r);
    // Set after Model has run its assignments, so the wrong index stands when the equations are
    // built.
    m.ICLSCONCTYPE.SetCurrentValue(1);   // stale: the vapour type
    const char* named = "ICLSCONCTYPE 1 names no concentration type of the class's phase \"Liquid\" and basis \"Molarity\"";
    EXPECT_THAT(testing_support::Refusal(m, tessel::ports::kUnresolvedReference, "GLHHWCLSDIST", named), IsEmpty());
    m.ICLSCONCTYPE.SetCurrentValue(7);   // no such type
    EXPECT_THAT(testing_support::Refusal(m, tessel::ports::kUnresolvedReference, "GLHHWCLSDIST", "ICLSCONCTYPE 7 names"),
                IsEmpty());
    m.ICLSCONCTYPE.SetCurrentValue(2);
    // With the right type back, all ten equations are set up again: the refusals left nothing
    // behind that blocks the model.
    EXPECT_EQ(ztv::RunSetUpEquations(m), 10);
    QX_STRINGSET none{true};
    drvforce_(2).CONC.SetDim(none);
    EXPECT_THAT(testing_support::Refusal(m, tessel::ports::kUnresolvedReference, "GLHHWCLSDIST",
                                         "DRVFORCE(2).CONC has no element \"A\""),
                IsEmpty());
    // This comes last because it leaves only type 1, and the step before still needs drvforce_(2).
    drvforce_.SetDim(one_);
    EXPECT_THAT(testing_support::Refusal(m, tessel::ports::kUnresolvedReference, "GLHHWCLSDIST", "DRVFORCE has no element 2"),
                IsEmpty());
}

// What an adsorption term's constant, factors or expression read and find absent (the configuration
// model, T, a coefficient, a term or an exponent of its record) refuses both passes by name.
TEST_F(Classes, MissingAdsorptionDataIsRefusedByName) {
    QX_STRINGSET none{true};
    QX_INTEGERSET three;
    three.HostSetContents(QX_IntSetValue(1, 3));
    // The lambda dereferences without checks, so it may only be used on a model that Model has
    // just built with its configuration in place.
    auto record = [](QX_GLHHWCLSDIST& m) -> QX_GLHHWCLSPARAM& {
        auto& cfg = *dynamic_cast<QX_ZELRXNCFG*>(m.IRXNCFG.Dereference());
        return *At<QX_GLHHWCLSPARAM>(At<QX_ZELCLSPARAMUNION>(cfg.CLSPARAM, 1)->GLHHW, 1);
    };
    struct Case {
        std::function<void(QX_GLHHWCLSDIST&)> lack;
        const char* missing;
    };
    const std::vector<Case> cases = {
        {[&](QX_GLHHWCLSDIST&) { models_ = QX_ARRAY_I<QX_ZELRXNCFGMODEL, QX_ZELRXNCFGMODEL>(); },
         "IRXNCFGMODEL has no element 1"},
        {[](QX_GLHHWCLSDIST& m) { m.T.HostLink(nullptr); }, "T is not linked"},
        {[&](QX_GLHHWCLSDIST& m) { record(m).KADSCOEF.SetDim(one_, three); },
         "IRXNCFG.CLSPARAM(1).GLHHW(1).KADSCOEF has no element (1, 4)"},
        {[&](QX_GLHHWCLSDIST& m) { record(m).ADSPARAM.SetDim(one_); }, "IRXNCFG.CLSPARAM(1).GLHHW(1).ADSPARAM has no element 2"},
        {[&](QX_GLHHWCLSDIST& m) { record(m).ADSPARAM(1).EXPONENT.SetDim(none); },
         "IRXNCFG.CLSPARAM(1).GLHHW(1).ADSPARAM(1).EXPONENT has no element \"A\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        QX_GLHHWCLSDIST& m = Model(ClassRecord{});
        // The intact model must register equations first, so that the refusal below can be put
        // down to the one item removed. Each case builds a new model because the removal is not
        // undone.
        ASSERT_GT(testing_support::RunEquations(m).registered, 0);
        c.lack(m);
        EXPECT_THAT(testing_support::Refusal(m, tessel::ports::kUnresolvedReference, "GLHHWCLSDIST", c.missing), IsEmpty());
    }
}

// Every residual vanishes at the state worked out here, explicit and procedure forms alike, and
// moving one value upsets the equations that read it; the exported sums and products agree.
TEST_F(Classes, ResidualsVanishAtAHandState) {
    for (const char* powmethod : {"Standard", "Procedure"}) {
        SCOPED_TRACE(powmethod);
        ClassRecord r;
        QX_GLHHWCLSDIST& m = Model(r, powmethod);
        testing_support::RunEquations(m);
        // The programs are read once and evaluated repeatedly: a residual takes the variables'
        // current values, so the values set below and each move show up without another pass.
        const ztv::Programs programs = ztv::ReadPrograms(m.HostEquations());
        const double t = 80.0, tk = t + 273.15, ca = 0.3, cb = 0.7, eps = 1e-4;
        t_.SetCurrentValue(t);
        drvforce_(2).CONC("A").SetCurrentValue(ca);
        drvforce_(2).CONC("B").SetCurrentValue(cb);
        drvforce_(1).CONC("A").SetCurrentValue(9.0);   // another type's, never read
        const double a[2][4] = {{-1.5, 400, 0.1, -0.001}, {0.3, -250, 0, 0.002}};
        double k[2];
        for (int i = 0; i < 2; ++i) {
            // The grouping follows the equation's own, so both sides round alike. At 353.15 K the
            // two logarithms are about -0.134 and 0.298, and K about 0.875 and 1.348.
            const double lnk = (a[i][0] + a[i][1] / tk) + (a[i][2] * std::log(tk) + a[i][3] * tk);
            k[i] = std::exp(lnk);
            m.LNKADS(i + 1).SetCurrentValue(lnk);
            m.KADS(i + 1).SetCurrentValue(k[i]);
        }
        m.CONCUSER("A").SetCurrentValue(ca);
        m.CONCUSER("B").SetCurrentValue(cb);
        const bool standard = std::string(powmethod) == "Standard";
        // The power routine smooths c^e as (c^2 + eps^2)^(e/2).
        auto power = [&](double c, double e) { return standard ? std::pow(c, e) : std::pow(c * c + eps * eps, e / 2); };
        // The factors are close to 0.3, 0.7^2 = 0.49 and 0.3^0.5 = 0.548. The procedure form
        // shifts them slightly through eps.
        const double f1a = power(ca, 1), f1b = power(cb, 2), f2a = power(ca, 0.5);
        m.ADSCOMPDRVFORCETERM(1, "A").SetCurrentValue(f1a);
        m.ADSCOMPDRVFORCETERM(1, "B").SetCurrentValue(f1b);
        m.ADSCOMPDRVFORCETERM(2, "A").SetCurrentValue(f2a);
        const double sum = k[0] * f1a * f1b + k[1] * f2a;
        // ADS_POWER is 2 and ADSSCALE is 1 for this record, so the expression is the plain square:
        // the sum is about 0.867 and its square 0.751.
        m.ADSEXPRESS.SetCurrentValue(sum * sum);
        // Lists the equations whose residual is not within tolerance. The negated comparison also
        // catches a residual that is NaN, which a plain greater-than would let pass.
        auto upset = [&] {
            std::vector<std::string> out;
            for (const ztv::Equation& e : programs.equations)
                if (!(std::fabs(ztv::Residual(e)) <= 1e-10 * std::max(1.0, std::fabs(sum * sum))))
                    out.push_back(e.name + "@" + std::to_string(e.index));
            return out;
        };
        EXPECT_THAT(upset(), IsEmpty());
        const char* factor = standard ? "QX_Eqn4" : "QX_Eqn5";
        struct Move {
            QX_REALVARIABLE* v;
            std::vector<std::string> upset;
        };
        // Nothing is solved again after a move, so only direct readers are upset. T disturbs the
        // two LnKadsTerm equations but not KadsTerm, which reads the unchanged LNKADS;
        // CONCUSER("A") disturbs its conversion and A's factor in both terms.
        const Move moves[] = {
            {&t_, {"LnKadsTerm@0", "LnKadsTerm@2"}},
            {&drvforce_(2).CONC("B"), {"QX_Eqn3@5"}},
            {&drvforce_(1).CONC("A"), {}},
            {&m.CONCUSER("A"), {"QX_Eqn3@4", std::string(factor) + "@6", std::string(factor) + "@8"}},
            {&m.KADS(2), {"KadsTerm@3", "AdsExpressTerm@9"}},
            {&m.ADSSCALE, {"AdsExpressTerm@9"}},
        };
        for (const Move& move : moves) {
            const double was = move.v->v();
            // The added 0.01 makes sure that a value of 0 would move as well.
            move.v->SetCurrentValue(was * 1.1 + 0.01);
            EXPECT_THAT(upset(), ElementsAreArray(move.upset)) << ztv::PathOf(move.v);
            move.v->SetCurrentValue(was);
        }
        EXPECT_NEAR(m.Sigma000000000AB5EFF0(), sum, 1e-12 * sum);
        QX_IntegerSetIter term(QX_IntSetValue(1, 2));
        term.Next();
        // The second argument is the position of a component to leave out of the product. Leaving
        // out 0, A, leaves B's factor; -1 leaves out none, so 1e5^(1 + 2) = 1e15; leaving out 1,
        // B, gives 1e5^1.
        EXPECT_DOUBLE_EQ(m.Prod000000000AB5F5F0(term, 0), f1b);
        EXPECT_DOUBLE_EQ(m.Prod0000000009A29030(term, -1), 1e15);
        EXPECT_DOUBLE_EQ(m.Prod0000000009A29030(term, 1), 1e5);
        // Term 1 gives 1e15, and term 2, with A alone at exponent 0.5, gives the square root of
        // 1e5.
        EXPECT_DOUBLE_EQ(m.Sigma0000000009A28770(), 1e15 + std::sqrt(1e5));
        EXPECT_THAT(Members(m.UnionFn0000000009A2F230()), ElementsAre("A", "B"));
    }
}

// The holder makes one class model per subclass of a GLHHW class, whatever the letter case, and none
// for another kind; each takes the holder's configuration and its subclass number.
TEST_F(Classes, HolderMakesOneModelPerSubclass) {
    struct Case {
        const char* kind;
        int subclasses;
        std::vector<std::string> set;
    };
    const Case cases[] = {
        {"GLHHW", 3, {"#1", "#2", "#3"}},
        {"glhhw", 1, {"#1"}},
        {"GLHHW", 0, {}},
        {"LHHW", 3, {}},
        {"PowerLaw", 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.subclasses));
        ClassRecord r;
        r.kind = c.kind;
        r.subclasses = c.subclasses;
        QX_ZELRXNCFG& cfg = Configuration(r);
        auto& h = Make<QX_ZELCLSDISTUNION>("ZELCLSDISTUNION");
        ports_test::SetComponents(h.m_ComponentList, kComponents);
        h.IRXNCFG.SetFromText(QX_AttributeKind::Value, "RXNS");
        h.ICLS.SetCurrentValue(1);
        icls_.SetCurrentValue(1);
        std::vector<std::unique_ptr<QX_ModelType>> dummies;
        EXPECT_EQ(Drive(h, [&] {
                      LinkGlobals(h);
                      for (int j = 1; j <= h.GLHHW.Count(); ++j)
                          if (auto* m = At<QX_GLHHWCLSDIST>(h.GLHHW, j)) {
                              // A subclass model without a link for its class number gets the
                              // fixture's icls_, which is set to the same class as the holder's.
                              if (!m->ICLS.ExternalLink()) m->ICLS.HostLink(&icls_);
                              // A configuration that already resolves is left alone. Otherwise the
                              // model gets a dummy instance registered under the member's own
                              // path, so that the reference resolves until the holder hands its
                              // configuration down.
                              if (m->IRXNCFG.Dereference()) continue;
                              const std::string path = ztv::PathOf(&m->IRXNCFG);
                              m->IRXNCFG.SetFromText(QX_AttributeKind::Value, path.c_str());
                              dummies.emplace_back(m->IRXNCFG.CreateDummyInstance());
                              ztv::NameGlobalStructure(path.c_str(), dummies.back().get());
                              named_.push_back(path);
                          }
                  }),
                  0);
        EXPECT_THAT(Members(h.QX_GLHHW_SET1.v()), ElementsAreArray(c.set));
        EXPECT_EQ(AssignmentsTo("QX_GLHHW_SET1").size(), 2u);
        // Asserted, because the loop below addresses the elements by number.
        ASSERT_EQ(h.GLHHW.Count(), int(c.set.size()));
        for (int j = 1; j <= h.GLHHW.Count(); ++j) {
            EXPECT_EQ(h.GLHHW(j).ISUBCLS.v(), j);
            // The final reference must be the holder's configuration itself, not a dummy put in
            // during the callback.
            EXPECT_EQ(h.GLHHW(j).IRXNCFG.Dereference(), &cfg);
            EXPECT_THAT(Members(h.GLHHW(j).ADSTERMSET.v()), ElementsAre("#1", "#2"));   // it reads its record
        }
        // The equations belong to the subclass models; the holder writes none of its own.
        EXPECT_EQ(testing_support::RunEquations(h).written, 0);
        // Cleared here and not left to TearDown, because the dummies are destroyed at the end of
        // each case and their names must not outlive them.
        for (const std::string& n : named_) ztv::NameGlobalStructure(n.c_str(), nullptr);
        named_.clear();
    }
}

}  // namespace
