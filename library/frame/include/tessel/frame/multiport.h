// Multiports: a port standing for any number of connections of port type P, one port per
// connection in its CONNECTION array, and the input, output and input-output classes over it.
#pragma once
#include "tessel/frame/arrays.h"

template <class P>
class QX_MULTIPORT : public QX_MULTIPORT_BaseType {
public:
    QX_ARRAY_S<P, P> CONNECTION;

    QX_MULTIPORT() {
        CONNECTION.AddProperty(this, "CONNECTION", "Active Multiport connections", QX_DIRECTION_NONE, false);
        CONNECTION.SetDim(ConnectionSet());
    }
    ~QX_MULTIPORT() override;
    QX_MULTIPORT& operator*() { return *this; }

    void DumpStructure() override { QX_PortType::DumpStructure(); }
    int PortCount(bool) const override { return CONNECTION.PortCount(false) + 1; }
    QX_Type* GetPort(int& index, bool) override {
        if (--index < 0) return this;
        return CONNECTION.GetPort(index, false);
    }
    QX_PortType* CreateConnectionPort(const char* name, unsigned int value) override {
        // Direction and export state follow the multiport on every call, before the set grows.
        CONNECTION.SetDirection(Direction());
        if (IsToBeExported()) CONNECTION.HostPortType(HostPortType());
        else CONNECTION.UnsetIsToBeExported();
        QX_StrSetValue names(static_cast<const QX_SetValue&>(ConnectionSet()));
        names += name;
        QX_Value v(static_cast<const QX_SetValue&>(names), value);
        ConnectionSet().Assign(&v);
        // Null when the host did not take the name: there is no port to hand back.
        return FindConnectionPort(name);
    }
    QX_PortType* FindConnectionPort(const char* name) override {
        QX_Type* port = CONNECTION.Find(name);
        return port ? static_cast<P*>(port) : nullptr;
    }

    static void* operator new(size_t size) { return ::tessel::AllocateObject(size); }
    static void operator delete(void* block) noexcept { LibraryFree(block); }
};

// Out of the class, so that the explicit instances compile and export it.
template <class P>
QX_MULTIPORT<P>::~QX_MULTIPORT() = default;

// QX_MULTIPORT_CLASSES(WORKPORT): the multiport over QX_WORKPORT and QX_QX_MIWORKPORT,
// QX_QX_MOWORKPORT and QX_QX_MIOWORKPORT, which differ from it by their class alone.
#define QX_MULTIPORT_DIRECTION_CLASS(Class, P)                \
    class TESSEL_API Class : public QX_MULTIPORT<P> {         \
    public:                                                   \
        Class();                                              \
        ~Class() override;                                    \
        Class& operator*();                                   \
    };
#define QX_MULTIPORT_CLASSES(NAME)                                    \
    TESSEL_EXTERN_TEMPLATE(class TESSEL_API QX_MULTIPORT<QX_##NAME>)  \
    QX_MULTIPORT_DIRECTION_CLASS(QX_QX_MI##NAME, QX_##NAME)           \
    QX_MULTIPORT_DIRECTION_CLASS(QX_QX_MO##NAME, QX_##NAME)           \
    QX_MULTIPORT_DIRECTION_CLASS(QX_QX_MIO##NAME, QX_##NAME)
#define QX_MULTIPORT_CLASSES_DEFINE(NAME)                           \
    template class QX_MULTIPORT<QX_##NAME>;                         \
    QX_QX_MI##NAME::QX_QX_MI##NAME() = default;                     \
    QX_QX_MI##NAME::~QX_QX_MI##NAME() = default;                    \
    QX_QX_MI##NAME& QX_QX_MI##NAME::operator*() { return *this; }   \
    QX_QX_MO##NAME::QX_QX_MO##NAME() = default;                     \
    QX_QX_MO##NAME::~QX_QX_MO##NAME() = default;                    \
    QX_QX_MO##NAME& QX_QX_MO##NAME::operator*() { return *this; }   \
    QX_QX_MIO##NAME::QX_QX_MIO##NAME() = default;                   \
    QX_QX_MIO##NAME::~QX_QX_MIO##NAME() = default;                  \
    QX_QX_MIO##NAME& QX_QX_MIO##NAME::operator*() { return *this; }
