#include "shop/ShopManager.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "config/ManageVariables.h"
#include "flow/UIObjects.h"
#include "flow/Wired.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "progress/GameManager.h"

namespace {
// The owned-skin flags; an absent list has no entries, so any index is out of range.
std::vector<bool>& Flags(GameManager& gm) {
    if (!gm.skinUnlocked) throw std::out_of_range("no owned-skin list");
    return *gm.skinUnlocked;
}

RectTransform& RectOf(GameObject& object) {
    return Wired(object.GetComponent<RectTransform>(),
                 ("RectTransform of '" + object.Path() + "'").c_str());
}

RectTransform& ContentOf(ScrollView* view, const char* field) {
    return Wired(Wired(view, field).content, "content of the scroll view");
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
    f.Field("shopScroll", &ShopManager::shopScroll);
    f.Field("scroll", &ShopManager::scroll);
    f.Field("scrollItemWidth", &ShopManager::scrollItemWidth);
    f.Field("planeIndex", &ShopManager::planeIndex);
}

void ShopManager::OnEnable() {
    vars = LoadManageVariables();
}

void ShopManager::OnCreate() {
    if (!instance) instance = this;
}

void ShopManager::OnStart() {
    Wired(shopSelectButton, "shopSelectButton").AddListener([this] { SelectPlane(); });
    Wired(starText, "starText").SetText(std::to_string(GameManager::instance->stars));
    UpdateShopItems();
}

void ShopManager::UpdateShopItems() {
    const ManageVariables& v = Wired(vars, "vars");
    GameObject& content = Wired(scrollContent, "scrollContent");
    GameObject& item = Wired(shopItemPrefab, "shopItemPrefab");
    GameManager& gm = *GameManager::instance;
    const int32_t w = scrollItemWidth;

    const int32_t n = static_cast<int32_t>(v.cars.size());
    const float length = static_cast<float>(n * w) + 400;
    RectOf(Wired(content.Parent(), "parent of scrollContent")).SetSize({length, 250});
    RectOf(content).SetSize({length, 120});

    for (int32_t i = 0; i < static_cast<int32_t>(v.cars.size()); ++i) {
        GameObject* clone = Scene::Current().Instantiate(item, Vec3{0, 0, 0}, 0);
        clone->SetParent(&content, true);
        clone->transform().SetLocalRotation(0);
        clone->transform().SetLocalScale({1, 1, 1});
        clone->transform().SetLocalPosition({static_cast<float>(i * w) + 200, 0, 0});

        Image& plane = Wired(clone->Child(0)->Child(0)->GetComponent<Image>(),
                             "Image of the item's frame's first child");
        plane.SetSprite(v.cars.at(i).carSprite);
        // Locked skins show as a dark silhouette; the free skin 0 never does.
        if (i >= 1 && !Flags(gm).at(i)) plane.SetColor({0, 0, 0, 150});
    }

    ContentOf(shopScroll, "shopScroll")
        .SetAnchoredPosition({static_cast<float>(-gm.selectedSkin * w), 0});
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

    // Snap to the nearer item on release; the narrow band between the thresholds (and a
    // NaN position) leaves the content where it is.
    if (Input::PointerReleasedThisFrame()) {
        if (d >= t1)
            content.SetAnchoredPosition({f * static_cast<float>(w), 0});
        else if (d <= t2)
            content.SetAnchoredPosition({std::ceil(p) * static_cast<float>(w), 0});
    }
    // Past item 0 (p > 0) the absolute value mirrors the index.
    if (d >= t1)
        planeIndex = std::abs(static_cast<int32_t>(f));
    else if (d <= t2)
        planeIndex = std::abs(static_cast<int32_t>(std::ceil(p)));

    if (!Wired(shopMenu, "shopMenu").ActiveInHierarchy()) return;

    GameObject& items = Wired(scrollContent, "scrollContent");
    for (int i = 0; i < items.ChildCount(); ++i) {
        const float side = i == planeIndex ? 100.0f : 50.0f;
        RectOf(*items.Child(i)->Child(0)).SetSize({side, side});
    }

    GameManager& gm = *GameManager::instance;
    if (Flags(gm).at(planeIndex)) {
        Wired(PlayBtn, "PlayBtn").SetActive(true);
        Wired(shopBuy, "shopBuy").SetActive(false);
    } else {
        Wired(PlayBtn, "PlayBtn").SetActive(false);
        Wired(shopBuy, "shopBuy").SetActive(true);
        Wired(starText, "starText")
            .SetText(std::to_string(Wired(vars, "vars").cars.at(planeIndex).carPrice));
    }
}

void ShopManager::SelectPlane() {
    UIObjects::instance->ButtonPress();
    GameManager& gm = *GameManager::instance;
    // Both lookups come first, so a bad index changes nothing.
    const shopItemData& entry = Wired(vars, "vars").cars.at(planeIndex);
    std::vector<bool>::reference owned = Flags(gm).at(planeIndex);

    if (owned) {
        gm.selectedSkin = planeIndex;
        gm.Save();
        Engine::Current().RequestReload();
        return;
    }
    if (gm.stars >= entry.carPrice) {
        gm.stars -= entry.carPrice;
        owned = true;
        gm.selectedSkin = planeIndex;
        gm.Save();
        Wired(starText, "starText").SetText(std::to_string(gm.stars));
        GameObject& items = Wired(scrollContent, "scrollContent");
        for (int i = 0; i < items.ChildCount(); ++i) Scene::Current().Destroy(items.Child(i));
        UpdateShopItems();
        return;
    }
    Log::Debug("Buy Coins");
}

void ShopManager::ShopPlay() {
    GameManager& gm = *GameManager::instance;
    // An index past the shop's entries is an error even where a flag exists for it.
    static_cast<void>(Wired(vars, "vars").cars.at(planeIndex));
    if (Flags(gm).at(planeIndex)) {
        gm.selectedSkin = planeIndex;
        gm.Save();
    }
}

void ShopManager::OpenShopMenu() {
    UpdateShopItems();
}
