#include "platform/backend/sdl/TextureCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <utility>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/backend/sdl/RasterJobs.h"
#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace {
bool EndsWith(const std::string& s, const char* tail) {
    size_t n = std::char_traits<char>::length(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// SDL_ttf (2.20) wraps a text with line breaks in one pass, and a line it cuts by width just
// before a break (a long file path that fills its line) leaves an empty line after it. Each
// paragraph is wrapped alone here, and their lines stand where that one pass puts its lines.
SDL_Surface* WrappedByParagraph(TTF_Font* font, const std::string& text, SDL_Color color,
                                int wrap) {
    std::vector<std::string> paragraphs;
    for (size_t from = 0;;) {
        const size_t end = text.find('\n', from);
        paragraphs.push_back(text.substr(from, end == std::string::npos ? end : end - from));
        if (end == std::string::npos) break;
        from = end + 1;
    }
    // A break at the very end starts no line of its own.
    if (paragraphs.size() > 1 && paragraphs.back().empty()) paragraphs.pop_back();
    int w = 0, h = 0;
    if (paragraphs.size() < 2 || wrap <= 0 || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0)
        return TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), color, static_cast<Uint32>(wrap));
    const int skip = TTF_FontLineSkip(font);
    std::vector<std::pair<SDL_Surface*, int>> made;  // each paragraph's lines, and their count
    int lines = 0;
    for (const std::string& paragraph : paragraphs) {
        SDL_Surface* part = nullptr;
        int partLines = 1, partH = 0;
        if (!paragraph.empty() && TTF_SizeUTF8(font, paragraph.c_str(), &w, &partH) == 0) {
            part = TTF_RenderUTF8_Blended_Wrapped(font, paragraph.c_str(), color,
                                                  static_cast<Uint32>(wrap));
            if (part) partLines = (part->h - std::max(partH, skip)) / skip + 1;
        }
        made.emplace_back(part, lines);
        lines += partLines;
    }
    SDL_Surface* all = SDL_CreateRGBSurfaceWithFormat(
        0, wrap, std::max(h, skip) + skip * (lines - 1), 32, SDL_PIXELFORMAT_ARGB8888);
    if (all) SDL_FillRect(all, nullptr, SDL_MapRGBA(all->format, color.r, color.g, color.b, 0));
    for (auto [part, firstLine] : made) {
        if (!part) continue;
        // The same colour throughout: where two paragraphs' pictures meet (a low stroke of one
        // line over the next), the more opaque pixel stays, as in one picture.
        for (int y = 0; all && y < part->h && firstLine * skip + y < all->h; ++y) {
            const auto* from = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(part->pixels) + static_cast<size_t>(y) * part->pitch);
            auto* to =
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(all->pixels) +
                                          static_cast<size_t>(firstLine * skip + y) * all->pitch);
            for (int x = 0; x < std::min(part->w, all->w); ++x)
                if ((from[x] >> 24) > (to[x] >> 24)) to[x] = from[x];
        }
        SDL_FreeSurface(part);
    }
    return all;
}

}  // namespace

bool TextureCache::Opaque(SDL_Surface* s) {
    const SDL_PixelFormat* f = s->format;
    if (SDL_ISPIXELFORMAT_INDEXED(f->format) || SDL_HasColorKey(s) || SDL_MUSTLOCK(s)) return false;
    if (!f->Amask) return true;
    if (f->BytesPerPixel != 4) return false;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                          static_cast<size_t>(y) * s->pitch);
        Uint32 all = f->Amask;
        for (int x = 0; x < s->w; ++x) all &= row[x];
        if (all != f->Amask) return false;
    }
    return true;
}

TextureCache::Tex TextureCache::Upload(SDL_Surface* surface, Sampling sampling,
                                       std::optional<bool> opaque) {
    Tex t;
    if (!surface) return t;
    t.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    t.w = surface->w;
    t.h = surface->h;
    t.opaque = opaque ? *opaque : Opaque(surface);
    // Given back once the frame is shown: a picture of megabytes takes a while to unmap.
    uploaded_.push_back(surface);
    if (!t.texture) return t;
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    // Pictures are drawn turned and a little smaller than rasterised: sampled nearest, their
    // edges would step and their lines break. Labels are drawn at their own size and stay
    // crisp as they are.
    if (sampling == Sampling::Smooth) SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
    return t;
}

void TextureCache::FreeUploaded() {
    for (SDL_Surface* s : uploaded_) SDL_FreeSurface(s);
    uploaded_.clear();
}

