// Scripts that model types carry. A type hands the host a list of QX_Script entries, ended by an entry
// of kind -1; the host finds a script in it by name. The stand-in's script engine keeps the text it
// receives and does not run it.
#pragma once
#include <string>
#include <vector>
#include "ztvexp/export.h"

class ZTVEXP_API QX_Script {
public:
    // table: the script's name, its lines each ending with a line feed, then null; kind 0 for a
    // script, -1 for the end of a list; total: the characters of the lines.
    QX_Script(const char** table, int kind, int total);
    ~QX_Script();
    QX_Script(const QX_Script&) = delete;
    QX_Script& operator=(const QX_Script&) = delete;

    // The text (16-bit, null-terminated) of the script of that name in the list, found without
    // regard to case; null when the list holds none. The integer is the host's and passes unread.
    static const unsigned short* Script(const QX_Script* list, const unsigned short* name, int n);

    // Host record, for tests and the driver.
    const char* const* Table() const { return m_table; }
    int Kind() const { return m_kind; }
    int Total() const { return m_total; }
    // What the engine received: the first `total` characters of the lines.
    const std::string& Text() const { return m_text; }

private:
    const char* const* m_table;
    int m_kind;
    int m_total;
    std::string m_text;
    std::vector<unsigned short> m_wide;
};

namespace ztv {
// Every script entry that exists now, in construction order.
ZTVEXP_API std::vector<const QX_Script*> ScriptEntries();
// A 16-bit text as the host passes script names: "Initialize" -> u"Initialize" (null-terminated).
ZTVEXP_API std::vector<unsigned short> WideText(const char* text);
}  // namespace ztv
