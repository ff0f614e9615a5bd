// The assay and blend blocks: mass and standard-volume fractions from fixed mole fractions, on the
// holder's molar weights, volumes and bases.
#include <gtest/gtest.h>

#include "fixture.h"

using testing_support::Assignments;
using testing_support::ProgramTexts;
using testing_support::RegistrationCalls;
using testing_support::Registrations;
using testing_support::RunEquations;
using ::testing::ElementsAre;

extern "C" QX_Containable* ASSAYFactory();
extern "C" QX_Containable* BLENDFactory();

namespace {

// What a holding stream gives the block: its bases, molar weights and standard volumes.
struct Holder {
    QX_Containable stream;   // where the arrays stand, so that paths name them
    QX_STRINGSET components{true};
    QX_STRINGPARAMETER flowBasis{true}, compBasis{true};
    QX_ARRAY_S<QX_MOLWEIGHT, QX_MOLWEIGHT> mwc;
    QX_ARRAY_S<QX_VOL_MOL_LIQ, QX_VOL_MOL_LIQ> vlstdc;

    // The set gets its contents before SetDim, which sizes both arrays over it: two names give two
    // molar weights and two standard volumes.
    Holder(std::initializer_list<const char*> names, const char* flow, const char* comp) {
        components.HostSetContents(ports_test::Texts(names));
        mwc.HostAttach(&stream, "MWC");
        vlstdc.HostAttach(&stream, "VLSTDC");
        mwc.SetDim(components);
        vlstdc.SetDim(components);
        flowBasis.SetFromText(QX_AttributeKind::Value, flow);
        compBasis.SetFromText(QX_AttributeKind::Value, comp);
    }
    // The block holds links, not values, so a molar weight set in the holder after this call still
    // reaches the block's sums and equations.
    template <class B>
    void Link(B& block) {
        block.FLOWBASIS.HostLink(&flowBasis);
        block.COMPBASIS.HostLink(&compBasis);
        block.MWC.HostLink(&mwc);
        block.VLSTDC.HostLink(&vlstdc);
        ports_test::SetComponents(block.m_ComponentList, {});
        // The block's list takes the holder's own set, so each component in it has an element in
        // MWC and VLSTDC. A test that wants a gap replaces the list after linking.
        block.m_ComponentList.Components().HostSetContents(components.v());
    }
};

class Blocks : public ports_test::PortTest {
protected:
    // Owns one reference: the factory hands its object out with a count of 1 and the destructor
    // releases it. The cast gives null when the factory returns null or another type, which the
    // destructor allows for.
    template <class B>
    struct Made {
        explicit Made(QX_Containable* o) : object(dynamic_cast<B*>(o)) {}
        ~Made() {
            if (object) object->Release();
        }
        B* operator->() { return object; }
        B& operator*() { return *object; }
        B* object;
    };
};

void Set(QX_VarParam& v, double x) { v.SetFromText(QX_AttributeKind::Value, ztv::RealText(x).c_str()); }

TEST_F(Blocks, FactoryRegistersReferencesThenFractionsWithoutDescriptions) {
    Made<QX_ASSAY> assay(ASSAYFactory());
    ASSERT_NE(assay.object, nullptr);
    EXPECT_EQ(assay->RefCount(), 1u);
    EXPECT_THAT(Registrations(), ElementsAre("|ComponentList|Component list|0|-", "|COMPBASIS|~|0|-", "|FLOWBASIS|~|0|-",
                                             "|MWC|~|0|-", "|VLSTDC|~|0|-", "|ZN|~|0|-", "|ZMN|~|0|-", "|ZVLSTDN|~|0|-"));
    // Entry 0 is the component list; entries 1 to 4 are the two bases and two arrays, registered
    // as references to what the holder owns. The fractions at 5 to 7 are the block's own.
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(ztv::Recorder().registrations[size_t(i)].registrar, "QX_ExternalBase");
    EXPECT_TRUE(assay->ContainerDerivesFrom("model assay\tv12"));
    EXPECT_FALSE(assay->ContainerDerivesFrom("Model BLEND\tV12"));
    // With an allocation failing inside it, the factory has to return null; an exception would end
    // the test here.
    ztv::FailAllocationAfter(1);
    EXPECT_EQ(BLENDFactory(), nullptr);
}

TEST_F(Blocks, MoleFractionsAreInputsStartingAtZero) {
    Made<QX_ASSAY> assay(ASSAYFactory());
    Holder holder({"W", "E"}, "Mole", "Mole-Flow");
    holder.Link(*assay);
    EXPECT_EQ(Settle(*assay), 0);
    // The number after @ is the statement's ordinal. Statement 1 runs over both components before
    // statement 2 begins, so the values are set before the specs.
    EXPECT_THAT(Assignments(), ElementsAre("ZN(\"W\").VALUE=0.0@1", "ZN(\"E\").VALUE=0.0@1", "ZN(\"W\").SPEC=spec:4@2",
                                           "ZN(\"E\").SPEC=spec:4@2"));
}

TEST_F(Blocks, TheBasesDecideWhetherVolumeFractionsTakePart) {
    // Volume fractions take part when the flow basis is StdVol or the composition basis is
    // StdVol-Frac or StdVol-Flow. Case is ignored but the whole word counts: StdVolume as a flow
    // basis and plain StdVol as a composition basis do not match.
    struct Case {
        const char* flow;
        const char* comp;
        bool volume;
    } cases[] = {{"StdVol", "Mole-Flow", true},   {"sTDvOL", "Mole-Frac", true},     {"Mole", "Mole-Flow", false},
                 {"Mass", "StdVol-Frac", true},   {"Mass", "StdVol-Flow", true},     {"Volume", "Mass-Frac", false},
                 {"StdVolume", "StdVol", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.flow) + " / " + c.comp);
        Made<QX_BLEND> blend(BLENDFactory());
        Holder holder({"A", "B", "C"}, c.flow, c.comp);
        holder.Link(*blend);
        Settle(*blend);
        auto pass = RunEquations(*blend, 7);
        EXPECT_TRUE(pass.problems.empty()) << ::testing::PrintToString(pass.problems);
        // Three components give three mass equations, and three more for the volumes when they
        // take part.
        EXPECT_EQ(pass.registered, c.volume ? 6 : 3);
        EXPECT_EQ(pass.written, pass.registered);
        bool volumeSeen = false;
        for (const std::string& p : ProgramTexts(*blend)) volumeSeen |= p.find("ZVLSTDN") != std::string::npos;
        EXPECT_EQ(volumeSeen, c.volume);
        testing_support::ExpectWrittenAsTabled(*blend, QX_BLEND::Statements::kAll);
    }
}

