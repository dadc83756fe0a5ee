#pragma once
#include "platform/core/Component.h"
#include "platform/core/FieldList.h"
#include "platform/ui/Button.h"

// Pauses a run and offers the way back: the HUD's pause control, Esc, P, a gamepad's Start
// and a lost focus (another window, a minimised one, a hidden page) pause the engine and show
// the overlay; its Resume (or Esc, P, Start again) goes on exactly where the run stood.
// Regaining focus does not resume by itself. Only a run pauses; the menus go on.
// The pause stands outside the game: no score, timer or save changes because of it.
class PauseMenu : public Component {
public:
    // The overlay shown while paused (Resume, Home, Quit over a dimmed run).
    GameObject* overlay = nullptr;
    // The HUD's pause control, shown while a run is on.
    Button* pauseBtn = nullptr;
    Button* resumeBtn = nullptr;

    /// Pauses the run; false when there is no run or it is paused already.
    bool Pause();
    void Resume();

    static void DescribeFields(FieldList<PauseMenu>& f);

private:
    void OnStart() override;
    void OnFrame() override;
};
