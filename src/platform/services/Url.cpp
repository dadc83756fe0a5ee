#include "platform/services/Url.h"

#include "platform/core/Log.h"
#include "platform/services/Host.h"

namespace {
std::vector<std::string>& Opened() {
    static std::vector<std::string> urls;
    return urls;
}
}  // namespace

bool OpenUrl(const std::string& url) {
    Opened().push_back(url);
    Host* host = Host::Current();
    if (!host) return true;
    std::string error;
    if (!host->OpenLink(url, error)) {
        Log::Error("OpenUrl '" + url + "': " + error);
        return false;
    }
    return true;
}

const std::vector<std::string>& OpenedUrls() {
    return Opened();
}

void ClearOpenedUrls() {
    Opened().clear();
}
