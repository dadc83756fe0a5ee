#pragma once
#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>

/// SVG pictures already rasterised, kept in a folder between runs, so that a start draws its
/// first frame without rasterising every picture again. An entry is named by the picture's
/// bytes and the width it was rasterised at, so a changed picture never reads an old entry;
/// an entry that does not read whole is ignored and written again. The folder keeps the
/// entries used last, at most kMaxEntries of them and kMaxBytes in all; a picture larger than
/// that by itself is not kept.
class RasterCache {
public:
    static constexpr int kMaxEntries = 64;
    static constexpr uintmax_t kMaxBytes = uintmax_t{16} << 20;
    /// The largest side an entry may have, in pixels (as large as pictures are rasterised).
    static constexpr int kMaxSide = 4096;

    /// Keeps entries in `folder`, made when first needed; with no folder it keeps nothing.
    explicit RasterCache(std::string folder) : folder_(std::move(folder)) {}

    /// The picture made of `svg` rasterised `width` pixels wide (RGBA, owned by the caller),
    /// or nullptr when none is kept.
    SDL_Surface* Load(std::string_view svg, int width) const;
    /// Keeps `surface` as that picture. Where the folder cannot be written nothing is kept:
    /// the cache only saves time.
    void Store(std::string_view svg, int width, SDL_Surface* surface) const;

private:
    std::string EntryPath(std::string_view svg, int width) const;
    // Drops the entries used least recently until kMaxEntries and kMaxBytes hold.
    void Trim() const;

    std::string folder_;
};
