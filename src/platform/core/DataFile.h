#pragma once
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>

/// Reads the game's outside data files (scene files, data records, input scripts) with bounds,
/// so that a hostile or mistaken file (a device, a folder, a huge or deeply nested file)
/// stops with a DataError naming it instead of exhausting memory or the stack.
class DataFile {
public:
    /// Largest data file read, in bytes.
    static constexpr std::size_t kMaxBytes = 16u << 20;
    /// Deepest nesting of JSON arrays and objects accepted.
    static constexpr int kMaxDepth = 100;

    /// The whole file at `path`. Raises DataError "PATH: cannot read the WHAT" (with the
    /// reason) when it is missing, a folder, unreadable or larger than kMaxBytes.
    static std::string Read(const std::string& path, const std::string& what);

    /// Parses JSON `text` read from `file`. Raises DataError "FILE: not valid JSON at line L,
    /// column C: ..." or "FILE: nested deeper than 100 levels".
    static nlohmann::json ParseJson(const std::string& text, const std::string& file);
};
