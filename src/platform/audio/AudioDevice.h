#pragma once
#include <span>
#include <string>

/// The machine's sound output behind the audio system: decodes clips and plays them on
/// numbered channels. Every call is on the main thread.
class AudioDevice {
public:
    /// A decoded sound the device keeps until it goes.
    using Sound = void*;

    virtual ~AudioDevice() = default;

    /// Whether sound really comes out (a device is open).
    virtual bool Audible() const = 0;
    /// Whether the audio system should keep a record of every play (runs nobody hears).
    virtual bool Records() const = 0;
    /// Reads the sound file at `path`: its length in seconds and, when audible, the decoded
    /// sound (else nullptr). False with `error` set when the file cannot be read.
    virtual bool Load(const std::string& path, Sound& sound, float& seconds,
                      std::string& error) = 0;
    /// Starts `sound` at `level` in [0, 1], looping or once, on a channel not in `busy` (the
    /// channels whose sounds are still due); the channel, or -1 when it did not start.
    virtual int Play(Sound sound, bool loop, float level, std::span<const int> busy) = 0;
    /// Sets the level, in [0, 1], of what plays on `channel`.
    virtual void SetLevel(int channel, float level) = 0;
    /// Stops `channel`; -1 stops every channel.
    virtual void Halt(int channel) = 0;
    /// Holds every channel where it is (`held`) or lets them all go on; a device that plays
    /// may fade them out and in over a few milliseconds. A sound started while held is heard.
    virtual void Hold(bool held) = 0;
};
