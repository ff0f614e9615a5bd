// The reaction configuration: its per-reaction record's switches, defaults and unit factors, the
// base's counts and index sets through both passes, and what the configuration derives for its
// records (kinetic types, subclasses, relevant components with LHHW and GLHHW adsorption terms,
// active phases, reverse exponents), statements needing a missing element skipped alone.
#include "fixture.h"

using namespace reactions_test;
using ports_test::AssignmentsTo;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The fixture owns the two values that a lone record refers to, PROPOPTION and ACTIVEPHASE, since
// no enclosing configuration is there to supply them. Nothing in these tests puts a phase into
// phases_.
class Configuration : public ReactionTest {
protected:
    // A reaction record alone, its references linked to the configuration's members it stands for.
    QX_ZELRXNPARAMUNION& Union(const char* propoption = "Rigorous") {
        // Each call rewrites the one propoption_ that every record made by Union is linked to. A
        // test therefore drives a record to the end and checks it before it asks for the next one;
        // a later call with another option would change what the earlier record refers to.
        auto& u = Make<QX_ZELRXNPARAMUNION>("ZELRXNPARAMUNION");
        propoption_.SetFromText(QX_AttributeKind::Value, propoption);
        u.PROPOPTION.HostLink(&propoption_);
        u.ACTIVEPHASE.HostLink(&phases_);
        return u;
    }
    QX_PROPMODETYPE propoption_{true};
    QX_STRINGSET phases_{true};
};

// Drives a record with no input at all, so every value checked here comes from the record's own
// assignments or declarations. The single POWERLAW element shows that the class falls back to the
// power law, and the index sets have their members although most of the arrays stay empty.
TEST_F(Configuration, ReactionRecordDefaults) {
    QX_ZELRXNPARAMUNION& u = Union();
    EXPECT_EQ(Drive(u), 0);
    EXPECT_STREQ(u.REVERSIBLE.v(), "No");
    EXPECT_EQ(u.ISUBCLS.v(), 1);
    EXPECT_THAT(Members(u.QX_POWERLAW_SET1.v()), ElementsAre("#1"));
    EXPECT_THAT(Members(u.QX_KEQCOEF_SET2.v()), ElementsAre("#1", "#2", "#3", "#4"));
    EXPECT_EQ(u.POWERLAW.Count(), 1);
    // A count cannot be negative, so a sum of zero proves each of the six arrays empty in one
    // check.
    EXPECT_EQ(u.KEQCOEF.Count() + u.DTEQ.Count() + u.LHHW.Count() + u.GLHHW.Count() + u.EQUIL.Count() + u.CUSTOM.Count(), 0);
    EXPECT_EQ(u.PRE_EXP.v(), 0.0);
    EXPECT_EQ(u.PRE_EXP.Lower(), 0.0);
    EXPECT_EQ(u.TEMP_EXP.Lower(), -10.0);
    EXPECT_EQ(u.TEMP_EXP.Upper(), 10.0);
    EXPECT_EQ(u.TREF.v(), 25.0);
    EXPECT_EQ(u.PREF_DH.v(), 1.01325);
    EXPECT_EQ(u.PREF_DH.Spec(), 4);
    EXPECT_STREQ(u.PHASE_DH.v(), "Vapor");
    EXPECT_STREQ(u.DHOPT.v(), "Calculated");
    EXPECT_EQ(u.DHRXNREF.v(), 0.05);
    EXPECT_EQ(u.DHRXNREF.Spec(), 4);
    EXPECT_STREQ(u.HASIONS.v(), "No");
    EXPECT_EQ(u.RATEUNITCONV.v(), 1.0);
    EXPECT_EQ(u.RATEUNITCONV.Spec(), 4);
    // Every index set twice, once per pass; every other assignment at most once.
    EXPECT_EQ(AssignmentsTo("QX_DTEQ_SET1").size(), 2u);
    // ElementsAre demands exactly one logged assignment. The log text gives the target, the value
    // and, after the @, the ordinal of the statement that wrote it, so a default written by
    // another statement would fail here even with the right value.
    EXPECT_THAT(AssignmentsTo("REVERSIBLE"), ElementsAre("REVERSIBLE.VALUE=\"No\"@9"));
}

