#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

/// A Java object reached through the bridge (an intent, a URI, the host activity).
struct JavaObject {
    explicit JavaObject(std::string cls) : className(std::move(cls)) {}
    std::string className;
};

/// A value crossing the bridge: nothing, a flag, an integer, a text or an object.
using JavaValue =
    std::variant<std::monostate, bool, int64_t, std::string, std::shared_ptr<JavaObject>>;

/// Raised by a bridge call that fails (unknown class, field or method, bad arguments).
struct JavaError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// The bridge to the Android Java side as the game sees it: classes by name, new objects,
/// static fields, static calls and instance calls. One is installed for the program.
class JavaBridge {
public:
    virtual ~JavaBridge() = default;
    /// The class object for `className`; raises JavaError for an unknown class.
    virtual std::shared_ptr<JavaObject> FindClass(const std::string& className) = 0;
    /// A new object of `className` made with `args`.
    virtual std::shared_ptr<JavaObject> NewObject(const std::string& className,
                                                  const std::vector<JavaValue>& args) = 0;
    /// The value of a static field of `className`.
    virtual JavaValue GetStatic(const std::string& className, const std::string& field) = 0;
    /// Calls a static method of `className`.
    virtual JavaValue CallStatic(const std::string& className, const std::string& method,
                                 const std::vector<JavaValue>& args) = 0;
    /// Calls a method on `object` (the result may be nothing).
    virtual JavaValue Call(JavaObject& object, const std::string& method,
                           const std::vector<JavaValue>& args) = 0;

    /// The installed bridge; raises std::logic_error when none is installed.
    static JavaBridge& Current();
    /// Installs `bridge` (not owned; nullptr uninstalls).
    static void Install(JavaBridge* bridge);
};
