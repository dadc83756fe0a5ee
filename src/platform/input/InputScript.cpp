/*
 * Turns script text into a time-ordered list of InputCommand. Load reads the file and hands its
 * text to Parse, which cuts each line into time, verb and arguments with the small word helpers
 * and checks them by verb. The first bad line throws, so a caller gets either the whole script or
 * no commands. Object names are not looked up here; they stay text until the command runs.
 */
#include "platform/input/InputScript.h"

#include <algorithm>
#include <sstream>

#include "platform/core/DataFile.h"
#include "platform/core/ParseNumber.h"
#include "platform/core/SceneError.h"
#include "platform/input/Key.h"

namespace {
// Strips '\r' too, since getline leaves it at the end of lines that end in CR LF.
std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// The first word of `s` and the rest after it (both trimmed).
std::pair<std::string, std::string> FirstWord(const std::string& s) {
    size_t space = s.find_first_of(" \t");
    if (space == std::string::npos) return {s, ""};
    return {s.substr(0, space), Trim(s.substr(space))};
}

// The last word of `s` and what comes before it (both trimmed).
std::pair<std::string, std::string> LastWord(const std::string& s) {
    // Splitting at the last blank lets names hold spaces: "Level List -40" gives "Level List" and
    // "-40". A lone word comes back as the second part with an empty first, which callers report
    // as a missing name.
    size_t space = s.find_last_of(" \t");
    if (space == std::string::npos) return {"", s};
    return {Trim(s.substr(0, space)), s.substr(space + 1)};
}
}  // namespace

std::vector<InputCommand> InputScript::Parse(const std::string& text, const std::string& file) {
    std::vector<InputCommand> commands;
    std::istringstream in(text);
    std::string raw;
    for (int lineNo = 1; std::getline(in, raw); ++lineNo) {
        std::string where = file + ":" + std::to_string(lineNo);
        auto fail = [&](const std::string& what) { throw DataError(where + ": " + what); };
        // Without a '#', find gives npos and substr keeps the whole line. The cut comes before any
        // parsing, so no name can contain '#'.
        std::string line = Trim(raw.substr(0, raw.find('#')));
        if (line.empty()) continue;

        InputCommand c;
        c.where = where;
        auto [timeText, afterTime] = FirstWord(line);
        // Bounded as --seconds is: a headless run ends after its script's last moment.
        if (!ParseNumber(timeText, c.time) || c.time < 0 || c.time > kLatest)
            fail("expected a time from 0 to 10000000 game seconds first, not '" + timeText + "'");
        auto [verb, args] = FirstWord(afterTime);
        if (verb.empty()) fail("expected a verb after the time");

        if (verb == "click") {
            c.verb = InputCommand::Verb::Click;
            c.name = args;
            if (c.name.empty()) fail("click needs the name of an object");
        } else if (verb == "stick") {
            c.verb = InputCommand::Verb::Stick;
            auto [hText, vText] = FirstWord(args);
            if (!ParseNumber(hText, c.x) || !ParseNumber(vText, c.y))
                fail("stick needs two numbers, H and V");
        } else if (verb == "release") {
            c.verb = InputCommand::Verb::Release;
            if (!args.empty()) fail("release takes nothing after it");
        } else if (verb == "drag") {
            c.verb = InputCommand::Verb::Drag;
            auto [name, dxText] = LastWord(args);
            if (name.empty() || !ParseNumber(dxText, c.x))
                fail("drag needs the name of an object and a distance DX");
            c.name = name;
        } else if (verb == "key") {
            c.verb = InputCommand::Verb::Key;
            auto [name, state] = LastWord(args);
            if (name.empty() || (state != "down" && state != "up"))
                fail("key needs a key name and 'down' or 'up'");
            // Checked while the file and line are at hand; the command keeps the name, which is
            // converted again when it runs.
            if (KeyFromName(name) == Key::Unknown) fail("unknown key name '" + name + "'");
            c.name = name;
            c.down = state == "down";
        } else if (verb == "focus") {
            c.verb = InputCommand::Verb::Focus;
            if (args != "lost" && args != "gained") fail("focus needs 'lost' or 'gained'");
            c.down = args == "gained";
        } else {
            fail("unknown verb '" + verb + "'");
        }
        commands.push_back(std::move(c));
    }
    // Stability matters: a key's "down" and "up" at the same time must stay in written order.
    // InputSystem::LoadScript also relies on the last element having the latest time.
    std::stable_sort(commands.begin(), commands.end(),
                     [](const InputCommand& a, const InputCommand& b) { return a.time < b.time; });
    return commands;
}

std::vector<InputCommand> InputScript::Load(const std::string& path) {
    return Parse(DataFile::Read(path, "input script"), path);
}