// Which kinetic record the reaction holds, and whether the equilibrium data exist.
TEST_F(Configuration, ReactionRecordSwitches) {
    // A null pointer means the row leaves that input alone, which is different from giving it a
    // value: the record then uses what it assigns itself.
    struct Case {
        const char* kind;
        const char* reversible;
        const char* revparamcalc;
        const char* keqmethod;
        const char* propoption;
        const char* record;   // the one class array with an element
        int keqcoef;
        int dteq;
    };
    // The coefficients depend on two options together. "Equil" with KEQMETHOD "Rigorous" has none
    // while PROPOPTION is "Rigorous", yet has four when PROPOPTION is "Simple". A reversible power
    // law gets its DTEQ element when the reverse constants are "Automatic" and none when they are
    // "User-Specified". The lower-case "powerlaw" row shows that the class name is matched without
    // regard to case.
    const Case cases[] = {
        {"PowerLaw", nullptr, nullptr, nullptr, "Rigorous", "POWERLAW", 0, 0},
        {"powerlaw", nullptr, nullptr, nullptr, "Rigorous", "POWERLAW", 0, 0},
        {"LHHW", nullptr, nullptr, nullptr, "Rigorous", "LHHW", 0, 0},
        {"GLHHW", nullptr, nullptr, nullptr, "Rigorous", "GLHHW", 0, 0},
        {"Custom", nullptr, nullptr, nullptr, "Rigorous", "CUSTOM", 0, 0},
        {"Equil", nullptr, nullptr, nullptr, "Rigorous", "EQUIL", 4, 1},
        {"Equil", nullptr, nullptr, "Rigorous", "Rigorous", "EQUIL", 0, 1},
        {"Equil", nullptr, nullptr, "Rigorous", "Simple", "EQUIL", 4, 1},
        {"PowerLaw", "Yes", "User-Specified", nullptr, "Rigorous", "POWERLAW", 0, 0},
        {"PowerLaw", "Yes", "Automatic", "Rigorous", "Rigorous", "POWERLAW", 0, 1},
        {"PowerLaw", "Yes", "Automatic", "Correlation", "Rigorous", "POWERLAW", 4, 1},
    };
    for (const Case& c : cases) {
        // A std::string must not be built from a null pointer, so an input that was not given is
        // printed as a dash.
        SCOPED_TRACE(std::string(c.kind) + " " + (c.reversible ? c.reversible : "-") + " " +
                     (c.revparamcalc ? c.revparamcalc : "-") + " " + (c.keqmethod ? c.keqmethod : "-") + " " + c.propoption);
        // Each row gets a new record, so no array element created for one class can be counted in
        // the next.
        QX_ZELRXNPARAMUNION& u = Union(c.propoption);
        Drive(u, [&] {
            Fix(u.RXNCLASS, c.kind);
            if (c.reversible) Fix(u.REVERSIBLE, c.reversible);
            if (c.revparamcalc) Fix(u.REVPARAMCALC, c.revparamcalc);
            if (c.keqmethod) Fix(u.KEQMETHOD, c.keqmethod);
        });
        // The loop looks at all five arrays and not just the expected one, which also catches a
        // record that holds two kinetic forms at once. Child finds the member by name, hence the
        // cast to the common keyed base before Count.
        for (const char* record : {"POWERLAW", "LHHW", "GLHHW", "EQUIL", "CUSTOM"})
            EXPECT_EQ(static_cast<QX_KeyedBase*>(Child(u, record))->Count(), std::string(record) == c.record ? 1 : 0)
                << record;
        EXPECT_EQ(u.KEQCOEF.Count(), c.keqcoef);
        EXPECT_EQ(u.DTEQ.Count(), c.dteq);
        // The element lookups are made for rows that expect elements; with a count of zero there
        // is no element (1, 4) to read. The same holds for DTEQ below.
        if (c.keqcoef) {
            EXPECT_EQ(u.KEQCOEF(1, 4).Upper(), 1e15);
            EXPECT_EQ(u.KEQCOEF(1, 4).Spec(), 4);
        }
        if (c.dteq) {
            EXPECT_EQ(u.DTEQ(1).v(), 0.0);
            EXPECT_EQ(u.DTEQ(1).Spec(), 4);
        }
    }
}

