#pragma once
#include "platform/services/DesktopJavaBridge.h"

/// The bridge in a browser page: the desktop model of the Android classes, whose send intent
/// also hands the screenshot and the text to the page's share (the Web Share API with the
/// picture where the browser offers it, otherwise a download of the picture). The picture is
/// taken out of the page's storage once handed over, so shares do not pile up there.
class WebJavaBridge : public DesktopJavaBridge {
protected:
    void StartActivity(const Intent& intent) override;
};
