// Objects the library exports no factory for, built as the host builds members: variable and
// parameter types in place, in a buffer the size of their host class; port types through the keyed
// array over them.
#pragma once
#include <algorithm>
#include <cstddef>
#include <string>
#include <typeinfo>
#include <vector>

#include "exports.h"
#include "loader.h"
#include "ztvexp.h"

namespace host {

// Variable and parameter types add no data to their host class, so the largest host class holds any.
inline constexpr size_t kTypeSize =
    std::max({sizeof(QX_REALVARIABLE), sizeof(QX_REALPARAMETER), sizeof(QX_INTEGERPARAMETER), sizeof(QX_STRINGPARAMETER)});
inline constexpr size_t kTypeAlignment = std::max(
    {alignof(QX_REALVARIABLE), alignof(QX_REALPARAMETER), alignof(QX_INTEGERPARAMETER), alignof(QX_STRINGPARAMETER)});

// A variable or parameter type built with the initialise flag by its exported TYPE::TYPE(bool), and
// destroyed in place by its virtual destructor.
class BuiltType {
public:
    // Throws Failure when the library exports no such type or its constructor throws.
    BuiltType(const Library& library, const Exports& exports, const std::string& type);
    ~BuiltType();
    BuiltType(const BuiltType&) = delete;
    BuiltType& operator=(const BuiltType&) = delete;
    QX_VarParam& object() const { return *m_object; }

private:
    alignas(kTypeAlignment) unsigned char m_buffer[kTypeSize];
    QX_VarParam* m_object = nullptr;
};

// A keyed array such as "QX_ARRAY_S<QX_POWER, QX_POWER>" built by its exported default constructor, and
// destroyed in place by its virtual destructor. The templates add no data to their bases, nor the bases
// to QX_KeyedBase.
class BuiltArray {
public:
    // Throws Failure when the library exports no such array or its constructor throws.
    BuiltArray(const Library& library, const Exports& exports, const std::string& array);
    ~BuiltArray();
    BuiltArray(const BuiltArray&) = delete;
    BuiltArray& operator=(const BuiltArray&) = delete;
    QX_KeyedBase& object() const { return *m_object; }

private:
    alignas(QX_KeyedBase) unsigned char m_buffer[sizeof(QX_KeyedBase)];
    QX_KeyedBase* m_object = nullptr;
};

// A class and its single, non-virtual bases at offset zero, nearest first, as its type information
// records them; the walk stops at the first class that has no such base.
std::vector<const std::type_info*> Lineage(const std::type_info& type);

// The name of a class from its type information.
std::string ClassName(const std::type_info& type);

// A port type is listed under its class name without this prefix, as factories name model types.
inline const std::string kClassPrefix = "QX_";

// The port types, sorted: the elements of the exported keyed arrays that are ports once built.
std::vector<std::string> ListPortTypes(const Library& library, const Exports& exports);

// An element of QX_ARRAY_S<element, element> made by the array's NewElement as a member is made
// (initialised, no owner); null when the host allocator had no memory. The caller deletes it.
// Throws Failure when the library exports no such array.
QX_Type* NewThroughArray(const Library& library, const Exports& exports, const std::string& element);

}  // namespace host
