/*
 * Writes each hook as "Label.Hook" into one log kept for the whole process, which a test reads
 * through Take and empties between cases with Reset. The hooks go through Record, which logs first
 * and then runs the test's onHook action. Only the destructor bypasses Record.
 */
#include "support/Recorder.h"

#include <sstream>

#include "platform/core/FieldCodec.h"
#include "platform/core/Time.h"

// Pushes to the log directly, so onHook is never handed an object that is being destroyed.
Recorder::~Recorder() {
    // Templates and detached copies are freed too; only objects of a scene matter here.
    if (gameObject().scene()) Log().push_back(Label() + ".Freed");
}

std::vector<std::string>& Recorder::Log() {
    static std::vector<std::string> log;
    return log;
}

std::vector<std::string> Recorder::Take() {
    std::vector<std::string> taken;
    taken.swap(Log());
    return taken;
}

void Recorder::Reset() {
    Log().clear();
    onHook = nullptr;
}

std::string Recorder::Label() const {
    return label.empty() ? gameObject().name : label;
}

void Recorder::Record(const std::string& hook) {
    Log().push_back(Label() + "." + hook);
    // The entry is already stored here, so an action that calls Take gets the hook that triggered
    // it too.
    if (onHook) onHook(*this, hook);
}

void Recorder::Tick() {
    std::ostringstream at;
    at << Time::time();
    Record("Tick@" + at.str());
}

void Recorder::OnEnable() {
    Record("Enable");
    if (subscribe) Engine::Current().SubscribeSceneLoaded(*this, [this] { Record("Loaded"); });
}

void Recorder::DescribeFields(FieldList<Recorder>& f) {
    f.Field("label", &Recorder::label);
    f.Field("speed", &Recorder::speed);
    f.Field("count", &Recorder::count);
    f.Field("subscribe", &Recorder::subscribe);
    f.Field("offset", &Recorder::offset);
    f.Field("colour", &Recorder::colour);
    f.Field("target", &Recorder::target);
    f.Field("peer", &Recorder::peer);
    f.Template("prefab", &Recorder::prefab);
    f.Field("targets", &Recorder::targets);
    f.Invokable("Tick", &Recorder::Tick);
}

void RegisterRecorder() {
    ComponentRegistry::Register<Recorder>("Recorder");
}
