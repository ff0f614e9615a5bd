#include "json_writer.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>

namespace host {

namespace {
// Text handed to the stream in pieces of about this size.
constexpr size_t kFlushAt = 1 << 16;
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The bytes written as they are: ASCII but for control characters, quotes and backslashes.
constexpr auto kPlain = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) plain[size_t(c)] = c != '"' && c != '\\';
    return plain;
}();
}  // namespace

JsonWriter::JsonWriter(std::ostream& out) : m_out(out) { m_buffer.reserve(kFlushAt + 1024); }

JsonWriter::~JsonWriter() {
    try {
        Flush();
    } catch (...) {
        // Destructors must not throw; the stream keeps its error state.
    }
}

void JsonWriter::Flush() {
    m_out.write(m_buffer.data(), std::streamsize(m_buffer.size()));
    m_buffer.clear();
}

void JsonWriter::NewLine() {
    m_buffer += '\n';
    m_buffer.append(2 * m_levels.size(), ' ');
}

void JsonWriter::BeforeValue() {
    if (m_buffer.size() >= kFlushAt) Flush();
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_levels.empty()) return;
    if (m_levels.back().any) m_buffer += ',';
    m_levels.back().any = true;
    NewLine();
}

void JsonWriter::BeginObject() {
    BeforeValue();
    m_buffer += '{';
    m_levels.push_back({});
}

void JsonWriter::EndObject() {
    const bool any = m_levels.back().any;
    m_levels.pop_back();
    if (any) NewLine();
    m_buffer += '}';
}

void JsonWriter::BeginArray() {
    BeforeValue();
    m_buffer += '[';
    m_levels.push_back({});
}

void JsonWriter::EndArray() {
    const bool any = m_levels.back().any;
    m_levels.pop_back();
    if (any) NewLine();
    m_buffer += ']';
}

JsonWriter& JsonWriter::Key(std::string_view key) {
    BeforeValue();
    OpenString();
    Escape(key);
    CloseString();
    m_buffer += ": ";
    m_afterKey = true;
    return *this;
}

void JsonWriter::String(std::string_view text) {
    BeforeValue();
    OpenString();
    Escape(text);
    CloseString();
}

void JsonWriter::BeginString() {
    BeforeValue();
    OpenString();
}

void JsonWriter::Piece(std::string_view text) { Escape(text); }

void JsonWriter::EndString() { CloseString(); }

void JsonWriter::OpenString() {
    m_buffer += '"';
    m_partialSize = m_need = 0;
}

void JsonWriter::CloseString() {
    // A sequence the text ends inside.
    if (m_need) m_buffer.append(kReplacement);
    m_partialSize = m_need = 0;
    m_buffer += '"';
}

namespace {
// The first byte in memory is the lowest of the word.
static_assert(std::endian::native == std::endian::little);
// The high bit of every one of the eight bytes that is a control character, a quote, a backslash or
// past ASCII, and perhaps of bytes after such a byte; so the lowest bit set marks the first of them.
uint64_t SpecialBytes(const char* at) {
    constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
    uint64_t v;
    std::memcpy(&v, at, sizeof v);
    auto zero = [&](uint64_t x) { return (x - kOnes) & ~x & kHigh; };
    return (v & kHigh) | ((v - 0x20 * kOnes) & ~v & kHigh) | zero(v ^ ('"' * kOnes)) | zero(v ^ ('\\' * kOnes));
}
}  // namespace

void JsonWriter::Escape(std::string_view text) {
    // Pieces gather here and reach the buffer in one append: most are a few bytes long.
    char gathered[256];
    size_t used = 0;
    auto put = [&](const char* piece, size_t size) {
        if (used + size > sizeof gathered) {
            m_buffer.append(gathered, used);
            used = 0;
            if (size > sizeof gathered) return void(m_buffer.append(piece, size));
        }
        for (size_t k = 0; k < size; ++k) gathered[used + k] = piece[k];
        used += size;
    };
    size_t i = 0;
    while (i < text.size()) {
        if (!m_need) {
            // Runs of plain ASCII at once, eight bytes at a time while none of them needs a look.
            size_t run = i;
            for (; run + 8 <= text.size(); run += 8)
                if (const uint64_t special = SpecialBytes(text.data() + run)) {
                    run += size_t(std::countr_zero(special)) / 8;
                    break;
                }
            if (run + 8 > text.size())
                while (run < text.size() && kPlain[static_cast<unsigned char>(text[run])]) ++run;
            put(text.data() + i, run - i);
            i = run;
            if (i == text.size()) break;
        }
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (m_need) {
            if (c >= m_lower && c <= m_upper) {
                m_partial[m_partialSize++] = char(c);
                m_lower = 0x80;
                m_upper = 0xBF;
                if (--m_need == 0) put(m_partial, m_partialSize);
                ++i;
            } else {
                // The sequence breaks off: one replacement, and the byte starts afresh.
                put(kReplacement.data(), kReplacement.size());
                m_need = 0;
            }
            continue;
        }
        ++i;
        if (c < 0x80) {
            switch (c) {
            case '"': put("\\\"", 2); break;
            case '\\': put("\\\\", 2); break;
            case '\b': put("\\b", 2); break;
            case '\f': put("\\f", 2); break;
            case '\n': put("\\n", 2); break;
            case '\r': put("\\r", 2); break;
            case '\t': put("\\t", 2); break;
            default: {
                static constexpr char kHex[] = "0123456789abcdef";
                const char escaped[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
                put(escaped, sizeof escaped);
            }
            }
            continue;
        }
        // The first byte of a sequence: how many follow, and the range of the next (no overlong
        // forms, no surrogates, nothing past U+10FFFF).
        m_lower = 0x80;
        m_upper = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) m_need = 1;
        else if (c >= 0xE0 && c <= 0xEF) {
            m_need = 2;
            if (c == 0xE0) m_lower = 0xA0;
            if (c == 0xED) m_upper = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            m_need = 3;
            if (c == 0xF0) m_lower = 0x90;
            if (c == 0xF4) m_upper = 0x8F;
        } else {
            put(kReplacement.data(), kReplacement.size());
            continue;
        }
        m_partial[0] = char(c);
        m_partialSize = 1;
    }
    m_buffer.append(gathered, used);
}

void JsonWriter::Integer(int64_t value) {
    BeforeValue();
    char text[24];
    m_buffer.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

void JsonWriter::Unsigned(uint64_t value) {
    BeforeValue();
    char text[24];
    m_buffer.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

void JsonWriter::Real(double value) {
    BeforeValue();
    if (!std::isfinite(value)) {
        m_buffer += "null";
        return;
    }
    // Shortest round-trip digits laid out as nlohmann lays them out.
    char text[64];
    m_buffer.append(text, nlohmann::detail::to_chars(text, text + sizeof text, value));
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    m_buffer += value ? "true" : "false";
}

void JsonWriter::Null() {
    BeforeValue();
    m_buffer += "null";
}

}  // namespace host
