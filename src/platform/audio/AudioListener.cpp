/*
 * Keeps one process-wide volume and, on each change, has the current audio system, if any,
 * re-level playing sounds.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"

namespace {
float g_globalVolume = 1;
}  // namespace

float AudioListener::GlobalVolume() {
    return g_globalVolume;
}

void AudioListener::SetGlobalVolume(float volume) {
    g_globalVolume = volume;
    if (AudioSystem* audio = AudioSystem::Current()) audio->ApplyVolumes();
}
