#include "platform/input/InputSystem.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"

namespace {
InputSystem* g_current = nullptr;
// Game time is a sum of float frame times; a command's moment counts as reached within this.
constexpr double kTimeSlack = 1e-6;
// Where a scripted hand rests when it steers without a joystick: off every widget.
constexpr Vec2 kNowhere{-1000, -1000};
// A stick pushed this far over one axis moves the menu focus; it moves it again once it has
// come back within the smaller distance of the centre.
constexpr float kStickPush = 0.6f;
constexpr float kStickRearm = 0.3f;

bool IsSteeringKey(Key k) {
    switch (k) {
        case Key::Left:
        case Key::Right:
        case Key::Up:
        case Key::Down:
        case Key::A:
        case Key::D:
        case Key::W:
        case Key::S:
            return true;
        default:
            return false;
    }
}

// What a key does in the menus, if anything.
std::optional<UiAction> ActionOf(Key k) {
    switch (k) {
        case Key::Return:
        case Key::KeypadEnter:
        case Key::Space:
            return UiAction::Submit;
        case Key::Escape:
        case Key::AcBack:
            return UiAction::Back;
        case Key::P:
            return UiAction::Pause;
        case Key::Up:
            return UiAction::Up;
        case Key::Down:
            return UiAction::Down;
        case Key::Left:
            return UiAction::Left;
        case Key::Right:
            return UiAction::Right;
        default:
            return std::nullopt;
    }
}

UiAction PadAction(InputSystem::GamepadButton button) {
    using B = InputSystem::GamepadButton;
    switch (button) {
        case B::A:
            return UiAction::Submit;
        case B::B:
            return UiAction::Back;
        case B::Start:
            return UiAction::Pause;
        case B::Up:
            return UiAction::Up;
        case B::Down:
            return UiAction::Down;
        case B::Left:
            return UiAction::Left;
        case B::Right:
            return UiAction::Right;
    }
    return UiAction::Submit;
}

bool IsMove(UiAction a) {
    return a == UiAction::Up || a == UiAction::Down || a == UiAction::Left || a == UiAction::Right;
}

Vec2 Centre(const RectTransform::Rect& r) {
    return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}
}  // namespace

InputSystem::InputSystem() {
    g_current = this;
}

InputSystem::~InputSystem() {
    if (g_current == this) g_current = nullptr;
}

InputSystem* InputSystem::Current() {
    return g_current;
}

void InputSystem::PointerDown(int64_t id, Vec2 p) {
    events_.push_back({RawEvent::Kind::Down, id, p});
}
void InputSystem::PointerMove(int64_t id, Vec2 p) {
    events_.push_back({RawEvent::Kind::Move, id, p});
}
void InputSystem::PointerUp(int64_t id, Vec2 p) {
    events_.push_back({RawEvent::Kind::Up, id, p});
}
void InputSystem::KeyChanged(Key key, bool down) {
    RawEvent e{RawEvent::Kind::Key};
    e.key = key;
    e.down = down;
    events_.push_back(e);
}
void InputSystem::FocusChanged(bool focused) {
    RawEvent e{RawEvent::Kind::Focus};
    e.down = focused;
    events_.push_back(e);
}
void InputSystem::SetGamepadStick(Vec2 v) {
    gamepad_ = v.ClampedToUnit();
}

void InputSystem::GamepadButtonDown(GamepadButton button) {
    RawEvent e{RawEvent::Kind::Action};
    e.action = PadAction(button);
    e.down = true;
    events_.push_back(e);
}

void InputSystem::GamepadButtonUp(GamepadButton button) {
    RawEvent e{RawEvent::Kind::Action};
    e.action = PadAction(button);
    events_.push_back(e);
}

double InputSystem::LoadScript(const std::string& path) {
    std::vector<InputCommand> commands = InputScript::Load(path);
    const double last = commands.empty() ? 0 : commands.back().time;
    for (auto& c : commands) Queue(std::move(c));
    return last;
}

void InputSystem::Queue(InputCommand command) {
    // Keep the pending commands ordered by time; equal times keep their order.
    auto at = std::upper_bound(commands_.begin() + static_cast<std::ptrdiff_t>(nextCommand_),
                               commands_.end(), command.time,
                               [](double t, const InputCommand& c) { return t < c.time; });
    commands_.insert(at, std::move(command));
}

