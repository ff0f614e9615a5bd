#include "json_writer.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace host {

namespace {
// The buffer: text reaches the stream when the next piece would not fit.
constexpr size_t kCapacity = 1 << 17;
// Text is escaped in chunks of this many bytes, each of which becomes at most kWorst bytes (an
// escape), with the up to kCarried bytes of a sequence begun in the chunk before, plus room for the
// word-sized stores that run past the end of what is written.
constexpr size_t kChunk = 4096, kWorst = 6, kCarried = 3, kOverrun = 16;
static_assert((kChunk + kCarried) * kWorst + kOverrun <= kCapacity);
constexpr char kHex[] = "0123456789abcdef";

// \u00XX of one byte: a control byte, or a byte that is no UTF-8 (read back as U+00XX, so that texts
// that differ in such bytes stay different).
char* EscapedByte(char* out, unsigned char c) {
    const char escaped[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
    std::memcpy(out, escaped, sizeof escaped);
    return out + sizeof escaped;
}

// A line break and the indentation of most depths, copied at once.
constexpr auto kIndented = [] {
    std::array<char, 1 + 2 * 32> out{};
    out.fill(' ');
    out[0] = '\n';
    return out;
}();
}  // namespace

JsonWriter::JsonWriter(std::ostream& out) : m_out(out), m_buffer(new char[kCapacity]) {}

JsonWriter::~JsonWriter() {
    try {
        Flush();
    } catch (...) {
        // Destructors must not throw; the stream keeps its error state.
    }
}

void JsonWriter::Flush() {
    m_out.write(m_buffer.get(), std::streamsize(m_used));
    m_used = 0;
}

char* JsonWriter::Reserve(size_t n) {
    if (m_used + n > kCapacity) Flush();
    return m_buffer.get() + m_used;
}

void JsonWriter::Put(std::string_view text) {
    while (!text.empty()) {
        const size_t size = std::min(text.size(), kChunk);
        std::memcpy(Reserve(size), text.data(), size);
        m_used += size;
        text.remove_prefix(size);
    }
}

void JsonWriter::Put(char c) {
    *Reserve(1) = c;
    ++m_used;
}

void JsonWriter::NewLine() {
    const size_t size = 1 + 2 * m_levels.size();
    if (size <= kIndented.size()) {
        std::memcpy(Reserve(size), kIndented.data(), size);
        m_used += size;
        return;
    }
    Put('\n');
    for (size_t indent = size - 1; indent;) {
        const size_t part = std::min(indent, kChunk);
        std::memset(Reserve(part), ' ', part);
        m_used += part;
        indent -= part;
    }
}

void JsonWriter::BeforeValue() {
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_levels.empty()) return;
    if (m_levels.back().any) Put(',');
    m_levels.back().any = true;
    NewLine();
}

void JsonWriter::BeginObject() {
    BeforeValue();
    Put('{');
    m_levels.push_back({});
}

void JsonWriter::EndObject() {
    const bool any = m_levels.back().any;
    m_levels.pop_back();
    if (any) NewLine();
    Put('}');
}

void JsonWriter::BeginArray() {
    BeforeValue();
    Put('[');
    m_levels.push_back({});
}

void JsonWriter::EndArray() {
    const bool any = m_levels.back().any;
    m_levels.pop_back();
    if (any) NewLine();
    Put(']');
}

JsonWriter& JsonWriter::Key(std::string_view key) {
    BeforeValue();
    OpenString();
    Escape(key);
    CloseString();
    Put(": ");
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
    Put('"');
    m_partialSize = m_need = 0;
}

void JsonWriter::CloseString() {
    // A sequence the text ends inside: its bytes, each escaped.
    if (m_need) {
        char* out = Reserve(kCarried * kWorst);
        for (unsigned i = 0; i < m_partialSize; ++i) out = EscapedByte(out, static_cast<unsigned char>(m_partial[i]));
        m_used = size_t(out - m_buffer.get());
    }
    m_partialSize = m_need = 0;
    Put('"');
}

