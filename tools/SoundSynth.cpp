/*
 * Synthesises six short sound clips from sine waves and seeded noise, then encodes them as WAV
 * files. A clip function builds its layers as buffers of doubles, shapes them with filters and
 * envelopes, mixes them and sets the final level. One-shot clips get faded edges and a peak level,
 * while loops are filtered as periodic signals and levelled by loudness. The results are gathered
 * into a list, turned into 16-bit samples, wrapped in a header and written to disk. Noise is drawn
 * from one sequential stream per clip, so the order of the draws is part of the output.
 */
#include "SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <string_view>

namespace contrail::sound {
namespace {

// Held as a double so that dividing an integer sample index by it gives fractional seconds.
constexpr double kFs = kSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Fixed noise seeds, one per clip, so every run writes the same bytes.
constexpr std::uint64_t kClickSeed = 0xC0117A11C11C0001ULL;
constexpr std::uint64_t kMissileEngineSeed = 0xC0117A11E4617002ULL;
constexpr std::uint64_t kMissileBoomSeed = 0xC0117A11B0030003ULL;
constexpr std::uint64_t kPlaneBoomSeed = 0xC0117A11B0030004ULL;
constexpr std::uint64_t kPlaneEngineSeed = 0xC0117A11E4617005ULL;

// Target levels: explosions loudest, interface sounds a step below, loops underneath.
constexpr double kExplosionPeakDb = -1.0;
constexpr double kInterfacePeakDb = -6.0;
constexpr double kPlaneEngineRmsDb = -16.0;
constexpr double kMissileEngineRmsDb = -19.0;  // many play at once
constexpr double kMaxPeakDb = -1.0;

// Rounds to the nearest whole sample: 0.060 s at 44.1 kHz is 2646 samples.
std::size_t frames(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * kFs));
}

// Amplitude ratio, hence the 20: -6 dB gives about 0.501 and 0 dB gives exactly 1.
double dbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}

// SplitMix64: tiny, well mixed and identical on every platform, unlike the standard
// distributions whose output is left to each library.
class Noise {
public:
    // The seed is the whole state, so two generators with the same seed give the same sequence.
    explicit Noise(std::uint64_t seed) : state_(seed) {}

    // Uniform in [-1, 1).
    double next() {
        // Overflow is expected here: unsigned arithmetic wraps round by definition.
        state_ += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        z ^= z >> 31;
        // Keeps the top 53 bits, which a double holds exactly. Scaling by 2^-52 gives [0, 2), and
        // subtracting 1 moves that to [-1, 1).
        return static_cast<double>(z >> 11) * 0x1.0p-52 - 1.0;
    }

    // Takes n draws from the shared stream, so moving a fill before or after another changes both
    // buffers.
    Samples fill(std::size_t n) {
        Samples out(n);
        for (double& s : out) s = next();
        return out;
    }

private:
    std::uint64_t state_;
};

// Second-order section with the usual audio-cookbook designs.
struct Biquad {
    // The default coefficients pass the input through unchanged; z1 and z2 carry the filter's
    // memory from sample to sample.
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double z1 = 0, z2 = 0;

    double process(double x) {
        const double y = b0 * x + z1;
        // Has to come before the next line, because it needs z2 as the previous sample left it.
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }

    void apply(Samples& x) {
        for (double& s : x) s = process(s);
    }

    // Filters `x` as if it repeated forever: earlier passes settle the filter into its steady
    // state, so the result is exactly as periodic as the input.
    void applyLoop(Samples& x) {
        // Two passes run on copies of the samples and drop the output, so they change only z1 and
        // z2. The third pass then starts from the state that the end of the loop leaves behind,
        // which removes the click a cold start would put at the seam.
        for (int warm = 0; warm < 2; ++warm) {
            for (double s : x) process(s);
        }
        apply(x);
    }

    // Divides by a0 once here, so that `process` can treat it as 1.
    static Biquad normalized(double b0, double b1, double b2, double a0, double a1, double a2) {
        Biquad f;
        f.b0 = b0 / a0;
        f.b1 = b1 / a0;
        f.b2 = b2 / a0;
        f.a1 = a1 / a0;
        f.a2 = a2 / a0;
        return f;
    }

