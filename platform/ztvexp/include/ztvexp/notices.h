// Notices to the user, as a host's message window shows them: each said once, on stderr, however
// many routines or routine libraries give it. TESSEL_QUIET_NOTICES in the environment (set, and not
// "0") quiets them, for runs that make up names on purpose (the benchmarks).
#pragma once
#include <cstdint>
#include <string>

#include "ztvexp/export.h"

namespace ztv {

// Whether the notice of `key` is yet to be said in this process (since the last ForgetNotices); it
// counts as said from now on.
ZTVEXP_API bool FirstNotice(const std::string& key);
// Says one line on stderr, unless notices are quieted.
ZTVEXP_API void Notice(const std::string& line);
// A new run of the driver's batch: its notices are said again.
ZTVEXP_API void ForgetNotices();
// Rises with every ForgetNotices: what a library keeps of its notices is stale when it changed.
ZTVEXP_API uint64_t NoticesForgotten();

}  // namespace ztv
