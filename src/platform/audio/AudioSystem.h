#pragma once
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

struct AudioClip;
class AudioSource;

/// What is sounding: every audio source's clip and one-shots, with the time each one ends
/// (by the clip's length), and the heard volume of each (the source's volume clamped to
/// [0, 1] times the clamped global volume). Two backends keep the same state:
/// - Mixer plays through SDL2_mixer. Without a sound device it logs that once and the game
///   runs on silent.
/// - Recording plays nothing and records every play, for headless runs and tests.
/// Create it after the Engine and destroy it before; add it with Engine::AddSystem (it
/// tidies up in Present).
class AudioSystem : public EngineSystem {
public:
    enum class Backend { Mixer, Recording };

    /// One call of Play or PlayOneShot, as the recording backend saw it.
    struct PlayRecord {
        std::string clip;    ///< the clip's asset path
        std::string object;  ///< path of the source's object
        double time;         ///< game time of the call, seconds
        bool oneShot;
        float volume;  ///< heard volume at the start, in [0, 1]
    };

    explicit AudioSystem(Backend backend);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// The system sources play through, or nullptr when none exists.
    static AudioSystem* Current() { return current_; }

    Backend backend() const { return backend_; }
    /// Whether the mixer has a sound device (always false for the recording backend).
    bool DeviceOpen() const { return deviceOpen_; }

    /// Whether `source`'s clip is playing now (one-shots do not count).
    bool IsPlaying(const AudioSource& source) const;
    /// Sounds playing now (clips and one-shots of every source).
    int SoundsPlaying() const;
    /// One-shots of `source` playing now.
    int OneShotsPlaying(const AudioSource& source) const;
    /// What `source` is heard at, in [0, 1].
    static float HeardVolume(const AudioSource& source);

    /// Every play so far (recording backend), oldest first.
    const std::vector<PlayRecord>& Plays() const { return plays_; }
    /// Plays so far of the clip at `clipPath` (empty: of every clip).
    int PlayCount(const std::string& clipPath = {}) const;
    void ClearPlays() { plays_.clear(); }

    /// Reads the clip's sound and length, once. A clip that cannot be read stays silent
    /// (length 0) and is logged once.
    void Prepare(AudioClip& clip);

    // ---- For AudioSource and AudioListener ----
    void Play(AudioSource& source, AudioClip& clip, bool oneShot);
    void Stop(const AudioSource& source);
    /// Applies changed source or global volumes to what is playing.
    void ApplyVolumes();

    void Present() override;
    void SceneUnloaded() override;

private:
    struct Sound {
        Ref<AudioSource> source;
        const AudioSource* key;
        AudioClip* clip;
        double until;
        bool loop;
        bool oneShot;
        int channel;       // mixer channel, -1 when silent
        int appliedLevel;  // mixer volume last given to the channel (0..128)
    };

    bool Sounding(const Sound& s) const;
    void Halt(Sound& s);
    int FreeChannel();

    static inline AudioSystem* current_ = nullptr;
    Backend backend_;
    bool deviceOpen_ = false;
    std::vector<Sound> sounds_;
    std::vector<PlayRecord> plays_;
    std::vector<void*> chunks_;  // Mix_Chunk* this system loaded, freed when it closes
    std::unordered_set<AudioClip*> prepared_;
};
