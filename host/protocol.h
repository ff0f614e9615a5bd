// Driving one type through the host protocol: creation, component lists, user values, the sizing and
// assignment rounds, and the two passes over the equations.
#pragma once
#include <cstdint>
#include <exception>
#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "loader.h"
#include "ztvexp.h"
#include "ztvexp/recorder.h"

namespace host {

// The object as a T, asking the type information once per class: the trees the driver walks hold
// thousands of variables of a few classes, and a cast through a deep chain of bases is dear.
// The recent classes' answers are kept in a small table before the map: a walk meets a few classes
// over and over (a variable and its attributes in turn).
template <class T>
T* As(QX_Containable& object) {
    thread_local std::unordered_map<const std::type_info*, bool> matches;   // by class
    struct Recent {
        const std::type_info* type = nullptr;
        bool match = false;
    };
    thread_local Recent recent[16];
    const std::type_info* type = &typeid(object);
    Recent& slot = recent[(reinterpret_cast<uintptr_t>(type) >> 4) & 15];
    if (slot.type != type) {
        auto [at, added] = matches.try_emplace(type, false);
        if (added) at->second = dynamic_cast<T*>(&object) != nullptr;
        slot = {type, at->second};
    }
    return slot.match ? dynamic_cast<T*>(&object) : nullptr;
}

// A byte shown escaped wherever the driver echoes text: below the space but the line end, and DEL.
inline bool IsControl(char c) { return (static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == '\x7f'; }
// The text with every control byte, the line end among them, shown as in C ("\t", "\n", "\x1e").
std::string Printable(std::string_view text);

// Something to tell the user in one line; the driver stops with status 2.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// An error inside the library, a routine or the host (out of memory among them): it fails the run.
// Unlike a model's or a routine's refusal, nothing is made of the values it left: no other start,
// no "untested" phase.
struct LibraryFault : Failure {
    using Failure::Failure;
};

// What the driver is doing, named while it does it, so that running out of memory there is reported
// as "out of memory while <step>". A step that an exception leaves keeps its name until caught.
class Step {
public:
    explicit Step(const char* what) : m_previous(s_current), m_exceptions(std::uncaught_exceptions()) { s_current = what; }
    ~Step() {
        if (std::uncaught_exceptions() == m_exceptions) s_current = m_previous;
    }
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;
    static const char* Current() { return s_current; }
    // Forgets a step an exception left named.
    static void Reset() { s_current = "starting"; }

private:
    inline static thread_local const char* s_current = "starting";
    const char* m_previous;
    int m_exceptions;
};

// An error the library recorded during the call just made becomes a Failure with its text.
inline void CheckLibraryError() {
    if (std::string error = TakeLibraryError(); !error.empty()) throw LibraryFault(error);
}

// Runs one call into the library; whatever it throws, or an error it records, becomes a Failure
// naming the call.
template <class F>
decltype(auto) Guard(const std::string& call, F&& f) {
    try {
        if constexpr (std::is_void_v<decltype(f())>) {
            f();
            CheckLibraryError();
        } else {
            auto result = f();
            CheckLibraryError();
            return result;
        }
    } catch (const Failure&) {
        throw;
    } catch (const std::bad_alloc&) {
        // The driver's own: the library ends its operations at their edge whatever it meets.
        throw;
    } catch (const std::exception& e) {
        throw LibraryFault(call + " threw: " + e.what());
    } catch (...) {
        throw LibraryFault(call + " threw an exception");
    }
}

// An error raised inside the library ends its operation with this status.
inline constexpr int32_t kLibraryError = -20;
// Whether a status is an error inside the library or the host (-20; the host's -5, no memory for a
// procedure's work), not a refusal of what it was given.
inline bool IsError(int64_t status) { return status == kLibraryError || status == ztv::kHostOutOfMemory; }

// A refusal's words: what the library recorded with a negative status other than an error of its
// own, taken so that the refusal is reported with the model it concerns (an error stays a Failure).
inline std::string RefusalWords(int32_t status) { return status < 0 && status != kLibraryError ? TakeLibraryError() : ""; }

// Guard for an operation that returns a status: a refusal's words go to text instead of failing the call.
template <class F>
int32_t GuardStatus(const std::string& call, std::string& text, F&& f) {
    return Guard(call, [&] {
        const int32_t status = f();
        text = RefusalWords(status);
        return status;
    });
}

// The types add their group ordinals to the last group; below this they cannot overflow an int.
inline constexpr int kMaxLastGroup = 1'000'000'000;

struct Options {
    std::optional<std::string> components;   // "A,B,C"; the empty text is the empty list
    std::vector<std::string> sets;            // "PATH=VALUE", applied in order
    int lastGroup = 0;
    std::vector<std::string> lists = {};             // "NAME=A,B,C": the host's component list of that name
    std::vector<std::string> componentOptions = {};  // "NAME=V1,V2": an option of every component list
};

// One member the driver linked as a host links it.
struct Resolution {
    std::string member;   // its path
    std::string kind;     // "global", "reference", "structure" or "virtual"
    std::string to;       // what it now stands for: "CLASS NAME", the name as paths show it
};

// A negative status one operation of one model of the tree returned: the run failed there.
struct Refusal {
    std::string model;       // its path within the driven type; empty for the type itself
    std::string operation;   // "ExecuteAssignments", "SetUpEquations" or "JacPattern"
    int32_t status = 0;
    std::string text;        // the library's own words for it, where it gave any
};

// A count out of range: the model refused before building anything.
bool RefusedACount(const Refusal& refusal);

// What one model's ExecuteAssignments returned in the last round, with the library's words for a refusal.
struct AssignmentStatus {
    const QX_ModelType* model = nullptr;
    int32_t status = 0;
    std::string text;
};

// What a negative status of the library's types says, in words.
const char* StatusWords(int32_t status);
// "ExecuteAssignments of PATH returned -31: what that means", the type's own under its name.
std::string RefusalText(const Refusal& refusal, const std::string& type);

struct Outcome {
    int rounds = 0;              // sizing and assignment rounds run
    int32_t assignmentStatus = 0;  // what the last ExecuteAssignments returned
    // What the last round's ExecuteAssignments returned on each model of the tree, the type first,
    // and the refusals of the structures the linker assigned in it.
    std::vector<AssignmentStatus> assignmentStatuses;
    std::vector<Refusal> structureRefusals;
    int equationCount = 0;       // what SetUpEquations returned
    int written = 0;             // what JacPattern returned
    std::string equationText, writtenText;   // the library's words for a refusal of either pass
    int64_t patternEntries = 0;  // how far JacPattern moved the pattern cursor (0 under PatternUnkept)
    std::vector<Resolution> resolved;
};

// Links the members a host links: simulation globals, references, structure references and
// replaceable members (resolve.h has the driver's).
class Linker {
public:
    // The components of the linker's own component lists (those of the objects references reach).
    virtual void SetComponents(const KWValue& components) = 0;
    // Links every member of the tree below top (top included) that is still unlinked.
    virtual void Link(QX_Containable& top) = 0;
    // What it linked so far, in order.
    virtual const std::vector<Resolution>& Resolved() const = 0;
    // Sizes and assigns the structures that structure references designate, as a host does before
    // the models that read them; what they assign stays out of the log.
    virtual void SizeAndAssignStructures() {}
    // Adds to an array the linker made for a reference the first element the path names that the
    // array lacks; false when the path reaches no such array or its elements all exist.
    virtual bool AddElement(QX_Containable&, const std::string&) { return false; }
    // Appends the members of every set of the structures it made, in tree order.
    virtual void AppendStructureSets(std::vector<KWValue>&) {}
    // The negative statuses the structures' assignments returned in the last SizeAndAssignStructures.
    virtual std::vector<Refusal> StructureRefusals() const { return {}; }

protected:
    ~Linker() = default;
};

// The object a factory made; gives back its reference when it goes.
class Made {
public:
    explicit Made(QX_Containable* object) : m_object(object) {}
    ~Made();
    Made(const Made&) = delete;
    Made& operator=(const Made&) = delete;
    QX_Containable* get() const { return m_object; }
    // Gives the reference back now.
    void Release();

private:
    QX_Containable* m_object;
};

// Clears the recorder and makes a new object; null when the factory gave none.
QX_Containable* Create(Factory factory, const std::string& type);
// The object as a model; null when it is not one.
QX_ModelType* AsModel(QX_Containable* object);

// "A,B,C" as a set; what names the option that gave the text in a Failure (each name once, none empty).
KWValue ParseComponents(const std::string& text, const std::string& what = "--components");
// Gives every object of the tree below top (top included) that has a component list these components;
// a list that names one of the host's lists keeps that one's.
void SetComponents(QX_Containable& top, const KWValue& components);
// The members of every set in the tree below top, in tree order.
std::vector<KWValue> SetValues(QX_Containable& top);
// Applies one "PATH=VALUE" as a user-fixed value; false, applying nothing, while no member has the
// path (it may appear after a SetDims or a link). A Failure when the value lies outside the member's
// bounds as they stand.
bool ApplySet(QX_Containable& top, const std::string& assignment);
// The keys of a path's key text ("R1", 1, "Vapor","A"); false when one is neither quoted nor a number.
bool ParseKeys(const std::string& text, std::vector<KWValue::Member>& keys);
// The path with every key an array along it holds spelled as it holds it: a text matched as the
// array's sets match members (without regard to case), a number by its value.
std::string HeldSpelling(QX_Containable& top, const std::string& path);

// Rounds of SetDims and ExecuteAssignments until no array changes size and every set holds what it
// held after the round before; the log keeps the last round's assignments. With a linker, members are
// linked before the first SetDims and, as arrays of submodels make new ones, after every SetDims, and
// the structures they designate are sized and assigned first in every round.
// A round settles only when the linker's structures' sets held still too.
// Values whose path had no member yet are applied as soon as it has one, after a round's SetDims and
// before its assignments; one that never finds its member is refused at the end.
// The last round's status of every model's ExecuteAssignments goes to statuses.
int SizeAndAssign(QX_ModelType& model, Linker* linker = nullptr, int32_t* status = nullptr,
                  std::vector<std::string> pending = {},
                  std::vector<AssignmentStatus>* statuses = nullptr);
// The passes over the equations read and raise the host's last group number
// (QX_ModelType::m_stLastGroup), which every model of the process shares: a host driving models on
// several threads runs one pass at a time, holding this lock from setting the number to the end of
// the pass. WriteEquations and WriteSubmodelEquations hold it.
std::mutex& EquationPasses();
// SetUpEquations from lastGroup, then JacPattern into a buffer big enough for the registered nonzeros.
Outcome WriteEquations(QX_ModelType& model, int lastGroup);
// The same, for a caller that holds EquationPasses().
Outcome WriteEquationsHeld(QX_ModelType& model, int lastGroup);
// While one lives, the calling thread's JacPattern passes still get buffers of that size, but the
// host writes none of their entries: only `check` reads them (how far the cursor moved), and a
// flash's dense rows write one per term, tens of millions of them over a thousand components.
class PatternUnkept {
public:
    PatternUnkept();
    ~PatternUnkept();
    PatternUnkept(const PatternUnkept&) = delete;
    PatternUnkept& operator=(const PatternUnkept&) = delete;

private:
    bool m_was;
};

// One model of a driven tree and what writing its equations returned.
struct TreeModel {
    QX_ModelType* model;
    std::string path;   // within the driven type; empty for the type itself
    Outcome written;
    int32_t assigned = 0;   // what its last ExecuteAssignments returned
};

// The type and every model it holds, in the order WriteSubmodelEquations takes them; nothing written.
std::vector<TreeModel> TreeModels(QX_ModelType& model, const Outcome& own = {});

// Both passes over the equations of every model the type holds (its submodels, a replaceable
// member's instance and the elements of its arrays of models, not its ports, which have none),
// parents first, each model's groups after the last one handed out. The type's own were written
// before (`own`); the models, the type first, as a host and its solver take them together.
std::vector<TreeModel> WriteSubmodelEquations(QX_ModelType& model, const Outcome& own = {});

// Every negative status of the run: each model's assignments, equations and pattern, in tree order,
// then the structures'. A host takes any of them as a failure of the run.
std::vector<Refusal> Refusals(const std::vector<TreeModel>& tree, const Outcome& own);

// Gives the host the named component lists ("NAME=A,B,C") and the options of every component list
// ("NAME=V1,V2"; "NAME=" the empty set) for the run; Failure on a malformed one or a name given twice.
void SetRunLists(const Options& options);
// Refuses, as Run would, what is malformed in the options whatever type they go to: the components,
// the lists and options, and a --set that is no PATH=VALUE.
void CheckOptions(const Options& options);

// The feeds the user gave the flash models of the tree (every Z over a model's components fixed): a
// Failure for a feed of no amount (its fractions sum to 0, or to no finite number), and a notice for
// one whose fractions do not sum to 1, which the host takes as given.
void CheckFeeds(QX_ModelType& model, const std::string& type);

// Everything after creation, in protocol order. Without a linker, members a host links stay unlinked.
Outcome Run(QX_ModelType& model, const Options& options, Linker* linker = nullptr);

}  // namespace host
