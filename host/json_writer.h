// JSON written to a stream as it is made, with no document in memory, laid out byte for byte as the
// driver's JSON has always been: nlohmann's dump with two-space indentation, UTF-8 text as it is.
// Control bytes and DEL are escaped, and so is each byte that is no UTF-8, as \u00XX of the byte:
// any text makes JSON that a strict parser reads, and texts that differ stay different.
#pragma once
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class JsonWriter {
public:
    explicit JsonWriter(std::ostream& out);
    // Writes what is still buffered.
    ~JsonWriter();
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    // The key of the next value, inside an object.
    JsonWriter& Key(std::string_view key);

    void String(std::string_view text);
    // A string written in pieces, as if they were one text.
    void BeginString();
    void Piece(std::string_view text);
    void EndString();
    void Integer(int64_t value);
    void Unsigned(uint64_t value);
    void Real(double value);
    void Bool(bool value);
    void Null();

    // Hands the buffered text to the stream.
    void Flush();

private:
    // Room for n more bytes at the end of the buffer, handing it to the stream first if need be.
    char* Reserve(size_t n);
    void Put(std::string_view text);
    void Put(char c);
    void BeforeValue();
    void NewLine();
    void OpenString();
    void CloseString();
    void Escape(std::string_view text);
    // At most one chunk of text (json_writer.cpp).
    void EscapeChunk(const char* in, size_t size);

    std::ostream& m_out;
    std::unique_ptr<char[]> m_buffer;
    size_t m_used = 0;
    struct Level {
        bool any = false;   // whether it holds a value yet
    };
    std::vector<Level> m_levels;
    bool m_afterKey = false;
    // A UTF-8 sequence begun but not finished: its bytes, how many more it needs, and the range the
    // next one must be in.
    char m_partial[4] = {};
    unsigned m_partialSize = 0, m_need = 0;
    unsigned char m_lower = 0x80, m_upper = 0xBF;
};

}  // namespace host
