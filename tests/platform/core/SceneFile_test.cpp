// Scene files: what they build, and the one-line error each kind of bad data gives.
#include <filesystem>
#include <fstream>

#include "platform/core/CoreTest.h"
#include "platform/core/SceneError.h"
#include "support/TempDir.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SceneFileRead : public CoreTest {};

TEST_F(SceneFileRead, BuildsObjectsTransformsAndEveryFieldKind) {
    // Paths are written in three ways: from the scene's top ("Root/Kid"), from the object that
    // holds the component ("./Kid"), and with an index ("#1" is the second matching component,
    // counting from 0). Root refers to its child before the file has described it, so references
    // can only be resolved once the objects exist.
    Load(R"({"templates": [{"name": "Later", "components": [{"type": "Recorder",
                                                            "prefab": "Missile"}]},
                           {"name": "Missile"}],
             "objects": [
               {"name": "Root", "tag": "Player", "position": [1, 2], "rotation": 90,
                "scale": [2, 3], "components": [{"type": "Recorder", "speed": 1.5, "count": 3,
                  "label": "R", "offset": [1, 2, 3], "colour": [10, 20, 30],
                  "target": "Root/Kid", "peer": "Root/Kid#1", "prefab": "Missile",
                  "targets": ["./Kid", null]}],
                "children": [{"name": "Kid", "active": false,
                              "components": [{"type": "Recorder"}, {"type": "Recorder"}]}]}]})");
    GameObject* root = driver->Find("Root");
    GameObject* kid = driver->Find("Root/Kid");
    Recorder* r = root->GetComponent<Recorder>();
    EXPECT_EQ(root->tag, "Player");
    // The file gives two numbers for position and scale. The missing z becomes 0 for a position
    // but 1 for a scale, which leaves depth unscaled.
    EXPECT_EQ(root->transform().Position(), (Vec3{1, 2, 0}));
    EXPECT_EQ(root->transform().LocalScale(), (Vec3{2, 3, 1}));
    // Kid has no rotation of its own, so this checks what it inherits: Root's 90 degrees turn the
    // right direction from (1, 0) to (0, 1). The comparison allows for rounding in the turn.
    EXPECT_NEAR(kid->transform().Right().x, 0, 1e-6);
    EXPECT_NEAR(kid->transform().Right().y, 1, 1e-6);
    EXPECT_FALSE(kid->ActiveSelf());
    EXPECT_EQ(r->speed, 1.5f);
    EXPECT_EQ(r->count, 3);
    EXPECT_EQ(r->label, "R");
    EXPECT_EQ(r->offset, (Vec3{1, 2, 3}));
    // Three channels are enough; alpha is then 255, fully opaque.
    EXPECT_EQ(r->colour, (Rgba32{10, 20, 30, 255}));
    EXPECT_EQ(r->target, kid);
    // The second Recorder on Kid, as "#1" asks. Using at() makes a missing one throw instead of
    // reading past the end.
    EXPECT_EQ(r->peer, kid->GetComponents<Recorder>().at(1));
    EXPECT_EQ(r->prefab, driver->scene().Template("Missile"));
    // A null in a list keeps its place as an empty entry, so the positions of the others don't
    // shift.
    EXPECT_THAT(r->targets, ElementsAre(kid, nullptr));
    // A template may name one written after it.
    EXPECT_EQ(driver->scene().Template("Later")->GetComponent<Recorder>()->prefab,
              driver->scene().Template("Missile"));
}

