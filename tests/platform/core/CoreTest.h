#pragma once
#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

    void Load(const std::string& json) { driver.LoadSceneText(json); }
    Recorder* Rec(const std::string& path) { return driver.Get<Recorder>(path); }

    /// The entries of `log` that end in `.hook`, in order.
    static std::vector<std::string> Only(const std::vector<std::string>& log,
                                         const std::string& hook) {
        std::vector<std::string> kept;
        const std::string suffix = "." + hook;
        for (auto& e : log)
            if (e.size() > suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(),
                                                      suffix) == 0)
                kept.push_back(e);
        return kept;
    }

    TestDriver driver;
};
