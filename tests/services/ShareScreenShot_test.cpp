// Screenshot sharing: one routine at a time, the file named by the local time in the data
// folder, the send intent built in its fixed order, and failures that leave Share usable.

#include "services/ShareScreenShot.h"

#include "platform/ui/Toast.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/ManageVariables.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer.h"
#include "platform/services/Clock.h"
#include "platform/services/ScreenGrab.h"
#include "platform/services/Storage.h"
#include "services/ServicesReport.h"
#include "support/TempDir.h"
#include "support/TestDriver.h"

namespace fs = std::filesystem;

namespace {

// Exercises the Share routine from the button press to the started intent, checking its effects on
// the data folder, the recorded Java calls, the services report, the toast and the log. The
// fixture fixes the clock, installs a fake capture and loads a scene holding one share object.
// Tests then call ButtonShare, which starts the routine, and driver.Step, which lets it finish;
// what a step leaves behind is compared with what was there before. The last test uses no fixture
// and reads the header of the PNG that the driver's own frame produces.
const char* kScene = R"({
  "objects": [ { "name": "Share", "components": [{ "type": "ShareScreenShot" }] } ]
})";

// Every field after the year has one digit, so the expected name also proves zero padding: 9, 5, 7
// must come out as 090507.
const LocalTime kMorning{2031, 1, 3, 9, 5, 7};

// Looks at the top level of the folder only, in no particular order, so callers compare counts or
// a list of one. The iterator throws when the folder does not exist.
std::vector<fs::path> Pngs(const std::string& dir) {
    std::vector<fs::path> found;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".png") found.push_back(e.path());
    return found;
}

// A failed read comes back as the error in angle brackets, so a mismatch prints the reason instead
// of an empty string.
std::string Contents(const fs::path& path) {
    auto r = storage::ReadWholeFile(path.string());
    return r.bytes ? std::string(r.bytes->begin(), r.bytes->end()) : "<" + r.error + ">";
}

// Searches all the lines the log holds, so a loop over cases must clear it first or an earlier
// case's line would satisfy the check.
bool Logged(const std::string& part) {
    for (auto& line : Log::Lines())
        if (line.find(part) != std::string::npos) return true;
    return false;
}

class Sharing : public ::testing::Test {
protected:
    explicit Sharing(TestDriver::Options options = {}) : driver(options) {
        Clock::SetFixed(kMorning);
        // Each capture gives different bytes, so a replaced file shows which share wrote it.
        ScreenGrab::Install([this] {
            // The counter goes up before use, so the first capture is "frame 1". The bytes need
            // not be an image, as the routine writes them unchanged.
            std::string text = "frame " + std::to_string(++captures);
            return std::vector<uint8_t>(text.begin(), text.end());
        });
        driver.LoadSceneText(kScene);
        // Read only after the scene is loaded, since the component comes from kScene. The pointer
        // does not own it.
        share = ShareScreenShot::instance.get();
    }
    // Counts over the driver's whole life and is not reset between shares, so tests with several
    // shares expect a running total.
    int Started() { return static_cast<int>(driver.bridge().StartedIntents().size()); }

    TestDriver driver;
    ShareScreenShot* share = nullptr;
    int captures = 0;
};

TEST_F(Sharing, PressesWhileARoutineRunsAreIgnored) {
    share->ButtonShare();
    // The flag is already up before any step runs, which is what lets the next two presses be
    // turned away.
    EXPECT_TRUE(share->IsProcessing());
    share->ButtonShare();
    share->ButtonShare();
    driver.Step();
    EXPECT_FALSE(share->IsProcessing());
    // One capture after three presses shows that the extra ones are dropped, not queued for later.
    EXPECT_EQ(captures, 1);
    EXPECT_EQ(Pngs(driver.dataDir()).size(), 1u);
    EXPECT_EQ(Started(), 1);
    EXPECT_EQ(ServicesReport::Get().sharesStarted, 1);

    // Once idle, Share works again.
    share->ButtonShare();
    driver.Step();
    EXPECT_EQ(Started(), 2);
}

TEST_F(Sharing, TheFileIsNamedByTheLocalTimeAndASecondShareInTheSameSecondReplacesIt) {
    share->ButtonShare();
    driver.Step();
    const fs::path expected = fs::path(driver.dataDir()) / "2031-01-03-090507.png";
    EXPECT_EQ(share->Destination(), expected.string());
    EXPECT_EQ(ServicesReport::Get().lastScreenshot, expected.string());
    EXPECT_EQ(Contents(expected), "frame 1");
    // The player is told where the picture is and that the text is ready to paste.
    ASSERT_NE(Toast::Current(), nullptr);
    EXPECT_EQ(Toast::Current()->Showing(),
              "Screenshot saved: " + expected.string() + "\nShare text copied to the clipboard");

    share->ButtonShare();
    driver.Step();
    // Comparing the whole list, not just its size, shows that the second share left no file under
    // another name.
    EXPECT_EQ(Pngs(driver.dataDir()), std::vector<fs::path>{expected});
    EXPECT_EQ(Contents(expected), "frame 2");

    // A second later there are two files.
    Clock::SetFixed({2031, 1, 3, 9, 5, 8});
    share->ButtonShare();
    driver.Step();
    EXPECT_EQ(Pngs(driver.dataDir()).size(), 2u);
}

