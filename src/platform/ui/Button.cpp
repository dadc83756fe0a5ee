/*
 * Keeps a button's click listeners and runs each through the engine's Guard, beside the copying,
 * field listing and shortcut lookup of its settings.
 */
#include "platform/ui/Button.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/FieldCodec.h"

// Pressed and focused state also start afresh in a copy; a new setting must be added here and in
// DescribeFields.
Button::Button(const Button& other)
    : Component(other),
      interactable(other.interactable),
      pressedDarken(other.pressedDarken),
      shortcuts(other.shortcuts),
      firstFocus(other.firstFocus) {}

void Button::DescribeFields(FieldList<Button>& f) {
    f.Field("interactable", &Button::interactable);
    f.Field("pressedDarken", &Button::pressedDarken);
    f.Field("shortcuts", &Button::shortcuts);
    f.Field("firstFocus", &Button::firstFocus);
}

bool Button::HasShortcut(const std::string& action) const {
    return std::find(shortcuts.begin(), shortcuts.end(), action) != shortcuts.end();
}

void Button::AddListener(std::function<void()> listener) {
    listeners_.push_back(std::move(listener));
}

void Button::Click() {
    // A listener may add or remove listeners (or destroy this button): run a snapshot.
    auto listeners = listeners_;
    // Checked before each listener, because Guard is handed *this, which an earlier listener may
    // have destroyed.
    Ref<Button> self(this);
    for (auto& listener : listeners) {
        if (!self) return;
        Engine::Current().Guard(*this, "click", listener);
    }
}