    // Constant input passes at gain 1: the b terms sum to 2(1 - c), and so do the a terms.
    static Biquad lowpass(double hz, double q) {
        const double w = kTwoPi * hz / kFs, c = std::cos(w), alpha = std::sin(w) / (2 * q);
        return normalized((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    }

    // The b terms sum to zero, so a constant offset is removed.
    static Biquad highpass(double hz, double q) {
        const double w = kTwoPi * hz / kFs, c = std::cos(w), alpha = std::sin(w) / (2 * q);
        return normalized((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    }

    // Unity gain at the centre frequency.
    static Biquad bandpass(double hz, double q) {
        const double w = kTwoPi * hz / kFs, c = std::cos(w), alpha = std::sin(w) / (2 * q);
        return normalized(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
    }
};

// One-pole low-pass whose cutoff may change every sample (used for sweeps).
struct SweepLowpass {
    double y = 0;
    double process(double x, double hz) {
        // For a cutoff above zero the factor lies between 0 and 1, so y moves towards x without
        // overshooting, however fast the cutoff changes.
        y += (1.0 - std::exp(-kTwoPi * hz / kFs)) * (x - y);
        return y;
    }
};

double peakOf(const Samples& x) {
    double p = 0;
    for (double s : x) p = std::max(p, std::abs(s));
    return p;
}

double rmsOf(const Samples& x) {
    if (x.empty()) return 0;
    double sum = 0;
    for (double s : x) sum += s * s;
    return std::sqrt(sum / static_cast<double>(x.size()));
}

void scale(Samples& x, double gain) {
    for (double& s : x) s *= gain;
}

void normalizePeak(Samples& x, double db) {
    // A silent or empty buffer has peak 0 and is left alone, which avoids a division by zero.
    if (const double p = peakOf(x); p > 0) scale(x, dbToGain(db) / p);
}

void normalizeRms(Samples& x, double db) {
    if (const double r = rmsOf(x); r > 0) scale(x, dbToGain(db) / r);
}

// Loops are set by loudness, but never allowed past the peak ceiling.
void levelLoop(Samples& x, double rmsDb) {
    normalizeRms(x, rmsDb);
    // When the ceiling applies, the whole loop is turned down instead of clipped, so it ends up
    // quieter than the loudness asked for.
    if (peakOf(x) > dbToGain(kMaxPeakDb)) normalizePeak(x, kMaxPeakDb);
}

// Raised-cosine fades: the first and the last sample become exactly zero.
void fadeEdges(Samples& x, double inSeconds, double outSeconds) {
    // A clip shorter than the fade is faded over its full length, which keeps the indices in
    // range.
    const std::size_t in = std::min(frames(inSeconds), x.size());
    for (std::size_t i = 0; i < in; ++i) {
        x[i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / in);
    }
    const std::size_t out = std::min(frames(outSeconds), x.size());
    for (std::size_t k = 0; k < out; ++k) {
        // Uses k + 1 so that the last sample, k = out - 1, reaches cos(pi) and a gain of zero.
        const double g = 0.5 + 0.5 * std::cos(std::numbers::pi * static_cast<double>(k + 1) / out);
        x[x.size() - out + k] *= g;
    }
}

// Attack-then-decay envelope starting at `start`; zero before it.
double strike(double t, double start, double attack, double decay) {
    if (t < start) return 0;
    const double u = t - start;
    // The decay runs from the start of the strike and not from the end of the attack, so the
    // envelope tops out a little below 1.
    const double rise = u < attack ? 0.5 - 0.5 * std::cos(std::numbers::pi * u / attack) : 1.0;
    return rise * std::exp(-u / decay);
}

struct Burst {
    double start;  // seconds
    double gain;
    double decay;  // seconds
};

// The two explosions share one recipe: a sine thump falling in pitch, a noise blast whose
// brightness falls away, sparse crackle, and a low rumble tail.
struct ExplosionShape {
    // Sweep and decay values are time constants in seconds. Gains are relative to the blast, which
    // is mixed at 1. The designated initialisers that fill this struct must follow the order of
    // its fields.
    double seconds;
    std::uint64_t seed;
    double thumpFromHz, thumpToHz, thumpSweep, thumpDecay, thumpGain;
    double brightFromHz, brightToHz, brightSweep;
    std::vector<Burst> bursts;
    double crackleRate, crackleDecay, crackleGain;
    double rumbleHz, rumbleDecay, rumbleGain;
    double fadeOut;
};

// Renders four layers, brings them to a common peak, mixes them by their gains and sets the final
// level. One noise stream feeds the blast, crackle, rumble and wobble in that order, so reordering
// them changes the sound.
Samples explosion(const ExplosionShape& shape) {
    const std::size_t n = frames(shape.seconds);
    Noise noise(shape.seed);

    Samples thump(n);
    double phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = i / kFs;
        // Falls exponentially from one pitch to the other: 140 to 48 Hz with a sweep of 0.05 s
        // gives about 82 Hz after 0.05 s.
        const double hz = shape.thumpToHz +
                          (shape.thumpFromHz - shape.thumpToHz) * std::exp(-t / shape.thumpSweep);
        thump[i] = std::sin(phase) * strike(t, 0, 0.004, shape.thumpDecay);
        // Adds up the phase step by step because the pitch keeps changing; computing it as
        // frequency times t would bend the pitch. Advancing after use starts the sine at zero.
        phase += kTwoPi * hz / kFs;
    }

    Samples blast(n);
    SweepLowpass first, second;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = i / kFs;
        double env = 0, flash = 0;
        for (const Burst& b : shape.bursts) {
            env += b.gain * strike(t, b.start, 0.0015, b.decay);
            // Each burst brightens the noise afresh when it begins, on top of what is left of
            // earlier flashes.
            if (t >= b.start) flash += b.gain * std::exp(-(t - b.start) / shape.brightSweep);
        }
        // The cap keeps overlapping bursts from pushing the cutoff past `brightFromHz`: gains of
        // 1.0 and 0.15 at t = 0 sum to 1.15 and count as 1.
        const double hz =
            shape.brightToHz + (shape.brightFromHz - shape.brightToHz) * std::min(flash, 1.0);
        // Two one-pole stages in series cut the highs more steeply than a single one.
        blast[i] = second.process(first.process(noise.next(), hz), hz) * env;
    }

    // Crackle: sparse, short, softly windowed sine grains that thin out and fade.
    Samples crackle(n);
    // Stops after 2.5 decay times, when the fade is down to about 0.08; with a decay of 0.15 s
    // that is 0.375 s.
    const std::size_t crackleEnd = std::min(n, frames(2.5 * shape.crackleDecay));
    for (std::size_t i = 0; i < crackleEnd; ++i) {
        const double t = i / kFs;
        const double fade = std::exp(-t / shape.crackleDecay);
        // Maps the draw to [0, 1) and compares it with the chance per sample, so a rate of 90
        // means about 90 grains a second at first, thinning with the fade. The three draws below
        // happen only on a hit.
        if (0.5 * (noise.next() + 1.0) >= shape.crackleRate / kFs * fade) continue;
        // Pitch is spread evenly from 1200 to 3500 Hz.
        const double hz = 1200 + 2300 * 0.5 * (noise.next() + 1.0);
        const double gain = fade * (0.5 + 0.25 * (noise.next() + 1.0));
        // Lasts 2 to 4 ms, cut at the end of the clip so that `i + k` stays inside the buffer.
        const std::size_t length = std::min(frames(0.002 + 0.001 * (noise.next() + 1.0)), n - i);
        for (std::size_t k = 0; k < length; ++k) {
            const double window = 0.5 - 0.5 * std::cos(kTwoPi * k / length);
            // Added rather than assigned, since a new grain can start while an earlier one still
            // sounds.
            crackle[i + k] += gain * window * std::sin(kTwoPi * hz * k / kFs);
        }
    }

    Samples rumble = noise.fill(n);
    // Two fresh filters in a row double the steepness of the cut.
    Biquad::lowpass(shape.rumbleHz, 0.7).apply(rumble);
    Biquad::lowpass(shape.rumbleHz, 0.7).apply(rumble);
    Samples wobble = noise.fill(n);  // slow swell and sag of the rumble
    Biquad::lowpass(5, 0.7).apply(wobble);
    Biquad::lowpass(5, 0.7).apply(wobble);
    // Little is left of noise below 5 Hz, so it is raised to a peak of 1; the rumble's gain then
    // swings between 0.5 and 1.5 at the extremes.
    normalizePeak(wobble, 0);
    for (std::size_t i = 0; i < n; ++i) {
        rumble[i] *= strike(i / kFs, 0, 0.06, shape.rumbleDecay) * (1.0 + 0.5 * wobble[i]);
    }

    // A shared peak of 1 makes the gains in the shape comparable between layers.
    for (Samples* part : {&thump, &blast, &crackle, &rumble}) normalizePeak(*part, 0);
    Samples out(n);
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = shape.thumpGain * thump[i] + blast[i] + shape.crackleGain * crackle[i] +
                 shape.rumbleGain * rumble[i];
    }
    fadeEdges(out, 0.002, shape.fadeOut);
    // Comes after the fades, which may shave the loudest sample, so that the finished clip still
    // hits the target peak.
    normalizePeak(out, kExplosionPeakDb);
    return out;
}

// The phase at sample i of a component of `hz` hertz. Loops last exactly one second, so
// every whole-hertz component completes a whole number of periods and joins its start.
double loopPhase(double hz, std::size_t i) {
    return kTwoPi * hz * static_cast<double>(i) / kFs;
}

}  // namespace

Samples buttonClick() {
    const std::size_t n = frames(0.060);
    Noise noise(kClickSeed);
    Biquad tickTone = Biquad::bandpass(3200, 1.2);
    Samples out(n);
    double phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = i / kFs;
        // Drops from 1800 Hz towards 650 Hz and is at about 1073 Hz after 6 ms.
        const double hz = 650 + 1150 * std::exp(-t / 0.006);
        const double tone = std::sin(phase) * std::exp(-t / 0.011);
        // The noise filter keeps state, so it runs on each sample in order; the burst fades much
        // faster than the tone and marks just the attack.
        const double tick = 0.5 * tickTone.process(noise.next()) * std::exp(-t / 0.0015);
        out[i] = tone + tick;
        phase += kTwoPi * hz / kFs;
    }
    fadeEdges(out, 0.002, 0.012);
    normalizePeak(out, kInterfacePeakDb);
    return out;
}