TEST_F(Sharing, TheSendIntentIsBuiltInItsFixedOrderWithTheDefaultTexts) {
    share->ButtonShare();
    driver.Step();
    // The link is taken from the configuration, so changing it there does not break this test.
    const std::string url = LoadManageVariables()->rateButtonUrl;
    const std::string text = "Can you beat my score in GAME NAME ? Download " + url;
    const std::string intent = "Call <android.content.Intent>.";
    // The whole list is compared, so an extra, missing or swapped call fails. setType is called
    // twice, and the later value is the one the sent intent carries.
    EXPECT_EQ(driver.bridge().Calls(),
              (std::vector<std::string>{
                  "FindClass android.content.Intent",
                  "NewObject android.content.Intent()",
                  "GetStatic android.content.Intent.ACTION_SEND",
                  intent + "setAction(\"android.intent.action.SEND\")",
                  "FindClass android.net.Uri",
                  "CallStatic android.net.Uri.parse(\"file://" + share->Destination() + "\")",
                  "GetStatic android.content.Intent.EXTRA_STREAM",
                  intent + "putExtra(\"android.intent.extra.STREAM\", <android.net.Uri>)",
                  intent + "setType(\"text/plain\")",
                  "GetStatic android.content.Intent.EXTRA_TEXT",
                  intent + "putExtra(\"android.intent.extra.TEXT\", \"" + text + "\")",
                  "GetStatic android.content.Intent.EXTRA_SUBJECT",
                  intent + "putExtra(\"android.intent.extra.SUBJECT\", \"Your game name\")",
                  intent + "setType(\"image/jpeg\")",
                  "FindClass org.contrail.engine.GameActivity",
                  "GetStatic org.contrail.engine.GameActivity.currentActivity",
                  "Call <org.contrail.engine.GameActivity>.startActivity(<android.content.Intent>)",
              }));

    ASSERT_EQ(Started(), 1);
    const auto& sent = driver.bridge().StartedIntents()[0];
    EXPECT_EQ(sent.action, "android.intent.action.SEND");
    EXPECT_EQ(sent.type, "image/jpeg");
    // Stops the test here if the count is off, because the next line indexes the list.
    ASSERT_EQ(sent.extras.size(), 3u);
    EXPECT_EQ(sent.extras[0].first, "android.intent.extra.STREAM");
    EXPECT_EQ(sent.Extra("android.intent.extra.STREAM"), "file://" + share->Destination());
    EXPECT_EQ(sent.Extra("android.intent.extra.TEXT"), text);
    EXPECT_EQ(sent.Extra("android.intent.extra.SUBJECT"), "Your game name");
}

TEST_F(Sharing, OtherTextsGoIntoTheIntentAsTheyStand) {
    share->subject = "Contrail";
    // Only the first part of the text is replaced; the routine still appends " Download " and the
    // link.
    share->message = "Beat 12!";
    share->ButtonShare();
    driver.Step();
    ASSERT_EQ(Started(), 1);
    const auto& sent = driver.bridge().StartedIntents()[0];
    EXPECT_EQ(sent.Extra("android.intent.extra.TEXT"),
              "Beat 12! Download " + LoadManageVariables()->rateButtonUrl);
    EXPECT_EQ(sent.Extra("android.intent.extra.SUBJECT"), "Contrail");
}

