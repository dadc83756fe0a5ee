/*
 * Reads, replaces, sets aside and clears up whole files through POSIX calls, turning each system
 * error into a result value. A write resolves links, makes a temporary file beside the real
 * target, fills, flushes and closes it, renames it into place and then flushes the folder. The
 * small helpers report failure as the system does, with errno set, so a caller must pick errno up
 * before its next call. The probe and the stale-file removal share the write's link and naming
 * helpers, so those must change together. The only state kept between calls is the table of
 * injected errors.
 */
#include "platform/services/Storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace storage {
namespace {

namespace fs = std::filesystem;

// Indexed by the number of a Step, so a new enumerator needs a new slot here; 0 means no failure
// is injected.
std::array<std::atomic<int>, 4> injected{};

// The injected error for `step`, or 0.
int Injected(Step step) {
    return injected[static_cast<std::size_t>(step)].load();
}

std::string Failure(const std::string& path, const char* step, int err) {
    return path + ": " + step + ": " + std::strerror(err);
}

// For path "a/b", step "write" and ENOSPC, error is "a/b: write: No space left on device" and
// cause is the same without "a/b: ".
WriteResult Failed(const std::string& path, const char* step, int err) {
    return {Failure(path, step, err), std::string(step) + ": " + std::strerror(err), err};
}

// ENOTDIR means a part of the path above the file is not a folder, so nothing can exist there
// either.
ReadFailure Classify(int err) {
    switch (err) {
        case ENOENT:
        case ENOTDIR:
            return ReadFailure::missing;
        case EACCES:
        case EPERM:
            return ReadFailure::denied;
        default:
            return ReadFailure::io;
    }
}

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    if (const int err = Injected(Step::write)) {
        errno = err;
        return false;
    }
    std::size_t done = 0;
    // One write may take fewer bytes than asked: of 10000 bytes with 4096 taken, the next call
    // offers the remaining 5904. An interrupted call took nothing and is repeated. Empty input
    // skips the loop and succeeds.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename itself durable. File systems that cannot flush a folder say EINVAL;
// there is nothing more to do on those.
bool SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return ok;
}

// The file a path leads to through symbolic links (a link whose target is missing leads to
// where the target would be).
fs::path FollowLinks(const fs::path& path) {
    fs::path at = path;
    // The cap ends the walk when links point at each other in a circle.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(at, ec)) break;
        const fs::path target = fs::read_symlink(at, ec);
        if (ec) break;
        // A relative target counts from the link's own folder: /data/save leading to ../disk/save
        // gives /data/../disk/save.
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    return at;
}

// A bare file name has an empty parent; without the "." here, joining "/" and a name to it would
// point at the root folder.
std::string FolderOf(const fs::path& file) {
    return file.parent_path().empty() ? std::string(".") : file.parent_path().string();
}

std::string TemporaryPrefix(const fs::path& file) {
    // Appended in steps: g++ 12 warns falsely (-Wrestrict) about "." + name + ".".
    std::string prefix = ".";
    prefix += file.filename().string();
    prefix += '.';
    return prefix;
}

// Makes the temporary file beside `target`; its descriptor, or -1 with errno set.
int MakeTemporary(const fs::path& target, std::string& temp) {
    // The same folder means the same file system, which rename needs in order to replace the
    // target in one step.
    temp = FolderOf(target) + "/" + TemporaryPrefix(target) + "XXXXXX";
    if (const int err = Injected(Step::create)) {
        errno = err;
        return -1;
    }
    // The six X are overwritten in place, so afterwards `temp` holds the real name that the caller
    // renames or unlinks.
    return ::mkostemp(temp.data(), O_CLOEXEC);
}

int Rename(const std::string& from, const std::string& to) {
    if (const int err = Injected(Step::rename)) {
        errno = err;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
}

}  // namespace

void InjectFailure(Step step, int err) {
    injected[static_cast<std::size_t>(step)] = err;
}

