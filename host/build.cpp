#include "build.h"

#include <cxxabi.h>

#include <memory>
#include <new>

#include "protocol.h"
#include "stratum.h"

namespace host {

namespace {

// A type's host class starts its object: every base on the way is single, non-virtual and at offset
// zero, which its type information shows before anything is built.
struct HostClass {
    const std::type_info& type;
    QX_VarParam* (*at)(void* buffer);
};

template <class H>
QX_VarParam* At(void* buffer) {
    return std::launder(static_cast<H*>(buffer));
}

const HostClass kHostClasses[] = {
    {typeid(QX_REALVARIABLE), At<QX_REALVARIABLE>},
    {typeid(QX_REALPARAMETER), At<QX_REALPARAMETER>},
    {typeid(QX_INTEGERPARAMETER), At<QX_INTEGERPARAMETER>},
    {typeid(QX_STRINGPARAMETER), At<QX_STRINGPARAMETER>},
};

const HostClass* HostClassOf(const std::type_info& type) {
    for (const std::type_info* t : Lineage(type))
        for (const HostClass& host : kHostClasses)
            if (*t == host.type) return &host;
    return nullptr;
}

// A constructor takes the object's address first, as a plain function's first argument would; so on
// Windows, whose build mangles and calls as on Linux.
using TypeConstructor = void (*)(void* self, bool initialise);
using DefaultConstructor = void (*)(void* self);

}  // namespace

std::vector<const std::type_info*> Lineage(const std::type_info& type) {
    std::vector<const std::type_info*> out{&type};
    while (auto* single = dynamic_cast<const abi::__si_class_type_info*>(out.back())) out.push_back(single->__base_type);
    return out;
}

std::string ClassName(const std::type_info& type) {
    const char* name = type.name();
    return Demangle(name[0] == '*' ? name + 1 : name);   // '*': a name the compiler kept local
}

BuiltType::BuiltType(const Library& library, const Exports& exports, const std::string& type) {
    const std::string constructor = type + "::" + type + "(bool)";
    const std::string& constructorSymbol = exports.Find(constructor);
    const std::string& infoSymbol = exports.Find("typeinfo for " + type);
    if (constructorSymbol.empty() || infoSymbol.empty())
        throw Failure("unknown variable or parameter type " + type + " (not exported by " + library.Path() + ")");
    const auto* info = static_cast<const std::type_info*>(library.FindData(infoSymbol));
    if (!info) throw Failure("typeinfo for " + type + " is listed but cannot be resolved in " + library.Path());
    const HostClass* host = HostClassOf(*info);
    if (!host) throw Failure(type + " is not a variable or parameter type");
    auto construct = reinterpret_cast<TypeConstructor>(library.FindFunction(constructorSymbol));
    if (!construct) throw Failure(constructor + " is listed but cannot be resolved in " + library.Path());
    try {
        Guard(constructor, [&] {
            construct(m_buffer, true);
            m_object = host->at(m_buffer);
        });
    } catch (...) {
        // Built, but the check after the call failed: no destructor of this object runs.
        if (m_object) m_object->~QX_VarParam();
        throw;
    }
}

BuiltType::~BuiltType() {
    if (m_object) m_object->~QX_VarParam();
}

static_assert(sizeof(QX_BASE_S) == sizeof(QX_KeyedBase) && sizeof(QX_BASE_I) == sizeof(QX_KeyedBase) &&
              sizeof(QX_BASE_SS) == sizeof(QX_KeyedBase) && sizeof(QX_BASE_SI) == sizeof(QX_KeyedBase) &&
              sizeof(QX_BASE_IS) == sizeof(QX_KeyedBase) && sizeof(QX_BASE_II) == sizeof(QX_KeyedBase) &&
              sizeof(QX_BASE_SIS) == sizeof(QX_KeyedBase) && sizeof(QX_BASE_ISS) == sizeof(QX_KeyedBase));

BuiltArray::BuiltArray(const Library& library, const Exports& exports, const std::string& array) {
    const std::string constructor = array + "::" + array.substr(0, array.find('<')) + "()";
    const std::string& symbol = exports.Find(constructor);
    if (symbol.empty()) throw Failure(library.Path() + " exports no " + constructor);
    auto construct = reinterpret_cast<DefaultConstructor>(library.FindFunction(symbol));
    if (!construct) throw Failure(constructor + " is listed but cannot be resolved in " + library.Path());
    try {
        Guard(constructor, [&] {
            construct(m_buffer);
            // Every base on the way is single and at offset zero.
            m_object = std::launder(reinterpret_cast<QX_KeyedBase*>(m_buffer));
        });
    } catch (...) {
        // Built, but the check after the call failed: no destructor of this object runs.
        if (m_object) m_object->~QX_KeyedBase();
        throw;
    }
}

BuiltArray::~BuiltArray() {
    if (m_object) m_object->~QX_KeyedBase();
}

QX_Type* NewThroughArray(const Library& library, const Exports& exports, const std::string& element) {
    const BuiltArray array(library, exports, "QX_ARRAY_S<" + element + ", " + element + ">");
    // Held while the error check after the call runs, which may throw.
    std::unique_ptr<QX_Type> made;
    Guard(element + " NewElement", [&] { made.reset(array.object().NewElement()); });
    return made.release();
}

std::vector<std::string> ListPortTypes(const Library& library, const Exports& exports) {
    std::vector<std::string> ports;
    for (const std::string& element : exports.KeyedArrayElements()) {
        if (!element.starts_with(kClassPrefix)) continue;
        const std::unique_ptr<QX_Type> object(NewThroughArray(library, exports, element));
        if (object && object->IsAPort()) ports.push_back(element.substr(kClassPrefix.size()));
    }
    return ports;
}

}  // namespace host
