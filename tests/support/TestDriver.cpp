#include "support/TestDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "app/GameModules.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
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
    engine_ = std::make_unique<Engine>(e);
}

TestDriver::~TestDriver() {
    engine_.reset();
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
void TestDriver::LoadSceneText(const std::string& json) {
    engine_->LoadSceneText(json);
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
