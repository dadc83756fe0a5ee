#include "platform/backend/sdl/SdlHost.h"

#include <SDL.h>

bool SdlHost::OpenLink(const std::string& url, std::string& error) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    error = SDL_GetError();
    return false;
}

bool SdlHost::CopyText(const std::string& text, std::string& error) {
    if (SDL_SetClipboardText(text.c_str()) == 0) return true;
    error = SDL_GetError();
    return false;
}

std::string SdlHost::PrefPath() {
    char* pref = SDL_GetPrefPath("Contrail", "contrail");
    if (!pref) return "";
    std::string dir = pref;
    SDL_free(pref);
    if (!dir.empty() && dir.back() == '/') dir.pop_back();
    return dir;
}
