#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class HouseAdSdk;
class GameObject;

/// Draws the desktop house ads: a banner in the screen's banner strip at the top or the
/// bottom (its own canvas, outside the game's 9:16 area), and a persistent canvas above every
/// other one with a full-screen interstitial and its close control. Each frame it shows what
/// the SDK's state says is on screen. The SDK makes one in the running scene at its first ad
/// and keeps it across reloads.
class HouseAdOverlay : public Component {
public:
    /// Above every canvas of the game.
    static constexpr int kSortingOrder = 1000;
    /// Seconds an interstitial waits before it slides up over the screen.
    static constexpr float kInterstitialDelay = 1.0f;

    /// Makes the overlay object in the running scene, drawing `sdk` (not owned; it must
    /// outlive the overlay or be detached with Detach()).
    static HouseAdOverlay* Create(HouseAdSdk& sdk);
    void Detach() { sdk_ = nullptr; }

    /// The parts, for tests: the banner's strip canvas object, the interstitial and its close
    /// button.
    GameObject* Banner() const { return banner_; }
    GameObject* Interstitial() const { return interstitial_; }
    GameObject* CloseButton() const { return close_; }

private:
    void OnFrame() override;
    void Build();
    /// Shows the parts that are on screen now.
    void Sync();

    HouseAdSdk* sdk_ = nullptr;
    GameObject* banner_ = nullptr;
    GameObject* interstitial_ = nullptr;
    GameObject* close_ = nullptr;
};