// The reverse components are not given, so the record derives them from the three other lists.
// REACTANTS A,B, PRODUCTS C and ACTIVECOMPS A,D combine to A, B, C, D, with A entered once
// although two lists name it.
TEST_F(Configuration, ReverseComponentsAndHeatOfReactionPhase) {
    QX_ZELRXNPARAMUNION& u = Union();
    Drive(u, [&] {
        Fix(u.REVERSIBLE, "Yes");
        Fix(u.REVPARAMCALC, "User-Specified");
        Fix(u.REACTANTS, "A,B");
        Fix(u.PRODUCTS, "C");
        Fix(u.ACTIVECOMPS, "A,D");
        Fix(u.PHASE, "Liquid2");
    });
    EXPECT_THAT(Members(u.ACTIVECOMPSREV.v()), ElementsAre("A", "B", "C", "D"));
    // Forward and reverse exponents start from different defaults: 1 for D on the forward side, 0
    // for C on the reverse side.
    EXPECT_EQ(u.EXPONENT("D").v(), 1.0);
    EXPECT_EQ(u.EXPONENTREV("C").v(), 0.0);
    EXPECT_EQ(u.EXPONENTREV("C").Upper(), 5.0);
    EXPECT_STREQ(u.PHASE_DH.v(), "Liquid");
    // Both writes stay in the log: statement 41 sets "Vapor" first and statement 42 then replaces
    // it, since the reaction's phase "Liquid2" counts as a liquid. The order matters, because the
    // last write is the one that PHASE_DH keeps.
    EXPECT_THAT(AssignmentsTo("PHASE_DH"), ElementsAre("PHASE_DH.VALUE=\"Vapor\"@41", "PHASE_DH.VALUE=\"Liquid\"@42"));
}

