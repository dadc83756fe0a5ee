#include "platform/ui/QuitButton.h"

#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"

void QuitButton::OnStart() {
    Engine& engine = Engine::Current();
    if (!engine.options().canQuit) {
        gameObject().SetActive(false);
        return;
    }
    auto* button = GetComponent<Button>();
    if (!button) throw std::logic_error("a QuitButton needs a Button on its object");
    button->AddListener([] { Engine::Current().RequestQuit(); });
}
