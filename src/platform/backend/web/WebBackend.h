#pragma once
#include <functional>

#include "platform/backend/sdl/SdlBackend.h"
#include "platform/backend/web/WebHost.h"

/// The window backend in a browser page: SDL draws into the page's canvas (sized by the
/// page's style sheet, at the device's pixel ratio) and reads its touches, mouse and keys.
/// Frames come from the browser's frame callback, which also paces them; a hidden tab counts
/// as lost focus. No window settings are kept: the page gives the size.
class WebBackend : public SdlBackend {
public:
    explicit WebBackend(WindowOptions options = {});
    ~WebBackend() override;

    /// Hands `frame` to the browser, which calls it once per display frame; never returns
    /// to the caller. When `frame` returns false the page stops calling it.
    void RunLoop(std::function<bool()> frame) override;
    Host& host() override { return host_; }

protected:
    void Reword(SDL_Event& event) override;

private:
    static void Step(void* self);

    WebHost host_;
    std::function<bool()> frame_;
    bool drawn_ = false;
};