Vec2 InputSystem::Steering() const {
    Vec2 v{};
    if (Joystick* j = Joystick::Active()) v = j->Value();
    auto held = [&](Key a, Key b) {
        return std::find(keysDown_.begin(), keysDown_.end(), a) != keysDown_.end() ||
               std::find(keysDown_.begin(), keysDown_.end(), b) != keysDown_.end();
    };
    auto key = [&](Key a, Key b) { return held(a, b) ? 1.0f : 0.0f; };
    v.x += key(Key::Right, Key::D) - key(Key::Left, Key::A);
    v.y += key(Key::Up, Key::W) - key(Key::Down, Key::S);
    // Every source together still gives no more than a full deflection, in the direction
    // they point: two arrow keys fly a diagonal as fast as one key flies straight.
    return (v + gamepad_).ClampedToUnit();
}

float InputSystem::Axis(bool horizontal) const {
    Vec2 v = Steering();
    return horizontal ? v.x : v.y;
}

bool InputSystem::PointerHeld() const {
    for (const Pointer& p : pointers_)
        if (p.steering) return true;
    for (Key k : keysDown_)
        if (IsSteeringKey(k)) return true;
    return gamepad_.x != 0 || gamepad_.y != 0;
}

bool InputSystem::HoldsTarget(const Component* target) const {
    for (const Pointer& p : pointers_)
        if (p.target.get() == target) return true;
    return false;
}