Samples missileEngine() {
    // Has to stay one second for the whole-hertz components to meet at the seam. Edge fades are
    // left out, because they would make a gap at each repeat.
    const std::size_t n = frames(1.0);
    Noise noise(kMissileEngineSeed);

    // A soft, broad rush: most of the energy in the low mids, the hiss above it gently
    // rolled off before the harsh upper band, and a low roar underneath.
    Samples hiss = noise.fill(n);
    Biquad::highpass(1500, 0.6).applyLoop(hiss);
    Biquad::lowpass(4500, 0.6).applyLoop(hiss);
    Biquad::lowpass(6500, 0.6).applyLoop(hiss);

    Samples body = noise.fill(n);
    Biquad::bandpass(1100, 0.7).applyLoop(body);

    Samples roar = noise.fill(n);
    Biquad::lowpass(380, 0.7).applyLoop(roar);
    Biquad::highpass(70, 0.7).applyLoop(roar);

    // Slow random unsteadiness of the flame.
    Samples flutter = noise.fill(n);
    Biquad::lowpass(14, 0.7).applyLoop(flutter);
    Biquad::lowpass(14, 0.7).applyLoop(flutter);

    // Sets RMS to 1, so the weights below compare loudness, and 0.12 stands for a typical flutter
    // of 12 percent.
    for (Samples* part : {&hiss, &body, &roar, &flutter}) normalizeRms(*part, 0);
    Samples out(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double wobble = 1.0 + 0.12 * flutter[i] + 0.05 * std::sin(loopPhase(23, i));
        out[i] = (0.45 * hiss[i] + 0.6 * body[i] + 0.5 * roar[i]) * wobble;
    }
    levelLoop(out, kMissileEngineRmsDb);
    return out;
}

