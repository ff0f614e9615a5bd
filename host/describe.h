// What one type gave the host, for people and for scripts, written to a stream as it is read. Read
// while the object is still alive: the recorder points into it.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "protocol.h"

namespace host {

// One JSON object; what might throw is called before anything is written. With the tree the type
// was written with (WriteSubmodelEquations), the groups, equations and conditions of every model of
// it, a submodel's with its path as `model` (in the text, a section per submodel).
void WriteDescribeJson(std::ostream& out, const std::string& type, QX_ModelType& model, const Outcome& outcome,
                       const std::vector<TreeModel>* tree = nullptr);
void WriteDescribeText(std::ostream& out, const std::string& type, QX_ModelType& model, const Outcome& outcome,
                       const std::vector<TreeModel>* tree = nullptr);

// The same, whole.
nlohmann::ordered_json DescribeJson(const std::string& type, QX_ModelType& model, const Outcome& outcome);
std::string DescribeText(const std::string& type, QX_ModelType& model, const Outcome& outcome);

}  // namespace host
