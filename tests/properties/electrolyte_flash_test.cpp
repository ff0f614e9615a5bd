// The electrolyte flash over a chemistry record it names: its members, the arrays the chemistry's
// reactions size, and its assignments: the reactions its components can carry, the salt phases'
// starting compositions and slacks, the ion products and the initial extents; a flash that names no
// chemistry, and a reaction that lists a component without a coefficient.
#include <cmath>
#include <map>

#include "fixture.h"
#include "tessel/properties/electrolyte.h"

using namespace properties_test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using testing_support::RunEquations;

extern "C" {
QX_Containable* CHEMISTRYFactory();
QX_Containable* PROPS_EFLASHFactory();
QX_Containable* PROPS_EFLASH_EXTFactory();
}

namespace {

std::vector<std::string> Members(const KWValue& set) {
    std::vector<std::string> out;
    for (const KWValue::Member& m : set.members()) out.push_back(m.isInteger ? std::to_string(m.number) : m.text);
    return out;
}

// A reaction: its number, type and species with their coefficients (negative for reactants).
struct Reaction {
    int number;
    const char* type;
    std::vector<std::pair<const char*, const char*>> species;
};

// NaCl dissolving, water dissociating into H+ and OH-, and KCl dissolving.
const std::vector<Reaction> kReactions = {
    {1, "Salt", {{"NACL", "-1"}, {"NA+", "1"}, {"CL-", "1"}}},
    {2, "Dis", {{"WATER", "-1"}, {"H+", "1"}, {"OH-", "1"}}},
    {3, "salt", {{"KCL", "-1"}, {"K+", "1"}, {"CL-", "1"}}},
};
const std::map<std::string, const char*> kTypes = {{"NACL", "Salt"}, {"KCL", "Salt"}, {"NA+", "Ion"}, {"CL-", "Ion"},
                                                  {"K+", "Ion"},    {"H+", "Ion"},    {"OH-", "Ion"}};

class ElectrolyteFlash : public PropertyTest {
protected:
    // The chemistry over every species of the reactions, named "CHEM1" for the run; then the flash over
    // the components, naming it, with what `given` fixes once the arrays exist.
    QX_PROPS_EFLASH& Make(const std::vector<const char*>& components,
                          const std::function<void(QX_PROPS_EFLASH&)>& given = {}, bool named = true) {
        ztv::ClearLog();
        chemistry_ = std::make_unique<Made<QX_CHEMISTRY>>(CHEMISTRYFactory());
        QX_CHEMISTRY& c = **chemistry_;
        ports_test::SetComponents(c.m_ComponentList, {"WATER", "NA+", "CL-", "NACL", "H+", "OH-", "KCL", "K+"});
        Fix(c.NRXN, "1,2,3");
        Fix(c.NSRXN, "1,3");
        c.SetDims();
        for (const Reaction& r : kReactions) {
            Fix(c.RXN_TYPE(r.number), r.type);
            std::string reactants, products;
            for (const auto& [name, coefficient] : r.species) {
                Fix(c.STOIC(r.number, name), coefficient);
                std::string& side = coefficient[0] == '-' ? reactants : products;
                side += (side.empty() ? "" : ",") + std::string(name);
            }
            Fix(c.REAC(r.number), reactants.c_str());
            Fix(c.PROD(r.number), products.c_str());
        }
        for (const auto& [name, type] : kTypes) Fix(c.CTYPE(name.c_str()), type);
        Fix(c.CSALT("NACL"), "1");
        Fix(c.CSALT("KCL"), "3");
        EXPECT_EQ(Settle(c), 0);
        ztv::NameGlobalStructure("CHEM1", named ? &c : nullptr);

        made_ = std::make_unique<Made<QX_PROPS_EFLASH>>(PROPS_EFLASHFactory());
        QX_PROPS_EFLASH& m = **made_;
        LinkGlobals(m);
        m.CHEM.SetFromText(QX_AttributeKind::Value, "CHEM1");
        ports_test::SetComponents(m.m_ComponentList, components);
        m.SetDims();
        if (given) given(m);
        status_ = Settle(m);
        return m;
    }
    void TearDown() override {
        ztv::NameGlobalStructure("CHEM1", nullptr);
        made_.reset();
        chemistry_.reset();
        PropertyTest::TearDown();
    }
    std::unique_ptr<Made<QX_CHEMISTRY>> chemistry_;
    std::unique_ptr<Made<QX_PROPS_EFLASH>> made_;
    int32_t status_ = 0;
};

TEST_F(ElectrolyteFlash, MembersRegisterInDeclarationOrder) {
    ztv::ClearLog();
    Made<QX_PROPS_EFLASH> m(PROPS_EFLASHFactory());
    const char* order[] = {
        "GLOBALFLASHBASIS", "GLOBALFLASHSMOOTHTOL", "P_MAX", "P_MIN", "T_MAX", "T_MIN", "CHEMISTRYNAME", "CHEM", "NRXN",
        "NSRXN", "VALIDPHASES", "FLASHSMOOTHTOL", "EFFTYPE", "FLASHBASIS", "METHOD", "T_25", "P_1", "APPROXSOLIDDEN",
        "ENTROPYCALCULATION", "MATERIALBALANCE", "ENERGYBALANCE", "TCRXNS", "FF", "ZF", "HF", "LSF", "XS", "HLS", "SLS",
        "RHOLS", "RHOMLS", "MWLS", "LF", "X", "XT", "XLOG", "HL", "SL", "RHOL", "RHOML", "MWL", "VF", "VFR", "Y", "HV",
        "SV", "RHOV", "MWV", "TF", "ZT", "HT", "ST", "W", "HS", "SS", "RHOS", "RHOMS", "MWS", "SF", "SFACTOR",
        "SFACTORLOG", "VF1", "LF1", "VFACTOR", "LFACTOR", "ZFACTOR", "GEN", "KVLE", "EFF", "YIN", "RESID", "KTOL",
        "EQRESID", "EXT", "T", "P", "PT", "XSALT", "XIONPROD"};
    ASSERT_EQ(std::size(order), 79u);
    const auto& registered = ztv::Recorder().registrations;
    ASSERT_EQ(registered.size(), 80u);
    for (size_t i = 0; i < std::size(order); ++i) EXPECT_EQ(registered[i + 1].name, order[i]) << i;
    for (size_t i = 1; i <= 6; ++i) EXPECT_EQ(registered[i].registrar, "QX_GlobalBase") << i;
    EXPECT_EQ(registered[8].registrar, "QX_GlobalStructureRefBase");
    EXPECT_EQ(registered[8 + 1].description, "Set of all local reactions");
    EXPECT_STREQ(m->QX_DefaultDESCRIPTION(), "Model PROPS_EFLASH\tV12");
    EXPECT_TRUE(m->ContainerDerivesFrom("MODEL props_eflash\tV12"));
}

// The variant: the twelve references right after the globals, in name order and without a
// description; the activity coefficients after the liquid, the equilibrium terms after the residuals.
TEST_F(ElectrolyteFlash, TheVariantRegistersItsReferencesAfterTheGlobals) {
    ztv::ClearLog();
    Made<QX_PROPS_EFLASH_EXT> m(PROPS_EFLASH_EXTFactory());
    const auto& registered = ztv::Recorder().registrations;
    ASSERT_EQ(registered.size(), 84u);
    const char* references[] = {"EFFTYPE", "GEN", "HLS", "HV", "LSF", "MWV", "P", "RHOV", "T", "VF", "XS", "Y"};
    for (size_t i = 0; i < std::size(references); ++i) {
        EXPECT_EQ(registered[7 + i].name, references[i]);
        EXPECT_EQ(registered[7 + i].registrar, "QX_ExternalBase");
        EXPECT_FALSE(registered[7 + i].description.has_value());
    }
    std::vector<std::string> names;
    for (const auto& r : registered) names.push_back(r.name);
    auto after = [&](const char* a, const char* b) {
        return std::ranges::find(names, b) - std::ranges::find(names, a) == 1;
    };
    EXPECT_TRUE(after("MWL", "ACTC"));
    EXPECT_TRUE(after("EQRESID", "TERMP"));
    EXPECT_TRUE(after("TERMR", "KCHELOG"));
    EXPECT_TRUE(after("KCHELOG", "EXT"));
    EXPECT_EQ(names.back(), "XIONPROD");
    EXPECT_STREQ(m->QX_DefaultDESCRIPTION(), "Model PROPS_EFLASH_EXT\tV12");
    EXPECT_FALSE(m->ContainerDerivesFrom("Model PROPS_EFLASH\tV12"));
}

// The salt arrays follow the chemistry's salt reactions and the reaction arrays all its reactions,
// those the flash cannot carry included; a flash that names no chemistry has none of them and fails
// its assignments without reading one.
TEST_F(ElectrolyteFlash, TheChemistrySizesItsArrays) {
    QX_PROPS_EFLASH& m = Make({"WATER", "NA+", "CL-", "NACL"});
    EXPECT_EQ(status_, 0);
    EXPECT_EQ(m.W.Count(), 2 * 4);
    for (QX_KeyedBase* salt : std::initializer_list<QX_KeyedBase*>{&m.HS, &m.SS, &m.RHOS, &m.RHOMS, &m.MWS, &m.SF,
                                                                    &m.SFACTOR, &m.SFACTORLOG, &m.XSALT, &m.XIONPROD})
        EXPECT_EQ(salt->Count(), 2);
    EXPECT_EQ(m.EXT.Count(), 3);
    EXPECT_EQ(m.EQRESID.Count(), 3);
    // Water's only reaction 2, then NA+'s and NACL's 1 (CL- takes part in two), each from no generation.
    EXPECT_THAT(ports_test::AssignmentsTo("EXT("),
                ElementsAre("EXT(1).VALUE=0.0@63", "EXT(2).VALUE=0.0@63", "EXT(3).VALUE=0.0@63", "EXT(2).VALUE=-0.0@84",
                            "EXT(1).VALUE=0.0@84", "EXT(1).VALUE=-0.0@84"));

    // A salt whose salt reaction the chemistry does not have: its split equation is left out, and
    // nothing reads the missing salt phase.
    QX_PROPS_EFLASH& stray = Make({"WATER", "NA+", "CL-", "NACL", "H+"}, [](QX_PROPS_EFLASH& m) {
        Fix((*m.CHEM).CSALT("NACL"), "7");
    });
    ASSERT_THAT(RunEquations(stray).problems, IsEmpty());
    const std::vector<std::string> written = Equations(stray);
    EXPECT_TRUE(std::ranges::none_of(written, [](const std::string& w) { return w.starts_with("True_comp_salt"); }));
    EXPECT_TRUE(std::ranges::none_of(written, [](const std::string& w) { return w.starts_with("Salt_comp_one"); }));

    QX_PROPS_EFLASH& unnamed = Make({"WATER", "NA+"}, {}, false);
    EXPECT_LT(status_, 0);
    EXPECT_EQ(unnamed.W.Count(), 0);
    EXPECT_EQ(unnamed.EXT.Count(), 0);
    EXPECT_THAT(ports_test::AssignmentsTo("NRXN"), ElementsAre("NRXN.VALUE={}@9"));
    EXPECT_THAT(ports_test::AssignmentsTo("METHOD.VALUE"), IsEmpty());
}

// Reaction 1 is complete, 2 lacks OH-, 3 lacks KCl and K+: the flash carries 1 alone, a salt reaction.
// The salt leaves the liquid, the ions the vapour; the salt phase is pure NaCl with the liquid-and-salt
// fraction of NaCl; its slack starts at 0 with that much salt.
TEST_F(ElectrolyteFlash, AssignmentsCarryTheCompleteReactionsAndStartTheSaltPhases) {
    QX_PROPS_EFLASH& m = Make({"WATER", "NA+", "CL-", "NACL", "H+"});
    EXPECT_EQ(status_, 0);
    EXPECT_THAT(Members(m.NRXN.v()), ElementsAre("1"));
    EXPECT_THAT(Members(m.NSRXN.v()), ElementsAre("1"));
    EXPECT_THAT(ports_test::AssignmentsTo("NRXN"),
                ElementsAre("NRXN.VALUE={}@9", "NRXN.VALUE={1}@71", "NRXN.VALUE={1}@72", "NRXN.VALUE={1}@72"));
    EXPECT_THAT(ports_test::AssignmentsTo("NSRXN"),
                ElementsAre("NSRXN.VALUE={}@10", "NSRXN.VALUE={1}@73", "NSRXN.VALUE={1}@74"));
    EXPECT_DOUBLE_EQ(m.XIONPROD(1).v(), 0.2 * 0.2);
    EXPECT_EQ(m.X("NACL").v(), 0.0);
    EXPECT_EQ(m.XT("NACL").v(), 0.2);
    for (const char* i : {"NA+", "CL-", "NACL", "H+"}) EXPECT_EQ(m.Y(i).v(), 0.0) << i;
    EXPECT_THAT(ports_test::AssignmentsTo("Y(\"WATER\")"), IsEmpty());
    for (const char* i : {"WATER", "NA+", "CL-", "H+"}) EXPECT_EQ(m.W(1, i).v(), 0.0) << i;
    EXPECT_EQ(m.W(1, "NACL").v(), 1.0);
    EXPECT_EQ(m.XSALT(1).v(), 0.2);
    EXPECT_EQ(m.SFACTOR(1).v(), 0.0);
    EXPECT_THAT(ports_test::AssignmentsTo("SFACTOR(1).VALUE"),
                ElementsAre("SFACTOR(1).VALUE=0.0@38", "SFACTOR(1).VALUE=0@80"));
    EXPECT_DOUBLE_EQ(m.XLOG("WATER").v(), std::log(0.2));
    EXPECT_EQ(m.VFR.QX_LOWERValue(), -1.0);
    EXPECT_EQ(m.VFR.QX_UPPERValue(), 2.0);
    EXPECT_STREQ(m.METHOD.v(), "NoLog");
    EXPECT_EQ(m.T_25.v(), 25.0);
}

// The slack starts at 0 with salt in the liquid-and-salt mixture, at 1 without the ions, and at 0.1
// between; with exactly 1e-5 of salt the ion product decides.
TEST_F(ElectrolyteFlash, TheSaltSlackStartsByTheSaltAndTheIonProduct) {
    struct Case {
        const char* salt;
        const char* ion;   // both ions' liquid fractions
        double slack;
        int number;
    } cases[] = {{"1e-4", "0.2", 0.0, 80}, {"1e-5", "1e-6", 1.0, 81}, {"1e-5", "0.01", 0.1, 82}, {"0", "2e-5", 0.1, 82}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.salt) + " " + c.ion);
        QX_PROPS_EFLASH& m = Make({"WATER", "NA+", "CL-", "NACL"}, [&](QX_PROPS_EFLASH& m) {
            Fix(m.XS("NACL"), c.salt);
            Fix(m.X("NA+"), c.ion);
            Fix(m.X("CL-"), c.ion);
        });
        EXPECT_EQ(m.SFACTOR(1).v(), c.slack);
        EXPECT_EQ(ports_test::AssignmentsTo("SFACTOR(1).VALUE").back().substr(
                      ports_test::AssignmentsTo("SFACTOR(1).VALUE").back().find('@') + 1),
                  std::to_string(c.number));
    }
}

