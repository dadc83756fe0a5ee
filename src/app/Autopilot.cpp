/*
 * Plays the game through its input: each Input call notes a finished run, spots the start of a new
 * one, presses through whatever screen is up and, while a run is on, lets the pilot fly. Screens
 * and flying act through the same hands_. Report and Scores read the runs gathered on the way.
 */
#include "app/Autopilot.h"

#include <nlohmann/json.hpp>

#include "flow/RunState.h"
#include "indicators/P_PickUpController.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "progress/GameManager.h"

namespace {
// A person takes a moment to read a screen before pressing.
constexpr double kPause = 0.6;
// Out of a run with nothing to press this long, the pilot tries the Escape key.
constexpr double kStuck = 5;
// During a run the pilot glances for a screen over the sky (a pause) this often.
constexpr double kGlance = 0.25;
}  // namespace

Autopilot::Autopilot(InputSystem& input, std::unique_ptr<Pilot> pilot)
    : hands_(input), pilot_(std::move(pilot)) {}

// The order is the priority: with both Resume and Home pressable, Resume is pressed.
const std::vector<std::string>& Autopilot::ForwardButtons() {
    static const std::vector<std::string> names = {"Resume",   "Close", "Restart", "Play",
                                                   "Continue", "OK",    "Back",    "Home"};
    return names;
}

Button* Autopilot::Pressable(const std::string& name) {
    Scene& scene = Scene::Current();
    for (Button* b : scene.ComponentsOf<Button>()) {
        if (!b->IsLive() || b->gameObject().name != name) continue;
        if (!b->gameObject().ActiveInHierarchy() || !b->IsEnabled() || !b->interactable) continue;
        auto* rect = b->GetComponent<RectTransform>();
        if (!rect) continue;
        RectTransform::Rect r = rect->CanvasRect();
        // The hit test at the button's centre must give this very button, so one covered by
        // another screen is passed over and the search goes on.
        if (Canvas::HitTest(scene, {r.x + r.w / 2, r.y + r.h / 2}) == b) return b;
    }
    return nullptr;
}

nlohmann::json Autopilot::Report() const {
    nlohmann::json runs = nlohmann::json::array();
    for (const Run& r : runs_)
        runs.push_back({{"seconds", r.seconds},
                        {"score", r.score},
                        {"stars", r.stars},
                        {"pickUps", r.pickUps}});
    // runningFor is null unless the last Input call saw a run on.
    return {{"pilot", pilot_->Name()},
            {"parameters", pilot_->Parameters()},
            {"runsPlayed", RunsPlayed()},
            {"scores", Scores()},
            {"runs", runs},
            {"runningFor", wasOn_ ? nlohmann::json(Time::time() - runStart_) : nullptr}};
}

std::vector<int> Autopilot::Scores() const {
    std::vector<int> scores;
    for (const Run& r : runs_) scores.push_back(r.score);
    return scores;
}

void Autopilot::HandleScreens(double now, bool runOn) {
    // During a run the search through the buttons is made only once per kGlance; outside one, each
    // call looks.
    if (runOn && now < nextScreenLook_) return;
    nextScreenLook_ = now + kGlance;
    if (now < waitUntil_) return;
    for (const std::string& name : ForwardButtons()) {
        Button* b = Pressable(name);
        if (!b) continue;
        stuckSince_ = -1;
        // A negative pressAt_ means no press is pending. A button first seen at 10.0 is pressed at
        // the first look from 10.6 on, and after a press at 10.6 nothing more is pressed before
        // 11.2.
        if (pressAt_ < 0) pressAt_ = now + kPause;
        if (now >= pressAt_) {
            hands_.Click(b->gameObject().Path(), now);
            pressAt_ = -1;
            waitUntil_ = now + kPause;
        }
        return;
    }
    // The button went away before its press, so the next one gets the full pause again.
    pressAt_ = -1;
    if (runOn) return;
    if (stuckSince_ < 0) stuckSince_ = now;
    if (now - stuckSince_ >= kStuck) {
        hands_.Tap("Escape", now);
        // Starts the wait afresh, so Escape is repeated only after another kStuck seconds with
        // nothing to press.
        stuckSince_ = -1;
    }
}

void Autopilot::Input() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    const double now = Time::time();
    const bool on = RunIsOn();
    // isGameOver can stay set over many calls; counted_ lets the run be added once. This comes
    // before the start block below, which overwrites runStart_ and pickUpsAtStart_.
    if (gm->isGameOver && !counted_) {
        counted_ = true;
        runs_.push_back({now - runStart_, gm->currentScore, gm->currentStars,
                         PickUpsTaken() - pickUpsAtStart_});
        hands_.LetGo(now);
    }
    if (!gm->isGameOver) counted_ = false;
    if (on && !wasOn_) {
        runStart_ = now;
        // Kept so the run's own share can be taken as a difference: 9 at the start and 12 at the
        // end give 3.
        pickUpsAtStart_ = PickUpsTaken();
        pilot_->RunStarted();
    }
    wasOn_ = on;
    HandleScreens(now, on);
    if (on) pilot_->Fly(Scene::Current(), now - runStart_, now, hands_);
}
