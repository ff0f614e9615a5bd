#include "tessel/frame/arrays.h"

namespace tessel::frame {
void ReportMissingElement(const QX_Containable& array, const std::string& keys) {
    throw MissingElement("array " + std::string(array.Name()) + " has no element (" + keys + ")");
}
}  // namespace tessel::frame
