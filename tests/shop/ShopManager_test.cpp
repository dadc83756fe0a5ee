// The plane shop on the menu test scene: the carousel's build, the snap and the entry it
// tracks, the Play/Buy controls, the wallet, buying, selecting, and a bad entry index.

#include "shop/ShopManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "config/ManageVariables.h"
#include "flow/FlowTestScene.h"
#include "platform/core/Required.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toast.h"
#include "progress/SaveFileWriter.h"
#include "progress/SaveTestSupport.h"

using namespace flow_test;

namespace {

constexpr const char* kContent = "Canvas/Shop/Scroll/Track/Content";

RectTransform& Content(MenuFixture& m) {
    return *m.driver.Get<RectTransform>(kContent);
}

GameObject& Item(MenuFixture& m, int i) {
    return *m.driver.Find(kContent)->Child(i);
}

Image& PlaneImage(MenuFixture& m, int i) {
    return *Item(m, i).Child(0)->Child(0)->GetComponent<Image>();
}

Vec2 FrameSize(MenuFixture& m, int i) {
    return Item(m, i).Child(0)->GetComponent<RectTransform>()->Size();
}

void OpenShop(MenuFixture& m) {
    m.driver.Click("Canvas/Menu/ShopOpen");
    m.driver.Step();
}

// Puts the carousel on entry k (as a finished drag would) and lets the shop see it.
void ShowEntry(MenuFixture& m, int k) {
    Content(m).SetAnchoredPosition({static_cast<float>(-k * m.shop().scrollItemWidth), 0});
    m.driver.Step();
}

bool SameSave(const GameData& a, const GameData& b) {
    return a.SameValues(b);
}

TEST(ShopManagerTest, BuildsOneItemPerEntryOnTheSelectedSkin) {
    MenuFixture m({0, 25, 60, 120, 200});
    (*m.gm().skinUnlocked)[3] = true;
    m.gm().skinUnlocked->at(0) = false;  // item 0 is drawn plain all the same
    m.gm().selectedSkin = 3;
    m.Begin();

    GameObject* content = m.driver.Find(kContent);
    ASSERT_EQ(content->ChildCount(), 5);
    EXPECT_EQ(Content(m).Size(), (Vec2{2400, 120}));
    EXPECT_EQ(content->Parent()->GetComponent<RectTransform>()->Size(), (Vec2{2400, 250}));
    EXPECT_EQ(Content(m).AnchoredPosition().x, -1200);
    EXPECT_EQ(m.shop().planeIndex, 3);

    const Rgba32 white{255, 255, 255, 255}, silhouette{0, 0, 0, 150};
    const Rgba32 tint[] = {white, silhouette, silhouette, white, silhouette};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const Transform& t = Item(m, i).transform();
        EXPECT_EQ(t.LocalPosition(), (Vec3{200.0f + 400.0f * i, 0, 0}));
        EXPECT_EQ(t.LocalRotation(), 0);
        EXPECT_EQ(t.LocalScale(), (Vec3{1, 1, 1}));
        EXPECT_EQ(PlaneImage(m, i).sprite, m.shop().vars->cars[i].carSprite);
        EXPECT_EQ(PlaneImage(m, i).color, tint[i]);
        // With the shop panel hidden the frames keep the template's size.
        EXPECT_EQ(FrameSize(m, i), (Vec2{70, 70}));
    }
}

