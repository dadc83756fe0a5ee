#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/FieldList.h"

/// Plays clips from an object. The global volume (AudioListener) scales every source.
class AudioSource : public Component {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);

    AudioClip* clip = nullptr;
    bool loop = false;
    /// Starts the clip when the object is enabled.
    bool playOnEnable = false;
    /// The source's volume as set; what is heard is this clamped to [0, 1] times the
    /// global volume.
    float volume = 1;

    /// Plays `clip` from the start (replacing what this source was playing).
    void Play();
    /// Plays `oneShot` once, overlapping anything this source is already playing.
    void PlayOneShot(AudioClip* oneShot);
    void Stop();
    /// Whether `clip` is playing (one-shots do not count).
    bool IsPlaying() const;
    void SetVolume(float v) { volume = v; }

    static void DescribeFields(FieldList<AudioSource>& f);

private:
    void OnEnable() override;
    void OnDisable() override;

    int channel_ = -1;
    double playStarted_ = -1;
};

/// The global volume that multiplies every audio source.
class AudioListener {
public:
    static float GlobalVolume();
    /// Sets the global volume (0 silent, 1 full).
    static void SetGlobalVolume(float volume);
};
