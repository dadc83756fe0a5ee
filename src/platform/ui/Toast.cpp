#include "platform/ui/Toast.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {
// Strip and text colours at full opacity.
constexpr Rgba32 kBackground{12, 24, 46, 225};
constexpr Rgba32 kText{255, 255, 255, 255};
// The strip's top edge below the canvas's top: below the middle (between a run's plane and its
// joystick), or under a screen's title.
constexpr float kBelowMiddleY = -1070;
constexpr float kTopY = -340;
}  // namespace

Toast& Toast::Show(const std::string& text, float seconds, Place place) {
    if (!instance) {
        Scene& scene = Scene::Current();
        GameObject* root = scene.CreateObject("Toast");
        root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
        auto* full = root->AddComponent<RectTransform>();
        full->stretch = true;
        full->size = {0, 0};
        Toast* toast = root->AddComponent<Toast>();
        toast->Build();
        scene.KeepAcrossReloads(root);
        instance = toast;
    }
    Toast& toast = *instance;
    toast.strip_->GetComponent<RectTransform>()->SetAnchoredPosition(
        {0, place == Place::Top ? kTopY : kBelowMiddleY});
    toast.label_->text = text;
    toast.left_ = std::max(seconds, 0.0f);
    toast.Sync();
    return toast;
}

Toast* Toast::Current() {
    return instance.get();
}

std::string Toast::Showing() const {
    return left_ > 0 && !held_ ? label_->text : std::string();
}

void Toast::Build() {
    strip_ = Scene::Current().CreateObject("Strip", &gameObject());
    auto* rect = strip_->AddComponent<RectTransform>();
    rect->anchor = rect->pivot = {0.5f, 1};
    // Room for three lines (a message with a long path wraps); longer ones shrink to fit.
    rect->size = {960, 190};
    rect->SetAnchoredPosition({0, kBelowMiddleY});
    background_ = strip_->AddComponent<Image>();
    background_->color = kBackground;

    GameObject* line = Scene::Current().CreateObject("Text", strip_);
    auto* textRect = line->AddComponent<RectTransform>();
    textRect->stretch = true;
    textRect->size = {60, 20};  // margins
    label_ = line->AddComponent<Text>();
    label_->fontSize = 38;
    label_->color = kText;
    label_->shrinkToFit = true;
    strip_->SetActive(false);
}

void Toast::OnFrame() {
    // A frame hook runs only while the game goes on: any pause has ended.
    held_ = false;
    if (left_ <= 0) return;
    left_ = std::max(left_ - Time::deltaTime(), 0.0f);
    Sync();
}

void Toast::HoldWhilePaused() {
    held_ = true;
    Sync();
}

void Toast::Sync() {
    const bool on = left_ > 0 && !held_;
    if (strip_->ActiveSelf() != on) strip_->SetActive(on);
    if (!on) return;
    const float opacity = std::min(left_ / kFadeSeconds, 1.0f);
    background_->color.a = static_cast<uint8_t>(kBackground.a * opacity);
    label_->color.a = static_cast<uint8_t>(kText.a * opacity);
}
