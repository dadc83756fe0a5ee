#include "shop/ShopManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "config/ManageVariables.h"
#include "flow/UIObjects.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Log.h"
#include "platform/core/Required.h"
#include "platform/core/Scene.h"
#include "platform/core/Singleton.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toast.h"
#include "progress/GameManager.h"

namespace {
// How long the shop says that the wallet falls short (a short note, not a warning).
constexpr float kShortfallSeconds = 2.5f;

RectTransform& RectOf(GameObject& object) {
    return Required(object.GetComponent<RectTransform>(),
                    ("RectTransform of '" + object.Path() + "'").c_str());
}

RectTransform& ContentOf(ScrollView* view, const char* field) {
    return Required(Required(view, field).content, "content of the scroll view");
}
}  // namespace

void ShopManager::DescribeFields(FieldList<ShopManager>& f) {
    f.Field("scrollContent", &ShopManager::scrollContent);
    f.Template("shopItemPrefab", &ShopManager::shopItemPrefab);
    f.Field("shopMenu", &ShopManager::shopMenu);
    f.Field("PlayBtn", &ShopManager::PlayBtn);
    f.Field("shopBuy", &ShopManager::shopBuy);
    f.Field("shopSelectButton", &ShopManager::shopSelectButton);
    f.Field("starText", &ShopManager::starText);
    f.Field("walletText", &ShopManager::walletText);
    f.Field("shopScroll", &ShopManager::shopScroll);
    f.Field("scroll", &ShopManager::scroll);
    f.Field("scrollItemWidth", &ShopManager::scrollItemWidth);
    f.Field("planeIndex", &ShopManager::planeIndex);
}

void ShopManager::OnEnable() {
    vars = LoadManageVariables();
}

void ShopManager::OnCreate() {
    RegisterSingleton(instance, *this, SingletonLifetime::Scene);
}

void ShopManager::OnStart() {
    Required(shopSelectButton, "shopSelectButton").AddListener([this] { SelectPlane(); });
    Required(starText, "starText").SetText(std::to_string(GameManager::instance->stars));
    UpdateShopItems();
}

void ShopManager::UpdateShopItems() {
    const ManageVariables& v = Required(vars, "vars");
    GameObject& content = Required(scrollContent, "scrollContent");
    GameObject& item = Required(shopItemPrefab, "shopItemPrefab");
    GameManager& gm = *GameManager::instance;
    // Products in 64 bits: no item count, width or saved selection can overflow them.
    const int64_t w = scrollItemWidth;

    const auto n = static_cast<int64_t>(v.cars.size());
    const float length = static_cast<float>(n * w) + 400;
    RectOf(Required(content.Parent(), "parent of scrollContent")).SetSize({length, 250});
    RectOf(content).SetSize({length, 120});

    for (std::size_t i = 0; i < v.cars.size(); ++i) {
        GameObject* clone = Scene::Current().Instantiate(item, Vec3{0, 0, 0}, 0);
        clone->SetParent(&content, true);
        clone->transform().SetLocalRotation(0);
        clone->transform().SetLocalScale({1, 1, 1});
        clone->transform().SetLocalPosition(
            {static_cast<float>(static_cast<int64_t>(i) * w) + 200, 0, 0});

        Image& plane = Required(clone->Child(0)->Child(0)->GetComponent<Image>(),
                                "Image of the item's frame's first child");
        plane.SetSprite(v.cars[i].carSprite);
        // Locked skins show as a dark silhouette; the free skin 0 never does.
        if (i >= 1 && !gm.IsSkinOwned(static_cast<int32_t>(i))) plane.SetColor({0, 0, 0, 150});
    }

    // On the selected skin; a saved selection outside the shop shows skin 0, the one a run
    // then flies.
    const int64_t selected = gm.selectedSkin >= 0 && gm.selectedSkin < n ? gm.selectedSkin : 0;
    ContentOf(shopScroll, "shopScroll").SetAnchoredPosition({static_cast<float>(-selected * w), 0});
}

