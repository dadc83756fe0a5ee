#pragma once
#include <string>
#include <vector>

#include "platform/services/DesktopJavaBridge.h"

/// A bridge for tests: it answers as the desktop model does (without the clipboard) and
/// records every call in order as one line of text, such as
///   FindClass android.content.Intent
///   NewObject android.content.Intent()
///   GetStatic android.content.Intent.ACTION_SEND
///   CallStatic android.net.Uri.parse("file:///data/x.png")
///   Call <android.content.Intent>.setType("image/jpeg")
/// A test can make the first call whose line starts with a given text raise JavaError.
class RecordingJavaBridge : public JavaBridge {
public:
    RecordingJavaBridge() = default;

    std::shared_ptr<JavaObject> FindClass(const std::string& className) override;
    std::shared_ptr<JavaObject> NewObject(const std::string& className,
                                          const std::vector<JavaValue>& args) override;
    JavaValue GetStatic(const std::string& className, const std::string& field) override;
    JavaValue CallStatic(const std::string& className, const std::string& method,
                         const std::vector<JavaValue>& args) override;
    JavaValue Call(JavaObject& object, const std::string& method,
                   const std::vector<JavaValue>& args) override;

    const std::vector<std::string>& Calls() const { return calls_; }
    /// The intents started so far.
    const std::vector<DesktopJavaBridge::Intent>& StartedIntents() const {
        return model_.StartedIntents();
    }
    /// Makes the next call whose line starts with `prefix` fail (once); "" fails none.
    void FailNext(std::string prefix) { failPrefix_ = std::move(prefix); }

private:
    void Record(std::string line);

    DesktopJavaBridge model_;
    std::vector<std::string> calls_;
    std::string failPrefix_;
};
