#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/backend/sdl/RasterCache.h"
#include "platform/render/RenderDevice.h"

class RasterJobs;

/// The textures one SDL renderer draws with, made on first use and kept while they are used:
/// pictures (SVG rasterised per size bucket, so they stay sharp at any size without being
/// rasterised again every frame; PNG once), text labels and the soft particle dot.
class TextureCache {
public:
    /// `assetsDir` is where picture paths and the optional fonts folder are found;
    /// `rasterFolder` keeps rasterised SVG pictures between runs (empty: none kept); `ahead`
    /// (not owned, nullptr: none) holds pictures and labels begun before the renderer
    /// existed, taken from there when they were made for the same assets folder (and the
    /// fonts opened for them, kept here).
    TextureCache(SDL_Renderer* renderer, std::string assetsDir, std::string rasterFolder = {},
                 RasterJobs* ahead = nullptr);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    struct Tex {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        /// Every pixel fully opaque.
        bool opaque = false;
    };
    /// The picture at `path` (relative to the assets folder) for drawing about `pixelWidth`
    /// pixels wide; empty when it cannot be loaded (logged once).
    Tex Picture(const std::string& path, float pixelWidth);
    /// `text` in white at `pixelSize`, wrapped at `wrapWidth` pixels (0: at line breaks only)
    /// and aligned 0 left, 1 centre, 2 right; colour it with a colour mod.
    Tex Label(const std::string& text, int pixelSize, bool bold, int wrapWidth, int align);
    /// A soft round dot for particles without a texture.
    Tex Dot();
    /// Called once per drawn frame: drops textures that were not used for a while.
    void EndFrame();
    /// Frees the pictures uploaded since the last call: once the frame that drew them is on
    /// the screen, so that the first frame does not wait for a large one to be given back.
    void FreeUploaded();
    const std::string& AssetsDir() const { return assetsDir_; }
    /// The pixel width SVG pictures are rasterised at when drawn `pixelWidth` wide.
    static int Bucket(float pixelWidth);
    /// Whether the picture at `path` is an SVG, rasterised per bucket.
    static bool IsSvg(const std::string& path);
    /// The font files labels are set in, regular and bold: the game's own in the fonts folder
    /// of `assetsDir` when it ships some, else the system's DejaVu Sans ("" for none).
    static std::array<std::string, 2> FontFiles(const std::string& assetsDir);
    /// A label's picture as Label makes it (white, ARGB), in `font`; nullptr when it cannot
    /// be made.
    static SDL_Surface* LabelSurface(TTF_Font* font, const LabelUse& use);
    /// Whether every pixel of `s` is fully opaque (one pass over its alpha), so that the
    /// picture hides what it is drawn over. A palette or a colour key counts as not opaque.
    static bool Opaque(SDL_Surface* s);

private:
    struct Entry {
        Tex tex;
        uint64_t lastUsed = 0;
    };
    // How a texture is sampled where it is drawn turned or at another size than its own.
    enum class Sampling { Nearest, Smooth };
    // The texture of `surface` (owned; kept until FreeUploaded), whose opacity is `opaque`
    // when already known.
    Tex Upload(SDL_Surface* surface, Sampling sampling, std::optional<bool> opaque = {});
    TTF_Font* Font(int pixelSize, bool bold);
    const std::vector<char>* FileBytes(const std::string& path);
    // Drops the entries not used for `maxAge` frames; whether it dropped any.
    static bool Free(std::map<std::string, Entry>& entries, uint64_t now, uint64_t maxAge);
    void Remember(const std::string& path, float pixelWidth, Entry& entry);

    SDL_Renderer* renderer_;
    std::string assetsDir_;
    RasterCache rasters_;
    RasterJobs* ahead_;
    std::array<std::string, 2> fontPath_;
    uint64_t frame_ = 0;
    std::map<std::string, Entry> pictures_;
    std::map<std::string, Entry> labels_;
    std::map<std::string, std::vector<char>> files_;
    std::map<std::string, bool> failed_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    Tex dot_;
    // The pictures of the textures made since the last FreeUploaded.
    std::vector<SDL_Surface*> uploaded_;
    // The picture asked for last, and at what width: a frame asks for the same sprite
    // picture many times in a row (a sky of missiles), and its key costs more than a draw.
    std::string lastPath_;
    float lastWidth_ = 0;
    Entry* last_ = nullptr;
};
