// The game does not start with a skin that has no plane to fly: the shop would sell it, and
// Play would then do nothing once it is selected.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "support/BinaryRun.h"
#include "support/TempDir.h"

namespace {
namespace fs = std::filesystem;

// The whole file is read and parsed before the output stream truncates it, so reading and writing
// the same path is fine. The edit works on the parsed value in place.
void EditJson(const fs::path& file, const std::function<void(nlohmann::json&)>& edit) {
    nlohmann::json j = nlohmann::json::parse(binary_run::Slurp(file));
    edit(j);
    std::ofstream(file) << j.dump(2);
}

// Each case breaks a fresh copy of the assets in one way and runs the game on it. The run must end
// with status 2 and one line on the error stream that names the scene file, the field and the
// record.
TEST(CarSpawner, ASkinWithoutItsPlaneTemplateStopsTheGameAtStartNamingBothFiles) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& assets)> breakIt;
        std::string field, message;  // after "SCENE: CarSpawner: "; then the record's path
    };
    const auto cars = [](const fs::path& a) { return a / "ManageVariablesContainer.json"; };
    const auto flight = [](const fs::path& a) { return a / "scenes/flight.json"; };
    // The explicit reference return type matters: without it the lambda would return a copy, and
    // erasing or clearing a slot would leave the scene unchanged.
    const auto prefabs = [](nlohmann::json& scene) -> nlohmann::json& {
        for (auto& object : scene["objects"])
            for (auto& component : object["components"])
                if (component["type"] == "CarSpawner") return component["carsPrefabs"];
        throw std::runtime_error("no CarSpawner in the scene");
    };
    // The assets hold six skins and six templates. Copying a skin makes it 7 against 6, erasing
    // template 5 makes it 5 against 6, and a null in slot 2 keeps the counts equal, so the message
    // names the slot instead.
    const Case cases[] = {
        {"a seventh skin in the shop",
         [&](const fs::path& a) {
             EditJson(cars(a),
                      [](auto& r) { r["fields"]["cars"].push_back(r["fields"]["cars"][0]); });
         },
         "CarSpawner.carsPrefabs", "6 plane templates for the 7 skins of cars in "},
        {"a template left out",
         [&](const fs::path& a) { EditJson(flight(a), [&](auto& s) { prefabs(s).erase(5); }); },
         "CarSpawner.carsPrefabs", "5 plane templates for the 6 skins of cars in "},
        {"an empty template slot",
         [&](const fs::path& a) { EditJson(flight(a), [&](auto& s) { prefabs(s)[2] = nullptr; }); },
         "CarSpawner.carsPrefabs[2]", "no plane template for skin 2 of cars in "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        const fs::path assets = tmp.path() / "assets";
        const auto run = binary_run::RunOnChangedAssets(tmp.path(), c.breakIt);
        EXPECT_EQ(run.status, 2);
        // The first line break is also the last character, so the message takes exactly one line.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        const std::string expected = flight(assets).string() + ": CarSpawner: " + c.field + ": " +
                                     c.message + cars(assets).string();
        EXPECT_NE(run.err.find(expected), std::string::npos) << run.err;
    }
}

}  // namespace
