/*
 * Checks counts and component numbers against the library's limits and records an error that names
 * the operation and, where a container is at hand, its name. The callers learn of a refusal
 * through a zero count, a status or a true result.
 */
#include "tessel/frame/limits.h"

#include <string>

#include "tessel/frame/container.h"
#include "tessel/base/errors.h"
#include "tessel/base/functions.h"

namespace {

// "OPERATION of NAME" from the container's identity "Kind NAME\tV12".
std::string OperationOf(QX_Container& container, const char* operation) {
    // "Stream S1\tV12" with "ExecuteAssignments" gives "ExecuteAssignments of S1". A null
    // description leaves the name empty.
    std::string id = container.QX_DefaultDESCRIPTION() ? container.QX_DefaultDESCRIPTION() : "";
    const size_t space = id.find(' ');
    id = id.substr(space == std::string::npos ? 0 : space + 1);
    id = id.substr(0, id.find('\t'));
    return std::string(operation) + " of " + id;
}

// The members of the container's component list; 0 when it has none.
int ComponentsOf(QX_Container& container) {
    auto* list = dynamic_cast<QX_COMPONENTLISTNAME*>(container.ComponentList());
    return list ? SetSizeOf(list->Components().v()) : 0;
}

}  // namespace

// The range test comes before the narrowing, so max itself must fit in 32 bits. A refused count
// comes back as 0, with the status passed to the assigner.
int32_t tessel::CheckedCount(frame::Assigner& a, const char* what, int64_t n, int32_t status, int64_t max) {
    if (n >= 0 && n <= max) return int32_t(n);
    a.fail(status);
    const std::string text = std::string(what) + " is " + std::to_string(n) + ": " + kCountOutOfRangeWords + " (0 to " +
                             std::to_string(max) + ")";
    RecordError(OperationOf(a.owner(), "ExecuteAssignments").c_str(), text.c_str());
    return 0;
}

int32_t tessel::ReportOversizedSet(const char* operation, const char* array, int64_t n, int64_t most, const char* what) {
    const std::string text = std::string(array) + " is sized over " + std::to_string(n) + " " + what + ": " +
                             kCountOutOfRangeWords + " (0 to " + std::to_string(most) + ")";
    RecordError(operation, text.c_str());
    return kCountOutOfRange;
}

// Keeps components times submodels within kMaxSubmodelComponents. If that were 1000 and
// kMaxRecords 100, 20 components would allow 50 submodels and 10 would allow 100. Zero components
// take the second branch, so nothing is divided by zero.
int64_t tessel::MostSubmodels(QX_Container& container) {
    const int64_t n = ComponentsOf(container);
    return n > kMaxSubmodelComponents / kMaxRecords ? kMaxSubmodelComponents / n : kMaxRecords;
}

bool tessel::TooManyComponents(QX_Container& container, const char* operation) {
    const int n = ComponentsOf(container);
    if (n <= kMaxComponents) return false;
    const std::string text =
        std::to_string(n) + " components: more than the " + std::to_string(kMaxComponents) + " a model can be sized over";
    RecordError(OperationOf(container, operation).c_str(), text.c_str());
    return true;
}
