#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/FieldList.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"

class ManageVariables;

// The plane shop: a sideways carousel of the configured skins, snapping to the nearer item
// when the pointer is released, tracking the entry under it, and buying or selecting it.
// Ownership, selection and the wallet live in GameManager; the shop keeps no copy of them.
class ShopManager : public Component {
public:
    static inline Ref<ShopManager> instance;

    // The carousel's content; its parent is resized together with it.
    GameObject* scrollContent = nullptr;
    // One carousel item: its first child is the highlight frame, whose first child has the
    // plane's Image.
    GameObject* shopItemPrefab = nullptr;
    // The shop panel; highlight and Play/Buy follow the carousel only while it is shown.
    GameObject* shopMenu = nullptr;
    // Shown while the entry under the carousel is owned.
    GameObject* PlayBtn = nullptr;
    // Shown while it is locked.
    GameObject* shopBuy = nullptr;
    Button* shopSelectButton = nullptr;
    // The wallet, or the price of the locked entry under the carousel.
    Text* starText = nullptr;
    // The wallet, shown in the panel's corner whenever the shop is open.
    Text* walletText = nullptr;
    // Placed on the selected skin when the carousel is built.
    ScrollView* shopScroll = nullptr;
    // Drives the snap and planeIndex.
    ScrollView* scroll = nullptr;
    // Distance between neighbouring items, canvas units; positive.
    int32_t scrollItemWidth = 0;
    // The entry under the carousel.
    int32_t planeIndex = 0;
    ManageVariables* vars = nullptr;

    // Builds one item per configured skin (keeping any existing ones) and places the
    // carousel on the selected skin.
    void UpdateShopItems();
    // Selects the entry under the carousel if owned (and reloads the scene); buys it if the
    // wallet allows; otherwise changes nothing, logs "Buy Coins" and tells the player in a
    // toast how far the wallet falls short.
    void SelectPlane();
    // Makes the entry under the carousel the selected skin if it is owned.
    void ShopPlay();
    void OpenShopMenu();

    static void DescribeFields(FieldList<ShopManager>& f);

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnFrame() override;
    // Shows GameManager's wallet in walletText.
    void ShowWallet();
};
