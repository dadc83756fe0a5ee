#include "app/SteeringRule.h"

#include <algorithm>
#include <cmath>

namespace {
float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

// When and how close a missile's straight line passes the plane.
struct Pass {
    bool coming = false;
    float time = 0, miss = 0, side = 1;
    Vec2 heading;
};
Pass PassOf(Vec2 plane, const SkyView::Thing& m) {
    Pass p;
    float speed = m.velocity.Magnitude();
    if (speed < 1e-3f) return p;
    p.heading = m.velocity * (1 / speed);
    Vec2 rel = plane - m.position;
    float along = Dot(rel, p.heading);
    p.coming = along > 0;
    p.time = along / speed;
    float cross = Cross(p.heading, rel);
    p.miss = std::abs(cross);
    p.side = cross >= 0 ? 1.0f : -1.0f;
    return p;
}
}  // namespace

Vec2 SteeringRule::Direction(Vec2 plane, const std::vector<SkyView::Thing>& missiles,
                             const std::vector<Vec2>& goals) const {
    Vec2 want{};
    // The first goal pulls; the next two a little.
    for (size_t i = 0; i < goals.size() && i < 3; ++i) {
        Vec2 to = goals[i] - plane;
        float d = std::max(to.Magnitude(), 0.3f);
        want = want + to * (goalPull * (i == 0 ? 1.0f : 0.3f) / d);
    }
    for (const SkyView::Thing& m : missiles) {
        Vec2 rel = plane - m.position;  // from the missile to the plane
        float dist = rel.Magnitude();
        Pass p = PassOf(plane, m);
        if (p.coming && p.time < lookAhead && p.miss < danger) {
            // Step sideways off its line, to the side the plane is already on; harder the
            // sooner and the closer it passes.
            Vec2 perp{-p.heading.y * p.side, p.heading.x * p.side};
            float urgency = (lookAhead - p.time) / lookAhead + (danger - p.miss) / danger;
            want = want + perp * (dodge * urgency);
        }
        if (dist < room) want = want + rel * (push / std::max(dist * dist, 0.05f));
    }
    return want;
}