TEST(ShopManagerTest, SnapsOnReleaseAndTracksTheEntryUnderTheCarousel) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        int width;
        float x;
        int index;  // -1: planeIndex keeps its value
        float snapped;
    };
    const Case cases[] = {
        {400, -920, 2, -800},         // 120 right of item 3's rest: item 2 is nearer
        {400, -1080, 3, -1200},       // 120 right of item 3's rest: item 3
        {400, 280, 1, 400},           // right of item 0: the mirrored index
        {400, 440, 1, 400},           // past item 0 the other way: still mirrored
        {100, -250.4f, -1, -250.4f},  // between the thresholds: nothing
        {400, -1000, 2, -800},        // exactly half way goes to the right
        {400, nan, -1, nan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "w " << c.width << ", x " << c.x);
        MenuFixture m({0, 25, 60, 120, 200}, c.width);
        m.Begin();
        m.driver.Stick(0, 0);  // a finger down that is not on the carousel
        m.driver.Step();
        m.shop().planeIndex = 4;
        Content(m).SetAnchoredPosition({c.x, 0});

        // Held: the entry is tracked, the content stays.
        m.driver.Step();
        EXPECT_EQ(m.shop().planeIndex, c.index < 0 ? 4 : c.index);
        EXPECT_TRUE(std::isnan(c.x) ? std::isnan(Content(m).AnchoredPosition().x)
                                    : Content(m).AnchoredPosition().x == c.x);

        // Released: the content snaps to the entry.
        m.driver.Release();
        m.driver.Step();
        const float x = Content(m).AnchoredPosition().x;
        EXPECT_TRUE(std::isnan(c.snapped) ? std::isnan(x) : x == c.snapped) << x;
        EXPECT_EQ(m.shop().planeIndex, c.index < 0 ? 4 : c.index);
    }
}

TEST(ShopManagerTest, ShownShopHighlightsTheEntryAndOffersPlayOrBuy) {
    MenuFixture m({0, 25, 60, 120, 200});
    m.Begin();
    OpenShop(m);
    EXPECT_TRUE(m.Active("Canvas/Shop/Select/PlayControl"));
    EXPECT_FALSE(m.Active("Canvas/Shop/Select/BuyControl"));
    EXPECT_EQ(FrameSize(m, 0), (Vec2{100, 100}));
    EXPECT_EQ(FrameSize(m, 1), (Vec2{50, 50}));

    ShowEntry(m, 2);
    EXPECT_FALSE(m.Active("Canvas/Shop/Select/PlayControl"));
    EXPECT_TRUE(m.Active("Canvas/Shop/Select/BuyControl"));
    EXPECT_EQ(m.Label("Canvas/Shop/Select/BuyControl/Price"), "60");
    EXPECT_EQ(FrameSize(m, 0), (Vec2{50, 50}));
    EXPECT_EQ(FrameSize(m, 2), (Vec2{100, 100}));
}

TEST(ShopManagerTest, BuyingTakesThePriceWhenTheWalletHoldsIt) {
    struct Case {
        int stars;
        bool buys;
    };
    for (const Case& c : {Case{25, true}, Case{24, false}}) {
        SCOPED_TRACE(c.stars);
        MenuFixture m({0, 25, 60, 120, 200});
        m.gm().stars = c.stars;
        m.gm().Save();
        m.Begin();
        OpenShop(m);
        ShowEntry(m, 1);
        const GameData before = m.Saved();
        Log::Clear();
        m.driver.Click("Canvas/Shop/Select");
        m.driver.Step();

        EXPECT_EQ(m.Clicks(), 2);  // the Shop button and Select
        EXPECT_EQ(m.driver.engine().SceneLoads(), 1);
        if (c.buys) {
            EXPECT_EQ(m.gm().stars, 0);
            EXPECT_TRUE(m.gm().skinUnlocked->at(1));
            EXPECT_EQ(m.gm().selectedSkin, 1);
            EXPECT_EQ(m.Saved().getStars(), 0);
            EXPECT_TRUE(m.Saved().getSkinUnlocked()->at(1));
            EXPECT_EQ(m.Saved().getSelectedSkin(), 1);
            EXPECT_EQ(m.Label("Canvas/Shop/Select/BuyControl/Price"), "0");
            // The carousel is rebuilt on the bought skin, now drawn plain.
            ASSERT_EQ(m.driver.Find(kContent)->ChildCount(), 5);
            EXPECT_EQ(Content(m).AnchoredPosition().x, -400);
            EXPECT_EQ(PlaneImage(m, 1).color, (Rgba32{255, 255, 255, 255}));
            EXPECT_EQ(PlaneImage(m, 2).color, (Rgba32{0, 0, 0, 150}));
            m.driver.Step();
            EXPECT_TRUE(m.Active("Canvas/Shop/Select/PlayControl"));
            EXPECT_EQ(Log::Count("Buy Coins"), 0);
            EXPECT_EQ(Toast::Current(), nullptr);
        } else {
            EXPECT_EQ(Log::Count("Buy Coins"), 1);
            // The player is told why nothing happened.
            ASSERT_NE(Toast::Current(), nullptr);
            EXPECT_EQ(Toast::Current()->Showing(),
                      "Not enough stars\nThis plane costs 25; you have 24");
            EXPECT_EQ(m.gm().stars, 24);
            EXPECT_FALSE(m.gm().skinUnlocked->at(1));
            EXPECT_EQ(m.gm().selectedSkin, 0);
            EXPECT_TRUE(SameSave(m.Saved(), before));
        }
    }
}

