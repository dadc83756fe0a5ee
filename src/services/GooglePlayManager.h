#pragma once
#include "platform/core/Component.h"

// Reports the last run's score to the leaderboard after each scene load.
// (First cut: only what the menu's leaderboard button calls; the services subsystem fills in
// the rest.)
class GooglePlayManager : public Component {
public:
    static inline Ref<GooglePlayManager> singleton;

    // The leaderboard button's action; it has no effect.
    void OpenLeaderboardsScore() {}
};
