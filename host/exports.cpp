#include "exports.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace host {

namespace {
const std::string kArrayPrefix = "QX_ARRAY_S<";
const std::string kArraySuffix = ">::QX_ARRAY_S()";

// Complete-object and base-object constructors demangle alike; only the complete one builds a
// whole object when the class has virtual bases.
bool IsCompleteObjectConstructor(const std::string& mangled) { return mangled.find("C1E") != std::string::npos; }
}  // namespace

std::string Demangle(const std::string& name) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> text(abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status),
                                                      &std::free);
    return status == 0 && text ? std::string(text.get()) : name;
}

Exports::Exports(const std::vector<std::string>& exported) {
    for (const std::string& mangled : exported) {
        auto [at, added] = m_byName.emplace(Demangle(mangled), mangled);
        if (!added && IsCompleteObjectConstructor(mangled) && !IsCompleteObjectConstructor(at->second))
            at->second = mangled;
    }
}

const std::string& Exports::Find(const std::string& name) const {
    static const std::string none;
    auto at = m_byName.find(name);
    return at == m_byName.end() ? none : at->second;
}

std::vector<std::string> Exports::KeyedArrayElements() const {
    std::vector<std::string> out;
    for (auto at = m_byName.lower_bound(kArrayPrefix); at != m_byName.end() && at->first.starts_with(kArrayPrefix); ++at) {
        const std::string& name = at->first;
        if (!name.ends_with(kArraySuffix)) continue;
        const std::string keys = name.substr(kArrayPrefix.size(), name.size() - kArrayPrefix.size() - kArraySuffix.size());
        const std::string element = keys.substr(0, keys.size() / 2 - 1);
        if (keys == element + ", " + element) out.push_back(element);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string KeyedArrayConstructor(const std::string& element) {
    return kArrayPrefix + element + ", " + element + kArraySuffix;
}

}  // namespace host
