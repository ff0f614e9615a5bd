// The stand-in's own recording entry points.
#pragma once
#include <optional>
#include <string>
#include "ztvexp/recorder.h"

namespace ztv::detail {
void Record(Registration&& r);
void NoteHostPortType(const QX_Containable* member, int32_t type);
void NoteExternalsMap(const QX_Containable* member, const std::string& map);
void NoteInitialisation(const QX_Containable* object, const char* initialiser);
void RecordAssignment(const QX_Containable* target, const char* attribute, const QX_Value& value, bool applied,
                      std::optional<int> pass);
void NoteResize(uint64_t elements);
const int64_t* PatternLimit();
}  // namespace ztv::detail
