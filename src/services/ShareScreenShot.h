#pragma once
#include <string>

#include "config/ManageVariables.h"
#include "platform/core/Component.h"
#include "platform/core/FieldList.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

// The game-over screen's Share: captures the frame at its end, writes it as a PNG named by
// the local time into the data folder, and starts the Android send action with the file,
// the message with the store link, and the subject. A scene singleton.
class ShareScreenShot : public Component {
private:
    // A share routine is running; presses meanwhile are ignored.
    bool isProcessing = false;

public:
    std::string subject = "Your game name";
    std::string message = "Can you beat my score in GAME NAME ?";

private:
    // Full path of the screenshot written last.
    std::string destination;

public:
    ManageVariables* vars = nullptr;

    static inline Ref<ShareScreenShot> instance;

    // Starts the share routine unless one is running.
    void ButtonShare();
    // The share routine: capture at the end of the frame, write the file, start the send.
    Routine ShareScreenshot();

    bool IsProcessing() const { return isProcessing; }
    const std::string& Destination() const { return destination; }

    static void DescribeFields(FieldList<ShareScreenShot>& f);

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    // Builds and starts the send intent for `destination`.
    void ShareMethode();
};
