// The material stream's exported sums and maxima over a hand-filled stream: the sets they run over,
// their summands, the elements that are missing, and the Max methods' two modes.
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../properties/fixture.h"
#include "tessel/streams/material.h"

namespace {

using properties_test::Set;
using Stream = QX_MATERIALSTREAM;

struct Plain {
    const char* name;
    double (Stream::*sum)();
};
struct At {
    const char* name;
    double (Stream::*sum)(QX_StringSetIter&);
    bool readsIterator;   // over i alone when FEEDINDEX holds it, or a block's element at i
};
#define PLAIN(N) Plain{#N, &Stream::N}
#define AT(N, READS) At{#N, &Stream::N, READS}
constexpr Plain kPlain[] = {
    PLAIN(Sigma000000000B2737D0), PLAIN(Sigma000000000B34B4F0), PLAIN(Sigma000000000B34BE70),
    PLAIN(Sigma000000000B34D170), PLAIN(Sigma000000000B34DD30), PLAIN(Sigma000000000B34FB30),
    PLAIN(Sigma000000000B34FCB0), PLAIN(Sigma000000000B3505B0), PLAIN(Sigma000000000B350630),
    PLAIN(Sigma000000000B351030), PLAIN(Sigma000000000B351230), PLAIN(Sigma000000000B363330),
    PLAIN(Sigma000000000B363770),
};
constexpr At kAt[] = {
    AT(Sigma000000000B345470, true),  AT(Sigma000000000B3458B0, false), AT(Sigma000000000B345AB0, true),
    AT(Sigma000000000B345FB0, true),  AT(Sigma000000000B3462B0, true),  AT(Sigma000000000B346330, true),
    AT(Sigma000000000B3466F0, false), AT(Sigma000000000B346D70, false), AT(Sigma000000000B346DB0, false),
    AT(Sigma000000000B347130, true),  AT(Sigma000000000B347A30, false), AT(Sigma000000000B347EB0, false),
    AT(Sigma000000000B3481B0, true),  AT(Sigma000000000B348B30, false), AT(Sigma000000000B348CB0, true),
    AT(Sigma000000000B348FF0, true),  AT(Sigma000000000B349670, false), AT(Sigma000000000B349830, false),
    AT(Sigma000000000B349C70, false), AT(Sigma000000000B34A230, true),  AT(Sigma000000000B34A9B0, true),
    AT(Sigma000000000B34ABB0, true),  AT(Sigma000000000B34ADB0, false), AT(Sigma000000000B34B170, true),
    AT(Sigma000000000B34B5B0, true),  AT(Sigma000000000B34B9B0, true),  AT(Sigma000000000B34C1B0, false),
    AT(Sigma000000000B34C470, true),  AT(Sigma000000000B34C670, true),  AT(Sigma000000000B34C8B0, true),
    AT(Sigma000000000B34CCF0, true),  AT(Sigma000000000B34CDF0, true),  AT(Sigma000000000B34D630, true),
    AT(Sigma000000000B34D870, true),  AT(Sigma000000000B34DFB0, true),  AT(Sigma000000000B34E1B0, true),
    AT(Sigma000000000B34E1F0, true),  AT(Sigma000000000B34E3B0, true),  AT(Sigma000000000B34E4B0, true),
    AT(Sigma000000000B34EF70, false), AT(Sigma000000000B34F370, false), AT(Sigma000000000B34F670, false),
    AT(Sigma000000000B3516B0, false), AT(Sigma000000000B352870, true),  AT(Sigma000000000B3530F0, true),
    AT(Sigma000000000B353730, true),  AT(Sigma000000000B3539B0, false), AT(Sigma000000000B353AB0, false),
    AT(Sigma000000000B354070, false), AT(Sigma000000000B3547F0, false), AT(Sigma000000000B354BF0, false),
    AT(Sigma000000000B354D70, false), AT(Sigma000000000B354EF0, false), AT(Sigma000000000B3551F0, false),
    AT(Sigma000000000B355270, true),  AT(Sigma000000000B3552B0, false), AT(Sigma000000000B355AB0, true),
    AT(Sigma000000000B355EB0, true),  AT(Sigma000000000B3564B0, false), AT(Sigma000000000B3567B0, false),
    AT(Sigma000000000B356B70, false), AT(Sigma000000000B363B30, false), AT(Sigma000000000B363FF0, false),
    AT(Sigma000000000B3641B0, false), AT(Sigma000000000B3642F0, false), AT(Sigma000000000B364730, false),
    AT(Sigma000000000B364BF0, false), AT(Sigma000000000B365270, false), AT(Sigma000000000B3658F0, false),
};
#undef PLAIN
#undef AT
using MaxMethod = double (Stream::*)(QX_StringSetIter&, int, double);
constexpr std::pair<const char*, MaxMethod> kMax[] = {
    {"Max000000000B347530", &Stream::Max000000000B347530},
    {"Max000000000B347D30", &Stream::Max000000000B347D30},
    {"Max000000000B348F30", &Stream::Max000000000B348F30},
};

constexpr double kLowest = -1.7976931348623157e308;

// An iterator standing on one text of its own set; a null text leaves it before its first member.
class Iterator {
public:
    explicit Iterator(const char* text) : set_(QX_StrSetValue(nullptr)), it_(set_) {
        if (text) {
            set_ += text;
            it_.Next();
        }
    }
    QX_StringSetIter& operator*() { return it_; }

private:
    QX_SetValue set_;
    QX_StringSetIter it_;
};

// A stream over the components A, B, C whose sets and arrays are filled by hand, every element with
// its own value. FEEDINDEX lacks A and holds D, outside the components; FEEDINDEX1 holds E, also
// outside. Of the assays, AS1 is complete over A and B, AS2 is named by FEEDINDEX but has no block,
// and AS3 has a block (over A, B, C) but FEEDINDEX lacks it. The blend BL1 is over B and C.
class MaterialSums : public ports_test::PortTest {
protected:
    void SetUp() override {
        PortTest::SetUp();
        Stream& s = stream_.emplace(true, nullptr);
        ports_test::SetComponents(s.m_ComponentList, {"A", "B", "C"});
        Keys(s.FEEDINDEX, {"B", "C", "D", "AS1", "AS2", "BL1"});
        Keys(s.FEEDINDEX1, {"A", "B", "E"});
        Keys(s.ASSAYNAMES, {"AS1", "AS2", "AS3"});
        Keys(s.BLENDNAMES, {"BL1"});
        ports_test::SetComponents(s.IN_F.m_ComponentList, {"A", "C", "F"});
        ports_test::SetComponents(s.OUT_P.m_ComponentList, {"B", "C", "G"});

        FillAll(s.FEEDINDEX, s.ZR, s.ZMR, s.ZVLSTDR, s.FCR, s.FMCR, s.FVLSTDCR);
        FillAll(s.FEEDINDEX1, s.ZVLSTD, s.FVLSTDC, s.ZVLSTDN, s.FVLSTDCN);
        FillAll(s.m_ComponentList.Components(), s.Z, s.ZM, s.FC, s.FMC, s.ZN, s.ZMN, s.FCN, s.FMCN, s.MWC, s.VLSTDC,
                s.GEN, s.ZR_N);
        Fill(s.IN_F.Z, s.IN_F.m_ComponentList.Components());
        Fill(s.OUT_P.ZREV, s.OUT_P.m_ComponentList.Components());

        QX_STRINGSET blocks;
        Keys(blocks, {"AS1", "AS3"});
        s.ASSAYS.SetDim(blocks);
        Block(s.ASSAYS("AS1"), {"A", "B"});
        Block(s.ASSAYS("AS3"), {"A", "B", "C"});
        s.BLENDS.SetDim(s.BLENDNAMES);
        Block(s.BLENDS("BL1"), {"B", "C"});
    }
    void TearDown() override {
        stream_.reset();
        PortTest::TearDown();
    }