// The rate unit's factor to kmol/(m3 s) or kmol/(kg s) and the pressure unit's to N/sqm, with the
// ordinals that choose them: hours at 1/3600 to eight digits, torr and mmHg apart, and every gauge
// unit one bar above absolute.
TEST_F(Configuration, RateAndPressureUnitFactors) {
    struct Case {
        const char* rbasis;
        const char* rateunit;
        const char* cbasis;
        const char* presunit;
        std::vector<std::string> assigned;   // ordinals 49 on, the defaults 57 and 58 left out
    };
    // The expected strings are compared as text, so 1 and 1.0 are different results. One
    // lbmol/cuft-hr is 0.45359 kmol in 0.0283168 m3 over 3600 s, or 0.00444957 kmol/(m3 s); for
    // lbmol/lb-hr the pounds cancel and 1/3600 remains. The psi row with Molarity and the bar row
    // with Fugacity expect no pressure factor from these statements. A gauge unit has a second
    // entry, its offset: 1 atmg is 1 x 101325 + 1e5 = 201325 N/sqm.
    const Case cases[] = {
        {"Reac-Vol", "kmol/cum-s", "Molarity", "psi", {"RATEUNITCONV.VALUE=1@49"}},
        {"Reac-Vol", "lbmol/cuft-hr", "Molarity", "N/sqm", {"RATEUNITCONV.VALUE=0.004449573@50"}},
        {"Reac-Vol", "kmol/cum-hr", "Molarity", "N/sqm", {"RATEUNITCONV.VALUE=0.00027777778@51"}},
        {"Reac-Vol", "mol/cc-s", "Fugacity", "bar", {"RATEUNITCONV.VALUE=1000.0@52"}},
        {"Cat-Wt", "kmol/kg-s", "Molarity", "N/sqm", {"RATEUNITCONV.VALUE=1@53"}},
        {"Cat-Wt", "lbmol/lb-hr", "Molarity", "N/sqm", {"RATEUNITCONV.VALUE=0.00027777778@54"}},
        {"Cat-Wt", "kmol/kg-hr", "Molarity", "N/sqm", {"RATEUNITCONV.VALUE=0.00027777778@55"}},
        {"Cat-Wt", "mol/gm-s", "Molarity", "N/sqm", {"RATEUNITCONV.VALUE=1.0@56"}},
        {"Reac-Vol", "kmol/cum-s", "Partial pressure", "torr",
         {"RATEUNITCONV.VALUE=1@49", "CONCUNITCONV1.VALUE=133.32237@64"}},
        {"Reac-Vol", "kmol/cum-s", "Partial pressure", "mmHg",
         {"RATEUNITCONV.VALUE=1@49", "CONCUNITCONV1.VALUE=133.3223684@67"}},
        {"Reac-Vol", "kmol/cum-s", "Partial pressure", "mbar", {"RATEUNITCONV.VALUE=1@49", "CONCUNITCONV1.VALUE=100@70"}},
        {"Reac-Vol", "kmol/cum-s", "Partial pressure", "atmg",
         {"RATEUNITCONV.VALUE=1@49", "CONCUNITCONV1.VALUE=101325.0@73", "CONCUNITCONV2.VALUE=1e+05@74"}},
        {"Reac-Vol", "kmol/cum-s", "Partial pressure", "barg",
         {"RATEUNITCONV.VALUE=1@49", "CONCUNITCONV1.VALUE=1e+05@75", "CONCUNITCONV2.VALUE=1e+05@76"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rateunit) + " " + c.presunit);
        QX_ZELRXNPARAMUNION& u = Union();
        Drive(u, [&] {
            Fix(u.RBASIS, c.rbasis);
            // The cast gives both arms of the conditional the type QX_VarParam&, so one Fix call
            // serves whichever unit member belongs to the rate basis.
            Fix(std::string(c.rbasis) == "Cat-Wt" ? static_cast<QX_VarParam&>(u.RATEUNITCATWT) : u.RATEUNITVOL, c.rateunit);
            Fix(u.CBASIS, c.cbasis);
            Fix(u.PRESUNIT, c.presunit);
        });
        std::vector<std::string> assigned;
        for (const std::string& a : testing_support::Assignments()) {
            // The ordinal is the number after the last @ of the log text. Filtering by ordinal and
            // by "CONV" leaves the unit factors chosen by statements 49 to 78; the log order is
            // kept, so the comparison below also checks that a factor comes before its offset.
            const int ordinal = std::stoi(a.substr(a.rfind('@') + 1));
            if (ordinal >= 49 && ordinal <= 78 && ordinal != 57 && ordinal != 58 && a.find("CONV") != std::string::npos)
                assigned.push_back(a);
        }
        EXPECT_EQ(assigned, c.assigned);
    }
}

// The first record has components but no reactions, classes or phases, which is the empty case:
// the counts are zero, the list sets are empty, and the two fixed index sets still have their two
// members.
TEST_F(Configuration, BaseCountsAndIndexSetsThroughBothPasses) {
    auto& b = Make<QX_ZELRXNBASECFG>("ZELRXNBASECFG");
    ports_test::SetComponents(b.m_ComponentList, {"A", "B"});
    EXPECT_EQ(Drive(b), 0);
    EXPECT_EQ(b.NRXN.v(), 0);
    EXPECT_THAT(Members(b.RXNLISTSET.v()), IsEmpty());
    EXPECT_THAT(Members(b.CLSSET.v()), IsEmpty());
    EXPECT_THAT(Members(b.QX_RXNCLS_SET2.v()), ElementsAre("#1", "#2"));
    EXPECT_THAT(Members(b.QX_ACTIVECONCTYPE_SET2.v()), ElementsAre("#1", "#2"));
    EXPECT_EQ(b.CSTOICH.Count(), 0);   // no active phase
    EXPECT_STREQ(b.ZELVERSION.v(), "20.0");
    EXPECT_STREQ(b.PROPOPTION.v(), "Rigorous");
    EXPECT_STREQ(b.CALCHEATOFREACTION.v(), "Yes");
    EXPECT_STREQ(b.POWMETHOD.v(), "Standard");
    EXPECT_EQ(b.EPSPOW.v(), 1e-4);
    EXPECT_TRUE(b.REACTIONSVALID.v());

    // Three reactions while NRXN holds 5: pass 0 numbers five, pass 1 the three recounted.
    auto& c = Make<QX_ZELRXNBASECFG>("ZELRXNBASECFG");
    Fix(c.RXNSET, "R1,R2,R3");
    // The 5 disagrees with the three names in RXNSET, so the two passes give different index sets
    // and show which value each one used. If NRXN already held 3, both log entries would be the
    // same.
    c.NRXN.SetFromText(QX_AttributeKind::Value, "5");
    // The log still holds what the first record wrote. It is cleared here so that the exact
    // matches below see the one ExecuteAssignments call and nothing earlier.
    ztv::ClearAssignments();
    c.ExecuteAssignments(1, 0);
    EXPECT_THAT(AssignmentsTo("QX_RXNLIST_SET1"),
                ElementsAre("QX_RXNLIST_SET1.INDEXSET={1,2,3,4,5}@1", "QX_RXNLIST_SET1.INDEXSET={1,2,3}@1"));
    EXPECT_THAT(AssignmentsTo("RXNLISTSET"), ElementsAre("RXNLISTSET.VALUE={1,2,3}@10"));

    Drive(c, [&] {
        Fix(c.NCLS, "2");
        Fix(c.RXNACTDEF, "X,Y");
        Fix(c.ACTIVEPHASE, "Liquid");
    });
    EXPECT_EQ(c.ACTIVECLS.Count(), 2);
    EXPECT_EQ(c.CLSCONCTYPE.Count(), 2);
    EXPECT_EQ(c.RXNLIST.Count(), 3);
    // Three reactions times the two members of QX_RXNCLS_SET2 make six elements, one for the class
    // number and one for the subclass number of each reaction.
    EXPECT_EQ(c.RXNCLS.Count(), 6);
    EXPECT_EQ(c.RXNACT("Y").v(), 1.0);
    EXPECT_EQ(c.RXNACT("Y").Spec(), 4);
}

