// The loaded library and what the driver makes of its types: a model type by its factory, a port
// type as a member is made.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "build.h"
#include "exports.h"
#include "loader.h"
#include "protocol.h"

namespace host {

// What describe and check drive: a model type made by its factory, or a port type built as a member.
struct Subject {
    std::unique_ptr<host::Made> made;
    std::unique_ptr<QX_Type> port;   // deleted through its virtual destructor; its class frees the block
    QX_ModelType* model = nullptr;
    std::string problem;             // why there is no model
    bool outOfMemory = false;        // there was none for the object

    void Release() {
        if (made) made->Release();
        port.reset();
    }
};

// The loaded library with the types it exports.
struct Product {
    // Unloaded last, when nothing read alongside it is left to free.
    std::unique_ptr<host::Library> library;
    // The export table, read once and before loading: a file that is no library is told as such.
    // Names are demangled only as lookups need them.
    host::Exports exports;

    explicit Product(const std::string& path);

    // The model types, sorted: the library's factories.
    const std::vector<std::string>& Types() const { return exports.FactoryTypes(); }
    bool Exports(const std::string& type) const { return exports.HasFactory(type); }

    host::Factory FactoryOf(const std::string& type) const {
        if (!Exports(type)) throw host::Failure("unknown type " + type + " (not exported by " + library->Path() + ")");
        host::Factory factory = library->FindFactory(type);
        if (!factory) throw host::Failure(type + "Factory is listed but cannot be resolved in " + library->Path());
        return factory;
    }

    const std::vector<std::string>& Ports() {
        if (!m_ports) m_ports = host::ListPortTypes(*library, exports);
        return *m_ports;
    }
    bool IsPort(const std::string& type) { return std::ranges::binary_search(Ports(), type); }
    void CheckKnown(const std::string& type) {
        if (!Exports(type) && !IsPort(type)) FactoryOf(type);   // throws naming the type
    }

    // The type made as the host makes it; a subject without a model says why.
    Subject Make(const std::string& type) const;

private:
    std::optional<std::vector<std::string>> m_ports;
};


}  // namespace host
