#include "platform/services/Url.h"

#include <SDL.h>

#include "platform/core/Log.h"

namespace {
bool g_open = false;
std::vector<std::string>& Opened() {
    static std::vector<std::string> urls;
    return urls;
}
}  // namespace

bool OpenUrl(const std::string& url) {
    Opened().push_back(url);
    if (!g_open) return true;
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Error("OpenUrl '" + url + "': " + SDL_GetError());
        return false;
    }
    return true;
}

void SetUrlOpening(bool open) {
    g_open = open;
}

bool UrlOpening() {
    return g_open;
}

const std::vector<std::string>& OpenedUrls() {
    return Opened();
}

void ClearOpenedUrls() {
    Opened().clear();
}