TEST(ShopManagerTest, WalletShowsTheStarsWhileThePriceStaysUnderTheCarousel) {
    constexpr const char* kWallet = "Canvas/Shop/Wallet";
    constexpr const char* kPrice = "Canvas/Shop/Select/BuyControl/Price";
    MenuFixture m({0, 25, 60, 120, 200});
    m.gm().stars = 100;
    m.gm().Save();
    m.Begin();
    OpenShop(m);
    EXPECT_EQ(m.Label(kWallet), "100");
    ShowEntry(m, 2);
    EXPECT_EQ(m.Label(kPrice), "60");
    EXPECT_EQ(m.Label(kWallet), "100");

    m.driver.Click("Canvas/Shop/Select");
    m.driver.Step();
    EXPECT_EQ(m.gm().stars, 40);
    EXPECT_EQ(m.Label(kWallet), "40");
    ShowEntry(m, 3);
    EXPECT_EQ(m.Label(kPrice), "120");
    EXPECT_EQ(m.Label(kWallet), "40");

    // Stars that change while the shop is closed show as it opens again.
    m.driver.Click("Canvas/Shop/Back");
    m.driver.Step();
    m.gm().stars = 540;
    OpenShop(m);
    EXPECT_EQ(m.Label(kWallet), "540");
}

TEST(ShopManagerTest, SelectingAnOwnedSkinSavesItAndReloads) {
    MenuFixture m({0, 25, 60, 120, 200});
    (*m.gm().skinUnlocked)[4] = true;
    m.gm().Save();
    m.Begin();
    OpenShop(m);
    ShowEntry(m, 4);
    m.driver.Click("Canvas/Shop/Select");
    m.driver.Step();

    EXPECT_EQ(m.gm().selectedSkin, 4);
    EXPECT_EQ(m.Saved().getSelectedSkin(), 4);
    EXPECT_EQ(m.gm().stars, 10);
    ASSERT_EQ(m.driver.engine().SceneLoads(), 2);
    m.driver.Step();
    EXPECT_EQ(Content(m).AnchoredPosition().x, -1600);
    EXPECT_EQ(m.shop().planeIndex, 4);
}

TEST(ShopManagerTest, PlaySelectsTheShownSkinOnlyWhenOwned) {
    for (bool owned : {true, false}) {
        SCOPED_TRACE(owned);
        MenuFixture m({0, 25, 60, 120, 200});
        (*m.gm().skinUnlocked)[2] = owned;
        m.Begin();
        ShowEntry(m, 2);
        m.driver.Click("Canvas/Menu/Play");
        m.driver.Step();
        EXPECT_EQ(m.gm().selectedSkin, owned ? 2 : 0);
        EXPECT_EQ(m.Saved().getSelectedSkin(), owned ? 2 : 0);
    }
}

