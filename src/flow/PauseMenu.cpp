#include "flow/PauseMenu.h"

#include "flow/RunState.h"
#include "flow/UIObjects.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Required.h"
#include "platform/ui/Toast.h"

void PauseMenu::DescribeFields(FieldList<PauseMenu>& f) {
    f.Field("overlay", &PauseMenu::overlay);
    f.Field("pauseBtn", &PauseMenu::pauseBtn);
    f.Field("resumeBtn", &PauseMenu::resumeBtn);
}

void PauseMenu::OnStart() {
    Required(pauseBtn, "pauseBtn").AddListener([this] {
        // It clicks as every button does (a lost focus pauses in silence); a sound started
        // while paused is not held.
        if (Pause())
            if (UIObjects* ui = UIObjects::instance.get()) ui->ButtonPress();
    });
    Required(resumeBtn, "resumeBtn").AddListener([this] { Resume(); });
    Engine::Current().SubscribeFocusChanged(*this, [this](bool focused) {
        if (!focused) Pause();
    });
}

void PauseMenu::OnFrame() {
    // The control is there while there is a run to pause (not in the menus, not at game over).
    GameObject& control = pauseBtn->gameObject();
    if (control.ActiveSelf() != RunIsOn()) control.SetActive(RunIsOn());
}

bool PauseMenu::Pause() {
    Engine& engine = Engine::Current();
    if (engine.Paused() || !RunIsOn()) return false;
    engine.SetPaused(true);
    // Shown once paused, so its buttons start while the game stands still.
    Required(overlay, "overlay").SetActive(true);
    if (Toast* toast = Toast::Current()) toast->HoldWhilePaused();
    return true;
}

void PauseMenu::Resume() {
    Engine& engine = Engine::Current();
    if (!engine.Paused()) return;
    Required(overlay, "overlay").SetActive(false);
    engine.SetPaused(false);
    // The click sounds once the game's sounds go on again.
    if (UIObjects* ui = UIObjects::instance.get()) ui->ButtonPress();
}