TextureCache::TextureCache(SDL_Renderer* renderer, std::string assetsDir, std::string rasterFolder,
                           RasterJobs* ahead)
    : renderer_(renderer),
      assetsDir_(std::move(assetsDir)),
      rasters_(std::move(rasterFolder)),
      ahead_(ahead && ahead->AssetsDir() == assetsDir_ ? ahead : nullptr),
      fontPath_(FontFiles(assetsDir_)) {
    if (!TTF_WasInit()) TTF_Init();
    if (ahead_) fonts_ = ahead_->TakeFonts();
}

std::array<std::string, 2> TextureCache::FontFiles(const std::string& assetsDir) {
    std::array<std::string, 2> files;
    std::error_code ec;
    fs::path own = fs::path(assetsDir) / "fonts";
    if (fs::is_directory(own, ec)) {
        std::vector<fs::path> fonts;
        for (auto& e : fs::directory_iterator(own, ec))
            if (e.path().extension() == ".ttf") fonts.push_back(e.path());
        std::sort(fonts.begin(), fonts.end());
        for (auto& f : fonts) {
            int bold = f.filename().string().find("Bold") != std::string::npos ? 1 : 0;
            if (files[bold].empty()) files[bold] = f.string();
        }
    }
    const char* dejavu[2] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                             "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
    for (int i = 0; i < 2; ++i)
        if (files[i].empty() && fs::exists(dejavu[i], ec)) files[i] = dejavu[i];
    if (files[1].empty()) files[1] = files[0];
    if (files[0].empty()) files[0] = files[1];
    return files;
}

TextureCache::~TextureCache() {
    for (auto* entries : {&pictures_, &labels_})
        for (auto& [key, e] : *entries)
            if (e.tex.texture) SDL_DestroyTexture(e.tex.texture);
    if (dot_.texture) SDL_DestroyTexture(dot_.texture);
    FreeUploaded();
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
}

bool TextureCache::IsSvg(const std::string& path) {
    return EndsWith(path, ".svg");
}

int TextureCache::Bucket(float pixelWidth) {
    // Steps of a quarter: a picture is rasterised at most 25% larger than it is drawn.
    float w = std::clamp(pixelWidth, 4.0f, 4096.0f);
    int step = static_cast<int>(std::ceil(std::log(w) / std::log(1.25f) - 1e-4f));
    return std::min(4096, static_cast<int>(std::ceil(std::pow(1.25f, static_cast<float>(step)))));
}

const std::vector<char>* TextureCache::FileBytes(const std::string& path) {
    auto it = files_.find(path);
    if (it != files_.end()) return &it->second;
    std::ifstream in(fs::path(assetsDir_) / path, std::ios::binary);
    if (!in) return nullptr;
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return &files_.emplace(path, std::move(bytes)).first->second;
}

TextureCache::Tex TextureCache::Picture(const std::string& path, float pixelWidth) {
    if (last_ && pixelWidth == lastWidth_ && path == lastPath_) {
        last_->lastUsed = frame_;
        return last_->tex;
    }
    const bool svg = IsSvg(path);
    const int bucket = svg ? Bucket(pixelWidth) : 0;
    std::string key = path + "#" + std::to_string(bucket);
    if (auto it = pictures_.find(key); it != pictures_.end()) {
        it->second.lastUsed = frame_;
        Remember(path, pixelWidth, it->second);
        return it->second.tex;
    }
    if (failed_.count(path)) return {};
    Tex t;
    // Made ahead: the same picture as below, begun on a worker while the window opened.
    std::optional<RasterJobs::Made> made;
    if (svg && ahead_) made = ahead_->Take(path, bucket);
    if (made && !made->bytes.empty()) files_.try_emplace(path, std::move(made->bytes));
    if (made && made->surface) {
        t = Upload(made->surface, Sampling::Smooth, made->opaque);
    } else if (const std::vector<char>* bytes = FileBytes(path)) {
        // An empty file gives no stream at all (SDL refuses a zero-length buffer).
        const std::string_view source(bytes->data(), bytes->size());
        SDL_Surface* surface = svg ? rasters_.Load(source, bucket) : nullptr;
        if (surface) {
            t = Upload(surface, Sampling::Smooth);
        } else if (SDL_RWops* rw =
                       SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()))) {
            surface = svg ? IMG_LoadSizedSVG_RW(rw, bucket, 0) : IMG_Load_RW(rw, 0);
            SDL_RWclose(rw);
            if (svg) rasters_.Store(source, bucket, surface);
            t = Upload(surface, Sampling::Smooth);
        }
    }
    if (!t.texture) {
        failed_[path] = true;
        Log::Error("cannot draw the picture '" + path + "': " + SDL_GetError());
        return {};
    }
    Entry& entry = pictures_[key];
    entry = {t, frame_};
    Remember(path, pixelWidth, entry);
    return t;
}

