#include "platform/core/Engine.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "platform/core/ComponentClass.h"
#include "platform/core/DataFile.h"
#include "platform/core/Random.h"
#include "platform/core/SceneFile.h"
#include "platform/core/Time.h"

namespace {
Engine* g_current = nullptr;
// Game time is a sum of float frame times; a due moment counts as reached within this.
constexpr double kTimeSlack = 1e-6;
}  // namespace

struct Engine::TimedCall {
    Ref<Component> owner;
    // The registered method, looked up once when the call is made.
    const std::function<void(Component&)>* method;
    std::string name;
    double due;
    double interval;
    bool repeating;
    bool done = false;
    uint64_t order;
};

struct Engine::RunningRoutine {
    Ref<Component> owner;
    const Component* ownerPtr;
    Routine::Handle handle;
    bool running = false;
    bool stopped = false;
};

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
    if (g_current) throw std::logic_error("only one engine may run at a time");
    g_current = this;
    Time::s_deltaTime = 0;
    Time::s_time = 0;
    Time::s_frameCount = 0;
    Time::s_programDeltaTime = 0;
    Time::s_programTime = 0;
    Random::Seed(options_.seed);
    resources_ = std::make_unique<Resources>(options_.assetsDir);
    scene_ = std::make_unique<Scene>(*this);
}

Engine::~Engine() {
    for (auto& r : routines_)
        if (r->handle) r->handle.destroy();
    routines_.clear();
    scene_.reset();
    resources_.reset();
    g_current = nullptr;
}

Engine* Engine::Running() {
    return g_current;
}

Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}

void Engine::AddSystem(EngineSystem* system) {
    systems_.push_back(system);
}
void Engine::RemoveSystem(EngineSystem* system) {
    std::erase(systems_, system);
}

void Engine::LoadScene(const std::string& file) {
    // Absolute paths stand as given; others are in the assets folder, or else where given.
    std::string path = file;
    if (!std::filesystem::path(file).is_absolute()) {
        path = resources_->PathOf(file);
        if (!std::filesystem::exists(path) && std::filesystem::exists(file)) path = file;
    }
    sceneText_ = DataFile::Read(path, "scene file");
    sceneFile_ = path;
    sceneFromFile_ = true;
    SceneFile::Load(*scene_, sceneText_, sceneFile_);
    ++sceneLoads_;
    NotifySceneLoaded();
}

void Engine::LoadSceneText(const std::string& text, const std::string& name) {
    sceneFile_ = name;
    sceneText_ = text;
    sceneFromFile_ = false;
    SceneFile::Load(*scene_, sceneText_, sceneFile_);
    ++sceneLoads_;
    NotifySceneLoaded();
}

void Engine::SubscribeSceneLoaded(Component& owner, std::function<void()> handler) {
    sceneLoaded_.emplace_back(Ref<Component>(&owner), std::move(handler));
}

void Engine::NotifySceneLoaded() {
    std::erase_if(sceneLoaded_, [](auto& s) { return !s.first; });
    auto subscribers = sceneLoaded_;
    for (auto& [owner, handler] : subscribers)
        if (Component* c = owner.get()) Guard(*c, "scene loaded", handler);
}

void Engine::SubscribeFocusChanged(Component& owner, std::function<void(bool)> handler) {
    focusChanged_.emplace_back(Ref<Component>(&owner), std::move(handler));
}

void Engine::NotifyFocusChanged(bool focused) {
    std::erase_if(focusChanged_, [](auto& s) { return !s.first; });
    auto subscribers = focusChanged_;
    for (auto& subscriber : subscribers)
        if (Component* c = subscriber.first.get())
            Guard(*c, "focus changed", [&] { subscriber.second(focused); });
}

void Engine::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    for (EngineSystem* s : systems_) s->PausedChanged(paused);
}

void Engine::Reload() {
    reloadRequested_ = false;
    SetPaused(false);
    scene_->UnloadForReload();
    // Timed calls and scene-loaded handlers of discarded objects end with them.
    std::erase_if(timedCalls_, [](auto& t) { return t->done || !t->owner; });
    std::erase_if(sceneLoaded_, [](auto& s) { return !s.first; });
    std::erase_if(focusChanged_, [](auto& s) { return !s.first; });
    for (EngineSystem* s : systems_) s->SceneUnloaded();
    if (sceneFromFile_) sceneText_ = DataFile::Read(sceneFile_, "scene file");
    SceneFile::Load(*scene_, sceneText_, sceneFile_);
    ++sceneLoads_;
    NotifySceneLoaded();
}

