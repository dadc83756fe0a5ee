#include "platform/backend/sdl/RasterCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <random>
#include <vector>

namespace fs = std::filesystem;

namespace {
// What an entry starts with; the rasteriser's version is part of the entry's name.
constexpr char kMagic[8] = {'C', 'R', 'A', 'S', 'T', 'E', 'R', '2'};
constexpr const char* kExtension = ".rgba";

struct Header {
    char magic[8];
    uint32_t width, height;
    uint64_t sum;  // of the pixels, so damaged pixels are never drawn
};

// A sum of 64-bit words with a multiply per word: fast beside the read of a whole picture,
// and any changed, swapped or shifted byte changes it.
uint64_t PixelSum(const uint8_t* bytes, size_t count) {
    uint64_t sum = 0xcbf29ce484222325u;
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        sum = (sum ^ word) * 0x100000001b3u;
        sum ^= sum >> 29;
    }
    for (; i < count; ++i) sum = (sum ^ bytes[i]) * 0x100000001b3u;
    return sum;
}
}  // namespace

std::string RasterCache::EntryPath(std::string_view svg, int width) const {
    char name[96];
    std::snprintf(name, sizeof name, "%016zx-%d-img%d.%d.%d%s", std::hash<std::string_view>{}(svg),
                  width, SDL_IMAGE_MAJOR_VERSION, SDL_IMAGE_MINOR_VERSION, SDL_IMAGE_PATCHLEVEL,
                  kExtension);
    return (fs::path(folder_) / name).string();
}

SDL_Surface* RasterCache::Load(std::string_view svg, int width) const {
    if (folder_.empty()) return nullptr;
    const std::string path = EntryPath(svg, width);
    std::ifstream in(path, std::ios::binary);
    Header h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return nullptr;
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 ||
        h.width != static_cast<uint32_t>(width) || h.height == 0 || h.height > kMaxSide)
        return nullptr;
    std::error_code ec;
    const uintmax_t rowBytes = uintmax_t{h.width} * 4;
    if (fs::file_size(path, ec) != sizeof h + rowBytes * h.height) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(
        0, static_cast<int>(h.width), static_cast<int>(h.height), 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    // The rows follow each other with no gap: one read takes them all.
    if (static_cast<uintmax_t>(s->pitch) != rowBytes ||
        !in.read(static_cast<char*>(s->pixels),
                 static_cast<std::streamsize>(rowBytes * h.height)) ||
        PixelSum(static_cast<const uint8_t*>(s->pixels), rowBytes * h.height) != h.sum) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    // Used now: the entry is among the last to go.
    fs::last_write_time(path, fs::file_time_type::clock::now(), ec);
    return s;
}

void RasterCache::Store(std::string_view svg, int width, SDL_Surface* surface) const {
    if (folder_.empty() || !surface || surface->w != width || surface->h > kMaxSide) return;
    // A picture larger than the folder's whole allowance is not kept: it would push out all else.
    if (sizeof(Header) +
            uintmax_t{4} * static_cast<uintmax_t>(surface->w) * static_cast<uintmax_t>(surface->h) >
        maxBytes_)
        return;
    SDL_Surface* rgba = surface->format->format == SDL_PIXELFORMAT_RGBA32
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    // Written beside its place and renamed into it, so no reader ever meets half an entry.
    const std::string path = EntryPath(svg, width);
    const std::string part = path + ".part" + std::to_string(std::random_device{}());
    bool written = false;
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        Header h{};
        std::memcpy(h.magic, kMagic, sizeof kMagic);
        h.width = static_cast<uint32_t>(rgba->w);
        h.height = static_cast<uint32_t>(rgba->h);
        // The rows without the gaps a pitch may leave, as they are read back.
        const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
        std::vector<uint8_t> pixels(rowBytes * static_cast<size_t>(rgba->h));
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(pixels.data() + static_cast<size_t>(y) * rowBytes,
                        static_cast<const uint8_t*>(rgba->pixels) +
                            static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch),
                        rowBytes);
        h.sum = PixelSum(pixels.data(), pixels.size());
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(pixels.data()),
                  static_cast<std::streamsize>(pixels.size()));
        out.close();
        written = static_cast<bool>(out);
    }
    if (rgba != surface) SDL_FreeSurface(rgba);
    if (written) fs::rename(part, path, ec);
    if (!written || ec)
        fs::remove(part, ec);
    else
        Trim();
}

void RasterCache::Trim() const {
    // Pictures made ahead are kept from worker threads beside the main one: one trim at a time.
    static std::mutex trimming;
    std::lock_guard lock(trimming);
    struct Kept {
        fs::file_time_type used;
        uintmax_t bytes;
        fs::path path;
    };
    std::error_code ec;
    std::vector<Kept> entries;
    uintmax_t total = 0;
    const auto now = fs::file_time_type::clock::now();
    for (const auto& e : fs::directory_iterator(folder_, ec)) {
        const auto written = e.last_write_time(ec);
        if (e.path().extension() == kExtension) {
            const uintmax_t bytes = e.file_size(ec);
            entries.push_back({written, ec ? 0 : bytes, e.path()});
            total += entries.back().bytes;
        } else if (e.path().filename().string().find(".part") != std::string::npos &&
                   now - written > std::chrono::minutes(1)) {
            fs::remove(e.path(), ec);  // left by a run that stopped while writing
        }
    }
    if (entries.size() <= static_cast<size_t>(kMaxEntries) && total <= maxBytes_) return;
    // The entries used longest ago go first.
    std::sort(entries.begin(), entries.end(),
              [](const Kept& a, const Kept& b) { return a.used < b.used; });
    size_t left = entries.size();
    for (const Kept& e : entries) {
        if (left <= static_cast<size_t>(kMaxEntries) && total <= maxBytes_) break;
        fs::remove(e.path, ec);
        total -= e.bytes;
        --left;
    }
}
