/*
 * Looks at the whole sky at fixed intervals and turns a look into one full-deflection stick order.
 * Fly splits the view into missiles and goals and lets the steering rule make a direction of them.
 * Between looks it gives no order.
 */
#include "app/ExpertPilot.h"

#include <algorithm>
#include <cstdio>

#include "app/PilotHands.h"

std::string ExpertPilot::Parameters() const {
    char text[160];
    std::snprintf(text, sizeof text,
                  "sees the whole world; looks every %.2f s, no delay; full deflection",
                  kLookEvery);
    return text;
}

std::vector<Vec2> ExpertPilot::Goals(const SkyView& view) {
    std::vector<Vec2> goals;
    for (SkyView::Kind kind : {SkyView::Kind::shield, SkyView::Kind::speed, SkyView::Kind::star,
                               SkyView::Kind::pickUp}) {
        // Within a kind, seen things come before unseen ones whatever the distance: a seen star 9
        // away precedes an unseen one 2 away.
        for (bool seen : {true, false}) {
            std::vector<Vec2> found;
            for (const SkyView::Thing& t : view.things)
                if (t.kind == kind && t.seen == seen) found.push_back(t.position);
            std::sort(found.begin(), found.end(), [&](Vec2 a, Vec2 b) {
                return (a - view.plane).Magnitude() < (b - view.plane).Magnitude();
            });
            goals.insert(goals.end(), found.begin(), found.end());
        }
    }
    return goals;
}

std::vector<SkyView::Thing> ExpertPilot::Missiles(const SkyView& view) {
    std::vector<SkyView::Thing> missiles;
    for (const SkyView::Thing& t : view.things)
        if (t.kind == SkyView::Kind::missile) missiles.push_back(t);
    return missiles;
}

void ExpertPilot::Fly(Scene& scene, double /*runTime*/, double now, PilotHands& hands) {
    if (now < nextLook_) return;
    // Set before the plane check, so a look that finds no plane also waits the full 0.25 s.
    nextLook_ = now + kLookEvery;
    SkyView view = SkyView::Everything(scene);
    if (!view.hasPlane) return;
    Vec2 want = rule_.Direction(view.plane, Missiles(view), Goals(view));
    // A direction this close to zero points nowhere worth scaling up to full deflection, so no new
    // order goes out.
    if (want.Magnitude() < 1e-4f) return;
    hands.Stick(want.Normalized(), now);
}
