// The concentration-basis model over water, benzene and ethanol: its members and assignments, the
// equations each basis picks (the molality pairs among them), and, evaluated at a liquid worked out
// here, every basis against its hand value: activities from the regular solution, fugacities from
// the Antoine vapour pressures, molality over the water's mass and its fall-back to molarity without
// water. What a basis reads and the data or the host lack is refused by name.
#include <cmath>
#include <initializer_list>
#include <utility>

#include "../properties/thermo.h"
#include "fixture.h"
#include "tessel/ports/values.h"
#include "tessel/reactions/concentration.h"

using namespace reactions_test;
using ports_test::AssignmentsTo;
using properties_test::Fractions;
using properties_test::Mixture;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

using Models = QX_ARRAY_I<QX_ZELRXNCFGMODEL, QX_ZELRXNCFGMODEL>;

// Made on first use: the table's components are another file's statics.
const Mixture& Liquid() {
    // Water comes first here, and the composition arrays below follow this order: index 0 is
    // water, 1 benzene, 2 ethanol. The tests take the solvent's mass from index 0, so reordering
    // the list silently changes their hand values.
    static const Mixture m = {properties_test::kWater, properties_test::kMixture[0], properties_test::kMixture[2]};
    return m;
}
// The same liquid with water taken out, so that no listed component matches WATERID. It lists two
// components, while the helpers that build expected equations assume three, so rows using it give
// their expectation as an empty list.
const Mixture& Dry() {
    static const Mixture m = {properties_test::kMixture[0], properties_test::kMixture[2]};
    return m;
}

// Make builds a model, gives it its basis and phase and runs one equation pass, leaving the
// outcome in count_ and programs_. Names then describes the structure of that outcome and Upset
// its numbers. A test that changes a link, ICFG or WATERID after Make has to run the pass again
// and, if it uses Names or Upset, refill programs_, which otherwise still describes Make's own
// pass.
class Concentration : public ReactionTest {
protected:
    using ReactionTest::Make;
    // The model over `mixture`, its references linked to stand-ins of an enclosing model: ICFG 1 and
    // a configuration model 1 whose MWS covers `weighed` (by default the mixture).
    QX_MF2CONC& Make(const Mixture& mixture, const char* basis, const char* phase, const Mixture* weighed = nullptr) {
        // This is the base fixture's template. Declaring a Make in this class would hide it, were
        // it not for the using-declaration above.
        QX_MF2CONC& m = Make<QX_MF2CONC>("MF2CONC");
        LinkGlobals(m);
        ports_test::SetComponents(m.m_ComponentList, properties_test::ComponentNames(mixture));
        // The tests call Make in loops while these four members live as long as the fixture, so
        // they are attached under their names only the first time round.
        for (auto [member, name] : std::initializer_list<std::pair<QX_Containable*, const char*>>{
                 {&icfg_, "ICFG"}, {&models_, "IRXNCFGMODEL"}, {&p_, "P"}, {&t_, "T"}})
            if (!member->HostParent()) member->HostAttach(&enclosing_, name);
        // Set back to 1 on every call, so a loop that moved ICFG to 2 for one case starts the next
        // from 1 again.
        icfg_.SetFromText(QX_AttributeKind::Value, "1");
        // The index set runs from 1 to 1, so the model array has the single element 1 and an ICFG
        // of 2 names nothing in it.
        one_.HostSetContents(QX_IntSetValue(1, 1));
        models_.SetDim(one_);
        QX_ZELRXNCFGMODEL& cfg = models_(1);
        // The list goes in before SetDims, and the weights after it, because MWS has an element
        // only for the components listed here. A component left out of `weighed` therefore has no
        // MWS element at all, not one with a zero weight.
        ports_test::SetComponents(cfg.m_ComponentList, properties_test::ComponentNames(weighed ? *weighed : mixture));
        cfg.SetDims();
        for (const properties_test::Pure& c : weighed ? *weighed : mixture) cfg.MWS(c.name).SetCurrentValue(c.mw);
        // The links are in place before the model is driven and its equations are run, since a
        // basis that reads an unlinked reference is refused.
        m.ICFG.HostLink(&icfg_);
        m.IRXNCFGMODEL.HostLink(&models_);
        m.P.HostLink(&p_);
        m.T.HostLink(&t_);
        EXPECT_EQ(Drive(m, [&] {
                      Fix(m.CBASIS, basis);
                      Fix(m.PHASE, phase);
                  }),
                  0);
        // The pass has to follow the drive above: which equations are written depends on the basis
        // and phase fixed there.
        const testing_support::Pass pass = testing_support::RunEquations(m);
        EXPECT_THAT(pass.problems, IsEmpty());
        testing_support::ExpectCallsTabled(m, {QX_MF2CONC::Statements::kAll});
        testing_support::ExpectWrittenAsTabled(m, QX_MF2CONC::Statements::kAll);
        count_ = pass.registered;
        // The programs are kept, not their results. Tests set variable values after this and
        // evaluate the same programs again, and each evaluation sees the values current at that
        // moment.
        programs_ = ztv::ReadPrograms(m.HostEquations());
        return m;
    }
    // The array is emptied before the base's tear-down. Left to its destructor it would go only
    // afterwards, since members are destroyed once TearDown has returned.
    void TearDown() override {
        models_ = Models();
        ReactionTest::TearDown();
    }
    // Each equation as "name group [site]"; a conditional's ELSE as "else name".
    std::vector<std::string> Names() const {
        // An activity equation from a procedure call reads "QX_Eqn8 1 178714384", with its call
        // site last; an ordinary one reads "QX_Eqn9 1", and the ELSE half of a pair "else QX_Eqn5
        // 1". The order is that of the programs, so comparisons with this list also check the
        // sequence.
        std::vector<std::string> out;
        for (const ztv::Equation& e : programs_.equations)
            out.push_back((e.alternative ? "else " : "") + e.name + " " + std::to_string(e.group) +
                          (e.procedure ? " " + std::to_string(e.site) : ""));
        return out;
    }
    // The equations whose residual is not zero, relative to the concentration's size; a conditional
    // pair by the alternative its condition picks.
    std::vector<std::string> Upset() const {
        std::vector<std::string> out;
        std::vector<int> picked;   // per condition, 0 for THEN
        // Stored as 0 or 1 so that it compares directly with an equation's `alternative`: a true
        // condition gives 0, which matches the THEN half, and a false one gives 1, which matches
        // the ELSE half.
        for (const ztv::Condition& c : programs_.conditions) picked.push_back(ztv::Evaluate(c.program) != 0 ? 0 : 1);
        // Conditions and pairs are matched by position alone. This relies on one condition per
        // pair, in the order the pairs appear among the equations; otherwise picked[pair] would
        // belong to another pair or lie past the end.
        size_t pair = 0;
        for (size_t k = 0; k < programs_.equations.size(); ++k) {
            const ztv::Equation& e = programs_.equations[k];
            // A THEN equation carries no mark of its own; it is known by the equation after it
            // being an alternative. The bound check comes first so that the last equation does not
            // look past the end.
            const bool conditional = k + 1 < programs_.equations.size() && programs_.equations[k + 1].alternative;
            if (conditional || e.alternative) {
                // With water present picked[pair] is 0, so QX_Eqn4 is checked and QX_Eqn5 skipped;
                // without water it is the other way round.
                const bool inForce = e.alternative == picked[pair];
                // The index moves on only at the ELSE half, after both halves have been compared
                // with the same condition. It must also move before the skip below, or an ELSE not
                // in force would leave the next pair on the old condition.
                if (e.alternative) ++pair;
                if (!inForce) continue;
            }
            const double r = ztv::Residual(e);
            // Written as a negated "within tolerance" so that a NaN residual, for which every
            // comparison is false, counts as upset. The tolerance is absolute up to a scale of 1
            // and relative above it: a largest concentration of 1e5 allows a residual of 1e-4.
            if (!(std::fabs(r) <= 1e-9 * std::max(1.0, scale_))) out.push_back(e.name);
        }
        return out;
    }