// An initial extent from each component that takes part in one reaction alone, the last such
// component of the list standing; none when the reactions are off or there is no liquid; a component
// listed with a coefficient of 0 gives none.
TEST_F(ElectrolyteFlash, InitialExtentsFromComponentsOfOneReaction) {
    auto generated = [](QX_PROPS_EFLASH& m) {
        Fix(m.GEN("NACL"), "0.3");
        Fix(m.GEN("H+"), "0.2");
    };
    QX_PROPS_EFLASH& m = Make({"WATER", "NA+", "CL-", "NACL", "H+"}, generated);
    EXPECT_DOUBLE_EQ(m.EXT(1).v(), -0.3);
    EXPECT_DOUBLE_EQ(m.EXT(2).v(), 0.2);
    EXPECT_EQ(m.EXT(3).v(), 0.0);
    for (const char* off : {"TCRXNS=No", "VALIDPHASES=Vapor-Only"}) {
        Make({"WATER", "NA+", "CL-", "NACL", "H+"}, [&](QX_PROPS_EFLASH& m) {
            generated(m);
            const std::string text = off;
            Fix(Member(m, text.substr(0, text.find('='))), text.substr(text.find('=') + 1).c_str());
        });
        EXPECT_THAT(ports_test::AssignmentsTo("EXT(1).VALUE"), ElementsAre("EXT(1).VALUE=0.0@63")) << off;
    }
    QX_PROPS_EFLASH& zero = Make({"WATER", "NA+", "CL-", "NACL", "H+"}, [](QX_PROPS_EFLASH& m) {
        Fix(m.GEN("H+"), "0.2");
        Fix((*m.CHEM).STOIC(2, "H+"), "0");
    });
    EXPECT_EQ(zero.EXT(2).v(), 0.0);
    EXPECT_TRUE(std::isfinite(zero.EXT(2).v()));
}

