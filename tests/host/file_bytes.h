// A value read from, or written into, a file's bytes held in a string: the tests that bend library
// files.
#pragma once
#include <cstddef>
#include <cstring>
#include <string>

namespace host_test {

template <class T>
T Get(const std::string& bytes, size_t at) {
    T out;
    std::memcpy(&out, bytes.data() + at, sizeof out);
    return out;
}
template <class T>
void Put(std::string& bytes, size_t at, const T& value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

}  // namespace host_test
