#pragma once
#include <string>
#include <vector>

/// Opens links (web pages, store pages, app links such as "fb://page/...") with the installed
/// host's handler (see Host): a window's opens them, a headless run's opens nothing. Every
/// link the host took is also kept in a list, for tests and the run report.
///
/// Opens `url` as it stands (no check or rewriting). When the host cannot open it (an app
/// link that nothing on this machine handles) and a `webForm` is given, the web form is opened
/// instead. An empty `url` is a link left out of the configuration: nothing is opened or
/// logged. Returns whether the host took a link (true when no host opens links). A failure is
/// logged, never raised.
bool OpenUrl(const std::string& url, const std::string& webForm = "");
/// Links opened by OpenUrl so far (the web form where it stood in), oldest first.
const std::vector<std::string>& OpenedUrls();
void ClearOpenedUrls();

/// The scheme of `url` in lower case ("https", "fb"), or "" when it has none.
std::string UrlScheme(const std::string& url);
/// Whether `url` is a web page link (http or https), which every desktop and browser opens.
bool IsWebLink(const std::string& url);
