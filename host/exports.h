// The library's exports by their C++ names, for the objects the driver builds without a factory:
// constructors such as "QX_POWER::QX_POWER(bool)" and type information ("typeinfo for QX_POWER").
#pragma once
#include <map>
#include <string>
#include <vector>

namespace host {

// The C++ name of a mangled name; the name itself when it is not one.
std::string Demangle(const std::string& name);

class Exports {
public:
    // From the names the export table holds (loader.h: ListExports).
    explicit Exports(const std::vector<std::string>& exported);

    // The exported name of a C++ name; empty when the library exports none.
    const std::string& Find(const std::string& name) const;
    // The element classes P of the keyed arrays QX_ARRAY_S<P, P> whose default constructor is
    // exported, sorted.
    std::vector<std::string> KeyedArrayElements() const;

private:
    std::map<std::string, std::string> m_byName;
};

// "QX_ARRAY_S<P, P>::QX_ARRAY_S()", as Demangle writes it.
std::string KeyedArrayConstructor(const std::string& element);

}  // namespace host