// The product functions over NaCl's ions, X(NA+) = 0.2 and X(CL-) = 0.3, leaving out none, the first
// or the second.
TEST_F(ElectrolyteFlash, ProductsOverTheIonsOfASaltReaction) {
    QX_PROPS_EFLASH& m = Make({"WATER", "NA+", "CL-", "NACL"});
    Fix(m.X("NA+"), "0.2");
    Fix(m.X("CL-"), "0.3");
    QX_IntegerSetIter s(QX_SetValue(int32_t(1)));
    ASSERT_TRUE(s.Next());
    EXPECT_DOUBLE_EQ(m.Prod00000000E1F30010(s, -1), 0.06);
    EXPECT_DOUBLE_EQ(m.Prod00000000E1F30010(s, 0), 0.3);
    EXPECT_DOUBLE_EQ(m.Prod00000000E1F30010(s, 1), 0.2);
    EXPECT_DOUBLE_EQ(m.Prod00000000E1F30020(s, -1), 1.0);   // no product of magnitude 2
    Fix((*m.CHEM).STOIC(1, "CL-"), "2");
    ASSERT_EQ(Settle(*chemistry_->object), 0);
    EXPECT_DOUBLE_EQ(m.Prod00000000E1F30010(s, -1), 0.2);
    EXPECT_DOUBLE_EQ(m.Prod00000000E1F30020(s, -1), 0.09);
}