TEST_F(Blocks, ProgramsAndNonzerosFollowTheFactorOrderOfEachEquation) {
    Made<QX_ASSAY> assay(ASSAYFactory());
    Holder holder({"A", "B"}, "StdVol", "Mole-Flow");
    holder.Link(*assay);
    Settle(*assay);
    auto pass = RunEquations(*assay, 3);
    ASSERT_TRUE(pass.problems.empty()) << ::testing::PrintToString(pass.problems);
    // Programs read in prefix order. The first is ZMN(A) * sum(MWC*ZN) - sum(ZN) * ZN(A) * MWC(A),
    // a form without division, so it stays defined when the mole fractions are all zero. The mass
    // sum puts MWC before ZN, the volume sum ZN before VLSTDC.
    EXPECT_THAT(ProgramTexts(*assay),
                ElementsAre("QX_Eqn1@0: Subtract Multiply ZMN(\"A\") SumList Multiply MWC(\"A\") ZN(\"A\") Multiply "
                            "MWC(\"B\") ZN(\"B\") EndList Multiply Multiply SumList ZN(\"A\") ZN(\"B\") EndList ZN(\"A\") "
                            "MWC(\"A\")",
                            "QX_Eqn1@1: Subtract Multiply ZMN(\"B\") SumList Multiply MWC(\"A\") ZN(\"A\") Multiply "
                            "MWC(\"B\") ZN(\"B\") EndList Multiply Multiply SumList ZN(\"A\") ZN(\"B\") EndList ZN(\"B\") "
                            "MWC(\"B\")",
                            "QX_Eqn2@2: Subtract Multiply ZVLSTDN(\"A\") SumList Multiply ZN(\"A\") VLSTDC(\"A\") Multiply "
                            "ZN(\"B\") VLSTDC(\"B\") EndList Multiply Multiply SumList ZN(\"A\") ZN(\"B\") EndList ZN(\"A\") "
                            "VLSTDC(\"A\")",
                            "QX_Eqn2@3: Subtract Multiply ZVLSTDN(\"B\") SumList Multiply ZN(\"A\") VLSTDC(\"A\") Multiply "
                            "ZN(\"B\") VLSTDC(\"B\") EndList Multiply Multiply SumList ZN(\"A\") ZN(\"B\") EndList ZN(\"B\") "
                            "VLSTDC(\"B\")"));
    const std::vector<std::string> calls = RegistrationCalls(*assay);
    // Nonzeros follow the program from left to right, one per occurrence and not one per variable:
    // ZN("A") comes three times. An equation thus takes one G call and 1 + 4 + 2 + 2 = 9 NZ calls.
    EXPECT_THAT(std::vector<std::string>(calls.begin(), calls.begin() + 10),
                ElementsAre("G4", "NZ ZMN(\"A\")", "NZ MWC(\"A\")", "NZ ZN(\"A\")", "NZ MWC(\"B\")", "NZ ZN(\"B\")",
                            "NZ ZN(\"A\")", "NZ ZN(\"B\")", "NZ ZN(\"A\")", "NZ MWC(\"A\")"));
    // Two mass equations of ten calls each fill entries 0 to 19, so the first volume equation
    // opens at 20.
    EXPECT_EQ(calls[20], "G5");
    EXPECT_EQ(assay->localEqnCount, 4);
    EXPECT_EQ(assay->patternEntryCount, 4 * 9);
}

