// The driver's JSON writer against nlohmann's dump, which the driver's JSON has always been: the same
// layout for the same value, strings whole or in pieces. Its strings differ where nlohmann's do not
// make JSON or lose a difference: DEL is escaped, and each byte that is no UTF-8 is \u00XX of it.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "json_writer.h"

namespace {

using json = nlohmann::ordered_json;

// The length of the UTF-8 sequence at `at` (no overlong forms, no surrogates, nothing past U+10FFFF);
// 0 where none starts there.
size_t SequenceAt(const std::string& text, size_t at) {
    const auto byte = [&](size_t k) { return at + k < text.size() ? static_cast<unsigned char>(text[at + k]) : 0u; };
    const unsigned c = byte(0);
    auto within = [&](size_t k, unsigned lower, unsigned upper) { return byte(k) >= lower && byte(k) <= upper; };
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return within(1, 0x80, 0xBF) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF)
        return within(1, c == 0xE0 ? 0xA0 : 0x80, c == 0xED ? 0x9F : 0xBF) && within(2, 0x80, 0xBF) ? 3 : 0;
    if (c >= 0xF0 && c <= 0xF4)
        return within(1, c == 0xF0 ? 0x90 : 0x80, c == 0xF4 ? 0x8F : 0xBF) && within(2, 0x80, 0xBF) && within(3, 0x80, 0xBF) ? 4 : 0;
    return 0;
}

// A string as the writer must write it, byte by byte.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (size_t at = 0; at < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        const size_t n = SequenceAt(text, at);
        char escaped[8];
        if (n > 1) out += text.substr(at, n);
        else if (c == '"' || c == '\\') out += {'\\', char(c)};
        else if (c == '\b') out += "\\b";
        else if (c == '\f') out += "\\f";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c < 0x20 || c >= 0x7f) out += (std::snprintf(escaped, sizeof escaped, "\\u%04x", c), escaped);
        else out += char(c);
        at += n ? n : 1;
    }
    return out + "\"";
}

// The value as nlohmann lays it out, its strings (keys too) as Quoted writes them.
std::string Dumped(const json& value) {
    std::vector<std::string> texts;
    const std::function<json(const json&)> marked = [&](const json& v) -> json {
        auto mark = [&](const std::string& text) {
            texts.push_back(text);
            return "@" + std::to_string(texts.size() - 1) + "@";
        };
        if (v.is_string()) return mark(v.get_ref<const std::string&>());
        if (v.is_array()) {
            json out = json::array();
            for (const json& e : v) out.push_back(marked(e));
            return out;
        }
        if (v.is_object()) {
            json out = json::object();
            for (const auto& [key, member] : v.items()) {
                const std::string k = mark(key);
                out[k] = marked(member);
            }
            return out;
        }
        return v;
    };
    const std::string laid = marked(value).dump(2);
    std::string out;
    for (size_t at = 0; at < laid.size();) {
        if (laid.compare(at, 2, "\"@") != 0) {
            out += laid[at++];
            continue;
        }
        const size_t end = laid.find("@\"", at + 2);
        out += Quoted(texts[std::stoul(laid.substr(at + 2, end - at - 2))]);
        at = end + 2;
    }
    return out;
}

// Writes a value as the driver writes its parts; strings in pieces of this many bytes (0: whole).
void Write(host::JsonWriter& w, const json& value, size_t piece) {
    switch (value.type()) {
    case json::value_t::object:
        w.BeginObject();
        for (const auto& [key, member] : value.items()) {
            w.Key(key);
            Write(w, member, piece);
        }
        w.EndObject();
        break;
    case json::value_t::array:
        w.BeginArray();
        for (const json& element : value) Write(w, element, piece);
        w.EndArray();
        break;
    case json::value_t::string: {
        const std::string& text = value.get_ref<const std::string&>();
        if (piece == 0) {
            w.String(text);
            break;
        }
        w.BeginString();
        for (size_t at = 0; at < text.size(); at += piece) w.Piece(std::string_view(text).substr(at, piece));
        w.EndString();
        break;
    }
    case json::value_t::number_integer: w.Integer(value.get<int64_t>()); break;
    case json::value_t::number_unsigned: w.Unsigned(value.get<uint64_t>()); break;
    case json::value_t::number_float: w.Real(value.get<double>()); break;
    case json::value_t::boolean: w.Bool(value.get<bool>()); break;
    default: w.Null(); break;
    }
}

std::string Written(const json& value, size_t piece = 0) {
    std::ostringstream out;
    {
        host::JsonWriter w(out);
        Write(w, value, piece);
    }
    return out.str();
}

