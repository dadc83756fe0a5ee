// The configuration record: what the shipped record holds, how components share it, and how
// a bad record stops the game.

#include "config/ManageVariables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "platform/core/ComponentClass.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldCodec.h"
#include "progress/GameManager.h"
#include "support/BinaryRun.h"
#include "support/TempDir.h"
#include "support/TestDriver.h"

namespace fs = std::filesystem;

namespace {

const fs::path kShippedRecord = fs::path(CONTRAIL_SOURCE_ASSETS) / "ManageVariablesContainer.json";

nlohmann::json ShippedFields() {
    std::ifstream in(kShippedRecord);
    return nlohmann::json::parse(in).at("fields");
}

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

const char* kGameManagerScene = R"({"objects": [{"name": "GameManager", "components": [
    {"type": "GameManager", "vars": "ManageVariablesContainer"}]}]})";

}  // namespace

// Each asset field is bound to its own member: a value the data gives for one name must
// arrive in the member of that name (the indicators and clouds pick sprites by field).
TEST(ManageVariables, ShippedRecordFillsEveryAssetFieldFromItsOwnEntry) {
    using Get = std::function<const Asset*(const ManageVariables&)>;
    const std::vector<std::pair<const char*, Get>> assets = {
        {"mainMenuBg", [](auto& v) { return v.mainMenuBg; }},
        {"titleImg", [](auto& v) { return v.titleImg; }},
        {"playImg", [](auto& v) { return v.playImg; }},
        {"leaderboardImg", [](auto& v) { return v.leaderboardImg; }},
        {"soundOnImg", [](auto& v) { return v.soundOnImg; }},
        {"soundOffImg", [](auto& v) { return v.soundOffImg; }},
        {"moreStarImg", [](auto& v) { return v.moreStarImg; }},
        {"starImg", [](auto& v) { return v.starImg; }},
        {"facebookImg", [](auto& v) { return v.facebookImg; }},
        {"twitterImg", [](auto& v) { return v.twitterImg; }},
        {"buyBtnBG", [](auto& v) { return v.buyBtnBG; }},
        {"gameOverTimeImg", [](auto& v) { return v.gameOverTimeImg; }},
        {"shareImg", [](auto& v) { return v.shareImg; }},
        {"retryImg", [](auto& v) { return v.retryImg; }},
        {"homeImg", [](auto& v) { return v.homeImg; }},
        {"rateImg", [](auto& v) { return v.rateImg; }},
        {"speedPowerUp", [](auto& v) { return v.speedPowerUp; }},
        {"shieldPowerUp", [](auto& v) { return v.shieldPowerUp; }},
        {"smallMissile", [](auto& v) { return v.smallMissile; }},
        {"mediumMissile", [](auto& v) { return v.mediumMissile; }},
        {"fastMissile", [](auto& v) { return v.fastMissile; }},
        {"straightMissile", [](auto& v) { return v.straightMissile; }},
        {"cloud1", [](auto& v) { return v.cloud1; }},
        {"cloud2", [](auto& v) { return v.cloud2; }},
        {"cloud3", [](auto& v) { return v.cloud3; }},
        {"cloud4", [](auto& v) { return v.cloud4; }},
        {"missileSign", [](auto& v) { return v.missileSign; }},
        {"starSign", [](auto& v) { return v.starSign; }},
        {"starSprite", [](auto& v) { return v.starSprite; }},
        {"pickUpsSign", [](auto& v) { return v.pickUpsSign; }},
        {"explosionEffect", [](auto& v) { return v.explosionEffect; }},
        {"buttonSound", [](auto& v) { return v.buttonSound; }},
        {"enemyCarSound", [](auto& v) { return v.enemyCarSound; }},
        {"enemyExplosionSound", [](auto& v) { return v.enemyExplosionSound; }},
        {"carExplosionSound", [](auto& v) { return v.carExplosionSound; }},
        {"carSound", [](auto& v) { return v.carSound; }},
        {"pickUpSound", [](auto& v) { return v.pickUpSound; }},
    };
    TestDriver driver;
    ManageVariables* vars = LoadManageVariables();
    ASSERT_NE(vars, nullptr);
    const nlohmann::json fields = ShippedFields();
    for (const auto& [name, get] : assets) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(fields.contains(name));
        ASSERT_NE(get(*vars), nullptr);
        EXPECT_EQ(get(*vars)->path, fields[name].get<std::string>());
    }
    EXPECT_NE(dynamic_cast<const Texture*>(vars->explosionEffect), nullptr);
}

