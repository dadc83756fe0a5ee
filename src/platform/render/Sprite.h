#pragma once
#include "platform/core/Asset.h"

/// A picture from an SVG (rasterised at the size it is drawn, so it stays sharp) or PNG
/// file, loaded once per path and shared. The renderer keeps its textures.
struct Sprite : Asset {
    using Asset::Asset;
    bool IsSvg() const { return path.size() > 4 && path.compare(path.size() - 4, 4, ".svg") == 0; }
};

/// A texture for particle effects (any picture file), loaded once per path and shared.
struct Texture : Asset {
    using Asset::Asset;
};
