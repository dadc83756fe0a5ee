#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/services/SqliteLeaderboard.h"

class GameObject;

/// The desktop leaderboard's own view: a card over the game with the best scores (rank,
/// score, date), the player's last run marked (a row of its own below the best when it is
/// not among them), "No scores yet" while there are none. It takes every press while it shows:
/// its Close button (Enter, Esc, a gamepad's A or B) or a press outside the card closes it.
/// The game goes on under it (the menu does not pause). It lives in the running scene, and a
/// reload takes it away.
class LeaderboardView : public Component {
public:
    /// Rows of best scores.
    static constexpr int kRows = 10;
    /// Above the game's canvases and its pause overlay, under the house ads.
    static constexpr int kSortingOrder = 900;

    struct Board {
        /// Best first, at most kRows.
        std::vector<SqliteLeaderboard::Entry> best;
        std::optional<SqliteLeaderboard::Entry> lastRun;
        /// False when the store could not be read: the view says so instead of listing.
        bool readable = true;
        /// What the player may do about an unreadable store.
        std::string hint = "Try again in a moment.";
    };

    /// Shows `board` over the running scene, in place of a view already open.
    static LeaderboardView* Open(Board board);
    /// The view open in the running scene, or nullptr.
    static LeaderboardView* Current();
    void Close();

private:
    static inline Ref<LeaderboardView> instance;

    void Build(const Board& board);
    void AddRow(GameObject& parent, int index, const char* rank,
                const SqliteLeaderboard::Entry& entry, bool lastRun);
};
