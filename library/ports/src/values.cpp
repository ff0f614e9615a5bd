#include "tessel/ports/values.h"

#include <climits>
#include <cstdlib>

#include "tessel/base/functions.h"

namespace {

// What the value stands for: its first member when it is a set with members, else itself.
enum class Read { Text, Integer, None };
Read Classify(const KWValue& value, const char*& text, int32_t& integer) {
    const uint16_t code = value.ValueType();
    if ((code & 8) && value.SetSize() > 0) {
        if (code & 5) {
            text = value.String(0);
            return text ? Read::Text : Read::None;
        }
        integer = value.Integer(0);
        return Read::Integer;
    }
    if (code == 5) {
        text = value.String();
        return text ? Read::Text : Read::None;
    }
    if (code == 2) {
        integer = value.Integer();
        return Read::Integer;
    }
    return Read::None;
}

// The C library's decimal reading, with the range checked: out of range reads as the nearest end.
int TextToInt(const char* text) {
    const long long v = std::strtoll(text, nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return int(v);
}

}  // namespace

int ValueAsInt(const KWValue& value) {
    const char* text = nullptr;
    int32_t integer = 0;
    switch (Classify(value, text, integer)) {
    case Read::Text: return TextToInt(text);
    case Read::Integer: return integer;
    default: return 0;
    }
}

double ValueAsReal(const KWValue& value) {
    const char* text = nullptr;
    int32_t integer = 0;
    switch (Classify(value, text, integer)) {
    case Read::Text: return std::strtod(text, nullptr);
    case Read::Integer: return double(integer);
    default: return 0.0;
    }
}

const char* ValueAsText(const KWValue& value) {
    const char* text = nullptr;
    int32_t integer = 0;
    switch (Classify(value, text, integer)) {
    case Read::Text: return text;
    case Read::Integer: return IntToText(integer);
    default: return "";
    }
}
