#pragma once
#include "platform/core/Asset.h"

/// A sound clip (WAV or OGG), loaded once per path and shared.
struct AudioClip : Asset {
    using Asset::Asset;
    /// Length in seconds (0 until the audio layer has decoded it).
    float length = 0;
    /// The audio device's decoded sound, or nullptr.
    void* chunk = nullptr;
};
