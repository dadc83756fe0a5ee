/*
 * Turns each bridge call into a line of text, records it, and then lets the desktop model answer.
 * Record comes first in every method, so a failure the test asked for is thrown before the model
 * is touched.
 */
#include "platform/services/RecordingJavaBridge.h"

namespace {
// The separator goes before every argument but the first: none gives "()", two give "(a, b)" with
// each value's own text.
std::string ArgsText(const std::vector<JavaValue>& args) {
    std::string text = "(";
    for (size_t i = 0; i < args.size(); ++i) text += (i ? ", " : "") + JavaValueText(args[i]);
    return text + ")";
}
}  // namespace

void RecordingJavaBridge::Record(std::string line) {
    // Stored before the failure check, so a call made to fail still appears in the record.
    calls_.push_back(line);
    if (!failPrefix_.empty() && line.rfind(failPrefix_, 0) == 0) {
        // Cleared before throwing, so the failure happens once and a retry of the same call
        // reaches the model.
        failPrefix_.clear();
        throw JavaError("failed as the test asked: " + line);
    }
}

std::shared_ptr<JavaObject> RecordingJavaBridge::FindClass(const std::string& className) {
    Record("FindClass " + className);
    return model_.FindClass(className);
}

std::shared_ptr<JavaObject> RecordingJavaBridge::NewObject(const std::string& className,
                                                           const std::vector<JavaValue>& args) {
    Record("NewObject " + className + ArgsText(args));
    return model_.NewObject(className, args);
}

JavaValue RecordingJavaBridge::GetStatic(const std::string& className, const std::string& field) {
    Record("GetStatic " + className + "." + field);
    return model_.GetStatic(className, field);
}

JavaValue RecordingJavaBridge::CallStatic(const std::string& className, const std::string& method,
                                          const std::vector<JavaValue>& args) {
    Record("CallStatic " + className + "." + method + ArgsText(args));
    return model_.CallStatic(className, method, args);
}

JavaValue RecordingJavaBridge::Call(JavaObject& object, const std::string& method,
                                    const std::vector<JavaValue>& args) {
    Record("Call <" + object.className + ">." + method + ArgsText(args));
    return model_.Call(object, method, args);
}
