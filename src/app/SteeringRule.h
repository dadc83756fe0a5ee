#pragma once
#include <vector>

#include "app/SkyView.h"

/// How a pilot who looks at the sky picks a direction: toward the best thing worth taking,
/// off the line of any missile about to pass close, and away from missiles close by. The
/// numbers say how far ahead and how wide the pilot judges danger.
struct SteeringRule {
    float lookAhead = 1.6f;  ///< seconds ahead a missile's straight pass counts
    float danger = 1.6f;     ///< a pass closer than this (units) is dangerous
    float room = 3;          ///< missiles nearer than this push the plane away
    float push = 0.8f;       ///< how hard they push
    float dodge = 4;         ///< how hard a dangerous pass pushes sideways
    float goalPull = 1;      ///< pull of the first goal (the others pull 0.3 of it)

    /// The wanted direction (not normalised; zero when nothing matters) for a plane at
    /// `plane`, with `missiles` and the things worth taking, the best first, in `goals`.
    Vec2 Direction(Vec2 plane, const std::vector<SkyView::Thing>& missiles,
                   const std::vector<Vec2>& goals) const;
};
