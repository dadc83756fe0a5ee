#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

/// Whole-file access to the app's persistent data. Calls block, report failure by their
/// result and never throw; any thread may call them, but writes to one path must not race.
namespace storage {

/// The bytes of a file, or why there are none.
struct ReadResult {
    /// Present only when the whole file was read.
    std::optional<std::vector<uint8_t>> bytes;
    /// Empty on success; otherwise one line naming the path and the cause.
    std::string error;
};

/// Largest file ReadWholeFile takes by default, in bytes.
inline constexpr std::size_t kDefaultMaxRead = 16 * 1024 * 1024;

/// Reads the regular file at `path` in full. A missing file, a directory, a read error or a
/// file larger than `maxBytes` is an error.
ReadResult ReadWholeFile(const std::string& path, std::size_t maxBytes = kDefaultMaxRead);

/// Replaces the file at `path` with `bytes` so that at every moment, even across a crash or
/// power cut, the path holds either the old content whole or the new content whole. Writes a
/// temporary file in the same folder, flushes it to disk, renames it over `path` and flushes
/// the folder. Returns true once the new content is durable. On false the temporary file is
/// gone and `path` holds the old content, except when only the final folder flush failed (the
/// new content is then in place whole, but may not survive a power cut). The new file is
/// readable and writable by its owner only. A crash during the call may leave a temporary file
/// named "." + file name + ".XXXXXX" beside the target.
bool WriteFileAtomic(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace storage
