/*
 * Builds everything a menu or shop test needs and removes it afterwards. TestAssets writes a
 * temporary assets folder whose record sells one skin per price, MenuScene produces the scene text
 * for the same number of skins, and MenuFixture joins the two in a TestDriver. A test constructs
 * the fixture, may change the progress, calls Begin for the first frame and then clicks through
 * the driver. The accessors read live objects, while Saved reads the file on disk.
 */
#pragma once
// A small but complete menu scene for the flow and shop tests: the main menu, the shop
// panel with its carousel, the in-run panel, the joystick and the game-over panel, with the
// objects that carry GameManager, UIObjects, P_GuiManager, ShopManager and CarSpawner. It
// runs on its own assets folder (the game's sprites and sounds, a configuration record with
// the shop prices a test asks for).

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "flow/P_GuiManager.h"
#include "platform/core/Log.h"
#include "platform/services/Url.h"
#include "progress/GameManager.h"
#include "progress/SaveFileReader.h"
#include "shop/ShopManager.h"
#include "support/TestDriver.h"

namespace flow_test {

namespace fs = std::filesystem;

// These three paths repeat those in the record that TestAssets writes, and Clicks looks plays up
// by this one, so a change here must be made there too.
inline constexpr const char* kClick = "sounds/button_click.wav";
// The muted picture belongs to soundOnImg and the waves to soundOffImg in the record; the two
// constants follow that pairing.
inline constexpr const char* kSoundOnIcon = "sprites/ui/speaker_muted.svg";
inline constexpr const char* kSoundOffIcon = "sprites/ui/speaker_waves.svg";

// An assets folder with the game's sprites and sounds and a record of the given prices.
class TestAssets {
public:
    // The number of prices decides the number of skins. An empty list gives a record with an empty
    // cars array.
    explicit TestAssets(const std::vector<int>& prices) {
        std::string pattern = (fs::temp_directory_path() / "contrail-flow-XXXXXX").string();
        // The call replaces the six trailing X characters in the string itself, so the pattern
        // must be writable and end with them. On failure the throw leaves no object behind, so the
        // destructor does not run on an unset path.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder");
        dir_ = pattern;
        const fs::path game = CONTRAIL_SOURCE_ASSETS;
        // Links stand in for copies of the game's folders, which keeps setup cheap. Tests must not
        // write below them, as that would change the real assets.
        fs::create_directory_symlink(game / "sprites", dir_ / "sprites");
        fs::create_directory_symlink(game / "sounds", dir_ / "sounds");
        std::string cars;
        for (size_t i = 0; i < prices.size(); ++i) {
            if (i) cars += ",";
            // The six plane pictures are used in turn, so a seventh price, at index 6, gets plane0
            // again.
            cars += R"({"carSprite": "sprites/planes/plane)" + std::to_string(i % 6) +
                    R"(.svg", "carPrice": )" + std::to_string(prices[i]) + "}";
        }
        // The stream is a temporary that closes at the end of this statement, so the record is
        // complete on disk when the constructor returns.
        std::ofstream(dir_ / "ManageVariablesContainer.json") << R"({"class": "ManageVariables",
  "fields": {"cars": [)" + cars + R"(],
    "soundOnImg": "sprites/ui/speaker_muted.svg", "soundOffImg": "sprites/ui/speaker_waves.svg",
    "buttonSound": "sounds/button_click.wav",
    "facebookBtnUrl": "1234567", "twitterBtnUrl": "https://example.com/social",
    "rateButtonUrl": "https://example.com/store"}})";
    }
    ~TestAssets() {
        std::error_code ec;
        // Removes the links themselves and not the folders they point to. The error code version
        // reports failure without throwing, which matters inside a destructor.
        fs::remove_all(dir_, ec);
    }
    std::string dir() const { return dir_.string(); }

private:
    // The object owns this folder and deletes it when destroyed. Pass it by reference, as Options
    // does: a copy going out of scope would delete the folder while the first is still using it.
    fs::path dir_;
};

