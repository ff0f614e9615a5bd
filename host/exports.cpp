#include "exports.h"

#include <cxxabi.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

namespace host {

namespace {
const std::string kArrayTemplate = "QX_ARRAY_S";
const std::string kArrayPrefix = kArrayTemplate + "<";
const std::string kArraySuffix = ">::" + kArrayTemplate + "()";

// The C++ name of a zero-terminated name; the name itself when it is not one.
std::string DemangleText(const char* name) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> text(abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    return status == 0 && text ? std::string(text.get()) : std::string(name);
}

// Complete-object and base-object constructors demangle alike; only the complete one builds a
// whole object when the class has virtual bases.
bool IsCompleteObjectConstructor(std::string_view mangled) { return mangled.find("C1E") != std::string_view::npos; }

// Of two names that demangle alike, the one kept: a complete-object constructor, else the first in
// sorted order, whatever order the table lists them in.
bool Better(std::string_view a, std::string_view b) {
    const bool ca = IsCompleteObjectConstructor(a), cb = IsCompleteObjectConstructor(b);
    return ca != cb ? ca : a < b;
}

void Keep(std::map<std::string, std::string_view, std::less<>>& byName, std::string name, std::string_view mangled) {
    auto [at, added] = byName.try_emplace(std::move(name), mangled);
    if (!added && Better(mangled, at->second)) at->second = mangled;
}

bool IsWordChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }

// Words a demangled name may show that its mangled name need not spell out: what the demangler
// writes itself (keywords, built-in types, special names) and the standard names it abbreviates.
constexpr std::string_view kUnspelled[] = {
    "alias", "alignof", "allocator", "anonymous", "auto", "basic_iostream", "basic_istream", "basic_ostream",
    "basic_string", "bool", "char", "char16_t", "char32_t", "char8_t", "char_traits", "clone", "cold", "const",
    "const_cast", "construction", "constprop", "covariant", "decltype", "decimal128", "decimal32", "decimal64",
    "delete", "double", "dynamic_cast", "false", "float", "for", "function", "guard", "half", "hidden", "in",
    "init", "int", "iostream", "isra", "istream", "lambda", "literal", "long", "lto_priv", "name", "namespace",
    "new", "noexcept", "non", "nullptr", "operator", "ostream", "part", "reference", "reinterpret_cast",
    "restrict", "return", "short", "signed", "sizeof", "static_cast", "std", "string", "temporary", "this",
    "throw", "thunk", "to", "transaction", "transaction_safe", "true", "type", "typeid", "typeinfo", "typename",
    "unnamed", "unsigned", "variable", "virtual", "void", "volatile", "vtable", "wchar_t", "wrapper", "TLS", "VTT",
};

// Whether every mangled name that demangles to a text holding this word spells it out as a source
// name ("<length><word>").
bool Spelled(std::string_view word) {
    if (word.empty() || (word[0] >= '0' && word[0] <= '9')) return false;
    if (word.starts_with("__") || word.starts_with("_Float") || word.starts_with("_Accum") ||
        word.starts_with("_Fract") || word.starts_with("_Sat"))
        return false;
    return std::find(std::begin(kUnspelled), std::end(kUnspelled), word) == std::end(kUnspelled);
}

bool IsPlainName(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), IsWordChar) && Spelled(s);
}

// Whether a name as exported can demangle to a text holding the word: a mangled name spells it as a
// source name, any other name (which demangles to itself, or as a type) holds it as it is.
bool MayHold(std::string_view exported, std::string_view word, std::string_view length) {
    const bool mangled = exported.starts_with("_Z");
    for (size_t at = exported.find(word); at != std::string_view::npos; at = exported.find(word, at + 1))
        if (!mangled || (at >= length.size() && exported.substr(at - length.size(), length.size()) == length)) return true;
    return false;
}

