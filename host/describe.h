// What one type gave the host, for people and for scripts. Read while the object is still alive: the
// recorder points into it.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "protocol.h"

namespace host {

nlohmann::ordered_json DescribeJson(const std::string& type, QX_ModelType& model, const Outcome& outcome);
std::string DescribeText(const std::string& type, QX_ModelType& model, const Outcome& outcome);

}  // namespace host
