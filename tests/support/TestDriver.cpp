/*
 * Builds a Program on a given or temporary data folder and advances it frame by frame for a test.
 * The input methods only queue commands, which wait there until Step or StepSeconds runs a frame.
 * A failed lookup or an unknown key name goes through Fail, which ends the calling test body.
 */
#include "support/TestDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Key.h"

namespace fs = std::filesystem;

TestDriver::TestDriver() : TestDriver(Options{}) {}

TestDriver::TestDriver(Options options) {
    Log::SetEcho(false);
    // Cleared before the program is built, so what it logs during construction is kept.
    Log::Clear();
    if (options.dataDir.empty()) {
        std::string pattern = (fs::temp_directory_path() / "contrail-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        options.dataDir = pattern;
        // Marks the folder for removal in the destructor; one passed in by the caller is left in
        // place.
        ownDataDir_ = true;
    }
    dataDir_ = options.dataDir;
    ProgramOptions program;
    program.engine.assetsDir = options.assetsDir;
    program.engine.dataDir = options.dataDir;
    program.engine.seed = options.seed;
    program.engine.canQuit = options.canQuit;
    program.services = options.services;
    program_ = std::make_unique<Program>(std::move(program));
}

InputSystem& TestDriver::input() {
    return program_->input();
}

Renderer& TestDriver::renderer() {
    return program_->renderer();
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
    // Checked before queuing, so a misspelt name fails at this call and not in a later frame.
    if (KeyFromName(name) == Key::Unknown) Fail("unknown key name '" + name + "'");
    c.down = down;
    input().Queue(c);
}

TestDriver::~TestDriver() {
    // The program is destroyed first, so it no longer uses the folder when that is removed.
    program_.reset();
    if (ownDataDir_) {
        std::error_code ec;
        fs::remove_all(dataDir_, ec);
    }
}

void TestDriver::LoadScene(const std::string& file) {
    program_->engine().LoadScene(file);
}
void TestDriver::LoadSceneText(const std::string& json, const std::string& name) {
    program_->engine().LoadSceneText(json, name);
}

void TestDriver::Step(float dt, int frames) {
    for (int i = 0; i < frames; ++i) program_->Frame(dt);
}

void TestDriver::StepSeconds(double seconds, float dt) {
    // The tolerance absorbs rounding: if 50 frames of 0.02 sum to 0.9999999, a 51st is not run for
    // 1 second. Frames are never shortened, so 1 second in steps of 0.3 takes four and ends near
    // 1.2.
    double end = Time::time() + seconds;
    while (Time::time() + 1e-6 < end) program_->Frame(dt);
}

GameObject* TestDriver::Find(const std::string& path) {
    GameObject* found = scene().Find(path);
    if (!found) Fail("no object at '" + path + "'");
    return found;
}

void TestDriver::Fail(const std::string& what) {
    ADD_FAILURE() << what;
    // Recording the failure alone would let the test go on; the throw means Find never returns
    // null.
    throw std::runtime_error(what);
}
