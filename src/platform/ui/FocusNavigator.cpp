#include "platform/ui/FocusNavigator.h"

#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/QuitButton.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"

namespace {
Vec2 CentreOf(const Component& c) {
    auto* rect = c.GetComponent<RectTransform>();
    if (!rect) return {};
    RectTransform::Rect r = rect->CanvasRect();
    return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

// Whether a pointer pressing at the widget's centre would reach it.
bool OnScreen(const Scene& scene, const Component& c) {
    return c.IsEnabled() && c.GetComponent<RectTransform>() &&
           Canvas::HitTest(scene, CentreOf(c)) == &c;
}

const char* ShortcutName(UiAction a) {
    return a == UiAction::Back ? "back" : "pause";
}
}  // namespace

Button* FocusNavigator::Focused() const {
    return focused_.get();
}

bool FocusNavigator::NavigationOn(Engine& engine) const {
    return engine.Paused() || !Joystick::Active();
}

void FocusNavigator::Collect(Engine& engine) {
    onScreen_.clear();
    const Scene& scene = engine.scene();
    Canvas::ForEachDrawn(scene, [&](GameObject& object) {
        auto* b = object.GetComponent<Button>();
        if (b && b->interactable && OnScreen(scene, *b)) onScreen_.push_back(b);
    });
}

Button* FocusNavigator::Valid() {
    Button* b = focused_.get();
    for (Button* on : onScreen_)
        if (on == b) return b;
    return nullptr;
}

void FocusNavigator::Focus(Button* b) {
    if (Button* old = focused_.get(); old && old != b) old->SetFocused(false);
    focused_ = b;
    if (b) b->SetFocused(shown_);
}

Button* FocusNavigator::FirstFocus() const {
    Button* best = nullptr;
    Vec2 bestAt{};
    for (Button* b : onScreen_) {
        if (b->firstFocus) return b;
        // Else reading order: the top row first, then from the left.
        Vec2 at = CentreOf(*b);
        if (!best || at.y > bestAt.y + 1 || (std::fabs(at.y - bestAt.y) <= 1 && at.x < bestAt.x)) {
            best = b;
            bestAt = at;
        }
    }
    return best;
}

Button* FocusNavigator::Neighbour(Button& from, Vec2 direction) const {
    const Vec2 origin = CentreOf(from);
    Button* best = nullptr;
    float bestCost = std::numeric_limits<float>::max();
    for (Button* b : onScreen_) {
        if (b == &from) continue;
        Vec2 d = CentreOf(*b) - origin;
        float along = d.x * direction.x + d.y * direction.y;
        if (along <= 1) continue;
        float across = std::fabs(d.x * direction.y - d.y * direction.x);
        // Prefer what lies straight that way over what is nearer but off to the side.
        float cost = along + 2 * across;
        if (cost < bestCost) {
            bestCost = cost;
            best = b;
        }
    }
    return best;
}

ScrollView* FocusNavigator::Carousel(Engine& engine) const {
    ScrollView* found = nullptr;
    const Scene& scene = engine.scene();
    Canvas::ForEachDrawn(scene, [&](GameObject& object) {
        if (auto* s = object.GetComponent<ScrollView>(); s && s->step > 0 && OnScreen(scene, *s))
            found = s;
    });
    return found;
}

bool FocusNavigator::Act(Engine& engine, UiAction action) {
    const bool shortcut = action == UiAction::Back || action == UiAction::Pause;
    // In a run only the shortcuts act; the screen is not even looked at.
    if (!shortcut && !NavigationOn(engine)) return false;
    Collect(engine);
    if (shortcut) {
        // The top-most button that carries the shortcut.
        for (auto it = onScreen_.rbegin(); it != onScreen_.rend(); ++it)
            if ((*it)->HasShortcut(ShortcutName(action))) {
                const bool back = action == UiAction::Back;
                const bool quits = (*it)->GetComponent<QuitButton>() != nullptr;
                // Esc pressed once too often after the one that closed a panel stays in the
                // game; the next one leaves.
                if (back && quits && backClosedPanel_) {
                    backClosedPanel_ = false;
                    return true;
                }
                backClosedPanel_ = back && !quits;
                (*it)->Click();
                return true;
            }
        return false;
    }
    backClosedPanel_ = false;
    if (action == UiAction::Submit) {
        Button* b = Valid();
        if (!b) b = FirstFocus();
        if (!b) return true;
        shown_ = true;
        Focus(b);
        b->Click();
        return true;
    }
    if (action == UiAction::Left || action == UiAction::Right) {
        if (ScrollView* s = Carousel(engine)) {
            s->Step(action == UiAction::Right ? 1 : -1);
            return true;
        }
    }
    Button* current = Valid();
    // The first key shows where the focus is; the next ones move it.
    if (!current || !shown_) {
        shown_ = true;
        Focus(current ? current : FirstFocus());
        return true;
    }
    const Vec2 direction = action == UiAction::Up     ? Vec2{0, 1}
                           : action == UiAction::Down ? Vec2{0, -1}
                           : action == UiAction::Left ? Vec2{-1, 0}
                                                      : Vec2{1, 0};
    if (Button* next = Neighbour(*current, direction)) Focus(next);
    return true;
}

void FocusNavigator::PointerUsed() {
    shown_ = false;
    backClosedPanel_ = false;
    if (Button* b = focused_.get()) b->SetFocused(false);
}

void FocusNavigator::Refresh(Engine& engine) {
    if (!shown_) return;
    if (!NavigationOn(engine)) {
        // A run: the arrows steer, and no button shows the focus until the run ends.
        if (Button* b = focused_.get()) b->SetFocused(false);
        return;
    }
    Collect(engine);
    Button* b = Valid();
    Focus(b ? b : FirstFocus());
}

void FocusNavigator::Forget() {
    focused_ = Ref<Button>();
}