ReadResult ReadWholeFile(const std::string& path, std::size_t maxBytes) {
    if (const int err = Injected(Step::open))
        return {std::nullopt, Failure(path, "open", err), Classify(err)};
    // Non-blocking, so that a pipe at the path opens at once and is refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int err = errno;
        return {std::nullopt, Failure(path, "open", err), Classify(err)};
    }
    // From here every outcome falls through to the single close at the end, so a new branch must
    // not return early.
    ReadResult result;
    struct stat info {};
    // Asks about the open descriptor, not the path, so the file checked is the file read even if
    // the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0) {
        result.error = Failure(path, "stat", errno);
        result.failure = ReadFailure::io;
    } else if (S_ISDIR(info.st_mode)) {
        result.error = path + ": a folder, not a file";
        result.failure = ReadFailure::folder;
    } else if (!S_ISREG(info.st_mode)) {
        result.error = path + ": not a regular file";
        result.failure = ReadFailure::notRegular;
    } else if (static_cast<uint64_t>(info.st_size) > maxBytes) {
        result.error = path + ": larger than " + std::to_string(maxBytes) + " bytes";
        result.failure = ReadFailure::tooLarge;
    } else {
        // Read to the end rather than trusting the size: the file may change meanwhile.
        std::vector<uint8_t> bytes;
        bytes.reserve(static_cast<std::size_t>(info.st_size));
        uint8_t chunk[4096];
        for (;;) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                result.error = Failure(path, "read", errno);
                result.failure = ReadFailure::io;
                break;
            }
            if (n == 0) {
                // Set only at the end of the file, so a read that fails midway hands out no
                // partial content.
                result.bytes = std::move(bytes);
                break;
            }
            // Catches a file that grew after the size check: with a limit of 10, 8 bytes held and
            // 4 more read make 12 and are refused, while exactly 10 pass.
            if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
                result.error = path + ": larger than " + std::to_string(maxBytes) + " bytes";
                result.failure = ReadFailure::tooLarge;
                break;
            }
            bytes.insert(bytes.end(), chunk, chunk + n);
        }
    }
    ::close(fd);
    return result;
}

WriteResult WriteFileAtomic(const std::string& path, std::span<const uint8_t> bytes) {
    try {
        const fs::path target = FollowLinks(path);
        std::string temp;
        const int fd = MakeTemporary(target, temp);
        if (fd < 0) return Failed(path, "make the temporary file", errno);
        // `err` and `step` keep the first failure, because the close and unlink below may change
        // errno.
        int err = 0;
        const char* step = "write";
        if (!WriteAll(fd, bytes)) {
            err = errno;
        } else if (::fsync(fd) != 0) {
            // The flush must come before the rename; otherwise a power cut could leave the new
            // name on content that never reached the disk.
            err = errno, step = "flush";
        }
        if (::close(fd) != 0 && err == 0) err = errno, step = "close";
        if (err == 0 && Rename(temp, target.string()) != 0) err = errno, step = "rename into place";
        if (err != 0) {
            ::unlink(temp.c_str());
            return Failed(path, step, err);
        }
        // The temporary name is gone after the rename, so there is nothing to unlink on this
        // failure.
        if (!SyncFolder(FolderOf(target))) return Failed(path, "flush the folder", errno);
        return {};
    } catch (...) {
        // Only the path strings allocate; running out of memory there is a failed write.
        return {path + ": out of memory", "out of memory", ENOMEM};
    }
}

// Chosen by `err` alone, whichever step failed; a used-up quota (EDQUOT) is told as a full disk.
std::string PlainCause(const WriteResult& failure) {
    switch (failure.err) {
        case ENOSPC:
        case EDQUOT:
            return "the disk is full";
        case EACCES:
        case EPERM:
        case EROFS:
            return "its folder can't be written to";
        case EISDIR:
            return "a folder stands in its place";
        case ENOENT:
        case ENOTDIR:
            return "its folder is missing";
        default:
            return std::strerror(failure.err);
    }
}

