#pragma once
#include "platform/services/Host.h"

/// The host of a run without a window: links are taken and not opened, and there is no
/// clipboard.
class HeadlessHost : public Host {
public:
    bool OpenLink(const std::string&, std::string&) override { return true; }
    bool CopyText(const std::string&, std::string&) override { return false; }
};
