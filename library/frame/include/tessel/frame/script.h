// Embedded scripts of the control models. A type's script is a line table (its name, its lines each
// ending with a line feed, then null) and the lines' character total; the host obtains it through
// Script. The list the host reads is built on the first request and lives until unload.
//
// In the class body:  QX_SCRIPT_DECLARE
// In the source file: QX_SCRIPT_DEFINE(QX_SENSOR, kInitializeLines, 471)
#pragma once
#include "ztvexp.h"

#define QX_SCRIPT_DECLARE                                                                       \
    using QX_ModelType::Script;                                                                 \
    static const unsigned short* StaticScript(const unsigned short* name, int n);               \
    const unsigned short* Script(const unsigned short* name, int n) override;

#define QX_SCRIPT_DEFINE(T, TABLE, TOTAL)                                                        \
    const unsigned short* T::StaticScript(const unsigned short* name, int n) {                   \
        static const QX_Script list[2] = {QX_Script(TABLE, 0, TOTAL), QX_Script(TABLE, -1, 0)};  \
        return QX_Script::Script(list, name, n);                                                 \
    }                                                                                            \
    const unsigned short* T::Script(const unsigned short* name, int n) { return StaticScript(name, n); }
