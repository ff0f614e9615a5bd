// The "Initialize" scripts: their line tables and totals, and one list per type answering every
// object's request.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "control.h"

namespace {

using Answer = const unsigned short* (*)(const unsigned short*, int);

// The entry whose text the host was given: the one the type's answer points into.
const QX_Script* EntryAnswering(const unsigned short* text) {
    // Narrows the text one unit at a time so it can be compared with Text(). The match is by
    // content, not by address, and the first entry with that text is returned.
    std::string narrow;
    for (const unsigned short* c = text; c && *c; ++c) narrow += char(*c);
    for (const QX_Script* s : ztv::ScriptEntries())
        if (text && s->Kind() == 0 && s->Text() == narrow) return s;
    // Reached for a null text as well: the loop above tests the pointer again, so null cannot
    // match an entry whose text is empty.
    return nullptr;
}

TEST(Scripts, TablesHoldTheNameTheLinesAndTheirTotal) {
    struct Case {
        const char* type;
        Answer answer;
        // The name in front of the lines is not counted. The total is the number of characters in
        // the lines, line feeds included.
        int lines;
        int total;
    } cases[] = {
        {"LOGICCOMPARE", QX_LOGICCOMPARE::StaticScript, 14, 485},
        {"SENSOR", QX_SENSOR::StaticScript, 18, 471},
        {"LOGICGATE", QX_LOGICGATE::StaticScript, 21, 585},
        {"ONOFFCONTROL", QX_ONOFFCONTROL::StaticScript, 43, 1287},
        {"SIGNALSELECTOR", QX_SIGNALSELECTOR::StaticScript, 16, 346},
    };
    const auto name = ztv::WideText("Initialize");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const unsigned short* text = c.answer(name.data(), 0);
        ASSERT_NE(text, nullptr);
        const QX_Script* entry = EntryAnswering(text);
        // The table and the entry after it are read through this pointer, so the test has to stop
        // here if nothing matched.
        ASSERT_NE(entry, nullptr);
        const char* const* table = entry->Table();
        EXPECT_STREQ(table[0], "Initialize");
        int lines = 0;
        size_t characters = 0;
        // The table is the name, then the lines, then a null pointer that ends the loop.
        for (const char* const* line = table + 1; *line; ++line, ++lines) {
            const size_t n = std::strlen(*line);
            // Must come first: for an empty line, n - 1 in the next check would wrap around.
            ASSERT_GT(n, 0u);
            EXPECT_EQ((*line)[n - 1], '\n') << "line " << lines + 1;
            // The first line feed is also the last character, so no table entry holds two script
            // lines and the line count can be trusted to match the entries.
            EXPECT_EQ(std::strchr(*line, '\n'), *line + n - 1) << "line " << lines + 1;
            characters += n;
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(entry->Total(), c.total);
        EXPECT_EQ(characters, size_t(c.total));
        // The end marker follows in the same list, over the same table, with no characters.
        EXPECT_EQ(entry[1].Kind(), -1);
        EXPECT_EQ(entry[1].Table(), table);
        EXPECT_EQ(entry[1].Total(), 0);
    }
}

TEST(Scripts, OneListAnswersEveryObjectOfAType) {
    const auto name = ztv::WideText("Initialize");
    QX_LOGICCOMPARE a, b;
    // The objects and the second argument differ from call to call, yet the same address is
    // expected each time. Comparing pointers shows that the list is shared, which equal texts
    // would not.
    const unsigned short* first = a.Script(name.data(), 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(b.Script(name.data(), 2), first);
    EXPECT_EQ(QX_LOGICCOMPARE::StaticScript(name.data(), 3), first);
    // Through the host's model class too; a type without a script keeps the host's answer.
    QX_ModelType& host = a;
    EXPECT_EQ(host.Script(name.data(), 0), first);
    QX_GENERICMODEL plain;
    EXPECT_EQ(static_cast<QX_ModelType&>(plain).Script(name.data(), 0), nullptr);
    // A name the type has no script for gives null, even though its list already exists.
    EXPECT_EQ(a.Script(ztv::WideText("Reconcile").data(), 0), nullptr);
}

TEST(Scripts, ConcurrentRequestsShareOneList) {
    const auto name = ztv::WideText("Initialize");
    const unsigned short* seen[8] = {};
    std::vector<std::thread> threads;
    // Each thread writes its own element and merely reads the name, so no lock is needed here.
    // Both must outlive the threads, which the joins below ensure.
    for (auto& s : seen) threads.emplace_back([&s, &name] { s = QX_ONOFFCONTROL::StaticScript(name.data(), 0); });
    for (auto& t : threads) t.join();
    for (const unsigned short* s : seen) EXPECT_EQ(s, seen[0]);
    int lists = 0;
    // The total of 1287 characters picks out the ONOFFCONTROL script, and Kind 0 leaves out the
    // end marker. A second list built by a competing thread would raise the count to 2.
    for (const QX_Script* s : ztv::ScriptEntries()) lists += s->Kind() == 0 && s->Total() == 1287;
    EXPECT_EQ(lists, 1);
}

TEST(Scripts, TheTextIsHandedOverAsWritten) {
    const auto name = ztv::WideText("Initialize");
    const QX_Script* onoff = EntryAnswering(QX_ONOFFCONTROL::StaticScript(name.data(), 0));
    ASSERT_NE(onoff, nullptr);
    // Two lines keep their blank before the line feed; the continued condition keeps " _".
    EXPECT_NE(onoff->Text().find("    ' Set the output range \n    If ManipVal>0.0 Then \n"), std::string::npos);
    EXPECT_NE(onoff->Text().find("= \"Valve\") And _\n     (Right("), std::string::npos);
    const QX_Script* sensor = EntryAnswering(QX_SENSOR::StaticScript(name.data(), 0));
    ASSERT_NE(sensor, nullptr);
    // "End if" and its line feed are 7 characters, so the last occurrence starting 7 before the
    // end means the script ends with that line.
    EXPECT_EQ(sensor->Text().rfind("End if\n"), sensor->Text().size() - 7);
    EXPECT_NE(sensor->Text().find("If (Clipping = \"Yes\") Then\n"), std::string::npos);
}

}  // namespace
