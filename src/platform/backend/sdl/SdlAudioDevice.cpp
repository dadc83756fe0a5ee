#include "platform/backend/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace {
constexpr int kFirstChannels = 32;
// How long a hold takes to fade a channel out, and a release to fade it back in: short enough
// to sound like a stop, long enough that the wave does not step (a click).
constexpr float kFadeSeconds = 0.005f;

int MixerLevel(float level) {
    return static_cast<int>(std::lround(level * MIX_MAX_VOLUME));
}

// Seconds of sound in `bytes` of samples in `format`.
float Seconds(uint32_t bytes, int frequency, Uint16 format, int channels) {
    int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    if (frequency <= 0 || frameBytes <= 0) return 0;
    return static_cast<float>(static_cast<double>(bytes) / frameBytes / frequency);
}

// The mixer's last step before its output leaves for the device.
void Limit(int, void* stream, int bytes, void* limiter) {
    static_cast<PeakLimiter*>(limiter)->Process(static_cast<float*>(stream),
                                                static_cast<size_t>(bytes) / sizeof(float));
}
}  // namespace

SdlAudioDevice::SdlAudioDevice(Mode mode) : mode_(mode) {
    if (mode_ == Mode::Play) {
        Open();
        Audible();  // says at once when there is no device
    }
}

void SdlAudioDevice::Start() {
    if (mode_ == Mode::PlayWhenReady && !opening_.joinable() && !Opened())
        opening_ = std::thread([this] { Open(); });
}

void SdlAudioDevice::Open() {
    // Mixed in floating point, the sum of loud sounds keeps its shape past full scale and the
    // limiter brings it back under; in 16 bits it would be cut off flat.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, AUDIO_F32SYS, 2, 1024) != 0) {
        openError_ =
            std::string("audio: no sound device (") + Mix_GetError() + "); the game runs silent";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
        open_ = true;
        Mix_AllocateChannels(kFirstChannels);
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
        limiter_ = std::make_unique<PeakLimiter>(frequency, channels);
        Mix_RegisterEffect(MIX_CHANNEL_POST, Limit, nullptr, limiter_.get());
    }
    std::lock_guard lock(openedLock_);
    opened_ = true;
}

bool SdlAudioDevice::Opened() const {
    std::lock_guard lock(openedLock_);
    return opened_;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (opening_.joinable()) opening_.join();
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_UnregisterEffect(MIX_CHANNEL_POST, Limit);
    for (void* chunk : chunks_) Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk));
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::Audible() const {
    if (!Opened()) return false;
    if (!openError_.empty() && !reported_) {
        reported_ = true;
        Log::Error(openError_);
    }
    return open_;
}

bool SdlAudioDevice::Load(const std::string& path, Sound& sound, float& seconds,
                          std::string& error) {
    sound = nullptr;
    if (Audible()) {
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) {
            error = Mix_GetError();
            return false;
        }
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
        sound = chunk;
        seconds = Seconds(chunk->alen, frequency, format, channels);
        chunks_.push_back(chunk);
        return true;
    }
    // Without a device the length still comes from the file's own header.
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &bytes)) {
        error = SDL_GetError();
        return false;
    }
    seconds = Seconds(bytes, spec.freq, spec.format, spec.channels);
    SDL_FreeWAV(buffer);
    return true;
}

int SdlAudioDevice::FreeChannel(std::span<const int> busy) {
    int count = Mix_AllocateChannels(-1);
    auto taken = [&](int ch) { return std::find(busy.begin(), busy.end(), ch) != busy.end(); };
    // Prefer a quiet channel, then one that only plays the tail of a finished sound.
    for (int ch = 0; ch < count; ++ch)
        if (!taken(ch) && !Mix_Playing(ch)) return ch;
    for (int ch = 0; ch < count; ++ch)
        if (!taken(ch)) return ch;
    Mix_AllocateChannels(count * 2);
    return count;
}

SdlAudioDevice::Fade& SdlAudioDevice::FadeOf(int channel) {
    while (fades_.size() <= static_cast<size_t>(channel)) {
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
        auto fade = std::make_unique<Fade>();
        fade->step = 1 / std::max(1.f, kFadeSeconds * static_cast<float>(frequency));
        fade->frameSamples = std::max(channels, 1);
        fades_.push_back(std::move(fade));
    }
    return *fades_[static_cast<size_t>(channel)];
}

void SdlAudioDevice::FadeChannel(int channel, void* stream, int bytes, void* data) {
    Fade& fade = *static_cast<Fade*>(data);
    if (fade.fresh.exchange(false)) fade.gain = 1;
    const bool held = fade.held;
    const float goal = held ? 0.f : 1.f;
    if (!held && fade.gain == goal) return;
    auto* samples = static_cast<float*>(stream);
    const size_t count = static_cast<size_t>(bytes) / sizeof(float);
    const auto frame = static_cast<size_t>(fade.frameSamples);
    for (size_t at = 0; at + frame <= count; at += frame) {
        fade.gain = fade.gain < goal ? std::min(goal, fade.gain + fade.step)
                                     : std::max(goal, fade.gain - fade.step);
        for (size_t c = 0; c < frame; ++c) samples[at + c] *= fade.gain;
    }
    // Faded out: the channel stops where it is (the rest of this block is silent).
    if (held && fade.gain == 0) Mix_Pause(channel);
}

int SdlAudioDevice::Play(Sound sound, bool loop, float level, std::span<const int> busy) {
    if (!Audible() || !sound) return -1;
    int channel = FreeChannel(busy);
    // A sound started while the others are held (a click on the pause screen) is heard.
    Fade& fade = FadeOf(channel);
    fade.held = false;
    fade.fresh = true;
    Mix_Volume(channel, MixerLevel(level));
    if (Mix_PlayChannel(channel, static_cast<Mix_Chunk*>(sound), loop ? -1 : 0) < 0) return -1;
    // The mixer drops a channel's effects when its sound ends, unless the sound ended before
    // its effect was added: never two on one channel.
    Mix_UnregisterEffect(channel, FadeChannel);
    Mix_RegisterEffect(channel, FadeChannel, nullptr, &fade);
    return channel;
}

void SdlAudioDevice::SetLevel(int channel, float level) {
    if (Audible() && channel >= 0) Mix_Volume(channel, MixerLevel(level));
}

void SdlAudioDevice::Halt(int channel) {
    if (Audible()) Mix_HaltChannel(channel);
}

void SdlAudioDevice::Hold(bool held) {
    if (!Audible()) return;
    // The mixer's thread fades each channel out and then pauses it (FadeChannel).
    for (auto& fade : fades_) fade->held = held;
    if (!held) Mix_Resume(-1);
}
