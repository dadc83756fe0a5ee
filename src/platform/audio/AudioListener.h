#pragma once

/// The global volume that multiplies every audio source.
class AudioListener {
public:
    /// The global volume as last set (1 at start), unclamped.
    static float GlobalVolume();
    /// Sets the global volume (0 silent, 1 full); what is heard uses it clamped to [0, 1].
    static void SetGlobalVolume(float volume);
};
