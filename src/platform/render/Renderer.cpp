#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "platform/render/Camera.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/PngEncoder.h"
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
// How far past a whole pixel an edge of the area may lie from rounding alone, in pixels.
constexpr float kEdgeSlack = 0.01f;
// How many things ahead of the one it places the world's walk asks for a transform.
constexpr size_t kLookAhead = 16;
// The smallest size in pixels a label shrinks to, to fit its rectangle.
constexpr int kSmallestFitPx = 8;

uint8_t Mix(uint8_t a, uint8_t b, float t) {
    return static_cast<uint8_t>(std::lround(a + (b - a) * std::clamp(t, 0.0f, 1.0f)));
}

// Every sprite renderer and particle effect of the active objects under `object`, in scene
// order; whether each is enabled and playing is asked when it is drawn.
void CollectWorld(GameObject& object, std::vector<Renderer::WorldItem>& out) {
    if (!object.ActiveSelf() || object.IsDestroyed()) return;
    for (auto& c : object.Components()) {
        if (auto* s = dynamic_cast<SpriteRenderer*>(c.get()))
            out.push_back({s->sortingOrder, 0, s, nullptr, &object.transform(), s->Size()});
        else if (auto* p = dynamic_cast<ParticleEffect*>(c.get()))
            out.push_back({p->sortingOrder, 0, nullptr, p, &object.transform()});
    }
    for (int i = 0; i < object.ChildCount(); ++i) CollectWorld(*object.Child(i), out);
}

// The whole pixels inside the 9:16 area. A pixel the edge only crosses stays a bar's: were it
// in, the world would show there beside a full-area overlay, which covers none of it.
PixelRect AreaRect(const ScreenLayout& l) {
    const float x0 = std::ceil(l.areaX - kEdgeSlack), y0 = std::ceil(l.areaY - kEdgeSlack);
    return {x0, y0, std::floor(l.areaX + l.areaW + kEdgeSlack) - x0,
            std::floor(l.areaY + l.areaH + kEdgeSlack) - y0};
}

PixelRect StripRect(const ScreenLayout& l) {
    float y0 = std::floor(l.stripY);
    return {0, y0, static_cast<float>(l.width), std::ceil(l.stripY + l.stripH) - y0};
}
}  // namespace

Renderer::Renderer() {
    g_current = this;
}

Renderer::~Renderer() {
    if (g_current == this) g_current = nullptr;
}

Renderer* Renderer::Current() {
    return g_current;
}

void Renderer::UseDevice(RenderDevice* device) {
    device_ = device;
    out_ = device;
    drawnThisFrame_ = false;
    stale_ = true;
    shown_.Clear();
    framesDrawn_ = 0;
}

void Renderer::SkipUnchangedFrames(bool skip) {
    skipUnchanged_ = skip;
    stale_ = true;
}

int Renderer::Width() const {
    return device_ ? device_->Width() : 0;
}

int Renderer::Height() const {
    return device_ ? device_->Height() : 0;
}

ScreenLayout Renderer::Layout() const {
    return LayoutFor(Width(), Height());
}

ScreenLayout Renderer::LayoutFor(int width, int height) {
    Engine* engine = Engine::Running();
    return ScreenLayout::For(
        width, height, engine ? Canvas::ShownStrip(engine->scene()) : ScreenLayout::Strip::none);
}

namespace {
// A screen that draws nothing and notes the pictures and labels asked of it, each once. Every
// picture counts as opaque, so that a cover hides the world as the menu's backdrop does, and has no
// size of its own, so that each image asks for the width of its rectangle.
class PictureList : public RenderDevice {
public:
    PictureList(int width, int height) : width_(width), height_(height) {}
    FrameUses uses;

