#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

// Shares a screenshot of the game-over screen with a message and the store link.
// (First cut: the entry point the Share button calls and the once-at-a-time gate; the
// services subsystem adds the capture, the file and the send action inside the routine.)
class ShareScreenShot : public Component {
public:
    static inline Ref<ShareScreenShot> instance;

    // Starts the share routine unless one is running.
    void ButtonShare() {
        if (isProcessing) return;
        StartRoutine(ShareScreenshot());
    }

    Routine ShareScreenshot() {
        isProcessing = true;
        co_await WaitForEndOfFrame();
        isProcessing = false;
    }

private:
    bool isProcessing = false;
};
