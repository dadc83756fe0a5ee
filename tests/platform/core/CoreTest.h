#pragma once
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/Recorder.h"
#include "support/TestDriver.h"

/// A fresh engine with the Recorder test component registered and its log empty.
class CoreTest : public ::testing::Test {
protected:
    CoreTest() {
        RegisterRecorder();
        Recorder::Reset();
    }
    ~CoreTest() override { Recorder::Reset(); }

    /// A new engine in place of the current one (one runs at a time), the log empty.
    void Restart(TestDriver::Options options = {}) {
        driver.reset();
        driver = std::make_unique<TestDriver>(std::move(options));
        Recorder::Reset();
    }
    void Load(const std::string& json) { driver->LoadSceneText(json); }
    Recorder* Rec(const std::string& path) { return driver->Get<Recorder>(path); }

    /// The entries of `log` that end in `.hook`, in order.
    static std::vector<std::string> Only(const std::vector<std::string>& log,
                                         const std::string& hook) {
        std::vector<std::string> kept;
        const std::string suffix = "." + hook;
        for (auto& e : log)
            if (e.size() > suffix.size() &&
                e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0)
                kept.push_back(e);
        return kept;
    }
    /// The entries of `log` that contain `text`, in order.
    static std::vector<std::string> Containing(const std::vector<std::string>& log,
                                               const std::string& text) {
        std::vector<std::string> kept;
        for (auto& e : log)
            if (e.find(text) != std::string::npos) kept.push_back(e);
        return kept;
    }
    /// `log` without the per-step and per-frame entries.
    static std::vector<std::string> WithoutPasses(const std::vector<std::string>& log) {
        std::vector<std::string> kept;
        for (auto& e : log)
            if (!e.ends_with(".Physics") && !e.ends_with(".Frame")) kept.push_back(e);
        return kept;
    }

    std::unique_ptr<TestDriver> driver = std::make_unique<TestDriver>();
};