Samples missileExplosion() {
    // Both bursts start at once; the weak one decays more slowly and gives the blast a longer
    // tail.
    return explosion({
        .seconds = 0.9,
        .seed = kMissileBoomSeed,
        .thumpFromHz = 140,
        .thumpToHz = 48,
        .thumpSweep = 0.05,
        .thumpDecay = 0.12,
        .thumpGain = 0.9,
        .brightFromHz = 7000,
        .brightToHz = 350,
        .brightSweep = 0.08,
        .bursts = {{0.0, 1.0, 0.16}, {0.0, 0.15, 0.35}},
        .crackleRate = 90,
        .crackleDecay = 0.15,
        .crackleGain = 0.25,
        .rumbleHz = 160,
        .rumbleDecay = 0.25,
        .rumbleGain = 0.2,
        .fadeOut = 0.12,
    });
}

Samples planeExplosion() {
    // Staggered bursts at 0, 0.14 and 0.33 s make one blast followed by two weaker ones.
    return explosion({
        .seconds = 1.8,
        .seed = kPlaneBoomSeed,
        .thumpFromHz = 110,
        .thumpToHz = 32,
        .thumpSweep = 0.08,
        .thumpDecay = 0.25,
        .thumpGain = 1.0,
        .brightFromHz = 4500,
        .brightToHz = 160,
        .brightSweep = 0.12,
        .bursts = {{0.0, 1.0, 0.3}, {0.14, 0.5, 0.18}, {0.33, 0.35, 0.2}},
        .crackleRate = 70,
        .crackleDecay = 0.3,
        .crackleGain = 0.2,
        .rumbleHz = 110,
        .rumbleDecay = 0.6,
        .rumbleGain = 0.55,
        .fadeOut = 0.25,
    });
}