    // Declared ahead of the members attached to it, so it is destroyed after them.
    QX_Containable enclosing_;   // the stand-ins' holder, so that paths name them
    QX_INTEGERPARAMETER icfg_{true};
    QX_INTEGERSET one_;
    Models models_;
    QX_PRESSURE p_{true};
    QX_TEMPERATURE t_{true};
    // What the latest Make registered. A conditional pair adds one to it although it shows as two
    // entries in programs_.
    int count_ = 0;
    // The largest concentration of the state being checked. Tests that call Upset reset it for
    // each case, so that a large pressure from one basis does not loosen the tolerance of the
    // next.
    double scale_ = 1.0;
    ztv::Programs programs_;
};

TEST_F(Concentration, MembersAndAssignments) {
    // Clears what was logged earlier, so the registrations read below are those of the one model
    // built next.
    ztv::ClearLog();
    Make<QX_MF2CONC>("MF2CONC");
    std::vector<std::string> names;
    // Takes the text between the first and second bars of a record, which is the member's name;
    // the description and the remaining fields follow it.
    for (const std::string& r : testing_support::Registrations()) names.push_back(r.substr(r.find('|') + 1, r.find('|', r.find('|') + 1) - r.find('|') - 1));
    EXPECT_THAT(names, ElementsAre("ComponentList", "BAR_TO_N_M2", "KMOLE_TO_MOLE", "WATERID", "ICFG", "IRXNCFGMODEL", "P",
                                   "T", "P_REF", "PHASE", "CBASIS", "Z", "CONC", "RHO", "MW", "FUGA_COEFF_VAP",
                                   "FUGA_COEFF_LIQ", "GAMMA"));
    // Positions 3, 9 and 10 are those of WATERID, PHASE and CBASIS in the list above, so a member
    // inserted before them shifts these checks too.
    EXPECT_THAT(testing_support::Registrations()[3], ::testing::EndsWith("|WATERID|Water component ID|0|-"));
    EXPECT_THAT(testing_support::Registrations()[9], ::testing::EndsWith("|PHASE|Phase of Conc|0|-"));
    EXPECT_THAT(testing_support::Registrations()[10], ::testing::EndsWith("|CBASIS|Concentration basis used in Conc|0|-"));

    QX_MF2CONC& m = Make(Dry(), "Mole fraction", "Vapor");
    // The two FUGA_COEFF_VAP entries share the number 5 and the two FUGA_COEFF_LIQ entries the
    // number 6: an assignment over the component list is logged once per component, in list order.
    EXPECT_THAT(testing_support::Assignments(),
                ElementsAre("BAR_TO_N_M2.VALUE=1e+05@1", "KMOLE_TO_MOLE.VALUE=1000.0@2", "WATERID.VALUE=\"Water\"@3",
                            ::testing::EndsWith("P_REF.VALUE=1.01325@4"),
                            ::testing::EndsWith("FUGA_COEFF_VAP(\"BENZENE\").UPPER=1e+06@5"),
                            ::testing::EndsWith("FUGA_COEFF_VAP(\"ETHANOL\").UPPER=1e+06@5"),
                            ::testing::EndsWith("FUGA_COEFF_LIQ(\"BENZENE\").UPPER=1e+06@6"),
                            ::testing::EndsWith("FUGA_COEFF_LIQ(\"ETHANOL\").UPPER=1e+06@6")));
    EXPECT_EQ(m.P_REF.v(), 1.01325);
    EXPECT_EQ(m.FUGA_COEFF_VAP("ETHANOL").Upper(), 1000000.0);
    EXPECT_EQ(m.FUGA_COEFF_LIQ("BENZENE").Upper(), 1000000.0);
    // No logged assignment above sets this bound, unlike those of the fugacity coefficients, so it
    // is checked only here.
    EXPECT_EQ(m.GAMMA("BENZENE").Upper(), 30.0);
    EXPECT_STREQ(Global<QX_STRINGPARAMETER>("WATERID").v(), "Water");
}

