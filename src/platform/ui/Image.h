#pragma once
#include "platform/core/Component.h"
#include "platform/core/FieldList.h"
#include "platform/render/Sprite.h"

/// A UI picture filling its RectTransform, tinted by `color` (a plain rectangle of that
/// colour when it has no sprite).
class Image : public Component {
public:
    Sprite* sprite = nullptr;
    Rgba32 color{255, 255, 255, 255};
    /// Keep the sprite's aspect ratio inside the rectangle.
    bool preserveAspect = true;
    /// Catches presses: widgets drawn under it take none (a backdrop behind a dialog).
    bool blocksPointer = false;

    void SetSprite(Sprite* s) { sprite = s; }
    void SetColor(Rgba32 c) { color = c; }

    static void DescribeFields(FieldList<Image>& f);
};