    bool ShowsFrames() const override { return false; }
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void Prepare(const std::string&) override {}
    void BeginFrame(const std::string&, std::optional<Rgba32>) override {}
    void SetClip(const PixelRect*) override {}
    void FillRect(const PixelRect&, Rgba32, Blend) override {}
    void Draw(const DeviceTexture&, const PixelRect&, Rgba32, Blend, float, bool, bool) override {}
    void EndFrame() override {}
    void Present() override {}
    bool ReadPixels(RgbImage&, std::string& error) override {
        error = "a list of pictures has no pixels";
        return false;
    }
    DeviceTexture Picture(const std::string& path, float pixelWidth) override {
        PictureUse use{path, pixelWidth};
        if (std::find(uses.pictures.begin(), uses.pictures.end(), use) == uses.pictures.end())
            uses.pictures.push_back(use);
        return {this, 0, 0, true};
    }
    DeviceTexture Label(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                        int align) override {
        LabelUse use{text, pixelSize, bold, wrapWidth, align};
        if (!text.empty() && pixelSize > 0 &&
            std::find(uses.labels.begin(), uses.labels.end(), use) == uses.labels.end())
            uses.labels.push_back(use);
        return {};
    }
    DeviceTexture Dot() override { return {this, 0, 0, false}; }

private:
    int width_, height_;
};
}  // namespace

FrameUses Renderer::UsesOfNextFrame(int width, int height) {
    if (!Engine::Running() || width <= 0 || height <= 0) return {};
    PictureList list(width, height);
    RenderDevice* const out = out_;
    out_ = &list;
    Compose();
    out_ = out;
    return list.uses;
}

void Renderer::Render() {
    if (device_ && device_->ShowsFrames()) DrawFrame(true);
}

void Renderer::Present() {
    // A frame left undone keeps the last one on screen.
    const bool shows = device_ && device_->ShowsFrames();
    if (shows && drawnThisFrame_) device_->Present();
    if (!firstFrameShown_ && (drawnThisFrame_ || !shows))
        firstFrameShown_ = std::chrono::system_clock::now();
    drawnThisFrame_ = false;
}

void Renderer::Draw() {
    DrawFrame(false);
}

void Renderer::DrawFrame(bool mayKeep) {
    if (!device_) return;
    if (!skipUnchanged_) {
        out_ = device_;
        Compose();
    } else {
        // Kept first, drawn only when it differs from what the screen shows.
        frame_.Start(*device_);
        out_ = &frame_;
        Compose();
        out_ = device_;
        if (mayKeep && !stale_ && frame_ == shown_) return;
        frame_.DrawInto(*device_);
        std::swap(frame_, shown_);
        stale_ = false;
    }
    drawnThisFrame_ = true;
    ++framesDrawn_;
}

void Renderer::Compose() {
    Engine& engine = Engine::Current();
    ScreenLayout layout = LayoutFor(out_->Width(), out_->Height());
    Scene& scene = engine.scene();
    const std::string& assetsDir = engine.resources().assetsDir();
    PixelRect area = AreaRect(layout);
    // A full-area opaque picture (the menu's backdrop) hides the world: neither it nor the
    // sky under it is drawn, which spares a software rasteriser most of the frame.
    out_->Prepare(assetsDir);
    const bool hidden = AreaHidden(scene, layout, area);
    // Where the 9:16 area fills the screen, one clear in the sky's colour paints both the
    // bars (none) and the sky: a second full-screen pass costs a software rasteriser dearly.
    // Hidden as well, the cover paints every pixel and nothing needs clearing.
    const Camera* camera = Camera::Main();
    const bool areaFills = layout.areaX <= 0 && layout.areaY <= 0 && layout.areaW >= layout.width &&
                           layout.areaH >= layout.height;
    const bool skyCleared = camera && areaFills && !hidden;
    std::optional<Rgba32> clear = skyCleared ? camera->background : Rgba32{0, 0, 0, 255};
    if (hidden && areaFills) clear.reset();
    out_->BeginFrame(assetsDir, clear);
    // A clip as large as the screen clips nothing; left off, the rasteriser need not cut
    // each sprite that crosses the screen's edge along the clip's edges too.
    const PixelRect screen{0, 0, static_cast<float>(layout.width),
                           static_cast<float>(layout.height)};
    out_->SetClip(area == screen ? nullptr : &area);
    if (!hidden) DrawWorld(scene, layout, skyCleared);
    DrawCanvases(scene, layout, false);
    if (layout.strip != ScreenLayout::Strip::none) {
        PixelRect strip = StripRect(layout);
        out_->SetClip(&strip);
        DrawCanvases(scene, layout, true);
    }
    out_->SetClip(nullptr);
    out_->EndFrame();
}

