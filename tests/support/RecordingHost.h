#pragma once
#include <set>
#include <string>
#include <vector>

#include "platform/services/Host.h"
#include "platform/services/Url.h"

// A desktop whose system opens links of the schemes it was given and refuses any other (an
// app link with no handler). It records every link it was asked to open. Installed while it
// lives, in place of the host before it.
class RecordingHost : public Host {
public:
    explicit RecordingHost(std::set<std::string> handled)
        : handled_(std::move(handled)), before_(Host::Current()) {
        Host::Install(this);
    }
    ~RecordingHost() override { Host::Install(before_); }
    RecordingHost(const RecordingHost&) = delete;
    RecordingHost& operator=(const RecordingHost&) = delete;

    bool OpenLink(const std::string& url, std::string& error) override {
        asked.push_back(url);
        if (handled_.count(UrlScheme(url))) return true;
        error = "no handler";
        return false;
    }
    bool CopyText(const std::string&, std::string&) override { return false; }

    std::vector<std::string> asked;

private:
    std::set<std::string> handled_;
    Host* before_;
};
