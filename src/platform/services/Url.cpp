#include "platform/services/Url.h"

#include <cctype>

#include "platform/core/Log.h"
#include "platform/services/Host.h"

namespace {
std::vector<std::string>& Opened() {
    static std::vector<std::string> urls;
    return urls;
}

// Hands `url` to the host; `error` says why it was refused.
bool Open(const std::string& url, std::string& error) {
    Host* host = Host::Current();
    if (host && !host->OpenLink(url, error)) return false;
    Opened().push_back(url);
    return true;
}
}  // namespace

bool OpenUrl(const std::string& url, const std::string& webForm) {
    if (url.empty()) return false;
    std::string error;
    if (Open(url, error)) return true;
    // Expected on a desktop for a phone's app link: not worth a line.
    if (!webForm.empty() && webForm != url) {
        std::string webError;
        if (Open(webForm, webError)) return true;
        error += "; its web form '" + webForm + "': " + webError;
    }
    Log::Error("OpenUrl '" + url + "': " + error);
    return false;
}

const std::vector<std::string>& OpenedUrls() {
    return Opened();
}

void ClearOpenedUrls() {
    Opened().clear();
}

std::string UrlScheme(const std::string& url) {
    // RFC 3986: a letter, then letters, digits, "+", "-" or ".", up to the ":".
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return "";
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        const bool ok =
            std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
        if (!ok) return "";
        scheme += static_cast<char>(std::tolower(c));
    }
    return scheme;
}

bool IsWebLink(const std::string& url) {
    const std::string scheme = UrlScheme(url);
    return scheme == "http" || scheme == "https";
}
