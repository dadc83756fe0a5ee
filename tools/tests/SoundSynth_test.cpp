#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "SoundSynth.h"

namespace {

using namespace contrail::sound;
namespace fs = std::filesystem;

constexpr double kFullScale = 32767.0;

// What the game expects of each clip it loads.
struct Expected {
    const char* file;
    bool loop;
    double seconds;
    double peakDb;  // one-shots are set by peak
    double rmsDb;   // loops by loudness
};

constexpr Expected kExpected[] = {
    {"button_click.wav", false, 0.06, -6.0, NAN},
    {"missile_engine.wav", true, 1.0, NAN, -19.0},
    {"missile_explosion.wav", false, 0.9, -1.0, NAN},
    {"plane_explosion.wav", false, 1.8, -1.0, NAN},
    {"plane_engine.wav", true, 1.0, NAN, -16.0},
    {"pickup.wav", false, 0.25, -6.0, NAN},
};

const std::vector<Clip>& clips() {
    static const std::vector<Clip> rendered = renderAll();
    return rendered;
}

const Clip& clip(const std::string& file) {
    for (const Clip& c : clips()) {
        if (c.fileName == file) return c;
    }
    throw std::runtime_error("no clip " + file);
}

double pcmPeakDb(const std::vector<std::int16_t>& pcm) {
    int peak = 0;
    for (std::int16_t s : pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return 20.0 * std::log10(peak / kFullScale);
}

double rms(const Samples& x, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += x[i] * x[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

double maxAbs(const Samples& x, std::size_t from, std::size_t to) {
    double m = 0;
    for (std::size_t i = from; i < to; ++i) m = std::max(m, std::abs(x[i]));
    return m;
}

// Sign changes per second: a rough measure of how high a sound sits.
double crossingRate(const Samples& x, std::size_t from, std::size_t to) {
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i) crossings += (x[i - 1] < 0) != (x[i] < 0);
    return crossings * static_cast<double>(kSampleRate) / static_cast<double>(to - from);
}

std::size_t at(double seconds) {
    return static_cast<std::size_t>(seconds * kSampleRate);
}

// An independent reader for the canonical 44-byte-header PCM files the generator writes.
struct Wav {
    std::string riff, wave, fmt, data;
    std::uint32_t riffSize = 0, fmtSize = 0, sampleRate = 0, byteRate = 0, dataSize = 0;
    std::uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
    std::vector<std::int16_t> samples;
};

Wav parseWav(const std::vector<std::uint8_t>& b) {
    const auto u32 = [&b](std::size_t o) {
        return static_cast<std::uint32_t>(b.at(o) | b.at(o + 1) << 8 | b.at(o + 2) << 16 |
                                          static_cast<std::uint32_t>(b.at(o + 3)) << 24);
    };
    const auto u16 = [&b](std::size_t o) {
        return static_cast<std::uint16_t>(b.at(o) | b.at(o + 1) << 8);
    };
    const auto text = [&b](std::size_t o) { return std::string(b.begin() + o, b.begin() + o + 4); };
    Wav w;
    w.riff = text(0);
    w.riffSize = u32(4);
    w.wave = text(8);
    w.fmt = text(12);
    w.fmtSize = u32(16);
    w.format = u16(20);
    w.channels = u16(22);
    w.sampleRate = u32(24);
    w.byteRate = u32(28);
    w.blockAlign = u16(32);
    w.bits = u16(34);
    w.data = text(36);
    w.dataSize = u32(40);
    for (std::size_t o = 44; o + 1 < b.size(); o += 2) {
        w.samples.push_back(static_cast<std::int16_t>(u16(o)));
    }
    return w;
}

std::vector<std::uint8_t> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void expectCanonicalHeader(const Wav& w, std::size_t fileBytes, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(w.riff, "RIFF");
    EXPECT_EQ(w.wave, "WAVE");
    EXPECT_EQ(w.fmt, "fmt ");
    EXPECT_EQ(w.data, "data");
    EXPECT_EQ(w.fmtSize, 16u);
    EXPECT_EQ(w.format, 1u);
    EXPECT_EQ(w.channels, 1u);
    EXPECT_EQ(w.sampleRate, 44100u);
    EXPECT_EQ(w.bits, 16u);
    EXPECT_EQ(w.blockAlign, 2u);
    EXPECT_EQ(w.byteRate, 88200u);
    EXPECT_EQ(w.dataSize, fileBytes - 44);
    EXPECT_EQ(w.riffSize, fileBytes - 8);
}

TEST(SoundClips, AreTheClipsTheGameLoadsAtBalancedLevelsWithoutClipping) {
    ASSERT_EQ(clips().size(), std::size(kExpected));
    for (std::size_t i = 0; i < clips().size(); ++i) {
        const Clip& c = clips()[i];
        const Expected& e = kExpected[i];
        SCOPED_TRACE(c.fileName);
        EXPECT_EQ(c.fileName, e.file);
        EXPECT_EQ(c.loop, e.loop);
        EXPECT_NEAR(static_cast<double>(c.samples.size()) / kSampleRate, e.seconds, 0.005);

        // The ceiling holds on what is actually written, after rounding to 16 bits.
        EXPECT_LE(pcmPeakDb(toPcm16(c.samples)), -1.0 + 1e-3);
        if (e.loop) {
            EXPECT_NEAR(rmsDbfs(c.samples), e.rmsDb, 0.25);
        } else {
            EXPECT_NEAR(peakDbfs(c.samples), e.peakDb, 0.05);
        }
    }
    // Loops sit underneath every one-shot.
    for (const Clip& loop : clips()) {
        if (!loop.loop) continue;
        for (const Clip& shot : clips()) {
            if (shot.loop) continue;
            EXPECT_LT(peakDbfs(loop.samples), peakDbfs(shot.samples))
                << loop.fileName << " vs " << shot.fileName;
        }
    }
}

TEST(SoundClips, LoopsJoinTheirEndToTheirStartWithoutAClick) {
    for (const Clip& c : clips()) {
        if (!c.loop) continue;
        SCOPED_TRACE(c.fileName);
        const Samples& x = c.samples;
        const std::size_t n = x.size();
        ASSERT_GT(n, 1000u);

        // Played back to back, the end runs into the start: the first sample continues from
        // the last one no more abruptly than a typical step inside the clip.
        double stepSq = 0;
        for (std::size_t i = 1; i < n; ++i) stepSq += (x[i] - x[i - 1]) * (x[i] - x[i - 1]);
        EXPECT_LE(std::abs(x[0] - x[n - 1]), 3 * std::sqrt(stepSq / (n - 1)));

        // Nor does any higher difference taken across the join stand out: a kink or a filtered
        // jump at the seam shows up as an outlier in these even when the step itself is small.
        const long len = static_cast<long>(n);
        const auto wrapped = [&x, len](long i) {
            return x[static_cast<std::size_t>((i + len) % len)];
        };
        constexpr int kBinomial[5][5] = {
            {1}, {1, -1}, {1, -2, 1}, {1, -3, 3, -1}, {1, -4, 6, -4, 1}};
        for (int order = 1; order <= 4; ++order) {
            double seam = 0, rest = 0;
            for (long i = 0; i < len; ++i) {
                double d = 0;
                for (int j = 0; j <= order; ++j) d += kBinomial[order][j] * wrapped(i - j);
                double& worst = std::min(i, len - i) <= 32 ? seam : rest;
                worst = std::max(worst, std::abs(d));
            }
            EXPECT_LE(seam, rest) << "difference of order " << order;
        }

        // A loop is never faded, or it would dip once a lap: its outermost few milliseconds
        // are no quieter than the quietest stretch of the same length inside it.
        const std::size_t edge = at(0.005);
        double quietest = 1.0;
        for (std::size_t from = edge; from + 2 * edge <= n; from += edge) {
            quietest = std::min(quietest, rms(x, from, from + edge));
        }
        EXPECT_GE(rms(x, 0, edge), quietest);
        EXPECT_GE(rms(x, n - edge, n), quietest);
    }
}

TEST(SoundClips, OneShotsStartAndEndInSilence) {
    for (const Clip& c : clips()) {
        if (c.loop) continue;
        SCOPED_TRACE(c.fileName);
        const std::vector<std::int16_t> pcm = toPcm16(c.samples);
        ASSERT_FALSE(pcm.empty());
        EXPECT_EQ(pcm.front(), 0);
        EXPECT_EQ(pcm.back(), 0);
        // Faded, not cut: the outermost half-millisecond stays far below the peak.
        const double peak = maxAbs(c.samples, 0, c.samples.size());
        const std::size_t edge = at(0.0005);
        EXPECT_LT(maxAbs(c.samples, 0, edge), 0.2 * peak);
        EXPECT_LT(maxAbs(c.samples, c.samples.size() - edge, c.samples.size()), 0.2 * peak);
    }
}

TEST(SoundClips, SoundAsDescribed) {
    // The pick-up chime rises.
    const Samples& chime = clip("pickup.wav").samples;
    EXPECT_GT(crossingRate(chime, at(0.12), at(0.20)), 1.2 * crossingRate(chime, 0, at(0.04)));

    // Explosions die away, and the plane's is the deeper of the two.
    for (const char* file : {"missile_explosion.wav", "plane_explosion.wav"}) {
        SCOPED_TRACE(file);
        const Samples& x = clip(file).samples;
        const std::size_t quarter = x.size() / 4;
        EXPECT_LT(rms(x, 3 * quarter, x.size()), 0.1 * rms(x, 0, quarter));
    }
    const Samples& small = clip("missile_explosion.wav").samples;
    const Samples& big = clip("plane_explosion.wav").samples;
    EXPECT_LT(crossingRate(big, 0, big.size()), crossingRate(small, 0, small.size()));

    // The plane's hum sits well below the missile's hiss.
    const Samples& hum = clip("plane_engine.wav").samples;
    const Samples& hiss = clip("missile_engine.wav").samples;
    EXPECT_LT(2 * crossingRate(hum, 0, hum.size()), crossingRate(hiss, 0, hiss.size()));
}

TEST(SoundClips, RenderTheSameBytesEveryTime) {
    const std::vector<Clip> again = renderAll();
    ASSERT_EQ(again.size(), clips().size());
    for (std::size_t i = 0; i < again.size(); ++i) {
        SCOPED_TRACE(again[i].fileName);
        EXPECT_EQ(encodeWav(toPcm16(again[i].samples)), encodeWav(toPcm16(clips()[i].samples)));
    }
}

TEST(Wav, EncodesMono16BitPcmLittleEndian) {
    const std::vector<std::int16_t> pcm = {0, 1, -1, 32767, -32768, 0x1234};
    const std::vector<std::uint8_t> bytes = encodeWav(pcm);
    ASSERT_EQ(bytes.size(), 44u + 2 * pcm.size());
    const Wav w = parseWav(bytes);
    expectCanonicalHeader(w, bytes.size(), "small");
    EXPECT_EQ(w.samples, pcm);
    EXPECT_EQ(bytes[44 + 2 * 5], 0x34);
    EXPECT_EQ(bytes[44 + 2 * 5 + 1], 0x12);

    EXPECT_EQ(parseWav(encodeWav({}, 22050)).sampleRate, 22050u);
    EXPECT_EQ(parseWav(encodeWav({}, 22050)).byteRate, 44100u);
}

TEST(Wav, WriteAllWritesEveryClipAsAReadableFile) {
    const fs::path dir =
        fs::temp_directory_path() /
        ("contrail_sounds_" +
         std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    const std::vector<fs::path> written = writeAll(dir / "nested");
    ASSERT_EQ(written.size(), clips().size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        SCOPED_TRACE(written[i].string());
        EXPECT_EQ(written[i].filename(), clips()[i].fileName);
        const std::vector<std::uint8_t> bytes = readFile(written[i]);
        ASSERT_GE(bytes.size(), 44u);
        const Wav w = parseWav(bytes);
        expectCanonicalHeader(w, bytes.size(), clips()[i].fileName);
        EXPECT_EQ(w.samples, toPcm16(clips()[i].samples));
    }
    fs::remove_all(dir);
}

// The WAVs in the repository must be what the generator makes today. Rounding in the maths
// library may differ by a hair between machines, hence the one-step tolerance.
TEST(Wav, CommittedClipsMatchTheGenerator) {
    for (const Clip& c : clips()) {
        SCOPED_TRACE(c.fileName);
        const fs::path path = fs::path(CONTRAIL_SOUND_ASSETS) / c.fileName;
        const std::vector<std::uint8_t> bytes = readFile(path);
        ASSERT_GE(bytes.size(), 44u) << "missing " << path << ": run contrail_sound_generator";
        const Wav w = parseWav(bytes);
        expectCanonicalHeader(w, bytes.size(), c.fileName);
        const std::vector<std::int16_t> fresh = toPcm16(c.samples);
        ASSERT_EQ(w.samples.size(), fresh.size()) << "stale: run contrail_sound_generator";
        int worst = 0;
        for (std::size_t i = 0; i < fresh.size(); ++i) {
            worst = std::max(worst, std::abs(w.samples[i] - fresh[i]));
        }
        EXPECT_LE(worst, 1) << "stale: run contrail_sound_generator";
    }
}

}  // namespace
