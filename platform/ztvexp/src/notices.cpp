#include "ztvexp/notices.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

namespace ztv {

namespace {

std::mutex& NoticesLock() {
    static std::mutex lock;
    return lock;
}

std::atomic<uint64_t> g_forgotten{0};

std::set<std::string>& Said() {
    static std::set<std::string> said;
    return said;
}

}  // namespace

bool FirstNotice(const std::string& key) {
    const std::lock_guard<std::mutex> held(NoticesLock());
    return Said().insert(key).second;
}

void Notice(const std::string& line) {
    const char* quiet = std::getenv("TESSEL_QUIET_NOTICES");
    if (quiet && *quiet && std::strcmp(quiet, "0") != 0) return;
    const std::lock_guard<std::mutex> held(NoticesLock());
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

void ForgetNotices() {
    const std::lock_guard<std::mutex> held(NoticesLock());
    Said().clear();
    ++g_forgotten;
}

uint64_t NoticesForgotten() { return g_forgotten.load(); }

}  // namespace ztv
