// The records a reaction configuration holds: identities and derivation, registration orders, the
// defaults each assigns, the adsorption terms following their count, the equilibrium constant
// following the concentration-product option, the custom flags as an OR over the variables, and
// the pressure-unit factors of a GLHHW class.
#include "fixture.h"

using namespace reactions_test;
using ports_test::AssignmentsTo;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Makes reaction records by type name, runs each through the host's passes with Drive, and
// compares the values, bounds and set members that result. Inputs are fixed in a callback handed
// to Drive, so that the record's own assignments respond to them. Several tests also read the
// host's log, which the tests share: an entry such as "AR.SPEC=spec:4@18" gives the target, the
// value and the ordinal of the assignment. The expected lists hold just the latest record's
// entries, so AssignmentsTo has to be read before another record is driven.
class Records : public ReactionTest {};

TEST_F(Records, IdentitiesDeriveThroughTheAttributeBaseAndNoneWritesEquations) {
    struct Case {
        const char* name;
        // The expected answer when the record is asked about ZELRXNATTRDEF, which is true for that
        // type itself as well as for those built on it.
        bool attribute;   // derives from the reaction attribute base
    };
    const Case cases[] = {
        {"ZELRXNATTRDEF", true},    {"RXNCLSDEFSTRUCT", true},  {"GLHHWCLSPARAM", true},   {"ZELCLSPARAMUNION", true},
        {"ZELRXNPARAMUNION", true}, {"ZELRXNBASECFG", true},    {"ZELRXNCFG", true},       {"CSTOICHPARAM", false},
        {"POWERLAWRXNPARAM", false}, {"GLHHWRXNPARAM", false},  {"LHHWRXNPARAM", false},   {"ADSPARAM", false},
        {"EQUILRXNPARAM", false},   {"EQUILCLSPARAM", false},   {"CUSTOMRXNPARAM", false}, {"CUSTOMVARSTRUCT", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& s = Make<QX_ModelType>(c.name);
        EXPECT_EQ(s.QX_DefaultDESCRIPTION(), "Structure " + std::string(c.name) + "\tV12");
        // The name is given here with other letter case than the description, so the lookup has to
        // ignore case; the tab before the version stays part of the name.
        EXPECT_TRUE(s.ContainerDerivesFrom(("STRUCTURE " + std::string(c.name) + "\tv12").c_str()));
        EXPECT_EQ(s.ContainerDerivesFrom("structure zelrxnattrdef\tV12"), c.attribute);
        // A null name must be answered with false, not dereferenced.
        EXPECT_FALSE(s.ContainerDerivesFrom(nullptr));
        EXPECT_EQ(Drive(s), 0);
        // These records only hold data: a run over their equations has to register none, write
        // none and give the checker nothing to report.
        const testing_support::Pass pass = testing_support::RunEquations(s);
        EXPECT_THAT(pass.problems, IsEmpty());
        EXPECT_EQ(pass.registered, 0);
        EXPECT_EQ(pass.written, 0);
    }
    auto& base = Make<QX_ZELRXNATTRDEF>("ZELRXNATTRDEF");
    // Derivation runs one way: RXNCLSDEFSTRUCT answers true for the base in the table above, while
    // the base must answer false for RXNCLSDEFSTRUCT.
    EXPECT_FALSE(base.ContainerDerivesFrom("Structure RXNCLSDEFSTRUCT\tV12"));
    auto& kinetic = Make<QX_RXNCLSDEFSTRUCT>("RXNCLSDEFSTRUCT");
    Drive(kinetic);
    EXPECT_STREQ(kinetic.RXNCLASS.v(), "PowerLaw");
}

TEST_F(Records, IndexSetsRegisterJustBeforeTheirArrays) {
    // Emptied before Make because registration happens while the record is constructed; entries
    // left from earlier would shift the list and the index used below.
    ztv::ClearLog();
    Make<QX_LHHWRXNPARAM>("LHHWRXNPARAM");
    std::vector<std::string> names;
    // Cuts the name out from between the first two bars. In "|NADSTERM|Number..." the second bar
    // is at position 9, so 9 - 1 = 8 characters are taken from position 1.
    for (const std::string& r : testing_support::Registrations()) names.push_back(r.substr(1, r.find('|', 1) - 1));
    // The order is part of the expectation: ADSTERMSET and QX_KADSCOEF_SET2 come directly before
    // KADSCOEF, the array they index.
    EXPECT_THAT(names, ElementsAre("ComponentList", "NADSTERM", "ADSTERMSET", "QX_KADSCOEF_SET2", "KADSCOEF", "ADS_POWER",
                                   "ADSPARAM", "AF", "BF", "CF", "DF", "AR", "BR", "CR", "DR"));
    EXPECT_THAT(testing_support::Registrations()[1], "|NADSTERM|Number of term in the Adsoprtion expression|0|-");
}

TEST_F(Records, DrivingForceCoefficientsStartAtZeroButTheReverseConstantsFirst) {
    for (const char* name : {"POWERLAWRXNPARAM", "GLHHWRXNPARAM", "LHHWRXNPARAM"}) {
        SCOPED_TRACE(name);
        auto& r = Make<QX_ModelType>(name);
        Drive(r);
        for (const char* c : {"AF", "BF", "CF", "DF", "AR", "BR", "CR", "DR"}) {
            // The cast gives null both when the member is absent and when it is of another kind;
            // the assertion after it ends the test before the pointer is used.
            auto* v = dynamic_cast<QX_REALVARIABLE*>(Child(r, c));
            ASSERT_NE(v, nullptr) << c;
            // AR is the one exception among the eight coefficients, at -10; the specification and
            // the bounds are the same for all of them.
            EXPECT_EQ(v->v(), std::string(c) == "AR" ? -10.0 : 0.0) << c;
            EXPECT_EQ(v->Spec(), 4) << c;
            EXPECT_EQ(v->Lower(), -1e15) << c;
            EXPECT_EQ(v->Upper(), 1e15) << c;
        }
    }
    // Driven afresh because the loop ended on LHHWRXNPARAM, and the ordinals 17 to 20 expected
    // here are those of the power-law record.
    auto& p = Make<QX_POWERLAWRXNPARAM>("POWERLAWRXNPARAM");
    Drive(p);
    EXPECT_THAT(AssignmentsTo("AR"), ElementsAre("AR.VALUE=-10.0@17", "AR.SPEC=spec:4@18", "AR.LOWER=-1e+15@19",
                                                 "AR.UPPER=1e+15@20"));
}

TEST_F(Records, AdsorptionTermsFollowTheirCount) {
    auto& r = Make<QX_LHHWRXNPARAM>("LHHWRXNPARAM");
    Drive(r);
    EXPECT_EQ(r.NADSTERM.v(), 1);
    // Each term takes four coefficients, so the default count of 1 gives a set of #1 to #4 and
    // four elements in KADSCOEF.
    EXPECT_THAT(Members(r.QX_KADSCOEF_SET2.v()), ElementsAre("#1", "#2", "#3", "#4"));
    EXPECT_EQ(r.KADSCOEF.Count(), 4);
    EXPECT_EQ(r.ADS_POWER.Upper(), 5.0);

    auto& three = Make<QX_LHHWRXNPARAM>("LHHWRXNPARAM");
    Drive(three, [&] { Fix(three.NADSTERM, "3"); });
    EXPECT_THAT(Members(three.ADSTERMSET.v()), ElementsAre("#1", "#2", "#3"));
    // 3 terms with 4 coefficients each make 12, and (3, 4) below is the last of them, which shows
    // that the bounds reach the elements added by the larger count.
    EXPECT_EQ(three.KADSCOEF.Count(), 12);
    EXPECT_EQ(three.ADSPARAM.Count(), 3);
    EXPECT_EQ(three.KADSCOEF(3, 4).Lower(), -1e15);
    EXPECT_EQ(AssignmentsTo("QX_KADSCOEF_SET2").size(), 2u);   // once per pass

    auto& term = Make<QX_ADSPARAM>("ADSPARAM");
    // EXPONENT is indexed by the active components, so "A,D" gives two elements and makes the
    // lookup by "D" valid.
    Drive(term, [&] { Fix(term.ACTIVECOMPS, "A,D"); });
    EXPECT_EQ(term.EXPONENT.Count(), 2);
    EXPECT_EQ(term.EXPONENT("D").Lower(), -5.0);
    EXPECT_EQ(term.EXPONENT("D").Spec(), 4);
}

TEST_F(Records, EquilibriumConstantFollowsTheConcentrationProduct) {
    auto& c = Make<QX_EQUILCLSPARAM>("EQUILCLSPARAM");
    Drive(c);
    EXPECT_STREQ(c.USEDISTINCTSSRATEEQN.v(), "No");
    EXPECT_TRUE(c.USECONCPRODUCT.v());
    EXPECT_EQ(c.K.v(), 1000.0);
    EXPECT_EQ(c.K.Spec(), 4);
    auto& without = Make<QX_EQUILCLSPARAM>("EQUILCLSPARAM");
    Drive(without, [&] { Fix(without.USECONCPRODUCT, "false"); });
    EXPECT_EQ(without.K.v(), 100000.0);
    // With the option off both writes are logged, 1000 at ordinal 4 and then 100000 at ordinal 6,
    // so the result depends on the second one coming later.
    EXPECT_THAT(AssignmentsTo("K.VALUE"), ElementsAre("K.VALUE=1000.0@4", "K.VALUE=1e+05@6"));
}

TEST_F(Records, StoichiometricCoefficientsAreSpecifiedPerReaction) {
    auto& s = Make<QX_CSTOICHPARAM>("CSTOICHPARAM");
    Drive(s);
    // With no active reaction the array is empty, and the assignment over its elements leaves
    // nothing in the log.
    EXPECT_EQ(s.COEF.Count(), 0);
    EXPECT_THAT(AssignmentsTo("COEF"), IsEmpty());
    Drive(s, [&] { Fix(s.ACTIVERXN, "R1,R2,R3"); });
    EXPECT_EQ(s.COEF.Count(), 3);
    // All three entries carry ordinal 1, as a single assignment runs once for each active
    // reaction.
    EXPECT_THAT(AssignmentsTo("COEF"), ElementsAre("COEF(\"R1\").SPEC=spec:4@1", "COEF(\"R2\").SPEC=spec:4@1",
                                                   "COEF(\"R3\").SPEC=spec:4@1"));
}

// Each variable's kind and phase set flags; a flag ends true when any variable calls for it.
TEST_F(Records, CustomFlagsAreAnOrOverTheVariables) {
    struct Variable {
        const char* type;
        const char* phase;
    };
    struct Case {
        std::vector<Variable> variables;
        std::vector<std::string> flags;   // true, in member order
    };
    // A kind can call for a phase beyond the variable's own: "Partial Pressure" in "Liquid" sets
    // both LIQUIDPHASE and VAPORPHASE. The lower-case row shows that kinds and phases match
    // whatever their case, and the last row lists kinds that set no flag.
    const Case cases[] = {
        {{}, {}},
        {{{"Partial Pressure", "Liquid"}},
         {"CALCULATEPP", "MOLEFRACCOMPNEEDED", "LIQUIDPHASE", "VAPORPHASE"}},
        {{{"Fugacity", ""}, {"pH", ""}}, {"CALCULATEPHI", "CALCULATEPH", "MOLEFRACCOMPNEEDED"}},
        {{{"fugacity", "liquid2"}}, {"CALCULATEPHI", "MOLEFRACCOMPNEEDED", "L2PHASE"}},
        {{{"Time", "Liquid+Solid"}, {"Temperature", "Vapor"}, {"Catalyst Mass", "Liquid1"}},
         {"CATALYSTMASSNEEDED", "TIMENEEDED", "L1PHASE", "SLPHASE", "VAPORPHASE"}},
        {{{"Pressure", ""}, {"Concentration", ""}, {"Intermediate Variable", ""}, {"Reaction Parameter", ""}}, {}},
    };
    for (const Case& c : cases) {
        auto& p = Make<QX_CUSTOMRXNPARAM>("CUSTOMRXNPARAM");
        std::string names;
        // Three variables give "V0,V1,V2"; none gives an empty list, which is the first case.
        for (size_t i = 0; i < c.variables.size(); ++i) names += (i ? ",V" : "V") + std::to_string(i);
        Drive(p, [&] {
            Fix(p.VARNAMELIST, names.c_str());
            for (size_t i = 0; i < c.variables.size(); ++i)
                if (auto* v = static_cast<QX_CUSTOMVARSTRUCT*>(p.CUSTOMVARS.Find(("V" + std::to_string(i)).c_str()))) {
                    Fix(v->VARTYPE, c.variables[i].type);
                    Fix(v->VARPHASE, c.variables[i].phase);
                }
        });
        std::vector<std::string> set;
        // Collects every logical parameter that is true, in the order of the children, so a flag
        // raised without cause fails the comparison just as a missing one does.
        for (QX_Containable* child : p.HostChildren())
            if (auto* flag = dynamic_cast<QX_LOGICALPARAMETER*>(child); flag && flag->v()) set.push_back(flag->HostName());
        EXPECT_EQ(set, c.flags) << names;
    }
    // Removing the only variable that called for a flag clears it at the next run.
    auto& p = Make<QX_CUSTOMRXNPARAM>("CUSTOMRXNPARAM");
    Drive(p, [&] {
        Fix(p.VARNAMELIST, "T");
        if (auto* v = static_cast<QX_CUSTOMVARSTRUCT*>(p.CUSTOMVARS.Find("T"))) Fix(v->VARTYPE, "Time");
    });
    EXPECT_TRUE(p.TIMENEEDED.v());
    // The same record has to be driven again: in a new one the flag would be false from the start
    // and the check would prove nothing.
    Drive(p, [&] { Fix(p.VARNAMELIST, ""); });
    EXPECT_FALSE(p.TIMENEEDED.v());
}

TEST_F(Records, CustomVariableUnitsFollowItsKind) {
    const std::pair<const char*, const char*> cases[] = {
        {"Temperature", "C"}, {"Pressure", "bar"}, {"Partial Pressure", "bar"}, {"Saturation Pressure", "bar"},
        {"Molarity", ""},     {"Reaction Parameter", ""}};
    for (const auto& c : cases) {
        const char* const type = c.first;   // captured below: no structured binding (Clang 14)
        const char* const units = c.second;
        auto& v = Make<QX_CUSTOMVARSTRUCT>("CUSTOMVARSTRUCT");
        // Set before the drive, since the valid members of VARCOMP checked below are these two
        // components.
        ports_test::SetComponents(v.m_ComponentList, {"A", "B"});
        Drive(v, [&] { Fix(v.VARTYPE, type); });
        EXPECT_STREQ(v.VARUNITS.v(), units) << type;
        EXPECT_EQ(v.VARVALUE.Spec(), 4);
        EXPECT_THAT(Members(v.VARCOMP.Valid()), ElementsAre("A", "B"));
    }
}

// The pressure units of a class on a partial-pressure basis: N/sqm per unit and the gauge offset,
// with the ordinals that choose them; a gauge unit subtracts one bar whatever the unit.
TEST_F(Records, GlhhwClassPressureUnits) {
    struct Case {
        const char* basis;
        const char* unit;
        double factor;
        double offset;
        std::vector<std::string> assigned;
    };
    // The first row keeps 1 and 0 although its unit is psi, because the unit counts only on the
    // partial-pressure basis. In the others the defaults are written at ordinals 10 and 11 and
    // then overridden: psig ends at 6894.7573 and 100000, while kPa replaces the factor alone.
    const Case cases[] = {
        {"Molarity", "psi", 1.0, 0.0, {"CONCUNITCONV1.VALUE=1.0@10", "CONCUNITCONV2.VALUE=0.0@11"}},
        {"Partial pressure", "N/sqm", 1.0, 0.0, {"CONCUNITCONV1.VALUE=1.0@10", "CONCUNITCONV2.VALUE=0.0@11", "CONCUNITCONV1.VALUE=1@12"}},
        {"Partial pressure", "psig", 6894.7573, 100000.0,
         {"CONCUNITCONV1.VALUE=1.0@10", "CONCUNITCONV2.VALUE=0.0@11", "CONCUNITCONV1.VALUE=6894.7573@24",
          "CONCUNITCONV2.VALUE=1e+05@25"}},
        {"Partial pressure", "kPa", 1000.0, 0.0,
         {"CONCUNITCONV1.VALUE=1.0@10", "CONCUNITCONV2.VALUE=0.0@11", "CONCUNITCONV1.VALUE=1000.0@21"}},
        {"Partial pressure", "kg/sqcmg", 98066.5, 100000.0,
         {"CONCUNITCONV1.VALUE=1.0@10", "CONCUNITCONV2.VALUE=0.0@11", "CONCUNITCONV1.VALUE=98066.5@30",
          "CONCUNITCONV2.VALUE=1e+05@31"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        auto& g = Make<QX_GLHHWCLSPARAM>("GLHHWCLSPARAM");
        Drive(g, [&] {
            Fix(g.CBASIS, c.basis);
            Fix(g.PRESUNIT, c.unit);
        });
        EXPECT_EQ(g.CONCUNITCONV1.v(), c.factor);
        EXPECT_EQ(g.CONCUNITCONV2.v(), c.offset);
        // The name without its digit gathers the entries of both CONCUNITCONV1 and CONCUNITCONV2,
        // in the order they were assigned.
        EXPECT_EQ(AssignmentsTo("CONCUNITCONV"), c.assigned);
        EXPECT_EQ(g.KADSCOEF.Count(), 4);
        // Compared with a newly built variable, so the expectation is the host's own default bound
        // and not a number repeated here.
        EXPECT_EQ(g.KADSCOEF(1, 1).Lower(), QX_REALVARIABLE(true).Lower());   // no bounds from this record
    }
}

}  // namespace
