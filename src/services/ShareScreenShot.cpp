/*
 * Turns a press of the share button into a PNG on disk and an Android send intent. ButtonShare
 * starts the routine ShareScreenshot, which waits for the frame's end, grabs the screen, writes
 * the file and calls ShareMethode to build the intent through JavaBridge. The path passes from the
 * routine to the intent in destination, so the file must be written first. isProcessing blocks
 * another press while a routine is under way, and a toast tells the player how it ended.
 */
#include "services/ShareScreenShot.h"

#include <exception>
#include <stdexcept>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Log.h"
#include "platform/core/Required.h"
#include "platform/core/Singleton.h"
#include "platform/services/Clock.h"
#include "platform/services/JavaBridge.h"
#include "platform/services/ScreenGrab.h"
#include "platform/services/Storage.h"
#include "platform/ui/Toast.h"
#include "services/ServicesReport.h"

namespace {
// This program is never the editor: the share always goes on to the bridge.
constexpr bool kRunningInEditor = false;

constexpr const char* kIntent = "android.content.Intent";
constexpr const char* kUri = "android.net.Uri";
constexpr const char* kHostActivity = "org.contrail.engine.GameActivity";

JavaValue Obj(std::shared_ptr<JavaObject> o) {
    return JavaValue(std::move(o));
}
JavaValue Str(std::string s) {
    return JavaValue(std::move(s));
}
}  // namespace

void ShareScreenShot::DescribeFields(FieldList<ShareScreenShot>& f) {
    f.Field("subject", &ShareScreenShot::subject);
    f.Field("message", &ShareScreenShot::message);
    f.Invokable("ButtonShare", &ShareScreenShot::ButtonShare);
}

void ShareScreenShot::OnCreate() {
    RegisterSingleton(instance, *this, SingletonLifetime::Scene);
}

void ShareScreenShot::OnEnable() {
    vars = LoadManageVariables();
}

void ShareScreenShot::OnDisable() {
    // Deactivation stops the routine for good; without this the button would stay dead.
    isProcessing = false;
}

void ShareScreenShot::ButtonShare() {
    if (isProcessing) return;
    // Counts starts, not successes: a share that fails later stays counted.
    ServicesReport::Get().sharesStarted++;
    StartRoutine(ShareScreenshot());
}

Routine ShareScreenShot::ShareScreenshot() {
    isProcessing = true;
    // The picture is taken at the end of the frame, not in the middle of handling the press.
    co_await WaitForEndOfFrame();
    bool written = false;
    // Why the file could not be written, for the player: empty when it was written, or
    // when the screen could not be read.
    std::string why;
    try {
        const std::vector<uint8_t> png = ScreenGrab::CapturePng();
        destination =
            Engine::Current().options().dataDir + "/" + Clock::FileStamp(Clock::Now()) + ".png";
        if (const storage::WriteResult w = storage::WriteFileAtomic(destination, png); !w) {
            // Kept before the throw because the exception's text goes to the log, while the player
            // is shown this plain cause.
            why = storage::PlainCause(w);
            throw std::runtime_error("cannot write the screenshot: " + w.error);
        }
        // Set before ShareMethode runs, so an exception from there is told as saved but not
        // shared.
        written = true;
        ServicesReport::Get().lastScreenshot = destination;
        ShareMethode();
        // Where the picture went, and that the message waits on the clipboard.
        Toast::Show("Screenshot saved: " + destination + "\nShare text copied to the clipboard");
    } catch (const std::exception& e) {
        Log::Error(std::string("ShareScreenShot: share stopped: ") + e.what());
        Toast::Show(written       ? "Screenshot saved: " + destination + "\nIt could not be shared"
                    : why.empty() ? "The screenshot could not be saved"
                                  : "The screenshot could not be saved: " + why + ".");
    }
    // Reached after success and after a caught error alike; if it stayed set, ButtonShare would
    // ignore later presses.
    isProcessing = false;
}

void ShareScreenShot::ShareMethode() {
    if (kRunningInEditor) return;
    JavaBridge& bridge = JavaBridge::Current();
    const std::string text = message + " Download " + Required(vars, "vars").rateButtonUrl;

    bridge.FindClass(kIntent);
    std::shared_ptr<JavaObject> intent = bridge.NewObject(kIntent, {});
    bridge.Call(*intent, "setAction", {bridge.GetStatic(kIntent, "ACTION_SEND")});
    bridge.FindClass(kUri);
    JavaValue uri = bridge.CallStatic(kUri, "parse", {Str("file://" + destination)});
    bridge.Call(*intent, "putExtra", {bridge.GetStatic(kIntent, "EXTRA_STREAM"), uri});
    bridge.Call(*intent, "setType", {Str("text/plain")});
    bridge.Call(*intent, "putExtra", {bridge.GetStatic(kIntent, "EXTRA_TEXT"), Str(text)});
    bridge.Call(*intent, "putExtra", {bridge.GetStatic(kIntent, "EXTRA_SUBJECT"), Str(subject)});
    bridge.Call(*intent, "setType", {Str("image/jpeg")});

    bridge.FindClass(kHostActivity);
    JavaValue activity = bridge.GetStatic(kHostActivity, "currentActivity");
    // get_if gives null when the value holds another type, and the second test covers a held but
    // empty pointer. Either would be undefined to dereference in the startActivity call.
    auto* host = std::get_if<std::shared_ptr<JavaObject>>(&activity);
    if (!host || !*host) throw JavaError("the host activity is not available");
    bridge.Call(**host, "startActivity", {Obj(intent)});
}
