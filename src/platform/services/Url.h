#pragma once
#include <string>
#include <vector>

/// Opens links (web pages, store pages, app links such as "fb://page/...") with the installed
/// host's handler (see Host): a window's opens them, a headless run's opens nothing. Every
/// link is also kept in a list, for tests and the run report.
///
/// Opens `url` as it stands (no check or rewriting). Returns whether the host took it (true
/// when no host opens links). A failure is logged, never raised.
bool OpenUrl(const std::string& url);
/// Links passed to OpenUrl so far, oldest first.
const std::vector<std::string>& OpenedUrls();
void ClearOpenedUrls();
