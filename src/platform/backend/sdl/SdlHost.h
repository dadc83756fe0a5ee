#pragma once
#include "platform/services/Host.h"

/// The host through SDL: links open in the system's handler, text goes to the clipboard.
class SdlHost : public Host {
public:
    /// Refuses a link that is no link, and an app link (not http or https) that no
    /// application on this machine handles, so that its web form can stand in.
    bool OpenLink(const std::string& url, std::string& error) override;
    bool CopyText(const std::string& text, std::string& error) override;

    /// SDL's preference path for the game ("~/.local/share/Contrail/contrail" on Linux)
    /// without its trailing slash; "" when SDL has none (it could not be made, or there is no
    /// home folder), with SDL's reason in `why`. An empty or relative XDG_DATA_HOME counts as
    /// unset (and is unset): call before other threads start. Needs no window.
    static std::string PrefPath(std::string& why);
};
