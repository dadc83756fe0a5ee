/*
 * Keeps one process-wide pointer per service. Install stores the raw pointer without taking
 * ownership, so the installed object must outlive its use, and passing null uninstalls it. Current
 * throws std::logic_error until something is installed, so installation has to come before first
 * use.
 */
#include <stdexcept>

#include "platform/services/AdSdk.h"
#include "platform/services/JavaBridge.h"
#include "platform/services/LeaderboardService.h"

namespace {
AdSdk* g_adSdk = nullptr;
LeaderboardService* g_leaderboard = nullptr;
JavaBridge* g_bridge = nullptr;
}  // namespace

AdSdk& AdSdk::Current() {
    if (!g_adSdk) throw std::logic_error("no ad SDK is installed");
    return *g_adSdk;
}
void AdSdk::Install(AdSdk* sdk) {
    g_adSdk = sdk;
}

LeaderboardService& LeaderboardService::Current() {
    if (!g_leaderboard) throw std::logic_error("no leaderboard service is installed");
    return *g_leaderboard;
}
void LeaderboardService::Install(LeaderboardService* service) {
    g_leaderboard = service;
}

JavaBridge& JavaBridge::Current() {
    if (!g_bridge) throw std::logic_error("no Java bridge is installed");
    return *g_bridge;
}
void JavaBridge::Install(JavaBridge* bridge) {
    g_bridge = bridge;
}
