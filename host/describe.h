// What one type gave the host, for people and for scripts, written to a stream as it is read. Read
// while the object is still alive: the recorder points into it.
#pragma once
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "protocol.h"

namespace host {

// One JSON object; what might throw is called before anything is written.
void WriteDescribeJson(std::ostream& out, const std::string& type, QX_ModelType& model, const Outcome& outcome);
void WriteDescribeText(std::ostream& out, const std::string& type, QX_ModelType& model, const Outcome& outcome);

// The same, whole.
nlohmann::ordered_json DescribeJson(const std::string& type, QX_ModelType& model, const Outcome& outcome);
std::string DescribeText(const std::string& type, QX_ModelType& model, const Outcome& outcome);

}  // namespace host
