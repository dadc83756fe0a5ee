#include "platform/ui/QuitButton.h"

#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"

void QuitButton::OnCreate() {
    // Gone before it is first drawn, and before a Column around it lays out at its start.
    if (!Engine::Current().options().canQuit) gameObject().SetActive(false);
}

void QuitButton::OnStart() {
    auto* button = GetComponent<Button>();
    if (!button) throw std::logic_error("a QuitButton needs a Button on its object");
    button->AddListener([] { Engine::Current().RequestQuit(); });
}
