/*
 * Reads a file whole within a size bound and parses JSON within a depth bound, turning the
 * failures it catches into a DataError that names the file.
 */
#include "platform/core/DataFile.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/SceneError.h"

namespace {
// The parser's text without its "[json.exception...] parse error" lead: where, then what.
std::string JsonErrorText(const nlohmann::json::exception& e) {
    std::string text = e.what();
    const std::string lead = "parse error at ";
    if (auto at = text.find(lead); at != std::string::npos) text = text.substr(at + lead.size());
    return "not valid JSON at " + text;
}

// Thrown by the parser callback; caught in ParseJson, which knows the file.
struct TooDeep {};
}  // namespace

std::string DataFile::Read(const std::string& path, const std::string& what) {
    const std::string fail = path + ": cannot read the " + what;
    std::error_code ec;
    // With an error code this does not throw: a missing path gives false and fails at the open
    // below.
    if (std::filesystem::is_directory(path, ec)) throw DataError(fail + ": it is a folder");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(fail);
    std::string text;
    try {
        // A device or a growing file is read only up to the bound.
        char chunk[65536];
        // The last read usually falls short and fails, yet gcount() still counts its bytes;
        // without that test the file's tail would be lost.
        while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
            text.append(chunk, static_cast<std::size_t>(in.gcount()));
            // Checked per chunk, so text exceeds the bound by one chunk at most; exactly 16 MB
            // passes.
            if (text.size() > kMaxBytes)
                throw DataError(fail + ": it is larger than " + std::to_string(kMaxBytes >> 20) +
                                " MB");
        }
    } catch (const std::ios_base::failure& e) {
        throw DataError(fail + ": " + e.what());
    }
    return text;
}

nlohmann::json DataFile::ParseJson(const std::string& text, const std::string& file) {
    try {
        return nlohmann::json::parse(text,
                                     [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
                                         // Throwing ends the parse at once; returning false would
                                         // only discard the value and parse on.
                                         if (depth > kMaxDepth) throw TooDeep{};
                                         return true;
                                     });
    } catch (const TooDeep&) {
        throw DataError(file + ": nested deeper than " + std::to_string(kMaxDepth) + " levels");
    } catch (const nlohmann::json::exception& e) {
        throw DataError(file + ": " + JsonErrorText(e));
    }
}
