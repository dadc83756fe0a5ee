/*
 * Holds a source's settings and hands playback to the current audio system, which tracks what
 * sounds; without a system, calls do nothing and nothing counts as playing.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/FieldCodec.h"

// A copy has the same settings and plays nothing yet.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      loop(other.loop),
      playOnEnable(other.playOnEnable),
      volume(other.volume) {}

void AudioSource::Play() {
    AudioSystem* audio = AudioSystem::Current();
    // An inactive source plays nothing, as it would be stopped at once.
    if (!audio || !clip || !IsEnabled()) return;
    // Not a one-shot: the system first halts this source's previous clip, and it reads `loop` now,
    // so changing `loop` later does not affect this play.
    audio->Play(*this, *clip, false);
}

void AudioSource::PlayOneShot(AudioClip* oneShot) {
    AudioSystem* audio = AudioSystem::Current();
    if (!audio || !oneShot || !IsEnabled()) return;
    // A one-shot ends after its clip's length even when `loop` is set.
    audio->Play(*this, *oneShot, true);
}

void AudioSource::Stop() {
    if (AudioSystem* audio = AudioSystem::Current()) audio->Stop(*this);
}

bool AudioSource::IsPlaying() const {
    AudioSystem* audio = AudioSystem::Current();
    return audio && audio->IsPlaying(*this);
}

void AudioSource::SetVolume(float v) {
    volume = v;
    // Volumes multiply: 0.5 here under a global 0.5 is heard at 0.25.
    if (AudioSystem* audio = AudioSystem::Current()) audio->ApplyVolumes();
}

void AudioSource::DescribeFields(FieldList<AudioSource>& f) {
    f.Field("clip", &AudioSource::clip);
    f.Field("loop", &AudioSource::loop);
    f.Field("playOnEnable", &AudioSource::playOnEnable);
    f.Field("volume", &AudioSource::volume);
}

void AudioSource::OnEnable() {
    if (playOnEnable) Play();
}

void AudioSource::OnDisable() {
    Stop();
}
