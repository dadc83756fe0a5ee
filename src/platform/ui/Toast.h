#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class GameObject;
class Image;
class Text;

/// A short message over the game for a few seconds ("Screenshot saved", a save that failed):
/// a dark strip with up to three lines of text below the middle of the 9:16 area (between a run's
/// plane and its joystick), on its own canvas above every other one, so it shows over menus,
/// runs and ads alike. It takes no input. One per running scene, kept across reloads; a new
/// message replaces the one showing.
class Toast : public Component {
public:
    /// Above the house ads' canvas.
    static constexpr int kSortingOrder = 1100;
    /// How long a message shows by default, in seconds of frame time.
    static constexpr float kSeconds = 4;
    /// The last part of that time, in which it fades out.
    static constexpr float kFadeSeconds = 0.5f;

    /// Where the strip stands: below the middle, or near the top (clear of controls in the
    /// middle of the screen, such as the shop's select button).
    enum class Place { BelowMiddle, Top };

    /// Shows `text` for `seconds` at `place`, making the toast in the running scene at its
    /// first use. Call from the game loop (hooks, listeners, timed calls).
    static Toast& Show(const std::string& text, float seconds = kSeconds,
                       Place place = Place::BelowMiddle);
    /// The running scene's toast, or nullptr before its first message.
    static Toast* Current();

    /// The message on screen now; empty once it has gone (or while held).
    std::string Showing() const;
    /// Call as the game pauses: the message leaves the screen until the pause ends (no frame
    /// passes meanwhile to let it fade, and it would stand over the pause screen), then shows
    /// for the time it had left, however the pause ends (resume, a reload).
    void HoldWhilePaused();

private:
    static inline Ref<Toast> instance;

    void OnFrame() override;
    void Build();
    /// Shows or hides the strip and sets its opacity from the time left.
    void Sync();

    GameObject* strip_ = nullptr;
    Image* background_ = nullptr;
    Text* label_ = nullptr;
    float left_ = 0;
    bool held_ = false;
};