// Each kind of bad data stops the load with one line: file, object path, field, what.
TEST_F(SceneFileRead, BadDataNamesTheFileTheObjectAndTheField) {
    struct Case {
        const char* kind;
        const char* kid;  // the object "Kid" under "Root", as JSON members
        const char* message;
    };
    // The message shows how far the loader got. A component that can't be identified is named by
    // its index, as in components[0]; once its type is known the path uses the type and field, and
    // a bad list item adds its index, as in targets[1].
    const Case cases[] = {
        {"unknown component", R"("components": [{"type": "Nope"}])",
         "bad.json: Root/Kid: components[0]: unknown component 'Nope'"},
        {"component without type", R"("components": [{"speed": 1}])",
         "bad.json: Root/Kid: components[0]: expected an object with a \"type\""},
        {"unknown field", R"("components": [{"type": "Recorder", "sped": 1}])",
         "bad.json: Root/Kid: Recorder.sped: unknown field"},
        {"wrong type", R"("components": [{"type": "Recorder", "speed": "fast"}])",
         "bad.json: Root/Kid: Recorder.speed: expected a number"},
        {"whole number", R"("components": [{"type": "Recorder", "count": 1.5}])",
         "bad.json: Root/Kid: Recorder.count: expected a whole number"},
        {"short vector", R"("components": [{"type": "Recorder", "offset": [1]}])",
         "bad.json: Root/Kid: Recorder.offset: expected [x, y, z]"},
        {"colour channel", R"("components": [{"type": "Recorder", "colour": [1, 2, 300]}])",
         "bad.json: Root/Kid: Recorder.colour: expected channels from 0 to 255"},
        {"list item", R"("components": [{"type": "Recorder", "targets": [".", 4]}])",
         "bad.json: Root/Kid: Recorder.targets[1]: expected an object path"},
        {"dangling object", R"("components": [{"type": "Recorder", "target": "Root/Nobody"}])",
         "bad.json: Root/Kid: Recorder.target: no object at 'Root/Nobody'"},
        {"dangling component", R"("components": [{"type": "Recorder", "peer": "Root"}])",
         "bad.json: Root/Kid: Recorder.peer: object 'Root' has no component of the needed kind"},
        {"component index", R"("components": [{"type": "Recorder", "peer": ".#x"}])",
         "bad.json: Root/Kid: Recorder.peer: expected \"path\" or \"path#N\" with N from 0"},
        {"unknown template", R"("components": [{"type": "Recorder", "prefab": "Ghost"}])",
         "bad.json: Root/Kid: Recorder.prefab: no template named 'Ghost'"},
        {"unknown key", R"("colour": [1, 2, 3])", "bad.json: Root/Kid: colour: unknown key"},
        {"wrong type of a key", R"("active": 1)",
         "bad.json: Root/Kid: active: expected true or false"},
        {"wrong type of a name", R"("name": 5)", "bad.json: Root: name: expected a text"},
    };
    for (const Case& c : cases) {
        // A fresh driver for each case, so the emptiness checked below can't be affected by the
        // case before.
        Restart();
        // The case's text is spliced in after Kid's own name. The last case therefore gives "name"
        // twice, and its message shows that the later value, 5, is the one used; with no usable
        // name for the child, the path stops at Root. The valid object "Later" and template "T"
        // surround the fault to show that good parts of a bad file are dropped too.
        std::string text = std::string(R"({"objects": [{"name": "Root", "children": [
            {"name": "Kid", )") +
                           c.kid +
                           "}]}, {\"name\": \"Later\", \"components\": "
                           "[{\"type\": \"Recorder\"}]}], \"templates\": [{\"name\": \"T\"}]}";
        try {
            driver->LoadSceneText(text, "bad.json");
            ADD_FAILURE() << c.kind << ": loaded";
        } catch (const DataError& e) {
            // Compares the whole text, so a change of wording in the loader has to be made here as
            // well.
            EXPECT_EQ(std::string(e.what()), c.message) << c.kind;
        }
        // Nothing of a bad file joins the scene, so no hook ran.
        EXPECT_THAT(Recorder::Take(), IsEmpty()) << c.kind;
        EXPECT_TRUE(driver->scene().Roots().empty()) << c.kind;
        EXPECT_EQ(driver->scene().Template("T"), nullptr) << c.kind;
    }
}

TEST_F(SceneFileRead, BadFileLevelDataNamesTheFile) {
    struct Case {
        const char* kind;
        const char* text;
        const char* message;
    };
    // Lines and columns count from 1. In the first case the second line starts with two spaces,
    // which puts the second comma at column 16. The last case shows that references inside
    // templates are checked at load, before anything is cloned from them.
    const Case cases[] = {
        {"malformed JSON", "{\"objects\": [\n  {\"name\": \"A\",, }]}",
         "bad.json: not valid JSON at line 2, column 16: syntax error while parsing object "
         "key - unexpected ','; expected string literal"},
        {"unknown top-level key", R"({"object": []})", "bad.json: object: unknown key"},
        {"objects not a list", R"({"objects": {}})",
         "bad.json: objects: expected a list of objects"},
        {"template error", R"({"templates": [{"name": "T", "components": [
            {"type": "Recorder", "target": "Nope"}]}]})",
         "bad.json: T: Recorder.target: no object at 'Nope'"},
    };
    for (const Case& c : cases) {
        Restart();
        try {
            driver->LoadSceneText(c.text, "bad.json");
            ADD_FAILURE() << c.kind << ": loaded";
        } catch (const DataError& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.kind;
        }
    }
}