Samples planeEngine() {
    const std::size_t n = frames(1.0);
    Noise noise(kPlaneEngineSeed);

    // Harmonic hum on a 92 Hz fundamental, with a slow 2 Hz drift in pitch and a 23 Hz
    // propeller throb; all whole hertz so the second-long loop is exactly periodic.
    constexpr double kFundamental = 92;
    constexpr int kHarmonics = 12;
    Samples hum(n);
    for (std::size_t i = 0; i < n; ++i) {
        // A phase swing of 0.6 radians at 2 Hz moves the 92 Hz fundamental by at most 1.2 Hz
        // either way.
        const double drift = 0.6 * std::sin(loopPhase(2, i));
        double s = 0;
        for (int h = 1; h <= kHarmonics; ++h) {
            // Multiplying the drift by h as well keeps the harmonics at whole multiples of the
            // moving fundamental. Their level falls with h: the second is at about 0.38.
            s += std::sin(h * (loopPhase(kFundamental, i) + drift)) / std::pow(h, 1.4);
        }
        hum[i] = s * (1.0 + 0.2 * std::sin(loopPhase(23, i)));
    }

    Samples air = noise.fill(n);
    Biquad::highpass(150, 0.7).applyLoop(air);
    Biquad::lowpass(900, 0.7).applyLoop(air);

    for (Samples* part : {&hum, &air}) normalizeRms(*part, 0);
    Samples out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = hum[i] + 0.15 * air[i];
    // Round off the top so it can play all game long without fatigue.
    Biquad::lowpass(1800, 0.6).applyLoop(out);
    // Levelled last, because the low-pass above changes the loudness.
    levelLoop(out, kPlaneEngineRmsDb);
    return out;
}

Samples pickup() {
    struct Note {
        double start, hz, decay;
    };
    // A quick rising major arpeggio.
    constexpr Note kNotes[] = {
        {0.000, 1046.50, 0.05}, {0.045, 1318.51, 0.05}, {0.090, 1567.98, 0.09}};
    const std::size_t n = frames(0.25);
    Samples out(n);
    for (const Note& note : kNotes) {
        for (std::size_t i = 0; i < n; ++i) {
            const double t = i / kFs;
            const double env = strike(t, note.start, 0.0015, note.decay);
            // The envelope is exactly zero before the note starts, so those samples are skipped.
            if (env == 0) continue;
            // Counts from the note's own start, so that each note begins at a zero crossing.
            const double ph = kTwoPi * note.hz * (t - note.start);
            // The ratio 4.2 is not a whole number, which gives a short metallic glint that fades
            // within tens of milliseconds.
            const double sparkle = 0.08 * std::sin(4.2 * ph) * std::exp(-(t - note.start) / 0.02);
            out[i] +=
                env * (std::sin(ph) + 0.35 * std::sin(2 * ph) + 0.12 * std::sin(3 * ph) + sparkle);
        }
    }
    fadeEdges(out, 0.002, 0.03);
    normalizePeak(out, kInterfacePeakDb);
    return out;
}

