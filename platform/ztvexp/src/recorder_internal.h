// The stand-in's own recording entry points.
#pragma once
#include <optional>
#include <string>
#include <type_traits>
#include "ztvexp/recorder.h"

namespace ztv::detail {
void Record(Registration&& r);
void NoteHostPortType(const QX_Containable* member, int32_t type);
void NoteExternalsMap(const QX_Containable* member, const std::string& map);
void NoteInitialisation(const QX_Containable* object, const char* initialiser);
void RecordAssignment(const QX_Containable* target, const char* attribute, const QX_Value& value, bool applied,
                      std::optional<int> pass, bool outranked = false);
void NoteResize(uint64_t elements);
// The assignment round: ClearAssignments starts a new one (never 0).
uint64_t AssignmentRound();
const int64_t* PatternLimit();
// Forgets the host's named component lists and the run's component-list options.
void ClearRunLists();
// Paths made so far may be stale: an object was attached, detached or given keys.
void PathsChanged();

extern TokenSink* g_sink;
void Append(TokenSink& sink, const Token& token);
// With a token sink set: appends the call to it and answers true; otherwise false.
template <class Payload = double>
inline bool Sunk(HostCall::Kind kind, int32_t index, int32_t integer, Payload payload = Payload{}) {
    TokenSink* sink = g_sink;
    if (!sink) return false;
    Token t;
    t.kind = kind;
    t.index = index;
    t.integer = integer;
    if constexpr (std::is_same_v<Payload, double>) t.real = payload;
    else if constexpr (std::is_same_v<Payload, const char*>) t.text = payload;
    else t.object = static_cast<const void*>(payload);
    Append(*sink, t);
    return true;
}
}  // namespace ztv::detail