// ---- the statements ----------------------------------------------------------------------------

struct Options {
    const char* phases = "Vapor-Liquid";
    const char* entropy = "No";
    const char* material = "No";
    const char* energy = "No";
    const char* basis = "Equation";
    const char* reactions = "Yes";
    const char* status = "On";
    const char* efficiency = "Vaporization";
};

// Every combination that changes the statements, the equations counted as the type's description
// counts them: n components, s own salt reactions, the one salt reaction's NaCl the only salt it
// consumes.
TEST_F(ElectrolyteFlash, EquationCountsFollowTheOptions) {
    const Options rows[] = {
        {},
        {.entropy = "Yes"},
        {.material = "Yes", .energy = "Yes"},
        {.basis = "SmoothEquation"},
        {.reactions = "No"},
        {.reactions = "yes", .status = "Off"},
        {.efficiency = "Murphree"},
        {.phases = "Liquid-Only", .entropy = "Yes"},
        {.phases = "Liquid-Only", .basis = "ProcedurePH"},
        {.phases = "Vapor-Only"},
        {.phases = "Vapor-Only", .entropy = "Yes", .material = "Yes", .energy = "Yes"},
        {.phases = "Solid-Only"},
        {.phases = "Vapor-Liquid-Liquid", .entropy = "Yes", .basis = "SmoothEquation"},
    };
    const int n = 5, s = 1;
    for (const Options& o : rows) {
        auto is = [](const char* v, const char* literal) { return KWValue::CompareCI(literal, v) == 0; };
        const std::string what = std::string(o.phases) + " " + o.entropy + o.material + o.energy + " " + o.basis + " " +
                                 o.reactions + " " + o.status + " " + o.efficiency;
        SCOPED_TRACE(what);
        QX_PROPS_EFLASH& m = Make({"WATER", "NA+", "CL-", "NACL", "H+"}, [&](QX_PROPS_EFLASH& m) {
            Fix(m.VALIDPHASES, o.phases);
            Fix(m.ENTROPYCALCULATION, o.entropy);
            Fix(m.MATERIALBALANCE, o.material);
            Fix(m.ENERGYBALANCE, o.energy);
            Fix(m.TCRXNS, o.reactions);
            Fix(m.EFFTYPE, o.efficiency);
            Fix((*m.CHEM).STATUS, o.status);
        });
        m.FLASHBASIS.SetFromText(QX_AttributeKind::Value, o.basis);
        const testing_support::Pass pass = RunEquations(m);
        EXPECT_THAT(pass.problems, IsEmpty());
        const int e = is(o.entropy, "Yes"), mb = is(o.material, "Yes"), h = is(o.energy, "Yes"),
                  f = is(o.basis, "Equation");
        const bool vl = is(o.phases, "Vapor-Liquid"), lo = is(o.phases, "Liquid-Only"), vo = is(o.phases, "Vapor-Only");
        int expected = mb * (1 + n) + h + 1 + (vl || lo ? 2 + e + n : 0);
        if (vo) {
            expected += 3 + e;
        } else {
            expected += 9 + 2 * e + n + s * (n + 4 + e) + s + f + (vl ? 3 + e : 0) + (vl ? 6 + n : 0) + 1;
            expected += is(o.reactions, "YES") ? 1 + n : n;
        }
        EXPECT_EQ(pass.registered, expected);
        EXPECT_EQ(pass.written, expected);
        const std::vector<std::string> written = Equations(m);
        auto has = [&](const std::string& name) {
            return std::ranges::any_of(written, [&](const std::string& w) { return w.starts_with(name + " "); });
        };
        EXPECT_EQ(has("Salt_Factor"), !vo && !f);
        EXPECT_EQ(has("QX_Eqn36"), !vo && f);
        EXPECT_EQ(has("VLE"), vl && is(o.efficiency, "Vaporization"));
        EXPECT_EQ(has("VLE_Murphree"), vl && !is(o.efficiency, "Vaporization"));
        EXPECT_EQ(has("SaltEquilibrium"), !vo && is(o.reactions, "YES") && is(o.status, "On"));
        EXPECT_EQ(has("QX_Eqn63"), !vo && !is(o.reactions, "YES"));
        EXPECT_EQ(has("Rig_molweight"), vo);
        if (vo) {
            EXPECT_EQ(written.front(), mb ? "Material_Bal 1" : "True_Fix 3");
        }
    }
}

