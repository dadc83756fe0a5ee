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
/// stick: pushed well over, it moves the focus once that way, as the D-pad does. While the game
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

    // ---- Scripted input ----
    /// Adds the commands of an input script file; raises DataError for a bad line. Returns
    /// the game time of its last command (0 for none).
    double LoadScript(const std::string& path);
    /// Adds a command to run at its time (at the next frame when its time has come).
    void Queue(InputCommand command);
    /// Commands not yet run.
    size_t PendingCommands() const { return commands_.size() - nextCommand_; }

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
    // The stick's menu move, once per push (after the frame's events, live or replayed).
    void NavigateByStick();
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
    Vec2 pointerPosition_{540, 960};
    bool releasedThisFrame_ = false;
    std::vector<InputCommand> commands_;
    size_t nextCommand_ = 0;
    FocusNavigator navigator_;
};