void TextureCache::Remember(const std::string& path, float pixelWidth, Entry& entry) {
    lastPath_ = path;
    lastWidth_ = pixelWidth;
    last_ = &entry;
}

TTF_Font* TextureCache::Font(int pixelSize, bool bold) {
    auto key = std::make_pair(pixelSize, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = nullptr;
    const std::string& file = fontPath_[bold ? 1 : 0];
    if (!file.empty()) font = TTF_OpenFont(file.c_str(), pixelSize);
    if (!font && !failed_.count("<font>")) {
        failed_["<font>"] = true;
        Log::Error("no font to draw text with (looked in assets/fonts and for DejaVu Sans)");
    }
    fonts_[key] = font;
    return font;
}

TextureCache::Tex TextureCache::Label(const std::string& text, int pixelSize, bool bold,
                                      int wrapWidth, int align) {
    if (text.empty() || pixelSize <= 0) return {};
    std::string key = std::to_string(pixelSize) + (bold ? "b" : "r") + std::to_string(wrapWidth) +
                      ":" + std::to_string(align) + ":" + text;
    if (auto it = labels_.find(key); it != labels_.end()) {
        it->second.lastUsed = frame_;
        return it->second.tex;
    }
    const LabelUse use{text, pixelSize, bold, wrapWidth, align};
    // Made ahead: the same picture as below, made while the window opened.
    SDL_Surface* surface = ahead_ ? ahead_->TakeLabel(use) : nullptr;
    if (!surface) {
        TTF_Font* font = Font(pixelSize, bold);
        if (!font) return {};
        surface = LabelSurface(font, use);
    }
    Tex t = Upload(surface, Sampling::Nearest);
    if (t.texture) labels_[key] = {t, frame_};
    return t;
}

SDL_Surface* TextureCache::LabelSurface(TTF_Font* font, const LabelUse& use) {
    TTF_SetFontWrappedAlign(font, use.align == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                  : use.align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                   : TTF_WRAPPED_ALIGN_CENTER);
    SDL_Color white{255, 255, 255, 255};
    // A label on one line is made as wide as its text: wrapped, it takes the whole wrap width
    // (a score's two digits made a texture as wide as their box, kept for each value shown).
    // The drawing aligns it in its box as the wrap would have. Only a line too long for the
    // box is made again, wrapped.
    SDL_Surface* surface = nullptr;
    if (use.text.find('\n') == std::string::npos) {
        surface = TTF_RenderUTF8_Blended(font, use.text.c_str(), white);
        if (surface && use.wrapWidth > 0 && surface->w > use.wrapWidth) {
            SDL_FreeSurface(surface);
            surface = nullptr;
        }
    }
    if (!surface) surface = WrappedByParagraph(font, use.text, white, use.wrapWidth);
    return surface;
}

TextureCache::Tex TextureCache::Dot() {
    if (dot_.texture) return dot_;
    const int n = 64;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return {};
    auto* px = static_cast<uint8_t*>(s->pixels);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            float d = std::sqrt(dx * dx + dy * dy);
            float a = std::clamp(1 - d, 0.0f, 1.0f);
            uint8_t* p = px + y * s->pitch + x * 4;
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(255 * a * a * (3 - 2 * a));
        }
    dot_ = Upload(s, Sampling::Smooth);
    return dot_;
}

bool TextureCache::Free(std::map<std::string, Entry>& entries, uint64_t now, uint64_t maxAge) {
    const size_t before = entries.size();
    for (auto it = entries.begin(); it != entries.end();) {
        if (now - it->second.lastUsed > maxAge) {
            if (it->second.tex.texture) SDL_DestroyTexture(it->second.tex.texture);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
    return entries.size() != before;
}

void TextureCache::EndFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    last_ = nullptr;
    // What the first frames did not take is not coming: the pictures made ahead go.
    bool dropped = false;
    if (ahead_) {
        ahead_->Finish();
        ahead_ = nullptr;
        dropped = true;
    }
    // Labels change often (the score clock); pictures only when the window is resized.
    Free(labels_, frame_, 120);
    dropped = Free(pictures_, frame_, 600) || dropped;
#ifdef __GLIBC__
    // A picture takes megabytes, and the workers that made pictures ahead keep heaps of their
    // own: the pages freed go back to the system rather than stay with the allocator.
    if (dropped) malloc_trim(0);
#endif
}
