#pragma once
#include <string>
#include <vector>

/// One step of scripted input: what a player would do at a moment of game time.
struct InputCommand {
    enum class Verb { Click, Stick, Release, Drag, Key, Focus };
    /// Game seconds at which it happens (the first frame whose time reaches it).
    double time = 0;
    Verb verb = Verb::Click;
    /// Object name or path (Click, Drag) or key name (Key, see KeyName).
    std::string name;
    /// Stick deflection (Stick); drag distance in canvas units in `x` (Drag).
    float x = 0, y = 0;
    /// Key pressed or focus gained.
    bool down = true;
    /// "FILE:LINE" for messages.
    std::string where;
};

/// Reads scripted input: one event per line, `<game seconds> <verb> <args>`, with verbs
/// `click NAME`, `stick H V`, `release`, `drag NAME DX`, `key NAME down|up` and
/// `focus lost|gained`; `#` starts a comment. Events come out ordered by time (lines with
/// equal times keep their order).
class InputScript {
public:
    /// The latest moment a line may name, in game seconds.
    static constexpr double kLatest = 10000000;
    /// Raises DataError "FILE:LINE: ..." for a line it cannot read.
    static std::vector<InputCommand> Parse(const std::string& text, const std::string& file);
    /// Reads the file; raises DataError when it cannot be read or a line is bad.
    static std::vector<InputCommand> Load(const std::string& path);
};
