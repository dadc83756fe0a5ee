/*
 * Records a run or plays one back through the input system's callbacks. Record and Play build the
 * session, and Attach then installs a recorder or a source. Each frame starts with NextFrame,
 * which appends a frame or moves `next_` on. The callbacks work on the frame it just opened, so it
 * must run before that frame's input. After the run, Finish writes a recording out, and Detach
 * removes the callbacks while the input system still exists.
 */
#include "app/ReplaySession.h"

#include <stdlib.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/Fnv64.h"
#include "config/ManageVariables.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneError.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Key.h"
#include "platform/services/Storage.h"
#include "progress/GameManager.h"

namespace fs = std::filesystem;

namespace {
// A replay of a long run at a high frame rate stays well under this.
constexpr size_t kMaxReplayBytes = 256u << 20;
// Scene files include each other at most this deep (as the scene loader allows).
constexpr int kMaxIncludeDepth = 9;

// The file's bytes into `h`, then those of the scene files it includes, depth first.
void AddSceneFile(Fnv64& h, const fs::path& path, int depth) {
    // Only the file name goes in, not its folder, so the same scenes in another assets folder give
    // the same hash.
    h.Add(path.filename().string());
    auto read = storage::ReadWholeFile(path.string());
    // Tells a missing file from an empty one.
    h.AddValue(read.bytes.has_value());
    if (!read.bytes) return;
    h.Add(*read.bytes);
    // The scene itself has depth 0. A file at depth 9 still adds its bytes, but its includes are
    // not followed, which also ends the recursion when files include each other.
    if (depth >= kMaxIncludeDepth) return;
    // With exceptions off, malformed JSON gives a discarded value, which is not an object: such a
    // file counts by its bytes alone.
    auto j = nlohmann::json::parse(read.bytes->begin(), read.bytes->end(), nullptr, false);
    if (!j.is_object() || !j.contains("include") || !j["include"].is_array()) return;
    for (const auto& inc : j["include"])
        if (inc.is_string())
            AddSceneFile(h, path.parent_path() / inc.get<std::string>(), depth + 1);
}

// Where the engine finds a scene file: absolute as given, else in the assets folder, else
// where given.
fs::path ScenePath(const std::string& assetsDir, const std::string& scene) {
    fs::path p(scene);
    if (p.is_absolute()) return p;
    fs::path inAssets = fs::path(assetsDir) / p;
    std::error_code ec;
    // The path as given wins only if it exists and the assets folder has no such file. When
    // neither exists the assets path is returned. The error code keeps `exists` from throwing.
    if (!fs::exists(inAssets, ec) && fs::exists(p, ec)) return p;
    return inAssets;
}

std::string SceneOf(const CommandLine& cl) {
    return cl.scene.empty() ? "scenes/game.json" : cl.scene;
}

Replay::Event ToReplay(const InputSystem::Event& e) {
    Replay::Event r;
    r.kind = static_cast<uint8_t>(e.kind);
    // A gamepad button's menu action travels in the id.
    r.id = e.kind == InputSystem::Event::Kind::Action ? static_cast<int64_t>(e.action) : e.id;
    r.x = e.at.x;
    r.y = e.at.y;
    // The key stays empty for other kinds, and playback relies on that to know when there is a
    // name to turn back into a key.
    if (e.kind == InputSystem::Event::Kind::Key) r.key = std::string(KeyName(e.key));
    r.down = e.down;
    return r;
}
}  // namespace

ReplaySession::~ReplaySession() {
    if (!scratch_.empty()) {
        // Removal errors are dropped, since a destructor must not throw. A recording has no
        // scratch folder and skips this.
        std::error_code ec;
        fs::remove_all(scratch_, ec);
    }
}

uint64_t ReplaySession::SceneHash(const std::string& assetsDir, const std::string& scene) {
    Fnv64 h;
    AddSceneFile(h, ScenePath(assetsDir, scene), 0);
    return h.Value();
}

uint64_t ReplaySession::ConfigHash(const std::string& assetsDir) {
    Fnv64 h;
    auto read =
        storage::ReadWholeFile(assetsDir + "/" + kManageVariablesResource + std::string(".json"));
    h.AddValue(read.bytes.has_value());
    if (read.bytes) h.Add(*read.bytes);
    return h.Value();
}

std::unique_ptr<ReplaySession> ReplaySession::Record(const std::string& path, const CommandLine& cl,
                                                     const EngineOptions& options) {
    std::unique_ptr<ReplaySession> s(new ReplaySession());
    s->path_ = path;
    Replay& r = s->replay_;
    r.programVersion = CONTRAIL_VERSION;
    r.seed = options.seed;
    r.signedOut = cl.signedOut;
    // Kept as given, even when empty: Play puts it back in `cl`, and SceneOf then picks the same
    // default on both sides.
    r.scene = cl.scene;
    r.sceneHash = SceneHash(options.assetsDir, SceneOf(cl));
    r.configHash = ConfigHash(options.assetsDir);
    // Read at the start, so the replay holds the save as it was before this run could change it.
    auto save = storage::ReadWholeFile(options.dataDir + "/" + GameManager::kSaveFileName,
                                       Replay::kMaxSave);
    if (save.bytes) r.save = std::move(save.bytes);
    return s;
}