bool Renderer::AreaHidden(Scene& scene, const ScreenLayout& layout, const PixelRect& area) {
    // Every pixel of `area` inside `r`, also where a software target cuts the rectangle down
    // to whole pixels.
    auto covers = [&](const PixelRect& r) {
        const float right = area.x + area.w, bottom = area.y + area.h;
        return r.x <= area.x + kEdgeSlack && r.y <= area.y + kEdgeSlack &&
               r.x + r.w >= right - kEdgeSlack && r.y + r.h >= bottom - kEdgeSlack &&
               std::floor(r.x) + std::floor(r.w) >= right &&
               std::floor(r.y) + std::floor(r.h) >= bottom;
    };
    const PixelRect whole{layout.areaX, layout.areaY, layout.areaW, layout.areaH};
    bool hidden = false;
    Canvas::ForEachDrawn(scene, [&](GameObject& object) {
        if (hidden) return;
        if (auto* own = object.GetComponent<Canvas>(); own && own->background.a == 255)
            hidden = covers(whole);
        auto* image = object.GetComponent<Image>();
        if (hidden || !image || !image->IsEnabled() || image->color.a != 255) return;
        std::optional<PixelRect> dst = WidgetRect(object, layout, false);
        if (!dst || !covers(*dst)) return;
        ImageLook look;
        hidden = Look(object, *image, *dst, look) && look.tint.a == 255 &&
                 (!image->sprite || look.texture.opaque) && covers(look.to);
    });
    return hidden;
}

const std::vector<Renderer::WorldItem>& Renderer::WorldInOrder(Scene& scene) {
    // The walk is kept until the scene's tree changes; a changed sorting order only sorts.
    if (scene.Serial() != worldScene_ || scene.TreeVersion() != worldVersion_) {
        worldScene_ = scene.Serial();
        worldVersion_ = scene.TreeVersion();
        worldSizes_ = SpriteRenderer::SizesSet();
        world_.clear();
        for (auto& root : scene.Roots())
            if (!root->GetComponent<Canvas>()) CollectWorld(*root, world_);
        for (size_t i = 0; i < world_.size(); ++i) world_[i].sceneOrder = static_cast<uint32_t>(i);
        SortWorld();
    } else if (SpriteRenderer::SizesSet() != worldSizes_) {
        worldSizes_ = SpriteRenderer::SizesSet();
        for (WorldItem& item : world_)
            if (item.sprite) item.size = item.sprite->Size();
    }
    return world_;
}

void Renderer::SortWorld() {
    for (WorldItem& item : world_)
        item.sortingOrder = item.sprite ? item.sprite->sortingOrder : item.effect->sortingOrder;
    std::sort(world_.begin(), world_.end(), [](const WorldItem& a, const WorldItem& b) {
        return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder
                                                : a.sceneOrder < b.sceneOrder;
    });
}