void ShopManager::OnFrame() {
    RectTransform& content = ContentOf(scroll, "scroll");
    const int32_t w = scrollItemWidth;
    const float x = content.AnchoredPosition().x;
    const float p = x / static_cast<float>(w);
    const float f = std::floor(p);
    const float d = (f - p) * static_cast<float>(w);
    const int32_t h = w / 2;
    const float t1 = static_cast<float>(1 - h);
    const float t2 = static_cast<float>(-h);

    // The last entry; a drag past it comes to rest on it and tracks it.
    const auto last =
        static_cast<float>(std::max<std::size_t>(Required(vars, "vars").cars.size(), 1) - 1);

    // Snap to the nearer item on release; the narrow band between the thresholds (and a
    // NaN position) leaves the content where it is.
    if (Input::PointerReleasedThisFrame()) {
        if (d >= t1)
            content.SetAnchoredPosition({std::max(f, -last) * static_cast<float>(w), 0});
        else if (d <= t2)
            content.SetAnchoredPosition({std::max(std::ceil(p), -last) * static_cast<float>(w), 0});
    }
    // Past item 0 (p > 0) the absolute value mirrors the index. Taken in floats and capped
    // before the conversion, so no position gives an index past the entries.
    if (d >= t1)
        planeIndex = static_cast<int32_t>(std::min(std::fabs(f), last));
    else if (d <= t2)
        planeIndex = static_cast<int32_t>(std::min(std::fabs(std::ceil(p)), last));

    if (!Required(shopMenu, "shopMenu").ActiveInHierarchy()) return;
    // Read every shown frame, so stars earned or spent anywhere show as the panel opens.
    ShowWallet();

    GameObject& items = Required(scrollContent, "scrollContent");
    for (int i = 0; i < items.ChildCount(); ++i) {
        const float side = i == planeIndex ? 100.0f : 50.0f;
        RectOf(*items.Child(i)->Child(0)).SetSize({side, side});
    }

    GameManager& gm = *GameManager::instance;
    if (gm.IsSkinOwned(planeIndex)) {
        Required(PlayBtn, "PlayBtn").SetActive(true);
        Required(shopBuy, "shopBuy").SetActive(false);
    } else {
        Required(PlayBtn, "PlayBtn").SetActive(false);
        Required(shopBuy, "shopBuy").SetActive(true);
        Required(starText, "starText")
            .SetText(std::to_string(Required(vars, "vars").cars.at(planeIndex).carPrice));
    }
}

void ShopManager::ShowWallet() {
    Required(walletText, "walletText").SetText(std::to_string(GameManager::instance->stars));
}

void ShopManager::SelectPlane() {
    UIObjects::instance->ButtonPress();
    GameManager& gm = *GameManager::instance;
    // An index past the entries (a scene's starting value) changes nothing.
    const shopItemData& entry = Required(vars, "vars").cars.at(planeIndex);

    if (gm.IsSkinOwned(planeIndex)) {
        gm.selectedSkin = planeIndex;
        gm.Save();
        Engine::Current().RequestReload();
        return;
    }
    if (gm.stars >= entry.carPrice) {
        gm.AddStars(-static_cast<int64_t>(entry.carPrice));
        gm.UnlockSkin(planeIndex);
        gm.selectedSkin = planeIndex;
        gm.Save();
        Required(starText, "starText").SetText(std::to_string(gm.stars));
        ShowWallet();
        GameObject& items = Required(scrollContent, "scrollContent");
        for (int i = 0; i < items.ChildCount(); ++i) Scene::Current().Destroy(items.Child(i));
        UpdateShopItems();
        return;
    }
    Log::Debug("Buy Coins");
    // Nothing changes, but the player sees why the press did nothing (above the carousel,
    // clear of the button pressed).
    Toast::Show("Not enough stars\nThis plane costs " + std::to_string(entry.carPrice) +
                    "; you have " + std::to_string(gm.stars),
                kShortfallSeconds, Toast::Place::Top);
}

void ShopManager::ShopPlay() {
    GameManager& gm = *GameManager::instance;
    // Only an entry of the shop; nothing here may stop the Play button.
    const bool inShop = planeIndex >= 0 &&
                        static_cast<std::size_t>(planeIndex) < Required(vars, "vars").cars.size();
    if (inShop && gm.IsSkinOwned(planeIndex)) {
        gm.selectedSkin = planeIndex;
        gm.Save();
    }
}

void ShopManager::OpenShopMenu() {
    UpdateShopItems();
}