TEST_F(Concentration, EquationsByBasis) {
    // One equation for each of the three components of Liquid(), all in group 1.
    auto each = [](const std::string& name) { return std::vector<std::string>(3, name + " 1"); };
    // The halves alternate, THEN then ELSE for each component, rather than three THENs followed by
    // three ELSEs. Upset depends on the same adjacency to recognise a pair.
    auto pairs = [](const std::string& then, const std::string& otherwise) {
        std::vector<std::string> out;
        for (int c = 0; c < 3; ++c) {
            out.push_back(then + " 1");
            out.push_back("else " + otherwise + " 1");
        }
        return out;
    };
    // The call's outputs come first, one per component and all with the same site, and the
    // concentration equations that use them follow.
    auto call = [](const std::string& name, int site, std::vector<std::string> then) {
        std::vector<std::string> out(3, name + " 1 " + std::to_string(site));
        out.insert(out.end(), then.begin(), then.end());
        return out;
    };
    struct Case {
        const char* basis;
        const char* phase;
        const Mixture* mixture;
        std::vector<std::string> equations;
        const char* condition;
    };
    // Case does not matter in the basis or phase: "MASS FRACTION" and "molarity" are recognised,
    // and "vapor" and "VAPOR" both pick the vapour equations. Blanks do: "Molarity " with its
    // trailing space matches no basis and writes nothing. For fugacity, "Liquid1" gets the liquid
    // equations without being exactly "Liquid". Over Dry() both molal bases write nothing, not
    // even the activity call.
    const Case cases[] = {
        {"Mole fraction", "Vapor", &Liquid(), each("QX_Eqn1"), nullptr},
        {"MASS FRACTION", "Vapor", &Liquid(), each("QX_Eqn2"), nullptr},
        {"molarity", "Liquid", &Liquid(), each("QX_Eqn3"), nullptr},
        {"Molarity ", "Liquid", &Liquid(), {}, nullptr},
        {"Molality", "Liquid", &Liquid(), pairs("QX_Eqn4", "QX_Eqn5"), "QX_If5"},
        {"Molality", "Liquid", &Dry(), {}, nullptr},
        {"Partial pressure", "Vapor", &Liquid(), each("QX_Eqn6"), nullptr},
        {"Mass concentration", "Liquid", &Liquid(), each("QX_Eqn7"), nullptr},
        {"Mole gamma", "Liquid", &Liquid(), call("QX_Eqn8", 178714384, each("QX_Eqn9")), nullptr},
        {"Molal gamma", "Liquid", &Liquid(), call("QX_Eqn10", 178714496, pairs("QX_Eqn11", "QX_Eqn12")), "QX_If10"},
        {"Molal gamma", "Liquid", &Dry(), {}, nullptr},
        {"Fugacity", "vapor", &Liquid(), call("QX_Eqn13", 178714160, each("QX_Eqn14")), nullptr},
        {"Fugacity", "Liquid1", &Liquid(), call("QX_Eqn15", 178712816, each("QX_Eqn16")), nullptr},
        {"Activity", "VAPOR", &Liquid(), call("QX_Eqn17", 178712032, each("QX_Eqn18")), nullptr},
        {"Activity", "", &Liquid(), call("QX_Eqn19", 178713824, each("QX_Eqn20")), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.basis) + " / " + c.phase + " / " + std::to_string(c.mixture->size()));
        QX_MF2CONC& m = Make(*c.mixture, c.basis, c.phase);
        EXPECT_THAT(Names(), ElementsAreArray(c.equations));
        // A pair counts once.
        const int pairsWritten = c.condition ? 3 : 0;
        // Molality lists six entries, less three gives 3. Molal gamma lists nine, three from the
        // call and six in pairs, less three gives 6. Mole gamma has no pairs, so all six of its
        // entries count.
        EXPECT_EQ(count_, int(c.equations.size()) - pairsWritten);
        EXPECT_EQ(m.localEqnCount, count_);
        if (!c.condition) {
            EXPECT_THAT(programs_.conditions, IsEmpty());
            continue;
        }
        // One condition per component, although all three ask the same question: whether the
        // water's fraction, not the component's own, is above zero.
        ASSERT_EQ(programs_.conditions.size(), 3u);
        for (const ztv::Condition& k : programs_.conditions) {
            EXPECT_EQ(k.name, c.condition);
            EXPECT_EQ(k.depth, 1);
            EXPECT_EQ(ztv::PrefixText(k.program), "Greater Z(\"Water\") 0");
        }
    }
}

