// Member bases: references to objects of an enclosing model, simulation globals, references to named
// global structures and members whose concrete type the user replaces. The host keeps every link;
// HostLink and the structure registry are how the stand-in's users (tests, the driver) set them.
#pragma once
#include <cstddef>
#include <stdexcept>
#include "ztvexp/export.h"
#include "ztvexp/model.h"
#include "ztvexp/objects.h"

class QX_IncrementalUpdate;

class ZTVEXP_API QX_ExternalBase : public QX_Containable {
public:
    explicit QX_ExternalBase(QX_Containable* target);
    QX_ExternalBase(const QX_ExternalBase& other);
    QX_ExternalBase& operator=(const QX_ExternalBase& other);
    ~QX_ExternalBase() override;

    QX_ExternalBase* AddProperty(QX_Containable* owner, const char* name, const char* description,
                                 QX_Direction direction, bool flag);
    QX_Containable* ExternalLink() const { return m_link; }
    // The identity text of the type the referenced object must have.
    virtual const char* ExternalTypeName() = 0;

    void HostLink(QX_Containable* target) { m_link = target; }

protected:
    // What QX_External's instances share: a member made on its own comes from the host allocator
    // (std::bad_alloc when there is none), so that its deleting destructor returns the block there.
    static void* AllocateMember(size_t size);
    static void FreeMember(void* block) noexcept;
    // operator* before the host linked the member: ztv::UnlinkedMember, naming it.
    [[noreturn]] void ReportUnlinked() const;

private:
    QX_Containable* m_link;
};

class ZTVEXP_API QX_GlobalBase : public QX_Containable {
public:
    explicit QX_GlobalBase(QX_Containable* target);
    QX_GlobalBase(const QX_GlobalBase&) = delete;
    QX_GlobalBase& operator=(const QX_GlobalBase& other);
    ~QX_GlobalBase() override;

    QX_GlobalBase* AddProperty(QX_Containable* owner, const char* name, const char* description,
                               QX_Direction direction, bool flag);
    QX_Containable* GlobalLink() const { return m_link; }
    // A new object of the global's type with its defaults, which belongs to the caller; null without memory.
    virtual QX_Containable* CreateDefaultInstance() = 0;

    void HostLink(QX_Containable* target) { m_link = target; }

private:
    QX_Containable* m_link;
};

// A string parameter whose value names a global structure.
class ZTVEXP_API QX_GlobalStructureRefBase : public QX_STRINGPARAMETER {
public:
    explicit QX_GlobalStructureRefBase(QX_ModelType* structure);
    QX_GlobalStructureRefBase& operator=(const QX_GlobalStructureRefBase& other);
    ~QX_GlobalStructureRefBase() override;

    QX_GlobalStructureRefBase* AddProperty(QX_Containable* owner, const char* name, const char* description,
                                           QX_Direction direction, bool flag);
    // The global structure the value names (ztv::NameGlobalStructure); while it names none, the
    // structure given at construction.
    QX_ModelType* Dereference() const;
    // A new structure of the member's type, complete and without owner; null without memory.
    virtual QX_ModelType* CreateDummyInstance() = 0;
    virtual bool CheckCompatibleStructureType(QX_ModelType* structure) = 0;
    virtual void RemoveActivityAndCancelDependencyForPropertiesControlledBy(QX_IncrementalUpdate*);

private:
    QX_ModelType* m_structure;
};

// A string parameter that holds an object of its declared type or of a type derived from it.
class ZTVEXP_API QX_VirtualBase : public QX_STRINGPARAMETER {
public:
    explicit QX_VirtualBase(QX_Type* held);
    QX_VirtualBase& operator=(const QX_VirtualBase& other);
    ~QX_VirtualBase() override;

    QX_VirtualBase* AddProperty(QX_Containable* owner, const char* name, const char* description,
                                QX_Direction direction, bool flag);
    QX_Type* VirtualLink() const { return m_link; }
    // A new object of the declared type, which belongs to the caller; null without memory.
    virtual QX_Type* NewDefaultVirtual() = 0;
    virtual const char* VirtualBaseType() = 0;

    // Puts an object in the member; the member does not own it.
    void HostLink(QX_Type* held) { m_link = held; }

private:
    QX_Type* m_link;
};

// A member that stands for an object of type T outside its holder, which the host links. A library
// compiles the instances over its own types; the host's own over its classes follow.
template <class T>
class QX_External : public QX_ExternalBase {
public:
    QX_External() : QX_ExternalBase(nullptr) {}
    QX_External(const QX_External& other) : QX_ExternalBase(other) {}
    // Moving copies: the base part is all there is.
    QX_External(QX_External&& other) : QX_ExternalBase(other) {}
    QX_External& operator=(const QX_External& other) {
        QX_ExternalBase::operator=(other);
        return *this;
    }
    QX_External& operator=(QX_External&& other) {
        QX_ExternalBase::operator=(other);
        return *this;
    }
    // With a body: an explicit instance compiles and exports only what is user-provided.
    ~QX_External() override {}
    static void* operator new(size_t size) { return AllocateMember(size); }
    static void operator delete(void* block) noexcept { FreeMember(block); }

    T& operator*() {
        QX_Containable* link = ExternalLink();
        if (!link) [[unlikely]] ReportUnlinked();
        return *static_cast<T*>(link);
    }
    const char* ExternalTypeName() override { return T::QX_ContainerId(); }
};

// The host's own reference members over its parameter and set classes, compiled out of line in the
// host, which libraries import.
#define ZTV_HOST_EXTERNAL(T)                                                       \
    template <>                                                                    \
    class ZTVEXP_API QX_External<T> : public QX_ExternalBase {                     \
    public:                                                                        \
        QX_External();                                                             \
        QX_External(const QX_External& other);                                    \
        QX_External(QX_External&& other) noexcept;                                 \
        QX_External& operator=(const QX_External& other);                          \
        QX_External& operator=(QX_External&& other) noexcept;                      \
        ~QX_External() override;                                                   \
        T& operator*();                                                            \
        const char* ExternalTypeName() override;                                   \
    };
ZTV_HOST_EXTERNAL(QX_REALPARAMETER)
ZTV_HOST_EXTERNAL(QX_INTEGERPARAMETER)
ZTV_HOST_EXTERNAL(QX_STRINGPARAMETER)
ZTV_HOST_EXTERNAL(QX_STRINGSET)
#undef ZTV_HOST_EXTERNAL

namespace ztv {

// operator* of one of the host's reference members that the host has not linked.
class ZTVEXP_API UnlinkedMember : public std::logic_error {
public:
    using std::logic_error::logic_error;
    // Out of line: its type information is the host's alone, which a library's own kind derives from.
    ~UnlinkedMember() override;
};

// The host's named global structures, found by name without regard to case. The registry holds
// no reference; naming null removes the name. Each thread drives a run of its own: the names are the
// calling thread's.
ZTVEXP_API void NameGlobalStructure(const char* name, QX_ModelType* structure);
ZTVEXP_API QX_ModelType* FindGlobalStructure(const char* name);
ZTVEXP_API void ClearGlobalStructures();

}  // namespace ztv
