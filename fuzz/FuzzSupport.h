#pragma once
// What the fuzz targets share: a scratch folder for the files a target writes, removed at
// exit, and the game's own assets.
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fuzz {

/// A folder of the process's own, made at first use and removed when the process exits.
inline const std::filesystem::path& Scratch() {
    static const std::filesystem::path dir = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "contrail-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(Scratch(), ec);
        });
        return std::filesystem::path(pattern);
    }();
    return dir;
}

/// The game's assets folder in the source tree.
inline std::filesystem::path Assets() {
    return CONTRAIL_SOURCE_ASSETS;
}

}  // namespace fuzz
