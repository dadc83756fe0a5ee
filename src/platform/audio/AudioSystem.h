#pragma once
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

struct AudioClip;
class AudioSource;

/// What is sounding: every audio source's clip and one-shots, with the time each one ends
/// (by the clip's length in game time, so a pause holds them), and the heard volume of each (the
/// source's volume clamped to [0, 1] times the clamped global volume). It plays through the
/// backend's audio device and keeps the same state whether the device sounds or not; a device
/// nobody hears makes it record every play, for headless runs and tests. Create it after the Engine
/// and destroy it before, and before its device; add it with Engine::AddSystem (it tidies up in
/// Present).
class AudioSystem : public EngineSystem {
public:
    /// One call of Play or PlayOneShot, as the record keeps it.
    struct PlayRecord {
        std::string clip;    ///< the clip's asset path
        std::string object;  ///< path of the source's object
        double time;         ///< game time of the call, seconds
        bool oneShot;
        float volume;  ///< heard volume at the start, in [0, 1]
    };

    /// Plays through `device` (not owned).
    explicit AudioSystem(AudioDevice& device);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// The system sources play through, or nullptr when none exists.
    static AudioSystem* Current() { return current_; }

    /// Whether sound really comes out.
    bool DeviceOpen() const { return device_.Audible(); }

    /// Whether `source`'s clip is playing now (one-shots do not count).
    bool IsPlaying(const AudioSource& source) const;
    /// Sounds playing now (clips and one-shots of every source).
    int SoundsPlaying() const;
    /// One-shots of `source` playing now.
    int OneShotsPlaying(const AudioSource& source) const;
    /// What `source` is heard at, in [0, 1].
    static float HeardVolume(const AudioSource& source);

    /// The latest plays (when the device records), oldest first: at most kRecentPlays, so
    /// that a long headless run keeps a bounded record.
    const std::deque<PlayRecord>& Plays() const { return plays_; }
    static constexpr size_t kRecentPlays = 1000;
    /// Plays so far of the clip at `clipPath` (empty: of every clip), however many.
    int PlayCount(const std::string& clipPath = {}) const;
    void ClearPlays();

    /// Reads the clip's sound and length, once, and again once the device has become audible
    /// if it was not when the clip was first read. A clip that cannot be read stays silent
    /// (length 0) and is logged.
    void Prepare(AudioClip& clip);
    /// Until ReadHeldClips, clips are not read while the device is not audible: their reads
    /// wait for the thread that holds them, and what plays them meanwhile lasts until then. For
    /// a scene loading on another thread while the window opens: reading a sound file reads
    /// the media layer's settings, which the window's opening changes, and the two must not
    /// meet. No frame may pass while reads are held.
    void HoldReads() { holding_ = true; }
    /// Reads the clips held since HoldReads, on the calling thread, and gives what played
    /// them their lengths.
    void ReadHeldClips();

    // ---- For AudioSource and AudioListener ----
    void Play(AudioSource& source, AudioClip& clip, bool oneShot);
    void Stop(const AudioSource& source);
    /// Applies changed source or global volumes to what is playing.
    void ApplyVolumes();

    void Present() override;
    void SceneUnloaded() override;
    /// Holds every sound while the game is paused and lets it go on after.
    void PausedChanged(bool paused) override;

private:
    struct Sound {
        Ref<AudioSource> source;
        const AudioSource* key;
        AudioClip* clip;
        double until;
        bool loop;
        bool oneShot;
        int channel;         // device channel, -1 when silent
        float appliedLevel;  // level last given to the channel
    };

    bool Sounding(const Sound& s) const;
    void Halt(Sound& s);

    static inline AudioSystem* current_ = nullptr;
    AudioDevice& device_;
    std::vector<Sound> sounds_;
    std::deque<PlayRecord> plays_;
    std::unordered_map<std::string, int> playCounts_;  // by clip path
    int playsTotal_ = 0;
    std::vector<int> busy_;
    std::unordered_map<AudioClip*, bool> prepared_;  // clip -> read while the device was audible
    bool holding_ = false;
    std::vector<AudioClip*> held_;  // clips whose reads wait for ReadHeldClips
};
