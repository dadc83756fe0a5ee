#include "app/DesktopServices.h"

#include <cinttypes>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/services/DesktopJavaBridge.h"
#include "platform/services/HouseAdSdk.h"
#include "platform/services/SqliteLeaderboard.h"
#include "platform/services/UnavailableLeaderboard.h"
#ifdef __EMSCRIPTEN__
#include "platform/services/web/WebJavaBridge.h"
using Bridge = WebJavaBridge;
#else
using Bridge = DesktopJavaBridge;
#endif

DesktopServices::DesktopServices(const std::string& dataDir, bool signedIn)
    : ads_(std::make_unique<HouseAdSdk>()), bridge_(std::make_unique<Bridge>()) {
    // The game plays on without a store: the cause is said once, here. A store that can
    // still be read (a data folder the game may not write to) shows its scores and refuses
    // reports; else the leaderboard stands in with reports that fail and a view that says
    // the scores cannot be read.
    const std::string path = LeaderboardPath(dataDir);
    try {
        leaderboard_ = std::make_unique<SqliteLeaderboard>(path, signedIn);
    } catch (const std::exception& e) {
        Log::Error(e.what());
        try {
            leaderboard_ =
                std::make_unique<SqliteLeaderboard>(path, SqliteLeaderboard::ReadOnly{}, signedIn);
            Log::Debug(path + ": read only: its scores are shown, new ones are not kept");
        } catch (const std::exception&) {
            unavailable_ = std::make_unique<UnavailableLeaderboard>(signedIn);
        }
    }
    AdSdk::Install(ads_.get());
    LeaderboardService::Install(leaderboard_ ? static_cast<LeaderboardService*>(leaderboard_.get())
                                             : unavailable_.get());
    JavaBridge::Install(bridge_.get());
}

DesktopServices::~DesktopServices() {
    AdSdk::Install(nullptr);
    LeaderboardService::Install(nullptr);
    JavaBridge::Install(nullptr);
}

void DesktopServices::Present() {
    if (leaderboard_ && leaderboard_->Pending() > 0) leaderboard_->WritePending();
}

void DesktopServices::FinishReports() {
    if (leaderboard_) leaderboard_->FlushPending(kExitWaitMs);
}

std::string DesktopServices::LeaderboardPath(const std::string& dataDir) {
    return dataDir + "/leaderboard.db";
}

int DesktopServices::PrintLeaderboard(const std::string& dataDir) {
    const std::string path = LeaderboardPath(dataDir);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec) && !ec) {
        std::printf("no scores yet\n");
        return 0;
    }
    try {
        // Read only: listing changes nothing, and works in a folder that cannot be written.
        SqliteLeaderboard store(path, SqliteLeaderboard::ReadOnly{});
        int rank = 0;
        for (const auto& e : store.Best(10))
            std::printf("%2d. %" PRId64 "  %s  %s\n", ++rank, e.score, e.reportedAt.c_str(),
                        e.leaderboardId.c_str());
        if (rank == 0) std::printf("no scores yet\n");
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "contrail: %s\n", e.what());
        return 2;
    }
}
