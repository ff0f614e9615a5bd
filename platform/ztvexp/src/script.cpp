#include "ztvexp/script.h"

#include <algorithm>
#include <mutex>

namespace {
struct Entries {
    std::mutex lock;
    std::vector<const QX_Script*> all;
};
Entries& Registry() {
    static Entries* entries = new Entries;
    return *entries;
}

unsigned short Folded(unsigned short c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

bool SameName(const char* a, const unsigned short* b) {
    if (!a || !b) return false;
    for (;; ++a, ++b) {
        if (Folded(static_cast<unsigned char>(*a)) != Folded(*b)) return false;
        if (!*a) return true;
    }
}
}  // namespace

QX_Script::QX_Script(const char** table, int kind, int total) : m_table(table), m_kind(kind), m_total(total) {
    if (kind == 0 && table && table[0]) {
        for (const char* const* line = table + 1; *line && m_text.size() < size_t(total > 0 ? total : 0); ++line)
            m_text += *line;
        if (total >= 0 && m_text.size() > size_t(total)) m_text.resize(size_t(total));
    }
    for (char c : m_text) m_wide.push_back(static_cast<unsigned char>(c));
    m_wide.push_back(0);
    std::lock_guard<std::mutex> g(Registry().lock);
    Registry().all.push_back(this);
}

QX_Script::~QX_Script() {
    std::lock_guard<std::mutex> g(Registry().lock);
    auto& all = Registry().all;
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

const unsigned short* QX_Script::Script(const QX_Script* list, const unsigned short* name, int) {
    for (const QX_Script* s = list; s && s->m_kind != -1; ++s)
        if (s->m_kind == 0 && s->m_table && SameName(s->m_table[0], name)) return s->m_wide.data();
    return nullptr;
}

namespace ztv {
std::vector<const QX_Script*> ScriptEntries() {
    std::lock_guard<std::mutex> g(Registry().lock);
    return Registry().all;
}

std::vector<unsigned short> WideText(const char* text) {
    std::vector<unsigned short> out;
    for (const char* c = text; c && *c; ++c) out.push_back(static_cast<unsigned char>(*c));
    out.push_back(0);
    return out;
}
}  // namespace ztv