// Exact programs of the bases that read members of other models.
TEST_F(Concentration, ProgramsOfTheMolalityAndPressureBases) {
    // The programs are compared as prefix text, so the grouping and order of the factors count as
    // well as the value. Two products that are numerically equal but bracketed differently do not
    // match.
    struct Case {
        const char* basis;
        const char* phase;
        const char* first;   // the program of the first equation after any procedure equations
    };
    // The first such equation is water's, so in the molal rows Z("Water") appears twice in
    // different roles: in the numerator as the component's own fraction, in the denominator as the
    // solvent's. Read out, Molality is CONC - (Z * KMOLE_TO_MOLE) / (Z * MWS). Vapour fugacity is
    // grouped as (coefficient * P) * (Z * BAR_TO_N_M2), the liquid one as (coefficient * Z) * (P *
    // BAR_TO_N_M2).
    const Case cases[] = {
        {"Mass fraction", "Vapor", "Subtract CONC(\"Water\") Divide Multiply Z(\"Water\") IRXNCFGMODEL(1).MWS(\"Water\") MW"},
        {"Molality", "Liquid",
         "Subtract CONC(\"Water\") Divide Multiply Z(\"Water\") KMOLE_TO_MOLE Multiply Z(\"Water\") IRXNCFGMODEL(1).MWS(\"Water\")"},
        {"Partial pressure", "Vapor", "Subtract CONC(\"Water\") Multiply Multiply Z(\"Water\") P BAR_TO_N_M2"},
        {"Mass concentration", "Liquid", "Subtract CONC(\"Water\") Multiply Multiply Z(\"Water\") RHO IRXNCFGMODEL(1).MWS(\"Water\")"},
        {"Molal gamma", "Liquid",
         "Subtract CONC(\"Water\") Divide Multiply GAMMA(\"Water\") Multiply Z(\"Water\") KMOLE_TO_MOLE Multiply "
         "Z(\"Water\") IRXNCFGMODEL(1).MWS(\"Water\")"},
        {"Fugacity", "Vapor",
         "Subtract CONC(\"Water\") Multiply Multiply FUGA_COEFF_VAP(\"Water\") P Multiply Z(\"Water\") BAR_TO_N_M2"},
        {"Fugacity", "Liquid",
         "Subtract CONC(\"Water\") Multiply Multiply FUGA_COEFF_LIQ(\"Water\") Z(\"Water\") Multiply P BAR_TO_N_M2"},
        {"Activity", "Vapor", "Subtract CONC(\"Water\") Divide Multiply Multiply FUGA_COEFF_VAP(\"Water\") P Z(\"Water\") P_REF"},
        {"Activity", "Liquid", "Subtract CONC(\"Water\") Divide Multiply Multiply FUGA_COEFF_LIQ(\"Water\") Z(\"Water\") P P_REF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.basis) + " / " + c.phase);
        Make(Liquid(), c.basis, c.phase);
        std::string text;
        // Procedure equations stand first for the gamma, fugacity and activity bases and are
        // passed over; the loop stops at the first ordinary equation, so later components are not
        // compared.
        for (const ztv::Equation& e : programs_.equations)
            if (!e.procedure) {
                text = ztv::PrefixText(e.program);
                break;
            }
        EXPECT_EQ(text, c.first);
    }
}

// The hand state: a liquid at 60 C and 2 bar; every concentration worked out from its definition.
TEST_F(Concentration, EachBasisAgainstItsHandValue) {
    const double t = 60.0, p = 2.0, rho = 30.0;
    const Fractions z = {0.5, 0.2, 0.3};
    const Fractions lnGamma = properties_test::LnGammas(z, t, Liquid());
    double mw = 0.0;
    for (size_t k = 0; k < z.size(); ++k) mw += z[k] * Liquid()[k].mw;
    // Water's mass per kmol of liquid: 0.5 times a molar weight near 18 is about 9.0 kg. Benzene's
    // molality is then 1000 * 0.2 / 9.0, about 22.2.
    const double waterMass = z[0] * Liquid()[0].mw;
    // The liquid's fugacity per x gamma, Psat phi^sat, and the vapour's coefficients: the real gas's.
    const Fractions phiL = properties_test::LiquidPhis(z, t, p, Liquid()), phiV = properties_test::VapourPhis(z, t, p, Liquid());
    struct Case {
        const char* basis;
        const char* phase;
        // A plain function pointer, which the lambdas below convert to only because they capture
        // nothing. Whatever a formula needs must therefore come in as an argument.
        double (*conc)(double z, double gamma, double fl, double mw, double mix, double rho, double p, double water, double phi);
    };
    // For water at z = 0.5 the table gives a molarity of 0.5 * 30 = 15 and a partial pressure of
    // 0.5 * 2 * 1e5 = 1e5. The liquid activity starts from a fugacity in pascal, so it is divided
    // by 1e5 to return to bar and then by the reference pressure 1.01325.
    const Case cases[] = {
        {"Mole fraction", "Vapor", [](double z, double, double, double, double, double, double, double, double) { return z; }},
        {"Mass fraction", "Vapor", [](double z, double, double, double mw, double mix, double, double, double, double) { return z * mw / mix; }},
        {"Molarity", "Liquid", [](double z, double, double, double, double, double rho, double, double, double) { return z * rho; }},
        {"Molality", "Liquid", [](double z, double, double, double, double, double, double, double w, double) { return 1000 * z / w; }},
        {"Partial pressure", "Vapor", [](double z, double, double, double, double, double, double p, double, double) { return z * p * 1e5; }},
        {"Mass concentration", "Liquid", [](double z, double, double, double mw, double, double rho, double, double, double) { return z * rho * mw; }},
        {"Mole gamma", "Liquid", [](double z, double g, double, double, double, double, double, double, double) { return z * g; }},
        {"Molal gamma", "Liquid", [](double z, double g, double, double, double, double, double, double w, double) { return g * 1000 * z / w; }},
        {"Fugacity", "Vapor", [](double z, double, double, double, double, double, double p, double, double phi) { return z * phi * p * 1e5; }},
        {"Fugacity", "Liquid", [](double z, double g, double fl, double, double, double, double, double, double) { return z * g * fl; }},
        {"Activity", "Vapor", [](double z, double, double, double, double, double, double p, double, double phi) { return z * phi * p / 1.01325; }},
        {"Activity", "Liquid", [](double z, double g, double fl, double, double, double, double, double, double) { return z * g * fl / 1e5 / 1.01325; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.basis) + " / " + c.phase);
        QX_MF2CONC& m = Make(Liquid(), c.basis, c.phase);
        t_.SetCurrentValue(t);
        p_.SetCurrentValue(p);
        m.RHO.SetCurrentValue(rho);
        m.MW.SetCurrentValue(mw);
        // Starting from zero makes the scale this case's largest concentration. Upset puts its own
        // floor of 1 under it, so small mole fractions are still held to 1e-9.
        scale_ = 0.0;
        for (size_t k = 0; k < z.size(); ++k) {
            const char* name = Liquid()[k].name;
            // Here fl is the liquid's fugacity with z and gamma divided out. The liquid rows
            // multiply gamma back in, so their hand value comes to z * phiL * p * 1e5, the same
            // product the equation forms from FUGA_COEFF_LIQ.
            const double gamma = std::exp(lnGamma[k]), fl = phiL[k] * p * 1e5 / gamma;
            m.Z(name).SetCurrentValue(z[k]);
            m.GAMMA(name).SetCurrentValue(gamma);
            m.FUGA_COEFF_VAP(name).SetCurrentValue(phiV[k]);
            m.FUGA_COEFF_LIQ(name).SetCurrentValue(phiL[k]);
            const double conc = c.conc(z[k], gamma, fl, Liquid()[k].mw, mw, rho, p, waterMass, phiV[k]);
            m.CONC(name).SetCurrentValue(conc);
            scale_ = std::max(scale_, conc);
        }
        EXPECT_THAT(Upset(), IsEmpty());
        const double was = m.CONC("BENZENE").v();
        // Shows that the empty result above is not vacuous. A component's CONC stands only in its
        // own equation, so a shift of 0.1 percent must upset exactly one.
        m.CONC("BENZENE").SetCurrentValue(was * 1.001);
        EXPECT_EQ(Upset().size(), 1u);
        // Restored first, or benzene's equation would be counted again in the check on gamma.
        m.CONC("BENZENE").SetCurrentValue(was);
        // A procedure's output off the routine's value upsets its own equation.
        if (std::string(c.basis).find("gamma") != std::string::npos) {
            m.GAMMA("ETHANOL").SetCurrentValue(m.GAMMA("ETHANOL").v() * 1.001);
            // Two equations read ethanol's gamma: the one tying it to the routine's output and
            // ethanol's concentration equation, which multiplies by it.
            EXPECT_EQ(Upset().size(), 2u);
        }
    }
}

// Without water in the phase the molality bases fall back to molarity and the mole-fraction activity.
TEST_F(Concentration, MolalityFallsBackWithoutWater) {
    // The gammas are chosen freely rather than taken from the regular solution, so the activity
    // call's own equations would not hold here; only the ELSE halves are checked.
    const Fractions z = {0.0, 0.4, 0.6}, gamma = {1.5, 1.2, 1.1};
    const double rho = 12.0;
    for (const char* basis : {"Molality", "Molal gamma"}) {
        SCOPED_TRACE(basis);
        const bool activity = std::string(basis) == "Molal gamma";
        QX_MF2CONC& m = Make(Liquid(), basis, "Liquid");
        m.RHO.SetCurrentValue(rho);
        for (size_t k = 0; k < z.size(); ++k) {
            m.Z(Liquid()[k].name).SetCurrentValue(z[k]);
            m.GAMMA(Liquid()[k].name).SetCurrentValue(gamma[k]);
            // For benzene this is 0.4 * 12 = 4.8 under Molality, and 0.4 * 1.2 = 0.48 under Molal
            // gamma, whose fall-back does not involve the density.
            m.CONC(Liquid()[k].name).SetCurrentValue(activity ? z[k] * gamma[k] : z[k] * rho);
        }
        for (const ztv::Condition& k : programs_.conditions) EXPECT_EQ(ztv::Evaluate(k.program), 0.0);
        // The THEN halves are left out because their denominator, the water's fraction times its
        // molar weight, is zero in this state.
        for (const ztv::Equation& e : programs_.equations)
            if (e.alternative) {
                EXPECT_NEAR(ztv::Residual(e), 0.0, 1e-12) << e.name;
            }
        // No pass is run again. The choice between the halves is made when the condition is
        // evaluated, so raising water from 0 to 0.1 switches every pair within the programs
        // already written.
        m.Z("Water").SetCurrentValue(0.1);
        for (const ztv::Condition& k : programs_.conditions) EXPECT_EQ(ztv::Evaluate(k.program), 1.0);
    }
}

// Without the water in the list the molal bases write no equation and call nothing, and so read
// nothing: with P, T, the configuration model and the unit globals unlinked both passes succeed.
TEST_F(Concentration, MolalBasesWithoutWaterReadNothing) {
    for (const char* basis : {"Molality", "Molal gamma"}) {
        SCOPED_TRACE(basis);
        // The model is built and driven with its links in place. They are cut afterwards and the
        // equations run a second time, so the checks below concern that second run alone.
        QX_MF2CONC& m = Make(Dry(), basis, "Liquid");
        for (QX_ExternalBase* link : std::initializer_list<QX_ExternalBase*>{&m.P, &m.T, &m.ICFG, &m.IRXNCFGMODEL})
            link->HostLink(nullptr);
        for (QX_GlobalBase* global : std::initializer_list<QX_GlobalBase*>{&m.KMOLE_TO_MOLE, &m.BAR_TO_N_M2})
            global->HostLink(nullptr);
        ztv::ClearLog();
        const testing_support::Pass pass = testing_support::RunEquations(m);
        EXPECT_THAT(pass.problems, IsEmpty());
        EXPECT_EQ(pass.registered, 0);
        EXPECT_EQ(m.localEqnCount, 0);
        EXPECT_THAT(ztv::ReadPrograms(m.HostEquations()).equations, IsEmpty());
        EXPECT_STREQ(TesselLastError(), "");
    }
}

// The water is the list's component whatever the case the list and WATERID spell it in: over
// WATER, ETHANOL and PROPANE the three pairs stand under "QX_If5" (after the activity call, under
// "QX_If10") and read Z("WATER"); at a liquid worked out here every pair's THEN equation, the one in
// force, holds at 1000 z / (z_w MW_w), and a concentration off it upsets its own equation alone.
TEST_F(Concentration, MolalityFindsTheWaterWhateverItsCase) {
    const Mixture listed = {properties_test::VolatileTable()[0], properties_test::VolatileTable()[9], properties_test::kPropane};
    // The components are taken by position from a shared table. These assertions stop the test if
    // the positions come to hold something else, before any expectation is built on the wrong
    // component.
    ASSERT_STREQ(listed[0].name, "WATER");
    ASSERT_STREQ(listed[1].name, "ETHANOL");
    const double t = 40.0, p = 1.5;
    const Fractions z = {0.7, 0.2, 0.1};
    const Fractions lnGamma = properties_test::LnGammas(z, t, listed);
    const double waterMass = z[0] * listed[0].mw;   // kg of water per kmol of liquid
    for (const char* waterId : {"Water", "WATER", "wAtEr"})
        for (const char* basis : {"Molality", "Molal gamma"}) {
            SCOPED_TRACE(std::string(basis) + " / WATERID " + waterId);
            const bool activity = std::string(basis) == "Molal gamma";
            QX_MF2CONC& m = Make(listed, basis, "Liquid");
            Fix(Global<QX_STRINGPARAMETER>("WATERID"), waterId);
            // Make has already driven the model and run its equations with the earlier WATERID, so
            // the drive, the pass and the reading of programs_ are all repeated for the new
            // spelling.
            ASSERT_EQ(Drive(m), 0);
            ztv::ClearLog();
            const testing_support::Pass pass = testing_support::RunEquations(m);
            EXPECT_THAT(pass.problems, IsEmpty());
            programs_ = ztv::ReadPrograms(m.HostEquations());
            std::vector<std::string> expected;
            if (activity) expected.assign(3, "QX_Eqn10 1 178714496");
            for (int c = 0; c < 3; ++c) {
                expected.push_back(activity ? "QX_Eqn11 1" : "QX_Eqn4 1");
                expected.push_back(activity ? "else QX_Eqn12 1" : "else QX_Eqn5 1");
            }
            EXPECT_THAT(Names(), ElementsAreArray(expected));
            EXPECT_EQ(m.localEqnCount, activity ? 6 : 3);
            ASSERT_EQ(programs_.conditions.size(), 3u);
            for (const ztv::Condition& k : programs_.conditions) {
                EXPECT_EQ(k.name, activity ? "QX_If10" : "QX_If5");
                // The name in the program is the list's spelling, whichever of the three WATERID
                // holds, because the equations must address an element that exists in Z.
                EXPECT_EQ(ztv::PrefixText(k.program), "Greater Z(\"WATER\") 0");
            }

            t_.SetCurrentValue(t);
            p_.SetCurrentValue(p);
            // Only the molarity fall-back reads the density, and with water at 0.7 that half is
            // not in force, so this value does not enter the expected concentrations.
            m.RHO.SetCurrentValue(25.0);
            scale_ = 0.0;
            for (size_t k = 0; k < listed.size(); ++k) {
                const double gamma = std::exp(lnGamma[k]);
                // The water's mass is 0.7 times about 18, or 12.6, so ethanol's molality is 1000 *
                // 0.2 / 12.6, about 15.9. Molal gamma multiplies that by the component's gamma.
                const double conc = (activity ? gamma : 1.0) * 1000.0 * z[k] / waterMass;
                m.Z(listed[k].name).SetCurrentValue(z[k]);
                m.GAMMA(listed[k].name).SetCurrentValue(gamma);
                m.CONC(listed[k].name).SetCurrentValue(conc);
                scale_ = std::max(scale_, conc);
            }
            for (const ztv::Condition& k : programs_.conditions) EXPECT_EQ(ztv::Evaluate(k.program), 1.0);
            EXPECT_THAT(Upset(), IsEmpty());
            const double was = m.CONC("PROPANE").v();
            m.CONC("PROPANE").SetCurrentValue(was * 1.001);
            // The name is that of the THEN half, and it appears once: the ELSE half of propane's
            // pair is off as well but is skipped as not in force.
            EXPECT_THAT(Upset(), ElementsAre(activity ? "QX_Eqn11" : "QX_Eqn4"));
        }
}

// A molar weight the configuration model lacks, or a configuration model ICFG does not name: a basis
// reading them refuses both passes, naming it, and registers nothing; a basis reading none writes on.
TEST_F(Concentration, MissingMolarWeightsAreRefusedByName) {
    // Water and ethanol have weights and benzene has none, which separates the bases that need
    // every component's weight from those that need only the water's.
    const Mixture weighed = {properties_test::kWater, properties_test::kMixture[2]};
    struct Case {
        const char* basis;
        const char* icfg;
        const char* missing;   // null: written, with `equations`
        std::vector<std::string> equations;
    };
    // Molality is written despite benzene's missing weight because its equations read the MWS of
    // water alone. With ICFG at 2 the water's weight cannot be reached either, so Molal gamma is
    // refused, while Molarity uses only Z and RHO and does not notice.
    const Case cases[] = {
        {"Mass fraction", "1", "IRXNCFGMODEL(1).MWS has no element \"BENZENE\"", {}},
        {"Mass concentration", "1", "IRXNCFGMODEL(1).MWS has no element \"BENZENE\"", {}},
        {"Molality", "1", nullptr, {"QX_Eqn4 1", "else QX_Eqn5 1", "QX_Eqn4 1", "else QX_Eqn5 1", "QX_Eqn4 1", "else QX_Eqn5 1"}},
        {"Mass fraction", "2", "IRXNCFGMODEL has no element 2", {}},
        {"Molal gamma", "2", "IRXNCFGMODEL has no element 2", {}},
        {"Molarity", "2", nullptr, {"QX_Eqn3 1", "QX_Eqn3 1", "QX_Eqn3 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.basis) + " ICFG " + c.icfg);
        Make(Liquid(), c.basis, "Liquid", &weighed);
        icfg_.SetFromText(QX_AttributeKind::Value, c.icfg);
        QX_MF2CONC& m = *dynamic_cast<QX_MF2CONC*>(made_.back());
        if (c.missing) {
            EXPECT_THAT(testing_support::Refusal(m, tessel::ports::kUnresolvedReference, "MF2CONC", c.missing), IsEmpty());
            continue;
        }
        ztv::ClearLog();
        const testing_support::Pass pass = testing_support::RunEquations(m);
        EXPECT_THAT(pass.problems, IsEmpty());
        programs_ = ztv::ReadPrograms(m.HostEquations());
        EXPECT_THAT(Names(), ElementsAreArray(c.equations));
    }
}

// A reference or global a basis reads and the host has not linked: both passes refuse, naming it; a
// basis that reads none of them writes on.
TEST_F(Concentration, UnlinkedReferencesABasisReadsAreRefusedByName) {
    struct Case {
        const char* basis;
        const char* unlinked;   // the member left without its link
        const char* phase;
        bool refused;
    };
    // Some of these reads do not show in the concentration equations. Vapour activity has no T in
    // its equation and Mole gamma no P; both are needed by the procedure call that precedes it.
    // Liquid activity divides P by P_REF without converting units, so it is written without
    // BAR_TO_N_M2, whereas liquid fugacity is refused.
    const Case cases[] = {
        {"Partial pressure", "P", "Vapor", true},     {"Partial pressure", "BAR_TO_N_M2", "Vapor", true},
        {"Fugacity", "BAR_TO_N_M2", "Liquid", true},  {"Activity", "T", "Vapor", true},
        {"Mole gamma", "P", "Liquid", true},          {"Molality", "KMOLE_TO_MOLE", "Liquid", true},
        {"Molal gamma", "WATERID", "Liquid", true},   {"Activity", "BAR_TO_N_M2", "Liquid", false},
        {"Molarity", "P", "Liquid", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.basis) + " without " + c.unlinked);
        QX_MF2CONC& m = Make(Liquid(), c.basis, c.phase);
        const std::string name = c.unlinked;
        // Each row's text picks one of these five branches. A new row naming another member needs
        // a branch of its own, or its link stays in place and nothing is refused.
        if (name == "P") m.P.HostLink(nullptr);
        if (name == "T") m.T.HostLink(nullptr);
        if (name == "BAR_TO_N_M2") m.BAR_TO_N_M2.HostLink(nullptr);
        if (name == "KMOLE_TO_MOLE") m.KMOLE_TO_MOLE.HostLink(nullptr);
        if (name == "WATERID") m.WATERID.HostLink(nullptr);
        if (c.refused) {
            EXPECT_THAT(testing_support::Refusal(m, tessel::ports::kUnresolvedReference, "MF2CONC", name + " is not linked"),
                        IsEmpty());
            continue;
        }
        ztv::ClearLog();
        const testing_support::Pass pass = testing_support::RunEquations(m);
        EXPECT_THAT(pass.problems, IsEmpty());
        // At least one equation for each of the three components: Molarity registers just those,
        // and liquid activity adds the outputs of its call.
        EXPECT_GE(pass.registered, 3);
    }
}

}  // namespace

namespace {

// No block for the activity call's procedure object: the pass ends with the host's out-of-memory
// status, the per-component equations still written.
TEST_F(Concentration, MissingProcedureObjectIsANegativeStatus) {
    QX_MF2CONC& m = Make(Liquid(), "Mole gamma", "Liquid");
    // The group counter is a static member, shared by all models and already advanced by Make's
    // pass, so it is put back before set-up is run directly.
    QX_ModelType::m_stLastGroup = 0;
    // Six with memory available: three outputs of the activity call and three concentration
    // equations.
    ASSERT_EQ(ztv::RunSetUpEquations(m), 6);
    EXPECT_EQ(PatternStatusOutOfMemory(m, 64), ztv::kHostOutOfMemory);
    std::vector<std::string> names;
    for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations) names.push_back(e.name);
    // The call's three QX_Eqn8 entries, present for this basis when the call succeeds, are absent,
    // while the QX_Eqn9 equations that read gamma remain.
    EXPECT_THAT(names, ElementsAre("QX_Eqn9", "QX_Eqn9", "QX_Eqn9"));
}

}  // namespace
