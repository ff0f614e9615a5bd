/*
 * Keeps a per-thread flag that says whether a writing pass runs, and turns trouble with keyed
 * arrays and procedure calls into exceptions or recorded errors. Shortfall yields a number of
 * missing elements in the form that ReportRefusal words.
 */
#include "tessel/frame/arrays.h"

#include <algorithm>
#include <climits>
#include <string>

#include "tessel/frame/container.h"

namespace tessel::frame {
namespace {
thread_local bool t_writingPass = false;
}  // namespace

bool WritingPassRuns() { return t_writingPass; }
// Saves the flag's former value for the destructor to put back, so scopes can nest. m_previous is
// read through m_flag, so the class must declare m_flag first.
PassReads::PassReads(bool writing) : m_flag(&t_writingPass), m_previous(*m_flag) { *m_flag = writing; }
PassReads::~PassReads() { *m_flag = m_previous; }

void ReportMissingElement(const QX_Containable& array, const std::string& keys) {
    throw MissingElement("array " + std::string(array.Name()) + " has no element (" + keys + ")");
}

// Sets of 3 and 4 members want 12 elements, so a count of 10 gives 2. A product past 64 bits gives
// INT32_MAX.
int32_t Shortfall(int count, std::initializer_list<const KWValue*> sets) {
    uint64_t wanted = 1;
    for (const KWValue* set : sets)
        if (__builtin_mul_overflow(wanted, uint64_t(set->members().size()), &wanted)) return INT32_MAX;
    const uint64_t held = uint64_t(count < 0 ? 0 : count);
    return wanted > held ? int32_t(std::min<uint64_t>(wanted - held, INT32_MAX)) : 0;
}

int32_t ReportRefusal(const char* operation, const char* array, int32_t missing) {
    const std::string what = std::string(array) + ": " + std::to_string(missing) +
                             (missing == 1 ? " element" : " elements") + " could not be made";
    RecordError(operation, what.c_str());
    return ztv::kHostOutOfMemory;
}
void RecordRefusedCall(const char* name, int status) {
    const std::string what = status == ztv::kHostOutOfMemory
                                 ? std::string("its procedure could not be made (out of memory)")
                                 : "its procedure failed with status " + std::to_string(status);
    RecordError(name, what.c_str());
}
}  // namespace tessel::frame