    static void Keys(QX_Set& set, const std::vector<const char*>& names) {
        set.HostSetContents(ports_test::Texts(names));
    }
    // Sizes the array over the set and gives each element the next value: distinct quarters, so
    // that sums and products of a few of them are exact.
    template <class Array>
    void Fill(Array& array, QX_Set& keys) {
        array.SetDim(keys);
        for (QX_StringSetIter c(keys.v()); c.Next();) {
            next_ += 0.25;
            Set(array(c.v()), next_);
            values_[&array][c.v()] = next_;
        }
    }
    template <class... Arrays>
    void FillAll(QX_Set& keys, Arrays&... arrays) {
        (Fill(arrays, keys), ...);
    }
    template <class B>
    void Block(B& block, const std::vector<const char*>& components) {
        ports_test::SetComponents(block.m_ComponentList, components);
        FillAll(block.m_ComponentList.Components(), block.ZN, block.ZMN, block.ZVLSTDN);
    }
    // The value the fixture gave an element.
    double V(const void* array, const char* key) const { return values_.at(array).at(key); }

    std::optional<Stream> stream_;
    double next_ = 1.0;
    std::map<const void*, std::map<std::string, double>> values_;
};

// One case of each set form and summand, checked against the fixture's values.
TEST_F(MaterialSums, SetsAndSummandsOverTheFilledStream) {
    Stream& s = *stream_;
    auto v = [&](const void* array, const char* key) { return V(array, key); };
    auto plain = [&](double (Stream::*sum)()) { return [&s, sum](const char*) { return (s.*sum)(); }; };
    auto at = [&](double (Stream::*sum)(QX_StringSetIter&)) {
        return [&s, sum](const char* i) {
            Iterator it(i);
            return (s.*sum)(*it);
        };
    };
    const QX_ASSAY& as1 = s.ASSAYS("AS1");
    const QX_BLEND& bl1 = s.BLENDS("BL1");
    struct Case {
        const char* what;
        std::function<double(const char*)> sum;
        const char* i;
        double expected;
    } cases[] = {
        {"the components", plain(&Stream::Sigma000000000B2737D0), nullptr,
         v(&s.GEN, "A") + v(&s.GEN, "B") + v(&s.GEN, "C")},
        {"FEEDINDEX, its non-components included", at(&Stream::Sigma000000000B3466F0), "A",
         v(&s.ZR, "B") + v(&s.ZR, "C") + v(&s.ZR, "D") + v(&s.ZR, "AS1") + v(&s.ZR, "AS2") + v(&s.ZR, "BL1")},
        {"FEEDINDEX1", at(&Stream::Sigma000000000B34EF70), "A",
         v(&s.FVLSTDC, "A") + v(&s.FVLSTDC, "B") + v(&s.FVLSTDC, "E")},
        {"a product over the components", at(&Stream::Sigma000000000B363B30), nullptr,
         v(&s.MWC, "A") * v(&s.ZN, "A") + v(&s.MWC, "B") * v(&s.ZN, "B") + v(&s.MWC, "C") * v(&s.ZN, "C")},
        {"a quotient over FEEDINDEX and the components", at(&Stream::Sigma000000000B3458B0), "B",
         v(&s.FVLSTDCR, "B") / v(&s.VLSTDC, "B") + v(&s.FVLSTDCR, "C") / v(&s.VLSTDC, "C")},
        {"a quotient over FEEDINDEX1 and the components", at(&Stream::Sigma000000000B349670), "B",
         v(&s.ZVLSTD, "A") / v(&s.VLSTDC, "A") + v(&s.ZVLSTD, "B") / v(&s.VLSTDC, "B")},
        {"i alone, FEEDINDEX holding it", at(&Stream::Sigma000000000B345470), "C", v(&s.ZR, "C")},
        {"i alone, FEEDINDEX holding it, not a component", at(&Stream::Sigma000000000B34A230), "AS2", v(&s.FCR, "AS2")},
        {"i alone, FEEDINDEX lacking it", at(&Stream::Sigma000000000B345470), "A", 0.0},
        {"i alone, i before its first member", at(&Stream::Sigma000000000B345470), nullptr, 0.0},
        {"IN_F's components", plain(&Stream::Sigma000000000B351030), nullptr,
         v(&s.IN_F.Z, "A") + v(&s.IN_F.Z, "C") + v(&s.IN_F.Z, "F")},
        {"the components IN_F also has", plain(&Stream::Sigma000000000B3505B0), nullptr,
         v(&s.MWC, "A") * v(&s.IN_F.Z, "A") + v(&s.MWC, "C") * v(&s.IN_F.Z, "C")},
        {"OUT_P's components", at(&Stream::Sigma000000000B353AB0), "B",
         v(&s.OUT_P.ZREV, "B") + v(&s.OUT_P.ZREV, "C") + v(&s.OUT_P.ZREV, "G")},
        {"the components OUT_P also has", at(&Stream::Sigma000000000B354070), "B",
         v(&s.MWC, "B") * v(&s.OUT_P.ZREV, "B") + v(&s.MWC, "C") * v(&s.OUT_P.ZREV, "C")},
        // AS2 has no block and FEEDINDEX lacks AS3: only AS1 adds.
        {"an assay product", at(&Stream::Sigma000000000B345AB0), "A", v(&s.ZR, "AS1") * v(&as1.ZN, "A")},
        {"an assay product in mass", at(&Stream::Sigma000000000B346330), "B", v(&s.ZMR, "AS1") * v(&as1.ZMN, "B")},
        {"an assay product at a component outside every complete assay", at(&Stream::Sigma000000000B345AB0), "C",
         0.0},
        {"an assay product with i before its first member", at(&Stream::Sigma000000000B34DFB0), nullptr, 0.0},
        {"a blend product", at(&Stream::Sigma000000000B3481B0), "C", v(&s.ZVLSTDR, "BL1") * v(&bl1.ZVLSTDN, "C")},
        {"a blend product at a component outside its list", at(&Stream::Sigma000000000B345FB0), "A", 0.0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.sum(c.i), c.expected) << c.what;

    // C leaves the components and FEEDINDEX before the arrays are sized again: the intersections drop
    // it although the arrays still hold it.
    ports_test::SetComponents(s.m_ComponentList, {"A", "B"});
    Keys(s.FEEDINDEX, {"B", "D", "AS1", "AS2", "BL1"});
    EXPECT_DOUBLE_EQ(s.Sigma000000000B3505B0(), v(&s.MWC, "A") * v(&s.IN_F.Z, "A"));
    EXPECT_DOUBLE_EQ(s.Sigma000000000B354070(*Iterator(nullptr)), v(&s.MWC, "B") * v(&s.OUT_P.ZREV, "B"));
    EXPECT_DOUBLE_EQ(s.Sigma000000000B3458B0(*Iterator(nullptr)), v(&s.FVLSTDCR, "B") / v(&s.VLSTDC, "B"));
    EXPECT_EQ(s.Sigma000000000B345470(*Iterator("C")), 0.0);
    ports_test::SetComponents(s.m_ComponentList, {"A", "B", "C"});
    Keys(s.FEEDINDEX, {"B", "C", "D", "AS1", "AS2", "BL1"});

    // Values are read at each call, and a zero divisor is not guarded against.
    Set(s.VLSTDC("C"), 0.0);
    EXPECT_EQ(s.Sigma000000000B3458B0(*Iterator(nullptr)), std::numeric_limits<double>::infinity());
}

// The sums that do not read their iterator give one result whatever it stands on; those that do give
// 0 at a text no set or block holds.
TEST_F(MaterialSums, TheIteratorCountsOnlyWhereTheSumReadsIt) {
    Stream& s = *stream_;
    int ignoring = 0;
    for (const At& a : kAt) {
        if (a.readsIterator) {
            EXPECT_EQ((s.*a.sum)(*Iterator("nothing")), 0.0) << a.name;
            continue;
        }
        ++ignoring;
        Iterator before(nullptr);
        const double expected = (s.*a.sum)(*before);
        EXPECT_NE(expected, 0.0) << a.name;
        for (const char* i : {"A", "C", "D", "AS1", "BL1", "nothing"}) {
            Iterator at(i);
            EXPECT_EQ((s.*a.sum)(*at), expected) << a.name << " at " << i;
        }
    }
    EXPECT_EQ(ignoring, 36);
}

// Every sum over empty sets, and over filled sets whose arrays hold no element, is 0: a missing
// element adds nothing and is never read.
TEST_F(MaterialSums, EmptySetsAndMissingElementsAddNothing) {
    for (bool filledSets : {false, true}) {
        SCOPED_TRACE(filledSets ? "sets filled, arrays unsized" : "sets empty");
        Stream bare(true, nullptr);
        if (filledSets) {
            ports_test::SetComponents(bare.m_ComponentList, {"A", "B"});
            ports_test::SetComponents(bare.IN_F.m_ComponentList, {"A", "B"});
            ports_test::SetComponents(bare.OUT_P.m_ComponentList, {"A", "B"});
            Keys(bare.FEEDINDEX, {"A", "B", "AS1", "BL1"});
            Keys(bare.FEEDINDEX1, {"A", "B"});
            Keys(bare.ASSAYNAMES, {"AS1"});
            Keys(bare.BLENDNAMES, {"BL1"});
        }
        for (const Plain& p : kPlain) EXPECT_EQ((bare.*p.sum)(), 0.0) << p.name;
        for (const At& a : kAt)
            for (const char* i : {"A", "AS1", static_cast<const char*>(nullptr)}) {
                Iterator at(i);
                EXPECT_EQ((bare.*a.sum)(*at), 0.0) << a.name << " at " << (i ? i : "(none)");
            }
    }
}

// Index -1 gives the largest weight; another index whether the weight at that position equals x.
// A component without a weight keeps its position and equals nothing.
TEST_F(MaterialSums, MaxTakesTheLargestWeightOrComparesOnePosition) {
    Stream& s = *stream_;
    const double a = V(&s.MWC, "A"), b = V(&s.MWC, "B");
    ASSERT_LT(a, b);
    Set(s.MWC("C"), a);   // the largest is then B, in the middle
    const double nan = std::numeric_limits<double>::quiet_NaN();
    ports_test::SetComponents(s.m_ComponentList, {"A", "Q", "B", "C"});   // Q has no weight
    struct Case {
        int index;
        double x;
        double expected;
    } cases[] = {
        {-1, 0.0, b}, {-1, nan, b},                        // the largest, whatever x
        {0, a, 1.0},  {0, b, 0.0},  {0, nan, 0.0},         // a hit, a miss, a NaN x
        {1, 0.0, 0.0}, {2, b, 1.0}, {3, a, 1.0},           // Q's position, and those after it
        {4, a, kLowest}, {-2, a, kLowest},                 // beyond the list, a negative index
    };
    for (const auto& [name, max] : kMax)
        for (const Case& k : cases) {
            Iterator it("A");
            EXPECT_EQ((s.*max)(*it, k.index, k.x), k.expected) << name << " index " << k.index << " x " << k.x;
        }

    // A NaN weight equals no x, NaN included.
    Set(s.MWC("B"), nan);
    for (const auto& [name, max] : kMax) EXPECT_EQ((s.*max)(*Iterator(nullptr), 2, nan), 0.0) << name;

    ports_test::SetComponents(s.m_ComponentList, {});
    for (const auto& [name, max] : kMax) {
        EXPECT_EQ((s.*max)(*Iterator(nullptr), -1, 0.0), kLowest) << name;
        EXPECT_EQ((s.*max)(*Iterator(nullptr), 0, 0.0), kLowest) << name;
    }
}

// Each method is exported under its own name.
TEST(MaterialSumsExports, EveryMethodIsExported) {
    const std::string scope = "_ZN17QX_MATERIALSTREAM";
    auto name = [&](const char* method) { return scope + std::to_string(std::string(method).size()) + method; };
    for (const Plain& p : kPlain) EXPECT_NE(testing_support::Exported(name(p.name) + "Ev"), nullptr) << p.name;
    for (const At& a : kAt)
        EXPECT_NE(testing_support::Exported(name(a.name) + "ER16QX_StringSetIter"), nullptr) << a.name;
    for (const auto& [method, max] : kMax)
        EXPECT_NE(testing_support::Exported(name(method) + "ER16QX_StringSetIterid"), nullptr) << method;
}

}  // namespace