template <void (Component::*hook)()>
void Engine::RunPass(HookList& list, bool ComponentClass::*noHook, const char* name) {
    // The list is rebuilt only between passes: components that join during the pass wait
    // for the next frame.
    // The list stays as it is until the pass ends (nothing refreshes it meanwhile), so its
    // ends are read once, not after every hook.
    const std::vector<Component*>& components = Refresh(list, noHook);
    Component* const* at = components.data();
    Component* const* const end = at + components.size();
    // One guard around the whole pass, not one per call: a hook that fails is logged and
    // the pass goes on with the next component.
    while (at != end) {
        try {
            for (; at != end; ++at) {
                Component* c = *at;
                if (c->takesTurns_) (c->*hook)();
            }
        } catch (const DataError&) {
            throw;
        } catch (const std::exception& e) {
            LogHookError(**at, name, e);
            ++at;
        }
    }
}

void Engine::LogHookError(Component& component, const char* hook, const std::exception& e) {
    Log::Error(component.ClassName() + "." + hook + " on '" + component.gameObject().Path() +
               "': " + e.what());
}

void Engine::Frame(float dt) {
    Time::s_programDeltaTime = dt;
    Time::s_programTime += dt;
    ++Time::s_frameCount;
    // The input phase already sees the time of the frame it may play; a pause or resume
    // asked for there settles whether the frame plays at all.
    const double gameTimeBefore = Time::s_time;
    const bool pausedBefore = paused_;
    if (!paused_) Time::s_time += dt;
    Time::s_deltaTime = paused_ ? 0 : dt;

    for (EngineSystem* s : systems_) s->Input();

    if (paused_ != pausedBefore) {
        Time::s_time = paused_ ? gameTimeBefore : gameTimeBefore + dt;
        Time::s_deltaTime = paused_ ? 0 : dt;
    }
    SetInPasses(true);
    RunStarts();
    if (!paused_) {
        physicsTime_ += dt;
        while (physicsTime_ + kTimeSlack >= Time::kFixedStep) {
            physicsTime_ -= Time::kFixedStep;
            Time::s_deltaTime = Time::kFixedStep;
            RunPass<&Component::OnPhysicsStep>(physicsStepList_, &ComponentClass::noPhysicsStepHook,
                                               "OnPhysicsStep");
            for (EngineSystem* s : systems_) s->PhysicsStep(Time::kFixedStep);
        }
        Time::s_deltaTime = dt;
        RunPass<&Component::OnFrame>(frameList_, &ComponentClass::noFrameHook, "OnFrame");
    }
    SetInPasses(false);
    if (!paused_) {
        RunTimedCalls();
        ResumeRoutines(Routine::Wait::Seconds);
    }
    scene_->PurgeDestroyed();
    for (EngineSystem* s : systems_) s->Render();
    if (!paused_) ResumeRoutines(Routine::Wait::EndOfFrame);
    for (EngineSystem* s : systems_) s->Present();
    if (reloadRequested_) Reload();
}

void Engine::SetInPasses(bool inPasses) {
    // Also at the start, in case a frame before ended early on bad data.
    for (Component* c : scene_->sittingOut_) {
        c->sitsOut_ = false;
        c->UpdateTakesTurns();
    }
    scene_->sittingOut_.clear();
    inPasses_ = inPasses;
}

const std::vector<Component*>& Engine::Refresh(HookList& list, bool ComponentClass::*noHook) {
    if (list.sceneVersion == scene_->ComponentsVersion() &&
        list.flagsVersion == ComponentClass::hookFlagsVersion)
        return list.components;
    list.components.clear();
    for (Component* c : scene_->Components())
        if (!c->class_ || !(c->class_->*noHook)) list.components.push_back(c);
    list.sceneVersion = scene_->ComponentsVersion();
    list.flagsVersion = ComponentClass::hookFlagsVersion;
    return list.components;
}

void Engine::RunStarts() {
    // Components enabled by these start hooks start next frame.
    pass_.swap(scene_->startQueue_);
    scene_->startQueue_.clear();
    for (Component* c : pass_) {
        // While paused only what was shown during the pause (its overlay) starts; the rest
        // starts with the game's next frame, as it would have without the pause.
        if (paused_ && !c->joinedWhilePaused_ && c->IsLive()) {
            scene_->startQueue_.push_back(c);
            continue;
        }
        c->startQueued_ = false;
        // A component disabled before its start is queued again at its next enable.
        if (!c->IsLive() || !c->enabled_ || c->started_) continue;
        c->started_ = true;
        c->UpdateTakesTurns();
        Guard(*c, "OnStart", [c] { c->OnStart(); });
    }
    pass_.clear();
}