void Renderer::DrawWorld(Scene& scene, const ScreenLayout& layout, bool skyCleared) {
    Camera* camera = Camera::Main();
    if (!camera) return;
    if (!skyCleared) {
        Rgba32 bg = camera->background;
        out_->FillRect({layout.areaX, layout.areaY, layout.areaW, layout.areaH},
                       {bg.r, bg.g, bg.b, 255}, Blend::None);
    }
    if (camera->halfHeight <= 0) return;

    // One scale for both axes, so the whole view shows inside the 9:16 area.
    const float ppu =
        std::min(layout.areaW / camera->ViewWidth(), layout.areaH / (2 * camera->halfHeight));
    const Vec2 eye = camera->transform().Position().xy();
    const float cx = layout.areaX + layout.areaW / 2, cy = layout.areaY + layout.areaH / 2;
    auto toPixel = [&](Vec2 w) { return Vec2{cx + (w.x - eye.x) * ppu, cy - (w.y - eye.y) * ppu}; };
    // Whether a box `halfW` x `halfH` either side of `p` reaches into the 9:16 area.
    auto visible = [&](Vec2 p, float halfW, float halfH) {
        return p.x + halfW >= layout.areaX && p.x - halfW <= layout.areaX + layout.areaW &&
               p.y + halfH >= layout.areaY && p.y - halfH <= layout.areaY + layout.areaH;
    };

    // The walk holds its draws until it is through, so that it can check each thing's
    // sorting order where it reads the thing anyway: one that finds an order changed sorts
    // again and starts over.
    const std::vector<WorldItem>& world = WorldInOrder(scene);
    bool reordered = true;
    while (reordered) {
        reordered = false;
        draws_.clear();
        for (size_t i = 0; i < world.size(); ++i) {
            const WorldItem& item = world[i];
            // The memory of a transform some things ahead is asked for while this one is
            // placed: most of a large sky is passed over in a few instructions each, which
            // would otherwise wait on each object's line in turn.
            if (i + kLookAhead < world.size()) __builtin_prefetch(world[i + kLookAhead].transform);
            if (SpriteRenderer* s = item.sprite) {
                // Placed from the item and the transform alone: most sprites of a large sky
                // lie outside the view, and what they hold does not change what is drawn. A
                // sorting order changed on one is found once it comes into view.
                const Transform& t = *item.transform;
                Vec3 scale = t.LossyScale();
                float w = item.size.x * std::fabs(scale.x) * ppu,
                      h = item.size.y * std::fabs(scale.y) * ppu;
                if (w < 0.5f || h < 0.5f) continue;
                Vec2 at = toPixel(t.Position().xy());
                // Half the diagonal reaches as far as the sprite does however it is turned;
                // one within it is tried with the box around its turned outline. A sprite
                // that misses the area draws nothing, yet each one drawn costs the rasteriser
                // its set-up.
                const float reach = 0.5f * std::sqrt(w * w + h * h);
                if (!visible(at, reach, reach)) continue;
                if (s->sortingOrder != item.sortingOrder) {
                    reordered = true;
                    break;
                }
                if (!s->IsEnabled() || s->color.a == 0) continue;
                const Vec2 nose = t.Right();
                const float c = std::fabs(nose.x), sn = std::fabs(nose.y);
                if (!visible(at, (w * c + h * sn) / 2, (w * sn + h * c) / 2) || !s->sprite)
                    continue;
                DeviceTexture tex = out_->Picture(s->sprite->path, w);
                if (!tex) continue;
                draws_.push_back({tex,
                                  {at.x - w / 2, at.y - h / 2, w, h},
                                  s->color,
                                  Blend::Alpha,
                                  -t.Rotation(),
                                  scale.x < 0,
                                  scale.y < 0});
                continue;
            }
            ParticleEffect* e = item.effect;
            if (e->sortingOrder != item.sortingOrder) {
                reordered = true;
                break;
            }
            if (!e->IsEnabled() || !e->IsPlaying()) continue;
            for (const ParticleEffect::Particle& p : e->Particles()) {
                float k = p.life > 0 ? p.age / p.life : 1;
                float size = (e->startSize + (e->endSize - e->startSize) * k) * p.scale * ppu;
                if (size < 0.5f) continue;
                Vec2 at = toPixel(p.position);
                if (!visible(at, size, size)) continue;
                DeviceTexture tex =
                    e->texture ? out_->Picture(e->texture->path, size) : out_->Dot();
                if (!tex) tex = out_->Dot();
                if (!tex) continue;
                Rgba32 c{
                    Mix(e->startColor.r, e->endColor.r, k), Mix(e->startColor.g, e->endColor.g, k),
                    Mix(e->startColor.b, e->endColor.b, k), Mix(e->startColor.a, e->endColor.a, k)};
                draws_.push_back({tex,
                                  {at.x - size / 2, at.y - size / 2, size, size},
                                  c,
                                  Blend::Alpha,
                                  -p.rotation});
                // The young, hot part of the burst also adds light: a bright core that fades.
                if (e->additive && k < kHotPart) {
                    float core = size * 0.6f;
                    Rgba32 glow{255, 255, 255, static_cast<uint8_t>(220 * (1 - k / kHotPart))};
                    draws_.push_back({tex,
                                      {at.x - core / 2, at.y - core / 2, core, core},
                                      glow,
                                      Blend::Add,
                                      -p.rotation});
                }
            }
        }
        if (reordered) SortWorld();
    }
    for (const WorldDraw& d : draws_)
        out_->Draw(d.texture, d.to, d.tint, d.blend, d.degrees, d.flipX, d.flipY);
}