// Four classes (power law, LHHW and two GLHHW) and four reactions, one in each.
class Filled : public Configuration {
protected:
    void SetUp() override {
        Configuration::SetUp();
        QX_ZELRXNCFG& c = Make<QX_ZELRXNCFG>("ZELRXNCFG");
        // cfg_ is set before Drive because the callback calls Reaction, which reads it.
        cfg_ = &c;
        ports_test::SetComponents(c.m_ComponentList, {"A", "B", "C", "D", "E"});
        status_ = Drive(c, [&] {
            Fix(c.RXNSET, "R1,R2,R3,R4");
            Fix(c.NCLS, "4");
            const char* types[] = {"PowerLaw", "LHHW", "GLHHW", "GLHHW"};
            for (int k = 1; k <= 4; ++k) {
                // The arrays are sized by inputs that the same callback fixes, such as NCLS and
                // RXNSET, so an element may not exist yet when it is looked up. Find then gives
                // null and the input is skipped instead of being written through a null pointer.
                if (auto* t = c.ACTIVECLS.Find(k)) Fix(*static_cast<QX_STRINGPARAMETER*>(t), types[k - 1]);
                const std::string r = "R" + std::to_string(k);
                if (auto* listed = c.RXNLIST.Find(k)) Fix(*static_cast<QX_STRINGPARAMETER*>(listed), r.c_str());
                if (auto* cls = c.RXNCLS.Find(r.c_str(), 1)) Fix(*static_cast<QX_INTEGERPARAMETER*>(cls), std::to_string(k).c_str());
                if (auto* sub = c.RXNCLS.Find(r.c_str(), 2)) Fix(*static_cast<QX_INTEGERPARAMETER*>(sub), "1");
            }
            // R1 brings three kinds of reverse component together: A is an active reactant, C is a
            // product that is not active in the forward direction, and E is neither. The exponent
            // test below needs all three.
            if (auto* r1 = Reaction("R1")) {
                Fix(r1->REVERSIBLE, "Yes");
                Fix(r1->REACTANTS, "A");
                Fix(r1->PRODUCTS, "C");
                Fix(r1->ACTIVECOMPS, "A");
                Fix(r1->ACTIVECOMPSREV, "A,C,E");
                Fix(r1->PHASE, "Liquid");
            }
            if (auto* r2 = Reaction("R2")) {
                Fix(r2->REACTANTS, "B");
                if (auto* lhhw = static_cast<QX_LHHWRXNPARAM*>(r2->LHHW.Find(1))) {
                    Fix(lhhw->NADSTERM, "2");
                    const char* terms[] = {"A", "D"};
                    for (int j = 1; j <= 2; ++j)
                        if (auto* t = static_cast<QX_ADSPARAM*>(lhhw->ADSPARAM.Find(j))) Fix(t->ACTIVECOMPS, terms[j - 1]);
                }
            }
            // The adsorption terms of a GLHHW reaction are fixed in its class record, not in the
            // reaction. Classes 3 and 4 get different components, B and E, so terms taken from the
            // wrong class show up in RXNCOMPS.
            for (int k : {3, 4}) {
                if (auto* r = Reaction(("R" + std::to_string(k)).c_str())) {
                    Fix(r->REACTANTS, "C");
                    Fix(r->PHASE, "Liquid");
                }
                auto* cls = static_cast<QX_ZELCLSPARAMUNION*>(c.CLSPARAM.Find(k));
                auto* glhhw = cls ? static_cast<QX_GLHHWCLSPARAM*>(cls->GLHHW.Find(1)) : nullptr;
                auto* term = glhhw ? static_cast<QX_ADSPARAM*>(glhhw->ADSPARAM.Find(1)) : nullptr;
                if (term) Fix(term->ACTIVECOMPS, k == 3 ? "B" : "E");
            }
            for (const char* comp : {"A", "C"})
                if (auto* s = static_cast<QX_CSTOICHPARAM*>(c.CSTOICH.Find("Liquid", comp))) {
                    Fix(s->ACTIVERXN, "R1");
                    if (auto* nu = s->COEF.Find("R1")) Fix(*static_cast<QX_REALVARIABLE*>(nu), comp[0] == 'A' ? "-1" : "1");
                }
        });
    }
    QX_ZELRXNPARAMUNION* Reaction(const char* name) { return static_cast<QX_ZELRXNPARAMUNION*>(cfg_->RXNPARAM.Find(name)); }
    QX_ZELRXNCFG* cfg_ = nullptr;
    int32_t status_ = 0;
};

