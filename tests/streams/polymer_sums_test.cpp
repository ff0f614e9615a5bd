// The polymer stream's exported sums over a hand-filled stream: the sets and pairs of sets they run
// over, their terms, the iterators they read and never move, elements the arrays lack; and the
// reconcile script.
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "../properties/fixture.h"
#include "tessel/streams/polymer.h"

namespace {

using properties_test::Set;
using Stream = QX_POLYMERSTREAM;

// A sum is held as a pointer to member, and its parameter list is part of the pointer's type, so
// each signature needs its own struct and table. The name serves only to label a failed
// expectation.
struct Plain {
    const char* name;
    double (Stream::*sum)();
};
struct AtText {
    const char* name;
    double (Stream::*sum)(QX_StringSetIter&);
};
struct AtInt {
    const char* name;
    double (Stream::*sum)(QX_IntegerSetIter&);
};
struct AtBoth {
    const char* name;
    double (Stream::*sum)(QX_IntegerSetIter&, QX_StringSetIter&);
};
// One token supplies both the label and the pointer, so the two cannot drift apart. The helpers
// are undefined after the tables because such short macro names would replace the same tokens
// later in the file.
#define P(N) Plain{#N, &Stream::N}
#define S(N) AtText{#N, &Stream::N}
#define I(N) AtInt{#N, &Stream::N}
#define IS(N) AtBoth{#N, &Stream::N}
// Read only by the missing-elements test, which calls each entry once. An entry whose signature
// does not match its table's struct fails to compile.
constexpr Plain kPlain[] = {
    P(Sigma000000000B4443A0), P(Sigma000000000B449FE0), P(Sigma000000000B44AAE0), P(Sigma000000000B44C760),
    P(Sigma000000000B44D0A0), P(Sigma000000000B44F7E0), P(Sigma000000000B4502E0), P(Sigma000000000B450420),
    P(Sigma000000000B4509A0), P(Sigma000000000B450B60), P(Sigma000000000B450C60), P(Sigma000000000B451520),
    P(Sigma000000000B451B60), P(Sigma000000000B451CA0), P(Sigma000000000B451F60), P(Sigma000000000B456220),
    P(Sigma000000000B4562E0), P(Sigma000000000B456620), P(Sigma000000000B456860), P(Sigma000000000B4571E0),
    P(Sigma000000000B4573E0), P(Sigma000000000B458EE0), P(Sigma000000000B459960), P(Sigma000000000B459AE0),
    P(Sigma000000000B45A520), P(Sigma000000000B45A6A0), P(Sigma000000000B45A960), P(Sigma000000000B45AB60),
    P(Sigma000000000B45AF60), P(Sigma000000000B45BB20), P(Sigma000000000B460260), P(Sigma000000000B4624A0),
    P(Sigma000000000B464720), P(Sigma000000000B464AE0), P(Sigma000000000B464B60), P(Sigma000000000B4D5230),
    P(Sigma000000000B4D5DF0), P(Sigma000000000B4EEB70), P(Sigma000000000B4EEBB0), P(Sigma000000000B4EF430),
    P(Sigma000000000B4EF9B0), P(Sigma000000000B4EFA30), P(Sigma000000000B4EFC70), P(Sigma000000000B4EFF70),
    P(Sigma000000000B4F05B0), P(Sigma000000000B4F0630), P(Sigma000000000B4F08B0), P(Sigma000000000B4F0D30),
    P(Sigma000000000B4F1030), P(Sigma000000000B4F1130), P(Sigma000000000B4F1430), P(Sigma000000000B4F14B0),
    P(Sigma000000000B4F18B0), P(Sigma000000000B4F1D30),
};
constexpr AtText kAtText[] = {
    S(Sigma000000000B444720), S(Sigma000000000B44BDA0), S(Sigma000000000B44CB60), S(Sigma000000000B44FAE0),
    S(Sigma000000000B451C20), S(Sigma000000000B451D20), S(Sigma000000000B453120), S(Sigma000000000B4564A0),
    S(Sigma000000000B4564E0), S(Sigma000000000B456A20), S(Sigma000000000B456F60), S(Sigma000000000B4570A0),
    S(Sigma000000000B4570E0), S(Sigma000000000B45A660), S(Sigma000000000B45B760), S(Sigma000000000B45B7E0),
    S(Sigma000000000B45C020), S(Sigma000000000B45C160), S(Sigma000000000B45C460), S(Sigma000000000B45CD60),
    S(Sigma000000000B45D260), S(Sigma000000000B45D2A0), S(Sigma000000000B45D6A0), S(Sigma000000000B45D960),
    S(Sigma000000000B45DCE0), S(Sigma000000000B45DD20), S(Sigma000000000B45E360), S(Sigma000000000B45E7E0),
    S(Sigma000000000B45E9A0), S(Sigma000000000B45EA60), S(Sigma000000000B45EAE0), S(Sigma000000000B45ECA0),
    S(Sigma000000000B45F420), S(Sigma000000000B45F4A0), S(Sigma000000000B45F5A0), S(Sigma000000000B45F660),
    S(Sigma000000000B45F8A0), S(Sigma000000000B45FB60), S(Sigma000000000B45FDA0), S(Sigma000000000B4602A0),
    S(Sigma000000000B460420), S(Sigma000000000B4607A0), S(Sigma000000000B460DE0), S(Sigma000000000B461860),
    S(Sigma000000000B461A60), S(Sigma000000000B461AE0), S(Sigma000000000B461CA0), S(Sigma000000000B461D20),
    S(Sigma000000000B4620E0), S(Sigma000000000B462520), S(Sigma000000000B4625A0), S(Sigma000000000B462820),
    S(Sigma000000000B4629A0), S(Sigma000000000B463520), S(Sigma000000000B463720), S(Sigma000000000B463820),
    S(Sigma000000000B463C60), S(Sigma000000000B463D60), S(Sigma000000000B4D5F30), S(Sigma000000000B4EEDB0),
    S(Sigma000000000B4EF0F0),
};
// The loop over this table hands each sum the same integer iterator, so a sum that moved it would
// also disturb the entries after it.
constexpr AtInt kAtInt[] = {
    I(Sigma000000000B446B20), I(Sigma000000000B447F20), I(Sigma000000000B44C1A0), I(Sigma000000000B452460),
    I(Sigma000000000B452D20), I(Sigma000000000B4535A0), I(Sigma000000000B4535E0), I(Sigma000000000B453920),
    I(Sigma000000000B453BE0), I(Sigma000000000B4541A0), I(Sigma000000000B4544A0), I(Sigma000000000B4544E0),
    I(Sigma000000000B454A20), I(Sigma000000000B454A60), I(Sigma000000000B454EA0), I(Sigma000000000B4554A0),
    I(Sigma000000000B455660), I(Sigma000000000B455AE0), I(Sigma000000000B455EE0), I(Sigma000000000B4560A0),
    I(Sigma000000000B456120), I(Sigma000000000B4563E0), I(Sigma000000000B456A60), I(Sigma000000000B45AAA0),
    I(Sigma000000000B4F27F0), I(Sigma000000000B4F2D70), I(Sigma000000000B4F2DB0), I(Sigma000000000B4F3870),
    I(Sigma000000000B4F3A70), I(Sigma000000000B4F3E70), I(Sigma000000000B4F44B0), I(Sigma000000000B4F44F0),
    I(Sigma000000000B4F46F0),
};
constexpr AtBoth kAtBoth[] = {
    IS(Sigma000000000B453520), IS(Sigma000000000B454260), IS(Sigma000000000B454660), IS(Sigma000000000B455620),
    IS(Sigma000000000B455960), IS(Sigma000000000B455CA0), IS(Sigma000000000B455E20),
};
#undef P
#undef S
#undef I
#undef IS

// Iterators standing on one member of their own sets.
class TextAt {
public:
    // The iterator is built while the text is not yet in the set, so Next has to come after the
    // addition: it is the step that puts the iterator on the text.
    explicit TextAt(const char* text) : set_(QX_StrSetValue(nullptr)), it_(set_) {
        set_ += text;
        it_.Next();
    }
    // Returns an lvalue because the sums take a non-const reference, which a temporary iterator
    // could not bind to. In a call such as f(*TextAt("C")) the temporary owner lives until the
    // full expression ends, so the reference stays valid for the whole call.
    QX_StringSetIter& operator*() { return it_; }

private:
    // Must stay declared before it_: members are initialised in declaration order, and it_ is
    // constructed from set_.
    QX_SetValue set_;
    QX_StringSetIter it_;
};
class IntAt {
public:
    // The range from k to k has one member, so a single Next reaches it and a second one finds
    // nothing.
    explicit IntAt(int k) : set_(QX_IntSetValue(k, k)), it_(set_) { it_.Next(); }
    QX_IntegerSetIter& operator*() { return it_; }

private:
    QX_SetValue set_;
    QX_IntegerSetIter it_;
};

// SetUp fills only the index sets; the arrays get their elements in Fill. The first test calls
// Fill, while the second leaves it out on purpose so that the sets name elements the arrays do not
// have.
class PolymerSums : public ports_test::PortTest {
protected:
    void SetUp() override {
        PortTest::SetUp();
        // Built here and not with the fixture object, so that the base's SetUp has already run;
        // TearDown destroys the stream before the base's TearDown for the same reason.
        Stream& s = stream_.emplace(true, nullptr);
        ports_test::SetComponents(s.m_ComponentList, {"A", "B", "C"});
        // The two lists overlap in part: A and C are in both, B is only in the stream and F only
        // in the inlet. A sum over the wrong list therefore gives a different result.
        ports_test::SetComponents(s.IN_F.m_ComponentList, {"A", "C", "F"});
        // The keys differ in kind: B and C are also components, AS1 is also an assay name, and D
        // is neither. A is left out, so a component outside the feed index can be tried too.
        Keys(s.FEEDINDEX, {"B", "C", "D", "AS1"});
        Keys(s.ASSAYNAMES, {"AS1", "AS2"});
        for (QX_Set* segments : {&s.SEGMENTS, &s.IN_F.SEGMENTS}) Keys(*segments, {"S1", "S2"});
        // Sites 1 to 3 on both sides; the literal loops from 1 to 3 in Fill and in the tests
        // depend on this range.
        for (QX_Set* sites : {&s.SITES, &s.IN_F.SITES}) sites->HostSetContents(QX_IntSetValue(1, 3));
        Keys(s.IN_F.SITESEGATTS, {"SSFLOW", "LSEFLOW"});
        Keys(s.IN_F.SITEATTS, {"SZMOM"});
    }
    void TearDown() override {
        stream_.reset();
        PortTest::TearDown();
    }
    static void Keys(QX_Set& set, const std::vector<const char*>& names) {
        set.HostSetContents(ports_test::Texts(names));
    }
    // Sizes and fills the arrays: every element its own value, distinct quarters so that sums of a few
    // are exact.
    void Fill() {
        Stream& s = *stream_;
        each(s.ZR, s.FEEDINDEX);
        each(s.FMCR, s.FEEDINDEX);
        each(s.MWC, s.m_ComponentList);
        each(s.IN_F.Z, s.IN_F.m_ComponentList);
        each(s.MWSEGS, s.SEGMENTS);
        s.LSSFRAC.SetDim(s.SEGMENTS, s.SITES);
        // Sized by the inlet's own sets but filled below in the loop over the stream's segments.
        // That works only while SetUp gives both sides the same segments and sites.
        s.IN_F.POLSITESEG.SetDim(s.IN_F.SEGMENTS, s.IN_F.SITES, s.IN_F.SITESEGATTS);
        s.IN_F.POLSITE.SetDim(s.IN_F.SITES, s.IN_F.SITEATTS);
        for (QX_StringSetIter g(s.SEGMENTS.v()); g.Next();)
            for (int j = 1; j <= 3; ++j) {
                Set(s.LSSFRAC(g.v(), j), next());
                // The two attributes get different values at each place, for example 5.5 and 5.75
                // for S1 at site 1, so a sum that reads the wrong one is noticed.
                for (const char* a : {"SSFLOW", "LSEFLOW"}) Set(s.IN_F.POLSITESEG(g.v(), j, a), next());
            }
        for (int j = 1; j <= 3; ++j) Set(s.IN_F.POLSITE(j, "SZMOM"), next());
        s.ASSAYS.SetDim(s.ASSAYNAMES);
        QX_ASSAY& as1 = s.ASSAYS("AS1");
        ports_test::SetComponents(as1.m_ComponentList, {"A", "B"});
        // Sized by the assay's own list, A and B, so ZMN has no element for C although C is a
        // component of the stream.
        each(as1.ZMN, as1.m_ComponentList);
    }
    template <class Array>
    void each(Array& array, QX_Set& keys) {
        // Sizing comes first because the loop then assigns to the elements by key. The loop reads
        // text keys only, which is why arrays indexed by site are filled by hand in Fill.
        array.SetDim(keys);
        for (QX_StringSetIter c(keys.v()); c.Next();) Set(array(c.v()), next());
    }
    // Adds before returning, so the values run 1.25, 1.5, 1.75 and so on. Small multiples of a
    // quarter are exact in binary, and so are their sums and products, which is why the tests can
    // compare with EXPECT_EQ and need no tolerance.
    double next() { return next_ += 0.25; }
    // The cast is not checked at run time, so the element passed in must really be a real
    // variable.
    static double V(QX_Type& element) { return static_cast<QX_REALVARIABLE&>(element).v(); }