namespace {
// Bytes looked at, and copied, at once.
constexpr size_t kWord = 16;
static_assert(kWord <= kOverrun);

// One bit for each of the kWord bytes at `at` that is a control character, DEL, a quote, a
// backslash or past ASCII, the first byte in the lowest bit. Bytes past ASCII are negative as signed
// chars, so one signed comparison finds them with the control characters.
unsigned SpecialBytes(const char* at) {
    using Bytes = signed char __attribute__((vector_size(kWord)));
    Bytes v;
    std::memcpy(&v, at, sizeof v);
    const Bytes special = (v < ' ') | (v == 0x7f) | (v == '"') | (v == '\\');
#if defined(__SSE2__)
    return unsigned(_mm_movemask_epi8(__m128i(special)));
#else
    unsigned out = 0;
    for (size_t i = 0; i < kWord; ++i) out |= unsigned(special[i] & 1) << i;
    return out;
#endif
}
}  // namespace

void JsonWriter::Escape(std::string_view text) {
    while (!text.empty()) {
        const size_t size = std::min(text.size(), kChunk);
        EscapeChunk(text.data(), size);
        text.remove_prefix(size);
    }
}

void JsonWriter::EscapeChunk(const char* in, size_t size) {
    char* out = Reserve((size + kCarried) * kWorst + kOverrun);
    auto put = [&](const char* piece, size_t n) {
        std::memcpy(out, piece, n);
        out += n;
    };
    const char* end = in + size;
    // The last bytes, fewer than a word, are looked at in a copy padded with plain ones: every look
    // reads a whole word.
    char tail[2 * kWord];
    bool inTail = false;
    while (in != end) {
        if (!m_need) {
            // Runs of plain ASCII copied a word at a time, the first byte that needs a look found in
            // the same word; the bytes stored past it are overwritten next.
            for (;;) {
                const size_t left = size_t(end - in);
                if (left < kWord && !inTail) {
                    std::memset(tail, ' ', sizeof tail);
                    std::memcpy(tail, in, left);
                    in = tail;
                    end = tail + left;
                    inTail = true;
                }
                const unsigned special = SpecialBytes(in) | (left < kWord ? 1u << left : 0u);
                std::memcpy(out, in, kWord);
                if (!special) {
                    in += kWord;
                    out += kWord;
                    continue;
                }
                const size_t plain = size_t(std::countr_zero(special));
                in += plain;
                out += plain;
                break;
            }
            if (in == end) break;
        }
        const unsigned char c = static_cast<unsigned char>(*in);
        if (m_need) {
            if (c >= m_lower && c <= m_upper) {
                m_partial[m_partialSize++] = char(c);
                m_lower = 0x80;
                m_upper = 0xBF;
                if (--m_need == 0) put(m_partial, m_partialSize);
                ++in;
            } else {
                // The sequence breaks off: its bytes escaped, and the byte starts afresh.
                for (unsigned i = 0; i < m_partialSize; ++i) out = EscapedByte(out, static_cast<unsigned char>(m_partial[i]));
                m_need = 0;
            }
            continue;
        }
        ++in;
        // Quotes and backslashes, most of what needs escaping in member paths, first.
        if (c == '"' || c == '\\') {
            out[0] = '\\';
            out[1] = char(c);
            out += 2;
            continue;
        }
        if (c < 0x80) {
            switch (c) {
            case '\b': put("\\b", 2); break;
            case '\f': put("\\f", 2); break;
            case '\n': put("\\n", 2); break;
            case '\r': put("\\r", 2); break;
            case '\t': put("\\t", 2); break;
            default: out = EscapedByte(out, c);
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
            out = EscapedByte(out, c);
            continue;
        }
        m_partial[0] = char(c);
        m_partialSize = 1;
    }
    m_used = size_t(out - m_buffer.get());
}

void JsonWriter::Integer(int64_t value) {
    BeforeValue();
    char* out = Reserve(24);
    m_used += size_t(std::to_chars(out, out + 24, value).ptr - out);
}

void JsonWriter::Unsigned(uint64_t value) {
    BeforeValue();
    char* out = Reserve(24);
    m_used += size_t(std::to_chars(out, out + 24, value).ptr - out);
}

void JsonWriter::Real(double value) {
    BeforeValue();
    if (!std::isfinite(value)) {
        Put("null");
        return;
    }
    // Shortest round-trip digits laid out as nlohmann lays them out.
    char* out = Reserve(64);
    m_used += size_t(nlohmann::detail::to_chars(out, out + 64, value) - out);
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    Put(value ? "true" : "false");
}

void JsonWriter::Null() {
    BeforeValue();
    Put("null");
}

}  // namespace host
