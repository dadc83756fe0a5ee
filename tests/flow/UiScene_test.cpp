// The shipped menus (assets/scenes/ui.json) with the rest of the game's scene: the layout
// rules of the canvas, and a whole session driven through the real buttons and carousel.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "config/ManageVariables.h"
#include "flow/P_GuiManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Log.h"
#include "platform/core/Report.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"
#include "platform/services/Url.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SlideIn.h"
#include "platform/ui/Text.h"
#include "progress/GameManager.h"
#include "progress/SaveFileReader.h"
#include "services/ServicesReport.h"
#include "shop/ShopManager.h"
#include "support/TestDriver.h"

namespace fs = std::filesystem;

namespace {

// The game's scene as the lead assembles it, with the menus added.
std::string GameWithMenus() {
    const std::string scenes = std::string(CONTRAIL_SOURCE_ASSETS) + "/scenes/";
    nlohmann::json game = nlohmann::json::parse(std::ifstream(scenes + "game.json"));
    nlohmann::json include = nlohmann::json::array();
    bool hasUi = false;
    for (auto& f : game["include"]) {
        include.push_back(scenes + f.get<std::string>());
        hasUi = hasUi || f == "ui.json";
    }
    if (!hasUi) include.push_back(scenes + "ui.json");
    return nlohmann::json{{"include", include}, {"objects", game["objects"]}}.dump();
}

struct Session {
    Session() { driver.LoadSceneText(GameWithMenus()); }

