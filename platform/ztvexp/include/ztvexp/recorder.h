// What the host saw: the recorder that tests and the driver read, and the stand-in's test hooks.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include "ztvexp/export.h"
#include "ztvexp/model.h"

namespace ztv {

struct Registration {
    std::string registrar;                 // "QX_Type", "QX_ExternalBase", ...
    const QX_Containable* owner = nullptr;
    const QX_Containable* member = nullptr;
    std::string name;
    std::optional<std::string> description;   // null and empty are different
    std::optional<std::string> followed;
    int32_t direction = 0;
    bool flag = false;
    std::optional<int32_t> hostPortType;
    std::string externalsMap;
};

struct Assignment {
    const QX_Containable* target = nullptr;  // the member (for attributes: the variable)
    std::string attribute;                   // VALUE SPEC LOWER UPPER RECORD VALID INDEXSET STRUCTURE
    QX_ValueKind kind = QX_ValueKind::Integer;
    int32_t integer = 0;
    double real = 0.0;
    bool logical = false;
    std::optional<std::string> text;         // text kind; null stays null
    KWValue set;                             // set and host kinds
    unsigned context = 0, level = 0;
    int32_t ordinal = 0;
    std::optional<int> pass;                 // index sets only
    bool applied = true;                     // false when the user had fixed the attribute
};

struct Initialisation {
    const QX_Containable* object = nullptr;
    std::string initialiser;                 // the host class whose InitializeSystemAttributes ran
};

struct Log {
    std::vector<Registration> registrations;
    std::vector<Assignment> assignments;
    std::vector<Initialisation> initialisations;
    uint64_t resizes = 0;                    // array elements made or dropped by SetDim
    uint64_t setChanges = 0;                 // assignments that changed the members of a set
};

ZTVEXP_API Log& Recorder();
ZTVEXP_API void ClearLog();
ZTVEXP_API void ClearAssignments();

// The host's path of a registered object: "IN_WS.W", "Z(\"A\")", "$W" for a derivative; "" at top.
ZTVEXP_API std::string PathOf(const QX_Containable* object);
// Keys as the host writes them in paths: "A",3
ZTVEXP_API std::string KeyText(const std::vector<KWValue::Member>& keys);
// Finds a registered object by path below the top object; null when there is none.
ZTVEXP_API QX_Containable* FindByPath(QX_Containable* top, const std::string& path);

// Test hooks of the stand-in.
struct Hooks {
    std::optional<QX_AssignStatus> assignStatus;   // Assign returns this instead of 0
    int throwOnInitialisation = 0;                 // the n-th InitializeSystemAttributes from now throws
};
ZTVEXP_API Hooks& TestHooks();

// Pattern cursors: terms write one entry each while the cursor is below this limit.
ZTVEXP_API void SetPatternLimit(const int64_t* end);

// The exception the stand-in throws from a hooked initialisation.
struct ZTVEXP_API InitialisationFailure {
    const char* what() const { return "host initialisation failed"; }
};

}  // namespace ztv