    std::optional<Stream> stream_;
    // Starting above zero keeps each filled value nonzero: a skipped term cannot pass for a filled
    // one, and the quotient's divisors are never zero. Each test has a new fixture object, so the
    // sequence restarts.
    double next_ = 1.0;
};

// One case of each domain and term shape, against the values the fixture gave.
TEST_F(PolymerSums, DomainsAndTermsOverTheFilledStream) {
    Fill();
    Stream& s = *stream_;
    // {c} within FEEDINDEX: the one element, or nothing.
    EXPECT_EQ(s.Sigma000000000B45C460(*TextAt("C")), V(s.ZR("C")));
    // A is a component but not a key of FEEDINDEX, so the zero comes from the domain and not from
    // a missing value.
    EXPECT_EQ(s.Sigma000000000B45C460(*TextAt("A")), 0.0);
    EXPECT_EQ(s.Sigma000000000B45D260(*TextAt("D")), 0.0);   // ZMR is not sized
    // FEEDINDEX within the components, a quotient.
    EXPECT_EQ(s.Sigma000000000B45C160(*TextAt("A")), V(s.FMCR("B")) / V(s.MWC("B")) + V(s.FMCR("C")) / V(s.MWC("C")));
    // The components the inlet also has, a product.
    EXPECT_EQ(s.Sigma000000000B464AE0(), V(s.MWC("A")) * V(s.IN_F.Z("A")) + V(s.MWC("C")) * V(s.IN_F.Z("C")));
    // F counts here although the stream's own list lacks it: 4.0 + 4.25 + 4.5 = 12.75.
    EXPECT_EQ(s.Sigma000000000B464720(), V(s.IN_F.Z("A")) + V(s.IN_F.Z("C")) + V(s.IN_F.Z("F")));
    // An assay product: AS2 has neither a block nor an FMCR element; AS1's list lacks C.
    EXPECT_EQ(s.Sigma000000000B461860(*TextAt("B")), V(s.FMCR("AS1")) * V(s.ASSAYS("AS1").ZMN("B")));
    EXPECT_EQ(s.Sigma000000000B461860(*TextAt("C")), 0.0);
    // Segments at the site k, a product.
    EXPECT_EQ(s.Sigma000000000B4F27F0(*IntAt(2)),
              V(s.LSSFRAC("S1", 2)) * V(s.MWSEGS("S1")) + V(s.LSSFRAC("S2", 2)) * V(s.MWSEGS("S2")));
    // The sites of the inlet's attribute.
    EXPECT_EQ(s.Sigma000000000B44D0A0(),
              V(s.IN_F.POLSITE(1, "SZMOM")) + V(s.IN_F.POLSITE(2, "SZMOM")) + V(s.IN_F.POLSITE(3, "SZMOM")));
    // The sites of segment c.
    EXPECT_EQ(s.Sigma000000000B456F60(*TextAt("S2")), V(s.IN_F.POLSITESEG("S2", 1, "LSEFLOW")) +
                                                           V(s.IN_F.POLSITESEG("S2", 2, "LSEFLOW")) +
                                                           V(s.IN_F.POLSITESEG("S2", 3, "LSEFLOW")));
    // A double sum adds segments times sites terms, segment by segment.
    double pairs = 0.0;
    // Six terms, 5.5 + 6.25 + 7.0 for S1 and 7.75 + 8.5 + 9.25 for S2, give 44.25.
    for (const char* g : {"S1", "S2"})
        for (int j = 1; j <= 3; ++j) pairs += V(s.IN_F.POLSITESEG(g, j, "SSFLOW"));
    // The argument does not narrow the domain: site 3 here and the text X below, which is no
    // segment, both give the full double sum.
    EXPECT_EQ(s.Sigma000000000B447F20(*IntAt(3)), pairs);
    EXPECT_EQ(s.Sigma000000000B4EEDB0(*TextAt("X")), pairs);
    // (I, S): the text iterator is not read.
    const double atTwo = V(s.IN_F.POLSITESEG("S1", 2, "LSEFLOW")) + V(s.IN_F.POLSITESEG("S2", 2, "LSEFLOW"));
    EXPECT_EQ(s.Sigma000000000B454260(*IntAt(2), *TextAt("S1")), atTwo);
    // ZZ is no segment, yet the result is still 6.5 + 8.75 = 15.25; a sum restricted to the text
    // would give 0.0 here and 6.5 for S1.
    EXPECT_EQ(s.Sigma000000000B454260(*IntAt(2), *TextAt("ZZ")), atTwo);
    // An empty SITES inside a double sum, and empty domains, give 0.0.
    s.SITES.HostSetContents(QX_SetValue(short(8)));
    // Only the stream's SITES was emptied. The inlet's sites and the filled inlet arrays are
    // untouched, so the zeros show that both sums take their sites from the stream while reading
    // the inlet's values. These checks come last because the earlier ones need the sites.
    EXPECT_EQ(s.Sigma000000000B447F20(*IntAt(1)), 0.0);
    EXPECT_EQ(s.Sigma000000000B44D0A0(), 0.0);
}

// Every sum over a stream whose sets name elements its arrays lack: each term is skipped, never read
// through a missing element; and the caller's iterators stay where they stood.
TEST_F(PolymerSums, MissingElementsAddNothingAndIteratorsStay) {
    Stream& s = *stream_;
    // The inner parentheses are required, since a call binds tighter than the pointer-to-member
    // operator. EXPECT lets the loop go on after a failure, and the streamed name tells which sum
    // it was.
    for (const Plain& f : kPlain) EXPECT_EQ((s.*f.sum)(), 0.0) << f.name;
    // B is a component and a feed key, and 2 is a site, so sums that filter on these keys can get
    // past the filter to the missing element. The same two iterators serve all three loops, so a
    // move by any sum would still show at the end.
    TextAt c("B");
    IntAt k(2);
    for (const AtText& f : kAtText) EXPECT_EQ((s.*f.sum)(*c), 0.0) << f.name;
    for (const AtInt& f : kAtInt) EXPECT_EQ((s.*f.sum)(*k), 0.0) << f.name;
    for (const AtBoth& f : kAtBoth) EXPECT_EQ((s.*f.sum)(*k, *c), 0.0) << f.name;
    EXPECT_STREQ((*c).v(), "B");
    EXPECT_EQ((*k).v(), 2);
    // The values are read before this because Next moves the iterator. Each set has one member, so
    // false means the iterator still stood on it; one that had been rewound would return true.
    EXPECT_FALSE((*c).Next());
    EXPECT_FALSE((*k).Next());
}

}  // namespace