// Over-dragged past the last skin: the shop tracks the last skin, logs nothing, comes to
// rest on it when released, and Play still starts a run after the shop is closed mid-drag.
TEST(ShopManagerTest, DragPastTheLastSkinRestsOnIt) {
    MenuFixture m({0, 25, 60, 120, 200});
    m.gm().stars = 1000;
    m.gm().Save();
    m.Begin();
    OpenShop(m);
    Log::Clear();
    m.driver.Stick(0, 0);  // the finger still down
    ShowEntry(m, 7);
    EXPECT_EQ(m.shop().planeIndex, 4);
    EXPECT_TRUE(m.Active("Canvas/Shop/Select/BuyControl"));
    EXPECT_EQ(m.Label("Canvas/Shop/Select/BuyControl/Price"), "200");
    EXPECT_EQ(Content(m).AnchoredPosition().x, -2800);

    m.driver.Release();
    m.driver.Step();
    EXPECT_EQ(Content(m).AnchoredPosition().x, -1600);
    EXPECT_EQ(m.shop().planeIndex, 4);

    ShowEntry(m, 9);
    m.driver.Click("Canvas/Shop/Back");
    m.driver.Step();
    m.driver.Click("Canvas/Menu/Play");
    m.driver.Step();
    EXPECT_TRUE(m.gui().GameStarted());
    EXPECT_EQ(m.gm().selectedSkin, 0);
    // (This scene has no plane templates, which the spawner reports; the shop says nothing.)
    for (const std::string& line : Log::Lines())
        EXPECT_EQ(line.find("Shop"), std::string::npos) << line;
}

// Saves whose skin list does not match the game's six-skin shop: what every player has after
// an update adds a skin, and what older or hand-made files hold. Missing flags read as locked
// (skin 0's as owned), nothing blocks the shop or Play, and buying past the end grows the list.
struct SkinListCase {
    const char* what;
    GameData::SkinList list;
    bool ownsSelected;  // whether the saved selection, skin 2, reads as owned
    std::vector<bool> afterBuying4;
};

std::vector<SkinListCase> SkinListCases() {
    using save_test::Skins;
    return {
        {"no list", nullptr, false, {1, 0, 0, 0, 1}},
        {"empty", Skins({}), false, {1, 0, 0, 0, 1}},
        {"one flag", Skins({1}), false, {1, 0, 0, 0, 1}},
        {"fewer", Skins({1, 0, 1}), true, {1, 0, 1, 0, 1}},
        {"as many", Skins({1, 0, 1, 0, 0, 0}), true, {1, 0, 1, 0, 1, 0}},
        {"more", Skins({1, 0, 1, 0, 0, 0, 1, 1}), true, {1, 0, 1, 0, 1, 0, 1, 1}},
    };
}

