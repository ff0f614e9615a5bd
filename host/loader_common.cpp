// What every system's loader shares: the lists read from the library's export table.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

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

LibraryImage::LibraryImage(const std::string& path, const char* format) : m_path(path), m_format(format) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) throw LoadError("cannot read library " + path + ": is a folder");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LoadError("cannot read library " + path + ": " + std::strerror(errno));
    // In one read: byte by byte, an unoptimised build takes seconds over a large library.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0 || !in) throw LoadError("cannot read library " + path + ": cannot tell its size");
    try {
        m_bytes.resize(size_t(size));
    } catch (const std::exception& e) {
        throw LoadError("cannot read library " + path + ": " + e.what());
    }
    if (!in.read(m_bytes.data(), size) || in.gcount() != size) throw LoadError("cannot read library " + path);
}

std::string LibraryImage::Text(uint64_t offset, uint64_t limit) const {
    limit = std::min<uint64_t>(limit, m_bytes.size());
    if (offset >= limit) Bad("name outside its table");
    const char* begin = m_bytes.data() + offset;
    const char* end = static_cast<const char*>(std::memchr(begin, 0, limit - offset));
    if (!end) Bad("unterminated name");
    return std::string(begin, end);
}

void LibraryImage::CheckRange(uint64_t offset, uint64_t size, const char* why) const {
    if (offset > m_bytes.size() || m_bytes.size() - offset < size) Bad(why);
}

void LibraryImage::Bad(const std::string& why) const {
    throw LoadError(m_path + ": not a usable " + m_format + " library (" + why + ")");
}

}  // namespace host
