#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldList.h"
#include "platform/core/Object.h"
#include "platform/core/Vec.h"

class Button;
class Image;

/// Brings a dialog on screen each time its object is activated, instead of all at once:
/// `parts` wait `delay` seconds off where `offset` puts them (canvas units away from where
/// the scene places them), then slide into place over `seconds`, slowing as they arrive,
/// while `backdrop` dims in from clear to its scene colour. Until they stand at rest,
/// the buttons on them and under them take no press: pointer, keyboard or gamepad (they are
/// not interactable; the backdrop, if it blocks the pointer, catches the press).
/// Runs on game time, so it stands still while the engine is paused, and a headless run
/// moves it exactly as its frame times say.
class SlideIn : public Component {
public:
    SlideIn() = default;
    /// A copy takes the scene fields only; it starts its own animation.
    SlideIn(const SlideIn& other);

    std::vector<GameObject*> parts;
    Image* backdrop = nullptr;
    Vec2 offset{0, -1920};
    /// Seconds before the parts start to move.
    float delay = 0;
    /// Seconds the slide takes.
    float seconds = 0.5f;

    /// Whether the parts stand where the scene placed them and their buttons take presses.
    bool AtRest() const { return atRest_; }
    /// Seconds from activation until the dialog is at rest.
    float Duration() const { return delay + seconds; }

    static void DescribeFields(FieldList<SlideIn>& f);

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    // Places the parts and the backdrop for `elapsed` seconds since activation.
    void Show(float elapsed);
    // Sets each part `away` of the offset (1 where it starts, 0 at rest) from its place.
    void Place(float away);
    void Lock(GameObject& object);
    void Rest();

    std::vector<Vec2> restAt_;
    uint8_t backdropAlpha_ = 0;
    std::vector<Ref<Button>> locked_;
    float elapsed_ = 0;
    bool atRest_ = true;
};