class ShopSkinList : public ::testing::Test {
protected:
    // Starts the game on a save holding `list`, skin `selected` selected and 1000 stars.
    void Start(const GameData::SkinList& list, int32_t selected = 2) {
        driver.reset();
        driver = std::make_unique<TestDriver>();
        const GameData saved =
            save_test::MakeData(false, true, 5, true, true, list, selected, 1000);
        const save_test::Bytes bytes = SaveFileWriter::Write(saved);
        std::ofstream(fs::path(driver->dataDir()) / "GameInfo.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        Log::Clear();
        driver->LoadScene("scenes/game.json");
        driver->Step();
    }
    GameManager& gm() { return *GameManager::instance; }
    GameData Saved() {
        const auto r =
            SaveFileReader::Read(save_test::ReadFile(fs::path(driver->dataDir()) / "GameInfo.dat"));
        EXPECT_TRUE(r) << r.error;
        return r ? *r.data : GameData{};
    }
    void ExpectNoErrors() {
        for (const std::string& line : Log::Lines())
            EXPECT_EQ(line.rfind("error", 0), std::string::npos) << line;
    }

    std::unique_ptr<TestDriver> driver;
};

TEST_F(ShopSkinList, StartAndPlayWhateverTheListLength) {
    for (const SkinListCase& c : SkinListCases()) {
        SCOPED_TRACE(c.what);
        Start(c.list);
        ExpectNoErrors();

        // The carousel holds every skin, the locked ones dark, on the saved selection.
        GameObject* items = driver->Find("Canvas/Shop/Carousel/Track/Content");
        ASSERT_EQ(items->ChildCount(), 6);
        for (int i = 1; i < 6; ++i) {
            SCOPED_TRACE(i);
            const bool owned = c.list && i < static_cast<int>(c.list->size()) && (*c.list)[i];
            EXPECT_EQ(items->Child(i)->Child(0)->Child(0)->GetComponent<Image>()->color.a,
                      owned ? 255 : 150);
        }
        EXPECT_EQ(ShopManager::instance->planeIndex, 2);

        // Play starts a run on the selection when owned, else on the free skin, and keeps
        // the selection as saved.
        driver->Click("Canvas/Menu/Play");
        driver->Step();
        ExpectNoErrors();
        ASSERT_TRUE(P_GuiManager::instance->GameStarted());
        GameObject* plane = driver->scene().FindWithTag("Player");
        ASSERT_NE(plane, nullptr);
        EXPECT_EQ(plane->name, c.ownsSelected ? "plane2(Clone)" : "plane0(Clone)");
        EXPECT_EQ(gm().selectedSkin, 2);
        EXPECT_EQ(Saved().getSelectedSkin(), 2);
        EXPECT_EQ(save_test::Describe(Saved()), save_test::Describe(save_test::MakeData(
                                                    false, true, 5, true, true, c.list, 2, 1000)));
    }
}

// A saved selection outside the shop (from fuzzed or hand-made files) shows skin 0 without
// overflowing, and Play flies it.
TEST_F(ShopSkinList, SelectionOutsideTheShop) {
    for (const int32_t selected : {INT32_MIN, -1, 6, INT32_MAX}) {
        SCOPED_TRACE(selected);
        Start(save_test::Skins({1, 1, 1, 1, 1, 1}), selected);
        EXPECT_EQ(ShopManager::instance->shopScroll->content->AnchoredPosition().x, 0);
        EXPECT_EQ(ShopManager::instance->planeIndex, 0);
        driver->Click("Canvas/Menu/Play");
        driver->Step();
        ExpectNoErrors();
        ASSERT_NE(driver->scene().FindWithTag("Player"), nullptr);
        EXPECT_EQ(driver->scene().FindWithTag("Player")->name, "plane0(Clone)");
    }
}

TEST_F(ShopSkinList, BuyingPastTheListGrowsIt) {
    for (const SkinListCase& c : SkinListCases()) {
        SCOPED_TRACE(c.what);
        Start(c.list);
        driver->Click("Canvas/Menu/ShopButton");
        driver->Step();
        ShopManager& shop = *ShopManager::instance;
        Required(shop.scroll, "scroll")
            .content->SetAnchoredPosition({-4.0f * shop.scrollItemWidth, 0});
        driver->Step();
        ASSERT_EQ(shop.planeIndex, 4);
        EXPECT_TRUE(driver->Find("Canvas/Shop/Select/BuyControl")->ActiveInHierarchy());

        driver->Click("Canvas/Shop/Select");
        driver->Step();
        ExpectNoErrors();
        EXPECT_TRUE(gm().IsSkinOwned(4));
        EXPECT_EQ(gm().selectedSkin, 4);
        EXPECT_EQ(gm().stars, 1000 - shop.vars->cars[4].carPrice);
        ASSERT_NE(Saved().getSkinUnlocked(), nullptr);
        EXPECT_EQ(*Saved().getSkinUnlocked(), c.afterBuying4);
        EXPECT_TRUE(driver->Find("Canvas/Shop/Select/PlayControl")->ActiveInHierarchy());
    }
}

}  // namespace
