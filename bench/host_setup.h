// What the benchmarks do to a type before driving it, as a host does: its simulation globals and
// references linked, and component lists of any length.
#pragma once
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>

#include "ztvexp/members.h"

namespace bench {

// The benchmarks' component names are made up on purpose: the property routines' notice of names
// they have no data for is not said for them.
[[maybe_unused]] inline const bool kQuietNotices = setenv("TESSEL_QUIET_NOTICES", "1", 1) == 0;

// Links the simulation globals below the object, one object per name for the whole run.
inline void LinkGlobals(QX_Containable& object) {
    static std::map<std::string, std::unique_ptr<QX_Containable>> globals;
    if (auto* global = dynamic_cast<QX_GlobalBase*>(&object); global && !global->GlobalLink()) {
        std::unique_ptr<QX_Containable>& made = globals[global->HostName()];
        if (!made) made.reset(global->CreateDefaultInstance());
        global->HostLink(made.get());
    }
    for (QX_Containable* child : object.HostChildren()) LinkGlobals(*child);
}

// Links each unlinked reference of the object to the enclosing model's member of its name, as a host
// links a model to the one it sits in.
inline void LinkReferences(QX_Containable& object, QX_Containable& enclosing) {
    for (QX_Containable* child : object.HostChildren())
        if (auto* reference = dynamic_cast<QX_ExternalBase*>(child); reference && !reference->ExternalLink())
            for (QX_Containable* member : enclosing.HostChildren())
                if (member->HostName() == child->HostName()) reference->HostLink(member);
}

// The names of n components: those given first, then Ck for the component at position k (from 0).
inline KWValue ComponentNames(int64_t n, std::initializer_list<const char*> first = {}) {
    KWValue names;
    for (int64_t i = 0; i < n; ++i) {
        // Appended, not prepended: "C" + text draws a false -Wrestrict from GCC 12 at -O3.
        const std::string name = i < int64_t(first.size()) ? first.begin()[i] : std::string("C").append(std::to_string(i));
        names += name.c_str();
    }
    return names;
}

}  // namespace bench