// Synthesises the clips anew on each call. The loop flag has to match how a clip was built: the
// two marked true are periodic and have no edge fades.
std::vector<Clip> renderAll() {
    return {
        {"button_click.wav", false, buttonClick()},
        {"missile_engine.wav", true, missileEngine()},
        {"missile_explosion.wav", false, missileExplosion()},
        {"plane_explosion.wav", false, planeExplosion()},
        {"plane_engine.wav", true, planeEngine()},
        {"pickup.wav", false, pickup()},
    };
}

// A peak of 1.0 reads as 0 dBFS, and silence as minus infinity.
double peakDbfs(const Samples& samples) {
    const double p = peakOf(samples);
    return p > 0 ? 20.0 * std::log10(p) : -std::numeric_limits<double>::infinity();
}

double rmsDbfs(const Samples& samples) {
    const double r = rmsOf(samples);
    return r > 0 ? 20.0 * std::log10(r) : -std::numeric_limits<double>::infinity();
}

std::vector<std::int16_t> toPcm16(const Samples& samples) {
    std::vector<std::int16_t> pcm;
    pcm.reserve(samples.size());
    for (double s : samples) {
        // Clamping first keeps the conversion in range. Scaling by 32767 maps -1 to -32767, so
        // -32768 is not produced.
        pcm.push_back(static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767.0)));
    }
    return pcm;
}

std::vector<std::uint8_t> encodeWav(const std::vector<std::int16_t>& pcm, int sampleRate) {
    std::vector<std::uint8_t> out;
    // The 44 bytes are the header: 12 for RIFF and WAVE, 24 for the fmt chunk and 8 for the data
    // tag and size.
    out.reserve(44 + pcm.size() * 2);
    const auto put = [&out](std::uint32_t value, int bytes) {
        // Writes the low byte first, as WAV requires: 44100 in four bytes becomes 44 AC 00 00 in
        // hex.
        for (int b = 0; b < bytes; ++b) out.push_back(static_cast<std::uint8_t>(value >> (8 * b)));
    };
    const auto tag = [&out](std::string_view text) {
        for (char c : text) out.push_back(static_cast<std::uint8_t>(c));
    };
    const auto dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
    constexpr std::uint32_t kChannels = 1, kBits = 16;

    tag("RIFF");
    // Counts what follows this field: the 44 header bytes less the first 8, plus the samples.
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);  // fmt chunk size
    put(1, 2);   // integer PCM
    put(kChannels, 2);
    put(static_cast<std::uint32_t>(sampleRate), 4);
    put(static_cast<std::uint32_t>(sampleRate) * kChannels * kBits / 8, 4);  // byte rate
    put(kChannels * kBits / 8, 2);                                           // block align
    put(kBits, 2);
    tag("data");
    put(dataBytes, 4);
    // The unsigned cast keeps the two's complement bits, so -1 is written as FF FF.
    for (std::int16_t s : pcm) put(static_cast<std::uint16_t>(s), 2);
    return out;
}

// Renders the clips first and then writes them in turn, replacing existing files. A failure throws
// and leaves the files written before it in place.
std::vector<std::filesystem::path> writeAll(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    std::vector<std::filesystem::path> written;
    for (const Clip& clip : renderAll()) {
        const std::vector<std::uint8_t> bytes = encodeWav(toPcm16(clip.samples));
        const std::filesystem::path path = dir / clip.fileName;
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        // Also catches a failed open, since that leaves the stream in a failed state which `write`
        // does not clear.
        if (!file) throw std::runtime_error("cannot write " + path.string());
        written.push_back(path);
    }
    return written;
}

}  // namespace contrail::sound
