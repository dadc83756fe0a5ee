#include "platform/services/UnavailableLeaderboard.h"

#include "platform/services/LeaderboardView.h"

void UnavailableLeaderboard::ReportScore(int64_t, const std::string&,
                                         std::function<void(bool success)> done) {
    if (done) done(false);
}

void UnavailableLeaderboard::ShowLeaderboard(const std::string&) {
    LeaderboardView::Board board;
    board.readable = false;
    // The store failed at start, so waiting a moment would not help.
    board.hint = "They could not be opened at start.";
    LeaderboardView::Open(std::move(board));
}
