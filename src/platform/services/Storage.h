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

/// Why a read gave no bytes.
enum class ReadFailure {
    none,
    /// Nothing at the path (or a folder on the way is missing).
    missing,
    /// The file is there but this user may not read it.
    denied,
    /// A folder stands at the path.
    folder,
    /// Something other than a regular file (a pipe, a device, a socket).
    notRegular,
    /// Larger than the reader takes.
    tooLarge,
    /// The system failed to read it.
    io,
};

/// The bytes of a file, or why there are none.
struct ReadResult {
    /// Present only when the whole file was read.
    std::optional<std::vector<uint8_t>> bytes;
    /// Empty on success; otherwise one line naming the path and the cause.
    std::string error;
    ReadFailure failure = ReadFailure::none;
};

/// The outcome of a change on disk.
struct WriteResult {
    /// Empty on success; otherwise one line naming the path, the step and the cause.
    std::string error;
    /// The step and the cause without the path ("make the temporary file: No space left on
    /// device"): the same for every failure of one kind.
    std::string cause;
    /// The system's error number (errno) of the failure, 0 on success.
    int err = 0;

    explicit operator bool() const { return error.empty(); }
};

/// Largest file ReadWholeFile takes by default, in bytes.
inline constexpr std::size_t kDefaultMaxRead = 16 * 1024 * 1024;

/// Reads the regular file at `path` in full. A missing file, a folder, something other than a
/// regular file (checked before reading, so a pipe does not block), a read error or a file
/// larger than `maxBytes` is an error.
ReadResult ReadWholeFile(const std::string& path, std::size_t maxBytes = kDefaultMaxRead);

/// Replaces the file at `path` with `bytes` so that at every moment, even across a crash or
/// power cut, the path holds either the old content whole or the new content whole. Writes a
/// temporary file in the same folder, flushes it to disk, renames it over `path` and flushes
/// the folder. When `path` is a symbolic link, the file it leads to is replaced and the link
/// stays. Succeeds once the new content is durable. On failure the temporary file is gone and
/// `path` holds the old content, except when only the final folder flush failed (the new
/// content is then in place whole, but may not survive a power cut). The new file is readable
/// and writable by its owner only. A crash during the call may leave a temporary file named
/// "." + file name + ".XXXXXX" beside the target (see RemoveStaleTemporaries).
WriteResult WriteFileAtomic(const std::string& path, std::span<const uint8_t> bytes);

/// Why a write failed, in words for the player's screen ("the disk is full").
std::string PlainCause(const WriteResult& failure);

/// Whether WriteFileAtomic could replace `path` now: makes and removes a temporary file beside
/// it, as a write would.
WriteResult ProbeWritable(const std::string& path);

/// Moves what stands at `path` to `path` + ".bad-" + `stamp` (or, when that is taken, the
/// same with "-2", "-3", ... after it), then removes the oldest of the files moved aside this
/// way beyond the newest `keep` (stamps sort by time). On success `cause` holds the new name.
WriteResult KeepAside(const std::string& path, const std::string& stamp, std::size_t keep);

/// Removes the temporary files that writes of `path` cut short by a crash left beside it;
/// returns how many.
int RemoveStaleTemporaries(const std::string& path);

/// Makes the folder and any missing folders above it, readable and writable by their owner
/// only; folders that exist are left as they are. Fails, saying which part and why, when a
/// part cannot be made or a file stands in its place.
WriteResult MakeFolder(const std::string& folder);

/// The steps where a test can make storage fail as the system would (a root user ignores
/// file permissions, so a denied read or write cannot be produced on disk for every user).
enum class Step {
    /// Opening a file for reading.
    open,
    /// Making a new file (the temporary file of a write or a probe).
    create,
    /// Writing the bytes.
    write,
    /// Renaming a file into place or aside.
    rename,
};
/// From now on every `step` fails with the system error `err`; 0 ends that. For tests only.
void InjectFailure(Step step, int err);

}  // namespace storage
