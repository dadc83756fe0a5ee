#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace {
// Game time is a sum of float frame times; an end within this of now has been reached.
constexpr double kTimeSlack = 1e-6;
// The end of a sound whose clip's read is held: it lasts until the read.
constexpr double kUntilRead = std::numeric_limits<double>::infinity();

float Clamp01(float v) {
    if (!(v > 0)) return 0;  // NaN is silence
    return v < 1 ? v : 1;
}

std::string FullPath(const AudioClip& clip) {
    return Engine::Current().resources().PathOf(clip.path);
}
}  // namespace

AudioSystem::AudioSystem(AudioDevice& device) : device_(device) {
    current_ = this;
    // Each audio system starts at full global volume.
    AudioListener::SetGlobalVolume(1);
}

AudioSystem::~AudioSystem() {
    device_.Halt(-1);
    // The clips (still owned by the engine's resources) no longer hold the device's sounds.
    for (auto& entry : prepared_) entry.first->chunk = nullptr;
    if (current_ == this) current_ = nullptr;
}

void AudioSystem::Prepare(AudioClip& clip) {
    const bool audible = device_.Audible();
    auto it = prepared_.find(&clip);
    if (it != prepared_.end() && (it->second || !audible)) return;
    if (holding_ && !audible) {
        if (std::find(held_.begin(), held_.end(), &clip) == held_.end()) held_.push_back(&clip);
        return;
    }
    prepared_[&clip] = audible;
    std::string path = FullPath(clip);
    std::string error;
    if (!device_.Load(path, clip.chunk, clip.length, error))
        Log::Error("audio: cannot read " + path + " (" + error + ")");
}

float AudioSystem::HeardVolume(const AudioSource& source) {
    return Clamp01(source.volume) * Clamp01(AudioListener::GlobalVolume());
}

bool AudioSystem::Sounding(const Sound& s) const {
    return s.loop || Time::time() + kTimeSlack < s.until;
}

void AudioSystem::ReadHeldClips() {
    holding_ = false;
    for (AudioClip* clip : held_) Prepare(*clip);
    held_.clear();
    // No frame has passed since they started: each ends its clip's length from now.
    for (Sound& s : sounds_)
        if (s.until == kUntilRead) s.until = Time::time() + s.clip->length;
}

void AudioSystem::Play(AudioSource& source, AudioClip& clip, bool oneShot) {
    Prepare(clip);
    const bool held = std::find(held_.begin(), held_.end(), &clip) != held_.end();
    // A source plays one clip at a time; one-shots overlap it and each other.
    if (!oneShot)
        for (Sound& s : sounds_)
            if (s.key == &source && !s.oneShot) Halt(s);
    std::erase_if(sounds_, [](const Sound& s) { return s.key == nullptr; });

    const float heard = HeardVolume(source);
    Sound sound{&source,
                &source,
                &clip,
                held ? kUntilRead : Time::time() + clip.length,
                !oneShot && source.loop,
                oneShot,
                -1,
                heard};
    if (clip.chunk) {
        busy_.clear();
        for (const Sound& s : sounds_)
            if (s.channel >= 0 && Sounding(s)) busy_.push_back(s.channel);
        sound.channel = device_.Play(clip.chunk, sound.loop, heard, busy_);
    }
    sounds_.push_back(sound);
    if (device_.Records()) {
        ++playsTotal_;
        ++playCounts_[clip.path];
        plays_.push_back({clip.path, source.gameObject().Path(), Time::time(), oneShot, heard});
        if (plays_.size() > kRecentPlays) plays_.pop_front();
    }
}

void AudioSystem::Halt(Sound& s) {
    if (s.channel >= 0) device_.Halt(s.channel);
    s.channel = -1;
    s.key = nullptr;
}

void AudioSystem::Stop(const AudioSource& source) {
    for (Sound& s : sounds_)
        if (s.key == &source) Halt(s);
    std::erase_if(sounds_, [](const Sound& s) { return s.key == nullptr; });
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
    for (const Sound& s : sounds_)
        if (s.key == &source && !s.oneShot && Sounding(s)) return true;
    return false;
}

int AudioSystem::OneShotsPlaying(const AudioSource& source) const {
    int n = 0;
    for (const Sound& s : sounds_)
        if (s.key == &source && s.oneShot && Sounding(s)) ++n;
    return n;
}

int AudioSystem::SoundsPlaying() const {
    return static_cast<int>(
        std::count_if(sounds_.begin(), sounds_.end(), [&](const Sound& s) { return Sounding(s); }));
}

int AudioSystem::PlayCount(const std::string& clipPath) const {
    if (clipPath.empty()) return playsTotal_;
    auto it = playCounts_.find(clipPath);
    return it == playCounts_.end() ? 0 : it->second;
}

void AudioSystem::ClearPlays() {
    plays_.clear();
    playCounts_.clear();
    playsTotal_ = 0;
}

void AudioSystem::ApplyVolumes() {
    for (Sound& s : sounds_) {
        AudioSource* source = s.source.get();
        if (!source || s.channel < 0) continue;
        float level = HeardVolume(*source);
        if (level == s.appliedLevel) continue;
        s.appliedLevel = level;
        device_.SetLevel(s.channel, level);
    }
}

void AudioSystem::Present() {
    // Finished sounds leave the list (the device lets their channel run out by itself);
    // volumes written straight into sources' fields reach the device here.
    std::erase_if(sounds_, [&](const Sound& s) { return !Sounding(s) || !s.source; });
    ApplyVolumes();
}

void AudioSystem::PausedChanged(bool paused) {
    // Sounds end by game time, which stands still while paused: the device holds them too.
    device_.Hold(paused);
}

void AudioSystem::SceneUnloaded() {
    // Sources of the old scene stopped in their disable hooks; drop anything left over.
    std::erase_if(sounds_, [](const Sound& s) { return !s.source; });
}