void Renderer::DrawCanvases(Scene& scene, const ScreenLayout& layout, bool strip) {
    const float scale = strip ? layout.StripScale() : layout.areaH / 1920.0f;
    // The keyboard focus's button, ringed once its canvas is drawn: over its neighbours,
    // under a canvas above (a toast, an ad).
    std::optional<PixelRect> focusRing;
    Canvas::ForEachDrawn(
        scene,
        [&](GameObject& object) {
            auto* own = object.GetComponent<Canvas>();
            if (own && focusRing) {
                DrawFocusRing(*focusRing, scale);
                focusRing.reset();
            }
            if (own && own->background.a > 0) {
                const Rgba32 c = own->background;
                out_->FillRect(
                    strip ? StripRect(layout)
                          : PixelRect{layout.areaX, layout.areaY, layout.areaW, layout.areaH},
                    c, c.a == 255 ? Blend::None : Blend::Alpha);
            }
            DrawWidget(object, layout, strip, scale, focusRing);
        },
        strip);
    if (focusRing) DrawFocusRing(*focusRing, scale);
}

std::optional<PixelRect> Renderer::WidgetRect(GameObject& object, const ScreenLayout& layout,
                                              bool strip) const {
    auto* rect = object.GetComponent<RectTransform>();
    if (!rect) return std::nullopt;
    Vec2 reference{1080, 1920};
    for (GameObject* up = &object; up; up = up->Parent())
        if (auto* c = up->GetComponent<Canvas>()) {
            reference = c->referenceResolution;
            break;
        }
    RectTransform::Rect r = rect->CanvasRect();
    auto toPixel = [&](Vec2 p) {
        return strip ? layout.StripToPixel(p) : layout.CanvasToPixel(p, reference);
    };
    Vec2 topLeft = toPixel({r.x, r.y + r.h});
    Vec2 bottomRight = toPixel({r.x + r.w, r.y});
    PixelRect dst{topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
    if (dst.w <= 0 || dst.h <= 0) return std::nullopt;
    return dst;
}

bool Renderer::Look(GameObject& object, const Image& image, const PixelRect& dst, ImageLook& look) {
    look.tint = image.color;
    if (auto* b = object.GetComponent<Button>(); b && b->IsPressed()) {
        float keep = 1 - std::clamp(b->pressedDarken, 0.0f, 1.0f);
        look.tint = {static_cast<uint8_t>(look.tint.r * keep),
                     static_cast<uint8_t>(look.tint.g * keep),
                     static_cast<uint8_t>(look.tint.b * keep), look.tint.a};
    }
    look.to = dst;
    look.texture = {};
    if (look.tint.a == 0) return false;
    if (!image.sprite) return true;
    look.texture = out_->Picture(image.sprite->path, dst.w);
    if (!look.texture) return false;
    if (image.preserveAspect && look.texture.w > 0 && look.texture.h > 0) {
        const DeviceTexture& tex = look.texture;
        float fit = std::min(dst.w / tex.w, dst.h / tex.h);
        look.to.w = tex.w * fit;
        look.to.h = tex.h * fit;
        look.to.x = dst.x + (dst.w - look.to.w) / 2;
        look.to.y = dst.y + (dst.h - look.to.h) / 2;
        // Rasterise at the size it really shows.
        if (look.to.w < dst.w * 0.8f) look.texture = out_->Picture(image.sprite->path, look.to.w);
    }
    return static_cast<bool>(look.texture);
}

void Renderer::DrawWidget(GameObject& object, const ScreenLayout& layout, bool strip, float scale,
                          std::optional<PixelRect>& focusRing) {
    std::optional<PixelRect> rect = WidgetRect(object, layout, strip);
    if (!rect) return;
    const PixelRect dst = *rect;
    auto* button = object.GetComponent<Button>();
    const bool focused = button && button->IsFocused();
    if (focused) focusRing = dst;

    ImageLook look;
    if (auto* image = object.GetComponent<Image>();
        image && image->IsEnabled() && Look(object, *image, dst, look)) {
        if (!image->sprite) {
            out_->FillRect(dst, look.tint, Blend::Alpha);
        } else {
            // The ring hugs the art a player sees, not the wider hit area.
            if (focused && image->preserveAspect) focusRing = look.to;
            // An opaque picture replaces what is under it: nothing to blend.
            const bool solid = look.texture.opaque && look.tint.a == 255;
            out_->Draw(look.texture, look.to, look.tint, solid ? Blend::None : Blend::Alpha);
        }
    }

    if (auto* text = object.GetComponent<Text>(); text && text->IsEnabled() && text->color.a > 0) {
        int px = static_cast<int>(std::lround(text->fontSize * scale));
        int align = text->alignment == "left" ? 0 : text->alignment == "right" ? 2 : 1;
        const int wrap = static_cast<int>(dst.w);
        DeviceTexture tex = out_->Label(text->text, px, text->bold, wrap, align);
        auto fits = [&dst](const DeviceTexture& t) { return t.w <= dst.w && t.h <= dst.h; };
        if (text->shrinkToFit && tex && !fits(tex) && px > kSmallestFitPx) {
            // The largest size that fits, searched: a line only a little too wide wraps onto
            // a second one, and scaling by how far that overflows would halve the size.
            int fitting = kSmallestFitPx, tooLarge = px;
            DeviceTexture best = out_->Label(text->text, fitting, text->bold, wrap, align);
            while (tooLarge - fitting > 1) {
                const int mid = (fitting + tooLarge) / 2;
                DeviceTexture t = out_->Label(text->text, mid, text->bold, wrap, align);
                if (t && fits(t)) {
                    fitting = mid;
                    best = t;
                } else {
                    tooLarge = mid;
                }
            }
            tex = best;
        }
        if (tex) {
            float x = align == 0   ? dst.x
                      : align == 2 ? dst.x + dst.w - tex.w
                                   : dst.x + (dst.w - tex.w) / 2;
            // On whole pixels: a label drawn at its own size between two pixels would be
            // sampled unevenly, some strokes of its letters bright and others faint.
            PixelRect to{std::round(x), std::round(dst.y + (dst.h - tex.h) / 2),
                         static_cast<float>(tex.w), static_cast<float>(tex.h)};
            out_->Draw(tex, to, text->color, Blend::Alpha);
        }
    }
}

void Renderer::DrawFocusRing(const PixelRect& r, float scale) {
    // A gold band with a dark edge, a little outside the button, so it reads on the light
    // sky and on the dark panels alike.
    const float gap = 12 * scale, band = 9 * scale, edge = std::max(1.0f, 3 * scale);
    auto frame = [&](float out, float width, Rgba32 c) {
        PixelRect o{r.x - out, r.y - out, r.w + 2 * out, r.h + 2 * out};
        out_->FillRect({o.x, o.y, o.w, width}, c, Blend::Alpha);
        out_->FillRect({o.x, o.y + o.h - width, o.w, width}, c, Blend::Alpha);
        out_->FillRect({o.x, o.y + width, width, o.h - 2 * width}, c, Blend::Alpha);
        out_->FillRect({o.x + o.w - width, o.y + width, width, o.h - 2 * width}, c, Blend::Alpha);
    };
    frame(gap + band + edge, edge, {11, 31, 54, 200});
    frame(gap + band, band, {255, 214, 90, 255});
    frame(gap, edge, {11, 31, 54, 200});
}

bool Renderer::Capture(RgbImage& out, std::string& error) {
    if (!device_) {
        error = "no screen to capture";
        return false;
    }
    if (!drawnThisFrame_) Draw();
    if (!device_->ReadPixels(out, error)) {
        error = "screen capture failed: " + error;
        return false;
    }
    return true;
}

std::vector<uint8_t> Renderer::CapturePng() {
    RgbImage image;
    std::string error;
    if (!Capture(image, error)) throw std::runtime_error(error);
    std::vector<uint8_t> png;
    if (!EncodePng(image, png, error)) throw std::runtime_error("PNG encoding failed: " + error);
    return png;
}

bool Renderer::SavePng(const std::string& path, std::string& error) {
    std::vector<uint8_t> png;
    try {
        png = CapturePng();
    } catch (const std::runtime_error& e) {
        error = e.what();
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    out.close();
    if (!out) {
        error = path + ": cannot be written";
        return false;
    }
    return true;
}
