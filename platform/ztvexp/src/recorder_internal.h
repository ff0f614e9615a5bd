// The stand-in's own recording entry points.
#pragma once
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>
#include "ztvexp/recorder.h"

// The host framework is loaded with the program that hosts the product: its thread-locals can live in
// the static block, read without a call (the token path reads one per token).
#if defined(__ELF__)
#  define ZTV_TLS_MODEL [[gnu::tls_model("initial-exec")]]
#else
#  define ZTV_TLS_MODEL
#endif

namespace ztv::detail {
// One T per thread: what a host keeps for the run a thread drives. Made on first use and freed when
// the thread ends; one asked for while the thread ends (by a static destroyed then) is made again
// and kept to the end of the process.
template <class T>
class PerThread {
public:
    static T& Get() {
        if (T* object = t_object) return *object;
        t_object = new T;
        thread_local Reclaim reclaim;   // from the first use on, frees it at the thread's end
        (void)reclaim;
        return *t_object;
    }

private:
    struct Reclaim {
        ~Reclaim() {
            delete t_object;
            t_object = nullptr;
        }
    };
    ZTV_TLS_MODEL static inline thread_local T* t_object = nullptr;
};

void Record(Registration&& r);
void NoteHostPortType(const QX_Containable* member, int32_t type);
void NoteExternalsMap(const QX_Containable* member, const std::string& map);
void NoteInitialisation(const QX_Containable* object, const char* initialiser);
void RecordAssignment(const QX_Containable* target, const char* attribute, const QX_Value& value, bool applied,
                      std::optional<int> pass, bool outranked = false);
void NoteResize(uint64_t elements);
// The calling thread's assignment round: ClearAssignments starts a new one, never 0 and never one
// another thread had.
uint64_t AssignmentRound();
// The calling thread's pattern limit (SetPatternLimit), read on every term that writes an entry.
ZTV_TLS_MODEL extern constinit thread_local const int64_t* t_patternLimit;
inline const int64_t* PatternLimit() { return t_patternLimit; }
// Forgets the calling thread's named component lists and the run's component-list options.
void ClearRunLists();
// Paths made so far may be stale: an object was attached, detached or given keys.
void PathsChanged();
// Raised by PathsChanged: a kept path of an older generation is made again.
extern std::atomic<uint64_t> g_pathGeneration;
// PathOf's work where the object's kept path is stale, or there is no object.
const std::string& RemadePath(const QX_Containable* object);

// The calling thread's token sink, read on every call the sink takes.
ZTV_TLS_MODEL extern constinit thread_local TokenSink* t_sink;
void Append(TokenSink& sink, const Token& token);
// With a token sink set: appends the call to it and answers true; otherwise false.
template <class Payload = double>
inline bool Sunk(HostCall::Kind kind, int32_t index, int32_t integer, Payload payload = Payload{}) {
    TokenSink* sink = t_sink;
    if (!sink) return false;
    Token t;
    // The kind, index and integer in one store: Append copies them in one load, which cannot take
    // its bytes from three smaller stores still on their way (the copy then waits for the cache).
    if constexpr (std::endian::native == std::endian::little) {
        using Head = long long __attribute__((vector_size(16)));
        static_assert(offsetof(Token, kind) == 0 && offsetof(Token, index) == 4 && offsetof(Token, integer) == 8 &&
                      offsetof(Token, real) == 16 && sizeof(Token) == 24 && sizeof(HostCall::Kind) == 1);
        Head head = {(long long)(uint64_t(kind) | uint64_t(uint32_t(index)) << 32), (long long)uint32_t(integer)};
#if defined(__SSE2__)
        asm("" : "+x"(head));   // in a register: a constant head would be stored as two halves
#endif
        std::memcpy(&t, &head, sizeof head);
    } else {
        t.kind = kind;
        t.index = index;
        t.integer = integer;
    }
    if constexpr (std::is_same_v<Payload, double>) t.real = payload;
    else if constexpr (std::is_same_v<Payload, const char*>) t.text = payload;
    else t.object = static_cast<const void*>(payload);
    Append(*sink, t);
    return true;
}
}  // namespace ztv::detail