// The residual call of the vapour-liquid split writes one equation per component. A salt naming a salt
// reaction the chemistry lacks loses its own equations; a flash naming no chemistry writes nothing and
// fails both passes.
TEST_F(ElectrolyteFlash, CallsAndAFlashWithoutChemistry) {
    QX_PROPS_EFLASH& m = Make({"WATER", "NA+", "CL-", "NACL", "H+"});
    ASSERT_THAT(RunEquations(m).problems, IsEmpty());
    std::vector<std::string> labels;
    for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations)
        if (e.name == "VLE") labels.push_back(e.label);
    EXPECT_THAT(labels, ElementsAre("[1_1]", "[1_2]", "[1_3]", "[1_4]", "[1_5]"));

    // A salt whose salt reaction the chemistry does not have: its split equation is left out, and
    // nothing reads the missing salt phase.
    QX_PROPS_EFLASH& stray = Make({"WATER", "NA+", "CL-", "NACL", "H+"}, [](QX_PROPS_EFLASH& m) {
        Fix((*m.CHEM).CSALT("NACL"), "7");
    });
    ASSERT_THAT(RunEquations(stray).problems, IsEmpty());
    const std::vector<std::string> written = Equations(stray);
    EXPECT_TRUE(std::ranges::none_of(written, [](const std::string& w) { return w.starts_with("True_comp_salt"); }));
    EXPECT_TRUE(std::ranges::none_of(written, [](const std::string& w) { return w.starts_with("Salt_comp_one"); }));

    QX_PROPS_EFLASH& unnamed = Make({"WATER", "NA+"}, {}, false);
    const testing_support::Pass pass = RunEquations(unnamed);
    EXPECT_LT(pass.registered, 0);
    EXPECT_LT(pass.written, 0);
}

}  // namespace
