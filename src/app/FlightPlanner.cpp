#include "app/FlightPlanner.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kStep = 0.05f;
constexpr float kPi = 3.14159265f;
// Plane and missile colliders touch about this far apart, centre to centre.
constexpr float kTouch = 0.45f;
// Two missiles closer than this meet and are both gone.
constexpr float kMeet = 0.3f;

struct Flier {
    Vec2 at;
    float heading = 0;  // radians
    float speed = 0;
    float turn = 0;  // radians per second at most
    bool alive = true;
};

// The closest pass (edge to edge) of `missiles` to a plane that flies as the screen shows,
// then makes the `pending` moves, then from `delay` on flies `way` (a stick; none: on as
// planned), over `horizon` seconds; and where the plane ends.
float Clearance(const SkyView& view, const std::vector<FlightPlanner::Move>& pending, double delay,
                const Vec2* way, float horizon, std::vector<Flier> missiles, Vec2& end) {
    float closest = 1e9f;
    Vec2 p = view.plane;
    Vec2 velocity = view.planeVelocity;
    size_t next = 0;
    for (float t = 0; t < horizon; t += kStep) {
        while (next < pending.size() && pending[next].after <= t)
            velocity = pending[next++].stick * view.planeSpeed;
        if (way && t >= delay) velocity = *way * view.planeSpeed;
        p = p + velocity * kStep;
        for (Flier& m : missiles) {
            if (!m.alive) continue;
            Vec2 r{std::cos(m.heading), std::sin(m.heading)};
            Vec2 u = (m.at - p).Normalized();
            m.heading += (u.x * r.y - u.y * r.x) * m.turn * kStep;
            m.at = m.at + r * (m.speed * kStep);
        }
        for (size_t i = 0; i < missiles.size(); ++i)
            for (size_t j = i + 1; j < missiles.size(); ++j)
                if (missiles[i].alive && missiles[j].alive &&
                    (missiles[i].at - missiles[j].at).Magnitude() < kMeet)
                    missiles[i].alive = missiles[j].alive = false;
        for (const Flier& m : missiles)
            if (m.alive) closest = std::min(closest, (m.at - p).Magnitude() - kTouch);
        if (closest < 0) break;
    }
    end = p;
    return closest;
}
}  // namespace

FlightPlanner::Choice FlightPlanner::Choose(const SkyView& view, const std::vector<Move>& pending,
                                            double delay,
                                            const std::vector<SkyView::Thing>& missiles,
                                            const std::vector<Vec2>& goals) const {
    std::vector<Flier> fliers;
    for (const SkyView::Thing& m : missiles) {
        Flier f;
        f.at = m.position;
        f.speed = m.velocity.Magnitude();
        Vec2 h = f.speed > 1e-3f ? m.velocity : view.plane - m.position;
        f.heading = std::atan2(h.y, h.x);
        f.turn = m.turnRate * kPi / 180;
        fliers.push_back(f);
    }
    const float speed = view.planeSpeed;
    const float reach = std::max(speed * horizon, 0.5f);
    Choice best;
    float bestScore = -1e9f;
    Vec2 end;
    best.onCourse = Clearance(view, pending, delay, nullptr, horizon, fliers, end);
    for (int i = 0; i < directions; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(directions);
        Vec2 way{std::cos(a), std::sin(a)};
        float clear = Clearance(view, pending, delay, &way, horizon, fliers, end);
        float score = std::min(clear, safe);
        if (!goals.empty()) score -= goalWeight * (goals.front() - end).Magnitude() / reach;
        if (score > bestScore) {
            bestScore = score;
            best.direction = way;
        }
    }
    return best;
}
