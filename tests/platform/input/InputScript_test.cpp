/*
 * Checks timed input scripts at three levels: the parser alone, the whole program run with
 * --input, and a driver that steps a scene in this process. Parsing turns text into commands
 * sorted by time, each carrying the file and line it came from. That position leads the error
 * text, which the program prints before it ends with status 2. A name that no object bears passes
 * the parser, which knows no scene, and fails only in the run.
 */
#include "platform/input/InputScript.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/SceneError.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "support/BinaryRun.h"
#include "support/TempDir.h"
#include "support/TestDriver.h"

TEST(InputScriptTest, ReadsEveryVerbInTimeOrder) {
    // The drag is the first command in the text but is due at 2.5, so it must come out fourth. Its
    // name runs up to the last word, the distance, and the comment behind that is dropped.
    auto commands = InputScript::Parse(
        "# a comment line\n"
        "\n"
        "2.5 drag Canvas/Shop Scroll -400   # names may hold spaces\n"
        "0.5 click Play\n"
        "1 stick 0.5 -1\n"
        "1 release\n"
        "3 key Left down\n"
        "4 focus lost\n",
        "s.txt");
    // A wrong count ends the test here, before the indexing below could read past the end.
    ASSERT_EQ(commands.size(), 6u);
    using V = InputCommand::Verb;
    EXPECT_EQ(commands[0].verb, V::Click);
    EXPECT_EQ(commands[0].name, "Play");
    EXPECT_EQ(commands[1].verb, V::Stick);
    EXPECT_FLOAT_EQ(commands[1].y, -1);
    EXPECT_EQ(commands[2].verb, V::Release) << "equal times keep their order";
    EXPECT_EQ(commands[3].verb, V::Drag);
    EXPECT_EQ(commands[3].name, "Canvas/Shop Scroll");
    EXPECT_FLOAT_EQ(commands[3].x, -400);
    EXPECT_EQ(commands[3].where, "s.txt:3");
    EXPECT_TRUE(commands[4].down);
    EXPECT_FALSE(commands[5].down);
}

TEST(InputScriptTest, ABadLineIsNamedByFileAndLine) {
    // Besides wrong words and missing arguments, these try numbers a plain C conversion would
    // take: hex, infinity, and 1e39, which fits a double but not a float (at most about 3.4e38).
    const char* bad[] = {
        "soon click Play", "1 jump",           "1 click",          "1 stick 0.5",
        "1 stick a b",     "1 drag Scroll",    "1 key Nokey down", "1 key Left sideways",
        "1 focus maybe",   "-1 release",       "1 release now",    "0x10 release",
        "1 stick 0x1 0",   "inf release",      "1 stick 1e300 0",  "1 drag Scroll 1e39",
        "1e300 release",   "10000001 release",
    };
    for (const char* line : bad) {
        std::string text = std::string("0 click Play\n# fine so far\n") + line + "\n";
        try {
            InputScript::Parse(text, "in.txt");
            ADD_FAILURE() << "accepted: " << line;
        } catch (const DataError& e) {
            // Searching backwards from index 0 can match only at the front, so the message must
            // begin with the position.
            EXPECT_EQ(std::string(e.what()).rfind("in.txt:3: ", 0), 0u)
                << line << " -> " << e.what();
        }
    }
}

TEST(InputScriptTest, TheProgramStopsWithStatus2AndTheLineOfABadCommand) {
    TempDir dir;
    struct Case {
        const char* script;
        const char* expected;
    } cases[] = {
        {"0 release\n1 wiggle\n", ":2: unknown verb 'wiggle'"},
        {"0 release\n\n0.1 click Nowhere\n", ":3: no object named 'Nowhere'"},
    };
    for (const Case& c : cases) {
        // The temporary stream closes at the end of this statement, so the script is on disk
        // before the program opens it.
        std::ofstream(dir / "in.txt") << c.script;
        auto run = binary_run::Run({"--headless", "--scene", "scenes/engine_demo.json", "--frames",
                                    "30", "--input", dir / "in.txt"},
                                   dir.path());
        EXPECT_EQ(run.status, 2) << c.script;
        EXPECT_NE(run.err.find(dir / "in.txt" + c.expected), std::string::npos) << run.err;
    }
}

// A script that is a folder was taken as no input; an endless device was read until memory
// ran out.
TEST(InputScriptTest, TheProgramRefusesAScriptThatIsAFolderOrEndless) {
    TempDir dir;
    struct Case {
        std::string path;
        const char* expected;
    } cases[] = {
        {dir.path().string(), ": cannot read the input script: it is a folder"},
        {"/dev/zero", ": cannot read the input script: it is larger than 16 MB"},
    };
    for (const Case& c : cases) {
        auto run = binary_run::Run({"--headless", "--scene", "scenes/engine_demo.json", "--frames",
                                    "1", "--input", c.path},
                                   dir.path());
        EXPECT_EQ(run.status, 2) << c.path;
        EXPECT_EQ(run.err, "contrail: " + c.path + c.expected + "\n");
    }
}

TEST(InputScriptTest, ScriptedClicksReachButtonsAtTheirTime) {
    TempDir dir;
    std::ofstream(dir / "in.txt") << "0.5 click Play\n";
    TestDriver driver;
    driver.LoadScene("scenes/engine_demo.json");
    int clicks = 0;
    driver.Get<Button>("Canvas/Play")->AddListener([&] { ++clicks; });
    driver.input().LoadScript(dir / "in.txt");
    // Four steps end at 0.4 s and the next two at 0.6 s, so rounding in 0.1f cannot move the 0.5 s
    // click across a check.
    driver.StepSeconds(0.4, 0.1f);
    EXPECT_EQ(clicks, 0);
    driver.StepSeconds(0.2, 0.1f);
    EXPECT_EQ(clicks, 1);
}