// The scene text. `itemWidth` is the carousel's scrollItemWidth; `skins` is how many the
// record sells, each with a stand-in plane (an empty object) for Play to place.
inline std::string MenuScene(int itemWidth, size_t skins) {
    // The extra text goes inside the components list straight after the Button, so it has to begin
    // with a comma. The Sound button uses it to add an Image, and ShopOpen and Back to add a
    // PanelToggle.
    auto button = [](const char* name, int x, int y, const std::string& extra = "") {
        return std::string(R"({"name": ")") + name +
               R"(", "components": [{"type": "RectTransform", "size": [120, 120], "anchor": [0, 0], "pivot": [0, 0]},
                    {"type": "Button"})" +
               extra + R"(], "position": [)" + std::to_string(x) + ", " + std::to_string(y) + "]}";
    };
    // Only the height varies; x is fixed at 0. The same name may appear under several panels, as
    // Score does in Run and GameOver, and the full path tells them apart.
    auto label = [](const char* name, int y) {
        return std::string(R"({"name": ")") + name + R"(", "position": [0, )" + std::to_string(y) +
               R"(], "components": [{"type": "RectTransform", "size": [600, 80]}, {"type": "Text"}]})";
    };
    const std::string w = std::to_string(itemWidth);
    std::string planes;
    // The spawner's list needs one template per skin sold, so it grows with the price list. For
    // two skins it holds the same template name twice, with a comma before the second only.
    for (size_t i = 0; i < skins; ++i) planes += std::string(i ? ", " : "") + R"("StandInPlane")";
    // Of the panels only Menu starts active; Shop, Run, Joystick and GameOver are switched off in
    // the text and come on as the test plays.
    return R"({
  "templates": [
    {"name": "StandInPlane"},
    {"name": "Item", "components": [{"type": "RectTransform", "size": [300, 300]}],
     "children": [{"name": "Frame", "components": [{"type": "RectTransform", "size": [70, 70]}],
       "children": [{"name": "Plane", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]}
  ],
  "objects": [
    {"name": "GameManager", "components": [{"type": "GameManager", "vars": "ManageVariablesContainer"}]},
    {"name": "UI", "components": [{"type": "AudioSource"}, {"type": "UIObjects",
       "mainMenuUI": {"soundImage": "Canvas/Menu/Sound"}}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform", "size": [1080, 1920]}],
     "children": [
      {"name": "Menu", "components": [{"type": "RectTransform", "stretch": true, "size": [0, 0]}],
       "children": [
        )" +
           button("Play", 100, 100) + ",\n" + button("Sound", 300, 100, R"(, {"type": "Image"})") +
           ",\n" + button("Leaderboard", 500, 100) + ",\n" + button("MoreStars", 700, 100) + ",\n" +
           button("Facebook", 100, 300) + ",\n" + button("Twitter", 300, 300) + ",\n" +
           button("Rate", 500, 300) + ",\n" +
           button(
               "ShopOpen", 700, 300,
               R"(, {"type": "PanelToggle", "show": ["Canvas/Shop"], "hide": ["Canvas/Menu"]})") +
           ",\n" + label("Wallet", 800) + R"(
       ]},
      {"name": "Shop", "active": false, "components": [{"type": "RectTransform", "stretch": true, "size": [0, 0]}],
       "children": [
        {"name": "Scroll", "position": [0, 300], "components": [{"type": "RectTransform", "size": [1080, 400]},
           {"type": "ScrollView", "content": "Canvas/Shop/Scroll/Track/Content",
            "movementType": "unrestricted", "inertia": false}],
         "children": [{"name": "Track", "components": [{"type": "RectTransform", "anchor": [0, 0.5], "pivot": [0, 0.5]}],
           "children": [{"name": "Content", "components": [{"type": "RectTransform", "anchor": [0, 0.5], "pivot": [0, 0.5]}]}]}]},
        {"name": "Select", "position": [0, -400], "components": [{"type": "RectTransform", "size": [300, 140]}, {"type": "Button"}],
         "children": [
          {"name": "PlayControl", "components": [{"type": "RectTransform"}]},
          {"name": "BuyControl", "components": [{"type": "RectTransform"}],
           "children": [)" +
           label("Price", 0) + R"(]}]},
        )" +
           label("Wallet", 900) + ",\n" +
           button(
               "Back", 900, 1700,
               R"(, {"type": "PanelToggle", "show": ["Canvas/Menu"], "hide": ["Canvas/Shop"]})") +
           R"(
       ]},
      {"name": "Run", "active": false, "components": [{"type": "RectTransform", "stretch": true, "size": [0, 0]}],
       "children": [)" +
           label("Score", 800) + ",\n" + label("Stars", 700) + R"(]},
      {"name": "Joystick", "active": false, "position": [0, -600],
       "components": [{"type": "RectTransform", "size": [300, 300]}, {"type": "Joystick"}]},
      {"name": "GameOver", "active": false, "components": [{"type": "RectTransform", "stretch": true, "size": [0, 0]}],
       "children": [
        )" +
           label("Score", 800) + ",\n" + label("Best", 700) + ",\n" + label("StarPoints", 600) +
           ",\n" + label("TimePoints", 500) + ",\n" + button("Home", 100, 100) + ",\n" +
           button("Restart", 300, 100) + ",\n" + button("Share", 500, 100) + ",\n" +
           button("Rate", 700, 100) + R"(
       ]}
     ]},
    {"name": "Gui", "components": [{"type": "P_GuiManager",
       "starCountText": "Canvas/Run/Stars", "timeText": "Canvas/Run/Score",
       "gameOverScore": "Canvas/GameOver/Score", "gameOverBestScore": "Canvas/GameOver/Best",
       "gameOverStarPoints": "Canvas/GameOver/StarPoints", "gameOverTimePoints": "Canvas/GameOver/TimePoints",
       "totalStarCount": "Canvas/Menu/Wallet",
       "playBtn": "Canvas/Menu/Play", "leaderboardBtn": "Canvas/Menu/Leaderboard",
       "soundBtn": "Canvas/Menu/Sound", "moreStarBtn": "Canvas/Menu/MoreStars",
       "fbBtn": "Canvas/Menu/Facebook", "homeBtn": "Canvas/GameOver/Home",
       "shareBtn": "Canvas/GameOver/Share", "twitterBtn": "Canvas/Menu/Twitter",
       "rateUsBtn": "Canvas/Menu/Rate", "restartBtn": "Canvas/GameOver/Restart",
       "menuPanel": "Canvas/Menu", "gameMenu": "Canvas/Run", "gameOverMenu": "Canvas/GameOver",
       "joystick": "Canvas/Joystick", "shopMenu": "Canvas/Shop"}]},
    {"name": "Shop", "components": [{"type": "ShopManager",
       "scrollContent": "Canvas/Shop/Scroll/Track/Content", "shopItemPrefab": "Item",
       "shopMenu": "Canvas/Shop", "PlayBtn": "Canvas/Shop/Select/PlayControl",
       "shopBuy": "Canvas/Shop/Select/BuyControl", "shopSelectButton": "Canvas/Shop/Select",
       "starText": "Canvas/Shop/Select/BuyControl/Price", "walletText": "Canvas/Shop/Wallet",
       "shopScroll": "Canvas/Shop/Scroll", "scroll": "Canvas/Shop/Scroll",
       "scrollItemWidth": )" +
           w + R"(}]},
    {"name": "Spawner", "components": [{"type": "CarSpawner", "carsPrefabs": [)" +
           planes + R"(]}]}
  ]
})";
}

// A driver on the test scene. The scene is loaded but no frame has run, so a test can set
// the progress its start hooks will see; Begin() runs the first frame.
struct MenuFixture {
    // The defaults give five skins, the first of them free. The driver is built from the finished
    // assets folder, and the scene is given the same count as the record so that the two agree.
    explicit MenuFixture(const std::vector<int>& prices = {0, 25, 60, 120, 200},
                         int itemWidth = 400)
        : assets(prices), driver(Options(assets)) {
        // Opened addresses are kept outside the fixture, so those from an earlier test must be
        // dropped before this one counts its own.
        ClearOpenedUrls();
        driver.LoadSceneText(MenuScene(itemWidth, prices.size()));
    }

    // Static, because it is called while the fixture's members are still being constructed; it
    // depends only on its argument.
    static TestDriver::Options Options(const TestAssets& a) {
        TestDriver::Options o;
        o.assetsDir = a.dir();
        return o;
    }

    void Begin() { driver.Step(); }

    // This and the next two accessors follow the instance pointers that loading the scene sets, so
    // they are usable from the end of the constructor, before Begin.
    GameManager& gm() { return *GameManager::instance; }
    P_GuiManager& gui() { return *P_GuiManager::instance; }
    ShopManager& shop() { return *ShopManager::instance; }
    std::string Label(const std::string& path) { return driver.Get<Text>(path)->text; }
    // False as well when the object itself is on but a panel above it is off, so it tells whether
    // the player would have it on screen.
    bool Active(const std::string& path) { return driver.Find(path)->ActiveInHierarchy(); }
    int Clicks() { return driver.audio().PlayCount(kClick); }

    // Ends the run as a missile hitting the plane does.
    void Crash() {
        // The flag comes first, so GameOver runs with the game already marked as ended.
        gm().isGameOver = true;
        gui().GameOver();
    }

    // The progress as the save file holds it now.
    GameData Saved() {
        std::ifstream in(fs::path(driver.dataDir()) / "GameInfo.dat", std::ios::binary);
        // The empty braces are the end-of-stream iterator. A file that cannot be opened gives no
        // bytes, and the reader then has to judge an empty save.
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        SaveReadResult r = SaveFileReader::Read(bytes);
        // Throwing ends the test with the reader's own message and keeps the line below from using
        // a result that has no data.
        if (!r) throw std::runtime_error("save file unreadable: " + r.error);
        return *r.data;
    }

    // Must stay declared before the driver: members are built in this order and destroyed in
    // reverse, so the folder exists for the driver's whole life.
    TestAssets assets;
    TestDriver driver;
};

}  // namespace flow_test
