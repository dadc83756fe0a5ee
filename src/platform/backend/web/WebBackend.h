#pragma once
#include <functional>

#include "platform/backend/sdl/SdlBackend.h"
#include "platform/backend/web/WebHost.h"

/// The window backend in a browser page: SDL draws into the page's canvas (sized by the
/// page's style sheet, at the device's pixel ratio) and reads its touches, mouse and keys.
/// Frames come from the browser's frame callback, which also paces them; a hidden tab counts
/// as lost focus. No window settings are kept: the page gives the size. The program never
/// ends itself: the player closes the page.
class WebBackend : public SdlBackend {
public:
    explicit WebBackend(WindowOptions options = {});
    ~WebBackend() override;

    /// Hands `frame` to the browser, which calls it once per display frame; never returns
    /// to the caller. When `frame` returns false or throws, the page stops calling it and
    /// says that the game has ended (and, for an error, why).
    void RunLoop(std::function<bool()> frame) override;
    bool CanQuit() const override { return false; }
    Host& host() override { return host_; }

    /// Tells the page that the program has ended with `status` (not 0: its last line on
    /// stderr says why), which it shows with a way to start again.
    static void Ended(int status);

protected:
    void Reword(SDL_Event& event) override;

private:
    static void Step(void* self);

    WebHost host_;
    std::function<bool()> frame_;
    bool drawn_ = false;
};
