#pragma once
#include <algorithm>

#include "platform/core/Vec.h"

/// Where things sit on a screen of `width` x `height` pixels. An ad banner, when one shows,
/// has its own strip across the full width at the top or the bottom, so that it never
/// covers the game; the game's 9:16 area is as large as fits in the rest, centred there, with
/// bars on the other sides. Canvas points are in canvas units with y up.
struct ScreenLayout {
    enum class Strip { none, top, bottom };
    /// The canvas of the banner strip: this many units, drawn at one scale, centred.
    static constexpr Vec2 kStripReference{1080, 120};

    int width = 0;
    int height = 0;
    /// The 9:16 area in pixels (top-left corner, y down).
    float areaX = 0, areaY = 0, areaW = 0, areaH = 0;
    /// The banner strip: rows stripY to stripY + stripH across the full width (none: 0 high).
    Strip strip = Strip::none;
    float stripY = 0, stripH = 0;

    static ScreenLayout For(int width, int height, Strip strip = Strip::none) {
        ScreenLayout l;
        l.width = width;
        l.height = height;
        if (width <= 0 || height <= 0) return l;
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        if (strip != Strip::none) {
            // The banner is as tall as it would be across a full-height 9:16 area, and never
            // wider than the screen lets it be drawn whole.
            l.strip = strip;
            l.stripH = std::min(h * kStripReference.y / 1920, w * kStripReference.y / 1080);
            l.stripY = strip == Strip::top ? 0 : h - l.stripH;
        }
        const float restY = strip == Strip::top ? l.stripH : 0, restH = h - l.stripH;
        if (w * 16 > restH * 9) {
            l.areaH = restH;
            l.areaW = l.areaH * 9 / 16;
        } else {
            l.areaW = w;
            l.areaH = l.areaW * 16 / 9;
        }
        l.areaX = (w - l.areaW) / 2;
        l.areaY = restY + (restH - l.areaH) / 2;
        return l;
    }
    /// A canvas point (canvas of `reference` units) in pixels.
    Vec2 CanvasToPixel(Vec2 p, Vec2 reference = {1080, 1920}) const {
        return {areaX + p.x * areaW / reference.x,
                areaY + (reference.y - p.y) * areaH / reference.y};
    }
    /// A pixel in canvas units.
    Vec2 PixelToCanvas(Vec2 px, Vec2 reference = {1080, 1920}) const {
        if (areaW <= 0 || areaH <= 0) return {};
        return {(px.x - areaX) * reference.x / areaW,
                reference.y - (px.y - areaY) * reference.y / areaH};
    }
    /// Pixels per unit of the strip's canvas.
    float StripScale() const {
        return std::min(width / kStripReference.x, stripH / kStripReference.y);
    }
    /// A point of the strip's canvas in pixels.
    Vec2 StripToPixel(Vec2 p) const {
        const float s = StripScale();
        const float x0 = (width - kStripReference.x * s) / 2;
        const float y0 = stripY + (stripH - kStripReference.y * s) / 2;
        return {x0 + p.x * s, y0 + (kStripReference.y - p.y) * s};
    }
};
