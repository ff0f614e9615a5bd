/*
 * Opens a library and makes an object of a named type, by its factory or through an array's
 * constructor; an object of the wrong kind is told in the subject's problem text.
 */
#include "product.h"

#include <algorithm>

#include "ztvexp/recorder.h"

namespace host {

Product::Product(const std::string& path) : exports(ExportTable(path)) {
    library = Library::Open(path);
}

Subject Product::Make(const std::string& type) const {
    Subject s;
    // A name with neither factory nor array constructor also comes this way, so that FactoryOf
    // throws naming it.
    if (Exports(type) || exports.Find(host::KeyedArrayConstructor(host::kClassPrefix + type)).empty()) {
        QX_Containable* object = host::Create(FactoryOf(type), type);
        // Held from here on: a holder that cannot be had gives the object back.
        try {
            s.made = std::make_unique<host::Made>(object);
        } catch (...) {
            host::Made dropped(object);
            throw;
        }
        if (!s.made->get()) s.problem = "the factory returned no object", s.outOfMemory = true;
        else if (!(s.model = host::AsModel(s.made->get()))) s.problem = "the factory's object is not a model type";
        return s;
    }
    // Create clears the log for a factory's object; here it is done directly.
    ztv::ClearLog();
    s.port.reset(host::NewThroughArray(*library, exports, host::kClassPrefix + type));
    // An object that is no port stays held in port while model stays null.
    if (!s.port) s.problem = "no memory for the port", s.outOfMemory = true;
    else if (!s.port->IsAPort()) s.problem = "not a model or port type";
    else s.model = host::AsModel(s.port.get());
    return s;
}

}  // namespace host