// Included files are read first, relative to the including file; their objects and templates
// are visible to the includer.
TEST_F(SceneFileRead, IncludesAreReadRelativeToTheIncludingFile) {
    const std::string dir = driver->dataDir();
    std::filesystem::create_directories(dir + "/sub");
    std::ofstream(dir + "/sub/part.json")
        << R"({"templates": [{"name": "Star"}], "objects": [{"name": "FromPart"}]})";
    // "Star" and "FromPart" exist only in the included file, so both references resolve only if
    // its contents are in place by the time they are looked up.
    std::ofstream(dir + "/main.json") << R"({"include": ["sub/part.json"], "objects": [
        {"name": "Main", "components": [{"type": "Recorder", "prefab": "Star",
                                          "target": "FromPart"}]}]})";
    driver->LoadScene(dir + "/main.json");
    EXPECT_EQ(Rec("Main")->prefab, driver->scene().Template("Star"));
    EXPECT_EQ(Rec("Main")->target, driver->Find("FromPart"));

    // An include error carries both paths: first the file that asked, then the key, then the file
    // that could not be read, already joined to the folder of the one that asked.
    std::ofstream(dir + "/broken.json") << R"({"include": ["sub/missing.json"]})";
    try {
        driver->LoadScene(dir + "/broken.json");
        ADD_FAILURE() << "loaded";
    } catch (const DataError& e) {
        EXPECT_EQ(std::string(e.what()), dir + "/broken.json: include: " + dir +
                                             "/sub/missing.json: cannot read the included "
                                             "scene file");
    }
}

// Files that once crashed, hung or exhausted the loader stop it with one line naming the file
// (and the field where one is to blame).
TEST_F(SceneFileRead, HostileFilesStopWithADataErrorNamingTheFile) {
    // Removed with its contents when the test ends, so it must stay in scope while the cases load
    // from it.
    TempDir tmp;
    const std::string dir = tmp.path().string();
    std::filesystem::create_directories(dir + "/folder");
    // Returns the full path so that a file can be written and named within one entry of the table
    // below.
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir + "/" + name) << text;
        return dir + "/" + name;
    };
    // 20,000 levels of children overflowed the stack.
    std::string nested;
    // Each level opens an object and a list, and the second loop closes them in the opposite
    // order, so the text is valid JSON and only its depth is at fault.
    for (int i = 0; i < 20000; ++i) nested += R"({"name": "N", "children": [)";
    for (int i = 0; i < 20000; ++i) nested += "]}";
    // Nine small files, each naming the next ten times, loaded the last 10^8 times.
    for (int i = 0; i < 9; ++i) {
        // Appended in steps: g++ 12 warns falsely (-Wrestrict) about "x" + string + "y".
        std::string inc = "\"f";
        // Quotes included, so for i = 0 this is "f1.json" ready to be put in the list.
        inc += std::to_string(i + 1) + ".json\"";
        std::string text = "{\"include\": [";
        text += inc;
        // Starts at 1 because the first entry is already in the text; each file ends up with ten.
        for (int k = 1; k < 10; ++k) text += ", " + inc;
        text += "]}";
        std::string name = "f";
        name += std::to_string(i) + ".json";
        write(name, text);
    }
    // Ends the chain with a valid empty scene. If it were missing, the first way down from f0
    // would fail on an unreadable file before the number of includes could reach the limit.
    write("f9.json", "{}");
    // Far beyond the 255 bytes that common Linux file systems allow for one name, so even asking
    // whether the file exists fails with an error. That has to be reported as a missing asset.
    const std::string longName(5000, 'a');
    struct Case {
        const char* kind;
        std::string file;
        std::string message;
    };
    // The chain of includes is only nine deep, so a depth limit would not stop it; the total of
    // 256 does. The device never comes to an end, so the size limit has to take effect without
    // waiting for one.
    const Case cases[] = {
        {"deep children", write("deep.json", R"({"objects": [)" + nested + "]}"),
         dir + "/deep.json: nested deeper than 100 levels"},
        {"include of a folder", write("dir.json", R"({"include": ["folder"]})"),
         dir + "/dir.json: include: " + dir +
             "/folder: cannot read the included scene file: it is a folder"},
        {"includes multiplying", dir + "/f0.json", "include: more than 256 includes"},
        {"endless device", "/dev/zero", "/dev/zero: cannot read the scene file: it is larger"},
        {"include of an endless device", write("zero.json", R"({"include": ["/dev/zero"]})"),
         dir + "/zero.json: include: /dev/zero: cannot read the included scene file: it is "
               "larger than 16 MB"},
        {"sprite path too long",
         write("long.json", R"({"objects": [{"name": "A", "components": [
             {"type": "SpriteRenderer", "sprite": ")" +
                                longName + R"("}]}]})"),
         dir + "/long.json: A: SpriteRenderer.sprite: missing asset file"},
    };
    for (const Case& c : cases) {
        Restart();
        try {
            driver->LoadScene(c.file);
            ADD_FAILURE() << c.kind << ": loaded";
        } catch (const DataError& e) {
            const std::string text = e.what();
            // Searches for the message instead of comparing the whole, since some entries hold
            // only the part that matters: the include limit, for one, is listed without the file
            // paths in front.
            EXPECT_NE(text.find(c.message), std::string::npos) << c.kind << ": " << text;
            EXPECT_EQ(text.find('\n'), std::string::npos) << c.kind;
        }
    }
}
