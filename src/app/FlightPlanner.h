#pragma once
#include <vector>

#include "app/SkyView.h"

/// How a pilot who thinks ahead picks a direction: it tries a ring of directions, plays each
/// a short while forward (the plane on its course until the hand can move, then the new
/// way; each missile it knows of homing at its kind's speed and turn, two that meet both
/// gone), and takes the one that keeps the plane clearest of every missile, pulled a little
/// toward the best thing worth taking.
struct FlightPlanner {
    float horizon = 1.5f;     ///< seconds played forward
    int directions = 16;      ///< directions tried, evenly around
    float safe = 1.5f;        ///< clearance (units) past which more is worth nothing
    float goalWeight = 0.5f;  ///< how much reaching the first goal counts against clearance

    /// A move the hand will make: `after` seconds from now the stick goes to `stick`.
    struct Move {
        double after = 0;
        Vec2 stick;
    };
    struct Choice {
        Vec2 direction;      ///< unit vector
        float onCourse = 0;  ///< the closest pass if the plane flies on as planned
    };
    /// The best way for the plane of `view`, whose hand makes the `pending` moves (in order)
    /// and can make a new one after `delay` seconds, among `missiles`, toward `goals` (the
    /// best first).
    Choice Choose(const SkyView& view, const std::vector<Move>& pending, double delay,
                  const std::vector<SkyView::Thing>& missiles,
                  const std::vector<Vec2>& goals) const;
};
