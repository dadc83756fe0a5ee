#pragma once
#include <string>
#include <vector>

/// Opens links (web pages, store pages, app links such as "fb://page/...") with the
/// platform's handler. Recording is the default: the link is kept in a list and nothing is
/// opened, which is what headless runs and tests want; the window backend switches opening
/// on with SetUrlOpening(true).
///
/// Opens `url` as it stands (no check or rewriting), or records it. Returns whether the
/// platform took it (always true while recording). A failure is logged, never raised.
bool OpenUrl(const std::string& url);
/// Whether OpenUrl really opens links (true) or only records them (false, the default).
void SetUrlOpening(bool open);
bool UrlOpening();
/// Links passed to OpenUrl so far, oldest first (recorded and opened alike).
const std::vector<std::string>& OpenedUrls();
void ClearOpenedUrls();
