/*
 * Builds the objects that show house ads once, then switches them on and off to match the SDK's
 * state. Create makes the canvas and the component, Build adds the banner and the interstitial,
 * and Sync copies the current state onto them. Sync runs after building, on each frame and after a
 * press on the close button. The overlay keeps no ad state itself, and with no SDK attached both
 * parts are hidden.
 */
#include "platform/services/HouseAdOverlay.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/Sprite.h"
#include "platform/services/HouseAdSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SlideIn.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiParts.h"

using ui_parts::Label;
using ui_parts::Place;
using ui_parts::UiSprite;

HouseAdOverlay* HouseAdOverlay::Create(HouseAdSdk& sdk) {
    Scene& scene = Scene::Current();
    GameObject* root = scene.CreateObject("HouseAds");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = kSortingOrder;
    auto* overlay = root->AddComponent<HouseAdOverlay>();
    // Set before Sync, which would otherwise see no SDK and hide both parts. Build must also come
    // before Sync, which uses banner_ and interstitial_ without a null check.
    overlay->sdk_ = &sdk;
    overlay->Build();
    overlay->Sync();
    scene.KeepAcrossReloads(root);
    // The banner is not a child of the overlay's object, so it has to be kept across reloads on
    // its own; the interstitial is a child of `root`.
    scene.KeepAcrossReloads(overlay->banner_);
    return overlay;
}

void HouseAdOverlay::Build() {
    GameObject& root = gameObject();
    const Rgba32 white{255, 255, 255, 255};

    // The banner is a canvas of its own in the strip the screen keeps for it, outside the
    // game's 9:16 area, so that it never hides the game's warnings.
    banner_ = Scene::Current().CreateObject("HouseBanner");
    auto* strip = banner_->AddComponent<Canvas>();
    strip->referenceResolution = ScreenLayout::kStripReference;
    strip->sortingOrder = kSortingOrder;
    strip->background = {18, 42, 86, 255};
    auto* icon = Place(banner_, "Icon", {0, 0.5f}, {24, 0}, {96, 96})->AddComponent<Image>();
    icon->sprite = Engine::Current().resources().Get<Sprite>("sprites/planes/plane3.svg");
    Label(banner_, "Text", "Contrail \xE2\x80\x94 faster planes in the hangar!", {60, 12},
          {880, 60}, 34, white, true);
    Label(banner_, "Tag", "house ad", {60, -36}, {880, 30}, 22, {190, 210, 240, 255});

    // The backdrop catches presses: they stop here, not on the game below.
    interstitial_ = Scene::Current().CreateObject("Interstitial", &root);
    auto* full = interstitial_->AddComponent<RectTransform>();
    full->stretch = true;
    full->size = {0, 0};
    auto* backdrop = interstitial_->AddComponent<Image>();
    backdrop->color = {6, 14, 32, 225};
    backdrop->blocksPointer = true;
    GameObject* card = Place(interstitial_, "Card", {0.5f, 0.5f}, {0, 0}, {900, 1300});
    card->AddComponent<Image>()->sprite = UiSprite("panel_bg.svg");
    card->GetComponent<Image>()->preserveAspect = false;
    Place(card, "Title", {0.5f, 1}, {0, -120}, {700, 260})->AddComponent<Image>()->sprite =
        UiSprite("title.svg");
    Place(card, "Plane", {0.5f, 0.5f}, {0, 80}, {360, 360})->AddComponent<Image>()->sprite =
        Engine::Current().resources().Get<Sprite>("sprites/planes/plane3.svg");
    Label(card, "Text", "Faster planes in the hangar!", {0, -220}, {820, 90}, 48, white, true);
    Label(card, "More", "Dodge the missiles, collect the stars.", {0, -320}, {800, 70}, 40,
          {200, 220, 245, 255});
    Label(card, "Tag", "house ad", {0, -560}, {800, 50}, 30, {160, 180, 210, 255});

    close_ = Place(card, "Close", {1, 1}, {-30, -30}, {130, 130});
    close_->AddComponent<Image>()->sprite = UiSprite("close.svg");
    auto* closeButton = close_->AddComponent<Button>();
    // Esc, a gamepad's B or Enter closes it too.
    closeButton->shortcuts = {"back"};
    closeButton->firstFocus = true;
    // The SDK may have been detached by the time of the press, hence the check. Calling Sync here
    // hides the interstitial at once instead of on the next frame.
    closeButton->AddListener([this] {
        if (sdk_) sdk_->CloseInterstitial();
        Sync();
    });

    // It comes up after a beat, so that what the game has just shown (the end of a run) is
    // seen first; its close control takes presses once it stands in place.
    interstitial_->SetActive(false);
    auto* slide = interstitial_->AddComponent<SlideIn>();
    slide->parts = {card};
    slide->backdrop = backdrop;
    slide->delay = kInterstitialDelay;
    slide->seconds = 0.4f;
}

void HouseAdOverlay::OnFrame() {
    Sync();
}

// Asks the SDK anew on each call, so a banner whose load delay has just run out appears without
// any notification.
void HouseAdOverlay::Sync() {
    const HouseAdSdk::Banner* banner = sdk_ ? sdk_->VisibleBanner() : nullptr;
    if (banner) {
        const bool top = banner->position == AdPosition::Top ||
                         banner->position == AdPosition::TopLeft ||
                         banner->position == AdPosition::TopRight;
        // The three top positions share the top strip and every other position gets the bottom
        // one; left and right make no difference, as the banner spans the full width. With no
        // banner the last placement stays, unseen.
        banner_->GetComponent<Canvas>()->placement =
            top ? Canvas::Placement::topStrip : Canvas::Placement::bottomStrip;
    }
    // SetActive is called just on a change, so a frame in which nothing changed costs only the
    // comparison.
    if (banner_->ActiveSelf() != (banner != nullptr)) banner_->SetActive(banner != nullptr);
    const bool covering = sdk_ && sdk_->ShowingInterstitial();
    if (interstitial_->ActiveSelf() != covering) interstitial_->SetActive(covering);
}
