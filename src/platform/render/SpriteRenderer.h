#pragma once
#include "platform/core/Component.h"
#include "platform/core/FieldList.h"
#include "platform/render/Sprite.h"

/// Draws a sprite centred on its object in the world, turned with it, `size` world units
/// wide and high (times the object's scale), tinted by `color`. Higher sorting orders draw
/// on top; equal orders draw in scene order.
class SpriteRenderer : public Component {
public:
    Sprite* sprite = nullptr;
    Rgba32 color{255, 255, 255, 255};
    int sortingOrder = 0;
    Vec2 size{1, 1};

    void SetSprite(Sprite* s) { sprite = s; }

    static void DescribeFields(FieldList<SpriteRenderer>& f);
};
