#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/FieldList.h"

/// A UI text label drawn in its RectTransform with the game's font.
class Text : public Component {
public:
    std::string text;
    /// Height of the letters in canvas units.
    int fontSize = 64;
    Rgba32 color{255, 255, 255, 255};
    /// "left", "center" or "right".
    std::string alignment = "center";
    bool bold = false;
    /// Drawn at a smaller size when the text would run out of its rectangle at `fontSize`
    /// (a message with a path in it); otherwise it is centred on the rectangle and may overflow.
    bool shrinkToFit = false;

    void SetText(const std::string& t) { text = t; }

    static void DescribeFields(FieldList<Text>& f);
};
