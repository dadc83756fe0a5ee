#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "app/Replay.h"

struct CommandLine;
struct EngineOptions;
class InputSystem;

/// The program's side of a replay. `--record FILE` notes where the run starts (seed, save,
/// settings, the scene's and configuration's hashes) and every frame's time and input, and
/// writes the file whole when the run ends. `--replay FILE` checks a file against this
/// program's scene and configuration, sets the run up as it started, in a fresh data folder
/// of its own (the player's save and leaderboard are never touched), and feeds back each
/// recorded frame until the last.
class ReplaySession {
public:
    ~ReplaySession();
    ReplaySession(const ReplaySession&) = delete;
    ReplaySession& operator=(const ReplaySession&) = delete;

    /// Starts a recording of the run that `cl` and `options` describe.
    static std::unique_ptr<ReplaySession> Record(const std::string& path, const CommandLine& cl,
                                                 const EngineOptions& options);
    /// Opens `path` for playing back and sets the run up as recorded: the seed, the data
    /// folder, the scene and the signed-out flag in `cl` and `options`. Raises DataError
    /// ("FILE: why") for a file that is damaged or was recorded with another scene or
    /// configuration.
    static std::unique_ptr<ReplaySession> Play(const std::string& path, CommandLine& cl,
                                               EngineOptions& options);

    /// Ties the session to the input of the run (once, after the backend is attached).
    void Attach(InputSystem& input);
    /// Lets go of the input again (before the input system goes).
    void Detach();
    /// The coming frame's time. Recording notes `dt` as given; playing puts the recorded
    /// time in `dt`, or returns false once every recorded frame has run.
    bool NextFrame(float& dt);
    /// Recording: writes the file whole (never cut short). False with one line in `error`.
    bool Finish(std::string& error);

    /// Hashes of the scene file `scene` (with the files it includes) and of the configuration
    /// record, as found in `assetsDir`: a replay plays only on the content it was made with.
    static uint64_t SceneHash(const std::string& assetsDir, const std::string& scene);
    static uint64_t ConfigHash(const std::string& assetsDir);

private:
    ReplaySession() = default;

    std::string path_;
    bool playing_ = false;
    Replay replay_;
    size_t next_ = 0;      // playing: the frame to feed next
    std::string scratch_;  // playing: the data folder of its own, removed at the end
    InputSystem* input_ = nullptr;
};