    GameManager& gm() { return *GameManager::instance; }
    std::string Label(const std::string& path) { return driver.Get<Text>(path)->text; }
    bool Active(const std::string& path) { return driver.Find(path)->ActiveInHierarchy(); }
    GameData Saved() {
        std::ifstream in(fs::path(driver.dataDir()) / "GameInfo.dat", std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        SaveReadResult r = SaveFileReader::Read(bytes);
        EXPECT_TRUE(r) << r.error;
        return r ? *r.data : GameData{};
    }
    void Click(const std::string& path) {
        driver.Click(path);
        driver.Step();
    }
    // Ends the run the way a missile reaching the plane does.
    void Crash() {
        gm().isGameOver = true;
        P_GuiManager::instance->GameOver();
        driver.Step();
    }
    // Lets the game-over panel come in, until its buttons take presses.
    void WaitForPanel() { driver.StepSeconds(driver.Get<SlideIn>("Canvas/GameOver")->Duration()); }
    // The wallet and the choices, in memory and on file.
    void ExpectProgress(int stars, int selected, std::vector<bool> owned) {
        EXPECT_EQ(gm().stars, stars);
        EXPECT_EQ(gm().selectedSkin, selected);
        EXPECT_EQ(*gm().skinUnlocked, owned);
        GameData file = Saved();
        EXPECT_EQ(file.getStars(), stars);
        EXPECT_EQ(file.getSelectedSkin(), selected);
        EXPECT_EQ(*file.getSkinUnlocked(), owned);
    }

    TestDriver driver;
};

void ForEachWidget(GameObject& o, const std::function<void(GameObject&)>& visit) {
    visit(o);
    for (int i = 0; i < o.ChildCount(); ++i) ForEachWidget(*o.Child(i), visit);
}

TEST(UiSceneTest, IsAuthoredInTheMainMenuStateAndFitsThePhoneScreen) {
    Session s;
    EXPECT_TRUE(s.Active("Canvas/Menu"));
    for (const char* hidden : {"Canvas/Shop", "Canvas/Run", "Canvas/GameOver", "Canvas/Joystick"})
        EXPECT_FALSE(s.driver.Find(hidden)->ActiveSelf()) << hidden;

    int labels = 0;
    ForEachWidget(*s.driver.Find("Canvas"), [&](GameObject& o) {
        // The carousel's content slides past the screen's edges by design.
        if (o.Path().find("Carousel/") != std::string::npos) return;
        auto* rect = o.GetComponent<RectTransform>();
        if (!rect) return;
        if (auto* t = o.GetComponent<Text>()) {
            ++labels;
            EXPECT_GE(t->fontSize, 48) << o.Path();
            EXPECT_GE(rect->Size().y, t->fontSize) << o.Path();
        }
        if (!o.GetComponent<Image>() && !o.GetComponent<Text>() && !o.GetComponent<Button>())
            return;
        RectTransform::Rect r = rect->CanvasRect();
        EXPECT_GE(r.x, 0) << o.Path();
        EXPECT_GE(r.y, 0) << o.Path();
        EXPECT_LE(r.x + r.w, 1080) << o.Path();
        EXPECT_LE(r.y + r.h, 1920) << o.Path();
    });
    EXPECT_GE(labels, 10);
    EXPECT_GE(s.driver.Get<Text>("Canvas/Run/Score")->fontSize, 150);
    EXPECT_GE(s.driver.Get<Text>("Canvas/GameOver/Panel/Score")->fontSize, 150);
}

TEST(UiSceneTest, ShopBackButtonReturnsToTheMenu) {
    Session s;
    s.driver.Step();
    s.Click("Canvas/Menu/ShopButton");
    ASSERT_TRUE(s.Active("Canvas/Shop"));

    s.Click("Canvas/Shop/Back");
    EXPECT_FALSE(s.Active("Canvas/Shop"));
    EXPECT_TRUE(s.Active("Canvas/Menu"));
    EXPECT_EQ(s.driver.engine().SceneLoads(), 1);
}

// The game-over panel's Rate button does what the menu's does: the click, then the store.
TEST(UiSceneTest, GameOverRateButtonOpensTheStorePage) {
    Session s;
    s.driver.Step();
    s.Click("Canvas/Menu/Play");
    s.Crash();
    s.WaitForPanel();
    ClearOpenedUrls();
    s.Click("Canvas/GameOver/RateGameOver");
    ASSERT_EQ(OpenedUrls().size(), 1u);
    EXPECT_EQ(OpenedUrls()[0], LoadManageVariables()->rateButtonUrl);
}

// At the hit the panel is there at once with its labels, but it waits below the screen while
// the explosion plays, then comes up over a light dim; until it stands in place no tap, key
// or gamepad button reaches Restart, Home or Share.
TEST(UiSceneTest, GameOverPanelComesInOverTheExplosionAndTakesPressesOnceInPlace) {
    Session s;
    s.driver.Step();
    s.Click("Canvas/Menu/Play");
    s.driver.StepSeconds(2.5);
    const int score = s.gm().currentScore;
    ASSERT_GE(score, 2);
    s.gm().isGameOver = true;
    P_GuiManager::instance->GameOver();
    EXPECT_TRUE(s.Active("Canvas/GameOver"));
    EXPECT_EQ(s.Label("Canvas/GameOver/Panel/Score"), std::to_string(score));
    EXPECT_EQ(s.Saved().getHiScore(), score);

    const SlideIn& slide = *s.driver.Get<SlideIn>("Canvas/GameOver");
    const double duration = slide.Duration();
    EXPECT_GE(duration, 0.5);
    EXPECT_LE(duration, 1.0) << "a player waits no longer than a second to go on";
    auto* panel = s.driver.Get<RectTransform>("Canvas/GameOver/Panel");
    auto* dim = s.driver.Get<Image>("Canvas/GameOver/Backdrop");
    auto reloads = [&] { return s.driver.engine().SceneLoads(); };
    const int loads = reloads();
    const int shares = ServicesReport::Get().sharesStarted;
    double t = 0;
    while (t + 1.0 / 60 < duration - 1e-6) {
        RectTransform::Rect r = panel->CanvasRect();
        if (t < slide.delay) {
            EXPECT_LE(r.y + r.h, 0) << "still below the screen at " << t;
        }
        EXPECT_LT(dim->color.a, 200) << "the run shows through at " << t;
        for (const char* button :
             {"Canvas/GameOver/Restart", "Canvas/GameOver/Home", "Canvas/GameOver/Share"})
            s.driver.Click(button);
        s.driver.Key("Return", true);
        s.driver.Key("Return", false);
        s.driver.Key("Escape", true);
        s.driver.Key("Escape", false);
        s.driver.Step();
        t += 1.0 / 60;
        ASSERT_EQ(reloads(), loads) << "a press at " << t << " s went through";
        ASSERT_FALSE(slide.AtRest()) << t;
    }
    EXPECT_EQ(ServicesReport::Get().sharesStarted, shares);

    // At rest within a frame or two of its time (frame times add up in floats).
    for (int frame = 0; frame < 2 && !slide.AtRest(); ++frame) s.driver.Step();
    ASSERT_TRUE(slide.AtRest());
    EXPECT_GT(panel->CanvasRect().y, 0) << "in place, on screen";
    // In place, Enter restarts (the focus starts on Restart).
    s.driver.Key("Return", true);
    s.driver.Key("Return", false);
    s.driver.Step();
    s.driver.Step();
    EXPECT_EQ(reloads(), loads + 1);
    EXPECT_TRUE(P_GuiManager::instance->GameStarted());
}

// A long-time player's numbers (a wallet of seven digits, a best of seven) stay on one line
// inside their labels' places: drawn with the number and again with none, the frames differ
// only inside the label.
TEST(UiSceneTest, LongNumbersStayInsideTheirLabels) {
    Session s;
    s.driver.Step();
    s.gm().stars = 1234567;
    s.gm().hiScore = 7654321;
    // The menu shows the wallet from the next load on.
    s.driver.engine().RequestReload();
    s.driver.Step();
    s.driver.Step();
    auto expectInside = [&](const std::string& path) {
        SCOPED_TRACE(path);
        Text* label = s.driver.Get<Text>(path);
        ASSERT_GE(label->text.size(), 7u) << label->text;
        auto frame = [&] {
            s.driver.Step(0.0001f);
            RgbImage image;
            std::string error;
            EXPECT_TRUE(s.driver.renderer().Capture(image, error)) << error;
            return image;
        };
        const RgbImage with = frame();
        const uint8_t alpha = label->color.a;
        label->color.a = 0;
        const RgbImage without = frame();
        label->color.a = alpha;
        ASSERT_EQ(with.width, 1080);
        RectTransform::Rect r = s.driver.Get<RectTransform>(path)->CanvasRect();
        const int left = static_cast<int>(r.x) - 2, right = static_cast<int>(r.x + r.w) + 2;
        const int top = 1918 - static_cast<int>(r.y + r.h), bottom = 1922 - static_cast<int>(r.y);
        // Around the label, where a wrapped line or a wider number would land (farther off,
        // the frozen run's explosion still moves between the two frames).
        int inside = 0, outside = 0;
        for (int y = std::max(0, top - 200); y < std::min(with.height, bottom + 200); ++y)
            for (int x = 0; x < with.width; ++x) {
                const uint8_t *a = with.At(x, y), *b = without.At(x, y);
                if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) < 90)
                    continue;
                (x >= left && x < right && y >= top && y < bottom ? inside : outside) += 1;
            }
        EXPECT_GT(inside, 500) << "the number shows";
        EXPECT_EQ(outside, 0) << "the number runs out of its place";
    };
    ASSERT_EQ(s.Label("Canvas/Menu/Wallet/Count"), "1234567");
    expectInside("Canvas/Menu/Wallet/Count");