TEST_F(Sharing, AFailureEndsTheRoutineAndShareKeepsWorking) {
    struct Case {
        const char* name;
        std::function<void(RecordingJavaBridge&)> breakIt;
        // The picture is written before the first bridge call, so only a failed capture leaves no
        // file.
        bool fileWritten;
    };
    const std::vector<Case> cases = {
        {"capture",
         [](RecordingJavaBridge&) {
             ScreenGrab::Install([]() -> std::vector<uint8_t> {
                 throw std::runtime_error("no screen to capture");
             });
         },
         false},
        {"first bridge call",
         [](RecordingJavaBridge& b) { b.FailNext("FindClass android.content.Intent"); }, true},
        {"type call",
         [](RecordingJavaBridge& b) { b.FailNext("Call <android.content.Intent>.setType"); }, true},
        {"start",
         [](RecordingJavaBridge& b) { b.FailNext("Call <org.contrail.engine.GameActivity>"); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one folder and one fixed second, so a file left by the previous case
        // would be counted as this one's.
        for (auto& png : Pngs(driver.dataDir())) fs::remove(png);
        Log::Clear();
        const int startedBefore = Started();
        auto grab = [this] { return std::vector<uint8_t>{1, 2, 3}; };
        ScreenGrab::Install(grab);
        // Must follow the install above, because the capture case swaps in a grabber that throws.
        c.breakIt(driver.bridge());

        share->ButtonShare();
        driver.Step();
        EXPECT_FALSE(share->IsProcessing());
        EXPECT_EQ(Started(), startedBefore);
        EXPECT_EQ(Pngs(driver.dataDir()).size(), c.fileWritten ? 1u : 0u);
        EXPECT_TRUE(Logged("ShareScreenShot: share stopped"));

        // Puts back a working grabber after the capture case. The bridge needs no such reset: its
        // injected failure applies to one call.
        ScreenGrab::Install(grab);
        share->ButtonShare();
        driver.Step();
        EXPECT_EQ(Started(), startedBefore + 1);
    }
}

TEST_F(Sharing, DeactivatingTheObjectMidShareLeavesShareUsable) {
    share->ButtonShare();
    driver.Find("Share")->SetActive(false);
    driver.Step();
    EXPECT_EQ(Started(), 0);
    driver.Find("Share")->SetActive(true);
    // If the interrupted routine had left the processing flag up, this press would be ignored. A
    // final count of one also shows that the old routine did not resume beside the new one.
    share->ButtonShare();
    driver.Step();
    EXPECT_EQ(Started(), 1);
}

// The data folder is gone: the file cannot be written, so nothing is shared.
class SharingWithoutADataFolder : public Sharing {
protected:
    // Static because it runs before the base fixture is constructed.
    static TestDriver::Options Gone() {
        TestDriver::Options o;
        // The parent folder is absent too, not just "data".
        o.dataDir = (fs::temp_directory_path() / "contrail-no-such-folder" / "data").string();
        return o;
    }
    SharingWithoutADataFolder() : Sharing(Gone()) {}
};

TEST_F(SharingWithoutADataFolder, AFailedWriteEndsTheRoutine) {
    share->ButtonShare();
    driver.Step();
    EXPECT_FALSE(share->IsProcessing());
    EXPECT_EQ(Started(), 0);
    EXPECT_TRUE(Logged("cannot write the screenshot: "));
    EXPECT_EQ(ServicesReport::Get().lastScreenshot, "");
    ASSERT_NE(Toast::Current(), nullptr);
    EXPECT_EQ(Toast::Current()->Showing(),
              "The screenshot could not be saved: its folder is missing.");
}

// The player reads why the picture was not saved, as for a save; the log has the system's
// own words.
TEST_F(Sharing, AFailedWriteSaysWhyOnScreenAndInTheLog) {
    struct Case {
        storage::Step step;
        int err;
        const char* logged;
        const char* shown;
    } cases[] = {
        {storage::Step::write, ENOSPC, "No space left on device",
         "The screenshot could not be saved: the disk is full."},
        {storage::Step::create, EROFS, "Read-only file system",
         "The screenshot could not be saved: its folder can't be written to."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        Log::Clear();
        // The write case fails after the file has been created, so the empty folder checked below
        // means the partial file was removed. In the create case there is never a file.
        storage::InjectFailure(c.step, c.err);
        share->ButtonShare();
        driver.Step();
        // Error 0 lifts the injected failure, so the next case meets only its own.
        storage::InjectFailure(c.step, 0);
        EXPECT_EQ(Started(), 0);
        EXPECT_TRUE(Logged(c.logged));
        ASSERT_NE(Toast::Current(), nullptr);
        EXPECT_EQ(Toast::Current()->Showing(), c.shown);
        EXPECT_TRUE(Pngs(driver.dataDir()).empty()) << "no part of the picture is left";
    }
}

}  // namespace

namespace {

// Big-endian 32-bit value at `at`.
uint32_t Be32(const std::string& b, size_t at) {
    // Each char goes through uint8_t first: where char is signed, 0x89 would otherwise widen to
    // 0xFFFFFF89 and spoil the higher bytes. Bytes 00 00 05 00 give 1280. The caller makes sure
    // that four bytes exist at `at`.
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
           (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
}

TEST(SharingTheRenderedFrame, TheFileIsAnRgbPngAtTheScreensSize) {
    TestDriver driver;
    driver.LoadSceneText(kScene);
    ShareScreenShot::instance->ButtonShare();
    driver.Step();
    const std::string png = Contents(ShareScreenShot::instance->Destination());
    // 33 bytes are the 8-byte signature plus the 25-byte IHDR chunk: length 4, type 4, data 13,
    // checksum 4. The fixed offsets read below all lie inside them.
    ASSERT_GT(png.size(), 33u) << png;
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    // IHDR's data starts at 8 + 4 + 4 = 16 with the width, followed by the height at 20.
    EXPECT_EQ(Be32(png, 16), static_cast<uint32_t>(driver.renderer().Width()));
    EXPECT_EQ(Be32(png, 20), static_cast<uint32_t>(driver.renderer().Height()));
    EXPECT_EQ(png[24], 8);  // bits per channel
    EXPECT_EQ(png[25], 2);  // colour type: RGB, no alpha
    EXPECT_EQ(driver.bridge().StartedIntents().size(), 1u);
}

}  // namespace
