// What the canvases show: the drawing, the screen's layout and the pointer ask for the shown
// canvases every frame, and the answer must follow every change to the scene's tree.

#include "platform/ui/Canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "support/TestDriver.h"

namespace {

std::vector<std::string> Drawn(const Scene& scene, bool strip = false) {
    std::vector<std::string> names;
    Canvas::ForEachDrawn(
        scene, [&](GameObject& o) { names.push_back(o.name); }, strip);
    return names;
}

using Names = std::vector<std::string>;

TEST(Canvas, TheShownCanvasesFollowEveryChangeToTheTree) {
    TestDriver driver;
    driver.LoadSceneText(R"({"objects": [
      {"name": "Menu", "components": [{"type": "Canvas", "sortingOrder": 2}],
       "children": [{"name": "Play"}]},
      {"name": "Sky"},
      {"name": "Holder", "children": [{"name": "Hud", "components": [{"type": "Canvas"}]}]}]})");
    Scene& scene = driver.scene();
    driver.Step();
    EXPECT_EQ(Drawn(scene), (Names{"Hud", "Menu", "Play"}));

    // Switched off and on, directly and through a parent.
    scene.Find("Menu")->SetActive(false);
    EXPECT_EQ(Drawn(scene), (Names{"Hud"}));
    scene.Find("Holder")->SetActive(false);
    EXPECT_TRUE(Drawn(scene).empty());
    scene.Find("Menu")->SetActive(true);
    scene.Find("Holder")->SetActive(true);
    EXPECT_EQ(Drawn(scene), (Names{"Hud", "Menu", "Play"}));

    // A changed sorting order or strip placement counts at once.
    scene.Find("Menu")->GetComponent<Canvas>()->sortingOrder = -1;
    EXPECT_EQ(Drawn(scene), (Names{"Menu", "Play", "Hud"}));
    EXPECT_EQ(Canvas::ShownStrip(scene), ScreenLayout::Strip::none);
    scene.Find("Holder/Hud")->GetComponent<Canvas>()->placement = Canvas::Placement::topStrip;
    EXPECT_EQ(Canvas::ShownStrip(scene), ScreenLayout::Strip::top);
    EXPECT_EQ(Drawn(scene, true), (Names{"Hud"}));

    // Destroyed: gone at once, before the end of the frame frees it.
    scene.Destroy(scene.Find("Holder"));
    EXPECT_EQ(Canvas::ShownStrip(scene), ScreenLayout::Strip::none);
    EXPECT_TRUE(Drawn(scene, true).empty());
    driver.Step();

    // A canvas added to an object, and a new root with one.
    scene.Find("Sky")->AddComponent<Canvas>();
    EXPECT_EQ(Drawn(scene), (Names{"Menu", "Play", "Sky"}));
    scene.CreateObject("Late")->AddComponent<Canvas>()->sortingOrder = -5;
    EXPECT_EQ(Drawn(scene), (Names{"Late", "Menu", "Play", "Sky"}));
}

}  // namespace
