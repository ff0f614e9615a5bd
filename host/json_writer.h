// JSON written to a stream as it is made, with no document in memory, laid out byte for byte as the
// driver's JSON has always been: nlohmann's dump with two-space indentation, non-ASCII text as it
// is, and bytes that are no UTF-8 replaced by U+FFFD.
#pragma once
#include <cstdint>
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
    void BeforeValue();
    void NewLine();
    void OpenString();
    void CloseString();
    void Escape(std::string_view text);

    std::ostream& m_out;
    std::string m_buffer;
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
