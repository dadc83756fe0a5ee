#pragma once
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Vec.h"

class Button;
class Engine;
class ScrollView;

/// What a key or gamepad button asks of the UI.
enum class UiAction { Submit, Back, Pause, Up, Down, Left, Right };

/// Menus without a pointer. The focus sits on one of the buttons a pointer could press now
/// (active, interactable, the top-most widget at its centre): first on the screen's
/// `firstFocus` button, else the top-left one. The arrows move it to the nearest button that
/// way, Submit presses it, and Back and Pause press the button on screen that carries that
/// shortcut (none: nothing happens; the main menu leaves the game through its Quit button's
/// "back", but not straight after a Back that pressed another button, such as one closing the
/// shop: that press is let pass, and the next one quits). Left and Right step the carousel on
/// screen (a scroll view with a `step`) instead of moving the focus. While a joystick is on screen
/// and the game runs, the arrows steer: there is no focus, and only the shortcuts act. The
/// highlight shows from the first navigation key until the next pointer press.
class FocusNavigator {
public:
    /// Acts on one key or gamepad press (or a held arrow's repeat). False when the menus did
    /// not take it: an arrow or Submit while the arrows steer, a shortcut with no button.
    bool Act(Engine& engine, UiAction action);
    /// A pointer was pressed: the highlight hides (the focus stays for the next key).
    void PointerUsed();
    /// Moves the highlight off a button that is no longer on screen (once per frame).
    void Refresh(Engine& engine);
    /// The scene's buttons are gone (a reload).
    void Forget();

    /// The focused button, or nullptr.
    Button* Focused() const;
    /// Whether the highlight is showing.
    bool Shown() const { return shown_; }

private:
    bool NavigationOn(Engine& engine) const;
    void Collect(Engine& engine);
    Button* Valid();
    void Focus(Button* b);
    Button* FirstFocus() const;
    Button* Neighbour(Button& from, Vec2 direction) const;
    ScrollView* Carousel(Engine& engine) const;

    Ref<Button> focused_;
    bool shown_ = false;
    // The last press was a Back that pressed a button other than a Quit (nothing else since).
    bool backClosedPanel_ = false;
    // The buttons on screen, gathered anew for each press (kept to reuse its storage).
    std::vector<Button*> onScreen_;
};
