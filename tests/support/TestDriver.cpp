#include "support/TestDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "app/GameModules.h"
#include "platform/backend/Backend.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/InputScript.h"
#include "platform/input/Key.h"
#include "platform/services/Clock.h"
#include "platform/services/ScreenGrab.h"
#include "services/ServicesReport.h"

namespace fs = std::filesystem;

TestDriver::TestDriver() : TestDriver(Options{}) {}

TestDriver::TestDriver(Options options) {
    RegisterGameModules();
    Log::SetEcho(false);
    Log::Clear();
    if (options.dataDir.empty()) {
        std::string pattern = (fs::temp_directory_path() / "contrail-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        options.dataDir = pattern;
        ownDataDir_ = true;
    }
    dataDir_ = options.dataDir;
    ads_ = std::make_unique<RecordingAdSdk>();
    leaderboard_ = std::make_unique<RecordingLeaderboard>();
    bridge_ = std::make_unique<RecordingJavaBridge>();
    AdSdk::Install(ads_.get());
    LeaderboardService::Install(leaderboard_.get());
    JavaBridge::Install(bridge_.get());
    ServicesReport::Reset();
    Clock::Reset();
    ScreenGrab::Install(nullptr);
    EngineOptions e;
    e.assetsDir = options.assetsDir;
    e.dataDir = options.dataDir;
    e.seed = options.seed;
    backend_ = Backend::Create(true);
    std::string error;
    if (!backend_->Open(error)) throw std::runtime_error(error);
    engine_ = std::make_unique<Engine>(e);
    backend_->Attach(*engine_);
    physics_ = std::make_unique<PhysicsWorld>();
    audio_ = std::make_unique<AudioSystem>(backend_->audioDevice());
    engine_->AddSystem(physics_.get());
    engine_->AddSystem(audio_.get());
}

InputSystem& TestDriver::input() {
    return backend_->input();
}

Renderer& TestDriver::renderer() {
    return backend_->renderer();
}

namespace {
InputCommand Now(InputCommand::Verb verb, const std::string& name, const char* what) {
    InputCommand c;
    c.time = Time::time();
    c.verb = verb;
    c.name = name;
    c.where = std::string("driver:") + what;
    return c;
}
}  // namespace

void TestDriver::Click(const std::string& name) {
    input().Queue(Now(InputCommand::Verb::Click, name, "Click"));
}

void TestDriver::Stick(float h, float v) {
    InputCommand c = Now(InputCommand::Verb::Stick, "", "Stick");
    c.x = h;
    c.y = v;
    input().Queue(c);
}

void TestDriver::Release() {
    input().Queue(Now(InputCommand::Verb::Release, "", "Release"));
}

void TestDriver::Drag(const std::string& name, float dx) {
    InputCommand c = Now(InputCommand::Verb::Drag, name, "Drag");
    c.x = dx;
    input().Queue(c);
}

void TestDriver::Key(const std::string& name, bool down) {
    InputCommand c = Now(InputCommand::Verb::Key, name, "Key");
    if (KeyFromName(name) == Key::Unknown) Fail("unknown key name '" + name + "'");
    c.down = down;
    input().Queue(c);
}

TestDriver::~TestDriver() {
    // The systems go first: the engine then frees the scene without running hooks.
    engine_->RemoveSystem(audio_.get());
    engine_->RemoveSystem(physics_.get());
    backend_->Detach(*engine_);
    audio_.reset();
    physics_.reset();
    engine_.reset();
    backend_.reset();
    AdSdk::Install(nullptr);
    LeaderboardService::Install(nullptr);
    JavaBridge::Install(nullptr);
    Clock::Reset();
    ScreenGrab::Install(nullptr);
    if (ownDataDir_) {
        std::error_code ec;
        fs::remove_all(dataDir_, ec);
    }
}

void TestDriver::LoadScene(const std::string& file) {
    engine_->LoadScene(file);
}
void TestDriver::LoadSceneText(const std::string& json, const std::string& name) {
    engine_->LoadSceneText(json, name);
}

void TestDriver::Step(float dt, int frames) {
    for (int i = 0; i < frames; ++i) engine_->Frame(dt);
}

void TestDriver::StepSeconds(double seconds, float dt) {
    double end = Time::time() + seconds;
    while (Time::time() + 1e-6 < end) engine_->Frame(dt);
}

GameObject* TestDriver::Find(const std::string& path) {
    GameObject* found = scene().Find(path);
    if (!found) Fail("no object at '" + path + "'");
    return found;
}

void TestDriver::Fail(const std::string& what) {
    ADD_FAILURE() << what;
    throw std::runtime_error(what);
}
