#pragma once
#include <string>

/// A hold on a data folder that tells a second copy of the game away from it: two windows
/// writing one save would each keep only their own stars, and a run played without a window
/// (tests, demos, the pilots) would overwrite a player's progress under a window's feet. A
/// window's hold is sole; holds of runs without a window share the folder with each other.
/// The system lets go when the program ends, a crash too.
class FolderLock {
public:
    enum class Kind { sole, shared };

    FolderLock() = default;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    ~FolderLock();

    /// Takes the hold of `kind` on `folder` through its file "contrail.lock". False only when
    /// another copy holds it in a way that excludes this one; where the lock file cannot be
    /// made or locked (a read-only folder) there is nothing to guard, and it is true.
    bool Take(const std::string& folder, Kind kind);

    /// The lock file's name inside the folder.
    static constexpr const char* kFileName = "contrail.lock";

private:
    int fd_ = -1;
};
