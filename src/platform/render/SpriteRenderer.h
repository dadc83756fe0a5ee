#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/FieldList.h"
#include "platform/render/Sprite.h"

/// Draws a sprite centred on its object in the world, turned with it, `Size()` world units
/// wide and high (times the object's scale), tinted by `color`. Higher sorting orders draw
/// on top; equal orders draw in scene order.
class SpriteRenderer : public Component {
public:
    Sprite* sprite = nullptr;
    Rgba32 color{255, 255, 255, 255};
    int sortingOrder = 0;

    void SetSprite(Sprite* s) { sprite = s; }
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 size) {
        size_ = size;
        ++s_sizesSet;
    }
    /// Grows each time any sprite renderer's size is set: the renderer keeps the sizes beside
    /// its list of what to draw, so that it can pass over sprites outside the view without
    /// reading them, and takes them again when this moved.
    static uint64_t SizesSet() { return s_sizesSet; }

    static void DescribeFields(FieldList<SpriteRenderer>& f);

private:
    Vec2 size_{1, 1};
    static inline uint64_t s_sizesSet = 0;
};