TEST_F(Blocks, MassFractionsOfAnEvenWaterEthanolMixtureAndTheSums) {
    Made<QX_ASSAY> assay(ASSAYFactory());
    Holder holder({"W", "E"}, "Mole", "Mole-Flow");
    holder.Link(*assay);
    Settle(*assay);
    Set(holder.mwc("W"), 18), Set(holder.mwc("E"), 46);
    Set(holder.vlstdc("W"), 0.018), Set(holder.vlstdc("E"), 0.058);
    // At the start values every residual vanishes, whatever the mass fractions.
    Set(assay->ZMN("W"), 0.9);
    // Each product of the residual has a factor made from the mole fractions, which are still
    // zero, so the 0.9 does not show. The equations are written once; the later check reads them
    // again with new values.
    RunEquations(*assay);
    for (const ztv::Equation& e : ztv::ReadPrograms(assay->HostEquations()).equations)
        EXPECT_EQ(ztv::Evaluate(e.program), 0.0);

    Set(assay->ZN("W"), 0.5), Set(assay->ZN("E"), 0.5);
    // The mean molar weight is 0.5 * 18 + 0.5 * 46 = 32, so water's residual is 18/64 * 32 - 1 *
    // 0.5 * 18 = 9 - 9 = 0.
    Set(assay->ZMN("W"), 18.0 / 64), Set(assay->ZMN("E"), 46.0 / 64);
    for (const ztv::Equation& e : ztv::ReadPrograms(assay->HostEquations()).equations)
        EXPECT_NEAR(ztv::Evaluate(e.program), 0.0, 1e-14) << e.name << e.index;
    QX_StringSetIter unused(holder.components.v());
    EXPECT_EQ(assay->Sigma000000000B278590(unused), 1.0);
    EXPECT_EQ(assay->Sigma000000000B278890(unused), 1.0);
    EXPECT_EQ(assay->Sigma000000000B278B50(unused), 32.0);
    // This is 0.5 * 0.018 + 0.5 * 0.058; these decimals have no exact binary form, hence the
    // tolerance, while the 32 above is exact.
    EXPECT_NEAR(assay->Sigma000000000B278C90(unused), 0.038, 1e-15);
}