InputSystem::Pointer* InputSystem::FindPointer(int64_t id) {
    for (Pointer& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

void InputSystem::SetRecorder(std::function<void(const FrameInput&)> recorder) {
    recorder_ = std::move(recorder);
}

void InputSystem::SetSource(std::function<FrameInput()> source) {
    source_ = std::move(source);
}

void InputSystem::Input() {
    releasedThisFrame_ = false;
    if (source_) {
        // A replay: the recorded frame stands in for everything live.
        events_.clear();
        commands_.clear();
        nextCommand_ = 0;
        frame_ = source_();
        gamepad_ = frame_.gamepad;
        for (const RawEvent& e : frame_.events) Process(e);
        NavigateByStick();
        RepeatHeldMove();
        return;
    }
    while (nextCommand_ < commands_.size() &&
           commands_[nextCommand_].time <= Time::programTime() + kTimeSlack) {
        InputCommand c = commands_[nextCommand_++];
        Run(c);
    }
    if (nextCommand_ == commands_.size()) {
        commands_.clear();
        nextCommand_ = 0;
    }
    // Handling an event may queue none further; walk a moved-out list all the same.
    frame_.events.clear();
    frame_.events.swap(events_);
    frame_.gamepad = gamepad_;
    if (recorder_) recorder_(frame_);
    for (const RawEvent& e : frame_.events) Process(e);
    NavigateByStick();
    RepeatHeldMove();
    navigator_.Refresh(Engine::Current());
}

void InputSystem::NavigateByStick() {
    const Vec2 v = gamepad_;
    const float ax = std::fabs(v.x), ay = std::fabs(v.y);
    if (std::max(ax, ay) < kStickPush) {
        // Eased off: the move no longer repeats; near the centre the next push moves again.
        EndHeldMove(HeldMove::By::Stick, Key::Unknown, UiAction::Up);
        if (v.Magnitude() < kStickRearm) stickPush_.reset();
        return;
    }
    const UiAction way = ax >= ay ? (v.x > 0 ? UiAction::Right : UiAction::Left)
                                  : (v.y > 0 ? UiAction::Up : UiAction::Down);
    if (stickPush_ == way) return;
    stickPush_ = way;
    // In a run the stick steers and the navigator leaves the buttons alone.
    Navigate(way, HeldMove::By::Stick);
}

void InputSystem::Navigate(UiAction action, HeldMove::By by, Key key) {
    const bool taken = navigator_.Act(Engine::Current(), action);
    if (!IsMove(action)) return;
    // The latest way pressed is the one that repeats.
    if (taken)
        held_ = HeldMove{by, key, action, Time::programTime() + kRepeatDelay};
    else
        held_.reset();
}

void InputSystem::RepeatHeldMove() {
    const double now = Time::programTime();
    if (!held_ || now + kTimeSlack < held_->nextAt) return;
    held_->nextAt += kRepeatEvery;
    // After a long frame the next move comes an interval on, not at once.
    if (held_->nextAt <= now) held_->nextAt = now + kRepeatEvery;
    // A run began under the held way: it steers now, and repeats nothing from here on.
    if (!navigator_.Act(Engine::Current(), held_->way)) held_.reset();
}

void InputSystem::EndHeldMove(HeldMove::By by, Key key, UiAction way) {
    if (!held_ || held_->by != by) return;
    if ((by == HeldMove::By::Key && held_->key != key) ||
        (by == HeldMove::By::Pad && held_->way != way))
        return;
    held_.reset();
}

void InputSystem::Process(const RawEvent& e) {
    switch (e.kind) {
        case RawEvent::Kind::Down: {
            if (FindPointer(e.id)) return;
            navigator_.PointerUsed();
            Pointer p;
            p.id = e.id;
            p.at = p.last = e.at;
            pointerPosition_ = e.at;
            Component* hit = Canvas::HitTest(Engine::Current().scene(), e.at);
            const bool paused = Engine::Current().Paused();
            // While paused only the UI takes presses: one that lands on no button drops.
            if (paused && !dynamic_cast<Button*>(hit) && !dynamic_cast<ScrollView*>(hit)) return;
            p.target = hit;
            if (auto* b = dynamic_cast<Button*>(hit)) {
                b->SetPressed(true);
            } else if (auto* s = dynamic_cast<ScrollView*>(hit)) {
                s->BeginDrag();
            } else if (dynamic_cast<Image*>(hit)) {
                // Caught by a backdrop: neither a widget's press nor steering.
            } else {
                // The joystick or empty space: this is the steering pointer.
                p.steering = true;
                auto* j = dynamic_cast<Joystick*>(hit);
                // The stick stays with the finger that took it: a second finger landing on
                // it neither moves it nor, when lifted, lets it go.
                if (j && HoldsTarget(j))
                    p.target = nullptr;
                else if (j)
                    j->PointTo(e.at);
            }
            pointers_.push_back(p);
            break;
        }
        case RawEvent::Kind::Move: {
            Pointer* p = FindPointer(e.id);
            if (!p) return;
            Vec2 delta = e.at - p->at;
            p->at = e.at;
            pointerPosition_ = e.at;
            Component* target = p->target.get();
            if (auto* b = dynamic_cast<Button*>(target)) {
                b->SetPressed(Canvas::HitTest(Engine::Current().scene(), e.at) == b);
            } else if (auto* s = dynamic_cast<ScrollView*>(target)) {
                s->DragBy(delta.x);
            } else if (auto* j = dynamic_cast<Joystick*>(target); j && j->IsEnabled()) {
                j->PointTo(e.at);
            }
            break;
        }
        case RawEvent::Kind::Up: {
            Pointer* p = FindPointer(e.id);
            if (!p) return;
            if (e.at.x != p->at.x || e.at.y != p->at.y) Process({RawEvent::Kind::Move, e.id, e.at});
            p = FindPointer(e.id);
            pointerPosition_ = e.at;
            releasedThisFrame_ = true;
            Pointer gone = *p;
            std::erase_if(pointers_, [&](const Pointer& q) { return q.id == e.id; });
            Component* target = gone.target.get();
            if (auto* b = dynamic_cast<Button*>(target)) {
                bool over = b->IsPressed();
                b->SetPressed(false);
                if (over && b->IsEnabled() && b->interactable) b->Click();
            } else {
                Cancel(gone);
            }
            break;
        }
        case RawEvent::Kind::Key:
            if (!e.down) {
                std::erase(keysDown_, e.key);
                EndHeldMove(HeldMove::By::Key, e.key, UiAction::Up);
                break;
            }
            // A key pressed while paused works the menus only; it does not steer later.
            if (!Engine::Current().Paused() &&
                std::find(keysDown_.begin(), keysDown_.end(), e.key) == keysDown_.end())
                keysDown_.push_back(e.key);
            if (auto action = ActionOf(e.key)) Navigate(*action, HeldMove::By::Key, e.key);
            break;
        case RawEvent::Kind::Action:
            if (e.down)
                Navigate(e.action, HeldMove::By::Pad);
            else
                EndHeldMove(HeldMove::By::Pad, Key::Unknown, e.action);
            break;
        case RawEvent::Kind::Focus:
            // Nothing stays held while the game is in the background.
            if (!e.down) LetGo();
            Engine::Current().NotifyFocusChanged(e.down);
            break;
    }
}

void InputSystem::LetGo() {
    if (!pointers_.empty()) releasedThisFrame_ = true;
    auto held = std::move(pointers_);
    pointers_.clear();
    for (Pointer& p : held) Cancel(p);
    keysDown_.clear();
    gamepad_ = {};
    held_.reset();
}

void InputSystem::PausedChanged(bool paused) {
    // What was held when the game paused steers nothing after it resumes.
    if (paused) LetGo();
}

void InputSystem::Cancel(Pointer& p) {
    Component* target = p.target.get();
    if (auto* b = dynamic_cast<Button*>(target)) b->SetPressed(false);
    if (auto* s = dynamic_cast<ScrollView*>(target)) s->EndDrag();
    if (auto* j = dynamic_cast<Joystick*>(target)) j->SetValue({});
}

GameObject* InputSystem::FindNamed(const InputCommand& c) const {
    Scene& scene = Engine::Current().scene();
    if (GameObject* o = scene.Find(c.name); o && o->IsLive()) return o;
    // Else the first object of that name, an active one before an inactive one.
    GameObject* inactive = nullptr;
    GameObject* found = nullptr;
    std::function<void(GameObject&)> visit = [&](GameObject& o) {
        if (found || o.IsDestroyed()) return;
        if (o.name == c.name) {
            if (o.ActiveInHierarchy()) {
                found = &o;
                return;
            }
            if (!inactive) inactive = &o;
        }
        for (int i = 0; i < o.ChildCount(); ++i) visit(*o.Child(i));
    };
    for (auto& root : scene.Roots()) visit(*root);
    GameObject* o = found ? found : inactive;
    if (!o) throw DataError(c.where + ": no object named '" + c.name + "'");
    return o;
}

void InputSystem::Run(const InputCommand& c) {
    switch (c.verb) {
        case InputCommand::Verb::Click: {
            GameObject* o = FindNamed(c);
            auto* rect = o->GetComponent<RectTransform>();
            if (!rect) throw DataError(c.where + ": '" + c.name + "' has no rectangle to press");
            Vec2 at = Centre(rect->CanvasRect());
            PointerDown(kScriptClick, at);
            PointerUp(kScriptClick, at);
            break;
        }
        case InputCommand::Verb::Stick: {
            Joystick* j = Joystick::Active();
            Vec2 centre = j ? j->CanvasCentre() : kNowhere;
            Pointer* held = FindPointer(kScriptStick);
            // A hand resting where no joystick was lifts and touches the one shown since.
            if (held && j && held->target.get() != j) {
                PointerUp(kScriptStick, held->at);
                held = nullptr;
            }
            if (!held) PointerDown(kScriptStick, centre);
            float range = j ? j->range : 0;
            PointerMove(kScriptStick, centre + Vec2{c.x, c.y} * range);
            break;
        }
        case InputCommand::Verb::Release: {
            if (Pointer* p = FindPointer(kScriptStick)) PointerUp(kScriptStick, p->at);
            break;
        }
        case InputCommand::Verb::Drag: {
            GameObject* o = FindNamed(c);
            auto* scroll = o->GetComponent<ScrollView>();
            if (!scroll) throw DataError(c.where + ": '" + c.name + "' has no scroll view");
            RectTransform* rect = o->GetComponent<RectTransform>()
                                      ? o->GetComponent<RectTransform>()
                                      : scroll->viewport;
            if (!rect) throw DataError(c.where + ": '" + c.name + "' has no rectangle to drag");
            Vec2 at = Centre(rect->CanvasRect());
            PointerDown(kScriptDrag, at);
            PointerMove(kScriptDrag, at + Vec2{c.x, 0});
            PointerUp(kScriptDrag, at + Vec2{c.x, 0});
            break;
        }
        case InputCommand::Verb::Key:
            KeyChanged(KeyFromName(c.name), c.down);
            break;
        case InputCommand::Verb::Focus:
            FocusChanged(c.down);
            break;
    }
}

void InputSystem::SceneUnloaded() {
    // The widgets pressed are gone with the scene; the hands stay where they are.
    for (Pointer& p : pointers_) p.target = Ref<Component>();
    navigator_.Forget();
}
