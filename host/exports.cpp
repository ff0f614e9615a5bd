#include "exports.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

namespace host {

namespace {
const std::string kArrayTemplate = "QX_ARRAY_S";
const std::string kArrayPrefix = kArrayTemplate + "<";
const std::string kArraySuffix = ">::" + kArrayTemplate + "()";
// The beginning of the mangled name of every member of an instance of the global template.
constexpr char kMangledArray[] = "_ZN10QX_ARRAY_SI";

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

// Whether a mangled name is that of a constructor without parameters: "...C1Ev" (variants 1 to 5).
bool IsDefaultConstructor(std::string_view mangled) {
    return mangled.size() >= 4 && mangled.ends_with("Ev") && mangled[mangled.size() - 4] == 'C' &&
           mangled[mangled.size() - 3] >= '1' && mangled[mangled.size() - 3] <= '5';
}

// The C++ name of "_ZN10QX_ARRAY_SI<n><P>S0_EC<v>Ev", the default constructor of the array of one
// plain class, as demangling writes it (the shape Manglings computes); empty for any other name,
// which is demangled.
std::string PlainArrayConstructor(std::string_view mangled) {
    if (!mangled.starts_with(kMangledArray)) return {};
    const std::string_view rest = mangled.substr(sizeof kMangledArray - 1);
    size_t length = 0, digits = 0;
    while (digits < rest.size() && digits < 4 && rest[digits] >= '0' && rest[digits] <= '9') length = length * 10 + size_t(rest[digits++] - '0');
    if (digits == 0 || rest[0] == '0' || rest.size() - digits < length) return {};
    const std::string_view element = rest.substr(digits, length), tail = rest.substr(digits + length);
    if (!IsPlainName(element) || tail.size() != 8 || !tail.starts_with("S0_EC") || tail[5] < '1' || tail[5] > '5' || !tail.ends_with("Ev"))
        return {};
    return kArrayPrefix + std::string(element) + ", " + std::string(element) + kArraySuffix;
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

const std::vector<std::string>& Exports::FactoryTypes() const {
    if (!m_factoryTypes) m_factoryTypes = host::FactoryTypes(m_table);
    return *m_factoryTypes;
}

bool Exports::HasFactory(const std::string& type) const {
    return !type.empty() && m_table.Lookup(type + "Factory") == ExportTable::Kind::Function;
}

bool Exports::Holds(std::string_view mangled) const { return m_table.Lookup(mangled) != ExportTable::Kind::None; }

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
    // Taken by their beginnings first, without measuring every name.
    const std::vector<ExportTable::Entry> candidates = m_table.BeginningWith(kMangledArray, true);
    for (const ExportTable::Entry& e : candidates) {
        if (e.name.starts_with("_Z") ? !IsDefaultConstructor(e.name) || !e.name.starts_with(kMangledArray)
                                     : !MayHold(e.name, kArrayTemplate, length))
            continue;
        std::string name = PlainArrayConstructor(e.name);
        if (name.empty()) name = DemangleText(e.name.data());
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