void Engine::SendTrigger(GameObject& object, Collider2D& other) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        if (c->IsLive() && c->enabled_) Guard(*c, "OnTrigger", [&] { c->OnTrigger(other); });
    }
}

void Engine::Invoke(Component& owner, const std::string& method, float delay, float interval,
                    bool repeating) {
    const std::function<void(Component&)>* fn = nullptr;
    if (const ComponentClass* cls = owner.class_)
        if (auto it = cls->invokables.find(method); it != cls->invokables.end()) fn = &it->second;
    if (!fn) {
        Log::Error("timed call to unknown method '" + method + "' on " + owner.ClassName());
        return;
    }
    if (repeating && interval <= 0) {
        Log::Error("repeating timed call '" + method + "' on " + owner.ClassName() +
                   " needs an interval above 0; it runs once");
        repeating = false;
    }
    auto call = std::make_unique<TimedCall>();
    call->owner = &owner;
    call->method = fn;
    call->name = owner.ClassName() + "." + method;
    call->due = Time::time() + delay;
    call->interval = interval;
    call->repeating = repeating;
    call->order = timedCallOrder_++;
    timedCalls_.push_back(std::move(call));
}

void Engine::RunTimedCalls() {
    const double now = Time::time();
    // Calls made while these run wait for the next frame, even with no delay.
    const size_t count = timedCalls_.size();
    // Fire in due order; a repeating call that came due more than once fires each time.
    for (;;) {
        TimedCall* next = nullptr;
        for (size_t i = 0; i < count; ++i) {
            TimedCall* t = timedCalls_[i].get();
            if (t->done || t->due > now + kTimeSlack) continue;
            if (!next || t->due < next->due || (t->due == next->due && t->order < next->order))
                next = t;
        }
        if (!next) break;
        Component* c = next->owner.get();
        if (!c) {
            next->done = true;
            continue;
        }
        if (next->repeating) {
            next->due += next->interval;
        } else {
            next->done = true;
        }
        const auto* method = next->method;
        Guard(*c, next->name.c_str(), [&] { (*method)(*c); });
    }
    std::erase_if(timedCalls_, [](auto& t) { return t->done || !t->owner; });
}

void Engine::StartRoutine(Component& owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return;
    // A routine of an inactive object never runs.
    if (!owner.IsLive() || !owner.gameObject().ActiveInHierarchy()) {
        handle.destroy();
        return;
    }
    auto r = std::make_unique<RunningRoutine>();
    r->owner = &owner;
    r->ownerPtr = &owner;
    r->handle = handle;
    RunningRoutine* raw = r.get();
    routines_.push_back(std::move(r));
    Resume(*raw);
    if (routinePasses_ == 0) std::erase_if(routines_, [](auto& x) { return !x->handle; });
}

void Engine::Resume(RunningRoutine& r) {
    Component* c = r.owner.get();
    if (!c || r.stopped) {
        r.handle.destroy();
        r.handle = {};
        return;
    }
    r.handle.promise().wait = Routine::Wait::None;
    r.running = true;
    r.handle.resume();
    r.running = false;
    if (auto error = std::exchange(r.handle.promise().error, nullptr)) {
        r.handle.destroy();
        r.handle = {};
        try {
            std::rethrow_exception(error);
        } catch (const DataError&) {
            throw;
        } catch (const std::exception& e) {
            Log::Error("routine of " + c->ClassName() + " on '" + c->gameObject().Path() +
                       "': " + e.what());
        }
        return;
    }
    // Stopped while it ran (its object was switched off): it ends at the wait it reached.
    if (r.stopped || r.handle.done()) {
        r.handle.destroy();
        r.handle = {};
    }
}

void Engine::ResumeRoutines(Routine::Wait kind) {
    const double now = Time::time();
    // Routines started during this pass wait for their own moment.
    const size_t count = routines_.size();
    ++routinePasses_;
    for (size_t i = 0; i < count; ++i) {
        RunningRoutine& r = *routines_[i];
        if (!r.handle) continue;
        auto& p = r.handle.promise();
        bool due =
            p.wait == kind && (kind != Routine::Wait::Seconds || p.wakeAt <= now + kTimeSlack);
        if (!r.owner || r.stopped || due) Resume(r);
    }
    --routinePasses_;
    if (routinePasses_ == 0) std::erase_if(routines_, [](auto& x) { return !x->handle; });
}

void Engine::StopRoutines(const Component& owner) {
    for (auto& r : routines_) {
        if (r->ownerPtr != &owner || !r->handle) continue;
        r->stopped = true;
        if (!r->running) {
            r->handle.destroy();
            r->handle = {};
        }
    }
}