    s.Click("Canvas/Menu/Play");
    s.gm().currentScore = 1234567;
    s.Crash();
    s.WaitForPanel();
    expectInside("Canvas/GameOver/Panel/Score");
    expectInside("Canvas/GameOver/Panel/Best");
}

TEST(UiSceneTest, MenuShopBuySelectPlayGameOverRestartHome) {
    Session s;
    s.gm().stars = 30;  // enough for the first locked skin (25)
    s.gm().Save();
    s.driver.Step();
    EXPECT_EQ(s.Label("Canvas/Menu/Wallet/Count"), "30");
    EXPECT_EQ(AudioListener::GlobalVolume(), 1.0f);

    // Into the shop, and one item to the left on the carousel.
    s.Click("Canvas/Menu/ShopButton");
    ASSERT_TRUE(s.Active("Canvas/Shop"));
    EXPECT_FALSE(s.Active("Canvas/Menu"));
    EXPECT_TRUE(s.Active("Canvas/Shop/Select/PlayControl"));
    s.driver.Drag("Canvas/Shop/Carousel", -390);
    s.driver.Step();
    EXPECT_EQ(
        s.driver.Get<RectTransform>("Canvas/Shop/Carousel/Track/Content")->AnchoredPosition().x,
        -400);
    EXPECT_EQ(ShopManager::instance->planeIndex, 1);
    EXPECT_TRUE(s.Active("Canvas/Shop/Select/BuyControl"));
    EXPECT_EQ(s.Label("Canvas/Shop/Select/BuyControl/Price"), "25");

    // Buy it: the wallet pays, the skin is owned and selected, no reload.
    s.Click("Canvas/Shop/Select");
    s.driver.Step();
    EXPECT_EQ(s.driver.engine().SceneLoads(), 1);
    s.ExpectProgress(5, 1, {true, true, false, false, false, false});
    EXPECT_EQ(s.Label("Canvas/Shop/Select/BuyControl/Price"), "5");
    EXPECT_TRUE(s.Active("Canvas/Shop/Select/PlayControl"));

    // Select it: saved, and the scene reloads into the main menu on that skin.
    s.Click("Canvas/Shop/Select");
    s.driver.Step();
    ASSERT_EQ(s.driver.engine().SceneLoads(), 2);
    EXPECT_TRUE(s.Active("Canvas/Menu"));
    EXPECT_FALSE(s.Active("Canvas/Shop"));
    EXPECT_EQ(s.Label("Canvas/Menu/Wallet/Count"), "5");
    EXPECT_EQ(ShopManager::instance->planeIndex, 1);
    s.ExpectProgress(5, 1, {true, true, false, false, false, false});

    // A run on the new skin.
    s.Click("Canvas/Menu/Play");
    EXPECT_TRUE(s.Active("Canvas/Run"));
    EXPECT_TRUE(s.Active("Canvas/Joystick"));
    EXPECT_FALSE(s.Active("Canvas/Menu"));
    GameObject* plane = s.driver.scene().FindWithTag("Player");
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->name, "plane1(Clone)");
    s.driver.StepSeconds(1.5);
    const int score = s.gm().currentScore;
    EXPECT_GE(score, 1);
    EXPECT_EQ(s.Label("Canvas/Run/Score"), std::to_string(score));

    s.Crash();
    EXPECT_TRUE(s.Active("Canvas/GameOver"));
    EXPECT_FALSE(s.Active("Canvas/Joystick"));
    EXPECT_EQ(s.Label("Canvas/GameOver/Panel/Score"), std::to_string(score));
    EXPECT_EQ(s.Label("Canvas/GameOver/Panel/Best"),
              std::string("Best ").append(std::to_string(score)));
    EXPECT_EQ(s.Label("Canvas/GameOver/Panel/StarRow/Points"),
              std::string("+").append(std::to_string(2 * s.gm().currentStars)));
    EXPECT_EQ(s.Saved().getHiScore(), score);

    // Restart: the next run starts at once on the same skin, from zero.
    s.WaitForPanel();
    s.Click("Canvas/GameOver/Restart");
    s.driver.Step();
    ASSERT_EQ(s.driver.engine().SceneLoads(), 3);
    EXPECT_TRUE(P_GuiManager::instance->GameStarted());
    EXPECT_TRUE(s.Active("Canvas/Run"));
    EXPECT_EQ(s.Label("Canvas/Run/Score"), "0");
    EXPECT_EQ(s.Label("Canvas/Run/Stars/Count"), "0");
    ASSERT_NE(s.driver.scene().FindWithTag("Player"), nullptr);
    EXPECT_EQ(s.driver.scene().FindWithTag("Player")->name, "plane1(Clone)");
    s.driver.StepSeconds(1.0);

    // And home.
    s.Crash();
    s.WaitForPanel();
    s.Click("Canvas/GameOver/Home");
    s.driver.Step();
    ASSERT_EQ(s.driver.engine().SceneLoads(), 4);
    EXPECT_TRUE(s.Active("Canvas/Menu"));
    EXPECT_FALSE(s.Active("Canvas/GameOver"));
    EXPECT_FALSE(P_GuiManager::instance->GameStarted());
    EXPECT_EQ(s.Label("Canvas/Menu/Wallet/Count"), std::to_string(s.gm().stars));
    s.ExpectProgress(s.gm().stars, 1, {true, true, false, false, false, false});

    // Nothing the menus, the shop or their buttons ran failed (other subsystems still
    // missing from the scene may log their own).
    for (const std::string& line : Log::Lines())
        for (const char* who :
             {"P_GuiManager.", "UIObjects.", "ShopManager.", "PanelToggle.", "Button.click"})
            EXPECT_EQ(line.find(who), std::string::npos) << line;

    nlohmann::json report = nlohmann::json::object();
    Report::Write(report);
    EXPECT_EQ(report["state"], "menu");
    EXPECT_EQ(report["labels"]["totalStarCount"], std::to_string(s.gm().stars));
}

}  // namespace
