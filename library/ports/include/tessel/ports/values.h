// Reading a component-list option (or any host value) as one number or text: the first member of a
// set, else a text or an integer value; 0, 0.0 or the empty text for anything else.
#pragma once
#include <cstdint>

#include "tessel/export.h"
#include "tessel/base/errors.h"
#include "tessel/frame/limits.h"
#include "ztvexp.h"

// A text reads through its longest decimal prefix; one outside the int range reads as the nearest
// end of that range.
TESSEL_API int ValueAsInt(const KWValue& value);
TESSEL_API double ValueAsReal(const KWValue& value);
// An integer reads as its decimal text, valid until the thread's next IntToText.
TESSEL_API const char* ValueAsText(const KWValue& value);

namespace tessel::ports {

// Statuses of the types' own refusals.
enum Status : int32_t {
    kUnresolvedReference = tessel::kUnresolvedReference,   // a reference unlinked, or an element its target lacks
    kCountOutOfRange = tessel::kCountOutOfRange,   // a count read from an option or parameter is negative or too large
    // the options call for a submodel its array does not hold yet
    kMissingSubmodel = tessel::contract::Code(tessel::contract::Status::MissingSubmodel),
    // a parameter outside the range where what is derived from it means something
    kValueOutOfRange = tessel::contract::Code(tessel::contract::Status::ValueOutOfRange),
};

// The library's one bound on counts (tessel/frame/limits.h).
using tessel::CountInRange;
using tessel::kMaxCount;

}  // namespace tessel::ports
