#pragma once
#include <string>

/// A file-backed asset (sprite, sound clip, texture), loaded once per path and shared.
/// The engine's resources own every asset for the life of the program.
struct Asset {
    explicit Asset(std::string assetPath) : path(std::move(assetPath)) {}
    virtual ~Asset() = default;
    /// Path relative to the assets folder, as the data names it.
    std::string path;
};

/// A data record shipped with the game's resources and loaded by name.
class DataAsset {
public:
    virtual ~DataAsset() = default;
    /// The file the record was read from, as messages about its values name it.
    std::string file;
};
