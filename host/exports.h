// The library's exports by their C++ names, for the objects the driver builds without a factory:
// constructors such as "QX_POWER::QX_POWER(bool)" and type information ("typeinfo for QX_POWER").
// Names are demangled only as lookups need them, not the whole table.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "loader.h"

namespace host {

// The C++ name of a mangled name; the name itself when it is not one.
std::string Demangle(const std::string& name);

class Exports {
public:
    explicit Exports(ExportTable table);
    // From the names the export table holds (loader.h: ListExports).
    explicit Exports(const std::vector<std::string>& exported);
    ~Exports();
    Exports(const Exports&) = delete;
    Exports& operator=(const Exports&) = delete;

    const ExportTable& Table() const { return m_table; }
    // The types the library exports factories for, sorted (loader.h: FactoryTypes), read at first need.
    const std::vector<std::string>& FactoryTypes() const;
    // Whether it exports a factory for the type, looked up alone.
    bool HasFactory(const std::string& type) const;
    // The exported name of a C++ name; empty when the library exports none. Of the constructors
    // that demangle alike, the complete-object one.
    const std::string& Find(const std::string& name) const;
    // The element classes P of the keyed arrays QX_ARRAY_S<P, P> whose default constructor is
    // exported, sorted.
    std::vector<std::string> KeyedArrayElements() const;

private:
    // The exported names that demangle to a C++ name, by that name: the names holding one identifier.
    using ByName = std::map<std::string, std::string_view, std::less<>>;
    // Whether the table exports exactly this name.
    bool Holds(std::string_view mangled) const;
    // The names whose C++ name contains the identifier, as the source names mangling spells out.
    const ByName& Holding(const std::string& identifier) const;
    // Every name, demangled: for C++ names no identifier of which mangling must spell out.
    const ByName& All() const;

    ExportTable m_table;
    mutable std::unordered_map<std::string, ByName> m_holding;
    mutable std::unique_ptr<ByName> m_all;
    mutable std::optional<std::vector<std::string>> m_factoryTypes;
    mutable std::unordered_map<std::string, std::string> m_found;
};

// "QX_ARRAY_S<P, P>::QX_ARRAY_S()", as Demangle writes it.
std::string KeyedArrayConstructor(const std::string& element);

}  // namespace host
