// What every system's loader shares: the lists read from the library's export table.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "loader.h"

namespace host {

namespace {
const std::string kFactorySuffix = "Factory";

void SortUnique(std::vector<std::string>& names) {
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
}
}  // namespace

std::vector<std::string> ListFactoryTypes(const std::string& path) {
    std::vector<std::string> types;
    for (const std::string& name : ReadExportTable(path, true))
        if (name.size() > kFactorySuffix.size() && name.ends_with(kFactorySuffix))
            types.push_back(name.substr(0, name.size() - kFactorySuffix.size()));
    SortUnique(types);
    return types;
}

std::vector<std::string> ListExports(const std::string& path) {
    std::vector<std::string> names = ReadExportTable(path, false);
    SortUnique(names);
    return names;
}

std::vector<char> ReadLibraryFile(const std::string& path) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) throw LoadError("cannot read library " + path + ": is a folder");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LoadError("cannot read library " + path + ": " + std::strerror(errno));
    std::vector<char> bytes;
    try {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception& e) {
        throw LoadError("cannot read library " + path + ": " + e.what());
    }
    if (in.bad()) throw LoadError("cannot read library " + path);
    return bytes;
}

}  // namespace host
