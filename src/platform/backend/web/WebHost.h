#pragma once
#include "platform/services/Host.h"

/// The host in a browser page: a link opens in a new tab (with no way back to the game's
/// page), text goes to the clipboard where the browser allows it. It takes web links only.
class WebHost : public Host {
public:
    bool OpenLink(const std::string& url, std::string& error) override;
    bool CopyText(const std::string& text, std::string& error) override;
};
