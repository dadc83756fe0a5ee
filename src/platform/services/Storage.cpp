#include "platform/services/Storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace storage {
namespace {

std::string Failure(const std::string& path, const char* step, int err) {
    return path + ": " + step + ": " + std::strerror(err);
}

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    std::size_t done = 0;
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

}  // namespace

ReadResult ReadWholeFile(const std::string& path, std::size_t maxBytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {std::nullopt, Failure(path, "open", errno)};
    ReadResult result;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        result.error = Failure(path, "stat", errno);
    } else if (!S_ISREG(info.st_mode)) {
        result.error = path + ": not a regular file";
    } else if (static_cast<uint64_t>(info.st_size) > maxBytes) {
        result.error = path + ": larger than " + std::to_string(maxBytes) + " bytes";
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
                break;
            }
            if (n == 0) {
                result.bytes = std::move(bytes);
                break;
            }
            if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
                result.error = path + ": larger than " + std::to_string(maxBytes) + " bytes";
                break;
            }
            bytes.insert(bytes.end(), chunk, chunk + n);
        }
    }
    ::close(fd);
    return result;
}

bool WriteFileAtomic(const std::string& path, std::span<const uint8_t> bytes) {
    try {
        const std::filesystem::path target(path);
        const std::filesystem::path parent = target.parent_path();
        const std::string folder = parent.empty() ? std::string(".") : parent.string();
        std::string temp = folder + "/." + target.filename().string() + ".XXXXXX";

        const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0) return false;
        bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
        ok = (::close(fd) == 0) && ok;
        ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
        if (!ok) {
            ::unlink(temp.c_str());
            return false;
        }
        return SyncFolder(folder);
    } catch (...) {
        // Only the path strings allocate; running out of memory there is a failed write.
        return false;
    }
}

}  // namespace storage
