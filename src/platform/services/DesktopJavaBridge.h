#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/JavaBridge.h"

/// The bridge on a desktop: a small model of the Android classes the game reaches. It knows
/// the intent class "android.content.Intent" (static fields ACTION_SEND, EXTRA_STREAM,
/// EXTRA_TEXT, EXTRA_SUBJECT; setAction, putExtra, setType, setData), "android.net.Uri"
/// (static parse) and the host activity class kHostActivityClass (static field
/// "currentActivity", method "startActivity"). Starting a send intent is the desktop share:
/// its text goes to the host's clipboard (when there is one), the screenshot's path is logged, and
/// the intent is kept in StartedIntents(). Anything else raises JavaError.
class DesktopJavaBridge : public JavaBridge {
public:
    static constexpr const char* kIntentClass = "android.content.Intent";
    static constexpr const char* kUriClass = "android.net.Uri";
    static constexpr const char* kHostActivityClass = "org.contrail.engine.GameActivity";
    static constexpr const char* kActionSend = "android.intent.action.SEND";
    static constexpr const char* kExtraStream = "android.intent.extra.STREAM";
    static constexpr const char* kExtraText = "android.intent.extra.TEXT";
    static constexpr const char* kExtraSubject = "android.intent.extra.SUBJECT";

    /// An intent as built through the bridge.
    struct Intent : JavaObject {
        Intent() : JavaObject(kIntentClass) {}
        std::string action;
        /// Extras in the order they were put (a repeated key is replaced in place).
        std::vector<std::pair<std::string, JavaValue>> extras;
        std::string type;
        std::string data;
        /// The extra under `key` as text (a URI as its text), or "" when there is none.
        std::string Extra(const std::string& key) const;
    };
    /// A parsed URI: its text as given.
    struct Uri : JavaObject {
        explicit Uri(std::string t) : JavaObject(kUriClass), text(std::move(t)) {}
        std::string text;
    };

    /// Shared text goes to the installed host's clipboard (see Host), when it has one.
    DesktopJavaBridge();

    std::shared_ptr<JavaObject> FindClass(const std::string& className) override;
    std::shared_ptr<JavaObject> NewObject(const std::string& className,
                                          const std::vector<JavaValue>& args) override;
    JavaValue GetStatic(const std::string& className, const std::string& field) override;
    JavaValue CallStatic(const std::string& className, const std::string& method,
                         const std::vector<JavaValue>& args) override;
    JavaValue Call(JavaObject& object, const std::string& method,
                   const std::vector<JavaValue>& args) override;

    /// Copies (not references) of the intents started so far, oldest first.
    const std::vector<Intent>& StartedIntents() const { return started_; }

protected:
    /// Starting an intent on this machine; a browser page shares through the page instead.
    virtual void StartActivity(const Intent& intent);

private:
    std::shared_ptr<JavaObject> activity_;
    std::vector<Intent> started_;
};
