#include "platform/services/web/WebJavaBridge.h"

#include <emscripten.h>

#include <string>

// Reads the picture at `path` from the page's file system, removes it there and passes it
// to the page's share function (web/shell.html), which picks the Web Share API or a download.
EM_JS(void, contrail_share_picture, (const char* path, const char* text, const char* subject), {
    const file = UTF8ToString(path);
    let bytes = null;
    try {
        if (file) {
            bytes = FS.readFile(file);
            FS.unlink(file);
        }
    } catch (e) {
        console.error('share: cannot read ' + file + ': ' + e);
    }
    const name = file ? file.substring(file.lastIndexOf('/') + 1) : 'contrail.png';
    if (Module['sharePicture'])
        Module['sharePicture'](bytes, name, UTF8ToString(text), UTF8ToString(subject));
});

void WebJavaBridge::StartActivity(const Intent& intent) {
    DesktopJavaBridge::StartActivity(intent);
    if (intent.action != kActionSend) return;
    std::string stream = intent.Extra(kExtraStream);
    const std::string scheme = "file://";
    if (stream.rfind(scheme, 0) == 0) stream = stream.substr(scheme.size());
    contrail_share_picture(stream.c_str(), intent.Extra(kExtraText).c_str(),
                           intent.Extra(kExtraSubject).c_str());
}
