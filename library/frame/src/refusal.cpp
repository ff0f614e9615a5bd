/*
 * Builds the texts for missing elements and unlinked members, all through Joined, which adds up
 * the lengths first to reserve once.
 */
#include "tessel/frame/refusal.h"

namespace tessel::frame {

std::string Joined(std::initializer_list<std::string_view> pieces) {
    size_t size = 0;
    for (std::string_view piece : pieces) size += piece.size();
    std::string text;
    text.reserve(size);
    for (std::string_view piece : pieces) text.append(piece);
    return text;
}

// A null key shows as empty quotes, but array must not be null, since it becomes a string_view.
std::string NoElement(const char* array, const char* key) {
    return Joined({array, " has no element \"", key ? key : "", "\""});
}

std::string NoElement(const char* array, int key) {
    return Joined({array, " has no element ", std::to_string(key)});
}

std::string NotLinked(const char* name) { return Joined({name, " is not linked"}); }

}  // namespace tessel::frame
