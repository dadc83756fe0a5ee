#include "app/PersonPilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/ExpertPilot.h"
#include "app/PilotHands.h"

// Someone who knows the game: reacts in 0.35 to 0.5 s, glances often, thinks two seconds
// ahead, now and then overlooks a missile.
const PersonPilot::Traits PersonPilot::kPlayer = {
    "player",
    0.35,
    0.5,
    0.15,
    0.08f,
    10,
    0.05f,
    0.3f,
    0.85f,
    1.0f,
    FlightPlanner{.horizon = 2, .directions = 16, .safe = 1.5f, .goalWeight = 0.5f}};
// A first run: slow to react, aims loosely with a shaky thumb, heads for stars and often
// flies on straight.
const PersonPilot::Traits PersonPilot::kNovice = {
    "novice",
    0.6,
    0.9,
    0.2,
    0.08f,
    15,
    0.1f,
    0.4f,
    0.75f,
    1.0f,
    FlightPlanner{.horizon = 2, .directions = 16, .safe = 1.5f, .goalWeight = 0.8f}};

std::string PersonPilot::Parameters() const {
    const Traits& t = traits_;
    char text[240];
    std::snprintf(text, sizeof text,
                  "sees the screen and its indicators; reacts in %.2f-%.2f s, looks every %.2f s, "
                  "thinks %.1f s ahead; "
                  "overlooks %.0f%% of missiles, aims +-%.0f deg, keeps course %.0f%%; "
                  "thumb at %.2f-%.2f of the ring",
                  t.reactionMin, t.reactionMax, t.lookEvery, t.planner.horizon, t.overlook * 100,
                  t.aimError, t.keepCourse * 100, t.deflectionMin, t.deflectionMax);
    return text;
}

void PersonPilot::RunStarted() {
    nextLook_ = 0;
    lastMove_ = 0;
    course_ = {};
    pending_.clear();
}

Vec2 PersonPilot::Decide(const SkyView& view, double now) {
    std::vector<SkyView::Thing> missiles;
    for (const SkyView::Thing& m : ExpertPilot::Missiles(view))
        if (!Chance(traits_.overlook)) missiles.push_back(m);
    const double delay = (traits_.reactionMin + traits_.reactionMax) / 2;
    std::vector<FlightPlanner::Move> pending;
    for (const auto& [at, stick] : pending_)
        if (at > now) pending.push_back({at - now, stick});
    FlightPlanner::Choice choice =
        traits_.planner.Choose(view, pending, delay, missiles, ExpertPilot::Goals(view));
    const bool calm = choice.onCourse >= traits_.planner.safe;
    if (calm && course_.Magnitude() > 0 && Chance(traits_.keepCourse)) return course_;
    // Aim off by a little, wobble, and push the thumb most of the way to the ring.
    float error =
        std::normal_distribution<float>(0, traits_.aimError)(random()) * 3.14159265f / 180;
    Vec2 d = choice.direction;
    d = {d.x * std::cos(error) - d.y * std::sin(error),
         d.x * std::sin(error) + d.y * std::cos(error)};
    d = d * Uniform(traits_.deflectionMin, traits_.deflectionMax);
    d = d +
        Vec2{Uniform(-traits_.jitter, traits_.jitter), Uniform(-traits_.jitter, traits_.jitter)};
    return d.ClampedToUnit();
}

void PersonPilot::Fly(Scene& scene, double /*runTime*/, double now, PilotHands& hands) {
    if (now < nextLook_) return;
    nextLook_ = now + traits_.lookEvery;
    SkyView view = SkyView::OnScreen(scene);
    if (!view.hasPlane) return;
    std::erase_if(pending_, [&](const auto& m) { return m.first <= now; });
    Vec2 stick = Decide(view, now);
    if (stick == course_) return;
    course_ = stick;
    // The thumb moves a reaction time after the look, never before an earlier move.
    double at = std::max(lastMove_, now + Uniform(static_cast<float>(traits_.reactionMin),
                                                  static_cast<float>(traits_.reactionMax)));
    lastMove_ = at;
    pending_.push_back({at, stick});
    hands.Stick(stick, at);
}