std::unique_ptr<ReplaySession> ReplaySession::Play(const std::string& path, CommandLine& cl,
                                                   EngineOptions& options) {
    auto fail = [&](const std::string& why) { throw DataError("--replay " + path + ": " + why); };
    auto read = storage::ReadWholeFile(path, kMaxReplayBytes);
    if (!read.bytes) throw DataError("--replay " + read.error);
    std::unique_ptr<ReplaySession> s(new ReplaySession());
    s->path_ = path;
    s->playing_ = true;
    std::string error;
    auto replay = Replay::Read(*read.bytes, error);
    if (!replay) fail(error);
    s->replay_ = std::move(*replay);
    const Replay& r = s->replay_;
    if (r.programVersion != CONTRAIL_VERSION)
        fail("recorded by contrail " + r.programVersion + ", not by this version (" +
             CONTRAIL_VERSION + ")");
    // Key names are checked before the run starts, so an unknown one refuses the file instead of
    // turning into Key::Unknown in the middle of playback.
    for (const Replay::Frame& f : r.frames)
        for (const Replay::Event& e : f.events)
            if (!e.key.empty() && KeyFromName(e.key) == Key::Unknown)
                fail("unknown key name '" + e.key + "'");
    // Must come before the hash check, because SceneOf reads the scene from `cl`. `options` stays
    // unchanged until both hashes agree.
    cl.scene = r.scene;
    cl.signedOut = r.signedOut;
    if (SceneHash(options.assetsDir, SceneOf(cl)) != r.sceneHash)
        fail("recorded with another scene than " +
             ScenePath(options.assetsDir, SceneOf(cl)).string());
    if (ConfigHash(options.assetsDir) != r.configHash)
        fail("recorded with another configuration than the one in " + options.assetsDir);
    options.seed = r.seed;

    // The run starts from the recorded save in a folder of its own.
    std::string pattern = (fs::temp_directory_path() / "contrail-replay-XXXXXX").string();
    // mkdtemp creates the folder and replaces the six X's in place, so from here on `pattern`
    // holds the real path.
    if (!::mkdtemp(pattern.data())) fail("cannot make a folder to play it in");
    // Set before the save is written: if that fails, the exception destroys the session and its
    // destructor removes the folder.
    s->scratch_ = pattern;
    options.dataDir = pattern;
    if (r.save && !storage::WriteFileAtomic(pattern + "/" + GameManager::kSaveFileName, *r.save))
        fail("cannot write its starting save in " + pattern);
    return s;
}

void ReplaySession::Attach(InputSystem& input) {
    input_ = &input;
    if (playing_) {
        // The callbacks hold `this`, so Detach has to run before the session is destroyed.
        input.SetSource([this] {
            InputSystem::FrameInput in;
            // NextFrame has already moved `next_` on: after the first call it is 1 and the input
            // comes from frame 0. It must have returned true at least once, or the index would
            // wrap.
            const Replay::Frame& f = replay_.frames[next_ - 1];
            in.gamepad = {f.padX, f.padY};
            for (const Replay::Event& e : f.events) {
                InputSystem::Event ev{static_cast<InputSystem::Event::Kind>(e.kind)};
                ev.id = e.id;
                if (ev.kind == InputSystem::Event::Kind::Action)
                    ev.action = static_cast<UiAction>(e.id);
                ev.at = {e.x, e.y};
                if (!e.key.empty()) ev.key = KeyFromName(e.key);
                ev.down = e.down;
                in.events.push_back(ev);
            }
            return in;
        });
    } else {
        input.SetRecorder([this](const InputSystem::FrameInput& in) {
            // Input that arrives before the first NextFrame gets a frame with dt 0, as `back()`
            // needs one to exist.
            if (replay_.frames.empty()) replay_.frames.push_back({});
            Replay::Frame& f = replay_.frames.back();
            // If called again within a frame, the last stick position wins while the events add
            // up.
            f.padX = in.gamepad.x;
            f.padY = in.gamepad.y;
            for (const InputSystem::Event& e : in.events) f.events.push_back(ToReplay(e));
        });
    }
}

void ReplaySession::Detach() {
    // Does nothing without an Attach before it, or when called a second time.
    if (!input_) return;
    input_->SetRecorder(nullptr);
    input_->SetSource(nullptr);
    input_ = nullptr;
}

bool ReplaySession::NextFrame(float& dt) {
    if (playing_) {
        // With three recorded frames, three calls return true and leave `next_` at 3; the fourth
        // returns false and leaves `dt` alone.
        if (next_ >= replay_.frames.size()) return false;
        dt = replay_.frames[next_++].dt;
        return true;
    }
    Replay::Frame f;
    f.dt = dt;
    replay_.frames.push_back(std::move(f));
    return true;
}

bool ReplaySession::Finish(std::string& error) {
    if (playing_) return true;
    if (!storage::WriteFileAtomic(path_, replay_.Write())) {
        error = "--record " + path_ + ": cannot write the replay";
        return false;
    }
    return true;
}