// The shop, the ads and the links read these; a blank or out-of-range value breaks them.
TEST(ManageVariables, ShippedRecordHasAPlayableShopAndServiceSettings) {
    TestDriver driver;
    const ManageVariables& vars = *LoadManageVariables();
    ASSERT_EQ(vars.cars.size(), 6u);
    EXPECT_EQ(vars.cars[0].carPrice, 0);
    for (std::size_t i = 0; i < vars.cars.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(vars.cars[i].carSprite, nullptr);
        std::string picture = "sprites/planes/plane";
        picture += std::to_string(i);
        picture += ".svg";
        EXPECT_EQ(vars.cars[i].carSprite->path, picture);
        if (i > 0) {
            EXPECT_GT(vars.cars[i].carPrice, vars.cars[i - 1].carPrice);
        }
    }
    for (const std::string* text :
         {&vars.adMobInterstitialID, &vars.admobAppID, &vars.adMobBannerID, &vars.rateButtonUrl,
          &vars.leaderBoardID, &vars.facebookBtnUrl, &vars.twitterBtnUrl})
        EXPECT_FALSE(text->empty());
    EXPECT_EQ(vars.showInterstitialAfter, 3);
    EXPECT_EQ(vars.bannerAdPoisiton, 0);
    // Text colours must be visible at all.
    for (Rgba32 c : {vars.gameOverScoreTextColor, vars.inGameTimeTextColor,
                     vars.inGameStarTextColor, vars.starTextColor})
        EXPECT_EQ(c.a, 255);
}

// Every component that loads the record sees one object, read from its file once, however
// often components are enabled.
TEST(ManageVariables, LoadsAreOneSharedRecordReadOnce) {
    TestDriver driver;
    driver.LoadSceneText(kGameManagerScene);
    auto* gm = driver.Get<GameManager>("GameManager");
    ManageVariables* first = gm->vars;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(LoadManageVariables(), first);
    for (int i = 0; i < 3; ++i) {
        gm->gameObject().SetActive(false);
        gm->gameObject().SetActive(true);
    }
    EXPECT_EQ(gm->vars, first);
    EXPECT_EQ(driver.engine().resources().RecordReads(), 1);
}

// One file named by a picture field and a sound field gives each field an asset of its own
// kind (a sprite handed to the mixer as a clip corrupted the heap).
TEST(ManageVariables, OneFileAsAPictureAndASoundGivesEachFieldItsOwnKind) {
    TempDir tmp;
    const fs::path assets = tmp.path() / "assets";
    fs::copy(CONTRAIL_SOURCE_ASSETS, assets, fs::copy_options::recursive);
    const fs::path file = assets / "ManageVariablesContainer.json";
    nlohmann::json record = nlohmann::json::parse(binary_run::Slurp(file));
    record["fields"]["cars"][0]["carSprite"] = "sounds/pickup.wav";
    WriteText(file, record.dump());
    TestDriver::Options options;
    options.assetsDir = assets.string();
    TestDriver driver(options);

    ManageVariables* vars = LoadManageVariables();
    ASSERT_NE(vars, nullptr);
    const Asset* sound = vars->pickUpSound;
    const Asset* picture = vars->cars[0].carSprite;
    EXPECT_NE(dynamic_cast<const AudioClip*>(sound), nullptr);
    EXPECT_NE(dynamic_cast<const Sprite*>(picture), nullptr);
    EXPECT_EQ(sound->path, "sounds/pickup.wav");
    EXPECT_EQ(picture->path, "sounds/pickup.wav");
}

namespace {
// A record of some other class, shipped under the configuration's name by mistake.
class OtherRecord : public DataAsset {
public:
    int32_t value = 0;
    static void DescribeFields(FieldList<OtherRecord>& f) { f.Field("value", &OtherRecord::value); }
};
}  // namespace

