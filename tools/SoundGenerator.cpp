// Writes the game's sound clips, all synthesised from code (see SoundSynth.cpp), as 16-bit
// mono 44.1 kHz WAV files.
//
// The clips committed in assets/sounds/ are this program's output. After changing the
// synthesis, refresh them from the repository root with
//
//     cmake --build build --target contrail_sound_generator
//     build/contrail_sound_generator assets/sounds
//
// and commit the changed WAVs together with the code. The output is deterministic, so an
// unchanged generator rewrites identical files.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "SoundSynth.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    try {
        const std::filesystem::path dir = argv[1];
        contrail::sound::writeAll(dir);
        for (const contrail::sound::Clip& clip : contrail::sound::renderAll()) {
            std::printf("%-22s %5.3f s  peak %6.2f dBFS  rms %6.2f dBFS%s\n", clip.fileName.c_str(),
                        static_cast<double>(clip.samples.size()) / contrail::sound::kSampleRate,
                        contrail::sound::peakDbfs(clip.samples),
                        contrail::sound::rmsDbfs(clip.samples), clip.loop ? "  (loop)" : "");
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}