TEST_F(Filled, RecordsTakeTheirClassesTypesAndRelevantComponents) {
    QX_ZELRXNCFG& c = *cfg_;
    EXPECT_EQ(status_, 0);
    EXPECT_STREQ(c.ID.v(), "ZEL");
    EXPECT_EQ(c.NRXN.v(), 4);
    EXPECT_STREQ(c.CLSPARAM(2).RXNCLASS.v(), "LHHW");
    EXPECT_EQ(c.CLSPARAM(4).GLHHW.Count(), 1);
    struct Case {
        const char* reaction;
        const char* kind;
        std::vector<std::string> comps;
    };
    // The component lists are compared in order. R2 gives its reactant B first and then A and D
    // from its two adsorption terms.
    const Case cases[] = {
        {"R1", "PowerLaw", {"A", "C", "E"}},
        {"R2", "LHHW", {"B", "A", "D"}},   // the adsorption terms' components
        {"R3", "GLHHW", {"C", "B"}},       // its own class's terms, not the last GLHHW class's
        {"R4", "GLHHW", {"C", "E"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.reaction);
        QX_ZELRXNPARAMUNION& r = c.RXNPARAM(k.reaction);
        EXPECT_STREQ(r.RXNCLASS.v(), k.kind);
        EXPECT_EQ(r.ISUBCLS.v(), 1);
        EXPECT_EQ(Members(r.RXNCOMPS.v()), k.comps);
    }
    EXPECT_EQ(c.RXNPARAM("R2").LHHW.Count(), 1);
    EXPECT_EQ(c.RXNPARAM("R3").POWERLAW.Count(), 0);
    EXPECT_THAT(Members(c.ACTIVEPHASE.v()), ElementsAre("Liquid", "Vapor"));
    // Two active phases times five components make ten stoichiometry records.
    EXPECT_EQ(c.CSTOICH.Count(), 10);
    EXPECT_THAT(AssignmentsTo("RXNPARAM(\"R3\").RXNCOMPS"), ElementsAre("RXNPARAM(\"R3\").RXNCOMPS.VALUE={C,B}@6"));
}

// The reverse exponent is the forward exponent plus the stoichiometric coefficient, a component
// that is not active counting as 0. For A that is 1 + (-1) = 0 and for C it is 0 + 1 = 1. The zero
// for E comes from a different statement than the zero for A, which is why the ordinals are
// checked as well as the values.
TEST_F(Filled, ReverseExponentsFromForwardExponentsAndStoichiometry) {
    QX_ZELRXNPARAMUNION& r = cfg_->RXNPARAM("R1");
    EXPECT_EQ(r.EXPONENTREV("A").v(), 0.0);   // active reactant: 1 - 1
    EXPECT_EQ(r.EXPONENTREV("C").v(), 1.0);   // product not active: its coefficient
    EXPECT_EQ(r.EXPONENTREV("E").v(), 0.0);   // neither
    EXPECT_THAT(AssignmentsTo("RXNPARAM(\"R1\").EXPONENTREV"),
                ::testing::IsSupersetOf({"RXNPARAM(\"R1\").EXPONENTREV(\"A\").VALUE=0.0@9",
                                         "RXNPARAM(\"R1\").EXPONENTREV(\"C\").VALUE=1.0@10",
                                         "RXNPARAM(\"R1\").EXPONENTREV(\"E\").VALUE=0.0@12"}));
    // Not reversible: left alone.
    EXPECT_THAT(AssignmentsTo("RXNPARAM(\"R3\").EXPONENTREV"), IsEmpty());
}

// A reaction number naming no reaction and a class number naming no class: each statement needing
// them is skipped, the rest run.
TEST_F(Configuration, StatementsNeedingMissingElementsAreSkippedAlone) {
    QX_ZELRXNCFG& c = Make<QX_ZELRXNCFG>("ZELRXNCFG");
    const int32_t status = Drive(c, [&] {
        Fix(c.RXNSET, "R1,R2");
        Fix(c.NCLS, "1");
        if (auto* t = c.ACTIVECLS.Find(1)) Fix(*static_cast<QX_STRINGPARAMETER*>(t), "LHHW");
        if (auto* listed = c.RXNLIST.Find(1)) Fix(*static_cast<QX_STRINGPARAMETER*>(listed), "R1");
        if (auto* listed = c.RXNLIST.Find(2)) Fix(*static_cast<QX_STRINGPARAMETER*>(listed), "NOPE");
        // One class exists, so class number 7 finds no record, while the subclass number 2 fixed
        // next needs none. The two results for R1 then differ: RXNCLASS is not assigned and
        // ISUBCLS is.
        if (auto* cls = c.RXNCLS.Find("R1", 1)) Fix(*static_cast<QX_INTEGERPARAMETER*>(cls), "7");
        if (auto* sub = c.RXNCLS.Find("R1", 2)) Fix(*static_cast<QX_INTEGERPARAMETER*>(sub), "2");
        if (auto* r = static_cast<QX_ZELRXNPARAMUNION*>(c.RXNPARAM.Find("R1"))) Fix(r->REACTANTS, "A");
    });
    EXPECT_EQ(status, 0);
    EXPECT_STREQ(c.CLSPARAM(1).RXNCLASS.v(), "LHHW");
    EXPECT_THAT(AssignmentsTo("RXNPARAM(\"R1\").RXNCLASS"), IsEmpty());
    EXPECT_THAT(AssignmentsTo("RXNPARAM(\"R1\").ISUBCLS"), ::testing::Contains("RXNPARAM(\"R1\").ISUBCLS.VALUE=2@4"));
    EXPECT_EQ(c.RXNPARAM("R1").ISUBCLS.v(), 2);
    EXPECT_THAT(AssignmentsTo("RXNPARAM(\"R1\").RXNCOMPS"), ElementsAre("RXNPARAM(\"R1\").RXNCOMPS.VALUE={A}@7"));
    // The second place of RXNLIST holds "NOPE", so R2 is in RXNSET but is not reached through the
    // list, and its components are not derived.
    EXPECT_THAT(AssignmentsTo("RXNPARAM(\"R2\").RXNCOMPS"), IsEmpty());
    EXPECT_THAT(Members(c.ACTIVEPHASE.v()), ElementsAre("Vapor"));
}

}  // namespace
