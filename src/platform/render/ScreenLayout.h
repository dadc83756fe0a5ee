#pragma once
#include "platform/core/Vec.h"

/// Where the game's 9:16 area sits on a screen of `width` x `height` pixels: as large as fits,
/// centred, with bars on the two other sides. Canvas points are in canvas units with y up.
struct ScreenLayout {
    int width = 0;
    int height = 0;
    /// The 9:16 area in pixels (top-left corner, y down).
    float areaX = 0, areaY = 0, areaW = 0, areaH = 0;

    static ScreenLayout For(int width, int height) {
        ScreenLayout l;
        l.width = width;
        l.height = height;
        if (width <= 0 || height <= 0) return l;
        if (width * 16 > height * 9) {
            l.areaH = static_cast<float>(height);
            l.areaW = l.areaH * 9 / 16;
        } else {
            l.areaW = static_cast<float>(width);
            l.areaH = l.areaW * 16 / 9;
        }
        l.areaX = (width - l.areaW) / 2;
        l.areaY = (height - l.areaH) / 2;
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
};
