// Embedded scripts of the control models. A type's script is a line table (its name, its lines each
// ending with a line feed, then null) and the lines' character total; the host obtains it through
// Script. The list the host reads is built on the first request and lives until unload.
//
// In the class body:  QX_SCRIPT_DECLARE
// In the source file: constexpr const char* kInitialize[] = {"Initialize", "line\n", ..., nullptr};
//                     QX_SCRIPT_DEFINE(QX_SENSOR, kInitialize)
// The total is counted from the table. A table given with its total typed beside it,
// QX_SCRIPT_DEFINE(T, TABLE, TOTAL), keeps that figure.
#pragma once
#include <cstddef>

#include "ztvexp.h"

namespace tessel::frame {
// The characters of a script's lines: every entry after the name, up to the null that ends them;
// counted as the library is compiled.
template <size_t N>
consteval int ScriptTotal(const char* const (&table)[N]) {
    int total = 0;
    for (size_t line = 1; line < N && table[line]; ++line)
        for (const char* c = table[line]; *c; ++c) ++total;
    return total;
}
}  // namespace tessel::frame

#define QX_SCRIPT_DECLARE                                                                       \
    using QX_ModelType::Script;                                                                 \
    static const unsigned short* StaticScript(const unsigned short* name, int n);               \
    const unsigned short* Script(const unsigned short* name, int n) override;

// Two arguments after T pick the typed form, one the counted.
#define QX_SCRIPT_DEFINE(T, ...) QX_SCRIPT_PICK(__VA_ARGS__, QX_SCRIPT_TYPED, QX_SCRIPT_COUNTED, )(T, __VA_ARGS__)
#define QX_SCRIPT_PICK(TABLE, TOTAL, FORM, ...) FORM
#define QX_SCRIPT_COUNTED(T, TABLE) \
    QX_SCRIPT_TYPED(T, const_cast<const char**>(TABLE), ::tessel::frame::ScriptTotal(TABLE))
#define QX_SCRIPT_TYPED(T, TABLE, TOTAL)                                                         \
    const unsigned short* T::StaticScript(const unsigned short* name, int n) {                   \
        static const QX_Script list[2] = {QX_Script(TABLE, 0, TOTAL), QX_Script(TABLE, -1, 0)};  \
        return QX_Script::Script(list, name, n);                                                 \
    }                                                                                            \
    const unsigned short* T::Script(const unsigned short* name, int n) { return StaticScript(name, n); }