TEST_F(Blocks, ABlendGivesTheAssaysEquations) {
    Made<QX_ASSAY> assay(ASSAYFactory());
    Made<QX_BLEND> blend(BLENDFactory());
    Holder holder({"A", "B", "C"}, "Mass", "StdVol-Frac");
    holder.Link(*assay);
    holder.Link(*blend);
    Settle(*assay);
    Settle(*blend);
    RunEquations(*assay);
    RunEquations(*blend);
    EXPECT_EQ(ProgramTexts(*assay), ProgramTexts(*blend));
    EXPECT_EQ(RegistrationCalls(*assay), RegistrationCalls(*blend));
    QX_StringSetIter unused(holder.components.v());
    // The mole fractions of A and B are still zero and add nothing, so the plain sums are 0.25 and
    // the weighted one is 0.25 * 4 = 1.
    Set(blend->ZN("C"), 0.25);
    Set(holder.mwc("C"), 4);
    EXPECT_EQ(blend->Sigma000000000B279090(unused), 0.25);
    EXPECT_EQ(blend->Sigma000000000B279150(unused), 0.25);
    EXPECT_EQ(blend->Sigma000000000B279750(unused), 1.0);
}

TEST_F(Blocks, AnEmptyListGivesNothingOfItsOwn) {
    Made<QX_ASSAY> assay(ASSAYFactory());
    Holder holder({}, "StdVol", "StdVol-Flow");
    holder.Link(*assay);
    EXPECT_EQ(Settle(*assay), 0);
    EXPECT_TRUE(Assignments().empty());
    // The base reports 2 for both calls. The bases would admit both kinds of equation, but with no
    // components the block adds none and the 2 comes back unchanged.
    stratum::TestHooks().setUpEquations = 2;
    stratum::TestHooks().jacPattern = 2;
    auto pass = RunEquations(*assay);
    EXPECT_EQ(pass.registered, 2);
    EXPECT_EQ(pass.written, 2);
    EXPECT_TRUE(RegistrationCalls(*assay).empty());
}

TEST_F(Blocks, UnresolvedReferencesAreReportedNotFollowed) {
    // Unlinked (a block made outside a stream), and linked to a holder lacking a component.
    for (bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "holder lacks B" : "unlinked");
        Made<QX_ASSAY> assay(ASSAYFactory());
        Holder holder({"A"}, "StdVol", "Mole-Flow");
        if (linked) holder.Link(*assay);
        // This replaces the list that Link set. In the linked round A resolves and B does not, and
        // still nothing is registered or written, not even the equations of A.
        ports_test::SetComponents(assay->m_ComponentList, {"A", "B"});
        Settle(*assay);
        auto pass = RunEquations(*assay);
        EXPECT_EQ(pass.registered, tessel::ports::kUnresolvedReference);
        EXPECT_EQ(pass.written, tessel::ports::kUnresolvedReference);
        EXPECT_TRUE(RegistrationCalls(*assay).empty());
        EXPECT_TRUE(ProgramTexts(*assay).empty());
    }
    // A base failure still passes back first.
    Made<QX_BLEND> blend(BLENDFactory());
    // None of this blend's references is linked either, yet the base's -3 comes back and not
    // kUnresolvedReference: the base's failure takes precedence.
    stratum::TestHooks().setUpEquations = -3;
    EXPECT_EQ(ztv::RunSetUpEquations(*blend), -3);
}

}  // namespace
