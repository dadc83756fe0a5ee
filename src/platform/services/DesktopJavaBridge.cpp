/*
 * Answers Java-style calls by name with plain C++ objects: string comparisons pick the class,
 * field or method. The usual path makes an intent with NewObject, fills it through Call, then
 * passes it to startActivity on the object GetStatic gave out. StartActivity records the intent
 * and, for a send action, copies its text to the host's clipboard and logs the share. Names that
 * no branch accepts end in a JavaError.
 */
#include "platform/services/DesktopJavaBridge.h"

#include "platform/core/Log.h"
#include "platform/services/Host.h"

namespace {

// The result refers into `args`, so it is valid only while that vector is unchanged. The index
// counts from 0 but the message from 1: i = 0 reports "argument 1".
const std::string& TextArg(const std::vector<JavaValue>& args, size_t i, const std::string& call) {
    if (i >= args.size() || !std::holds_alternative<std::string>(args[i]))
        throw JavaError(call + ": argument " + std::to_string(i + 1) + " must be a string");
    return std::get<std::string>(args[i]);
}

void ExpectArgs(const std::vector<JavaValue>& args, size_t n, const std::string& call) {
    if (args.size() != n)
        throw JavaError(call + ": takes " + std::to_string(n) + " argument(s), got " +
                        std::to_string(args.size()));
}

// The dynamic_cast gives null for an object of another class and for an empty pointer; both go on
// to JavaValueText, like the flags and integers.
std::string ValueAsText(const JavaValue& v) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* o = std::get_if<std::shared_ptr<JavaObject>>(&v))
        if (auto* uri = dynamic_cast<DesktopJavaBridge::Uri*>(o->get())) return uri->text;
    return JavaValueText(v);
}

}  // namespace

std::string DesktopJavaBridge::Intent::Extra(const std::string& key) const {
    for (auto& [k, v] : extras)
        if (k == key) return ValueAsText(v);
    return "";
}

DesktopJavaBridge::DesktopJavaBridge()
    : activity_(std::make_shared<JavaObject>(kHostActivityClass)) {}

// Doubles as the check for a known class: NewObject, GetStatic and CallStatic call it just for its
// throw, so an unknown class is reported as such and not as a missing member.
std::shared_ptr<JavaObject> DesktopJavaBridge::FindClass(const std::string& className) {
    if (className == kIntentClass || className == kUriClass || className == kHostActivityClass)
        return std::make_shared<JavaObject>(className);
    throw JavaError("class not found: " + className);
}

std::shared_ptr<JavaObject> DesktopJavaBridge::NewObject(const std::string& className,
                                                         const std::vector<JavaValue>& args) {
    if (className == kIntentClass) {
        ExpectArgs(args, 0, className + ".<init>");
        return std::make_shared<Intent>();
    }
    // A known class gets past this and reaches the throw below; a URI, for example, is made by the
    // static parse, not by a constructor.
    FindClass(className);
    throw JavaError("no public constructor: " + className);
}

JavaValue DesktopJavaBridge::GetStatic(const std::string& className, const std::string& field) {
    if (className == kIntentClass) {
        if (field == "ACTION_SEND") return std::string(kActionSend);
        if (field == "EXTRA_STREAM") return std::string(kExtraStream);
        if (field == "EXTRA_TEXT") return std::string(kExtraText);
        if (field == "EXTRA_SUBJECT") return std::string(kExtraSubject);
    } else if (className == kHostActivityClass && field == "currentActivity") {
        // The same object each time. Call recognises the activity by its address, so an object
        // from FindClass with the same class name would not accept startActivity.
        return activity_;
    } else {
        FindClass(className);
    }
    throw JavaError("no static field " + className + "." + field);
}

JavaValue DesktopJavaBridge::CallStatic(const std::string& className, const std::string& method,
                                        const std::vector<JavaValue>& args) {
    if (className == kUriClass && method == "parse") {
        ExpectArgs(args, 1, "Uri.parse");
        return std::shared_ptr<JavaObject>(std::make_shared<Uri>(TextArg(args, 0, "Uri.parse")));
    }
    FindClass(className);
    throw JavaError("no static method " + className + "." + method);
}

// Picks the branch by the object's C++ type, not its className: what FindClass returns for the
// intent class is a plain JavaObject, so setAction on it raises JavaError.
JavaValue DesktopJavaBridge::Call(JavaObject& object, const std::string& method,
                                  const std::vector<JavaValue>& args) {
    const std::string call = object.className + "." + method;
    if (auto* intent = dynamic_cast<Intent*>(&object)) {
        // The builder calls return the intent itself in Java; the game does not use it.
        if (method == "setAction") {
            ExpectArgs(args, 1, call);
            intent->action = TextArg(args, 0, call);
            return {};
        }
        if (method == "setType") {
            ExpectArgs(args, 1, call);
            intent->type = TextArg(args, 0, call);
            return {};
        }
        if (method == "setData") {
            ExpectArgs(args, 1, call);
            // Takes a URI object or a plain value alike, where setAction and setType insist on a
            // string.
            intent->data = ValueAsText(args[0]);
            return {};
        }
        if (method == "putExtra") {
            ExpectArgs(args, 2, call);
            const std::string& key = TextArg(args, 0, call);
            for (auto& [k, v] : intent->extras)
                if (k == key) {
                    v = args[1];
                    return {};
                }
            intent->extras.emplace_back(key, args[1]);
            return {};
        }
    } else if (&object == activity_.get() && method == "startActivity") {
        ExpectArgs(args, 1, call);
        // get_if gives null when the value is no object, and the cast gives null for another class
        // or an empty pointer, so the one test below covers all these cases.
        auto* o = std::get_if<std::shared_ptr<JavaObject>>(&args[0]);
        auto* intent = o ? dynamic_cast<Intent*>(o->get()) : nullptr;
        if (!intent) throw JavaError(call + ": argument 1 must be an intent");
        StartActivity(*intent);
        return {};
    }
    throw JavaError("no method " + call);
}

void DesktopJavaBridge::StartActivity(const Intent& intent) {
    // Recorded before the action is checked, so intents with other actions are listed too. The
    // copy keeps its own fields when the caller changes the intent later, but objects held in its
    // extras are shared with it.
    started_.push_back(intent);
    if (intent.action != kActionSend) return;
    const std::string text = intent.Extra(kExtraText);
    bool copied = false;
    if (Host* host = Host::Current(); host && !text.empty()) {
        std::string error;
        copied = host->CopyText(text, error);
        // An empty error means there is no clipboard at all, which is not worth an error line.
        if (!copied && !error.empty())
            Log::Error("share: cannot copy the text to the clipboard: " + error);
    }
    const std::string stream = intent.Extra(kExtraStream);
    Log::Debug("share: " + (stream.empty() ? std::string("no picture") : stream) + " (" +
               intent.type + ")" + (copied ? ", text copied" : ""));
}