// Tries creation only; success does not promise room for the bytes of a later write.
WriteResult ProbeWritable(const std::string& path) {
    try {
        std::string temp;
        const int fd = MakeTemporary(FollowLinks(path), temp);
        if (fd < 0) return Failed(path, "make the temporary file", errno);
        ::close(fd);
        ::unlink(temp.c_str());
        return {};
    } catch (...) {
        return {path + ": out of memory", "out of memory", ENOMEM};
    }
}

WriteResult KeepAside(const std::string& path, const std::string& stamp, std::size_t keep) {
    try {
        const fs::path file(path);
        const std::string base = path + ".bad-" + stamp;
        std::string aside = base;
        struct stat info {};
        // lstat also sees a dangling link as a taken name, so the rename does not replace one.
        for (int n = 2; ::lstat(aside.c_str(), &info) == 0; ++n)
            aside = base + "-" + std::to_string(n);
        // Returning here leaves the older files alone when nothing was moved.
        if (Rename(path, aside) != 0) return Failed(path, "move aside", errno);

        // The files moved aside sort by their time stamps; the oldest go first.
        const std::string mark = file.filename().string() + ".bad-";
        std::vector<fs::path> kept;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(FolderOf(file), ec))
            if (entry.path().filename().string().rfind(mark, 0) == 0) kept.push_back(entry.path());
        std::sort(kept.begin(), kept.end());
        // With 5 files and `keep` 3, indexes 0 and 1 go. Adding to `i` rather than subtracting
        // from the size avoids unsigned wrap-around when fewer than `keep` exist.
        for (std::size_t i = 0; i + keep < kept.size(); ++i) fs::remove(kept[i], ec);
        return {{}, fs::path(aside).filename().string(), 0};
    } catch (...) {
        return {path + ": out of memory", "out of memory", ENOMEM};
    }
}

// Must not run during a write of the same path, whose live temporary file matches too.
int RemoveStaleTemporaries(const std::string& path) {
    try {
        const fs::path target = FollowLinks(path);
        const std::string prefix = TemporaryPrefix(target);
        int removed = 0;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(FolderOf(target), ec)) {
            const std::string name = entry.path().filename().string();
            // Six is the length of the random ending. For "save", ".save.aB3dE9" matches, but
            // ".save.old.aB3dE9", a temporary of "save.old", is too long.
            if (name.size() != prefix.size() + 6 || name.rfind(prefix, 0) != 0) continue;
            // is_regular_file follows links, so links need their own test.
            if (!entry.is_regular_file(ec) || entry.is_symlink(ec)) continue;
            if (fs::remove(entry.path(), ec)) ++removed;
        }
        return removed;
    } catch (...) {
        return 0;
    }
}

WriteResult MakeFolder(const std::string& folder) {
    WriteResult r;
    auto fail = [&](const fs::path& at, const std::string& why, int err) {
        // Names the failing part only when it is not the folder asked for.
        r.cause = at == fs::path(folder) ? why : at.string() + ": " + why;
        r.error = folder + ": cannot create the folder: " + r.cause;
        r.err = err;
        return r;
    };
    try {
        fs::path at;
        // "a/b/c" tries a, a/b, then a/b/c. Trying mkdir before looking lets another program make
        // the same folder at the same time.
        for (const fs::path& part : fs::path(folder)) {
            at /= part;
            if (::mkdir(at.c_str(), 0700) == 0) continue;
            const int err = errno;
            // A folder there already, or a link to one, is fine, whatever mkdir said of it: the
            // browser's file system answers EINVAL, not EEXIST, for its root.
            std::error_code ec;
            if (fs::is_directory(at, ec)) continue;
            if (err != EEXIST) return fail(at, std::strerror(err), err);
            return fail(at, "a file stands in its place", ENOTDIR);
        }
        return r;
    } catch (const std::exception& e) {
        // An exception carries no errno, so `err` stays 0 and the error text alone marks the
        // failure.
        return fail(fs::path(folder), e.what(), 0);
    }
}

}  // namespace storage
