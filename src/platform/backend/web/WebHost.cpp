#include "platform/backend/web/WebHost.h"

#include <emscripten.h>

#include "platform/services/Url.h"

namespace {
// A new tab without a handle back to this page. With "noopener" the browser does not say
// whether the tab opened (a popup blocker may refuse it).
EM_JS(void, contrail_open_link, (const char* url),
      { window.open(UTF8ToString(url), '_blank', 'noopener'); });

// 1 when the page may write to the clipboard; the copy itself finishes later.
EM_JS(int, contrail_copy_text, (const char* text), {
    if (!navigator.clipboard || !navigator.clipboard.writeText) return 0;
    navigator.clipboard.writeText(UTF8ToString(text)).catch(function(e) {
        console.log('copy: ' + e);
    });
    return 1;
});
}  // namespace

bool WebHost::OpenLink(const std::string& url, std::string& error) {
    // A page cannot tell whether an app link has a handler (the browser says nothing), so it
    // takes web links only and an app link's web form stands in.
    if (!IsWebLink(url)) {
        error = "a browser page opens web links only";
        return false;
    }
    contrail_open_link(url.c_str());
    return true;
}

bool WebHost::CopyText(const std::string& text, std::string& error) {
    (void)error;  // No clipboard in this page: nothing to report.
    return contrail_copy_text(text.c_str()) != 0;
}
