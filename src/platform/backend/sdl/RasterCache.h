#pragma once
#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>

/// SVG pictures already rasterised, kept in a folder between runs, so that a start draws its
/// first frame without rasterising every picture again. An entry is named by the picture's
/// bytes and the width it was rasterised at, so a changed picture never reads an old entry;
/// an entry that does not read whole is ignored and written again. The folder keeps the
/// entries used last, at most kMaxEntries of them and a number of bytes in all (kMaxBytes
/// unless told); a picture larger than that by itself is not kept. Loads and stores may run
/// on several threads at once.
class RasterCache {
public:
    static constexpr int kMaxEntries = 64;
    /// Room for all a session draws where the game is 1011 to 1263 pixels wide (a phone's
    /// 1080 x 1920, a fullscreen window on a 4K screen): 36 MB, 28 MB of it for the first frame.
    static constexpr uintmax_t kMaxBytes = uintmax_t{64} << 20;
    /// The largest side an entry may have, in pixels (as large as pictures are rasterised).
    static constexpr int kMaxSide = 4096;

    /// Keeps entries in `folder`, made when first needed, up to `maxBytes` in all; with no
    /// folder it keeps nothing.
    explicit RasterCache(std::string folder, uintmax_t maxBytes = kMaxBytes)
        : folder_(std::move(folder)), maxBytes_(maxBytes) {}

    /// The picture made of `svg` rasterised `width` pixels wide (RGBA, owned by the caller),
    /// or nullptr when none is kept.
    SDL_Surface* Load(std::string_view svg, int width) const;
    /// Keeps `surface` as that picture. Where the folder cannot be written nothing is kept:
    /// the cache only saves time.
    void Store(std::string_view svg, int width, SDL_Surface* surface) const;

private:
    std::string EntryPath(std::string_view svg, int width) const;
    // Drops the entries used least recently until kMaxEntries and the byte limit hold.
    void Trim() const;

    std::string folder_;
    uintmax_t maxBytes_;
};
