// Host values: set literals, case folding, set algebra, value kinds, iteration.
#include <gtest/gtest.h>

#include "support.h"

namespace {

std::vector<std::string> Texts(const KWValue& v) {
    std::vector<std::string> out;
    for (const auto& m : v.members()) out.push_back(m.isInteger ? "#" + std::to_string(m.number) : m.text);
    return out;
}

TEST(Values, SetLiterals) {
    struct Case {
        const char* literal;
        std::vector<std::string> members;
    } cases[] = {
        {nullptr, {}},
        {"", {}},
        {"Direct\"Reverse\"", {"Direct", "Reverse"}},
        {"\"Free-Radical\"Zeigler Natta\"", {"", "Free-Radical", "Zeigler Natta"}},   // the empty text first
        {" \"A\"", {" ", "A"}},                                                       // a blank is an element
        {"Property method, rigorous\"", {"Property method, rigorous"}},              // commas are not separators
        {"VELK\"Hagedorn-Brown\"", {"VELK", "Hagedorn-Brown"}},                       // stored order kept
        {"0", {}},                                                                    // no quote closes "0"
        {"A\"B", {"A"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Texts(QX_StrSetValue(c.literal)), c.members) << (c.literal ? c.literal : "null");
    EXPECT_EQ(Texts(QX_IntSetValue(1, 3)), (std::vector<std::string>{"#1", "#2", "#3"}));
    EXPECT_EQ(QX_IntSetValue(1, 0).SetSize(), 0);
    // A range literal, and one whose end lies below its start.
    EXPECT_EQ(Texts(QX_IntSetValue("1\":4\"")), (std::vector<std::string>{"#1", "#2", "#3", "#4"}));
    EXPECT_EQ(Texts(QX_IntSetValue("1\":2\"")), (std::vector<std::string>{"#1", "#2"}));
    EXPECT_EQ(Texts(QX_IntSetValue("3\":1\"")), (std::vector<std::string>{"#3"}));
}

TEST(Values, CompareCIFoldsToLowerCase) {
    EXPECT_EQ(KWValue::CompareCI("Rigorous", "RIGOROUS"), 0);
    EXPECT_NE(KWValue::CompareCI("Local", "Locale"), 0);
    // Folding to lower case puts '_' after letters: "CIS_FLOW_SCALE" sorts before "CISFLOW_SCALE".
    EXPECT_LT(KWValue::CompareCI("CIS_FLOW_SCALE", "CISFLOW_SCALE"), 0);
    EXPECT_EQ(KWValue::CompareCI(nullptr, nullptr), 0);
    EXPECT_NE(KWValue::CompareCI(nullptr, ""), 0);
}

TEST(Values, SetAlgebraKeepsInsertionOrder) {
    QX_StrSetValue a("A\"B\"C\""), b("c\"D\"");
    EXPECT_EQ(Texts(a + b), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(Texts(a - b), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(Texts(a * b), (std::vector<std::string>{"C"}));
    EXPECT_TRUE(a >= "b");
    EXPECT_FALSE(a >= "E");
    KWValue k;
    k += "X";
    k += "X";
    EXPECT_EQ(k.SetSize(), 1);
}

// Large sets take the hashed path: the same members, case folded, integers apart from texts, in the
// left operand's order, each once.
TEST(Values, LargeSetAlgebraMatchesTheSmall) {
    KWValue a, b, ints;
    std::vector<std::string> evens, odds, all;
    for (int i = 0; i < 300; ++i) {
        const std::string name = "C" + std::to_string(i);
        a += name.c_str();
        all.push_back(name);
        (i % 2 ? odds : evens).push_back(name);
        if (i % 2 == 0) {
            std::string lower = name;
            lower[0] = 'c';
            b += lower.c_str();
        }
        ints += int32_t(i);
    }
    b += "EXTRA";
    EXPECT_EQ(Texts(a * b), evens);
    EXPECT_EQ(Texts(a - b), odds);
    std::vector<std::string> joined = all;
    joined.push_back("EXTRA");
    EXPECT_EQ(Texts(a + b), joined);
    EXPECT_EQ((a * ints).SetSize(), 0);   // "C1" is no integer 1
    KWValue numbers = ints;
    numbers -= QX_IntSetValue(0, 149);
    EXPECT_EQ(numbers.SetSize(), 150);
    KWValue self = a;
    self -= self;
    EXPECT_EQ(self.SetSize(), 0);
}

TEST(Values, ValueKindsStayDistinct) {
    QX_SetValue set;
    KWValue host = KWValue::OfText("t");
    QX_Value i(3600, 7u, 5u, 1), d(3600.0, 7u, 5u, 2), b(true, 7u, 5u, 3), t("x", 7u, 5u, 4), s(set, 7u, 5u, 5),
        h(host, 7u, 5u, 6), p(QX_SpecType(4), 7u, 5u, 7);
    EXPECT_EQ(i.kind(), QX_ValueKind::Integer);
    EXPECT_EQ(d.kind(), QX_ValueKind::Real);
    EXPECT_EQ(b.kind(), QX_ValueKind::Bool);
    EXPECT_EQ(t.kind(), QX_ValueKind::Text);
    EXPECT_EQ(s.kind(), QX_ValueKind::Set);
    EXPECT_EQ(h.kind(), QX_ValueKind::Host);
    EXPECT_EQ(p.kind(), QX_ValueKind::Spec);
    EXPECT_EQ(p.ordinal(), 7);
    EXPECT_EQ(p.context(), 7u);
    EXPECT_EQ(p.level(), 5u);
    QX_Value def(1e-6, 0u);
    EXPECT_TRUE(def.isDefault());
    EXPECT_EQ(def.second(), 0u);
}

TEST(Values, IterationStartsBeforeTheFirstMember) {
    QX_StrSetValue set("a\"b\"");
    QX_StringSetIter it(set);
    std::string seen;
    while (it.Next()) seen += it.fv();
    EXPECT_EQ(seen, "ab");
    EXPECT_FALSE(it.Next());
    it.Reset();
    ASSERT_TRUE(it.Next());
    EXPECT_STREQ(it.v(), "a");
    // An iteration over a computed set owns it.
    QX_StringSetIter joined(QX_StrSetValue("x\"") + QX_StrSetValue("y\""));
    seen.clear();
    while (joined.Next()) seen += joined.fv();
    EXPECT_EQ(seen, "xy");
    QX_StringSetIter literal(QX_StrSetValue("p\"q\""));
    seen.clear();
    while (literal.Next()) seen += literal.fv();
    EXPECT_EQ(seen, "pq");
    QX_IntegerSetIter none(QX_IntSetValue(1, 0));
    EXPECT_FALSE(none.Next());
    QX_IntegerSetIter two(QX_IntSetValue(4, 5));
    int sum = 0;
    while (two.Next()) sum += two.fv();
    EXPECT_EQ(sum, 9);
}

}  // namespace