// The longest word of a C++ name that its mangled names must spell; empty when there is none.
std::string KeyWord(std::string_view name) {
    std::string_view best;
    for (size_t i = 0; i < name.size();) {
        if (!IsWordChar(name[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < name.size() && IsWordChar(name[end])) ++end;
        const std::string_view word = name.substr(i, end - i);
        if (word.size() > best.size() && Spelled(word)) best = word;
        i = end;
    }
    return std::string(best);
}

// A hash of a name for the index, over all of it: names of one template's instances share long
// beginnings and endings, and a hash of the ending alone gave thousands of them one key. Eight bytes
// at a time, the last eight overlapping the word before them: the index hashes every exported name.
size_t NameHash(std::string_view name) {
    uint64_t h = name.size() * 0x9E3779B97F4A7C15ull;
    auto mix = [&h](uint64_t word) { h = (std::rotl(h, 29) ^ word) * 0xFF51AFD7ED558CCDull; };
    const char* at = name.data();
    size_t left = name.size();
    for (; left > 8; at += 8, left -= 8) {
        uint64_t word;
        std::memcpy(&word, at, 8);
        mix(word);
    }
    uint64_t last = 0;
    if (name.size() >= 8) std::memcpy(&last, name.data() + name.size() - 8, 8);
    else std::memcpy(&last, at, left);
    mix(last);
    return size_t(h ^ (h >> 32));
}

// Whether a mangled name is that of a constructor without parameters: "...C1Ev" (variants 1 to 5).
bool IsDefaultConstructor(std::string_view mangled) {
    return mangled.size() >= 4 && mangled.ends_with("Ev") && mangled[mangled.size() - 4] == 'C' &&
           mangled[mangled.size() - 3] >= '1' && mangled[mangled.size() - 3] <= '5';
}

std::string Source(std::string_view identifier) { return std::to_string(identifier.size()) + std::string(identifier); }

// The mangled names a C++ name of a shape the driver asks for can have, computed; empty for any
// other shape. Each is checked by demangling before it counts.
std::vector<std::string> Manglings(std::string_view name) {
    std::vector<std::string> out;
    constexpr std::string_view kTypeInfo = "typeinfo for ";
    if (name.starts_with(kTypeInfo)) {
        const std::string_view type = name.substr(kTypeInfo.size());
        if (IsPlainName(type)) out.push_back("_ZTI" + Source(type));
        return out;
    }
    // T::T(bool): the constructor variants, complete-object (1), base-object (2) and the rest.
    constexpr std::string_view kBool = "(bool)";
    if (name.ends_with(kBool)) {
        const std::string_view head = name.substr(0, name.size() - kBool.size());
        const size_t colons = head.find("::");
        if (colons == std::string_view::npos || head.substr(0, colons) != head.substr(colons + 2) || !IsPlainName(head.substr(0, colons)))
            return out;
        for (char variant : {'1', '2', '3', '4', '5'}) out.push_back("_ZN" + Source(head.substr(0, colons)) + "C" + variant + "Eb");
        return out;
    }
    // A<E, E>::A(): A is the first substitution, E the second.
    constexpr std::string_view kNone = "()";
    if (name.ends_with(kNone)) {
        const std::string_view head = name.substr(0, name.size() - kNone.size());
        const size_t open = head.find('<'), comma = head.find(", "), close = head.find(">::");
        if (open == std::string_view::npos || comma == std::string_view::npos || close == std::string_view::npos ||
            !(open < comma && comma < close))
            return out;
        const std::string_view array = head.substr(0, open), element = head.substr(open + 1, comma - open - 1);
        if (!IsPlainName(array) || !IsPlainName(element) || array == element || head.substr(comma + 2, close - comma - 2) != element ||
            head.substr(close + 3) != array)
            return out;
        for (char variant : {'1', '2', '3', '4', '5'})
            out.push_back("_ZN" + Source(array) + "I" + Source(element) + "S0_EC" + variant + "Ev");
        return out;
    }
    return out;
}
}  // namespace

std::string Demangle(const std::string& name) { return DemangleText(name.c_str()); }

Exports::Exports(ExportTable table) : m_table(std::move(table)) {}

Exports::Exports(const std::vector<std::string>& exported) : Exports(ExportTable::FromNames(exported)) {}

Exports::~Exports() = default;

bool Exports::Holds(std::string_view mangled) const {
    const std::vector<ExportTable::Entry>& entries = m_table.Entries();
    if (m_index.empty()) {
        size_t size = 1;
        while (size < 2 * entries.size()) size *= 2;
        m_index.assign(size, 0);
        for (uint32_t i = 0; i < entries.size(); ++i) {
            size_t at = NameHash(entries[i].name) & (size - 1);
            while (m_index[at]) at = (at + 1) & (size - 1);
            m_index[at] = i + 1;
        }
    }
    const size_t mask = m_index.size() - 1;
    for (size_t at = NameHash(mangled) & mask; m_index[at]; at = (at + 1) & mask)
        if (entries[m_index[at] - 1].name == mangled) return true;
    return false;
}

const Exports::ByName& Exports::Holding(const std::string& identifier) const {
    auto at = m_holding.find(identifier);
    if (at != m_holding.end()) return at->second;
    ByName byName;
    const std::string length = std::to_string(identifier.size());
    for (const ExportTable::Entry& e : m_table.Entries())
        if (MayHold(e.name, identifier, length)) Keep(byName, DemangleText(e.name.data()), e.name);
    return m_holding.emplace(identifier, std::move(byName)).first->second;
}

const Exports::ByName& Exports::All() const {
    if (!m_all) {
        m_all = std::make_unique<ByName>();
        for (const ExportTable::Entry& e : m_table.Entries()) Keep(*m_all, DemangleText(e.name.data()), e.name);
    }
    return *m_all;
}

const std::string& Exports::Find(const std::string& name) const {
    auto found = m_found.find(name);
    if (found != m_found.end()) return found->second;

    std::string_view best;
    auto consider = [&](std::string_view mangled) {
        if (best.empty() || Better(mangled, best)) best = mangled;
    };
    std::vector<std::string> candidates = Manglings(name);
    // Any name may be exported as it is, demangling to itself.
    candidates.push_back(name);
    for (const std::string& mangled : candidates)
        if (Holds(mangled) && DemangleText(mangled.c_str()) == name) consider(mangled);
    if (candidates.size() == 1) {
        // A shape with no computed names: those that may hold its longest spelled word, demangled.
        const std::string word = KeyWord(name);
        const ByName& byName = word.empty() ? All() : Holding(word);
        if (auto at = byName.find(name); at != byName.end()) consider(at->second);
    }
    return m_found.emplace(name, std::string(best)).first->second;
}

std::vector<std::string> Exports::KeyedArrayElements() const {
    // Every name that can demangle to an array's default constructor: mangled ones by their start (a
    // member of an instance of the global template, "_ZN10QX_ARRAY_SI") and ending, others as they
    // are. What they demangle to also answers Find for those constructors.
    ByName constructors;
    const std::string length = std::to_string(kArrayTemplate.size());
    const std::string mangledPrefix = "_ZN" + length + kArrayTemplate + "I";
    for (const ExportTable::Entry& e : m_table.Entries()) {
        if (e.name.starts_with("_Z") ? !IsDefaultConstructor(e.name) || !e.name.starts_with(mangledPrefix)
                                     : !MayHold(e.name, kArrayTemplate, length))
            continue;
        std::string name = DemangleText(e.name.data());
        if (name.starts_with(kArrayPrefix) && name.ends_with(kArraySuffix)) Keep(constructors, std::move(name), e.name);
    }
    std::vector<std::string> out;
    for (const auto& [name, mangled] : constructors) {
        const std::string keys = name.substr(kArrayPrefix.size(), name.size() - kArrayPrefix.size() - kArraySuffix.size());
        const std::string element = keys.substr(0, keys.size() / 2 - 1);
        if (keys == element + ", " + element) out.push_back(element);
        m_found.try_emplace(name, mangled);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string KeyedArrayConstructor(const std::string& element) {
    return kArrayPrefix + element + ", " + element + kArraySuffix;
}

}  // namespace host
