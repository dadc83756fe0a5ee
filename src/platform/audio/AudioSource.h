#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Component.h"
#include "platform/core/FieldList.h"

/// Plays clips from an object. The global volume (AudioListener) scales every source.
/// Everything the source plays stops when its object is deactivated or destroyed.
class AudioSource : public Component {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);

    AudioClip* clip = nullptr;
    bool loop = false;
    /// Starts the clip when the object is enabled.
    bool playOnEnable = false;
    /// The source's volume as set, any value (even infinite); what is heard is this clamped
    /// to [0, 1] (NaN counts as 0) times the clamped global volume.
    float volume = 1;

    /// Plays `clip` from the start (replacing what this source was playing).
    void Play();
    /// Plays `oneShot` once, overlapping anything this source is already playing.
    void PlayOneShot(AudioClip* oneShot);
    /// Stops the clip and every one-shot of this source.
    void Stop();
    /// Whether `clip` is playing (one-shots do not count).
    bool IsPlaying() const;
    /// Sets `volume`; sounds already playing follow at once (a direct write to `volume`
    /// is picked up at the end of the frame).
    void SetVolume(float v);

    static void DescribeFields(FieldList<AudioSource>& f);

private:
    void OnEnable() override;
    void OnDisable() override;
};
