#pragma once
#include <string>

#include "platform/core/Vec.h"
#include "platform/render/Sprite.h"

class GameObject;
class Text;

// Pieces of the overlays that code builds (house ads, the leaderboard view) in the game's
// look, without a scene file.
namespace ui_parts {

/// The game's UI picture `sprites/ui/<name>`.
Sprite* UiSprite(const std::string& name);

/// A child UI object of `parent` placed by anchor and pivot (both the same point of the
/// parent and of itself), offset by `at`, of `size`, in canvas units.
GameObject* Place(GameObject* parent, const char* name, Vec2 anchor, Vec2 at, Vec2 size);

/// A one-line text label centred on `at` from the parent's centre; it shrinks to fit its
/// width rather than wrap.
Text* Label(GameObject* parent, const char* name, const std::string& text, Vec2 at, Vec2 size,
            int fontSize, Rgba32 color, bool bold = false);

}  // namespace ui_parts
