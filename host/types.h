// What a variable or parameter type answers the host for its defaults, which class each answer
// comes from, and what the host took from them.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "exports.h"
#include "loader.h"

namespace host {

struct TypeDefaults {
    struct Answer {
        std::string name;                              // value, lower, upper, quantity, unit, ...
        nlohmann::ordered_json value;                  // null when the type has no default
        std::string from;                              // the class that gives it
        std::optional<nlohmann::ordered_json> host;    // what the host took; none when it keeps no copy
    };
    std::string type;
    std::string kind;                     // "real variable", "real parameter", ...
    std::vector<std::string> bases;       // nearest first, the host class last
    std::vector<Answer> answers;
};

// Builds the type, and each generated class between it and its host class, as the host builds a
// member, and reads their answers. Throws Failure for a name that is no variable or parameter type.
TypeDefaults ReadTypeDefaults(const Library& library, const Exports& exports, const std::string& type);

nlohmann::ordered_json TypeDefaultsJson(const TypeDefaults& defaults);
std::string TypeDefaultsText(const TypeDefaults& defaults);

}  // namespace host
