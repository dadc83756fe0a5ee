#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/InputScript.h"
#include "platform/input/Key.h"
#include "platform/ui/FocusNavigator.h"

class Button;
class ScrollView;
class Joystick;

/// Gathers what the player does and delivers it at the start of each frame: pointers (mouse,
/// touches, scripted presses) go to the top-most widget under them (a button press, a scroll
/// view drag, the joystick) or, over the joystick or empty space, count as the steering
/// pointer; steering keys and a gamepad's stick feed the same axes. Enter, Space, Esc, P,
/// the arrows and a gamepad's buttons also work the menus (FocusNavigator), and so does the
/// stick: pushed well over, it moves the focus that way, as the D-pad does. A held arrow, D-pad
/// way or stick push moves again after kRepeatDelay and then every kRepeatEvery, on the
/// program's own time, so keys and pads repeat alike whatever the system's key repeat (whose
/// repeated presses the backends drop); a way first pressed in a run, or held into one,
/// repeats nothing. While the game
/// is paused, input reaches the UI only: presses outside a button drop, and keys do not
/// steer. Scripted commands turn into the same events a player's hands would make, at their
/// moment of the program's own time (which goes on while the game is paused).
class InputSystem : public EngineSystem {
public:
    /// One raw event as the frame's input phase handles it.
    struct Event {
        enum class Kind { Down, Move, Up, Key, Focus, Action } kind;
        int64_t id = 0;
        Vec2 at{};
        Key key = Key::Unknown;
        /// A key or gamepad button pressed (false: let go); the window focused (Focus).
        bool down = false;
        /// What a gamepad button asks of the menus (Action).
        UiAction action = UiAction::Submit;
    };
    /// Everything that reaches the game in one frame: the raw events, in order (scripted and
    /// piloted commands already turned into events), and the gamepad's stick.
    struct FrameInput {
        std::vector<Event> events;
        Vec2 gamepad{};
    };

    InputSystem();
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    /// The input of the running program, or nullptr.
    static InputSystem* Current();

    // ---- Raw events, delivered in order at the next frame's input phase ----
    /// Pointer `id` (mouse 0, a touch, a scripted hand) at a canvas point (1080 x 1920, y up).
    void PointerDown(int64_t id, Vec2 canvasPoint);
    void PointerMove(int64_t id, Vec2 canvasPoint);
    void PointerUp(int64_t id, Vec2 canvasPoint);
    void KeyChanged(Key key, bool down);
    /// Focus lost lets go of every pointer, key and stick.
    void FocusChanged(bool focused);
    /// A gamepad's left stick with y up (0 inside the dead zone); shortened to length 1 if
    /// longer, as a square-gated pad's corners read.
    void SetGamepadStick(Vec2 v);
    /// The gamepad buttons the menus use.
    enum class GamepadButton { A, B, Start, Up, Down, Left, Right };
    /// A gamepad button was pressed.
    void GamepadButtonDown(GamepadButton button);
    /// A gamepad button was let go.
    void GamepadButtonUp(GamepadButton button);

    // ---- Scripted input ----
    /// Adds the commands of an input script file; raises DataError for a bad line. Returns
    /// the game time of its last command (0 for none).
    double LoadScript(const std::string& path);
    /// Adds a command to run at its time (at the next frame when its time has come).
    void Queue(InputCommand command);

    // ---- Replays ----
    /// Called with each frame's input as the frame takes it (recording a replay); empty: none.
    void SetRecorder(std::function<void(const FrameInput&)> recorder);
    /// While set, each frame's input comes from `source` alone (playing a replay back): the
    /// player's events and the script's commands are dropped. Empty: live input again.
    void SetSource(std::function<FrameInput()> source);

    // ---- What the frame reads (through Input) ----
    /// The steering vector of joystick, keys and gamepad together, inside the unit circle.
    Vec2 Steering() const;
    float Axis(bool horizontal) const;
    bool PointerHeld() const;
    bool PointerReleasedThisFrame() const { return releasedThisFrame_; }
    Vec2 PointerPosition() const { return pointerPosition_; }
    /// The menus' keyboard and gamepad focus.
    const FocusNavigator& navigator() const { return navigator_; }

    void Input() override;
    void SceneUnloaded() override;
    void PausedChanged(bool paused) override;

    /// Pointer ids the scripted hands use.
    static constexpr int64_t kScriptStick = 1000, kScriptClick = 1001, kScriptDrag = 1002;
    /// Seconds a menu move is held before it repeats, and between repeats.
    static constexpr double kRepeatDelay = 0.4, kRepeatEvery = 0.1;

private:
    using RawEvent = Event;
    struct Pointer {
        int64_t id = 0;
        Vec2 at{};
        Vec2 last{};
        Ref<Component> target;  // the widget the press landed on
        bool steering = false;
    };
    void Process(const RawEvent& e);
    // A menu move held down: what holds it, and when it moves again.
    struct HeldMove {
        enum class By { Key, Pad, Stick } by;
        Key key = Key::Unknown;
        UiAction way = UiAction::Up;
        double nextAt = 0;
    };
    // The stick's menu move, once per push (after the frame's events, live or replayed).
    void NavigateByStick();
    // Acts on a menu action; a move the menus took starts repeating while `by` holds it.
    void Navigate(UiAction action, HeldMove::By by, Key key = Key::Unknown);
    // Repeats the held move when its time has come (once a frame at most).
    void RepeatHeldMove();
    // The held move ends when what holds it lets go.
    void EndHeldMove(HeldMove::By by, Key key, UiAction way);
    void Run(const InputCommand& c);
    Pointer* FindPointer(int64_t id);
    /// Whether a pointer already down has `target` as its widget.
    bool HoldsTarget(const Component* target) const;
    void Cancel(Pointer& p);
    // Lets go of every pointer, key and the stick.
    void LetGo();
    GameObject* FindNamed(const InputCommand& c) const;

    std::vector<RawEvent> events_;
    std::function<void(const FrameInput&)> recorder_;
    std::function<FrameInput()> source_;
    FrameInput frame_;
    std::vector<Pointer> pointers_;
    std::vector<Key> keysDown_;
    Vec2 gamepad_{};
    // The way the stick was last pushed well over, until it comes back near the centre.
    std::optional<UiAction> stickPush_;
    std::optional<HeldMove> held_;
    Vec2 pointerPosition_{540, 960};
    bool releasedThisFrame_ = false;
    std::vector<InputCommand> commands_;
    size_t nextCommand_ = 0;
    FocusNavigator navigator_;
};