// A record of another class reads as no configuration, not as an error; GameManager then
// starts with an empty skin list instead of failing.
TEST(ManageVariables, RecordOfAnotherClassGivesNoVars) {
    DataAssetRegistry::Register<OtherRecord>("OtherRecord");
    TempDir assets;
    WriteText(assets.path() / "ManageVariablesContainer.json",
              R"({"class": "OtherRecord", "fields": {"value": 7}})");
    TestDriver::Options options;
    options.assetsDir = assets.path().string();
    TestDriver driver(options);
    driver.LoadSceneText(kGameManagerScene);
    driver.Step();

    auto* gm = driver.Get<GameManager>("GameManager");
    EXPECT_EQ(gm->vars, nullptr);
    EXPECT_EQ(LoadManageVariables(), nullptr);
    ASSERT_NE(gm->skinUnlocked, nullptr);
    EXPECT_TRUE(gm->skinUnlocked->empty());
    EXPECT_EQ(gm->stars, 10);
}

// A bad record stops the program at start with status 2 and one line naming the record's
// file and, where there is one, the field.
TEST(ManageVariables, BadRecordStopsTheGameNamingFileAndField) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& assets)> breakIt;
        std::string field;  // expected after the file name; empty: none
    };
    const auto replaceInRecord = [](std::string from, std::string to) {
        return [from, to](const fs::path& assets) {
            const fs::path file = assets / "ManageVariablesContainer.json";
            std::string text = binary_run::Slurp(file);
            const auto at = text.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            WriteText(file, text.replace(at, from.size(), to));
        };
    };
    const auto editRecord = [](std::function<void(nlohmann::json&)> edit) {
        return [edit](const fs::path& assets) {
            const fs::path file = assets / "ManageVariablesContainer.json";
            nlohmann::json record = nlohmann::json::parse(binary_run::Slurp(file));
            edit(record);
            WriteText(file, record.dump());
        };
    };
    const auto price = [&](nlohmann::json value) {
        return editRecord(
            [value](nlohmann::json& r) { r["fields"]["cars"][2]["carPrice"] = value; });
    };
    const std::vector<Case> cases = {
        {"missing record",
         [](const fs::path& a) { fs::remove(a / "ManageVariablesContainer.json"); }, ""},
        {"malformed record", replaceInRecord("\"cars\": [", "\"cars\": [[,"), ""},
        {"price of the wrong type", replaceInRecord("\"carPrice\": 25", "\"carPrice\": \"25\""),
         "cars[1].carPrice"},
        {"text of the wrong type",
         replaceInRecord("\"leaderBoardID\": \"test-leaderboard-contrail-best\"",
                         "\"leaderBoardID\": 12"),
         "leaderBoardID"},
        {"missing sound file", [](const fs::path& a) { fs::remove(a / "sounds/pickup.wav"); },
         "pickUpSound"},
        {"missing plane picture",
         [](const fs::path& a) { fs::remove(a / "sprites/planes/plane3.svg"); },
         "cars[3].carSprite"},
        // Integers out of their field's range would wrap: 2^32 to 0 (a free skin), 2^64 - 1
        // to -1 (buying pays).
        {"price of 2^32", price(4294967296ll), "cars[2].carPrice"},
        {"price of 2^64 - 1", price(18446744073709551615ull), "cars[2].carPrice"},
        {"price below -2^31", price(-2147483649ll), "cars[2].carPrice"},
        {"negative price", price(-1), "cars[2].carPrice"},
        {"lowest price", price(-2147483648ll), "cars[2].carPrice"},
        {"pacing of 2^31",
         editRecord([](auto& r) { r["fields"]["showInterstitialAfter"] = 1ll << 31; }),
         "showInterstitialAfter"},
        // A shop without skins: nothing to own, select or fly.
        {"no skins", editRecord([](auto& r) { r["fields"]["cars"] = nlohmann::json::array(); }),
         "cars"},
        {"no cars field", editRecord([](auto& r) { r["fields"].erase("cars"); }), "cars"},
        {"no fields", editRecord([](auto& r) { r.erase("fields"); }), "cars"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        const fs::path assets = tmp.path() / "assets";
        const auto run = binary_run::RunOnChangedAssets(tmp.path(), c.breakIt,
                                                        {"--scene", "scenes/progress.json"});
        EXPECT_EQ(run.status, 2);
        ASSERT_FALSE(run.err.empty());
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        const std::string where = (assets / "ManageVariablesContainer.json").string() + ": ";
        EXPECT_NE(run.err.find(where + c.field), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(tmp.path() / "data" / "GameInfo.dat"));
    }
}
