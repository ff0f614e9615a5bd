// Member templates: simulation globals (QX_Global), references to named global structures
// (QX_GLOBALSTRUCTUREREFNAME) and members whose concrete type the user replaces (QX_Virtual), beside
// the host's references to objects of an enclosing model (QX_External, ztvexp/members.h), whose
// instances over the library's types the library compiles. The host bases keep every link; the
// templates give the linked object its type and make default objects on the host's request.
//
// A holder declares them as member rows (tessel/frame/container.h), globals first, then references,
// each group sorted by name; registration goes through each member's own AddProperty:
//   M(QX_Global<QX_REALPARAMETER>, T_MAX, "Temperature upper limit (C)", 0)
//   M(QX_External<QX_TEMPERATURE>, T,     nullptr,                       0)
#pragma once
#include <cstddef>

#include "tessel/export.h"
#include "tessel/frame/access.h"
#include "tessel/frame/arrays.h"
#include "tessel/base/functions.h"
#include "ztvexp.h"

namespace tessel::members {

// operator* of a member the host has not linked: reported rather than answered with nothing, as the
// host reports its reference members (QX_External), so that one kind catches every such report.
class TESSEL_API UnlinkedMember : public ztv::UnlinkedMember {
public:
    using ztv::UnlinkedMember::UnlinkedMember;
};
[[noreturn]] TESSEL_API void ReportUnlinked(const QX_Containable& member, const char* kind);

template <class T, class Link>
T& Require(Link* link, const QX_Containable& member, const char* kind) {
    if (!link) [[unlikely]] ReportUnlinked(member, kind);
    return *static_cast<T*>(link);
}

}  // namespace tessel::members

// What every member template has beside its own operations: assignments through the host base,
// a destructor with a body (an explicit instance compiles and exports only what is user-provided),
// and storage from the host allocator, so that its deleting destructor returns the block there.
#define QX_MEMBER_TEMPLATE_COMMON(Class, Base)                                                  \
    Class& operator=(const Class& other) {                                                      \
        Base::operator=(other);                                                                 \
        return *this;                                                                           \
    }                                                                                           \
    Class& operator=(Class&& other) {                                                           \
        Base::operator=(other);                                                                 \
        return *this;                                                                           \
    }                                                                                           \
    ~Class() override {}                                                                        \
    static void* operator new(size_t size) { return ::tessel::AllocateObject(size); }          \
    static void operator delete(void* block) noexcept { LibraryFree(block); }

// A member tied by the host to the simulation-wide object of its name.
template <class T>
class QX_Global : public QX_GlobalBase {
public:
    QX_Global() : QX_GlobalBase(nullptr) {}
    QX_Global(const QX_Global&) = delete;
    QX_MEMBER_TEMPLATE_COMMON(QX_Global, QX_GlobalBase)

    T& operator*() { return ::tessel::members::Require<T>(GlobalLink(), *this, "simulation global"); }
    // The host's calls end a library error at the edge: no object, the error kept.
    QX_Containable* CreateDefaultInstance() override {
        return ::tessel::Guarded("CreateDefaultInstance", static_cast<QX_Containable*>(nullptr),
                                 [] { return ::tessel::frame::NewElement<T>(); });
    }
};

// A string parameter naming a global structure, read as an S.
template <class S>
class QX_GLOBALSTRUCTUREREFNAME : public QX_GlobalStructureRefBase {
public:
    QX_GLOBALSTRUCTUREREFNAME() : QX_GlobalStructureRefBase(nullptr) {}
    QX_GLOBALSTRUCTUREREFNAME(const QX_GLOBALSTRUCTUREREFNAME&) = delete;
    QX_MEMBER_TEMPLATE_COMMON(QX_GLOBALSTRUCTUREREFNAME, QX_GlobalStructureRefBase)

    S& operator*() { return ::tessel::members::Require<S>(Dereference(), *this, "global structure reference"); }
    operator S&() { return **this; }
    QX_ModelType* CreateDummyInstance() override {
        return ::tessel::Guarded("CreateDummyInstance", static_cast<QX_ModelType*>(nullptr),
                                 [] { return ::tessel::frame::Construct<S>(true, nullptr); });
    }
    // Whether the structure is an S or of a structure type derived from S.
    bool CheckCompatibleStructureType(QX_ModelType* structure) override {
        return structure && structure->ContainerDerivesFrom(S::QX_ContainerId());
    }
};

// A string parameter holding an object of type T or of a type derived from T, chosen through the host.
template <class T>
class QX_Virtual : public QX_VirtualBase {
public:
    // Always the most-derived class: it completes the string parameter once its own table is in place.
    QX_Virtual() : QX_VirtualBase(nullptr) { QX_STRINGPARAMETER::InitializeSystemAttributes(); }
    QX_Virtual(const QX_Virtual&) = delete;
    QX_MEMBER_TEMPLATE_COMMON(QX_Virtual, QX_VirtualBase)

    T& operator*() { return ::tessel::members::Require<T>(VirtualLink(), *this, "replaceable member"); }
    // Elements the array it holds lacked after its holder last sized it (the holder notes them).
    int32_t RefusedElements() const { return m_refusedElements; }
    void NoteRefusedElements(int32_t missing) { m_refusedElements = missing; }
    // Less than zero, the size of a set past the limit of the submodels it holds.
    static constexpr int64_t MostPerSet() { return ::tessel::kMaxRecords; }
    QX_Type* NewDefaultVirtual() override {
        return ::tessel::Guarded("NewDefaultVirtual", static_cast<QX_Type*>(nullptr),
                                 [] { return ::tessel::frame::NewElement<T>(); });
    }
    const char* VirtualBaseType() override { return T::QX_ContainerId(); }

private:
    int32_t m_refusedElements = 0;
};

namespace tessel::members {
// The object a member stands for (tessel/frame/access.h).
using frame::Linked;
}  // namespace tessel::members

// Instances, compiled once in the library: QX_MEMBERS_EXTERN(T) declares the exported reference and
// replaceable members over T, QX_STRUCTURE_REFERENCE_EXTERN(S) the exported structure reference over
// a structure type, and the _DEFINE forms compile them. Globals are not exported: only the library's
// own code declares their instances.
#define QX_MEMBERS_EXTERN(...)                                              \
    TESSEL_EXTERN_TEMPLATE(class TESSEL_API QX_External<__VA_ARGS__>)       \
    TESSEL_EXTERN_TEMPLATE(class TESSEL_API QX_Virtual<__VA_ARGS__>)
#define QX_STRUCTURE_REFERENCE_EXTERN(S) TESSEL_EXTERN_TEMPLATE(class TESSEL_API QX_GLOBALSTRUCTUREREFNAME<S>)
#define QX_MEMBERS_DEFINE(...) template class QX_External<__VA_ARGS__>; template class QX_Virtual<__VA_ARGS__>;
#define QX_STRUCTURE_REFERENCE_DEFINE(S) template class QX_GLOBALSTRUCTUREREFNAME<S>;
#if defined(TESSEL_BUILD)
#  define QX_GLOBAL_EXTERN(T) TESSEL_EXTERN_TEMPLATE(class QX_Global<T>)
#else
#  define QX_GLOBAL_EXTERN(T)
#endif
