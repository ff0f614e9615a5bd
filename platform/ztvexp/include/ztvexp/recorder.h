// What the host saw: the recorder that tests and the driver read, and the stand-in's test hooks.
// Each thread has its own log, hooks, token sink and pattern limit: a thread reads what the calls
// it made recorded, and a hook it sets acts on its own calls only.
#pragma once
#include <cstdint>
#include <deque>
#include <exception>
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
    bool applied = true;                     // false when the user had fixed the attribute, or
    bool outranked = false;                  // when a model holding the target gave it a value (true)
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
    // Every model's misreads in the host's equation passes (EquationRecord), as they happened.
    std::vector<std::string> misreads;
};

// The calling thread's log.
ZTVEXP_API Log& Recorder();
// Clears the calling thread's log, its run's component lists (ztv::SetComponentList) and its
// assignment round.
ZTVEXP_API void ClearLog();
ZTVEXP_API void ClearAssignments();

// The host's path of a registered object: "IN_WS.W", "Z(\"A\")", "$W" for a derivative; "" at top.
// Made once per object and kept until an object is attached, detached or given keys.
ZTVEXP_API const std::string& PathOf(const QX_Containable* object);
// Keys as the host writes them in paths: "A",3
ZTVEXP_API std::string KeyText(const std::vector<KWValue::Member>& keys);
// The object a reference, global or structure reference stands for (null while unlinked), or the
// object itself.
ZTVEXP_API QX_Containable* Through(QX_Containable* object);
// Finds a registered object by path below the top object, going on through references, globals and
// structure references into what they stand for; null when there is none.
ZTVEXP_API QX_Containable* FindByPath(QX_Containable* top, const std::string& path);

// Test hooks of the stand-in, the calling thread's.
struct Hooks {
    std::optional<QX_AssignStatus> assignStatus;   // Assign returns this instead of 0
    int throwOnInitialisation = 0;                 // the n-th InitializeSystemAttributes from now throws
    // The n-th of a procedure's calls of the host around its routine (EnsureCompatibleDLLLoaded, the
    // entry's lookup, CheckIFailAndOutputs) from now throws.
    int throwOnProcedureCall = 0;
};
ZTVEXP_API Hooks& TestHooks();

// The calls a model makes on the host while registering and writing equations, kept as a lean host
// keeps them: to measure what the library itself costs. The payload is the call's real, object or
// text (not copied), by kind.
struct Token {
    HostCall::Kind kind;
    int32_t index;
    int32_t integer;
    union {
        double real;
        const void* object;
        const char* text;
    };
};
// A buffer of tokens that a caller reserved: calls fill it up to its end and past it only count.
struct TokenSink {
    Token* next = nullptr;
    Token* end = nullptr;
    uint64_t dropped = 0;
};
// While a sink is set (null: none), those calls append to it and nothing else: the recorder keeps
// none of them. Pattern entries are written as always; procedures are still kept by their model.
ZTVEXP_API void SetTokenSink(TokenSink* sink);
// Appends the tokens to the sink set, one at a time as the calls do: the yardstick of a replay.
ZTVEXP_API void ReplayTokens(const Token* begin, const Token* end);

// Pattern cursors: terms write one entry each while the cursor is below this limit.
ZTVEXP_API void SetPatternLimit(const int64_t* end);

// The exception the stand-in throws from a hooked initialisation.
struct ZTVEXP_API InitialisationFailure : std::exception {
    const char* what() const noexcept override { return "host initialisation failed"; }
};

}  // namespace ztv
