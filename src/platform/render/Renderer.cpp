#include "platform/render/Renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/render/Camera.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {
Renderer* g_current = nullptr;
// Share of a particle's life during which it glows.
constexpr float kHotPart = 0.4f;

uint8_t Mix(uint8_t a, uint8_t b, float t) {
    return static_cast<uint8_t>(std::lround(a + (b - a) * std::clamp(t, 0.0f, 1.0f)));
}

// One world thing to draw, in the order it was met in the scene.
struct WorldItem {
    int sortingOrder;
    SpriteRenderer* sprite;
    ParticleEffect* effect;
};

void CollectWorld(GameObject& object, std::vector<WorldItem>& out) {
    if (!object.ActiveSelf() || object.IsDestroyed()) return;
    for (auto& c : object.Components()) {
        if (!c->IsEnabled()) continue;
        if (auto* s = dynamic_cast<SpriteRenderer*>(c.get()))
            out.push_back({s->sortingOrder, s, nullptr});
        else if (auto* p = dynamic_cast<ParticleEffect*>(c.get()); p && p->IsPlaying())
            out.push_back({p->sortingOrder, nullptr, p});
    }
    for (int i = 0; i < object.ChildCount(); ++i) CollectWorld(*object.Child(i), out);
}

SDL_Rect AreaRect(const ScreenLayout& l) {
    int x0 = static_cast<int>(std::floor(l.areaX)), y0 = static_cast<int>(std::floor(l.areaY));
    int x1 = static_cast<int>(std::ceil(l.areaX + l.areaW));
    int y1 = static_cast<int>(std::ceil(l.areaY + l.areaH));
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

Renderer::Renderer() {
    g_current = this;
}

Renderer::~Renderer() {
    cache_.reset();
    if (ownsRenderer_ && renderer_) SDL_DestroyRenderer(renderer_);
    if (offscreen_) SDL_FreeSurface(offscreen_);
    if (g_current == this) g_current = nullptr;
}

Renderer* Renderer::Current() {
    return g_current;
}

void Renderer::UseWindow(SDL_Renderer* renderer) {
    cache_.reset();
    renderer_ = renderer;
    ownsRenderer_ = false;
    window_ = true;
}

void Renderer::UseOffscreen(int width, int height) {
    cache_.reset();
    window_ = false;
    offscreenW_ = width;
    offscreenH_ = height;
}

void Renderer::EnsureTarget() {
    if (window_ || renderer_) return;
    offscreen_ =
        SDL_CreateRGBSurfaceWithFormat(0, offscreenW_, offscreenH_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!offscreen_) throw std::runtime_error(std::string("off-screen target: ") + SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(offscreen_);
    if (!renderer_) throw std::runtime_error(std::string("software renderer: ") + SDL_GetError());
    ownsRenderer_ = true;
}

int Renderer::Width() const {
    int w = offscreenW_, h = offscreenH_;
    if (window_ && renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int Renderer::Height() const {
    int w = offscreenW_, h = offscreenH_;
    if (window_ && renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

ScreenLayout Renderer::Layout() const {
    return ScreenLayout::For(Width(), Height());
}

void Renderer::Render() {
    if (window_) Draw();
}

void Renderer::Present() {
    if (window_ && renderer_) SDL_RenderPresent(renderer_);
    drawnThisFrame_ = false;
}

void Renderer::Draw() {
    EnsureTarget();
    Engine& engine = Engine::Current();
    if (!cache_) cache_ = std::make_unique<TextureCache>(renderer_, engine.resources().assetsDir());
    ScreenLayout layout = Layout();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_Rect area = AreaRect(layout);
    SDL_RenderSetClipRect(renderer_, &area);
    Scene& scene = engine.scene();
    DrawWorld(scene, layout);
    DrawCanvases(scene, layout);
    SDL_RenderSetClipRect(renderer_, nullptr);
    cache_->EndFrame();
    drawnThisFrame_ = true;
}

void Renderer::DrawWorld(Scene& scene, const ScreenLayout& layout) {
    Camera* camera = Camera::Main();
    if (!camera) return;
    Rgba32 bg = camera->background;
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_FRect areaF{layout.areaX, layout.areaY, layout.areaW, layout.areaH};
    SDL_RenderFillRectF(renderer_, &areaF);
    if (camera->halfHeight <= 0) return;

    // One scale for both axes, so the whole view shows inside the 9:16 area.
    const float ppu =
        std::min(layout.areaW / camera->ViewWidth(), layout.areaH / (2 * camera->halfHeight));
    const Vec2 eye = camera->transform().Position().xy();
    const float cx = layout.areaX + layout.areaW / 2, cy = layout.areaY + layout.areaH / 2;
    auto toPixel = [&](Vec2 w) { return Vec2{cx + (w.x - eye.x) * ppu, cy - (w.y - eye.y) * ppu}; };
    auto visible = [&](Vec2 p, float radius) {
        return p.x + radius >= layout.areaX && p.x - radius <= layout.areaX + layout.areaW &&
               p.y + radius >= layout.areaY && p.y - radius <= layout.areaY + layout.areaH;
    };

    std::vector<WorldItem> items;
    for (auto& root : scene.Roots())
        if (!root->GetComponent<Canvas>()) CollectWorld(*root, items);
    std::stable_sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
        return a.sortingOrder < b.sortingOrder;
    });

    for (const WorldItem& item : items) {
        if (SpriteRenderer* s = item.sprite) {
            if (!s->sprite || s->color.a == 0) continue;
            const Transform& t = s->transform();
            Vec3 scale = t.LossyScale();
            float w = s->size.x * std::fabs(scale.x) * ppu,
                  h = s->size.y * std::fabs(scale.y) * ppu;
            if (w < 0.5f || h < 0.5f) continue;
            Vec2 at = toPixel(t.Position().xy());
            if (!visible(at, 0.75f * std::max(w, h))) continue;
            TextureCache::Tex tex = cache_->Picture(s->sprite->path, w);
            if (!tex.texture) continue;
            SDL_SetTextureColorMod(tex.texture, s->color.r, s->color.g, s->color.b);
            SDL_SetTextureAlphaMod(tex.texture, s->color.a);
            SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_BLEND);
            SDL_FRect dst{at.x - w / 2, at.y - h / 2, w, h};
            int flip =
                (scale.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (scale.y < 0 ? SDL_FLIP_VERTICAL : 0);
            SDL_RenderCopyExF(renderer_, tex.texture, nullptr, &dst, -t.Rotation(), nullptr,
                              static_cast<SDL_RendererFlip>(flip));
        } else if (ParticleEffect* e = item.effect) {
            for (const ParticleEffect::Particle& p : e->Particles()) {
                float k = p.life > 0 ? p.age / p.life : 1;
                float size = (e->startSize + (e->endSize - e->startSize) * k) * p.scale * ppu;
                if (size < 0.5f) continue;
                Vec2 at = toPixel(p.position);
                if (!visible(at, size)) continue;
                TextureCache::Tex tex =
                    e->texture ? cache_->Picture(e->texture->path, size) : cache_->Dot();
                if (!tex.texture) tex = cache_->Dot();
                if (!tex.texture) continue;
                Rgba32 c{
                    Mix(e->startColor.r, e->endColor.r, k), Mix(e->startColor.g, e->endColor.g, k),
                    Mix(e->startColor.b, e->endColor.b, k), Mix(e->startColor.a, e->endColor.a, k)};
                SDL_FRect dst{at.x - size / 2, at.y - size / 2, size, size};
                SDL_SetTextureColorMod(tex.texture, c.r, c.g, c.b);
                SDL_SetTextureAlphaMod(tex.texture, c.a);
                SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_BLEND);
                SDL_RenderCopyExF(renderer_, tex.texture, nullptr, &dst, -p.rotation, nullptr,
                                  SDL_FLIP_NONE);
                // The young, hot part of the burst also adds light: a bright core that fades.
                if (e->additive && k < kHotPart) {
                    float core = size * 0.6f;
                    SDL_FRect hot{at.x - core / 2, at.y - core / 2, core, core};
                    SDL_SetTextureColorMod(tex.texture, 255, 255, 255);
                    SDL_SetTextureAlphaMod(tex.texture,
                                           static_cast<uint8_t>(220 * (1 - k / kHotPart)));
                    SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_ADD);
                    SDL_RenderCopyExF(renderer_, tex.texture, nullptr, &hot, -p.rotation, nullptr,
                                      SDL_FLIP_NONE);
                    SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_BLEND);
                }
            }
        }
    }
}

void Renderer::DrawCanvases(Scene& scene, const ScreenLayout& layout) {
    const float scale = layout.areaH / 1920.0f;
    Canvas::ForEachDrawn(scene, [&](GameObject& object) {
        auto* rect = object.GetComponent<RectTransform>();
        if (!rect) return;
        Vec2 reference{1080, 1920};
        for (GameObject* up = &object; up; up = up->Parent())
            if (auto* c = up->GetComponent<Canvas>()) {
                reference = c->referenceResolution;
                break;
            }
        RectTransform::Rect r = rect->CanvasRect();
        Vec2 topLeft = layout.CanvasToPixel({r.x, r.y + r.h}, reference);
        Vec2 bottomRight = layout.CanvasToPixel({r.x + r.w, r.y}, reference);
        SDL_FRect dst{topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
        if (dst.w <= 0 || dst.h <= 0) return;

        if (auto* image = object.GetComponent<Image>(); image && image->IsEnabled()) {
            Rgba32 c = image->color;
            if (auto* b = object.GetComponent<Button>(); b && b->IsPressed()) {
                float keep = 1 - std::clamp(b->pressedDarken, 0.0f, 1.0f);
                c = {static_cast<uint8_t>(c.r * keep), static_cast<uint8_t>(c.g * keep),
                     static_cast<uint8_t>(c.b * keep), c.a};
            }
            if (c.a > 0 && !image->sprite) {
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
                SDL_RenderFillRectF(renderer_, &dst);
            } else if (c.a > 0) {
                TextureCache::Tex tex = cache_->Picture(image->sprite->path, dst.w);
                if (tex.texture) {
                    SDL_FRect to = dst;
                    if (image->preserveAspect && tex.w > 0 && tex.h > 0) {
                        float fit = std::min(dst.w / tex.w, dst.h / tex.h);
                        to.w = tex.w * fit;
                        to.h = tex.h * fit;
                        to.x = dst.x + (dst.w - to.w) / 2;
                        to.y = dst.y + (dst.h - to.h) / 2;
                        // Rasterise at the size it really shows.
                        if (to.w < dst.w * 0.8f) tex = cache_->Picture(image->sprite->path, to.w);
                    }
                    SDL_SetTextureColorMod(tex.texture, c.r, c.g, c.b);
                    SDL_SetTextureAlphaMod(tex.texture, c.a);
                    SDL_RenderCopyF(renderer_, tex.texture, nullptr, &to);
                }
            }
        }

        if (auto* text = object.GetComponent<Text>();
            text && text->IsEnabled() && text->color.a > 0) {
            int px = static_cast<int>(std::lround(text->fontSize * scale));
            int align = text->alignment == "left" ? 0 : text->alignment == "right" ? 2 : 1;
            TextureCache::Tex tex =
                cache_->Label(text->text, px, text->bold, static_cast<int>(dst.w), align);
            if (tex.texture) {
                float x = align == 0   ? dst.x
                          : align == 2 ? dst.x + dst.w - tex.w
                                       : dst.x + (dst.w - tex.w) / 2;
                SDL_FRect to{x, dst.y + (dst.h - tex.h) / 2, static_cast<float>(tex.w),
                             static_cast<float>(tex.h)};
                SDL_SetTextureColorMod(tex.texture, text->color.r, text->color.g, text->color.b);
                SDL_SetTextureAlphaMod(tex.texture, text->color.a);
                SDL_RenderCopyF(renderer_, tex.texture, nullptr, &to);
            }
        }
    });
}

SDL_Surface* Renderer::Capture() {
    if (!drawnThisFrame_) Draw();
    int w = Width(), h = Height();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (!s) return nullptr;
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, s->pixels, s->pitch) != 0) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

namespace {
// An SDL stream that appends what is written to a byte vector.
Sint64 VectorSize(SDL_RWops* rw) {
    return static_cast<Sint64>(
        static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1)->size());
}
Sint64 VectorSeek(SDL_RWops*, Sint64, int) {
    return -1;
}
size_t VectorRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}
size_t VectorWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* out = static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1);
    auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size * count);
    return count;
}
int VectorClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}
}  // namespace

std::vector<uint8_t> Renderer::CapturePng() {
    SDL_Surface* s = Capture();
    if (!s) throw std::runtime_error(std::string("screen capture failed: ") + SDL_GetError());
    std::vector<uint8_t> png;
    SDL_RWops* rw = SDL_AllocRW();
    rw->size = VectorSize;
    rw->seek = VectorSeek;
    rw->read = VectorRead;
    rw->write = VectorWrite;
    rw->close = VectorClose;
    rw->hidden.unknown.data1 = &png;
    int rc = IMG_SavePNG_RW(s, rw, 1);
    SDL_FreeSurface(s);
    if (rc != 0) throw std::runtime_error(std::string("PNG encoding failed: ") + SDL_GetError());
    return png;
}

bool Renderer::SavePng(const std::string& path, std::string& error) {
    SDL_Surface* s = Capture();
    if (!s) {
        error = std::string("screen capture failed: ") + SDL_GetError();
        return false;
    }
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        error = path + ": " + SDL_GetError();
        return false;
    }
    return true;
}