// Every byte pair, and longer sequences around the edges of UTF-8: overlong forms, surrogates, the
// end of Unicode, sequences broken off by ASCII, by a new start or by the end of the text.
std::vector<std::string> Texts() {
    std::vector<std::string> out = {"", "plain text", "quote\" back\\slash /", "\b\f\n\r\t", std::string("\0\x01\x1f\x7f", 4),
                                    "caf\xc3\xa9 \xe2\x82\xac \xf0\x9d\x84\x9e", "\xef\xbf\xbd", "a\xc0\xaf" "b"};
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) out.push_back({char(a), char(b)});
    const unsigned char starts[] = {0xC2, 0xDF, 0xE0, 0xE1, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF3, 0xF4, 0xF5};
    const unsigned char others[] = {0x00, 0x22, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC2, 0xE0, 0xF0, 0xFF};
    for (unsigned char s : starts)
        for (unsigned char b : others)
            for (unsigned char c : others) {
                out.push_back({char(s), char(b), char(c)});
                for (unsigned char d : {0x41, 0x80, 0xBF, 0xC2})
                    out.push_back({char(s), char(b), char(c), char(d)});
            }
    return out;
}

TEST(HostJsonWriter, StringsAreEscapedByteByByte) {
    for (const std::string& text : Texts()) {
        const json value = text;
        const std::string expected = Dumped(value);
        ASSERT_EQ(Written(value), expected) << ::testing::PrintToString(text);
        ASSERT_TRUE(json::accept(expected)) << ::testing::PrintToString(text);
        // Pieces meet inside escapes and inside multi-byte sequences.
        ASSERT_EQ(Written(value, 1), expected) << ::testing::PrintToString(text);
        if (text.size() > 2) {
            const json around = json::array({text, "x" + text + "y"});
            ASSERT_EQ(Written(around, 2), Dumped(around)) << ::testing::PrintToString(text);
        }
    }
}

// Long texts and long documents: escapes, sequences and plain runs across the writer's chunks and
// across the points where it hands its buffer to the stream.
TEST(HostJsonWriter, LongTextsAndDocumentsMatchAcrossBufferBoundaries) {
    std::mt19937 random(17);
    const std::string alphabet[] = {"a", "bcdefghi", "\"", "\\", "\n", std::string(1, '\0'), "\xc3\xa9", "\xe2\x82\xac",
                                    "\xf0\x9d\x84\x9e", "\xc3", "\xff", "\xed\xa0\x80"};
    auto text = [&](size_t size) {
        std::string out;
        while (out.size() < size) out += alphabet[random() % std::size(alphabet)];
        return out;
    };
    for (size_t size : {4095u, 4096u, 4097u, 4103u, 12289u, 200000u}) {
        const json value = text(size);
        const std::string expected = Dumped(value);
        ASSERT_EQ(Written(value), expected) << size;
        ASSERT_EQ(Written(value, 4093), expected) << size;
        ASSERT_EQ(Written(json::array({std::string(size, 'x'), value})), Dumped(json::array({std::string(size, 'x'), value}))) << size;
    }
    json document = json::array();
    for (int i = 0; i < 20000; ++i) document.push_back(json{{"name", text(i % 37)}, {"value", i * 0.5}, {"deep", json::array({json::array({i})})}});
    EXPECT_EQ(Written(document), Dumped(document));
}

TEST(HostJsonWriter, DocumentsAreLaidOutAsNlohmannDumpsThem) {
    const double inf = std::numeric_limits<double>::infinity();
    const json documents[] = {
        json::object(),
        json::array(),
        nullptr,
        json::parse(R"({"type": "X", "members": [], "groups": [{"group": 1, "nonzeros": []}, {"group": 2, "nonzeros": ["A", "#3"]}],
                        "empty": {}, "nested": [[], [[]], {"a": {"b": [1, -2, null, true, false]}}]})"),
        json::array({0, -1, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(),
                     std::numeric_limits<uint64_t>::max(), 4294967295u}),
        json::array({0.0, -0.0, 1.0, 0.1, 0.25, 3600.0, 1e-7, 1e-5, 1e15, 1e16, 1e21, 123456789012345680.0, 5e-324,
                     1.7976931348623157e308, -2.5e-300, std::nan(""), inf, -inf}),
        json{{"k\"e\\y\n\xc3", json::array({"v"})}, {"", 1}},
    };
    for (const json& document : documents) EXPECT_EQ(Written(document), Dumped(document)) << Dumped(document);
}

}  // namespace
