#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldList.h"

/// A clickable UI control over its RectTransform. A press that lands on it (the top-most
/// widget under the pointer) and is released on it clicks it; while pressed it looks pressed.
class Button : public Component {
public:
    Button() = default;
    /// A copy has no listeners: they belong to the code that added them.
    Button(const Button& other);

    bool interactable = true;
    /// How much a pressed button darkens (0 none, 1 black).
    float pressedDarken = 0.2f;
    /// Actions of the keyboard or gamepad that press this button while it is on screen:
    /// "back" (Esc, a gamepad's B, a phone's Back) and "pause" (P, a gamepad's Start).
    std::vector<std::string> shortcuts;
    /// The keyboard focus starts here when its screen shows (Play in the menu).
    bool firstFocus = false;

    /// Adds a click listener; listeners run in the order they were added.
    void AddListener(std::function<void()> listener);
    /// Clicks the button (as a press and release on it would).
    void Click();
    bool IsPressed() const { return pressed_; }
    void SetPressed(bool p) { pressed_ = p; }
    /// Whether it shows the keyboard focus (FocusNavigator sets it).
    bool IsFocused() const { return focused_; }
    void SetFocused(bool f) { focused_ = f; }
    /// Whether `action` ("back", "pause") is one of its shortcuts.
    bool HasShortcut(const std::string& action) const;

    static void DescribeFields(FieldList<Button>& f);

private:
    std::vector<std::function<void()>> listeners_;
    bool pressed_ = false;
    bool focused_ = false;
};
