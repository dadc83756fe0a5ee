// The whole game scene (scenes/game.json), headless, played only through the player's input:
// a returning player buys and flies a new skin, takes a star and a pick-up, is shot down,
// restarts, is shot down again and goes home. Every step is checked in the flow's state, the
// labels on screen and the save file on disk.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <vector>

#include "app/SteeringRule.h"
#include "flight/CarController.h"
#include "flow/P_GuiManager.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/SlideIn.h"
#include "platform/ui/Text.h"
#include "progress/GameManager.h"
#include "progress/SaveFileReader.h"
#include "progress/SaveFileWriter.h"
#include "shop/ShopManager.h"
#include "support/TestDriver.h"
#include "threats/EnemyController.h"

namespace fs = std::filesystem;

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kOldBest = 50;
constexpr int kWallet = 100;
constexpr int kSkin1Price = 25;

using Skins = std::vector<bool>;

class GameEndToEnd : public ::testing::Test {
protected:
    // A returning player's save, written by the game's own writer before the first load.
    void SetUp() override {
        GameData d;
        d.setIsGameStartedFirstTime(false);
        d.setIsMusicOn(true);
        d.setHiScore(kOldBest);
        d.setCanShowAds(true);
        d.setShowRate(true);
        d.setSkinUnlocked(std::make_shared<Skins>(Skins{true, false, false, false, false, false}));
        d.setSelectedSkin(0);
        d.setStars(kWallet);
        const std::vector<uint8_t> bytes = SaveFileWriter::Write(d);
        std::ofstream(SavePath(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        driver.LoadScene("scenes/game.json");
        driver.Step(kDt);
    }

    fs::path SavePath() const { return fs::path(driver.dataDir()) / "GameInfo.dat"; }
    GameManager& gm() { return *GameManager::instance; }
    P_GuiManager& gui() { return *P_GuiManager::instance; }
    std::string Label(const std::string& path) { return driver.Get<Text>(path)->text; }
    bool Shown(const std::string& path) { return driver.Find(path)->ActiveInHierarchy(); }

    GameData Saved() {
        std::ifstream in(SavePath(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        SaveReadResult r = SaveFileReader::Read(bytes);
        EXPECT_TRUE(r) << r.error;
        return r ? *r.data : GameData{};
    }
    // What the file says matches what the game holds, and what the player was meant to have.
    void ExpectSaved(int stars, int selected, const Skins& owned, int best) {
        GameData file = Saved();
        EXPECT_EQ(file.getStars(), stars);
        EXPECT_EQ(file.getSelectedSkin(), selected);
        ASSERT_TRUE(file.getSkinUnlocked());
        EXPECT_EQ(*file.getSkinUnlocked(), owned);
        EXPECT_EQ(file.getHiScore(), best);
        EXPECT_TRUE(file.getIsMusicOn());
        EXPECT_EQ(gm().stars, stars);
        EXPECT_EQ(gm().selectedSkin, selected);
        EXPECT_EQ(gm().hiScore, best);
    }

    void Click(const std::string& path) {
        driver.Click(path);
        driver.Step(kDt);
    }

    GameObject* Plane() { return driver.scene().FindWithTag("Player"); }
    Vec2 PlanePos() { return Plane()->transform().Position().xy(); }

    std::vector<GameObject*> Tagged(const char* tag) {
        std::vector<GameObject*> out;
        for (GameObject* g : driver.scene().FindAllWithTag(tag))
            if (g->ActiveInHierarchy()) out.push_back(g);
        return out;
    }
    Vec2 Nearest(const std::vector<GameObject*>& objects) {
        Vec2 p = PlanePos(), best{};
        float bestD = std::numeric_limits<float>::max();
        for (GameObject* g : objects) {
            Vec2 at = g->transform().Position().xy();
            if ((at - p).Magnitude() < bestD) bestD = (at - p).Magnitude(), best = at;
        }
        return best;
    }
    std::vector<SkyView::Thing> Missiles() {
        std::vector<SkyView::Thing> out;
        for (GameObject* m : Tagged("Enemy"))
            out.push_back({SkyView::Kind::missile, m->transform().Position().xy(),
                           m->transform().Right() * m->GetComponent<EnemyController>()->speed});
        return out;
    }

    // Holds the stick each frame as `aim` says (from the scene as it is now; no aim: hands
    // off) until `done`, for at most `seconds`; false when time ran out.
    bool Fly(double seconds, const std::function<Vec2()>& aim, const std::function<bool()>& done) {
        for (int frame = 0; frame < seconds / kDt; ++frame) {
            if (done()) return true;
            if (aim) {
                Vec2 s = aim();
                driver.Stick(s.x, s.y);
            }
            driver.Step(kDt);
        }
        return done();
    }
    // Toward the nearest object tagged `tag`, around the missiles on the way.
    Vec2 Toward(std::initializer_list<const char*> tags) {
        std::vector<GameObject*> goals;
        for (const char* t : tags)
            for (GameObject* g : Tagged(t)) goals.push_back(g);
        std::vector<Vec2> at;
        if (!goals.empty()) at.push_back(Nearest(goals));
        return SteeringRule{}.Direction(PlanePos(), Missiles(), at).Normalized();
    }
    // Straight at the nearest missile.
    Vec2 IntoMissile() {
        std::vector<GameObject*> missiles = Tagged("Enemy");
        if (missiles.empty()) return {};
        Vec2 to = Nearest(missiles) - PlanePos();
        float m = std::max(std::abs(to.x), std::abs(to.y));
        return m < 1e-4f ? Vec2{} : to * (1 / m);
    }
    bool GameOver() { return gm().isGameOver; }

    // The panel after a hit: the flow's state and labels agree with the run's counters, the
    // two point labels add up to the score, and the clock stops.
    void ExpectGameOverPanel(int best) {
        driver.Step(kDt);
        EXPECT_FALSE(gui().GameStarted());
        EXPECT_TRUE(Shown("Canvas/GameOver"));
        EXPECT_FALSE(Shown("Canvas/Joystick"));
        EXPECT_FALSE(Plane()) << "the plane is gone";
        const int score = gm().currentScore, stars = gm().currentStars;
        EXPECT_EQ(Label("Canvas/GameOver/Panel/Score"), std::to_string(score));
        EXPECT_EQ(Label("Canvas/GameOver/Panel/Best"),
                  std::string("Best ").append(std::to_string(best)));
        const std::string starPoints = Label("Canvas/GameOver/Panel/StarRow/Points");
        const std::string timePoints = Label("Canvas/GameOver/Panel/TimeRow/Points");
        EXPECT_EQ(starPoints, std::string("+").append(std::to_string(2 * stars)));
        ASSERT_EQ(timePoints.substr(0, 1), "+");
        EXPECT_EQ(std::stoi(starPoints.substr(1)) + std::stoi(timePoints.substr(1)), score);
        EXPECT_EQ(Label("Canvas/Run/Score"), std::to_string(score));
        EXPECT_EQ(Label("Canvas/Run/Stars/Count"), std::to_string(stars));

        driver.StepSeconds(2.0, kDt);
        EXPECT_EQ(gm().currentScore, score) << "the clock stops at game over";
        EXPECT_EQ(Label("Canvas/GameOver/Panel/Score"), std::to_string(score));
    }

    // The first frames of a run: the in-run panel and joystick, the clock at zero, the new skin.
    void ExpectRunStarted() {
        EXPECT_TRUE(gui().GameStarted());
        EXPECT_FALSE(gm().isGameOver);
        EXPECT_TRUE(Shown("Canvas/Run"));
        EXPECT_TRUE(Shown("Canvas/Joystick"));
        EXPECT_FALSE(Shown("Canvas/Menu"));
        EXPECT_FALSE(Shown("Canvas/Shop"));
        EXPECT_FALSE(Shown("Canvas/GameOver"));
        EXPECT_EQ(gm().currentScore, 0);
        EXPECT_EQ(Label("Canvas/Run/Score"), "0");
        EXPECT_EQ(Label("Canvas/Run/Stars/Count"), "0");
        ASSERT_NE(Plane(), nullptr);
        EXPECT_EQ(Plane()->name, "plane1(Clone)");
    }

    static TestDriver::Options Seeded() {
        TestDriver::Options o;
        o.seed = 5;
        return o;
    }
    TestDriver driver{Seeded()};
};

TEST_F(GameEndToEnd, ReturningPlayerBuysASkinPlaysTwiceAndGoesHome) {
    // The main menu of a returning player.
    EXPECT_TRUE(Shown("Canvas/Menu"));
    EXPECT_FALSE(Shown("Canvas/Shop"));
    EXPECT_FALSE(gui().GameStarted());
    EXPECT_FALSE(gm().isGameOver);
    EXPECT_EQ(Label("Canvas/Menu/Wallet/Count"), std::to_string(kWallet));
    const Skins firstOnly{true, false, false, false, false, false};
    const Skins bought{true, true, false, false, false, false};

    // The shop, one skin along: locked, with its price.
    Click("Canvas/Menu/ShopButton");
    ASSERT_TRUE(Shown("Canvas/Shop"));
    EXPECT_FALSE(Shown("Canvas/Menu"));
    EXPECT_TRUE(Shown("Canvas/Shop/Select/PlayControl"));
    driver.Drag("Canvas/Shop/Carousel", -390);
    driver.Step(kDt, 30);
    EXPECT_EQ(ShopManager::instance->planeIndex, 1);
    ASSERT_TRUE(Shown("Canvas/Shop/Select/BuyControl"));
    EXPECT_EQ(Label("Canvas/Shop/Select/BuyControl/Price"), std::to_string(kSkin1Price));
    ExpectSaved(kWallet, 0, firstOnly, kOldBest);

    // Buy it: paid and owned on disk at once, still in the shop.
    const int wallet = kWallet - kSkin1Price;
    Click("Canvas/Shop/Select");
    driver.Step(kDt);
    EXPECT_EQ(driver.engine().SceneLoads(), 1);
    EXPECT_TRUE(Shown("Canvas/Shop/Select/PlayControl"));
    ExpectSaved(wallet, 1, bought, kOldBest);

    // Select it: the scene reloads into the main menu, the wallet shows what is left.
    Click("Canvas/Shop/Select");
    driver.Step(kDt);
    ASSERT_EQ(driver.engine().SceneLoads(), 2);
    EXPECT_TRUE(Shown("Canvas/Menu"));
    EXPECT_FALSE(Shown("Canvas/Shop"));
    EXPECT_FALSE(gui().GameStarted());
    EXPECT_EQ(Label("Canvas/Menu/Wallet/Count"), std::to_string(wallet));
    ExpectSaved(wallet, 1, bought, kOldBest);

    // Play on the new skin.
    Click("Canvas/Menu/Play");
    ExpectRunStarted();

    // Fly to a star: the score, the labels and the wallet (on disk as well) go up with it.
    ASSERT_TRUE(Fly(
        15, [&] { return Toward({"Score"}); }, [&] { return gm().currentStars > 0; }))
        << "no star reached";
    ASSERT_FALSE(GameOver());
    EXPECT_EQ(Label("Canvas/Run/Stars/Count"), std::to_string(gm().currentStars));
    EXPECT_EQ(Label("Canvas/Run/Score"), std::to_string(gm().currentScore));
    EXPECT_GE(gm().currentScore, 2);
    ExpectSaved(wallet + gm().currentStars, 1, bought, kOldBest);

    // A pick-up shows up once the score passes its first step; fly through it (taking stars on
    // the way) and the plane is faster or shielded.
    auto* plane = Plane()->GetComponent<CarController>();
    GameObject* shield = Plane()->Find("Shield");
    ASSERT_NE(shield, nullptr);
    const float baseSpeed = plane->moveSpeed;
    auto boosted = [&] { return plane->moveSpeed > baseSpeed || shield->ActiveSelf(); };
    ASSERT_TRUE(Fly(
        30,
        [&] {
            return Toward({"SpeedPickUp", "ShieldPickUp", "Score"});
        },
        [&] { return GameOver() || boosted(); }));
    ASSERT_FALSE(GameOver()) << "shot down before a pick-up";

    // Into a missile, until one gets through (a shield takes the first).
    ASSERT_TRUE(Fly(
        30, [&] { return IntoMissile(); }, [&] { return GameOver(); }));
    const int firstStars = gm().currentStars;
    ExpectGameOverPanel(kOldBest);
    ExpectSaved(wallet + firstStars, 1, bought, kOldBest);

    // Restart: the next run is on at once, from zero, on the same skin.
    Click("Canvas/GameOver/Restart");
    driver.Step(kDt);
    ASSERT_EQ(driver.engine().SceneLoads(), 3);
    ExpectRunStarted();
    EXPECT_FALSE(gm().restart);

    // Let go of the stick and wait: the missiles come to the plane.
    driver.Release();
    driver.Step(kDt);
    ASSERT_TRUE(Fly(20, nullptr, [&] { return GameOver(); })) << "never hit";
    const int secondStars = gm().currentStars;
    ExpectSaved(wallet + firstStars + secondStars, 1, bought, kOldBest);

    // Home at once does nothing: the panel is still coming in over the explosion.
    Click("Canvas/GameOver/Home");
    EXPECT_EQ(driver.engine().SceneLoads(), 3);
    driver.StepSeconds(driver.Get<SlideIn>("Canvas/GameOver")->Duration(), kDt);

    // Home: the main menu with the wallet as saved.
    Click("Canvas/GameOver/Home");
    driver.Step(kDt);
    ASSERT_EQ(driver.engine().SceneLoads(), 4);
    EXPECT_TRUE(Shown("Canvas/Menu"));
    EXPECT_FALSE(Shown("Canvas/GameOver"));
    EXPECT_FALSE(Shown("Canvas/Run"));
    EXPECT_FALSE(gui().GameStarted());
    EXPECT_FALSE(gm().isGameOver);
    EXPECT_EQ(Plane(), nullptr);
    EXPECT_EQ(Label("Canvas/Menu/Wallet/Count"), std::to_string(wallet + firstStars + secondStars));
    ExpectSaved(wallet + firstStars + secondStars, 1, bought, kOldBest);

    for (const std::string& line : Log::Lines()) EXPECT_NE(line.rfind("error:", 0), 0u) << line;
}

}  // namespace
