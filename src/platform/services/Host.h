#pragma once
#include <string>

/// The operating system around the game, as far as the game reaches it: opening links and the
/// clipboard. Each backend provides one (a window's opens and
/// copies for real; a headless one does neither) and installs it while it is attached.
class Host {
public:
    virtual ~Host() = default;

    /// The installed host, or nullptr (nothing is opened or copied then).
    static Host* Current();
    /// Installs `host` (not owned); nullptr removes it.
    static void Install(Host* host);

    /// Opens `url` with the system's handler. False with `error` set when the system refused.
    virtual bool OpenLink(const std::string& url, std::string& error) = 0;
    /// Puts `text` on the clipboard. False when it was not copied: `error` says why, and is
    /// left empty where there is no clipboard at all.
    virtual bool CopyText(const std::string& text, std::string& error) = 0;
};
