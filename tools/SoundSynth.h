// Synthesis of the game's sound clips. Everything here is plain standard C++ so that the
// generator and its tests build without any audio library.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace contrail::sound {

inline constexpr int kSampleRate = 44100;

// Mono samples in [-1, 1] at kSampleRate.
using Samples = std::vector<double>;

struct Clip {
    std::string fileName;  // e.g. "pickup.wav"
    bool loop = false;     // loops join end to start; one-shots start and end at silence
    Samples samples;
};

// One function per clip. Each uses its own fixed noise seed, so the output never changes
// from run to run.
Samples buttonClick();
Samples missileEngine();
Samples missileExplosion();
Samples planeExplosion();
Samples planeEngine();
Samples pickup();

// Every clip the game uses, in a fixed order.
std::vector<Clip> renderAll();

// Peak and RMS level in dB relative to full scale (-inf for silence).
double peakDbfs(const Samples& samples);
double rmsDbfs(const Samples& samples);

// Rounds to signed 16-bit, clamping anything outside [-1, 1].
std::vector<std::int16_t> toPcm16(const Samples& samples);

// A complete canonical 44-byte-header PCM WAV file: mono, 16 bits.
std::vector<std::uint8_t> encodeWav(const std::vector<std::int16_t>& pcm,
                                    int sampleRate = kSampleRate);

// Renders every clip into `dir` (created if missing); returns the paths written.
std::vector<std::filesystem::path> writeAll(const std::filesystem::path& dir);

}  // namespace contrail::sound
