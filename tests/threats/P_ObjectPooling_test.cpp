/*
 * Loads small JSON scenes through a test driver and checks how a pool fills, hands out and grows
 * its lists of clones. The scene text is built first, the component is fetched from the loaded
 * scene, and its lists are then looked up by name and watched while the getters run. An entry's
 * active flag is the shared state that matters: an inactive entry is free, and it counts as taken
 * once the caller activates it. Tests therefore switch entries on and off themselves to bring
 * about reuse or growth.
 */
#include "threats/P_ObjectPooling.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "support/TestDriver.h"

namespace {

// A pool object with two missile templates (A, B), two cloud templates and one template for
// each single pool; `extra` adds or overrides pool fields.
std::string PoolScene(const std::string& extra) {
    // The raw string breaks off inside the component object, so `extra` has to begin with a comma,
    // as in `, "count": 0`, and the closing brackets follow it.
    return R"({
      "templates": [
        {"name": "A", "position": [1, 2, 0]}, {"name": "B"}, {"name": "C1"}, {"name": "C2"},
        {"name": "star"}, {"name": "speedPickUp"}, {"name": "shieldPickUp"},
        {"name": "pointSign"}, {"name": "carSign"}, {"name": "pickUpSign"}, {"name": "boom"}
      ],
      "objects": [{"name": "Pools", "components": [{"type": "P_ObjectPooling",
        "missiles": ["A", "B"], "clouds": ["C1", "C2"], "point": "star",
        "speedPickUp": "speedPickUp", "shieldPickUp": "shieldPickUp", "pointSign": "pointSign",
        "missileSign": "carSign", "pickUpSign": "pickUpSign", "explosion": "boom")" +
           extra + "}]}]}";
}

std::vector<std::string> Names(const std::vector<Ref<GameObject>>& list) {
    std::vector<std::string> names;
    for (auto& entry : list) names.push_back(entry->name);
    return names;
}

// Gives a reference to the list that the pool's view points at, not a copy, so a test that holds
// on to it sees later growth. An unknown name throws, which fails the test at once instead of
// passing an empty list on.
const std::vector<Ref<GameObject>>& List(const P_ObjectPooling& pool, const std::string& name) {
    for (auto& view : pool.Pools())
        if (name == view.name) return *view.list;
    throw std::runtime_error("no pool " + name);
}

class PoolTest : public ::testing::Test {
protected:
    // Without `extra` the scene sets no count, and the tests then expect three prewarm passes: 3
    // passes over 2 missile templates make 6 missiles, and 3 over the single star make 3 stars.
    P_ObjectPooling& Load(const std::string& extra = "") {
        driver.LoadSceneText(PoolScene(extra));
        return *driver.Get<P_ObjectPooling>("Pools");
    }
    TestDriver driver;
};

TEST_F(PoolTest, PrewarmFillsArrayPoolsPassByPassWithInactiveChildrenOfThePool) {
    P_ObjectPooling& pool = Load();
    EXPECT_EQ(P_ObjectPooling::instance.get(), &pool);
    using Names_ = std::vector<std::string>;
    EXPECT_EQ(Names(List(pool, "missiles")),
              (Names_{"A(Clone)", "B(Clone)", "A(Clone)", "B(Clone)", "A(Clone)", "B(Clone)"}));
    EXPECT_EQ(Names(List(pool, "clouds")), (Names_{"C1(Clone)", "C2(Clone)", "C1(Clone)",
                                                   "C2(Clone)", "C1(Clone)", "C2(Clone)"}));
    EXPECT_EQ(Names(List(pool, "missileSigns")),
              (Names_{"carSign(Clone)", "carSign(Clone)", "carSign(Clone)"}));
    GameObject* poolObject = driver.Find("Pools");
    // 6 + 6 for the arrays, 3 for each of the seven single pools.
    EXPECT_EQ(poolObject->ChildCount(), 33);
    for (auto& view : pool.Pools())
        for (auto& entry : *view.list) {
            EXPECT_EQ(entry->Parent(), poolObject) << view.name;
            EXPECT_FALSE(entry->ActiveSelf()) << view.name;
        }
    // A new clone stands where its template stands.
    EXPECT_EQ(List(pool, "missiles")[0]->transform().Position(), (Vec3{1, 2, 0}));
}

TEST_F(PoolTest, SecondPoolKeepsTheRegisteredInstanceButStillPrewarms) {
    driver.LoadSceneText(R"({"templates": [{"name": "star"}], "objects": [
        {"name": "P1", "components": [{"type": "P_ObjectPooling", "point": "star"}]},
        {"name": "P2", "components": [{"type": "P_ObjectPooling", "point": "star", "count": 2}]}
    ]})");
    EXPECT_EQ(P_ObjectPooling::instance.get(), driver.Get<P_ObjectPooling>("P1"));
    // P2 makes 2 passes over 1 template, so 2 entries show that it filled its own list although P1
    // holds `instance`.
    EXPECT_EQ(List(*driver.Get<P_ObjectPooling>("P2"), "points").size(), 2u);
}

TEST_F(PoolTest, GetHandsOutTheLowestFreeEntryAndGrowsOnlyWhenAllAreTaken) {
    P_ObjectPooling& pool = Load();
    const auto& stars = List(pool, "points");
    // Left inactive, the same object comes back.
    EXPECT_EQ(pool.GetPoints(), stars[0].get());
    EXPECT_EQ(pool.GetPoints(), stars[0].get());
    // A getter leaves its entry inactive, so the caller's SetActive is what takes it. Three rounds
    // use up the three prewarmed stars, and the next call has to add a fourth at index 3.
    for (int i = 0; i < 3; ++i) pool.GetPoints()->SetActive(true);
    GameObject* grown = pool.GetPoints();
    ASSERT_EQ(stars.size(), 4u);
    EXPECT_EQ(grown, stars[3].get());
    EXPECT_FALSE(grown->ActiveSelf());
    EXPECT_EQ(grown->Parent(), driver.Find("Pools"));
    grown->SetActive(true);
    // Freed entries go out lowest first; the list never shrinks.
    stars[2]->SetActive(false);
    // Index 2 is freed before index 1, so getting 1 back shows that list position decides and not
    // the order of release.
    stars[1]->SetActive(false);
    EXPECT_EQ(pool.GetPoints(), stars[1].get());
    EXPECT_EQ(stars.size(), 4u);
}

TEST_F(PoolTest, ArrayPoolGrowsByOneCloneOfEachTemplateAndHandsOutTheLast) {
    P_ObjectPooling& pool = Load();
    const auto& missiles = List(pool, "missiles");
    for (int i = 0; i < 6; ++i) pool.GetSpawnedMissiles()->SetActive(true);
    // The seventh request finds all six taken and appends one clone per template: A at index 6, B
    // at index 7.
    GameObject* grown = pool.GetSpawnedMissiles();
    ASSERT_EQ(missiles.size(), 8u);
    EXPECT_EQ(missiles[6]->name, "A(Clone)");
    EXPECT_FALSE(missiles[6]->ActiveSelf());
    EXPECT_EQ(grown, missiles[7].get());
    EXPECT_EQ(grown->name, "B(Clone)");
    // The spare A is the next one out.
    grown->SetActive(true);
    EXPECT_EQ(pool.GetSpawnedMissiles(), missiles[6].get());
}

TEST_F(PoolTest, CountZeroStartsEveryPoolEmptyAndTheFirstGetClones) {
    P_ObjectPooling& pool = Load(R"(, "count": 0)");
    for (auto& view : pool.Pools()) EXPECT_TRUE(view.list->empty()) << view.name;
    EXPECT_EQ(driver.Find("Pools")->ChildCount(), 0);
    EXPECT_EQ(pool.GetPoints()->name, "star(Clone)");
    GameObject* missile = pool.GetSpawnedMissiles();
    EXPECT_EQ(missile->name, "B(Clone)");
    EXPECT_EQ(Names(List(pool, "missiles")), (std::vector<std::string>{"A(Clone)", "B(Clone)"}));
    EXPECT_EQ(List(pool, "points").size(), 1u);
}

TEST_F(PoolTest, NegativeCountRunsNoPass) {
    P_ObjectPooling& pool = Load(R"(, "count": -2)");
    for (auto& view : pool.Pools()) EXPECT_TRUE(view.list->empty()) << view.name;
}

TEST_F(PoolTest, MissingTemplateIsReportedOnceAndItsGetterReturnsNothing) {
    // Covers two ways to lack a template: `clouds` is an empty array, while `explosion` is left
    // out of the scene.
    driver.LoadSceneText(R"({"templates": [{"name": "star"}], "objects": [
        {"name": "Pools", "components": [{"type": "P_ObjectPooling", "point": "star",
                                          "clouds": []}]}]})");
    P_ObjectPooling& pool = *driver.Get<P_ObjectPooling>("Pools");
    // Asked for twice, so that a report made on each call would show up as 2 in the count below.
    EXPECT_EQ(pool.GetClouds(), nullptr);
    EXPECT_EQ(pool.GetClouds(), nullptr);
    EXPECT_EQ(pool.GetExplosion(), nullptr);
    EXPECT_NE(pool.GetPoints(), nullptr);
    // Counts log lines by adding the outcome of each search as 0 or 1. The searched text uses the
    // scene's field names, such as "point", which differ from list names such as "points".
    int cloudLines = 0, explosionLines = 0, starLines = 0;
    for (const std::string& line : Log::Lines()) {
        cloudLines += line.find("clouds pool") != std::string::npos;
        explosionLines += line.find("explosion pool") != std::string::npos;
        starLines += line.find("point pool") != std::string::npos;
    }
    EXPECT_EQ(cloudLines, 1);
    EXPECT_EQ(explosionLines, 1);
    EXPECT_EQ(starLines, 0);
    EXPECT_TRUE(List(pool, "clouds").empty());
}

}  // namespace
