#include "platform/core/Engine.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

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
    std::string method;
    double due;
    double interval;
    bool repeating;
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
    std::string path = file.empty() || file[0] == '/' ? file : resources_->PathOf(file);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(path + ": cannot read the scene file");
    std::stringstream text;
    text << in.rdbuf();
    sceneFile_ = path;
    sceneText_ = text.str();
    SceneFile::Load(*scene_, sceneText_, sceneFile_);
    ++sceneLoads_;
    NotifySceneLoaded();
}

void Engine::LoadSceneText(const std::string& text, const std::string& name) {
    sceneFile_ = name;
    sceneText_ = text;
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

void Engine::Reload() {
    reloadRequested_ = false;
    scene_->UnloadForReload();
    timedCalls_.erase(
        std::remove_if(timedCalls_.begin(), timedCalls_.end(), [](auto& t) { return !t->owner; }),
        timedCalls_.end());
    for (EngineSystem* s : systems_) s->SceneUnloaded();
    SceneFile::Load(*scene_, sceneText_, sceneFile_);
    ++sceneLoads_;
    NotifySceneLoaded();
}

void Engine::Frame(float dt) {
    Time::s_deltaTime = dt;
    Time::s_time += dt;
    ++Time::s_frameCount;

    for (EngineSystem* s : systems_) s->Input();
    RunStarts();

    physicsTime_ += dt;
    while (physicsTime_ + kTimeSlack >= Time::kFixedStep) {
        physicsTime_ -= Time::kFixedStep;
        Time::s_deltaTime = Time::kFixedStep;
        // Components joining during the pass wait for the next one (the list is rebuilt only
        // between passes).
        const auto& stepping = Refresh(physicsStepList_, &ComponentClass::noPhysicsStepHook);
        for (size_t i = 0; i < stepping.size(); ++i) {
            Component* c = stepping[i];
            if (c->IsLive() && c->started_ && c->enabled_)
                Guard(*c, "OnPhysicsStep", [c] { c->OnPhysicsStep(); });
        }
        for (EngineSystem* s : systems_) s->PhysicsStep(Time::kFixedStep);
    }
    Time::s_deltaTime = dt;

    const auto& framing = Refresh(frameList_, &ComponentClass::noFrameHook);
    for (size_t i = 0; i < framing.size(); ++i) {
        Component* c = framing[i];
        if (c->IsLive() && c->started_ && c->enabled_) Guard(*c, "OnFrame", [c] { c->OnFrame(); });
    }

    RunTimedCalls();
    ResumeRoutines(Routine::Wait::Seconds);
    scene_->PurgeDestroyed();
    for (EngineSystem* s : systems_) s->Render();
    ResumeRoutines(Routine::Wait::EndOfFrame);
    for (EngineSystem* s : systems_) s->Present();
    if (reloadRequested_) Reload();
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
    // Nothing was enabled since the last scan: no start can be due.
    if (!startsMaybeDue_) return;
    startsMaybeDue_ = false;
    pass_.clear();
    for (Component* c : scene_->Components())
        if (c->startQueued_) pass_.push_back(c);
    for (Component* c : pass_) {
        if (!c->IsLive() || !c->enabled_ || c->started_) continue;
        c->startQueued_ = false;
        c->started_ = true;
        Guard(*c, "OnStart", [c] { c->OnStart(); });
    }
}

void Engine::SendTrigger(GameObject& object, Collider2D& other) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        if (c->IsLive() && c->enabled_) Guard(*c, "OnTrigger", [&] { c->OnTrigger(other); });
    }
}

void Engine::Invoke(Component& owner, const std::string& method, float delay, float interval,
                    bool repeating) {
    auto call = std::make_unique<TimedCall>();
    call->owner = &owner;
    call->method = method;
    call->due = Time::time() + delay;
    call->interval = interval;
    call->repeating = repeating;
    call->order = timedCallOrder_++;
    timedCalls_.push_back(std::move(call));
}

void Engine::RunTimedCalls() {
    const double now = Time::time();
    // Fire in due order; a repeating call that came due more than once fires each time.
    for (int guard = 0; guard < 100000; ++guard) {
        TimedCall* next = nullptr;
        for (auto& t : timedCalls_)
            if (t->owner && t->due <= now + kTimeSlack &&
                (!next || t->due < next->due || (t->due == next->due && t->order < next->order)))
                next = t.get();
        if (!next) break;
        Component* c = next->owner.get();
        std::string method = next->method;
        if (next->repeating && next->interval > 0) {
            next->due += next->interval;
        } else if (next->repeating) {
            next->due = now + 1;  // a repeating call without interval fires once per second
        } else {
            next->owner = Ref<Component>();
        }
        static const std::unordered_map<std::string, std::function<void(Component&)>> none;
        auto& table = c->class_ ? c->class_->invokables : none;
        auto it = table.find(method);
        if (it == table.end()) {
            Log::Error("timed call to unknown method '" + method + "' on " + c->ClassName());
            continue;
        }
        Guard(*c, method.c_str(), [&] { it->second(*c); });
    }
    std::erase_if(timedCalls_, [](auto& t) { return !t->owner; });
}

void Engine::StartRoutine(Component& owner, Routine routine) {
    auto r = std::make_unique<RunningRoutine>();
    r->owner = &owner;
    r->ownerPtr = &owner;
    r->handle = routine.Release();
    if (!r->handle) return;
    if (!owner.gameObject().ActiveInHierarchy()) {
        r->handle.destroy();
        return;
    }
    RunningRoutine* raw = r.get();
    routines_.push_back(std::move(r));
    Resume(*raw);
    std::erase_if(routines_, [](auto& x) { return !x->handle; });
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
    if (auto error = r.handle.promise().error) {
        try {
            std::rethrow_exception(error);
        } catch (const DataError&) {
            throw;
        } catch (const std::exception& e) {
            Log::Error("routine of " + c->ClassName() + ": " + e.what());
        }
    }
    if (r.stopped || r.handle.done()) {
        r.handle.destroy();
        r.handle = {};
    }
}

void Engine::ResumeRoutines(Routine::Wait kind) {
    const double now = Time::time();
    for (size_t i = 0; i < routines_.size(); ++i) {
        RunningRoutine& r = *routines_[i];
        if (!r.handle) continue;
        auto& p = r.handle.promise();
        bool due =
            p.wait == kind && (kind != Routine::Wait::Seconds || p.wakeAt <= now + kTimeSlack);
        if (!r.owner || r.stopped || due) Resume(r);
    }
    std::erase_if(routines_, [](auto& x) { return !x->handle; });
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
