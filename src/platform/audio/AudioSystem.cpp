#include "platform/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace {
// Game time is a sum of float frame times; an end within this of now has been reached.
constexpr double kTimeSlack = 1e-6;
constexpr int kFirstChannels = 32;

float Clamp01(float v) {
    if (!(v > 0)) return 0;  // NaN is silence
    return v < 1 ? v : 1;
}

int MixerLevel(float heard) {
    return static_cast<int>(std::lround(heard * MIX_MAX_VOLUME));
}

std::string FullPath(const AudioClip& clip) {
    return Engine::Current().resources().PathOf(clip.path);
}

// Seconds of sound in `bytes` of samples in `format`.
float Seconds(uint32_t bytes, int frequency, Uint16 format, int channels) {
    int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    if (frequency <= 0 || frameBytes <= 0) return 0;
    return static_cast<float>(static_cast<double>(bytes) / frameBytes / frequency);
}
}  // namespace

AudioSystem::AudioSystem(Backend backend) : backend_(backend) {
    current_ = this;
    // Each audio system starts at full global volume.
    AudioListener::SetGlobalVolume(1);
    if (backend_ != Backend::Mixer) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Error(std::string("audio: no sound device (") + Mix_GetError() +
                   "); the game runs silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    deviceOpen_ = true;
    Mix_AllocateChannels(kFirstChannels);
}

AudioSystem::~AudioSystem() {
    if (deviceOpen_) {
        Mix_HaltChannel(-1);
        for (void* chunk : chunks_) Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk));
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // The clips (still owned by the engine's resources) no longer hold the mixer's sounds.
        for (AudioClip* clip : prepared_) clip->chunk = nullptr;
    }
    if (current_ == this) current_ = nullptr;
}

void AudioSystem::Prepare(AudioClip& clip) {
    if (!prepared_.insert(&clip).second) return;
    std::string path = FullPath(clip);
    if (deviceOpen_) {
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) {
            Log::Error("audio: cannot read " + path + " (" + Mix_GetError() + ")");
            return;
        }
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
        clip.chunk = chunk;
        clip.length = Seconds(chunk->alen, frequency, format, channels);
        chunks_.push_back(chunk);
        return;
    }
    // Without a device the length still comes from the file's own header.
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &bytes)) {
        Log::Error("audio: cannot read " + path + " (" + SDL_GetError() + ")");
        return;
    }
    clip.length = Seconds(bytes, spec.freq, spec.format, spec.channels);
    SDL_FreeWAV(buffer);
}

float AudioSystem::HeardVolume(const AudioSource& source) {
    return Clamp01(source.volume) * Clamp01(AudioListener::GlobalVolume());
}

bool AudioSystem::Sounding(const Sound& s) const {
    return s.loop || Time::time() + kTimeSlack < s.until;
}

void AudioSystem::Play(AudioSource& source, AudioClip& clip, bool oneShot) {
    Prepare(clip);
    // A source plays one clip at a time; one-shots overlap it and each other.
    if (!oneShot)
        for (Sound& s : sounds_)
            if (s.key == &source && !s.oneShot) Halt(s);
    std::erase_if(sounds_, [](const Sound& s) { return s.key == nullptr; });

    const float heard = HeardVolume(source);
    Sound sound{&source,
                &source,
                &clip,
                Time::time() + clip.length,
                !oneShot && source.loop,
                oneShot,
                -1,
                MixerLevel(heard)};
    if (deviceOpen_ && clip.chunk) {
        int channel = FreeChannel();
        Mix_Volume(channel, sound.appliedLevel);
        if (Mix_PlayChannel(channel, static_cast<Mix_Chunk*>(clip.chunk), sound.loop ? -1 : 0) >= 0)
            sound.channel = channel;
    }
    sounds_.push_back(sound);
    if (backend_ == Backend::Recording)
        plays_.push_back({clip.path, source.gameObject().Path(), Time::time(), oneShot, heard});
}

int AudioSystem::FreeChannel() {
    int count = Mix_AllocateChannels(-1);
    std::vector<bool> taken(count, false);
    for (const Sound& s : sounds_)
        if (s.channel >= 0 && s.channel < count && Sounding(s)) taken[s.channel] = true;
    // Prefer a quiet channel, then one that only plays the tail of a finished sound.
    for (int ch = 0; ch < count; ++ch)
        if (!taken[ch] && !Mix_Playing(ch)) return ch;
    for (int ch = 0; ch < count; ++ch)
        if (!taken[ch]) return ch;
    Mix_AllocateChannels(count * 2);
    return count;
}

void AudioSystem::Halt(Sound& s) {
    if (s.channel >= 0) Mix_HaltChannel(s.channel);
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
    if (clipPath.empty()) return static_cast<int>(plays_.size());
    return static_cast<int>(std::count_if(plays_.begin(), plays_.end(),
                                          [&](const PlayRecord& p) { return p.clip == clipPath; }));
}

void AudioSystem::ApplyVolumes() {
    for (Sound& s : sounds_) {
        AudioSource* source = s.source.get();
        if (!source || s.channel < 0) continue;
        int level = MixerLevel(HeardVolume(*source));
        if (level == s.appliedLevel) continue;
        s.appliedLevel = level;
        Mix_Volume(s.channel, level);
    }
}

void AudioSystem::Present() {
    // Finished sounds leave the list (the mixer lets their channel run out by itself);
    // volumes written straight into sources' fields reach the mixer here.
    std::erase_if(sounds_, [&](const Sound& s) { return !Sounding(s) || !s.source; });
    ApplyVolumes();
}

void AudioSystem::SceneUnloaded() {
    // Sources of the old scene stopped in their disable hooks; drop anything left over.
    std::erase_if(sounds_, [](const Sound& s) { return !s.source; });
}
