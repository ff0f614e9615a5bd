// The SI port and the two unit adapters of streams exchanged with the steady-state simulator.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "fixture.h"

using testing_support::Assignments;
using testing_support::ProgramTexts;
using testing_support::RegistrationCalls;
using testing_support::Registrations;
using testing_support::RunEquations;
using ::testing::ElementsAre;

// Checks the two unit adapters, which join a stream port in library units to one in SI, and the
// plain SI port they share. Each test builds an adapter through its C factory, gives its two ports
// component lists where the composition matters, runs its assignments or equations, and compares
// the recorded text with literal expectations. Registrations and assignments gather in logs that
// outlast a single object, so a test clears them before the step it wants to see alone.
extern "C" QX_Containable* TOVANFEEDFactory();
extern "C" QX_Containable* TOVANPRODUCTFactory();

namespace {

class Adapters : public ports_test::PortTest {};

// Holds the object a factory returns and gives back its one reference at the end of the scope. The
// factory hands out the base type, so each access casts down to T at run time; a null object is
// skipped on release.
template <class T>
struct Made {
    Made(QX_Containable* (*factory)()) : object(factory()) {}
    ~Made() {
        if (object) object->Release();
    }
    T& operator*() { return *dynamic_cast<T*>(object); }
    T* operator->() { return dynamic_cast<T*>(object); }
    QX_Containable* object;
};

// The adapter's ports with their own component lists, sized as the host sizes them.
template <class From, class To>
void Lists(From& from, std::initializer_list<const char*> a, To& to, std::initializer_list<const char*> b) {
    ports_test::SetComponents(from.m_ComponentList, a);
    ports_test::SetComponents(to.m_ComponentList, b);
    // Both lists are filled before either port is dimensioned, since the size of a port's
    // composition follows its list.
    from.SetDims();
    to.SetDims();
}

TEST_F(Adapters, FactoriesRegisterTheirPortsWithHostPortTypeZero) {
    Made<QX_TOVANFEED> feed(TOVANFEEDFactory);
    // One reference after creation is what the single Release in Made's destructor balances.
    EXPECT_EQ(feed->RefCount(), 1u);
    std::vector<std::string> top;
    // Only entries with an empty first field are kept, which drops what the ports register beneath
    // themselves. ElementsAre then fixes the order and the number of the rest.
    for (const std::string& r : Registrations())
        if (r.starts_with("|")) top.push_back(r);
    EXPECT_THAT(top, ElementsAre("|ComponentList|Component list|0|-", "|EXPORT|~|4|0", "|FEED|~|8|0"));

    // Without this the feed's entries would still head the list read for the product.
    ztv::ClearLog();
    Made<QX_TOVANPRODUCT> product(TOVANPRODUCTFactory);
    top.clear();
    for (const std::string& r : Registrations())
        if (r.starts_with("|")) top.push_back(r);
    EXPECT_THAT(top, ElementsAre("|ComponentList|Component list|0|-",
                                 "|FLASHTYPE|Flash type for the Tovan stream to be attached to this port|0|-",
                                 "|VALIDPHASES|Valid phases|0|-", "|PROD|~|4|0", "|EXPORT|~|8|0"));
    EXPECT_STREQ(product->FLASHTYPE.v(), "Pressure & enthalpy");
    EXPECT_STREQ(product->VALIDPHASES.v(), "Vapor-Liquid");
    // A match in lower case must count, while the other adapter's text must be refused.
    EXPECT_TRUE(product->ContainerDerivesFrom("model tovanproduct\tv12"));
    EXPECT_FALSE(product->ContainerDerivesFrom("Model TOVANFEED\tV12"));
}

TEST_F(Adapters, SiPortRegistersPlainNumbersAndExportsAsAMoleFractionPort) {
    QX_MOLEFRACTIONPORT_SI port;
    EXPECT_THAT(Registrations(),
                ElementsAre("|ComponentList|Component list|0|-", "|IsConnected|Port is connected|0|-", "|EXPORTAS|~|0|-",
                            "|F|Molar flow rate|0|-", "|T|Temperature|0|-", "|P|Pressure|0|-",
                            "|H|Molar enthalpy|0|-", "|V|Molar volume|0|-", "|Z|Mole fractions|0|-"));
    EXPECT_STREQ(port.EXPORTAS.v(), "Ignore");
    ports_test::SetComponents(port.m_ComponentList, {"A", "B"});
    EXPECT_EQ(Settle(port), 0);
    EXPECT_THAT(Assignments(), ElementsAre("EXPORTAS.VALUE=\"MoleFractionPort\"@1"));
    // Z has one element per listed component, here A and B.
    EXPECT_EQ(port.Z.Count(), 2);
    EXPECT_TRUE(port.T.PhysicalQuantity().empty());
}

TEST_F(Adapters, FeedFixesEveryIncomingValueOverItsOwnList) {
    Made<QX_TOVANFEED> feed(TOVANFEEDFactory);
    Lists(feed->EXPORT, {"A", "B", "C"}, feed->FEED, {"B", "C", "D"});
    // Leaves only what ExecuteAssignments itself writes.
    ztv::ClearAssignments();
    EXPECT_EQ(feed->ExecuteAssignments(1, 0), 0);
    // The specification covers EXPORT's own list: A is fixed though FEED lacks it, and D, on FEED
    // alone, does not appear. The three Z entries come from one indexed statement, hence the
    // shared @6.
    EXPECT_THAT(Assignments(), ElementsAre("EXPORT.F.SPEC=spec:4@1", "EXPORT.T.SPEC=spec:4@2", "EXPORT.P.SPEC=spec:4@3",
                                           "EXPORT.H.SPEC=spec:4@4", "EXPORT.V.SPEC=spec:4@5",
                                           "EXPORT.Z(\"A\").SPEC=spec:4@6", "EXPORT.Z(\"B\").SPEC=spec:4@6",
                                           "EXPORT.Z(\"C\").SPEC=spec:4@6"));
    Made<QX_TOVANPRODUCT> product(TOVANPRODUCTFactory);
    ztv::ClearAssignments();
    // The product fixes nothing, yet must still report success.
    EXPECT_EQ(product->ExecuteAssignments(1, 0), 0);
    EXPECT_TRUE(Assignments().empty());
}

TEST_F(Adapters, CompositionEquationsOnlyForSharedComponents) {
    Made<QX_TOVANFEED> feed(TOVANFEEDFactory);
    Lists(feed->EXPORT, {"A", "B", "C"}, feed->FEED, {"B", "C", "D"});
    // The 40 is the base of the group numbers: statement 1 registers as G41 and statement 6 as
    // G46, once for each shared component.
    auto pass = RunEquations(*feed, 40);
    EXPECT_TRUE(pass.problems.empty()) << ::testing::PrintToString(pass.problems);
    // Five scalar equations plus one each for B and C make 7; every equation touches two
    // variables, so 14 entries.
    EXPECT_EQ(pass.registered, 7);
    EXPECT_EQ(feed->localEqnCount, 7);
    EXPECT_EQ(feed->patternEntryCount, 14);
    // Programs are in prefix order: the first reads 3600 * EXPORT.F - FEED.F. The number after @
    // runs on through the indexed statement, so QX_Eqn6 appears at 5 and 6.
    EXPECT_THAT(ProgramTexts(*feed),
                ElementsAre("QX_Eqn1@0: Subtract Multiply 3600.0 EXPORT.F FEED.F",
                            "QX_Eqn2@1: Subtract Add -273.15 EXPORT.T FEED.T",
                            "QX_Eqn3@2: Subtract Multiply 1e-05 EXPORT.P FEED.P",
                            "QX_Eqn4@3: Subtract Multiply 1e-09 EXPORT.H FEED.H",
                            "QX_Eqn5@4: Subtract EXPORT.V FEED.V",
                            "QX_Eqn6@5: Subtract EXPORT.Z(\"B\") FEED.Z(\"B\")",
                            "QX_Eqn6@6: Subtract EXPORT.Z(\"C\") FEED.Z(\"C\")"));
    EXPECT_THAT(RegistrationCalls(*feed),
                ElementsAre("G41", "NZ EXPORT.F", "NZ FEED.F", "G42", "NZ EXPORT.T", "NZ FEED.T", "G43", "NZ EXPORT.P",
                            "NZ FEED.P", "G44", "NZ EXPORT.H", "NZ FEED.H", "G45", "NZ EXPORT.V", "NZ FEED.V", "G46",
                            "NZ EXPORT.Z(\"B\")", "NZ FEED.Z(\"B\")", "G46", "NZ EXPORT.Z(\"C\")", "NZ FEED.Z(\"C\")"));
    testing_support::ExpectWrittenAsTabled(*feed, QX_TOVANFEED::Statements::kAll);

    Made<QX_TOVANPRODUCT> product(TOVANPRODUCTFactory);
    // With no component in common the composition statement yields no equation, and the five
    // scalar ones remain.
    Lists(product->PROD, {"A"}, product->EXPORT, {"B"});
    pass = RunEquations(*product);
    EXPECT_TRUE(pass.problems.empty()) << ::testing::PrintToString(pass.problems);
    EXPECT_EQ(pass.registered, 5);
    EXPECT_THAT(ProgramTexts(*product),
                ElementsAre("QX_Eqn1@0: Subtract Multiply 0.0002777777777777778 PROD.F EXPORT.F",
                            "QX_Eqn2@1: Subtract Add 273.15 PROD.T EXPORT.T",
                            "QX_Eqn3@2: Subtract Multiply 1e+05 PROD.P EXPORT.P",
                            "QX_Eqn4@3: Subtract Multiply 1e+09 PROD.H EXPORT.H",
                            "QX_Eqn5@4: Subtract PROD.V EXPORT.V"));
    testing_support::ExpectWrittenAsTabled(*product, QX_TOVANPRODUCT::Statements::kAll);
}

TEST_F(Adapters, ConversionsHoldBothWaysToTheLastBits) {
    struct Stream {
        double f, t, p, h;
    };
    // One state in both units: 36 / 3600 = 0.01, 25 + 273.15 = 298.15, 1 * 1e5 = 1e5 and -0.1 *
    // 1e9 = -1e8.
    const Stream library{36, 25, 1, -0.1}, si{0.01, 298.15, 1e5, -1e8};
    // The residual is judged against the size of the converted value, as rounding grows with it:
    // for 1e5 the limit is about 9e-11.
    auto close = [](double residual, double scale) {
        return std::abs(residual) <= 4 * std::numeric_limits<double>::epsilon() * std::abs(scale);
    };
    Made<QX_TOVANPRODUCT> product(TOVANPRODUCTFactory);
    Made<QX_TOVANFEED> feed(TOVANFEEDFactory);
    auto set = [](QX_VarParam& v, double x) { v.SetFromText(QX_AttributeKind::Value, ztv::RealText(x).c_str()); };
    set(product->PROD.F, library.f), set(product->PROD.T, library.t), set(product->PROD.P, library.p),
        set(product->PROD.H, library.h);
    set(product->EXPORT.F, si.f), set(product->EXPORT.T, si.t), set(product->EXPORT.P, si.p), set(product->EXPORT.H, si.h);
    set(feed->EXPORT.F, si.f), set(feed->EXPORT.T, si.t), set(feed->EXPORT.P, si.p), set(feed->EXPORT.H, si.h);
    set(feed->FEED.F, library.f), set(feed->FEED.T, library.t), set(feed->FEED.P, library.p), set(feed->FEED.H, library.h);
    // The equations are run before their programs are read back from the host's set.
    RunEquations(*product);
    RunEquations(*feed);
    const auto out = ztv::ReadPrograms(product->HostEquations()).equations;
    const auto in = ztv::ReadPrograms(feed->HostEquations()).equations;
    const double siValues[] = {si.f, si.t, si.p, si.h}, libraryValues[] = {library.f, library.t, library.p, library.h};
    // The first four programs are F, T, P and H, in the order of both value arrays; V carries no
    // conversion and is left out.
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(close(ztv::Evaluate(out[k].program), siValues[k])) << out[k].name << " " << ztv::Evaluate(out[k].program);
        EXPECT_TRUE(close(ztv::Evaluate(in[k].program), libraryValues[k])) << in[k].name << " " << ztv::Evaluate(in[k].program);
    }
}

}  // namespace
